// Type files come from the game's data and from mods: past their ini-text layer, every reader turns the texts
// into numbers, names and lists. The first byte picks one of the sample game's type files, whose text the input
// replaces; a zoo's systems are then made over the data, and the readers of that kind run again: fences and
// tank walls, placed objects, food piles, flyers, research, shows, ground textures and the scenario lists.
//
// Seeds (corpus/fuzz_type_values): the sample game's own files of each kind, as its generator writes them.

#include "FuzzSampleGame.h"
#include "world/World.h"
#include "zoo/Research.h"
#include "zoo/ScenarioManager.h"

#include <cstddef>
#include <cstdint>
#include <map>
#include <string>

using namespace kx1;

namespace {

// The files whose text the input replaces, by the input's first byte.
const char* const kFiles[] = {
    "fences/samplefence/samplefence.ai",
    "fences/sampletankwall/sampletankwall.ai",
    "scenery/other/trshcan.ai",
    "scenery/other/herbchow.ai",
    "ambient/samplebird/samplebird.cfg",
    "research/care/feeding.cfg",
    "shows.cfg",
    "terrain/tiletex.cfg",
    "scenar01.cfg",
    "freeform.cfg",
};
constexpr size_t kFileCount = sizeof kFiles / sizeof kFiles[0];

struct Hooks {
    std::map<std::string, std::string> original;
    size_t replaced = kFileCount;
    std::string text;
    explicit Hooks(ResourceManager& resources) {
        for (size_t i = 0; i < kFileCount; ++i) {
            original[kFiles[i]] = resources.getText(kFiles[i]);
            resources.setTextHook(kFiles[i],
                                  [this, i](ResourceManager*) { return i == replaced ? text : original[kFiles[i]]; });
        }
    }
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzzkit::SampleGame& game = fuzzkit::sampleGame();
    ResourceManager* resources = game.resources.get();
    static Hooks hooks(*resources);
    if (size == 0)
        return 0;
    hooks.replaced = data[0] % kFileCount;
    hooks.text.assign(reinterpret_cast<const char*>(data + 1), size - 1);

    World world(resources);
    switch (hooks.replaced) {
    case 0:
    case 1:
        world.fences.loadTypes(resources);
        break;
    case 2: {
        world.objects.setResources(resources);
        PlacedObjects::Object object;
        object.entityClass = "scenery";
        object.subtype = "other";
        object.typeName = "trshcan";
        world.objects.loadType(object);
        break;
    }
    case 3:
        world.piles.setResources(resources);
        world.piles.addFood(-1, 2.5f, 2.5f, 3, "herbchow");
        break;
    case 4:
        world.ambient.loadTypes(resources);
        break;
    case 5:
        Research::instance().load(resources, true);
        break;
    case 7:
        world.terrainTool().loadTerrainTable(resources);
        break;
    case 8:
    case 9: {
        ScenarioManager scenarios(resources);
        scenarios.loadScenarios();
        scenarios.loadFreeformMaps();
        scenarios.sortScenarios();
        break;
    }
    default:
        break; // the shows read shows.cfg as the world is made
    }
    return 0;
}
