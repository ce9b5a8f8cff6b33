/*
 * Keeps the player's display settings in process-wide variables and passes changes to the
 * renderer, GpuFsr and the shared draw state. chooseRenderDriver picks a driver name before there
 * is a renderer, load then takes the window and renderer and fills most values from the settings,
 * and noteRenderer swaps the chosen name for the one SDL reports. The window functions ask SDL for
 * the current mode each time instead of storing it, and do nothing or give neutral answers without
 * a window. readUserSettings is a separate step that applies the sound, scrolling and edge-scroll
 * settings.
 */
#include "render/Display.h"

#include "foundation/Settings.h"
#include "render/Audio.h"
#include "render/DrawState.h"
#include "render/Embed.h"
#include "render/GpuFsr.h"
#include "render/SoundManager.h"
#include "render/Window.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace kx1 {

float mouseScrollSpeed = 32.0f;

namespace Display {

std::function<void(int)> cursorSizeChanged;

namespace {

// The index is the filter number and the text is what the settings store, so reordering the list
// changes the meaning of saved files. The loop in load and the clamp in setColorFilter both rely
// on there being four names.
const char* const filterNames[] = {"off", "protanopia", "deuteranopia", "tritanopia"};

SDL_Window* window = nullptr;
SDL_Renderer* renderer = nullptr;
int fpsLimitValue = 60;
bool vsyncOn = true;
float brightnessValue = 1.0f;
int artUpscaleKind = Fsr;
// The kind read by load, left alone by setArtUpscale, so that a later change can be compared with
// what the run started with.
int startupKind = Fsr;
int colorFilterValue = 0;
float strengthValue = 1.0f;
int cursorSizeValue = 1;
bool edgeScrollOn = true;
bool automaticD3D11 = false;
// The window's rectangle before it went full screen: given back on the way out, since without a window
// manager to do it the window would keep the full-screen size it was told it had.
SDL_Rect windowedRect{0, 0, 0, 0};
std::string rendererNameValue = "opengl";

const std::string user = "user";

// Numbers in text keys use the C library's conversion: a malformed text reads as 0.
float readFloatSetting(const std::string& key, const char* def) {
    return static_cast<float>(std::strtod(readSetting(user, key, def).c_str(), nullptr));
}

// Two decimals are stored while the variable in memory keeps its full value: 1.234 is used for
// this run and read back as 1.23 at the next start.
void writeFloatSetting(const std::string& key, float value) {
    char text[32];
    std::snprintf(text, sizeof text, "%.2f", static_cast<double>(value));
    writeSetting(user, key, text);
}

// Filter, strength and brightness travel in one call, so a setter that changes one of them also
// resends the other two as they stand.
void pushColour() {
    GpuFsr::setColour(colorFilterValue, strengthValue, brightnessValue);
}

// SDL answers a negative index on failure; display 0 is used then, so the callers can pass the
// result straight to SDL's display functions.
int displayOfWindow() {
    int display = window ? SDL_GetWindowDisplayIndex(window) : 0;
    return display < 0 ? 0 : display;
}

} // namespace

// The static string keeps the returned pointer valid after the function ends, until the next call
// assigns it again. A non-empty KX_RENDERER wins over the stored setting and is taken as it is,
// without the check against known names that a stored value gets.
const char* chooseRenderDriver() {
    static std::string answer;
    automaticD3D11 = false;
    const char* env = std::getenv("KX_RENDERER");
    bool fromEnv = env && *env;
    std::string choice = fromEnv ? env : readSetting(user, "renderer", "auto");
    if (fromEnv) {
        answer = choice;
    } else if (choice == "opengl" || choice == "opengles2" || choice == "software") {
        answer = choice;
    } else {
        // The automatic choice, and a stored renderer that SDL has not got here (a copy's "direct3d11" or
        // "gpu-vulkan", which stays in the file): OpenGL, the renderer the lighting and the shader mods need.
        answer = "opengl";
    }
    // Until noteRenderer reports the renderer SDL really made, the requested name stands in for
    // it.
    rendererNameValue = answer;
    return answer.c_str();
}

// The pushes to GpuFsr come last because they send the variables filled above them. Edge scrolling
// is not read here but in readUserSettings.
void load(SDL_Window* w, SDL_Renderer* r) {
    window = w;
    renderer = r;
    fpsLimitValue = std::clamp(readSettingInt(user, "fpslimit", 60), 0, 1000);
    vsyncOn = readSettingInt(user, "vsync", 1) != 0;
    if (renderer)
        SDL_RenderSetVSync(renderer, vsyncOn ? 1 : 0);
    // The clamp also catches malformed text: it reads as 0, which becomes brightness 0.5 here, and
    // strength 0 further down.
    brightnessValue = std::clamp(readFloatSetting("brightness", "1"), 0.5f, 2.0f);
    artUpscaleKind = artUpscaleSetting();
    startupKind = artUpscaleKind;
    // A name that is not in the list leaves the filter as it was, which is 0 (off) on the first
    // load.
    std::string filter = readSetting(user, "colorfilter", "off");
    for (int i = 0; i < 4; ++i)
        if (filter == filterNames[i])
            colorFilterValue = i;
    strengthValue = std::clamp(readFloatSetting("colorfilterstrength", "1"), 0.0f, 1.0f);
    cursorSizeValue = std::clamp(readSettingInt(user, "cursorsize", 1), 1, 3);
    pushColour();
    pushUpscaleToGpu();
}

SDL_Window* programWindow() {
    return window;
}

// If SDL cannot describe the renderer, the name chosen earlier stays.
void noteRenderer(SDL_Renderer* r) {
    SDL_RendererInfo info;
    if (r && SDL_GetRendererInfo(r, &info) == 0 && info.name)
        rendererNameValue = info.name;
}

int fpsLimit() {
    return fpsLimitValue;
}

float frameIntervalMs() {
    // The test for 0 avoids a division by zero: a limit of 60 gives about 16.67 ms, and no limit
    // gives 0.
    return fpsLimitValue > 0 ? 1000.0f / static_cast<float>(fpsLimitValue) : 0.0f;
}

bool vsync() {
    return vsyncOn;
}

float brightness() {
    return brightnessValue;
}

int artUpscale() {
    return artUpscaleKind;
}

int artUpscaleSetting() {
    return parseArtUpscale(readSetting(user, "artupscale", "fsr"));
}

int startupArtUpscale() {
    return startupKind;
}

int artFilter() {
    return artFilterKind;
}

int colorFilter() {
    return colorFilterValue;
}

float colorFilterStrength() {
    return strengthValue;
}

int cursorSize() {
    return cursorSizeValue;
}

bool edgeScroll() {
    return edgeScrollOn;
}

const char* rendererName() {
    return rendererNameValue.c_str();
}

const char* artUpscaleName(int kind) {
    switch (kind) {
    case Sharp:
        return "sharp";
    case Smooth:
        return "smooth";
    case MmpxKind:
        return "mmpx";
    case Stylized:
        return "stylized";
    default:
        return "fsr";
    }
}

// Unknown text falls back to Fsr, the same as the default of the setting. "off" is accepted as a
// second spelling of sharp, but artUpscaleName writes only "sharp".
int parseArtUpscale(const std::string& name) {
    if (name == "mmpx")
        return MmpxKind;
    if (name == "sharp" || name == "off")
        return Sharp;
    if (name == "smooth")
        return Smooth;
    if (name == "stylized")
        return Stylized;
    return Fsr;
}

// Reads the stored choice again rather than the running renderer, so after setRenderer it already
// shows what the next start will ask for.
int rendererSetting() {
    std::string choice = readSetting(user, "renderer", "auto");
    if (choice == "auto")
        return 0;
    if (choice == "opengl")
        return 1;
    if (choice == "opengles2")
        return 2;
    if (choice == "software")
        return 3;
    return -1;
}

std::string rendererDisplayName() {
    if (rendererNameValue == "opengl")
        return "OpenGL";
    if (rendererNameValue == "opengles2")
        return "OpenGL ES 2";
    if (rendererNameValue == "software")
        return "the processor (software)";
    return rendererNameValue;
}

bool shadersNeedRestart() {
    return automaticD3D11 && !GpuFsr::onOpenGl();
}

void setFpsLimit(int limit) {
    // 0 means no limit, so negative values become 0 instead of giving a negative frame interval.
    fpsLimitValue = std::max(limit, 0);
    writeSettingInt(user, "fpslimit", fpsLimitValue);
}

void setVsync(bool on) {
    vsyncOn = on;
    if (renderer)
        SDL_RenderSetVSync(renderer, on ? 1 : 0);
    writeSettingInt(user, "vsync", on ? 1 : 0);
}

void useRunFpsLimit(int limit) {
    fpsLimitValue = std::max(limit, 0);
}

void useRunVsync(bool on) {
    vsyncOn = on;
    if (renderer)
        SDL_RenderSetVSync(renderer, on ? 1 : 0);
}

void setBrightness(float value) {
    // The value is clamped before it is pushed and written, so the screen and the settings file
    // get the same range that load accepts.
    brightnessValue = std::clamp(value, 0.5f, 2.0f);
    pushColour();
    writeFloatSetting("brightness", brightnessValue);
}

void setColorFilter(int filter) {
    // The options window offers 0..3 only; anything else is taken as the nearest filter.
    colorFilterValue = std::clamp(filter, 0, 3);
    pushColour();
    writeSetting(user, "colorfilter", filterNames[colorFilterValue]);
}

void setColorFilterStrength(float value) {
    strengthValue = std::clamp(value, 0.0f, 1.0f);
    pushColour();
    writeFloatSetting("colorfilterstrength", strengthValue);
}

void setCursorSize(int size) {
    cursorSizeValue = std::clamp(size, 1, 3);
    writeSettingInt(user, "cursorsize", cursorSizeValue);
    // The callback may be unset, and calling an empty std::function would throw. It runs after the
    // new size is stored and written, so a listener that asks cursorSize() gets the new value.
    if (cursorSizeChanged)
        cursorSizeChanged(cursorSizeValue);
}

void setEdgeScroll(bool on) {
    edgeScrollOn = on;
    writeSettingInt(user, "edgescroll", on ? 1 : 0);
}

// The chosen kind is remembered and written in each case, but it reaches the drawing at once only
// if neither the new kind nor the one at startup is MMPX.
void setArtUpscale(int kind) {
    artUpscaleKind = kind;
    if (kind == MmpxKind) {
        // The art scaler's mode is fixed for the run; MMPX takes effect at the next start.
        writeSetting(user, "artupscale", "mmpx");
        return;
    }
    // A run that started with MMPX keeps its scaler, so leaving MMPX is also saved for the next
    // start without touching the current drawing.
    if (startupKind != MmpxKind)
        pushUpscaleToGpu();
    writeSetting(user, "artupscale", artUpscaleName(kind));
}

void setRenderer(int choice) {
    const char* names[] = {"auto", "opengl", "opengles2", "software"};
    // A choice outside 1..3 selects index 0, "auto", which keeps the array access in bounds.
    writeSetting(user, "renderer", names[choice >= 1 && choice <= 3 ? choice : 0]);
}

bool gpuUpscaling() {
    return GpuFsr::enabled() && rendererNameValue != "opengl";
}

// Fsr and Stylized both need the upscaler on, and Stylized adds its own switch. The last line sets
// the shared filter value read outside this module: Sharp gives 1, Smooth 2, and Fsr, Stylized and
// MMPX give 0.
void pushUpscaleToGpu() {
    GpuFsr::setUpscale(artUpscaleKind == Fsr || artUpscaleKind == Stylized);
    GpuFsr::setStylized(artUpscaleKind == Stylized);
    artFilterKind = artUpscaleKind == Sharp ? 1 : artUpscaleKind == Smooth ? 2 : 0;
}

int windowMode() {
    if (!window)
        return 0;
    Uint32 flags = SDL_GetWindowFlags(window);
    // SDL's borderless flag contains the plain full-screen bit, so the whole mask is compared
    // first. Testing the single bit first would report a borderless window as exclusive.
    if ((flags & SDL_WINDOW_FULLSCREEN_DESKTOP) == SDL_WINDOW_FULLSCREEN_DESKTOP)
        return 1;
    return (flags & SDL_WINDOW_FULLSCREEN) ? 2 : 0;
}

Size desktopSize() {
    SDL_DisplayMode mode;
    if (SDL_GetDesktopDisplayMode(displayOfWindow(), &mode) != 0)
        return {};
    return {mode.w, mode.h};
}

// The size depends on the mode: the window's chosen display mode in exclusive full screen, the
// desktop in borderless, and the plain window size otherwise. A failed query gives 0 x 0.
Size fullscreenSize() {
    if (!window)
        return {};
    switch (windowMode()) {
    case 2: {
        SDL_DisplayMode mode;
        if (SDL_GetWindowDisplayMode(window, &mode) != 0)
            return {};
        return {mode.w, mode.h};
    }
    case 1:
        return desktopSize();
    default: {
        Size size;
        SDL_GetWindowSize(window, &size.width, &size.height);
        return size;
    }
    }
}

// Width and height fall back to the desktop's separately, so a file with just one of the two keys
// still gives a full size.
Size savedFullscreenSize() {
    Size desktop = desktopSize();
    return {readSettingInt(user, "fullscreenwidth", desktop.width),
            readSettingInt(user, "fullscreenheight", desktop.height)};
}

bool canPickResolution() {
    return window && !Embed::active() && windowMode() != 1;
}

// Works on its arguments alone, without asking SDL. Sizes below 800 x 600 and duplicates are
// dropped. In a window on a 1920 x 1080 display the height limit is 1080 - 32 = 1048, so 1680 x
// 1050 is left out and 1600 x 900 stays.
std::vector<Size> offeredSizes(const std::vector<Size>& modes, bool windowed, Size currentMode, Size windowSize) {
    std::vector<Size> sizes;
    for (const Size& m : modes) {
        if (m.width < 800 || m.height < 600)
            continue;
        // A window must leave room for the title bar and the task bar.
        if (windowed && (m.width > currentMode.width || m.height > currentMode.height - 32))
            continue;
        if (std::find(sizes.begin(), sizes.end(), m) == sizes.end())
            sizes.push_back(m);
    }
    if (windowed) {
        // A display that lists only its own size (a virtual X server, some drivers) would leave a window
        // nothing to choose: the common sizes that fit are offered then.
        if (sizes.size() < 2) {
            static const Size common[] = {{800, 600},   {1024, 768},  {1280, 720}, {1280, 800},
                                          {1366, 768},  {1440, 900},  {1600, 900}, {1680, 1050},
                                          {1920, 1080}, {2560, 1440}, {3840, 2160}};
            for (const Size& m : common)
                if (m.width <= currentMode.width && m.height <= currentMode.height - 32 &&
                    std::find(sizes.begin(), sizes.end(), m) == sizes.end())
                    sizes.push_back(m);
        }
        // A display too small for any listed size still gets one entry, so the windowed list is
        // never empty.
        if (sizes.empty())
            sizes.push_back({800, 600});
        // The window's present size is added even if it breaks the limits above, so that the list
        // can show it as the current choice.
        if (windowSize.width > 0 && windowSize.height > 0 &&
            std::find(sizes.begin(), sizes.end(), windowSize) == sizes.end())
            sizes.push_back(windowSize);
    }
    // Sorted by area, so 1366 x 768 (1,049,088 pixels) comes before 1280 x 800 (1,024,000). The
    // products are taken as long long so that large sizes cannot overflow an int, and the stable
    // sort keeps equal areas in the order they were added.
    std::stable_sort(sizes.begin(), sizes.end(), [](const Size& a, const Size& b) {
        return static_cast<long long>(a.width) * a.height > static_cast<long long>(b.width) * b.height;
    });
    return sizes;
}

// Gathers what offeredSizes needs from SDL. Without a window it counts as windowed, display 0 is
// used, and the window size stays 0 x 0, which offeredSizes then does not add.
std::vector<Size> resolutions() {
    bool windowed = windowMode() == 0;
    int display = displayOfWindow();
    std::vector<Size> modes;
    int count = SDL_GetNumDisplayModes(display);
    for (int i = 0; i < count; ++i) {
        SDL_DisplayMode mode;
        if (SDL_GetDisplayMode(display, i, &mode) == 0)
            modes.push_back({mode.w, mode.h});
    }
    SDL_DisplayMode current{};
    if (window) {
        current = currentDisplayMode(window);
    } else if (SDL_GetCurrentDisplayMode(display, &current) != 0) {
        SDL_GetDesktopDisplayMode(display, &current);
    }
    Size windowSize;
    if (window)
        SDL_GetWindowSize(window, &windowSize.width, &windowSize.height);
    return offeredSizes(modes, windowed, {current.w, current.h}, windowSize);
}

// Sets the mode that exclusive full screen will use, without entering it or saving anything. If
// SDL finds no mode close to the request, the window keeps the one it had.
void useFullscreenSize(int width, int height) {
    SDL_DisplayMode want{};
    want.w = width;
    want.h = height;
    SDL_DisplayMode closest;
    if (!SDL_GetClosestDisplayMode(displayOfWindow(), &want, &closest))
        return;
    if (window)
        SDL_SetWindowDisplayMode(window, &closest);
}

void setWindowMode(int mode) {
    if (!window || Embed::active())
        return;
    const char* text = "window";
    // Saved only when leaving windowed mode, and before coverDisplay changes the window. A switch
    // between the two full-screen modes would otherwise overwrite the rectangle with a full-screen
    // one.
    if (mode != 0 && windowMode() == 0) {
        SDL_GetWindowPosition(window, &windowedRect.x, &windowedRect.y);
        SDL_GetWindowSize(window, &windowedRect.w, &windowedRect.h);
    }
    // Without a window manager nobody resizes the window for full screen, and SDL would draw the screen's
    // size into the old window: the window is given the full-screen rectangle itself, without a frame.
    auto coverDisplay = [](Size size) {
        // An empty size means the whole display: width and height that are not positive are
        // replaced by those of the display's bounds.
        SDL_Rect bounds{0, 0, 0, 0};
        if (SDL_GetDisplayBounds(displayOfWindow(), &bounds) != 0)
            return;
        SDL_SetWindowBordered(window, SDL_FALSE);
        SDL_SetWindowPosition(window, bounds.x, bounds.y);
        SDL_SetWindowSize(window, size.width > 0 ? size.width : bounds.w, size.height > 0 ? size.height : bounds.h);
    };
    if (mode == 2) {
        Size saved = savedFullscreenSize();
        // The display mode is set before the switch, since the size given to coverDisplay is read
        // back from it and SDL uses it on entering exclusive full screen.
        useFullscreenSize(saved.width, saved.height);
        SDL_DisplayMode chosen{};
        if (windowMode() == 0)
            coverDisplay(SDL_GetWindowDisplayMode(window, &chosen) == 0 ? Size{chosen.w, chosen.h} : Size{});
        SDL_SetWindowFullscreen(window, SDL_WINDOW_FULLSCREEN);
        text = "fullscreen";
    } else if (mode == 1) {
        if (windowMode() == 0)
            coverDisplay({});
        SDL_SetWindowFullscreen(window, SDL_WINDOW_FULLSCREEN_DESKTOP);
        text = "borderless";
    } else if (windowMode() != 0) {
        // Full screen ends first, then the frame returns, and the size and position follow, so
        // that they apply to a normal window. A rectangle with no size means none was saved, and
        // the window is left as SDL restores it.
        SDL_SetWindowFullscreen(window, 0);
        SDL_SetWindowBordered(window, SDL_TRUE);
        if (windowedRect.w > 0 && windowedRect.h > 0) {
            SDL_SetWindowSize(window, windowedRect.w, windowedRect.h);
            SDL_SetWindowPosition(window, windowedRect.x, windowedRect.y);
        }
    }
    writeSetting(user, "windowmode", text);
    writeSettingInt(user, "fullscreen", mode != 0 ? 1 : 0);
}

// Changes the resolution in exclusive full screen and the window's own size in windowed mode; just
// the former is saved. Borderless mode follows the desktop, so the request is ignored there.
void setFullscreenSize(int width, int height) {
    if (!window || Embed::active() || width <= 0 || height <= 0)
        return;
    int mode = windowMode();
    if (mode == 1)
        return;
    if (mode == 2) {
        useFullscreenSize(width, height);
        writeSettingInt(user, "fullscreenwidth", width);
        writeSettingInt(user, "fullscreenheight", height);
        return;
    }
    // A maximized window is restored first, because its size is held by the maximized state and a
    // new size would not take hold.
    if (SDL_GetWindowFlags(window) & SDL_WINDOW_MAXIMIZED)
        SDL_RestoreWindow(window);
    SDL_SetWindowSize(window, width, height);
    int display = displayOfWindow();
    SDL_SetWindowPosition(window, SDL_WINDOWPOS_CENTERED_DISPLAY(display), SDL_WINDOWPOS_CENTERED_DISPLAY(display));
    Window::geometryChanged(window);
}

} // namespace Display

// Values out of range are clamped before use, so a hand-edited file cannot push them outside what
// the sound and scrolling code is given here.
void readUserSettings() {
    int user = std::clamp(readSettingInt("UI", "userAttenuation", 0), 0, 5000);
    SoundManager::instance().userAttenuation = user;
    // The default of -1000 is clamped to 0, so without the key the music plays at full volume.
    int music = std::clamp(readSettingInt("UI", "menuMusicAttenuation", -1000), 0, 10000);
    // Turns an attenuation into a linear volume of 0..128, where each 2000 divides it by ten: 0
    // gives 128, and 2000 gives 12.8, rounded to 13.
    long volume = std::lround(128.0 * std::pow(10.0, -music / 2000.0));
    Audio::setMusicVolume(static_cast<int>(std::clamp(volume, 0L, 128L)));
    mouseScrollSpeed = static_cast<float>(std::clamp(readSettingInt("UI", "mouseScrollX", 32), 8, 128));
    // Applied without writing it back: reading the settings is no change of them, so a start leaves zoo.ini as
    // it was.
    Display::edgeScrollOn = readSettingInt("user", "edgescroll", 1) != 0;
}

} // namespace kx1
