#pragma once
// High-definition replacement art of the switched-on mods: PNG pictures of animation frames at a whole
// multiple of their native size, loose in the "hd" folder of each mod (first mod wins, the working
// directory's "hd" last) or packed in .kxd archives one level below it. Log prefix "[HdArt]".
//
// The folder registry (rescan, lookups, counters), the background loading registry with its worker threads
// (lookFor, takeLoaded, trim), the preparation of loaded pictures (half size, sharpening, BC7 blocks) and
// the finishing tool of the authoring workflow. The tools that read animations (export, survey, index,
// material seeds) and the recolouring of pictures sit with the animations, in assets/HdArtTools.h.
//
// Pictures handed between HdArt and its callers are 32-bit surfaces owned by the receiver and released
// with freeSurface, which also frees an attached Blocks record.

#include <SDL.h>

#include <cstdint>
#include <string>
#include <vector>

namespace kx1 {

class ResourceManager;

namespace HdArt {

// BC7 blocks made for a high-definition surface, attached to it and freed with it.
struct Blocks {
    int width = 0, height = 0;             // size of the surface the blocks were made from
    int paddedWidth = 0, paddedHeight = 0; // each rounded up to a multiple of 4
    uint8_t bestQuality = 0;               // 1 = encoded with the best-quality setting
    std::vector<uint8_t> blocks;           // 16 bytes per 4x4 block, block rows from the top left
};

// The folders. Every query scans them first when nothing was scanned yet.
void rescan();
bool active();
int folderCount();
// 0 full size, 1 compressed (fast), 2 compressed (best quality).
int compression();
// Completed rescans.
int generation();
// -1 when sharpening is off, else 0..2.
float sharpness();
// The archive key of a frame or lighting variant name ("animals/elephant/" for animals/elephant/...), or empty.
std::string archiveKey(const std::string& name);
// The archive of HD folder `folder` that holds the entry with a non-zero size; empty when none. The caller
// holds the folder lock (the lookups below do).
std::string packedFolder(size_t folder, const std::string& entry);
// A new surface for the frame name, or null (logged when a found picture cannot be decoded).
SDL_Surface* loadSurface(const std::string& frame);
// The picture of a variant of the frame from the HD folder that holds the frame, or null.
SDL_Surface* openVariant(const std::string& frame, const std::string& variant);
// <name>.png read through the resource manager (a mod's ordinary resource), or null.
SDL_Surface* loadImage(const std::string& name);
// Frames in use, looked for and missing, and the folders at work.
std::string summary();
// The resource manager the lookups read through (null while none). Set through HdArt::setResources.
void storeResources(ResourceManager* resources);
ResourceManager* resources();

// Background loading. An animation asks with lookFor and collects with takeLoaded on a later frame.
// `level` 2 asks for half-size pictures; `compression` as compression().
void lookFor(uint64_t animation, const std::string& direction, int level, const std::vector<std::string>& frames,
             int compression);
// Moves the loaded pictures of the key into `out` (the caller owns them) and forgets them; false when not loaded.
bool takeLoaded(uint64_t animation, const std::string& direction, int level, std::vector<SDL_Surface*>& out);
bool hasFrame(uint64_t animation, const std::string& direction, int level);
// Once per drawn frame: requests not asked for again in 120 frames and results not taken in 600 go.
void trim();
void forgetAnimation(uint64_t animation);
// While held, the loaders take no new request (a request being loaded finishes); for checks of the queue's
// own rules. `clear` lets them go again.
void holdLoaders(bool hold);
// Empties the queue and every map, freeing loaded pictures.
void clear();
// Program exit: stops and joins the workers and frees every picture; no HD work starts afterwards.
void shutdown();

// Pictures.
SDL_Surface* loadSurfaceLevel(const std::string& frame, int level);
// One picture per name (null where none), loaded in parallel; release each with freeSurface.
std::vector<SDL_Surface*> loadFrames(const std::vector<std::string>& frames, int level);
// A new RGBA picture of half the width and height (alpha-weighted 2x2 box filter), or null; the
// argument is kept.
SDL_Surface* halfSize(SDL_Surface* surface);
Blocks* blocksOf(SDL_Surface* surface);
// Attaches the record (taken over) to the surface.
void attachBlocks(SDL_Surface* surface, Blocks* blocks);
void freeSurface(SDL_Surface* surface);
void freeSurfaces(std::vector<SDL_Surface*>& surfaces);

// Authoring: spreads the colours of opaque pixels into the transparent ones around them, `passes` pixels
// deep, alpha left as it is (32-bit RGBA).
void bleedEdges(SDL_Surface* surface, int passes);
// Matches upscaled exports to their native frames and writes them into the HD folder; the frames finished.
// Pictures that could not be saved are logged and counted in `failed`.
int finish(const std::string& exportFolder, const std::string& upscaledFolder, const std::string& hdFolder,
           int* failed = nullptr);
// The finished name of an upscaled file (every "~" turned into "/"), or empty when it would leave the HD
// folder (an empty, "." or ".." component, or a backslash).
std::string finishedName(const std::string& fileName);
// Saves the surface as a PNG file through a temporary file beside it; false when it could not.
bool savePng(SDL_Surface* surface, const std::string& path);

} // namespace HdArt

} // namespace kx1
