#pragma once
// The whole program run inside the test: start-up on the sample game, frames driven one at a time with
// synthetic input, pictures of the frames read back from the renderer, and shutdown.

#include "ProgramGuards.h"
#include "ShellFixture.h"
#include "gamescreen/UiGameScreen.h"
#include "render/GraphicsQuality.h"
#include "render/RenderScale.h"
#include "render/Window.h"
#include "shell/FrameLoop.h"
#include "shell/HudWiring.h"
#include "shell/InGame.h"
#include "shell/ShellState.h"
#include "shell/Startup.h"
#include "ui/UiButton.h"
#include "ui/UiLayout.h"
#include "ui/UiScale.h"
#include "world/World.h"
#include "zoo/ScenarioManager.h"

#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace kx1 {

namespace testkit {

class EngineRun {
    // What the program's start-up sets for the whole process is put back when the run goes: the catalogue it
    // builds from its game folder, the art scaler's settings, SDL's hints and subsystems.
    SdlGuard sdl_;
    ArtScalerGuard artScaler_;
    CatalogueGuard catalogue_;

public:
    explicit EngineRun(std::vector<std::string> args = {}) : args_(std::move(args)) {
        // A new program has built no catalogue yet and read no graphics settings: it builds and reads its own.
        CatalogueGuard::empty();
        GraphicsQuality::forget();
        args_.insert(args_.begin(), "kx1-engine");
        for (std::string& a : args_)
            argv_.push_back(a.data());
        argv_.push_back(nullptr);
        Window::resetGeometryState();
        engine = std::make_unique<Engine>(static_cast<int>(args_.size()), argv_.data());
    }
    ~EngineRun() {
        Window::overlay = nullptr;
        // What the run made that the process keeps (its game screen, zoo, scenarios and layout) goes before the
        // engine, as in the program's shutdown, so that nothing of it outlives the run.
        destroyHud();
        delete prebuiltHud;
        prebuiltHud = nullptr;
        delete scenarioManager;
        scenarioManager = nullptr;
        delete gameWorld;
        gameWorld = nullptr;
        deleteCurrentLayout();
        engine.reset();
    }

    // Start-up up to the frame loop; false when it ended the program.
    bool start() { return !engine->startUp().has_value(); }
    // One frame; false once the loop has ended.
    bool frame() { return engine->loop().frame(); }

    // A left click at the centre of the element of the current layout, in window pixels, as the next frame's
    // input. False when the element has not been drawn.
    bool click(int id) {
        UiElement* element = currentLayout ? currentLayout->findElement(id) : nullptr;
        auto* button = dynamic_cast<UiButton*>(element);
        SDL_Rect r = button ? button->drawRect : element ? element->bounds() : SDL_Rect{};
        if (r.w <= 0 || r.h <= 0)
            return false;
        UiTransform t = uiTransform(engine->window().renderer);
        int x = static_cast<int>(t.offsetX + (r.x + r.w / 2) * t.scale);
        int y = static_cast<int>(t.offsetY + (r.y + r.h / 2) * t.scale);
        Uint32 windowId = SDL_GetWindowID(engine->window().window);
        SDL_Event e{};
        e.type = SDL_MOUSEMOTION;
        e.motion.windowID = windowId;
        e.motion.x = x;
        e.motion.y = y;
        SDL_PushEvent(&e);
        for (Uint32 type : {SDL_MOUSEBUTTONDOWN, SDL_MOUSEBUTTONUP}) {
            e = SDL_Event{};
            e.type = type;
            e.button.windowID = windowId;
            e.button.button = SDL_BUTTON_LEFT;
            e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
            e.button.clicks = 1;
            e.button.x = x;
            e.button.y = y;
            SDL_PushEvent(&e);
        }
        return true;
    }

    // Runs frames until one is presented and reads it back, just before it is presented. A still start screen
    // in a real window skips drawing between redraws, so the next frame alone may present nothing.
    SDL_Surface* frameShot() {
        SDL_Surface* shot = nullptr;
        bool presented = false;
        Window::overlay = [&](SDL_Renderer* renderer) {
            presented = true;
            int w = 0, h = 0;
            SDL_GetRendererOutputSize(renderer, &w, &h);
            shot = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
            if (shot &&
                RenderScale::readPixels(renderer, nullptr, SDL_PIXELFORMAT_ARGB8888, shot->pixels, shot->pitch) != 0) {
                SDL_FreeSurface(shot);
                shot = nullptr;
            }
        };
        for (int i = 0; i < 2000 && !presented; ++i)
            if (!frame())
                break;
        Window::overlay = nullptr;
        return shot;
    }

    // Saves the picture as a PNG file in the test run's artifacts folder; answers its path.
    static std::string saveArtifact(SDL_Surface* shot, const std::string& name) {
        std::filesystem::path folder = KX1_TEST_ARTIFACTS;
        std::filesystem::create_directories(folder);
        std::string path = (folder / name).string();
        EXPECT_EQ(IMG_SavePNG(shot, path.c_str()), 0) << SDL_GetError();
        return path;
    }

    static uint32_t pixel(SDL_Surface* s, int x, int y) {
        return static_cast<uint32_t*>(s->pixels)[y * s->pitch / 4 + x] & 0xFFFFFF;
    }

    ShellGame game;
    std::unique_ptr<Engine> engine;

private:
    std::vector<std::string> args_;
    std::vector<char*> argv_;
};

} // namespace testkit

} // namespace kx1
