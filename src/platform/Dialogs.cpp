/*
 * Asks the user something by the first means that is there. Message boxes and pickers look in
 * handlerSlot first, then need a display; boxes are drawn by SDL with text from wrapLines, and
 * pickers run zenity and read the path it prints. Without a display, or when the SDL box gives no
 * answer, messageBox writes to standard error and returns a fixed answer, while the pickers return
 * an empty path.
 */
#include "platform/Dialogs.h"

#include "platform/Process.h"

#include <SDL.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>

namespace kx1 {

namespace platform {

namespace {
// The slot is built on first use, so it can be set before this file's other statics matter. It
// holds a whole handler, whose functions may each be empty.
std::optional<DialogHandler>& handlerSlot() {
    static std::optional<DialogHandler> slot;
    return slot;
}

// Characters in a line of a box: about 500 pixels of the box's font, narrow enough for any screen.
constexpr size_t kBoxLineWidth = 72;

bool headlessDriver() {
    const char* driver = std::getenv("SDL_VIDEODRIVER");
    return driver && (std::strcmp(driver, "dummy") == 0 || std::strcmp(driver, "offscreen") == 0);
}
} // namespace

bool hasDisplay() {
    if (headlessDriver())
        return false;
    const char* x = std::getenv("DISPLAY");
    const char* w = std::getenv("WAYLAND_DISPLAY");
    // A variable that is set but empty counts as not set.
    return (x && *x) || (w && *w);
}

void setDialogHandler(DialogHandler handler) {
    handlerSlot() = std::move(handler);
}
void clearDialogHandler() {
    handlerSlot().reset();
}

int messageBox(const std::string& title, const std::string& text, unsigned flags) {
    // The low four bits choose the buttons and the next four the icon: 0x34 is kBoxYesNo (0x4)
    // with kBoxIconWarning (0x30).
    const unsigned buttons = flags & 0xF;
    const bool question = buttons == kBoxYesNo || buttons == kBoxYesNoCancel;
    // A handler that leaves this function empty doesn't take the call, which then goes on to the
    // real box.
    if (auto& h = handlerSlot(); h && h->messageBox)
        return h->messageBox(text, flags);

    if (hasDisplay()) {
        Uint32 kind = SDL_MESSAGEBOX_INFORMATION;
        unsigned icon = flags & 0xF0;
        if (icon == kBoxIconError)
            kind = SDL_MESSAGEBOX_ERROR;
        else if (icon == kBoxIconWarning)
            kind = SDL_MESSAGEBOX_WARNING;
        // The button ids are the answer values themselves, so the id SDL reports is returned
        // without translation.
        SDL_MessageBoxButtonData yesNo[2] = {
            {SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT, kAnswerYes, "Yes"},
            {SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT, kAnswerNo, "No"},
        };
        SDL_MessageBoxButtonData yesNoCancel[3] = {
            {SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT, kAnswerYes, "Yes"},
            {0, kAnswerNo, "No"},
            {SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT, kAnswerCancel, "Cancel"},
        };
        SDL_MessageBoxButtonData ok[1] = {
            {SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT | SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT, kAnswerOk, "OK"}};
        SDL_MessageBoxData data{};
        data.flags = kind;
        data.title = title.c_str();
        // Must stay alive until the box closes, since data.message only points into it.
        const std::string wrapped = wrapLines(text, kBoxLineWidth);
        data.message = wrapped.c_str();
        data.numbuttons = buttons == kBoxYesNoCancel ? 3 : question ? 2 : 1;
        data.buttons = buttons == kBoxYesNoCancel ? yesNoCancel : question ? yesNo : ok;
        int pressed = -1;
        // A negative id means that no button was chosen; the message then goes to standard error
        // and gets the fixed answer below.
        if (SDL_ShowMessageBox(&data, &pressed) == 0 && pressed >= 0)
            return pressed;
    }
    std::fprintf(stderr, "%s\n", text.c_str());
    std::fflush(stderr);
    // A box with Cancel also answers No here, not Cancel.
    return question ? kAnswerNo : kAnswerOk;
}

std::string pickFolder(const std::string& title) {
    if (auto& h = handlerSlot(); h && h->pickFolder)
        return h->pickFolder(title);
    if (!hasDisplay())
        return {};
    ProcessResult r = runProcess({"zenity", "--file-selection", "--directory", "--title=" + title}, {}, {}, 0);
    if (!r.started || r.exitCode != 0)
        return {};
    // zenity ends the path with a line break that is not part of the name.
    std::string path = r.out;
    while (!path.empty() && (path.back() == '\n' || path.back() == '\r'))
        path.pop_back();
    return path;
}

std::string pickFile(const std::string& title, const std::vector<FileFilter>& filters) {
    if (auto& h = handlerSlot(); h && h->pickFile)
        return h->pickFile(title);
    if (!hasDisplay())
        return {};
    std::vector<std::string> args = {"zenity", "--file-selection", "--title=" + title};
    for (const FileFilter& f : filters) {
        // Builds zenity's form of a filter, the text and its patterns divided by a bar: "Images"
        // with *.png and *.bmp becomes "--file-filter=Images | *.png *.bmp".
        std::string filter = "--file-filter=" + f.text + " |";
        for (const std::string& pattern : f.patterns)
            filter += " " + pattern;
        args.push_back(filter);
    }
    ProcessResult r = runProcess(args, {}, {}, 0);
    if (!r.started || r.exitCode != 0)
        return {};
    std::string path = r.out;
    while (!path.empty() && (path.back() == '\n' || path.back() == '\r'))
        path.pop_back();
    return path;
}

bool canPickFolder() {
    if (auto& h = handlerSlot(); h && h->pickFolder)
        return true;
    return hasDisplay() && onPath("zenity");
}

std::string wrapLines(const std::string& text, size_t width) {
    std::string out;
    size_t pos = 0;
    // A text that ends in a line break gets one more round with an empty line, which leaves that
    // break in place.
    while (pos <= text.size()) {
        size_t end = text.find('\n', pos);
        bool last = end == std::string::npos;
        std::string line = text.substr(pos, last ? std::string::npos : end - pos);
        while (line.size() > width) {
            // The search includes the position at width, as the blank there is dropped and the
            // line before it is exactly width long. With width 5, "one two three" is cut at 3,
            // then "two three" at 3, giving three lines.
            size_t cut = line.rfind(' ', width);
            // No usable blank within the width: cut after the overlong word instead. A blank at 0
            // is passed over because it would only produce an empty line.
            if (cut == std::string::npos || cut == 0)
                cut = line.find(' ', width);
            if (cut == std::string::npos)
                break;
            out += line.substr(0, cut);
            out += '\n';
            line.erase(0, cut + 1);
        }
        out += line;
        if (last)
            break;
        out += '\n';
        pos = end + 1;
    }
    return out;
}

} // namespace platform

} // namespace kx1
