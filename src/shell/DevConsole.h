#pragma once
// The developer console of a running game and the console's command interpreter. These are first forms:
// the console never opens, and the interpreter knows no commands yet.

#include "ui/Input.h"

#include <SDL.h>

#include <functional>
#include <string>
#include <vector>

namespace kx1 {

class ResourceManager;

class DevConsole {
public:
    // Sees the frame's inputs first; true while the console has the keyboard.
    bool handleInput(std::vector<Input>& inputs);
    bool isOpen() const { return open; }
    void draw(SDL_Renderer* renderer, ResourceManager* resources, int w, int h);

    // Runs one command's words; set at start-up.
    std::function<std::string(const std::vector<std::string>& words)> commandHandler;
    bool open = false;
};

extern DevConsole devConsole;

// Answers one command line that the caller has split into words.
std::string handleCommand(const std::vector<std::string>& words, ResourceManager* resources);

} // namespace kx1
