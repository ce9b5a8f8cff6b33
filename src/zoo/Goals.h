#pragma once
// The scenario goals of the running game. This first form has no goals: nothing is ever evaluated, no
// popup waits and no scenario ends.

#include <string>

namespace kx1 {

class ResourceManager;

class Goals {
public:
    // Reads the goals of a scenario or map and resets the goal state.
    void load(ResourceManager* resources, const std::string& name, bool resume);
    void update(float dt);
    // Shows a waiting popup once and checks the goals again.
    void poll();
    void markSeen(int goalId);

    int lastOutcome = 0; // the scenario played last: 0 none, 1 won, 2 lost
    std::string lastScenario;
    bool popupPending = false;
};

// The program-wide goals of the running game.
extern Goals goals;

} // namespace kx1
