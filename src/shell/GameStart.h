#pragma once
// The pieces of a game start beside the entries of InGame.h: the research effects on the zoo's types and
// costs, the rename cheats' callbacks, the scenario's expansion rules on the game screen and the resets of a
// scenario's saved zoo.

#include <map>
#include <string>
#include <vector>

namespace kx1 {

class IniReader;
class ResourceManager;
class World;
struct ResearchProgram;

// Cost modifiers in hundredths of a per cent (10000 unchanged), by name; only "" is used.
extern std::map<std::string, int> costModifiers;
// The in-world input's periodic refresh is asked for at once; the in-world input clears it.
extern bool worldInputRefreshRequested;

// A value changed by a research amount: mode 0 adds, 1 sets, 2 adds the amount in per cent of the value
// (integer arithmetic); other modes leave it.
int modifiedValue(int value, int amount, int mode);
// A cost scaled by the "" cost modifier in whole cents, truncating twice; unchanged without the modifier.
double scaledCost(double amount);

// Puts every animal type statistic that research changes back to the value first read, empties the cost
// modifiers and applies every finished research program once more, plus once per grant.
void reapplyResearch();
void applyExpansionSettings(ResourceManager* resources, const std::string& scenarioFile);
void setRenameHooks(ResourceManager* resources);

// Marks every catalogue item of the kind (0 the listed ids, 1 every animal, 2 every item) as unlocked or
// locked; true when a state changed.
bool setItemsUnlocked(int kind, const std::vector<int>& ids, bool unlocked);
// Takes out every animal whose species id (kinds 0 and 3), family (1) or genus (2) equals the value.
void removeAnimals(World* world, int kind, int value);
// Presses a game screen element now, or queues it until it is laid out.
void pressElement(int id);
// Copies the goals' awards to the game screen, which then draws them again.
void refreshAwards();

// The keys "reset", "resetdate", "resetguests", "resetanimals" and "resetfences" of section "start" on a
// scenario's zoo that came with its saved state; then the clock of a new game.
void resetScenarioZoo(World* world, IniReader* scenario);

} // namespace kx1
