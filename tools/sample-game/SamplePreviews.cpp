#include "SamplePreviews.h"

#include "ArtWriter.h"
#include "SampleGame.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <set>
#include <tuple>
#include <vector>

namespace kx1::sample {

namespace {

using testkit::rgb;

// The palette's fixed entries; the ground's shades follow from kFirstGround, four to a terrain type.
enum : uint8_t { Backdrop, Fence, Wall, Building, Gate, Road, Walk, FreshWater, SaltWater, kFirstGround };
constexpr int kShades = 4;
constexpr uint32_t kTerrainTypes = 18;

const uint32_t kFixed[kFirstGround] = {rgb(26, 34, 30),    rgb(92, 60, 32),   rgb(150, 146, 136),
                                       rgb(176, 58, 46),   rgb(232, 190, 64), rgb(96, 96, 104),
                                       rgb(214, 190, 140), rgb(40, 90, 200),  rgb(28, 66, 150)};

// Each terrain type's colour at the ground's own height, in the order of the types: grass, savannah, sand, dirt,
// forest floor, brown rock, grey rock, gravel, snow, (fresh water), (salt water), deciduous floor, (waterfall),
// conifer floor, concrete, asphalt, trampled ground, gunnite. The water types have the water entries.
const uint8_t kTerrainColours[kTerrainTypes][3] = {
    {70, 150, 60},   {186, 168, 84},  {226, 206, 142}, {136, 100, 62}, {74, 96, 44},   {132, 96, 72},
    {128, 128, 128}, {168, 160, 148}, {238, 240, 244}, {0, 0, 0},      {0, 0, 0},      {52, 118, 42},
    {0, 0, 0},       {34, 84, 48},    {184, 184, 178}, {84, 84, 88},   {150, 128, 84}, {104, 150, 168}};

bool isWater(int terrain) {
    return terrain == 9 || terrain == 10 || terrain == 12;
}

// Shade 1 is the colour itself; 0 is darker (below the map's usual height), 2 and 3 lighter (above it).
uint32_t shade(uint32_t colour, int level) {
    auto channel = [&](int shift) {
        const double c = double((colour >> shift) & 0xFF);
        const double v = level == 0 ? c * 0.82 : c + (255.0 - c) * 0.18 * (level - 1);
        return uint32_t(std::lround(v)) << shift;
    };
    return channel(0) | channel(8) | channel(16);
}

uint8_t groundIndex(int terrain, int level) {
    return uint8_t(kFirstGround + terrain * kShades + level);
}

std::vector<uint32_t> paletteColours() {
    std::vector<uint32_t> colours(kFixed, kFixed + kFirstGround);
    for (uint32_t t = 0; t < kTerrainTypes; ++t)
        for (int level = 0; level < kShades; ++level)
            colours.push_back(
                isWater(int(t))
                    ? kFixed[t == 10 ? SaltWater : FreshWater]
                    : shade(rgb(kTerrainColours[t][0], kTerrainColours[t][1], kTerrainColours[t][2]), level));
    return colours;
}

// The footprints of the sample's buildings that stand on its maps (one tile for the others, the zoo gate's).
std::pair<double, double> footprint(const std::string& item) {
    static const std::map<std::string, std::pair<double, double>> sizes = {{"samplehut", {2, 2}}, {"gateside", {2, 4}}};
    const auto it = sizes.find(item);
    return it == sizes.end() ? std::pair{1.0, 1.0} : it->second;
}

struct Footprint {
    double x0, y0, x1, y1;
    uint8_t colour;
};

// The map's parts as the picture samples them, in tiles.
struct MapParts {
    int w = 0, h = 0;
    std::vector<uint8_t> ground;                        // per tile: the colour of its ground
    std::vector<int8_t> path;                           // per tile: the colour of its path, -1 none
    std::map<std::tuple<int, int, int>, uint8_t> edges; // (side, x, y) as the fences key their edges -> colour
    std::vector<Footprint> buildings;

    explicit MapParts(const testkit::ZooArchiveSpec& map) : w(int(map.width)), h(int(map.height)) {
        // A tile's height: the mean of its corners (the archive holds corner 0 and the others' rise above the
        // lowest). Ground at the map's usual height keeps its colour, lower ground is darker, higher lighter.
        std::vector<double> heights;
        std::map<long, int> counts;
        for (const testkit::ZooTileSpec& t : map.tiles) {
            const int low = t.height - (t.slope & 3);
            const double mean =
                low + ((t.slope & 3) + ((t.slope >> 2) & 3) + ((t.slope >> 4) & 3) + (t.slope >> 6)) / 4.0;
            heights.push_back(mean);
            ++counts[std::lround(mean)];
        }
        long usual = 0;
        int most = -1;
        for (const auto& [height, count] : counts)
            if (count > most) {
                usual = height;
                most = count;
            }
        for (size_t i = 0; i < map.tiles.size(); ++i) {
            const int terrain = map.tiles[i].terrain < kTerrainTypes ? map.tiles[i].terrain : 0;
            const double rise = heights[i] - double(usual);
            const int level = rise <= -0.5 ? 0 : rise < 0.5 ? 1 : rise < 2.5 ? 2 : 3;
            ground.push_back(groundIndex(terrain, level));
        }
        path.assign(ground.size(), -1);
        for (const testkit::ZooEntitySpec& e : map.entities) {
            const double px = e.x / 64.0, py = e.y / 64.0;
            const int tx = int(std::floor(px)), ty = int(std::floor(py));
            if (e.className == "paths") {
                if (tx >= 0 && ty >= 0 && tx < w && ty < h)
                    path[size_t(ty) * size_t(w) + size_t(tx)] =
                        int8_t(e.itemName.find("asphalt") != std::string::npos ? Road : Walk);
            } else if (e.className == "fences" || e.className == "tankwall") {
                // A piece turned across (facing 2 or 6) stands on a west edge, else on a north edge.
                const bool across = (e.facing & 6) == 2 || (e.facing & 6) == 6;
                const uint8_t colour =
                    e.className == "tankwall" || e.typeName.find("wall") != std::string::npos ? Wall : Fence;
                if (across)
                    edges[{0, int(std::lround(px)), ty}] = colour;
                else
                    edges[{1, tx, int(std::lround(py))}] = colour;
            } else if (e.className == "building") {
                auto [fx, fy] = footprint(e.itemName);
                if ((e.facing & 6) == 2 || (e.facing & 6) == 6)
                    std::swap(fx, fy);
                buildings.push_back({px - fx / 2, py - fy / 2, px + fx / 2, py + fy / 2,
                                     uint8_t(e.itemName == "zoogate" ? Gate : Building)});
            }
        }
    }

    // What a point of the map shows, by kind: a building over a fence over a path over the ground. `reach` is
    // the half width of a fence's line, in tiles.
    struct Sample {
        int building = -1, fence = -1, path = -1, ground = -1;
    };
    Sample at(double x, double y, double reach) const {
        Sample s;
        if (x < 0 || y < 0 || x >= w || y >= h)
            return s;
        for (const Footprint& b : buildings)
            if (x >= b.x0 && x < b.x1 && y >= b.y0 && y < b.y1) {
                s.building = b.colour;
                break;
            }
        const int tx = int(x), ty = int(y);
        const double fx = x - tx, fy = y - ty;
        auto edge = [&](int side, int ex, int ey) {
            if (auto it = edges.find({side, ex, ey}); it != edges.end())
                s.fence = it->second;
        };
        if (fx < reach)
            edge(0, tx, ty);
        if (fx > 1 - reach)
            edge(0, tx + 1, ty);
        if (fy < reach)
            edge(1, tx, ty);
        if (fy > 1 - reach)
            edge(1, tx, ty + 1);
        const size_t i = size_t(ty) * size_t(w) + size_t(tx);
        s.path = path[i];
        s.ground = ground[i];
        return s;
    }
};

} // namespace

std::string mapPreviewPalette() {
    return testkit::palFile(paletteColours());
}

std::optional<PreviewMark> mapPreviewMark(uint32_t colour) {
    colour &= 0xFFFFFF;
    static const std::vector<uint32_t> colours = paletteColours();
    const auto it = std::find(colours.begin(), colours.end(), colour);
    if (it == colours.end())
        return std::nullopt;
    const int index = int(it - colours.begin());
    using Kind = PreviewMark::Kind;
    if (index == Backdrop)
        return PreviewMark{Kind::Backdrop, -1};
    if (index == Fence || index == Wall)
        return PreviewMark{Kind::Fence, -1};
    if (index == Building || index == Gate)
        return PreviewMark{Kind::Building, -1};
    if (index == Road || index == Walk)
        return PreviewMark{Kind::Path, -1};
    if (index == FreshWater || index == SaltWater)
        return PreviewMark{Kind::Ground, index == SaltWater ? 10 : 9};
    return PreviewMark{Kind::Ground, (index - kFirstGround) / kShades};
}

std::string mapPreview(const testkit::ZooArchiveSpec& map, const std::string& palette) {
    constexpr int width = kMapPreviewWidth, height = kMapPreviewHeight, margin = 4;
    const MapParts parts(map);
    const double W = parts.w, H = parts.h;
    // The view unturned: the view's u runs along the map's y, its v against the map's x, and the screen shows
    // u - v across and u + v down, a tile twice as wide as it is high, the whole map fitted in.
    const double halfW = std::min((width - 2 * margin) / (W + H), 2 * (height - 2 * margin) / (W + H));
    const double halfH = halfW / 2;
    const double left = (width - (W + H) * halfW) / 2 + W * halfW;
    const double top = (height - (W + H) * halfH) / 2;
    // A fence's line is about a pixel wide, whatever the scale.
    const double reach = std::clamp(0.35 / halfH, 0.1, 0.5);
    constexpr int n = 3; // samples across a pixel, and down
    testkit::ArtFile f;
    f.palette = palette;
    f.frames = {testkit::frameFromPicture(
        width, height,
        [&](int px, int py) {
            int building = -1, fence = -1, path = -1;
            std::map<int, int> rest; // ground and backdrop samples by colour
            for (int sy = 0; sy < n; ++sy)
                for (int sx = 0; sx < n; ++sx) {
                    const double p = (px + (sx + 0.5) / n - left) / halfW, q = (py + (sy + 0.5) / n - top) / halfH;
                    const double u = (p + q) / 2, v = (q - p) / 2;
                    const MapParts::Sample s = parts.at(W - v, u, reach);
                    if (s.building >= 0)
                        building = s.building;
                    else if (s.fence >= 0)
                        fence = s.fence;
                    else if (s.path >= 0)
                        path = s.path;
                    else
                        ++rest[s.ground >= 0 ? s.ground : Backdrop];
                }
            if (building >= 0)
                return building;
            if (fence >= 0)
                return fence;
            if (path >= 0)
                return path;
            return std::max_element(rest.begin(), rest.end(),
                                    [](const auto& a, const auto& b) { return a.second < b.second; })
                ->first;
        },
        int16_t(width - 185), int16_t(height - 138))};
    return testkit::graphicFile(f);
}

void addMapPreview(SampleGameBuilder& builder, const std::string& archive, const std::string& folder,
                   const testkit::ZooArchiveSpec& map) {
    const std::string palette = folder + folder.substr(folder.rfind('/')) + ".pal";
    builder.addToArchive(archive, folder + "/N", mapPreview(map, palette));
    builder.addToArchive(archive, palette, mapPreviewPalette());
}

} // namespace kx1::sample
