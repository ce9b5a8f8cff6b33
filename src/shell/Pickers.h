#pragma once
// The scenario and freeform pickers of the start screen: their lists, the chosen scenario's page (story,
// picture, goals, lock state), the outcome page of the scenario played last and a freeform map's preview.

#include "zoo/ScenarioManager.h"

#include <string>

namespace kx1 {

class ResourceManager;
class UiImage;
class UiLayout;
class UiListBox;
class UiText;

extern UiListBox* scenarioList;
extern UiText* scenarioStory;
extern UiImage* scenarioPicture;
extern UiListBox* freeformList;
extern UiText* freeformText;
extern UiImage* freeformPicture;
extern int rememberedScenario;

void populateScenarioList(UiLayout* picker, ScenarioManager* scenarios);
void showScenarioPage(UiLayout* picker, ScenarioManager* scenarios, ResourceManager* resources);
void setScenarioLockArt(UiImage* image, ResourceManager* resources, const std::string& file, bool locked,
                        const std::string& name);
void populateFreeformList(UiLayout* picker, ScenarioManager* scenarios);
void setFreeformPreview(UiImage* image, ResourceManager* resources, const ScenarioManager::FreeformMap& map);
// Forgets the element pointers of a picker whose layout goes away.
void forgetPickerElements();

// Fills the picker that is the current layout; the freeform one with its starting cash.
void openScenarioPicker(ResourceManager* resources);
void openFreeformPicker(ResourceManager* resources);
// Actions of the pickers: a scenario row or a map row chosen, a game started. The start answers whether
// the game state begins.
void chooseScenarioRow(ResourceManager* resources);
void chooseFreeformRow(ResourceManager* resources);
bool startChosenScenario(ResourceManager* resources);
bool startChosenFreeform(ResourceManager* resources);

std::string difficultyLabel(const std::string& name);
std::string difficultySuffix(const std::string& name);
// The file name without folder and extension: after the last "/" or "\", cut before its first ".".
std::string mapDisplayName(const std::string& path);
// The text before the last "/" or "\"; empty without either.
std::string pathFolder(const std::string& path);

} // namespace kx1
