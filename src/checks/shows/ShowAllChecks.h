#pragma once
// The show-all suite: a home tank and a show tank with every show toy of the catalogue, a marine specialist, one
// whole show for every species that knows tricks, and the four schedule words of a show tank. Its report is
// "show-all-checks.txt" in the output folder.

#include <functional>
#include <string>

namespace kx1 {

class ResourceManager;
class World;

// What the suite's own tests put into a run: called after every second of a watched show with the species' file
// and the second counted from 0. An empty one does nothing.
using ShowAllProbe = std::function<void(World& world, const std::string& species, int second)>;

// The suite on the running zoo: 1 when the fixture could not be built, when a check failed or when the report
// could not be written; else 0.
int runShowAllSuite(World& world, ResourceManager* resources, const std::string& outDir,
                    const ShowAllProbe& duringShow = {});

} // namespace kx1
