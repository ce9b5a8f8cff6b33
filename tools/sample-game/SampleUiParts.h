#pragma once
// What the sample game's game screen layouts share: the archive they go in, the pictures and fonts of the
// theme, the HUD's geometry that windows are placed against, and a writer of windows with captioned and
// pictured buttons whose captions and tooltips it adds to the language library.

#include "LytWriter.h"
#include "SampleGame.h"

#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace kx1 {

namespace sample {

inline constexpr char kArchive[] = "ui.kxd";
// The close button's art: the game screen recognises a window's close button by this name.
inline constexpr char kClose[] = "ui/sharedui/close/close";

// The HUD: a strip the width of the window along its bottom (element 1032), and on it the dock of its
// controls, 800 wide and centred (1033), that the windows stand on; a pad of the view controls above the
// strip's right end (1034).
inline constexpr int kBarId = 1032;
inline constexpr int kDockId = 1033;
inline constexpr int kViewPadId = 1034;
inline constexpr int kBarHeight = 48;
// How far the view pad at the bar's right end reaches up, with the buttons and the guest meter above it: the
// windows docked at the right stand above it, so that it hides none of their rows or buttons.
inline constexpr int kViewPadReach = 74;
inline constexpr int kDockWidth = 800;
inline constexpr int kTitleHeight = 24;
inline constexpr int kCloseSize = 20;
// The buy lists' cells.
inline constexpr int kCellSize = 48;
inline constexpr char kCellArt[] = "ui/sample/cell/cell";
inline constexpr char kBarPicture[] = "ui/sample/hudbar.bmp";

// Fonts of the sample language library: the string ids of a face name and of a point size.
struct Font {
    int face, size;
};
inline constexpr Font kText{14002, 14003};   // Arial 10
inline constexpr Font kSmall{14002, 60001};  // Arial 9
inline constexpr Font kBold{7100, 60002};    // Arial Bold 10
inline constexpr Font kHeading{7100, 60003}; // Arial Bold 12

inline testkit::LytWriter::Keys join(testkit::LytWriter::Keys a, const testkit::LytWriter::Keys& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// An element's box and id.
inline testkit::LytWriter::Keys at(int id, int x, int y, int w, int h) {
    return join(testkit::LytWriter::box(x, y, w, h), {{"id", std::to_string(id)}});
}

// The keys of a text in that font and colour.
testkit::LytWriter::Keys fontKeys(const Font& font, int r = 252, int g = 244, int b = 214);
// The light text colour and the list font of the sample language library.
inline testkit::LytWriter::Keys font() {
    return fontKeys(kText);
}

// The texts that the layouts name, by string id, collected for the language library as they are written;
// emptied, with the pictures asked for, when a new sample game is built.
std::map<uint32_t, std::u16string>& layoutTexts();
void beginLayouts();
// A text of the language library under a program's id, or under the next free id of the layouts' own.
int say(int id, const std::u16string& text);
int say(const std::u16string& text);
// A tooltip of a help id: the language text 30000 + the help id.
int tooltip(int helpId, const std::u16string& text);

// The art of a button: a face of w x h with the pictogram named (none when empty; "round" before the name
// makes a round button); the art is made by `addRegisteredArt`.
std::string buttonArtName(const std::string& glyph, int w, int h);
// A picture of a kind at that size, made by `addRegisteredArt`: "window" (a window's back), "dock" (the HUD's
// dock), "title" (a window's title strip), "well" (a recessed box), "barback" (a bar's empty track) and the
// fills of bars, "bargood" (green), "barmiddle" (yellow), "barbad" (red) and "barblue".
std::string picture(const std::string& kind, int w, int h);
// The button faces and pictures the layouts asked for; and forgetting them.
void addRegisteredArt(SampleGameBuilder& builder);
void forgetRegisteredArt();
// The theme palette, the buy lists' cell, the HUD's panels and the pictures of the dialogs.
void addInterfaceArt(SampleGameBuilder& builder);

// Where a window stands: its layoutinfo "anchor", "x" and "y". Against the dock a negative y counts from the
// dock's bottom and a negative x from its right end.
struct Place {
    int anchor;
    std::string x, y;
};
// Against the dock: at its left end, at its right end and centred, standing `gap` pixels over it.
Place overDockLeft(int h, int gap = 8);
// The HUD's pad of the list windows, left of the view pad: the Animal List, the Guest List, the Message List.
void addListPad(class Layout& hud);
Place overDockRight(int w, int h, int gap = 8);
Place overDockCentre(int h, int gap = 8);

// A layout under construction: a window of the game screen, a nested page of one, or a dialog.
class Layout {
public:
    using Keys = testkit::LytWriter::Keys;

    // A window of the panel back w x h with its title strip (element id x 10 + 1), its caption and its close
    // button (id x 10 + 2) in the top right corner.
    static Layout window(int id, const Place& place, int w, int h, const std::u16string& title);
    // A page of a window (a nested layout that a tab shows), at (x, y) inside the window's area, w x h.
    static Layout page(int id, int x, int y, int w, int h);
    // The layout's own section only.
    static Layout bare(const Keys& info);

    // A text of the library (a label): no id, the text given.
    Layout& label(const std::u16string& text, int x, int y, int w, const Font& f = kBold,
                  const std::string& justify = "", const Keys& more = {});
    // A text of the library of several lines, in a box w x h.
    Layout& note(const std::u16string& text, int x, int y, int w, int h, const Font& f = kText, const Keys& more = {});
    // A text of the library by its id (defined elsewhere).
    Layout& labelOf(int textId, int x, int y, int w, const Font& f = kBold, const std::string& justify = "",
                    const Keys& more = {});
    // A text the game screen fills (a value).
    Layout& value(int id, int x, int y, int w, const Font& f = kText, const std::string& justify = "",
                  const Keys& more = {});
    Layout& value(int id, int x, int y, int w, int h, const Font& f, const std::string& justify, const Keys& more = {});
    // A text the player may type into.
    Layout& edit(int id, int x, int y, int w, const Font& f = kText);
    // A button with a caption and a tooltip (help id = the button's id unless given).
    Layout& button(int id, int x, int y, int w, int h, const std::u16string& caption, const std::u16string& tip,
                   const Keys& more = {}, int helpId = 0);
    // A button with a pictogram and a tooltip.
    Layout& icon(int id, int x, int y, int w, int h, const std::string& glyph, const std::u16string& tip,
                 const Keys& more = {}, int helpId = 0);
    // A bar: a status image of the fills named (picture kinds) over its track, with a tooltip ("%d" is its
    // value).
    Layout& bar(int id, int x, int y, int w, const std::u16string& tip,
                const std::vector<std::string>& fills = {"bargood"}, const Keys& more = {});
    // A list box.
    Layout& list(int id, int x, int y, int w, int h, const Keys& more = {});
    // A recessed box behind texts, pictures or a list. Its section's name sorts before every other element's
    // but the window's back, so that whatever stands in it is drawn over it.
    Layout& well(int x, int y, int w, int h, const Keys& more = {});
    // An image element.
    Layout& image(int id, int x, int y, int w, int h, const Keys& more = {});
    // A nested layout of the file named.
    Layout& nested(const std::string& name, const std::string& file, const Keys& more = {});
    Layout& radio(const std::vector<int>& buttons);
    // Any element.
    Layout& element(const std::string& name, const std::string& type, const Keys& keys, const Keys& more = {});

    std::string text() const { return lyt_.text(); }

private:
    std::string nextName(const std::string& stem);
    testkit::LytWriter lyt_;
    int count_ = 0;
};

// The default sequence's closing HUD parts above the view pad `padId`: Undo, Snap Shot, the Hide buttons and
// the guest meter.
void addClosingHudButtons(Layout& hud, int padId);
// The zoo status window's close button 4134 on a window `width` wide.
void addZooStatusClose(Layout& window, int width);

} // namespace sample

} // namespace kx1
