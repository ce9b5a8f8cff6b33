#pragma once
// The running scenario's rules: the goal tree read from the scenario's .scn file and the further goal files it
// names, the time limit, the actions that fire when a goal changes, and the message panels. Goals never touch
// the interface, the books or the zoo themselves: everything they do goes through the callbacks of
// `Goals::Hooks`, which the owner installs.

#include "foundation/IniReader.h"
#include "foundation/ResourceManager.h"

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace kx1 {

class Goals {
public:
    // One goal as read; the goal list keeps them in reading order.
    struct Goal {
        std::string section;
        std::string file;
        int32_t rulea = 0; // what is measured
        int32_t ruleb = 0; // its variant
        int32_t type = 0;  // how the measured value is compared with `value`
        int32_t value = 0;
        int32_t arga = 0;
        int32_t argb = 0;
        bool sticky = false;
        bool hidden = false;
        bool optional = false;
        int32_t text = 0;
        int32_t trulea = 0; // the action run when the state becomes met or failed
        int32_t truleb = 0;
        int32_t targa = 0;
        int32_t targb = 0;
        int32_t state = 0; // 0 pending, 1 met, 2 failed, 3 met at the deadline
        bool primary = false;
    };

    // One entry of a "goals" or "child" list.
    struct Node {
        int32_t kind = 0;  // 0 goal, 1 all-of group, 2 in-order group
        int32_t goal = -1; // index into the goal list; -1 for a group
        bool optional = false;
        int32_t state = 0; // a group's combined state
        std::string file;
        std::string section;
        std::vector<Node> children;
    };

    // One entry of the base game's flat goal order.
    struct Slot {
        std::string file;
        std::string section; // "" for the first slot, the scenario file itself
        bool isGoal = false;
        bool isGroup = false;
        int32_t depth = 0;
        Goal goal;
    };

    struct Hooks {
        struct Popup {
            int32_t layout = 0;
            std::string background;
            std::string icon;
            std::string image1;
            std::string image2;
            std::string text;
            std::string text2;
            bool ok = false;
            bool cancel = false;
            bool pause = false;
        };

        std::function<int(const Goal&)> goalValue;                                          // 0
        std::function<bool(const Goal&)> goalSupported;                                     // 1
        std::function<void(const Popup&)> popup;                                            // 2
        std::function<void(const std::string&)> scenarioButton;                             // 3
        std::function<bool()> dialogOpen;                                                   // 4
        std::function<bool(int id, bool locked)> lockElement;                               // 5
        std::function<void(int id, bool hidden)> hideElement;                               // 6
        std::function<bool(int id)> elementShown;                                           // 7
        std::function<int(int listId)> listSelection;                                       // 8
        std::function<std::string(int listId)> listText;                                    // 9
        std::function<void(int action)> queueAction;                                        // 10
        std::function<void(int amount, int mode)> cash;                                     // 11
        std::function<void(int textId)> messageId;                                          // 12
        std::function<void(int id)> goalsChanged;                                           // 13
        std::function<bool(int kind, const std::vector<int>& ids, bool on)> itemsAvailable; // 14
        std::function<void(int listId)> unlock;                                             // 15
        std::function<void(int textId, int itemId)> messageWithItem;                        // 16
        std::function<int()> monthsElapsed;                                                 // 17
        std::function<void(int result)> scenarioOver;                                       // 18
        std::function<bool(int speciesId, int variant)> speciesCheck;                       // 19
        std::function<void(int mode, int id)> animalAction;                                 // 20
        std::function<void(bool enabled)> enableElement3111;                                // 21
        std::function<void(bool finish)> applyModifier;                                     // 22
    };

    // Replaces everything with the named scenario and runs its "start" triggers (its "resume" triggers when
    // `resume`). False when the file could not be read: such a scenario is never decided.
    bool load(ResourceManager* resources, const std::string& file, bool resume);
    const std::string& scenarioFile() const { return scenarioFile_; }
    const std::vector<Node>& nodes() const { return nodes_; }
    void setHooks(Hooks&& hooks) { hooks_ = std::move(hooks); }
    Hooks& hooks() { return hooks_; }
    void loadFile(const std::string& file, bool primary);
    Node buildNode(IniReader& reader, const std::string& file, const std::string& section, int depth);
    Goal parseGoal(IniReader& reader, const std::string& file, const std::string& section);

    // Evaluation.
    void update(float seconds);
    void poll();
    void check();
    // The state the goal would have now (0, 1 or 2); consumes only the used flags of the elements it asks.
    int goalResult(const Goal& goal);
    int resultOf(const Goal& goal) { return goalResult(goal); }
    void evaluateItem(int item);
    void evaluateNode(Node& node);
    int countState(const Node& node, int state) const;
    int listGoalValue(const Goal& goal);
    bool wasUsed(int id);
    void markSeen(int id);
    // The state of a node where states are combined: 1 when optional, a group's state, else its goal's.
    int nodeState(const Node& node) const;

    // Actions.
    void applyRule(const Goal& goal, bool silent);
    bool lockElement(int id, bool lock);
    void hideElement(int id, bool hide);
    void announceAll();

    // Panels and texts.
    void showPanel(const std::string& file, int panel);
    void showMessage(const std::string& spec, const std::string& file, int panel);
    void reopenPanel();
    std::string formatText(int textId, int a, int b, int c) const;
    std::vector<std::pair<std::string, std::string>> descriptions() const;
    std::string scenarioName() const;
    std::string story() const;

    // Restoring saved states.
    void restore(const std::vector<int32_t>& states);
    static std::vector<Slot> originalOrder(ResourceManager* resources, const std::string& file);
    std::vector<int32_t> originalStates(const std::vector<int32_t>& previous, unsigned version);
    void restoreOriginal(const std::vector<int32_t>& states, unsigned version);

    std::vector<int32_t> collected; // award ids granted, distinct, in granting order
    int32_t months = 0;
    int32_t timeState = 1; // 1 no limit, 0 running, 3 ran out with everything met, 2 ran out otherwise
    int32_t result = 0;    // 0 running, 1 won, 2 lost
    bool followPending = false;
    ResourceManager* resources = nullptr;
    std::vector<Goal> goalList;
    float checkClock = 0; // milliseconds of simulation time since the last evaluation
    int32_t nameText = 0;
    int32_t timeText = 0;
    std::string storyName;
    std::string timeIcon;
    std::string icons[3]; // pending, completed, failed
    bool usedArmed = false;
    std::map<int32_t, int32_t> watched; // element id -> 1 locked or hidden by the goals, 2 used since asked
    std::string buttonFile;
    int32_t buttonPanel = 0;
    std::string followSpec;
    std::string followFile;
    int32_t followPanel = 0;
    // The scenario file could not be read; nothing is ever decided.
    bool loadFailed = false;
    // A freeform map: it has no end, so it is never decided.
    bool freeform = false;

    // Base-game import: the interface elements the saved zoo kept locked, ascending and distinct.
    std::vector<int32_t> lockedElements;

private:
    std::string currentGoalText() const;
    // Runs the lock lists of action 2, variants 12 to 16; true when a lock state changed.
    bool applyIdLists(const Goal& goal, int variant);
    void followUp();

    std::string scenarioFile_;
    std::vector<Node> nodes_;
    Hooks hooks_;
    bool deciding_ = false;
    int nodeBudget_ = 0; // entries the tree may still take in this load
};

// Trims spaces, tabs, carriage returns and line feeds at both ends.
std::string trimText(const std::string& text);
// The leading decimal number of a text (optional sign), saturated to 32 bits; 0 when there is none.
int leadingDecimal(const std::string& text);
// The leading decimal number of the trimmed value (optional sign); 0 when missing or not a number.
int readInt(IniReader& reader, const std::string& section, const std::string& key);
// The sorted resource names that begin like the pattern (up to its last ".") and end with its extension;
// empty for a pattern without ".".
std::vector<std::string> matchingFiles(ResourceManager* resources, const std::string& pattern);
// The goal comes from the slot's file and section (both compared without case).
bool slotMatches(const Goals::Goal& goal, const Goals::Slot& slot);

// The most entries a goal tree (or the base game's order) takes: a few lines that list a group many times
// over would otherwise unfold into billions of entries.
constexpr int kMaxGoalEntries = 4096;

// The program-wide goals of the running game.
extern Goals goals;

} // namespace kx1
