// The lighting review's audit files: the OBJ lines of a model, the JSON numbers and texts, and one asset's JSON.

#include "checks/lighting/LightingChecks.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <sstream>

namespace kx1 {

namespace {

using namespace LightingChecks;
using LightingAssets::Model;

// Checks the text that the audit writers produce, comparing whole lines or whole strings, so key
// order, spacing and number format count as part of the result. The OBJ test and the asset test
// share this small model: one column of four cells, 0.5 high, with cells 0 and 2 solid, and two
// quads. The quads are added by hand, so the face count does not come from the solid cells.
Model twoQuads() {
    Model m;
    m.cell = {1, 1, 0.5f};
    m.nx = m.ny = 1;
    m.nz = 4;
    m.solid = {1, 0, 1, 0};
    m.solidCount = 2;
    m.addQuad({0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}, {0, 0, 1});
    m.addQuad({0, 0, 1}, {1, 0, 1}, {1, 1, 1}, {0, 1, 1.5f}, {0, 0, 1});
    return m;
}

TEST(LightingReview, TwoQuadsMakeTenObjLinesAndTheHeightIsTheTopSolidCell) {
    const std::string obj = objLines(twoQuads());
    std::vector<std::string> lines;
    std::istringstream in(obj);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    // Each quad gives four v lines and one f line, so two quads give 2 x 5 = 10. Vertices are
    // numbered from 1 across the whole text, which makes the second face 5 6 7 8.
    ASSERT_EQ(lines.size(), 10u) << obj;
    EXPECT_EQ(lines[0], "v 0 0 0");
    EXPECT_EQ(lines[4], "f 1 2 3 4");
    EXPECT_EQ(lines[8], "v 0 1 1.5");
    EXPECT_EQ(lines[9], "f 5 6 7 8");
    EXPECT_FLOAT_EQ(modelHeight(twoQuads()), 1.5f); // cell 2 of 0.5 high: (2 + 1) x 0.5
    EXPECT_EQ(modelHeight(Model{}), 0);
}

TEST(LightingReview, NumbersThatJsonCannotHoldAreNullAndTextsAreEscaped) {
    EXPECT_EQ(jsonNumber(std::numeric_limits<double>::quiet_NaN()), "null");
    EXPECT_EQ(jsonNumber(std::numeric_limits<double>::infinity()), "null");
    EXPECT_EQ(jsonNumber(-std::numeric_limits<double>::infinity()), "null");
    EXPECT_EQ(jsonNumber(17.5), "17.5");
    EXPECT_EQ(jsonNumber(1.0 / 3), "0.333333");
    EXPECT_EQ(jsonText("lamp"), "\"lamp\"");
    EXPECT_EQ(jsonText("a \"big\" \\ tent\n"), "\"a \\\"big\\\" \\\\ tent\\u000a\"");
}

TEST(LightingReview, AnAssetLists4SidesWithTheirRegions) {
    LightingAssets::Definition d;
    d.id = 7;
    LightingAssets::Feature f;
    f.label = "glass \"pane\"";
    f.kind = 3;
    // A width that is not a number must reach the JSON as a null stroke.
    f.width = std::numeric_limits<float>::quiet_NaN();
    f.outline = {{-1, -2}, {3, 4.5f}};
    // View 1 is the SE side in the expected text; the other three sides are still listed, with
    // empty regions.
    d.views[1].push_back(f);
    const std::string json = assetJson("shop", twoQuads(), 1.5f, d, nullptr);
    EXPECT_EQ(json, "{\"name\":\"shop\",\"cells\":2,\"faces\":2,\"height\":1.5,\"views\":["
                    "{\"side\":\"NE\",\"anchor\":[0,0],\"regions\":[]},"
                    "{\"side\":\"SE\",\"anchor\":[0,0],\"regions\":[{\"name\":\"glass \\\"pane\\\"\",\"type\":3,"
                    "\"stroke\":null,\"points\":[[-1,-2],[3,4.5]]}]},"
                    "{\"side\":\"SW\",\"anchor\":[0,0],\"regions\":[]},"
                    "{\"side\":\"NW\",\"anchor\":[0,0],\"regions\":[]}]}");
}

} // namespace

} // namespace kx1
