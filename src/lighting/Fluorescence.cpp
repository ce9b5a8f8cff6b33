// The excitation of fluorescent animals and corals by nearby light: a faint base from the sun, then the blue
// part of every lamp and flash that reaches the point.

#include "lighting/DayNightLighting.h"

#include <algorithm>
#include <cmath>

namespace kx1 {

void DayNightLighting::addLightExcitation(const Light& light, const Point& p, uint64_t skipOwner, float& sum) const {
    const float blue = std::max((light.colour[2] - 0.2f * light.colour[0] - 0.15f * light.colour[1]) / 255.0f, 0.0f);
    if (blue <= 0)
        return;
    const float dx = light.x - p.x, dy = light.y - p.y, dz = (light.z - p.z) * 0.5f; // heights count half
    const float d2 = dx * dx + dy * dy + dz * dz;
    const float h = std::hypot(dx, dy);
    if (h >= light.reach)
        return;
    const float cone = coneFactor(light, p);
    if (cone <= 0)
        return;
    // The cheap rejections come first: only a light that can add anything casts a ray.
    if (segmentBlocked({light.x, light.y, light.z}, p, light.ownerId, skipOwner))
        return;
    const float t = std::clamp((light.reach - h) / (0.15f * light.reach), 0.0f, 1.0f);
    const float fade = t * t * (3 - 2 * t);
    sum += sky.night * light.power * blue * cone / std::max(d2, 0.2f) * fade;
}

float DayNightLighting::sampleLocalLight(const Point& p, uint64_t skipOwner) const {
    float sum = sky.sunElevation * 0.035f;
    for (const Light& light : lights)
        addLightExcitation(light, p, skipOwner, sum);
    for (const Light& light : effectLights)
        addLightExcitation(light, p, skipOwner, sum);
    return std::clamp(1 - std::exp(-2.8f * sum), 0.0f, 0.85f);
}

} // namespace kx1
