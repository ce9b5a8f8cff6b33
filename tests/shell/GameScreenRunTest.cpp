#include "GameScreenRun.h"

namespace kx1 {

namespace {

TEST(GameScreenRun, TheHudOverTheWorldOpensAWindow) {
    testkit::EngineRun run;
    ASSERT_TRUE(run.start());
    testkit::playTheGameScreen(run, "game-screen.png");
}

} // namespace

} // namespace kx1
