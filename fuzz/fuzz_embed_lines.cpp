// Embedded mode's standard input comes from the program that hosts the window: any bytes, split into lines
// and run, with placement bursts folded. Lines that only wait (clicks, held keys) are left out of the run.

#include "render/Embed.h"

#include <cstddef>
#include <cstdint>
#include <string>

using namespace kx1;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool quiet = (SDL_LogSetAllPriority(SDL_LOG_PRIORITY_CRITICAL), true);
    (void)quiet;
    Embed::hooks.active = [] { return true; };
    std::string buffer(reinterpret_cast<const char*>(data), size);
    // Fed in pieces, as reads of a pipe bring them.
    std::string pending;
    for (size_t at = 0; at < buffer.size(); at += 37) {
        pending += buffer.substr(at, 37);
        const bool goesOn = Embed::runLines(pending, [](const std::string& line) {
            for (const char* waits : {"click", "rclick", "hold"})
                if (line.rfind(waits, 0) == 0)
                    return true;
            return Embed::handleLine(line);
        });
        if (pending.find('\n') != std::string::npos && goesOn)
            __builtin_trap(); // every complete line is taken
        if (!goesOn)
            break;
    }
    int x0, y0, x1, y1;
    Embed::takeTerrainRequest(x0, y0, x1, y1);
    Embed::takeShotPath();
    while (!Embed::takeFeatureLines().empty()) {
    }
    Embed::reset();
    Embed::hooks = {};
    return 0;
}
