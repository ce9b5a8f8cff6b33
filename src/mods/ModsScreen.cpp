#include "mods/ModsScreen.h"

#include "foundation/ResourceManager.h"
#include "ui/UiLayout.h"

namespace kx1 {

UiLayout* buildModsScreen(ResourceManager* resources, const std::string& baseLayout) {
    IniReader* ini = resources->getIniReader(baseLayout);
    return ini ? new UiLayout(ini, resources) : nullptr;
}

void updateModsScreen(UiLayout*, ResourceManager*) {}
void showModDetails(UiLayout*, ResourceManager*) {}
void chooseModsFolder(UiLayout*, ResourceManager*) {}
void switchModsTab(UiLayout*, ResourceManager*) {}
void addModDialog(UiLayout*, ResourceManager*) {}
void cycleModsSort(UiLayout*, ResourceManager*) {}
void modsScreenAction(UiLayout*, ResourceManager*) {}

} // namespace kx1
