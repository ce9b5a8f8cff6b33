/*
 * Keeps the post-effect settings and turns them into full-frame passes over the drawn frame. The
 * settings are read on first use, clamped and held in one shared copy, which set replaces and
 * writes back. For a frame, apply has passes translate that copy into an ordered list, then
 * compiles an effect the first time it is needed and hands its handle and parameters to GpuFsr.
 */
#include "render/GraphicsEffects.h"

#include "foundation/Settings.h"

#include <algorithm>

namespace kx1 {

namespace GraphicsEffects {

// A const at namespace scope is private to its file by default, so extern is needed here to reach
// the shader sources.
extern const char* const fxaaSource;
extern const char* const bloomSource;
extern const char* const tiltShiftSource;
extern const char* const gradeSource;

namespace {

Settings current;
bool loaded = false;

// Indexed by EffectId, so the rows must follow that enum. The names are the shader's uniforms, in
// the order in which passes lists their values.
Effect effects[4] = {
    {fxaaSource, {}},
    {bloomSource, {"strength"}},
    {tiltShiftSource, {"strength"}},
    {gradeSource, {"contrast", "vibrance", "vignette", "grain"}},
};

// Pairs values with the effect's names by position and stops at the shorter list.
Pass pass(int id, std::vector<float> values, bool linear) {
    Pass p;
    p.effect = id;
    p.linear = linear;
    const std::vector<std::string>& names = effects[id].names;
    for (size_t i = 0; i < names.size() && i < values.size(); ++i)
        p.params.push_back({names[i], values[i]});
    return p;
}

} // namespace

Settings clamped(Settings s) {
    s.bloom = std::clamp(s.bloom, 0, 2);
    s.tiltshift = std::clamp(s.tiltshift, 0, 2);
    s.contrast = std::clamp(s.contrast, 0, 100);
    s.vibrance = std::clamp(s.vibrance, 0, 100);
    return s;
}

void load() {
    if (loaded)
        return;
    loaded = true;
    auto read = [](const char* key) { return readSettingInt("user", key, 0); };
    Settings s;
    s.fxaa = read("fxaa") != 0;
    s.bloom = read("bloom");
    s.tiltshift = read("tiltshift");
    s.contrast = read("contrast");
    s.vibrance = read("vibrance");
    s.vignette = read("vignette") != 0;
    s.grain = read("grain") != 0;
    current = clamped(s);
}

const Settings& settings() {
    load();
    return current;
}

void set(const Settings& settings) {
    load();
    // This run uses what the next run will read back.
    current = clamped(settings);
    writeSettingInt("user", "fxaa", settings.fxaa ? 1 : 0);
    writeSettingInt("user", "bloom", settings.bloom);
    writeSettingInt("user", "tiltshift", settings.tiltshift);
    writeSettingInt("user", "contrast", settings.contrast);
    writeSettingInt("user", "vibrance", settings.vibrance);
    writeSettingInt("user", "vignette", settings.vignette ? 1 : 0);
    writeSettingInt("user", "grain", settings.grain ? 1 : 0);
}

void forget() {
    loaded = false;
    current = Settings();
    for (Effect& e : effects) {
        e.handle = 0;
        e.tried = false;
    }
}

int Effect::compile() {
    if (tried)
        return handle;
    tried = true;
    std::string error;
    handle = GpuFsr::compileEffect(glsl, error);
    if (handle == 0)
        SDL_Log("[GraphicsEffects] a shader didn't compile: %s", error.c_str());
    return handle;
}

Effect& effect(int id) {
    return effects[std::clamp(id, 0, 3)];
}

std::vector<Pass> passes(const Settings& s) {
    std::vector<Pass> out;
    if (s.fxaa)
        out.push_back(pass(Fxaa, {}, true));
    if (s.bloom > 0)
        out.push_back(pass(Bloom, {s.bloom == 2 ? 1.0f : 0.5f}, true));
    if (s.tiltshift > 0)
        out.push_back(pass(TiltShift, {s.tiltshift == 2 ? 1.0f : 0.55f}, true));
    // One program does all four adjustments, so one of them being on is enough to run it, with
    // zero for those that are off. A contrast of 40 becomes 0.2, which scales distances from
    // mid-grey by 1.2. As this pass is last, the blurs before it don't smear the grain.
    if (s.contrast > 0 || s.vibrance > 0 || s.vignette || s.grain)
        out.push_back(pass(Grade,
                           {static_cast<float>(s.contrast) / 100.0f * 0.5f, static_cast<float>(s.vibrance) / 100.0f,
                            s.vignette ? 0.35f : 0.0f, s.grain ? 0.045f : 0.0f},
                           false));
    return out;
}

void apply(SDL_Renderer* renderer) {
    if (!renderer)
        return;
    load();
    if (!GpuFsr::enabled())
        return;
    // An effect whose handle is 0 is skipped and the remaining ones still run.
    for (const Pass& p : passes(current))
        if (const int handle = effects[p.effect].compile())
            GpuFsr::applyShader(renderer, handle, p.params, p.linear);
}

} // namespace GraphicsEffects

} // namespace kx1
