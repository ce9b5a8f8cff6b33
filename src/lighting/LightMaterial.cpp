/*
 * Turns the lit pixels of an animation frame into textures, most of them with a blurred glow to go
 * around them. findLightMaterial settles the definition and frame, looks in the cache kept on the
 * Animation, and on a miss hands a FrameJob to one of three makers: a supplied light map, a baked
 * high-definition mask, or features mapped from the frame's own pixels. The makers append their
 * results in frame pixels, and frameLightRect later places them on the screen. The cache owns the
 * textures until purge destroys them.
 */
#include "lighting/LightMaterial.h"

#include "lighting/LightingAssets.h"
#include "render/HdArt.h"
#include "render/TextureCreation.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <memory>

namespace kx1 {

namespace {

struct SurfaceFree {
    void operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }
};
using SurfacePtr = std::unique_ptr<SDL_Surface, SurfaceFree>;

// Starts fully transparent, with each pixel 0; mapFeatures reads a 0 as not yet written. Returns
// an empty pointer on failure.
SurfacePtr newSurface(int w, int h) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ABGR8888);
    if (s)
        SDL_memset(s->pixels, 0, static_cast<size_t>(s->pitch) * static_cast<size_t>(s->h));
    return SurfacePtr(s);
}

// The surface itself when it already holds ABGR8888 pixels, else a converted copy kept in `holder`.
SDL_Surface* asRgba(SDL_Surface* surface, SurfacePtr& holder) {
    if (!surface)
        return nullptr;
    // A surface that needs locking is converted too, since at() touches the pixels without a lock.
    // The result is borrowed from surface or holder, so both must outlive its use.
    if (surface->format->format == SDL_PIXELFORMAT_ABGR8888 && !SDL_MUSTLOCK(surface))
        return surface;
    holder.reset(SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_ABGR8888, 0));
    return holder.get();
}

// No bounds check: x and y must lie inside a surface of four bytes per pixel. Rows are stepped by
// pitch, which may be wider than the picture.
uint32_t& at(SDL_Surface* s, int x, int y) {
    return static_cast<uint32_t*>(
        s->pixels)[static_cast<size_t>(y) * static_cast<size_t>(s->pitch / 4) + static_cast<size_t>(x)];
}

struct Rgba {
    uint8_t r, g, b, a;
};
// Red sits in the lowest byte and alpha in the highest: 0x80102030 splits into r 0x30, g 0x20, b
// 0x10, a 0x80.
Rgba split(uint32_t p) {
    return {static_cast<uint8_t>(p), static_cast<uint8_t>(p >> 8), static_cast<uint8_t>(p >> 16),
            static_cast<uint8_t>(p >> 24)};
}
// Each part must be 0 to 255; a larger one would spill into the next channel.
uint32_t join(int r, int g, int b, int a) {
    return static_cast<uint32_t>(r) | static_cast<uint32_t>(g) << 8 | static_cast<uint32_t>(b) << 16 |
           static_cast<uint32_t>(a) << 24;
}

// The count and bounding box of the pixels with alpha.
struct Coverage {
    int count = 0;
    // With right and bottom at -1, an empty coverage has width and height 0.
    int left = 0, top = 0, right = -1, bottom = -1;
    void add(int x, int y) {
        // The first pixel sets all four sides, or the initial 0 would stretch the box to the
        // frame's corner. Repeats are not noticed, so a caller adds each pixel once to keep count
        // true.
        if (count++ == 0) {
            left = right = x;
            top = bottom = y;
            return;
        }
        left = std::min(left, x);
        right = std::max(right, x);
        top = std::min(top, y);
        bottom = std::max(bottom, y);
    }
    int width() const { return right - left + 1; }
    int height() const { return bottom - top + 1; }
};

Coverage coverageOf(SDL_Surface* rgba) {
    Coverage c;
    for (int y = 0; y < rgba->h; ++y)
        for (int x = 0; x < rgba->w; ++x)
            if (at(rgba, x, y) >> 24)
                c.add(x, y);
    return c;
}

SurfacePtr copyRect(SDL_Surface* rgba, int x, int y, int w, int h) {
    SurfacePtr out = newSurface(w, h);
    if (!out)
        return out;
    // Without blending, the pixels arrive with their alpha unchanged instead of being mixed into
    // the transparent target. The source keeps this blend mode afterwards.
    SDL_SetSurfaceBlendMode(rgba, SDL_BLENDMODE_NONE);
    SDL_Rect from{x, y, w, h};
    SDL_BlitSurface(rgba, &from, out.get(), nullptr);
    return out;
}

// Accepts a null surface, so a failed copyRect and a failed texture both reach the caller as one
// null result.
SDL_Texture* materialTexture(SDL_Renderer* renderer, SDL_Surface* surface) {
    SDL_Texture* t = renderer && surface ? createTexture(renderer, surface) : nullptr;
    if (t) {
        SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
        SDL_SetTextureScaleMode(t, SDL_ScaleModeLinear);
    }
    return t;
}

void destroy(SDL_Texture*& t) {
    if (t)
        SDL_DestroyTexture(t);
    t = nullptr;
}

uint32_t featureColour(const LightingAssets::Feature& f) {
    return join(f.colour[0], f.colour[1], f.colour[2], f.colour[3]);
}

// Kinds 5 and 6 are the ones that get no glow. An empty view also yields true.
bool allSurfaceKinds(const std::vector<LightingAssets::Feature>& view) {
    return std::all_of(view.begin(), view.end(), [](const auto& f) { return f.kind == 5 || f.kind == 6; });
}

// What one lookup works on.
struct FrameJob {
    // The references point at locals and cache entries of findLightMaterial, so a job must not
    // outlive that call.
    Animation& animation;
    SDL_Renderer* renderer;
    CompassDirection direction;
    const LightingAssets::Definition& definition;
    int id;
    int frame;
    std::string name;
    SDL_Surface* surface; // the frame's pixels, ABGR8888
    int anchorX, anchorY;
    bool mirrored;
    const std::vector<LightingAssets::Feature>& view;
    std::vector<LightMaterial>& out;

    // Adds the centre relative to the anchor, in unmirrored frame pixels: x 10, width 4 and
    // anchorX 20 give centreX -8. The textures in m belong to the cache entry from here on.
    void append(LightMaterial m) {
        m.centreX = static_cast<float>(m.x) + static_cast<float>(m.width) / 2.0f - static_cast<float>(anchorX);
        m.centreY = static_cast<float>(m.y) + static_cast<float>(m.height) / 2.0f - static_cast<float>(anchorY);
        out.push_back(m);
    }
};

// Uses a ready-made picture for the frame, or picture 0 when the frame has none of its own. The
// path is lower-cased as a whole, folder included.
void modLightMap(FrameJob& job) {
    std::string prefix = job.animation.folder + "/light/" + job.name + "_";
    std::transform(prefix.begin(), prefix.end(), prefix.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    LightMaterialArt& art = lightMaterialArt();
    SurfacePtr image(art.loadImage(prefix + std::to_string(job.frame)));
    if (!image && job.frame != 0)
        image.reset(art.loadImage(prefix + "0"));
    if (!image)
        return;
    SurfacePtr converted;
    SDL_Surface* rgba = asRgba(image.get(), converted);
    if (!rgba)
        return;
    const Coverage c = coverageOf(rgba);
    if (c.count == 0)
        return;
    SurfacePtr box = copyRect(rgba, c.left, c.top, c.width(), c.height());
    SDL_Texture* texture = materialTexture(job.renderer, box.get());
    if (!texture)
        return;
    LightMaterial m;
    m.texture = texture;
    // The picture's middle lies on the anchor, whatever its size. With anchorX 30, a width of 64
    // and coverage from column 5, x is 30 - 32 + 5 = 3. The result may be negative.
    m.x = job.anchorX - rgba->w / 2 + c.left;
    m.y = job.anchorY - rgba->h / 2 + c.top;
    m.width = c.width();
    m.height = c.height();
    m.colour = kLightMaterialWarmWhite;
    m.weight = c.count;
    m.label = "mod light map";
    m.glow = glowTexture(job.renderer, box.get(), m.width, m.height, 6);
    m.glowRadius = 6;
    job.append(m);
}

// Returns false whenever the mask is absent or unusable, and findLightMaterial then falls back to
// mapFeatures.
bool bakedHdMaterial(FrameJob& job) {
    const std::string frameName = job.animation.folder + "/" + job.name + "_" + std::to_string(job.frame);
    const std::string variant = "_lighting/" + describeLightingDefinition(job.id) + "/" + std::to_string(job.id) + "/" +
                                std::to_string(static_cast<int>(job.direction)) + "/" + frameName;
    SurfacePtr mask(lightMaterialArt().openVariant(frameName, variant));
    if (!mask)
        return false;
    // Only an exact enlargement of the frame by a whole factor above 1.
    const int w0 = job.surface->w, h0 = job.surface->h;
    if (w0 == 0)
        return false;
    // For a frame 100 wide, a mask 400 wide gives s = 4. One of 410 also divides to 4 but is
    // refused, because 4 * 100 is not 410.
    const int s = mask->w / w0;
    if (s <= 1 || mask->w != s * w0 || mask->h != s * h0)
        return false;
    SurfacePtr converted;
    SDL_Surface* rgba = asRgba(mask.get(), converted);
    if (!rgba)
        return false;
    const Coverage c = coverageOf(rgba);
    if (c.count == 0)
        return false;
    // Rounds the box outwards to whole frame pixels, since the material's place is kept in them.
    // With s = 4, columns 5 to 10 give nx = 1 and nw = 2, which is mask columns 4 to 11.
    const int nx = c.left / s, ny = c.top / s;
    const int nw = (c.right + 1 + s - 1) / s - nx, nh = (c.bottom + 1 + s - 1) / s - ny;
    SurfacePtr part = copyRect(rgba, nx * s, ny * s, nw * s, nh * s);
    SDL_Texture* texture = materialTexture(job.renderer, part.get());
    if (!texture)
        return false;
    LightMaterial m;
    m.texture = texture;
    m.x = nx;
    m.y = ny;
    // The size is in frame pixels while the texture keeps the mask's full resolution, s times
    // finer.
    m.width = nw;
    m.height = nh;
    m.colour = kLightMaterialWarmWhite;
    // Counted in frame pixels, to be comparable with the other makers' weights: 80 mask pixels at
    // s = 4 weigh 5, and a few stray ones still weigh 1.
    m.weight = std::max(1, c.count / (s * s));
    m.label = "baked HD material";
    m.surfaceOnly = allSurfaceKinds(job.view);
    m.glow = m.surfaceOnly ? nullptr : glowTexture(job.renderer, part.get(), nw, nh, 6);
    m.glowRadius = 6;
    job.append(m);
    return true;
}

bool inRuns(const Animation::Spans* runs, uint64_t index) {
    if (!runs)
        return false;
    for (uint64_t run : *runs) {
        // A run packs its start in the upper 32 bits and its length in the lower: start 5 with
        // length 3 covers 5, 6 and 7.
        const uint64_t start = run >> 32, length = run & 0xFFFFFFFFu;
        if (index >= start && index < start + length)
            return true;
    }
    return false;
}

// The smallest r + g + b at (x, y) over the direction's frames (a transparent pixel counts 0).
int flickerFloor(Animation& animation, const std::string& name, int x, int y, int own) {
    // Starting from the pixel's own sum keeps the result from exceeding it, so the caller's
    // difference is never negative. Without frames the difference is 0 and the pixel counts as
    // steady.
    int m = own;
    auto frames = animation.sources.find(name);
    if (frames == animation.sources.end())
        return m;
    // Frames not unpacked yet are unpacked: one left out would hide the bulbs' dark phase.
    for (size_t i = 0; i < frames->second.size(); ++i) {
        SDL_Surface* s = animation.sourceFrame(name, static_cast<uint32_t>(i));
        if (!s || x >= s->w || y >= s->h)
            continue;
        SurfacePtr holder;
        SDL_Surface* rgba = asRgba(s, holder);
        if (!rgba)
            continue;
        const Rgba p = split(at(rgba, x, y));
        m = std::min(m, p.a ? p.r + p.g + p.b : 0);
    }
    return m;
}

// Cuts the features' outlines out of the frame, keeping only pixels whose colour fits the
// feature's class. Ids from 200 gather all features on one frame-sized surface and give at most
// one material; lower ids give one material per feature that finds pixels.
void mapFeatures(FrameJob& job) {
    const bool accumulate = job.id >= 200;
    const bool allSurface = allSurfaceKinds(job.view);
    if (job.view.empty())
        return;
    const int frameW = job.surface->w, frameH = job.surface->h;
    SurfacePtr sum = accumulate ? newSurface(frameW, frameH) : nullptr;
    if (accumulate && !sum)
        return;
    Coverage fresh; // new pixels of the accumulating surface
    auto frames = job.animation.sources.find(job.name);
    const size_t frameCount = frames == job.animation.sources.end() ? 0 : frames->second.size();
    const Animation::Spans* runs = nullptr;
    bool runsRead = false;

    for (const LightingAssets::Feature& f : job.view) {
        if (f.kind == 6 || f.outline.empty())
            continue;
        float minX = f.outline[0].first, maxX = minX, minY = f.outline[0].second, maxY = minY;
        for (auto [x, y] : f.outline) {
            minX = std::min(minX, x);
            maxX = std::max(maxX, x);
            minY = std::min(minY, y);
            maxY = std::max(maxY, y);
        }
        // Allows for half the feature's width and one pixel of rounding, so the scan box does not
        // cut off what contains() would accept at the rim.
        const float margin = f.width * 0.5f + 1.0f;
        const float ax = static_cast<float>(job.anchorX), ay = static_cast<float>(job.anchorY);
        // Mirroring flips the outline about the anchor, so its ends swap: ax 30 with x from 5 to
        // 12 becomes 18 to 25.
        const float left = job.mirrored ? ax - maxX : ax + minX;
        const float right = job.mirrored ? ax - minX : ax + maxX;
        const int x0 = std::max(0, static_cast<int>(std::floor(left - margin)));
        const int x1 = std::min(static_cast<int>(std::ceil(right + margin)), frameW);
        const int y0 = std::max(0, static_cast<int>(std::floor(ay + minY - margin)));
        const int y1 = std::min(static_cast<int>(std::ceil(ay + maxY + margin)), frameH);
        if (x1 - x0 < 1 || y1 - y0 < 1)
            continue;

        SDL_Surface* sampledRaw = job.surface;
        // Unless the feature is perFrame, an animated definition samples its first frame, so the
        // lit shape stays the same through the animation. If that slot is null, the current frame
        // serves.
        if (job.definition.animated && !f.perFrame && frameCount > 0 && frames->second[0])
            sampledRaw = frames->second[0];
        SurfacePtr sampledHolder;
        SDL_Surface* sampled = asRgba(sampledRaw, sampledHolder);
        if (!sampled)
            continue;
        SurfacePtr own = accumulate ? nullptr : newSurface(x1 - x0, y1 - y0);
        SDL_Surface* target = accumulate ? sum.get() : own.get();
        if (!target)
            continue;
        // The spans are the same for every feature of the frame, so they are fetched once, and
        // only if a kind 7 feature asks for them.
        if (f.kind == 7 && !runsRead) {
            runs = job.animation.lightingFrame(job.direction, job.frame).shadowSpans;
            runsRead = true;
        }
        const bool flicker = f.colourClass == 14 && job.definition.animated && frameCount >= 2;
        const Rgba fc{f.colour[0], f.colour[1], f.colour[2], f.colour[3]};
        int counted = 0;
        for (int yy = y0; yy < y1; ++yy)
            for (int xx = x0; xx < x1; ++xx) {
                // Tests the pixel's centre, in outline coordinates. With anchorX 30, column 25 is
                // -4.5, or 4.5 when mirrored.
                const float px =
                    job.mirrored ? static_cast<float>(job.anchorX - xx) - 0.5f : static_cast<float>(xx) + 0.5f - ax;
                const float py = static_cast<float>(yy) + 0.5f - ay;
                // The sampled frame may be smaller than the one that set the scan box, hence the
                // size test before at().
                if (!f.contains(px, py) || xx >= sampled->w || yy >= sampled->h)
                    continue;
                const Rgba p = split(at(sampled, xx, yy));
                // Below id 200, pure black counts as empty even where it is opaque.
                if (p.a == 0 || (job.id < 200 && p.r == 0 && p.g == 0 && p.b == 0) ||
                    !colourInClass(f.colourClass, p.r, p.g, p.b))
                    continue;
                const int total = p.r + p.g + p.b;
                // Keeps only pixels that dim by at least 90 somewhere in the animation: a sum of
                // 700 with a floor of 650 is dropped, with a floor of 500 kept.
                if (flicker && total - flickerFloor(job.animation, job.name, xx, yy, total) < 90)
                    continue;
                uint32_t written;
                // k must not exceed 1, or join would get parts above 255. Both uses below end at
                // exactly 1 for the brightest pixel. The pixel's own alpha is kept.
                auto scaled = [&](double k) {
                    return join(static_cast<int>(fc.r * k), static_cast<int>(fc.g * k), static_cast<int>(fc.b * k),
                                p.a);
                };
                if (f.kind == 7) {
                    // Pixels inside the frame's shadow spans are no surface to light. The span
                    // index counts row by row through the sampled frame.
                    if (inRuns(runs, static_cast<uint64_t>(yy) * static_cast<uint64_t>(sampled->w) +
                                         static_cast<uint64_t>(xx)))
                        continue;
                    // The feature's colour follows the brightest channel, from a quarter at 0 to
                    // full at 255; 102 gives 0.3 + 0.25 = 0.55.
                    written = scaled(std::max({p.r, p.g, p.b}) * 0.75 / 255.0 + 0.25);
                } else if (f.kind == 1) {
                    written = join(fc.r, fc.g, fc.b, p.a);
                } else if (f.kind == 3) {
                    // Follows the sum of the channels, from 0.35 for black to 1 for white; a sum
                    // of 306 gives 0.26 + 0.35 = 0.61.
                    written = scaled(total / 765.0 * 0.65 + 0.35);
                } else {
                    written = join(p.r, p.g, p.b, p.a);
                }
                if (accumulate) {
                    uint32_t& slot = at(target, xx, yy);
                    // A written pixel is never 0, because its alpha was tested above. Where
                    // features overlap, the pixel is therefore counted once and the later
                    // feature's colour stays.
                    if (slot == 0)
                        fresh.add(xx, yy);
                    slot = written;
                } else {
                    // This surface covers only the scan box, so positions are taken from its
                    // corner.
                    at(target, xx - x0, yy - y0) = written;
                }
                ++counted;
            }
        if (accumulate || counted == 0)
            continue;
        SDL_Texture* texture = materialTexture(job.renderer, own.get());
        if (!texture)
            continue;
        LightMaterial m;
        m.texture = texture;
        m.x = x0;
        m.y = y0;
        m.width = x1 - x0;
        m.height = y1 - y0;
        m.colour = featureColour(f);
        m.weight = counted;
        m.label = f.label;
        m.surfaceOnly = f.kind == 5;
        m.glowRadius = f.kind == 4 ? 14 : 6;
        m.glow = f.kind != 5 ? glowTexture(job.renderer, own.get(), m.width, m.height, m.glowRadius) : nullptr;
        job.append(m);
    }

    if (!accumulate || fresh.count == 0)
        return;
    if ((job.id == 1003 || job.id == 1004) && job.frame >= 1) {
        // A shock effect whose frame adds little beyond the still frame's whites keeps only its hot pixels.
        int whites = 0;
        // Frame 0 is the measure: its pixels of colour class 8 are counted as whites.
        if (SDL_Surface* still = job.animation.lightingFrame(job.direction, 0).surface) {
            SurfacePtr holder;
            if (SDL_Surface* rgba = asRgba(still, holder))
                for (int y = 0; y < rgba->h; ++y)
                    for (int x = 0; x < rgba->w; ++x) {
                        const Rgba p = split(at(rgba, x, y));
                        whites += p.a && colourInClass(8, p.r, p.g, p.b);
                    }
        }
        // With 100 whites the limit is 172: a frame with more mapped pixels stays whole, one with
        // 172 or fewer is filtered.
        if (whites * 1.6 + 12 >= fresh.count) {
            // The box and count are taken anew, since dropping pixels can shrink both.
            fresh = Coverage();
            for (int y = 0; y < frameH; ++y)
                for (int x = 0; x < frameW; ++x) {
                    uint32_t& slot = at(sum.get(), x, y);
                    const Rgba p = split(slot);
                    if (p.a && p.r >= 230 && p.g >= 190 && p.b <= 159)
                        fresh.add(x, y);
                    else
                        slot = 0;
                }
            if (fresh.count == 0)
                return;
        }
    }
    SurfacePtr box = copyRect(sum.get(), fresh.left, fresh.top, fresh.width(), fresh.height());
    SDL_Texture* texture = materialTexture(job.renderer, box.get());
    if (!texture)
        return;
    LightMaterial m;
    m.texture = texture;
    m.x = fresh.left;
    m.y = fresh.top;
    m.width = fresh.width();
    m.height = fresh.height();
    m.colour = kLightMaterialWarmWhite;
    m.weight = fresh.count;
    m.label = "mapped native surfaces";
    m.surfaceOnly = allSurface;
    m.glow = allSurface ? nullptr : glowTexture(job.renderer, box.get(), m.width, m.height, 6);
    m.glowRadius = 6;
    job.append(m);
}

// Destroys the textures along with the entries, so pointers from findLightMaterial are dead
// afterwards.
void purge(Animation& animation) {
    for (auto& [key, materials] : animation.lightMaterials)
        for (LightMaterial& m : materials) {
            destroy(m.texture);
            destroy(m.glow);
        }
    animation.lightMaterials.clear();
}

// One box pass of half width e along x (or y) over four interleaved channels; outside counts 0.
void boxPass(const std::vector<float>& in, std::vector<float>& out, int w, int h, int e, bool horizontal) {
    const int length = horizontal ? w : h, lines = horizontal ? h : w;
    // Divides by the full window even at the rim, where part of it lies outside, so the blur fades
    // out there.
    const float scale = 1.0f / static_cast<float>(2 * e + 1);
    auto index = [&](int line, int i) {
        return (horizontal ? static_cast<size_t>(line) * w + i : static_cast<size_t>(i) * w + line) * 4;
    };
    for (int line = 0; line < lines; ++line) {
        // Holds the window of position 0 at first, then slides, so the cost does not grow with e.
        // With e = 2, position 3 writes the sum of 1 to 5, then adds 6 and drops 1.
        float sum[4] = {0, 0, 0, 0};
        for (int i = 0; i <= std::min(e, length - 1); ++i)
            for (int c = 0; c < 4; ++c)
                sum[c] += in[index(line, i) + c];
        for (int i = 0; i < length; ++i) {
            const size_t o = index(line, i);
            for (int c = 0; c < 4; ++c)
                out[o + c] = sum[c] * scale;
            const int add = i + e + 1, drop = i - e;
            if (add < length)
                for (int c = 0; c < 4; ++c)
                    sum[c] += in[index(line, add) + c];
            // The dropped value comes from a position already written to out, so in and out must
            // be different vectors.
            if (drop >= 0)
                for (int c = 0; c < 4; ++c)
                    sum[c] -= in[index(line, drop) + c];
        }
    }
}

} // namespace

// Call this while the renderer still exists: SDL frees a renderer's textures with it, and the
// cached pointers would then be destroyed twice.
void forgetLightMaterials(Animation& animation) {
    purge(animation);
}

// Restores the standard sources. Materials already cached are not touched by a change of these
// functions.
void LightMaterialArt::reset() {
    definitionById = [](int id) { return LightingAssets::definitionById(id); };
    useHd = [](const Animation& a) { return a.usesHdArt() && HdArt::active(); };
    folderCount = [] { return HdArt::folderCount(); };
    loadImage = [](const std::string& name) { return HdArt::loadImage(name); };
    openVariant = [](const std::string& frame, const std::string& variant) {
        return HdArt::openVariant(frame, variant);
    };
}

// One shared set, filled on first use and returned for writing, so a replaced function holds for
// all later lookups.
LightMaterialArt& lightMaterialArt() {
    static LightMaterialArt art = [] {
        LightMaterialArt a;
        a.reset();
        return a;
    }();
    return art;
}

// Returns the cached list for this direction and frame, building it on the first request. The
// pointer is never null but the list may be empty; it holds until the animation's materials are
// purged, which a later call can do.
std::vector<LightMaterial>* findLightMaterial(Animation& animation, SDL_Renderer* renderer, CompassDirection direction,
                                              int frame, int definitionId) {
    // Three low ids are aliases, mapped before the lookup so that both forms share one cache
    // entry.
    const int id = definitionId == 1 ? 101 : definitionId == 2 ? 103 : definitionId == 5 ? 104 : definitionId;
    LightMaterialArt& art = lightMaterialArt();
    const LightingAssets::Definition* definition = art.definitionById(id);
    const std::string name = animation.directionKey(direction);
    // Read after directionKey has been called for this direction, the same order as in
    // frameLightRect.
    const bool mirrored = animation.lastMirrored == 1;
    auto frames = animation.sources.find(name);
    const size_t frameCount = frames == animation.sources.end() ? 0 : frames->second.size();
    int f = 0;
    // The frame number wraps round and negatives become 0: frame 7 of 5 gives 2. A definition that
    // is not animated stays at 0, so all its frames share one entry.
    if (definition && definition->animated && frameCount > 0)
        f = static_cast<int>(static_cast<size_t>(std::max(frame, 0)) % frameCount);

    const bool hd = art.useHd(animation);
    std::string tag = "@";
    tag += std::to_string(art.folderCount());
    tag += '@';
    // A change in the number of high-definition folders drops every material of the animation.
    if (!animation.lightMaterials.empty()) {
        // Looking at one key is enough: a change of tag empties the cache, so the entries in it
        // all carry the same one.
        const std::string& first = animation.lightMaterials.begin()->first.text;
        if (first.size() < tag.size() || first.find(tag) == std::string::npos)
            purge(animation);
    }
    LightMaterialKey key{id, f,
                         name + ":" + std::to_string(static_cast<int>(direction)) + tag + (hd ? "hd" : "native")};
    auto found = animation.lightMaterials.find(key);
    if (found != animation.lightMaterials.end())
        return &found->second;
    // The entry is made before the work, so a frame that yields nothing leaves an empty list and
    // is not tried again at each lookup.
    std::vector<LightMaterial>& out = animation.lightMaterials[key];

    if (!definition || frameCount == 0)
        return &out;
    // Not wrapped in a SurfacePtr: the frame stays with the animation and must not be freed here.
    SDL_Surface* raw = animation.sourceFrame(name, static_cast<uint32_t>(f));
    SurfacePtr holder;
    SDL_Surface* surface = asRgba(raw, holder);
    if (!surface)
        return &out;
    int anchorX = 0, anchorY = 0;
    if (auto origin = animation.origins.find(name); origin != animation.origins.end()) {
        anchorX = origin->second.first;
        anchorY = origin->second.second;
    }
    const auto& view = definition->views[LightingAssets::viewIndex(static_cast<int>(direction))];
    FrameJob job{animation, renderer, direction, *definition, id,   f,  name,
                 surface,   anchorX,  anchorY,   mirrored,    view, out};
    // A definition with light maps uses nothing else; if the picture is missing, the list stays
    // empty.
    if (definition->lightMaps) {
        modLightMap(job);
        return &out;
    }
    if (hd && bakedHdMaterial(job))
        return &out;
    mapFeatures(job);
    return &out;
}

// screenX and screenY are where the anchor falls on the screen. The texture is not flipped here;
// the caller learns of mirroring through the optional mirrored.
SDL_FRect frameLightRect(Animation& animation, const LightMaterial& material, float screenX, float screenY,
                         CompassDirection direction, int* mirrored) {
    const std::string name = animation.directionKey(direction);
    const int flag = animation.lastMirrored;
    float anchorX = 0, anchorY = 0;
    if (auto origin = animation.origins.find(name); origin != animation.origins.end()) {
        anchorX = static_cast<float>(origin->second.first);
        anchorY = static_cast<float>(origin->second.second);
    }
    const float mx = static_cast<float>(material.x), w = static_cast<float>(material.width);
    SDL_FRect r;
    // Mirroring reflects the box about the anchor: anchorX 30, mx 10 and w 6 give an offset of 14
    // instead of -20.
    r.x = screenX + (flag == 1 ? anchorX - mx - w : mx - anchorX);
    r.y = screenY + static_cast<float>(material.y) - anchorY;
    r.w = w;
    r.h = static_cast<float>(material.height);
    if (mirrored)
        *mirrored = flag;
    return r;
}

// Makes a soft halo of the surface, padded by radius on each side, so the texture is w + 2 *
// radius by h + 2 * radius and has to be drawn that much further out. The caller owns it. Returns
// null for sizes outside 1 to 1024 or when a step fails.
SDL_Texture* glowTexture(SDL_Renderer* renderer, SDL_Surface* surface, int w, int h, int radius) {
    if (!renderer || !surface || w < 1 || h < 1 || w > 1024 || h > 1024)
        return nullptr;
    radius = std::max(radius, 0);
    SurfacePtr converted;
    SDL_Surface* rgba = asRgba(surface, converted);
    if (!rgba)
        return nullptr;
    SurfacePtr scaled;
    if (rgba->w != w || rgba->h != h) {
        scaled = newSurface(w, h);
        if (!scaled)
            return nullptr;
        SDL_SetSurfaceBlendMode(rgba, SDL_BLENDMODE_NONE);
        SDL_BlitScaled(rgba, nullptr, scaled.get(), nullptr);
        rgba = scaled.get();
    }
    const int pw = w + 2 * radius, ph = h + 2 * radius;
    std::vector<float> a(static_cast<size_t>(pw) * ph * 4, 0.0f), b(a.size(), 0.0f);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const Rgba p = split(at(rgba, x, y));
            const float alpha = p.a / 255.0f;
            float* o = &a[(static_cast<size_t>(y + radius) * pw + (x + radius)) * 4];
            // Colours are weighted by alpha before the blur, or the hidden colour of transparent
            // pixels would bleed into the halo.
            o[0] = p.r * alpha;
            o[1] = p.g * alpha;
            o[2] = p.b * alpha;
            o[3] = alpha;
        }
    // Two passes per axis spread a pixel by 2 * e, which fills the padding exactly for the radii
    // used here: 6 gives e = 3, 14 gives e = 7.
    const int e = std::max(2, radius / 2);
    // Four passes, an even number, bring the result back into a, which is read below.
    boxPass(a, b, pw, ph, e, true);
    boxPass(b, a, pw, ph, e, false);
    boxPass(a, b, pw, ph, e, true);
    boxPass(b, a, pw, ph, e, false);
    SurfacePtr out = newSurface(pw, ph);
    if (!out)
        return nullptr;
    for (int y = 0; y < ph; ++y)
        for (int x = 0; x < pw; ++x) {
            const float* v = &a[(static_cast<size_t>(y) * pw + x) * 4];
            // Skips pixels with next to no alpha, which also keeps the division below away from 0.
            if (v[3] <= 0.0001f)
                continue;
            // Rounded: the sliding sums leave a colour a hair below its whole value.
            auto channel = [&](float sum) {
                return static_cast<int>(std::lround(std::clamp(sum / v[3], 0.0f, 255.0f)));
            };
            // Dividing by the blurred alpha undoes the weighting. Alpha is raised 1.8 times and
            // capped: 0.5 becomes 0.9, stored as 229.
            at(out.get(), x, y) = join(channel(v[0]), channel(v[1]), channel(v[2]),
                                       static_cast<int>(std::min(v[3] * 1.8f, 1.0f) * 255.0f));
        }
    SDL_Texture* t = createTexture(renderer, out.get());
    if (t) {
        SDL_SetTextureBlendMode(t, SDL_BLENDMODE_ADD);
        SDL_SetTextureScaleMode(t, SDL_ScaleModeLinear);
    }
    return t;
}

// Tests a colour against one of the numbered classes by its channels' levels and ratios. The
// ratios are multiplied out, so a channel of 0 needs no special case.
bool colourInClass(int colourClass, uint8_t r8, uint8_t g8, uint8_t b8) {
    const double r = r8, g = g8, b = b8;
    const double max = std::max({r, g, b}), min = std::min({r, g, b});
    switch (colourClass) {
    case 1:
        return r >= 170 && g >= 65 && g <= r && g > 1.25 * b;
    case 2:
        return r >= 120 && r > 1.65 * g && r > 2 * b;
    case 3:
        // Bright, and either vivid or near white: (200, 100, 50) passes by its spread and (180,
        // 175, 172) by its minimum, while (200, 150, 130) fails both.
        return max >= 175 && (max - min >= 90 || min >= 170);
    case 4:
        return r >= 200 && g >= 170 && b <= 179;
    case 5:
        return r >= 90 && r > 1.2 * g;
    case 6:
        return g >= 65 && g > 1.2 * r;
    case 7:
        return std::max(r, b) >= 210 && g >= 170;
    case 8:
        // Near white, or a strong yellow; the second half has the same limits as the hot-pixel
        // filter in mapFeatures.
        return (r >= 160 && g >= 160 && b >= 150 && g >= 0.86 * r && b >= 0.82 * r) ||
               (r >= 230 && g >= 190 && b <= 159);
    case 9:
        return b >= 45 && g > 1.04 * r && b > 0.92 * r;
    case 10:
        return r >= 175 && g >= 175 && b >= 165 && max - min < 70;
    case 11:
        return max < 80;
    case 12:
        return b >= 155 && b > 1.12 * r && b > 1.04 * g;
    case 13:
        return r >= 180 && r > 1.5 * g && r > 1.5 * b;
    case 14:
        return (r >= 170 && g >= 170 && b >= 160 && max - min < 85) ||
               (r >= 210 && g >= 165 && b >= 80 && g < r && g > 1.2 * b);
    case 15:
        return g >= 30 && g > 0.65 * r && g > 1.15 * b && r < 200;
    case 16:
        return max >= 35 && max - min >= 12;
    default:
        // An unlisted class accepts every colour, leaving the outline alone to decide.
        return true;
    }
}

} // namespace kx1
