// The Mods page (every installed mod with its switch, 100 to a page) and the Mod settings page (one mod's own
// settings as sliders, sliders over named choices and tick boxes). Both are rebuilt from `Mods::list` each
// time they are built; every change is stored at once and handed to the mod's shaders.

#include "foundation/Extras.h"
#include "gamescreen/UiOptionsParts.h"
#include "mods/ModImport.h"
#include "mods/Mods.h"
#include "render/HdArt.h"
#include "render/Shaders.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace kx1 {

using namespace optionsui;

namespace {

// A "choice" that names no choices is shown and moved as a number.
bool isChoice(const ModSetting& s) {
    // The test for an empty list also protects modSettingText, whose upper bound of size minus one
    // needs at least one choice.
    return s.type == "choice" && !s.choices.empty();
}

} // namespace

std::string modSettingText(const ModSetting& setting, float value) {
    std::string text;
    if (isChoice(setting)) {
        // The value is rounded and then held inside the list: with three choices 1.6 shows the
        // third, and so does 7.
        long index = std::lround(value);
        index = std::clamp<long>(index, 0, static_cast<long>(setting.choices.size()) - 1);
        text = setting.label + ": " + setting.choices[static_cast<size_t>(index)];
    } else {
        char buffer[512];
        // A span over 10 is shown in whole numbers and a smaller one with two decimals, so 0 to
        // 100 gives "40" and 0 to 1 gives "0.40". The absolute value lets a setting whose max lies
        // below its min follow the same rule.
        std::snprintf(buffer, sizeof buffer, std::fabs(setting.max - setting.min) > 10 ? "%s: %.0f" : "%s: %.2f",
                      setting.label.c_str(), static_cast<double>(value));
        text = buffer;
    }
    if (text.size() > 95)
        text.resize(95);
    return text;
}

// Fills the 100 fixed rows from a fresh copy of the mod list. The handlers keep a mod's folder and
// not its row, so they still reach the right mod after the list changes.
void UiOptions::showMods() {
    if (!layout)
        return;
    UiLayout* l = layout;
    const std::vector<Mod> list = Mods::list();
    const int count = static_cast<int>(list.size());
    // The first index of the last page: 250 mods give 249 / 100 * 100 = 200, and exactly 200 give
    // 100, not an empty third page. The clamp brings modsFirst back when the list has become
    // shorter.
    const int lastFirst = count > 0 ? ((count - 1) / 100) * 100 : 0;
    modsFirst = std::clamp(modsFirst, 0, lastFirst);

    if (UiButton* previous = findButton(l, 17205)) {
        previous->setText("<");
        previous->setDisabled(modsFirst == 0);
        previous->onPress = [this] {
            modsFirst = modsFirst >= 101 ? modsFirst - 100 : 0;
            showMods();
        };
    }
    if (UiButton* next = findButton(l, 17206)) {
        next->setText(">");
        next->setDisabled(!(modsFirst + 100 < count));
        next->onPress = [this] {
            // This may step past the end; showMods clamps it before using it.
            modsFirst += 100;
            showMods();
        };
    }
    setHelpText(*this, {17205}, "Previous page.");
    setHelpText(*this, {17206}, "Next page.");
    // With modsFirst at 100 and 250 mods this reads "Page 2 of 3".
    setTextIfChanged(l, 17207,
                     count == 0 ? "0 mods"
                                : "Page " + std::to_string(modsFirst / 100 + 1) + " of " +
                                      std::to_string((count - 1) / 100 + 1));
    setTextIfChanged(l, 17203, count == 0 ? "Your mods: none yet" : "Your mods (" + std::to_string(count) + ")");

    std::string status;
    if (!Mods::loadModsFlag)
        status = "Load mods is off: none load.";
    else if (!Mods::lastError().empty())
        status = "Required content stays on.";
    else if (modsChangedSinceStart())
        status = "Applying changes...";
    else if (count == 0)
        status = "Add some to the mods folder (Mod Menu).";
    else
        status = "Changes apply in this session.";
    setTextIfChanged(l, 17204, status);

    // Row r uses 17300 + 2r for the tick, 17301 + 2r for the name and 17500 + r for its settings
    // button, so row 3 has 17306, 17307 and 17503. All 100 rows are visited, which hides those a
    // fuller page left behind.
    for (int r = 0; r < 100; ++r) {
        const int m = modsFirst + r;
        const bool shown = m < count;
        setHidden({17300 + 2 * r, 17301 + 2 * r}, !shown);
        // The test of `shown` must come first: it keeps a row past the end from indexing the list.
        setHidden({17500 + r}, !shown || list[static_cast<size_t>(m)].settings.empty());
        if (!shown)
            continue;
        const Mod& mod = list[static_cast<size_t>(m)];
        // The reason is asked for only while the mod is on. A reason that isn't empty marks the
        // mod as required, replaces its help text and locks its tick.
        const std::string reason = mod.enabled ? Mods::offReason(mod.folder) : std::string();
        const std::string folder = mod.folder;
        if (UiButton* settings = findButton(l, 17500 + r)) {
            settings->setText("Settings");
            settings->onPress = [this, folder] {
                // showModSettings finds its mod through this folder, so it is set first, and the
                // page is filled before it is brought up.
                modSettingsFolder = folder;
                showModSettings();
                showPage(9);
            };
        }
        setHelpText(*this, {17500 + r}, "This mod's own settings.");
        setTextIfChanged(l, 17301 + 2 * r, mod.name + (reason.empty() ? "" : " [Required]"));
        std::string help =
            !reason.empty() ? reason : wrapHelpText(mod.about.empty() ? "A mod in " + mod.folder + "." : mod.about);
        setHelpText(*this, {17301 + 2 * r, 17300 + 2 * r}, help);
        if (UiButton* box = findButton(l, 17300 + 2 * r)) {
            box->setSelected(mod.enabled);
            box->setDisabled(!reason.empty());
            box->onPress = [this, folder, box] {
                UiOptions* self = this; // showMods replaces this handler, and with it what it holds
                // The switch is stored before the art and the shaders are scanned again, and the
                // two pages are rebuilt last so that they show the result of the scans.
                Mods::setEnabled(folder, box->isSelected());
                HdArt::rescan();
                Shaders::scan();
                self->showMods();
                self->showShaders();
            };
        }
    }
}

void UiOptions::showModSettings() {
    if (!layout)
        return;
    UiLayout* l = layout;
    // If no mod has the remembered folder, this one stays as constructed, with no settings, and
    // the rows below are all hidden.
    Mod mod;
    const std::vector<Mod> list = Mods::list();
    for (const Mod& m : list)
        if (m.folder == modSettingsFolder)
            mod = m;

    if (UiButton* back = findButton(l, 18201)) {
        back->setText("Back");
        back->onPress = [this] {
            showMods();
            showPage(8);
        };
    }
    setHelpText(*this, {18201}, "Back to Mods.");
    setTextOf(l, 18202, mod.name + (mod.enabled ? "" : "  (switched off)"));
    setHelpText(*this, {18202}, wrapHelpText(mod.about.empty() ? "A mod in " + mod.folder + "." : mod.about));
    setTextOf(l, 18203, mod.settings.empty() ? "This mod has no settings." : "");
    setHidden({18203}, !mod.settings.empty());

    const int count = static_cast<int>(mod.settings.size());
    const std::string folder = mod.folder;
    // A row owns four ids from e on: a slider's caption and the slider, then a tick and its
    // caption. A setting uses one pair and the other is hidden; past the last setting both are.
    // Settings beyond the 24th get no row.
    for (int s = 0; s < 24; ++s) {
        const int e = 18300 + 4 * s;
        const bool toggle = s < count && mod.settings[static_cast<size_t>(s)].type == "toggle";
        setHidden({e, e + 1}, toggle || s >= count);
        setHidden({e + 2, e + 3}, !toggle);
        if (s >= count)
            continue;
        // A copy, because the handlers below take it with them and outlive `mod`.
        const ModSetting setting = mod.settings[static_cast<size_t>(s)];
        setHelpText(*this, {e, e + 1, e + 2, e + 3},
                    wrapHelpText(setting.about.empty() ? setting.label : setting.about));
        if (toggle) {
            setTextOf(l, e + 3, setting.label);
            if (UiButton* box = findButton(l, e + 2)) {
                box->setSelected(setting.value != 0);
                box->onPress = [folder, setting, box] {
                    float v = box->isSelected() ? 1.0f : 0.0f;
                    // The value is stored for the mod first and then handed to the running
                    // shaders, so it shows without a restart.
                    Mods::setSetting(folder, setting.key, v);
                    Shaders::setModSetting(folder, setting.key, v);
                };
            }
            continue;
        }
        setTextOf(l, e, modSettingText(setting, setting.value));
        UiScrollBar* slider = findSlider(l, e + 1);
        if (!slider)
            continue;
        const float range = setting.max - setting.min;
        int position = 0;
        // A span of nearly zero would divide by zero, so the slider then stays at 0. A reversed
        // span works: min 10, max 0 and value 5 give -5 / -10, position 50.
        if (std::fabs(range) >= 0.000001f)
            position =
                std::clamp(static_cast<int>(std::lround((setting.value - setting.min) / range * 100.0f)), 0, 100);
        slider->setValue(position);
        slider->onChange = [l, e, folder, setting, range](int p) {
            // The reverse of the position above: with min 0 and max 4, position 60 gives 2.4,
            // which a choice then rounds to 2.
            float v = static_cast<float>(p) / 100.0f * range + setting.min;
            // A choice is the nearest one; a position half way between two takes the even one, so the
            // slider's ends each keep a quarter of its length.
            if (isChoice(setting))
                v = std::nearbyint(v);
            if (setting.key == "hdcompression") {
                int n = static_cast<int>(std::nearbyint(v));
                // Scanning the art again is left out while the rounded value stays the same, so a
                // drag within one step doesn't repeat it.
                if (n != Mods::hdCompression(folder)) {
                    for (const Mod& other : Mods::list())
                        for (const ModSetting& os : other.settings)
                            if (os.key == "hdcompression") {
                                // This setting is shared: the new value is written to all the mods
                                // that have the key, not just the one on the page, before the art
                                // is scanned once.
                                Mods::setSetting(other.folder, "hdcompression", v);
                                break;
                            }
                    HdArt::rescan();
                }
            } else {
                Mods::setSetting(folder, setting.key, v);
            }
            Shaders::setModSetting(folder, setting.key, v);
            setTextIfChanged(l, e, modSettingText(setting, v));
        };
    }
}

} // namespace kx1
