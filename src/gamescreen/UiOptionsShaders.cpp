// The Shaders page (a row per shader of the switched-on mods, 20 at most, and the parameters of one selected
// shader as sliders) and the Updates page's default form for a copy without an updater.

#include "foundation/Extras.h"
#include "gamescreen/UiOptionsParts.h"
#include "render/Display.h"
#include "render/Shaders.h"
#include "updates/UpdatesPage.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace kx1 {

using namespace optionsui;

namespace {

// The same form as modSettingText gives a number: a span over 10 in whole numbers, else two
// decimals, and the text cut at 95 bytes.
std::string shaderParameterText(const Shaders::Param& p, float value) {
    char buffer[512];
    std::snprintf(buffer, sizeof buffer, p.max - p.min > 10 ? "%s: %.0f" : "%s: %.2f", p.label.c_str(),
                  static_cast<double>(value));
    std::string text = buffer;
    if (text.size() > 95)
        text.resize(95);
    return text;
}

} // namespace

// Fills the shader rows and then the sliders of the selected shader. Selecting another one calls
// this again, so the marker and the sliders change together.
void UiOptions::showShaders() {
    if (!layout)
        return;
    UiLayout* l = layout;
    const std::vector<Shaders::Shader>& list = Shaders::all();
    const int shown = std::min(Shaders::count(), 20);
    // With no shader the upper bound would be -1, below the lower one, which std::clamp doesn't
    // allow, so that case is split off. When the list shrinks from 5 to 3, a selection of 4
    // becomes 2.
    selectedShader = shown <= 1 ? 0 : std::clamp(selectedShader, 0, shown - 1);

    setTextOf(l, 15250,
              shown > 0 ? ""
                        : wrapHelpText("No shader mods are on. A mod with a shaders folder brings them: switch it on "
                                       "in Mods."));
    setHidden({15250}, shown > 0);

    // Row r owns three ids from 15300 + 3r: tick, name and settings button, so row 2 has 15306 to
    // 15308. Rows past the last shader are hidden.
    for (int r = 0; r < 20; ++r) {
        setHidden({15300 + 3 * r, 15301 + 3 * r, 15302 + 3 * r}, r >= shown);
        if (r >= shown)
            continue;
        const Shaders::Shader& shader = list[static_cast<size_t>(r)];
        std::string name = shader.name;
        if (shader.failed)
            name += "  (didn't compile)";
        if (shader.enabled && Display::gpuUpscaling())
            name += "  (from the next start)";
        // The marker for the selected row is left out when there is nothing to choose between.
        if (r == selectedShader && shown > 1)
            name += "  <";
        setTextIfChanged(l, 15301 + 3 * r, name);
        setHelpText(*this, {15301 + 3 * r, 15300 + 3 * r},
                    wrapHelpText(shader.about.empty() ? shader.name + ", from " + shader.mod + "." : shader.about));
        // The handler keeps the shader's id and not its row, so it doesn't depend on the list
        // staying in this order.
        const std::string id = shader.id;
        if (UiButton* box = findButton(l, 15300 + 3 * r)) {
            box->setSelected(shader.enabled);
            box->onPress = [id, box] { Shaders::setEnabled(id, box->isSelected()); };
        }
        if (UiButton* settings = findButton(l, 15302 + 3 * r)) {
            settings->setText("Settings");
            settings->onPress = [this, r] {
                selectedShader = r;
                showShaders();
            };
        }
        setHelpText(*this, {15302 + 3 * r}, "Show this shader's settings below.");
    }

    // Without a shader this is null and the loop hides all 24 sliders.
    const Shaders::Shader* selected = shown >= 1 ? &list[static_cast<size_t>(selectedShader)] : nullptr;
    for (int k = 0; k < 24; ++k) {
        const int text = 15400 + 2 * k, sliderId = 15401 + 2 * k;
        const bool has = selected && k < static_cast<int>(selected->params.size());
        setHidden({text, sliderId}, !has);
        if (!has)
            continue;
        // Copied for the slider's handler, which may run long after this reference into the list
        // was taken.
        const Shaders::Param parameter = selected->params[static_cast<size_t>(k)];
        setTextIfChanged(l, text, shaderParameterText(parameter, parameter.value));
        setHelpText(*this, {sliderId, text}, wrapHelpText(parameter.about.empty() ? parameter.label : parameter.about));
        UiScrollBar* slider = findSlider(l, sliderId);
        if (!slider)
            continue;
        // The lower limit keeps a parameter whose max equals its min from dividing by zero.
        const float range = std::max(parameter.max - parameter.min, 0.000001f);
        // With min 0.5 and max 2.5, a value of 1 sits at 0.5 / 2 * 100 = 25, and the handler turns
        // 25 back into 0.25 * 2 + 0.5 = 1.
        slider->setValue(
            std::clamp(static_cast<int>(std::lround((parameter.value - parameter.min) / range * 100.0f)), 0, 100));
        const std::string id = selected->id;
        slider->onChange = [l, text, id, parameter, range](int p) {
            float v = static_cast<float>(p) / 100.0f * range + parameter.min;
            Shaders::saveValue(id, parameter.name, v);
            setTextIfChanged(l, text, shaderParameterText(parameter, v));
        };
    }
}

// A negative slot means there is nowhere to put the page, so nothing is drawn. refreshPages calls
// this on each pass while page 10 is open. The two callbacks let UpdatesPage set help texts and
// hide rows in this window.
void UiOptions::showUpdates() {
    const int slot = updateChecksSlot();
    if (!layout || slot < 0)
        return;
    UpdatesPage::show(
        layout, slot, UpdatesPage::current(openedFromGame),
        [this](int id, const std::string& text) { helpTexts[id] = text; },
        [this](const std::vector<int>& ids, bool hide) { setHidden(ids, hide); });
}

} // namespace kx1
