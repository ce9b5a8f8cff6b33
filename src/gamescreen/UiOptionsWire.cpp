// Binding the options window's controls to the settings they change: the order of the wiring, and the
// Display and Graphics pages. Every value is read once, when the window is wired; every change is applied and
// stored at once.

#include "foundation/Settings.h"
#include "gamescreen/UiOptionsParts.h"
#include "render/Display.h"
#include "render/Embed.h"
#include "render/GpuFsr.h"
#include "render/GraphicsEffects.h"
#include "render/GraphicsQuality.h"
#include "render/HdArt.h"
#include "render/Window.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace kx1 {

using namespace optionsui;

namespace {

// The stops of the frame rate slider. The 0 for no limit has to stay last: fpsStepOf returns index
// 7 for it and searches the seven before it, and wireDisplay scales the slider by 7, so a new stop
// means changing those numbers as well.
const int kFpsSteps[] = {30, 60, 75, 120, 144, 165, 240, 0};

std::string fpsLimitText(int limit) {
    return limit <= 0 ? "Frame Rate Limit: None" : "Frame Rate Limit: " + std::to_string(limit);
}

std::string brightnessText(float b) {
    return "Brightness: " + std::to_string(std::lround(b * 100.0f)) + "%";
}

void percentLabel(UiLayout* layout, int id, const std::string& name, int value) {
    setTextOf(layout, id, name + ": " + std::to_string(value) + "%");
}

// The note is added according to what GpuFsr reports at the time of the call, which for the
// callers here is when the window is wired.
std::string effectHelpText(const std::string& text) {
    if (GpuFsr::enabled())
        return text;
    return text + " Needs shaders on the graphics card, which aren't available here.";
}

// Reads the settings afresh, changes the copy and sets it whole. A handler thus alters its own
// field and keeps what other controls changed since the window was wired; using the values read at
// wiring would undo those changes.
void editEffects(const std::function<void(GraphicsEffects::Settings&)>& change) {
    GraphicsEffects::Settings s = GraphicsEffects::settings();
    change(s);
    GraphicsEffects::set(s);
}

// The same read, change and set as editEffects, for the lighting's quality settings.
void editQuality(const std::function<void(GraphicsQuality::Settings&)>& change) {
    GraphicsQuality::Settings s = GraphicsQuality::settings();
    change(s);
    GraphicsQuality::set(s);
}

// The step a limit shows at: its own, else the nearest limited step, so a limit between steps never shows
// as no limit.
int fpsStepOf(int limit) {
    // Index 7 is the last stop, no limit.
    if (limit <= 0)
        return 7;
    int best = 0;
    for (int i = 0; i < 7; ++i) {
        if (kFpsSteps[i] == limit)
            return i;
        // A limit of 100 is 25 away from 75 and 20 from 120, so it shows at 120. The comparison is
        // strict, so a tie keeps the lower stop: 45 shows at 30.
        if (std::abs(kFpsSteps[i] - limit) < std::abs(kFpsSteps[best] - limit))
            best = i;
    }
    return best;
}

// The slider runs against the stored number: position 0 is 2.00, 100 is 0.00, and the default of
// 0.2 sits at 90. A lower number means crisper art.
void applyArtSharpness(int p) {
    float s = 2.0f - static_cast<float>(p) / 50.0f;
    char text[32];
    std::snprintf(text, sizeof text, "%.2f", static_cast<double>(s));
    // Compared as text before the new value is written over the old one. One slider position is
    // 0.02, so two decimals are enough to tell neighbouring positions apart.
    bool changed = readSetting("user", "artsharpness", "0.2") != text;
    writeSetting("user", "artsharpness", text);
    GpuFsr::setSharpness(s);
    // Scanning the HD art again is kept for a value that really changed while such art is in use;
    // FSR already has the new sharpness from the call above.
    if (changed && HdArt::active())
        HdArt::rescan();
}

// The adapter's recommended preset and description: the question opens a graphics context, so it is asked
// once a run.
int detectedPreset(std::string& description) {
    static bool asked = false;
    static int preset = GraphicsQuality::High;
    static std::string text;
    if (!asked) {
        asked = true;
        // The clamp keeps the answer among the four presets Low to Ultra, whatever the adapter
        // check returns, so it can be passed on as a preset's index.
        preset = std::clamp(GraphicsQuality::identifyAdapter(&text), 0, 3);
    }
    description = text;
    return preset;
}

} // namespace

// Each step finds its controls by id in the layout, so nothing is bound while there is none. The
// headings' captions are set first, then the pages one by one.
void UiOptions::wire() {
    if (!layout)
        return;
    for (const auto& [id, caption] : headingCaptions())
        setTextOf(layout, id, caption);
    wireWindow();
    wireDisplay();
    wireGraphics();
    wireSound();
    wireControls();
    wireAccessibility();
    wireExtras();
}

// Ids on this page are 10200 plus the key, which is what controlId gives for page 1. The values
// read here set the starting positions; afterwards the handlers change the settings and
// refreshPages keeps the window mode and the resolution row up to date.
void UiOptions::wireDisplay() {
    UiLayout* l = layout;
    setTextOf(l, 10201, "Window");
    // The handler gets the position in the list, so the captions must stay in the order of
    // Display's modes: 0 for a window, 1 for borderless and 2 for full screen.
    bindChoiceRow(l, 1, {2, 4, 6}, {"Window", "Borderless", "Full screen"}, Display::windowMode(),
                  [](int mode) { Display::setWindowMode(mode); });
    setHelpText(*this, {10201, 10202, 10203},
                Embed::active() ? "In the Lab's Play the Lab owns the window."
                                : "A window you can resize and move. Alt+Enter or F11 switch too (Extra hotkeys).");
    setHelpText(*this, {10204, 10205},
                "The whole screen at your monitor's own resolution, without a frame: quick to Alt+Tab out of.");
    setHelpText(*this, {10206, 10207}, "The whole screen at the resolution picked below (the monitor switches to it).");
    // Fills the resolution line and binds its slider. It is the same call refreshPages makes after
    // a change of mode, so the row has one place where it is built.
    showResolutions();
    setHelpText(*this, {10209, 10210},
                "The window's size, or full screen's resolution. Borderless always uses the monitor's own.");

    const int limit = Display::fpsLimit();
    setTextOf(l, 10211, fpsLimitText(limit));
    if (UiScrollBar* fps = findSlider(l, 10212)) {
        // Stop 3 goes to 3 * 100 / 7 = 42, and the handler gets back (7 * 42 + 50) / 100 = 3. The
        // added 50 rounds to the nearest stop, which makes up for the fraction lost here.
        fps->setValue(fpsStepOf(limit) * 100 / 7);
        fps->onChange = [l](int p) {
            int step = std::clamp((7 * p + 50) / 100, 0, 7);
            int wanted = kFpsSteps[step];
            // Several slider positions share one stop, so the limit is set only when the stop's
            // value differs from the present one. The caption is written either way.
            if (wanted != Display::fpsLimit())
                Display::setFpsLimit(wanted);
            setTextOf(l, 10211, fpsLimitText(wanted));
        };
    }
    setHelpText(*this, {10211, 10212},
                "The most frames a second the game draws. Lower saves power; vsync also holds it to the monitor's.");
    bindToggle(l, 1, 13, "Vertical sync: frames wait for the monitor (no tearing)", Display::vsync(),
               [](bool on) { Display::setVsync(on); });
    setHelpText(*this, {10213, 10214},
                "On, each frame waits for the monitor's refresh: no tearing lines. Off, frames show as soon as "
                "they're drawn.");

    // SDL's renderers on this platform stand in for the Windows choices.
    setTextOf(l, 10219, "Graphics API");
    // The handler passes on the position, 0 to 3, and not the key, so Software is choice 3. Key 26
    // is left out of the row: its caption would be 10227, the line where refreshPages names the
    // running renderer.
    bindChoiceRow(l, 1, {20, 22, 24, 28}, {"Auto", "OpenGL", "OpenGL ES 2", "Software"}, Display::rendererSetting(),
                  [](int choice) { Display::setRenderer(choice); });
    setHelpText(*this, {10219, 10220, 10221, 10222, 10223, 10224, 10225, 10228, 10229},
                "What the game draws with. Auto and OpenGL: the graphics card through OpenGL (the lighting and "
                "shader mods need it). OpenGL ES 2: a smaller OpenGL some drivers run better. Software: the "
                "processor draws everything (slow). Used from the next time the game starts.");

    const float b = Display::brightness();
    setTextOf(l, 10215, brightnessText(b));
    if (UiScrollBar* slider = findSlider(l, 10216)) {
        // The slider has two halves that meet at 100%: 0 to 50 covers 0.5 to 1 in steps of 0.01,
        // and 50 to 100 covers 1 to 2 in steps of 0.02. So 0.75 sits at 25 and 1.5 at 75.
        slider->setValue(b <= 1.0f ? static_cast<int>(std::lround((b - 0.5f) * 100.0f))
                                   : static_cast<int>(std::lround((b - 1.0f) * 50.0f + 50.0f)));
        slider->onChange = [l](int p) {
            // The reverse of the two halves above: 25 gives 0.75, 50 gives exactly 1 and 75 gives
            // 1.5. The two formulas must be changed together, or the slider would open at another
            // place than it was left.
            float v = p <= 50 ? static_cast<float>(p) / 100.0f + 0.5f : static_cast<float>(p - 50) / 50.0f + 1.0f;
            Display::setBrightness(v);
            setTextOf(l, 10215, brightnessText(v));
        };
    }
    setHelpText(*this, {10215, 10216},
                GpuFsr::enabled() ? "Lightens or darkens the whole picture: 100% is as the game draws it."
                                  : "Needs shaders on the graphics card, which aren't available here.");

    // The flag is a plain variable, so the handler has to store the setting itself as well as
    // change the running value.
    bindToggle(l, 1, 30, "HDR output (HDR10 isn't available on Linux)", Window::hdrOutput, [](bool on) {
        Window::hdrOutput = on;
        writeSettingInt("user", "hdroutput", on ? 1 : 0);
    });
    setHelpText(*this, {10230, 10231},
                "HDR10 needs a renderer that sends an HDR picture, which this Linux build hasn't got: the switch "
                "is kept in the settings and the picture stays an ordinary one. " +
                    Window::hdrStatusText());

    // Both overlay hooks may be unset. The tick then starts off, and pressing it calls nothing.
    bindToggle(l, 1, 17, "Show the frame rate (F3)", overlayShown && overlayShown(), [](bool on) {
        if (setOverlayShown)
            setOverlayShown(on);
    });
    setHelpText(*this, {10217, 10218}, "Frames a second, memory and the renderer in the corner of the screen.");
}

// Ids on this page are 11200 plus the key. The values read here set the starting positions; the
// art line and the ticks of the lighting rows are brought up to date by refreshPages, so the
// handlers below don't touch other rows.
void UiOptions::wireGraphics() {
    UiLayout* l = layout;
    setTextOf(l, 11201, "Interface Size");
    // The find functions return null for a control the layout lacks, so attach has to cope with
    // missing ones.
    scaleControl.attach(findSlider(l, 11202), findText(l, 11201), findButton(l, 11203), findText(l, 11204),
                        "Interface Size: ", true);
    setHelpText(*this, {11202, 11201},
                "How big menus and panels are, from 0.5x. This window keeps its size till you let go.");
    setHelpText(*this, {11203, 11204}, "Auto: 1:1 as the original, bigger in whole steps on a big window.");

    setTextOf(l, 11205, "Art upscaling");
    // The position in the list is passed on as the kind of upscaling, so the order must match
    // Display's values. Keys 14 and 16 can't be used for a tick: they would take 11215, the art
    // line, and 11216 and 11217, the sharpness row.
    bindChoiceRow(l, 2, {6, 8, 10, 12, 18}, {"FSR", "Sharp", "Smooth", "MMPX", "Stylized"}, Display::artUpscale(),
                  [](int kind) { Display::setArtUpscale(kind); });
    setHelpText(*this, {11205}, "How the art looks when it's drawn bigger than the original's own size.");
    setHelpText(*this, {11206, 11207},
                "FSR: AMD's upscaler on your graphics card - smooth edges, kept crisp by Art sharpness.");
    setHelpText(*this, {11208, 11209}, "Sharp: every pixel a crisp square, as the original's art was drawn.");
    setHelpText(*this, {11210, 11211}, "Smooth: the art blended as it's stretched - soft, no jagged edges.");
    setHelpText(*this, {11212, 11213},
                "MMPX: pixel-art upscaling that keeps outlines clean. Made as the art loads: from the next start.");
    setHelpText(*this, {11218, 11219},
                "Stylized: FSR's smooth upscale with a cartoon finish - dark steady outlines, crisper detail, "
                "livelier colours. Art Sharpness sets how strong.");
    setHelpText(*this, {11215}, "What the art looks like now, and how to see the difference.");

    setTextOf(l, 11216, "Art Sharpness");
    if (UiScrollBar* sharp = findSlider(l, 11217)) {
        float s = static_cast<float>(std::atof(readSetting("user", "artsharpness", "0.2").c_str()));
        // The reverse of applyArtSharpness: the default 0.2 gives 1.8 * 50 = 90. Text that isn't a
        // number reads as 0 and puts the slider at 100, and a number outside 0 to 2 is held at the
        // nearer end.
        sharp->setValue(std::clamp(static_cast<int>(std::lround((2.0f - s) * 50.0f)), 0, 100));
        sharp->onChange = [](int p) { applyArtSharpness(p); };
    }
    setHelpText(*this, {11217, 11216},
                "How crisp the enlarged art is kept: further right is sharper. FSR's own, and an HD art mod's "
                "pictures (at any Art upscaling).");

    // This copy gives the controls their starting values and nothing more; the handlers go through
    // editEffects, which reads the settings again.
    const GraphicsEffects::Settings fx = GraphicsEffects::settings();
    bindToggle(l, 2, 40, "Anti-aliasing (FXAA)", fx.fxaa,
               [](bool on) { editEffects([on](GraphicsEffects::Settings& s) { s.fxaa = on; }); });
    setTextOf(l, 11244, "Bloom");
    // The position is stored as the strength, so Off must stay first for 0 to mean no bloom.
    bindChoiceRow(l, 2, {45, 47, 49}, {"Off", "Soft", "Strong"}, fx.bloom,
                  [](int i) { editEffects([i](GraphicsEffects::Settings& s) { s.bloom = i; }); });
    setTextOf(l, 11252, "Tilt-shift");
    bindChoiceRow(l, 2, {53, 55, 57}, {"Off", "Light", "Strong"}, fx.tiltshift,
                  [](int i) { editEffects([i](GraphicsEffects::Settings& s) { s.tiltshift = i; }); });
    percentLabel(l, 11260, "Contrast", fx.contrast);
    if (UiScrollBar* slider = findSlider(l, 11261)) {
        // The stored percentage is the slider's position itself, so no conversion is needed in
        // either direction.
        slider->setValue(fx.contrast);
        slider->onChange = [l](int p) {
            editEffects([p](GraphicsEffects::Settings& s) { s.contrast = p; });
            percentLabel(l, 11260, "Contrast", p);
        };
    }
    percentLabel(l, 11262, "Vibrance", fx.vibrance);
    if (UiScrollBar* slider = findSlider(l, 11263)) {
        slider->setValue(fx.vibrance);
        slider->onChange = [l](int p) {
            editEffects([p](GraphicsEffects::Settings& s) { s.vibrance = p; });
            percentLabel(l, 11262, "Vibrance", p);
        };
    }
    bindToggle(l, 2, 64, "Vignette", fx.vignette,
               [](bool on) { editEffects([on](GraphicsEffects::Settings& s) { s.vignette = on; }); });
    bindToggle(l, 2, 66, "Film grain", fx.grain,
               [](bool on) { editEffects([on](GraphicsEffects::Settings& s) { s.grain = on; }); });
    setHelpText(*this, {11240, 11241},
                effectHelpText("Smooths the jagged edges where the map's art meets the ground and other art."));
    // The range takes in the heading, the three ticks and their captions, so the help text shows
    // anywhere on the row.
    setHelpText(*this, idRange(11244, 11250),
                effectHelpText("Bright parts of the map - sunlit paths, lamps at night, water - glow softly into "
                               "what's around them."));
    setHelpText(*this, idRange(11252, 11258),
                effectHelpText("Blurs the top and bottom of the view, so the zoo looks like a model seen close up."));
    setHelpText(*this, {11260, 11261},
                effectHelpText("Deeper darks and brighter lights across the map. 0% is as the game draws it."));
    setHelpText(*this, {11262, 11263},
                effectHelpText("Livelier colour: the duller colours lifted most, so nothing turns garish. 0% is as "
                               "the game draws it."));
    setHelpText(*this, {11264, 11265},
                effectHelpText("Darkens the corners of the view a little, drawing the eye to the middle."));
    setHelpText(*this, {11266, 11267}, effectHelpText("A fine, moving grain over the map, like film."));

    const GraphicsQuality::Settings q = GraphicsQuality::settings();
    setTextOf(l, 11270, "Preset");
    // Only the settings are changed here. The rows below follow when refreshPages reads the
    // settings back and moves their ticks.
    bindChoiceRow(l, 2, {71, 73, 75, 77}, {"Low", "Medium", "High", "Ultra"}, q.preset,
                  [](int i) { GraphicsQuality::set(GraphicsQuality::preset(i, GraphicsQuality::settings())); });
    std::string adapter;
    // Fills in the adapter's description as well as returning the preset; both go into the help
    // text further down. The first call in a run does the detecting and later windows get the kept
    // answer.
    const int detected = detectedPreset(adapter);
    const std::string detectedName = GraphicsQuality::presetName(detected);
    if (UiButton* autoDetect = findButton(l, 11280)) {
        autoDetect->setText("Auto-detect");
        // The detected preset is kept by value, so a press needs no second look at the adapter.
        // The settings it is combined with are read at the press, not now.
        autoDetect->onPress = [detected] {
            GraphicsQuality::set(GraphicsQuality::preset(detected, GraphicsQuality::settings()));
        };
    }
    setTextOf(l, 11281, "Recommended here: " + detectedName);
    setTextOf(l, 11284, "Shadow quality");
    // This handler and those of the next four rows change one field through editQuality. Because
    // refreshPages reads the result back, a changed preset shows in the Preset row without any
    // code here.
    bindChoiceRow(l, 2, {85, 87, 89, 91}, {"Low", "Medium", "High", "Ultra"}, q.shadowquality,
                  [](int i) { editQuality([i](GraphicsQuality::Settings& s) { s.shadowquality = i; }); });
    setTextOf(l, 11294, "Shadow range");
    bindChoiceRow(l, 2, {95, 97, 99, 101}, {"Near", "Medium", "Far", "Farthest"}, q.shadowrange,
                  [](int i) { editQuality([i](GraphicsQuality::Settings& s) { s.shadowrange = i; }); });
    setTextOf(l, 11304, "Animals and guests");
    bindChoiceRow(l, 2, {105, 107, 109}, {"Off", "Simple", "Full"}, q.creatureshadows,
                  [](int i) { editQuality([i](GraphicsQuality::Settings& s) { s.creatureshadows = i; }); });
    setTextOf(l, 11312, "Lamp light");
    bindChoiceRow(l, 2, {113, 115, 117}, {"Low", "Medium", "High"}, q.lampquality,
                  [](int i) { editQuality([i](GraphicsQuality::Settings& s) { s.lampquality = i; }); });
    setTextOf(l, 11320, "Lighting on");
    // Position 0 is the graphics card, the value refreshPages tests for when it writes the line
    // about where the lighting is worked out.
    bindChoiceRow(l, 2, {121, 123}, {"Graphics card", "Processor"}, q.lightingdevice,
                  [](int i) { editQuality([i](GraphicsQuality::Settings& s) { s.lightingdevice = i; }); });

    // The four ticks and their captions fill 11271 to 11278 without a gap; the heading is added so
    // that it shows the same help.
    std::vector<int> presetIds = idRange(11271, 11278);
    presetIds.push_back(11270);
    setHelpText(*this, presetIds,
                "Sets the day and night lighting's settings below together. Low and Medium for laptops and "
                "integrated graphics, High for a graphics card (the lighting as it always was), Ultra for a fast "
                "one. Change one below and the preset is Custom.");
    setHelpText(*this, {11280, 11281},
                "Picks the preset for this PC's graphics: " + adapter + " - " + detectedName + ".");
    // Takes the list by value, so it can add the heading's id to a range and hand it back in one
    // expression.
    auto withLabel = [](std::vector<int> ids, int label) {
        ids.push_back(label);
        return ids;
    };
    setHelpText(*this, withLabel(idRange(11285, 11292), 11284),
                "How sharp the sun's shadows are, and their soft edges. Low: coarse with hard edges. Ultra: the "
                "sharpest. Cost: medium (the processor, and the graphics card's memory).");
    setHelpText(*this, withLabel(idRange(11295, 11302), 11294),
                "How many buildings, trees and rocks around the view cast shadows and are lit in 3D - in a big "
                "zoo, the furthest go without. Cost: high in big zoos (the processor as you move around; Farthest "
                "the graphics card too).");
    setHelpText(*this, withLabel(idRange(11305, 11310), 11304),
                "Animals', guests' and keepers' light. Full: their shadows, and lit in 3D by the sun and lamps. "
                "Simple: their shadows only. Off: neither. Cost: high in a busy zoo (the processor).");
    setHelpText(*this, withLabel(idRange(11313, 11318), 11312),
                "How finely the lamps' pools of light are worked out at night, and how many lamps count (32, 64 or "
                "96). Cost: low (the processor, as lamps are placed).");
    setHelpText(*this, withLabel(idRange(11321, 11324), 11320),
                "Where the light on buildings and the ground's shadows are worked out. The graphics card is faster "
                "on most PCs; on some laptops, whose graphics share the processor's power, the processor can be.");
}

} // namespace kx1
