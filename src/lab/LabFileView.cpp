// One resource shown to the Lab app in the form that suits it (animation frames, a picture, palette colours, a
// sound's bytes, text or a hexadecimal dump), and an animation's north view as an icon.

#include "assets/Animation.h"
#include "foundation/PalletManager.h"
#include "foundation/ResourceManager.h"
#include "foundation/TgaCheck.h"
#include "lab/LabApp.h"
#include "lab/LabGameData.h"
#include "lab/LabJson.h"
#include "render/OffscreenLayers.h"
#include "render/RenderScale.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>

namespace kx1 {

namespace labdata {

// Answers two requests with JSON messages: the view of one resource, chosen by its lower-cased
// extension, and an icon. Each kind of view adds its members to a shared string, with a "kind"
// that also tells when loading failed. Drawn pictures go from a target texture to a surface, then
// to PNG bytes through a memory stream, and leave as base64. Drawing changes the renderer's
// target, so both drawing paths keep the previous one and put it back. Names have to pass
// isResourceName or artExists before anything is loaded.
std::string base64Encode(const void* data, size_t size) {
    static const char alphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    const auto* in = static_cast<const unsigned char*>(data);
    std::string out;
    // Each started group of three bytes takes four characters: 5 bytes give (5 + 2) / 3 * 4 = 8.
    out.reserve((size + 2) / 3 * 4);
    size_t i = 0;
    for (; i + 3 <= size; i += 3) {
        // Three bytes make one 24-bit number that is cut into four 6-bit indices. The bytes 77,
        // 97, 110 give TWFu. The top index needs no mask, because v has no bits above the 24th.
        const uint32_t v = (uint32_t(in[i]) << 16) | (uint32_t(in[i + 1]) << 8) | in[i + 2];
        out += alphabet[v >> 18];
        out += alphabet[(v >> 12) & 63];
        out += alphabet[(v >> 6) & 63];
        out += alphabet[v & 63];
    }
    if (i < size) {
        // One or two bytes are left. Missing bits count as zero and = fills the group up to four
        // characters: the single byte 77 gives TQ==, while two bytes give three characters and one
        // =.
        const uint32_t v = (uint32_t(in[i]) << 16) | (i + 1 < size ? uint32_t(in[i + 1]) << 8 : 0);
        out += alphabet[v >> 18];
        out += alphabet[(v >> 12) & 63];
        out += i + 1 < size ? alphabet[(v >> 6) & 63] : '=';
        out += '=';
    }
    return out;
}

namespace {

// A growable memory stream for the PNG writer: SDL2 has none of its own. data1 holds the byte vector and
// data2 the write position.
std::vector<uint8_t>& streamBytes(SDL_RWops* rw) {
    // The stream only borrows the vector and the position from surfaceToPng, so it has to be
    // closed before they go out of scope.
    return *static_cast<std::vector<uint8_t>*>(rw->hidden.unknown.data1);
}
size_t& streamPosition(SDL_RWops* rw) {
    return *static_cast<size_t*>(rw->hidden.unknown.data2);
}

Sint64 SDLCALL streamSize(SDL_RWops* rw) {
    return static_cast<Sint64>(streamBytes(rw).size());
}

// With 10 bytes held, -4 from the end gives 6, while -11 gives -1 and fails. A place past the end
// is allowed; the next write there fills the gap with zeros.
Sint64 SDLCALL streamSeek(SDL_RWops* rw, Sint64 offset, int whence) {
    const Sint64 base = whence == RW_SEEK_SET   ? 0
                        : whence == RW_SEEK_CUR ? static_cast<Sint64>(streamPosition(rw))
                                                : static_cast<Sint64>(streamBytes(rw).size());
    const Sint64 at = base + offset;
    if (at < 0)
        return SDL_SetError("seek before the start of the stream");
    streamPosition(rw) = static_cast<size_t>(at);
    return at;
}

// Hands out whole items only: with 10 bytes left and items of 4 it copies 2 items and moves on by
// 8. The test for size 0 has to come before the division.
size_t SDLCALL streamRead(SDL_RWops* rw, void* out, size_t size, size_t count) {
    const std::vector<uint8_t>& bytes = streamBytes(rw);
    size_t& at = streamPosition(rw);
    if (size == 0 || at >= bytes.size())
        return 0;
    const size_t whole = std::min(count, (bytes.size() - at) / size);
    std::memcpy(out, bytes.data() + at, whole * size);
    at += whole * size;
    return whole;
}

size_t SDLCALL streamWrite(SDL_RWops* rw, const void* in, size_t size, size_t count) {
    std::vector<uint8_t>& bytes = streamBytes(rw);
    size_t& at = streamPosition(rw);
    const size_t n = size * count;
    if (n == 0)
        return count;
    // Writing inside the held bytes replaces them, and the vector grows only by what sticks out: 8
    // bytes at position 6 of 10 make it 14 long. The resize comes before data() is taken, since it
    // can move the storage.
    if (at + n > bytes.size())
        bytes.resize(at + n);
    std::memcpy(bytes.data() + at, in, n);
    at += n;
    return count;
}

// Frees the stream's own structure and nothing else; the bytes are still needed by surfaceToPng.
int SDLCALL streamClose(SDL_RWops* rw) {
    SDL_FreeRW(rw);
    return 0;
}

} // namespace

// Gives an empty vector for a null surface, a failed allocation or a failed write, so callers test
// for empty. The surface stays the caller's to free.
std::vector<uint8_t> surfaceToPng(SDL_Surface* surface) {
    std::vector<uint8_t> bytes;
    size_t position = 0;
    SDL_RWops* rw = surface ? SDL_AllocRW() : nullptr;
    if (!rw)
        return {};
    rw->type = SDL_RWOPS_UNKNOWN;
    rw->size = streamSize;
    rw->seek = streamSeek;
    rw->read = streamRead;
    rw->write = streamWrite;
    rw->close = streamClose;
    rw->hidden.unknown.data1 = &bytes;
    rw->hidden.unknown.data2 = &position;
    // The 0 tells the writer to leave the stream open, so the close below is the only one, after
    // success and failure alike. Bytes from a failed write are dropped.
    const bool ok = IMG_SavePNG_RW(surface, rw, 0) == 0;
    SDL_RWclose(rw);
    return ok ? bytes : std::vector<uint8_t>();
}

namespace {

struct Direction {
    const char* name;
    CompassDirection value;
};
// The order matters: the first direction an animation has becomes the default, so N is preferred
// when it exists.
constexpr Direction kDirections[] = {
    {"N", CompassDirection::N}, {"NE", CompassDirection::NE}, {"E", CompassDirection::E}, {"SE", CompassDirection::SE},
    {"S", CompassDirection::S}, {"SW", CompassDirection::SW}, {"W", CompassDirection::W}, {"NW", CompassDirection::NW},
};

// These limits bound the size of one message. Frames past kMaxFrames aren't sent, and a picture's
// side is cut at kMaxSide pixels, not scaled down.
constexpr int kMaxFrames = 200;
constexpr int kMaxSide = 2048;
// A longer sound is sent with its size but without data, whereas text is cut at its limit and a
// dump shows the first kHexBytes bytes.
constexpr size_t kMaxSoundBytes = 33554432;
constexpr size_t kMaxTextBytes = 2000000;
constexpr size_t kHexBytes = 2048;

// Changes A to Z only, whatever the locale; other bytes pass through unchanged.
std::string lower(std::string text) {
    for (char& c : text)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    return text;
}

std::string upper(std::string text) {
    for (char& c : text)
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
    return text;
}

// Lets a unique_ptr hold the buffers from getFile, which are released with free and not with
// delete.
struct FreeBytes {
    void operator()(char* p) const { std::free(p); }
};

// The pixels of the current render target as an ARGB8888 surface of w x h; null when it can't be read.
SDL_Surface* readTarget(SDL_Renderer* renderer, int w, int h) {
    // On success the caller owns this surface and has to free it. The target has to be at least w
    // by h, as the read below covers the whole of it.
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!surface)
        return nullptr;
    releaseOwnUploadBuffer();
    if (RenderScale::readPixels(renderer, nullptr, SDL_PIXELFORMAT_ARGB8888, surface->pixels, surface->pitch) != 0) {
        SDL_FreeSurface(surface);
        return nullptr;
    }
    return surface;
}

void animationMembers(LabApp& lab, const std::string& name, const std::string& dir, std::string& out) {
    // Cuts the four characters of ".ani". A name without a dot is its own extension, so a bare
    // "ani" can arrive here and is kept whole.
    std::string resource = name.size() < 4 ? name : name.substr(0, name.size() - 4);
    const size_t slash = resource.rfind('/');
    if (slash != std::string::npos) {
        // An animation is loaded by its folder when the file repeats the folder's name:
        // "a/walk/walk.ani" becomes "a/walk". If the names differ, as in "a/walk/idle.ani", the
        // path stays "a/walk/idle".
        const std::string folder = resource.substr(0, slash), last = resource.substr(slash + 1);
        const size_t up = folder.rfind('/');
        if ((up == std::string::npos ? folder : folder.substr(up + 1)) == last)
            resource = folder;
    }
    std::unique_ptr<Animation> a(isResourceName(resource) ? lab.resources->ownAnimation(resource) : nullptr);
    std::string dirs;
    // The asked direction wins if the animation has it; otherwise the first one it has is drawn.
    // With N and E present, "E" gives E and "S" gives N.
    const Direction *chosen = nullptr, *asked = nullptr;
    if (a)
        for (const Direction& d : kDirections)
            if (a->hasDirection(d.value)) {
                dirs += (dirs.empty() ? "" : ",") + jsonString(d.name);
                if (!chosen)
                    chosen = &d;
                if (dir == d.name)
                    asked = &d;
            }
    if (asked)
        chosen = asked;
    // A loaded animation counts as at least one frame, so one that reports 0 still gets drawn.
    const int frames = a ? std::max<int>(a->maxFrames, 1) : 0;
    const int frameMs = a ? static_cast<int>(a->frameTime) : 0;
    float left = 0, top = 0, right = 0, bottom = 0;
    int w = 0, h = 0;
    std::string pngs;
    // The bounds are taken around an anchor at 0, 0. From left -20.5 to right 30.2 is 50.7 wide,
    // which rounds up to 51 so that no edge pixel is lost. Without a direction or bounds no
    // picture is made.
    if (chosen && a->frameBounds(0, 0, chosen->value, &left, &top, &right, &bottom)) {
        w = std::clamp(static_cast<int>(std::ceil(right - left)), 1, kMaxSide);
        h = std::clamp(static_cast<int>(std::ceil(bottom - top)), 1, kMaxSide);
        SDL_Renderer* renderer = lab.renderer;
        SDL_Texture* texture =
            renderer ? SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, w, h) : nullptr;
        if (texture) {
            SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
            SDL_Texture* previous = RenderScale::getRenderTarget(renderer);
            RenderScale::setRenderTarget(renderer, texture);
            for (int i = 0; i < std::min(frames, kMaxFrames); ++i) {
                // One texture serves all the frames, so it is cleared to transparent first;
                // otherwise the frame before would show through.
                SDL_SetRenderDrawColor(renderer, 0, 0, 0, 0);
                SDL_RenderClear(renderer);
                // Moving by -left and -top puts the top left corner of the bounds at the texture's
                // corner. anchorX and anchorY report the same shift.
                a->draw(renderer, -left, -top, chosen->value, nullptr, i);
                SDL_Surface* surface = readTarget(renderer, w, h);
                // A frame that can't be read adds no entry, so the list of pictures can be shorter
                // than the frame count.
                if (!surface)
                    continue;
                pngs += (pngs.empty() ? "" : ",") + jsonString(base64Encode(surfaceToPng(surface)));
                SDL_FreeSurface(surface);
            }
            // The old target goes back before the texture is destroyed, so the renderer isn't left
            // drawing into it.
            RenderScale::setRenderTarget(renderer, previous);
            SDL_DestroyTexture(texture);
        }
    }
    addString(out, "kind", a ? "anim" : "missing");
    addNumber(out, "frameMs", frameMs);
    addNumber(out, "w", w);
    addNumber(out, "h", h);
    // The full frame count, even when fewer pictures were sent: 300 frames give 300 here and at
    // most 200 pictures.
    addNumber(out, "frames", frames);
    addNumber(out, "anchorX", -left);
    addNumber(out, "anchorY", -top);
    addString(out, "dir", chosen ? chosen->name : "");
    addMember(out, "dirs", "[" + dirs + "]");
    addMember(out, "png", "[" + pngs + "]");
}

void imageMembers(LabApp& lab, const std::string& name, const std::string& ext, std::string& out) {
    int size = 0;
    std::unique_ptr<char, FreeBytes> bytes(isResourceName(name) ? lab.resources->getFile(name, &size) : nullptr);
    SDL_Surface* surface = nullptr;
    // Each failing step leaves its reason in SDL's error text, which is reported below. Setting it
    // here keeps an older, unrelated error from being shown.
    if (!bytes) {
        SDL_SetError("the file was not found");
    } else if (ext == "tga" && !tgaPixelsComplete(reinterpret_cast<const unsigned char*>(bytes.get()),
                                                  static_cast<size_t>(std::max(size, 0)))) {
        // The program reads no picture that ends before its last pixel; neither does the view.
        SDL_SetError("the picture ends before its last pixel");
    } else if (SDL_RWops* rw = SDL_RWFromConstMem(bytes.get(), std::max(size, 0))) {
        // The 1 makes the loader close the stream. The type is passed along because a TGA has no
        // signature to be recognised by. The stream reads straight from bytes, which has to
        // outlive this call.
        surface = IMG_LoadTyped_RW(rw, 1, upper(ext).c_str());
    }
    if (surface) {
        addString(out, "kind", "image");
        addNumber(out, "w", surface->w);
        addNumber(out, "h", surface->h);
        addNumber(out, "size", size);
        addString(out, "png", base64Encode(surfaceToPng(surface)));
        SDL_FreeSurface(surface);
    } else {
        // A picture that can't be decoded is reported as binary with the error text; size is 0
        // when there was no file at all.
        addString(out, "kind", "binary");
        addNumber(out, "size", bytes ? size : 0);
        addString(out, "error", SDL_GetError());
    }
}

void paletteMembers(LabApp& lab, const std::string& name, std::string& out) {
    const Pallet* pallet = isResourceName(name) ? lab.resources->palletManager().getPallet(name) : nullptr;
    std::string colours;
    if (pallet)
        for (uint32_t i = 0; i < std::min<uint32_t>(pallet->count, 256); ++i) {
            // Red sits in the lowest byte and blue in the third: 0x00ff8040 becomes #4080ff. The
            // top byte is ignored, and at most 256 colours are sent.
            const uint32_t c = pallet->colors[i];
            char text[16];
            std::snprintf(text, sizeof text, "#%02x%02x%02x", c & 255, (c >> 8) & 255, (c >> 16) & 255);
            colours += (colours.empty() ? "" : ",") + jsonString(text);
        }
    addString(out, "kind", pallet ? "palette" : "missing");
    addMember(out, "colors", "[" + colours + "]");
}

void plainMembers(LabApp& lab, const std::string& name, const std::string& ext, std::string& out) {
    // Starts at -1, so a size that was never filled in counts as missing and can't become a huge
    // number in the cast below.
    int count = -1;
    std::unique_ptr<char, FreeBytes> bytes(isResourceName(name) ? lab.resources->getFile(name, &count) : nullptr);
    if (!bytes || count < 0) {
        addString(out, "kind", "missing");
        return;
    }
    const size_t size = static_cast<size_t>(count);
    // The extension alone decides that a file is a sound; its bytes aren't looked at.
    const char* mime = ext == "wav" ? "audio/wav" : ext == "mp3" ? "audio/mpeg" : ext == "ogg" ? "audio/ogg" : nullptr;
    if (mime) {
        addString(out, "kind", "sound");
        addNumber(out, "size", static_cast<double>(size));
        addString(out, "type", mime);
        addString(out, "data", size <= kMaxSoundBytes ? base64Encode(bytes.get(), size) : "");
        return;
    }
    // Judges text or binary by the first 4096 bytes. Control bytes count against text, except 9 to
    // 13, which include tab and line ends. Bytes above 127 don't count, so accented text still
    // passes.
    const size_t looked = std::min<size_t>(size, 4096);
    size_t control = 0;
    for (size_t i = 0; i < looked; ++i) {
        const unsigned char b = static_cast<unsigned char>(bytes.get()[i]);
        control += b < 32 && (b < 9 || b > 13);
    }
    // More than one control byte in 50 means binary: of 4096 bytes, 81 give 4050 and stay text, 82
    // give 4100 and don't. An empty file compares 0 with 0 and is shown as empty text.
    if (control * 50 > looked) {
        std::string hex;
        // Two hexadecimal digits and the closing zero.
        char pair[3];
        for (size_t i = 0; i < std::min(size, kHexBytes); ++i) {
            std::snprintf(pair, sizeof pair, "%02x", static_cast<unsigned char>(bytes.get()[i]));
            hex += pair;
        }
        addString(out, "kind", "binary");
        addNumber(out, "size", static_cast<double>(size));
        addString(out, "hex", hex);
    } else {
        addString(out, "kind", "text");
        addNumber(out, "size", static_cast<double>(size));
        // The cut counts bytes, while size above still gives the whole length.
        addString(out, "text", std::string(bytes.get(), std::min(size, kMaxTextBytes)));
    }
}

} // namespace

std::string fileViewMessage(LabApp& lab, const std::string& name, const std::string& dir) {
    const size_t dot = name.rfind('.');
    // Lower case makes "A.TGA" and "a.tga" take the same path, while the name itself keeps its
    // case. Without a dot the whole name serves as the extension and usually ends in the plain
    // view.
    const std::string ext = lower(dot == std::string::npos ? name : name.substr(dot + 1));
    std::string members;
    addString(members, "name", name);
    addString(members, "from", isResourceName(name) ? lab.resources->locate(name) : "");
    static const char* const images[] = {"tga", "bmp", "png", "jpg", "pcx", "gif"};
    if (ext == "ani")
        animationMembers(lab, name, dir, members);
    else if (std::find(std::begin(images), std::end(images), ext) != std::end(images))
        imageMembers(lab, name, ext, members);
    else if (ext == "pal")
        paletteMembers(lab, name, members);
    else
        plainMembers(lab, name, ext, members);
    // The comma before members relies on the name having been added first, so the string is never
    // empty.
    return "{\"t\":\"fileView\"," + members + "}";
}

// Answers in every case: a missing animation, an unsuitable size or a failed drawing gives an
// empty png beside the path that was asked for.
std::string iconMessage(LabApp& lab, const std::string& path) {
    std::string picture;
    SDL_Renderer* renderer = lab.renderer;
    // The icon's animation is let go once drawn: every request loads it again, so the owned set stays small.
    std::unique_ptr<Animation> a(artExists(*lab.resources, path) ? lab.resources->ownAnimation(path) : nullptr);
    int w = 0, h = 0;
    if (a)
        a->frameSize(CompassDirection::N, &w, &h);
    // Sizes outside 1 to 512 a side get no picture; they are neither cut nor scaled.
    if (a && renderer && w >= 1 && h >= 1 && w <= 512 && h <= 512) {
        if (SDL_Texture* texture =
                SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, w, h)) {
            SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
            SDL_Texture* previous = RenderScale::getRenderTarget(renderer);
            RenderScale::setRenderTarget(renderer, texture);
            // A new target texture has undefined contents, so it is cleared to transparent before
            // the frame is drawn.
            SDL_SetRenderDrawColor(renderer, 0, 0, 0, 0);
            SDL_RenderClear(renderer);
            const SDL_Rect rect{0, 0, w, h};
            a->drawFrame(renderer, &rect, CompassDirection::N);
            if (SDL_Surface* surface = readTarget(renderer, w, h)) {
                const std::vector<uint8_t> png = surfaceToPng(surface);
                picture = png.empty() ? "" : base64Encode(png);
                SDL_FreeSurface(surface);
            }
            // Runs whether or not the read worked, so a failed icon leaves the renderer's target
            // as it was.
            RenderScale::setRenderTarget(renderer, previous);
            SDL_DestroyTexture(texture);
        }
    }
    return "{\"t\":\"icon\",\"path\":" + jsonString(path) + ",\"png\":" + jsonString(picture) + "}";
}

} // namespace labdata

} // namespace kx1
