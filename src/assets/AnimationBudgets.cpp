// The memory budgets of unpacked source frames and zoomed-in textures, kept once per drawn frame, the
// choice of high-definition level from the zoom, and the statistics line of all live animations.

#include "assets/Animation.h"
#include "assets/AnimationShared.h"
#include "render/HdArt.h"
#include "render/TextureTags.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>

namespace kx1 {

namespace {

// Holds two process-wide byte totals, unpacked source surfaces and zoomed-in textures, under
// limits. A limit is the override if one is set, else the environment value read once, else a
// built-in default. enforceBudgets drives the work: it advances frameCounter, against which the
// last-use stamps are judged, then checks the sources, settles the level and checks the textures.
// Freeing goes through evict, which picks the least recently used holders. statsLine measures the
// live animations directly instead of reading those totals.
constexpr uint64_t kMegabyte = 1048576;

} // namespace

// Null, empty, non-numeric, zero, negative and out-of-range text all give the default, and so does
// trailing text: "512" is accepted, "512MB" is not.
uint64_t Animation::budgetBytes(const char* text, uint64_t defaultMb) {
    if (!text || !*text)
        return defaultMb * kMegabyte;
    // strtoll sets errno on overflow but does not clear it on success, so an old ERANGE would
    // otherwise reject a good number.
    errno = 0;
    char* end = nullptr;
    long long mb = std::strtoll(text, &end, 10);
    if (end == text || *end != '\0' || errno == ERANGE || mb <= 0)
        return defaultMb * kMegabyte;
    // Clamping the count before multiplying keeps the product within 64 bits instead of letting it
    // wrap to a tiny budget.
    return std::min<uint64_t>(static_cast<uint64_t>(mb), UINT64_MAX / kMegabyte) * kMegabyte;
}

uint64_t Animation::hdBudget() {
    // The static is initialised on the first call, so later changes to the environment variable
    // have no effect; overrideBudgets still does, because it is looked up on each call.
    static const uint64_t fromEnvironment = budgetBytes(SDL_getenv("KX_HD_BUDGET_MB"), 1536);
    return shared().hdBudgetOverride ? shared().hdBudgetOverride : fromEnvironment;
}

uint64_t Animation::sourceBudget() {
    static const uint64_t fromEnvironment = budgetBytes(SDL_getenv("KX_SOURCE_BUDGET_MB"), 512);
    return shared().sourceBudgetOverride ? shared().sourceBudgetOverride : fromEnvironment;
}

// Both values are in bytes, not megabytes, and 0 removes an override, so passing 0, 0 returns to
// the environment or default limits.
void Animation::overrideBudgets(uint64_t sourceBytes, uint64_t hdBytes) {
    shared().sourceBudgetOverride = sourceBytes;
    shared().hdBudgetOverride = hdBytes;
}

uint64_t Animation::totalZoomedInBytes() {
    return shared().zoomedInTotal;
}

uint64_t Animation::totalUnpackedBytes() {
    return shared().unpackedTotal;
}

void Animation::evict(bool zoomedIn, uint64_t budget) {
    Shared& s = shared();
    const std::unordered_set<Animation*>& holders = zoomedIn ? s.zoomedInHolders : s.sourceHolders;
    // A reference, not a copy: the loop below has to see the total fall as animations release
    // their memory, or it would go on through every candidate.
    const uint64_t& total = zoomedIn ? s.zoomedInTotal : s.unpackedTotal;
    auto stamp = [zoomedIn](const Animation* a) { return zoomedIn ? a->lastZoomedInUse : a->lastSourceUse; };

    // Art used in this or the previous frame count is never thrown away: it is being drawn.
    std::vector<Animation*> candidates;
    // Candidates are copied out first because releaseSources erases the animation from the holder
    // set, which must not happen while that set is being iterated. At frameCounter 100, stamps 99
    // and 100 stay and 98 may go.
    for (Animation* a : holders)
        if (stamp(a) + 1 < frameCounter)
            candidates.push_back(a);
    std::sort(candidates.begin(), candidates.end(),
              [&](const Animation* a, const Animation* b) { return stamp(a) < stamp(b); });
    // Going down to three quarters, for example 384 MB of 512, leaves room so that the next few
    // unpacked frames do not trigger another eviction. Dividing first avoids overflow with a huge
    // budget.
    const uint64_t target = (budget / 4) * 3;
    for (Animation* a : candidates) {
        if (total <= target)
            break;
        if (zoomedIn)
            a->releaseZoomedInTextures();
        else
            a->releaseSources();
    }
}

void Animation::enforceSourceBudget() {
    if (shared().unpackedTotal > sourceBudget())
        evict(false, sourceBudget());
}

void Animation::enforceBudgets() {
    // Must come before the evictions: art stamped during the frame just drawn is now one count
    // old, which evict still spares.
    frameCounter += 1;
    hdBuildMs = 0;
    HdArt::trim();
    enforceSourceBudget();
    // Between the two thresholds the level keeps its value, so that a zoom resting near one does not
    // switch the art back and forth.
    int32_t wanted = zoom >= 2.4f ? 4 : zoom <= 2.1f ? 2 : hdLevel;
    if (wanted != hdLevel) {
        hdLevel = wanted;
        ++hdEpoch;
    }
    if (shared().zoomedInTotal > hdBudget())
        evict(true, hdBudget());
}

std::string Animation::statsLine() {
    size_t animations = 0, packedFrames = 0, unpacked = 0;
    uint64_t packedBytes = 0, unpackedSum = 0, normal = 0, lit = 0, zoomed = 0;
    auto bytesOf = [](const TextureSet& set) {
        uint64_t sum = 0;
        for (const auto& [name, list] : set)
            for (SDL_Texture* t : list)
                sum += static_cast<uint64_t>(textureBytes(t));
        return sum;
    };
    {
        // The live set can change on the loading thread, so the lock is held for the whole walk,
        // not just for the count.
        std::lock_guard<std::mutex> lock(shared().registryMutex);
        animations = shared().live.size();
        for (const Animation* a : shared().live) {
            for (const auto& [name, direction] : a->packed) {
                packedBytes += 4 * direction.palette.size();
                for (const PackedFrame& f : direction.frames) {
                    packedFrames += f.valid ? 1 : 0;
                    packedBytes += f.bytes.size();
                }
            }
            for (const auto& [name, slots] : a->sources)
                for (const SDL_Surface* s : slots)
                    if (s) {
                        ++unpacked;
                        unpackedSum += static_cast<uint64_t>(s->pitch) * static_cast<uint64_t>(s->h);
                    }
            normal += bytesOf(a->normalTextures);
            lit += bytesOf(a->litTextures);
            zoomed += bytesOf(a->zoomedInTextures) + bytesOf(a->litZoomedInTextures);
        }
    }
    char line[320];
    std::snprintf(line, sizeof line,
                  "%zu animations; source frames packed %zu (%zu MB), unpacked %zu (%zu MB); textures: normal %zu MB, "
                  "lit %zu MB, zoomed-in %zu MB",
                  animations, packedFrames, static_cast<size_t>(packedBytes / kMegabyte), unpacked,
                  static_cast<size_t>(unpackedSum / kMegabyte), static_cast<size_t>(normal / kMegabyte),
                  static_cast<size_t>(lit / kMegabyte), static_cast<size_t>(zoomed / kMegabyte));
    return line;
}

} // namespace kx1
