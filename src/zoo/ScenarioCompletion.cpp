/*
 * Decides what follows when a scenario ends. finishScenario first lowers the stored best result,
 * then hands the unlock ids of a won scenario to the caller, and last picks the next file and the
 * question's text. nextChainScenario supplies that file from a fixed chain, and leadingInteger
 * turns each unlock entry into an id. No state is held here between calls; a result lasts only
 * through the settings.
 */
#include "zoo/ScenarioCompletion.h"

#include "foundation/IniReader.h"
#include "foundation/ResourceManager.h"
#include "foundation/Settings.h"
#include "zoo/ScenarioManager.h"

#include <algorithm>
#include <cctype>
#include <climits>
#include <memory>

namespace kx1 {

namespace {

const char* const kScn01a = "scenario/scn01a/scn01a.scn";
const char* const kScn01 = "scenario/scn01/scn01.scn";
const char* const kScn02 = "scenario/scn02/scn02.scn";
const char* const kScn19 = "scenario/scn19/scn19.scn";
const char* const kScn27 = "scenario/scn27/scn27.scn";
const char* const kScn28 = "scenario/scn28/scn28.scn";
const char* const kScn28b = "scenario/scn28b/scn28b.scn";

} // namespace

int leadingInteger(const std::string& text) {
    size_t i = 0;
    while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i])))
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '-' || text[i] == '+'))
        negative = text[i++] == '-';
    // The cap at 2^40 keeps value * 10 from overflowing on long digit runs, yet lies beyond the
    // int range, so the final clamp still gives INT_MAX or INT_MIN. "-12abc" gives -12.
    long long value = 0;
    for (; i < text.size() && std::isdigit(static_cast<unsigned char>(text[i])); ++i)
        value = std::min<long long>(value * 10 + (text[i] - '0'), 1ll << 40);
    if (negative)
        value = -value;
    return static_cast<int>(std::clamp<long long>(value, INT_MIN, INT_MAX));
}

std::string nextChainScenario(const std::string& file, const std::function<bool(const std::string&)>& exists) {
    auto present = [&](const char* name) { return exists && exists(name); };
    if (file == kScn01a)
        return kScn01;
    if (file == kScn01)
        return kScn02;
    // The step out of scn02 depends on what resolves: scn19 first, else scn27, else nothing. An
    // empty `exists` counts as nothing present.
    if (file == kScn02) {
        if (present(kScn19))
            return kScn19;
        return present(kScn27) ? kScn27 : std::string();
    }
    if (file == kScn19)
        return present(kScn27) ? kScn27 : std::string();
    if (file == kScn27)
        return kScn28;
    if (file == kScn28)
        return kScn28b;
    return {};
}

ScenarioEnd finishScenario(ResourceManager* resources, const ScenarioManager* scenarios, const std::string& file,
                           int result, const std::function<void(int itemId)>& unlock) {
    // The best result only ever falls; the key is the first name of the entry's unlock list.
    if (scenarios) {
        const ScenarioManager::Scenario* entry = nullptr;
        for (const ScenarioManager::Scenario& s : scenarios->scenarios)
            if (s.file == file)
                entry = &s;
        if (entry && !entry->unlocks.empty() && !entry->unlocks.front().empty()) {
            const std::string& key = entry->unlocks.front();
            // 3 is the value when nothing is stored: a first result of 2 is written, a later 1
            // replaces it, and another 2 after that changes nothing.
            if (result < readSettingInt("scenario", key, 3))
                writeSettingInt("scenario", key, result);
        }
    }

    if (result == 1 && resources) {
        std::unique_ptr<IniReader> ini(resources->getIniReader(file));
        if (ini)
            for (const std::string& entry : ini->getList("completion", "unlock"))
                if (unlock)
                    unlock(leadingInteger(entry));
    }

    ScenarioEnd end;
    end.next =
        nextChainScenario(file, [resources](const std::string& name) { return resources && resources->exists(name); });
    end.continues = !end.next.empty() || file == kScn02 || file == kScn19 || file == kScn28b;
    // Winning scn01 gives 16104, since scn02 follows; winning scn28b gives 16102, since no file
    // follows but the chain still continues. A result other than 1 takes the next id, so losing
    // scn01 gives 16105.
    end.textId = !end.next.empty() ? 16104 : end.continues ? 16102 : 16100;
    if (result != 1)
        ++end.textId;
    return end;
}

} // namespace kx1
