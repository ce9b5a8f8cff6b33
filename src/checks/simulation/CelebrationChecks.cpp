// The celebration mode: a small zoo saved as the baseline, the New Year fireworks photographed by day and by
// night, and the celebration checks handed a year runner that plays the baseline for a year with the
// celebrations on or off and sums it up, with a hash trace of the zoo's state taken every game minute.

#include "checks/HandOffSuites.h"
#include "checks/PanelShots.h"
#include "foundation/Extras.h"
#include "gamescreen/UiGameScreen.h"
#include "zoo/Celebrations.h"
#include "zoo/Goals.h"
#include "zoo/ZooSim.h"

#include <SDL.h>

#include <array>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <sstream>

namespace kx1 {

namespace {

// Stages a celebration in the running zoo, photographs it, then hands yearSummary to the suite as
// a callback. The fixture is saved once under baselinePath, and yearSummary reloads that file
// before each year, so two years differ only in the celebrations switch. The random seed is set
// again for each year too, which makes their texts comparable character by character. Because
// loading a save can replace the running world, followWorld has to run after each load, before
// world is used again.
constexpr uint64_t kFnvBasis = 0xcbf29ce484222325ull;
constexpr uint64_t kFnvPrime = 0x100000001b3ull;

// The character is read as unsigned so that bytes above 127 are mixed in as 128 to 255 and not as
// sign-extended negative numbers. An empty text gives the basis itself.
uint64_t fnv1a(const std::string& text) {
    uint64_t h = kFnvBasis;
    for (unsigned char c : text) {
        h ^= c;
        h *= kFnvPrime;
    }
    return h;
}

// A fixed count of decimals gives equal values equal text, so the summaries can be compared as
// strings: 12.5 with 3 decimals becomes "12.500".
std::string fixed(double value, int decimals) {
    std::ostringstream s;
    s.setf(std::ios::fixed);
    s.precision(decimals);
    s << value;
    return s.str();
}

// The date the main loop gives the world and its flyers: the day counted from 1, the newest month and year.
struct ZooDate {
    // The month counts from 0 while the day and year count from 1, so the defaults mean 1 January
    // of year 1.
    int day = 1, month = 0, year = 1;
};
// The simulation counts days from 0 with a fraction: 0.75 is cut to 0 and gives day 1, 30.2 gives
// day 31. With no month in the books yet, the defaults for month and year stay.
ZooDate dateOf(const ZooSim& sim) {
    ZooDate d;
    d.day = static_cast<int>(sim.dayOfMonth) + 1;
    if (!sim.months.empty()) {
        d.month = sim.months.back().month;
        d.year = sim.months.back().year;
    }
    return d;
}

} // namespace

int PanelShots::celebrationChecks() {
    currentMode = "KX_CELEBRATION_CHECKS";
    ZooSim* sim = shell.zooSim ? shell.zooSim() : nullptr;
    // Everything the later steps call is tested here once; hud() is dereferenced below without
    // another test.
    if (!sim || !hud() || !shell.saveRunningZoo || !shell.loadSavedZoo) {
        SDL_Log("[PanelShots] the celebration checks need the program's books, the game screen and saving");
        closeTimings();
        return 1;
    }
    baselinePath = outDir + "/celebration-baseline.zoo";

    Guests& guests = world->guests;
    guests.clear();
    guests.entranceX = 25;
    guests.entranceY = 26;
    // Six guests are admitted with the values 0, 1, 2, 3, 0, 1, so the baseline holds a mixture of
    // them.
    for (int i = 0; i < 6; ++i)
        guests.admit(static_cast<double>(i % 4));
    if (!world->objects.add("scenery/building/aqgftshp.ai", 14.0f, 58.0f, 0))
        SDL_Log("[PanelShots] the celebration zoo's gift shop could not be placed");
    // The result is kept in a member because yearSummary refuses to run without a saved baseline,
    // and because it counts in the exit code at the end.
    baselineSaved = shell.saveRunningZoo(baselinePath);
    if (!baselineSaved)
        SDL_Log("[PanelShots] can't save the celebration baseline %s", baselinePath.c_str());
    if (shell.setPaused)
        shell.setPaused(true);

    // New Year of the second year, also the zoo's first birthday, by day and by night.
    const int shotsBefore = verdictFailures();
    {
        // The guards last until the end of this block, so the switch, the day-and-night flag and
        // the hour changed for the pictures do not leak into the checks.
        ValueGuard<bool> celebrations(ExtraFlags::celebrations, true);
        ValueGuard<bool> daynight(featureFlags().daynight);
        ValueGuard<double> hour(world->lightingHour());
        Celebrations::reset();
        // Day 1, month 0, year 2 is 1 January of the second year. The empty function means that no
        // news is posted.
        Celebrations::dayChanged(*world, 1, 0, 2, {});
        Celebrations::updateFireworks(0.9f);
        shot("celebration-fireworks-day");
        featureFlags().daynight = true;
        world->lightingHour() = 21.0;
        // The same show runs on from the day picture: 0.9 plus 0.4 puts the night picture 1.3
        // seconds in.
        Celebrations::updateFireworks(0.4f);
        shot("celebration-fireworks-night");
    }
    // The pictures leave fireworks state and a flyer behind; both are dropped before the suite
    // starts counting.
    Celebrations::reset();
    world->ambient.clear();
    const bool shotsWritten = verdictFailures() == shotsBefore;

    const std::function<std::string(bool)> summary = [this](bool on) { return yearSummary(on); };
    const int result = runCelebrationChecks(*world, *hud(), *sim, resources, outDir, summary);
    followWorld();
    ExtraFlags::celebrations = false;
    closeTimings();
    // The baseline and both pictures are files the run was told to write.
    return result != 0 || !baselineSaved || !shotsWritten ? 1 : 0;
}

// Returns one line of text in two parts split by '#'. What stands before it must be the same with
// the celebrations on or off; what follows may differ. An empty text means the baseline could not
// be played.
std::string PanelShots::yearSummary(bool celebrations, int steps) {
    ZooSim* sim = shell.zooSim ? shell.zooSim() : nullptr;
    if (!baselineSaved || !sim || !shell.loadSavedZoo || !shell.loadSavedZoo(resources, baselinePath))
        return {};
    followWorld();
    ExtraFlags::celebrations = celebrations;
    Celebrations::reset();
    if (shell.setPaused)
        shell.setPaused(false);
    // With the same seed for both years, one extra std::rand call made by a celebration would
    // shift the later draws and could show up in the trace.
    std::srand(7);

    // A keyboard state with no key held, as long as SDL's 512 scancodes.
    static const std::array<Uint8, 512> released{};
    uint64_t trace = 0x14650fb0739d0383ull;
    int mostGuests = 0, mostBuildings = 0;
    for (int i = 0; i < steps; ++i) {
        // The world gets the clock before its update, while the date below is read after the
        // simulation's update, so a day that turns in this step is seen in the same step.
        world->gameDay = world->gameDayClock = sim->dayClock();
        world->update(released.data(), 0.5f, 0.5f);
        sim->update(0.5);
        goals.update(0.5f);
        const ZooDate date = dateOf(*sim);
        world->zooDay = date.day;
        world->zooMonth = date.month;
        world->zooYear = date.year;
        world->ambient.day = date.day;
        world->ambient.month = date.month;
        // This is called on every half-second step and not only when the day turns; holding back
        // repeats on the same day is left to dayChanged.
        Celebrations::dayChanged(*world, date.day, date.month, date.year, [this](const std::string& text) {
            if (hud())
                hud()->postMessage(text, 0, 0, -1);
        });
        mostGuests = std::max(mostGuests, Celebrations::colouredGuests());
        mostBuildings = std::max(mostBuildings, Celebrations::colouredBuildings());
        // 120 steps of 0.5 seconds are 60 seconds. The first sample is taken at i = 0, after the
        // first step.
        if (i % 120 == 0) {
            double needs = 0;
            for (const Guests::Guest& g : world->guests.guests)
                needs += g.hunger + g.happiness + g.thirst;
            const std::string state = fixed(sim->cash, 3) + " " + fixed(sim->rating, 3) + " " + fixed(needs, 3) + " " +
                                      std::to_string(world->guests.guests.size());
            // Each sample is folded into the result of the earlier ones, so the order counts and a
            // passing difference still marks the final number, even if both years end alike.
            trace = (trace ^ fnv1a(state)) * kFnvPrime;
        }
    }

    const ZooDate date = dateOf(*sim);
    std::string out = fixed(sim->cash, 2) + " rating " + fixed(sim->rating, 2) + " date " + std::to_string(date.day) +
                      "/" + std::to_string(date.month) + "/" + std::to_string(date.year) + " guests " +
                      std::to_string(world->guests.guests.size()) + " animals " +
                      std::to_string(world->animals.members.size()) + " books";
    for (const ZooSim::Month& m : sim->months)
        out += " [" + std::to_string(m.month) + "/" + std::to_string(m.year) + " " + fixed(m.total(), 2) + " " +
               fixed(m.amounts[12], 2) + " " + fixed(m.amounts[13], 2) + "]";
    out += " goals";
    for (const Goals::Goal& g : goals.goalList)
        out += " " + g.section + ":" + std::to_string(g.state);
    out += " trace " + std::to_string(trace) + " buildings";
    Celebrations::Zoo zoo = Celebrations::zooOf(*world);
    // Both members are callbacks that may be empty, so they are tested before the loop calls them.
    if (zoo.buildings && zoo.slots)
        for (int32_t id : zoo.buildings()) {
            out += " [";
            for (int32_t colour : zoo.slots(id))
                out += std::to_string(colour) + ",";
            out += "]";
        }
    // The '#' ends the part that has to match. Run::year cuts there and reads the counts after it
    // by their exact wording.
    out += "#flyers sent " + std::to_string(world->ambient.launched) + " most guests recoloured " +
           std::to_string(mostGuests) + " most buildings recoloured " + std::to_string(mostBuildings);
    return out;
}

} // namespace kx1
