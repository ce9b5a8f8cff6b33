// The test program: headless by default (SDL's dummy video and audio drivers); tests that need a real
// window or OpenGL set their own driver.

#include "assets/ResourceAssets.h"
#include "mods/Mods.h"
#include "platform/Dialogs.h"
#include "platform/FileDialogs.h"
#include "ui/FontManager.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>

using namespace kx1;

namespace {

// No test may wait for a person: before each test every message box is answered (OK, or No to a question)
// and its text goes to standard error, and every file dialog is cancelled. Tests that look at the boxes or
// answer the dialogs install their own handler.
class AnswerEveryBox : public ::testing::EmptyTestEventListener {
    void OnTestStart(const ::testing::TestInfo&) override {
        platform::setDialogHandler({[](const std::string& text, unsigned flags) {
                                        std::fprintf(stderr, "[test] message box: %s\n", text.c_str());
                                        return (flags & 0xF) == platform::kBoxYesNo ? platform::kAnswerNo
                                                                                    : platform::kAnswerOk;
                                    },
                                    {}});
        platform::setFileChooserStandIn([](const platform::FileDialog& dialog) {
            std::fprintf(stderr, "[test] file dialog cancelled: %s\n", dialog.title.c_str());
            return platform::FileChoice{};
        });
    }
};

#if defined(__SANITIZE_ADDRESS__)
// Whole runs of the program on the sample game: a check mode started as a process and playing for a minute or
// more, or a whole suite of checks run in process. The optimised build runs them; under the sanitizers such a
// run costs several times as long, and what they check is tested here in process on small fixtures and by the
// short runs of the same modes (a refusal, a missing subject, a short form). A filter on the command line that
// names them still runs them here.
constexpr const char* kWholeRuns =
    "ActivityChecksRun.*:BeaconChecksRun.*:DefaultSequenceBuildingsRun.*:DefaultSequenceCloseRun.*:"
    "DefaultSequenceRun.*:DefaultSequenceStaffRun.*:EverythingZooRun.*:FinanceChecksRun.*:FlyerAuditMaulRun.*:"
    "FreeformTourRun.*:GameBenchRun.TheShortCycleBenchWritesItsTablesChecksAndCaptures:GameBenchZooRun.*:"
    "GpuLightingChecksGl.TheSampleGameRunsEveryCheck:HdLightingRun.*:HudChecksRun.TheClockChecks*:"
    "JoinedFixtureRun.*:LightingBenchRun.*:LightingCatalogueFilmRun.*:LightingChecksRun.*:LightingGalleryRun.*:"
    "LightingToolsRun.*:LiveSceneRun.*:MarineShowRun.*:ModMenuCheckRun.*:PanelShotsLongRun.*:PanelShotsRun.*:"
    "PathsAndAnimalsRun.*:ProjectionChecksRun.*:ProjectionReadBackFailure.*:SavedZooViewsRun.*:"
    "ScenarioChecksRun.*:ShadowChecksRun.*:ShowAllRun.*:ShowAllSuite.*:ShowPolishProgram.*:SpeedChecksSoakRun.*:"
    "FenceComparisonRun.*";
#endif

} // namespace

int main(int argc, char** argv) {
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    // Without a session bus, SDL's video start would have the bus library fork a launcher while other
    // threads run; under the address sanitizer that child can hang on the allocator's lock. A bus address
    // that does not exist makes the connection fail at once instead.
    setenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent/kx1-tests-bus", 0);
    Mods::installLinks();
    FontManager::installFactory();
    installResourceAssets();
    ::testing::InitGoogleTest(&argc, argv);
#if defined(__SANITIZE_ADDRESS__)
    if (GTEST_FLAG_GET(filter) == "*")
        GTEST_FLAG_SET(filter, std::string("-") + kWholeRuns);
#endif
    ::testing::UnitTest::GetInstance()->listeners().Append(new AnswerEveryBox);
    return RUN_ALL_TESTS();
}
