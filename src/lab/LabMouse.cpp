// The Lab's mouse over the scene: the tool handed to the world, presses and releases passed to the world's
// tool handling, what a click did (new exhibits, a question for the app, a message, the new selection), the
// tool strokes recorded for a rebuild, and the requests that drive them.

#include "foundation/ItemCatalog.h"
#include "foundation/ResourceManager.h"
#include "lab/LabApp.h"
#include "lab/LabJson.h"
#include "lab/LabTracing.h"
#include "world/World.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace kx1 {

namespace labtrace {

namespace {

// Floors rather than truncates, so -0.3 gives tile -1 and a point just off the map's edge is not
// taken for tile 0.
int floorTile(float v) {
    return static_cast<int>(std::floor(v));
}

// Select and route are handled by the Lab itself. Every other kind counts as a world tool, so its
// strokes are recorded and its presses go to the world.
bool worldTool(const std::string& kind) {
    return kind != "select" && kind != "route";
}

// Records one tool stroke point as a mouseWorld request, so that a rebuild repeats it.
void recordStroke(LabApp& lab, float wx, float wy, const char* event) {
    // Points past the cap are dropped, so a rebuild repeats the strokes only up to there.
    if (lab.rebuildCommands.size() >= LabApp::kMaxRebuildCommands)
        return;
    char text[160];
    // The point is kept in world coordinates, not window pixels, so the repeat does not depend on
    // where the view stands at that time.
    std::snprintf(text, sizeof text, "{\"cmd\":\"mouseWorld\",\"wx\":%.4f,\"wy\":%.4f,\"ev\":\"%s\"}", wx, wy, event);
    lab.rebuildCommands.push_back(Json::parse(text));
}

void select(LabApp& lab, const std::string& kind, int id, int x = 0, int y = 0) {
    lab.selection = {kind, id, x, y};
}

// Without resources the text is empty; a new exhibit's name is then just a space and its number.
std::string gameText(LabApp& lab, int id) {
    return lab.resources ? lab.resources->getString(static_cast<uint32_t>(id)) : std::string();
}

} // namespace

void mouseEvent(LabApp& lab, const std::string& ev, int x, int y) {
    if (lab.viewKind != "scene")
        return;
    // Every step that the tool work reports is the user's own and always traced.
    LabTrace::Who who("tool", 0);
    World& w = *lab.world;
    LabTracing& t = lab.tracing;
    if (ev == "move") {
        w.mouseMove(x, y);
        const WorldRenderer::Pick p = w.screenToWorld(x, y);
        // With no ground under the mouse the old hover tile stays stored, and this flag alone
        // keeps it from being drawn.
        lab.hoverValid = p.found;
        if (!p.found)
            return;
        lab.hoverTileX = floorTile(p.x);
        lab.hoverTileY = floorTile(p.y);
        // A drag records one point per tile entered, not one per mouse event: going from x 4.2 to
        // 4.9 adds nothing, reaching 5.0 adds a point. The cap is tested here too, so the last
        // sent tile advances only when a point is really stored.
        if (t.toolDown && (lab.hoverTileX != t.lastSentTileX || lab.hoverTileY != t.lastSentTileY) &&
            lab.rebuildCommands.size() < LabApp::kMaxRebuildCommands) {
            t.lastSentTileX = lab.hoverTileX;
            t.lastSentTileY = lab.hoverTileY;
            recordStroke(lab, p.x, p.y, "move");
        }
    } else if (ev == "leave") {
        w.clearPlacement();
        lab.hoverValid = false;
    } else if (ev == "down" || ev == "up" || ev == "click") {
        const std::string& kind = lab.tool.kind;
        float wx = 0, wy = 0;
        if (worldTool(kind)) {
            const WorldRenderer::Pick p = w.screenToWorld(x, y);
            if (p.found) {
                wx = p.x;
                wy = p.y;
                recordStroke(lab, wx, wy, ev.c_str());
            }
        }
        // Only a press with a world tool starts a stroke; a release or a click ends it. The
        // pressed tile becomes the last sent one, so the first small moves inside it are not
        // recorded again.
        t.toolDown = ev == "down" && worldTool(kind);
        t.lastSentTileX = floorTile(wx);
        t.lastSentTileY = floorTile(wy);
        if (ev == "down") {
            if (kind == "route") {
                const WorldRenderer::Pick p = w.screenToWorld(x, y);
                if (p.found)
                    routeTestClick(lab, floorTile(p.x), floorTile(p.y));
            } else if (kind != "select") {
                // Passing false for the click keeps the selection as it is; a plain press or
                // release only brings exhibits, questions and messages.
                takeToolResult(lab, w.mouseDown(x, y), false, x, y);
            }
        } else if (ev == "up") {
            if (worldTool(kind))
                takeToolResult(lab, w.mouseUp(x, y), false, x, y);
        } else {
            // A click is press and release in one. The press's result is the one used, and the
            // release lends only its exhibit, when the press named none (a negative id).
            World::ToolResult d = w.mouseDown(x, y);
            World::ToolResult u = w.mouseUp(x, y);
            if (d.openExhibit < 0)
                d.openExhibit = u.openExhibit;
            takeToolResult(lab, d, true, x, y);
        }
    } else if (ev == "cancel") {
        lab.searchCaptured = false;
        lab.routeStartSet = false;
        // The running action is cancelled while the old tool is still set; only then does the
        // default tool replace it and get applied.
        w.cancelAction();
        lab.tool = LabSelectionState::Tool();
        applyTool(lab);
    }
}

void applyTool(LabApp& lab) {
    lab.applyTool();
}

void takeToolResult(LabApp& lab, const World::ToolResult& r, bool click, int x, int y) {
    World& w = *lab.world;
    for (int id : r.newExhibits) {
        const Fences::Exhibit* e = w.fences.exhibit(id);
        if (!e)
            continue;
        // The number is taken after the lookup has succeeded, so an id without an exhibit uses
        // none up. With the counter at 3 the new exhibit is named with 3 and the counter moves on
        // to 4.
        const int n = w.fences.nextExhibitNumber++;
        const std::string name = gameText(lab, e->isTank ? 6209 : 6208) + " " + std::to_string(n);
        w.fences.finishExhibit(id, name, w.map);
        lab.note("A new exhibit: " + name);
    }
    // At most one question is sent. Each later case overwrites the text and the pending action
    // together, so the two belong to the same question; the hovered fence wins over the selected
    // ones.
    std::string ask;
    if (!r.selectedFencesQuestion.empty()) {
        lab.pendingConfirm = "remove";
        ask = r.selectedFencesQuestion;
    }
    if (r.confirmSelectedFences) {
        lab.pendingConfirm = "remove";
        ask = gameText(lab, 157);
    }
    if (r.confirmHoveredFence) {
        lab.pendingConfirm = "drain";
        ask = gameText(lab, 160);
    }
    if (!ask.empty())
        lab.sendLine("{\"t\":\"ask\",\"text\":" + jsonString(ask) + "}");
    if (r.outsideZoo)
        lab.note(gameText(lab, 10311));
    if (r.statusText != 0)
        lab.note(gameText(lab, r.statusText));
    // From here on the first hit decides the selection, so the order of the tests is the priority:
    // units, building, object under the mouse, exhibit, tile.
    if (!click)
        return;
    if (r.openAnimal >= 0)
        return select(lab, "animal", r.openAnimal);
    const int guest = r.openGuest >= 0 ? r.openGuest : r.voicedGuest;
    if (guest >= 0)
        return select(lab, "guest", guest);
    if (r.openStaff >= 0)
        return select(lab, "staff", r.openStaff);
    // An object selection holds the place in the object list, not the id. With ids 7, 12 and 9 in
    // the list, building 12 selects index 1; an id that is not listed selects -1.
    if (r.openBuilding >= 0) {
        int index = -1;
        for (size_t i = 0; i < w.objects.objects.size(); ++i)
            if (w.objects.objects[i].id == r.openBuilding)
                index = static_cast<int>(i);
        return select(lab, "object", index);
    }
    // Window pixels become scene pixels: at x 300, with the scene starting at 100 and a zoom of 2,
    // the pick is made at 100. A zoom of zero or less counts as 1, which avoids a division by
    // zero.
    const float z = w.renderer.zoom > 0 ? w.renderer.zoom : 1.0f;
    const int picked =
        w.objects.pick((x - lab.views.sceneRect.x) / z, (y - lab.views.sceneRect.y) / z, w.renderer, w.map);
    if (picked >= 0 && picked < static_cast<int>(w.objects.objects.size()))
        return select(lab, "object", picked);
    if (r.openExhibit >= 0)
        return select(lab, "exhibit", r.openExhibit);
    const WorldRenderer::Pick p = w.screenToWorld(x, y);
    if (p.found) {
        const int tx = floorTile(p.x), ty = floorTile(p.y);
        const int exhibit = w.fences.exhibitAt(tx, ty);
        const Fences::Exhibit* e = exhibit >= 0 ? w.fences.exhibit(exhibit) : nullptr;
        // Only an enclosed exhibit is selected through its ground; otherwise the tile itself is,
        // with id -1 and its coordinates.
        if (e && e->enclosed)
            return select(lab, "exhibit", exhibit);
        return select(lab, "tile", -1, tx, ty);
    }
    // An empty kind clears the selection when the click hit nothing.
    select(lab, "", -1);
}

} // namespace labtrace

} // namespace kx1
