/*
 * Builds the in-game screen from layout files and runs it frame by frame: a permanent HUD plus the
 * windows that its toggle buttons and other code open. The constructor loads the layouts into one
 * list of panels sorted by layer, and almost everything else looks elements up there by numeric
 * id. Each frame, input() offers the events to whatever lies on top first and turns the layouts'
 * numeric answers into panels opening or closing. draw() then paints the same stack from bottom to
 * top. Open state lives in the panels and the pressed look in the toggle buttons, so code that
 * closes a window usually has to update both.
 */
#include "gamescreen/UiGameScreen.h"

#include "foundation/Extras.h"
#include "foundation/HookList.h"
#include "foundation/IniReader.h"
#include "foundation/ResourceManager.h"
#include "foundation/Settings.h"
#include "gamescreen/UiOptions.h"
#include "render/RenderScale.h"
#include "ui/UiButton.h"
#include "ui/UiDevice.h"
#include "ui/UiImage.h"
#include "ui/UiLayout.h"
#include "ui/UiListBox.h"
#include "ui/UiMiniMap.h"
#include "ui/UiScrollingRegion.h"
#include "ui/UiText.h"
#include "zoo/ZooSim.h"

#include <algorithm>
#include <cstdio>
#include <set>

namespace kx1 {

namespace {

// Windows opened by the HUD besides its toggles: information, shows, help and scenario windows, and the goals
// window (803) that the scenario button opens.
constexpr int kExtraPanels[] = {41, 46, 17, 1400, 6, 28, 33, 27, 9, 21, 20, 29, 302, 37, 38, 45400, 803, 30, 31};

// The right and bottom edges lie outside: x = 10 with w = 5 covers 10 to 14. An empty rectangle
// contains nothing, so resetting a box to {} is enough to make it unclickable.
bool inside(const SDL_Rect& r, int x, int y) {
    return r.w > 0 && r.h > 0 && x >= r.x && y >= r.y && x < r.x + r.w && y < r.y + r.h;
}

// Walks the tree depth first and gathers the buttons with action 3 and a non-zero target, the id
// of the panel they switch. The pointers still belong to the element tree and are valid only as
// long as that layout lives.
void collectToggles(UiElement* element, std::vector<UiButton*>& out) {
    for (auto& child : element->children) {
        if (auto* button = dynamic_cast<UiButton*>(child.get()); button && button->action == 3 && button->target != 0)
            out.push_back(button);
        collectToggles(child.get(), out);
    }
}

// Panel 5, the in-game menu, is the options window's Game page under the "optionswindow" switch.
bool optionsTakeTheMenu() {
    return ExtraFlags::optionswindow;
}

// Panels that replace one another even when smartstack lets windows pile up; syncToggleButtons()
// asks this for both windows involved. Panel 5 belongs only while it is a real panel, not when the
// options window stands in for it.
bool inExclusiveGroup(int id) {
    switch (id) {
    case 3:
    case 4:
    case 8:
    case 10:
    case 15:
    case 34:
    case 803:
        return true;
    case 5:
        return !optionsTakeTheMenu();
    default:
        return false;
    }
}

} // namespace

// Returns null without a resource manager as well as for a file with no sections, so callers need
// one check. A reader that is returned becomes the caller's to delete or hand on.
IniReader* readLayoutFile(ResourceManager* resources, const std::string& name) {
    IniReader* reader = resources ? resources->getIniReader(name) : nullptr;
    // A file that is not there reads as an empty text.
    if (reader && reader->sections().empty()) {
        delete reader;
        return nullptr;
    }
    return reader;
}

// Without resources only the options window is made, and without a HUD file no panels are loaded
// either, so other methods must cope with missing elements.
UiGameScreen::UiGameScreen(ResourceManager* resources, const std::string& hudFile, const std::string& panelsFile)
    : resourceManager(resources) {
    this->resources = resources;
    if (resources) {
        // The hooks are registered before the HUD and panel files are read below, so that layouts
        // loaded there can already pass through them.
        resources->setTextHook("ui/show.lyt", &UiGameScreen::showStatusHook);
        resources->setTextHook("ui/infocom.lyt", &UiGameScreen::linkedShowHook);
        resources->setTextHook("ui/gameopts.lyt", &UiGameScreen::patchGameOptions);
        resources->setTextHook("ui/gameopt2.lyt", &UiGameScreen::patchVideoOptions);
        resources->setTextHook("ui/kx1extras.lyt", &UiGameScreen::extrasLayoutText);
    }
    optionsWindow = new UiOptions(resources);
    wireOptionsCallbacks();
    if (!resources)
        return;

    IniReader* hudReader = readLayoutFile(resources, hudFile);
    if (!hudReader) {
        SDL_Log("[GameScreen] %s not found", hudFile.c_str());
        return;
    }
    int hudLayer = hudReader->getIntOr("layoutinfo", "layer", 2);
    int hudId = hudReader->getIntOr("layoutinfo", "id", 0);
    // The reader is used again below to copy the date section, so it must outlive this hand-over
    // and may not be deleted here.
    hudLayout = new UiLayout(hudReader, resources);

    // The screen's own date line, made from the HUD's date element at the origin of its own box.
    if (auto* date = dynamic_cast<UiText*>(hudLayout->findElement(1030))) {
        dateConfig = new IniReader;
        // Copies the first section with id 1030 into a section of its own named "date", then
        // overrides its position. The copy leaves the HUD's own settings untouched.
        for (const auto& [name, keys] : hudReader->getSections()) {
            if (hudReader->getIntOr(name, "id", 0) != 1030)
                continue;
            for (const auto& [key, value] : keys)
                dateConfig->set("date", key, value);
            break;
        }
        (void)date;
        dateConfig->set("date", "x", "0");
        dateConfig->set("date", "y", "0");
        dateConfig->set("date", "dy", "fitfont");
        dateText = new UiText(dateConfig, resources, "date");
    }

    // The window flag is set only for panels loaded from the list further down. Its absence is
    // what later marks this entry as the HUD, which isPanelOpen(), setPanel() and closeTopmost()
    // pass over.
    Panel hud;
    hud.layout = hudLayout;
    hud.id = hudId;
    hud.layer = hudLayer;
    hud.open = true;
    panels.push_back(hud);

    // Ids worth building: the targets of the HUD's toggles plus the extra windows. A listed layout
    // with some other id is read for its id and dropped again.
    std::set<int> wanted;
    collectToggles(hudLayout, toggles);
    for (UiButton* button : toggles)
        wanted.insert(button->target);
    wanted.insert(std::begin(kExtraPanels), std::end(kExtraPanels));

    if (IniReader* list = readLayoutFile(resources, panelsFile)) {
        for (const auto& [name, keys] : list->getSections()) {
            auto type = keys.find("type");
            std::string kind = type == keys.end() ? std::string() : asciiLower(type->second);
            if (kind == "kxmessagequeue") {
                // Only the first message queue section is used. Its image is built on the list
                // reader itself, so the reader is kept in panelsReader and spared from the delete
                // after the loop; the destructor frees it.
                if (!messageImage) {
                    messageImage = new UiImage(list, resources, name);
                    panelsReader = list;
                }
                continue;
            }
            if (kind != "uilayout")
                continue;
            auto fileKey = keys.find("layout");
            std::string file = fileKey == keys.end() ? std::string() : fileKey->second;
            // The HUD may be named in the list too. Comparing without regard to case keeps it from
            // being loaded a second time as a window.
            if (file.empty() || asciiLower(file) == asciiLower(hudFile))
                continue;
            IniReader* reader = readLayoutFile(resources, file);
            if (!reader)
                continue;
            int id = reader->getIntOr("layoutinfo", "id", 0);
            if (!wanted.count(id)) {
                delete reader;
                continue;
            }
            Panel window;
            // A window that gives no layer gets 1 while the HUD defaults to 2, so such a window
            // sorts before the HUD.
            window.layer = reader->getIntOr("layoutinfo", "layer", 1);
            window.layout = new UiLayout(reader, resources);
            window.id = id;
            window.window = true;
            panels.push_back(window);
            SDL_Log("[GameScreen] panel %d from %s", id, file.c_str());
        }
        if (panelsReader != list)
            delete list;
    }
    // Stable, so panels that share a layer keep the order of the list, with the HUD ahead of
    // windows on its own layer. find() searches in this order, which decides the winner if two
    // layouts hold the same id.
    std::stable_sort(panels.begin(), panels.end(), [](const Panel& a, const Panel& b) { return a.layer < b.layer; });

    for (Panel& panel : panels) {
        if (!panel.window || !panel.layout->ini)
            continue;
        const IniReader& ini = *panel.layout->ini;
        for (const auto& [name, keys] : ini.getSections()) {
            auto alias = keys.find("alias");
            // The first section with alias -1 and a non-zero id names the title. A section without
            // an id leaves titleId at 0, so the search goes on.
            if (!panel.titleId && alias != keys.end() && alias->second == "-1")
                panel.titleId = ini.getIntOr(name, "id", 0);
            auto animation = keys.find("animation");
            // rfind with start 0 tests for a prefix only, so any animation path beginning with
            // this text marks the close button, whatever follows it.
            if (!panel.closeId && animation != keys.end() &&
                asciiLower(animation->second).rfind("ui/sharedui/close/close", 0) == 0)
                panel.closeId = ini.getIntOr(name, "id", 0);
        }
        // A window's lock and the place the player gave it; a missing lock counts as locked.
        std::string key = std::to_string(panel.id);
        // Settings are keyed by panel id: window 12 uses "l12" for the lock and "w12" for the
        // place. A place counts only if both numbers parse, so "40,60" is taken while "40" or an
        // empty text leaves hasPosition unset.
        panel.locked = readSetting("Windows", "l" + key, "") != "0";
        int x = 0, y = 0;
        if (ExtraFlags::dragwindows &&
            std::sscanf(readSetting("Windows", "w" + key, "").c_str(), "%d,%d", &x, &y) == 2) {
            panel.hasPosition = true;
            panel.posX = x;
            panel.posY = y;
        }
    }

    // These run only after the panels have been loaded and sorted, since the elements they work on
    // are looked up in those layouts.
    setupBuyPanels();
    setupLists();
    setupAnimalPanel();
    setupTerraform();
    setupColours();
    // Zoo status, scenario page and research windows.
    setupZooStatus();
    setupScenarioPage();
    setupResearch();
    setupListWindows();
    setupExhibits();
    setupFilterPanel();
    setupStaffPanels();
    setupHelp();
    setupShows();
    onResearchFilter = [this] { refreshResearch(); };

    if (auto* bulldozer = dynamic_cast<UiButton*>(find(1028)))
        bulldozer->setSelected(false);
    // The press only notes its id. input() checks queuedAction before it passes events to the
    // layouts, so a press noticed by a layout is reported by the following input() call.
    for (int id : {1501, 1502, 1503, 1504})
        if (auto* button = dynamic_cast<UiButton*>(find(id)))
            button->onPress = [this, id] { queuedAction = id; };
    setupListWindow();
    setupGameOptions();
}

// Objects go before the readers they were built from: dateText before dateConfig, messageImage
// before panelsReader. The toggles are not deleted here because the layouts own them. A negative
// portraitWatch means that no watch was registered.
UiGameScreen::~UiGameScreen() {
    if (optionsWindow)
        optionsWindow->close();
    delete optionsWindow;
    for (Panel& panel : panels)
        delete panel.layout;
    delete dialog.layout;
    delete dateText;
    delete dateConfig;
    delete messageImage;
    delete panelsReader;
    if (speedFaceTexture)
        SDL_DestroyTexture(speedFaceTexture);
    for (SDL_Texture* face : buttonFaceTextures)
        if (face)
            SDL_DestroyTexture(face);
    releasePortraitTextures();
    delete listWindowPlain;
    delete listWindowTall;
    if (portraitWatch >= 0)
        RenderScale::unwatchRenderers(portraitWatch);
}

// Once there is clock text or fastforward is on, id 1030 means the screen's own date line instead
// of the HUD's element. Otherwise the first match in panel order wins, and closed panels are
// searched as well, so a result need not be visible.
UiElement* UiGameScreen::find(int id) const {
    if (id == 1030 && dateText && (!clockText.empty() || ExtraFlags::fastforward))
        return dateText;
    for (const Panel& panel : panels)
        if (UiElement* found = panel.layout->findElement(id))
            return found;
    return nullptr;
}

// False for an unknown id and for the HUD's id, since only windows count.
bool UiGameScreen::isPanelOpen(int id) const {
    for (const Panel& panel : panels)
        if (panel.window && panel.id == id)
            return panel.open;
    return false;
}

// Changes the buttons only and leaves the panel's open flag alone. Callers pair it with
// setPanel(), or a button would stay pressed for a closed window.
void UiGameScreen::releaseToggles(int panel) {
    for (UiButton* button : toggles)
        if (button->target == panel)
            button->setSelected(false);
}

// Opens or closes the windows with this id and applies the side effects on other windows. It is
// often called with the state a panel already has, because syncToggleButtons() goes through the
// toggles, so most side effects depend on a real change, seen by comparing with wasOpen.
void UiGameScreen::setPanel(int id, bool open) {
    bool wasOpen = isPanelOpen(id);
    bool opening = open && !wasOpen;
    if (opening && (id == 3 || id == 4 || id == 5 || id == 8 || id == 10 || id == 15))
        bulldozerOff();
    // The game menu is the options window's Game page while the window is wanted; a window that cannot
    // open (no layout text) leaves the menu panel to open instead.
    if (id == 5 && open && ExtraFlags::optionswindow && optionsWindow) {
        // A request to open panel 5 works as a switch here: it asks an open options window to
        // close and otherwise opens it.
        if (optionsWindow->isOpen())
            optionsWindow->requestClose();
        else
            optionsWindow->open(true, -1);
        // With the options window up, the request is turned into a close, so the loop below keeps
        // panel 5 shut, and its toggle is released because no panel stands behind it.
        if (optionsWindow->isOpen()) {
            releaseToggles(5);
            open = false;
            opening = false;
        }
    }
    // Opening one of these four windows closes the list windows. The flags are written directly,
    // so setPanel()'s own closing steps do not run for them.
    if (open && ExtraFlags::infocloseslists && (id == 12 || id == 16 || id == 30 || id == 31))
        for (Panel& panel : panels)
            if (panel.window && panel.open &&
                (panel.id == 6 || panel.id == 9 || panel.id == 17 || panel.id == 20 || panel.id == 21 ||
                 panel.id == 28 || panel.id == 1400))
                panel.open = false;
    // Without smartstack, opening 12 or 31 closes 14, 41, 27 and 28, while opening 16 closes only
    // 14 and 41. The nested calls pass false and so cannot come back into this branch.
    if (opening && !ExtraFlags::smartstack && (id == 12 || id == 16 || id == 31)) {
        std::vector<int> closes{14, 41};
        if (id != 16)
            closes.insert(closes.end(), {27, 28});
        for (int other : closes) {
            setPanel(other, false);
            releaseToggles(other);
        }
    }
    if (id == 8 && !open && wasOpen)
        for (ItemList& list : itemLists)
            if (list.panel == 8 && list.toolButton)
                if (auto* tool = dynamic_cast<UiButton*>(list.layout->findElement(list.toolButton)))
                    tool->setSelected(false);
    // Panel 3 starts from a cleared category each time it opens. Panel 10 does so only when
    // nothing is selected in the list, so an existing selection survives closing and reopening.
    if (opening && (id == 3 || id == 10))
        for (ItemList& list : itemLists)
            if (list.panel == id && (id == 3 || !list.region || list.region->selected < 0)) {
                list.category.clear();
                fillList(list);
            }
    bool changed = false;
    // There is no early exit, so windows sharing an id change together. Only a real opening takes
    // a new raise number; asking again for an open window does not move it up in closeTopmost()'s
    // order.
    for (Panel& panel : panels) {
        if (!panel.window || panel.id != id)
            continue;
        if (opening) {
            panel.raiseOrder = static_cast<uint32_t>(++raiseCounter);
            windowOpened = true;
        }
        changed = changed || panel.open != open;
        panel.open = open;
    }
    (void)changed;
    // The adoption window's choice is armed only while the window shows it: closed (its X, Escape, another
    // tool's window), the map stops adopting.
    if (id == 3 && wasOpen && !isPanelOpen(3))
        chosenAnimal.clear();
    if (id == 30 && wasOpen != isPanelOpen(30))
        exhibitPanelToggled();
    if (id == 803 && !wasOpen && isPanelOpen(803))
        refreshGoalsPanel();
    // Window 41 goes away with whichever other window closes. Testing wasOpen matters:
    // syncToggleButtons() also passes false for windows that are already shut, and those calls
    // must not take 41 down.
    if (wasOpen && !open && id != 41 && isPanelOpen(41))
        setPanel(41, false);
}

// Brings the panels in line with the buttons after a toggle was pressed; toggled is the target of
// that button.
void UiGameScreen::syncToggleButtons(int toggled) {
    for (UiButton* button : toggles) {
        int v = button->target;
        // Under smartstack a window whose button has come up stays open and gets its button
        // pressed again, unless both windows are in the exclusive group. With 4 toggled, an open
        // window 3 is closed; an open window outside the group remains. The pressed button's own
        // window is exempt, so it can still be switched off.
        if (ExtraFlags::smartstack && v != toggled && !button->isSelected() && isPanelOpen(v) &&
            (!inExclusiveGroup(v) || !inExclusiveGroup(toggled))) {
            button->setSelected(true);
            continue;
        }
        setPanel(v, button->isSelected());
    }
}

// Handles at most one thing per call and returns true if something was there to take the request.
// The order matches input(), where the options window, list window and dialogs also come before
// ordinary windows.
bool UiGameScreen::closeTopmost() {
    if (optionsOpen())
        return true;
    if (listWindowShown) {
        listWindowShown = false;
        return true;
    }
    if (dialogOpen()) {
        // A dialog with an edit field stays open, but the request still counts as used, so no
        // window behind it closes.
        if (!dialog.editId)
            closeDialog();
        return true;
    }
    // The highest raise number is the window opened last. On a tie the earlier panel is kept,
    // because the comparison is strict.
    const Panel* top = nullptr;
    for (const Panel& panel : panels)
        if (panel.window && panel.open && (!top || panel.raiseOrder > top->raiseOrder))
            top = &panel;
    if (!top)
        return false;
    int id = top->id;
    setPanel(id, false);
    releaseToggles(id);
    return true;
}

// The screen's own date line and speed box count as windows here, each only while it is in use.
// Panels are tested by their last stored rectangle, and closed ones are ignored.
bool UiGameScreen::isOverWindow(int x, int y) const {
    if ((!clockText.empty() || ExtraFlags::fastforward) && inside(clockBox, x, y))
        return true;
    if (ExtraFlags::fastforward && inside(speedBox, x, y))
        return true;
    for (const Panel& panel : panels)
        if (panel.window && panel.open && inside(panel.rect, x, y))
            return true;
    return false;
}

// While a dialog, the options window or the list window is up, the whole screen counts as
// interface, wherever the pointer is.
bool UiGameScreen::isOverUi(int x, int y) const {
    if (dialogOpen() || optionsOpen() || listWindowShown)
        return true;
    if (isOverWindow(x, y))
        return true;
    if (!hudLayout)
        return false;
    // The HUD is tested by these eight elements and not by its full rectangle, so the gaps between
    // them still belong to the map.
    for (int id = 1032; id <= 1039; ++id)
        if (UiElement* element = hudLayout->findElement(id); element && inside(element->bounds(), x, y))
            return true;
    return false;
}

// Plays a left press at the element's centre; x = 100 with w = 30 presses at 115. The answer comes
// from the second, empty frame, which is where a queued action such as 1501 is returned. The final
// motion far off screen drops any hover and leaves the remembered mouse position at -10000.
// Returns 0 for an unknown or hidden element.
int UiGameScreen::click(int id) {
    UiElement* element = find(id);
    if (!element || element->hidden)
        return 0;
    auto* button = dynamic_cast<UiButton*>(element);
    SDL_Rect r = button ? button->drawRect : element->bounds();
    Input press;
    press.category = InputCategory::Mouse;
    press.kind = InputKind::LeftDown;
    press.x = press.x2 = r.x + r.w / 2;
    press.y = press.y2 = r.y + r.h / 2;
    input({press});
    int answer = input({});
    Input away = press;
    away.kind = InputKind::Motion;
    away.x = away.x2 = away.y = away.y2 = -10000;
    input({away});
    return answer;
}

bool UiGameScreen::optionsOpen() const {
    return optionsWindow && optionsWindow->isOpen();
}

void UiGameScreen::runGoalsHook() {
    if (onScenarioButton)
        onScenarioButton();
}

// The other overload blanks events it uses up, so this one works on a copy and the caller's events
// stay as they were.
int UiGameScreen::input(const std::vector<Input>& events) {
    std::vector<Input> frame = events;
    return input(frame);
}

// Returns the code of the first panel that answers, or 0 when nothing did or when something on top
// used the frame. Each early return also skips the refresh calls at the end.
int UiGameScreen::input(std::vector<Input>& frame) {
    for (const Input& e : frame) {
        if (e.category != InputCategory::Mouse)
            continue;
        // Repeated motion events at the same spot do not restart the time, so lastMouseMove tells
        // how long the pointer has rested. A button event restarts it even without movement.
        if (e.kind != InputKind::Motion || e.x != lastMouseX || e.y != lastMouseY)
            lastMouseMove = UiDevice::ticks();
        lastMouseX = e.x;
        lastMouseY = e.y;
    }
    if (dialogOpen()) {
        dialogInput(frame);
        return 0;
    }
    if (optionsOpen()) {
        for (const Input& e : frame)
            if (e.category == InputCategory::Mouse && e.kind == InputKind::LeftDown)
                for (UiButton* button : toggles)
                    if (button->target == 5 && inside(button->bounds(), e.x, e.y)) {
                        // The press closes the window in place of reaching the button. Opening the window
                        // released the button, so this press is one that would select it: the goals still learn
                        // of it, as the button would have told them.
                        const bool wouldRelease = (button->state & UiState::Toggle) &&
                                                  !(button->state & UiState::Radio) && button->isSelected();
                        if (UiButton::pressHook && !button->isDisabled() && !wouldRelease)
                            UiButton::pressHook(button->id);
                        optionsWindow->closeRequested = true;
                        return 0;
                    }
        return optionsWindow->input(frame);
    }
    if (listWindowShown && listWindow) {
        // The selection is compared before and after the list handles the frame. A left or right
        // press anywhere closes the list, but the filter is set only if the choice is valid and
        // has changed.
        const int before = listBox ? listBox->selected() : -1;
        listWindow->input(frame);
        for (const Input& e : frame)
            if (e.category == InputCategory::Mouse &&
                (e.kind == InputKind::LeftDown || e.kind == InputKind::RightDown)) {
                listWindowShown = false;
                const int chosen = listBox ? listBox->selected() : -1;
                if (chosen >= 0 && chosen != before)
                    setFilter(listKind, chosen);
                break;
            }
        return 0;
    }

    // With the flag off the box is emptied, so inside() rejects every point and a leftover speed
    // cannot remain.
    if (!ExtraFlags::fastforward) {
        speedPressed = false;
        speedBox = {};
        hudSpeed = 1;
    } else {
        // The box is handled before the panels because it is not part of any layout. An open
        // window lying over it takes precedence.
        for (Input& e : frame) {
            if (e.category != InputCategory::Mouse)
                continue;
            bool inBox = inside(speedBox, e.x, e.y);
            bool covered = false;
            for (const Panel& panel : panels)
                covered = covered || (panel.window && panel.open && inside(panel.rect, e.x, e.y));
            bool wasPressed = speedPressed;
            if (inBox && !covered && e.kind == InputKind::LeftDown) {
                speedPressed = true;
                // Keeps a time 160 ms ahead, so the pressed state can be shown for a moment even
                // if the release follows at once. The speed steps through 1, 2, 5 and back to 1.
                speedPressedUntil = UiDevice::ticks() + 160;
                hudSpeed = hudSpeed == 1 ? 2 : hudSpeed == 2 ? 5 : 1;
                if (UiButton::clickHook)
                    UiButton::clickHook();
                if (onSpeedChange)
                    onSpeedChange(hudSpeed);
            }
            if (e.kind == InputKind::LeftUp)
                speedPressed = false;
            // Events on the box are used up, and so are the release and movements of a press that
            // began there. wasPressed was read before the release cleared speedPressed, so the
            // release itself is still caught.
            if ((inBox && !covered) ||
                (wasPressed && (e.kind == InputKind::LeftUp || e.kind == InputKind::Motion || e.kind == 4))) {
                if (hudLayout) {
                    // The HUD will not see the real event, so it gets a motion outside the screen
                    // instead and does not keep an element highlighted.
                    Input away;
                    away.category = InputCategory::Mouse;
                    away.kind = InputKind::Motion;
                    away.x = away.x2 = away.y = away.y2 = -1;
                    hudLayout->input({away});
                }
                // Blanking the category and kind makes the later steps, which test both, pass over
                // this event while the rest of the frame goes on.
                e.category = 0;
                e.kind = 0;
            }
        }
    }

    // The first event that the drag claims ends the frame, so moving a window does not also press
    // something in it.
    for (const Input& e : frame)
        if (dragStep(e))
            return 0;
    if (dragMoved)
        return 0;

    // Cleared before returning so that it is reported once. The layouts do not see this frame's
    // events.
    if (queuedAction) {
        int action = queuedAction;
        queuedAction = 0;
        return action;
    }

    int result = 0;
    // draw() paints this order forwards, so walking it backwards starts with the topmost panel.
    // Open panels further down still receive the frame, but only the first non-zero answer is
    // kept.
    const std::vector<Panel*> order = stackOrder();
    for (auto it = order.rbegin(); it != order.rend(); ++it) {
        if (!(*it)->open)
            continue;
        int answer = (*it)->layout->input(frame);
        if (answer == 2999999)
            answer = 2000000 + (*it)->id;
        if (showsAction(answer))
            answer = 0;
        if (answer == 152 && listBox) {
            openList((*it)->id);
            answer = 0;
        }
        if (!result && answer)
            result = answer;
    }

    // Done after the layouts have taken the events, so the lists and details follow a selection
    // made in this same frame.
    for (ItemList& list : itemLists)
        fillList(list);
    refreshHireInfo();
    refreshAdoptInfo();
    refreshTerrainPanel();

    // Codes carry the panel id in their last six digits: 1000008 reports the toggle of panel 8,
    // 2000008 asks to close it. The code is still returned to the caller after being carried out.
    if (result >= 1000001 && result <= 1999999)
        syncToggleButtons(result % 1000000);
    if (result >= 2000001 && result <= 2999999) {
        int t = result % 1000000;
        setPanel(t, false);
        releaseToggles(t);
    }
    refreshShows();
    refreshUnitWindows();
    // A topic is shown only when the selection differs from the one on display. Closing the window
    // resets this to -1, so the selected topic is shown afresh on reopening.
    if (isPanelOpen(38) && helpLayout) {
        auto* topics = dynamic_cast<UiListBox*>(helpLayout->findElement(28003));
        if (topics && topics->selected() >= 0 && topics->selected() != helpTopicShown)
            showHelpTopic(topics->selected());
    } else {
        helpTopicShown = -1;
    }
    // Zoo status and research windows.
    refreshResearch();
    refreshZooStatus();
    return result;
}

void UiGameScreen::draw(SDL_Renderer* renderer) {
    SDL_Rect screen{0, 0, 800, 600};
    draw(renderer, &screen);
}

// A null screen rectangle means 800 by 600. Scaling, text wrapping and window placement come
// before painting, because the panels are painted at their stored rectangles.
void UiGameScreen::draw(SDL_Renderer* renderer, const SDL_Rect* screenRect) {
    if (!renderer)
        return;
    SDL_Rect screen = screenRect ? *screenRect : SDL_Rect{0, 0, 800, 600};
    scaleControl.sync(renderer, interfaceOriginX);
    wrapHelpText(renderer);
    if (isPanelOpen(8))
        for (ItemList& list : itemLists)
            if (list.panel == 8 && list.toolButton)
                if (auto* tool = dynamic_cast<UiButton*>(list.layout->findElement(list.toolButton))) {
                    // The terrain section keeps it hidden while it has the panel.
                    tool->hidden = list.category != "fence" || (terrainActive && list.layout == terrainLayout);
                    // Asked again each frame, so the button follows the hook's current answer.
                    // Without a hook the tool is disabled.
                    tool->setDisabled(!(fenceToolHook && fenceToolHook()));
                }
    placeWindows(renderer, screen);
    // A closed window lets go of its pictures; they are made again when it shows next.
    for (Panel& panel : panels)
        if (!panel.open && panel.artHeld) {
            panel.layout->releaseArt();
            panel.artHeld = false;
        }
    for (Panel* drawn : stackOrder()) {
        Panel& panel = *drawn;
        if (!panel.open)
            continue;
        if (!panel.window) {
            // With celebrations the status bar draws the own date line too, so the HUD's date stays hidden.
            bool ownDate = (!clockText.empty() || ExtraFlags::fastforward || ExtraFlags::celebrations) && dateText;
            // The hidden flags of the cash, pause and resume elements are changed only for the
            // layout's own drawing and put back right after. Left changed, they would make click()
            // treat those elements as unavailable. The date's flag needs no restoring, as it is
            // worked out anew each frame.
            UiElement* cash = panel.layout->findElement(1016);
            bool cashHidden = cash && cash->hidden;
            if (cash && ownDate)
                cash->hidden = true;
            if (UiElement* date = panel.layout->findElement(1030))
                date->hidden = ownDate;
            UiElement* pause = ExtraFlags::fastforward ? panel.layout->findElement(1071) : nullptr;
            UiElement* resume = ExtraFlags::fastforward ? panel.layout->findElement(1072) : nullptr;
            bool pauseHidden = pause && pause->hidden, resumeHidden = resume && resume->hidden;
            if (pause)
                pause->hidden = true;
            if (resume)
                resume->hidden = true;
            panel.layout->draw(renderer, &screen);
            if (pause)
                pause->hidden = pauseHidden;
            if (resume)
                resume->hidden = resumeHidden;
            if (cash)
                cash->hidden = cashHidden;
            drawStatusBar(renderer);
            continue;
        }
        panel.layout->draw(renderer, &panel.rect);
        panel.artHeld = true;
        drawLock(renderer, panel);
    }
    // Painted after the whole stack so that no panel covers them, with the tooltip last and
    // therefore on top.
    drawStaffPortrait(renderer);
    drawAnimalPortrait(renderer);
    drawStatusLine(renderer, screen);
    drawTooltip(renderer, screen);
}

// Accepts 2 and 5 only while fastforward is on; anything else becomes 1. It does not call
// onSpeedChange, so code that reacts to that hook can call this without being called back.
void UiGameScreen::setGameSpeed(int speed) {
    hudSpeed = (speed == 2 || speed == 5) && ExtraFlags::fastforward ? speed : 1;
    if (!ExtraFlags::fastforward)
        speedPressed = false;
}

void UiGameScreen::openHelp(int topic) {
    if (!isPanelOpen(38))
        setPanel(38, true);
    showHelpTopic(topic);
}

// The button's selected state is the only record of the tool. A HUD without the button counts as
// off.
bool UiGameScreen::bulldozerOn() const {
    auto* bulldozer = dynamic_cast<UiButton*>(find(1028));
    return bulldozer && bulldozer->isSelected();
}

void UiGameScreen::bulldozerOff() {
    if (auto* bulldozer = dynamic_cast<UiButton*>(find(1028)))
        bulldozer->setSelected(false);
}

// Pushes the funding at once, so a marketing choice made before the simulation was attached still
// reaches it. Passing null detaches it.
void UiGameScreen::setZooSim(ZooSim* sim) {
    zooSim = sim;
    pushMarketingFunding();
}

void UiGameScreen::pushMarketingFunding() {
    if (!zooSim)
        return;
    constexpr int kMarketing = 11;
    double funding = 0;
    // The empty check must come first, since clamping to an upper bound of -1 would be invalid.
    // With four levels, a choice of 9 uses the last and -1 the first; with none, the cost is set
    // to 0.
    if (!marketingFunding.empty())
        funding = marketingFunding[static_cast<size_t>(
            std::clamp(marketingChoice, 0, static_cast<int>(marketingFunding.size()) - 1))];
    zooSim->setMonthlyCost(kMarketing, 0, funding);
}

void UiGameScreen::setAnimals(Animals* system, std::function<void(AnimalRequest, int)> onRequest) {
    animals = system;
    onAnimalRequest = std::move(onRequest);
}

// The remembered exhibit and row count belong to the previous system, so both go back to -1,
// meaning nothing is shown yet.
void UiGameScreen::setFences(Fences* system, std::function<void(float, float)> centreView) {
    fences = system;
    centreViewHook = std::move(centreView);
    shownExhibit = -1;
    exhibitRowsShown = -1;
    tankTabUsed = false;
}

void UiGameScreen::setStaff(Staff* system, std::function<void(StaffRequest, int)> onRequest) {
    staff = system;
    onStaffRequest = std::move(onRequest);
    staffListRows = -1;
}

// The message line and its history.

void UiGameScreen::postMessage(const std::string& text, int kind, int targetKind, int targetId) {
    // Kinds below 3 are dropped if the same text was posted within the minimum interval; higher
    // kinds are posted regardless. The interval is turned into milliseconds in 64 bits so that a
    // large setting cannot overflow. The unsigned difference stays right when the tick counter
    // wraps: now 5 and time 4294967290 gives 11.
    uint32_t now = UiDevice::ticks();
    if (kind < 3) {
        uint64_t interval = static_cast<uint64_t>(std::max(0, minimumMessageInterval)) * 1000;
        for (const Message& m : messages)
            if (m.text == text && static_cast<uint32_t>(now - m.time) < interval)
                return;
    }
    // The kind modulo 3 picks white, green or red: 4 gives slot 1, green, and -1 gives slot 2,
    // red.
    static const uint32_t colours[3] = {packColour(255, 255, 255), packColour(0, 255, 0), packColour(255, 0, 0)};
    // A negative kind picks by its distance from the multiple below, like the positive kinds.
    int slot = ((kind % 3) + 3) % 3;
    showStatus(text, colours[slot], static_cast<int>(MessageShowMs));
    // Newest first, so cutting the list to its maximum size drops the oldest. messageCount goes on
    // counting messages that have since been dropped.
    messages.insert(messages.begin(), Message{text, kind, targetKind, targetId, now});
    if (messages.size() > MaxMessages)
        messages.resize(MaxMessages);
    ++messageCount;
}

// There is a single status line: a new text replaces the current one at once, even if its time has
// not run out.
void UiGameScreen::showStatus(const std::string& text, uint32_t colour, int milliseconds) {
    statusText = text;
    statusColour = colour;
    statusUntil = UiDevice::ticks() + static_cast<uint32_t>(milliseconds);
}

// Reports each hook under its owner's name. A new hook member has to be added here by hand to
// appear in the list.
void UiGameScreen::listHooks(HookList& out) const {
    out.owner("UiGameScreen");
    KX1_HOOK(out, onSpeedChange);
    KX1_HOOK(out, onScenarioButton);
    KX1_HOOK(out, onDialogsDone);
    KX1_HOOK(out, fenceToolHook);
    KX1_HOOK(out, onSellObject);
    KX1_HOOK(out, onTerrainStroke);
    KX1_HOOK(out, onAnimalRequest);
    KX1_HOOK(out, onStaffRequest);
    KX1_HOOK(out, centreViewHook);
    KX1_HOOK(out, onPathHeight);
    KX1_HOOK(out, walkwayAllowed);
    KX1_HOOK(out, staffFollowed);
    KX1_HOOK(out, staffAssigning);
    KX1_HOOK(out, hasExhibit);
    KX1_HOOK(out, onGuestPickUp);
    KX1_HOOK(out, onGuestRenamed);
    KX1_HOOK(out, onStaffRenamed);
    KX1_HOOK(out, onExhibitRenamed);
    KX1_HOOK(out, onAnimalRenamed);
    KX1_HOOK(out, speciesName);
    KX1_HOOK(out, animalAdvice);
    KX1_HOOK(out, animalSuitability);
    KX1_HOOK(out, goalsPanelHook);
    KX1_HOOK(out, keeperAdvice);
    KX1_HOOK(out, showExhibitHook);
    KX1_HOOK(out, exhibitRowHook);
    KX1_HOOK(out, grandstandPrice);
    KX1_HOOK(out, grandstandTank);
    KX1_HOOK(out, buildingGoods);
    KX1_HOOK(out, buildingPrograms);
    KX1_HOOK(out, buildingMonthsOpen);
    KX1_HOOK(out, showStaffHook);
    KX1_HOOK(out, onListsForgotten);
    KX1_HOOK(out, speedFacePicture);
    KX1_HOOK(out, onSpeciesInfo);
    KX1_HOOK(out, onStaffTypeInfo);
    KX1_HOOK(out, onResearchFilter);
    KX1_HOOK(out, helpNamedText);
    KX1_HOOK(out, tankShowState);
    KX1_HOOK(out, openTankShows);
    if (optionsWindow)
        optionsWindow->listHooks(out, "game screen");
    // The overview map of the HUD, when its layout has one.
    if (auto* map = dynamic_cast<const UiMiniMap*>(find(1026))) {
        // The owner is named again because the hooks that follow belong to the map and not to this
        // screen.
        out.owner("UiMiniMap");
        out.add("drawHook", map->drawHook);
        out.add("pointHook", map->pointHook);
    }
}

} // namespace kx1
