// Behaviour sets of any text: every line of every set runs through the interpreter and the per-frame pass
// without a crash, a hang or a plan above its limit.

#include "animals/Animals.h"
#include "animals/FenceQueries.h"
#include "worldcore/WorldMap.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

using namespace kx1;

namespace {

// Exhibit 1 covers tiles 2 to 9 in x and y, 64 of the map's 144, and every other tile answers -1.
// There are no fence pieces or walls at all.
class OneExhibit : public FenceQueries {
public:
    int exhibitAt(int x, int y) const override { return x >= 2 && y >= 2 && x < 10 && y < 10 ? 1 : -1; }
    std::optional<Exhibit> exhibit(int id) const override {
        return id == 1 ? std::optional<Exhibit>(Exhibit{}) : std::nullopt;
    }
    std::vector<int> exhibitIds() const override { return {1}; }
    std::optional<Piece> at(const FenceEdge&) const override { return std::nullopt; }
    bool insideZoo(int, int) const override { return true; }
    std::vector<FenceEdge> wallsOf(int) const override { return {}; }
};

} // namespace

// Lines "name: fWord(a, b)" add a line to the set "name"; the first set named is the one forced.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string text(reinterpret_cast<const char*>(data), size);
    Animals animals;
    animals.types.resize(1);
    // This reference stays valid because `types` isn't resized again.
    Animals::Type& type = animals.types[0];
    type.file = "animals/fuzz/fuzz.ai";
    type.slowSpeed = 1;
    type.fastSpeed = 2;
    type.animations[0]["stand"] = "animals/fuzz/stand";
    type.ambient = {{-1000, 1000, "bidle1"}};
    std::string first;
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        std::string line = text.substr(start, end == std::string::npos ? std::string::npos : end - start);
        size_t colon = line.find(':');
        Animals::Command command;
        // Lines without a colon, or whose command doesn't parse, are skipped.
        if (colon != std::string::npos && parseList(line.substr(colon + 1), command)) {
            std::string name = asciiLower(trimQuotes(line.substr(0, colon)));
            if (first.empty())
                first = name;
            // The line's length picks one of three groups of sets: "a: fX(1)" has 8 characters, so
            // it goes to group 2.
            type.behaviourSets[line.size() % 3][name].push_back(command);
        }
        if (end == std::string::npos)
            break;
        start = end + 1;
    }
    WorldMap map;
    map.makeBlank(12, 12, 0);
    OneExhibit fences;
    animals.worldMap = &map;
    animals.fenceQueries = &fences;
    Animals::Member m;
    m.id = animals.nextId++;
    m.type = 0;
    m.exhibit = 1;
    // The middle of tile 5, 5, inside the exhibit.
    m.x = 5.5f;
    m.y = 5.5f;
    // The input's length decides the sex, so both occur.
    m.female = size % 2;
    animals.members.push_back(m);
    // `first` is still empty here if no line was accepted.
    animals.forceSet(1, first);
    // 200 steps of 0.25 make 50 units of time; the clock passed in runs from 0 to 49.75.
    for (int i = 0; i < 200; ++i) {
        animals.update(0.25f, i * 0.25, map, fences);
        // A plan holds at most 8 entries and the animal stays on the 12 by 12 map. The position
        // test is negated as a whole so that NaN, which fails every comparison, aborts too.
        for (const Animals::Member& a : animals.members)
            if (a.plan.size() > 8 || !(a.x >= 0 && a.x < 12 && a.y >= 0 && a.y < 12))
                std::abort();
    }
    return 0;
}
