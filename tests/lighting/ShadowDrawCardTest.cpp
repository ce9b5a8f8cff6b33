// The ground's sun shadow handed to the shadow-surface module over a recording back end: the order of receivers
// the card draws (those in static shadow on screen, then the unlit ones that live points touch), what travels
// again and what does not, the lit receivers after the sun values change, and the frames the processor draws.

#include "CardRecorder.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <set>
#include <vector>

namespace kx1 {
namespace {

using namespace GpuSurfaces;
using namespace cardtest;

// A tall box on flat ground at 15:00 and a unit standing in the box's shadow, on a white software canvas.
class ShadowDrawCard : public CardCanvas {
protected:
    void SetUp() override {
        open(Recorder::Ground);
        box.addBox(-0.8f, -0.8f, 0.8f, 0.8f, 0, 4);
        unit.addBox(-0.3f, -0.3f, 0.3f, 0.3f, 0, 1.5f);
        lighting = make();
    }
    std::unique_ptr<DayNightLighting> make() {
        auto l = blank(15);
        DayNightLighting::Instance b;
        b.model = &box;
        b.x = b.y = 32;
        b.ownerId = 1;
        l->instances.push_back(b);
        // The unit stands halfway along the box's shadow, found from a first sun map.
        frame(*l);
        const float sx = l->sunSlots[0].shiftX, sy = l->sunSlots[0].shiftY;
        DayNightLighting::Instance u;
        u.model = &unit;
        u.x = 32 + 2 * sx;
        u.y = 32 + 2 * sy;
        u.ownerId = kAlwaysInSunMaps | 3;
        l->actorInstances.push_back(u);
        frame(*l);
        return l;
    }
    void draw(DayNightLighting& l, const std::function<bool(float, float)>& filter = {}) {
        SDL_SetRenderDrawColor(canvas, 255, 255, 255, 255);
        SDL_RenderClear(canvas);
        l.drawShadows(canvas, view, map, filter);
        SDL_RenderFlush(canvas);
    }
    int darkened() const {
        int n = 0;
        const auto* px = static_cast<const uint32_t*>(surface->pixels);
        for (int i = 0; i < kW * kH; ++i)
            n += (px[i] & 0xFFFFFFu) != 0xFFFFFFu ? 1 : 0;
        return n;
    }
    static bool lit(const DayNightLighting& l, uint32_t r) {
        for (uint32_t k : l.receivers[r].point)
            if (l.receiverPoints[k].sun0 > 0 || l.receiverPoints[k].sun1 > 0)
                return true;
        return false;
    }
    static bool live(const DayNightLighting& l, uint32_t r) {
        for (uint32_t k : l.receivers[r].point)
            if (l.liveFlags[k])
                return true;
        return false;
    }
    // The receivers in static shadow or touched by a live point, on screen, ascending.
    std::vector<uint32_t> expectedOrder(const DayNightLighting& l) const {
        const auto o = view.worldToScreen(0, 0, 0);
        std::vector<uint32_t> out;
        for (uint32_t r = 0; r < l.receivers.size(); ++r) {
            const auto& q = l.receivers[r];
            float lo[2] = {1e30f, 1e30f}, hi[2] = {-1e30f, -1e30f};
            for (int k = 0; k < 4; ++k)
                for (int a = 0; a < 2; ++a) {
                    lo[a] = std::min(lo[a], q.screen[k][a] + (a ? o.y : o.x));
                    hi[a] = std::max(hi[a], q.screen[k][a] + (a ? o.y : o.x));
                }
            const bool onScreen = !(hi[0] < 0 || lo[0] > kW || hi[1] < 0 || lo[1] > kH);
            if (onScreen && (lit(l, r) || live(l, r)))
                out.push_back(r);
        }
        return out;
    }
};

TEST_F(ShadowDrawCard, TheCardDrawsTheLitAndLiveReceiversOnScreenInOrder) {
    DayNightLighting& l = *lighting;
    // The unit steps out to the sunward side of the box: its shadow falls on ground the box leaves in the sun.
    DayNightLighting::Instance& u = l.actorInstances[0];
    u.x = 32 - (u.x - 32) * 1.5f;
    u.y = 32 - (u.y - 32) * 1.5f;
    frame(l);
    draw(l);
    ASSERT_EQ(log->groundDraws.size(), 1u);
    const std::vector<uint32_t> order = log->groundDraws[0].first;
    EXPECT_EQ(order, expectedOrder(l));
    size_t litCount = 0, liveOnly = 0;
    for (uint32_t r : order) {
        litCount += lit(l, r) ? 1 : 0;
        liveOnly += !lit(l, r) && live(l, r) ? 1 : 0;
    }
    EXPECT_GT(litCount, 0u);
    EXPECT_GT(liveOnly, 0u); // the unit's shadow reaches beyond the box's
    EXPECT_LT(order.size(), l.receivers.size());

    const auto o = view.worldToScreen(0, 0, 0);
    const GroundBlock block = log->groundDraws[0].second;
    EXPECT_EQ(block.originX, o.x);
    EXPECT_EQ(block.originY, o.y);
    EXPECT_FLOAT_EQ(block.strength, l.sky.sunStrength * 100);
    EXPECT_EQ(block.sunBlend, l.sunBlend);
    EXPECT_EQ(l.drawnShadowQuads, order.size());
    EXPECT_EQ(l.shadeFrame, ~uint64_t{0}); // the processor path never ran

    // A tank's call in the same frame draws the receivers its filter accepts at their corner-0/corner-2
    // midpoints, from the same order, with nothing sent again.
    const auto uploads = log->uploads;
    auto west = [](float x, float) { return x < 32; };
    draw(l, west);
    ASSERT_EQ(log->groundDraws.size(), 2u);
    std::vector<uint32_t> filtered;
    for (uint32_t r : order) {
        const auto& q = l.receivers[r];
        if (west((q.corner[0].x + q.corner[2].x) * 0.5f, 0))
            filtered.push_back(r);
    }
    ASSERT_FALSE(filtered.empty());
    ASSERT_LT(filtered.size(), order.size());
    EXPECT_EQ(log->groundDraws[1].first, filtered);
    EXPECT_EQ(log->uploads, uploads);
}

TEST_F(ShadowDrawCard, UnchangedKeysTravelOnceAndEachLightingSendsItsOwn) {
    DayNightLighting& l = *lighting;
    draw(l);
    ASSERT_EQ(log->groundDraws.size(), 1u);
    EXPECT_EQ(log->uploads[Array::GroundPoints], 1);
    EXPECT_EQ(log->uploads[Array::Quads], 1);
    EXPECT_EQ(log->uploads[Array::PointSun], 1);
    EXPECT_EQ(log->uploads[Array::LiveWords], 1);

    // A new sun frame over the same maps and receivers sends only the live words.
    const uint64_t generations[2] = {l.sunSlots[0].generation, l.sunSlots[1].generation};
    const uint64_t receiverGeneration = l.receiverGeneration;
    l.updateSun(map, view);
    ASSERT_EQ(l.sunSlots[0].generation, generations[0]);
    ASSERT_EQ(l.sunSlots[1].generation, generations[1]);
    draw(l);
    ASSERT_EQ(l.receiverGeneration, receiverGeneration);
    ASSERT_EQ(log->groundDraws.size(), 2u);
    EXPECT_EQ(log->uploads[Array::GroundPoints], 1);
    EXPECT_EQ(log->uploads[Array::PointSun], 1);
    EXPECT_EQ(log->uploads[Array::LiveWords], 2);

    // A second lighting built the same way has the same counters but its own keys: it sends everything.
    auto other = make();
    draw(*other);
    ASSERT_EQ(other->receiverGeneration, l.receiverGeneration);
    EXPECT_EQ(log->uploads[Array::GroundPoints], 2);
    EXPECT_EQ(log->uploads[Array::PointSun], 2);
    ASSERT_EQ(log->groundDraws.size(), 3u);

    // The first lighting's order no longer names what the card holds: its next call in the same sun frame is
    // drawn on the processor, and its next sun frame sends its ground again.
    draw(l);
    EXPECT_EQ(log->groundDraws.size(), 3u);
    EXPECT_EQ(l.shadeFrame, l.sunVersion);
    EXPECT_GT(darkened(), 100);
    l.updateSun(map, view);
    draw(l);
    EXPECT_EQ(log->uploads[Array::GroundPoints], 3);
    ASSERT_EQ(log->groundDraws.size(), 4u);
    EXPECT_EQ(log->groundDraws[3].first, expectedOrder(l));
}

TEST_F(ShadowDrawCard, ReceiversLitBeforeTheSunValuesChangeAreDrawnForTheLivePointsOnThem) {
    DayNightLighting& l = *lighting;
    draw(l);
    std::vector<uint8_t> litBefore(l.receivers.size());
    for (uint32_t r = 0; r < l.receivers.size(); ++r)
        litBefore[r] = lit(l, r) ? 1 : 0;

    // The box goes: the sun maps are made again without it, and the ground it shaded is in the sun, while the
    // unit standing there still shades it.
    const uint64_t generation = l.sunSlots[0].generation, receiverGeneration = l.receiverGeneration;
    l.instances.clear();
    frame(l);
    ASSERT_NE(l.sunSlots[0].generation, generation);
    draw(l);
    ASSERT_EQ(l.receiverGeneration, receiverGeneration);
    const std::vector<uint32_t> expected = expectedOrder(l);
    size_t formerlyLit = 0;
    for (uint32_t r : expected)
        formerlyLit += litBefore[r] && !lit(l, r) ? 1 : 0;
    ASSERT_GT(formerlyLit, 0u);
    // The card answers an empty order without drawing, so no second draw is an empty order.
    ASSERT_LE(log->groundDraws.size(), 2u);
    EXPECT_EQ(log->groundDraws.size() == 2 ? log->groundDraws[1].first : std::vector<uint32_t>{}, expected);
    EXPECT_EQ(l.drawnShadowQuads, expected.size());
}

TEST_F(ShadowDrawCard, TheseFramesLeaveTheGroundToTheProcessor) {
    struct Case {
        const char* what;
        void (*set)(CardLog&);
    } cases[] = {
        {"the card's draw fails", [](CardLog& g) { g.failGround = true; }},
        {"the ground upload fails", [](CardLog& g) { g.failing.insert(Array::Quads); }},
        {"the point sun upload fails", [](CardLog& g) { g.failing.insert(Array::PointSun); }},
        {"the live words upload fails", [](CardLog& g) { g.failing.insert(Array::LiveWords); }},
        {"no back end", [](CardLog&) { GpuSurfaces::reset(); }},
        {"the lighting device setting keeps lighting off the card",
         [](CardLog&) { GraphicsQuality::settings().lightingdevice = 1; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto l = make();
        c.set(*log);
        draw(*l);
        EXPECT_TRUE(log->groundDraws.empty());
        EXPECT_EQ(l->shadeFrame, l->sunVersion);
        EXPECT_GT(l->drawnShadowQuads, 0u);
        EXPECT_EQ(l->drawnShadowQuads, l->shadowIndices.size() / 6);
        EXPECT_GT(darkened(), 100);
        GraphicsQuality::settings() = saved;
        *log = CardLog{};
        useBackend(std::make_unique<Recorder>(log, Recorder::Ground));
    }
}

} // namespace
} // namespace kx1
