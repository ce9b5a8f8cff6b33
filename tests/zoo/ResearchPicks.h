#pragma once
// A research branch of six programs of equal order, whose picks follow research's random sequence, and what it
// picks from a fixed start: for the tests that research goes on exactly as it would have.

#include "zoo/Research.h"

#include <vector>

namespace kx1 {

namespace testkit {

// Adds the branch at the end of the tree.
inline void addEqualOrderBranch(Research& research) {
    Research::Branch lab;
    lab.name = "Lab";
    lab.fundingLevels = {{"full", "Full", 1200, 240}};
    lab.categories.resize(1);
    for (int i = 0; i < 6; ++i) {
        ResearchProgram p;
        p.name = "P" + std::to_string(i);
        p.cost = 100;
        p.order = 1;
        lab.categories[0].programs.push_back(p);
    }
    research.branches.push_back(lab);
}

// All progress reset, then five picks of the last branch.
inline void restartPicks(Research& research) {
    research.resetProgress();
    for (int i = 0; i < 5; ++i)
        research.pickNext(research.branches.back());
}

// The programs the last branch picks next, 24 times.
inline std::vector<int> nextPicks(Research& research) {
    std::vector<int> picked;
    for (int i = 0; i < 24; ++i) {
        research.pickNext(research.branches.back());
        picked.push_back(research.branches.back().currentProgram);
    }
    return picked;
}

} // namespace testkit

} // namespace kx1
