// Lighting models from sprites: the four view silhouettes of an item, cleaned by its definition, carve a
// cell grid so that every kept cell projects onto the body in all four views; the grid's boundary becomes a
// small list of quads with smooth normals. The carousel is hollowed between platform and roof, and the lamp
// post gets a turned profile instead of cell faces.

#include "lighting/LightMaterial.h"
#include "lighting/LightingModel.h"
#include "lighting/LightingModelCache.h"
#include "platform/ThreadPriority.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace kx1 {

namespace LightingAssets {

namespace {

constexpr float kPi = 3.14159265f;

// Reads pixels of a surface of any format, locked while the reader lives.
class PixelReader {
public:
    // A failed lock leaves `locked` false, so the destructor skips the unlock and usable() refuses
    // the pixels.
    explicit PixelReader(SDL_Surface* s) : surface(s) { locked = SDL_MUSTLOCK(s) && SDL_LockSurface(s) == 0; }
    ~PixelReader() {
        if (locked)
            SDL_UnlockSurface(surface);
    }
    PixelReader(const PixelReader&) = delete;
    PixelReader& operator=(const PixelReader&) = delete;

    bool usable() const { return surface->pixels && (!SDL_MUSTLOCK(surface) || locked); }
    // Checks neither the lock nor the range of x and y; callers do so first. A format without
    // alpha yields 255, so its pixels count as opaque.
    SDL_Color at(int x, int y) const {
        const int bpp = surface->format->BytesPerPixel;
        const uint8_t* p = static_cast<const uint8_t*>(surface->pixels) + y * surface->pitch + x * bpp;
        uint32_t value = 0;
        switch (bpp) {
        case 1:
            value = *p;
            break;
        case 2:
            value = *reinterpret_cast<const uint16_t*>(p);
            break;
        case 3:
            value = SDL_BYTEORDER == SDL_BIG_ENDIAN ? uint32_t(p[0]) << 16 | uint32_t(p[1]) << 8 | p[2]
                                                    : uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16;
            break;
        default:
            std::memcpy(&value, p, 4);
            break;
        }
        SDL_Color c;
        SDL_GetRGBA(value, surface->format, &c.r, &c.g, &c.b, &c.a);
        return c;
    }

private:
    SDL_Surface* surface;
    bool locked = false;
};

// Clears the mask where one sampled frame is transparent, outside the frame, or in its excluded runs.
void sampleFrame(Silhouette& s, const Animation::LightingFrame& frame) {
    // Pixels only go from 1 to 0, so after several calls the mask keeps what stayed opaque in
    // every sampled frame.
    SDL_Surface* surface = frame.surface;
    const int fw = surface->w, fh = surface->h;
    PixelReader pixels(surface);
    for (int j = 0; j < s.height; ++j)
        for (int k = 0; k < s.width; ++k) {
            uint8_t& m = s.mask[static_cast<size_t>(j) * s.width + k];
            if (!m)
                continue;
            // The mask is laid out as the view is drawn: a mirrored frame with fw = 10 gives
            // column 9 for k = 0.
            const int column = frame.mirrored ? fw - 1 - k : k;
            if (column < 0 || column >= fw || j >= fh || !pixels.usable() || pixels.at(column, j).a < 64)
                m = 0;
        }
    if (!frame.shadowSpans || fw <= 0 || fh <= 0)
        return;
    const uint64_t total = static_cast<uint64_t>(fw) * static_cast<uint64_t>(fh);
    for (uint64_t run : *frame.shadowSpans) {
        // A run has its first pixel in the high 32 bits and its length in the low 32, counted row
        // by row. With fw = 10, first 23 and length 4 it clears row 2, columns 3 to 6, or mask
        // columns 6 to 3 when mirrored.
        const uint64_t first = run >> 32;
        const uint64_t end = std::min(first + (run & 0xFFFFFFFFu), total);
        for (uint64_t p = first; p < end; ++p) {
            const int column = static_cast<int>(p % static_cast<uint64_t>(fw));
            const int row = static_cast<int>(p / static_cast<uint64_t>(fw));
            const int k = frame.mirrored ? fw - 1 - column : column;
            if (k >= 0 && k < s.width && row < s.height)
                s.mask[static_cast<size_t>(row) * s.width + k] = 0;
        }
    }
}

// Clears the pixels that the view's not-solid regions take out of the body (flames, jets, steam).
void cutOutRegions(Silhouette& s, const std::vector<Feature>& view, const Animation::LightingFrame& first) {
    bool any = false;
    for (const Feature& f : view)
        any = any || f.notSolid;
    if (!any)
        return;
    SDL_Surface* surface = first.surface;
    PixelReader pixels(surface);
    for (int j = 0; j < s.height; ++j)
        for (int k = 0; k < s.width; ++k) {
            uint8_t& m = s.mask[static_cast<size_t>(j) * s.width + k];
            if (!m)
                continue;
            // Regions are relative to the anchor and tested at pixel centres: k = 10 with anchorX
            // = 8 gives x = 2.5.
            const float x = static_cast<float>(k) + 0.5f - s.anchorX, y = static_cast<float>(j) + 0.5f - s.anchorY;
            for (const Feature& f : view) {
                if (!f.notSolid || !f.contains(x, y))
                    continue;
                const int column = first.mirrored ? surface->w - 1 - k : k;
                if (column < 0 || column >= surface->w || j >= surface->h || !pixels.usable())
                    continue;
                // Both the region and its colour class must match, so body parts of another colour
                // inside the region stay. Only the first frame's colours count.
                const SDL_Color c = pixels.at(column, j);
                if (colourInClass(f.colourClass, c.r, c.g, c.b)) {
                    m = 0;
                    break;
                }
            }
        }
}

// FNV-1a, wrapping on overflow. The result depends on the order of the bytes, so the order of the
// calls is part of the key.
void hash(uint64_t& h, const void* data, size_t size) {
    const uint8_t* bytes = static_cast<const uint8_t*>(data);
    for (size_t i = 0; i < size; ++i) {
        h ^= bytes[i];
        h *= 1099511628211ull;
    }
}

template <class T> void hashValue(uint64_t& h, T value) {
    uint8_t bytes[sizeof(T)];
    std::memcpy(bytes, &value, sizeof(T));
    hash(h, bytes, sizeof(T)); // the machine is little-endian, as the key's bytes are
}

// pixelHeight is left out because it follows from the masks and anchors, and the definition's
// regions are already in the masks. The constants of the carving and meshing code are not in the
// key: after changing one, cached models still match unless the start value here or the cache's
// kVersion changes too.
uint64_t modelKey(const BuildJob& job, int frame) {
    uint64_t h = 0xf15eee8fda36b811ull;
    hashValue(h, job.definitionId);
    hashValue(h, job.halfX);
    hashValue(h, job.halfY);
    hashValue(h, static_cast<int32_t>(frame));
    hashValue(h, static_cast<uint8_t>(job.actor ? 1 : 0));
    for (const Silhouette& s : job.silhouettes) {
        hashValue(h, s.width);
        hashValue(h, s.height);
        hashValue(h, s.anchorX);
        hashValue(h, s.anchorY);
        hash(h, s.mask.data(), s.mask.size());
    }
    return h;
}

// ceil(v) held to lo..hi; a value that is not a number counts as lo.
int cellsFor(float v, int lo, int hi) {
    const float c = std::ceil(v);
    // The comparisons are made in float, before the cast, because converting an out-of-range float
    // to int is undefined. Both are false for NaN, which therefore falls through to lo.
    return c >= static_cast<float>(hi) ? hi : c >= static_cast<float>(lo) ? static_cast<int>(c) : lo;
}

// Isometric projection in pixels relative to the anchor, with v growing downwards; each view turns
// the world by a quarter. The point (1, 0, 0) lands at (32, 16), (-32, 16), (-32, -16) and (32,
// -16) in views 0 to 3, and one unit of height lifts it 16 pixels in all of them.
void project(int view, float x, float y, float z, float& h, float& v) {
    switch (view) {
    case 0:
        h = 32 * (x - y), v = 16 * (x + y) - 16 * z;
        break;
    case 1:
        h = -32 * (x + y), v = 16 * (x - y) - 16 * z;
        break;
    case 2:
        h = 32 * (y - x), v = -16 * (x + y) - 16 * z;
        break;
    default:
        h = 32 * (x + y), v = 16 * (y - x) - 16 * z;
        break;
    }
}

// The mask grown by one pixel on every side: a pixel is set when any mask pixel of its 3 x 3 block is.
std::vector<uint8_t> grown(const Silhouette& s) {
    const int w = s.width, h = s.height;
    // Grows along rows first, then grows that result along columns. The output keeps the
    // silhouette's size, so growth past its border is lost here and handled by `accepted` in
    // buildModel.
    std::vector<uint8_t> rows(static_cast<size_t>(w) * h, 0), out(rows.size(), 0);
    for (int j = 0; j < h; ++j)
        for (int k = 0; k < w; ++k) {
            const uint8_t* m = &s.mask[static_cast<size_t>(j) * w];
            rows[static_cast<size_t>(j) * w + k] = (k > 0 && m[k - 1]) || m[k] || (k + 1 < w && m[k + 1]);
        }
    for (int j = 0; j < h; ++j)
        for (int k = 0; k < w; ++k) {
            const size_t i = static_cast<size_t>(j) * w + k;
            out[i] = (j > 0 && rows[i - w]) || rows[i] || (j + 1 < h && rows[i + w]);
        }
    return out;
}

// The open space of the carousel between platform and roof keeps only its centre pole and sixteen poles.
bool carouselKeeps(float x, float y, float z) {
    const float r = std::hypot(x - 0.02f, y - 0.42f);
    const float q = std::hypot(x + 1.43f, y + 2.05f);
    // The bracket describes the open space: above 0.62, outside a circle of 0.72 around a second
    // axis, within 2.1 of the centre and under a cone that drops from 7.33 at the axis to about
    // 3.98 at r = 1.65. Cells anywhere else stay.
    if (!(z > 0.62f && q > 0.72f && r < 2.1f && z < 7.55f - 2.03f * r - 0.22f))
        return true;
    if (r < 0.09f)
        return true;
    for (int i = 0; i < 16; ++i) {
        const float a = static_cast<float>(i) * kPi / 8;
        if (std::hypot(x - 0.02f - 1.65f * std::cos(a), y - 0.42f - 1.65f * std::sin(a)) < 0.075f)
            return true;
    }
    return false;
}

void lampPostQuads(Model& model) {
    // Pairs of height and radius from the ground up. Ten bands of eight sides make 80 quads; the
    // last radius is 0, so the quads of the top band close to a point.
    static const float profile[11][2] = {{0, 0.16f},      {0.1f, 0.16f},  {0.28f, 0.1f},   {0.44f, 0.065f},
                                         {3.05f, 0.035f}, {3.28f, 0.13f}, {3.53f, 0.075f}, {3.63f, 0.11f},
                                         {4.02f, 0.11f},  {4.13f, 0.19f}, {4.44f, 0}};
    for (int band = 0; band < 10; ++band) {
        const float z0 = profile[band][0], r0 = profile[band][1];
        const float z1 = profile[band + 1][0], r1 = profile[band + 1][1];
        // The band's slope, with heights counted half as in the shading normals of meshQuads. From
        // (0.1, 0.16) to (0.28, 0.1) it is 0.06 / 0.09, about 0.67, so the normal tilts up; a band
        // that widens upwards tilts down.
        const float k = (r0 - r1) / (0.5f * (z1 - z0));
        const float length = std::sqrt(k * k + 1);
        for (int i = 0; i < 8; ++i) {
            const float a0 = static_cast<float>(i) * kPi / 4, a1 = static_cast<float>(i + 1) * kPi / 4;
            const float m = (a0 + a1) / 2;
            SurfaceQuad q;
            q.corners[0] = {r0 * std::cos(a0), r0 * std::sin(a0), z0};
            q.corners[1] = {r0 * std::cos(a1), r0 * std::sin(a1), z0};
            q.corners[2] = {r1 * std::cos(a1), r1 * std::sin(a1), z1};
            q.corners[3] = {r1 * std::cos(a0), r1 * std::sin(a0), z1};
            q.normal = q.faceNormal = {std::cos(m) / length, std::sin(m) / length, k / length};
            model.quads.push_back(q);
        }
    }
}

float& component(Point& p, int a) {
    return a == 0 ? p.x : a == 1 ? p.y : p.z;
}

// The surface of the solid cells on a grid `step` times as coarse: slice by slice along each axis, the faces
// between solid and empty cells merged greedily into rectangles, with normals bent towards open space.
void meshQuads(Model& model, int step) {
    const int n[3] = {model.nx, model.ny, model.nz};
    int cn[3];
    for (int a = 0; a < 3; ++a)
        cn[a] = (n[a] - 1 + step) / step;
    std::vector<uint8_t> coarse(static_cast<size_t>(cn[0]) * cn[1] * cn[2], 0);
    // A coarse cell is solid as soon as one of its fine cells is, so thin parts survive the
    // coarser grid. The index runs x fastest, then y, then z, as buildModel fills it.
    for (int z = 0; z < model.nz; ++z)
        for (int y = 0; y < model.ny; ++y)
            for (int x = 0; x < model.nx; ++x)
                if (model.solid[static_cast<size_t>(x) +
                                static_cast<size_t>(model.nx) * (y + static_cast<size_t>(model.ny) * z)])
                    coarse[static_cast<size_t>(x / step) +
                           static_cast<size_t>(cn[0]) * (y / step + static_cast<size_t>(cn[1]) * (z / step))] = 1;
    // Cells outside the grid count as empty, which closes the surface where the body touches the
    // edge.
    const auto solidAt = [&](const int c[3]) {
        for (int a = 0; a < 3; ++a)
            if (c[a] < 0 || c[a] >= cn[a])
                return false;
        return coarse[static_cast<size_t>(c[0]) +
                      static_cast<size_t>(cn[0]) * (c[1] + static_cast<size_t>(cn[1]) * c[2])] != 0;
    };
    const Point origin = model.origin;
    const Point size = {model.cell.x * step, model.cell.y * step, model.cell.z * step};
    const float o[3] = {origin.x, origin.y, origin.z}, e[3] = {size.x, size.y, size.z};

    std::vector<int8_t> mask;
    for (int a = 0; a < 3; ++a) {
        const int u = (a + 1) % 3, v = (a + 2) % 3;
        mask.assign(static_cast<size_t>(cn[u]) * cn[v], 0);
        // Plane k lies between cells k - 1 and k, hence one more plane than cells. The mask holds
        // 1 where the solid lies before the plane (the face looks along +a), -1 where it lies
        // after, 0 where both sides agree.
        for (int k = 0; k <= cn[a]; ++k) {
            for (int j = 0; j < cn[v]; ++j)
                for (int i = 0; i < cn[u]; ++i) {
                    int before[3], after[3];
                    before[a] = k - 1, after[a] = k;
                    before[u] = after[u] = i;
                    before[v] = after[v] = j;
                    const bool b = solidAt(before), c = solidAt(after);
                    mask[static_cast<size_t>(j) * cn[u] + i] = static_cast<int8_t>(b == c ? 0 : b ? 1 : -1);
                }
            for (int j = 0; j < cn[v]; ++j)
                for (int i = 0; i < cn[u];) {
                    const int8_t m = mask[static_cast<size_t>(j) * cn[u] + i];
                    if (!m) {
                        ++i;
                        continue;
                    }
                    // Widens along u while the sign is the same, then adds whole rows of that
                    // width along v. The rectangle is cleared below so that no face is emitted
                    // twice.
                    int w = 1;
                    while (i + w < cn[u] && mask[static_cast<size_t>(j) * cn[u] + i + w] == m)
                        ++w;
                    int h = 1;
                    for (; j + h < cn[v]; ++h) {
                        bool full = true;
                        for (int x = 0; x < w && full; ++x)
                            full = mask[static_cast<size_t>(j + h) * cn[u] + i + x] == m;
                        if (!full)
                            break;
                    }
                    SurfaceQuad q;
                    // The corners run the same way round for both signs, so the facing side must
                    // be taken from faceNormal, not from the winding.
                    const int cu[4] = {i, i + w, i + w, i}, cv[4] = {j, j, j + h, j + h};
                    for (int c = 0; c < 4; ++c) {
                        component(q.corners[c], a) = static_cast<float>(k) * e[a] + o[a];
                        component(q.corners[c], u) = static_cast<float>(cu[c]) * e[u] + o[u];
                        component(q.corners[c], v) = static_cast<float>(cv[c]) * e[v] + o[v];
                    }
                    // Sets one component only; the other two must be zero in a new SurfaceQuad.
                    component(q.faceNormal, a) = static_cast<float>(m);
                    model.quads.push_back(q);
                    for (int y = 0; y < h; ++y)
                        std::fill_n(&mask[static_cast<size_t>(j + y) * cn[u] + i], w, int8_t{0});
                    i += w;
                }
        }
    }

    // Shading normals: the gradient of the nearby solid mass under a Gaussian of 1.5 coarse cells (heights at
    // half weight), where it agrees with the facet.
    for (SurfaceQuad& q : model.quads) {
        float centre[3] = {0, 0, 0};
        for (const Point& c : q.corners) {
            centre[0] += c.x / 4;
            centre[1] += c.y / 4;
            centre[2] += c.z / 4;
        }
        int base[3];
        float weight[3][9], slope[3][9];
        for (int t = 0; t < 3; ++t) {
            const float g = t == 2 ? 0.5f : 1.0f;
            // Nine cells per axis around the quad's centre: a centre at 6.5 cells gives base 2 and
            // the window 2 to 10, one at 6.0 gives 1 to 9.
            base[t] = static_cast<int>(std::floor((centre[t] - o[t]) / e[t] - 0.5f)) - 4;
            // g cancels out of the weight, as both delta and sigma carry it, but one factor
            // remains in the slope's divisor: 0.5 doubles the vertical part of the gradient.
            const float sigma2 = (1.5f * e[t] * g) * (1.5f * e[t] * g);
            for (int i = 0; i < 9; ++i) {
                const float delta = ((centre[t] - o[t]) - (static_cast<float>(base[t] + i) + 0.5f) * e[t]) * g;
                weight[t][i] = std::exp(-0.5f * delta * delta / sigma2);
                // Positive for a cell on the low side of the centre, so solid mass there pushes
                // the gradient to the high side, away from the body.
                slope[t][i] = delta / sigma2;
            }
        }
        float G[3] = {0, 0, 0};
        for (int l = 0; l < 9; ++l)
            for (int m = 0; m < 9; ++m)
                for (int i = 0; i < 9; ++i) {
                    const int c[3] = {base[0] + i, base[1] + m, base[2] + l};
                    if (!solidAt(c))
                        continue;
                    const float w = weight[0][i] * weight[1][m] * weight[2][l];
                    G[0] += slope[0][i] * w;
                    G[1] += slope[1][m] * w;
                    G[2] += slope[2][l] * w;
                }
        const float length = std::sqrt(G[0] * G[0] + G[1] * G[1] + G[2] * G[2]);
        const float along = G[0] * q.faceNormal.x + G[1] * q.faceNormal.y + G[2] * q.faceNormal.z;
        // The gradient is used only within about 81 degrees of the facet's direction (cosine above
        // 0.15). Otherwise, or when it is too short to be divided by its length, the facet's own
        // normal stands.
        q.normal = length > 0.001f && along > 0.15f * length ? Point{G[0] / length, G[1] / length, G[2] / length}
                                                             : q.faceNormal;
    }
}

// A FrameSource over an actor's copied views; the frame index is ignored.
Animation::LightingFrame snapshotFrame(const ActorSnapshot& snapshot, CompassDirection direction) {
    // The result borrows the snapshot's surface and runs, so the snapshot must outlive it. A
    // direction outside 0 to 2 takes view 3, as in `project`.
    const int d = static_cast<int>(direction);
    const int view = d >= 0 && d <= 2 ? d : 3;
    Animation::LightingFrame out;
    out.surface = snapshot.surfaces[view].get();
    out.originX = snapshot.offsets[view][0];
    out.originY = snapshot.offsets[view][1];
    out.mirrored = snapshot.mirrored[view];
    out.shadowSpans = snapshot.hasRuns[view] ? &snapshot.runs[view] : nullptr;
    return out;
}

int frameCountOf(const Animation& animation) {
    size_t count = static_cast<size_t>(std::max(animation.maxFrames, 0));
    for (const auto& [name, frames] : animation.sources)
        count = std::max(count, frames.size());
    return static_cast<int>(std::min<size_t>(count, 1u << 20));
}

} // namespace

void BuildJob::store(const Model& model) const {
    storeCachedModel(key, model);
}

// Gathers what buildModel needs by value, then looks in the cache. A frame of 0 or more samples
// just that frame; a negative one folds several together. Returns null if a view has no surface;
// otherwise the job comes back on a hit too, and `cached` is filled only if `hit` is true.
std::shared_ptr<BuildJob> prepareBuildFrom(const FrameSource& source, int frameCount, const Definition& definition,
                                           float halfX, float halfY, int frame, bool actor, Model& cached, bool& hit) {
    hit = false;
    auto job = std::make_shared<BuildJob>();
    float pixelHeight = 0;
    for (int d = 0; d < 4; ++d) {
        const CompassDirection direction = static_cast<CompassDirection>(d);
        const Animation::LightingFrame first = source(direction, std::max(frame, 0));
        if (!first.surface)
            return nullptr;
        Silhouette& s = job->silhouettes[d];
        s.width = first.surface->w;
        s.height = first.surface->h;
        // Mirroring moves the origin as well: width 10 and originX 3 give anchor 7.
        s.anchorX = static_cast<float>(first.mirrored ? s.width - first.originX : first.originX);
        s.anchorY = static_cast<float>(first.originY);
        s.mask.assign(static_cast<size_t>(std::max(s.width, 0)) * static_cast<size_t>(std::max(s.height, 0)), 1);
        if (frame >= 0) {
            sampleFrame(s, first);
        } else {
            // An animation of 8 frames or more is sampled 8 to 15 times: 15 frames use step 1, 20
            // use step 2 and give 10 samples, 64 use step 8 and give 8.
            const int total = std::max(frameCount, 1), step = std::max(frameCount / 8, 1);
            for (int f = 0; f < total; f += step) {
                const Animation::LightingFrame sampled = f == 0 ? first : source(direction, f);
                if (sampled.surface)
                    sampleFrame(s, sampled);
            }
        }
        cutOutRegions(s, definition.views[d], first);
        // The highest mask pixel above the anchor in all views: anchorY 60 with a top row of 12
        // gives 48. It must follow the cut-outs, or a removed flame would raise the grid.
        for (int j = 0; j < s.height; ++j)
            for (int k = 0; k < s.width; ++k)
                if (s.mask[static_cast<size_t>(j) * s.width + k])
                    pixelHeight = std::max(pixelHeight, s.anchorY - static_cast<float>(j));
    }
    job->halfX = halfX;
    job->halfY = halfY;
    job->pixelHeight = pixelHeight;
    job->definitionId = definition.id;
    job->actor = actor;
    // Comes last, because the key reads the job's fields.
    job->key = modelKey(*job, frame);
    hit = loadCachedModel(job->key, cached);
    return job;
}

// Nothing put in the job points back to the animation, so buildModel can run without it.
std::shared_ptr<const BuildJob> prepareBuild(Animation& animation, const Definition& definition, float halfX,
                                             float halfY, int frame, bool actor, Model& cached, bool& hit) {
    return prepareBuildFrom([&](CompassDirection d, int f) { return animation.lightingFrame(d, f); },
                            frameCountOf(animation), definition, halfX, halfY, frame, actor, cached, hit);
}

Model buildModel(const BuildJob& job) {
    const float hx = job.halfX + 0.08f, hy = job.halfY + 0.08f;
    const float z0 = job.actor ? -std::min(hx + hy, 8.0f) : 0.0f;
    // The greatest height that can project onto the topmost pixel: v = 16 * (x + y) - 16 * z
    // solved for z at the corner x + y = hx + hy. With pixelHeight 48 and hx = hy = 0.58 that is 3
    // + 1.16 = 4.16.
    const float top = std::clamp(job.pixelHeight * 0.0625f + hx + hy, 0.5f, 24.0f);
    Model model;
    if (job.actor) {
        model.nx = cellsFor(2 * hx / 0.15f, 12, 28);
        model.ny = cellsFor(2 * hy / 0.15f, 12, 28);
        model.nz = cellsFor((top - z0) * 4, 12, 48);
    } else {
        // With hx = 0.58, 1.16 / 0.07 rounds up to 17 and is raised to 24. The upper limits 64, 64
        // and 96 are also the largest sizes decodeModel accepts, so they must change together.
        model.nx = cellsFor(2 * hx / 0.07f, 24, 64);
        model.ny = cellsFor(2 * hy / 0.07f, 24, 64);
        model.nz = cellsFor(top / 0.15f, 16, 96);
    }
    model.origin = {-hx, -hy, z0};
    model.cell = {2 * hx / static_cast<float>(model.nx), 2 * hy / static_cast<float>(model.ny),
                  (top - z0) / static_cast<float>(model.nz)};
    model.solid.assign(static_cast<size_t>(model.nx) * model.ny * model.nz, 0);

    std::array<std::vector<uint8_t>, 4> accepts;
    for (int d = 0; d < 4; ++d)
        accepts[d] = grown(job.silhouettes[d]);
    // Also answers for a point up to one pixel outside the silhouette, which the grown mask has no
    // room for, by searching the 3 x 3 block in the mask itself. The range test is written so that
    // NaN fails it before the casts to int.
    const auto accepted = [&](int d, float x, float y, float z) {
        const Silhouette& s = job.silhouettes[d];
        float h, v;
        project(d, x, y, z, h, v);
        const float px = std::floor(h + s.anchorX), py = std::floor(v + s.anchorY);
        // The grown mask reaches one pixel beyond the silhouette's edge.
        if (!(px >= -1.0f && py >= -1.0f && px <= static_cast<float>(s.width) && py <= static_cast<float>(s.height)))
            return false;
        const int cx = static_cast<int>(px), cy = static_cast<int>(py);
        for (int j = std::max(cy - 1, 0); j <= std::min(cy + 1, s.height - 1); ++j)
            for (int k = std::max(cx - 1, 0); k <= std::min(cx + 1, s.width - 1); ++k)
                if (s.mask[static_cast<size_t>(j) * s.width + k])
                    return true;
        return false;
    };
    // Inside the silhouette one lookup in the grown mask gives the same answer as the 3 x 3
    // search.
    const auto acceptedFast = [&](int d, float x, float y, float z) {
        const Silhouette& s = job.silhouettes[d];
        float h, v;
        project(d, x, y, z, h, v);
        const float px = std::floor(h + s.anchorX), py = std::floor(v + s.anchorY);
        if (px >= 0.0f && py >= 0.0f && px < static_cast<float>(s.width) && py < static_cast<float>(s.height))
            return accepts[d][static_cast<size_t>(py) * s.width + static_cast<size_t>(px)] != 0;
        return accepted(d, x, y, z);
    };
    size_t index = 0;
    for (int k = 0; k < model.nz; ++k) {
        const float z = (static_cast<float>(k) + 0.5f) * model.cell.z + model.origin.z;
        for (int j = 0; j < model.ny; ++j) {
            const float y = (static_cast<float>(j) + 0.5f) * model.cell.y + model.origin.y;
            for (int i = 0; i < model.nx; ++i, ++index) {
                const float x = (static_cast<float>(i) + 0.5f) * model.cell.x + model.origin.x;
                bool solid = true;
                // One refusing view is enough to drop a cell; the remaining views are not asked.
                for (int d = 0; d < 4 && solid; ++d)
                    solid = acceptedFast(d, x, y, z);
                if (solid && job.definitionId == 104)
                    solid = carouselKeeps(x, y, z);
                if (solid) {
                    model.solid[index] = 1;
                    ++model.solidCount;
                }
            }
        }
    }
    // The lamp post still keeps its carved cells in `solid`; only the quads come from the profile.
    if (job.definitionId == 101)
        lampPostQuads(model);
    else
        meshQuads(model, job.actor ? 1 : 2);
    return model;
}

Model buildModelAtLowPriority(const BuildJob& job) {
    Model model;
    {
        // The inner block ends the life of `lowered` as soon as the model is built.
        platform::BelowNormalPriority lowered;
        model = buildModel(job);
    }
    return model;
}

// Does everything on the calling thread: prepare, then take a cached model or build and store one.
// A view without a surface gives an empty model, and nothing is stored.
Model buildModelNow(Animation& animation, const Definition& definition, float halfX, float halfY, int frame,
                    bool actor) {
    Model cached;
    bool hit = false;
    const std::shared_ptr<const BuildJob> job =
        prepareBuild(animation, definition, halfX, halfY, frame, actor, cached, hit);
    if (!job)
        return {};
    if (hit)
        return cached;
    Model model = buildModel(*job);
    storeCachedModel(job->key, model);
    return model;
}

// Copies the four views, so a model can be built from them without touching the animation again.
// One missing view or failed copy gives null for the whole snapshot.
std::shared_ptr<ActorSnapshot> snapshotActor(Animation& animation, int frame) {
    auto snapshot = std::make_shared<ActorSnapshot>();
    for (int view = 0; view < 4; ++view) {
        const Animation::LightingFrame f =
            animation.lightingFrame(static_cast<CompassDirection>(view), std::max(frame, 0));
        if (!f.surface)
            return nullptr;
        SDL_Surface* copy = SDL_DuplicateSurface(f.surface);
        if (!copy)
            return nullptr;
        snapshot->surfaces[view].reset(copy);
        snapshot->offsets[view] = {f.originX, f.originY};
        snapshot->mirrored[view] = f.mirrored;
        if (f.shadowSpans) {
            snapshot->runs[view] = *f.shadowSpans;
            snapshot->hasRuns[view] = true;
        }
    }
    return snapshot;
}

// The snapshot has one frame per view, hence the count of 1: a negative `frame` samples once too.
// `frame` still goes into the key.
Model buildActorInBackground(const ActorSnapshot& snapshot, const Definition& definition, float halfX, float halfY,
                             int frame) {
    Model cached;
    bool hit = false;
    const std::shared_ptr<BuildJob> job =
        prepareBuildFrom([&](CompassDirection d, int) { return snapshotFrame(snapshot, d); }, 1, definition, halfX,
                         halfY, frame, true, cached, hit);
    if (!job)
        return {};
    if (hit)
        return cached;
    Model model = buildModelAtLowPriority(*job);
    storeCachedModel(job->key, model);
    return model;
}

} // namespace LightingAssets

} // namespace kx1
