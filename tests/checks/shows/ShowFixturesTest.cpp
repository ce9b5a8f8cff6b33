// The marine show fixture on the sample game: the two tanks it builds on a blank map, the paths it lays and its
// reply, and its refusal of a zoo that is not blank.

#include "checks/ShowFixtures.h"

#include "../../shell/ShellFixture.h"
#include "world/World.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>

namespace kx1 {

namespace {

struct MarineFixture : ::testing::Test {
    void SetUp() override {
        ASSERT_TRUE(shell.init());
        loaded.emplace(Paths::configFile());
        world = std::make_unique<World>(&loaded->resources);
    }
    testkit::ShellGame shell;
    std::optional<testkit::LoadedResources> loaded;
    std::unique_ptr<World> world;
};

TEST_F(MarineFixture, BuildsTheHomeAndShowTanksOnABlankMap) {
    ASSERT_TRUE(world->loadBlank(80, 80));
    const std::string reply = dolphinShowFixture(*world, &loaded->resources);
    const Fences& fences = world->fences;
    ASSERT_EQ(fences.exhibits.size(), 2u) << reply;
    const int home = fences.exhibitAt(22, 22), show = fences.exhibitAt(42, 22);
    ASSERT_GE(home, 0);
    ASSERT_GE(show, 0);
    EXPECT_NE(home, show);
    EXPECT_EQ(fences.exhibitAt(41, 41), home);
    EXPECT_EQ(fences.exhibitAt(61, 41), show);
    EXPECT_EQ(fences.exhibitAt(21, 30), -1);
    EXPECT_EQ(reply.rfind("Stock marine soak ready; normal needs and timers. home=" + std::to_string(home) +
                              " show=" + std::to_string(show) + "\n",
                          0),
              0u)
        << reply;
    for (int id : {home, show}) {
        const Fences::Exhibit* tank = fences.exhibit(id);
        ASSERT_TRUE(tank);
        EXPECT_TRUE(tank->isTank);
        EXPECT_EQ(tank->name, id == home ? "Dolphin home" : "Dolphin show");
        EXPECT_FLOAT_EQ(tank->fillLevel, 1.0f);
        EXPECT_FLOAT_EQ(tank->purity, 100.0f);
        EXPECT_GE(tank->wallTop(), float(tank->groundHeight + 1)); // raised towards eight steps over the ground
    }
    // Every free tile from 1 to 78 carries a path, the tanks' tiles none.
    EXPECT_EQ(world->pathNameAt(1, 1), "path");
    EXPECT_EQ(world->pathNameAt(78, 78), "path");
    EXPECT_EQ(world->pathNameAt(10, 60), "path");
    EXPECT_NE(world->pathNameAt(30, 30), "path");
    EXPECT_NE(world->pathNameAt(0, 0), "path");
    EXPECT_NE(world->pathNameAt(79, 40), "path");
    // The view looks at the two tanks' shared wall.
    const WorldRenderer::Pick centre = world->centreTile();
    ASSERT_TRUE(centre.found);
    EXPECT_NEAR(centre.x, 42.0f, 1.0f);
    EXPECT_NEAR(centre.y, 32.0f, 1.0f);
}

TEST_F(MarineFixture, RefusesAZooThatIsNotBlankAndChangesNothing) {
    ASSERT_TRUE(world->loadBlank(69, 80)); // one tile too narrow
    EXPECT_EQ(dolphinShowFixture(*world, &loaded->resources), "Load flat ff01 first.");
    EXPECT_TRUE(world->fences.exhibits.empty());
    EXPECT_NE(world->pathNameAt(1, 1), "path");

    ASSERT_TRUE(world->loadBlank(80, 80));
    ASSERT_EQ(dolphinShowFixture(*world, &loaded->resources).rfind("Stock marine soak ready", 0), 0u);
    const size_t objects = world->objects.objects.size();
    EXPECT_EQ(dolphinShowFixture(*world, &loaded->resources), "Load flat ff01 first."); // it has exhibits now
    EXPECT_EQ(world->fences.exhibits.size(), 2u);
    EXPECT_EQ(world->objects.objects.size(), objects);
}

} // namespace

} // namespace kx1
