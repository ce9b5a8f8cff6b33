#pragma once
// The post effects over the drawn world (FXAA, bloom, tilt-shift and a colour grade) and their settings, kept in
// section "user" of zoo.ini. Each effect is a GLSL program compiled the first frame it is on and run as a
// full-frame pass of the graphics card's back end; without a back end nothing happens. Main thread only.

#include "render/GpuFsr.h"

#include <SDL.h>

#include <string>
#include <vector>

namespace kx1 {

namespace GraphicsEffects {

struct Settings {
    bool fxaa = false;
    int bloom = 0;     // 0 off, 1 soft, 2 strong
    int tiltshift = 0; // 0 off, 1 soft, 2 strong
    int contrast = 0;  // 0 to 100
    int vibrance = 0;  // 0 to 100
    bool vignette = false;
    bool grain = false;
};

// The settings with every value in its range, as they are read from zoo.ini.
Settings clamped(Settings settings);

// Reads the settings once; later calls do nothing.
void load();
// The current settings, loaded first.
const Settings& settings();
// Makes them current (clamped) and writes the seven keys as given.
void set(const Settings& settings);
// Forgets the loaded settings and the compiled effects, so that the next use reads zoo.ini and compiles again.
void forget();

enum EffectId { Fxaa = 0, Bloom = 1, TiltShift = 2, Grade = 3 };

// One effect: its GLSL source and parameter names, compiled once a run.
struct Effect {
    const char* glsl = nullptr;
    std::vector<std::string> names;
    int handle = 0;
    bool tried = false;

    // The handle, 0 when the effect is unavailable (a failure is logged once and not tried again).
    int compile();
};
Effect& effect(int id);

// One pass that `apply` runs: which effect, its parameters and whether it samples linearly.
struct Pass {
    int effect = Fxaa;
    std::vector<GpuFsr::Param> params;
    bool linear = false;
};
// The passes the settings ask for, in the order they run; each reads the output of the one before.
std::vector<Pass> passes(const Settings& settings);

// Runs the switched-on effects over the current frame.
void apply(SDL_Renderer* renderer);

} // namespace GraphicsEffects

} // namespace kx1
