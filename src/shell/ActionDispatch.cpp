// What the shell does for the frame's action.

#include "foundation/Extras.h"
#include "mods/ModsScreen.h"
#include "save/SaveGame.h"
#include "save/SaveZoo.h"
#include "shell/FrameLoop.h"
#include "shell/InGame.h"
#include "shell/Pickers.h"
#include "shell/Screens.h"
#include "shell/ShellState.h"
#include "shell/StartScreen.h"
#include "ui/UiLayout.h"
#include "world/World.h"

namespace kx1 {

namespace {

// The picker's layout goes and the game state begins.
void enterGame() {
    // The layout is deleted before the state changes; dispatch calls this only after a scenario or
    // freeform start has returned true, so a failed start leaves the picker up.
    deleteCurrentLayout();
    screenState = ScreenState::Game;
}

// The player's Load and Continue: the zoo comes back paused when it was saved paused.
bool loadForPlayer(ResourceManager* rm, const std::string& path) {
    // An empty path is answered with false before any load is tried.
    if (path.empty() || !loadSavedZoo(rm, path))
        return false;
    // The saved pause state is applied only after a successful load, so a failed one leaves the
    // current pause setting alone.
    setPaused(SaveGame::savedPaused());
    return true;
}

} // namespace

// A queued action skips the save question that the same action asks when it comes directly. The
// screen tests keep an action from working on a screen it does not belong to: it is then dropped
// without a message.
void FrameLoop::dispatch(int action, bool queued) {
    ResourceManager* rm = &resources;
    // Both flags are taken before the switch, so they describe the screen the action arrived on,
    // even after a handler has changed screenState.
    bool inGame = screenState == ScreenState::Game;
    bool onMods = screenState == ScreenState::ModsScreen;
    switch (action) {
    case UiAction::Quit:
        // Ends the run without a save question, unlike ExitGame below.
        running = 0;
        break;
    case UiAction::MainMenu:
    case UiAction::BackToMenu:
        // During a game this does nothing; ExitToMenu is the way out, because it also takes down
        // the HUD and asks about saving.
        if (!inGame)
            showStartScreen(rm);
        break;
    case UiAction::ScenarioPicker:
        if (screenState == ScreenState::Menu)
            showScenarioPicker(rm);
        break;
    case UiAction::ModsScreen:
        if (screenState == ScreenState::Menu && ExtraFlags::modmenu)
            showModsScreen(rm);
        break;
    case UiAction::FreeformPicker:
        if (screenState == ScreenState::Menu)
            showFreeformPicker(rm);
        break;
    case UiAction::Credits:
        if (screenState == ScreenState::Menu)
            showCredits(rm);
        break;
    case UiAction::ModDetails:
        if (onMods)
            showModDetails(currentLayout, rm);
        break;
    case UiAction::ModsFolder:
        if (onMods)
            chooseModsFolder(currentLayout, rm);
        break;
    case UiAction::ModsTab:
        if (onMods)
            switchModsTab(currentLayout, rm);
        break;
    case UiAction::AddMod:
        if (onMods)
            addModDialog(currentLayout, rm);
        break;
    case UiAction::ModsSort:
        if (onMods)
            cycleModsSort(currentLayout, rm);
        break;
    case UiAction::StartScenario:
        // The mods screen shares this action with the scenario picker, so the screen decides which
        // of the two meanings applies.
        if (onMods)
            modsScreenAction(currentLayout, rm);
        else if (screenState == ScreenState::Scenarios && startChosenScenario(rm))
            enterGame();
        break;
    case UiAction::RefreshScenarioPage:
        if (screenState == ScreenState::Scenarios)
            chooseScenarioRow(rm);
        break;
    case UiAction::RefreshFreeformPage:
        if (screenState == ScreenState::FreeformPicker)
            chooseFreeformRow(rm);
        break;
    case UiAction::StartFreeform:
        if (screenState == ScreenState::FreeformPicker && startChosenFreeform(rm))
            enterGame();
        break;
    case UiAction::ZoomIn:
    case UiAction::ZoomOut:
        if (gameWorld) {
            gameWorld->stepZoom(action == UiAction::ZoomIn ? 1 : -1);
            updateZoomButtons(gameWorld);
        }
        break;
    case UiAction::TurnViewRight:
    case UiAction::TurnViewLeft:
        if (gameWorld)
            gameWorld->rotateView(action == UiAction::TurnViewRight ? 1 : -1);
        break;
    case UiAction::Pause:
    case UiAction::Resume:
        if (currentHud)
            setPaused(action == UiAction::Pause);
        break;
    case UiAction::LoadGame: {
        // A true result from askSaveFirst ends the handling here, before a path is asked for.
        if (!queued && askSaveFirst(rm, action))
            break;
        std::string path = SaveGame::askLoadPath();
        // The path is remembered only once its zoo has loaded, so a file that fails never becomes
        // the one LoadLastSave opens.
        if (loadForPlayer(rm, path))
            SaveGame::rememberLastFile(path);
        break;
    }
    case UiAction::SaveGame:
        saveFromMenu();
        break;
    case UiAction::ExitToMenu:
        if (!queued && askSaveFirst(rm, action))
            break;
        // The way out of a finished scenario comes queued but unasked: the question comes now, and what was
        // queued after it (the scenario picker) waits for the answer.
        if (queued && saveQuestionOwed) {
            // Cleared before asking, so the owed question is put only once.
            saveQuestionOwed = false;
            std::vector<int> then;
            // The swap empties the queue and hands the waiting actions to the question. With
            // ScenarioPicker waiting, then holds it and queuedActions is empty while askSaveFirst
            // runs.
            then.swap(queuedActions);
            if (askSaveFirst(rm, action, then))
                break;
            // No question was needed, so the waiting actions return to the front, ahead of
            // anything queued meanwhile.
            queuedActions.insert(queuedActions.begin(), then.begin(), then.end());
        }
        destroyHud();
        // The zoo stays loaded behind the start screen, but nothing draws it there.
        if (gameWorld)
            gameWorld->releaseDrawTextures();
        showStartScreen(rm);
        break;
    case UiAction::ExitGame:
        // A queued exit stops at once; a direct one stops only when askSaveFirst returns false.
        if (queued || !askSaveFirst(rm, action))
            running = 0;
        break;
    case UiAction::LoadChosenSave: {
        std::string path = SaveGame::askLoadPath();
        // The layout goes only after a successful load; otherwise the player stays on the screen
        // the choice was made from.
        if (loadForPlayer(rm, path)) {
            SaveGame::rememberLastFile(path);
            deleteCurrentLayout();
            screenState = ScreenState::Game;
        }
        break;
    }
    case UiAction::LoadLastSave: {
        std::string path = SaveGame::lastFile();
        // With no last file the path is empty and loadForPlayer refuses it, so the screen stays as
        // it was.
        if (loadForPlayer(rm, path)) {
            deleteCurrentLayout();
            screenState = ScreenState::Game;
        }
        break;
    }
    case UiAction::StartingCashUp:
        stepStartingCash(currentLayout, 1);
        break;
    case UiAction::StartingCashDown:
        stepStartingCash(currentLayout, -1);
        break;
    default:
        break;
    }
}

} // namespace kx1
