#pragma once
// The chart element of the layouts (type "UIGraph"): a line or bar chart of the points its screen gives it,
// with a labelled vertical scale, a value label over each point and an optional text under it. It takes no
// input and has no children of its own.

#include "ui/UiElement.h"

#include <cstdint>
#include <string>
#include <vector>

namespace kx1 {

class UiGraph : public UiElement {
public:
    struct Point {
        double value = 0;
        std::string label;
    };
    struct Colour {
        uint8_t r = 0, g = 0, b = 0, a = 255;
    };
    // More scale labels than this are not drawn: each is rendered at every draw.
    static constexpr int MaxYLabels = 100;
    // Alignment of a label on its x: 1 right, 0 centred, -1 left.
    static constexpr int AlignRight = 1, AlignCentre = 0, AlignLeft = -1;

    UiGraph(IniReader* ini, ResourceManager* resources, const std::string& section);

    int input(const std::vector<Input>& events) override { return 0; }
    void draw(SDL_Renderer* renderer, const SDL_Rect* parent) override;

    // The largest integer not above the value (values outside 32 bits become the lowest 32-bit value): "-"
    // when negative, then "$" for money, then the digits of its magnitude.
    std::string formatValue(double value) const;
    void drawLabel(SDL_Renderer* renderer, const std::string& text, const Colour& colour, int x, int y, int align);

    std::vector<Point> points; // replaced by the owning screen
    bool bar = false;
    bool yIsMoney = false;
    int font = 0;
    int fontSize = 0;
    int numYLabels = 10;
    int vertPadding = 5;
    int horizPadding = 20;
    int xValLabelPadding = 3;
    int maxBarWidth = 50;
    int barSpacing = 10;
    bool hasForcedMin = false, hasForcedMax = false;
    double forcedMin = -1, forcedMax = -1;
    Colour lineColor{255, 0, 0};
    Colour boxColor{100, 100, 100};
    Colour yLabelColorPos{0, 255, 0};
    Colour yLabelColorNeg{255, 0, 0};
    Colour xLabelColor{0, 255, 0};
    Colour pointLabelColor{0, 255, 0};
    Colour pointColor{0, 0, 0};
    Colour axisLineColor{0, 0, 0};

private:
    bool hasKey(const char* key) const;
    // The leading integer of the value; the default when it is missing, empty or blank.
    int number(const char* key, int def) const;
    Colour colour(const char* key, Colour def) const;
};

} // namespace kx1
