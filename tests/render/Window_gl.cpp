// The window holder on OpenGL (Mesa under Xvfb).

#include "DisplayLibraries.h"
#include "TestFiles.h"
#include "foundation/Settings.h"
#include "render/Display.h"
#include "render/Embed.h"
#include "render/GraphicsQuality.h"
#include "render/RenderScale.h"
#include "render/Window.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

namespace kx1 {

namespace {

class WindowGl : public ::testing::Test {
protected:
    void SetUp() override {
        if (!std::getenv("DISPLAY"))
            GTEST_SKIP() << "no X display";
        testkit::keepDisplayLibrariesLoaded();
        Window::resetGeometryState();
        GraphicsQuality::forget();
    }
    void TearDown() override {
        window.reset();
        Embed::hooks = {};
        GraphicsQuality::forget();
    }
    void open() {
        // A virtual X server busy with many test programs can refuse a connection for a moment; wait for it
        // rather than take that for the window's fault. The probe's connection stays open until the window
        // holds its own, so the server never sees its last client leave in between.
        bool probed = false;
        for (int attempt = 0; attempt < 20 && !probed; ++attempt) {
            probed = SDL_InitSubSystem(SDL_INIT_VIDEO) == 0;
            if (!probed)
                SDL_Delay(250);
        }
        SDL_SetHint(SDL_HINT_RENDER_DRIVER, Display::chooseRenderDriver());
        window = std::make_unique<Window>("KX1-Engine", 320, 240);
        if (probed)
            SDL_QuitSubSystem(SDL_INIT_VIDEO);
        Display::load(window->window, window->renderer);
        Display::noteRenderer(window->renderer);
    }
    static uint32_t pixel(SDL_Surface* surface, int x, int y) {
        uint32_t rgb = 0;
        SDL_ConvertPixels(1, 1, surface->format->format,
                          static_cast<uint8_t*>(surface->pixels) + y * surface->pitch +
                              x * surface->format->BytesPerPixel,
                          surface->pitch, SDL_PIXELFORMAT_XRGB8888, &rgb, 4);
        return rgb & 0xFFFFFF;
    }

    testkit::TempDir dir;
    testkit::ScopedEnv config{"KX1_CONFIG_PATH", (dir / "zoo.ini").string()};
    testkit::ScopedEnv video{"SDL_VIDEODRIVER", "x11"};
    testkit::ScopedEnv renderer{"KX_RENDERER", std::nullopt};
    std::unique_ptr<Window> window;
};

TEST_F(WindowGl, PresentsAFrameAndReadsItBack) {
    open();
    ASSERT_STREQ(Display::rendererName(), "opengl");
    EXPECT_EQ(Display::rendererDisplayName(), "OpenGL");
    SDL_Renderer* r = window->renderer;

    // The frame is read back by the embedded mode's shot, just before it is presented.
    std::string shot = (dir / "shot.bmp").string();
    bool asked = false;
    Embed::hooks.active = [] { return true; };
    Embed::hooks.takeShotPath = [&] { return asked ? std::string() : (asked = true, shot); };
    window->clear();
    SDL_SetRenderDrawColor(r, 200, 30, 60, 255);
    SDL_Rect box{10, 20, 100, 50};
    RenderScale::fillRect(r, &box);
    window->present();

    SDL_Surface* frame = SDL_LoadBMP(shot.c_str());
    ASSERT_TRUE(frame) << SDL_GetError();
    EXPECT_EQ(frame->w, 320);
    EXPECT_EQ(frame->h, 240);
    EXPECT_EQ(pixel(frame, 10, 20), 0xC81E3Cu);
    EXPECT_EQ(pixel(frame, 109, 69), 0xC81E3Cu);
    EXPECT_EQ(pixel(frame, 110, 20), 0u);
    EXPECT_EQ(pixel(frame, 300, 200), 0u);
    SDL_FreeSurface(frame);

    // Only one shot was asked for; the next frame is read through the render-scale layer.
    std::filesystem::remove(shot);
    SDL_SetRenderDrawColor(r, 0, 255, 0, 255);
    RenderScale::fillRect(r, nullptr);
    uint32_t corner = 0;
    SDL_Rect one{319, 239, 1, 1};
    ASSERT_EQ(RenderScale::readPixels(r, &one, SDL_PIXELFORMAT_XRGB8888, &corner, 4), 0);
    EXPECT_EQ(corner & 0xFFFFFF, 0x00FF00u);
    window->present();
    EXPECT_FALSE(std::filesystem::exists(shot));
}

TEST_F(WindowGl, FirstStartUnderASoftwareRasterizerChoosesLow) {
    // Without a window the adapter is read through a hidden one.
    GraphicsQuality::Adapter adapter = GraphicsQuality::readAdapter();
    ASSERT_TRUE(adapter.found);
    if (!adapter.software)
        GTEST_SKIP() << "OpenGL runs on " << adapter.name;

    open(); // the renderer's own context is current from here on
    testkit::LogCapture log;
    EXPECT_EQ(GraphicsQuality::settings().preset, GraphicsQuality::Low);
    EXPECT_TRUE(log.contains("[Graphics] first start: " + adapter.name));
    EXPECT_TRUE(log.contains(" (no graphics card driver), so the Low preset"));
    struct Key {
        const char* name;
        int value;
    };
    for (const Key& k : {Key{"graphicspreset", 0},
                         {"shadowquality", 0},
                         {"shadowrange", 0},
                         {"creatureshadows", 1},
                         {"lampquality", 0},
                         {"lightingdevice", 0}})
        EXPECT_EQ(readSettingInt("user", k.name, -1), k.value) << k.name;
}

} // namespace

} // namespace kx1
