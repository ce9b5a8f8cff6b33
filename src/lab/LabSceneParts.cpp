// The scene object's parts that come from the Lab's tool, selection, pins, route test and trace debugger, in
// their plain forms: the select tool, the selected thing's kind and id, no pins, no route test and a trace that
// is not paused. Also the world point of the selection, the mouse events handed to the world and the overlays
// (none drawn yet).

#include "lab/LabApp.h"
#include "lab/LabJson.h"
#include "lab/LabViews.h"
#include "world/World.h"
#include "worldcore/Walkways.h"

#include <cmath>

namespace kx1 {

std::string toolJson(LabApp& lab) {
    std::string b;
    addString(b, "kind", "select");
    addString(b, "item", "");
    addBool(b, "female", false);
    addNumber(b, "facing", 0);
    addBool(b, "painting", true);
    addNumber(b, "terrainType", 0);
    addNumber(b, "size", 2);
    addNumber(b, "mode", 0);
    addNumber(b, "walkway", lab.world->pathHeight());
    addString(b, "lineMode", pathShapeName(lab.world->fenceShape));
    return jsonObject(b);
}

std::string selectionJson(LabApp& lab) {
    std::string b;
    addString(b, "kind", lab.selectionKind);
    addMember(b, "id", std::to_string(lab.selectionId));
    return jsonObject(b);
}

std::string pinsJson(LabApp&) {
    return "[]";
}

std::string routeTestJson(LabApp&) {
    return "null";
}

std::string traceJson(LabApp& lab) {
    std::string b;
    addString(b, "mode", lab.traceMode);
    addBool(b, "stepEach", lab.stepEach);
    addBool(b, "paused", false);
    addString(b, "at", "");
    addString(b, "who", "");
    addMember(b, "whoId", "-1");
    return jsonObject(b);
}

std::string pendingQuestion(LabApp&) {
    return "";
}

bool selectionPoint(LabApp& lab, float& x, float& y) {
    const World& world = *lab.world;
    const std::string& kind = lab.selectionKind;
    if (kind == "animal") {
        if (const Animals::Member* m = world.animals.member(lab.selectionId)) {
            x = m->x;
            y = m->y;
            return true;
        }
    } else if (kind == "tile") {
        x = float(lab.selectionTileX) + 0.5f;
        y = float(lab.selectionTileY) + 0.5f;
        return true;
    }
    return false;
}

void drawOverlays(LabApp&) {}

void mouseEvent(LabApp& lab, const std::string& ev, int x, int y) {
    if (lab.viewKind != "scene")
        return;
    World& world = *lab.world;
    if (ev == "move") {
        world.mouseMove(x, y);
        const WorldRenderer::Pick p = world.screenToWorld(x, y);
        lab.hoverValid = p.found;
        if (p.found) {
            lab.hoverTileX = int(std::floor(p.x));
            lab.hoverTileY = int(std::floor(p.y));
        }
    } else if (ev == "leave") {
        world.clearPlacement();
        lab.hoverValid = false;
    }
}

} // namespace kx1
