#pragma once
// Shader mods: the shaders that the switched-on mods bring, their switches and parameters, stored in section
// "Shaders" of zoo.ini. No shader folders are read yet: a scan finds none, and no sprite-stage shader path
// exists.

#include <SDL.h>

#include <string>
#include <vector>

namespace kx1 {

namespace Shaders {

struct Parameter {
    std::string key;
    std::string label;
    std::string about;
    float min = 0;
    float max = 1;
    float value = 0;
};

struct ShaderMod {
    std::string id;
    std::string name;
    std::string about;
    std::string folder; // the folder of the mod that brings it
    bool enabled = false;
    bool failed = false;      // its program did not compile
    bool spriteStage = false; // it works on the sprites as they are made
    std::vector<Parameter> parameters;
};

const std::vector<ShaderMod>& all();
int count();
// Scans the switched-on mods' shaders folders again and reads the saved choices of section "Shaders".
void scan();
// Puts a scanned list in place (the shader reader's result; tests give their own).
void replaceAll(std::vector<ShaderMod> shaders);
// When the state changes: stores it, writes "1" or "0" under the shader's id in "Shaders" and counts a
// shader change.
void setEnabled(const std::string& id, bool on);
// For every shader of the mod: its parameter `key` takes the value when it differs (a sprite-stage shader's
// change counts a shader change). Nothing is written.
void setValue(const std::string& modFolder, const std::string& key, float value);
// Clamps the value to the parameter's range; when it differs, stores it and writes it with "%g" under
// "<shader id>.<key>" in "Shaders".
void saveValue(const std::string& id, const std::string& key, float value);

bool haveSpriteShaders();
// Counts shader changes, so that art made through the shaders is made again.
int generation();
// A texture made through the sprite-stage shaders, or null when that path is not available.
SDL_Texture* spriteTexture(SDL_Renderer* renderer, SDL_Surface* surface, int artKind, int nativeWidth);
// Runs the screen-stage shaders over the finished frame.
void applyFrame(SDL_Renderer* renderer);

} // namespace Shaders

} // namespace kx1
