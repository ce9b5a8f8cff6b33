#pragma once
// The colours of the minimap's colour file.

#include <SDL.h>

#include <string>

namespace kx1 {

class IniReader;

// The "color" list of the section as (r, g, b, 255); the fallback without a file or with fewer than three items.
SDL_Color minimapColour(const IniReader* ini, const std::string& section, SDL_Color fallback);

} // namespace kx1
