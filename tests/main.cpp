// The test program: headless by default (SDL's dummy video and audio drivers); tests that need a real
// window or OpenGL set their own driver.

#include "ProgramGuards.h"
#include "StateGuard.h"
#include "assets/ResourceAssets.h"
#include "foundation/KxdFile.h"
#include "foundation/ModLink.h"
#include "foundation/Paths.h"
#include "mods/Mods.h"
#include "platform/Dialogs.h"
#include "platform/FileDialogs.h"
#include "render/GraphicsQuality.h"
#include "shell/GameStartGuard.h"
#include "ui/FontManager.h"
#include "ui/GameClock.h"
#include "worldcore/SpriteDatabase.h"
#include "zoo/Economy.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <set>
#include <string>
#include <vector>

using namespace kx1;

namespace fs = std::filesystem;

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

// Each suite leaves the program-wide state as it found it: what its tests and fixtures (and the programs they ran
// in the process) changed and did not put back is put back when the suite ends, so that no suite sees what an
// earlier one left. A suite's own fixture may keep state from one of its tests to the next.
class SuiteLeavesNoState : public ::testing::EmptyTestEventListener {
    struct Saved {
        testkit::SdlGuard sdl;
        testkit::ArtScalerGuard artScaler;
        testkit::CatalogueGuard catalogue;
        testkit::StateGuard state;
        testkit::GameStartGuard gameStart;
        fs::path cwd = fs::current_path();
        ModLink::Hooks links = ModLink::hooks();
        // A game's economy values and the game clock's backlog and dropped time.
        Economy economyValues = economy;
        GameClock clock = gameClock;
        ~Saved() {
            ModLink::hooks() = links;
            economy = economyValues;
            gameClock = clock;
            std::error_code ec;
            fs::current_path(cwd, ec);
            // The archives are indexed by the names the game folder gives them (relative ones included): the
            // next suite's game folder is read afresh.
            KxdFile::forgetIndexes();
            // The mod switches' last error, veto and applied state.
            Mods::resetState();
            // The folders a program run in process found: a later suite's user folder is not the last game's
            // (a portable run's is the binaries' folder).
            Paths::forget();
            // The graphics settings an earlier test read (a first read takes the run's preset): read afresh.
            GraphicsQuality::forget();
            // The terrain names, textures and icons the last world read (the icons are copies of its game's art):
            // the next suite's world reads its own game's.
            SpriteDatabase& sprites = SpriteDatabase::instance();
            sprites.icons.clear();
            sprites.textures.clear();
            sprites.blends.clear();
            sprites.names.clear();
            sprites.release(sprites.resources);
        }
    };
    void OnTestSuiteStart(const ::testing::TestSuite&) override { saved_ = std::make_unique<Saved>(); }
    void OnTestSuiteEnd(const ::testing::TestSuite&) override { saved_.reset(); }

    std::unique_ptr<Saved> saved_;
};

// The user's folders of this run: the home is a private folder, removed at exit, and the data and settings
// folders follow it, so that no test reaches the user's own files. A settings file and mods config that the
// caller did not name lie there too, so that code that reads and writes them in process (the graphics settings
// on their first read) never writes beside the binaries or in the working folder; a test that works on them
// names its own. A program that the tests start again (a death test's child) finds the folder in
// KX1_TESTS_SCRATCH and keeps it.
class PrivateUserFolders {
public:
    PrivateUserFolders() {
        if (const char* inherited = std::getenv("KX1_TESTS_SCRATCH"); inherited && *inherited) {
            root_ = inherited;
            return;
        }
        std::string name = (fs::temp_directory_path() / "kx1-tests-XXXXXX").string();
        if (!mkdtemp(name.data())) {
            std::perror("kx1-tests: cannot make a private folder for the user's files");
            std::exit(1);
        }
        root_ = name;
        owner_ = true;
        std::error_code ec;
        fs::create_directory(home(), ec);
        setenv("KX1_TESTS_SCRATCH", root_.c_str(), 1);
        setenv("HOME", home().c_str(), 1);
        unsetenv("XDG_DATA_HOME");
        unsetenv("XDG_CONFIG_HOME");
        // Mesa keeps its shader cache under XDG_CACHE_HOME, or else in the account's home from the password
        // database, whatever HOME says: the OpenGL tests and the programs they start cache theirs here.
        setenv("XDG_CACHE_HOME", (home() / ".cache").c_str(), 1);
        for (const auto& [name, file] :
             {std::pair{"KX1_CONFIG_PATH", "zoo.ini"}, std::pair{"KX1_MODS_CONFIG", "mods.cfg"}})
            if (const char* value = std::getenv(name); !value || !*value)
                setenv(name, (root_ / file).c_str(), 1);
    }
    ~PrivateUserFolders() {
        std::error_code ec;
        if (owner_)
            fs::remove_all(root_, ec);
    }
    PrivateUserFolders(const PrivateUserFolders&) = delete;
    PrivateUserFolders& operator=(const PrivateUserFolders&) = delete;

    const fs::path& root() const { return root_; }
    fs::path home() const { return root_ / "home"; }
    // The settings file and mods config of the tests that name none: shared, as the user's would be; and the
    // notes of the host names that programs looked up.
    bool sharedFile(const fs::path& path) const {
        return path == root_ / "zoo.ini" || path == root_ / "mods.cfg" || path == lookups();
    }
    fs::path lookups() const { return root_ / "lookups.txt"; }
    bool owner() const { return owner_; }

private:
    fs::path root_;
    bool owner_ = false;
};

// Fails a test that leaves a file where no test may write: beside the binaries (the engine's own folder when it
// takes a folder for the game's), in the working folder, at the top of the source tree, or in the private user
// folders (a test that runs the program gives it folders of its own; the system libraries' caches in the home are
// theirs, and the shared settings file and mods config are the net for code that names none). Files a test writes in
// its own scratch folder or in the test artifacts are not looked at.
class NoStrayFiles : public ::testing::EmptyTestEventListener {
public:
    explicit NoStrayFiles(const PrivateUserFolders& user) : user_(user) {
        std::error_code ec;
        const fs::path binaries = fs::read_symlink("/proc/self/exe", ec).parent_path();
        if (!ec)
            flat_.push_back(binaries);
        if (fs::path cwd = fs::current_path(ec); !ec)
            flat_.push_back(cwd);
        flat_.push_back(KX1_SOURCE_DIR);
    }

private:
    std::set<std::string> listing() const {
        std::set<std::string> names;
        std::error_code ec;
        // CTest keeps its logs in a "Testing" folder of the working folder, made while the tests run.
        for (const fs::path& folder : flat_)
            for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec))
                if (it->path().filename() != "Testing")
                    names.insert(it->path().string());
        const fs::path cache = user_.home() / ".cache";
        for (fs::recursive_directory_iterator it(user_.root(), fs::directory_options::skip_permission_denied, ec), end;
             !ec && it != end; it.increment(ec)) {
            if (it->path() == cache) {
                it.disable_recursion_pending();
                continue;
            }
            if (it->path() != user_.home() && !user_.sharedFile(it->path()))
                names.insert(it->path().string());
        }
        return names;
    }
    void OnTestStart(const ::testing::TestInfo&) override { before_ = listing(); }
    // Called before the result is printed, so that the failure belongs to the test that wrote the file.
    void OnTestEnd(const ::testing::TestInfo&) override {
        std::vector<std::string> appeared;
        for (const std::string& name : listing())
            if (!before_.count(name))
                appeared.push_back(name);
        for (const std::string& name : appeared)
            ADD_FAILURE() << "the test left a file outside its scratch folder: " << name;
    }

    const PrivateUserFolders& user_;
    std::vector<fs::path> flat_;
    std::set<std::string> before_;
};

// No program a test starts may reach beyond this machine. Each has the name-lookup refusal preloaded
// (programs/NoNameLookups.cpp), which notes every host name it was asked for in one file; a test after which the
// file holds new lines fails with them (lines written outside a test fail its suite). Programs that name no update
// feed or mod repository of their own ask a closed port of this machine.
class NoNameLookups : public ::testing::EmptyTestEventListener {
public:
    explicit NoNameLookups(fs::path file) : file_(std::move(file)) {
        setenv("KX1_UPDATE_FEED", "http://127.0.0.1:9/", 0);
        setenv("KX1_MODCRATE_SERVICE", "https://127.0.0.1:9/", 0);
        std::error_code ec;
        if (!fs::is_regular_file(KX1_NO_LOOKUPS_PATH, ec)) {
            std::fprintf(stderr, "kx1-tests: %s is missing: host names looked up go unseen\n", KX1_NO_LOOKUPS_PATH);
            return;
        }
        const char* preload = std::getenv("LD_PRELOAD");
        const std::string ours = KX1_NO_LOOKUPS_PATH;
        if (!preload || std::string(preload).find(ours) == std::string::npos)
            setenv("LD_PRELOAD", (preload && *preload ? ours + ":" + preload : ours).c_str(), 1);
        // A sanitizer build's programs would refuse to start with a library loaded before the sanitizer's own.
        const char* asan = std::getenv("ASAN_OPTIONS");
        if (!asan || std::string(asan).find("verify_asan_link_order") == std::string::npos)
            setenv("ASAN_OPTIONS",
                   (asan && *asan ? std::string(asan) + ":" : std::string()).append("verify_asan_link_order=0").c_str(),
                   1);
        setenv("KX1_TESTS_LOOKUPS", file_.c_str(), 1);
        seen_ = size();
    }

private:
    uintmax_t size() const {
        std::error_code ec;
        const uintmax_t n = fs::file_size(file_, ec);
        return ec ? 0 : n;
    }
    void report() {
        const uintmax_t now = size();
        if (now <= seen_)
            return;
        std::ifstream in(file_, std::ios::binary);
        in.seekg(static_cast<std::streamoff>(seen_));
        for (std::string line; std::getline(in, line);)
            ADD_FAILURE() << "a program the test started looked up a host name: " << line;
        seen_ = now;
    }
    void OnTestEnd(const ::testing::TestInfo&) override { report(); }
    void OnTestSuiteEnd(const ::testing::TestSuite&) override { report(); }

    fs::path file_;
    uintmax_t seen_ = 0;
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
    PrivateUserFolders user;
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
    ::testing::UnitTest::GetInstance()->listeners().Append(new SuiteLeavesNoState);
    ::testing::UnitTest::GetInstance()->listeners().Append(new NoNameLookups(user.lookups()));
    if (user.owner())
        ::testing::UnitTest::GetInstance()->listeners().Append(new NoStrayFiles(user));
    return RUN_ALL_TESTS();
}
