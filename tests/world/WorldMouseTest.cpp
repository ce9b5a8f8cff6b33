// The mouse on the map: footprint snapping, bulldozer refunds and wrecks, click and area removals, exhibit
// clutter, path and fence releases, and the minimap cache.

#include "world/WorldMouse.h"

#include "../assets/AnimationFixtures.h"
#include "../foundation/ArtFixtures.h"
#include "BuildToolsFixture.h"
#include "world/WorldMinimap.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <string>

namespace kx1 {

namespace {

// Keeps the program-wide catalogue as it was around a test that fills it.
struct CatalogueGuard {
    // The copy is taken on construction and put back by the destructor, so the catalogue is
    // restored even when a failed ASSERT leaves the test early.
    CatalogueGuard() : items(ItemCatalog::instance()->items) {}
    ~CatalogueGuard() { ItemCatalog::instance()->items = items; }
    // Adds a priced item under its file path. The nameId matters only to tests that link a wreck
    // to the item it came from; the others leave it at 0.
    void add(const std::string& file, int cost, int nameId = 0) {
        ItemCatalog::Item item;
        item.file = file;
        item.cost = cost;
        item.nameId = nameId;
        item.name = file;
        ItemCatalog::instance()->items.push_back(item);
    }
    std::vector<ItemCatalog::Item> items;
};

// Builds a bare object whose folder and name match the catalogue path, so "other" and "rock" find
// the price of scenery/other/rock.ai. The class is "objects"; tests that need a building change it
// afterwards.
PlacedObjects::Object object(int id, const std::string& folder, const std::string& name, float x, float y) {
    PlacedObjects::Object o;
    o.id = id;
    o.subtype = folder;
    o.typeName = name;
    o.entityClass = "objects";
    o.x = x;
    o.y = y;
    return o;
}

class WorldMouse : public buildtest::BlankZoo {
protected:
    // The base set-up has to run first, because it makes the world used here. The catalogue is
    // copied again after it, so what comes back at the end is the state the base left, and then
    // emptied so that just the prices a test adds can count.
    void SetUp() override {
        BlankZoo::SetUp();
        world->setViewport({0, 0, 1280, 720}, 1.0f);
        world->centerOn(8, 8);
        catalogue.items = ItemCatalog::instance()->items;
        ItemCatalog::instance()->items.clear();
    }
    // The window pixel of a world point on the blank map's flat ground.
    World::ScreenPoint at(float x, float y, float h = 0) const { return world->worldToScreen(x, y, h); }
    CatalogueGuard catalogue;
};

} // namespace

// Sizes count half tiles. Size 1 lands on the middle of a half tile (3.4 to 3.25), sizes 2 and 3
// on the middle of a tile, 4 and 5 on a tile's edge, and 6 on a middle again. The negative case
// needs rounding down: -0.2 lies in the half tile from -0.5 to 0, whose middle is -0.25, where
// cutting towards zero would give +0.25.
TEST(SnapToFootprint, SidesLandOnQuartersMiddlesOrWholeTiles) {
    const struct {
        float v;
        int size;
        float snapped;
    } cases[] = {{3.4f, 1, 3.25f}, {3.6f, 1, 3.75f}, {3.9f, 2, 3.5f}, {3.9f, 3, 3.5f},
                 {3.9f, 4, 3.0f},  {3.2f, 5, 3.0f},  {3.2f, 6, 3.5f}, {-0.2f, 1, -0.25f}};
    for (const auto& c : cases)
        EXPECT_FLOAT_EQ(snapToFootprint(c.v, c.size), c.snapped) << c.v << " size " << c.size;
}

TEST_F(WorldMouse, BulldozingRefundsEightyPercentAndAWreckOnce) {
    catalogue.add("scenery/other/rock.ai", 100);
    catalogue.add("scenery/building/hall.ai", 300, 600);
    catalogue.add("scenery/building/free.ai", 0, 601);
    auto& list = world->objects.objects;
    list = {object(1, "other", "rock", 2.5f, 2.5f), object(2, "other", "unknown", 3.5f, 3.5f)};
    // The argument is a place in the list, not an id. Removing the rock moves the unknown object
    // to place 0, so the second call bulldozes that one, which has no catalogue price and refunds
    // nothing.
    EXPECT_FLOAT_EQ(world->bulldozeObject(0), 80.0f);
    EXPECT_FLOAT_EQ(world->bulldozeObject(0), 0.0f);
    EXPECT_TRUE(list.empty());

    // Bulldozing one piece of a wreck refunds half the wrecked item once and takes every piece with it.
    world->newUndoGroup = true;
    list = {object(10, "other", "brubble1", 5.5f, 5.5f), object(11, "other", "brubble2", 6.5f, 5.5f),
            object(12, "other", "brubble3", 5.5f, 6.5f), object(13, "other", "rock", 9.5f, 9.5f)};
    // 600 is the hall's nameId, through which the wreck finds its price of 300; half of that is
    // the 150 expected below.
    world->linkRubblePieces({10, 11, 12}, 600);
    EXPECT_FLOAT_EQ(world->bulldozeObject(1), 150.0f);
    ASSERT_EQ(list.size(), 1u);
    EXPECT_EQ(list[0].id, 13);
    ASSERT_EQ(world->undoSteps.size(), 3u);
    // The whole refund sits on the first of the three undo steps and the others carry none, so
    // undoing the group takes back 150 and not three times that.
    EXPECT_FLOAT_EQ(world->undoSteps[0].money, 150.0f);
    EXPECT_FLOAT_EQ(world->undoSteps[1].money + world->undoSteps[2].money, 0.0f);
    World::UndoRefund back;
    ASSERT_TRUE(world->undoLastEdit(back));
    EXPECT_FLOAT_EQ(back.sales, 150.0f); // taken back from the sales
    // The three pieces are back beside the rock that was never touched.
    EXPECT_EQ(list.size(), 4u);

    // A wreck of an item that cost nothing still returns a token; a piece of no known item returns 1.
    world->linkRubblePieces({13}, 601);
    EXPECT_FLOAT_EQ(world->bulldozeRefund(list[0]), 0.1f);
    // 999 is no catalogue item's nameId, which gives the fixed refund of 1, whereas 601 above is a
    // known item with a price of 0.
    world->linkRubblePieces({13}, 999);
    EXPECT_FLOAT_EQ(world->bulldozeRefund(list[0]), 1.0f);
}

// Rubble art for the wrecks: one frame of each piece's idle animation.
testkit::ArtGame::Entries rubbleArt() {
    // Each piece needs an idle.ani that names its one direction N and a graphic file for that
    // direction; they share a single palette.
    testkit::ArtGame::Entries out = {{"objects/pal/full.pal", testkit::palFile(std::vector<uint32_t>(256, 0))}};
    for (const std::string name : {"brubls1", "brubble1", "brubble2", "brubble3", "brubble4"}) {
        const std::string folder = "objects/" + name + "/idle";
        out.push_back({folder + "/idle.ani", testkit::aniFile({{"objects", name, "idle"}, {"N"}, -2, 2, -4, 0})});
        testkit::ArtFile f;
        f.palette = "objects/pal/full.pal";
        f.frames.push_back(animtest::solid(4, 4, 2, 2, 4));
        out.push_back({folder + "/N", testkit::graphicFile(f)});
    }
    return out;
}

TEST_F(WorldMouse, WrecksLeavePiecesByFootprintAndTheSameSeedGivesTheSameWreck) {
    testkit::ArtGame art(rubbleArt());
    world->objects.setResources(&art.resources());
    world->index.footprintKeys = {"building/shed", "building/hall"};
    // Footprints are in half tiles: the shed is half a tile by two tiles, the hall two tiles by
    // two.
    world->index.footprintValues = {{1, 4}, {4, 4}};
    PlacedObjects::Object shed = object(1, "building", "shed", 4.25f, 4.0f);
    shed.entityClass = "building";
    world->objects.objects = {shed};
    // No object has the id 99, so it is passed over and the count covers the shed alone.
    EXPECT_EQ(world->rubbleObjects({1, 99}), 1);
    auto& list = world->objects.objects;
    ASSERT_EQ(list.size(), 4u);
    for (size_t i = 0; i < list.size(); ++i) {
        EXPECT_EQ(list[i].typeName, "brubls1");
        // The shed's centre at y 4.0 and its length of two tiles span 3.0 to 5.0, so the four
        // half-tile pieces lie at 3.25, 3.75, 4.25 and 4.75.
        EXPECT_FLOAT_EQ(list[i].y, 3.25f + 0.5f * float(i));
        // Every piece's entry lists all four, so the whole wreck can be found from whichever piece
        // is hit.
        EXPECT_EQ(world->wrecks[list[i].id].pieces.size(), 4u);
    }

    // Wrecks the same hall from a fresh list and a fresh seed, and returns each piece's art and
    // position as text. Reseeding inside the helper is what makes two runs comparable, as the
    // first run would otherwise have used up random numbers.
    auto wreckHall = [&] {
        PlacedObjects::Object hall = object(50, "building", "hall", 8.0f, 8.0f);
        hall.entityClass = "building";
        list = {hall};
        std::srand(7);
        world->rubbleObjects({50});
        std::vector<std::string> arts;
        for (const PlacedObjects::Object& o : list)
            arts.push_back(o.typeName + "@" + std::to_string(o.x) + "," + std::to_string(o.y));
        return arts;
    };
    const std::vector<std::string> first = wreckHall();
    EXPECT_EQ(first.size(), 4u); // one piece at the centre of each of its four tiles
    EXPECT_EQ(wreckHall(), first);
    // The art lives in this test's body and is gone before the fixture's world, so the world must
    // let go of it here.
    world->objects.setResources(nullptr);
}

TEST_F(WorldMouse, ClickRemovalsOfFencesAskWhereTheyMust) {
    Fences& f = world->fences;
    // Side 0 is the edge at x from y to y + 1, side 1 the edge at y from x to x + 1. With an
    // exhibit over tiles 2 to 5, the edge at x 3 is inside it and the one at x 2 on its border; y
    // 10 is the far side of a tank over tiles 8 and 9.
    const Fences::Edge inner{0, 3, 3}, border{0, 2, 3}, wall{1, 8, 10}, fixed{1, 12, 8};
    for (const Fences::Edge& e : {inner, border, wall, fixed})
        f.place(e, 0, 0, world->map);
    ASSERT_TRUE(f.at(inner) && f.at(border) && f.at(wall) && f.at(fixed));
    f.types.push_back(f.types[0]);
    f.types.back().indestructible = true;
    // Type 2 is the indestructible copy just added only as long as the fixture starts with two
    // fence types.
    f.at(fixed)->type = 2;
    // Every removal derives the exhibits again from the pieces: the hand-made ones are put back each time.
    auto exhibits = [&] {
        f.exhibits.clear();
        exhibit(2, 2, 5, 5);
        Fences::Exhibit& tank = exhibit(8, 8, 9, 9, true);
        // A wall two high lets the click below aim at height 1, halfway up the tank's wall.
        tank.wallHeight = 2;
        if (Fences::Piece* p = f.at(wall))
            p->tank = tank.id;
    };
    exhibits();
    world->setBulldozerMode(true);
    // Presses and releases on the same pixel at the middle of the edge, so it counts as a click
    // and not as a drag. Each click opens its own undo group.
    auto click = [this](const Fences::Edge& e) {
        const float h = world->fences.at(e) && world->fences.at(e)->tank >= 0 ? 1.0f : 0.0f;
        const World::ScreenPoint p =
            e.side == 0 ? at(float(e.x), float(e.y) + 0.5f, h) : at(float(e.x) + 0.5f, float(e.y), h);
        world->newUndoGroup = true;
        world->mouseDown(p.x, p.y);
        return world->mouseUp(p.x, p.y);
    };

    // Read before the click, since the piece is gone afterwards. It also serves for the border
    // piece, which was placed with the same type.
    const int innerRefund = f.refund(inner);
    World::ToolResult r = click(inner);
    EXPECT_FALSE(f.at(inner));
    EXPECT_FLOAT_EQ(r.refund, float(innerRefund));
    ASSERT_EQ(world->undoSteps.size(), 1u);
    EXPECT_EQ(world->undoSteps[0].kind, World::FenceRemoved);

    exhibits();
    // A piece that closes an exhibit is not removed by the click: the result asks for
    // confirmation, and deleteSelectedFences then removes it and returns the refund.
    r = click(border);
    EXPECT_TRUE(r.confirmSelectedFences);
    EXPECT_TRUE(f.at(border));
    EXPECT_EQ(world->deleteSelectedFences(), innerRefund);
    EXPECT_FALSE(f.at(border));

    exhibits();
    // A tank's wall raises the other question, answered by deleteHoveredFence.
    r = click(wall);
    EXPECT_TRUE(r.confirmHoveredFence);
    EXPECT_TRUE(f.at(wall));
    world->setBulldozerMode(false); // a held question outlives the tool
    EXPECT_GT(world->deleteHoveredFence(), 0);
    EXPECT_FALSE(f.at(wall));

    world->setBulldozerMode(true);
    // An indestructible piece gives neither a removal nor a refund.
    r = click(fixed);
    EXPECT_TRUE(f.at(fixed));
    EXPECT_FLOAT_EQ(r.refund, 0.0f);
}

TEST_F(WorldMouse, AreaDragStartsBeyondSixteenPixelsAndRefundsItsPaths) {
    catalogue.add("paths/dirt.ai", 10);
    for (int x = 3; x <= 5; ++x)
        world->map.setPath(x, 3, "dirt");
    world->setBulldozerMode(true);
    // The plain hover shows a path tile's refund, and twice that over a deck of the same type.
    world->walkways[{10, 10}] = {"dirt", {2, 2, 2, 2}};
    // The deck's corners are all at height 2, so the pointer has to aim at that height; at ground
    // level the same tile would give a different pixel.
    const World::ScreenPoint deck = at(10.5f, 10.5f, 2), path = at(4.5f, 3.5f);
    world->mouseMove(path.x, path.y);
    // 80 percent of the price of 10.
    EXPECT_EQ(world->dragCost, 8);
    EXPECT_EQ(world->hoveredPathX, 4);
    world->mouseMove(deck.x, deck.y);
    EXPECT_EQ(world->dragCost, 16);
    EXPECT_EQ(world->hoveredWalkwayX, 10);
    // The deck goes before the drag, which is to cover the three ground tiles alone.
    world->walkways.clear();

    const World::ScreenPoint press = at(3.5f, 3.5f), end = at(5.5f, 3.5f);
    world->newUndoGroup = true;
    world->mouseDown(press.x, press.y);
    // Exactly 16 pixels is still a click; the 17th starts the area. Coming back to within that
    // distance, 8 across and 4 down, turns the area off again.
    world->mouseMove(press.x + 16, press.y);
    EXPECT_FALSE(world->bulldozeAreaOn);
    world->mouseMove(press.x + 17, press.y);
    EXPECT_TRUE(world->bulldozeAreaOn);
    world->mouseMove(press.x + 8, press.y + 4);
    EXPECT_FALSE(world->bulldozeAreaOn);
    world->mouseMove(end.x, end.y);
    // Tiles 3, 4 and 5 at 8 each.
    EXPECT_EQ(world->dragCost, 24);
    const World::ToolResult r = world->mouseUp(end.x, end.y);
    EXPECT_FLOAT_EQ(r.refund, 24.0f);
    EXPECT_EQ(world->undoSteps.size(), 3u);
    for (const World::UndoStep& s : world->undoSteps)
        EXPECT_EQ(s.kind, World::PathRemoved);
    EXPECT_TRUE(world->pathNameAt(4, 3).empty());
    // After the release, -1 stands for no amount to show.
    EXPECT_EQ(world->dragCost, -1);
}

TEST_F(WorldMouse, ClutterListsWhatDoesNotBelongAndEmptyingAnswersTheFill) {
    catalogue.add("scenery/other/rock.ai", 100);
    exhibit(2, 2, 5, 5, true);
    const int id = world->fences.exhibits.back().id;
    // The exhibit covers tiles 2 to 5, so the rock at 3.5 is clutter and the one at 9.5 is not.
    world->objects.objects = {object(1, "other", "rock", 3.5f, 3.5f), object(2, "other", "rock", 9.5f, 9.5f)};
    world->piles.add(Piles::Trash, id, 4.5f, 4.5f);
    Guests::Guest inside, hidden;
    inside.x = hidden.x = 2.5f;
    inside.y = hidden.y = 2.5f;
    // A hidden guest at the same spot is left out of the count, which is why one is expected and
    // not two.
    hidden.hidden = true;
    world->guests.guests = {inside, hidden};
    const World::Clutter c = world->exhibitClutter(id);
    EXPECT_EQ(c.objects, std::vector<int>{1});
    EXPECT_EQ(c.piles.size(), 1u);
    EXPECT_EQ(c.guests, 1);
    EXPECT_TRUE(world->exhibitClutter(999).empty());

    // A guest still inside keeps the tank dry, and the answer says so.
    world->fences.tankBlocker = [this](int) { return world->guests.guests.empty() ? "" : "a guest"; };
    int fills = 0;
    // Counts its calls and reports success. The total of one after two emptyings shows that the
    // blocked attempt never asked for a fill.
    world->fillTank = [&fills](int, bool) { return ++fills > 0; };
    World::EmptyResult r = world->emptyExhibit(id);
    // Emptying sells the rock at 80 percent of 100 and clears the litter even though the guest
    // stops the fill.
    EXPECT_FLOAT_EQ(r.money, 80.0f);
    EXPECT_FALSE(r.filled);
    EXPECT_EQ(r.blocked, "a guest");
    EXPECT_TRUE(world->piles.piles.empty());
    world->guests.guests.clear();
    r = world->emptyExhibit(id);
    EXPECT_TRUE(r.filled);
    EXPECT_EQ(fills, 1);
}

TEST_F(WorldMouse, PathReleaseLaysTheFreeTilesWithinTheCash) {
    world->selectPath("dirt", 10);
    world->map.setPath(4, 3, "dirt");
    world->map.setPath(5, 3, "dirt");
    auto drag = [this](double cash) {
        world->toolCash = cash;
        const World::ScreenPoint a = at(2.5f, 3.5f), b = at(6.5f, 3.5f);
        world->mouseDown(a.x, a.y);
        world->mouseMove(b.x, b.y);
        return world->mouseUp(b.x, b.y);
    };
    // Tiles 2 to 6 are dragged, but 4 and 5 already carry dirt, so three tiles at 10 cost 30:
    // exactly the cash at hand, which is enough.
    World::ToolResult r = drag(30);
    EXPECT_EQ(r.cost, 30);
    EXPECT_EQ(r.statusText, 0);
    EXPECT_EQ(world->undoSteps.size(), 3u);
    for (int x = 2; x <= 6; ++x)
        EXPECT_EQ(world->pathNameAt(x, 3), "dirt") << x;

    // The next row has dirt on tile 4 alone, leaving four free tiles that cost 40.
    for (int x = 2; x <= 6; ++x)
        world->map.setPath(x, 4, x == 4 ? "dirt" : "");
    const World::ScreenPoint a = at(2.5f, 4.5f), b = at(6.5f, 4.5f);
    world->toolCash = 39;
    world->mouseDown(a.x, a.y);
    world->mouseMove(b.x, b.y);
    r = world->mouseUp(b.x, b.y);
    EXPECT_EQ(r.cost, 0);
    // One short of 40, the release lays nothing at all instead of as many tiles as 39 would buy,
    // and answers with a status text.
    EXPECT_EQ(r.statusText, 10002);
    EXPECT_TRUE(world->pathNameAt(2, 4).empty());
}

// A drag whose preview shows tiles refused lays the free ones and names the first refused tile's reason; one
// refused all along lays nothing. A tile that already carries the path is no refusal.
TEST_F(WorldMouse, APathDragWithRefusedTilesLaysTheFreeOnesAndSaysWhy) {
    world->selectPath("dirt", 10);
    world->toolCash = 1000;
    world->index.build(world->map, {}, {}, nullptr);
    const struct Case {
        const char* what;
        // Puts the obstacle on the case's own row just before its drag, so the rows before it are
        // already finished.
        std::function<void(int y)> setUp;
        World::PathRefusal why;
        const char* laid; // the columns 2 to 6 after the release
    } cases[] = {
        {"its end in an exhibit", [this](int y) { exhibit(6, y, 8, y); }, World::PathInExhibit, "PPPP."},
        {"an object before its end", [this](int y) { world->index.fillBlock(5, y, 1, 1, 1); }, World::PathInTheWay,
         "PPP.P"},
        {"its end kept clear", [this](int y) { world->fences.reservedGrid[size_t(y) * 16 + 6] = 1; },
         World::PathInTheWay, "PPPP."},
        {"its end outside the zoo", [this](int y) { world->fences.insideGrid[size_t(y) * 16 + 6] = 0; },
         World::PathOutsideZoo, "PPPP."},
        {"its end on steep ground",
         [this](int y) {
             // Two neighbouring corners raised by 2 make the whole tile a slope.
             world->map.tile(6, y)->corner = {0, 2, 2, 0};
         },
         World::PathTooSteep, "PPPP."},
        {"its end on the path already", [this](int y) { world->map.setPath(6, y, "dirt"); }, World::PathFree, "PPPPP"},
        {"all of it in an exhibit", [this](int y) { exhibit(2, y, 6, y); }, World::PathInExhibit, "....."},
    };
    // Rows 1, 3, 5 and so on up to 13 keep the seven cases apart, since each leaves its path and
    // its obstacle on the map.
    int y = 1;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.setUp(y);
        const World::ScreenPoint a = at(2.5f, y + 0.5f), b = at(6.5f, y + 0.5f);
        world->mouseDown(a.x, a.y);
        world->mouseMove(b.x, b.y);
        const World::ToolResult r = world->mouseUp(b.x, b.y);
        std::string laid;
        for (int x = 2; x <= 6; ++x)
            laid += world->pathNameAt(x, y) == "dirt" ? 'P' : '.';
        EXPECT_EQ(laid, c.laid);
        EXPECT_EQ(r.pathRefused, c.why);
        // A part laid means both a refusal and at least one tile laid: it is false when the drag
        // met no refusal, and also when nothing could be laid.
        EXPECT_EQ(r.pathPartLaid, c.why != World::PathFree && laid != ".....");
        EXPECT_EQ(r.statusText, 0);
        y += 2;
    }
}

TEST_F(WorldMouse, FreeFencesStillFormExhibits) {
    // With a price of 0, a cost of 0 no longer tells whether anything was laid, so the release
    // must not rely on the cost to decide whether to look for new exhibits.
    world->fences.types[0].price = 0;
    world->selectFence(0);
    // A closed ring of pieces round one tile, laid by four clicks: the last one shuts the tile off.
    World::ToolResult r;
    // Each point lies 0.05 inside tile (6, 6) next to one of its four edges, so the nearest edge
    // is a different one for each click.
    for (const auto& [x, y] :
         std::vector<std::pair<float, float>>{{6.5f, 6.05f}, {6.5f, 6.95f}, {6.05f, 6.5f}, {6.95f, 6.5f}}) {
        const World::ScreenPoint a = at(x, y);
        world->mouseDown(a.x, a.y);
        r = world->mouseUp(a.x, a.y);
    }
    EXPECT_EQ(world->fences.pieces.size(), 4u);
    EXPECT_EQ(r.cost, 0);
    // The result is from the last click, the one that closes the ring.
    EXPECT_EQ(r.newExhibits.size(), 1u);
}

TEST_F(WorldMouse, MinimapRebuildsOnTurnsNotOnCameraMoves) {
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 200, 200, 32, SDL_PIXELFORMAT_RGBA32);
    SDL_Renderer* r = SDL_CreateSoftwareRenderer(surface);
    ASSERT_TRUE(r);
    const SDL_Rect rect{10, 10, 64, 64};
    // An empty rectangle draws nothing and builds no texture.
    world->drawMinimap(r, {0, 0, 0, 0});
    EXPECT_FALSE(world->minimapTexture);
    world->drawMinimap(r, rect);
    world->drawMinimap(r, rect);
    // The second draw with nothing changed reuses the texture. Of the changes that follow, a turn
    // of the view and a new path each cost one build, and a camera move none.
    EXPECT_EQ(world->minimapBuilds, 1);
    world->setCamera(world->getCamera().first + 40, world->getCamera().second);
    world->drawMinimap(r, rect);
    EXPECT_EQ(world->minimapBuilds, 1);
    world->rotateView(1);
    world->drawMinimap(r, rect);
    EXPECT_EQ(world->minimapBuilds, 2);
    world->map.setPath(1, 1, "dirt");
    world->drawMinimap(r, rect);
    EXPECT_EQ(world->minimapBuilds, 3);
    // The texture belongs to this renderer, so it goes first, and the pointer is cleared because
    // the world outlives both.
    SDL_DestroyTexture(world->minimapTexture);
    world->minimapTexture = nullptr;
    SDL_DestroyRenderer(r);
    SDL_FreeSurface(surface);

    // Without the colour file terrain is black and paths take their own colour.
    const SDL_Color black = minimapColour(nullptr, "Grass", {0, 0, 0, 255});
    const SDL_Color path = minimapColour(nullptr, "path", {231, 232, 167, 255});
    EXPECT_EQ(black.r + black.g + black.b, 0);
    EXPECT_EQ(path.r, 231);
    EXPECT_EQ(path.g, 232);
    EXPECT_EQ(path.b, 167);
}

} // namespace kx1

namespace kx1 {

TEST_F(WorldMouse, FencePreviewEdgesTakeTheirCodesColours) {
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 1280, 720, 32, SDL_PIXELFORMAT_RGBA32);
    SDL_Renderer* r = SDL_CreateSoftwareRenderer(surface);
    ASSERT_TRUE(r);
    world->selectFence(0);
    // A standing piece of another type, for the second preview edge to run over.
    world->fences.place({1, 6, 6}, 1, 0, world->map);
    world->fenceHoverX = world->fenceHoverY = 3;
    // Buildable, buildable over a standing piece, and refused as not possible (a piece across the map's edge).
    world->fenceDragPieces = {{{1, 4, 6}, true}, {{1, 6, 6}, true}, {{0, 16, 6}, false}};
    world->drawToolPreview(r);
    // Reads the pixel at a ground point straight from the surface. RGBA32 fixes the byte order as
    // red, green, blue, alpha on every machine, so the first three bytes are the colour.
    auto pixel = [&](float x, float y) {
        const World::ScreenPoint p = at(x, y);
        const uint8_t* b = static_cast<uint8_t*>(surface->pixels) + p.y * surface->pitch + p.x * 4;
        return std::vector<int>{b[0], b[1], b[2]};
    };
    EXPECT_EQ(pixel(4.5f, 6), (std::vector<int>{71, 198, 110}));
    EXPECT_EQ(pixel(6.5f, 6), (std::vector<int>{225, 112, 0}));
    // The blank map is 16 tiles wide, so x 16 is its outer edge, sampled halfway along the piece.
    EXPECT_EQ(pixel(16, 6.5f), (std::vector<int>{230, 50, 40}));
    EXPECT_EQ(pixel(3.5f, 3), (std::vector<int>{71, 198, 110})); // the hover tile's outline
    SDL_DestroyRenderer(r);
    SDL_FreeSurface(surface);
}

} // namespace kx1
