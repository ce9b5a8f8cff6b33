#include "lighting/DayNightLighting.h"

#include "lighting/LightMaterial.h"
#include "lighting/SunDepth.h"
#include "worldcore/WorldRenderer.h"

#include <algorithm>
#include <cmath>

namespace kx1 {

namespace {

constexpr uint64_t kNoOwner = ~uint64_t{0};

float smooth(float t) {
    return t * t * (3 - 2 * t);
}

bool sweeping(const DayNightLighting::Light& light) {
    return light.cone > 0 && light.sweep != 0;
}

} // namespace

void DayNightLighting::chooseHour(double worldClock) {
    hour = hourOverride >= 0 ? hourOverride : cycleHour(worldClock);
    sky = skyAtHour(hour);
    phaseClock = clockOverride >= 0 ? clockOverride : worldClock;
}

DayNightLighting::Point DayNightLighting::Instance::toWorld(const Point& p) const {
    return {cosA * p.x - sinA * p.y + x, sinA * p.x + cosA * p.y + y, p.z + z};
}

DayNightLighting::Point DayNightLighting::Instance::toModel(const Point& p) const {
    const float dx = p.x - x, dy = p.y - y;
    return {cosA * dx + sinA * dy, -sinA * dx + cosA * dy, p.z - z};
}

float coneFactor(const DayNightLighting::Light& light, const LightingAssets::Point& p) {
    const auto& a = light.direction;
    if (a.x * a.x + a.y * a.y + a.z * a.z < 1e-6f)
        return 1;
    const float vx = p.x - light.x, vy = p.y - light.y, vz = (p.z - light.z) / 2;
    const float len = std::sqrt(std::max(vx * vx + vy * vy + vz * vz, 1e-4f));
    const float c = (vx * a.x + vy * a.y + vz * a.z) / len;
    if (light.cone <= 0)
        return std::max(c, 0.0f);
    const float h = std::clamp((c - light.cone) / std::max(1 - light.cone, 1e-4f), 0.0f, 1.0f);
    return smooth(h);
}

bool DayNightLighting::segmentBlocked(const Point& from, const Point& to, uint64_t skipA, uint64_t skipB) const {
    for (const auto* list : {&instances, &actorInstances}) {
        for (const Instance& instance : *list) {
            if (!instance.model || instance.ownerId == skipA || instance.ownerId == skipB)
                continue;
            if (instance.model->intersects(instance.toModel(from), instance.toModel(to)))
                return true;
        }
    }
    return false;
}

float DayNightLighting::lightReaching(const Light& light, const Point& p, const Point& normal, uint64_t receiverOwner,
                                      bool useCone) const {
    const float dx = light.x - p.x, dy = light.y - p.y, dz = (light.z - p.z) / 2;
    const float hd = std::hypot(dx, dy);
    if (hd >= light.reach)
        return 0;
    const float m = dx * dx + dy * dy + dz * dz;
    const float dist = std::sqrt(std::max(m, 0.01f));
    const float f = std::max((normal.x * dx + normal.y * dy + normal.z * dz) / dist, 0.0f);
    if (f <= 0)
        return 0;
    float k = 1;
    if (useCone) {
        k = coneFactor(light, p);
        if (k <= 0)
            return 0;
    }
    const float o = receiverOwner == kNoOwner ? 0.0f : 0.04f;
    const Point s{p.x + o * normal.x, p.y + o * normal.y, p.z + 2 * o * normal.z};
    float v = 0;
    if (sweeping(light)) {
        const float h = std::max(hd, 0.001f);
        const Point e1{-dy / h, dx / h, 0};
        const Point e2{-dx * dz / (h * dist), -dy * dz / (h * dist), 2 * hd / dist};
        static constexpr float taps[4][2] = {{-1, -1}, {1, -1}, {-1, 1}, {1, 1}};
        for (const auto& tap : taps) {
            const Point from{light.x + 0.08f * (tap[0] * e1.x + tap[1] * e2.x),
                             light.y + 0.08f * (tap[0] * e1.y + tap[1] * e2.y),
                             light.z + 0.08f * (tap[0] * e1.z + tap[1] * e2.z)};
            if (!segmentBlocked(from, s, light.ownerId, kNoOwner))
                v += 0.25f;
        }
    } else {
        v = segmentBlocked({light.x, light.y, light.z}, s, light.ownerId, kNoOwner) ? 0.0f : 1.0f;
    }
    if (v == 0)
        return 0;
    const float t = std::clamp((light.reach - hd) / (0.15f * light.reach), 0.0f, 1.0f);
    return v * light.power * f * k / std::max(m, 0.16f) * smooth(t);
}

std::array<float, 3> DayNightLighting::accumulateLights(size_t receiver, size_t point, int slot, const Point& p,
                                                        float r, float g, float b) const {
    std::array<float, 3> exposure{r, g, b};
    for (size_t i = 0; i < projectors.size(); ++i) {
        if (i >= projectorSamples.size() || receiver >= projectorSamples[i].size() ||
            point >= projectorSamples[i][receiver].size() || projectors[i] >= lights.size() || slot < 0 || slot > 3)
            continue;
        const Light& light = lights[projectors[i]];
        const float intensity = coneFactor(light, p) * projectorSamples[i][receiver][point][slot];
        for (int c = 0; c < 3; ++c)
            exposure[c] = 1 - (1 - exposure[c]) * std::exp(-(light.colour[c] / 255.0f) * intensity);
    }
    return exposure;
}

void DayNightLighting::updateProjectorReach() {
    constexpr float kTwoPi = 6.283185307f;
    for (size_t index : projectors) {
        if (index >= lights.size())
            continue;
        const Light& light = lights[index];
        ProjectorReach& entry = projectorReach[{light.ownerId, index}];
        if (entry.key == lightsKey)
            continue;
        entry.key = lightsKey;
        const Point& base = light.baseDirection;
        const float slope = 2 * base.z / std::max(std::hypot(base.x, base.y), 0.001f);
        for (int i = 0; i < 128; ++i) {
            const float a = i * kTwoPi / 128;
            const float ca = std::cos(a), sa = std::sin(a);
            float t = light.reach;
            for (int j = 1; j <= 32; ++j) {
                const float r = j * light.reach / 32;
                const float ground = map ? groundHeightAt(*map, light.x + r * ca, light.y + r * sa) : 0.0f;
                if (light.z + r * slope <= ground + 0.03f) {
                    t = std::max(0.0f, r - light.reach / 32);
                    break;
                }
            }
            const Point from{light.x, light.y, light.z};
            auto end = [&](float d) { return Point{light.x + d * ca, light.y + d * sa, light.z + d * slope}; };
            if (segmentBlocked(from, end(t), light.ownerId, kNoOwner)) {
                float lo = 0, hi = t;
                for (int step = 0; step < 10; ++step) {
                    const float mid = (lo + hi) / 2;
                    (segmentBlocked(from, end(mid), light.ownerId, kNoOwner) ? hi : lo) = mid;
                }
                t = lo;
            }
            entry.reach[i] = t;
        }
    }
    std::erase_if(projectorReach, [&](const auto& item) { return item.second.key != lightsKey; });
}

namespace LightingAssets {

int effectFor(const std::string& typePath, const std::string& action, int frame) {
    const bool man = typePath == "guests/man";
    if (man || typePath == "guests/woman") {
        if (action == "camera" && frame == 13)
            return man ? 1001 : 1002;
        if (man && action == "fencezap" &&
            ((frame >= 47 && frame <= 67 && frame % 2 == 1) || (frame >= 86 && frame <= 102 && frame % 4 == 2) ||
             frame == 106))
            return 1003;
        return 0;
    }
    if (action != "test_fence" && action != "fencezap")
        return 0;
    struct Row {
        const char* typePath;
        int first, last;
    };
    static constexpr Row rows[] = {
        {"animals/allo.ai", 10, 27},     {"animals/ankylo.ai", 7, 42},  {"animals/caudipt.ai", 23, 54},
        {"animals/coelo.ai", 23, 54},    {"animals/iguano.ai", 14, 38}, {"animals/lambeo.ai", 13, 38},
        {"animals/smilo.ai", 7, 28},     {"animals/spino.ai", 11, 25},  {"animals/trex.ai", 10, 27},
        {"animals/velocira.ai", 10, 27},
    };
    for (const Row& row : rows)
        if (typePath == row.typePath && frame >= row.first && frame <= row.last)
            return 1004;
    return 0;
}

} // namespace LightingAssets

int fluorescenceMaterial(const std::string& typePath) {
    if (typePath == "animals/morayeel.ai")
        return 5001;
    if (typePath == "scenery/foliage/anemone.ai")
        return 5002;
    if (typePath == "scenery/foliage/dtcoral.ai")
        return 5003;
    return 0;
}

void DayNightLighting::clearEffects() {
    effectLights.clear();
    glowRequests.clear();
    glowingAnimations.clear();
}

void DayNightLighting::addGlowSprite(Animation* animation, int frame, const Point& p, float dirX, float dirY,
                                     uint64_t owner, int definitionId, float strength) {
    if (strength <= 0.001f || !animation || definitionId == 0 || !renderer || !view || sky.night <= 0.001f)
        return;
    const int facing = view->facing(dirX, dirY);
    const auto screen = view->worldToScreen(p.x, p.y, p.z);
    if (screen.x < -200 || screen.x > viewWidth + 200 || screen.y < -300 || screen.y > viewHeight + 200)
        return;
    const auto direction = static_cast<CompassDirection>(facing);
    bool added = false;
    for (const LightMaterial& part : *findLightMaterial(*animation, renderer, direction, frame, definitionId)) {
        int mirrored = 0;
        const SDL_FRect rect = frameLightRect(*animation, part, screen.x, screen.y, direction, &mirrored);
        Light patch;
        patch.x = p.x;
        patch.y = p.y;
        patch.z = p.z;
        patch.reach = 0;
        patch.ownerId = owner;
        patch.keyDistance = (screen.x - viewWidth / 2) * (screen.x - viewWidth / 2) +
                            (screen.y - viewHeight / 2) * (screen.y - viewHeight / 2);
        patch.anchorX = screen.x + (mirrored == 1 ? -part.centreX : part.centreX);
        patch.anchorY = screen.y + part.centreY;
        patch.power = std::clamp(strength, 0.0f, 1.0f);
        patch.depth = screen.depth;
        patch.placement[0] = rect.x;
        patch.placement[1] = rect.y;
        patch.placement[2] = rect.w;
        patch.placement[3] = rect.h;
        patch.texture = part.texture;
        patch.flip = mirrored;
        patch.definitionId = definitionId;
        patch.groundLit = 1;
        patch.haloTexture = part.glow;
        patch.haloRadius = part.glowRadius;
        patches.push_back(patch);
        added = true;
    }
    const bool beacon = definitionId == 2001 || definitionId == 2003 || definitionId == 2005 || definitionId == 2007;
    if (!added || !((definitionId >= 1000 && definitionId <= 1004) || beacon) || effectLights.size() >= 8)
        return;
    Light light;
    light.x = p.x;
    light.y = p.y;
    light.z = beacon ? p.z : p.z + 1.5f;
    const bool flash = definitionId <= 1002 && !beacon;
    light.reach = flash ? 2.2f : beacon ? 3.0f : 3.5f;
    light.fixtureHeight = 1.5f;
    light.ownerId = owner;
    light.power = strength * (beacon ? 0.8f : 0.9f);
    const uint8_t flashColour[3] = {245, 240, 215}, beaconColour[3] = {255, 70, 55}, shockColour[3] = {210, 226, 255};
    const uint8_t* colour = flash ? flashColour : beacon ? beaconColour : shockColour;
    std::copy(colour, colour + 3, light.colour);
    light.colour[3] = 255;
    light.groundLit = 1;
    light.haloRadius = 6;
    effectLights.push_back(light);
}

void DayNightLighting::requestGlow(Animation* animation, float screenX, float screenY, float strength, int material) {
    if (!animation || strength <= 0.002f || glowRequests.size() >= 64 || screenX < -250 || screenX > viewWidth + 250 ||
        screenY < -250 || screenY > viewHeight + 350)
        return;
    glowRequests.push_back({animation, screenX, screenY, strength, material});
    glowingAnimations.insert(animation);
}

const DayNightLighting::GlowRequest* DayNightLighting::glowRequestAt(Animation* animation, float screenX,
                                                                     float screenY) const {
    if (!glowingAnimations.count(animation))
        return nullptr;
    for (const GlowRequest& request : glowRequests)
        if (request.animation == animation && std::fabs(request.x - screenX) <= 0.1f &&
            std::fabs(request.y - screenY) <= 0.1f && request.strength > 0.002f)
            return &request;
    return nullptr;
}

float DayNightLighting::sampleLocalLight(const Point& p, uint64_t skipOwner) const {
    float acc = sky.sunElevation * 0.035f;
    for (const auto* list : {&lights, &effectLights}) {
        for (const Light& light : *list) {
            const float u = (light.colour[2] - 0.2f * light.colour[0] - 0.15f * light.colour[1]) / 255.0f;
            if (u <= 0)
                continue;
            const float dx = light.x - p.x, dy = light.y - p.y, dz = (light.z - p.z) / 2;
            const float hd = std::hypot(dx, dy);
            if (hd >= light.reach)
                continue;
            const float k = coneFactor(light, p);
            if (k <= 0 || segmentBlocked({light.x, light.y, light.z}, p, light.ownerId, skipOwner))
                continue;
            const float t = std::clamp((light.reach - hd) / (0.15f * light.reach), 0.0f, 1.0f);
            acc += sky.night * light.power * u * k / std::max(dx * dx + dy * dy + dz * dz, 0.2f) * smooth(t);
        }
    }
    return std::clamp(1 - std::exp(-2.8f * acc), 0.0f, 0.85f);
}

} // namespace kx1
