// Lighting models from silhouettes made in code: the carve against four views, the model key, the segment
// test and the shapes of the lamp post.

#include "lighting/LightingModel.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <functional>
#include <memory>
#include <vector>

namespace kx1 {

namespace {

using namespace LightingAssets;

// Where a model point lands in a view, in pixels from the view's anchor.
void projectInView(int view, float x, float y, float z, float& h, float& v) {
    const float table[4][2] = {{32 * (x - y), 16 * (x + y) - 16 * z},
                               {-32 * (x + y), 16 * (x - y) - 16 * z},
                               {32 * (y - x), -16 * (x + y) - 16 * z},
                               {32 * (x + y), 16 * (y - x) - 16 * z}};
    h = table[view][0];
    v = table[view][1];
}

constexpr int kWidth = 96, kHeight = 96, kAnchorX = 48, kAnchorY = 64;

struct SurfaceFree {
    void operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }
};
using Surface = std::unique_ptr<SDL_Surface, SurfaceFree>;

// The four views of a box from -half to +half along x and y and 0 to `top` in z, opaque where the box is
// drawn; `keep` can take pixels out of a view (view, column, row).
struct BoxViews {
    Surface views[4];

    BoxViews(float half, float top, const std::function<bool(int, int, int)>& keep = nullptr) {
        for (int d = 0; d < 4; ++d) {
            views[d].reset(SDL_CreateRGBSurfaceWithFormat(0, kWidth, kHeight, 32, SDL_PIXELFORMAT_RGBA32));
            auto* pixels = static_cast<uint32_t*>(views[d]->pixels);
            for (float z = 0; z <= top; z += 0.02f)
                for (float y = -half; y <= half; y += 0.02f)
                    for (float x = -half; x <= half; x += 0.02f) {
                        float h, v;
                        projectInView(d, x, y, z, h, v);
                        const int column = static_cast<int>(std::floor(h + kAnchorX));
                        const int row = static_cast<int>(std::floor(v + kAnchorY));
                        if (column >= 0 && row >= 0 && column < kWidth && row < kHeight &&
                            (!keep || keep(d, column, row)))
                            pixels[row * (views[d]->pitch / 4) + column] = 0xff808080u;
                    }
        }
    }
    FrameSource source() const {
        return [this](CompassDirection d, int) {
            Animation::LightingFrame f;
            f.surface = views[static_cast<int>(d)].get();
            f.originX = kAnchorX;
            f.originY = kAnchorY;
            return f;
        };
    }
};

// Builds through the silhouettes with the disk cache off.
struct NoCache {
    NoCache() { setenv("KX_LIGHTING_CACHE_DIR", "", 1); }
    ~NoCache() { unsetenv("KX_LIGHTING_CACHE_DIR"); }
};

std::shared_ptr<BuildJob> jobFor(const FrameSource& source, int frameCount, int id = 7) {
    Definition definition;
    definition.id = id;
    Model cached;
    bool hit = true;
    auto job = prepareBuildFrom(source, frameCount, definition, 0.5f, 0.5f, -1, false, cached, hit);
    EXPECT_FALSE(hit);
    return job;
}

// Whether the cell centre projects within one pixel onto the body in a view: the carve's rule, rewritten.
bool seenInView(const Silhouette& s, int view, float x, float y, float z) {
    float h, v;
    projectInView(view, x, y, z, h, v);
    const int px = static_cast<int>(std::floor(h + s.anchorX)), py = static_cast<int>(std::floor(v + s.anchorY));
    for (int j = py - 1; j <= py + 1; ++j)
        for (int k = px - 1; k <= px + 1; ++k)
            if (k >= 0 && j >= 0 && k < s.width && j < s.height && s.mask[static_cast<size_t>(j) * s.width + k])
                return true;
    return false;
}

TEST(LightingModel, TheCarveKeepsOnlyCellsThatEveryViewSees) {
    NoCache off;
    // The fourth view loses the left half of its picture, so it carves what the other three keep.
    const BoxViews box(0.5f, 1.0f, [](int d, int column, int) { return d != 3 || column >= kAnchorX; });
    const auto job = jobFor(box.source(), 1);
    ASSERT_TRUE(job);
    EXPECT_NEAR(job->pixelHeight, 32, 1.5f); // the box's top corner nearest the viewer

    const Model model = buildModel(*job);
    ASSERT_TRUE(model.valid());
    EXPECT_EQ(model.nx, 24);
    EXPECT_EQ(model.ny, 24);
    int solid = 0, carvedByTheFourthView = 0;
    for (int k = 0; k < model.nz; ++k)
        for (int j = 0; j < model.ny; ++j)
            for (int i = 0; i < model.nx; ++i) {
                const float x = (i + 0.5f) * model.cell.x + model.origin.x;
                const float y = (j + 0.5f) * model.cell.y + model.origin.y;
                const float z = (k + 0.5f) * model.cell.z + model.origin.z;
                bool firstThree = true;
                for (int d = 0; d < 3; ++d)
                    firstThree = firstThree && seenInView(job->silhouettes[d], d, x, y, z);
                const bool all = firstThree && seenInView(job->silhouettes[3], 3, x, y, z);
                ASSERT_EQ(model.solidAt(i, j, k), all) << i << " " << j << " " << k;
                solid += all;
                carvedByTheFourthView += firstThree && !all;
            }
    EXPECT_EQ(model.solidCount, solid);
    EXPECT_GT(solid, 100);
    EXPECT_GT(carvedByTheFourthView, 100);
    EXPECT_FALSE(model.quads.empty());

    // A view without any body leaves nothing solid and no surface.
    const BoxViews empty(0.5f, 1.0f, [](int d, int, int) { return d != 2; });
    const Model none = buildModel(*jobFor(empty.source(), 1));
    EXPECT_EQ(none.solidCount, 0);
    EXPECT_TRUE(none.quads.empty());
    EXPECT_TRUE(none.valid());
    // The lamp post takes its turned profile whatever its silhouettes.
    EXPECT_EQ(buildModel(*jobFor(empty.source(), 1, 101)).quads.size(), 80u);
}

TEST(LightingModel, TheKeyFollowsTheMasksAndNotTheFrameCount) {
    NoCache off;
    const BoxViews box(0.5f, 1.0f);
    const uint64_t key = jobFor(box.source(), 1)->key;
    EXPECT_EQ(jobFor(box.source(), 5)->key, key); // five identical frames give the same masks
    EXPECT_EQ(jobFor(box.source(), 40)->key, key);

    // One transparent pixel of the body in one view moves the key.
    const BoxViews dented(
        0.5f, 1.0f, [](int d, int column, int row) { return !(d == 1 && column == kAnchorX && row == kAnchorY - 20); });
    EXPECT_NE(jobFor(dented.source(), 1)->key, key);
    // A view without a frame gives no job.
    EXPECT_EQ(jobFor([](CompassDirection, int) { return Animation::LightingFrame{}; }, 1), nullptr);
}

TEST(LightingModel, TheSegmentTestIgnoresContactAtItsEnds) {
    Model grid;
    grid.nx = grid.ny = grid.nz = 4;
    grid.cell = {1, 1, 1};
    grid.solid.assign(64, 0);
    grid.solid[1 + 4 * (1 + 4 * 1)] = 1; // cell (1, 1, 1)
    grid.solidCount = 1;

    Model sheet; // no cells: a quad across z = 0.5 over the box
    sheet.nx = sheet.ny = sheet.nz = 1;
    sheet.cell = {4, 4, 1};
    SurfaceQuad q;
    q.corners[0] = {0, 0, 0.5f};
    q.corners[1] = {4, 0, 0.5f};
    q.corners[2] = {4, 4, 0.5f};
    q.corners[3] = {0, 4, 0.5f};
    sheet.quads.push_back(q);

    const struct {
        const Model& model;
        Point a, b;
        bool hit;
        const char* what;
    } cases[] = {
        {grid, {1.5f, 1.5f, 1.5f}, {1.5f, 1.5f, 1.5f}, true, "zero length inside a solid cell"},
        {grid, {2.5f, 1.5f, 1.5f}, {2.5f, 1.5f, 1.5f}, false, "zero length in an empty cell"},
        {grid, {0.5f, 1.5f, 1.5f}, {3.5f, 1.5f, 1.5f}, true, "through the solid cell"},
        {grid, {0.5f, 0.5f, 0.5f}, {3.5f, 3.5f, 3.5f}, true, "along the diagonal"},
        {grid, {1.9995f, 1.5f, 1.5f}, {2.9995f, 1.5f, 1.5f}, false, "leaves the cell within 0.001 of its start"},
        {grid, {0.0005f, 1.5f, 1.5f}, {1.0005f, 1.5f, 1.5f}, false, "enters the cell within 0.001 of its end"},
        {grid, {0.5f, 5, 1.5f}, {3.5f, 5, 1.5f}, false, "parallel to x outside the y slab"},
        {grid, {-1, 1.5f, 1.5f}, {-0.5f, 1.5f, 1.5f}, false, "short of the box"},
        {sheet, {1, 1, 0}, {1, 1, 1}, true, "through the quad"},
        {sheet, {1, 1, 0.4995f}, {1, 1, 1.4995f}, false, "the quad within 0.001 of the start"},
        {sheet, {1, 1, -0.4995f}, {1, 1, 0.5005f}, false, "the quad within 0.001 of the end"},
        {sheet, {1, 1, 2}, {3, 3, 2}, false, "parallel above the slab"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.model.intersects(c.a, c.b), c.hit) << c.what;
}

TEST(LightingModel, ValidityBoundsTheGridAndItsNumbers) {
    Model empty;
    EXPECT_FALSE(empty.valid());
    EXPECT_FALSE(empty.solidAt(0, 0, 0));

    Model m;
    m.nx = 64, m.ny = 64, m.nz = 96;
    m.cell = {0.1f, 0.1f, 0.1f};
    m.solid.assign(393216, 0);
    EXPECT_TRUE(m.valid());
    const auto edited = [&](auto edit) {
        Model copy = m;
        edit(copy);
        return copy.valid();
    };
    EXPECT_FALSE(edited([](Model& c) { c.solid.push_back(0); }));
    EXPECT_FALSE(edited([](Model& c) { c.solid.pop_back(); }));
    EXPECT_FALSE(edited([](Model& c) { c.nz = 97; }));
    EXPECT_FALSE(edited([](Model& c) { c.cell.y = 0; }));
    EXPECT_FALSE(edited([](Model& c) { c.origin.x = NAN; }));
    EXPECT_FALSE(edited([](Model& c) { c.solidCount = 393217; }));
    EXPECT_FALSE(edited([](Model& c) {
        c.quads.resize(1);
        c.quads[0].corners[2].z = 1000;
    }));
    EXPECT_TRUE(edited([](Model& c) {
        c.quads.resize(1);
        c.quads[0].corners[2].z = 999.9f;
    }));
}

} // namespace

} // namespace kx1
