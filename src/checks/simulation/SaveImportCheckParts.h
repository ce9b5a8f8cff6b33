#pragma once
// The sections of the save import check and what they share: the tally with its report, and the scratch
// objects one run builds on the running world's resources (a world, books, a game screen) with the files it
// writes into its private folder.

#include "checks/CheckKit.h"
#include "gamescreen/UiGameScreen.h"
#include "world/World.h"
#include "zoo/Research.h"
#include "zoo/ZooSim.h"

#include <memory>
#include <string>
#include <vector>

namespace kx1 {

namespace SaveGame {

// The run's counts and report, shared by every section.
struct CheckTally {
    int& run;
    int& passed;
    std::string& text;
    // One counted line: "PASS " or "FAIL ", the message and a newline.
    bool report(const std::string& message, bool ok);
    // A line that is not counted.
    void note(const std::string& line) { text += line; }
};

// What the later sections build on: made by the native snapshot section, used to the end of the run.
struct ImportCheckRun {
    explicit ImportCheckRun(World& running);

    World& running;
    ScratchFolder folder{"kx1-native-import-check"};
    std::unique_ptr<World> scratch;       // the blank world every own-format load goes into
    std::unique_ptr<UiGameScreen> screen; // the scratch game screen
    std::unique_ptr<ZooSim> books;        // the archive's calendar and books
    std::vector<ZooSim::Month> importedMonths;
    std::vector<std::vector<int32_t>> importedLists;
    std::vector<int32_t> importedTotals;
    std::vector<Research::Branch> researchBefore; // as the run found the tree
    std::vector<Research::Branch> researchPrepared;
    std::string nativePath;   // the own-format save, once written
    std::string combinedPath; // the combined save, once written
};

// The scenario path every save of the run names.
constexpr const char* kCheckScenario = "freeform/ff01.scn";

// Sections in their order.
void checkGuests(World& world, CheckTally& tally);
void checkAnimalsAndStaff(World& world, CheckTally& tally);
void checkFenceWearAndFilter(World& world, CheckTally& tally);
// Answers whether the snapshot loaded: the later sections run only then.
bool checkNativeSnapshot(ImportCheckRun& run, CheckTally& tally);
void checkBooks(ImportCheckRun& run, CheckTally& tally);
void checkResearch(ImportCheckRun& run, CheckTally& tally);
// Answers whether the own-format file loaded again after the rejected files: the combined sections follow then.
bool checkNativeRoundTrip(ImportCheckRun& run, CheckTally& tally);
void checkCombined(ImportCheckRun& run, CheckTally& tally);
void checkEmptyReload(World& world, CheckTally& tally);

// The world exported in the base game's format and read into `reader`: true when both worked and the archive
// holds game state.
bool exportAndRead(World& world, ZooSim& books, UiGameScreen* screen, ZooReader& reader);

} // namespace SaveGame

} // namespace kx1
