// Type characteristics as the World reads and keeps them.

#include "foundation/Config.h"
#include "foundation/IniReader.h"
#include "foundation/ResourceManager.h"
#include "world/World.h"

#include <gtest/gtest.h>

#include <memory>

namespace kx1 {

namespace {

TEST(WorldCharacteristics, FlagsReadOncePerExactPath) {
    Config config(std::make_unique<IniReader>());
    ResourceManager resources(&config);
    int reads = 0;
    resources.setTextHook("scenery/objects/rock.ai", [&](ResourceManager*) {
        ++reads;
        return std::string("[characteristics/integers]\ncunderwater=2\nwalkable=2\ncswims=1\ncdepth=3\n"
                           "cheight=notanumber\n");
    });
    World world(&resources);
    const World::Characteristics& rock = world.characteristics("scenery/objects/rock.ai");
    EXPECT_TRUE(rock.cunderwater); // any value but 0
    EXPECT_FALSE(rock.walkable);   // only exactly 1
    EXPECT_TRUE(rock.cswims);
    EXPECT_EQ(rock.cdepth, 3);
    EXPECT_EQ(rock.cheight, 0);
    EXPECT_FALSE(rock.csurface);
    EXPECT_EQ(&world.characteristics("scenery/objects/rock.ai"), &rock);
    EXPECT_EQ(reads, 1);

    const World::Characteristics& missing = world.characteristics("scenery/objects/none.ai");
    EXPECT_FALSE(missing.cunderwater);
    EXPECT_EQ(missing.cdepth, 0);
    world.characteristics("Scenery/Objects/Rock.ai");
    world.characteristics("scenery\\objects\\rock.ai");
    EXPECT_EQ(world.characteristicsCache.size(), 4u);
    EXPECT_EQ(reads, 3); // the resources find one file under both other spellings

    // After a change of data the file is read again.
    world.forgetTypeData();
    EXPECT_TRUE(world.characteristics("scenery/objects/rock.ai").cunderwater);
    EXPECT_EQ(reads, 4);
}

} // namespace

} // namespace kx1
