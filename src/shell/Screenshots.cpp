// Pictures of the running zoo: the renderer's output read back and written with the next free number into
// the user's screenshots folder; the game screen's message line says where it went.
#include "foundation/ResourceManager.h"
#include "gamescreen/UiGameScreen.h"
#include "platform/FileReplace.h"
#include "platform/KnownFolders.h"
#include "render/RenderScale.h"
#include "shell/InGame.h"
#include "shell/ShellState.h"

#include <SDL.h>
#include <SDL_image.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>

namespace kx1 {

namespace fs = std::filesystem;

fs::path screenshotFolder() {
    fs::path documents = platform::documentsFolder();
    return (documents.empty() ? fs::path(".") : documents) / "kx1-engine" / "screenshots";
}

namespace {

// "Zoo" and the number in three digits.
std::string screenshotStem(int number) {
    char stem[16];
    std::snprintf(stem, sizeof stem, "Zoo%03d", number);
    return stem;
}

} // namespace

int nextScreenshotNumber(const fs::path& folder) {
    std::error_code ec;
    fs::directory_iterator it(folder, ec);
    if (ec)
        return -1;
    long largest = 0;
    std::set<std::string> names;
    for (const fs::directory_entry& entry : it) {
        std::string name = entry.path().filename().string();
        names.insert(name);
        if (name.size() >= 7 && (name.compare(0, 3, "Zoo") == 0 || name.compare(0, 3, "zoo") == 0))
            largest = std::max(largest, std::strtol(name.substr(3, 3).c_str(), nullptr, 10));
    }
    auto taken = [&](int n) {
        return names.count(screenshotStem(n) + ".jpg") || names.count(screenshotStem(n) + ".bmp");
    };
    if (largest >= 0 && largest < 999 && !taken(int(largest) + 1))
        return int(largest) + 1;
    // Past 999 (or a gap the rule would land on) the lowest free number, so no picture is ever replaced.
    for (int n = 1; n <= 999; ++n)
        if (!taken(n))
            return n;
    return taken(0) ? -1 : 0;
}

namespace {

bool writeScreenshot(SDL_Renderer* renderer, const fs::path& folder, int number) {
    int w = 0, h = 0;
    if (SDL_GetRendererOutputSize(renderer, &w, &h) != 0 || w <= 0 || h <= 0)
        return false;
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, w, h, 24, SDL_PIXELFORMAT_RGB24);
    if (!surface)
        return false;
    bool written = false;
    if (RenderScale::readPixels(renderer, nullptr, SDL_PIXELFORMAT_RGB24, surface->pixels, surface->pitch) == 0) {
        const std::string stem = screenshotStem(number);
        // Each picture is written under a temporary name and takes its own only when that is still free.
        fs::path temp = folder / (stem + ".part");
        if (IMG_SaveJPG(surface, temp.c_str(), 75) == 0)
            written = platform::publishNewFile(temp, folder / (stem + ".jpg"));
        else if (SDL_SaveBMP(surface, temp.c_str()) == 0)
            written = platform::publishNewFile(temp, folder / (stem + ".bmp"));
        else
            std::filesystem::remove(temp);
    }
    SDL_FreeSurface(surface);
    return written;
}

} // namespace

void takeScreenshot(SDL_Renderer* renderer, ResourceManager* resources) {
    const fs::path folder = screenshotFolder();
    std::error_code ec;
    fs::create_directories(folder, ec);
    int number = renderer ? nextScreenshotNumber(folder) : -1;
    bool ok = number >= 0 && writeScreenshot(renderer, folder, number);
    if (!currentHud)
        return;
    std::string text;
    if (resources) {
        text = resources->getString(ok ? 10507 : 10508);
        if (ok && text.size() > 1)
            if (size_t at = text.find("%s"); at != std::string::npos)
                text.replace(at, 2, folder.string());
    }
    currentHud->postMessage(text, 0, 0, -1);
}

} // namespace kx1
