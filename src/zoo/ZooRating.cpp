/*
 * Scores the zoo by walking the systems handed to rate and turning what it finds into seven
 * whole-number terms, which are added up, cut by an escape penalty and held between 0 and 100. The
 * due method is the clock that tells a caller when to rate, and startGame forces it and forgets
 * the last escape. Costs and type file bonuses come from caches that live as long as the rating
 * object, because rate asks for them again for each object, fence piece and path tile. Apart from
 * these caches, only the time of the last escape carries over from one rating to the next.
 */
#include "zoo/ZooRating.h"

#include "animals/Animals.h"
#include "foundation/IniReader.h"
#include "foundation/ItemCatalog.h"
#include "foundation/ResourceManager.h"
#include "guests/Guests.h"
#include "objects/Fences.h"
#include "objects/PlacedObjects.h"
#include "worldcore/WorldMap.h"
#include "zoo/Research.h"

#include <SDL.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <set>

namespace kx1 {

namespace {

// The value at which the value term reaches its full 10 points.
constexpr int kValueCap = 30000;

// Every number of a list value, whatever separates them.
std::vector<long> numbersOf(const std::vector<std::string>& entries) {
    std::vector<long> out;
    for (const std::string& entry : entries) {
        const char* p = entry.c_str();
        while (*p) {
            char* end = nullptr;
            long v = std::strtol(p, &end, 10);
            // No number starts here, so one character is skipped and the next tried: "9503,20"
            // yields 9503, steps over the comma and yields 20.
            if (end == p) {
                ++p;
                continue;
            }
            out.push_back(v);
            p = end;
        }
    }
    return out;
}

int64_t roundedCash(double cash) {
    if (!std::isfinite(cash))
        return 0;
    // The bounds lie just inside the 64-bit range, beyond which llround has no defined result.
    return static_cast<int64_t>(std::llround(std::clamp(cash, -9.0e18, 9.0e18)));
}

} // namespace

ZooRating& zooRating() {
    static ZooRating rating;
    return rating;
}

void ZooRating::startGame() {
    ratingDue = true;
    lastEscapeTime = -1e9;
}

// The first call only notes the time and so adds nothing. A forced rating comes through even while
// paused. The timer restarts from 0, so with 3.9 seconds gathered and 0.3 more the rating is due
// and the extra 0.2 is lost.
bool ZooRating::due(bool paused, uint32_t nowMs) {
    float elapsed = 0;
    if (!ticksKnown) {
        ticksKnown = true;
        lastTicks = nowMs;
    }
    if (!paused)
        elapsed = static_cast<float>(nowMs - lastTicks) / 1000.0f;
    // Moves on during a pause too; otherwise the whole pause would count as play on the first
    // frame after it.
    lastTicks = nowMs;
    ratingTimer += elapsed;
    if (ratingTimer < 4.0f && !ratingDue)
        return false;
    ratingTimer = 0;
    ratingDue = false;
    return true;
}

// The list is read as pairs of id and value, and a last number without a partner is ignored: 9503,
// 20, 9507, 5, 9504, -3 gives 17. A missing file is remembered as 0, so it is not looked for
// again.
int ZooRating::estheticBonus(ResourceManager* resources, const std::string& file) {
    auto it = estheticCache_.find(file);
    if (it != estheticCache_.end())
        return it->second;
    int bonus = 0;
    if (resources) {
        std::unique_ptr<IniReader> ini(resources->getIniReader(file));
        if (ini) {
            std::vector<long> values = numbersOf(ini->getList("estheticbonus", "v"));
            for (size_t i = 0; i + 1 < values.size(); i += 2)
                if (values[i] >= 9503 && values[i] <= 9506)
                    bonus += static_cast<int>(std::clamp(values[i + 1], -1000000L, 1000000L));
        }
    }
    estheticCache_[file] = bonus;
    return bonus;
}

// Searches the lower-cased raw text rather than parsing it: the section runs from behind its
// heading, 11 characters long, to the next "[" or the end of the file.
bool ZooRating::funObject(ResourceManager* resources, const std::string& file) {
    auto it = funCache_.find(file);
    if (it != funCache_.end())
        return it->second;
    bool fun = false;
    if (resources) {
        int size = 0;
        if (char* bytes = resources->getFile(file, &size)) {
            std::string text = asciiLower(std::string(bytes, static_cast<size_t>(std::max(size, 0))));
            // The buffer belongs to the caller; the text above is already a copy.
            std::free(bytes);
            size_t at = text.find("[satisfies]");
            if (at != std::string::npos) {
                size_t from = at + 11;
                size_t end = text.find('[', from);
                fun = text.substr(from, end == std::string::npos ? std::string::npos : end - from).find("fun") !=
                      std::string::npos;
            }
        }
    }
    funCache_[file] = fun;
    return fun;
}

// Copies the catalogue into a name map the first time one exists; until then the answer is 0 and
// the next call tries again. Later catalogue changes are not seen, and of two items with the same
// name the first one's cost counts.
int ZooRating::catalogueCost(const std::string& name) {
    if (!costsBuilt_) {
        if (ItemCatalog* catalog = ItemCatalog::instance()) {
            costsBuilt_ = true;
            for (const ItemCatalog::Item& item : catalog->items)
                costs_.emplace(item.name, item.cost);
        }
    }
    auto it = costs_.find(name);
    return it == costs_.end() ? 0 : it->second;
}

// The terms can reach 15 for health, 10 for variety, 25 each for animals and guests at an average
// happiness of 100, 10 for value, 5 for research and 10 for esthetics, 100 together. All divisions
// between whole numbers drop the fraction.
RatingTerms ZooRating::rate(const RatingZoo& zoo) {
    RatingTerms r;

    // Animals: health, kinds on show, happiness and their species' worth.
    int64_t animalsValue = 0;
    if (zoo.animals) {
        std::set<int> kinds;
        for (const Animals::Member& m : zoo.animals->members) {
            ++r.animals;
            r.sick += m.sick ? 1 : 0;
            r.happinessSum += std::isfinite(m.happiness) ? static_cast<int>(std::clamp(m.happiness, -1e6f, 1e6f)) : 0;
            // An animal outside any exhibit still counts for health and happiness, but its kind is
            // not on show.
            if (m.exhibit >= 0)
                kinds.insert(m.type);
            if (m.type >= 0 && static_cast<size_t>(m.type) < zoo.animals->types.size())
                animalsValue += zoo.animals->types[static_cast<size_t>(m.type)].cost;
        }
        r.kinds = static_cast<int>(kinds.size());
    }
    if (r.animals > 0) {
        // With 10 animals, 1 of them sick, 9 * 15 / 10 gives 13. Without animals, health and
        // variety stay 0.
        r.health = (r.animals - r.sick) * 15 / r.animals;
        r.animalAverage = r.happinessSum / r.animals;
    }
    if (r.kinds > 0)
        r.variety = std::min(kindsTarget, r.kinds) * 10 / kindsTarget;
    // Maps an average of -100 to 100 onto 0 to 25: 60 gives 20, and the 0 of a zoo without animals
    // gives 12.
    r.animalTerm = (r.animalAverage + 100) * 25 / 200;

    // Guests inside the zoo.
    if (zoo.guests) {
        int64_t sum = 0;
        for (const Guests::Guest& g : zoo.guests->guests) {
            // Written as a negated comparison so that a NaN position is left out as well.
            if (!(g.x > -999))
                continue;
            ++r.guests;
            sum += std::isfinite(g.happiness) ? static_cast<int>(std::clamp(g.happiness, -1e6f, 1e6f)) : 0;
        }
        if (r.guests > 0)
            r.guestAverage = static_cast<int>(sum / r.guests);
    }
    r.guestTerm = (r.guestAverage + 100) * 25 / 200;

    // The zoo's value: cash, animals and everything built at catalogue cost.
    int64_t value = roundedCash(zoo.cash) + animalsValue;
    if (zoo.objects)
        for (const PlacedObjects::Object& o : zoo.objects->objects)
            value += catalogueCost(o.typeName);
    if (zoo.fences) {
        for (const auto& [edge, piece] : zoo.fences->pieces)
            if (piece.type >= 0 && static_cast<size_t>(piece.type) < zoo.fences->types.size())
                value += catalogueCost(zoo.fences->types[static_cast<size_t>(piece.type)].name);
        for (const Fences::Filter& filter : zoo.fences->filters) {
            auto type = zoo.fences->filterTypes.find(filter.type);
            // A filter of an unknown type is priced as the default type.
            value += type != zoo.fences->filterTypes.end() ? type->second.price : zoo.fences->defaultFilterType.price;
        }
    }
    if (zoo.map)
        for (int y = 0; y < zoo.map->height; ++y)
            for (int x = 0; x < zoo.map->width; ++x) {
                int p = zoo.map->pathAt(x, y);
                if (p >= 0 && static_cast<size_t>(p) < zoo.map->pathNames.size())
                    value += catalogueCost(zoo.map->pathNames[static_cast<size_t>(p)]);
            }
    r.zooValue = value;
    // Clamped before scaling, so debts score 0 and the product stays small: 12000 gives 4.
    r.valueTerm = static_cast<int>(std::clamp<int64_t>(value, 0, kValueCap) * 10 / kValueCap);

    // Research done over the whole tree.
    int total = 0, done = 0;
    if (zoo.research)
        for (const Research::Branch& b : zoo.research->branches)
            for (const Research::Category& c : b.categories)
                for (const ResearchProgram& p : c.programs) {
                    ++total;
                    if (p.done || p.cost - p.progress <= 0)
                        ++done;
                }
    // Without a research tree, or with an empty one, this counts as 100 percent and earns all 5
    // points. 7 programs of 30 give 23 percent, which is 1 point.
    int percent = total > 0 ? done * 100 / total : 100;
    r.researchTerm = percent * 5 / 100;

    // Esthetics: bonuses of objects, fences and paths over the tiles the objects cover.
    double sum = 0;
    std::set<std::pair<int, int>> covered;
    if (zoo.objects)
        for (size_t i = 0; i < zoo.objects->objects.size(); ++i) {
            const PlacedObjects::Object& o = zoo.objects->objects[i];
            std::string file = PlacedObjects::typePath(zoo.resources, o.definitionPath());
            sum += estheticBonus(zoo.resources, file);
            auto [fx, fy] = zoo.footprint ? zoo.footprint(static_cast<int>(i)) : zoo.objects->footprint(o);
            if (fx <= 0 || fy <= 0)
                fx = fy = 1;
            if (WorldMap::footprintTurned(o.facing))
                std::swap(fx, fy);
            // The sides are in half tiles, so a quarter of them is half the side in whole tiles: a
            // side of 4 reaches 1 tile either way from the centre.
            const double hx = fx / 4.0, hy = fy / 4.0;
            // Keeps the conversions to int and the loops below within bounds. The object's bonus
            // is already in the sum and stays there; only its tiles are not counted.
            if (!std::isfinite(o.x) || !std::isfinite(o.y) || std::fabs(o.x) > 1e6 || std::fabs(o.y) > 1e6)
                continue;
            const int i0 = static_cast<int>(std::floor(2 * (o.x - hx))),
                      i1 = static_cast<int>(std::floor(2 * (o.x + hx)));
            const int j0 = static_cast<int>(std::floor(2 * (o.y - hy))),
                      j1 = static_cast<int>(std::floor(2 * (o.y + hy)));
            for (int a = i0; a <= i1; ++a)
                for (int b = j0; b <= j1; ++b) {
                    const double cx = a / 2.0 + 0.25, cy = b / 2.0 + 0.25;
                    // Half-tile cells are tested by their centres: an object at 2.5 with side 2
                    // tries cells 4 to 6, keeps 2.25 and 2.75 and drops 3.25, so it covers tile 2
                    // alone. The set counts a tile once however many objects share it.
                    if (cx > o.x - hx && cx <= o.x + hx && cy > o.y - hy && cy <= o.y + hy)
                        covered.insert({static_cast<int>(std::floor(cx)), static_cast<int>(std::floor(cy))});
                }
        }
    if (zoo.fences)
        for (const auto& [edge, piece] : zoo.fences->pieces) {
            if (piece.type < 0 || static_cast<size_t>(piece.type) >= zoo.fences->types.size())
                continue;
            const FenceType& type = zoo.fences->types[static_cast<size_t>(piece.type)];
            // The zoo's outer wall brings neither bonus nor deduction.
            if (type.zooWall)
                continue;
            sum += estheticBonus(zoo.resources, "fences/" + type.name + ".ai");
            // A negative life on the piece stands for the life its type gives.
            const float life = piece.life >= 0 ? piece.life : static_cast<float>(type.life);
            if (life <= 0 && !piece.isGate)
                sum -= 180;
            // Adds to the deduction above: a breakable fence with life 0 and a decay limit of 10
            // loses 224 in all, a gate in that state only 44.
            if (!type.indestructible && life <= type.decayedLife)
                sum -= 44;
        }
    if (zoo.map)
        for (int y = 0; y < zoo.map->height; ++y)
            for (int x = 0; x < zoo.map->width; ++x) {
                int p = zoo.map->pathAt(x, y);
                if (p >= 0 && static_cast<size_t>(p) < zoo.map->pathNames.size())
                    sum += estheticBonus(zoo.resources, "paths/" + zoo.map->pathNames[static_cast<size_t>(p)] + ".ai");
            }
    r.estheticSum = sum;
    r.coveredTiles = covered.size();
    r.estheticAverage = covered.empty() ? 0 : sum / static_cast<double>(covered.size());
    // An average of 4.37 gives 4 points, 10 or more gives all 10, and a negative one gives 0.
    // Fences and paths change the sum but not the tile count it is divided by.
    r.esthetics = static_cast<int>(std::trunc(std::clamp(r.estheticAverage * 10, 0.0, 100.0) * 0.1));

    int result = r.health + r.variety + r.animalTerm + r.guestTerm + r.valueTerm + r.researchTerm + r.esthetics;

    // An escape costs 50 points at once, 2 fewer for each further 12 seconds of guest time. The clock of a
    // zoo loaded behind the last escape counts as no time passed.
    const double t = zoo.guests ? zoo.guests->time / 12.0 : 0.0;
    // Stamped again at each rating while an animal is loose, so the penalty stays at 50 until a
    // rating finds none.
    if (zoo.animals && zoo.animals->escapedCount() > 0)
        lastEscapeTime = t;
    const double since = std::max(0.0, t - lastEscapeTime);
    // The upper limit keeps the conversion to int in range when the last escape is the far-off
    // starting value. With 3.7 units passed, 3 count and the penalty is 44; from 25 on there is
    // none.
    const double units = std::floor(std::min(since, 1e6));
    const int penalty = static_cast<int>(2 * (25 - units));
    if (penalty > 0) {
        r.penalty = penalty;
        result -= penalty;
    }
    r.total = std::clamp(result, 0, 100);

    if (SDL_getenv("KX_RATING_TERMS"))
        SDL_Log("[Rating] %d: animals %d sick %d kinds %d of %d, happiness %d / %d, value %ld, esthetics %d (%.4f = "
                "%.0f over %zu tiles), research %d",
                r.total, r.animals, r.sick, r.kinds, kindsTarget, r.animalAverage, r.guestAverage,
                static_cast<long>(r.zooValue), r.esthetics, r.estheticAverage, r.estheticSum, r.coveredTiles,
                r.researchTerm);
    return r;
}

} // namespace kx1
