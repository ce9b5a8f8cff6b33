// The engine scripts' registry: runs by name, the per-update pass and what a script says.

#include "world/EngineScripts.h"

#include "world/World.h"

#include <gtest/gtest.h>

namespace kx1 {

namespace {

// Adds scripts to the end of the global list for one test and takes the same number off the end
// again, so nothing else may grow or shrink the list meanwhile. The destructor also resets the
// switches and both hooks, which would otherwise keep references to the test's local variables.
struct Registered {
    explicit Registered(std::vector<EngineScripts::Script> scripts) {
        for (EngineScripts::Script& s : scripts)
            EngineScripts::all().push_back(std::move(s));
        count = scripts.size();
    }
    ~Registered() {
        EngineScripts::all().resize(EngineScripts::all().size() - count);
        EngineScripts::switchedOn().clear();
        EngineScripts::onRun = nullptr;
        EngineScripts::onSay = nullptr;
    }
    size_t count;
};

// Kept outside the test because the scripts capture nothing. It outlives a test, so it is cleared
// at the start.
std::vector<std::string> ran;

TEST(EngineScripts, RunByNameAndInTheUpdate) {
    ran.clear();
    Registered r({{"test once", "", 0, [](EngineScripts::Zoo& z) { ran.push_back("once " + std::to_string(z.dt)); }},
                  {"test tick", "", 1, [](EngineScripts::Zoo& z) { ran.push_back("tick " + std::to_string(z.dt)); }},
                  {"test tick", "", 2, [](EngineScripts::Zoo&) { ran.push_back("twin"); }}});
    World world(nullptr);
    ASSERT_TRUE(world.loadBlank(16, 16));
    int hooked = 0;
    EngineScripts::onRun = [&](EngineScripts::Zoo&) { ++hooked; };

    EXPECT_FALSE(EngineScripts::run(world, "no such script"));
    EXPECT_EQ(hooked, 0);
    EXPECT_TRUE(EngineScripts::run(world, "test once"));
    // A run by name passes a time step of 0; the update passes its own, 0.5 below.
    EXPECT_EQ(ran, (std::vector<std::string>{"once 0.000000"}));

    // Switched off, the update runs none; a "once" script never runs there, switched on or not.
    world.update(nullptr, 0.5f, 0.5f);
    EXPECT_EQ(ran.size(), 1u);
    EngineScripts::switchedOn() = {"test once", "test tick"};
    world.update(nullptr, 0.5f, 0.5f);
    // One name switches on every script that bears it, so both "test tick" entries run, in list
    // order.
    EXPECT_EQ(ran, (std::vector<std::string>{"once 0.000000", "tick 0.500000", "twin"}));
    // The hook fires once per script run: one by name and two in the update.
    EXPECT_EQ(hooked, 3);
}

TEST(EngineScripts, WhatAScriptSays) {
    // Registers nothing and is here for its destructor, which clears onSay.
    Registered r({});
    World world(nullptr);
    ASSERT_TRUE(world.loadBlank(16, 16));
    std::vector<std::string> said;
    EXPECT_TRUE(EngineScripts::run(world, "Zoo count")); // no sink: nothing happens
    EngineScripts::onSay = [&](const std::string& line) { said.push_back(line); };
    world.worldClock = -5; // a clock behind the last report reports at once
    EXPECT_TRUE(EngineScripts::run(world, "Zoo count"));
    ASSERT_EQ(said.size(), 1u);
    EXPECT_EQ(said[0], "[Zoo count] 0 animals, 0 loose, 0 guests");
    EXPECT_TRUE(EngineScripts::run(world, "Where is it"));
    EXPECT_EQ(said.back(), "[Where is it] Pick an animal in the Test Zoo first");
}

// Rounds to the given number of decimals, then drops zeros after the point: 2.5 with two decimals
// is "2.50" and becomes "2.5". With no decimals there is nothing to drop, so 100 stays "100".
TEST(EngineScripts, TrimNumber) {
    struct Case {
        double value;
        int decimals;
        const char* text;
    } cases[] = {{5, 1, "5"}, {12.25, 0, "12"}, {100, 0, "100"}, {2.5, 2, "2.5"},
                 {3, 3, "3"}, {40.0, 1, "40"},  {33.7, 0, "34"}};
    for (const Case& c : cases)
        EXPECT_EQ(trimNumber(c.value, c.decimals), c.text) << c.value;
}

} // namespace

} // namespace kx1
