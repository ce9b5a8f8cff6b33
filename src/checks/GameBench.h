#pragma once
// The game benchmark: a timed run over a saved zoo or over a cycle of the sample scenes.

#include <SDL.h>

namespace kx1 {

class ResourceManager;
class World;

struct GameBench {
    bool active = false;
    float speed = 1.0f;

    // Start a run; false on failure.
    static bool startZoo(GameBench& bench, World* world, SDL_Renderer* renderer);
    static bool startCycle(GameBench& bench, World* world, ResourceManager* resources, SDL_Renderer* renderer);
    static void beginFrame(GameBench& bench, World* world);
    static void markFrameStart(GameBench& bench);
    static void endFrame(GameBench& bench);
    static void afterPresent(GameBench& bench, World* world, SDL_Renderer* renderer);
    // True when the run is over.
    static bool update(GameBench& bench, World* world, double pending, double discarded);
};

} // namespace kx1
