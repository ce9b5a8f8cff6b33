/*
 * Finds the language libraries in a folder, looks up named texts in them and enlarges cursor
 * pictures. A text request goes to the cache first, then opens the libraries one by one in sorted
 * order until one yields a text. Cleaning happens before the emptiness test, so a resource holding
 * only carriage returns counts as empty and the search goes on.
 */
#include "foundation/LanguageTexts.h"

#include "foundation/Paths.h"
#include "foundation/PeResource.h"

#include <SDL.h>

#include <algorithm>
#include <climits>
#include <filesystem>
#include <map>

namespace kx1 {

namespace fs = std::filesystem;

namespace {

bool isLanguageLibrary(const std::string& fileName) {
    std::string lowered = fileName;
    for (char& c : lowered)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    // Eight characters is the length of "lang.dll", the shortest match; the test also keeps size()
    // - 4 from wrapping.
    return lowered.size() >= 8 && lowered.compare(0, 4, "lang") == 0 &&
           lowered.compare(lowered.size() - 4, 4, ".dll") == 0;
}

} // namespace

std::vector<std::string> languageLibraries(const std::string& folder, std::error_code& error) {
    std::vector<std::string> found;
    error.clear();
    fs::directory_iterator it(folder, error), end;
    for (; !error && it != end; it.increment(error))
        if (isLanguageLibrary(it->path().filename().string()))
            found.push_back(it->path().string());
    // Directory iteration has no set order, and the order decides which library's text wins.
    std::sort(found.begin(), found.end());
    return found;
}

std::string languageText(const std::string& name) {
    // Asked again and again by the scenario pages; the libraries do not change while the game runs.
    static std::map<std::string, std::string> cache;
    auto cached = cache.find(name);
    if (cached != cache.end())
        return cached->second;

    std::error_code error;
    std::string text;
    for (const std::string& path : languageLibraries(Paths::gameFolder(), error)) {
        PeResource* library = PeResource::open(path);
        if (!library)
            continue;
        std::string bytes = PeResource::readResource(library, "TEXT", name);
        PeResource::close(library);
        // Cuts at the first NUL. Without one, find gives npos, the largest size_t, and min keeps
        // the full length.
        bytes.resize(std::min(bytes.size(), bytes.find('\0')));
        bytes.erase(std::remove(bytes.begin(), bytes.end(), '\r'), bytes.end());
        if (!bytes.empty()) {
            text = std::move(bytes);
            break;
        }
    }
    std::string converted = windows1252ToUtf8(text);
    cache.emplace(name, converted);
    return converted;
}

int languageLevel() {
    return 3;
}

std::string languageDllName(int level) {
    if (level == 3 || level == 2)
        return "lang200.dll";
    if (level == 1)
        return "lang100.dll";
    return "lang0.dll";
}

SDL_Surface* enlargeCursor(SDL_Surface* picture, int factor, int* hotX, int* hotY) {
    // Dividing INT_MAX by the factor tests the size without overflowing; factor is already at
    // least 2 there.
    if (!picture || factor <= 1 || picture->w > INT_MAX / factor || picture->h > INT_MAX / factor)
        return nullptr;
    SDL_Surface* big =
        SDL_CreateRGBSurfaceWithFormat(0, picture->w * factor, picture->h * factor, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!big)
        return nullptr;
    SDL_Surface* converted = SDL_ConvertSurfaceFormat(picture, SDL_PIXELFORMAT_ARGB8888, 0);
    if (!converted) {
        SDL_FreeSurface(big);
        return nullptr;
    }
    // With blending off, alpha is copied as it is instead of being mixed into the new surface.
    SDL_SetSurfaceBlendMode(converted, SDL_BLENDMODE_NONE);
    // SDL's scaled blit between software surfaces samples the nearest pixel.
    int result = SDL_BlitScaled(converted, nullptr, big, nullptr);
    SDL_FreeSurface(converted);
    if (result != 0) {
        SDL_FreeSurface(big);
        return nullptr;
    }
    *hotX *= factor;
    *hotY *= factor;
    return big;
}

} // namespace kx1
