// The base game's own game options panel as the game screen keeps it beside the options window: its sound,
// scrolling and tool-tip sliders, the tool-tip style, the window mode buttons, the Interface Size row in
// place of the video mode and terrain choices ("ui/gameopt2.lyt" rewritten as it is read) and the Extras
// page of optional behaviours in place of the advanced tab ("ui/gameopts.lyt" rewritten, "ui/kx1extras.lyt"
// generated).

#include "foundation/Extras.h"
#include "foundation/ResourceManager.h"
#include "foundation/Settings.h"
#include "gamescreen/UiGameScreen.h"
#include "gamescreen/UiOptions.h"
#include "render/Display.h"
#include "render/Embed.h"
#include "render/Window.h"
#include "ui/UiButton.h"
#include "ui/UiScrollBar.h"
#include "ui/UiText.h"

#include <algorithm>
#include <map>

namespace kx1 {

namespace {

// After a complete line this adds the blank line between sections; after an unfinished one, as
// behind the alias number, it ends that line.
const char* const kEnd = "\r\n";

// The colours are three repeated lines each, one per channel, so their order matters. The block
// ends with a line end, and callers append it directly behind a finished line.
std::string colourBlock() {
    return std::string("forecolor=237\r\nforecolor=228\r\nforecolor=173\r\nbackcolor=100\r\nbackcolor=108\r\n") +
           "backcolor=108\r\ntransparent=1\r\nlayer=1\r\n";
}

bool lineStart(const std::string& text, size_t at) {
    return at == 0 || text[at - 1] == '\n';
}

// The end of the text counts as a line end, so a last line without a line break can still match.
bool lineEnd(const std::string& text, size_t at, const std::string& eol) {
    return at == text.size() || text.compare(at, eol.size(), eol) == 0;
}

// Replaces the first whole-line occurrence of the search text (written with "\n" line ends), trying the
// text's "\r\n" style first and then bare line feeds. A match must begin a line and end one in that style (or
// end with a line end of its own), so "dy = 213" is never taken for "y = 213" and the inserted lines follow
// the matched line's own style.
bool replaceOnce(std::string& text, const std::string& search, const std::string& replacement) {
    for (const char* eol : {"\r\n", "\n"}) {
        auto styled = [eol](const std::string& s) {
            std::string out;
            for (char c : s)
                out += c == '\n' ? std::string(eol) : std::string(1, c);
            return out;
        };
        const std::string from = styled(search), to = styled(replacement);
        // An empty search text would be found at every position.
        if (from.empty())
            return false;
        // A search text that ends in a line feed already includes the end of its line, so the
        // check after the match would wrongly test the start of the next line.
        const bool endsLine = search.back() == '\n';
        // A rejected hit moves the search on by one character. In "dy = 213" followed by the line
        // "y = 213", the first hit stands behind a "d" and is refused; the second begins a line
        // and is taken.
        for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + 1)) {
            if (!lineStart(text, at) || (!endsLine && !lineEnd(text, at + from.size(), eol)))
                continue;
            text.replace(at, from.size(), to);
            return true;
        }
    }
    return false;
}

const std::map<std::string, std::string>& extrasLabels() {
    static const std::map<std::string, std::string> labels = {
        {"optionswindow", "New Options"},
        {"fastforward", "Game speed"},
        {"allunlocked", "All unlocked"},
        {"fencemodes", "Fence modes"},
        {"staffpaths", "Staff on paths"},
        {"smoothroutes", "Smooth walking"},
        {"maptooltips", "Map hints"},
        {"elevatedpaths", "Raised paths"},
        {"pathmodes", "Path modes"},
        {"hotkeys", "Extra hotkeys"},
        {"mods", "Load mods"},
        {"modmenu", "Mod menu"},
        {"updatechecks", "Update checks"},
        {"misnamedart", "Misnamed art"},
        {"tankgroundback", "Tank ground back"},
        {"nofenceonpath", "No path fences"},
        {"modfilter", "Mods buy filter"},
        {"custommaps", "Custom maps"},
        {"infocloseslists", "Info closes lists"},
        {"smartstack", "Windows aside"},
        {"dragwindows", "Drag windows"},
        {"suitabilityadvice", "Exhibit advice"},
        {"showstatus", "Show status"},
        {"tankclip", "Tank edge clip"},
        {"celebrations", "Celebrations"},
    };
    return labels;
}

} // namespace

// A switch without an entry in the table shows its own key, so a new one works before it has a
// label.
std::string UiGameScreen::extrasLabel(const std::string& key) {
    auto it = extrasLabels().find(key);
    return it == extrasLabels().end() ? key : it->second;
}

// Lists "optionswindow" first and the others in table order, leaving out three names. Both
// extrasLayoutText and setupGameOptions number their elements by position in this list, so it must
// give the same order to both. The pointers refer to the entries of extras() itself, and the
// button callbacks keep them, so that table must not be reallocated afterwards.
std::vector<Extra*> UiGameScreen::extrasShown() {
    std::vector<Extra*> shown;
    std::vector<Extra>& table = extras();
    for (Extra& e : table)
        if (std::string(e.name) == "optionswindow")
            shown.push_back(&e);
    for (Extra& e : table) {
        std::string name = e.name;
        if (name != "optionswindow" && name != "infinitemoney" && name != "daynight" && name != "gametime")
            shown.push_back(&e);
    }
    return shown;
}

// Builds the layout of the Extras page from the switches. Toggle i gets id 9050 + i and its label
// 8900 + i, the numbers setupGameOptions looks up. The layout's own id, 904, is the target that
// patchGameOptionsText gives the tab, so the two have to change together.
std::string UiGameScreen::extrasLayoutText(ResourceManager*) {
    const int n = static_cast<int>(extrasShown().size());
    const int p = std::min(n, 12);
    auto num = [](int v) { return std::to_string(v); };
    std::string t;
    t += std::string("[LayoutInfo]\r\nanchor=1032\r\nx=17\r\ny=6\r\ndx=171\r\ndy=440\r\nid=904\r\nlayer=1\r\n") + kEnd;
    t += std::string("[Title]\r\ntype=UIText\r\nid=9040\r\nx=29\r\ny=29\r\ndx=127\r\ndy=fitfont\r\nfont=3270\r\n") +
         "fontsize=3271\r\nborder=2\r\nforecolor=206\r\nforecolor=206\r\nforecolor=206\r\nbackcolor=68\r\n" +
         "backcolor=36\r\nbackcolor=20\r\ntransparent=1\r\nlayer=1\r\njustify=center\r\n" + kEnd;
    for (int i = 0; i < n; ++i) {
        // Rows repeat every twelve switches: number 13 lies at 19 * 1 + 148 = 167, exactly over
        // number 1. showExtrasPage hides all but one page, and without it they would overlap.
        int y = 19 * (i % 12) + 148;
        t += "[Toggle" + num(i) + "]\r\ntype=UIButton\r\nid=" + num(9050 + i) +
             "\r\nanimation=ui/sharedui/checkbx/checkbx\r\nx=33\r\ny=" + num(y) +
             "\r\nlayer=1\r\ntransparent=1\r\nstate=2048\r\n" + kEnd;
        t += "[Label" + num(i) + "]\r\ntype=UIText\r\nid=" + num(8900 + i) + "\r\nx=57\r\ny=" + num(y + 2) +
             "\r\ndx=100\r\ndy=fitfont\r\nfont=3452\r\nfontsize=3453\r\nborder=0\r\nalias=" + num(9050 + i) + kEnd +
             colourBlock() + kEnd;
    }
    // Placed below the rows in use: 5 switches put the note at 19 * 5 + 152 = 247, while 12 or
    // more put it at 380.
    t += "[Note]\r\ntype=UIText\r\nid=9049\r\nx=33\r\ny=" + num(19 * p + 152) +
         "\r\ndx=124\r\ndy=fitfont\r\nfont=3452\r\nfontsize=3453\r\nborder=0\r\njustify=center\r\n" + colourBlock() +
         kEnd;
    // The arrows and the page number exist only when there is more than one page, so code that
    // looks them up must accept null.
    if (n > 12) {
        t += "[PagePrev]\r\ntype=UIButton\r\nid=8890\r\nanimation=ui/sharedui/arowup/arowup\r\nx=40\r\ny=" +
             num(19 * p + 172) + "\r\nlayer=1\r\ntransparent=1\r\n" + kEnd;
        t += "[PageNext]\r\ntype=UIButton\r\nid=8891\r\nanimation=ui/sharedui/arowdn/arowdn\r\nx=138\r\ny=" +
             num(19 * p + 172) + "\r\nlayer=1\r\ntransparent=1\r\n" + kEnd;
        t += "[PageText]\r\ntype=UIText\r\nid=8892\r\nx=56\r\ny=" + num(19 * p + 174) +
             "\r\ndx=78\r\ndy=fitfont\r\nfont=3452\r\nfontsize=3453\r\nborder=0\r\njustify=center\r\n" + colourBlock();
    }
    return t;
}

std::string UiGameScreen::patchGameOptions(ResourceManager* resources) {
    return patchGameOptionsText(resources ? resources->getText("ui/gameopts.lyt") : std::string());
}

std::string UiGameScreen::patchVideoOptions(ResourceManager* resources) {
    return patchVideoOptionsText(resources ? resources->getText("ui/gameopt2.lyt") : std::string());
}

// Rewrites the tab group so that it opens the Extras page. Each replacement works on whole lines
// and does nothing when its line is absent, so a text with other contents keeps what it had.
std::string patchGameOptionsText(std::string text) {
    text = removeLayoutSections(text, {"Advanced Opion Tab", "AdvancedOptionsLayout"});
    // The line feed belongs to the search, so the whole line disappears without leaving an empty
    // one.
    replaceOnce(text, "button = 1530\n", "");
    // The tab action aimed at the Extras page is live only together with the page it opens: the sub-layout
    // is appended whenever the action was made live, also when the button group or the lines beside it
    // are missing.
    if (!replaceOnce(text, ";state=4096\n;action=3\n;target=903", "state=4096\naction=3\ntarget=904"))
        return text;
    // The tab is moved and its help id cleared only once button 1509 has joined the group;
    // otherwise the first "y = 213" line keeps its value.
    if (replaceOnce(text, "button = 1508", "button = 1508\nbutton = 1509")) {
        replaceOnce(text, "y = 213", "y = 180");
        replaceOnce(text, "helpid = 1544", "helpid = 0");
    }
    text += std::string(kEnd) + "[ExtrasLayout]\r\ntype=UILayout\r\nlayout=ui/kx1extras.lyt\r\nstate=1\r\n";
    return text;
}

// Takes out the video mode and terrain choices and adds a label, slider, note and check box with
// ids 9030 to 9033, which setupGameOptions hands to scaleControl.
std::string patchVideoOptionsText(std::string text) {
    text = removeLayoutSections(text, {"Video_Mode_Radio_Set", "800x600", "1024x768", "1280x1024", "Terrain_RadioSet",
                                       "Terrain_Option_NoBlending", "Terrain_Option_Speed", "Terrain_Option_Balance",
                                       "Terrain_Option_Quality", "Terrain_NoBlending_Label", "Terrain_Speed_Label",
                                       "Terrain_Balanced_Label", "Terrain_Quality_Label", "Terrain_Option_Label"});
    // Ends a last line that has no line break, so the first added section header starts on a line
    // of its own.
    text += kEnd;
    text += std::string("[UiScale_Label]\r\ntype=UIText\r\nid=9030\r\nx=38\r\ny=250\r\ndx=110\r\ndy=fitfont\r\n") +
            "font=3452\r\nfontsize=3453\r\nborder=1\r\n" + colourBlock() + kEnd;
    text += std::string("[UiScale_ScrollBar]\r\ntype = UIScrollBar\r\nid = 9031\r\n") +
            "animation = ui/sharedui/horzslid/horzslid\r\nthumb = ui/sharedui/horzthm/horzthm\r\nx=38\r\ny=265\r\n" +
            "dx=110\r\ndy=26\r\nlayer = 1\r\ntransparent=1\r\n" + kEnd;
    text += std::string("[UiScale_Auto]\r\ntype=UIButton\r\nid=9033\r\nx=36\r\ny=294\r\n") +
            "animation=ui/sharedui/checkbx/checkbx\r\nlayer=1\r\ntransparent=1\r\nstate=2048\r\n" + kEnd;
    text += std::string("[UiScale_Note]\r\ntype=UIText\r\nid=9032\r\nx=60\r\ny=297\r\ndx=94\r\ndy=fitfont\r\n") +
            "font=3452\r\nfontsize=3453\r\nborder=0\r\n" + colourBlock();
    return text;
}

// Connects the panel's controls with the stored settings. It looks the elements up by id,
// including those that the rewritten layouts add, so the layouts have to be loaded before it runs;
// a missing control is skipped.
void UiGameScreen::setupGameOptions() {
    auto slider = [this](int id) { return dynamic_cast<UiScrollBar*>(find(id)); };
    auto button = [this](int id) { return dynamic_cast<UiButton*>(find(id)); };
    // The position is set before the callback is attached, so loading a setting does not write it
    // straight back. The clamp brings stored values outside the slider's range to the nearest end.
    auto bind = [](UiScrollBar* s, int position, std::function<void(int)> onChange) {
        if (!s)
            return;
        s->setValue(std::clamp(position, 0, 100));
        s->onChange = std::move(onChange);
    };

    // An attenuation is the reverse of loudness: 0 puts the slider at 100 and 750 puts it at 50.
    // The lowest position writes 5000 in place of 1500, and reading 5000 gives 100 - 333, which
    // bind clamps to 0.
    bind(slider(1511), 100 - readSettingInt("UI", "userAttenuation", 0) / 15, [](int a) {
        writeSettingInt("UI", "userAttenuation", a == 0 ? 5000 : 1500 - 15 * a);
        readUserSettings();
    });
    // Positions are measured from the stored limit m. With m = -1000, position 40 writes -1000 -
    // 2000 + 5000 = 2000, and reading that gives 100 - 3000 / 50 = 40 again. The callback keeps
    // the m read here, so both directions use the same limit.
    const int m = readSettingInt("UI", "menuMusicMaxAttenuation", -1000);
    bind(slider(1513), 100 - (readSettingInt("UI", "menuMusicAttenuation", -1000) - m) / 50, [m](int a) {
        writeSettingInt("UI", "menuMusicAttenuation", m - 50 * a + 5000);
        readUserSettings();
    });
    // One slider serves both axes: the position comes from the horizontal setting, and a change
    // writes the same speed to both.
    bind(slider(1515), scrollSpeedPosition(readSettingInt("UI", "mouseScrollX", 32)), [](int a) {
        int v = scrollSpeedValue(a);
        writeSettingInt("UI", "mouseScrollX", v);
        writeSettingInt("UI", "mouseScrollY", v);
        readUserSettings();
    });
    tooltipDelay = readSettingInt("UI", "tooltipDelay", 1);
    // Position 50 stores 501, and (501 - 1) / 10 leads back to 50; the added 1 keeps the delay
    // from reaching 0.
    bind(slider(1523), (tooltipDelay - 1) / 10, [this](int a) {
        tooltipDelay = 10 * a + 1;
        writeSettingInt("UI", "tooltipDelay", tooltipDelay);
    });
    // The minimum of 500 keeps the position from going negative. The default of 3000 stands at
    // (3000 - 500) / 100 = 25, and the right end gives 10500.
    tooltipDuration = std::max(readSettingInt("UI", "tooltipDuration", 3000), 500);
    bind(slider(1525), (tooltipDuration - 500) / 100, [this](int a) {
        tooltipDuration = 100 * a + 500;
        writeSettingInt("UI", "tooltipDuration", tooltipDuration);
    });

    UiButton* shortTips = button(1520);
    UiButton* longTips = button(1521);
    // The button is checked before the press callbacks are assigned below, so showing the stored
    // choice does not write the setting.
    if (UiButton* pressed = readSettingInt("UI", "helpType", 0) != 0 ? longTips : shortTips)
        pressed->check();
    if (shortTips)
        shortTips->onPress = [] { writeSettingInt("UI", "helpType", 0); };
    if (longTips)
        longTips->onPress = [] { writeSettingInt("UI", "helpType", 1); };

    for (int id : {1587, 1588})
        if (UiButton* b = button(id)) {
            const bool full = id == 1588;
            // An embedded window does not change its mode from here; the callback tests again, in
            // case embedding starts after this setup.
            b->setDisabled(Embed::active());
            b->onPress = [this, full] {
                if (Embed::active())
                    return;
                // The window with the keyboard, else the mouse; a click that no window's focus explains (a
                // lost focus, a test's click) goes to the program's own window.
                SDL_Window* window = SDL_GetKeyboardFocus();
                if (!window)
                    window = SDL_GetMouseFocus();
                if (!window)
                    window = Display::programWindow();
                if (window)
                    Window::setMode(window, full ? 1 : 0);
                showWindowMode();
            };
        }
    showWindowMode();

    scaleControl.attach(slider(9031), dynamic_cast<UiText*>(find(9030)), button(9033),
                        dynamic_cast<UiText*>(find(9032)), "Interface Size: ", false);

    if (auto* title = dynamic_cast<UiText*>(find(9040)))
        title->setText("Extras");
    if (auto* note = dynamic_cast<UiText*>(find(9049)))
        note->setText("Off: as the original");
    // Must be the same list, in the same order, as the one the layout was generated from, since
    // switch k is tied to its elements only by the ids 9050 + k and 8900 + k.
    const std::vector<Extra*> shown = extrasShown();
    extrasCount = static_cast<int>(shown.size());
    ownTips = {{1509, "Extras: switch the program's optional behaviours on and off."},
               {8890, "The previous page of switches."},
               {8891, "The next page of switches."},
               {9033, "Auto: the interface grows with the window."}};
    for (int k = 0; k < extrasCount; ++k) {
        Extra* extra = shown[static_cast<size_t>(k)];
        ownTips[9050 + k] = extraSummary(*extra);
        if (auto* label = dynamic_cast<UiText*>(find(8900 + k)))
            label->setText(extrasLabel(extra->name));
        if (UiButton* box = button(9050 + k)) {
            // Shows the current flag before a press can change it.
            box->setSelected(*extra->flag);
            box->onPress = [extra, box] {
                *extra->flag = box->isSelected();
                // The box is read back from the flag afterwards, so it shows the state that holds
                // after setExtra, even if that differs from what was pressed.
                setExtra(extra->name, *extra->flag);
                box->setSelected(*extra->flag);
            };
        }
    }
    // Division rounded up: 24 switches give 35 / 12 = 2 pages and 25 give 36 / 12 = 3.
    extrasPages = (extrasCount + 11) / 12;
    showExtrasPage(0);
    if (UiButton* previous = button(8890))
        previous->onPress = [this] { showExtrasPage(extrasPage - 1); };
    if (UiButton* next = button(8891))
        next->onPress = [this] { showExtrasPage(extrasPage + 1); };
}

void UiGameScreen::showExtrasPage(int wanted) {
    // With fewer than two pages the clamp is skipped; for zero pages its upper bound would be -1,
    // below the lower one, which std::clamp does not allow. The arrows may therefore ask for a
    // page beyond either end.
    extrasPage = extrasPages < 2 ? 0 : std::clamp(wanted, 0, extrasPages - 1);
    for (int i = 0; i < extrasCount; ++i) {
        // Box and label are hidden together. Switch 13 has 13 / 12 = 1, so it shows on the second
        // page only.
        const bool hide = i / 12 != extrasPage;
        for (int id : {9050 + i, 8900 + i})
            if (UiElement* e = find(id))
                e->hidden = hide;
    }
    if (auto* text = dynamic_cast<UiText*>(find(8892)))
        text->setText(std::to_string(extrasPage + 1) + " / " + std::to_string(extrasPages));
    if (UiElement* previous = find(8890))
        previous->setDisabled(extrasPage == 0);
    if (UiElement* next = find(8891))
        next->setDisabled(extrasPage >= extrasPages - 1);
}

// Only the button leading to the other mode is visible: 1587 while the window is full screen, 1588
// otherwise. Having no window counts as windowed. Setup calls this once, and each press calls it
// again after the mode change, so that the pair follows the real state of the window.
void UiGameScreen::showWindowMode() {
    SDL_Window* window = Display::programWindow();
    const bool full = window && (SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN) != 0;
    if (UiElement* windowed = find(1587))
        windowed->hidden = !full;
    if (UiElement* fullScreen = find(1588))
        fullScreen->hidden = full;
}

} // namespace kx1
