#include "checks/PanelShots.h"

#include <stdexcept>

namespace kx1 {

int runPanelShots(SDL_Renderer*, ResourceManager*, ScenarioManager*, World*, const std::string&, const std::string&) {
    throw std::runtime_error("the panel-shot tool is not part of this build yet");
}

} // namespace kx1
