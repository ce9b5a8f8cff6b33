// The window holder: start-up of SDL, SDL_ttf and the mixer, the window and its renderer, the end of
// every frame and the shutdown in reverse order.
//
// HDR10 output needs a renderer that can send an HDR10 picture, which SDL2 has on no platform: the
// picture is always an ordinary one, and the "hdroutput" switch only shapes the options window's text.

#include "render/Window.h"

#include "foundation/Settings.h"
#include "platform/Dialogs.h"
#include "platform/FileReplace.h"
#include "render/Audio.h"
#include "render/Display.h"
#include "render/Embed.h"
#include "render/GpuFsr.h"
#include "render/OffscreenLayers.h"
#include "render/RenderScale.h"
#include "render/Shaders.h"

#include <SDL_ttf.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace kx1 {

std::function<void(SDL_Renderer*)> Window::overlay;
std::function<uint32_t()> Window::clock;
bool Window::hdrOutput = false;

namespace {

SDL_Window* statusWindow = nullptr;

// Mesa's processor OpenGL (llvmpipe, the OpenGL of a machine without a graphics driver) wakes one thread per
// core for every frame it draws. Up to 1280 x 800 the calling thread draws the whole frame in time on its own,
// for about a third less processor time at the same frame rate and never more than one core; larger windows
// keep llvmpipe's threads. Other OpenGL drivers ignore the variable, and one the user has set stays.
void chooseProcessorGlThreads(int width, int height) {
    if (!SDL_getenv("LP_NUM_THREADS") && int64_t{width} * height <= int64_t{1280} * 800)
        SDL_setenv("LP_NUM_THREADS", "0", 0);
}

constexpr const char* kSilentHint =
    "it can play silently: start it with the environment variable SDL_AUDIODRIVER=dummy.";

// Whether presenting waits for the display. Without vsync (a virtual X server, a driver that ignores it)
// the frame loop would run as fast as it can; after a run of presents that came back well within one
// refresh (a present that waits takes a whole one), frames are paced to the display's refresh rate.
bool presentWaits = true;
int quickPresents = 0;
constexpr int kQuickPresentsToPace = 30;

bool headlessVideo() {
    const char* driver = SDL_GetCurrentVideoDriver();
    return !driver || std::strcmp(driver, "dummy") == 0 || std::strcmp(driver, "offscreen") == 0;
}

float refreshIntervalMs(SDL_Window* window) {
    SDL_DisplayMode mode = currentDisplayMode(window);
    return 1000.0f / static_cast<float>(mode.refresh_rate > 0 ? mode.refresh_rate : 60);
}

[[noreturn]] void fail(const char* what, int code) {
    SDL_LogCritical(SDL_LOG_CATEGORY_APPLICATION, what, SDL_GetError());
    std::exit(code);
}

// The presented frame as a 24-bit BMP file at `path`; nothing when its pixels cannot be read or converted.
void writeShot(SDL_Renderer* renderer, const std::string& path) {
    RenderScale::State& st = RenderScale::state(renderer);
    st.current.wholeOutput = true;
    st.current.scaleX = st.current.scaleY = 1;
    RenderScale::applyViewport(renderer, st);
    RenderScale::applyClipRect(renderer, st);
    int w = 0, h = 0;
    if (SDL_Texture* target = SDL_GetRenderTarget(renderer))
        SDL_QueryTexture(target, nullptr, nullptr, &w, &h);
    else
        SDL_GetRendererOutputSize(renderer, &w, &h);
    if (w <= 0 || h <= 0)
        return;
    SDL_Surface* shot = SDL_CreateRGBSurfaceWithFormat(0, w, h, 24, SDL_PIXELFORMAT_BGR24);
    if (!shot)
        return;
    std::vector<uint32_t> pixels(static_cast<size_t>(w) * h);
    if (RenderScale::readPixels(renderer, nullptr, SDL_PIXELFORMAT_ARGB8888, pixels.data(), w * 4) == 0 &&
        SDL_ConvertPixels(w, h, SDL_PIXELFORMAT_ARGB8888, pixels.data(), w * 4, SDL_PIXELFORMAT_BGR24, shot->pixels,
                          shot->pitch) == 0) {
        // Headers, then rows padded to four bytes; room for the longest header SDL writes.
        std::string bytes(256 + static_cast<size_t>((w * 3 + 3) & ~3) * h, '\0');
        SDL_RWops* out = SDL_RWFromMem(bytes.data(), static_cast<int>(bytes.size()));
        if (out && SDL_SaveBMP_RW(shot, out, 0) == 0) {
            bytes.resize(static_cast<size_t>(SDL_RWtell(out)));
            platform::replaceFileContents(path, bytes);
        }
        if (out)
            SDL_RWclose(out);
    }
    SDL_FreeSurface(shot);
}

} // namespace

uint32_t Window::pacingDelay(float interval, float elapsed) {
    return interval > elapsed ? static_cast<uint32_t>(interval - elapsed) : 0;
}

uint32_t Window::pacingStep(double& mark, uint32_t now, float interval) {
    const double elapsed = static_cast<double>(now) - mark;
    if (interval <= 0 || elapsed >= 2.0 * interval || elapsed < -interval) {
        mark = now;
        return 0;
    }
    mark += interval;
    return pacingDelay(interval, static_cast<float>(elapsed));
}

Window::Window(const std::string& title, int width, int height, const std::function<void()>& videoUp) {
    cursor = nullptr;
    // Before SDL's video starts: the OpenGL library may open its screens as soon as a window is made.
    chooseProcessorGlThreads(width > 0 ? width : 800, height > 0 ? height : 600);
    if (SDL_Init(SDL_INIT_AUDIO | SDL_INIT_VIDEO | SDL_INIT_GAMECONTROLLER) != 0) {
        const std::string why = SDL_GetError();
        SDL_LogCritical(SDL_LOG_CATEGORY_APPLICATION, "couldn't init SDL: %s", why.c_str());
        platform::messageBox(
            title, "KX1-Engine couldn't start: " + why + "\n\nWhen it is the sound that fails, " + kSilentHint,
            platform::kBoxIconError);
        std::exit(1);
    }
    if (TTF_Init() != 0)
        fail("couldn't init SDL_ttf: %s", 2);
    if (!Audio::open()) {
        const std::string why = SDL_GetError();
        SDL_LogCritical(SDL_LOG_CATEGORY_APPLICATION, "couldn't init SDL_mixer: %s", why.c_str());
        platform::messageBox(
            title, "KX1-Engine couldn't start the sound: " + why + "\n\nWithout a sound device " + kSilentHint,
            platform::kBoxIconError);
        std::exit(3);
    }
    Audio::setMusicVolume(128);

    int frequency = 0, channels = 0;
    Audio::outputFormat(&frequency, &channels);
    const char* driver = SDL_GetCurrentAudioDriver();
    SDL_Log("[Sound] audio driver %s, %d Hz, %d channels", driver ? driver : "", frequency, channels);
    int devices = SDL_GetNumAudioDevices(0);
    for (int i = 0; i < devices; ++i) {
        const char* name = SDL_GetAudioDeviceName(i, 0);
        SDL_Log("[Sound]   output %d: %s", i, name ? name : "");
    }

    if (videoUp)
        videoUp();

    SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
    SDL_Rect usable;
    bool usableKnown = SDL_GetDisplayUsableBounds(0, &usable) == 0 && usable.w > 0 && usable.h > 0;
    // A size from damaged settings (0 or less) is taken as the default one.
    width = width > 0 ? width : 800;
    height = height > 0 ? height : 600;
    if (usableKnown) {
        width = std::max(std::min(width, usable.w - 16), 1);
        height = std::max(std::min(height, usable.h - 48), 1);
    }
    window = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED, width, height,
                              SDL_WINDOW_RESIZABLE);
    if (!window)
        fail("couldn't create window: %s", 4);
    SDL_SetWindowPosition(window, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED);
    if (usableKnown) {
        int x = 0, y = 0, w = 0, h = 0;
        SDL_GetWindowPosition(window, &x, &y);
        SDL_GetWindowSize(window, &w, &h);
        SDL_Log("[Window] %dx%d at %d,%d on a usable %dx%d at %d,%d", w, h, x, y, usable.w, usable.h, usable.x,
                usable.y);
    }

    bool hdrSwitch = readSettingInt("user", "hdroutput", 0) != 0;
    hdrOutput = hdrSwitch;
    int windowDisplay = SDL_GetWindowDisplayIndex(window);
    int displays = SDL_GetNumVideoDisplays();
    for (int i = 0; i < displays; ++i) {
        const char* name = SDL_GetDisplayName(i);
        SDL_Log("[HDR] monitor %d '%s'%s: HDR %s", i, name ? name : "", i == windowDisplay ? " (the window's)" : "",
                "off");
    }
    const char* hint = SDL_GetHint(SDL_HINT_RENDER_DRIVER);
    SDL_Log("[HDR] switch %s, renderer driver hint '%s'", hdrSwitch ? "on" : "off", hint ? hint : "");
    statusWindow = window;

    // SDL turns its command batching off when a driver is named by hint, as start-up names one; the drawers
    // flush before their own graphics calls, so the frame's draws are queued and sent together.
    SDL_SetHint(SDL_HINT_RENDER_BATCHING, "1");
    renderer = SDL_CreateRenderer(window, -1, 0);
    if (!renderer)
        fail("couldn't create renderer: %s", 5);
    SDL_RenderSetVSync(renderer, 1);
    // Textures scale nearest-neighbour unless they say otherwise.
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "nearest");
    SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
    presentWaits = true;
    quickPresents = 0;
    lastPresentTicks = now();
    paceMark = lastPresentTicks;
}

Window::~Window() {
    releaseOffscreenLayers(renderer);
    RenderScale::destroyRenderer(renderer);
    SDL_DestroyWindow(window);
    if (statusWindow == window)
        statusWindow = nullptr;
    if (cursor)
        SDL_FreeCursor(cursor);
    Audio::close();
    TTF_Quit();
    SDL_Quit();
}

void Window::clear() {
    SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
    SDL_RenderClear(renderer);
}

void Window::present() {
    saveGeometryWhenDue();

    float interval = Display::frameIntervalMs();
    const float refresh = refreshIntervalMs(window);
    if (interval <= 0 && !presentWaits)
        interval = refresh;
    if (uint32_t delay = pacingStep(paceMark, now(), interval))
        SDL_Delay(delay);

    if (overlay)
        overlay(renderer);
    Shaders::applyFrame(renderer);
    GpuFsr::presentFrame(renderer);
    if (Embed::active()) {
        std::string path = Embed::takeShotPath();
        if (!path.empty())
            writeShot(renderer, path);
    }
    RenderScale::renderPresent(renderer);
    const uint32_t previous = lastPresentTicks;
    lastPresentTicks = now();
    // Headless drivers show nothing: their frames run as fast as the caller drives them.
    if (presentWaits && !headlessVideo()) {
        quickPresents = static_cast<float>(lastPresentTicks - previous) < refresh * 0.75f ? quickPresents + 1 : 0;
        if (quickPresents >= kQuickPresentsToPace) {
            presentWaits = false;
            SDL_Log("[Window] presenting doesn't wait for the display: frames paced to %.0f a second",
                    1000.0f / refresh);
        }
    }
}

bool Window::showsFrames() {
    return !headlessVideo();
}

std::string Window::hdrStatusText() {
    if (!statusWindow)
        return "";
    // SDL2 has no renderer that sends an HDR10 picture, so the switch cannot take effect here.
    return "Now: an ordinary picture - this Linux build can't send HDR10, so the switch changes nothing here.";
}

} // namespace kx1
