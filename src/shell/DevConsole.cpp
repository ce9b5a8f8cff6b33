#include "shell/DevConsole.h"

#include "shell/ShellState.h"

namespace kx1 {

DevConsole devConsole;

bool DevConsole::handleInput(std::vector<Input>&) {
    return open;
}

void DevConsole::draw(SDL_Renderer*, ResourceManager*, int, int) {}

std::string handleCommand(const std::vector<std::string>& words, ResourceManager*) {
    if (!gameWorld)
        return "No game running.";
    return "Unknown command '" + (words.empty() ? std::string() : words[0]) + "' - try 'help'.";
}

} // namespace kx1
