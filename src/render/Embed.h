#pragma once
// Embedded mode: the game window living inside another program's window. The Lab fills the hooks when it
// runs the window embedded; until then the window is never embedded and no shot is ever asked for.

#include <functional>
#include <string>

namespace Embed {

struct Hooks {
    std::function<bool()> active;              // embedded mode is on
    std::function<std::string()> takeShotPath; // the pending "shot" path, cleared on read; empty when none
};
extern Hooks hooks;

bool active();
std::string takeShotPath();

} // namespace Embed
