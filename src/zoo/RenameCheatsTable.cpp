// The name table: entries of the game's "skeepr*.cfg" files that give a unit of a new name money, research and
// colours, once per game unless the entry says otherwise.

#include "foundation/IniReader.h"
#include "foundation/LabTrace.h"
#include "zoo/RenameCheats.h"

#include <cstdlib>
#include <memory>

namespace kx1 {
namespace RenameCheats {

namespace {

std::map<std::string, Entry> table;
// Names whose entry has been applied. Neither loadNameTable nor setNameEntry empties this set, so
// a one-time entry stays spent when the table is read again or the entry is replaced.
std::set<std::string> used;
bool suspended = false;

// The entry name of a section header line: a "[" as the first character other than blanks, then a "]".
bool headerName(const std::string& line, std::string& name) {
    size_t open = line.find('[');
    if (open == std::string::npos || line.find_first_not_of(" \t") != open)
        return false;
    // The first "]" ends the name, so "[ab]cd]" gives "ab", and whatever follows it, such as a
    // carriage return, is ignored.
    size_t close = line.find(']');
    if (close == std::string::npos || close < open)
        return false;
    name = line.substr(open + 1, close - open - 1);
    return true;
}

// An entry that already exists supplies the defaults, so a later file changes just the type,
// subtype, cash and colours it names, while its research ids are appended to the earlier ones.
void readEntry(const IniReader& ini, const std::string& name) {
    Entry& entry = table[name];
    // The table key keeps the header's own spelling, which applyNameTable must match exactly; just
    // the section lookup uses lower case.
    const std::string section = asciiLower(name);
    entry.type = ini.get(section, "type", entry.type);
    entry.subtype = ini.get(section, "subtype", entry.subtype);
    for (const std::string& id : ini.getList(section, "addresearch"))
        entry.addResearch.push_back(static_cast<int32_t>(std::atol(id.c_str())));
    entry.bonusCash = ini.getIntOr(section, "bonuscash", entry.bonusCash);
    for (int i = 0; i < 3; ++i)
        entry.colors[i] = ini.getIntOr(section, "color" + std::to_string(i), entry.colors[i]);
    // Unlike the other values, this one falls back to 1 and not to the entry's earlier value.
    // Anything but 1 makes the entry repeatable.
    entry.oneTimeBonus = ini.getIntOr(section, "onetimebonus", 1) == 1;
}

} // namespace

void loadNameTable(ResourceManager* resources) {
    table.clear();
    if (!resources)
        return;
    for (const std::string& file : resources->list("skeepr", ".cfg")) {
        int size = 0;
        // The buffer is handed over by the manager and has to be released with free, not delete.
        std::unique_ptr<char, decltype(&std::free)> bytes(resources->getFile(file, &size), &std::free);
        if (!bytes || size < 0)
            continue;
        const std::string text(bytes.get(), static_cast<size_t>(size));
        IniReader ini(text.data(), text.size());
        size_t pos = 0;
        while (pos < text.size()) {
            // The last line may lack a newline; it then ends at the end of the text, and pos moves
            // past it to stop the loop.
            size_t end = text.find('\n', pos);
            if (end == std::string::npos)
                end = text.size();
            std::string name;
            if (headerName(text.substr(pos, end - pos), name))
                readEntry(ini, name);
            pos = end + 1;
        }
    }
}

void setNameEntry(const std::string& name, const std::string& type, const std::string& subtype, int32_t bonusCash,
                  int32_t color0, int32_t color1, int32_t color2, const std::vector<int32_t>& addResearch,
                  bool oneTimeBonus) {
    // An empty name is the request to clear the whole table; the other arguments are then ignored.
    if (name.empty()) {
        table.clear();
        return;
    }
    Entry& entry = table[name];
    entry.type = type;
    entry.subtype = subtype;
    entry.bonusCash = bonusCash;
    entry.colors[0] = color0;
    entry.colors[1] = color1;
    entry.colors[2] = color2;
    entry.addResearch = addResearch;
    entry.oneTimeBonus = oneTimeBonus;
}

const std::map<std::string, Entry>& nameTable() {
    return table;
}

bool applyNameTable(const std::string& name, const std::string& typeName, const std::string& subtype, int* colorTargets,
                    int targetCount) {
    if (suspended)
        return false;
    auto found = table.find(name);
    if (found == table.end())
        return false;
    const Entry& entry = found->second;
    if (entry.oneTimeBonus && used.count(name))
        return false;
    // An empty type fits every unit, and the subtype is compared just when a type is given. An
    // entry with type "a" and no subtype fits "a" with any subtype.
    if (!entry.type.empty() && (entry.type != typeName || (!entry.subtype.empty() && entry.subtype != subtype)))
        return false;

    // The trip through float rounds amounts beyond 24 bits: 16777217 is paid as 16777216.
    if (hooks().earnDonation)
        hooks().earnDonation(static_cast<double>(static_cast<float>(entry.bonusCash)));
    // At most three targets are written and each keeps the low byte of its colour, so 300 becomes
    // 44 and -1 becomes 255.
    if (colorTargets)
        for (int i = 0; i < targetCount && i < 3; ++i)
            colorTargets[i] = entry.colors[i] & 0xff;
    for (int32_t program : entry.addResearch)
        if (hooks().grantProgram)
            hooks().grantProgram(program);
    // Repeatable entries are recorded too, so one later replaced by a one-time entry of the same
    // name counts as spent.
    used.insert(name);
    LabTrace::step("src/RenameCheats", __LINE__, "RenameCheats::applyNameTable", "0x449560",
                   "Rename: the name table's entry", {{"name", name}, {"bonuscash", entry.bonusCash}});
    return true;
}

std::set<std::string>& usedOnce() {
    return used;
}

// The earlier state is saved so that scopes can nest: the inner one's end leaves the table
// suspended until the outer one ends.
Suspend::Suspend() : saved_(suspended) {
    suspended = true;
}

Suspend::~Suspend() {
    suspended = saved_;
}

} // namespace RenameCheats
} // namespace kx1
