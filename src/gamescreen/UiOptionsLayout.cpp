// The options window's layout text: the frame, the tabs and every page's rows as layout sections, read by
// the ordinary layout loader. Sections end with one more line end (so an empty line follows them), except
// the fixed frame sections, which end with their last key line.

#include "foundation/Extras.h"
#include "gamescreen/UiOptions.h"

#include <string>
#include <vector>

namespace kx1 {

// Assembles the whole options window as one layout text. Small helpers turn ids, positions and
// styles into sections, the Builder joins them into rows, and the page functions list those rows
// with fixed coordinates. layoutText runs them all and reads openingFromGame, so that flag must be
// set before the call. Heading captions do not go into the text but into a shared list filled
// along the way. Ids carry meaning: their range ties a control to its page, and flowRows later
// groups controls into rows by how close their y values are.
bool UiOptions::openingFromGame = false;

// Returns the one shared list by reference. headingSection adds to it and layoutText empties it,
// so it matches the most recently built text.
std::vector<std::pair<int, std::string>>& UiOptions::headingCaptions() {
    static std::vector<std::pair<int, std::string>> captions;
    return captions;
}

namespace {

const char* const kEnd = "\r\n";

std::string line(const std::string& key, const std::string& value) {
    return key + "=" + value + kEnd;
}

std::string line(const std::string& key, int value) {
    return line(key, std::to_string(value));
}

// Writes the same key three times, and only the order tells red, green and blue apart:
// forecolor=237, forecolor=228, forecolor=173.
std::string colours(const char* key, int r, int g, int b) {
    return line(key, r) + line(key, g) + line(key, b);
}

std::string layoutSection(const std::string& name, const std::string& lines) {
    return "[" + name + "]" + kEnd + lines + kEnd;
}

std::string layoutPosition(int x, int y) {
    return line("x", x) + line("y", y);
}

// The height is a string because it can be the word fitfont as well as a number such as 52. No
// caption is written, so the text has to be set by id later.
std::string textSection(int id, int x, int y, int width, const std::string& height, bool centred = false) {
    std::string lines = line("type", "UIText") + line("id", id) + layoutPosition(x, y) + line("dx", width) +
                        line("dy", height) + line("font", 3452) + line("fontsize", 3453) +
                        colours("forecolor", 237, 228, 173) + colours("backcolor", 100, 108, 108) + line("border", 1) +
                        line("transparent", 1) + line("layer", 2);
    if (centred)
        lines += line("justify", "center");
    return layoutSection("Text" + std::to_string(id), lines);
}

std::string buttonSection(int id, int x, int y, int textId, bool tab = false) {
    std::string lines = line("type", "UIButton") + line("id", id) + layoutPosition(x, y);
    // With 0 the key is left out altogether, and the button's caption must come from elsewhere.
    if (textId != 0)
        lines += line("textid", textId);
    lines += line("justify", "center") + line("font", 14000) + line("fontsize", 14001) +
             colours("forecolor", 255, 186, 16) + colours("backcolor", 131, 125, 53) +
             colours("highlightcolor", 255, 223, 41) + colours("selectcolor", 90, 255, 255) +
             colours("graycolor", 132, 149, 124) + line("animation", "ui/gameopts/textbck/textbck") + line("layer", 2);
    // The same state that tickSection gives to radio ticks. Tabs are members of a radio set too.
    if (tab)
        lines += line("state", 4096);
    return layoutSection("Button" + std::to_string(id), lines);
}

// Records the caption under the id as well as returning the section, so each call must happen once
// per built text. The id must lie in the top hundred of its page's thousand, as isHeading expects;
// otherwise the row gets a stripe and not a heading line.
std::string headingSection(int id, int y, const std::string& caption) {
    UiOptions::headingCaptions().emplace_back(id, caption);
    std::string lines = line("type", "UIText") + line("id", id) + layoutPosition(196, y + 2) + line("dx", 380) +
                        line("dy", "fitfont") + line("font", 25001) + line("fontsize", 25002) +
                        colours("forecolor", 255, 218, 90) + colours("backcolor", 59, 71, 45) + line("border", 1) +
                        line("transparent", 1) + line("shadowtext", 1) + line("layer", 2);
    return layoutSection("Head" + std::to_string(id), lines);
}

// Repeats the button key once for each member. The set has no position of its own and refers to
// its buttons by id, so those ids must match the tick sections.
std::string radioSetSection(int id, const std::vector<int>& buttons) {
    std::string lines = line("type", "UIRadioSet") + line("id", id);
    for (int b : buttons)
        lines += line("button", b);
    return layoutSection("Set" + std::to_string(id), lines);
}

std::string sliderSection(int id, int x, int y, int width) {
    std::string lines = line("type", "UIScrollBar") + line("id", id) + layoutPosition(x, y) +
                        line("animation", "ui/sharedui/horzslid/horzslid") +
                        line("thumb", "ui/sharedui/horzthm/horzthm") + line("dx", width) + line("dy", 26) +
                        line("layer", 2) + line("transparent", 1);
    return layoutSection("Slider" + std::to_string(id), lines);
}

std::string tickSection(int id, int x, int y, bool radio) {
    std::string lines = line("type", "UIButton") + line("id", id) + layoutPosition(x, y) +
                        line("animation", "ui/sharedui/checkbx/checkbx") + line("layer", 2) + line("transparent", 1) +
                        line("state", radio ? 4096 : 2048);
    return layoutSection("Tick" + std::to_string(id), lines);
}

// The text being built and the composite steps of the page tables.
struct Builder {
    std::string text;

    void heading(int id, int y, const std::string& caption) { text += headingSection(id, y, caption); }
    // Within a row the label sits at y + 7, a tick at y + 4 and a slider at y. These differences
    // stay below the 18 at which flowRows would start a new row.
    void rowLabel(int id, int y, int width) { text += textSection(id, 196, y + 7, width, "fitfont"); }
    // Takes two ids, the tick's and the next one for its text, so the tables step by two: option
    // 10202 also uses 10203. Only the tick id goes into the radio set.
    void choiceOption(int id, int x, int y, int width) {
        text += tickSection(id, x, y + 4, true);
        text += textSection(id + 1, x + 26, y + 7, width, "fitfont");
    }
    void toggleOption(int id, int x, int y, int width) {
        text += tickSection(id, x, y + 4, false);
        text += textSection(id + 1, x + 26, y + 7, width, "fitfont");
    }
    // The label comes first here and ends at 566, ten short of the tick at 576.
    void switchRow(int id, int y) {
        text += tickSection(id, 576, y + 4, false);
        text += textSection(id + 1, 196, y + 7, 370, "fitfont");
    }
    void slider(int id, int x, int y, int width) { text += sliderSection(id, x, y, width); }
    void radioSet(int id, const std::vector<int>& buttons) { text += radioSetSection(id, buttons); }
    // The arguments a to f are ids less 11200: the label, four options and the set. The last two
    // are text widths, not ids. The fourth option moves right with g to clear the third one's
    // text: with g = 30 it starts at 548, and its own text runs from 574 to 608 with h = 34.
    void fourChoiceRow(int y, int a, int b, int c, int d, int e, int f, int g, int h) {
        rowLabel(11200 + a, y, 156);
        choiceOption(11200 + b, 356, y, 30);
        choiceOption(11200 + c, 414, y, 48);
        choiceOption(11200 + d, 488, y, g);
        choiceOption(11200 + e, 518 + g, y, h);
        radioSet(11200 + f, {11200 + b, 11200 + c, 11200 + d, 11200 + e});
    }
    // Like the four-choice row but with fixed widths. The arguments are the label, three options
    // two apart and the set: 44, 45, 47, 49 and 51 give label 11244, option pairs from 11245 to
    // 11250 and set 11251.
    void threeChoiceRow(int y, int a, int b, int c, int d, int e) {
        rowLabel(11200 + a, y, 156);
        choiceOption(11200 + b, 356, y, 40);
        choiceOption(11200 + c, 432, y, 50);
        choiceOption(11200 + d, 518, y, 56);
        radioSet(11200 + e, {11200 + b, 11200 + c, 11200 + d});
    }
};

std::string frameSections() {
    std::string t;
    // The size of 640 by 440 is also built into drawFrameArt and drawPanels, so changing it here
    // alone would leave art and panels out of step with the window.
    t += "[LayoutInfo]\r\nx=center\r\ny=center\r\ndx=640\r\ndy=440\r\nid=9099\r\nlayer=6\r\nstate=1\r\n";
    t += "[Title]\r\ntype=UIText\r\nid=9101\r\ntextid=1540\r\nx=211\r\ny=2\r\ndx=217\r\ndy=fitfont\r\nfont=3270\r\n"
         "fontsize=3271\r\nborder=2\r\nforecolor=255\r\nforecolor=228\r\nforecolor=173\r\nbackcolor=100\r\n"
         "backcolor=108\r\nbackcolor=108\r\ntransparent=1\r\nshadowtext=0\r\nlayer=5\r\njustify=center\r\n";
    t += "[CloseWindow]\r\ntype=UIButton\r\nid=9102\r\nhelpid=3112\r\nx=593\r\ny=1\r\n"
         "animation=ui/sharedui/close/close\r\nlayer=3\r\n";
    t += "[PageTitle]\r\ntype=UIText\r\nid=9103\r\nx=182\r\ny=29\r\ndx=443\r\ndy=fitfont\r\nfont=25001\r\n"
         "fontsize=25002\r\nforecolor=255\r\nforecolor=218\r\nforecolor=90\r\nbackcolor=59\r\nbackcolor=71\r\n"
         "backcolor=45\r\nborder=1\r\ntransparent=1\r\nshadowtext=1\r\nlayer=2\r\njustify=center\r\n";
    return t;
}

// Unlike the sliders, this bar gets no position or size in the text.
std::string pageScrollSection() {
    return "[PageScroll]\r\ntype=UIScrollBar\r\nid=9106\r\nanimation=ui/sharedui/scrolbck/scrolbck\r\n"
           "upArrow=ui/sharedui/arowup/arowup\r\nthumb=ui/sharedui/thumb/thumb\r\n"
           "downArrow=ui/sharedui/arowdn/arowdn\r\nlayer=3\r\n";
}

void displayPage(Builder& b) {
    b.heading(11100, 58, "Screen");
    b.rowLabel(10201, 78, 156);
    b.choiceOption(10202, 306, 78, 60);
    b.choiceOption(10204, 396, 78, 80);
    b.choiceOption(10206, 506, 78, 80);
    b.radioSet(10208, {10202, 10204, 10206});
    b.rowLabel(10209, 112, 156);
    b.slider(10210, 356, 112, 224);
    b.heading(11101, 142, "Frame rate");
    b.rowLabel(10211, 162, 156);
    b.slider(10212, 356, 162, 224);
    b.switchRow(10213, 192);
    b.rowLabel(10219, 222, 156);
    b.choiceOption(10220, 356, 222, 30);
    b.choiceOption(10222, 418, 222, 70);
    b.choiceOption(10224, 520, 222, 56);
    // The fourth option stands on a line of its own but belongs to the same set. Being 30 lower,
    // it is also a separate row for flowRows, so the gap closes when its tick and text are hidden.
    b.choiceOption(10228, 418, 252, 70);
    b.radioSet(10226, {10220, 10222, 10224, 10228});
    b.text += textSection(10227, 196, 282, 418, "fitfont");
    b.heading(11102, 304, "Picture");
    b.switchRow(10230, 324);
    b.rowLabel(10215, 354, 156);
    b.slider(10216, 356, 354, 224);
    b.switchRow(10217, 384);
}

// Every row of the Graphics page has a y of its own, so that no two shown controls cover each other.
void graphicsPage(Builder& b) {
    b.heading(12104, 58, "Quality");
    b.fourChoiceRow(78, 70, 71, 73, 75, 77, 79, 30, 34);
    b.text += buttonSection(11280, 356, 108, 0);
    b.text += textSection(11281, 196, 110, 150, "40");
    b.heading(12100, 152, "Interface");
    b.rowLabel(11201, 172, 156);
    b.slider(11202, 356, 172, 244);
    b.text += tickSection(11203, 356, 200, false);
    b.text += textSection(11204, 382, 203, 200, "fitfont");
    b.heading(12101, 228, "Art");
    b.rowLabel(11205, 248, 156);
    b.choiceOption(11206, 356, 248, 50);
    b.choiceOption(11218, 442, 248, 70);
    // This second line of options is 24 below the first. That is enough for flowRows to treat it
    // as its own row, although one set spans both lines.
    b.choiceOption(11208, 356, 272, 50);
    b.choiceOption(11210, 442, 272, 56);
    b.choiceOption(11212, 528, 272, 50);
    b.radioSet(11214, {11206, 11208, 11210, 11212, 11218});
    // The text is 62 high and ends at 366, just above the slider at 368. A taller text needs the
    // rows below moved down.
    b.text += textSection(11215, 196, 304, 418, "62");
    b.rowLabel(11216, 368, 156);
    b.slider(11217, 356, 368, 224);
    b.heading(12105, 404, "Day and night lighting");
    b.text += textSection(11326, 196, 424, 418, "fitfont");
    b.fourChoiceRow(446, 84, 85, 87, 89, 91, 93, 30, 34);
    b.fourChoiceRow(476, 94, 95, 97, 99, 101, 103, 24, 50);
    b.rowLabel(11304, 506, 156);
    b.choiceOption(11305, 356, 506, 30);
    b.choiceOption(11307, 432, 506, 50);
    b.choiceOption(11309, 518, 506, 56);
    b.radioSet(11311, {11305, 11307, 11309});
    b.rowLabel(11312, 536, 156);
    b.choiceOption(11313, 356, 536, 30);
    b.choiceOption(11315, 432, 536, 50);
    b.choiceOption(11317, 518, 536, 56);
    b.radioSet(11319, {11313, 11315, 11317});
    b.rowLabel(11320, 566, 156);
    b.choiceOption(11321, 356, 566, 84);
    b.choiceOption(11323, 488, 566, 70);
    b.radioSet(11325, {11321, 11323});
    b.heading(12103, 602, "Effects");
    b.switchRow(11240, 622);
    b.threeChoiceRow(652, 44, 45, 47, 49, 51);
    b.threeChoiceRow(682, 52, 53, 55, 57, 59);
    b.rowLabel(11260, 712, 156);
    b.slider(11261, 356, 712, 224);
    b.rowLabel(11262, 742, 156);
    b.slider(11263, 356, 742, 224);
    b.switchRow(11264, 772);
    b.switchRow(11266, 802);
}

void controlsPage(Builder& b) {
    b.rowLabel(13201, 58, 156);
    b.slider(13202, 356, 58, 224);
    b.switchRow(13203, 88);
    b.rowLabel(13205, 118, 156);
    b.choiceOption(13206, 356, 118, 50);
    b.choiceOption(13208, 446, 118, 50);
    b.radioSet(13210, {13206, 13208});
    b.rowLabel(13211, 148, 156);
    b.slider(13212, 356, 148, 224);
    b.rowLabel(13213, 178, 156);
    b.slider(13214, 356, 178, 224);
    b.rowLabel(13215, 208, 156);
    b.choiceOption(13216, 356, 208, 86);
    b.choiceOption(13218, 472, 208, 110);
    b.radioSet(13220, {13216, 13218});
    b.rowLabel(13221, 238, 156);
    b.text += buttonSection(13222, 356, 236, 0);
}

// The first choice needs two lines of two options, 24 apart, joined by one radio set.
void accessibilityPage(Builder& b) {
    b.rowLabel(14201, 58, 156);
    b.choiceOption(14202, 356, 58, 90);
    b.choiceOption(14204, 480, 58, 100);
    b.choiceOption(14206, 356, 82, 100);
    b.choiceOption(14208, 480, 82, 100);
    b.radioSet(14210, {14202, 14204, 14206, 14208});
    b.rowLabel(14211, 114, 156);
    b.slider(14212, 356, 114, 224);
    b.rowLabel(14213, 150, 156);
    b.choiceOption(14214, 356, 150, 50);
    b.choiceOption(14216, 436, 150, 50);
    b.choiceOption(14218, 516, 150, 50);
    b.radioSet(14220, {14214, 14216, 14218});
}

void shadersPage(Builder& b) {
    // Twenty fixed slots of three ids each: tick, text and button. The last slot uses 15357 to
    // 15359. Slots not needed must be hidden, and flowRows then closes the space.
    for (int k = 0; k < 20; ++k) {
        int y = 67 + 34 * k;
        b.text += tickSection(15300 + 3 * k, 196, y - 3, false);
        b.text += textSection(15301 + 3 * k, 222, y, 270, "fitfont");
        b.text += buttonSection(15302 + 3 * k, 494, y - 9, 0);
    }
    // Shares the place of the first slot, y 62 against 58 for that slot's button. flowRows counts
    // them as one row, and shown together they would overlap.
    b.text += textSection(15250, 196, 62, 418, "52");
    // Twenty-four slots of two ids, label and slider, from 15400 to 15447. The first starts at
    // 744, below the last slot above, whose text is at 713.
    for (int k = 0; k < 24; ++k) {
        int y = 744 + 30 * k;
        b.rowLabel(15400 + 2 * k, y, 156);
        b.slider(15401 + 2 * k, 356, y, 224);
    }
}

int switchesOnPage(int page) {
    int n = 0;
    for (const Extra& e : extras())
        if (extraPage(e.name) == page)
            ++n;
    return n;
}

void modsPage(Builder& b) {
    b.text += buttonSection(17201, 196, 60, 0);
    b.text += textSection(17202, 322, 62, 292, "26");
    // The switch rows of this page are added later by switchRows, from 98 down in steps of 24, so
    // what follows must leave room for m of them. With three switches they stand at 98, 122 and
    // 146, the two texts at 178 and the first list row at 200.
    int m = switchesOnPage(8);
    b.text += textSection(17203, 196, 106 + 24 * m, 132, "fitfont");
    b.text += textSection(17204, 346, 106 + 24 * m, 268, "fitfont");
    // The ids leave no room for more than a hundred rows: ticks and texts fill 17300 to 17499, the
    // buttons 17500 to 17599, and the page's switch ticks begin at 17600.
    for (int k = 0; k < 100; ++k) {
        int y = 128 + 24 * m + 26 * k;
        b.toggleOption(17300 + 2 * k, 196, y, 270);
        b.text += buttonSection(17500 + k, 494, y, 0);
    }
    // The paging row under the hundred rows; the page flow lifts it under the last row shown.
    int y = 128 + 24 * m + 26 * 100;
    b.text += buttonSection(17205, 196, y, 0);
    b.text += textSection(17207, 306, y + 5, 180, "fitfont");
    b.text += buttonSection(17206, 494, y, 0);
}

void modSettingsPage(Builder& b) {
    b.text += buttonSection(18201, 196, 60, 0);
    b.text += textSection(18202, 322, 62, 292, "26");
    b.text += textSection(18203, 196, 102, 418, "52");
    // Each slot holds two forms of a setting in the same place: label with slider, and text with
    // tick. Its four ids run on from 18300 + 4k. Only one form can be shown without covering the
    // other, and the text 18203 likewise shares the first slot's place.
    for (int k = 0; k < 24; ++k) {
        int y = 102 + 30 * k;
        b.rowLabel(18300 + 4 * k, y, 156);
        b.slider(18301 + 4 * k, 356, y, 224);
        b.text += tickSection(18302 + 4 * k, 576, y + 4, false);
        b.text += textSection(18303 + 4 * k, 196, y + 7, 370, "fitfont");
    }
}

// The start must lie below the fixed rows of the page: page 4 has its last button at 236, page 8
// its top row at 60. Rows added there need a larger number here, and for page 8 also in modsPage.
int switchRowStart(int page) {
    switch (page) {
    case 4:
        return 274;
    case 8:
        return 98;
    default:
        return 58; // Gameplay and Updates
    }
}

void switchRows(Builder& b) {
    int counts[11] = {};
    // One counter for each page from 0 to 10, so that extras of different pages may be mixed in
    // the list. The range test below guards the array index and drops extras without a switch.
    for (const Extra& e : extras()) {
        int p = extraPage(e.name);
        if (p < 0 || p > 10)
            continue;
        int n = counts[p]++;
        int y = switchRowStart(p) + 24 * n;
        // The second switch on page 4 has n = 1 and gets tick 13601, label 13801 and y 298. Tick
        // and label ids are 200 apart, which limits a page to 200 switches before they collide.
        int tick = 9600 + 1000 * p + n, label = 9800 + 1000 * p + n;
        // This row has its tick on the left and a shorter label ending at 482, which leaves room
        // for a button at 494. On page 10 the button's id is 19212.
        if (std::string(e.name) == "updatechecks") {
            b.text += tickSection(tick, 196, y + 4, false);
            b.text += textSection(label, 222, y + 7, 260, "fitfont");
            b.text += buttonSection(9212 + 1000 * p, 494, y - 2, 0);
        } else {
            b.text += tickSection(tick, 576, y + 4, false);
            b.text += textSection(label, 196, y + 7, 370, "fitfont");
        }
    }
}

} // namespace

std::string UiOptions::layoutText() {
    // Without this a second build would append each heading's caption again.
    headingCaptions().clear();
    Builder b;
    b.text = frameSections();

    // Page 9, the mod settings, has no tab.
    const int tabPages[] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 10};
    int slot = 0;
    std::vector<int> tabIds;
    for (int p : tabPages) {
        int id = 9110 + p;
        tabIds.push_back(id);
        int y;
        // Has a fixed place, 34 above button 9105, and takes no slot from the column above.
        if (p == 10) {
            y = 341;
        } else if (p == 0 && !openingFromGame) {
            y = 40; // under the Display tab, hidden by the wiring
        } else {
            y = 40 + 34 * slot++;
        }
        b.text += buttonSection(id, 34, y, 0, true);
    }
    // The set's id is the one a tab for page 9 would get (9110 + 9), so such a tab would need
    // another id here.
    b.radioSet(9119, tabIds);
    b.text += buttonSection(9105, 34, 375, 0);
    b.text += pageScrollSection();
    // Lies in the lower panel, which spans 342 to 411, and ends at 402.
    b.text += textSection(9104, 196, 350, 418, "52");

    // Unlike the other buttons, these four name their captions by text id, 1501 to 1504 in the
    // same order.
    const int gameIds[] = {9201, 9202, 9203, 9204};
    for (int i = 0; i < 4; ++i)
        b.text += buttonSection(gameIds[i], 347, 132 + 38 * i, 1501 + i);

    displayPage(b);
    graphicsPage(b);
    b.rowLabel(12201, 58, 156);
    b.slider(12202, 356, 58, 224);
    b.rowLabel(12203, 88, 156);
    b.slider(12204, 356, 88, 224);
    controlsPage(b);
    accessibilityPage(b);
    shadersPage(b);
    modsPage(b);
    b.text += textSection(19213, 196, 101, 418, "52");
    modSettingsPage(b);
    // Position in the text does not decide the place on the page, since flowRows sorts by y. The
    // switches can therefore come last and still appear above the list of mods.
    switchRows(b);
    return b.text;
}

} // namespace kx1
