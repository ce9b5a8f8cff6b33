// Reading .ani descriptions and their direction files from the archives.

#include "foundation/AniFile.h"

#include "foundation/IniReader.h"
#include "foundation/KxdFile.h"
#include "foundation/PalletManager.h"

#include <SDL.h>

#include <cstdlib>
#include <memory>

namespace kx1 {

namespace AniFile {

// With dir0 "animals", dir1 "zebra", dir2 empty and dir3 "walk" the answer is
// "animals/zebra/walk": an empty part adds no slash.
std::string directionFile(IniReader& reader) {
    std::string folder = reader.get("animation", "dir0", "");
    for (const char* key : {"dir1", "dir2", "dir3"}) {
        std::string part = reader.get("animation", key, "");
        if (!part.empty())
            folder += "/" + part;
    }
    return folder;
}

Direction* readDirection(PalletManager& pallets, const std::string& archive, const std::string& name) {
    int size = 0;
    char* bytes = KxdFile(archive).getFile(name, &size);
    if (!bytes)
        return nullptr;
    std::string palletName;
    Direction* direction = decodeDirection(bytes, static_cast<size_t>(size), &palletName);
    // Decoding copies the pixels into the records, so the file's buffer can be released straight
    // afterwards.
    std::free(bytes);
    // The palette is looked up here because the decoder yields just its name; a failed decode has
    // no record to give it to.
    if (direction)
        direction->palette = pallets.getPallet(palletName);
    return direction;
}

// An empty archive path, an unreadable description and a description whose directions all fail
// give the same empty map.
DirectionMap readDirections(PalletManager& pallets, const std::string& archive, const std::string& aniName) {
    DirectionMap directions;
    if (archive.empty()) {
        SDL_Log("Warning: Empty KXD file path for animation: %s", aniName.c_str());
        return directions;
    }
    if (debugResources())
        SDL_Log("AniFile::getAnimation: kxd='%s' file='%s'", archive.c_str(), aniName.c_str());
    std::unique_ptr<IniReader> reader(KxdFile(archive).loadIni(aniName));
    if (!reader) {
        if (debugResources())
            SDL_Log("Warning: Could not read ini for animation: %s", aniName.c_str());
        return directions;
    }
    // Computed wide: the bounds come from outside data and may be anything an int holds.
    auto bound = [&](const char* key) { return static_cast<int64_t>(reader->getIntOr("animation", key, -1)); };
    // A bound that is missing reads as -1, so a missing pair gives 0. The cast keeps the low 16
    // bits: x0 = -10 and x1 = 50 give 60.
    uint16_t width = static_cast<uint16_t>(bound("x1") - bound("x0"));
    uint16_t height = static_cast<uint16_t>(bound("y1") - bound("y0"));
    std::string folder = directionFile(*reader);
    for (const std::string& name : reader->getList("animation", "animation")) {
        Direction* direction = readDirection(pallets, archive, folder + "/" + name);
        if (!direction) {
            if (debugResources())
                SDL_Log("Warning: Could not load animation direction %s from %s", name.c_str(), folder.c_str());
            continue;
        }
        direction->width = width;
        direction->height = height;
        // Taking the slot by reference creates a null entry for a new name, which freeDirection
        // ignores.
        Direction*& slot = directions[name];
        freeDirection(slot); // a name listed twice keeps its last reading
        slot = direction;
    }
    return directions;
}

bool debugResources() {
    // The kx1:: is needed: without it the function would call itself.
    return kx1::debugResources();
}

} // namespace AniFile

} // namespace kx1
