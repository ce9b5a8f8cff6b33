#pragma once
// Owning handles for what the raw-pointer functions answer: textures, surfaces, cursors, sounds, buffers from
// the C allocator and INI readers. Each frees its object at its end with the call the object needs; a null
// handle frees nothing. New code and tests hold results in these.

#include "foundation/IniReader.h"
#include "render/Audio.h"

#include <SDL.h>

#include <cstdlib>
#include <memory>

namespace kx1 {

struct TextureDeleter {
    void operator()(SDL_Texture* texture) const { SDL_DestroyTexture(texture); }
};
struct SurfaceDeleter {
    void operator()(SDL_Surface* surface) const { SDL_FreeSurface(surface); }
};
struct CursorDeleter {
    void operator()(SDL_Cursor* cursor) const { SDL_FreeCursor(cursor); }
};
struct SoundDeleter {
    void operator()(Audio::Sound* sound) const { Audio::freeSound(sound); }
};
struct MallocDeleter {
    void operator()(void* bytes) const { std::free(bytes); }
};

using TextureHandle = std::unique_ptr<SDL_Texture, TextureDeleter>;
using SurfaceHandle = std::unique_ptr<SDL_Surface, SurfaceDeleter>;
using CursorHandle = std::unique_ptr<SDL_Cursor, CursorDeleter>;
using SoundHandle = std::unique_ptr<Audio::Sound, SoundDeleter>;
// A buffer of the C allocator, such as the bytes ResourceManager::getFile answers.
template <class T = char> using MallocHandle = std::unique_ptr<T, MallocDeleter>;
using BytesHandle = MallocHandle<char>;
using IniHandle = std::unique_ptr<IniReader>;

} // namespace kx1
