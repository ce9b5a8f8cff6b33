// Ground art of the sample game, drawn by code: a ground texture per terrain type with its definition file,
// the ten cliff fringe pieces with their table, and the pieces of the two sample path types.

#include "ArtWriter.h"
#include "SampleGameParts.h"

#include <cmath>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace kx1 {

namespace sample {

namespace {

using testkit::ArtFile;
using testkit::rgb;

void put16(std::string& s, uint32_t v) {
    s.push_back(char(v & 0xff));
    s.push_back(char((v >> 8) & 0xff));
}
void put32(std::string& s, uint32_t v) {
    put16(s, v & 0xffff);
    put16(s, v >> 16);
}

} // namespace

std::string bmpFile(int w, int h, const std::function<Rgb(int x, int y)>& pixel) {
    const uint32_t rowBytes = (uint32_t(w) * 3 + 3) & ~3u;
    const uint32_t dataBytes = rowBytes * uint32_t(h);
    std::string s = "BM";
    put32(s, 54 + dataBytes);
    put32(s, 0);
    put32(s, 54);
    put32(s, 40);
    put32(s, uint32_t(w));
    put32(s, uint32_t(h));
    put16(s, 1);
    put16(s, 24);
    put32(s, 0);
    put32(s, dataBytes);
    put32(s, 2835);
    put32(s, 2835);
    put32(s, 0);
    put32(s, 0);
    for (int y = h - 1; y >= 0; --y) {
        size_t start = s.size();
        for (int x = 0; x < w; ++x) {
            Rgb c = pixel(x, y);
            s.push_back(char(c.b));
            s.push_back(char(c.g));
            s.push_back(char(c.r));
        }
        s.append(rowBytes - (s.size() - start), '\0');
    }
    return s;
}

namespace {

struct TerrainKind {
    const char* name;
    Rgb colour;
    bool blends;
};

const TerrainKind kKinds[18] = {
    {"grass", {84, 160, 60}, true},    {"savannah", {180, 170, 80}, true},  {"sand", {215, 195, 140}, true},
    {"dirt", {130, 95, 60}, true},     {"forest", {50, 110, 45}, true},     {"rock", {120, 95, 85}, true},
    {"gravel", {125, 130, 135}, true}, {"concrete", {170, 170, 165}, true}, {"snow", {240, 242, 248}, true},
    {"water", {40, 110, 200}, false},  {"deepwater", {25, 70, 160}, false}, {"steppe", {115, 150, 60}, true},
    {"ice", {180, 225, 240}, true},    {"swamp", {60, 90, 50}, true},       {"cliff", {150, 140, 130}, true},
    {"asphalt", {70, 70, 72}, true},   {"mud", {150, 120, 85}, true},       {"tundra", {130, 165, 175}, true}};

// A small hash of a pixel position, for a speckled surface that repeats with the texture.
uint32_t speckle(int x, int y, int type) {
    uint32_t h = uint32_t(x) * 374761393u + uint32_t(y) * 668265263u + uint32_t(type) * 2246822519u;
    h = (h ^ (h >> 13)) * 1274126177u;
    return h ^ (h >> 16);
}

uint8_t shift(uint8_t v, int d) {
    int r = int(v) + d;
    return uint8_t(r < 0 ? 0 : r > 255 ? 255 : r);
}

// One fringe piece: stone between the piece's upper and lower outlines, the colour key elsewhere. The code's
// digits say which ends of the one-step level are filled: bottom left, bottom right, top left, top right.
// The renderer puts the piece's top left at the face's left end on the level's upper line (16 pixels higher
// for the right edge, and 16 lower in the art for "1011"), so the outlines follow the tile's edge: down half a
// pixel per pixel on the left side, up on the right, one step (16 pixels) between the level's two lines.
std::string fringePiece(const std::string& code, bool right) {
    const Rgb key{255, 0, 128};
    auto lerp = [](bool left, bool rightEnd, float t) { return (left ? 1.0f : 0.0f) * (1 - t) + (rightEnd ? t : 0); };
    const float lift = code == "1011" ? 16.0f : 0.0f;
    return bmpFile(32, 64, [&](int x, int y) {
        const float fx = float(x) + 0.5f, t = fx / 32;
        const float line = (right ? 16 - fx / 2 : fx / 2) + lift;
        const float top = line + 16 * (1 - lerp(code[2] == '1', code[3] == '1', t));
        const float bottom = line + 16 * (1 - lerp(code[0] == '1', code[1] == '1', t));
        const float fy = float(y) + 0.5f;
        // A pixel of overlap above: the ground drawn over the piece hides it, and no seam shows at any offset.
        if (fy < top - 1 || fy > bottom + 0.5f)
            return key;
        int d = int(speckle(x, y, 99) % 24) - 12;
        return Rgb{shift(140, d - (right ? 10 : 25)), shift(128, d - (right ? 10 : 25)), shift(118, d - 20)};
    });
}

constexpr const char* kPathPalette = "paths/samplepaths.pal";

std::string pathPalette() {
    std::vector<uint32_t> colours(256, rgb(0, 0, 0));
    for (int i = 0; i < 16; ++i) {
        colours[size_t(2 + i)] = rgb(uint8_t(60 + i * 4), uint8_t(60 + i * 4), uint8_t(64 + i * 4));     // asphalt
        colours[size_t(18 + i)] = rgb(uint8_t(140 + i * 4), uint8_t(105 + i * 3), uint8_t(60 + i * 2));  // dirt
        colours[size_t(35 + i)] = rgb(uint8_t(150 + i * 3), uint8_t(150 + i * 3), uint8_t(140 + i * 3)); // gravel
    }
    colours[34] = rgb(235, 235, 220); // the kerb
    return testkit::palFile(colours);
}

// One path piece: a diamond of the tile's size (64 x 32) with a kerb along the edges that do not join. The
// piece code picks the shape: 1 to 4 slopes (drawn as a diamond raised toward one side), 5 to 20 the flat
// pieces whose mask says which of the four edges are open.
std::string pathPiece(int code, int firstColour) {
    const int mask = code >= 5 ? 20 - code : 0;
    testkit::ArtFrame frame = testkit::frameFromPicture(
        64, 32,
        [&](int x, int y) {
            const float dx = float(x) - 31.5f, dy = float(y) - 15.5f;
            const float across = std::abs(dx) / 32 + std::abs(dy) / 16;
            if (across > 1.0f)
                return -1;
            // Edges in view order: upper left (8), upper right (4), lower right (2), lower left (1).
            const int edge = dx < 0 ? (dy < 0 ? 8 : 1) : (dy < 0 ? 4 : 2);
            if ((mask & edge) && across > 0.82f)
                return 34;
            return firstColour + int(speckle(x, y, code) % 16);
        },
        32, 16);
    ArtFile file;
    file.palette = kPathPalette;
    file.frames.push_back(frame);
    return testkit::graphicFile(file);
}

} // namespace

void addGround(SampleGameBuilder& b) {
    std::string table;
    for (int type = 0; type < 18; ++type) {
        const TerrainKind& k = kKinds[type];
        std::string path = std::string("terrain/textures/") + k.name + ".bmp";
        b.addToArchive("scenery.kxd", path, bmpFile(128, 64, [&](int x, int y) {
                           int d = int(speckle(x, y, type) % 28) - 14;
                           return Rgb{shift(k.colour.r, d), shift(k.colour.g, d), shift(k.colour.b, d)};
                       }));
        table += std::string("[tt") + k.name + "]\r\ntype=" + std::to_string(type) + "\r\ntexture=" + path +
                 "\r\nblend=" + (k.blends ? "1" : "0") + "\r\n" + terrainPaintKeys(type) + "\r\n";
    }
    b.addToArchive("scenery.kxd", "terrain/tiletex.cfg", table);

    static const char* const codes[5] = {"0011", "0001", "0010", "0110", "1011"};
    std::string fringe;
    for (int side = 0; side < 2; ++side)
        for (int i = 0; i < 5; ++i) {
            std::string file = std::string(side ? "r" : "l") + codes[i] + ".bmp";
            b.addToArchive("scenery.kxd", "terrain/fringe/" + file, fringePiece(codes[i], side == 1));
            fringe += "[" + std::to_string(side * 10 + i + 1) + "]\r\nimage=terrain/fringe/" + file + "\r\n\r\n";
        }
    b.addToArchive("scenery.kxd", "fringe.cfg", fringe);

    b.addToArchive("scenery.kxd", kPathPalette, pathPalette());
    for (int code = 1; code <= 20; ++code) {
        b.addToArchive("scenery.kxd", "paths/sampleasphalt/idle/" + std::to_string(code), pathPiece(code, 2));
        b.addToArchive("scenery.kxd", "paths/sampledirt/idle/" + std::to_string(code), pathPiece(code, 18));
        b.addToArchive("scenery.kxd", "paths/gravel/idle/" + std::to_string(code), pathPiece(code, 35));
        b.addToArchive("scenery.kxd", "paths/dirtpath/idle/" + std::to_string(code), pathPiece(code, 18));
        b.addToArchive("scenery.kxd", "paths/afpath/idle/" + std::to_string(code), pathPiece(code, 2));
    }
}

} // namespace sample

} // namespace kx1
