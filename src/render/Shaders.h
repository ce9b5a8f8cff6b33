#pragma once
// Shader mods: GLSL fragment shaders that the switched-on mods describe in JSON files of their "shaders"
// folder. "art" shaders re-colour sprite pictures when their textures are made (with a relief map of the
// sprite as second input); "screen" shaders run over every finished frame. The player's switches and values
// live in section "Shaders" of zoo.ini. They run only on the OpenGL back end; elsewhere each fails once with
// "mods' shaders need the OpenGL renderer". Main thread only.
//
// What the options window reads: all() (sorted: art shaders first, then by id) with each shader's id, name,
// about, stage, mod, enabled, failed and error, and its params (name, label, about, min, max, value,
// defaultValue); it changes them through setEnabled, saveValue and setModSetting, and rescans with scan.

#include "render/GpuFsr.h"

#include <SDL.h>

#include <string>
#include <utility>
#include <vector>

namespace kx1 {

namespace Shaders {

struct Param {
    std::string name; // the uniform's name
    std::string label;
    std::string about;
    float min = 0;
    float max = 1;
    float value = 0;
    float defaultValue = 0;
};

struct Shader {
    std::string id; // <mod folder>/<description file without extension>: its key in zoo.ini
    std::string name;
    std::string about;
    std::string stage; // "art" or "screen" run; any other stage is listed but never runs
    std::string mod;   // the mod folder's name
    std::string fragmentPath;
    bool enabled = true;
    std::vector<Param> params;
    std::vector<std::pair<std::string, float>> modSettings; // the mod's own settings, at scan time
    int program = 0;                                        // 0 while not compiled
    bool failed = false;                                    // not compiled again until the next scan
    std::string error;

    // Compiles on first use; false once it failed.
    bool compile();
    // The uniforms a pass receives: every parameter, then the mod settings no parameter hides.
    std::vector<GpuFsr::Param> passValues() const;
};

void scan();
const std::vector<Shader>& all();
// Puts a list in place of the scanned one, as a scan would (tests give their own).
void replaceAll(std::vector<Shader> shaders);
int count();
// Grows with every scan, switch change and change of an art shader's values.
int generation();
bool haveSpriteShaders();
// A texture of the ABGR8888 sprite picture drawn through the art shaders (kind: 1 fence, 2 object, 0 other),
// tagged with the art factor from `nativeWidth`; null when no art shader made one. The surface stays the
// caller's.
SDL_Texture* spriteTexture(SDL_Renderer* renderer, SDL_Surface* surface, int kind, int nativeWidth);
// Runs the enabled screen shaders over the frame.
void applyFrame(SDL_Renderer* renderer);
void setEnabled(const std::string& id, bool on);
// Clamps to the parameter's range, stores and saves it; nothing when it is unchanged.
void saveValue(const std::string& id, const std::string& param, float value);
// A new value of a mod's own setting for that mod's shaders (saved by the mods code).
void setModSetting(const std::string& modFolder, const std::string& key, float value);
// The relief map of an ABGR8888 sprite picture (normals in R, G, B, depth in A) as a new surface, or null.
SDL_Surface* reliefMap(SDL_Surface* surface);

// The whole file as a string; empty when it cannot be read.
std::string readTextFile(const std::string& path);

} // namespace Shaders

} // namespace kx1
