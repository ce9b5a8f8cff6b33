// The lighting's actors in the sample game's small zoo: which units become candidates, in what order, with
// which owner ids and points, the view margins, the tank's submerged set and the background model builds.

#include "../animals/AnimalFixtures.h"
#include "../world/SampleZooFixture.h"
#include "lighting/DayNightLighting.h"
#include "lighting/SunDepth.h"
#include "render/GraphicsQuality.h"
#include "world/World.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <map>
#include <set>
#include <vector>

namespace kx1 {

namespace {

// Owner ids keep the kinds of unit apart by their high bits: a pile counts up from bit 53,
// animals, staff and guests from bit 54, the flyer sits at bit 55, and the gates have something
// set at bit 56 or above. From bit 54 an id is the unit's id times 8 plus a small part number: 0
// an animal's body, 1 staff, 2 a guest, 4 an animal's companion art. Guest 3 is thus bit 54 plus
// 26.
constexpr uint64_t kUnits = uint64_t{1} << 54;

// Sets up one unit of each kind close to the point the view is centred on, so that a test only
// moves a unit away or changes a setting to see the effect. The tests call settle() first, because
// models are built in the background and a unit has no instance until its model is there.
struct SampleActors : ::testing::Test {
    animaltest::LoadedSampleGame game;
    std::unique_ptr<World> world;
    GraphicsQuality::Settings saved = GraphicsQuality::settings();
    Animation* walk = nullptr;

    void SetUp() override {
        setenv("KX_LIGHTING_CACHE_DIR", "", 1);
        ASSERT_TRUE(game.ok) << game.error;
        world = std::make_unique<World>(&game.resources);
        ASSERT_TRUE(world->loadFreeform("maps/samplesmall.zoo"));
        Fences::Exhibit& pen = sampletest::openSmallZoo(*world);
        Animals& animals = world->animals;
        // The second animal swims in a tank, with a companion art drawn beside its body.
        animals.tankAt = [](float x, float) { return x > 24 ? 0 : -1; };
        // This raises the swimmer above the ground. The first test expects its sprite, and its
        // companion's, at the ground height plus this 0.75.
        animals.members[1].height = 0.75f;
        Animation* stand = animals.animation(animals.members[1], "stand", true);
        walk = animals.animation(animals.members[1], "walk", true);
        ASSERT_TRUE(stand && walk && stand != walk);
        // While the body shows the stand art, the walk art is drawn as its companion. The two must
        // differ, since the first test tells the companion's rectangle by its animation.
        animals.panelArt[stand] = walk;
        ASSERT_GE(world->piles.addDung(pen.id, 22.5f, 20.5f, false, 1), 0);
        Ambient::FlyerType bird;
        bird.name = "testbird";
        bird.animation = walk;
        world->ambient.types.push_back(bird);
        Ambient::Flyer flyer;
        // The index of the type pushed just above, which is the last one in the list.
        flyer.type = static_cast<int32_t>(world->ambient.types.size()) - 1;
        flyer.x = 23;
        flyer.y = 18;
        flyer.vx = 1;
        flyer.timeLeft = 100;
        world->ambient.flyers.push_back(flyer);
        ASSERT_GE(world->staff.hire(world->staff.typeIndex("staff/keeper/keeper.ai"), 19.5f, 18.5f, world->map,
                                    world->fences, 0),
                  0);
        for (int i = 0; i < 3; ++i)
            world->guests.admit(0);
        ASSERT_FALSE(world->guests.guests.empty());
        // The guests stand in a column, at y 16.5, 17.5 and so on, which puts them near the centre
        // of the view and at different distances from it.
        for (size_t i = 0; i < world->guests.guests.size(); ++i) {
            world->guests.guests[i].x = 17.5f;
            world->guests.guests[i].y = 16.5f + float(i);
        }
        world->renderer.centerOn(22, 20, 0);
        DayNightLighting& lighting = world->lighting;
        // The sun has to be up here: with both the sun's elevation and the night at 0,
        // collectActors gathers nothing.
        lighting.sky.sunElevation = 0.8f;
        lighting.viewWidth = 1280;
        lighting.viewHeight = 720;
        lighting.map = &world->map;
        // At level 2 the actors have both instances and projected faces; levels 1 and 0 take these
        // away in turn.
        GraphicsQuality::settings().creatureshadows = 2;
    }
    void TearDown() override {
        // The settings are shared by the whole process, so a level left changed would reach the
        // tests that run afterwards.
        GraphicsQuality::settings() = saved;
        unsetenv("KX_LIGHTING_CACHE_DIR");
    }
    // The scene only points into the world, so it is made anew for each call and must not outlive
    // the fixture's world.
    DayNightLighting::ActorScene scene() {
        DayNightLighting::ActorScene s;
        s.map = &world->map;
        s.view = &world->renderer;
        s.fences = &world->fences;
        s.animals = &world->animals;
        s.piles = &world->piles;
        s.ambient = &world->ambient;
        s.objects = &world->objects;
        s.staff = &world->staff;
        s.guests = &world->guests;
        return s;
    }
    // Frames until every background build has finished and been adopted.
    void settle() {
        DayNightLighting& lighting = world->lighting;
        // Each pass stands for one frame. The sprite list and the statistics are cleared by hand,
        // as the checks below are on one frame's values. No more than two models may be pending or
        // counted as built in a frame, so a zoo with many different pictures needs several passes.
        for (int frame = 0; frame < 60; ++frame) {
            lighting.sprites.clear();
            lighting.statistics = {};
            lighting.collectActors(scene());
            EXPECT_LE(lighting.pendingActorModels.size(), 2u);
            EXPECT_LE(lighting.statistics.actorBuilds, 2u);
            if (lighting.pendingActorModels.empty() && lighting.statistics.actorBuilds == 0)
                return;
            // Waiting here lets the next pass find these models finished, so the limit of 60
            // counts passes and does not depend on the machine's speed.
            for (auto& [key, pending] : lighting.pendingActorModels)
                pending.model.wait();
        }
        ADD_FAILURE() << "the actor builds did not settle";
    }
    // Keeps the order of the instances, which the first test relies on to find where the gates
    // begin.
    std::vector<uint64_t> owners() const {
        std::vector<uint64_t> out;
        for (const DayNightLighting::Instance& i : world->lighting.actorInstances)
            out.push_back(i.ownerId);
        return out;
    }
};

TEST_F(SampleActors, EveryKindOfUnitIsACandidateOrderedFromTheCentre) {
    settle();
    DayNightLighting& lighting = world->lighting;
    const Animals& animals = world->animals;
    const uint64_t first = uint64_t(animals.members[0].id) * 8 + kUnits;
    const uint64_t swimmer = uint64_t(animals.members[1].id) * 8 + kUnits;
    const uint64_t pile = (uint64_t{1} << 53) + uint64_t(world->piles.piles.at(0).id);
    const uint64_t flyer = uint64_t{1} << 55;
    const uint64_t keeper = uint64_t(world->staff.members.at(0).id) * 8 + kUnits + 1;
    std::set<uint64_t> expected = {first, swimmer, swimmer + 4, pile, flyer, keeper};
    for (const Guests::Guest& g : world->guests.guests)
        expected.insert(uint64_t(g.id) * 8 + kUnits + 2);

    // Every candidate leaves its sprite rectangle, and the model of its frame was asked for.
    std::set<uint64_t> rects;
    for (const DayNightLighting::SpriteRect& r : lighting.sprites) {
        rects.insert(r.ownerId);
        ASSERT_TRUE(r.animation);
        EXPECT_TRUE(
            lighting.actorModels.count({r.animation->folder, quantiseActorFrame(r.frame, r.animation->maxFrames)}))
            << r.animation->folder;
        // The companion has the body's owner id plus 4 and shares its position, so both are
        // checked against the same height below.
        if (r.ownerId == swimmer + 4) {
            EXPECT_EQ(r.animation, walk);
        }
        if (r.ownerId == swimmer || r.ownerId == swimmer + 4) {
            const Animals::Member& m = animals.members[1];
            EXPECT_FLOAT_EQ(r.y,
                            world->renderer.worldToScreen(m.x, m.y, groundHeightAt(world->map, m.x, m.y) + 0.75f).y);
        }
    }
    EXPECT_EQ(rects, expected);
    // Those whose model has surface quads have instances: every unit on the ground.
    const std::vector<uint64_t> listed = owners();
    std::set<uint64_t> actors(listed.begin(), listed.end());
    std::erase_if(actors, [](uint64_t id) { return (id >> 56) != 0; }); // the gates come last
    // A model built for any frame of the same folder counts, as long as it has quads. Comparing
    // the sets then finds a missing instance as well as one without a model.
    std::set<uint64_t> built;
    for (const DayNightLighting::SpriteRect& r : lighting.sprites)
        for (const auto& [key, entry] : lighting.actorModels)
            if (key.first == r.animation->folder && !entry.model.quads.empty())
                built.insert(r.ownerId);
    EXPECT_EQ(actors, built);
    // Two empty sets would also be equal, so these units are asked for by name.
    EXPECT_TRUE(actors.count(pile) && actors.count(keeper) && actors.count(first));
    for (const Guests::Guest& g : world->guests.guests)
        EXPECT_TRUE(actors.count(uint64_t(g.id) * 8 + kUnits + 2)) << "guest " << g.id;
    EXPECT_EQ(lighting.submergedActors, (std::unordered_set<uint64_t>{swimmer, swimmer + 4}));

    // From the centre of the view outwards, then the gates.
    auto distance = [&](const DayNightLighting::Instance& i) {
        // The squared distance to 640, 360, the middle of the 1280 x 720 view; squaring keeps the
        // order and needs no root.
        const auto s = world->renderer.worldToScreen(i.x, i.y, i.z);
        return (s.x - 640) * (s.x - 640) + (s.y - 360) * (s.y - 360);
    };
    // The index of the first gate, or the size of the list if there is none, in which case the
    // count of one below fails.
    const size_t gatesFrom = static_cast<size_t>(
        std::find_if(listed.begin(), listed.end(), [](uint64_t id) { return (id >> 56) != 0; }) - listed.begin());
    for (size_t i = 1; i < gatesFrom; ++i)
        EXPECT_LE(distance(lighting.actorInstances[i - 1]), distance(lighting.actorInstances[i]) + 0.01f);
    EXPECT_EQ(listed.size() - gatesFrom, 1u) << "the pen's one gate";

    for (const DayNightLighting::Instance& i : lighting.actorInstances) {
        // The flyer has an instance only if its art gave a model with quads, so its height is
        // checked only where there is one.
        if (i.ownerId == flyer) {
            EXPECT_FLOAT_EQ(i.z, Ambient::groundHeight(world->map, i.x, i.y) + 9);
        }
        if ((i.ownerId >> 56) == 0) {
            EXPECT_EQ(i.surfaceFlags[0], 1);
            EXPECT_GE(i.actorView, 0);
        }
    }
    EXPECT_EQ(lighting.statistics.actors, listed.size());
    EXPECT_GT(lighting.actorFaces.size(), 0u);
    EXPECT_EQ(lighting.statistics.actorFaceCount, lighting.actorFaces.size());
    // The faces of all actors and gates share one list, sorted by depth across the instances and
    // not within each.
    for (size_t i = 1; i < lighting.actorFaces.size(); ++i)
        ASSERT_LE(lighting.actorFaces[i - 1].depth, lighting.actorFaces[i].depth);
}

// The sample's pictures are anchored where they meet the ground, so each carves into a body that rises
// from its anchor: a hut on its tile, an animal and a guest on their feet.
TEST_F(SampleActors, TheSampleArtCarvesIntoBodiesAboveTheirAnchors) {
    Animation* hut = nullptr;
    for (const PlacedObjects::Object& o : world->objects.objects)
        if (o.typeName == "samplehut")
            hut = o.idleArt;
    Guests::Guest& guest = world->guests.guests.front();
    const struct {
        const char* what;
        Animation* art;
        // Half the width of the footprint in tiles, used for both sides: 0.5 covers a whole tile,
        // 0.25 half a tile each way.
        float half;
        bool actor;
        float minTop; // height units (16 pixels) the body reaches at least
    } cases[] = {
        {"hut", hut, 0.5f, false, 2.0f},
        {"animal", world->animals.animation(world->animals.members[0], "walk", true), 0.25f, true, 0.8f},
        {"guest", world->guests.animation(guest, guest.animation), 0.25f, true, 1.0f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(c.art);
        const LightingAssets::Model model =
            LightingAssets::buildModelNow(*c.art, LightingAssets::Definition{}, c.half, c.half, 0, c.actor);
        ASSERT_FALSE(model.quads.empty());
        // Starts below any real corner, so the highest point of the quads always replaces it.
        float top = -1e9f;
        for (const LightingAssets::SurfaceQuad& q : model.quads)
            for (const LightingAssets::Point& p : q.corners)
                top = std::max(top, p.z);
        EXPECT_GE(top, c.minTop);
    }
}

TEST_F(SampleActors, UnitsBeyondTheViewMarginsAreDropped) {
    // The units are moved before settle(), so they are out of view from the first frame that is
    // collected.
    world->ambient.flyers[0].x = 200; // far beyond the right edge of the view
    world->staff.members[0].x = -60;
    settle();
    for (uint64_t id : owners()) {
        EXPECT_NE(id, uint64_t{1} << 55);
        EXPECT_NE(id, uint64_t(world->staff.members[0].id) * 8 + kUnits + 1);
    }
    for (const DayNightLighting::SpriteRect& r : world->lighting.sprites)
        EXPECT_NE(r.ownerId, uint64_t{1} << 55);
    // With no owners at all the loops above would pass without checking anything.
    EXPECT_FALSE(owners().empty());
}

TEST_F(SampleActors, CreatureShadowLevelsDecideInstancesAndFaces) {
    settle();
    DayNightLighting& lighting = world->lighting;
    // The models are already in the cache, so one more pass shows the effect of the level alone.
    GraphicsQuality::settings().creatureshadows = 1;
    lighting.collectActors(scene());
    // The actors keep their instances for the sun shadows; only the gate's faces are projected.
    EXPECT_GT(lighting.actorInstances.size(), 2u);
    // Gates come last and the pen has one, so the last instance is the gate.
    const size_t firstGate = lighting.actorInstances.size() - 1;
    ASSERT_NE(lighting.actorInstances[firstGate].ownerId >> 56, 0u);
    EXPECT_FALSE(lighting.actorFaces.empty());
    // A face numbers its instance as if the actors followed the lighting's other instances in one
    // list: with 10 of those and the gate sixth among the actors, the number is 15.
    for (const DayNightLighting::Face& f : lighting.actorFaces)
        EXPECT_EQ(f.instance, lighting.instances.size() + firstGate);

    GraphicsQuality::settings().creatureshadows = 0;
    lighting.collectActors(scene());
    ASSERT_EQ(lighting.actorInstances.size(), 1u);
    EXPECT_NE(lighting.actorInstances[0].ownerId >> 56, 0u);
}

TEST_F(SampleActors, InTheDarkBetweenSunAndNightNothingIsCollected) {
    // Settling first fills the lists, so finding them empty afterwards shows that the dark pass
    // cleared them.
    settle();
    DayNightLighting& lighting = world->lighting;
    lighting.sky.sunElevation = 0;
    lighting.sky.night = 0;
    lighting.sprites.clear();
    lighting.collectActors(scene());
    EXPECT_TRUE(lighting.actorInstances.empty());
    EXPECT_TRUE(lighting.actorFaces.empty());
    EXPECT_TRUE(lighting.sprites.empty());
}

TEST_F(SampleActors, TheModelCacheKeepsAtMost256AndNeverEvictsThisFramesModels) {
    settle();
    DayNightLighting& lighting = world->lighting;
    const size_t used = lighting.actorModels.size();
    // The second value is the stamp of last use, so entry 0 is the oldest and 299 the newest. With
    // 10 models in use the cache holds 310 and must drop 54.
    for (int i = 0; i < 300; ++i)
        lighting.actorModels[{"zz/unused", i}] = {LightingAssets::Model{}, uint64_t(i)};
    lighting.collectActors(scene());
    EXPECT_EQ(lighting.actorModels.size(), 256u);
    for (const DayNightLighting::Instance& i : lighting.actorInstances)
        if ((i.ownerId >> 56) == 0) {
            // An instance points straight at the model inside the cache entry, so evicting a model
            // still in use would leave that pointer dangling. Comparing addresses catches this,
            // where comparing keys would not.
            bool live = false;
            for (const auto& [key, entry] : lighting.actorModels)
                live = live || &entry.model == i.model;
            EXPECT_TRUE(live);
        }
    // The oldest unused entries went first.
    EXPECT_FALSE(lighting.actorModels.count({"zz/unused", 0}));
    EXPECT_TRUE(lighting.actorModels.count({"zz/unused", 299}));
    // Counted before the filler was added, this shows that there were models in use for the
    // eviction to spare.
    EXPECT_GE(used, 4u);
}

} // namespace

} // namespace kx1
