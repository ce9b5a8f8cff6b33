#pragma once
// How the allocator places large blocks.

#include <cstddef>

namespace kx1 {

namespace platform {

// Makes every allocation of 1 MiB or more a mapping of its own, returned to the system when it is freed.
// By default the allocator raises that limit each time such a block is freed, so that the next ones
// come from the common heap, where small allocations then settle among their freed pages and keep them
// resident: the pictures enlarged at start-up (several megabytes each, freed once they are textures)
// would leave that much memory held for the rest of the run. Up to 8 MiB free at the top of the heap stays
// with the program, so that blocks freed and taken again each frame do not go back to the system each time.
void mapLargeBlocks();
// Hands the pages that the allocator holds free back to the system (a walk over its free lists: for after
// a large one-off job, not for every allocation).
void releaseFreePages();
// Gives the whole pages of a block that is about to be written in full their memory at once, in one call
// instead of a fault per page (which threads writing the block together would also queue on). Blocks
// below 1 MiB and systems without the call are left as they are.
void prefaultBlock(void* block, size_t bytes);
// Frees a block with `release` on a thread of its own, so that the caller does not wait while the system
// takes back its pages (milliseconds for a block of several megabytes); freed at once when no thread can
// be started.
void releaseInBackground(void* block, void (*release)(void*));

} // namespace platform

} // namespace kx1
