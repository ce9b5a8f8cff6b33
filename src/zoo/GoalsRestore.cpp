// Goal states from saved zoos: the own format stores one state per goal in reading order, the base game's
// one per entry of its flat walk of the goal sections (groups and the scenario file itself included).
// Restoring re-applies the lasting part of each reached goal's action silently.

#include "zoo/Goals.h"

#include <algorithm>
#include <memory>

namespace kx1 {

namespace {

// Format versions of the base game's saved zoos from this one on store the states of group entries too.
constexpr unsigned kGroupStatesVersion = 86;
// Bounds the recursion, since a section can name itself or an ancestor as its child. A group at
// depth 16 still gets a slot, but its children are not walked.
constexpr int kMaxDepth = 16;

// Appends the section and then its children, depth first, so a group's slot comes directly before
// those of its members. That order is what ties an index in a saved state list to an entry.
void walkSlots(IniReader& reader, Goals& parser, const std::string& file, const std::string& section, int depth,
               std::vector<Goals::Slot>& slots) {
    // The list already holds the scenario file's slot when the walk starts, so this lets in
    // kMaxGoalEntries entries besides it.
    if (slots.size() > static_cast<size_t>(kMaxGoalEntries))
        return;
    Goals::Slot slot;
    slot.file = file;
    slot.section = section;
    slot.depth = depth;
    int rtype = readInt(reader, section, "rtype");
    // An rtype other than 0, 1 or 2 is neither goal nor group but still takes a slot, which keeps
    // the later indices in step.
    slot.isGoal = rtype == 0;
    slot.isGroup = rtype == 1 || rtype == 2;
    if (slot.isGoal)
        slot.goal = parser.parseGoal(reader, file, section);
    slots.push_back(std::move(slot));
    if ((rtype != 1 && rtype != 2) || depth >= kMaxDepth)
        return;
    for (const std::string& entry : reader.getList(section, "child")) {
        std::string child = trimText(entry);
        if (!child.empty())
            walkSlots(reader, parser, file, child, depth + 1, slots);
    }
}

void walkFile(IniReader& reader, Goals& parser, const std::string& file, std::vector<Goals::Slot>& slots) {
    for (const std::string& entry : reader.getList("goals", "goal")) {
        std::string section = trimText(entry);
        if (!section.empty())
            walkSlots(reader, parser, file, section, 0, slots);
    }
}

// Searches depth first and tests a group before its children, so the first match wins. The pointer
// leads into the given vector and holds only while that vector is unchanged.
const Goals::Node* findGroup(const std::vector<Goals::Node>& nodes, const Goals::Slot& slot) {
    for (const Goals::Node& node : nodes) {
        if (node.kind != 0 && asciiLower(node.file) == asciiLower(slot.file) &&
            asciiLower(node.section) == asciiLower(slot.section))
            return &node;
        if (const Goals::Node* found = findGroup(node.children, slot))
            return found;
    }
    return nullptr;
}

} // namespace

// Both names must agree because extra goal files can reuse a section name of the scenario file.
// Letter case is ignored.
bool slotMatches(const Goals::Goal& goal, const Goals::Slot& slot) {
    return asciiLower(goal.file) == asciiLower(slot.file) && asciiLower(slot.section) == asciiLower(goal.section);
}

void Goals::restore(const std::vector<int32_t>& states) {
    std::vector<Goal*> targets;
    for (Goal& g : goalList)
        targets.push_back(&g);
    // When the counts differ, the states may belong to the primary goals alone. With 12 goals of
    // which 9 are primary, a list of 9 goes to those 9. If that count does not fit either, states
    // are assigned by position and the surplus on either side is left alone.
    if (targets.size() != states.size()) {
        std::vector<Goal*> primaries;
        for (Goal& g : goalList)
            if (g.primary)
                primaries.push_back(&g);
        if (primaries.size() == states.size())
            targets = std::move(primaries);
    }
    for (size_t i = 0; i < targets.size() && i < states.size(); ++i) {
        targets[i]->state = states[i];
        if (states[i] != 0) {
            // A copy is handed over, so whatever happens to the argument, the goal in the list
            // keeps the state just loaded.
            Goal copy = *targets[i];
            applyRule(copy, true);
        }
    }
}

// The file itself takes slot 0, then come its own goals, then those of each file matching an
// "extragoals" pattern. The result is empty when there are no resources or the file cannot be
// opened.
std::vector<Goals::Slot> Goals::originalOrder(ResourceManager* resources, const std::string& file) {
    std::vector<Slot> slots;
    if (!resources)
        return slots;
    std::unique_ptr<IniReader> reader(resources->getIniReader(file));
    // A name that nothing supplies is answered with an empty reader: that file cannot be opened.
    if (!reader || (reader->sections().empty() && !resources->exists(file)))
        return slots;
    // A scratch object used only to parse goal sections, so no running scenario is touched.
    Goals parser;
    Slot first;
    first.file = file;
    slots.push_back(first);
    walkFile(*reader, parser, file, slots);
    for (const std::string& pattern : reader->getList("start", "extragoals")) {
        for (const std::string& name : matchingFiles(resources, pattern)) {
            std::unique_ptr<IniReader> extra(resources->getIniReader(name));
            if (extra)
                walkFile(*extra, parser, name, slots);
        }
    }
    return slots;
}

namespace {

// Both saving and restoring get their slots here, so for the same version and scenario an index
// means the same entry in both directions.
std::vector<Goals::Slot> slotsFor(ResourceManager* resources, const std::string& file, unsigned version) {
    std::vector<Goals::Slot> slots = Goals::originalOrder(resources, file);
    if (version < kGroupStatesVersion) {
        auto group = std::find_if(slots.begin(), slots.end(), [](const Goals::Slot& s) { return s.isGroup; });
        slots.erase(group, slots.end());
    }
    return slots;
}

} // namespace

std::vector<int32_t> Goals::originalStates(const std::vector<int32_t>& previous, unsigned version) {
    std::vector<Slot> slots = slotsFor(resources, scenarioFile_, version);
    std::vector<int32_t> out(slots.size(), 0);
    for (size_t i = 0; i < slots.size(); ++i) {
        // The earlier value is the starting point, so a slot that matches nothing below keeps what
        // was loaded for it instead of turning to 0.
        if (i < previous.size())
            out[i] = previous[i];
        const Slot& slot = slots[i];
        if (i == 0) {
            out[0] = timeState;
        } else if (slot.isGroup) {
            if (const Node* group = findGroup(nodes_, slot))
                out[i] = group->state;
        } else if (slot.isGoal) {
            auto match =
                std::find_if(goalList.begin(), goalList.end(), [&](const Goal& g) { return slotMatches(g, slot); });
            if (match != goalList.end())
                out[i] = match->state;
            else if (out[i] == 0 && slot.depth == 0 && hooks_.goalSupported && hooks_.goalSupported(slot.goal))
                out[i] = goalResult(slot.goal);
        }
    }
    return out;
}

// Walks slots and states side by side and stops at the shorter. Slot 0 carries the time goal's
// state; group states are passed over and only goals are set.
void Goals::restoreOriginal(const std::vector<int32_t>& states, unsigned version) {
    std::vector<Slot> slots = slotsFor(resources, scenarioFile_, version);
    for (size_t i = 0; i < slots.size() && i < states.size(); ++i) {
        if (i == 0)
            timeState = states[0];
        if (!slots[i].isGoal)
            continue;
        // The loop goes on after a match, so several goals with the same file and section all
        // receive the state.
        for (Goal& g : goalList) {
            if (!slotMatches(g, slots[i]))
                continue;
            // Limits a loaded value to the range 0 to 3: 7 becomes 3 and -2 becomes 0, and a 0
            // then applies no action.
            g.state = std::clamp<int32_t>(states[i], 0, 3);
            if (g.state > 0) {
                Goal copy = g;
                applyRule(copy, true);
            }
        }
    }
}

} // namespace kx1
