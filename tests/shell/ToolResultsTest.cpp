// What the shell does with a tool's answer: the books, the closed-tank question before the exhibit names,
// the default names' numbers, and hiring without a window.

#include "shell/ToolResults.h"

#include "HudFixture.h"

#include <gtest/gtest.h>

namespace kx1 {

namespace {

using hudtest::RunningGame;

// Runs tool results through handleToolResult on a running game and looks at the dialog, the books
// and the hooks. The name counter and the hooks are global, so they are reset before each test.
// Exhibits 4 and 5 exist with old names, so that a rename shows.
struct ToolAnswers : ::testing::Test {
    ToolAnswers() {
        exhibitNameCounter = 1;
        toolResultHooks() = {};
        for (int id : {4, 5}) {
            Fences::Exhibit exhibit;
            exhibit.id = id;
            exhibit.name = "Old " + std::to_string(id);
            game.world().fences.exhibits.push_back(exhibit);
        }
    }
    // The tests' hooks capture local variables by reference, and those are gone once the test body
    // ends. Clearing the hooks here keeps later code from calling into them.
    ~ToolAnswers() override { toolResultHooks() = {}; }
    // Reads the newest month of the books, where income is positive and spending negative.
    double booked(int category) const { return zooSim.months.back().amounts[category]; }

    RunningGame game;
};

TEST_F(ToolAnswers, TheClosedTankQuestionComesBeforeTheName) {
    std::vector<int> emptied;
    // Stands in for emptying the tank: it records the id and returns a refund that must appear in
    // the books.
    toolResultHooks().emptyExhibit = [&](World&, int id) {
        emptied.push_back(id);
        return 75.0f;
    };
    World::ToolResult result;
    result.newExhibits = {4};
    result.clutteredTank = 4;
    handleToolResult(result, &game.ui.resources);
    ASSERT_TRUE(game.hud().dialogOpen());
    EXPECT_EQ(game.hud().dialog.editId, 0); // a question, not the name yet

    // No: the closing edit is taken back and nothing is named.
    game.hud().answerDialog(false);
    EXPECT_FALSE(game.hud().dialogOpen());
    EXPECT_TRUE(emptied.empty());
    EXPECT_EQ(exhibitNameCounter, 1);

    // Yes: the tank is emptied, its refund booked, and then the name is asked.
    handleToolResult(result, &game.ui.resources);
    game.hud().answerDialog(true);
    EXPECT_EQ(emptied, std::vector<int>{4});
    EXPECT_DOUBLE_EQ(booked(5), 75);
    ASSERT_TRUE(game.hud().dialogOpen());
    EXPECT_EQ(game.hud().dialog.editId, 45308);
    EXPECT_EQ(game.hud().dialog.text, " 1");
}

// The unknown id 99 uses up no number: exhibit 4 is offered " 1", exhibit 5 is offered " 2", and
// the counter ends at 3. The second question opens only when the first is answered.
TEST_F(ToolAnswers, TwoNewExhibitsGetConsecutiveDefaultNumbers) {
    World::ToolResult result;
    result.newExhibits = {4, 99, 5}; // 99 is gone: no question for it
    handleToolResult(result, &game.ui.resources);
    EXPECT_EQ(game.hud().dialog.text, " 1");
    game.hud().answerDialog(true);
    EXPECT_EQ(game.world().fences.exhibit(4)->name, " 1");
    EXPECT_EQ(game.hud().dialog.text, " 2");
    game.hud().answerDialog(true);
    EXPECT_FALSE(game.hud().dialogOpen());
    EXPECT_EQ(exhibitNameCounter, 3);
}

// Cost and extra cost share one entry: 120 and -40 make 80, booked as -80. With 500 for the
// animal, cash goes from 1000 to 420.
TEST_F(ToolAnswers, BooksEachAmountInItsCategory) {
    World::ToolResult result;
    result.cost = 120;
    result.extraCost = -40; // a terrain edit that returns money
    result.animalCost = 500;
    result.refund = 0;
    handleToolResult(result, &game.ui.resources);
    EXPECT_DOUBLE_EQ(booked(6), -80);
    EXPECT_DOUBLE_EQ(booked(7), -500);
    EXPECT_DOUBLE_EQ(booked(5), 0);
    EXPECT_DOUBLE_EQ(zooSim.cash, 1000 - 80 - 500);

    World::ToolResult sale;
    sale.refund = 30.5f;
    handleToolResult(sale, &game.ui.resources);
    EXPECT_DOUBLE_EQ(booked(5), 30.5);
}

// Both results name staff member 2, but only the click calls showStaff. The hire carries a cost,
// so it is booked and the count on the scenario page is brought up to the three members.
TEST_F(ToolAnswers, AHireBooksStaffAndCountsTheStaffWithoutAWindow) {
    std::vector<int> shown;
    toolResultHooks().showStaff = [&](int id) { shown.push_back(id); };
    game.world().staff.members.resize(3);
    World::ToolResult hire;
    hire.staffCost = 300;
    hire.openStaff = 2;
    handleToolResult(hire, &game.ui.resources);
    EXPECT_DOUBLE_EQ(booked(9), -300);
    EXPECT_TRUE(shown.empty());
    EXPECT_EQ(game.hud().scenarioPage().staff, 3);

    World::ToolResult click;
    click.openStaff = 2;
    handleToolResult(click, &game.ui.resources);
    EXPECT_EQ(shown, std::vector<int>{2});
}

TEST_F(ToolAnswers, QuestionsRunTheirRemovalOnlyOnYes) {
    int deleted = 0;
    toolResultHooks().deleteHoveredFence = [&](World&) {
        ++deleted;
        return 25;
    };
    // The same result is handled twice, so the answer alone decides whether the hook runs and its
    // 25 is booked.
    World::ToolResult result;
    result.confirmHoveredFence = true;
    handleToolResult(result, &game.ui.resources);
    game.hud().answerDialog(false);
    EXPECT_EQ(deleted, 0);
    handleToolResult(result, &game.ui.resources);
    game.hud().answerDialog(true);
    EXPECT_EQ(deleted, 1);
    EXPECT_DOUBLE_EQ(booked(5), 25);
}

} // namespace

} // namespace kx1
