#include "platform/LargeBlocks.h"

#include <cstdlib> // defines __GLIBC__ on the GNU C library

#if defined(__GLIBC__)
#include <malloc.h>
#endif
#if defined(__linux__)
#include <sys/mman.h>
#include <unistd.h>
#endif

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <mutex>
#include <system_error>
#include <thread>
#include <utility>

namespace kx1 {

namespace platform {

void mapLargeBlocks() {
#if defined(__GLIBC__)
    mallopt(M_MMAP_THRESHOLD, 1 << 20);
    // A fixed mapping limit also fixes the heap's trim limit at its default of 128 KiB: the graphics driver's
    // working blocks of a draw call, freed at the top of the heap, then hand their pages back and fault them
    // in again on every draw (hundreds of faults a frame). Free space at the top up to this much is kept.
    mallopt(M_TRIM_THRESHOLD, 8 << 20);
#endif
}

void releaseFreePages() {
#if defined(__GLIBC__)
    malloc_trim(0);
#endif
}

namespace {

// The blocks waiting to be freed, and the one thread that frees them, started with the first block. Never
// destroyed: the thread may still wait on it while the program's static objects go at exit.
struct Releaser {
    std::mutex lock;
    std::condition_variable ready;
    std::deque<std::pair<void*, void (*)(void*)>> blocks;
    bool running = false;
};

Releaser& releaser() {
    static Releaser* const r = new Releaser;
    return *r;
}

} // namespace

void releaseInBackground(void* block, void (*release)(void*)) {
    if (!block)
        return;
    Releaser& r = releaser();
    {
        std::lock_guard<std::mutex> held(r.lock);
        if (!r.running) {
            try {
                std::thread([&r] {
                    for (;;) {
                        std::unique_lock<std::mutex> waiting(r.lock);
                        r.ready.wait(waiting, [&r] { return !r.blocks.empty(); });
                        const auto [next, free] = r.blocks.front();
                        r.blocks.pop_front();
                        waiting.unlock();
                        free(next);
                    }
                }).detach();
                r.running = true;
            } catch (const std::system_error&) {
            }
        }
        if (r.running) {
            r.blocks.emplace_back(block, release);
            r.ready.notify_one();
            return;
        }
    }
    release(block);
}

void prefaultBlock(void* block, size_t bytes) {
#if defined(__linux__) && defined(MADV_POPULATE_WRITE)
    if (!block || bytes < (size_t{1} << 20))
        return;
    const uintptr_t page = static_cast<uintptr_t>(sysconf(_SC_PAGESIZE));
    const uintptr_t first = (reinterpret_cast<uintptr_t>(block) + page - 1) & ~(page - 1);
    const uintptr_t end = (reinterpret_cast<uintptr_t>(block) + bytes) & ~(page - 1);
    if (end <= first)
        return;
    // A kernel without the call answers an error and the pages fault in as before.
    madvise(reinterpret_cast<void*>(first), end - first, MADV_POPULATE_WRITE);
#else
    (void)block;
    (void)bytes;
#endif
}

} // namespace platform

} // namespace kx1
