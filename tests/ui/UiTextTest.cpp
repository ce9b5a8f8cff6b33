/*
 * Builds UiText elements from small layout texts, draws them on an in-memory canvas and judges
 * them by the lit pixels, by textBounds and by the wrapped lines. setText wraps by a character
 * count. The first draw of a text of several lines wraps it again by measured width, which is why
 * the tests draw before they check lines or scroll. Pixel positions follow from the layout's x, y,
 * dx and dy and from the font's line height L, so the expected numbers are worked out from L and
 * not fixed. The canvas keeps its pixels between draws, so a test clears it before a picture that
 * must stand alone.
 */
#include "ui/UiText.h"

#include "UiFixture.h"
#include "render/DrawState.h"
#include "render/RenderScale.h"
#include "ui/UiElement.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <tuple>

namespace kx1 {

namespace {

using namespace uitest;

// Makes one layout section. Two results can be joined into one layout, since the text ends in a
// line break. Font 100 goes with the Sans, 0 pair that the tests pass when they measure.
std::string textSection(const std::string& name, const std::string& keys) {
    return "[" + name + "]\ntype = UIText\nfont = 100\n" + keys + "\n";
}

// The rows of the canvas that hold a lit pixel in the column range.
std::vector<int> litRows(Ui& ui, int x0, int x1) {
    std::vector<int> rows;
    // A row comes back once for each lit column, and the check against the last entry drops only
    // neighbouring repeats.
    for (auto& [at, r] : ui.canvas.lit())
        if (at.first >= x0 && at.first < x1 && (rows.empty() || rows.back() != at.second))
            rows.push_back(at.second);
    // unique removes adjacent duplicates only, so the rows are sorted first. The sorting also
    // makes back() the lowest lit row on the canvas, which the callers rely on.
    std::sort(rows.begin(), rows.end());
    rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
    return rows;
}

bool litOutside(Ui& ui, SDL_Rect r) {
    // The right and bottom edges are exclusive: for {20, 20, 150, 200} column 169 is inside and
    // column 170 is outside.
    for (auto& [at, red] : ui.canvas.lit())
        if (at.first < r.x || at.first >= r.x + r.w || at.second < r.y || at.second >= r.y + r.h)
            return true;
    return false;
}

// Joins the words with single blanks and puts none at either end, so 20 times "zebra" gives 20 * 5
// + 19 = 119 characters.
std::string repeated(const std::string& word, int count) {
    std::string out;
    for (int i = 0; i < count; ++i)
        out += (i ? " " : "") + word;
    return out;
}

// With a limit of 55, eleven "abcd" words take 11 * 4 + 10 = 54 characters and a twelfth would
// make 59, hence lines of 11, 11 and 2 words. A word over the limit is kept whole on its own line.
// An empty paragraph keeps its line, but a newline at the end adds none.
TEST(UiTextWrap, CharacterCountWrap) {
    std::string word70(70, 'w');
    struct Case {
        const char* what;
        std::string text;
        std::vector<std::string> lines;
    } cases[] = {
        {"120 characters", repeated("abcd", 24), {repeated("abcd", 11), repeated("abcd", 11), repeated("abcd", 2)}},
        {"empty paragraph between", "a\n\nb", {"a", "", "b"}},
        {"newline at the end", "a\n", {"a"}},
        {"empty", "", {}},
        {"blanks only", "  \t ", {}},
        {"a long word alone", word70, {word70}},
        {"a long word after a short one", "x " + word70 + " y", {"x", word70, "y"}},
        {"white space collapses", "one \t two", {"one two"}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(UiText::wrapText(c.text, 55), c.lines) << c.what;
}

TEST(UiTextDrawing, LongTextWrapsByMeasurementAndClips) {
    Ui ui;
    std::string word70(70, 'W');
    auto ini = layout(textSection("long", "x = 20\ny = 20\ndx = 300\ndy = 200") +
                      textSection("word", "x = 20\ny = 20\ndx = 150\ndy = 200"));
    UiText text(ini.get(), &ui.resources, "long");
    text.setText(repeated("zebra", 20)); // 119 characters
    // Before a draw only the character count has applied: nine words take 53 characters and ten
    // would take 59, so the lines hold 9, 9 and 2 words.
    ASSERT_EQ(text.lines.size(), 3u);
    text.draw(ui.renderer(), &screen);
    EXPECT_EQ(text.lastWrapWidth, 300);
    int L = ui.fonts().lineHeight(Sans, 0);
    std::string joined;
    for (const std::string& line : text.lines) {
        EXPECT_LE(ui.fonts().measureText(Sans, 0, line), 300) << line;
        // Joining the lines again shows that the wrap lost, doubled or moved no word.
        joined += (joined.empty() ? "" : " ") + line;
    }
    EXPECT_EQ(joined, repeated("zebra", 20));
    size_t n = text.lines.size();
    EXPECT_GT(n, 3u); // 300 pixels hold fewer than 55 characters
    // Line under line from the box's top, one pixel apart.
    EXPECT_EQ(text.textBounds.x, 20);
    EXPECT_EQ(text.textBounds.y, 20);
    // The last line counts with the height of its rendered picture and the lines above it with L +
    // 1, so that height is taken from the same render call.
    int th = 0;
    ui.fonts().textSize(
        ui.fonts().renderText(ui.renderer(), Sans, text.lines.back(), packColour(255, 228, 173), 0, true), nullptr,
        &th);
    EXPECT_EQ(text.textBounds.h, static_cast<int>(n - 1) * (L + 1) + th);
    std::vector<std::string> wrapped = text.lines;
    // The changed line is a marker: wrapping again would rebuild lines from the text and wipe it
    // out.
    text.lines.back() = "changed";
    text.draw(ui.renderer(), &screen);
    EXPECT_EQ(text.lines.back(), "changed"); // the same width does not wrap again

    // A word longer than the line stands alone on its line; with several lines the box clips it.
    ui.canvas.clear();
    UiText word(ini.get(), &ui.resources, "word");
    word.setText("short\n" + word70 + " tail");
    word.draw(ui.renderer(), &screen);
    EXPECT_EQ(word.lines, (std::vector<std::string>{"short", word70, "tail"}));
    // Makes sure the word really is wider than the box, or the clip check after it would prove
    // nothing.
    EXPECT_GT(ui.fonts().measureText(Sans, 0, word70), 150);
    EXPECT_FALSE(litOutside(ui, {20, 20, 150, 200}));
    // A blank canvas would also pass the check for stray pixels, so some pixel must be lit.
    EXPECT_FALSE(ui.canvas.lit().empty());
}

// A text of several lines on a scrolled page draws inside the page's clip, not over what lies below it, and
// leaves the page's clip as it found it for the rest of the page.
TEST(UiTextDrawing, SeveralLinesStayInsideTheWindowsClip) {
    Ui ui;
    auto ini = layout(textSection("long", "x = 20\ny = 20\ndx = 300\ndy = 200"));
    UiText text(ini.get(), &ui.resources, "long");
    text.setText(repeated("zebra", 40));
    // The page ends at row 50 while the box runs from 20 to 220, so the two clips overlap in rows
    // 20 to 49. That is the height of 30 in the check below.
    const SDL_Rect page{0, 0, 400, 50};
    RenderScale::setClipRect(ui.renderer(), &page);
    text.draw(ui.renderer(), &screen);
    ASSERT_GT(text.lines.size(), 3u);
    EXPECT_FALSE(ui.canvas.lit().empty());
    EXPECT_FALSE(litOutside(ui, {20, 20, 300, 30}));
    // The text sets a clip of its own for several lines, so both the enabled state and the
    // rectangle must be back afterwards.
    ASSERT_TRUE(RenderScale::clipEnabled(ui.renderer()));
    SDL_Rect after{};
    RenderScale::getClipRect(ui.renderer(), &after);
    EXPECT_TRUE(SDL_RectEquals(&after, &page));
    RenderScale::setClipRect(ui.renderer(), nullptr);
}

// A text that is one line by character count stays one entry in lines and is broken into rows only
// as it is rendered. Two rounds show that the second draw gives the same result as the first.
TEST(UiTextDrawing, OneWideLineBreaksOnEveryDrawWithoutClipping) {
    Ui ui;
    auto ini = layout(textSection("one", "x = 20\ny = 20\ndx = 150\ndy = 15"));
    UiText text(ini.get(), &ui.resources, "one");
    text.setText("zebras and lions and tigers"); // one line by characters, wider than 150 pixels
    ASSERT_GT(ui.fonts().measureText(Sans, 0, text.text), 150);
    for (int round = 0; round < 2; ++round) {
        ui.canvas.clear();
        text.draw(ui.renderer(), &screen);
        EXPECT_EQ(text.lines.size(), 1u);
        int L = ui.fonts().lineHeight(Sans, 0);
        EXPECT_EQ(text.textBounds.y, 20);
        // One row would be about L high. The bound of a row, its gap and half a row more can be
        // met only if a second row was rendered.
        EXPECT_GE(text.textBounds.h, L + 1 + L / 2); // at least two rows
        // Drawn below the 15-pixel box: nothing clips it.
        std::vector<int> rows = litRows(ui, 20, 170);
        ASSERT_FALSE(rows.empty());
        EXPECT_GT(rows.back(), 20 + 15);
    }
    // One unbreakable word wider than the box overflows to the right.
    ui.canvas.clear();
    text.setSingleLine(std::string(30, 'M'));
    text.draw(ui.renderer(), &screen);
    // The rectangle is 300 high so that text running downward stays inside it and the check turns
    // on the width of 150.
    EXPECT_TRUE(litOutside(ui, {20, 20, 150, 300}));
}

// Justifying moves textBounds and leaves box alone. With a text width of 30, centring in the 200
// pixels from 100 gives 100 + 85 = 185, and right alignment gives 300 - 30 = 270. Once there are
// two lines the text starts at the box's left edge again.
TEST(UiTextDrawing, JustifyAlignsSingleLinesOnly) {
    Ui ui;
    auto ini = layout(textSection("c", "x = 100\ny = 10\ndx = 200\ndy = 40\njustify = center") +
                      textSection("r", "x = 100\ny = 10\ndx = 200\ndy = 40\njustify = right"));
    UiText centre(ini.get(), &ui.resources, "c");
    centre.setText("Lion");
    centre.draw(ui.renderer(), &screen);
    int tw = centre.textBounds.w;
    ASSERT_GT(tw, 0);
    EXPECT_EQ(centre.box.x, 100);
    EXPECT_EQ(centre.textBounds.x, 100 + (200 - tw) / 2);
    UiText right(ini.get(), &ui.resources, "r");
    right.setText("Lion");
    right.draw(ui.renderer(), &screen);
    // The width measured on the centred element holds here too, as both draw the same word in the
    // same font.
    EXPECT_EQ(right.textBounds.x, 300 - tw);
    centre.setText("Lion\nTiger");
    centre.draw(ui.renderer(), &screen);
    EXPECT_EQ(centre.textBounds.x, 100);
}

TEST(UiTextScrolling, WheelAndBuiltInBar) {
    Ui ui;
    auto ini = layout(textSection("list", "x = 20\ny = 20\ndx = 200\ndy = 100"));
    UiText text(ini.get(), &ui.resources, "list");
    text.setText("1\n2\n3\n4\n5\n6\n7\n8\n9\n10");
    text.draw(ui.renderer(), &screen);
    int L = ui.fonts().lineHeight(Sans, 0);
    // Ten lines of L + 1 pixels and 15 more make the content. With L at 16 that is 185, so the
    // offset can reach 85, and the thumb gets 100 / 185 of the 100-pixel track, which is 54 rows.
    // The thumb is never expected below 20 rows.
    int content = 10 * (L + 1) + 15;
    int most = content - 100;
    // The range must be longer than one step of 20, or the first wheel step would stop at the end
    // and not show its size.
    ASSERT_GT(most, 20);
    int thumb = std::max(20, static_cast<int>(100.0f / content * 100));
    // Column 211 lies inside the thumb, so the thumb's height can be counted by its exact colour
    // in that one column.
    const int thumbX = 20 + 200 - 9;
    auto thumbRows = [&] {
        std::vector<int> rows;
        std::vector<uint32_t> p = ui.canvas.pixels();
        for (int y = 0; y < 300; ++y) {
            uint32_t c = p[static_cast<size_t>(y) * 400 + thumbX];
            if (red(c) == 181 && green(c) == 159 && blue(c) == 109)
                rows.push_back(y);
        }
        return rows;
    };
    std::vector<int> rows = thumbRows();
    ASSERT_EQ(rows.size(), static_cast<size_t>(thumb));
    EXPECT_EQ(rows.front(), 20);
    // Column 210 is left of the thumb, so the track shows there whatever the scroll. 30 * 100 /
    // 255 is 11.8, and the tolerance of 1 allows for rounding either way.
    uint32_t track = ui.canvas.pixels()[static_cast<size_t>(60) * 400 + 20 + 200 - 10];
    EXPECT_NEAR(red(track), 12, 1); // (30, 30, 30) at alpha 100 over black
    EXPECT_FALSE(litOutside(ui, {20, 20, 200, 100}));

    auto wheel = [](int kind, int x, int y) { return mouse(kind, x, y); };
    // One step of 20 per call, only inside the box.
    text.input({wheel(InputKind::WheelDown, 50, 50), wheel(InputKind::WheelDown, 50, 50)});
    EXPECT_EQ(text.scrollOffset(), 20);
    text.input({wheel(InputKind::WheelDown, 220, 50)}); // the right edge is outside
    EXPECT_EQ(text.scrollOffset(), 20);
    // Together with the first step these ask for 220, so the offset must stop at content - 100.
    for (int i = 0; i < 10; ++i)
        text.input({wheel(InputKind::WheelDown, 50, 50)});
    EXPECT_EQ(text.scrollOffset(), most);
    ui.canvas.clear();
    text.draw(ui.renderer(), &screen);
    rows = thumbRows();
    ASSERT_FALSE(rows.empty());
    EXPECT_EQ(rows.back(), 20 + 100 - 1); // touches the track's bottom
    EXPECT_FALSE(litOutside(ui, {20, 20, 200, 100}));
    // The motion event ahead of the wheel must neither use up the step nor hide it.
    text.input({motion(50, 50), wheel(InputKind::WheelUp, 50, 50)});
    EXPECT_EQ(text.scrollOffset(), most - 20);
    for (int i = 0; i < 10; ++i)
        text.input({wheel(InputKind::WheelUp, 50, 50)});
    EXPECT_EQ(text.scrollOffset(), 0);

    // The same text again keeps the position; a new one starts at the top.
    text.input({wheel(InputKind::WheelDown, 50, 50)});
    // An unchanged text also keeps its wrap. The width of 200 shows that lines are wrapped to the
    // full box, with nothing taken off for the bar.
    text.setText(text.text);
    EXPECT_EQ(text.scrollOffset(), 20);
    EXPECT_EQ(text.lastWrapWidth, 200);
    text.setText("other\ntext");
    EXPECT_EQ(text.scrollOffset(), 0);
    // -1 matches no box width, so the next draw wraps the new text.
    EXPECT_EQ(text.lastWrapWidth, -1);
}

TEST(UiTextScrolling, PagedModeScrollsByRows) {
    Ui ui;
    auto ini = layout(textSection("pages", "x = 20\ny = 20\ndx = 200\ndy = 100"));
    UiText text(ini.get(), &ui.resources, "pages");
    // Both names are the same object, so a position set through rows shows in text's next draw and
    // input given to text shows in rows.
    UiScrollable& rows = text;
    text.paged = true;
    std::string all;
    for (int i = 0; i < 20; ++i)
        all += "Row " + std::to_string(i) + "\n";
    // The text ends in a newline, which adds no row: 20 rows go in and pagedLines holds 20.
    text.setText(all);
    text.draw(ui.renderer(), &screen);
    int advance = ui.fonts().lineHeight(Sans, 0) + 1;
    // Integer division leaves out a row that fits only in part. With an advance of 17, 100 / 17
    // gives 5 visible rows and a last position of 15.
    int visible = 100 / advance;
    EXPECT_EQ(rows.visibleRows(), visible);
    EXPECT_EQ(rows.maxScroll(), 20 - visible);
    EXPECT_EQ(text.pagedLines.size(), 20u);
    EXPECT_EQ(rows.scrollRect().w, 200);
    int th = 0;
    ui.fonts().textSize(ui.fonts().renderText(ui.renderer(), Sans, "Row 0", packColour(255, 228, 173), 0, true),
                        nullptr, &th);
    EXPECT_EQ(text.textBounds.h, (visible - 1) * advance + th);

    // Positions out of range are pulled to the nearest end and not refused.
    rows.setScrollPosition(99);
    EXPECT_EQ(rows.scrollPosition(), 20 - visible);
    rows.setScrollPosition(-3);
    EXPECT_EQ(rows.scrollPosition(), 0);
    // Every wheel event inside moves one row.
    text.input({mouse(InputKind::WheelDown, 30, 30), mouse(InputKind::WheelDown, 30, 30),
                mouse(InputKind::WheelDown, 300, 30)});
    // The third event lies at column 300, right of the box's edge at 220, so two of the three
    // count. Unlike the pixel scrolling, two events in one call make two steps here.
    EXPECT_EQ(rows.scrollPosition(), 2);
    text.input({mouse(InputKind::WheelUp, 30, 30)});
    EXPECT_EQ(rows.scrollPosition(), 1);

    // Scrolled to the end, the last rows fill the box from its top; no built-in bar is drawn.
    rows.setScrollPosition(rows.maxScroll());
    ui.canvas.clear();
    text.draw(ui.renderer(), &screen);
    EXPECT_EQ(text.textBounds.y, 20);
    EXPECT_EQ(text.textBounds.h, (visible - 1) * advance + th);
    std::vector<uint32_t> p = ui.canvas.pixels();
    // Column 211 is where the other mode draws its thumb, and 181 is the red part of the thumb's
    // colour.
    for (int y = 20; y < 120; ++y)
        EXPECT_NE(red(p[static_cast<size_t>(y) * 400 + 211]), 181);
}

TEST(UiTextBasics, InitialTextColourAndFrame) {
    Ui ui;
    // The string must be there before the elements are built, since greeting takes its text from
    // id 900 with no setText call.
    ui.strings[900] = "Hello";
    auto ini = layout(textSection("greeting", "textid = 900\nx = 10\ny = 10\ndx = 200\ndy = 20") +
                      textSection("version_label", "textid = 0\nx = 10\ny = 40\ndx = 300\ndy = 20") +
                      textSection("blank", "textid = 0\nx = 10\ny = 70\ndx = 300\ndy = 20") +
                      textSection("odd", "x = 10\ny = 100\ndx = 300\ndy = 60\nforecolor = 0;zz;0") +
                      textSection("fit", "x = 10\ny = bottom\ndx = 300\ndy = fitfont\nborder = 2"));
    UiText greeting(ini.get(), &ui.resources, "greeting");
    UiText version(ini.get(), &ui.resources, "version_label");
    UiText blank(ini.get(), &ui.resources, "blank");
    EXPECT_EQ(greeting.getText(), "Hello");
    // version_label and blank both have textid 0, so the version text hangs on the section's name
    // and not on the id.
    EXPECT_EQ(version.getText(), "Version: KX1-Engine 0.1");
    EXPECT_EQ(blank.getText(), "");
    blank.draw(ui.renderer(), &screen);
    // Nothing drawn, yet the element takes its place: the screen lays out and hit-tests against it.
    const SDL_Rect b = blank.bounds();
    EXPECT_EQ(std::tie(b.x, b.y, b.w, b.h), std::make_tuple(10, 70, 300, 20));
    EXPECT_EQ(blank.textBounds.w, 0);
    EXPECT_TRUE(ui.canvas.lit().empty());

    // The layout's colour, or the default when it is not three numbers; a screen's colour over both.
    UiText odd(ini.get(), &ui.resources, "odd");
    // foreColor() gives black for the unreadable value, yet the draw below paints the default
    // colour. The two must not be taken as the same thing.
    EXPECT_EQ(odd.foreColor(), packColour(0, 0, 0));
    EXPECT_EQ(greeting.foreColor(), packColour(255, 228, 173));
    odd.setText("two\nlines");
    odd.draw(ui.renderer(), &screen);
    // Collects the distinct colours other than black in a rectangle, leaving the alpha bits aside.
    // Comparing with a set of one colour therefore means that no lit pixel has another shade.
    auto litColours = [&](SDL_Rect r) {
        std::set<std::vector<int>> colours;
        std::vector<uint32_t> p = ui.canvas.pixels();
        for (int y = r.y; y < r.y + r.h; ++y)
            for (int x = r.x; x < r.x + r.w; ++x)
                if (uint32_t c = p[static_cast<size_t>(y) * 400 + x] & 0xFFFFFF)
                    colours.insert({red(c), green(c), blue(c)});
        return colours;
    };
    EXPECT_EQ(litColours({10, 100, 300, 60}), (std::set<std::vector<int>>{{255, 228, 173}}));
    odd.useColor = true;
    odd.color = packColour(10, 200, 30);
    ui.canvas.clear();
    odd.draw(ui.renderer(), &screen);
    EXPECT_EQ(litColours({10, 100, 300, 60}), (std::set<std::vector<int>>{{10, 200, 30}}));

    // fitfont on the bottom edge: the font's height plus the border, moved up by it.
    UiText fit(ini.get(), &ui.resources, "fit");
    fit.setText("Bottom line");
    fit.editFrame = true;
    ui.canvas.clear();
    fit.draw(ui.renderer(), &screen);
    int L = ui.fonts().lineHeight(Sans, 0);
    // With L at 16 the outer height is 16 + 2 * 2 = 20, so the outer top is at 280, and the box
    // inside the border starts at 282 and is 16 high.
    EXPECT_EQ(fit.box.y, 300 - (L + 4) + 2);
    EXPECT_EQ(fit.box.h, L);
    // The frame lies outside the outer box. For L at 16 its outline is read in row 277, at column
    // 6, left of the element's x of 10, and the darker line under it in row 278.
    uint32_t outline = ui.canvas.pixels()[static_cast<size_t>(300 - (L + 4) - 3) * 400 + 6];
    EXPECT_EQ(std::vector<int>({red(outline), green(outline), blue(outline)}), (std::vector<int>{255, 186, 16}));
    uint32_t edge = ui.canvas.pixels()[static_cast<size_t>(300 - (L + 4) - 2) * 400 + 20];
    EXPECT_EQ(std::vector<int>({red(edge), green(edge), blue(edge)}), (std::vector<int>{12, 12, 6}));
}

} // namespace

} // namespace kx1
