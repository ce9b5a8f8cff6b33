#pragma once
// The content keys of the lighting caches: 64-bit words folded as h = (h ^ w) * FNV prime from a fixed seed.
// The keys never leave memory.

#include <cstdint>
#include <cstring>

namespace kx1 {

struct WordKey {
    static constexpr uint64_t kSeed = 0x84222325cbf29ce4ull;
    static constexpr uint64_t kPrime = 1099511628211ull;
    uint64_t h = kSeed;

    void add(uint64_t w) { h = (h ^ w) * kPrime; }
    void addSigned(int64_t v) { add(static_cast<uint64_t>(v)); }
    void addPointer(const void* p) { add(static_cast<uint64_t>(reinterpret_cast<uintptr_t>(p))); }
    // A float by its hash: FNV-1a over its four bytes, least significant first, -0 as +0.
    void addFloat(float v) {
        if (v == 0)
            v = 0;
        uint32_t bits = 0;
        std::memcpy(&bits, &v, sizeof bits);
        uint64_t f = 14695981039346656037ull;
        for (int i = 0; i < 4; ++i)
            f = (f ^ ((bits >> (8 * i)) & 0xff)) * kPrime;
        add(f);
    }
    // A float by its bit pattern, zero-extended.
    void addBits(float v) {
        uint32_t bits = 0;
        std::memcpy(&bits, &v, sizeof bits);
        add(bits);
    }
};

} // namespace kx1
