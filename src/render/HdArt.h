#pragma once
// High-definition replacement art of the switched-on mods. No high-definition folders are read yet:
// every query answers that no such art exists, so callers take their native-art paths.

#include <SDL.h>

#include <cstdint>
#include <string>
#include <vector>

namespace kx1 {

class ResourceManager;

namespace HdArt {

// BC7 blocks made for a high-definition surface, freed with it.
struct Blocks {
    int width = 0, height = 0;             // size of the surface the blocks were made from
    int paddedWidth = 0, paddedHeight = 0; // each rounded up to a multiple of 4
    uint8_t best = 0;                      // 1 = encoded with the best-quality setting
    std::vector<uint8_t> blocks;           // 16 bytes per 4x4 block, block rows from the top left
};

bool active();
// Finds the high-definition folders of the switched-on mods again and remakes their art with the current
// "artsharpness" (there are none to find yet).
void rescan();
int folderCount();
// 0 full size, 1 compressed (fast), 2 compressed (best quality).
int compression();
bool hasFrame(uint64_t serial, const std::string& key, int factor);
// Moves loaded surfaces of that key and factor into `out` (the caller then owns them).
bool noteUse(uint64_t serial, const std::string& key, int factor, std::vector<SDL_Surface*>& out);
void lookFor(uint64_t serial, const std::string& key, int factor, const std::vector<std::string>& frames,
             int compression);
// One surface per name, null where no art exists; release each with `dropBlocks`.
std::vector<SDL_Surface*> loadFrames(const std::vector<std::string>& frames, int factor);
// A new surface for the frame name, or null; the caller frees it.
SDL_Surface* loadSurface(const std::string& frame);
SDL_Surface* loadSurfaceLevel(const std::string& frame, int level);
// The blocks attached to the surface, or null.
Blocks* blocksOf(SDL_Surface* surface);
// Frees the surface with any blocks attached to it (null allowed).
void dropBlocks(SDL_Surface* surface);
void forgetSurface(uint64_t serial);
void trim();
void forgetResources(ResourceManager* resources);
// A new 32-bit surface of half the width and height (2x2 box filter), or null; `surface` is kept.
SDL_Surface* halfSize(SDL_Surface* surface);
// The surface to use in place of `hd` for the named source variant; the caller releases only the answer.
SDL_Surface* prepare(SDL_Surface* hd, SDL_Surface* native, const std::string& sourceName, const std::string& direction,
                     int frame);

// Pictures of the lighting: <name>.png read through the registry's resource manager, and the variant of a
// frame found in the high-definition folders (none are read yet). Null when missing; the caller frees them.
SDL_Surface* loadImage(const std::string& name);
SDL_Surface* openVariant(const std::string& frame, const std::string& variant);

// The registry's resource manager and the renderer of the authoring tools.
void setResources(ResourceManager* resources);
void setRenderer(SDL_Renderer* renderer);
// The authoring tools of the command line (not part of this build yet: each reports that it is missing).
int index(ResourceManager* resources, const std::string& file);
int exportFrames(ResourceManager* resources, const std::string& folder, const std::vector<std::string>& prefixes);
int survey(ResourceManager* resources, const std::vector<std::string>& prefixes);
int finish(const std::string& exportFolder, const std::string& upscaledFolder, const std::string& hdFolder);

} // namespace HdArt

} // namespace kx1
