// Lock states, lock texts and icons of the scenario list, and a scenario's description page and goal lines.

#include "foundation/IniReader.h"
#include "foundation/LanguageTexts.h"
#include "foundation/ResourceManager.h"
#include "foundation/Settings.h"
#include "zoo/ScenarioManager.h"

#include <SDL.h>

#include <memory>
#include <set>
#include <sstream>

namespace kx1 {

using scenariotext::readTextUtf8;

namespace {

const char* const kIconCompleted = "ui/scenario/iconc/iconc";
const char* const kIconOpen = "ui/scenario/iconp/iconp";
const char* const kIconLocked = "ui/scenario/iconf/iconf";

// [family][level]: family 0 base game, 1 first expansion, 2 second; level 0 beginner, 1 intermediate, 2 advanced.
const char* const kLockTexts[3][3] = {
    {"You must complete all of the Kestrelia beginner scenarios to unlock this scenario.",
     "You must complete all of the Kestrelia intermediate scenarios to unlock this scenario.",
     "You must complete all of the Kestrelia advanced scenarios to unlock this scenario."},
    {"You must complete all of the Bonegrove beginner scenarios to unlock this scenario.",
     "You must complete all of the Bonegrove intermediate scenarios to unlock this scenario.",
     "You must complete all of the Bonegrove advanced scenarios to unlock this scenario."},
    {"You must complete all of the Tidewell beginner scenarios to unlock this scenario.",
     "You must complete all of the Tidewell intermediate scenarios to unlock this scenario.",
     "You must complete all of the Tidewell advanced scenarios to unlock this scenario."},
};

// The same key and default that finishScenario uses. Without a stored result the value is 3, which
// counts as not completed; 1 or less counts as completed.
int progressValue(const std::string& key) {
    return readSettingInt("scenario", key, 3);
}

// The search is case-sensitive, so syncWithDatabase lowers the name first and passes lower-case
// words.
bool holds(const std::string& text, const char* word) {
    return text.find(word) != std::string::npos;
}

// Unlike trimBlanks it also strips vertical tabs and form feeds. Once a non-blank is found at the
// front, the search from the back must succeed as well.
std::string trimAll(const std::string& text) {
    const char* blanks = " \t\n\v\f\r";
    const size_t b = text.find_first_not_of(blanks);
    if (b == std::string::npos)
        return {};
    return text.substr(b, text.find_last_not_of(blanks) - b + 1);
}

// Both lengths are fixed at 2, the size of placeholders such as %d and %s.
void replaceAt(std::string& text, size_t at, const std::string& with) {
    text.replace(at, 2, with);
}

} // namespace

// Recomputes lock, lock text and icon of each loaded scenario from its name and the results kept
// in the settings; `database` is not read here. It replaces what readScenarioList took from there,
// so it belongs after loading, and a result stored by finishScenario shows in the list only once
// this has run again.
void ScenarioManager::syncWithDatabase() {
    SDL_Log("Syncing scenarios with database state...");
    for (Scenario& s : scenarios) {
        const std::string name = asciiLower(s.name);
        if (holds(name, "tutorial") || holds(name, "beginner")) {
            s.locked = false;
            s.lockText.clear();
        } else {
            s.locked = true;
            int family = 0;
            bool open = false;
            if (holds(name, "bonegrove"))
                family = 1;
            else if (holds(name, "tidewell")) {
                family = 2;
                open = holds(name, "super zoo");
            }
            // The level names the group to be finished first, one step below the scenario's own:
            // an intermediate scenario gets the beginner text (0), an advanced one the
            // intermediate text (1). "very advanced" contains "advanced", so it is excluded by
            // name and keeps 2.
            int level = 2;
            if (holds(name, "intermediate"))
                level = 0;
            else if (holds(name, "advanced") && !holds(name, "very advanced"))
                level = 1;
            if (open) {
                s.locked = false;
                s.lockText.clear();
            } else {
                s.lockText = kLockTexts[family][level];
            }
        }
        bool held = false;
        // These keys have the last word on the lock. One key without a completed result is enough
        // to hold the scenario, and an empty list holds nothing. The text chosen from the name
        // survives only while the scenario is held.
        for (const std::string& key : s.locks)
            if (progressValue(key) > 1) {
                held = true;
                break;
            }
        if (held) {
            s.locked = true;
        } else {
            s.locked = false;
            s.lockText.clear();
        }
        // Completion is tested before the lock, so a finished scenario shows the completed icon
        // even if one of its keys still holds it.
        if (!s.unlocks.empty() && progressValue(s.unlocks.front()) <= 1)
            s.icon = kIconCompleted;
        else
            s.icon = s.locked ? kIconLocked : kIconOpen;
    }
    SDL_Log("Synced %d scenarios with database", static_cast<int>(scenarios.size()));
}

// Tries the [desc] story entry of the scenario file first, then text files in the same folder. A
// path without a slash has no folder to search and gives the placeholder at once.
std::string ScenarioManager::loadStory(const std::string& scn) {
    const char* const none = "No description available.";
    const size_t slash = scn.rfind('/');
    if (scn.empty() || slash == std::string::npos)
        return none;
    const std::string folder = scn.substr(0, slash + 1);
    if (std::unique_ptr<IniReader> ini{resources ? resources->getIniReader(scn) : nullptr}) {
        const std::string story = trimAll(ini->get("desc", "story", ""));
        if (!story.empty()) {
            std::string text = languageText(story);
            while (!text.empty() && (text.back() == '\n' || text.back() == ' '))
                text.pop_back();
            if (!text.empty())
                return text;
        }
    }
    // The order is the priority: the first file with any text wins.
    for (const char* file : {"start.txt", "p01.txt", "exstart.txt", "desc.txt"}) {
        std::string text = readTextUtf8(resources, folder + file);
        if (!text.empty())
            return text;
    }
    return none;
}

// Fills a goal's placeholders from its section. "%d of %d" with value=3 and arga=50 becomes "3 of
// 50"; a lone %d gets the value, and a third would stay as it is.
std::string formatGoalText(const std::string& text, const IniReader& scn, const std::string& section,
                           ResourceManager* resources) {
    std::string out = text;
    const int value = scn.getIntOr(section, "value", 0);
    int target = scn.getIntOr(section, "arga", 0);
    // An absent arga and one of 0 are treated alike: both fall back to targa.
    if (target == 0)
        target = scn.getIntOr(section, "targa", 0);
    if (out.size() >= 2) {
        size_t at = out.find("%d");
        if (at != std::string::npos) {
            replaceAt(out, at, std::to_string(value));
            at = out.find("%d");
            if (at != std::string::npos)
                replaceAt(out, at, std::to_string(target));
        }
    }
    const size_t s = out.find("%s");
    const size_t r = out.find("%r");
    // npos is the largest size_t, so the minimum is the earlier placeholder, or the only one
    // present. Just that one is replaced, by the string whose id is the target, or by the number
    // when there is no such string.
    const size_t at = std::min(s, r);
    if (at != std::string::npos && target > 0) {
        std::string name = resources ? resources->getString(static_cast<uint32_t>(target)) : std::string();
        replaceAt(out, at, name.empty() ? std::to_string(target) : name);
    }
    return out;
}

std::vector<std::string> ScenarioManager::loadGoals(const std::string& scn) {
    for (const ScenarioDatabase::Entry& e : database.entries()) {
        // Matches in either direction, so a path with extra folders in front, or a shorter part of
        // the catalogue path, still finds its entry.
        const bool matches = e.scnPath.find(scn) != std::string::npos || scn.find(e.scnPath) != std::string::npos;
        if (matches && !e.fileGoals && !e.stepLines.empty())
            return e.stepLines;
    }
    std::vector<std::string> lines;
    std::set<std::string> given;
    if (std::unique_ptr<IniReader> ini{resources ? resources->getIniReader(scn) : nullptr}) {
        const std::vector<std::string> goals = ini->getList("goals", "goal");
        // Goals of rtype 2 group other goals. Their children are collected before any line is
        // made, because a child may stand in the list ahead of its parent; neither parent nor
        // children get a line of their own.
        std::set<std::string> children;
        for (const std::string& g : goals)
            if (ini->getIntOr(g, "rtype", 0) == 2)
                for (const std::string& child : ini->getList(g, "child"))
                    children.insert(child);
        for (const std::string& g : goals) {
            if (children.count(g) || ini->getIntOr(g, "rtype", 0) == 2 || ini->getIntOr(g, "hidden", 0) == 1)
                continue;
            const int id = ini->getIntOr(g, "text", 0);
            if (id <= 0)
                continue;
            const std::string text = resources ? resources->getString(static_cast<uint32_t>(id)) : "";
            if (text.empty())
                continue;
            const std::string line = formatGoalText(text, *ini, g, resources);
            // The set drops goals whose finished text repeats an earlier one, while the vector
            // keeps the file's order.
            if (given.insert(line).second)
                lines.push_back(" - " + line);
        }
    }
    if (!lines.empty())
        return lines;
    // With no line from the goals, the scenario file's own comment lines serve instead.
    const std::string all = readTextUtf8(resources, scn);
    std::istringstream in(all);
    std::string raw;
    while (std::getline(in, raw)) {
        const std::string line = scenariotext::trimBlanks(raw);
        if (line.empty() || line[0] != ';')
            continue;
        std::string rest = scenariotext::trimBlanks(line.substr(1));
        // Skips version-control $Id lines and scraps under five characters; the test below also
        // demands a capital letter or a quote at the start. "; Build a zoo" passes, while ";
        // goal=x" does not.
        if (rest.empty() || (rest.size() > 2 && rest.find("$Id") != std::string::npos) || rest.size() < 5)
            continue;
        const char first = rest[0];
        if (!((first >= 'A' && first <= 'Z') || first == '"'))
            continue;
        if (rest.size() >= 2 && rest.front() == '"' && rest.back() == '"')
            rest = rest.substr(1, rest.size() - 2);
        if (given.insert(rest).second)
            lines.push_back(" - " + rest);
    }
    return lines;
}

} // namespace kx1
