/*
 * Holds a fixed catalogue of scenarios and the player's progress through it. init turns the row
 * tables into entries by way of entryOf and add, which also fills the id index that find uses;
 * state, stateText and stateIcon all answer through find. loadState then lays saved progress over
 * the starting states, so it has to run after init, which would throw that progress away.
 * saveState writes the ids with state words, in the form loadState looks for first.
 */
#include "zoo/ScenarioDatabase.h"

#include <SDL.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <system_error>

namespace kx1 {

namespace {

// Indexed by Row::lockText, so the order is part of the tables below: inserting a text in the
// middle shifts the message of each row that points past it.
const char* const kLockTexts[] = {
    "",
    "You must complete all of the Kestrelia beginner scenarios to unlock this scenario.",
    "You must complete all of the Kestrelia intermediate scenarios to unlock this scenario.",
    "You must complete all of the Kestrelia advanced scenarios to unlock this scenario.",
    "You must complete the very advanced Lagoon Isle scenario to unlock this scenario.",
    "You must complete all of the Bonegrove beginner scenarios to unlock this scenario.",
    "You must complete all of the Bonegrove intermediate scenarios to unlock this scenario.",
    "You must complete all of the Bonegrove advanced scenarios to unlock this scenario.",
    "You must complete the very advanced Return to Fossil Isle Field Station scenario to unlock this scenario.",
    "You must complete all of the Tidewell beginner scenarios to unlock this scenario.",
    "You must complete all of the Tidewell intermediate scenarios to unlock this scenario.",
    "You must complete the advanced Reef Keepers and Save the Zoo scenarios to unlock this scenario.",
};

// Indexed by Row::set, so a new set needs an icon here too.
const char* const kLockIcons[] = {"ui/scenario/lock/lock", "ui/scenario/lockj/lockj", "ui/scenario/lockk/lockk"};

// One catalogue line in compact form. `scn` is both the folder and the file name without its
// extension, and entryOf builds the full path from it.
struct Row {
    const char* id;
    const char* scn;
    const char* title;
    int set;
    const char* difficulty;
    int lockText; // index into kLockTexts; 0 for the open entries
    const char* description;
};

// The id is the key in the saved state file, so changing one detaches the progress stored under
// it. Row order becomes the order of entries() and of the lines saveState writes. Beginner rows
// carry lock text 0 because they start open.
const Row kBase[] = {
    {"aa", "scn01a", "Kestrelia Tutorial 1", 0, "Beginner", 0, "Learn the basics of Kestrelia!"},
    {"ab", "scn01", "Kestrelia Tutorial 2", 0, "Beginner", 0, "Learn more about Kestrelia!"},
    {"ac", "scn02", "Kestrelia Tutorial 3", 0, "Beginner", 0, "Master your kestrelia skills!"},
    {"ba", "scn03", "Small Zoo", 0, "Beginner", 0, "Start with a small zoo!"},
    {"bb", "scn05", "Seasideville Zoo", 0, "Beginner", 0, "Build a zoo by the sea!"},
    {"bc", "scn04", "Forest Zoo", 0, "Beginner", 0, "Build a zoo in the forest!"},
    {"ca", "scn07", "Revitalize Vizovurozode Zoo (Intermediate)", 0, "Intermediate", 1,
     "Turn around a struggling zoo!"},
    {"cb", "scn06", "Inner City Zoo", 0, "Intermediate", 1, "Build a zoo in the city!"},
    {"cc", "scn11", "Saving the Wild Cats", 0, "Intermediate", 1, "Help save the wild cats!"},
    {"cd", "scn08", "Endangered Species Zoo", 0, "Intermediate", 1, "Protect endangered species!"},
    {"da", "scn12", "Island Zoo", 0, "Advanced", 2, "Build a zoo on an island!"},
    {"db", "scn13", "Grassland Plains Zoo (Advanced)", 0, "Advanced", 2,
     "Create an authentic grassland plains experience!"},
    {"dc", "scn14", "Mountain Zoo", 0, "Advanced", 2, "Build a zoo in the mountains!"},
    {"dd", "scn15", "Cloud Forest Zoo", 0, "Advanced", 2, "Create a cloud forest zoo!"},
    {"ea", "scn10", "Lagoon Isle (Very Advanced)", 0, "Very Advanced", 3, "Build the ultimate lagoon isle zoo!"},
    {"fa", "scn09", "Breeding Snow Leopards (Very Advanced)", 0, "Very Advanced", 4,
     "Successfully breed endangered snow leopards!"},
};

const Row kFirst[] = {
    {"ad", "scn19", "Bonegrove Tutorial", 1, "Beginner", 0, "Learn to care for prehistoric creatures!"},
    {"be", "scn20", "Frost Age Zoo", 1, "Beginner", 0, "Create a frost age zoo!"},
    {"cg", "scn23", "Bonegrove: Valley of the Giants (Intermediate)", 1, "Intermediate", 5,
     "Explore the Valley of the Giants!"},
    {"ch", "scn21", "Fern Age Zoo", 1, "Intermediate", 5, "Build a zoo from the fern age!"},
    {"de", "scn24", "Bonegrove: Fossil Isle Field Station (Advanced)", 1, "Advanced", 6,
     "Run the Fossil Isle Field Station!"},
    {"fb", "scn25", "Bonegrove: Return to Fossil Isle Field Station (Very Advanced)", 1, "Very Advanced", 7,
     "Discover a hidden valley!"},
    {"ga", "scn26", "Bonegrove: Breeding the Great Raptor (Very Advanced)", 1, "Very Advanced", 8,
     "Breed the mighty great raptor!"},
};

// The three tables share one index, so an id must be unique across all of them, not just within
// its own.
const Row kSecond[] = {
    {"ae", "scn27", "Tidewell Tutorial 1", 2, "Beginner", 0, "Learn to build aquatic exhibits!"},
    {"af", "scn28", "Tidewell Tutorial 2", 2, "Beginner", 0, "Learn about shows!"},
    {"ag", "scn28b", "Tidewell Tutorial 3", 2, "Beginner", 0, "Learn about combined exhibits!"},
    {"bf", "scn29", "Whale Show", 2, "Beginner", 0, "Put on a whale show!"},
    {"bg", "scn31", "Seasideville Dolphin Park", 2, "Beginner", 0, "Create a dolphin park!"},
    {"bh", "scn30", "Shark Reef", 2, "Beginner", 0, "Create a shark exhibit!"},
    {"ci", "scn39", "Seven Seas Zoo", 2, "Intermediate", 9, "Build a seven seas zoo!"},
    {"cj", "scn32", "Sea Rescue", 2, "Intermediate", 9, "Rescue the sea's animals!"},
    {"ck", "scn34", "Free Admission", 2, "Intermediate", 9, "Run a free admission zoo!"},
    {"cl", "scn33", "Tidewell: Splash Show Park (Intermediate)", 2, "Intermediate", 9,
     "Create an amazing splash show park!"},
    {"df", "scn35", "Reef Keepers", 2, "Advanced", 10, "Keep the reef alive!"},
    {"dg", "scn36", "Save the Zoo", 2, "Advanced", 10, "Save the zoo from bankruptcy!"},
    {"gb", "scn37", "Tidewell: Grand Ocean Park (Very Advanced)", 2, "Very Advanced", 11, "Build a grand ocean park!"},
    {"gc", "scn38", "Tidewell: Mega Zoo (Very Advanced)", 2, "Very Advanced", 11, "Create the Mega Zoo!"},
};

// Goal lines shown for entry "ae" in place of those from its scenario file. They carry the " - "
// prefix themselves, since loadGoals returns them unchanged but adds the prefix to the lines it
// builds.
const std::vector<std::string> kStepsAe = {
    " - Filter game content by Tidewell.",
    " - Hire a marine specialist.",
    " - Build a dolphin exhibit with tank walls.",
    " - Adopt and place a bottlenose dolphin in the marine exhibit.",
    " - Purchase and place kelp foliage in the dolphin exhibit.",
    " - Purchase a tank filter.",
    " - Raise the exhibit tank walls.",
    " - Lower the exhibit tank walls.",
    " - Raise the exhibit tank base.",
    " - Lower the exhibit tank base.",
    " - Purchase and place a swim with dolphins building.",
};
const std::vector<std::string> kStepsAf = {
    " - View the show animals, then filter content by Tidewell.",
    " - Adopt and place an orca in the tank exhibit.",
    " - Build an orca show exhibit adjacent to the orca exhibit.",
    " - Purchase and place 3 grandstands.",
    " - Add a trick to the orca's show script.",
    " - Change the orca's show frequency to infrequent.",
    " - Purchase an orca ball.",
    " - Add the 'play with ball' trick to the orca's script.",
    " - Fund research for a trick program.",
};
const std::vector<std::string> kStepsAg = {
    " - Complete the land exhibit next to the walrus tank.",
    " - Lower the walrus tank to be flush with the land exhibit.",
    " - Hire a zookeeper.",
    " - Lower the show tank so that the pass-through gate appears.",
};

// Expands a row into a full entry. Row "ca" with scn07, for example, gets the path
// "scenario/scn07/scn07.scn", starts locked and takes lock text 1. The row's set and lockText are
// used as array indices without a check, so they must stay within their tables.
ScenarioDatabase::Entry entryOf(const Row& row) {
    ScenarioDatabase::Entry e;
    e.id = row.id;
    e.title = row.title;
    e.scnPath = std::string("scenario/") + row.scn + "/" + row.scn + ".scn";
    e.set = row.set;
    e.difficulty = row.difficulty;
    // The starting state depends on the exact word "Beginner"; any other spelling in a row would
    // start it locked.
    e.state = e.difficulty == "Beginner" ? 1 : 0;
    // Both arrays are indexed by state: locked shows the lock text, unlocked the description,
    // completed nothing. An entry that starts open has an empty text for the locked state as well.
    e.stateTexts = {e.state == 0 ? kLockTexts[row.lockText] : "", row.description, ""};
    e.stateIcons = {kLockIcons[row.set], "ui/scenario/iconp/iconp", "ui/scenario/iconc/iconc"};
    e.fileGoals = true;
    const std::vector<std::string>* steps = nullptr;
    if (e.id == "ae")
        steps = &kStepsAe;
    else if (e.id == "af")
        steps = &kStepsAf;
    else if (e.id == "ag")
        steps = &kStepsAg;
    // Having step lines and clearing fileGoals go together: loadGoals uses the built-in lines only
    // when fileGoals is false and the lines are not empty.
    if (steps) {
        e.fileGoals = false;
        e.stepLines = *steps;
    }
    return e;
}

// The words loadState recognises; the two must change together. A state outside 0 to 2 is written
// as an empty word, which loadState ignores, leaving the entry's state as it was.
const char* stateWord(int state) {
    switch (state) {
    case 0:
        return "locked";
    case 1:
        return "unlocked";
    case 2:
        return "completed";
    default:
        return "";
    }
}

} // namespace

// Both containers are cleared together because the index holds positions in entries_. With the
// present tables the count logged is 16 + 7 + 14 = 37.
void ScenarioDatabase::init() {
    entries_.clear();
    index_.clear();
    addBaseGame();
    addFirstExpansion();
    addSecondExpansion();
    SDL_Log("ScenarioDatabase: Initialized %d scenarios", static_cast<int>(entries_.size()));
}

void ScenarioDatabase::addBaseGame() {
    for (const Row& row : kBase)
        add(entryOf(row));
}

void ScenarioDatabase::addFirstExpansion() {
    for (const Row& row : kFirst)
        add(entryOf(row));
}

void ScenarioDatabase::addSecondExpansion() {
    for (const Row& row : kSecond)
        add(entryOf(row));
}

// Appends without looking for an existing id. With a repeated id, find returns the newest entry
// while entries() still lists both. Growing the vector may move its elements, so pointers got from
// find earlier must not be used after an add.
void ScenarioDatabase::add(const Entry& entry) {
    entries_.push_back(entry);
    index_[entry.id] = static_cast<int>(entries_.size()) - 1;
}

// The pointer refers into entries_ and is null for an unknown id. It stays good only until the
// next add or init.
const ScenarioDatabase::Entry* ScenarioDatabase::find(const std::string& id) const {
    auto it = index_.find(id);
    return it == index_.end() ? nullptr : &entries_[it->second];
}

// An unknown id looks the same as a locked one here, so a caller that must tell them apart asks
// find first, as readScenarioList does.
int ScenarioDatabase::state(const std::string& id) const {
    const Entry* e = find(id);
    return e ? e->state : 0;
}

std::string ScenarioDatabase::stateText(const std::string& id) const {
    const Entry* e = find(id);
    // The state is a plain public field that add accepts unchecked, so its range is tested before
    // it indexes the three-element array.
    if (!e || e->state < 0 || e->state > 2)
        return {};
    return e->stateTexts[e->state];
}

std::string ScenarioDatabase::stateIcon(const std::string& id) const {
    const Entry* e = find(id);
    if (!e || e->state < 0 || e->state > 2)
        return {};
    return e->stateIcons[e->state];
}

// Searches the raw text for each entry's key instead of parsing the file, so the order of keys and
// the nesting around them don't matter, but quotes, colon and the single space after it must match
// exactly. Entries not found keep their present state.
bool ScenarioDatabase::loadState(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        SDL_Log("ScenarioDatabase: No saved state found at %s", path.c_str());
        return false;
    }
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    in.close();
    for (Entry& e : entries_) {
        // For id "ba" this looks for "ba": " and reads up to the next quote. A found id settles
        // the entry, even with an unknown word or no closing quote; the title form below is tried
        // only when the id is absent.
        const std::string idKey = "\"" + e.id + "\": \"";
        size_t at = text.find(idKey);
        if (at != std::string::npos) {
            const size_t start = at + idKey.size();
            const size_t end = text.find('"', start);
            if (end == std::string::npos)
                continue;
            const std::string word = text.substr(start, end - start);
            if (word == "locked")
                e.state = 0;
            else if (word == "unlocked")
                e.state = 1;
            else if (word == "completed")
                e.state = 2;
            continue;
        }
        // The second accepted form is keyed by title and holds a number, as in "Small Zoo": 2,
        // which means completed.
        const std::string titleKey = "\"" + e.title + "\": ";
        at = text.find(titleKey);
        if (at == std::string::npos)
            continue;
        const size_t start = at + titleKey.size();
        // Takes the first digit within 20 characters of the key, which leaves room for a little
        // text before it but limits how far a neighbour's number can be picked up. Digits other
        // than 1 and 2 mean locked; with no digit the state stays as it was.
        for (size_t i = start; i < text.size() && i < start + 20; ++i) {
            const char c = text[i];
            if (c >= '0' && c <= '9') {
                e.state = c == '1' ? 1 : c == '2' ? 2 : 0;
                break;
            }
        }
    }
    SDL_Log("ScenarioDatabase: Loaded state from %s", path.c_str());
    return true;
}

// Builds the whole text in memory, one line per entry such as "aa": "unlocked", with a comma after
// each but the last. Ids are written without escaping, so they must not contain quotes or
// backslashes.
bool ScenarioDatabase::saveState(const std::string& path) const {
    std::ostringstream out;
    out << "{\n  \"scenarios\": {\n";
    for (size_t i = 0; i < entries_.size(); ++i) {
        out << "    \"" << entries_[i].id << "\": \"" << stateWord(entries_[i].state) << "\"";
        out << (i + 1 < entries_.size() ? ",\n" : "\n");
    }
    out << "  }\n}\n";
    const std::string text = out.str();

    // The temporary file lies in the same folder, so the rename stays on one file system, and the
    // old state file remains in place until the new one is fully written.
    const std::string temp = path + ".tmp";
    bool ok = false;
    if (std::FILE* f = std::fopen(temp.c_str(), "wb")) {
        ok = std::fwrite(text.data(), 1, text.size(), f) == text.size();
        // Buffered data may reach the disk only at closing, so a failed close counts as a failed
        // write. fclose stands first in the condition so that the file is closed even when fwrite
        // fell short.
        ok = std::fclose(f) == 0 && ok;
        std::error_code ec;
        if (ok) {
            std::filesystem::rename(temp, path, ec);
            ok = !ec;
        }
        // Covers a failed write, close or rename. An error from the removal itself is ignored, as
        // the save has failed already.
        if (!ok)
            std::filesystem::remove(temp, ec);
    }
    if (!ok) {
        SDL_Log("ScenarioDatabase: Failed to save state to %s", path.c_str());
        return false;
    }
    SDL_Log("ScenarioDatabase: Saved state to %s", path.c_str());
    return true;
}

} // namespace kx1
