// The frame's lit surfaces handed to the shadow-surface module over a recording back end: what travels (the
// order of the processor's depth merge, the actors' faces, the shapes, the keys of each lighting apart), which
// frames stay on the processor, and a failed card frame drawn on the processor in the same call.

#include "CardRecorder.h"
#include "render/RenderScale.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <vector>

namespace kx1 {
namespace {

using namespace GpuSurfaces;
using namespace cardtest;

// Two boxes and a unit between them on a software canvas; every mask is the first atlas page's white texel.
class CardFrame : public CardCanvas {
protected:
    void SetUp() override {
        open(Recorder::Surfaces);
        box.addBox(-0.8f, -0.8f, 0.8f, 0.8f, 0, 2);
        unit.addBox(-0.3f, -0.3f, 0.3f, 0.3f, 0, 1.5f);
        lighting = make();
    }
    std::unique_ptr<DayNightLighting> make(double hour = 15) {
        auto l = blank(hour);
        for (float x : {29.0f, 35.0f}) {
            DayNightLighting::Instance b;
            b.model = &box;
            b.x = x;
            b.y = 32;
            b.ownerId = l->instances.size() + 1;
            l->instances.push_back(b);
        }
        DayNightLighting::Instance u;
        u.model = &unit;
        u.x = 32;
        u.y = 32.5f;
        u.ownerId = kAlwaysInSunMaps | 3;
        l->actorInstances.push_back(u);
        return l;
    }
    // The canvas made again by the program's own renderer, which the lighting's raster reaches as it reaches a
    // software renderer's light target, with a new lighting on it; false when it could not be made.
    bool onProgramCanvas() {
        GpuSurfaces::reset();
        SDL_DestroyRenderer(canvas);
        canvas = RenderScale::createSoftwareRenderer(surface);
        lighting = make();
        return canvas != nullptr;
    }
    // Draws the frame; answers how many canvas pixels the processor coloured.
    int draw(DayNightLighting& l) {
        SDL_SetRenderDrawColor(canvas, 0, 0, 0, 255);
        SDL_RenderClear(canvas);
        l.drawSurfaceLighting(canvas, view, 1, 32);
        SDL_RenderFlush(canvas);
        int coloured = 0;
        const auto* px = static_cast<const uint32_t*>(surface->pixels);
        for (int i = 0; i < kW * kH; ++i)
            coloured += (px[i] & 0xFFFFFFu) != 0 ? 1 : 0;
        return coloured;
    }
};

TEST_F(CardFrame, TheCardGetsTheProcessorsMergeAndTheCallEndsThere) {
    DayNightLighting& l = *lighting;
    frame(l);
    ASSERT_FALSE(l.actorFaces.empty());
    EXPECT_EQ(draw(l), 0); // nothing drawn on the processor
    ASSERT_EQ(log->surfaceDraws.size(), 1u);
    const CardLog::SurfaceDraw& d = log->surfaceDraws[0];

    // The processor's visit: statics and actor faces merged by depth, an actor face first on equal keys, each
    // kept when it is visible and its box meets the view.
    const auto o = view.worldToScreen(0, 0, 0);
    auto shown = [&](bool visible, const float* b) {
        return visible && !(-o.x > b[0] + b[2] || b[0] > kW - o.x || -o.y > b[1] + b[3] || b[1] > kH - o.y);
    };
    std::vector<OrderEntry> expected;
    std::vector<size_t> movingSource;
    size_t j = 0, k = 0;
    const auto& statics = l.projectedSurfaces;
    const auto& faces = l.actorFaces;
    while (j < statics.size() || k < faces.size()) {
        if (k < faces.size() && (j == statics.size() || faces[k].depth <= statics[j].depth)) {
            if (shown(faces[k].sun, faces[k].box)) {
                expected.push_back({uint32_t(movingSource.size()) | kMovingFace, 15u});
                movingSource.push_back(k);
            }
            ++k;
        } else {
            if (shown(statics[j].lit, statics[j].bounds)) {
                uint32_t near = 0;
                for (uint32_t c = 0; c < 4; ++c)
                    near |= l.nearCorners[4 * j + c] ? 1u << c : 0u;
                expected.push_back({uint32_t(j), near});
            }
            ++j;
        }
    }
    ASSERT_FALSE(movingSource.empty());
    ASSERT_EQ(d.order.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(d.order[i].face, expected[i].face) << i;
        EXPECT_EQ(d.order[i].live, expected[i].live) << i;
    }
    ASSERT_EQ(d.moving.size(), movingSource.size());
    for (size_t i = 0; i < movingSource.size(); ++i) {
        const DayNightLighting::Face& a = faces[movingSource[i]];
        EXPECT_EQ(d.moving[i].world[2].z, a.world[2].z);
        EXPECT_EQ(d.moving[i].info.x, a.instance);
        EXPECT_EQ(d.moving[i].local.x, a.localLight[0]);
    }
    // One shape per instance, statics then actors, with its sky colour.
    ASSERT_EQ(d.shapes.size(), 3u);
    for (size_t n = 0; n < 3; ++n) {
        EXPECT_EQ(d.shapes[n].ambient.x, l.instanceSky[n][0]);
        EXPECT_EQ(d.shapes[n].flags.x, 1u);
    }
    EXPECT_EQ(d.block.shadowK, l.sky.sunStrength);
    EXPECT_EQ(d.block.scale, 1.0f);
    EXPECT_GT(log->sunUploads, 0);

    // An unchanged frame sends no static faces or face lights again; another lighting with the same counters
    // keys its contents apart and sends them.
    const int statuses = log->uploads[Array::StaticFaces], lights = log->uploads[Array::FaceLights];
    ASSERT_EQ(statuses, 1);
    draw(l);
    EXPECT_EQ(log->uploads[Array::StaticFaces], statuses);
    EXPECT_EQ(log->uploads[Array::FaceLights], lights);
    auto other = make();
    frame(*other);
    other->projectionGeneration = l.projectionGeneration;
    draw(*other);
    EXPECT_EQ(log->uploads[Array::StaticFaces], statuses + 1);
    EXPECT_EQ(log->surfaceDraws.size(), 3u);
}

TEST_F(CardFrame, TheProcessorsOrderIsThatOfAWalkOverEveryStatic) {
    // Without a back end the processor shades the surfaces itself, in the order of a walk over every static
    // that puts each actor's face before the first static at least as deep; the statics it keeps are the lit
    // ones in view, found again when the view moves or narrows and reused while it stays.
    GpuSurfaces::reset();
    size_t culledSome = 0;
    for (const float centre : {32.0f, 27.5f}) {
        SCOPED_TRACE(centre);
        view.centerOn(centre, 32, 0);
        DayNightLighting& l = *lighting;
        frame(l);
        // The third round narrows the view alone.
        for (int round = 0; round < 3; ++round) {
            l.viewWidth = round < 2 ? float(kW) : float(kW) / 3;
            draw(l);
            const auto o = view.worldToScreen(0, 0, 0);
            const float x0 = -o.x, y0 = -o.y, x1 = l.viewWidth - o.x, y1 = float(kH) - o.y;
            std::vector<uint32_t> expected;
            size_t j = 0, k = 0, lit = 0;
            const auto& statics = l.projectedSurfaces;
            const auto& faces = l.actorFaces;
            while (j < statics.size()) {
                const DayNightLighting::ProjectedSurface& s = statics[j];
                if (k < faces.size() && faces[k].depth <= s.depth) {
                    expected.push_back(uint32_t(k++) | 0x80000000u);
                    continue;
                }
                const float* b = s.bounds;
                lit += s.lit ? 1 : 0;
                if (s.lit && !(x0 > b[0] + b[2] || b[0] > x1 || y0 > b[1] + b[3] || b[1] > y1))
                    expected.push_back(uint32_t(j));
                ++j;
            }
            for (; k < faces.size(); ++k)
                expected.push_back(uint32_t(k) | 0x80000000u);
            ASSERT_FALSE(faces.empty());
            EXPECT_EQ(l.shadeOrder, expected);
            culledSome += expected.size() < lit + faces.size() ? 1 : 0;
        }
    }
    EXPECT_GT(culledSome, 0u);
}

TEST_F(CardFrame, SurfacesShadedAheadServeOnlyTheFrameTheyWereShadedFor) {
    // Shaded on the pool while the objects are drawn, the surfaces paint what the composite would shade
    // itself; shaded for one view and drawn for another, they are shaded again. The raster reaches this
    // canvas, as it reaches a software renderer's light target.
    ASSERT_TRUE(onProgramCanvas());
    DayNightLighting& l = *lighting;
    const SDL_Rect whole{0, 0, kW, kH};
    auto pixels = [&] {
        const auto* px = static_cast<const uint32_t*>(surface->pixels);
        return std::vector<uint32_t>(px, px + kW * kH);
    };
    std::map<float, std::vector<uint32_t>> shaded;
    for (const float centre : {32.0f, 27.5f}) {
        SCOPED_TRACE(centre);
        view.centerOn(centre, 32, 0);
        frame(l);
        EXPECT_GT(draw(l), 0);
        shaded[centre] = pixels();
        l.shadeSurfacesAhead(canvas, view, map, whole);
        ASSERT_TRUE(l.shadedAhead);
        draw(l);
        EXPECT_TRUE(l.aheadShaded);
        EXPECT_EQ(pixels(), shaded[centre]);
    }
    ASSERT_NE(shaded[32.0f], shaded[27.5f]);
    view.centerOn(32, 32, 0);
    frame(l);
    l.shadeSurfacesAhead(canvas, view, map, whole);
    // The next frame's steps wait for the shading, as the lighting's own do.
    l.finishShadingAhead();
    view.centerOn(27.5f, 32, 0);
    frame(l);
    draw(l);
    EXPECT_EQ(pixels(), shaded[27.5f]);
    RenderScale::destroyRenderer(canvas);
    canvas = nullptr;
}

TEST_F(CardFrame, TheLightPaintedAheadServesOnlyTheFrameItWasPaintedFor) {
    // Painted on the pool while the objects are drawn, the light multiplies the frame as the composite's own
    // would; painted for one view and composited for another, it is painted again.
    ASSERT_TRUE(onProgramCanvas());
    DayNightLighting& l = *lighting;
    const SDL_Rect whole{0, 0, kW, kH};
    const std::vector<uint32_t> grey(kW * kH, 0xff808080u);
    auto composite = [&](bool ahead) {
        std::copy(grey.begin(), grey.end(), static_cast<uint32_t*>(surface->pixels));
        if (ahead) {
            l.shadeSurfacesAhead(canvas, view, map, whole);
            l.paintLightAhead(canvas, view, map, whole);
        }
        l.composite(canvas, view, map, whole);
        const auto* px = static_cast<const uint32_t*>(surface->pixels);
        return std::vector<uint32_t>(px, px + kW * kH);
    };
    std::map<float, std::vector<uint32_t>> lit;
    for (const float centre : {32.0f, 27.5f}) {
        SCOPED_TRACE(centre);
        view.centerOn(centre, 32, 0);
        frame(l);
        lit[centre] = composite(false);
        EXPECT_NE(lit[centre], grey);
        const std::vector<uint32_t> ahead = composite(true);
        EXPECT_TRUE(l.lightAheadPainted);
        EXPECT_GT(l.lightAheadDrawn, 0u);
        EXPECT_EQ(ahead, lit[centre]);
    }
    ASSERT_NE(lit[32.0f], lit[27.5f]);
    view.centerOn(32, 32, 0);
    frame(l);
    l.shadeSurfacesAhead(canvas, view, map, whole);
    l.paintLightAhead(canvas, view, map, whole);
    // The next frame's steps wait for the light, as the lighting's own do.
    l.finishShadingAhead();
    view.centerOn(27.5f, 32, 0);
    frame(l);
    EXPECT_EQ(composite(false), lit[27.5f]);
    RenderScale::destroyRenderer(canvas);
    canvas = nullptr;
}

TEST_F(CardFrame, AtNightNothingSamplesTheSunAndNoSunMapTravels) {
    auto l = make(1);
    frame(*l);
    EXPECT_EQ(draw(*l), 0);
    ASSERT_EQ(log->surfaceDraws.size(), 1u);
    ASSERT_FALSE(log->surfaceDraws[0].order.empty());
    for (const OrderEntry& e : log->surfaceDraws[0].order)
        EXPECT_EQ(e.live, 0u);
    EXPECT_EQ(log->surfaceDraws[0].block.shadowK, 0.0f);
    EXPECT_EQ(log->sunUploads, 0);
}

TEST_F(CardFrame, AFailedCardFrameIsDrawnOnTheProcessorAndTheNextTriesTheCardAgain) {
    DayNightLighting& l = *lighting;
    frame(l);
    log->failNextSurfaces = true;
    EXPECT_GT(draw(l), 1000);
    EXPECT_TRUE(log->surfaceDraws.empty());
    EXPECT_GT(l.surfacesDrawn, 0u);
    EXPECT_EQ(draw(l), 0);
    EXPECT_EQ(log->surfaceDraws.size(), 1u);
}

TEST_F(CardFrame, TheseFramesStayOnTheProcessor) {
    struct Case {
        const char* what;
        double hour;
        void (*set)(DayNightLighting&);
    } cases[] = {
        {"every surface forced through the clip path", 15, [](DayNightLighting&) { forceSurfaceClip = true; }},
        {"the lighting device setting keeps lighting off the card", 15,
         [](DayNightLighting&) { GraphicsQuality::settings().lightingdevice = 1; }},
        {"a sweeping beam while the lamps are lit", 1, [](DayNightLighting& l) { l.projectors.push_back(0); }},
        {"an effect light while the lamps are lit", 1,
         [](DayNightLighting& l) {
             DayNightLighting::Light flash;
             flash.x = 40;
             flash.y = 40;
             flash.reach = 1;
             l.effectLights.push_back(flash);
         }},
        {"no back end", 15, [](DayNightLighting&) { GpuSurfaces::reset(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto l = make(c.hour);
        frame(*l);
        c.set(*l);
        EXPECT_GT(draw(*l), 1000);
        forceSurfaceClip = false;
        GraphicsQuality::settings() = saved;
        EXPECT_TRUE(log->surfaceDraws.empty());
        log->uploads.clear();
        useBackend(std::make_unique<Recorder>(log, Recorder::Surfaces));
    }
}

} // namespace
} // namespace kx1
