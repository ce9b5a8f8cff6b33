// The test program: headless by default (SDL's dummy video and audio drivers); tests that need a real
// window or OpenGL set their own driver.

#include "assets/ResourceAssets.h"
#include "mods/Mods.h"
#include "ui/FontManager.h"

#include <gtest/gtest.h>

#include <cstdlib>

using namespace kx1;

int main(int argc, char** argv) {
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    Mods::installLinks();
    FontManager::installFactory();
    installResourceAssets();
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
