// The tool state of the World: the selectors that arm the place, adopt, hire, fence, filter, terrain and path
// tools, and the layout of a fence drag.

#include "foundation/Extras.h"
#include "world/World.h"

#include <algorithm>
#include <cmath>

namespace kx1 {

namespace {
// The category, type name and extension of an object from its type path "<group>/<category>/<name>.<ext>".
void nameFromTypePath(PlacedObjects::Object& object, const std::string& path) {
    // For "a/b/c.d" this gives subtype "b", typeName "c" and extension ".d", dot included. A path
    // with fewer than two slashes leaves the object unchanged.
    const size_t first = path.find('/');
    const size_t second = first == std::string::npos ? std::string::npos : path.find('/', first + 1);
    if (second == std::string::npos)
        return;
    object.subtype = path.substr(first + 1, second - first - 1);
    const size_t dot = path.rfind('.');
    // A dot before the second slash belongs to a directory name and is not taken as the start of
    // an extension.
    if (dot != std::string::npos && dot > second) {
        object.typeName = path.substr(second + 1, dot - second - 1);
        object.definitionExtension = path.substr(dot);
    } else {
        object.typeName = path.substr(second + 1);
    }
}
} // namespace

// Arms the place tool, or disarms it on an empty path. A new type builds a fresh ghost, while a
// change of price or facing alone keeps the loaded one. The result is the facing, or 0 when the
// ghost was shown again at the pointer.
int World::selectObject(const std::string& typePath, int price, int facing) {
    if (typePath == objectType && price == objectPrice && facing == objectFacing)
        return facing;
    // Both values are read before the fields below are overwritten, as the decision to show the
    // ghost again depends on the old state.
    const bool sameType = typePath == objectType;
    const bool wasShown = objectPending;
    if (!sameType) {
        ghostObject = PlacedObjects::Object();
        nameFromTypePath(ghostObject, typePath);
        if (!typePath.empty()) {
            ghostObject.idleArt = objects.art(typePath);
            objects.loadType(ghostObject);
        }
    }
    objectType = typePath;
    objectPrice = price;
    objectFacing = facing;
    objectPending = false;
    dragCost = -1;
    ghost = objectType.empty() ? nullptr : &ghostObject;
    if (!typePath.empty())
        bulldozerOn = false;
    // The ghost that stood on the map is shown again at the pointer by the next hover.
    if (sameType && !typePath.empty() && wasShown && lastMouseX >= 0 && lastMouseY >= 0) {
        mouseMove(lastMouseX, lastMouseY);
        return 0;
    }
    return facing;
}

void World::selectAnimal(int type, uint8_t sex, int facing) {
    // Stored before the early return, so turning the same animal keeps its preview.
    animalFacing = facing;
    if (type == animalType && sex == animalSex)
        return;
    animalType = type;
    animalSex = sex;
    animals.preview = Animals::Preview();
    dragCost = -1;
    if (type >= 0)
        bulldozerOn = false;
}

// Turning the same type changes only the facing and keeps the hire preview and cost.
void World::selectStaff(int type, int facing) {
    if (type != staffType) {
        staffFacing = facing;
        staffType = type;
        // The hire preview goes with the type it showed; the next hover over the ground shows the new one.
        staff.ghostType = -1;
        dragCost = -1;
        if (type >= 0)
            bulldozerOn = false;
    } else {
        staffFacing = facing;
    }
}

// Has no early return: choosing the same fence again also drops a drag in progress. A negative
// type disarms the tool and leaves the bulldozer as it is.
void World::selectFence(int type) {
    fenceType = type;
    fences.previewType = type;
    // The grid stays forced while the terrain or path tool still needs it, the same rule
    // setTerrainTool follows.
    renderer.gridForced = terrain.active || !pathType.empty();
    fenceDragPieces.clear();
    dragCost = -1;
    fenceHoverX = fenceHoverY = -1;
    fenceDragOn = false;
    if (type >= 0)
        bulldozerOn = false;
}

void World::setFilterMode(bool on) {
    if (on != filterMode) {
        filterMode = on;
        fences.filterPreviewX = fences.filterPreviewY = -1;
        if (on) {
            fenceDragPieces.clear();
            bulldozerOn = false;
        }
    }
    // The cost and hover position are reset even when the mode does not change.
    dragCost = -1;
    fenceHoverX = fenceHoverY = -1;
}

// Drops what the hover was showing. A fence drag in progress keeps its pieces, cost and hover
// position.
void World::clearPlacement() {
    objectPending = false;
    hoverName.clear();
    animals.preview = Animals::Preview();
    fences.filterPreviewX = fences.filterPreviewY = -1;
    fences.hoverTankGate = -1;
    if (!fenceDragOn) {
        if (fenceType >= 0)
            fenceDragPieces.clear();
        dragCost = -1;
        fenceHoverX = fenceHoverY = -1;
    }
}

void World::cycleFenceShape(int step) {
    // Wraps to 0 to 3 in both directions: shape 0 with step -1 gives 3. The second addition covers
    // steps below -4, where the first remainder can still be negative.
    fenceShape = (((fenceShape + step + 4) % 4) + 4) % 4;
    if (fenceDragOn && fenceDragMoved) {
        // The layout must come first, because the cost is summed over the pieces it makes.
        layoutFenceDrag(fenceDragEnd.first, fenceDragEnd.second);
        dragCost = fenceDragCost();
    }
}

// Picks the ground first to find the tank, then projects the same pixel again at the tank's
// groundHeight. The ground point stands if there is no tank or the second point falls off the map;
// on false, wx and wy are untouched.
bool World::screenToTankRim(int px, int py, float& wx, float& wy) const {
    const WorldRenderer::Pick ground = screenToWorld(px, py);
    if (!ground.found)
        return false;
    wx = ground.x;
    wy = ground.y;
    const int tank = tankAt(wx, wy);
    if (const Fences::Exhibit* e = tank >= 0 ? fences.exhibit(tank) : nullptr) {
        const float m = pickScale();
        const WorldRenderer::Point rim =
            scaledView().screenToWorld(float(px - viewport.x) / m, float(py - viewport.y) / m, float(e->groundHeight));
        if (rim.x >= 0 && rim.y >= 0 && rim.x < float(map.width) && rim.y < float(map.height)) {
            wx = rim.x;
            wy = rim.y;
        }
    }
    return true;
}

// Point (3.5, 2.1) becomes 224 and 134 in 64ths, so tile (3, 2) with offsets 32 and 6; that is
// triangle 0, and the edge is {1, 3, 2}.
Fences::Edge World::nearestEdge(float wx, float wy) const {
    const double rx = std::round(double(wx) * 64), ry = std::round(double(wy) * 64);
    // The tile comes from the rounded value, so a point just short of a border moves into the next
    // tile and the offsets stay within 0 to 63.
    const int x = int(std::floor(rx / 64)), y = int(std::floor(ry / 64));
    const int fx = int(rx - double(x) * 64), fy = int(ry - double(y) * 64);
    switch (tileTriangle(fx, fy)) {
    case 0:
        return {1, x, y};
    case 4:
        return {1, x, y + 1};
    case 6:
        return {0, x, y};
    default:
        return {0, x + 1, y};
    }
}

// The two diagonals cut the tile into four triangles: 0 at low y, 4 at high y, 6 at low x and 2 at
// high x. Ties go to the earlier test, so the centre gives 0.
int World::tileTriangle(int fx, int fy) {
    if (fx >= fy && 64 - fx >= fy)
        return 0;
    if (fy > fx && fy > 64 - fx)
        return 4;
    if (fx < fy)
        return 6;
    return 2;
}

// Rebuilds the pieces from the anchor to the given grid point and checks each with canPlace as it
// is added, so mayLay reflects the map at layout time.
void World::layoutFenceDrag(int cx, int cy) {
    fenceDragPieces.clear();
    fenceDragEnd = {cx, cy};
    const int ax = fenceAnchor.first, ay = fenceAnchor.second;
    auto add = [this](const Fences::Edge& edge) {
        for (const FenceDragPiece& p : fenceDragPieces)
            if (p.edge == edge)
                return;
        fenceDragPieces.push_back({edge, fences.canPlace(edge, map)});
    };
    auto run = [&add](int x1, int y1, int x2, int y2) {
        // An edge is named by its lower end, so direction does not matter: 3 to 5 gives edges 3
        // and 4, and 5 to 3 gives 4 and 3.
        for (int x = x1; x != x2; x += x2 > x1 ? 1 : -1)
            add({1, std::min(x, x + (x2 > x1 ? 1 : -1)), y1});
        for (int y = y1; y != y2; y += y2 > y1 ? 1 : -1)
            add({0, x2, std::min(y, y + (y2 > y1 ? 1 : -1))});
    };
    switch (fenceShape) {
    case 0:
    case 1: {
        // Shapes 0 and 1 are the two ways round an L, and fenceTurn swaps them.
        const bool alongX = fenceShape == 0 ? fenceTurn != 1 : fenceTurn == 1;
        if (alongX) {
            run(ax, ay, cx, ay);
            run(cx, ay, cx, cy);
        } else {
            run(ax, ay, ax, cy);
            run(ax, cy, cx, cy);
        }
        break;
    }
    case 2:
        // A straight line along the longer axis; equal distances go along x.
        if (std::abs(ax - cx) < std::abs(ay - cy))
            run(ax, ay, ax, cy);
        else
            run(ax, ay, cx, ay);
        break;
    default:
        // A closed rectangle: from (2, 2) to (4, 3) it has 6 pieces. When it collapses to a line,
        // the way back repeats the same edges and add drops them.
        run(ax, ay, cx, ay);
        run(cx, ay, cx, cy);
        run(cx, cy, ax, cy);
        run(ax, cy, ax, ay);
        break;
    }
}

bool World::fenceDragOffMap() const {
    if (!ExtraFlags::fencemodes || fenceShape != 3)
        return false;
    return std::any_of(fenceDragPieces.begin(), fenceDragPieces.end(),
                       [this](const FenceDragPiece& p) { return !Fences::insideMap(p.edge, map); });
}

World::FenceGap World::fenceRingGap() const {
    // A ring that leaves the map reports no gap here, as fenceDragOffMap covers that case.
    if (!ExtraFlags::fencemodes || fenceShape != 3 || fenceDragOffMap())
        return NoGap;
    FenceGap gap = NoGap;
    for (const FenceDragPiece& p : fenceDragPieces) {
        // An edge that already carries a fence closes the ring as well as a new piece would.
        if (p.mayLay || fences.at(p.edge))
            continue;
        auto [nx, ny] = p.edge.nearTile();
        auto [fx, fy] = p.edge.farTile();
        // Water on either side outranks the other reasons and ends the search; otherwise the first
        // gap found decides the answer.
        if (map.isWater(nx, ny) || map.isWater(fx, fy))
            return GapInWater;
        if (gap == NoGap)
            gap = fences.outsideZoo(p.edge, map) ? GapOutsideZoo : GapBlocked;
    }
    return gap;
}

int World::fenceDragCost() const {
    if (fenceDragRefused())
        return 0;
    int sum = 0;
    for (const FenceDragPiece& p : fenceDragPieces)
        if (p.mayLay)
            sum += fences.layCost(p.edge, fenceType);
    return sum;
}

void World::setTerrainTool(bool on, bool paint, int texture, int size, int mode) {
    // Only a real change reaches setActive and the grid; the brush settings below are applied on
    // each call, so they can change while the tool is on.
    if (on != terrain.active) {
        terrain.setActive(on);
        if (on || !pathType.empty()) {
            renderer.gridForced = true;
            dragCost = -1;
            if (on)
                bulldozerOn = false;
        } else {
            renderer.gridForced = false;
            dragCost = -1;
        }
    }
    terrain.paintMode = paint;
    terrain.texture = texture;
    terrain.brushSize = std::clamp(size, 1, 5);
    terrain.brushMode = std::clamp(mode, 0, 3);
}

void World::prepareBuildTools() {
    // The terrain tool holds pointers into this World, and the hooks below capture it, so they
    // hold only while the World stays at the same address.
    terrain.map = &map;
    terrain.fences = &fences;
    terrain.loadTerrainTable(resources);
    // Saved tiles left from an earlier map would otherwise be written into this one by a revert.
    terrain.saved.clear();
    undoSteps.clear();
    // No drag outlives the zoo it was begun in.
    pendingTiles.clear();
    walkwayPlan.clear();
    pathDragOn = walkwayDragOn = bridgeOn = fenceDragOn = false;
    fenceDragPieces.clear();
    dragCost = -1;
    // Wrecks and the bulldozer's marks belong to the zoo they were made in.
    wrecks.clear();
    clearAreaMarks();
    // A tile holds something when the occupancy index has an object or a building on it.
    terrain.occupied = [this](int x, int y) {
        const uint8_t code = index.blockAt(x, y);
        return code == 1 || code == 2;
    };
    terrain.waterHook = [this](int x, int y) { return terrainOnTile(x, y); };
    // The brush's points are viewport pixels in units of the viewport scale; the pick takes window pixels.
    terrain.screenToTile = [this](float px, float py, int& tx, int& ty) {
        // With a scale of 2 and a viewport starting at 10, brush point 100 becomes window pixel
        // 210.
        const int wx = int(std::lround(px * viewportScale + float(viewport.x)));
        const int wy = int(std::lround(py * viewportScale + float(viewport.y)));
        const WorldRenderer::Pick pick = screenToWorld(wx, wy);
        if (!pick.found)
            return false;
        // Rounding down gives the tile that contains the point: 3.7 lies on tile 3.
        tx = int(std::floor(pick.x));
        ty = int(std::floor(pick.y));
        return true;
    };
}

} // namespace kx1
