// Tank insides drawn as kept views: reuse while nothing changes, rebuilds when the camera moves, the water
// layer's faces, scum variants and edge ripples, the strips and the GPU layer with its fallback, the flat
// water of tanks without water art, and the front walls cut by raised ground in front of the tank.

#include "../assets/AnimationFixtures.h"
#include "objects/Fences.h"
#include "render/OffscreenLayers.h"
#include "worldcore/WorldMap.h"
#include "worldcore/WorldRenderer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <set>

namespace kx1 {
namespace {

// A 16 x 16 flat map seen at the rotation that keeps the world's axes: screen x = 32 (x - y) + 256,
// screen y = 16 (x + y) + 16 - 16 h, depth x + y.
struct TankView : ::testing::Test {
    void SetUp() override {
        ASSERT_TRUE(map.makeBlank(16, 16, 0));
        view.rotation = 3;
        view.mapWidth = view.mapHeight = 16;
        view.halfWidth = 256;
        view.halfHeight = 16;
        fences.width = fences.height = 16;
        FenceType glass;
        glass.name = "glass";
        glass.tankWall = true;
        for (Animation*& a : glass.wallArt)
            a = art(20, 1, 64, 16);
        for (Animation*& a : glass.wallTopArt)
            a = art(21, 1, 64, 16);
        fences.types.push_back(glass);
        fences.artCache["water/salt/top/top"] = top = art(30, 1, 64, 32);
        fences.artCache["water/salt/front/front"] = front = art(31);
        fences.artCache["water/salt/right/right"] = right = art(32);
        fences.artCache["objects/edgrip/idle/idle"] = ripple = art(33, 19);
        drawnZoom = 1.0f;
    }
    void TearDown() override { drawnZoom = 1.0f; }

    Animation* art(int index, int frames = 1, int w = 32, int h = 24) {
        std::vector<std::pair<std::string, AniFile::Direction*>> list;
        for (const char* name : {"NE", "SE", "SW", "NW", "N"}) {
            std::vector<testkit::ArtFrame> f(size_t(frames), animtest::solid(w, h, index, int16_t(w / 2), int16_t(h)));
            list.push_back({name, animtest::direction(f, &palette, uint16_t(w), uint16_t(h))});
        }
        owned.push_back(animtest::animation(list));
        return owned.back().get();
    }
    // A filled tank over tiles [x0, x1] x [y0, y1], walled round, floor 0 and walls of 5.
    int tank(int x0, int y0, int x1, int y1) {
        Fences::Exhibit e;
        e.id = int(fences.exhibits.size()) + 1;
        e.isTank = e.enclosed = true;
        e.wallHeight = 5;
        e.fillLevel = 1;
        for (int x = x0; x <= x1; ++x)
            for (int y = y0; y <= y1; ++y)
                e.tiles.insert({x, y});
        fences.exhibits.push_back(e);
        for (const Fences::Edge& edge : fences.boundary(fences.exhibits.back())) {
            Fences::Piece p = fences.pieceFor(edge, map);
            p.type = 0;
            p.tank = e.id;
            fences.pieces[edge] = p;
        }
        return e.id;
    }
    std::vector<Drawable> collect() {
        std::vector<Drawable> out;
        fences.collect(view, map, out);
        return out;
    }
    static std::vector<const Drawable*> strips(const std::vector<Drawable>& list) {
        std::vector<const Drawable*> out;
        for (const Drawable& d : list)
            if (d.paint)
                out.push_back(&d);
        return out;
    }
    void paint(std::vector<Drawable> list) {
        std::stable_sort(list.begin(), list.end(),
                         [](const Drawable& a, const Drawable& b) { return a.depth < b.depth; });
        for (const Drawable& d : list)
            paintClipped(canvas.renderer, d.clip, d.clipLeft, d.clipRight, d.clipBottom, [&] {
                if (d.paint)
                    d.paint(canvas.renderer);
                else if (d.animation)
                    d.animation->draw(canvas.renderer, d.x, d.y, CompassDirection(d.direction), nullptr, d.frame);
            });
    }
    const TankShared& shared(int id) { return *fences.keptTanks.get().at(id).shared; }

    Pallet palette = animtest::ramp();
    std::vector<std::unique_ptr<Animation>> owned;
    animtest::Canvas canvas{512, 400};
    WorldMap map;
    WorldRenderer view;
    Fences fences;
    Animation *top = nullptr, *front = nullptr, *right = nullptr, *ripple = nullptr;
};

TEST_F(TankView, StillFramesReuseTheViewWhileRipplesAdvanceAndACameraMoveRebuilds) {
    const int id = tank(3, 3, 5, 5);
    const TankViewStats before = tankViewStats();
    const std::vector<Drawable> first = collect();
    ASSERT_FALSE(strips(first).empty());
    EXPECT_EQ(tankViewStats().built, before.built + 1);

    const TankSprite* edge = nullptr;
    for (const TankSprite& s : shared(id).waterSprites)
        if (s.seed)
            edge = &s;
    ASSERT_TRUE(edge);
    const uint32_t seed = *edge->seed;
    fences.clockMs = 83 * 7;
    const std::vector<Drawable> second = collect();
    EXPECT_EQ(tankViewStats().built, before.built + 1);
    EXPECT_EQ(tankViewStats().reused, before.reused + 1);
    EXPECT_EQ(strips(second).size(), strips(first).size());
    EXPECT_EQ(edge->frame, int((seed % 2000 + 83 * 7) / 83) % 19);

    view.camX += 1;
    collect();
    EXPECT_EQ(tankViewStats().built, before.built + 2);
    Fences::usePortalCache(false);
    collect();
    Fences::usePortalCache(true);
    EXPECT_EQ(tankViewStats().built, before.built + 3);

    // Without the top art the tank has no view, and its kept one goes.
    fences.artCache["water/salt/top/top"] = nullptr;
    EXPECT_TRUE(strips(collect()).empty());
    EXPECT_FALSE(fences.keptTanks.get().count(id));
}

TEST_F(TankView, TheFlaggedGridAndTheWalkFindTheSameTerrainInFront) {
    tank(3, 3, 6, 5);
    // Ground rising beside the tank, so raised and hiding tiles join the near ones.
    for (int x = 0; x < 16; ++x)
        for (int y = 8; y < 10; ++y)
            for (int& c : map.rows[size_t(y)][size_t(x)].corner)
                c = 3;
    std::set<std::pair<int, int>> drawn;
    fences.redrawTiles = [&](SDL_Renderer*, const std::vector<std::pair<int, int>>& tiles) {
        drawn.insert(tiles.begin(), tiles.end());
    };
    std::set<std::pair<int, int>> seen[2];
    for (bool grid : {true, false}) {
        Fences::usePortalCache(grid);
        drawn.clear();
        paint(collect());
        seen[grid] = drawn;
    }
    Fences::usePortalCache(true);
    EXPECT_FALSE(seen[1].empty());
    EXPECT_EQ(seen[1], seen[0]);
}

TEST_F(TankView, WaterFacesScumVariantsAndRippleFrames) {
    const int id = tank(4, 7, 5, 7);
    fences.exhibit(id)->wallHeight = 4; // surface 3 over floor 0
    collect();
    int faces = 0, surfaces = 0, ripples = 0;
    for (const TankSprite& s : shared(id).waterSprites) {
        faces += s.art == front || s.art == right;
        surfaces += s.asQuad;
        if (s.seed) {
            ++ripples;
            EXPECT_EQ(s.frame, int(*s.seed % 2000 / 83) % 19);
        }
    }
    // The open sides toward the viewer, one of (4, 7) and two of (5, 7), at levels 2, 1 and 0.
    EXPECT_EQ(faces, 3 * 3);
    EXPECT_EQ(surfaces, 2);
    EXPECT_EQ(ripples, 6);
    for (size_t i = 1; i < shared(id).waterSprites.size(); ++i)
        EXPECT_LE(shared(id).waterSprites[i - 1].depth, shared(id).waterSprites[i].depth);

    // Dirty water: tile (4, 7) takes scum variant 1, tile (5, 7) the base art; no ripples below 60.
    fences.artCache["water/saltls/top/top"] = art(40, 1, 64, 32);
    Animation* scum = fences.artCache["water/saltls/tscum1/tscum1"] = art(41, 1, 64, 32);
    fences.exhibit(id)->purity = 59.9f;
    collect();
    int withScum = 0;
    for (const TankSprite& s : shared(id).waterSprites) {
        EXPECT_FALSE(s.seed);
        if (s.asQuad && s.art == scum) {
            ++withScum;
            EXPECT_LT(s.x, view.worldToScreen(5.5f, 7.5f, 0).x); // tile (4, 7) lies left of tile (5, 7)
        }
    }
    EXPECT_EQ(withScum, 1);
}

TEST_F(TankView, AnEmptyOrShallowTankHasNoWaterLayer) {
    const int id = tank(3, 3, 4, 4);
    fences.exhibit(id)->fillLevel = 0;
    collect();
    EXPECT_TRUE(shared(id).waterSprites.empty());
    EXPECT_FALSE(shared(id).backSprites.empty());
    fences.exhibit(id)->fillLevel = 1;
    fences.exhibit(id)->waterSurface = 0.005f;
    collect();
    EXPECT_TRUE(shared(id).waterSprites.empty());
}

TEST_F(TankView, SixtyFourTilesAndEightStripsTakeTheGpuLayerAndSixtyThreeDoNot) {
    struct Case {
        int x1, y1;
        bool on, uses;
    } cases[] = {{9, 9, true, true}, {10, 8, true, false}, {9, 9, false, false}};
    for (const Case& c : cases) {
        fences.pieces.clear();
        fences.exhibits.clear();
        Fences::useGpuTankLayer(c.on);
        const int id = tank(2, 2, c.x1, c.y1);
        collect();
        const TankKept& k = fences.keptTanks.get().at(id);
        EXPECT_GE(k.drawables.size(), 8u);
        EXPECT_EQ(k.usesGpuLayer, c.uses) << fences.exhibit(id)->tiles.size() << " tiles";
    }
    Fences::useGpuTankLayer(true);
}

TEST_F(TankView, AFailingOffscreenLayerFallsBackToTheSamePicture) {
    tank(2, 2, 9, 9);
    int contents = 0;
    fences.tankContents = [&](SDL_Renderer*, int, bool, float) { ++contents; };
    const size_t stripCount = strips(collect()).size();
    const TankViewStats before = tankViewStats();
    paint(collect());
    const std::vector<uint32_t> first = canvas.read();
    // The layer composes once for all strips; a renderer that refuses it (this software one cannot blend
    // the layer) draws strip by strip.
    const uint64_t drawn = tankViewStats().layerDrawn - before.layerDrawn;
    EXPECT_EQ(drawn + tankViewStats().layerFallbacks - before.layerFallbacks, stripCount);
    EXPECT_EQ(contents, drawn ? 2 : int(2 * stripCount));

    canvas.clear();
    contents = 0;
    drawnZoom = 2.0f; // the world drawn zoomed in: the layer refuses
    const TankViewStats mid = tankViewStats();
    paint(collect());
    EXPECT_EQ(tankViewStats().layerFallbacks, mid.layerFallbacks + stripCount);
    EXPECT_EQ(contents, int(2 * stripCount));
    const std::vector<uint32_t> direct = canvas.read();
    ASSERT_EQ(direct.size(), first.size());
    size_t differing = 0;
    for (size_t i = 0; i < direct.size(); ++i)
        for (int shift : {0, 8, 16, 24})
            if (std::abs(int((direct[i] >> shift) & 0xFF) - int((first[i] >> shift) & 0xFF)) > 2) {
                ++differing;
                break;
            }
    EXPECT_EQ(differing, 0u);
    EXPECT_NE(canvas.covered(), (std::array<int, 4>{0, 0, 0, 0}));
}

TEST_F(TankView, FlatWaterOnlyWithoutTheTopArt) {
    const int id = tank(3, 3, 4, 4);
    fences.drawWater(canvas.renderer, view, map);
    EXPECT_EQ(canvas.covered(), (std::array<int, 4>{0, 0, 0, 0}));
    fences.artCache["water/salt/top/top"] = nullptr;
    fences.drawWater(canvas.renderer, view, map);
    const WorldRenderer::Screen c = view.worldToScreen(3.3f, 3.6f, 4);
    EXPECT_NEAR(int(canvas.at(int(c.x), int(c.y)) >> 24), 150, 2);
    fences.exhibit(id)->fillLevel = 0;
    canvas.clear();
    fences.drawWater(canvas.renderer, view, map);
    EXPECT_EQ(canvas.covered(), (std::array<int, 4>{0, 0, 0, 0}));
}

// A column of ground raised above the walls in front of the tank's front corner hides the walls behind it: the
// front wall sprites that reach over it are cut at its top face; the walls beside it stay whole.
TEST_F(TankView, RaisedGroundInFrontCutsTheFrontWallsBehindIt) {
    const int id = tank(3, 3, 5, 5);
    map.tile(7, 7)->corner = {8, 8, 8, 8}; // top face x 224 to 288, y 112 to 144; the corner's walls stand below
    const std::vector<Drawable> list = collect();
    const std::vector<std::array<SDL_FPoint, 4>>& occluders = *fences.keptTanks.get().at(id).occluders;
    ASSERT_EQ(occluders.size(), 1u);
    int cut = 0, whole = 0, overColumn = 0;
    for (const Drawable& d : list) {
        float left = 0, top = 0, right = 0, bottom = 0;
        if (d.paint || !d.animation ||
            !d.animation->frameBounds(d.x, d.y, CompassDirection(d.direction), &left, &top, &right, &bottom))
            continue;
        if (!d.clip) {
            // Nothing drawn whole reaches below the column's top edge.
            bool over = false;
            for (float x = left; x <= right; x += 1)
                over = over || bottom > occluderTop(occluders, x) + 0.5f;
            overColumn += over ? 1 : 0;
            ++whole;
            continue;
        }
        const float limit = std::min(occluderTop(occluders, d.clipLeft), occluderTop(occluders, d.clipRight));
        if (std::isfinite(limit)) {
            EXPECT_LE(d.clipBottom, limit + 0.5f) << d.clipLeft;
            ++cut;
        }
    }
    EXPECT_EQ(overColumn, 0);
    EXPECT_GT(cut, 0);
    EXPECT_GT(whole, 0);
}

} // namespace
} // namespace kx1
