// The sample game's buildings at night: each lit one finds its lighting definition the way the running game
// finds it, and its art has pixels where that definition's signs and window panes lie, in every view the
// definition lights.

#include "../assets/AnimationFixtures.h"
#include "../foundation/ArtFixtures.h"
#include "SampleGameCopy.h"
#include "assets/Animation.h"
#include "lighting/DayNightLighting.h"
#include "lighting/LightMaterial.h"

#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <string>

namespace kx1 {

namespace {

struct LitBuilding {
    const char* type;
    const char* art;
    int definition;
    // Per view the lit patches expected, by label, with the least pixels each must light.
    std::map<std::string, int> views[4];
};

TEST(SampleBuildingLights, TheSnackStandAndTheRestaurantLightTheirSignsAndWindows) {
    testkit::TempDir dir;
    std::string error;
    ASSERT_TRUE(testkit::copySampleGame(dir / "game", &error)) << error;
    testkit::ScopedCwd cwd(dir / "game");
    // Made before the resources, so that it outlives the art textures they destroy at the end.
    animtest::Canvas canvas;
    testkit::LoadedResources loaded(dir / "game" / "zoo.ini");
    ResourceManager& r = loaded.resources;
    r.loadPalettes(&loaded.progress, 100);
    lightMaterialArt().reset();

    const LitBuilding buildings[] = {
        {"scenery/building/snack.ai",
         "objects/snack/idle",
         107,
         {{{"painted sign", 600}},
          {{"burger sign", 500}, {"service window", 200}},
          {{"burger sign", 500}, {"service window", 200}},
          {{"painted sign", 600}}}},
        // Found by its name; its upper windows face the NE, SW and NW, its coffee sign the SE and SW.
        {"scenery/building/restrant.ai",
         "objects/restrant/idle",
         108,
         {{{"window glass", 150}},
          {{"coffee sign", 300}},
          {{"window glass", 150}, {"coffee sign", 300}},
          {{"window glass", 150}}}},
    };
    for (const LitBuilding& b : buildings) {
        SCOPED_TRACE(b.type);
        DayNightLighting lighting;
        PlacedObjects::Object object;
        object.entityClass = "building";
        DayNightLighting::SceneryLighting info;
        lighting.classifyScenery(info, &r, b.type, object);
        ASSERT_EQ(info.definition, b.definition);
        Animation* art = r.ownAnimation(b.art);
        ASSERT_TRUE(art);
        for (int v = 0; v < 4; ++v) {
            SCOPED_TRACE(v);
            std::map<std::string, int> lit;
            for (const LightMaterial& m :
                 *findLightMaterial(*art, canvas.renderer, static_cast<CompassDirection>(v), 0, b.definition))
                lit[m.label] += m.weight;
            for (const auto& [label, least] : b.views[v])
                EXPECT_GE(lit[label], least) << label;
        }
    }
    lightMaterialArt().reset();
}

} // namespace

} // namespace kx1
