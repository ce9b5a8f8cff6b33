#pragma once
// The post effects of the drawn world and their settings, kept in section "user" of zoo.ini. The effects
// run on the graphics card's shader passes, which do not exist here: applying them changes nothing, while
// the settings are read, kept and written as they are chosen.

#include <SDL.h>

namespace kx1 {

namespace GraphicsEffects {

struct Settings {
    bool fxaa = false;
    int bloom = 0;     // 0 off, 1 soft, 2 strong
    int tiltshift = 0; // 0 off, 1 light, 2 strong
    int contrast = 0;  // 0 to 100
    int vibrance = 0;  // 0 to 100
    bool vignette = false;
    bool grain = false;
};

// Reads the settings once; later calls do nothing.
void load();
// The current settings, loaded first.
const Settings& settings();
// Makes them current and writes the seven keys.
void set(const Settings& settings);
// Forgets the loaded settings, so that the next use reads zoo.ini again.
void forget();

void apply(SDL_Renderer* renderer);

} // namespace GraphicsEffects

} // namespace kx1
