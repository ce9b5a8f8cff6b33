/*
 * Hands the words of a "shows" command to the world's shows and declines any other or empty input.
 */
#include "shell/ConsoleShows.h"

#include "world/World.h"

namespace kx1 {

std::optional<std::string> showsCommand(World& world, const std::vector<std::string>& words) {
    if (words.empty() || words[0] != "shows")
        return std::nullopt;
    return world.shows.command(words);
}

} // namespace kx1
