#pragma once
// The authored lighting of object types: per lit type one Definition with its glowing regions per view and
// its point lights. A static registry holds the built-in definitions (ids below 9000), built once on first
// use and read-only afterwards; a dynamic one holds those made at run time for scenery with light maps (ids
// from 9000), extended on the main thread only.
//
// One set of field names serves every table and caller: a Definition's `objectName`, `animated`,
// `secondary` (its use art lights under id + 3000) and `lightMaps`; a Feature's `perFrame`, `notSolid` and
// `colourClass`; a PointFixture's `z`, `dx`, `dy`, `dz`, `coneCos` and `sweep`; `findDefinitionIn` for the
// tables' lookups while the registry is being built.

#include <cstdint>
#include <deque>
#include <string>
#include <utility>
#include <vector>

namespace kx1 {

namespace LightingAssets {

struct Feature {
    const char* label = "";
    int32_t kind = 0; // 0 glow, 1 lit line, 2 sign, 3 pane, 4 flame, 5 water, 6 steam, 7 tissue
    std::vector<std::pair<float, float>> outline; // relative to the frame's anchor, y downwards
    float width = 0;                              // above 0: open polyline of that stroke; else closed polygon
    uint8_t colour[4] = {0, 0, 0, 0};             // R, G, B, A
    bool perFrame = false;                        // matched against the current frame
    bool notSolid = false;                        // its pixels cast no shadow
    int32_t colourClass = 0;                      // the colour test of its pixels (0 accepts all)

    // Even-odd rule for a polygon; within half the stroke of a polyline. Fewer than two points: false.
    bool contains(float x, float y) const;
};

struct PointFixture {
    const char* label = "";
    float x = 0, y = 0, z = 0;    // from the object's anchor: tiles along the map, height units up
    float dx = 0, dy = 0, dz = 0; // aim; all zero for an undirected light
    uint8_t colour[4] = {0, 0, 0, 0};
    float power = 0;
    float reach = 0;   // world units
    float coneCos = 0; // cosine of a spotlight's cone; 0 none
    float sweep = 0;   // turning rate of the aim about the vertical; 0 fixed
};

struct Definition {
    int32_t id = 0;
    const char* objectName = ""; // lives for the whole run
    std::vector<Feature> views[4];
    std::vector<PointFixture> fixtures;
    bool animated = false;
    bool secondary = false;
    bool lightMaps = false;
};

// The static registry, built on the first call.
const std::vector<Definition>& definitions();
// Fills an empty registry: the inline entries, then the authored tables in their order.
void buildDefinitions(std::vector<Definition>& out);
// The first static definition of that exact name; the dynamic registry is not searched.
const Definition* findDefinition(const std::string& objectName);
const Definition* findDefinitionIn(const std::vector<Definition>& registry, const char* objectName);
Definition* findDefinitionIn(std::vector<Definition>& registry, const char* objectName);
// Below 9000 from the static registry, from 9000 from the dynamic one; null when none.
const Definition* definitionById(int id);
const std::deque<Definition>& dynamicDefinitions();
// The id of the dynamic definition of that name, made on first sight; a known name takes the new fixtures.
int addDynamicDefinition(const std::string& objectName, std::vector<PointFixture> fixtures);

// The view list of a sprite direction: 0, 1 and 2 unchanged, every other value 3.
int viewIndex(int direction);

// Appends `count` "window glass" panes spread between the edges P0-P1 and P3-P2.
void addGlassPanes(std::vector<Feature>& view, std::pair<float, float> p0, std::pair<float, float> p1,
                   std::pair<float, float> p2, std::pair<float, float> p3, int count);
Feature rectFeature(const char* label, float x0, float y0, float x1, float y1, int colourClass);

// The authored tables, appended by `buildDefinitions` in this order.
void addBuildingTables(std::vector<Definition>& registry);
void addWaterSurfaces(std::vector<Definition>& registry);
void addEffectDefinitions(std::vector<Definition>& registry);
void addMarkerDefinitions(std::vector<Definition>& registry);
void addStreetLightsAndFluorescence(std::vector<Definition>& registry);
void addPaintedSigns(std::vector<Definition>& registry);

} // namespace LightingAssets

// The marker definition of a helicopter state ("warmup", "fly", "level", "fire"; part 0 markers, 1 beacon),
// or 0.
int helicopterMarkerId(const std::string& state, unsigned part);

// The hexadecimal signature of a definition's regions (under which baked materials are kept), or "unknown".
std::string describeLightingDefinition(int id);
std::string describeLightingDefinition(const LightingAssets::Definition& definition);

} // namespace kx1
