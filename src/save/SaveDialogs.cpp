/*
 * Asks the player for a saved zoo's path through the platform's file dialog. Loading and sharing
 * both go through askPath, whose one flag picks the title, the filters, the default extension and
 * the checks. The dialog starts from the remembered file, or from the default folder when no file
 * is remembered.
 */
#include "save/SaveDialogs.h"

#include "platform/FileDialogs.h"
#include "platform/KnownFolders.h"
#include "save/SaveGame.h"

#include <SDL.h>

#include <filesystem>

namespace kx1 {

namespace SaveGame {

namespace {

// A zoo is saved to share as a combined .zoo (the base game's format with the engine's own stream after it),
// or in the engine's own format alone.
const std::vector<platform::FileFilter>& saveFilters() {
    // The order matters: dialogHook answers by position, so a type added or moved here has to be
    // matched there.
    static const std::vector<platform::FileFilter> filters = {
        {"Shared zoo (*.zoo)", {"*.zoo"}},
        {"Engine-only save (*.kx1save)", {"*.kx1save"}},
    };
    return filters;
}

const std::vector<platform::FileFilter>& loadFilters() {
    static const std::vector<platform::FileFilter> filters = {
        {"All saved zoos (*.kx1save, *.zoo)", {"*.kx1save", "*.zoo"}},
        {"Kestrelia Saved Game (*.kx1save)", {"*.kx1save"}},
        {"The original game's saved zoos (*.zoo)", {"*.zoo"}},
        {"All files (*.*)", {"*"}},
    };
    return filters;
}

} // namespace

std::string savedGamesFolder() {
    std::filesystem::path documents = platform::documentsFolder();
    const std::filesystem::path folder =
        (documents.empty() ? std::filesystem::path(".") : documents) / "kx1-engine" / "Saved Games";
    // With an error code the creation does not throw, and the path is returned either way.
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    return folder.string();
}

std::string dialogHook(int filter) {
    return filter == 2 ? "kx1save" : "zoo";
}

std::string askPath(bool share) {
    platform::FileDialog dialog;
    dialog.save = share;
    dialog.title = share ? "Save a zoo..." : "Load a zoo...";
    dialog.filters = share ? saveFilters() : loadFilters();
    dialog.defaultExtension = share ? "zoo" : "kx1save";
    if (share)
        dialog.typeChanged = dialogHook;
    dialog.mustExist = !share;
    dialog.overwritePrompt = share;
    const std::string folder = savedGamesFolder();
    const std::string remembered = lastFile();
    // A remembered path of 260 characters or more sets neither folder nor file, so the dialog then
    // gets no starting place from here.
    if (remembered.empty())
        dialog.folder = folder;
    else if (remembered.size() <= kDialogPathLimit)
        dialog.file = remembered;
    const platform::FileChoice choice = platform::chooseFile(dialog);
    if (choice.path.empty())
        return {};
    if (share)
        SDL_Log("[Save] dialog selected format %lu", static_cast<unsigned long>(choice.filter));
    return choice.path;
}

std::string askLoadPath() {
    return askPath(false);
}

std::string askSharePath() {
    return askPath(true);
}

} // namespace SaveGame

} // namespace kx1
