// What the Display, Graphics and Accessibility pages show of the running state while the window is open
// (the window mode, the quality choices, the rows that apply only sometimes, the renderer and lighting lines
// and the art sentence), and the resolution row with its slider, applied when the slider is let go.

#include "foundation/Extras.h"
#include "gamescreen/UiOptionsParts.h"
#include "render/Display.h"
#include "render/GpuFsr.h"
#include "render/GraphicsQuality.h"
#include "render/HdArt.h"
#include "ui/UiScale.h"
#include "world/World.h"

#include <algorithm>
#include <cstring>

namespace kx1 {

using namespace optionsui;

// The ticks, texts and hidden rows written here are compared with what the window already shows
// first, so this can be called over and over and leaves unchanged controls alone. A tick whose
// setting changed somewhere else, for example the window mode by a hotkey, catches up on the next
// call.
void UiOptions::refreshPages(SDL_Renderer* renderer) {
    if (!layout)
        return;
    UiLayout* l = layout;
    if (page == 10)
        showUpdates();

    const int mode = Display::windowMode();
    // Modes 0, 1 and 2 map to ticks 10202, 10204 and 10206, the ids that keys 2, 4 and 6 get in
    // wireDisplay. Changing the spacing there means changing it here too.
    if (UiButton* tick = findButton(l, 10202 + 2 * mode); tick && !tick->isSelected())
        tick->check();
    // resolutionDisplay holds the mode the row was last built for. showResolutions updates it, so
    // a mode change rebuilds the row once and not on each call. The rebuild also drops a size that
    // was picked but not yet applied.
    if (resolutionDisplay != mode)
        showResolutions();
    // The slider's handler only records an index; the size is applied here once the slider is no
    // longer dragged, so the screen doesn't switch at each step of a drag. An index of -1 means
    // nothing is waiting.
    if (UiScrollBar* slider = findSlider(l, 10210); slider && pendingResolution >= 0 && !slider->dragging &&
                                                    pendingResolution < static_cast<int>(resolutions.size())) {
        // The size is copied and the index cleared before anything is applied, because
        // showResolutions empties and refills the list the index points into.
        SDL_Point size = resolutions[static_cast<size_t>(pendingResolution)];
        pendingResolution = -1;
        Display::setFullscreenSize(size.x, size.y);
        showResolutions();
    }

    const GraphicsQuality::Settings q = GraphicsQuality::settings();
    // The keys are offsets from 11200 and the setting is the position in the list: a preset of 2
    // checks 11275. A value outside the row leaves it without a tick.
    selectChoice(l, {71, 73, 75, 77}, q.preset);
    selectChoice(l, {85, 87, 89, 91}, q.shadowquality);
    selectChoice(l, {95, 97, 99, 101}, q.shadowrange);
    selectChoice(l, {105, 107, 109}, q.creatureshadows);
    selectChoice(l, {113, 115, 117}, q.lampquality);
    selectChoice(l, {121, 123}, q.lightingdevice);
    setTextIfChanged(l, 11270, q.preset == GraphicsQuality::Custom ? "Preset: Custom" : "Preset");

    std::string lighting;
    // The first test wins: with day and night off the device makes no difference, so it isn't
    // looked at. Device 0 is the first choice of the "Lighting on" row, the graphics card.
    if (!ExtraFlags::daynight)
        lighting = "Day and night is off (Gameplay): nothing here applies.";
    else if (q.lightingdevice == 0 && std::strcmp(Display::rendererName(), "opengl") == 0)
        lighting = "On OpenGL the processor works the lighting out.";
    else
        lighting = "Day and night is on.";
    setTextIfChanged(l, 11326, lighting);
    setTextIfChanged(l, 10227, "Running now: " + Display::rendererDisplayName() + ".");

    const int kind = Display::artUpscale();
    const bool sharpening =
        ((kind == Display::Fsr || kind == Display::Stylized) && GpuFsr::enabled()) || HdArt::active();
    // The count tells whether the row is hidden now. If sharpening applies and the row is hidden,
    // both sides are true, so equality means the row is in the wrong state and has to be switched.
    if (sharpening == (hiddenIds.count(11216) != 0))
        setHidden({11216, 11217}, !sharpening);
    const bool noFilter = Display::colorFilter() == 0;
    // Here both sides mean "hidden", so the row is switched when they differ, the reverse of the
    // test above.
    if (noFilter != (hiddenIds.count(14211) != 0))
        setHidden({14211, 14212}, noFilter);

    if (page == 2)
        writeArtStatus(renderer);
}

// Builds one sentence from the first case that fits, so the order of the tests matters: a choice
// that waits for a restart comes before anything said about what is on screen now.
void UiOptions::writeArtStatus(SDL_Renderer* renderer) {
    // This size stands in when there is no renderer or it has no window, so a scale can still be
    // worked out.
    int w = 800, h = 600;
    if (SDL_Window* window = renderer ? SDL_RenderGetWindow(renderer) : nullptr)
        SDL_GetWindowSize(window, &w, &h);
    // A held scale above zero takes the place of the one worked out from the window's size.
    const float s = heldUiScale > 0 ? heldUiScale : uiScale(w, h);
    // The small margin makes a zoom that is off 1 by a rounding error count as 1x. Without a
    // running game the map's zoom is ignored.
    const bool zoomedIn = openedFromGame && programZoom() > 1.001f;
    const int kind = Display::artUpscale();
    const int startKind = Display::startupArtUpscale();
    std::string phrase;
    switch (kind) {
    case Display::Fsr:
        phrase = "upscaled by FSR on your graphics card";
        break;
    case Display::Stylized:
        phrase = "upscaled by FSR with dark outlines and livelier colours";
        break;
    case Display::Sharp:
        phrase = "drawn as crisp square pixels";
        break;
    case Display::Smooth:
        phrase = "blended smoothly as it's stretched";
        break;
    default:
        phrase = "upscaled by MMPX";
        break;
    }
    std::string text;
    // MMPX is made while the art loads, so switching to it or away from it can't show in this run.
    // This case and the next cover the two directions.
    if (kind == Display::MmpxKind && startKind != Display::MmpxKind) {
        text = "MMPX is made as the art loads: you'll see it the next time the game starts.";
    } else if (kind != Display::MmpxKind && startKind == Display::MmpxKind) {
        text = "The game started with MMPX: this change shows the next time it starts.";
    } else if (HdArt::active() && zoomedIn) {
        text = "An HD art mod is on: zoomed in, the map's art is its own redrawn art (the menus as picked here).";
    } else if ((kind == Display::Fsr || kind == Display::Stylized) && !GpuFsr::enabled()) {
        text = kind == Display::Stylized
                   ? "The Stylized look needs shaders on the graphics card, which aren't available here."
                   : "FSR on the graphics card isn't available here: the art was upscaled by FSR as it loaded.";
    } else if (s <= 1.001f && !zoomedIn) {
        text = std::string("Nothing is drawn bigger right now (Interface Size 1x") +
               (openedFromGame ? ", the map at 1x" : "") + "), so every choice looks the same. Raise Interface Size" +
               (openedFromGame ? " or zoom in" : "") + " to see the difference.";
    } else {
        // At least one of the two enlargements holds here, since the case before took the one
        // where neither does. With both, the text reads "(Interface Size ...) and the map zoomed
        // in"; with the zoom alone, "(the map zoomed in)".
        text = "Drawn bigger";
        if (s > 1.001f)
            text += " (Interface Size " + formatScale(s) + ")";
        if (zoomedIn)
            text += std::string(s > 1.001f ? " and " : " (") + "the map zoomed in" + (s > 1.001f ? "" : ")");
        text += ", the art is " + phrase + ".";
    }
    setTextIfChanged(layout, 11215, wrapHelpText(text));
}

void UiOptions::showResolutions() {
    if (!layout)
        return;
    const int mode = Display::windowMode();
    resolutionDisplay = mode;
    pendingResolution = -1;
    resolutions.clear();
    // Inserting at the front reverses the order Display gives, so its last size ends up at the
    // slider's left end.
    for (const Display::Size& size : Display::resolutions())
        resolutions.insert(resolutions.begin(), SDL_Point{size.width, size.height});
    const Display::Size current = Display::fullscreenSize();
    // Two sizes are the minimum because the slider's position is divided by count - 1 below.
    const bool canPick = Display::canPickResolution() && resolutions.size() >= 2;
    setTextOf(layout, 10209,
              resolutionText(current.width, current.height) + (mode == 1 ? " (the monitor's)" : std::string()));
    setHidden({10210}, !canPick);
    // Without its slider the line may take the row's whole width, so the borderless note stays on one line
    // instead of running into the heading below.
    if (UiElement* line = layout->findElement(10209); line && pageScroll.layoutIni)
        pageScroll.layoutIni->set(line->name(), "dx", canPick ? "156" : "384");
    UiScrollBar* slider = findSlider(layout, 10210);
    if (!slider || !canPick)
        return;
    const int count = static_cast<int>(resolutions.size());
    // A current size that isn't in the list leaves the index at 0, which puts the slider at its
    // left end.
    int index = 0;
    for (int i = 0; i < count; ++i)
        if (resolutions[static_cast<size_t>(i)].x == current.width &&
            resolutions[static_cast<size_t>(i)].y == current.height)
            index = i;
    // With 5 sizes, index 2 gives 2 * 100 / 4 = 50, and the handler turns 50 back into (4 * 50 +
    // 50) / 100 = 2. The added 50 there rounds to the nearest size.
    slider->setValue(std::clamp(index * 100 / (count - 1), 0, 100));
    UiLayout* l = layout;
    // Moving the slider changes the text and pendingResolution; refreshPages applies the size
    // later. The count is the one from this build, so the index is checked against the present
    // list before it is used.
    slider->onChange = [this, l, count](int position) {
        int i = std::clamp(((count - 1) * position + 50) / 100, 0, count - 1);
        pendingResolution = i;
        if (i < static_cast<int>(resolutions.size()))
            setTextOf(l, 10209,
                      resolutionText(resolutions[static_cast<size_t>(i)].x, resolutions[static_cast<size_t>(i)].y));
    };
}

} // namespace kx1
