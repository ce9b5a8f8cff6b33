// The default sequence's closing blocks: the running zoo saved and loaded back unchanged, directly and through
// the game menu's buttons; the menu's buttons and its opening and closing; leaving the game asking to save
// first (Yes, No and Cancel), a switched-off Save Game button, and saving from the menu; then in the test tank
// a land rock and a zebra refused while kelp and a hammerhead are taken, the hammerhead fed chum, a run-down
// filter serviced, and the guest meter against its formula. Every save goes to the run's output folder.

#include "checks/panelshots/DefaultSequence.h"
#include "foundation/Extras.h"
#include "gamescreen/UiGameScreen.h"
#include "gamescreen/UiOptions.h"
#include "save/SaveGame.h"
#include "ui/UiStatusImage.h"

#include <SDL.h>

#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

namespace kx1 {

namespace {

namespace fs = std::filesystem;

// Reports print their conditions as single digits, so a failed line shows which part let it down:
// a good save button and a bad load button come out as "buttons 10".
std::string flag(bool b) {
    return b ? "1" : "0";
}

// The error_code form doesn't throw on a failed lookup but answers false, so a missing file and a
// directory both count as "nothing was saved".
bool fileExists(const std::string& path) {
    std::error_code ec;
    return fs::is_regular_file(path, ec);
}

// Callers clear a path before a save so that a file left by an earlier run can't pass for a fresh
// one. A file that isn't there is no error, and other failures are dropped.
void removeFile(const std::string& path) {
    std::error_code ec;
    fs::remove(path, ec);
}

// Two entry points, each run on its own object by the functions at the end, so only SequenceState
// carries over: runSaves leaves the tank's id in st.endTank and runTankEnd reads it. The tank tile
// and the shark's id live just as long as the object; tankContents sets them and sharkFed uses
// them. Both arguments are kept by reference and must outlive it.
class Saves {
public:
    Saves(PanelShots& ps, SequenceState& state) : ps(ps), st(state) {}

    // The order matters: menuButtons ends with the game menu open, and saveClosesMenu fails unless
    // it finds it open.
    void runSaves() {
        roundTrip();
        menuRoundTrip();
        menuButtons();
        saveFirst();
        saveSwitchedOff();
        saveClosesMenu();
        // Looked up by name after the loads above, so the id belongs to the exhibits now in the
        // zoo. It stays -1 when no exhibit has that name.
        st.endTank = -1;
        for (const Fences::Exhibit& e : w().fences.exhibits)
            if (e.name == "Test Tank")
                st.endTank = e.id;
    }

    // The three tank steps need the exhibit and follow on from each other; the guest meter doesn't
    // use the tank, so it is checked either way.
    void runTankEnd() {
        if (w().fences.exhibit(st.endTank)) {
            tankContents();
            sharkFed();
            filterServiced();
        }
        guestMeter();
    }

private:
    PanelShots& ps;
    SequenceState& st;
    int tx = -1000000, ty = -1000000; // the tank tile
    int shark = -1;

    // Refreshes ps.world on each call, so go through w() again after a load instead of keeping a
    // reference across it. There is no null test here; the functions that start the blocks make
    // it.
    World& w() {
        ps.followWorld();
        return *ps.world;
    }
    UiGameScreen* hud() { return ps.hud(); }
    // The shell's hooks may be unset. A null simulation makes roundTrip count its save as failed
    // instead of dereferencing it.
    ZooSim* sim() { return ps.shell.zooSim ? ps.shell.zooSim() : nullptr; }
    std::string mapName() { return ps.shell.currentMap ? ps.shell.currentMap() : std::string(); }
    void steps(int n, float dt) {
        for (int i = 0; i < n; ++i)
            w().update(nullptr, dt, -1);
    }
    // A click on the button answers its own action id, on the press or on the frame after it.
    bool answers(int id) {
        UiElement* e = hud() ? hud()->find(id) : nullptr;
        if (!e)
            return false;
        const SDL_Rect r = e->bounds();
        // Presses the middle of the button: one at x 100 and 40 wide is pressed at x 120.
        const int first = hud()->input(std::vector<Input>{leftPress(r.x + r.w / 2, r.y + r.h / 2)});
        const int second = hud()->input(std::vector<Input>{});
        SDL_Log("[Check] button %d (shown %d, at %d,%d %dx%d, menu open %d) answers %d then %d", id,
                ps.isShown(id) ? 1 : 0, r.x, r.y, r.w, r.h, hud()->isPanelOpen(5) ? 1 : 0, first, second);
        // The first answer that isn't 0 decides, so a press giving a wrong id fails even if the
        // next frame gives the right one.
        return (first ? first : second) == id;
    }
    void closePanels() {
        if (hud())
            hud()->openCategory(0, "");
    }
    // The menu call is a toggle, so it is made only while the panel is shut; on an open menu it
    // would close it.
    void openGameMenu() {
        if (hud() && !hud()->isPanelOpen(5))
            hud()->toggleGameMenu();
    }
    std::vector<int>* queue() { return ps.shell.queuedActions; }
    void clearQueue() {
        if (queue())
            queue()->clear();
    }
    // With no hook set this reads as "not asked", the same as a shell that chose not to ask.
    bool askSaveFirst(int action) { return ps.shell.askSaveFirst && ps.shell.askSaveFirst(ps.resources, action); }

    void roundTrip() {
        const std::string path = ps.outDir + "/test.kx1save";
        const std::string before = ps.describeZoo();
        const std::string map = mapName();
        // The tests run left to right, so sim() and hud() are known to be there before they are
        // dereferenced for the save.
        const bool saved = sim() && hud() && SaveGame::save(path, w(), *sim(), *hud(), map);
        if (!saved)
            SDL_Log("[Save] save failed: %s", SaveGame::lastError().c_str());
        ps.report("saved the zoo (" + before + ")", saved && SaveGame::readScenarioOf(path) == map);
        bool loaded = false;
        if (saved) {
            // The map named in the save is loaded first and the save is then read over it. If the
            // map fails, the save isn't tried and loaded stays false.
            loaded = w().loadFreeform(SaveGame::readScenarioOf(path)) && SaveGame::load(path, &w(), sim(), hud());
            steps(3, 0.05f);
        }
        const std::string after = ps.describeZoo();
        SDL_Log("[Save] before %s", before.c_str());
        SDL_Log("[Save] after  %s", after.c_str());
        ps.shot("loaded_save");
        ps.report("loaded it back: all the same", loaded && after == before);
    }

    // Saves the zoo, changes it on purpose, loads the file and compares the two descriptions.
    // Without the changes in between, a load that did nothing would pass.
    void menuRoundTrip() {
        const int z = w().animals.typeIndex("animals/zebra.ai");
        // The zoo needs an animal for the removal further down to make a difference, so an empty
        // one gets a zebra in the first closed land exhibit that takes it. A negative result from
        // adopt is a refusal, and the next tile is tried.
        if (w().animals.members.empty() && z >= 0)
            for (const Fences::Exhibit& e : w().fences.exhibits) {
                if (e.isTank || !e.enclosed)
                    continue;
                bool adopted = false;
                for (const auto& [x, y] : e.tiles)
                    if (w().animals.adopt(z, true, x + 0.5f, y + 0.5f, &w().map, &w().fenceAnswers, false, -1) >= 0) {
                        adopted = true;
                        break;
                    }
                if (adopted)
                    break;
            }
        auto tankWalls = [this](int steps) {
            std::vector<int> tanks;
            // The ids are gathered first, so the walls aren't changed while the exhibit list is
            // being walked.
            for (const Fences::Exhibit& e : w().fences.exhibits)
                if (e.isTank)
                    tanks.push_back(e.id);
            for (int t : tanks)
                w().fences.adjustTankWalls(t, steps);
        };
        // Three steps up before the save and two down after it: if the walls take both changes in
        // full, the file holds +3 while the running zoo stands at +1, and the load has to bring
        // back +3.
        tankWalls(3);
        const std::string menuPath = ps.outDir + "/menu_save.kx1save";
        removeFile(menuPath);
        closePanels();
        if (hud())
            hud()->toggleGameMenu();
        ps.shot("menu_save_open");
        // This tests only which id the click answers. The save that is compared goes through the
        // shell's hook below, which takes the path in the output folder.
        const bool saveButton = answers(1502);
        const std::string menuBefore = ps.describeZoo();
        const bool written = ps.shell.saveRunningZoo && ps.shell.saveRunningZoo(menuPath) && fileExists(menuPath);
        if (!written)
            SDL_Log("[Save] save failed: %s", SaveGame::lastError().c_str());
        tankWalls(-2);
        if (!w().animals.members.empty())
            w().animals.remove(w().animals.members.front().id);
        openGameMenu();
        ps.shot("menu_load_open");
        const bool loadButton = answers(1501);
        const bool read = ps.shell.loadSavedZoo && ps.shell.loadSavedZoo(ps.resources, menuPath);
        // describeZoo is called on ps directly and not through w(), so the world must be brought
        // up to date here. The description is taken before the steps, so that passing time can't
        // make it differ.
        ps.followWorld();
        const std::string menuAfter = ps.describeZoo();
        steps(3, 0.05f);
        SDL_Log("[Save] menu before %s", menuBefore.c_str());
        SDL_Log("[Save] menu after  %s", menuAfter.c_str());
        ps.shot("menu_loaded");
        const bool same = menuBefore == menuAfter;
        ps.report("the game menu saves and loads the zoo: buttons " + flag(saveButton) + flag(loadButton) +
                      ", written " + flag(written) + ", read " + flag(read) + ", same " + flag(same),
                  saveButton && loadButton && written && read && same);
    }

    void menuButtons() {
        // Taken and dropped, so that events from the earlier steps don't carry into the menu
        // checks.
        w().animals.takeEvents();
        closePanels();
        if (hud())
            hud()->toggleGameMenu();
        ps.shot("escmenu2");
        ps.report("main menu button", answers(1503));
        ps.report("exit game button", answers(1504));
        if (hud())
            hud()->toggleGameMenu();
        ps.report("esc closes the game menu", hud() && !hud()->isPanelOpen(5));
        // This second toggle also leaves the menu open for the checks that follow.
        if (hud())
            hud()->toggleGameMenu();
        ps.report("esc opens the game menu", hud() && hud()->isPanelOpen(5));
    }

    void saveFirst() {
        // One way of leaving the game: the action its button answers, the string id of the
        // question expected for it, and its name in the report.
        struct Row {
            int action, textId;
            const char* label;
        };
        const std::string firstPath = ps.outDir + "/save_first.kx1save";
        // Each action is asked about three times, as an answer closes the question: first Cancel,
        // then No, then Yes. The queue is emptied between them so that one answer's action can't
        // count for the next.
        for (const Row row : {Row{1504, 151, "exit game"}, Row{1503, 153, "main menu"}, Row{1501, 152, "load game"}}) {
            UiGameScreen* h = hud();
            if (!h || !queue()) {
                ps.report(std::string(row.label) + " asks to save first: no game screen", false);
                continue;
            }
            // The queue must hold exactly this one action afterwards; a second or repeated entry
            // fails the comparison.
            const std::vector<int> expected{row.action};
            clearQueue();
            const bool asked = askSaveFirst(row.action);
            const std::string text = ps.resources ? ps.resources->getString(row.textId) : std::string();
            // The text must not be empty, or a string that can't be found would match a dialog
            // with no text.
            const bool textOk = h->dialogOpen() && h->dialogText() == text && !text.empty();
            bool buttons = ps.isShown(45010) && ps.isShown(45011) && ps.isShown(45013) && !ps.isShown(45012);
            if (row.action == 1504) {
                ps.shot("save_first_question");
                // The three buttons must be evenly spaced to within one unit: at 100, 180 and 260
                // the gap is 80 and the difference 0, while a third one at 262 is 2 out and fails.
                // Measured for the first row only.
                const int gap = ps.elementX(45011) - ps.elementX(45010);
                buttons = buttons && gap >= 1 && std::abs(ps.elementX(45013) - ps.elementX(45011) - gap) <= 1;
            }
            h->cancelDialog();
            const bool cancelStays = !h->dialogOpen() && queue()->empty();
            askSaveFirst(row.action);
            h->answerDialog(false);
            const bool noGoesOn = !h->dialogOpen() && *queue() == expected;
            clearQueue();
            removeFile(firstPath);
            // Sends the save made by Yes to the output folder. The path is cleared again straight
            // after the answer, so it doesn't redirect later saves.
            if (ps.shell.saveFirstPath)
                *ps.shell.saveFirstPath = firstPath;
            askSaveFirst(row.action);
            h->answerDialog(true);
            if (ps.shell.saveFirstPath)
                ps.shell.saveFirstPath->clear();
            const bool yesSaves = fileExists(firstPath) && *queue() == expected;
            clearQueue();
            removeFile(firstPath);
            ps.report(std::string(row.label) + " asks to save first (" + std::to_string(row.textId) + "): asked " +
                          flag(asked && textOk) + ", Yes/No/Cancel " + flag(buttons) + ", Cancel stays " +
                          flag(cancelStays) + ", No goes on " + flag(noGoesOn) + ", Yes saves then goes on " +
                          flag(yesSaves),
                      asked && textOk && buttons && cancelStays && noGoesOn && yesSaves);
        }
    }

    // With the save button disabled the shell must not ask. A missing button fails the check, and
    // a found one also proves that hud() isn't null for the dialog test. The button is enabled
    // again for the next check.
    void saveSwitchedOff() {
        UiElement* save = hud() ? hud()->find(1502) : nullptr;
        if (save)
            save->setDisabled(true);
        const bool asked = askSaveFirst(1504);
        ps.report("Save Game switched off: Exit Game isn't asked", save && !asked && !hud()->dialogOpen());
        if (save)
            save->setDisabled(false);
    }

    void saveClosesMenu() {
        const std::string path = ps.outDir + "/save_first.kx1save";
        // Read before the save, because the check is that the menu goes from open to closed; one
        // already shut would otherwise pass.
        const bool open = hud() && hud()->isPanelOpen(5);
        if (ps.shell.saveFromMenu)
            ps.shell.saveFromMenu(path);
        ps.report("Save Game saved: Game Options closes", open && fileExists(path) && hud() && !hud()->isPanelOpen(5));
        removeFile(path);
        openGameMenu();
    }

    const Fences::Exhibit* tank() { return w().fences.exhibit(st.endTank); }

    void tankContents() {
        // Moves only the fences on, by thirty steps of 1.0, without running the rest of the world.
        for (int i = 0; i < 30; ++i)
            w().fences.update(1.0f);
        // Takes the first tank tile that isn't by the gate; tx and ty keep their far-off start
        // value if there is none.
        if (const Fences::Exhibit* t = tank())
            for (const auto& [x, y] : t->tiles)
                if (!w().fences.byGate(*t, x, y)) {
                    tx = x, ty = y;
                    break;
                }
        // A result of 0 means the object fits. The reason is read at once, before the kelp's own
        // test can replace it.
        const int rock = w().objectFit("scenery/other/lrock1.ai", tx + 0.5, ty + 0.5, 4);
        const int reason = w().fitMessage;
        const int kelp = w().objectFit("scenery/foliage/kelp.ai", tx + 0.5, ty + 0.5, 4);
        ps.report("in a tank: no land rock (" + std::to_string(reason) + "), kelp yes",
                  rock != 0 && reason == 10559 && kelp == 0);

        const int zebra = w().animals.adopt(w().animals.typeIndex("animals/zebra.ai"), false, tx + 0.5f, ty + 0.5f,
                                            &w().map, &w().fenceAnswers, false, -1);
        // Read before the hammerhead is adopted, since that adoption gives a verdict of its own.
        const int zebraReason = w().animals.placeVerdict;
        int minX = 1 << 30, minY = 1 << 30, maxX = -1, maxY = -1;
        if (const Fences::Exhibit* t = tank())
            for (const auto& [x, y] : t->tiles)
                minX = std::min(minX, x), minY = std::min(minY, y), maxX = std::max(maxX, x), maxY = std::max(maxY, y);
        // The middle of the tank's bounding box. The 1 counts the far tile's own width: tiles 10
        // to 13 cover 10 to 14, and (10 + 13 + 1) * 0.5 is 12.
        shark = w().animals.adopt(w().animals.typeIndex("animals/hhshark.ai"), true, (minX + maxX + 1) * 0.5f,
                                  (minY + maxY + 1) * 0.5f, &w().map, &w().fenceAnswers, false, -1);
        // A zebra that was taken after all is removed again, so that it doesn't stay for the
        // feeding check.
        if (zebra >= 0)
            w().animals.remove(zebra);
        ps.report("a zebra not in a tank (" + std::to_string(zebraReason) + "), a hammerhead in it",
                  zebra < 0 && zebraReason == 10553 && shark >= 0);
    }

    void sharkFed() {
        if (Animals::Member* s = w().animals.member(shark))
            s->hunger = 80;
        // Clears the food already in the tank, so that chum seen below was put there during this
        // check.
        w().piles.removeKind(st.endTank, 0);
        bool chum = false;
        float eaten = 0;
        // At most 3000 steps of 0.1, or 300 seconds of game time, ending early if the shark is
        // gone.
        for (int i = 0; i < 3000 && w().animals.member(shark); ++i) {
            steps(1, 0.1f);
            // Once seen, chum stays true, as the pile may be eaten up before the loop ends. The
            // amount eaten is the drop from 80, so a hunger of 60 gives the 20 needed.
            for (const Piles::Pile& p : w().piles.piles)
                chum = chum || (p.kind == 0 && p.exhibit == st.endTank && p.name == "chum");
            if (const Animals::Member* s = w().animals.member(shark))
                eaten = 80 - s->hunger;
            if (chum && eaten >= 20)
                break;
        }
        w().centerOn(tx + 0.5f, ty + 0.5f);
        ps.shot("shark_fed");
        ps.report("the hammerhead fed chum by its specialist and eats it (" + std::to_string(static_cast<int>(eaten)) +
                      ")",
                  chum && eaten >= 20);
        if (shark >= 0 && w().animals.member(shark))
            w().animals.remove(shark);
        w().animals.takeEvents();
    }

    void filterServiced() {
        Fences& f = w().fences;
        // Only a tank without a filter gets one here. The 9 by 9 tiles around the tank's first
        // tile are tried, and a spot counts only if the filter would fit and belong to this tank.
        if (f.filters.empty()) {
            const auto first = tank()->tiles.begin();
            for (int dy = -4; dy <= 4 && f.filters.empty(); ++dy)
                for (int dx = -4; dx <= 4 && f.filters.empty(); ++dx) {
                    const int px = first->first + dx, py = first->second + dy;
                    int which = -1;
                    if (f.filterFits(px, py, w().map, &which) == 0 && which == st.endTank)
                        f.placeFilter(px, py, w().map);
                }
            w().rebuildIndex();
        }
        if (f.filters.empty())
            return;
        f.filters.front().health = 2;
        const int fx = f.filters.front().x, fy = f.filters.front().y;
        bool hasWorker = false;
        // The type is checked against the list before it is used as an index, because a negative
        // one would turn into a huge size_t.
        for (const Staff::Member& m : w().staff.members)
            if (m.type >= 0 && m.type < static_cast<int>(w().staff.types.size()) &&
                w().staff.types[static_cast<size_t>(m.type)].kind == Staff::Maintenance)
                hasWorker = true;
        if (!hasWorker) {
            const int type = w().staff.typeIndex("staff/maint.ai");
            // Tries rows of growing width on the lower-y side of the filter, from 2 to 9 tiles
            // off, until a hire succeeds: at d = 2 that is five tiles, from fx - 2 to fx + 2.
            for (int d = 2; d <= 9 && !hasWorker && type >= 0; ++d)
                for (int dx = -d; dx <= d && !hasWorker; ++dx)
                    hasWorker = w().staff.hire(type, fx + dx + 0.5f, fy - d + 0.5f, w().map, w().fences, 0) >= 0;
        }
        const auto ft = f.filterTypes.find("scenery/other/filter1.ai");
        const float full = static_cast<float>(ft != f.filterTypes.end() ? ft->second.startingHealth
                                                                        : f.defaultFilterType.startingHealth);
        bool serviced = false;
        // Waits until the health is within 0.01 of full, as an exact float comparison might never
        // be met, for at most 300 seconds. The worker's status is remembered once seen, because it
        // can change again before the loop ends.
        for (int i = 0; i < 3000 && !f.filters.empty() && full - 0.01f > w().fences.filters.front().health; ++i) {
            steps(1, 0.1f);
            for (const Staff::Member& m : w().staff.members)
                serviced = serviced || m.statusText == 10515;
        }
        const float health = w().fences.filters.empty() ? 0 : w().fences.filters.front().health;
        ps.report("a run-down filter serviced by a maintenance worker (health " +
                      std::to_string(static_cast<int>(health)) + ")",
                  serviced && !(full - 0.01f > health));
    }

    // Gives -1 when the element is missing or isn't a status image, so a missing meter can't be
    // taken for the 0 expected of an empty zoo.
    int meterValue() {
        UiStatusImage* meter = hud() ? dynamic_cast<UiStatusImage*>(hud()->find(1013)) : nullptr;
        return meter ? meter->value : -1;
    }

    void guestMeter() {
        if (!hud() || !ps.world)
            return;
        w().guests.clear();
        // The meter follows the HUD's own refresh, which runs a few times a second of real time.
        SDL_Delay(4100);
        if (ps.shell.worldInputs)
            ps.shell.worldInputs(ps.renderer, ps.resources, {});
        const int empty = meterValue();
        // A negative entrance means none is set. The guests get one at 40, 40 for this check, and
        // it is unset again at the end.
        const bool gateSet = w().guests.entranceX < 0;
        if (gateSet)
            w().guests.entranceX = w().guests.entranceY = 40;
        for (int i = 0; i < 3; ++i)
            w().guests.admit(0.0);
        SDL_Delay(4100);
        if (ps.shell.worldInputs)
            ps.shell.worldInputs(ps.renderer, ps.resources, {});
        const Guests::Census c = w().guests.census();
        const int shows = meterValue();
        SDL_Log("[Check] guest meter: empty %d, %d guests in the zoo averaging %d shows %d", empty, c.live, c.happiness,
                shows);
        auto percent = [this](int value, int count) {
            return ps.shell.meterPercent ? ps.shell.meterPercent(value, count) : -1;
        };
        // The fixed cases by hand: an average of -1 gives 99 * 100 / 200 = 49.5, cut to 49; 0
        // gives 50; and 37 with no guests gives 0. The meter on screen must then agree with the
        // same function for the real census.
        ps.report("the guest meter: (the guests' whole-number average + 100) x 100 / 200, 0 with none (0x41d15d)",
                  empty == 0 && percent(-1, 1) == 49 && percent(0, 2) == 50 && percent(37, 0) == 0 && c.live >= 1 &&
                      shows == percent(c.happiness, c.live));
        if (gateSet)
            w().guests.entranceX = w().guests.entranceY = -1;
    }
};

} // namespace

void runSaveBlock(PanelShots& ps, SequenceState& state) {
    if (!ps.world || !ps.hud())
        return;
    // The game menu under test is the Game Options panel; with the options window switched on the game screen
    // shows that window in its place, so the switch is off for this block and put back after it.
    ValueGuard<bool> panelMenu(ExtraFlags::optionswindow, false);
    // Turning the switch off doesn't shut a window that is already open, so that is closed by
    // hand.
    if (UiGameScreen* h = ps.hud(); h && h->optionsOpen())
        h->optionsWindow->close();
    Saves(ps, state).runSaves();
}

// Needs runSaveBlock to have run before it with the same state, which is where the tank's id comes
// from. The HUD isn't required here, as guestMeter tests for it itself.
void runTankEndBlock(PanelShots& ps, SequenceState& state) {
    if (ps.world)
        Saves(ps, state).runTankEnd();
}

} // namespace kx1
