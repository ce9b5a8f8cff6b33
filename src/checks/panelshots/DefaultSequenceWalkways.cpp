// The default sequence's walkway block: a walkway that climbs and runs level, its cost and the way back down,
// walkways started and ended by clicks, stairs onto and off a raised block of ground, carrying on from a
// walkway's end, the walkway arrows of the path list, bends of ground paths and walkways, the bulldozer over a
// walkway, pictures at other zooms and turns, and a worker on the deck; then research funding, a sound and the
// loaded animal types.

#include "checks/panelshots/DefaultSequence.h"
#include "foundation/Extras.h"
#include "gamescreen/UiGameScreen.h"
#include "render/Audio.h"
#include "render/SoundManager.h"
#include "ui/UiButton.h"
#include "ui/UiDevice.h"
#include "zoo/ZooSim.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <string>

namespace kx1 {

namespace {

// The walkway cost expected in climb, 475, is a literal and does not follow this constant; check
// both when either changes.
constexpr int kPathPrice = 25;

// Drives the world by pointer moves, presses and releases as a player would, then compares the
// path map and the deck map with expected texts and takes pictures on the way. The three sites
// found by the find methods are its shared state: x0, y0, g for the long walkway, xb, yb, b for
// the raised block and xc, yc, gc for the bends. What one step builds stays in the world, so later
// steps rely on it.
class Walkways {
public:
    // Dereferences the hud and the world at once, so both must exist before construction;
    // runWalkwayBlock checks that.
    Walkways(PanelShots& ps, SequenceState& state) : ps(ps), st(state), hud(*ps.hud()), w(*ps.world) {}

    // The order matters. backDown starts at the deck end that climb leaves, and bulldozeWalkway
    // and worker need that same walkway still standing. The block and bend sites are looked for
    // after the earlier walkways are built, so that their searches can keep clear of them. Steps
    // without a need for the walkway site run even when none is found.
    void run() {
        const bool site = findWalkwaySite();
        ps.report("flat ground for a walkway", site);
        if (site) {
            climb();
            backDown();
            clickClick();
            lowWalkway();
            if (findBlockSite()) {
                ps.report("ground for the block test", true);
                stairs();
                carryOn();
                blockTurns();
            } else {
                ps.report("ground for the block test", false);
            }
        }
        arrows();
        if (site) {
            if (findBendSite()) {
                ps.report("ground for the bend test", true);
                bendGround();
                bendWalkway();
            } else {
                ps.report("ground for the bend test", false);
            }
            bulldozeWalkway();
            zooms();
            turns();
            hidden();
            lonePieces();
            worker();
        }
        researchFunding();
        sound();
        animalTypes();
    }

private:
    PanelShots& ps;
    SequenceState& st;
    UiGameScreen& hud;
    World& w;
    // Start tile of the walkway row and its ground level. The -1 stands until findWalkwaySite
    // succeeds, and the steps that use these fields run only after that.
    int x0 = -1, y0 = -1, g = 0;
    int xb = -1, yb = -1, b = 0;
    int xc = -1, yc = -1, gc = 0;

    // The shell's hook may be unset or give no zoo. cash() then reads 0 both times in climb, so
    // the amount spent comes out as 0 and the cost check fails instead of crashing.
    ZooSim* sim() { return ps.shell.zooSim ? ps.shell.zooSim() : nullptr; }
    double cash() { return sim() ? sim()->cash : 0; }
    // Tool results from presses and releases go on to the shell through here; without the hook
    // they are dropped.
    void handle(const World::ToolResult& r) {
        if (ps.shell.handleToolResult)
            ps.shell.handleToolResult(r, ps.resources);
    }
    // Gives the shell the pointer position, separately from w.mouseMove, which tells the world.
    // Steps that picture a hover set both, so the two agree.
    void cursor(int x, int y) {
        if (ps.shell.setLastMouse)
            ps.shell.setLastMouse(x, y);
    }
    void move(World::ScreenPoint p) { w.mouseMove(p.x, p.y); }
    // Moves before pressing, so the world's pointer is already at the spot when the button goes
    // down.
    void press(World::ScreenPoint p) {
        w.mouseMove(p.x, p.y);
        handle(w.mouseDown(p.x, p.y));
    }
    void release(World::ScreenPoint p) { handle(w.mouseUp(p.x, p.y)); }
    void clickAt(World::ScreenPoint p) {
        press(p);
        release(p);
    }
    World::ScreenPoint centre(int x, int y) const { return ps.tileCentreOnScreenI(x, y); }
    // Takes fractional map coordinates, so a tile's centre is its index plus 0.5, and a height,
    // because a raised deck appears elsewhere on screen than the ground below it.
    World::ScreenPoint at(float x, float y, float h) const { return w.worldToScreen(x, y, h); }
    // One corner speaks for the whole tile only on level ground: findWalkwaySite compares all
    // corners with it, while stairs and bendGround flatten their site to it. Off the map it gives
    // 0.
    int corner0(int x, int y) const {
        const WorldMap::Tile* t = w.map.tile(x, y);
        return t ? t->corner[0] : 0;
    }
    const PathTile* piece(int x, int y) const { return walkwayAt(w.walkways, x, y); }
    bool armed() const { return w.walkwayDragOn; }
    // Twelve is more than the 3 steps this block raises the height by, so callers need not know
    // the current height.
    void lowerAll() { w.stepPathHeight(-12); }

    // One character per tile from x1 to x2 of row y: a piece's height over `ref`, "p" for a ground path
    // ("-" when `dash`), else "-".
    std::string heights(int x1, int x2, int y, int ref, bool dash) const {
        std::string out;
        for (int x = x1; x <= x2; ++x) {
            if (const PathTile* p = piece(x, y))
                out += std::to_string(*std::max_element(p->corner.begin(), p->corner.end()) - ref);
            else
                out += !dash && w.map.pathAt(x, y) >= 0 ? "p" : "-";
        }
        return out;
    }
    bool objectOnTile(int x, int y) const {
        for (const PlacedObjects::Object& o : w.objects.objects)
            if (int(std::floor(o.x)) == x && int(std::floor(o.y)) == y)
                return true;
        return false;
    }
    // Measures from the tile's centre on each axis separately, so the reach is a square, and its
    // edge is excluded. With reach 2.5 and tile 10, an object at x = 12.9 is 2.4 away and counts,
    // one at 13.0 does not.
    bool objectNear(int x, int y, float reach) const {
        for (const PlacedObjects::Object& o : w.objects.objects)
            if (std::fabs(o.x - (x + 0.5f)) < reach && std::fabs(o.y - (y + 0.5f)) < reach)
                return true;
        return false;
    }
    // Inside the zoo, not water, no path, in no exhibit.
    bool openGround(int x, int y) const {
        // The map lookup comes first, so a tile off the map is refused before the other questions
        // are asked about it.
        return w.map.tile(x, y) && w.fences.tileAccess(x, y, w.map, false) == 0 && w.map.pathAt(x, y) < 0 &&
               w.fences.exhibitAt(x, y) < 0;
    }
    // Changes height and corners together but leaves cliffs and index stale; call refreshMap once
    // after the last tile.
    void flatten(int x, int y, int level) {
        if (WorldMap::Tile* t = w.map.tile(x, y)) {
            t->height = level;
            t->corner = {level, level, level, level};
        }
    }
    // Goes one tile beyond the changed area, since a cliff lies between two tiles and the
    // unchanged neighbour needs its own brought up to date. The map is touched and the index
    // rebuilt once, after the loop.
    void refreshMap(int x1, int y1, int x2, int y2) {
        for (int y = y1 - 1; y <= y2 + 1; ++y)
            for (int x = x1 - 1; x <= x2 + 1; ++x)
                if (w.map.tile(x, y))
                    w.map.updateCliffs(x, y);
        w.map.touch();
        w.rebuildIndex();
    }
    // Drops the tool and parks the pointer in the corner, so that no preview is left over the next
    // picture.
    void noTool() {
        lowerAll();
        w.selectPath("", 0);
        w.mouseMove(0, 0);
        cursor(0, 0);
    }

    // Takes the first spot, row by row, with 14 by 3 free tiles whose corners all share one level.
    // The three rows serve clickClick (y0 - 1), climb (y0) and lowWalkway (y0 + 1). The scan
    // limits keep x0 + 13 on the map, and also the row y0 + 3 that lonePieces uses.
    bool findWalkwaySite() {
        for (int y = 4; y < w.map.height - 4; ++y)
            for (int x = 4; x < w.map.width - 16; ++x) {
                if (!w.map.tile(x, y))
                    continue;
                const int level = corner0(x, y);
                bool ok = true;
                for (int j = -1; j <= 1 && ok; ++j)
                    for (int i = 0; i <= 13 && ok; ++i) {
                        const WorldMap::Tile* t = w.map.tile(x + i, y + j);
                        ok = t && w.pathBlocker(x + i, y + j) == 0 && w.map.pathAt(x + i, y + j) < 0 &&
                             !objectOnTile(x + i, y + j) &&
                             std::all_of(t->corner.begin(), t->corner.end(), [&](int c) { return c == level; });
                    }
                if (ok) {
                    x0 = x;
                    y0 = y;
                    g = level;
                    return true;
                }
            }
        return false;
    }

    void climb() {
        w.centerOn(x0 + 7.0f, float(y0));
        w.selectPath("path", kPathPrice);
        w.stepPathHeight(3);
        // Read before the press, so that whatever the drag costs from press to release is in the
        // difference.
        const double before = cash();
        press(centre(x0, y0));
        World::ScreenPoint p{};
        for (int i = 1; i <= 9; ++i) {
            // Follows the deck as it rises, aiming at the middle of each ramp: i = 1 gives g +
            // 0.5, i = 2 gives g + 1.5, i = 3 gives g + 2.5, and from i = 4 on the level deck at g
            // + 3.
            p = at(x0 + i + 0.5f, y0 + 0.5f, g + std::min(i, 3) - (i < 4 ? 0.5f : 0.0f));
            move(p);
        }
        cursor(p.x, p.y);
        ps.shot("walkway_preview");
        release(p);
        const std::string s = heights(x0 + 1, x0 + 9, y0, g, true);
        ps.report("walkway climbs then runs level (heights " + s + ")", s == "123333333");
        const long spent = std::lround(before - cash());
        ps.report("walkway cost $" + std::to_string(spent), spent == 475);
    }

    // Takes back the 3 steps set in climb, then drags from the raised end at x0 + 9 to ground
    // level. Only the first three tiles are judged; the one at x0 + 13 is just shown in the
    // report.
    void backDown() {
        w.stepPathHeight(-3);
        press(at(x0 + 9.5f, y0 + 0.5f, g + 3.0f));
        World::ScreenPoint p{};
        for (int x = x0 + 10; x <= x0 + 13; ++x) {
            p = centre(x, y0);
            move(p);
        }
        release(p);
        const std::string s = heights(x0 + 10, x0 + 13, y0, g, false);
        // The text "321" gives only the top of the last ramp. Corners 1 and 2 are its far edge in
        // the walking direction, and both must touch the ground for the walkway to be usable from
        // there.
        const PathTile* foot = piece(x0 + 12, y0);
        ps.report("walkway comes back down (" + s + ")",
                  s.starts_with("321") && foot && foot->corner[1] == g && foot->corner[2] == g);
    }

    void clickClick() {
        // A ground path to arrive at. Between the click at x0 + 1 and this tile lie six tiles, so
        // a deck of height 2 must read "122221": one ramp tile up to 1, four at 2, and one back to
        // 1.
        w.map.setPath(x0 + 8, y0 - 1, "path");
        w.stepPathHeight(2);
        clickAt(centre(x0 + 1, y0 - 1));
        ps.report("a click starts a walkway", armed());
        const World::ScreenPoint p = centre(x0 + 8, y0 - 1);
        move(p);
        cursor(p.x, p.y);
        ps.shot("walkway_click_preview");
        clickAt(p);
        const std::string s = heights(x0 + 2, x0 + 7, y0 - 1, g, true);
        ps.report("click, click: up and down to the path (" + s + ")", s == "122221");
        ps.report("it carries on from its end", armed());
        // The second click leaves the drag armed, so it must be cancelled or the next step's first
        // click would continue this walkway.
        w.cancelPathDrag();
        ps.report("Esc stops it", !armed());
    }

    void lowWalkway() {
        // Undoes the 2 steps of clickClick before going up by 1. The result is only marked, with
        // no expected text, so this step cannot fail.
        w.stepPathHeight(-2);
        w.stepPathHeight(1);
        clickAt(centre(x0 + 1, y0 + 1));
        clickAt(centre(x0 + 9, y0 + 1));
        w.cancelPathDrag();
        w.stepPathHeight(-1);
        ps.mark(("low walkway " + heights(x0 + 1, x0 + 9, y0 + 1, g, false)).c_str());
        lowerAll();
    }

    // Needs 14 by 6 open tiles, a border of one around the area used. The ground may be uneven,
    // because stairs levels it. Objects must be 2.5 tiles off, and existing walkways are ruled out
    // through piece.
    bool findBlockSite() {
        for (int y = 5; y < w.map.height - 8; ++y)
            for (int x = 5; x < w.map.width - 16; ++x) {
                bool ok = true;
                for (int j = -1; j <= 4 && ok; ++j)
                    for (int i = -1; i <= 12 && ok; ++i)
                        ok = openGround(x + i, y + j) && !piece(x + i, y + j) && !objectNear(x + i, y + j, 2.5f);
                if (ok) {
                    xb = x;
                    yb = y;
                    return true;
                }
            }
        return false;
    }

    void stairs() {
        // Capped at 10, so the raised block tops out at 12: ground at 14 is lowered to 10 and the
        // block stands at 12.
        b = std::min(corner0(xb, yb), 10);
        for (int j = -1; j <= 4; ++j)
            for (int i = -1; i <= 12; ++i)
                flatten(xb + i, yb + j, i >= 8 && i < 12 && j >= 0 && j < 3 ? b + 2 : b);
        refreshMap(xb - 1, yb - 1, xb + 12, yb + 4);
        w.centerOn(xb + 6.0f, yb + 2.0f);
        w.selectPath("path", kPathPrice);
        ps.drawPath(xb, yb, xb + 11, yb);
        ps.shot("smart_up_preview");
        // drawPath leaves the button down so that the preview can be pictured; this release at the
        // last pointer position builds the path.
        handle(w.mouseUp(w.lastMouseX, w.lastMouseY));
        const std::string up = ps.pathPreview(xb, yb, b);
        // Twelve tiles from xb: six of ground path, stairs of height 1 and 2 on columns 6 and 7,
        // then four on the block. The way down is drawn from the other end but read from xb too,
        // so it must give the same text.
        ps.report("a path drawn up to a raised block gets stairs (" + up + ")", up == "pppppp12pppp");
        ps.drawPath(xb + 11, yb + 2, xb, yb + 2);
        handle(w.mouseUp(w.lastMouseX, w.lastMouseY));
        const std::string off = ps.pathPreview(xb, yb + 2, b);
        ps.report("and drawn off it, stairs down (" + off + ", " + ps.pathRecord + ")", off == "pppppp12pppp");
    }

    void carryOn() {
        const int y3 = yb + 3;
        w.stepPathHeight(3);
        clickAt(centre(xb, y3));
        clickAt(at(xb + 5.5f, y3 + 0.5f, b + 3.0f));
        w.cancelPathDrag();
        const std::string before = ps.pathPreview(xb, y3, b);
        // Aims at the side of the end piece, halfway between ground and deck, instead of its top;
        // the click there must still pick up the raised end. The finished row then reads ground
        // path, ramps 1 and 2, and level 3 up to xb + 9.
        World::ScreenPoint p = at(xb + 5.5f, y3 + 1.0f, b + 1.5f);
        move(p);
        cursor(p.x, p.y);
        ps.shot("walkway_end_hover");
        clickAt(p);
        p = at(xb + 9.5f, y3 + 0.5f, b + 3.0f);
        move(p);
        cursor(p.x, p.y);
        ps.shot("walkway_continue_preview");
        clickAt(p);
        w.cancelPathDrag();
        const std::string now = ps.pathPreview(xb, y3, b);
        ps.report("carrying on off a raised walkway's end (" + before + " -> " + now + ")",
                  now.starts_with("p123333333"));
    }

    void blockTurns() {
        noTool();
        ps.shot("smart_block");
        // Four turns bring the view back to where it began; k % 4 names that last picture r0.
        for (int k = 1; k <= 4; ++k) {
            w.rotateView(1);
            ps.shot(("smart_block_r" + std::to_string(k % 4)).c_str());
        }
    }

    // Works on the panel and needs no site. The level is read from the world, not the button, so
    // the check shows that two presses really reached the path tool.
    void arrows() {
        const bool picked = hud.openCategory(8, "paths") >= 0 && hud.selectListEntry(8, "paths/path.ai");
        w.selectPath("path", kPathPrice);
        UiButton* up = dynamic_cast<UiButton*>(hud.find(3259));
        ps.report("paths: the walkway arrows show for Concrete", picked && up && !up->hidden);
        if (up && (up->onPress || up->action)) {
            ps.click(3259);
            ps.click(3259);
        }
        const int level = w.pathHeight();
        ps.report("the arrow raises the walkway (+" + std::to_string(level) + ")", level == 2);
        hud.setPathNote("Walkway: +" + std::to_string(level));
        ps.shot("paths_walkway_arrows");
        lowerAll();
        hud.selectListEntry(8, "paths/dirtpath.ai");
        // Looked up again after the list selection changed, instead of trusting the earlier
        // pointer.
        up = dynamic_cast<UiButton*>(hud.find(3259));
        ps.report("not for Dirt Path", up && up->hidden);
        hud.setPanel(8, false);
        lowerAll();
    }

    bool findBendSite() {
        for (int y = 5; y < w.map.height - 12; ++y)
            for (int x = 5; x < w.map.width - 12; ++x) {
                bool ok = true;
                for (int j = 0; j < 8 && ok; ++j)
                    for (int i = 0; i < 8 && ok; ++i)
                        ok = openGround(x + i, y + j) && !objectNear(x + i, y + j, 1.0f);
                // openGround does not ask about walkways, so decks are kept 4 tiles away here. For
                // x = 20 the site spans 20 to 27, and a deck anywhere from 16 to 31, in a row
                // equally near, rules it out.
                for (const auto& [tile, deck] : w.walkways)
                    if (ok && tile.first >= x - 4 && tile.first < x + 8 + 4 && tile.second >= y - 4 &&
                        tile.second < y + 8 + 4)
                        ok = false;
                if (ok) {
                    xc = x;
                    yc = y;
                    return true;
                }
            }
        return false;
    }

    bool pathOn(int x, int y) const { return w.map.pathAt(x, y) >= 0; }

    void bendGround() {
        gc = corner0(xc, yc);
        for (int j = 0; j < 8; ++j)
            for (int i = 0; i < 8; ++i)
                flatten(xc + i, yc + j, gc);
        refreshMap(xc, yc, xc + 7, yc + 7);
        w.centerOn(xc + 4.0f, yc + 4.0f);
        w.selectPath("path", kPathPrice);
        press(at(xc + 0.5f, yc + 0.5f, float(gc)));
        // This short first move along x gives the drag its direction, so the bend is expected at
        // (xc + 5, yc). The check refuses tiles that a bend the other way or a diagonal would
        // cover.
        move(at(xc + 1.5f, yc + 0.5f, float(gc)));
        const World::ScreenPoint p = at(xc + 5.5f, yc + 4.5f, float(gc));
        move(p);
        cursor(p.x, p.y);
        ps.shot("bend_ground_preview");
        w.cyclePathShape(1);
        ps.shot("bend_ground_other");
        // Back to the first shape before the release, since the check expects that one.
        w.cyclePathShape(-1);
        release(p);
        ps.report("a ground path dragged corner to corner bends once",
                  pathOn(xc + 5, yc) && pathOn(xc + 3, yc) && pathOn(xc + 5, yc + 3) && !pathOn(xc, yc + 4) &&
                      !pathOn(xc + 3, yc + 2));
    }

    // Runs along row yc + 2, over the column of the ground path just built, then turns at (xc + 6,
    // yc + 2). All four corners there must be at gc + 2, so the turn may not be part of a ramp.
    void bendWalkway() {
        w.stepPathHeight(2);
        clickAt(at(xc + 1.5f, yc + 2.5f, float(gc)));
        move(at(xc + 2.5f, yc + 2.5f, gc + 1.0f));
        const World::ScreenPoint p = at(xc + 6.5f, yc + 6.5f, gc + 2.0f);
        move(p);
        cursor(p.x, p.y);
        ps.shot("bend_walkway_preview");
        clickAt(p);
        w.cancelPathDrag();
        const PathTile* turn = piece(xc + 6, yc + 2);
        const bool level =
            turn && std::all_of(turn->corner.begin(), turn->corner.end(), [&](int c) { return c == gc + 2; });
        ps.report("a walkway dragged corner to corner bends, level at the turn", level && piece(xc + 6, yc + 4));
        noTool();
        ps.shot("bend_built");
    }

    // Only hovers: no button is pressed, so the walkway stays for the worker. The tool's message
    // and cost are read from the world after the move.
    void bulldozeWalkway() {
        w.selectPath("", 0);
        w.setBulldozer(true);
        const World::ScreenPoint p = at(x0 + 5.5f, y0 + 0.5f, g + 3.0f);
        move(p);
        ps.report("bulldozer over a walkway: " + w.toolMessage + " $" + std::to_string(w.dragCost),
                  !w.toolMessage.empty() && w.dragCost == 40);
        hud.setMapHint(w.toolMessage);
        hud.lastMouseX = p.x;
        hud.lastMouseY = p.y;
        // Makes the pointer look as if it had rested for 1000 ticks, so the hint can be pictured
        // without waiting. The fields are reset afterwards.
        hud.lastMouseMove = UiDevice::ticks() - 1000;
        cursor(p.x, p.y);
        ps.shot("bulldoze_walkway");
        hud.lastMouseX = hud.lastMouseY = -1;
        hud.lastMouseMove = 0;
        hud.setMapHint("");
        w.setBulldozer(false);
        w.mouseMove(0, 0);
        cursor(0, 0);
        ps.shot("walkway_built");
    }

    void zooms() {
        // The zoom is held in two places, and both are set together; the guards put both back when
        // the method ends.
        const ValueGuard<float> program(programZoom());
        const ValueGuard<float> view(w.renderer.zoom);
        programZoom() = w.renderer.zoom = 0.5f;
        ps.shot("zoomed_out_half");
        programZoom() = w.renderer.zoom = 0.3f;
        ps.shot("zoomed_out_third");
    }

    void turns() {
        // Noted before turning, so the view can be centred on the same tile again afterwards.
        const WorldRenderer::Pick middle = w.centreTile();
        int turn = 0;
        for (int k = 1; k <= 4; ++k) {
            w.rotateView(1);
            ps.shot(("rot_walk_" + std::to_string(k % 4)).c_str());
        }
        // Mixes directions, with reversals and repeats. The steps add up to +2, which the
        // rotateView(-2) after the loop takes back.
        for (int d : {1, 1, -1, 1, -1, -1, -1, 1, 1, 1, -1, 1}) {
            w.rotateView(d);
            ps.shot(("rot_walk_seq" + std::to_string(turn++)).c_str());
        }
        w.rotateView(-2);
        if (middle.found)
            w.centerOn(middle.x, middle.y);
    }

    // The walkways hidden with their extra; the extra keeps the value it had.
    void hidden() {
        const ValueGuard<bool> extra(ExtraFlags::elevatedpaths, false);
        ps.shot("walkway_hidden");
    }

    // Writes pieces straight into the walkway map, bypassing the path tool, to picture a ramp and
    // a flat piece on their own and a pair side by side. The same keys are erased afterwards and
    // the view goes back to the long walkway.
    void lonePieces() {
        const int top = g + 3;
        const PathTile flat{"path", {top, top, top, top}};
        PathTile ramp = flat;
        ramp.corner = {g + 2, top, top, g + 2};
        const int xs[] = {x0 + 4, x0 + 6, x0 + 7};
        for (int x : xs)
            setPathTile(w.walkways, x, y0 + 3, flat);
        setPathTile(w.walkways, x0 + 2, y0 + 3, ramp);
        w.centerOn(x0 + 4.5f, y0 + 3.5f);
        ps.shot("walkway_lone");
        for (int x : xs)
            w.walkways.erase({x, y0 + 3});
        w.walkways.erase({x0 + 2, y0 + 3});
        w.centerOn(x0 + 7.0f, float(y0));
    }

    // Hires at the walkway's start and sends the worker to x0 + 13, which needs both climb and
    // backDown to have built their parts. The worker is dismissed at the end.
    void worker() {
        const int type = w.staff.typeIndex("staff/maint.ai");
        const int id = type >= 0 ? w.staff.hire(type, x0 + 0.5f, y0 + 0.5f, w.map, w.fences, 0) : -1;
        ps.report("a worker at the foot of the walkway", id >= 0);
        if (id < 0)
            return;
        // The route is logged while the worker walks it.
        const ValueGuard<bool> logged(w.staff.showPaths, true);
        const bool routed = w.staff.walkTo(id, x0 + 13, y0, w.map, w.fences);
        // Adds up the layers of the route points, so a route along the ground beside the walkway
        // stays near 0 and fails the check.
        int deck = 0;
        if (const Staff::Member* m = w.staff.member(id))
            for (int32_t layer : m->routeLayers)
                deck += layer;
        ps.report("route over the walkway (" + std::to_string(deck) + " deck points)", routed && deck >= 8);
        float rise = 0;
        bool shotTaken = false;
        // At most 600 steps of 0.05, so a worker who gets stuck cannot hang the run. The member is
        // fetched again after each update, because the update may remove or move it.
        for (int i = 0; i < 600; ++i) {
            const Staff::Member* m = w.staff.member(id);
            if (!m || m->routeIndex >= m->route.size())
                break;
            w.staff.update(0.05f, w.map, w.fences);
            m = w.staff.member(id);
            if (!m)
                break;
            rise = std::max(rise, w.staff.height(*m, w.map) - g);
            if (!shotTaken && m->layer > 0 && m->x > x0 + 5) {
                shotTaken = true;
                ps.shot("walkway_staff");
            }
        }
        // The report cuts the rise to a whole number while the check uses the exact one: 2.95
        // passes but is shown as +2.
        ps.report("worker walked up on the deck (+" + std::to_string(int(rise)) + ")", rise >= 2.9f);
        w.staff.fire(id);
    }

    void researchFunding() {
        // Without a zoo the same check is still reported, as failed and with empty brackets, so it
        // does not silently vanish from the results.
        ZooSim* z = sim();
        if (!z) {
            ps.report("research funding shown a day, as the original ()", false);
            return;
        }
        z->update(540);
        hud.openCategory(14, "");
        hud.pressRadio(14, 4104);
        ps.click(4053);
        z->update(2);
        ps.click(4052);
        z->update(660);
        hud.openCategory(15, "");
        hud.pressRadio(15, 4009);
        ps.click(4004);
        // Read before the zoo is advanced again; the expected text depends on the updates and
        // clicks above, so changing their order or amounts can change it.
        const std::string funding = ps.textOf(4006);
        ps.report("research funding shown a day, as the original (" + funding + ")", funding == "$13 min");
        z->update(26);
        ps.click(4003);
        if (z->takeChanged())
            hud.setScenarioPage(hud.scenarioPage());
        hud.openCategory(14, "");
        hud.pressRadio(14, 4154);
        ps.shot("zoo_finance_apr");
        hud.pressRadio(14, 4153);
        hud.pressRadio(14, 4106);
        ps.shot("zoo_rating_apr");
        hud.setPanel(14, false);
    }

    void sound() {
        // Stops earlier sounds first, so that one still playing cannot satisfy the check.
        Audio::stop(-1);
        SoundManager::instance().play("sounds/uiclick", 0);
        ps.report("sounds play (uiclick.wav)", Audio::isPlaying(-1));
    }

    void animalTypes() {
        const int zebra = w.animals.typeIndex("animals/zebra.ai");
        const size_t count = w.animals.types.size();
        // Stored for later steps even when the lookup failed, so a reader must expect a negative
        // index. The check below tests the index before passing it to isSelectable.
        st.zebraType = zebra;
        ps.report("animal types loaded (" + std::to_string(count) + ")",
                  zebra >= 0 && count > 40 && w.animals.isSelectable(zebra));
    }
};

} // namespace

// Leaves quietly, with nothing reported, when the hud or the world is absent.
void runWalkwayBlock(PanelShots& ps, SequenceState& state) {
    if (!ps.hud() || !ps.world)
        return;
    Walkways(ps, state).run();
}

} // namespace kx1
