#pragma once
// What the sample game's window layouts share: the archive they go in, the button pictures, and the keys of
// an element's place, id and text font.

#include "LytWriter.h"

#include <string>

namespace kx1 {

namespace sample {

inline constexpr char kArchive[] = "ui.kxd";
inline constexpr char kButton[] = "ui/sample/okbutton";
inline constexpr char kClose[] = "ui/sample/closebutton";

inline testkit::LytWriter::Keys join(testkit::LytWriter::Keys a, const testkit::LytWriter::Keys& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// The light text colour and the list font of the sample language library.
inline testkit::LytWriter::Keys font() {
    return join(testkit::LytWriter::colour("forecolor", 255, 240, 200), {{"font", "14002"}, {"fontsize", "14003"}});
}

// An element's box and id.
inline testkit::LytWriter::Keys at(int id, int x, int y, int w, int h) {
    return join(testkit::LytWriter::box(x, y, w, h), {{"id", std::to_string(id)}});
}

// A window of the panel picture at (x, y), w by h, with its title strip (id x 10 + 1) and its close button
// (id x 10 + 2) in the top right corner.
inline testkit::LytWriter window(int id, const std::string& x, const std::string& y, int w, int h) {
    testkit::LytWriter lyt;
    lyt.layoutInfo({{"id", std::to_string(id)},
                    {"layer", "1"},
                    {"x", x},
                    {"y", y},
                    {"dx", std::to_string(w)},
                    {"dy", std::to_string(h)}});
    lyt.element("back", "UIImage", {{"normal", "ui/gamescrn/panel.bmp"}, {"x", "0"}, {"y", "0"}})
        .element("title", "UIImage",
                 {{"normal", "ui/gamescrn/title.bmp"},
                  {"x", "0"},
                  {"y", "0"},
                  {"alias", "-1"},
                  {"id", std::to_string(id * 10 + 1)}})
        .element("close", "UIButton", at(id * 10 + 2, w - 68, 4, 64, 24),
                 {{"animation", kClose}, {"action", "2"}, {"target", "-1"}, {"layer", "2"}});
    return lyt;
}

// A one-line text of the list font, editable or not.
inline void text(testkit::LytWriter& lyt, const std::string& name, int id, int x, int y, int w, bool editable = false) {
    lyt.element(name, editable ? "UIEditableText" : "UIText", at(id, x, y, w, 18), font());
}

} // namespace sample

} // namespace kx1
