// Scenario files come from the game's data and from mods. The input is a scenario text; its goals are read,
// evaluated with callbacks whose answers come from the input's bytes, its panels shown, its goal list and
// its states in the base game's order produced and restored.

#include "foundation/ResourceManager.h"
#include "zoo/Goals.h"

#include <SDL.h>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

using namespace kx1;

namespace {

void quiet(void*, int, SDL_LogPriority, const char*) {}

struct Setup {
    std::unique_ptr<ResourceManager> resources;
    std::string scenario;

    Setup() {
        SDL_LogSetOutputFunction(quiet, nullptr);
        resources = std::make_unique<ResourceManager>(nullptr);
        resources->setTextHook("s.scn", [this](ResourceManager*) { return scenario; });
    }
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static Setup setup;
    setup.scenario.assign(reinterpret_cast<const char*>(data), size);
    size_t next = 0;
    auto byte = [&]() -> int { return size ? data[next++ % size] : 0; };

    Goals goals;
    Goals::Hooks hooks;
    hooks.goalValue = [&](const Goals::Goal&) { return byte() - 128; };
    hooks.goalSupported = [&](const Goals::Goal&) { return byte() % 2 == 0; };
    hooks.popup = [](const Goals::Hooks::Popup&) {};
    hooks.scenarioButton = [](const std::string&) {};
    hooks.dialogOpen = [&] { return byte() % 3 == 0; };
    hooks.lockElement = [&](int, bool) { return byte() % 2 == 0; };
    hooks.hideElement = [](int, bool) {};
    hooks.elementShown = [&](int) { return byte() % 2 == 0; };
    hooks.listSelection = [&](int) { return byte() % 4 - 1; };
    hooks.listText = [&](int) { return std::string(1, static_cast<char>(byte())); };
    hooks.itemsAvailable = [&](int, const std::vector<int>&, bool) { return byte() % 2 == 0; };
    hooks.monthsElapsed = [&] { return byte() % 40; };
    hooks.speciesCheck = [&](int, int) { return byte() % 2 == 0; };
    goals.setHooks(std::move(hooks));

    goals.load(setup.resources.get(), "s.scn", size % 2 == 0);
    for (int i = 0; i < 6 && goals.result == 0; ++i) {
        goals.markSeen(byte());
        goals.update(1.5f);
        goals.poll();
    }
    for (int panel = 1; panel <= 4; ++panel)
        goals.showPanel("s.scn", panel);
    goals.reopenPanel();
    goals.descriptions();
    std::vector<int32_t> states = goals.originalStates({1, 2, 3}, 86);
    goals.restoreOriginal(states, 85);
    goals.restore({0, 1, 2, 3, 5});
    goals.announceAll();
    return 0;
}
