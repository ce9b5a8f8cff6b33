// Sounds straight from an archive entry (with the loose-file override).

#include "foundation/KxdFile.h"
#include "render/Audio.h"

#include <SDL.h>

#include <cstdlib>

namespace kx1 {

Audio::Sound* KxdFile::loadSound(const std::string& name) const {
    int size = 0;
    char* bytes = getFile(name, &size);
    if (!bytes) {
        if (debugResources())
            SDL_Log("Could not load content of file %s in %s", name.c_str(), path_.c_str());
        return nullptr;
    }
    Audio::Sound* sound = Audio::loadSound(bytes, static_cast<size_t>(size));
    std::free(bytes);
    return sound;
}

} // namespace kx1
