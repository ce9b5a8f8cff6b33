#include "render/Handles.h"

#include "foundation/IniReader.h"
#include "render/Audio.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <utility>

namespace kx1 {

namespace {

// Each handle frees what it holds with the object's own call (the sanitizer build reports a leak or a wrong
// free); null handles free nothing.
TEST(Handles, FreeWhatTheyHoldWithTheObjectsOwnCall) {
    SurfaceHandle surface(SDL_CreateRGBSurfaceWithFormat(0, 8, 8, 32, SDL_PIXELFORMAT_ARGB8888));
    ASSERT_TRUE(surface);
    SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(surface.get());
    ASSERT_TRUE(renderer);
    {
        TextureHandle texture(SDL_CreateTextureFromSurface(renderer, surface.get()));
        EXPECT_TRUE(texture);
        TextureHandle moved = std::move(texture);
        EXPECT_FALSE(texture);
    }
    SDL_DestroyRenderer(renderer);

    BytesHandle bytes(static_cast<char*>(std::malloc(16)));
    std::memcpy(bytes.get(), "fifteen letters", 16);
    IniHandle ini(new IniReader(std::string("[a]\nb=1\n").data(), 8));
    EXPECT_EQ(ini->get("a", "b", ""), "1");

    SoundHandle none(nullptr);
    TextureHandle noTexture;
    SurfaceHandle noSurface;
}

} // namespace

} // namespace kx1
