#pragma once
// The open and save file dialogs. With a display and zenity on the PATH the desktop's chooser runs (zenity
// started with an argument vector); otherwise the chooser the program draws itself, which the shell installs
// at start-up. Tests install a scripted stand-in that answers in place of the player. A dialog is modal: the
// caller waits until it is closed.

#include <functional>
#include <string>
#include <vector>

namespace kx1 {

namespace platform {

// One file type of a dialog: the text shown and its name patterns ("*.kx1save"; "*" for every file).
struct FileFilter {
    std::string text;
    std::vector<std::string> patterns;
};

struct FileDialog {
    bool save = false;
    std::string title;
    std::vector<FileFilter> filters;
    // The extension (without the dot) a name typed without one gets; empty adds none.
    std::string defaultExtension;
    // When set, the default extension follows the selected type: this answers it for a type (counted from 1).
    std::function<std::string(int filter)> typeChanged;
    // Only a file that is there can be chosen.
    bool mustExist = false;
    // A chosen file that is there is replaced only when the player says so.
    bool overwritePrompt = false;
    // The file the dialog opens on (its folder is shown); when empty, the folder it opens in.
    std::string file;
    std::string folder;
};

struct FileChoice {
    std::string path; // empty when cancelled or when the dialog failed
    int filter = 1;   // the file type left selected, counted from 1
};

using FileChooser = std::function<FileChoice(const FileDialog& dialog)>;

// Runs the dialog: the tests' stand-in when one is set, else the desktop's chooser when it can run, else the
// program's own chooser (cancelled when none is installed). An answer without an extension gets the default
// extension of the selected type (a load answer only when the name as given is not there, a save answer also
// when none of the dialog's types matches its name); a must-exist
// dialog answers nothing for a file that is not there, and with the overwrite prompt the player is asked
// before a file that the added extension names is replaced.
FileChoice chooseFile(const FileDialog& dialog);
// The default extension while the type `filter` (counted from 1) is selected.
std::string extensionFor(const FileDialog& dialog, int filter);
// The chosen name with the selected type's default extension when it has none (for a load dialog only when
// the name as given is not there; for a save dialog also when it matches none of the dialog's types).
std::string withDefaultExtension(const FileDialog& dialog, const std::string& path, int filter);

// True when a display is there and zenity is on the PATH.
bool desktopChooserAvailable();
// zenity's arguments for the dialog (the program name first).
std::vector<std::string> zenityArguments(const FileDialog& dialog);
// True when the file name matches one of the type's patterns (compared without case).
bool matchesFilter(const std::string& name, const FileFilter& filter);
// The type (counted from 1) whose patterns match the name first, else 1.
int filterOf(const std::string& name, const std::vector<FileFilter>& filters);

// The program's own chooser; installed at start-up and left unset only where no window exists.
void setInAppFileChooser(FileChooser chooser);
// The stand-in for the player, for tests: when set it answers every dialog.
void setFileChooserStandIn(FileChooser chooser);
void clearFileChooserStandIn();

} // namespace platform

} // namespace kx1
