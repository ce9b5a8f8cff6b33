// The game's share of a frame: the keys of the game, the simulation through the game clock and the drawing
// of the world, the game screen and the console.

#include "checks/timing/GameBench.h"
#include "foundation/Extras.h"
#include "foundation/ResourceManager.h"
#include "gamescreen/UiGameScreen.h"
#include "gamescreen/UiOptions.h"
#include "render/Embed.h"
#include "render/GraphicsEffects.h"
#include "render/Window.h"
#include "shell/DevConsole.h"
#include "shell/FrameLoop.h"
#include "shell/InGame.h"
#include "shell/InputCollect.h"
#include "shell/ShellState.h"
#include "shell/SimulationStep.h"
#include "ui/GameClock.h"
#include "ui/UiButton.h"
#include "ui/UiLayout.h"
#include "ui/UiScale.h"
#include "ui/UiText.h"
#include "world/World.h"
#include "worldcore/FrameProfile.h"

#include <cmath>
#include <sstream>

namespace kx1 {

// Handles one key press of the running game. Every action needs its own extra switched on except
// the turning of the view, and keys without a case fall through to nothing.
void FrameLoop::gameKey(const Input& in) {
    World* world = gameWorld;
    SDL_Keymod mods = SDL_GetModState();
    bool shift = (mods & KMOD_SHIFT) != 0;
    switch (in.key) {
    case SDLK_z:
        // The undo presses the game screen's element 1075 instead of calling the world, so the key
        // does what that button's own handler does. With no undo steps, no such button or no
        // handler, nothing happens.
        if ((mods & KMOD_CTRL) && ExtraFlags::hotkeys && !devConsole.isOpen() && currentHud && world &&
            !world->undoSteps.empty()) {
            if (auto* undo = dynamic_cast<UiButton*>(currentHud->find(1075)); undo && undo->onPress)
                undo->onPress();
        }
        break;
    case SDLK_PAGEUP:
    case SDLK_PAGEDOWN:
        if (world && !world->pathType.empty() && ExtraFlags::elevatedpaths)
            world->stepPathHeight(in.key == SDLK_PAGEUP ? 1 : -1);
        break;
    case SDLK_q:
    case SDLK_e:
        if (devConsole.isOpen() || !world)
            break;
        // While a ghost is shown and the hotkeys are on, E turns the selection by +1 and Q by -1.
        // Otherwise the view turns with the signs swapped: Q is +1 and E is -1.
        if (ExtraFlags::hotkeys && currentHud && world->ghost)
            currentHud->rotateSelection(in.key == SDLK_e ? 1 : -1);
        else
            world->rotateView(in.key == SDLK_q ? 1 : -1);
        break;
    case SDLK_TAB:
        // Paths and fences are tested separately, not as alternatives. An empty path type or a
        // negative fence type means that none is chosen, and Shift steps backwards.
        if (world && !world->pathType.empty() && ExtraFlags::pathmodes)
            world->cyclePathShape(shift ? -1 : 1);
        if (world && world->fenceType >= 0 && ExtraFlags::fencemodes)
            world->cycleFenceShape(shift ? -1 : 1);
        break;
    default:
        break;
    }
}

void FrameLoop::writeFrameProfileReport() {
    startFrameProfile();
    SDL_Renderer* renderer = window.renderer;
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(renderer, &w, &h);
    // Zeroed first, so a null renderer or a failed query logs vsync=0 instead of reading garbage.
    SDL_RendererInfo info{};
    const char* name = renderer && SDL_GetRendererInfo(renderer, &info) == 0 && info.name ? info.name : "";
    bool vsync = (info.flags & SDL_RENDERER_PRESENTVSYNC) != 0;
    SDL_Log("[FrameProfile] renderer=%s accelerated=%d targetTextures=%d vsync=%d", name,
            std::string(name) != "software" ? 1 : 0, renderer ? 1 : 0, vsync ? 1 : 0);
    World* world = gameWorld;
    SDL_Log("[FrameProfile] context guests=%zu animals=%zu size=%dx%d zoom=%.2f paused=%d spriteCulling=%d",
            world ? world->guests.guests.size() : size_t{0}, world ? world->animals.members.size() : size_t{0}, w, h,
            world ? world->renderer.zoom : 1.0f, world && world->paused ? 1 : 0, spritePruning ? 1 : 0);
}

// Logs an element before its children, in output pixels: x 100 at scale 1.5 with offset 20 gives
// 170. A hidden element ends its whole branch, while one with id 0 or empty bounds is left out
// itself but its children are still visited.
void FrameLoop::dumpElement(UiElement* element, int depth, const UiTransform& t) {
    if (!element || element->hidden)
        return;
    SDL_Rect r = element->bounds();
    if (element->id != 0 && r.w > 0 && r.h > 0)
        SDL_Log("[Elements] %d %s %d %d %d %d%s", element->id, element->name().c_str(),
                static_cast<int>(std::lround(r.x * t.scale + t.offsetX)),
                static_cast<int>(std::lround(r.y * t.scale + t.offsetY)), static_cast<int>(std::lround(r.w * t.scale)),
                static_cast<int>(std::lround(r.h * t.scale)), element->isDisabled() ? " disabled" : "");
    for (auto& child : element->children)
        dumpElement(child.get(), depth + 1, t);
}

// Runs one frame in a fixed order: pauses and clock resets, key state, simulation, world, pending
// requests, game screen and at last the console. Later steps draw over earlier ones and use the
// state the simulation has just left.
void FrameLoop::gameFrame(float realDt) {
    SDL_Renderer* renderer = window.renderer;
    World* world = gameWorld;
    const Uint8* keys = Embed::keyboardState();

    bool modalDialog = currentHud && currentHud->dialogPauses();
    bool help = currentHud && currentHud->isPanelOpen(38);
    bool modal = modalDialog || help;
    if (modal) {
        // Only a pause the loop made itself is lifted when the dialog closes: a game the player had paused stays
        // paused.
        if (world && !world->paused) {
            // A pausing dialog alone sets the world's flag directly; with panel 38 open, the pause
            // goes through setPaused.
            if (modalDialog && !help)
                world->paused = true;
            else
                setPaused(true);
            dialogPaused = true;
        }
    } else if (dialogPaused) {
        dialogPaused = false;
        // A pause held by a popup outlasts the dialog, so the world is not set running here while
        // pausedByPopup is set.
        if (!pausedByPopup)
            setPaused(false);
        // The time spent in the dialog must not be played back as a burst of simulation steps, so
        // the stored and the current elapsed time are both dropped and the frame schedule starts
        // from now.
        gameClock.accumulator = 0;
        realDt = 0;
        nextFrameStart = ticks();
    }
    if (clockResetRequested) {
        clockResetRequested = false;
        gameClock.accumulator = 0;
        realDt = 0;
        nextFrameStart = ticks();
    }
    // Must come before simulationFrame takes the key pointer: keys held while typing or in a
    // dialog then count as released for the simulation.
    if (devConsole.isOpen() || UiText::anyEditing() || modal || (currentHud && currentHud->optionsOpen()))
        keys = releasedKeys();

    if (bench.active())
        bench.markFrameStart();
    float speed = syncGameSpeed();
    if (world) {
        simulationFrame = SimulationFrame{false, keys, &resources};
        gameClock.advance(realDt, speed, world->paused, simulationStep);
    }
    if (bench.active())
        bench.endFrame();
    profileMark("simulation");

    int w, h;
    uiOutputSize(renderer, w, h);
    float scale = uiScale(w, h);
    if (world) {
        // Widescreen gives the world the whole output. Otherwise it gets the scaled 800 by 600
        // area at the transform's offset, for example 1200 by 900 pixels at scale 1.5.
        if (widescreen) {
            world->uiRect = {0, 0, w, h};
        } else {
            UiTransform t = uiTransform(renderer);
            world->uiRect = {static_cast<int>(std::lround(t.offsetX)), static_cast<int>(std::lround(t.offsetY)),
                             static_cast<int>(std::lround(800 * scale)), static_cast<int>(std::lround(600 * scale))};
        }
        world->uiScale = scale > 0 ? scale : 1.0f;
        world->draw(renderer);
        GraphicsEffects::apply(renderer);
    }
    // Request 1 is taken before the game screen is drawn, so its picture shows the world and
    // effects without panels. Request 2 waits until the panels and dialogs are drawn; both come
    // before the console.
    if (screenshotRequest == 1) {
        screenshotRequest = 0;
        takeScreenshot(renderer, &resources);
    }
    updateZoomButtons(world);
    if (Embed::takeSnapRequest() && currentHud)
        currentHud->snapshot = true;

    // A feature line of the Lab switches extras for this run only.
    if (std::string line = Embed::takeFeatureLines(); !line.empty()) {
        std::istringstream words(line);
        std::string name, value;
        // The line is split at white space into a name and a value. A missing value, like any word
        // other than on, 1 or true, switches the extra off.
        words >> name >> value;
        bool on = value == "on" || value == "1" || value == "true";
        for (Extra& extra : extras()) {
            if (name == extra.name) {
                *extra.flag = on;
                SDL_Log("[Lab] feature %s %s (this run only)", name.c_str(), on ? "on" : "off");
            }
        }
    }
    int x0, y0, x1, y1;
    if (Embed::takeTerrainRequest(x0, y0, x1, y1) && world) {
        // Both corners are inclusive: from (2,3) to (4,3) logs one row of three entries, with "-"
        // where the map has no tile.
        for (int y = y0; y <= y1; ++y) {
            std::string row;
            for (int x = x0; x <= x1; ++x) {
                const WorldMap::Tile* tile = world->map.tile(x, y);
                row += (tile ? std::to_string(tile->terrain) : std::string("-")) + " ";
            }
            SDL_Log("[Terrain] %d: %s", y, row.c_str());
        }
    }
    if (Embed::takeElementsRequest() && currentHud) {
        UiTransform t = uiTransform(renderer);
        if (widescreen)
            t.offsetX = t.offsetY = 0;
        for (const UiGameScreen::Panel& panel : currentHud->panels)
            if (panel.layout && panel.open)
                dumpElement(panel.layout, 0, t);
        // Logged even when no panel is open, so a reader of the log knows that the list is
        // complete.
        SDL_Log("[Elements] end");
    }

    drawHud(renderer, &resources);
    drawBuildModeStatus(renderer);
    if (currentHud && currentHud->optionsWindow) {
        currentHud->optionsWindow->draw(renderer);
        // The options window has just been drawn over the game screen, so an open dialog is drawn
        // once more to stay on top of it.
        if (currentHud->optionsWindow->isOpen() && currentHud->dialogOpen()) {
            UiTransform t = uiTransform(renderer);
            drawAtUiScale(renderer, &resources, t.scale, [&](SDL_Renderer* r) {
                if (widescreen) {
                    // The callback draws in unscaled units, so the output size is divided by the
                    // scale: 1920 pixels at scale 1.5 are 1280 units.
                    currentHud->drawDialog(r, SDL_Rect{0, 0, static_cast<int>(std::lround(w / t.scale)),
                                                       static_cast<int>(std::lround(h / t.scale))});
                } else {
                    drawInCentredArea(r, t, [&] { currentHud->drawDialog(r, SDL_Rect{0, 0, 800, 600}); });
                }
            });
        }
    }
    if (screenshotRequest == 2) {
        screenshotRequest = 0;
        takeScreenshot(renderer, &resources);
    }
    devConsole.draw(renderer, &resources, w, h);
}

} // namespace kx1
