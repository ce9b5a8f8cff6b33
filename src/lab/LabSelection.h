#pragma once
// What the Lab points at and edits in the lab zoo: the selection, the mouse tool handed to the world, pinned
// fields, the pending question and the watched animals with their activity rows. Private to src/lab.

#include "animals/Animals.h"
#include "foundation/Json.h"

#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace kx1 {

class LabApp;

struct LabSelectionState {
    // The selected thing: a unit's id, a placed object's index in the object list, an exhibit's id, or a
    // tile (x, y). The kind is whatever the app sent; "" when nothing is selected.
    struct Selection {
        std::string kind;
        int id = -1;
        int x = 0, y = 0;
    };
    // What the Lab's mouse does in the scene.
    struct Tool {
        std::string kind = "select";
        std::string item;
        bool female = false;
        int facing = 0; // 0..3
        bool painting = true;
        int terrainType = 0;
        int size = 2;
        int mode = 0;
    };
    // One field of one animal or guest held at a value after every slice.
    struct Pin {
        std::string kind; // "animal" or "guest"
        int id = -1;
        std::string field;
        double value = 0;
    };
    // One line of a watched animal's activity.
    struct ActivityRow {
        double time = 0;
        int id = -1;
        std::string name;
        std::string doing;
        float x = 0, y = 0;
    };

    static constexpr size_t kMaxWatchRows = 3000;
    static constexpr size_t kWatchRowsDropped = 1000;
    static constexpr size_t kWatchRowsSent = 500;
    static constexpr size_t kMaxPlotValues = 2000;
    static constexpr size_t kOutlineGuests = 400;
    static constexpr size_t kOutlineSceneryIndices = 200;

    Selection selection;
    Tool tool;
    std::vector<Pin> pins;
    std::string pendingConfirm; // "drain", "remove" or ""
    std::set<int> watchedAnimals;
    std::vector<ActivityRow> watchRows; // oldest first
    std::map<int, ActivityRow> watchLast;
    bool watchRowsChanged = false;
    uint32_t watchSentTicks = 0;
    // Set while a trace pause holds the simulation inside a step: the details then ask nothing that runs
    // the rating.
    bool traceHalted = false;
    // The route test's captured search and start tile; a new tool drops both.
    bool searchCaptured = false;
    bool routeStartSet = false;
};

// The host commands of the selection and its edits.
namespace LabSelectionCommands {
void select(LabApp& lab, const Json& request);
void tool(LabApp& lab, const Json& request);
void act(LabApp& lab, const Json& request);
void pin(LabApp& lab, const Json& request);
void set(LabApp& lab, const Json& request);
void remove(LabApp& lab, const Json& request);
void undo(LabApp& lab, const Json& request);
void confirm(LabApp& lab, const Json& request);
void lineMode(LabApp& lab, const Json& request);
void walkway(LabApp& lab, const Json& request);
void mapEdit(LabApp& lab, const Json& request);
void watch(LabApp& lab, const Json& request);
void outline(LabApp& lab, const Json& request);
} // namespace LabSelectionCommands

// The tool a request describes: every member read leniently, the default tool's value where one is missing.
LabSelectionState::Tool toolOfRequest(const Json& request);
// Appends one item to the text of a JSON list, with a comma before every item but the first.
void appendItem(std::string& list, const std::string& item);
// What an animal is doing, as its details and watch rows show it: "egg" for an egg, else the behaviour set
// it runs, else its animation.
std::string animalDoing(const Animals::Member& member);
// The stem of an object's definition file name: the text after the last "/" or "\" up to its last "." (a dot
// in the first place starts no extension).
std::string definitionStem(const std::string& path);

} // namespace kx1
