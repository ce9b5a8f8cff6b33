/*
 * Draws a line or bar chart from the points its owner supplies, using settings the constructor
 * reads from the layout section. draw first fixes the value range, then measures the scale labels
 * to find where the vertical axis goes, and only then maps points to pixels, so these steps must
 * keep their order. Drawing can be split by uiDrawPass: pass 1 leaves out text, pass 2 leaves out
 * lines, bars and dots, and other values draw both. The geometry is worked out in either pass,
 * which keeps text and shapes aligned.
 */
#include "ui/UiGraph.h"

#include "render/DrawState.h"
#include "render/RenderScale.h"

#include <algorithm>
#include <climits>
#include <cmath>

namespace kx1 {

namespace {

// Layout numbers far outside any screen are kept where sums of a few of them stay exact.
constexpr int Limit = 1 << 24;

void setColour(SDL_Renderer* renderer, const UiGraph::Colour& c) {
    SDL_SetRenderDrawColor(renderer, c.r, c.g, c.b, c.a);
}

uint32_t packed(const UiGraph::Colour& c) {
    return packColour(c.r, c.g, c.b, c.a);
}

// The nearest integer, halves away from zero, kept inside the coordinate range.
int nearest(double v) {
    // Only NaN differs from itself; clamp would let it through to an integer cast with no defined
    // result.
    if (!(v == v))
        return 0;
    return static_cast<int>(std::round(std::clamp(v, -double(Limit), double(Limit))));
}

} // namespace

UiGraph::UiGraph(IniReader* ini, ResourceManager* resources, const std::string& section)
    : UiElement(ini, resources, section) {
    id = number("id", 0);
    layer = number("layer", 1);
    anchor = number("anchor", 0);
    font = number("font", 0);
    fontSize = number("fontsize", 0);
    bar = key("graphtype") == "b";
    numYLabels = number("numylabels", 10);
    // At least 2 labels are kept because draw divides by numYLabels - 1.
    if (numYLabels < 3)
        numYLabels = 2;
    numYLabels = std::min(numYLabels, MaxYLabels);
    vertPadding = std::clamp(number("vertpaddingpixels", 5), -Limit, Limit);
    horizPadding = std::clamp(number("horizpaddingpixels", 20), -Limit, Limit);
    xValLabelPadding = std::clamp(number("xvallabelpadding", 3), -Limit, Limit);
    maxBarWidth = std::clamp(number("maxbarwidth", 50), -Limit, Limit);
    barSpacing = std::clamp(number("barspacing", 10), -Limit, Limit);
    // -1 means the bound is not forced, so a layout that writes -1 gets the same result as one
    // without the key.
    int low = number("forcedminy", -1), high = number("forcedmaxy", -1);
    hasForcedMin = low != -1;
    hasForcedMax = high != -1;
    forcedMin = low;
    forcedMax = high;
    yIsMoney = hasKey("yismoney");
    lineColor = colour("linecolor", lineColor);
    boxColor = colour("boxcolor", boxColor);
    yLabelColorPos = colour("ylabelcolorpos", yLabelColorPos);
    yLabelColorNeg = colour("ylabelcolorneg", yLabelColorNeg);
    xLabelColor = colour("xlabelcolor", xLabelColor);
    pointLabelColor = colour("pointlabelcolor", pointLabelColor);
    pointColor = colour("pointcolor", pointColor);
    axisLineColor = colour("axislinecolor", axisLineColor);
}

bool UiGraph::hasKey(const char* name) const {
    return ini && ini->getSection(name_).count(name) != 0;
}

int UiGraph::number(const char* name, int def) const {
    std::string v = key(name);
    return v.find_first_not_of(" \t") == std::string::npos ? def : leadingNumber(v);
}

UiGraph::Colour UiGraph::colour(const char* name, Colour def) const {
    std::vector<std::string> parts = ini ? ini->getList(name_, name) : std::vector<std::string>{};
    if (parts.size() < 3)
        return def;
    auto component = [](const std::string& v) { return static_cast<uint8_t>(leadingNumber(v) & 0xFF); };
    return Colour{component(parts[0]), component(parts[1]), component(parts[2]), 255};
}

std::string UiGraph::formatValue(double v) const {
    double f = std::floor(v);
    // A NaN fails the comparisons and also becomes INT_MIN. long long lets -n hold the magnitude
    // of INT_MIN. With yIsMoney, -2.5 floors to -3 and prints as "-$3".
    long long n = (f >= INT_MIN && f <= INT_MAX) ? static_cast<long long>(f) : INT_MIN;
    std::string out;
    if (n < 0)
        out += "-";
    if (yIsMoney)
        out += "$";
    out += std::to_string(n < 0 ? -n : n);
    return out;
}

void UiGraph::drawLabel(SDL_Renderer* renderer, const std::string& text, const Colour& c, int x, int y, int align) {
    if (uiDrawPass == 1)
        return;
    SDL_Texture* t = renderText(renderer, font, text, packed(c), fontSize, true);
    if (!t)
        return;
    int w = 0, h = 0;
    textureSize(t, &w, &h);
    if (align == AlignRight)
        x -= w;
    else if (align == AlignCentre)
        x -= w / 2;
    SDL_Rect at{x, y, w, h};
    RenderScale::renderTexture(renderer, t, nullptr, &at);
}

void UiGraph::draw(SDL_Renderer* renderer, const SDL_Rect* parent) {
    if (!renderer || !parent)
        return;
    bool art = uiDrawPass != 2;
    SDL_Rect box = layoutRect(section(), *parent);
    bounds_ = box;

    double low = 0, high = 0;
    if (!points.empty()) {
        low = high = points.front().value;
        for (const Point& p : points) {
            low = std::min(low, p.value);
            high = std::max(high, p.value);
        }
    }
    if (hasForcedMin)
        low = forcedMin;
    if (hasForcedMax)
        high = forcedMax;
    // Equal points, no points, or forced bounds that meet or cross would leave no rising range for
    // the divisions by high - low below; 5 to 5 becomes 5 to 15.
    if (!(low < high))
        high = low + 10;

    int n = numYLabels;
    std::vector<double> labels(n);
    int labelWidth = 0;
    for (int j = 0; j < n; ++j) {
        labels[j] = low + j * (high - low) / (n - 1);
        // Rendered in either pass, even though nothing is drawn yet, because the widest label
        // decides axisX.
        if (SDL_Texture* t = renderText(renderer, font, formatValue(labels[j]), 0xffffffff, fontSize, true)) {
            int w = 0;
            textureSize(t, &w, nullptr);
            labelWidth = std::max(labelWidth, w);
        }
    }

    // Worked upward from the text row: with the default paddings, a box at y 0 of height 200 and a
    // font height of 14 give textRow 183, bottom 180, yLow 174 and yHigh 14, so ten labels stand
    // 160 / 9 = 17 pixels apart.
    int g = fontHeight(font, fontSize);
    int axisX = box.x + labelWidth + 10;
    int top = box.y + vertPadding;
    int textRow = box.y + box.h - g - 3;
    int bottom = textRow - xValLabelPadding;
    int right = box.x + box.w - 1;
    int yLow = bottom - vertPadding - 1;
    int yHigh = top + vertPadding + 4;
    int step = (yLow - yHigh) / (n - 1);

    for (int k = 0; k < n; ++k) {
        double v = labels[n - 1 - k];
        drawLabel(renderer, formatValue(v), v >= 0 ? yLabelColorPos : yLabelColorNeg, axisX - 2,
                  yHigh - g / 2 - 3 + k * step, AlignRight);
    }

    if (art) {
        setColour(renderer, axisLineColor);
        drawScaledLine(renderer, axisX, top, axisX, bottom);
        drawScaledLine(renderer, axisX, bottom, right, bottom);
    }

    int x0 = axisX + horizPadding;
    int barWidth = std::max(maxBarWidth - barSpacing, 1);
    int count = static_cast<int>(points.size());
    std::vector<SDL_Point> at(count);
    for (int i = 0; i < count; ++i) {
        // Bars take a slot of maxBarWidth each; line points spread evenly from x0 to right -
        // horizPadding. With x0 60, right 299 and padding 20, three points fall at 60, 169 and
        // 279. A single point stays at x0, which avoids a division by zero.
        long long px;
        if (bar)
            px = x0 + static_cast<long long>(i) * maxBarWidth + barWidth / 2;
        else
            px = count == 1 ? x0 : x0 + static_cast<long long>(right - horizPadding - x0) * i / (count - 1);
        at[i].x = static_cast<int>(std::clamp<long long>(px, -Limit, Limit));
        // low lands on yLow and high on yHigh: with 174 and 14, a value of 25 in 0 to 100 gives
        // 134.
        at[i].y = nearest(yLow - (points[i].value - low) / (high - low) * (yLow - yHigh));
    }

    if (!bar && count >= 2 && art) {
        setColour(renderer, lineColor);
        for (int i = 0; i + 1 < count; ++i)
            drawScaledLine(renderer, at[i].x, at[i].y, at[i + 1].x, at[i + 1].y);
    }

    for (int i = 0; i < count; ++i) {
        int px = at[i].x, py = at[i].y;
        if (bar && art) {
            int base = yLow;
            // A point below yLow, possible with a forced minimum, hangs its column downward; the
            // extra 1 keeps a column visible when py equals the base.
            SDL_Rect column{px - barWidth / 2, std::min(base, py), barWidth, std::abs(base - py) + 1};
            setColour(renderer, boxColor);
            RenderScale::fillRect(renderer, &column);
            setColour(renderer, axisLineColor);
            drawScaledRect(renderer, &column);
        } else if (!bar && art) {
            // Squared distance up to 4 takes pointColor, 5 to 10 forms a rim in lineColor, and the
            // corners beyond are skipped, which leaves a round dot.
            for (int dy = -3; dy <= 3; ++dy)
                for (int dx = -3; dx <= 3; ++dx) {
                    int d = dx * dx + dy * dy;
                    if (d > 10)
                        continue;
                    setColour(renderer, d > 4 ? lineColor : pointColor);
                    SDL_Rect dot{px + dx, py + dy, 1, 1};
                    RenderScale::fillRect(renderer, &dot);
                }
        }
        const Point& p = points[i];
        drawLabel(renderer, formatValue(p.value), p.value > 0 ? pointLabelColor : yLabelColorNeg, px, py - 21,
                  AlignCentre);
        if (!p.label.empty())
            drawLabel(renderer, p.label, xLabelColor, px, textRow, AlignCentre);
    }
}

} // namespace kx1
