#pragma once
// The console's world commands and the generator they scatter things with.
#include <optional>
#include <random>
#include <string>
#include <vector>

namespace kx1 {

class ResourceManager;
class World;

// The console's generator: made on first use, seeded with 42, never reseeded, so one sequence of commands
// after start-up scatters the same points.
std::mt19937& consoleRandom();

// A number word of the list (the C library's decimal-to-floating conversion), or the fallback without one.
double numberArg(const std::vector<std::string>& words, size_t i, double fallback);

// The reply of a world command, or none when the word is not one of them.
std::optional<std::string> worldCommand(World& world, const std::vector<std::string>& words,
                                        ResourceManager* resources);

} // namespace kx1
