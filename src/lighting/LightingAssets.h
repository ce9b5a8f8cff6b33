#pragma once
// The authored lighting of object types: per lit type one Definition with its glowing regions per view and
// its point lights. A static registry holds the built-in definitions (ids below 9000), a dynamic one those
// made at run time for scenery with light maps (ids from 9000). Both are built and read on the main thread.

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
    float width = 0;                              // 0: closed polygon; above 0: open polyline of that stroke
    uint8_t colour[4] = {0, 0, 0, 0};             // R, G, B, A
    bool perFrame = false;                        // matched against the current frame
    bool notSolid = false;                        // its pixels cast no shadow
    int32_t colourClass = 0;                      // the colour test of its pixels (0 accepts all)

    // Even-odd rule for a polygon; within half the stroke of a polyline.
    bool contains(float x, float y) const;
};

struct PointFixture {
    const char* label = "";
    float x = 0, y = 0, z = 0;
    float dx = 0, dy = 0, dz = 0;
    uint8_t colour[4] = {0, 0, 0, 0};
    float power = 0;
    float reach = 0;
    float coneCos = 0;
    float sweep = 0;
};

struct Definition {
    int32_t id = 0;
    const char* objectName = "";
    std::vector<Feature> views[4];
    std::vector<PointFixture> fixtures;
    bool animated = false;
    bool secondary = false;
    bool lightMaps = false;
};

// The static registry, built on the first call.
const std::vector<Definition>& definitions();
void buildDefinitions(std::vector<Definition>& out);
const Definition* findDefinition(const std::string& objectName);
const Definition* findDefinitionIn(const std::vector<Definition>& registry, const char* objectName);
// Below 9000 from the static registry, from 9000 from the dynamic one; null when none.
const Definition* definitionById(int id);
const std::deque<Definition>& dynamicDefinitions();
int addDynamicDefinition(const std::string& objectName, std::vector<PointFixture> fixtures);

// The view list of a sprite direction: 0, 1 and 2 unchanged, every other value 3.
int viewIndex(int direction);
inline int featureKindClass(int value) {
    return viewIndex(value);
}

void addGlassPanes(std::vector<Feature>& view, std::pair<float, float> p0, std::pair<float, float> p1,
                   std::pair<float, float> p2, std::pair<float, float> p3, int count);
Feature rectFeature(const char* label, float x0, float y0, float x1, float y1, int colourClass);

} // namespace LightingAssets

// The hexadecimal signature of a definition's regions (under which baked materials are kept), or "unknown".
std::string describeLightingDefinition(int id);

} // namespace kx1
