// The animals' frame: the status-tick clock, route following, break-outs, walk-abouts and crates.

#include "BehaviourFixtures.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace kx1 {
namespace {

using animaltest::BehaviourZoo;

// Fences low enough for a jumper: a standing piece stops everyone else.
class LowFences : public animaltest::TableFences {
public:
    // The edge with no piece and the one whose piece is broken let anybody through, so the jumper
    // flag only counts at a standing piece. The unnamed arguments play no part in the answer.
    bool passable(const FenceEdge& edge, bool, bool jumper, int, int) const override {
        std::optional<Piece> piece = at(edge);
        return !piece || piece->broken || jumper;
    }
};

TEST(AnimalMovement, StatusTicksFromTheMillisecondClock) {
    BehaviourZoo zoo;
    zoo.lines("bidle1", {"fPlay(stand)"});
    zoo.add(5.5f, 5.5f);
    // Every status tick counts the captivity countdown down by one.
    auto& countdown = zoo.animals.members[0].captivityCountdown;
    // A known start value turns the countdown into a tick counter: 1000 minus what is left is the
    // number of ticks that ran.
    countdown = 1000;
    // Reading the count also puts the countdown back to 1000, so each call measures only the
    // updates since the call before it.
    auto ticksSince = [&] {
        int ticks = 1000 - countdown;
        countdown = 1000;
        return ticks;
    };
    // 2.5 s is 2500 ms: two ticks of 1000 ms run and the remaining 500 ms stay in tickTimer for
    // the next frame.
    zoo.animals.update(2.5f, 0, zoo.map, zoo.fences);
    EXPECT_EQ(ticksSince(), 2);
    EXPECT_FLOAT_EQ(zoo.animals.members[0].tickTimer, 500);

    // Broken frame times never run the loop unbounded.
    for (float dt : {std::numeric_limits<float>::infinity(), std::numeric_limits<float>::quiet_NaN(), 1e30f, -4.0f}) {
        // Without this reset the 500 ms left over from the frame above would count towards the
        // ticks measured here.
        zoo.animals.members[0].tickTimer = 0;
        zoo.animals.update(dt, 0, zoo.map, zoo.fences);
        EXPECT_LE(ticksSince(), 5) << dt;
    }
    // The carried animal is not ticked.
    zoo.animals.held = zoo.animals.members[0].id;
    // Three seconds would bring ticks for an animal on the ground, so a count of zero shows that
    // the held id was skipped.
    zoo.animals.update(3, 0, zoo.map, zoo.fences);
    EXPECT_EQ(ticksSince(), 0);
}

TEST(AnimalMovement, ArrivesExactlyAndAsksForTheNextStepOnTheNextFrame) {
    BehaviourZoo zoo;
    zoo.lines("bidle1", {"fPlay(stand)"});
    zoo.add(3.5f, 3.5f);
    Animals::Member& m = zoo.animals.members[0];
    // The target lies 1.75 tiles away. At speed 1 the first second ends at 4.5, and the second one
    // has only 0.75 left to go, so the animal must stop at 5.25 and not run on to 5.5.
    m.route = {{5.25f, 3.5f}};
    m.routeIndex = 0;
    m.moveSpeed = 1;
    m.stepRunning = true;
    m.animation = "walk";
    zoo.animals.update(1, 0, zoo.map, zoo.fences);
    EXPECT_FLOAT_EQ(m.x, 4.5f);
    zoo.animals.update(1, 0, zoo.map, zoo.fences);
    // Compared exactly, not within a float tolerance: on arrival the position has to be the target
    // itself.
    EXPECT_EQ(m.x, 5.25f);
    EXPECT_EQ(m.y, 3.5f);
    EXPECT_TRUE(m.route.empty());
    EXPECT_FALSE(m.stepRunning);
    EXPECT_FLOAT_EQ(m.facingX, 1);
    // The arriving frame left stepRunning false. Even a frame as short as 0.01 s is enough to
    // start the next step, here from the bidle1 set.
    zoo.animals.update(0.01f, 0, zoo.map, zoo.fences);
    EXPECT_TRUE(m.stepRunning); // the next step began
}

TEST(AnimalMovement, RouteOnItsOwnTileIsTheTargetAlone) {
    BehaviourZoo zoo;
    zoo.add(3.5f, 3.5f);
    Animals::Member& m = zoo.animals.members[0];
    // Start and target both lie in tile (3,3). The route must hold the exact point asked for,
    // without a detour over the centre of the tile.
    ASSERT_TRUE(zoo.animals.walkTo(m, 3.8f, 3.2f, zoo.map, zoo.fences));
    ASSERT_EQ(m.route.size(), 1u);
    EXPECT_EQ(m.route[0].x, 3.8f);
    EXPECT_EQ(m.route[0].y, 3.2f);
    EXPECT_EQ(m.animation, "walk");
    EXPECT_TRUE(m.stepRunning);
    m.moveSpeed = 1;
    // The target is about 0.42 tiles away, so one second at speed 1 reaches it. The way led
    // towards larger x and smaller y, which gives the signs of the facing below.
    zoo.animals.update(1, 0, zoo.map, zoo.fences);
    EXPECT_EQ(m.x, 3.8f);
    EXPECT_GT(m.facingX, 0);
    EXPECT_LT(m.facingY, 0);

    // Outside the exhibit there is no route; a failed search leaves the route alone.
    m.route = {{4, 4}};
    m.routeIndex = 0;
    EXPECT_FALSE(zoo.animals.walkTo(m, 20.5f, 20.5f, zoo.map, zoo.fences));
    EXPECT_EQ(m.route.size(), 1u);
}

TEST(AnimalMovement, JumperBashesOutAndTheEdgeBreaksOnceItIsPast) {
    BehaviourZoo zoo;
    // A pen of two by two tiles with a standing wall on all eight outer edges, so the only way out
    // leads over a fence.
    LowFences fences;
    fences.land(1);
    fences.area(1, 2, 2, 3, 3);
    for (int i = 2; i <= 3; ++i) {
        fences.wall({1, i, 2});
        fences.wall({1, i, 4});
        fences.wall({0, 2, i});
        fences.wall({0, 4, i});
    }
    // Points the animals at the same LowFences object that breakOut and update are given below, so
    // that one set of walls answers everywhere.
    zoo.animals.fenceQueries = &fences;
    zoo.type().cisjumper = true;
    zoo.type().cbashstrength = 2;
    zoo.anim("jump_high", 4, 100);
    zoo.add(2.5f, 2.5f);
    Animals::Member& m = zoo.animals.members[0];
    m.moveSpeed = 1;
    ASSERT_TRUE(zoo.animals.breakOut(m, zoo.map, fences));
    EXPECT_EQ(m.breakOutAnimation, "jump_high");
    EXPECT_TRUE(m.crossingBreaks);
    // Copied now because m.crossing is cleared to a negative x when the crossing is over, and the
    // edge is still needed for the comparison with brokenFences.
    FenceEdge edge = m.crossing;
    ASSERT_GE(edge.x, 0);
    ASSERT_TRUE(fences.at(edge));
    int insideX = m.crossInsideX, insideY = m.crossInsideY;
    EXPECT_EQ(fences.exhibitAt(insideX, insideY), 1);
    const Pathfinder::Point outside = m.route.back();
    EXPECT_EQ(fences.exhibitAt(static_cast<int>(outside.x), static_cast<int>(outside.y)), -1);

    bool jumped = false;
    // Ends when the crossing is over, or after 200 frames of 0.05 s, which is 10 s, so a jumper
    // that gets stuck fails the checks below instead of hanging the test.
    for (int frame = 0; frame < 200 && m.crossing.x >= 0; ++frame) {
        if (fences.exhibitAt(static_cast<int>(std::floor(m.x)), static_cast<int>(std::floor(m.y))) == 1) {
            EXPECT_TRUE(zoo.animals.brokenFences.empty()) << "not before it is past the edge";
        }
        zoo.animals.update(0.05f, 0, zoo.map, fences);
        // Remembered across frames, since the animal may be playing another animation by the time
        // the loop ends.
        jumped = jumped || m.animation == "jump_high";
    }
    EXPECT_TRUE(jumped);
    ASSERT_EQ(zoo.animals.brokenFences.size(), 1u);
    EXPECT_EQ(zoo.animals.brokenFences[0], edge);
    EXPECT_EQ(fences.exhibitAt(static_cast<int>(std::floor(m.x)), static_cast<int>(std::floor(m.y))), -1);

    // Without the jump the fence holds: no break-out.
    zoo.type().cisjumper = false;
    // The bash strength of 2 is still set on the type, so this also shows that strength alone
    // opens no way when passable refuses the walls.
    Animals::Member& penned = zoo.add(3.5f, 3.5f);
    EXPECT_FALSE(zoo.animals.breakOut(penned, zoo.map, fences));
}

TEST(AnimalMovement, WalkAboutsKeepToTheirWayAndTheirExhibit) {
    BehaviourZoo zoo;
    // Every tile round the exhibit is another exhibit's: no break-out candidates.
    zoo.fences.land(2);
    // Closes a square frame of exhibit 2 along rows and columns 1 and 13, with the animal's own
    // exhibit inside it.
    for (int i = 1; i <= 13; ++i) {
        zoo.fences.tiles[{i, 1}] = 2;
        zoo.fences.tiles[{i, 13}] = 2;
        zoo.fences.tiles[{1, i}] = 2;
        zoo.fences.tiles[{13, i}] = 2;
    }
    // The goals are drawn at random, so the checks run 30 times, each time with a newly added
    // animal that carries nothing over from the run before.
    for (int run = 0; run < 30; ++run) {
        zoo.animals.members.clear();
        zoo.add(7.5f, 7.5f);
        Animals::Member& m = zoo.animals.members[0];
        m.awayDirection = 7;
        ASSERT_TRUE(zoo.animals.walkSomewhere(m, zoo.map, zoo.fences));
        EXPECT_EQ(m.awayDirection, -1);
        const Pathfinder::Point goal = m.route.back();
        // Directions are numbered 0 to 7 in a circle, so the neighbours of 7 are 6 and 0. The goal
        // may lie in the asked direction or in one of these two.
        int d = direction(static_cast<int>(goal.x) - 7, static_cast<int>(goal.y) - 7);
        EXPECT_TRUE(d == 6 || d == 7 || d == 0) << d;
        // Inside its tile the goal keeps at least 0.15 away from the edges.
        float fx = goal.x - std::floor(goal.x);
        EXPECT_TRUE(fx >= 0.15f && fx < 0.85f);

        // Without a direction: the ring, on a tile of its own exhibit.
        m.route.clear();
        // The first walk used up awayDirection and left it at -1, so this second call takes the
        // branch without a direction.
        ASSERT_TRUE(zoo.animals.walkSomewhere(m, zoo.map, zoo.fences));
        const Pathfinder::Point ring = m.route.back();
        // The larger of the two offsets is the ring's number: 1 is the eight tiles round the
        // start, 6 the farthest ring allowed.
        int dx = std::abs(static_cast<int>(ring.x) - 7), dy = std::abs(static_cast<int>(ring.y) - 7);
        EXPECT_EQ(zoo.fences.exhibitAt(static_cast<int>(ring.x), static_cast<int>(ring.y)), 1);
        EXPECT_GE(std::max(dx, dy), 1);
        EXPECT_LE(std::max(dx, dy), 6);
    }
    // A direction that holds no tile of the exhibit: no draw from an empty set; it walks about anyway.
    zoo.animals.members.clear();
    zoo.add(12.5f, 7.5f);
    Animals::Member& edge = zoo.animals.members[0];
    edge.awayDirection = 2;
    ASSERT_TRUE(zoo.animals.walkSomewhere(edge, zoo.map, zoo.fences));
    EXPECT_EQ(edge.awayDirection, -1);
    EXPECT_EQ(zoo.fences.exhibitAt(static_cast<int>(edge.route.back().x), static_cast<int>(edge.route.back().y)), 1);
}

TEST(AnimalMovement, CrateRattlesOnlyOutsideAnExhibit) {
    struct Case {
        float x;
        bool outside;
    };
    for (Case c : {Case{18.5f, true}, Case{5.5f, false}}) {
        BehaviourZoo zoo;
        zoo.anim("box_used", 5, 100);
        zoo.add(c.x, c.x);
        Animals::Member& m = zoo.animals.members[0];
        m.crated = true;
        // 10000 steps of 0.1 s make 1000 s, so 500 draws at one in five give 100 rattles on
        // average. The standard deviation is about 9, and the limits of 70 and 130 lie a little
        // over three of them away.
        for (int step = 0; step < 10000; ++step)
            zoo.animals.update(0.1f, step * 0.1, zoo.map, zoo.fences);
        if (c.outside) {
            // One chance in five every 2 s: about once every 10 s.
            EXPECT_GT(m.rattles, 70);
            EXPECT_LT(m.rattles, 130);
            EXPECT_FLOAT_EQ(m.crateTime, 0);
        } else {
            EXPECT_EQ(m.rattles, 0);
            // Inside an exhibit crateTime adds up the seconds instead. The tolerance takes the
            // rounding of ten thousand float additions.
            EXPECT_NEAR(m.crateTime, 1000, 1);
        }
    }
}

TEST(AnimalMovement, UnknownIdsAreForgotten) {
    BehaviourZoo zoo;
    zoo.add(5.5f, 5.5f);
    zoo.add(7.5f, 7.5f);
    zoo.add(9.5f, 9.5f);
    // The references are taken after the last add, so they hold whatever adding does to the
    // container.
    Animals::Member& walker = zoo.animals.members[0];
    walker.building = 77;
    // Only 0.1 tiles away, so the walker arrives within the half second of the update below and
    // has to deal with a building id that nobody knows.
    walker.route = {{5.6f, 5.5f}};
    walker.moveSpeed = 1;
    Animals::Member& caught = zoo.animals.members[1];
    caught.caughtBy = 99;
    Animals::Member& hunter = zoo.animals.members[2];
    hunter.target = 98;
    zoo.animals.update(0.5f, 0, zoo.map, zoo.fences);
    EXPECT_EQ(walker.building, -1);
    EXPECT_EQ(caught.caughtBy, -1);
    // The hunter's target is checked through chase itself: with no animal of id 98 it must drop
    // the target and leave no route behind.
    zoo.animals.chase(hunter, zoo.map, zoo.fences);
    EXPECT_EQ(hunter.target, -1);
    EXPECT_TRUE(hunter.route.empty());
}

TEST(AnimalMovement, TankHeights) {
    BehaviourZoo zoo;
    zoo.type().cdepth = 1;
    // Every point counts as inside tank 5, which is 6 deep. Together with a cdepth of 1 this gives
    // the range from 1 to 6 that the heights below must keep to.
    zoo.animals.tankAt = [](float, float) { return 5; };
    zoo.animals.tankDepth = [](int) { return 6; };
    zoo.add(5, 5);
    Animals::Member& m = zoo.animals.members[0];
    m.height = 1;
    EXPECT_EQ(zoo.animals.tankTargetHeight(m, "dive"), 1); // already at its lowest
    m.height = 6;
    EXPECT_EQ(zoo.animals.tankTargetHeight(m, "rise"), 6); // already at the level
    EXPECT_EQ(zoo.animals.tankTargetHeight(m, "surface"), 6);
    EXPECT_EQ(zoo.animals.tankTargetHeight(m, "floor"), 1);
    // An empty action name has no single height to compare with, so only the range is checked,
    // many times over.
    for (int i = 0; i < 50; ++i) {
        float h = zoo.animals.tankTargetHeight(m, "");
        EXPECT_GE(h, 1);
        EXPECT_LE(h, 6);
    }
}

} // namespace
} // namespace kx1
