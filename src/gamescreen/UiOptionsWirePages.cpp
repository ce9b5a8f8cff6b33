// The second half of the options window's wiring: its own buttons, the Game page's four ways out, the Mods
// page's Mod Menu row, the Updates page's button, the Sound, Controls and Accessibility pages and the extras
// switches of the Controls, Gameplay, Mods and Updates pages.

#include "foundation/Extras.h"
#include "foundation/Settings.h"
#include "gamescreen/UiOptionsParts.h"
#include "render/Display.h"
#include "render/GpuFsr.h"
#include "render/HdArt.h"
#include "render/Shaders.h"
#include "updates/Updater.h"

#include <algorithm>
#include <cmath>

namespace kx1 {

using namespace optionsui;

namespace {

// Connects the buttons, sliders and choice rows of an already built options layout to the settings
// behind them. The wire functions look controls up by numeric id, give them their text and stored
// value, then install callbacks that write changes back. Those callbacks run long after wiring and
// hold plain pointers to the window, its layout or a button, so these must outlive them. Leaving
// the window is done by raising closeRequested, with pendingAction set beside it when something
// has to follow.
void notifyTooltipTiming(const UiOptions& window) {
    // Both values come from the settings and not from the caller, so a slider has to write its new
    // value before calling this. The listener is optional.
    if (window.onTooltipTiming)
        window.onTooltipTiming(readSettingInt("UI", "tooltipDelay", 1), readSettingInt("UI", "tooltipDuration", 3000));
}

// Rounds to a whole percent, so a strength of 0.456 reads 46% and float error just below a whole
// number does not show.
std::string filterStrengthText(float strength) {
    return "Filter Strength: " + std::to_string(std::lround(strength * 100.0f)) + "%";
}

// The tick's selected state at the moment of the press is taken as the new value. The flag is
// reached through a pointer, so even a copied Extra changes the shared switch.
void toggleExtra(const Extra& extra, UiButton* tick) {
    *extra.flag = tick->isSelected();
    setExtra(extra.name, *extra.flag);
    // Sets the tick from the flag once more after setExtra, so the two agree whatever happened in
    // between.
    tick->setSelected(*extra.flag);
}

// Positions run from 0 to 100, and a stored value outside that range only pins the knob to an end.
// A layout without the slider is skipped.
void setSlider(UiLayout* layout, int id, int position, std::function<void(int)> onChange) {
    if (UiScrollBar* slider = findSlider(layout, id)) {
        // The position is set before the new callback is attached, so showing the stored value
        // does not write it back.
        slider->setValue(std::clamp(position, 0, 100));
        slider->onChange = std::move(onChange);
    }
}

} // namespace

// Inverse of scrollSpeedValue: speed 32 gives (32 - 8) / 1.2 = position 20. Speeds below 8 or
// above 128 land on the ends.
int scrollSpeedPosition(int speed) {
    return std::clamp(static_cast<int>(std::lround((speed - 8) / 1.2)), 0, 100);
}

// Covers speeds 8 to 128. One position is worth 1.2, more than the rounding can lose, so a
// position turned into a speed and back stays the same.
int scrollSpeedValue(int position) {
    return 8 + static_cast<int>(std::lround(1.2 * position));
}

void UiOptions::wireWindow() {
    UiLayout* l = layout;
    // Page 9 is left out, so button 9119 gets no wiring here.
    const int tabPages[] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 10};
    for (int p : tabPages)
        if (UiButton* tab = findButton(l, 9110 + p)) {
            tab->setText(optionsPageName(p));
            tab->onPress = [this, p] { showPage(p); };
            // Page 0 has the load, save and exit buttons, so its tab shows only when the window
            // was opened from a running game.
            tab->hidden = p == 0 && !openedFromGame;
        }
    if (UiButton* done = findButton(l, 9105)) {
        done->setText("Done");
        // Only raises a flag; the window is not torn down inside its own button's callback.
        done->onPress = [this] { closeRequested = true; };
    }
    if (UiButton* close = findButton(l, 9102))
        close->onPress = [this] { closeRequested = true; };

    if (UiButton* modMenu = findButton(l, 17201)) {
        modMenu->setText("Mod Menu");
        modMenu->setDisabled(openedFromGame || !ExtraFlags::modmenu);
        modMenu->onPress = [this] {
            // Tested again at the press because the disabled state above was worked out once,
            // during wiring, and the flag can change afterwards.
            if (!openedFromGame && ExtraFlags::modmenu) {
                pendingAction = UiAction::ModsScreen;
                closeRequested = true;
            }
        };
    }
    setTextOf(l, 17202,
              openedFromGame ? "Each mod's details and pictures (from the main menu)."
                             : "Each mod's details and pictures, and its folder.");
    setHelpText(*this, {17201, 17202},
                openedFromGame ? "The Mod Menu opens from the main menu's Game Options."
                               : "Each mod's name, author, what it changes and pictures of it; a different mods "
                                 "folder.");
    showMods();
    showShaders();

    if (UiButton* check = findButton(l, 19212))
        check->onPress = [this] {
            // An offered update is reviewed in the update window, which lives on the main menu: the options
            // window makes way only when there is that window to open, and inside a zoo nothing happens.
            const int status = Updater::status();
            if (status == Updater::Available || status == Updater::Ready) {
                if (!openedFromGame && onOpenUpdateWindow) {
                    onOpenUpdateWindow();
                    closeRequested = true;
                }
            } else {
                Updater::checkNow();
            }
        };
    setHelpText(*this, {19212},
                "Checks now even with startup checks off. Review update opens the update prompt at the main menu. "
                "Leave the zoo normally before installing so your changes can be saved.");
    showUpdates();

    // The order must match button ids 9201 to 9204.
    const int actions[] = {UiAction::LoadGame, UiAction::SaveGame, UiAction::ExitToMenu, UiAction::ExitGame};
    for (int i = 0; i < 4; ++i)
        if (UiButton* b = findButton(l, 9201 + i)) {
            // Copied into the callback because the array is gone once wiring returns.
            int action = actions[i];
            b->onPress = [this, action] {
                pendingAction = action;
                closeRequested = true;
            };
        }
}

void UiOptions::wireSound() {
    UiLayout* l = layout;
    setTextOf(l, 12201, "Main Volume");
    int a = readSettingInt("UI", "userAttenuation", 0);
    // The setting is an attenuation, so it falls as the slider rises: 0 is position 100, 300 is
    // position 80, and 1500 or more is position 0.
    setSlider(l, 12202, 100 - a / 15, [](int p) {
        // Position 0 writes 5000 instead of the 1500 the formula would give; read back, that
        // clamps to position 0 again.
        writeSettingInt("UI", "userAttenuation", p == 0 ? 5000 : (100 - p) * 15);
        readUserSettings();
    });
    setTextOf(l, 12203, "Menu Music Volume");
    int m = readSettingInt("UI", "menuMusicMaxAttenuation", -1000);
    int b = readSettingInt("UI", "menuMusicAttenuation", -1000);
    // The slider spans 5000 units above m, 50 to a step. With m at -1000, position 60 writes -1000
    // - 3000 + 5000 = 1000, which reads back as 100 - 2000 / 50 = 60. The callback keeps the m
    // read at wiring.
    setSlider(l, 12204, 100 - (b - m) / 50, [m](int p) {
        writeSettingInt("UI", "menuMusicAttenuation", m - 50 * p + 5000);
        readUserSettings();
    });
}

void UiOptions::wireControls() {
    UiLayout* l = layout;
    setTextOf(l, 13201, "Map Scroll Speed");
    // Only the horizontal speed is read for the knob, but a move writes both directions, so
    // differing values become equal. The reload comes after both writes to pick them up together.
    setSlider(l, 13202, scrollSpeedPosition(readSettingInt("UI", "mouseScrollX", 32)), [](int p) {
        int v = scrollSpeedValue(p);
        writeSettingInt("UI", "mouseScrollX", v);
        writeSettingInt("UI", "mouseScrollY", v);
        readUserSettings();
    });
    bindToggle(l, 4, 3, "Scroll the map with the mouse at the screen's edge", Display::edgeScroll(),
               [](bool on) { Display::setEdgeScroll(on); });
    setTextOf(l, 13205, "Tool Tips");
    bindChoiceRow(l, 4, {6, 8}, {"Short", "Long"}, readSettingInt("UI", "helpType", 0) != 0 ? 1 : 0,
                  [](int i) { writeSettingInt("UI", "helpType", i); });
    setTextOf(l, 13215, "Game Options");
    // The first choice means the flag is on, so index and flag run opposite ways in both
    // directions.
    bindChoiceRow(l, 4, {16, 18}, {"New window", "Original panel"}, ExtraFlags::optionswindow ? 0 : 1, [](int i) {
        ExtraFlags::optionswindow = i == 0;
        setExtra("optionswindow", ExtraFlags::optionswindow);
    });
    setTextOf(l, 13221, "Window Positions");
    if (UiButton* reset = findButton(l, 13222)) {
        reset->setText("Reset");
        reset->onPress = [this] {
            resetWindowPosition();
            if (onResetWindows)
                onResetWindows();
        };
    }
    setTextOf(l, 13211, "Tool Tip Delay");
    // The offset of 1 keeps the shortest delay at 1 and not 0: position 50 writes 501, which reads
    // back as 500 / 10 = 50.
    setSlider(l, 13212, (readSettingInt("UI", "tooltipDelay", 1) - 1) / 10, [this](int p) {
        writeSettingInt("UI", "tooltipDelay", p * 10 + 1);
        notifyTooltipTiming(*this);
    });
    setTextOf(l, 13213, "Tool Tip Duration");
    // Spans 500 to 10500 in steps of 100, so the default of 3000 sits at position 25.
    setSlider(l, 13214, (readSettingInt("UI", "tooltipDuration", 3000) - 500) / 100, [this](int p) {
        writeSettingInt("UI", "tooltipDuration", p * 100 + 500);
        notifyTooltipTiming(*this);
    });

    setHelpText(*this, {13203, 13204},
                "Off, the map only scrolls with the arrow keys (or W A S D) - handy in a window or on a second "
                "monitor.");
    setHelpText(*this, idRange(13205, 13209), "Short tool tips name a button; long ones say what it does.");
    setHelpText(*this, idRange(13215, 13219),
                "What the disk button and Esc open in a zoo: this window, or the original game's Game Options "
                "panel.");
    setHelpText(*this, {13221, 13222},
                "Every window you have dragged goes back where the game puts it, this one too. Windows start "
                "locked: open a window's gold lock to drag it.");
    setHelpText(*this, {13212, 13211}, "How long the mouse rests on something before its tool tip shows.");
    setHelpText(*this, {13214, 13213}, "How long a tool tip stays.");
    setHelpText(*this, {13202, 13201}, "How fast the map scrolls at the screen's edge and with the arrow keys.");
}

void UiOptions::wireAccessibility() {
    UiLayout* l = layout;
    setTextOf(l, 14201, "Colour Filter");
    // The choice index is passed on unchanged as the filter number, so reordering these names
    // would change which filter they select.
    bindChoiceRow(l, 5, {2, 4, 6, 8}, {"Off", "Protanopia", "Deuteranopia", "Tritanopia"}, Display::colorFilter(),
                  [](int i) { Display::setColorFilter(i); });
    const float strength = Display::colorFilterStrength();
    setTextOf(l, 14211, filterStrengthText(strength));
    setSlider(l, 14212, static_cast<int>(std::lround(strength * 100.0f)), [l](int p) {
        float v = static_cast<float>(p) / 100.0f;
        Display::setColorFilterStrength(v);
        setTextOf(l, 14211, filterStrengthText(v));
    });
    setTextOf(l, 14213, "Mouse Pointer");
    // Sizes count from 1 and choices from 0, hence the shift by one both ways.
    bindChoiceRow(l, 5, {14, 16, 18}, {"Normal", "Large", "Huge"}, Display::cursorSize() - 1,
                  [](int i) { Display::setCursorSize(i + 1); });

    setHelpText(*this, {14201, 14202, 14203},
                GpuFsr::enabled() ? "Moves colours you may not tell apart into ones you can. Off: as the game draws "
                                    "them."
                                  : "Needs shaders on the graphics card, which aren't available here.");
    setHelpText(*this, {14204, 14205},
                "Protanopia: reds look dark and close to greens. Red-green differences move into blue and "
                "brightness.");
    setHelpText(*this, {14206, 14207},
                "Deuteranopia: greens and reds look alike (the most common). Their differences move into blue.");
    setHelpText(*this, {14208, 14209},
                "Tritanopia: blues and yellows look alike. Their differences move into red and green.");
    setHelpText(*this, {14211, 14212},
                "How far the colour filter moves the colours: less keeps the game's own look closer.");
    setHelpText(*this, idRange(14213, 14219),
                "The game's own pointers, twice or three times their size: easier to follow on a big screen.");
}

void UiOptions::wireExtras() {
    UiLayout* l = layout;
    // Next free slot for pages 0 to 10, counted up in the order extras() lists them.
    int counts[11] = {};
    for (const Extra& extra : extras()) {
        int p = extraPage(extra.name);
        if (p < 0 || p > 10)
            continue;
        int n = counts[p]++;
        // The third extra on page 4 has n = 2 and gets tick 13602 and label 13802. Ticks and
        // labels are 200 apart, so a page's ids would collide beyond 200 extras.
        int tickId = 9600 + 1000 * p + n, labelId = 9800 + 1000 * p + n;
        setTextOf(l, labelId, extraLabel(extra.name));
        if (UiButton* tick = findButton(l, tickId)) {
            tick->setSelected(*extra.flag);
            Extra copy = extra;
            tick->onPress = [copy, tick] { toggleExtra(copy, tick); };
        }
        setHelpText(*this, {tickId, labelId}, extraSummary(extra));
    }
    // Switching mods shows at once in the HD art, the shader list and the Mods page.
    for (int n = 0; n < counts[8]; ++n)
        if (UiButton* tick = findButton(l, 17600 + n)) {
            // Keeps the toggle installed by the loop above, which therefore has to run first. That
            // loop assigns onPress afresh, so wiring again does not pile up wrappers.
            std::function<void()> previous = tick->onPress;
            tick->onPress = [this, previous] {
                // The switch is flipped before the rescans so that they work from the new state,
                // and the page is redrawn last.
                if (previous)
                    previous();
                HdArt::rescan();
                Shaders::scan();
                showMods();
            };
        }
}

} // namespace kx1
