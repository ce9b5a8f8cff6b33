// The scenario page mode: one scenario of the list started, its goals checked a given number of times, and
// its information page photographed and written out line by line.

#include "checks/PanelShots.h"
#include "gamescreen/UiGameScreen.h"
#include "zoo/Goals.h"

#include <cstdlib>
#include <string>

namespace kx1 {

int PanelShots::scenarioPageMode() {
    currentMode = "KX_SCENARIO_PAGE";
    const char* raw = std::getenv("KX_SCENARIO_PAGE");
    const std::string value = raw ? raw : "";
    const size_t colon = value.find(':');
    const std::string name = value.substr(0, colon);
    // The number after the first colon, 0 when it is not one.
    const int checks = colon == std::string::npos ? 0 : std::atoi(value.c_str() + colon + 1);

    const ScenarioManager::Scenario* record = nullptr;
    for (int i = 0; scenarios && !record && scenarios->getScenario(i); ++i)
        if (scenarios->getScenario(i)->file.find(name) != std::string::npos)
            record = scenarios->getScenario(i);
    if (!record || !shell.startScenario || !shell.startScenario(resources, *record)) {
        mark("scenario page: scenario not started FAILED");
        return 1;
    }
    followWorld();
    for (int i = 0; i < checks; ++i)
        goals.update(1.5f);

    UiGameScreen* h = hud();
    UiGameScreen::GoalsPanel page;
    if (h && h->goalsPanelHook)
        page = h->goalsPanelHook();
    if (h && !page.lines.empty())
        h->setScenarioButton(page.lines.front().text);
    if (h)
        h->openCategory(803, "");
    const bool written = shot("scenario_page");
    const std::string summary = "scenario page: " + record->file + " name '" + page.title + "', " +
                                std::to_string(page.text.size()) + " story chars, " +
                                std::to_string(page.lines.size()) + " lines";
    mark(summary.c_str());
    for (const UiGameScreen::GoalsPanel::Line& line : page.lines)
        mark(("    " + line.text + " [" + line.icon + "]").c_str());
    // A picture that could not be written fails the run: the mode was told to write it.
    return written ? 0 : 1;
}

} // namespace kx1
