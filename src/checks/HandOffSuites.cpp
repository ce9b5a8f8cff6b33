// The report files and exit codes of the text hand-offs.

#include "checks/HandOffSuites.h"

#include <SDL.h>

#include <fstream>

namespace kx1 {

namespace {

bool writeWhole(const std::string& path, const std::string& text) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << text;
    // Closing before the test flushes the buffered text, so a write that fails late is caught as
    // well as a file that never opened.
    out.close();
    if (!out) {
        SDL_Log("[PanelShots] can't write %s", path.c_str());
        return false;
    }
    return true;
}

bool holds(const std::string& text, const char* what) {
    return text.find(what) != std::string::npos;
}

} // namespace

// The answer begins with "FAIL ", the mark both report writers search for, so an absent suite
// turns into exit code 1.
std::string notInThisBuildText(const std::string& suite) {
    SDL_Log("[PanelShots] the %s: not part of this build", suite.c_str());
    return "FAIL the " + suite + ": not part of this build\n";
}

int writeActivityReport(const std::string& outDir, const std::string& activity, const std::string& camera) {
    const std::string text = activity + camera + "\n";
    const bool written = writeWhole(outDir + "/activity-checks.txt", text);
    return written && !holds(text, "FAIL ") ? 0 : 1;
}

int writeParityReport(const std::string& outDir, const std::string& text) {
    const bool written = writeWhole(outDir + "/parity-checks.txt", text);
    // An empty text holds no "FAIL " but no "PASS " either, so a suite that answered nothing gives
    // 1.
    return written && !holds(text, "FAIL ") && holds(text, "PASS ") ? 0 : 1;
}

int activityHandOff(const std::string& outDir, const std::function<std::string()>& camera,
                    const std::function<std::string()>& activity) {
    // Separate statements fix the running order, since C++ leaves the order of evaluating call
    // arguments open. The report still puts the activity text first.
    const std::string cameraText = camera ? camera() : notInThisBuildText("camera render checks");
    const std::string activityText = activity ? activity() : notInThisBuildText("activity polish checks");
    return writeActivityReport(outDir, activityText, cameraText);
}

int parityHandOff(const std::string& outDir, const std::function<std::string()>& parity) {
    return writeParityReport(outDir, parity ? parity() : notInThisBuildText("parity checks"));
}

} // namespace kx1
