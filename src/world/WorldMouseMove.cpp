// The hover: what the active tool would do at the pointer, recomputed on every pointer move over the map.

#include "foundation/Extras.h"
#include "foundation/ResourceManager.h"
#include "world/World.h"
#include "world/WorldMouse.h"

#include <algorithm>
#include <cmath>

namespace kx1 {

namespace {

// Works out what the active tool would hit or build at the pointer and leaves the answer in shared
// hover state: hovered edges and tiles, ghosts, pending pieces and dragCost, where -1 stands for
// no price. mouseMove is the entry; it tries the tools in a fixed order and the first active one
// answers and returns. The helpers pick walkway decks, gather the contents of a bulldozer area and
// trace a fence line. Not everything is a preview: a terrain stroke edits the map during the move,
// and a carried animal is moved at once.
const Fences::Edge kNoEdge{0, -1, -1};

// The sign tells on which side of the line from a to b the point lies; 0 is on the line. With a =
// (0,0), b = (2,0) and p = (1,1) it gives 2.
float cross(float ax, float ay, float bx, float by, float px, float py) {
    return (bx - ax) * (py - ay) - (by - ay) * (px - ax);
}

// Inside a quad: not strictly on both sides of its edges; a point on an edge is inside.
bool insideQuad(const std::array<WorldRenderer::Screen, 4>& q, float px, float py) {
    bool neg = false, pos = false;
    for (size_t i = 0; i < 4; ++i) {
        const auto& a = q[i];
        const auto& b = q[(i + 1) % 4];
        const float c = cross(a.x, a.y, b.x, b.y, px, py);
        neg = neg || c < 0;
        pos = pos || c > 0;
    }
    // Reversing the order of the corners flips all the signs together, so quads of either winding
    // work. The side faces of a deck need this, as some are seen from behind.
    return !(neg && pos);
}

} // namespace

// The rectangle is half open: x1 and y1 lie just outside. The break after the first matching tile
// keeps an exhibit from being listed once per tile.
void World::exhibitsInRect(int x0, int y0, int x1, int y1, std::vector<int>& out) const {
    out.clear();
    for (const Fences::Exhibit& e : fences.exhibits)
        for (const auto& [x, y] : e.tiles)
            if (x >= x0 && x < x1 && y >= y0 && y < y1) {
                out.push_back(e.id);
                break;
            }
}

int World::pathTileCost(int x, int y) const {
    // A path tile over water pays a terrain charge on top of the path price.
    return pathPrice + (terrain.isWater(x, y) ? terrain.terrainCost(3) : 0);
}

bool World::animalNear(float x, float y) const {
    return std::any_of(animals.members.begin(), animals.members.end(), [x, y](const Animals::Member& m) {
        return !m.crated && std::abs(m.x - x) < 0.5f && std::abs(m.y - y) < 0.5f;
    });
}

void World::clearAreaMarks() {
    bulldozePaths.clear();
    bulldozeWalkways.clear();
    bulldozeObjects.clear();
    bulldozeFences.clear();
    objects.highlighted.clear();
    dragCost = -1;
}

// Rebuilds the marks and the refund from nothing on each call, so a shrinking area drops what it
// no longer covers. Both corner tiles belong to the area, whichever way it was dragged.
void World::updateAreaBulldoze() {
    bulldozePaths.clear();
    bulldozeWalkways.clear();
    bulldozeObjects.clear();
    bulldozeFences.clear();
    double refund = 0;
    const int x0 = std::min(areaTileX, areaCurX), x1 = std::max(areaTileX, areaCurX);
    const int y0 = std::min(areaTileY, areaCurY), y1 = std::max(areaTileY, areaCurY);
    for (int y = y0; y <= y1; ++y)
        for (int x = x0; x <= x1; ++x) {
            if (!map.tile(x, y) || !fences.insideZoo(x, y))
                continue;
            const std::string path = pathNameAt(x, y);
            if (!path.empty()) {
                bulldozePaths.push_back({x, y});
                refund += pathRefund(path);
            }
            if (const PathTile* deck = walkwayAt(walkways, x, y)) {
                bulldozeWalkways.push_back({x, y});
                refund += pathRefund(deck->name) * 2;
            }
            // The four sides of the tile, top, bottom, left and right. Neighbours share a side:
            // {1, 3, 6} is the bottom of tile (3,5) and the top of (3,6), so the search below
            // keeps it from being refunded twice.
            const Fences::Edge edges[4] = {{1, x, y}, {1, x, y + 1}, {0, x, y}, {0, x + 1, y}};
            for (const Fences::Edge& e : edges) {
                const Fences::Piece* p = fences.at(e);
                // Tank pieces and indestructible types stay out of the area. An unknown type skips
                // the second test, since it has no entry to index.
                if (!p || p->tank >= 0 || (fences.validType(p->type) && fences.types[size_t(p->type)].indestructible))
                    continue;
                if (std::find(bulldozeFences.begin(), bulldozeFences.end(), e) != bulldozeFences.end())
                    continue;
                bulldozeFences.push_back(e);
                refund += fences.refund(e);
            }
        }
    for (size_t i = 0; i < objects.objects.size(); ++i) {
        const PlacedObjects::Object& o = objects.objects[i];
        const int tx = int(std::floor(o.x)), ty = int(std::floor(o.y));
        if (tx < x0 || tx > x1 || ty < y0 || ty > y1 || !fences.insideZoo(tx, ty))
            continue;
        const ItemCatalog::Item* item = catalogueItemNamed(o.definitionPath());
        // Objects whose catalogue item belongs to "structures" are left standing by an area; one
        // without a catalogue item is still taken.
        if (item && item->members.count("structures"))
            continue;
        const auto wreck = wrecks.find(o.id);
        // Pieces of one wreck share a single refund: with three of them in the area, the first
        // adds it and the other two add nothing. This must be worked out before the push below, or
        // the object could find itself in the list.
        const bool joinedBefore =
            wreck != wrecks.end() && std::any_of(bulldozeObjects.begin(), bulldozeObjects.end(), [&](int j) {
                const std::vector<int>& group = wreck->second.pieces;
                return std::find(group.begin(), group.end(), objects.objects[size_t(j)].id) != group.end();
            });
        bulldozeObjects.push_back(int(i));
        if (!joinedBefore)
            refund += bulldozeRefund(o);
    }
    objects.highlighted = bulldozeObjects;
    // Refunds are summed as doubles and rounded once here, so fractions of single items are not
    // lost.
    dragCost = int(std::lround(refund));
}

// Finds the deck under a screen point by testing its top and then its four sides. Where decks
// overlap on screen, the one with the greatest depth value wins. tileX and tileY stay untouched
// when nothing is hit.
bool World::walkwayAtScreen(int x, int y, int& tileX, int& tileY) {
    if (!ExtraFlags::elevatedpaths)
        return false;
    const WorldRenderer view = scaledView();
    const float m = pickScale();
    const float px = float(x - viewport.x) / m, py = float(y - viewport.y) / m;
    bool hit = false;
    float bestDepth = 0;
    // The corners run round the tile, so corner i and the next one always bound a side.
    static const int cx[4] = {0, 1, 1, 0}, cy[4] = {0, 0, 1, 1};
    for (const auto& [tile, deck] : walkways) {
        std::array<WorldRenderer::Screen, 4> top, low;
        const WorldMap::Tile* ground = map.tile(tile.first, tile.second);
        for (size_t c = 0; c < 4; ++c) {
            const float wx = float(tile.first + cx[c]), wy = float(tile.second + cy[c]);
            const float h = float(deck.corner[c]);
            const float g = ground ? float(ground->corner[c]) : 0.0f;
            top[c] = view.worldToScreen(wx, wy, h);
            // The sides hang 1.5 below the deck but stop at the ground: a corner at 5 over ground
            // 2 reaches down to 3.5, one at 3 stops at 2.
            low[c] = view.worldToScreen(wx, wy, std::max(h - 1.5f, g));
        }
        bool inside = insideQuad(top, px, py);
        for (size_t i = 0; i < 4 && !inside; ++i) {
            const size_t j = (i + 1) % 4;
            inside = insideQuad({top[i], top[j], low[j], low[i]}, px, py);
        }
        if (!inside)
            continue;
        // Depth is taken at height 0 for each deck, so the comparison depends on where the tiles
        // lie and not on how high the decks are.
        const float depth = view.worldToScreen(float(tile.first) + 0.5f, float(tile.second) + 0.5f, 0).depth;
        if (!hit || depth > bestDepth) {
            hit = true;
            bestDepth = depth;
            tileX = tile.first;
            tileY = tile.second;
        }
    }
    return hit;
}

// The order of the branches is the priority of the tools: a wall drag comes before the bulldozer,
// then paths, carried staff, gates, terrain, objects, animals, guests and hiring, and last the
// hand, filters and fences. A branch that returns leaves the state of later tools as it was, so a
// new tool has to be placed with care.
void World::mouseMove(int x, int y) {
    lastMouseX = x;
    lastMouseY = y;
    const WorldRenderer::Pick ground = screenToWorld(x, y);
    const float m = pickScale();
    const double vx = double(float(x - viewport.x) / m), vy = double(float(y - viewport.y) / m);
    // Floor and not a plain cast: -0.5 must become tile -1, while a cast would give 0.
    const int gx = int(std::floor(ground.x)), gy = int(std::floor(ground.y));
    // Only the hand lights a tank's gate platform; every other tool and a wall drag leave it dark.
    fences.hoverTankGate = -1;

    if (wallDragExhibit >= 0) {
        wallDragMove(y);
        return;
    }

    if (bulldozerOn && bulldozeDragOn) {
        // The pointer counts as still within 16 pixels of the press and on the same tile. Off the
        // ground there is no tile to compare, so the pixel distance alone decides.
        const bool still = std::abs(x - areaPressX) <= 16 && std::abs(y - areaPressY) <= 16 &&
                           (!ground.found || (gx == areaTileX && gy == areaTileY));
        bool area = false;
        if (still) {
            if (bulldozeAreaOn) {
                // Coming back to the press point cancels the area, and the code goes on to the
                // single hover below.
                bulldozeAreaOn = false;
                clearAreaMarks();
            }
        } else if (bulldozeAreaOn) {
            area = true;
        } else if (!bulldozeBlocked && bulldozePressOnGround) {
            // A new area needs a press that landed on ground and was not blocked; otherwise the
            // move falls through to the single hover.
            bulldozeAreaOn = area = true;
        }
        if (area) {
            // Off the ground the area keeps its last corner instead of collapsing.
            if (ground.found) {
                areaCurX = gx;
                areaCurY = gy;
            }
            hoveredFence = kNoEdge;
            hoveredPathX = hoveredPathY = hoveredWalkwayX = hoveredWalkwayY = -1;
            hoveredFilter = hoveredObject = -1;
            toolMessage.clear();
            updateAreaBulldoze();
            return;
        }
    }

    if (bulldozerOn) {
        // Everything is reset first because the branches below fill in just their own target. They
        // go from filter to object, walkway, fence and path, and the first hit ends the search.
        hoveredFence = handGate = kNoEdge;
        hoveredPathX = hoveredPathY = hoveredWalkwayX = hoveredWalkwayY = -1;
        hoveredFilter = hoveredObject = -1;
        handStaff = handAnimal = handPortal = -1;
        hoverName.clear();
        hoverNameIsText = false;
        dragCost = -1;
        toolMessage.clear();
        if (hoverFilterForBulldozer(vx, vy))
            return;
        const int picked = objects.pick(vx, vy, scaledView(), map);
        if (picked >= 0) {
            const PlacedObjects::Object& o = objects.objects[size_t(picked)];
            hoveredObject = picked;
            dragCost = int(std::lround(bulldozeRefund(o)));
            const ItemCatalog::Item* item = catalogueItemNamed(o.definitionPath());
            toolMessage = item ? item->name : o.displayName;
            return;
        }
        int wx = -1, wy = -1;
        if (walkwayAtScreen(x, y, wx, wy)) {
            hoveredWalkwayX = wx;
            hoveredWalkwayY = wy;
            // A deck without a catalogue item is still hovered, with a refund of 0 and no name.
            dragCost = 0;
            if (const PathTile* deck = walkwayAt(walkways, wx, wy))
                if (const ItemCatalog::Item* item = catalogueItemNamed("paths/" + deck->name + ".ai")) {
                    // A deck gives back 80% of twice the item's cost: an item at 15 shows 24.
                    dragCost = int(std::lround(double(item->cost) * 2 * 0.8));
                    toolMessage = item->name;
                }
            return;
        }
        Fences::Edge edge;
        if (fenceEdgeAt(x, y, edge)) {
            hoveredFence = edge;
            if (const Fences::Piece* p = fences.at(edge)) {
                dragCost = fences.refund(edge);
                if (fences.validType(p->type))
                    toolMessage = fences.types[size_t(p->type)].displayName;
            }
            return;
        }
        if (ground.found) {
            const std::string path = pathNameAt(gx, gy);
            if (!path.empty()) {
                hoveredPathX = gx;
                hoveredPathY = gy;
                dragCost = 0;
                if (const ItemCatalog::Item* item = catalogueItemNamed("paths/" + path + ".ai")) {
                    dragCost = int(std::lround(double(item->cost) * 0.8));
                    toolMessage = item->name;
                }
            }
        }
        return;
    }

    if (!pathType.empty()) {
        if (!ground.found) {
            // A running drag keeps its tiles while the pointer is off the ground; a plain hover
            // drops its preview.
            if (!pathDragOn)
                pendingTiles.clear();
            return;
        }
        if (walkwayDragOn) {
            const int manhattan = std::abs(x - pressX) + std::abs(y - pressY);
            // Jitter up to 8 pixels, sideways and vertical added together, keeps the end on the
            // start: 5 across and 3 down still counts as no move. Once walkwayMoved is set,
            // returning near the press no longer snaps the end back.
            if (walkwayPressed && manhattan <= 8 && !walkwayMoved && !walkwayReleased) {
                walkwayEndX = walkwayStartX;
                walkwayEndY = walkwayStartY;
            } else {
                walkwayDragEnd(x, y);
            }
            if (walkwayPressed && manhattan > 8 && (walkwayEndX != walkwayStartX || walkwayEndY != walkwayStartY))
                walkwayMoved = true;
            layoutWalkwayDrag();
        } else if (pathDragOn) {
            if (!ExtraFlags::pathmodes) {
                addPathTrail(gx, gy);
            } else {
                shapePathDrag(gx, gy);
                lastDragX = gx;
                lastDragY = gy;
            }
            bridgePathDrag();
        } else {
            pathHoverWalkwayX = pathHoverWalkwayY = -1;
            int wx = -1, wy = -1;
            // Over a deck a base path type marks the deck and clears the pending ground tile, so
            // the two targets are not shown together.
            if (ExtraFlags::elevatedpaths && isBasePathName(pathType) && walkwayAtScreen(x, y, wx, wy)) {
                pathHoverWalkwayX = wx;
                pathHoverWalkwayY = wy;
                pendingTiles.clear();
            } else {
                pendingTiles = {{gx, gy, pathBlocker(gx, gy)}};
            }
        }
        dragCost = pathDragCost();
        return;
    }

    // A guest in the hand is the guest hand's; a staff member follows the pointer.
    if (staff.heldId >= 0) {
        carryStaff(ground);
        return;
    }

    if (gateTool) {
        // Cleared first, so an edge that cannot take the gate shows neither mark nor price.
        hoveredFence = kNoEdge;
        dragCost = -1;
        Fences::Edge edge;
        if (fenceEdgeAt(x, y, edge) && fences.canMoveGate(edge)) {
            hoveredFence = edge;
            dragCost = fences.gateCost(edge);
        }
        return;
    }

    if (terrain.active) {
        if (!ground.found) {
            dragCost = -1;
            return;
        }
        // Before the stroke starts the pointer just moves the brush; nothing in the map changes.
        if (!terrain.stroking) {
            terrain.hover(gx, gy);
            return;
        }
        // The search reaches 1 tile beyond a paint stroke and 25 beyond a shaping one. Painting
        // from x0 = 10 to x1 = 12 with the pointer on tile 14 gives 9 up to but not including 16.
        const int margin = terrain.paintMode ? 1 : 25;
        std::vector<int> near;
        exhibitsInRect(std::min(terrain.x0, gx) - margin, std::min(terrain.y0, gy) - margin,
                       std::max(terrain.x1, gx + 1) + margin, std::max(terrain.y1, gy + 1) + margin, near);
        // The snapshots must come before the drag, which may change the map; afterwards the old
        // state of these exhibits would be gone.
        for (int e : near)
            animals.takeSnapshot(e, map, fenceAnswers, 0);
        const uint32_t before = map.revision;
        terrain.drag(gx, gy, float(x - viewport.x) / viewportScale, float(y - viewport.y) / viewportScale,
                     16 * renderer.effectiveZoom());
        // An unchanged revision means the drag altered nothing, so the animals are neither marked
        // dirty nor made to react.
        if (map.revision != before) {
            animals.markDirty(-1);
            for (int e : near)
                animals.react(e, 0, std::string(), -1, false, map, fenceAnswers);
        }
        dragCost = terrain.paintMode ? int(terrain.strokeCost()) : -1;
        return;
    }

    if (!objectType.empty()) {
        float px = ground.x, py = ground.y;
        bool found = ground.found;
        // Surface objects and ghosts with underwater art are aimed at the water, since the ground
        // point below would lie elsewhere on screen. A tank whose waterSurface is not set falls
        // back to its floor height plus half the water depth.
        if (characteristics(objectType).csurface || (ghost && ghost->underwaterArt))
            found = screenToWater(
                x, y,
                [](const Fences::Exhibit& tank) {
                    return tank.waterSurface > -1e8f ? tank.waterSurface
                                                     : float(tank.floorHeight + Fences::waterDepth(tank) / 2);
                },
                px, py);
        if (!found) {
            objectPending = false;
            return;
        }
        auto [w, h] = footprintOf(objectType);
        w = std::max(w, 1);
        h = std::max(h, 1);
        const int direction = directionForFacing(objectFacing);
        // Directions 2, 3, 6 and 7 swap the sides: 3 & 6 is 2, so a 4 by 2 footprint becomes 2 by
        // 4. The swap has to precede the snap, which picks its grid by side length.
        if ((direction & 6) == 2 || (direction & 6) == 6)
            std::swap(w, h);
        ghostX = snapToFootprint(px, w);
        ghostY = snapToFootprint(py, h);
        ghostFacing = direction;
        ghostObject.x = ghostX;
        ghostObject.y = ghostY;
        ghostObject.facing = direction;
        objectPending = true;
        ghostFit = objectFit(objectType, ghostX, ghostY, direction);
        // The price and the affordability mark apply just to a spot that fits; a blocked spot
        // shows 0 and is not marked as too dear.
        if (ghostFit == 0) {
            dragCost = objectPrice;
            ghostUnaffordable = !canAfford(objectPrice);
        } else {
            dragCost = 0;
            ghostUnaffordable = false;
        }
        return;
    }

    if (animals.held >= 0) {
        const Animals::Member* held = animals.member(animals.held);
        float px = 0, py = 0;
        // With no valid point the animal stays where it was last held. It is settled after the
        // move, so that works from the new position.
        if (held && animalPoint(held->type, x, y, ground, px, py)) {
            animals.moveTo(animals.held, px, py);
            animals.settle(animals.held, &map, &fenceAnswers);
        }
        return;
    }

    // A true result means the guest hand has used the move, so the tools below must not see it.
    if (moveHeldGuest(ground))
        return;

    if (animalType >= 0) {
        float px = 0, py = 0;
        // The type may be out of range, so it is checked before indexing; setting the preview type
        // to -1 withdraws the ghost.
        if (size_t(animalType) >= animals.types.size() || !animalPoint(animalType, x, y, ground, px, py)) {
            animals.preview.type = -1;
            dragCost = -1;
            return;
        }
        const Animals::Type& type = animals.types[size_t(animalType)];
        const int direction = directionForFacing(animalFacing);
        // Animals bought as eggs use the egg's footprint, raised to at least 1, both for the snap
        // and for the turn below.
        int w = std::max(type.clayseggs ? type.ceggfootprintx : type.cfootprintx, 1);
        int h = std::max(type.clayseggs ? type.ceggfootprinty : type.cfootprinty, 1);
        if ((direction & 6) == 2 || (direction & 6) == 6)
            std::swap(w, h);
        Animals::Preview& p = animals.preview;
        p.type = animalType;
        p.female = animalSex != 0;
        p.facing = direction;
        p.x = snapToFootprint(px, w);
        p.y = snapToFootprint(py, h);
        p.verdict = animals.canPlace(animalType, p.x, p.y, map, fenceAnswers, direction, type.clayseggs);
        dragCost = p.verdict == 0 ? type.cost : 0;
        p.unaffordable = p.verdict == 0 && !canAfford(type.cost);
        return;
    }

    if (staffType >= 0) {
        hireGhostMove(ground);
        return;
    }

    if (fenceType < 0 && !filterMode) {
        hoverName.clear();
        hoverNameIsText = false;
        handGate = kNoEdge;
        fences.hoveredGate = Fences::Edge{1, -1, -1}; // the gate drawn lit under the pointer
        const WorldRenderer view = scaledView();
        // Staff hide animals and portals from the pick. An animal and a portal can both be found,
        // and then the exhibit's name is shown rather than the animal's.
        handStaff = staff.pick(float(vx), float(vy), view, map);
        handAnimal = handStaff < 0 ? animals.pick(float(vx), float(vy), view, map) : -1;
        handPortal = handStaff < 0 ? fences.portalAt(vx, vy, view, map) : -1;
        if (const Fences::Exhibit* e = fences.exhibit(handPortal))
            hoverName = e->name;
        else if (const Animals::Member* a = animals.member(handAnimal))
            hoverName = a->name;
        // Hovering an animal deselects the guest.
        if (handAnimal >= 0)
            guests.selected = -1;
        if (handStaff >= 0 || handAnimal >= 0 || handPortal >= 0)
            return;
        // Guests are tried after staff, animals and portals, and ahead of tank gates and fence
        // pieces.
        if (hoverGuest(vx, vy, view) >= 0)
            return;
        // A tank's gate platform under the hand lights up and shows the tank's name.
        fences.hoverTankGate = fences.tankGateAt(float(vx), float(vy), view, map);
        if (const Fences::Exhibit* tank = fences.exhibit(fences.hoverTankGate)) {
            hoverName = tank->name;
            return;
        }
        Fences::Edge edge;
        if (fences.pickPiece(vx, vy, view, map, edge))
            if (const Fences::Piece* p = fences.at(edge)) {
                // A tank wall within a pick offset of 20 shows a fixed string, marked by
                // hoverNameIsText as text and not a name. Gates outside tanks are lit instead.
                if (p->tank >= 0 && !p->isGate && fences.pickOffset <= 20) {
                    hoverName = resources ? resources->getString(31079) : std::string();
                    hoverNameIsText = true;
                } else if (p->isGate && p->tank < 0) {
                    handGate = edge;
                    fences.hoveredGate = edge;
                }
            }
        return;
    }
    // Filter and fence tools drop what the hand had found, or its targets would stay lit under the
    // new tool.
    handStaff = handAnimal = handPortal = -1;
    handGate = kNoEdge;
    fences.hoveredGate = Fences::Edge{1, -1, -1};
    hoverName.clear();
    hoverNameIsText = false;

    if (filterMode && fenceType < 0) {
        filterGhostMove(x, y);
        return;
    }

    if (fenceType >= 0) {
        float fx = 0, fy = 0;
        if (!screenToTankRim(x, y, fx, fy)) {
            // Losing the rim during a drag keeps the pieces laid so far; without a drag the
            // preview goes.
            if (!fenceDragOn) {
                fenceDragPieces.clear();
                dragCost = -1;
                fenceHoverX = fenceHoverY = -1;
            }
            return;
        }
        fenceHoverX = int(std::floor(fx));
        fenceHoverY = int(std::floor(fy));
        if (!fenceDragOn) {
            const Fences::Edge edge = nearestEdge(fx, fy);
            fenceDragPieces = {{edge, fences.canPlace(edge, map)}};
        } else if (!ExtraFlags::fencemodes) {
            // The free trace works in 64ths of a tile: 3.25 becomes 208.
            traceFence(int(std::lround(fx * 64)), int(std::lround(fy * 64)));
        } else {
            const int cx = int(std::lround(fx)), cy = int(std::lround(fy));
            const int dx = cx - fenceAnchor.first, dy = cy - fenceAnchor.second;
            // Back on the anchor corner the line shrinks to the pressed edge, and the turn is open
            // again.
            if (dx == 0 && dy == 0) {
                fenceTurn = -1;
                fenceDragPieces = {{fencePressEdge, fences.canPlace(fencePressEdge, map)}};
                fenceDragEnd = {cx, cy};
            } else {
                // The first leg follows the longer axis, 0 for x and 1 for y, and is then kept: a
                // drag to (5,1) sets 0, and going on to (5,8) does not flip it. Within one tile of
                // the anchor it is chosen again, except on the diagonal, where neither axis leads.
                if (fenceTurn == -1 || (std::abs(dx) < 2 && std::abs(dy) < 2 && std::abs(dx) != std::abs(dy)))
                    fenceTurn = std::abs(dx) < std::abs(dy) ? 1 : 0;
                fenceDragMoved = true;
                layoutFenceDrag(cx, cy);
            }
        }
        dragCost = fenceDragCost();
    }
}

// Lays an L of fence from the pressed side of the anchor tile to the pointer: first a leg in line
// with that side, then one at right angles. The list is rebuilt on each call.
void World::traceFence(int px64, int py64) {
    // Floor keeps the remainder within 0 to 63 left of the origin too: -10 gives tile -1 and
    // remainder 54.
    const int f = int(std::floor(double(px64) / 64)), g = int(std::floor(double(py64) / 64));
    const int fx = px64 - 64 * f, fy = py64 - 64 * g;
    const int c = fenceAnchor.first, d = fenceAnchor.second, s = fencePressSide;
    // Points round a tile, clockwise from the middle of the top; the even entries are the middles
    // of the sides and match the enum below.
    static const int offset[8][2] = {{32, 0}, {63, 0}, {63, 32}, {63, 63}, {32, 63}, {0, 63}, {0, 32}, {0, 0}};
    const int ax = 64 * c + offset[s & 7][0], ay = 64 * d + offset[s & 7][1];
    const bool left = px64<ax, right = px64> ax, above = py64<ay, below = py64> ay;
    enum { N = 0, E = 2, S = 4, W = 6 };
    auto edgeOf = [](int kind, int x, int y) -> Fences::Edge {
        switch (kind) {
        case N:
            return {1, x, y};
        case E:
            // The right side is stored as the left side of the next tile, and the bottom as the
            // top of the tile below, so a shared edge has one key.
            return {0, x + 1, y};
        case S:
            return {1, x, y + 1};
        default:
            return {0, x, y};
        }
    };
    fenceDragPieces.clear();
    const bool xFirst = s == N || s == S;
    int t = 0, u = f, v = g;
    if (s == S) {
        // t is the side of the tile on which the second leg runs, and u the column where it ends.
        // From the bottom of tile (4,4), a pointer low and right in tile (5,5) gives t = W and u =
        // 6: the left side of column 6, which closes tile (5,5) on its right.
        t = right ? (below ? W : E) : (below ? E : W);
        u = f + (right ? int(below) : -int(below));
    } else if (s == N) {
        t = left ? (above ? E : W) : (above ? W : E);
        u = f + (left ? -int(above) : int(above));
    } else if (s == W) {
        t = above ? (left ? S : N) : (left ? N : S);
        v = g + (above ? -int(left) : int(left));
    } else {
        t = below ? (right ? N : S) : (right ? S : N);
        v = g + (below ? int(right) : -int(right));
    }
    const int du = u - c, dv = v - d;
    const int sx = (du > 0) - (du < 0), sy = (dv > 0) - (dv < 0);
    // True when the second leg uses the near side of its last tile. The first leg must then stop
    // one tile short, or it would run past the corner.
    const bool extend =
        xFirst ? ((t == E && sx < 0) || (t == W && sx > 0)) : ((t == S && sy < 0) || (t == N && sy > 0));
    bool turnEdge = false;
    switch (s) {
    case E:
        // The row or column of the anchor also needs a turned edge when the second leg goes back
        // past the pressed side, or when the pointer is in the far half of that same tile row or
        // column.
        turnEdge = sx < 0 || (sx == 0 && fx < 32);
        break;
    case W:
        turnEdge = sx > 0 || (sx == 0 && fx > 32);
        break;
    case S:
        turnEdge = sy < 0 || (sy == 0 && fy < 32);
        break;
    default:
        turnEdge = sy > 0 || (sy == 0 && fy > 32);
        break;
    }
    auto add = [this](const Fences::Edge& e) {
        // An edge reached twice is kept once, at its first place in the list.
        for (const FenceDragPiece& p : fenceDragPieces)
            if (p.edge == e)
                return;
        fenceDragPieces.push_back({e, fences.canPlace(e, map)});
    };
    add(edgeOf(s, c, d));
    int x = c, y = d;
    if (xFirst) {
        if (sx != 0)
            for (int i = 0, n = std::abs(extend ? du - sx : du); i < n; ++i) {
                x += sx;
                add(edgeOf(s, x, y));
            }
        if (extend)
            x += sx;
        if (turnEdge)
            add(edgeOf(t, x, y));
        if (sy != 0)
            for (int i = 0; i < std::abs(dv); ++i) {
                y += sy;
                add(edgeOf(t, x, y));
            }
    } else {
        // The same walk with the axes exchanged, for a press on a left or right side.
        if (sy != 0)
            for (int i = 0, n = std::abs(extend ? dv - sy : dv); i < n; ++i) {
                y += sy;
                add(edgeOf(s, x, y));
            }
        if (extend)
            y += sy;
        if (turnEdge)
            add(edgeOf(t, x, y));
        if (sx != 0)
            for (int i = 0; i < std::abs(du); ++i) {
                x += sx;
                add(edgeOf(t, x, y));
            }
    }
    // A single piece still counts as no movement, and shrinking back to one clears the flag again.
    fenceDragMoved = fenceDragPieces.size() >= 2;
}

} // namespace kx1
