#pragma once
// The quality settings of the day-night lighting: sun shadow quality and range, creature shadows, lamp
// quality and whether the lighting may use the graphics card. Four presets (Low, Medium, High, Ultra) fill
// the first four at once; any other combination is the custom preset. Stored in section "user" of
// zoo.ini; at the first start a preset is chosen from the graphics adapter. The lighting rebuilds its
// cached results when `generation` changes. Main thread only.

#include <cstdint>
#include <string>

namespace kx1 {

namespace GraphicsQuality {

enum Preset { Low = 0, Medium = 1, High = 2, Ultra = 3, Custom = 4 };

struct Settings {
    int preset = High; // derived from the next four fields
    int shadowquality = 2;
    int shadowrange = 2;
    int creatureshadows = 2;
    int lampquality = 2;
    int lightingdevice = 0; // 0 the graphics card may be used, 1 the processor only
};

// What is known of the main graphics adapter, from OpenGL's vendor and renderer strings.
struct Adapter {
    bool found = false;
    std::string name;        // the renderer string
    uint32_t vendorId = 0;   // 0x8086 Intel, 0x10DE NVIDIA, 0x1002 AMD, 0x1414 the system's own; 0 unknown
    bool software = false;   // a software rasterizer
    long long memoryMB = -1; // the adapter's own memory; -1 when the driver does not say
};

void load();
Settings& settings();
void set(Settings settings);
Settings preset(int index, Settings base);
// This run only, nothing written; KX_GRAPHICS_PRESET overrides the index.
void useRunPreset(int index);
// These settings for this run only, nothing written.
void useRunSettings(Settings settings);
// The preset for this machine's adapter, with its description.
int identifyAdapter(std::string* description);
// The rule behind identifyAdapter for a known adapter.
int classifyAdapter(const Adapter& adapter, std::string* description);
// The adapter of the current OpenGL context, or of a hidden window's when none is current.
Adapter readAdapter();
const char* presetName(int index);
// Whether the settings are known this run (read, chosen at a first start or set for the run).
bool isLoaded();
// Forgets the loaded settings so that the next use reads zoo.ini again; the generation is kept.
void forget();

uint64_t generation();
bool sunShadows();
int sunMapSize();
float sunTexelsPerTile();
int shadowRange();
int creatureShadows();
float lampScale();
int lampLimit();
bool gpuLighting();

} // namespace GraphicsQuality

} // namespace kx1
