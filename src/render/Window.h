#pragma once
// The program's one window with its SDL renderer. Constructing it starts SDL, SDL_ttf and the mixer,
// opens the window sized to the usable desktop and creates the renderer with the driver chosen before
// (the hint "SDL_RENDER_DRIVER"); `present` ends every frame. The window geometry (position, size,
// maximized and full-screen state) is saved to zoo.ini half a second after a change and restored at the
// next start. Main thread only.

#include <SDL.h>

#include <cstdint>
#include <functional>
#include <string>

namespace kx1 {

class Window {
public:
    // Ends the process with exit code 1 to 5 when SDL, SDL_ttf, the mixer, the window or the renderer
    // cannot be started. `videoUp` runs once SDL's video and sound are up, before the window and its
    // renderer are made (work that needs the desktop but not the renderer can start there).
    Window(const std::string& title, int width, int height, const std::function<void()>& videoUp = {});
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    // Opaque black over the current target.
    void clear();
    // Saves a changed geometry when due, paces the frame, draws the overlay, runs the final passes,
    // serves an embedded-mode shot and presents.
    void present();
    // The line that says what the HDR output does now; empty without a window.
    static std::string hdrStatusText();
    // The "hdroutput" switch as read at start-up; a change takes effect (on a platform with HDR10 output)
    // at the next start.
    static bool hdrOutput;
    // False on the dummy and offscreen video drivers, whose frames nobody sees.
    static bool showsFrames();

    SDL_Window* window = nullptr;
    SDL_Renderer* renderer = nullptr;
    uint32_t lastPresentTicks = 0;
    double paceMark = 0;          // where the last frame's pacing put it, in ms of `now`
    SDL_Cursor* cursor = nullptr; // set by the shell; destroyed with the window

    // Writes the geometry keys of the window.
    static void saveGeometry(SDL_Window* window);
    // Applies the saved geometry to the window; from then on changes are recorded.
    static void restoreGeometry(SDL_Window** window);
    // Notes a move or resize; saved by the first `present` more than 500 ms later.
    static void geometryChanged(SDL_Window* window);
    // 0 windowed, 1 borderless full screen, 2 exclusive full screen.
    static void setMode(SDL_Window* window, int mode);

    // The shell's diagnostic overlay, ticked and drawn by `present` (it makes its overlay on the first call).
    static std::function<void(SDL_Renderer*)> overlay;
    // The millisecond clock of pacing and the delayed save that a test sets; unset, SDL_GetTicks.
    static std::function<uint32_t()> clock;
    // Puts the geometry module back to its state at start: nothing restored, nothing waiting.
    static void resetGeometryState();
    // Whole milliseconds to wait before presenting when `elapsed` ms of a frame of `interval` ms have passed.
    static uint32_t pacingDelay(float interval, float elapsed);
    // The wait before presenting at `now`, measured from `mark`, the previous frame's pacing point, which moves
    // on by one interval: frames start `interval` ms apart however long presenting itself takes. A frame a
    // whole interval late starts the rhythm afresh instead of hurrying the next ones.
    static uint32_t pacingStep(double& mark, uint32_t now, float interval);

private:
    static uint32_t now();
    // Saves the waiting window's geometry once more than 500 ms have passed since its last change.
    static void saveGeometryWhenDue();
};

// The usable bounds of the window's display (the primary display's for a null window or one without a
// display); the primary display's full bounds when those cannot be read.
SDL_Rect usableDisplayArea(SDL_Window* window);
// The current display mode of the window's display, else its desktop mode.
SDL_DisplayMode currentDisplayMode(SDL_Window* window);
// A saved window position (x, y) of a window w wide is shown on a display whose usable area is `area`.
bool positionFitsDisplay(int x, int y, int w, const SDL_Rect& area);
// The saved position (x, y) of a w x h window, moved back from the right and bottom edges of `area` as far as
// the window then fits; a window larger than the area gets the area's top left corner.
SDL_Point positionOnDisplay(int x, int y, int w, int h, const SDL_Rect& area);

} // namespace kx1
