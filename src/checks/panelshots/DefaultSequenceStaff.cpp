// The default sequence's staff blocks: ambient birds, then a maintenance worker and a keeper hired by the
// chain-link exhibit and the staff windows (the staff panel, the Staff List, the Hire Staff panel and its info
// plaque); the keeper's job assignment and the Exhibit List's pages; the staff at work (a worn fence mended,
// a keeper's visit, litter swept, a marine specialist in a dirty tank); the developer console, the occupancy
// index, staff routes and the recovery team's helicopter base.

#include "animals/Pathfinder.h"
#include "checks/panelshots/DefaultSequence.h"
#include "foundation/ResourceManager.h"
#include "gamescreen/UiGameScreen.h"
#include "render/RenderScale.h"
#include "ui/UiButton.h"
#include "ui/UiListBox.h"
#include "zoo/ZooSim.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

namespace kx1 {

namespace {

std::string digit(bool b) {
    return b ? "1" : "0";
}

// Drives the real game screen and world through the staff scenes, and reports a verdict or takes a
// shot after each step. hireStaff fills worker and keeper, and the later blocks look members up
// again by those ids. The world carries over between blocks: what one block hires, fences or
// assigns is still there for the next unless that block undoes it, so changing the order changes
// the results.
class StaffBlocks {
public:
    // Dereferences both the HUD and the world, so neither may be null; runStaffBlocks tests them
    // before it builds the object. Only references are kept, so the harness and the sequence state
    // must outlive it.
    StaffBlocks(PanelShots& ps, SequenceState& state) : ps(ps), st(state), hud(*ps.hud()), w(*ps.world) {}

    // Without both hires nothing after hireStaff can run, so a false result ends the sequence and
    // leaves st.staffHired untouched. The wage check has to stay ahead of staffAtWork, because
    // marineSpecialist hires a further member there and the total of the first two would no longer
    // be the whole bill.
    void run() {
        ambientBirds();
        if (!hireStaff())
            return;
        st.staffHired = true;
        staffWindows();
        keeperAssignment();
        exhibitListPages();
        wornFence();
        staffSheet();
        ps.report("monthly wages $1100", w.staff.monthlyCost() == 1100);
        staffAtWork();
        consoleAndRoutes();
    }

private:
    PanelShots& ps;
    SequenceState& st;
    UiGameScreen& hud;
    World& w;
    // Copied from st.chainLink in hireStaff. A negative cx means there is no such exhibit, and the
    // search for hiring spots is then skipped.
    int cx = -1, cy = -1;
    // Member ids, not list positions; -1 until hireStaff has clicked them into the world.
    int worker = -1, keeper = -1;

    Fences& fences() { return w.fences; }
    Staff& staff() { return w.staff; }
    // Null when the shell has no zooSim callback. cash() then reads 0 both before and after
    // hiring, so the amount spent comes out as 0 and the payment verdict fails instead of
    // crashing.
    ZooSim* sim() { return ps.shell.zooSim ? ps.shell.zooSim() : nullptr; }
    double cash() { return sim() ? sim()->cash : 0; }
    // Passes a world click's result on to the shell, so that a simulated click has the same
    // follow-up as one the shell handles itself. hireStaff and base() rely on it; without the
    // callback the result is dropped.
    void handle(const World::ToolResult& r) {
        if (ps.shell.handleToolResult)
            ps.shell.handleToolResult(r, ps.resources);
    }
    // Gives the game screen an input pass with no events. The blocks call it after opening or
    // closing a category or dropping a selection, before they read the widgets or take a shot.
    void input() { hud.input(std::vector<Input>{}); }
    // The member of the open staff window: the helicopter window keeps its own.
    int shownMember() const { return hud.isPanelOpen(1400) ? hud.shownHelicopter : hud.shownStaff; }
    void closeAll() { hud.openCategory(0, ""); }
    // Takes a point in tile units, not a tile index; callers that mean a whole tile add 0.5 to
    // test its centre.
    bool standable(float x, float y) { return !staff().blocked(x, y, w.map, fences()); }
    // Also false when the element is missing or is no UiButton. A check that a button is not
    // selected therefore needs exists() beside it where a missing button must fail, as in
    // keeperAssignment.
    bool buttonSelected(int id) {
        const auto* b = dynamic_cast<const UiButton*>(hud.find(id));
        return b && b->isSelected();
    }
    bool exists(int id) { return hud.find(id) != nullptr; }
    // Null when the element is missing or is not a list box, so each caller tests the result
    // before use.
    UiListBox* list(int id) { return dynamic_cast<UiListBox*>(hud.find(id)); }
    // One left press on a list's first row, fed to the game screen alone.
    void pressFirstRow(UiListBox& l) {
        // Aims at the middle of the list's width and at half a row below a 2 pixel top margin:
        // with a row height of 16 the press lands 10 pixels under the list's top edge.
        const SDL_Rect r = l.bounds();
        hud.input(std::vector<Input>{leftPress(r.x + r.w / 2, r.y + 2 + l.rowHeight / 2)});
    }
    // Console numbers: enclosed exhibits and staff members counted from 1 in list order; 0 when not listed.
    int exhibitNumber(int id) {
        int n = 0;
        for (const Fences::Exhibit& e : fences().exhibits)
            if (e.enclosed) {
                ++n;
                if (e.id == id)
                    return n;
            }
        return 0;
    }
    // The number is the member's position in the list plus one, so it holds only as long as the
    // list stays as it is; callers work it out just before the console command that uses it.
    int staffNumber(int id) {
        for (size_t i = 0; i < staff().members.size(); ++i)
            if (staff().members[i].id == id)
                return int(i) + 1;
        return 0;
    }
    // The result points into the fences' own exhibit list. Callers that go on to lay tanks or step
    // the world copy the id first and look the exhibit up again by it.
    const Fences::Exhibit* landExhibit() {
        for (const Fences::Exhibit& e : fences().exhibits)
            if (e.enclosed && !e.isTank)
                return &e;
        return nullptr;
    }
    // Saves the render output as a BMP in the output folder. A sheet that a switch asked for and that could not
    // be written fails the run: a failed verdict names it, the log line its path.
    void saveOutput(const char* name) {
        const std::string path = (std::filesystem::path(ps.outDir) / name).string();
        int width = 0, height = 0;
        // The deleter frees the surface on every way out. The pointer stays null when the output
        // size can't be read or is empty, and the next test then goes to the read-back message
        // without touching the pixels.
        std::unique_ptr<SDL_Surface, decltype(&SDL_FreeSurface)> argb(nullptr, SDL_FreeSurface);
        if (SDL_GetRendererOutputSize(ps.renderer, &width, &height) == 0 && width > 0 && height > 0)
            argb.reset(SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888));
        if (!argb ||
            RenderScale::readPixels(ps.renderer, nullptr, SDL_PIXELFORMAT_ARGB8888, argb->pixels, argb->pitch) != 0) {
            SDL_Log("[PanelShots] can't read back %s: %s", path.c_str(), SDL_GetError());
        } else if (SDL_SaveBMP(argb.get(), path.c_str()) != 0) {
            SDL_Log("[PanelShots] can't write %s: %s", path.c_str(), SDL_GetError());
        } else {
            // Success leaves here without a verdict; both failure branches fall through to the
            // failed report below.
            return;
        }
        ps.report(std::string("wrote ") + name, false);
    }

    // Ambient birds.
    void ambientBirds() {
        // The sky is emptied first, so that the first shot shows no birds and the count further
        // down rests on the two launched here. A type name that isn't loaded gives -1, launch
        // skips it, and the count of at least two then fails.
        Ambient& sky = w.ambient;
        sky.clear();
        ps.shot("ambient_none");
        auto kind = [&](const char* name) {
            for (size_t i = 0; i < sky.types.size(); ++i)
                if (sky.types[i].name == name)
                    return int(i);
            return -1;
        };
        auto launch = [&](int type, float x, float y, float vx, float vy) {
            if (type < 0)
                return;
            Ambient::Flyer f;
            f.type = type;
            f.x = x;
            f.y = y;
            f.vx = vx;
            f.vy = vy;
            // Far longer than the single 0.3 update that follows, so that the birds do not run out
            // of time before the shot.
            f.timeLeft = 1e6f;
            sky.flyers.push_back(f);
        };
        launch(kind("seagull"), 16, 38, 1.0f, 0.3f);
        launch(kind("crow"), 20, 44, -0.6f, 0.8f);
        sky.update(0.3f, w.map);
        ps.report("birds fly over", sky.flyers.size() >= 2);
        // Optional dump for looking at the art, off unless the environment variable is set. Six
        // frames are drawn in two directions at sixfold scale, 36 units apart: frame 0 at pixel
        // 120, frame 5 at pixel 1200. If the animation is missing the loop does nothing and the
        // plain background is saved.
        if (std::getenv("KX_DUMP_AMBIENT")) {
            Animation* gull = ps.resources->ownAnimation("animals/seagull/m/idle/idle");
            SDL_SetRenderDrawColor(ps.renderer, 90, 70, 50, 255);
            SDL_RenderClear(ps.renderer);
            RenderScale::setScale(ps.renderer, 6, 6);
            for (int frame = 0; gull && frame < 6; ++frame) {
                gull->draw(ps.renderer, float(20 + 36 * frame), 40, CompassDirection::SE, nullptr, frame);
                gull->draw(ps.renderer, float(20 + 36 * frame), 90, CompassDirection::SW, nullptr, frame);
            }
            // The scale belongs to the renderer and would carry over to later drawing, so it goes
            // back to 1 before the picture is saved and the next shot is taken.
            RenderScale::setScale(ps.renderer, 1, 1);
            saveOutput("seagull_frames.bmp");
        }
        ps.shot("ambient_birds");
    }

    // Needs all four tile centres of the 2 by 2 block from (x, y) to be free. hireStaff clicks the
    // corner the four share, (x + 1, y + 1), which leaves open ground on each side of the new
    // member.
    bool staffSpot(int x, int y) {
        return standable(x + 0.5f, y + 0.5f) && standable(x + 1.5f, y + 0.5f) && standable(x + 0.5f, y + 1.5f) &&
               standable(x + 1.5f, y + 1.5f);
    }

    // Finds two free spots, hires a maintenance worker and a keeper by simulated mouse clicks,
    // then lets the staff walk. Returns false when there are not two spots or when either member
    // can't be found afterwards; bad names, costs or walking only fail their own verdicts.
    bool hireStaff() {
        cx = st.chainLink.x;
        cy = st.chainLink.y;
        const int maintType = staff().typeIndex("staff/maint.ai");
        const int keeperType = staff().typeIndex("staff/keeper.ai");
        std::vector<PanelShots::TilePoint> spots;
        // Searches growing squares round the tile (cx + 1, cy - 2), so near spots win. The second
        // spot must be at least 4 tiles away, counted along x plus y. If the centre (21, 38)
        // itself is free, squares 0 and 1 reach a distance of 2 at most, and the first candidate
        // of square 2, (19, 36), is 2 + 2 = 4 away and is taken if it is free.
        for (int r = 0; r <= 19 && spots.size() < 2 && cx >= 0; ++r)
            for (int dy = -r; dy <= r && spots.size() < 2; ++dy)
                for (int dx = -r; dx <= r && spots.size() < 2; ++dx) {
                    const int x = cx + 1 + dx, y = cy - 2 + dy;
                    if (!staffSpot(x, y))
                        continue;
                    if (!spots.empty() && std::abs(x - spots[0].x) + std::abs(y - spots[0].y) < 4)
                        continue;
                    if (std::find(spots.begin(), spots.end(), PanelShots::TilePoint{x, y}) == spots.end())
                        spots.push_back({x, y});
                }
        ps.report("staff types loaded", maintType >= 0 && keeperType >= 0 && staff().types.size() >= 5);
        if (spots.size() < 2) {
            ps.report("open ground for staff", false);
            return false;
        }
        // Read before the clicks, as the price is checked through the drop in cash: both first
        // months together must come to 1100.
        const double before = cash();
        // Goes through the world's mouse handling instead of calling staff().hire. The move comes
        // before the press so that the ghost stands at the spot when its shot is taken, and
        // selecting type -1 afterwards puts the tool away so that later clicks don't hire again.
        // The id comes back in the click result's openStaff.
        auto hire = [&](int type, PanelShots::TilePoint s, const char* ghostShot) {
            w.selectStaff(type, 0);
            const World::ScreenPoint p = w.tileToScreen(s.x + 1, s.y + 1);
            w.mouseMove(p.x, p.y);
            if (ghostShot)
                ps.shot(ghostShot);
            const World::ToolResult r = w.mouseDown(p.x, p.y);
            handle(r);
            w.selectStaff(-1, 0);
            return r.openStaff;
        };
        worker = hire(maintType, spots[0], "staff_hire_ghost");
        keeper = hire(keeperType, spots[1], nullptr);
        const long spent = std::lround(before - cash());
        ps.report("hired, first month paid ($" + std::to_string(spent) + ")",
                  worker >= 0 && keeper >= 0 && spent == 1100);
        const Staff::Member* m = staff().member(worker);
        ps.report("named " + (m ? m->name : std::string("?")), m && m->name == "Maintenance Worker 1");
        ps.shot("staff_hired");
        if (!m || !staff().member(keeper)) {
            ps.report("staff hired for the rest of the staff tests", false);
            return false;
        }
        // The start position is copied out, and the member is looked up again after the steps.
        const float x0 = m->x, y0 = m->y;
        // Sixty steps of 0.1 make 6 units of staff time. The verdict measures the straight
        // distance from start to end, so a worker who wandered and came back to within 0.3 of a
        // tile would count as not having walked.
        for (int i = 0; i < 60; ++i)
            staff().update(0.1f, w.map, fences());
        ps.shot("staff_walking");
        const Staff::Member* moved = staff().member(worker);
        ps.report("staff walk about", moved && std::hypot(moved->x - x0, moved->y - y0) > 0.3f);
        return true;
    }

    // Works through the staff panel, the Staff List and the Hire Staff panel in turn. It needs the
    // worker from hireStaff, and closes everything at the end so that keeperAssignment starts with
    // no window open.
    void staffWindows() {
        hud.showStaff(worker);
        ps.shot("staff_panel");
        ps.click(3565);
        ps.shot("staff_panel_duties");

        hud.openCategory(31, "");
        hud.refreshStaff();
        ps.shot("staff_list");
        if (UiListBox* l = list(4205); l && !l->rows.empty()) {
            pressFirstRow(*l);
            // The row's press opens the picked member's staff window.
            const int picked = hud.isPanelOpen(17) ? hud.shownStaff : -1;
            const size_t count = staff().members.size();
            Input del;
            del.category = 2;
            del.kind = 11;
            del.key = 127;
            hud.input(std::vector<Input>{del});
            // Should a dialog come up after all, the verdict fails, but the dialog is still
            // answered with false so that it neither removes the member nor stays open over the
            // following steps.
            const bool dialog = hud.dialogOpen();
            if (dialog)
                hud.answerDialog(false);
            ps.report("Delete on the Staff List does nothing (0x61841d never fired, measured; picked " +
                          std::to_string(picked) + ")",
                      picked >= 0 && !dialog && staff().member(picked) && staff().members.size() == count &&
                          hud.isPanelOpen(17));
        } else {
            ps.report("Delete on the Staff List does nothing (no rows)", false);
        }

        hud.openCategory(10, "");
        input();
        ps.shot("hire_staff");
        // The panel's choice is the type's file path. The title is found by matching that path
        // among the loaded types, and is compared with the plaque's heading further down.
        const std::string entry = hud.staffToHire();
        std::string title;
        for (const Staff::Type& t : staff().types)
            if (t.path == entry && ps.resources)
                title = ps.resources->getString(t.nameId);
        const bool pick = !entry.empty() && !ps.isHidden(3610) && !ps.isHidden(3612) && !ps.isHidden(3620) &&
                          exists(3699) && !ps.isDisabled(3699) && !ps.uiText(3611).empty();
        ps.click(3699);
        ps.shot("hire_staff_plaque");
        const std::string plaqueTitle = ps.uiText(40001);
        const bool plaque =
            hud.isPanelOpen(33) && buttonSelected(3699) && plaqueTitle == title && ps.uiText(40003).size() > 40;
        // Dropping the selection must empty the panel's fields and disable the info button, yet
        // leave the plaque open; only closing the panel shuts it. The letGo and close checks keep
        // these two apart.
        hud.dropSelection();
        input();
        ps.shot("hire_staff_let_go");
        const bool letGo = hud.staffToHire().empty() && ps.isHidden(3610) && ps.isHidden(3612) && ps.isHidden(3620) &&
                           ps.uiText(3611).empty() && ps.uiText(3613).empty() && ps.isDisabled(3699) &&
                           hud.isPanelOpen(33);
        closeAll();
        input();
        const bool close = !hud.isPanelOpen(33) && !buttonSelected(3699);
        hud.openCategory(10, "");
        input();
        ps.shot("hire_staff_again");
        // Opening the panel again must pick the same entry as the first time, although the
        // selection was dropped in between.
        const bool again = hud.staffToHire() == entry && !ps.isHidden(3610);
        ps.click(3699);
        const bool plaque2 = hud.isPanelOpen(33);
        ps.shot("hire_staff_plaque2");
        ps.click(3699);
        const bool closed = !hud.isPanelOpen(33) && !buttonSelected(3699);
        // The seven digits follow the order of the checks in the condition, so a failed run shows
        // which step broke: 1101111 means that only the letting go went wrong.
        ps.report("Hire Staff: pick, info plaque, right click lets go, close shuts the plaque, reopen picks again "
                  "(#270; " +
                      entry + " \"" + plaqueTitle + "\" " + digit(pick) + digit(plaque) + digit(letGo) + digit(close) +
                      digit(again) + digit(plaque2) + digit(closed) + ")",
                  pick && plaque && letGo && close && again && plaque2 && closed);
        closeAll();
        input();
    }

    // Tests the Assign button first, then gives the keeper an exhibit directly and follows the
    // pick from the keeper's window to the Exhibit List. The keeper's exhibits are cleared at the
    // end, so that the console's assign command in staffAtWork starts from an unassigned keeper.
    // Without a gated exhibit it returns before it has assigned anything.
    void keeperAssignment() {
        hud.showStaff(keeper);
        ps.shot("staff_panel_keeper");
        // Assign is clicked on, off and on again, because the last step needs picking to be active
        // for Remove All (3580) to end it. World state and button state are both tested each time,
        // so that one changing without the other fails.
        ps.click(3578);
        const bool first = w.assignStaff >= 0 && buttonSelected(3578) && buttonSelected(3564);
        ps.click(3578);
        const bool second = w.assignStaff < 0 && exists(3578) && !buttonSelected(3578);
        ps.click(3578);
        ps.shot("staff_assign_on");
        ps.click(3580);
        const bool third = w.assignStaff < 0 && exists(3578) && !buttonSelected(3578);
        ps.report("Assign toggles picking exhibits, brings up Job Assignment; Remove All ends it",
                  first && second && third);

        // Takes the first enclosed land exhibit that has a gate in its fence. The gate is required
        // because the view test below measures against the tile outside it.
        int exhibit = -1;
        for (const Fences::Exhibit& e : fences().exhibits) {
            if (!e.enclosed || e.isTank || e.isShowTank)
                continue;
            for (const auto& [edge, piece] : fences().pieces)
                if (piece.isGate && fences().exhibitOf(edge) == e.id) {
                    exhibit = e.id;
                    break;
                }
            if (exhibit >= 0)
                break;
        }
        Staff::Member* k = staff().member(keeper);
        if (exhibit < 0 || !k) {
            ps.report("keeper's exhibit picked: an exhibit with a gate to give the keeper", false);
            return;
        }
        // Set directly on the member, bypassing the Assign tool, so that the list in the keeper's
        // window holds exactly one row and pressing the first row must pick this exhibit.
        k->exhibits = {exhibit};
        hud.openCategory(31, "");
        hud.showStaff(keeper);
        ps.click(3564);
        hud.refreshStaff();
        ps.shot("staff_keeper_exhibits");
        // Remove has to be disabled before a row is picked and enabled after it, so the state is
        // recorded here ahead of the press.
        const bool removeOffBefore = exists(3579) && ps.isDisabled(3579);
        bool rowPicked = false;
        if (UiListBox* l = list(3569)) {
            pressFirstRow(*l);
            rowPicked = l->selected() == 0;
        }
        hud.refreshStaff();
        ps.shot("staff_keeper_exhibit_picked");
        ps.report("keeper's exhibit picked: Exhibit List open on it, Remove enabled, Assign off (0x61861b; exhibit " +
                      std::to_string(exhibit) + ", list on " + std::to_string(hud.shownExhibit) + ", row picked " +
                      digit(rowPicked) + ", Remove off before " + digit(removeOffBefore) + ")",
                  removeOffBefore && rowPicked && hud.isPanelOpen(30) && hud.shownExhibit == exhibit &&
                      hud.isPanelOpen(17) && !hud.isPanelOpen(31) && exists(3579) && !ps.isDisabled(3579) &&
                      exists(3578) && !buttonSelected(3578) && w.assignStaff < 0);

        // The view on the tile just outside the exhibit's first gate.
        for (const auto& [edge, piece] : fences().pieces) {
            if (!piece.isGate || fences().exhibitOf(edge) != exhibit)
                continue;
            // An edge lies between its own tile and its near tile, and either may be the inner
            // one. If the edge is at (10, 12) and its near tile (10, 11) belongs to the exhibit,
            // the outside tile is (10, 12), and the view centre must be within 0.75 of (10.5,
            // 12.5) on both axes.
            const auto [nx, ny] = edge.nearTile();
            const bool nearInside = fences().exhibitAt(nx, ny) == exhibit;
            const int ox = nearInside ? edge.x : nx, oy = nearInside ? edge.y : ny;
            const WorldRenderer::Pick centre = w.centreTile();
            const float vx = centre.found ? centre.x : -1, vy = centre.found ? centre.y : -1;
            char view[64];
            std::snprintf(view, sizeof view, "%f,%f", vx, vy);
            ps.report("keeper's exhibit picked: the view on the gate's outside tile (habitat +0x8c, measured; tile " +
                          std::to_string(ox) + "," + std::to_string(oy) + ", view " + view + ")",
                      centre.found && std::fabs(vx - (ox + 0.5f)) < 0.75f && std::fabs(vy - (oy + 0.5f)) < 0.75f &&
                          fences().exhibitAt(ox, oy) != exhibit);
            // Only the first gate found is measured, so an exhibit with several gates still gives
            // a single verdict.
            break;
        }

        // The Exhibit List's own pick selects the exhibit's gate.
        const bool before = hud.exhibitListSelection() < 0;
        bool found = false;
        if (UiListBox* l = list(4305)) {
            // The keeper's pick is cleared first. Rows are then tried one by one with a refresh
            // after each, because shownExhibit is what tells which exhibit a row stands for.
            l->setSelected(-1);
            hud.refreshExhibit();
            for (int row = 0; row < int(l->rows.size()) && !found; ++row) {
                l->setSelected(row);
                hud.refreshExhibit();
                found = hud.shownExhibit == exhibit;
            }
        }
        const int row = hud.exhibitListSelection();
        // Turns the selected row into an exhibit id, with -1 for no row or for a row beyond the
        // list of ids.
        const int selection = row >= 0 && size_t(row) < hud.exhibitRowIds.size() ? hud.exhibitRowIds[size_t(row)] : -1;
        const bool staffShut = !hud.isPanelOpen(17);
        // Set by hand for the shot and put back to -1 once the panel is shut, so that no gate
        // stays marked in later shots.
        hud.gateSelectedExhibit = selection;
        ps.shot("exhibit_list_gate_selected");
        hud.setPanel(30, false);
        const int after = hud.exhibitListSelection();
        hud.gateSelectedExhibit = -1;
        ps.report("Exhibit List: its pick selects the exhibit's gate (not a keeper's pick), Staff Information shut; "
                  "shut, the gate deselected (0x599ae7, 0x4682f1; keeper's " +
                      digit(before) + ", list's " + std::to_string(selection) + " of " + std::to_string(exhibit) +
                      ", after " + std::to_string(after) + ")",
                  before && found && selection == exhibit && staffShut && after < 0);
        if (Staff::Member* again = staff().member(keeper))
            again->exhibits.clear();
    }

    // Lays two temporary tanks and walks the Exhibit List between them and a land exhibit, to see
    // which page stays up when the selection changes. The tanks and their fences are taken away
    // again at the end. Without room, a land exhibit or the tank wall type it reports a failure
    // and lays nothing.
    void exhibitListPages() {
        const Fences::Exhibit* land = landExhibit();
        const int tankType = fences().typeIndex("atltank");
        const WorldMap& map = w.map;
        int rx = -1, ry = -1;
        // Room for two 4 by 4 tanks with a gap of two tiles: they cover x to x + 3 and x + 6 to x
        // + 9. The tested block, x - 1 to x + 11 by y - 1 to y + 5, adds a margin, and must be
        // inside the zoo and free of exhibits and paths. Placed objects are kept out of a slightly
        // wider area.
        auto roomAt = [&](int x, int y) {
            for (int ty = y - 1; ty <= y + 5; ++ty)
                for (int tx = x - 1; tx <= x + 11; ++tx)
                    if (fences().exhibitAt(tx, ty) >= 0 || !fences().insideZoo(tx, ty) || map.pathAt(tx, ty) >= 0)
                        return false;
            for (const PlacedObjects::Object& o : w.objects.objects)
                if (o.x > x - 2 && o.x < x + 13 && o.y > y - 2 && o.y < y + 7)
                    return false;
            return true;
        };
        // The limits keep the tested block on the map. On a map 100 tiles wide, x goes no higher
        // than 85, and the farthest column tested is 96.
        for (int y = 4; y < map.height - 8 && rx < 0; ++y)
            for (int x = 4; x < map.width - 14 && rx < 0; ++x)
                if (roomAt(x, y)) {
                    rx = x;
                    ry = y;
                }
        if (!land || rx < 0 || tankType < 0) {
            ps.report("#290: room for two tanks by a land exhibit", false);
            closeAll();
            return;
        }
        // Copied before the tanks are laid, since land points into the exhibit list that they
        // change.
        const int landId = land->id;
        ps.tankTag = std::max(ps.tankTag, 9000);
        const int tankA = ps.layTank(rx, ry, "Pages tank A", tankType);
        const int tankB = ps.layTank(rx + 6, ry, "Pages tank B", tankType);
        w.rebuildIndex();
        // Cleared before the panel opens, because the next check expects the first tank picked to
        // bring up the tank tab 4365 without anyone choosing it.
        hud.tankTabUsed = false;
        hud.setPanel(30, true);
        hud.refreshExhibit();
        const bool open = !ps.isVisible(700) && !ps.isVisible(704);
        const std::string atOpen = ps.tabStates();
        ps.selectRow(tankA);
        const bool firstTank = ps.isChecked(4365) && ps.isVisible(704) && !ps.isVisible(700);
        const std::string firstText = ps.tabStates() + " row " + std::to_string(hud.rowOf(tankA)) + " shown " +
                                      std::to_string(hud.shownExhibit) + " of " + std::to_string(tankA);
        // From here on a page chosen by hand has to survive a change of row: 4311 is chosen on one
        // tank and must still be checked on the other, and then the same is tried with 4365.
        ps.selectRadio(4311);
        ps.selectRow(tankB);
        const bool animalsKept = ps.isChecked(4311) && ps.isVisible(701);
        ps.selectRadio(4365);
        ps.selectRow(tankA);
        const bool tankKept = ps.isChecked(4365) && ps.isVisible(704) && !ps.isVisible(700);
        // The tank tab is checked at this point but doesn't apply to a land exhibit, so it must
        // become disabled and the list must fall back to 4310 and its page 700.
        ps.selectRow(landId);
        const bool landStatus = ps.isChecked(4310) && ps.isVisible(700) && !ps.isVisible(704) &&
                                hud.exhibitElement(4365) && hud.exhibitElement(4365)->isDisabled();
        ps.selectRadio(4312);
        ps.selectRow(tankB);
        const UiElement* tankTab = hud.exhibitElement(4365);
        const bool thoughtsKept = ps.isChecked(4312) && ps.isVisible(702) && tankTab && !tankTab->isDisabled();
        // Shutting and reopening the panel must forget the exhibit but keep the chosen tab: 4312
        // stays checked while no exhibit is shown.
        hud.setPanel(30, false);
        hud.setPanel(30, true);
        hud.refreshExhibit();
        const bool reopened = hud.shownExhibit < 0 && ps.isChecked(4312) && !ps.isVisible(700) && !ps.isVisible(704);
        ps.shot("exhibit_list_pages");
        hud.setPanel(30, false);

        // Drained while the exhibits still exist, before their walls go. An id is looked up first,
        // in case a tank was not made.
        for (int id : {tankA, tankB})
            if (fences().exhibit(id))
                fences().drainTank(id);
        // Takes out the 16 edges round each 4 by 4 square. With rx 10 and ry 20 the first tank's
        // edges run along y 20 and 24 for x 10 to 13, and along x 10 and 14 for y 20 to 23; the
        // second tank's start at x 16.
        for (int x0 : {rx, rx + 6})
            for (int i = 0; i < 4; ++i)
                for (const Fences::Edge& e : {Fences::Edge{1, x0 + i, ry}, Fences::Edge{1, x0 + i, ry + 4},
                                              Fences::Edge{0, x0, ry + i}, Fences::Edge{0, x0 + 4, ry + i}})
                    fences().remove(e, w.map, true);
        std::vector<int> ids;
        // The exhibits are worked out again now that the walls are gone, and then the index, so
        // that the following blocks don't meet the two tanks. The ids handed back aren't needed
        // here.
        fences().updateExhibits(ids, w.map, 1, 0, 1, false);
        w.rebuildIndex();
        ps.report("#290: Exhibit List pages as the original (0x58b5ce, 0x5b108b; open " + digit(open) +
                      ", first tank " + digit(firstTank) + ", animals kept " + digit(animalsKept) + ", tank kept " +
                      digit(tankKept) + ", land status " + digit(landStatus) + ", thoughts kept " +
                      digit(thoughtsKept) + ", reopened " + digit(reopened) + "; pages/tabs at open " + atOpen +
                      ", first tank " + firstText + ")",
                  open && firstTank && animalsKept && tankKept && landStatus && thoughtsKept && reopened);
        closeAll();
    }

    // Wears down the fence piece nearest the worker and steps the staff until it is mended. The
    // verdict needs the piece to be no longer worn and the fixing status to have been seen on the
    // way, so a piece that never counted as worn fails as well.
    void wornFence() {
        closeAll();
        const Staff::Member* m = staff().member(worker);
        if (!m) {
            ps.report("maintenance worker fixes a worn fence (no worker)", false);
            return;
        }
        bool found = false;
        Fences::Edge piece{};
        double best = 1e9;
        // Tank walls, indestructible pieces and types without a decayed life are passed over, as
        // the test needs a piece that can wear out. The type is checked for validity before it is
        // used as an index.
        for (const auto& [edge, p] : fences().pieces) {
            if (p.tank >= 0 || p.otherTank >= 0 || !fences().validType(p.type))
                continue;
            const FenceType& t = fences().types[size_t(p.type)];
            if (t.tankWall || t.indestructible || t.decayedLife <= 0)
                continue;
            const double d = std::hypot(m->x - (edge.x + 0.5), m->y - (edge.y + 0.5));
            if (d < best) {
                best = d;
                piece = edge;
                found = true;
            }
        }
        bool fixingShot = false;
        if (found) {
            fences().setLife(piece, 3.0f);
            w.centerOn(piece.x + 0.5f, piece.y + 0.5f);
            ps.shot("fence_worn");
            // At most 1200 steps of 0.1, or 120 units of staff time, so that a worker who never
            // gets there ends in a failed verdict and not in an endless loop.
            for (int i = 0; i < 1200 && fences().worn(piece); ++i) {
                staff().update(0.1f, w.map, fences());
                const Staff::Member* now = staff().member(worker);
                if (!fixingShot && now && now->statusText == 10510) {
                    ps.shot("staff_fixing");
                    fixingShot = true;
                }
            }
        }
        ps.report("maintenance worker fixes a worn fence (life " +
                      std::to_string(found ? int(fences().life(piece)) : -1) + ")",
                  found && !fences().worn(piece) && fixingShot);
    }

    // Optional picture of the staff art, drawn only when the environment variable is set. Each
    // type takes one row per sex it has art for: eight walking directions on the left, working
    // poses on the right.
    void staffSheet() {
        if (!std::getenv("KX_STAFF_SHEET"))
            return;
        SDL_SetRenderDrawColor(ps.renderer, 110, 90, 60, 255);
        SDL_RenderClear(ps.renderer);
        RenderScale::setScale(ps.renderer, 2, 2);
        static const CompassDirection walkDirections[8] = {
            CompassDirection::N, CompassDirection::NE, CompassDirection::E, CompassDirection::SE,
            CompassDirection::S, CompassDirection::SW, CompassDirection::W, CompassDirection::NW};
        int r = 0;
        for (size_t type = 0; type < staff().types.size(); ++type)
            for (int variant = 0; variant < 2; ++variant) {
                const Staff::Type& t = staff().types[type];
                if (variant == 0 ? !t.hasMaleArt : !t.hasFemaleArt)
                    continue;
                // A throwaway member that only chooses the art and is never added to the staff.
                // Hair and skin change with the row number, so row 5 gets hair 1 and skin 0.
                Staff::Member m;
                m.type = int(type);
                m.female = variant == 1;
                m.hair = r % 4;
                m.skin = r % 5;
                for (int i = 0; i < 8; ++i) {
                    if (Animation* walk = staff().animation(m, "walk"))
                        walk->draw(ps.renderer, float(20 + 26 * i), float(34 + 34 * r), walkDirections[i], nullptr, 2);
                    // Columns 0 to 3 show idle, 4 and 5 fix, 6 and 7 feedh, each at the frame of
                    // its column number. An animation the type doesn't have leaves its cell empty.
                    const char* work = i < 4 ? "idle" : i < 6 ? "fix" : "feedh";
                    if (Animation* a = staff().animation(m, work))
                        a->draw(ps.renderer, float(240 + 26 * i), float(34 + 34 * r), CompassDirection::SE, nullptr, i);
                }
                ++r;
            }
        RenderScale::setScale(ps.renderer, 1, 1);
        saveOutput("staff_sheet.bmp");
    }

    // Counts the piles of kind 2, which are the litter; the dung that keeperVisit looks for is
    // kind 1.
    int litterCount() {
        int n = 0;
        for (const Piles::Pile& p : w.piles.piles)
            n += p.kind == 2;
        return n;
    }

    // Sets up work through the developer console and then watches the staff do it. The keeper's
    // part needs a land exhibit and is skipped without one; litter and the tank are tested either
    // way.
    void staffAtWork() {
        ps.console("paths on");
        ps.console("exhibits");
        const Fences::Exhibit* land = landExhibit();
        ps.report("a land exhibit to test with", land != nullptr);
        const int landId = land ? land->id : -1;
        if (land) {
            const std::string n = std::to_string(exhibitNumber(landId));
            ps.report("console: fake animals",
                      ps.console("animals " + n + " 3 zoo herb").find("3 fake zoo") != std::string::npos);
            // Dung to rake and no food give the keeper both of the jobs that keeperVisit waits
            // for. They are set up before the assignment.
            ps.console("dung " + n + " 3");
            ps.console("nofood " + n);
            const std::string k = std::to_string(staffNumber(keeper));
            ps.report("console: keeper assigned",
                      ps.console("assign " + k + " " + n).find("looks after") != std::string::npos);
            keeperVisit(landId);
        }
        litter();
        marineSpecialist();
    }

    // Steps staff and piles together for up to 3000 steps of 0.1 while it waits for food in the
    // exhibit and no dung left. Three shots are taken on the way when the matching status turns
    // up; missing one doesn't fail the test.
    void keeperVisit(int landId) {
        bool walkShot = false, rakeShot = false, feedShot = false, underWay = false, fed = false, raked = false;
        for (int i = 0; i < 3000; ++i) {
            // This way out serves a visit in which status 10307 was never seen. Once it has been
            // seen, underWay stays true, and the loop goes on until the keeper has no task left,
            // so that the closing shot shows a finished visit.
            if (fed && raked && !underWay)
                break;
            staff().update(0.1f, w.map, fences());
            w.piles.update(0.1f);
            const Staff::Member* k = staff().member(keeper);
            if (!k)
                break;
            // Takes each shot the first time its condition holds and marks it done through the
            // reference. Two of the conditions also want a route that isn't empty, so that there
            // is a path to show.
            auto shootOnce = [&](bool& done, bool when, const char* name) {
                if (!done && when) {
                    w.centerOnStaff(keeper);
                    ps.shot(name);
                    done = true;
                }
            };
            shootOnce(walkShot, k->statusText == 10303 && !k->route.empty(), "path_keeper_to_gate");
            underWay = underWay || k->statusText == 10307;
            shootOnce(rakeShot, k->statusText == 10302 && !k->route.empty(), "path_keeper_raking");
            shootOnce(feedShot, k->statusText == 10300, "keeper_feeding");
            // Both results are read afresh in each step and not remembered, so the verdicts
            // describe the exhibit as it was at the last step.
            fed = w.piles.foodIn(landId) > 0;
            raked = w.piles.idsOf(1, landId).empty();
            if (fed && raked && k->task == Staff::None)
                break;
        }
        ps.report("keeper fed the exhibit (food " + std::to_string(int(w.piles.foodIn(landId))) + ")", fed);
        ps.report("keeper raked the dung", raked);
        ps.shot("keeper_visit_done");
    }

    // Scatters litter by console and steps the staff until none is left, up to 4000 steps. The
    // count is taken after the command and must be above 0, so that a command that dropped nothing
    // can't pass as swept.
    void litter() {
        w.centerOnStaff(worker);
        ps.console("litter 3");
        const int count = litterCount();
        bool shot = false;
        for (int i = 0; i < 4000 && litterCount() > 0; ++i) {
            staff().update(0.1f, w.map, fences());
            const Staff::Member* m = staff().member(worker);
            if (!shot && m && m->task == Staff::SweepLitter && !m->route.empty()) {
                w.centerOnStaff(worker);
                ps.shot("path_maint_to_litter");
                shot = true;
            }
        }
        ps.report("maintenance worker swept " + std::to_string(count) + " litter", count > 0 && litterCount() == 0);
    }

    // The loop runs to the end on purpose of the last match: if several exhibits bear the name,
    // the one latest in the list is returned. Null when there is none.
    const Fences::Exhibit* testTank() {
        const Fences::Exhibit* t = nullptr;
        for (const Fences::Exhibit& e : fences().exhibits)
            if (e.name == "Test Tank")
                t = &e;
        return t;
    }

    // Builds a small tank, hires a specialist beside it, and follows one working visit from the
    // climb in to the climb out. The tank and the specialist are left standing, and their ids go
    // into the sequence state for later use, with -1 where one is missing.
    void marineSpecialist() {
        int sx = -1, sy = -1;
        // The tank takes 2 by 2 tiles from (x, y), but a 5 by 5 block round it must be walkable
        // and free of fence edges, so that staff can get to the wall. The first candidate of the
        // search, (17, 33), tests x 16 to 20 and y 32 to 36.
        auto clear = [&](int x, int y) {
            for (int ty = y - 1; ty <= y + 3; ++ty)
                for (int tx = x - 1; tx <= x + 3; ++tx)
                    if (!standable(tx + 0.5f, ty + 0.5f) || fences().at({1, tx, ty}) || fences().at({0, tx, ty}))
                        return false;
            return true;
        };
        for (int r = 3; r <= 29 && sx < 0; ++r)
            for (int dy = -r; dy <= r && sx < 0; ++dy)
                for (int dx = -r; dx <= r && sx < 0; ++dx)
                    if (clear(20 + dx, 36 + dy)) {
                        sx = 20 + dx;
                        sy = 36 + dy;
                    }
        const int tankType = fences().typeIndex("atltank");
        if (sx >= 0 && tankType >= 0) {
            for (int i = 0; i < 2; ++i)
                for (const Fences::Edge& e : {Fences::Edge{1, sx + i, sy}, Fences::Edge{1, sx + i, sy + 2},
                                              Fences::Edge{0, sx, sy + i}, Fences::Edge{0, sx + 2, sy + i}})
                    fences().place(e, tankType, 99, w.map);
            std::vector<int> ids;
            // Placing the eight edges only makes walls. The update turns them into exhibits and
            // hands back the ids, and each of those is finished under the name that testTank looks
            // for.
            fences().updateExhibits(ids, w.map, 1, 0, 1, false);
            for (int id : ids)
                fences().finishExhibit(id, "Test Tank", w.map);
        }
        const Fences::Exhibit* tank = testTank();
        const int tankId = tank ? tank->id : -1;
        const int n = tank ? exhibitNumber(tankId) : 0;
        ps.report("a tank to test with", n >= 1);
        st.testTank = tankId;

        int specialist = -1;
        const int trainer = staff().typeIndex("staff/trainer.ai");
        // Tries points in rows going away from the tank's upper side, beginning at (sx + 0.5, sy -
        // 0.5). A refused hire gives an id without a member, and the next point is tried.
        for (int r = 1; r <= 9 && specialist < 0 && sx >= 0 && trainer >= 0; ++r)
            for (int d = -r; d <= r && specialist < 0; ++d) {
                const int id = staff().hire(trainer, sx + 1.5f + d, sy - r + 0.5f, w.map, fences(), 0);
                if (staff().member(id))
                    specialist = id;
            }
        st.marineSpecialist = specialist;
        const std::string k = std::to_string(staffNumber(specialist));
        const std::string tn = std::to_string(n);
        // Has to come before the animals command: the refusal can only be seen while the tank is
        // still empty. The same assign command must then succeed once there are animals.
        ps.report("marine specialist: not to an empty tank",
                  specialist >= 0 && ps.console("assign " + k + " " + tn).find("empty") != std::string::npos);
        ps.console("animals " + tn + " 2");
        ps.console("dirty " + tn + " 30");
        ps.report("marine specialist assigned",
                  specialist >= 0 && ps.console("assign " + k + " " + tn).find("looks after") != std::string::npos);

        bool climbed = false, dived = false, fedUnder = false, cleanShot = false;
        for (int i = 0; i < 4000 && specialist >= 0 && fences().exhibit(tankId); ++i) {
            const Fences::Exhibit* t = fences().exhibit(tankId);
            // The work is done when the water is at 100, there is food, and the specialist is no
            // longer climbing. The last condition lets the climb out finish, which the bank check
            // below depends on.
            if (t->purity >= 100 && w.piles.foodIn(tankId) > 0 && !ps.staffClimbing(specialist))
                break;
            staff().update(0.1f, w.map, fences());
            const Staff::Member* m = staff().member(specialist);
            if (!m)
                break;
            climbed = climbed || m->anim == "climb";
            const int tileX = int(std::floor(m->x)), tileY = int(std::floor(m->y));
            // The water state alone isn't enough; the member's tile must also be one of the
            // tank's, so a wrong state on dry land doesn't count as a dive.
            dived = dived || (m->inTank == 3 && t->tiles.count({tileX, tileY}));
            fedUnder = fedUnder || (m->anim == "subfeed" && m->inTank == 3);
            if (!cleanShot && m->statusText == 10327 && m->inTank == 3) {
                w.centerOnStaff(specialist);
                ps.shot("marine_cleaning");
                cleanShot = true;
            }
        }
        // Both are looked up again, since the loop may have ended because the member or the tank
        // was gone; the verdicts allow for null.
        const Staff::Member* m = staff().member(specialist);
        const Fences::Exhibit* t = fences().exhibit(tankId);
        ps.report("marine specialist climbs into the tank and dives (water state 3)", climbed && dived);
        ps.report("marine specialist feeds under the water (bFeedTank: subfeed)", fedUnder);
        ps.report("marine specialist climbs out onto the bank afterwards",
                  m && m->tank < 0 && m->inTank == 0 &&
                      fences().exhibitAt(int(std::floor(m->x)), int(std::floor(m->y))) < 0);
        ps.report("marine specialist cleaned the tank (purity " + std::to_string(t ? int(t->purity) : -1) + ")",
                  t && t->purity >= 100);
        ps.report("marine specialist fed the tank", t && w.piles.foodIn(tankId) > 0);
    }

    // The base search: the first point of growing squares round (22, 32) where the base may stand.
    int hireBase(int type, int facing) {
        for (int r = 2; r <= 29 && type >= 0; ++r)
            for (int dy = -r; dy <= r; ++dy)
                for (int dx = -r; dx <= r; ++dx) {
                    const float x = float(22 + dx), y = float(32 + dy);
                    // A result of 0 means the base may stand there. The facing is passed because a
                    // turned base covers a different area. A type of -1 skips the whole search and
                    // gives -1.
                    if (staff().canPlace(type, x, y, w.map, fences(), facing) == 0)
                        return staff().hire(type, x, y, w.map, fences(), facing);
                }
        return -1;
    }
    // The index is rebuilt straight after the firing, so that it matches the staff list before the
    // next base is placed.
    void letGo(int id) {
        staff().fire(id);
        w.rebuildIndex();
    }

    // Shows the console, checks the world index, then runs the route and base tests. The console
    // is toggled twice, so it is closed again before the blocks that follow; without both shell
    // callbacks that part is skipped.
    void consoleAndRoutes() {
        if (ps.shell.toggleConsole && ps.shell.printConsole) {
            ps.shell.toggleConsole();
            ps.shell.printConsole("> exhibits");
            ps.shell.printConsole(ps.console("exhibits"));
            ps.shell.printConsole("> staff");
            ps.shell.printConsole(ps.console("staff"));
            ps.shot("dev_console");
            ps.shell.toggleConsole();
        }

        w.rebuildIndex();
        // The units enter the index as a world step puts them in; the harness steps the staff alone.
        w.index.clearUnits();
        w.animals.addTo(w.index);
        staff().addToGrid(w.index);
        w.guests.addToGrid(w.index);
        int blocked = 0;
        for (int y = 0; y < w.map.height; ++y)
            for (int x = 0; x < w.map.width; ++x)
                blocked += w.index.blockAt(x, y) != 0;
        ps.report("index: rocks and trees block " + std::to_string(blocked) + " tiles", blocked >= 21);
        const Staff::Member* m = staff().member(worker);
        bool known = false;
        if (m)
            for (const WorldIndex::Unit& u : w.index.unitsNear(m->x, m->y, 1.0f))
                known = known || (u.kind == 0 && u.id == worker);
        ps.report("index: knows where staff are", known);

        routes();
        base();
        rotateArrows();
    }

    // Looks for the farthest tile the worker could reach within 8 tiles each way, and checks that
    // the smoothed route to it has few points. It only plans; the worker isn't moved.
    void routes() {
        const Staff::Member* m = staff().member(worker);
        int best = 0, points = 0;
        if (m) {
            const Staff::Member walker = *m;
            const int sx = int(walker.x), sy = int(walker.y);
            const Pathfinder::CanEnter enter = [&](int x, int y) { return standable(x + 0.5f, y + 0.5f); };
            // Each step between two tiles is allowed, so only the tile test in enter limits the
            // route.
            const Pathfinder::CanStep step = [](int, int, int, int) { return true; };
            for (int dy = -8; dy <= 8; ++dy)
                for (int dx = -8; dx <= 8; ++dx) {
                    const int d = std::abs(dx) + std::abs(dy);
                    const int tx = sx + dx, ty = sy + dy;
                    // Nearer tiles than the best so far are skipped before the costly search.
                    // Equal distances are searched again, so the last of them supplies the number
                    // of points. The greatest possible distance is 8 + 8 = 16.
                    if (d < best || !standable(tx + 0.5f, ty + 0.5f))
                        continue;
                    Pathfinder::Route route;
                    if (!Pathfinder::find(w.map.width, w.map.height, sx, sy, tx, ty, enter, step, route, 40000))
                        continue;
                    std::vector<Pathfinder::Point> pts;
                    for (const auto& [x, y] : route)
                        pts.push_back({x + 0.5f, y + 0.5f});
                    // Drops points the walk doesn't need. The verdict wants a target at least 8
                    // tiles off to come down to between 2 and 6 points.
                    Pathfinder::smooth(pts, enter, step);
                    best = d;
                    points = int(pts.size());
                }
        }
        ps.report("A*: a route " + std::to_string(best) + " tiles off in " + std::to_string(points) + " points",
                  best >= 8 && points >= 2 && points <= 6);
    }

    // Hires the helicopter base, checks its cost and its own window, then fakes a flight to test
    // clicking the helicopter. The base is let go at the end, which leaves the ground free for
    // rotateArrows to place its own.
    void base() {
        const int type = staff().typeIndex("scenery/building/helibase.ai");
        const int cost = staff().monthlyCost();
        const int id = hireBase(type, 0);
        Staff::Member* b = staff().member(id);
        ps.report("BRT base hired (" + (b ? b->name : std::string("none")) + ")",
                  b && staff().monthlyCost() - cost == 2000);
        if (b)
            w.centerOn(b->x, b->y);
        ps.shot("staff_brt");
        if (!b)
            return;
        hud.showStaffAlt(id);
        hud.refreshStaff();
        ps.shot("staff_brt_panel");
        const std::string name = ps.uiText(1403), monthly = ps.uiText(1407), recoveries = ps.uiText(1409),
                          title = ps.uiText(1411);
        ps.report("BRT base panel: \"" + name + "\", " + monthly + ", \"" + title + "\", recoveries " + recoveries,
                  hud.isPanelOpen(1400) && !hud.isPanelOpen(17) && shownMember() == id && name == b->name &&
                      monthly == "$2000" && recoveries == "0" && title == staff().displayName(*b));
        const UiElement* track = hud.find(1405);
        ps.report("BRT base panel: TrackBRT shown with its helicopter in it (0x48ccc1, 0x4ee2ba)",
                  track && !track->hidden && staff().animation(*b, b->anim.empty() ? "idle" : b->anim));
        // The helicopter window is shut by its own call besides closeAll, so that the click test
        // below can only pass if the click opens it.
        closeAll();
        hud.setPanel(1400, false);

        // In flight: the helicopter's state is its flight phase.
        b->heliPhase = 5;
        b->anim = "fly";
        b->flightX = b->x + 4.5f;
        b->flightY = b->y + 1.5f;
        b->flightZ = staff().height(*b, w.map) + 6;
        // The flight point is projected to the screen and the pick is made 8 pixels above it. The
        // id found then goes through the shell in the same kind of result as a world click.
        const WorldRenderer::Screen s = w.renderer.worldToScreen(b->flightX, b->flightY, b->flightZ);
        World::ToolResult r;
        r.openStaff = staff().pick(s.x, s.y - 8, w.renderer, w.map);
        handle(r);
        ps.report("#286: the BRT helicopter clicked in flight opens the BRT panel, as the original (measured; "
                  "0x4b2322)",
                  r.openStaff == id && hud.isPanelOpen(1400) && shownMember() == id && !hud.isPanelOpen(17));
        // The flight is ended before the base is let go, and the windows are closed first too, so
        // that none still shows a member that no longer exists.
        if (Staff::Member* again = staff().member(id)) {
            again->heliPhase = 0;
            again->anim = "idle";
        }
        closeAll();
        hud.setPanel(1400, false);
        hud.refreshStaff();
        letGo(id);
    }

    // Compares the facing in three places: the panel's arrows, the ghost in the world and a base
    // placed while turned. One verdict covers them all, and its text lists the parts in the order
    // they were tested.
    void rotateArrows() {
        const char* baseFile = "scenery/building/helibase.ai";
        const int type = staff().typeIndex(baseFile);
        hud.openCategory(10, "");
        input();
        const bool chosen = hud.selectListEntry(10, baseFile);
        const bool offered =
            chosen && !ps.isHidden(3676) && !ps.isHidden(3677) && !ps.isDisabled(3676) && !ps.isDisabled(3677);
        const int f0 = hud.staffFacing();
        ps.shot("hire_staff_brt");
        ps.click(3677);
        const int f1 = hud.staffFacing();
        ps.shot("hire_staff_brt_turned");
        // The panel counts facings in 4 steps and the world in steps twice as fine, so one press
        // of the arrow must turn the ghost by 2. With g0 at 0, both 2 and 6 pass, as either leaves
        // 2 when divided by 4.
        w.selectStaff(type, f0);
        const World::ScreenPoint p = w.worldToScreen(22.5f, 32.5f, 0);
        w.mouseMove(p.x, p.y);
        const int g0 = staff().ghostFacing;
        w.selectStaff(type, f1);
        // One pixel beside the first position, so that the ghost is worked out again from a real
        // mouse move with the new facing.
        w.mouseMove(p.x + 1, p.y);
        const int g1 = staff().ghostFacing;
        w.selectStaff(-1, 0);
        ps.click(3676);
        const bool back = hud.staffFacing() == f0;
        // Another staff type must hide and disable both arrows, which shows that they belong to
        // the base alone.
        hud.selectListEntry(10, "staff/keeper.ai");
        const bool noneForOthers = ps.isHidden(3676) && ps.isHidden(3677) && ps.isDisabled(3676) && ps.isDisabled(3677);
        closeAll();
        input();

        // A quarter turn must swap width and depth: if facing 0 gives 4 by 3, facing 6 has to give
        // 3 by 4.
        const auto [w0, h0] = staff().baseFootprint(type, 0);
        const auto [w6, h6] = staff().baseFootprint(type, 6);
        const int id = hireBase(type, 6);
        const Staff::Member* b = staff().member(id);
        // Tests a point a quarter tile inside the turned base's edge along y. With h6 at 4 it lies
        // 1.75 from the centre, so the ground has to be blocked over the turned depth, not just
        // near the middle.
        const bool blocked = b && !standable(b->x, b->y + h6 * 0.5f - 0.25f);
        ps.report("Hire Staff: the BRT base's rotate arrows turn it; other staff have none; turned west its footprint "
                  "swaps (#284; " +
                      digit(offered) + " " + std::to_string(f0) + ">" + std::to_string(f1) + " world " +
                      std::to_string(g0) + ">" + std::to_string(g1) + " " + digit(back) + digit(noneForOthers) +
                      " foot " + std::to_string(w6) + "x" + std::to_string(h6) + " facing " +
                      std::to_string(b ? b->facing : -1) + " " + digit(blocked) + ")",
                  offered && (f0 + 1) % 4 == f1 && g1 != g0 && g1 % 4 == (g0 + 2) % 4 && back && noneForOthers &&
                      h0 == w6 && w0 == h6 && b && b->facing == 6 && blocked);
        if (b) {
            w.centerOn(b->x, b->y);
            ps.shot("staff_brt_turned");
            letGo(id);
        }
        // A last base at the unturned ghost's facing, for its shot only. The turned one has been
        // let go by now, so the same search can use that ground again.
        const int fresh = hireBase(type, g0);
        if (const Staff::Member* f = staff().member(fresh)) {
            w.centerOn(f->x, f->y);
            ps.shot("staff_brt_fresh");
            letGo(fresh);
        }
    }
};

} // namespace

// Does nothing, and reports nothing, without a game screen or a world, since the class takes
// references to both.
void runStaffBlocks(PanelShots& ps, SequenceState& state) {
    if (!ps.hud() || !ps.world)
        return;
    StaffBlocks(ps, state).run();
}

} // namespace kx1
