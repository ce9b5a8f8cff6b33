/*
 * Makes SDL textures whose storage is BC7 blocks and keeps, per renderer, whether that works. A
 * surface goes through encodeBc7, which pads it to whole blocks, then createTexture, which
 * replaces an ordinary SDL texture's image through raw OpenGL, then tagCompressed, which records
 * the padding. available answers from a mutex-guarded cache that createTexture turns off through
 * logOnce when an upload fails. Raw OpenGL calls need the renderer's context current, while
 * encodeBc7 touches neither renderer nor cache. check runs the whole path and compares what the
 * card draws with the decoder's result.
 */
#include "render/GpuCompressed.h"

#include "render/Bc7Encoder.h"
#include "render/Handles.h"
#include "render/RenderScale.h"
#include "render/RenderTargetGuard.h"
#include "render/TextureTags.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <unordered_map>

namespace kx1 {

namespace GpuCompressed {

namespace {

constexpr unsigned kCompressedRgbaBptc = 0x8E8C; // GL_COMPRESSED_RGBA_BPTC_UNORM
constexpr unsigned kTexture2D = 0x0DE1;          // GL_TEXTURE_2D

using CompressedTexImage2D = void (*)(unsigned target, int level, unsigned internalFormat, int width, int height,
                                      int border, int imageSize, const void* data);
using GetError = unsigned (*)();

// The name is kept beside the answer so that a hit counts only if the renderer at this address
// still reports the same name.
struct Entry {
    std::string name;
    bool available = false;
};

// The mutex guards the map and the entries in it. It is not recursive, so nothing may destroy a
// renderer while holding it: the watcher in cache() locks it too.
struct Cache {
    std::mutex mutex;
    std::unordered_map<SDL_Renderer*, Entry> renderers;
};

Cache& cache() {
    static Cache c;
    // A renderer that goes takes its answer along: another one may get its address.
    static const int watch = RenderScale::watchRenderers([](SDL_Renderer* gone) {
        std::lock_guard<std::mutex> lock(c.mutex);
        c.renderers.erase(gone);
    });
    (void)watch;
    return c;
}

// Either pointer stays null when the lookup finds nothing, so both are tested before use.
struct GlFunctions {
    CompressedTexImage2D compressedTexImage2D = nullptr;
    GetError getError = nullptr;
};

// Looked up once, on the first test on an OpenGL renderer (main thread, its context current).
const GlFunctions& glFunctions() {
    static const GlFunctions f = [] {
        GlFunctions g;
        g.compressedTexImage2D =
            reinterpret_cast<CompressedTexImage2D>(SDL_GL_GetProcAddress("glCompressedTexImage2D"));
        g.getError = reinterpret_cast<GetError>(SDL_GL_GetProcAddress("glGetError"));
        return g;
    }();
    return f;
}

// An empty function means that available asks SDL instead.
std::function<bool(const char*)>& extensionQuery() {
    static std::function<bool(const char*)> query;
    return query;
}

// Empty on failure, which matches no back end and so reads as not available.
std::string rendererName(SDL_Renderer* renderer) {
    RendererInfo info;
    if (getRendererInfo(renderer, &info) != 0 || !info.name)
        return {};
    return info.name;
}

// Rounds up to the next multiple of 4: 30 gives 33 / 4 * 4 = 32, 22 gives 24, and 32 stays 32.
int paddedSize(int size) {
    return (size + 3) / 4 * 4;
}

// Draws the whole of `texture` (w x h, no blending, nearest) into a new target of the same size and reads
// it back as bytes R, G, B, A. False with SDL's error when the read fails.
bool drawAndRead(SDL_Renderer* renderer, SDL_Texture* texture, SDL_Texture* target, int w, int h,
                 std::vector<uint8_t>& out) {
    // The guard is made before the target changes, so that the caller's target comes back on both
    // outcomes.
    RenderTargetGuard guard(renderer);
    RenderScale::setRenderTarget(renderer, target);
    RenderScale::setScale(renderer, 1.0f, 1.0f);
    // Blending would mix the alpha ramp into the target and filtering would mix neighbours; either
    // would hide or fake a difference from the decoder. This overrides the modes tagCompressed
    // set.
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_NONE);
    SDL_SetTextureScaleMode(texture, SDL_ScaleModeNearest);
    const SDL_Rect rect{0, 0, w, h};
    RenderScale::renderTexture(renderer, texture, &rect, &rect);
    out.assign(static_cast<size_t>(w) * h * 4, 0);
    return RenderScale::readPixels(renderer, &rect, SDL_PIXELFORMAT_ABGR8888, out.data(), w * 4) == 0;
}

// A fixed seed gives the same picture and the same random blocks on every run, so a failure in
// check can be repeated. Callers take the high bits, as the low bits of such a generator repeat
// with short periods.
struct Generator {
    uint32_t state = 12345;
    uint32_t next() {
        state = state * 1664525u + 1013904223u;
        return state;
    }
};

// The padding counts let size queries report the picture rather than its padded storage: a 30 x 22
// picture in 32 x 24 storage is tagged with 2 and 2.
void tagCompressed(SDL_Texture* texture, int factor, int padColumns, int padRows) {
    setTextureScaleInfo(texture, factor, padColumns, padRows, textureFlagCompressed);
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(texture, SDL_ScaleModeLinear);
}

} // namespace

// The lock is dropped between lookup and test, so the OpenGL calls run without it. A "no" is
// cached like a "yes", so a path switched off by logOnce stays off until the renderer goes, its
// name changes or forgetRenderers runs.
bool available(SDL_Renderer* renderer) {
    if (!renderer)
        return false;
    const std::string name = rendererName(renderer);
    Cache& c = cache();
    {
        std::lock_guard<std::mutex> lock(c.mutex);
        auto it = c.renderers.find(renderer);
        if (it != c.renderers.end() && it->second.name == name)
            return it->second.available;
    }
    bool yes = false;
    if (name == "opengl") {
        const GlFunctions& gl = glFunctions();
        const char* extension = "GL_ARB_texture_compression_bptc";
        const bool has =
            extensionQuery() ? extensionQuery()(extension) : SDL_GL_ExtensionSupported(extension) == SDL_TRUE;
        // A function address alone proves nothing, since some drivers return one for calls they
        // lack; the extension has to be reported as well.
        yes = gl.compressedTexImage2D && gl.getError && has;
    }
    {
        std::lock_guard<std::mutex> lock(c.mutex);
        c.renderers[renderer] = Entry{name, yes};
    }
    SDL_Log("[GpuCompressed] %s: %s", name.c_str(),
            yes ? "zoomed-in HD art held compressed (BC7)" : "no BC7 here - uncompressed");
    return yes;
}

// Acts only on an entry that still says available, which is what limits the message to one. A
// renderer that available was never asked about has no entry and is left as it is.
void logOnce(SDL_Renderer* renderer, const char* reason) {
    Cache& c = cache();
    std::lock_guard<std::mutex> lock(c.mutex);
    auto it = c.renderers.find(renderer);
    if (it == c.renderers.end() || !it->second.available)
        return;
    it->second.available = false;
    SDL_Log("[GpuCompressed] %s: %s - zoomed-in HD art stays uncompressed", it->second.name.c_str(), reason);
}

// On failure `out` is untouched, because its fields are filled only after the last step that can
// fail here. It owns its blocks afterwards and keeps nothing of the surface.
bool encodeBc7(SDL_Surface* surface, bool best, HdArt::Blocks* out, int threads) {
    if (!surface || !out || surface->w < 1 || surface->h < 1)
        return false;
    SDL_Surface* converted = nullptr;
    // The encoder is fed bytes in the order R, G, B, A, which is ABGR8888 on a little-endian
    // machine. Other formats go through a temporary copy that each later path must free.
    if (surface->format->format != SDL_PIXELFORMAT_ABGR8888) {
        converted = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_ABGR8888, 0);
        if (!converted)
            return false;
    }
    SDL_Surface* source = converted ? converted : surface;
    const int w = source->w, h = source->h;
    const int pw = paddedSize(w), ph = paddedSize(h);
    std::vector<uint8_t> pixels(static_cast<size_t>(pw) * ph * 4, 0);
    const bool lock = SDL_MUSTLOCK(source);
    if (lock && SDL_LockSurface(source) != 0) {
        SDL_FreeSurface(converted);
        return false;
    }
    // Rows past the end read the last real row, and columns past the end repeat the last pixel.
    // With 30 x 22, rows 22 and 23 copy row 21, and columns 30 and 31 copy column 29. Zeroed
    // padding would instead pull black, transparent pixels into the edge blocks and spoil the
    // picture's own border.
    for (int y = 0; y < ph; ++y) {
        const uint8_t* row = static_cast<const uint8_t*>(source->pixels) +
                             static_cast<size_t>(std::min(y, h - 1)) * static_cast<size_t>(source->pitch);
        uint8_t* dst = &pixels[static_cast<size_t>(y) * pw * 4];
        std::memcpy(dst, row, static_cast<size_t>(w) * 4);
        for (int x = w; x < pw; ++x)
            std::memcpy(dst + x * 4, row + (w - 1) * 4, 4);
    }
    if (lock)
        SDL_UnlockSurface(source);
    // Freeing null is harmless when no conversion was made. `source` may dangle from here on, so
    // only the copied sizes and pixels are used below.
    SDL_FreeSurface(converted);

    out->width = w;
    out->height = h;
    out->paddedWidth = pw;
    out->paddedHeight = ph;
    out->bestQuality = best ? 1 : 0;
    // A BC7 block is 16 bytes for 4 x 4 pixels, one byte per pixel, so the byte count equals the
    // padded area: 32 x 24 gives 768 bytes, or 48 blocks.
    out->blocks.assign(static_cast<size_t>(pw) * ph, 0);
    Bc7Encoder::encode(pixels.data(), pw, ph, pw * 4, out->blocks.data(), threads, best);
    return true;
}

SDL_Texture* createTexture(SDL_Renderer* renderer, int paddedWidth, int paddedHeight,
                           const std::vector<uint8_t>& blocks) {
    // A stale or foreign record would make the driver refuse the upload, which would switch the compressed
    // path off for the whole run: such input is no texture, and says nothing about the driver.
    if (!renderer || paddedWidth < 4 || paddedHeight < 4 || paddedWidth % 4 != 0 || paddedHeight % 4 != 0 ||
        blocks.size() != static_cast<size_t>(paddedWidth) * static_cast<size_t>(paddedHeight))
        return nullptr;
    // SDL creates the texture object and its own bookkeeping at the padded size; the upload below
    // then redefines level 0 with compressed storage. The texture must stay static and never be
    // updated through SDL with plain pixels.
    SDL_Texture* texture =
        SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, paddedWidth, paddedHeight);
    if (!texture)
        return nullptr;
    // The OpenGL functions are looked up only with an OpenGL context current.
    if (rendererName(renderer) != "opengl") {
        SDL_DestroyTexture(texture);
        return nullptr;
    }
    const GlFunctions& gl = glFunctions();
    float texW = 0, texH = 0;
    // Binding flushes the renderer's queued drawing first, then binds the texture's own name.
    if (!gl.compressedTexImage2D || !gl.getError || bindGlTexture(texture, &texW, &texH) != 0) {
        SDL_DestroyTexture(texture);
        return nullptr;
    }
    // SDL reports 1.0 x 1.0 as the extent of a plain 2D texture, and the size in pixels for a
    // rectangle texture, which cannot take this upload.
    if (texW != 1.0f || texH != 1.0f) {
        unbindGlTexture(texture);
        logOnce(renderer, "textures here aren't plain 2D ones");
        SDL_DestroyTexture(texture);
        return nullptr;
    }
    // OpenGL keeps old errors until they are read, and one left by earlier drawing would be blamed
    // on this upload. The limit of 64 keeps a context that reports errors endlessly from hanging
    // the loop.
    for (int guard = 0; guard < 64 && gl.getError() != 0; ++guard) {
    }
    gl.compressedTexImage2D(kTexture2D, 0, kCompressedRgbaBptc, paddedWidth, paddedHeight, 0,
                            static_cast<int>(blocks.size()), blocks.data());
    // Read before unbinding, so that the error can only come from the upload.
    const unsigned error = gl.getError();
    unbindGlTexture(texture);
    if (error != 0) {
        logOnce(renderer, "the driver didn't take the compressed texture");
        SDL_DestroyTexture(texture);
        return nullptr;
    }
    return texture;
}

// Availability is asked first so that no time goes into encoding blocks that cannot be uploaded,
// and again before the upload. The surface is only read and remains the caller's.
SDL_Texture* encodeAndCreate(SDL_Renderer* renderer, SDL_Surface* surface, int factor, bool best) {
    if (!available(renderer))
        return nullptr;
    HdArt::Blocks record;
    if (!encodeBc7(surface, best, &record, 0) || record.blocks.empty() || !available(renderer))
        return nullptr;
    SDL_Texture* texture = createTexture(renderer, record.paddedWidth, record.paddedHeight, record.blocks);
    if (texture)
        tagCompressed(texture, factor, record.paddedWidth - record.width, record.paddedHeight - record.height);
    return texture;
}

// The padding is worked out from the record's two sizes, so its width and height must be those of
// the picture before padding.
SDL_Texture* createFromBlocks(SDL_Renderer* renderer, const HdArt::Blocks& blocks, int factor) {
    if (blocks.blocks.empty() || !available(renderer))
        return nullptr;
    SDL_Texture* texture = createTexture(renderer, blocks.paddedWidth, blocks.paddedHeight, blocks.blocks);
    if (texture)
        tagCompressed(texture, factor, blocks.paddedWidth - blocks.width, blocks.paddedHeight - blocks.height);
    return texture;
}

// The steps build on each other: `decoded` from the first is the reference for the second and
// third. Without BC7 on this renderer the result is empty once the encoder's own checks pass, so
// empty does not prove that the card was tested.
std::string check(SDL_Renderer* renderer) {
    // Neither side is a multiple of 4, so the padding is exercised too: 2 columns and 2 rows.
    constexpr int W = 30, H = 22, PW = 32, PH = 24;
    SDL_Surface* picture = SDL_CreateRGBSurfaceWithFormat(0, W, H, 32, SDL_PIXELFORMAT_ABGR8888);
    if (!picture)
        return "no surface";
    Generator gen;
    for (int y = 0; y < H; ++y) {
        uint8_t* row = static_cast<uint8_t*>(picture->pixels) + static_cast<size_t>(y) * picture->pitch;
        for (int x = 0; x < W; ++x) {
            // Noise from -8 to 7, the same for red and green, so that the blocks are not perfectly
            // smooth. Only the low end needs the clamp: red peaks at 8 * 29 + 7 = 239.
            const int n = static_cast<int>(gen.next() >> 28) - 8;
            uint8_t* p = row + x * 4;
            p[0] = static_cast<uint8_t>(std::clamp(8 * x + n, 0, 255));
            p[1] = static_cast<uint8_t>(std::clamp(11 * y + n, 0, 255));
            p[2] = static_cast<uint8_t>(200 - 3 * x - 2 * y);
            // Alpha is 0 for the first five columns, climbs through 42, 84, 126, 168 and 210, then
            // stays 255, so blocks with mixed alpha occur.
            p[3] = static_cast<uint8_t>(x < 5 ? 0 : x < 10 ? 42 * (x - 4) : 255);
        }
    }
    auto source = [&](int x, int y) {
        return static_cast<const uint8_t*>(picture->pixels) + static_cast<size_t>(y) * picture->pitch + x * 4;
    };
    // Frees the picture on each of the many returns below.
    struct Free {
        SDL_Surface* s;
        ~Free() { SDL_FreeSurface(s); }
    } freePicture{picture};

    // 1. The encoder, on one thread at best quality, over the padded picture.
    std::vector<uint8_t> padded(static_cast<size_t>(PW) * PH * 4);
    for (int y = 0; y < PH; ++y)
        for (int x = 0; x < PW; ++x)
            std::memcpy(&padded[(static_cast<size_t>(y) * PW + x) * 4], source(std::min(x, W - 1), std::min(y, H - 1)),
                        4);
    std::vector<uint8_t> blocks(static_cast<size_t>(PW) * PH);
    Bc7Encoder::encode(padded.data(), PW, PH, PW * 4, blocks.data(), 1, true);
    std::vector<uint8_t> decoded(static_cast<size_t>(PW) * PH * 4);
    for (int by = 0; by < PH / 4; ++by)
        for (int bx = 0; bx < PW / 4; ++bx) {
            uint8_t px[64];
            if (!Bc7Encoder::decodeBlock(&blocks[16 * (static_cast<size_t>(by) * (PW / 4) + bx)], px))
                return "a block isn't mode 6";
            for (int row = 0; row < 4; ++row)
                std::memcpy(&decoded[(static_cast<size_t>(by * 4 + row) * PW + bx * 4) * 4], px + row * 16, 16);
        }

    // 2. Quality over the picture's own area.
    double sum = 0;
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x)
            for (int c = 0; c < 4; ++c) {
                const double d = source(x, y)[c] - decoded[(static_cast<size_t>(y) * PW + x) * 4 + c];
                sum += d * d;
            }
    // 65025 is 255 squared. The limit of 32 dB allows a mean squared error of about 41, or roughly
    // 6.4 levels per channel; the floor of 1e-9 avoids dividing by zero on a perfect match.
    const double psnr = 10.0 * std::log10(65025.0 / std::max(sum / (W * H * 4), 1e-9));
    if (psnr < 32.0) {
        char text[64];
        std::snprintf(text, sizeof text, "%f", psnr);
        return std::string("encoded at only ") + text + " dB";
    }
    if (!available(renderer))
        return {};

    // 3. The graphics card draws the picture as it decodes here.
    {
        HdArt::Blocks record;
        SDL_Texture* compressed = nullptr;
        // Encoded again through encodeBc7 with the encoder's own choice of threads, while
        // `decoded` came from one thread and padding done by hand. The comparison below therefore
        // covers padding and threading as well as the card.
        if (encodeBc7(picture, true, &record, 0))
            compressed = createTexture(renderer, record.paddedWidth, record.paddedHeight, record.blocks);
        SDL_Texture* target = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ABGR8888, SDL_TEXTUREACCESS_TARGET, W, H);
        const TextureHandle holdCompressed(compressed), holdTarget(target);
        if (!compressed || !target)
            return "no compressed texture made";
        tagCompressed(compressed, 1, 2, 2);
        SDL_Rect used{};
        if (!textureSourceRect(compressed, &used) || used.w != W || used.h != H)
            return "its padding isn't marked";
        std::vector<uint8_t> back;
        const bool read = drawAndRead(renderer, compressed, target, W, H, back);
        int lw = 0, lh = 0;
        textureLogicalSize(compressed, &lw, &lh);
        if (lw != W || lh != H)
            return "its size isn't the picture's";
        if (!read)
            return std::string("couldn't read it back: ") + SDL_GetError();
        int worst = 0;
        for (int y = 0; y < H; ++y)
            for (int x = 0; x < W; ++x)
                for (int c = 0; c < 4; ++c)
                    worst = std::max(worst, std::abs(back[(static_cast<size_t>(y) * W + x) * 4 + c] -
                                                     decoded[(static_cast<size_t>(y) * PW + x) * 4 + c]));
        // One level of difference is accepted as rounding.
        if (worst >= 2)
            return "the GPU draws it " + std::to_string(worst) + " off the decoded picture";
    }

    // 4. Random blocks of every mode the decoder knows, every partition of the partitioned ones.
    constexpr int RW = 256, RH = 20;
    static constexpr int kModes[5] = {1, 3, 7, 5, 6};
    std::vector<uint8_t> random(static_cast<size_t>(RW) * RH);
    std::vector<uint8_t> expected(static_cast<size_t>(RW) * RH * 4);
    for (int k = 0; k < 5; ++k) {
        const int mode = kModes[k];
        for (int i = 0; i < 64; ++i) {
            uint8_t* block = &random[16 * (static_cast<size_t>(k) * 64 + i)];
            for (int b = 0; b < 16; ++b)
                block[b] = static_cast<uint8_t>(gen.next() >> 24);
            uint64_t low = 0;
            std::memcpy(&low, block, 8);
            // The mode is written as that many zero bits and then a one, from the lowest bit up.
            // Mode 3 clears the low four bits and sets bit 3, giving 1000 in binary; the remaining
            // bits stay random.
            low = (low & ~((uint64_t{1} << (mode + 1)) - 1)) | (uint64_t{1} << mode);
            // In modes 1, 3 and 7 the six bits after the mode bits choose the partition, so i from
            // 0 to 63 covers them all. In modes 5 and 6 i only counts random samples.
            if (mode == 1 || mode == 3 || mode == 7)
                low = (low & ~(uint64_t{63} << (mode + 1))) | (static_cast<uint64_t>(i) << (mode + 1));
            std::memcpy(block, &low, 8);
            uint8_t px[64];
            if (!Bc7Encoder::decodeBlock(block, px))
                return "mode " + std::to_string(mode) + " doesn't decode";
            for (int row = 0; row < 4; ++row)
                std::memcpy(&expected[(static_cast<size_t>(4 * k + row) * RW + 4 * i) * 4], px + row * 16, 16);
        }
    }
    SDL_Texture* compressed = createTexture(renderer, RW, RH, random);
    SDL_Texture* target = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ABGR8888, SDL_TEXTUREACCESS_TARGET, RW, RH);
    const TextureHandle holdCompressed(compressed), holdTarget(target);
    if (!compressed || !target)
        return "no texture of random blocks made";
    std::vector<uint8_t> back;
    if (!drawAndRead(renderer, compressed, target, RW, RH, back))
        return std::string("couldn't read the random blocks back: ") + SDL_GetError();
    for (int k = 0; k < 5; ++k)
        for (int i = 0; i < 64; ++i)
            for (int row = 0; row < 4; ++row)
                for (int b = 0; b < 16; ++b) {
                    // Same layout as when `expected` was filled, with b running over four pixels
                    // of four bytes. For k = 2, i = 3, row = 1 the block row starts at pixel (12,
                    // 9), byte (9 * 256 + 12) * 4 = 9264.
                    const size_t at = (static_cast<size_t>(4 * k + row) * RW + 4 * i) * 4 + b;
                    if (std::abs(back[at] - expected[at]) <= 1)
                        continue;
                    const int mode = kModes[k];
                    if (mode == 1 || mode == 3 || mode == 7)
                        return "mode " + std::to_string(mode) + " pattern " + std::to_string(i) +
                               " decodes differently on the GPU";
                    return "mode " + std::to_string(mode) + " decodes differently on the GPU";
                }
    return {};
}

// Answers already cached are not asked again, so a new query takes effect for known renderers only
// after forgetRenderers.
void setExtensionQuery(std::function<bool(const char*)> query) {
    extensionQuery() = std::move(query);
}

// Clears the answers only; the OpenGL functions looked up earlier and the extension query stay.
void forgetRenderers() {
    std::lock_guard<std::mutex> lock(cache().mutex);
    cache().renderers.clear();
}

} // namespace GpuCompressed

} // namespace kx1
