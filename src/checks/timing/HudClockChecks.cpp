// The HUD clock checks: the 24-hour clock beside the calendar in the date strip. They look at the strip with
// every switch off, with each switch that brings the clock up, at other window sizes and interface scales and
// with the day of the month in front, compare the pictures pixel for pixel where the base game's strip must
// stay as it was, and put every setting back.

#include "checks/CheckKit.h"
#include "checks/timing/HudChecks.h"
#include "foundation/CheckLog.h"
#include "foundation/Extras.h"
#include "foundation/IniReader.h"
#include "foundation/ResourceManager.h"
#include "gamescreen/UiGameScreen.h"
#include "lighting/TimeOfDay.h"
#include "platform/FileReplace.h"
#include "ui/FontManager.h"
#include "ui/UiLayout.h"
#include "ui/UiScale.h"
#include "ui/UiText.h"
#include "world/World.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace kx1 {

namespace {

using namespace hudcheck;

// Drives the date strip through a fixed series of states and compares what was drawn with a
// baseline taken at the start. Each step changes settings, takes a shot, and only then reads texts
// and rectangles, because these are as last drawn. Later steps lean on earlier ones: the baseline
// text and rectangles serve to the end, and the pictures saved by the first steps are loaded again
// for the border, hash and strip comparisons. Verdicts gather in one log that is saved repeatedly,
// and a guard puts the settings and the pause back.
constexpr int kDate = 1030, kCash = 1016, kPause = 1071, kPlay = 1072;

bool allDigits(const std::string& s) {
    return !s.empty() && std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// The first frame of each view of the strip's art as "native-date-art.png"; a later view replaces an earlier.
void saveDateArt(Animation* animation, const std::string& outDir) {
    if (!animation)
        return;
    std::vector<std::string> views;
    for (const auto& [name, frames] : animation->sources)
        views.push_back(name);
    // Every view is written to the same file, so sorting the names settles which picture remains,
    // whatever order the sources are walked in.
    std::sort(views.begin(), views.end());
    for (const std::string& view : views)
        if (SDL_Surface* picture = animation->frameSurface(view, 0))
            IMG_SavePNG(picture, (outDir + "/native-date-art.png").c_str());
}

// The width of the date's border: the "border" of the date's section in the layout the HUD was built from; 0
// without one.
int dateBorder(const UiGameScreen* screen) {
    const IniReader* ini = screen && screen->hudLayout ? screen->hudLayout->ini : nullptr;
    if (!ini)
        return 0;
    for (const auto& [name, keys] : ini->getSections()) {
        const auto id = keys.find("id");
        // The section is found by the number its id starts with, not by its name. The first match
        // answers, with 0 when it has no border key.
        if (id != keys.end() && UiElement::leadingNumber(id->second) == kDate)
            return ini->getIntOr(name, "border", 0);
    }
    return 0;
}

// The verdict on a dated strip: the day text inside its well and clear of the round button.
bool datedLabelFits(const SDL_Rect& well, const SDL_Rect& label, const SDL_Rect& button) {
    // Right edges are exclusive, so touching is allowed. With a button at 10 of width 24 and a
    // well from 20 to 120, a label at 40 may be 80 wide but not 81. Empty boxes fail, so a label
    // that was not drawn cannot pass.
    return well.w > 0 && label.w > 0 && label.x >= button.x + button.w && label.x + label.w <= well.x + well.w;
}

} // namespace

// Returns 1 when a check fails, the options checks fail or a report write fails. A missing world
// or screen is itself a failed check, reported before anything is changed. Without a renderer
// there is no window to resize, and the window steps are skipped.
int runHudClockChecks(World* world, UiGameScreen* screen, ResourceManager* resources, SDL_Renderer* renderer,
                      const std::string& outDir, const HudSettings& settings,
                      const std::function<void(const char*)>& shot, const std::function<void(bool)>& setPausedFn) {
    const std::string reportPath = outDir + "/clock-checks.txt";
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
    auto setClock = [&](bool on) {
        if (settings.clockSwitch)
            *settings.clockSwitch = on;
    };
    auto setWidescreen = [&](bool on) {
        if (settings.widescreen)
            *settings.widescreen = on;
    };
    auto text = [&](int id) { return hudText(screen, id); };
    auto rect = [&](int id) { return hudRect(screen, id); };
    // Presses 12 pixels in from the button's left edge, halfway down, and returns the screen's
    // answer. The checks expect that answer to be the button's own id.
    auto pressHudButton = [&](int id) {
        const SDL_Rect r = rect(id);
        Input press;
        press.category = InputCategory::Mouse;
        press.kind = InputKind::LeftDown;
        press.x = press.x2 = r.x + 12;
        press.y = press.y2 = r.y + r.h / 2;
        return screen ? screen->input(std::vector<Input>{press}) : 0;
    };
    auto update = [&](float dt) {
        if (world)
            world->update(SDL_GetKeyboardState(nullptr), dt, -1.0f);
    };
    // This and the two lambdas below use world without a test, so they may be called only after
    // the null check that follows them.
    auto hour = [&]() -> double& { return world->lightingHour(); };
    auto clockSeconds = [&] { return world->worldClock; };
    auto preparedHour = [&] { return world->lighting.hour; };

    if (!world || !screen) {
        check(false, "a zoo and its game screen to check");
        save();
        return 1;
    }

    // 1. Set-up: everything off at 800 x 600, paused.
    SDL_Window* window = renderer ? SDL_RenderGetWindow(renderer) : nullptr;
    // Must be made before the first setting changes, since it keeps the values it finds at that
    // moment.
    SavedHud saved(world, window, settings);
    // Every way out puts the pause back too.
    auto putBack = [&] {
        saved.restore();
        setPaused(saved.paused());
    };
    // Declared after saved and therefore destroyed before it, so putBack still has a live object
    // to restore from.
    ScopeGuard guard(putBack);
    // The values found at the start, needed because steps 10 and 12 set these two flags themselves
    // and hand them back on the way, ahead of the final restore.
    const bool fastforward = ExtraFlags::fastforward, celebrations = ExtraFlags::celebrations;
    if (window)
        SDL_SetWindowSize(window, 800, 600);
    setWidescreen(false);
    configuredUiScale = 1.0f;
    ExtraFlags::daynight = false;
    setClock(false);
    setPaused(true);
    takeShot("clock-original-off");
    // The baseline for the rest of the run: D is the calendar text without a clock, and later
    // texts are expected to be D alone, D followed by three spaces and a time, or a day in front
    // of D.
    const std::string D = text(kDate);
    const SDL_Rect R1030 = rect(kDate), R1072 = rect(kPlay), R1016 = rect(kCash);

    // 2. The rectangles.
    for (int id : {1030, 1035, 1037, 1071, 1072}) {
        const SDL_Rect r = rect(id);
        log.report << "RECT " << id << ' ' << r.x << ' ' << r.y << ' ' << r.w << ' ' << r.h << '\n';
    }
    // 3. The strip's own art.
    if (resources)
        saveDateArt(resources->ownAnimation("ui/main/backgnd3/backgnd3"), outDir);

    // 4. The calendar alone and the clock's format.
    check(!D.empty() && D.find(':') == std::string::npos, "original calendar without clock when off");
    // Minutes are cut off, not rounded: 23.999 hours is 23 hours and 59.94 minutes and must read
    // 23:59. A full 24 hours wraps to 00:00.
    check(clockText(0.0) == "00:00" && clockText(23.999) == "23:59" && clockText(24.0) == "00:00",
          "24-hour formatting and midnight rollover");
    save();

    // 5. The clock at the hours of the sky.
    ExtraFlags::daynight = true;
    setClock(true);
    // Midnight comes last on purpose: step 6 reads the date rectangle as this loop left it and
    // pairs it with clock-00-00.png. The 18.5 pass makes clock-18-30.png, which step 15 cuts from,
    // so dropping either hour breaks a later step.
    for (double h : {12.0, 18.5, 23.999, 0.0}) {
        hour() = h;
        const std::string shown = clockText(h);
        // A colon is left out of the file name: "18:30" is split into "18" and "30" and gives
        // clock-18-30.
        takeShot("clock-" + shown.substr(0, 2) + "-" + shown.substr(3));
        const SDL_Rect r = rect(kDate), m = rect(kCash), p = rect(kPlay);
        // The expected time comes from the hour in the world's lighting after the shot, not from
        // h, so the text is held against what the sky was prepared with.
        check(text(kDate) == D + "   " + clockText(preparedHour()), "HUD date/time matches the actual sky at " + shown);
        // The strip grows towards the money, so its right edge may reach the money's left edge but
        // not pass it. 600 is the window height set in step 1.
        check(r.x >= 0 && r.y >= 0 && r.y + r.h <= 600 && r.x + r.w <= m.x, "clock stays on-screen and clear of money");
        check(r.y == R1030.y && r.h == R1030.h && m.y == R1016.y,
              "single-line clock and money retain the original baseline and height");
        // Probes the middle of the widened strip, three pixels below its top, where a click must
        // count as being on the HUD.
        check(screen && screen->isOverWindow(r.x + r.w / 2, r.y + 3),
              "extended clock blocks map placement underneath it");
        check(sameRect(p, R1072), "pause/play hit area is not resized");
    }
    save();

    // 6. The border of the widened strip against the base game's.
    {
        const Picture P0 = loadRgba(outDir + "/clock-original-off.png");
        const Picture P1 = loadRgba(outDir + "/clock-00-00.png");
        const int B = dateBorder(screen);
        const SDL_Rect C = rect(kDate);
        log.report << "EXTENDED " << C.x << ' ' << C.y << ' ' << C.w << ' ' << C.h << '\n';
        // L and T are the outer left and top of the border, E0 and E1 the exclusive right edges
        // before and after widening. With x 200, width 100 and border 4, E0 is 304; widened to
        // 150, E1 is 354, and the last column, 353, is compared with 303.
        const int L = R1030.x - B, T = R1030.y - B, E0 = R1030.x + R1030.w + B, E1 = C.x + C.w + B;
        // Both verdicts start false when a picture is missing, so a failed load is reported as a
        // failed comparison.
        bool lip = P0 && P1, corner = lip;
        // A position outside either picture is a mismatch.
        auto same = [&](int x1, int y1, int x0, int y0) {
            uint32_t a = 0, b = 0;
            return pixelAt(P1.get(), x1, y1, a) && pixelAt(P0.get(), x0, y0, b) && a == b;
        };
        if (P0 && P1)
            for (int y = T; y <= T + 4; ++y) {
                // The lip is uniform along each row, so every column of the widened middle is
                // compared with one sample column of the old picture, L + 32. The 16 columns at
                // the left and 12 at the right are left out as corners.
                if (y >= T + 1 && y <= T + 3 && L + 16 < E1 - 12)
                    for (int x = L + 16; x < E1 - 12 && lip; ++x)
                        lip = same(x, y, L + 32, y);
                // The right corner moves with the edge, so columns are counted back from each
                // picture's own right edge.
                for (int k = 1; k <= 12 && corner; ++k)
                    corner = same(E1 - k, y, E0 - k, y);
            }
        check(lip, "extended upper lip remains straight with no stretched corner");
        check(corner, "extended right upper corner retains the native border pixels");
    }

    // 7. A large balance beside the clock.
    if (auto* cash = screen ? dynamic_cast<UiText*>(screen->find(kCash)) : nullptr) {
        // The real balance text is put back at the end of the block, as later shots show the same
        // element.
        const std::string kept = cash->getText();
        cash->setText("$100,000,000");
        takeShot("clock-large-balance");
        int w = 0;
        if (FontManager* fonts = resources ? resources->fontManager() : nullptr)
            fonts->textSize(fonts->renderText(renderer, 1017, cash->getText(), 0xFF53DB53u, 1018, true), &w, nullptr);
        const SDL_Rect m = rect(kCash), r = rect(kDate);
        check(w <= m.w && r.x + r.w <= m.x, "large balance fits beside the clock without wrapping");
        cash->setText(kept);
    }
    save();

    // 8. Pause and Play still take their presses.
    check(pressHudButton(kPlay) == kPlay, "native Play input remains available with clock");
    // The pause state is set through the caller's callable, so the next press starts from a known
    // state whatever the Play press did.
    setPaused(false);
    takeShot("clock-running");
    check(pressHudButton(kPause) == kPause, "native Pause input remains available with clock");
    setPaused(true);

    // 9. The clock stands while paused and follows the world clock while running.
    hour() = -1.0;
    // From here the expected time comes from the world clock instead of an hour set by hand. The
    // paused second must leave it exactly equal, and the running half second must move it on.
    const double t0 = clockSeconds();
    update(1.0f);
    takeShot("clock-paused");
    check(clockSeconds() == t0, "paused zoo holds its visual clock");
    setPaused(false);
    update(0.5f);
    takeShot("clock-live");
    setPaused(true);
    // Works out the time anew at each call, so it must be called after the update and shot whose
    // text it is compared with.
    auto clockLine = [&] { return D + "   " + clockText(cycleHour(clockSeconds())); };
    check(clockSeconds() > t0 && text(kDate) == clockLine(), "running clock follows saved world time");
    save();

    // 10. Which switch keeps the clock up.
    setClock(false);
    // The day/night flag is still on from step 5, so it alone has to keep the clock up, showing
    // the hour set here.
    hour() = 0.0;
    takeShot("clock-kept-night");
    check(text(kDate) == D + "   00:00" && ExtraFlags::daynight && preparedHour() == 0.0,
          "the day/night cycle keeps the clock shown with its own switch off");
    // The set hour stays at 0.0, yet the checks that follow expect world time: with the day/night
    // cycle off, the hand-set hour must not be what the clock shows.
    ExtraFlags::fastforward = true;
    ExtraFlags::daynight = false;
    takeShot("clock-kept-speed");
    check(text(kDate) == clockLine(), "the speed control keeps the clock when the day/night cycle goes off");
    ExtraFlags::fastforward = false;
    takeShot("clock-hidden");
    check(text(kDate) == D, "the clock goes with the last switch that showed it");
    ExtraFlags::fastforward = fastforward;
    ExtraFlags::daynight = false;
    setClock(true);
    takeShot("clock-without-lighting");
    check(text(kDate) == clockLine(), "clock works independently with the original daylight rendering");
    setPaused(false);
    // The update comes before the shot, because the strip's text changes only when it is drawn
    // again.
    update(30.0f);
    takeShot("clock-without-lighting-running");
    check(text(kDate) == clockLine(), "clock advances with lighting off instead of using a stale prepared hour");
    save();

    // 11. Everything off again.
    setPaused(true);
    setClock(false);
    // The last mouse event was a press on a button. This motion is sent before the shot that step
    // 13 compares with the first picture byte for byte.
    if (screen) {
        Input away;
        away.category = InputCategory::Mouse;
        away.kind = InputKind::Motion;
        screen->input(std::vector<Input>{away});
    }
    takeShot("clock-restored-off");
    {
        const SDL_Rect r = rect(kDate), m = rect(kCash);
        check(text(kDate) == D && sameRect(r, R1030), "switching off restores original calendar and geometry");
        check(m.x == R1016.x && m.w == R1016.w, "money remains in its original position");
    }

    // 12. The day of the month in front of the date.
    ExtraFlags::celebrations = true;
    takeShot("clock-celebrations");
    {
        const std::string T = text(kDate);
        // For a day of 7 the space is at index 1, for 17 at index 2, and what follows it must be
        // D. Without a space the first test fails and the rest is not evaluated.
        const size_t space = T.find(' ');
        check((space == 1 || space == 2) && allDigits(T.substr(0, space)) && T.substr(space + 1) == D,
              "celebrations on: the date is the day, then the original's month and year");
    }
    struct DatedCase {
        const char* name;
        bool fastforward, clock;
    };
    // The four cases are every pairing of the speed control and the clock switch. The day/night
    // flag has been off since step 10, so it does not bring the clock up in the cases meant to be
    // without it.
    for (const DatedCase& c :
         {DatedCase{"clock-celebrations-date", false, false}, DatedCase{"clock-celebrations-time", false, true},
          DatedCase{"clock-celebrations-speed", true, false}, DatedCase{"clock-celebrations-both", true, true}}) {
        ExtraFlags::fastforward = c.fastforward;
        setClock(c.clock);
        hour() = 7.1;
        takeShot(c.name);
        const SDL_Rect well = screen ? screen->clockBox : SDL_Rect{};
        const SDL_Rect label = screen ? screen->dateTextBox : SDL_Rect{};
        // The round button differs by state: the speed control when fast-forward is on, otherwise
        // Play while paused and Pause while running.
        const SDL_Rect button = ExtraFlags::fastforward  ? (screen ? screen->speedControlBox() : SDL_Rect{})
                                : world && world->paused ? rect(kPlay)
                                                         : rect(kPause);
        log.report << "DATED " << c.name << " well " << well.x << ' ' << well.w << " text " << label.x << ' ' << label.w
                   << " button " << button.x << ' ' << button.w << '\n';
        check(datedLabelFits(well, label, button),
              std::string("celebrations: the dated label sits inside its well, clear of the round button (") + c.name +
                  ")");
    }
    setClock(false);
    ExtraFlags::fastforward = fastforward;
    // Clears the hour set by the cases above, so it does not carry over into the next shot.
    hour() = -1.0;
    ExtraFlags::celebrations = false;
    takeShot("clock-celebrations-off");
    check(text(kDate) == D, "celebrations off: the original's date, no day");
    ExtraFlags::celebrations = celebrations;
    save();

    // 13. The pause button and the date exactly as they were.
    {
        SDL_Rect U{};
        // The area comes from the baseline rectangles and is used for both pictures, so the hashes
        // cover the same pixels.
        SDL_UnionRect(&R1072, &R1030, &U);
        const uint64_t before = pictureHash(outDir + "/clock-original-off.png", U, true);
        const uint64_t after = pictureHash(outDir + "/clock-restored-off.png", U, true);
        // Two pictures that both failed to load would hash to 0 and look equal, hence the test
        // against 0.
        check(before != 0 && before == after, "feature off restores exact original pause/date pixels");
    }

    // 14. Other window sizes and interface scales.
    ExtraFlags::daynight = true;
    setClock(true);
    hour() = 18.5;
    struct Size {
        const char* name;
        int w, h;
        bool widescreen;
        float scale;
    };
    // Each size is shot twice, first with celebrations as found, then with the day forced on. The
    // boxes are read after the second shot because they follow the text last drawn.
    for (const Size& s :
         {Size{"clock-small-ui", 800, 600, true, 0.75f}, Size{"clock-widescreen", 1280, 720, true, 1.0f},
          Size{"clock-double-ui", 1600, 1200, true, 2.0f}, Size{"clock-centred", 1280, 720, false, 1.0f}}) {
        if (window)
            SDL_SetWindowSize(window, s.w, s.h);
        configuredUiScale = s.scale;
        setWidescreen(s.widescreen);
        takeShot(s.name);
        check(text(kDate) == D + "   18:30", std::string("clock at ") + s.name);
        const bool kept = ExtraFlags::celebrations;
        ExtraFlags::celebrations = true;
        takeShot(std::string(s.name) + "-dated");
        const SDL_Rect label = screen ? screen->dateTextBox : SDL_Rect{};
        const SDL_Rect well = screen ? screen->clockBox : SDL_Rect{};
        const SDL_Rect p = rect(kPlay);
        check(label.w > 0 && label.x >= p.x + p.w && label.x + label.w <= well.x + well.w,
              std::string("celebrations: the dated label clear of the button at ") + s.name);
        ExtraFlags::celebrations = kept;
    }
    save();

    // 15. The base game's strip cut out of two shots.
    for (const auto& [source, target] :
         {std::pair{"clock-original-off.png", "original-strip.png"}, std::pair{"clock-18-30.png", "clock-strip.png"}}) {
        Picture from(IMG_Load((outDir + "/" + source).c_str()));
        Picture strip(SDL_CreateRGBSurfaceWithFormat(0, 320, 40, 32, SDL_PIXELFORMAT_RGBA32));
        bool ok = from && strip;
        if (ok) {
            // Turns blending off so the pixels are copied as they are, alpha included, and not
            // mixed with the empty target.
            SDL_SetSurfaceBlendMode(from.get(), SDL_BLENDMODE_NONE);
            // The bottom 40 rows of an 800 x 600 picture, which is why both sources come from
            // steps 1 and 5, before step 14 changes the window.
            SDL_Rect area{165, 560, 320, 40};
            ok = SDL_BlitSurface(from.get(), &area, strip.get(), nullptr) == 0 &&
                 IMG_SavePNG(strip.get(), (outDir + "/" + target).c_str()) == 0;
        }
        check(ok, std::string("native status strip capture ") + target);
    }

    // 16. Everything back, then the options window's own checks.
    guard.dismiss();
    putBack();
    log.addStage(runOptionsChecksOnACopy(renderer, resources, outDir));
    log.report << "Rendered using native font " << (resources ? resources->getString(1017) : std::string())
               << ". Only the private test settings were exercised; no saves written.\n";
    // Saved once more, since the options result and the closing line were added after the last
    // save.
    save();
    if (!written)
        SDL_Log("[HudClockChecks] can't write %s", reportPath.c_str());
    return log.result() != 0 || !written ? 1 : 0;
}

} // namespace kx1
