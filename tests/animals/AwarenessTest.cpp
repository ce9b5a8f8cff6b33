// Animal bodies: overlap ratios, clearance, stepping apart and the debug text.

#include "BehaviourFixtures.h"

#include <gtest/gtest.h>

namespace kx1 {
namespace {

using animaltest::BehaviourZoo;

TEST(AnimalAwareness, OverlapRatios) {
    BehaviourZoo zoo;
    zoo.type().cfootprintx = 4;
    zoo.type().cfootprinty = 4;
    zoo.add(5, 5);
    zoo.add(5, 7);
    Animals::Member& a = zoo.animals.members[0];
    Animals::Member& b = zoo.animals.members[1];
    // Both face along the line between them, 2.0 apart: touching, not overlapping.
    EXPECT_FLOAT_EQ(zoo.animals.overlap(a, a.x, a.y, 0, b, b.x, b.y, 0), 1.0f);
    // Same place, levels apart by their combined vertical sizes: apart.
    Animals::Extent e = zoo.animals.bodyExtent(a);
    EXPECT_GE(zoo.animals.overlap(a, 5, 5, 0, b, 5, 5, 2 * e.z), 1.0f);
    EXPECT_LT(zoo.animals.overlap(a, 5, 5, 0, b, 5, 5.5f, 0), 1.0f);

    Animals::Member egg = a;
    egg.egg = true;
    BehaviourZoo small;
    small.add(1, 1);
    Animals::Member tinyEgg = small.animals.members[0];
    tinyEgg.egg = true;
    EXPECT_FLOAT_EQ(zoo.animals.bodyExtent(egg).x, 0.3f);
    EXPECT_FLOAT_EQ(small.animals.bodyExtent(tinyEgg).x, 0.22f * 0.3f);
}

TEST(AnimalAwareness, ClearanceAloneAndAcrossExhibits) {
    BehaviourZoo zoo;
    zoo.add(5, 5);
    EXPECT_FLOAT_EQ(zoo.animals.clearance(zoo.animals.members[0], 5, 5), 1000);
    zoo.add(5, 5.1f, 2); // another exhibit
    EXPECT_FLOAT_EQ(zoo.animals.clearance(zoo.animals.members[0], 5, 5), 1000);
    zoo.animals.members[1].escaped = true;
    EXPECT_LT(zoo.animals.clearance(zoo.animals.members[0], 5, 5), 1);
    // Alone, the awareness step never moves it.
    zoo.animals.members.pop_back();
    for (int i = 0; i < 10; ++i)
        zoo.animals.walkStep(zoo.animals.members[0], 0.6f, zoo.map, zoo.fences);
    EXPECT_TRUE(zoo.animals.members[0].route.empty());
    EXPECT_FLOAT_EQ(zoo.animals.wallClearance(zoo.animals.members[0], 5, 5, zoo.fences, false), 1000);
}

TEST(AnimalAwareness, StepsOffAnotherAnimalAtMostTwiceASecond) {
    BehaviourZoo zoo;
    zoo.type().fastSpeed = 0.1f;
    zoo.add(6.5f, 6.5f);
    zoo.add(6.5f, 6.6f);
    Animals::Member& m = zoo.animals.members[0];
    m.awarenessWait = 0.3f;
    zoo.animals.walkStep(m, 0.2f, zoo.map, zoo.fences);
    EXPECT_TRUE(m.route.empty()); // still waiting
    zoo.animals.walkStep(m, 0.2f, zoo.map, zoo.fences);
    ASSERT_FALSE(m.route.empty());
    EXPECT_EQ(m.moveAnimation, "walk");
    EXPECT_FLOAT_EQ(m.moveSpeed, 0.3f);
    EXPECT_FLOAT_EQ(m.awarenessWait, 0.5f);
    const Pathfinder::Point goal = m.route.back();
    EXPECT_GE(zoo.animals.clearance(m, goal.x, goal.y), 1);

    // No room anywhere: it stays and its target height becomes its height.
    BehaviourZoo cramped;
    cramped.fences.tiles.clear();
    cramped.fences.area(1, 6, 6, 6, 6);
    cramped.add(6.5f, 6.5f);
    cramped.add(6.5f, 6.6f);
    Animals::Member& stuck = cramped.animals.members[0];
    stuck.height = 0.5f;
    stuck.targetHeight = 2;
    stuck.moveAnimation = "run";
    cramped.animals.walkStep(stuck, 1, cramped.map, cramped.fences);
    EXPECT_TRUE(stuck.route.empty());
    EXPECT_EQ(stuck.moveAnimation, "run");
    EXPECT_FLOAT_EQ(stuck.targetHeight, 0.5f);
}

TEST(AnimalAwareness, WalkNearAndTheDebugText) {
    BehaviourZoo zoo;
    EXPECT_EQ(zoo.animals.awarenessText(), "Body overlaps=0 (clearance 1.0 is touching; separate tank depths count).");
    zoo.add(5.5f, 5.5f);
    Animals::Member& m = zoo.animals.members[0];
    ASSERT_TRUE(zoo.animals.walkNear(m, 5.5f, 6.2f, zoo.map, zoo.fences));
    EXPECT_EQ(m.x, 5.5f); // already next to it: a one-point walk where it stands
    ASSERT_EQ(m.route.size(), 1u);
    EXPECT_EQ(m.route[0].x, 5.5f);
    ASSERT_TRUE(zoo.animals.walkNear(m, 9.5f, 9.5f, zoo.map, zoo.fences));
    const Pathfinder::Point goal = m.route.back();
    // From afar the outer ring scores better: it is 0.8 nearer for a penalty of 0.25.
    EXPECT_NEAR(std::hypot(goal.x - 9.5f, goal.y - 9.5f), zoo.animals.bodyRadius(m) + 0.25f + 0.8f, 1e-4f);

    zoo.add(5.5f, 5.6f);
    std::string text = zoo.animals.awarenessText();
    EXPECT_NE(text.find("Animal 1 animals/tester/tester.ai x=5.500 y=5.500 z=0.000"), std::string::npos) << text;
    EXPECT_NE(text.find("Body overlaps=1 "), std::string::npos) << text;
}

} // namespace
} // namespace kx1
