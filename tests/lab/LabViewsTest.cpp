// What the app sees of the lab zoo on the sample game: the state message of a small fixture zoo, the view and
// camera commands, the mouse's tile and world points, and pixel probes of the drawn scene, height map and art.

#include "lab/LabViews.h"

#include "../foundation/ResourceFixtures.h"
#include "SampleGameCopy.h"
#include "TestFiles.h"
#include "foundation/Json.h"
#include "foundation/Paths.h"
#include "lab/LabApp.h"
#include "render/RenderScale.h"
#include "world/World.h"
#include "zoo/ScenarioManager.h"

#include <gtest/gtest.h>

#include <cmath>

namespace kx1 {

namespace {

namespace fs = std::filesystem;

class LabViewsTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        spare = new testkit::TempDir;
        std::string error;
        game = new fs::path(testkit::sampleGameToRead(spare->path(), &error));
        ASSERT_FALSE(game->empty()) << error;
    }
    static void TearDownTestSuite() {
        delete game;
        delete spare;
        game = nullptr;
        spare = nullptr;
    }
    void SetUp() override {
        savedZoom = programZoom();
        programZoom() = 1.0f;
    }
    void TearDown() override {
        programZoom() = savedZoom;
        lab.views.releaseTextures();
        if (renderer)
            RenderScale::destroyRenderer(renderer);
        if (surface)
            SDL_FreeSurface(surface);
    }
    // A software renderer drawing into a w x h surface, given to the Lab.
    void useRenderer(int w, int h) {
        surface = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
        renderer = RenderScale::createSoftwareRenderer(surface);
        lab.renderer = renderer;
        lab.viewportWidth = w;
        lab.viewportHeight = h;
        lab.views.sceneRect = {0, 0, w, h};
    }
    // The colour of a pixel of the last drawing.
    SDL_Color pixel(int x, int y) {
        uint8_t p[4] = {};
        const SDL_Rect one{x, y, 1, 1};
        RenderScale::readPixels(renderer, &one, SDL_PIXELFORMAT_ABGR8888, p, 4);
        return {p[0], p[1], p[2], p[3]};
    }
    bool logged(const std::string& line) {
        for (const std::string& l : lab.logSnapshot())
            if (l == line)
                return true;
        return false;
    }
    void send(const std::string& request) { lab.dispatch(Json::parse(request)); }
    // The lab zoo of the fixture: the walled meadow with a 4 x 4 lab exhibit and a zebra pair, seen through an
    // 800 x 600 scene centred on the exhibit.
    void fixtureZoo() {
        ASSERT_TRUE(lab.setupZoo("samplelab"));
        ASSERT_GE(lab.exhibit(4, 4, "chainlnk"), 0);
        ASSERT_GE(lab.animal("zebra", false), 0);
        ASSERT_GE(lab.animal("zebra", true), 0);
        lab.viewportWidth = 800;
        lab.viewportHeight = 600;
        lab.views.sceneRect = {0, 0, 800, 600};
        world.setViewport(lab.views.sceneRect, 1.0f);
        world.renderer.halfWidth = 400;
        world.renderer.halfHeight = 300;
        send(R"({"cmd":"focusLab"})");
    }

    static testkit::TempDir* spare;
    static fs::path* game;
    float savedZoom = 1;
    testkit::ScopedCwd cwd{*game};
    bool paths = Paths::init();
    testkit::LoadedResources loaded{*game / "zoo.ini"};
    bool palettes = (loaded.usePalettes(true), loaded.resources.loadStrings(&loaded.progress, 100), true);
    ScenarioManager scenarios{&loaded.resources};
    bool maps = (scenarios.loadFreeformMaps(), true);
    World world{&loaded.resources};
    LabApp lab{nullptr, nullptr, &loaded.resources, &scenarios, &world};
    SDL_Surface* surface = nullptr;
    SDL_Renderer* renderer = nullptr;
};
testkit::TempDir* LabViewsTest::spare = nullptr;
fs::path* LabViewsTest::game = nullptr;

TEST_F(LabViewsTest, TheFixtureZoosStateMessage) {
    fixtureZoo();
    lab.watch("happiness", 61.25, "zebra");
    lab.expect("the zebras stay", false);
    for (int i = 0; i < 9; ++i)
        lab.expect("the zebras stay", true);
    // A guest who has left the world (x at -999) is not counted; the other one is, with her happiness.
    Guests::Guest gone;
    gone.x = -999;
    gone.happiness = 0;
    Guests::Guest here;
    here.x = 20.5f;
    here.y = 24.5f;
    here.happiness = 61.5f;
    world.guests.guests = {gone, here};

    const std::string golden =
        R"({"t":"state","step":0,"live":false,"auto":false,"loaded":false,"sps":4,"playing":false,"script":"",)"
        R"("build":"idle","view":"scene","what":"","zoom":1,"exhibit":{"x":10,"y":24,"w":4,"h":4},)"
        R"("watches":[{"label":"happiness","value":61.25,"where":"zebra"}],)"
        R"("checks":[{"what":"the zebras stay","ok":false,"times":10,"fails":1}],"plots":{},"animals":[)"
        R"({"id":1,"species":"zebra","nameId":5004,"female":false,"baby":false,"lab":true,"exhibit":1,"x":11.5,)"
        R"("y":26,"sx":384,"sy":308,"happiness":50,"pending":0,"hunger":0,"health":500,"energy":0,"dirty":0,)"
        R"("sick":false},)"
        R"({"id":2,"species":"zebra","nameId":5004,"female":true,"baby":false,"lab":true,"exhibit":1,"x":12.5,)"
        R"("y":26,"sx":416,"sy":292,"happiness":50,"pending":0,"hunger":0,"health":500,"energy":0,"dirty":0,)"
        R"("sick":false}],)"
        R"("scene":{"map":"samplelab","mapName":"Walled Meadow","flat":false,"editing":false,"loads":0,)"
        R"("clock":0,"speed":1,"tool":{"kind":"select","item":"","female":false,"facing":0,"painting":true,)"
        R"("terrainType":0,"size":2,"mode":0,"walkway":0,"lineMode":"Bend"},"hover":null,)"
        R"("sel":null,"counts":{"exhibits":1,"animals":2,"guests":1,"guestHappiness":62,)"
        R"("rating":50,"staff":0,"objects":3},"overlays":{"grid":false,"exhibits":true,"routes":false,)"
        R"("paths":false,"footprints":false},"routeTest":null,)"
        R"("labels":[{"id":1,"name":"Lab Exhibit","tank":false,"sx":400,"sy":300}],"asking":"",)"
        R"("canUndo":false,"pins":[],"trace":{"mode":"selected","stepEach":false,"paused":false,"at":"",)"
        R"("who":"","whoId":-1}}})";
    EXPECT_EQ(stateMessage(lab), golden);

    // Ids stay whole numbers however large.
    world.animals.members[0].id = 12345678;
    lab.labAnimals[0] = 12345678;
    EXPECT_NE(stateMessage(lab).find(R"({"id":12345678,"species":"zebra",)"), std::string::npos);

    // Labels further than 200 pixels off the frame are dropped.
    const auto [camX, camY] = world.getCamera();
    world.setCamera(camX - 400 - 250, camY);
    EXPECT_NE(sceneJson(lab).find(R"("labels":[],)"), std::string::npos);
    world.setCamera(camX - 400 - 150, camY);
    EXPECT_NE(sceneJson(lab).find(R"("labels":[{"id":1,"name":"Lab Exhibit","tank":false,"sx":-150,)"),
              std::string::npos);
    // Off the scene view the animals have no screen point and there are no labels.
    send(R"({"cmd":"view","mode":"heightmap"})");
    const std::string art = stateMessage(lab);
    EXPECT_NE(art.find(R"("sx":0,"sy":0,"happiness")"), std::string::npos);
    EXPECT_EQ(art.find(R"("sx":384)"), std::string::npos);
    EXPECT_NE(art.find(R"("labels":[],)"), std::string::npos);
}

TEST_F(LabViewsTest, PlotsAreCutToTheirLastTwoHundredValues) {
    ASSERT_TRUE(lab.setupZoo("blank:16x16"));
    for (int i = 0; i < 250; ++i)
        lab.plot("series", i);
    const std::string state = stateMessage(lab);
    const size_t at = state.find(R"("plots":{"series":[50,51,)");
    ASSERT_NE(at, std::string::npos);
    const std::string values = state.substr(at, state.find(']', at) - at);
    EXPECT_EQ(std::count(values.begin(), values.end(), ','), 199);
    EXPECT_NE(values.find(",249"), std::string::npos);
}

TEST_F(LabViewsTest, ArtFramesFacingsAndZoomSteps) {
    // Steps wrap around the longest layer's frame count; playing (-1) counts as frame 0.
    EXPECT_EQ(stepArtFrame(0, -1, 8), 7);
    EXPECT_EQ(stepArtFrame(7, 9, 8), 0);
    EXPECT_EQ(stepArtFrame(-1, 1, 8), 1);
    EXPECT_EQ(stepArtFrame(3, -2147483647, 5), (((3LL - 2147483647LL) % 5) + 5) % 5);

    ASSERT_TRUE(lab.setupZoo("blank:16x16"));
    send(R"({"cmd":"view","mode":"anim","what":"zebra|walk|1"})");
    EXPECT_TRUE(logged("view: walk in layers: shadowwalk underwalk walk"));
    ASSERT_EQ(lab.views.viewLayers.size(), 3u);
    send(R"({"cmd":"artFrame","step":-1})");
    EXPECT_EQ(lab.views.artFrame, 3); // the walk has four frames
    EXPECT_TRUE(logged("view: frame 3"));
    send(R"({"cmd":"artFrame"})");
    EXPECT_EQ(lab.views.artFrame, -1);
    EXPECT_TRUE(logged("view: playing"));

    for (int i = 0; i < 4; ++i)
        send(R"({"cmd":"turn"})");
    EXPECT_EQ(lab.views.artFacing, 1);
    send(R"({"cmd":"artZoom","value":100})");
    EXPECT_EQ(lab.views.artZoom, 8.0f);
    send(R"({"cmd":"artZoom"})");
    EXPECT_EQ(lab.views.artZoom, 3.0f);

    for (int i = 0; i < 12; ++i)
        send(R"({"cmd":"zoom","dir":1})");
    EXPECT_FLOAT_EQ(programZoom(), 4.0f);
    for (int i = 0; i < 16; ++i)
        send(R"({"cmd":"zoom","dir":0})");
    EXPECT_FLOAT_EQ(programZoom(), 0.25f);

    send(R"({"cmd":"viewport"})");
    EXPECT_EQ(lab.viewportWidth, 64);
    EXPECT_EQ(lab.viewportHeight, 64);
    send(R"({"cmd":"viewport","w":1e300,"h":-5})");
    EXPECT_EQ(lab.viewportWidth, 4096);
    EXPECT_EQ(lab.viewportHeight, 64);
}

TEST_F(LabViewsTest, TheViewsOwnChoices) {
    ASSERT_TRUE(lab.setupZoo("blank:16x16"));
    send(R"({"cmd":"view","mode":"anim","what":"zebra|walk"})");
    EXPECT_TRUE(logged("view: walk"));
    EXPECT_TRUE(lab.views.viewLayers.empty());
    ASSERT_NE(lab.views.viewAnimation, nullptr);
    for (const char* notLayered : {"zebra|walk|0", "zebra|walk|yes"}) {
        lab.view("anim", notLayered);
        EXPECT_TRUE(lab.views.viewLayers.empty()) << notLayered;
    }
    lab.view("anim", "zebra|trot");
    EXPECT_TRUE(logged("view: no art for zebra|trot"));
    lab.view("anim", "gnu|walk");
    EXPECT_TRUE(logged("view: no art for gnu|walk"));
    EXPECT_EQ(lab.views.viewSpecies, "gnu");
    lab.view(nullptr, nullptr);
    EXPECT_EQ(lab.viewKind, "scene");
    EXPECT_EQ(lab.viewName, "");
    const std::string longName(200, 'a');
    lab.view("sprite", longName.c_str());
    EXPECT_EQ(lab.viewName, longName);
    EXPECT_EQ(std::string(lab.views.viewNameBox.data()), longName.substr(0, 127));
}

TEST_F(LabViewsTest, MouseRequestsActAtTheirWorldPoints) {
    ASSERT_TRUE(lab.setupZoo("blank:32x32"));
    // Before the app sizes the scene the request works on a 1600 x 900 scene and leaves the rectangle alone.
    struct Case {
        const char* request;
        float x, y;
    } cases[] = {
        {R"({"cmd":"mouseTile","tx":10,"ty":12,"ev":"move"})", 10.5f, 12.5f},
        {R"({"cmd":"mouseTile","tx":10,"ty":12,"exact":true,"ev":"move"})", 10.0f, 12.0f},
        {R"({"cmd":"mouseWorld","wx":7.25,"wy":20.75,"ev":"move"})", 7.25f, 20.75f},
    };
    for (const Case& c : cases) {
        send(c.request);
        world.setViewport({0, 0, 1600, 900}, 1.0f);
        const WorldRenderer::Pick p = world.screenToWorld(world.lastMouseX, world.lastMouseY);
        ASSERT_TRUE(p.found) << c.request;
        // The ground pick finds heights in steps, a few hundredths of a tile apart.
        EXPECT_NEAR(p.x, c.x, 0.2) << c.request;
        EXPECT_NEAR(p.y, c.y, 0.2) << c.request;
        EXPECT_EQ(lab.views.sceneRect.w, 0);
        EXPECT_TRUE(lab.hoverValid);
        EXPECT_EQ(lab.hoverTileX, int(std::floor(c.x)));
    }
    // The tile under the mouse in the scene object.
    const std::string hover = hoverJson(lab);
    EXPECT_EQ(hover.rfind(R"({"x":7,"y":20,"h":)", 0), 0u) << hover;
    EXPECT_NE(hover.find(R"("path":"","exhibit":"","inZoo":true})"), std::string::npos) << hover;
    // A point near the scene's edge is brought into view first, and the log names its tile.
    lab.views.sceneRect = {0, 0, 800, 600};
    world.setViewport(lab.views.sceneRect, 1.0f);
    send(R"({"cmd":"mouseTile","tx":1,"ty":30,"ev":"move"})");
    EXPECT_TRUE(logged("mouseTile: brought 1,30 into view"));
    // A drag with "dy" moves from the press point, dy times the zoom below it.
    send(R"({"cmd":"mouseTile","tx":16,"ty":16,"ev":"down"})");
    const int pressX = lab.views.pressX, pressY = lab.views.pressY;
    send(R"({"cmd":"mouseTile","tx":3,"ty":3,"ev":"drag","dy":2})");
    EXPECT_EQ(world.lastMouseX, pressX);
    EXPECT_EQ(world.lastMouseY, pressY + 2);

    // A skip ahead stops at an hour however far it is asked to go.
    send(R"({"cmd":"advance","seconds":99999})");
    EXPECT_NEAR(lab.clock, 3600.0, 0.001);
}

TEST_F(LabViewsTest, PixelsOfTheHeightMapAndTheArtView) {
    useRenderer(320, 320);
    ASSERT_TRUE(lab.setupZoo("blank:16x16"));
    // A flat map at its plain colour, a path tile in the lab exhibit at the path colour with red and blue halved.
    lab.exhibitX = 4;
    lab.exhibitY = 4;
    lab.exhibitWidth = 4;
    lab.exhibitHeight = 4;
    EXPECT_EQ(heightMapColour(3, true, true, 0, 0, 0).r, 111);
    const SDL_Color path = heightMapColour(0, true, true, 5, 5, 5);
    EXPECT_EQ((std::array<int, 3>{path.r, path.g, path.b}), (std::array<int, 3>{111, 212, 93}));
    world.map.tile(5, 5)->terrain = 0;
    world.map.setPath(5, 5, "sampleasphalt");
    ASSERT_GE(world.map.pathAt(5, 5), 0);
    lab.view("heightmap", "");
    drawScene(lab);
    // Each tile is 20 x 20 pixels.
    auto colourAt = [&](int tx, int ty) {
        const SDL_Color c = pixel(tx * 20 + 10, ty * 20 + 10);
        return std::array<int, 3>{c.r, c.g, c.b};
    };
    EXPECT_EQ(colourAt(5, 5), (std::array<int, 3>{111, 212, 93}));
    const int t = world.map.tile(12, 12)->terrain;
    const SDL_Color plain = heightMapColour(t, false, false, 0, 0, 0);
    EXPECT_EQ(colourAt(12, 12), (std::array<int, 3>{plain.r, plain.g, plain.b}));

    // Heights shade from 0.6 of the colour at the lowest first corner to 1.2 at the highest.
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x) {
            WorldMap::Tile* tile = world.map.tile(x, y);
            tile->terrain = 0;
            tile->corner = {x, x, x, x};
            tile->height = x;
        }
    drawScene(lab);
    EXPECT_EQ(colourAt(0, 0), (std::array<int, 3>{51, 76, 28}));    // 86, 128, 48 x 0.6
    EXPECT_EQ(colourAt(15, 0), (std::array<int, 3>{103, 153, 57})); // x 1.2
    EXPECT_EQ(colourAt(10, 15), (std::array<int, 3>{86, 128, 48})); // x (0.6 + 0.4)
    // A larger map gets a texture of its own size.
    ASSERT_TRUE(lab.setupZoo("blank:32x32"));
    drawScene(lab);
    EXPECT_EQ(lab.views.heightMapWidth, 32);
    EXPECT_EQ(lab.views.heightMapHeight, 32);

    // No art: the clear colour only.
    lab.view("sprite", "nothing/here");
    drawScene(lab);
    for (auto [x, y] : {std::pair{0, 0}, {160, 160}, {319, 319}}) {
        const SDL_Color c = pixel(x, y);
        EXPECT_EQ((std::array<int, 3>{c.r, c.g, c.b}), (std::array<int, 3>{24, 24, 28}));
    }
}

TEST_F(LabViewsTest, TheArtViewsSquareFollowsItsZoom) {
    useRenderer(800, 600);
    ASSERT_TRUE(lab.setupZoo("blank:16x16"));
    lab.view("sprite", "animals/zebra/m/stand/stand");
    ASSERT_NE(lab.views.viewAnimation, nullptr);
    // The bounding box of what is not the green-grey fill: the zebra and the cross.
    auto box = [&](float zoom) {
        lab.views.artZoom = zoom;
        lab.views.artFrame = 0;
        drawScene(lab);
        std::vector<uint8_t> p = readFrame(renderer, 800, 600);
        int l = 800, t = 600, r = -1, b = -1;
        for (int y = 0; y < 600; ++y)
            for (int x = 0; x < 800; ++x) {
                const uint8_t* q = &p[(size_t(y) * 800 + size_t(x)) * 4];
                if (q[0] == 60 && q[1] == 90 && q[2] == 60)
                    continue;
                l = std::min(l, x), t = std::min(t, y), r = std::max(r, x), b = std::max(b, y);
            }
        return std::array<int, 4>{l, t, r, b};
    };
    const std::array<int, 4> one = box(1.0f), half = box(0.5f);
    ASSERT_GE(one[2], one[0]);
    // The 512 square drawn as 256: everything in it halves its distance from the centre (400, 300), give or
    // take the texel that nearest-neighbour scaling leaves out.
    for (int i : {0, 2})
        EXPECT_NEAR(half[i] - 400, (one[i] - 400) / 2.0, 2.5) << i;
    for (int i : {1, 3})
        EXPECT_NEAR(half[i] - 300, (one[i] - 300) / 2.0, 2.5) << i;
    EXPECT_GT(one[2] - one[0], 20); // the zebra is drawn, not only the cross
}

TEST_F(LabViewsTest, AFrameNeedsAnOutputOfTheViewportsSize) {
    useRenderer(320, 240);
    ASSERT_TRUE(lab.setupZoo("blank:16x16"));
    EXPECT_TRUE(sendFrame(lab));
    EXPECT_EQ(lab.views.sceneRect.w, 320);
    EXPECT_EQ(lab.views.sceneRect.h, 240);
    lab.viewportWidth = 300;
    EXPECT_FALSE(sendFrame(lab));
}

TEST(LabFrames, HeaderAlphaAndTheStatisticsWindow) {
    EXPECT_EQ(frameHeader(800, 600), R"({"t":"frame","fmt":"rgba","w":800,"h":600,"n":1920000})");
    std::vector<uint8_t> pixels(16, 7);
    setOpaque(pixels);
    EXPECT_EQ(pixels, (std::vector<uint8_t>{7, 7, 7, 255, 7, 7, 7, 255, 7, 7, 7, 255, 7, 7, 7, 255}));

    FrameStats stats;
    EXPECT_EQ(stats.add(1000, 800, 600, 0.010, 0.002, 0.001, 0.003, 1920000), "");
    EXPECT_EQ(stats.add(3000, 800, 600, 0.020, 0.004, 0.001, 0.001, 1920000), "");
    EXPECT_EQ(stats.add(6000, 800, 600, 0.030, 0.006, 0.001, 0.002, 1920000),
              "[frames] 0.6 a second at 800x600: draw 20.0 ms, read back 4.0, alpha 1.0, send 2.0 (1875 KB)");
    // The next window starts at the frame that closed the last one.
    EXPECT_EQ(stats.add(10999, 64, 64, 0.001, 0.001, 0.001, 0.001, 16384), "");
    EXPECT_NE(stats.add(11000, 64, 64, 0.001, 0.001, 0.001, 0.001, 16384), "");
}

TEST(LabFrames, AReadBackOfAnotherSizeIsRefused) {
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 100, 80, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_Renderer* renderer = RenderScale::createSoftwareRenderer(surface);
    SDL_SetRenderDrawColor(renderer, 10, 20, 30, 40);
    SDL_RenderClear(renderer);
    EXPECT_TRUE(readFrame(renderer, 120, 80).empty());
    EXPECT_TRUE(readFrame(renderer, 100, 60).empty());
    const std::vector<uint8_t> pixels = readFrame(renderer, 100, 80);
    ASSERT_EQ(pixels.size(), 100u * 80u * 4u);
    EXPECT_EQ((std::vector<uint8_t>(pixels.begin(), pixels.begin() + 3)), (std::vector<uint8_t>{10, 20, 30}));
    RenderScale::destroyRenderer(renderer);
    SDL_FreeSurface(surface);
}

} // namespace

} // namespace kx1
