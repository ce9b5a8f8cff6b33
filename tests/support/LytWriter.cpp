/*
 * Builds layout text by appending to one string, so sections come out in the order of the calls.
 * Public adders other than the raw one end in the same section writer, which closes each section
 * with a blank line, and they return the writer so that calls can be chained.
 */
#include "LytWriter.h"

namespace kx1 {

namespace testkit {

void LytWriter::section(const std::string& name, const Keys& keys) {
    text_ += "[" + name + "]\r\n";
    for (const auto& [key, value] : keys)
        text_ += key + " = " + value + "\r\n";
    text_ += "\r\n";
}

LytWriter& LytWriter::layoutInfo(const Keys& keys) {
    section("layoutinfo", keys);
    return *this;
}

LytWriter& LytWriter::element(const std::string& name, const std::string& type, const Keys& keys, const Keys& more) {
    // Keys are joined without merging: a key that occurs in both lists, or several times in one,
    // gives a line each time. A list key such as three colour lines or repeated buttons relies on
    // that.
    Keys all;
    if (!type.empty())
        all.emplace_back("type", type);
    all.insert(all.end(), keys.begin(), keys.end());
    all.insert(all.end(), more.begin(), more.end());
    section(name, all);
    return *this;
}

LytWriter& LytWriter::radioSet(const std::string& name, const std::vector<int>& buttons) {
    Keys keys;
    for (int id : buttons)
        keys.emplace_back("button", std::to_string(id));
    return element(name, "UIRadioSet", keys);
}

LytWriter& LytWriter::raw(const std::string& text) {
    text_ += text;
    return *this;
}

LytWriter::Keys LytWriter::colour(const std::string& key, int r, int g, int b) {
    return {{key, std::to_string(r)}, {key, std::to_string(g)}, {key, std::to_string(b)}};
}

LytWriter::Keys LytWriter::box(const std::string& x, const std::string& y, const std::string& dx,
                               const std::string& dy) {
    return {{"x", x}, {"y", y}, {"dx", dx}, {"dy", dy}};
}

LytWriter::Keys LytWriter::box(int x, int y, int dx, int dy) {
    return box(std::to_string(x), std::to_string(y), std::to_string(dx), std::to_string(dy));
}

} // namespace testkit

} // namespace kx1
