// Two mods of the sample game's own for its art pipeline: "AmblerHd", high-definition pictures of the striped
// ambler at four times its native size (smooth shapes, shading and an eye the native art has no room for),
// and "WarmTone", a screen shader that gives the finished frame a warm evening tone.

#include "PngWriter.h"
#include "SampleGameParts.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

namespace kx1 {

namespace sample {

namespace {

constexpr int kFactor = 4;
constexpr int kNativeW = 40, kNativeH = 32;
const char* const kDirections[] = {"N", "NE", "E", "SE", "S", "SW", "W", "NW"};
const int kAhead[8][2] = {{0, -10}, {7, -7}, {10, 0}, {7, 7}, {0, 10}, {-7, 7}, {-10, 0}, {-7, -7}};

struct Colour {
    float r, g, b, a;
};

// An RGBA picture drawn in native coordinates at kFactor times the size, each shape covered by 4x4 samples a
// pixel so that its edges are smooth.
struct HdCanvas {
    int w = kNativeW * kFactor, h = kNativeH * kFactor;
    std::vector<float> px = std::vector<float>(static_cast<size_t>(w) * h * 4, 0.0f);

    // Paints over what is there, `shade` giving the colour at a point of the shape (native units).
    template <class Inside, class Shade> void fill(Inside inside, Shade shade) {
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                int hits = 0;
                for (int sy = 0; sy < 4; ++sy)
                    for (int sx = 0; sx < 4; ++sx)
                        hits += inside((x + (sx + 0.5f) / 4) / kFactor, (y + (sy + 0.5f) / 4) / kFactor);
                if (hits == 0)
                    continue;
                const Colour c = shade((x + 0.5f) / kFactor, (y + 0.5f) / kFactor);
                const float cover = c.a * static_cast<float>(hits) / 16.0f;
                float* p = &px[(static_cast<size_t>(y) * w + x) * 4];
                p[0] = c.r * cover + p[0] * (1 - cover);
                p[1] = c.g * cover + p[1] * (1 - cover);
                p[2] = c.b * cover + p[2] * (1 - cover);
                p[3] = cover + p[3] * (1 - cover);
            }
    }
    void ellipse(float cx, float cy, float rx, float ry, Colour c) {
        fill([&](float x, float y) { return sq((x - cx) / rx) + sq((y - cy) / ry) <= 1; },
             [&](float, float) { return c; });
    }
    // Lit from the top left: lighter there, darker toward the bottom right.
    void shadedEllipse(float cx, float cy, float rx, float ry, Colour c) {
        fill([&](float x, float y) { return sq((x - cx) / rx) + sq((y - cy) / ry) <= 1; },
             [&](float x, float y) {
                 const float t = std::clamp(0.5f - 0.35f * ((x - cx) / rx + (y - cy) / ry), 0.0f, 1.0f);
                 const float k = 0.7f + 0.6f * t;
                 return Colour{std::min(1.0f, c.r * k), std::min(1.0f, c.g * k), std::min(1.0f, c.b * k), c.a};
             });
    }
    void line(float x0, float y0, float x1, float y1, float width, Colour c) {
        fill(
            [&](float x, float y) {
                const float dx = x1 - x0, dy = y1 - y0;
                const float t = std::clamp(((x - x0) * dx + (y - y0) * dy) / (dx * dx + dy * dy), 0.0f, 1.0f);
                return sq(x - x0 - t * dx) + sq(y - y0 - t * dy) <= sq(width / 2);
            },
            [&](float, float) { return c; });
    }
    static float sq(float v) { return v * v; }

    std::string png() const {
        std::vector<uint8_t> bytes(px.size());
        for (size_t i = 0; i < px.size(); i += 4) {
            const float a = px[i + 3];
            for (int c = 0; c < 3; ++c)
                bytes[i + c] =
                    static_cast<uint8_t>(std::lround(std::clamp(a > 0 ? px[i + c] : 0.0f, 0.0f, 1.0f) * 255));
            bytes[i + 3] = static_cast<uint8_t>(std::lround(std::clamp(a, 0.0f, 1.0f) * 255));
        }
        return testkit::pngFile(w, h, bytes);
    }
};

Colour rgb(int r, int g, int b, float a = 1.0f) {
    return Colour{r / 255.0f, g / 255.0f, b / 255.0f, a};
}

// The ambler of the native art, shape for shape, in full colour.
std::string amblerHd(int d, int frame, bool walking) {
    HdCanvas c;
    c.ellipse(20, 27.5f, 12, 3.6f, rgb(0, 0, 0, 0.35f));
    const float swing = walking ? (frame % 2 == 0 ? 2.0f : -2.0f) : 0.0f;
    for (int leg = -1; leg <= 1; leg += 2) {
        const float x = 20.5f + leg * 6;
        c.line(x, 19, x + swing * leg, 27.5f, 2.2f, rgb(96, 77, 51));
        c.ellipse(x + swing * leg, 27.6f, 1.4f, 0.7f, rgb(50, 38, 26));
    }
    c.shadedEllipse(20.5f, 16.5f, 11, 6, rgb(165, 132, 88));
    for (int s = -8; s <= 8; s += 4)
        c.ellipse(20.5f + s, 13.5f, 1.1f, 3, rgb(52, 35, 26, 0.9f));
    const float hx = 20.5f + kAhead[d][0], hy = 14.5f + kAhead[d][1] / 2.0f;
    c.shadedEllipse(hx, hy, 4, 4, rgb(178, 142, 95));
    // An eye toward the direction it faces, with a glint.
    const float ex = hx + kAhead[d][0] * 0.18f, ey = hy - 1.2f + kAhead[d][1] * 0.08f;
    c.ellipse(ex, ey, 0.95f, 0.95f, rgb(250, 248, 240));
    c.ellipse(ex + kAhead[d][0] * 0.03f, ey, 0.55f, 0.55f, rgb(20, 16, 12));
    c.ellipse(ex - 0.2f, ey - 0.25f, 0.18f, 0.18f, rgb(255, 255, 255));
    return c.png();
}

constexpr const char* kWarmTone = R"({
  "name": "Warm tone",
  "about": "A warm evening tone over the whole picture.",
  "stage": "screen",
  "shader": "warm.frag",
  "settings": [
    {"name": "strength", "label": "Strength", "about": "How warm the picture turns.", "min": 0, "max": 1,
     "value": 0.35}
  ]
}
)";

constexpr const char* kWarmToneSource = R"(#version 120
uniform sampler2D uColor;
uniform vec2 uSize;
uniform float strength;
void main() {
    vec4 c = texture2D(uColor, gl_FragCoord.xy / uSize);
    vec3 warm = vec3(dot(c.rgb, vec3(0.393, 0.769, 0.189)), dot(c.rgb, vec3(0.349, 0.686, 0.168)),
                     dot(c.rgb, vec3(0.272, 0.534, 0.131)));
    gl_FragColor = vec4(mix(c.rgb, min(warm, vec3(1.0)), strength), 1.0);
}
)";

} // namespace

void addArtMods(SampleGameBuilder& b) {
    b.addFile("mods/AmblerHd/mod.json", R"({"name": "Striped Ambler in HD", "version": "1.0",)"
                                        R"( "about": "The striped ambler redrawn at four times its size."})"
                                        "\n");
    for (int d = 0; d < 8; ++d) {
        for (int i = 0; i < 4; ++i)
            b.addFile("mods/AmblerHd/hd/animals/ambler/m/walk/" + std::string(kDirections[d]) + "_" +
                          std::to_string(i) + ".png",
                      amblerHd(d, i, true));
        b.addFile("mods/AmblerHd/hd/animals/ambler/m/stand/" + std::string(kDirections[d]) + "_0.png",
                  amblerHd(d, 0, false));
    }
    b.addFile("mods/WarmTone/mod.json", R"({"name": "Warm Tone", "version": "1.0",)"
                                        R"( "about": "A screen shader: the zoo in warm evening colours."})"
                                        "\n");
    b.addFile("mods/WarmTone/shaders/warm.json", kWarmTone);
    b.addFile("mods/WarmTone/shaders/warm.frag", kWarmToneSource);
}

} // namespace sample

} // namespace kx1
