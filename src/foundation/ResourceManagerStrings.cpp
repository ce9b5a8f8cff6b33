// The string tables of the language libraries.

#include "foundation/Config.h"
#include "foundation/LanguageTexts.h"
#include "foundation/Paths.h"
#include "foundation/PeResource.h"
#include "foundation/ResourceManager.h"
#include "platform/CaseLookup.h"

#include <SDL.h>

#include <algorithm>
#include <exception>

namespace kx1 {

PeResource* openGameLibrary(const std::string& name) {
    if (name.empty())
        return nullptr;
    std::filesystem::path real = platform::resolveCaseInsensitive(".", name);
    return PeResource::open(real.empty() ? name : real.string());
}

void ResourceManager::loadStrings(float* progress, float target) {
    std::error_code error;
    const std::string folder = Paths::gameFolder();
    std::vector<std::string> libraries = languageLibraries(folder, error);
    // The folder was found at start-up; should it become unreadable now, the game goes on with the texts of
    // the libraries listed so far rather than ending on the loading worker.
    if (error)
        SDL_Log("Warning: Could not load strings from %s", folder.c_str());

    float unused = 0;
    std::atomic_ref<float> shared(progress ? *progress : unused);
    float current = shared.load();
    const float step = libraries.empty() ? 0.0f : (target - current) / static_cast<float>(libraries.size());
    for (size_t i = 0; i < libraries.size(); ++i) {
        const std::string& path = libraries[i];
        SDL_Log("Loading strings from %s", path.c_str());
        try {
            PeResource* library = PeResource::open(path);
            if (!library) {
                SDL_Log("Warning: Could not load strings from %s", path.c_str());
            } else {
                // A library that gives no text, or whose tables run past its end (a truncated file whose
                // headers still parse), is reported as one that could not be read whole.
                const bool damaged = !peStringTablesInFile(library);
                size_t found = 0;
                for (uint32_t id : PeResource::listStrings(library)) {
                    std::string text = PeResource::getString(library, id);
                    // A later library overrides an earlier one id by id, but never with an empty string.
                    if (!text.empty()) {
                        strings[id] = std::move(text);
                        ++found;
                    }
                }
                PeResource::close(library);
                if (found == 0 || damaged)
                    SDL_Log("Warning: Could not load strings from %s", path.c_str());
            }
        } catch (const std::exception&) {
            SDL_Log("Warning: Could not load strings from %s", path.c_str());
        }
        // The last library lands on the target itself, whatever the rounding of the steps.
        current = i + 1 == libraries.size() ? target : std::min(current + step, target);
        shared.store(current);
    }
}

std::string ResourceManager::getString(uint32_t id) const {
    auto it = strings.find(id);
    return it == strings.end() ? std::string() : it->second;
}

} // namespace kx1
