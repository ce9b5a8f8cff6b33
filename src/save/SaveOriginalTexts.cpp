/*
 * Relates loaded content to the base game's own definition files and turns archived thoughts into
 * text. Where a mod replaces a definition, the base text is parsed again, so that ids and tricks
 * are judged by the base game's values and not by the mod's. Each function answers with 0, false
 * or an empty text when no base-game equivalent can be given.
 */
#include "save/SaveOriginalTexts.h"

#include "foundation/IniReader.h"
#include "foundation/ResourceManager.h"

#include <algorithm>

namespace kx1 {

namespace SaveGame {

namespace {

// The base game's own text of a definition file, parsed; empty when it has none.
IniReader baseIni(ResourceManager& resources, const std::string& file) {
    const std::string text = resources.baseText(file);
    return text.empty() ? IniReader() : IniReader(text.data(), text.size());
}

// Changes only the letters A to Z, whatever the locale; other bytes, such as those of accented
// letters, stay as they are.
std::string lowerAZ(std::string text) {
    for (char& c : text)
        if (c >= 'A' && c <= 'Z')
            c = char(c - 'A' + 'a');
    return text;
}

} // namespace

int typeNameId(ResourceManager& resources, const Animals::Type& type) {
    if (!resources.inBaseGame(type.file))
        return 0;
    // Without a mod over the file, the loaded type already holds the base value.
    if (resources.modOf(type.file).empty())
        return type.nameId;
    const std::string text = resources.baseText(type.file);
    if (text.empty())
        return 0;
    const IniReader ini(text.data(), text.size());
    const std::string subtype = ini.get("global", "defaultsubtype", "m");
    const int common = ini.getIntOr("characteristics/integers", "cnameid", 0);
    // The default subtype's id outranks the common one: 7 there and 5 in the common section give
    // 7, and with neither the result is 0.
    return ini.getIntOr(subtype + "/characteristics/integers", "cnameid", common);
}

// True only if every trick of the script exists in the base game with the same values as in the
// loaded definitions. One difference rejects the whole show.
bool originalTricks(ResourceManager& resources, Shows& shows, const Shows::TankShow& show) {
    if (show.script.empty() || !resources.inBaseGame(show.species))
        return false;
    if (resources.modOf(show.species).empty())
        return true;
    const IniReader ini = baseIni(resources, show.species);
    std::string section = "m/tricks";
    // The list under "m" is tried first, then that of the default subtype; the section found also
    // serves for the trick details below.
    std::vector<std::string> list = ini.getList(section, "trick");
    if (list.empty()) {
        section = ini.get("global", "defaultsubtype", "m") + "/tricks";
        list = ini.getList(section, "trick");
    }
    for (std::string& entry : list)
        entry = lowerAZ(entry);
    const std::vector<Shows::Trick>& definitions = shows.tricksFor(show.species);
    for (const std::string& key : show.script) {
        if (std::find(list.begin(), list.end(), key) == list.end())
            return false;
        auto found =
            std::find_if(definitions.begin(), definitions.end(), [&](const Shows::Trick& t) { return t.key == key; });
        if (found == definitions.end())
            return false;
        const Shows::Trick& t = *found;
        const std::string s = section + "/" + key;
        if (ini.getIntOr(s, "id", 0) != t.id || ini.getIntOr(s, "type", 0) != t.type ||
            ini.getIntOr(s, "building", 0) != t.building || ini.getIntOr(s, "minimumdepth", 0) != t.minimumDepth)
            return false;
        // Names are compared without regard to case, and a trick without a name in the base text
        // goes by its key.
        if (lowerAZ(ini.get(s, "name", key)) != lowerAZ(t.animation) ||
            lowerAZ(ini.get(s, "keeperpretrick", "")) != lowerAZ(t.keeperPreTrick) ||
            lowerAZ(ini.get(s, "keeperposttrick", "")) != lowerAZ(t.keeperPostTrick))
            return false;
    }
    return true;
}

std::string thoughtText(const ZooReader& model, const ZooReader::Thought& thought, ResourceManager& resources) {
    std::string text = resources.getString(thought.words[0]);
    const size_t slot = text.size() >= 2 ? text.find("%s") : std::string::npos;
    if (slot != std::string::npos) {
        // An entity with this id supplies the name; failing that, the habitat at the given tile
        // does. "%s is sad" and "Lion 1" make "Lion 1 is sad".
        const uint32_t subject = thought.words[2];
        const int32_t hx = static_cast<int32_t>(thought.words[3]), hy = static_cast<int32_t>(thought.words[4]);
        std::string name;
        for (const ZooReader::Entity& e : model.entities)
            if (e.id == subject) {
                name = e.name;
                break;
            }
        if (name.empty() && hx >= 0 && hy >= 0)
            for (const ZooReader::Habitat& h : model.habitats)
                if (h.tileX == hx && h.tileY == hy) {
                    name = h.name;
                    break;
                }
        if (name.empty())
            return {};
        text.replace(slot, 2, name);
    }
    // A percent sign still left would show as a raw placeholder, so such a text is given up.
    if (text.empty() || text.find('%') != std::string::npos)
        return {};
    return text;
}

} // namespace SaveGame

} // namespace kx1
