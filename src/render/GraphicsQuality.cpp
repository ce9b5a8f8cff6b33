/*
 * Holds the lighting quality settings and translates their small level numbers into the sizes,
 * ranges and limits the lighting works with. The first query loads them: from the settings file if
 * a preset was stored, otherwise by inspecting the graphics adapter and storing the preset that
 * suits it. Changes go through set, which clamps, compares with the shared current copy, raises
 * the generation count if something differs, and saves. The two run-only functions replace that
 * copy without saving and mark it loaded, so the file isn't read over them.
 */
#include "render/GraphicsQuality.h"

#include "foundation/Settings.h"

#include <SDL.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace kx1 {

namespace GraphicsQuality {

namespace {

struct Row {
    int shadowquality, shadowrange, creatureshadows, lampquality;
};
// Columns follow the fields of Row. No preset uses shadow range 3, so the longest range is reached
// only by a custom combination.
const Row presets[4] = {{0, 0, 1, 0}, {1, 1, 1, 1}, {2, 2, 2, 2}, {3, 2, 2, 2}};
const char* const presetNames[4] = {"Low", "Medium", "High", "Ultra"};

// Map size divided by texels per tile is 128 at every level (512 / 4, 1536 / 12), so changing one
// table alone breaks that ratio.
const int sunMapSizes[4] = {512, 768, 1024, 1536};
const float sunTexels[4] = {4, 6, 8, 12};
const int shadowRanges[4] = {20000, 40000, 60000, 80000};
const float lampScales[3] = {0.5f, 0.75f, 1.0f};
const int lampLimits[3] = {32, 64, 96};

Settings current;
bool loaded = false;
uint64_t generationCount = 0;

const std::string user = "user";

// Finds the preset whose four levels equal the settings. Shadow quality 2, range 2, creatures 2
// and lamps 1 differ from High in one field and so give Custom. The lighting device doesn't count.
int matchPreset(const Settings& s) {
    for (int i = 0; i < 4; ++i) {
        const Row& r = presets[i];
        if (r.shadowquality == s.shadowquality && r.shadowrange == s.shadowrange &&
            r.creatureshadows == s.creatureshadows && r.lampquality == s.lampquality)
            return i;
    }
    return Custom;
}

Settings clamped(Settings s) {
    s.shadowquality = std::clamp(s.shadowquality, 0, 3);
    s.shadowrange = std::clamp(s.shadowrange, 0, 3);
    s.creatureshadows = std::clamp(s.creatureshadows, 0, 2);
    s.lampquality = std::clamp(s.lampquality, 0, 2);
    s.lightingdevice = std::clamp(s.lightingdevice, 0, 1);
    // Derived after the clamping, so the preset passed in is ignored and can't disagree with the
    // levels.
    s.preset = matchPreset(s);
    return s;
}

Settings presetRow(int index) {
    Settings s;
    s.preset = index;
    s.shadowquality = presets[index].shadowquality;
    s.shadowrange = presets[index].shadowrange;
    s.creatureshadows = presets[index].creatureshadows;
    s.lampquality = presets[index].lampquality;
    s.lightingdevice = 0;
    return s;
}

const Settings& loadedSettings() {
    if (!loaded)
        load();
    return current;
}

bool contains(const std::string& text, const char* part) {
    return text.find(part) != std::string::npos;
}

} // namespace

const char* presetName(int index) {
    return index >= 0 && index < 4 ? presetNames[index] : "custom";
}

void load() {
    // Set before the work, because the first-start path calls set, which would otherwise call load
    // again without end.
    loaded = true;
    // The stored preset only shows that settings were saved before; its value is not used, since
    // clamped derives it from the levels. A missing key reads as -1 and leads to the adapter
    // check.
    if (readSettingInt(user, "graphicspreset", -1) >= 0) {
        Settings s;
        s.shadowquality = readSettingInt(user, "shadowquality", 2);
        s.shadowrange = readSettingInt(user, "shadowrange", 2);
        s.creatureshadows = readSettingInt(user, "creatureshadows", 2);
        s.lampquality = readSettingInt(user, "lampquality", 2);
        s.lightingdevice = readSettingInt(user, "lightingdevice", 0);
        current = clamped(s);
        return;
    }
    std::string description;
    int index = identifyAdapter(&description);
    SDL_Log("[Graphics] first start: %s, so the %s preset", description.c_str(), presetName(index));
    set(presetRow(index));
}

Settings& settings() {
    if (!loaded)
        load();
    return current;
}

void set(Settings s) {
    if (!loaded)
        load();
    // Compared with current before it is replaced. Callers should edit a copy: a field altered
    // through the reference from settings() would already equal current here, and the generation
    // would not move.
    s = clamped(s);
    if (s.shadowquality != current.shadowquality || s.shadowrange != current.shadowrange ||
        s.creatureshadows != current.creatureshadows || s.lampquality != current.lampquality ||
        s.lightingdevice != current.lightingdevice)
        ++generationCount;
    current = s;
    writeSettingInt(user, "graphicspreset", s.preset);
    writeSettingInt(user, "shadowquality", s.shadowquality);
    writeSettingInt(user, "shadowrange", s.shadowrange);
    writeSettingInt(user, "creatureshadows", s.creatureshadows);
    writeSettingInt(user, "lampquality", s.lampquality);
    writeSettingInt(user, "lightingdevice", s.lightingdevice);
}

// Switches the four levels but keeps the lighting device of base. An index outside the table,
// Custom included, returns base unchanged.
Settings preset(int index, Settings base) {
    if (index < 0 || index > 3)
        return base;
    Settings row = presetRow(index);
    row.lightingdevice = base.lightingdevice;
    return row;
}

void useRunPreset(int index) {
    loaded = true;
    // The comparison is case-sensitive, and a value other than these three selects High, whatever
    // index was passed.
    if (const char* env = std::getenv("KX_GRAPHICS_PRESET")) {
        if (std::strcmp(env, "low") == 0)
            index = Low;
        else if (std::strcmp(env, "medium") == 0)
            index = Medium;
        else if (std::strcmp(env, "ultra") == 0)
            index = Ultra;
        else
            index = High;
    }
    index = std::clamp(index, 0, 3);
    current = presetRow(index);
    ++generationCount;
    SDL_Log("[Graphics] this run: the %s preset", presetNames[index]);
}

void useRunSettings(Settings s) {
    loaded = true;
    current = clamped(s);
    ++generationCount;
}

int identifyAdapter(std::string* description) {
    return classifyAdapter(readAdapter(), description);
}

// Answers Low for a missing driver or integrated graphics and High for the rest, an unidentified
// adapter included; Medium and Ultra are left to the user. The description may be null.
int classifyAdapter(const Adapter& a, std::string* description) {
    if (!a.found) {
        if (description)
            *description = "graphics not identified";
        return High;
    }
    const std::string& name = a.name;
    bool noDriver = a.vendorId == 0x1414 || a.software;
    // Under 1024 MB of own memory counts as integrated, but an unreported -1 does not, so the name
    // has to decide then. Vendor 0x8086 with "UHD" in its name gives Low even without a memory
    // figure, while "Arc" in the name rules integrated out.
    bool integrated =
        !noDriver && !contains(name, "Arc") &&
        ((a.memoryMB >= 0 && a.memoryMB < 1024) || contains(name, "Radeon(TM) Graphics") ||
         contains(name, "Radeon Graphics") || contains(name, "Vega") ||
         (a.vendorId == 0x8086 && (contains(name, "UHD") || contains(name, "HD Graphics") || contains(name, "Iris"))));
    if (description) {
        std::string text;
        // Replaces byte by byte, so a multi-byte UTF-8 character becomes several question marks.
        for (char c : name)
            text += static_cast<unsigned char>(c) > 127 ? '?' : c;
        // OpenGL reports the adapter's own memory only through some drivers' extensions.
        if (a.memoryMB >= 0)
            text += ", " + std::to_string(a.memoryMB) + " MB of its own memory";
        else
            text += ", its own memory not reported";
        if (noDriver)
            text += " (no graphics card driver)";
        else if (integrated)
            text += " (integrated graphics)";
        *description = text;
    }
    return noDriver || integrated ? Low : High;
}

Adapter readAdapter() {
    Adapter a;
    // A context of the program's own renderer is used when one is current; otherwise a hidden window
    // gets one for the question.
    SDL_Window* hidden = nullptr;
    SDL_GLContext context = nullptr;
    bool videoStarted = false;
    if (!SDL_GL_GetCurrentContext()) {
        if (!SDL_WasInit(SDL_INIT_VIDEO)) {
            if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0)
                return a;
            videoStarted = true;
        }
        // Creating the context also makes it current, so the check below serves both the borrowed
        // and the temporary context. If either creation fails, the adapter stays not found.
        hidden = SDL_CreateWindow("", 0, 0, 1, 1, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
        context = hidden ? SDL_GL_CreateContext(hidden) : nullptr;
    }
    if (SDL_GL_GetCurrentContext()) {
        using GetString = const unsigned char*(SDLCALL*)(unsigned);
        using GetInteger = void(SDLCALL*)(unsigned, int*);
        auto getString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
        auto getInteger = reinterpret_cast<GetInteger>(SDL_GL_GetProcAddress("glGetIntegerv"));
        const unsigned char* vendor = getString ? getString(0x1F00) : nullptr;   // GL_VENDOR
        const unsigned char* renderer = getString ? getString(0x1F01) : nullptr; // GL_RENDERER
        if (renderer) {
            a.found = true;
            a.name = reinterpret_cast<const char*>(renderer);
            std::string v = vendor ? reinterpret_cast<const char*>(vendor) : "";
            // Tested first, so that a Microsoft driver keeps 0x1414 even when its renderer string
            // also names a card maker.
            if (contains(v, "Microsoft"))
                a.vendorId = 0x1414;
            else if (contains(v, "Intel") || contains(a.name, "Intel"))
                a.vendorId = 0x8086;
            else if (contains(v, "NVIDIA") || contains(a.name, "NVIDIA"))
                a.vendorId = 0x10DE;
            else if (contains(v, "AMD") || contains(v, "ATI") || contains(a.name, "AMD") || contains(a.name, "Radeon"))
                a.vendorId = 0x1002;
            for (const char* rasterizer : {"llvmpipe", "softpipe", "swrast", "Software Rasterizer", "GDI Generic"})
                if (contains(a.name, rasterizer))
                    a.software = true;
            // The extension must be checked before the query. It answers in kilobytes, so 8388608
            // becomes 8192 MB; zero leaves memoryMB at -1.
            if (getInteger && SDL_GL_ExtensionSupported("GL_NVX_gpu_memory_info")) {
                int kilobytes = 0;
                getInteger(0x9047, &kilobytes); // GPU_MEMORY_INFO_DEDICATED_VIDMEM_NVX
                if (kilobytes > 0)
                    a.memoryMB = kilobytes / 1024;
            }
        }
    }
    // Released in reverse order of creation, and only what this call made: a borrowed context and
    // an already running video subsystem are left alone.
    if (context)
        SDL_GL_DeleteContext(context);
    if (hidden)
        SDL_DestroyWindow(hidden);
    if (videoStarted)
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return a;
}

bool isLoaded() {
    return loaded;
}

void forget() {
    loaded = false;
    current = Settings{};
}

uint64_t generation() {
    // Loading first lets the count include the step a first start may add.
    if (!loaded)
        load();
    return generationCount;
}

bool sunShadows() {
    return loadedSettings().shadowquality > 0;
}

int sunMapSize() {
    // The clamp keeps the index inside the table even if a field was changed through the reference
    // from settings().
    return sunMapSizes[std::clamp(loadedSettings().shadowquality, 0, 3)];
}

float sunTexelsPerTile() {
    return sunTexels[std::clamp(loadedSettings().shadowquality, 0, 3)];
}

int shadowRange() {
    return shadowRanges[std::clamp(loadedSettings().shadowrange, 0, 3)];
}

int creatureShadows() {
    return loadedSettings().creatureshadows;
}

float lampScale() {
    return lampScales[std::clamp(loadedSettings().lampquality, 0, 2)];
}

int lampLimit() {
    return lampLimits[std::clamp(loadedSettings().lampquality, 0, 2)];
}

bool gpuLighting() {
    return loadedSettings().lightingdevice == 0;
}

} // namespace GraphicsQuality

} // namespace kx1
