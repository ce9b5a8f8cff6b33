// The parity suite's frame: it loads its flat map, runs the guest pick-up, panel message and terrain chapters on
// it, each from a zoo without animals, staff or guests, and ends its report with the passed and run counts.

#include "checks/parity/ParityChecks.h"

#include "checks/HandOffSuites.h"
#include "world/World.h"

#include <sstream>

namespace kx1 {

std::ostream& recordCheck(ParityCheckContext& context, const std::string& text, bool pass) {
    ++context.total;
    if (pass)
        ++context.passed;
    context.report << (pass ? "PASS " : "FAIL ") << text << "\n";
    return context.report;
}

void frameFingerprint(std::vector<std::string>& out, const std::string& direction, int index,
                      const SDL_Surface* image) {
    std::string entry = direction + "/" + std::to_string(index) + "/";
    if (!image || !image->format || !image->pixels || image->w <= 0 || image->h <= 0) {
        out.push_back(entry + "0x0:");
        return;
    }
    entry += std::to_string(image->w) + "x" + std::to_string(image->h) + ":";
    const size_t rowBytes = size_t(image->w) * size_t(image->format->BytesPerPixel);
    // A pitch shorter than a row would read past the pixels: such an image gives its size alone.
    if (image->pitch < 0 || size_t(image->pitch) < rowBytes) {
        out.push_back(entry);
        return;
    }
    const auto* pixels = static_cast<const char*>(image->pixels);
    entry.reserve(entry.size() + rowBytes * size_t(image->h));
    for (int y = 0; y < image->h; ++y)
        entry.append(pixels + size_t(y) * size_t(image->pitch), rowBytes);
    out.push_back(std::move(entry));
}

void clearForParityChapter(World& world) {
    world.animals.clear();
    world.staff.clear();
    world.guests.clear();
    world.rebuildIndex();
}

std::string runParityChecks(World& world, ResourceManager* resources) {
    int passed = 0, total = 0;
    std::ostringstream report;
    ParityCheckContext context{total, passed, report};
    const bool loaded = world.loadFreeform(kParityMap);
    recordCheck(context, std::string("the parity suite's flat map (") + kParityMap + ") loaded", loaded);
    if (loaded) {
        // The chapters move the guests' entry tile; the zoo gets its own back at the end.
        const int entranceX = world.guests.entranceX, entranceY = world.guests.entranceY;
        using Chapter = std::string (*)(World&, ResourceManager*, int&, int&);
        for (Chapter chapter :
             {Chapter(pickupParityChecks), Chapter(runPanelMessageChecks), Chapter(terrainParityChecks)}) {
            clearForParityChapter(world);
            report << chapter(world, resources, passed, total);
        }
        clearForParityChapter(world);
        world.guests.entranceX = entranceX;
        world.guests.entranceY = entranceY;
    }
    report << passed << "/" << total << " parity checks passed\n";
    return report.str();
}

} // namespace kx1
