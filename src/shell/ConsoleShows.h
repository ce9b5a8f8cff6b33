#pragma once
// The console's "shows" command: the marine shows' status, set-up and runs.
#include <optional>
#include <string>
#include <vector>

namespace kx1 {

class World;

// The reply of a "shows" command, or none when the first word is another one.
std::optional<std::string> showsCommand(World& world, const std::vector<std::string>& words);

} // namespace kx1
