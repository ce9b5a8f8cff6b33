// The panel-shot harness's primitives on the test zoo: verdict lines in the timing file, synthetic input and
// what it delivers, element queries, the reach map, zoo summaries, tanks, path previews, playing and the
// geometry of the screen outlines.

#include "../../world/SampleZooFixture.h"
#include "../CheckZoo.h"
#include "TestFiles.h"
#include "gamescreen/UiGameScreen.h"
#include "ui/UiListBox.h"
#include "ui/UiText.h"
#include "worldcore/Walkways.h"
#include "zoo/Goals.h"

#include <gtest/gtest.h>

#include <regex>

namespace kx1 {

namespace {

using testkit::CheckZoo;
using Pt = PanelShots::ScreenPointF;

class PanelShotsPrimitives : public CheckZoo {};

TEST_F(PanelShotsPrimitives, VerdictsAreTimedLinesOfTheTimingFile) {
    PanelShots& h = harness();
    ASSERT_TRUE(h.openTimings());
    h.report("zoom in works", true);
    h.report("zoom out works", false);
    const std::string text = testkit::readFile(std::filesystem::path(h.outDir) / "timings.txt");
    EXPECT_TRUE(std::regex_match(text, std::regex("zoom in works ok [0-9]+ ms\nzoom out works FAILED [0-9]+ ms\n")))
        << text;
    EXPECT_EQ(h.verdictFailures(), 1);
    h.closeTimings();
}

TEST_F(PanelShotsPrimitives, InputWithoutItsTargetSendsNothing) {
    PanelShots& h = harness();
    EXPECT_EQ(h.click(987654), 0);
    EXPECT_TRUE(h.isHidden(987654));
    EXPECT_TRUE(h.isDisabled(987654));
    EXPECT_EQ(h.uiText(987654), "");
    EXPECT_EQ(h.textOf(987654), "?");
    EXPECT_EQ(h.tabStates(), "00000/00000");     // the exhibit window is closed
    EXPECT_DOUBLE_EQ(h.runUntilUsed(-5, {}), 0); // an empty hook is no step of its own, and nothing earns
}

TEST_F(PanelShotsPrimitives, TypedTextIsCutTo31Characters) {
    UiGameScreen& hud = *currentHud;
    hud.askName("Name the zoo", "", [](const std::string&) {});
    auto* field = dynamic_cast<UiText*>(hud.dialogElement(45308));
    ASSERT_TRUE(field);
    harness().typeText(12, 0, std::string(40, 'k').c_str());
    EXPECT_EQ(field->getText(), std::string(31, 'k'));
    hud.closeDialog();
}

TEST_F(PanelShotsPrimitives, ReadDialogsAnswersAtMostSixty) {
    UiGameScreen& hud = *currentHud;
    int answered = 0;
    for (int i = 0; i < 61; ++i)
        hud.askConfirm("question " + std::to_string(i), [&] { ++answered; });
    std::vector<std::string> texts;
    harness().readDialogs(&texts);
    EXPECT_EQ(answered, 60);
    ASSERT_EQ(texts.size(), 60u);
    EXPECT_EQ(texts.front(), "question 0");
    EXPECT_TRUE(hud.dialogOpen()); // the last one is left open
    EXPECT_EQ(hud.dialogText(), "question 60");
    hud.answerDialog(true);
}

TEST_F(PanelShotsPrimitives, AGatelessFenceBlocksTheReachMapOnlyOffThePaths) {
    PanelShots& h = harness();
    World& w = world();
    const int fence = w.fences.typeIndex("samplefence");
    ASSERT_GE(fence, 0);
    // Two path tiles with a fence between them, and a path tile with a fence toward bare ground.
    w.map.setPath(30, 10, "sampledirt");
    w.map.setPath(31, 10, "sampledirt");
    w.map.setPath(30, 14, "sampledirt");
    w.fences.place(Fences::Edge::between(30, 10, 31, 10), fence, 0, w.map);
    w.fences.place(Fences::Edge::between(30, 14, 31, 14), fence, 0, w.map);
    const int width = w.map.width;
    h.buildReachMap(30, 10);
    EXPECT_EQ(h.reachMap()[static_cast<size_t>(10 * width + 30)], -1);
    EXPECT_EQ(h.reachMap()[static_cast<size_t>(10 * width + 31)], 30 + 10 * width) << "crossed from path to path";
    h.buildReachMap(30, 14);
    EXPECT_TRUE(h.reachable(31, 14)); // round the fence, over the open ground
    EXPECT_NE(h.reachMap()[static_cast<size_t>(14 * width + 31)], 30 + 14 * width) << "crossed onto bare ground";
    EXPECT_FALSE(h.reachable(-1, 0));
    // The zoo wall keeps the walk inside; the gate's own tiles are reserved.
    EXPECT_FALSE(h.reachable(1, 10));
    for (const Fences::Edge& e : {Fences::Edge::between(30, 10, 31, 10), Fences::Edge::between(30, 14, 31, 14)})
        w.fences.remove(e, w.map, false);
    w.map.setPath(30, 10, "");
    w.map.setPath(31, 10, "");
    w.map.setPath(30, 14, "");
}

TEST_F(PanelShotsPrimitives, TanksTakeFourTagsEachAndPreviewsReadTheStairs) {
    PanelShots& h = harness();
    World& w = world();
    const int wall = w.fences.typeIndex("sampletankwall");
    ASSERT_GE(wall, 0);
    const int first = h.tankTag;
    const int a = h.layTank(8, 30, "Tank A", wall);
    const int b = h.layTank(14, 30, "Tank B", wall);
    EXPECT_GE(a, 0);
    EXPECT_GE(b, 0);
    EXPECT_NE(a, b);
    EXPECT_EQ(h.tankTag, first + 8);
    const Fences::Piece* north = w.fences.at(Fences::Edge{1, 8, 30});
    const Fences::Piece* east = w.fences.at(Fences::Edge{0, 18, 31});
    ASSERT_TRUE(north && east);
    EXPECT_EQ(north->stroke, first);
    EXPECT_EQ(east->stroke, first + 4 + 3);
    EXPECT_NE(h.describeZoo().find(" tank" + std::to_string(a) + ":"), std::string::npos) << h.describeZoo();

    // A row of ground paths with a walkway one and then two steps up in its middle.
    for (int x = 24; x < 36; ++x)
        w.map.setPath(x, 36, "sampledirt");
    setPathTile(w.walkways, 30, 36, PathTile{"sampledirt", {3, 3, 3, 3}});
    setPathTile(w.walkways, 31, 36, PathTile{"sampledirt", {3, 4, 4, 3}});
    EXPECT_EQ(h.pathPreview(24, 36, 2), "pppppp12pppp");
    EXPECT_EQ(h.pathPreview(24, 37, 2), "------------");
    ASSERT_TRUE(loadPark()); // the tanks and paths go with the old zoo
}

TEST_F(PanelShotsPrimitives, DescribesAnEmptyZoo) {
    PanelShots& h = harness();
    World& w = world();
    ASSERT_TRUE(w.loadBlank(16, 16));
    zooSim.cash = 5000;
    const std::string text = h.describeZoo();
    EXPECT_EQ(text.rfind("cash 5000 animals 0 fences 0 exhibits 0 objects 0", 0), 0u) << text;
    EXPECT_NE(text.find(" shared 0"), std::string::npos) << text;
    EXPECT_EQ(h.zooCounts().animals, 0);
    EXPECT_DOUBLE_EQ(h.zooCounts().cash, 5000);
    // A tile off the map has no screen point; it is never read.
    EXPECT_FALSE(h.tileToScreen(16, 3).ok);
    EXPECT_FALSE(h.tileToScreen(-1, 3).ok);
    EXPECT_TRUE(h.tileToScreen(3, 3).ok);
    ASSERT_TRUE(loadPark());
}

TEST_F(PanelShotsPrimitives, SteppingEndsAtItsTimeItsConditionOrItsLimit) {
    World& w = world();
    const StepRun timed = stepZoo(w, &zooSim, 2.0);
    EXPECT_EQ(timed.steps, 20);
    EXPECT_TRUE(timed.met);
    int calls = 0;
    const StepRun until = stepZoo(w, nullptr, 100, [&] { return ++calls > 3; });
    EXPECT_TRUE(until.met);
    EXPECT_EQ(until.steps, 3);
    const StepRun limited = stepZoo(
        w, nullptr, 100, [] { return false; }, 5);
    EXPECT_FALSE(limited.met);
    EXPECT_EQ(limited.steps, 5);
}

TEST_F(PanelShotsPrimitives, BuildingsArePlacedWithTheirDoorOnAPath) {
    PanelShots& h = harness();
    World& w = world();
    const std::string hut = "scenery/structures/samplehut.ai";
    const size_t before = w.objects.objects.size();
    // With a ring of path laid round it on free flat ground inside the wall.
    const int ringed = h.placeWithPathRing(hut);
    ASSERT_GE(ringed, 0);
    ASSERT_EQ(w.objects.objects.size(), before + 1);
    EXPECT_EQ(w.objects.objects.back().id, ringed);
    ASSERT_FALSE(h.laidPaths.empty());
    for (const PanelShots::TilePoint& t : h.laidPaths) {
        EXPECT_GE(w.map.pathAt(t.x, t.y), 0);
        EXPECT_TRUE(w.fences.insideZoo(t.x, t.y));
    }
    // Near the entrance, beside ground the guests reach from the road.
    h.buildReachMap(10, 24);
    const int near = h.placeBuilding(hut);
    ASSERT_GE(near, 0);
    ASSERT_EQ(w.objects.objects.size(), before + 2);
    bool onPath = false;
    for (const auto& [x, y] : w.guests.doors(w.objects.objects.back()))
        onPath |= w.map.pathAt(x, y) >= 0;
    EXPECT_TRUE(onPath);
    EXPECT_EQ(h.buildings, std::vector<int>({ringed, near}));
    // Beside the road for the audit; the park has no water to stand by.
    std::vector<PanelShots::TilePoint> road;
    for (int x = 6; x < 40; ++x)
        road.push_back({x, 24});
    EXPECT_FALSE(h.placeForAudit(hut, true, 0, road));
    EXPECT_EQ(w.objects.objects.size(), before + 2);
    EXPECT_TRUE(h.placeForAudit(hut, false, 0, road));
    ASSERT_EQ(h.audited.size(), 1u);
    EXPECT_EQ(w.objects.objects.size(), before + 3);
    h.audited.clear();
    h.buildings.clear();
    h.laidPaths.clear();
    ASSERT_TRUE(loadPark());
}

TEST_F(PanelShotsPrimitives, ScenarioAndGoalQueriesAnswerNoneWithoutTheirRecord) {
    PanelShots& h = harness();
    ASSERT_TRUE(scenarioManager->getScenario(0));
    const std::string file = scenarioManager->getScenario(0)->file;
    EXPECT_EQ(h.findScenario(file.c_str()), scenarioManager->getScenario(0));
    EXPECT_EQ(h.findScenario("scenario/none.scn"), nullptr);
    EXPECT_EQ(PanelShots::findGoal("nosuchgoal", file), -1);
    // The measured value comes from the goals' hook, with the rules and targets given.
    Goals::Hooks saved = goals.hooks();
    goals.hooks().goalValue = nullptr;
    EXPECT_EQ(PanelShots::goalValue(3, 1, 50, 0), -1);
    // The two targets are the goal's first and second argument.
    goals.hooks().goalValue = [](const Goals::Goal& g) {
        return g.rulea * 1000 + g.ruleb * 100 + g.arga * 10 + g.argb + g.value * 100000;
    };
    EXPECT_EQ(PanelShots::goalValue(3, 1, 5, 2), 3152);
    goals.hooks() = saved;
}

TEST_F(PanelShotsPrimitives, PlayingAnHourIs3600Steps) {
    harness().play(1);
    EXPECT_EQ(harness().playedSteps, 3600);
}

TEST(PanelShotsGeometry, QuadsHullsAndInsetsInBothWindings) {
    const PanelShots::TilePoint clockwise[4] = {{0, 0}, {10, 0}, {10, 10}, {0, 10}};
    const PanelShots::TilePoint counter[4] = {{0, 0}, {0, 10}, {10, 10}, {10, 0}};
    struct Case {
        int x, y;
        bool inside;
    };
    for (const Case c :
         {Case{5, 5, true}, Case{0, 5, true}, Case{10, 10, true}, Case{11, 5, false}, Case{5, -1, false}})
        for (const auto* quad : {&clockwise, &counter})
            EXPECT_EQ(PanelShots::insideQuad(*quad, c.x, c.y), c.inside) << c.x << "," << c.y;

    // The hull drops inner and collinear points, lower chain first, the first point not repeated.
    const std::vector<Pt> hull = PanelShots::convexHull({{0, 0}, {5, 0}, {10, 0}, {10, 10}, {0, 10}, {5, 5}});
    ASSERT_EQ(hull.size(), 4u);
    EXPECT_EQ(hull[0].x, 0);
    EXPECT_EQ(hull[0].y, 0);
    EXPECT_EQ(hull[1].x, 10);
    EXPECT_EQ(hull[1].y, 0);

    const std::vector<Pt> square = {{0, 0}, {0, 10}, {10, 10}, {10, 0}};
    const std::vector<Pt> reversed(square.rbegin(), square.rend());
    // The inset test is signed: one winding holds the point, the other has it outside every edge.
    EXPECT_NE(PanelShots::wellInside(square, 5, 5), PanelShots::wellInside(reversed, 5, 5));
    const std::vector<Pt>& holding = PanelShots::wellInside(square, 5, 5) ? square : reversed;
    EXPECT_TRUE(PanelShots::wellInside(holding, 2, 2));
    EXPECT_FALSE(PanelShots::wellInside(holding, 1, 5)); // less than 2 pixels from an edge
    EXPECT_FALSE(PanelShots::wellInside({{0, 0}, {10, 0}}, 5, 0));
}

TEST_F(PanelShotsPrimitives, SelectRowPicksTheExhibitsRowOrNone) {
    PanelShots& h = harness();
    const int wall = world().fences.typeIndex("sampletankwall");
    ASSERT_GE(wall, 0);
    const int a = h.layTank(8, 36, "Row A", wall);
    const int b = h.layTank(14, 36, "Row B", wall);
    ASSERT_GE(a, 0);
    ASSERT_GE(b, 0);
    UiGameScreen& hud = *currentHud;
    hud.openCategory(30, "");
    hud.refreshExhibit();
    auto* list = dynamic_cast<UiListBox*>(hud.find(4305));
    ASSERT_TRUE(list);
    ASSERT_GE(hud.rowOf(b), 0);
    h.selectRow(b);
    EXPECT_EQ(list->selected(), hud.rowOf(b));
    h.selectRow(-77); // no such exhibit: no row
    EXPECT_EQ(list->selected(), -1);
    EXPECT_EQ(hud.rowOf(-77), -1);
    hud.openCategory(0, "");
    loadPark();
}

TEST_F(PanelShotsPrimitives, SelectScenarioShowsTheListedRecordsPage) {
    PanelShots& h = harness();
    ASSERT_TRUE(h.scenarios);
    const ScenarioManager::Scenario* second = h.scenarios->getScenario(1);
    ASSERT_TRUE(second);
    const PanelShotsShell saved = h.shell;
    UiListBox list(nullptr, nullptr, "");
    int pages = 0;
    h.shell.scenarioList = [&list] { return &list; };
    h.shell.showScenarioPage = [&pages](UiLayout*, ScenarioManager*, ResourceManager*) { ++pages; };
    for (int i = 0; i < 4; ++i)
        list.addItem("row " + std::to_string(i));
    EXPECT_TRUE(h.selectScenario(second));
    EXPECT_EQ(list.selected(), 1);
    EXPECT_EQ(pages, 1);
    // A copy of a record is not the listed one; a picker without its list box picks nothing.
    const ScenarioManager::Scenario copy = *second;
    EXPECT_FALSE(h.selectScenario(&copy));
    h.shell.scenarioList = [] { return static_cast<UiListBox*>(nullptr); };
    EXPECT_FALSE(h.selectScenario(second));
    EXPECT_EQ(pages, 1);
    h.shell = saved;
}

TEST_F(PanelShotsPrimitives, MeetingAGoalByHandParksTheOtherTriggeredGoals) {
    ValueGuard<std::vector<Goals::Goal>> list(goals.goalList);
    Goals::Goal named, triggered, metAlready, untriggered;
    named.section = "h";
    named.rulea = 7;
    named.value = 30;
    triggered.section = "i";
    triggered.trulea = 5;
    metAlready.section = "j";
    metAlready.trulea = 5;
    metAlready.state = 1;
    untriggered.section = "k";
    untriggered.trulea = 3;
    untriggered.rulea = 4;
    goals.goalList = {named, triggered, metAlready, untriggered, named};
    harness().meetGoalByHand("h");
    const std::vector<Goals::Goal>& g = goals.goalList;
    for (size_t i : {size_t{0}, size_t{4}}) { // every goal of the name, measured as met
        EXPECT_EQ(g[i].rulea, 99);
        EXPECT_EQ(g[i].type, 0);
        EXPECT_EQ(g[i].value, 1);
        EXPECT_EQ(g[i].arga, 1);
    }
    EXPECT_EQ(g[1].rulea, 99); // parked: it measures 0 of 1
    EXPECT_EQ(g[1].arga, 0);
    EXPECT_EQ(g[2].rulea, 0); // not pending
    EXPECT_EQ(g[3].rulea, 4); // another trigger
    EXPECT_FALSE(currentHud->dialogOpen());
}

TEST_F(PanelShotsPrimitives, RenderViewReadsTheWholeWorldPicture) {
    std::vector<uint32_t> pixels;
    int w = 0, h = 0;
    ASSERT_TRUE(harness().renderView(20, 20, 2, pixels, w, h));
    int ow = 0, oh = 0;
    SDL_GetRendererOutputSize(harness().renderer, &ow, &oh);
    EXPECT_EQ(w, ow);
    EXPECT_EQ(h, oh);
    ASSERT_EQ(pixels.size(), static_cast<size_t>(w) * static_cast<size_t>(h));
    // The park's grass fills the middle of the view, opaque.
    const uint32_t middle = pixels[static_cast<size_t>(h / 2) * static_cast<size_t>(w) + static_cast<size_t>(w / 2)];
    EXPECT_EQ(middle >> 24, 0xffu);
    EXPECT_NE(middle & 0xffffffu, 0u);
}

TEST_F(PanelShotsPrimitives, DungIsClearedByTheExhibitsKeeper) {
    PanelShots& h = harness();
    World& w = world();
    const int fence = w.fences.typeIndex("samplefence");
    ASSERT_GE(fence, 0);
    const int empty = h.layTank(20, 30, "Empty Pen", fence);
    ASSERT_GE(empty, 0);
    EXPECT_FALSE(h.dungCleared(empty)); // no animal lives in it: nothing to drop dung
    // The small zoo's gated pen with its two animals, and its keeper outside it.
    Fences::Exhibit& pen = sampletest::startSmallZoo(w);
    const int keeper = w.staff.hire(w.staff.typeIndex("staff/keeper/keeper.ai"), 16.5f, 20.5f, w.map, w.fences, 0);
    ASSERT_NE(w.staff.member(keeper), nullptr);
    w.staff.member(keeper)->exhibits = {pen.id};
    EXPECT_TRUE(h.dungCleared(pen.id));
    loadPark();
}

TEST(PanelShotsTables, CataloguePagesAndTheirNames) {
    EXPECT_EQ(PanelShots::catalogPositions(0), std::vector<int>({0}));
    EXPECT_EQ(PanelShots::catalogPositions(12), std::vector<int>({0, 5, 10, 12}));
    EXPECT_EQ(PanelShots::catalogPositions(10), std::vector<int>({0, 5, 10}));
    EXPECT_EQ(PanelShots::catalogShotName("animals", 3), "cp_animals_03");
    EXPECT_EQ(PanelShots::catalogShotName("", 12), "cp_staff_12");
    EXPECT_EQ(PanelShots::panelTable().size(), 41u);
    EXPECT_EQ(PanelShots::catalogTable().size(), 11u);
}

} // namespace

} // namespace kx1
