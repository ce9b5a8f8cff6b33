// What the player sees of the ratings: animals smile or frown when an edit changes their exhibit, and the
// keeper's advice lists what an animal's exhibit lacks or has too much of, urgent lines first.

#include "animals/Animals.h"
#include "foundation/Extras.h"
#include "render/SoundManager.h"

#include <algorithm>
#include <cmath>

namespace kx1 {

namespace {

bool isTankExhibit(const FenceQueries& fences, int exhibit) {
    std::optional<FenceQueries::Exhibit> e = fences.exhibit(exhibit);
    return e && e->isTank;
}

// Replaces the first two placeholders. The second search starts behind the inserted text, so an
// animal whose name contains "%s" does not swallow the second value.
std::string fillIn(std::string text, const std::string& first, const std::string& second) {
    size_t at = text.find("%s");
    if (at == std::string::npos)
        return text;
    text.replace(at, 2, first);
    at = text.find("%s", at + first.size());
    if (at != std::string::npos)
        text.replace(at, 2, second);
    return text;
}

} // namespace

// Stores the rating sums before an edit so that react() can compare afterwards. Mode 0 keeps one
// set per exhibit; in other modes each sibling replaces the shared set, so the last one visited
// stays.
void Animals::takeSnapshot(int exhibit, const WorldMap& map, const FenceQueries& fences, int mode) {
    for (int e : siblings(exhibit, mode != 0, map, fences)) {
        evaluate(e, map, fences);
        std::map<int, float> sums;
        for (const auto& [type, rating] : ratings[e].species)
            sums[type] = rating.sum();
        if (mode == 0)
            snapshot.perExhibit[e] = std::move(sums);
        else
            snapshot.shared = std::move(sums);
    }
}

void Animals::react(int exhibit, int mode, const std::string& objectType, int type, bool removal, const WorldMap& map,
                    const FenceQueries& fences) {
    for (int e : siblings(exhibit, mode != 0, map, fences)) {
        if (mode == 0) {
            reaction(e, mode, objectType, type, removal, map, fences, snapshot.perExhibit[e]);
            continue;
        }
        // A tank joined to land exhibits shows no reaction of its own in the shared modes.
        if (isTankExhibit(fences, e) && !landJoinedExhibits(fences, e, map).empty())
            continue;
        reaction(e, mode, objectType, type, removal, map, fences, snapshot.shared);
    }
    // Cleared only after the loop, since each sibling compares against the same shared set.
    if (mode != 0)
        snapshot.shared.clear();
}

// Rates the exhibit anew and compares each species with its sum in before. If the sums tie in a
// mode other than 0, the object or animal that was added or removed decides. Each species gets one
// verdict, shown by all its animals that are not held.
void Animals::reaction(int exhibit, int mode, const std::string& objectType, int type, bool removal,
                       const WorldMap& map, const FenceQueries& fences, std::map<int, float>& before) {
    if (exhibit < 0 || worldPaused || !fences.exhibit(exhibit))
        return;
    evaluate(exhibit, map, fences);
    bool smiled = false, frowned = false;
    for (const auto& [speciesType, rating] : ratings[exhibit].species) {
        float now = rating.sum();
        auto known = before.find(speciesType);
        float then = known == before.end() ? 0.0f : known->second;
        // Without an earlier sum there is nothing to compare, so the tie is forced and the merit
        // below decides. In mode 0 a missing sum simply counts as 0.
        if (mode != 0 && then == 0)
            now = 0;
        int verdict = now > then ? 1 : now < then ? -1 : 0;
        if (verdict == 0 && mode != 0 && speciesType >= 0 && size_t(speciesType) < types.size()) {
            const Type& self = types[size_t(speciesType)];
            int merit = 0;
            auto add = [&](const std::map<int, int>& list, int id) {
                auto it = list.find(id);
                if (it != list.end())
                    merit += it->second;
            };
            if (mode == 1) {
                const ObjectInfo& offer = info(objectType);
                add(self.suitableObjects, offer.habitat);
                add(self.suitableObjects, offer.nameId);
            } else if (type >= 0 && size_t(type) < types.size()) {
                const Type& added = types[size_t(type)];
                add(self.compatibleAnimals, added.nameId);
                add(self.compatibleAnimals, added.cgenus);
                add(self.compatibleAnimals, added.cfamily);
            }
            // Losing something disliked is good news: removing an object worth -4 gives a merit of
            // 4 and a smile.
            if (removal)
                merit = -merit;
            verdict = merit > 0 ? 1 : merit < 0 ? -1 : 0;
        }
        if (verdict == 0)
            continue;
        for (Member& m : members)
            if (m.exhibit == exhibit && m.id != held && m.type == speciesType)
                m.reactionMarks.push_back({static_cast<uint8_t>(verdict > 0 ? 1 : 0), 0.0f});
        (verdict > 0 ? smiled : frowned) = true;
    }
    auto play = [&](const char* name, int attenuation) {
        if (playUiSound)
            playUiSound(name, attenuation);
        else
            SoundManager::instance().play(name, attenuation);
    };
    if (smiled)
        play("sounds/smile", 1200);
    if (frowned)
        play("sounds/frown", 1000);
    // The per-exhibit set is used up here; the shared one is left for react() to clear.
    if (mode == 0)
        before.clear();
}

// Gathers codes first and prints them last, so that urgent lines lead. The text of a code is
// string 9901 + code, and the map keeps the codes of each group in ascending order.
void Animals::advice(std::vector<Advice>& out, int id, const WorldMap& map, const FenceQueries& fences) {
    const Member* found = member(id);
    if (!found || !resources)
        return;
    const Member m = *found;
    auto line = [&](int stringId, bool urgent, const std::string& second = "") {
        out.push_back(
            {fillIn(resources->getString(static_cast<uint32_t>(stringId)), m.name, second), urgent, stringId});
    };
    const Type* type = typeOf(m);
    const SpeciesRating* rated = type ? speciesRating(m, map, fences) : nullptr;
    if (!rated) {
        line(9963, true);
        return;
    }
    // Copied because another evaluation of the exhibit would clear the cached rating.
    const SpeciesRating r = *rated;
    std::map<int, bool> codes;
    // A code raised twice gives one line, which is urgent if either call said so.
    auto add = [&](int code, bool urgent) {
        auto [it, fresh] = codes.emplace(code, urgent);
        if (!fresh)
            it->second = it->second || urgent;
    };

    if (m.hunger >= float(type->chungerthreshold) && nearestFood(m) < 0)
        add(0, true);
    Company c = conditions(m, map, fences);
    if (c.kind < type->cnumberanimalsmin)
        add(4, type->cnumberminchange < -5);
    else if (type->crowded(c.kindAdults, c.tiles))
        add(5, type->cnumbermaxchange < -5);
    // Clamped before the cast, as converting a float beyond the int range is undefined. The
    // division by 10 cuts towards zero, so -9 gives no line, -10 gives one and -100 makes it
    // urgent.
    int compat = std::isfinite(r.compat) ? static_cast<int>(std::clamp(std::trunc(r.compat), -1e6f, 1e6f)) : 0;
    if (compat / 10 < 0)
        add(10, compat / 10 <= -10);
    // Too little or too much of a measure against the species' preference.
    auto measure = [&](float value, int preference, float margin, int fewCode) {
        float pref = float(preference);
        // The second test catches small preferences: at preference 3 and margin 4 a value of 0 is
        // within the margin, yet still counts as too little. With preference 20, a value of 15 is
        // too little and 11 is urgent.
        bool few = value < pref - margin || (value == 0 && preference > 0);
        bool many = value > pref + margin;
        if (few || many)
            add(few ? fewCode : fewCode + 1, std::fabs(value - pref) > 2 * margin);
    };
    if (!r.needsLand) {
        measure(r.treePercent, type->ctreepref, 4, 12);
        measure(r.elevationMeasure, type->celevationpref, 10, 17);
        measure(r.rockPercent, type->crockpref, 4, 19);
    }
    if (c.adults > 0 && c.tiles / c.adults < type->canimaldensity)
        add(16, type->callcrowdedchange < -5);
    if (r.tank) {
        if (r.tooShallow)
            add(8, r.depthFarOff);
        if (r.tooDeep)
            add(9, r.depthFarOff);
        if (r.wrongWater)
            add(11, true);
        if (r.cleanliness < 50)
            add(55, r.cleanliness < 25);
        if (r.needsLand)
            add(63, true);
    } else {
        // Code 21 + 2k means too little of terrain k and 22 + 2k too much. The loop has to stop at
        // 16, because 17 would give 55 and 56, which stand for other advice. A wish of 40 met with
        // 36 percent gives a line, with 33 an urgent one.
        for (int k = 0; k <= 16; ++k) {
            float want = float(type->terrain[size_t(k)]);
            float p = r.terrainPercent[size_t(k)];
            bool urgent = std::fabs(p - want) > 6;
            if (want >= 0) {
                if (want > p + 3)
                    add(21 + 2 * k, urgent);
                else if (p - 3 > want)
                    add(22 + 2 * k, urgent);
            } else if (r.terrainCounts[size_t(k)] > 0) {
                add(22 + 2 * k, false);
            }
        }
    }
    if (r.shelterShortfall == 0 && r.spareShelters >= 1)
        add(57, r.spareShelters >= 4);
    else if (r.shelterShortfall > 0)
        add(58, r.shelterShortfall >= 8);
    if (r.toyShortfall == 0 && r.spareToys >= 2)
        add(59, r.spareToys >= 3);
    else if (r.toyShortfall > 0)
        add(60, false);
    if (r.stink > 0.05f)
        add(61, r.stink > 0.1f);
    if (m.showTank < 0 && !m.performing && m.watchers > type->ccrowd)
        add(56, type->ccrowdhappinesschange < -5);

    if (featureFlags().suitabilityadvice && !r.tank &&
        static_cast<int>(std::ceil(std::max(r.score, 0.0f))) < type->chabitatpreference) {
        // Each candidate weighs the score points its part is losing: terrain wanted at 50 and
        // present at 30 loses 0.3 * 20 = 6, enough to be urgent.
        std::vector<std::pair<float, int>> candidates;
        if (r.objects >= 0)
            candidates.push_back({0.2f * (100 - r.objects), 14});
        candidates.push_back({0.1f * (100 - r.trees), r.treePercent < float(type->ctreepref) ? 12 : 13});
        candidates.push_back({0.1f * (100 - r.rocks), r.rockPercent < float(type->crockpref) ? 19 : 20});
        candidates.push_back({0.1f * (100 - r.elevation), r.elevationMeasure < float(type->celevationpref) ? 17 : 18});
        for (int k = 0; k <= 16; ++k) {
            float want = float(type->terrain[size_t(k)]);
            float p = r.terrainPercent[size_t(k)];
            if (want > 0 && want > p)
                candidates.push_back({0.3f * (want - p), 21 + 2 * k});
        }
        std::stable_sort(candidates.begin(), candidates.end(),
                         [](const auto& a, const auto& b) { return a.first > b.first; });
        bool first = true;
        for (const auto& [weight, code] : candidates) {
            // The heaviest candidate needs only a weight above 0, the others at least 1. That is
            // all the sorting decides, since add() files the lines by code.
            if (first ? weight <= 0 : weight < 1)
                continue;
            first = false;
            add(code, weight >= 5);
        }
    }

    // One line per disliked object kind, the worst value it was listed with.
    std::map<int, int> disliked;
    for (const auto& [nameId, value] : r.disliked) {
        auto [it, fresh] = disliked.emplace(nameId, value);
        if (!fresh)
            it->second = std::min(it->second, value);
    }
    // Prints either the urgent kinds, with a worst value below -5, or the rest, so it is called
    // once after each group of codes.
    auto dislikedLines = [&](bool urgent) {
        for (const auto& [nameId, value] : disliked)
            if ((value < -5) == urgent)
                line(9990, urgent, resources->getString(static_cast<uint32_t>(nameId + 55000)));
    };
    for (const auto& [code, urgent] : codes)
        if (urgent)
            line(9901 + code, true);
    dislikedLines(true);
    for (const auto& [code, urgent] : codes)
        if (!urgent)
            line(9901 + code, false);
    dislikedLines(false);
    // The all-is-well line depends on the caller passing an empty list, because earlier entries in
    // out would suppress it.
    if (out.empty())
        line(9900, false);
}

} // namespace kx1
