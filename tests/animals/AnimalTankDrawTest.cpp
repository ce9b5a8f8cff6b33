// The animals inside a tank, drawn in the tank's view and cut to its water: the two layers, the fast path
// for sprites wholly in the water, the collapsed strips, the tank draw cache and the water outline.

#include "../assets/AnimationFixtures.h"
#include "AnimalFixtures.h"
#include "animals/AnimalTank.h"
#include "foundation/Extras.h"
#include "render/RenderScale.h"
#include "worldcore/WorldRenderer.h"

#include <gtest/gtest.h>

#include <memory>

namespace kx1 {
namespace {

// A tank over tiles 4..7 x 4..7, floor 0 and surface 3, on a flat 16 x 16 map seen at the rotation that keeps
// the world's axes: screen x = 32 (x - y) + 256, screen y = 16 (x + y) + 16 - 16 h. An animal at (6, 6) and
// height h stands at screen (256, 208 - 16 h).
struct TankAnimals : ::testing::Test {
    void SetUp() override {
        useClipFastPath(true);
        useTankDrawCache(false);
        map = animaltest::flatMap(16, 16);
        view.rotation = 3;
        view.mapWidth = view.mapHeight = 16;
        view.halfWidth = 256;
        view.halfHeight = 16;
        Fences::Exhibit e;
        e.id = 1;
        e.isTank = e.enclosed = true;
        e.wallHeight = 5;
        e.fillLevel = 1;
        e.waterSurface = 3;
        for (int x = 4; x <= 7; ++x)
            for (int y = 4; y <= 7; ++y)
                e.tiles.insert({x, y});
        fences.exhibits.push_back(e);
        Fences::Exhibit land;
        land.id = 2;
        land.enclosed = true;
        land.tiles.insert({1, 1});
        fences.exhibits.push_back(land);
        animals.fences = &fences;
        animals.tankAt = [this](float x, float y) {
            return fences.exhibits[0].tiles.count({int(x), int(y)}) ? tankId : -1;
        };
        animals.types.resize(1);
        animals.types[0].file = "animals/tester/tester.ai";
        animals.members.reserve(16);
        body = art("swim", 11, 16, 16);
        animals.panelArt[body] = nullptr;
        savedFlags = featureFlags();
        savedLighting = Animation::lightingActive;
        // The draw observer reports every draw while the lighting is marked active; calls for the same art at
        // the same point in a row are one draw through several clips. With `halo` it also paints a band
        // right of the art's frame, as a glow reaches past the sprite.
        featureFlags().daynight = true;
        Animation::lightingActive = true;
        Animation::drawObserver = [this](SDL_Renderer* r, Animation* a, float x, float y, CompassDirection, int) {
            SDL_Rect clip{};
            SDL_RenderGetClipRect(r, &clip);
            if (!draws.empty() && draws.back().art == a && draws.back().x == x && draws.back().y == y)
                ++draws.back().clips;
            else
                draws.push_back({a, x, y, clip, 1});
            if (halo) {
                SDL_SetRenderDrawColor(r, 200, 200, 200, 255);
                const SDL_FRect band{x + 8, y - 12, 4, 8};
                SDL_RenderFillRectF(r, &band);
            }
        };
    }
    void TearDown() override {
        Animation::drawObserver = nullptr;
        Animation::lightingActive = savedLighting;
        featureFlags() = savedFlags;
        useClipFastPath(true);
        useTankDrawCache(false);
    }

    // An animation of one solid frame w x h anchored at its bottom centre, loaded as animals/tester/<action>.
    Animation* art(const std::string& action, int index, int w, int h) {
        std::vector<std::pair<std::string, AniFile::Direction*>> list;
        std::vector<testkit::ArtFrame> f{animtest::solid(w, h, index, int16_t(w / 2), int16_t(h))};
        list.push_back({"N", animtest::direction(f, &palette, uint16_t(w), uint16_t(h))});
        owned.push_back(animtest::animation(list));
        const std::string path = "animals/tester/" + action;
        animals.types[0].animations[0][action] = path;
        animals.loadedArt[path] = owned.back().get();
        return owned.back().get();
    }
    Animals::Member& add(float x, float y, float height, const std::string& animation = "swim") {
        Animals::Member m;
        m.id = animals.nextId++;
        m.type = 0;
        m.x = x;
        m.y = y;
        m.height = height;
        m.animation = animation;
        animals.members.push_back(m);
        return animals.members.back();
    }
    void draw(bool layer, float scale = 1) {
        draws.clear();
        RenderScale::setScale(canvas.renderer, scale, scale);
        drawTankContents(animals, canvas.renderer, view, map, tankId, layer);
        RenderScale::setScale(canvas.renderer, 1, 1);
    }
    bool lit(int x, int y) { return (canvas.at(x, y) & 0xFFFFFFu) != 0; }

    struct Draw {
        Animation* art;
        float x, y;
        SDL_Rect clip; // of the first call
        size_t clips;
    };
    Pallet palette = animtest::ramp();
    std::vector<std::unique_ptr<Animation>> owned;
    animtest::Canvas canvas{512, 320};
    WorldMap map;
    WorldRenderer view;
    Fences fences;
    Animals animals;
    Animation* body = nullptr;
    int tankId = 1;
    std::vector<Draw> draws;
    bool halo = false;
    FeatureFlags savedFlags;
    bool savedLighting = false;
};

TEST_F(TankAnimals, TheUnderwaterVariantIsDrawnBelowTheWaterAndTheNormalArtAbove) {
    Animation* under = art("underswim", 40, 16, 16);
    Animation* plain = art("paddle", 60, 16, 16);
    animals.panelArt[body] = under;
    animals.panelArt[plain] = nullptr;
    add(6, 6, 1);
    add(6.5f, 6.5f, 1, "paddle");
    add(1.5f, 1.5f, 0); // on land: never in a tank's pass

    draw(false);
    ASSERT_EQ(draws.size(), 2u);
    EXPECT_EQ(draws[0].art, under);
    EXPECT_EQ(draws[1].art, plain);
    draw(true);
    ASSERT_EQ(draws.size(), 1u);
    EXPECT_EQ(draws[0].art, body);
    EXPECT_EQ(animals.shownTank, -2);
    EXPECT_FALSE(animals.altArtOnly);
}

// A sprite wholly in the water is drawn once on the fast path and once per one-pixel column without it; what
// the draw observer paints past the sprite is cut to the sprite's columns either way, so both pictures are
// the same. A sprite that crosses the surface is drawn per column either way and cut at the water's outline.
TEST_F(TankAnimals, TheFastPathDrawsASubmergedSpriteOnceAndColumnsOtherwise) {
    Animals::Member& m = add(6, 6, 1); // 248..264 x 176..192, well inside
    for (bool glow : {false, true})
        for (float scale : {1.0f, 2.0f}) {
            SCOPED_TRACE(testing::Message() << "scale " << scale << " halo " << glow);
            halo = glow;
            const size_t columns = size_t(16 * scale);
            canvas.clear();
            draw(false, scale);
            ASSERT_EQ(draws.size(), 1u);
            EXPECT_EQ(draws[0].clips, columns);
            EXPECT_EQ(draws[0].clip.w, 1);
            const std::vector<uint32_t> fast = canvas.read();
            EXPECT_FALSE(lit(266, 184)); // the halo right of the frame lies in no column of the sprite
            useClipFastPath(false);
            canvas.clear();
            draw(false, scale);
            ASSERT_EQ(draws.size(), 1u);
            EXPECT_EQ(draws[0].clips, columns);
            EXPECT_EQ(canvas.read(), fast);
            useClipFastPath(true);
        }
    halo = false;

    // At height 6.5 the sprite covers screen y 88..104 and the water's top lies at 96 + |x - 256| / 2.
    m.height = 6.5f;
    for (bool fast : {true, false}) {
        useClipFastPath(fast);
        canvas.clear();
        draw(false);
        ASSERT_EQ(draws.size(), 1u);
        EXPECT_EQ(draws[0].clips, 16u);
        EXPECT_FALSE(lit(256, 92));
        EXPECT_TRUE(lit(256, 100));
        EXPECT_FALSE(lit(249, 97));
        EXPECT_TRUE(lit(249, 101));
    }
    // The renderer's clip and scale are as they were.
    const RenderScale::View& v = RenderScale::state(canvas.renderer).current;
    EXPECT_FALSE(v.clipEnabled);
    EXPECT_EQ(v.scaleX, 1.0f);
}

TEST_F(TankAnimals, StripsCollapseAndTricksAndOutlinelessTanksAreDrawnWhole) {
    Animals::Type& type = animals.types[0];
    type.cfootprintx = 2;
    type.cfootprinty = 6;
    Animals::Member& m = add(6, 6, 6.5f); // crosses the surface
    std::vector<Drawable> world;
    animals.shownTank = tankId;
    animals.collect(view, map, world);
    animals.shownTank = -2;
    ASSERT_GT(world.size(), 1u); // cut into strips for the world's ordering

    // Without the water clip: drawn whole, once.
    featureFlags().tankclip = false;
    canvas.clear();
    draw(false);
    ASSERT_EQ(draws.size(), 1u);
    EXPECT_TRUE(lit(256, 92));
    featureFlags().tankclip = true;
    draw(false);
    ASSERT_EQ(draws.size(), 1u); // one body through the columns, not one per strip
    EXPECT_EQ(draws[0].clips, 16u);

    // A trick above the water is drawn whole in the upper layer.
    Animation* under = art("underjump", 40, 16, 16);
    Animation* jump = art("jump", 70, 16, 16);
    animals.panelArt[jump] = under;
    m.animation = "jump";
    canvas.clear();
    draw(true);
    ASSERT_EQ(draws.size(), 1u);
    EXPECT_EQ(draws[0].art, jump);
    EXPECT_TRUE(lit(256, 92));

    // A tank id that names a land exhibit has no outline: its animals are drawn whole.
    tankId = 2;
    m.animation = "swim";
    canvas.clear();
    draw(false);
    ASSERT_EQ(draws.size(), 1u);
    EXPECT_TRUE(lit(256, 92));
}

TEST_F(TankAnimals, TheTankDrawCacheKeepsTheDrawingUntilSwitchedAgain) {
    Animals::Member& m = add(6, 6, 1);
    useTankDrawCache(true);
    draw(false);
    ASSERT_EQ(draws.size(), 1u);
    const float x = draws[0].x;
    m.x = 6.5f;
    draw(false);
    ASSERT_EQ(draws.size(), 1u);
    EXPECT_EQ(draws[0].x, x);
    useTankDrawCache(true);
    draw(false);
    ASSERT_EQ(draws.size(), 1u);
    EXPECT_EQ(draws[0].x, x + 16);
    useTankDrawCache(false);
    m.x = 6;
    draw(false);
    EXPECT_EQ(draws[0].x, x);
}

// With the surface at the floor the outline is the floor's own (its top at screen y 144 over x = 256), and
// a tall animal is cut to it; a shadow falls on the floor beneath a swimmer.
TEST_F(TankAnimals, ASurfaceAtTheFloorCutsToTheFloorsOutline) {
    fences.exhibits[0].waterSurface = 0;
    Animation* tall = art("stand", 90, 8, 80); // 252..260 x 128..208 at (6, 6)
    animals.panelArt[tall] = nullptr;
    add(6, 6, 0, "stand");
    canvas.clear();
    draw(false);
    EXPECT_FALSE(lit(256, 140));
    EXPECT_TRUE(lit(256, 150));
    EXPECT_TRUE(lit(256, 200));

    Animation* shadow = art("shadowswim", 1, 16, 4);
    animals.shadowArt[body] = shadow;
    featureFlags().daynight = false; // shadows are drawn while the lighting is off
    Animals::Member& swimmer = add(5, 5, 2);
    std::vector<Drawable> list;
    animals.shownTank = tankId;
    animals.collect(view, map, list);
    animals.shownTank = -2;
    ASSERT_EQ(list.size(), 3u);
    const Drawable& s = list[1];
    EXPECT_EQ(s.animation, shadow);
    EXPECT_EQ(s.y, 16.0f * 10 + 16); // on the floor, not at the swimmer's height
    EXPECT_FLOAT_EQ(s.depth, list[2].depth - 0.3f);
    EXPECT_EQ(s.tint, (std::array<uint8_t, 4>{0, 0, 0, 64}));
    (void)swimmer;
}

} // namespace
} // namespace kx1
