#pragma once
// What the sample game's pictures drawn by code share: a picture of palette indices with a few shapes, the
// interface palette and the colours of the game screen's own palette.

#include "ArtWriter.h"
#include "SampleGame.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace kx1 {

namespace sample {

// Indices of the interface palette: 0 and 1 black (1 is the shadow of world art), a 6x6x6 colour cube from
// 2, 32 greys from 218, white at 254 and magenta (transparent in previews) at 255.
inline int cube(int r, int g, int b) {
    return 2 + r * 36 + g * 6 + b;
}
inline int grey(int level) {
    return 218 + level;
}
inline constexpr int kShadow = 1;
inline constexpr int kWhite = 254;
inline constexpr char kInterfacePalette[] = "ui/palette/color256.pal";

// The game screen's palette: its buttons, pictograms and the item pictures of the buy lists. Index 1 is not
// black, so that nothing of the interface is drawn as a shadow.
inline constexpr char kThemePalette[] = "ui/sample/theme.pal";
enum Theme : int {
    kInk = 0,    // black outlines
    kNearBlack,  // not the shadow colour
    kFace,       // button faces
    kFaceLight,  // their upper edge
    kFaceDark,   // their lower edge and border
    kFaceHover,  // under the mouse
    kPicked,     // a selected button's face
    kPickedEdge, // its bright border
    kGreyFace,   // a disabled button
    kGreyEdge,
    kGreyGlyph,
    kCream,      // glyphs and light lines
    kGlyphShade, // the glyphs' drop shadow
    kRed,
    kDarkRed,
    kBrown,
    kLightBrown,
    kDarkBrown,
    kBlue,
    kLightBlue,
    kDarkBlue,
    kYellow,
    kGold,
    kStone,
    kDarkStone,
    kLightStone,
    kWhiteTone,
    kSkin,
    kLeaf,
    kDarkLeaf,
    kLightLeaf,
    kOrange,
    kPink,
    kSand,
    kPurple,
    kTeal,
    kCellBack, // the buy lists' cells
    kCellEdge,
    kCellHover,
    kThemeColours, // the count
};

// The palette file of the theme.
std::string themePalette();

// A picture of palette indices, -1 where nothing is drawn.
struct Picture {
    Picture(int w, int h) : w(w), h(h), px(static_cast<size_t>(w * h), -1) {}
    void set(int x, int y, int index) {
        if (x >= 0 && y >= 0 && x < w && y < h)
            px[static_cast<size_t>(y * w + x)] = index;
    }
    int at(int x, int y) const { return x >= 0 && y >= 0 && x < w && y < h ? px[static_cast<size_t>(y * w + x)] : -1; }
    void rect(int x0, int y0, int x1, int y1, int index) {
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x)
                set(x, y, index);
    }
    // The ellipse around (cx, cy) with half-axes rx, ry.
    void ellipse(int cx, int cy, int rx, int ry, int index) {
        for (int y = cy - ry; y <= cy + ry; ++y)
            for (int x = cx - rx; x <= cx + rx; ++x) {
                long dx = x - cx, dy = y - cy;
                if (dx * dx * ry * ry + dy * dy * rx * rx <= long(rx) * rx * ry * ry)
                    set(x, y, index);
            }
    }
    // A ring: the ellipse less the one `thickness` pixels inside it.
    void ring(int cx, int cy, int rx, int ry, int thickness, int index) {
        for (int y = cy - ry; y <= cy + ry; ++y)
            for (int x = cx - rx; x <= cx + rx; ++x) {
                double dx = x - cx, dy = y - cy;
                double outer = dx * dx / (rx * rx + 0.5) + dy * dy / (ry * ry + 0.5);
                int ix = std::max(rx - thickness, 1), iy = std::max(ry - thickness, 1);
                double inner = dx * dx / (ix * ix) + dy * dy / (iy * iy);
                if (outer <= 1.0 && inner > 1.0)
                    set(x, y, index);
            }
    }
    void line(int x0, int y0, int x1, int y1, int index, int thickness = 1) {
        int dx = std::abs(x1 - x0), dy = -std::abs(y1 - y0), sx = x0 < x1 ? 1 : -1, sy = y0 < y1 ? 1 : -1;
        const int lo = -(thickness - 1) / 2, hi = thickness / 2;
        for (int err = dx + dy;;) {
            for (int oy = lo; oy <= hi; ++oy)
                for (int ox = lo; ox <= hi; ++ox)
                    set(x0 + ox, y0 + oy, index);
            if (x0 == x1 && y0 == y1)
                return;
            int e2 = 2 * err;
            if (e2 >= dy) {
                err += dy;
                x0 += sx;
            }
            if (e2 <= dx) {
                err += dx;
                y0 += sy;
            }
        }
    }
    // The polygon of the corners, filled by the even-odd rule at pixel centres.
    void polygon(const std::vector<std::pair<double, double>>& corners, int index) {
        if (corners.size() < 3)
            return;
        for (int y = 0; y < h; ++y) {
            const double py = y + 0.5;
            std::vector<double> xs;
            for (size_t i = 0; i < corners.size(); ++i) {
                auto [ax, ay] = corners[i];
                auto [bx, by] = corners[(i + 1) % corners.size()];
                if ((ay <= py && by > py) || (by <= py && ay > py))
                    xs.push_back(ax + (py - ay) / (by - ay) * (bx - ax));
            }
            std::sort(xs.begin(), xs.end());
            for (size_t i = 0; i + 1 < xs.size(); i += 2)
                for (int x = 0; x < w; ++x)
                    if (x + 0.5 >= xs[i] && x + 0.5 < xs[i + 1])
                        set(x, y, index);
        }
    }
    // Every drawn pixel next to an empty one (not diagonally) becomes `index`: an outline inside the shape.
    void outline(int index) {
        std::vector<int> copy = px;
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                if (at(x, y) < 0)
                    continue;
                if (at(x - 1, y) < 0 || at(x + 1, y) < 0 || at(x, y - 1) < 0 || at(x, y + 1) < 0 || x == 0 || y == 0 ||
                    x == w - 1 || y == h - 1)
                    copy[static_cast<size_t>(y * w + x)] = index;
            }
        px = std::move(copy);
    }
    // Draws the drawn pixels of `other` over this picture at (x, y).
    void paste(const Picture& other, int x, int y) {
        for (int oy = 0; oy < other.h; ++oy)
            for (int ox = 0; ox < other.w; ++ox)
                if (int v = other.at(ox, oy); v >= 0)
                    set(x + ox, y + oy, v);
    }
    // Every drawn pixel of `index` becomes `with`.
    void recolour(int index, int with) {
        for (int& v : px)
            if (v == index)
                v = with;
    }
    testkit::ArtFrame frame(int16_t x = 0, int16_t y = 0) const {
        return testkit::frameFromPicture(
            w, h, [this](int x, int y) { return px[static_cast<size_t>(y * w + x)]; }, x, y);
    }
    int w, h;
    std::vector<int> px;
};

// A graphic file of one frame whose origin is the picture's centre, so that interface art is drawn at its box.
inline std::string centredFrame(const Picture& p, const std::string& palette,
                                testkit::ArtFile::Form form = testkit::ArtFile::Form::A) {
    testkit::ArtFile f;
    f.form = form;
    f.palette = palette;
    f.frames = {p.frame(static_cast<int16_t>(p.w / 2), static_cast<int16_t>(p.h / 2))};
    return testkit::graphicFile(f);
}

// The folders of a slash-separated name, in order: "objects/lamp/idle" gives objects, lamp and idle.
inline std::vector<std::string> nameFolders(const std::string& name) {
    std::vector<std::string> folders;
    for (size_t start = 0; start <= name.size();) {
        size_t slash = name.find('/', start);
        if (slash == std::string::npos)
            slash = name.size();
        folders.push_back(name.substr(start, slash - start));
        start = slash + 1;
    }
    return folders;
}

// An animation of one view "N" named `name`, of the picture with its origin at the centre: the .ani beside the
// name's folder and the view inside it ("name/N").
inline void addStillAnimation(SampleGameBuilder& b, const std::string& archive, const std::string& name,
                              const Picture& p, const std::string& palette) {
    b.addToArchive(archive, name + ".ani",
                   testkit::aniFile({nameFolders(name), {"N"}, -p.w / 2, p.w - p.w / 2, -p.h / 2, p.h - p.h / 2}));
    b.addToArchive(archive, name + "/N", centredFrame(p, palette));
}

// "<folder>/<its last name>.ani" and one graphic per view, each of `frames` frames of w x h drawn by
// `paint(picture, view, frame)`, `frameMs` apart, with the origin at (ax, ay).
inline void addViewAnimation(SampleGameBuilder& b, const std::string& archive, const std::string& folder,
                             const std::vector<std::string>& views, int w, int h, int ax, int ay, int frames,
                             uint32_t frameMs, const std::string& palette,
                             const std::function<void(Picture&, int view, int frame)>& paint) {
    const std::string name = folder.substr(folder.rfind('/') + 1);
    b.addToArchive(archive, folder + "/" + name + ".ani",
                   testkit::aniFile({nameFolders(folder), views, -ax, w - ax, -ay, h - ay}));
    for (size_t v = 0; v < views.size(); ++v) {
        testkit::ArtFile f;
        f.form = testkit::ArtFile::Form::B;
        f.frameTime = frameMs;
        f.palette = palette;
        for (int i = 0; i < frames; ++i) {
            Picture p(w, h);
            paint(p, int(v), i);
            f.frames.push_back(p.frame(int16_t(ax), int16_t(ay)));
        }
        b.addToArchive(archive, folder + "/" + views[v], testkit::graphicFile(f));
    }
}

// The animation "objects/<name>/idle" in the four views NE, SE, SW and NW of "objects.kxd", each view one frame of
// w x h pixels that `paint` draws, its anchor `footY` pixels down the picture's middle.
void addIdleViews(SampleGameBuilder& b, const std::string& name, int w, int h, int footY,
                  const std::function<void(Picture&, int view)>& paint);

// The registry of species (under `comment`): each name's description "animals/<name>.ai" in "[animals]", then
// each name's male and female subtypes.
std::string speciesRegistry(const std::string& comment, const std::vector<std::string>& names);

// One pose of a species' form in the eight directions, N first and clockwise: the pose's .ani and one frame of
// width x height a direction, anchored at (width / 2, height - 4), that `paint` draws for direction d.
void addSpeciesPose(SampleGameBuilder& b, const std::string& species, const std::string& form, const std::string& pose,
                    int width, int height, const std::string& palette,
                    const std::function<void(Picture& p, int direction)>& paint);

// The street light in one of its four views (kStreetLightW x kStreetLightH, anchor at the middle of the row
// kStreetLightFootY), also drawn at four times its size by the high-definition street light; the centre of its
// lamp's glass in a view, from the anchor.
inline constexpr int kStreetLightW = 132, kStreetLightH = 140, kStreetLightFootY = 136;
struct StreetLamp {
    int dx, dy;
};
void streetLight(Picture& p, int view);
StreetLamp streetLightLamp(int view);

// A four-legged animal seen from the side in a buy list's 40 x 40 picture (theme colours): body, head, legs and
// tail in its colours.
struct Beast {
    int body, dark;
    int legLength; // in pixels
    int neck;      // how far the head stands above the body
    int tail;      // tail length
    bool ears;     // pointed ears
    bool stripes;
};
void beast(Picture& p, const Beast& b);

// The zebra's picture in the buy lists (48 x 40, interface palette): white with grey stripes, standing sideways.
// Other grazers' pictures recolour it.
Picture zebraIcon();

} // namespace sample

} // namespace kx1
