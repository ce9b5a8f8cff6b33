// The default sequence's fence blocks: the placement test's three answers and the zoo-wall message, the shapes
// a fence drag takes in each drag mode, the console's feature switches; then the drag with the drag modes off,
// the months in which the tank items reach the fence buy list, one click laying one piece, a plain fence
// clicked with no tool and a gate lit under the pointer and clicked.

#include "checks/panelshots/DefaultSequence.h"
#include "foundation/Extras.h"
#include "foundation/ItemCatalog.h"
#include "gamescreen/UiGameScreen.h"

#include <SDL.h>

#include <string>
#include <utility>

namespace kx1 {

namespace {

// Feeds mouse and console input to the fence tool and checks the preview, pieces, buy list and
// panels that result. The constructor dereferences the HUD and the world, so runFenceBlocks tests
// both first. Most positions are offsets from S, a tile of the chain-link exhibit, and mouse
// results go through handle() to the shell. The blocks lean on their order: switches() turns the
// drag modes off for dragModesOff(), which turns them on again, and buyListMonths() puts the fence
// tool away before oneClick() picks it up.
class FenceBlocks {
public:
    FenceBlocks(PanelShots& ps, SequenceState& state) : ps(ps), st(state), hud(*ps.hud()), w(*ps.world) {}

    void run() {
        S = st.chainLink;
        // A negative x means there is no chain-link exhibit to work on; a single failed report
        // then stands for all the blocks.
        if (S.x < 0) {
            ps.report("a chain-link exhibit for the fence checks", false);
            return;
        }
        // The drag checks need the drag modes on; whatever the switch was, it is put back when the blocks end.
        ValueGuard<bool> modes(ExtraFlags::fencemodes);
        ExtraFlags::fencemodes = true;
        placement();
        drags();
        switches();
        dragModesOff();
        buyListMonths();
        oneClick();
        plainFence();
        gate();
    }

private:
    PanelShots& ps;
    SequenceState& st;
    UiGameScreen& hud;
    World& w;
    PanelShots::TilePoint S;

    Fences& fences() { return w.fences; }
    // The shell's callback may be unset, in which case the result is dropped.
    void handle(const World::ToolResult& r) {
        if (ps.shell.handleToolResult)
            ps.shell.handleToolResult(r, ps.resources);
    }
    // The screen point of an edge: the midpoint of its two corners, 12 pixels higher when it is clicked.
    World::ScreenPoint edgePoint(const Fences::Edge& e, bool clicked) {
        const World::ScreenPoint a = w.tileToScreen(e.x, e.y);
        // An edge with side 1 runs along x: edge 1,5,7 goes from corner 5,7 to 6,7, while edge
        // 0,5,7 goes from 5,7 to 5,8. The point is ok only if both corners are.
        const World::ScreenPoint b = e.side ? w.tileToScreen(e.x + 1, e.y) : w.tileToScreen(e.x, e.y + 1);
        World::ScreenPoint p{a.ok && b.ok, (a.x + b.x) / 2, (a.y + b.y) / 2};
        if (clicked)
            p.y -= 12;
        return p;
    }
    // Writes a piece with side 1 at 5,7 as x5,7 and one with side 0 as y5,7, each after a space,
    // for the log.
    std::string previewText() const {
        std::string out;
        for (const World::FenceDragPiece& p : w.fenceDragPieces)
            out += std::string(" ") + (p.edge.side ? "x" : "y") + std::to_string(p.edge.x) + "," +
                   std::to_string(p.edge.y);
        return out;
    }
    size_t previewCount() const { return w.fenceDragPieces.size(); }
    // False for an empty preview too, so a check for "not along x" has to go together with a piece
    // count.
    bool firstAlongX() const { return !w.fenceDragPieces.empty() && w.fenceDragPieces.front().edge.side; }
    bool lastAlongX() const { return !w.fenceDragPieces.empty() && w.fenceDragPieces.back().edge.side; }

    // A press at corner (S.x - 4, S.y - 4), then the pointer through the corners 6 tiles along x and 3 along y.
    void dragL() {
        const World::ScreenPoint start = w.tileToScreen(S.x - 4, S.y - 4);
        handle(w.mouseDown(start.x, start.y));
        for (int i = 1; i <= 6; ++i) {
            // Whole-number halving moves y by 0, 1, 1, 2, 2, 3, so the pointer ends at S.x + 2,
            // S.y - 1. The button is never let go here: callers read the preview and then cancel.
            const World::ScreenPoint p = w.tileToScreen(S.x + i - 4, S.y + i / 2 - 4);
            w.mouseMove(p.x, p.y);
        }
    }

    void placement() {
        const WorldMap& map = w.map;
        ps.report("on a fence: in the way (orange)", fences().fitCheck({1, S.x, S.y}, map) == 2);
        ps.report("outside the zoo: can't go (red)", fences().fitCheck({1, 1, 1}, map) == 1);

        World::ToolResult r;
        bool found = false;
        // Looks for the first edge that lies outside the zoo; the result handed to the shell is
        // made up by hand, not by a click.
        for (int y = 1; y < map.height && !found; ++y)
            for (int x = 0; x < map.width && !found; ++x)
                found = fences().outsideZoo({1, x, y}, map);
        r.outsideZoo = found;
        handle(r);
        ps.shot("msg_zoo_wall");
        ps.shot("msg_zoo_wall");
        ps.report("outside the zoo wall: the message", found);

        // Empties the status line, so that the message from before doesn't stand in the paused
        // shot.
        hud.showStatus("", 0xFFFFFFFFu, 0);
        hud.setPausedLook(true);
        ps.shot("msg_paused");
        ps.shot("msg_paused");
        hud.setPausedLook(false);

        ps.report("open ground: can go (green)", fences().fitCheck({1, S.x + 1, S.y + 1}, map) == 0);
    }

    // Makes one drag and cycles its shape while it is held, so that each shape is measured between
    // the same two corners.
    void drags() {
        w.selectFence(fences().typeIndex("chainlnk"));
        dragL();
        ps.shot("fence_drag_grid");
        SDL_Log("[PanelShots] drag from %d,%d:%s", S.x - 4, S.y - 4, previewText().c_str());
        const size_t bent = previewCount();
        // 6 pieces along x and 3 along y make 9. The straight shape keeps just the longer run of
        // 6, and the rectangle needs both runs twice, 18.
        ps.report("drag bends once (" + std::to_string(bent) + " pieces)", bent == 9 && firstAlongX() && !lastAlongX());
        w.cycleFenceShape(1);
        ps.report("other way: y first", previewCount() == 9 && !firstAlongX());
        w.cycleFenceShape(1);
        ps.report("straight: 6 pieces", previewCount() == 6);
        w.cycleFenceShape(1);
        const size_t box = previewCount();
        ps.report("rectangle: 18 pieces (" + std::to_string(box) + ")", box == 18);
        ps.shot("fence_drag_box");
        w.cycleFenceShape(1);
        w.cancelAction();
    }

    void switches() {
        const std::string list = ps.console("features");
        ps.report("console lists the switches",
                  list.find("fencemodes") != std::string::npos && list.find("staffpaths") != std::string::npos);
        // The switch stays off when this block ends, as the next one depends on it.
        const std::string off = ps.console("set fencemodes off");
        ps.report("console: fencemodes off", off.find("off") != std::string::npos);
    }

    // The fence tool follows the pointer with the drag modes off: along x first, then along y, in one bend.
    void dragModesOff() {
        w.selectFence(fences().typeIndex("chainlnk"));
        dragL();
        int turns = 0;
        // A turn is a change of side between neighbouring pieces: x, x, y, y has 1. Starting at
        // index 1 keeps an empty preview at 0 turns.
        for (size_t i = 1; i < w.fenceDragPieces.size(); ++i)
            turns += w.fenceDragPieces[i].edge.side != w.fenceDragPieces[i - 1].edge.side;
        SDL_Log("[PanelShots] fencemodes off, drag from %d,%d:%s", S.x - 4, S.y - 4, previewText().c_str());
        const size_t n = previewCount();
        ps.report("fencemodes off: the original's L (" + std::to_string(n) + " pieces, " + std::to_string(turns) +
                      " turns)",
                  lShape(n, turns, firstAlongX(), lastAlongX()));
        w.cancelAction();
        ps.console("set fencemodes on");
    }

    void buyListMonths() {
        w.selectFence(-1);
        ItemCatalog& catalog = *ItemCatalog::instance();
        // The level the game is running at, from the shell if it can tell and else from the
        // catalog; it is put back at the end.
        const int running = ps.shell.unlockLevel ? ps.shell.unlockLevel(0) : catalog.unlockLevel;
        const bool timedOn = running < 1000;
        // Sets the level on the shared catalog as it goes, so the last call's level would stay
        // without the restore below.
        auto list = [&](int level) {
            catalog.unlockLevel = level;
            std::vector<std::string> files;
            for (const ItemCatalog::Item* item : catalog.sorted("fence", true))
                files.push_back(item->file);
            return files;
        };
        const char* filter = "scenery/other/filter1.ai";
        std::vector<std::string> all = list(running);
        // Passes without looking at the list when the running level is below 1000, since not every
        // item need be unlocked then.
        ps.report("all unlocked: Tank Filter first in January", timedOn || (!all.empty() && all.front() == filter));
        // A month's list holds what that month unlocks, also while the running game has every item unlocked.
        const bool untimed = std::exchange(catalog.untimed, false);
        const std::vector<std::string> june = list(6);
        ps.report("June: Tank Filter first", !june.empty() && june.front() == filter);
        // The fifth place is index 4, so the size is tested first.
        ps.report("June: Black Bar and Glass fifth", june.size() >= 5 && june[4] == "fences/tankwall.ai");
        const std::vector<std::string> may = list(5);
        ps.report("May: no Tank Filter yet", !may.empty() && may.front() != filter);
        const std::vector<std::string> january = list(0);
        ps.report("January: no Tank Filter", !january.empty() && january.front() == "fences/tankwal2.ai");
        catalog.unlockLevel = running;
        catalog.untimed = untimed;

        ps.report("bulldozer starts off", !hud.bulldozerOn());
    }

    void oneClick() {
        const size_t before = fences().pieces.size();
        w.selectFence(fences().typeIndex("chainlnk"));
        const World::ScreenPoint p = edgePoint({0, S.x - 2, S.y}, false);
        w.mouseMove(p.x, p.y);
        if (ps.shell.setLastMouse)
            ps.shell.setLastMouse(p.x, p.y);
        ps.shot("fence_hover");
        // Pressed and let go at the same point: a drag of no length must still lay exactly one
        // piece.
        handle(w.mouseDown(p.x, p.y));
        handle(w.mouseUp(p.x, p.y));
        w.selectFence(-1);
        ps.report("one click, one piece", fences().pieces.size() == before + 1);
    }

    void plainFence() {
        const size_t before = fences().pieces.size();
        hud.openCategory(0, "");
        const World::ScreenPoint p = edgePoint({0, S.x, S.y + 1}, true);
        handle(w.mouseDown(p.x, p.y));
        handle(w.mouseUp(p.x, p.y));
        ps.report("clicking a fence keeps it", fences().pieces.size() == before);
        // Panel 30 is the one that a click on a gate opens in gate(); a plain fence must leave it
        // shut.
        ps.report("clicking a plain fence opens nothing", !hud.isPanelOpen(30));
    }

    void gate() {
        for (const auto& [edge, piece] : fences().pieces) {
            if (!piece.isGate)
                continue;
            const int exhibit = fences().exhibitOf(edge);
            if (exhibit < 0)
                continue;
            // Copied, so that the edge doesn't depend on the map entry while the mouse calls run.
            const Fences::Edge gateEdge = edge;
            const World::ScreenPoint p = edgePoint(gateEdge, true);
            Fences::Edge picked{0, -1, -1};
            // The picked edge is only logged; the check itself reads hoveredGate after the pointer
            // has moved.
            const bool found = w.fenceEdgeAt(p.x, p.y, picked);
            SDL_Log("[PanelShots] gate %d,%d,%d picked %d: %d,%d,%d exhibit %d", gateEdge.side, gateEdge.x, gateEdge.y,
                    found ? 1 : 0, picked.side, picked.x, picked.y, exhibit);
            w.mouseMove(p.x, p.y);
            ps.report("the gate under the cursor is lit", fences().hoveredGate == gateEdge);
            ps.shot("gate_hover_lit");
            handle(w.mouseDown(p.x, p.y));
            handle(w.mouseUp(p.x, p.y));
            break;
        }
        // If no gate belongs to an exhibit, nothing was clicked and this fails unless the panel
        // was open already.
        ps.report("clicking the gate opens its exhibit", hud.isPanelOpen(30));
        ps.shot("fence_click_exhibit");
        hud.openCategory(0, "");
    }
};

} // namespace

// With one turn, starting along x and ending along y, 10 pieces pass and 9 don't.
bool lShape(size_t pieces, int turns, bool firstAlongX, bool lastAlongX) {
    return pieces >= 10 && turns == 1 && firstAlongX && !lastAlongX;
}

void runFenceBlocks(PanelShots& ps, SequenceState& state) {
    if (!ps.hud() || !ps.world)
        return;
    FenceBlocks(ps, state).run();
}

} // namespace kx1
