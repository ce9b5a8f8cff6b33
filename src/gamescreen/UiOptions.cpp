/*
 * Runs an options window whose single layout holds the controls of eleven pages and shows one page
 * at a time. A control's id tells its page, so switching pages means setting hidden flags, while
 * hiddenIds keeps chosen controls off even on their own page. Opening builds and wires the layout;
 * each input call then passes events through window dragging, the wheel and the controls, and
 * closes the window at its end if that was requested. scrollY, in pixels, is the shared scroll
 * state: the wheel changes it directly, the scroll bar in rows of ten pixels. A null layout means
 * the window is closed.
 */
#include "gamescreen/UiOptions.h"

#include "foundation/Extras.h"
#include "foundation/HookList.h"
#include "foundation/IniReader.h"
#include "foundation/ResourceManager.h"
#include "foundation/Settings.h"
#include "mods/Mods.h"
#include "ui/UiButton.h"
#include "ui/UiLayout.h"
#include "ui/UiScale.h"
#include "ui/UiScrollBar.h"
#include "ui/UiText.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

namespace kx1 {

// These two hooks are static, so all options windows share them, and listHooks reports them under
// each instance.
std::function<bool()> UiOptions::overlayShown;
std::function<void(bool)> UiOptions::setOverlayShown;

namespace {

// The constructor hooks the text of this name and open asks for the reader of the same name, so
// both must use this constant.
const char* const kLayoutName = "ui/kx1options.lyt";

// The index is the page number. This table, kPageDescriptions, the limit 10 in optionsPageName and
// showPage, and the id range in optionsPageOf must change together.
const char* const kPageNames[] = {"Game",    "Display",  "Graphics", "Sound",        "Controls", "Accessibility",
                                  "Shaders", "Gameplay", "Mods",     "Mod settings", "Updates"};

// Shown under the title while the mouse is over no control that has a help text of its own.
const char* const kPageDescriptions[] = {
    "Load or save your zoo, or leave it.",
    "The game's window: windowed or full screen, its resolution, frame rate and brightness.",
    "Interface size, how the art is drawn bigger, effects for the map, and optional day and night lighting.",
    "How loud the game and the menu music are.",
    "Scrolling the map, tool tips, hotkeys and which Game Options you get.",
    "Colour-blind filters and a bigger mouse pointer.",
    "Shaders your mods bring - a toon look, colour grading... Each on or off, and its settings.",
    "The engine's additions to how the game plays. Off, each does what the original game does.",
    "Your mods, each on or off, and their settings.",
    "This mod's own settings (its mod.json). Each works the moment it's changed.",
    "Check for a new version at startup, check now, or install an update when you're ready.",
};

// The right and bottom edges are outside, so a rectangle without width or height contains no
// point.
bool inRect(const SDL_Rect& r, int x, int y) {
    return x >= r.x && y >= r.y && x < r.x + r.w && y < r.y + r.h;
}

bool intersects(const SDL_Rect& a, const SDL_Rect& b) {
    return a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;
}

} // namespace

// Each page owns 1000 ids from 9200 on: 10230 gives 1030 / 1000 = page 1, and 20199 is the last id
// of page 10. Other ids, such as the tabs and the title, give -1 and are left alone when pages
// switch.
int optionsPageOf(int id) {
    return id >= 9200 && id <= 20199 ? (id - 9200) / 1000 : -1;
}

std::string optionsPageName(int page) {
    return page >= 0 && page <= 10 ? kPageNames[page] : "";
}

// Breaks the text into lines of at most 54 bytes and makes its first letter a capital. Runs of
// spaces shrink to one, and the last line gets no newline.
std::string wrapHelpText(std::string text) {
    // Only a plain a-z letter changes: a byte of a UTF-8 sequence stays as it is.
    if (!text.empty() && text[0] >= 'a' && text[0] <= 'z')
        text[0] = static_cast<char>(text[0] - 'a' + 'A');
    std::vector<std::string> words;
    size_t i = 0;
    while (i < text.size()) {
        while (i < text.size() && text[i] == ' ')
            ++i;
        size_t start = i;
        while (i < text.size() && text[i] != ' ')
            ++i;
        if (i > start)
            words.push_back(text.substr(start, i - start));
    }
    std::vector<std::string> lines;
    std::string current;
    for (const std::string& word : words) {
        // The 1 is the joining space: after 50 bytes a word of 3 still fits (54), a word of 4
        // starts a new line. A word longer than 54 stays whole on its own line, since an empty
        // line accepts whatever comes.
        if (!current.empty() && current.size() + 1 + word.size() > 54) {
            lines.push_back(current);
            current.clear();
        }
        if (!current.empty())
            current += ' ';
        current += word;
    }
    std::string out;
    for (const std::string& l : lines)
        out += l + "\n";
    return out + current;
}

// The scroll bar counts rows of ten pixels while scrollY holds pixels: 35 reads as row 3.
int UiOptions::PageScroll::scrollPosition() {
    return owner ? owner->scrollY / 10 : 0;
}

// 330 pixels of content need no scrolling. The + 9 rounds up so the last pixels can be reached: a
// height of 351 leaves 21 pixels, (21 + 9) / 10 = 3 rows.
int UiOptions::PageScroll::maxScroll() {
    if (!owner || owner->contentHeight <= 330)
        return 0;
    return (owner->contentHeight - 330 + 9) / 10;
}

void UiOptions::PageScroll::setScrollPosition(int row) {
    if (!owner)
        return;
    row = std::min(row, maxScroll());
    row = std::max(row, 0);
    owner->scrollY = row * 10;
}

// Worked out from windowRect on each call, so the area follows the window when it moves.
SDL_Rect UiOptions::PageScroll::scrollRect() {
    if (!owner)
        return {};
    return {owner->windowRect.x + 182, owner->windowRect.y + 52, 444, 286};
}

// The hook makes layoutText supply the layout's text, and it must be in place before open asks for
// the reader. Without resources, open does nothing.
UiOptions::UiOptions(ResourceManager* rm) : resources(rm) {
    if (resources)
        resources->setTextHook(kLayoutName, [](ResourceManager*) { return UiOptions::layoutText(); });
}

UiOptions::~UiOptions() {
    if (layout)
        detach();
    delete layout;
}

// Lets go of what scaleControl, pageScroll and gameTimeBox hold from the layout. It has to run
// before the layout is deleted, or they would keep dangling pointers.
void UiOptions::detach() {
    scaleControl.attach(nullptr, nullptr, nullptr, nullptr, "", true);
    heldUiScale = 0;
    pageScroll.layoutIni = nullptr;
    gameTimeBox = nullptr;
}

// Does nothing when the window is open already or the layout has no reader, so the state of an
// open window is not reset.
void UiOptions::open(bool fromGame, int wanted) {
    if (layout || !resources)
        return;
    openingFromGame = fromGame;
    IniReader* reader = resources->getIniReader(kLayoutName);
    if (!reader)
        return;
    layout = new UiLayout(reader, resources);
    pageScroll.layoutIni = reader;
    pageScroll.rowsByPage.clear();
    pageScroll.baseY.clear();
    pageScroll.owner = this;
    scrollY = 0;
    contentHeight = 0;
    if (auto* bar = dynamic_cast<UiScrollBar*>(layout->findElement(9106)))
        bar->target = &pageScroll;
    openedFromGame = fromGame;
    closeRequested = false;
    // Makes the first input call ignore Escape, so a key press from the frame of opening cannot
    // close the window at once.
    justOpened = true;
    pendingAction = 0;
    helpTexts.clear();
    gameTimeBox = nullptr;
    wire();
    // A negative page means the first one allowed: 0 in a game, 1 outside it.
    showPage(wanted < 0 ? (fromGame ? 0 : 1) : wanted);
}

void UiOptions::close() {
    if (!layout)
        return;
    detach();
    delete layout;
    layout = nullptr;
    hiddenIds.clear();
    closeRequested = false;
    dragging = dragMoved = lockPressed = false;
}

// Wires the existing layout again without rebuilding it. showPage comes last to set the hidden
// flags for the current page, which also scrolls it back to the top.
void UiOptions::rewire() {
    if (!layout)
        return;
    wire();
    showMods();
    showPage(page);
}

// Page 0 exists only in a game, and an index outside 0 to 10 falls back to page 1. The page number
// and scroll are set even while the window is closed.
void UiOptions::showPage(int index) {
    if (!openedFromGame && index == 0)
        index = 1;
    if (index < 0 || index > 10)
        index = 1;
    page = index;
    scrollY = 0;
    if (!layout)
        return;
    // The mods folder may have changed since the window opened (the Mods screen adds and removes mods): the
    // page counts what is there now.
    if (index == 8)
        showMods();
    for (const auto& child : layout->children) {
        int p = optionsPageOf(child->id);
        if (p < 0)
            continue;
        child->hidden = p != index || hiddenIds.count(child->id) != 0;
    }
    // Page 9 has no tab of its own, so the Mods tab (9118) stays lit for it; page 3, for example,
    // lights 9113.
    if (auto* tab = dynamic_cast<UiButton*>(layout->findElement(index == 9 ? 9118 : 9110 + index)))
        tab->check();
    if (auto* title = dynamic_cast<UiText*>(layout->findElement(9103))) {
        std::string text = kPageNames[index];
        if (index == 9)
            for (const Mod& mod : Mods::list())
                if (mod.folder == modSettingsFolder)
                    text = mod.name + " settings";
        title->setText(text);
    }
    if (auto* description = dynamic_cast<UiText*>(layout->findElement(9104)))
        description->setText(wrapHelpText(kPageDescriptions[index]));
}

void UiOptions::showPageIfOpen(int index) {
    if (layout)
        showPage(index);
}

// Remembers the choice in hiddenIds so that it outlasts page switches. Taking the hiding back
// shows a control at once only if it belongs to the current page.
void UiOptions::setHidden(const std::vector<int>& ids, bool hide) {
    for (int id : ids) {
        if (hide)
            hiddenIds.insert(id);
        else
            hiddenIds.erase(id);
        if (!layout)
            continue;
        if (UiElement* e = layout->findElement(id))
            e->hidden = hide || optionsPageOf(id) != page;
    }
}

// Goes by hiddenIds rather than the hidden flags, so controls that input has masked for a moment
// are still listed. The pointers belong to the layout and end with it.
std::vector<UiElement*> UiOptions::pageControls() const {
    std::vector<UiElement*> out;
    if (!layout)
        return out;
    for (const auto& child : layout->children)
        if (optionsPageOf(child->id) == page && !hiddenIds.count(child->id))
            out.push_back(child.get());
    return out;
}

// The limit is the scroll bar's last row in pixels, so wheel and bar stop at the same place.
void UiOptions::scrollBy(int pixels) {
    int limit = pageScroll.maxScroll() * 10;
    scrollY = std::min(scrollY + pixels, limit);
    scrollY = std::max(scrollY, 0);
}

void UiOptions::resetWindowPosition() {
    offsetX = offsetY = 0;
    writeSetting("Windows", "wOptions", "");
}

void UiOptions::loadPosition() {
    positionLoaded = true;
    // The stored place is outside input: the numbers that scan are taken, and the draw keeps the window
    // reachable whatever they are.
    std::string place = readSetting("Windows", "wOptions", "");
    int x = offsetX, y = offsetY;
    // Either number may be missing: "40" moves only offsetX and leaves offsetY as it was.
    int n = std::sscanf(place.c_str(), "%d,%d", &x, &y);
    if (n >= 1)
        offsetX = x;
    if (n >= 2)
        offsetY = y;
    // A stored "0" unlocks the window; other text locks it.
    locked = readSetting("Windows", "lOptions", "") != "0";
}

bool UiOptions::sliderHeld() const {
    for (UiElement* e : pageControls())
        if (auto* bar = dynamic_cast<UiScrollBar*>(e); bar && !bar->hidden && bar->dragging)
            return true;
    return false;
}

// Answers 0 while the window stays open and the pending action when it closes. The events must
// come in changeable, as used wheel events are blanked. A return taken early for a drag or the
// lock leaves closeRequested set for a later call.
int UiOptions::input(std::vector<Input>& events) {
    if (!layout)
        return 0;
    const bool wasJustOpened = justOpened;
    justOpened = false;
    for (const Input& e : events) {
        if (e.category == InputCategory::Mouse) {
            mouseX = e.x;
            mouseY = e.y;
        }
        if (!wasJustOpened && e.kind == InputKind::Escape)
            closeRequested = true;
    }

    if (ExtraFlags::dragwindows) {
        UiElement* close = layout->findElement(9102);
        for (const Input& e : events) {
            if (e.category != InputCategory::Mouse)
                continue;
            if (e.kind == InputKind::LeftDown && !dragging) {
                // The lock toggles on release, and only if the mouse is still over it; the press
                // is swallowed so that no control beneath reacts.
                if (lockRect.w > 0 && inRect(lockRect, e.x, e.y)) {
                    lockPressed = true;
                    return 0;
                }
                bool onClose = close && inRect(close->bounds(), e.x, e.y);
                // Only the top 20 pixels of an unlocked window start a drag, and not over the
                // close button.
                if (!locked && inRect(windowRect, e.x, e.y) && e.y < windowRect.y + 20 && !onClose) {
                    dragging = true;
                    dragMoved = false;
                    dragStartX = e.x;
                    dragStartY = e.y;
                    dragStartOffsetX = offsetX;
                    dragStartOffsetY = offsetY;
                }
            } else if (e.kind == InputKind::Motion && dragging) {
                // Movement of up to 3 pixels still counts as a click, which then goes on to the
                // controls.
                if (std::abs(e.x - dragStartX) > 3 || std::abs(e.y - dragStartY) > 3)
                    dragMoved = true;
                if (dragMoved) {
                    // Measured from the start of the drag, so rounding or lost events do not add
                    // up: pressed at 100 with offset 20, a mouse at 130 gives 50.
                    offsetX = e.x - dragStartX + dragStartOffsetX;
                    offsetY = e.y - dragStartY + dragStartOffsetY;
                }
            } else if (e.kind == InputKind::LeftUp) {
                if (lockPressed) {
                    lockPressed = false;
                    if (inRect(lockRect, e.x, e.y)) {
                        locked = !locked;
                        writeSetting("Windows", "lOptions", locked ? "1" : "0");
                    }
                    return 0;
                }
                if (dragging) {
                    bool moved = dragMoved;
                    if (moved)
                        writeSetting("Windows", "wOptions", std::to_string(offsetX) + "," + std::to_string(offsetY));
                    dragging = dragMoved = false;
                    if (moved)
                        return 0;
                }
            }
        }
        if (dragMoved)
            return 0;
    }

    const SDL_Rect content{windowRect.x + 182, windowRect.y + 52, 446, 286};
    const bool mouseInContent = inRect(content, mouseX, mouseY);
    if (mouseInContent)
        for (Input& e : events)
            if (e.category == InputCategory::Mouse &&
                (e.kind == InputKind::WheelUp || e.kind == InputKind::WheelDown)) {
                scrollBy(e.kind == InputKind::WheelUp ? -30 : 30);
                // Blanked so that the layout does not handle the same wheel step again.
                e.kind = 0;
            }

    // Controls scrolled out of view (or with the mouse outside the page) take no input this frame.
    std::vector<UiElement*> masked;
    // A slider being dragged is exempt: its drag must go on when the mouse leaves the page area.
    if (!sliderHeld())
        for (UiElement* e : pageControls())
            if (!e->hidden && (!mouseInContent || !intersects(e->bounds(), content))) {
                e->hidden = true;
                masked.push_back(e);
            }
    layout->input(events);
    // The flags are worked out anew instead of put back, because a press may have switched the
    // page or changed hiddenIds.
    for (UiElement* e : masked)
        if (layout)
            e->hidden = optionsPageOf(e->id) != page || hiddenIds.count(e->id) != 0;

    if (auto* description = dynamic_cast<UiText*>(layout->findElement(9104))) {
        std::string candidate = wrapHelpText(kPageDescriptions[page]);
        if (mouseInContent)
            for (const auto& [id, text] : helpTexts) {
                UiElement* e = layout->findElement(id);
                if (!e || optionsPageOf(id) != page || e->hidden || !inRect(e->bounds(), mouseX, mouseY))
                    continue;
                candidate = wrapHelpText(text);
                break;
            }
        // Sets the text only when it differs, as this runs on every input call.
        if (description->getText() != candidate)
            description->setText(candidate);
    }

    if (!closeRequested)
        return 0;
    int result = pendingAction;
    // Cleared before closing so that an action is handed out once.
    pendingAction = 0;
    close();
    return result;
}

void UiOptions::listHooks(HookList& out, const std::string& instance) const {
    out.owner("UiOptions@" + instance);
    KX1_HOOK(out, updateHook);
    KX1_HOOK(out, onTooltipTiming);
    KX1_HOOK(out, onResetWindows);
    KX1_HOOK(out, onOpenUpdateWindow);
    KX1_HOOK(out, overlayShown);
    KX1_HOOK(out, setOverlayShown);
}

} // namespace kx1
