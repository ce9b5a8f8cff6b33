#pragma once
// Splitting a fuzz input into the files a target hands its readers, and writing those files.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

namespace kx1::fuzzkit {

// The input cut at zero bytes into `count` fields; the last one takes the rest, zero bytes and all.
inline std::vector<std::string> fields(const uint8_t* data, size_t size, size_t count) {
    std::vector<std::string> out(count);
    size_t at = 0;
    for (size_t i = 0; i < size; ++i) {
        if (data[i] == 0 && at + 1 < count)
            ++at;
        else
            out[at].push_back(static_cast<char>(data[i]));
    }
    return out;
}

// Writes `text` to `path`, making its folders first.
inline void put(const std::filesystem::path& path, const std::string& text) {
    std::error_code ec;
    std::filesystem::create_directories(path.parent_path(), ec);
    if (FILE* f = std::fopen(path.c_str(), "wb")) {
        std::fwrite(text.data(), 1, text.size(), f);
        std::fclose(f);
    }
}

} // namespace kx1::fuzzkit
