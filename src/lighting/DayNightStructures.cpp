#include "assets/Animation.h"
#include "foundation/Extras.h"
#include "lighting/DayNightLighting.h"
#include "objects/Fences.h"
#include "worldcore/WorldMap.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

namespace kx1 {

namespace {

constexpr uint64_t kPrime = 1099511628211ull;
constexpr uint64_t kStructureIds = uint64_t{1} << 56;

struct Fingerprint {
    uint64_t h;
    void add(int64_t v) { h = (h ^ static_cast<uint64_t>(v)) * kPrime; }
};

// The life class of a piece: 0 broken, 1 decayed, 2 otherwise.
int conditionClass(const Fences& fences, const Fences::Piece& piece) {
    if (piece.type < 0 || piece.type >= static_cast<int>(fences.types.size()) || piece.life == -1)
        return 2;
    if (piece.life == 0)
        return 0;
    return piece.life > 0 && piece.life <= fences.types[piece.type].decayedLife ? 1 : 2;
}

void fillBounds(LightingAssets::Model& model) {
    if (model.solidCount > 0 || model.quads.empty())
        return;
    LightingAssets::Point lo = model.quads[0].corners[0], hi = lo;
    for (const auto& q : model.quads)
        for (const auto& c : q.corners) {
            lo = {std::min(lo.x, c.x), std::min(lo.y, c.y), std::min(lo.z, c.z)};
            hi = {std::max(hi.x, c.x), std::max(hi.y, c.y), std::max(hi.z, c.z)};
        }
    model.origin = lo;
    model.cell = {std::max(hi.x - lo.x, 0.001f), std::max(hi.y - lo.y, 0.001f), std::max(hi.z - lo.z, 0.001f)};
    model.nx = model.ny = model.nz = 1;
}

bool isGlass(const std::string& name) {
    return name == "glass" || name == "smglass" || name == "dglas";
}

} // namespace

std::string structureTankKey(int wallHeight) {
    char text[64];
    std::snprintf(text, sizeof text, "tankbox:%f", static_cast<double>(wallHeight));
    return text;
}

std::string structureFenceKey(const std::string& artName, int frame, int height, int rise) {
    return "fence:" + artName + ":" + std::to_string(frame) + ":" + std::to_string(height) + ":" + std::to_string(rise);
}

void fenceShape(LightingAssets::Model& model, Animation& art, int frame, int height, bool glass, bool post,
                float base) {
    const Animation::LightingFrame source = art.lightingFrame(CompassDirection::NE, frame);
    if (!source.surface)
        return;
    // Pixels are read as 32-bit values; other formats are read through a converted copy.
    SDL_Surface* converted = source.surface->format->BytesPerPixel == 4
                                 ? nullptr
                                 : SDL_ConvertSurfaceFormat(source.surface, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_Surface* image = converted ? converted : source.surface;
    if (image->format->BytesPerPixel != 4)
        return;
    const float span = height + 1 - base;
    const int rows = std::clamp(static_cast<int>(std::ceil(span * 16)), 16, 144);
    const float rowHeight = span / rows;
    constexpr int kColumns = 40;
    std::vector<uint8_t> cells(static_cast<size_t>(rows) * kColumns, 0);
    const bool locked = SDL_MUSTLOCK(image) && SDL_LockSurface(image) == 0;
    for (int r = 0; r < rows; ++r) {
        for (int j = 0; j < kColumns; ++j) {
            const float t = (j + 0.5f) / kColumns - 0.5f;
            const float u = (r + 0.5f) * rowHeight + base;
            if (glass && !(std::fabs(t) >= 0.4f || u <= 0.2f || u >= height - 0.25f || (post && std::fabs(t) < 0.035f)))
                continue;
            const int px = static_cast<int>(std::floor(source.originX + (source.mirrored ? -t : t) * 32));
            const int py = static_cast<int>(std::floor(t * 16 - u * 16 + source.originY));
            if (px < 0 || py < 0 || px >= image->w || py >= image->h)
                continue;
            uint32_t pixel = 0;
            std::memcpy(&pixel, static_cast<const uint8_t*>(image->pixels) + py * image->pitch + px * 4, 4);
            uint8_t cr, cg, cb, ca;
            SDL_GetRGBA(pixel, image->format, &cr, &cg, &cb, &ca);
            if (ca < 128)
                continue;
            bool excluded = false;
            if (source.shadowSpans) {
                const uint64_t index = static_cast<uint64_t>(py) * image->w + px;
                for (uint64_t run : *source.shadowSpans)
                    if (index >= (run >> 32) && index < (run >> 32) + (run & 0xFFFFFFFFu)) {
                        excluded = true;
                        break;
                    }
            }
            cells[static_cast<size_t>(r) * kColumns + j] = !excluded;
        }
    }
    if (locked)
        SDL_UnlockSurface(image);
    SDL_FreeSurface(converted);
    auto at = [&](int r, int j) -> uint8_t& { return cells[static_cast<size_t>(r) * kColumns + j]; };
    for (int r = 0; r < rows; ++r) {
        for (int j = 0; j < kColumns;) {
            if (!at(r, j)) {
                ++j;
                continue;
            }
            int end = j;
            while (end < kColumns && at(r, end))
                ++end;
            int top = r + 1;
            while (top < rows && std::all_of(&at(top, j), &at(top, j) + (end - j), [](uint8_t c) { return c; }))
                ++top;
            model.addBox(j / 40.0f - 0.5f, -0.022f, end / 40.0f - 0.5f, 0.022f, base + r * rowHeight,
                         base + top * rowHeight);
            for (int rr = r; rr < top; ++rr)
                std::fill(&at(rr, j), &at(rr, j) + (end - j), 0);
            j = end;
        }
    }
}

bool DayNightLighting::addStructure(const std::string& key, const Point& position, float angle, uint64_t owner,
                                    const std::function<void(LightingAssets::Model&)>& builder,
                                    const LightingAssets::Definition* definition, uint8_t firstFlag, float opacity) {
    auto it = structureModels.find(key);
    if (it == structureModels.end()) {
        LightingAssets::Model model;
        builder(model);
        fillBounds(model);
        it = structureModels.emplace(key, std::move(model)).first;
    }
    if (it->second.quads.empty())
        return false;
    Instance instance;
    instance.model = &it->second;
    instance.definition = definition;
    instance.x = position.x;
    instance.y = position.y;
    instance.z = position.z;
    instance.cosA = std::cos(angle);
    instance.sinA = std::sin(angle);
    instance.ownerId = owner;
    instance.opacity = opacity;
    instance.surfaceFlags[0] = firstFlag;
    instance.surfaceFlags[1] = 0;
    structureInstances.push_back(instance);
    return true;
}

void DayNightLighting::forgetModelCaches() {
    irradianceCache.clear();
    surfaceIrradianceCache.clear();
    modelShadowCache.clear();
}

void DayNightLighting::pruneStructureModels() {
    if (structureModels.size() <= 512)
        return;
    for (auto it = structureModels.begin(); it != structureModels.end();) {
        const bool used = std::any_of(structureInstances.begin(), structureInstances.end(),
                                      [&](const Instance& i) { return i.model == &it->second; });
        if (used) {
            ++it;
            continue;
        }
        it = structureModels.erase(it);
        forgetModelCaches();
    }
}

uint64_t DayNightLighting::structureFingerprint(const WorldMap& map, const Fences& fences) const {
    Fingerprint f{(map.revision ^ 1469598103934665603ull) * kPrime};
    f.add(ExtraFlags::elevatedpaths ? 1 : 0);
    for (const auto& [edge, piece] : fences.pieces) {
        for (int64_t v : {int64_t{edge.x}, int64_t{edge.y}, int64_t{edge.side}, int64_t{piece.type},
                          int64_t{piece.isGate}, int64_t{piece.facing}, int64_t{conditionClass(fences, piece)},
                          int64_t{piece.tank}, int64_t{piece.otherTank}})
            f.add(v);
    }
    for (const auto& exhibit : fences.exhibits)
        if (exhibit.isTank && exhibit.filled)
            for (int64_t v : {int64_t{exhibit.id}, int64_t{exhibit.floorHeight}, int64_t{exhibit.wallHeight}})
                f.add(v);
    return f.h;
}

uint64_t DayNightLighting::collectStructures(const WorldMap& map, Fences& fences) {
    const uint64_t key = structureFingerprint(map, fences);
    if (key != structureKey) {
        structureKey = key;
        structureInstances.clear();
        uint64_t nextId = kStructureIds;
        for (const auto& [edge, piece] : fences.pieces) {
            if (piece.type < 0 || piece.type >= static_cast<int>(fences.types.size()))
                continue;
            const FenceType& type = fences.types[piece.type];
            int x0, y0, x1, y1, low, high;
            fences.edgeHeights(edge, piece, map, x0, y0, x1, y1, low, high);
            const Point centre{(x0 + x1) / 2.0f, (y0 + y1) / 2.0f, (low + high) / 2.0f};
            const float angle = piece.facing * 0.7853982f;
            if (piece.tank >= 0) {
                const uint64_t owner = nextId++;
                const Fences::Exhibit* tank = fences.exhibit(piece.tank);
                if (!tank || !tank->isTank || !tank->filled)
                    continue;
                const float wall = static_cast<float>(tank->wallHeight);
                if (addStructure(
                        structureTankKey(tank->wallHeight), {centre.x, centre.y, static_cast<float>(tank->floorHeight)},
                        edge.side ? 0.0f : 1.5707964f, owner,
                        [wall](LightingAssets::Model& m) { m.addBox(-0.5f, -0.05f, 0.5f, 0.05f, 0, wall); }, nullptr, 0,
                        type.seeThrough ? 0.5f : 1.0f) &&
                    !type.seeThrough)
                    structureInstances.back().surfaceFlags[1] = 1;
                continue;
            }
            if (piece.isGate)
                continue;
            const uint64_t owner = nextId++;
            Animation* art = type.fenceArt[0];
            if (!type.indestructible) {
                if (piece.life == 0 && type.brokenArt[0])
                    art = type.brokenArt[0];
                else if (piece.life > 0 && piece.life <= type.decayedLife && type.decayedArt[0])
                    art = type.decayedArt[0];
            }
            if (!art)
                continue;
            const bool glass = isGlass(type.name);
            const int rise = high - low;
            const float shear = static_cast<float>(rise) * (edge.side ? std::cos(angle) : std::sin(angle));
            const int height = type.height;
            const bool post = type.name == "dglas";
            const float base = type.name == "buoyrope" ? -1.0f : 0.0f;
            if (addStructure(
                    structureFenceKey(art->folder, 0, height, rise), centre, angle, owner,
                    [&](LightingAssets::Model& m) {
                        fenceShape(m, *art, 0, height, glass, post, base);
                        for (auto& q : m.quads)
                            for (auto& c : q.corners)
                                c.z += shear * c.x;
                    },
                    nullptr, 0, 1) &&
                !glass) {
                structureInstances.back().art = art;
                structureInstances.back().surfaceFlags[1] = 1;
            }
        }
        pruneStructureModels();
    }
    instances.insert(instances.end(), structureInstances.begin(), structureInstances.end());
    return structureKey;
}

} // namespace kx1
