// A staff member saved halfway up a ladder: the stream keeps the climb's end points, so the reloaded member goes
// on along the same ladder; a stream from before they were stored lets it finish the climb where it stands.

#include "../animals/AnimalFixtures.h"
#include "save/SaveGame.h"
#include "save/SaveStream.h"
#include "world/World.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <limits>
#include <memory>

namespace kx1 {
namespace {

// Distinct values, so that their bytes can be found in the stream.
constexpr float kFrom[3] = {14.375f, 20.625f, 0.0f};
// From kFrom to kTo x rises by 1.5 and y falls by 0.5, so a member partway up has a larger x and a
// smaller y than at the foot. All six values are exact in binary, so the reloaded ones can be
// compared with EXPECT_EQ.
constexpr float kTo[3] = {15.875f, 20.125f, 1.75f};

// A world with one keeper on a ladder. `game` is declared before `world` because the initializer
// of `world` calls fresh(), which already uses the game's resources. If the sample game did not
// load, the constructor stops early and `id` stays -1, so a test asserts `game.ok` before it uses
// the rest.
struct ClimbingZoo {
    animaltest::LoadedSampleGame game;
    std::unique_ptr<World> world = fresh();
    int id = -1;

    // Builds both the zoo that is saved and the empty-handed target that a stream is read into, so
    // the two share one map. The check is an EXPECT because gtest's ASSERT macros cannot be used
    // in a function that returns a value.
    std::unique_ptr<World> fresh() {
        auto w = std::make_unique<World>(&game.resources);
        if (!game.ok)
            return w;
        w->mapDesignLoader = SaveGame::loadMapDesign;
        EXPECT_TRUE(w->loadFreeform("freeform/samplesmall.scn"));
        return w;
    }

    ClimbingZoo() {
        if (!game.ok)
            return;
        const int type = world->staff.typeIndex("staff/keeper/keeper.ai");
        // Tries the tiles of one row from x 12 eastward until a hire gives an id of 0 or more. If
        // no tile takes the keeper, the null check below ends the setup.
        for (int x = 12; x < world->map.width && id < 0; ++x)
            id = world->staff.hire(type, float(x) + 0.5f, 20.5f, world->map, world->fences, 0);
        Staff::Member* m = world->staff.member(id);
        if (!m)
            return;
        // The climb is set by hand rather than reached by walking. The keeper starts at level 1
        // and is to end at level 2, the value `inTank` must have once the climb is over.
        m->climbing = true;
        m->inTank = 1;
        m->anim = "climb";
        m->climbTime = 0.0f;
        m->climbEndLevel = 2;
        m->climbFromX = kFrom[0], m->climbFromY = kFrom[1], m->climbFromZ = kFrom[2];
        m->climbToX = kTo[0], m->climbToY = kTo[1], m->climbToZ = kTo[2];
        // A short step up the ladder.
        world->staff.update(0.05f, world->map, world->fences);
    }

    std::vector<uint8_t> units() const {
        std::vector<uint8_t> out;
        SaveGame::writeUnits(out, *world);
        return out;
    }
};

// The units of version 30, before the end points: the current ones without their six floats.
std::vector<uint8_t> withoutEndPoints(std::vector<uint8_t> bytes) {
    // The order must be the one in which the stream holds the floats, one after the other: the
    // search below looks for them as a single run of 24 bytes.
    const float ends[6] = {kFrom[0], kFrom[1], kFrom[2], kTo[0], kTo[1], kTo[2]};
    uint8_t pattern[sizeof ends];
    std::memcpy(pattern, ends, sizeof ends);
    const auto at = std::search(bytes.begin(), bytes.end(), std::begin(pattern), std::end(pattern));
    EXPECT_NE(at, bytes.end());
    // The EXPECT above does not stop the function, and erasing from end() would be undefined, so
    // an unmatched stream goes back unchanged.
    if (at != bytes.end())
        bytes.erase(at, at + sizeof pattern);
    return bytes;
}

// Reads the units into a new world of the same scenario. `version` tells the reader which fields
// to expect, so it has to fit the bytes. The world returned uses the resources in `zoo`, which
// must outlive it.
std::unique_ptr<World> readBack(ClimbingZoo& zoo, const std::vector<uint8_t>& bytes, uint32_t version) {
    auto target = zoo.fresh();
    SaveGame::Reader r(bytes);
    EXPECT_TRUE(SaveGame::readUnits(r, *target, version)) << version;
    return target;
}

TEST(SaveClimb, AMemberSavedMidClimbKeepsItsLadderAndAnOlderStreamFinishesWhereItStands) {
    ClimbingZoo zoo;
    ASSERT_TRUE(zoo.game.ok) << zoo.game.error;
    const Staff::Member* before = zoo.world->staff.member(zoo.id);
    ASSERT_NE(before, nullptr);
    ASSERT_TRUE(before->climbing);
    // The position after the one step of 0.05 taken in the constructor; both reloads must give
    // exactly this back.
    const float midX = before->x, midY = before->y;
    ASSERT_GT(midX, kFrom[0]); // it has left the foot of the ladder
    const std::vector<uint8_t> bytes = zoo.units();

    {
        SCOPED_TRACE("current stream");
        auto back = readBack(zoo, bytes, SaveGame::streamVersion);
        Staff::Member* m = back->staff.member(zoo.id);
        ASSERT_NE(m, nullptr);
        EXPECT_TRUE(m->climbing);
        EXPECT_EQ(m->x, midX);
        EXPECT_EQ(m->y, midY);
        for (auto [got, want] : {std::pair{m->climbFromX, kFrom[0]},
                                 {m->climbFromY, kFrom[1]},
                                 {m->climbFromZ, kFrom[2]},
                                 {m->climbToX, kTo[0]},
                                 {m->climbToY, kTo[1]},
                                 {m->climbToZ, kTo[2]}})
            EXPECT_EQ(got, want);
        // It climbs on toward the top and steps off there.
        back->staff.update(0.05f, back->map, back->fences);
        EXPECT_GT(m->x, midX);
        EXPECT_LT(m->y, midY);
        // At most 200 steps of 0.05, ten units of time in all, so a climb that never ends fails
        // the check below instead of hanging the test.
        for (int i = 0; i < 200 && m->climbing; ++i)
            back->staff.update(0.05f, back->map, back->fences);
        EXPECT_FALSE(m->climbing);
        EXPECT_FLOAT_EQ(m->x, kTo[0]);
        EXPECT_FLOAT_EQ(m->y, kTo[1]);
        EXPECT_EQ(m->inTank, 2);
    }
    {
        SCOPED_TRACE("stream without the end points");
        // The bytes and the version change together: with the floats cut out, the reader must be
        // told 30, or it would take the following bytes for end points.
        auto back = readBack(zoo, withoutEndPoints(bytes), 30);
        Staff::Member* m = back->staff.member(zoo.id);
        ASSERT_NE(m, nullptr);
        EXPECT_TRUE(m->climbing);
        // Both ends fall on the saved position, so the rest of the climb runs out without moving
        // the member, as the last two checks confirm.
        EXPECT_EQ(m->climbFromX, midX);
        EXPECT_EQ(m->climbToX, midX);
        EXPECT_EQ(m->climbToY, midY);
        for (int i = 0; i < 200 && m->climbing; ++i)
            back->staff.update(0.05f, back->map, back->fences);
        EXPECT_FALSE(m->climbing);
        EXPECT_FLOAT_EQ(m->x, midX);
        EXPECT_FLOAT_EQ(m->y, midY);
    }
}

TEST(SaveClimb, AnEndPointThatIsNotFiniteFailsTheLoad) {
    ClimbingZoo zoo;
    ASSERT_TRUE(zoo.game.ok) << zoo.game.error;
    std::vector<uint8_t> bytes = zoo.units();
    uint8_t to[4];
    std::memcpy(to, &kTo[1], 4);
    // Overwrites the first place where the bytes of 20.125 stand. The stream keeps its length, so
    // a refusal cannot come from missing or shifted bytes.
    const auto at = std::search(bytes.begin(), bytes.end(), std::begin(to), std::end(to));
    ASSERT_NE(at, bytes.end());
    const float nan = std::numeric_limits<float>::quiet_NaN();
    std::memcpy(&*at, &nan, 4);
    auto target = zoo.fresh();
    SaveGame::Reader r(bytes);
    EXPECT_FALSE(SaveGame::readUnits(r, *target, SaveGame::streamVersion));
}

} // namespace
} // namespace kx1
