#include "render/Shaders.h"

#include "foundation/Settings.h"

#include <algorithm>
#include <cstdio>

namespace kx1 {

namespace Shaders {

namespace {

std::vector<ShaderMod>& shaders() {
    static std::vector<ShaderMod> list;
    return list;
}

int changes = 0;

} // namespace

const std::vector<ShaderMod>& all() {
    return shaders();
}

int count() {
    return static_cast<int>(shaders().size());
}

void scan() {
    // No mod's shaders folder is read yet, so there is nothing to find and no saved choice to apply.
    shaders().clear();
}

void replaceAll(std::vector<ShaderMod> list) {
    shaders() = std::move(list);
}

void setEnabled(const std::string& id, bool on) {
    for (ShaderMod& shader : shaders()) {
        if (shader.id != id || shader.enabled == on)
            continue;
        shader.enabled = on;
        writeSetting("Shaders", id, on ? "1" : "0");
        ++changes;
    }
}

void setValue(const std::string& modFolder, const std::string& key, float value) {
    for (ShaderMod& shader : shaders()) {
        if (shader.folder != modFolder)
            continue;
        for (Parameter& p : shader.parameters)
            if (p.key == key && p.value != value) {
                p.value = value;
                if (shader.spriteStage)
                    ++changes;
            }
    }
}

void saveValue(const std::string& id, const std::string& key, float value) {
    for (ShaderMod& shader : shaders()) {
        if (shader.id != id)
            continue;
        for (Parameter& p : shader.parameters) {
            if (p.key != key)
                continue;
            float v = std::clamp(value, std::min(p.min, p.max), std::max(p.min, p.max));
            if (v == p.value)
                return;
            p.value = v;
            char text[32];
            std::snprintf(text, sizeof text, "%g", static_cast<double>(v));
            writeSetting("Shaders", id + "." + key, text);
            return;
        }
    }
}

bool haveSpriteShaders() {
    return false;
}

int generation() {
    return changes;
}

SDL_Texture* spriteTexture(SDL_Renderer*, SDL_Surface*, int, int) {
    return nullptr;
}

void applyFrame(SDL_Renderer*) {}

} // namespace Shaders

} // namespace kx1
