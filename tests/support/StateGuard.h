#pragma once
// Saves the program-wide state (the shell's, the feature flags, the drawing values, the animation values and
// the resource manager's hooks) and puts it back at its end, so that a test that changes any of it leaves
// nothing behind, also when an assertion returns early. StateTest is the same as a test fixture.

#include "assets/Animation.h"
#include "foundation/Extras.h"
#include "foundation/ResourceManager.h"
#include "render/DrawState.h"
#include "shell/ShellState.h"

namespace kx1 {

namespace testkit {

class StateGuard {
public:
    StateGuard() = default;
    ~StateGuard() {
        shellState() = shell_;
        featureFlags() = flags_;
        drawState() = draw_;
        Animation::statics() = animation_;
        ResourceManager::assetHooks() = assets_;
        ResourceManager::fontFactory() = fonts_;
    }
    StateGuard(const StateGuard&) = delete;
    StateGuard& operator=(const StateGuard&) = delete;

private:
    ShellState shell_ = shellState();
    FeatureFlags flags_ = featureFlags();
    DrawState draw_ = drawState();
    Animation::Statics animation_ = Animation::statics();
    ResourceManager::AssetHooks assets_ = ResourceManager::assetHooks();
    ResourceManager::FontFactory fonts_ = ResourceManager::fontFactory();
};

} // namespace testkit

} // namespace kx1
