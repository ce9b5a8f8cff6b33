#pragma once
// Changing the screen that is showing: each change deletes the current layout first and builds the new one
// from the base game's layout file.

#include "ui/Input.h"

#include <string>

namespace kx1 {

class ResourceManager;
class UiLayout;

// A layout built from a file under "ui/" read through the resources (text hooks applied); null when the
// file is missing.
UiLayout* buildLayout(const std::string& name, ResourceManager* resources);

// Back to the start screen: "startup.lyt" wired by hookMainMenu. Leaving the Mods screen with the
// "optionswindow" switch on reopens the options window on its mods page.
void showStartScreen(ResourceManager* resources);
// The scenario picker, the freeform picker, the credits and the Mods screen.
void showScenarioPicker(ResourceManager* resources);
void showFreeformPicker(ResourceManager* resources);
void showCredits(ResourceManager* resources);
void showModsScreen(ResourceManager* resources);

} // namespace kx1
