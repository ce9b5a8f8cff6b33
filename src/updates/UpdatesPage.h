#pragma once
// Page 10 (Updates) of the options window: the updater's status line, the one button that checks now or
// opens the update prompt, and the help texts of those and of the startup-check switch, all read from the
// updater each time. The options window calls these while it is wired and on every frame the page is shown.

#include <functional>
#include <string>
#include <vector>

namespace kx1 {

class UiLayout;

namespace UpdatesPage {

inline constexpr int StatusText = 19213;
inline constexpr int Button = 19212;
// The startup-check switch's tick box and label are these plus its slot.
inline constexpr int SwitchTickBox = 19600;
inline constexpr int SwitchLabel = 19800;

// What the page shows now.
struct View {
    std::string line;       // text 19213
    std::string lineHelp;   // help of 19213
    std::string switchHelp; // help of the switch's tick box and label
    bool buttonHidden = false;
    std::string buttonCaption; // "Review update" or "Check now"
    bool buttonDisabled = false;
};

// From the updater's state; `openedFromGame`: the window was opened inside a running zoo.
View current(bool openedFromGame);

// The position of "updatechecks" among the switches of the extras table that `extraPage` (a switch's name
// to its page) puts on page 10, in table order; -1 when it is not there.
int updateChecksSlot(const std::function<int(const std::string& name)>& extraPage);

// Puts the view on the window's layout (each element when present); the help texts and the hiding go
// through the window's own `setHelp` (id, text) and `setHidden` (ids, hidden).
void show(UiLayout* layout, int slot, const View& view, const std::function<void(int, const std::string&)>& setHelp,
          const std::function<void(const std::vector<int>&, bool)>& setHidden);

} // namespace UpdatesPage

} // namespace kx1
