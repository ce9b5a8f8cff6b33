#pragma once
// The file dialogs of saved zoos: the load dialog, the save dialog, the folder where saved zoos live by default
// and the default extension that follows the type chosen in the save dialog. The remembered last file
// pre-fills both dialogs.

#include <string>

namespace kx1 {

namespace SaveGame {

// The longest remembered path the dialogs open on (the classic path buffer less its terminating zero).
constexpr size_t kDialogPathLimit = 259;

// The chosen path, empty when the player cancelled or the dialog failed; `share` picks the save dialog.
std::string askPath(bool share);
// Documents/kx1-engine/Saved Games ("." in place of a missing documents folder), created when missing; a
// failure to create it is not reported.
std::string savedGamesFolder();
// The extension (without the dot) a name typed without one gets while the save dialog's type `filter`
// (counted from 1) is selected.
std::string dialogHook(int filter);

} // namespace SaveGame

} // namespace kx1
