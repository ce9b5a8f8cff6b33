// Pressing and releasing the mouse on the map: each tool lays, places or removes exactly what its hover showed
// and answers a tool result, which the shell books and reports.

#include "world/WorldMouse.h"

#include "foundation/Extras.h"
#include "foundation/LabTrace.h"
#include "foundation/ResourceManager.h"
#include "render/SoundManager.h"
#include "world/World.h"

#include <algorithm>
#include <cmath>

namespace kx1 {

namespace {

// Turns a mouse press and its release into changes to the zoo or into the id of something to open.
// mouseDown tries the modes in a fixed order and the first active one takes the press. Objects,
// animals, staff, filters and gates are settled at the press, while bulldozer, path, walkway,
// fence and wall height only start a drag there, which mouseUp finishes from the members the press
// filled in. Both return a ToolResult with costs, refusal texts and ids, and most refusals sound
// through noPlace.
void noPlace() {
    SoundManager::instance().play("sounds/noplace", 0);
}

} // namespace

// The order of the cases is the priority: the bulldozer first, then whatever is in the hand, then
// a staff member waiting for an exhibit, then the chosen tool, and picking last. Nearly every case
// returns at once, so a new mode must be put where it may rightly take the press from those below.
World::ToolResult World::mouseDown(int x, int y) {
    ToolResult result;
    LabTrace::Scope scope("src/World", 0, "World::mouseDown", "", "The mouse pressed on the map");
    const WorldRenderer::Pick ground = screenToWorld(x, y);
    const bool onMap = ground.found;
    // floor and not a plain cast, so that -0.5 becomes tile -1 instead of tile 0.
    const int gx = int(std::floor(ground.x)), gy = int(std::floor(ground.y));
    // Raised at the press and not in mouseUp, as the steps that a fence drag pushes at the release
    // belong to this press.
    newUndoGroup = true;
    if (LabTrace::enabled) {
        const std::string tool = bulldozerOn           ? "bulldozer"
                                 : !objectType.empty() ? objectType
                                 : animalType >= 0     ? "animal"
                                 : staffType >= 0      ? "staff"
                                 : fenceType >= 0      ? "fence"
                                 : !pathType.empty()   ? "path"
                                                       : "none";
        LabTrace::step("src/World", 0, "World::mouseDown", "", "Where on the ground",
                       {{"x", ground.x}, {"y", ground.y}, {"on the map", onMap ? 1 : 0}, {"tool", tool}});
    }

    // Nothing is removed yet. The press is noted in screen pixels and in tiles, also off the map,
    // and mouseUp decides between a single click and a marked area.
    if (bulldozerOn) {
        mouseMove(x, y);
        bulldozeDragOn = true;
        bulldozeAreaOn = bulldozeBlocked = false;
        areaPressX = x;
        areaPressY = y;
        bulldozePressOnGround = onMap;
        areaTileX = areaCurX = gx;
        areaTileY = areaCurY = gy;
        clearAreaMarks();
        return result;
    }

    if (animals.held >= 0) {
        putDownAnimal(result);
        return result;
    }

    // A guest in the hand is put down by the guest hand.
    if (staff.heldId >= 0) {
        putDownStaff(result);
        return result;
    }

    // True means that the guest hand has used up the press.
    if (dropHeldGuest(result))
        return result;

    if (assignStaff >= 0) {
        const int member = assignStaff;
        // Cleared before the target is looked at, so the request lasts for one press even when
        // that misses the map or every exhibit.
        assignStaff = -1;
        if (onMap)
            if (const int exhibit = fences.exhibitAt(gx, gy); exhibit >= 0)
                result.statusText = staff.assign(member, exhibit, fences);
        return result;
    }

    if (!pathType.empty()) {
        // A walkway already being drawn takes the press wherever it lands; the matching mouseUp
        // lays it or drops it.
        if (walkwayDragOn) {
            walkwayPressed = true;
            pressX = x;
            pressY = y;
            return result;
        }
        if (!onMap)
            return result;
        int wx = -1, wy = -1;
        bool onWalkway = false;
        if (ExtraFlags::elevatedpaths && isBasePathName(pathType)) {
            // A raised walkway is drawn away from the ground tile it stands over, so the tile of
            // the walkway under the cursor wins over the ground's. Above height 0 a walkway drag
            // starts; at height 0 the ordinary path drag below still starts from that tile.
            onWalkway = walkwayAtScreen(x, y, wx, wy);
            if (walkwayHeight > 0) {
                beginWalkwayDrag(onWalkway ? wx : gx, onWalkway ? wy : gy, onWalkway);
                pressX = x;
                pressY = y;
                return result;
            }
        }
        pathDragOn = true;
        pendingTiles.clear();
        // -1 stands for no tile visited yet. The starting tile is added right away, so a click
        // without movement lays one tile.
        lastDragX = lastDragY = -1;
        dragStartX = onWalkway ? wx : gx;
        dragStartY = onWalkway ? wy : gy;
        dragOrientation = -1;
        addPathTrail(dragStartX, dragStartY);
        bridgePathDrag();
        // Code 0 marks a tile that may be laid; a refused starting tile shows a cost of 0.
        dragCost = !pendingTiles.empty() && pendingTiles.front().code == 0 ? pathTileCost(dragStartX, dragStartY) : 0;
        return result;
    }

    if (gateTool) {
        Fences::Edge edge;
        if (!fenceEdgeAt(x, y, edge) || !fences.canMoveGate(edge)) {
            noPlace();
            mouseMove(x, y);
            return result;
        }
        // The price is asked before the move, while the gate is still in its old place.
        const int price = fences.gateCost(edge);
        if (!canAfford(price)) {
            noPlace();
            result.statusText = 10002;
            mouseMove(x, y);
            return result;
        }
        result.cost = price;
        // The show is cancelled before moveGate changes the fences that tankOf reads.
        if (const int tank = fences.tankOf(edge); tank >= 0 && cancelShow)
            cancelShow(tank, "The show platform was moved.");
        fences.moveGate(edge);
        SoundManager::instance().play("sounds/place", 0);
        mouseMove(x, y);
        return result;
    }

    if (terrain.active) {
        if (!onMap)
            return result;
        // Half the side of the square in which exhibits are looked up: 7 by 7 tiles when painting,
        // 55 by 55 otherwise. With gx = 40 and r = 27 it spans tiles 13 to 67.
        const int r = terrain.paintMode ? 3 : 27;
        std::vector<int> near;
        exhibitsInRect(gx - r, gy - r, gx + r, gy + r, near);
        // The snapshots must come before terrain.begin, since react later judges the change
        // against them. The last argument matches the second one of react: 0 for terrain, 1 for an
        // object, 2 for an animal.
        for (int e : near)
            animals.takeSnapshot(e, map, fenceAnswers, 0);
        // The revision tells whether the press altered the ground. If it did not, the animals are
        // left alone.
        const uint32_t before = map.revision;
        terrain.begin(gx, gy, float(x - viewport.x) / viewportScale, float(y - viewport.y) / viewportScale);
        if (map.revision != before) {
            animals.markDirty(-1);
            for (int e : near)
                animals.react(e, 0, std::string(), -1, false, map, fenceAnswers);
        }
        return result;
    }

    if (!objectType.empty()) {
        if (!onMap)
            return result;
        // Brings the ghost to the press position first; the fit, the place and the exhibit below
        // are all read from the ghost and not from the raw pointer.
        mouseMove(x, y);
        const int exhibit = fences.exhibitAt(int(std::floor(ghostX)), int(std::floor(ghostY)));
        // Taken only when the object fits, and before objects.add, or the new object would already
        // be part of the state to compare with.
        if (objectPending && ghostFit == 0)
            animals.takeSnapshot(exhibit, map, fenceAnswers, 1);
        if (LabTrace::enabled)
            LabTrace::step("src/World", 0, "World::mouseDown", "", "Can the object go there? (objectFit)",
                           {{"object", objectType},
                            {"x", ghostX},
                            {"y", ghostY},
                            {"facing", ghostFacing},
                            {"fit", std::string(ghostFit == 0   ? "yes"
                                                : ghostFit == 2 ? "something's in the way"
                                                                : "no")},
                            {"message", fitMessage},
                            {"exhibit", exhibit}});
        if (objectPending) {
            bool placed = false;
            // Three things must hold: a fit of 0, enough money, and add itself accepting the
            // object.
            if (ghostFit == 0 && canAfford(objectPrice))
                placed = objects.add(objectType, ghostX, ghostY, ghostFacing);
            if (placed) {
                // The new object is the last in the list. This reference is good only while the
                // list doesn't grow or shrink.
                PlacedObjects::Object& o = objects.objects.back();
                result.cost = objectPrice;
                if (LabTrace::enabled)
                    LabTrace::step("src/World", 0, "World::mouseDown", "", "Placed; the animals there react",
                                   {{"cost", objectPrice}, {"objects", int(objects.objects.size())}});
                // Built now: on the books' day clock and in the game screen's month count.
                o.placedAt = gameDay;
                o.buildMonth = monthCount;
                if (const ItemCatalog::Item* item = catalogueItemNamed(objectType))
                    o.itemId = item->nameId;
                // The step keeps the id and the price paid, not a position in the list, which
                // could shift.
                UndoStep step;
                step.kind = ObjectPlaced;
                step.id = o.id;
                step.money = float(objectPrice);
                pushUndo(std::move(step));
                result.buildingPlaced = o.entityClass == "building";
                if (mapEdit && result.buildingPlaced && fences.isGate(objectType))
                    openZooWall(o);
                // The index and the animals' state are renewed before react, so the reaction is
                // worked out with the object in place.
                rebuildIndex();
                animals.markDirty(-1);
                SoundManager::instance().play("sounds/place", 0);
                animals.react(exhibit, 1, objectType, -1, false, map, fenceAnswers);
            } else if (ghostFit == 0 && !canAfford(objectPrice)) {
                noPlace();
            } else {
                noPlace();
                // The specific message wins. Without one, a fit of 2 gives 10555, something in the
                // way, and other cases give 0, no text. With fitMessage 0 and ghostFit 1 the text
                // is 0, and outsideZoo below may carry the reason.
                result.statusText = fitMessage != 0 ? fitMessage : ghostFit == 2 ? 10555 : 0;
            }
            if (ghostFit == 1 && !fences.insideZoo(int(std::floor(ghostX)), int(std::floor(ghostY))))
                result.outsideZoo = true;
        }
        // Run again because the ghost's fit may have changed now that something stands here.
        mouseMove(x, y);
        return result;
    }

    if (animalType >= 0) {
        mouseMove(x, y);
        // A copy, so the position and type stay those of this press. A type outside the list means
        // there is nothing to place.
        const Animals::Preview p = animals.preview;
        if (p.type < 0 || size_t(p.type) >= animals.types.size())
            return result;
        const Animals::Type& type = animals.types[size_t(p.type)];
        const int facing = directionForFacing(animalFacing);
        // Asked afresh for the facing in use: 0 is a fit, 1 and 2 are refusals told apart further
        // down.
        const int fit = animals.canPlace(p.type, p.x, p.y, map, fenceAnswers, facing, type.clayseggs);
        // Money is checked before adopt, so an animal that can't be paid for never enters the zoo.
        if (fit == 0 && !canAfford(type.cost)) {
            noPlace();
            mouseMove(x, y);
            return result;
        }
        const int exhibit = fences.exhibitAt(int(std::floor(p.x)), int(std::floor(p.y)));
        // Before adopt, so that the newcomer is not in the picture it is compared with.
        if (fit == 0)
            animals.takeSnapshot(exhibit, map, fenceAnswers, 2);
        // A refused adoption spends nothing, so it is asked only where the animal may stand.
        const int id =
            fit == 0 ? animals.adopt(p.type, animalSex != 0, p.x, p.y, &map, &fenceAnswers, false, facing) : -1;
        if (id >= 0) {
            result.animalCost = type.cost;
            UndoStep step;
            step.kind = AnimalAdopted;
            step.id = id;
            step.money = float(type.cost);
            pushUndo(std::move(step));
            std::string sound;
            int attenuation = 0;
            const Animals::Member* adopted = animals.member(id);
            // The species' own placing sound is played if it has one, otherwise the general one.
            if (adopted && animals.sound(p.type, "placesound", sound, attenuation))
                animals.playSound(*adopted, "placesound");
            else
                SoundManager::instance().play("sounds/place", 0);
            animals.markDirty(-1);
            animals.react(exhibit, 2, std::string(), p.type, false, map, fenceAnswers);
        } else {
            // A fit of 1 passes on the verdict of the placement check, or 10108 when there is
            // none. Steep ground has its own flag instead of a text.
            noPlace();
            // A refusal always says why: no room is the ground's slope under a big animal, else something in
            // the way.
            if (fit == 1)
                result.statusText = animals.placeVerdict != 0 ? animals.placeVerdict : 10108;
            else if (fit == 2 && animals.placeTooSteep)
                result.groundTooSteep = true;
            else if (fit == 2)
                result.statusText = 10555;
        }
        mouseMove(x, y);
        return result;
    }

    if (staffType >= 0) {
        hireAtPress(result, ground, x, y);
        return result;
    }

    if (filterMode) {
        placeFilterAtPress(result, x, y);
        return result;
    }

    if (fenceType >= 0) {
        if (!onMap)
            return result;
        fenceDragOn = true;
        // A new number for each fence drag; mouseUp hands it to fences.place, so all pieces of one
        // drag share it.
        ++fenceDragTag;
        float fx = 0, fy = 0;
        screenToTankRim(x, y, fx, fy);
        fencePressEdge = nearestEdge(fx, fy);
        // The point is rounded to 64ths of a tile before the tile is taken, which keeps the
        // remainder within 0 to 63. At 3.999 the product rounds to 256, giving tile 4 and
        // remainder 0; flooring 3.999 first would give tile 3 and remainder 64.
        const double rx = std::round(double(fx) * 64), ry = std::round(double(fy) * 64);
        const int tx = int(std::floor(rx / 64)), ty = int(std::floor(ry / 64));
        fencePressSide = tileTriangle(int(rx - tx * 64.0), int(ry - ty * 64.0));
        fenceAnchor = {fencePressEdge.x, fencePressEdge.y};
        // An edge with side 1 runs from (x, y) to (x + 1, y), others to (x, y + 1). The anchor
        // becomes the end nearer to the press. On edge (5, 5) with side 1, a press at (5.8, 5.1)
        // is about 0.81 from the first end and 0.22 from the second, so the anchor is (6, 5). A
        // tie keeps the first.
        const float ox = fencePressEdge.side == 1 ? float(fencePressEdge.x + 1) : float(fencePressEdge.x);
        const float oy = fencePressEdge.side == 1 ? float(fencePressEdge.y) : float(fencePressEdge.y + 1);
        const float d0 = std::hypot(fx - float(fencePressEdge.x), fy - float(fencePressEdge.y));
        if (std::hypot(fx - ox, fy - oy) < d0)
            fenceAnchor = {int(ox), int(oy)};
        // The traced fence anchors at the pressed tile itself.
        if (!ExtraFlags::fencemodes)
            fenceAnchor = {tx, ty};
        fenceDragMoved = false;
        fenceTurn = -1;
        // The list starts with the pressed edge, so a click without a drag still has one piece to
        // lay.
        fenceDragPieces = {{fencePressEdge, fences.canPlace(fencePressEdge, map)}};
        dragCost = fenceDragCost();
        return result;
    }

    // No tool: what is under the cursor.
    const float m = pickScale();
    // Pointer pixels become view pixels here; the picks below use them with the matching scaled
    // view.
    const double vx = double(float(x - viewport.x) / m), vy = double(float(y - viewport.y) / m);
    const WorldRenderer view = scaledView();
    // Each pick runs only if the ones before it found nothing, so at most one of these ids is set:
    // staff, then animal, guest and building.
    result.openStaff = staff.pick(float(vx), float(vy), view, map);
    if (result.openStaff < 0)
        result.openAnimal = animals.pick(float(vx), float(vy), view, map);
    if (result.openStaff < 0 && result.openAnimal < 0)
        result.voicedGuest = guests.pick(float(vx), float(vy), view);
    if (result.openStaff < 0 && result.openAnimal < 0 && result.voicedGuest < 0) {
        const int picked = objects.pick(vx, vy, view, map);
        // Objects without a display name open no window, and the press goes on to what follows.
        if (picked >= 0 && !objects.objects[size_t(picked)].displayName.empty())
            result.openBuilding = objects.objects[size_t(picked)].id;
    }
    if (LabTrace::enabled)
        LabTrace::step("src/World", 0, "World::mouseDown", "", "No tool: what's under the cursor",
                       {{"staff", result.openStaff},
                        {"animal", result.openAnimal},
                        {"guest", result.voicedGuest},
                        {"building", result.openBuilding}});
    if (result.openStaff >= 0 || result.openAnimal >= 0 || result.voicedGuest >= 0 || result.openBuilding >= 0)
        return result;
    result.openFilter = fences.filterAt(float(vx), float(vy), view, map);
    if (result.openFilter >= 0)
        return result;
    result.openExhibit = fences.portalAt(vx, vy, view, map);
    if (result.openExhibit >= 0)
        return result;
    Fences::Edge edge;
    if (fences.pickPiece(vx, vy, view, map, edge))
        if (const Fences::Piece* p = fences.at(edge)) {
            // Pressing a tank's plain wall within 20 of pickOffset starts a height drag, which
            // mouseUp ends through wallDragExhibit. Gates are left out so that they can open their
            // window.
            if (const int tank = fences.tankOf(edge); !p->isGate && tank >= 0 && fences.pickOffset <= 20) {
                beginWallDrag(tank, y);
                return result;
            }
            // A gate opens its exhibit's window; a plain piece opens nothing.
            if (p->isGate) {
                // A gate that belongs to no exhibit yields a negative id, and the press ends
                // without effect.
                result.openExhibit = fences.exhibitOf(edge);
                if (result.openExhibit >= 0)
                    return result;
            }
        }
    return result;
}

// Finishes whichever drag mouseDown began, told by the flags it left set. Most branches call
// mouseMove first, so that the release position counts even if no move event came before it.
World::ToolResult World::mouseUp(int x, int y) {
    ToolResult result;
    LabTrace::Scope scope("src/World", 0, "World::mouseUp", "", "The mouse released");
    if (terrain.stroking) {
        terrain.endDrag();
        return result;
    }
    if (wallDragExhibit >= 0) {
        mouseMove(x, y);
        // Must be read before the reset below puts wallSteps back to 0.
        result.extraCost = wallHeightCost();
        wallDragExhibit = -1;
        wallPressY = wallSteps = 0;
        dragCost = -1;
        return result;
    }
    if (bulldozerOn && bulldozeDragOn) {
        // A blocked drag removes nothing; it only clears its marks.
        if (bulldozeBlocked) {
            bulldozeDragOn = bulldozeAreaOn = bulldozeBlocked = false;
            clearAreaMarks();
            mouseMove(x, y);
            return result;
        }
        // Called while bulldozeDragOn is still set, so the last move is still handled as part of
        // the drag.
        mouseMove(x, y);
        bulldozeDragOn = false;
        if (bulldozeAreaOn)
            return bulldozeMarked(result);
        bulldozeAreaOn = bulldozeBlocked = false;
        return bulldozeClick(result, x, y);
    }
    if (walkwayDragOn) {
        // A release without a press of its own, such as one that belongs to another button or
        // window, must not lay anything.
        if (!walkwayPressed)
            return result;
        mouseMove(x, y);
        walkwayPressed = false;
        // A first click without movement doesn't lay; it leaves the walkway open, to follow the
        // pointer until the next press and release set its end.
        if (!walkwayReleased && !walkwayMoved) {
            walkwayReleased = true;
            return result;
        }
        // Start and end on the same tile make no walkway, which is how a chain of clicks is ended.
        if (walkwayStartX == walkwayEndX && walkwayStartY == walkwayEndY) {
            cancelPathDrag();
            return result;
        }
        result.cost = layWalkway(result);
        if (walkwayReleased) {
            // In the click by click way the next stretch begins where this one ended. The end is
            // copied first because beginWalkwayDrag starts the drag members afresh, and the flags
            // are then set to wait for the next press.
            const int ex = walkwayEndX, ey = walkwayEndY;
            beginWalkwayDrag(ex, ey, walkwayAt(walkways, ex, ey) != nullptr);
            walkwayPressed = false;
            walkwayReleased = true;
        } else {
            cancelPathDrag();
        }
        return result;
    }
    if (pathDragOn) {
        mouseMove(x, y);
        pathDragOn = false;
        // A drag that became a bridge is laid as a walkway, and the flat tiles are not looked at.
        if (bridgeOn) {
            result.cost = layWalkway(result);
            bridgeOn = false;
            lastDragX = lastDragY = -1;
            return result;
        }
        // Only tiles that the preview showed free and that are still free count towards the sum.
        int64_t sum = 0;
        for (const PathDragTile& p : pendingTiles)
            if (p.code == 0 && pathBlocker(p.x, p.y) == 0)
                sum += pathTileCost(p.x, p.y);
        // All or nothing: ten tiles at 15 cost 150, so with 149 in hand none is laid. The list is
        // emptied, which leaves the loop below without work. A sum of 0 passes whatever the cash.
        if (sum > 0 && double(sum) > toolCash) {
            noPlace();
            result.statusText = 10002;
            pendingTiles.clear();
        }
        // What the preview showed free is laid; the first tile it showed refused names the reason for the
        // player (a tile that already carries this path is no refusal).
        const size_t tiles = pendingTiles.size();
        bool laid = false;
        for (const PathDragTile& p : pendingTiles)
            if (p.code == 0 && pathBlocker(p.x, p.y) == 0) {
                // The blocker is asked again for each tile, since tiles laid earlier in this loop
                // can change the answer. Success is read back from the map by the path's name, not
                // from the cost, which may be 0.
                result.cost += layPathTile(p.x, p.y, true);
                laid = laid || pathNameAt(p.x, p.y) == pathType;
            } else if (p.code != 0 && result.pathRefused == PathFree) {
                if (const PathRefusal why = pathRefusal(p.x, p.y); why != PathAlreadyThere)
                    result.pathRefused = why;
            }
        // A partly laid path still reports its first refusal, but the refusal sound is kept for
        // drags that laid nothing.
        if (result.pathRefused != PathFree) {
            result.pathPartLaid = laid;
            if (!laid)
                noPlace();
        }
        if (LabTrace::enabled)
            LabTrace::step("src/World", 0, "World::mouseUp", "", "Lays the path dragged",
                           {{"path", pathType}, {"tiles", int(tiles)}, {"cost", result.cost}});
        pendingTiles.clear();
        dragCost = -1;
        return result;
    }
    if (fenceDragOn && fenceType >= 0) {
        mouseMove(x, y);
        fenceDragOn = false;
        int64_t sum = 0;
        for (const FenceDragPiece& p : fenceDragPieces)
            if (p.mayLay)
                sum += fences.layCost(p.edge, fenceType);
        // The checks run in this order and the first that fails gives the reason. Each empties the
        // list, so a refused drag lays no piece at all.
        if (fenceDragOffMap()) {
            noPlace();
            result.fenceOffMap = true;
            fenceDragPieces.clear();
        } else if (const FenceGap gap = fenceRingGap(); gap != NoGap) {
            noPlace();
            result.fenceRingGap = gap;
            fenceDragPieces.clear();
        } else if (sum > 0 && double(sum) > toolCash) {
            noPlace();
            result.statusText = 10002;
            fenceDragPieces.clear();
        }
        bool changed = false;
        for (const FenceDragPiece& p : fenceDragPieces) {
            // Checked again here because the pieces laid just before may have changed what fits.
            if (p.mayLay && fences.canPlace(p.edge, map)) {
                // Price, old type and old life are all taken before fences.place overwrites the
                // edge. Undo needs them, with -1 meaning that the edge was empty.
                const int price = fences.layCost(p.edge, fenceType);
                const Fences::Piece* before = fences.at(p.edge);
                UndoStep step;
                step.kind = FenceLaid;
                step.edge = p.edge;
                step.oldFenceType = before ? before->type : -1;
                step.oldLife = before ? before->life : -1;
                fences.place(p.edge, fenceType, fenceDragTag, map);
                result.cost += price;
                step.money = float(price);
                pushUndo(std::move(step));
                // Laying the same type again for nothing is no change. Another type counts even at
                // price 0, and so does the same type at a price above 0.
                changed = changed || (fences.at(p.edge) && (step.oldFenceType != fenceType || price > 0));
            } else if (fences.fitCheck(p.edge, map) == 1 && fences.outsideZoo(p.edge, map)) {
                result.outsideZoo = true;
            }
        }
        if (LabTrace::enabled)
            LabTrace::step("src/World", 0, "World::mouseUp", "", "Lays the fence dragged",
                           {{"fence", fences.validType(fenceType) ? fences.types[size_t(fenceType)].name : ""},
                            {"pieces", int(fenceDragPieces.size())},
                            {"cost", result.cost},
                            {"outside the zoo", result.outsideZoo ? 1 : 0}});
        fenceDragPieces.clear();
        // Exhibits are derived again after any piece was laid, also of a fence type that costs nothing.
        if (changed) {
            // Receives the ids of the exhibits that this fence has newly closed.
            std::vector<int> fresh;
            fences.updateExhibits(fresh, map, zooDay, zooMonth, zooYear, false);
            result.newExhibits.assign(fresh.begin(), fresh.end());
            for (int id : fresh) {
                const Fences::Exhibit* e = fences.exhibit(id);
                // Only the first new tank with things standing in it is reported.
                if (e && e->isTank && !exhibitClutter(id).empty()) {
                    result.clutteredTank = id;
                    break;
                }
            }
        }
        return result;
    }
    return result;
}

} // namespace kx1
