// The mouse on the map with the tools that reach into tanks and staff: the wall-height drag, the filter tool,
// picks on tank water, hiring and carrying staff, the zoo wall a placed gate opens, and the shows told of
// wrecked grandstands.

#include "BuildToolsFixture.h"
#include "world/WorldMouse.h"

#include <gtest/gtest.h>

#include <functional>

namespace kx1 {

namespace {

class WorldMouseTools : public buildtest::BlankZoo {
protected:
    void SetUp() override {
        BlankZoo::SetUp();
        world->setViewport({0, 0, 1280, 720}, 1.0f);
        world->centerOn(8, 8);
        items = ItemCatalog::instance()->items;
        ItemCatalog::instance()->items.clear();
    }
    void TearDown() override { ItemCatalog::instance()->items = items; }
    World::ScreenPoint at(float x, float y, float h = 0) const { return world->worldToScreen(x, y, h); }
    // A dry tank over [8, 9] x [8, 9] with walls of height 5 and one wall piece of the 30 fence (6 a step).
    int tank() {
        Fences::Exhibit& e = exhibit(8, 8, 9, 9, true);
        e.wallHeight = 5;
        e.filled = false;
        Fences::Piece wall;
        wall.type = 0;
        wall.life = 10;
        wall.tank = e.id;
        world->fences.pieces[{0, 8, 8}] = wall;
        return e.id;
    }
    std::vector<ItemCatalog::Item> items;
};

TEST_F(WorldMouseTools, WallDragRaisesWholeStepsWithinTheCashAndBooksOnRelease) {
    const int id = tank();
    const WorldRenderer view = world->renderer;
    const float step = view.worldToScreen(0, 0, 0).y - view.worldToScreen(0, 0, 1).y;
    ASSERT_GT(step, 1.0f);
    world->toolCash = 15;
    const int pressY = 500;
    world->beginWallDrag(id, pressY);
    world->mouseMove(600, pressY - int(2.5f * step));
    EXPECT_EQ(world->fences.exhibit(id)->wallHeight, 7);
    EXPECT_EQ(world->dragCost, 12);
    // A third step would cost 18, more than the cash: the raise stops at two.
    world->mouseMove(600, pressY - int(3.5f * step));
    EXPECT_EQ(world->fences.exhibit(id)->wallHeight, 7);
    EXPECT_EQ(world->dragCost, 12);
    World::ToolResult r = world->mouseUp(600, pressY - int(3.5f * step));
    EXPECT_DOUBLE_EQ(r.extraCost, 12.0);
    EXPECT_EQ(world->wallDragExhibit, -1);
    EXPECT_EQ(world->dragCost, -1);

    // Lowering gives money back, at no cash at all.
    world->toolCash = 0;
    world->beginWallDrag(id, pressY);
    world->mouseMove(600, pressY + int(1.5f * step));
    EXPECT_EQ(world->fences.exhibit(id)->wallHeight, 6);
    r = world->mouseUp(600, pressY + int(1.5f * step));
    EXPECT_DOUBLE_EQ(r.extraCost, -6.0);
    EXPECT_DOUBLE_EQ(world->wallHeightCost(), 0.0);
}

TEST_F(WorldMouseTools, ARectangleFenceDragBuildsItsRingOrNothingWhenItRunsOffTheMap) {
    world->selectFence(0);
    world->fenceShape = 3;
    world->toolCash = 10000;
    auto drag = [this](float x0, float y0, float x1, float y1) {
        const World::ScreenPoint a = at(x0, y0), b = at(x1, y1);
        world->mouseDown(a.x, a.y);
        world->mouseMove(b.x, b.y);
        return world->mouseUp(b.x, b.y);
    };
    // Inside the map: the ring of eight pieces round the 2 x 2 tiles from (4, 4), at 30 a piece.
    World::ToolResult inside = drag(4.0f, 4.0f, 6.0f, 6.0f);
    EXPECT_EQ(inside.cost, 240);
    EXPECT_FALSE(inside.fenceOffMap);
    EXPECT_EQ(inside.fenceRingGap, World::NoGap);
    EXPECT_EQ(world->fences.pieces.size(), 8u);

    // To the map's far corner: its east and south sides would stand on the map's edge, where no fence goes.
    // The drag shows what it costs (nothing) and builds no loose pieces.
    const World::ScreenPoint a = at(13.0f, 13.0f), b = at(15.7f, 15.7f);
    world->mouseDown(a.x, a.y);
    world->mouseMove(b.x, b.y);
    EXPECT_TRUE(world->fenceDragOffMap());
    EXPECT_EQ(world->dragCost, 0);
    World::ToolResult off = world->mouseUp(b.x, b.y);
    EXPECT_EQ(off.cost, 0);
    EXPECT_TRUE(off.fenceOffMap);
    EXPECT_EQ(world->fences.pieces.size(), 8u);
}

// A rectangle one of whose edges can take no piece would be an open fence: it builds nothing and says why. A side
// that already stands closes the ring as well as a new piece.
TEST_F(WorldMouseTools, ARectangleFenceThatCannotCloseBuildsNothingAndSaysWhy) {
    world->selectFence(0);
    world->fenceShape = 3;
    world->toolCash = 10000;
    Fences& f = world->fences;
    const struct Case {
        const char* what;
        std::function<void()> setUp;
        World::FenceGap gap;
        int cost;
    } cases[] = {
        {"a tile of the ring in water", [this] { world->map.tile(4, 5)->terrain = 9; }, World::GapInWater, 0},
        {"a tile beside it outside the zoo", [&f] { f.insideGrid[4 * 16 + 3] = 0; }, World::GapOutsideZoo, 0},
        {"a tile beside it kept clear", [&f] { f.reservedGrid[4 * 16 + 6] = 1; }, World::GapBlocked, 0},
        // The west side stands already: the other six pieces close the ring.
        {"a side standing",
         [this] {
             for (int y : {4, 5})
                 world->fences.place({0, 4, y}, 0, 0, world->map);
         },
         World::NoGap, 180},
    };
    const int ground = world->map.tile(4, 5)->terrain;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        world->map.tile(4, 5)->terrain = ground;
        f.pieces.clear();
        f.exhibits.clear();
        f.insideGrid.assign(256, 1);
        f.reservedGrid.assign(256, 0);
        c.setUp();
        const size_t before = f.pieces.size();
        const World::ScreenPoint a = at(4.0f, 4.0f), b = at(6.0f, 6.0f);
        world->mouseDown(a.x, a.y);
        world->mouseMove(b.x, b.y);
        EXPECT_EQ(world->fenceRingGap(), c.gap);
        EXPECT_EQ(world->dragCost, c.cost);
        const World::ToolResult r = world->mouseUp(b.x, b.y);
        EXPECT_EQ(r.fenceRingGap, c.gap);
        EXPECT_EQ(r.cost, c.cost);
        EXPECT_FALSE(r.outsideZoo);
        EXPECT_EQ(f.pieces.size(), c.gap == World::NoGap ? 8u : before);
        EXPECT_EQ(r.newExhibits.size(), c.gap == World::NoGap ? 1u : 0u);
    }
}

TEST_F(WorldMouseTools, HandPressOnATankWallTopStartsTheWallDrag) {
    const int id = tank();
    const World::ScreenPoint top = at(8, 8.5f, 5);
    const World::ToolResult r = world->mouseDown(top.x, top.y);
    EXPECT_EQ(r.openExhibit, -1);
    EXPECT_EQ(world->wallDragExhibit, id);
    EXPECT_EQ(world->dragCost, 0);
}

TEST_F(WorldMouseTools, FilterToolPlacesBesideATankWithinTheCashAndTheBulldozerSellsIt) {
    tank();
    Fences::FilterType type;
    type.path = world->fences.defaultFilterPath;
    type.price = 200;
    world->fences.filterTypes[type.path] = type;
    world->setFilterMode(true);
    // The 2 x 2 footprint centres on the pointer: (7.0, 9.0) covers [6, 7] x [8, 9], beside the tank's wall.
    const World::ScreenPoint p = at(7.0f, 9.0f);
    world->mouseMove(p.x, p.y);
    EXPECT_EQ(world->fences.filterPreviewX, 6);
    EXPECT_EQ(world->fences.filterPreviewY, 8);
    EXPECT_EQ(world->dragCost, 200);

    world->toolCash = 199;
    World::ToolResult r = world->mouseDown(p.x, p.y);
    EXPECT_EQ(r.statusText, 10002);
    EXPECT_TRUE(world->fences.filters.empty());
    world->toolCash = 200;
    r = world->mouseDown(p.x, p.y);
    EXPECT_EQ(r.cost, 200);
    ASSERT_EQ(world->fences.filters.size(), 1u);
    // The tank has its filter now: a second one is not possible there.
    r = world->mouseDown(p.x, p.y);
    EXPECT_EQ(r.cost, 0);
    EXPECT_EQ(r.statusText, 10517);

    world->setFilterMode(false);
    world->setBulldozerMode(true);
    const World::ScreenPoint f = at(7.0f, 9.0f, world->fences.filterHeight(world->fences.filters[0], world->map) + 1);
    world->mouseMove(f.x, f.y);
    EXPECT_EQ(world->hoveredFilter, 0);
    EXPECT_EQ(world->dragCost, 160);
    world->mouseDown(f.x, f.y);
    r = world->mouseUp(f.x, f.y);
    EXPECT_FLOAT_EQ(r.refund, 160.0f);
    EXPECT_TRUE(world->fences.filters.empty());
}

TEST_F(WorldMouseTools, WaterPickTakesTheFrontmostTankSurfaceElseTheGround) {
    Fences::Exhibit& e = exhibit(8, 8, 9, 9, true);
    e.floorHeight = -6;
    e.fillLevel = 1;
    auto surface = [](const Fences::Exhibit&) { return -2.0f; };
    float wx = 0, wy = 0;
    const World::ScreenPoint water = at(8.5f, 8.5f, -2);
    ASSERT_TRUE(world->screenToWater(water.x, water.y, surface, wx, wy));
    EXPECT_NEAR(wx, 8.5f, 0.1f);
    EXPECT_NEAR(wy, 8.5f, 0.1f);
    const WorldRenderer::Pick ground = world->screenToWorld(water.x, water.y);
    EXPECT_GT(std::abs(ground.x - 8.5f) + std::abs(ground.y - 8.5f), 0.5f);

    // Outside the tank's tiles, or with the tank dry, the ground point stands.
    const World::ScreenPoint dry = at(3.5f, 3.5f, -2);
    ASSERT_TRUE(world->screenToWater(dry.x, dry.y, surface, wx, wy));
    const WorldRenderer::Pick there = world->screenToWorld(dry.x, dry.y);
    EXPECT_FLOAT_EQ(wx, there.x);
    world->fences.exhibits.back().fillLevel = 0;
    world->screenToWater(water.x, water.y, surface, wx, wy);
    EXPECT_FLOAT_EQ(wx, ground.x);
}

TEST_F(WorldMouseTools, HireWithinTheCashThenCarryAndPutDownWhereTheMemberFits) {
    Staff::Type type;
    type.path = "staff/maint.ai";
    type.stem = "maint";
    type.kind = Staff::Maintenance;
    type.purchaseCost = 40;
    world->staff.types = {type};
    world->staff.members.reserve(8);
    world->selectStaff(0, 0);
    const World::ScreenPoint a = at(4.5f, 4.5f), b = at(7.5f, 7.5f);

    world->toolCash = 39;
    World::ToolResult r = world->mouseDown(a.x, a.y);
    EXPECT_TRUE(world->staff.members.empty());
    EXPECT_EQ(r.statusText, 0);
    world->toolCash = 100;
    world->mouseMove(a.x, a.y);
    EXPECT_EQ(world->dragCost, 40);
    EXPECT_EQ(world->staff.ghostResult, 0);
    r = world->mouseDown(a.x, a.y);
    ASSERT_EQ(world->staff.members.size(), 1u);
    const int first = world->staff.members[0].id;
    EXPECT_EQ(r.staffCost, 40);
    EXPECT_EQ(r.openStaff, first);
    ASSERT_EQ(world->undoSteps.size(), 1u);
    EXPECT_EQ(world->undoSteps[0].kind, World::StaffHired);
    // The spot is taken now, and a spot beside an animal is refused too.
    r = world->mouseDown(a.x, a.y);
    EXPECT_EQ(r.statusText, 10555);
    Animals::Member animal;
    animal.id = 7;
    animal.x = 10.5f;
    animal.y = 10.5f;
    world->animals.members.push_back(animal);
    const World::ScreenPoint c = at(10.5f, 10.5f);
    world->mouseMove(c.x, c.y);
    EXPECT_EQ(world->staff.ghostResult, 2);
    r = world->mouseDown(c.x, c.y);
    EXPECT_EQ(r.statusText, 10555);
    EXPECT_EQ(world->staff.members.size(), 1u);
    r = world->mouseDown(b.x, b.y);
    ASSERT_EQ(world->staff.members.size(), 2u);
    const int second = world->staff.members[1].id;

    // Carried onto the other member the first is refused and stays in the hand where it was held.
    world->selectStaff(-1, 0);
    world->pickUpStaff(first);
    world->mouseMove(b.x, b.y);
    r = world->mouseDown(b.x, b.y);
    EXPECT_EQ(world->staff.heldId, first);
    EXPECT_EQ(r.openStaff, -1);
    EXPECT_NEAR(world->staff.member(first)->x, 7.5f, 0.2f);
    EXPECT_NEAR(world->staff.member(first)->y, 7.5f, 0.2f);
    const World::ScreenPoint d = at(12.5f, 4.5f);
    world->mouseMove(d.x, d.y);
    r = world->mouseDown(d.x, d.y);
    EXPECT_EQ(world->staff.heldId, -1);
    EXPECT_EQ(r.openStaff, first);
    EXPECT_NEAR(world->staff.member(first)->x, 12.5f, 0.2f);

    // The hand picks staff before anything else.
    r = world->mouseDown(b.x, b.y);
    EXPECT_EQ(r.openStaff, second);
    EXPECT_EQ(r.openAnimal, -1);
}

TEST_F(WorldMouseTools, APlacedZooGateOpensTheZooWallAcrossItsFootprint) {
    world->fences.types[0].zooWall = true;
    const Fences::Edge across[] = {{1, 4, 4}, {1, 5, 4}, {1, 4, 5}}, beside[] = {{1, 6, 4}, {1, 4, 6}, {0, 4, 4}};
    for (const Fences::Edge& e : across)
        world->fences.place(e, 0, 0, world->map);
    for (const Fences::Edge& e : beside)
        world->fences.place(e, 0, 0, world->map);
    world->fences.place({1, 9, 9}, 1, 0, world->map); // no zoo wall
    world->index.footprintKeys = {"building/gate"};
    world->index.footprintValues = {{4, 2}};
    PlacedObjects::Object gate;
    gate.subtype = "building";
    gate.typeName = "gate";
    gate.x = 5.0f;
    gate.y = 5.0f;
    world->openZooWall(gate);
    for (const Fences::Edge& e : across)
        EXPECT_FALSE(world->fences.at(e)) << e.side << " " << e.x << "," << e.y;
    for (const Fences::Edge& e : beside)
        EXPECT_TRUE(world->fences.at(e)) << e.side << " " << e.x << "," << e.y;
    EXPECT_TRUE(world->fences.at({1, 9, 9}));
}

TEST_F(WorldMouseTools, ObjectItemIdsAndWreckedGrandstandsCancelTheirShow) {
    ItemCatalog::Item item;
    item.file = "scenery/building/stand.ai";
    item.nameId = 700;
    ItemCatalog::instance()->items = {item};
    PlacedObjects::Object stand;
    stand.id = 3;
    stand.subtype = "building";
    stand.typeName = "stand";
    stand.entityClass = "building";
    stand.x = stand.y = 4.5f;
    EXPECT_EQ(world->objectItemId(stand), 700);
    PlacedObjects::Object own = stand;
    own.itemId = 42;
    EXPECT_EQ(world->objectItemId(own), 42);
    PlacedObjects::Object unknown = stand;
    unknown.typeName = "nothing";
    EXPECT_EQ(world->objectItemId(unknown), 0);

    std::vector<std::pair<int, std::string>> cancelled;
    size_t standingWhenCancelled = 0;
    world->grandstandTank = [](int id) { return id == 3 ? 12 : -1; };
    world->cancelShow = [&](int tank, const std::string& reason) {
        cancelled.push_back({tank, reason});
        standingWhenCancelled = world->objects.objects.size();
    };
    world->objects.objects = {stand};
    world->rubbleObjects({3});
    ASSERT_EQ(cancelled.size(), 1u);
    EXPECT_EQ(cancelled[0], (std::pair<int, std::string>{12, ""}));
    EXPECT_EQ(standingWhenCancelled, 1u);
}

} // namespace

} // namespace kx1
