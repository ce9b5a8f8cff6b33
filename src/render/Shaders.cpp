/*
 * Finds the shader descriptions of the enabled mods, keeps them in one shared list and runs their
 * fragment programs over sprites and frames. The list fills on first use: most entry points scan
 * when nothing has yet, and describe merges each JSON file with the player's stored switch and
 * values. Programs compile at the first pass that needs them, and a failure is remembered in the
 * list entry. spriteTexture chains the art shaders, each drawing from the previous one's result,
 * while applyFrame runs the screen shaders. The setters change the list in place and raise the
 * generation when pictures already made may be out of date.
 */
#include "render/Shaders.h"

#include "foundation/Json.h"
#include "foundation/ModLink.h"
#include "foundation/Settings.h"
#include "platform/FileReplace.h"
#include "render/TextureCreation.h"
#include "render/TextureTags.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>

namespace kx1 {

namespace Shaders {

namespace fs = std::filesystem;

namespace {

// A switch is stored under the shader's id as "1" or "0", a parameter under the id, a dot and its
// name: "mod/glow" and "mod/glow.strength".
constexpr const char* kSection = "Shaders";
// Fragment sources and descriptions are small; a larger file is no shader of a mod.
constexpr size_t kMaxFileBytes = 4u << 20;

struct State {
    std::vector<Shader> list;
    bool scanned = false;
    // Starts at 0 and only grows, so a different number tells a caller that its pictures come from
    // older settings.
    int generation = 0;
};

State& state() {
    static State s;
    return s;
}

void ensureScanned() {
    if (!state().scanned)
        scan();
}

// The pointer leads to text inside the parsed tree, so it must not outlive the root; describe
// copies each string at once. Null means the member is no string, and the caller picks a fallback.
const std::string* stringMember(const Json& object, const char* key) {
    const Json& v = object[key];
    return v.kind == 3 ? &v.text : nullptr;
}

float numberMember(const Json& object, const char* key, float fallback) {
    const Json& v = object[key];
    return v.kind == 2 ? static_cast<float>(v.number) : fallback;
}

// Inside the two bounds whatever they are (a minimum above the maximum gives the minimum, NaN the minimum).
float clampToRange(float v, float lo, float hi) {
    return std::max(lo, std::min(v, hi));
}

// The stored text of a value as a number; false for empty text or a number that is not finite.
bool storedValue(const std::string& text, float& out) {
    if (text.empty())
        return false;
    const double v = std::strtod(text.c_str(), nullptr);
    if (!std::isfinite(v))
        return false;
    out = static_cast<float>(v);
    return true;
}

// "%g" keeps six significant digits, so 0.1f is stored as "0.1" and not with the float's rounding
// tail.
std::string formatValue(float v) {
    char text[64];
    std::snprintf(text, sizeof text, "%g", static_cast<double>(v));
    return text;
}

// The fragment file of a description, confined to the mod's "shaders" folder: a value that is absolute or
// leads out of the folder (by "..", or a link) reads nothing.
std::string confinedPath(const fs::path& folder, const std::string& value, const std::string& id) {
    std::error_code ec;
    const fs::path base = fs::weakly_canonical(folder, ec);
    const fs::path relative(value);
    // Joining an absolute path to the folder would replace the folder, so such values are refused
    // before the join. The root name test also catches a drive without a slash, such as
    // "C:x.frag".
    bool inside = !ec && !value.empty() && relative.is_relative() && !relative.has_root_name();
    fs::path resolved;
    if (inside) {
        // Resolving both paths follows links in the parts that exist, so the comparison is between
        // real places. "../x.frag" comes out relative to the base as "../x.frag", and its first
        // part gives it away.
        resolved = fs::weakly_canonical(folder / relative, ec);
        const fs::path rel = resolved.lexically_relative(base);
        inside = !ec && !rel.empty() && *rel.begin() != ".." && rel.is_relative();
    }
    if (!inside) {
        SDL_Log("[Shaders] %s: its shader file %s lies outside the mod's shaders folder", id.c_str(), value.c_str());
        return {};
    }
    return (folder / relative).string();
}

// Missing members fall back to the file name: "glow.json" in mod "zoo" gets the id "zoo/glow", the
// name "glow" and the fragment file "glow.frag". The stage falls back to "art".
Shader describe(const fs::path& folder, const fs::path& file, const std::string& mod,
                const std::vector<std::pair<std::string, float>>& modSettings) {
    const Json root = Json::parse(readTextFile(file.string()));
    const std::string stem = file.stem().string();
    Shader s;
    s.mod = mod;
    s.id = mod + "/" + stem;
    s.modSettings = modSettings;
    const std::string* text = stringMember(root, "name");
    s.name = text ? *text : stem;
    text = stringMember(root, "about");
    s.about = text ? *text : "";
    text = stringMember(root, "stage");
    s.stage = text ? *text : "art";
    text = stringMember(root, "shader");
    s.fragmentPath = confinedPath(folder, text ? *text : stem + ".frag", s.id);
    const Json& on = root["on"];
    // Only an explicit false switches a shader off by default; a missing member or another kind
    // leaves it on. The player's stored switch then wins, and any text but "0" counts as on.
    const bool onByDefault = !(on.kind == 1 && !on.boolean);
    s.enabled = readSetting(kSection, s.id, onByDefault ? "1" : "0") != "0";
    const Json& settings = root["settings"];
    if (settings.kind == 4)
        for (const Json& item : settings.items) {
            // Entries that are no objects or have no name are skipped, since the name is both the
            // uniform and part of the settings key.
            if (item.kind != 5)
                continue;
            const std::string* name = stringMember(item, "name");
            if (!name || name->empty())
                continue;
            Param p;
            p.name = *name;
            text = stringMember(item, "label");
            p.label = text ? *text : p.name;
            text = stringMember(item, "about");
            p.about = text ? *text : "";
            p.min = numberMember(item, "min", 0);
            p.max = numberMember(item, "max", 1);
            p.defaultValue = numberMember(item, "value", p.min);
            p.value = p.defaultValue;
            float stored = 0;
            // The stored value is held to the range the description gives now: a saved 5 with a
            // maximum of 1 becomes 1. Without a usable stored number the default stays.
            if (storedValue(readSetting(kSection, s.id + "." + p.name, ""), stored))
                p.value = clampToRange(stored, p.min, p.max);
            s.params.push_back(std::move(p));
        }
    return s;
}

// A shader not compiled yet still counts as usable, so this can be true for one that fails at its
// first pass.
bool usableArtShader(const Shader& s) {
    return s.enabled && s.stage == "art" && !s.failed;
}

} // namespace

std::string readTextFile(const std::string& path) {
    std::string bytes;
    if (path.empty() || platform::readRegularFile(path, kMaxFileBytes, &bytes) != platform::ReadStatus::Ok)
        return {};
    return bytes;
}

// Both outcomes stick: a program is reused, and a failure returns at once, so applyFrame does not
// compile a broken shader again on every frame. A new list entry from a scan starts afresh.
bool Shader::compile() {
    if (program != 0)
        return true;
    if (failed)
        return false;
    program = GpuFsr::compileModShader(readTextFile(fragmentPath), error);
    if (program != 0) {
        SDL_Log("[Shaders] %s ready (%s)", id.c_str(), stage.c_str());
        return true;
    }
    failed = true;
    SDL_Log("[Shaders] %s didn't compile: %s", id.c_str(), error.c_str());
    return false;
}

std::vector<GpuFsr::Param> Shader::passValues() const {
    std::vector<GpuFsr::Param> out;
    for (const Param& p : params)
        out.push_back({p.name, p.value});
    // A parameter hides a mod setting of the same name, so that setting cannot override the value
    // the player chose for the shader.
    for (const std::pair<std::string, float>& setting : modSettings)
        if (std::none_of(params.begin(), params.end(), [&](const Param& p) { return p.name == setting.first; }))
            out.push_back({setting.first, setting.second});
    return out;
}

void scan() {
    State& st = state();
    // The settings are gathered by mod folder name first, because the enabled folders come as
    // paths; a mod without an entry gets an empty list.
    st.scanned = true;
    st.list.clear();
    std::map<std::string, std::vector<std::pair<std::string, float>>> settings;
    for (const ModLink::ModEntry& m : ModLink::list())
        settings[m.folder] = m.settings;
    for (const std::string& modPath : ModLink::enabledFolders()) {
        const fs::path folder = fs::path(modPath) / "shaders";
        std::error_code ec;
        if (!fs::is_directory(folder, ec))
            continue;
        const std::string mod = fs::path(modPath).filename().string();
        fs::directory_iterator it(folder, ec), end;
        // The error code forms keep an unreadable folder from throwing; an error ends this mod's
        // loop and the scan goes on with the next mod.
        for (; !ec && it != end; it.increment(ec)) {
            if (it->path().extension() != ".json")
                continue;
            st.list.push_back(describe(folder, it->path(), mod, settings[mod]));
        }
    }
    // Directory order is unspecified, so sorting makes the order repeatable. It is also the order
    // of the passes: art shader "a/x" draws before "b/x", which receives its result.
    std::stable_sort(st.list.begin(), st.list.end(), [](const Shader& a, const Shader& b) {
        const bool artA = a.stage == "art", artB = b.stage == "art";
        if (artA != artB)
            return artA;
        return a.id < b.id;
    });
    ++st.generation;
    SDL_Log("[Shaders] %d shader(s) in the mods switched on", static_cast<int>(st.list.size()));
}

void replaceAll(std::vector<Shader> shaders) {
    State& st = state();
    st.list = std::move(shaders);
    st.scanned = true;
    ++st.generation;
}

// The reference stays good, but scan and replaceAll replace the elements, so a pointer to one
// Shader must not be kept across them.
const std::vector<Shader>& all() {
    ensureScanned();
    return state().list;
}

// Does not start a scan, unlike all(): before the first one it gives 0.
int count() {
    return static_cast<int>(state().list.size());
}

int generation() {
    ensureScanned();
    return state().generation;
}

bool haveSpriteShaders() {
    ensureScanned();
    if (!GpuFsr::onOpenGl())
        return false;
    const std::vector<Shader>& list = state().list;
    return std::any_of(list.begin(), list.end(), usableArtShader);
}

// The caller owns the returned texture. A shader that doesn't compile is skipped, while a failed
// target or draw ends the chain and the result of the earlier passes is kept.
SDL_Texture* spriteTexture(SDL_Renderer* renderer, SDL_Surface* surface, int kind, int nativeWidth) {
    ensureScanned();
    if (!renderer || !surface || !GpuFsr::onOpenGl())
        return nullptr;
    std::vector<Shader>& list = state().list;
    if (std::none_of(list.begin(), list.end(), usableArtShader))
        return nullptr;
    // The relief comes from the untouched surface, so every pass sees the same normals even after
    // earlier shaders changed the colours.
    SDL_Surface* relief = reliefMap(surface);
    if (!relief)
        return nullptr;
    SDL_Texture* sprite = createTexture(renderer, surface);
    SDL_Texture* normals = createTexture(renderer, relief);
    SDL_FreeSurface(relief);
    SDL_Texture* result = nullptr;
    for (Shader& s : list) {
        if (!sprite || !normals)
            break;
        if (!s.enabled || s.stage != "art" || !s.compile())
            continue;
        SDL_Texture* target =
            SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, surface->w, surface->h);
        if (!target)
            break;
        std::vector<GpuFsr::Param> values = s.passValues();
        values.push_back({"uKind", static_cast<float>(kind)});
        // The first pass reads the plain sprite, later ones the previous result. That result can
        // be destroyed only after this draw has read it.
        if (!GpuFsr::drawWithModShader(renderer, s.program, result ? result : sprite, normals, target, surface->w,
                                       surface->h, values)) {
            SDL_DestroyTexture(target);
            break;
        }
        if (result)
            SDL_DestroyTexture(result);
        result = target;
    }
    if (sprite)
        SDL_DestroyTexture(sprite);
    if (normals)
        SDL_DestroyTexture(normals);
    if (result) {
        SDL_SetTextureBlendMode(result, SDL_BLENDMODE_BLEND);
        // Whole-number division: a surface 128 wide with a native width of 32 gets factor 4.
        // Without a native width the factor is 1.
        setTextureFactor(result, nativeWidth > 0 ? surface->w / nativeWidth : 1);
    }
    return result;
}

void applyFrame(SDL_Renderer* renderer) {
    ensureScanned();
    for (Shader& s : state().list)
        if (s.enabled && s.stage == "screen" && s.compile())
            GpuFsr::applyShader(renderer, s.program, s.passValues(), false);
}

// An unchanged switch is neither written nor counted, so repeated calls don't make callers rebuild
// their sprites.
void setEnabled(const std::string& id, bool on) {
    ensureScanned();
    for (Shader& s : state().list)
        if (s.id == id && s.enabled != on) {
            s.enabled = on;
            writeSetting(kSection, id, on ? "1" : "0");
            ++state().generation;
        }
}

void saveValue(const std::string& id, const std::string& param, float value) {
    ensureScanned();
    for (Shader& s : state().list) {
        if (s.id != id)
            continue;
        for (Param& p : s.params) {
            if (p.name != param)
                continue;
            const float v = clampToRange(value, p.min, p.max);
            if (v == p.value)
                return;
            p.value = v;
            writeSetting(kSection, id + "." + param, formatValue(v));
            // Art values are baked into finished textures, so these need a new generation.
            // applyFrame collects a screen shader's values on every call and picks the change up
            // by itself.
            if (s.stage == "art")
                ++state().generation;
            return;
        }
        return;
    }
}

// Only keys the shader got from its mod at scan time are updated; an unknown key adds nothing.
void setModSetting(const std::string& modFolder, const std::string& key, float value) {
    ensureScanned();
    for (Shader& s : state().list) {
        if (s.mod != modFolder)
            continue;
        for (auto& [k, v] : s.modSettings)
            if (k == key && v != value) {
                v = value;
                if (s.stage == "art")
                    ++state().generation;
            }
    }
}

// Builds a height field from each pixel's distance to the nearest edge plus a little brightness,
// then turns its slopes into normals. Other pixel formats give null, because the code reads colour
// and alpha at fixed byte offsets. The caller frees the new surface.
SDL_Surface* reliefMap(SDL_Surface* surface) {
    if (!surface || surface->format->format != SDL_PIXELFORMAT_ABGR8888)
        return nullptr;
    const int w = surface->w, h = surface->h;
    SDL_Surface* out = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ABGR8888);
    if (!out)
        return nullptr;
    const bool lock = SDL_MUSTLOCK(surface);
    if (lock && SDL_LockSurface(surface) != 0) {
        SDL_FreeSurface(out);
        return nullptr;
    }
    auto px = [&](int x, int y) {
        return static_cast<const uint8_t*>(surface->pixels) + static_cast<size_t>(y) * surface->pitch + x * 4;
    };
    std::vector<float> d(static_cast<size_t>(w) * h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const uint8_t* p = px(x, y);
            // Distance 0 marks edges: pixels less than half opaque and nearly black ones, so drawn
            // outlines count too. A colour sum of 48 is an edge, 49 is inside. The large number
            // stands for "not reached yet".
            d[static_cast<size_t>(y) * w + x] = p[3] < 128 || p[0] + p[1] + p[2] < 49 ? 0.0f : 1000000.0f;
        }
    // Neighbours outside the picture count as edge: the border acts as an outline.
    auto at = [&](int x, int y) {
        return x < 0 || y < 0 || x >= w || y >= h ? 0.0f : d[static_cast<size_t>(y) * w + x];
    };
    // Two sweeps spread the distances, with 1 for a straight step and 1.414 for a diagonal. This
    // one carries them from the left and above, the next from the right and below; both are
    // needed. In a bright opaque 5 by 5 picture the border gets 1 and the centre 3.
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            float& v = d[static_cast<size_t>(y) * w + x];
            if (v != 0)
                v = std::min(
                    {v, at(x - 1, y) + 1, at(x, y - 1) + 1, at(x - 1, y - 1) + 1.414f, at(x + 1, y - 1) + 1.414f});
        }
    float radius = 0;
    for (int y = h - 1; y >= 0; --y)
        for (int x = w - 1; x >= 0; --x) {
            float& v = d[static_cast<size_t>(y) * w + x];
            if (v != 0)
                v = std::min(
                    {v, at(x + 1, y) + 1, at(x, y + 1) + 1, at(x + 1, y + 1) + 1.414f, at(x - 1, y + 1) + 1.414f});
            // The value is final here, as the second sweep won't touch this pixel again, so the
            // maximum can be taken in the same loop.
            radius = std::max(radius, v);
        }
    // At least 3, which avoids dividing by zero in an empty picture and keeps thin sprites from
    // bulging to full height.
    const float m = std::max(radius, 3.0f);
    std::vector<float> height(d.size());
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const size_t i = static_cast<size_t>(y) * w + x;
            if (d[i] == 0) {
                height[i] = 0;
                continue;
            }
            const uint8_t* p = px(x, y);
            const float t = std::min(d[i], m) / m;
            // A quarter-circle profile, steep at the edge and level in the middle, plus luminance
            // for surface detail. With m = 3, a white pixel at distance 3 gets 2.25 + 0.36 = 2.61.
            height[i] = m * 0.75f * std::sqrt(1 - (1 - t) * (1 - t)) +
                        m * 0.12f * (0.299f * p[0] + 0.587f * p[1] + 0.114f * p[2]) / 255.0f;
        }
    auto heightAt = [&](int x, int y) {
        // Samples past the border repeat the border pixel, unlike the distance sweeps, where
        // outside counts as edge.
        return height[static_cast<size_t>(std::clamp(y, 0, h - 1)) * w + std::clamp(x, 0, w - 1)];
    };
    for (int y = 0; y < h; ++y) {
        uint8_t* o = static_cast<uint8_t*>(out->pixels) + static_cast<size_t>(y) * out->pitch;
        for (int x = 0; x < w; ++x) {
            // Slope over four pixels, hence the quarter. The normal leans away from rising ground;
            // rows count downward, so leaving gy unnegated makes green point up the picture.
            const float gy = 0.25f * (heightAt(x, y + 2) - heightAt(x, y - 2));
            const float gx = -0.25f * (heightAt(x + 2, y) - heightAt(x - 2, y));
            const float l = std::sqrt(1 + gx * gx + gy * gy);
            const float depth = std::clamp(std::min(d[static_cast<size_t>(y) * w + x], m) / m, 0.0f, 1.0f);
            // Maps -1..1 to 0..255. Level ground gives 128, 128, 255, and the division by l keeps
            // each component within range.
            o[x * 4] = static_cast<uint8_t>(std::lround(255 * (0.5f + 0.5f * gx / l)));
            o[x * 4 + 1] = static_cast<uint8_t>(std::lround(255 * (0.5f + 0.5f * gy / l)));
            o[x * 4 + 2] = static_cast<uint8_t>(std::lround(255 * (0.5f + 0.5f / l)));
            o[x * 4 + 3] = static_cast<uint8_t>(std::lround(255 * depth));
        }
    }
    if (lock)
        SDL_UnlockSurface(surface);
    return out;
}

} // namespace Shaders

} // namespace kx1
