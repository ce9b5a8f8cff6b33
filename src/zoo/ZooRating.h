#pragma once
// The zoo rating, 0 to 100, from seven terms: the animals' health, the variety of kinds on show, the animals'
// and the guests' happiness, the zoo's value, the research done and the esthetics of what is built; an escape
// takes points off for a while. The shell rates the zoo every four seconds of unpaused play.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <utility>

namespace kx1 {

class Animals;
class Fences;
class PlacedObjects;
class Research;
class ResourceManager;
class WorldMap;
class Guests;

// What one rating saw and scored.
struct RatingTerms {
    int total = 0;
    int health = 0, variety = 0, animalTerm = 0, guestTerm = 0, valueTerm = 0, researchTerm = 0, esthetics = 0;
    int animals = 0, sick = 0, kinds = 0;
    int happinessSum = 0;
    int animalAverage = 0, guestAverage = 0, guests = 0;
    int64_t zooValue = 0;
    double estheticAverage = 0, estheticSum = 0;
    size_t coveredTiles = 0;
    int penalty = 0;
};

// The zoo systems a rating reads; any may be null and then adds nothing.
struct RatingZoo {
    const Animals* animals = nullptr;
    const Guests* guests = nullptr;
    const Fences* fences = nullptr;
    PlacedObjects* objects = nullptr;
    const WorldMap* map = nullptr;
    const Research* research = nullptr;
    ResourceManager* resources = nullptr;
    double cash = 0;
    // A placed object's footprint sides in half tiles as its type gives them (0 when unknown); unset, the
    // placed objects' own reading of the type file.
    std::function<std::pair<int, int>(int objectIndex)> footprint;
};

class ZooRating {
public:
    static constexpr int kindsTarget = 44;

    // Rates the zoo; the escape clock moves when an animal is loose.
    RatingTerms rate(const RatingZoo& zoo);
    // The rating clock: true when a rating is due this frame (four seconds of unpaused time or a forced one).
    bool due(bool paused, uint32_t nowMs);
    // A new game: no escape penalty carried over, and the first frame rates at once.
    void startGame();

    // The esthetic bonus of a type file (the values of ids 9503 to 9506 in "estheticbonus"), read once per name.
    int estheticBonus(ResourceManager* resources, const std::string& file);
    // Whether an object type's "[satisfies]" section names "fun", read once per type file.
    bool funObject(ResourceManager* resources, const std::string& file);
    // The catalogue cost of an item by name; 0 when unknown.
    int catalogueCost(const std::string& name);

    float ratingTimer = 0;
    bool ratingDue = false;
    double lastEscapeTime = -1e9;
    bool ticksKnown = false;
    uint32_t lastTicks = 0;

private:
    std::map<std::string, int> estheticCache_;
    std::map<std::string, bool> funCache_;
    std::map<std::string, int> costs_;
    bool costsBuilt_ = false;
};

// The program's one rating state.
ZooRating& zooRating();

} // namespace kx1
