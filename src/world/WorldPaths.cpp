// The path tool: choosing a path type, laying ground path tiles, building walkway decks, the drag's height,
// shape and price, and cancelling.

#include "foundation/Extras.h"
#include "foundation/LabTrace.h"
#include "render/SoundManager.h"
#include "world/World.h"

#include <SDL.h>

#include <algorithm>
#include <cstdint>

namespace kx1 {

// Choosing the type already selected changes nothing, so a running drag survives it. Any other
// choice drops the drag and its plan. An empty name puts the tool away, and the grid then stays
// only while the terrain tool is active.
void World::selectPath(const std::string& name, int price) {
    if (name == pathType)
        return;
    pathType = name;
    pathPrice = price;
    // The chosen height carries over between base paths, while any other type falls back to the
    // ground.
    if (!isBasePathName(name))
        walkwayHeight = 0;
    pendingTiles.clear();
    bridgeOn = pathDragOn = walkwayDragOn = false;
    walkwayStartX = walkwayStartY = walkwayEndX = walkwayEndY = -1;
    pressX = pressY = 0;
    walkwayPressed = walkwayReleased = walkwayMoved = false;
    walkwayOrientation = -1;
    walkwayPlan.clear();
    dragCost = -1;
    renderer.gridForced = !pathType.empty() || terrain.active;
    if (!pathType.empty())
        bulldozerOn = false;
}

std::string World::pathNameAt(int x, int y) const {
    const int i = map.pathAt(x, y);
    return i >= 0 && size_t(i) < map.pathNames.size() ? map.pathNames[size_t(i)] : std::string();
}

// Gives the first reason that applies, so the order decides which one is reported. A tile that is
// both in an exhibit and too steep is reported as in an exhibit.
World::PathRefusal World::pathRefusal(int x, int y) const {
    if (int access = fences.tileAccess(x, y, map, true); access != 0)
        return access == 1 ? PathOutsideZoo : PathInTheWay;
    if (fences.exhibitAt(x, y) >= 0)
        return PathInExhibit;
    if (!map.isPlainTile(x, y))
        return PathTooSteep;
    if (index.blockAt(x, y) != 0)
        return PathInTheWay;
    if (!pathType.empty() && pathNameAt(x, y) == pathType)
        return PathAlreadyThere;
    const PathTile* deck = ExtraFlags::elevatedpaths ? walkwayAt(walkways, x, y) : nullptr;
    if (!deck)
        return PathFree;
    const WorldMap::Tile* t = map.tile(x, y);
    const int deckLow = *std::min_element(deck->corner.begin(), deck->corner.end());
    const int groundHigh = *std::max_element(t->corner.begin(), t->corner.end());
    // A deck overhead must clear the ground by three levels, measured from its lowest corner to
    // the ground's highest. Over ground at 0, a deck at 2 blocks the path and one at 3 does not.
    return deckLow < groundHigh + 3 ? PathInTheWay : PathFree;
}

// Code 0 is free and 1 is refused by the place itself. Code 2 means something is there already,
// which the drag layouts accept if it is a path.
int World::pathBlocker(int x, int y) const {
    switch (pathRefusal(x, y)) {
    case PathFree:
        return 0;
    case PathOutsideZoo:
    case PathInExhibit:
    case PathTooSteep:
        return 1;
    default:
        return 2;
    }
}

// Returns the price charged, or 0 when nothing was laid. The old path name and terrain are read
// before the tile changes, since the undo step needs what was there before.
int World::layPathTile(int x, int y, bool recordUndo) {
    if (pathType.empty() || !map.tile(x, y))
        return 0;
    int price = pathPrice;
    const bool water = terrain.isWater(x, y);
    if (water)
        price += terrain.terrainCost(3);
    UndoStep step;
    step.kind = PathLaid;
    step.x = x;
    step.y = y;
    step.pathName = pathNameAt(x, y);
    if (water) {
        const int was = map.tile(x, y)->terrain;
        // The terrain must be changed before the path goes down; if painting fails, the tile is
        // left without the path and nothing is charged.
        if (!terrain.paint(x, y, 3))
            return 0;
        step.oldTerrain = was;
        if (LabTrace::enabled)
            LabTrace::step("src/World", 2110, "World::layPathTile", "0x5cdd85",
                           "A path on a lake tile: the tile painted dirt first",
                           {{"x", x}, {"y", y}, {"was", was}, {"price", price}});
    }
    map.setPath(x, y, pathType);
    if (recordUndo) {
        step.money = float(price);
        pushUndo(std::move(step));
    }
    return price;
}

// Prices one planned tile: nothing if it is refused, blocked or already has its deck, and twice
// the path price for a new deck. With a price of 10 a new deck tile costs 20. The wider type keeps
// a long run's sum from overflowing.
int64_t World::walkwayTileCost(const WalkwayPlanTile& p) const {
    if (!p.allowed)
        return 0;
    if (p.onGround)
        return pathBlocker(p.x, p.y) != 0 ? 0 : pathTileCost(p.x, p.y);
    return walkwayAt(walkways, p.x, p.y) ? 0 : 2 * int64_t(pathPrice);
}

// The whole plan is priced before any tile changes, so a run the cash cannot cover is dropped
// entirely, not laid in part. A sum of zero passes whatever the cash is. Both ways out empty the
// plan and the pending tiles.
int World::layWalkway(ToolResult& result) {
    int64_t sum = 0;
    for (const WalkwayPlanTile& p : walkwayPlan)
        sum += walkwayTileCost(p);
    if (sum > 0 && double(sum) > toolCash) {
        walkwayPlan.clear();
        pendingTiles.clear();
        SoundManager::instance().play("sounds/noplace", 0);
        result.statusText = 10002;
        return 0;
    }
    if (pathDebug)
        for (const WalkwayPlanTile& p : walkwayPlan)
            SDL_Log("[Walkway] %d,%d heights %d %d %d %d %s %s", p.x, p.y, p.corner[0], p.corner[1], p.corner[2],
                    p.corner[3], p.onGround ? "ground" : "deck", p.allowed ? "ok" : "NO");
    int total = 0;
    for (const WalkwayPlanTile& p : walkwayPlan) {
        if (!p.allowed)
            continue;
        if (!p.onGround) {
            if (walkwayAt(walkways, p.x, p.y))
                continue;
            setPathTile(walkways, p.x, p.y, PathTile{pathType, p.corner});
            total += 2 * pathPrice;
        } else if (pathBlocker(p.x, p.y) == 0) {
            // The ground tiles are laid without undo steps of their own.
            total += layPathTile(p.x, p.y, false);
        }
    }
    walkwayPlan.clear();
    pendingTiles.clear();
    return total;
}

void World::stepPathHeight(int delta) {
    // The height is held between 0 and 12, then forced to 0 if the feature is off or the type is
    // no base path. A running walkway drag is laid out and priced again, as its profile depends on
    // the height.
    walkwayHeight = std::clamp(walkwayHeight + delta, 0, 12);
    if (!ExtraFlags::elevatedpaths || !isBasePathName(pathType))
        walkwayHeight = 0;
    if (walkwayDragOn) {
        layoutWalkwayDrag();
        dragCost = pathDragCost();
    }
}

void World::cyclePathShape(int delta) {
    // The outer wrap handles large negative steps, because % keeps the sign in C++. From shape 0,
    // a delta of -5 gives -2 first and then 1.
    pathShape = (((pathShape + delta + 3) % 3) + 3) % 3;
    if (walkwayDragOn) {
        layoutWalkwayDrag();
    } else if (pathDragOn && lastDragX >= 0) {
        // The reshaping refills the pending tiles with ground codes, so the bridge plan must be
        // made again after it, never before.
        shapePathDrag(lastDragX, lastDragY);
        bridgePathDrag();
    }
}

// Acts on walkway drags only. For a plain ground drag it returns false, and cancelAction goes on
// to handle that itself.
bool World::cancelPathDrag() {
    if (!walkwayDragOn)
        return false;
    pathDragOn = walkwayDragOn = startsOnWalkway = false;
    walkwayStartX = walkwayStartY = walkwayEndX = walkwayEndY = -1;
    pressX = pressY = 0;
    walkwayPressed = walkwayReleased = walkwayMoved = false;
    walkwayOrientation = -1;
    walkwayPlan.clear();
    pendingTiles.clear();
    dragCost = -1;
    return true;
}

// Cancels one thing at a time: a walkway drag, then a bulldozer area, then a held guest, and last
// fence and ground path drags. The result says whether something was cancelled; a pending staff
// assignment is cleared without counting as such.
bool World::cancelAction() {
    if (cancelPathDrag())
        return true;
    if (bulldozeAreaOn) {
        // The drag ends as if it never was: nothing stays marked until the button comes up.
        bulldozeAreaOn = false;
        bulldozeBlocked = true;
        clearAreaMarks();
        return true;
    }
    if (putBackHeldGuest())
        return true;
    const bool running = fenceDragOn || pathDragOn;
    assignStaff = -1;
    fenceDragOn = false;
    fenceDragPieces.clear();
    if (pathDragOn) {
        pathDragOn = bridgeOn = false;
        pendingTiles.clear();
        lastDragX = lastDragY = -1;
        dragCost = -1;
    }
    return running;
}

// A flat ground drag has no plan and is summed from its pending tiles, with the water surcharge
// where it applies. Walkways and bridges are summed from the plan and capped at the largest 32-bit
// int.
int World::pathDragCost() const {
    if (!walkwayDragOn && !bridgeOn) {
        int sum = 0;
        for (const PathDragTile& p : pendingTiles)
            if (p.code == 0)
                sum += pathPrice + (terrain.isWater(p.x, p.y) ? terrain.terrainCost(3) : 0);
        return sum;
    }
    int64_t sum = 0;
    for (const WalkwayPlanTile& p : walkwayPlan)
        sum += walkwayTileCost(p);
    return int(std::min<int64_t>(sum, INT32_MAX));
}

} // namespace kx1
