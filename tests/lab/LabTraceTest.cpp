// The Lab's trace debugger, route test, mouse tools and overlays, in the process, with an app connected over
// the host's socket: which steps pause and what waits meanwhile, the rate limit and the skip ahead, a pause
// inside a world update, the route test's captured search, the mouse's tool strokes and questions, and the
// overlays' pixels.

#include "../foundation/ResourceFixtures.h"
#include "LabHostProcess.h"
#include "LabTraceApp.h"
#include "SampleGameCopy.h"
#include "TestFiles.h"
#include "foundation/Paths.h"
#include "foundation/ResourceManager.h"
#include "lab/LabApp.h"
#include "lab/LabJson.h"
#include "lab/LabTracing.h"
#include "world/World.h"
#include "zoo/ScenarioManager.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <mutex>
#include <thread>

namespace kx1 {

namespace {

namespace fs = std::filesystem;

// A software renderer over a surface, so that frames and overlays can be drawn and read without a display.
struct Canvas {
    Canvas(int w, int h) {
        surface = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ABGR8888);
        renderer = SDL_CreateSoftwareRenderer(surface);
        clear();
    }
    ~Canvas() {
        SDL_DestroyRenderer(renderer);
        SDL_FreeSurface(surface);
    }
    void clear() {
        SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
        SDL_RenderClear(renderer);
    }
    SDL_Color at(int x, int y) const {
        if (x < 0 || y < 0 || x >= surface->w || y >= surface->h)
            return {1, 2, 3, 4};
        const uint8_t* p = static_cast<const uint8_t*>(surface->pixels) + y * surface->pitch + x * 4;
        return {p[0], p[1], p[2], p[3]};
    }
    bool allBlack() const {
        for (int y = 0; y < surface->h; ++y)
            for (int x = 0; x < surface->w; ++x) {
                SDL_Color c = at(x, y);
                if (c.r || c.g || c.b)
                    return false;
            }
        return true;
    }
    SDL_Surface* surface = nullptr;
    SDL_Renderer* renderer = nullptr;
};

class LabTracing : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        spare = new testkit::TempDir;
        std::string error;
        game = new fs::path(testkit::sampleGameToRead(*spare / "game", &error));
        ASSERT_FALSE(game->empty()) << error;
    }
    static void TearDownTestSuite() {
        delete game;
        delete spare;
    }
    void TearDown() override {
        labtrace::removeHooks();
        lab.host.reset();
    }
    // The host with the app connected, and the hooks in place.
    void connect(labtest::App::Answer answer = {}) {
        const int port = labtest::freePort();
        lab.host = std::make_unique<LabHost>(port);
        ASSERT_TRUE(lab.host->listening);
        app = std::make_unique<labtest::App>(port, std::move(answer));
        // The host serves a connection once its first line is a Lab request.
        app->send("{\"cmd\":\"hello\"}\n");
        for (long long end = labtest::nowMs() + 10000; !lab.connected() && labtest::nowMs() < end;)
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        ASSERT_TRUE(lab.connected());
        while (lab.host->takeInbox().empty())
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        labtrace::installHooks(lab);
    }
    void step(int line, const char* file = "src/Test") {
        LabTrace::step(file, line, "Test::decide", "0x401000", "A test step", {{"line", line}});
    }
    bool logged(const std::string& text) const {
        for (const std::string& l : lab.logSnapshot())
            if (l == text)
                return true;
        return false;
    }
    // The window pixel of a tile's middle at its ground height.
    World::ScreenPoint middleOf(int x, int y) const {
        const WorldMap::Tile* t = world.map.tile(x, y);
        const float h = t ? (t->corner[0] + t->corner[1] + t->corner[2] + t->corner[3]) / 4.0f : 0;
        return world.worldToScreen(x + 0.5f, y + 0.5f, h);
    }
    void viewOn(int w, int h, float x, float y) {
        world.setViewport(SDL_Rect{0, 0, w, h}, 1.0f);
        lab.viewportWidth = w;
        lab.viewportHeight = h;
        lab.views.sceneRect = SDL_Rect{0, 0, w, h};
        world.renderer.zoom = 1;
        world.renderer.halfWidth = w / 2;
        world.renderer.halfHeight = h / 2;
        world.centerOn(x, y);
    }
    static testkit::TempDir* spare;
    static fs::path* game;
    testkit::ScopedCwd cwd{*game};
    bool paths = Paths::init();
    testkit::LoadedResources loaded{*game / "zoo.ini"};
    bool texts = (loaded.resources.loadStrings(&loaded.progress, 100), true);
    ScenarioManager scenarios{&loaded.resources};
    bool maps = (scenarios.loadFreeformMaps(), true);
    World world{&loaded.resources};
    mutable LabApp lab{nullptr, nullptr, &loaded.resources, &scenarios, &world};
    std::unique_ptr<labtest::App> app;
};
testkit::TempDir* LabTracing::spare = nullptr;
fs::path* LabTracing::game = nullptr;

TEST_F(LabTracing, ShortPathsAndUnitNames) {
    const std::pair<const char*, const char*> cases[] = {
        {"C:\\work\\src\\engine\\src\\Animals.cpp", "src/Animals.cpp"},
        {"/home/a/src/b/src/World.cpp", "src/World.cpp"},
        {"lib\\Thing.cpp", "lib/Thing.cpp"},
        {"/src/", "src/"},
        {"src/World", "src/World"},
    };
    for (const auto& [path, expected] : cases)
        EXPECT_EQ(labtrace::shortSourcePath(path), expected) << path;
    EXPECT_EQ(labtrace::shortSourcePath(nullptr), "");
    ASSERT_TRUE(lab.setupZoo("blank:32x32"));
    EXPECT_EQ(labtrace::whoName(lab, {nullptr, -1}), "the world");
    EXPECT_EQ(labtrace::whoName(lab, {"tool", 0}), "you (a tool)");
    EXPECT_EQ(labtrace::whoName(lab, {"reader", 0}), "a game file's reader");
    EXPECT_EQ(labtrace::whoName(lab, {"animal", 991}), "animal 991");
}

// A breakpoint on line 100 holds the steps of lines 100 to 104 of its file, also of units that the trace
// filter rejects; while held, frames are served, mouse moves are dropped and what changes the zoo waits.
TEST_F(LabTracing, BreakpointsHoldFiveLinesAndTheRestWaits) {
    Canvas canvas(64, 64);
    lab.renderer = canvas.renderer;
    ASSERT_TRUE(lab.setupZoo("blank:32x32"));
    connect([](const std::string& line) -> std::string {
        if (labtest::pausingStep(line))
            return "{\"cmd\":\"viewport\",\"w\":64,\"h\":64}\n{\"cmd\":\"mouse\",\"ev\":\"move\",\"x\":5,\"y\":5}\n"
                   "{\"cmd\":\"mouse\",\"ev\":\"down\",\"x\":5,\"y\":5}\n{\"cmd\":\"load\",\"map\":\"blank:16x16\"}\n";
        if (line.rfind("{\"t\":\"frame\"", 0) == 0)
            return "{\"cmd\":\"continue\"}\n";
        return "";
    });
    lab.dispatch(Json::parse(R"({"cmd":"trace","mode":"off"})"));
    EXPECT_FALSE(LabTrace::enabled);
    lab.dispatch(Json::parse(R"({"cmd":"breakpoint","file":"src/Test","line":100,"on":true})"));
    EXPECT_TRUE(LabTrace::enabled);
    for (int line = 98; line <= 106; ++line)
        step(line);
    step(2, "src/Other");
    ASSERT_TRUE(app->waitFor("{\"t\":\"resumed\"}", 5));
    std::vector<std::string> steps = app->linesWith("{\"t\":\"step\"");
    std::vector<int> held;
    for (const std::string& s : steps) {
        EXPECT_NE(s.find("\"paused\":true,\"breakpoint\":true"), std::string::npos) << s;
        held.push_back(std::atoi(s.substr(s.find("\"line\":") + 7).c_str()));
    }
    EXPECT_EQ(held, (std::vector<int>{100, 101, 102, 103, 104}));
    EXPECT_EQ(app->linesWith("{\"t\":\"resumed\"}").size(), 5u);
    EXPECT_EQ(app->linesWith("{\"t\":\"frame\",\"fmt\":\"rgba\",\"w\":64,\"h\":64,\"n\":16384}").size(), 5u);
    ASSERT_EQ(lab.heldRequests.size(), 10u);
    for (size_t i = 0; i < lab.heldRequests.size(); ++i)
        EXPECT_EQ(lab.heldRequests[i]["cmd"].str(""), i % 2 ? "load" : "mouse") << i;
    EXPECT_EQ(lab.heldRequests[0]["ev"].str(""), "down");
    EXPECT_EQ(world.map.width, 32);
    EXPECT_FALSE(lab.traceHalted);
    EXPECT_EQ(lab.tracing.pausedAt, "");

    // Removing the breakpoint with the mode off switches tracing off.
    lab.dispatch(Json::parse(R"({"cmd":"breakpoint","file":"src/Test","line":100})"));
    EXPECT_FALSE(LabTrace::enabled);
}

TEST_F(LabTracing, StepWordsArmTheNextPause) {
    ASSERT_TRUE(lab.setupZoo("blank:16x16"));
    // Each pause answers with the next word of the list.
    static const char* words[] = {"stepOver", "stepOut", "stepNext", "continue"};
    static std::atomic<int> answered{0};
    answered = 0;
    connect([](const std::string& line) -> std::string {
        if (!labtest::pausingStep(line))
            return "";
        return std::string("{\"cmd\":\"") + words[answered++ % 4] + "\"}\n";
    });
    lab.dispatch(Json::parse(R"({"cmd":"trace","mode":"all"})"));
    lab.stepNext = true;
    {
        LabTrace::Scope outer("src/Test", 10, "Test::outer", "", "Outer");
        // Entering the scope paused at depth 1; stepOver then holds the next step at depth 1 or less.
        {
            LabTrace::Scope inner("src/Test", 20, "Test::inner", "", "Inner");
            step(21); // depth 2: runs on
        }
        step(11); // depth 1: held; stepOut arms depth 0
        step(12); // depth 1: runs on
    }
    step(30); // depth 0: held; stepNext
    step(31); // held; continue
    step(32);
    EXPECT_EQ(answered.load(), 4);
    EXPECT_EQ(lab.stepDepth, -1);
    EXPECT_FALSE(lab.stepNext);
    std::vector<std::string> paused;
    for (const std::string& s : app->linesWith("{\"t\":\"step\""))
        if (s.find("\"paused\":true") != std::string::npos)
            paused.push_back(s.substr(s.find("\"line\":"), 10));
    EXPECT_EQ(paused, (std::vector<std::string>{"\"line\":10,", "\"line\":11,", "\"line\":30,", "\"line\":31,"}));
    // The step event in full: the scope's entry has no values and the stack lists the open scope.
    std::vector<std::string> steps = app->linesWith("{\"t\":\"step\"");
    ASSERT_FALSE(steps.empty());
    EXPECT_EQ(steps[0], R"({"t":"step","n":1,"time":0,"file":"src/Test","line":10,"fn":"Test::outer","zoo":"",)"
                        R"("what":"Outer","enter":true,"who":"","whoId":-1,"whoName":"the world","depth":1,)"
                        R"("paused":true,"breakpoint":false,"vals":[],)"
                        R"("stack":[{"fn":"Test::outer","zoo":"","what":"Outer","file":"src/Test","line":10}]})");
}

// At most 300 steps go out live in a window; the next window first tells how many were dropped.
TEST_F(LabTracing, RateWindowDropsAndCountsTheRest) {
    ASSERT_TRUE(lab.setupZoo("blank:16x16"));
    connect();
    lab.dispatch(Json::parse(R"({"cmd":"trace","mode":"all"})"));
    lab.tracing.secondStart = SDL_GetTicks();
    for (int i = 0; i < 301; ++i)
        step(7);
    lab.tracing.secondStart -= 1000;
    LabTrace::step("src/Test", 8, "Test::decide", "", "No number", {{"nothing", NAN}});
    ASSERT_TRUE(app->waitFor("{\"t\":\"step\",\"n\":301,"));
    std::vector<std::string> lines = app->lines();
    ASSERT_EQ(lines.size(), 302u);
    EXPECT_EQ(lines[299].rfind("{\"t\":\"step\",\"n\":300,", 0), 0u);
    EXPECT_EQ(lines[300], "{\"t\":\"stepsDropped\",\"n\":1}");
    EXPECT_NE(lines[301].find("\"vals\":[{\"n\":\"nothing\"}]"), std::string::npos) << lines[301];
}

// A skip ahead sends what it collected, oldest first, then the drops, the watch message, then skipDone.
TEST_F(LabTracing, SkipAheadSendsItsStepsThenSkipDone) {
    ASSERT_TRUE(lab.setupZoo("samplelab"));
    lab.exhibit(4, 4, "");
    const int zebra = lab.animal("zebra", false);
    ASSERT_GT(zebra, 0);
    lab.watchedAnimals.insert(zebra);
    connect();
    lab.dispatch(Json::parse(R"({"cmd":"trace","mode":"all"})"));
    lab.dispatch(Json::parse(R"({"cmd":"advance","seconds":5})"));
    ASSERT_TRUE(app->waitFor("{\"t\":\"skipDone\""));
    std::vector<std::string> lines = app->lines();
    ASSERT_GE(lines.size(), 2u);
    EXPECT_EQ(lines.back(), "{\"t\":\"skipDone\",\"clock\":5.000000}");
    EXPECT_EQ(lines[lines.size() - 2].rfind("{\"t\":\"watch\",\"rows\":[{", 0), 0u) << lines[lines.size() - 2];
    size_t steps = 0, droppedAt = 0;
    int last = 0;
    for (size_t i = 0; i + 2 < lines.size(); ++i) {
        if (lines[i].rfind("{\"t\":\"stepsDropped\"", 0) == 0) {
            droppedAt = i;
            continue;
        }
        ASSERT_EQ(lines[i].rfind("{\"t\":\"step\",\"n\":", 0), 0u) << lines[i];
        EXPECT_EQ(droppedAt, 0u) << "a step after the drops";
        const int n = std::atoi(lines[i].c_str() + 16);
        EXPECT_GT(n, last);
        last = n;
        ++steps;
    }
    EXPECT_GT(steps, 0u);
    EXPECT_LE(steps, 1500u);
    if (lab.tracing.stepSerial > 1500) {
        EXPECT_EQ(lines[droppedAt],
                  "{\"t\":\"stepsDropped\",\"n\":" + std::to_string(lab.tracing.stepSerial - 1500) + "}");
    }
    EXPECT_TRUE(lab.collectedSteps.empty());
}

// A pause in the middle of a world update, with a frame drawn while the update is on the stack, leaves the
// zoo stepping on exactly as it does without the pause.
TEST_F(LabTracing, APauseInsideAnUpdateChangesNothing) {
    Canvas canvas(96, 64);
    lab.renderer = canvas.renderer;
    auto run = [&](bool pause) {
        EXPECT_TRUE(lab.setupZoo("samplelab"));
        world.paused = false;
        std::srand(11);
        if (pause) {
            lab.dispatch(Json::parse(R"({"cmd":"trace","mode":"all"})"));
            lab.stepNext = true;
        }
        for (int i = 0; i < 80; ++i)
            lab.advanceWorld(0.1f);
        lab.dispatch(Json::parse(R"({"cmd":"trace","mode":"off"})"));
        std::string print;
        for (const Animals::Member& m : world.animals.members)
            print += std::to_string(m.x) + "," + std::to_string(m.y) + "," + std::to_string(m.happiness) + ";";
        for (const Guests::Guest& g : world.guests.guests)
            print += std::to_string(g.x) + "," + std::to_string(g.y) + ";";
        return print + std::to_string(lab.clock);
    };
    const std::string plain = run(false);
    connect([](const std::string& line) -> std::string {
        if (labtest::pausingStep(line))
            return "{\"cmd\":\"viewport\",\"w\":96,\"h\":64}\n";
        if (line.rfind("{\"t\":\"frame\"", 0) == 0)
            return "{\"cmd\":\"continue\"}\n";
        return "";
    });
    const std::string paused = run(true);
    ASSERT_TRUE(app->waitFor("{\"t\":\"resumed\"}"));
    EXPECT_EQ(app->linesWith("{\"t\":\"resumed\"}").size(), 1u);
    EXPECT_EQ(app->linesWith("{\"t\":\"frame\"").size(), 1u);
    EXPECT_EQ(paused, plain);
}

// The route test records its search whatever the trace mode; ordinary searches need tracing.
TEST_F(LabTracing, RouteTestCapturesItsSearchWithTracingOff) {
    ASSERT_TRUE(lab.setupZoo("blank:32x32"));
    labtrace::installHooks(lab);
    lab.traceMode = "off";
    lab.updateTraceSwitch();
    lab.dispatch(Json::parse(R"({"cmd":"tool","kind":"route","item":"staff"})"));
    labtrace::routeTestClick(lab, 3, 4);
    EXPECT_TRUE(logged("From 3, 4: now click where to."));
    EXPECT_FALSE(lab.searchCaptured);
    labtrace::routeTestClick(lab, 9, 4);
    ASSERT_TRUE(lab.searchCaptured);
    const Pathfinder::Search& s = lab.tracing.capturedSearch;
    EXPECT_EQ(s.width, 32);
    EXPECT_EQ(s.fromX, 3);
    EXPECT_EQ(s.toX, 9);
    EXPECT_TRUE(logged("A staff can get there: " + std::to_string(s.route.size()) + " tiles") ||
                logged("No route for a staff: " + s.result));
    EXPECT_FALSE(LabTrace::enabled);
    EXPECT_TRUE(lab.tracing.searches.empty());
    EXPECT_NE(labtrace::routeTestJson(lab).find("\"startSet\":true,\"startX\":3,\"startY\":4,\"search\":{"),
              std::string::npos);

    // An animal's route needs an animal picked first; the start stays where it was.
    lab.dispatch(Json::parse(R"({"cmd":"tool","kind":"route","item":"animal"})"));
    lab.selection.kind = "guest";
    labtrace::routeTestClick(lab, 5, 5);
    EXPECT_TRUE(logged("Pick an animal first: its route goes from where it stands."));
    EXPECT_FALSE(lab.routeStartSet);

    // Past 300 units the store starts again; a search outside any unit is the world's.
    for (int i = 0; i < 301; ++i)
        lab.tracing.searches[{"guest", i}] = s;
    labtrace::keepSearch(lab, s);
    ASSERT_EQ(lab.tracing.searches.size(), 1u);
    EXPECT_NE(labtrace::lastSearch(lab, "world", -1), nullptr);
    EXPECT_EQ(labtrace::routeSummary(lab, "world", -1, {{1, 2}}, 1).rfind("{\"going\":false,\"search\":{", 0), 0u);
    EXPECT_EQ(labtrace::routeTestJson(lab).find("\"startSet\":false"), 1u);
    lab.dispatch(Json::parse(R"({"cmd":"tool"})"));
    EXPECT_EQ(labtrace::routeTestJson(lab), "null");
}

TEST_F(LabTracing, MouseToolsRecordStrokesAndSelect) {
    ASSERT_TRUE(lab.setupZoo("blank:32x32"));
    viewOn(800, 600, 16, 16);
    const size_t start = lab.rebuildCommands.size();
    auto at = [&](const char* ev, int x, int y) {
        const World::ScreenPoint p = middleOf(x, y);
        labtrace::mouseEvent(lab, ev, p.x, p.y);
    };

    // The art view takes no mouse; the select tool's press and release reach nothing.
    lab.viewKind = "art";
    at("click", 10, 10);
    EXPECT_EQ(lab.selection.kind, "");
    lab.viewKind = "scene";
    at("down", 10, 10);
    at("up", 10, 10);
    EXPECT_EQ(lab.rebuildCommands.size(), start);
    EXPECT_EQ(lab.selection.kind, "");

    // A click on the ground selects the tile; off the map nothing.
    at("click", 12, 9);
    EXPECT_EQ(lab.selection.kind, "tile");
    EXPECT_EQ(lab.selection.id, -1);
    EXPECT_EQ(lab.selection.x, 12);
    EXPECT_EQ(lab.selection.y, 9);
    labtrace::mouseEvent(lab, "click", -5000, -5000);
    EXPECT_EQ(lab.selection.kind, "");
    EXPECT_EQ(lab.selection.id, -1);

    // A path dragged over five tiles: its press, one move per new tile and its release.
    lab.dispatch(Json::parse(R"({"cmd":"tool","kind":"path","item":"paths/gravel.ai"})"));
    const size_t before = lab.rebuildCommands.size();
    at("move", 10, 10);
    at("down", 10, 10);
    for (int x = 11; x <= 15; ++x) {
        at("move", x, 10);
        at("move", x, 10);
    }
    at("up", 15, 10);
    ASSERT_EQ(lab.rebuildCommands.size(), before + 7);
    std::vector<std::string> evs;
    for (size_t i = before; i < lab.rebuildCommands.size(); ++i) {
        EXPECT_EQ(lab.rebuildCommands[i]["cmd"].str(""), "mouseWorld");
        evs.push_back(lab.rebuildCommands[i]["ev"].str(""));
    }
    EXPECT_EQ(evs, (std::vector<std::string>{"down", "move", "move", "move", "move", "move", "up"}));
    EXPECT_EQ(std::floor(lab.rebuildCommands[before + 5]["wx"].num(0)), 15);
    for (int x = 10; x <= 15; ++x)
        EXPECT_EQ(world.pathNameAt(x, 10), "gravel") << x;
    EXPECT_EQ(world.pathNameAt(16, 10), "");

    // Nothing is recorded once 4000 requests are held.
    lab.rebuildCommands.resize(LabApp::kMaxRebuildCommands);
    at("down", 10, 12);
    at("move", 11, 12);
    at("up", 11, 12);
    EXPECT_EQ(lab.rebuildCommands.size(), LabApp::kMaxRebuildCommands);

    // Cancel gives back the select tool and drops the route test.
    lab.dispatch(Json::parse(R"({"cmd":"tool","kind":"route"})"));
    lab.routeStartSet = true;
    labtrace::mouseEvent(lab, "cancel", 0, 0);
    EXPECT_EQ(lab.tool.kind, "select");
    EXPECT_FALSE(lab.routeStartSet);
    // A tool word that no tool has is the select tool.
    lab.dispatch(Json::parse(R"({"cmd":"tool","kind":"wand","facing":-1,"painting":0})"));
    EXPECT_EQ(lab.tool.kind, "select");
    EXPECT_EQ(lab.tool.facing, 3);
    EXPECT_TRUE(lab.tool.painting);
}

TEST_F(LabTracing, ToolResultsNameExhibitsAndAsk) {
    ASSERT_TRUE(lab.setupZoo("blank:64x64"));
    connect();
    lab.exhibitX = 20;
    lab.exhibitY = 20;
    const int id = lab.exhibit(4, 4, nullptr);
    ASSERT_GE(id, 0);
    const int n = world.fences.nextExhibitNumber;
    World::ToolResult closed;
    closed.newExhibits = {id, 9999};
    labtrace::takeToolResult(lab, closed, false, 0, 0);
    const std::string name = loaded.resources.getString(6208) + " " + std::to_string(n);
    EXPECT_TRUE(logged("A new exhibit: " + name));
    EXPECT_EQ(world.fences.exhibit(id)->name, name);
    EXPECT_EQ(world.fences.nextExhibitNumber, n + 1);

    // A question text and the drain flag: the drain question wins.
    World::ToolResult asked;
    asked.selectedFencesQuestion = "Take these away?";
    asked.confirmHoveredFence = true;
    labtrace::takeToolResult(lab, asked, false, 0, 0);
    EXPECT_EQ(lab.pendingConfirm, "drain");
    sendState(lab);
    ASSERT_TRUE(app->waitFor("{\"t\":\"state\""));
    EXPECT_NE(app->linesWith("{\"t\":\"state\"")[0].find("\"asking\":\"drain\""), std::string::npos);
    EXPECT_EQ(app->linesWith("{\"t\":\"ask\"")[0],
              "{\"t\":\"ask\",\"text\":" + jsonString(loaded.resources.getString(160)) + "}");
    const size_t pieces = world.fences.pieces.size();
    lab.dispatch(Json::parse(R"({"cmd":"confirm","yes":false})"));
    EXPECT_EQ(lab.pendingConfirm, "");
    EXPECT_EQ(world.fences.pieces.size(), pieces);
}

TEST_F(LabTracing, OverlayPixels) {
    ASSERT_TRUE(lab.setupZoo("blank:32x32"));
    Canvas canvas(320, 240);
    lab.renderer = canvas.renderer;
    viewOn(320, 240, 16.5f, 16.5f);

    // A search of width 0 draws nothing, not even its start and goal.
    Pathfinder::Search empty;
    empty.looked = {1, 2};
    labtrace::drawSearch(lab, empty);
    EXPECT_TRUE(canvas.allBlack());
    EXPECT_EQ(lab.tracing.geometryBatches, 0);

    // One looked tile is drawn at alpha 35; all of a search's tiles are one batch.
    Pathfinder::Search one;
    one.width = one.height = 32;
    one.fromX = one.toX = 16;
    one.fromY = one.toY = 16;
    one.looked = {16 * 32 + 16};
    labtrace::drawSearch(lab, one);
    EXPECT_EQ(lab.tracing.geometryBatches, 1);
    const World::ScreenPoint mid = middleOf(16, 16);
    SDL_Color c = canvas.at(mid.x, mid.y);
    EXPECT_NEAR(c.r, 70 * 35 / 255, 1);
    EXPECT_NEAR(c.g, 200 * 35 / 255, 1);
    EXPECT_NEAR(c.b, 230 * 35 / 255, 1);
    one.looked = {16 * 32 + 16, 16 * 32 + 17};
    one.open = {15 * 32 + 16};
    one.couldntEnter = {17 * 32 + 16};
    one.route = {{16, 16}, {17, 16}};
    labtrace::drawSearch(lab, one);
    EXPECT_EQ(lab.tracing.geometryBatches, 2);

    // An object whose type has no footprint is marked by a red cross; the footprints are one batch.
    canvas.clear();
    PlacedObjects::Object nothing;
    nothing.subtype = "nowhere";
    nothing.typeName = "nothing";
    nothing.x = 16.5f;
    nothing.y = 16.5f;
    world.objects.objects.push_back(nothing);
    const World::ScreenPoint cross = middleOf(16, 16);
    labtrace::drawFootprints(lab);
    c = canvas.at(cross.x, cross.y);
    EXPECT_EQ(c.r, 255);
    EXPECT_EQ(c.g, 60);
    EXPECT_EQ(c.b, 50);
    EXPECT_EQ(lab.tracing.geometryBatches, 2);
}

} // namespace

} // namespace kx1
