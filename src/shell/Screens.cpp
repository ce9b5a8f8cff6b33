/*
 * Swaps one full-screen layout of the shell for another. Each show function frees the old layout,
 * builds the next and records the matching screen state; all but the Mods screen then run a
 * separate set-up call on the new layout, which must already be in place.
 */
#include "shell/Screens.h"

#include "foundation/ResourceManager.h"
#include "mods/ModsScreen.h"
#include "shell/Credits.h"
#include "shell/Pickers.h"
#include "shell/ShellState.h"
#include "shell/StartScreen.h"
#include "ui/UiLayout.h"

namespace kx1 {

void deleteCurrentLayout() {
    // The pickers let go of their elements while the layout still exists. The null afterwards
    // keeps a second call from deleting the same layout twice.
    forgetPickerElements();
    delete currentLayout;
    currentLayout = nullptr;
}

UiLayout* buildLayout(const std::string& name, ResourceManager* resources) {
    IniReader* ini = resources->getIniReader(uiFile(name));
    return ini ? new UiLayout(ini, resources) : nullptr;
}

namespace {

void replaceScreen(ScreenState state, const std::string& file, ResourceManager* resources) {
    deleteCurrentLayout();
    currentLayout = buildLayout(file, resources);
    // The state changes even when no layout could be built, so currentLayout may be null here;
    // showStartScreen and showCredits test for that.
    screenState = state;
}

} // namespace

void showStartScreen(ResourceManager* resources) {
    replaceScreen(ScreenState::Menu, "startup.lyt", resources);
    if (currentLayout)
        hookMainMenu(currentLayout, resources);
}

void showScenarioPicker(ResourceManager* resources) {
    replaceScreen(ScreenState::Scenarios, "scenario.lyt", resources);
    openScenarioPicker(resources);
}

void showFreeformPicker(ResourceManager* resources) {
    replaceScreen(ScreenState::FreeformPicker, "mapselec.lyt", resources);
    openFreeformPicker(resources);
}

void showCredits(ResourceManager* resources) {
    replaceScreen(ScreenState::Credits, "credits.lyt", resources);
    if (currentLayout)
        setupCredits(currentLayout, resources);
}

void showModsScreen(ResourceManager* resources) {
    deleteCurrentLayout();
    currentLayout = buildModsScreen(resources, uiFile("scenario.lyt"));
    screenState = ScreenState::ModsScreen;
}

} // namespace kx1
