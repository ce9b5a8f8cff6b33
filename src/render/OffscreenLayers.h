#pragma once
// Offscreen layers: a costly picture (the insides of a tank) rendered once into a pooled render-target texture
// and then drawn again as one textured quad while its layer lives. And `uploadTexture`, the program's single
// entry for writing pixels into an existing texture, with the checks of the own batched upload path of SDL's
// GPU renderer (absent on this platform, so the plain update is the one taken).
//
// Main thread only: the pool and its counters are unguarded process-wide state.

#include <SDL.h>

#include <cstdint>
#include <functional>
#include <optional>

namespace kx1 {

// The zoom at which the world last drew its map; written by the world's draw.
extern float drawnZoom;

struct OffscreenLayerStats {
    uint64_t renders = 0; // pictures rendered into a layer
    uint64_t draws = 0;   // layer textures drawn
    uint64_t peak = 0;    // highest pool total in bytes
};

// A picture to render into a layer: draws with the renderer's current state.
struct LayerDrawable {
    std::function<void(SDL_Renderer*)> draw;
};

// One layer. Pool entries carry a generation, and a layer finds its texture only through the entry of its
// generation: once the pool has been released the layer answers false and never touches the old texture.
class GpuTankLayer {
public:
    GpuTankLayer() = default;
    GpuTankLayer(const GpuTankLayer&) = delete;
    GpuTankLayer& operator=(const GpuTankLayer&) = delete;
    // Sets its pool entry free (the texture stays pooled for reuse); nothing when the entry is gone.
    ~GpuTankLayer();

    // The first call renders the picture into the layer, every call draws the layer; false: the caller draws
    // the picture itself (zoom above 1.001, a render scale other than 1, a target or size the pool refuses).
    bool render(SDL_Renderer* renderer, const LayerDrawable& d);

    SDL_Texture* texture = nullptr; // pooled, not owned; null until rendered and after a failure
    bool rendered = false;
    uint64_t bytes = 0;

    static constexpr uint64_t kLayerLimit = 32ull << 20;
    static constexpr uint64_t kPoolLimit = 64ull << 20;

private:
    uint64_t generation_ = 0; // of the pool entry holding `texture`; 0: none
};

// Destroys every pooled texture of the renderer, in use or not; called before the renderer goes.
void releaseOffscreenLayers(SDL_Renderer* renderer);
void resetOffscreenLayerStats();
OffscreenLayerStats offscreenLayerStats();
// The pool's total bytes and entry count (for checks).
uint64_t offscreenLayerBytes();
size_t offscreenLayerCount();

// Writes pixels into an existing texture: the own upload, else Direct3D 11's update, else SDL's update.
bool uploadTexture(SDL_Renderer* renderer, SDL_Texture* texture, const SDL_Rect* rect, const void* pixels, int pitch);
// The own upload of SDL's GPU renderer; false here, where no such renderer exists.
bool ownUploadTexture(SDL_Renderer* renderer, SDL_Texture* texture, const SDL_Rect* rect, const void* pixels,
                      int pitch);
// A texture made by the own upload path; null lets SDL make it (always, here).
SDL_Texture* ownTextureFromSurface(SDL_Renderer* renderer, SDL_Surface* surface);
// Submits the pending own-upload batch; nothing is ever pending here.
void releaseOwnUploadBuffer();

namespace OwnUpload {

// The region an own upload writes: the rectangle, or the whole texture without one; none when it does not lie
// wholly inside the texture or is empty (the next path then clips or refuses).
std::optional<SDL_Rect> region(int textureW, int textureH, const SDL_Rect* rect);
// Bytes of one upload in the transfer buffer: rows padded to 64 pixels, the block to 512 bytes, counted in 64
// bits; none above 256 MiB.
std::optional<uint64_t> blockSize(int w, int h);
constexpr uint64_t kMaxBlock = 256ull << 20;
constexpr uint64_t kMinBuffer = 16ull << 20;

// Where an upload of `size` bytes goes: behind the pending batch when it fits, else the batch is submitted
// first and the upload starts a new one at offset 0 in a buffer of `capacity` bytes (kept when big enough).
struct Placement {
    bool submitFirst = false;
    uint64_t capacity = 0;
    uint64_t offset = 0;
};
Placement place(uint64_t capacity, uint64_t pending, uint64_t size);

} // namespace OwnUpload

} // namespace kx1
