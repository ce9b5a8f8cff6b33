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

int floorTile(float v) {
    return static_cast<int>(std::floor(v));
}

bool worldTool(const std::string& kind) {
    return kind != "select" && kind != "route";
}

// Records one tool stroke point as a mouseWorld request, so that a rebuild repeats it.
void recordStroke(LabApp& lab, float wx, float wy, const char* event) {
    if (lab.rebuildCommands.size() >= LabApp::kMaxRebuildCommands)
        return;
    char text[160];
    std::snprintf(text, sizeof text, "{\"cmd\":\"mouseWorld\",\"wx\":%.4f,\"wy\":%.4f,\"ev\":\"%s\"}", wx, wy, event);
    lab.rebuildCommands.push_back(Json::parse(text));
}

void select(LabApp& lab, const std::string& kind, int id, int x = 0, int y = 0) {
    lab.selectionKind = kind;
    lab.selectionId = id;
    lab.selectionTileX = x;
    lab.selectionTileY = y;
}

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
        lab.hoverValid = p.found;
        if (!p.found)
            return;
        lab.hoverTileX = floorTile(p.x);
        lab.hoverTileY = floorTile(p.y);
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
        const std::string& kind = t.tool.kind;
        float wx = 0, wy = 0;
        if (worldTool(kind)) {
            const WorldRenderer::Pick p = w.screenToWorld(x, y);
            if (p.found) {
                wx = p.x;
                wy = p.y;
                recordStroke(lab, wx, wy, ev.c_str());
            }
        }
        t.toolDown = ev == "down" && worldTool(kind);
        t.lastSentTileX = floorTile(wx);
        t.lastSentTileY = floorTile(wy);
        if (ev == "down") {
            if (kind == "route") {
                const WorldRenderer::Pick p = w.screenToWorld(x, y);
                if (p.found)
                    routeTestClick(lab, floorTile(p.x), floorTile(p.y));
            } else if (kind != "select") {
                takeToolResult(lab, w.mouseDown(x, y), false, x, y);
            }
        } else if (ev == "up") {
            if (worldTool(kind))
                takeToolResult(lab, w.mouseUp(x, y), false, x, y);
        } else {
            World::ToolResult d = w.mouseDown(x, y);
            World::ToolResult u = w.mouseUp(x, y);
            if (d.openExhibit < 0)
                d.openExhibit = u.openExhibit;
            takeToolResult(lab, d, true, x, y);
        }
    } else if (ev == "cancel") {
        t.searchCaptured = false;
        t.routeStartSet = false;
        w.cancelAction();
        t.tool = LabTool();
        applyTool(lab);
    }
}

void applyTool(LabApp& lab) {
    World& w = *lab.world;
    LabTool& tool = lab.tracing.tool;
    if (w.terrainTool().active && tool.kind != "terrain")
        w.terrainTool().finish();
    w.selectFence(-1);
    w.selectPath("", 0);
    w.selectObject("", 0, 0);
    w.selectAnimal(-1, 0, 0);
    w.selectStaff(-1, 0);
    w.gateTool = false;
    w.setBulldozer(false);
    w.setFilterMode(false);
    w.cancelPathDrag();
    w.fenceDragOn = false;
    w.fenceDragPieces.clear();
    w.dragCost = -1;
    w.toolMessage.clear();
    w.hoverName.clear();
    if (tool.kind != "terrain")
        w.setTerrainTool(false, true, 0, 2, 0);
    int cost = 0;
    if (ItemCatalog* catalog = ItemCatalog::instance())
        if (const ItemCatalog::Item* item = catalog->find(tool.item))
            cost = item->cost;
    const std::string& kind = tool.kind;
    if (kind == "bulldoze") {
        w.setBulldozer(true);
    } else if (kind == "gate") {
        w.gateTool = true;
        w.setBulldozer(false);
    } else if (kind == "filter") {
        const bool known = w.fences.filterTypes.count(tool.item) != 0;
        if (known)
            w.fences.defaultFilterPath = tool.item;
        w.setFilterMode(known);
    } else if (kind == "fence") {
        int index = -1;
        for (size_t i = 0; i < w.fences.types.size(); ++i)
            if (w.fences.types[i].name == tool.item)
                index = static_cast<int>(i);
        if (index >= 0)
            w.selectFence(index);
    } else if (kind == "path") {
        const size_t slash = tool.item.rfind('/');
        std::string stem = slash == std::string::npos ? tool.item : tool.item.substr(slash + 1);
        const size_t dot = stem.rfind('.');
        if (dot != std::string::npos)
            stem = stem.substr(0, dot);
        w.selectPath(stem, cost);
    } else if (kind == "object") {
        w.selectObject(tool.item, cost, tool.facing);
    } else if (kind == "animal") {
        w.selectAnimal(w.animals.typeIndex(tool.item), tool.female ? 1 : 0, 0);
    } else if (kind == "staff") {
        w.selectStaff(w.staff.typeIndex(tool.item), 0);
    } else if (kind == "terrain") {
        w.setTerrainTool(true, tool.painting, tool.terrainType, std::clamp(tool.size, 1, 5), tool.mode);
    } else if (kind != "route") {
        tool.kind = "select";
    }
    if (tool.kind != "route") {
        lab.tracing.searchCaptured = false;
        lab.tracing.routeStartSet = false;
    }
}

void takeToolResult(LabApp& lab, const World::ToolResult& r, bool click, int x, int y) {
    World& w = *lab.world;
    LabTracing& t = lab.tracing;
    for (int id : r.newExhibits) {
        const Fences::Exhibit* e = w.fences.exhibit(id);
        if (!e)
            continue;
        const int n = w.fences.nextExhibitNumber++;
        const std::string name = gameText(lab, e->isTank ? 6209 : 6208) + " " + std::to_string(n);
        w.fences.finishExhibit(id, name, w.map);
        lab.note("A new exhibit: " + name);
    }
    std::string ask;
    if (!r.selectedFencesQuestion.empty()) {
        t.pendingConfirm = "remove";
        ask = r.selectedFencesQuestion;
    }
    if (r.confirmSelectedFences) {
        t.pendingConfirm = "remove";
        ask = gameText(lab, 157);
    }
    if (r.confirmHoveredFence) {
        t.pendingConfirm = "drain";
        ask = gameText(lab, 160);
    }
    if (!ask.empty())
        lab.sendLine("{\"t\":\"ask\",\"text\":" + jsonString(ask) + "}");
    if (r.outsideZoo)
        lab.note(gameText(lab, 10311));
    if (r.statusText != 0)
        lab.note(gameText(lab, r.statusText));
    if (!click)
        return;
    if (r.openAnimal >= 0)
        return select(lab, "animal", r.openAnimal);
    const int guest = r.openGuest >= 0 ? r.openGuest : r.voicedGuest;
    if (guest >= 0)
        return select(lab, "guest", guest);
    if (r.openStaff >= 0)
        return select(lab, "staff", r.openStaff);
    if (r.openBuilding >= 0) {
        int index = -1;
        for (size_t i = 0; i < w.objects.objects.size(); ++i)
            if (w.objects.objects[i].id == r.openBuilding)
                index = static_cast<int>(i);
        return select(lab, "object", index);
    }
    const float z = w.renderer.zoom > 0 ? w.renderer.zoom : 1.0f;
    const int picked = w.objects.pick((x - t.sceneRect.x) / z, (y - t.sceneRect.y) / z, w.renderer, w.map);
    if (picked >= 0 && picked < static_cast<int>(w.objects.objects.size()))
        return select(lab, "object", picked);
    if (r.openExhibit >= 0)
        return select(lab, "exhibit", r.openExhibit);
    const WorldRenderer::Pick p = w.screenToWorld(x, y);
    if (p.found) {
        const int tx = floorTile(p.x), ty = floorTile(p.y);
        const int exhibit = w.fences.exhibitAt(tx, ty);
        const Fences::Exhibit* e = exhibit >= 0 ? w.fences.exhibit(exhibit) : nullptr;
        if (e && e->enclosed)
            return select(lab, "exhibit", exhibit);
        return select(lab, "tile", -1, tx, ty);
    }
    select(lab, "", -1);
}

bool selectionPoint(LabApp& lab, float& x, float& y) {
    World& w = *lab.world;
    const std::string& kind = lab.selectionKind;
    const int id = lab.selectionId;
    auto at = [&](float px, float py) {
        x = px;
        y = py;
        return true;
    };
    if (kind == "animal") {
        if (const Animals::Member* m = w.animals.member(id))
            return at(m->x, m->y);
    } else if (kind == "guest") {
        if (const Guests::Guest* g = w.guests.guest(id))
            return at(g->x, g->y);
    } else if (kind == "staff") {
        if (const Staff::Member* m = w.staff.member(id))
            return at(m->x, m->y);
    } else if (kind == "object") {
        if (id >= 0 && id < static_cast<int>(w.objects.objects.size()))
            return at(w.objects.objects[size_t(id)].x, w.objects.objects[size_t(id)].y);
    } else if (kind == "exhibit") {
        const Fences::Exhibit* e = w.fences.exhibit(id);
        if (e && !e->tiles.empty()) {
            double sx = 0, sy = 0;
            for (const auto& [tx, ty] : e->tiles) {
                sx += tx + 0.5;
                sy += ty + 0.5;
            }
            const double n = static_cast<double>(e->tiles.size());
            return at(static_cast<float>(sx / n), static_cast<float>(sy / n));
        }
    } else if (kind == "tile") {
        return at(lab.selectionTileX + 0.5f, lab.selectionTileY + 0.5f);
    }
    return false;
}

void toolCommand(LabApp& lab, const Json& r) {
    LabTool tool;
    tool.kind = stringMember(r, "kind", "select");
    tool.item = stringMember(r, "item");
    tool.female = flagMember(r, "female");
    tool.facing = saturateInt(numberMember(r, "facing", 0)) & 3;
    tool.painting = r["painting"].kind == 0 || r["painting"].truthy();
    tool.terrainType = saturateInt(numberMember(r, "terrainType", 0));
    tool.size = saturateInt(numberMember(r, "size", 2), 2);
    tool.mode = saturateInt(numberMember(r, "mode", 0));
    lab.tracing.tool = tool;
    lab.tracing.searchCaptured = false;
    lab.tracing.routeStartSet = false;
    applyTool(lab);
}

void mouseCommand(LabApp& lab, const Json& r) {
    mouseEvent(lab, stringMember(r, "ev"), saturateInt(numberMember(r, "x", 0)), saturateInt(numberMember(r, "y", 0)));
}

void confirmCommand(LabApp& lab, const Json& r) {
    LabTracing& t = lab.tracing;
    if (flagMember(r, "yes")) {
        if (t.pendingConfirm == "drain")
            lab.world->deleteHoveredFence();
        else if (t.pendingConfirm == "remove")
            lab.world->deleteSelectedFences();
    }
    t.pendingConfirm.clear();
}

void overlayCommand(LabApp& lab, const Json& r) {
    const std::string name = stringMember(r, "name");
    const bool on = flagMember(r, "on");
    LabTracing& t = lab.tracing;
    if (name == "grid")
        t.showGrid = on;
    else if (name == "exhibits")
        t.showExhibits = on;
    else if (name == "paths")
        lab.world->pathDebug = on;
    else if (name == "routes")
        t.showRoutes = on;
    else if (name == "footprints")
        t.showFootprints = on;
}

} // namespace labtrace

} // namespace kx1
