#pragma once
// The environment of a speed-checks run: the switch on, and every speed switch the test does not give left out,
// so the caller's environment cannot choose another run.

#include <map>
#include <optional>
#include <string>

namespace kx1::testkit {

inline std::map<std::string, std::optional<std::string>>
speedChecksEnv(std::map<std::string, std::optional<std::string>> env) {
    for (const char* name :
         {"KX_SPEED_SECONDS", "KX_SPEED_SHOW_SOAK", "KX_SPEED_MANAGEMENT", "KX_SPEED_HZ", "KX_SPEED_RATE",
          "KX_SPEED_GUESTS", "KX_FENCE_COMPARE", "KX_SPEED_PIXELS_AT", "KX_GPU_TANK", "KX_FENCE_REFERENCE"})
        env.emplace(name, std::nullopt);
    env.emplace("KX_SPEED_CHECKS", "1");
    return env;
}

} // namespace kx1::testkit
