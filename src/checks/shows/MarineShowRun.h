#pragma once
// The marine show check suite's state and stages, shared by its two source files.

#include "checks/CheckKit.h"
#include "checks/ShowChecks.h"
#include "checks/shows/MarineShowChecks.h"

#include <functional>
#include <sstream>
#include <string>
#include <vector>

namespace kx1 {

class UiGameScreen;
class World;
class ZooSim;

namespace marine {

// Where the marine specialist is hired and put back: east of the show tank.
constexpr float kSpecialistX = 54.5f, kSpecialistY = 24.5f;

// Keeps the guests in the zoo for the run: every guest type's chance of leaving once done is 0 until it goes.
class GuestStayGuard {
public:
    explicit GuestStayGuard(Guests& guests);
    ~GuestStayGuard();
    GuestStayGuard(const GuestStayGuard&) = delete;
    GuestStayGuard& operator=(const GuestStayGuard&) = delete;

private:
    Guests& guests;
    std::vector<int32_t> saved;
};

struct Suite {
    Suite(World& world, UiGameScreen& screen, ZooSim& books, const std::string& outDir, const std::string& scenario,
          const std::function<void(const char*)>& picture);
    int run();

    // The recorder: one report line and one log line a check.
    bool check(const std::string& text, bool ok);
    // Lines that are not checks.
    void write(const std::string& text);
    void advance(double seconds);
    void shot(const char* name);
    int buildTank(int x0, int y0, int width, int height, int type);
    bool isDisabled(int id) const;
    void raiseWalls();
    void clearScript();
    std::string tankName() const;
    int grandstandObject() const;
    PlacedObjects::Object* object(int id);
    bool pressButton(int id);
    int adoptPair(const std::string& species, bool secondFemale);
    int watchingGuests() const;

    bool fixture();
    void showWindow();
    void firstShow();
    void frame(int pass);
    void trickSet(int reactionQuarters);
    void money();
    void scriptAndObjects();
    void giveUp();
    void treats();
    void records();
    void otherSpecies();
    void drainAndWreck();

    World& world;
    UiGameScreen& screen;
    ZooSim& books;
    std::string outDir, scenario;
    const std::function<void(const char*)>& picture;
    CheckReport report;
    int nextTag = 10;
    int showTank = -1, homeTank = -1, orcaA = -1, orcaB = -1, specialist = -1, grandstand = -1;
    std::string reason;
    Shows::TankShow firstShowState;
    bool firstShowStateFound = false;
};

} // namespace marine

} // namespace kx1
