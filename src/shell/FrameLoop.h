#pragma once
// The frame loop: once a frame it polls the mod switches, notices screen changes, collects input, hands it
// to the screen that is showing, dispatches the resulting action, runs the simulation through the game clock
// in a game, draws and presents. Main thread only.

#include "ui/Input.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace kx1 {

class ResourceManager;
class UiElement;
class UiUpdate;
class Window;
struct GameBench;
struct UiTransform;

class FrameLoop {
public:
    FrameLoop(Window& window, ResourceManager& resources, UiUpdate& update, GameBench& bench, int argc, char** argv);

    // One pass; false once the loop has ended.
    bool frame();
    // Frames until the loop ends.
    void run();

    // The frame's action: what the shell does for it.
    void dispatch(int action, bool queued);

    int running = 1;
    std::vector<Input> inputs; // the frame's input, in window pixels

    // The millisecond clock that measures a frame's real time for the game clock (SDL_GetTicks when unset).
    static std::function<uint32_t()> clock;

private:
    static uint32_t ticks();
    bool modPoll(uint32_t now);
    // True while the embedded window is hidden: the frame is skipped.
    bool hiddenWhileEmbedded();
    // True when the frame is skipped because a still start screen would only draw the same picture again:
    // it then waits for an event or the next redraw that is due.
    bool idleFrame();
    // Whether the frame just drawn leaves a start screen that only input or time can change.
    bool stillScreen(int action, bool queued) const;
    void gameKeys();
    void inputEvents();
    int uiInput();
    int screenUpkeep(int action);
    int queues(int action, bool& queued);
    void drawScreen();
    void gameFrame(float realDt);
    void gameKey(const Input& in);
    // The F9 report of the game: starts recording and logs the renderer and the scene.
    void writeFrameProfileReport();
    void dumpElement(UiElement* element, int depth, const UiTransform& transform);

    Window& window;
    ResourceManager& resources;
    UiUpdate& update;
    GameBench& bench;
    int argc;
    char** argv;
    ScreenState previousState;
    uint32_t frameStart = 0; // tick count of the previous frame's start
    uint32_t nextFrameStart = 0;
    uint32_t lastModPoll = 0;
    bool polled = false;
    std::string modsSignature;
    bool idleAllowed = false;  // the last frame left a still start screen
    uint32_t lastActivity = 0; // tick count of the last input or window event
    uint32_t lastDrawn = 0;    // tick count of the last drawn frame
};

} // namespace kx1
