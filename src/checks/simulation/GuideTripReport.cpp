/*
 * Runs the world for a number of seconds and reports as text what the tour guides do in it. It
 * first lists the guides' exhibits and the viewing areas, then compares each guide's state at
 * every step with what was remembered from the step before, and so turns plain state into events:
 * a trip begun, a talk given, a trip ended without a group. The per-guide totals are printed last.
 * The caller's world is really played on, so it is not the same afterwards.
 */
#include "checks/simulation/GuideTripReport.h"

#include "objects/Fences.h"
#include "staff/Staff.h"
#include "world/World.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <set>
#include <sstream>

namespace kx1 {

namespace {

// What is remembered of one guide between steps. wasOnTrip is the state at the previous step,
// talked belongs to the current trip, and the counters run over the whole report.
struct GuideTrack {
    bool wasOnTrip = false;
    bool talked = false;
    int trips = 0, talks = 0, endedWithNoGroup = 0, groupSum = 0, largest = 0, toTanks = 0;
    std::set<int> exhibits;
};

// The type is checked against the list before it is used as an index, so a member with an unknown
// type is simply no guide.
bool isGuide(const Staff& staff, const Staff::Member& m) {
    return m.type >= 0 && static_cast<size_t>(m.type) < staff.types.size() &&
           staff.types[static_cast<size_t>(m.type)].kind == Staff::Guide;
}

int tileOf(float v) {
    return static_cast<int>(v);
}

} // namespace

std::string guideTripReport(World& world, int seconds) {
    std::ostringstream out;
    Staff& staff = world.staff;
    Fences& fences = world.fences;

    for (const Staff::Member& m : staff.members) {
        if (!isGuide(staff, m))
            continue;
        out << "guide " << m.id << " assigned to";
        for (int e : m.exhibits)
            out << " " << e;
        out << "\n";
    }
    for (const Fences::Exhibit& e : fences.exhibits) {
        out << "exhibit " << e.id << " " << e.name;
        if (e.name.empty())
            out << " (unnamed)";
        if (e.isTank)
            out << " tank";
        out << " animals " << e.animalCount << " viewing tiles " << world.guests.viewingTiles(e.id).size() << "\n";
    }
    // The areas are read from stored lists, so they are rebuilt first to match the exhibits as
    // they are now.
    world.rebuildViewingAreas();
    for (const Fences::Exhibit& e : fences.exhibits) {
        const std::vector<int> areas = staff.viewingAreas.areasOf(e.id);
        out << "exhibit " << e.id << " viewing areas " << areas.size() << "\n";
        int index = 0;
        for (int a : areas) {
            const ViewingAreas::Area& area = staff.viewingAreas.areas[static_cast<size_t>(a)];
            out << " area " << index++ << " view";
            for (const auto& [x, y] : area.tiles)
                out << " (" << x << "," << y << ")";
            out << " sees " << area.visible.size() << "\n";
        }
    }

    std::map<int, GuideTrack> tracks;
    // Thirty steps a second: 10 seconds give 300 updates but 301 looks, as the last pass only
    // observes the result of the final update.
    const int steps = seconds * 30;
    const Uint8* keys = SDL_GetKeyboardState(nullptr);
    for (int i = 0; i <= steps; ++i) {
        const int sec = i / 30;
        for (const Staff::Member& m : staff.members) {
            if (!isGuide(staff, m))
                continue;
            GuideTrack& t = tracks[m.id];
            const bool onTrip = m.task == Staff::Tour;
            const Fences::Exhibit* target = fences.exhibit(m.visitExhibit);
            // A trip starts when the guide's task becomes Tour, or when a talk has ended while the
            // task is still Tour, which is how back-to-back trips are told apart.
            const bool startsTrip = onTrip && (!t.wasOnTrip || (t.talked && !m.talking));
            // Must come before the block below, which clears talked for the new trip. A trip still
            // under way when the time is up is not counted here.
            if (t.wasOnTrip && !t.talked && !(onTrip && !startsTrip)) {
                ++t.endedWithNoGroup;
                out << sec << "s guide " << m.id << " trip over with no group\n";
            }
            if (startsTrip) {
                ++t.trips;
                t.talked = false;
                t.exhibits.insert(m.visitExhibit);
                if (target && target->isTank)
                    ++t.toTanks;
                out << sec << "s guide " << m.id << " trip to " << (target ? target->name : std::string("?"))
                    << (target && target->isTank ? " (tank)" : "") << " animals " << (target ? target->animalCount : 0)
                    << " from " << tileOf(m.x) << "," << tileOf(m.y) << " to " << m.goalX << "," << m.goalY << "\n";
            }
            // Counts a talk once, at its first step, with the group as large as it is then.
            if (onTrip && m.talking && !t.talked) {
                t.talked = true;
                ++t.talks;
                const int g = static_cast<int>(m.group.size());
                t.groupSum += g;
                t.largest = std::max(t.largest, g);
                out << sec << "s guide " << m.id << " talks to " << g << "\n";
            }
            t.wasOnTrip = onTrip;
            // Every 300 steps, so once in ten seconds from second 0 on.
            if (i % 300 == 0) {
                out << sec << "s guide " << m.id << " at " << tileOf(m.x) << "," << tileOf(m.y) << " job " << m.task
                    << " followers " << m.group.size() << (m.talking ? " speaking" : "") << "\n";
            }
        }
        if (i < steps)
            world.update(keys, 1.0f / 30, -1);
    }
    out << "guests " << world.guests.guests.size() << ", exhibits " << fences.exhibits.size() << "\n";
    for (const auto& [id, t] : tracks) {
        // Groups of 4, 6 and 5 give 15 / 3 = 5; a guide who never talked gets 0 instead of a
        // division by zero.
        const double average = t.talks > 0 ? static_cast<double>(t.groupSum) / t.talks : 0;
        out << "SUMMARY guide " << id << ": trips " << t.trips << ", talks " << t.talks << ", ended with no group "
            << t.endedWithNoGroup << ", average group " << average << ", largest " << t.largest << ", to tanks "
            << t.toTanks << ", exhibits " << t.exhibits.size() << ", over " << seconds << " s\n";
    }
    return out.str();
}

} // namespace kx1
