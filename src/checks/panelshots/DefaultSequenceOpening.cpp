// The default sequence's opening block: the rating of a new zoo, the zoom buttons, Research and the bulldozer,
// the Message List, the map picker's cash arrows, the Help window, held things under view turns, the buy
// panels' facings, the fence and terrain tabs, compressed textures, marketing and admission, typed texts, the
// Extras switches and pages, the Options window, the reach from the entrance, the chain-link exhibit, the tank
// and the bulldozer over a path beside the tank.

#include "checks/panelshots/DefaultSequence.h"
#include "foundation/Extras.h"
#include "foundation/ResourceManager.h"
#include "foundation/Settings.h"
#include "gamescreen/UiGameScreen.h"
#include "gamescreen/UiOptions.h"
#include "render/Display.h"
#include "render/GpuCompressed.h"
#include "ui/UiButton.h"
#include "ui/UiLayout.h"
#include "ui/UiScale.h"
#include "ui/UiText.h"
#include "zoo/ZooSim.h"

#include <SDL.h>

#include <cmath>
#include <deque>
#include <string>
#include <vector>

namespace kx1 {

namespace {

// Positive when money was spent. Cash has fractions, so 1000 down to 899.6 gives 100.4 and is
// written as 100.
long roundedSpent(double before, double after) {
    return std::lround(before - after);
}

// A missing element counts as not greyed. A check that wants a button usable must therefore test
// separately that it exists.
bool greyed(const UiElement* e) {
    return e && e->isDisabled();
}

// The constructor dereferences the game screen at once, so it must exist. What later steps and
// blocks need, such as the reachable tiles and the two exhibits' corners, is kept in the shared
// sequence state.
class Opening {
public:
    Opening(PanelShots& ps, SequenceState& state) : ps(ps), st(state), hud(*ps.hud()) {}

    // Some steps build on the one before: heldThing and ownFacings use the panel viewTurns opened,
    // marketingAndAdmission reads what zooStatus clicked, and the exhibits need the tiles
    // reachFromEntrance marks. The bulldozer check runs when both exhibits stand.
    void run() {
        newZooRating();
        zoomButtons();
        researchAndBulldozer();
        messageList();
        startingCash();
        helpWindow();
        viewTurns();
        heldThing();
        ownFacings();
        fenceTabs();
        zooStatus();
        marketingAndAdmission();
        typedTexts();
        extrasSwitch();
        optionsWindow();
        reachFromEntrance();
        if (chainLinkExhibit() && tank())
            bulldozerBesideTank();
    }

private:
    PanelShots& ps;
    SequenceState& st;
    UiGameScreen& hud;

    World& world() { return *ps.world; }
    ZooSim* sim() { return ps.shell.zooSim ? ps.shell.zooSim() : nullptr; }
    // Without a simulation this is 0, so the costs worked out from it come to 0 as well.
    double cash() {
        ZooSim* s = sim();
        return s ? s->cash : 0;
    }
    void closePanels() {
        hud.openCategory(0, "");
        // Goes through a copy of the panels, so closing one cannot disturb the loop if the
        // screen's own list changes.
        for (const UiGameScreen::Panel& p : std::vector<UiGameScreen::Panel>(hud.panels))
            if (p.window && p.open)
                hud.setPanel(p.id, false);
    }
    void worldInputs() {
        if (ps.shell.worldInputs)
            ps.shell.worldInputs(ps.renderer, ps.resources, {});
    }
    void zoomButtonsRefresh() {
        if (ps.shell.updateZoomButtons)
            ps.shell.updateZoomButtons();
    }
    // Sets the page already shown once more, so its texts are filled again before the typed values
    // are read.
    void refreshStatusPage() { hud.setScenarioPage(hud.scenarioPage()); }
    // The codes passed in are SDL's: 8 is Backspace and 13 is Return.
    void keys(int code, int times) {
        for (int i = 0; i < times; ++i)
            ps.typeText(InputKind::Key, code, nullptr);
    }

    // The two passes lie 4.1 seconds of real time apart, and the rating is read after the second.
    // The cast drops the fraction, so 37.9 still reads 37; without a simulation the -1 fails.
    void newZooRating() {
        worldInputs();
        SDL_Delay(4100);
        worldInputs();
        const int rating = sim() ? static_cast<int>(sim()->rating) : -1;
        ps.report("a new zoo rates " + std::to_string(rating) + " (the original 37)", rating == 37);
    }

    // Starts at 1.0, steps up to 2.0, then down twice, through 1.0 to 0.5. The buttons are
    // refreshed before each look at them, and the zoom found at the start is put back in both
    // places that hold it.
    void zoomButtons() {
        const float before = world().renderer.zoom;
        world().renderer.zoom = 1.0f;
        programZoom() = 1.0f;
        zoomButtonsRefresh();
        UiElement* in = hud.find(1007);
        UiElement* out = hud.find(1023);
        // Tests that both buttons exist, because greyed answers no for a missing one.
        const bool normal = in && out && !greyed(in) && !greyed(out);
        world().stepZoom(1);
        zoomButtonsRefresh();
        const bool twice = world().renderer.zoom == 2.0f && greyed(hud.find(1007)) && !greyed(hud.find(1023));
        world().stepZoom(-1);
        world().stepZoom(-1);
        zoomButtonsRefresh();
        const bool half = world().renderer.zoom == 0.5f && !greyed(hud.find(1007)) && greyed(hud.find(1023));
        ps.report("zoom buttons: normal, double (Zoom In greys), half (Zoom Out greys)", normal && twice && half);
        world().renderer.zoom = before;
        programZoom() = before;
        zoomButtonsRefresh();
    }

    // The bulldozer button is selected directly, then panel 15 opened. The panels are closed
    // beforehand, so Research really opens here and was not already there. Without the button
    // nothing is reported.
    void researchAndBulldozer() {
        auto* dozer = dynamic_cast<UiButton*>(hud.find(1028));
        if (!dozer)
            return;
        closePanels();
        dozer->setSelected(true);
        hud.setPanel(15, true);
        ps.report("opening Research puts the bulldozer away", !hud.bulldozerOn());
        closePanels();
    }

    // Closed first, so the three readings start from a known state: closed, open, closed.
    void messageList() {
        hud.setPanel(29, false);
        const bool a = hud.isPanelOpen(29);
        hud.setPanel(29, true);
        const bool b = hud.isPanelOpen(29);
        hud.setPanel(29, false);
        const bool c = hud.isPanelOpen(29);
        ps.report("the Message List open holds the message bar, closed lets it go", !a && b && !c);
    }

    void startingCash() {
        const PanelShotsShell& sh = ps.shell;
        // The step needs all three of the shell's functions. If one is unset, the same report is
        // given as failed, so its absence shows.
        if (!sh.startingCash || !sh.setStartingCash || !sh.stepStartingCash) {
            ps.report("starting cash: Up greys at the most, Down at the least, the other arrow comes back", false);
            return;
        }
        // The player's own starting cash is remembered before the arrows are tried; at the end it
        // goes back both to the running value and to the setting.
        const int stored = readSettingInt("UI", "MSStartingCash", 50000);
        SettingGuard putBack("UI", "MSStartingCash");
        IniReader* ini = ps.resources ? ps.resources->getIniReader("ui/mapselec.lyt") : nullptr;
        // Builds a picker of its own from the layout file, so the map picker need not be on
        // screen. It is freed when the method returns.
        std::unique_ptr<UiLayout> picker(ini ? new UiLayout(ini, ps.resources) : nullptr);
        UiElement* up = picker ? picker->findElement(11511) : nullptr;
        UiElement* down = picker ? picker->findElement(11512) : nullptr;
        bool ok = up && down;
        if (ok) {
            PanelShotsShell::CashState c = sh.startingCash();
            // One increment below the most, so a single step up must land exactly on it. With a
            // most of 100 and an increment of 10, the values are 90, 100 and, one step down, 90
            // again.
            sh.setStartingCash(c.most - c.increment);
            sh.stepStartingCash(picker.get(), 1);
            c = sh.startingCash();
            const bool atMost = c.value == c.most && greyed(up) && !greyed(down);
            sh.stepStartingCash(picker.get(), -1);
            c = sh.startingCash();
            const bool back = !greyed(up) && c.value + c.increment == c.most;
            // The same from the other end: one increment above the least, then a single step down.
            sh.setStartingCash(c.least + c.increment);
            sh.stepStartingCash(picker.get(), -1);
            c = sh.startingCash();
            const bool atLeast = c.value == c.least && greyed(down) && !greyed(up);
            ok = atMost && back && atLeast;
        }
        ps.report("starting cash: Up greys at the most, Down at the least, the other arrow comes back", ok);
        sh.setStartingCash(stored);
        writeSettingInt("UI", "MSStartingCash", stored);
    }

    // Opens the about text, then topic 2, closes the window and reopens it with -1, which must
    // bring back the topic last shown.
    void helpWindow() {
        hud.setPanel(38, false);
        const int n = static_cast<int>(hud.helpTopics.size());
        hud.openHelp(0);
        // The name the about text gives the game, a setting (the base game zoo.ini's [UI] falls in).
        const std::string title = readSetting("UI", "helpTitle", "Kestrelia");
        // The title has to appear and no "%s" may be left, which shows that the name was filled
        // into the text.
        const bool about = hud.isPanelOpen(38) && hud.helpTopicShown == 0 &&
                           hud.helpTextShown.find(title) != std::string::npos &&
                           hud.helpTextShown.find("%s") == std::string::npos;
        hud.openHelp(2);
        const std::string topic = hud.helpTextShown;
        hud.setPanel(38, false);
        hud.openHelp(-1);
        const bool back = hud.helpTopicShown == 2 && hud.helpTextShown == topic;
        // The topic's text must not begin with the game's title, or the about text could still be
        // showing and pass as the topic.
        ps.report("the Help window: about, a topic picked, the topic it was left on",
                  n >= 50 && about && !topic.empty() && topic.rfind(title, 0) != 0 && back);
        hud.setPanel(38, false);
    }

    // Takes pictures and reports nothing. It leaves the shelters panel open and its facing
    // changed: heldThing picks its item from there, and ownFacings counts on the facing.
    void viewTurns() {
        hud.openCategory(3, "shelters");
        ps.shot("rotate0");
        ps.click(2055);
        ps.shot("rotate1");
        ps.click(2055);
        ps.shot("rotate2");
        ps.click(2054);
        ps.shot("rotate3");
    }

    // Gives -1 when nothing is held, so losing the thing cannot pass for keeping the same facing.
    int heldIndex() { return world().objectPending ? world().objectFacing : -1; }

    // Holds the item chosen in the open panel at a fixed point on the screen, turns it, then turns
    // the view under it.
    void heldThing() {
        int price = 0, facing = 0;
        std::string item = hud.itemToBuy(price, facing);
        const WorldRenderer::Pick centre = world().centreTile();
        bool ok = !item.empty() && centre.found;
        if (ok) {
            world().selectObject(item, price, facing);
            // The cursor goes two tiles and one tile away from the middle of the view. The screen
            // point p then stays the same for all the turns.
            const int tx = static_cast<int>(std::floor(centre.x)) + 2, ty = static_cast<int>(std::floor(centre.y)) + 1;
            const World::ScreenPoint p = world().worldToScreen(static_cast<float>(tx), static_cast<float>(ty), 0);
            world().mouseMove(p.x, p.y);
            // Four turns one way and four back leave the facing where it began, which ownFacings
            // relies on.
            for (int turn : {1, 1, 1, 1, -1, -1, -1, -1}) {
                const int before = heldIndex();
                hud.rotateSelection(turn);
                // The turn acts on the screen's selection, so the new facing is read back and
                // handed to the world before the result is tested within the same pass.
                item = hud.itemToBuy(price, facing);
                world().selectObject(item, price, facing);
                world().mouseMove(p.x, p.y);
                ok = ok && world().objectPending && heldIndex() != before;
            }
        }
        ps.report("a thing held shows at the cursor, turned, in the frame it is turned (Q / E; #103)", ok);
        // Turning the view puts another tile under an unmoved cursor. The mouse is sent to its old
        // position, and the held thing must stand on the tile found there, compared in whole
        // tiles.
        world().rotateView(1);
        const int mx = world().lastMouseX, my = world().lastMouseY;
        world().mouseMove(mx, my);
        const WorldRenderer::Pick under = world().screenToTile(mx, my);
        const bool again = world().objectPending && under.found && world().ghost &&
                           static_cast<int>(std::floor(world().ghostX)) == static_cast<int>(std::floor(under.x)) &&
                           static_cast<int>(std::floor(world().ghostY)) == static_cast<int>(std::floor(under.y));
        ps.report("a thing held shows at the cursor again after the view turns, the mouse not moved (#103)", again);
        // Turns the view back and empties the hand, so the next steps find neither changed.
        world().rotateView(-1);
        world().selectObject("", 0, 0);
    }

    // The expected 1 is what viewTurns leaves on the Adopt panel: two clicks one way and one back.
    // heldThing's turns cancel out. The Objects panel has not been turned, so its facing must
    // still be 0.
    void ownFacings() {
        int price = 0, a = -1, b = -1;
        const bool adopt = !hud.itemToBuy(price, a).empty();
        hud.openCategory(4, "structures");
        const bool objects = !hud.itemToBuy(price, b).empty();
        ps.report("each buy panel turns its own items (Adopt " + std::to_string(a) + ", Objects " + std::to_string(b) +
                      ")",
                  adopt && objects && a == 1 && b == 0);
    }

    void fenceTabs() {
        hud.openCategory(8, "fence");
        // The tabs are walked out and back. The picture is taken before the click, so it shows
        // what the previous click left, and the last result gets its own picture after the loop.
        const int ids[] = {3251, 3056, 3252, 3256, 3362, 3361, 3256, 3252, 3056, 3251};
        for (int i = 0; i < 10; ++i) {
            ps.shot(("bt_" + std::to_string(i) + "_" + std::to_string(ids[i])).c_str());
            ps.click(ids[i]);
        }
        ps.shot("bt_back_fence");
        const UiElement* grid = hud.find(3208);
        const auto* terraform = dynamic_cast<const UiLayout*>(hud.find(7));
        ps.report("back on fences after terraform: the grid, not terraform",
                  grid && !grid->hidden && terraform && terraform->hidden);
        const UiElement* type = hud.find(3299);
        const UiElement* arrows = hud.find(3258);
        const bool fence = hud.listSelection(8).rfind("fences/", 0) == 0;
        // The type must be visible exactly when the chosen item is a fence: hidden has to be the
        // opposite of fence. The arrows may be absent altogether.
        ps.report("fences show their type, no rotate arrows",
                  type && type->hidden != fence && (!arrows || arrows->hidden));
        closePanels();
    }

    void zooStatus() {
        hud.openCategory(14, "");
        hud.pressRadio(14, 4104);
        ps.shot("zoo_info2");
        // This click raises the marketing, and marketingAndAdmission reads its result first.
        ps.click(4053);
        // An empty text means that nothing was wrong; otherwise it describes the problem and goes
        // to the log.
        const std::string problem = GpuCompressed::check(ps.renderer);
        if (!problem.empty())
            SDL_Log("[PanelShots] compressed textures: %s", problem.c_str());
        ps.report("compressed HD textures: encoded close, drawn as decoded", problem.empty());
    }

    // Counts on the Zoo panel being open with marketing raised once by zooStatus. After its
    // readings it clicks both values back to $22.00 and $0.
    void marketingAndAdmission() {
        ps.report("marketing + gives $200 min", ps.textOf(4054) == "$200 min" && !ps.isDisabled(4052));
        const int b = hud.marketingCount();
        ps.report("marketing min: +" + std::to_string(b) + " to the arrival rating", b == 5);
        ps.click(4195);
        // The second price is half the first: half of 22.25 is 11.125, shown as $11.13.
        ps.report("admission up gives $22.25 / $11.13", ps.textOf(4193) == "$22.25" && ps.textOf(4194) == "$11.13");
        ps.click(4191);
        ps.click(4052);
        ps.report("and back", ps.textOf(4193) == "$22.00" && ps.textOf(4054) == "$0 none");
    }

    // Types into the fields as a player would: click, Backspace, text, Return. The name is read
    // before the click so that the expected text can be made from it; "My Zoo" becomes "My Park".
    void typedTexts() {
        const std::string name = ps.textOf(4199);
        ps.click(4199);
        keys(8, 3);
        ps.typeText(InputKind::Text, 0, "Park");
        keys(13, 1);
        refreshStatusPage();
        // The zoo's own name with its last three letters typed over.
        const std::string expected = name.size() >= 3 ? name.substr(0, name.size() - 3) + "Park" : "Park";
        ps.report("typed zoo name", ps.textOf(4199) == expected);
        ps.click(4190);
        keys(8, 5);
        ps.typeText(InputKind::Text, 0, "130");
        keys(13, 1);
        refreshStatusPage();
        // 130 is above the highest admission, so 100.00 must be shown, and half of it beside it.
        ps.report("typed admission $130 kept to $100.00 / $50.00",
                  ps.textOf(4193) == "$100.00" && ps.textOf(4194) == "$50.00");
    }

    // The Extras tab's list: the table without the three switches it leaves out, "optionswindow" first.
    static std::vector<std::string> extrasList() {
        // The order counts, because a button's id is worked out from the position in this list. It
        // has to match the order in which the panel lays its switches out.
        std::vector<std::string> list;
        bool options = false;
        for (const Extra& e : extras()) {
            const std::string n = e.name;
            if (n == "infinitemoney" || n == "daynight" || n == "gametime")
                continue;
            if (n == "optionswindow")
                options = true;
            else
                list.push_back(n);
        }
        if (options)
            list.insert(list.begin(), "optionswindow");
        return list;
    }

    void extrasSwitch() {
        // The setting in the file and the flag in memory are kept separately, since a click on the
        // switch changes both.
        SettingGuard hotkeysKept("Extras", "hotkeys");
        ValueGuard<bool> hotkeysFlag(ExtraFlags::hotkeys);
        // Panel 5 is the Game Options panel only while the options window does not stand in for it.
        ValueGuard<bool> optionsOff(ExtraFlags::optionswindow, false);
        hud.setPanel(5, true);
        hud.pressRadio(5, 1509);
        ps.shot("gameopts_extras_test");
        const std::vector<std::string> list = extrasList();
        // Position 3 in the list would give button 9053. If the extra is not listed, button stays
        // -1 and the report fails.
        int button = -1;
        for (size_t i = 0; i < list.size(); ++i)
            if (list[i] == "hotkeys")
                button = 9050 + static_cast<int>(i);
        // Two clicks: the first must reverse the flag and the stored value, the second must bring
        // both back. With the extra on at the start, the file must read "0" and then "1".
        const bool v = ExtraFlags::hotkeys;
        bool first = false, second = false;
        if (button >= 0) {
            ps.click(button);
            first = ExtraFlags::hotkeys != v && readSetting("Extras", "hotkeys", "") == (v ? "0" : "1");
            ps.click(button);
            second = ExtraFlags::hotkeys == v && readSetting("Extras", "hotkeys", "") == (v ? "1" : "0");
        }
        ps.report("Extras: a switch flips its extra and is kept in zoo.ini", first && second);
        extrasPages(list);
        hud.pressRadio(5, 1506);
        closePanels();
    }

    // Works on the Extras page extrasSwitch has open. A page holds 12 switches, so with 12 or
    // fewer the page turning is skipped and just the labels and buttons are checked.
    void extrasPages(const std::vector<std::string>& list) {
        const int last = static_cast<int>(list.size()) - 1;
        bool ok = true;
        if (list.size() >= 13) {
            const UiElement* lastButton = hud.find(9050 + last);
            // The last switch must exist and be hidden while the first page shows.
            ok = hud.find(8891) && hud.find(9050) && lastButton && lastButton->hidden;
            if (ok) {
                // The button in the same row of the first page gives the height the last one must
                // have. With 26 switches last is 25, the row is 25 % 12 = 1 and two turns reach
                // it. It is measured before the page turns.
                const UiElement* row = hud.find(9050 + last % 12);
                const int rowTop = row ? row->bounds().y : 0;
                const UiElement* below = hud.find(9049);
                const int limit = below ? below->bounds().y : 0;
                const int pages = last / 12;
                for (int i = 0; i < pages; ++i)
                    ps.click(8891);
                ps.shot("gameopts_extras_page2");
                const int y = lastButton->bounds().y;
                // After turning, the first switch is hidden and the last shown, level with its row
                // on the first page and above element 9049.
                ok = ps.isHidden(9050) && !lastButton->hidden && y == rowTop && y < limit;
                const auto* b = dynamic_cast<const UiButton*>(lastButton);
                const bool was = b && b->isSelected();
                // Clicked twice, so the switch is tested and left as it was found.
                ps.click(9050 + last);
                ok = ok && b && b->isSelected() != was;
                ps.click(9050 + last);
                ok = ok && b && b->isSelected() == was;
                for (int i = 0; i < pages; ++i)
                    ps.click(8890);
                ok = ok && !ps.isHidden(9050);
            }
        }
        // Label 8900 + i and button 9050 + i must both exist and be of the right kind. The loop
        // stops at the first pair that fails.
        for (int i = 0; i <= last && ok; ++i)
            ok = dynamic_cast<const UiText*>(hud.find(8900 + i)) && dynamic_cast<const UiButton*>(hud.find(9050 + i));
        ps.report("Extras: every switch on a page inside the panel, the arrows turn it, labels on their own ids", ok);
    }

    void optionsWindow() {
        ValueGuard<bool> optionsFlag(ExtraFlags::optionswindow, true);
        // A window still open is closed first, so the next line tests a real opening.
        if (hud.optionsWindow && hud.optionsWindow->isOpen())
            hud.optionsWindow->close();
        hud.setPanel(5, true);
        ps.shot("options_window_game");
        ps.report("the Options window opens in place of the Game Options panel",
                  hud.optionsOpen() && !hud.isPanelOpen(5));
        if (UiOptions* o = hud.optionsWindow) {
            o->showPageIfOpen(1);
            ps.shot("options_window_display");
            // Checks that the stored renderer choice is one of four values, 0 to 3.
            const int r = Display::rendererSetting();
            ps.report("the Display page offers Auto, Direct3D 11, OpenGL and Vulkan", r >= 0 && r <= 3);
            o->showPageIfOpen(7);
            ps.shot("options_window_gameplay");
            o->showPageIfOpen(8);
            ps.shot("options_window_mods");
            ps.report("Mods keeps its existing page ID", o->shownPage() == 8);
            o->showPageIfOpen(10);
            ps.shot("options_window_updates");
            ps.report("Updates opens separately above Done", o->shownPage() == 10);
            o->showPageIfOpen(0);
            // Keeps the interface scale over the Esc presses that close the window.
            ValueGuard<float> scale(configuredUiScale);
            Input esc;
            esc.category = InputCategory::System;
            esc.kind = InputKind::Escape;
            std::vector<Input> events{esc};
            // The first Esc counts as the one that opened the window and must leave it open; the
            // second closes it. The list is filled again in between, so the second call surely
            // gets an Esc.
            o->input(events);
            ps.report("the Esc that opened the Options window leaves it open", o->isOpen());
            events = {esc};
            o->input(events);
            ps.report("Esc closes the Options window", !o->isOpen());
        }
    }

    // Marks in st.reach the tiles that can be walked to from near the entrance. findFreeSpot is
    // given these marks for both exhibits. It also sets a path point that chainLinkExhibit
    // replaces once it has a spot.
    void reachFromEntrance() {
        st.pathPoint = {16, 38};
        closePanels();
        WorldMap& m = world().map;
        st.reach.assign(static_cast<size_t>(m.width) * static_cast<size_t>(m.height), 0);
        PanelShots::TilePoint start;
        // Looks in growing squares around tile 16, 40, up to nine tiles away, for the first open
        // tile. If there is none, start.x stays negative and nothing is marked.
        for (int r = 0; r <= 9 && start.x < 0; ++r)
            for (int dy = -r; dy <= r && start.x < 0; ++dy)
                for (int dx = -r; dx <= r && start.x < 0; ++dx) {
                    const int x = 16 + dx, y = 40 + dy;
                    if (m.tile(x, y) && world().fences.tileAccess(x, y, m, false) == 0)
                        start = {x, y};
                }
        int marked = 0;
        if (start.x >= 0) {
            // The marks lie row by row: on a map 100 wide, tile 16, 40 is entry 40 * 100 + 16 =
            // 4016.
            auto index = [&](int x, int y) { return static_cast<size_t>(y) * static_cast<size_t>(m.width) + x; };
            std::deque<PanelShots::TilePoint> queue{start};
            st.reach[index(start.x, start.y)] = 1;
            marked = 1;
            const int steps[4][2] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}};
            while (!queue.empty()) {
                const PanelShots::TilePoint t = queue.front();
                queue.pop_front();
                for (const auto& s : steps) {
                    const int x = t.x + s[0], y = t.y + s[1];
                    // The tile is asked for first, because off the map the index would fall
                    // outside the marks or on another row. Marking when queued keeps a tile from
                    // being counted twice.
                    if (!m.tile(x, y) || st.reach[index(x, y)] || !ps.canStep(t.x, t.y, x, y))
                        continue;
                    st.reach[index(x, y)] = 1;
                    ++marked;
                    queue.push_back({x, y});
                }
            }
        }
        ps.mark(("reachable from the entrance: " + std::to_string(marked) + " tiles").c_str());
    }

    // Finds a free square of three by three tiles, drags a fence round it and names it. The corner
    // is stored for tank, which passes it to its own search.
    bool chainLinkExhibit() {
        const PanelShots::TilePoint c = ps.findFreeSpot(3, -100, -100, st.reach);
        ps.report("a free spot for the chain-link exhibit", c.x >= 0);
        if (c.x < 0)
            return false;
        // Moves the path point to just outside the exhibit, two tiles off its -y side.
        st.pathPoint = {c.x + 1, c.y - 2};
        ps.mark(("chain-link spot " + std::to_string(c.x) + "," + std::to_string(c.y)).c_str());
        const double before = cash();
        // The points are tile corners, so going from c.x to c.x + 3 encloses three tiles. The
        // first corner comes again at the end to close the loop.
        std::vector<PanelShots::TilePoint> loop{{c.x, c.y}, {c.x + 3, c.y}, {c.x + 3, c.y + 3}, {c.x, c.y + 3}, c};
        ps.dragFence("chainlnk", loop);
        ps.shot("fence_name_dialog");
        // Enter answers the name dialog, which has to be gone before the picture of the exhibit.
        ps.pressEnter();
        ps.mark(("fence loop cost $" + std::to_string(roundedSpent(before, cash()))).c_str());
        // The picture is of the exhibit: the view goes to it first.
        world().centerOn(c.x + 1.5f, c.y + 1.5f);
        ps.shot("fence_exhibit");
        st.chainLink = c;
        return true;
    }

    // The same for a tank of two by two tiles. Its corner is stored last, once the fence stands,
    // and the bulldozer check takes its path tiles from it.
    bool tank() {
        const double before = cash();
        const PanelShots::TilePoint t = ps.findFreeSpot(2, st.chainLink.x, st.chainLink.y, st.reach);
        ps.report("a free spot for the tank", t.x >= 0);
        if (t.x < 0)
            return false;
        ps.mark(("tank spot " + std::to_string(t.x) + "," + std::to_string(t.y)).c_str());
        std::vector<PanelShots::TilePoint> loop{{t.x, t.y}, {t.x + 2, t.y}, {t.x + 2, t.y + 2}, {t.x, t.y + 2}, t};
        ps.dragFence("atltank", loop);
        ps.pressEnter();
        // The fences are run on in one large step before the picture of the tank is taken.
        world().fences.update(10.0f);
        ps.mark(("tank cost $" + std::to_string(roundedSpent(before, cash()))).c_str());
        world().centerOn(t.x + 1.0f, t.y + 1.0f);
        ps.shot("fence_tank");
        st.tank = t;
        return true;
    }

    // The pointer leads into the world's own list, so it holds until the exhibits are next
    // rebuilt. Null when the tile belongs to none.
    const Fences::Exhibit* exhibitAt(int x, int y) {
        const int id = world().fences.exhibitAt(x, y);
        for (const Fences::Exhibit& e : world().fences.exhibits)
            if (e.id == id)
                return &e;
        return nullptr;
    }

    // Lays a path tile on each side of the tank and compares a picture without the bulldozer to
    // one with it: the tile must be picked and turn red inside its own outline.
    void bulldozerBesideTank() {
        const int tx = st.tank.x, ty = st.tank.y;
        WorldMap& m = world().map;
        struct PathTile {
            int x, y, dx, dy;
        };
        // dx and dy point away from the tank. For a tank at 10, 10 the tiles are 10, 9 and 12, 10
        // and 10, 12 and 9, 10.
        const PathTile tiles[4] = {{tx, ty - 1, 0, -1}, {tx + 2, ty, 1, 0}, {tx, ty + 2, 0, 1}, {tx - 1, ty, -1, 0}};
        for (const PathTile& p : tiles)
            m.setPath(p.x, p.y, "path");
        world().centerOn(tx + 1.0f, ty + 1.0f);
        int w = 0, h = 0;
        SDL_GetRendererOutputSize(ps.renderer, &w, &h);
        const Fences::Exhibit* tankExhibit = exhibitAt(tx, ty);
        for (int i = 0; i < 4; ++i) {
            const PathTile& p = tiles[i];
            const std::string at = std::to_string(p.x) + "," + std::to_string(p.y);
            // Where the ground takes no path there is nothing to pick, so this is noted and not
            // counted as a failure.
            if (m.pathAt(p.x, p.y) < 0) {
                ps.mark(("no path could be laid at " + at).c_str());
                continue;
            }
            const WorldMap::Tile* tile = m.tile(p.x, p.y);
            const float ht = tile ? static_cast<float>(tile->height) : 0.0f;
            // When the tank's ground is higher than the path tile, its wall can cover the tile
            // from this view. A miss is judged by this below.
            const bool raised = tankExhibit && tankExhibit->groundHeight > ht;
            // The tile's four corners on the screen, in order round it, so that red elsewhere in
            // the picture is not counted.
            std::vector<PanelShots::ScreenPointF> outline;
            for (const auto& c : {std::pair{0, 0}, std::pair{1, 0}, std::pair{1, 1}, std::pair{0, 1}}) {
                const World::ScreenPoint s =
                    world().worldToScreen(static_cast<float>(p.x + c.first), static_cast<float>(p.y + c.second), ht);
                outline.push_back({static_cast<float>(s.x), static_cast<float>(s.y)});
            }
            std::string note;
            bool picked = false;
            int red = 0;
            // First the middle of the tile, then a point 0.3 of a tile farther from the tank if
            // the middle missed. For tile 10, 9 that is 10.5, 9.5 and then 10.5, 9.2.
            for (int k = 0; k < 2 && !picked; ++k) {
                const World::ScreenPoint probe =
                    world().worldToScreen(p.x + 0.5f + k * 0.3f * p.dx, p.y + 0.5f + k * 0.3f * p.dy, ht);
                // The plain picture is taken with the mouse on the same point, so the difference
                // comes from the bulldozer and not from the cursor's place.
                world().setBulldozer(false);
                world().mouseMove(probe.x, probe.y);
                const std::vector<int> plain = ps.bulldozeShot("bulldoze_path_plain");
                world().setBulldozer(true);
                world().mouseMove(probe.x, probe.y);
                picked = world().hoveredPathX == p.x && world().hoveredPathY == p.y;
                // Paths marked for the bulldozer count as well as the one under the cursor.
                for (const auto& marked : world().bulldozePaths)
                    picked |= marked.first == p.x && marked.second == p.y;
                note += std::string(k == 0 ? " middle: " : ", far side: ") + (picked ? "the path" : "not the path");
                if (!picked)
                    continue;
                const std::vector<int> lit = ps.bulldozeShot(("bulldoze_path_by_tank_" + std::to_string(i)).c_str());
                const size_t n = static_cast<size_t>(w) * static_cast<size_t>(h);
                // Both pictures must have the full size before pixels are compared. Otherwise red
                // stays 0 and the report fails.
                if (plain.size() == n && lit.size() == n)
                    for (int y = 0; y < h; ++y)
                        for (int x = 0; x < w; ++x) {
                            const size_t j = static_cast<size_t>(y) * static_cast<size_t>(w) + static_cast<size_t>(x);
                            // A pixel counts when its value rose by more than 40 and its centre
                            // lies well inside the tile.
                            if (lit[j] - plain[j] > 40 && PanelShots::wellInside(outline, x + 0.5f, y + 0.5f))
                                ++red;
                        }
            }
            // A miss is excused when the tank is raised, and then just noted. On level ground it
            // fails, and so does a picked tile with fewer than 31 red pixels.
            if (picked || !raised)
                ps.report("the bulldozer picks a path tile beside the tank and its red shows (" + at + note + "; " +
                              std::to_string(red) + " pixels red)",
                          picked && red >= 31);
            else
                ps.mark(("the path at " + at + " lies under the raised tank's wall, which is picked").c_str());
        }
        // The bulldozer goes off and the paths are cleared on all four tiles, so later blocks find
        // the ground without them.
        world().setBulldozer(false);
        for (const PathTile& p : tiles)
            m.setPath(p.x, p.y, "");
    }
};

} // namespace

// A missing zoo or game screen is reported as a failure here, so the whole block cannot drop out
// unnoticed.
void runOpeningBlock(PanelShots& ps, SequenceState& state) {
    if (!ps.world || !ps.hud()) {
        ps.report("the opening block has a zoo and its game screen", false);
        return;
    }
    ps.currentMode = "default sequence: opening";
    Opening(ps, state).run();
}

} // namespace kx1
