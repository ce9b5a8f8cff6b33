// Staff as pictures: names in water, the recoloured animations' cache keys, the helicopter's base slices and
// its sorting, the hire preview's colours, and the members in a tank drawn in depth order.

#include "../assets/AnimationFixtures.h"
#include "StaffFixtures.h"
#include "worldcore/WorldRenderer.h"

#include <gtest/gtest.h>

#include <memory>

namespace kx1 {
namespace {

using namespace stafftest;

// An 8 x 8 flat map seen at the rotation that keeps the world's axes: screen x = 32 (x - y) + 128,
// screen y = 16 (x + y) + 48 - 16 h, depth x + y.
struct StaffDraw : ::testing::Test {
    void SetUp() override {
        view.rotation = 3;
        view.mapWidth = view.mapHeight = 12;
        view.halfWidth = 128;
        view.halfHeight = 48;
    }
    // A block of one palette index standing on its bottom middle, in every view, cached under `path`.
    Animation* art(const std::string& path, int index, int w = 16, int h = 24) {
        std::vector<std::pair<std::string, AniFile::Direction*>> list;
        for (const char* name : {"NE", "SE", "SW", "NW", "N", "E", "S", "W"}) {
            std::vector<testkit::ArtFrame> f(1, animtest::solid(w, h, index, int16_t(w / 2), int16_t(h)));
            list.push_back({name, animtest::direction(f, &palette, uint16_t(w), uint16_t(h))});
        }
        owned.push_back(animtest::animation(list));
        zoo.staff.animationCache[path] = owned.back().get();
        return owned.back().get();
    }
    Pallet palette = animtest::ramp();
    std::vector<std::unique_ptr<Animation>> owned;
    WorldRenderer view;
    SmallZoo zoo;
};

TEST_F(StaffDraw, NamesInWaterAndTheCacheKeysOfRecolouredArt) {
    Staff::Member m;
    const struct {
        int level;
        const char* asked;
        const char* shown;
    } cases[] = {{2, "walk", "surfswim"}, {2, "idle", "surfidle"}, {3, "run", "subswim"}, {3, "stand", "subidle"},
                 {3, "feedh", "feedh"},   {0, "walk", "walk"},     {1, "idle", "idle"}};
    for (const auto& c : cases) {
        m.inTank = c.level;
        EXPECT_EQ(Staff::waterName(m, c.asked), c.shown) << c.level << " " << c.asked;
    }

    Staff::Type& t = zoo.staff.types[KeeperType];
    Staff::Member k;
    k.type = KeeperType;
    k.hair = 1;
    k.skin = 2;
    EXPECT_EQ(zoo.staff.animationKey(k, "staff/k/idle"), "staff/k/idle"); // no palettes: plain art
    t.palette = "staff/keeper.pal";
    t.hairPalettes = {"h0", "h1"};
    t.skinPalettes = {"s0", "s1", "s2"};
    EXPECT_EQ(zoo.staff.animationKey(k, "staff/k/idle"), "staff/k/idle#1_2");
    k.hair = 3; // picks the same palette as 1, yet keeps a key of its own
    EXPECT_EQ(zoo.staff.animationKey(k, "staff/k/idle"), "staff/k/idle#3_2");

    // A set without the name falls back to "idle"; without "idle" nothing is drawn. A negative hair read
    // from a save looks its art up without harm.
    t.animations[0] = {{"idle", "staff/k/idle"}};
    Animation* idle = art("staff/k/idle#-5_2", 3);
    k.hair = -5;
    EXPECT_EQ(zoo.staff.animation(k, "walk"), idle);
    t.animations[0].clear();
    EXPECT_EQ(zoo.staff.animation(k, "walk"), nullptr);
}

TEST_F(StaffDraw, TheBaseInSlicesTheHelicopterOnItsPadAndThePreview) {
    Staff::Type& t = zoo.staff.types[HeliType];
    t.animations[0] = {{"idle", "staff/heli/idle"}};
    art("staff/heli/idle", 4);
    Animation base;
    t.baseIdleArt = &base;
    Staff::Member& h = zoo.hire(HeliType, 5.5f, 5.5f);
    std::vector<Fences::Drawable> items;
    zoo.staff.draw(view, zoo.map, items, nullptr);
    // A 3 x 1 base spans 128 pixels across: eight slices of 16, open at both ends.
    ASSERT_EQ(items.size(), 9u);
    EXPECT_LT(items[0].clipLeft, -1e8f);
    EXPECT_FLOAT_EQ(items[1].clipLeft, items[0].clipRight);
    EXPECT_GT(items[7].clipRight, 1e8f);
    for (int i = 0; i < 8; ++i) {
        EXPECT_TRUE(items[size_t(i)].clip);
        EXPECT_LT(items[size_t(i)].depth, items[8].depth) << "the helicopter on its pad sorts in front of slice " << i;
    }
    EXPECT_EQ(items[8].animation, zoo.staff.animationCache["staff/heli/idle"]);

    // In flight above open ground away from the base it sorts by its own depth.
    h.heliPhase = 3;
    h.flightX = 1.5f;
    h.flightY = 1.5f;
    h.flightZ = 8;
    items.clear();
    zoo.staff.draw(view, zoo.map, items, nullptr);
    EXPECT_FLOAT_EQ(items.back().depth, view.worldToScreen(1.5f, 1.5f, 8).depth + 0.02f);

    // The preview: green where it may go, red where it is refused or too dear.
    zoo.staff.members.clear();
    zoo.staff.types[KeeperType].animations[0] = {{"idle", "staff/k/idle"}};
    art("staff/k/idle", 5);
    zoo.staff.ghostType = KeeperType;
    const struct {
        int result;
        bool dear;
        std::array<uint8_t, 4> tint;
    } cases[] = {{0, false, {0, 255, 0, 255}}, {1, false, {255, 60, 60, 255}}, {0, true, {255, 60, 60, 255}}};
    for (const auto& c : cases) {
        zoo.staff.ghostResult = c.result;
        zoo.staff.ghostTooDear = c.dear;
        items.clear();
        zoo.staff.draw(view, zoo.map, items, nullptr);
        ASSERT_EQ(items.size(), 1u);
        EXPECT_TRUE(items[0].tinted);
        EXPECT_EQ(items[0].tint, c.tint);
    }
}

TEST_F(StaffDraw, MembersInATankAreDrawnNearestLast) {
    Staff::Type& t = zoo.staff.types[MarineType];
    t.animations[0] = {{"idle", "staff/m/idle"}, {"walk", "staff/m/walk"}};
    t.animations[1] = {{"idle", "staff/f/idle"}};
    t.hasFemaleArt = true;
    art("staff/m/idle", 6, 40, 40);
    art("staff/f/idle", 7, 40, 40);
    Staff::Member& back = zoo.hire(MarineType, 3.5f, 3.5f);
    Staff::Member& front = zoo.hire(MarineType, 3.6f, 3.6f);
    zoo.hire(MarineType, 6.5f, 6.5f); // on land: not in the tank's pass
    front.female = true;
    // The nearer member comes first in hire order and must still be painted last.
    std::swap(zoo.staff.members[0], zoo.staff.members[1]);
    for (Staff::Member& m : zoo.staff.members)
        if (m.x < 5) {
            m.tank = 2;
            m.inTank = 3;
        }
    (void)back;
    animtest::Canvas canvas;
    zoo.staff.drawTankContents(canvas.renderer, view, zoo.map, 2, false);
    const WorldRenderer::Screen s = view.worldToScreen(3.55f, 3.55f, 0);
    EXPECT_EQ(canvas.at(int(s.x), int(s.y) - 10), animtest::shown(palette, 7));
    EXPECT_EQ(zoo.staff.drawOnlyId, -2);
    // Outside the tank pass they are not drawn at all; the land member is.
    std::vector<Fences::Drawable> items;
    zoo.staff.draw(view, zoo.map, items, nullptr);
    EXPECT_EQ(items.size(), 1u);
}

} // namespace
} // namespace kx1
