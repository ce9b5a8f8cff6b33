#pragma once
// The game screen in the running program on the sample game: the HUD drawn over the world, a window opened
// by its toggle with real mouse events, and the frame saved as a picture.

#include "EngineRun.h"
#include "gamescreen/UiGameScreen.h"
#include "shell/InGame.h"
#include "shell/Screens.h"
#include "shell/ShellState.h"
#include "ui/UiButton.h"
#include "ui/UiScale.h"
#include "ui/UiText.h"

#include <gtest/gtest.h>

namespace kx1 {

namespace testkit {

// A left click at a window point (a motion there, a press and a release), as the next frame's input.
inline void pushClick(EngineRun& run, int x, int y) {
    Uint32 windowId = SDL_GetWindowID(run.engine->window().window);
    for (Uint32 type : {SDL_MOUSEMOTION, SDL_MOUSEBUTTONDOWN, SDL_MOUSEBUTTONUP}) {
        SDL_Event e{};
        e.type = type;
        if (type == SDL_MOUSEMOTION) {
            e.motion.windowID = windowId;
            e.motion.x = x;
            e.motion.y = y;
        } else {
            e.button.windowID = windowId;
            e.button.button = SDL_BUTTON_LEFT;
            e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
            e.button.clicks = 1;
            e.button.x = x;
            e.button.y = y;
        }
        SDL_PushEvent(&e);
    }
}

// A left click on the game screen's element, as the next frame's input in window pixels.
inline bool clickHud(EngineRun& run, int id) {
    auto* button = currentHud ? dynamic_cast<UiButton*>(currentHud->find(id)) : nullptr;
    if (!button || button->drawRect.w <= 0)
        return false;
    UiTransform t = uiTransform(run.engine->window().renderer);
    if (widescreen) // the game screen then covers the whole window
        t.offsetX = t.offsetY = 0;
    int x = static_cast<int>(t.offsetX + (button->drawRect.x + button->drawRect.w / 2) * t.scale);
    int y = static_cast<int>(t.offsetY + (button->drawRect.y + button->drawRect.h / 2) * t.scale);
    pushClick(run, x, y);
    return true;
}

// Whether the HUD toggle is on, its window open.
inline bool hudToggleOn(int id) {
    auto* button = currentHud ? dynamic_cast<UiButton*>(currentHud->find(id)) : nullptr;
    return button && button->selected;
}

// Starts a game on the sample game with the game screen, opens the adoption window from the HUD and saves
// the frame under `picture`.
inline void playTheGameScreen(EngineRun& run, const std::string& picture) {
    ASSERT_TRUE(run.frame());
    createHud(&run.engine->resources(), gameWorld, 50000);
    deleteCurrentLayout();
    screenState = ScreenState::Game;
    ASSERT_TRUE(run.frame());
    ASSERT_TRUE(currentHud);
    EXPECT_GE(currentHud->panels.size(), 5u); // the HUD and the windows it opens
    ASSERT_TRUE(clickHud(run, 1003));
    ASSERT_TRUE(run.frame());
    EXPECT_TRUE(currentHud->isPanelOpen(3));
    // The window's category button fills its list, and the chosen entry's name shows.
    ASSERT_TRUE(run.frame());
    ASSERT_TRUE(clickHud(run, 2075));
    ASSERT_TRUE(run.frame());
    ASSERT_FALSE(currentHud->itemLists.empty());
    EXPECT_EQ(currentHud->itemLists.front().category, "animals");
    auto* name = dynamic_cast<UiText*>(currentHud->find(2043));
    ASSERT_TRUE(name);
    if (!currentHud->itemLists.front().entries.empty()) {
        EXPECT_EQ(name->text, currentHud->itemLists.front().entries.front().name);
    }
    ASSERT_TRUE(run.frame());

    SDL_Surface* shot = run.frameShot();
    ASSERT_TRUE(shot);
    EngineRun::saveArtifact(shot, picture);
    // Something is lit in the bottom strip (the HUD's bar and buttons) and in the left middle (the window).
    auto litIn = [&](int x0, int y0, int x1, int y1) {
        int lit = 0;
        for (int y = y0 * shot->h / 100; y < y1 * shot->h / 100; y += 4)
            for (int x = x0 * shot->w / 100; x < x1 * shot->w / 100; x += 4)
                lit += EngineRun::pixel(shot, x, y) != 0 ? 1 : 0;
        return lit;
    };
    EXPECT_GT(litIn(0, 75, 100, 100), 100);
    EXPECT_GT(litIn(0, 35, 30, 65), 100);
    SDL_FreeSurface(shot);

    // Escape closes the window, and the menu goes on.
    EXPECT_TRUE(currentHud->closeTopmost());
    EXPECT_FALSE(currentHud->isPanelOpen(3));
    destroyHud();
    EXPECT_EQ(run.engine->shutDown(), 0);
}

} // namespace testkit

} // namespace kx1
