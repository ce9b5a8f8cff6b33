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
    const LabSelectionState::Tool& t = lab.tool;
    std::string b;
    addString(b, "kind", t.kind);
    addString(b, "item", t.item);
    addBool(b, "female", t.female);
    addNumber(b, "facing", t.facing);
    addBool(b, "painting", t.painting);
    addNumber(b, "terrainType", t.terrainType);
    addNumber(b, "size", t.size);
    addNumber(b, "mode", t.mode);
    addNumber(b, "walkway", lab.world->pathHeight());
    addString(b, "lineMode", pathShapeName(t.kind == "path" ? lab.world->pathShape : lab.world->fenceShape));
    return jsonObject(b);
}

std::string selectionJson(LabApp& lab) {
    return lab.selectionJson();
}

std::string pinsJson(LabApp& lab) {
    std::string list;
    for (const LabSelectionState::Pin& p : lab.pins) {
        std::string b;
        addString(b, "kind", p.kind);
        addMember(b, "id", std::to_string(p.id));
        addString(b, "field", p.field);
        addNumber(b, "value", p.value);
        appendItem(list, jsonObject(b));
    }
    return "[" + list + "]";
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

std::string pendingQuestion(LabApp& lab) {
    return lab.pendingConfirm;
}

bool selectionPoint(LabApp& lab, float& x, float& y) {
    return lab.selectionPoint(x, y);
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
