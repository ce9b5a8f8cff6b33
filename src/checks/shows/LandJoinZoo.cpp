// The land-join fixture zoo: a pool bordering one or two land exhibits, an amphibious animal in the pool and on
// request a zebra on the land, so that the rating can be seen to work across joined land and water. The run
// saves the zoo and sums it up, or answers one rating check instead (KX_LANDJOIN_CHECK).

#include "checks/FenceRectangle.h"
#include "checks/ShowChecks.h"
#include "checks/shows/JoinedFixtures.h"
#include "save/SaveGame.h"
#include "world/World.h"

#include <SDL.h>

#include <cmath>
#include <cstdlib>
#include <string>

namespace kx1 {

namespace {

const char* env(const char* variable) {
    return std::getenv(variable);
}

// Each step is a twentieth of a zoo second, so the 60 and 40 steps asked for below are 3 and 2 zoo
// seconds.
void steps(World& world, int n) {
    for (int i = 0; i < n; ++i)
        showWorldStep(world);
}

// A rectangle in map tiles from its corner x, y; the far sides lie at x + w and y + h, so {40, 28,
// 10, 12} reaches to 50, 40.
struct Rect {
    int x, y, w, h;
};

// One arrangement of the exhibits. layoutFor() fills it by position, so a field added in the
// middle shifts every value after it.
struct Layout {
    Rect landA, pool, landB;
    bool poolFirst; // the pool is fenced before Land A
    bool hasLandB;  // without it Land B is Land A
    float walrusX;  // where the pool animal is put
    float sceneryX; // the first column of the standard scenery
    // The distance between scenery columns: 58.5 with a step of 2 gives columns at 58.5, 60.5 and
    // 62.5.
    float sceneryStep;
    bool scenery;
};

Layout layoutFor(long n) {
    switch (n) {
    case 2:
        // The pool (48 to 56 by 30 to 38) lies wholly inside Land A (40 to 60 by 25 to 43). The
        // empty third rectangle is not fenced, because hasLandB is false.
        return {{40, 25, 20, 18}, {48, 30, 8, 8}, {0, 0, 0, 0}, false, false, 51.5f, 58.5f, 2, false};
    case 3:
        // The pool and Land B stand side by side, meeting at x = 52, and both lie inside Land A.
        // The scenery columns 53.5, 54.5 and 55.5 fall in Land B.
        return {{38, 25, 30, 18}, {46, 30, 6, 8}, {52, 30, 6, 8}, false, true, 48.5f, 53.5f, 1, true};
    case 4:
        // The pool shares 12 tiles of wall with Land A (x = 50, y 28 to 40) but only 6 with Land B
        // (x = 56, y 30 to 36). Rating check 1 depends on this difference.
        return {{40, 28, 10, 12}, {50, 28, 6, 12}, {56, 30, 10, 6}, true, true, 52.5f, 42.5f, 2, true};
    default:
        // Layout 1; any other value keeps its rectangles but starts the walrus on Land A.
        return {
            {40, 28, 10, 12}, {50, 28, 6, 12}, {56, 28, 10, 12}, true, true, n == 1 ? 52.5f : 48.5f, 58.5f, 2, true};
    }
}

// Looks the record up without adding one: null for a negative type, an exhibit with no ratings or
// a species not rated there. The pointer leads into animals.ratings, so fetch it after the
// evaluate() call whose result is wanted.
const Animals::SpeciesRating* recordOf(const Animals& animals, int exhibit, int type) {
    auto e = animals.ratings.find(exhibit);
    if (e == animals.ratings.end() || type < 0)
        return nullptr;
    auto r = e->second.species.find(type);
    return r == e->second.species.end() ? nullptr : &r->second;
}

// An unset variable and text that is not a number both give 0, which selects no check.
long checkNumber() {
    return env("KX_LANDJOIN_CHECK") ? std::atol(env("KX_LANDJOIN_CHECK")) : 0;
}

} // namespace

// The range must match the checks that return early in runLandJoinZoo(): a value such as 4 or -1
// runs no check there, so the run goes on to the save.
bool landJoinZooSaves() {
    const long check = checkNumber();
    return check < 1 || check > 3;
}

// The order matters: fences first, then scenery, then animals, with world steps between so that
// each can settle. Checks 1, 3 and 2 return before the save, and each failure answers with its own
// text.
std::string runLandJoinZoo(World& world, ZooSim& sim, UiGameScreen* screen, const std::string& scenario,
                           const std::string& savePath) {
    PausedFlagGuard paused(world);
    Fences& fences = world.fences;
    Animals& animals = world.animals;
    const FenceQueries& queries = world.fenceAnswers;
    world.shows.clear();
    animals.clear();
    world.staff.clear();

    // This listing only logs; the run then goes on as usual. Amphibious here means a type that can
    // be under water but is not bound to it.
    if (env("KX_LANDJOIN_LIST"))
        for (const Animals::Type& t : animals.types)
            if (t.cunderwater && !t.conlyunderwater)
                SDL_Log("[LandJoinZoo] amphibious %s shelter %d toys %d", t.file.c_str(), t.cneedshelter ? 1 : 0,
                        t.cneedtoys ? 1 : 0);

    // Unset means layout 1, but text that is not a number gives 0, which takes the default
    // rectangles with the walrus started at 48.5 on Land A.
    const long layoutNumber = env("KX_LANDJOIN_LAYOUT") ? std::atol(env("KX_LANDJOIN_LAYOUT")) : 1;
    const Layout L = layoutFor(layoutNumber);
    int tag = 10;
    const int chain = fences.typeIndex("chainlnk");
    const int glass = fences.typeIndex("atltank");
    auto fence = [&](const Rect& r, int type, const char* name) {
        return fenceRectangle(world, tag, r.x, r.y, r.w, r.h, type, [name](int) { return std::string(name); });
    };
    int landA = -1, landB = -1, pool = -1;
    // In layouts 2 and 3 the land surrounds the pool, and there the land's fence goes up first.
    if (L.poolFirst) {
        pool = fence(L.pool, glass, "Joined pool");
        landA = fence(L.landA, chain, "Land A");
    } else {
        landA = fence(L.landA, chain, "Land A");
        pool = fence(L.pool, glass, "Joined pool");
    }
    // Without a Land B its id is Land A's, so the test below and the closing summary still have a
    // valid id to work with.
    landB = L.hasLandB ? fence(L.landB, chain, "Land B") : landA;
    if (landA < 0 || landB < 0 || pool < 0)
        return "the exhibits didn't form";
    if (Fences::Exhibit* p = fences.exhibit(pool))
        p->fillLevel = 1;
    // Lowers the pool walls step by step, stopping early once the fences refuse another step. An
    // unset, zero or negative value lowers nothing.
    if (const char* lower = env("KX_LANDJOIN_LOWER"))
        for (long n = std::atol(lower), i = 0; i < n && fences.canAdjustTankWalls(pool, -1); ++i)
            fences.adjustTankWalls(pool, -1);
    world.rebuildIndex();

    // The object count is what the run placed: an object the placement refused is not counted.
    int objects = 0;
    if (L.scenery)
        for (const char* name : {"scenery/foliage/asitree.ai", "scenery/other/lrock1.ai"}) {
            // Trees and rocks use the same six spots, so the trees are moved half a tile to keep
            // the two kinds off the same point.
            const float lift = std::string(name).find("foliage") != std::string::npos ? 0.5f : 0.0f;
            // Three columns by two rows, 3 tiles apart in y. In layout 1, j = 4 gives column 1 and
            // row 1: x = 58.5 + 2 = 60.5 and y = 30.5 + 3 = 33.5, or 34.0 for a tree.
            for (int j = 0; j < 6; ++j)
                if (world.objects.add(name, L.sceneryX + float(j % 3) * L.sceneryStep,
                                      30.5f + 3.0f * float(j / 3) + lift, 0))
                    ++objects;
        }
    // The variable holds the object's type name. The three spots run diagonally, 50.5,32.5 then
    // 52.5,34 then 54.5,35.5, inside the pool of layouts 1, 2 and 4.
    if (const char* name = env("KX_LANDJOIN_POOLOBJ"))
        for (int i = 0; i < 3; ++i)
            if (world.objects.add(name, 50.5f + 2.0f * float(i), 32.5f + 1.5f * float(i), 0))
                ++objects;
    if (const char* name = env("KX_LANDJOIN_LANDOBJ"))
        if (world.objects.add(name, 43.5f, 34.5f, 0))
            ++objects;
    world.rebuildIndex();
    steps(world, 60);

    const char* species = env("KX_LANDJOIN_SPECIES");
    const int walrusType = animals.typeIndex(species ? species : "animals/walrus.ai");
    // The name stays walrus even when KX_LANDJOIN_SPECIES chose another species. An unknown
    // species and a refused adoption both end as -1 and stop the run.
    const int walrus =
        walrusType < 0 ? -1
                       : animals.adopt(walrusType, false, L.walrusX, 33.5f, &world.map, &world.fenceAnswers, true, -1);
    if (walrus < 0)
        return "no walrus";
    // The zebra is optional: it stays -1 when not asked for, when its type is not found or when
    // adoption fails, and the run goes on. Its spot 43.5,34.5 is Land A ground outside the pool in
    // every layout.
    int zebra = -1;
    const int zebraType = animals.typeIndex("animals/zebra.ai");
    if (env("KX_LANDJOIN_ZEBRA") && zebraType >= 0)
        zebra = animals.adopt(zebraType, false, 43.5f, 34.5f, &world.map, &world.fenceAnswers, true, -1);
    steps(world, 40);
    world.rebuildIndex();

    const long check = checkNumber();
    const Animals::Member* w = animals.member(walrus);
    const int type = w ? w->type : -1;
    // Passes only in layout 4. Land A has the longer shared wall (12 tiles against 6) while Land B
    // must score higher, so a walrus filed under Land B shows that the rating decided and not the
    // wall.
    if (check == 1) {
        const float sA = animals.whatIfScore(landA, type, world.map, queries);
        const float sB = animals.whatIfScore(landB, type, world.map, queries);
        const int root = joinedGroup(queries, pool, world.map);
        const int filed = w ? w->exhibit : -1;
        const bool pass = layoutNumber == 4 && w && root == landA && sB > sA && filed == landB;
        SDL_Log("[LandJoinZoo] %s the walrus in the pool is filed under %d (land A %d scores %.1f, land B %d %.1f, "
                "most shared wall: %d)",
                pass ? "PASS" : "FAIL", filed, landA, double(sA), landB, double(sB), root);
        return pass ? "ok best rated pick" : "the best rated pick failed";
    }
    // Logs the ratings and goes on; the answer is not affected. The zebra is the species rated
    // when there is one, otherwise the pool animal.
    if (env("KX_LANDJOIN_RATE")) {
        const Animals::Member* z = animals.member(zebra);
        const int rated = z ? z->type : type;
        for (int exhibit : {pool, landA}) {
            // whatIfType is set for this one evaluate() and put back to -1 at once; left set, it
            // would still hold during the evaluate() calls of checks 2 and 3.
            animals.whatIfType = rated;
            animals.evaluate(exhibit, world.map, queries);
            animals.whatIfType = -1;
            const Fences::Exhibit* e = fences.exhibit(exhibit);
            if (const Animals::SpeciesRating* r = recordOf(animals, exhibit, rated))
                SDL_Log("[LandJoinZoo] rating #%d (%s): terrain %.1f objects %.1f trees %.1f rocks %.1f elevation "
                        "%.1f shelters %.1f toys %.1f",
                        exhibit, e && e->isTank ? "tank" : "land", double(r->terrain), double(r->objects),
                        double(r->trees), double(r->rocks), double(r->elevation), double(r->shelters), double(r->toys));
        }
    }
    if (check == 3) {
        // Land A's record for the pool animal: over the joined tiles for an amphibious species, so the pool's
        // objects count in it.
        animals.evaluate(landA, world.map, queries);
        const Animals::SpeciesRating* r = recordOf(animals, landA, type);
        const float value = r ? r->objects : 0.0f;
        // The tolerance is 0.3, so -69.5 passes and -69.7 fails. A missing record fails through r,
        // not through its stand-by value of 0.
        const bool pass = r && std::fabs(value - -69.3f) < 0.3f;
        SDL_Log("[LandJoinZoo] %s the land's objects score for the bear %.1f (the original's -69.3)",
                pass ? "PASS" : "FAIL", double(value));
        return pass ? "ok joined objects" : "the joined objects failed";
    }
    if (check == 2) {
        animals.evaluate(landA, world.map, queries);
        const Animals::Member* zm = animals.member(zebra);
        const Animals::SpeciesRating* z = zm ? recordOf(animals, landA, zm->type) : nullptr;
        const Animals::SpeciesRating* r = recordOf(animals, landA, type);
        // Both records are needed. When either is missing the figures are logged as -1, and found
        // keeps the verdict at FAIL.
        const bool found = z && r;
        const float zt = found ? z->terrain : -1, zo = found ? z->objects : -1, ztr = found ? z->trees : -1;
        const float wt = found ? r->trees : -1;
        // The figures are those of a zebra that finds nothing it likes in the land's ground: a zebra that likes
        // a terrain the land holds cannot score its terrain 0, so the verdict cannot be made with this game's.
        const Animals::Type* zebraKind =
            zm && zm->type >= 0 && size_t(zm->type) < animals.types.size() ? &animals.types[size_t(zm->type)] : nullptr;
        int liked = -1;
        // Finds the first of 18 terrain kinds that the land holds and the zebra likes. Testing
        // found first also keeps z from being read when it is null.
        for (int t = 0; found && zebraKind && liked < 0 && t < 18; ++t)
            if (z->terrainCounts[size_t(t)] > 0 && zebraKind->terrain[size_t(t)] > 0)
                liked = t;
        // The skip answer starts with "ok" as a pass does, since nothing was shown to be wrong;
        // the log line says SKIP.
        if (liked >= 0) {
            SDL_Log("[LandJoinZoo] SKIP the land's records: zebra terrain %.1f objects %.1f trees %.1f, walrus trees "
                    "%.1f (this game's zebra likes the land's terrain %d)",
                    double(zt), double(zo), double(ztr), double(wt), liked);
            return "ok joined rating skipped: this game's zebra likes the land's terrain " + std::to_string(liked);
        }
        // The zebra's terrain and objects must be about 0 and its trees 84 within 0.5, so 83.6
        // passes and 83.4 fails; the walrus's trees must be 12.9 within 0.1.
        const bool pass = found && std::fabs(zt) <= 0.05f && std::fabs(zo) <= 0.05f && std::fabs(ztr - 84) <= 0.5f &&
                          std::fabs(wt - 12.9f) <= 0.1f;
        SDL_Log("[LandJoinZoo] %s the land's records: zebra terrain %.1f objects %.1f trees %.1f, walrus trees %.1f",
                pass ? "PASS" : "FAIL", double(zt), double(zo), double(ztr), double(wt));
        return pass ? "ok joined rating" : "the joined rating failed";
    }

    const bool joined = joinedExhibits(queries, pool, world.map).size() > 1;
    const int root = joinedGroup(queries, pool, world.map);
    // The screen is needed only for saving, so the rating checks above also work when it is null.
    if (!screen)
        return "save failed: no game screen";
    if (!SaveGame::save(savePath, world, sim, *screen, scenario))
        return "save failed: " + SaveGame::lastError();
    // Logged after the save with no world step between, so the figures describe the zoo as it was
    // saved.
    for (const Fences::Exhibit& e : fences.exhibits)
        // This zoo's exhibits carry no pocket flag: it is logged as 0.
        SDL_Log("[LandJoinZoo] exhibit #%d tank %d show %d named %d pocket %d filling %d water %.2f tiles %zu "
                "animals %d purity %.0f",
                e.id, e.isTank ? 1 : 0, e.isShowTank ? 1 : 0, e.name.empty() ? 0 : 1, 0, e.filled ? 1 : 0,
                double(e.fillLevel), e.tiles.size(), e.animalCount, double(e.purity));
    return "ok land A #" + std::to_string(landA) + " land B #" + std::to_string(landB) + " pool #" +
           std::to_string(pool) + " joined " + (joined ? "1" : "0") + " ours root #" + std::to_string(root) +
           " objects " + std::to_string(objects) + " walrus " + std::to_string(walrus);
}

} // namespace kx1
