// The window's position, size, maximized and full-screen state: saved to zoo.ini half a second after a
// change, so that a long drag writes the file once, and put back at the next start only onto a display
// that shows the window's title bar.

#include "foundation/Settings.h"
#include "render/Display.h"
#include "render/Embed.h"
#include "render/Window.h"

#include <algorithm>
#include <climits>

namespace kx1 {

namespace {

constexpr int unset = INT_MIN;
constexpr uint32_t saveDelayMs = 500;

bool geometryRestored = false;
SDL_Window* pendingWindow = nullptr;
uint32_t changeTicks = 0;

int displayOf(SDL_Window* window) {
    int display = window ? SDL_GetWindowDisplayIndex(window) : 0;
    return display < 0 ? 0 : display;
}

} // namespace

uint32_t Window::now() {
    return clock ? clock() : SDL_GetTicks();
}

void Window::resetGeometryState() {
    geometryRestored = false;
    pendingWindow = nullptr;
    changeTicks = 0;
}

void Window::saveGeometryWhenDue() {
    if (pendingWindow && static_cast<uint32_t>(now() - changeTicks) > saveDelayMs) {
        saveGeometry(pendingWindow);
        pendingWindow = nullptr;
    }
}

void Window::geometryChanged(SDL_Window* window) {
    if (!geometryRestored || !window || Embed::active())
        return;
    pendingWindow = window;
    changeTicks = now();
}

void Window::setMode(SDL_Window* window, int mode) {
    if (window && !Embed::active())
        Display::setWindowMode(mode);
}

void Window::saveGeometry(SDL_Window* window) {
    Uint32 flags = SDL_GetWindowFlags(window);
    writeSettingInt("user", "fullscreen", (flags & SDL_WINDOW_FULLSCREEN) ? 1 : 0);
    writeSettingInt("user", "maximized", (flags & SDL_WINDOW_MAXIMIZED) ? 1 : 0);
    // Full screen, maximized or minimized: the windowed rectangle to return to stays as it was.
    if (flags & (SDL_WINDOW_FULLSCREEN | SDL_WINDOW_MAXIMIZED | SDL_WINDOW_MINIMIZED))
        return;
    int x = 0, y = 0, w = 0, h = 0;
    SDL_GetWindowPosition(window, &x, &y);
    SDL_GetWindowSize(window, &w, &h);
    writeSettingInt("user", "screenwidth", w);
    writeSettingInt("user", "screenheight", h);
    writeSettingInt("UI", "lastWindowX", x);
    writeSettingInt("UI", "lastWindowY", y);
}

bool positionFitsDisplay(int x, int y, int w, const SDL_Rect& u) {
    // 40 pixels of the title bar on each side of the display's edges, its top at most 8 pixels above
    // the display and at least 40 above its bottom.
    long long lx = x, ly = y, lw = w;
    return lx + 40 < static_cast<long long>(u.x) + u.w && lx + lw - 40 > u.x && ly >= static_cast<long long>(u.y) - 8 &&
           ly < static_cast<long long>(u.y) + u.h - 40;
}

SDL_Point positionOnDisplay(int x, int y, int w, int h, const SDL_Rect& u) {
    // Only a window that runs past the right or bottom edge is moved; one the player pushed off the left or
    // top edge stays where it was left.
    long long px = x, py = y;
    if (px + w > static_cast<long long>(u.x) + u.w)
        px = std::max<long long>(static_cast<long long>(u.x) + u.w - w, u.x);
    if (py + h > static_cast<long long>(u.y) + u.h)
        py = std::max<long long>(static_cast<long long>(u.y) + u.h - h, u.y);
    return {static_cast<int>(px), static_cast<int>(py)};
}

void Window::restoreGeometry(SDL_Window** windowRef) {
    SDL_Window* window = windowRef ? *windowRef : nullptr;
    if (!window)
        return;
    SDL_Rect area = usableDisplayArea(window);
    if (area.w >= 800 && area.h >= 600)
        SDL_SetWindowMinimumSize(window, 800, 600);

    int x = readSettingInt("UI", "lastWindowX", unset);
    int y = readSettingInt("UI", "lastWindowY", unset);
    bool placed = false;
    if (x != unset && y != unset) {
        int w = 0, h = 0;
        SDL_GetWindowSize(window, &w, &h);
        int displays = SDL_GetNumVideoDisplays();
        for (int i = 0; i < displays; ++i) {
            SDL_Rect u;
            if (SDL_GetDisplayUsableBounds(i, &u) != 0)
                continue;
            if (positionFitsDisplay(x, y, w, u)) {
                // A size that grew since the position was saved keeps the whole window on that display.
                const SDL_Point at = positionOnDisplay(x, y, w, h, u);
                SDL_SetWindowPosition(window, at.x, at.y);
                placed = true;
                break;
            }
        }
    }
    // The minimum size may have grown the window from its top left corner: centred again.
    if (!placed)
        SDL_SetWindowPosition(window, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED);
    if (readSettingInt("user", "maximized", 0) != 0)
        SDL_MaximizeWindow(window);
    if (readSettingInt("user", "fullscreen", 0) != 0)
        Display::setWindowMode(readSetting("user", "windowmode", "borderless") == "fullscreen" ? 2 : 1);
    geometryRestored = true;
}

SDL_Rect usableDisplayArea(SDL_Window* window) {
    SDL_Rect area{0, 0, 0, 0};
    if (SDL_GetDisplayUsableBounds(displayOf(window), &area) == 0)
        return area;
    if (SDL_GetDisplayBounds(0, &area) != 0)
        area = SDL_Rect{0, 0, 0, 0};
    return area;
}

SDL_DisplayMode currentDisplayMode(SDL_Window* window) {
    SDL_DisplayMode mode{};
    int display = displayOf(window);
    if (SDL_GetCurrentDisplayMode(display, &mode) != 0 && SDL_GetDesktopDisplayMode(display, &mode) != 0)
        mode = SDL_DisplayMode{};
    return mode;
}

} // namespace kx1
