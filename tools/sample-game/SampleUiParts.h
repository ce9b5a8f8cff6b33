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

} // namespace sample

} // namespace kx1
