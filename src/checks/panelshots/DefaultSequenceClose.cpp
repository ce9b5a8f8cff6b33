// The default sequence's interface block after the lists: a window's close button clicked while the fence tool
// is held, the Snap Shot button and its picture, Undo of a fence with its refund, the three Hide buttons, and
// the terrain tool on a flattened 13 x 13 block (a savannah stroke and its price, Accept, a hill, its undo and
// a cliff) with the block's ground and objects put back afterwards.

#include "checks/panelshots/DefaultSequence.h"
#include "gamescreen/UiGameScreen.h"
#include "ui/UiScale.h"
#include "zoo/ZooSim.h"

#include <SDL.h>

#include <cmath>
#include <filesystem>
#include <map>
#include <string>
#include <system_error>
#include <utility>
#include <vector>

namespace kx1 {

namespace {

namespace fs = std::filesystem;

// Works the interface as a player would, with clicks, mouse drags and input rounds, and compares
// the world before and after. The checks clean up after themselves: the held tool is put down, the
// fence undone, the hidden things shown again and the terrain block restored, so the next check
// meets the zoo much as it was. Callbacks of ps.shell are tested before they are called, and a
// missing one gives a neutral value such as 0. The constructor dereferences ps.hud(), which
// runCloseBlock() tests first.
class Close {
public:
    Close(PanelShots& ps, SequenceState& state) : ps(ps), st(state), hud(*ps.hud()) {}

    void run() {
        // Without the hot dog stand the sequence left out the building and list blocks, and with them these
        // interface checks: it goes on at the terrain tool.
        if (st.hotDogStand >= 0) {
            windowClose();
            snapShot();
            undoFence();
            hiding();
        }
        terraform();
    }

private:
    PanelShots& ps;
    SequenceState& st;
    UiGameScreen& hud;

    World& w() { return *ps.world; }
    // Without a simulation this gives 0, so undoFence() sees a cost of 0 and fails instead of
    // crashing.
    double cash() {
        ZooSim* sim = ps.shell.zooSim ? ps.shell.zooSim() : nullptr;
        return sim ? sim->cash : 0;
    }
    // One round of world input without events, after dropping the animals' pending events.
    // undoFence() runs it before looking at the Undo button.
    void worldFrame() {
        w().animals.takeEvents();
        if (ps.shell.worldInputs)
            ps.shell.worldInputs(ps.renderer, ps.resources, {});
    }
    // The world's mouse calls return a result for the shell to act on; undoFence() hands it over
    // before it reads the cash again.
    void handle(const World::ToolResult& r) {
        if (ps.shell.handleToolResult)
            ps.shell.handleToolResult(r, ps.resources);
    }
    int gameInput(const std::vector<Input>& events) {
        return ps.shell.gameInput ? ps.shell.gameInput(ps.renderer, ps.resources, events) : 0;
    }
    // Halves go away from zero: 2.5 gives 3 and -2.5 gives -3.
    static int nearest(double v) { return static_cast<int>(std::lround(v)); }

    void windowClose() {
        w().animals.takeEvents();
        // With a fence in hand, a click that went through the window to the ground could lay a
        // piece, which the count of pieces would show.
        w().selectFence(w().fences.typeIndex("chainlnk"));
        hud.openCategory(14, "");
        gameInput({});
        const size_t pieces0 = w().fences.pieces.size();
        bool closed = false;
        if (UiElement* x = hud.find(4134)) {
            const SDL_Rect r = x->bounds();
            // The window point as the game screen's input maps it back: in widescreen the interface spans the
            // window from its corner, without the offsets of a centred 800 x 600 area.
            UiTransform t = uiTransform(ps.renderer);
            if (ps.shell.widescreenSetting ? *ps.shell.widescreenSetting : ps.shell.widescreen)
                t.offsetX = t.offsetY = 0;
            // Takes the button's centre into window pixels: x 700 and width 20 at scale 1.5 with
            // no offset give 710 x 1.5 = 1065.
            const int px = static_cast<int>((r.x + r.w / 2) * t.scale + t.offsetX);
            const int py = static_cast<int>((r.y + r.h / 2) * t.scale + t.offsetY);
            Input press = leftPress(px, py);
            press.x2 = px;
            press.y2 = py;
            gameInput({press});
            // The release repeats the press's point and goes in as a separate input round, as two
            // events of a real click would.
            Input release = press;
            release.kind = InputKind::LeftUp;
            gameInput({release});
            closed = !hud.isPanelOpen(14);
        }
        w().selectFence(-1);
        // Closes what is still open from the top down. It also stops when nothing could be closed,
        // so it cannot run forever.
        while (hud.dialogOpen() && hud.closeTopmost()) {
        }
        ps.report("clicking a window's X with a tool held: closed, no fence laid",
                  closed && w().fences.pieces.size() == pieces0);
    }

    void snapShot() {
        // The picture lands in the player's screenshots folder: a run ended before it is gone again ends after.
        EndSignalsHeld held;
        // The button only sets the request flag. It is cleared here after being noted, so that the
        // frame loop does not take a second picture for it.
        ps.click(1099);
        int* request = ps.shell.screenshotRequest;
        const bool requested = request && *request == 1;
        if (request)
            *request = 0;
        // The picture taken by hand, as the frame loop takes it for the request; only the file whose path the
        // screenshot reports is looked at and deleted, never another file of the player's folder.
        SDL_SetRenderDrawColor(ps.renderer, 0, 0, 0, 255);
        SDL_RenderClear(ps.renderer);
        w().draw(ps.renderer);
        std::string written;
        if (ps.shell.takeScreenshot)
            written = ps.shell.takeScreenshot(ps.renderer, ps.resources);
        std::error_code ec;
        // The error code keeps the file calls from throwing. A failed file_size returns a huge
        // number, which would pass the size test, so the report asks for a clear error code as
        // well.
        const bool exists = !written.empty() && fs::is_regular_file(written, ec);
        const auto size = exists ? fs::file_size(written, ec) : 0;
        const std::string name = written.empty() ? std::string() : fs::path(written).filename().string();
        ps.report("Snap Shot wrote " + name, requested && exists && !ec && size > 1000);
        // Runs whether the check passed or not, so no test picture stays behind.
        if (!written.empty())
            fs::remove(written, ec);
    }

    bool freeEdge(const Fences::Edge& e) { return w().fences.canPlace(e, w().map) && !w().fences.at(e); }

    void undoFence() {
        int sx = -1, sy = -1;
        // Looks for two free edges side by side, row by row. Setting sx ends both loops, so the
        // first pair found is used.
        for (int y = 30; y < 60 && sx < 0; ++y)
            for (int x = 10; x < 60 && sx < 0; ++x)
                if (freeEdge({1, x, y}) && freeEdge({1, x + 1, y}))
                    sx = x, sy = y;
        ps.report("open ground for a fence to undo", sx >= 0);
        if (sx < 0)
            return;
        // Edge {1, x, y} runs from corner (x, y) to (x + 1, y), so a drag from (sx, sy) to (sx +
        // 2, sy) covers exactly these two.
        const Fences::Edge e1{1, sx, sy}, e2{1, sx + 1, sy};
        const double cash0 = cash();
        w().selectFence(w().fences.typeIndex("chainlnk"));
        // The drag is made where the view shows it: a spot off the screen picks no tile.
        w().centerOn(sx + 1.0f, sy + 0.5f);
        // Screen points depend on the view, so they are worked out after centring.
        const World::ScreenPoint a = w().tileToScreen(sx, sy), b = w().tileToScreen(sx + 2, sy);
        handle(w().mouseDown(a.x, a.y));
        w().mouseMove(b.x, b.y);
        handle(w().mouseUp(b.x, b.y));
        w().selectFence(-1);
        const bool laid = w().fences.at(e1) && w().fences.at(e2);
        const double cost = cash0 - cash();
        worldFrame();
        const bool undoOn = hud.find(1075) && !ps.isDisabled(1075);
        // A second reading, so the refund is measured by itself: a fence that cost 40 must bring
        // back 40, within a cent.
        const double cash1 = cash();
        ps.click(1075);
        const double refund = cash() - cash1;
        worldFrame();
        const bool gone = !w().fences.at(e1) && !w().fences.at(e2);
        SDL_Log("[Check] undo at %d,%d: laid %d, cost %.2f, undo button %d, refund %.2f, gone %d", sx, sy, laid ? 1 : 0,
                cost, undoOn ? 1 : 0, refund, gone ? 1 : 0);
        // The Undo button must be on after the fence is laid and off again once it has been
        // undone.
        ps.report("Undo: a fence laid ($" + std::to_string(static_cast<long>(cost)) + "), undone, the money back",
                  laid && cost > 0 && undoOn && gone && std::fabs(refund - cost) < 0.01 && hud.find(1075) &&
                      ps.isDisabled(1075));
    }

    // All three flags must agree. If only one or two are set, the answer is false for either value
    // of `set`.
    bool hideFlags(bool set) {
        const bool f = w().objects.hideFoliage, b = w().objects.hideBuildings, g = w().guests.guestsHidden;
        return set ? f && b && g : !f && !b && !g;
    }

    void hiding() {
        for (int id : {1066, 1067, 1068})
            ps.click(id);
        worldFrame();
        ps.shot("view_hidden");
        ps.report("Hide Foliage / Buildings / Guests", hideFlags(true));
        // The buttons toggle, so the same three clicks bring everything back, and later pictures
        // show the whole zoo.
        for (int id : {1066, 1067, 1068})
            ps.click(id);
        worldFrame();
        ps.report("and shown again", hideFlags(false));
    }

    // Tests the tile's own edges 0 and 1; the opposite sides belong to the neighbouring tiles,
    // which blockFree() tests in their turn. A tile off the map is not free.
    bool terrainTileFree(int x, int y) {
        const WorldMap::Tile* t = w().map.tile(x, y);
        return t && w().fences.insideZoo(x, y) && w().fences.exhibitAt(x, y) < 0 && w().pathNameAt(x, y).empty() &&
               t->terrain != 9 && t->terrain != 10 && !w().fences.at({0, x, y}) && !w().fences.at({1, x, y});
    }
    bool blockFree(int cx, int cy) {
        for (int y = cy - 6; y <= cy + 6; ++y)
            for (int x = cx - 6; x <= cx + 6; ++x)
                if (!terrainTileFree(x, y))
                    return false;
        return true;
    }
    // Covers 15 x 15 tiles, one more on each side than the block, because the tiles around it
    // border on the changed ground. Tiles off the map are left out.
    void refresh(int tx, int ty) {
        for (int y = ty - 7; y <= ty + 7; ++y)
            for (int x = tx - 7; x <= tx + 7; ++x)
                if (w().map.tile(x, y))
                    w().map.refreshAround(x, y);
        w().map.touch();
    }
    int typeCount(int tx, int ty, int type) {
        int n = 0;
        for (int y = ty - 6; y <= ty + 6; ++y)
            for (int x = tx - 6; x <= tx + 6; ++x)
                if (const WorldMap::Tile* t = w().map.tile(x, y); t && t->terrain == type)
                    ++n;
        return n;
    }

    void terraform() {
        const int ax = st.pathPoint.x, ay = st.pathPoint.y;
        int tx = -1, ty = -1;
        // Searches in growing squares round the path point, so a block near it is preferred.
        for (int d = 0; d < 30 && tx < 0; ++d)
            for (int dy = -d; dy <= d && tx < 0; ++dy)
                for (int dx = -d; dx <= d && tx < 0; ++dx)
                    if (blockFree(ax + dx, ay + dy))
                        tx = ax + dx, ty = ay + dy;
        ps.report("open ground to terraform", tx >= 0);
        if (tx < 0)
            return;

        std::vector<PlacedObjects::Object> removed;
        std::vector<PlacedObjects::Object>& objects = w().objects.objects;
        // Goes backwards, so a removal does not shift the positions still to come. Each object is
        // copied before it is removed, since the reference is no good afterwards. Edge objects
        // stay.
        for (int i = static_cast<int>(objects.size()) - 1; i >= 0; --i) {
            const PlacedObjects::Object& o = objects[static_cast<size_t>(i)];
            if (!o.edgeObject && std::fabs(o.x - static_cast<float>(tx)) < 7 &&
                std::fabs(o.y - static_cast<float>(ty)) < 7) {
                removed.push_back(o);
                w().objects.remove(i);
            }
        }
        w().rebuildIndex();

        // Taken before the flattening; the hill, the undo and the cliff are all measured from this
        // height.
        const int h0 = w().map.tile(tx, ty)->corner[0];
        std::map<std::pair<int, int>, WorldMap::Tile> saved;
        for (int y = ty - 6; y <= ty + 6; ++y)
            for (int x = tx - 6; x <= tx + 6; ++x) {
                WorldMap::Tile* t = w().map.tile(x, y);
                // The whole tile is kept before it is changed. blockFree() has already shown that
                // all these tiles exist, so the pointer needs no test.
                saved[{x, y}] = *t;
                t->height = h0;
                t->corner = {h0, h0, h0, h0};
                t->terrain = 0;
                t->edges = 0;
            }
        refresh(tx, ty);
        w().centerOn(tx + 0.5f, ty + 0.5f);

        TerrainTool& tool = w().terrainTool();
        SDL_Log("[Check] terrain tool at %d,%d: held animal %d, held staff %d, assigning %d, path '%s', gate tool %d, "
                "bulldozer %d",
                tx, ty, w().animals.held, w().staff.heldId, w().assignStaff, w().pathType.c_str(), w().gateTool ? 1 : 0,
                w().bulldozerMode() ? 1 : 0);
        // As used here, the first argument switches the tool on or off, the second is true for
        // painting and false for shaping, and the last is 0 for the hill and 1 for the cliff.
        w().setTerrainTool(true, true, 1, 2, 0);
        const World::ScreenPoint p = ps.tileToScreen(tx, ty);
        w().mouseMove(p.x, p.y);
        ps.shot("terrain_brush");
        // The hover's price of one dab: the world's drag price, which the engine's brush keeps as its preview
        // until a stroke starts.
        const int dab = w().dragCost >= 0 ? w().dragCost : static_cast<int>(tool.preview);
        const World::ScreenPoint q = ps.tileToScreen(tx + 2, ty);
        w().mouseDown(p.x, p.y);
        w().mouseMove(q.x, q.y);
        w().mouseUp(q.x, q.y);
        ps.shot("terrain_painted");
        // The block was set to terrain 0, so tiles of type 1 can only come from this stroke. Each
        // costs 70: a dab of 4 tiles is 280, and 8 painted tiles would be 560.
        const int n = typeCount(tx, ty, 1);
        const float pending = tool.strokeCost();
        ps.report("savannah painted: " + std::to_string(n) + " tiles, $" + std::to_string(static_cast<long>(pending)) +
                      " to pay (a stroke $" + std::to_string(dab) + ")",
                  n >= 4 && pending == static_cast<float>(n * 70) && dab == 280);
        const int charged = tool.finish();
        ps.report("Accept charges it and starts again", charged == n * 70 && tool.strokeCost() == 0);

        w().setTerrainTool(false, true, 1, 2, 0);
        w().setTerrainTool(true, false, 0, 2, 0);
        const float s = uiTransform(ps.renderer).scale;
        w().mouseMove(p.x, p.y);
        w().mouseDown(p.x, p.y);
        // Drags upwards in four moves, as screen y grows downwards. At scale 1.5 the offsets are
        // 12, 24, 36 and 48; the full 32 units of the interface have to raise the ground by 2.
        for (int i = 1; i <= 4; ++i)
            w().mouseMove(p.x, p.y - nearest(i * 8 * s));
        w().mouseUp(p.x, p.y - nearest(32 * s));
        w().clearPlacement();
        ps.shot("terrain_hill");
        const int top = w().map.tile(tx, ty)->corner[2];
        const long hillCost = static_cast<long>(tool.strokeCost());
        ps.report("hill raised 2 units for $" + std::to_string(hillCost) + " (top " + std::to_string(top - h0) + ")",
                  top == h0 + 2 && hillCost == 384);

        tool.revert();
        // Checks all four corners of the 169 tiles, which works because the block was level at h0
        // before the hill.
        bool flat = true;
        for (int y = ty - 6; y <= ty + 6; ++y)
            for (int x = tx - 6; x <= tx + 6; ++x)
                for (int c : w().map.tile(x, y)->corner)
                    flat = flat && c == h0;
        ps.report("Undo puts the ground back", flat && tool.strokeCost() == 0);

        w().setTerrainTool(false, false, 0, 2, 0);
        w().setTerrainTool(true, false, 0, 2, 1);
        w().mouseMove(p.x, p.y);
        w().mouseDown(p.x, p.y);
        // A little over half of the hill's drag, for one unit instead of two.
        w().mouseMove(p.x, p.y - nearest(18 * s));
        w().mouseUp(p.x, p.y - nearest(18 * s));
        w().clearPlacement();
        ps.shot("terrain_cliff");
        // The raised tile and its neighbour must differ by a unit where they meet; a slope would
        // have lifted the neighbour's corner too.
        ps.report("a cliff: the brush up a unit, the ground beside it left where it was",
                  w().map.tile(tx, ty)->corner[0] == h0 + 1 && w().map.tile(tx - 1, ty)->corner[1] == h0);

        // The tool takes back its own change before the saved tiles are written, so the saved
        // ground has the last word.
        tool.revert();
        w().setTerrainTool(false, true, 0, 2, 0);
        // Whole copies go back, ids included, but at the end of the list, so their positions in it
        // may differ from before.
        for (const PlacedObjects::Object& o : removed)
            objects.push_back(o);
        w().rebuildIndex();
        for (const auto& [xy, tile] : saved)
            *w().map.tile(xy.first, xy.second) = tile;
        refresh(tx, ty);
    }
};

} // namespace

// Returns without a report when there is no world or HUD. A missing hot dog stand does not stop
// it; run() deals with that.
void runCloseBlock(PanelShots& ps, SequenceState& state) {
    if (!ps.world || !ps.hud())
        return;
    Close(ps, state).run();
}

} // namespace kx1
