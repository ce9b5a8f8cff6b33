// The options window's self-checks: real windows opened as from the main menu and from a zoo, nine pages
// drawn with the program's renderer and checked against the page layout rules the window depends on, and a
// picture of every page. One "PASS " or "FAIL " line per check in "options-checks.txt".

#include "foundation/CheckLog.h"
#include "foundation/Extras.h"
#include "foundation/IniReader.h"
#include "foundation/Settings.h"
#include "gamescreen/UiOptions.h"
#include "render/GraphicsQuality.h"
#include "render/RenderScale.h"
#include "render/Window.h"
#include "ui/UiButton.h"
#include "ui/UiLayout.h"
#include "ui/UiText.h"

#include <SDL.h>
#include <SDL_image.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>

namespace kx1 {

namespace {

void check(CheckLog& log, bool passed, const std::string& text) {
    writeCheckLine(log, text, passed);
}

bool positive(const SDL_Rect& r) {
    return r.w > 0 && r.h > 0;
}

// Looks at the horizontal extent alone; rectangles that merely touch do not overlap.
bool overlapX(const SDL_Rect& a, const SDL_Rect& b) {
    return a.x < b.x + b.w && b.x < a.x + a.w;
}

// The first row below the rectangle, so one that starts exactly there does not overlap it.
int bottom(const SDL_Rect& r) {
    return r.y + r.h;
}

// The 10-pixel rows a page scrolls by, as the checks count them.
int checkMaxScroll(const UiOptions& w) {
    // Gives the same rows as PageScroll::maxScroll, since 330 - 9 = 321: a height of 331 is 1 row,
    // 351 is 3. A change to the visible height there has to be made here too.
    return w.contentHeight >= 331 ? (w.contentHeight - 321) / 10 : 0;
}

// Counts only the extras of that page, in list order, because the ids of a page's switches and
// labels are numbered that way. An unknown name, or one on another page, gives -1.
int extraPosition(const std::string& name, int page) {
    int n = 0;
    for (const Extra& e : extras()) {
        if (extraPage(e.name) != page)
            continue;
        if (name == e.name)
            return n;
        ++n;
    }
    return -1;
}

// Points into the shared list, so a write through its flag changes the running setting.
Extra* findExtra(const std::string& name) {
    for (Extra& e : extras())
        if (name == e.name)
            return &e;
    return nullptr;
}

// Carries what both passes share. The log is held by reference and must outlive the object; it
// gathers the results of the menu pass and the zoo pass together.
class Run {
public:
    Run(SDL_Renderer* renderer, ResourceManager* resources, const std::string& folder, CheckLog& log)
        : renderer(renderer), resources(resources), folder(folder), log(log) {}

    // Runs one pass on a window of its own, which is destroyed at the end, so the second pass
    // starts from a fresh layout.
    void context(bool fromGame) {
        const std::string prefix = fromGame ? "zoo-" : "menu-";
        UiOptions w(resources);
        w.open(fromGame, 8);
        check(log, w.layout != nullptr, "options opens");
        if (!w.layout)
            return;
        // Page 0 is left out because it exists only in a game, and page 9 because its title
        // depends on a mod.
        for (int page : {8, 10, 7, 2, 1, 3, 4, 5, 6}) {
            w.showPage(page);
            // The page is drawn before it is checked, so that positions and picture both belong to
            // the page just chosen.
            frame(w);
            pageChecks(w, page, fromGame);
            capture(folder + "/options-" + prefix + optionsPageName(page) + ".png");
            if (page == 2) {
                const char* suffixes[] = {"", "2", "3", "4"};
                for (const char* s : suffixes) {
                    // Four steps of 150 add up to 600 at most, and scrollBy stops at the page's
                    // end. The -600 after the loop therefore returns to the top from wherever the
                    // steps ended.
                    w.scrollBy(150);
                    frame(w);
                    capture(folder + "/options-" + prefix + optionsPageName(page) + "-scrolled" + s + ".png");
                }
                w.scrollBy(-600);
            }
            // Presented after the pictures are taken, because the back buffer's content is not
            // dependable once it has been presented.
            RenderScale::renderPresent(renderer);
        }
    }

private:
    // Draws one frame from a known state: scale, viewport and clip left over from earlier drawing
    // would shift or cut the window, and the opaque black clear removes the previous page from the
    // picture.
    void frame(UiOptions& w) {
        RenderScale::setScale(renderer, 1, 1);
        RenderScale::setViewport(renderer, nullptr);
        RenderScale::setClipRect(renderer, nullptr);
        SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_NONE);
        SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
        SDL_RenderClear(renderer);
        SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
        const SDL_Rect area{0, 0, 800, 600};
        w.draw(renderer, &area, 0.0f, 0.0f);
    }

    // written turns true only if the surface was made, the pixels were read and the PNG was saved,
    // so one check covers all three. Surface and read use the same pixel format, so no conversion
    // is needed.
    void capture(const std::string& path) {
        bool written = false;
        if (SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 800, 600, 32, SDL_PIXELFORMAT_ARGB8888)) {
            const SDL_Rect all{0, 0, 800, 600};
            if (RenderScale::readPixels(renderer, &all, SDL_PIXELFORMAT_ARGB8888, surface->pixels, surface->pitch) == 0)
                written = IMG_SavePNG(surface, path.c_str()) == 0;
            SDL_FreeSurface(surface);
        }
        check(log, written, "capture " + path);
    }

    static bool hiddenOrMissing(UiLayout* l, int id) {
        UiElement* e = l->findElement(id);
        return !e || e->hidden;
    }

    // Checks the page last drawn. A missing element is logged as a failure and then guarded
    // against, so the remaining checks still run.
    void pageChecks(UiOptions& w, int page, bool fromGame) {
        UiLayout* l = w.layout;
        auto* mods = dynamic_cast<UiButton*>(l->findElement(9118));
        auto* updates = dynamic_cast<UiButton*>(l->findElement(9120));
        UiElement* done = l->findElement(9105);
        auto* title = dynamic_cast<UiText*>(l->findElement(9103));
        check(log, mods && updates && done && title, "separate Mods, Updates and Done controls");
        // The radio set of the tabs is not a tab: only a button for page 9 would be one.
        check(log, !dynamic_cast<UiButton*>(l->findElement(9119)), "Mod settings has no public tab");
        if (mods && updates && done) {
            // Reads the y key of the layout text rather than the drawn bounds, so the numbers do
            // not depend on where the window stands.
            auto y = [&](UiElement* e) { return w.pageScroll.layoutIni->getIntOr(e->name(), "y", -1); };
            // The expected gap of 34 is one tab step. A missing y makes it -1, which fails the
            // check instead of passing by chance.
            int gap = y(done) >= 0 && y(updates) >= 0 ? y(done) - y(updates) : -1;
            check(log,
                  updates->bounds().y >= bottom(mods->bounds()) && done->bounds().y >= bottom(updates->bounds()) &&
                      gap == 34,
                  "Updates directly above Done, below Mods");
            // 312 - 278 = 34: in a zoo the Mods tab sits one step lower than in the menu.
            check(log, y(mods) == (fromGame ? 312 : 278), "Mods keeps its existing slot");
        }
        check(log, title && title->getText() == optionsPageName(page), "page title");
        if (page == 1) {
            // 10230 belongs to page 1. A missing help text becomes an empty string, in which the
            // status cannot be found, so the check fails without a separate test.
            auto help = w.helpTexts.find(10230);
            std::string text = help == w.helpTexts.end() ? std::string() : help->second;
            log.report << "HDR row: " << text << "\n";
            std::string now = Window::hdrStatusText();
            check(log, !now.empty() && text.find(now) != std::string::npos, "HDR output row says what it does now");
        }
        UiElement* status = l->findElement(19213);
        // Comparing the flag with page != 10 tests both directions: shown on page 10 and hidden on
        // each other page visited.
        check(log, status && status->hidden == (page != 10), "update status only on Updates");
        UiElement* startup = l->findElement(19600 + updateChecksSlot());
        check(log, startup && startup->hidden == (page != 10), "startup toggle only on Updates");

        const int top = w.windowRect.y + 52;
        if (page == 7) {
            int n = 0;
            for (const Extra& e : extras()) {
                if (extraPage(e.name) != 7)
                    continue;
                // Switches of page 7 start at 9600 + 7000 and their labels at 9800 + 7000; n
                // counts the extras of that page alone.
                UiElement* t = l->findElement(16600 + n);
                UiElement* lab = l->findElement(16800 + n);
                bool fits = t && lab && l->findElement(9104) && !t->hidden && !lab->hidden;
                if (fits) {
                    SDL_Rect tr = t->bounds(), lr = lab->bounds();
                    int right = w.windowRect.x + w.windowRect.w;
                    // A row may lie below the 286 visible pixels as long as scrolling can reach
                    // it. With 3 scroll rows the lowest allowed bottom is top + 286 + 30.
                    fits = positive(tr) && positive(lr) && tr.x >= w.windowRect.x && !overlapX(tr, lr) &&
                           tr.x + tr.w <= right && lr.x + lr.w <= right &&
                           std::max(bottom(tr), bottom(lr)) <= top + 286 + 10 * checkMaxScroll(w);
                }
                check(log, fits, std::string(e.name) + " Gameplay row fits without clipping");
                ++n;
            }
            if (n > 0) {
                // scrollY is set directly, so a new frame has to be drawn before the bounds are
                // read.
                w.scrollY = 10 * checkMaxScroll(w);
                frame(w);
                // n is now the number of rows, so this is the last label: with 5 rows, 16804 =
                // 16800 + 4.
                UiElement* last = l->findElement(16799 + n);
                bool ok = w.contentHeight >= 331 && checkMaxScroll(w) >= 1 && last && positive(last->bounds()) &&
                          last->bounds().y >= top && bottom(last->bounds()) <= top + 286;
                check(log, ok, "Gameplay scrolls to its last switch");
                // Back to the top and redrawn, because switchChecks measures against the
                // unscrolled page.
                w.scrollY = 0;
                frame(w);
            }
        }
        // Both switches are looked up on each page, as being hidden on the wrong page is part of
        // the check.
        for (const char* name : {"daynight", "fastforward"})
            switchChecks(w, page, name);
    }

    // The first check runs on each page; the rest need the switch's own page. The click test
    // further down changes settings and therefore runs only when the environment asks for it.
    void switchChecks(UiOptions& w, int page, const std::string& name) {
        UiLayout* l = w.layout;
        Extra* extra = findExtra(name);
        const int p = extraPage(name), n = extraPosition(name, p);
        // The id follows from page and position: page 7, position 2 gives 9600 + 7000 + 2 = 16602.
        UiElement* t = l->findElement(9600 + 1000 * p + n);
        UiElement* lab = l->findElement(9800 + 1000 * p + n);
        check(log, extra && t && lab && t->hidden == (page != p) && lab->hidden == (page != p),
              name + " switch appears only on its own page");
        if (page != p || !extra || !t || !lab)
            return;
        auto* label = dynamic_cast<UiText*>(lab);
        check(log, label && label->getText() == (name == "daynight" ? "Day/night cycle" : "Game speed"),
              name + " has its player-facing label");
        if (name == "fastforward")
            check(log, p == 7, "fastforward belongs on Gameplay");
        const int top = w.windowRect.y + 52;
        check(log,
              positive(t->bounds()) && !overlapX(t->bounds(), lab->bounds()) && l->findElement(9104) &&
                  bottom(lab->bounds()) <= top + 286 + 10 * checkMaxScroll(w),
              name + " label and switch fit in the page (or its scroll)");

        // Clicking the switch changes the settings file: only on a private one.
        if (!(std::getenv("KX_HUD_CLOCK_CHECKS") || std::getenv("KX_FAST_FORWARD_CHECKS")) ||
            !std::getenv("KX1_CONFIG_PATH"))
            return;
        auto* box = dynamic_cast<UiButton*>(t);
        if (!box)
            return;
        // The other switch is watched during the presses: its flag must not change along with this
        // one.
        Extra* other = findExtra(name == "daynight" ? "fastforward" : "daynight");
        const bool remembered = *extra->flag;
        *extra->flag = false;
        box->setSelected(false);
        // The switch starts off, so the first press must turn it on and the second off again.
        for (int expected : {1, 0}) {
            const bool otherBefore = other ? *other->flag : false;
            Input press;
            press.category = InputCategory::Mouse;
            press.kind = InputKind::LeftDown;
            // Aims at the middle of the switch. The point must lie in the visible page area, since
            // input masks the controls when the mouse is outside it.
            press.x = press.x2 = t->bounds().x + t->bounds().w / 2;
            press.y = press.y2 = t->bounds().y + t->bounds().h / 2;
            std::vector<Input> events{press};
            w.input(events);
            check(log, *extra->flag == (expected != 0) && (!other || *other->flag == otherBefore),
                  name + " toggle is independent");
            // The default -1 matches neither expected value, so a setting that was not written
            // fails.
            check(log, readSettingInt("Extras", name, -1) == expected, name + " choice is saved");
            *extra->flag = expected == 0;
            // The flag was just turned to the opposite value, so it can match again only if
            // loading brings the saved choice back.
            loadExtras();
            // Loading may have switched window dragging on again; the next press must reach the
            // switch without the drag handling.
            ExtraFlags::dragwindows = false;
            check(log, *extra->flag == (expected != 0), name + " choice survives settings reload");
            box->setSelected(*extra->flag);
        }
        *extra->flag = remembered;
        // The presses changed the saved setting as well as the flag, so the remembered choice is
        // also passed to setExtra.
        setExtra(name, remembered);
        box->setSelected(*extra->flag);
    }

    SDL_Renderer* renderer;
    ResourceManager* resources;
    std::string folder;
    CheckLog& log;
};

} // namespace

// Answers 1 when the report cannot be opened or a check failed, otherwise 0. An error from
// creating the folder is not looked at here, as opening the report shows whether the folder can be
// used.
int runOptionsChecks(SDL_Renderer* renderer, ResourceManager* resources, const std::string& folder) {
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    std::ofstream out(folder + "/options-checks.txt", std::ios::trunc);
    if (!out) {
        SDL_Log("[Options] the checks cannot write their report into %s", folder.c_str());
        return 1;
    }
    CheckLog log;
    // The checks leave the player's settings file alone: a first start's graphics preset holds for this run.
    if (!std::getenv("KX1_CONFIG_PATH") && !GraphicsQuality::isLoaded())
        GraphicsQuality::useRunPreset(GraphicsQuality::identifyAdapter(nullptr));
    // Dragging is off during both passes so that clicks go straight to the controls, and the
    // former value is put back afterwards.
    const bool dragWindows = ExtraFlags::dragwindows;
    ExtraFlags::dragwindows = false;
    Run run(renderer, resources, folder, log);
    run.context(false);
    run.context(true);
    ExtraFlags::dragwindows = dragWindows;
    // The results are gathered in memory and written here in one go, so a run that is cut short
    // leaves an empty report.
    out << log.report.str();
    out.close();
    return log.failures != 0 ? 1 : 0;
}

} // namespace kx1
