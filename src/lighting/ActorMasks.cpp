// The silhouettes of actor frames packed into atlas pages for the surface lighting: shelf packing with a
// 2-pixel gap, at most four pages, the least recently used page (never the first) recycled whole.

#include "lighting/DayNightLighting.h"
#include "render/OffscreenLayers.h"
#include "worldcore/WorldRenderer.h"

#include <SDL.h>

#include <algorithm>
#include <vector>

namespace kx1 {

namespace {

// Turns the opaque pixels of an actor's current frame into a white cell of an atlas texture and
// reports where that cell lies in the atlas and on screen. actorMask first asks atlasPage, which
// creates the first page on demand and so fixes the atlas size and the renderer that later uploads
// use. A surface already in `masks` is only looked up; a new one needs a page with room, an added
// page or a recycled one. Page clears and cell uploads are repeated through mirrorMasks, which
// keeps a CPU copy of the alpha for a software renderer.
constexpr int kPageSide = 2048;
constexpr int kMaxPages = 4;

bool upload(SDL_Renderer* renderer, SDL_Texture* texture, const SDL_Rect* rect, const void* pixels, int pitch) {
    return uploadTexture(renderer, texture, rect, pixels, pitch);
}

// A cleared static texture of the atlas; the first pixel set when `whiteTexel`.
SDL_Texture* makePage(SDL_Renderer* renderer, int side, bool whiteTexel) {
    if (!renderer)
        return nullptr;
    SDL_Texture* texture = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, side, side);
    if (!texture)
        return nullptr;
    // Cleared a 2048-pixel band at a time, so that a 4096 page needs no 64 MB buffer.
    const int band = std::min(side, kPageSide);
    std::vector<uint32_t> zeros(static_cast<size_t>(side) * static_cast<size_t>(band), 0u);
    for (int y = 0; y < side; y += band) {
        if (whiteTexel && y == 0)
            zeros[0] = 0xffffffffu;
        const SDL_Rect rect{0, y, side, std::min(band, side - y)};
        if (!upload(renderer, texture, &rect, zeros.data(), side * 4)) {
            SDL_DestroyTexture(texture);
            return nullptr;
        }
        // The buffer is reused for the next band, so the white pixel must go, or a 4096 page would
        // get a second one at (0, 2048).
        zeros[0] = 0;
    }
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(texture, SDL_ScaleModeNearest);
    return texture;
}

} // namespace

// A 4096 texture holds all four 2048 pages as quadrants, so masks on different pages share one
// texture. Otherwise each page is a texture of its own.
int maskAtlasSide(bool haveRenderer, int maxTextureSize) {
    return haveRenderer && maxTextureSize >= 4096 ? 4096 : 2048;
}

SDL_Texture* DayNightLighting::atlasPage() {
    if (maskPages.empty()) {
        int maximum = 0;
        SDL_RendererInfo info{};
        if (renderer && SDL_GetRendererInfo(renderer, &info) == 0)
            maximum = std::min(info.max_texture_width, info.max_texture_height);
        // If the renderer is missing or its limits can't be read, `maximum` stays 0 and the side
        // falls back to 2048. The size is set before the texture is made, so actorMask can divide
        // by it even when that fails.
        maskAtlasSize = maskAtlasSide(renderer != nullptr, maximum);
        SDL_Texture* texture = makePage(renderer, maskAtlasSize, true);
        if (!texture)
            return nullptr;
        // Must be set before the mirrorMasks calls below, which return at once without it.
        maskRenderer = renderer;
        maskPages.push_back({texture});
        const uint32_t white = 0xffffffffu;
        mirrorMasks(texture, {0, 0, maskAtlasSize, maskAtlasSize}, nullptr, 0);
        mirrorMasks(texture, {0, 0, 1, 1}, &white, 4);
    }
    maskPages[0].lastUsed = frameCounter;
    return maskPages[0].texture;
}

// Copies the alpha of a texture rectangle into `maskTexels`, for a software renderer only; with
// other renderers it does nothing. `pitch` is in bytes and `pixels` points at the rectangle's own
// top left corner, while the loops clip to the texture, hence the subtraction of rect.x and
// rect.y.
void DayNightLighting::mirrorMasks(SDL_Texture* texture, const SDL_Rect& rect, const uint32_t* pixels, int pitch) {
    if (!texture || !maskRenderer)
        return;
    int side = 0;
    SDL_RendererInfo info;
    if (SDL_GetRendererInfo(maskRenderer, &info) != 0 || !(info.flags & SDL_RENDERER_SOFTWARE) ||
        SDL_QueryTexture(texture, nullptr, nullptr, &side, nullptr) != 0)
        return;
    ShadowTexels& t = maskTexels[texture];
    if (t.width != side) {
        t.width = t.height = side;
        t.alpha.assign(static_cast<size_t>(side) * static_cast<size_t>(side), 0);
    }
    // Without pixels the rectangle is cleared.
    for (int y = std::max(0, rect.y); y < std::min(side, rect.y + rect.h); ++y)
        for (int x = std::max(0, rect.x); x < std::min(side, rect.x + rect.w); ++x) {
            const uint32_t texel = pixels
                                       ? *reinterpret_cast<const uint32_t*>(reinterpret_cast<const uint8_t*>(pixels) +
                                                                            static_cast<ptrdiff_t>(y - rect.y) * pitch +
                                                                            static_cast<ptrdiff_t>(x - rect.x) * 4)
                                       : 0u;
            t.alpha[static_cast<size_t>(y) * static_cast<size_t>(side) + static_cast<size_t>(x)] =
                static_cast<uint8_t>(texel >> 24);
        }
}

DayNightLighting::MaskRef DayNightLighting::actorMask(const Instance& instance, const WorldRenderer& frameView) {
    MaskRef out;
    out.texture = atlasPage();
    // The centre of texel (0, 0), the white one. An instance without art returns with this, so
    // sampling there gives full coverage.
    out.u = out.v = 0.5f / static_cast<float>(maskAtlasSize);
    if (!instance.art)
        return out;
    out.hasArt = true;
    // The instance keeps the frame it was asked for; the image is that of the wrapped frame.
    const int frame = wrapActorFrame(instance.frame, instance.art->maxFrames);
    const Animation::LightingFrame image = instance.art->lightingFrame(actorFacing(instance, frameView), frame);
    SDL_Surface* surface = image.surface;
    if (!surface || !out.texture) {
        out.texture = nullptr;
        return out;
    }
    const auto screen = frameView.worldToScreen(instance.x, instance.y, instance.z);
    // A mirrored frame measures its origin from the right edge. With a width of 40, originX 10 and
    // screen.x 100, the plain frame starts at 90 and the mirrored one at 100 + 10 - 40 = 70.
    out.left = image.mirrored ? screen.x + image.originX - surface->w : screen.x - image.originX;
    out.top = screen.y - image.originY;
    out.width = static_cast<float>(surface->w);
    out.height = static_cast<float>(surface->h);
    out.mirrored = image.mirrored;
    // Frames wholly outside the view leave before they can take atlas room. `hasArt` stays true
    // with a null texture, which tells this case from an instance without art.
    if (out.left + out.width < 0 || out.left > viewWidth || out.top + out.height < 0 || out.top > viewHeight) {
        out.texture = nullptr;
        return out;
    }
    auto placed = masks.find(surface);
    if (placed == masks.end()) {
        const int cellW = surface->w + 4, cellH = surface->h + 4;
        // A recycled page starts its cells at 4, so 2044 is the largest side that still ends
        // within 2048.
        if (cellW > kPageSide - 4 || cellH > kPageSide - 4) {
            out.texture = nullptr;
            return out;
        }
        int page = -1;
        for (size_t i = 0; i < maskPages.size() && page < 0; ++i) {
            MaskPage& p = maskPages[i];
            // A cell that would cross the right edge opens a new shelf below the tallest cell of
            // the current one: at cursorX 2000 a cell 68 wide would end at 2068. The cursor moves
            // even if the page then proves too short for the cell.
            if (p.cursorX + cellW > kPageSide) {
                p.cursorX = 4;
                p.shelfY += p.shelfHeight;
                p.shelfHeight = 0;
            }
            if (p.shelfY + cellH <= kPageSide)
                page = static_cast<int>(i);
        }
        if (page < 0) {
            SDL_Texture* added = nullptr;
            if (maskPages.size() < kMaxPages) {
                // In a 4096 atlas the added page is just the next quadrant of the first texture,
                // which makePage has already cleared.
                added = maskAtlasSize == 4096 ? maskPages[0].texture : makePage(maskRenderer, kPageSide, false);
                if (added && added != maskPages[0].texture)
                    mirrorMasks(added, {0, 0, kPageSide, kPageSide}, nullptr, 0);
            }
            if (added) {
                maskPages.push_back({added});
                page = static_cast<int>(maskPages.size()) - 1;
            } else {
                if (maskPages.size() < 2) {
                    out.texture = nullptr;
                    return out;
                }
                for (size_t i = 1; i < maskPages.size(); ++i) {
                    // Masks handed out earlier in this frame may still point into such a page, so
                    // overwriting it would change their silhouettes. If all the later pages are in
                    // use, the actor gets no mask this time.
                    if (maskPages[i].lastUsed == frameCounter)
                        continue;
                    if (page < 0 || maskPages[i].lastUsed < maskPages[static_cast<size_t>(page)].lastUsed)
                        page = static_cast<int>(i);
                }
                if (page < 0) {
                    out.texture = nullptr;
                    return out;
                }
                // The placements must go together with the page's contents; a surface left in the
                // map would be found again and shown with another actor's pixels.
                std::erase_if(masks, [page](const auto& entry) { return entry.second.page == page; });
                MaskPage& p = maskPages[static_cast<size_t>(page)];
                p.cursorX = 4;
                p.shelfY = 4;
                p.shelfHeight = 0;
            }
        }
        MaskPage& p = maskPages[static_cast<size_t>(page)];
        const int offsetX = maskAtlasSize == 4096 ? (page % 2) * kPageSide : 0;
        const int offsetY = maskAtlasSize == 4096 ? (page / 2) * kPageSide : 0;
        std::vector<uint32_t> cell(static_cast<size_t>(cellW) * static_cast<size_t>(cellH), 0u);
        if (SDL_MUSTLOCK(surface))
            SDL_LockSurface(surface);
        const auto* pixels = static_cast<const uint8_t*>(surface->pixels);
        const int bytes = surface->format->BytesPerPixel;
        // Any alpha above 0 becomes solid white, so soft edges count as fully covered. A surface
        // that isn't 4 bytes per pixel leaves the cell empty.
        for (int row = 0; row < surface->h && pixels && bytes == 4; ++row) {
            const auto* line = reinterpret_cast<const uint32_t*>(pixels + static_cast<size_t>(row) * surface->pitch);
            for (int column = 0; column < surface->w; ++column) {
                Uint8 r, g, b, a;
                SDL_GetRGBA(line[column], surface->format, &r, &g, &b, &a);
                if (a > 0)
                    cell[static_cast<size_t>(row + 2) * cellW + static_cast<size_t>(column + 2)] = 0xffffffffu;
            }
        }
        if (SDL_MUSTLOCK(surface))
            SDL_UnlockSurface(surface);
        if (image.shadowSpans) {
            const uint64_t area = static_cast<uint64_t>(surface->w) * static_cast<uint64_t>(surface->h);
            for (uint64_t run : *image.shadowSpans) {
                // A run packs its first pixel in the high 32 bits and its length in the low 32,
                // counted row by row. In a surface 40 wide, start 85 and length 3 clear row 2,
                // columns 5 to 7. The end is clipped to the surface so that a long run can't write
                // past the cell.
                const uint64_t start = run >> 32, end = std::min(area, start + (run & 0xffffffffu));
                for (uint64_t k = start; k < end; ++k) {
                    const uint64_t row = k / static_cast<uint64_t>(surface->w), column = k % surface->w;
                    cell[(row + 2) * cellW + column + 2] = 0;
                }
            }
        }
        const SDL_Rect rect{offsetX + p.cursorX, offsetY + p.shelfY, cellW, cellH};
        // On failure nothing is recorded and the cursor stays put, so the next request for this
        // surface tries again.
        if (!upload(maskRenderer, p.texture, &rect, cell.data(), cellW * 4)) {
            out.texture = nullptr;
            return out;
        }
        mirrorMasks(p.texture, rect, cell.data(), cellW * 4);
        placed = masks.emplace(surface, MaskPlacement{page, rect.x + 2, rect.y + 2, surface->w, surface->h}).first;
        p.cursorX += cellW;
        p.shelfHeight = std::max(p.shelfHeight, cellH);
    }
    MaskPage& p = maskPages[static_cast<size_t>(placed->second.page)];
    p.lastUsed = frameCounter;
    out.texture = p.texture;
    const float size = static_cast<float>(maskAtlasSize);
    // A 1/256-texel nudge: at zoom 0.5 every pixel centre would otherwise fall on a texel corner, where a nearest
    // lookup may go either way between two draws of the same surface.
    out.u = (static_cast<float>(placed->second.x) + 1.0f / 256) / size;
    out.v = (static_cast<float>(placed->second.y) + 1.0f / 256) / size;
    // The extent is positive for a mirrored frame too; only `mirrored` tells the caller to flip
    // it.
    out.du = static_cast<float>(placed->second.width) / size;
    out.dv = static_cast<float>(placed->second.height) / size;
    return out;
}

} // namespace kx1
