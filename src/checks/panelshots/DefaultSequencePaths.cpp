// The default sequence's path block: a ground path dragged in an L with its preview, tiles and price, what a
// right click does in the middle of a drag, with no drag and with the bulldozer out, and the bulldozer over a
// rock and over a path tile with the hover text and refund the player sees.

#include "checks/panelshots/DefaultSequence.h"
#include "gamescreen/UiGameScreen.h"
#include "ui/UiButton.h"
#include "zoo/ZooSim.h"

#include <SDL.h>

#include <cmath>
#include <string>

namespace kx1 {

namespace {

// Drives the path tool and the bulldozer with simulated mouse moves, presses and releases, then
// checks the map, the cash and the hover text. The steps share the origin x0, y0, so order
// matters: findGround sets it, dragL lays the L from it, rightClicks drags beside that L, and
// pathTile lifts one of its tiles and puts it back.
class Paths {
public:
    // Dereferences both ps.hud() and ps.world, so neither may be null here. w stays bound to the
    // world of this moment even if ps.world is changed later.
    Paths(PanelShots& ps, SequenceState& state) : ps(ps), st(state), hud(*ps.hud()), w(*ps.world) {}

    void run() {
        const bool found = findGround();
        ps.report("ground for a test path", found);
        if (!found)
            return;
        w.pathDebug = false;
        // The L fills a square six tiles wide, so an offset of 3.0 is its middle.
        w.centerOn(x0 + 3.0f, y0 + 3.0f);
        w.selectPath("dirtpath", 10);
        dragL();
        rightClicks();
        w.selectPath("", 0);
        move(0, 0);
        ps.shot("path_laid");
        rock();
        pathTile();
        w.pathDebug = false;
        // Reached only when ground was found, so the shared state never receives the -1, -1 start
        // values from here.
        st.pathGround = {x0, y0};
    }

private:
    PanelShots& ps;
    SequenceState& st;
    UiGameScreen& hud;
    World& w;
    int x0 = -1, y0 = -1;

    ZooSim* sim() { return ps.shell.zooSim ? ps.shell.zooSim() : nullptr; }
    // Without a simulation this reads 0 before and after a step, so every difference is 0 and the
    // price and path refund checks fail instead of crashing.
    double cash() { return sim() ? sim()->cash : 0; }
    void handle(const World::ToolResult& r) {
        if (ps.shell.handleToolResult)
            ps.shell.handleToolResult(r, ps.resources);
    }
    void move(int x, int y) {
        w.mouseMove(x, y);
        if (ps.shell.setLastMouse)
            ps.shell.setLastMouse(x, y);
    }
    World::ScreenPoint centre(int x, int y) const { return ps.tileCentreOnScreen(x + 0.5f, y + 0.5f); }
    bool hasPath(int x, int y) const { return w.map.pathAt(x, y) >= 0; }
    // The tile test comes first so that a position without a tile never reaches pathBlocker.
    bool freeForPath(int x, int y) const { return w.map.tile(x, y) && w.pathBlocker(x, y) == 0 && !hasPath(x, y); }

    // The first tile, in rings round the path point, from which six tiles east and six tiles south of the
    // sixth are free for a path.
    bool findGround() {
        const int cx = st.pathPoint.x, cy = st.pathPoint.y;
        // Each pass rescans the whole square of radius r, not just its rim. Inner tiles have
        // already failed, so the first hit still lies in the nearest ring; a search that finds
        // nothing tries 20825 positions.
        for (int r = 0; r <= 24; ++r)
            for (int dy = -r; dy <= r; ++dy)
                for (int dx = -r; dx <= r; ++dx) {
                    const int x = cx + dx, y = cy + dy;
                    bool ok = true;
                    // For x = 10, y = 20 this tests row 20 from 10 to 15 and column 15 from 20 to
                    // 25: the same 11 tiles that dragL covers.
                    for (int i = 0; i <= 5 && ok; ++i)
                        ok = freeForPath(x + i, y) && freeForPath(x + 5, y + i);
                    if (ok) {
                        x0 = x;
                        y0 = y;
                        return true;
                    }
                }
        return false;
    }

    // The hover text beside a resting cursor, shown at once for a picture and cleared after it.
    void hoverShot(int x, int y, const char* name) { hintShot(ps, hud, w.toolMessage, x, y, name); }

    void dragL() {
        const double before = cash();
        const World::ScreenPoint first = centre(x0, y0);
        move(first.x, first.y);
        handle(w.mouseDown(first.x, first.y));
        World::ScreenPoint last = first;
        // The cursor visits every tile centre, first along the row and then down the column.
        // Jumping straight to the end would not show that the path follows the drag round the
        // corner.
        for (int i = 1; i <= 5; ++i) {
            last = centre(x0 + i, y0);
            move(last.x, last.y);
        }
        for (int i = 1; i <= 5; ++i) {
            last = centre(x0 + 5, y0 + i);
            move(last.x, last.y);
        }
        SDL_Log("[PanelShots] path L from %d,%d (window %d,%d) to window %d,%d, preview %zu", x0, y0, first.x, first.y,
                last.x, last.y, w.pendingTiles.size());
        ps.shot("path_drag_preview");
        handle(w.mouseUp(last.x, last.y));
        int n = 0;
        for (int i = 0; i <= 5; ++i)
            n += hasPath(x0 + i, y0) ? 1 : 0;
        // Starts at 1 because the corner was counted in the row: 6 + 5 = 11.
        for (int i = 1; i <= 5; ++i)
            n += hasPath(x0 + 5, y0 + i) ? 1 : 0;
        ps.report("path follows the drag: an L of " + std::to_string(n) + " tiles", n == 11);
        // Eleven tiles at the price of 10 given to selectPath make 110. Cash is a double, hence
        // the rounding.
        const long spent = std::lround(before - cash());
        ps.report("path cost $" + std::to_string(spent), spent == 110);
    }

    void rightClicks() {
        const double before = cash();
        // Two rows below the L's row and ending at x0 + 3, this drag stays clear of the column at
        // x0 + 5, so the laid L can't be mistaken for its result.
        World::ScreenPoint p = centre(x0, y0 + 2);
        move(p.x, p.y);
        handle(w.mouseDown(p.x, p.y));
        for (int i = 1; i <= 3; ++i) {
            p = centre(x0 + i, y0 + 2);
            move(p.x, p.y);
        }
        const bool cancelled = w.cancelAction();
        // The button is still released after the cancel, and the result still goes to the shell,
        // so a drag that survived would show up as tiles or lost cash.
        handle(w.mouseUp(p.x, p.y));
        bool none = true;
        for (int i = 0; i <= 3; ++i)
            none = none && !hasPath(x0 + i, y0 + 2);
        ps.report("a right click mid path drag takes it back: nothing laid, nothing spent",
                  cancelled && none && std::lround(before) == std::lround(cash()));
        ps.report("a right click with no drag lets the tool go", !w.cancelAction());

        UiButton* button = dynamic_cast<UiButton*>(hud.find(1028));
        if (!button)
            return;
        World* was = ps.world;
        button->setSelected(true);
        w.setBulldozer(true);
        // Records that both the button and the world were switched on; otherwise finding them off
        // after Escape would prove nothing.
        const bool out = hud.bulldozerOn() && w.bulldozerMode();
        if (ps.shell.pressEscape)
            ps.shell.pressEscape();
        ps.followWorld();
        ps.report("a right click with the bulldozer out and no drag puts it away (0x509870)",
                  ps.world == was && out && !hud.bulldozerOn() && !w.bulldozerMode());
        // Repeated so that the next steps start with the bulldozer away even if the Escape check
        // failed.
        w.setBulldozer(false);
    }

    void rock() {
        const PlacedObjects::Object* rock = nullptr;
        for (const PlacedObjects::Object& o : w.objects.objects)
            if (o.entityClass == "objects" && o.typeName.find("rock") != std::string::npos) {
                rock = &o;
                break;
            }
        ps.report("a rock on the map", rock != nullptr);
        if (!rock)
            return;
        const std::string name = rock->typeName;
        const float rx = rock->x, ry = rock->y;
        w.centerOn(rx, ry);
        const WorldMap::Tile* t = w.map.tile(int(std::floor(rx)), int(std::floor(ry)));
        const float h = t ? float(t->corner[0]) : 0.0f;
        World::ScreenPoint p = w.worldToScreen(rx, ry, h);
        p.y -= 8;
        w.setBulldozer(true);
        move(p.x, p.y);
        // Text and amount are kept from before the click, because the refund is compared with what
        // the player was shown.
        const std::string message = w.toolMessage;
        const int amount = w.dragCost;
        ps.report("bulldozer over a rock (" + name + "): " + message + " $" + std::to_string(amount),
                  !message.empty() && amount >= 1);
        hoverShot(p.x, p.y, "bulldoze_rock");
        const size_t count = w.objects.objects.size();
        const double before = cash();
        handle(w.mouseDown(p.x, p.y));
        handle(w.mouseUp(p.x, p.y));
        const long gained = std::lround(cash() - before);
        // Adding 1 to the new size avoids unsigned wraparound; exactly one object must have gone,
        // for example 40 down to 39.
        ps.report("bulldozed: the rock gone, $" + std::to_string(gained) + " back",
                  w.objects.objects.size() + 1 == count && gained == amount);
        w.setBulldozer(false);
    }

    void pathTile() {
        w.setBulldozer(true);
        w.selectPath("", 10);
        // The third tile of the L's row, laid by dragL; if that drag failed, there is no path here
        // to lift.
        const World::ScreenPoint p = centre(x0 + 2, y0);
        move(p.x, p.y);
        ps.report("bulldozer over a path tile: " + w.toolMessage + " $" + std::to_string(w.dragCost),
                  !w.toolMessage.empty() && w.dragCost == 8);
        hoverShot(p.x, p.y, "bulldoze_path");
        const double before = cash();
        handle(w.mouseDown(p.x, p.y));
        handle(w.mouseUp(p.x, p.y));
        w.setBulldozer(false);
        const long gained = std::lround(cash() - before);
        ps.report("bulldozer lifts a path tile (+$" + std::to_string(gained) + ")",
                  !hasPath(x0 + 2, y0) && gained == 8);
        // Restores the tile directly on the map, not through the path tool, so the L is whole
        // again at the origin that run hands on.
        w.map.setPath(x0 + 2, y0, "dirtpath");
    }
};

} // namespace

void runPathBlock(PanelShots& ps, SequenceState& state) {
    // The Paths constructor dereferences both pointers, so this test must come before it.
    if (!ps.hud() || !ps.world)
        return;
    Paths(ps, state).run();
}

} // namespace kx1
