// The actions a goal or trigger runs when it fires, and the interface elements the goals lock or hide.

#include "zoo/Goals.h"

#include <memory>

namespace kx1 {

namespace {

// The entries of a numbered section's id list, each read as its leading number.
std::vector<int> idList(IniReader& reader, const std::string& section, const std::string& key) {
    std::vector<int> ids;
    for (const std::string& entry : reader.getList(section, key))
        ids.push_back(leadingDecimal(trimText(entry)));
    return ids;
}

std::vector<int> sectionIds(ResourceManager* resources, const Goals::Goal& goal, const std::string& key) {
    if (!resources)
        return {};
    std::unique_ptr<IniReader> reader(resources->getIniReader(goal.file));
    if (!reader)
        return {};
    // The goal's targa names the section, so 7 reads the list under [7] of the file the goal came
    // from.
    return idList(*reader, std::to_string(goal.targa), key);
}

} // namespace

bool Goals::applyIdLists(const Goal& goal, int variant) {
    if (!resources)
        return false;
    std::unique_ptr<IniReader> reader(resources->getIniReader(goal.file));
    if (!reader)
        return false;
    const std::string section = std::to_string(goal.targa);
    bool changed = false;
    auto lock = [&](int id) {
        if (hooks_.lockElement && hooks_.lockElement(id, true)) {
            // Bit 1 is set only when the hook reports success, and it is what lets announceAll()
            // release the element later. Unlocking does not take the bit away.
            watched[id] |= 1;
            changed = true;
        }
    };
    auto unlock = [&](int id) {
        if (hooks_.lockElement && hooks_.lockElement(id, false))
            changed = true;
    };
    // Hiding and showing do not touch `changed`, so variants 14 and 15 return false and variant 16
    // reports only its lock and unlock lists.
    auto hide = [&](int id) { hideElement(id, true); };
    auto show = [&](int id) { hideElement(id, false); };
    auto each = [&](const char* key, auto&& action) {
        for (int id : idList(*reader, section, key))
            action(id);
    };
    switch (variant) {
    case 12:
        each("id", lock);
        break;
    case 13:
        each("id", unlock);
        break;
    case 14:
        each("id", hide);
        break;
    case 15:
        each("id", show);
        break;
    case 16:
        // The order matters for an id in two lists: one under both "d" and "e" is locked and then
        // unlocked, and one under both "h" and "s" is hidden and then shown.
        each("d", lock);
        each("e", unlock);
        each("h", hide);
        each("s", show);
        break;
    default:
        break;
    }
    return changed;
}

// With `silent`, lasting effects such as locks, hidden elements, awards and item availability are
// still applied, while panels, messages, cash, queued actions and species checks are left out.
void Goals::applyRule(const Goal& goal, bool silent) {
    auto panel = [&](int number) {
        if (!silent)
            showPanel(goal.file, number);
    };
    switch (goal.trulea) {
    case 1:
        if (!silent && goal.targa > 0 && hooks_.messageId)
            hooks_.messageId(goal.targa);
        break;
    case 2:
        switch (goal.truleb) {
        case 0:
            panel(goal.targa);
            break;
        case 1:
        case 2:
            if (silent)
                break;
            if (hooks_.queueAction)
                hooks_.queueAction(goal.targa);
            panel(goal.targb);
            break;
        case 3:
        case 4:
            // The panel opens only when the lock hook reports success, so repeating a lock that it
            // turns down shows nothing.
            if (lockElement(goal.targa, true))
                panel(goal.targb);
            break;
        case 5:
        case 6:
            if (hooks_.lockElement && hooks_.lockElement(goal.targa, false))
                panel(goal.targb);
            break;
        case 7:
        case 8:
            hideElement(goal.targa, true);
            break;
        case 9:
        case 10:
            hideElement(goal.targa, false);
            break;
        case 12:
        case 13:
        case 14:
        case 15:
        case 16:
            // applyIdLists() must stay first in the condition: variants 14 to 16 show no panel but
            // still need their lists applied.
            if (applyIdLists(goal, goal.truleb) && (goal.truleb == 12 || goal.truleb == 13))
                panel(goal.targb);
            break;
        default:
            break;
        }
        break;
    case 3:
        if (silent || !hooks_.cash)
            break;
        hooks_.cash(goal.targa, goal.truleb);
        if (goal.targb > 0 && hooks_.messageId)
            hooks_.messageId(goal.targb);
        break;
    case 4:
        if (goal.truleb == 10) {
            if (hooks_.unlock)
                hooks_.unlock(goal.targa);
            break;
        }
        if (hooks_.itemsAvailable) {
            // The variant packs two choices: below 6 is kind 0, 6 and 7 are kind 1, the rest kind
            // 2, and even numbers switch on. Variant 5 thus switches an item of kind 0 off and
            // opens a panel; variant 6 switches one of kind 1 on without any notice.
            int kind = goal.truleb < 6 ? 0 : goal.truleb < 8 ? 1 : 2;
            bool on = goal.truleb % 2 == 0;
            if (hooks_.itemsAvailable(kind, {goal.targa}, on) && !silent) {
                if ((goal.truleb == 2 || goal.truleb == 3) && hooks_.messageWithItem)
                    hooks_.messageWithItem(goal.targb, goal.targa);
                else if (goal.truleb == 4 || goal.truleb == 5)
                    panel(goal.targb);
            }
        }
        break;
    case 5:
        if (silent || goal.truleb < 0 || goal.truleb > 2)
            break;
        if (hooks_.speciesCheck && hooks_.speciesCheck(goal.targa, goal.truleb))
            panel(goal.targb);
        break;
    case 6: {
        // An award already granted leaves at once, which keeps `collected` distinct and
        // goalsChanged from being called twice for it.
        for (int32_t id : collected)
            if (id == goal.targa)
                return;
        collected.push_back(goal.targa);
        if (hooks_.goalsChanged)
            hooks_.goalsChanged(goal.targa);
        break;
    }
    case 7: {
        std::vector<int> ids = sectionIds(resources, goal, "id");
        if (ids.empty() || !hooks_.itemsAvailable)
            break;
        // Only 0, 2 and 4 switch on here; unlike in action 4, any other even number switches off.
        // The whole list goes to the hook in one call, so there is at most one notice.
        bool on = goal.truleb == 0 || goal.truleb == 2 || goal.truleb == 4;
        if (hooks_.itemsAvailable(0, ids, on) && !silent) {
            if (goal.truleb == 4 || goal.truleb == 5)
                panel(goal.targb);
            else if ((goal.truleb == 2 || goal.truleb == 3) && hooks_.messageId)
                hooks_.messageId(goal.targb);
        }
        break;
    }
    case 8:
        if (hooks_.animalAction)
            hooks_.animalAction(goal.truleb, goal.targa);
        panel(goal.targb);
        break;
    case 9:
        if (hooks_.enableElement3111)
            hooks_.enableElement3111(goal.targa > 0);
        panel(goal.targb);
        break;
    case 10:
        if (hooks_.applyModifier)
            hooks_.applyModifier(goal.targa > 0);
        break;
    default:
        break;
    }
}

bool Goals::lockElement(int id, bool lock) {
    if (!hooks_.lockElement || !hooks_.lockElement(id, lock))
        return false;
    // Remembered for announceAll(). This also registers the id with wasUsed(), so uses of the
    // element are recorded from now on.
    if (lock)
        watched[id] |= 1;
    return true;
}

void Goals::hideElement(int id, bool hide) {
    if (!hooks_.hideElement)
        return;
    // Has to be read before the hook runs, as the element would no longer be shown afterwards. One
    // that was already hidden is not marked, so announceAll() does not reveal it on account of
    // this call.
    bool shown = hooks_.elementShown ? hooks_.elementShown(id) : true;
    hooks_.hideElement(id, hide);
    if (hide && shown)
        watched[id] |= 1;
}

void Goals::announceAll() {
    // Bit 1 does not tell a lock from a hide, so both are undone for each marked element. Entries
    // that are only watched for use are skipped.
    for (const auto& [id, flags] : watched) {
        if (!(flags & 1))
            continue;
        if (hooks_.lockElement)
            hooks_.lockElement(id, false);
        if (hooks_.hideElement)
            hooks_.hideElement(id, false);
    }
    // This forgets pending uses too, and wasUsed() has to be armed and its elements registered
    // anew.
    watched.clear();
    usedArmed = false;
}

} // namespace kx1
