/*
 * Decodes and encodes the primitive values of a saved game. Fixed-size reads and string bodies go
 * through take(), which checks the bytes left, hands out a pointer into the vector the Reader
 * refers to and moves position on. A short read sets failed but leaves position where it was, so a
 * later, smaller read can still return bytes; callers must test failed before they use what they
 * read. The vector has to outlive the Reader and stay unchanged while it is read.
 */
#include "save/SaveStream.h"

#include "foundation/ResourceManager.h"

#include <SDL.h>

#include <cstring>

namespace kx1 {

namespace SaveGame {

const uint8_t* Reader::take(size_t n) {
    if (remaining() < n) {
        failed = true;
        return nullptr;
    }
    const uint8_t* p = data->data() + position;
    position += n;
    return p;
}

namespace {
uint64_t little(const uint8_t* p, int n) {
    uint64_t v = 0;
    // Lowest byte first: 34 12 gives 0x1234. Each byte is widened before the shift, as shifting an
    // int by 32 or more is undefined.
    for (int i = 0; i < n; ++i)
        v |= uint64_t(p[i]) << (8 * i);
    return v;
}
} // namespace

uint8_t Reader::u8() {
    const uint8_t* p = take(1);
    return p ? *p : 0;
}

uint16_t Reader::u16() {
    const uint8_t* p = take(2);
    return p ? static_cast<uint16_t>(little(p, 2)) : 0;
}

uint32_t Reader::u32() {
    const uint8_t* p = take(4);
    return p ? static_cast<uint32_t>(little(p, 4)) : 0;
}

uint64_t Reader::u64() {
    const uint8_t* p = take(8);
    return p ? little(p, 8) : 0;
}

float Reader::f32() {
    const uint8_t* p = take(4);
    if (!p)
        return 0;
    const uint32_t bits = static_cast<uint32_t>(little(p, 4));
    float v;
    // Copies the bit pattern; a cast would convert the integer's value instead.
    std::memcpy(&v, &bits, 4);
    return v;
}

double Reader::f64() {
    const uint8_t* p = take(8);
    if (!p)
        return 0;
    const uint64_t bits = little(p, 8);
    double v;
    std::memcpy(&v, &bits, 8);
    return v;
}

std::string Reader::string() {
    const uint32_t length = u32();
    // Checked before the string is built, so a damaged length cannot ask for a huge allocation.
    if (failed || remaining() < length) {
        failed = true;
        return {};
    }
    const uint8_t* p = take(length);
    return std::string(reinterpret_cast<const char*>(p), length);
}

std::vector<uint8_t> Reader::bytes(uint64_t n) {
    const uint8_t* p = take(size_t(n));
    return p ? std::vector<uint8_t>(p, p + n) : std::vector<uint8_t>();
}

uint32_t Reader::count(uint32_t maximum, uint32_t elementSize) {
    const uint32_t n = u32();
    // The product is taken in 64 bits because it could wrap in 32.
    if (failed || n > maximum || uint64_t(n) * elementSize > remaining()) {
        failed = true;
        return 0;
    }
    return n;
}

Fences::Edge Reader::edge() {
    Fences::Edge e;
    e.side = u8();
    e.x = i32();
    e.y = i32();
    return e;
}

std::array<double, 12> Reader::block() {
    std::array<double, 12> values{};
    // Twelve doubles of 8 bytes: checked at once, so a short block is all zeros, not half filled.
    if (remaining() < 96) {
        failed = true;
        return values;
    }
    for (double& v : values)
        v = f64();
    return values;
}

void Reader::missing(const std::string& name) {
    if (failed)
        return;
    missingContent(name);
    failed = true;
}

bool Reader::require(const ResourceManager* resources, const std::string& name) {
    if (failed)
        return false;
    if (resources && resources->exists(name))
        return true;
    missing(name);
    return false;
}

void Writer::f32(float v) {
    uint32_t bits;
    std::memcpy(&bits, &v, 4);
    put(bits, 4);
}

void Writer::f64(double v) {
    uint64_t bits;
    std::memcpy(&bits, &v, 8);
    put(bits, 8);
}

void Writer::string(const std::string& s) {
    u32(static_cast<uint32_t>(s.size()));
    bytes.insert(bytes.end(), s.begin(), s.end());
}

void Writer::edge(const Fences::Edge& e) {
    u8(e.side);
    i32(e.x);
    i32(e.y);
}

void missingContent(const std::string& name) {
    const size_t cut = name.find_last_of("/\\");
    const std::string file = cut == std::string::npos ? name : name.substr(cut + 1);
    setLastError("Missing content: " + file + ". Enable its mod and try again.");
    SDL_Log("[Save] required resource unavailable: %s", name.c_str());
}

} // namespace SaveGame

} // namespace kx1
