#pragma once
// The Mods screen, built over the scenario picker's layout. This first form shows the base layout alone:
// no mod list, no details and no actions yet.

#include <string>

namespace kx1 {

class ResourceManager;
class UiLayout;

// The Mods screen's layout; null when the base layout is missing.
UiLayout* buildModsScreen(ResourceManager* resources, const std::string& baseLayout);
// The screen's per-frame step.
void updateModsScreen(UiLayout* layout, ResourceManager* resources);
void showModDetails(UiLayout* layout, ResourceManager* resources);
void chooseModsFolder(UiLayout* layout, ResourceManager* resources);
void switchModsTab(UiLayout* layout, ResourceManager* resources);
void addModDialog(UiLayout* layout, ResourceManager* resources);
void cycleModsSort(UiLayout* layout, ResourceManager* resources);
void modsScreenAction(UiLayout* layout, ResourceManager* resources);

} // namespace kx1
