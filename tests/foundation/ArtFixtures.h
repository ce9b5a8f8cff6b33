#pragma once
// A game folder of art for the palette, graphic and animation tests: one archive of the given entries, a
// resource manager over it with its palette files registered, and a software renderer whose textures can
// be read back pixel by pixel. Archive indexes are kept per path for the process's life and the map names
// archives relative to the game folder, so every folder's archive gets a name of its own.

#include "ArtWriter.h"
#include "ResourceFixtures.h"
#include "ZipWriter.h"

#include <SDL.h>

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace kx1 {

namespace testkit {

struct ArtGame {
    using Entries = std::vector<std::pair<std::string, std::string>>;

    explicit ArtGame(const Entries& entries, const std::string& stem = "art") {
        static int serial = 0;
        archive = stem + std::to_string(++serial) + ".kxd";
        writeFile(dir / "zoo.ini", zooIni("."));
        writeZip(dir / archive, entries);
        loaded = std::make_unique<LoadedResources>(dir / "zoo.ini");
        for (const std::string& key : resources().list("", ".pal"))
            resources().palletManager().setLocation(key, resources().locate(key));
    }
    ResourceManager& resources() { return loaded->resources; }
    PalletManager& pallets() { return resources().palletManager(); }

    TempDir dir;
    ScopedCwd cwd{dir.path()};
    std::string archive;
    std::unique_ptr<LoadedResources> loaded;
};

// A software renderer over a surface of bytes R, G, B, A; a texture drawn onto transparent black reads
// back as the picture it was made from.
struct ArtCanvas {
    ArtCanvas() {
        target = SDL_CreateRGBSurfaceWithFormat(0, 64, 64, 32, SDL_PIXELFORMAT_ABGR8888);
        renderer = SDL_CreateSoftwareRenderer(target);
    }
    ~ArtCanvas() {
        SDL_DestroyRenderer(renderer);
        SDL_FreeSurface(target);
    }
    ArtCanvas(const ArtCanvas&) = delete;
    ArtCanvas& operator=(const ArtCanvas&) = delete;

    // The texture's pixels (0xAABBGGRR), row by row; the texture is destroyed.
    std::vector<uint32_t> read(SDL_Texture* texture, int* w = nullptr, int* h = nullptr) {
        int tw = 0, th = 0;
        SDL_QueryTexture(texture, nullptr, nullptr, &tw, &th);
        SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_NONE);
        SDL_SetRenderDrawColor(renderer, 0, 0, 0, 0);
        SDL_RenderClear(renderer);
        SDL_Rect to{0, 0, tw, th};
        SDL_RenderCopy(renderer, texture, nullptr, &to);
        SDL_RenderFlush(renderer);
        std::vector<uint32_t> out;
        for (int y = 0; y < th && y < target->h; ++y)
            for (int x = 0; x < tw && x < target->w; ++x)
                out.push_back(static_cast<uint32_t*>(target->pixels)[y * target->pitch / 4 + x]);
        SDL_DestroyTexture(texture);
        if (w)
            *w = tw;
        if (h)
            *h = th;
        return out;
    }

    SDL_Surface* target = nullptr;
    SDL_Renderer* renderer = nullptr;
};

// Opaque pixel of the colour as the palette stores it (the fourth byte dropped).
inline uint32_t opaque(uint32_t colour) {
    return (colour & 0x00FFFFFF) | 0xFF000000u;
}

} // namespace testkit

} // namespace kx1
