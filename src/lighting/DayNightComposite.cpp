// The composite: a small light target painted with the hour's ambient, the lamps' pools on the ground and the
// sweeping beams, by which the finished world picture is multiplied.

#include "lighting/DayNightLighting.h"
#include "lighting/GpuSurfaces.h"
#include "lighting/LightResolve.h"
#include "lighting/SunDepth.h"
#include "lighting/WorkerPool.h"
#include "objects/Fences.h"
#include "render/RenderScale.h"
#include "render/RenderTargetGuard.h"
#include "worldcore/FrameProfile.h"
#include "worldcore/WorldMap.h"
#include "worldcore/WorldRenderer.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <utility>
#include <vector>

namespace kx1 {

namespace {

constexpr uint64_t kNoOwner = ~uint64_t{0};

bool sweeping(const DayNightLighting::Light& light) {
    return light.cone > 0 && light.sweep != 0;
}

// Whether every pixel of the light read back is white: full red, green and blue in the output's format, or in
// ARGB where there is no output surface. Checked a block at a time, so that a light that is not (by night) is
// known at its first block.
bool allWhite(const std::vector<uint32_t>& pixels, const SDL_Surface* output) {
    const uint32_t rgb = output ? output->format->Rmask | output->format->Gmask | output->format->Bmask : 0x00ffffffu;
    constexpr size_t kBlock = 1024;
    for (size_t begin = 0; begin < pixels.size(); begin += kBlock) {
        uint32_t all = rgb;
        for (size_t i = begin, end = std::min(pixels.size(), begin + kBlock); i < end; ++i)
            all &= pixels[i];
        if (all != rgb)
            return false;
    }
    return true;
}

double msSince(std::chrono::steady_clock::time_point t) {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t).count();
}

} // namespace

void lightTargetSize(int width, int height, int& targetWidth, int& targetHeight) {
    const int64_t longer = std::max(width, height);
    if (longer <= 640) {
        targetWidth = std::max(1, width);
        targetHeight = std::max(1, height);
        return;
    }
    targetWidth = static_cast<int>(std::max<int64_t>(1, (int64_t{width} * 640 + longer - 1) / longer));
    targetHeight = static_cast<int>(std::max<int64_t>(1, (int64_t{height} * 640 + longer - 1) / longer));
}

float DayNightLighting::waterSurfaceAt(double x, double y) const {
    if (!fences)
        return -1e9f;
    const int id = fences->exhibitAt(static_cast<int>(std::floor(x)), static_cast<int>(std::floor(y)));
    const Fences::Exhibit* tank = id >= 0 ? fences->exhibit(id) : nullptr;
    if (!tank || !tank->isTank || tank->fillLevel <= 0.01f)
        return -1e9f;
    if (tank->waterSurface > -1e8f)
        return tank->waterSurface;
    return tank->floorHeight + tank->wallHeight * tank->fillLevel;
}

bool DayNightLighting::paintAmbientField(SDL_Renderer* target, int tw, int th, bool uniform) {
    auto begin = [&](SDL_Texture* texture) {
        if (!RenderScale::setRenderTarget(target, texture))
            return false;
        RenderScale::setViewport(target, nullptr);
        RenderScale::setScale(target, 1, 1);
        RenderScale::setClipRect(target, nullptr);
        SDL_SetRenderDrawBlendMode(target, SDL_BLENDMODE_NONE);
        SDL_SetRenderDrawColor(target, sky.ambient[0], sky.ambient[1], sky.ambient[2], 255);
        SDL_RenderClear(target);
        return true;
    };
    // A triangle whose corners all have the clear's colour paints exactly that colour over exactly its own
    // pixels (each pixel belongs to one triangle of the grid): only the others are drawn. By day, zoomed out,
    // the morning or evening reaches only a corner of the field.
    auto paint = [&] {
        paintedFieldIndices.clear();
        for (size_t i = 0; i + 2 < fieldIndices.size(); i += 3) {
            const bool clear = std::all_of(&fieldIndices[i], &fieldIndices[i] + 3, [&](int k) {
                const SDL_Color& c = fieldVertices[static_cast<size_t>(k)].color;
                return c.r == sky.ambient[0] && c.g == sky.ambient[1] && c.b == sky.ambient[2];
            });
            if (!clear)
                paintedFieldIndices.insert(paintedFieldIndices.end(), &fieldIndices[i], &fieldIndices[i] + 3);
        }
        if (!paintedFieldIndices.empty())
            RenderScale::renderGeometry(target, nullptr, fieldVertices.data(), static_cast<int>(fieldVertices.size()),
                                        paintedFieldIndices.data(), static_cast<int>(paintedFieldIndices.size()));
    };
    // One colour over the whole field: the clear paints exactly what the triangles would.
    if (uniform)
        return begin(lightTarget);
    // The grid's places follow the target's size alone, so its colours decide the picture.
    uint64_t key = 1469598103934665603ull;
    for (const SDL_Vertex& v : fieldVertices)
        for (const uint8_t byte : {v.color.r, v.color.g, v.color.b})
            key = (key ^ byte) * 1099511628211ull;
    if (!ambientPicture) {
        ambientPicture = SDL_CreateTexture(target, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, tw, th);
        if (ambientPicture) {
            SDL_SetTextureBlendMode(ambientPicture, SDL_BLENDMODE_NONE);
            SDL_SetTextureScaleMode(ambientPicture, SDL_ScaleModeNearest);
            ambientPictureKey = ~key;
        }
    }
    if (ambientPicture && ambientPictureKey != key) {
        ambientPictureKey = ~key;
        if (begin(ambientPicture)) {
            paint();
            ambientPictureKey = key;
        }
    }
    if (!begin(lightTarget))
        return false;
    if (ambientPicture && ambientPictureKey == key)
        RenderScale::renderTexture(target, ambientPicture, nullptr, nullptr);
    else
        paint();
    return true;
}

bool DayNightLighting::multiplyReadBack(SDL_Renderer* target, const SDL_Rect& to, int tw, int th) {
    // A software renderer whose output surface is not known still holds its frame in memory: the part of the
    // frame under the light is read back, multiplied on the cores and copied back over it, which costs a
    // fraction of SDL's stretched multiply blend. It goes in bands of rows through two pictures: while the
    // workers multiply one band, this thread reads the next, and a band is copied back while it is still in
    // the caches. One job takes the whole frame, its items the quarters of the bands as they are read: a job
    // a band would spend on waking the workers much of what the bands save.
    constexpr int kBands = 16, kPieces = 4, kPictures = 2;
    // A band's rows start one pixel into its picture: SDL copies rows that start on 16 bytes with stores that
    // pass the caches by, which costs twice what its plain copy does on a frame that is read again at once.
    constexpr int kLead = 1;
    int outputWidth = 0, outputHeight = 0;
    if (SDL_GetRendererOutputSize(target, &outputWidth, &outputHeight) != 0)
        return false;
    SDL_Rect shown;
    const SDL_Rect output{0, 0, outputWidth, outputHeight};
    if (!SDL_IntersectRect(&to, &output, &shown))
        return true;
    const int bandRows = (shown.h + kBands - 1) / kBands;
    const int bands = (shown.h + bandRows - 1) / bandRows;
    if (framePictureWidth != shown.w || framePictureHeight != shown.h) {
        releaseFramePictures();
        for (int p = 0; p < std::min(bands, kPictures); ++p) {
            SDL_Texture* picture = SDL_CreateTexture(target, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING,
                                                     shown.w + kLead, bandRows);
            if (!picture) {
                releaseFramePictures();
                return false;
            }
            SDL_SetTextureBlendMode(picture, SDL_BLENDMODE_NONE);
            framePictures.push_back(picture);
        }
        framePictureWidth = shown.w;
        framePictureHeight = shown.h;
    }
    // The light target is opaque; its alpha byte multiplies by one.
    for (uint32_t& p : lightPixels)
        p |= 0xff000000u;
    const LightMultiply light =
        stretchLight(shown.w, shown.h, {to.x - shown.x, to.y - shown.y, to.w, to.h}, lightPixels.data(), tw, th);
    auto rowsOf = [&](int band) { return std::min(bandRows, shown.h - band * bandRows); };
    // Where each band was read to, written before the band is released to the workers.
    std::array<uint8_t*, kBands> bandPixels{};
    std::array<int, kBands> bandPitch{};
    auto multiplyPiece = [&](size_t item) {
        const int band = static_cast<int>(item) / kPieces, piece = static_cast<int>(item) % kPieces;
        const int top = band * bandRows, rows = rowsOf(band);
        multiplyRows(light, bandPixels[static_cast<size_t>(band)], bandPitch[static_cast<size_t>(band)], top,
                     top + piece * rows / kPieces, top + (piece + 1) * rows / kPieces);
    };
    StagedJob<decltype(multiplyPiece)> multiplying(workerPool(), static_cast<size_t>(bands) * kPieces, kPieces,
                                                   multiplyPiece);
    auto picture = [&](int band) { return framePictures[static_cast<size_t>(band % kPictures)]; };
    // A band is copied back once its pieces are multiplied.
    auto copyBack = [&](int band) {
        multiplying.waitFor(static_cast<size_t>(band + 1) * kPieces);
        SDL_UnlockTexture(picture(band));
        const SDL_Rect part{kLead, 0, shown.w, rowsOf(band)};
        const SDL_Rect rows{shown.x, shown.y + band * bandRows, shown.w, rowsOf(band)};
        return RenderScale::renderTexture(target, picture(band), &part, &rows) == 0;
    };
    for (int b = 0; b < bands; ++b) {
        const SDL_Rect part{kLead, 0, shown.w, rowsOf(b)};
        const SDL_Rect rows{shown.x, shown.y + b * bandRows, shown.w, rowsOf(b)};
        void* pixels = nullptr;
        bool read = SDL_LockTexture(picture(b), &part, &pixels, &bandPitch[static_cast<size_t>(b)]) == 0;
        if (read && RenderScale::readPixels(target, &rows, SDL_PIXELFORMAT_ARGB8888, pixels,
                                            bandPitch[static_cast<size_t>(b)]) != 0) {
            SDL_UnlockTexture(picture(b));
            read = false;
        }
        if (read) {
            bandPixels[static_cast<size_t>(b)] = static_cast<uint8_t*>(pixels);
            multiplying.release(static_cast<size_t>(b + 1) * kPieces);
        }
        const bool copied = b == 0 || copyBack(b - 1);
        if (!read || !copied) {
            // Reads and copies fail at the first band if at all: there the frame is still as it was drawn and
            // the caller blends the light over it instead. Past it, the bands copied back keep their light.
            if (read) {
                multiplying.waitFor(static_cast<size_t>(b + 1) * kPieces);
                SDL_UnlockTexture(picture(b));
            }
            if (b > 0 && !std::exchange(readBackWarned, true))
                SDL_LogWarn(SDL_LOG_CATEGORY_RENDER, "[Lighting] the frame's read-back stopped at row %d: %s",
                            b * bandRows, SDL_GetError());
            return b > 0;
        }
    }
    return copyBack(bands - 1);
}

DayNightLighting::LightBase DayNightLighting::paintLightBase(SDL_Renderer* target, WorldRenderer& frameView,
                                                             const WorldMap& worldMap, const SDL_Rect& frame,
                                                             SDL_Texture* previous, LightPass& pass, bool mayFill) {
    int& tw = pass.width;
    int& th = pass.height;
    lightTargetSize(frame.w, frame.h, tw, th);
    if (!lightTarget || lightTargetWidth != tw || lightTargetHeight != th || lightTargetRenderer != target) {
        if (lightTarget)
            SDL_DestroyTexture(lightTarget);
        if (ambientPicture)
            SDL_DestroyTexture(ambientPicture);
        releaseFramePictures();
        ambientPicture = nullptr;
        lightTarget = SDL_CreateTexture(target, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, tw, th);
        lightTargetRenderer = lightTarget ? target : nullptr;
        lightTargetWidth = lightTarget ? tw : 0;
        lightTargetHeight = lightTarget ? th : 0;
        if (!lightTarget) {
            if (!lightTargetFailed)
                SDL_LogWarn(SDL_LOG_CATEGORY_RENDER, "[Lighting] render targets unavailable; using normal daylight: %s",
                            SDL_GetError());
            lightTargetFailed = true;
            return LightBase::Failed;
        }
        SDL_SetTextureBlendMode(lightTarget, SDL_BLENDMODE_MOD);
        SDL_SetTextureScaleMode(lightTarget, SDL_ScaleModeLinear);
    }
    pass.zoom = static_cast<float>(tw) / frame.w * frameView.effectiveZoom();
    const float f = pass.zoom;
    auto started = std::chrono::steady_clock::now();
    fieldVertices.clear();
    fieldIndices.clear();
    for (int i = 0; i <= 10; ++i) {
        for (int j = 0; j <= 16; ++j) {
            const float px = j * static_cast<float>(tw) / 16, py = i * static_cast<float>(th) / 10;
            const auto world = frameView.screenToWorld(px / f, py / f, 0);
            const SkyState at = skyAtHour((world.x - worldMap.width / 2.0) * 0.008 + hour);
            SDL_Vertex v{};
            v.position = {px, py};
            v.color = {at.ambient[0], at.ambient[1], at.ambient[2], 255};
            fieldVertices.push_back(v);
        }
    }
    for (int i = 0; i < 10; ++i)
        for (int j = 0; j < 16; ++j) {
            const int a = i * 17 + j;
            for (int k : {a, a + 1, a + 18, a, a + 18, a + 17})
                fieldIndices.push_back(k);
        }
    const float night = sky.night;
    // By full day the whole field is white and neither pools nor beams are drawn; anything else the target would
    // take adds onto white and stays white, so multiplying by it would leave the frame as it is. Lit surfaces
    // shade the target below white, so a frame with any keeps the target.
    const bool whiteDay = pass.whiteDay =
        night <= 0.001f && std::all_of(fieldVertices.begin(), fieldVertices.end(), [](const SDL_Vertex& v) {
            return v.color.r == 255 && v.color.g == 255 && v.color.b == 255;
        });
    // On a software renderer the same holds while no surface in view faces the viewer (by day none is lit).
    SDL_RendererInfo info;
    const bool software = pass.software =
        SDL_GetRendererInfo(target, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE);
    const bool daylight = whiteDay && ((projectedSurfaces.empty() && actorFaces.empty()) ||
                                       (software && !previous && !anySurfaceToShade(frameView)));
    if (daylight) {
        profileAdd("ambient field", msSince(started));
        return LightBase::Daylight;
    }
    const double ambientMs = msSince(started);

    // The lamps' pools, made before either is painted: a field of one colour without pools is the clear alone.
    started = std::chrono::steady_clock::now();
    poolVertices.clear();
    poolIndices.clear();
    if (night > 0.001f && !irradiance.empty()) {
        lightBounds.resize(lights.size());
        struct Slice {
            size_t light, vertex, index;
            int grid;
        };
        std::vector<Slice> slices;
        size_t vertexCount = 0, indexCount = 0;
        for (size_t j = 0; j < lights.size() && j < irradiance.size(); ++j) {
            const auto& points = irradiance[j];
            LightBounds& b = lightBounds[j];
            if (b.points != points.data() || b.count != points.size()) {
                b.points = points.data();
                b.count = points.size();
                if (!points.empty()) {
                    b.lo[0] = b.hi[0] = points[0].x;
                    b.lo[1] = b.hi[1] = points[0].y;
                    b.lo[2] = b.hi[2] = points[0].z;
                    for (const IrradiancePoint& p : points) {
                        const float v[3] = {p.x, p.y, p.z};
                        for (int a = 0; a < 3; ++a) {
                            b.lo[a] = std::min(b.lo[a], v[a]);
                            b.hi[a] = std::max(b.hi[a], v[a]);
                        }
                    }
                    b.hi[2] = std::max(b.hi[2], static_cast<float>(worldMap.maxHeight));
                }
            }
            // The grid side follows the lamp quality the points were built under.
            const int g = static_cast<int>(std::lround(std::sqrt(static_cast<double>(points.size())))) - 1;
            if (g < 1 || points.size() != static_cast<size_t>(g + 1) * (g + 1))
                continue;
            bool out[4] = {true, true, true, true};
            for (int k = 0; k < 8; ++k) {
                const auto s = frameView.worldToScreen(k & 1 ? b.hi[0] : b.lo[0], k & 2 ? b.hi[1] : b.lo[1],
                                                       k & 4 ? b.hi[2] : b.lo[2]);
                const float x = s.x * f, y = s.y * f;
                out[0] = out[0] && x < -2;
                out[1] = out[1] && x > tw + 2;
                out[2] = out[2] && y < -2;
                out[3] = out[3] && y > th + 2;
            }
            if (out[0] || out[1] || out[2] || out[3])
                continue;
            slices.push_back({j, vertexCount, indexCount, g});
            vertexCount += points.size();
            indexCount += static_cast<size_t>(6) * g * g;
        }
        poolVertices.resize(vertexCount);
        poolIndices.resize(indexCount);
        parallelFor(
            slices.size(),
            [&](size_t begin, size_t end) {
                for (size_t n = begin; n < end; ++n) {
                    const Slice& slice = slices[n];
                    const Light& light = lights[slice.light];
                    const auto& points = irradiance[slice.light];
                    const bool sweeps = sweeping(light);
                    const float alpha = night * 255 * std::clamp(light.groundLit, 0.0f, 1.0f);
                    for (size_t p = 0; p < points.size(); ++p) {
                        const IrradiancePoint& point = points[p];
                        const float water = waterSurfaceAt(point.x, point.y);
                        const bool wet = water > -1e8f;
                        const float h = wet ? std::max(point.z, water) : point.z;
                        const auto s = frameView.worldToScreen(point.x, point.y, h);
                        SDL_Vertex& v = poolVertices[slice.vertex + p];
                        v.position = {s.x * f, s.y * f};
                        uint8_t rgb[3] = {point.colour[0], point.colour[1], point.colour[2]};
                        if (sweeps) {
                            const float fill =
                                1 - std::exp(-point.attenuation * coneFactor(light, {point.x, point.y, point.z}));
                            for (int c = 0; c < 3; ++c)
                                rgb[c] = static_cast<uint8_t>(light.colour[c] * fill);
                        }
                        if (wet)
                            for (uint8_t& c : rgb)
                                c = static_cast<uint8_t>(c * 0.3f);
                        v.color = {rgb[0], rgb[1], rgb[2], static_cast<Uint8>(alpha)};
                        v.tex_coord = {0, 0};
                    }
                    const int g = slice.grid;
                    size_t k = slice.index;
                    for (int r = 0; r < g; ++r)
                        for (int c = 0; c < g; ++c) {
                            const int a = static_cast<int>(slice.vertex) + r * (g + 1) + c;
                            for (int i : {a, a + 1, a + g + 2, a, a + g + 2, a + g + 1})
                                poolIndices[k++] = i;
                        }
                }
            },
            4);
    }
    if (night > 0.001f) {
        for (const Light& light : effectLights) {
            const int first = static_cast<int>(poolVertices.size());
            for (int r = 0; r <= 12; ++r)
                for (int c = 0; c <= 12; ++c) {
                    const float px = light.x + (c / 12.0f * 2 - 1) * light.reach;
                    const float py = light.y + (r / 12.0f * 2 - 1) * light.reach;
                    const float g = groundHeightAt(worldMap, px, py);
                    const float h = (light.z - g) * 0.5f;
                    const float d = std::hypot(px - light.x, py - light.y);
                    const float j = d * d + h * h;
                    float intensity = 0;
                    if (d < light.reach && h > 0 &&
                        !segmentBlocked({px, py, g}, {light.x, light.y, light.z}, light.ownerId, kNoOwner)) {
                        const float t = std::clamp((light.reach - d) / (light.reach * 0.15f), 0.0f, 1.0f);
                        intensity =
                            1 - std::exp(-light.power * h / (std::sqrt(std::max(j, 0.01f)) * std::max(j, 0.16f)) * t *
                                         t * (3 - 2 * t));
                    }
                    const auto s = frameView.worldToScreen(px, py, g);
                    SDL_Vertex v{};
                    v.position = {s.x * f, s.y * f};
                    v.color = {static_cast<Uint8>(light.colour[0] * intensity),
                               static_cast<Uint8>(light.colour[1] * intensity),
                               static_cast<Uint8>(light.colour[2] * intensity), static_cast<Uint8>(night * 255)};
                    poolVertices.push_back(v);
                }
            for (int r = 0; r < 12; ++r)
                for (int c = 0; c < 12; ++c) {
                    const int a = first + r * 13 + c;
                    for (int i : {a, a + 1, a + 14, a, a + 14, a + 13})
                        poolIndices.push_back(i);
                }
        }
    }
    const double poolMs = msSince(started);
    const SDL_Color first = fieldVertices.front().color;
    const bool uniform = std::all_of(fieldVertices.begin(), fieldVertices.end(), [&](const SDL_Vertex& v) {
        return v.color.r == first.r && v.color.g == first.g && v.color.b == first.b;
    });
    if (mayFill && uniform && poolVertices.empty()) {
        // What the target's clear to the ambient colour would hold, opaque.
        pass.fill = 0xff000000u | uint32_t{sky.ambient[0]} << 16 | uint32_t{sky.ambient[1]} << 8 | sky.ambient[2];
        profileAdd("ambient field", ambientMs);
        profileAdd("ground field", poolMs);
        return LightBase::Filled;
    }
    started = std::chrono::steady_clock::now();
    if (!paintAmbientField(target, tw, th, uniform))
        return LightBase::Failed;
    profileAdd("ambient field", ambientMs + msSince(started));
    started = std::chrono::steady_clock::now();
    SDL_SetRenderDrawBlendMode(target, SDL_BLENDMODE_ADD);
    if (!poolVertices.empty())
        RenderScale::renderGeometry(target, nullptr, poolVertices.data(), static_cast<int>(poolVertices.size()),
                                    poolIndices.data(), static_cast<int>(poolIndices.size()));
    profileAdd("ground field", poolMs + msSince(started));
    return LightBase::Painted;
}

void DayNightLighting::paintLightAhead(SDL_Renderer* target, WorldRenderer& frameView, const WorldMap& worldMap,
                                       const SDL_Rect& frame) {
    // The surfaces shaded ahead are done by now: they were shaded while the objects were gathered.
    finishShadingAhead();
    lightAhead = lightAheadPainted = false;
    // Only a light that the composite reads back from the target with nothing drawn on it after the surfaces:
    // the output current, the surfaces painted by the raster, no beams.
    if (!shadedAhead || !aheadShaded || !aheadFrame.painting || !target || frame.w <= 0 || frame.h <= 0 ||
        RenderScale::getRenderTarget(target) || (sky.night > 0.001f && !projectors.empty()) ||
        gpuLighting.ready(target) || GpuSurfaces::choose(target))
        return;
    RenderTargetGuard viewGuard(target);
    DrawStateGuard drawGuard(target);
    LightPass pass;
    const LightBase base = paintLightBase(target, frameView, worldMap, frame, nullptr, pass, true);
    if (base != LightBase::Painted && base != LightBase::Filled)
        return;
    const SDL_Rect all{0, 0, pass.width, pass.height};
    lightPixels.resize(static_cast<size_t>(pass.width) * static_cast<size_t>(pass.height));
    // A field of one colour is filled on the pool; else the painted target is read back.
    const bool filled = base == LightBase::Filled;
    if (!filled &&
        SDL_RenderReadPixels(target, &all, SDL_PIXELFORMAT_ARGB8888, lightPixels.data(), pass.width * 4) != 0)
        return;
    lightAheadPicture = SDL_CreateRGBSurfaceWithFormatFrom(lightPixels.data(), pass.width, pass.height, 32,
                                                           pass.width * 4, SDL_PIXELFORMAT_ARGB8888);
    if (!lightAheadPicture)
        return;
    lightAheadPass = pass;
    lightAheadFrame = frame;
    lightAhead = true;
    lightJob.start([this, filled, fill = pass.fill] {
        try {
            if (filled)
                std::fill(lightPixels.begin(), lightPixels.end(), fill);
            if (lightRaster.beginPixels(lightAheadPicture)) {
                lightAheadDrawn = paintSurfaces(lightRaster, aheadSlices);
                lightRaster.end();
                lightAheadPainted = true;
            }
        } catch (...) {
            // The composite paints the light itself, and meets the failure there.
            lightRaster.abandon();
            lightAheadPainted = false;
        }
    });
}

void DayNightLighting::composite(SDL_Renderer* target, WorldRenderer& frameView, const WorldMap& worldMap,
                                 const SDL_Rect& frame) {
    // The shadows and the surfaces (and the light) left to the pool are done before the composite draws and
    // reads.
    finishShadows();
    finishShadingAhead();
    const bool paintedAhead = std::exchange(lightAhead, false) && lightAheadPainted;
    if (!target)
        return;
    RenderTargetGuard viewGuard(target);
    DrawStateGuard drawGuard(target);
    const float savedScale = RenderScale::state(target).current.scaleX;
    SDL_Texture* previous = RenderScale::getRenderTarget(target);
    if (frame.w <= 0 || frame.h <= 0)
        return;
    const float mapMiddleX = static_cast<float>(worldMap.width) * 0.5f;
    // The light painted ahead serves the frame it was painted for, on the output as it was then.
    LightPass pass = lightAheadPass;
    bool ahead = paintedAhead && !previous && lightTarget && lightTargetRenderer == target &&
                 SDL_RectEquals(&frame, &lightAheadFrame);
    if (ahead) {
        SurfaceShadeFrame now = surfaceShadeFrame(frameView, pass.zoom, mapMiddleX);
        now.painting = true;
        ahead = now == aheadFrame;
    }
    if (ahead) {
        shadedAhead = false;
        surfacesDrawn = lightAheadDrawn;
        surfaceDraws = surfacesDrawn > 0 ? 1 : 0;
        surfaceStore.settle();
    } else {
        pass = LightPass{};
        const LightBase base = paintLightBase(target, frameView, worldMap, frame, previous, pass, false);
        if (base == LightBase::Failed)
            return;
        if (base == LightBase::Daylight) {
            statistics.targetWidth = static_cast<uint32_t>(pass.width);
            statistics.targetHeight = static_cast<uint32_t>(pass.height);
            return;
        }
        drawSurfaceLighting(target, frameView, pass.zoom, mapMiddleX);
        drawProjectorBeams(target, frameView, pass.zoom);
    }
    const int tw = pass.width, th = pass.height;
    const bool whiteDay = pass.whiteDay, software = pass.software;

    auto started = std::chrono::steady_clock::now();
    // A software renderer's light target is read back while it is current, for the multiply on the cores.
    const bool readable = software && !previous;
    // By full day with no lit surface drawn (none in view faces it, or all fell between the light's pixels), the
    // target holds the white field alone: there is nothing to read back or multiply.
    if (readable && whiteDay && surfacesDrawn == 0) {
        RenderScale::setRenderTarget(target, previous);
        profileAdd("lighting target resolve", msSince(started));
        statistics.targetWidth = static_cast<uint32_t>(tw);
        statistics.targetHeight = static_cast<uint32_t>(th);
        return;
    }
    if (readable && !ahead) {
        lightPixels.resize(static_cast<size_t>(tw) * th);
        const SDL_Rect all{0, 0, tw, th};
        if (SDL_RenderReadPixels(target, &all, SDL_PIXELFORMAT_ARGB8888, lightPixels.data(), tw * 4) != 0)
            lightPixels.clear();
    }
    RenderScale::setRenderTarget(target, previous);
    RenderScale::setViewport(target, nullptr);
    RenderScale::setScale(target, 1, 1);
    RenderScale::setClipRect(target, nullptr);
    const float k = savedScale > 0 ? savedScale : 1.0f;
    const SDL_FRect to{frame.x * k, frame.y * k, frame.w * k, frame.h * k};
    SDL_Surface* output = readable && !lightPixels.empty() ? RenderScale::outputSurface(target) : nullptr;
    if (output && output->format->format != SDL_PIXELFORMAT_ARGB8888) {
        convertedPixels.resize(lightPixels.size());
        if (SDL_ConvertPixels(tw, th, SDL_PIXELFORMAT_ARGB8888, lightPixels.data(), tw * 4, output->format->format,
                              convertedPixels.data(), tw * 4) == 0)
            lightPixels.swap(convertedPixels);
        else
            output = nullptr;
    }
    const SDL_Rect rect{static_cast<int>(to.x), static_cast<int>(to.y), static_cast<int>(to.w), static_cast<int>(to.h)};
    // A light read back white all over (by day, where the lit surfaces all face the sun) leaves the frame as it
    // is: neither the frame's multiply nor its read-back is needed then.
    const bool white = readable && !lightPixels.empty() && allWhite(lightPixels, output);
    if (output && !white) {
        // The light target is opaque; its alpha (or unused) byte multiplies by one.
        const uint32_t keep = ~(output->format->Rmask | output->format->Gmask | output->format->Bmask);
        for (uint32_t& p : lightPixels)
            p |= keep;
        multiplyByLight(output, rect, lightPixels.data(), tw, th);
    } else if (!white && !(readable && !lightPixels.empty() && multiplyReadBack(target, rect, tw, th))) {
        // A light painted ahead is in the read-back pixels alone.
        if (ahead)
            SDL_UpdateTexture(lightTarget, nullptr, lightPixels.data(), tw * 4);
        RenderScale::renderTextureF(target, lightTarget, nullptr, &to);
    }
    profileAdd("lighting target resolve", msSince(started));
    statistics.targetWidth = static_cast<uint32_t>(tw);
    statistics.targetHeight = static_cast<uint32_t>(th);
}

} // namespace kx1
