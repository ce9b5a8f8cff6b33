// The scene object's parts that come from the Lab's tool, selection, pins, route test and trace debugger, and
// the views' ways into the selection's world point, the mouse tools and the overlays.

#include "lab/LabApp.h"
#include "lab/LabJson.h"
#include "lab/LabTracing.h"
#include "lab/LabViews.h"
#include "world/World.h"
#include "worldcore/Walkways.h"

namespace kx1 {

// Builds JSON text from the Lab's current tool and pins, and passes the other requests on to
// LabApp or labtrace. Each builder gathers members in a string of its own and wraps it with
// jsonObject, reading lab afresh on every call. The forwarding functions add no checks: what they
// return is what the called function gave.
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
    // The shape comes from the world, not from the tool: the path tool reports pathShape, and
    // other kinds, select included, report fenceShape.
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
        // The id is handed over already written out as digits.
        addMember(b, "id", std::to_string(p.id));
        addString(b, "field", p.field);
        addNumber(b, "value", p.value);
        appendItem(list, jsonObject(b));
    }
    // With no pins the list stays empty and the result is [].
    return "[" + list + "]";
}

std::string routeTestJson(LabApp& lab) {
    return labtrace::routeTestJson(lab);
}

std::string traceJson(LabApp& lab) {
    return labtrace::traceJson(lab);
}

std::string pendingQuestion(LabApp& lab) {
    return lab.pendingConfirm;
}

bool selectionPoint(LabApp& lab, float& x, float& y) {
    return lab.selectionPoint(x, y);
}

void drawOverlays(LabApp& lab) {
    labtrace::drawOverlays(lab);
}

void mouseEvent(LabApp& lab, const std::string& ev, int x, int y) {
    labtrace::mouseEvent(lab, ev, x, y);
}

} // namespace kx1
