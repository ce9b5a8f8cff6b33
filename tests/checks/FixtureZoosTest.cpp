// The fixture zoos' own verdicts, built in the test zoo on the walled park: an opening of the escape pen that the
// zebra can never reach turns the escape zoo's line to FAIL, and the other pens are still built.

#include "checks/FixtureZoos.h"

#include "CheckZoo.h"
#include "world/World.h"

#include <functional>
#include <regex>

namespace kx1 {

namespace {

class FixtureZoos : public testkit::CheckZoo {};

TEST_F(FixtureZoos, AnOpeningTheZebraCannotReachTurnsTheEscapeLineToFail) {
    ASSERT_TRUE(loadPark());
    // The first pen stands at 5,21 with its east opening B at 15,26. A fake obstacle that only the animals see
    // fills the pen's two columns next to B (the builder's search for free ground does not see it, so the pens
    // stand where they always do): every try that picks B finds no way there.
    World& w = world();
    const std::function<int(int, int)> blockAt = w.animals.blockAt;
    w.animals.blockAt = [&blockAt](int x, int y) {
        return (x == 13 || x == 14) && y >= 21 && y <= 30 ? 2 : (blockAt ? blockAt(x, y) : 0);
    };
    const FixtureZoo zoo{w, zooSim, currentHud, "freeform/samplewalled.scn", scratch_->file("escape.kx1save").string()};
    const std::string line = buildEscapeZoo(zoo);
    w.animals.blockAt = blockAt;
    EXPECT_EQ(line.rfind("FAIL A and B 1 #1 at 5,21 A 5,26 B 15,26 animal ", 0), 0u) << line;
    std::smatch tries;
    ASSERT_TRUE(std::regex_search(line, tries, std::regex(" way out in 40 tries: A ([0-9]+), B ([0-9]+); "))) << line;
    EXPECT_GT(std::stoi(tries[1]), 0) << line;
    EXPECT_EQ(tries[2], "0") << line;
    EXPECT_NE(line.find("; A and B 4 #4 at "), std::string::npos) << line;
}

} // namespace

} // namespace kx1
