/*
 * Hands each frame's time to the step callback: one variable step at speeds up to 1, and above
 * that a run of 1/60-second steps fed from an accumulator that carries the remainder to the next
 * call. Time cut by the caps is added to overflow, while a pause or a change of speed discards
 * what was waiting.
 */
#include "ui/GameClock.h"

#include <algorithm>
#include <chrono>
#include <cmath>

namespace kx1 {

GameClock gameClock;

namespace {

constexpr float fixedStep = 1.0f / 60.0f;
constexpr double stepDecrement = 1.0 / 60.0;
constexpr double tolerance = 1e-9;
constexpr double frameCap = 0.25;
constexpr double accumulatorCap = 2.0;
constexpr int maxSteps = 64;

} // namespace

GameClock::Result GameClock::advance(double realDt, float newSpeed, bool paused, const Step& step) {
    Result result;
    if (!std::isfinite(realDt) || realDt < 0)
        realDt = 0;
    newSpeed = std::isfinite(newSpeed) ? std::clamp(newSpeed, 0.1f, 20.0f) : 1.0f;
    if (newSpeed != speed) {
        speed = newSpeed;
        accumulator = 0;
    }
    double capped = std::min(frameCap, realDt);

    if (paused) {
        accumulator = 0;
        step(0.0f, static_cast<float>(capped));
        return result;
    }

    if (speed <= 1.0f) {
        // One variable step of the capped frame: a stall is dropped, never played back as one long step.
        accumulator = 0;
        overflow += (realDt - capped) * speed;
        double dt = speed * capped;
        step(static_cast<float>(dt), static_cast<float>(capped));
        result.steps = dt > 0 ? 1 : 0;
        result.simulated = dt;
        return result;
    }

    overflow += (realDt - capped) * speed;
    accumulator += speed * capped;
    // Speed 20 with a 0.25 s frame adds 5 game seconds: from empty, 2 stay and 3 go to overflow.
    if (accumulator > accumulatorCap) {
        result.backlog = true;
        overflow += accumulator - accumulatorCap;
        accumulator = accumulatorCap;
    }

    auto start = std::chrono::steady_clock::now();
    // The tolerance lets a sum that rounding left just short of 1/60 count as a whole step.
    while (accumulator + tolerance >= stepDecrement && result.steps < maxSteps) {
        // Only the first step gets the real time, so a frame is not counted once per step.
        float stepReal = result.steps == 0 ? static_cast<float>(capped) : 0.0f;
        ++result.steps;
        result.simulated += fixedStep;
        accumulator = std::max(accumulator - stepDecrement, 0.0);
        if (!step(fixedStep, stepReal)) {
            accumulator = 0;
            return result;
        }
        // Checked after the step, so a due step runs even when the budget is zero.
        if (std::chrono::steady_clock::now() - start >= std::chrono::duration<double>(stepBudget))
            break;
    }
    // Less than a step due: the step still runs once so that the world sees the frame's real time.
    if (result.steps == 0)
        step(0.0f, static_cast<float>(capped));
    result.backlog = result.backlog || accumulator + tolerance >= stepDecrement;
    return result;
}

} // namespace kx1
