// Loading HD pictures: the background registry with its loader threads and time-outs, pictures at a level
// (half size, sharpening), parallel loads of a whole direction, and the BC7 blocks attached to pictures.

#include "platform/ProcessStats.h"
#include "render/ArtScaler.h"
#include "render/ArtScalerWorkers.h"
#include "render/GpuCompressed.h"
#include "render/HdArt.h"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <list>
#include <map>
#include <mutex>
#include <system_error>
#include <thread>
#include <tuple>

namespace kx1 {

namespace HdArt {

namespace {

// One direction's frames at one level. Keys order by animation, then texture key in byte order, then level;
// keys equal in all three name the same frames.
struct Key {
    uint64_t animation = 0;
    std::string direction; // "L" in front for the lit set
    int level = 0;
    bool operator<(const Key& o) const {
        return std::tie(animation, direction, level) < std::tie(o.animation, o.direction, o.level);
    }
};

// The stamp is the frame counter at the last time the request was asked for while it waited; trim
// drops it by that.
struct Request {
    Key key;
    std::vector<std::string> frames;
    uint32_t stamp = 0;
    int compression = 0;
};

struct Loaded {
    std::vector<SDL_Surface*> pictures;
    uint32_t stamp = 0;
};

// Set by the first lookFor. Until then the operations guarded by registryOpen return at once and
// do not construct the registry.
std::atomic<bool> inUse{false};
std::atomic<bool> shuttingDown{false};

struct Registry;
void loadThread(Registry* registry);

// The mutex guards the queue, the maps, the flags and the counter. A key enters wanted when asked
// for and leaves on delivery or when dropped; while it waits it is in queued as well, and in
// wanted alone while a worker loads it. The queue is a list because queued stores iterators into
// it, which must survive moves and removals of other requests.
struct Registry {
    std::mutex mutex;
    std::condition_variable wake;
    std::list<Request> queue; // newest at the back
    std::map<Key, std::list<Request>::iterator> queued;
    std::map<Key, uint32_t> wanted;
    std::map<Key, Loaded> loaded;
    std::vector<std::thread> workers;
    bool stop = false;
    bool held = false; // loaders take no request while set (holdLoaders)
    uint32_t frameCounter = 0;
    bool stopped = false;

    ~Registry() { stopAll(); }

    void startWorkers() {
        const int hardware = static_cast<int>(std::thread::hardware_concurrency());
        // Leaves room for the rest of the program: 8 hardware threads give 3 loaders, 16 give 6,
        // and 2, or an unknown count of 0, give 1.
        const int n = std::clamp(hardware / 2 - 1, 1, 6);
        for (int i = 0; i < n; ++i) {
            try {
                workers.emplace_back(loadThread, this);
            } catch (const std::system_error&) {
                break; // the workers started so far do the loading
            }
        }
    }

    void stopAll() {
        // The destructor calls this again after shutdown, and the second call has nothing left to
        // do.
        if (stopped)
            return;
        stopped = true;
        shuttingDown.store(true);
        {
            // Set under the mutex so that a worker between testing its condition and going to
            // sleep cannot miss the wake-up.
            std::lock_guard<std::mutex> lock(mutex);
            stop = true;
        }
        wake.notify_all();
        // An exit reached from a loader thread runs this on that thread: it cannot join itself, and ends on
        // its own once this returns.
        const std::thread::id self = std::this_thread::get_id();
        // The mutex is not held while joining: a worker that is finishing a load needs it to hand
        // over its result, and the join would then wait forever.
        for (std::thread& t : workers) {
            if (t.get_id() == self)
                t.detach();
            else if (t.joinable())
                t.join();
        }
        workers.clear();
        std::lock_guard<std::mutex> lock(mutex);
        for (auto& [key, entry] : loaded)
            freeSurfaces(entry.pictures);
        loaded.clear();
        queue.clear();
        queued.clear();
        wanted.clear();
    }

    // Takes a request under the mutex, loads and encodes without it so that the drawing side is
    // not held up, then locks again to deliver. A stop is noticed between requests, so a request
    // already begun is finished first.
    void loadWorker() {
        for (;;) {
            Request request;
            {
                std::unique_lock<std::mutex> lock(mutex);
                wake.wait(lock, [&] { return stop || (!held && !queue.empty()); });
                if (stop)
                    return;
                // The newest request goes first, since what was asked for last is most likely
                // still on screen. Its entry in queued goes under the same lock, because the
                // iterator stored there is no longer valid.
                request = std::move(queue.back());
                queue.pop_back();
                queued.erase(request.key);
            }
            std::vector<SDL_Surface*> pictures;
            pictures.reserve(request.frames.size());
            for (const std::string& frame : request.frames)
                pictures.push_back(loadSurfaceLevel(frame, request.key.level));
            if (request.compression > 0)
                for (SDL_Surface* picture : pictures) {
                    if (!picture)
                        continue;
                    Blocks* blocks = new Blocks;
                    // When encoding fails the picture is still delivered, just without blocks; the
                    // record is deleted because no surface has taken it over.
                    if (GpuCompressed::encodeBc7(picture, request.compression == 2, blocks, 1))
                        attachBlocks(picture, blocks);
                    else
                        delete blocks;
                }
            std::lock_guard<std::mutex> lock(mutex);
            auto want = wanted.find(request.key);
            if (want == wanted.end()) {
                freeSurfaces(pictures); // trimmed, forgotten or cleared meanwhile
                continue;
            }
            wanted.erase(want);
            Loaded& entry = loaded[request.key];
            // Freed by hand because replacing the vector would drop the pointers and leak their
            // surfaces. The stamp below counts the waiting time from delivery, not from the
            // request.
            freeSurfaces(entry.pictures);
            entry.pictures = std::move(pictures);
            entry.stamp = frameCounter;
        }
    }
};

void loadThread(Registry* registry) {
    platform::lowerThreadPriority();
    registry->loadWorker();
}

Registry& registry() {
    static Registry r;
    return r;
}

// Registry operations other than lookFor run only once it is in use, and none once shutting down.
bool registryOpen() {
    return inUse.load() && !shuttingDown.load();
}

Key keyOf(uint64_t animation, const std::string& direction, int level) {
    return Key{animation, direction, level};
}

} // namespace

void lookFor(uint64_t animation, const std::string& direction, int level, const std::vector<std::string>& frames,
             int compression) {
    // Must come before the registry's mutex is taken: a first scan calls clear, which locks that
    // same mutex once the registry is in use.
    active(); // scans the folders first
    if (shuttingDown.load())
        return;
    inUse.store(true);
    Registry& r = registry();
    std::lock_guard<std::mutex> lock(r.mutex);
    // Tested again under the mutex because a shutdown may have begun after the first test.
    if (r.stop)
        return;
    if (r.workers.empty())
        r.startWorkers();
    const Key key = keyOf(animation, direction, level);
    if (r.loaded.count(key))
        return;
    auto want = r.wanted.find(key);
    // Asking again refreshes the stamp and does not queue a second load; the frames and
    // compression of the first request stay in force. If a worker already has the request, there
    // is no queue entry left to move.
    if (want != r.wanted.end()) {
        want->second = r.frameCounter;
        auto q = r.queued.find(key);
        if (q != r.queued.end()) {
            q->second->stamp = r.frameCounter;
            // Splicing keeps the iterator in queued valid and keeps the queue ordered by stamp,
            // which trim relies on.
            r.queue.splice(r.queue.end(), r.queue, q->second);
        }
        return;
    }
    r.wanted[key] = r.frameCounter;
    r.queue.push_back(Request{key, frames, r.frameCounter, compression});
    r.queued[key] = std::prev(r.queue.end());
    r.wake.notify_one();
}

bool takeLoaded(uint64_t animation, const std::string& direction, int level, std::vector<SDL_Surface*>& out) {
    if (!registryOpen())
        return false;
    Registry& r = registry();
    std::lock_guard<std::mutex> lock(r.mutex);
    auto it = r.loaded.find(keyOf(animation, direction, level));
    if (it == r.loaded.end())
        return false;
    // The pointers move to the caller and the entry is erased without freeing them. Surfaces
    // already in the output vector are not freed either, so pass one that owns none.
    out = std::move(it->second.pictures);
    r.loaded.erase(it);
    return true;
}

bool hasFrame(uint64_t animation, const std::string& direction, int level) {
    if (!registryOpen())
        return false;
    Registry& r = registry();
    std::lock_guard<std::mutex> lock(r.mutex);
    return r.loaded.count(keyOf(animation, direction, level)) > 0;
}

void trim() {
    if (!registryOpen())
        return;
    Registry& r = registry();
    std::lock_guard<std::mutex> lock(r.mutex);
    ++r.frameCounter;
    // Stamps rise from front to back, so the first fresh request ends the loop. A request stamped
    // 10 stays at count 130 and goes at 131. Its key is used for both maps before the pop destroys
    // it.
    while (!r.queue.empty() && r.queue.front().stamp + 120u < r.frameCounter) {
        r.wanted.erase(r.queue.front().key);
        r.queued.erase(r.queue.front().key);
        r.queue.pop_front();
    }
    for (auto it = r.loaded.begin(); it != r.loaded.end();) {
        if (it->second.stamp + 600u < r.frameCounter) {
            freeSurfaces(it->second.pictures);
            it = r.loaded.erase(it);
        } else {
            ++it;
        }
    }
}

// A request already being loaded cannot be recalled; removing its key from wanted makes the worker
// free the pictures when it is done.
void forgetAnimation(uint64_t animation) {
    if (!registryOpen())
        return;
    Registry& r = registry();
    std::lock_guard<std::mutex> lock(r.mutex);
    for (auto it = r.queue.begin(); it != r.queue.end();) {
        if (it->key.animation == animation) {
            r.queued.erase(it->key);
            it = r.queue.erase(it);
        } else {
            ++it;
        }
    }
    for (auto it = r.wanted.begin(); it != r.wanted.end();)
        it = it->first.animation == animation ? r.wanted.erase(it) : std::next(it);
    for (auto it = r.loaded.begin(); it != r.loaded.end();) {
        if (it->first.animation == animation) {
            freeSurfaces(it->second.pictures);
            it = r.loaded.erase(it);
        } else {
            ++it;
        }
    }
}

void holdLoaders(bool hold) {
    Registry& r = registry();
    {
        std::lock_guard<std::mutex> lock(r.mutex);
        r.held = hold;
    }
    if (!hold)
        r.wake.notify_all();
}

void clear() {
    if (!registryOpen())
        return;
    Registry& r = registry();
    std::lock_guard<std::mutex> lock(r.mutex);
    r.held = false;
    r.queue.clear();
    r.queued.clear();
    r.wanted.clear();
    for (auto& [key, entry] : r.loaded)
        freeSurfaces(entry.pictures);
    r.loaded.clear();
}

void shutdown() {
    // Set first so that a lookFor made from now on returns early. The registry is touched only if
    // it was in use, which avoids constructing it just to stop it.
    shuttingDown.store(true);
    if (inUse.load())
        registry().stopAll();
}

// Halving comes before sharpening, so sharpening works on the pixels that will be shown. Each step
// that makes a new surface frees the one before; if a step fails the result is null.
SDL_Surface* loadSurfaceLevel(const std::string& frame, int level) {
    SDL_Surface* picture = loadSurface(frame);
    if (picture && level == 2) {
        SDL_Surface* half = halfSize(picture);
        freeSurface(picture);
        picture = half;
    }
    const float sharp = sharpness();
    // Negative means off; 0 still goes through the sharpening call.
    if (picture && sharp >= 0) {
        if (picture->format->format != SDL_PIXELFORMAT_ABGR8888) {
            SDL_Surface* rgba = SDL_ConvertSurfaceFormat(picture, SDL_PIXELFORMAT_ABGR8888, 0);
            freeSurface(picture);
            picture = rgba;
        }
        if (picture)
            sharpenSurface(picture, sharp);
    }
    return picture;
}

std::vector<SDL_Surface*> loadFrames(const std::vector<std::string>& frames, int level) {
    std::vector<SDL_Surface*> out(frames.size(), nullptr);
    if (frames.empty() || !active())
        return out;
    int hardware = static_cast<int>(std::thread::hardware_concurrency());
    if (hardware < 2)
        hardware = 1;
    const int threads = std::min(static_cast<int>(frames.size()), hardware);
    if (threads <= 1) {
        for (size_t i = 0; i < frames.size(); ++i)
            out[i] = loadSurfaceLevel(frames[i], level);
        return out;
    }
    // Each thread claims the next index and writes that slot alone, so the presized vector needs
    // no lock and the order of the names is kept.
    std::atomic<size_t> next{0};
    RowWorkers::run(threads, [&](int) {
        for (size_t i = next.fetch_add(1); i < frames.size(); i = next.fetch_add(1))
            out[i] = loadSurfaceLevel(frames[i], level);
    });
    return out;
}

SDL_Surface* halfSize(SDL_Surface* surface) {
    if (!surface)
        return nullptr;
    SDL_Surface* rgba = surface->format->format == SDL_PIXELFORMAT_ABGR8888
                            ? surface
                            : SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_ABGR8888, 0);
    if (!rgba)
        return nullptr;
    // An odd last column or row is dropped: 5x5 becomes 2x2. A picture one pixel wide or high has
    // no half size and gives null.
    const int w = rgba->w / 2, h = rgba->h / 2;
    SDL_Surface* out = w > 0 && h > 0 ? SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ABGR8888) : nullptr;
    const bool locked = out && (!SDL_MUSTLOCK(rgba) || SDL_LockSurface(rgba) == 0);
    if (out && locked) {
        for (int y = 0; y < h; ++y) {
            const uint8_t* a = static_cast<const uint8_t*>(rgba->pixels) + static_cast<size_t>(2 * y) * rgba->pitch;
            const uint8_t* b = a + rgba->pitch;
            uint8_t* o = static_cast<uint8_t*>(out->pixels) + static_cast<size_t>(y) * out->pitch;
            for (int x = 0; x < w; ++x) {
                const uint8_t* p[4] = {a + x * 8, a + x * 8 + 4, b + x * 8, b + x * 8 + 4};
                const int alpha = p[0][3] + p[1][3] + p[2][3] + p[3][3];
                for (int c = 0; c < 3; ++c) {
                    int v = 0;
                    // Weighting by alpha keeps the colour of transparent pixels out of the edges:
                    // one opaque red of 200 beside three transparent blacks gives 200 with alpha
                    // 64, where a plain mean would give 50. With no alpha at all the plain mean
                    // keeps the hidden colour.
                    if (alpha > 0) {
                        for (const uint8_t* q : p)
                            v += q[c] * q[3];
                        v = (v + alpha / 2) / alpha;
                    } else {
                        v = (p[0][c] + p[1][c] + p[2][c] + p[3][c]) / 4;
                    }
                    o[x * 4 + c] = static_cast<uint8_t>(v);
                }
                o[x * 4 + 3] = static_cast<uint8_t>((alpha + 2) / 4);
            }
        }
        if (SDL_MUSTLOCK(rgba))
            SDL_UnlockSurface(rgba);
    } else if (out) {
        SDL_FreeSurface(out);
        out = nullptr;
    }
    if (rgba != surface)
        SDL_FreeSurface(rgba);
    return out;
}

// The record hangs on the surface's user data, the one slot of an SDL surface free for its owner; nothing
// else in the program sets it on pictures.
Blocks* blocksOf(SDL_Surface* surface) {
    return surface ? static_cast<Blocks*>(surface->userdata) : nullptr;
}

void attachBlocks(SDL_Surface* surface, Blocks* blocks) {
    if (!surface) {
        delete blocks;
        return;
    }
    // A record attached earlier is deleted, so do not pass the one the surface already has: it
    // would be left pointing to freed memory.
    delete blocksOf(surface);
    surface->userdata = blocks;
}

void freeSurface(SDL_Surface* surface) {
    if (!surface)
        return;
    // SDL does not free what the user data points to, so the record must go before the surface
    // that holds its only pointer.
    delete blocksOf(surface);
    surface->userdata = nullptr;
    SDL_FreeSurface(surface);
}

void freeSurfaces(std::vector<SDL_Surface*>& surfaces) {
    for (SDL_Surface* s : surfaces)
        freeSurface(s);
    surfaces.clear();
}

} // namespace HdArt

} // namespace kx1
