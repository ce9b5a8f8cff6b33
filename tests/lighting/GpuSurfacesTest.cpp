// The card shadow-surface module over a recording back end: the back-end choice on this platform, the keys
// and their owners, the card records of a fixture scene against stored bytes, the sun-map upload with its tile
// cache (the card copy must always equal the maps), and the surface order against the processor's merge.

#include "lighting/GpuSurfaces.h"

#include "../render/Canvas.h"
#include "StateFixture.h"
#include "TestFiles.h"
#include "lighting/GpuSurfacesOrder.h"
#include "render/RenderScale.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <map>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

namespace kx1 {
namespace {

using namespace GpuSurfaces;
using Surface = DayNightLighting::ProjectedSurface;

// What the module asked of the card, and the card's copy of the sun maps.
struct CardLog {
    // Each upload replaces the bytes held for that array, so the map shows what the card holds
    // now, while uploads counts the successful transfers. Tests need both, since a needless repeat
    // leaves the bytes unchanged.
    std::map<Array, std::vector<uint8_t>> arrays;
    std::map<Array, int> uploads;
    // One entry per accepted rectangle upload, in call order. A frame that moves no texels adds no
    // entry, so the size of the list tells whether anything travelled.
    std::vector<std::vector<SunRect>> sunUploads;
    int slotSize[2] = {0, 0};
    // Texel copies of the two card slots, row by row. They are indexed by card slot, not by sun
    // slot; slotOf gives the card slot that holds each sun map.
    std::vector<float> depth[2];
    std::vector<uint32_t> owner[2];
    SunMaps block;
    int sunBlocks = 0;
    std::array<int, 2> slotOf{-1, -1};
    struct SurfaceDraw {
        std::vector<OrderEntry> order;
        std::vector<Face> moving;
        std::vector<Shape> shapes;
        SurfaceBlock block;
    };
    std::vector<SurfaceDraw> surfaceDraws;
    std::vector<std::pair<std::vector<uint32_t>, GroundBlock>> groundDraws;
    // Makes the next call that asks fail() return false, once. Calls that don't ask, such as
    // setSunMaps and releaseSunSlot, leave it armed for a later one.
    bool failNext = false;
};

// Stands in for the card by writing each request into a shared log. The module takes ownership of
// the recorder, so the test keeps its own shared_ptr to the log and can read it whatever happens
// to the recorder.
class Recorder : public Backend {
public:
    explicit Recorder(std::shared_ptr<CardLog> log) : log_(std::move(log)) {}
    // A refused upload returns before the log is touched: the old bytes and the count stay, as if
    // nothing had reached the card.
    bool upload(Array which, const void* data, size_t bytes, size_t) override {
        if (fail())
            return false;
        const auto* p = static_cast<const uint8_t*>(data);
        log_->arrays[which].assign(p, p + bytes);
        ++log_->uploads[which];
        return true;
    }
    // A fresh slot is filled with -1 heights and 0xdead owners, values the fixture maps don't
    // contain. A texel the module forgets to upload therefore differs from its map and fails the
    // comparison.
    bool makeSunSlot(int slot, int size) override {
        if (fail())
            return false;
        log_->slotSize[slot] = size;
        log_->depth[slot].assign(size_t(size) * size_t(size), -1.0f);
        log_->owner[slot].assign(size_t(size) * size_t(size), 0xdeadu);
        return true;
    }
    void releaseSunSlot(int slot) override { log_->slotSize[slot] = 0; }
    // Copies each rectangle from the map of its sun slot to the same position in its card slot.
    // The at() calls throw when a rectangle reaches past either buffer, so a region that isn't
    // clipped to the map ends the test.
    bool uploadSunRects(std::span<const SunRect> rects, const LightingAssets::SunDepth* const maps[2]) override {
        if (fail())
            return false;
        log_->sunUploads.emplace_back(rects.begin(), rects.end());
        for (const SunRect& r : rects) {
            const LightingAssets::SunDepth& m = *maps[r.sunSlot];
            const size_t side = size_t(log_->slotSize[r.cardSlot]);
            // Source and target share one index, which is right only while the slot is as wide as
            // the map. With different widths, rows would land shifted.
            EXPECT_EQ(side, size_t(m.resolution));
            for (int y = r.y; y < r.y + r.height; ++y)
                for (int x = r.x; x < r.x + r.width; ++x) {
                    const size_t at = size_t(y) * side + size_t(x);
                    log_->depth[r.cardSlot].at(at) = m.heights.at(at);
                    log_->owner[r.cardSlot].at(at) = m.ids.at(at);
                }
        }
        return true;
    }
    bool setSunMaps(const SunMaps& block, const std::array<int, 2>& slotOf) override {
        log_->block = block;
        ++log_->sunBlocks;
        log_->slotOf = slotOf;
        return true;
    }
    // The spans are copied into vectors because tests read the draw after the call has returned,
    // when the caller's storage may already be reused.
    bool drawSurfaces(SDL_Renderer*, SDL_Texture*, std::span<const OrderEntry> order, std::span<const Face> moving,
                      std::span<const Shape> shapes, const SurfaceBlock& block) override {
        if (fail())
            return false;
        log_->surfaceDraws.push_back(
            {{order.begin(), order.end()}, {moving.begin(), moving.end()}, {shapes.begin(), shapes.end()}, block});
        return true;
    }
    bool drawGround(SDL_Renderer*, std::span<const uint32_t> order, const GroundBlock& block) override {
        if (fail())
            return false;
        log_->groundDraws.push_back({{order.begin(), order.end()}, block});
        return true;
    }

private:
    bool fail() {
        // Reading the flag also clears it, so a test can arm one failure and then expect the
        // following attempt to succeed without resetting anything.
        const bool f = log_->failNext;
        log_->failNext = false;
        return f;
    }
    std::shared_ptr<CardLog> log_;
};

struct CardTest : testkit::StateTest {
    void SetUp() override {
        log = std::make_shared<CardLog>();
        useBackend(std::make_unique<Recorder>(log));
    }
    // The module is reached through free functions and keeps its back end and keys between calls.
    // Resetting after each test stops one test's keys from sparing the next one an upload.
    void TearDown() override { reset(); }
    std::shared_ptr<CardLog> log;
    // The field holds its own address, which gives a non-null handle without creating a texture.
    SDL_Texture* mask = reinterpret_cast<SDL_Texture*>(&mask); // never dereferenced by the recorder
};

// Prints the bytes in memory order, high nibble first, so on a little-endian machine 1.0f reads
// 0000803f. Any padding inside T is printed as well, hence the record layout is part of what the
// text pins down.
template <class T> std::string hex(const T* data, size_t count) {
    static const char* digits = "0123456789abcdef";
    std::string out;
    const auto* p = reinterpret_cast<const uint8_t*>(data);
    for (size_t i = 0; i < count * sizeof(T); ++i) {
        out += digits[p[i] >> 4];
        out += digits[p[i] & 15];
    }
    return out;
}

// Reads whitespace-separated pairs of name and value. A file that can't be opened gives an empty
// map, and the caller then compares against an empty string, so the test reports a mismatch
// instead of throwing.
std::map<std::string, std::string> golden() {
    std::map<std::string, std::string> out;
    std::ifstream file(std::string(KX1_SOURCE_DIR) + "/tests/lighting/data/gpu-surfaces-golden.txt");
    std::string name, value;
    while (file >> name >> value)
        out[name] = value;
    return out;
}

// A surface whose screen box is at (x, y), 10 x 6, with depth key `depth`, of instance `instance`.
Surface surface(float depth, float x, float y, uint64_t instance, uint64_t quad = 0) {
    Surface s;
    for (int c = 0; c < 4; ++c) {
        // World corners run row by row while screen corners run round the box. Corner 2 is at
        // world offset (0, 1) but at the screen's lower right, (x + 10, y + 6); corner 3 is at
        // world offset (1, 1) and the lower left.
        s.corners[c] = {float(instance) + float(c & 1), float(quad) + float(c >> 1), 0.5f * float(c)};
        s.screen[c][0] = x + float((c == 1 || c == 2) ? 10 : 0);
        s.screen[c][1] = y + float(c >= 2 ? 6 : 0);
        // One corner gets a negative clearance, so a record that lost the sign or mixed up the
        // corners would show different bytes.
        s.clearance[c] = c == 3 ? -0.25f : 1.0f;
    }
    s.samplingNormal = {0.0f, -0.6f, 0.8f};
    s.lampLight[0] = 0.25f;
    s.lampLight[1] = 0.5f;
    s.lampLight[2] = 0.75f;
    s.depth = depth;
    s.instance = instance;
    s.quad = quad;
    s.bounds[0] = x;
    s.bounds[1] = y;
    s.bounds[2] = 10;
    s.bounds[3] = 6;
    return s;
}

ShapeSource shape(bool texture, float sky) {
    ShapeSource s;
    s.texture = texture;
    s.mapped = true;
    // Of the fixture's sky values 80, 120 and 60 only the middle one passes 100, which gives the
    // scene one mirrored shape among two plain ones.
    s.mirrored = sky > 100;
    s.bounds[0] = 100;
    s.bounds[1] = 50;
    s.bounds[2] = 40;
    s.bounds[3] = 30;
    s.uv[0] = 0.5f;
    s.uv[1] = 0.25f;
    s.uv[2] = 0.125f;
    s.uv[3] = 0.0625f;
    s.sky[0] = sky;
    s.sky[1] = sky / 2;
    s.sky[2] = 255;
    return s;
}

// The fixture scene: three static surfaces of instances 0 and 1 (the middle one hidden), two actor faces of
// instance 2, one of them with a key equal to a static one.
struct Scene {
    // By the merge rule in reference(), this scene draws moving 0 (key 0.5), static 0 (key 1),
    // moving 1 and then static 2, both with key 3. Static 1 drops out because frame() clears its
    // lit value.
    std::vector<Surface> statics{surface(1, 0, 0, 0, 0), surface(2, 20, 0, 0, 1), surface(3, 40, 0, 1, 0)};
    std::vector<Surface> moving{surface(0.5f, 5, 5, 2), surface(3, 45, 5, 2, 1)};
    std::vector<ShapeSource> shapes{shape(true, 80), shape(true, 120), shape(true, 60)};
    // One byte per static surface, of which the low four bits count, one per corner. By
    // reference(), static 0 gets live mask 1 and static 2 gets 6; the 0xff belongs to the hidden
    // one.
    std::vector<uint8_t> near{0x1, 0xff, 0x6};
    std::vector<DayNightLighting::CornerValues> sun0, sun1;
    std::vector<std::vector<DayNightLighting::Rgb>> light{{{0.1f, 0.2f, 0.3f}}, {{0.4f, 0.5f, 0.6f}}};
    // The frame points at this scene's light lists, so the scene has to outlive it. Changes to the
    // surfaces are made before the call, as the second-owner test does.
    SurfaceFrame frame() {
        statics[1].lit = 0;
        sun0.assign(3, {});
        sun1.assign(2, {}); // one set short: the last face light keeps 0 for slot 1
        for (size_t j = 0; j < 3; ++j)
            for (int c = 0; c < 4; ++c) {
                // Multiples of 0.125 are exact in binary, so the stored bytes don't depend on
                // rounding. Surface 2, corner 3 gets 0.125 * 5 = 0.625.
                sun0[j].value[c] = 0.125f * float(c + int(j));
                if (j < 2)
                    sun1[j].value[c] = 0.5f;
            }
        SurfaceFrame f;
        f.statics = statics;
        f.moving = moving;
        f.shapes = shapes;
        f.nearCorners = near;
        f.projectionGeneration = 7;
        f.lightListHash = 0x1234;
        f.irradianceSerial = 3;
        f.projectedSunGeneration[0] = 11;
        f.projectedSunGeneration[1] = 12;
        f.projectedSun[0] = sun0;
        f.projectedSun[1] = sun1;
        f.surfaceLight = &light;
        // The view is far larger than the scene, whose boxes end at x = 55 and y = 11, so
        // visibility here depends on lit and the masks and not on clipping.
        f.viewMinX = -100;
        f.viewMinY = -100;
        f.viewMaxX = 1000;
        f.viewMaxY = 1000;
        f.sunElevation = 0.5f;
        f.constants = {12, -8, 1, 0.5f, 0.1f, 0.2f, 0.9f, 0.7f, 1.25f, 0.8f, 0.25f, 640, 480};
        return f;
    }
};

// Unset, empty and "0" all leave the card wanted, and the module logs that it has none. Any other
// value tried here keeps the work on the processor, which needs no message.
TEST(GpuSurfacesChoice, ThisPlatformHasNoBackEndAndSaysSoUnlessKeptOnTheProcessor) {
    struct Case {
        const char* cpu;
        bool logs;
    } cases[] = {{nullptr, true}, {"0", true}, {"", true}, {"1", false}, {"yes", false}};
    for (const Case& c : cases) {
        // Forgets the choice of the previous case. Without it the answer and the log line of the
        // first case would stand for all of them.
        reset();
        testkit::ScopedEnv env("KX_LIGHTING_CPU", c.cpu ? std::optional<std::string>(c.cpu) : std::nullopt);
        std::vector<std::string> lines;
        SDL_LogOutputFunction saved = nullptr;
        void* savedData = nullptr;
        SDL_LogGetOutputFunction(&saved, &savedData);
        // The callback has no captures, as a C function pointer requires, so the vector travels
        // through SDL's user-data pointer. The saved callback goes back before the comparison,
        // while the vector is still alive.
        SDL_LogSetOutputFunction(
            [](void* data, int, SDL_LogPriority, const char* message) {
                static_cast<std::vector<std::string>*>(data)->push_back(message);
            },
            &lines);
        EXPECT_FALSE(choose(nullptr));
        // The second call checks that the choice is remembered: two calls, yet at most one log
        // line is expected.
        EXPECT_FALSE(choose(nullptr));
        SDL_LogSetOutputFunction(saved, savedData);
        const std::vector<std::string> expected =
            c.logs ? std::vector<std::string>{"[GpuSurfaces] receiving surfaces on the graphics card: no (CPU)"}
                   : std::vector<std::string>{};
        EXPECT_EQ(lines, expected) << (c.cpu ? c.cpu : "unset");
    }
    // With no back end, uploads and draws must report false and leave the key at kNone, so a
    // caller can tell that it has to take the processor path.
    std::vector<Face> faces(2);
    EXPECT_FALSE(uploadStatics(faces, 5));
    EXPECT_EQ(staticsKey(), kNone);
    EXPECT_FALSE(uploadSunMaps({}, {}, 1));
    EXPECT_FALSE(drawGround(nullptr, {}, {}));
    reset();
}

TEST(GpuSurfacesKeys, TheFoldIsWordWiseFromItsStartAndEveryOwnerKeysApart) {
    EXPECT_EQ(ContentKey{}.h, 0x14650FB0739D0383ull);
    // Folding in a zero still changes the key, because the state is multiplied by the prime each
    // time. A leading zero field therefore counts.
    EXPECT_EQ(ContentKey{}.add(0).h, 0x14650FB0739D0383ull * 1099511628211ull);
    EXPECT_EQ(ContentKey{}.add(7).add(3).h, 0x9a6c7c00c54ba13dull);
    Identity a, b;
    // A copy gets a value of its own. An owner copied from another may change its contents
    // afterwards, and with a shared value both would claim the same arrays on the card.
    const Identity c = a;
    EXPECT_NE(a.value(), b.value());
    EXPECT_NE(c.value(), a.value());
    EXPECT_NE(keyFor(a).add(7).h, keyFor(b).add(7).h);
}

TEST_F(CardTest, TheFixtureScenesRecordsEqualTheStoredBytes) {
    Scene scene;
    const SurfaceFrame f = scene.frame();
    SurfaceBuffers buffers;
    std::array<LightingAssets::SunDepth, 2> sun;
    ASSERT_TRUE(buffers.draw(nullptr, mask, f, sun, {}, 1));
    ASSERT_EQ(log->surfaceDraws.size(), 1u);
    const CardLog::SurfaceDraw& d = log->surfaceDraws[0];
    const std::map<std::string, std::string> stored = golden();
    // Static faces and their lights reach the card through upload() and are read from its arrays.
    // Shapes, order, moving faces and constants come with the draw call, so they are read from the
    // recorded draw.
    const std::vector<uint8_t>& statics = log->arrays[Array::StaticFaces];
    const std::vector<uint8_t>& lights = log->arrays[Array::FaceLights];
    const std::map<std::string, std::string> actual{
        {"statics", hex(statics.data(), statics.size())},  {"lights", hex(lights.data(), lights.size())},
        {"shapes", hex(d.shapes.data(), d.shapes.size())}, {"order", hex(d.order.data(), d.order.size())},
        {"moving", hex(d.moving.data(), d.moving.size())}, {"constants", hex(&d.block, 1)},
    };
    for (const auto& [name, value] : actual)
        EXPECT_EQ(value, stored.count(name) ? stored.at(name) : "") << name;
    // The keys on the card are those of this owner's contents.
    EXPECT_EQ(staticsKey(), buffers.staticsKeyOf(f));
    EXPECT_EQ(lightsKey(), buffers.lightsKeyOf(f));
    EXPECT_NE(staticsKey(), lightsKey());
}

TEST_F(CardTest, AnUnchangedFrameUploadsNoStaticsAndAnotherOwnerUploadsAgain) {
    Scene scene;
    SurfaceFrame f = scene.frame();
    std::array<LightingAssets::SunDepth, 2> sun;
    SurfaceBuffers first;
    ASSERT_TRUE(first.draw(nullptr, mask, f, sun, {}, 1));
    ASSERT_TRUE(first.draw(nullptr, mask, f, sun, {}, 1));
    EXPECT_EQ(log->uploads[Array::StaticFaces], 1);
    EXPECT_EQ(log->uploads[Array::FaceLights], 1);
    // New lights: only the face lights travel.
    f.irradianceSerial = 4;
    ASSERT_TRUE(first.draw(nullptr, mask, f, sun, {}, 1));
    EXPECT_EQ(log->uploads[Array::StaticFaces], 1);
    EXPECT_EQ(log->uploads[Array::FaceLights], 2);
    // A second world with the same counters has other contents: its own key, its own upload.
    Scene other;
    // Marks the second world: the same corner is 0 in the first scene, so a 99 in the card's first
    // face proves whose statics were uploaded.
    other.statics[0].corners[0].x = 99;
    SurfaceFrame g = other.frame();
    g.irradianceSerial = 4;
    SurfaceBuffers second;
    ASSERT_TRUE(second.draw(nullptr, mask, g, sun, {}, 1));
    EXPECT_EQ(log->uploads[Array::StaticFaces], 2);
    Face uploaded;
    std::memcpy(&uploaded, log->arrays[Array::StaticFaces].data(), sizeof uploaded);
    EXPECT_EQ(uploaded.world[0].x, 99);
    // A failed upload leaves no key, so the next frame uploads again.
    f.irradianceSerial = 5;
    // The card still holds the second owner's statics, so this draw has to upload again and meets
    // the armed failure. The flag is spent by then, and the repeated draw goes through.
    log->failNext = true;
    EXPECT_FALSE(first.draw(nullptr, mask, f, sun, {}, 1));
    EXPECT_EQ(staticsKey(), kNone);
    ASSERT_TRUE(first.draw(nullptr, mask, f, sun, {}, 1));
    EXPECT_EQ(staticsKey(), first.staticsKeyOf(f));
}

// The processor path's visit: statics and movings merged by key, a moving surface first on equal keys.
std::vector<OrderEntry> reference(const SurfaceFrame& f) {
    std::vector<OrderEntry> out;
    // A surface is drawn when it is lit, its instance has a shape with a mask, and its box meets
    // the view. The comparisons are strict, so a box that merely touches the edge counts: with
    // viewMaxX 640, a box starting at x = 640 is kept.
    const auto shown = [&](const Surface& p) {
        return p.lit && p.instance < f.shapes.size() && f.shapes[p.instance].texture &&
               !(f.viewMinX > p.bounds[0] + p.bounds[2] || p.bounds[0] > f.viewMaxX ||
                 f.viewMinY > p.bounds[1] + p.bounds[3] || p.bounds[1] > f.viewMaxY);
    };
    const bool up = f.sunElevation > 0.001f;
    size_t j = 0, k = 0;
    uint32_t drawnMoving = 0;
    while (j < f.statics.size() || k < f.moving.size()) {
        // A moving surface goes next when its key is at most that of the next static one, or when
        // no statics are left. Hidden surfaces take part in the merge too and are dropped only
        // when their turn comes.
        if (k < f.moving.size() && (j >= f.statics.size() || f.moving[k].depth <= f.statics[j].depth)) {
            if (shown(f.moving[k]))
                out.push_back({drawnMoving++ | kMovingFace, up ? 15u : 0u});
            ++k;
        } else {
            // The live mask is the low four bits of the near-corner byte, and 0 with the sun down
            // or when the static has no byte. Moving surfaces get all four corners, 15, while the
            // sun is up.
            if (shown(f.statics[j]))
                out.push_back({uint32_t(j), up && j < f.nearCorners.size() ? f.nearCorners[j] & 15u : 0u});
            ++j;
        }
    }
    return out;
}

std::vector<std::pair<uint32_t, uint32_t>> pairs(const std::vector<OrderEntry>& order) {
    std::vector<std::pair<uint32_t, uint32_t>> out;
    for (const OrderEntry& e : order)
        out.push_back({e.face, e.live});
    return out;
}

// Each case is drawn through SurfaceBuffers and compared entry by entry with reference(). The
// cases cover empty lists, keys outside the static range, ties, and static counts from 0 to 5000.
TEST_F(CardTest, TheBandedOrderEqualsTheProcessorsMergeInOneDraw) {
    struct Case {
        const char* name;
        size_t statics;
        std::vector<float> movingKeys;
        float sun;
    } cases[] = {
        {"no moving surfaces", 100, {}, 0.5f},
        {"below, equal to and above every key", 100, {-5, 0, 10, 10, 33, 99, 250}, 0.5f},
        {"fewer statics than bands", 5, {-1, 0, 2, 2, 4, 7}, 0.5f},
        {"no statics", 0, {1, 2, 3}, 0.5f},
        {"sun down", 40, {3, 17, 39}, 0.0f},
        {"many", 5000, {-1, 0, 0, 1, 7, 7, 250, 1000, 2499, 4999, 5000, 9999}, 0.5f},
    };
    uint64_t serial = 0;
    for (const Case& c : cases) {
        std::vector<Surface> statics, moving;
        std::vector<uint8_t> near;
        std::vector<ShapeSource> shapes{shape(true, 1), shape(false, 2), shape(true, 3), shape(true, 4)};
        for (size_t j = 0; j < c.statics; ++j) {
            // Keys 0, 0, 1, 1, ... so that equal keys run across band edges; every seventh hidden, every
            // eleventh off screen, instance 1 has no mask.
            Surface s = surface(float(j / 2), j % 11 == 0 ? 5000.0f : float(j % 50), 0, j % 4);
            s.lit = j % 7 != 0;
            statics.push_back(s);
            // The product wraps at 256 and fills the upper bits too: j = 2 gives 74, or 0x4a,
            // whose live mask is 10. A mask that kept the upper four bits would fail the
            // comparison.
            near.push_back(uint8_t(j * 37));
        }
        for (size_t i = 0; i < c.movingKeys.size(); ++i) {
            // Halving the keys puts them on the scale of the statics, whose keys are j / 2 in
            // whole numbers. Entry 10 becomes 5 and ties with statics 10 and 11; entry 33 becomes
            // 16.5 and falls between two keys. Index 3 lies off screen and index 4 uses the shape
            // without a mask.
            Surface s = surface(c.movingKeys[i] / 2, i == 3 ? -500.0f : 1.0f, 0, i == 4 ? 1 : (i % 2 ? 2 : 3));
            // Tags the surface with its input index, which is read back below from local.x of the
            // uploaded face.
            s.lampLight[0] = float(i);
            moving.push_back(s);
        }
        SurfaceFrame f;
        f.statics = statics;
        f.moving = moving;
        f.shapes = shapes;
        f.nearCorners = near;
        f.projectionGeneration = 1;
        f.viewMinX = 0;
        f.viewMinY = 0;
        f.viewMaxX = 640;
        f.viewMaxY = 480;
        f.sunElevation = c.sun;
        f.constants.shadowK = 0.9f;
        log->surfaceDraws.clear();
        const int sunBlocks = log->sunBlocks;
        // New buffers for each case, because the projection generation stays at 1 while the
        // contents change. The new owner's key is what forces the statics up again.
        SurfaceBuffers buffers;
        std::array<LightingAssets::SunDepth, 2> sun;
        // The serial rises with every case, since a repeated one is answered from the earlier call
        // and moves nothing.
        ASSERT_TRUE(buffers.draw(nullptr, mask, f, sun, {}, ++serial)) << c.name;
        const std::vector<OrderEntry> expected = reference(f);
        ASSERT_EQ(log->surfaceDraws.size(), 1u) << c.name;
        const CardLog::SurfaceDraw& d = log->surfaceDraws[0];
        EXPECT_EQ(pairs(d.order), pairs(expected)) << c.name;
        // Moving faces are densely numbered in drawing order and carry their own lamp light.
        std::vector<float> lamps;
        // The moving keys of each case are sorted, so drawing order equals input order once
        // indices 3 and 4 are dropped. Six keys leave the tags 0, 1, 2 and 5.
        for (size_t i = 0; i < moving.size(); ++i)
            if (i != 3 && i != 4)
                lamps.push_back(float(i));
        ASSERT_EQ(d.moving.size(), lamps.size()) << c.name;
        for (size_t i = 0; i < lamps.size(); ++i) {
            EXPECT_EQ(d.moving[i].local.x, lamps[i]) << c.name;
            EXPECT_EQ(d.moving[i].normal.w, 1.0f);
        }
        // With the sun down the shadow strength must reach the card as 0 whatever the frame asks
        // for, and the sun maps aren't set at all.
        EXPECT_EQ(d.block.shadowK, c.sun > 0 ? 0.9f : 0.0f) << c.name;
        EXPECT_EQ(log->sunBlocks - sunBlocks, c.sun > 0 ? 1 : 0) << c.name;
    }
}

LightingAssets::SunDepth sunMap(int r, uint64_t generation, float base) {
    LightingAssets::SunDepth d;
    d.resolution = r;
    d.generation = generation;
    d.originX = 1;
    d.originY = 2;
    d.pixelsPerUnit = 4;
    d.extent = float(r) / 4;
    d.shiftX = 0.5f;
    d.shiftY = -0.25f;
    d.softness = 1.5f;
    d.heights.resize(size_t(r) * size_t(r));
    d.ids.resize(size_t(r) * size_t(r));
    for (size_t i = 0; i < d.heights.size(); ++i) {
        // The pattern repeats every 97 texels, which doesn't divide the map widths used here, so
        // neighbouring rows differ and a region copied to the wrong row shows up. The base of 1000
        // keeps the second map's heights apart from the first's.
        d.heights[i] = base + float(i % 97);
        d.ids[i] = uint32_t(i % 5);
    }
    return d;
}

// An actor stamped into a map: its pixels raised and named, its rectangle dirty.
void stamp(LightingAssets::SunDepth& d, LightingAssets::SunDepth::Rect r, float height) {
    for (int y = std::max(r.y, 0); y < std::min(r.y + r.height, d.resolution); ++y)
        for (int x = std::max(r.x, 0); x < std::min(r.x + r.width, d.resolution); ++x) {
            d.heights[size_t(y) * size_t(d.resolution) + size_t(x)] = height;
            d.ids[size_t(y) * size_t(d.resolution) + size_t(x)] = 77;
        }
    // The rectangle is recorded unclipped although the texels are written clipped. {90, 90, 20,
    // 20} on a map of 100 changes texels 90 to 99 and still reports 20 x 20, so the module has to
    // do the clipping.
    d.dirtyRects.push_back(r);
}

// Leaves out the card slot on purpose: which one a map gets is the module's choice, and the
// expectations shouldn't depend on it.
std::vector<std::array<int, 5>> rectsOf(const std::vector<SunRect>& rs) {
    std::vector<std::array<int, 5>> out;
    for (const SunRect& r : rs)
        out.push_back({r.sunSlot, r.x, r.y, r.width, r.height});
    return out;
}

TEST_F(CardTest, ADirtyTileUploadsOnlyItsRegionAndTheCardFollowsTheMaps) {
    // Tiles are 32 texels wide, so a side of 100 gives three full tiles and a last one of 4
    // texels, from 96 to 99.
    std::array<LightingAssets::SunDepth, 2> maps{sunMap(100, 501, 0), sunMap(100, 502, 1000)};
    const LightingAssets::SunDepth terrain0 = maps[0];
    const std::vector<float> opacity{1, 0.5f, 0.25f};
    const auto cardEqualsMaps = [&] {
        for (int i = 0; i < 2; ++i) {
            const int slot = log->slotOf[size_t(i)];
            EXPECT_EQ(log->depth[slot], maps[size_t(i)].heights) << "sun slot " << i;
            EXPECT_EQ(log->owner[slot], maps[size_t(i)].ids) << "sun slot " << i;
        }
    };
    ASSERT_TRUE(uploadSunMaps(maps, opacity, 1));
    ASSERT_EQ(log->sunUploads.size(), 1u);
    EXPECT_EQ(rectsOf(log->sunUploads[0]), (std::vector<std::array<int, 5>>{{0, 0, 0, 100, 100}, {1, 0, 0, 100, 100}}));
    cardEqualsMaps();
    EXPECT_EQ(log->block.sunOpacityCount, 3u);
    EXPECT_EQ(log->block.sunMapA[0].w, 100.0f);
    EXPECT_EQ(log->block.sunMapB[1].w, 1.5f);
    EXPECT_EQ(log->uploads[Array::OwnerOpacity], 1);

    // The same serial again: nothing moves.
    ASSERT_TRUE(uploadSunMaps(maps, opacity, 1));
    EXPECT_EQ(log->sunUploads.size(), 1u);

    // An actor in tile (1, 2) of slot 0, and one across the last, partial tiles.
    stamp(maps[0], {40, 70, 10, 5}, 500);
    stamp(maps[0], {90, 90, 20, 20}, 600);
    ASSERT_TRUE(uploadSunMaps(maps, opacity, 2));
    // The first actor dirties tile (1, 2), the second tiles 2 to 3 in both directions. Neighbours
    // in a row join: row 2 covers tiles 1 to 3, x 32 to 99, 68 wide; row 3 covers tiles 2 to 3, 36
    // wide and 4 high.
    EXPECT_EQ(rectsOf(log->sunUploads.back()),
              (std::vector<std::array<int, 5>>{{0, 32, 64, 68, 32}, {0, 64, 96, 36, 4}}));
    cardEqualsMaps();

    // Next frame the actors are gone, moved to tiles (0, 0) and (2, 0): last frame's tiles go back to terrain.
    maps[0].heights = terrain0.heights;
    maps[0].ids = terrain0.ids;
    maps[0].dirtyRects.clear();
    stamp(maps[0], {0, 0, 1, 1}, 700);
    stamp(maps[0], {64, 0, 1, 1}, 700);
    ASSERT_TRUE(uploadSunMaps(maps, opacity, 3));
    // The upload is the union of this frame's tiles and last frame's. Without the old ones the
    // card would keep the actors' heights where the maps show terrain again. Tiles (0, 0) and (2,
    // 0) stay apart because tile 1 between them is clean.
    EXPECT_EQ(rectsOf(log->sunUploads.back()),
              (std::vector<std::array<int, 5>>{
                  {0, 0, 0, 32, 32}, {0, 64, 0, 32, 32}, {0, 32, 64, 68, 32}, {0, 64, 96, 36, 4}}));
    cardEqualsMaps();

    // The actors leave; then the slots swap their maps: each keeps the card slot with its generation.
    maps[0].heights = terrain0.heights;
    maps[0].ids = terrain0.ids;
    maps[0].dirtyRects.clear();
    ASSERT_TRUE(uploadSunMaps(maps, opacity, 4));
    // Only the tiles of the frame just before are sent. Those of the frame before that were
    // already restored by the previous upload.
    EXPECT_EQ(rectsOf(log->sunUploads.back()),
              (std::vector<std::array<int, 5>>{{0, 0, 0, 32, 32}, {0, 64, 0, 32, 32}}));
    cardEqualsMaps();
    std::swap(maps[0], maps[1]);
    const size_t before = log->sunUploads.size();
    ASSERT_TRUE(uploadSunMaps(maps, opacity, 5));
    EXPECT_EQ(log->sunUploads.size(), before);
    // The generation identifies a map, not its position in the array, so after the swap only the
    // mapping changes and no texel travels.
    EXPECT_EQ(log->slotOf, (std::array<int, 2>{1, 0}));
    cardEqualsMaps();

    // Frames were skipped: both maps travel whole.
    ASSERT_TRUE(uploadSunMaps(maps, opacity, 9));
    EXPECT_EQ(rectsOf(log->sunUploads.back()),
              (std::vector<std::array<int, 5>>{{0, 0, 0, 100, 100}, {1, 0, 0, 100, 100}}));
    cardEqualsMaps();
}

TEST_F(CardTest, AMapWithoutValidBuffersHasSizeZeroAndAOneTexelSlot) {
    std::array<LightingAssets::SunDepth, 2> maps{sunMap(64, 601, 0), sunMap(64, 602, 0)};
    // Leaves the owner list one entry short of 64 * 64, so the map's buffers no longer match its
    // resolution and none of it may be uploaded.
    maps[1].ids.pop_back();
    ASSERT_TRUE(uploadSunMaps(maps, {}, 1));
    EXPECT_EQ(log->block.sunMapA[0].w, 64.0f);
    EXPECT_EQ(log->block.sunMapA[1].w, 0.0f);
    EXPECT_EQ(log->slotSize[log->slotOf[1]], 1);
    EXPECT_EQ(rectsOf(log->sunUploads.back()), (std::vector<std::array<int, 5>>{{0, 0, 0, 64, 64}}));
    // A card that cannot make the textures fails the upload, and the same serial keeps that answer.
    maps[0] = sunMap(128, 603, 0);
    log->failNext = true;
    EXPECT_FALSE(uploadSunMaps(maps, {}, 2));
    // Nothing is armed any more, so this false comes from the remembered answer for serial 2. The
    // next serial tries again and succeeds.
    EXPECT_FALSE(uploadSunMaps(maps, {}, 2));
    EXPECT_TRUE(uploadSunMaps(maps, {}, 3));
}

// The ground needs points and quads, the sun values and the live words, each uploaded separately.
// The test adds them one by one and checks that drawing is refused until the last has arrived.
TEST_F(CardTest, TheGroundDrawsOnlyWithEveryArrayOnTheCard) {
    const GroundConstants g{3, 4, 50, 0.25f};
    const std::vector<uint32_t> order{2, 0};
    std::vector<GroundPoint> points(4);
    std::vector<Quad> quads{{0, 1, 2, 3}, {0, 1, 2, 3}, {0, 1, 2, 3}};
    std::vector<PointSun> sun(4);
    std::vector<uint32_t> live{5};
    EXPECT_FALSE(drawGround(nullptr, order, g));
    ASSERT_TRUE(uploadGround(points, quads, 10));
    ASSERT_TRUE(uploadPointSun(sun, 20));
    EXPECT_FALSE(drawGround(nullptr, order, g)); // no live words yet
    ASSERT_TRUE(uploadLive(live));
    // An empty order counts as success without a draw call, so a caller doesn't fall back to the
    // processor for nothing.
    EXPECT_TRUE(drawGround(nullptr, {}, g));
    EXPECT_TRUE(log->groundDraws.empty());
    // The block carries the render scale and the viewport in output pixels.
    rendertest::Canvas canvas(64, 48);
    const SDL_Rect view{4, 2, 20, 10};
    // A scale of 2 turns the 20 x 10 viewport into 40 x 20 output pixels, which are the last two
    // floats of the expected block, after the scale itself.
    RenderScale::setScale(canvas.renderer, 2, 2);
    RenderScale::setViewport(canvas.renderer, &view);
    ASSERT_TRUE(drawGround(canvas.renderer, order, g));
    ASSERT_EQ(log->groundDraws.size(), 1u);
    EXPECT_EQ(log->groundDraws[0].first, order);
    const GroundBlock& block = log->groundDraws[0].second;
    // Comparing bytes also fixes the layout: the block must be exactly eight floats, constants
    // first, with no padding.
    EXPECT_EQ(hex(&block, 1), hex(std::array<float, 8>{3, 4, 50, 0.25f, 2, 2, 40, 20}.data(), 8));
    EXPECT_EQ(groundKey(), 10u);
    EXPECT_EQ(pointSunKey(), 20u);
    EXPECT_EQ(log->arrays[Array::Quads].size(), 3 * sizeof(Quad));
    log->failNext = true;
    // A failed replacement must clear the key instead of leaving 10 there. The card's arrays can
    // no longer be relied on to belong together, so the draw below is refused even though sun
    // values and live words are still present.
    EXPECT_FALSE(uploadGround(points, quads, 11));
    EXPECT_EQ(groundKey(), kNone);
    EXPECT_FALSE(drawGround(nullptr, order, g));
}

} // namespace
} // namespace kx1
