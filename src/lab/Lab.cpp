#include "lab/Lab.h"

#include <stdexcept>

namespace kx1 {

int runLab(SDL_Window*, SDL_Renderer*, ResourceManager*, ScenarioManager*, World*, const std::string&, int,
           const CommandHandler&) {
    throw std::runtime_error("the Lab is not part of this build yet");
}

void hideLabHostWindow(SDL_Window* window) {
    if (window)
        SDL_SetWindowPosition(window, -32000, -32000);
}

} // namespace kx1
