#pragma once
// The sample game's maps, as descriptions of base-game archives: a small zoo with slopes, a pond, a cliff,
// paths, a fenced exhibit, a few objects and units, and a larger rolling landscape.

#include "ZooWriter.h"

#include <cstdint>
#include <utility>
#include <vector>

namespace kx1::sample {

// About 32 x 32 tiles.
testkit::ZooArchiveSpec smallMap(uint32_t version);
// About 128 x 128 tiles, or any size given (for benchmarks of larger maps).
testkit::ZooArchiveSpec largeMap(uint32_t version, uint32_t size = 128);
// The template that exports of zoos with tanks or show tanks start from: a small blank shore, in the base
// game's archive format at a version that holds tanks and shows.
testkit::ZooArchiveSpec marineTemplate(uint32_t version);
inline constexpr const char* kMarineTemplate = "maps/sm_aqua.zoo";
// Street lamps standing at the given points.
void addRoadLamps(testkit::ZooArchiveSpec& s, uint32_t& id, const std::vector<std::pair<double, double>>& places);
// The format versions the sample maps are written in.
inline constexpr uint32_t kSampleMapVersions[] = {106, 100, 96, 82, 70};

} // namespace kx1::sample
