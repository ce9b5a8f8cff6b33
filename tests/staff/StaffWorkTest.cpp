// The maintenance work list and job choice: fence wear and filter states posted once per level, take-overs by
// nearer workers, duties and unreachable tiles, a whole repair, and the rules of exhibit assignment.

#include "StaffFixtures.h"
#include "foundation/LabTrace.h"
#include "objects/PlacedObjects.h"
#include "worldcore/Piles.h"

#include <gtest/gtest.h>

#include <string_view>

namespace kx1 {
namespace {

using namespace stafftest;

TEST(StaffWork, FenceWearIsPostedOncePerLevel) {
    SmallZoo zoo;
    const Fences::Edge edge{0, 6, 6};
    zoo.fences.place(edge, Plain, 1, zoo.map);
    zoo.staff.noteJobs(zoo.map, zoo.fences);
    EXPECT_TRUE(zoo.staff.jobs.empty());

    zoo.fences.setLife(edge, 3); // worn
    zoo.staff.noteJobs(zoo.map, zoo.fences);
    zoo.staff.noteJobs(zoo.map, zoo.fences);
    ASSERT_EQ(zoo.staff.jobs.size(), 1u);
    EXPECT_FALSE(zoo.staff.jobs[0].urgent);
    EXPECT_EQ(zoo.staff.jobs[0].edge, edge);

    zoo.fences.setLife(edge, 0); // broken: a second job, urgent, at the front
    zoo.staff.noteJobs(zoo.map, zoo.fences);
    ASSERT_EQ(zoo.staff.jobs.size(), 2u);
    EXPECT_TRUE(zoo.staff.jobs[0].urgent);
    EXPECT_EQ(zoo.staff.jobs[0].id, 2);

    zoo.fences.repair(edge);
    zoo.staff.noteJobs(zoo.map, zoo.fences);
    EXPECT_TRUE(zoo.staff.fenceLevels.empty());
    zoo.fences.setLife(edge, 4); // worn again: posted anew
    zoo.staff.noteJobs(zoo.map, zoo.fences);
    EXPECT_EQ(zoo.staff.jobs.size(), 3u);

    zoo.staff.resetJobs(zoo.map, zoo.fences);
    ASSERT_EQ(zoo.staff.jobs.size(), 1u);
    EXPECT_EQ(zoo.staff.jobs[0].id, 4); // ids are never reused
}

TEST(StaffWork, FilterStates) {
    const struct {
        float first, second;
        int jobs;
        bool urgent;
    } cases[] = {
        {10, 4, 1, false}, // fine to dirty
        {4, 0, 2, true},   // dirty to broken: one more, urgent
        {10, 0, 1, true},  // fine straight to broken
        {4, 4, 1, false},  // dirty stays dirty
    };
    for (const auto& c : cases) {
        SmallZoo zoo;
        Fences::Filter f;
        f.x = 7;
        f.y = 7;
        f.health = c.first;
        zoo.fences.filters.push_back(f);
        zoo.staff.noteJobs(zoo.map, zoo.fences);
        zoo.fences.filters[0].health = c.second;
        zoo.staff.noteJobs(zoo.map, zoo.fences);
        EXPECT_EQ(int(zoo.staff.jobs.size()), c.jobs) << c.first << " " << c.second;
        ASSERT_FALSE(zoo.staff.jobs.empty());
        EXPECT_EQ(zoo.staff.jobs[0].urgent, c.urgent) << c.first << " " << c.second;
        EXPECT_EQ(zoo.staff.filterAt(zoo.fences, 7, 7), 0);
    }
}

TEST(StaffWork, NearerWorkersTakeOverAndDutiesDecide) {
    SmallZoo zoo;
    RouteSwitches switches(true, false, false);
    Piles piles;
    zoo.staff.piles = &piles;
    const int litter = piles.add(Piles::Trash, -1, 9.5f, 9.5f);
    Staff::Member& far = zoo.hire(MaintType, 1.5f, 1.5f);
    Staff::Member& near = zoo.hire(MaintType, 8.5f, 8.5f);
    Staff::Member& idle = zoo.hire(MaintType, 9.5f, 8.5f);

    ASSERT_TRUE(zoo.staff.findWork(far, zoo.map, zoo.fences));
    EXPECT_EQ(far.task, Staff::SweepLitter);
    EXPECT_EQ(far.target, litter);
    EXPECT_EQ(far.statusText, 10500);
    ASSERT_EQ(zoo.staff.jobs.size(), 1u);
    EXPECT_EQ(zoo.staff.jobs[0].worker, far.id);

    ASSERT_TRUE(zoo.staff.findWork(near, zoo.map, zoo.fences));
    EXPECT_EQ(near.job, zoo.staff.jobs[0].id);
    EXPECT_EQ(zoo.staff.jobs[0].worker, near.id);
    EXPECT_EQ(far.task, Staff::None);
    EXPECT_EQ(far.job, -1);
    EXPECT_TRUE(far.route.empty());
    EXPECT_EQ(far.statusText, 10506);

    // One already at work on it keeps it, however near another stands.
    near.route.clear();
    near.routeIndex = 0;
    EXPECT_FALSE(zoo.staff.findWork(idle, zoo.map, zoo.fences));
    EXPECT_EQ(zoo.staff.jobs[0].worker, near.id);

    // With every duty off there is no work; a tile on the unreachable list is passed over.
    SmallZoo other;
    Piles morePiles;
    other.staff.piles = &morePiles;
    morePiles.add(Piles::Trash, -1, 5.5f, 5.5f);
    Staff::Member& lazy = other.hire(MaintType, 1.5f, 1.5f);
    lazy.dutyBins = lazy.dutyLitter = lazy.dutyFences = lazy.dutyFilters = false;
    EXPECT_FALSE(other.staff.findWork(lazy, other.map, other.fences));
    lazy.dutyLitter = true;
    lazy.unreachable.push_back({5, 5});
    EXPECT_FALSE(other.staff.findWork(lazy, other.map, other.fences));
    lazy.unreachable.clear();
    EXPECT_TRUE(other.staff.findWork(lazy, other.map, other.fences));
}

TEST(StaffWork, ABinOnABlockedTileIsReachedFromANeighbour) {
    SmallZoo zoo;
    RouteSwitches switches(true, false, false);
    PlacedObjects objects;
    zoo.staff.objects = &objects;
    PlacedObjects::Object bin;
    bin.id = 31;
    bin.x = bin.y = 6.5f;
    bin.fillLevels = true;
    bin.fillAmount = 20;
    objects.objects.push_back(bin);
    WorldIndex index;
    index.build(zoo.map, {}, {}, nullptr);
    index.fillBlock(6, 6, 1, 1, WorldIndex::Object);
    zoo.staff.index = &index;
    Staff::Member& m = zoo.hire(MaintType, 1.5f, 1.5f);
    ASSERT_TRUE(zoo.staff.findWork(m, zoo.map, zoo.fences));
    EXPECT_EQ(m.task, Staff::EmptyBin);
    EXPECT_EQ(m.target, 31);
    EXPECT_EQ(m.statusText, 10502);
    EXPECT_EQ(m.unreachable, (std::vector<Staff::Tile>{{6, 6}}));
    const Staff::Tile goal{m.goalX, m.goalY};
    EXPECT_EQ(std::abs(goal.x - 6) + std::abs(goal.y - 6), 1);
    EXPECT_FLOAT_EQ(m.route.back().x, float(goal.x) + 0.5f);

    // Emptied at its tile, the bin's job is done; a bin of 12 or less posts none.
    objects.objects[0].fillAmount = 12;
    zoo.staff.noteJobs(zoo.map, zoo.fences);
    zoo.staff.findWork(m, zoo.map, zoo.fences);
    EXPECT_TRUE(zoo.staff.jobs.empty());
}

TEST(StaffWork, AWorkerMendsAWornFence) {
    SmallZoo zoo;
    RouteSwitches switches(true, false, false);
    const Fences::Edge edge{1, 6, 6}; // between (6, 5) and (6, 6)
    zoo.fences.place(edge, Plain, 1, zoo.map);
    zoo.fences.place({1, 5, 6}, Plain, 1, zoo.map);
    zoo.fences.setLife(edge, 2);
    zoo.fences.setLife({1, 5, 6}, 2);
    zoo.staff.types[MaintType].fixFenceModifier = 1; // the piece either side is mended too
    Staff::Member& m = zoo.hire(MaintType, 1.5f, 1.5f);
    std::vector<std::string> traced;
    LabTrace::enabled = true;
    LabTrace::onStep = [&](const LabTrace::Step& step) {
        const std::string_view text = step.description ? step.description : "";
        if (text.starts_with("Trained") || text == "The work's done")
            traced.emplace_back(text);
    };
    for (int i = 0; i < 400 && zoo.fences.worn(edge); ++i)
        zoo.staff.update(0.1f, zoo.map, zoo.fences);
    LabTrace::enabled = false;
    LabTrace::onStep = nullptr;
    // What the trained worker mended besides is told before the work is reported done.
    EXPECT_EQ(traced, (std::vector<std::string>{"Trained (cFixFenceModifier): the pieces either side mended too",
                                                "The work's done"}));
    EXPECT_FALSE(zoo.fences.worn(edge));
    EXPECT_FALSE(zoo.fences.worn({1, 5, 6}));
    EXPECT_EQ(m.task, Staff::None);
    EXPECT_EQ(m.job, -1);
    EXPECT_EQ(m.statusText, 10506);
    EXPECT_LT(std::abs(m.y - 6.0f), 1.0f);
    // The job it held is gone; the neighbour's job is left to be purged as stale.
    zoo.staff.findWork(m, zoo.map, zoo.fences);
    EXPECT_TRUE(zoo.staff.jobs.empty());
}

TEST(StaffWork, AssignmentRules) {
    SmallZoo zoo;
    const int pen = zoo.exhibit(2, 2, 4, 4);
    ASSERT_GE(pen, 0);
    Fences::Exhibit& e = *zoo.fences.exhibit(pen);
    Staff::Member& keeper = zoo.hire(KeeperType, 1.5f, 1.5f);
    Staff::Member& marine = zoo.hire(MarineType, 1.5f, 1.5f);
    Staff::Member& guide = zoo.hire(GuideType, 1.5f, 1.5f);
    Staff::Member& maint = zoo.hire(MaintType, 1.5f, 1.5f);
    Staff& s = zoo.staff;

    EXPECT_EQ(s.assign(keeper.id, pen, zoo.fences), 10329); // no animals
    EXPECT_EQ(s.assign(marine.id, pen, zoo.fences), 10328); // not a tank
    EXPECT_EQ(s.assign(guide.id, pen, zoo.fences), 0);
    EXPECT_EQ(guide.exhibits, std::vector<int32_t>{pen});
    EXPECT_EQ(s.assign(maint.id, pen, zoo.fences), 0);
    EXPECT_TRUE(maint.exhibits.empty());
    EXPECT_EQ(s.assign(keeper.id, 999, zoo.fences), 0);

    e.animalCount = e.dinosaurCount = 2;
    EXPECT_EQ(s.assign(keeper.id, pen, zoo.fences), 10320); // dinosaurs only
    e.dinosaurCount = 1;
    keeper.workCheck = 5;
    EXPECT_EQ(s.assign(keeper.id, pen, zoo.fences), 0);
    EXPECT_EQ(keeper.exhibits, std::vector<int32_t>{pen});
    EXPECT_FLOAT_EQ(keeper.workCheck, 0);

    // Keepers on their way count; one leaving and the one asked about do not.
    keeper.task = marine.task = Staff::Visit;
    keeper.visitExhibit = marine.visitExhibit = pen;
    keeper.visitPhase = 2;
    keeper.x = keeper.y = 3.5f;
    marine.visitPhase = 1;
    int inside = 0, count = 0;
    s.keepersAt(pen, -1, zoo.fences, inside, count);
    EXPECT_EQ(count, 2);
    EXPECT_EQ(inside, 1);
    marine.visitPhase = 6;
    s.keepersAt(pen, keeper.id, zoo.fences, inside, count);
    EXPECT_EQ(count, 0);
    EXPECT_EQ(inside, 0);
}

} // namespace
} // namespace kx1
