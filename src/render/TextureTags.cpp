/*
 * Packs a texture's scale factor, padding and flags into one integer stored in SDL's user-data
 * pointer, and answers size questions from it. The setters replace the whole tag, so the last one
 * called decides every field. The readers unpack it through readTag and combine it with the size
 * SDL reports, which is in texture pixels with the padding included. No other state is kept here.
 */
#include "render/TextureTags.h"

#include <algorithm>

namespace kx1 {

// The tag is cast to a pointer and back, so a narrower pointer would drop its upper bits.
static_assert(sizeof(void*) >= sizeof(uint64_t), "the tag is kept in the texture's user-data pointer");

namespace {

struct Tag {
    int factor = 1;
    int padColumns = 0;
    int padRows = 0;
    uint8_t flags = 0;
};

Tag readTag(SDL_Texture* texture) {
    uint64_t v = getTextureUserData(texture);
    Tag t;
    int low = static_cast<int>(v & 0xFF);
    // An untagged or null texture reads as 0 and becomes factor 1, so dividing by the factor never
    // divides by zero.
    t.factor = low > 1 ? low : 1;
    t.padColumns = static_cast<int>((v >> 8) & 3);
    t.padRows = static_cast<int>((v >> 10) & 3);
    t.flags = static_cast<uint8_t>((v >> 12) & 0xFF);
    return t;
}

// Zeroed first because a failed query leaves its outputs unwritten.
void textureSize(SDL_Texture* texture, int* w, int* h) {
    *w = 0;
    *h = 0;
    SDL_QueryTexture(texture, nullptr, nullptr, w, h);
}

} // namespace

int setTextureUserData(SDL_Texture* texture, uint64_t tag) {
    if (!texture)
        return -1;
    SDL_SetTextureUserData(texture, reinterpret_cast<void*>(static_cast<uintptr_t>(tag)));
    return 0;
}

uint64_t getTextureUserData(SDL_Texture* texture) {
    if (!texture)
        return 0;
    return static_cast<uint64_t>(reinterpret_cast<uintptr_t>(SDL_GetTextureUserData(texture)));
}

void setTextureScaleInfo(SDL_Texture* texture, int factor, int padColumns, int padRows, uint8_t flags) {
    if (!texture)
        return;
    // Factor 4, 2 padding columns, 1 padding row and flag 1 give 4 + 512 + 1024 + 4096 = 5636. The
    // masks keep each padding count inside its two bits, so 4 would be stored as 0.
    uint64_t tag = static_cast<uint64_t>(std::clamp(factor, 1, 255)) | (static_cast<uint64_t>(padColumns & 3) << 8) |
                   (static_cast<uint64_t>(padRows & 3) << 10) | (static_cast<uint64_t>(flags) << 12);
    setTextureUserData(texture, tag);
}

void setTextureFactor(SDL_Texture* texture, int factor) {
    // A factor of 1 or less leaves any earlier tag and the scale mode as they were.
    if (!texture || factor <= 1)
        return;
    // Clamped so that a large factor cannot spill into the padding bits.
    setTextureUserData(texture, static_cast<uint64_t>(std::min(factor, 255)));
    SDL_SetTextureScaleMode(texture, SDL_ScaleModeLinear);
}

int textureFactor(SDL_Texture* texture) {
    return readTag(texture).factor;
}

void textureLogicalSize(SDL_Texture* texture, int* w, int* h) {
    int tw = 0, th = 0;
    if (texture) {
        textureSize(texture, &tw, &th);
        Tag t = readTag(texture);
        // Padding is counted in texture pixels, so it comes off before the division: 402 wide with
        // 2 columns at factor 4 gives 100.
        tw = (tw - t.padColumns) / t.factor;
        th = (th - t.padRows) / t.factor;
    }
    if (w)
        *w = tw;
    if (h)
        *h = th;
}

bool textureSourceRect(SDL_Texture* texture, SDL_Rect* out) {
    Tag t = readTag(texture);
    if (!texture || (t.padColumns == 0 && t.padRows == 0))
        return false;
    int w = 0, h = 0;
    textureSize(texture, &w, &h);
    if (out)
        *out = SDL_Rect{0, 0, w - t.padColumns, h - t.padRows};
    return true;
}

// The used share of each side, for texture coordinates from 0 to 1: 398 of 400 columns gives
// 0.995. Without padding it answers false and writes nothing.
bool textureUsedFraction(SDL_Texture* texture, float* fx, float* fy) {
    Tag t = readTag(texture);
    if (!texture || (t.padColumns == 0 && t.padRows == 0))
        return false;
    int w = 0, h = 0;
    textureSize(texture, &w, &h);
    if (fx)
        *fx = w > 0 ? static_cast<float>(w - t.padColumns) / static_cast<float>(w) : 1.0f;
    if (fy)
        *fy = h > 0 ? static_cast<float>(h - t.padRows) / static_cast<float>(h) : 1.0f;
    return true;
}

SDL_Rect* scaleRectByFactor(SDL_Rect* out, SDL_Texture* texture, const SDL_Rect* in) {
    if (!out || !in)
        return out;
    // A null texture has factor 1, which makes this a plain copy. The new rectangle is built
    // before it is assigned, so `out` and `in` may be the same.
    int f = textureFactor(texture);
    *out = SDL_Rect{in->x * f, in->y * f, in->w * f, in->h * f};
    return out;
}

int64_t textureBytes(SDL_Texture* texture) {
    if (!texture)
        return 0;
    int w = 0, h = 0;
    textureSize(texture, &w, &h);
    // Widened to 64 bits before multiplying, so large sizes don't overflow an int. Padding counts
    // too, since it occupies memory: 400 x 300 is 480000 bytes, or 120000 when compressed.
    int64_t pixels = static_cast<int64_t>(std::max(w, 0)) * std::max(h, 0);
    return (readTag(texture).flags & textureFlagCompressed) ? pixels : pixels * 4;
}

// Gives the size in texture pixels, neither divided by the factor nor less the padding, unlike
// textureLogicalSize. Each output may be null.
int queryTexture(SDL_Texture* texture, uint32_t* format, int* access, int* w, int* h) {
    if (!texture)
        return -1;
    Uint32 f = 0;
    int a = 0, tw = 0, th = 0;
    SDL_QueryTexture(texture, &f, &a, &tw, &th);
    if (format)
        *format = f;
    if (access)
        *access = a;
    if (w)
        *w = tw;
    if (h)
        *h = th;
    return 0;
}

} // namespace kx1
