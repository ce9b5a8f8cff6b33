// The game screen's art, drawn by code: the theme palette, button faces of every size the layouts ask for
// (plain ones under captions, and ones with a pictogram: a paw for the animals, a house for the buildings, a
// fence for the construction, a person for the staff and so on), the cells of the buy lists, and the
// pictures behind the HUD and the windows.

#include "SampleArtParts.h"
#include "SampleGameParts.h"
#include "SampleUiParts.h"

#include <cmath>
#include <functional>
#include <map>
#include <set>
#include <tuple>

namespace kx1 {

namespace sample {

namespace {

using testkit::rgb;

struct ButtonArt {
    std::string glyph;
    int w, h;
    bool operator<(const ButtonArt& o) const { return std::tie(glyph, w, h) < std::tie(o.glyph, o.w, o.h); }
};

std::set<ButtonArt>& buttonArts() {
    static std::set<ButtonArt> arts;
    return arts;
}

// Pictures made at the size the layouts ask for, by kind.
std::set<std::tuple<std::string, int, int>>& pictureSizes() {
    static std::set<std::tuple<std::string, int, int>> sizes;
    return sizes;
}

// A glyph drawn in one colour into the square (x0, y0, s).
using Glyph = std::function<void(Picture& p, double x0, double y0, double s, int c)>;

int px(double v) {
    return static_cast<int>(std::lround(v));
}

void personAt(Picture& p, double cx, double top, double s, int c) {
    p.ellipse(px(cx), px(top + 0.16 * s), px(0.14 * s), px(0.14 * s), c);
    p.polygon({{cx - 0.28 * s, top + 0.95 * s},
               {cx - 0.24 * s, top + 0.5 * s},
               {cx - 0.12 * s, top + 0.36 * s},
               {cx + 0.12 * s, top + 0.36 * s},
               {cx + 0.24 * s, top + 0.5 * s},
               {cx + 0.28 * s, top + 0.95 * s}},
              c);
}

void zoomSign(Picture& p, double x0, double y0, double s, int c, bool plus) {
    // A bold plus or minus that fills the picture: at 20 pixels a sign inside a lens reads as a blob, and the
    // two zoom buttons looked alike.
    const int cx = px(x0 + 0.5 * s), cy = px(y0 + 0.5 * s), arm = px(0.4 * s), t = std::max(1, px(0.09 * s));
    p.rect(cx - arm, cy - t, cx + arm + 1, cy + t + 1, c);
    if (plus)
        p.rect(cx - t, cy - arm, cx + t + 1, cy + arm + 1, c);
}

// A three-quarter circle with an arrow head, turning clockwise when `right`.
void turnArrow(Picture& p, double x0, double y0, double s, int c, bool right) {
    Picture arc(p.w, p.h);
    arc.ring(px(x0 + 0.5 * s), px(y0 + 0.55 * s), px(0.34 * s), px(0.34 * s), std::max(2, px(0.12 * s)), c);
    // The gap at the top, on the side the arrow comes from.
    for (int y = 0; y < p.h; ++y)
        for (int x = 0; x < p.w; ++x) {
            const bool top = y < y0 + 0.5 * s;
            const bool side = right ? x > x0 + 0.5 * s : x < x0 + 0.5 * s;
            if (top && side)
                arc.set(x, y, -1);
        }
    p.paste(arc, 0, 0);
    const double tipX = x0 + (right ? 0.78 : 0.22) * s;
    const double baseX = x0 + 0.5 * s;
    p.polygon({{baseX, y0 + 0.02 * s}, {tipX, y0 + 0.22 * s}, {baseX, y0 + 0.42 * s}}, c);
}

const std::map<std::string, Glyph>& glyphs() {
    static const std::map<std::string, Glyph> table = {
        {"paw",
         [](Picture& p, double x, double y, double s, int c) {
             p.ellipse(px(x + 0.5 * s), px(y + 0.68 * s), px(0.24 * s), px(0.2 * s), c);
             for (auto [tx, ty] : {std::pair{0.18, 0.4}, {0.38, 0.2}, {0.62, 0.2}, {0.82, 0.4}})
                 p.ellipse(px(x + tx * s), px(y + ty * s), px(0.1 * s), px(0.12 * s), c);
         }},
        {"house",
         [](Picture& p, double x, double y, double s, int c) {
             p.polygon({{x + 0.05 * s, y + 0.5 * s}, {x + 0.5 * s, y + 0.08 * s}, {x + 0.95 * s, y + 0.5 * s}}, c);
             p.rect(px(x + 0.18 * s), px(y + 0.48 * s), px(x + 0.82 * s), px(y + 0.92 * s), c);
             p.rect(px(x + 0.42 * s), px(y + 0.64 * s), px(x + 0.58 * s), px(y + 0.92 * s), -1);
         }},
        {"fence",
         [](Picture& p, double x, double y, double s, int c) {
             for (double post : {0.12, 0.44, 0.76}) {
                 p.rect(px(x + post * s), px(y + 0.25 * s), px(x + (post + 0.13) * s), px(y + 0.92 * s), c);
                 p.polygon({{x + post * s, y + 0.26 * s},
                            {x + (post + 0.065) * s, y + 0.1 * s},
                            {x + (post + 0.13) * s, y + 0.26 * s}},
                           c);
             }
             p.rect(px(x + 0.04 * s), px(y + 0.38 * s), px(x + 0.96 * s), px(y + 0.48 * s), c);
             p.rect(px(x + 0.04 * s), px(y + 0.66 * s), px(x + 0.96 * s), px(y + 0.76 * s), c);
         }},
        {"person", [](Picture& p, double x, double y, double s, int c) { personAt(p, x + 0.5 * s, y, s, c); }},
        {"people",
         [](Picture& p, double x, double y, double s, int c) {
             personAt(p, x + 0.32 * s, y + 0.02 * s, 0.8 * s, c);
             Picture front(p.w, p.h);
             personAt(front, x + 0.64 * s, y + 0.12 * s, 0.88 * s, c);
             // A gap of one pixel around the one in front.
             for (int yy = 0; yy < p.h; ++yy)
                 for (int xx = 0; xx < p.w; ++xx)
                     for (int oy = -1; oy <= 1; ++oy)
                         for (int ox = -1; ox <= 1; ++ox)
                             if (front.at(xx + ox, yy + oy) >= 0)
                                 p.set(xx, yy, -1);
             p.paste(front, 0, 0);
         }},
        {"menu",
         [](Picture& p, double x, double y, double s, int c) {
             for (double row : {0.2, 0.45, 0.7})
                 p.rect(px(x + 0.12 * s), px(y + row * s), px(x + 0.88 * s), px(y + (row + 0.13) * s), c);
         }},
        {"chart",
         [](Picture& p, double x, double y, double s, int c) {
             const double bars[3][2] = {{0.14, 0.55}, {0.41, 0.32}, {0.68, 0.1}};
             for (const auto& bar : bars)
                 p.rect(px(x + bar[0] * s), px(y + bar[1] * s), px(x + (bar[0] + 0.2) * s), px(y + 0.86 * s), c);
             p.rect(px(x + 0.06 * s), px(y + 0.86 * s), px(x + 0.94 * s), px(y + 0.95 * s), c);
         }},
        {"flask",
         [](Picture& p, double x, double y, double s, int c) {
             p.rect(px(x + 0.4 * s), px(y + 0.06 * s), px(x + 0.6 * s), px(y + 0.42 * s), c);
             p.rect(px(x + 0.32 * s), px(y + 0.04 * s), px(x + 0.68 * s), px(y + 0.12 * s), c);
             p.polygon({{x + 0.4 * s, y + 0.4 * s},
                        {x + 0.6 * s, y + 0.4 * s},
                        {x + 0.92 * s, y + 0.94 * s},
                        {x + 0.08 * s, y + 0.94 * s}},
                       c);
             p.ellipse(px(x + 0.45 * s), px(y + 0.72 * s), px(0.07 * s), px(0.07 * s), -1);
             p.ellipse(px(x + 0.62 * s), px(y + 0.8 * s), px(0.05 * s), px(0.05 * s), -1);
         }},
        {"bulldozer",
         [](Picture& p, double x, double y, double s, int c) {
             p.rect(px(x + 0.06 * s), px(y + 0.72 * s), px(x + 0.72 * s), px(y + 0.92 * s), c);
             for (double wheel : {0.14, 0.32, 0.5, 0.66})
                 p.ellipse(px(x + wheel * s), px(y + 0.82 * s), px(0.05 * s), px(0.05 * s), -1);
             p.rect(px(x + 0.12 * s), px(y + 0.46 * s), px(x + 0.7 * s), px(y + 0.7 * s), c);
             p.rect(px(x + 0.3 * s), px(y + 0.16 * s), px(x + 0.58 * s), px(y + 0.46 * s), c);
             p.rect(px(x + 0.36 * s), px(y + 0.22 * s), px(x + 0.52 * s), px(y + 0.36 * s), -1);
             p.polygon({{x + 0.76 * s, y + 0.36 * s},
                        {x + 0.96 * s, y + 0.3 * s},
                        {x + 0.96 * s, y + 0.94 * s},
                        {x + 0.8 * s, y + 0.94 * s}},
                       c);
             p.rect(px(x + 0.7 * s), px(y + 0.56 * s), px(x + 0.8 * s), px(y + 0.64 * s), c);
         }},
        {"exhibit",
         [](Picture& p, double x, double y, double s, int c) {
             p.ellipse(px(x + 0.5 * s), px(y + 0.26 * s), px(0.24 * s), px(0.2 * s), c);
             p.rect(px(x + 0.45 * s), px(y + 0.4 * s), px(x + 0.55 * s), px(y + 0.6 * s), c);
             for (double post : {0.08, 0.36, 0.64, 0.86})
                 p.rect(px(x + post * s), px(y + 0.56 * s), px(x + (post + 0.1) * s), px(y + 0.96 * s), c);
             p.rect(px(x + 0.04 * s), px(y + 0.64 * s), px(x + 0.96 * s), px(y + 0.72 * s), c);
             p.rect(px(x + 0.04 * s), px(y + 0.82 * s), px(x + 0.96 * s), px(y + 0.9 * s), c);
         }},
        {"help",
         [](Picture& p, double x, double y, double s, int c) {
             Picture arc(p.w, p.h);
             arc.ring(px(x + 0.5 * s), px(y + 0.32 * s), px(0.26 * s), px(0.24 * s), std::max(2, px(0.12 * s)), c);
             for (int yy = 0; yy < p.h; ++yy)
                 for (int xx = 0; xx < p.w; ++xx)
                     if (yy > y + 0.34 * s && xx < x + 0.5 * s)
                         arc.set(xx, yy, -1);
             p.paste(arc, 0, 0);
             p.rect(px(x + 0.44 * s), px(y + 0.5 * s), px(x + 0.58 * s), px(y + 0.7 * s), c);
             p.ellipse(px(x + 0.51 * s), px(y + 0.86 * s), px(0.08 * s), px(0.08 * s), c);
         }},
        {"info",
         [](Picture& p, double x, double y, double s, int c) {
             p.ellipse(px(x + 0.5 * s), px(y + 0.16 * s), px(0.1 * s), px(0.1 * s), c);
             p.rect(px(x + 0.42 * s), px(y + 0.36 * s), px(x + 0.58 * s), px(y + 0.9 * s), c);
             p.rect(px(x + 0.3 * s), px(y + 0.36 * s), px(x + 0.5 * s), px(y + 0.44 * s), c);
             p.rect(px(x + 0.3 * s), px(y + 0.84 * s), px(x + 0.7 * s), px(y + 0.94 * s), c);
         }},
        {"pause",
         [](Picture& p, double x, double y, double s, int c) {
             p.rect(px(x + 0.24 * s), px(y + 0.18 * s), px(x + 0.42 * s), px(y + 0.82 * s), c);
             p.rect(px(x + 0.58 * s), px(y + 0.18 * s), px(x + 0.76 * s), px(y + 0.82 * s), c);
         }},
        {"play",
         [](Picture& p, double x, double y, double s, int c) {
             p.polygon({{x + 0.28 * s, y + 0.16 * s}, {x + 0.84 * s, y + 0.5 * s}, {x + 0.28 * s, y + 0.84 * s}}, c);
         }},
        {"plus",
         [](Picture& p, double x, double y, double s, int c) {
             p.rect(px(x + 0.14 * s), px(y + 0.4 * s), px(x + 0.86 * s), px(y + 0.6 * s), c);
             p.rect(px(x + 0.4 * s), px(y + 0.14 * s), px(x + 0.6 * s), px(y + 0.86 * s), c);
         }},
        {"minus",
         [](Picture& p, double x, double y, double s, int c) {
             p.rect(px(x + 0.14 * s), px(y + 0.4 * s), px(x + 0.86 * s), px(y + 0.6 * s), c);
         }},
        {"left",
         [](Picture& p, double x, double y, double s, int c) {
             p.polygon({{x + 0.72 * s, y + 0.14 * s}, {x + 0.2 * s, y + 0.5 * s}, {x + 0.72 * s, y + 0.86 * s}}, c);
         }},
        {"right",
         [](Picture& p, double x, double y, double s, int c) {
             p.polygon({{x + 0.28 * s, y + 0.14 * s}, {x + 0.8 * s, y + 0.5 * s}, {x + 0.28 * s, y + 0.86 * s}}, c);
         }},
        {"zoomin", [](Picture& p, double x, double y, double s, int c) { zoomSign(p, x, y, s, c, true); }},
        {"zoomout", [](Picture& p, double x, double y, double s, int c) { zoomSign(p, x, y, s, c, false); }},
        {"turnleft", [](Picture& p, double x, double y, double s, int c) { turnArrow(p, x, y, s, c, false); }},
        {"turnright", [](Picture& p, double x, double y, double s, int c) { turnArrow(p, x, y, s, c, true); }},
        {"close",
         [](Picture& p, double x, double y, double s, int c) {
             const int t = std::max(2, px(0.16 * s));
             p.line(px(x + 0.2 * s), px(y + 0.2 * s), px(x + 0.8 * s), px(y + 0.8 * s), c, t);
             p.line(px(x + 0.8 * s), px(y + 0.2 * s), px(x + 0.2 * s), px(y + 0.8 * s), c, t);
         }},
        {"male",
         [](Picture& p, double x, double y, double s, int c) {
             const int t = std::max(2, px(0.12 * s));
             p.ring(px(x + 0.4 * s), px(y + 0.6 * s), px(0.28 * s), px(0.28 * s), t, c);
             p.line(px(x + 0.6 * s), px(y + 0.4 * s), px(x + 0.86 * s), px(y + 0.14 * s), c, t);
             p.polygon({{x + 0.56 * s, y + 0.06 * s}, {x + 0.94 * s, y + 0.06 * s}, {x + 0.94 * s, y + 0.44 * s}}, c);
         }},
        {"female",
         [](Picture& p, double x, double y, double s, int c) {
             const int t = std::max(2, px(0.12 * s));
             p.ring(px(x + 0.5 * s), px(y + 0.34 * s), px(0.28 * s), px(0.28 * s), t, c);
             p.rect(px(x + 0.44 * s), px(y + 0.6 * s), px(x + 0.56 * s), px(y + 0.98 * s), c);
             p.rect(px(x + 0.28 * s), px(y + 0.76 * s), px(x + 0.72 * s), px(y + 0.86 * s), c);
         }},
        {"hammer",
         [](Picture& p, double x, double y, double s, int c) {
             p.line(px(x + 0.24 * s), px(y + 0.9 * s), px(x + 0.62 * s), px(y + 0.36 * s), c, std::max(2, px(0.12 * s)));
             p.polygon({{x + 0.36 * s, y + 0.22 * s},
                        {x + 0.56 * s, y + 0.06 * s},
                        {x + 0.94 * s, y + 0.4 * s},
                        {x + 0.76 * s, y + 0.56 * s}},
                       c);
         }},
        {"eye",
         [](Picture& p, double x, double y, double s, int c) {
             p.ellipse(px(x + 0.5 * s), px(y + 0.5 * s), px(0.44 * s), px(0.26 * s), c);
             p.ellipse(px(x + 0.5 * s), px(y + 0.5 * s), px(0.2 * s), px(0.2 * s), -1);
             p.ellipse(px(x + 0.5 * s), px(y + 0.5 * s), px(0.1 * s), px(0.1 * s), c);
         }},
        {"pin",
         [](Picture& p, double x, double y, double s, int c) {
             p.ellipse(px(x + 0.5 * s), px(y + 0.36 * s), px(0.28 * s), px(0.28 * s), c);
             p.polygon({{x + 0.26 * s, y + 0.48 * s}, {x + 0.74 * s, y + 0.48 * s}, {x + 0.5 * s, y + 0.96 * s}}, c);
             p.ellipse(px(x + 0.5 * s), px(y + 0.36 * s), px(0.11 * s), px(0.11 * s), -1);
         }},
        {"bars",
         [](Picture& p, double x, double y, double s, int c) {
             for (double row : {0.14, 0.42, 0.7})
                 p.rect(px(x + 0.1 * s), px(y + row * s), px(x + 0.9 * s), px(y + (row + 0.16) * s), c);
             p.rect(px(x + 0.1 * s), px(y + 0.14 * s), px(x + 0.26 * s), px(y + 0.86 * s), c);
         }},
        {"line",
         [](Picture& p, double x, double y, double s, int c) {
             p.line(px(x + 0.08 * s), px(y + 0.8 * s), px(x + 0.38 * s), px(y + 0.44 * s), c, 2);
             p.line(px(x + 0.38 * s), px(y + 0.44 * s), px(x + 0.62 * s), px(y + 0.62 * s), c, 2);
             p.line(px(x + 0.62 * s), px(y + 0.62 * s), px(x + 0.92 * s), px(y + 0.16 * s), c, 2);
         }},
        {"follow",
         [](Picture& p, double x, double y, double s, int c) {
             p.ring(px(x + 0.5 * s), px(y + 0.5 * s), px(0.4 * s), px(0.4 * s), std::max(2, px(0.1 * s)), c);
             p.ellipse(px(x + 0.5 * s), px(y + 0.5 * s), px(0.14 * s), px(0.14 * s), c);
             for (auto [ax, ay, bx, by] : {std::tuple{0.5, 0.0, 0.5, 0.22}, {0.5, 0.78, 0.5, 1.0},
                                           {0.0, 0.5, 0.22, 0.5}, {0.78, 0.5, 1.0, 0.5}})
                 p.line(px(x + ax * s), px(y + ay * s), px(x + bx * s), px(y + by * s), c, 2);
         }},
        {"sort",
         [](Picture& p, double x, double y, double s, int c) {
             p.polygon({{x + 0.5 * s, y + 0.02 * s}, {x + 0.92 * s, y + 0.42 * s}, {x + 0.08 * s, y + 0.42 * s}}, c);
             p.polygon({{x + 0.08 * s, y + 0.58 * s}, {x + 0.92 * s, y + 0.58 * s}, {x + 0.5 * s, y + 0.98 * s}}, c);
         }},
        {"check",
         [](Picture& p, double x, double y, double s, int c) {
             const int t = std::max(2, px(0.16 * s));
             p.line(px(x + 0.1 * s), px(y + 0.55 * s), px(x + 0.4 * s), px(y + 0.85 * s), c, t);
             p.line(px(x + 0.4 * s), px(y + 0.85 * s), px(x + 0.9 * s), px(y + 0.2 * s), c, t);
         }},
        {"star",
         [](Picture& p, double x, double y, double s, int c) {
             std::vector<std::pair<double, double>> corners;
             for (int i = 0; i < 10; ++i) {
                 const double pi = 3.14159265358979, a = -pi / 2 + i * pi / 5, r = (i % 2 ? 0.2 : 0.48) * s;
                 corners.push_back({x + 0.5 * s + r * std::cos(a), y + 0.52 * s + r * std::sin(a)});
             }
             p.polygon(corners, c);
         }},
        {"drop",
         [](Picture& p, double x, double y, double s, int c) {
             p.ellipse(px(x + 0.5 * s), px(y + 0.64 * s), px(0.3 * s), px(0.3 * s), c);
             p.polygon({{x + 0.5 * s, y + 0.04 * s}, {x + 0.78 * s, y + 0.56 * s}, {x + 0.22 * s, y + 0.56 * s}}, c);
         }},
    };
    return table;
}

// One view of a button: a face with an edge, its glyph over a drop shadow.
Picture buttonView(const ButtonArt& art, char view) {
    const int w = art.w, h = art.h;
    const bool round = art.glyph.rfind("round", 0) == 0;
    int face = kFace, light = kFaceLight, dark = kFaceDark, glyph = kCream;
    if (view == 'S') {
        face = kPicked;
        light = kPickedEdge;
        dark = kPickedEdge;
    } else if (view == 'H') {
        face = kFaceHover;
        light = kCream;
    } else if (view == 'G') {
        face = kGreyFace;
        light = kGreyEdge;
        dark = kGreyEdge;
        glyph = kGreyGlyph;
    }
    Picture p(w, h);
    if (round) {
        p.ellipse(w / 2, h / 2, w / 2 - 1, h / 2 - 1, dark);
        p.ellipse(w / 2, h / 2, w / 2 - 2, h / 2 - 2, light);
        p.ellipse(w / 2, h / 2 + 1, w / 2 - 3, h / 2 - 3, face);
    } else {
        p.rect(1, 0, w - 1, h, kInk);
        p.rect(0, 1, w, h - 1, kInk);
        p.rect(1, 1, w - 1, h - 1, dark);
        p.rect(1, 1, w - 2, h - 2, light);
        p.rect(2, 2, w - 2, h - 2, face);
        if (view == 'S') { // a bright double edge: the chosen one stands out
            p.rect(1, 1, w - 1, 3, kPickedEdge);
            p.rect(1, h - 3, w - 1, h - 1, kPickedEdge);
            p.rect(1, 1, 3, h - 1, kPickedEdge);
            p.rect(w - 3, 1, w - 1, h - 1, kPickedEdge);
        }
    }
    const std::string name = round ? art.glyph.substr(5) : art.glyph;
    auto found = glyphs().find(name);
    if (found != glyphs().end()) {
        const int inset = round ? std::max(6, h / 4) : std::max(4, h / 5);
        const double s = std::min(w, h) - 2 * inset;
        const double x0 = (w - s) / 2.0, y0 = (h - s) / 2.0 + (view == 'S' ? 1 : 0);
        Picture mark(w, h);
        found->second(mark, x0, y0, s, glyph);
        Picture shade = mark;
        shade.recolour(glyph, kGlyphShade);
        p.paste(shade, 1, 1);
        p.paste(mark, 0, 0);
    }
    return p;
}

// A button's animation named `name` (its folder holds the views): "N", "S", "H" and "G".
void addButton(SampleGameBuilder& b, const std::string& name, const ButtonArt& art) {
    const std::string folder = name.substr(0, name.rfind('/'));
    std::vector<std::string> folders;
    for (size_t start = 0; start <= folder.size();) {
        size_t slash = folder.find('/', start);
        if (slash == std::string::npos)
            slash = folder.size();
        folders.push_back(folder.substr(start, slash - start));
        start = slash + 1;
    }
    b.addToArchive(kArchive, name + ".ani",
                   testkit::aniFile(
                       {folders, {"N", "S", "H", "G"}, -art.w / 2, art.w - art.w / 2, -art.h / 2, art.h - art.h / 2}));
    for (char view : {'N', 'S', 'H', 'G'})
        b.addToArchive(kArchive, folder + "/" + std::string(1, view),
                       centredFrame(buttonView(art, view), kThemePalette));
}

// A cell of the buy lists: a backdrop with an edge; the chosen cell is gold, the one under the mouse light.
void addCell(SampleGameBuilder& b) {
    const int w = kCellSize, h = kCellSize;
    b.addToArchive(kArchive, std::string(kCellArt) + ".ani",
                   testkit::aniFile({{"ui", "sample", "cell"}, {"N", "S", "H"}, -w / 2, w - w / 2, -h / 2, h - h / 2}));
    for (char view : {'N', 'S', 'H'}) {
        Picture p(w, h);
        const int edge = view == 'S' ? kPickedEdge : view == 'H' ? kCream : kCellEdge;
        p.rect(1, 1, w - 1, h - 1, edge);
        if (view == 'S')
            p.rect(3, 3, w - 3, h - 3, kPicked);
        else
            p.rect(2, 2, w - 2, h - 2, view == 'H' ? kCellHover : kCellBack);
        std::string name = "ui/sample/cell/";
        name += view;
        b.addToArchive(kArchive, name, centredFrame(p, kThemePalette));
    }
}

struct Rgb8 {
    int r, g, b;
};

Rgb8 mix(Rgb8 a, Rgb8 b, double t) {
    t = std::clamp(t, 0.0, 1.0);
    return {static_cast<int>(a.r + (b.r - a.r) * t), static_cast<int>(a.g + (b.g - a.g) * t),
            static_cast<int>(a.b + (b.b - a.b) * t)};
}

std::string bitmapOf(int w, int h, const std::function<Rgb8(int, int)>& colour) {
    return bmpFile(w, h, [&](int x, int y) {
        Rgb8 c = colour(x, y);
        return Rgb{static_cast<uint8_t>(std::clamp(c.r, 0, 255)), static_cast<uint8_t>(std::clamp(c.g, 0, 255)),
                   static_cast<uint8_t>(std::clamp(c.b, 0, 255))};
    });
}

// The HUD's strip: dark wood with a light top edge, one column wide, stretched over the window's width.
std::string barPicture() {
    return bitmapOf(8, kBarHeight, [](int, int y) {
        if (y < 2)
            return Rgb8{210, 190, 140};
        if (y < 4)
            return Rgb8{60, 52, 36};
        return mix(Rgb8{58, 78, 52}, Rgb8{34, 48, 32}, (y - 4) / double(kBarHeight - 4));
    });
}

// A window's back: dark green with a light frame; its title strip a little lighter.
std::string framedPicture(int w, int h, Rgb8 top, Rgb8 bottom) {
    return bitmapOf(w, h, [=](int x, int y) {
        const int edge = std::min(std::min(x, y), std::min(w - 1 - x, h - 1 - y));
        if (edge < 2)
            return Rgb8{210, 190, 140};
        if (edge < 4)
            return Rgb8{60, 52, 36};
        return mix(top, bottom, y / static_cast<double>(h));
    });
}

// A recessed box that texts and lists stand in.
std::string wellPicture(int w, int h) {
    return bitmapOf(w, h, [=](int x, int y) {
        if (y == 0 || x == 0)
            return Rgb8{18, 26, 20};
        if (y == h - 1 || x == w - 1)
            return Rgb8{110, 120, 90};
        return Rgb8{26, 38, 30};
    });
}

// A bar's fill, from dark to light along its length, in the colour given.
std::string barFill(int w, int h, Rgb8 colour) {
    return bitmapOf(w, h, [=](int x, int y) {
        if (y == 0 || y == h - 1)
            return mix(colour, Rgb8{0, 0, 0}, 0.5);
        return mix(mix(colour, Rgb8{0, 0, 0}, 0.35), colour, x / double(std::max(1, w - 1)));
    });
}

} // namespace

std::string themePalette() {
    std::vector<uint32_t> c(256, rgb(255, 0, 255));
    auto set = [&c](int index, int r, int g, int b) {
        c[static_cast<size_t>(index)] = rgb(static_cast<uint8_t>(r), static_cast<uint8_t>(g), static_cast<uint8_t>(b));
    };
    set(kInk, 0, 0, 0);
    set(kNearBlack, 16, 18, 14);
    set(kFace, 64, 104, 58);
    set(kFaceLight, 128, 168, 100);
    set(kFaceDark, 26, 44, 22);
    set(kFaceHover, 92, 140, 78);
    set(kPicked, 176, 118, 34);
    set(kPickedEdge, 255, 222, 110);
    set(kGreyFace, 104, 104, 100);
    set(kGreyEdge, 70, 70, 68);
    set(kGreyGlyph, 160, 160, 156);
    set(kCream, 252, 244, 214);
    set(kGlyphShade, 18, 28, 14);
    set(kRed, 206, 52, 40);
    set(kDarkRed, 120, 26, 20);
    set(kBrown, 140, 90, 46);
    set(kLightBrown, 196, 146, 84);
    set(kDarkBrown, 84, 52, 24);
    set(kBlue, 56, 112, 204);
    set(kLightBlue, 144, 196, 244);
    set(kDarkBlue, 26, 52, 110);
    set(kYellow, 246, 210, 60);
    set(kGold, 214, 168, 40);
    set(kStone, 150, 148, 140);
    set(kDarkStone, 88, 86, 82);
    set(kLightStone, 204, 202, 194);
    set(kWhiteTone, 250, 250, 246);
    set(kSkin, 236, 192, 150);
    set(kLeaf, 60, 140, 52);
    set(kDarkLeaf, 30, 86, 30);
    set(kLightLeaf, 130, 200, 80);
    set(kOrange, 232, 132, 40);
    set(kPink, 232, 150, 170);
    set(kSand, 224, 204, 146);
    set(kPurple, 150, 90, 180);
    set(kTeal, 56, 168, 158);
    set(kCellBack, 36, 54, 40);
    set(kCellEdge, 90, 110, 80);
    set(kCellHover, 56, 80, 58);
    return testkit::palFile(c);
}

std::string buttonArtName(const std::string& glyph, int w, int h) {
    buttonArts().insert({glyph, w, h});
    return "ui/sample/buttons/" + (glyph.empty() ? std::string("face") : glyph) + std::to_string(w) + "x" +
           std::to_string(h) + "/" + (glyph.empty() ? std::string("face") : glyph) + std::to_string(w) + "x" +
           std::to_string(h);
}

namespace {

// A bar's fill of one of the colours of the bars.
Rgb8 barColour(const std::string& kind) {
    if (kind == "bargood")
        return {90, 200, 70};
    if (kind == "barmiddle")
        return {230, 190, 50};
    if (kind == "barbad")
        return {220, 70, 50};
    return {80, 150, 230};
}

std::string drawPicture(const std::string& kind, int w, int h) {
    if (kind == "window")
        return framedPicture(w, h, {44, 66, 50}, {26, 40, 30});
    if (kind == "dock")
        return framedPicture(w, h, {70, 92, 62}, {40, 56, 38});
    // The message line: near black inside, so that white, green and red messages all read over it.
    if (kind == "messages")
        return framedPicture(w, h, {22, 26, 24}, {12, 14, 13});
    if (kind == "title")
        return framedPicture(w, h, {104, 128, 76}, {72, 96, 56});
    if (kind == "well")
        return wellPicture(w, h);
    if (kind == "barback")
        return bitmapOf(w, h, [](int, int) { return Rgb8{20, 28, 22}; });
    return barFill(w, h, barColour(kind));
}

} // namespace

std::string picture(const std::string& kind, int w, int h) {
    pictureSizes().insert({kind, w, h});
    return "ui/sample/pictures/" + kind + std::to_string(w) + "x" + std::to_string(h) + ".bmp";
}

namespace {

void addStill(SampleGameBuilder& b, const std::string& name, const Picture& p) {
    addStillAnimation(b, kArchive, name, p, kThemePalette);
}

// A sunken panel of the HUD: a dark inside with a light lower edge.
Picture hudPanel(int w, int h) {
    Picture p(w, h);
    p.rect(0, 0, w, h, kCellEdge);
    p.rect(0, 0, w - 1, h - 1, kInk);
    p.rect(1, 1, w - 1, h - 1, kCellEdge);
    p.rect(2, 2, w - 2, h - 2, kCellBack);
    return p;
}

// A flat strip with a framed box in it.
Picture boxedStrip(int w, int h, int boxX, int boxY, int boxW, int boxH) {
    Picture p(w, h);
    p.rect(0, 0, w, h, kCellBack);
    p.paste(hudPanel(boxW, boxH), boxX, boxY);
    return p;
}

// The pictures of a message box and a question: a yellow triangle with "!", a blue disc with "?".
Picture exclaimPicture() {
    Picture p(40, 40);
    p.polygon({{20, 1}, {39, 37}, {1, 37}}, kInk);
    p.polygon({{20, 5}, {35.5, 35}, {4.5, 35}}, kYellow);
    p.rect(18, 13, 23, 27, kInk);
    p.rect(18, 29, 23, 33, kInk);
    return p;
}

Picture questionPicture() {
    Picture p(40, 40);
    p.ellipse(20, 20, 19, 19, kDarkBlue);
    p.ellipse(20, 20, 17, 17, kBlue);
    glyphs().at("help")(p, 8, 7, 24, kCream);
    return p;
}

// A 32-bit uncompressed picture in the TGA format, rows bottom-up, of one colour shape on transparency.
std::string tgaFile(const Picture& p, const std::vector<uint32_t>& palette) {
    std::string out(18, '\0');
    out[2] = 2; // uncompressed true colour
    out[12] = static_cast<char>(p.w & 0xFF);
    out[13] = static_cast<char>(p.w >> 8);
    out[14] = static_cast<char>(p.h & 0xFF);
    out[15] = static_cast<char>(p.h >> 8);
    out[16] = 32;
    out[17] = 8; // eight alpha bits, rows bottom-up
    for (int y = p.h - 1; y >= 0; --y)
        for (int x = 0; x < p.w; ++x) {
            const int v = p.at(x, y);
            const uint32_t c = v >= 0 ? palette[static_cast<size_t>(v)] : 0;
            out += static_cast<char>((c >> 16) & 0xFF); // blue
            out += static_cast<char>((c >> 8) & 0xFF);  // green
            out += static_cast<char>(c & 0xFF);         // red
            out += static_cast<char>(v >= 0 ? 255 : 0);
        }
    return out;
}

// The animal window's sex pictures.
void addSexIcons(SampleGameBuilder& b) {
    std::vector<uint32_t> colours(kThemeColours);
    colours[kInk] = rgb(0, 0, 0);
    colours[kBlue] = rgb(80, 150, 240);
    colours[kPink] = rgb(240, 120, 170);
    for (const auto& [file, glyph, colour] :
         {std::tuple{"ui/animal/icmale.tga", "male", int(kBlue)}, {"ui/animal/icfemale.tga", "female", int(kPink)}}) {
        Picture p(20, 20);
        glyphs().at(glyph)(p, 1, 1, 18, colour);
        b.addToArchive(kArchive, file, tgaFile(p, colours));
    }
}

// An animation of several views named `name`, each a picture.
void addViews(SampleGameBuilder& b, const std::string& name, const std::vector<std::pair<char, Picture>>& views) {
    std::vector<std::string> folders;
    for (size_t start = 0; start <= name.size();) {
        size_t slash = name.find('/', start);
        if (slash == std::string::npos)
            slash = name.size();
        folders.push_back(name.substr(start, slash - start));
        start = slash + 1;
    }
    std::vector<std::string> names;
    for (const auto& [view, picture] : views)
        names.push_back(std::string(1, view));
    const Picture& first = views.front().second;
    b.addToArchive(
        kArchive, name + ".ani",
        testkit::aniFile({folders, names, -first.w / 2, first.w - first.w / 2, -first.h / 2, first.h - first.h / 2}));
    for (const auto& [view, picture] : views)
        b.addToArchive(kArchive, name + "/" + std::string(1, view), centredFrame(picture, kThemePalette));
}

// The check box of lists with check marks and of the options window: empty, ticked, under the mouse (as
// empty) and greyed (as empty).
void addCheckBox(SampleGameBuilder& b) {
    Picture empty(16, 16);
    empty.rect(0, 0, 16, 16, kInk);
    empty.rect(1, 1, 15, 15, kCellEdge);
    empty.rect(2, 2, 14, 14, kCellBack);
    Picture ticked = empty;
    glyphs().at("check")(ticked, 2, 2, 12, kPickedEdge);
    addViews(b, "ui/sharedui/checkbx/checkbx", {{'N', empty}, {'S', ticked}, {'H', empty}, {'G', empty}});
}

// A glyph alone, in a colour, on a square of that size.
Picture glyphPicture(const std::string& glyph, int size, int colour) {
    Picture p(size, size);
    glyphs().at(glyph)(p, 1, 1, size - 2, colour);
    Picture shade = p;
    shade.recolour(colour, kGlyphShade);
    Picture out(size, size);
    out.paste(shade, 1, 1);
    out.paste(p, 0, 0);
    return out;
}

// The small pictures of the exhibit list: a fence in the colour of its condition, a tank in the colour of its
// water (clean, dirty, filthy) for tanks, show tanks and show tanks whose show runs.
void addExhibitIcons(SampleGameBuilder& b) {
    const char* fences[3] = {"fences/lsgfen/lsgfen", "fences/lsyfen/lsyfen", "fences/lsrfen/lsrfen"};
    const int fenceColours[3] = {kLightLeaf, kYellow, kRed};
    for (int i = 0; i < 3; ++i)
        addStill(b, fences[i], glyphPicture("fence", 20, fenceColours[i]));
    const char* tanks[3][3] = {
        {"ui/tanks/exbtank/exbtank", "ui/tanks/exbdirt1/exbdirt1", "ui/tanks/exbdirt2/exbdirt2"},
        {"ui/tanks/shwtank/shwtank", "ui/tanks/shwdirt1/shwdirt1", "ui/tanks/shwdirt2/shwdirt2"},
        {"ui/tanks/shwprog/shwprog", "ui/tanks/prgdirt1/prgdirt1", "ui/tanks/prgdirt2/prgdirt2"}};
    const int water[3] = {kLightBlue, kTeal, kBrown};
    for (int row = 0; row < 3; ++row)
        for (int column = 0; column < 3; ++column) {
            Picture p(20, 20);
            p.rect(1, 4, 19, 19, kInk);
            p.rect(2, 5, 18, 18, water[column]);
            if (row > 0) // a show tank: a star over the water; yellow while its show runs
                glyphs().at("star")(p, 5, 6, 10, row == 2 ? kYellow : kCream);
            addStill(b, tanks[row][column], p);
        }
}

// The research pictures: each program's glyph on a disc of its branch's colour, a grey flask for no program,
// a star for an improvement.
void addResearchPictures(SampleGameBuilder& b) {
    const struct {
        const char* program;
        const char* glyph;
        int disc, colour;
    } programs[] = {{"feeding", "flask", kDarkLeaf, kLightLeaf}, {"shelter", "exhibit", kDarkLeaf, kCream},
                    {"lizard", "eye", kDarkLeaf, kYellow},       {"menu", "menu", kDarkRed, kCream},
                    {"awning", "star", kDarkRed, kYellow},       {"pumps", "bars", kDarkBlue, kLightBlue},
                    {"progex24", "people", kDarkRed, kCream},    {"progex47", "eye", kDarkRed, kCream},
                    {"progex40", "star", kDarkRed, kYellow}};
    for (const auto& program : programs) {
        Picture p(32, 32);
        p.ellipse(16, 16, 15, 15, program.disc);
        glyphs().at(program.glyph)(p, 6, 6, 20, program.colour);
        addStill(b, std::string("ui/research/") + program.program, p);
    }
    Picture none(32, 32);
    none.ellipse(16, 16, 15, 15, kGreyEdge);
    glyphs().at("flask")(none, 6, 5, 20, kGreyGlyph);
    addStill(b, "ui/research/samplenone", none);
    addStill(b, "ui/research/sampleentity", glyphPicture("star", 32, kYellow));
}

// The building windows' picture of a building: a house with a sign on a lawn; and that of a shop.
void addBuildingPicture(SampleGameBuilder& b) {
    Picture p(96, 64);
    p.rect(0, 44, 96, 64, kLeaf);
    p.rect(16, 22, 80, 54, kLightBrown);
    p.polygon({{10, 24}, {48, 4}, {86, 24}}, kRed);
    p.rect(42, 36, 54, 54, kDarkBrown);
    p.rect(22, 30, 34, 40, kLightBlue);
    p.rect(62, 30, 74, 40, kLightBlue);
    p.outline(kInk);
    addStill(b, "scenery/building/inbldg/inbldg", p);

    // The shops' picture: a counter under a red and white striped awning, a sign on its roof and goods on
    // the counter.
    Picture shop(96, 64);
    shop.rect(0, 46, 96, 64, kLeaf);
    shop.rect(14, 30, 82, 56, kLightBrown);
    shop.rect(14, 30, 82, 34, kDarkBrown);
    for (int s = 0; s < 8; ++s)
        shop.polygon({{10.0 + 9.5 * s, 14}, {19.5 + 9.5 * s, 14}, {21.5 + 9.5 * s, 28}, {10.0 + 9.5 * s, 28}},
                     s % 2 ? kWhiteTone : kRed);
    shop.rect(30, 2, 66, 12, kCream);
    shop.rect(36, 5, 60, 9, kDarkRed);
    shop.ellipse(30, 28, 5, 3, kYellow);
    shop.rect(58, 22, 64, 29, kOrange);
    shop.rect(68, 22, 74, 29, kLightBlue);
    shop.rect(20, 38, 76, 54, kBrown);
    shop.outline(kInk);
    addStill(b, "scenery/building/inshop/inshop", shop);
}

} // namespace

void addInterfaceArt(SampleGameBuilder& b) {
    addCheckBox(b);
    addExhibitIcons(b);
    addResearchPictures(b);
    addBuildingPicture(b);
    b.addToArchive(kArchive, kThemePalette, themePalette());
    // The HUD's panels: the date strip, the cash panel, the filler of the gaps the game screen opens between
    // them, the backing of a narrowed rating bar, and the rating's frame.
    // The date strip and the cash panel are flat, each with the framed box its text stands in: the game screen
    // cuts these boxes out to draw them wider or moved, and the cuts keep their frames; what the boxes leave
    // behind is covered with the flat filler.
    // The date strip and the cash panel stand on the window's bottom edge: as tall as the Pause button.
    addStill(b, "ui/main/backgnd3/backgnd3", boxedStrip(196, 34, 44, 8, 150, 21));
    addStill(b, "ui/main/backgnd4/backgnd4", boxedStrip(124, 34, 3, 8, 115, 21));
    Picture filler(8, kBarHeight);
    filler.rect(0, 0, 8, kBarHeight, kCellBack);
    addStill(b, "ui/main/bg3/bg3", filler);
    Picture backing(66, 10);
    backing.rect(0, 0, 66, 10, kNearBlack);
    addStill(b, "ui/main/progbck/progbck", backing);
    // The rating's frame is open where its bar lies: the game speed control draws the frame again over a
    // narrowed bar, which must show through.
    Picture ratingFrame = hudPanel(74, 34);
    ratingFrame.rect(4, 20, 70, 30, -1);
    addStill(b, "ui/sample/rating/rating", ratingFrame);
    addStill(b, "ui/sharedui/exclaim/exclaim", exclaimPicture());
    addStill(b, "ui/sharedui/question/question", questionPicture());
    addSexIcons(b);
    addCell(b);
    b.addToArchive(kArchive, kBarPicture, barPicture());
    addButton(b, kClose, {"close", kCloseSize, kCloseSize});
}

void forgetRegisteredArt() {
    buttonArts().clear();
    pictureSizes().clear();
}

void addRegisteredArt(SampleGameBuilder& b) {
    for (const ButtonArt& art : buttonArts())
        addButton(b, buttonArtName(art.glyph, art.w, art.h), art);
    for (const auto& [kind, w, h] : pictureSizes())
        b.addToArchive(kArchive, picture(kind, w, h), drawPicture(kind, w, h));
}

} // namespace sample

} // namespace kx1
