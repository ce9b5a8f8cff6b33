#include "render/Embed.h"

namespace Embed {

Hooks hooks;

bool active() {
    return hooks.active && hooks.active();
}

std::string takeShotPath() {
    return hooks.takeShotPath ? hooks.takeShotPath() : std::string();
}

} // namespace Embed
