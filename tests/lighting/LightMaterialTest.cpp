/*
 * Paints small frames in code, has findLightMaterial turn regions of them into light materials,
 * and checks the chosen pixels, colours, glow textures and cache entries. The fixture joins the
 * parts: addDirection stores painted frames on one animation, define registers regions under an
 * id, find asks for the materials and read copies a texture back through the canvas. Results are
 * cached on the animation, so frames and definitions have to be in place before the first find for
 * their key. The hooks in lightMaterialArt() are shared by all tests, so the fixture resets them
 * before and after each one.
 */
#include "lighting/LightMaterial.h"

#include "../assets/AnimationFixtures.h"
#include "lighting/LightingAssets.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>

namespace kx1 {

namespace {

using LightingAssets::Definition;
using LightingAssets::Feature;
using D = CompassDirection;

// Pixels are 0xAABBGGRR with red in the lowest byte: 0xFF20E0F0 reads as alpha 255, B 0x20 = 32, G
// 0xE0 = 224, R 0xF0 = 240.
constexpr uint32_t kOpaqueYellow = 0xFF20E0F0u; // R 240, G 224, B 32
constexpr uint32_t kOpaqueBlack = 0xFF000000u;
constexpr uint32_t kOpaqueRed = 0xFF1010F0u; // R 240, G 16, B 16

// Builds a rectangular region relative to the frame's anchor, with y negative above it. perFrame
// is switched off here, so a test that needs it has to set it again.
Feature rect(const char* label, int kind, float x0, float y0, float x1, float y1, int colourClass = 0,
             uint32_t colour = 0xFF3050F0u) {
    Feature f = LightingAssets::rectFeature(label, x0, y0, x1, y1, colourClass);
    f.kind = kind;
    f.perFrame = false;
    // Unpacks the lowest byte first, giving R, G, B, A: 0xFFC86432 becomes 50, 100, 200, 255.
    for (int i = 0; i < 4; ++i)
        f.colour[i] = static_cast<uint8_t>(colour >> (8 * i));
    return f;
}

// A null texture gives 0 x 0, so a missing texture shows up as a failed comparison.
std::pair<int, int> textureSize(SDL_Texture* t) {
    int w = 0, h = 0;
    if (t)
        SDL_QueryTexture(t, nullptr, nullptr, &w, &h);
    return {w, h};
}

// Frames painted by code on a default animation; definitions of the test's own beside the registry's.
struct LightMaterials : ::testing::Test {
    // Declared before the animation, because members are destroyed in reverse order: the renderer
    // has to outlast the textures that the animation's materials hold.
    animtest::Canvas canvas{96, 96};
    Animation animation;
    // The lookup hook hands out pointers into this map. Map nodes keep their address when further
    // definitions are added.
    std::map<int, Definition> own;

    void SetUp() override {
        lightMaterialArt().reset();
        // The test's own ids come first and hide registry entries of the same number. Other ids
        // still reach the registry.
        lightMaterialArt().definitionById = [this](int id) -> const Definition* {
            auto it = own.find(id);
            return it != own.end() ? &it->second : LightingAssets::definitionById(id);
        };
        animation.folder = "Objects/Lamp";
    }
    // The hooks capture this fixture and locals of the test body, so they must be gone before the
    // next test uses the shared object.
    void TearDown() override { lightMaterialArt().reset(); }

    // Calls paint once per pixel, row by row with x fastest, the same layout that read() returns.
    // A second call with the same name would append frames to the direction.
    void addDirection(const std::string& name, int w, int h, int frames, int anchorX, int anchorY,
                      const std::function<uint32_t(int frame, int x, int y)>& paint) {
        std::vector<SDL_Surface*>& list = animation.sources[name];
        for (int f = 0; f < frames; ++f) {
            std::vector<uint32_t> px;
            for (int y = 0; y < h; ++y)
                for (int x = 0; x < w; ++x)
                    px.push_back(paint(f, x, y));
            list.push_back(animtest::surfaceOf(w, h, px));
        }
        animation.origins[name] = {anchorX, anchorY};
    }
    // Gives every view the same features. Redefining an id does not touch lists already cached for
    // it, so tests that vary a region take a new id.
    Definition& define(int id, std::vector<Feature> features, bool animated = false) {
        Definition& d = own[id];
        d.id = id;
        for (auto& view : d.views)
            view = features;
        d.animated = animated;
        return d;
    }
    // Returns a pointer to the list cached on the animation. Comparing two such pointers is how
    // the tests tell a cache hit from a new list.
    std::vector<LightMaterial>* find(D direction, int frame, int id) {
        return findLightMaterial(animation, canvas.renderer, direction, frame, id);
    }
    // The texture's pixels, 0xAABBGGRR, copied without blending.
    std::vector<uint32_t> read(SDL_Texture* t) {
        // The texture has to fit into the 96 x 96 canvas, since its rows are picked out of the
        // canvas by index. Blending is switched off so that alpha arrives as stored, and it stays
        // off on that texture afterwards.
        canvas.clear();
        auto [w, h] = textureSize(t);
        SDL_SetTextureBlendMode(t, SDL_BLENDMODE_NONE);
        SDL_Rect to{0, 0, w, h};
        SDL_RenderCopy(canvas.renderer, t, nullptr, &to);
        std::vector<uint32_t> all = canvas.read(), out;
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                out.push_back(all[static_cast<size_t>(y * canvas.surface->w + x)]);
        return out;
    }
};

TEST(LightColourClasses, AcceptOnlyTheirColours) {
    // Many rows come in pairs on both sides of a limit, such as G 74 and 75 for class 5 or R 35
    // and 34 for class 16. Class 0 and the numbers outside the table, -1 and 17, accept any
    // colour.
    struct Case {
        int cls;
        uint8_t r, g, b;
        bool in;
    } cases[] = {
        {1, 200, 120, 90, true},    {1, 200, 120, 100, false}, {0, 0, 0, 0, true},        {17, 1, 2, 3, true},
        {-1, 9, 9, 9, true},        {2, 200, 100, 90, true},   {2, 200, 130, 50, false},  {3, 175, 85, 120, true},
        {3, 174, 0, 0, false},      {3, 170, 170, 175, true},  {4, 200, 170, 179, true},  {4, 200, 170, 180, false},
        {5, 90, 74, 0, true},       {5, 90, 75, 0, false},     {6, 0, 65, 0, true},       {7, 0, 170, 210, true},
        {7, 209, 170, 0, false},    {8, 200, 180, 170, true},  {8, 230, 190, 159, true},  {8, 230, 190, 100, true},
        {8, 200, 100, 170, false},  {9, 40, 50, 45, true},     {10, 200, 190, 180, true}, {10, 240, 175, 170, false},
        {11, 79, 79, 79, true},     {11, 80, 0, 0, false},     {12, 100, 100, 155, true}, {13, 180, 119, 119, true},
        {13, 180, 120, 100, false}, {14, 200, 190, 170, true}, {14, 220, 170, 90, true},  {14, 220, 170, 150, false},
        {15, 100, 80, 30, true},    {15, 200, 190, 30, false}, {16, 35, 23, 23, true},    {16, 34, 0, 0, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(colourInClass(c.cls, c.r, c.g, c.b), c.in)
            << "class " << c.cls << " (" << int(c.r) << ", " << int(c.g) << ", " << int(c.b) << ")";
}

TEST(LightMaterialKeys, OrderByTextThenFrameThenId) {
    // Each neighbouring pair is decided by one field, and lower-ranking fields sometimes run the
    // other way: the first key has the largest id but the shortest text, and the second has a
    // larger id than the third but a smaller frame.
    std::vector<LightMaterialKey> sorted = {{9, 0, "NE:0@0@"},   {2, 1, "NE:0@0@hd"},     {1, 2, "NE:0@0@hd"},
                                            {3, 2, "NE:0@0@hd"}, {0, 0, "NE:0@0@native"}, {0, 0, "SE:1@0@hd"}};
    for (size_t i = 0; i + 1 < sorted.size(); ++i) {
        // Both directions are checked, since the keys order a map and that needs a strict order.
        EXPECT_TRUE(sorted[i] < sorted[i + 1]) << i;
        EXPECT_FALSE(sorted[i + 1] < sorted[i]) << i;
    }
}

TEST_F(LightMaterials, LampRegionPicksItsPixelsOnceAndSharesFrameZero) {
    // A 20 x 72 frame anchored at its bottom centre; the lantern glass spans x -4..3, y -65..-58.
    addDirection("NE", 20, 72, 3, 10, 70,
                 [](int, int x, int y) { return (x >= 5 && x < 14 && y >= 4 && y < 13) ? kOpaqueYellow : 0u; });
    // Asked for as 1, the material is stored under id 101, so both numbers reach the same list.
    std::vector<LightMaterial>* first = find(D::NE, 0, 1);
    ASSERT_EQ(first->size(), 1u);
    const LightMaterial& m = first->front();
    EXPECT_STREQ(m.label, "lantern glass");
    EXPECT_EQ(animation.lightMaterials.begin()->first.id, 101);
    // The text holds the direction, the number of HD folders after the first @, and whether the
    // native frame or an HD mask was used.
    EXPECT_EQ(animation.lightMaterials.begin()->first.text, "NE:0@0@native");
    // Columns floor(6 - 1) .. ceil(13 + 1), rows floor(5 - 1) .. ceil(12 + 1).
    EXPECT_EQ((std::vector<int>{m.x, m.y, m.width, m.height}), (std::vector<int>{5, 4, 9, 9}));
    // Centres are relative to the anchor: 5 + 4.5 - 10 = -0.5 across and 4 + 4.5 - 70 = -61.5,
    // above the foot of the lamp.
    EXPECT_FLOAT_EQ(m.centreX, 5 + 4.5f - 10);
    EXPECT_FLOAT_EQ(m.centreY, 4 + 4.5f - 70);
    EXPECT_GT(m.weight, 30);
    EXPECT_EQ(m.colour, 0xFF9BE4FFu);
    EXPECT_FALSE(m.surfaceOnly);
    EXPECT_EQ(m.glowRadius, 6);
    // The halo is padded by its radius on all four sides: 9 + 2 * 6 = 21.
    EXPECT_EQ(textureSize(m.glow), std::make_pair(9 + 12, 9 + 12));
    // Kind 0 keeps the frame's own colours.
    EXPECT_EQ(read(m.texture)[4 * 9 + 4], kOpaqueYellow);

    EXPECT_EQ(find(D::NE, 0, 101), first);
    // The definition is not animated, so any frame number falls back to frame 0, also those past
    // the three stored frames.
    EXPECT_EQ(find(D::NE, 3, 1), first);
    EXPECT_EQ(find(D::NE, 7, 1), first);
    EXPECT_EQ(animation.lightMaterials.size(), 1u);
}

TEST_F(LightMaterials, AnimatedFramesWrapAndNegativeIsFrameZero) {
    define(120, {rect("lamp", 0, -4, -4, 4, 0)}, true);
    // All four frames look alike, so only the frame in the key can tell their lists apart.
    addDirection("SE", 16, 16, 4, 8, 12, [](int, int, int) { return kOpaqueYellow; });
    const std::vector<LightMaterial>* zero = find(D::SE, 0, 120);
    EXPECT_EQ(find(D::SE, -5, 120), zero);
    // Frame 9 of 4 wraps to 9 % 4 = 1.
    const std::vector<LightMaterial>* one = find(D::SE, 9, 120);
    EXPECT_NE(one, zero);
    EXPECT_EQ(find(D::SE, 1, 120), one);
    // Four different frame numbers were asked for, and they left two entries.
    std::vector<int> frames;
    for (const auto& [key, list] : animation.lightMaterials)
        frames.push_back(key.frame);
    EXPECT_EQ(frames, (std::vector<int>{0, 1}));
}

TEST_F(LightMaterials, BlackIsLitOnlyOnTheSharedSurface) {
    addDirection("NE", 16, 16, 1, 8, 12, [](int, int, int) { return kOpaqueBlack; });
    // Same art and same region under two ids: the id alone decides that 250 goes through the
    // shared surface, where black pixels count as lit.
    define(150, {rect("panel", 0, -4, -8, 4, 0)});
    define(250, {rect("panel", 0, -4, -8, 4, 0)});
    EXPECT_TRUE(find(D::NE, 0, 150)->empty());
    std::vector<LightMaterial>* lit = find(D::NE, 0, 250);
    ASSERT_EQ(lit->size(), 1u);
    EXPECT_STREQ(lit->front().label, "mapped native surfaces");
    // Black has no hue to average, so the patch takes the fixed warm white, and its weight is the
    // full rectangle.
    EXPECT_EQ(lit->front().colour, kLightMaterialWarmWhite);
    EXPECT_EQ(lit->front().weight, lit->front().width * lit->front().height);
}

TEST_F(LightMaterials, SharedSurfaceJoinsFeaturesIntoOnePatch) {
    addDirection("NE", 24, 16, 1, 12, 12, [](int, int, int) { return kOpaqueYellow; });
    // Two regions overlapping in columns 8..11: the overlap counts once.
    define(260, {rect("left", 0, -8, -6, 0, -2), rect("right", 0, -4, -6, 4, -2)});
    std::vector<LightMaterial>* list = find(D::NE, 0, 260);
    ASSERT_EQ(list->size(), 1u);
    const LightMaterial& m = list->front();
    // With the anchor at column 12 the regions cover columns 4..11 and 8..15, together 12 columns
    // by 4 rows. Counted separately they would weigh 64 instead of 48.
    EXPECT_EQ((std::vector<int>{m.x, m.y, m.width, m.height, m.weight}), (std::vector<int>{4, 6, 12, 4, 48}));
    EXPECT_TRUE(m.glow);
}

TEST_F(LightMaterials, SurfaceKindsHaveNoHaloAndSteamAloneGivesNothing) {
    addDirection("NE", 32, 32, 1, 16, 24, [](int, int, int) { return kOpaqueYellow; });
    // Kind 5 lights a surface without a halo and kind 6 adds no patch of its own. Both are tried
    // on the separate route and, as 270, on the shared one.
    define(130, {rect("water", 5, -10, -10, -2, -2), rect("steam", 6, 2, -10, 10, -2)});
    define(131, {rect("steam", 6, 2, -10, 10, -2)});
    define(132, {rect("flame", 4, -4, -4, 4, 0)});
    define(270, {rect("water", 5, -10, -10, -2, -2), rect("steam", 6, 2, -10, 10, -2)});
    std::vector<LightMaterial>* water = find(D::NE, 0, 130);
    ASSERT_EQ(water->size(), 1u);
    EXPECT_TRUE(water->front().surfaceOnly);
    // A surface-only material has a null glow, so code that draws halos has to allow for that.
    EXPECT_EQ(water->front().glow, nullptr);
    EXPECT_TRUE(find(D::NE, 0, 131)->empty());
    std::vector<LightMaterial>* shared = find(D::NE, 0, 270);
    ASSERT_EQ(shared->size(), 1u);
    EXPECT_TRUE(shared->front().surfaceOnly);
    EXPECT_EQ(shared->front().glow, nullptr);
    std::vector<LightMaterial>* flame = find(D::NE, 0, 132);
    ASSERT_EQ(flame->size(), 1u);
    // Kind 4 gets a halo radius of 14 instead of 6, which adds 28 to each side length.
    EXPECT_EQ(flame->front().glowRadius, 14);
    const LightMaterial& f = flame->front();
    EXPECT_EQ(textureSize(f.glow), std::make_pair(f.width + 28, f.height + 28));
}

TEST_F(LightMaterials, ColourClassAndKindShapeThePatch) {
    // Left half strong red, right half yellow; the region covers both.
    addDirection("NE", 16, 8, 1, 8, 8, [](int, int x, int) { return x < 8 ? kOpaqueRed : kOpaqueYellow; });
    // The region covers all 16 columns and class 13 lets only the red half through, hence a weight
    // of 8 * 8.
    define(140, {rect("red only", 0, -8, -8, 8, 0, 13)});
    std::vector<LightMaterial>* red = find(D::NE, 0, 140);
    ASSERT_EQ(red->size(), 1u);
    EXPECT_EQ(red->front().weight, 8 * 8);
    // Pixels inside the patch that fail the colour class are written as fully transparent 0, not
    // as their original colour.
    for (uint32_t p : read(red->front().texture))
        EXPECT_TRUE(p == 0 || p == kOpaqueRed);

    // Kind 1 writes the region's colour, kind 3 scales it by the pixel's brightness.
    const uint32_t blue = 0xFFC86432u; // R 50, G 100, B 200
    struct Case {
        int kind;
        // For kind 3 the yellow pixel scales the region's colour by about 0.77: 50, 100, 200
        // become 38, 77, 154.
        uint32_t expected;
    } cases[] = {{1, blue}, {3, 0xFF9A4D26u}, {0, kOpaqueYellow}};
    for (const Case& c : cases) {
        // A new id per kind, because a list cached for one kind would be returned for the next.
        const int id = 141 + c.kind;
        define(id, {rect("trim", c.kind, 1, -8, 8, 0, 0, blue)});
        std::vector<LightMaterial>* list = find(D::NE, 0, id);
        ASSERT_EQ(list->size(), 1u) << c.kind;
        const LightMaterial& m = list->front();
        // The patch starts at m.x, so frame column 12 is patch column 12 - m.x. Its colour is
        // yellow in every row.
        EXPECT_EQ(read(m.texture)[static_cast<size_t>(2 * m.width + (12 - m.x))], c.expected) << c.kind;
    }
}

TEST_F(LightMaterials, BulbClassKeepsOnlyPixelsThatFlicker) {
    // Frame 1 is dark in columns 0..3 and as bright as frame 0 elsewhere.
    const uint32_t bulb = 0xFFAABEC8u; // R 200, G 190, B 170
    addDirection("NE", 8, 4, 2, 4, 4, [&](int f, int x, int) { return f == 1 && x < 4 ? 0u : bulb; });
    Feature bulbs = rect("bulbs", 0, -4, -4, 4, 0, 14);
    // In an animated definition, class 14 compares frames: columns 0..3 go dark in frame 1 and
    // stay, while the steadily bright columns 4..7 are dropped, leaving 4 * 4 pixels.
    define(180, {bulbs}, true);
    std::vector<LightMaterial>* list = find(D::NE, 0, 180);
    ASSERT_EQ(list->size(), 1u);
    EXPECT_EQ(list->front().weight, 4 * 4);
    EXPECT_EQ(list->front().x, 0);
    // Not animated: every bright pixel counts.
    define(181, {bulbs}, false);
    ASSERT_EQ(find(D::NE, 0, 181)->size(), 1u);
    EXPECT_EQ(find(D::NE, 0, 181)->front().weight, 8 * 4);
}

TEST_F(LightMaterials, ShockFramesOverAWhiteStillKeepOnlyHotPixels) {
    // Frame 0 is white all over; frame 1 is hot in columns 0..1 and purple elsewhere.
    const uint32_t white = 0xFFC8DCF0u, hot = 0xFF64C8FAu, purple = 0xFFFA64C8u;
    addDirection("NE", 8, 4, 2, 4, 4, [&](int f, int x, int) { return f == 0 ? white : x < 2 ? hot : purple; });
    Feature flash = rect("flash", 0, -4, -4, 4, 0);
    // rect() switched this off. It is needed so that frame 1 is judged by its own pixels.
    flash.perFrame = true;
    // Both ids get identical features, so the hot-pixel filter seen below belongs to id 1003 and
    // not to the region.
    define(1003, {flash}, true);
    define(1002, {flash}, true);
    // The still itself is not filtered: all 8 * 4 pixels count.
    EXPECT_EQ(find(D::NE, 0, 1003)->front().weight, 32);
    std::vector<LightMaterial>* shock = find(D::NE, 1, 1003);
    ASSERT_EQ(shock->size(), 1u);
    // Only the hot columns 0 and 1 remain, 2 * 4 = 8 pixels. Id 1002 keeps the purple ones too.
    EXPECT_EQ((std::vector<int>{shock->front().x, shock->front().width, shock->front().weight}),
              (std::vector<int>{0, 2, 8}));
    EXPECT_EQ(find(D::NE, 1, 1002)->front().weight, 32);
}

TEST_F(LightMaterials, MirroredDirectionTurnsTheRegionOver) {
    // Only NW is stored; NE draws it mirrored. The region lies right of the anchor, so in the stored frame
    // it covers the columns left of the anchor.
    addDirection("NW", 20, 10, 1, 10, 10, [](int, int, int) { return kOpaqueYellow; });
    define(160, {rect("side", 0, 2, -6, 6, -2)});
    std::vector<LightMaterial>* list = find(D::NE, 0, 160);
    ASSERT_EQ(list->size(), 1u);
    const LightMaterial& m = list->front();
    // Stored columns 3..8 lie left of the anchor at column 10, although the region was defined to
    // its right.
    EXPECT_EQ((std::vector<int>{m.x, m.width}), (std::vector<int>{3, 6}));
    // Starts at -1 so that a flag that was never written cannot pass for 0 or 1.
    int mirrored = -1;
    SDL_FRect r = frameLightRect(animation, m, 100, 50, D::NE, &mirrored);
    EXPECT_EQ(mirrored, 1);
    // Mirrored, the patch is measured from its far edge: 100 + 10 - 3 - 6 = 101, right of the
    // anchor drawn at 100. Unmirrored it starts at 93, on the left.
    EXPECT_FLOAT_EQ(r.x, 100 + 10 - 3 - 6);
    EXPECT_FLOAT_EQ(r.y, 50 + static_cast<float>(m.y) - 10);
    r = frameLightRect(animation, m, 100, 50, D::NW, &mirrored);
    EXPECT_EQ(mirrored, 0);
    EXPECT_FLOAT_EQ(r.x, 100 + 3 - 10);
    EXPECT_FLOAT_EQ(r.w, 6);
}

TEST_F(LightMaterials, ModLightMapFallsBackToFrameZero) {
    const int id = LightingAssets::addDynamicDefinition("light-material-test-sign", {});
    // Registering the same name again returns the existing id.
    EXPECT_EQ(LightingAssets::addDynamicDefinition("light-material-test-sign", {}), id);
    // The frames are fully transparent, so any light found has to come from the light map
    // pictures.
    addDirection("NE", 16, 16, 8, 8, 12, [](int, int, int) { return 0u; });
    std::vector<std::string> asked;
    bool haveFrameZero = true;
    lightMaterialArt().loadImage = [&](const std::string& name) -> SDL_Surface* {
        asked.push_back(name);
        if (!haveFrameZero || name != "objects/lamp/light/ne_0")
            return nullptr;
        // A 10 x 6 picture with a 3 x 2 lit block at (4, 1).
        std::vector<uint32_t> px(60, 0);
        for (int y = 1; y < 3; ++y)
            for (int x = 4; x < 7; ++x)
                px[static_cast<size_t>(y * 10 + x)] = 0x80FFFFFFu;
        return animtest::surfaceOf(10, 6, px);
    };
    std::vector<LightMaterial>* list = find(D::NE, 5, id);
    // The picture of the requested frame is tried first, then that of frame 0. Names are in lower
    // case although the folder is not.
    EXPECT_EQ(asked, (std::vector<std::string>{"objects/lamp/light/ne_5", "objects/lamp/light/ne_0"}));
    ASSERT_EQ(list->size(), 1u);
    const LightMaterial& m = list->front();
    EXPECT_STREQ(m.label, "mod light map");
    // The picture is centred on the anchor: (8, 12) minus half of 10 x 6 plus the block's offset
    // (4, 1) gives (7, 10). The weight counts the 3 * 2 lit pixels.
    EXPECT_EQ((std::vector<int>{m.x, m.y, m.width, m.height, m.weight}),
              (std::vector<int>{8 - 5 + 4, 12 - 3 + 1, 3, 2, 6}));
    EXPECT_EQ(m.colour, kLightMaterialWarmWhite);
    EXPECT_TRUE(m.glow);
    // Cached: the pictures are not read again.
    EXPECT_EQ(find(D::NE, 5, id), list);
    EXPECT_EQ(asked.size(), 2u);

    haveFrameZero = false;
    asked.clear();
    EXPECT_TRUE(find(D::NE, 6, id)->empty());
    EXPECT_EQ(asked.size(), 2u);
    // A failed search is cached as an empty list, so neither picture is asked for a second time.
    EXPECT_TRUE(find(D::NE, 6, id)->empty());
    EXPECT_EQ(asked.size(), 2u);
}

TEST_F(LightMaterials, HdMaskIsUsedOnlyWhenItEnlargesTheFrameExactly) {
    define(170, {rect("pane", 3, -8, -8, 8, 0)});
    addDirection("NE", 10, 8, 1, 5, 8, [](int, int, int) { return kOpaqueYellow; });
    // Captured by reference: the loop below changes the size of the mask that the hook returns.
    int maskW = 20, maskH = 16;
    std::string variant;
    lightMaterialArt().useHd = [](const Animation&) { return true; };
    lightMaterialArt().openVariant = [&](const std::string& frame, const std::string& path) -> SDL_Surface* {
        variant = path;
        EXPECT_EQ(frame, "Objects/Lamp/NE_0");
        // Lit mask pixels at columns 5..8 and rows 3..4 of the enlarged frame.
        std::vector<uint32_t> px(static_cast<size_t>(maskW * maskH), 0);
        for (int y = 3; y < 5; ++y)
            for (int x = 5; x < 9; ++x)
                px[static_cast<size_t>(y * maskW + x)] = 0xFFFFFFFFu;
        return animtest::surfaceOf(maskW, maskH, px);
    };
    std::vector<LightMaterial>* baked = find(D::NE, 0, 170);
    // The variant path is built from the definition's description, its id, a 0 and the frame's own
    // path.
    EXPECT_EQ(variant, "_lighting/" + describeLightingDefinition(170) + "/170/0/Objects/Lamp/NE_0");
    ASSERT_EQ(baked->size(), 1u);
    const LightMaterial& m = baked->front();
    EXPECT_STREQ(m.label, "baked HD material");
    // Columns 5..8 at scale 2 snap to native 2..4, rows 3..4 to 1..2.
    EXPECT_EQ((std::vector<int>{m.x, m.y, m.width, m.height, m.weight}), (std::vector<int>{2, 1, 3, 2, 2}));
    // The texture keeps the mask's resolution, twice the native 3 x 2, while the halo is built at
    // native size plus 6 on each side.
    EXPECT_EQ(textureSize(m.texture), std::make_pair(6, 4));
    EXPECT_EQ(textureSize(m.glow), std::make_pair(3 + 12, 2 + 12));
    EXPECT_EQ(animation.lightMaterials.begin()->first.text, "NE:0@0@hd");

    // Against the 10 x 8 frame these are a scale of 2.5, unequal scales of 2 and 2.5, and no
    // enlargement. Each is refused, and the region is cut from the native frame instead.
    const std::pair<int, int> wrong[] = {{25, 20}, {20, 20}, {10, 8}};
    for (auto [w, h] : wrong) {
        // Drops the cached list, otherwise the hook would not be called again with the new size.
        trimArtCache(&animation);
        maskW = w;
        maskH = h;
        std::vector<LightMaterial>* list = find(D::NE, 0, 170);
        ASSERT_EQ(list->size(), 1u) << w << "x" << h;
        EXPECT_STREQ(list->front().label, "pane") << w << "x" << h;
    }
}

TEST_F(LightMaterials, ChangedHdFolderCountDropsEveryMaterial) {
    addDirection("NE", 20, 72, 1, 10, 70, [](int, int, int) { return kOpaqueYellow; });
    int folders = 0;
    lightMaterialArt().folderCount = [&] { return folders; };
    find(D::NE, 0, 101);
    // SE is not stored, but its empty list still takes a cache entry, so there are two to drop.
    find(D::SE, 0, 101);
    EXPECT_EQ(animation.lightMaterials.size(), 2u);
    folders = 2;
    std::vector<LightMaterial>* list = find(D::NE, 0, 101);
    // The next find under the new count clears the whole map, including the SE entry it did not
    // ask for, so list pointers from before the change no longer hold.
    ASSERT_EQ(animation.lightMaterials.size(), 1u);
    EXPECT_EQ(animation.lightMaterials.begin()->first.text, "NE:0@2@native");
    EXPECT_EQ(list->size(), 1u);
}

TEST_F(LightMaterials, FramesWithoutLightOrDefinitionGiveEmptyCachedLists) {
    addDirection("NE", 20, 72, 1, 10, 70, [](int, int, int) { return 0u; });
    std::vector<LightMaterial>* dark = find(D::NE, 0, 101);
    EXPECT_TRUE(dark->empty());
    EXPECT_EQ(find(D::NE, 0, 101), dark);
    EXPECT_TRUE(find(D::NE, 0, 8999)->empty());
    EXPECT_TRUE(find(D::NE, 0, 102)->empty());
    EXPECT_TRUE(find(D::H, 0, 101)->empty()); // no such direction stored
    // One entry each for 101, 8999 and 102 in NE and for 101 in H. The repeated search added none.
    EXPECT_EQ(animation.lightMaterials.size(), 4u);
}

TEST_F(LightMaterials, TrimReleasesEveryMaterialTexture) {
    addDirection("NE", 20, 72, 1, 10, 70, [](int x, int, int) { return x >= 0 ? kOpaqueYellow : 0u; });
    // A copy, because the trim below frees the list that a reference would point into.
    const LightMaterial m = find(D::NE, 0, 101)->front();
    // Four bytes per pixel for the patch and for its halo, padded by 6 on each side. A 9 x 9 patch
    // would give 4 * (81 + 441) = 2088.
    const uint64_t expected =
        4ull * (static_cast<uint64_t>(m.width) * m.height + static_cast<uint64_t>(m.width + 12) * (m.height + 12));
    EXPECT_EQ(artCacheBytes(&animation), expected);
    const int32_t generation = animation.textureGeneration;
    trimArtCache(&animation);
    EXPECT_EQ(artCacheBytes(&animation), 0u);
    EXPECT_TRUE(animation.lightMaterials.empty());
    // The generation rises with the trim, so a value remembered from before no longer matches.
    EXPECT_GT(animation.textureGeneration, generation);
}

TEST_F(LightMaterials, GlowPadsBlursAndRefusesLargeSizes) {
    SDL_Surface* dot = animtest::surfaceOf(1, 1, {0xFFFFFFFFu});
    // Refused input gives null and no texture: a side above the size limit, an empty side, no
    // renderer or no surface.
    EXPECT_EQ(glowTexture(canvas.renderer, dot, 1025, 1, 6), nullptr);
    EXPECT_EQ(glowTexture(canvas.renderer, dot, 1, 0, 6), nullptr);
    EXPECT_EQ(glowTexture(nullptr, dot, 1, 1, 6), nullptr);
    EXPECT_EQ(glowTexture(canvas.renderer, nullptr, 1, 1, 6), nullptr);

    // The one-pixel source is stretched to 3 x 2 and then padded by 6 all round, giving 15 x 14.
    SDL_Texture* six = glowTexture(canvas.renderer, dot, 3, 2, 6);
    EXPECT_EQ(textureSize(six), std::make_pair(15, 14));
    SDL_BlendMode mode;
    SDL_GetTextureBlendMode(six, &mode);
    EXPECT_EQ(mode, SDL_BLENDMODE_ADD);
    SDL_DestroyTexture(six);

    // A lone white pixel: radius 4 blurs with half width 2 (centre 0.2 x 0.2 of it), radius 6 with 3.
    struct Case {
        int radius;
        uint32_t centreAlpha;
        // Sizes are 1 + 2 * radius. Half width 3 spreads the pixel over 7 x 7 = 49 places instead
        // of 5 x 5 = 25, which is why the centre alpha drops by about half, from 18 to 9.
        int size;
    } cases[] = {{4, 18, 9}, {6, 9, 13}, {0, 0, 1}};
    for (const Case& c : cases) {
        SDL_Texture* t = glowTexture(canvas.renderer, dot, 1, 1, c.radius);
        ASSERT_EQ(textureSize(t), std::make_pair(c.size, c.size));
        const uint32_t centre = read(t)[static_cast<size_t>(c.radius * c.size + c.radius)];
        EXPECT_EQ(centre >> 24, c.centreAlpha) << c.radius;
        // The blur thins out alpha and leaves the colour white, even where alpha is 0.
        EXPECT_EQ(centre & 0xFFFFFFu, 0xFFFFFFu) << c.radius;
        SDL_DestroyTexture(t);
    }
    // The calls above all read the same surface, so it is released here, after the last of them.
    // The textures were destroyed one by one as they were checked.
    SDL_FreeSurface(dot);
}

} // namespace

} // namespace kx1
