// The speed HUD checks: the speed control beside the Pause button while the fast-forward switch is on. They
// check where it sits and what it blocks, its hover and pressed looks, that each click reaches the game speed
// and nothing else, that Pause, Play and the options window keep their own behaviour, an approved picture of
// its face when one is given, and that switching it off gives back the base game's transport bar pixel for
// pixel.

#include "checks/CheckKit.h"
#include "checks/timing/HudChecks.h"
#include "foundation/CheckLog.h"
#include "foundation/Extras.h"
#include "foundation/ResourceManager.h"
#include "gamescreen/UiGameScreen.h"
#include "gamescreen/UiOptions.h"
#include "platform/FileReplace.h"
#include "render/RenderScale.h"
#include "ui/FontManager.h"
#include "ui/UiScale.h"
#include "ui/UiText.h"
#include "world/World.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

namespace kx1 {

namespace {

using namespace hudcheck;

constexpr int kDate = 1030, kCash = 1016, kPause = 1071, kPlay = 1072;

struct TextureFree {
    void operator()(SDL_Texture* t) const { SDL_DestroyTexture(t); }
};
using TexturePtr = std::unique_ptr<SDL_Texture, TextureFree>;

// A pixel as R, G, B, A in the picture's own format; false outside the picture or its buffer.
bool readRgba(const SDL_Surface* s, int x, int y, SDL_Color& c) {
    if (!s || !s->pixels || !s->format || x < 0 || y < 0 || x >= s->w || y >= s->h)
        return false;
    const int bytes = s->format->BytesPerPixel;
    if (bytes < 1 || bytes > 4 || s->pitch < s->w * bytes)
        return false;
    const auto* p =
        static_cast<const uint8_t*>(s->pixels) + static_cast<size_t>(y) * s->pitch + static_cast<size_t>(x) * bytes;
    uint32_t value = 0;
    switch (bytes) {
    case 1:
        value = p[0];
        break;
    case 2:
        value = uint32_t(p[0]) | uint32_t(p[1]) << 8;
        break;
    case 3:
        value = SDL_BYTEORDER == SDL_LIL_ENDIAN ? uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16
                                                : uint32_t(p[2]) | uint32_t(p[1]) << 8 | uint32_t(p[0]) << 16;
        break;
    default:
        value = *reinterpret_cast<const uint32_t*>(p);
    }
    SDL_GetRGBA(value, s->format, &c.r, &c.g, &c.b, &c.a);
    return true;
}

struct ReferenceResult {
    bool rendered = false;
    int pixels = 0, difference = 0;
};

// Draws the approved picture of the face into an 800 x 600 target where the control's face sits at 2x and
// compares its opaque pixels with the shot. The renderer's target, viewport, clip and scale are put back.
ReferenceResult compareReference(SDL_Renderer* renderer, const std::string& referencePath, const std::string& outDir) {
    ReferenceResult result;
    Picture A(IMG_Load(referencePath.c_str()));
    Picture B(IMG_Load((outDir + "/speed-clock-running.png").c_str()));
    TexturePtr face(renderer && A ? SDL_CreateTextureFromSurface(renderer, A.get()) : nullptr);
    TexturePtr target(
        renderer ? SDL_CreateTexture(renderer, SDL_PIXELFORMAT_RGBA8888, SDL_TEXTUREACCESS_TARGET, 800, 600) : nullptr);
    Picture O(SDL_CreateRGBSurfaceWithFormat(0, 800, 600, 32, SDL_PIXELFORMAT_RGBA32));
    if (!face || !target || !O || !B)
        return result;

    SDL_Texture* savedTarget = RenderScale::getRenderTarget(renderer);
    SDL_Rect savedViewport{}, savedClip{};
    RenderScale::getViewport(renderer, &savedViewport);
    RenderScale::getClipRect(renderer, &savedClip);
    const bool clipped = RenderScale::clipEnabled(renderer);
    float sx = 1, sy = 1;
    RenderScale::getScale(renderer, &sx, &sy);

    RenderScale::setRenderTarget(renderer, target.get());
    RenderScale::setViewport(renderer, nullptr);
    RenderScale::setClipRect(renderer, nullptr);
    RenderScale::setScale(renderer, 1, 1);
    SDL_SetRenderDrawColor(renderer, 0, 0, 0, 0);
    SDL_RenderClear(renderer);
    SDL_SetTextureBlendMode(face.get(), SDL_BLENDMODE_NONE);
    SDL_SetTextureScaleMode(face.get(), SDL_ScaleModeLinear);
    const SDL_FRect at{167.9558f, 563.5359f, 59.6685f, 36.4641f};
    RenderScale::renderTextureRectF(renderer, face.get(), nullptr, &at);
    result.rendered = RenderScale::readPixels(renderer, nullptr, O->format->format, O->pixels, O->pitch) == 0;
    if (result.rendered)
        IMG_SavePNG(O.get(), (outDir + "/speed-approved-reference-render.png").c_str());

    RenderScale::setRenderTarget(renderer, savedTarget);
    RenderScale::setScale(renderer, sx, sy);
    RenderScale::setViewport(renderer, &savedViewport);
    RenderScale::setClipRect(renderer, clipped ? &savedClip : nullptr);

    if (!result.rendered)
        return result;
    for (int y = 566; y <= 599; ++y)
        for (int x = 170; x <= 225; ++x) {
            SDL_Color o{}, b{};
            if (!readRgba(O.get(), x, y, o) || o.a < 254)
                continue;
            ++result.pixels;
            // A face pixel the shot does not have is as far off as can be.
            const int d = readRgba(B.get(), x, y, b)
                              ? std::max({std::abs(o.r - b.r), std::abs(o.g - b.g), std::abs(o.b - b.b)})
                              : 255;
            result.difference = std::max(result.difference, d);
        }
    return result;
}

} // namespace

int runSpeedHudChecks(World* world, UiGameScreen* screen, ResourceManager* resources, SDL_Renderer* renderer,
                      const std::string& outDir, const HudSettings& settings,
                      const std::function<void(const char*)>& shot, const std::function<void(bool)>& setPausedFn,
                      const std::function<float()>& syncSpeed) {
    const std::string reportPath = outDir + "/speed-hud-checks.txt";
    CheckLog log;
    bool written = true;
    // The report is written again after each stage, so a run that stops keeps what it found.
    auto save = [&] { written = platform::replaceFileContents(reportPath, log.report.str()) && written; };
    auto check = [&](bool ok, const std::string& text) { log.check(ok, text); };
    auto takeShot = [&](const std::string& name) {
        if (shot)
            shot(name.c_str());
    };
    auto setPaused = [&](bool on) {
        if (setPausedFn)
            setPausedFn(on);
    };
    auto speed = [&] { return syncSpeed ? syncSpeed() : 1.0f; };
    auto setClock = [&](bool on) {
        if (settings.clockSwitch)
            *settings.clockSwitch = on;
    };
    auto setWidescreen = [&](bool on) {
        if (settings.widescreen)
            *settings.widescreen = on;
    };
    auto rect = [&](int id) { return hudRect(screen, id); };
    auto speedBox = [&] { return screen->speedControlBox(); };
    auto sendMouse = [&](SDL_Point at, int kind) {
        Input e;
        e.category = InputCategory::Mouse;
        e.kind = kind;
        e.x = e.x2 = at.x;
        e.y = e.y2 = at.y;
        return screen->input(std::vector<Input>{e});
    };
    auto click = [&](SDL_Point at) {
        const int answer = sendMouse(at, InputKind::LeftDown);
        sendMouse(at, InputKind::LeftUp);
        return answer;
    };
    auto mouseAway = [&] { sendMouse({0, 0}, InputKind::Motion); };
    // Two shots agree over a rectangle; a picture that is missing agrees with nothing.
    auto sameShots = [&](const std::string& a, const std::string& b, const SDL_Rect& r) {
        const uint64_t ha = pictureHash(outDir + "/" + a + ".png", r, false);
        return ha != 0 && ha == pictureHash(outDir + "/" + b + ".png", r, false);
    };
    auto largeCash = [&](const char* shotName, const std::function<bool(int, const SDL_Rect&)>& fits,
                         const char* text) {
        auto* cash = dynamic_cast<UiText*>(screen->find(kCash));
        if (!cash)
            return;
        const std::string kept = cash->getText();
        cash->setText("$100,000,000");
        takeShot(shotName);
        int w = 0;
        if (FontManager* fonts = resources ? resources->fontManager() : nullptr)
            fonts->textSize(fonts->renderText(renderer, 1017, cash->getText(), 0xFF53DB53u, 1018, true), &w, nullptr);
        check(fits(w, rect(kCash)), text);
        cash->setText(kept);
    };

    if (!world || !screen) {
        check(false, "a zoo and its game screen to check");
        log.report << "FAILURES " << log.failures << '\n';
        save();
        return 1;
    }

    // 1. Set-up: every switch off at 800 x 600, running.
    SDL_Window* window = renderer ? SDL_RenderGetWindow(renderer) : nullptr;
    SavedHud saved(world, window, settings);
    // Every way out puts the pause back too.
    auto putBack = [&] {
        saved.restore();
        setPaused(saved.paused());
    };
    ScopeGuard guard(putBack);
    if (window)
        SDL_SetWindowSize(window, 800, 600);
    setWidescreen(false);
    configuredUiScale = 1.0f;
    ExtraFlags::fastforward = false;
    setClock(false);
    ExtraFlags::daynight = false;
    setPaused(false);
    mouseAway();
    speed();
    takeShot("speed-original-settle");
    mouseAway();
    takeShot("speed-original");
    const SDL_Rect R1030 = rect(kDate), R1016 = rect(kCash), P = rect(kPause);

    // 2. Without the switch there is no control.
    check(speedBox().w == 0, "off has no speed hit target");
    setClock(true);
    takeShot("speed-clock-original");
    setClock(false);

    // 3. With it the control sits on the Pause button's right.
    ExtraFlags::fastforward = true;
    speed();
    takeShot("speed-1x");
    const SDL_Rect S = speedBox();
    check(S.w > 0 && S.h > 0 && S.x > P.x + P.w / 2 && S.x <= P.x + P.w, "speed target attaches to Pause on its right");
    check(screen->isOverUi(centre(S).x, centre(S).y), "speed target blocks map placement");
    save();

    // 4. Hovering.
    mouseAway();
    sendMouse(centre(S), InputKind::Motion);
    takeShot("speed-hover-from-world");
    sendMouse(centre(rect(kPause)), InputKind::Motion);
    takeShot("speed-pause-hover");
    sendMouse(centre(S), InputKind::Motion);
    takeShot("speed-hover-from-pause");
    check(sameShots("speed-hover-from-world", "speed-hover-from-pause", P),
          "moving from Pause onto Speed clears the native Pause hover");
    mouseAway();

    // 5. Each click takes the next speed and does nothing else.
    for (int v : {2, 5, 1}) {
        const int answer = click(centre(speedBox()));
        check(answer == 0 && speed() == static_cast<float>(v),
              "positioned click reaches production " + std::to_string(v) + "x without another HUD action");
        check(!world->paused, "speed click does not pause a running zoo");
        sendMouse({0, 0}, InputKind::Motion);
        takeShot("speed-" + std::to_string(v) + "x");
    }

    // 6. The three faces differ.
    {
        const uint64_t a = pictureHash(outDir + "/speed-1x.png", S, false);
        const uint64_t b = pictureHash(outDir + "/speed-2x.png", S, false);
        const uint64_t c = pictureHash(outDir + "/speed-5x.png", S, false);
        check(a != 0 && b != 0 && c != 0 && a != b && b != c && a != c,
              "three speed states have distinct visible icons");
    }
    save();

    // 7. Pause and Play beside the control.
    setPaused(true);
    click(centre(speedBox()));
    speed();
    sendMouse({0, 0}, InputKind::Motion);
    takeShot("speed-paused-2x");
    check(world->paused && screen->hudSpeed == 2, "changing speed while paused keeps pause");
    check(click(centre(rect(kPlay))) == kPlay, "native Play still receives its own click");
    setPaused(false);
    check(speed() == 2.0f, "resuming keeps the selected speed");
    check(click(centre(rect(kPause))) == kPause, "native Pause still receives its own click");
    setPaused(true);
    check(speed() == 2.0f, "pausing keeps the selected speed");
    save();

    // 8. The options window over the control takes the click.
    if (screen->optionsWindow)
        screen->optionsWindow->open(true, 7);
    takeShot("speed-gameplay-options");
    click(centre(speedBox()));
    check(speed() == 2.0f, "modal options prevent clicking the speed control underneath");
    if (screen->optionsWindow)
        screen->optionsWindow->requestClose();
    takeShot("speed-options-closed");
    sendMouse({0, 0}, InputKind::Motion);
    {
        const SDL_Rect r = rect(kDate), m = rect(kCash);
        check(r.y == R1030.y && r.h == R1030.h && m.y == R1016.y,
              "calendar and cash retain their native baseline and text height");
    }

    // 9. The clock beside the control.
    setClock(true);
    sendMouse({0, 0}, InputKind::Motion);
    takeShot("speed-clock");
    setPaused(false);
    sendMouse({0, 0}, InputKind::Motion);
    takeShot("speed-clock-running");
    save();

    // 10. The approved picture of the face, when one is given.
    if (const char* reference = std::getenv("KX_SPEED_APPROVED_REFERENCE")) {
        const ReferenceResult r = compareReference(renderer, reference, outDir);
        log.report << "REFERENCE pixels " << r.pixels << " maximum channel difference " << r.difference << '\n';
        check(r.rendered && r.pixels > 1000,
              "approved external component reference loads and covers the complete face");
        check(r.rendered && r.pixels > 1000 && r.difference <= 3,
              "rendered 2x face rim and arrows match approved source colours");
    }

    // 11. The pressed look.
    sendMouse(centre(S), InputKind::LeftDown);
    takeShot("speed-pressed");
    sendMouse(centre(S), InputKind::LeftUp);
    speed();
    sendMouse({0, 0}, InputKind::Motion);
    takeShot("speed-clock-5x");

    // 12. A large cash value.
    largeCash(
        "speed-large-cash", [](int w, const SDL_Rect& m) { return w <= m.w; },
        "large cash value fits the remaining money well");

    // 13. The strip with the clock.
    {
        const SDL_Rect r = rect(kDate), m = rect(kCash), s = speedBox();
        check(r.x + r.w <= m.x, "clock and cash do not overlap");
        check(s.x == S.x && s.y == S.y, "clock switch does not move the transport controls");
    }
    save();

    // 14. Off again: the base game's bar.
    ExtraFlags::fastforward = false;
    speed();
    setClock(false);
    setPaused(false);
    sendMouse({0, 0}, InputKind::Motion);
    takeShot("speed-restored");
    check(speed() == 1.0f && screen->hudSpeed == 1, "disabling control restores production normal speed");
    check(sameRect(rect(kDate), R1030) && sameRect(rect(kCash), R1016) && sameRect(rect(kPause), P),
          "disabling restores native date cash and Pause rectangles");
    check(sameShots("speed-original", "speed-restored", SDL_Rect{160, 566, 640, 34}),
          "off restores the full native transport bar pixel for pixel");

    // 15. Switching it on and off again and again.
    for (int i = 0; i < 3; ++i) {
        ExtraFlags::fastforward = true;
        speed();
        takeShot("speed-toggle-on");
        ExtraFlags::fastforward = false;
        speed();
        takeShot("speed-toggle-off");
    }
    check(sameRect(rect(kDate), R1030) && sameRect(rect(kCash), R1016),
          "repeated switches do not accumulate layout offsets");
    save();

    // 16. A wide window.
    if (window)
        SDL_SetWindowSize(window, 1280, 720);
    setWidescreen(true);
    ExtraFlags::fastforward = true;
    setClock(true);
    speed();
    sendMouse({0, 0}, InputKind::Motion);
    takeShot("speed-widescreen");
    {
        const SDL_Rect r = rect(kDate), m = rect(kCash), s = speedBox();
        check(s.w > 0 && r.x + r.w <= m.x && m.x + m.w <= 1280, "widescreen clock cash and speed fit without overlap");
    }

    // 17. The interface at twice the size.
    if (window)
        SDL_SetWindowSize(window, 1600, 1200);
    setWidescreen(false);
    configuredUiScale = 2.0f;
    takeShot("speed-scale-2x");
    check(speedBox().w > 0, "scaled HUD retains the speed target");

    // 18. The options window's own checks, then everything back.
    log.addStage(runOptionsChecksOnACopy(renderer, resources, outDir));
    guard.dismiss();
    putBack();
    speed();
    log.report << "FAILURES " << log.failures << '\n';
    save();
    if (!written)
        SDL_Log("[SpeedHudChecks] can't write %s", reportPath.c_str());
    return log.result() != 0 || !written ? 1 : 0;
}

} // namespace kx1
