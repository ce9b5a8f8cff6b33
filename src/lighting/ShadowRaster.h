#pragma once
// Black, alpha-blended shadow geometry drawn by the processor straight into the frame's pixels, for a software
// renderer whose output surface the lighting can reach. SDL's software renderer runs each such triangle through
// its general path (a temporary picture per triangle, every pixel converted and blended one by one); these loops
// cover the same pixels with the same edge rule, interpolate alpha and texture coordinates the same way and
// blend black in place. The lit surfaces' masks are drawn the same way into the light target, in their colours.
// A texture target of a software renderer is reached through a store of the caller's:
// the rows the kept triangles reach are read into it, drawn there and written back.

#include "lighting/WorkerPool.h"

#include <SDL.h>

#include <cstddef>
#include <cstdint>
#include <exception>
#include <memory>
#include <vector>

namespace kx1 {

// The pixels of a texture target that the raster reads, shades and writes back, kept from frame to frame so that
// the flushes of a frame like the last reuse them rather than map and fault in new pages. It holds room for
// little more than the largest flush of the frame that ended last: settle(), at the end of each frame's
// shadows, gives the room back when that frame needed less than two thirds of it, and all of it after a frame
// that needed none (one drawn straight into its output surface, or without shadows).
class ShadowStore {
public:
    // Room for `count` pixels, whose values are not kept from an earlier flush.
    uint32_t* take(size_t count);
    void settle();
    void release();
    uint64_t bytes() const { return uint64_t{capacity_} * sizeof(uint32_t); }

private:
    std::unique_ptr<uint32_t[]> pixels_;
    size_t capacity_ = 0, largest_ = 0;
};

// The texels of a sprite as its texture holds them: one alpha byte each, `width` x `height`, rows packed.
struct ShadowTexels {
    std::vector<uint8_t> alpha;
    int width = 0, height = 0;
};

class ShadowRaster {
public:
    ShadowRaster() = default;
    ShadowRaster(const ShadowRaster&) = delete;
    ShadowRaster& operator=(const ShadowRaster&) = delete;
    ~ShadowRaster() {
        try {
            end();
        } catch (...) {
            // What the pool's drawing threw goes with the raster.
        }
    }
    // Takes the renderer's output surface with the render-scale layer's viewport, clip and scale; false (and
    // nothing drawn later) when the output cannot be reached. A texture target is reached only with a store, and
    // only on a software renderer: each flush then reads the pixels its triangles reach into the store and
    // writes them back, with the target's alpha blended as SDL's software blend writes it.
    bool begin(SDL_Renderer* renderer, ShadowStore* store = nullptr);
    // Draws into a picture of the caller's own (a light target read back) from its top left at scale 1, with
    // its alpha blended as SDL's software blend writes a texture target's: what the renderer's draws would have
    // left in that target. The picture must stay until end().
    bool beginPixels(SDL_Surface* picture);
    // Gives the surface back; the renderer's own later draws land over what was drawn here.
    void end();
    // As end(), with what was kept for an output surface drawn on the worker pool while the caller goes on with
    // work that neither draws on that output nor uses this raster: finish() (or end() or begin()) waits for it.
    void endLater();
    void finish();
    // Drops what was kept without drawing it and gives the target back: after a failure part way.
    void abandon() noexcept;
    bool active() const { return reachable_; }

    // Triangles (indices in threes) of untextured vertices in the renderer's logical units: black with the
    // vertices' alpha.
    void shade(const SDL_Vertex* vertices, const int* indices, size_t indexCount);
    // The quad of four textured vertices (triangles 0-1-2 and 0-2-3): black with the texel's alpha times the
    // vertices' alpha.
    void shadeSprite(const SDL_Vertex (&quad)[4], const ShadowTexels& texels);
    // The same two, kept until flush() (shade and shadeSprite flush at once). flush() draws what was kept in
    // order; when there is much of it, over the worker pool in bands of rows: each band draws every kept triangle
    // that reaches it, in order, within its rows, so that every pixel takes the same blends in the same order.
    // The texels must live until the flush; end() flushes.
    void queue(const SDL_Vertex* vertices, const int* indices, size_t indexCount);
    void queueSprite(const SDL_Vertex (&quad)[4], const ShadowTexels& texels);
    // A convex polygon of textured vertices, as a fan from its first corner, whose texels are white where their
    // alpha is above 0 (a silhouette mask): the vertices' colour modulated by the texel and blended as SDL's
    // software renderer blends a textured triangle.
    void queuePainted(const SDL_Vertex* polygon, size_t count, const ShadowTexels& texels);
    void flush();
    // What the raster's working lists keep between uses (kept so that a raster used every frame reuses them),
    // and giving it back.
    uint64_t heldBytes() const;
    void release();

private:
    struct Corner {
        int x = 0, y = 0; // output pixels, in halves
        int u = 0, v = 0; // texels
        int alpha = 0;
        int colour[3] = {0, 0, 0}; // red, green and blue, for painted triangles
    };
    Corner corner(const SDL_Vertex& v, const ShadowTexels* texels) const;
    struct Queued {
        Corner corners[3];
        const ShadowTexels* texels;
        bool painted = false;
    };
    void triangle(const Queued& q) { triangle(q, clip_); }
    // Draws only within `clip`; touches nothing but the pixels, so that bands of rows may run at once.
    void triangle(const Queued& q, const SDL_Rect& clip);
    template <bool Painted>
    void triangle(Corner a, Corner b, Corner c, const ShadowTexels* texels, const SDL_Rect& clip);

    std::vector<Queued> queued_;
    std::vector<uint32_t> bandStart_, bandTriangles_;
    // A texture target's tiles that kept triangles reach, their runs along each band of rows (bandSpans_[b] is
    // the first of band b) and where each run starts in the store.
    static constexpr int kTileW = 32, kTileH = 16;
    std::vector<uint8_t> tiles_;
    std::vector<SDL_Rect> spans_;
    std::vector<size_t> bandSpans_, spanStart_;

    bool beginTexture(SDL_Renderer* renderer, ShadowStore* store);
    void setFormat(const SDL_PixelFormat& format);
    void setClip(SDL_Renderer* renderer, int outputW, int outputH);
    void drawKept();
    // The pixel (x, y) of the output, in the surface or in the store, and the step to the pixel below it (which
    // stays within the store's span down to the end of the band).
    uint32_t* pixelAt(int x, int y, int& stride) const;

    // The kept triangles being drawn on the pool, and what that drawing threw.
    PoolTask later_;
    std::exception_ptr laterError_;

    bool reachable_ = false;
    SDL_Surface* surface_ = nullptr;
    // A texture target: its renderer and the store.
    SDL_Renderer* renderer_ = nullptr;
    SDL_Texture* texture_ = nullptr;
    uint32_t format_ = 0;
    ShadowStore* store_ = nullptr;
    uint32_t* storePixels_ = nullptr; // the store's room taken by the flush
    uint32_t* pixels_ = nullptr;      // an output surface's
    int pitch_ = 0;                   // in pixels
    uint32_t alphaMask_ = 0;          // a texture target's alpha, blended as SDL blends it (0: kept as it is)
    int alphaShift_ = 24;
    bool locked_ = false;
    SDL_Rect clip_{};
    float scaleX_ = 1, scaleY_ = 1;
    int originX_ = 0, originY_ = 0;
    uint32_t keepMask_ = 0;      // the bits of a pixel that blending black leaves (alpha or unused)
    int shifts_[3] = {16, 8, 0}; // of red, green and blue
};

} // namespace kx1
