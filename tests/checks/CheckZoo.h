#pragma once
// The test zoo of the check suites: the program started on the sample game, its walled park loaded with the
// game screen as the panel-shot harness makes it, and a harness over it whose primitives the tests call.

#include "../shell/EngineRun.h"
#include "../shell/GameStartGuard.h"
#include "checks/PanelShots.h"
#include "shell/InGame.h"
#include "shell/PanelShotsShell.h"
#include "shell/ShellState.h"
#include "zoo/ScenarioManager.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace kx1 {

namespace testkit {

class CheckZoo : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        guard_ = new GameStartGuard;
        run_ = new EngineRun;
        if (!run_->start()) {
            started_ = false;
            return;
        }
        scratch_ = new ScratchFolder("kx1-checkzoo");
        ResourceManager* rm = &run_->engine->resources();
        harness_ = new PanelShots(run_->engine->window().renderer, rm, scenarioManager, gameWorld,
                                  scratch_->path().string(), panelShotsShell());
        started_ = loadPark();
    }
    static void TearDownTestSuite() {
        delete harness_;
        harness_ = nullptr;
        if (run_ && run_->engine) {
            destroyHud();
            run_->engine->shutDown();
        }
        delete run_;
        run_ = nullptr;
        delete scratch_;
        scratch_ = nullptr;
        delete guard_;
        guard_ = nullptr;
    }
    void SetUp() override { ASSERT_TRUE(started_) << "the test zoo could not be built"; }

    // Loads the walled park afresh, with a new game screen and 75000 in cash.
    static bool loadPark() { return loadMap("freeform/samplewalled.scn"); }
    // Loads the freeform map of that scenario file afresh, with a new game screen and 75000 in cash.
    static bool loadMap(const std::string& file) {
        const ScenarioManager::FreeformMap* map = nullptr;
        for (int i = 0; scenarioManager && scenarioManager->getFreeform(i); ++i)
            if (scenarioManager->getFreeform(i)->file == file)
                map = scenarioManager->getFreeform(i);
        if (!map || !gameWorld || !gameWorld->loadFreeform(map->file))
            return false;
        destroyHud();
        createHud(&run_->engine->resources(), gameWorld, 75000);
        harness_->followWorld();
        return currentHud != nullptr;
    }

    PanelShots& harness() { return *harness_; }
    World& world() { return *gameWorld; }

    static inline GameStartGuard* guard_ = nullptr;
    static inline EngineRun* run_ = nullptr;
    static inline ScratchFolder* scratch_ = nullptr;
    static inline PanelShots* harness_ = nullptr;
    static inline bool started_ = false;
};

} // namespace testkit

} // namespace kx1
