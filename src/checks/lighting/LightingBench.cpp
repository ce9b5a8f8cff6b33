/*
 * Picks one lighting check by the word in KX_LIGHTING_BENCH, runs it and answers its result as an
 * int. Words with a check of their own are handed on at once, with the world as it is. The audit
 * and the frame bench first go through a shared preparation, which sizes the window, loads a blank
 * world and writes the catalogue table. The naming helpers here also serve the audit, so both
 * tables label and look up items the same way.
 */
#include "checks/lighting/LightingBench.h"

#include "checks/CheckKit.h"
#include "checks/lighting/BeaconChecks.h"
#include "checks/lighting/GpuLightingChecks.h"
#include "checks/lighting/LightingBenchTools.h"
#include "checks/lighting/LightingCatalogue.h"
#include "checks/lighting/NativeFrameExport.h"
#include "checks/lighting/ProjectionChecks.h"
#include "lighting/LightingAssets.h"
#include "world/World.h"

#include <cstdlib>
#include <cstring>
#include <limits>

namespace kx1 {

namespace {

bool hasMember(const ItemCatalog::Item& item, const char* word) {
    return item.members.count(word) != 0;
}

bool isOneOf(const std::string& word, std::initializer_list<const char*> words) {
    for (const char* w : words)
        if (word == w)
            return true;
    return false;
}

// The preparation that the audit and the bench share; false when the catalogue could not be written.
bool prepareBench(World& world, SDL_Renderer* renderer, const std::string& word, const std::string& outDir) {
    // A missing or refused height does not stop the run; the window just keeps its size. The width
    // is multiplied before it is divided, as 16 / 9 alone would be 1 in integers: 1080 gives 1920.
    if (const char* res = std::getenv("KX_BENCH_RES")) {
        if (std::optional<int> height = LightingBench::benchHeight(res)) {
            if (SDL_Window* window = renderer ? SDL_RenderGetWindow(renderer) : nullptr)
                SDL_SetWindowSize(window, *height * 16 / 9, *height);
        }
    }
    // The audit places its animals at 40.5, which lies within the 80 by 80 world loaded here.
    const int side = word == "busy" ? 120 : 80;
    world.loadBlank(side, side);
    world.mapEdit = true;
    return LightingBench::writeCatalogue(outDir + "/catalogue.csv");
}

} // namespace

namespace LightingBench {

// Takes the part after the last slash and drops its last three characters, whatever they are:
// "scenery/a/lamp.ai" becomes "lamp". A name of three characters or fewer is kept whole.
std::string definitionKey(const std::string& path) {
    const size_t slash = path.find_last_of('/');
    std::string key = slash == std::string::npos ? path : path.substr(slash + 1);
    if (key.size() > 3)
        key.resize(key.size() - 3);
    return key;
}

// Accepts plain digits only, so a sign, a space or a unit is refused, as are null and empty text.
// The limit of 12 characters keeps value far below the range of long long while it is built up.
std::optional<int> benchHeight(const char* text) {
    const size_t length = text ? std::strlen(text) : 0;
    long long value = 0;
    bool ok = length > 0 && length <= 12;
    for (size_t i = 0; ok && i < length; ++i) {
        ok = text[i] >= '0' && text[i] <= '9';
        value = value * 10 + (text[i] - '0');
    }
    // The width is height x 16 / 9 in 32-bit arithmetic: the product must fit.
    if (!ok || value < 1 || value > std::numeric_limits<int32_t>::max() / 16) {
        SDL_Log("[LightingBench] KX_BENCH_RES \"%s\" is not a height from 1 to %d; the window keeps its size",
                text ? text : "", std::numeric_limits<int32_t>::max() / 16);
        return std::nullopt;
    }
    return static_cast<int>(value);
}

// An item without a definition still gets its row, with 0 for both the profile and the source
// count.
bool writeCatalogue(const std::string& path) {
    CheckFile out("[LightingBench]", path);
    out << "file,category,section,authored_profile,source_count,mod\n";
    for (const ItemCatalog::Item& item : ItemCatalog::instance()->items) {
        const LightingAssets::Definition* definition = LightingAssets::findDefinition(definitionKey(item.file));
        out << item.file << ',' << assetCategory(item) << ',' << item.category << ','
            << (definition ? definition->id : 0) << ',' << (definition ? definition->fixtures.size() : 0) << ','
            << (item.fromMod ? 1 : 0) << '\n';
    }
    return out.finish();
}

} // namespace LightingBench

// The order of the tests decides when an item fits several groups: a foliage item under
// "scenery/building/" is "foliage", not "buildings".
std::string assetCategory(const ItemCatalog::Item& item) {
    if (item.category == "animals")
        return "animals";
    if (hasMember(item, "staff"))
        return "staff";
    if (hasMember(item, "foliage"))
        return "foliage";
    if (hasMember(item, "rocks"))
        return "rocks";
    if (item.file.size() >= 17 && item.file.compare(0, 17, "scenery/building/") == 0)
        return "buildings";
    if (item.category == "fences" || item.category == "tankwall")
        return "fences";
    if (hasMember(item, "paths"))
        return "paths";
    return "other";
}

int runLightingBench(World& world, ResourceManager* resources, SDL_Renderer* renderer, const std::string& outDir,
                     const std::function<void()>& drawFrame) {
    const char* value = std::getenv("KX_LIGHTING_BENCH");
    const std::string word = value ? value : "";
    // The check calls back with the world to draw. Comparing addresses tells the program's own
    // world, drawn by drawFrame, from any other, which is drawn directly.
    if (word == "gpu") {
        // The checks draw a scratch world of their own besides the program's.
        return runGpuLightingChecks(world, resources, renderer, outDir, [&](World& w) {
            if (&w == &world)
                drawFrame();
            else
                w.draw(renderer);
        });
    }
    if (isOneOf(word, {"beacons", "beacon-video"}))
        return runBeaconChecks(world, resources, renderer, outDir, drawFrame);
    if (isOneOf(word, {"projection", "projection-video", "fixtures", "fixtures-video", "hd-materials", "hd-review"}))
        return runProjectionChecks(world, resources, renderer, outDir, drawFrame);
    if (word == "beacon-audit")
        return exportNativeFrames(world, resources, renderer, outDir);
    if (word == "details")
        return runLightingDetails(world, resources, renderer, outDir, drawFrame);
    if (word == "materials")
        return runMaterialChecks(world, resources, renderer, outDir);
    if (word == "coverage")
        return LightingCatalogue::exportLightingCatalogue(world, resources, renderer, outDir);
    // A lamp word without a usable count is refused before the world is touched.
    std::string lampError;
    // lampCount fills lampError when it refuses the word, and that text is what gets logged.
    if (word != "audit" && LightingBench::isLampWord(word) && !LightingBench::lampCount(word, lampError)) {
        SDL_Log("[LightingBench] %s", lampError.c_str());
        return 1;
    }
    // Only the presence of the variable counts; its value is not read, so "0" switches simulation
    // on as well.
    const bool simulation = std::getenv("KX_BENCH_SIM") != nullptr;
    // Must come before both runs below, which work on the blank world it loads. A catalogue that
    // could not be written ends the run with 1.
    if (!prepareBench(world, renderer, word, outDir))
        return 1;
    if (word == "audit")
        return runModelAudit(world, resources, outDir);
    // Any word not matched above ends up here, including the empty one from an unset variable.
    return runFrameBench(world, resources, renderer, outDir, drawFrame, word, simulation);
}

} // namespace kx1
