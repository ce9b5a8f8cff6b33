#pragma once
// The options window of the menus and the game. This first form has no pages: it never opens, so the
// screens beneath it keep their input.

#include "ui/Input.h"

#include <SDL.h>

#include <functional>
#include <string>
#include <vector>

namespace kx1 {

class HookList;

class ResourceManager;
class UiUpdate;

class UiOptions {
public:
    explicit UiOptions(ResourceManager* resources);

    // Builds the window's layout and shows the page (a negative one: 1 outside a game, 0 in one), unless
    // the window is open already.
    void open(bool inGame, int page);
    void close();
    bool isOpen() const { return openPage >= 0; }
    void draw(SDL_Renderer* renderer);
    // Takes the events mapped with the options window's transform; answers an action id, 0 for none.
    int input(const std::vector<Input>& events);
    void showPageIfOpen(int page);

    int openPage = -1; // the open page, -1 when closed
    float uiScale = 0; // its own UI scale when above 0
    bool closeRequested = false;
    // Reaches the start screen's update status; the game screen's window leaves it unset.
    std::function<UiUpdate*()> updateHook;
    // Set by the game screen for its own window: the tooltip delay and duration chosen (milliseconds), and the
    // reset of the window positions; the start screen's window leaves them unset.
    std::function<void(int delay, int duration)> onTooltipTiming;
    std::function<void()> onResetWindows;
    // Every hook above by name, with whether it is set, under the owner "UiOptions@" + `instance` (the check of
    // the running game's joins walks both windows).
    void listHooks(HookList& out, const std::string& instance) const;
};

// The scale the options window's interface-size slider holds while it is dragged; 0 at rest.
extern float optionsDragScale;

} // namespace kx1
