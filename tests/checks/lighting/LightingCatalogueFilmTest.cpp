// The catalogue film's plan: its segments, hours, turns and captions at their edge frames, the file stems and the
// native item list it groups, the item and walkway grids and the effect guests' animations; and the showcase
// and effects scenes built on the sample game's test zoo.

#include "checks/lighting/LightingCatalogueFilm.h"

#include "../CheckZoo.h"
#include "world/World.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace kx1 {

namespace {

using namespace LightingCatalogueFilm;

// Each row sits on a frame where something changes, or on the last frame before it. At 24 frames a
// second the first segment's 2304 frames carry a whole day from noon, so frame 1152 is midnight
// and frame 2303 stands at 12 - 24/2304 = 11.98958. Each of the ten groups then lasts 240 frames
// with a quarter turn every 60: group 1 starts at 2304 and turns at 2364, 2424 and 2484. The
// effects take the last 336 frames, 4704 to 5039, turning every 84.
TEST(LightingCatalogueFilm, TheSegmentsHoursAndTurnsChangeOnTheirFrames) {
    const std::string day = "Day and night - full cycle at 7.5x preview speed";
    const std::string effects = "Native electric shocks and camera flashes - cosmetic lighting";
    const auto group = [](int g) {
        return "Native windows, signs, lamps, fire and water - group " + std::to_string(g) + " of 10";
    };
    struct Row {
        int index, segment;
        std::string caption;
        // In the effects segment the hour jumps from 17.5 to midnight at frame 4824, 120 frames
        // in. That falls inside the second view, which began at 4788, so the hour and the turn
        // must be worked out separately.
        double hour;
        int turns;
    } rows[] = {
        {0, 0, day, 12, 0},           {1152, 0, day, 0, 0},         {2303, 0, day, 11.98958, 0},
        {2304, 1, group(1), 0, 0},    {2363, 1, group(1), 0, 0},    {2364, 1, group(1), 0, 1},
        {2424, 1, group(1), 0, 2},    {2484, 1, group(1), 0, 3},    {2543, 1, group(1), 0, 3},
        {2544, 2, group(2), 0, 0},    {4703, 10, group(10), 0, 3},  {4704, 11, effects, 17.5, 0},
        {4787, 11, effects, 17.5, 0}, {4788, 11, effects, 17.5, 1}, {4823, 11, effects, 17.5, 1},
        {4824, 11, effects, 0, 1},    {4956, 11, effects, 0, 3},    {5039, 11, effects, 0, 3},
    };
    for (const Row& r : rows) {
        const Frame f = frame(r.index);
        EXPECT_EQ(f.segment, r.segment) << r.index;
        EXPECT_EQ(f.caption, r.caption) << r.index;
        EXPECT_NEAR(f.hour, r.hour, 1e-4) << r.index;
        EXPECT_EQ(f.turns, r.turns) << r.index;
    }
}

// The dot must belong to the last component, so a.b in a folder name cuts nothing, and only the
// last dot counts, so b.c.ai keeps b.c. A part after a colon goes before the extension does:
// jappond.ai:frag.cfg becomes jappond, not jappond.ai:frag. A leading dot starts no extension, and
// a path ending in a slash has an empty stem.
TEST(LightingCatalogueFilm, AFileStemIsTheLastComponentWithoutItsExtension) {
    const std::pair<const char*, const char*> cases[] = {
        {"scenery/building/carousal.ai", "carousal"},
        {"scenery\\other\\lamp.ai", "lamp"},
        {"objects/a.b/fount2", "fount2"},
        {"x/jappond.ai:frag.cfg", "jappond"},
        {"x/b.c.ai", "b.c"},
        {"x/.hidden", ".hidden"},
        {"x/.", "."},
        {"x/..", ".."},
        {"lightho", "lightho"},
        {"x/", ""},
    };
    for (auto [name, stem] : cases)
        EXPECT_EQ(fileStem(name), stem) << name;
}

LightingAssets::Definition definition(int id, const char* name) {
    LightingAssets::Definition d;
    d.id = id;
    d.objectName = name;
    return d;
}

// The ids 199, 200, 499 and 500 mark the edges: a definition counts from 200 up to 499. The result
// follows the registry, not the catalogue or the id, so lamp comes last because its entries 199
// and 9000 are passed over and 200 stands near the end.
TEST(LightingCatalogueFilm, TheNativeListTakesOneItemPerDefinitionInRegistryOrder) {
    // Two files share the stem restrant, and the earlier one in this list is taken. The santa item
    // stays out although its definition, 250, is in range and its file is listed, while edge fails
    // on its id alone.
    const std::vector<std::string> catalogue = {"scenery/other/lamp.ai",    "scenery/building/restrant.ai",
                                                "scenery/other/santa.ai",   "objects/old/restrant.ai",
                                                "scenery/building/edge.ai", "scenery/building/carousal.ai"};
    const std::vector<LightingAssets::Definition> registry = {
        definition(300, "restrant"), definition(199, "lamp"),     definition(500, "edge"), definition(250, "santa"),
        definition(260, "nothing"),  definition(499, "carousal"), definition(200, "lamp"), definition(9000, "lamp"),
    };
    EXPECT_EQ(nativeItems(registry, catalogue),
              (std::vector<std::string>{"scenery/building/restrant.ai", "scenery/building/carousal.ai",
                                        "scenery/other/lamp.ai"}));
}

// Segment g from 1 to 10 shows items 11(g-1) to 11g-1 of the native list, so 25 items fill two
// groups and leave three for the third. A group past the end of the list is empty rather than an
// error. Segment 0 ignores the native list and has its own twelve showcase items, and segment 11,
// the effects, has none.
TEST(LightingCatalogueFilm, GroupsTakeElevenItemsEachAndStopAtTen) {
    std::vector<std::string> native;
    for (int i = 0; i < 25; ++i)
        native.push_back("item" + std::to_string(i));
    EXPECT_EQ(sceneItems(1, native).size(), 11u);
    EXPECT_EQ(sceneItems(2, native).front(), "item11");
    EXPECT_EQ(sceneItems(3, native), (std::vector<std::string>{"item22", "item23", "item24"}));
    EXPECT_TRUE(sceneItems(4, native).empty());
    EXPECT_TRUE(sceneItems(11, native).empty());
    EXPECT_EQ(sceneItems(0, native).size(), 12u);
    EXPECT_EQ(sceneItems(0, native).front(), "scenery/building/carousal.ai");
    EXPECT_EQ(sceneItems(0, native).back(), "scenery/other/dgate.ai");
    for (int i = 25; i < 130; ++i)
        native.push_back("item" + std::to_string(i));
    EXPECT_EQ(sceneItems(10, native).back(), "item109"); // beyond 110 nothing is shown
}

// Items stand four to a row, 6 tiles apart both ways from (30.5, 32.5): item 11 is column 3 of row
// 2, so x = 30.5 + 18 and y = 32.5 + 12.
TEST(LightingCatalogueFilm, TheGridsLieBetweenEachOther) {
    const std::pair<int, std::pair<float, float>> spots[] = {
        {0, {30.5f, 32.5f}}, {3, {48.5f, 32.5f}}, {4, {30.5f, 38.5f}}, {11, {48.5f, 44.5f}}};
    for (auto [k, xy] : spots) {
        EXPECT_FLOAT_EQ(itemSpot(k).x, xy.first) << k;
        EXPECT_FLOAT_EQ(itemSpot(k).y, xy.second) << k;
    }
    int tiles = 0;
    for (int y = 0; y < 100; ++y)
        for (int x = 0; x < 100; ++x)
            tiles += walkway(x, y) ? 1 : 0;
    // Five columns run 23 tiles from y 28 to 50, and four rows run 28 tiles from x 27 to 54. The
    // 20 crossings are in both sums, so they are taken off once: 115 + 112 - 20 = 207.
    EXPECT_EQ(tiles, 5 * 23 + 4 * 28 - 5 * 4); // columns 28..52 and rows 30..48, their crossings once
    // These are end tiles of the walkways; the next line takes the tiles one step beyond such
    // ends, and one tile inside a block between them.
    EXPECT_TRUE(walkway(27, 30) && walkway(54, 48) && walkway(28, 28) && walkway(52, 50));
    EXPECT_FALSE(walkway(26, 30) || walkway(55, 30) || walkway(28, 27) || walkway(28, 51) || walkway(31, 33));
}

// Only men alternate by their place in the row, shocked at even places and photographing at odd
// ones. A type without an effect of its own, even an empty name, falls back to walking, so a guest
// always has an animation to play.
TEST(LightingCatalogueFilm, EffectGuestsShockOrPhotographByType) {
    for (int g = 0; g < 8; ++g)
        EXPECT_STREQ(effectGuestAnimation("man", g), g % 2 == 0 ? "fencezap" : "camera") << g;
    EXPECT_STREQ(effectGuestAnimation("woman", 0), "camera");
    EXPECT_STREQ(effectGuestAnimation("boy", 1), "walk");
    EXPECT_STREQ(effectGuestAnimation("", 0), "walk");
}

// The scenes on the sample game: only what could be placed or adopted takes a place in its row.
class LightingCatalogueFilmZoo : public testkit::CheckZoo {};

TEST_F(LightingCatalogueFilmZoo, TheShowcaseAndEffectsScenesLineUpWhatTheGameHas) {
    // The count shows that building a scene calls the draw callback exactly kBuildFrames times.
    int drawn = 0;
    const std::function<void()> draw = [&] { ++drawn; };
    buildScene(world(), 0, {}, draw);
    EXPECT_EQ(drawn, kBuildFrames);
    EXPECT_EQ(world().map.width, 100);
    EXPECT_TRUE(world().paused && world().mapEdit);
    EXPECT_DOUBLE_EQ(world().lightingHour(), 12.0);
    // The sample sells all twelve showcase items, each in its place of the grid.
    const std::vector<PlacedObjects::Object>& objects = world().objects.objects;
    std::vector<std::string> names;
    // The position in the objects list can serve as the grid place because no showcase item is
    // missing on this game; the names are compared as a whole afterwards, in the order sceneItems
    // gives them.
    for (size_t k = 0; k < objects.size(); ++k) {
        names.push_back(objects[k].typeName);
        EXPECT_FLOAT_EQ(objects[k].x, itemSpot(int(k)).x) << objects[k].typeName;
        EXPECT_FLOAT_EQ(objects[k].y, itemSpot(int(k)).y) << objects[k].typeName;
    }
    EXPECT_EQ(names, (std::vector<std::string>{"carousal", "restrant", "dfnt1", "bgrstnd", "lamp", "junrest", "fount2",
                                               "lightho", "xmastree", "campfire", "jappond", "dgate"}));
    ASSERT_EQ(world().animals.members.size(), 3u);
    for (size_t k = 0; k < 3; ++k) {
        const Animals::Member& m = world().animals.members[k];
        EXPECT_FLOAT_EQ(m.x, 34.5f + 3.0f * float(k));
        EXPECT_FLOAT_EQ(m.y, 46.5f);
        EXPECT_EQ(m.animation, "walk");
        EXPECT_FALSE(m.crated || m.egg);
        EXPECT_EQ(m.facingY, -1.0f);
    }
    ASSERT_EQ(world().guests.guests.size(), 8u);
    for (size_t k = 0; k < 8; ++k) {
        const Guests::Guest& g = world().guests.guests[k];
        EXPECT_FALSE(g.hidden);
        EXPECT_FLOAT_EQ(g.x, 30.5f + 2.0f * float(k));
        EXPECT_FLOAT_EQ(g.y, 47.5f);
        EXPECT_EQ(g.animation, "walk");
        EXPECT_EQ(g.dirY, -1.0f);
    }

    // The view is turned first so that the rotation of 0 below proves the next build resets it.
    // The second scene is built over the first, so the empty object list also shows that the
    // showcase items were cleared.
    world().rotateView(2);
    buildScene(world(), 11, {}, draw);
    EXPECT_EQ(world().renderer.rotation, 0);
    EXPECT_DOUBLE_EQ(world().lightingHour(), 0.0);
    EXPECT_TRUE(world().objects.objects.empty());
    // The four prehistoric animals stand in their row, testing the fence.
    ASSERT_EQ(world().animals.members.size(), 4u);
    for (size_t k = 0; k < 4; ++k) {
        const Animals::Member& m = world().animals.members[k];
        EXPECT_FLOAT_EQ(m.x, 34.5f + 4.0f * float(k));
        EXPECT_FLOAT_EQ(m.y, 38.5f);
        EXPECT_EQ(m.animation, "test_fence");
    }
    ASSERT_EQ(world().guests.guests.size(), 8u);
    for (size_t k = 0; k < 8; ++k) {
        const Guests::Guest& g = world().guests.guests[k];
        // A guest holds only an index into the types table, and the name found there decides the
        // expected animation together with the guest's place in the row.
        const std::string type = world().guests.types[size_t(g.type)].name;
        EXPECT_STREQ(g.animation.c_str(), effectGuestAnimation(type, int(k))) << type << " " << k;
        EXPECT_FLOAT_EQ(g.x, 33.5f + 2.0f * float(k));
    }
    // Both scenes were built into the fixture's own world, so the park is loaded again before the
    // test ends.
    ASSERT_TRUE(loadPark());
}

} // namespace

} // namespace kx1
