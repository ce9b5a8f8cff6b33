#pragma once
// Message boxes and the folder picker. With a display they use SDL's message box and zenity; without one
// the message goes to standard error and a question answers No. Tests install their own handler.

#include "platform/FileDialogs.h"

#include <functional>
#include <string>
#include <vector>

namespace kx1 {

namespace platform {

// Button and icon flags and answers, with the values the Windows message box uses.
enum : unsigned {
    kBoxOk = 0x0,
    kBoxYesNoCancel = 0x3,
    kBoxYesNo = 0x4,
    kBoxIconError = 0x10,
    kBoxIconQuestion = 0x20,
    kBoxIconWarning = 0x30,
    kBoxIconInformation = 0x40,
};
enum : int { kAnswerOk = 1, kAnswerCancel = 2, kAnswerYes = 6, kAnswerNo = 7 };

// True when a desktop display is there to show windows on: DISPLAY or WAYLAND_DISPLAY is set and SDL is
// not told to use a headless video driver.
bool hasDisplay();

// Shows a message box titled `title` and answers the pressed button (kAnswerOk, kAnswerYes, kAnswerNo,
// kAnswerCancel).
int messageBox(const std::string& title, const std::string& text, unsigned flags);

// Lets the user pick a folder; empty when cancelled or when no picker is available.
std::string pickFolder(const std::string& title);
// True when pickFolder can show a picker: a display and zenity on the PATH (or a test's handler).
bool canPickFolder();

// Lets the user pick an existing file, the first filter chosen; empty when cancelled or when no picker is
// available.
std::string pickFile(const std::string& title, const std::vector<FileFilter>& filters);

// The text with each line longer than `width` characters broken at its last blank within the width (a
// word longer than that stays whole), so that a box fits the screen; line breaks already there stay.
std::string wrapLines(const std::string& text, size_t width);

// A stand-in for the user, for tests: when set, it answers every box and picker instead.
struct DialogHandler {
    std::function<int(const std::string& text, unsigned flags)> messageBox;
    std::function<std::string(const std::string& title)> pickFolder;
    std::function<std::string(const std::string& title)> pickFile = nullptr;
};
void setDialogHandler(DialogHandler handler);
void clearDialogHandler();

} // namespace platform

} // namespace kx1
