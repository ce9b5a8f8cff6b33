// Source frames: packing ready-made surfaces, unpacking packed frames into surfaces on demand, and giving
// the surfaces back.

#include "assets/Animation.h"
#include "assets/AnimationShared.h"
#include "assets/FramePacker.h"

#include <cstring>

namespace kx1 {

namespace {

// Keeps source frames in a compact packed form and turns them into surfaces when asked. A packed
// row is a 16-bit run count, then for each run a 16-bit gap, a 16-bit length and its pixels, as
// palette indices or full colours. packLooseSources makes this form, unpackFrame decodes it, and
// sourceFrame stores the surface in its slot and counts its bytes. releaseSources gives back
// surfaces that can be unpacked again, while discardSources drops a direction for good.
uint32_t read16(const uint8_t* p) {
    return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8);
}

// Assembled byte by byte because pixels can start at any offset, where a direct 32-bit read might
// be misaligned.
uint32_t read32(const uint8_t* p) {
    return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) | (static_cast<uint32_t>(p[2]) << 16) |
           (static_cast<uint32_t>(p[3]) << 24);
}

// The format must equal the one unpackFrame creates, the width must fit the 16-bit run fields, and
// the pixels are read without locking the surface.
bool packable(const SDL_Surface* s) {
    return s->format->format == SDL_PIXELFORMAT_ABGR8888 && s->w < 65536 && !SDL_MUSTLOCK(s);
}

uint64_t surfaceBytes(const SDL_Surface* s) {
    return static_cast<uint64_t>(s->pitch) * static_cast<uint64_t>(s->h);
}

} // namespace

// A direction is packed entirely or not at all, so one unsuitable surface leaves all its frames
// loose. The surfaces are freed without calling the release hook, so pointers to them must not be
// kept across this call.
void Animation::packLooseSources() {
    for (auto& [name, slots] : sources) {
        if (slots.empty() || packed.count(name))
            continue;
        bool suitable = true;
        for (SDL_Surface* s : slots)
            if (s && !packable(s))
                suitable = false;
        if (!suitable)
            continue;
        // The packer collects the colours as it goes: at the 257th it rewrites what it packed so far, which
        // gives the same result as collecting every colour first.
        FramePacker packer;
        for (SDL_Surface* s : slots) {
            // A missing frame still takes a place, which keeps packed indices equal to slot
            // indices.
            if (!s) {
                packer.addMissingFrame();
                continue;
            }
            packer.beginFrame(s->w, s->h);
            for (int y = 0; y < s->h; ++y) {
                const uint32_t* row =
                    reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(s->pixels) + y * s->pitch);
                for (int x = 0; x < s->w; ++x)
                    if (row[x] != 0)
                        packer.put(x, row[x], false);
                packer.packRow(y);
            }
            packer.finishFrame();
        }
        for (SDL_Surface*& s : slots) {
            SDL_FreeSurface(s);
            s = nullptr;
        }
        packed[name] = packer.take();
    }
}

// The caller owns the new surface. Null means an absent frame or a failed allocation; data that
// ends early gives a surface whose remaining rows are transparent.
SDL_Surface* Animation::unpackFrame(const PackedDirection& direction, size_t frame) {
    if (frame >= direction.frames.size() || !direction.frames[frame].valid)
        return nullptr;
    const PackedFrame& f = direction.frames[frame];
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, f.width, f.height, 32, SDL_PIXELFORMAT_ABGR8888);
    if (!s || !s->pixels)
        return s;
    // New surfaces come zero-filled: everything outside a run stays transparent.
    const uint8_t* b = f.bytes.data();
    const size_t size = f.bytes.size();
    const size_t pixelBytes = direction.paletted ? 1 : 4;
    const std::vector<uint32_t>& palette = direction.palette;
    size_t at = 0;
    for (int y = 0; y < f.height && at + 2 <= size; ++y) {
        uint32_t* row = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(s->pixels) + y * s->pitch);
        uint32_t runs = read16(b + at);
        at += 2;
        uint32_t x = 0;
        for (uint32_t k = 0; k < runs && at + 4 <= size; ++k) {
            // The gap counts from the end of the previous run: gap 3 with length 2 fills columns 3
            // and 4, and a following gap of 4 lands on column 9.
            x += read16(b + at);
            uint32_t length = read16(b + at + 2);
            at += 4;
            // Shortens a run to the whole pixels that are left, so the reads below stay inside the
            // buffer.
            if (at + length * pixelBytes > size)
                length = static_cast<uint32_t>((size - at) / pixelBytes);
            for (uint32_t j = 0; j < length; ++j, ++x, at += pixelBytes) {
                // Pixels beyond the width are skipped, but the loop still advances at, so the next
                // run header is read from the right place.
                if (x >= static_cast<uint32_t>(f.width))
                    continue;
                row[x] = direction.paletted ? (b[at] < palette.size() ? palette[b[at]] : 0u) : read32(b + at);
            }
        }
    }
    return s;
}

// A frame out of range gives null, so callers that want wrapping do it first. The surface stays
// owned by the slot and can be freed by a later eviction. Only surfaces unpacked here are added to
// the totals; loose ones already in a slot are returned uncounted.
SDL_Surface* Animation::sourceFrame(const std::string& name, uint32_t frame) {
    auto slots = sources.find(name);
    if (slots == sources.end() || frame >= slots->second.size())
        return nullptr;
    lastSourceUse = frameCounter;
    SDL_Surface*& slot = slots->second[frame];
    if (slot)
        return slot;
    auto p = packed.find(name);
    if (p == packed.end())
        return nullptr;
    slot = unpackFrame(p->second, frame);
    if (!slot)
        return nullptr;
    unpackedBytes += surfaceBytes(slot);
    shared().unpackedTotal += surfaceBytes(slot);
    shared().sourceHolders.insert(this);
    return slot;
}

SDL_Surface* Animation::frameSurface(const std::string& name, int frame) {
    return frame < 0 ? nullptr : sourceFrame(name, static_cast<uint32_t>(frame));
}

// Reads the size without unpacking or touching the use stamp. On false w and h are left unchanged,
// so callers set them beforehand.
bool Animation::sourceFrameSize(const std::string& name, int frame, int* w, int* h) {
    auto slots = sources.find(name);
    if (frame < 0)
        return false;
    const size_t i = static_cast<size_t>(frame);
    int fw = 0, fh = 0;
    if (slots != sources.end() && i < slots->second.size() && slots->second[i]) {
        fw = slots->second[i]->w;
        fh = slots->second[i]->h;
    } else {
        auto p = packed.find(name);
        if (p == packed.end() || i >= p->second.frames.size() || !p->second.frames[i].valid)
            return false;
        fw = p->second.frames[i].width;
        fh = p->second.frames[i].height;
    }
    if (w)
        *w = fw;
    if (h)
        *h = fh;
    return true;
}

void Animation::releaseSources() {
    Shared& s = shared();
    for (auto& [name, slots] : sources) {
        auto p = packed.find(name);
        if (p == packed.end())
            continue;
        const std::vector<PackedFrame>& frames = p->second.frames;
        for (size_t j = 0; j < slots.size(); ++j) {
            // A surface without a valid packed copy is kept, because it could not be made again.
            if (!slots[j] || j >= frames.size() || !frames[j].valid)
                continue;
            // The hook runs while the surface still exists, so its owner can drop whatever it
            // keeps for that pointer.
            if (s.releaseHook)
                s.releaseHook(slots[j]);
            SDL_FreeSurface(slots[j]);
            slots[j] = nullptr;
        }
    }
    // The animation's whole share is subtracted at once; lessOf stops at 0, where an unsigned
    // subtraction would wrap to a huge total and force constant eviction.
    s.unpackedTotal = lessOf(s.unpackedTotal, unpackedBytes);
    unpackedBytes = 0;
    s.sourceHolders.erase(this);
}

// Unlike releaseSources this also frees loose surfaces and erases the packed copy. The name stays
// in sources with an empty list, so later lookups find no frames.
void Animation::discardSources(const std::string& name) {
    auto slots = sources.find(name);
    if (slots == sources.end())
        return;
    Shared& s = shared();
    const bool isPacked = packed.count(name) != 0;
    for (SDL_Surface* surface : slots->second) {
        if (!surface)
            continue;
        // Loose surfaces were not counted by sourceFrame, so subtracting them would make the
        // totals too low.
        if (isPacked) {
            uint64_t bytes = surfaceBytes(surface);
            unpackedBytes = lessOf(unpackedBytes, bytes);
            s.unpackedTotal = lessOf(s.unpackedTotal, bytes);
        }
        if (s.releaseHook)
            s.releaseHook(surface);
        SDL_FreeSurface(surface);
    }
    slots->second.clear();
    packed.erase(name);
}

void Animation::setReleaseHook(void* owner, ReleaseHook hook) {
    Shared& s = shared();
    // An owner that clears its hook late must not remove the one a newer owner has set in the
    // meantime. Setting a non-empty hook replaces the current one whoever owns it.
    if (!hook && owner != s.hookOwner)
        return;
    s.releaseHook = std::move(hook);
    // Tests the stored hook, since the parameter has been moved from and its state can no longer
    // be relied on.
    s.hookOwner = s.releaseHook ? owner : nullptr;
}

} // namespace kx1
