#pragma once
// A player at the running program: synthetic SDL mouse and key events through the program's own event
// handling, aimed at elements of the screens and at ground tiles the camera shows, with frames run until what
// the player waits for happens.

#include "GameScreenRun.h"
#include "PlayerButtons.h"
#include "gamescreen/UiOptions.h"
#include "shell/FrameLoop.h"
#include "shell/ShellState.h"
#include "shell/StartScreen.h"
#include "ui/UiListBox.h"
#include "ui/UiScrollingRegion.h"
#include "world/World.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

namespace kx1 {

namespace testkit {

class PlayerSession {
public:
    explicit PlayerSession(EngineRun& run) : run(run) {}

    Uint32 windowId() const { return SDL_GetWindowID(run.engine->window().window); }

    void key(SDL_Keycode code, Uint16 mod = KMOD_NONE) {
        SDL_SetModState(static_cast<SDL_Keymod>(mod));
        for (Uint32 type : {SDL_KEYDOWN, SDL_KEYUP}) {
            SDL_Event e{};
            e.type = type;
            e.key.windowID = windowId();
            e.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
            e.key.keysym.sym = code;
            e.key.keysym.scancode = SDL_GetScancodeFromKey(code);
            e.key.keysym.mod = mod;
            SDL_PushEvent(&e);
        }
    }

    void mouse(Uint32 type, SDL_Point p, Uint8 button = SDL_BUTTON_LEFT) {
        SDL_Event e{};
        e.type = type;
        if (type == SDL_MOUSEMOTION) {
            e.motion.windowID = windowId();
            e.motion.x = p.x;
            e.motion.y = p.y;
        } else {
            e.button.windowID = windowId();
            e.button.button = button;
            e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
            e.button.clicks = 1;
            e.button.x = p.x;
            e.button.y = p.y;
        }
        SDL_PushEvent(&e);
    }

    // The game screen's point in window pixels.
    SDL_Point toWindow(int x, int y) const {
        UiTransform t = uiTransform(run.engine->window().renderer);
        if (widescreen)
            t.offsetX = t.offsetY = 0;
        return {static_cast<int>(t.offsetX + x * t.scale), static_cast<int>(t.offsetY + y * t.scale)};
    }

    bool frame() { return run.frame(); }
    void frames(int count) {
        for (int i = 0; i < count; ++i)
            ASSERT_TRUE(run.frame());
    }
    // Runs frames until the condition holds; false when it did not within the count.
    template <class F> bool until(F done, int count = 30) {
        for (int i = 0; i < count; ++i) {
            if (done())
                return true;
            if (!run.frame())
                return done();
        }
        return done();
    }

    // A click on a row of a menu's list, scrolled to it first as the player's wheel would; the row is then the
    // list's choice.
    void clickListRow(UiListBox& list, int row) {
        if (row < list.scrollPosition() || row >= list.scrollPosition() + list.visibleRows()) {
            list.setScrollPosition(row);
            frames(1);
        }
        const SDL_Rect& r = list.screenRect;
        const int x = r.x + r.w / 2;
        int first = -1, last = -1;
        for (int y = r.y; y <= r.y + r.h; ++y)
            if (list.rowAt(x, y) == row) {
                first = first < 0 ? y : first;
                last = y;
            }
        ASSERT_GE(first, 0) << "row " << row << " is not drawn";
        // The menus' layouts are drawn centred, whatever the game screen's widescreen setting.
        const UiTransform t = uiTransform(run.engine->window().renderer);
        clickAt(
            {static_cast<int>(t.offsetX + x * t.scale), static_cast<int>(t.offsetY + (first + last) / 2 * t.scale)});
        frames(1);
        ASSERT_EQ(list.selected(), row);
    }
    // The same for the row that reads `text`.
    void clickListRow(UiListBox* list, const std::string& text) {
        ASSERT_TRUE(list);
        for (size_t i = 0; i < list->rows.size(); ++i)
            if (list->rows[i].text == text) {
                clickListRow(*list, static_cast<int>(i));
                return;
            }
        FAIL() << text << " is not listed";
    }
    // The game menu's Main Menu, No to the save question when it is asked, and the start screen; a panel the zoo
    // shows is closed with its OK first.
    void leaveForTheStartScreen() {
        if (currentHud && currentHud->dialogOpen())
            clickDialog(buttons::kPanelOk);
        ASSERT_TRUE(testkit::clickHud(run, buttons::kGameMenu)) << "no game menu button";
        frames(2);
        ASSERT_TRUE(currentHud && currentHud->optionsOpen());
        clickOptions(buttons::kOptionsMainMenu);
        if (currentHud && currentHud->dialogOpen())
            clickDialog(buttons::kQuestionNo);
        ASSERT_TRUE(until([] { return screenState == ScreenState::Menu && currentLayout; }));
        frames(1);
    }

    // A click on an element of the menus' layout or of the game screen, then two frames.
    void clickMenu(int id) {
        ASSERT_TRUE(run.click(id)) << "element " << id << " is not drawn";
        frames(2);
    }
    void clickHud(int id) {
        ASSERT_TRUE(testkit::clickHud(run, id)) << "game screen element " << id << " is not drawn";
        frames(2);
    }
    // A click on a button of the dialog the game screen shows, as the next frame's input; false when the
    // button is not drawn.
    bool pressDialog(int id) {
        UiLayout* layout = currentHud && currentHud->dialogOpen() ? currentHud->dialog.layout : nullptr;
        auto* button = layout ? dynamic_cast<UiButton*>(layout->findElement(id)) : nullptr;
        if (!button || button->drawRect.w <= 0)
            return false;
        SDL_Point p =
            toWindow(button->drawRect.x + button->drawRect.w / 2, button->drawRect.y + button->drawRect.h / 2);
        testkit::pushClick(run, p.x, p.y);
        return true;
    }
    void clickDialog(int id) {
        ASSERT_TRUE(pressDialog(id)) << "dialog button " << id << " is not drawn";
        frames(2);
    }
    // A click on a button of the options window the game screen shows (drawn and read in its own space, scaled
    // but not moved), then two frames.
    void clickOptions(int id) {
        UiOptions* options = currentHud ? currentHud->optionsWindow : nullptr;
        UiLayout* layout = options && options->isOpen() ? options->layout : nullptr;
        auto* button = layout ? dynamic_cast<UiButton*>(layout->findElement(id)) : nullptr;
        ASSERT_TRUE(button && !button->hidden && button->drawRect.w > 0) << "options button " << id << " is not drawn";
        const UiTransform t = optionsTransform(run.engine->window().renderer);
        const SDL_Rect& r = button->drawRect;
        testkit::pushClick(run, static_cast<int>(t.offsetX + (r.x + r.w / 2) * t.scale),
                           static_cast<int>(t.offsetY + (r.y + r.h / 2) * t.scale));
        frames(2);
    }
    // A click on the entry of a shown buy or hire list whose file is `file`.
    void clickEntry(const std::string& category, const std::string& file) {
        for (const UiGameScreen::ItemList& list : currentHud->itemLists) {
            if (list.category != category || !list.region)
                continue;
            for (size_t i = 0; i < list.entries.size(); ++i)
                if (list.entries[i].file == file) {
                    // A long list is first scrolled to the entry's row, as the player's wheel would.
                    const int row = static_cast<int>(i) / std::max(1, list.region->columns());
                    const int top = list.region->scrollPosition();
                    if (row < top || row >= top + list.region->rows())
                        list.region->setScrollPosition(row);
                    SDL_Rect cell = list.region->cellRect(static_cast<int>(i));
                    SDL_Point p = toWindow(cell.x + cell.w / 2, cell.y + cell.h / 2);
                    testkit::pushClick(run, p.x, p.y);
                    frames(2);
                    return;
                }
        }
        FAIL() << file << " is not listed under " << category;
    }
    // Opens the window of the HUD toggle when it is closed, shows the category and chooses the entry.
    void choose(int toggle, int categoryButton, const std::string& category, const std::string& file) {
        if (!hudToggleOn(toggle))
            clickHud(toggle);
        if (categoryButton)
            clickHud(categoryButton);
        clickEntry(category, file);
    }

    // The window pixel whose ground pick is nearest the ground point, searched over the camera's view.
    SDL_Point ground(float x, float y) {
        World& world = *gameWorld;
        World::ScreenPoint guess = world.worldToScreen(x, y, 0.0f);
        EXPECT_TRUE(guess.ok);
        SDL_Point best{guess.x, guess.y};
        float bestDistance = 1e9f;
        auto search = [&](SDL_Point from, SDL_Point to, int step) {
            for (int py = from.y; py <= to.y; py += step)
                for (int px = from.x; px <= to.x; px += step) {
                    WorldRenderer::Pick at = world.screenToTile(px, py);
                    const float d = std::hypot(at.x - x, at.y - y);
                    if (at.found && d < bestDistance) {
                        bestDistance = d;
                        best = {px, py};
                    }
                }
        };
        // Coarsely over the heights the ground may have (raised ground is drawn higher), then finely.
        search({guess.x - 64, guess.y - 160}, {guess.x + 64, guess.y + 64}, 8);
        const SDL_Point coarse = best;
        search({coarse.x - 8, coarse.y - 8}, {coarse.x + 8, coarse.y + 8}, 1);
        EXPECT_LT(bestDistance, 0.1f) << x << "," << y;
        return best;
    }
    void drag(SDL_Point from, SDL_Point to) {
        mouse(SDL_MOUSEMOTION, from);
        mouse(SDL_MOUSEBUTTONDOWN, from);
        frames(1);
        mouse(SDL_MOUSEMOTION, {(from.x + to.x) / 2, (from.y + to.y) / 2});
        frames(1);
        mouse(SDL_MOUSEMOTION, to);
        frames(1);
        mouse(SDL_MOUSEBUTTONUP, to);
        frames(1);
    }
    void clickAt(SDL_Point p) {
        mouse(SDL_MOUSEMOTION, p);
        frames(1);
        testkit::pushClick(run, p.x, p.y);
        frames(1);
    }

    // The frame as a picture in the test's artifacts.
    void picture(const std::string& name) {
        SDL_Surface* shot = run.frameShot();
        ASSERT_TRUE(shot);
        EngineRun::saveArtifact(shot, name);
        SDL_FreeSurface(shot);
    }

    EngineRun& run;
};

// Makes each frame last `step` milliseconds for the game clock while it lives, whatever the frame took.
class SteadyFrames {
public:
    explicit SteadyFrames(uint32_t step) : now(SDL_GetTicks()) {
        FrameLoop::clock = [this, step] { return now += step; };
    }
    ~SteadyFrames() { FrameLoop::clock = nullptr; }
    SteadyFrames(const SteadyFrames&) = delete;
    SteadyFrames& operator=(const SteadyFrames&) = delete;

private:
    uint32_t now;
};

} // namespace testkit

} // namespace kx1
