#pragma once
// PNG files of RGBA pictures (bytes R, G, B, A per pixel, rows from the top), for fixtures and the sample
// game's mods.

#include <cstdint>
#include <string>
#include <vector>

namespace kx1 {

namespace testkit {

// The PNG file's bytes; empty when it could not be encoded.
std::string pngFile(int width, int height, const std::vector<uint8_t>& rgba);

} // namespace testkit

} // namespace kx1
