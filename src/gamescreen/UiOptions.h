#pragma once
// The options window of the main menu and of a running zoo: a 640 by 440 window with a column of page tabs,
// one page of controls that scrolls, a description line that explains the page or the control under the
// mouse, a title and a close button. Eleven pages: 0 Game, 1 Display, 2 Graphics, 3 Sound, 4 Controls,
// 5 Accessibility, 6 Shaders, 7 Gameplay, 8 Mods, 9 Mod settings, 10 Updates. A control of page p has the id
// 9200 + 1000 p + slot (a slot of 900 or more is a heading); the window's own elements have ids 9099 to 9120.
//
// The layout has no file: it is text generated at every opening ("ui/kx1options.lyt", a text hook of the
// resources) and read by the ordinary layout loader. Every change a control makes is applied and written to
// zoo.ini the moment it is made; there is no OK or Cancel. The window closes by answering a UiAction id that
// the shell carries out. Main thread only.

#include "gamescreen/UiScaleControl.h"
#include "ui/Input.h"
#include "ui/UiScrollable.h"

#include <SDL.h>

#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace kx1 {

class HookList;
class IniReader;
class ResourceManager;
class UiButton;
class UiElement;
class UiLayout;
class UiScrollBar;
class UiText;
class UiUpdate;
struct Extra;
struct ModSetting;

class UiOptions {
public:
    // The page's rows and its scroll, driven by the page scroll bar (9106) in 10-pixel rows.
    class PageScroll : public UiScrollable {
    public:
        struct Row {
            int y = 0;      // the row's y in the layout text
            int height = 0; // distance to the next row; 30 for the last one
            int offset = 0; // how far hidden rows above have moved it up (0 or negative)
            std::vector<int> ids;
        };
        int scrollPosition() override;
        int maxScroll() override;
        int visibleRows() override { return 28; }
        void setScrollPosition(int row) override;
        SDL_Rect scrollRect() override;

        UiOptions* owner = nullptr;
        std::map<int, std::vector<Row>> rowsByPage; // built once per opening
        std::map<int, int> baseY;                   // a control's y as the layout text wrote it
        IniReader* layoutIni = nullptr;             // the open layout's parsed text; not owned
    };

    // What the window reaches of the program above it, set by start-up: the frame-rate overlay's shown flag
    // (F3). Unset, the Display page's tick for it shows off and does nothing.
    static std::function<bool()> overlayShown;
    static std::function<void(bool)> setOverlayShown;

    explicit UiOptions(ResourceManager* resources);
    ~UiOptions();
    UiOptions(const UiOptions&) = delete;
    UiOptions& operator=(const UiOptions&) = delete;

    // Opens on a page: -1 the Game page from a game, else the Display page. Nothing while open.
    void open(bool fromGame, int page);
    // Closes at once without an action (the owner's end, a rebuild of the game data).
    void close();
    bool isOpen() const { return layout != nullptr; }
    // One frame's events in the window's space; answers 0, or `pendingAction` when this call closed the
    // window. Wheel events it used are turned into kind 0.
    int input(std::vector<Input>& events);
    int input(std::vector<Input>&& events) { return input(events); }
    // Draws the open window into the parent rectangle (the interface space as the caller set it up); originX
    // is the window x at which that space is drawn.
    void draw(SDL_Renderer* renderer, const SDL_Rect* parent, float originX, float unused);
    // The same over the whole output at the options window's scale: the held Interface Size while its slider
    // is held, else `uiScale`.
    void draw(SDL_Renderer* renderer);

    void showPage(int page);
    void showPageIfOpen(int page);
    int shownPage() const { return page; }
    void requestClose() { closeRequested = true; }
    void setHidden(const std::vector<int>& ids, bool hidden);
    // The layout's top-level controls of the shown page that are not hidden, in layout order.
    std::vector<UiElement*> pageControls() const;
    void scrollBy(int pixels);
    void resetWindowPosition();
    // Binds every control to its setting again on the open layout, then rebuilds the Mods page (after the
    // shell put the mod switches back).
    void rewire();

    // Page code.
    void refreshPages(SDL_Renderer* renderer);
    void showResolutions();
    void showMods();
    void showModSettings();
    void showShaders();
    void showUpdates();
    void flowRows();

    // The generated layout text of "ui/kx1options.lyt".
    static std::string layoutText();
    // The captions of the headings of the last generated text, by id.
    static std::vector<std::pair<int, std::string>>& headingCaptions();
    // Read by `layoutText`: the window is being opened from a running zoo.
    static bool openingFromGame;

    // Set by the game screen for its own window: the tool-tip delay and duration chosen (ms), and the reset of
    // the window positions; the start screen's window leaves them unset.
    std::function<void(int, int)> onTooltipTiming;
    std::function<void()> onResetWindows;
    std::function<void()> onOpenUpdateWindow; // start-up: opens the update window; unset in a game
    std::function<UiUpdate*()> updateHook;    // start-up: the start screen's update status; unset in a game
    // Every hook above by name, with whether it is set, under the owner "UiOptions@" + `instance` (the check of
    // the running game's joins walks both windows).
    void listHooks(HookList& out, const std::string& instance) const;
    ResourceManager* resources = nullptr;
    UiLayout* layout = nullptr; // owned; null while closed
    bool openedFromGame = false;
    bool closeRequested = false;
    bool justOpened = false;
    int page = 1;
    int pendingAction = 0;
    UiScaleControl scaleControl;
    std::map<int, std::string> helpTexts;
    int mouseX = -1, mouseY = -1;
    int offsetX = 0, offsetY = 0;
    bool locked = false;
    bool lockPressed = false;
    bool dragging = false;
    bool dragMoved = false;
    int dragStartX = 0, dragStartY = 0;
    int dragStartOffsetX = 0, dragStartOffsetY = 0;
    SDL_Rect windowRect{};
    SDL_Rect lockRect{};
    bool positionLoaded = false;
    std::set<int> hiddenIds;
    std::vector<SDL_Point> resolutions; // {width, height}
    int pendingResolution = -1;
    int resolutionDisplay = -1;
    UiButton* gameTimeBox = nullptr;
    std::string modSettingsFolder;
    int modsFirst = 0;
    int selectedShader = 0;
    int scrollY = 0;
    int contentHeight = 0;
    PageScroll pageScroll;

private:
    void wire();
    void wireWindow();
    void wireDisplay();
    void wireGraphics();
    void wireSound();
    void wireControls();
    void wireAccessibility();
    void wireExtras();
    void detach();
    void loadPosition();
    void drawPanels(SDL_Renderer* renderer);
    void drawStripes(SDL_Renderer* renderer);
    void writeArtStatus(SDL_Renderer* renderer);
    bool sliderHeld() const;
};

// The page of an element id: (id - 9200) / 1000 for ids 9200 to 20199, else -1.
int optionsPageOf(int id);
// The page's name ("Game" to "Updates"), its title text.
std::string optionsPageName(int page);
// The description line's wrapping: the first letter a-z upper-cased, words into lines of at most 54
// characters (a longer word alone on its line), joined by line feeds.
std::string wrapHelpText(std::string text);

// The extras switches on the options pages: the page of a switch (4, 7, 8 or 10; -1 for none), its label
// (the name itself when it has none) and its short help (its description when it has none).
int extraPage(const std::string& name);
std::string extraLabel(const std::string& name);
std::string extraSummary(const Extra& extra);
// The position of "updatechecks" among the switches of page 10; -1 when there is none.
int updateChecksSlot();

// The map scroll slider of the options window and of the in-game options panel: the position of a stored
// speed, round((speed - 8) / 1.2) within 0..100, and the speed a position stores, its inverse (8 to 128).
int scrollSpeedPosition(int speed);
int scrollSpeedValue(int position);

// The value lines of a mod setting and of a shader parameter, at most 95 characters.
std::string modSettingText(const ModSetting& setting, float value);

// The options self-checks: builds windows as from the main menu and from a zoo, draws nine pages with the
// renderer, checks the page layout rules and saves a picture of each page. Writes "options-checks.txt" into
// the folder; answers 1 when a check failed, else 0.
int runOptionsChecks(SDL_Renderer* renderer, ResourceManager* resources, const std::string& folder);

} // namespace kx1
