// Reading a scenario's goal files into the goal tree, and the evaluation that decides the scenario.

#include "zoo/Goals.h"

#include <SDL_log.h>

#include <algorithm>
#include <climits>
#include <memory>

namespace kx1 {

Goals goals;

namespace {

// Below this depth a group's "child" list is read; a group at this depth keeps no children.
constexpr int kMaxDepth = 16;
// Milliseconds of simulation time between two evaluations.
constexpr float kCheckInterval = 1500.0f;

bool isBlank(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

} // namespace

int leadingDecimal(const std::string& text) {
    size_t i = 0;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-'))
        negative = text[i++] == '-';
    long long value = 0;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
        value = value * 10 + (text[i] - '0');
        // Capping one above INT_MAX keeps a long run of digits from overflowing the long long, yet
        // lets "-2147483648" through whole. Without the minus sign the final clamp turns
        // 2147483648 into 2147483647.
        if (value > static_cast<long long>(INT_MAX) + 1)
            value = static_cast<long long>(INT_MAX) + 1;
    }
    if (negative)
        value = -value;
    return static_cast<int>(std::clamp<long long>(value, INT_MIN, INT_MAX));
}

namespace {

// The trimmed entries of a list key; empty entries name no section and are left out.
std::vector<std::string> listOf(IniReader& reader, const std::string& section, const std::string& key) {
    std::vector<std::string> out;
    for (const std::string& entry : reader.getList(section, key)) {
        std::string name = trimText(entry);
        if (!name.empty())
            out.push_back(std::move(name));
    }
    return out;
}

std::string stringKey(IniReader& reader, const std::string& section, const std::string& key) {
    return trimText(reader.get(section, key, ""));
}

std::unique_ptr<IniReader> openReader(ResourceManager* resources, const std::string& file) {
    if (!resources)
        return nullptr;
    // The reader comes as a raw pointer that the caller must delete, hence the immediate wrapping.
    return std::unique_ptr<IniReader>(resources->getIniReader(file));
}

// The answer of a comparison "type" for the measured value.
int compare(int type, int v, int value) {
    // Types 0 to 2 can only meet a goal and 3 to 5 can only fail it, with 0 (pending) otherwise; 6
    // to 8 settle it either way at the first measurement. With value 10 and v 12, type 0 gives 1,
    // type 3 gives 2 and type 7 gives 2.
    switch (type) {
    case 0:
        return v >= value ? 1 : 0;
    case 1:
        return v < value ? 1 : 0;
    case 2:
        return v == value ? 1 : 0;
    case 3:
        return v >= value ? 2 : 0;
    case 4:
        return v < value ? 2 : 0;
    case 5:
        return v == value ? 2 : 0;
    case 6:
        return v < value ? 2 : 1;
    case 7:
        return v < value ? 1 : 2;
    case 8:
        return v == value ? 1 : 2;
    default:
        return 0;
    }
}

// A goal met by a one-time event (an element used, a list row chosen): asking again reads nothing.
bool oneTimeEvent(const Goals::Goal& goal) {
    // Both rules read wasUsed(), which clears the flag it reports, so a second measurement of the
    // same event gives 0.
    return (goal.rulea == 10 && goal.ruleb != 0) || goal.rulea == 11;
}

} // namespace

std::string trimText(const std::string& text) {
    size_t begin = 0;
    size_t end = text.size();
    while (begin < end && isBlank(text[begin]))
        ++begin;
    while (end > begin && isBlank(text[end - 1]))
        --end;
    return text.substr(begin, end - begin);
}

int readInt(IniReader& reader, const std::string& section, const std::string& key) {
    return leadingDecimal(trimText(reader.get(section, key, "")));
}

std::vector<std::string> matchingFiles(ResourceManager* resources, const std::string& pattern) {
    std::string p = asciiLower(trimText(pattern));
    size_t dot = p.rfind('.');
    if (!resources || dot == std::string::npos)
        return {};
    std::vector<std::string> names = resources->list(p.substr(0, dot), p.substr(dot));
    // The order of the names decides the order of the goals in goalList, so it must not depend on
    // how the resources happen to be listed.
    std::sort(names.begin(), names.end());
    return names;
}

bool Goals::load(ResourceManager* resources, const std::string& file, bool resume) {
    goalList.clear();
    nodes_.clear();
    months = 0;
    timeState = 1;
    nameText = 0;
    timeText = 0;
    storyName.clear();
    timeIcon.clear();
    for (std::string& icon : icons)
        icon.clear();
    scenarioFile_.clear();
    result = 0;
    collected.clear();
    checkClock = 0;
    watched.clear();
    usedArmed = false;
    buttonPanel = 0;
    deciding_ = false;
    loadFailed = false;
    freeform = false;
    // One budget is shared by the scenario file and its extra goal files, so it is set once here
    // and not in loadFile().
    nodeBudget_ = kMaxGoalEntries;
    this->resources = resources;

    std::unique_ptr<IniReader> reader = openReader(resources, file);
    if (!reader || reader->sections().empty()) {
        // A scenario that cannot be read has nothing to reach: deciding it would count as a win.
        loadFailed = true;
        SDL_Log("[Goals] cannot read the scenario file %s", file.c_str());
        return false;
    }

    scenarioFile_ = file;
    freeform = reader->sections().count("freeform") != 0;
    months = readInt(*reader, "duration", "nummonths");
    // While a limit runs, timeState is 0 and counts as a pending item in check(), so meeting the
    // goals early does not end the scenario. A negative count stays at 0 for good, because
    // evaluateItem() skips it.
    timeState = months == 0 ? 1 : 0;
    nameText = readInt(*reader, "desc", "name");
    storyName = stringKey(*reader, "desc", "story");
    icons[0] = stringKey(*reader, "desc", "iconp");
    icons[1] = stringKey(*reader, "desc", "iconc");
    icons[2] = stringKey(*reader, "desc", "iconf");
    timeText = readInt(*reader, "duration", "text");
    timeIcon = stringKey(*reader, "duration", "icon");

    loadFile(file, true);
    for (const std::string& pattern : reader->getList("start", "extragoals")) {
        std::string exact = asciiLower(trimText(pattern));
        // A pattern also picks up longer names: "park.scn" matches "park2.scn" too. Only the file
        // whose whole name equals the pattern is loaded as primary.
        for (const std::string& name : matchingFiles(resources, pattern))
            loadFile(name, asciiLower(name) == exact);
    }

    // Triggers run after the goal tree is complete. They are temporary goals with no state; the
    // file is filled in because panels and id lists are looked up there.
    for (const std::string& section : listOf(*reader, resume ? "resume" : "start", "triggers")) {
        Goal trigger;
        trigger.file = file;
        trigger.trulea = readInt(*reader, section, "trulea");
        trigger.truleb = readInt(*reader, section, "truleb");
        trigger.targa = readInt(*reader, section, "targa");
        trigger.targb = readInt(*reader, section, "targb");
        applyRule(trigger, false);
    }
    return true;
}

void Goals::loadFile(const std::string& file, bool primary) {
    std::unique_ptr<IniReader> reader = openReader(resources, file);
    if (!reader)
        return;
    for (const std::string& entry : listOf(*reader, "goals", "goal")) {
        if (nodeBudget_ <= 0) {
            SDL_Log("[Goals] %s: the goal tree is cut at %d entries", file.c_str(), kMaxGoalEntries);
            break;
        }
        // If the entry is a plain goal, buildNode() appends it at exactly this index. A group
        // appends its children's goals instead, and these are not marked primary.
        size_t n = goalList.size();
        nodes_.push_back(buildNode(*reader, file, entry, 0));
        int rtype = readInt(*reader, entry, "rtype");
        if (primary && nodes_.back().kind == 0 && rtype == 0)
            goalList[n].primary = true;
    }
}

Goals::Node Goals::buildNode(IniReader& reader, const std::string& file, const std::string& section, int depth) {
    Node node;
    // Each entry costs one unit, groups included. Together with kMaxDepth this ends the unfolding
    // of a group that lists itself as a child.
    --nodeBudget_;
    node.optional = readInt(reader, section, "optional") != 0;
    node.file = file;
    node.section = section;
    int rtype = readInt(reader, section, "rtype");
    if (rtype == 1 || rtype == 2) {
        node.kind = rtype;
        if (depth < kMaxDepth)
            for (const std::string& child : listOf(reader, section, "child")) {
                if (nodeBudget_ <= 0)
                    break;
                node.children.push_back(buildNode(reader, file, child, depth + 1));
            }
    } else {
        // Nodes keep an index and not a pointer, since goalList may move its storage as it grows.
        node.goal = static_cast<int32_t>(goalList.size());
        goalList.push_back(parseGoal(reader, file, section));
    }
    return node;
}

Goals::Goal Goals::parseGoal(IniReader& reader, const std::string& file, const std::string& section) {
    Goal g;
    g.section = section;
    g.file = file;
    g.rulea = readInt(reader, section, "rulea");
    g.ruleb = readInt(reader, section, "ruleb");
    g.type = readInt(reader, section, "type");
    g.value = readInt(reader, section, "value");
    g.arga = readInt(reader, section, "arga");
    g.argb = readInt(reader, section, "argb");
    g.sticky = readInt(reader, section, "sticky") != 0;
    g.optional = readInt(reader, section, "optional") != 0;
    g.text = readInt(reader, section, "text");
    // A goal without a text has nothing to show, so it counts as hidden whatever its key says.
    g.hidden = readInt(reader, section, "hidden") != 0 || g.text == 0;
    g.trulea = readInt(reader, section, "trulea");
    g.truleb = readInt(reader, section, "truleb");
    g.targa = readInt(reader, section, "targa");
    g.targb = readInt(reader, section, "targb");
    return g;
}

int Goals::nodeState(const Node& node) const {
    // An optional entry can neither hold up nor fail the group or scenario around it, although
    // evaluateNode() still measures it and runs its action.
    if (node.optional)
        return 1;
    if (node.kind != 0)
        return node.state;
    if (node.goal >= 0 && node.goal < static_cast<int>(goalList.size()))
        return goalList[node.goal].state;
    return 0;
}

void Goals::followUp() {
    // Cleared before the call, so that a follow-up requested while the message is shown is not
    // wiped out afterwards.
    followPending = false;
    showMessage(followSpec, followFile, followPanel);
}

void Goals::update(float seconds) {
    // Without a dialogOpen hook the follow-up waits for poll(), which does not ask whether a
    // dialog is open.
    if (followPending && hooks_.dialogOpen && !hooks_.dialogOpen())
        followUp();
    if (followPending)
        return;
    checkClock += seconds * 1000.0f;
    if (checkClock >= kCheckInterval) {
        // Surplus time is dropped: a single step of 4 seconds leads to one evaluation, not two.
        checkClock = 0;
        check();
    }
}

void Goals::poll() {
    if (!followPending)
        return;
    followUp();
    check();
}

void Goals::check() {
    if (result != 0 || loadFailed)
        return;
    if (followPending && hooks_.dialogOpen && !hooks_.dialogOpen())
        followUp();

    // Item 0 is the time limit and item i is nodes_[i - 1], hence the extra one.
    const int n = static_cast<int>(nodes_.size()) + 1;
    auto itemState = [this](int i) { return i == 0 ? timeState : nodeState(nodes_[i - 1]); };
    bool incomplete = false;
    bool decided = false;
    // A freeform map's goals (gifts, unlocks, locks) act as they are met, but the map has no end: every goal
    // is measured and nothing is decided.
    for (int i = 0; i < n && !(decided && !freeform); ++i) {
        evaluateItem(i);
        // A waiting follow-up suspends the pass. States reached so far are kept, and a later check
        // starts again from item 0.
        if (followPending)
            return;
        int s = itemState(i);
        if (s == 0)
            incomplete = true;
        else if (s == 2 || s == 3)
            decided = true;
    }
    // The scenario is decided as soon as one item is failed or met at the deadline, or when none
    // is pending. Item states 1, 1, 1 lead to a win; 1, 0, 1 wait; 1, 0, 2 go on to the decision
    // pass, where the failed item makes the result 2.
    if (freeform || (!decided && incomplete))
        return;

    // The decision pass measures again; a one-time event that met a goal in the first pass is not undone.
    deciding_ = true;
    // Being non-zero already during the pass, result also makes a check() entered from one of the
    // actions return at once. One item other than 1 or 3 is enough to turn the win into a loss.
    result = 1;
    for (int i = 0; i < n; ++i) {
        evaluateItem(i);
        int s = itemState(i);
        if (s != 1 && s != 3)
            result = 2;
    }
    deciding_ = false;
    if (hooks_.scenarioOver)
        hooks_.scenarioOver(result);
}

void Goals::evaluateItem(int item) {
    if (item >= 1) {
        if (item - 1 < static_cast<int>(nodes_.size()))
            evaluateNode(nodes_[item - 1]);
        return;
    }
    if (timeState != 0 || months < 0 || !hooks_.monthsElapsed)
        return;
    // The limit has passed only when more months have elapsed than allowed: with 12 months it
    // takes effect at 13.
    if (months >= hooks_.monthsElapsed())
        return;
    // Set before the nodes are measured, because goals with rule 9 look at timeState and may be
    // waiting for the deadline. The first required entry that is not met turns it into 2.
    timeState = 3;
    for (Node& node : nodes_) {
        evaluateNode(node);
        int s = nodeState(node);
        if (!node.optional && s != 1 && s != 3)
            timeState = 2;
    }
}

void Goals::evaluateNode(Node& node) {
    if (node.kind == 0) {
        if (node.goal < 0 || node.goal >= static_cast<int>(goalList.size()))
            return;
        Goal& g = goalList[node.goal];
        // A sticky goal is no longer measured once it is met or failed, so its action cannot run
        // again.
        if ((g.sticky && g.state != 0) || !hooks_.goalValue)
            return;
        int r = goalResult(g);
        if (r == 0) {
            if (!(deciding_ && oneTimeEvent(g)))
                g.state = 0;
        } else if (r != g.state) {
            // The action runs on a change of state only. A goal measured as 1, 1, 0, 1 runs it
            // twice, since falling back to 0 makes it ready again. The state is stored first, so
            // that code reached from the action already sees it.
            g.state = r;
            // The action may change the goal list's storage: work on a copy.
            Goal copy = g;
            applyRule(copy, false);
        }
        return;
    }
    // A group without children counts as met; this includes a group cut off at kMaxDepth.
    if (node.children.empty()) {
        node.state = 1;
        return;
    }
    int acc = 1;
    const size_t count = node.children.size();
    for (size_t i = 0; i < count; ++i) {
        evaluateNode(node.children[i]);
        int s = nodeState(node.children[i]);
        // An all-of group measures its children to the end and lets a failure outweigh a pending
        // one. An in-order group stops at the first child that is not 1, so later children are not
        // measured before their turn. Child states 1, 0, 2 give 2 for kind 1 and 0 for kind 2.
        if (node.kind == 1) {
            if (s == 2)
                acc = 2;
            else if (s == 0 && acc != 2)
                acc = 0;
        } else {
            acc = s;
            if (acc != 1)
                break;
        }
        if (i + 1 < count && followPending) {
            // The remaining children have not been measured, so the group must not pass as met
            // yet; a failure already found stands.
            if (acc == 1)
                acc = 0;
            break;
        }
    }
    node.state = acc > 3 ? 0 : acc;
}

int Goals::goalResult(const Goal& goal) {
    int v = 0;
    switch (goal.rulea) {
    case 9: {
        // Counts the entries in state ruleb over the whole tree, groups and nested goals included,
        // plus the time limit. For ruleb 1, optional entries and a scenario without a limit
        // (timeState 1) add to the count as well.
        v = timeState == goal.ruleb ? 1 : 0;
        for (const Node& node : nodes_)
            v += countState(node, goal.ruleb);
        break;
    }
    case 10: {
        bool reached = false;
        if (goal.ruleb == 0)
            reached = hooks_.elementShown && hooks_.elementShown(goal.arga);
        else
            reached = wasUsed(goal.arga);
        // A reached element measures exactly as the goal's value, so type 0 with value 1 compares
        // 1 with 1 and is met, while an unreached one compares 0 with 1 and stays pending.
        v = reached ? goal.value : 0;
        break;
    }
    case 11:
        v = listGoalValue(goal);
        break;
    default:
        if (!hooks_.goalValue)
            return compare(goal.type, 0, goal.value);
        v = hooks_.goalValue(goal);
        break;
    }
    return compare(goal.type, v, goal.value);
}

int Goals::countState(const Node& node, int state) const {
    int n = nodeState(node) == state ? 1 : 0;
    for (const Node& child : node.children)
        n += countState(child, state);
    return n;
}

int Goals::listGoalValue(const Goal& goal) {
    if (!hooks_.listSelection)
        return -2;
    // The selection is tested first, so that the used flag is not consumed while no row is chosen.
    // The result -2 keeps a type 0 goal pending for a value of 0 or more.
    if (hooks_.listSelection(goal.arga) < 0 || !wasUsed(goal.arga))
        return -2;
    if (goal.ruleb == 0)
        return hooks_.listSelection(goal.arga);
    std::string text = hooks_.listText ? hooks_.listText(goal.arga) : std::string();
    if (text.empty() || !resources)
        return -2;
    return text == resources->getString(static_cast<uint32_t>(goal.argb)) ? 1 : -2;
}

bool Goals::wasUsed(int id) {
    // The first question after a load only arms the mechanism and does not register its id. For a
    // new element 5, the first call arms, the second registers it, and a markSeen(5) after that
    // makes the third return true; the fourth returns false again.
    if (!usedArmed) {
        usedArmed = true;
        return false;
    }
    auto it = watched.find(id);
    if (it == watched.end()) {
        watched.emplace(id, 0);
        return false;
    }
    if (it->second & 2) {
        // Only the used bit is cleared; bit 1 must survive, because announceAll() relies on it.
        it->second &= ~2;
        return true;
    }
    return false;
}

void Goals::markSeen(int id) {
    auto it = watched.find(id);
    // Uses of elements that are not watched are dropped, so a use counts only after wasUsed() or a
    // lock or hide action has registered the id.
    if (it != watched.end())
        it->second |= 2;
}

} // namespace kx1
