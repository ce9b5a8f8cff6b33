#pragma once
// The simulation step of the game clock: advances the world and the zoo's books by one step, posts the
// economy's messages on the game screen and does the monthly accounting.

#include <SDL.h>

#include <map>
#include <string>

namespace kx1 {

class ResourceManager;

// What the frame loop hands the steps of one game frame.
struct SimulationFrame {
    bool keysUsed = false;       // the keys have acted in an earlier step of this frame
    const Uint8* keys = nullptr; // 512 entries by SDL scancode; null: all keys up
    ResourceManager* resources = nullptr;
};
extern SimulationFrame simulationFrame;

// Milliseconds of game time since the last advice check and the last cash warning check; never reset.
extern double adviceTimer;
extern double cashWarningTimer;

// One step of `dt` seconds of game time and `realDt` of real time; true when the world is not paused after
// it. Nothing without a world.
bool simulationStep(float dt, float realDt);

} // namespace kx1
