/*
 * Lets a host program place this program's window inside its own and steer it by text lines.
 * attach reparents the window and starts a detached reader thread, where readInput collects bytes,
 * runLines cuts them into lines and handleLine carries them out. Window moves go through a second
 * X connection under xLock, while input is pushed as SDL events. Other requests are left in
 * atomics or in strings under pendingLock until the take functions collect them. Without X11
 * attach returns false and no reader starts.
 */
#include "render/Embed.h"

#include "render/Audio.h"

#include <unistd.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <thread>
#include <utility>

// Last: with the X11 driver it brings Xlib, whose macros (None, Bool, Status ...) would clash with the headers
// above.
#include <SDL_syswm.h>
#if defined(SDL_VIDEO_DRIVER_X11)
#define KX1_EMBED_X11 1
#endif

namespace kx1 {

namespace Embed {

Hooks hooks;

namespace {

// The size of both key tables; handleLine checks a scancode against it before using it as an
// index.
constexpr int kKeys = 512;

std::atomic<bool> attached{false};
std::atomic<bool> hiddenFlag{false};
std::atomic<bool> quitFlag{false};
std::atomic<bool> snapRequest{false};
std::atomic<bool> elementsRequest{false};
std::atomic<bool> terrainRequest{false};
std::atomic<bool> leftHeld{false};
int terrainRect[4] = {0, 0, 0, 0};
std::array<std::atomic<bool>, kKeys> heldKeys{};
// The buffer that keyboardState returns. It has no lock, so keyboardState must be called from one
// thread.
Uint8 mergedKeys[kKeys] = {};

std::mutex pendingLock;
std::string shotPath;     // guarded by pendingLock
std::string featureLines; // guarded by pendingLock

SDL_Window* sdlWindow = nullptr;
Uint32 windowId = 0;
SDL_threadID mainThread = 0;

#if KX1_EMBED_X11
// The reader's own connection to the X server: window ids are the server's, so it moves the window without
// waiting on the main thread's connection.
::Display* ownDisplay = nullptr;
::Window gameWindow = 0;
::Window hostWindow = 0;
int (*previousErrorHandler)(::Display*, XErrorEvent*) = nullptr;

// Errors on the own connection (a host window closed meanwhile, focus on an unmapped window) are ignored, as
// the window calls they answer fail quietly; the rest go to the handler that was there before.
int ignoreOwnErrors(::Display* display, XErrorEvent* event) {
    // Xlib has one error handler for the whole process, so errors of SDL's connection arrive here
    // too and must be told apart by their display.
    if (display == ownDisplay)
        return 0;
    return previousErrorHandler ? previousErrorHandler(display, event) : 0;
}

std::mutex xLock; // the own connection is used from the main thread (attach) and the reader
#endif

bool startsWith(const std::string& line, const char* word) {
    return line.compare(0, std::strlen(word), word) == 0;
}

// Cuts line ends and blanks from the end only; leading blanks stay. A start beyond the line gives
// an empty string, where substr alone would throw.
std::string trimmedRest(const std::string& line, size_t from) {
    std::string rest = from < line.size() ? line.substr(from) : std::string();
    while (!rest.empty() && (rest.back() == '\n' || rest.back() == '\r' || rest.back() == ' ' || rest.back() == '\t'))
        rest.pop_back();
    return rest;
}

void sleepMs(int ms) {
    std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

void pushMotion(int x, int y, Uint32 buttons) {
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    e.motion.windowID = windowId;
    e.motion.which = 0;
    e.motion.state = buttons;
    e.motion.x = x;
    e.motion.y = y;
    SDL_PushEvent(&e);
}

// The event carries this window's id, and its position is in window coordinates like that of a
// real click.
void pushButton(Uint8 button, bool down, int x, int y) {
    SDL_Event e{};
    e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
    e.button.windowID = windowId;
    e.button.which = 0;
    e.button.button = button;
    e.button.state = down ? SDL_PRESSED : SDL_RELEASED;
    e.button.clicks = 1;
    e.button.x = x;
    e.button.y = y;
    SDL_PushEvent(&e);
}

// The pushed event does not change SDL's own keyboard state, which is why "hold" also sets
// heldKeys for code that polls.
void pushKey(SDL_Scancode code, bool down) {
    SDL_Event e{};
    e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    e.key.windowID = windowId;
    e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
    e.key.keysym.scancode = code;
    e.key.keysym.sym = SDL_GetKeyFromScancode(code);
    e.key.keysym.mod = KMOD_NONE;
    SDL_PushEvent(&e);
}

// A synthetic click: the pointer there, then down and up. The reader waits meanwhile, so later lines wait too.
void click(Uint8 button, int x, int y) {
    // The pauses give the main thread time to handle the move, the press and the release one after
    // another. A click therefore holds up the reader for about 220 ms.
    pushMotion(x, y, 0);
    sleepMs(60);
    pushButton(button, true, x, y);
    sleepMs(80);
    pushButton(button, false, x, y);
    sleepMs(80);
}

void setVolume(int percent) {
    // Percent is mapped to 0..128 after clamping: 50 gives 64, and 150 gives 128.
    const double level = std::clamp(percent / 100.0, 0.0, 1.0);
    Audio::setMasterVolume(static_cast<int>(std::lround(level * 128)));
}

// The window at x, y of the host's inside, at least 1 x 1, shown without taking the focus.
void place(int x, int y, int width, int height, bool screenPoint) {
#if KX1_EMBED_X11
    std::lock_guard<std::mutex> held(xLock);
    if (ownDisplay && gameWindow) {
        // "rect" gives a point on the screen, which is turned into one relative to the host: with
        // the host at 100, 50 the point 140, 90 becomes 40, 40. If the translation fails, the
        // point is used unchanged.
        if (screenPoint) {
            ::Window child = 0;
            int cx = x, cy = y;
            if (XTranslateCoordinates(ownDisplay, DefaultRootWindow(ownDisplay), hostWindow, x, y, &cx, &cy, &child)) {
                x = cx;
                y = cy;
            }
        }
        // X rejects a window of zero width or height, hence the minimum of 1.
        XMoveResizeWindow(ownDisplay, gameWindow, x, y, static_cast<unsigned>(std::max(width, 1)),
                          static_cast<unsigned>(std::max(height, 1)));
        XMapWindow(ownDisplay, gameWindow);
        XFlush(ownDisplay);
    }
#else
    (void)x, (void)y, (void)width, (void)height, (void)screenPoint;
#endif
    hiddenFlag = false;
}

void showWindow(bool show) {
#if KX1_EMBED_X11
    std::lock_guard<std::mutex> held(xLock);
    if (ownDisplay && gameWindow) {
        if (show)
            XMapWindow(ownDisplay, gameWindow);
        else
            XUnmapWindow(ownDisplay, gameWindow);
        XFlush(ownDisplay);
    }
#endif
    hiddenFlag = !show;
}

void takeFocus() {
#if KX1_EMBED_X11
    std::lock_guard<std::mutex> held(xLock);
    if (ownDisplay && gameWindow) {
        XSetInputFocus(ownDisplay, gameWindow, RevertToParent, CurrentTime);
        XFlush(ownDisplay);
    }
#endif
}

// Real clicks (added on the main thread) give the window the keyboard focus; the reader's own do not.
int focusOnClick(void*, SDL_Event* event) {
    // SDL calls an event watch on the thread that adds the event, so the thread check separates
    // real clicks from those the reader pushes.
    if (event->type == SDL_MOUSEBUTTONDOWN && SDL_ThreadID() == mainThread && sdlWindow &&
        SDL_GetKeyboardFocus() != sdlWindow)
        SDL_SetWindowInputFocus(sdlWindow);
    return 1;
}

// There is no driver for another program's file dialogs here (the program's own are separate processes).
void driveDialog(const std::string&) {
    SDL_Log("[Lab] no open file dialog");
}

} // namespace

// A hook, when set, answers instead of the attached flag, so hidden, keyboardState and
// takeFeatureLines follow it as well.
bool active() {
    if (hooks.active)
        return hooks.active();
    return attached.load(std::memory_order_acquire);
}

std::string takeShotPath() {
    if (hooks.takeShotPath)
        return hooks.takeShotPath();
    std::lock_guard<std::mutex> held(pendingLock);
    // Empties the path as it is read, so a request is handed out once; an empty result means there
    // is none.
    return std::exchange(shotPath, std::string());
}

// Call it from the main thread, whose id is kept for focusOnClick. It returns false when the
// window is not an X11 one, the connection cannot be opened or the host window cannot be used.
bool attach(SDL_Window* window, const std::string& handle) {
    if (!window)
        return false;
#if KX1_EMBED_X11
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11 || !info.info.x11.window)
        return false;
    sdlWindow = window;
    // Base 0 accepts decimal and 0x-prefixed text, so "0x1a" and "26" name the same window.
    // Unreadable text gives 0, which is refused below.
    const unsigned long long host = std::strtoull(handle.c_str(), nullptr, 0);
    std::lock_guard<std::mutex> held(xLock);
    if (!ownDisplay) {
        // Opened on the same server as SDL's connection, because the window ids are valid only
        // there. The connection is kept, so a second call does not install the error handler again
        // and make it its own predecessor.
        ownDisplay = XOpenDisplay(XDisplayString(info.info.x11.display));
        if (!ownDisplay)
            return false;
        previousErrorHandler = XSetErrorHandler(ignoreOwnErrors);
    }
    gameWindow = info.info.x11.window;
    hostWindow = static_cast<::Window>(host);
    XWindowAttributes attributes;
    if (host == 0 || hostWindow == gameWindow || !XGetWindowAttributes(ownDisplay, hostWindow, &attributes))
        return false;
    // Hidden until the first "rect", "place" or "show".
    XUnmapWindow(ownDisplay, gameWindow);
    XReparentWindow(ownDisplay, gameWindow, hostWindow, 0, 0);
    // Waits until the server has handled the reparenting, so that the host reads "ready" only
    // after the window has moved into it.
    XSync(ownDisplay, False);
    windowId = SDL_GetWindowID(window);
    mainThread = SDL_ThreadID();
    SDL_AddEventWatch(focusOnClick, nullptr);
    attached = true;
    std::thread(readInput, 0).detach();
    std::fputs("[Embed] ready\n", stdout);
    // Output to a pipe is buffered, so without the flush the host could wait for this line
    // indefinitely.
    std::fflush(stdout);
    return true;
#else
    (void)handle;
    return false;
#endif
}

bool hidden() {
    return active() && hiddenFlag.load(std::memory_order_relaxed);
}

bool quitRequested() {
    return quitFlag.load(std::memory_order_relaxed);
}

// While embedded, a key counts as down if SDL reports it or a "hold" line is pressing it. The
// result is a shared buffer that the next call overwrites.
const Uint8* keyboardState() {
    int count = 0;
    const Uint8* own = SDL_GetKeyboardState(&count);
    if (!active())
        return own;
    for (int i = 0; i < kKeys; ++i)
        mergedKeys[i] = (i < count && own[i]) || heldKeys[i].load(std::memory_order_relaxed) ? 1 : 0;
    return mergedKeys;
}

bool takeSnapRequest() {
    // The plain load makes the usual case of no request cheap, and the exchange clears the flag as
    // it is read. Several requests before one call count as one.
    return snapRequest.load(std::memory_order_relaxed) && snapRequest.exchange(false);
}

bool takeElementsRequest() {
    return elementsRequest.load(std::memory_order_relaxed) && elementsRequest.exchange(false);
}

// Hands out one line per call and keeps the rest: with "a\nb" stored, the first call returns "a"
// and the second "b".
std::string takeFeatureLines() {
    if (!active())
        return {};
    std::lock_guard<std::mutex> held(pendingLock);
    const size_t end = featureLines.find('\n');
    std::string line = featureLines.substr(0, end);
    featureLines = end == std::string::npos ? std::string() : featureLines.substr(end + 1);
    return line;
}

bool takeTerrainRequest(int& x0, int& y0, int& x1, int& y1) {
    if (!terrainRequest.load(std::memory_order_relaxed) || !terrainRequest.exchange(false))
        return false;
    // The reader fills the rectangle before it raises the flag, so the values are read only after
    // the flag has been taken.
    x0 = terrainRect[0];
    y0 = terrainRect[1];
    x1 = terrainRect[2];
    y1 = terrainRect[3];
    return true;
}

// Returns false for "quit" alone; lines it does not know are ignored. It runs on the reader
// thread, so lines that sleep delay those behind them.
bool handleLine(const std::string& line) {
    const char* s = line.c_str();
    int a = 0, b = 0, c = 0, d = 0;
    if (std::sscanf(s, "volume %d", &a) == 1) {
        setVolume(a);
    } else if (std::sscanf(s, "rect %d %d %d %d", &a, &b, &c, &d) == 4) {
        place(a, b, c, d, true);
    } else if (std::sscanf(s, "place %d %d %d %d", &a, &b, &c, &d) == 4) {
        place(a, b, c, d, false);
    } else if (startsWith(line, "hide")) {
        showWindow(false);
    } else if (startsWith(line, "show")) {
        showWindow(true);
    } else if (std::sscanf(s, "click %d %d", &a, &b) == 2) {
        click(SDL_BUTTON_LEFT, a, b);
    } else if (std::sscanf(s, "rclick %d %d", &a, &b) == 2) {
        click(SDL_BUTTON_RIGHT, a, b);
    } else if (std::sscanf(s, "move %d %d", &a, &b) == 2) {
        pushMotion(a, b, leftHeld ? SDL_BUTTON_LMASK : 0);
    } else if (std::sscanf(s, "press %d %d", &a, &b) == 2 || std::sscanf(s, "release %d %d", &a, &b) == 2) {
        // Either pattern may have matched, and the first letter tells which. leftHeld is kept so
        // that later "move" lines carry the button and work as a drag.
        const bool press = line[0] == 'p';
        leftHeld = press;
        pushButton(SDL_BUTTON_LEFT, press, a, b);
    } else if (startsWith(line, "snap")) {
        snapRequest = true;
    } else if (startsWith(line, "elements")) {
        elementsRequest = true;
    } else if (std::sscanf(s, "terrain %d %d %d %d", &a, &b, &c, &d) == 4) {
        terrainRect[0] = a;
        terrainRect[1] = b;
        terrainRect[2] = c;
        terrainRect[3] = d;
        terrainRequest = true;
    } else if (startsWith(line, "shot ")) {
        std::string path = trimmedRest(line, 5);
        std::lock_guard<std::mutex> held(pendingLock);
        // A newer path replaces one that has not been taken yet, unlike "feature" lines, which
        // queue up.
        shotPath = path;
    } else if (startsWith(line, "dialog")) {
        size_t from = 6;
        while (from < line.size() && (line[from] == ' ' || line[from] == '\t'))
            ++from;
        driveDialog(line.substr(from));
    } else if (startsWith(line, "feature ")) {
        std::string text = trimmedRest(line, 8);
        std::lock_guard<std::mutex> held(pendingLock);
        if (!featureLines.empty())
            featureLines += '\n';
        featureLines += text;
    } else if (char name[32] = {}; std::sscanf(s, "hold %31s %d", name, &a) == 2) {
        // The name is read as one word of up to 31 characters, so key names containing a space do
        // not match. For "hold W 500" the key is marked as held and its press is pushed, and 500
        // ms later both are undone.
        const SDL_Scancode code = SDL_GetScancodeFromName(name);
        if (code != SDL_SCANCODE_UNKNOWN && code < kKeys) {
            heldKeys[code] = true;
            pushKey(code, true);
            sleepMs(std::max(a, 1));
            heldKeys[code] = false;
            pushKey(code, false);
        }
    } else if (startsWith(line, "focus")) {
        takeFocus();
    } else if (startsWith(line, "quit")) {
        return false;
    }
    return true;
}

// Runs the complete lines and leaves an unfinished tail in the buffer for the next read. Of
// several placements in a row just the last is run, which keeps a dragged host window from lagging
// behind.
bool runLines(std::string& buffer, const std::function<bool(const std::string&)>& run) {
    std::string placement;
    size_t end;
    while ((end = buffer.find('\n')) != std::string::npos) {
        std::string line = buffer.substr(0, end);
        buffer.erase(0, end + 1);
        if (startsWith(line, "rect ") || startsWith(line, "place ")) {
            placement = std::move(line);
            continue;
        }
        // A waiting placement runs before the next other line, so the order holds: "rect" A,
        // "rect" B, "click", "rect" C runs B, the click, then C.
        if (!placement.empty())
            run(std::exchange(placement, std::string()));
        if (!run(line))
            return false;
    }
    if (!placement.empty())
        run(placement);
    return true;
}

void readInput(int fd) {
    std::string buffer;
    char chunk[512];
    for (;;) {
        const ssize_t n = read(fd, chunk, sizeof chunk);
        // A read interrupted by a signal is tried again. End of input or any other error ends the
        // loop, so the program also quits when the host goes away.
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        buffer.append(chunk, static_cast<size_t>(n));
        if (!runLines(buffer, handleLine))
            break;
    }
    // The flag is set before the event is pushed, so that code woken by SDL_QUIT already finds
    // quitRequested() true.
    quitFlag = true;
    SDL_Event e{};
    e.type = SDL_QUIT;
    SDL_PushEvent(&e);
}

// Clears requests and held input but not the attachment: the window, the X connection and the
// reader thread stay as they are.
void reset() {
    hiddenFlag = false;
    quitFlag = false;
    snapRequest = false;
    elementsRequest = false;
    terrainRequest = false;
    leftHeld = false;
    for (std::atomic<bool>& k : heldKeys)
        k = false;
    std::lock_guard<std::mutex> held(pendingLock);
    shotPath.clear();
    featureLines.clear();
}

} // namespace Embed

} // namespace kx1
