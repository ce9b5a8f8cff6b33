#include "lighting/TimeOfDay.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace kx1 {

namespace {

struct SkyKey {
    float hour;
    float rgb[3];
};

// Blue night from 20:00 to 05:00, a rose dawn at 06:00, white day from 08:00 to 16:00, an orange dusk at 18:00.
constexpr SkyKey kSkyKeys[8] = {{0, {82, 103, 148}},  {5, {82, 103, 148}},   {6, {190, 137, 139}},
                                {8, {255, 255, 255}}, {16, {255, 255, 255}}, {18, {244, 176, 139}},
                                {20, {82, 103, 148}}, {24, {82, 103, 148}}};

float smooth(float x) {
    return x * x * (3.0f - 2.0f * x);
}

// The hour wrapped into 0..24; fmod keeps the sign of a very negative hour, so it is folded up once more.
double wrapHour(double hour) {
    double h = std::fmod(hour + 48.0, 24.0);
    if (h < 0)
        h += 24.0;
    return h;
}

} // namespace

double cycleHour(double seconds) {
    double h = std::fmod(seconds / 30.0 + 12.0, 24.0);
    if (h < 0)
        h += 24.0;
    // A tiny negative value plus 24 rounds to 24 itself, which belongs to the next day.
    return h >= 24.0 ? 0.0 : h;
}

std::string clockText(double hour) {
    int minutes = 0;
    if (std::isfinite(hour))
        minutes = static_cast<int>(std::floor(wrapHour(hour) * 60.0)) % 1440;
    char text[8];
    std::snprintf(text, sizeof text, "%02d:%02d", minutes / 60, minutes % 60);
    return text;
}

SkyState skyAtHour(double hour) {
    const float h = static_cast<float>(wrapHour(hour));
    SkyState sky;
    const float* colour = kSkyKeys[0].rgb;
    float blended[3];
    for (int k = 1; k < 8; ++k) {
        if (kSkyKeys[k].hour < h)
            continue;
        const SkyKey& a = kSkyKeys[k - 1];
        const SkyKey& b = kSkyKeys[k];
        const float s = smooth(std::clamp((h - a.hour) / (b.hour - a.hour), 0.0f, 1.0f));
        for (int c = 0; c < 3; ++c)
            blended[c] = a.rgb[c] + (b.rgb[c] - a.rgb[c]) * s;
        colour = blended;
        break;
    }
    for (int c = 0; c < 3; ++c)
        sky.ambient[c] = static_cast<uint8_t>(std::lround(colour[c]));
    sky.ambient[3] = 255;

    const float a = (h - 6.0f) * 3.1415927f / 12.0f;
    const float s = std::sin(a);
    sky.sunElevation = std::max(s, 0.0f);
    sky.night = 1.0f - smooth(std::clamp((h - 5.0f) / 3.0f, 0.0f, 1.0f)) *
                           (1.0f - smooth(std::clamp((h - 17.0f) / 3.0f, 0.0f, 1.0f)));
    const float e = sky.sunElevation * 1.13f;
    float u = std::cos(e) / std::max(std::sin(e), 0.1f);
    if (u < 0.35f)
        u = 0.35f;
    else if (u > 1.25f)
        u = 1.25f;
    sky.shadowLength = u;
    sky.sunX = -std::cos(a);
    sky.sunY = 0.8f * s;
    sky.sunStrength = smooth(std::clamp(sky.sunElevation / 0.45f, 0.0f, 1.0f));
    return sky;
}

} // namespace kx1
