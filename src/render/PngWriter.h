#pragma once
// A PNG writer for the pictures that the check modes save by the hundred: 8-bit RGBA, or RGB for a surface
// without alpha, rows unfiltered and deflated at zlib's fastest level. It writes the same pixels as the
// image library's saver in a fraction of the time (a seventh for a frame of the zoo), for files a sixth larger.

#include <SDL.h>

#include <string>

namespace kx1 {

// The PNG file of `surface` as bytes; empty when the surface is missing or cannot be converted. A surface
// with a palette is written as RGBA.
std::string pngBytes(SDL_Surface* surface);

// Writes `surface` as a PNG file at `path`, through a temporary file beside it. False when the surface cannot
// be encoded or the file cannot be written (nothing is left at `path` then that was not there before).
bool writePng(SDL_Surface* surface, const std::string& path);

} // namespace kx1
