#pragma once
// A small zoo for the staff tests: a flat map wholly inside the zoo, fences of four types made in code
// (a plain fence, a habitat fence, a tank wall and a zoo wall), and a staff system with one type of each kind.

#include "foundation/Extras.h"
#include "objects/Fences.h"
#include "staff/Staff.h"
#include "worldcore/WorldIndex.h"
#include "worldcore/WorldMap.h"

#include <string>

namespace kx1 {
namespace stafftest {

enum FenceKind : int { Plain, Habitat, TankWall, ZooWall };
enum StaffKind : int { KeeperType, MaintType, GuideType, MarineType, HeliType };

// The three route switches, put back as they were when the test ends.
struct RouteSwitches {
    RouteSwitches(bool paths, bool smooth, bool elevated)
        : paths(ExtraFlags::staffpaths), smooth(ExtraFlags::smoothroutes), elevated(ExtraFlags::elevatedpaths) {
        ExtraFlags::staffpaths = paths;
        ExtraFlags::smoothroutes = smooth;
        ExtraFlags::elevatedpaths = elevated;
    }
    ~RouteSwitches() {
        ExtraFlags::staffpaths = paths;
        ExtraFlags::smoothroutes = smooth;
        ExtraFlags::elevatedpaths = elevated;
    }
    bool paths, smooth, elevated;
};

struct SmallZoo {
    explicit SmallZoo(int size = 12) {
        map.makeBlank(size, size, 0);
        fences.width = fences.height = size;
        fences.insideGrid.assign(size_t(size * size), 1);
        fences.reservedGrid.assign(size_t(size * size), 0);
        FenceType plain, habitat, tank, wall;
        plain.name = "plain";
        habitat.name = "habitat";
        tank.name = "glass";
        tank.tankWall = tank.indestructible = true;
        wall.name = "wall";
        wall.zooWall = wall.indestructible = true;
        fences.types = {plain, habitat, tank, wall};
        staff.habitatFenceHook = [](int type) { return type == Habitat; };
        const int kinds[] = {Staff::Keeper, Staff::Maintenance, Staff::Guide, Staff::Marine, Staff::Helicopter};
        const char* names[] = {"staff/keeper.ai", "staff/maint.ai", "staff/guide.ai", "staff/marine.ai",
                               "staff/heli.ai"};
        for (int i = 0; i < 5; ++i) {
            Staff::Type t;
            t.path = names[i];
            t.stem = std::string(names[i]).substr(6, std::string(names[i]).size() - 9);
            t.kind = kinds[i];
            t.monthlyCost = 10 * (i + 1);
            t.walkSpeed = speedFromRate(t.slowRate);
            staff.types.push_back(t);
        }
        staff.types[HeliType].baseWidth = 3;
        staff.types[HeliType].baseDepth = 1;
        staff.members.reserve(64); // members are held by reference across hires
    }

    Staff::Member& hire(int type, float x, float y) {
        Staff::Member m;
        m.id = staff.nextId++;
        m.type = type;
        m.x = x;
        m.y = y;
        m.name = "Sam" + std::to_string(m.id);
        staff.members.push_back(m);
        return staff.members.back();
    }

    // Lays pieces of a type round the rectangle of tiles [x0, x1] x [y0, y1] and makes it a finished exhibit.
    int exhibit(int x0, int y0, int x1, int y1, int type = Habitat, bool gate = true) {
        for (int x = x0; x <= x1; ++x) {
            fences.place({1, x, y0}, type, 1, map);
            fences.place({1, x, y1 + 1}, type, 1, map);
        }
        for (int y = y0; y <= y1; ++y) {
            fences.place({0, x0, y}, type, 1, map);
            fences.place({0, x1 + 1, y}, type, 1, map);
        }
        if (gate)
            fences.at({1, x0, y1 + 1})->isGate = true;
        std::vector<int> ids;
        fences.updateExhibits(ids, map, 1, 1, 1, false);
        for (int id : ids)
            fences.finishExhibit(id, "Pen" + std::to_string(id), map);
        return fences.exhibitAt(x0, y0);
    }

    WorldMap map;
    Fences fences;
    Staff staff;
};

} // namespace stafftest
} // namespace kx1
