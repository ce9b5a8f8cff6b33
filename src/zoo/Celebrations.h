#pragma once
// Small events of the game calendar: a news line three days before each celebration, flyers crossing the
// sky (a biplane at New Year, a witch in Halloween week, the sleigh in Christmas week), fireworks on the
// zoo's birthday, and holiday colours on Halloween and Valentine's Day that dress the guests (and on
// Halloween the buildings) and are taken off again afterwards and before every save. All of it is cosmetic
// and gated by the "celebrations" switch; the fireworks draw from a generator of their own.
//
// The state is program-wide (one zoo runs at a time). The zoo is reached through a `Celebrations::Zoo` of
// hooks that its owner fills. Main thread only.

#include <SDL.h>

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace kx1 {

class World;

class Celebrations {
public:
    struct GuestColours {
        int32_t oldA = 0, oldB = 0, newA = 0, newB = 0;
    };
    struct BuildingColours {
        std::vector<int32_t> oldSlots, newSlots;
    };
    struct ColourSpec {
        bool guests = false;
        bool buildings = false;
        int32_t guestColour = 0;
        int32_t maleColour = 0;
        int32_t femaleColour = 0;
        int32_t buildingColour0 = 0;
        int32_t buildingColour1 = 0;
        bool operator==(const ColourSpec&) const = default;
        // Either flag or any colour is set.
        bool any() const { return !(*this == ColourSpec{}); }
    };
    struct Burst {
        float x = 0, y = 0; // centre as fractions of the view's width and height
        float age = 0;
        float lifetime = 0;
        float size = 0; // radius as a fraction of the view's height
        int32_t sparks = 0;
        float angle = 0;
        uint32_t colour = 0; // red in the low byte, then green, blue, alpha
    };
    // What the celebrations reach of the running zoo; the World fills it.
    struct Zoo {
        struct Guest {
            int32_t id = 0;
            bool validType = false;
            bool female = false;
            int32_t colourA = 0, colourB = 0; // the two outfit colour keys
        };
        std::function<std::vector<Guest>()> guests;
        std::function<void(int32_t id, int32_t colourA, int32_t colourB)> setGuestColours;
        // Ids of the placed objects whose kind is "building", in the objects' order.
        std::function<std::vector<int32_t>()> buildings;
        // The number of replaceable colour slots of the object's type; 0 when it has none.
        std::function<int(int32_t id)> colourSlots;
        // The object's current slot vector; empty when the object is gone.
        std::function<std::vector<int32_t>(int32_t id)> slots;
        std::function<void(int32_t id, int slot, int32_t colour)> setColour;
        // Makes the object's slot vector equal to the given one.
        std::function<void(int32_t id, const std::vector<int32_t>& slots)> setSlots;
        // Sends the flyer type with that id through the world's flyers.
        std::function<bool(int32_t typeId, const std::string& sound, int attenuation)> launch;
    };
    struct State {
        std::map<int32_t, GuestColours> guestColours;
        std::map<int32_t, BuildingColours> buildingColours;
        ColourSpec current;
        std::vector<Burst> bursts;
        bool fireworksOn = false;
        float nextBurst = 0;
        int32_t lastDay = -1;
        uint32_t fireworkSeed = 8193; // never reset: the fireworks go on with their own sequence
    };
    static constexpr size_t maxBursts = 24;

    static State& state();

    static bool isNewYear(int day, int month);
    static bool isValentines(int day, int month);
    static bool isHalloween(int day, int month);
    static bool isHalloweenWeek(int day, int month);
    static bool isChristmasWeek(int day, int month);
    static bool isBirthday(int day, int month, int year);
    static std::string news(int day, int month, int year);
    static void update(Zoo& zoo, int day, int month, int year, const std::function<void(const std::string&)>& news);
    // The date step on the running zoo: `update` over hooks that reach the world's guests, buildings and
    // flyers. Defined with the World.
    static void dayChanged(World& world, int day, int month, int year,
                           const std::function<void(const std::string&)>& news);
    static Zoo zooOf(World& world);
    static void updateFireworks(float elapsed);
    static void drawFireworks(SDL_Renderer* renderer, const SDL_Rect& view);
    static void applyColours(Zoo& zoo, const ColourSpec& spec);
    static void restoreColours(Zoo& zoo);
    static void removeColours(Zoo& zoo);
    static void reset();
    static int fireworkCount();
    static bool fireworksState();
    static int colouredGuests();
    static int colouredBuildings();
    // The colours of a date.
    static ColourSpec coloursOf(int day, int month);
};

} // namespace kx1
