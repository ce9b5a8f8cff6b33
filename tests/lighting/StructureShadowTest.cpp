// Shadow-casting structures: fence pieces sharing shapes by key, sloped and broken pieces, tank walls, the
// fingerprint that spares unchanged frames, the gates near the view, and the pruning of unused shapes.

#include "../assets/AnimationFixtures.h"
#include "foundation/Extras.h"
#include "lighting/DayNightLighting.h"
#include "objects/Fences.h"
#include "staff/Staff.h"
#include "worldcore/Walkways.h"
#include "worldcore/WorldMap.h"
#include "worldcore/WorldRenderer.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace kx1 {

namespace {

// A flat 8 x 8 map with fence types whose art is one opaque frame.
struct Structures : ::testing::Test {
    // Declaration order matters at teardown: arts goes before fences and map, while the raw art
    // pointers held by the fence types are never followed by the fixture itself.
    WorldMap map;
    Fences fences;
    std::vector<std::unique_ptr<Animation>> arts;
    DayNightLighting lighting;

    // The ground stands at 4, not 0, so a height taken from the terrain shows up in the checks:
    // the deck keys end in 4:4:4:4 and the helicopter base stands at z 4.
    void SetUp() override { ASSERT_TRUE(map.makeBlank(8, 8, 4)); }
    // Without fourViews the loop stops after NE, so the animation has one view with one frame. The
    // returned pointer stays valid while arts grows, because the vector moves the unique_ptr and
    // not the Animation behind it.
    Animation* art(const std::string& folder, bool fourViews = false) {
        auto a = std::make_unique<Animation>();
        a->folder = folder;
        for (const char* view : {"NE", "SE", "SW", "NW"}) {
            a->sources[view].push_back(animtest::surfaceOf(40, 64, std::vector<uint32_t>(40 * 64, 0xFF808080u)));
            a->origins[view] = {20, 50};
            if (!fourViews)
                break;
        }
        arts.push_back(std::move(a));
        return arts.back().get();
    }
    // Returns an index rather than a reference, since a later push_back may move the types. The
    // name also becomes the art folder, "Fences/" + name, which is the part that appears in the
    // shape keys.
    int addType(const std::string& name, int height, bool seeThrough = false) {
        FenceType t;
        t.name = name;
        t.height = height;
        t.seeThrough = seeThrough;
        t.fenceArt[0] = art("Fences/" + name);
        fences.types.push_back(t);
        return static_cast<int>(fences.types.size()) - 1;
    }
    // The reference lets a test set life, tank or isGate in the same statement. A second call for
    // the same place returns the piece already there with its type replaced.
    Fences::Piece& addPiece(int type, int x, int y) {
        Fences::Piece& p = fences.pieces[{1, x, y}];
        p.type = type;
        return p;
    }
    // The keys come in the container's own order and the tests compare the whole list, so a
    // leftover or extra shape fails as surely as a missing one.
    std::vector<std::string> keys() const {
        std::vector<std::string> out;
        for (const auto& entry : lighting.structureModels)
            out.push_back(entry.first);
        return out;
    }
};

TEST_F(Structures, EqualFencesShareOneShapeAndASlopedOneHasItsOwn) {
    const int wood = addType("wood", 2);
    addPiece(wood, 1, 2);
    addPiece(wood, 2, 2);
    const uint64_t key = lighting.collectStructures(map, fences);
    // The key holds the art folder, the frame, the height and the slope: frame 0, height 2, slope
    // 0. Position is not part of it, which is why two pieces give one entry.
    EXPECT_EQ(keys(), (std::vector<std::string>{"fence:Fences/wood:0:2:0"}));
    ASSERT_EQ(lighting.instances.size(), 2u);
    EXPECT_EQ(lighting.instances[0].model, lighting.instances[1].model);
    EXPECT_FALSE(lighting.instances[0].model->quads.empty());
    EXPECT_EQ(lighting.instances[0].art, fences.types[wood].fenceArt[0]);
    EXPECT_EQ(lighting.instances[0].surfaceFlags[1], 1);
    // Pieces are numbered in sequence from 1 << 56, so the second one gets that base plus 1.
    EXPECT_EQ(lighting.instances[0].ownerId, uint64_t{1} << 56);
    EXPECT_EQ(lighting.instances[1].ownerId, (uint64_t{1} << 56) + 1);

    // An unchanged zoo gives the same fingerprint and the same instances again.
    lighting.instances.clear();
    // The list was emptied first, so the size of 2 shows that the call fills it even when the
    // fingerprint is the same.
    EXPECT_EQ(lighting.collectStructures(map, fences), key);
    EXPECT_EQ(lighting.instances.size(), 2u);

    // Raising the far end of a third piece by one slopes it.
    map.tile(3, 3)->corner[1] += 1;
    // Corner 1 of tile (3, 3) and corner 2 of tile (3, 2) are the same map point, (4, 3). Both go
    // from 4 to 5 so that the two tiles still meet there; the piece then rises by 1, the last
    // number of its key.
    map.tile(3, 2)->corner[2] += 1;
    addPiece(wood, 3, 3);
    lighting.instances.clear();
    EXPECT_NE(lighting.collectStructures(map, fences), key);
    EXPECT_EQ(keys(), (std::vector<std::string>{"fence:Fences/wood:0:2:0", "fence:Fences/wood:0:2:1"}));
    EXPECT_EQ(lighting.instances.size(), 3u);
}

TEST_F(Structures, BrokenArtGlassAndTankWalls) {
    const int wood = addType("wood", 2);
    fences.types[wood].brokenArt[0] = art("Fences/woodbroken");
    const int glass = addType("glass", 3);
    const int tankWall = addType("tankwall", 5, true);
    const int solidWall = addType("tankstone", 5);
    addPiece(wood, 1, 1).life = 0;
    // Glass is added without the see-through flag, yet its instance below has no art and a 0 in
    // surfaceFlags[1], unlike the wood.
    addPiece(glass, 1, 4);
    Fences::Exhibit tank;
    tank.id = 9;
    tank.isTank = true;
    tank.floorHeight = 1;
    tank.wallHeight = 5;
    fences.exhibits.push_back(tank);
    // The pieces find their tank through its id, 9. The checks below index the instances as wood,
    // glass, see-through wall, solid wall, so a new piece placed between them would shift the
    // indices.
    addPiece(tankWall, 5, 5).tank = 9;
    addPiece(solidWall, 6, 5).tank = 9;
    lighting.collectStructures(map, fences);

    EXPECT_TRUE(lighting.structureModels.count("fence:Fences/woodbroken:0:2:0"));
    EXPECT_TRUE(lighting.structureModels.count("tankbox:5.000000"));
    ASSERT_EQ(lighting.instances.size(), 4u);
    const auto& broken = lighting.instances[0];
    EXPECT_EQ(broken.art, fences.types[wood].brokenArt[0]);
    const auto& glassPiece = lighting.instances[1];
    EXPECT_EQ(glassPiece.art, nullptr);
    EXPECT_EQ(glassPiece.surfaceFlags[1], 0);
    const auto& seeThrough = lighting.instances[2];
    EXPECT_FLOAT_EQ(seeThrough.opacity, 0.5f);
    EXPECT_EQ(seeThrough.surfaceFlags[1], 0);
    // A tank wall starts at the tank's floorHeight, 1, and not at the terrain height of 4.
    EXPECT_FLOAT_EQ(seeThrough.z, 1);
    EXPECT_EQ(seeThrough.model->quads.size(), 6u);
    EXPECT_FLOAT_EQ(lighting.instances[3].opacity, 1);
    EXPECT_EQ(lighting.instances[3].surfaceFlags[1], 1);
    // Both walls are 5 high and share one box. What sets them apart, opacity and surfaceFlags, is
    // kept in the instance, not in the model.
    EXPECT_EQ(seeThrough.model, lighting.instances[3].model);

    // An empty tank keeps no walls, though its pieces still take owner ids.
    fences.exhibits[0].filled = false;
    lighting.instances.clear();
    lighting.collectStructures(map, fences);
    // The wood and glass pieces remain. They come before the tank walls, so their ids are the same
    // as in the first pass.
    ASSERT_EQ(lighting.instances.size(), 2u);
    EXPECT_EQ(lighting.instances[1].ownerId, (uint64_t{1} << 56) + 1);
}

TEST_F(Structures, MoreThan512ShapesPrunesTheUnusedAndEmptiesTheCaches) {
    const int wood = addType("wood", 2);
    addPiece(wood, 1, 2);
    lighting.collectStructures(map, fences);
    // With the wood shape this makes 513 entries, one above the limit of 512.
    for (int i = 0; i < 512; ++i)
        lighting.structureModels["unused:" + std::to_string(i)];
    // The keys and values put into the three caches are arbitrary; what counts is whether the
    // entries survive the prune.
    lighting.lightFieldCache[1] = {};
    lighting.surfaceLightCache[2] = {};
    lighting.modelShadowCache[nullptr] = 3;
    // The new piece has the same key as the first, so it adds no shape of its own and one used
    // shape is left after the prune.
    addPiece(wood, 2, 2); // changes the fingerprint
    lighting.collectStructures(map, fences);
    EXPECT_EQ(keys(), (std::vector<std::string>{"fence:Fences/wood:0:2:0"}));
    EXPECT_TRUE(lighting.lightFieldCache.empty());
    EXPECT_TRUE(lighting.surfaceLightCache.empty());
    EXPECT_TRUE(lighting.modelShadowCache.empty());
}

TEST_F(Structures, DecksArePlatesOnPostsOrBlocksWithRailingsOnOpenSides) {
    WalkwayMap walkways;
    PathTile high;
    high.corner = {8, 8, 8, 8};
    setPathTile(walkways, 2, 2, high);
    setPathTile(walkways, 3, 2, high);
    PathTile low;
    low.corner = {6, 6, 6, 6};
    setPathTile(walkways, 6, 6, low);
    // The flag is global to the program. It is put back before the first ASSERT that could leave
    // the test early, so later tests see the value they started with.
    const bool saved = ExtraFlags::elevatedpaths;
    ExtraFlags::elevatedpaths = false;
    const uint64_t off = lighting.collectStructures(map, fences, &walkways);
    EXPECT_TRUE(lighting.instances.empty());
    ExtraFlags::elevatedpaths = true;
    lighting.instances.clear();
    // Switching the flag must change the fingerprint, or the decks would not appear until
    // something else in the zoo changed.
    EXPECT_NE(lighting.collectStructures(map, fences, &walkways), off);
    ExtraFlags::elevatedpaths = saved;

    // Ground corners are 4: the decks at 8 are raised, the one at 6 is a block down to the ground.
    ASSERT_EQ(lighting.instances.size(), 3u);
    // The two raised decks have equal corners and ground but touch each other on opposite sides,
    // 2:2 against 8:8, so they cannot share a shape. The deck with no neighbour has 0:0.
    EXPECT_EQ(keys(), (std::vector<std::string>{"deck:4:6:6:6:6:0:0:4:4:4:4", "deck:4:8:8:8:8:2:2:4:4:4:4",
                                                "deck:4:8:8:8:8:8:8:4:4:4:4"}));
    const auto& west = lighting.instances[0];
    // A deck is placed at the middle of its tile: 2 + 0.5.
    EXPECT_FLOAT_EQ(west.x, 2.5f);
    EXPECT_EQ(west.surfaceFlags[0], 1);
    EXPECT_EQ(west.ownerId, uint64_t{1} << 56);
    // A raised plate: top, bottom and four sides, the footing and the column, three railed sides of five posts
    // and two rail faces each.
    EXPECT_EQ(west.model->quads.size(), 6u + 12u + 3 * (5 * 6 + 2));
    const auto& block = lighting.instances[2];
    // A block has no footing or column and is railed on all four sides: 6 + 4 * 32 = 134.
    EXPECT_EQ(block.model->quads.size(), 6u + 4 * (5 * 6 + 2));
    EXPECT_FLOAT_EQ(block.model->quads[1].corners[0].z, 4); // its bottom lies on the ground
}

TEST_F(Structures, FiltersTakeTheArtOfTheirStateAndHelicopterBasesTheirMembersIds) {
    Fences::FilterType type;
    type.idleArt = art("objects/filter1", true);
    type.offArt = art("objects/filter1off", true);
    type.footprintX = 2;
    type.footprintY = 2;
    // The filter placed below names no type, so its type is registered under the default path.
    fences.filterTypes[fences.defaultFilterPath] = type;
    Fences::Filter filter;
    filter.x = 3;
    filter.y = 4;
    filter.facingX = 0;
    filter.facingY = -1;
    fences.filters.push_back(filter);
    lighting.collectStructures(map, fences);
    ASSERT_EQ(lighting.instances.size(), 1u);
    const auto& placed = lighting.instances[0];
    // The filter's tile is the low corner of its footprint, and the instance goes to the middle: 3
    // + 2 / 2 = 4 and 4 + 2 / 2 = 5.
    EXPECT_FLOAT_EQ(placed.x, 4);
    EXPECT_FLOAT_EQ(placed.y, 5);
    EXPECT_EQ(placed.surfaceFlags[0], 1);
    // Standing in no tank, the filter is off.
    EXPECT_TRUE(lighting.structureModels.count("filter:objects/filter1off"));

    Staff staff;
    Staff::Type heli;
    heli.kind = Staff::Helicopter;
    heli.baseIdleArt = art("staff/helibase", true);
    heli.baseWidth = heli.baseDepth = 3;
    staff.types.push_back(heli);
    Staff::Member member;
    member.id = 7;
    member.x = 5.5f;
    member.y = 1.5f;
    staff.members.push_back(member);
    lighting.instances.clear();
    lighting.collectStructures(map, fences, nullptr, &staff);
    ASSERT_EQ(lighting.instances.size(), 2u);
    // Multiplying the member's id by 8 leaves room for eight ids per member, of which the base
    // takes number 3. For member 7 that is 59 above 1 << 54, a range below that of the fences.
    EXPECT_EQ(lighting.instances[1].ownerId, 7u * 8 + (uint64_t{1} << 54) + 3);
    EXPECT_FLOAT_EQ(lighting.instances[1].z, 4);
    EXPECT_TRUE(lighting.structureModels.count("BRT base:staff/helibase"));
}

TEST_F(Structures, GatesFollowTheirFrameAndStopAt160Actors) {
    const int wood = addType("wood", 2);
    Animation* gate = art("Fences/woodgate");
    // art() gives one frame, so the second is added here to agree with maxFrames.
    gate->sources["NE"].push_back(animtest::surfaceOf(40, 64, std::vector<uint32_t>(40 * 64, 0xFF808080u)));
    gate->maxFrames = 2;
    fences.types[wood].gateArt[0] = gate;
    Fences::Piece& piece = addPiece(wood, 2, 2);
    piece.isGate = true;
    piece.openFrame = 5.7f;
    lighting.collectStructures(map, fences);
    // A gate is left out of the fixed structures; collectGates puts it among the actors and its
    // shape into gateModels.
    EXPECT_TRUE(lighting.instances.empty());
    lighting.collectGates(map, fences);
    ASSERT_EQ(lighting.actorInstances.size(), 1u);
    EXPECT_TRUE(lighting.gateModels.count("fence:Fences/woodgate:1:2:0"));
    // An openFrame of 5.7 lies beyond the two frames and ends up as frame 1, which also stands in
    // the key above.
    EXPECT_EQ(lighting.actorInstances[0].frame, 1);
    // Gates count from their own base, 1 << 48 above the first fence id, so the two sequences stay
    // apart.
    EXPECT_EQ(lighting.actorInstances[0].ownerId, (uint64_t{1} << 56) + (uint64_t{1} << 48));
    EXPECT_EQ(lighting.actorInstances[0].surfaceFlags[1], 1);

    // The limit counts whatever actors are already in the list, not just gates: with 160 present
    // the gate is not added.
    lighting.actorInstances.assign(160, DayNightLighting::Instance{});
    lighting.collectGates(map, fences);
    EXPECT_EQ(lighting.actorInstances.size(), 160u);
}

TEST_F(Structures, WithAViewOnlyTheGatesInOrNearItAreActorsAndEachKeepsItsId) {
    ASSERT_TRUE(map.makeBlank(64, 64, 4));
    const int wood = addType("wood", 2);
    fences.types[wood].gateArt[0] = art("Fences/woodgate");
    addPiece(wood, 4, 4).isGate = true;
    addPiece(wood, 60, 60).isGate = true;
    const uint64_t firstGate = (uint64_t{1} << 56) + (uint64_t{1} << 48);
    // The view of 1280 x 720 a default renderer shows, centred on one gate or the other.
    WorldRenderer view;
    lighting.viewWidth = 1280;
    lighting.viewHeight = 720;
    struct Case {
        float x, y;
        uint64_t owner;
    };
    // The second gate keeps number 1 although the first is out of view, so skipped gates still
    // count. An id therefore does not change as the view scrolls.
    for (const Case& c : {Case{4, 4, firstGate}, Case{60, 60, firstGate + 1}}) {
        view.centerOn(c.x, c.y, 0);
        // collectGates adds to the list without emptying it, so the gate of the previous case has
        // to be removed here.
        lighting.actorInstances.clear();
        lighting.collectGates(map, fences, &view);
        ASSERT_EQ(lighting.actorInstances.size(), 1u) << c.x;
        EXPECT_EQ(lighting.actorInstances[0].ownerId, c.owner) << c.x;
    }
    // Without a view, every gate.
    lighting.actorInstances.clear();
    lighting.collectGates(map, fences);
    EXPECT_EQ(lighting.actorInstances.size(), 2u);
}

TEST(StructureShapes, BoxesAndKeys) {
    LightingAssets::Model m;
    // The arguments are x and y of the low corner, x and y of the high corner, then bottom and
    // top. Here bottom and top are both 1, and a box without height adds nothing.
    m.addBox(0, 0, 1, 1, 1, 1);
    EXPECT_TRUE(m.quads.empty());
    m.addBox(-0.5f, -0.05f, 0.5f, 0.05f, 0, 5);
    ASSERT_EQ(m.quads.size(), 6u);
    // The order of the six quads is fixed: the side towards -y comes first, the top is number 4
    // and the bottom number 5.
    EXPECT_EQ(m.quads[0].normal.y, -1);
    EXPECT_EQ(m.quads[4].normal.z, 1);
    EXPECT_EQ(m.quads[5].faceNormal.z, -1);
    EXPECT_EQ(structureTankKey(5), "tankbox:5.000000");
    // A falling slope keeps its sign in the key, so it does not share a shape with a rising one.
    EXPECT_EQ(structureFenceKey("Fences/wood", 0, 2, -1), "fence:Fences/wood:0:2:-1");
}

} // namespace

} // namespace kx1
