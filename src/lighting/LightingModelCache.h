#pragma once
// The per-user disk cache of lighting models: one small zlib-compressed file per model, named by its 64-bit
// model key, so that later runs and other items with the same art read a file instead of building again. It
// is a pure accelerator: any fault is a miss and a rebuild. At most 2048 files and 256 MiB; the least
// recently used go first. Safe from any thread.

#include "lighting/LightingModel.h"

#include <cstdint>
#include <filesystem>
#include <vector>

namespace kx1 {

namespace LightingAssets {

struct ModelCacheStats {
    uint64_t hits = 0;     // lookups answered from a file
    uint64_t misses = 0;   // lookups not answered, for any reason
    uint64_t stores = 0;   // files written and moved into place
    uint64_t rejected = 0; // files found but unusable
    uint64_t lastKey = 0;  // the key of the latest lookup
};

// The file of a model: "LTCACHE1", the key, version 1, the payload's raw and compressed lengths and CRC-32,
// then the payload as a zlib stream. Empty for a model that is not valid or too large.
std::vector<uint8_t> encodeModel(uint64_t key, const Model& model);
// Fills `out` only when every length, the CRC, the key and the model itself check out.
bool decodeModel(uint64_t key, const std::vector<uint8_t>& bytes, Model& out);

bool loadCachedModel(uint64_t key, Model& out);
void storeCachedModel(uint64_t key, const Model& model);
// Deletes the oldest of the cache's own files until at most 2048 and 256 MiB remain; other files are left.
void pruneModelCache(const std::filesystem::path& folder);
ModelCacheStats modelCacheStats();

// $KX_LIGHTING_CACHE_DIR when set and not empty; empty (the cache off) when set but empty or when the user
// folder is unknown; else the user folder's "cache/lighting-v1".
std::filesystem::path modelCacheFolder();
// The folder joined with "%016llx.ltc" of the key; empty when the cache is off.
std::filesystem::path modelCachePath(uint64_t key);

} // namespace LightingAssets

} // namespace kx1
