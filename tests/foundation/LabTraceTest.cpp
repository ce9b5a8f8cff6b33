/*
 * Checks LabTrace's trace guards and step reports. The on switch, the listener, the suppression
 * count and the frame stack are global, so every test in the fixture works on the same state and
 * TearDown puts it back. listen() switches tracing on and copies each reported step into seen,
 * which a test then compares with the steps it expects. The cases run with tracing on, off,
 * suppressed and switched in the middle of a scope; the last test looks only at how field values
 * are stored.
 */
#include "foundation/LabTrace.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace kx1 {

namespace {

// What a listener saw of one step.
struct Seen {
    std::string function;
    bool enter;
    std::vector<std::string> fields; // "key=value" or "key='text'"
};

class LabTraceTest : public ::testing::Test {
protected:
    // Guards made in a test body are gone by now, so clearing the frames cannot upset a later pop.
    // The listener has to go too: the one from listen() holds this fixture's address, which is
    // dead once the test ends.
    void TearDown() override {
        LabTrace::enabled = false;
        LabTrace::onStep = nullptr;
        LabTrace::suppressed = 0;
        LabTrace::frames().clear();
    }

    void listen() {
        LabTrace::enabled = true;
        LabTrace::onStep = [this](const LabTrace::Step& step) {
            Seen s{step.function, step.enter, {}};
            // Numbers are cut to int, so food 2 reads "food=2" and 0.5 would read 0; texts stand
            // in single quotes.
            for (const LabTrace::Field& f : step.fields)
                s.fields.push_back(std::string(f.key) + "=" +
                                   (f.isText ? "'" + f.text + "'" : std::to_string(static_cast<int>(f.value))));
            seen.push_back(s);
        };
    }

    std::vector<Seen> seen;
};

// A traced function with a guard per unit and early returns at every level.
int feed(int animal) {
    LabTrace::Scope scope(__FILE__, __LINE__, "Animals::feed", "0x401000", "Feeds one animal");
    LabTrace::Who who("animal", animal);
    // The three return points leave at different depths: animal 1 before the inner guard exists, 2
    // while both guards are alive, 3 after the inner one has ended.
    if (animal == 1)
        return 1;
    {
        LabTrace::Scope inner(__FILE__, __LINE__, "Animals::eat", "", "Eats what is there");
        // Asking first saves building the field list while tracing is off.
        if (LabTrace::enabled)
            LabTrace::step(__FILE__, __LINE__, "Animals::eat", "", "Food eaten", {{"food", animal}});
        if (animal == 2)
            return 2;
    }
    return 3;
}

TEST_F(LabTraceTest, GuardsStayBalancedAcrossEarlyReturns) {
    listen();
    for (int animal : {1, 2, 3}) {
        EXPECT_EQ(feed(animal), animal);
        EXPECT_TRUE(LabTrace::frames().empty()) << animal;
        EXPECT_EQ(LabTrace::currentWho().name, nullptr);
        EXPECT_EQ(LabTrace::currentWho().id, -1);
    }
    std::vector<std::string> order;
    for (const Seen& s : seen)
        order.push_back(s.function + (s.enter ? " enter" : " step") + (s.fields.empty() ? "" : " " + s.fields[0]));
    // Animal 1 gives one line, 2 and 3 give three each. Leaving a scope reports nothing, so there
    // are no lines for the ends.
    EXPECT_EQ(order, (std::vector<std::string>{"Animals::feed enter", "Animals::feed enter", "Animals::eat enter",
                                               "Animals::eat step food=2", "Animals::feed enter", "Animals::eat enter",
                                               "Animals::eat step food=3"}));
}

TEST_F(LabTraceTest, InsideAGuardTheStacksNameWhereAndWho) {
    listen();
    LabTrace::Scope scope(__FILE__, 7, "Readers::read", "", "Reads a file");
    LabTrace::Who who("reader", 4);
    // Fatal on failure, because back() on an empty stack is undefined.
    ASSERT_EQ(LabTrace::frames().size(), 1u);
    EXPECT_STREQ(LabTrace::frames().back().function, "Readers::read");
    EXPECT_EQ(LabTrace::frames().back().line, 7);
    EXPECT_STREQ(LabTrace::currentWho().name, "reader");
    EXPECT_EQ(LabTrace::currentWho().id, 4);
}

TEST_F(LabTraceTest, OffChangesNothingAndNeverCallsTheListener) {
    int calls = 0;
    LabTrace::onStep = [&](const LabTrace::Step&) { ++calls; };
    LabTrace::Scope scope(__FILE__, __LINE__, "f", "", "d");
    LabTrace::Who who("guest", 1);
    LabTrace::step(__FILE__, __LINE__, "f", "", "d", {{"cost", 5}});
    // Each guard notes when it is made whether it takes part; these two were made with tracing
    // off.
    EXPECT_FALSE(scope.active);
    EXPECT_FALSE(who.active);
    EXPECT_TRUE(LabTrace::frames().empty());
    EXPECT_EQ(LabTrace::currentWho().name, nullptr);
    EXPECT_EQ(calls, 0);

    // Switched on with no listener: the stacks are kept, nothing is reported and nothing fails.
    LabTrace::onStep = nullptr;
    // The outer guard is still alive here but inactive, so the frame count below is 1, not 2.
    LabTrace::enabled = true;
    {
        LabTrace::Scope on(__FILE__, __LINE__, "g", "", "d");
        LabTrace::step(__FILE__, __LINE__, "g", "", "d", {{"cost", 5}});
        EXPECT_EQ(LabTrace::frames().size(), 1u);
    }
    EXPECT_TRUE(LabTrace::frames().empty());
}

TEST_F(LabTraceTest, SuppressedKeepsFramesButReportsNothing) {
    listen();
    LabTrace::suppressed = 1;
    {
        LabTrace::Scope scope(__FILE__, __LINE__, "f", "", "d");
        LabTrace::step(__FILE__, __LINE__, "f", "", "d", {});
        EXPECT_EQ(LabTrace::frames().size(), 1u);
    }
    EXPECT_TRUE(LabTrace::frames().empty());
    EXPECT_TRUE(seen.empty());
}

TEST_F(LabTraceTest, SwitchingDuringAScopeKeepsTheStackBalanced) {
    listen();
    // This hand-made frame exposes an unbalanced guard: one pop too many would leave 0 frames
    // below, a missed pop 2.
    LabTrace::frames().push_back({"outer.cpp", 1, "outer", "", "an outer frame"});
    {
        LabTrace::Scope made_on(__FILE__, __LINE__, "f", "", "d");
        LabTrace::enabled = false;
        EXPECT_EQ(LabTrace::frames().size(), 2u); // stays until the scope ends
    }
    EXPECT_EQ(LabTrace::frames().size(), 1u);
    {
        LabTrace::Scope made_off(__FILE__, __LINE__, "g", "", "d");
        LabTrace::enabled = true;
    }
    EXPECT_EQ(LabTrace::frames().size(), 1u); // a guard made while off never pops
}

TEST(LabTraceField, NumbersAndTexts) {
    // One field per kind of value: int, float, text, a number with the value it changed from (7,
    // from 4), and bool.
    LabTrace::Field i("cMinHits", 3), f("happiness", 0.5f), t("file", std::string("shows.cfg")), c("cost", 7, 4),
        b("open", true);
    EXPECT_EQ(i.value, 3.0);
    EXPECT_EQ(f.value, 0.5);
    // Without an earlier value, from is NaN. It needs isnan, since NaN compares unequal even to
    // itself.
    EXPECT_TRUE(std::isnan(i.from) && std::isnan(f.from) && std::isnan(t.from));
    EXPECT_TRUE(!i.isText && !f.isText && t.isText);
    EXPECT_EQ(t.value, 0.0);
    EXPECT_EQ(t.text, "shows.cfg");
    EXPECT_EQ(c.value, 7.0);
    EXPECT_EQ(c.from, 4.0);
    EXPECT_EQ(b.value, 1.0);
}

} // namespace

} // namespace kx1
