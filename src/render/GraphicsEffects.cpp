#include "render/GraphicsEffects.h"

#include "foundation/Settings.h"

#include <algorithm>

namespace kx1 {

namespace GraphicsEffects {

namespace {

Settings current;
bool loaded = false;

} // namespace

void load() {
    if (loaded)
        return;
    loaded = true;
    auto read = [](const char* key) { return readSettingInt("user", key, 0); };
    current.fxaa = read("fxaa") != 0;
    current.bloom = std::clamp(read("bloom"), 0, 2);
    current.tiltshift = std::clamp(read("tiltshift"), 0, 2);
    current.contrast = std::clamp(read("contrast"), 0, 100);
    current.vibrance = std::clamp(read("vibrance"), 0, 100);
    current.vignette = read("vignette") != 0;
    current.grain = read("grain") != 0;
}

const Settings& settings() {
    load();
    return current;
}

void set(const Settings& settings) {
    load();
    current = settings;
    writeSettingInt("user", "fxaa", current.fxaa ? 1 : 0);
    writeSettingInt("user", "bloom", current.bloom);
    writeSettingInt("user", "tiltshift", current.tiltshift);
    writeSettingInt("user", "contrast", current.contrast);
    writeSettingInt("user", "vibrance", current.vibrance);
    writeSettingInt("user", "vignette", current.vignette ? 1 : 0);
    writeSettingInt("user", "grain", current.grain ? 1 : 0);
}

void forget() {
    loaded = false;
    current = Settings();
}

void apply(SDL_Renderer*) {}

} // namespace GraphicsEffects

} // namespace kx1
