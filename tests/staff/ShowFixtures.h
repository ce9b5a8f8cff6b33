#pragma once
// A small marine zoo for the show tests: a show tank (tiles 2..7 x 2..7, walled with a show fence, a gate on
// its north side) beside a home tank (8..11 x 2..7) that it shares a portal wall with, a trained species
// whose definition file is a text of the test, a marine specialist and a guest system, wired into a `Shows`
// the way the World wires it.

#include "TestFiles.h"
#include "ZooKit.h"
#include "foundation/Config.h"
#include "foundation/Extras.h"
#include "foundation/ResourceManager.h"
#include "objects/FencesQueries.h"
#include "staff/Shows.h"
#include "staff/Staff.h"

#include <functional>
#include <sstream>
#include <string>

namespace kx1::showtest {

inline const char* const kDolphinFile = "animals/dolphin/dolphin.ai";

// The species' tricks: jump (satisfaction 10, delta 2, complexity 2), spin (5, complexity 2), a deep dive
// (depth 4), a hidden wave, a reward fish (type 3) and an entry without an id.
inline const char* const kDolphinAi = "[global]\n"
                                      "defaultsubtype = m\n"
                                      "[m/tricks]\n"
                                      "trick = Tricks\\Jump\n"
                                      "trick = spin\n"
                                      "trick = dive\n"
                                      "trick = wave\n"
                                      "trick = fish\n"
                                      "trick = noid\n"
                                      "[m/tricks/Tricks\\Jump]\n"
                                      "id = 7001\nname = Jump\nsatisfaction = 10\nsatisfactiondelta = 2\n"
                                      "complexity = 2\n"
                                      "[m/tricks/spin]\n"
                                      "id = 7002\nsatisfaction = 5\ncomplexity = 2\n"
                                      "[m/tricks/dive]\n"
                                      "id = 7003\nsatisfaction = 9\nminimumdepth = 4\n"
                                      "[m/tricks/wave]\n"
                                      "id = 7004\nvisible = 0\n"
                                      "[m/tricks/fish]\n"
                                      "id = 7005\ntype = 3\n"
                                      "[m/tricks/noid]\n"
                                      "satisfaction = 3\n";

inline void setDefaults(Shows& s) {
    s.continuousShowInterval = 65;
    s.frequentShowInterval = 90;
    s.infrequentShowInterval = 120;
    s.returnToKeeperThreshold = 5;
    s.maxLength = 20;
    s.minIdealLength = 5;
    s.maxIdealLength = 7;
    s.badTrick = 0;
    s.goodTrick = 4;
    s.greatTrick = 8;
    s.badShow = 33;
    s.goodShow = 66;
    s.greatShow = 100;
    s.defaultShowAdmission = 5.5;
    s.minShowAdmission = 0;
    s.maxShowAdmission = 12.0;
    s.showAdmissionIncrement = 0.25;
    s.maxDistToGoToShow = 150;
}

struct MarineZoo {
    enum : int { TankWall = 0, ShowWall = 1 };

    explicit MarineZoo(bool build = true) {
        staff.members.reserve(16);
        if (build)
            buildTanks();
    }

    void file(const std::string& name, const std::string& text) {
        resources.setTextHook(name, [text](ResourceManager*) { return text; });
    }

    // The fences, the two tanks with water 3 whole steps deep, the portal wall and the gate.
    void buildTanks() {
        FenceType wall, showWall;
        wall.name = "glass";
        wall.tankWall = true;
        showWall.name = "showglass";
        showWall.tankWall = showWall.showFence = true;
        kit.fences.types = {wall, showWall};
        showTank = kit.tank(2, 2, 7, 2 + 5);
        homeTank = kit.tank(8, 2, 11, 7);
        for (auto& [edge, piece] : kit.fences.pieces) {
            auto [nx, ny] = edge.nearTile();
            const bool inShow =
                kit.fences.exhibitAt(nx, ny) == showTank || kit.fences.exhibitAt(edge.x, edge.y) == showTank;
            piece.type = inShow ? ShowWall : TankWall;
            piece.tank = kit.fences.exhibitAt(edge.x, edge.y);
            piece.otherTank = kit.fences.exhibitAt(nx, ny);
        }
        kit.fences.at(Fences::Edge{1, 4, 2})->isGate = true;
        for (int id : {showTank, homeTank}) {
            Fences::Exhibit* e = kit.fences.exhibit(id);
            e->wallHeight = 4;
            e->fillLevel = 1;
        }
        dolphin = kit.species(50, kDolphinFile);
        kit.animals.types[size_t(dolphin)].trickSets.insert("bjump");
        kit.animals.types[size_t(dolphin)].cswims = true;
        file(kDolphinFile, kDolphinAi);
    }

    int addDolphin(float x = 9.5f, float y = 4.5f) { return kit.animal(dolphin, homeTank, x, y); }

    Staff::Member& hireSpecialist(float x = 4.5f, float y = 0.5f) {
        if (staff.types.empty()) {
            Staff::Type t;
            t.path = "staff/marine.ai";
            t.kind = Staff::Marine;
            staff.types.push_back(t);
        }
        Staff::Member m;
        m.id = staff.nextId++;
        m.type = 0;
        m.x = x;
        m.y = y;
        staff.members.push_back(m);
        return staff.members.back();
    }

    void wire() {
        setDefaults(shows);
        kit.wire(guests, 0, 0);
        staff.animals = &kit.animals;
        staff.guests = &guests;
        staff.shows = &shows;
        staff.objects = &kit.objects;
        staff.piles = &kit.piles;
        staff.index = &kit.index;
        shows.init({&kit.map, &kit.fences, &answers, &kit.animals, &staff, &guests, &kit.objects, &kit.piles, &day, {}},
                   &resources);
    }

    // A hash of what the shows may touch in the other systems: the staff, the animals and the guests.
    std::size_t zooHash() const {
        std::ostringstream s;
        s.precision(9);
        for (const Staff::Member& m : staff.members)
            s << m.id << ' ' << m.showTank << ' ' << m.tank << ' ' << m.x << ' ' << m.y << ' ' << m.visitPhase << ' '
              << m.gateInX << ' ' << m.gateOutX << ' ' << m.dropX << ' ' << m.route.size() << ' ' << m.elevation << ';';
        for (const Animals::Member& a : kit.animals.members)
            s << a.id << ' ' << a.showTank << ' ' << a.homeTank << ' ' << a.exhibit << ' ' << a.performing << ' ' << a.x
              << ' ' << a.y << ';';
        for (const Guests::Guest& g : guests.guests)
            s << g.id << ' ' << g.showTank << ' ' << g.grandstand << ' ' << g.seat << ' ' << g.state << ' '
              << g.animation << ' ' << g.returnX << ';';
        return std::hash<std::string>{}(s.str());
    }

    testkit::TempDir dir;
    testkit::ScopedCwd cwd{dir.path()};
    Config config{"zoo.ini"};
    ResourceManager resources{&config};
    testkit::ZooKit kit{24, 24};
    FencesQueries answers{kit.fences};
    Staff staff;
    Guests guests;
    Shows shows;
    double day = 0;
    int showTank = -1, homeTank = -1, dolphin = -1;
};

} // namespace kx1::showtest
