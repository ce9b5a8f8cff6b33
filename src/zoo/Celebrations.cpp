/*
 * Runs the calendar's celebrations in two separate flows that meet in one shared state. The date
 * flow compares the date with the last one seen, sends news and flyers once per new date, and on
 * every call dresses guests and buildings that have not been dressed yet, recording old and new
 * colours so that they can be put back. The time flow ages the firework bursts and starts new ones
 * while the date flow has them switched on. Drawing reads the bursts without changing them and
 * turns them into a single batch of triangles.
 */
#include "zoo/Celebrations.h"

#include "foundation/Extras.h"
#include "render/RenderScale.h"

#include <algorithm>
#include <cmath>

namespace kx1 {

namespace {

constexpr float kPi = 3.14159265358979323846f;

// The fireworks' own linear congruential generator: a number in [0, 1) from the top 24 bits of each step.
float nextRandom(uint32_t& seed) {
    // Unsigned arithmetic wraps at 32 bits, which is the generator's modulus. The 24 bits kept fit
    // a float exactly, so the result stays below 1.
    seed = seed * 1664525u + 1013904223u;
    return static_cast<float>(seed >> 8) / 16777216.0f;
}

// Red sits in the low byte, so rgba(255, 70, 60) gives 0xFF3C46FF. Batch::colour ignores the alpha
// byte and takes its alpha from a factor instead.
constexpr uint32_t rgba(uint32_t r, uint32_t g, uint32_t b, uint32_t a = 255) {
    return r | (g << 8) | (b << 16) | (a << 24);
}

const uint32_t kBurstColours[6] = {rgba(255, 70, 60),  rgba(255, 200, 60),  rgba(120, 230, 90),
                                   rgba(90, 160, 255), rgba(240, 110, 230), rgba(255, 255, 230)};
const uint32_t kWarmWhite = rgba(255, 250, 235);

// One batch of coloured triangles for the whole frame of fireworks.
class Batch {
public:
    // Clearing keeps the vector's capacity, so a vector reused from frame to frame seldom
    // allocates. The batch only refers to it, so the vector must outlive the batch.
    explicit Batch(std::vector<SDL_Vertex>& vertices) : v_(vertices) { v_.clear(); }

    // The clamp matters because callers pass factors above 1 and, for a burst past its lifetime,
    // below 0; converting such a float to Uint8 would be undefined.
    static SDL_Color colour(uint32_t rgb, float alphaFactor) {
        const float a = std::clamp(alphaFactor, 0.0f, 1.0f) * 255.0f;
        return {static_cast<Uint8>(rgb & 0xFF), static_cast<Uint8>((rgb >> 8) & 0xFF),
                static_cast<Uint8>((rgb >> 16) & 0xFF), static_cast<Uint8>(a)};
    }
    void vertex(float x, float y, SDL_Color c) { v_.push_back({{x, y}, c, {0, 0}}); }
    void triangle(SDL_FPoint a, SDL_FPoint b, SDL_FPoint c, SDL_Color ca, SDL_Color cb, SDL_Color cc) {
        vertex(a.x, a.y, ca);
        vertex(b.x, b.y, cb);
        vertex(c.x, c.y, cc);
    }
    void square(float x, float y, float half, SDL_Color c) {
        const SDL_FPoint p0{x - half, y - half}, p1{x + half, y - half}, p2{x + half, y + half}, p3{x - half, y + half};
        triangle(p0, p1, p2, c, c, c);
        triangle(p0, p2, p3, c, c, c);
    }
    // Full width at the head, 0.4 of it fading to nothing at the tail.
    void streak(SDL_FPoint tail, SDL_FPoint head, float width, SDL_Color c, float minLength) {
        const float dx = head.x - tail.x, dy = head.y - tail.y;
        const float length = std::sqrt(dx * dx + dy * dy);
        // Written as a negation so that a NaN length is refused too. With a positive minimum it
        // also keeps the divisions below from dividing by zero.
        if (!(length >= minLength))
            return;
        // The unit normal of the streak; the corners lie on both sides of the line along it. A
        // width of 10 puts the head corners 5 away and the tail corners 2 away.
        const float nx = -dy / length, ny = dx / length;
        const float hw = width / 2, tw = 0.4f * width / 2;
        SDL_Color clear = c;
        clear.a = 0;
        const SDL_FPoint h0{head.x + nx * hw, head.y + ny * hw}, h1{head.x - nx * hw, head.y - ny * hw};
        const SDL_FPoint t0{tail.x + nx * tw, tail.y + ny * tw}, t1{tail.x - nx * tw, tail.y - ny * tw};
        triangle(h0, h1, t1, c, c, clear);
        triangle(h0, t1, t0, c, clear, clear);
    }
    void glow(float x, float y, float radius, SDL_Color c) {
        SDL_Color rim = c;
        rim.a = 0;
        // A fan of twelve triangles of 30 degrees each; the renderer blends from the opaque centre
        // to the clear rim, which gives a soft disc without a texture.
        for (int k = 0; k < 12; ++k) {
            const float a0 = 2 * kPi * k / 12, a1 = 2 * kPi * (k + 1) / 12;
            triangle({x, y}, {x + radius * std::cos(a0), y + radius * std::sin(a0)},
                     {x + radius * std::cos(a1), y + radius * std::sin(a1)}, c, rim, rim);
        }
    }

private:
    std::vector<SDL_Vertex>& v_;
};

// One snapshot keyed by id, so that restoring looks each guest up instead of searching the list
// every time. It is empty when the hook is unset.
std::map<int32_t, Celebrations::Zoo::Guest> guestsById(Celebrations::Zoo& zoo) {
    std::map<int32_t, Celebrations::Zoo::Guest> out;
    if (zoo.guests)
        for (const Celebrations::Zoo::Guest& g : zoo.guests())
            out[g.id] = g;
    return out;
}

} // namespace

Celebrations::State& Celebrations::state() {
    static State s;
    return s;
}

// Months count from 0 and days from 1 in all the date tests, so month 11 is December.
bool Celebrations::isNewYear(int day, int month) {
    return (month == 11 && day == 31) || (month == 0 && day == 1);
}

bool Celebrations::isValentines(int day, int month) {
    return month == 1 && day == 14;
}

bool Celebrations::isHalloween(int day, int month) {
    return month == 9 && day == 31;
}

bool Celebrations::isHalloweenWeek(int day, int month) {
    return month == 9 && day >= 24 && day <= 31;
}

bool Celebrations::isChristmasWeek(int day, int month) {
    return month == 11 && day >= 18 && day <= 25;
}

// The first of January of year 1 is no birthday, as no year has been completed yet.
bool Celebrations::isBirthday(int day, int month, int year) {
    return month == 0 && day == 1 && year >= 2;
}

std::string Celebrations::news(int day, int month, int year) {
    if (month == 11 && day == 28)
        return "New Year is three days away. Look to the skies as the old year ends.";
    // The running year's number is the age reached on the coming first of January: on 29 December
    // of year 1 the zoo is about to turn 1, and the fireworks follow in year 2.
    if (month == 11 && day == 29)
        return "Your zoo turns " + std::to_string(year) + (year == 1 ? " year old" : " years old") +
               " in three days. There will be fireworks to mark it.";
    if (month == 11 && day == 15)
        return "Christmas week starts in three days. Santa will be flying over the zoo.";
    if (month == 1 && day == 11)
        return "Valentine's Day is three days away. Your guests are dressing for it.";
    if (month == 9 && day == 21)
        return "Halloween week starts in three days. Keep an eye out for witches.";
    return {};
}

Celebrations::ColourSpec Celebrations::coloursOf(int day, int month) {
    if (isHalloween(day, month))
        return {true, true, 10, 2, 11, 7, 5};
    if (isValentines(day, month))
        return {true, false, 8, 0, 0, 0, 0};
    return {};
}

void Celebrations::update(Zoo& zoo, int day, int month, int year,
                          const std::function<void(const std::string&)>& newsLine) {
    State& s = state();
    // With the switch off, colours are put back once and the celebration state is cleared. Setting
    // lastDay to -1 makes the current date count as new when the switch comes back on, so its news
    // and flyers are sent then.
    if (!ExtraFlags::celebrations) {
        if (s.current.any() || !s.guestColours.empty() || !s.buildingColours.empty()) {
            restoreColours(zoo);
            s.current = {};
        }
        s.fireworksOn = false;
        s.bursts.clear();
        s.lastDay = -1;
        return;
    }

    // Days stay below 40 and months below 13, so each date gets its own key: 31 October of year 2
    // is 31 + 360 + 1040 = 1431.
    const int32_t key = static_cast<int32_t>(int64_t(day) + 40 * int64_t(month) + 520 * int64_t(year));
    if (key != s.lastDay) {
        s.lastDay = key;
        if (std::string line = news(day, month, year); !line.empty() && newsLine)
            newsLine(line);
        auto launch = [&](int32_t type, const std::string& sound, int attenuation) {
            if (zoo.launch)
                zoo.launch(type, sound, attenuation);
        };
        if (isNewYear(day, month))
            launch(5082, "sounds/biplane.wav", 1000);
        if (isBirthday(day, month, year)) {
            // The countdown restarts only when the fireworks were off, so the first burst comes
            // with the next time step and a running show keeps its rhythm.
            if (!s.fireworksOn)
                s.nextBurst = 0;
            s.fireworksOn = true;
        } else {
            // Bursts already in the air are left to finish; updateFireworks goes on ageing them.
            s.fireworksOn = false;
        }
        if (isHalloweenWeek(day, month))
            launch(5084, "", 0);
        if (isChristmasWeek(day, month))
            launch(5083, "sounds/sleigh.wav", 0);
    }

    const ColourSpec spec = coloursOf(day, month);
    // The old colours must go back before the new set is applied, because applyColours skips
    // whoever is already recorded and would leave them in the previous holiday's colours.
    if (spec != s.current) {
        restoreColours(zoo);
        s.current = spec;
    }
    // Runs on every call, not just on a new date, so that guests and buildings added during the
    // holiday are dressed as well.
    if (s.current.any())
        applyColours(zoo, s.current);
}

void Celebrations::applyColours(Zoo& zoo, const ColourSpec& spec) {
    State& s = state();
    if (spec.guests && zoo.guests) {
        for (const Zoo::Guest& g : zoo.guests()) {
            // Dressing a recorded guest again would store the holiday colours as the old ones and
            // lose the real ones.
            if (!g.validType || s.guestColours.count(g.id))
                continue;
            GuestColours c{g.colourA, g.colourB, spec.guestColour, g.female ? spec.femaleColour : spec.maleColour};
            if (zoo.setGuestColours)
                zoo.setGuestColours(g.id, c.newA, c.newB);
            s.guestColours[g.id] = c;
        }
    }
    // All four hooks are needed, since a building is recoloured only if its slots can be read
    // before and after.
    if (spec.buildings && zoo.buildings && zoo.colourSlots && zoo.slots && zoo.setColour) {
        for (int32_t id : zoo.buildings()) {
            if (s.buildingColours.count(id))
                continue;
            const int slotCount = zoo.colourSlots(id);
            if (slotCount <= 0)
                continue;
            BuildingColours c;
            c.oldSlots = zoo.slots(id);
            zoo.setColour(id, 0, spec.buildingColour0);
            if (slotCount >= 2)
                zoo.setColour(id, 1, spec.buildingColour1);
            // Read back rather than assumed, so that restoreColours compares with exactly what the
            // object held after the change.
            c.newSlots = zoo.slots(id);
            s.buildingColours[id] = std::move(c);
        }
    }
}

void Celebrations::restoreColours(Zoo& zoo) {
    State& s = state();
    if (!s.guestColours.empty()) {
        const auto guests = guestsById(zoo);
        for (const auto& [id, c] : s.guestColours) {
            auto g = guests.find(id);
            // A guest whose colours were changed meanwhile keeps them.
            if (g != guests.end() && g->second.colourA == c.newA && g->second.colourB == c.newB && zoo.setGuestColours)
                zoo.setGuestColours(id, c.oldA, c.oldB);
        }
    }
    if (zoo.slots && zoo.colourSlots && zoo.setColour) {
        for (const auto& [id, c] : s.buildingColours) {
            // A building recoloured since then, or gone, no longer matches the recorded slots and
            // is left alone.
            if (zoo.slots(id) != c.newSlots)
                continue;
            const int slotCount = zoo.colourSlots(id);
            // Slots that the old vector did not cover are set to -1: with old slots {4} and three
            // slots in the type, the calls set 4, -1 and -1. The setSlots call after the loop then
            // brings back the old vector's exact length.
            for (int i = 0; i < slotCount; ++i)
                zoo.setColour(id, i, static_cast<size_t>(i) < c.oldSlots.size() ? c.oldSlots[size_t(i)] : -1);
            if (zoo.setSlots)
                zoo.setSlots(id, c.oldSlots);
        }
    }
    s.guestColours.clear();
    s.buildingColours.clear();
}

// Leaves the current colour spec in place, so the next update on the same date finds no records
// and dresses everyone again.
void Celebrations::removeColours(Zoo& zoo) {
    restoreColours(zoo);
}

// Drops the colour records without putting any colours back, so call removeColours first if the
// zoo lives on. The firework seed is carried over.
void Celebrations::reset() {
    State& s = state();
    const uint32_t seed = s.fireworkSeed;
    s = State{};
    s.fireworkSeed = seed;
}

void Celebrations::updateFireworks(float elapsed) {
    if (!(elapsed > 0))
        return;
    State& s = state();
    // Existing bursts age before new ones are added, because a new burst is given its age directly
    // and must not be aged twice.
    for (Burst& b : s.bursts)
        b.age += elapsed;
    s.bursts.erase(std::remove_if(s.bursts.begin(), s.bursts.end(), [](const Burst& b) { return b.age >= b.lifetime; }),
                   s.bursts.end());
    if (!s.fireworksOn || !ExtraFlags::celebrations)
        return;
    s.nextBurst -= elapsed;
    // One long step can owe several bursts, and the cap bounds how many it adds. With 0.1 left and
    // a step of 0.15, the countdown reaches -0.05 and the burst starts at age 0.05, as if it had
    // begun on time.
    while (s.nextBurst <= 0 && s.bursts.size() < maxBursts) {
        // Seven draws in a fixed order, one per trait, and an eighth for the gap; adding or moving
        // a draw changes every later burst.
        float r[7];
        for (float& value : r)
            value = nextRandom(s.fireworkSeed);
        Burst b;
        b.x = 0.12f + 0.76f * r[0];
        b.y = 0.08f + 0.30f * r[1];
        b.lifetime = 1.85f + 0.8f * r[2];
        b.size = 0.2f + 0.12f * r[3];
        // The cast drops the fraction, giving 34 to 55 sparks.
        b.sparks = 34 + static_cast<int32_t>(22 * r[4]);
        b.angle = 2 * kPi * r[5];
        b.colour = kBurstColours[static_cast<int>(6 * r[6]) % 6];
        b.age = -s.nextBurst;
        s.bursts.push_back(b);
        s.nextBurst += 0.25f + 0.25f * nextRandom(s.fireworkSeed);
    }
}

void Celebrations::drawFireworks(SDL_Renderer* renderer, const SDL_Rect& view) {
    State& s = state();
    if (s.bursts.empty() || !renderer || view.w <= 0 || view.h <= 0 || !ExtraFlags::celebrations)
        return;
    thread_local std::vector<SDL_Vertex> vertices;
    Batch batch(vertices);
    const float W = static_cast<float>(view.w), H = static_cast<float>(view.h);
    // The base unit for widths and glows: 6 at a view height of 1080, and never under 3, so that
    // small views still show the sparks.
    const float px = std::max(H / 180.0f, 3.0f);
    for (const Burst& b : s.bursts) {
        const float cx = view.x + b.x * W, cy = view.y + b.y * H;
        // For its first 0.45 seconds a burst is a rising rocket. It starts 0.3 of the view height
        // below the centre and slows as it climbs; halfway through that time it is only 0.075
        // below.
        if (b.age < 0.45f) {
            const float t = b.age / 0.45f;
            const float headY = cy + 0.3f * H * (1 - t) * (1 - t);
            batch.streak({cx, headY + 0.06f * H}, {cx, headY}, 0.8f * px, Batch::colour(kWarmWhite, 229 / 255.0f),
                         0.5f * px);
            batch.square(cx, headY, 0.5f * px, Batch::colour(kWarmWhite, 1));
            continue;
        }
        const float e = b.age - 0.45f;
        // Falls from 1 at the explosion to 0 at the end of the lifetime. Lifetimes start at 1.85,
        // so the divisor is at least about 1.4.
        const float fade = 1 - e / (b.lifetime - 0.45f);
        // The spread is quick at first and levels off, reaching about 95 percent of its limit
        // after one second, while the drop G grows with the square of the time.
        const float R = (1 - std::exp(-3 * e)) * H * b.size / 3;
        const float G = 0.06f * H * e * e;
        if (e < 0.25f)
            batch.glow(cx, cy, (4 + 16 * e) * px, Batch::colour(kWarmWhite, 0.75f * (1 - 4 * e)));
        batch.glow(cx, cy + G / 2, 1.1f * R + 4 * px, Batch::colour(b.colour, 0.1f * fade));
        for (int i = 0; i < b.sparks; ++i) {
            const float a = b.angle + 2 * kPi * i / b.sparks;
            // A repeatable pseudo-random fraction made from the spark's index and the burst's
            // angle. Each spark keeps its own reach from frame to frame without being stored and
            // without using up draws of the generator.
            const double jitter = std::sin(12.9898 * i + 78.233 * b.angle) * 43758.5469;
            const float h = static_cast<float>(jitter - std::floor(jitter));
            const float r = (0.55f + 0.45f * h) * R;
            const float hx = cx + r * std::cos(a), hy = cy + r * std::sin(a) + G;
            // At most half the spark's reach, so a young streak does not extend back through the
            // centre.
            const float L = std::min(0.07f * H, 0.5f * r);
            batch.streak({hx - L * std::cos(a), hy - L * std::sin(a) - 0.3f * G}, {hx, hy}, 0.7f * px,
                         Batch::colour(b.colour, fade), 0.5f * px);
            batch.glow(hx, hy, 1.6f * px, Batch::colour(b.colour, 0.35f * fade));
            batch.square(hx, hy, 0.45f * px,
                         Batch::colour(e < 0.25f ? kWarmWhite : b.colour, std::min(1.3f * fade, 1.0f)));
            // Late in the fade one spark in five twinkles, and the set changes 20 times a second:
            // at count 40 it is sparks 0, 5 and 10, at count 41 sparks 2, 7 and 12.
            if (fade < 0.45f && (7 * i + static_cast<int>(20 * b.age)) % 5 == 0)
                batch.square(hx, hy, 0.6f * px, Batch::colour(kWarmWhite, 1.8f * fade));
        }
    }
    if (vertices.empty())
        return;
    // Untextured geometry uses the renderer's draw blend mode; without blending the clear rims and
    // tails would show as solid colour.
    SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
    RenderScale::renderGeometry(renderer, nullptr, vertices.data(), static_cast<int>(vertices.size()), nullptr, 0);
}

int Celebrations::fireworkCount() {
    return static_cast<int>(state().bursts.size());
}

bool Celebrations::fireworksState() {
    return state().fireworksOn;
}

int Celebrations::colouredGuests() {
    return static_cast<int>(state().guestColours.size());
}

int Celebrations::colouredBuildings() {
    return static_cast<int>(state().buildingColours.size());
}

} // namespace kx1
