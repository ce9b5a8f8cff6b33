// The scenario checks mode: every scenario of the list started and its goals settled and its information page
// checked, then the scripted checks of the scenario machinery. The player's settings and progress files are
// kept whole while it runs and written back at its end, also when the run is stopped by an end signal.

#include "checks/simulation/ScenarioChecks.h"

#include "checks/PanelShots.h"
#include "foundation/Extras.h"
#include "foundation/Paths.h"
#include "foundation/Settings.h"
#include "gamescreen/UiGameScreen.h"
#include "platform/FileReplace.h"
#include "ui/UiLayout.h"
#include "ui/UiListBox.h"
#include "ui/UiText.h"
#include "zoo/Goals.h"
#include "zoo/ZooSim.h"

#include <SDL.h>
#include <fcntl.h>
#include <unistd.h>

#include <cmath>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>

namespace kx1 {

namespace {

// A file's bytes kept at the start and put back at the end (removed again when it did not exist), on every way
// out and on the end signals (SIGTERM, SIGINT, SIGHUP). Two files at most are kept at a time; the handler uses only
// async-signal-safe calls.
class FileBytesGuard {
public:
    explicit FileBytesGuard(std::string path) : path_(std::move(path)) {
        std::error_code ec;
        // The error code keeps a failed look-up from throwing. It then counts as "did not exist",
        // and the way out removes whatever stands at the path.
        existed_ = std::filesystem::is_regular_file(path_, ec);
        if (existed_) {
            std::ifstream in(path_, std::ios::binary);
            std::ostringstream s;
            s << in.rdbuf();
            bytes_ = s.str();
        }
        // The guard enters the first free slot only after its bytes are read, so the handler never
        // meets a half-filled one. A third guard alive at the same time would find no slot, and
        // only its destructor would put its file back.
        for (FileBytesGuard*& slot : slots())
            if (!slot) {
                slot = this;
                break;
            }
        // Only the first guard installs the handlers. Installing again for the second would store
        // onSignal itself as the previous handler, and the real ones would be lost.
        if (!installed()) {
            installed() = true;
            for (size_t i = 0; i < std::size(kEndSignals); ++i)
                previous()[i] = std::signal(kEndSignals[i], onSignal);
        }
    }
    ~FileBytesGuard() {
        // Put back in one step on the way out; the handler, which may use only the plainest calls, writes in
        // place.
        if (existed_)
            platform::replaceFileContents(path_, bytes_);
        else
            restore();
        // Handlers stay while another guard still holds a slot. With two guards, the later one
        // goes first and finds the other still listed, so the signals are given back only by the
        // last. The slot is cleared after the file is written, so a signal in between merely
        // writes the same bytes again.
        bool any = false;
        for (FileBytesGuard*& slot : slots()) {
            if (slot == this)
                slot = nullptr;
            any = any || slot;
        }
        if (!any && installed()) {
            for (size_t i = 0; i < std::size(kEndSignals); ++i)
                std::signal(kEndSignals[i], previous()[i]);
            installed() = false;
        }
    }
    // The slots hold the address of the object itself, and a copy would write the same file a
    // second time, so copying is ruled out.
    FileBytesGuard(const FileBytesGuard&) = delete;
    FileBytesGuard& operator=(const FileBytesGuard&) = delete;

    // A scratch file (and its folder) that a stopped run must not leave behind; empty texts for none.
    static char* scratchFile() {
        // Fixed storage lets the handler read the path without allocating or touching a
        // std::string that may be in the middle of a change.
        static char path[4096] = {};
        return path;
    }
    static char* scratchDir() {
        static char path[4096] = {};
        return path;
    }

private:
    void restore() const {
        if (!existed_) {
            ::unlink(path_.c_str());
            return;
        }
        // The mode 0600 counts only when the file has to be created; a file still there keeps its
        // own permissions and is merely emptied.
        const int fd = ::open(path_.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        if (fd < 0)
            return;
        size_t done = 0;
        // A write may take fewer bytes than asked, so the loop goes on from where it stopped: of
        // 10000 bytes with 4096 taken first, the next call offers 5904 from offset 4096. Zero or
        // an error ends it.
        while (done < bytes_.size()) {
            const ssize_t n = ::write(fd, bytes_.data() + done, bytes_.size() - done);
            if (n <= 0)
                break;
            done += static_cast<size_t>(n);
        }
        ::close(fd);
    }
    static void onSignal(int sig) {
        for (FileBytesGuard* g : slots())
            if (g)
                g->restore();
        // The file goes before its folder, because rmdir removes only an empty directory.
        if (scratchFile()[0])
            ::unlink(scratchFile());
        if (scratchDir()[0])
            ::rmdir(scratchDir());
        // With the default action back, raising the signal again ends the process by that signal,
        // so the caller sees a stopped run and not an ordinary exit.
        std::signal(sig, SIG_DFL);
        std::raise(sig);
    }
    static FileBytesGuard* (&slots())[2] {
        static FileBytesGuard* s[2] = {nullptr, nullptr};
        return s;
    }
    static bool& installed() {
        static bool on = false;
        return on;
    }
    using Handler = void (*)(int);
    static constexpr int kEndSignals[3] = {SIGTERM, SIGINT, SIGHUP};
    // Runs parallel to kEndSignals: entry i is the handler that signal i had before the first
    // guard.
    static Handler (&previous())[3] {
        static Handler h[3] = {SIG_DFL, SIG_DFL, SIG_DFL};
        return h;
    }

    std::string path_;
    std::string bytes_;
    bool existed_ = false;
};

} // namespace

void rememberScratch(const std::string& file, const std::string& folder) {
    // Texts of more than 4095 characters are cut to fit the buffer with its closing zero.
    std::snprintf(FileBytesGuard::scratchFile(), 4096, "%s", file.c_str());
    std::snprintf(FileBytesGuard::scratchDir(), 4096, "%s", folder.c_str());
}

bool logVerdict(PanelShots& harness, const std::string& text, bool ok) {
    SDL_Log("[ScenarioChecks] %s %s", ok ? "PASS" : "FAIL", text.c_str());
    return harness.check(text, ok);
}

void forgetScratch() {
    FileBytesGuard::scratchFile()[0] = 0;
    FileBytesGuard::scratchDir()[0] = 0;
}

namespace {

// Composite nodes of the goal tree, through every level.
int composites(const std::vector<Goals::Node>& nodes) {
    int n = 0;
    // Children are counted whether or not their parent is. A node of kind 1 with children of kinds
    // 0 and 2 gives 2.
    for (const Goals::Node& node : nodes)
        n += (node.kind != 0 ? 1 : 0) + composites(node.children);
    return n;
}

} // namespace

int PanelShots::scenarioChecks() {
    currentMode = "KX_SCENARIO_CHECKS";
    std::error_code ec;
    std::filesystem::create_directories(outDir, ec);
    // Opened before the guards exist, so a run without a report leaves here with the player's
    // files untouched.
    if (!modeReport.open(std::filesystem::path(outDir) / "scenario-checks.txt")) {
        SDL_Log("[ScenarioChecks] can't write %s/scenario-checks.txt", outDir.c_str());
        return 1;
    }
    // The player's settings and progress come back byte for byte, whatever the checks wrote.
    FileBytesGuard settingsFile(Paths::configFile());
    FileBytesGuard progressFile(Paths::userScenariosFile());
    // The game name, the freeform unlock switch and the picker's remembered row come back as they were.
    std::string spareName;
    // The spares give the guards something to hold when the shell offers no such value, and stand
    // before them so that they outlive them.
    int spareRow = -1;
    ValueGuard<std::string> gameName(shell.currentGameName ? *shell.currentGameName : spareName);
    ValueGuard<int> pickerRow(shell.scenarioListRow ? *shell.scenarioListRow : spareRow);
    ValueGuard<bool> allUnlocked(ExtraFlags::allunlocked);

    for (int index = 0; scenarios && scenarios->getScenario(index); ++index) {
        // A copy, so the verdict below can still name the file whatever starting a scenario does
        // to the list.
        const ScenarioManager::Scenario record = *scenarios->getScenario(index);
        bool started = shell.startScenario && shell.startScenario(resources, record);
        followWorld();
        int popups = 0;
        // Forty goal checks of 1.5 each, 60 in all, give the goals time to settle. The screen is
        // asked for anew each time because a key press may change it.
        for (int cycle = 0; cycle < 40 && hud(); ++cycle) {
            goals.update(1.5f);
            bool opened = false;
            // Twenty presses at most, so a dialog that won't close can't hang the run. A round
            // counts as one popup however many dialogs it showed.
            for (int keys = 0; hud() && hud()->dialogOpen() && keys < 20; ++keys) {
                opened = true;
                pressEnter();
            }
            popups += opened ? 1 : 0;
        }
        const int compositeCount = composites(goals.nodes());

        std::string detail;
        UiGameScreen* h = hud();
        if (h && h->goalsPanelHook && h->goalsPanelLayout) {
            h->setPanel(803, true);
            const UiGameScreen::GoalsPanel page = h->goalsPanelHook();
            // Only goals that are not hidden and have a text number are expected on the page.
            int visible = 0;
            for (const Goals::Goal& g : goals.goalList)
                visible += !g.hidden && g.text != 0 ? 1 : 0;
            bool good = !page.title.empty() && !page.text.empty();
            for (const UiGameScreen::GoalsPanel::Line& line : page.lines) {
                // Each line is reported before the page is judged, so a failed page can still be
                // read in full.
                modeReport.line("    | " + line.text);
                good = good && !line.text.empty() && line.text.find('%') == std::string::npos &&
                       line.text.find("String #") == std::string::npos && !line.icon.empty();
            }
            h->refreshGoalsPanel();
            auto* list = dynamic_cast<UiListBox*>(h->goalsPanelLayout->findElement(4145));
            auto* story = dynamic_cast<UiText*>(h->goalsPanelLayout->findElement(4143));
            const int lines = static_cast<int>(page.lines.size());
            // The widgets must show what the hook answered. One line more than the visible goals
            // is accepted: five goals allow five or six lines.
            good = good && list && static_cast<int>(list->rows.size()) == lines && story &&
                   story->getText() == page.text && (lines == visible || lines == visible + 1);
            if (good) {
                detail = " [page: " + std::to_string(lines) + " lines]";
            } else {
                detail = " [page FAILED: name '" + page.title + "', " + std::to_string(page.text.size()) +
                         " story chars, " + std::to_string(lines) + " lines for " + std::to_string(visible) + " goals]";
                // Reusing this flag makes a bad page fail the scenario's single verdict below.
                started = false;
            }
            h->setPanel(803, false);
        }
        ZooSim* sim = shell.zooSim ? shell.zooSim() : nullptr;
        // Whether the scenario was won or lost does not matter here; the outcome is only reported.
        const bool ok = started && hud() && !goals.goalList.empty();
        char cash[32];
        // Rounding first takes halves away from zero, where the format alone would usually turn
        // 2.5 into 2. Without books the cash reads 0.
        std::snprintf(cash, sizeof cash, "%.0f", std::round(sim ? sim->cash : 0));
        logVerdict(*this,
                   record.file + detail + ": " + std::to_string(goals.goalList.size()) + " goals, " +
                       std::to_string(compositeCount) + " composites, limit " + std::to_string(goals.months) +
                       " months (state " + std::to_string(goals.timeState) + "), " + std::to_string(popups) +
                       " popups, outcome " + std::to_string(goals.result) + ", cash " + cash,
                   ok);
    }

    // Read before the catalog checks and written back after them, so the final sync of the list
    // works from the values found here.
    const int ba = readSettingInt("scenario", "ba", 3);
    const int aa = readSettingInt("scenario", "aa", 3);
    const int unlockCount = readSettingInt("user", "unlockCount", 0);

    if (const ScenarioManager::Scenario* forest = findScenario("scenario/scn04/scn04.scn")) {
        const ScenarioManager::Scenario record = *forest;
        if (shell.startScenario)
            shell.startScenario(resources, record);
        followWorld();
        world->rebuildIndex();
        const int a = world->index.cornersAt(14, 41), b = world->index.cornersAt(15, 41);
        // 15 is all four quarter bits, 1 + 2 + 4 + 8; a tile held only in part, such as 3, fails.
        logVerdict(*this,
                   "Forest Zoo: the gate's side piece holds tiles 14,41 and 15,41 (quarters " + std::to_string(a) +
                       ", " + std::to_string(b) + ")",
                   a == 15 && b == 15);
    }

    const ScenarioManager::Scenario* smallZoo = findScenario("scenario/scn03/scn03.scn");
    const ScenarioManager::Scenario* tutorial1 = findScenario("scenario/scn01a/scn01a.scn");
    if (!smallZoo || !tutorial1) {
        logVerdict(*this, "Small Zoo and tutorial 1 in the list", false);
    } else {
        scenarioCatalogFirst(smallZoo, tutorial1);
        // Both are looked up again, so that the second part does not rely on pointers taken before
        // the first part ran.
        scenarioCatalogSecond(findScenario("scenario/scn03/scn03.scn"), findScenario("scenario/scn01a/scn01a.scn"));
    }

    writeSettingInt("scenario", "ba", ba);
    writeSettingInt("scenario", "aa", aa);
    writeSettingInt("user", "unlockCount", unlockCount);
    if (scenarios)
        scenarios->syncWithDatabase();
    const int checks = modeReport.checks(), failures = modeReport.failures();
    modeReport.line("");
    modeReport.line(std::to_string(checks - failures) + "/" + std::to_string(checks) + " pass");
    SDL_Log("[ScenarioChecks] %d/%d pass", checks - failures, checks);
    // A report that can't be closed properly fails the run even when every check passed.
    const bool closed = modeReport.close();
    return failures > 0 || !closed ? 1 : 0;
}

} // namespace kx1
