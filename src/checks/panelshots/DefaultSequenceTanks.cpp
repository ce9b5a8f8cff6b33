// The default sequence's tank blocks: how the opening block's tank looks and answers the pointer (its wall's
// hint, dragging the wall up and down, the water and waves, the rail, the platform, view turns) and a glass
// tank's picks; then the tank's panel, its prices, draining and filling, a filter's cleaning, upkeep, panel and
// sale, and deleting the tank with the bulldozer.

#include "checks/panelshots/DefaultSequence.h"
#include "foundation/Extras.h"
#include "foundation/ResourceManager.h"
#include "gamescreen/UiGameScreen.h"
#include "ui/UiDevice.h"
#include "ui/UiListBox.h"
#include "ui/UiText.h"
#include "zoo/ZooSim.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <string>

namespace kx1 {

namespace {

// Runs its steps in a fixed order and hands results along in members: P comes from the sequence
// state, tankPanel() finds T, and filter() needs T and sets F_x, F_y and filterPlaced. A step that
// lacks what it needs returns early, and run() still goes on to the next one.
class Tanks {
public:
    // Dereferences both ps.hud() and ps.world, so neither may be null; runTankBlocks() checks that
    // before it builds the object.
    Tanks(PanelShots& ps, SequenceState& state) : ps(ps), st(state), hud(*ps.hud()), w(*ps.world) {}

    // The order matters. glassTank() takes down a wall of its own tank before the panel step,
    // tankPanel() leaves the first tank filled for filter(), and deleteTank() comes last because
    // it drains the tanks and removes the one at P.
    void run() {
        // A negative x means there is no tank spot; the steps that use P test for that before they
        // go on.
        P = st.tank;
        tankLooks();
        glassTank();
        tankPanel();
        filter();
        deleteTank();
    }

private:
    PanelShots& ps;
    SequenceState& st;
    UiGameScreen& hud;
    World& w;
    PanelShots::TilePoint P;
    int T = -1; // the tank the panel steps work on
    // Tile with the lowest x and y of the placed filter. Both stay -1 until filter() succeeds, so
    // use them only when filterPlaced is true.
    int F_x = -1, F_y = -1;
    bool filterPlaced = false;

    Fences& fences() { return w.fences; }
    ZooSim* sim() { return ps.shell.zooSim ? ps.shell.zooSim() : nullptr; }
    // Without a sim this is 0 before and after an action, so a check that expects money to move
    // fails instead of crashing.
    double cash() { return sim() ? sim()->cash : 0; }
    std::string str(int id) { return ps.resources ? ps.resources->getString(id) : std::string(); }
    // Passes a tool's result on to the shell when the shell takes one. Mouse presses whose effects
    // should follow go through here; the platform click in tankLooks() inspects its result
    // directly instead.
    void handle(const World::ToolResult& r) {
        if (ps.shell.handleToolResult)
            ps.shell.handleToolResult(r, ps.resources);
    }
    // Cash is a double, so a difference such as 617.9999 has to become 618 before it is compared
    // with a whole price. Other checks cut the fraction off with a cast to int, which gives a
    // different number for the same value.
    static long rounded(double v) { return std::lround(v); }

    // Later matches overwrite earlier ones, so the result is the last tank in list order, or null.
    // It points into the exhibits list, which is why callers keep the id and look the tank up
    // again after an edit.
    Fences::Exhibit* lastTank() {
        Fences::Exhibit* t = nullptr;
        for (Fences::Exhibit& e : fences().exhibits)
            if (e.isTank)
                t = &e;
        return t;
    }
    // Ties the search to a tile, so a tank that was added later elsewhere does not get picked by
    // mistake.
    Fences::Exhibit* lastTankHolding(PanelShots::TilePoint p) {
        Fences::Exhibit* t = nullptr;
        for (Fences::Exhibit& e : fences().exhibits)
            if (e.isTank && e.tiles.count({p.x, p.y}))
                t = &e;
        return t;
    }
    // An edge with side set runs along x and one without runs along y. Side 1 at 3,5 gives 3.5,5,
    // while side 0 at 3,5 gives 3,5.5.
    static std::pair<float, float> mid(const Fences::Edge& e) {
        return e.side ? std::pair{e.x + 0.5f, static_cast<float>(e.y)} : std::pair{static_cast<float>(e.x), e.y + 0.5f};
    }
    World::ScreenPoint at(std::pair<float, float> m, float height) {
        return w.worldToScreen(m.first, m.second, height);
    }
    // The world and the shell are each told the pointer position, so both have to be set to keep
    // them in agreement.
    void move(int x, int y) {
        w.mouseMove(x, y);
        if (ps.shell.setLastMouse)
            ps.shell.setLastMouse(x, y);
    }
    void showHint(int x, int y, const char* shot) { hintShot(ps, hud, w.hoverName, x, y, shot); }

    // The front wall of a tank: of its pieces that are not gates, the one whose midpoint at the rail lies lowest
    // on screen.
    bool frontWall(const Fences::Exhibit& t, std::pair<float, float>& m, World::ScreenPoint& s) {
        bool found = false;
        for (const auto& [edge, piece] : fences().pieces) {
            if (piece.tank != t.id || piece.isGate)
                continue;
            // Aims a quarter of a height step below the wall's top, the same height that the later
            // hint and drag checks use for the rail.
            const World::ScreenPoint p = at(mid(edge), t.wallTop() - 0.25f);
            // Window y grows downwards, so the largest y is the piece nearest the viewer. On a tie
            // the first piece found stays.
            if (!found || p.y > s.y) {
                found = true;
                s = p;
                m = mid(edge);
            }
        }
        return found;
    }

    void tankLooks() {
        Fences::Exhibit* t = lastTank();
        ps.report("a tank made", t != nullptr);
        if (!t || P.x < 0)
            return;
        // The id outlives the pointer: t is fetched again by id after the steps that may change
        // the exhibits.
        const int id = t->id;
        w.centerOn(P.x + 1.0f, P.y + 1.0f);
        // Takes the pointer away from the tank before the first shot, so the shot does not depend
        // on where the pointer was left.
        move(0, 0);
        fences().update(5.0f);
        ps.shot("tank_made");
        for (const auto& [edge, piece] : fences().pieces)
            if (piece.tank == id && piece.isGate)
                SDL_Log("[PanelShots] tank gate %s %d,%d", edge.side ? "x" : "y", edge.x, edge.y);
        std::pair<float, float> M;
        World::ScreenPoint s;
        if (!frontWall(*t, M, s)) {
            ps.report("a tank wall to point at", false);
            return;
        }
        // Pixels that one height step covers on screen at this wall. It is positive, because a
        // higher point has a smaller y.
        const int unit = at(M, 0).y - at(M, 1).y;
        move(s.x, s.y);
        ps.report("a tank wall's hint: " + w.hoverName, w.hoverName == str(31079));
        showHint(s.x, s.y, "tank_wall_hint");

        // Drag up three steps.
        const int wall = t->wallHeight;
        // The price of one step is taken before the drag and rounded once, so three steps are
        // expected to cost exactly three times this number.
        const long step = rounded(fences().wallValue(id));
        double before = cash();
        handle(w.mouseDown(s.x, s.y));
        // The extra quarter step carries the pointer clearly past the third step but well short of
        // the fourth. With a unit of 16 pixels it rises 48 + 4 = 52.
        const int upY = s.y - 3 * unit - unit / 4;
        move(s.x, upY);
        // Read while the button is still down, since this is the price shown during the drag; the
        // money spent is measured after the release.
        ps.report("dragging shows the price ($" + std::to_string(w.dragCost) + ")", w.dragCost == 3 * step);
        ps.shot("tank_wall_drag");
        handle(w.mouseUp(s.x, upY));
        t = fences().exhibit(id);
        const int gained = t ? t->wallHeight - wall : 0;
        const long spent = rounded(before - cash());
        ps.report("a tank wall dragged up three steps (" + std::to_string(gained) + ", $" + std::to_string(spent) + ")",
                  gained == 3 && spent == 3 * step);
        if (!t)
            return;

        // A short update catches the water on its way up, and the longer one lets it arrive. The
        // surface should then lie one step below the wall's top, within 0.01.
        fences().update(0.5f);
        ps.shot("tank_water_rising");
        fences().update(5.0f);
        t = fences().exhibit(id);
        ps.report("the water follows the walls up", t && std::fabs(t->waterSurface - (t->wallTop() - 1)) <= 0.01f);
        if (!t)
            return;

        // Emptying the ripples and their timer makes the count start from nothing. The loop then
        // advances 40 x 0.25 = 10 units of time and keeps the highest number seen at once.
        t->ripples.clear();
        t->rippleTimer = 0;
        size_t most = 0;
        for (int i = 0; i < 40; ++i) {
            fences().update(0.25f);
            if (const Fences::Exhibit* e = fences().exhibit(id))
                most = std::max(most, e->ripples.size());
        }
        ps.shot("tank_waves");
        t = fences().exhibit(id);
        // With no ripples left at the end this stays true, so the check also asks that at least
        // one was seen during the loop.
        bool young = t != nullptr;
        if (t)
            for (const Fences::Ripple& r : t->ripples)
                young = young && r.ageMs < 4000;
        ps.report("waves on a clean tank (up to " + std::to_string(most) + " at once)", most >= 1 && young);
        if (!t)
            return;

        ps.shot("tank_raised");
        // The hint belongs to the rail alone: half way between the ground and the top, hoverName
        // must be empty, while near the top it must be the wall's text again.
        const World::ScreenPoint half = at(M, (t->groundHeight + t->wallTop()) / 2);
        move(half.x, half.y);
        const bool quietHalfway = w.hoverName.empty() && !w.hoverNameIsText;
        const World::ScreenPoint rail = at(M, t->wallTop() - 0.25f);
        move(rail.x, rail.y);
        const bool rail31079 = w.hoverName == str(31079) && w.hoverNameIsText;
        ps.report("a raised tank wall's hint and up/down cursor by its rail, not half way down",
                  quietHalfway && rail31079);

        for (const auto& [edge, piece] : fences().pieces) {
            if (piece.tank != id || !piece.isGate)
                continue;
            World::ScreenPoint g = at(mid(edge), t->wallTop() - 1);
            // Moves the point up by one step's pixels, which brings it from one step below the
            // wall's top to about the top itself.
            g.y -= unit;
            move(g.x, g.y);
            ps.report("the platform lit and named (" + w.hoverName + ")",
                      fences().hoverTankGate == id && w.hoverName == t->name);
            showHint(g.x, g.y, "tank_platform_hover");
            const World::ToolResult press = w.mouseDown(g.x, g.y);
            w.mouseUp(g.x, g.y);
            ps.report("clicking the platform opens its tank", press.openExhibit == id);
        }

        const World::ScreenPoint top = at(M, t->wallTop() - 0.25f);
        handle(w.mouseDown(top.x, top.y));
        // Mirrors the upward drag, three steps and a quarter, and must end at the height saved
        // before that drag.
        const int downY = top.y + 3 * unit + unit / 4;
        move(top.x, downY);
        handle(w.mouseUp(top.x, downY));
        t = fences().exhibit(id);
        ps.report("and dragged back down", t && t->wallHeight == wall);
        move(0, 0);
        fences().update(5.0f);

        // View turns.
        w.centerOn(P.x - 1.5f, P.y + 1.0f);
        // The reference for the turns: after each turn the view's centre must lie within 0.75 of a
        // tile of this spot on both axes.
        const WorldRenderer::Pick c0 = w.centreTile();
        bool kept = c0.found;
        char text[64];
        std::snprintf(text, sizeof text, "%.1f,%.1f ->", static_cast<double>(c0.x), static_cast<double>(c0.y));
        std::string list;
        for (int r = 0; r < 4; ++r) {
            w.rotateView(1);
            const WorldRenderer::Pick c = w.centreTile();
            kept = kept && c.found && std::fabs(c.x - c0.x) < 0.75f && std::fabs(c.y - c0.y) < 0.75f;
            char one[40];
            std::snprintf(one, sizeof one, " %.1f,%.1f", static_cast<double>(c.x), static_cast<double>(c.y));
            list += one;
            ps.shot(("rot_tank_" + std::to_string((r + 1) % 4)).c_str());
            // The platform shot centres the view on the tank, so the turned centre is saved first
            // and restored after it. Otherwise the next turn would start from the tank's middle
            // and the comparison with c0 would mean nothing.
            const WorldRenderer::Pick noted = w.centreTile();
            w.centerOn(P.x + 1.0f, P.y + 1.0f);
            ps.shot(("plat_r" + std::to_string(w.renderer.rotation)).c_str());
            if (noted.found)
                w.centerOn(noted.x, noted.y);
        }
        ps.report(std::string("rotating keeps the view's spot (") + text + list + ")", kept);
    }

    // Reads what the last pointer move hovered. The edge is filled in even when the result is
    // null, and a negative x in it means nothing was picked.
    const Fences::Piece* pickedPiece(Fences::Edge& edge) {
        edge = w.hoveredFence;
        return edge.x >= 0 ? fences().at(edge) : nullptr;
    }

    void glassTank() {
        if (P.x < 0)
            return;
        // Looks for the spot near the first tank, within the state's reach; a negative x means
        // none was found and the block ends.
        const PanelShots::TilePoint g0 = ps.findFreeSpot(2, P.x, P.y, st.reach);
        ps.mark(("glass tank spot " + std::to_string(g0.x) + "," + std::to_string(g0.y)).c_str());
        if (g0.x < 0)
            return;
        // The corners lie two tiles apart and the last point repeats the first, so the dragged
        // wall closes around 2 x 2 tiles.
        std::vector<PanelShots::TilePoint> loop{
            {g0.x, g0.y}, {g0.x + 2, g0.y}, {g0.x + 2, g0.y + 2}, {g0.x, g0.y + 2}, g0};
        ps.dragFence("tankwall", loop);
        ps.pressEnter();
        Fences::Exhibit* G = lastTankHolding(g0);
        ps.report("a glass tank made", G != nullptr);
        if (!G)
            return;
        const int gid = G->id;
        fences().update(5.0f);
        w.centerOn(g0.x + 1.5f, g0.y + 1.0f);
        const WorldRenderer::Pick noted = w.centreTile();
        // These turns add up to two, not zero, so the bulldozer checks below run with the view two
        // turns from where it started. The same list is used again after them, which makes four.
        const int turns[8] = {1, 1, -1, 1, 1, 1, -1, -1};
        for (int k = 0; k < 8; ++k) {
            w.rotateView(turns[k]);
            ps.shot(("glass_made_" + std::to_string(k)).c_str());
        }

        w.setBulldozer(true);
        const std::pair<float, float> mids[4] = {{g0.x + 0.5f, static_cast<float>(g0.y)},
                                                 {g0.x + 2.0f, g0.y + 0.5f},
                                                 {g0.x + 0.5f, g0.y + 2.0f},
                                                 {static_cast<float>(g0.x), g0.y + 0.5f}};
        G = fences().exhibit(gid);
        for (int k = 0; k < 4 && G; ++k) {
            // Points at the middle of the wall's height above the ground, so the pointer is on the
            // glass and not on the rail or the wall's foot.
            const World::ScreenPoint p = at(mids[k], (G->groundHeight + G->wallTop()) / 2);
            move(p.x, p.y);
            ps.shot(("glass_bulldoze_" + std::to_string(k)).c_str());
            Fences::Edge e;
            const Fences::Piece* piece = pickedPiece(e);
            SDL_Log("[PanelShots] glass wall %d at %.1f,%.1f (window %d,%d): picked %s %d,%d tank %d", k,
                    static_cast<double>(mids[k].first), static_cast<double>(mids[k].second), p.x, p.y,
                    e.x < 0 ? "nothing" : (e.side ? "x-edge" : "y-edge"), e.x, e.y, piece ? piece->tank : -1);
        }

        // A negative index means the fence type is not known, and the fence checks are skipped.
        const int chain = fences().typeIndex("chainlnk");
        if (chain >= 0) {
            // One edge parallel to each side of the tank and one tile out from it. The tank spans
            // x to x + 2, so the fence beyond its far side stands at x + 3.
            const Fences::Edge beside[4] = {
                {1, g0.x, g0.y - 1}, {0, g0.x + 3, g0.y}, {1, g0.x, g0.y + 3}, {0, g0.x - 1, g0.y}};
            for (int k = 0; k < 4; ++k) {
                const Fences::Edge& e = beside[k];
                // Edges that are taken or refused are passed over, so the removal at the end of
                // the loop takes away just the fence placed here.
                if (fences().at(e) || !fences().canPlace(e, w.map))
                    continue;
                fences().place(e, chain, 990 + k, w.map);
                const WorldMap::Tile* tile = w.map.tile(e.x, e.y);
                const float th = tile ? static_cast<float>(tile->height) : 0.0f;
                const World::ScreenPoint f = at(mid(e), th + 1);
                const World::ScreenPoint tank = w.worldToScreen(g0.x + 1.0f, g0.y + 1.0f, th + 1);
                // A fence higher on screen than the tank's middle stands behind the tank, which
                // may hide it, so only those level with the middle or lower are pointed at.
                if (f.y >= tank.y) {
                    move(f.x, f.y);
                    ps.shot(("glass_fence_in_front_" + std::to_string(k)).c_str());
                    Fences::Edge picked;
                    pickedPiece(picked);
                    ps.report("pointing at a fence beside a tank picks the fence (" + std::to_string(e.x) + "," +
                                  std::to_string(e.y) + (e.side ? " x" : " y") + "-edge: picked " +
                                  std::to_string(picked.x) + "," + std::to_string(picked.y) + ")",
                              picked == e);
                }
                fences().remove(e, w.map, false);
            }
        }

        w.setBulldozer(false);
        // Raises the floor as far as it will go before the walls get four more steps, so the tank
        // stands high over the ground in front of it. The loop ends when a further step is
        // refused.
        while (fences().canAdjustTankFloor(gid, 1))
            fences().adjustTankFloor(gid, 1);
        for (int i = 0; i < 4; ++i)
            fences().adjustTankWalls(gid, 1);
        fences().update(20.0f);
        w.setBulldozer(true);
        const std::pair<float, float> sides[4] = {{g0.x + 1.0f, static_cast<float>(g0.y)},
                                                  {g0.x + 2.0f, g0.y + 1.0f},
                                                  {g0.x + 1.0f, g0.y + 2.0f},
                                                  {static_cast<float>(g0.x), g0.y + 1.0f}};
        const int dirs[4][2] = {{0, -1}, {1, 0}, {0, 1}, {-1, 0}};
        for (int k = 0; k < 4; ++k) {
            // The probe lies three quarters of a tile outside the wall. For the side at x + 2 that
            // is x + 2.75, which falls in the tile just outside the tank.
            const float px = sides[k].first + 0.75f * dirs[k][0], py = sides[k].second + 0.75f * dirs[k][1];
            // Rounds down with floor because a plain cast goes towards zero: -0.75 must give tile
            // -1, not 0.
            const WorldMap::Tile* tile = w.map.tile(static_cast<int>(std::floor(px)), static_cast<int>(std::floor(py)));
            const float th = tile ? static_cast<float>(tile->height) : 0.0f;
            const World::ScreenPoint m = at(sides[k], th);
            const World::ScreenPoint probe = w.worldToScreen(px, py, th);
            // Both points are taken at ground height. If the outer one is not lower on screen,
            // this wall faces away from the viewer and has no visible ground in front of it.
            if (m.y >= probe.y)
                continue;
            move(probe.x, probe.y);
            Fences::Edge e;
            const Fences::Piece* piece = pickedPiece(e);
            ps.shot(("glass_up_in_front_" + std::to_string(k)).c_str());
            // Picking nothing, or a piece of some other fence, passes; just a piece of this tank
            // fails.
            const bool ofG = piece && piece->tank == gid;
            ps.report("the ground in front of a raised tank picks nothing of it (wall " + std::to_string(k) + ": " +
                          (ofG ? "picked its " + std::to_string(e.x) + "," + std::to_string(e.y) : "not the tank") +
                          ")",
                      !ofG);
        }

        w.setBulldozer(false);
        for (int k = 0; k < 8; ++k) {
            w.rotateView(turns[k]);
            ps.shot(("glass_up_" + std::to_string(k)).c_str());
        }
        // Undoes the two runs of turns, 2 + 2 = 4 steps.
        w.rotateView(-4);
        if (const Fences::Exhibit* g = fences().exhibit(gid))
            SDL_Log("[PanelShots] glass tank ground %d floor %d top %d", g->groundHeight, g->floorHeight,
                    static_cast<int>(g->wallTop()));
        if (noted.found)
            w.centerOn(noted.x, noted.y);
        // Opens the tank by taking out one wall piece, then has the exhibits worked out again so
        // they reflect the gap. The list of created ids is needed for the call but not used
        // afterwards.
        fences().remove(Fences::Edge{1, g0.x, g0.y}, w.map, false);
        std::vector<int> created;
        fences().updateExhibits(created, w.map, 1, 0, 1, false);
    }

    void tankPanel() {
        hud.openCategory(30, "");
        // The cast gives null when the element is missing or is not a list box, and the selection
        // is then skipped. The panel is refreshed before and after the selection, so the choice is
        // made on current rows and the page follows it.
        if (auto* list = dynamic_cast<UiListBox*>(hud.find(4305))) {
            hud.refreshExhibit();
            list->setSelected(1);
            hud.refreshExhibit();
        }
        ps.shot("fence_tank_panel");
        // Searches by tile, not for the last tank, because the panel steps must work on the tank
        // at P.
        Fences::Exhibit* t = P.x >= 0 ? lastTankHolding(P) : nullptr;
        if (!t) {
            ps.report("a tank to adjust", false);
            return;
        }
        T = t->id;
        const int wall = t->wallHeight;
        double before = cash();
        ps.click(4875);
        t = fences().exhibit(T);
        // Here the price is read after the click, so the check also relies on a step costing the
        // same at the new height.
        const long value = rounded(fences().wallValue(T));
        ps.report("tank wall up a step, for its price",
                  t && t->wallHeight == wall + 1 && rounded(before - cash()) == value);
        if (!t)
            return;
        const bool fourTiles = t->tiles.size() == 4;
        const int truncated = static_cast<int>(fences().wallValue(T));
        const int base = fences().baseStepCost(T);
        // The fixed prices hold for four tiles, so a tank of another size passes without
        // comparison. The wall price is compared with its fraction cut off.
        ps.report("2 x 2 tank steps as the original ($" + std::to_string(truncated) + ", $" + std::to_string(base) +
                      ")",
                  !fourTiles || (truncated == 206 && base == 32));
        ps.shot("tank_wall_up");

        const UiElement* up = hud.find(4875);
        const SDL_Rect r = up ? up->bounds() : SDL_Rect{0, 0, 0, 0};
        hud.lastMouseX = r.x + r.w / 2;
        hud.lastMouseY = r.y + r.h / 2;
        // Dates the last movement a thousand ticks back, so the pointer counts as having rested on
        // the button and the tooltip is due without waiting. The expected text's id is the
        // button's id plus 30000.
        hud.lastMouseMove = UiDevice::ticks() - 1000;
        const std::string tip = hud.tooltipText();
        ps.report("wall up tooltip: " + tip, tip == str(34875));
        ps.shot("tank_tooltip");
        // Takes the pointer off the interface again, so the tooltip does not carry over into later
        // shots.
        hud.lastMouseX = hud.lastMouseY = -1;
        hud.lastMouseMove = 0;

        ps.click(4874);
        t = fences().exhibit(T);
        if (!t)
            return;
        SDL_Log("[PanelShots] tank ground %d floor %d top %d (was %d)", t->groundHeight, t->floorHeight, t->wallHeight,
                wall);
        ps.report("tank wall back down", t->wallHeight == wall);

        ps.click(4885);
        fences().update(10.0f);
        ps.shot("tank_drained_page");
        t = fences().exhibit(T);
        // Draining empties the tank without undoing it: the fill level is 0, yet the exhibit must
        // still be marked as a tank.
        ps.report("drained: no water, still a tank", t && t->fillLevel == 0 && t->isTank);
        if (!t)
            return;
        ps.report("drained 2 x 2 prices as the original ($" + std::to_string(static_cast<int>(fences().wallValue(T))) +
                      ", $" + std::to_string(fences().fillCost(T, true)) + " / $" +
                      std::to_string(fences().fillCost(T, false)) + ")",
                  t->tiles.size() != 4 || (static_cast<int>(fences().wallValue(T)) == 200 &&
                                           fences().fillCost(T, true) == 30 && fences().fillCost(T, false) == 20));
        ps.click(4870);
        fences().update(10.0f);
        ps.shot("tank_fresh_page");
        t = fences().exhibit(T);
        ps.report("filled with fresh water", t && t->fillLevel == 1 && !t->salt);
    }

    void filter() {
        Fences::Exhibit* t = T >= 0 ? fences().exhibit(T) : nullptr;
        if (!t)
            return;
        // The bounds start inside out, so the first tile replaces all four of them.
        int lx = 1 << 30, ly = 1 << 30, hx = -(1 << 30), hy = -(1 << 30);
        for (const auto& [x, y] : t->tiles) {
            lx = std::min(lx, x);
            ly = std::min(ly, y);
            hx = std::max(hx, x);
            hy = std::max(hy, y);
        }
        // A filter covers two tiles each way from its lowest corner, so it starts one tile past
        // the far sides but two before the near ones. For tank tiles 10 to 11 that means 12 or 8,
        // the latter covering 8 and 9.
        const std::pair<int, int> candidates[4] = {{hx + 1, ly}, {lx - 2, ly}, {lx, hy + 1}, {lx, ly - 2}};
        // The first spot that fits ends the attempts, as filterPlaced is tested first. A result of
        // 0 from filterFits() means the spot is allowed.
        for (const auto& [x, y] : candidates)
            if (!filterPlaced && fences().filterFits(x, y, w.map, nullptr) == 0 && fences().placeFilter(x, y, w.map)) {
                filterPlaced = true;
                F_x = x;
                F_y = y;
            }
        ps.report("a filter beside the tank", filterPlaced && fences().filters.size() == 1);
        bool none = true;
        for (const auto& [x, y] : candidates)
            none = none && fences().filterFits(x, y, w.map, nullptr) != 0;
        ps.report("only one filter to a tank", none);

        t = fences().exhibit(T);
        // A known purity and a cleared timer make the outcome exact: after 50 units of time it
        // must read 59, with no part of an earlier interval counted.
        t->purity = 50;
        t->purityTimer = 0;
        fences().update(50.0f);
        t = fences().exhibit(T);
        const int purity = t ? static_cast<int>(t->purity) : -1;
        ps.report("filter cleans: purity " + std::to_string(purity), purity == 59);
        const int upkeep = fences().takeFilterUpkeep();
        ps.report("filter upkeep $50", upkeep == 50);
        if (t) {
            // Lowered for one shot and then set to full, so the pictures after it do not show the
            // low value.
            t->purity = 30;
            ps.shot("tank_filter");
            t->purity = 100;
        }
        hud.setPanel(30, false);
        if (!filterPlaced)
            return;

        const WorldRenderer::Pick centre = w.centreTile();
        w.centerOn(F_x + 0.5f, F_y + 0.5f);
        for (int r = 1; r <= 4; ++r) {
            w.rotateView(1);
            ps.shot(("rot_filter_" + std::to_string(r % 4)).c_str());
        }
        // The back and forth turns add up to two, which the rotation by -2 after the loop undoes
        // before the old centre is restored.
        const int turns[12] = {1, 1, -1, 1, -1, -1, -1, 1, 1, 1, -1, 1};
        for (int k = 0; k < 12; ++k) {
            w.rotateView(turns[k]);
            ps.shot(("rot_tank_seq" + std::to_string(k)).c_str());
        }
        w.rotateView(-2);
        if (centre.found)
            w.centerOn(centre.x, centre.y);

        w.setFilterMode(true);
        // One tile in from the filter's first corner on both axes is the middle of its 2 x 2
        // footprint, so the preview is shown over the filter already standing there.
        const World::ScreenPoint corner = w.tileToScreen(F_x + 1, F_y + 1);
        w.mouseMove(corner.x, corner.y);
        ps.shot("tank_filter_preview");
        w.setFilterMode(false);

        hud.showFilter(0);
        ps.shot("filter_panel");
        ps.report("filter panel open", hud.isPanelOpen(46));

        if (fences().filters.empty())
            return;
        Fences::Filter& f = fences().filters.front();
        // The real values are saved because the next lines put in false ones to see how the panel
        // words them; they are restored before the sale.
        const float health = f.health;
        const double upkeepAmount = f.totalUpkeep;
        f.health = 0;
        f.totalUpkeep = 1234.56;
        // An empty input pass makes the panel rewrite its texts from the changed filter; a second
        // one after the restore brings the real values back.
        hud.input(std::vector<Input>{});
        const auto textAt = [&](int id) {
            const auto* e = dynamic_cast<const UiText*>(hud.find(id));
            return e ? e->getText() : std::string();
        };
        const std::string broken = textAt(4913), upkeepText = textAt(4925);
        // Goes through the list again rather than the reference f, and checks that a filter is
        // still there, since the input pass in between could have changed the list.
        if (!fences().filters.empty()) {
            fences().filters.front().health = health;
            fences().filters.front().totalUpkeep = upkeepAmount;
        }
        hud.input(std::vector<Input>{});
        // The upkeep is shown with its fraction cut off: 1234.56 must read $1234, not $1235.
        ps.report("filter panel: broken shows " + broken + ", upkeep " + upkeepText,
                  broken == str(4999) && upkeepText == "$1234");

        ps.click(4910);
        ps.shot("filter_panel_finance");

        ZooSim* books = sim();
        const double cashBefore = cash();
        const double lineBefore = books && !books->months.empty() ? books->months.back().amounts[5] : 0;
        // Read before the sale, because filter 0 no longer exists once it is sold.
        const double saleValue = fences().filterSellValue(0);
        ps.click(4906);
        // The filter must still be there while the question is open; Enter then confirms, and only
        // after that may the list be empty.
        const bool asked = hud.dialogOpen() && !fences().filters.empty();
        ps.pressEnter();
        const bool sold = asked && fences().filters.empty();
        const double cost = fences().defaultFilterType.price;
        // The cash gained, the value quoted beforehand and the growth of the month's finance line
        // must all agree within a cent. A price of 500 would give 400.
        const double expected = 0.8 * cost;
        const double gained = cash() - cashBefore;
        const double lineAfter = books && !books->months.empty() ? books->months.back().amounts[5] : 0;
        ps.report("filter Sell asks, then gives $" + std::to_string(rounded(gained)) +
                      " back on Recycling Benefit (80% of $" + std::to_string(static_cast<int>(cost)) + ")",
                  sold && std::fabs(gained - expected) <= 0.01 && std::fabs(saleValue - expected) <= 0.01 &&
                      std::fabs(lineAfter - lineBefore - saleValue) <= 0.01);
        ps.report("its panel closes", !hud.isPanelOpen(46));
    }

    void deleteTank() {
        hud.openCategory(0, "");
        // Walks a copy of the panels, because closing one may change the list during the loop. The
        // tanks below are drained from a copy for the same reason.
        for (const UiGameScreen::Panel& p : std::vector<UiGameScreen::Panel>(hud.panels))
            if (p.window && p.open)
                hud.setPanel(p.id, false);
        for (const Fences::Exhibit& e : std::vector<Fences::Exhibit>(fences().exhibits))
            if (e.isTank)
                fences().drainTank(e.id);
        if (P.x < 0)
            return;
        w.setBulldozer(true);
        const World::ScreenPoint a = w.tileToScreen(P.x + 2, P.y), b = w.tileToScreen(P.x + 2, P.y + 1);
        // Half way between the two corners of the far wall's first piece, so the pointer lands on
        // that edge's foot.
        const int mx = (a.x + b.x) / 2, my = (a.y + b.y) / 2;
        w.mouseMove(mx, my);
        handle(w.mouseDown(mx, my));
        handle(w.mouseUp(mx, my));
        ps.shot("fence_drain_ask");
        ps.report("a drained tank's wall asks first", hud.dialogOpen());
        // Taken after the question has opened, so the gain measures just what the confirmation
        // pays.
        const double before = cash();
        ps.pressEnter();
        const long gained = rounded(cash() - before);
        // A 2 x 2 tank has eight wall pieces, but the expected $100 covers the clicked one alone;
        // a refund for each piece would fail here.
        ps.report("deleting a tank: the clicked wall's 80% back ($" + std::to_string(gained) + ")", gained == 100);
        // Stays -1 when no chain-link piece stands, which makes the check below fail. With several
        // pieces the last one visited decides.
        int refund = -1;
        const int chain = fences().typeIndex("chainlnk");
        for (const auto& [edge, piece] : fences().pieces)
            if (piece.type == chain && chain >= 0 && !piece.isGate)
                refund = fences().refund(edge);
        ps.report("chain-link refund $" + std::to_string(refund), refund == 56);
        w.setBulldozer(false);
        ps.shot("fence_tank_drained");
        int left = 0;
        // Each pass covers one edge on each side, so the two passes visit the eight edges around
        // the 2 x 2 tank.
        for (int i = 0; i < 2; ++i)
            for (const Fences::Edge& e : {Fences::Edge{1, P.x + i, P.y}, Fences::Edge{1, P.x + i, P.y + 2},
                                          Fences::Edge{0, P.x, P.y + i}, Fences::Edge{0, P.x + 2, P.y + i}})
                left += fences().at(e) ? 1 : 0;
        ps.report("deleting a tank wall takes the whole tank (" + std::to_string(left) + " left)", left == 0);
        // A lies inside the former tank and B just outside it, so comparing their heights shows
        // whether the ground was restored. Which outcome is expected depends on the tankgroundback
        // flag.
        const WorldMap::Tile* A = w.map.tile(P.x, P.y);
        const WorldMap::Tile* B = w.map.tile(P.x - 1, P.y);
        if (ExtraFlags::tankgroundback)
            ps.report("the ground back as it was (tankgroundback)", A && B && A->height == B->height);
        else
            ps.report("the hole stays", A && B && A->height < B->height);
        // The last id given out serves as a count of the exhibits made, so adding or dropping an
        // exhibit earlier in the sequence changes the expected number.
        const int made = fences().lastExhibitId;
        ps.report("exhibits made (" + std::to_string(made) + ")", made == 3);
    }
};

} // namespace

// Sets up the hint and a pointer that seems to have rested for a thousand ticks, takes the shot,
// then clears both so the hint does not show up in later shots. The shell's pointer position is
// left where it was set.
void hintShot(PanelShots& ps, UiGameScreen& hud, const std::string& hint, int x, int y, const char* name) {
    hud.setMapHint(hint);
    if (ps.shell.setLastMouse)
        ps.shell.setLastMouse(x, y);
    hud.lastMouseX = x;
    hud.lastMouseY = y;
    hud.lastMouseMove = UiDevice::ticks() - 1000;
    ps.shot(name);
    hud.lastMouseX = hud.lastMouseY = -1;
    hud.lastMouseMove = 0;
    hud.setMapHint("");
}

void runTankBlocks(PanelShots& ps, SequenceState& state) {
    // The Tanks constructor dereferences both of these, so without a world or a hud the whole
    // block is skipped, with no report made.
    if (!ps.world || !ps.hud())
        return;
    ps.currentMode = "default sequence: tanks";
    Tanks(ps, state).run();
}

} // namespace kx1
