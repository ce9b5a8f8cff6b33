// A large tank's offscreen layer on OpenGL (Mesa under Xvfb), where render targets work: the composite is
// drawn once for all strips, and the picture matches the strip-by-strip path.

#include "../assets/AnimationFixtures.h"
#include "../render/GlWindow.h"
#include "StateFixture.h"
#include "TestFiles.h"
#include "objects/Fences.h"
#include "render/OffscreenLayers.h"
#include "render/RenderScale.h"
#include "worldcore/WorldMap.h"
#include "worldcore/WorldRenderer.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <memory>

namespace kx1 {

namespace {

// Paints one filled 8 x 8 glass tank in an OpenGL window twice, first through the shared offscreen
// layer and then strip by strip, and compares the pixels. The fixture writes walls, water art and
// exhibit straight into the fence data. Each frame collects, sorts, paints and reads back the
// strips, leaving their number in one counter while the contents callback raises another. The
// global zoom picks the path, so it must be 1 before the first frame and is put back afterwards.
constexpr int kWidth = 512, kHeight = 400;

class TankLayerGl : public testkit::StateTest {
protected:
    void SetUp() override {
        // gtest still runs TearDown after a skip, so the code there has to cope with a window that
        // was never made.
        if (!std::getenv("DISPLAY"))
            GTEST_SKIP() << "no X display";
        gl = std::make_unique<rendertest::GlWindow>(kWidth, kHeight);
        ASSERT_TRUE(gl->renderer) << SDL_GetError();
        renderer = gl->renderer;

        ASSERT_TRUE(map.makeBlank(16, 16, 0));
        // With these values a ground point lands at x = 32 (x - y) + 256 and y = 16 (x + y) + 16,
        // so the tank's corners at 2 and 10 span 0 to 512 across and 80 to 336 down, inside the
        // window.
        view.rotation = 3;
        view.mapWidth = view.mapHeight = 16;
        view.halfWidth = 256;
        view.halfHeight = 16;
        fences.width = fences.height = 16;
        FenceType glass;
        glass.name = "glass";
        glass.tankWall = true;
        for (Animation*& a : glass.wallArt)
            a = art(20, 64, 16);
        for (Animation*& a : glass.wallTopArt)
            a = art(21, 64, 16);
        fences.types.push_back(glass);
        fences.artCache["water/salt/top/top"] = art(30, 64, 32);
        fences.artCache["water/salt/front/front"] = art(31, 32, 24);
        fences.artCache["water/salt/right/right"] = art(32, 32, 24);
        Fences::Exhibit e;
        e.id = 1;
        e.isTank = e.enclosed = true;
        e.wallHeight = 5;
        e.fillLevel = 1;
        // 8 x 8 makes 64 tiles, enough for the layer; the tank drawing tests show 63 tiles going
        // without it.
        for (int x = 2; x <= 9; ++x)
            for (int y = 2; y <= 9; ++y)
                e.tiles.insert({x, y});
        fences.exhibits.push_back(e);
        for (const Fences::Edge& edge : fences.boundary(fences.exhibits.back())) {
            Fences::Piece p = fences.pieceFor(edge, map);
            p.type = 0;
            p.tank = e.id;
            fences.pieces[edge] = p;
        }
        Animation* fish = art(50, 16, 16);
        // Both passes count, but the fish is drawn only in the lower one. Its raw pointer is good
        // only while owned holds the art.
        fences.tankContents = [this, fish](SDL_Renderer* r, int, bool upper, float) {
            ++contents;
            if (!upper)
                fish->draw(r, 256, 150, CompassDirection::N);
        };
        drawnZoom = 1.0f;
    }
    void TearDown() override {
        drawnZoom = 1.0f;
        fences.tankContents = nullptr;
        // The art goes before the window, because textures must not outlive the renderer they were
        // made with.
        owned.clear();
        gl.reset();
    }
    Animation* art(int index, int w, int h) {
        std::vector<std::pair<std::string, AniFile::Direction*>> list;
        for (const char* name : {"NE", "SE", "SW", "NW", "N"}) {
            std::vector<testkit::ArtFrame> f{animtest::solid(w, h, index, int16_t(w / 2), int16_t(h))};
            list.push_back({name, animtest::direction(f, &palette, uint16_t(w), uint16_t(h))});
        }
        owned.push_back(animtest::animation(list));
        return owned.back().get();
    }
    // One frame of the tank's strips, painted in depth order, read back.
    std::vector<uint32_t> frame() {
        SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
        SDL_RenderClear(renderer);
        std::vector<Drawable> list;
        fences.collect(view, map, list);
        std::stable_sort(list.begin(), list.end(),
                         [](const Drawable& a, const Drawable& b) { return a.depth < b.depth; });
        strips = 0;
        for (const Drawable& d : list)
            if (d.paint) {
                ++strips;
                paintClipped(renderer, d.clip, d.clipLeft, d.clipRight, d.clipBottom, [&] { d.paint(renderer); });
            }
        std::vector<uint32_t> out(size_t(kWidth) * kHeight);
        RenderScale::readPixels(renderer, nullptr, SDL_PIXELFORMAT_ABGR8888, out.data(), kWidth * 4);
        return out;
    }

    std::unique_ptr<rendertest::GlWindow> gl;
    SDL_Renderer* renderer = nullptr;
    Pallet palette = animtest::ramp();
    std::vector<std::unique_ptr<Animation>> owned;
    WorldMap map;
    WorldRenderer view;
    Fences fences;
    int contents = 0;
    int strips = 0;
};

TEST_F(TankLayerGl, TheLayerComposesOnceAndMatchesTheStripByStripPicture) {
    // The counters run on between tests, so only the differences from here tell what this test
    // drew.
    const TankViewStats before = tankViewStats();
    const std::vector<uint32_t> layered = frame();
    ASSERT_GE(strips, 8);
    EXPECT_EQ(tankViewStats().layerDrawn - before.layerDrawn, uint64_t(strips));
    EXPECT_EQ(tankViewStats().layerFallbacks, before.layerFallbacks);
    EXPECT_EQ(contents, 2); // both content passes, once for the whole tank

    contents = 0;
    drawnZoom = 2.0f; // the world drawn zoomed in: the layer refuses
    const std::vector<uint32_t> direct = frame();
    EXPECT_EQ(contents, 2 * strips);
    size_t differing = 0, drawn = 0;
    for (size_t i = 0; i < direct.size(); ++i) {
        drawn += (direct[i] & 0xFFFFFFu) != 0;
        // A channel may be off by 2, so small rounding differences pass. Alpha is left out, and
        // the break counts a pixel once however many channels differ.
        for (int shift : {0, 8, 16})
            if (std::abs(int((direct[i] >> shift) & 0xFF) - int((layered[i] >> shift) & 0xFF)) > 2) {
                ++differing;
                break;
            }
    }
    // Two black pictures would match as well, so enough painted pixels are required.
    EXPECT_GT(drawn, 1000u);
    EXPECT_EQ(differing, 0u);
}

} // namespace

} // namespace kx1
