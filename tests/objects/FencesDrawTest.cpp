// Fence pieces, gates, tank walls and previews as records of the frame's draw list, painted on the software
// renderer, the picking of the piece under a window point, and the sample map's fences drawn over its ground.

#include "../animals/AnimalFixtures.h"
#include "../assets/AnimationFixtures.h"
#include "SampleMaps.h"
#include "ZooWriter.h"
#include "foundation/Fnv1a.h"
#include "objects/Fences.h"
#include "objects/PlacedObjects.h"
#include "worldcore/SpriteDatabase.h"
#include "worldcore/WorldMap.h"
#include "worldcore/WorldRenderer.h"
#include "worldcore/ZooReader.h"

#include <SDL_image.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>

namespace kx1 {

namespace {

using Tint = std::array<uint8_t, 4>;

// An 8 x 8 flat map seen at the rotation that keeps the world's axes: screen x = 32 (x - y) + 128,
// screen y = 16 (x + y) + 48 - 16 h, depth x + y.
struct FenceDraw : ::testing::Test {
    void SetUp() override {
        ASSERT_TRUE(map.makeBlank(8, 8, 0));
        view.rotation = 3;
        view.mapWidth = view.mapHeight = 8;
        view.halfWidth = 128;
        view.halfHeight = 48;
        fences.width = fences.height = 8;
    }

    // A 32 x 24 block of one palette index standing on its bottom middle, in every view; `frames` frames.
    Animation* art(int index, int frames = 1, int w = 32, int h = 24) {
        std::vector<std::pair<std::string, AniFile::Direction*>> list;
        for (const char* name : {"NE", "SE", "SW", "NW", "N"}) {
            std::vector<testkit::ArtFrame> f(size_t(frames), animtest::solid(w, h, index, int16_t(w / 2), int16_t(h)));
            list.push_back({name, animtest::direction(f, &palette, uint16_t(w), uint16_t(h))});
        }
        owned.push_back(animtest::animation(list));
        return owned.back().get();
    }
    int addType(const FenceType& t) {
        fences.types.push_back(t);
        return int(fences.types.size()) - 1;
    }
    FenceType plainType() {
        FenceType t;
        t.name = "wood";
        t.fenceArt = {art(5), art(6), art(7)};
        t.gateArt = {art(8), nullptr, nullptr};
        t.decayedArt = {art(9), nullptr, nullptr};
        t.brokenArt = {art(10), nullptr, nullptr};
        return t;
    }
    Fences::Piece& lay(const Fences::Edge& edge, int type) {
        Fences::Piece p = fences.pieceFor(edge, map);
        p.type = type;
        return fences.pieces[edge] = p;
    }
    std::vector<Drawable> collect() {
        std::vector<Drawable> out;
        fences.collect(view, map, out);
        return out;
    }
    // Paints the records as the placed objects' painter does, back to front.
    void paint(std::vector<Drawable> list) {
        std::stable_sort(list.begin(), list.end(),
                         [](const Drawable& a, const Drawable& b) { return a.depth < b.depth; });
        for (const Drawable& d : list)
            paintClipped(canvas.renderer, d.clip, d.clipLeft, d.clipRight, d.clipBottom, [&] {
                const SDL_Color tint{d.tint[0], d.tint[1], d.tint[2], d.tint[3]};
                d.animation->draw(canvas.renderer, d.x, d.y, CompassDirection(d.direction), d.tinted ? &tint : nullptr,
                                  d.frame);
            });
    }
    void setCorner(int x, int y, int corner, int h) {
        map.tile(x, y)->corner[size_t(corner)] = h;
        map.tile(x, y)->height = map.tile(x, y)->corner[0];
    }

    Pallet palette = animtest::ramp();
    std::vector<std::unique_ptr<Animation>> owned;
    animtest::Canvas canvas{256, 256};
    WorldMap map;
    WorldRenderer view;
    Fences fences;
};

TEST_F(FenceDraw, AFlatPieceIsTwoHalvesClippedAtTheSpritesX) {
    const int wood = addType(plainType());
    lay({1, 3, 4}, wood); // from grid point (3, 4), screen (96, 160), to (4, 4), screen (128, 176)
    std::vector<Drawable> out = collect();
    ASSERT_EQ(out.size(), 2u);
    const Drawable& left = out[0];
    const Drawable& right = out[1];
    for (const Drawable* d : {&left, &right}) {
        EXPECT_EQ(d->animation, fences.types[0].fenceArt[0]);
        EXPECT_FLOAT_EQ(d->x, 112);
        EXPECT_FLOAT_EQ(d->y, 168);
        EXPECT_TRUE(d->clip);
        EXPECT_FALSE(d->tinted);
        EXPECT_EQ(d->frame, -1);
        EXPECT_EQ(d->direction, 2);
        EXPECT_EQ(d->fenceAxis, 0);
        EXPECT_FLOAT_EQ(d->fenceLine, 4);
        EXPECT_FLOAT_EQ(d->fenceStart, 3);
        EXPECT_TRUE(d->highSideNear);
        EXPECT_FLOAT_EQ(d->clipBottom, 1e9f);
    }
    EXPECT_FLOAT_EQ(left.depth, 7.25f);
    EXPECT_FLOAT_EQ(left.clipRight, 112);
    EXPECT_LT(left.clipLeft, -1e8f);
    EXPECT_FLOAT_EQ(left.fenceLeft, 96);
    EXPECT_FLOAT_EQ(left.fenceRight, 112);
    EXPECT_FLOAT_EQ(right.depth, 7.75f);
    EXPECT_FLOAT_EQ(right.clipLeft, 112);
    EXPECT_GT(right.clipRight, 1e8f);
    EXPECT_FLOAT_EQ(right.fenceLeft, 112);
    EXPECT_FLOAT_EQ(right.fenceRight, 128);

    // Painted, the two halves make the whole sprite once.
    paint(out);
    EXPECT_EQ(canvas.covered(), (std::array<int, 4>{96, 144, 32, 24}));
    EXPECT_EQ(canvas.at(111, 150), animtest::shown(palette, 5));
    EXPECT_EQ(canvas.at(112, 150), animtest::shown(palette, 5));

    // A piece along y runs on axis 1 with its line at x; its high side is nearer as well.
    fences.pieces.clear();
    lay({0, 3, 2}, wood);
    out = collect();
    ASSERT_EQ(out.size(), 2u);
    EXPECT_EQ(out[0].fenceAxis, 1);
    EXPECT_FLOAT_EQ(out[0].fenceLine, 3);
    EXPECT_FLOAT_EQ(out[0].fenceStart, 2);
    EXPECT_TRUE(out[0].highSideNear);
}

TEST_F(FenceDraw, TheArtFollowsDecayGateStateAndSlope) {
    FenceType t = plainType();
    const int wood = addType(t);
    t.fenceArt[1] = t.fenceArt[2] = nullptr;
    t.brokenArt = {};
    const int flatOnly = addType(t);
    t.indestructible = true;
    const int strong = addType(t);
    const FenceType& w = fences.types[size_t(wood)];

    struct Case {
        const char* what;
        int type;
        float life;
        bool gate;
        int h0, h1; // heights at the edge's two ends
        Animation* expected;
    } cases[] = {
        {"full life", wood, -1, false, 0, 0, w.fenceArt[0]},
        {"healthy", wood, 6, false, 0, 0, w.fenceArt[0]},
        {"at the decayed life", wood, 5, false, 0, 0, w.decayedArt[0]},
        {"broken", wood, 0, false, 0, 0, w.brokenArt[0]},
        {"broken without broken art", flatOnly, 0, false, 0, 0, w.decayedArt[0]},
        {"indestructible", strong, 0, false, 0, 0, w.fenceArt[0]},
        {"a broken gate", wood, 0, true, 0, 0, w.gateArt[0]},
        {"falling to the right", wood, -1, false, 1, 0, w.fenceArt[1]},
        {"rising to the right", wood, -1, false, 0, 1, w.fenceArt[2]},
        {"no slope art", flatOnly, -1, false, 0, 1, w.fenceArt[0]},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fences.pieces.clear();
        setCorner(3, 4, 0, c.h0);
        setCorner(3, 4, 1, c.h1);
        Fences::Piece& p = lay({1, 3, 4}, c.type);
        p.life = c.life;
        p.isGate = c.gate;
        std::vector<Drawable> out = collect();
        ASSERT_EQ(out.size(), 2u);
        EXPECT_EQ(out[0].animation, c.expected);
        EXPECT_FLOAT_EQ(out[0].y, 168 - 8 * float(c.h0 + c.h1)); // at the mean end height
    }

    // A piece whose tank is gone is drawn as a plain piece.
    fences.pieces.clear();
    lay({1, 3, 4}, wood).tank = 99;
    EXPECT_EQ(collect().size(), 2u);

    // Without any art the piece draws nothing, and neither does a gate or a tank wall of that type.
    fences.pieces.clear();
    setCorner(3, 4, 0, 0);
    setCorner(3, 4, 1, 0);
    const int bare = addType(FenceType{});
    lay({1, 3, 4}, bare);
    lay({1, 4, 4}, bare).isGate = true;
    lay({1, 2, 4}, bare).tank = 3;
    EXPECT_TRUE(collect().empty());
}

TEST_F(FenceDraw, GateFramesFollowTheDoorAndFencesTheirAge) {
    FenceType t = plainType();
    t.gateArt = {art(8, 8), art(11, 12), nullptr};
    t.fenceArt[0] = art(5, 4);
    const int moving = addType(t);
    const int still = addType(plainType());

    struct Case {
        const char* what;
        int type;
        bool gate;
        int h0;
        float openFrame;
        double ageMs;
        int frame;
    } cases[] = {
        {"a gate whose idle art has one frame", still, true, 0, 3.9f, 0, 0},
        {"a 12-frame slope gate against an 8-frame idle", moving, true, 1, 3.9f, 0, 6}, // trunc(11 x 3.9 / 7)
        {"a closed gate", moving, true, 0, 0, 0, 0},
        {"a wide open gate stays in range", moving, true, 0, 50, 0, 7},
        {"an animated fence by its age", moving, false, 0, 0, 650, 2}, // trunc(650 / 100) mod 4
        {"a still fence", still, false, 0, 0, 650, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fences.pieces.clear();
        setCorner(3, 4, 0, c.h0);
        Fences::Piece& p = lay({1, 3, 4}, c.type);
        p.isGate = c.gate;
        p.openFrame = c.openFrame;
        p.ageMs = c.ageMs;
        std::vector<Drawable> out = collect();
        ASSERT_EQ(out.size(), 2u);
        EXPECT_EQ(out[0].frame, c.frame);
        EXPECT_EQ(out[1].frame, c.frame);
    }
}

TEST_F(FenceDraw, TheHoveredGateIsTintedAndKeepsItsIndicator) {
    const int wood = addType(plainType());
    fences.selectionArt = art(20, 1, 8, 8);
    Fences::Exhibit e;
    e.id = 4;
    e.enclosed = true;
    for (int x = 3; x < 5; ++x)
        for (int y = 4; y < 6; ++y)
            e.tiles.insert({x, y});
    fences.exhibits.push_back(e);
    lay({1, 3, 4}, wood).isGate = true;
    lay({1, 4, 4}, wood);
    fences.indicatorExhibit = 4;
    fences.hoveredGate = {1, 3, 4};

    std::vector<Drawable> out = collect();
    ASSERT_EQ(out.size(), 5u); // the gate's halves, its indicator, the fence's halves
    EXPECT_TRUE(out[0].tinted);
    EXPECT_EQ(out[0].tint, (Tint{255, 255, 110, 255}));
    EXPECT_EQ(out[1].tint, (Tint{255, 255, 110, 255}));
    EXPECT_EQ(out[2].animation, fences.selectionArt);
    EXPECT_FLOAT_EQ(out[2].depth, 8.101f);
    EXPECT_FLOAT_EQ(out[2].y, 168 - 40);
    EXPECT_EQ(out[2].direction, 4);
    EXPECT_FALSE(out[2].tinted);
    EXPECT_FALSE(out[3].tinted);
    EXPECT_EQ(out[3].animation, fences.types[0].fenceArt[0]);

    // No indicator for another exhibit.
    fences.indicatorExhibit = 5;
    EXPECT_EQ(collect().size(), 4u);
}

TEST_F(FenceDraw, LitPiecesListTheDrawnPiecesOfTypesWithALightingDefinition) {
    const int wood = addType(plainType());
    FenceType stone = plainType();
    stone.name = "stone";
    const int plain = addType(stone);
    lay({1, 3, 4}, wood);
    lay({1, 4, 4}, wood);
    lay({1, 5, 4}, plain);
    std::vector<std::string> asked;
    fences.lightingDefinition = [&](const std::string& name) {
        asked.push_back(name);
        return name == "wood";
    };
    collect();
    collect();
    EXPECT_EQ(asked, (std::vector<std::string>{"wood", "stone"})); // once a name
    ASSERT_EQ(fences.litPieces.size(), 2u);
    const Fences::LitPiece& lit = fences.litPieces[0];
    EXPECT_EQ(lit.art, fences.types[size_t(wood)].fenceArt[0]);
    EXPECT_EQ(lit.frame, 0);
    EXPECT_FLOAT_EQ(lit.worldX, 3.5f);
    EXPECT_FLOAT_EQ(lit.worldY, 4);
    EXPECT_FLOAT_EQ(lit.x, 112);
    EXPECT_EQ(lit.type, "wood");

    // Previews are not lit.
    fences.pieces.clear();
    fences.previewType = wood;
    fences.previewPieces = {{{1, 3, 4}, true}};
    collect();
    EXPECT_TRUE(fences.litPieces.empty());
}

TEST_F(FenceDraw, PreviewsAreTintedByWhetherThePieceFits) {
    const int wood = addType(plainType());
    FenceType other = plainType();
    const int stone = addType(other);
    fences.insideGrid.assign(64, 1);
    fences.reservedGrid.assign(64, 0);
    fences.reservedGrid[4 * 8 + 5] = 1; // tile (5, 4)
    fences.previewType = stone;
    fences.previewPieces = {{{1, 3, 4}, true}, {{1, 0, 0}, false}, {{1, 5, 4}, false}};
    std::vector<Drawable> out = collect();
    ASSERT_EQ(out.size(), 6u);
    EXPECT_EQ(out[0].tint, (Tint{0, 255, 0, 255}));    // fits
    EXPECT_EQ(out[2].tint, (Tint{255, 60, 60, 255}));  // off the map: refused
    EXPECT_EQ(out[4].tint, (Tint{255, 170, 45, 255})); // blocked
    for (const Drawable& d : out) {
        EXPECT_TRUE(d.tinted);
        EXPECT_EQ(d.animation, fences.types[size_t(stone)].fenceArt[0]);
    }

    // Removing over a standing decayed piece shows that piece retyped, red, and never decayed.
    fences.previewPieces = {{{1, 3, 4}, false}};
    fences.previewRemove = true;
    lay({1, 3, 4}, wood).life = 2;
    out = collect();
    ASSERT_EQ(out.size(), 4u);
    EXPECT_EQ(out[0].animation, fences.types[size_t(wood)].decayedArt[0]);
    EXPECT_FALSE(out[0].tinted);
    EXPECT_EQ(out[2].animation, fences.types[size_t(stone)].fenceArt[0]);
    EXPECT_EQ(out[2].tint, (Tint{255, 60, 60, 255}));
}

// A tank of tiles x 1..3, y 2..3, walled all round. Its walls toward +x and +y face the viewer.
struct TankDraw : FenceDraw {
    void SetUp() override {
        FenceDraw::SetUp();
        FenceType t;
        t.name = "glasswall";
        t.tankWall = true;
        t.indestructible = true;
        for (size_t i = 0; i < 12; ++i)
            t.wallArt[i] = art(int(30 + i));
        t.wallTopArt = {art(50), art(51), art(52), art(53)};
        t.platformArt = art(60);
        t.ladderArt = art(61);
        wall = addType(t);
        Fences::Exhibit e;
        e.id = 7;
        e.isTank = true;
        e.enclosed = true;
        e.wallHeight = 3;
        for (int x = 1; x <= 3; ++x)
            for (int y = 2; y <= 3; ++y)
                e.tiles.insert({x, y});
        fences.exhibits.push_back(e);
        for (const Fences::Edge& edge : fences.boundary(fences.exhibits[0]))
            lay(edge, wall).tank = 7;
    }
    Fences::Exhibit& tank() { return fences.exhibits[0]; }
    std::vector<Animation*> parts(const Fences::Edge& edge, bool facesViewer, bool glass = false) {
        std::vector<Fences::WallPart> out;
        fences.tankWallParts(edge, *fences.at(edge), tank(), view, facesViewer, out);
        std::vector<Animation*> arts;
        for (const Fences::WallPart& p : out)
            if (p.glass == glass)
                arts.push_back(p.art);
        return arts;
    }
    Animation* wallArt(size_t i) { return fences.types[size_t(wall)].wallArt[i]; }
    Animation* topArt(size_t i) { return fences.types[size_t(wall)].wallTopArt[i]; }

    int wall = -1;
};

TEST_F(TankDraw, WallsStackTheArtOfTheirColumn) {
    // Front edges along x: {1,1,4} at the screen's left end, {1,2,4} between two walls, {1,3,4} at the right.
    EXPECT_EQ(parts({1, 2, 4}, true), (std::vector<Animation*>{wallArt(3), wallArt(4), wallArt(5)}));
    EXPECT_EQ(parts({1, 1, 4}, true), (std::vector<Animation*>{wallArt(0), wallArt(1), wallArt(2)}));
    EXPECT_EQ(parts({1, 3, 4}, true), (std::vector<Animation*>{wallArt(6), wallArt(7), wallArt(8)}));
    // Seen from inside, left and right swap.
    EXPECT_EQ(parts({1, 1, 4}, false), (std::vector<Animation*>{wallArt(6), wallArt(7), wallArt(8)}));

    tank().wallHeight = 4;
    EXPECT_EQ(parts({1, 2, 4}, true), (std::vector<Animation*>{wallArt(3), wallArt(4), wallArt(4), wallArt(5)}));
    tank().wallHeight = 1;
    EXPECT_EQ(parts({1, 2, 4}, true), (std::vector<Animation*>{topArt(1)}));
    EXPECT_EQ(parts({1, 1, 4}, true), (std::vector<Animation*>{topArt(0)}));
    fences.types[size_t(wall)].wallTopArt[0] = nullptr;
    EXPECT_EQ(parts({1, 1, 4}, true), (std::vector<Animation*>{topArt(1)})); // falls back to the middle

    // A lone piece with only the middle column falls back to it; a gate adds its ladder at every step.
    tank().wallHeight = 2;
    fences.types[size_t(wall)].wallArt[9] = nullptr;
    fences.pieces.erase({1, 2, 4});
    fences.pieces.erase({1, 3, 4});
    fences.at({1, 1, 4})->isGate = true;
    Animation* ladder = fences.types[size_t(wall)].ladderArt;
    EXPECT_EQ(parts({1, 1, 4}, true), (std::vector<Animation*>{wallArt(3), ladder, wallArt(11), ladder}));
}

TEST_F(TankDraw, GlassCoversTheStepsBelowTheWater) {
    Animation* front = art(70);
    Animation* back = art(71);
    fences.artCache["water/glass/fgrey/fgrey"] = front;
    fences.artCache["water/glass/bgrey/bgrey"] = back;
    fences.artCache["water/glassls/fgrey/fgrey"] = art(72);

    // An ordinary wall gets no glass facing the viewer; from inside it does, up to the water.
    EXPECT_TRUE(parts({1, 2, 4}, true, true).empty());
    tank().fillLevel = 1;
    EXPECT_EQ(parts({1, 2, 4}, false, true), (std::vector<Animation*>{back, back}));
    tank().waterSurface = 1;
    EXPECT_EQ(parts({1, 2, 4}, false, true), (std::vector<Animation*>{back}));

    // A see-through wall has glass on every step but its top one, even when the tank is empty.
    fences.types[size_t(wall)].seeThrough = true;
    tank().fillLevel = 0;
    tank().waterSurface = -1e9f;
    EXPECT_EQ(parts({1, 2, 4}, true, true), (std::vector<Animation*>{front, front}));
    std::vector<Fences::WallPart> out;
    fences.tankWallParts({1, 2, 4}, *fences.at({1, 2, 4}), tank(), view, true, out);
    EXPECT_FLOAT_EQ(out[3].level, 1);
    EXPECT_FLOAT_EQ(out[4].level, 0);
    // Murky water has its own glass.
    tank().purity = 50;
    EXPECT_EQ(parts({1, 2, 4}, true, true), (std::vector<Animation*>(2, fences.artCache["water/glassls/fgrey/fgrey"])));
}

TEST_F(TankDraw, FrontWallsAreDrawnAndCutWhereTheGroundHidesThem) {
    // Only the five walls facing the viewer show in the main list, their two upper steps whole.
    std::vector<Drawable> out = collect();
    int parts = 0;
    for (const Drawable& d : out) {
        EXPECT_EQ(d.fenceAxis, -1);
        parts += !d.clip;
    }
    // The bottom step stands on the ground: it is cut into 4-pixel slices on the gentle ground line.
    std::vector<Drawable> bottom;
    for (const Drawable& d : out)
        if (d.clip)
            bottom.push_back(d);
    EXPECT_EQ(parts, 10);
    ASSERT_FALSE(bottom.empty());
    EXPECT_FLOAT_EQ(bottom[0].clipRight - bottom[0].clipLeft, 4);
    EXPECT_TRUE(bottom[0].batchable);

    // The wall on edge {1, 2, 4}: raised ground outside buries its lowest step.
    auto wallOf = [&](const std::vector<Drawable>& list, float x) {
        std::vector<const Drawable*> found;
        for (const Drawable& d : list)
            if (d.x == x)
                found.push_back(&d);
        return found;
    };
    const float midX = view.worldToScreen(2.5f, 4, 0).x;
    setCorner(2, 4, 0, 2);
    setCorner(2, 4, 1, 2);
    out = collect();
    for (const Drawable* d : wallOf(out, midX))
        EXPECT_NE(d->animation, wallArt(3));
    EXPECT_FALSE(wallOf(out, midX).empty());

    // A steep slope outside cuts the ground step into 1-pixel slices.
    setCorner(2, 4, 0, 0);
    setCorner(2, 4, 1, 3);
    out = collect();
    bool thin = false;
    for (const Drawable* d : wallOf(out, midX))
        if (d->clip && d->animation == wallArt(3))
            thin = d->clipRight - d->clipLeft == 1;
    EXPECT_TRUE(thin);

    // Painted, the wall shows above the ground line and not below it.
    setCorner(2, 4, 1, 0);
    paint(collect());
    const WorldRenderer::Screen ground = view.worldToScreen(2.5f, 4, 0);
    EXPECT_NE(canvas.at(int(ground.x), int(ground.y) - 3) >> 24, 0u);
}

TEST_F(TankDraw, GatePlatformsLadderTintsAndTheHoveredBackGate) {
    fences.selectionArt = art(80, 1, 8, 8);
    std::vector<int> trainers;
    fences.tankTrainers = [&](int tank, float, std::vector<Drawable>&) { trainers.push_back(tank); };

    // A gate on a front wall: platform at the top, trainers asked, the indicator above it.
    fences.at({1, 2, 4})->isGate = true;
    fences.indicatorTank = 7;
    std::vector<Drawable> out = collect();
    auto find = [&](const std::vector<Drawable>& list, Animation* a) {
        std::vector<const Drawable*> found;
        for (const Drawable& d : list)
            if (d.animation == a)
                found.push_back(&d);
        return found;
    };
    Animation* platform = fences.types[size_t(wall)].platformArt;
    Animation* ladder = fences.types[size_t(wall)].ladderArt;
    ASSERT_EQ(find(out, platform).size(), 1u);
    const Drawable& p = *find(out, platform)[0];
    EXPECT_FLOAT_EQ(p.y, view.worldToScreen(2.5f, 4, 3).y);
    EXPECT_FLOAT_EQ(p.depth, 6.5f - 0.05f);
    EXPECT_EQ(trainers, std::vector<int>{7});
    ASSERT_EQ(find(out, fences.selectionArt).size(), 1u);
    EXPECT_FLOAT_EQ(find(out, fences.selectionArt)[0]->depth, 6.5f - 0.05f + 0.101f);
    int wholeLadders = 0;
    for (const Drawable* d : find(out, ladder))
        wholeLadders += !d->clip;
    EXPECT_EQ(wholeLadders, 2); // the bottom one is cut against the ground

    // Hovering the tank's platform tints it and the ladder.
    fences.hoverTankGate = 7;
    out = collect();
    EXPECT_EQ(find(out, platform)[0]->tint, (Tint{255, 255, 80, 255}));
    for (const Drawable* d : find(out, ladder))
        EXPECT_EQ(d->tint, (Tint{255, 255, 80, 255}));

    // A hovered gate on a back wall is drawn as a preview: its parts appear, tinted, not batched; the
    // platform loses its indicator, the trainers are still asked for.
    fences.hoverTankGate = -1;
    fences.at({1, 2, 4})->isGate = false;
    fences.at({1, 2, 2})->isGate = true;
    fences.hoveredGate = {1, 2, 2};
    trainers.clear();
    out = collect();
    EXPECT_TRUE(find(out, fences.selectionArt).empty());
    EXPECT_EQ(trainers, std::vector<int>{7});
    ASSERT_EQ(find(out, platform).size(), 1u);
    EXPECT_GT(find(out, platform)[0]->depth, 4.5f + 0.6f - 0.001f);
    int tintedParts = 0;
    for (const Drawable& d : out)
        if (d.tinted && d.tint == Tint{255, 255, 110, 255} && d.animation != platform) {
            ++tintedParts;
            EXPECT_FALSE(d.batchable);
        }
    EXPECT_EQ(tintedParts, 6); // three steps and three ladders
}

TEST_F(TankDraw, FiltersStandBesideATankWallAndDrawByTheirState) {
    fences.insideGrid.assign(64, 1);
    int served = -5;
    EXPECT_EQ(fences.filterFits(4, 2, map, &served), 1); // no filter type
    EXPECT_EQ(served, -5);
    fences.defaultFilterType.path = fences.defaultFilterPath;
    EXPECT_EQ(fences.filterFits(4, 2, map, &served), 0); // beside the wall {0, 4, 2}
    EXPECT_EQ(served, 7);
    EXPECT_EQ(fences.filterFits(5, 2, map, &served), 1); // no wall of a tank beside it
    EXPECT_EQ(served, -1);
    EXPECT_EQ(fences.filterFits(7, 2, map, nullptr), 1); // off the map
    lay({0, 5, 3}, wall);                                // a fence across the footprint
    EXPECT_EQ(fences.filterFits(4, 2, map, &served), 2);
    fences.pieces.erase({0, 5, 3});

    Fences::Filter f;
    f.x = 4;
    f.y = 2;
    f.tank = 7;
    f.facingX = -1;
    fences.filters.push_back(f);
    EXPECT_EQ(fences.filterFits(4, 4, map, nullptr), 1); // one filter a tank
    setCorner(5, 3, 2, 3);
    EXPECT_FLOAT_EQ(fences.filterHeight(f, map), 3);
    setCorner(5, 3, 2, 0);

    Fences::FilterType& type = fences.defaultFilterType;
    type.idleArt = art(90, 4);
    type.decayedArt = art(91);
    type.offArt = art(92);
    struct Case {
        const char* what;
        float fill, health;
        Animation* expected;
    } cases[] = {
        {"healthy", 1, 10, type.idleArt},
        {"decayed", 1, 5, type.decayedArt},
        {"broken, shown off", 1, 0, type.offArt},
        {"in an empty tank", 0, 10, type.offArt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        tank().fillLevel = c.fill;
        fences.filters[0].health = c.health;
        std::vector<Drawable> out = collect();
        ASSERT_FALSE(out.empty());
        EXPECT_EQ(out.back().animation, c.expected);
        EXPECT_FLOAT_EQ(out.back().x, view.worldToScreen(5, 3, 0).x);
        EXPECT_EQ(out.back().direction, 0); // facing -x, turned one view step
    }

    // Hovered it is red; its art runs on the fence clock; its indicator is drawn over everything.
    tank().fillLevel = 1;
    fences.filters[0].health = 10;
    fences.hoverFilter = 0;
    fences.indicatorFilter = 0;
    fences.selectionArt = art(93, 1, 8, 8);
    fences.clockMs = 250;
    std::vector<Drawable> out = collect();
    ASSERT_GE(out.size(), 2u);
    const Drawable& filter = out[out.size() - 2];
    EXPECT_EQ(filter.tint, (Tint{255, 60, 60, 255}));
    EXPECT_EQ(filter.frame, 2);
    EXPECT_EQ(out.back().animation, fences.selectionArt);
    EXPECT_FLOAT_EQ(out.back().depth, filter.depth + 1000);

    // The placement preview faces the tank and is tinted by the answer it was given.
    fences.filters.clear();
    fences.hoverFilter = fences.indicatorFilter = -1;
    fences.filterPreviewX = 4;
    fences.filterPreviewY = 2;
    fences.filterPreviewFit = 2;
    out = collect();
    EXPECT_EQ(out.back().animation, type.idleArt);
    EXPECT_EQ(out.back().tint, (Tint{255, 170, 45, 255}));
    EXPECT_EQ(out.back().direction, 0);
}

TEST_F(TankDraw, PickingPrefersTheSeenWallFaceAndTheArtOfPlainPieces) {
    const int wood = addType(plainType());
    lay({1, 5, 6}, wood); // from (5, 6), screen (96, 224), to (6, 6), screen (128, 240); sprite at (112, 232)
    Fences::Edge edge{1, 0, 1};

    EXPECT_TRUE(fences.pickPiece(112, 220, view, map, edge));
    EXPECT_EQ(edge, (Fences::Edge{1, 5, 6}));
    EXPECT_FLOAT_EQ(fences.pickOffset, 1e9f);
    // A miss leaves the edge alone.
    edge = {1, 0, 1};
    EXPECT_FALSE(fences.pickPiece(250, 10, view, map, edge));
    EXPECT_EQ(edge, (Fences::Edge{1, 0, 1}));
    // Without art the nearest midpoint within 20 pixels answers (projected one step up: (112, 216)).
    fences.types[size_t(wood)] = FenceType{};
    EXPECT_TRUE(fences.pickPiece(112 + 19, 216, view, map, edge));
    EXPECT_EQ(edge, (Fences::Edge{1, 5, 6}));
    edge = {1, 0, 1};
    EXPECT_FALSE(fences.pickPiece(112 + 20, 216, view, map, edge));

    // The front wall {1, 2, 4}: its top line runs from (64, 96) to (96, 112), its bottom 48 pixels lower.
    EXPECT_TRUE(fences.pickPiece(80, 101, view, map, edge));
    EXPECT_EQ(edge, (Fences::Edge{1, 2, 4}));
    EXPECT_FLOAT_EQ(fences.pickOffset, -3);
    EXPECT_TRUE(fences.pickPiece(80, 151, view, map, edge));
    EXPECT_EQ(edge, (Fences::Edge{1, 2, 4}));
    // Without the back walls behind it, more than 4 pixels above the top misses.
    for (const Fences::Edge& e : {Fences::Edge{0, 1, 2}, {0, 1, 3}, {1, 1, 2}, {1, 2, 2}, {1, 3, 2}})
        fences.pieces.erase(e);
    EXPECT_TRUE(fences.pickPiece(80, 100, view, map, edge));
    edge = {1, 0, 1};
    EXPECT_FALSE(fences.pickPiece(80, 99, view, map, edge));
}

// The small sample map's fenced exhibit with its gate by the walk, another gate, a worn and a broken piece, drawn over
// its ground by the placed objects' painter on the software renderer; the picture is kept as a test artifact.
TEST(SampleFenceDrawing, TheSmallMapsExhibitIsDrawnOverItsGround) {
    animaltest::LoadedSampleGame game;
    ASSERT_TRUE(game.ok) << game.error;
    Fences fences;
    fences.loadTypes(&game.resources);
    const std::string bytes = testkit::zooFile(sample::smallMap(106));
    ZooReader zoo;
    ASSERT_TRUE(zoo.read({reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()}));
    WorldMap map;
    ASSERT_TRUE(map.load(zoo));
    fences.loadPieces(zoo, map);
    ASSERT_EQ(fences.pieces.size(), 40u);
    fences.at({1, 20, 28})->isGate = true;
    fences.at({1, 23, 28})->life = 4;
    fences.at({1, 25, 28})->life = 0;

    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 640, 400, 32, SDL_PIXELFORMAT_ABGR8888);
    SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(surface);
    ASSERT_TRUE(renderer);
    SpriteDatabase db;
    db.initialise(&game.resources);
    db.loadTerrainTypes();
    WorldRenderer view;
    view.halfWidth = 320;
    view.halfHeight = 200;
    view.rotation = 0;
    view.mapWidth = map.width;
    view.mapHeight = map.height;
    view.centerOn(23, 23, 2);
    SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
    SDL_RenderClear(renderer);
    view.drawTerrain(renderer, map, db);

    std::vector<Drawable> list;
    fences.collect(view, map, list);
    EXPECT_EQ(list.size(), 80u); // two halves a piece
    PlacedObjects objects;
    objects.draw(renderer, view, map, list, nullptr);
    SDL_RenderFlush(renderer);

    const std::filesystem::path artifacts = std::filesystem::path(KX1_TEST_ARTIFACTS);
    std::filesystem::create_directories(artifacts);
    EXPECT_EQ(IMG_SavePNG(surface, (artifacts / "fences-small-map.png").string().c_str()), 0) << IMG_GetError();

    std::string_view pixels(static_cast<const char*>(surface->pixels), size_t(surface->pitch) * size_t(surface->h));
    EXPECT_EQ(uint64_t(Fnv1aHash{}(pixels)), 8676830303512623081ull) << "picture changed";
    db.clearCache();
    RenderScale::destroyRenderer(renderer);
    SDL_FreeSurface(surface);
}

} // namespace

} // namespace kx1
