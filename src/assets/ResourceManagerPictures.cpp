// The loading-screen picture and the mouse cursors, from the game's libraries.

#include "foundation/Config.h"
#include "foundation/LanguageTexts.h"
#include "foundation/PeResource.h"
#include "foundation/ResourceManager.h"
#include "render/TextureCreation.h"

#include <SDL.h>

namespace kx1 {

// Also runs on the worker thread that prepareLoadingPicture starts. The library is closed before
// the return, and whoever receives the surface has to free it.
SDL_Surface* ResourceManager::loadingPicture() {
    const int level = languageLevel();
    // Levels 3 and 2 have pictures of their own; any other level, 0 included, gets 502.
    const uint32_t id = level == 3 ? 505 : level == 2 ? 504 : 502;
    PeResource* library = openGameLibrary(languageDllName(level));
    if (!library)
        return nullptr;
    SDL_Surface* surface = PeResource::loadBitmap(library, id);
    PeResource::close(library);
    return surface;
}

SDL_Cursor* ResourceManager::loadCursor(int id, int hotX, int hotY, int factor) {
    PeResource* library = openGameLibrary(config ? config->resDll() : std::string());
    SDL_Surface* picture = PeResource::loadCursor(library, static_cast<uint32_t>(id));
    if (!picture) {
        PeResource::close(library);
        return nullptr;
    }
    // The hot spot goes in by address so it can follow the enlargement. On null the picture stays
    // at its native size.
    if (SDL_Surface* big = enlargeCursor(picture, factor, &hotX, &hotY)) {
        SDL_FreeSurface(picture);
        picture = big;
    }
    SDL_Cursor* cursor = SDL_CreateColorCursor(picture, hotX, hotY);
    SDL_FreeSurface(picture);
    PeResource::close(library);
    return cursor;
}

} // namespace kx1
