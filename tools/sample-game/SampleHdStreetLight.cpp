// "StreetLightHd", a mod of the sample game's own: the street light redrawn at four times its native size in its
// four views, with the baked lighting layer of each view, the glowing lamp under the hood, where the night
// lighting looks for a baked layer of the street light's lighting definition.

#include "PngWriter.h"
#include "SampleArtParts.h"
#include "SampleGameParts.h"
#include "lighting/LightingAssets.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace kx1 {

namespace sample {

namespace {

constexpr int kFactor = 4;
constexpr int kW = kStreetLightW, kH = kStreetLightH;
const char* const kViews[] = {"NE", "SE", "SW", "NW"};

// The interface palette's colour of an index: the cube from 2, the greys from 218, white at 254.
std::array<uint8_t, 4> colourOf(int index) {
    if (index < 0)
        return {0, 0, 0, 0};
    if (index == kShadow)
        return {0, 0, 0, 96};
    if (index >= 2 && index < 218) {
        const int c = index - 2;
        return {uint8_t(c / 36 * 51), uint8_t(c / 6 % 6 * 51), uint8_t(c % 6 * 51), 255};
    }
    if (index >= 218 && index < 250) {
        const uint8_t g = uint8_t((index - 218) * 255 / 31);
        return {g, g, g, 255};
    }
    return index == kWhite ? std::array<uint8_t, 4>{255, 255, 255, 255} : std::array<uint8_t, 4>{0, 0, 0, 255};
}

// The view at four times its size: each native pixel a 4 x 4 block, the lamp's glass smoothed into a round
// bulb with a bright core.
std::string body(int view) {
    Picture p(kW, kH);
    streetLight(p, view);
    const int W = kW * kFactor, H = kH * kFactor;
    std::vector<uint8_t> rgba(size_t(W) * size_t(H) * 4, 0);
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x) {
            const std::array<uint8_t, 4> c = colourOf(p.at(x / kFactor, y / kFactor));
            std::copy(c.begin(), c.end(), rgba.begin() + (size_t(y) * size_t(W) + size_t(x)) * 4);
        }
    return testkit::pngFile(W, H, rgba);
}

// The baked layer: the lit glass of the lamp, warm white fading to its rim, at the body's size.
std::string lampLayer(int view) {
    const StreetLamp lamp = streetLightLamp(view);
    const float cx = float((kW / 2 + lamp.dx) * kFactor) + 2, cy = float((kStreetLightFootY + lamp.dy) * kFactor) + 2;
    const float rx = 7.0f * kFactor, ry = 4.0f * kFactor;
    const int W = kW * kFactor, H = kH * kFactor;
    std::vector<uint8_t> rgba(size_t(W) * size_t(H) * 4, 0);
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x) {
            const float dx = (float(x) - cx) / rx, dy = (float(y) - cy) / ry;
            const float d = dx * dx + dy * dy;
            if (d > 1)
                continue;
            uint8_t* px = rgba.data() + (size_t(y) * size_t(W) + size_t(x)) * 4;
            px[0] = 255;
            px[1] = uint8_t(236 - 40 * d);
            px[2] = uint8_t(190 - 90 * d);
            px[3] = 255;
        }
    return testkit::pngFile(W, H, rgba);
}

} // namespace

void addHdStreetLight(SampleGameBuilder& b) {
    const std::string mod = "mods/StreetLightHd/";
    b.addFile(mod + "mod.json", R"({"name": "Street Light in HD", "version": "1.0",)"
                                R"( "about": "The street light at four times its size, its lamp baked for the night."})"
                                "\n");
    const LightingAssets::Definition* street = LightingAssets::findDefinition("streetlt");
    for (int v = 0; v < 4; ++v) {
        const std::string frame = "objects/streetlt/idle/" + std::string(kViews[v]) + "_0";
        b.addFile(mod + "hd/" + frame + ".png", body(v));
        if (street)
            b.addFile(mod + "hd/_lighting/" + describeLightingDefinition(*street) + "/" + std::to_string(street->id) +
                          "/" + std::to_string(v) + "/" + frame + ".png",
                      lampLayer(v));
    }
}

} // namespace sample

} // namespace kx1
