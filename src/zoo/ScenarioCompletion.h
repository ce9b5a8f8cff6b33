#pragma once
// The end of a scenario: the result kept as the player's best in zoo.ini, the scenario's completion unlocks
// when it was won, the next scenario of the built-in tutorial chain and the text of the end-of-scenario
// question. The shell shows the question and carries out the answer.

#include <functional>
#include <string>

namespace kx1 {

class ResourceManager;
class ScenarioManager;

// What the end of a scenario decided.
struct ScenarioEnd {
    std::string next;       // the next scenario of the chain; empty when none
    bool continues = false; // the chain goes on from here: no scenario picker after leaving
    int textId = 16100;     // the question's text
};

// The next scenario after `file` in the tutorial chain; `exists` answers whether a scenario resolves.
std::string nextChainScenario(const std::string& file, const std::function<bool(const std::string&)>& exists);

// Records the result, applies the completion unlocks of a won scenario through `unlock` (in list order) and
// works out what follows. `scenarios` may be null (nothing recorded).
ScenarioEnd finishScenario(ResourceManager* resources, const ScenarioManager* scenarios, const std::string& file,
                           int result, const std::function<void(int itemId)>& unlock);

// A list entry read as a decimal integer: leading blanks and a sign allowed, reading stops at the first
// other character, 0 without digits.
int leadingInteger(const std::string& text);

} // namespace kx1
