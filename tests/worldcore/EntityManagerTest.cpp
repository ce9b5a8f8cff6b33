/*
 * Checks how an entity manager moves its entities, raises their needs, picks their state and files
 * them by cell. Entities are pushed straight into its public list, and each update call then works
 * on all of that at once. The cell key and the compass lookup are static and are tested on bare
 * values.
 */
#include "worldcore/EntityManager.h"

#include "TestFiles.h"

#include <gtest/gtest.h>

namespace kx1 {
namespace {

using testkit::LogCapture;

// The inner scope destroys the manager before the log is read, so the third line comes from its
// destruction; the zero count inside shows that nothing was cleared earlier.
TEST(EntityManager, LoadingLogsAndAddsNothing) {
    LogCapture log;
    {
        EntityManager entities;
        entities.loadFromMap(ZooReader());
        EXPECT_TRUE(entities.entities.empty());
        entities.update(1);
        entities.draw(nullptr, 0, 0, 320, 240);
        EXPECT_TRUE(entities.cells.empty());
        EXPECT_EQ(log.count("[EntityManager] Cleared all entities"), 0u);
    }
    auto lines = log.lines();
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_NE(lines[0].find("[EntityManager] Loading entities from map..."), std::string::npos);
    EXPECT_NE(lines[1].find("[EntityManager] Entities loaded"), std::string::npos);
    EXPECT_NE(lines[2].find("[EntityManager] Cleared all entities"), std::string::npos);
}

// Cell y fills the high 16 bits and cell x the low 16, so a large x wraps: 70000 & 0xffff is 4464.
TEST(EntityManager, CellKeys) {
    struct Case {
        float x, y;
        int32_t key;
    };
    const Case cases[] = {
        {-0.5f, 3.2f, (3 << 16) | 0}, // truncated toward zero
        {5.9f, 0.0f, 5},
        {-1.5f, 2.0f, (2 << 16) | 0xffff},
        {70000.0f, 1.0f, (1 << 16) | (70000 & 0xffff)},
        {1.0f, -1.0f, int32_t(0xffff0001u)},
    };
    for (const Case& c : cases)
        EXPECT_EQ(EntityManager::cellKey(c.x, c.y), c.key) << c.x << "," << c.y;
}

TEST(EntityManager, StepsMoveFileAndRaiseNeeds) {
    EntityManager m;
    EntityManager::Entity e;
    e.id = 7;
    e.x = 1.5f;
    e.y = 1.5f;
    e.velocityX = 1.0f;
    // This need grows by 0.01 per unit of time, so the first update ends just below the level near
    // 0.7 that turns the state to 2.
    e.firstNeed = 0.6899f;
    m.entities.push_back(e);
    m.update(1);
    EXPECT_EQ(m.entities[0].state, 1); // 0.6999: still moving
    EXPECT_FLOAT_EQ(m.entities[0].x, 2.5f);
    m.update(0.2f); // 0.7019: pressing
    EXPECT_EQ(m.entities[0].state, 2);
    m.update(0); // already pressing: back to the movement rule
    EXPECT_EQ(m.entities[0].state, 1);
    m.update(0);
    EXPECT_EQ(m.entities[0].state, 2);
    EXPECT_EQ(m.cells.at(EntityManager::cellKey(2.5f, 1.5f)), std::vector<int32_t>{7});
    EXPECT_EQ(m.cells.at(EntityManager::cellKey(2.7f, 1.5f)), std::vector<int32_t>{7}); // filed once
    m.entities[0].velocityX = 0;
    m.entities[0].firstNeed = 0;
    m.entities[0].secondNeed = 0;
    m.update(0);
    EXPECT_EQ(m.entities[0].state, 0);
    // However long the step, needs stop at 1.
    m.update(1000);
    EXPECT_EQ(m.entities[0].firstNeed, 1.0f);
    EXPECT_EQ(m.entities[0].secondNeed, 1.0f);
}

TEST(EntityManager, CompassOfADirection) {
    EXPECT_EQ(EntityManager::compassOf(0), CompassDirection::N);
    EXPECT_EQ(EntityManager::compassOf(3), CompassDirection::SE);
    EXPECT_EQ(EntityManager::compassOf(7), CompassDirection::NW);
    // Indexes outside 0 to 7 give S.
    EXPECT_EQ(EntityManager::compassOf(8), CompassDirection::S);
    EXPECT_EQ(EntityManager::compassOf(-1), CompassDirection::S);
}

} // namespace
} // namespace kx1
