/*
 * Builds window and page layouts by turning chained calls into LytWriter elements, and collects
 * the texts those elements refer to. Layouts start from window, page or bare; the methods that add
 * elements return the same layout, so calls can be strung together. Texts don't go into the
 * elements themselves: say files them in one shared map and the element carries the id. That map
 * and the counter for new ids outlive any single layout, so beginLayouts has to run before a fresh
 * set is built.
 */
#include "SampleUiParts.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

namespace kx1 {

namespace sample {

using testkit::LytWriter;
using Keys = LytWriter::Keys;

namespace {

// The help id of every window's close button.
constexpr int kCloseHelp = 1901;
// The layouts' own text ids: after the program's, below the string tables' limit of 65535.
constexpr int kFirstOwnText = 62000;

int& nextOwnText() {
    static int next = kFirstOwnText;
    return next;
}

Keys helpKeys(int helpId) {
    return {{"helpid", std::to_string(helpId)}};
}

} // namespace

Keys fontKeys(const Font& font, int r, int g, int b) {
    return join(LytWriter::colour("forecolor", r, g, b),
                {{"font", std::to_string(font.face)}, {"fontsize", std::to_string(font.size)}});
}

// Callers get the live map, ordered by id, so they can read or change it directly.
std::map<uint32_t, std::u16string>& layoutTexts() {
    static std::map<uint32_t, std::u16string> texts;
    return texts;
}

// Run this before the first layout of a set, not between two of them: it drops the texts earlier
// layouts point to and hands out their ids again.
void beginLayouts() {
    layoutTexts().clear();
    nextOwnText() = kFirstOwnText;
    forgetRegisteredArt();
}

// A second text under the same id replaces the first.
int say(int id, const std::u16string& text) {
    layoutTexts()[static_cast<uint32_t>(id)] = text;
    return id;
}

// Takes the next free id, so after beginLayouts the first text gets 62000 and the second 62001.
// Equal texts aren't merged; each call uses up an id.
int say(const std::u16string& text) {
    return say(nextOwnText()++, text);
}

// The text is stored at 30000 above the help id, so help id 1901 puts it at 31901, yet the plain
// help id is returned. Help ids must stay below 32000, or their tips would land among the layouts'
// own texts from 62000 up.
int tooltip(int helpId, const std::u16string& text) {
    say(30000 + helpId, text);
    return helpId;
}

Place overDockLeft(int h, int gap) {
    return {kDockId, "4", std::to_string(-(kBarHeight + gap + h))};
}

// Offsets are negative: a width of 200 gives x = -204, the width plus a margin of 4.
Place overDockRight(int w, int h, int gap) {
    return {kDockId, std::to_string(-(w + 4)), std::to_string(-(kBarHeight + kViewPadReach + gap + h))};
}

Place overDockCentre(int h, int gap) {
    return {kDockId, "center", std::to_string(-(kBarHeight + gap + h))};
}

// The frame claims two ids derived from the window's: window 120 uses 1201 for the title strip and
// 1202 for the close button, so no other control may have them.
Layout Layout::window(int id, const Place& place, int w, int h, const std::u16string& title) {
    Layout l = bare({{"id", std::to_string(id)},
                     {"layer", "1"},
                     {"anchor", std::to_string(place.anchor)},
                     {"x", place.x},
                     {"y", place.y},
                     {"dx", std::to_string(w)},
                     {"dy", std::to_string(h)}});
    l.lyt_.element("back", "UIImage", {{"normal", picture("window", w, h)}, {"x", "0"}, {"y", "0"}});
    l.lyt_.element("title", "UIImage",
                   {{"normal", picture("title", w - 8, kTitleHeight)},
                    {"x", "4"},
                    {"y", "4"},
                    {"alias", "-1"},
                    {"id", std::to_string(id * 10 + 1)}});
    l.label(title, 12, 8, w - 90, kHeading);
    // Stored again for each window under the same key, which changes nothing after the first but
    // restores the tip once beginLayouts has cleared the map.
    tooltip(kCloseHelp, u"Close this window.");
    l.lyt_.element("close", "UIButton", at(id * 10 + 2, w - 6 - kCloseSize, 6, kCloseSize, kCloseSize),
                   {{"animation", kClose},
                    {"action", "2"},
                    {"target", "-1"},
                    {"layer", "2"},
                    {"helpid", std::to_string(kCloseHelp)}});
    return l;
}

Layout Layout::page(int id, int x, int y, int w, int h) {
    return bare({{"id", std::to_string(id)},
                 {"layer", "1"},
                 {"x", std::to_string(x)},
                 {"y", std::to_string(y)},
                 {"dx", std::to_string(w)},
                 {"dy", std::to_string(h)}});
}

Layout Layout::bare(const Keys& info) {
    Layout l;
    l.lyt_.layoutInfo(info);
    return l;
}

// One counter serves all stems, so names differ even between kinds: after 4 come label005 and then
// button006. Numbers above 999 simply grow wider.
std::string Layout::nextName(const std::string& stem) {
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, "%03d", ++count_);
    return stem + buffer;
}

Layout& Layout::label(const std::u16string& text, int x, int y, int w, const Font& f, const std::string& justify,
                      const Keys& more) {
    return labelOf(say(text), x, y, w, f, justify, more);
}

Layout& Layout::note(const std::u16string& text, int x, int y, int w, int h, const Font& f, const Keys& more) {
    Keys keys = join(LytWriter::box(x, y, w, h), {{"textid", std::to_string(say(text))}});
    lyt_.element(nextName("note"), "UIText", join(keys, fontKeys(f, 236, 222, 170)), more);
    return *this;
}

// Uses a text id that already exists, so several labels can share one text without spending new
// ids.
Layout& Layout::labelOf(int textId, int x, int y, int w, const Font& f, const std::string& justify, const Keys& more) {
    Keys keys = join(LytWriter::box(x, y, w, 0), {{"dy", "fitfont"}, {"textid", std::to_string(textId)}});
    if (!justify.empty())
        keys.emplace_back("justify", justify);
    lyt_.element(nextName("label"), "UIText", join(keys, fontKeys(f, 236, 222, 170)), more);
    return *this;
}

// No text id is written, unlike a label; the element is known by its id alone.
Layout& Layout::value(int id, int x, int y, int w, const Font& f, const std::string& justify, const Keys& more) {
    Keys keys = join(at(id, x, y, w, 0), {{"dy", "fitfont"}});
    if (!justify.empty())
        keys.emplace_back("justify", justify);
    lyt_.element(nextName("value"), "UIText", join(keys, fontKeys(f)), more);
    return *this;
}

Layout& Layout::value(int id, int x, int y, int w, int h, const Font& f, const std::string& justify, const Keys& more) {
    Keys keys = at(id, x, y, w, h);
    if (!justify.empty())
        keys.emplace_back("justify", justify);
    lyt_.element(nextName("value"), "UIText", join(keys, fontKeys(f)), more);
    return *this;
}

Layout& Layout::edit(int id, int x, int y, int w, const Font& f) {
    lyt_.element(nextName("edit"), "UIEditableText", join(at(id, x, y, w, 0), {{"dy", "fitfont"}}), fontKeys(f));
    return *this;
}

Layout& Layout::button(int id, int x, int y, int w, int h, const std::u16string& caption, const std::u16string& tip,
                       const Keys& more, int helpId) {
    // A helpId of 0 means the control's own id. Controls given the same help id share one tip, and
    // the last one added sets its wording.
    const int help = helpId ? helpId : id;
    tooltip(help, tip);
    Keys keys = join(LytWriter::box(x, y, w, h), {{"id", std::to_string(id)},
                                                  {"justify", "center"},
                                                  {"animation", buttonArtName("", w, h)},
                                                  {"textid", std::to_string(say(caption))}});
    keys = join(keys, helpKeys(help));
    keys = join(keys, fontKeys(kBold));
    keys = join(keys, LytWriter::colour("selectcolor", 255, 255, 255));
    keys = join(keys, LytWriter::colour("graycolor", 170, 170, 166));
    lyt_.element(nextName("button"), "UIButton", keys, more);
    return *this;
}

Layout& Layout::icon(int id, int x, int y, int w, int h, const std::string& glyph, const std::u16string& tip,
                     const Keys& more, int helpId) {
    const int help = helpId ? helpId : id;
    tooltip(help, tip);
    Keys keys = join(at(id, x, y, w, h), {{"animation", buttonArtName(glyph, w, h)}});
    lyt_.element(nextName("icon"), "UIButton", join(keys, helpKeys(help)), more);
    return *this;
}

// Makes two elements, a track image and the status bar over it, both 10 high. The tip is always
// filed under the bar's own id.
Layout& Layout::bar(int id, int x, int y, int w, const std::u16string& tip, const std::vector<std::string>& fills,
                    const Keys& more) {
    tooltip(id, tip);
    Keys track{{"normal", picture("barback", w, 10)}, {"x", std::to_string(x)}, {"y", std::to_string(y)}};
    // The track goes under the bar: the same anchor, one layer lower.
    for (const auto& [key, value] : more) {
        // Only anchor and layer are copied from the extra keys; the rest apply to the bar alone.
        // Layer 3 puts the track on 2, and layer 0 keeps it on 0 rather than going negative. With
        // no layer given, the track gets none either.
        if (key == "anchor")
            track.emplace_back(key, value);
        if (key == "layer")
            track.emplace_back(key, std::to_string(std::max(0, std::atoi(value.c_str()) - 1)));
    }
    lyt_.element(nextName("bartrack"), "UIImage", track);
    Keys keys = join(at(id, x, y, w, 10), helpKeys(id));
    // The image key is repeated once per fill, in the caller's order, so Keys has to remain a
    // sequence that allows duplicates.
    for (const std::string& fill : fills)
        keys.emplace_back("image", picture(fill, w, 10));
    lyt_.element(nextName("bar"), "UIStatusImage", keys, more);
    return *this;
}

Layout& Layout::list(int id, int x, int y, int w, int h, const Keys& more) {
    Keys keys = join(at(id, x, y, w, h), fontKeys(kText));
    keys = join(keys, LytWriter::colour("selectcolor", 255, 255, 255));
    keys = join(keys, LytWriter::colour("highlightcolor", 120, 150, 110));
    keys = join(keys, LytWriter::colour("selectbackcolor", 84, 110, 70));
    keys = join(keys, LytWriter::colour("backcolor", 26, 38, 30));
    keys.emplace_back("transparent", "0");
    lyt_.element(nextName("list"), "UIListBox", keys, more);
    return *this;
}

Layout& Layout::well(int x, int y, int w, int h, const Keys& more) {
    lyt_.element(nextName("backwell"), "UIImage",
                 {{"normal", picture("well", w, h)}, {"x", std::to_string(x)}, {"y", std::to_string(y)}}, more);
    return *this;
}

// No picture is set here; one has to come in through the extra keys.
Layout& Layout::image(int id, int x, int y, int w, int h, const Keys& more) {
    lyt_.element(nextName("image"), "UIImage", at(id, x, y, w, h), more);
    return *this;
}

// The name is used as given, without a number, so the caller must keep it distinct within the
// layout.
Layout& Layout::nested(const std::string& name, const std::string& file, const Keys& more) {
    lyt_.element(name, "UILayout", {{"layout", file}}, more);
    return *this;
}

Layout& Layout::radio(const std::vector<int>& buttons) {
    lyt_.radioSet(nextName("radio"), buttons);
    return *this;
}

Layout& Layout::element(const std::string& name, const std::string& type, const Keys& keys, const Keys& more) {
    lyt_.element(name, type, keys, more);
    return *this;
}

} // namespace sample

} // namespace kx1
