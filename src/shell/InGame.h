#pragma once
// The shell's work around a running game that the frame loop and the simulation step call: making and
// dropping the game screen, pausing, the game's input and drawing, saving and loading, starting games and
// the messages of the books. These are first forms: no game can be started yet, so most of them have
// nothing to work on.

#include "guests/Guests.h"
#include "shell/StartingCash.h"
#include "ui/Input.h"
#include "zoo/ScenarioManager.h"

#include <SDL.h>

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

namespace kx1 {

class ResourceManager;
class UiLayout;
class World;
struct ResearchProgram;

void createHud(ResourceManager* resources, World* world, int startingCash);
void destroyHud();
void setPaused(bool paused);
// Drops a speed the fast-forward switch no longer allows and shows the speed; answers `simSpeed`.
float syncGameSpeed();
// The game screen's and the world's share of the frame's input (window positions); answers the action.
int gameInput(SDL_Renderer* renderer, ResourceManager* resources, const std::vector<Input>& inputs);
void drawHud(SDL_Renderer* renderer, ResourceManager* resources);
void drawBuildModeStatus(SDL_Renderer* renderer);
void updateZoomButtons(World* world);
// Reads the renderer's whole output back and writes it as Zoo<number>.jpg (a bitmap when JPEG fails) into
// the user's screenshots folder, then tells the game screen's message line where it went; answers the path of
// the file it wrote ("" when none was written).
std::string takeScreenshot(SDL_Renderer* renderer, ResourceManager* resources);
// Documents/kx1-engine/screenshots ("." in place of a missing documents folder).
std::filesystem::path screenshotFolder();
// The next picture's number: one more than the largest Zoo/zoo number in the folder, else the lowest number
// no picture has; -1 when the folder cannot be listed or every number is taken.
int nextScreenshotNumber(const std::filesystem::path& folder);

// How a failed load is told: to the player (the game screen's status line, else a message box), or only in
// the log, for a run that no one watches and that must never wait on a box.
enum class LoadNotice { Player, LogOnly };
// Loads the saved zoo at `path` (the load dialog's choice when empty) in place of the running one; false, with
// the running zoo untouched, when it does not load.
bool loadSavedZoo(ResourceManager* resources, const std::string& path, LoadNotice notice = LoadNotice::Player);
bool saveRunningZoo(const std::string& path);
// Takes the running zoo for the one on disk: it was saved or loaded just now.
void noteZooSaved();
// Whether leaving the running zoo would lose anything: it differs from the zoo as it began, or as it was last saved
// or loaded (the view and the pause aside), or it has no such zoo to compare with yet.
bool zooChangedSinceSave();
// The game menu's Save Game: the running zoo saved (to `path`, else to the file the save dialog asks for),
// then the menu and the options window closed; nothing while the button is switched off or the save fails.
void saveFromMenu(const std::string& path = "");
// Loads a scenario's map, builds the game screen with the scenario's cash and starts its goals; answers
// whether the map loaded.
bool startScenario(ResourceManager* resources, const ScenarioManager::Scenario& scenario);
// The same for a freeform map, with the chosen starting cash.
bool startFreeform(ResourceManager* resources, const ScenarioManager::FreeformMap& map);
// The last step of every game start: the per-game catalogue state, the goal callbacks and the goals.
void startGoals(ResourceManager* resources, const std::string& name, bool resume);
void setupGoals(ResourceManager* resources);
// The starting cash of a scenario file: its "setcash" of section "start", else 75000.
int scenarioStartingCash(ResourceManager* resources, const std::string& file);
// Filter 15's value for a scenario's "expansion": 0 to 3 as given, anything else 0.
int expansionFilter(int expansion);
void scenarioComplete(ResourceManager* resources, int result);
void applyModifier(ResearchProgram* program);
// Reloads the game's data after the mod switches changed, keeping the running zoo through a checkpoint; may
// replace the current layout. True when the new switches are in force (and the zoo survived); false when the
// change was refused or rolled back, with the old switches back in the file.
bool applyLiveMods(ResourceManager* resources);

// The advice of the census and the animal counts: (text id, kind) pairs in posting order.
std::vector<std::pair<int, int>> zooAdvice(const Guests::Census& census, int animals, int sick);
// "$" or "-$" and the whole amount, with "," every three digits when `separators`.
std::string formatMoney(double amount, bool separators);
// Shows the cash and the rating on the game screen at once.
void updateCashText();

} // namespace kx1
