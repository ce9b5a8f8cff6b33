#pragma once
// The zoo's research tree and its progress: branches with a funding level the player chooses, categories
// that can be switched on and off, and programs inside the categories. Every quarter of a game day each
// branch pays a 120th of its funding level's monthly cost and gains a 120th of its monthly work on its one
// current program; a program whose work reaches its size is finished and the branch picks the next.
//
// The tree is read from "research.cfg" and the two expansions' lists ("researd.cfg", "researe.cfg"); a
// branch file whose name text equals an earlier branch's adds its categories to that branch. One
// program-wide object; loading takes a mutex because the start-up worker and the main thread may both ask
// for it. Everything else runs on the main thread.

#include "foundation/ResourceManager.h"

#include <cstdint>
#include <functional>
#include <mutex>
#include <random>
#include <string>
#include <vector>

namespace kx1 {

struct ResearchProgram {
    int32_t id = 0; // text id of the name
    std::string file;
    std::string name;
    std::string icon;
    std::string entityIcon;
    int32_t helpId = 0;
    float cost = 0; // work units needed
    int32_t order = 0;
    int32_t target = 0; // catalogue item or type id, 0 none
    // 0 makes the target catalogue item available; other values change statistics of the target types.
    int32_t effect = 0;
    int32_t effectValues[3] = {}; // which statistic, the amount, the mode (0 add, 1 set, 2 per cent)
    float progress = 0;
    bool done = false;
    int32_t granted = 0; // times the rename cheats granted it
};

class Research {
public:
    struct FundingLevel {
        std::string section;
        std::string name;
        float cost = 0; // dollars per month
        float work = 0; // work units per month
    };
    struct Category {
        int32_t id = 0;
        std::string file;
        std::string name;
        int32_t source = 0; // 0 "research.cfg", 1 "researd.cfg", 2 "researe.cfg"
        int32_t helpId = 0;
        std::vector<ResearchProgram> programs;
    };
    struct Branch {
        int32_t id = 0;
        std::string file;
        std::string name;
        std::string noProgramIcon;
        std::vector<Category> categories;
        std::vector<FundingLevel> fundingLevels;
        int32_t fundingLevel = 0;
        std::vector<bool> enabled;
        int32_t currentCategory = -1;
        int32_t currentProgram = -1;
    };
    struct StepResult {
        std::vector<ResearchProgram*> finished; // valid until the tree next changes
        std::vector<std::string> exhausted;     // names of branches left with nothing to research
    };
    // (branch index, dollars) -> paid.
    using Pay = std::function<bool(int branch, double amount)>;

    static Research& instance();

    // Reads the tree unless it is read; `reload` empties it first.
    void load(ResourceManager* resources, bool reload);
    StepResult advance(float elapsed, const Pay& pay);
    void pickNext(Branch& branch);
    ResearchProgram* current(Branch& branch);
    Branch* entry(int index);
    // Clears all progress: every program unfinished at 0, every category switched on, each branch's next
    // program picked again, the tick clock at 0.
    void resetProgress();

    // What the research goes on from: the tree, the tick clock and the state of the picks' random sequence.
    // Work that loads or imports another zoo takes one first and restores it, so that the running zoo then
    // researches exactly as it would have without that work.
    struct Snapshot {
        std::vector<Branch> branches;
        float tickClock = 0;
        std::mt19937 picks;
    };
    Snapshot snapshot() const { return {branches, tickClock, rng_}; }
    void restore(const Snapshot& s) {
        branches = s.branches;
        tickClock = s.tickClock;
        rng_ = s.picks;
    }

    float tickClock = 0;
    std::vector<Branch> branches;
    bool loaded = false;

private:
    bool eligible(const Branch& branch, size_t category, const ResearchProgram& program) const;

    std::mutex loadMutex_;
    // The picks follow one fixed sequence from every reset, so a game start gives the same research each run.
    static constexpr uint32_t kSeed = 5489;
    std::mt19937 rng_{kSeed};
};

} // namespace kx1
