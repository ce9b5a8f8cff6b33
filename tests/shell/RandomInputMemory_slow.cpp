// A running zoo mashed by a fixed count of seeded random mouse and key events through the program's own event
// handling (8000 events, about what a player mashing for ten minutes sends; fewer under the sanitizer), in the largest
// window a 1920x1080 desktop gives (1904x1032) with day and night on through dawn, noon, dusk and night, the wheel
// zooming and the view turning: the memory the program holds afterwards stays within half as much again as it held once
// the zoo had loaded.

#include "GameStartGuard.h"
#include "HeapInUse.h"
#include "PlayerSession.h"
#include "assets/Animation.h"
#include "foundation/Extras.h"
#include "foundation/ResourceManager.h"
#include "platform/ProcessStats.h"
#include "render/Display.h"
#include "shell/InGame.h"
#include "shell/ShellState.h"
#include "ui/FontManager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <random>

namespace kx1 {

namespace {

// Many events a frame: a frame of the largest window with the lighting on the processor's renderer is costly,
// and the count of events, not of frames, is what opens windows, builds and zooms. The optimised build sends the
// full count, whose memory figures are the ones a player meets; under the address sanitizer a frame costs several
// times as much, so that build sends 2400 events, three times as many a frame (a tenth of the frames), which
// still opens the windows and fills the caches that the bound is about.
// The frames drawn before each measure, with no input, let what the events started settle: fewer under the
// sanitizer too.
#if defined(__SANITIZE_ADDRESS__)
constexpr int kEvents = 2400;
constexpr int kEventsPerFrame = 120;
constexpr int kSettleFrames = 10;
#else
constexpr int kEvents = 8000;
constexpr int kEventsPerFrame = 40;
constexpr int kSettleFrames = 30;
#endif
constexpr int kStillFrames = 5;
// The largest window on a 1920x1080 desktop: its usable area less the window's frame.
constexpr int kWidth = 1904, kHeight = 1032;
// Game hours the lighting moves on each frame: the events see dawn, noon, dusk and night.
constexpr double kHoursPerFrame = 0.1;

const SDL_Keycode kKeys[] = {SDLK_ESCAPE,   SDLK_RETURN, SDLK_TAB, SDLK_BACKSPACE, SDLK_SPACE,     SDLK_q,
                             SDLK_e,        SDLK_z,      SDLK_a,   SDLK_n,         SDLK_1,         SDLK_PAGEUP,
                             SDLK_PAGEDOWN, SDLK_F1,     SDLK_F3,  SDLK_F11,       SDLK_BACKQUOTE, SDLK_DELETE};

// The resident size is what a player sees and what is compared with half as much again; it is compared only
// without the address sanitizer, whose shadow memory and quarantine make it mean little. In both builds the
// heap in use must settle: once the first half of the events has opened the windows and drawn the art and texts
// a zoo shows, the second half adds at most half of what the first half added (a leak or a cache without a bound
// grows by about as much in each half). The figures of the caches are logged.
TEST(RandomInput, MemoryStaysWithinHalfAgainOfTheLoadedZoo) {
    testkit::GameStartGuard guard;
    testkit::EngineRun run;
    testkit::PlayerSession player(run);
    // Each frame moves the game on by the same time however busy the machine is: the zoo the two halves play
    // in (its guests, its day) grows with frames and events, not with how long a frame took.
    testkit::SteadyFrames steady(50);
    const bool savedDayNight = ExtraFlags::daynight;
    struct PutBack {
        bool dayNight;
        ~PutBack() { ExtraFlags::daynight = dayNight; }
    } putBack{savedDayNight};
    ASSERT_TRUE(run.start());
    ExtraFlags::daynight = true;
    // The window at the size the Display page's resolution sets.
    Display::setFullscreenSize(kWidth, kHeight);
    ASSERT_TRUE(run.frame());
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(run.engine->window().renderer, &w, &h);
    ASSERT_EQ(w, kWidth);
    ASSERT_EQ(h, kHeight);
    double hour = 6;
    // The lighting's hour moves on, on each frame of the zoo (a new zoo starts at its own hour otherwise).
    auto dayGoesBy = [&] {
        if (gameWorld) {
            hour = std::fmod(hour + kHoursPerFrame, 24.0);
            gameWorld->lightingHour() = hour;
        }
    };
    auto intoAZoo = [&] {
        if (screenState == ScreenState::Game)
            return;
        if (screenState != ScreenState::Menu)
            run.engine->loop().dispatch(UiAction::MainMenu, true);
        ASSERT_TRUE(run.frame());
        player.clickMenu(7110);
        ASSERT_TRUE(player.until([] { return screenState == ScreenState::FreeformPicker; }));
        player.clickMenu(11513);
        ASSERT_TRUE(player.until([] { return screenState == ScreenState::Game && currentHud; }));
    };
    intoAZoo();
    // The heap at rest: the least it held over a few frames at a still hour after the settling frames. While the
    // hour moves, the lighting builds sun maps in the background, each holding a map's worth of memory until a
    // frame takes it, and how many are out at a given frame follows the machine's load; at a still hour the
    // frames take what was built and keep the one map of the next hour, whatever the load.
    auto settledHeap = [&] {
        for (int i = 0; i < kSettleFrames; ++i) {
            dayGoesBy();
            EXPECT_TRUE(run.frame());
        }
        size_t least = SIZE_MAX;
        for (int i = 0; i < kStillFrames; ++i) {
            EXPECT_TRUE(run.frame());
            least = std::min(least, testkit::heapInUse());
        }
        return least;
    };
    const size_t loaded = settledHeap();
    const uint64_t loadedResident = platform::residentBytes();
    FontManager* fonts = shellResources ? shellResources->fontManager() : nullptr;
    const size_t loadedTexts = fonts ? fonts->cachedPixels() * 4 : 0;
    const float loadedZoom = programZoom();
    const double loadedHour = hour;
    const int loadedTurn = gameWorld ? int(gameWorld->renderer.rotation) : 0;
    const std::string loadedArt = Animation::statsLine();

    std::mt19937 random(20240611);
    SDL_GetWindowSize(run.engine->window().window, &w, &h);
    auto anywhere = [&] { return SDL_Point{int(random() % uint32_t(w)), int(random() % uint32_t(h))}; };
    size_t peak = loaded;
    // Sends `count` events, then puts the view back as the zoo loaded with (the ground's geometry follows how
    // much of the map is in view, in the window as it was, with no window open) and answers the heap at rest then.
    auto mash = [&](int count) {
        for (int sent = 0; sent < count;) {
            for (int i = 0; i < kEventsPerFrame; ++i, ++sent) {
                const uint32_t roll = random() % 100;
                const SDL_Point p = anywhere();
                if (roll < 40) {
                    player.mouse(SDL_MOUSEMOTION, p);
                } else if (roll < 60) {
                    player.mouse(SDL_MOUSEMOTION, p);
                    player.mouse(SDL_MOUSEBUTTONDOWN, p);
                    player.mouse(SDL_MOUSEBUTTONUP, p);
                } else if (roll < 68) {
                    player.mouse(SDL_MOUSEBUTTONDOWN, p, SDL_BUTTON_RIGHT);
                    player.mouse(SDL_MOUSEBUTTONUP, p, SDL_BUTTON_RIGHT);
                } else if (roll < 78) {
                    const SDL_Point to = anywhere();
                    player.mouse(SDL_MOUSEMOTION, p);
                    player.mouse(SDL_MOUSEBUTTONDOWN, p);
                    player.mouse(SDL_MOUSEMOTION, to);
                    player.mouse(SDL_MOUSEBUTTONUP, to);
                } else if (roll < 84) {
                    SDL_Event e{};
                    e.type = SDL_MOUSEWHEEL;
                    e.wheel.windowID = player.windowId();
                    e.wheel.y = roll % 2 ? 1 : -1;
                    e.wheel.preciseY = float(e.wheel.y);
                    e.wheel.mouseX = p.x;
                    e.wheel.mouseY = p.y;
                    SDL_PushEvent(&e);
                } else {
                    player.key(kKeys[random() % std::size(kKeys)]);
                }
            }
            // A player who asked to quit or left the zoo is taken back into one: the count of events is what runs.
            run.engine->loop().running = 1;
            dayGoesBy();
            if (!run.frame())
                run.engine->loop().running = 1;
            SDL_SetModState(KMOD_NONE);
            intoAZoo();
            peak = std::max(peak, testkit::heapInUse());
        }
        programZoom() = loadedZoom;
        SDL_SetWindowFullscreen(run.engine->window().window, 0);
        Display::setFullscreenSize(kWidth, kHeight);
        hour = loadedHour - kSettleFrames * kHoursPerFrame;
        if (gameWorld)
            gameWorld->rotateView((loadedTurn - int(gameWorld->renderer.rotation) + 4) % 4);
        if (currentHud) {
            currentHud->closeDialog();
            for (const UiGameScreen::Panel& panel : currentHud->panels)
                if (panel.window && panel.open)
                    currentHud->setPanel(panel.id, false);
        }
        return settledHeap();
    };
    const size_t warm = mash(kEvents / 2);
    const size_t after = mash(kEvents / 2);
    const uint64_t resident = platform::residentBytes();
    SDL_Log("[Memory] heap after loading %zu KB, after %d events %zu KB, after %d %zu KB (peak %zu KB)", loaded / 1024,
            kEvents / 2, warm / 1024, kEvents, after / 1024, peak / 1024);
    SDL_Log("[Memory] resident after loading %zu KB, after %d events %zu KB", size_t(loadedResident / 1024), kEvents,
            size_t(resident / 1024));
    SDL_Log("[Memory] art after loading: %s", loadedArt.c_str());
    SDL_Log("[Memory] art at the end: %s", Animation::statsLine().c_str());
    SDL_Log("[Memory] text cache: %zu KB after loading, %zu KB and %zu texts at the end", loadedTexts / 1024,
            fonts ? fonts->cachedPixels() * 4 / 1024 : 0, fonts ? fonts->cachedTexts() : 0);
    SDL_Log("[Memory] zoomed-in textures %zu KB, unpacked frames %zu KB",
            size_t(Animation::totalZoomedInBytes() / 1024), size_t(Animation::totalUnpackedBytes() / 1024));
    // The second half of the input grows the heap by at most half of what the first half did: what it keeps
    // levels off.
    EXPECT_LE(double(after), double(warm) + 0.5 * (double(warm) - double(loaded)));
#if !defined(__SANITIZE_ADDRESS__)
    EXPECT_LE(double(resident), 1.5 * double(loadedResident));
#endif
    destroyHud();
    EXPECT_EQ(run.engine->shutDown(), 0);
}

} // namespace

} // namespace kx1
