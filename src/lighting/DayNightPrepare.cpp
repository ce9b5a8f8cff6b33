// The first lighting step of a frame: the hour and sky, the placed objects' model instances, lights and
// glowing patches, the structures, the budgets of surface quads and lights, and the pools of the lights.

#include "foundation/IniReader.h"
#include "foundation/ItemCatalog.h"
#include "foundation/ResourceManager.h"
#include "lighting/DayNightLighting.h"
#include "lighting/LightMaterial.h"
#include "lighting/SunDepth.h"
#include "lighting/WorkerPool.h"
#include "objects/Fences.h"
#include "render/GraphicsQuality.h"
#include "staff/Staff.h"
#include "worldcore/WorldMap.h"
#include "worldcore/WorldRenderer.h"

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <memory>

namespace kx1 {

namespace {

// Prime of the 64-bit FNV-1a hash; the start value in Hash is that scheme's offset basis.
// Multiplying after each xor makes the result depend on the order in which values are added.
constexpr uint64_t kPrime = 1099511628211ull;
// Lit sprites take owner ids apart from the piles' (2^53 + pile id) and every other range.
constexpr uint64_t kLitSpriteIds = (uint64_t{1} << 53) + (uint64_t{1} << 52);
// Owner ids of helicopter pads are built in prepare as this base plus member id times 8 plus 3.
// Lit sprites start 2^52 below it and count up by list index, while placed objects use their plain
// index, so the ranges stay apart for realistic counts.
constexpr uint64_t kHelicopterBaseIds = uint64_t{1} << 54;

// Running change key in the FNV-1a manner, but mixing whole 64-bit words instead of single bytes.
// It is used to notice that something differs from the last frame, so callers must add the same
// values in the same order each time.
struct Hash {
    uint64_t h = 14695981039346656037ull;
    void add(uint64_t v) { h = (h ^ v) * kPrime; }
    // Hashes the bit pattern, so the smallest change of a coordinate gives another key, and 0.0
    // and -0.0 count as different.
    void addFloat(float v) {
        uint32_t bits = 0;
        std::memcpy(&bits, &v, sizeof bits);
        add(bits);
    }
    // The address itself is the value, so a key that includes one is meaningful only within the
    // running process.
    void addPointer(const void* p) { add(static_cast<uint64_t>(reinterpret_cast<uintptr_t>(p))); }
};

// True when one of these environment variables is set, whatever its value. requestModel then
// builds in the calling thread, so the model is there in the same frame. The static reads the
// environment once, on the first call, and later changes have no effect.
bool synchronousBuilds() {
    static const bool on = std::getenv("KX_LIGHTING_CHECKS") || std::getenv("KX_SHADOW_CHECKS") ||
                           std::getenv("KX_LIGHTING_BENCH") || std::getenv("KX_LIGHTING_GALLERY");
    return on;
}

const LightingAssets::Definition& fallbackDefinition(bool layer) {
    static const LightingAssets::Definition solid = [] {
        LightingAssets::Definition d;
        d.objectName = "solid scenery";
        return d;
    }();
    static const LightingAssets::Definition secondary = [] {
        LightingAssets::Definition d;
        d.objectName = "secondary scenery layer";
        return d;
    }();
    return layer ? secondary : solid;
}

// A light turns only if it has a cone as well as a sweep speed. prepare puts these lights first
// and limits their number.
bool sweeping(const DayNightLighting::Light& light) {
    return light.cone > 0 && light.sweep != 0;
}

// A stable sort of a few items by insertion, of more by merging through a buffer.
template <class T, class Less> void stableOrder(std::vector<T>& items, Less less) {
    // Swapping only on a strict less leaves equal items in their old order, so both branches are
    // stable. Short lists are sorted in place without the buffer that std::stable_sort may
    // allocate.
    if (items.size() <= 32) {
        for (size_t i = 1; i < items.size(); ++i)
            for (size_t j = i; j > 0 && less(items[j], items[j - 1]); --j)
                std::swap(items[j], items[j - 1]);
        return;
    }
    std::stable_sort(items.begin(), items.end(), less);
}

// Ground height inside a tile, blended from its corners, which run round the tile: 0 at (0,0), 1
// at (1,0), 2 at (1,1), 3 at (0,1). With corners 0, 0, 2, 2 and fy 0.25 the result is 0.5. A point
// off the map gets 0.
float bilinearGround(const WorldMap& map, float x, float y) {
    // floor, not a plain cast, because a cast would round -0.5 to tile 0 and give a point outside
    // the map the heights of the edge tile.
    const int tx = static_cast<int>(std::floor(x)), ty = static_cast<int>(std::floor(y));
    const WorldMap::Tile* tile = map.tile(tx, ty);
    if (!tile)
        return 0;
    const float fx = x - tx, fy = y - ty;
    const auto& c = tile->corner;
    return (c[0] * (1 - fx) + c[1] * fx) * (1 - fy) + (c[3] * (1 - fx) + c[2] * fx) * fy;
}

// Up to eight numbers of a mod light; reading stops at the first field that is not a finite number.
std::vector<float> lightNumbers(const std::string& value) {
    std::vector<float> out;
    size_t start = 0;
    // The start may equal the length, which stands for an empty field after a trailing comma;
    // strtod reads nothing there and the loop ends. "1,2,x,4" gives 1 and 2. After the last field
    // start is one past the length, which also ends it.
    while (out.size() < 8 && start <= value.size()) {
        size_t end = value.find(',', start);
        if (end == std::string::npos)
            end = value.size();
        const std::string field = value.substr(start, end - start);
        char* stop = nullptr;
        const double v = std::strtod(field.c_str(), &stop);
        // Only the beginning of a field has to be a number: "4abc" is read as 4. Infinity and NaN
        // are refused here because the clamps in classifyScenery could not bring a NaN into range.
        if (stop == field.c_str() || !std::isfinite(v))
            break;
        out.push_back(static_cast<float>(v));
        start = end + 1;
    }
    return out;
}

} // namespace

// Strict ordering by art address, then definition, then text. std::less is used because a plain <
// between pointers to unrelated objects has no guaranteed order. The text keeps types apart that
// share the same art and definition.
bool DayNightLighting::ModelKey::operator<(const ModelKey& o) const {
    if (art != o.art)
        return std::less<const Animation*>()(art, o.art);
    if (definition != o.definition)
        return definition < o.definition;
    return text < o.text;
}

// Drops everything derived from the loaded game data. Running model builds are waited for before
// their entries go, so no worker is still busy with a job when the caches it belongs to are
// emptied. prepare calls this when the resource manager reports a new animation generation.
void DayNightLighting::forgetGameData() {
    for (auto& [key, pending] : pendingModels)
        if (pending.model.valid())
            pending.model.wait();
    pendingModels.clear();
    models.clear();
    for (auto& [key, pending] : pendingActorModels)
        if (pending.model.valid())
            pending.model.wait();
    pendingActorModels.clear();
    actorModels.clear();
    actorFaces.clear();
    // The silhouettes are keyed by frame images that the reload frees; the pages are kept and refilled.
    masks.clear();
    for (MaskPage& page : maskPages) {
        page.cursorX = page.shelfY = 4;
        page.shelfHeight = 0;
    }
    sceneryCache.clear();
    objectLighting.clear();
    patchMasks.clear();
    windowLightCache.clear();
    structureModels.clear();
    structureInstances.clear();
    gateModels.clear();
    structureKey = 0;
    // The selection and the instances hold pointers to models in the cache cleared above, so they
    // must not outlive it.
    selection.clear();
    instances.clear();
    actorInstances.clear();
    sprites.clear();
    patches.clear();
    surfaceCache.clear();
    shadowTexels.clear();
    forgetModelCaches();
}

// Finds how a type takes part in lighting: whether it casts a shadow, its footprint and its
// definition. Catalogue categories and the file name give the defaults, and the type's own ini
// file may override them. The result goes to both out and the return value, and is cached by type
// path.
DayNightLighting::SceneryLighting DayNightLighting::classifyScenery(SceneryLighting& out, ResourceManager* resources,
                                                                    const std::string& typePath,
                                                                    const PlacedObjects::Object& object) {
    const auto cached = sceneryCache.find(typePath);
    if (cached != sceneryCache.end())
        return out = cached->second;
    SceneryLighting info;
    const ItemCatalog::Item* item = ItemCatalog::instance()->find(typePath);
    const bool building = object.entityClass == "building";
    info.foliage = item && item->members.count("foliage");
    const bool rocks = item && item->members.count("rocks");
    info.castShadow = building || info.foliage || rocks || (item && item->members.count("scenery"));
    const bool lamp = typePath == "scenery/other/lamp.ai" || typePath == "scenery/other/bklamp.ai";
    // The definition is looked up by the file name without folder and extension, so
    // "scenery/other/lamp.ai" asks for "lamp". The name is cut at its first dot.
    const size_t slash = typePath.find_last_of('/');
    const std::string file = slash == std::string::npos ? typePath : typePath.substr(slash + 1);
    const std::string name = file.substr(0, file.find('.'));
    if (const LightingAssets::Definition* d = LightingAssets::findDefinition(name))
        info.definition = d->id;
    if (lamp)
        info.castShadow = 1;
    std::unique_ptr<IniReader> ini(resources ? resources->getIniReader(typePath) : nullptr);
    // A value that is no number is the default, as for any other bad line of a mod's type file.
    if (ini) {
        // Footprints in the file count quarter units: 4 becomes 1.0, and the default 1 becomes
        // 0.25. The clamp turns zero or negative values into 0.15, so the footprint always has
        // some extent.
        info.footprintX = std::clamp(ini->getIntOr("characteristics/integers", "cfootprintx", 1) * 0.25f, 0.15f, 12.0f);
        info.footprintY = std::clamp(ini->getIntOr("characteristics/integers", "cfootprinty", 1) * 0.25f, 0.15f, 12.0f);
        // The value found so far is passed as the default, so a file without this entry keeps the
        // definition chosen by name.
        info.definition = ini->getIntOr("lighting", "profile", info.definition);
        info.castShadow = ini->getIntOr("lighting", "castshadow", info.castShadow) != 0;
        // A positive lightmap entry replaces the profile with a definition made from the file's
        // own light lines. It is registered even if no line is usable, and then has no fixtures.
        if (ini->getIntOr("lighting", "lightmap", 0) > 0) {
            std::vector<LightingAssets::PointFixture> fixtures;
            for (const std::string& value : ini->getList("lighting", "light")) {
                std::vector<float> n = lightNumbers(value);
                if (n.size() < 3)
                    continue;
                static constexpr float defaults[8] = {0, 0, 2, 255, 226, 159, 1, 5};
                // Position is required, the rest is optional: "1,1,2" is completed with colour
                // 255, 226, 159, power 1 and reach 5. The first three defaults are never reached,
                // because lines with fewer than three numbers were skipped above.
                for (size_t i = n.size(); i < 8; ++i)
                    n.push_back(defaults[i]);
                LightingAssets::PointFixture f;
                f.label = "mod light";
                f.x = std::clamp(n[0], 0.0f, 12.0f);
                f.y = std::clamp(n[1], 0.0f, 12.0f);
                f.z = std::clamp(n[2], 0.0f, 12.0f);
                // The clamp must come before the cast, since converting a float outside the range
                // of uint8_t is undefined.
                for (int c = 0; c < 3; ++c)
                    f.colour[c] = static_cast<uint8_t>(std::clamp(n[3 + c], 0.0f, 255.0f));
                f.colour[3] = 255;
                f.power = std::clamp(n[6], 0.0f, 4.0f);
                f.reach = std::clamp(n[7], 0.5f, 12.0f);
                fixtures.push_back(f);
            }
            info.definition = LightingAssets::addDynamicDefinition(typePath, std::move(fixtures));
        }
    }
    // Until the catalogue is built a type's categories are unknown; it is classified again later.
    if (ItemCatalog::instance()->built)
        sceneryCache[typePath] = info;
    return out = info;
}

// Returns a model if it can be had at once, otherwise null, which means ask again in a later
// frame. Finished background builds are collected at the start of prepare, which moves them from
// pendingModels to models.
const LightingAssets::Model* DayNightLighting::requestModel(const ModelKey& key, Animation* art,
                                                            const LightingAssets::Definition& definition,
                                                            float footprintX, float footprintY, int frame,
                                                            bool underwater) {
    if (!art)
        return nullptr;
    if (synchronousBuilds()) {
        auto& model = models[key];
        model = LightingAssets::buildModelNow(*art, definition, footprintX, footprintY, frame, underwater);
        return &model;
    }
    // At most two builds run at a time, and a key already being built is not started twice. The
    // caller gets null in both cases and repeats the request.
    if (pendingModels.count(key) || pendingModels.size() > 1)
        return nullptr;
    LightingAssets::Model cached;
    bool hit = false;
    // prepareBuild has three outcomes: a hit, with the finished model in cached; a job still to be
    // run; or neither.
    std::shared_ptr<const LightingAssets::BuildJob> job =
        LightingAssets::prepareBuild(*art, definition, footprintX, footprintY, frame, underwater, cached, hit);
    if (hit)
        return &(models[key] = std::move(cached));
    // An empty model is stored when there is nothing to build. modelFor then finds the key and
    // does not ask again every frame, and addInstance leaves out models without quads.
    if (!job)
        return &(models[key] = LightingAssets::Model{});
    PendingModel pending;
    pending.job = job;
    // The lambda holds its own reference to the job, so the data lives as long as the build does.
    // The pending entry shares it because prepare calls store on the job once the result is in.
    pending.model = std::async(std::launch::async, [job] { return LightingAssets::buildModelAtLowPriority(*job); });
    pendingModels.emplace(key, std::move(pending));
    return nullptr;
}

// Adds one patch for each glowing part of the art's frame. Position, owner and depth come from the
// member current, which the caller must fill first; prepare does so for each object and each lit
// sprite.
void DayNightLighting::addLightMapPatches(Animation* art, int definitionId) {
    if (!art || !renderer)
        return;
    const auto direction = static_cast<CompassDirection>(current.facing);
    // A placed object supplies the frame for the given art itself. Lit sprites set no object, so
    // their stored frame is used.
    const int frame = current.object ? current.object->animFrame(art) : current.frame;
    for (const LightMaterial& part : *findLightMaterial(*art, renderer, direction, frame, definitionId)) {
        Light patch = materialPatch(*art, part, current.screenX, current.screenY, direction, definitionId);
        patch.x = current.x;
        patch.y = current.y;
        patch.z = current.z;
        patch.ownerId = current.ownerId;
        patch.keyDistance = current.keyDistance;
        patch.depth = current.depth;
        patches.push_back(patch);
    }
}

// Places one part of a light material on the screen and leaves world position, owner and depth to
// the caller. The anchor is the part's centre, the point cullPatches tests for being covered.
DayNightLighting::Light DayNightLighting::materialPatch(Animation& art, const LightMaterial& part, float screenX,
                                                        float screenY, CompassDirection direction, int definitionId) {
    int mirrored = 0;
    const SDL_FRect rect = frameLightRect(art, part, screenX, screenY, direction, &mirrored);
    Light patch;
    // A mirrored frame puts the centre on the other side of the sprite's origin: with screenX 100
    // and centreX 12 the anchor is at 112 normally and at 88 when mirrored.
    patch.anchorX = screenX + (mirrored == 1 ? -part.centreX : part.centreX);
    patch.anchorY = screenY + part.centreY;
    patch.placement[0] = rect.x;
    patch.placement[1] = rect.y;
    patch.placement[2] = rect.w;
    patch.placement[3] = rect.h;
    patch.texture = part.texture;
    patch.flip = mirrored;
    patch.definitionId = definitionId;
    patch.haloTexture = part.glow;
    patch.haloRadius = part.glowRadius;
    return patch;
}

// Removes patches whose anchor is covered by another owner's sprite in front, then keeps the 160
// nearest to the middle of the view. It needs the complete sprite and patch lists, so prepare
// calls it after all collecting.
void DayNightLighting::cullPatches() {
    std::erase_if(patches, [this](const Light& patch) {
        // Definitions from 200 up are exempt from the covering test, though not from the limit of
        // 160. Patches of a use layer get their definition id plus 3000 and so are exempt as well.
        if (patch.definitionId >= 200)
            return false;
        for (const SpriteRect& s : sprites) {
            // A larger depth is nearer to the viewer. The margin of 0.01 keeps sprites at
            // practically the same depth from hiding each other's patches, and an object never
            // hides its own.
            if (s.ownerId == patch.ownerId || s.depth <= patch.depth + 0.01f || !s.animation)
                continue;
            // This cheap rectangle test comes first, so that hitTest on the frame itself runs only
            // for the few sprites that can cover the anchor.
            if (patch.anchorX < s.left || patch.anchorX >= s.right || patch.anchorY < s.top ||
                patch.anchorY >= s.bottom)
                continue;
            if (s.animation->hitTest(patch.anchorX, patch.anchorY, s.x, s.y, static_cast<CompassDirection>(s.facing),
                                     s.frame))
                return true;
        }
        return false;
    });
    stableOrder(patches, [](const Light& a, const Light& b) { return a.keyDistance < b.keyDistance; });
    if (patches.size() > 160)
        patches.resize(160);
}

// Rebuilds the frame's lists and derives the keys that tell whether costly results can be kept.
// One running hash is read at several stages: sceneKey after objects and structures, sunSceneKey
// after the quad budget, lightsKey after the lights. Moving an add across one of these points
// changes what that key reacts to.
void DayNightLighting::prepare(const Scene& scene, ResourceManager* resources, const PlacedObjects& objects,
                               const WorldMap& worldMap, WorldRenderer& frameView, double worldClock, int width,
                               int height, SDL_Renderer* target) {
    // The last frame's shadows and surfaces left to the pool read what is made again here.
    finishShadows();
    finishShadingAhead();
    shadedAhead = lightAhead = false;
    // A reload of the game's data frees the animations that the address-keyed caches point at.
    if (resources && resources->animationGeneration() != dataGeneration) {
        dataGeneration = resources->animationGeneration();
        forgetGameData();
    }
    statistics = {};
    lights.clear();
    patches.clear();
    instances.clear();
    effectLights.clear();
    // These members borrow the caller's objects. They must be set before anything is collected,
    // because addLightMapPatches returns without a renderer.
    renderer = target;
    view = &frameView;
    map = &worldMap;
    fences = scene.fences;
    glowRequests.clear();
    glowingAnimations.clear();

    chooseHour(worldClock);
    const float zoom = frameView.effectiveZoom();
    // Screen tests below work in units without zoom: a window 1920 wide at zoom 2 shows 960 of
    // them.
    viewWidth = width / zoom;
    viewHeight = height / zoom;
    sprites.clear();

    Hash hash;
    // Adding the quality generation first makes a change of the graphics settings alter every key
    // below.
    hash.add(GraphicsQuality::generation());
    int requests = 0;
    const auto started = std::chrono::steady_clock::now();
    // Limits how much model building one frame may start. The first request is always allowed, so
    // progress is made even in a slow frame; a second only within 3 ms of the start; a third
    // never. Models already in the cache do not count.
    auto mayRequest = [&] {
        if (requests == 0)
            return true;
        return requests == 1 && std::chrono::steady_clock::now() - started < std::chrono::milliseconds(3);
    };
    auto logModel = [](const std::string& name, const LightingAssets::Model& model) {
        SDL_Log("[LightingModel] %s: %d solid cells, %zu surface quads", name.c_str(), model.solidCount,
                model.quads.size());
    };

    for (auto it = pendingModels.begin(); it != pendingModels.end();) {
        // A wait of zero only polls, so unfinished builds never hold up the frame.
        if (it->second.model.wait_for(std::chrono::seconds(0)) != std::future_status::ready) {
            ++it;
            continue;
        }
        LightingAssets::Model model = it->second.model.get();
        it->second.job->store(model);
        logModel(it->first.text, model);
        models[it->first] = std::move(model);
        it = pendingModels.erase(it);
    }

    const float night = sky.night;
    // The entries run parallel to the object list by index. When an object is removed, the later
    // ones shift onto foreign entries, which the comparison of art and type below detects.
    objectLighting.resize(objects.objects.size());
    for (size_t index = 0; index < objects.objects.size(); ++index) {
        const PlacedObjects::Object& o = objects.objects[index];
        if (o.hidden || !o.idleArt)
            continue;
        if ((objects.hideFoliage && o.subtype == "foliage") ||
            (objects.hideBuildings && o.subtype == "building" && o.structure))
            continue;
        ObjectLighting& known = objectLighting[index];
        // An entry counts as settled only once its type is in sceneryCache. Before the catalogue
        // is built that does not happen, so the object is classified again each frame.
        if (!known.settled || known.main.art != o.idleArt || known.typeName != o.typeName ||
            known.subtype != o.subtype || known.extension != o.definitionExtension) {
            known.main.text = o.definitionPath();
            classifyScenery(known.info, resources, known.main.text, o);
            known.settled = sceneryCache.count(known.main.text) != 0;
            known.main.definition = known.info.definition;
            known.main.art = o.idleArt;
            known.secondary.text = known.main.text + ":secondary";
            known.subtype = o.subtype;
            known.typeName = o.typeName;
            known.extension = o.definitionExtension;
        }
        const SceneryLighting& info = known.info;
        if (!info.castShadow && info.definition == 0)
            continue;
        // A profile naming no definition leaves the object a plain shadow caster without lights or patches.
        const LightingAssets::Definition* definition =
            info.definition != 0 ? LightingAssets::definitionById(info.definition) : nullptr;
        const float ground = bilinearGround(worldMap, o.x, o.y);
        // The callback may put the object at another height than the ground. Everything placed
        // below uses this base, and its distance from the ground decides whether the instance
        // counts as standing on it.
        const float base = objects.tankHeight ? objects.tankHeight(o, ground) : ground;
        const WorldRenderer::Screen screen = frameView.worldToScreen(o.x, o.y, base);
        const float dx = screen.x - viewWidth / 2, dy = screen.y - viewHeight / 2;
        const float keyDistance = dx * dx + dy * dy;
        // A facing is an eighth of a turn, so facing 2 is 90 degrees, with c = 0 and s = 1. The
        // object looks along (s, -c), here (1, 0), and that direction is turned into a facing
        // relative to the view.
        const float angle = o.facing * 0.78539816f;
        const float c = std::cos(angle), s = std::sin(angle);
        const int facing = frameView.facing(s, -c);
        const uint64_t owner = index;
        current = {owner, o.x, o.y, base, screen.x, screen.y, screen.depth, keyDistance, facing, 0, &o};

        auto addInstance = [&](const LightingAssets::Model* model, const LightingAssets::Definition* d,
                               Animation* art) {
            // The model is hashed even when it is null. When a background build is finished the
            // pointer changes, and with it the keys, although the object has not moved.
            hash.addPointer(model);
            hash.add(owner);
            hash.addFloat(o.x);
            hash.addFloat(o.y);
            hash.addFloat(base);
            hash.add(static_cast<uint64_t>(o.facing));
            if (!model || model->quads.empty())
                return;
            Instance instance;
            instance.model = model;
            instance.definition = d;
            instance.x = o.x;
            instance.y = o.y;
            instance.z = base;
            instance.cosA = c;
            instance.sinA = s;
            instance.keyDistance = keyDistance;
            instance.ownerId = owner;
            instance.art = art;
            instance.frame = o.animFrame(art);
            instance.opacity = info.foliage ? 0.55f : 1.0f;
            instance.onGround = o.entityClass != "building" && std::fabs(base - ground) <= 0.01f;
            instances.push_back(instance);
        };
        auto modelFor = [&](const ModelKey& key, Animation* art, const LightingAssets::Definition& d,
                            bool underwater) -> const LightingAssets::Model* {
            const auto found = models.find(key);
            if (found != models.end())
                return &found->second;
            if (!mayRequest())
                return nullptr;
            ++requests;
            const LightingAssets::Model* model =
                requestModel(key, art, d, info.footprintX, info.footprintY, -1, underwater);
            if (model)
                logModel(o.typeName, *model);
            return model;
        };

        const LightingAssets::Model* mainModel = nullptr;
        if (info.castShadow) {
            mainModel = modelFor(known.main, o.idleArt, definition ? *definition : fallbackDefinition(false), false);
            addInstance(mainModel, definition, o.idleArt);
        }
        for (Animation* layer : {o.backArt, o.underwaterArt}) {
            if (!layer)
                continue;
            // Both layers use the same key text; only the art put in here tells their models
            // apart.
            known.secondary.art = layer;
            const LightingAssets::Model* model =
                modelFor(known.secondary, layer, fallbackDefinition(true), layer == o.underwaterArt);
            addInstance(model, nullptr, layer);
        }

        const bool inUse = o.occupied || o.randomUsePlaying;
        // The art whose lights are shown: dead art first, then use art while the object is in use,
        // and idle art if the wanted one is missing.
        Animation* lit = o.dead && o.deadArt ? o.deadArt : inUse ? (o.useArt ? o.useArt : o.idleArt) : o.idleArt;
        if (definition) {
            const std::vector<LightingAssets::PointFixture>* fixtures = &definition->fixtures;
            bool anyFeature = false, allFlames = true;
            for (const auto& v : definition->views)
                for (const auto& f : v) {
                    anyFeature = true;
                    allFlames = allFlames && f.kind == 4;
                }
            bool useFixtures = true;
            // If an animated definition has only features of kind 4, its point lights depend on
            // the frame: they shine only if the current frame has light material. All four views
            // are searched, so turning the camera does not switch the light on or off.
            if (definition->animated && !fixtures->empty() && anyFeature && allFlames) {
                useFixtures = false;
                for (int v = 0; v < 4 && lit && !useFixtures; ++v)
                    useFixtures = !findLightMaterial(*lit, renderer, static_cast<CompassDirection>(v), o.animFrame(lit),
                                                     definition->id)
                                       ->empty();
            }
            // For these buildings the lights are derived from the finished model. Until it is
            // ready, or if no outward light is found, the fixtures of the definition are used.
            if (o.entityClass == "building" && definition->id >= 200 && definition->id <= 399 &&
                definition->id != 283 && mainModel && !mainModel->quads.empty()) {
                const auto& outward = outwardWindowLights(*mainModel, definition->views);
                if (!outward.empty())
                    fixtures = &outward;
            }
            if (useFixtures)
                for (const LightingAssets::PointFixture& f : *fixtures) {
                    Light light;
                    // Turns the fixture from object to world axes. At facing 2, a fixture at (1,
                    // 0) lies at o.x, o.y + 1. The cone direction below is turned the same way but
                    // not shifted.
                    light.x = f.x * c - f.y * s + o.x;
                    light.y = f.x * s + f.y * c + o.y;
                    light.z = f.z + base;
                    light.reach = f.reach;
                    light.fixtureHeight = f.z;
                    light.ownerId = owner;
                    light.keyDistance = keyDistance;
                    light.power = f.power;
                    std::copy(f.colour, f.colour + 4, light.colour);
                    light.baseDirection = {f.dx * c - f.dy * s, f.dx * s + f.dy * c, f.dz};
                    light.direction = light.baseDirection;
                    light.cone = f.coneCos;
                    light.sweep = f.sweep;
                    lights.push_back(light);
                }
        }

        // Objects outside the view have already given their models and lights, which can still
        // reach into the picture. Only the sprites and patches below, which matter on the screen
        // itself, are left out.
        if (screen.x < -400 || screen.x > viewWidth + 400 || screen.y < -400 || screen.y > viewHeight + 500)
            continue;
        float left = 0, top = 0, right = 0, bottom = 0;
        if (lit &&
            lit->frameBounds(screen.x, screen.y, static_cast<CompassDirection>(facing), &left, &top, &right, &bottom))
            sprites.push_back(
                {owner, lit, facing, screen.x, screen.y, screen.depth, left, top, right, bottom, o.animFrame(lit)});
        if (definition && night > 0.001f) {
            // The count before the call shows whether the displayed art gave any patch. If not,
            // and the definition has light maps, the idle art is tried instead.
            const size_t before = patches.size();
            addLightMapPatches(definition->animated ? lit : o.idleArt, definition->id);
            if (definition->lightMaps && patches.size() == before && o.idleArt != lit)
                addLightMapPatches(o.idleArt, definition->id);
            if (definition->secondary && o.useArt)
                addLightMapPatches(o.useArt, definition->id + 3000);
        }
    }
    current = {};

    if (scene.fences)
        hash.h = (hash.h ^ collectStructures(worldMap, *scene.fences, scene.walkways, scene.staff)) * kPrime;
    // Taken before the selection and the lights are added, so neither changes this key.
    sceneKey = hash.h;

    size_t quads = 0;
    for (const Instance& instance : instances)
        quads += instance.model->quads.size();
    const size_t budget = static_cast<size_t>(std::min(GraphicsQuality::shadowRange(), 80000));
    if (quads > budget) {
        Hash listHash;
        listHash.add(budget);
        for (const Instance& instance : instances) {
            listHash.add(instance.ownerId);
            listHash.addPointer(instance.model);
            listHash.addFloat(instance.keyDistance);
        }
        const auto centre = frameView.worldToScreen(selectionX, selectionY, 0);
        const float jump = std::hypot(centre.x - viewWidth / 2, centre.y - viewHeight / 2);
        if (jump > std::max(viewWidth, viewHeight) / 4 || listHash.h != selectionHash ||
            frameView.rotation != selectionRotation || frameView.zoom != selectionZoom || selection.empty()) {
            std::vector<size_t> order(instances.size());
            for (size_t i = 0; i < order.size(); ++i)
                order[i] = i;
            stableOrder(order, [&](size_t a, size_t b) { return instances[a].keyDistance < instances[b].keyDistance; });
            selection.clear();
            size_t left = budget;
            // Goes from the nearest to the farthest and skips a model that does not fit instead of
            // stopping. With a budget of 100 and sizes 60, 50 and 30, the first and the third are
            // chosen.
            for (size_t i : order) {
                const size_t n = instances[i].model->quads.size();
                if (n > left)
                    continue;
                left -= n;
                selection.insert({instances[i].ownerId, instances[i].model});
            }
            const auto point = frameView.screenToWorld(viewWidth / 2, viewHeight / 2, 0);
            selectionX = point.x;
            selectionY = point.y;
            selectionHash = listHash.h;
            selectionRotation = frameView.rotation;
            selectionZoom = frameView.zoom;
        }
        for (Instance& instance : instances) {
            // Looked up by owner and model together, because the main art and the layers of one
            // object share an owner id but are chosen separately.
            instance.selected = selection.count({instance.ownerId, instance.model}) > 0;
            // Hashing the chosen owners makes sunSceneKey and lightsKey change with the selection
            // even if the scene is the same.
            if (instance.selected)
                hash.add(instance.ownerId);
        }
    } else {
        // The empty set forces a new choice the next time the budget is exceeded.
        selection.clear();
    }
    // With hardly any sun the key is altered by a constant, so it changes when the strength
    // crosses 0.02 even though the scene has stayed the same.
    sunSceneKey = sky.sunStrength < 0.02f ? hash.h ^ 0x9e3779b97f4a7c15ull : hash.h;

    if (scene.litSprites) {
        for (size_t i = 0; i < scene.litSprites->size(); ++i) {
            const LitSprite& entry = (*scene.litSprites)[i];
            const LightingAssets::Definition* definition = LightingAssets::findDefinition(entry.definition);
            if (!definition || !entry.animation)
                continue;
            // The owner id follows the index in the list, so it is stable only as long as the
            // order of the list is.
            const uint64_t owner = kLitSpriteIds + i;
            const auto screen = frameView.worldToScreen(entry.x, entry.y, entry.z);
            const float dx = screen.x - viewWidth / 2, dy = screen.y - viewHeight / 2;
            bool litFrame = false;
            if (screen.x >= -200 && screen.x <= viewWidth + 200 && screen.y >= -300 && screen.y <= viewHeight + 300 &&
                night > 0.001f) {
                current = {owner,        entry.x,           entry.y,      entry.z,     screen.x, screen.y,
                           screen.depth, dx * dx + dy * dy, entry.facing, entry.frame, nullptr};
                const size_t before = patches.size();
                addLightMapPatches(entry.animation, definition->id);
                // Records whether the frame really produced glowing patches; the lights of this
                // sprite carry the answer in groundLit. Outside the margins and by day it stays
                // false.
                litFrame = patches.size() > before;
                current = {};
            }
            for (const LightingAssets::PointFixture& f : definition->fixtures) {
                Light light;
                // Fixtures of lit sprites are only shifted, not turned: the facing of the entry
                // affects its patches but not the position or direction of its lights.
                light.x = entry.x + f.x;
                light.y = entry.y + f.y;
                light.z = entry.z + f.z;
                light.reach = f.reach;
                light.fixtureHeight = f.z;
                light.ownerId = owner;
                light.keyDistance = dx * dx + dy * dy;
                light.power = f.power;
                std::copy(f.colour, f.colour + 4, light.colour);
                light.baseDirection = {f.dx, f.dy, f.dz};
                light.direction = light.baseDirection;
                light.cone = f.coneCos;
                light.sweep = f.sweep;
                light.ground = true;
                light.groundLit = litFrame ? 1.0f : 0.0f;
                lights.push_back(light);
            }
        }
    }

    for (const Instance& instance : structureInstances) {
        if (!instance.definition)
            continue;
        for (const LightingAssets::PointFixture& f : instance.definition->fixtures) {
            Light light;
            // The instance's own transform places the fixture, while the direction is only
            // rotated, since a direction must not be shifted.
            const Point p = instance.toWorld({f.x, f.y, f.z});
            light.x = p.x;
            light.y = p.y;
            light.z = p.z;
            light.reach = f.reach;
            light.fixtureHeight = f.z;
            light.ownerId = instance.ownerId;
            light.power = f.power;
            std::copy(f.colour, f.colour + 4, light.colour);
            light.baseDirection = {instance.cosA * f.dx - instance.sinA * f.dy,
                                   instance.sinA * f.dx + instance.cosA * f.dy, f.dz};
            light.direction = light.baseDirection;
            light.cone = f.coneCos;
            light.sweep = f.sweep;
            lights.push_back(light);
        }
    }

    if (scene.staff) {
        const LightingAssets::Definition* helibase = LightingAssets::findDefinition("helibase");
        for (const Staff::Member& m : scene.staff->members) {
            const Staff::Type* type = scene.staff->typeOf(m);
            if (!helibase || !type || type->kind != Staff::Helicopter)
                continue;
            // The pad glows from the art and the view it is drawn with, so its lenses sit on the drawn frame.
            Animation* art = scene.staff->baseArt(m);
            if (!art)
                continue;
            const float angle = float(m.facing) * 0.78539816f;
            addGlowSprite(art, static_cast<int>(scene.staff->baseFrame(m, art)),
                          {m.x, m.y, groundHeightAt(worldMap, m.x, m.y)}, std::sin(angle), -std::cos(angle),
                          static_cast<uint64_t>(m.id) * 8 + 3 + kHelicopterBaseIds, helibase->id, 1);
        }
    }

    // The lower of the two limits applies, held between 1 and 512: 600 and 64 give 64, and 0 still
    // gives one light.
    const size_t limit = static_cast<size_t>(std::clamp(std::min(GraphicsQuality::lampLimit(), lampCap), 1, 512));
    std::stable_partition(lights.begin(), lights.end(), sweeping);
    size_t sweepers = 0;
    // The partition has put sweeping lights first in their old order. The counter is captured by
    // reference, so it runs across the whole list, and sweeping lights after the fourth are
    // dropped. The cut below takes lights from the end, so the remaining sweepers go last.
    std::erase_if(lights, [&](const Light& light) { return sweeping(light) && ++sweepers > 4; });
    if (lights.size() > limit)
        lights.resize(limit);

    for (Light& light : lights) {
        // The angle is taken from the clock and applied to the base direction, not to last frame's
        // result, so rounding errors do not add up. A quarter turn takes (1, 0, 0) to (0, 1, 0); z
        // is kept. Lights without sweep turn by 0.
        const float a = light.sweep * static_cast<float>(phaseClock);
        const float ca = std::cos(a), sa = std::sin(a);
        const Point& b = light.baseDirection;
        Point d{b.x * ca - b.y * sa, b.x * sa + b.y * ca, b.z};
        const float len = std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z);
        // A direction of almost no length is left as it is, which avoids a division by zero for
        // fixtures without one.
        if (len > 0.001f)
            d = {d.x / len, d.y / len, d.z / len};
        light.direction = d;
    }

    // The base direction and the sweep are hashed, not the turned direction. A rotating beam
    // therefore keeps the key the same, and the index and the irradiance are not rebuilt each
    // frame on its account.
    for (const Light& light : lights) {
        hash.add(static_cast<uint64_t>(light.colour[0]) | light.colour[1] << 8 | light.colour[2] << 16 |
                 static_cast<uint64_t>(light.colour[3]) << 24);
        hash.add(light.ownerId);
        for (float v : {light.x, light.y, light.z, light.power, light.reach, light.baseDirection.x,
                        light.baseDirection.y, light.baseDirection.z, light.cone, light.sweep})
            hash.addFloat(v);
    }
    hash.add(lights.size());
    hash.add(worldMap.revision);
    lightsKey = hash.h;

    // The lists are refilled every frame; the same key means the same instances and lights at the same places.
    if (!indexBuilt || lightsKey != indexKey) {
        indexKey = lightsKey;
        indexBuilt = true;
        indexInstances();
    }
    // By day the old irradiance is left alone. Its key then no longer matches if the lights have
    // changed, so it is rebuilt as soon as it is needed. The size test also catches a list that no
    // longer has one entry per light.
    if (sky.night > 0 && (lightsKey != irradianceKey || irradiance.size() != lights.size())) {
        irradianceKey = lightsKey;
        buildIrradiance(worldMap);
        ++irradianceBuilds;
    }
    cullPatches();
    updateProjectorReach();
    projectModels(frameView);

    statistics.instances = static_cast<uint32_t>(instances.size());
    // By day the lights are still collected and indexed, but the statistics report none.
    statistics.lights = night > 0.001f ? static_cast<uint32_t>(lights.size()) : 0;
    statistics.requests = static_cast<uint32_t>(requests);
}

} // namespace kx1
