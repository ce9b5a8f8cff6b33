// The host commands that change what the lab zoo holds and what the Lab points at: the selection, the tool
// handed to the world, actions, field edits and pins on the selected unit, removal, undo and the answer to
// the world's questions, the drag shape, the walkway height, map editing and the watched animals.

#include "foundation/ItemCatalog.h"
#include "foundation/LabTrace.h"
#include "lab/LabApp.h"
#include "lab/LabJson.h"
#include "world/World.h"
#include "worldcore/Walkways.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>

namespace kx1 {

namespace {

// The console words that act on one exhibit given by its number: the only ones an exhibit action passes on.
bool isExhibitAction(const std::string& word) {
    static const std::set<std::string> words = {"animals", "dung",  "food",  "nofood", "wear",
                                                "break",   "dirty", "drain", "fill",   "tankwalls"};
    return words.count(word) != 0;
}

// The number by which the console finds a finished exhibit: its place, counted from 1, in the fences'
// exhibit list (the console counts every record of it); 0 when it is not a finished exhibit.
int consoleExhibitNumber(const Fences& fences, int id) {
    // Unfinished exhibits have no number of their own but still take a place: with ids 7, 9 and 12
    // in the list, 12 is number 3 even when 9 isn't enclosed.
    for (size_t i = 0; i < fences.exhibits.size(); ++i)
        if (fences.exhibits[i].id == id)
            return fences.exhibits[i].enclosed ? static_cast<int>(i + 1) : 0;
    return 0;
}

// An object is selected by its place in the world's list, so the index has to be checked against
// the list's present size before each use.
int placedIndexOrNone(const World& world, int index) {
    return index >= 0 && size_t(index) < world.objects.objects.size() ? index : -1;
}

// The line shape of the current tool: the path tool's drag shape, else the drag shape of fences and the
// other dragged tools.
int currentShape(const LabApp& lab) {
    return lab.tool.kind == "path" ? lab.world->pathShape : lab.world->fenceShape;
}

// Must choose between the two shapes just as currentShape does; otherwise lineMode would turn one
// shape while comparing the other.
void cycleShape(LabApp& lab, int step) {
    if (lab.tool.kind == "path")
        lab.world->cyclePathShape(step);
    else
        lab.world->cycleFenceShape(step);
}

} // namespace

// Reads a tool from a host request, with a default for each member that is left out. The item
// isn't looked up here; applyTool does that.
LabSelectionState::Tool toolOfRequest(const Json& r) {
    LabSelectionState::Tool t;
    t.kind = stringMember(r, "kind", "select");
    t.item = stringMember(r, "item");
    t.female = flagMember(r, "female");
    // The mask keeps the lowest two bits, so the facing is from 0 to 3: 5 becomes 1 and -1 becomes
    // 3.
    t.facing = saturateInt(numberMember(r, "facing", 0)) & 3;
    // A value of kind 0 means painting is on; any other kind is judged by its truth.
    t.painting = r["painting"].kind != 0 ? r["painting"].truthy() : true;
    t.terrainType = saturateInt(numberMember(r, "terrainType", 0));
    t.size = saturateInt(numberMember(r, "size", 2), 2);
    t.mode = saturateInt(numberMember(r, "mode", 0));
    return t;
}

// An egg comes first, then the set at the end of the plan, then the animation when the plan is
// empty or that set has no name. sampleWatches compares this text, so a change in it makes a new
// row.
std::string animalDoing(const Animals::Member& m) {
    if (m.egg)
        return "egg";
    if (!m.plan.empty() && !m.plan.back().set.empty())
        return m.plan.back().set;
    return m.animation;
}

namespace LabSelectionCommands {

// Replaces the whole selection; a request without an id gets -1. The id isn't checked here, and
// the view moves only when selectionPoint finds a place for it.
void select(LabApp& lab, const Json& r) {
    lab.selection = {stringMember(r, "kind"), saturateInt(numberMember(r, "id", -1), -1),
                     saturateInt(numberMember(r, "x", 0)), saturateInt(numberMember(r, "y", 0))};
    float x = 0, y = 0;
    if (flagMember(r, "focus") && lab.selectionPoint(x, y))
        lab.world->centerOn(x, y);
}

// Clears the route test's state even when the new tool is route again, which applyTool by itself
// would leave standing.
void tool(LabApp& lab, const Json& r) {
    lab.tool = toolOfRequest(r);
    lab.searchCaptured = false;
    lab.routeStartSet = false;
    lab.applyTool();
}

void act(LabApp& lab, const Json& r) {
    lab.act(stringMember(r, "action"), stringMember(r, "arg"));
}

// Sets or removes a pin on one field of the selected unit. The old pin is erased in both cases, so
// a unit has at most one pin for a field and pinning again replaces the value.
void pin(LabApp& lab, const Json& r) {
    const std::string field = stringMember(r, "field");
    const LabSelectionState::Selection& s = lab.selection;
    std::erase_if(lab.pins, [&](const LabSelectionState::Pin& p) {
        return p.kind == s.kind && p.id == s.id && p.field == field;
    });
    // Only animals and guests can be pinned; applyPins would throw out a pin of any other kind.
    if (flagMember(r, "on") && (s.kind == "animal" || s.kind == "guest"))
        lab.pins.push_back({s.kind, s.id, field, numberMember(r, "value", 0)});
    lab.applyPins();
}

void set(LabApp& lab, const Json& r) {
    lab.setSelectedField(stringMember(r, "field"), r["value"]);
}

void remove(LabApp& lab, const Json&) {
    lab.removeSelected();
}

void undo(LabApp& lab, const Json&) {
    if (!lab.world->undoSteps.empty())
        lab.world->undo();
}

// Answers the question held in pendingConfirm. The question is cleared for yes and no alike, so
// one answer can't act twice.
void confirm(LabApp& lab, const Json& r) {
    if (flagMember(r, "yes")) {
        if (lab.pendingConfirm == "drain")
            lab.world->deleteHoveredFence();
        else if (lab.pendingConfirm == "remove")
            lab.world->deleteSelectedFences();
    }
    lab.pendingConfirm.clear();
}

// Sets the shape by name when set is given, else turns it one place.
void lineMode(LabApp& lab, const Json& r) {
    const std::string wanted = stringMember(r, "set");
    if (!wanted.empty()) {
        // Stops at the wanted name or after four turns, so a name that no shape has can't loop
        // forever.
        for (int i = 0; i < 4 && wanted != pathShapeName(currentShape(lab)); ++i)
            cycleShape(lab, 1);
    } else {
        // Only the sign of step counts: -5 goes one shape back, and 0 or 3 goes one forward.
        cycleShape(lab, numberMember(r, "step", 1) < 0 ? -1 : 1);
    }
    // A replay sets the shape by its name, whatever shape the zoo is in then.
    if (!lab.rebuildCommands.empty() && stringMember(lab.rebuildCommands.back(), "cmd") == "lineMode")
        lab.rebuildCommands.back() =
            Json::parse("{\"cmd\":\"lineMode\",\"set\":" + jsonString(pathShapeName(currentShape(lab))) + "}");
}

void walkway(LabApp& lab, const Json& r) {
    lab.world->stepPathHeight(saturateInt(numberMember(r, "by", 1), 1));
}

void mapEdit(LabApp& lab, const Json& r) {
    const bool on = flagMember(r, "on");
    lab.world->mapEdit = on;
    // The fence buildings are brought up to date when editing ends, not while it is on.
    if (!on)
        lab.world->syncFenceBuildings();
    lab.note(on ? "Editing the map: walls, entrances and scenery go anywhere."
                : "Editing off: the zoo's inside is what its wall and entrance close in.");
}

// One request may clear the log and also switch an animal on or off, in that order. An id below 0,
// the default, names no animal and leaves the watched set alone.
void watch(LabApp& lab, const Json& r) {
    if (flagMember(r, "clear")) {
        lab.watchRows.clear();
        // With the last rows forgotten, each animal still watched gets a fresh row from the
        // sampling below.
        lab.watchLast.clear();
    }
    const int id = saturateInt(numberMember(r, "id", -1), -1);
    if (id >= 0) {
        if (flagMember(r, "on")) {
            lab.watchedAnimals.insert(id);
        } else {
            lab.watchedAnimals.erase(id);
            // Forgotten here so that the animal starts with a new row when it is watched again.
            lab.watchLast.erase(id);
        }
    }
    // Sampled before sending, so the answer already holds the row of an animal just added.
    lab.sampleWatches();
    lab.sendWatch();
}

void outline(LabApp& lab, const Json&) {
    lab.sendOutline();
}

} // namespace LabSelectionCommands

// Carries out an action on the selected unit. What an action means depends on the selection's
// kind; a word unknown to an animal, a guest or staff changes nothing, but is still traced when
// tracing is on.
void LabApp::act(const std::string& action, const std::string& arg) {
    LabTrace::Who who("tool", 0);
    const int id = selection.id;
    const std::string& kind = selection.kind;
    if (kind == "animal") {
        Animals::Member* m = world->animals.member(id);
        if (!m)
            return;
        // Copied before the action, so the trace step below doesn't have to read through m after a
        // call that may have changed the animals.
        const std::string name = m->name;
        if (action == "anim") {
            world->animals.hold(id, arg, 0);
        } else if (action == "behave") {
            world->animals.forceSet(id, arg);
        } else if (action == "hungry") {
            m->hunger = 100;
        } else if (action == "tired") {
            // The type is an index and is checked before use; an animal whose type is out of range
            // keeps its energy.
            if (m->type >= 0 && size_t(m->type) < world->animals.types.size())
                m->energy = static_cast<float>(world->animals.types[size_t(m->type)].cenergythreshold);
        } else if (action == "sick") {
            m->sick = true;
            m->health = 0;
        } else if (action == "heal") {
            world->animals.heal(id);
        } else if (action == "dart") {
            world->animals.tranquilise(id);
        } else if (action == "crate") {
            world->animals.box(id);
        } else if (action == "dung") {
            world->piles.add(1, m->exhibit, m->x, m->y);
        } else if (action == "unhappy") {
            m->happiness = -100;
        } else if (action == "happy") {
            m->happiness = 100;
        }
        if (LabTrace::enabled)
            LabTrace::step("src/Lab", 4277, "LabApp::act", "", "The Lab: an action on an animal",
                           {{"action", action}, {"arg", arg}, {"animal", name}});
    } else if (kind == "guest") {
        // Only hungry needs translating, to the field hunger. Thirst, bathroom and tired are field
        // names already, so the action is passed on as it is.
        if (action == "anim")
            world->guests.labPlay(id, arg, 0);
        else if (action == "leave")
            world->guests.labLeave(id);
        else if (action == "hungry")
            world->guests.labSet(id, "hunger", 100);
        else if (action == "thirst" || action == "bathroom" || action == "tired")
            world->guests.labSet(id, action, 100);
        if (LabTrace::enabled)
            LabTrace::step("src/Lab", 4286, "LabApp::act", "", "The Lab: an action on a guest",
                           {{"action", action}, {"arg", arg}});
    } else if (kind == "staff") {
        if (action == "anim")
            world->staff.labPlay(id, arg, 2);
        if (LabTrace::enabled)
            LabTrace::step("src/Lab", 4290, "LabApp::act", "", "The Lab: an action on staff",
                           {{"action", action}, {"arg", arg}});
    } else if (kind == "exhibit") {
        // The console knows an exhibit by its place in the list and not by its id. An unfinished
        // exhibit, or a Lab without a console, ends the action without a note.
        const int n = consoleExhibitNumber(world->fences, id);
        if (n <= 0 || !console)
            return;
        // The action becomes a console command: only the words that act on one exhibit go on.
        if (!isExhibitAction(action)) {
            note("No exhibit action called " + action);
            return;
        }
        // For example drain on the second exhibit becomes the words drain and 2, with arg as a
        // third word when there is one.
        std::vector<std::string> words = {action, std::to_string(n)};
        if (!arg.empty())
            words.push_back(arg);
        const std::string answer = console(words);
        // A command that answers nothing still gets a note, such as "drain: done".
        note(answer.empty() ? action + ": done" : answer);
    }
}

// Writes one field of the selected unit. Which fields can be set depends on the kind, and for
// guests, exhibits and objects other names are ignored.
void LabApp::setSelectedField(const std::string& field, const Json& value) {
    // A value that isn't a number counts as 0 for the numeric fields, so text sent for a guest's
    // hunger sets it to 0.
    const double number = value.kind == 2 ? value.number : 0;
    const int id = selection.id;
    const std::string& kind = selection.kind;
    if (kind == "animal") {
        set(id, field.c_str(), number);
    } else if (kind == "guest") {
        if (!world->guests.guest(id))
            return;
        // The clamp keeps the number within what a float can hold, since converting a larger
        // double is undefined.
        if (field == "happiness" || field == "hunger" || field == "thirst" || field == "bathroom" || field == "tired")
            world->guests.labSet(id, field, static_cast<float>(std::clamp(number, -3.4e38, 3.4e38)));
    } else if (kind == "exhibit") {
        // The exhibit is looked up only for its name, and the name changes only when the value is
        // text.
        Fences::Exhibit* e = field == "name" ? world->fences.exhibit(id) : nullptr;
        if (e && value.kind == 3)
            e->name = value.text;
    } else if (kind == "object") {
        // The double remainder brings negative facings into 0 to 7 as well: -1 becomes 7, and 9
        // becomes 1.
        if (field == "facing" && placedIndexOrNone(*world, id) >= 0)
            world->objects.objects[size_t(id)].facing = ((saturateInt(number) % 8) + 8) % 8;
    }
}

// Writes each pinned value again, so it has to be called repeatedly to hold a field against the
// simulation. Pins whose animal or guest no longer exists are dropped on the way.
void LabApp::applyPins() {
    if (pins.empty())
        return;
    LabTrace::Quiet quiet;
    for (size_t i = 0; i < pins.size();) {
        const Pin& p = pins[i];
        if (p.kind == "animal" && world->animals.member(p.id)) {
            set(p.id, p.field.c_str(), p.value);
        } else if (p.kind == "guest" && world->guests.guest(p.id)) {
            world->guests.labSet(p.id, p.field, static_cast<float>(std::clamp(p.value, -3.4e38, 3.4e38)));
        } else {
            // The next pin moves into place i, so the loop goes on without counting up. p refers
            // to the erased place and must not be used after this.
            pins.erase(pins.begin() + static_cast<std::ptrdiff_t>(i));
            continue;
        }
        ++i;
    }
}

// Removes the selected animal, staff member or object. Other kinds, guests and exhibits among
// them, return early and stay selected.
void LabApp::removeSelected() {
    const std::string& kind = selection.kind;
    const int id = selection.id;
    if (kind == "animal") {
        world->removeAnimal(id);
    } else if (kind == "staff") {
        world->staff.fire(id);
    } else if (kind == "object") {
        if (placedIndexOrNone(*world, id) < 0)
            return;
        world->objects.remove(id);
        // The object list has just changed, so the world's index has to be built again from it.
        world->rebuildIndex();
    } else {
        return;
    }
    // An object's id is its place in the list, which may name another object after a removal, so
    // the selection must not be kept.
    selection = Selection{};
}

// Finds where the selected thing is now. x and y are written only when it returns true; for a unit
// that is gone, or an exhibit without tiles, they keep their old values.
bool LabApp::selectionPoint(float& x, float& y) {
    const int id = selection.id;
    const std::string& kind = selection.kind;
    auto give = [&](float px, float py) {
        x = px;
        y = py;
        return true;
    };
    if (kind == "animal") {
        if (const Animals::Member* m = world->animals.member(id))
            return give(m->x, m->y);
    } else if (kind == "guest") {
        if (const Guests::Guest* g = world->guests.guest(id))
            return give(g->x, g->y);
    } else if (kind == "staff") {
        if (const Staff::Member* s = world->staff.member(id))
            return give(s->x, s->y);
    } else if (kind == "object") {
        if (placedIndexOrNone(*world, id) >= 0)
            return give(world->objects.objects[size_t(id)].x, world->objects.objects[size_t(id)].y);
    } else if (kind == "exhibit") {
        const Fences::Exhibit* e = world->fences.exhibit(id);
        if (e && !e->tiles.empty()) {
            // The point is the mean of the tile centres: tiles (2,3) and (3,3) give (3.0, 3.5).
            // For a bent exhibit it can lie outside the exhibit's own tiles.
            double sx = 0, sy = 0;
            for (const auto& [tx, ty] : e->tiles) {
                sx += tx + 0.5;
                sy += ty + 0.5;
            }
            const double n = double(e->tiles.size());
            return give(static_cast<float>(sx / n), static_cast<float>(sy / n));
        }
    } else if (kind == "tile") {
        // Half a tile is added to reach the centre, so tile (4,7) gives (4.5, 7.5). The tile isn't
        // checked against the map.
        return give(float(selection.x) + 0.5f, float(selection.y) + 0.5f);
    }
    return false;
}

// Puts the Lab's tool into the world. Every mode is switched off first and then at most one is
// switched on, so nothing of the previous tool stays active beside the new one.
void LabApp::applyTool() {
    World& w = *world;
    TerrainTool& terrain = w.terrainTool();
    // Finished before the resets below, while the terrain tool is still active. A change from
    // terrain to terrain doesn't end it.
    if (terrain.active && tool.kind != "terrain")
        terrain.finish();
    w.selectFence(-1);
    w.selectPath("", 0);
    w.selectObject("", 0, 0);
    w.selectAnimal(-1, 0, 0);
    w.selectStaff(-1, 0);
    w.gateTool = false;
    w.setBulldozer(false);
    w.setFilterMode(false);
    w.clearPlacement();
    w.cancelPathDrag();
    w.fenceDragOn = false;
    w.fenceDragPieces.clear();
    w.dragCost = -1;
    w.toolMessage.clear();
    w.hoverName.clear();
    if (tool.kind != "terrain")
        w.setTerrainTool(false, true, 0, 2, 0);
    // The cost stays 0 when there is no catalogue or the item isn't in it.
    int cost = 0;
    if (ItemCatalog* catalog = ItemCatalog::instance()) {
        catalog->build(resources, false);
        if (const ItemCatalog::Item* item = catalog->find(tool.item))
            cost = item->cost;
    }
    const std::string& kind = tool.kind;
    if (kind == "bulldoze") {
        w.setBulldozer(true);
    } else if (kind == "gate") {
        w.gateTool = true;
        w.setBulldozer(false);
    } else if (kind == "filter") {
        // An unknown filter leaves both the filter mode off and the default filter as it was.
        const bool known = w.fences.filterTypes.count(tool.item) != 0;
        if (known)
            w.fences.defaultFilterPath = tool.item;
        w.setFilterMode(known);
    } else if (kind == "fence") {
        int index = -1;
        // There is no early exit, so the last type of that name wins. With no match the index
        // stays -1 and no fence is selected.
        for (size_t i = 0; i < w.fences.types.size(); ++i)
            if (w.fences.types[i].name == tool.item)
                index = static_cast<int>(i);
        if (index >= 0)
            w.selectFence(index);
    } else if (kind == "path") {
        w.selectPath(definitionStem(tool.item), cost);
    } else if (kind == "object") {
        w.selectObject(tool.item, cost, tool.facing);
    } else if (kind == "animal") {
        w.selectAnimal(w.animals.typeIndex(tool.item), tool.female ? 1 : 0, 0);
    } else if (kind == "staff") {
        w.selectStaff(w.staff.typeIndex(tool.item), 0);
    } else if (kind == "terrain") {
        // The size is held to 1 to 5 only here; the tool itself keeps the number that was asked
        // for.
        w.setTerrainTool(true, tool.painting, tool.terrainType, std::clamp(tool.size, 1, 5), tool.mode);
    } else if (kind != "route") {
        // Select and every unknown kind end here, and toolJson then reports select. kind refers to
        // this same string, so it changes too.
        tool.kind = "select";
    }
    // Only the route tool keeps its start point and the captured search.
    if (tool.kind != "route") {
        searchCaptured = false;
        routeStartSet = false;
    }
}

// Adds a row for a watched animal only when it does something else or has moved, so an animal at
// rest doesn't fill the log. The loop moves the iterator itself because an animal that is gone is
// erased on the way.
void LabApp::sampleWatches() {
    for (auto it = watchedAnimals.begin(); it != watchedAnimals.end();) {
        const int id = *it;
        if (const Animals::Member* m = world->animals.member(id)) {
            ActivityRow row{clock, id, m->name, animalDoing(*m), m->x, m->y};
            auto last = watchLast.find(id);
            // The distance is measured from the last row written and not from the last sample, so
            // slow movement adds up: at 0.4 a sample, the third sample is 1.2 away and gets a row.
            const bool same = last != watchLast.end() && last->second.doing == row.doing &&
                              std::hypot(double(last->second.x) - row.x, double(last->second.y) - row.y) < 1.0;
            if (!same) {
                watchRows.push_back(row);
                watchLast[id] = row;
                watchRowsChanged = true;
            }
            ++it;
            continue;
        }
        // The animal can't be asked for its name any more, so the name comes from its last row, or
        // is "#12" for id 12 when it has none. It gets one closing row and is no longer watched.
        auto last = watchLast.find(id);
        std::string name = "#";
        name += std::to_string(id);
        if (last != watchLast.end())
            name = last->second.name;
        watchRows.push_back({clock, id, name, "(gone)", 0, 0});
        watchLast.erase(id);
        it = watchedAnimals.erase(it);
        watchRowsChanged = true;
    }
    // The oldest rows go in one block, so the vector isn't shifted for each new row.
    // kWatchRowsDropped must not be larger than the number of rows held at this point.
    if (watchRows.size() > kMaxWatchRows)
        watchRows.erase(watchRows.begin(), watchRows.begin() + static_cast<std::ptrdiff_t>(kWatchRowsDropped));
}

// Sends the newest rows together with the animals still watched, and marks the log as sent by
// clearing watchRowsChanged and noting the time.
void LabApp::sendWatch() {
    watchRowsChanged = false;
    watchSentTicks = SDL_GetTicks();
    std::string rows;
    // Compared before subtracting, since the unsigned difference would wrap to a huge index when
    // there are fewer rows than the limit.
    const size_t first = watchRows.size() > kWatchRowsSent ? watchRows.size() - kWatchRowsSent : 0;
    for (size_t i = first; i < watchRows.size(); ++i) {
        const ActivityRow& row = watchRows[i];
        std::string body;
        addNumber(body, "t", row.time);
        addNumber(body, "id", row.id);
        addString(body, "what", row.name);
        addString(body, "doing", row.doing);
        addNumber(body, "x", row.x);
        addNumber(body, "y", row.y);
        appendItem(rows, jsonObject(body));
    }
    std::string watching;
    // An id whose animal is gone is left out here; sampleWatches removes it from the set.
    for (int id : watchedAnimals)
        if (const Animals::Member* m = world->animals.member(id)) {
            std::string body;
            addNumber(body, "id", id);
            addString(body, "what", m->name);
            appendItem(watching, jsonObject(body));
        }
    sendLine("{\"t\":\"watch\",\"rows\":[" + rows + "],\"watching\":[" + watching + "]}");
}

// Puts a comma only between items, so a list built with it can be set between brackets as it is.
// item has to be finished JSON.
void appendItem(std::string& list, const std::string& item) {
    if (!list.empty())
        list += ',';
    list += item;
}

// Takes the file name without its folder and last extension, for either kind of slash:
// "a/b/road.ai" gives road and "x.y.ai" gives x.y. A dot at the very start isn't taken for an
// extension.
std::string definitionStem(const std::string& path) {
    const size_t slash = path.find_last_of("/\\");
    std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    const size_t dot = name.rfind('.');
    if (dot != std::string::npos && dot > 0)
        name.resize(dot);
    return name;
}

} // namespace kx1
