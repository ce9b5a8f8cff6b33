/*
 * Builds the lists of scenarios and freeform maps from configuration files and answers lookups by
 * index. The constructor fills the database first, because loadScenarios takes starting locks,
 * texts and icons from it through readScenarioList. sortScenarios orders the result afterwards,
 * which changes the indices that getScenario takes. Freeform maps come from the list files and,
 * when enabled, from mods. File text passes through the scenariotext helpers to become UTF-8, and
 * a null resource manager leaves both lists empty.
 */
#include "zoo/ScenarioManager.h"

#include "foundation/Extras.h"
#include "foundation/IniReader.h"
#include "foundation/LanguageTexts.h"
#include "foundation/ResourceManager.h"
#include "foundation/Settings.h"

#include <SDL.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <set>
#include <sstream>

namespace kx1 {

namespace scenariotext {

namespace {

// Writes the two- or three-byte form, so the code must be from 0x80 to 0xFFFF; toUtf8 copies ASCII
// itself. 0xE9 becomes C3 A9, and 0x2019 becomes E2 80 99.
void appendUtf8(std::string& out, unsigned code) {
    if (code < 0x800) {
        out += static_cast<char>(0xC0 | (code >> 6));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else {
        out += static_cast<char>(0xE0 | (code >> 12));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    }
}

} // namespace

// Treats the input as single-byte text: the listed bytes are Windows-1252 quotes and dashes, and
// the remaining high bytes keep their number as the code point, as in Latin-1. Text must pass
// through once only, since a second pass would encode each byte of a multi-byte character again.
std::string toUtf8(const std::string& text) {
    std::string out;
    out.reserve(text.size());
    for (char ch : text) {
        const unsigned char c = static_cast<unsigned char>(ch);
        if (c < 0x80) {
            out += ch;
            continue;
        }
        switch (c) {
        case 0x91:
            appendUtf8(out, 0x2018);
            break;
        case 0x92:
            appendUtf8(out, 0x2019);
            break;
        case 0x93:
            appendUtf8(out, 0x201C);
            break;
        case 0x94:
            appendUtf8(out, 0x201D);
            break;
        case 0x96:
            appendUtf8(out, 0x2013);
            break;
        case 0x97:
            appendUtf8(out, 0x2014);
            break;
        // A non-breaking space becomes a plain one, so later trimming sees it as a blank.
        case 0xA0:
            out += ' ';
            break;
        default:
            appendUtf8(out, c);
        }
    }
    return out;
}

std::string readTextUtf8(ResourceManager* resources, const std::string& name) {
    if (!resources)
        return {};
    std::string text = resources->getText(name);
    // Removing carriage returns leaves "\n" as the only line end, which the callers rely on when
    // they split lines or strip the end.
    text.erase(std::remove(text.begin(), text.end(), '\r'), text.end());
    return toUtf8(text);
}

std::string trimBlanks(const std::string& text) {
    auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
    // The half-open range [b, e) shrinks from both sides; for text of blanks only, the two meet
    // and the result is empty.
    size_t b = 0, e = text.size();
    while (b < e && blank(text[b]))
        ++b;
    while (e > b && blank(text[e - 1]))
        --e;
    return text.substr(b, e - b);
}

} // namespace scenariotext

using scenariotext::readTextUtf8;
using scenariotext::toUtf8;

namespace {

std::string upper(std::string text) {
    for (char& c : text)
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
    return text;
}

// Id 0 means no string, so it gives an empty text without a lookup.
std::string stringText(ResourceManager* resources, uint32_t id) {
    return id != 0 && resources ? resources->getString(id) : std::string();
}

// The name with its last four characters (the extension) replaced by ".txt".
std::string textBeside(const std::string& name) {
    // "freeform/a.scn" gives "freeform/a.txt". The length test keeps the subtraction from wrapping
    // on names under four characters.
    return (name.size() >= 4 ? name.substr(0, name.size() - 4) : std::string()) + ".txt";
}

// Takes ownership of the reader; the result is null without a resource manager, so callers test it
// before use.
std::unique_ptr<IniReader> openIni(ResourceManager* resources, const std::string& name) {
    return std::unique_ptr<IniReader>(resources ? resources->getIniReader(name) : nullptr);
}

} // namespace

ScenarioManager::ScenarioManager(ResourceManager* resources) : resources(resources) {
    SDL_Log("ScenarioManager initialized");
    database.init();
    SDL_Log("ScenarioDatabase initialized with %d entries", static_cast<int>(database.entries().size()));
}

void ScenarioManager::loadScenarios() {
    const int level = languageLevel();
    // Turns the level into expansion bits: 1 gives 1, 2 gives 2, 3 gives both, and other levels
    // give none.
    const int mask = ((level == 1 || level == 3) ? 1 : 0) | ((level == 2 || level == 3) ? 2 : 0);
    std::vector<std::string> names = resources ? resources->list("scenar", ".cfg") : std::vector<std::string>{};
    // A later list replaces sections of an earlier one, so the lists are read in name order to
    // make the outcome independent of how the resources are enumerated.
    std::sort(names.begin(), names.end());
    for (const std::string& name : names) {
        // Accepts only names without a folder and of at most 12 characters, such as
        // "scenario.cfg".
        if (name.size() > 12 || name.find('/') != std::string::npos)
            continue;
        std::unique_ptr<IniReader> list = openIni(resources, name);
        if (!list)
            continue;
        SDL_Log("Loading scenarios from %s", name.c_str());
        readScenarioList(*list, mask);
    }
    SDL_Log("Loaded %zu scenarios total", scenarios.size());
}

void ScenarioManager::readScenarioList(const IniReader& list, int expansionMask) {
    for (const auto& [section, keys] : list.getSections()) {
        if (section.empty())
            continue;
        Scenario s;
        s.section = section;
        s.file = list.get(section, "scenario", "");
        if (s.file.empty())
            continue;
        const int bits = list.getIntOr(section, "expansion", 0);
        // Skips a scenario that needs a bit the mask lacks. With mask 1, bits 3 leave 2 and the
        // scenario is dropped; with mask 3 nothing is left over and it stays.
        if (bits != 0 && (bits & ~expansionMask) != 0)
            continue;
        s.nameId = static_cast<int32_t>(list.getUnsignedOr(section, "name", 0));
        s.name = stringText(resources, static_cast<uint32_t>(s.nameId));
        if (s.name.empty())
            s.name = "Scenario: " + section;
        s.locks = list.getList(section, "locks");
        s.unlocks = list.getList(section, "unlocks");
        // The section name doubles as the catalogue id. Sections outside the catalogue keep the
        // default lock fields and get the open icon.
        if (database.find(section)) {
            s.locked = database.state(section) == 0;
            s.lockText = database.stateText(section);
            s.icon = database.stateIcon(section);
        } else {
            s.icon = "ui/scenario/iconp/iconp";
        }
        // A repeated section replaces the earlier scenario in its place, so section names stay
        // unique in the list.
        auto same = std::find_if(scenarios.begin(), scenarios.end(),
                                 [&](const Scenario& other) { return other.section == s.section; });
        if (same != scenarios.end())
            *same = std::move(s);
        else
            scenarios.push_back(std::move(s));
    }
}

// Compares section names byte by byte. Indices and pointers obtained from getScenario before the
// sort may refer to other scenarios after it.
void ScenarioManager::sortScenarios() {
    std::stable_sort(scenarios.begin(), scenarios.end(),
                     [](const Scenario& a, const Scenario& b) { return a.section < b.section; });
    SDL_Log("Sorted scenarios by their section names");
}

// Appends the maps of the lists that fit the level, then those of freeform.cfg, then those from
// mods. Nothing is cleared first, so a second call would add the maps again.
void ScenarioManager::loadFreeformMaps() {
    const int level = languageLevel();
    // The first list that the game's data holds: a missing one would open as an empty reader.
    auto readFirst = [&](std::initializer_list<const char*> names, const char* found) {
        for (const char* name : names) {
            if (!resources || !resources->exists(name))
                continue;
            std::unique_ptr<IniReader> list = openIni(resources, name);
            if (!list)
                continue;
            SDL_Log(found, name);
            readFreeformList(*list);
            // Stops at the first list that opens; the other names are alternatives, not additions.
            return;
        }
    };
    if (level >= 1) {
        SDL_Log("Loading freeform maps from freeform1.cfg...");
        readFirst({"freefo01.cfg", "freeform1.cfg", "freeform2.cfg", "xfreeform1.cfg"}, "Found Bonegrove freeform: %s");
    }
    if (level >= 2) {
        SDL_Log("Loading freeform maps from freeform2.cfg...");
        readFirst(
            {"freefo02.cfg", "freeform2.cfg", "freeform3.cfg", "freeform6.cfg", "xfreeform2.cfg", "xfreeform3.cfg"},
            "Found Tidewell freeform: %s");
    }
    SDL_Log("Loading freeform maps from freeform.cfg...");
    if (std::unique_ptr<IniReader> list = openIni(resources, "freeform.cfg"))
        readFreeformList(*list);

    if (ExtraFlags::custommaps && resources) {
        // Lower-cased names of the maps already known, so that a mod's map which a list names too,
        // even in other case, is not added twice.
        std::set<std::string> listed;
        for (const FreeformMap& m : freeformMaps)
            listed.insert(asciiLower(m.file));
        std::vector<std::string> names = resources->list("freeform", ".scn");
        std::sort(names.begin(), names.end());
        for (const std::string& name : names) {
            if (!resources->isModResource(name) || listed.count(asciiLower(name)))
                continue;
            std::unique_ptr<IniReader> scn = openIni(resources, name);
            if (!scn)
                continue;
            FreeformMap m;
            m.file = name;
            m.title = toUtf8(scn->get("freeform", "title", ""));
            m.icon = scn->get("freeform", "icon", "");
            m.size = scn->get("freeform", "size", "");
            // The design entry is read only as a test: a file without it, or without a title of
            // its own, is not offered as a map.
            const std::string design = scn->get("start", "design", "");
            if (design.empty() || m.title.empty())
                continue;
            if (m.size.empty())
                m.size = "Medium";
            std::string text = resources->getText(textBeside(name));
            text.erase(std::remove(text.begin(), text.end(), '\r'), text.end());
            m.description = toUtf8(text);
            SDL_Log("A map from a mod: %s (%s)", m.title.c_str(), name.c_str());
            listed.insert(asciiLower(name));
            freeformMaps.push_back(std::move(m));
        }
    }
    SDL_Log("Loaded %zu freeform maps", freeformMaps.size());
}

// Works in two passes: the first derives sizes from the comment headings in the raw text of
// freeform.cfg, whichever list was passed, and the second builds the maps from the list itself.
void ScenarioManager::readFreeformList(const IniReader& list) {
    std::map<std::string, std::string> sizes;
    {
        const std::string raw = resources ? resources->getText("freeform.cfg") : std::string();
        std::string size = "Medium";
        std::istringstream in(raw);
        std::string line;
        while (std::getline(in, line)) {
            if (!line.empty() && line.back() == '\r')
                line.pop_back();
            if (!line.empty() && line[0] == ';') {
                // A heading sets the size for the entries below it until the next one. After
                // ";Small maps" they are Small; comments without a size word change nothing.
                const std::string heading = upper(line.substr(1));
                if (heading.size() >= 5 && heading.find("SMALL") != std::string::npos)
                    size = "Small";
                else if (heading.find("MEDIUM") != std::string::npos)
                    size = "Medium";
                else if (heading.find("LARGE") != std::string::npos)
                    size = "Large";
            } else if (line.find("freeform=") != std::string::npos || line.find("Freeform=") != std::string::npos) {
                // The key is trimmed and lower-cased to match the lookup by entry name below. An
                // entry without a size there counts as Medium.
                sizes[asciiLower(scenariotext::trimBlanks(line.substr(line.find('=') + 1)))] = size;
            }
        }
    }
    for (const std::string& entry : list.getList("freeform", "freeform")) {
        if (entry.empty())
            continue;
        FreeformMap m;
        m.file = entry;
        auto size = sizes.find(asciiLower(entry));
        m.size = size == sizes.end() ? "Medium" : size->second;
        if (std::unique_ptr<IniReader> scn = openIni(resources, entry)) {
            m.title = stringText(resources, scn->getUnsignedOr("freeform", "name", 0));
            m.icon = scn->get("freeform", "icon", "");
        }
        std::string description = readTextUtf8(resources, textBeside(entry));
        while (!description.empty() && description.back() == '\n')
            description.pop_back();
        m.description = description;
        // Without a name string the description serves as the title, and without that the file
        // name does, so the title is never empty.
        if (m.title.empty())
            m.title = m.description.empty() ? "Map: " + entry : m.description;
        freeformMaps.push_back(std::move(m));
    }
}

// An index out of range gives null. The pointer refers into the vector, so it must not be kept
// across loading or sorting.
const ScenarioManager::Scenario* ScenarioManager::getScenario(int index) const {
    if (index < 0 || index >= static_cast<int>(scenarios.size()))
        return nullptr;
    return &scenarios[index];
}

const ScenarioManager::FreeformMap* ScenarioManager::getFreeform(int index) const {
    if (index < 0 || index >= static_cast<int>(freeformMaps.size()))
        return nullptr;
    return &freeformMaps[index];
}

} // namespace kx1
