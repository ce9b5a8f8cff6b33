#pragma once
// The hash of every string-keyed table of the program: FNV-1a over the bytes.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace kx1 {

struct Fnv1aHash {
    size_t operator()(std::string_view text) const noexcept {
        uint64_t h = 0xcbf29ce484222325ull;
        for (unsigned char c : text) {
            h ^= c;
            h *= 0x100000001b3ull;
        }
        return static_cast<size_t>(h);
    }
    size_t operator()(const std::string& text) const noexcept { return (*this)(std::string_view(text)); }
};

} // namespace kx1
