#include "ui/UiGraph.h"

#include "LytWriter.h"
#include "UiFixture.h"
#include "render/DrawState.h"

#include <gtest/gtest.h>

namespace kx1 {

namespace {

using namespace uitest;
using testkit::LytWriter;

struct Graph {
    std::unique_ptr<IniReader> ini;
    std::unique_ptr<UiGraph> graph;
    Graph(Ui& ui, const LytWriter::Keys& keys) {
        LytWriter::Keys all{{"x", "0"}, {"y", "0"}, {"dx", "400"}, {"dy", "300"}, {"font", std::to_string(Sans)}};
        all.insert(all.end(), keys.begin(), keys.end());
        ini = layout(LytWriter().element("graph", "UIGraph", all).text());
        graph = std::make_unique<UiGraph>(ini.get(), &ui.resources, "graph");
    }
};

// The canvas cleared to white, so that the black axes show.
void white(Ui& ui) {
    SDL_SetRenderDrawColor(ui.renderer(), 255, 255, 255, 255);
    SDL_RenderClear(ui.renderer());
}

bool isColour(uint32_t p, int r, int g, int b) {
    return red(p) == r && green(p) == g && blue(p) == b;
}

TEST(UiGraphLabels, ValuesAreFloorsWithSignAndMoney) {
    Ui ui;
    Graph plain(ui, {});
    Graph money(ui, {{"yismoney", ""}});
    EXPECT_EQ(plain.graph->formatValue(45.9), "45");
    EXPECT_EQ(plain.graph->formatValue(-3.5), "-4");
    EXPECT_EQ(money.graph->formatValue(-3.5), "-$4");
    EXPECT_EQ(money.graph->formatValue(-120), "-$120");
    EXPECT_EQ(plain.graph->formatValue(1e12), "-2147483648");
    EXPECT_EQ(plain.graph->formatValue(0), "0");
}

TEST(UiGraphLabels, KeysAndTheirDefaults) {
    Ui ui;
    Graph g(ui, {{"numylabels", "1"},
                 {"graphtype", "b"},
                 {"linecolor", "1;2"},
                 {"boxcolor", "7;8;9;10"},
                 {"forcedminy", "50"},
                 {"forcedmaxy", ""}});
    EXPECT_EQ(g.graph->numYLabels, 2);
    EXPECT_TRUE(g.graph->bar);
    EXPECT_EQ(g.graph->lineColor.r, 255); // two entries keep the default
    EXPECT_EQ(g.graph->boxColor.g, 8);
    EXPECT_TRUE(g.graph->hasForcedMin);
    EXPECT_FALSE(g.graph->hasForcedMax); // an empty value counts as missing
    EXPECT_EQ(g.graph->vertPadding, 5);
    EXPECT_EQ(g.graph->maxBarWidth, 50);
    EXPECT_FALSE(g.graph->yIsMoney);
}

// Where a point of a line chart lands: the geometry of the chart from the box, the label width and the font.
struct Geometry {
    int axisX, yLow, yHigh, right;
};
Geometry geometryOf(Ui& ui, UiGraph& g, double low, double high) {
    int widest = 0;
    for (int j = 0; j < g.numYLabels; ++j) {
        int w = 0;
        SDL_Texture* t = ui.fonts().renderText(
            ui.renderer(), Sans, g.formatValue(low + j * (high - low) / (g.numYLabels - 1)), 0xffffffff, 0, true);
        ui.fonts().textSize(t, &w, nullptr);
        widest = std::max(widest, w);
    }
    int line = ui.fonts().lineHeight(Sans, 0);
    int bottom = 300 - line - 3 - 3;
    return {widest + 10, bottom - 5 - 1, 5 + 5 + 4, 399};
}

TEST(UiGraphDrawing, LinePointsSitOnTheScale) {
    Ui ui;
    Graph g(ui, {{"numylabels", "5"}});
    g.graph->points = {{10, "Jan"}, {55, "Feb"}, {100, ""}};
    white(ui);
    g.graph->draw(ui.renderer(), &screen);
    Geometry at = geometryOf(ui, *g.graph, 10, 100);
    std::vector<uint32_t> p = ui.canvas.pixels();
    auto px = [&](int x, int y) { return p[static_cast<size_t>(y) * 400 + x]; };
    EXPECT_TRUE(isColour(px(at.axisX, at.yHigh), 0, 0, 0)); // the vertical axis
    int x0 = at.axisX + 20, x2 = at.right - 20;
    int x1 = x0 + (x2 - x0) / 2;
    int middle = static_cast<int>(std::lround(at.yLow - 0.5 * (at.yLow - at.yHigh)));
    // Each point: a dot in the point colour ringed in the line colour.
    EXPECT_TRUE(isColour(px(x1, middle), 0, 0, 0));
    EXPECT_TRUE(isColour(px(x1 + 3, middle), 255, 0, 0));
    EXPECT_TRUE(isColour(px(x0 + 3, at.yLow), 255, 0, 0));
    EXPECT_TRUE(isColour(px(x2, at.yHigh), 0, 0, 0));

    // Labels alone in the text pass, art alone in the art pass.
    auto countColour = [&](int r, int gr, int b) {
        std::vector<uint32_t> q = ui.canvas.pixels();
        return std::count_if(q.begin(), q.end(), [&](uint32_t v) { return isColour(v, r, gr, b); });
    };
    for (int pass : {1, 2}) {
        white(ui);
        uiDrawPass = pass;
        g.graph->draw(ui.renderer(), &screen);
        uiDrawPass = 0;
        long reds = countColour(255, 0, 0), greens = countColour(0, 255, 0);
        EXPECT_EQ(reds > 0, pass == 1) << pass;   // the line
        EXPECT_EQ(greens > 0, pass == 2) << pass; // point and scale labels
    }
}

TEST(UiGraphDrawing, ScaleWithoutPointsAndForcedRanges) {
    Ui ui;
    Graph empty(ui, {{"numylabels", "3"}, {"ylabelcolorpos", "0;0;255"}});
    white(ui);
    empty.graph->draw(ui.renderer(), &screen);
    Geometry at = geometryOf(ui, *empty.graph, 0, 10);
    EXPECT_TRUE(isColour(ui.canvas.pixels()[static_cast<size_t>(at.yLow + 6) * 400 + at.axisX + 50], 0, 0, 0));
    // The widest of the labels 0, 5 and 10 sets the axis.
    bool blueLeftOfAxis = false;
    std::vector<uint32_t> p = ui.canvas.pixels();
    for (int y = 0; y < 300; ++y)
        for (int x = 0; x < at.axisX - 1; ++x)
            blueLeftOfAxis = blueLeftOfAxis || (blue(p[y * 400 + x]) > 200 && red(p[y * 400 + x]) < 100);
    EXPECT_TRUE(blueLeftOfAxis);

    // Forced 50 to 20: the scale runs from 50 to 60, and a single point of 55 sits in its middle.
    Graph forced(ui, {{"forcedminy", "50"}, {"forcedmaxy", "20"}, {"numylabels", "3"}});
    forced.graph->points = {{55, ""}};
    white(ui);
    forced.graph->draw(ui.renderer(), &screen);
    Geometry f = geometryOf(ui, *forced.graph, 50, 60);
    int middle = static_cast<int>(std::lround(f.yLow - 0.5 * (f.yLow - f.yHigh)));
    p = ui.canvas.pixels();
    EXPECT_TRUE(isColour(p[middle * 400 + f.axisX + 20], 0, 0, 0));
    EXPECT_TRUE(isColour(p[middle * 400 + f.axisX + 23], 255, 0, 0));

    // A bar chart whose spacing exceeds its bar width draws bars 1 pixel wide.
    Graph bars(ui, {{"graphtype", "b"}, {"maxbarwidth", "8"}, {"barspacing", "10"}});
    bars.graph->points = {{5, ""}, {10, ""}};
    white(ui);
    bars.graph->draw(ui.renderer(), &screen);
    Geometry b = geometryOf(ui, *bars.graph, 5, 10);
    int x = b.axisX + 20 + 8 + 0; // the second bar
    p = ui.canvas.pixels();
    int y = b.yLow - 1;
    EXPECT_TRUE(isColour(p[y * 400 + x], 0, 0, 0));
    EXPECT_TRUE(isColour(p[y * 400 + x - 1], 255, 255, 255));
    EXPECT_TRUE(isColour(p[y * 400 + x + 1], 255, 255, 255));
}

} // namespace

} // namespace kx1
