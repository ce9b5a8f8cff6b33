#pragma once
// The resource manager's cache of palettes (.pal files). The loading job records where each palette file
// lives; a palette is decoded on its first request and handed out by pointer, valid until the next reload
// or the manager's end (entries are never moved: adding one leaves the others in place).
//
// Recolouring code adds palettes of its own under new names and, for the calling thread only, lets one
// palette name stand for another while it loads an animation: addPallet(variant, colours), then
// substitute(own name, variant), load, clearSubstitutes().

#include "foundation/Fnv1a.h"
#include "foundation/Pallet.h"

#include <atomic>
#include <mutex>
#include <string>
#include <unordered_map>

namespace kx1 {

class PalletManager {
public:
    PalletManager();
    PalletManager(const PalletManager&) = delete;
    PalletManager& operator=(const PalletManager&) = delete;

    // The palette of that name (A to Z matched in either case, after this thread's substitution), or null
    // when no palette file of that name is known. A file that cannot be read gives an empty palette, kept
    // so that it is not read again. Any thread.
    const Pallet* getPallet(const std::string& name);
    // Stores a copy under the name, replacing earlier colours (pointers already handed out see the new
    // ones). Any thread.
    void addPallet(const std::string& name, const Pallet& pallet);
    // Records the archive holding a palette file (lower-case name). Only while no other thread uses the
    // manager: the loading job.
    void setLocation(const std::string& name, const std::string& location);
    // Stores `value` as the loading progress and marks the palettes as registered.
    void setLoaded(float* progress, float value);
    bool isLoaded() const { return loaded; }
    // For a reload: forgets every location and palette, clears the loaded mark and the calling thread's
    // substitutions. Pointers handed out before are no longer valid.
    void reset();

    // The calling thread's substitutions: from now on `name` stands for `substitute` (both A to Z
    // lowered); one step, no chains.
    static void substitute(const std::string& name, const std::string& substitute);
    static void clearSubstitutes();
    static bool hasSubstitutes();

private:
    using Table = std::unordered_map<std::string, std::string, Fnv1aHash>;
    Table locations;
    std::unordered_map<std::string, Pallet, Fnv1aHash> cache;
    std::mutex mutex;
    std::atomic<bool> loaded{false};
};

} // namespace kx1
