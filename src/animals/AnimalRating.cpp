// The exhibit rating: every species in an exhibit rates its terrain, scenery, foliage, rocks, hills, shelters,
// toys and, in a tank, the water; the result is cached per exhibit until an edit marks it dirty. Asking what
// an exhibit would offer a species that is not there restores the cache and the random generator afterwards.

#include "animals/Animals.h"
#include "foundation/LabTrace.h"

#include <algorithm>
#include <cmath>
#include <sstream>

namespace kx1 {

namespace {

constexpr const char* kTraceFile = "src/Animals";
// A pile record supplies no object definition of its own here, so each dung pile is rated as if
// this object stood at its spot.
constexpr const char* kDungObject = "scenery/other/poo.ai";

// One object as the rating sees it.
struct Indexed {
    // Points at the record info() handed out, so those records have to stay at their address until
    // the exhibit's rating is done.
    const Animals::ObjectInfo* info = nullptr;
    // Number of half-tile footprint cells. An object is listed once per cell, so its value is
    // divided by this to keep big objects from counting more.
    int area = 1;
};

// A shelter or toy and what is left of it while the animals take their places.
struct Place {
    size_t object = 0;
    int shelterFree = 0;
    int toyFree = 0;
};

// Adds the species' value for the object's habitat to its value for the object itself; an id
// missing from the table counts 0. Values of 5 and -8 give -3, and a negative sum makes the
// animals refuse the object as a shelter or toy.
int suitabilityOf(const Animals::Type& type, const Animals::ObjectInfo& info) {
    auto value = [&](int id) {
        auto it = type.suitableObjects.find(id);
        return it == type.suitableObjects.end() ? 0 : it->second;
    };
    return value(info.habitat) + value(info.nameId);
}

// One-way: what self thinks of other, summed over other's three ids. Swapping the arguments can
// give a different result.
int compatibility(const Animals::Type& self, const Animals::Type& other) {
    int sum = 0;
    for (int id : {other.nameId, other.cgenus, other.cfamily}) {
        auto it = self.compatibleAnimals.find(id);
        if (it != self.compatibleAnimals.end())
            sum += it->second;
    }
    return sum;
}

float clampf(float v, float lo, float hi) {
    return std::min(std::max(v, lo), hi);
}

bool livesBoth(const Animals::Type& t) {
    return t.cunderwater && !t.conlyunderwater;
}

} // namespace

// Fills the cache entry in one pass, or in two when a land exhibit is joined to others. The first
// pass then rates the whole joined set and the second only the exhibit's own tiles; species that
// pass livesBoth keep the joined rating, the rest get the second. Two passes happen only with
// singleExhibit off, so setting it back to false cannot undo a caller's choice.
void Animals::evaluate(int exhibit, const WorldMap& map, const FenceQueries& fences) {
    std::optional<FenceQueries::Exhibit> record = fences.exhibit(exhibit);
    std::set<int> joined;
    if (record && !record->isTank && !singleExhibit)
        joined = joinedExhibits(fences, exhibit, map);
    if (joined.size() < 2) {
        evaluateOne(exhibit, map, fences);
        return;
    }
    evaluateOne(exhibit, map, fences);
    // Has to be a copy, because the second pass clears and refills the same entry.
    ExhibitRating first = ratings[exhibit];
    // The second pass draws a random number as well. Restoring the generator and keeping the first
    // draw makes a joined exhibit use up one number, just like a single one.
    std::mt19937 saved = random;
    singleExhibit = true;
    evaluateOne(exhibit, map, fences);
    singleExhibit = false;
    random = saved;
    ExhibitRating& second = ratings[exhibit];
    second.draw = first.draw;
    for (auto& [type, rating] : first.species)
        if (type >= 0 && size_t(type) < types.size() && livesBoth(types[size_t(type)]))
            second.species[type] = rating;
}

// Collects the objects once, lets the animals claim shelters and toys, then scores each species
// over the tile set. The dirty mark, draw, species and average are set before the early return, so
// an exhibit without tiles still gets an up-to-date entry, with no species in it.
void Animals::evaluateOne(int exhibit, const WorldMap& map, const FenceQueries& fences) {
    LabTrace::Scope scope(kTraceFile, __LINE__, "Animals::evaluateOne", "", "Rate an exhibit for the animals in it");
    LabTrace::Who who("exhibit", exhibit);
    ExhibitRating& out = ratings[exhibit];
    out.dirty = false;
    out.draw = randomInt(0, 199);
    out.species.clear();

    // The mean is cut to an integer: 71 and 72 give 71. A held animal counts here, although it is
    // left out of the species ratings below.
    long long happiness = 0;
    int counted = 0;
    for (const Member& m : members)
        if (m.exhibit == exhibit) {
            happiness += std::lround(m.happiness);
            ++counted;
        }
    out.overall = counted > 0 ? static_cast<int>(happiness / counted) : 0;

    std::optional<FenceQueries::Exhibit> record = fences.exhibit(exhibit);
    std::vector<std::pair<int, int>> own = record ? fences.tilesOf(exhibit) : std::vector<std::pair<int, int>>{};
    if (own.empty())
        return;
    std::set<std::pair<int, int>> tileSet(own.begin(), own.end());
    if (!record->isTank && !singleExhibit)
        for (int other : joinedExhibits(fences, exhibit, map))
            if (other != exhibit)
                for (const auto& t : fences.tilesOf(other))
                    tileSet.insert(t);
    // Only the exhibit's own tiles form the divisor, while the counts below run over the whole
    // set. With 20 own and 30 joined tiles, 25 tiles of one terrain come out as 125 percent.
    const int T = static_cast<int>(own.size());
    out.tiles = T;
    const float tilesF = static_cast<float>(T);

    // Objects on the ground, listed once per footprint cell on the tiles of the set.
    std::vector<Indexed> objectsHere;
    std::map<std::pair<int, int>, std::vector<size_t>> byTile;
    // The set is sorted by x first, so its two ends give the x range; the y range has to be
    // searched.
    const int boxX0 = tileSet.begin()->first, boxX1 = tileSet.rbegin()->first;
    int boxY0 = tileSet.begin()->second, boxY1 = boxY0;
    for (const auto& t : tileSet) {
        boxY0 = std::min(boxY0, t.second);
        boxY1 = std::max(boxY1, t.second);
    }
    auto enter = [&](const ObjectInfo& info, float x, float y, int facing) {
        // Sizes are in half tiles and at least 1, so an object without a footprint still takes one
        // cell. Facings 2, 3, 6 and 7 swap the two sides.
        int w = std::max(1, info.footprintX), h = std::max(1, info.footprintY);
        if ((facing & 6) == 2 || (facing & 6) == 6)
            std::swap(w, h);
        // The footprint's cells lie within a quarter of its size around the point.
        if (x + float(w) / 4 < float(boxX0) || x - float(w) / 4 >= float(boxX1 + 1) ||
            y + float(h) / 4 < float(boxY0) || y - float(h) / 4 >= float(boxY1 + 1))
            return;
        // The position the object will get if it is pushed after the loops. Nothing else is pushed
        // in between, and an object with no cell on the set enters neither list.
        size_t index = objectsHere.size();
        bool listed = false;
        for (int i = 0; i < h; ++i)
            for (int j = 0; j < w; ++j) {
                // Centre of the cell. At x = 5 and w = 2 the centres are 4.75 and 5.25, so tiles 4
                // and 5 each list the object; at x = 5.5 both centres fall on tile 5, which lists
                // it twice per row.
                float cx = x - float(w) / 4 + (float(j) + 0.5f) / 2;
                float cy = y - float(h) / 4 + (float(i) + 0.5f) / 2;
                std::pair<int, int> tile{int(std::floor(cx)), int(std::floor(cy))};
                if (!tileSet.count(tile))
                    continue;
                byTile[tile].push_back(index);
                listed = true;
            }
        if (listed)
            objectsHere.push_back({&info, w * h});
    };
    if (objects) {
        // The definition path of every object, built in one buffer that keeps its memory between objects.
        std::string path;
        for (const PlacedObjects::Object& o : objects->objects) {
            if (o.edgeObject)
                continue;
            path.assign("scenery/").append(o.subtype).append("/").append(o.typeName).append(o.definitionExtension);
            enter(info(path), o.x, o.y, o.facing);
        }
    }
    out.dungPiles = 0;
    if (piles)
        for (const Piles::Pile& p : piles->piles) {
            if (p.exhibit != exhibit)
                continue;
            if (p.kind == Piles::Dung) {
                enter(info(kDungObject), p.x, p.y, 0);
                ++out.dungPiles;
            } else if (p.kind == Piles::Food && !p.name.empty()) {
                enter(info(foodItemPath(p.name)), p.x, p.y, 0);
            }
        }
    std::vector<Place> places;
    {
        std::set<size_t> seen;
        for (const auto& [tile, list] : byTile)
            for (size_t i : list) {
                const ObjectInfo& oi = *objectsHere[i].info;
                // The seen test comes last, so an object spread over several cells yields one
                // place. Places follow tile order, x before y, and that order decides which
                // shelter fills first.
                if (!oi.building || !(oi.shelter || oi.toySatisfaction > 0) || !seen.insert(i).second)
                    continue;
                places.push_back({i, oi.shelter ? oi.capacity : 0, std::max(oi.toySatisfaction, 0)});
            }
    }

    // The species rated here.
    std::vector<int> speciesList;
    for (const Member& m : members)
        if (m.exhibit == exhibit && m.id != held && m.type >= 0 && size_t(m.type) < types.size() &&
            std::find(speciesList.begin(), speciesList.end(), m.type) == speciesList.end())
            speciesList.push_back(m.type);
    // Adds a species with no member in the exhibit, which is what lets whatIfScore find a rating
    // for it.
    if (whatIfType >= 0 && size_t(whatIfType) < types.size() &&
        std::find(speciesList.begin(), speciesList.end(), whatIfType) == speciesList.end())
        speciesList.push_back(whatIfType);

    // These are filled for all animals before any species is scored, since every species competes
    // for the same free spots. shortfallAll counts missing shelters across species.
    std::map<int, long long> objectSum;
    std::map<int, int> shelterShort, toyShort;
    int shortfallAll = 0;
    // Returns the plain value and its share per cell in hundredths: 10 on a 2 by 2 footprint gives
    // 10 * 100 / 4 = 250.
    auto visitValue = [&](const Type& type, const Place& p) {
        const Indexed& o = objectsHere[p.object];
        int v = suitabilityOf(type, *o.info);
        return std::pair<int, long long>{v, static_cast<long long>(v) * 100 / o.area};
    };
    for (const Member& m : members) {
        if (m.exhibit != exhibit || m.id == held || m.type < 0 || size_t(m.type) >= types.size())
            continue;
        const Type& type = types[size_t(m.type)];
        // Each animal walks the places twice, first for a shelter, then for a toy, and takes the
        // first one it accepts that has a free spot. Each place visited, the taken one included,
        // adds to its species' object sum; an animal without the need claims nothing and walks the
        // full list. One shelter with capacity 2 and three needy animals of a species leave a
        // shortfall of 1.
        for (int kind = 0; kind < 2; ++kind) {
            bool needs = kind == 0 ? type.cneedshelter : type.cneedtoys;
            bool found = false;
            for (Place& p : places) {
                auto [v, add] = visitValue(type, p);
                objectSum[m.type] += add;
                // A reference, so the decrement reaches the place itself and later animals find
                // one spot less.
                int& free = kind == 0 ? p.shelterFree : p.toyFree;
                if (needs && v >= 0 && free > 0) {
                    --free;
                    found = true;
                    break;
                }
            }
            if (needs && !found) {
                ++(kind == 0 ? shelterShort : toyShort)[m.type];
                if (kind == 0)
                    ++shortfallAll;
            }
        }
    }

    for (int typeIndex : speciesList) {
        const Type& type = types[size_t(typeIndex)];
        SpeciesRating r;
        // Starts from what the shelter and toy visits added; the tile loop then adds each listed
        // object cell by cell.
        long long sum = objectSum[typeIndex];
        int leafy = 0, rocks = 0, stinking = 0;
        long long hills = 0;
        for (const auto& tile : tileSet) {
            const WorldMap::Tile* t = map.tile(tile.first, tile.second);
            if (!t)
                continue;
            int terrain = t->terrain;
            // A tile held by a tank counts as terrain 10 or 9 by its water, whatever the map says.
            // Tiles with a path count towards no terrain at all.
            int holder = fences.exhibitAt(tile.first, tile.second);
            if (std::optional<FenceQueries::Exhibit> e = holder >= 0 ? fences.exhibit(holder) : std::nullopt;
                e && e->isTank)
                terrain = e->salt ? 10 : 9;
            if (map.pathAt(tile.first, tile.second) < 0 && terrain >= 0 && terrain < 18)
                ++r.terrainCounts[size_t(terrain)];
            bool leaf = false, stinks = false;
            if (auto listed = byTile.find(tile); listed != byTile.end())
                for (size_t i : listed->second) {
                    const Indexed& o = objectsHere[i];
                    int v = suitabilityOf(type, *o.info);
                    // The cells of an object together restore its full value in hundredths, less
                    // what integer division drops. Cells outside the set add nothing, so an object
                    // lying half outside counts half.
                    sum += static_cast<long long>(v) * 100 / o.area;
                    if (o.info->stink)
                        stinks = true;
                    if (v < 0 && o.info->nameId != 0)
                        r.disliked.push_back({o.info->nameId, v});
                    // An object the species dislikes does not help its rock or tree measure. Rocks
                    // count per cell, foliage once per tile.
                    if (v >= 0) {
                        if (o.info->rock)
                            ++rocks;
                        if (o.info->foliage)
                            leaf = true;
                    }
                }
            leafy += leaf ? 1 : 0;
            stinking += stinks ? 1 : 0;
            // Adds the tile's height spread, then 1 for each neighbour in the set that has no
            // fence between but still cannot be stepped to. Both tiles test their shared side, so
            // a drop blocking both directions adds 2.
            auto [lo, hi] = std::minmax({t->corner[0], t->corner[1], t->corner[2], t->corner[3]});
            hills += hi - lo;
            static constexpr int kSides[4][2] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}};
            for (const auto& d : kSides) {
                int nx = tile.first + d[0], ny = tile.second + d[1];
                if (!tileSet.count({nx, ny}))
                    continue;
                if (!fences.at(edgeBetween(tile.first, tile.second, nx, ny)) &&
                    !canStep(tile.first, tile.second, nx, ny, map, fences, false))
                    ++hills;
            }
        }

        // Terrain.
        float terrain = 0;
        // A wanted terrain earns its share up to the wanted amount; one with a negative wish costs
        // that amount once, however many tiles it covers. Wishes of 60 and 40 met with 80 and 19
        // percent earn 60 + 19 = 79, and a single tile of a terrain at -10 lowers that to 69.
        for (size_t t = 0; t < 18; ++t) {
            float p = float(r.terrainCounts[t]) * 100 / tilesF;
            r.terrainPercent[t] = p;
            float want = float(type.terrain[t]);
            if (want >= 0)
                terrain += std::min(p, want);
            else if (r.terrainCounts[t] > 0)
                terrain += want;
        }
        r.terrain = std::min(terrain, 100.0f);
        // Objects.
        float objectsScore = float(sum) / (std::max(tilesF * 0.025f, 1.0f) * 100);
        objectsScore = std::min(objectsScore, 100.0f);
        // With 80 tiles the divisor is 2 * 100, so a sum of 3000 scores 15. Below zero the score
        // is stretched: a sum of -200 on 40 tiles or fewer gives -2 and ends as -100.
        r.objects = objectsScore < 0 ? objectsScore * 50 : objectsScore;
        // Trees, rocks and hills.
        r.treePercent = float(leafy) * 100 / tilesF;
        // Each point away from the preference costs 8, so 5 points off leave 60 and 50 or more
        // leave -300. Rocks cost 6 per point; elevation costs 1 and therefore never drops below
        // 50.
        r.trees = std::min(100.0f, 100 - 8 * clampf(std::fabs(r.treePercent - float(type.ctreepref)), 0, 50));
        // The factor 4 is the number of half-tile cells on a tile: 16 rock cells on 40 tiles make
        // 10 percent.
        r.rockPercent = float(rocks) * 100 / (4 * tilesF);
        r.rocks = std::min(100.0f, 100 - 6 * clampf(std::fabs(r.rockPercent - float(type.crockpref)), 0, 50));
        r.elevationMeasure = float(hills) * 50 / tilesF;
        r.elevation = std::min(100.0f, 100 - clampf(std::fabs(r.elevationMeasure - float(type.celevationpref)), 0, 50));
        // Shelters and toys.
        r.shelterShortfall = shelterShort[typeIndex];
        r.toyShortfall = toyShort[typeIndex];
        for (const Place& p : places) {
            const ObjectInfo& oi = *objectsHere[p.object].info;
            bool accepted = suitabilityOf(type, oi) >= 0;
            int shelterCapacity = oi.shelter ? oi.capacity : 0;
            int toyCapacity = std::max(oi.toySatisfaction, 0);
            // Only a place where no animal took a spot is spare; a shelter with one taker is not,
            // however much room it has left.
            if (accepted && shelterCapacity > 0 && p.shelterFree == shelterCapacity)
                ++r.spareShelters;
            if (accepted && toyCapacity > 0 && p.toyFree == toyCapacity)
                ++r.spareToys;
        }
        // Up to two spare places cost nothing. Three spare shelters cost 250, four cost 300 and
        // five cost 350 * 2 = 700; toys use the lower limit 2, so four spare toys already cost 300
        // * 2 = 600.
        auto sparePenalty = [](int spare, int over) {
            if (spare < 3)
                return 0.0f;
            float penalty = 50.0f * float(spare) + 100;
            return spare > over ? penalty * float(spare - over) : penalty;
        };
        float shelterPenalty = 0;
        int S = r.shelterShortfall;
        // Up to 3 missing shelters are forgiven, and 4 cost 60. From 7 on, the shortfall of all
        // species together sets the price: 7 for this species and 9 overall cost 900 - 600 = 300.
        if (S >= 1)
            shelterPenalty = S < 4 ? 0.0f : S <= 6 ? 15.0f * float(S) : 100.0f * float(shortfallAll) - 600;
        else
            shelterPenalty = sparePenalty(r.spareShelters, 3);
        r.shelters = std::min(100.0f, 100 - shelterPenalty);
        float toyPenalty = 0;
        S = r.toyShortfall;
        if (S >= 1)
            toyPenalty = S < 4 ? 0.0f : 15.0f * float(S);
        else
            toyPenalty = sparePenalty(r.spareToys, 2);
        r.toys = std::min(100.0f, 100 - toyPenalty);
        r.stink = float(stinking) / tilesF;
        // The weights add up to 1, so a perfect exhibit scores 100. The parts are capped only from
        // above, so the score can be negative; readers that want a percentage clamp it. A tank
        // replaces this value below.
        r.score = 0.3f * r.terrain + 0.2f * r.objects + 0.1f * (r.trees + r.rocks + r.elevation + r.shelters + r.toys);

        if (record->isTank) {
            r.tank = true;
            r.cleanliness = tankPurity ? tankPurity(exhibit) : 100.0f;
            // With cdepthmin 4 and a water depth of 5, d is 2, the gap 2 and the penalty 40,
            // leaving a depth score of 60. A gap of 3 reaches depthFarOff. Equal limits mean the
            // species has no depth demand.
            int d = record->waterDepth / 2;
            float penalty = 0;
            if (type.cdepthmin != type.cdepthmax) {
                int gap = 0;
                if (d < type.cdepthmin) {
                    r.tooShallow = true;
                    gap = type.cdepthmin - d;
                } else if (d > type.cdepthmax) {
                    r.tooDeep = true;
                    gap = d - type.cdepthmax;
                }
                penalty = 20.0f * float(std::clamp(gap, 0, 30));
            }
            r.depthFarOff = penalty >= 50;
            r.depth = std::min(100.0f, 100 - penalty);
            // A tie counts as wanting salt. Wrong water moves salinity from 100 to -400, which at
            // weight 0.1 costs 50 points of score.
            bool wantsSalt = type.terrain[10] >= type.terrain[9];
            r.wrongWater = record->salt != wantsSalt;
            r.salinity = r.wrongWater ? -400.0f : 100.0f;
            r.needsLand = livesBoth(type) && joinedGroup(fences, exhibit, map) == exhibit;
            if (r.needsLand)
                r.elevation = 100;
            r.score = 0.15f * r.depth + 0.15f * r.cleanliness + 0.1f * r.salinity +
                      0.1f * (r.trees + r.objects + r.rocks + r.elevation + r.shelters + r.toys) -
                      (r.needsLand ? 50.0f : 0.0f);
            if (LabTrace::enabled)
                LabTrace::step(kTraceFile, __LINE__, "Animals::evaluateOne", "0x415e69", "A tank's rating",
                               {{"species", type.file},
                                {"water level", record->waterDepth},
                                {"cDepthMin", type.cdepthmin},
                                {"cDepthMax", type.cdepthmax},
                                {"depth", r.depth},
                                {"cleanliness", r.cleanliness},
                                {"salinity", r.salinity},
                                {"needs land", int(r.needsLand)},
                                {"score", r.score}});
        }
        // Counted per species, not per animal, and kept out of the score; advice() reads it.
        for (int other : speciesList)
            if (other != typeIndex)
                r.compat += float(compatibility(type, types[size_t(other)]));
        if (LabTrace::enabled)
            LabTrace::step(kTraceFile, __LINE__, "Animals::evaluateOne", "", "Its rating of the exhibit (suitability)",
                           {{"species", type.file},
                            {"score", r.score},
                            {"terrain (x0.3)", r.terrain},
                            {"objects (x0.2)", r.objects},
                            {"trees", r.trees},
                            {"rocks", r.rocks},
                            {"elevation", r.elevation},
                            {"shelters", r.shelters},
                            {"toys", r.toys},
                            {"compat", r.compat}});
        out.species[typeIndex] = std::move(r);
    }
}

// Returns the average happiness, not the suitability score. Without a map or fences a dirty entry
// is still used as it is, and a missing one gives 0.
int Animals::exhibitRating(int exhibit) {
    auto it = ratings.find(exhibit);
    if ((it == ratings.end() || it->second.dirty) && worldMap && fenceQueries)
        evaluate(exhibit, *worldMap, *fenceQueries);
    it = ratings.find(exhibit);
    return it == ratings.end() ? 0 : it->second.overall;
}

// Averages the species scores over the animals, so a species with more animals weighs more. When
// no animal counts, the result is -1 with a filter, which tells it apart from a real score of 0,
// and 0 without one.
int Animals::exhibitScoreDetails(int exhibit, const std::function<bool(const Member&)>& filter) {
    const int none = filter ? -1 : 0;
    auto it = ratings.find(exhibit);
    bool stale = it == ratings.end() || it->second.dirty;
    // An entry that is not dirty can still lack the species of an animal that has since joined the
    // exhibit.
    if (!stale)
        for (const Member& m : members)
            if (m.exhibit == exhibit && m.id != held && !it->second.species.count(m.type)) {
                stale = true;
                break;
            }
    if (stale && worldMap && fenceQueries)
        evaluate(exhibit, *worldMap, *fenceQueries);
    it = ratings.find(exhibit);
    if (it == ratings.end())
        return none;
    double sum = 0;
    int counted = 0;
    for (const Member& m : members) {
        if (m.exhibit != exhibit || m.id == held || (filter && !filter(m)))
            continue;
        auto rated = it->second.species.find(m.type);
        if (rated == it->second.species.end())
            continue;
        // Each score is raised to at least 0 and rounded up, but the mean is cut: 70.2 and 50.5
        // become 71 + 51 = 122, then 61.
        sum += std::ceil(std::max(rated->second.score, 0.0f));
        ++counted;
    }
    return counted > 0 ? static_cast<int>(sum / counted) : none;
}

int Animals::exhibitScore(int exhibit) {
    return std::max(0, exhibitScoreDetails(exhibit, {}));
}

// The pointer leads into the cache and dies with the next evaluation of that exhibit, which clears
// the species; copy the rating to keep it. The result is null for an animal outside an exhibit or
// a species that evaluation did not rate, such as that of a lone held animal.
const Animals::SpeciesRating* Animals::speciesRating(const Member& m, const WorldMap& map, const FenceQueries& fences) {
    if (m.exhibit < 0)
        return nullptr;
    auto it = ratings.find(m.exhibit);
    if (it == ratings.end() || it->second.dirty || !it->second.species.count(m.type)) {
        evaluate(m.exhibit, map, fences);
        it = ratings.find(m.exhibit);
    }
    if (it == ratings.end())
        return nullptr;
    auto rated = it->second.species.find(m.type);
    return rated == it->second.species.end() ? nullptr : &rated->second;
}

int Animals::suitability(int id, const WorldMap& map, const FenceQueries& fences) {
    const Member* m = member(id);
    const SpeciesRating* r = m ? speciesRating(*m, map, fences) : nullptr;
    return r ? static_cast<int>(std::ceil(std::max(r->score, 0.0f))) : 0;
}

// Rates the exhibit by its own tiles as if the species lived there, then puts back everything the
// evaluation changed. The answer leaves out shelters, toys and all tank parts, so it reaches 80 at
// best. A species that gets no rating, because its index is out of range or the exhibit has no
// tiles, gives -1e9.
float Animals::whatIfScore(int exhibit, int type, const WorldMap& map, const FenceQueries& fences) {
    auto kept = ratings.find(exhibit);
    std::optional<ExhibitRating> saved;
    if (kept != ratings.end())
        saved = kept->second;
    std::mt19937 generator = random;
    int savedType = whatIfType;
    bool savedSingle = singleExhibit;
    whatIfType = type;
    singleExhibit = true;
    evaluate(exhibit, map, fences);
    float answer = -1e9f;
    const ExhibitRating& now = ratings[exhibit];
    if (auto rated = now.species.find(type); rated != now.species.end()) {
        const SpeciesRating& r = rated->second;
        answer = 0.3f * r.terrain + 0.2f * r.objects + 0.1f * (r.trees + r.rocks + r.elevation);
    }
    // An entry that did not exist before has to be erased again, or the trial rating would pass
    // for a real one.
    if (saved)
        ratings[exhibit] = std::move(*saved);
    else
        ratings.erase(exhibit);
    whatIfType = savedType;
    singleExhibit = savedSingle;
    random = generator;
    return answer;
}

// A negative exhibit marks all entries. Otherwise the edit also reaches exhibits of the same
// joined group, because their ratings count each other's tiles; without map and fences the group
// is unknown and only the exhibit itself is marked.
void Animals::markRatingsDirty(int exhibit) {
    if (exhibit < 0 || !worldMap || !fenceQueries) {
        for (auto& [id, record] : ratings)
            if (exhibit < 0 || id == exhibit)
                record.dirty = true;
        return;
    }
    int group = joinedGroup(*fenceQueries, exhibit, *worldMap);
    for (auto& [id, record] : ratings)
        if (id == exhibit || id == group || joinedGroup(*fenceQueries, id, *worldMap) == group)
            record.dirty = true;
}

// Only ever sets trioPresent; losing one of the three animals does not clear it here. Held animals
// count too.
void Animals::checkTrio(int exhibit) {
    bool a = false, b = false, c = false;
    for (const Member& m : members) {
        if (m.exhibit != exhibit || m.type < 0 || size_t(m.type) >= types.size())
            continue;
        int id = types[size_t(m.type)].nameId;
        a = a || id == 5006;
        b = b || id == 5007;
        c = c || id == 5016;
    }
    if (a && b && c)
        trioPresent = true;
}

int Animals::countDinosaurs(int exhibit) const {
    int n = 0;
    for (const Member& m : members)
        if (m.exhibit == exhibit && m.id != held && m.type >= 0 && size_t(m.type) < types.size() &&
            types[size_t(m.type)].dinosaur)
            ++n;
    return n;
}

// Both callbacks capture this, so the object must stay in place while they are in use. ratingOf
// hands out a copy, which spares its callers the short life of the cache pointer.
void Animals::installRating() {
    ratingOf = [this](const Member& m, SpeciesRating& out) {
        if (!worldMap || !fenceQueries)
            return false;
        const SpeciesRating* r = speciesRating(m, *worldMap, *fenceQueries);
        if (!r)
            return false;
        out = *r;
        return true;
    };
    habitatScore = [this](int exhibit, int type) {
        if (!worldMap || !fenceQueries)
            return -1e9f;
        return whatIfScore(exhibit, type, *worldMap, *fenceQueries);
    };
}

} // namespace kx1
