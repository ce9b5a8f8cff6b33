#pragma once
// A one-species zoo for the behaviour tests: a flat map, one land exhibit, sets written as script lines and
// animations of given lengths that need no art files.

#include "AnimalFixtures.h"
#include "animals/Animals.h"
#include "assets/Animation.h"

#include <memory>
#include <string>
#include <vector>

namespace kx1::animaltest {

struct BehaviourZoo {
    Animals animals;
    WorldMap map = flatMap(24, 24);
    TableFences fences;
    Piles piles;
    std::vector<std::unique_ptr<Animation>> art;

    BehaviourZoo() {
        animals.types.resize(1);
        Animals::Type& t = type();
        t.file = "animals/tester/tester.ai";
        t.slowSpeed = 1.0f;
        t.mediumSpeed = 2.0f;
        t.fastSpeed = 3.0f;
        t.baby.slowSpeed = 0.5f;
        t.baby.mediumSpeed = 1.0f;
        t.baby.fastSpeed = 1.5f;
        animals.worldMap = &map;
        animals.fenceQueries = &fences;
        animals.piles = &piles;
        // The tests keep references to the few animals they add.
        animals.members.reserve(64);
        fences.land(1);
        fences.area(1, 2, 2, 12, 12);
        anim("stand", 10, 100);
        anim("walk", 8, 100);
    }
    Animals::Type& type() { return animals.types[0]; }

    // An animation of `frames` frames of `ms` milliseconds for the action, in one sex/age table.
    void anim(const std::string& action, int frames, int ms, size_t table = 0) {
        std::string path = "animals/tester/" + std::to_string(table) + "/" + action;
        type().animations[table][action] = path;
        auto a = std::make_unique<Animation>();
        a->maxFrames = frames;
        a->frameTime = static_cast<uint32_t>(ms);
        animals.loadedArt[path] = a.get();
        art.push_back(std::move(a));
    }
    // A set from lines such as "fPlay(stand)" or "fHalt()".
    void lines(const std::string& name, const std::vector<std::string>& text, size_t table = 0) {
        Animals::BehaviourSet set;
        for (const std::string& line : text) {
            Animals::Command c;
            if (!parseList(line, c)) {
                c.name = asciiLower(line); // a word without arguments
                c.args.clear();
            }
            set.push_back(c);
        }
        type().behaviourSets[table][name] = set;
    }
    Animals::Member& add(float x, float y, int exhibit = 1) {
        Animals::Member m;
        m.id = animals.nextId++;
        m.type = 0;
        m.exhibit = exhibit;
        m.x = x;
        m.y = y;
        animals.members.push_back(m);
        return animals.members.back();
    }
};

} // namespace kx1::animaltest
