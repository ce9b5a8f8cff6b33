#pragma once
// The fixed-step game clock: turns the real time of a frame into zero, one or many simulation steps.

#include <functional>

namespace kx1 {

struct GameClock {
    // The simulation step: the step's game time and the real time accounted to it, both in seconds.
    // Answers whether the simulation may go on (false when the world is paused after the step).
    using Step = std::function<bool(float dt, float realDt)>;

    // What one call did: steps that carried game time, the game seconds they simulated, and whether game
    // time was cut at the backlog cap or a whole step is still pending.
    struct Result {
        int steps = 0;
        double simulated = 0;
        bool backlog = false;
    };

    double accumulator = 0; // game seconds waiting to be simulated (fast speeds only)
    double overflow = 0;    // game seconds dropped by the caps since the last reset; only grows
    float speed = 1.0f;     // the speed of the previous call
    // The wall-clock seconds one call may spend on steps; the step that crosses it is the last.
    double stepBudget = 0.008;

    // Runs the steps due for a frame of `realDt` seconds at `speed`, in order, on the calling thread.
    Result advance(double realDt, float speed, bool paused, const Step& step);

    // The reset of a screen change: nothing pending, nothing dropped, normal speed.
    void reset() { *this = GameClock{}; }
};

// The program-wide clock that the frame loop drives.
extern GameClock gameClock;

} // namespace kx1
