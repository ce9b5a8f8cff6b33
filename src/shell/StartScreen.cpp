/*
 * Prepares the start screen and holds back leaving a running zoo until the player has answered.
 * The layout text is rewritten while it is read. Once the layout is built from it, hookMainMenu
 * looks elements up by id, including the ids that the rewrite gives out, and skips those that are
 * absent. During a game, askSaveFirst can take an action over and put it into the shared
 * queuedActions later, so a caller that gets true must not carry it out itself.
 */
#include "shell/StartScreen.h"

#include "foundation/Extras.h"
#include "foundation/ResourceManager.h"
#include "gamescreen/UiGameScreen.h"
#include "gamescreen/UiOptions.h"
#include "gamescreen/UiUpdate.h"
#include "save/SaveGame.h"
#include "shell/InGame.h"
#include "shell/ShellState.h"
#include "ui/UiButton.h"
#include "ui/UiLayout.h"
#include "ui/UiText.h"
#include "updates/Updater.h"

#include <filesystem>
#include <system_error>

namespace kx1 {

std::string saveFirstPath;

namespace {

// An entry of any kind (file, folder, link or other) stands at the path; one whose status cannot be read
// counts as missing.
bool entryExists(const std::string& path) {
    std::error_code ec;
    // Looks at a link itself and not at its target, so a link whose target is gone still counts as
    // an entry.
    std::filesystem::file_status st = std::filesystem::symlink_status(path, ec);
    return !ec && std::filesystem::exists(st);
}

} // namespace

std::string patchStartupLayout(ResourceManager* resources) {
    std::string text = UiUpdate::addStatusSections(resources->getText(uiFile("startup.lyt")));
    if (!ExtraFlags::optionswindow)
        return text;
    // The Mods button has to be added first: it copies the "ZooItems" section while that still has
    // its own id, action and target, which patchStartupText then changes.
    return ExtraFlags::modmenu ? patchStartupText(addModsButton(text)) : patchStartupText(text);
}

void hookMainMenu(UiLayout* layout, ResourceManager* resources) {
    if (auto* label = dynamic_cast<UiText*>(layout->findElement(7119))) {
        std::string text = resources->getString(1526);
        replaceFirst(text, "%s", Updater::version());
        label->setText(text);
        SDL_Log("[Menu] version label: \"%s\"", text.c_str());
    } else {
        SDL_Log("[Menu] no version label (7119) in the layout");
    }

    if (auto* options = dynamic_cast<UiButton*>(layout->findElement(7117))) {
        options->setText("Game Options");
        options->onPress = [] {
            if (optionsWindow)
                optionsWindow->open(false, -1);
        };
    }

    if (auto* mods = dynamic_cast<UiButton*>(layout->findElement(7118)))
        mods->setText("Mods");

    if (UiElement* last = layout->findElement(7113)) {
        std::string path = SaveGame::lastFile();
        bool exists = !path.empty() && entryExists(path);
        // A remembered path without an entry is replaced by an empty one, so the next start screen
        // has no path to look up.
        if (!path.empty() && !exists)
            SaveGame::rememberLastFile("");
        last->setDisabled(!exists);
    }
}

bool askSaveFirst(ResourceManager* resources, int action, const std::vector<int>& then) {
    if (!currentHud)
        return false;
    // A disabled load button ends the action here: true without a question, and nothing is queued.
    UiElement* load = currentHud->find(UiAction::LoadGame);
    if (action == UiAction::LoadGame && load && load->isDisabled())
        return true;
    UiElement* save = currentHud->find(UiAction::SaveGame);
    if (save && save->isDisabled())
        return false;
    // Nothing would be lost: the zoo is the one just saved or loaded.
    if (!zooChangedSinceSave())
        return false;
    int question = action == UiAction::ExitGame ? 151 : action == UiAction::LoadGame ? 152 : 153;
    currentHud->askYesNoCancel(
        resources->getString(static_cast<uint32_t>(question)),
        [action, then] {
            // Yes queues the action only after a successful save; if the save fails, the zoo keeps
            // running. Cancel has no callback here, so it queues nothing.
            if (saveRunningZoo(saveFirstPath)) {
                queuedActions.push_back(action);
                queuedActions.insert(queuedActions.end(), then.begin(), then.end());
            }
        },
        [action, then] {
            queuedActions.push_back(action);
            queuedActions.insert(queuedActions.end(), then.begin(), then.end());
        });
    return true;
}

UiTransform optionsTransform(SDL_Renderer* renderer) {
    UiTransform t;
    // A held scale wins over the output size, so the input matches what is drawn during a drag.
    if (heldUiScale > 0) {
        t.scale = heldUiScale;
    } else {
        int w, h;
        uiOutputSize(renderer, w, h);
        t.scale = uiScale(w, h);
    }
    return t;
}

} // namespace kx1
