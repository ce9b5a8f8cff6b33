// The sample game's own game options panel (panel 5, the game menu): a column of tabs on its right, each
// showing one page: the game page with the four ways out, the sound and scrolling page, the video page and an
// advanced page. Its texts are written as the game's layouts are, with the lines the game screen rewrites as
// it reads them: the advanced tab and its page, the commented-out action of the tab that becomes the Extras
// tab, its place and help, and the video page's resolution and terrain choices.

#include "SampleGameParts.h"
#include "SampleUiParts.h"

#include <string>

namespace kx1 {

namespace sample {

namespace {

std::string lines(std::initializer_list<std::string> list) {
    std::string out;
    for (const std::string& l : list)
        out += l + "\r\n";
    return out;
}

std::string section(const std::string& name, std::initializer_list<std::string> list) {
    return "[" + name + "]\r\n" + lines(list) + "\r\n";
}

std::string textColour() {
    return lines({"forecolor=255", "forecolor=240", "forecolor=200", "font=3452", "fontsize=3453"});
}

std::string label(const std::string& name, int id, int x, int y, int textId) {
    return "[" + name + "]\r\n" +
           lines({"type=UIText", "id=" + std::to_string(id), "x=" + std::to_string(x), "y=" + std::to_string(y),
                  "dx=150", "dy=fitfont", "textid=" + std::to_string(textId), "layer=2"}) +
           textColour() + "\r\n";
}

std::string slider(const std::string& name, int id, int x, int y) {
    return section(name,
                   {"type = UIScrollBar", "id = " + std::to_string(id), "animation = ui/sharedui/horzslid/horzslid",
                    "thumb = ui/sharedui/horzthm/horzthm", "x=" + std::to_string(x), "y=" + std::to_string(y), "dx=150",
                    "dy=26", "layer = 2", "transparent=1"});
}

// The help id of the panel's close button: the one every window of the sample shares.
constexpr int kCloseHelp = 1901;

// A button on the text-button art; its y line as given. With a tooltip, its help id is the button's id.
std::string textButton(const std::string& name, int id, int x, const std::string& yLine, int textId,
                       const std::u16string& tip, std::initializer_list<std::string> more = {}) {
    std::string out =
        "[" + name + "]\r\n" +
        lines({"type=UIButton", "id=" + std::to_string(id), "x=" + std::to_string(x), yLine,
               "textid=" + std::to_string(textId), "justify=center", "font=14000", "fontsize=14001", "forecolor=255",
               "forecolor=240", "forecolor=200", "animation=ui/gameopts/textbck/textbck", "layer=2"});
    if (!tip.empty())
        out += lines({"helpid=" + std::to_string(tooltip(id, tip))});
    out += lines(more);
    return out + "\r\n";
}

std::string textButton(const std::string& name, int id, int x, int y, int textId, const std::u16string& tip,
                       std::initializer_list<std::string> more = {}) {
    return textButton(name, id, x, "y=" + std::to_string(y), textId, tip, more);
}

std::string page(int id, const std::string& body) {
    return section("LayoutInfo", {"x=17", "y=6", "dx=171", "dy=440", "id=" + std::to_string(id), "layer=2"}) + body;
}

std::string gameOptions() {
    std::string t;
    t += section("LayoutInfo", {"id=5", "layer=1", "x=200", "y=60", "dx=380", "dy=450"});
    t += section("back", {"type=UIImage", "normal=ui/gamescrn/options.bmp", "x=0", "y=0"});
    t += section("title",
                 {"type=UIImage", "normal=" + picture("title", 372, kTitleHeight), "x=4", "y=4", "alias=-1", "id=51"});
    tooltip(kCloseHelp, u"Close this window.");
    t += section("close",
                 {"type=UIButton", "id=52", "x=312", "y=4", "dx=64", "dy=24", "animation=" + std::string(kClose),
                  "action=2", "target=-1", "layer=2", "helpid=" + std::to_string(kCloseHelp)});
    t += textButton("Game Tab", 1506, 262, 40, 1550, u"Load, save or leave the zoo.",
                    {"state=4104", "action=3", "target=901"});
    t += textButton("Sound Tab", 1507, 262, 74, 1551, u"The volume, the map's scroll speed and the tips.",
                    {"state=4096", "action=3", "target=902"});
    t += textButton("Video Tab", 1508, 262, 108, 1552, u"The window mode and the size of the interface.",
                    {"state=4096", "action=3", "target=905"});
    t += textButton("Advanced Opion Tab", 1530, 262, 180, 1553, u"More settings.",
                    {"state=4096", "action=3", "target=903"});
    // The tab that becomes the Extras tab sits under the others, inactive; the game screen makes it live
    // and moves it up into the advanced tab's place, taking away the help it had.
    t += textButton("Extras Tab", 1509, 262, "y = 213", 1554, u"",
                    {";state=4096", ";action=3", ";target=903", "helpid = 1544"});
    t += section("Tab Set", {"type = UIRadioSet", "button = 1506", "button = 1507", "button = 1530", "button = 1508"});
    t += section("GamePage", {"type=UILayout", "layout=ui/gameoptg.lyt"});
    t += section("SoundPage", {"type=UILayout", "layout=ui/gameopt1.lyt"});
    t += section("VideoPage", {"type=UILayout", "layout=ui/gameopt2.lyt"});
    t += section("AdvancedOptionsLayout", {"type=UILayout", "layout=ui/gameopt3.lyt"});
    return t;
}

std::string gamePage() {
    std::string body;
    const char16_t* tips[4] = {u"Open a zoo you saved.", u"Save this zoo to a file.",
                               u"Leave this zoo for the start screen.", u"Leave this zoo and close the game."};
    for (int i = 0; i < 4; ++i)
        body += textButton("menu" + std::to_string(1501 + i), 1501 + i, 30, 148 + 40 * i, 1501 + i, tips[i]);
    return page(901, body);
}

std::string soundPage() {
    std::string body;
    const int sliders[] = {1511, 1513, 1515, 1523, 1525};
    for (int i = 0; i < 5; ++i) {
        int y = 40 + 44 * i;
        body += label("Label" + std::to_string(sliders[i]), sliders[i] - 1, 12, y, 1555 + i);
        body += slider("Slider" + std::to_string(sliders[i]), sliders[i], 12, y + 14);
    }
    body += textButton("Short Tips", 1520, 0, 270, 1560, u"Tips of a few words.", {"state=4096"});
    body += textButton("Long Tips", 1521, 0, 300, 1561, u"Tips that say more.", {"state=4096"});
    body += section("Tips Set", {"type = UIRadioSet", "button = 1520", "button = 1521"});
    return page(902, body);
}

std::string videoPage() {
    std::string body;
    body += textButton("Windowed", 1587, 30, 60, 1562, u"Play in a window.");
    body += textButton("Full Screen", 1588, 30, 60, 1563, u"Play on the whole screen.");
    body += section("Video_Mode_Radio_Set", {"type = UIRadioSet", "button = 1590", "button = 1591", "button = 1592"});
    body += textButton("800x600", 1590, 30, 110, 1564, u"A screen of 800 x 600.", {"state=4096"});
    body += textButton("1024x768", 1591, 30, 140, 1565, u"A screen of 1024 x 768.", {"state=4096"});
    body += textButton("1280x1024", 1592, 30, 170, 1566, u"A screen of 1280 x 1024.", {"state=4096"});
    body += label("Terrain_Option_Label", 1593, 12, 210, 1567);
    body += section("Terrain_RadioSet", {"type = UIRadioSet", "button = 1594", "button = 1595"});
    body += textButton("Terrain_Option_Speed", 1594, 30, 230, 1564, u"Ground drawn fast.", {"state=4096"});
    body += textButton("Terrain_Option_Quality", 1595, 30, 260, 1566, u"Ground drawn finely.", {"state=4096"});
    return page(905, body);
}

std::string advancedPage() {
    return page(903, section("back", {"type=UIImage", "normal=" + picture("window", 171, 440), "x=0", "y=0"}) +
                         label("Nothing", 1596, 12, 148, 1568));
}

} // namespace

void addGameOptions(SampleGameBuilder& b) {
    b.addToArchive(kArchive, "ui/gameopts.lyt", gameOptions());
    b.addToArchive(kArchive, "ui/gameoptg.lyt", gamePage());
    b.addToArchive(kArchive, "ui/gameopt1.lyt", soundPage());
    b.addToArchive(kArchive, "ui/gameopt2.lyt", videoPage());
    b.addToArchive(kArchive, "ui/gameopt3.lyt", advancedPage());
    b.addToArchive(kArchive, "ui/gamescrn/options.bmp", bmpFile(380, 450, [](int x, int y) {
                       bool frame = x < 3 || y < 3 || x >= 377 || y >= 447;
                       return frame ? Rgb{25, 35, 30} : Rgb{50, 70, 60};
                   }));
}

} // namespace sample

} // namespace kx1
