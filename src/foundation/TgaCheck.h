#pragma once
// TGA pictures have no signature and the image library fills pixels missing at the end of a cut-short
// file with whatever it last read, so a damaged picture would show with wrong pixels and no error. This
// check reads the header and walks the pixel data far enough to know that every pixel is there.

#include <cstddef>

namespace kx1 {

// False when the bytes are a TGA picture whose pixel data (raw or run-length coded) ends before its last
// pixel, or whose header is cut short. Types this check does not know are left to the decoder (true).
bool tgaPixelsComplete(const unsigned char* data, size_t size);

} // namespace kx1
