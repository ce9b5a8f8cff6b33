// Placed objects: records, type data, recolouring, loading a zoo, timers, picking and the ground painter.

#include "objects/PlacedObjects.h"

#include "../assets/AnimationFixtures.h"
#include "../foundation/ArtFixtures.h"
#include "StateFixture.h"
#include "TestFiles.h"
#include "assets/Animation.h"
#include "foundation/Extras.h"
#include "render/RenderScale.h"
#include "worldcore/WorldMap.h"
#include "worldcore/WorldRenderer.h"
#include "worldcore/ZooReader.h"

#include <gtest/gtest.h>

#include <climits>

namespace kx1 {

namespace {

using testkit::ArtGame;
using Entries = ArtGame::Entries;

const std::string kPal = "objects/pal/full.pal";

// A palette of n entries whose entry i is (base + i, i, 0).
std::string palette(int n, uint8_t base) {
    std::vector<uint32_t> c;
    for (int i = 0; i < n; ++i)
        c.push_back(testkit::rgb(uint8_t(base + i), uint8_t(i), 0));
    return testkit::palFile(c);
}

// An animation "<folder>/<name>.ani" in the view directions (the four diagonal ones unless given) of `frames`
// frames w x h of index 2, each anchored at its bottom centre.
Entries animation(const std::string& folder, int frames, uint32_t frameTime, int w = 4, int h = 4,
                  const std::vector<std::string>& views = {"NE", "SE", "SW", "NW"}) {
    std::vector<std::string> parts;
    for (size_t at = 0, next; at <= folder.size(); at = next + 1) {
        next = folder.find('/', at);
        if (next == std::string::npos)
            next = folder.size();
        parts.push_back(folder.substr(at, next - at));
    }
    Entries out = {{folder + "/" + parts.back() + ".ani", testkit::aniFile({parts, views, -w / 2, w / 2, -h, 0})}};
    for (const std::string& v : views) {
        testkit::ArtFile f;
        f.palette = kPal;
        f.frameTime = frameTime;
        for (int i = 0; i < frames; ++i)
            f.frames.push_back(animtest::solid(w, h, 2, int16_t(w / 2), int16_t(h)));
        out.push_back({folder + "/" + v, testkit::graphicFile(f)});
    }
    return out;
}

Entries operator+(Entries a, const Entries& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

const char kBuildingAi[] = "[roof]\r\nncolors = 16\r\npal = objects/pal/red.pal\r\npal = objects/pal/blue.pal\r\n"
                           "ui_info = redui\r\nui_info = blueui\r\n"
                           "[redui]\r\nforecolor = 200;10;20\r\n[blueui]\r\nforecolor = 10;10\r\n"
                           "[wall]\r\npal = objects/pal/green.pal\r\n";

const char kKiosk[] = "[characteristics/integers]\r\ncIsColorReplaced = 1\r\ncNameID = 7001\r\n"
                      "cUseNumbersInName = 0\r\n"
                      "[colorrep]\r\nreplace = roof\r\nreplace = wall\r\ntitle = 9001\r\n"
                      "defaultpal = objects/pal/blue.pal\r\ndefaultpal = objects/pal/green.pal\r\n"
                      "color = kioskcolors\r\n[kioskcolors]\r\nfullpal = objects/pal/full.pal\r\n";

// The game: a restaurant, a trash can with a half art, a recolourable kiosk, a big hall, a rock with a random
// use and an explosion, and a box whose idle key names a full path.
Entries game() {
    return Entries{
               {kPal, palette(256, 0)},
               {"objects/pal/red.pal", palette(17, 100)},
               {"objects/pal/blue.pal", palette(17, 150)},
               {"objects/pal/green.pal", palette(17, 200)},
               {"building.ai", kBuildingAi},
               {"scenery/building/kiosk.ai", kKiosk},
               {"scenery/building/restrant.ai",
                "[characteristics/integers]\r\ncNameID = 7002\r\n[characteristics/floats]\r\ncDefaultCost = 4.5\r\n"},
               {"scenery/other/trshcan.ai", "[characteristics/integers]\r\ncNameID = 7003\r\n"},
               {"scenery/building/ride.ai", "[characteristics/integers]\r\ncNameID = 7002\r\n[animations]\r\nidle = "
                                            "objects/restrant/idle/idle.ani\r\n"
                                            "[defaultlcid]\r\nlcid = 1033\r\n[1033]\r\ncName = Merry-go-round\r\n"},
               {"scenery/building/hall.ai", "[characteristics/integers]\r\ncFootprintX = 6\r\ncFootprintY = 2\r\n"},
               {"scenery/rocks/rock.ai",
                "[characteristics/integers]\r\ncRandomUse = 1\r\ncMinUsePeriod = 20\r\ncMaxUsePeriod = 60\r\n"
                "cUseAnimCount = 2\r\n[animations]\r\nexplode = objects/blast/blast.ani\r\n"},
               {"scenery/other/box.ai", "[animations]\r\nidle = Objects/Crate/Idle/Idle.ani\r\n"},
               {"scenery/other/lamp.ai", "[characteristics/integers]\r\ncNameID = 7004\r\n"}} +
           animation("objects/restrant/idle", 1, 100) + animation("objects/trshcan/idle", 1, 100) +
           animation("objects/trshcan/half", 1, 100) + animation("objects/kiosk/idle", 1, 100) +
           animation("objects/hall/idle", 1, 100, 24, 8) + animation("objects/rock/idle", 1, 100) +
           animation("objects/rock/used", 4, 250) + animation("objects/blast", 3, 100) +
           animation("objects/crate/idle", 1, 100) + animation("objects/lamp/idle", 1, 100, 4, 4, {"N"});
}

class PlacedObjectsTest : public testkit::StateTest {
protected:
    void SetUp() override {
        art = std::make_unique<ArtGame>(game());
        objects.setResources(&art->resources());
        view.rotation = 3; // world x and y are the view's axes
        view.halfWidth = view.halfHeight = 0;
        view.camX = 128;
        view.camY = 64;
    }
    PlacedObjects::Object& last() { return objects.objects.back(); }

    std::unique_ptr<ArtGame> art;
    PlacedObjects objects;
    WorldRenderer view;
    WorldMap map;
};

TEST_F(PlacedObjectsTest, AddSplitsTheTypePathAndNumbersBuildings) {
    for (const char* refused : {"scenery/other", "trshcan.ai", "scenery/other/missing.ai"})
        EXPECT_FALSE(objects.add(refused, 1, 1, 0)) << refused;
    EXPECT_TRUE(objects.objects.empty());
    EXPECT_EQ(objects.nextId, 1);

    objects.clock = 12.5;
    ASSERT_TRUE(objects.add("scenery/building/restrant", 2.5f, 3.5f, 9));
    const PlacedObjects::Object& first = last();
    EXPECT_EQ(first.entityClass, "building");
    EXPECT_EQ(first.subtype, "building");
    EXPECT_EQ(first.typeName, "restrant");
    EXPECT_EQ(first.definitionExtension, ".ai");
    EXPECT_EQ(first.definitionPath(), "scenery/building/restrant.ai");
    EXPECT_EQ(first.facing, 1);
    EXPECT_TRUE(first.playerBuilt);
    EXPECT_EQ(first.id, 1);
    EXPECT_EQ(first.placedAt, 12.5);
    EXPECT_EQ(first.nameId, 7002);
    EXPECT_FLOAT_EQ(first.price, 4.5f);
    EXPECT_TRUE(first.displayName.ends_with(" 1"));

    ASSERT_TRUE(objects.add("scenery/building/restrant.ai", 4, 4, 0));
    EXPECT_TRUE(last().displayName.ends_with(" 2"));
    objects.remove(1);
    objects.remove(0);
    ASSERT_TRUE(objects.add("scenery/building/restrant.ai", 4, 4, 0));
    EXPECT_TRUE(last().displayName.ends_with(" 3"));
    EXPECT_EQ(last().id, 3);
    // A building no buy list names goes by its file's own name, as the catalogue would name it.
    ASSERT_TRUE(objects.add("scenery/building/ride.ai", 6, 6, 0));
    EXPECT_EQ(last().displayName, "Merry-go-round 1");

    // Scenery is of class "objects" unless the gate hook says otherwise; a gate is a building.
    objects.isGate = [](const std::string& name) { return name == "box"; };
    ASSERT_TRUE(objects.add("scenery/other/trshcan.ai", 1, 1, 0));
    EXPECT_EQ(last().entityClass, "objects");
    EXPECT_EQ(last().price, -1);
    ASSERT_TRUE(objects.add("scenery/other/box.ai", 1, 1, 0));
    EXPECT_EQ(last().entityClass, "building");
    // The idle key's full path, without its extension and lower-cased.
    EXPECT_EQ(last().idleArt, objects.animations.at("objects/crate/idle/idle"));
}

TEST_F(PlacedObjectsTest, RemoveAndClear) {
    ASSERT_TRUE(objects.add("scenery/other/trshcan.ai", 1, 1, 0));
    ASSERT_TRUE(objects.add("scenery/other/trshcan.ai", 2, 2, 0));
    objects.hovered = 0;
    objects.remove(-1);
    objects.remove(2);
    EXPECT_EQ(objects.objects.size(), 2u);
    EXPECT_EQ(objects.hovered, 0);
    objects.remove(1); // another object was hovered: still cleared
    EXPECT_EQ(objects.hovered, -1);
    EXPECT_EQ(objects.objects.size(), 1u);

    // Clearing forgets the cached art; the animations stay the manager's and are still usable.
    Animation* idle = last().idleArt;
    objects.clear();
    EXPECT_TRUE(objects.objects.empty());
    EXPECT_TRUE(objects.animations.empty());
    EXPECT_EQ(objects.nextId, 1);
    animtest::Canvas canvas;
    EXPECT_TRUE(idle->draw(canvas.renderer, 10, 10, CompassDirection::NE));
}

TEST_F(PlacedObjectsTest, RecolouredBuildingsTakeTheirSlotsPalettes) {
    const PlacedObjects::ColorReplacement* table = objects.colors("scenery/building/kiosk.ai");
    ASSERT_TRUE(table);
    EXPECT_EQ(table->fullPalette, kPal);
    EXPECT_EQ(table->firstColor, 232);
    ASSERT_EQ(table->slots.size(), 2u);
    EXPECT_EQ(table->slots[0].titleId, 9001);
    EXPECT_EQ(table->slots[1].titleId, 0);
    EXPECT_EQ(table->slots[0].defaultIndex, 1);
    EXPECT_EQ(table->slots[0].uiColors, (std::vector<uint32_t>{0xFF140AC8u, 0xFF000000u}));
    EXPECT_EQ(table->slots[1].uiColors, (std::vector<uint32_t>{0xFF000000u}));
    EXPECT_EQ(objects.colors("scenery/building/restrant.ai"), nullptr);

    ASSERT_TRUE(objects.add("scenery/building/kiosk.ai", 1, 1, 0));
    PlacedObjects::Object& kiosk = last();
    const std::string key = "objects/kiosk/idle/idle#1#0";
    ASSERT_TRUE(objects.recolored.count(key));
    Animation* defaultArt = objects.recolored.at(key);
    ASSERT_TRUE(defaultArt);
    EXPECT_EQ(kiosk.idleArt, defaultArt);
    EXPECT_EQ(kiosk.displayName, ""); // numbering switched off, no catalogue item and no text

    // Entries 232 to 247 come from entries 1 to 16 of the slot's palette, the next slot's from 248 on.
    const Pallet* made = art->pallets().getPallet(kPal + "#" + key);
    ASSERT_TRUE(made);
    const Pallet* blue = art->pallets().getPallet("objects/pal/blue.pal");
    const Pallet* green = art->pallets().getPallet("objects/pal/green.pal");
    const Pallet* full = art->pallets().getPallet(kPal);
    EXPECT_EQ(made->colors[231], full->colors[231]);
    for (int k = 0; k < 16; ++k)
        EXPECT_EQ(made->colors[232 + k], blue->colors[k + 1]) << k;
    for (int k = 0; k < 8; ++k)
        EXPECT_EQ(made->colors[248 + k], green->colors[k + 1]) << k;

    objects.setColor(kiosk, 0, 0);
    EXPECT_EQ(kiosk.colorChoices, (std::vector<int>{0, -1}));
    EXPECT_TRUE(objects.recolored.count("objects/kiosk/idle/idle#0#0"));
    EXPECT_NE(kiosk.idleArt, defaultArt);

    // An index outside the slot's palettes is stored, but the default shows.
    objects.setColor(kiosk, 0, 99);
    EXPECT_EQ(kiosk.colorChoices[0], 99);
    EXPECT_EQ(objects.color(kiosk, 0), 1);
    EXPECT_EQ(kiosk.idleArt, defaultArt);
    for (int slot : {-1, 2}) {
        objects.setColor(kiosk, slot, 0);
        EXPECT_EQ(objects.color(kiosk, slot), -1);
    }
    EXPECT_EQ(kiosk.colorChoices.size(), 2u);
}

TEST_F(PlacedObjectsTest, ReloadedDataMakesTheArtAgain) {
    ASSERT_TRUE(objects.add("scenery/building/kiosk.ai", 1, 1, 0));
    ASSERT_TRUE(objects.add("scenery/other/trshcan.ai", 2, 2, 0));
    // The manager deletes every animation it owns, as a reload of the data does.
    art->resources().clearAnimations();
    objects.tick(0.1f);
    ASSERT_TRUE(objects.objects[0].idleArt);
    ASSERT_TRUE(objects.objects[1].idleArt);
    animtest::Canvas canvas;
    EXPECT_TRUE(objects.objects[0].idleArt->draw(canvas.renderer, 10, 10, CompassDirection::NE));
    EXPECT_TRUE(objects.objects[1].idleArt->draw(canvas.renderer, 10, 10, CompassDirection::NE));
    EXPECT_TRUE(objects.recolored.count("objects/kiosk/idle/idle#1#0"));
}

TEST_F(PlacedObjectsTest, LoadTakesTheZoosObjectsWithArt) {
    ZooReader zoo;
    auto entity = [](const char* cls, const char* type, const char* name, uint32_t id) {
        ZooReader::Entity e;
        e.className = cls;
        e.typeName = type;
        e.itemName = name;
        e.id = id;
        e.x = 128;
        e.y = 96;
        e.z = 32;
        e.facing = 3;
        e.name = "Old bin";
        return e;
    };
    zoo.entities = {entity("objects", "other", "trshcan", 7),  entity("food", "food", "hay", 50),
                    entity("objects", "other", "trash", 51),   entity("scenery", "other", "trshcan", 7),
                    entity("scenery", "other", "nothing", 60), entity("building", "building", "restrant", 2147483646u),
                    entity("objects", "other", "trshcan", 0),  entity("objects", "other", "trshcan", 4000000000u)};
    zoo.entities[0].rubbleList = {1, 2};
    zoo.entities[0].rubbleWord = 9;
    testkit::LogCapture log;
    objects.load(zoo, &art->resources());
    EXPECT_TRUE(log.contains("[PlacedObjects] 5 objects with art"));
    ASSERT_EQ(objects.objects.size(), 5u);
    const PlacedObjects::Object& first = objects.objects[0];
    EXPECT_EQ(first.id, 7);
    EXPECT_FLOAT_EQ(first.x, 2);
    EXPECT_FLOAT_EQ(first.y, 1.5f);
    EXPECT_FLOAT_EQ(first.height, 2);
    EXPECT_EQ(first.facing, 3);
    EXPECT_EQ(first.label, "Old bin");
    EXPECT_EQ(first.displayName, "Old bin");
    EXPECT_FALSE(first.playerBuilt);
    EXPECT_EQ(first.entityList, (std::vector<int>{1, 2}));
    EXPECT_EQ(first.entityWord, 9);
    EXPECT_TRUE(first.fillLevels);
    EXPECT_TRUE(first.halfArt);
    // The largest id fits; the duplicate and the ids out of range get the next one, which reaches the top of
    // the range, and then the lowest free id.
    EXPECT_EQ(objects.objects[2].id, 2147483646);
    EXPECT_EQ(objects.objects[1].id, INT_MAX);
    EXPECT_EQ(objects.objects[3].id, 1);
    EXPECT_EQ(objects.objects[4].id, 2);
}

TEST_F(PlacedObjectsTest, TimersPlayUsesAndExplosions) {
    ASSERT_TRUE(objects.add("scenery/rocks/rock.ai", 1, 1, 0));
    PlacedObjects::Object& rock = last();
    ASSERT_TRUE(rock.randomUse && rock.useArt);
    EXPECT_EQ(rock.useAnimCount, 2);
    EXPECT_GE(rock.nextUseWait, 20);
    EXPECT_LE(rock.nextUseWait, 60);

    const PlacedObjects::Object before = rock;
    for (float dt : {0.0f, -1.0f}) {
        objects.tick(dt);
        EXPECT_EQ(rock.idleClock, before.idleClock);
        EXPECT_EQ(rock.nextUseWait, before.nextUseWait);
    }

    // The use lasts 4 frames x 250 ms x 2 = 2 s. One long step ends a use, waits and starts the next: the wait
    // is the generator's second draw (the first was made when the rock was placed).
    std::mt19937 replay(2001);
    replay();
    const float wait = 20 + float(replay() >> 8) * (1.0f / 16777216.0f) * 40;
    rock.randomUsePlaying = true;
    rock.randomUseClock = 1.5;
    objects.tick(0.5f + wait + 0.25f);
    EXPECT_TRUE(rock.randomUsePlaying);
    EXPECT_TRUE(rock.randomUseStarted);
    EXPECT_NEAR(rock.randomUseClock, 0.25, 1e-3);
    objects.tick(0.25f);
    EXPECT_FALSE(rock.randomUseStarted);
    EXPECT_EQ(rock.animFrame(rock.useArt), 2);
    EXPECT_EQ(rock.animFrame(rock.idleArt), 0); // one frame
    EXPECT_EQ(rock.animFrame(nullptr), 0);

    // An explosion holds its last frame until its time is over.
    objects.explode(rock);
    ASSERT_TRUE(rock.explodeArt);
    EXPECT_EQ(rock.explodeClock, 0);
    objects.tick(0.29f);
    EXPECT_NEAR(rock.explodeClock, 0.29f, 1e-6);
    objects.tick(0.02f);
    EXPECT_EQ(rock.explodeClock, -1);
    PlacedObjects::Object& bin = (objects.add("scenery/other/trshcan.ai", 2, 2, 0), last());
    objects.explode(bin);
    EXPECT_EQ(bin.explodeArt, nullptr);
    EXPECT_EQ(bin.explodeClock, -1);
}

TEST_F(PlacedObjectsTest, OccupiedUseClockRunsOnlyWhileItStaysOccupied) {
    ASSERT_TRUE(objects.add("scenery/rocks/rock.ai", 1, 1, 0));
    PlacedObjects::Object& rock = last();
    rock.nextUseWait = 1000;
    rock.occupied = true;
    objects.tick(0.25f);
    EXPECT_EQ(rock.useClock, 0);
    objects.tick(0.25f);
    EXPECT_EQ(rock.useClock, 0.25);
    EXPECT_EQ(rock.animFrame(rock.useArt), 1);
    rock.occupied = false;
    objects.tick(0.25f);
    EXPECT_EQ(rock.useClock, 0);
}

// Records every sprite drawn, in order, with paint callbacks as null animations.
struct DrawLog {
    explicit DrawLog() {
        Animation::lightingActive = true;
        ExtraFlags::daynight = true;
        Animation::drawObserver = [this](SDL_Renderer*, Animation* a, float x, float y, CompassDirection, int frame) {
            drawn.push_back({a, x, y, frame});
        };
    }
    struct Entry {
        Animation* animation;
        float x, y;
        int frame;
    };
    std::vector<Entry> drawn;
};

TEST_F(PlacedObjectsTest, PickAnswersTheNearestVisibleObject) {
    ASSERT_TRUE(objects.add("scenery/other/trshcan.ai", 2, 2, 0));
    ASSERT_TRUE(objects.add("scenery/other/trshcan.ai", 2.05f, 2.05f, 0));
    const WorldRenderer::Screen near = view.worldToScreen(2.05f, 2.05f, 0);
    // A point covered by both frames.
    const float px = near.x, py = near.y - 2;
    EXPECT_EQ(objects.pick(px, py, view, map), 1);
    objects.objects[1].hidden = true;
    EXPECT_EQ(objects.pick(px, py, view, map), 0);
    objects.objects[0].hidden = true;
    EXPECT_EQ(objects.pick(px, py, view, map), -1);
    objects.objects[0].hidden = false;
    objects.objects[0].playerBuilt = false;
    objects.objects[0].entityClass = "building";
    EXPECT_EQ(objects.pick(px, py, view, map), -1);
    EXPECT_EQ(objects.pick(0, 0, view, map), -1);
}

TEST_F(PlacedObjectsTest, DrawShowsFillLevelsStripsBigBuildingsAndPrunes) {
    animtest::Canvas canvas;
    ASSERT_TRUE(objects.add("scenery/other/trshcan.ai", 2, 2, 0));
    PlacedObjects::Object& bin = last();
    {
        DrawLog log;
        bin.fillAmount = 12;
        objects.draw(canvas.renderer, view, map, {}, {});
        ASSERT_EQ(log.drawn.size(), 1u);
        EXPECT_EQ(log.drawn[0].animation, bin.idleArt);
        bin.fillAmount = 13;
        objects.draw(canvas.renderer, view, map, {}, {});
        ASSERT_EQ(log.drawn.size(), 2u);
        EXPECT_EQ(log.drawn[1].animation, bin.halfArt);
    }

    // A hall 6 wide (footprint x) is cut into strips; a unit beside its left end sorts by the left part's depth.
    objects.clear();
    ASSERT_TRUE(objects.add("scenery/building/hall.ai", 4, 2, 0));
    Animation* hall = last().idleArt;
    std::vector<int> order;
    std::vector<Drawable> list(2);
    // Its footprint's left corner (2.5, 2.5) has depth 5, the front corner (5.5, 2.5) 8 and the right one 7; the
    // object's own depth is 6. The unit at 5.4 lies between the first strip and the second.
    list[0].depth = 5.4f;
    list[0].paint = [&](SDL_Renderer*) { order.push_back(-1); };
    list[1].depth = 7.9f;
    list[1].paint = [&](SDL_Renderer*) { order.push_back(-2); };
    {
        DrawLog log;
        Animation::drawObserver = [&](SDL_Renderer*, Animation* a, float, float, CompassDirection, int) {
            order.push_back(a == hall ? 1 : 0);
        };
        objects.draw(canvas.renderer, view, map, list, {});
        const int strips = int(std::count(order.begin(), order.end(), 1));
        EXPECT_GE(strips, 3);
        ASSERT_EQ(order.size(), size_t(strips) + 2);
        EXPECT_EQ(order[0], 1);
        EXPECT_EQ(order[1], -1);
        EXPECT_EQ(order.back(), -2);
    }
    // The strips paint the whole sprite between them.
    canvas.clear();
    objects.draw(canvas.renderer, view, map, {}, {});
    const WorldRenderer::Screen at = view.worldToScreen(4, 2, 0);
    EXPECT_EQ(canvas.covered(), (std::array<int, 4>{int(at.x) - 12, int(at.y) - 8, 24, 8}));

    // Pruning leaves out an object whose frame lies left of the screen, never a paint callback.
    objects.clear();
    ASSERT_TRUE(objects.add("scenery/other/trshcan.ai", 1, 8, 0)); // screen x 128 + 32 x (1 - 8) = -96
    order.clear();
    std::vector<Drawable> far(1);
    far[0].x = -5000;
    far[0].paint = [&](SDL_Renderer*) { order.push_back(-1); };
    {
        DrawLog log;
        objects.draw(canvas.renderer, view, map, far, {});
        EXPECT_TRUE(log.drawn.empty());
        EXPECT_EQ(order, (std::vector<int>{-1}));
        PlacedObjects::useSpritePruning(false);
        objects.draw(canvas.renderer, view, map, far, {});
        PlacedObjects::useSpritePruning(true);
        EXPECT_EQ(log.drawn.size(), 1u);
        EXPECT_TRUE(groundCulling());
    }
}

// Art with only its "N" view has no view for half the facings a turned view asks; it shows in that one view in
// every rotation, drawn and picked where it stands.
TEST_F(PlacedObjectsTest, SingleViewArtShowsInEveryRotation) {
    animtest::Canvas canvas;
    ASSERT_TRUE(objects.add("scenery/other/lamp.ai", 2, 2, 0));
    for (int rotation = 0; rotation < 4; ++rotation) {
        SCOPED_TRACE(rotation);
        view.rotation = rotation;
        // The camera keeps the lamp in the middle of the canvas.
        const WorldRenderer::Screen off = view.worldToScreen(2, 2, 0);
        view.camX += 128 - int(off.x);
        view.camY += 128 - int(off.y);
        canvas.clear();
        objects.draw(canvas.renderer, view, map, {}, {});
        const WorldRenderer::Screen at = view.worldToScreen(2, 2, 0);
        EXPECT_EQ(canvas.covered(), (std::array<int, 4>{int(at.x) - 2, int(at.y) - 4, 4, 4}));
        EXPECT_EQ(objects.pick(at.x, at.y - 2, view, map), 0);
    }
}

TEST_F(PlacedObjectsTest, HoverTintSelectionMarkAndTanks) {
    animtest::Canvas canvas;
    ASSERT_TRUE(objects.add("scenery/other/trshcan.ai", 2, 2, 0));
    ASSERT_TRUE(objects.add("scenery/other/box.ai", 3, 2, 0));
    objects.selectedId = 2;
    objects.selectionArt = objects.objects[0].halfArt;
    objects.hovered = 0;
    canvas.clear();
    objects.draw(canvas.renderer, view, map, {}, {});
    const WorldRenderer::Screen bin = view.worldToScreen(2, 2, 0);
    // Index 2 of the palette is (2, 2, 0); the hover tint keeps red and scales green by 60/255.
    EXPECT_EQ(canvas.at(int(bin.x), int(bin.y) - 1), 0xFF000002u);
    const WorldRenderer::Screen box = view.worldToScreen(3, 2, 0);
    EXPECT_NE(canvas.at(int(box.x), int(box.y) - 41), 0u); // the marker 40 above the box

    // Objects in a tank without surface flag or underwater art are left to the tank pass.
    objects.selectedId = -1;
    objects.tankAt = [](float x, float) { return x < 2.5f ? 5 : -1; };
    DrawLog log;
    objects.draw(canvas.renderer, view, map, {}, {});
    ASSERT_EQ(log.drawn.size(), 1u);
    EXPECT_EQ(log.drawn[0].animation, objects.objects[1].idleArt);
    log.drawn.clear();
    objects.drawTankContents(canvas.renderer, view, map, 5, true, 0, {});
    EXPECT_TRUE(log.drawn.empty());
    objects.drawTankContents(canvas.renderer, view, map, 5, false, 0, {});
    ASSERT_EQ(log.drawn.size(), 1u);
    EXPECT_EQ(log.drawn[0].animation, objects.objects[0].idleArt);
    log.drawn.clear();
    objects.drawTankContents(canvas.renderer, view, map, 5, false, 0, [](const std::string&) { return true; });
    EXPECT_TRUE(log.drawn.empty());
}

} // namespace

} // namespace kx1
