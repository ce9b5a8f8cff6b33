#include "TestFiles.h"
#include "world/World.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>

namespace kx1 {
namespace {

struct Recorded {
    explicit Recorded(World& world) {
        world.stepObserver = [this](const char* step) { steps.emplace_back(step); };
    }
    size_t at(const std::string& step) const {
        return size_t(std::find(steps.begin(), steps.end(), step) - steps.begin());
    }
    std::vector<std::string> steps;
};

TEST(WorldStep, TheSystemsRunInTheirOrder) {
    World world(nullptr);
    ASSERT_TRUE(world.loadBlank(16, 16));
    Recorded r(world);
    world.update(nullptr, 1.0f / 60, 1.0f / 60);
    const char* order[] = {
        "zoom",         "camera",       "grid",          "follow",         "sound pause",     "hooks",
        "dead looks",   "entities",     "fences",        "flyers",         "fireworks",       "index",
        "units",        "world clock",  "random sounds", "removed areas",  "relocate",        "exhibit counts",
        "staff",        "shows",        "portals",       "animals",        "pending animals", "broken fences",
        "entrance",     "guests",       "tallies",       "viewing stamps", "guest sounds",    "viewing areas",
        "crowd voices", "world sounds", "piles",         "object timers",  "scripts"};
    ASSERT_EQ(r.steps.size(), std::size(order));
    for (size_t i = 0; i < r.steps.size(); ++i)
        EXPECT_EQ(r.steps[i], order[i]) << i;
}

TEST(WorldStep, PausedOrWithoutTimeOnlyTheViewWorks) {
    World world(nullptr);
    // A map larger than the view at zoom 1, so that the view has room to move over it.
    ASSERT_TRUE(world.loadBlank(64, 64));
    const float savedZoom = programZoom();
    programZoom() = 1.0f;
    world.update(nullptr, 0.5f, 0.5f);
    const double clock = world.worldClock;
    const float countdown = world.indexCountdown;
    std::array<Uint8, 512> keys{};
    keys[SDL_SCANCODE_LEFT] = 1;
    for (bool paused : {true, false}) {
        SCOPED_TRACE(paused);
        world.paused = paused;
        Recorded r(world);
        const int camX = world.renderer.camX;
        world.update(keys.data(), paused ? 0.5f : 0.0f, 0.1f);
        EXPECT_EQ(r.steps.back(), "dead looks");
        EXPECT_EQ(world.worldClock, clock);
        EXPECT_EQ(world.indexCountdown, countdown);
        EXPECT_EQ(world.renderer.camX, camX + 30); // 0.1 s at 300 pixels a second
    }
    // No real time: the whole block runs once without moving time.
    world.paused = false;
    Recorded r(world);
    world.update(keys.data(), 0.0f, -1.0f);
    EXPECT_EQ(r.steps.back(), "scripts");
    EXPECT_EQ(world.worldClock, clock);
    programZoom() = savedZoom;
}

TEST(WorldStep, CameraKeysCarryTheirRemainder) {
    World world(nullptr);
    ASSERT_TRUE(world.loadBlank(16, 16));
    float saved = programZoom();
    programZoom() = 2.0f;
    std::array<Uint8, 512> keys{};
    keys[SDL_SCANCODE_A] = 1;
    std::vector<int> moves;
    for (int i = 0; i < 4; ++i) {
        int before = world.renderer.camX;
        world.update(keys.data(), 1.0f / 60, 1.0f / 60);
        moves.push_back(world.renderer.camX - before);
    }
    EXPECT_EQ(moves, (std::vector<int>{2, 3, 2, 3}));
    // Opposite keys cancel and clear the remainder.
    keys[SDL_SCANCODE_D] = 1;
    int before = world.renderer.camX;
    world.update(keys.data(), 1.0f / 60, 1.0f / 60);
    EXPECT_EQ(world.renderer.camX, before);
    EXPECT_EQ(world.keyScrollX, 0);
    programZoom() = saved;
}

// The map's outline on the window at height 0: its leftmost, topmost, rightmost and lowest points.
SDL_Rect mapOutline(const World& world) {
    int x0 = 1 << 30, y0 = 1 << 30, x1 = -(1 << 30), y1 = -(1 << 30);
    const int w = world.map.width, h = world.map.height;
    for (const auto& [x, y] : {std::pair{0, 0}, std::pair{w, 0}, std::pair{0, h}, std::pair{w, h}}) {
        const World::ScreenPoint p = world.worldToScreen(float(x), float(y), 0);
        x0 = std::min(x0, p.x);
        y0 = std::min(y0, p.y);
        x1 = std::max(x1, p.x);
        y1 = std::max(y1, p.y);
    }
    return {x0, y0, x1 - x0, y1 - y0};
}

// However long a scroll key is held, at every turn of the view, the view stays over the map: inside the map's
// outline where the map is the larger, the map centred in it where the view is, and its centre over the map. A
// camera put past the edge (an old save, the overview map) is brought back by the next step.
TEST(WorldStep, TheViewStaysOverTheMap) {
    const float savedZoom = programZoom();
    World world(nullptr);
    world.setViewport({0, 0, 1280, 720}, 1.0f);
    auto centreOverMap = [&] {
        const WorldRenderer::Point c = world.renderer.viewCentre(), e = world.renderer.viewExtents();
        return c.x >= -0.05f && c.y >= -0.05f && c.x <= e.x + 0.05f && c.y <= e.y + 0.05f;
    };
    // Along each axis: the view's side within the outline, or both centres together (a pixel of rounding).
    auto viewOverMap = [&] {
        const SDL_Rect m = mapOutline(world);
        auto axis = [](int lo, int size, int view) {
            return size >= view ? lo <= 1 && lo + size >= view - 1 : std::abs(2 * lo + size - view) <= 2;
        };
        return axis(m.x, m.w, 1280) && axis(m.y, m.h, 720);
    };
    // A large map at zoom 1, the same zoomed out beyond its size, and a map smaller than the window.
    const struct {
        int width, height;
        float zoom;
    } cases[] = {{48, 64, 1.0f}, {48, 64, 0.25f}, {16, 24, 1.0f}};
    for (const auto& c : cases) {
        ASSERT_TRUE(world.loadBlank(c.width, c.height));
        programZoom() = c.zoom;
        for (int rotation = 0; rotation < 4; ++rotation) {
            SCOPED_TRACE(testing::Message()
                         << c.width << " x " << c.height << " at " << c.zoom << ", rotation " << rotation);
            for (SDL_Scancode key : {SDL_SCANCODE_LEFT, SDL_SCANCODE_RIGHT, SDL_SCANCODE_UP, SDL_SCANCODE_DOWN}) {
                world.centerOn(float(c.width) / 2, float(c.height) / 2);
                std::array<Uint8, 512> keys{};
                keys[key] = 1;
                for (int i = 0; i < 900; ++i)
                    world.update(keys.data(), 1.0f / 60, 1.0f / 60);
                EXPECT_TRUE(viewOverMap()) << "key " << key;
                EXPECT_TRUE(centreOverMap()) << "key " << key;
            }
            world.setCamera(100000, -100000);
            world.update(nullptr, 1.0f / 60, 1.0f / 60);
            EXPECT_TRUE(viewOverMap());
            EXPECT_TRUE(centreOverMap());
            world.rotateView(1);
        }
    }
    // Well inside a large map the camera is left alone.
    ASSERT_TRUE(world.loadBlank(48, 64));
    programZoom() = 1.0f;
    world.centerOn(20, 30);
    world.update(nullptr, 1.0f / 60, 1.0f / 60);
    const std::pair<int, int> inside = world.getCamera();
    world.update(nullptr, 1.0f / 60, 1.0f / 60);
    EXPECT_EQ(world.getCamera(), inside);
    world.centerOn(20, 30);
    EXPECT_EQ(world.getCamera(), inside);
    programZoom() = savedZoom;
}

TEST(WorldStep, UseSoundFadeSteps) {
    struct Case {
        int value, ms;
        bool users;
        int result;
    } cases[] = {{0, 100, false, 300}, {4900, 100, false, 5000}, {300, 50, true, 150}, {100, 50, true, 0}};
    for (const Case& c : cases)
        EXPECT_EQ(World::stepClamped(c.value, c.ms, c.users), c.result) << c.value << " " << c.ms;
}

TEST(WorldStep, TheEntranceIsTheNearestPathUpperRowsFirst) {
    struct Case {
        std::vector<std::pair<int, int>> paths;
        std::pair<int, int> found;
    } cases[] = {
        {{{20, 20}, {21, 20}}, {20, 20}},           // the gate's own tile
        {{{21, 21}, {19, 19}, {20, 19}}, {19, 19}}, // ring 1: the upper row, then the left tile
        {{{22, 20}, {18, 20}}, {18, 20}},           // same row: the left one
        {{{20, 32}}, {-1, -1}},                     // 12 tiles away: never found
        {{{31, 31}}, {31, 31}},                     // 11 tiles away on both axes
    };
    for (const Case& c : cases) {
        auto usable = [&](int x, int y) {
            return std::find(c.paths.begin(), c.paths.end(), std::pair{x, y}) != c.paths.end();
        };
        EXPECT_EQ(World::entranceNear(20, 20, usable), c.found);
    }
}

TEST(WorldStep, TheGateFindsItsEntranceOnce) {
    World world(nullptr);
    ASSERT_TRUE(world.loadBlank(32, 32));
    world.map.setPath(10, 12, "sampledirt");
    world.map.setPath(10, 8, "sampledirt"); // inside an exhibit
    world.exhibitAt = [](int x, int y) { return x == 10 && y == 8 ? 4 : -1; };
    PlacedObjects::Object gate;
    gate.entityClass = "building";
    gate.typeName = "zoogate";
    gate.x = 10.5f;
    gate.y = 10.5f;
    PlacedObjects::Object hut = gate;
    hut.typeName = "Gate hut"; // does not end in "gate"
    world.objects.objects = {gate, hut};
    testkit::LogCapture log;
    world.update(nullptr, 1.0f / 60, 1.0f / 60);
    EXPECT_EQ(world.guests.entranceX, 10);
    EXPECT_EQ(world.guests.entranceY, 12);
    EXPECT_TRUE(log.contains("[Guests] entrance at 10,12"));
    world.update(nullptr, 1.0f / 60, 1.0f / 60);
    EXPECT_EQ(log.count("[Guests] entrance at"), 1u);

    // No building named a gate, and no mod gates: no entrance.
    world.objects.objects = {hut};
    world.guests.entranceX = world.guests.entranceY = -1;
    world.update(nullptr, 1.0f / 60, 1.0f / 60);
    EXPECT_EQ(world.guests.entranceX, -1);
}

} // namespace
} // namespace kx1
