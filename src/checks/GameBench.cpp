/*
 * Both start functions throw std::runtime_error instead of answering false, so a caller has to
 * catch it. The frame hooks do nothing, and update answers true at once, which tells a loop the
 * run is over.
 */
#include "checks/GameBench.h"

#include <stdexcept>

namespace kx1 {

namespace {
[[noreturn]] void unavailable() {
    throw std::runtime_error("the game benchmark is not part of this build yet");
}
} // namespace

bool GameBench::startZoo(GameBench&, World*, SDL_Renderer*) {
    unavailable();
}

bool GameBench::startCycle(GameBench&, World*, ResourceManager*, SDL_Renderer*) {
    unavailable();
}

void GameBench::beginFrame(GameBench&, World*) {}
void GameBench::markFrameStart(GameBench&) {}
void GameBench::endFrame(GameBench&) {}
void GameBench::afterPresent(GameBench&, World*, SDL_Renderer*) {}

bool GameBench::update(GameBench&, World*, double, double) {
    return true;
}

} // namespace kx1
