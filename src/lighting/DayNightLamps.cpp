// What glows after the scene is darkened: the frame's glowing patches, masked where something stands in front
// of a building's, and glints of lamp light on tank water; and the text of the lights report.

#include "lighting/DayNightLighting.h"
#include "objects/Fences.h"
#include "render/RenderScale.h"
#include "render/RenderTargetGuard.h"
#include "worldcore/WorldRenderer.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace kx1 {

namespace {

// A light sweeps only when it has both a cone and a non-zero sweep. drawLamps asks this to decide
// whether a point's stored attenuation still has to be multiplied by the cone's current factor.
bool sweeping(const DayNightLighting::Light& light) {
    return light.cone > 0 && light.sweep != 0;
}

// One xor-and-multiply step in the FNV style, fed a whole 64-bit value at a time. The result
// depends on the order of the calls, so the same values mixed in another order give another hash.
uint64_t mix(uint64_t h, uint64_t v) {
    return (h ^ v) * 1099511628211ull;
}

} // namespace

// Casting to unsigned first makes negative coordinates and overflow wrap in a defined way. The
// same cell gives the same hash every frame, which keeps a glint's place, speed and phase steady.
uint32_t glintHash(int32_t u, int32_t v) {
    uint32_t h = (static_cast<uint32_t>(u) * 73856093u) ^ (static_cast<uint32_t>(v) * 19349663u);
    h = (h ^ (h >> 13)) * 1540483477u;
    return h;
}

void DayNightLighting::drawLamps(SDL_Renderer* target, const WorldRenderer& frameView, const SDL_Rect& frame) {
    if (!target)
        return;
    RenderTargetGuard viewGuard(target);
    DrawStateGuard drawGuard(target);
    // Positions below are worked out by hand from the zoom and the frame's origin, so the renderer
    // must not scale or offset them again.
    RenderScale::setScale(target, 1, 1);
    RenderScale::setViewport(target, nullptr);
    RenderScale::setClipRect(target, &frame);
    const float z = frameView.effectiveZoom();
    const float night = sky.night;

    // Pruning waits until more than 320 masks are held, then drops those unused for over two
    // frames: a mask last used in frame 10 survives frame 12 and goes in frame 13.
    if (patchMasks.size() > 320)
        std::erase_if(patchMasks, [&](const auto& entry) { return entry.second.lastUse + 2 < frameCounter; });

    for (const Light& p : patches) {
        if (!p.texture)
            continue;
        // Placement is in unzoomed pixels relative to the frame: with zoom 2 and frame.x 10, a
        // left edge of 100 lands at 210.
        const SDL_FRect d{p.placement[0] * z + frame.x, p.placement[1] * z + frame.y, p.placement[2] * z,
                          p.placement[3] * z};
        const float base = p.dim ? 70.0f : 230.0f;
        const SDL_RendererFlip flip = p.flip == 1 ? SDL_FLIP_HORIZONTAL : SDL_FLIP_NONE;
        // These point into sprites, so that container must not change while the patch is being
        // handled.
        std::vector<const SpriteRect*> occluders;
        uint64_t occluderHash = 14695981039346656037ull;
        for (const SpriteRect& s : sprites) {
            // A greater depth is nearer the viewer. The 0.01 margin stops a sprite at practically
            // the same depth from counting as in front, and a patch is never hidden by its own
            // owner.
            if (s.ownerId == p.ownerId || s.depth <= p.depth + 0.01f)
                continue;
            if (!(s.left < p.placement[0] + p.placement[2] && p.placement[0] < s.right &&
                  s.top < p.placement[1] + p.placement[3] && p.placement[1] < s.bottom))
                continue;
            occluders.push_back(&s);
            // The hash covers what the hit test below depends on. Positions are taken relative to
            // the patch, so moving both together keeps the mask, and they are rounded to half
            // pixels, so smaller shifts do not force a rebuild.
            occluderHash = mix(occluderHash, s.ownerId);
            occluderHash = mix(occluderHash, reinterpret_cast<uintptr_t>(s.animation));
            occluderHash = mix(occluderHash, static_cast<uint64_t>(s.frame));
            occluderHash = mix(occluderHash, static_cast<uint64_t>(s.facing));
            occluderHash = mix(occluderHash, static_cast<uint64_t>(std::lround((s.x - p.placement[0]) * 2)));
            occluderHash = mix(occluderHash, static_cast<uint64_t>(std::lround((s.y - p.placement[1]) * 2)));
        }
        const Uint8 alpha = static_cast<Uint8>(std::clamp(base * night * p.power, 0.0f, 255.0f));
        // Patches with a definitionId below 200 take this unmasked path even when sprites overlap
        // them; the others do so only when nothing is in front.
        if (p.definitionId < 200 || occluders.empty()) {
            if (p.haloTexture && !p.dim) {
                const float r = p.haloRadius * z;
                const SDL_FRect halo{d.x - r, d.y - r, d.w + 2 * r, d.h + 2 * r};
                const float f = p.haloRadius > 6 ? 1.6f : 1.0f;
                SDL_SetTextureAlphaMod(
                    p.haloTexture, static_cast<Uint8>(std::clamp(f * haloStrength * night * p.power, 0.0f, 255.0f)));
                RenderScale::renderTextureRotated(target, p.haloTexture, nullptr, &halo, 0, nullptr, flip);
            }
            if (!p.dim) {
                SDL_SetTextureBlendMode(p.texture, SDL_BLENDMODE_ADD);
                SDL_SetTextureAlphaMod(p.texture, static_cast<Uint8>(std::clamp(night * 35 * p.power, 0.0f, 255.0f)));
                // Four faint additive copies, each shifted by one unzoomed pixel, soften the
                // patch's edge. Normal blending is restored afterwards because the main copy uses
                // the same texture.
                for (const auto& [ox, oy] : {std::pair{-z, 0.0f}, {z, 0.0f}, {0.0f, -z}, {0.0f, z}}) {
                    const SDL_FRect spread{d.x + ox, d.y + oy, d.w, d.h};
                    RenderScale::renderTextureRotated(target, p.texture, nullptr, &spread, 0, nullptr, flip);
                }
                SDL_SetTextureBlendMode(p.texture, SDL_BLENDMODE_BLEND);
            }
            SDL_SetTextureAlphaMod(p.texture, alpha);
            RenderScale::renderTextureRotated(target, p.texture, nullptr, &d, 0, nullptr, flip);
            // Alpha modulation stays with the texture between draws, so it is put back to opaque
            // for the next user.
            SDL_SetTextureAlphaMod(p.texture, 255);
            ++statistics.patchesDrawn;
            continue;
        }
        PatchMask& mask = patchMasks[{p.ownerId, p.texture}];
        mask.lastUse = frameCounter;
        const int w = static_cast<int>(p.placement[2]), h = static_cast<int>(p.placement[3]);
        // Testing every pixel against every occluder is costly, so the spans are rebuilt only when
        // the occluder hash changes. They are kept in unzoomed patch pixels, which lets one mask
        // serve any zoom.
        if (mask.occluders != occluderHash) {
            mask.occluders = occluderHash;
            mask.spans.clear();
            // For each column, the index of the span that starts there in the row above, or
            // SIZE_MAX if none does.
            std::vector<size_t> above(static_cast<size_t>(std::max(w, 0)), SIZE_MAX);
            for (int y = 0; y < h; ++y) {
                std::vector<size_t> row(above.size(), SIZE_MAX);
                int x = 0;
                while (x < w) {
                    auto hidden = [&](int px) {
                        // The pixel's centre is tested, and the cheap bounds check comes before
                        // the animation's own hit test.
                        const float cx = p.placement[0] + px + 0.5f, cy = p.placement[1] + y + 0.5f;
                        for (const SpriteRect* s : occluders)
                            if (cx >= s->left && cx < s->right && cy >= s->top && cy < s->bottom && s->animation &&
                                s->animation->hitTest(cx, cy, s->x, s->y, static_cast<CompassDirection>(s->facing),
                                                      s->frame))
                                return true;
                        return false;
                    };
                    if (hidden(x)) {
                        ++x;
                        continue;
                    }
                    int end = x + 1;
                    while (end < w && !hidden(end))
                        ++end;
                    const size_t prior = above[static_cast<size_t>(x)];
                    // A visible run extends the span above when it has the same start and width
                    // and touches it. Runs from 4 to 9 in rows 0 to 2 become one rectangle {4, 0,
                    // 6, 3}; a run from 4 to 7 in row 3 starts a new one.
                    if (prior != SIZE_MAX && mask.spans[prior].w == end - x &&
                        mask.spans[prior].y + mask.spans[prior].h == y) {
                        ++mask.spans[prior].h;
                        row[static_cast<size_t>(x)] = prior;
                    } else {
                        mask.spans.push_back({x, y, end - x, 1});
                        row[static_cast<size_t>(x)] = mask.spans.size() - 1;
                    }
                    x = end;
                }
                above.swap(row);
            }
        }
        std::vector<SDL_Vertex> vertices;
        std::vector<int> indices;
        // At least 1, so the texture coordinates below never divide by zero.
        const float pw = std::max(p.placement[2], 1.0f), ph = std::max(p.placement[3], 1.0f);
        for (const SDL_Rect& span : mask.spans) {
            const int n = static_cast<int>(vertices.size());
            const float xs[2] = {static_cast<float>(span.x), static_cast<float>(span.x + span.w)};
            const float ys[2] = {static_cast<float>(span.y), static_cast<float>(span.y + span.h)};
            for (const auto& [i, j] : {std::pair{0, 0}, {1, 0}, {1, 1}, {0, 1}}) {
                SDL_Vertex v{};
                v.position = {xs[i] * z + d.x, ys[j] * z + d.y};
                float u = xs[i] / pw;
                // Mirrors the texture while the span stays where it is: in a patch 40 wide, a span
                // over the first 10 pixels samples 1 to 0.75 instead of 0 to 0.25.
                if (flip == SDL_FLIP_HORIZONTAL)
                    u = 1 - u;
                v.tex_coord = {u, ys[j] / ph};
                v.color = {255, 255, 255, alpha};
                vertices.push_back(v);
            }
            for (int i : {n, n + 1, n + 2, n, n + 2, n + 3})
                indices.push_back(i);
        }
        // A fully covered patch leaves no spans and draws nothing, yet still counts in the
        // statistics.
        if (!vertices.empty()) {
            SDL_SetTextureBlendMode(p.texture, SDL_BLENDMODE_BLEND);
            RenderScale::renderGeometry(target, p.texture, vertices.data(), static_cast<int>(vertices.size()),
                                        indices.data(), static_cast<int>(indices.size()));
        }
        ++statistics.patchesDrawn;
    }

    if (fences && night > 0.001f && !fences->exhibits.empty()) {
        std::vector<SDL_Vertex> vertices;
        std::vector<int> indices;
        constexpr float kTwoPi = 6.283185307f;
        // irradiance is matched to lights by index, so the loop stops at the shorter of the two.
        for (size_t i = 0; i < lights.size() && i < irradiance.size(); ++i) {
            const Light& light = lights[i];
            if (light.ground)
                continue;
            const bool sweeps = sweeping(light);
            for (const IrradiancePoint& p : irradiance[i]) {
                const float k = p.attenuation;
                // The exponential keeps intensity below 1 however strong the light: an attenuation
                // of 1 gives about 0.63. For a sweeping light the cone factor is applied here, so
                // its glints follow the beam.
                const float intensity =
                    sweeps ? 1 - std::exp(-k * coneFactor(light, {p.x, p.y, p.z})) : 1 - std::exp(-k);
                if (intensity < 0.04f)
                    continue;
                const float water = waterSurfaceAt(p.x, p.y);
                // A surface this low is taken to mean there is no water at the point.
                if (water <= -1e8f)
                    continue;
                const uint32_t h = glintHash(static_cast<int32_t>(p.x * 16), static_cast<int32_t>(p.y * 16));
                const uint32_t h2 = h ^ (h >> 15);
                // Hash bits choose a speed from 2.2 to 4.2 radians per unit of phaseClock and a
                // starting phase. The sixth power narrows the sine to short flashes: 0.9 gives
                // 0.53 but 0.5 only 0.016. Negative values are cut to zero first, since an even
                // power would turn them into a second flash.
                const float twinkle = std::pow(
                    std::max(std::sin((2.2f + 2.0f * ((h2 >> 10) & 255) / 255.0f) * static_cast<float>(phaseClock) +
                                      (h2 & 1023) / 1023.0f * kTwoPi),
                             0.0f),
                    6.0f);
                if (twinkle < 0.05f)
                    continue;
                // Other hash bits shift the glint by up to 0.175 either way on each axis, hiding
                // the regular spacing of the points without making it jump between frames.
                const auto s = frameView.worldToScreen(p.x + (((h >> 18) & 63) / 63.0f - 0.5f) * 0.35f,
                                                       p.y + (((h >> 24) & 63) / 63.0f - 0.5f) * 0.35f, water);
                const float sx = s.x * z + frame.x, sy = s.y * z + frame.y;
                const float size = std::max(z * 1.7f, 1.0f);
                const float a = std::clamp(intensity * 255 * twinkle * night * (sweeps ? 1.0f : 0.5f), 0.0f, 255.0f);
                if (a < 4)
                    continue;
                const SDL_Color colour{static_cast<Uint8>(std::min(light.colour[0] + 40, 255)),
                                       static_cast<Uint8>(std::min(light.colour[1] + 40, 255)),
                                       static_cast<Uint8>(std::min(light.colour[2] + 40, 255)), static_cast<Uint8>(a)};
                const int n = static_cast<int>(vertices.size());
                // A flat diamond, 4.4 sizes wide and 1.6 high, built as two triangles sharing the
                // first and third corners.
                for (const auto& [vx, vy] : {std::pair{sx - 2.2f * size, sy},
                                             {sx, sy - 0.8f * size},
                                             {sx + 2.2f * size, sy},
                                             {sx, sy + 0.8f * size}}) {
                    SDL_Vertex v{};
                    v.position = {vx, vy};
                    v.color = colour;
                    vertices.push_back(v);
                }
                for (int k2 : {n, n + 1, n + 2, n, n + 2, n + 3})
                    indices.push_back(k2);
                ++statistics.glints;
            }
        }
        if (!vertices.empty()) {
            // Geometry without a texture takes the renderer's draw blend mode, so additive
            // blending is set there.
            SDL_SetRenderDrawBlendMode(target, SDL_BLENDMODE_ADD);
            RenderScale::renderGeometry(target, nullptr, vertices.data(), static_cast<int>(vertices.size()),
                                        indices.data(), static_cast<int>(indices.size()));
        }
    }
}

// Replaces whatever out held and returns the same string, so the result lives only as long as the
// caller's object.
const std::string& DayNightLighting::lightsReport(std::string& out) const {
    char line[256];
    std::snprintf(line, sizeof line, "%zu lights, %zu glowing patches, lamps at %d%%", lights.size(), patches.size(),
                  static_cast<int>(sky.night * 100));
    out = line;
    // Lists at most 40 lights, though the heading gives the full count.
    for (size_t i = 0; i < lights.size() && i < 40; ++i) {
        const Light& l = lights[i];
        std::snprintf(line, sizeof line, "\n  at %.1f,%.1f height %.1f  reach %.1f  power %.2f  rgb %d,%d,%d%s%s",
                      static_cast<double>(l.x), static_cast<double>(l.y), static_cast<double>(l.z),
                      static_cast<double>(l.reach), static_cast<double>(l.power), l.colour[0], l.colour[1], l.colour[2],
                      l.cone > 0 ? " (beam)" : "",
                      l.ground ? (l.groundLit > 0 ? " (ground, lit)" : " (ground, dark)") : "");
        out += line;
    }
    return out;
}

} // namespace kx1
