#pragma once
// Writes layout files (.lyt, the INI text the screens are built from): the layout's own section and element
// sections with their keys in the order given, in the order the sections are added (the reader sorts them
// by name). A key given several times makes a list, as the base game writes colours and radio sets.

#include <string>
#include <utility>
#include <vector>

namespace kx1 {

namespace testkit {

class LytWriter {
public:
    using Keys = std::vector<std::pair<std::string, std::string>>;

    // The "layoutinfo" section: the layout's id, layer and anchor, and the place of a nested layout.
    LytWriter& layoutInfo(const Keys& keys);
    // An element section with the keys and then the further keys; an empty type writes no type line.
    LytWriter& element(const std::string& name, const std::string& type, const Keys& keys = {}, const Keys& more = {});
    // A radio set of the buttons with these ids, one "button" line each.
    LytWriter& radioSet(const std::string& name, const std::vector<int>& buttons);
    // Text added as it is (comments, broken lines).
    LytWriter& raw(const std::string& text);

    // The layout text, lines ending in CR LF.
    std::string text() const { return text_; }

    // A colour as the layouts write it: the key three times, red, green and blue.
    static Keys colour(const std::string& key, int r, int g, int b);
    // The geometry keys of a box.
    static Keys box(const std::string& x, const std::string& y, const std::string& dx, const std::string& dy);
    static Keys box(int x, int y, int dx, int dy);

private:
    void section(const std::string& name, const Keys& keys);
    std::string text_;
};

} // namespace testkit

} // namespace kx1
