// The zoo-wide operations of the rename cheats: fences, plants, buildings, cars, animals, dung and colours.

#include "foundation/IniReader.h"
#include "zoo/RenameCheats.h"

#include <algorithm>
#include <map>
#include <memory>

namespace kx1 {
namespace RenameCheats {

namespace {

// Answers of the definition tests by definition path, kept for the whole run.
std::map<std::string, bool>& foliageCache() {
    static std::map<std::string, bool> cache;
    return cache;
}

std::map<std::string, bool>& rubbleCache() {
    static std::map<std::string, bool> cache;
    return cache;
}

// Reads an integer of the definition's "characteristics/integers"; `missing` when it cannot be opened.
bool definitionTest(std::map<std::string, bool>& cache, const std::string& path, const char* key, int def,
                    bool missing) {
    // The path alone is the cache key; key, def and missing play no part in a hit. Each test
    // therefore needs its own map, or a foliage answer would be returned for a rubble question.
    auto cached = cache.find(path);
    if (cached != cache.end())
        return cached->second;
    bool answer = missing;
    if (ResourceManager* resources = hooks().resources) {
        std::unique_ptr<IniReader> reader(resources->getIniReader(path));
        if (reader)
            answer = reader->getIntOr("characteristics/integers", key, def) == 1;
    }
    // The fallback is cached as well: a path asked while there is no resource manager or reader
    // keeps `missing` until forgetDefinitionTests runs.
    cache.emplace(path, answer);
    return answer;
}

// An unset callback counts as an empty list, so the operations below can loop without testing for
// it.
std::vector<int> fencePieces(Zoo& zoo) {
    return zoo.fencePieces ? zoo.fencePieces() : std::vector<int>();
}

std::vector<Zoo::Object> objectsOf(Zoo& zoo) {
    return zoo.objects ? zoo.objects() : std::vector<Zoo::Object>();
}

int rubble(Zoo& zoo, const std::vector<int>& ids) {
    return zoo.rubbleObjects ? zoo.rubbleObjects(ids) : 0;
}

} // namespace

void forgetDefinitionTests() {
    foliageCache().clear();
    rubbleCache().clear();
}

// Gathers the pieces with life left, breaks them, then asks for their life again and counts those
// now at 0. With 10 pieces, 2 of them already at 0, the result is at most 8. Without a fenceLife
// callback every life reads 0 and nothing is broken.
int breakAllFences(Zoo& zoo) {
    auto life = [&](int piece) { return zoo.fenceLife ? zoo.fenceLife(piece) : 0.0f; };
    std::vector<int> pieces;
    for (int piece : fencePieces(zoo))
        if (life(piece) != 0.0f)
            pieces.push_back(piece);
    if (zoo.breakFence)
        for (int piece : pieces)
            zoo.breakFence(piece);
    return static_cast<int>(std::count_if(pieces.begin(), pieces.end(), [&](int p) { return life(p) == 0.0f; }));
}

// The list of worn pieces is complete before the first repair, and the result is its length; the
// pieces are not tested again afterwards.
int repairWornFences(Zoo& zoo) {
    std::vector<int> worn;
    for (int piece : fencePieces(zoo))
        if (zoo.fenceWorn && zoo.fenceWorn(piece))
            worn.push_back(piece);
    if (zoo.repairFence)
        for (int piece : worn)
            zoo.repairFence(piece);
    return static_cast<int>(worn.size());
}

int removeFoliage(Zoo& zoo) {
    int removed = 0;
    // Without a resource manager the pass is skipped, which also keeps definitionTest from caching
    // false for each object.
    if (hooks().resources) {
        std::vector<Zoo::Object> objects = objectsOf(zoo);
        // The walk goes from the last object to the first over a list of its own, so removals do
        // not disturb the iteration.
        for (auto it = objects.rbegin(); it != objects.rend(); ++it) {
            if (!definitionTest(foliageCache(), it->definition, "cfoliage", 0, false))
                continue;
            if (zoo.removeObject)
                zoo.removeObject(it->id);
            ++removed;
        }
    }
    // The index and the exhibits are brought up to date once after the whole pass, and just when
    // something was removed.
    if (removed > 0) {
        if (zoo.rebuildIndex)
            zoo.rebuildIndex();
        if (zoo.markExhibitDirty)
            zoo.markExhibitDirty(-1);
    }
    // The 300 is a flat sum, earned on every call whatever the number removed, even none.
    if (hooks().earnSales)
        hooks().earnSales(300);
    return removed;
}

int rubbleNeedBuildings(Zoo& zoo) {
    std::vector<int> ids;
    for (const Zoo::Object& object : objectsOf(zoo)) {
        // The part before the first slash decides: "fences/x" is skipped. A path without a slash
        // is compared whole, because find then returns npos.
        if (object.preview || object.typePath.substr(0, object.typePath.find('/')) == "fences")
            continue;
        if (!zoo.satisfiesNeed || !zoo.satisfiesNeed(object.definition))
            continue;
        // Both fallbacks say yes here, the reverse of the foliage test: an object counts unless
        // its definition gives "crubbleable" a value other than 1.
        if (definitionTest(rubbleCache(), object.definition, "crubbleable", 1, true))
            ids.push_back(object.id);
    }
    return rubble(zoo, ids);
}

int wreckCars(Zoo& zoo) {
    static constexpr int kCars[] = {6138, 6139, 6140, 6142, 6145, 6167};
    std::vector<int> ids;
    for (const Zoo::Object& object : objectsOf(zoo))
        if (std::find(std::begin(kCars), std::end(kCars), object.itemId) != std::end(kCars))
            ids.push_back(object.id);
    // The donation is one flat sum for the call, so wrecking one car or five earns the same 5500,
    // and wrecking none earns nothing.
    int wrecked = rubble(zoo, ids);
    if (wrecked > 0 && hooks().earnDonation)
        hooks().earnDonation(5500);
    return wrecked;
}

// Ids are collected first and removed afterwards, so the animal list is not walked while it
// changes. The result is the number collected.
int sellExpansionAnimals(Zoo& zoo) {
    std::vector<int> ids;
    if (zoo.animals)
        for (const Zoo::Animal& animal : zoo.animals())
            if (animal.expansionId == 1)
                ids.push_back(animal.id);
    if (zoo.removeAnimal)
        for (int id : ids)
            zoo.removeAnimal(id);
    return static_cast<int>(ids.size());
}

int dungToRocks(Zoo& zoo) {
    static const std::string kRock = "scenery/other/lrock1.ai";
    // The rock's art is checked before anything is touched; if it is missing, the dung stays where
    // it is.
    if (!zoo.objectArt || !zoo.objectArt(kRock))
        return 0;
    std::vector<Zoo::Pile> dung;
    if (zoo.piles)
        for (const Zoo::Pile& pile : zoo.piles())
            if (pile.kind == 1 && pile.typeName == "dinopoo")
                dung.push_back(pile);
    // The piles were copied whole, so the position is still at hand for the rock after the pile
    // itself has been removed.
    for (const Zoo::Pile& pile : dung) {
        if (zoo.removePile)
            zoo.removePile(pile.id);
        if (zoo.placeObject)
            zoo.placeObject(kRock, pile.x, pile.y, 0);
    }
    return static_cast<int>(dung.size());
}

void recolour(Zoo& zoo, int shirt, int secondMale, int secondFemale, int buildingSlot0, int buildingSlot1) {
    const int guests = zoo.guestCount ? zoo.guestCount() : 0;
    // Either guest callback being unset ends the loop at once, so the buildings below are still
    // coloured.
    for (int i = 0; i < guests && zoo.guest && zoo.setGuestColor; ++i) {
        std::optional<Zoo::Guest> guest = zoo.guest(i);
        if (!guest || !guest->typeValid)
            continue;
        // Slot 0 gets the same shirt colour for both sexes; slot 1 depends on the guest's sex.
        zoo.setGuestColor(i, 0, shirt);
        zoo.setGuestColor(i, 1, guest->female ? secondFemale : secondMale);
    }
    for (const Zoo::Object& object : objectsOf(zoo)) {
        if (object.category != "building" || !zoo.colorSlots || !zoo.setObjectColor)
            continue;
        // A building with one slot gets just the first colour, one with two or more gets both, and
        // further slots keep theirs.
        int slots = zoo.colorSlots(object.id);
        if (slots >= 1)
            zoo.setObjectColor(object.id, 0, buildingSlot0);
        if (slots >= 2)
            zoo.setObjectColor(object.id, 1, buildingSlot1);
    }
}

} // namespace RenameCheats
} // namespace kx1
