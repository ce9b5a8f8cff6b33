#include "platform/FileDialogs.h"

#include "platform/Dialogs.h"
#include "platform/Process.h"

#include <SDL.h>

#include <filesystem>
#include <optional>

namespace kx1 {

namespace platform {

namespace {

// zenity's answers: 0 a file was chosen, 1 the dialog was cancelled or closed; anything else is a failure.
constexpr int kZenityChosen = 0;
constexpr int kZenityCancelled = 1;

FileChooser& standIn() {
    static FileChooser slot;
    return slot;
}

FileChooser& inApp() {
    static FileChooser slot;
    return slot;
}

char lower(char c) {
    return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c;
}

// A pattern of "*" and literal characters against the whole name.
bool wildcard(const char* pattern, const char* name) {
    for (; *pattern; ++pattern, ++name) {
        if (*pattern == '*') {
            for (const char* rest = name;; ++rest) {
                if (wildcard(pattern + 1, rest))
                    return true;
                if (!*rest)
                    return false;
            }
        }
        if (!*name || lower(*pattern) != lower(*name))
            return false;
    }
    return !*name;
}

// The desktop's chooser: the choice, or nothing when zenity could not do its work (then the program's own
// chooser takes over).
std::optional<FileChoice> runZenity(const FileDialog& dialog) {
    ProcessResult r = runProcess(zenityArguments(dialog), {}, {}, 0);
    if (!r.started)
        return std::nullopt;
    if (r.exitCode == kZenityCancelled)
        return FileChoice{};
    if (r.exitCode != kZenityChosen)
        return std::nullopt;
    std::string path = r.out;
    while (!path.empty() && (path.back() == '\n' || path.back() == '\r'))
        path.pop_back();
    return FileChoice{path, filterOf(std::filesystem::path(path).filename().string(), dialog.filters)};
}

// An answer typed without an extension gets the selected type's; a name made that way that is taken is
// replaced only when the player says so. A must-exist dialog answers nothing for a file that is not there.
void completeName(const FileDialog& dialog, FileChoice& choice) {
    const std::string given = choice.path;
    choice.path = withDefaultExtension(dialog, given, choice.filter);
    std::error_code ec;
    if (dialog.mustExist && !std::filesystem::is_regular_file(choice.path, ec)) {
        SDL_Log("[Dialogs] %s is not there", choice.path.c_str());
        choice = FileChoice{};
        return;
    }
    if (!dialog.save || !dialog.overwritePrompt || choice.path == given || !std::filesystem::exists(choice.path, ec))
        return;
    const std::string question =
        std::filesystem::path(choice.path).filename().string() + " already exists.\nDo you want to replace it?";
    if (messageBox(dialog.title, question, kBoxYesNo | kBoxIconWarning) != kAnswerYes)
        choice = FileChoice{};
}

bool matchesAnyFilter(const std::string& name, const FileDialog& dialog) {
    for (const FileFilter& f : dialog.filters)
        if (matchesFilter(name, f))
            return true;
    return false;
}

} // namespace

std::string extensionFor(const FileDialog& dialog, int filter) {
    return dialog.typeChanged ? dialog.typeChanged(filter) : dialog.defaultExtension;
}

std::string withDefaultExtension(const FileDialog& dialog, const std::string& path, int filter) {
    std::filesystem::path p = path;
    if (p.filename().empty())
        return path;
    std::error_code ec;
    if (dialog.save) {
        // A saved file is always one of the dialog's types, so that the dialog that opens it lists it: a name
        // with an ending none of them matches ("year1.zooyear1") is completed like a name without one.
        if (!p.extension().empty() && (dialog.filters.empty() || matchesAnyFilter(p.filename().string(), dialog)))
            return path;
    } else if (!p.extension().empty() || std::filesystem::is_regular_file(p, ec)) {
        return path;
    }
    const std::string extension = extensionFor(dialog, filter);
    if (extension.empty())
        return path;
    p += "." + extension;
    return p.string();
}

bool matchesFilter(const std::string& name, const FileFilter& filter) {
    for (const std::string& pattern : filter.patterns)
        if (wildcard(pattern.c_str(), name.c_str()))
            return true;
    return false;
}

int filterOf(const std::string& name, const std::vector<FileFilter>& filters) {
    for (size_t i = 0; i < filters.size(); ++i)
        if (matchesFilter(name, filters[i]))
            return static_cast<int>(i) + 1;
    return 1;
}

bool desktopChooserAvailable() {
    return hasDisplay() && onPath("zenity");
}

std::vector<std::string> zenityArguments(const FileDialog& dialog) {
    std::vector<std::string> args{"zenity", "--file-selection", "--title=" + dialog.title};
    if (dialog.save)
        args.push_back("--save");
    if (dialog.save && dialog.overwritePrompt)
        args.push_back("--confirm-overwrite");
    if (!dialog.file.empty())
        args.push_back("--filename=" + dialog.file);
    else if (!dialog.folder.empty())
        args.push_back("--filename=" + (std::filesystem::path(dialog.folder) / "").string());
    for (const FileFilter& filter : dialog.filters) {
        std::string patterns;
        for (const std::string& pattern : filter.patterns)
            patterns += (patterns.empty() ? "" : " ") + pattern;
        args.push_back("--file-filter=" + filter.text + " | " + patterns);
    }
    return args;
}

FileChoice chooseFile(const FileDialog& dialog) {
    std::optional<FileChoice> choice;
    if (standIn())
        choice = standIn()(dialog);
    else if (desktopChooserAvailable())
        choice = runZenity(dialog);
    if (!choice) {
        if (!inApp()) {
            SDL_Log("[Dialogs] no file chooser can be shown here");
            return {};
        }
        choice = inApp()(dialog);
    }
    if (!choice->path.empty())
        completeName(dialog, *choice);
    return *choice;
}

void setInAppFileChooser(FileChooser chooser) {
    inApp() = std::move(chooser);
}

void setFileChooserStandIn(FileChooser chooser) {
    standIn() = std::move(chooser);
}

void clearFileChooserStandIn() {
    standIn() = nullptr;
}

} // namespace platform

} // namespace kx1
