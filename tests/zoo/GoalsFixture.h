/*
 * Builds a complete game folder on disk and answers the goal code's questions about the zoo, so a
 * test can run a whole scenario from its text. GoalGame writes the archives, the language library
 * and the ini file, loads them, and hands out the resource manager that Goals::load reads from.
 * Recorder supplies the callbacks: some look up answers the test has put in its maps, others add a
 * line to one shared list, which the test empties with take() and compares. Hooks must be set
 * before load, because triggers can already run there. The callbacks hold the recorder's address,
 * so it must stay in place for as long as the Goals uses them.
 */
#pragma once
// A small game folder for the goal tests: an archive of scenario files, a language library with the texts
// they name, and a resource manager over it; and a recorder of every goal callback.

#include "../foundation/ResourceFixtures.h"
#include "PeWriter.h"
#include "TestFiles.h"
#include "ZipWriter.h"
#include "foundation/Paths.h"
#include "zoo/Goals.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace kx1::testgoals {

using Files = std::vector<std::pair<std::string, std::string>>;

class GoalGame {
public:
    // Lets a test write the archive entries inline. The list is copied into a Files and passed to
    // the constructor below, which does the work.
    GoalGame(std::initializer_list<std::pair<std::string, std::string>> files,
             const std::map<uint32_t, std::u16string>& strings = {},
             const std::map<std::string, std::string>& texts = {})
        : GoalGame(Files(files), strings, texts) {}
    // The order of steps matters: every file must be on disk before the resources are loaded from
    // the ini file, and the strings are loaded last, from resources that already exist.
    explicit GoalGame(const Files& files, const std::map<uint32_t, std::u16string>& strings = {},
                      const std::map<std::string, std::string>& texts = {}) {
        testkit::writeZip(game / "animals.kxd", {{"animals/none.txt", "-"}});
        testkit::writeZip(game / "ui.kxd", {{"ui/none.txt", "-"}});
        testkit::writeZip(game / "goals.kxd", files);
        testkit::PeWriter library;
        // With no strings given, one entry with id 1 is written, so the library never gets an
        // empty string map.
        library.addStrings(strings.empty() ? std::map<uint32_t, std::u16string>{{1, u"-"}} : strings);
        for (const auto& [name, text] : texts)
            library.addText(name, text);
        library.write(game / "lang0.dll");
        testkit::writeFile(game / "zoo.ini", testkit::zooIni(game.string()));
        // The working directory and the environment variables are already set here, since members
        // are initialised before the constructor body runs.
        EXPECT_TRUE(Paths::init());
        loaded = std::make_unique<testkit::LoadedResources>(game / "zoo.ini");
        float progress = 33;
        loaded->resources.loadStrings(&progress, 66);
    }
    ResourceManager* resources() { return &loaded->resources; }

    // Creates the folder inside a member initialiser, so that the next member can make it the
    // working directory.
    static std::filesystem::path made(const std::filesystem::path& folder) {
        std::filesystem::create_directories(folder);
        return folder;
    }

    // The declaration order is part of the design. Each member uses the ones above it: game comes
    // from dir, and cwd and gameDir come from game. Destruction runs the other way, so the loaded
    // resources go first and the temporary folder last.
    testkit::TempDir dir;
    std::filesystem::path game = made(dir / "game");
    testkit::ScopedCwd cwd{game};
    testkit::ScopedEnv gameDir{"KX1_GAME_DIR", game.string()};
    testkit::ScopedEnv config{"KX1_CONFIG_PATH", std::nullopt};
    // A pointer, because the resources can only be built once the constructor body has written
    // their files.
    std::unique_ptr<testkit::LoadedResources> loaded;
};

// Every callback of a `Goals`, recorded as text lines ("panel 3", "lock 12 1", ...), with answers the test
// sets: measured values by goal section, elements that exist and lock answers.
struct Recorder {
    std::vector<std::string> calls;
    std::map<std::string, int> values; // goal section -> measured value
    std::map<int, bool> hidden;        // element -> hidden
    std::map<int, bool> locked;        // element -> locked
    std::map<int, int> selection;      // list -> selected row
    std::map<int, std::string> rowText;
    int months = 1;
    bool dialog = false;
    bool available = true;
    std::vector<Goals::Hooks::Popup> popups;

    void record(std::string line) { calls.push_back(std::move(line)); }
    // Hands over the lines and leaves the list empty, so the next comparison sees only what
    // happened since.
    std::vector<std::string> take() { return std::exchange(calls, {}); }

    Goals::Hooks hooks() {
        Goals::Hooks h;
        // Looked up by section name alone, so goals of the same section share one value even if
        // they come from different files. A section without an entry measures 0.
        h.goalValue = [this](const Goals::Goal& g) {
            auto it = values.find(g.section);
            return it == values.end() ? 0 : it->second;
        };
        h.goalSupported = [](const Goals::Goal& g) { return g.rulea == 99; };
        h.popup = [this](const Goals::Hooks::Popup& p) {
            popups.push_back(p);
            record("popup " + p.text + (p.pause ? " paused" : ""));
        };
        h.scenarioButton = [this](const std::string& caption) { record("button " + caption); };
        h.dialogOpen = [this] { return dialog; };
        // Records the request first, then reports whether it changed anything. For a new element,
        // locking returns true, locking again returns false, and both leave a line.
        h.lockElement = [this](int id, bool lock) {
            record("lock " + std::to_string(id) + " " + std::to_string(lock));
            if (locked[id] == lock)
                return false;
            locked[id] = lock;
            return true;
        };
        h.hideElement = [this](int id, bool hide) {
            record("hide " + std::to_string(id) + " " + std::to_string(hide));
            hidden[id] = hide;
        };
        // An element that was never hidden counts as shown, since the lookup adds it as false.
        h.elementShown = [this](int id) { return !hidden[id]; };
        h.listSelection = [this](int list) {
            auto it = selection.find(list);
            return it == selection.end() ? -1 : it->second;
        };
        h.listText = [this](int list) { return rowText[list]; };
        h.queueAction = [this](int action) { record("action " + std::to_string(action)); };
        h.cash = [this](int amount, int mode) {
            record("cash " + std::to_string(amount) + " " + std::to_string(mode));
        };
        h.messageId = [this](int id) { record("message " + std::to_string(id)); };
        h.goalsChanged = [this](int id) { record("award " + std::to_string(id)); };
        // Writes one line for the whole list: kind 2 with ids 7 and 8 switched on gives "items 2 7
        // 8 on". The answer is the same for every call, as set in available.
        h.itemsAvailable = [this](int kind, const std::vector<int>& ids, bool on) {
            std::string line = "items " + std::to_string(kind);
            for (int id : ids) {
                line.push_back(' ');
                line.append(std::to_string(id));
            }
            record(line + (on ? " on" : " off"));
            return available;
        };
        h.unlock = [this](int list) { record("unlock " + std::to_string(list)); };
        h.messageWithItem = [this](int text, int item) {
            record("item message " + std::to_string(text) + " " + std::to_string(item));
        };
        h.monthsElapsed = [this] { return months; };
        h.scenarioOver = [this](int result) { record("over " + std::to_string(result)); };
        h.speciesCheck = [this](int species, int variant) {
            record("species " + std::to_string(species) + " " + std::to_string(variant));
            return true;
        };
        h.animalAction = [this](int mode, int id) {
            record("animals " + std::to_string(mode) + " " + std::to_string(id));
        };
        h.enableElement3111 = [this](bool on) { record("3111 " + std::to_string(on)); };
        h.applyModifier = [this](bool finish) { record("modifier " + std::to_string(finish)); };
        return h;
    }
};

} // namespace kx1::testgoals
