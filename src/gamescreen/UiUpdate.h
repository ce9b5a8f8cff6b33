#pragma once
// The update status of the start screen and the update window. This first form has no update to offer:
// it adds nothing to the start screen, takes no input and draws nothing.

#include "ui/Input.h"

#include <SDL.h>

#include <string>
#include <vector>

namespace kx1 {

class ResourceManager;
class UiLayout;

class UiUpdate {
public:
    explicit UiUpdate(ResourceManager* resources);

    // True when it took the events (layout units).
    bool input(const std::vector<Input>& events, UiLayout* layout);
    void draw(SDL_Renderer* renderer, UiLayout* layout);
    void refreshStatus(UiLayout* layout);
    // The frame step: polls the updater and opens the update window for an offer.
    void openWindow();
    void resetPress();

    // The start screen's layout text with the update status section added.
    static std::string addStatusSections(const std::string& layoutText);

private:
    ResourceManager* resources_;
};

// Runs the update window's checks into the folder; answers the exit code.
int runUpdateUiChecks(SDL_Renderer* renderer, ResourceManager* resources, const std::string& folder);

} // namespace kx1
