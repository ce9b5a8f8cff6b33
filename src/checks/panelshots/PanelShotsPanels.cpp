// The panel table and the first panel pass over it, the entrance report that ends a start-only run, and the
// pages of the buy panels' item lists.

#include "checks/PanelShots.h"
#include "gamescreen/UiGameScreen.h"
#include "gamescreen/UiOptions.h"
#include "objects/PlacedObjects.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace kx1 {

const std::vector<PanelShots::PanelRow>& PanelShots::panelTable() {
    static const std::vector<PanelRow> rows = {
        {0, "", "none"},
        {3, "animals", "animals"},
        {3, "shelters", "shelters"},
        {3, "toys", "toys"},
        {3, "showtoys", "showtoys"},
        {4, "structures", "structures"},
        {4, "scenery", "scenery"},
        {8, "fence", "fence"},
        {8, "paths", "paths"},
        {8, "foliage", "foliage"},
        {8, "rocks", "rocks"},
        {10, "", "staff"},
        {8, "#3362", "terrain"},
        {8, "#3361", "height"},
        {3, "!open", "filterlist"},
        {3, "!1", "filterkx"},
        {3, "!2", "filterdino"},
        {3, "!3", "filtermarine"},
        {3, "!0", "filterall"},
        {15, "#4008", "research"},
        {15, "#4009", "research2"},
        {15, "#4010", "conservation"},
        {5, "", "gameopts"},
        {5, "#1507", "gameopts_sound"},
        {5, "#1508", "gameopts_help"},
        {5, "#1530", "gameopts_advanced"},
        {5, "#1509", "gameopts_extras"},
        {0, "~esc", "escmenu"},
        {14, "#4104", "zoo_info"},
        {14, "#4154", "zoo_finance"},
        {14, "#4153", "zoo_graphs"},
        {14, "#4105", "zoo_awards"},
        {14, "#4180", "zoo_commerce"},
        {14, "#4181", "zoo_research"},
        {14, "#4153", "zoo_graphs"}, // shot twice: the second picture replaces the first
        {14, "#13982", "zoo_donations"},
        {14, "#13983", "zoo_profit"},
        {14, "#13984", "zoo_attendance"},
        {14, "#4106", "zoo_rating"},
        {14, "#4152", "zoo_rating_bar"},
        {803, "", "scenario_page"},
    };
    return rows;
}

const std::vector<PanelShots::CatalogRow>& PanelShots::catalogTable() {
    static const std::vector<CatalogRow> rows = {
        {3, "animals"}, {3, "shelters"}, {3, "toys"},    {3, "showtoys"}, {4, "structures"}, {4, "scenery"},
        {8, "fence"},   {8, "paths"},    {8, "foliage"}, {8, "rocks"},    {10, ""},
    };
    return rows;
}

std::string PanelShots::catalogShotName(const std::string& category, int page) {
    char number[16];
    std::snprintf(number, sizeof number, "%02d", page);
    return "cp_" + (category.empty() ? std::string("staff") : category) + "_" + number;
}

std::vector<int> PanelShots::catalogPositions(int last) {
    std::vector<int> out;
    for (int i = 0;; ++i) {
        const int position = std::min(5 * i, last);
        out.push_back(position);
        if (position >= last)
            break;
    }
    return out;
}

namespace {

int numberAfter(const char* argument) {
    return static_cast<int>(std::strtol(argument + 1, nullptr, 10));
}

// The program's own options window stands in for the game menu (panel 5): its tab buttons show the window's
// pages of the same topics (sound, help texts, controls, the extra switches), -1 for any other button.
int optionsPageFor(int button) {
    switch (button) {
    case 1507:
        return 3; // Sound
    case 1508:
        return 5; // Accessibility: the help texts and tooltips
    case 1530:
        return 4; // Controls
    case 1509:
        return 7; // Gameplay: the extra switches
    default:
        return -1;
    }
}

} // namespace

int PanelShots::firstPanelPass(bool& stopped) {
    stopped = false;
    int code = 0;
    for (const PanelRow& row : panelTable()) {
        UiGameScreen* h = hud();
        if (!h)
            return 1;
        const char* a = row.argument;
        UiOptions* options = h->optionsWindow;
        // A row of another panel closes the options window, as opening a panel closes the game menu.
        if (options && options->isOpen() && row.panel != 5)
            options->close();
        // The open options window is the game menu already; opening panel 5 again would close it.
        const bool menuOpen = row.panel == 5 && options && options->isOpen();
        if (a[0] == '~') {
            h->openCategory(0, "");
            h->toggleGameMenu();
        } else if (a[0] == '!') {
            h->openCategory(row.panel, "animals");
            if (std::string(a) == "!open") {
                h->openList(row.panel);
                // A game without the filter list window cannot show what the row names: a failed verdict, the
                // picture taken all the same.
                if (!h->listWindowShown) {
                    report((std::string(row.shot) + ": no filter list window (ui/xpac.lyt)").c_str(), false);
                    code = 1;
                }
            } else
                h->setFilter(row.panel, numberAfter(a));
        } else if (a[0] == '#') {
            if (!menuOpen)
                h->openCategory(row.panel, "");
            const int page = row.panel == 5 ? optionsPageFor(numberAfter(a)) : -1;
            if (page >= 0 && options && options->isOpen())
                options->showPage(page);
            else
                h->pressRadio(row.panel, numberAfter(a));
        } else if (!menuOpen) {
            h->openCategory(row.panel, a);
        }
        if (!shot(row.shot))
            code = 1;
        if (std::getenv("KX_START_ONLY")) {
            stopped = true;
            return entranceReport() | code;
        }
    }
    return code;
}

int PanelShots::entranceReport() {
    int w = 0, h = 0;
    if (SDL_GetRendererOutputSize(renderer, &w, &h) != 0)
        w = h = 0;
    const float scale = static_cast<float>(h) / 600.0f;
    const float offset = (static_cast<float>(w) - scale * 800.0f) / 2.0f;
    for (const PlacedObjects::Object& o : world->objects.objects) {
        const std::string& name = o.typeName;
        if (o.entityClass != "building" || name.size() < 4 || name.compare(name.size() - 4, 4, "gate") != 0)
            continue;
        const World::ScreenPoint p =
            world->tileToScreen(static_cast<int>(std::lround(o.x)), static_cast<int>(std::lround(o.y)));
        const float sx = scale > 0 ? (static_cast<float>(p.x) - offset) / scale : 0.0f;
        const float sy = scale > 0 ? static_cast<float>(p.y) / scale : 0.0f;
        SDL_Log("[PanelShots] entrance %s at %.1f,%.1f screen800 %.0f,%.0f", name.c_str(), o.x, o.y, sx, sy);
    }
    return 0;
}

int PanelShots::catalogPages() {
    int code = 0;
    for (const CatalogRow& row : catalogTable()) {
        UiGameScreen* h = hud();
        if (!h)
            return 1;
        h->openCategory(row.panel, row.category);
        const int last = h->selectListIndex(row.panel, 0);
        const std::vector<int> positions = catalogPositions(last);
        for (size_t i = 0; i < positions.size(); ++i) {
            h->selectListIndex(row.panel, positions[i]);
            if (!shot(catalogShotName(row.category, static_cast<int>(i)).c_str()))
                code = 1;
        }
        h->selectListIndex(row.panel, 0);
    }
    return code;
}

} // namespace kx1
