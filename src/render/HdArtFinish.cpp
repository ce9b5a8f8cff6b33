// Authoring HD art: colour bleeding before upscaling, and finishing upscaled pictures against their native
// frames into an HD folder (on worker threads sharing one file index).

#include "render/HdArt.h"

#include <SDL_image.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <mutex>
#include <system_error>
#include <thread>

namespace kx1 {

namespace HdArt {

namespace fs = std::filesystem;

namespace {

// Shared by the finishing threads. The file list and folder names are filled before the first
// thread starts and stay unchanged after that, so they are read without a lock; the index and
// counters are atomic.
struct FinishJob {
    std::atomic<uint64_t> next{0};
    std::vector<std::string> files; // names in the upscaled folder
    std::string upscaledFolder;
    std::string exportFolder;
    std::string hdFolder;
    std::mutex folders; // creating output folders
    std::atomic<int> finished{0};
    std::atomic<int> failed{0};
};

// The result is always ABGR8888, which is the byte order red, green, blue, alpha on little-endian
// machines, so the code below can use index 3 as alpha. The caller frees it; null means that
// loading or converting failed.
SDL_Surface* loadRgba(const fs::path& path) {
    SDL_Surface* loaded = IMG_Load(path.string().c_str());
    if (!loaded)
        return nullptr;
    if (loaded->format->format == SDL_PIXELFORMAT_ABGR8888)
        return loaded;
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ABGR8888, 0);
    SDL_FreeSurface(loaded);
    return rgba;
}

// Steps rows by the pitch, which may be larger than four times the width. The coordinates are not
// checked, and the surface must have 4 bytes per pixel.
inline uint8_t* at(SDL_Surface* s, int x, int y) {
    return static_cast<uint8_t*>(s->pixels) + static_cast<size_t>(y) * s->pitch + static_cast<size_t>(x) * 4;
}

// Bilinear sample of `value(x, y)` over a w x h grid at (sx, sy), coordinates clamped into the grid.
template <class F> float bilinear(int w, int h, float sx, float sy, F value) {
    // Needs w and h of at least 1, because clamp has no valid range otherwise. On the last column
    // x1 falls back to x0, so nothing past the grid is read.
    sx = std::clamp(sx, 0.0f, static_cast<float>(w - 1));
    sy = std::clamp(sy, 0.0f, static_cast<float>(h - 1));
    const int x0 = static_cast<int>(sx), y0 = static_cast<int>(sy);
    const int x1 = std::min(x0 + 1, w - 1), y1 = std::min(y0 + 1, h - 1);
    const float fx = sx - static_cast<float>(x0), fy = sy - static_cast<float>(y0);
    const float top = value(x0, y0) * (1 - fx) + value(x1, y0) * fx;
    const float bottom = value(x0, y1) * (1 - fx) + value(x1, y1) * fx;
    return top * (1 - fy) + bottom * fy;
}

// Matches an enlarged picture to its native frame at `factor`: the native outline as alpha, sharpened at
// its edge, and colours whose box averages give back the native ones where the frame is mostly opaque.
void matchToNative(SDL_Surface* native, SDL_Surface* big, int factor) {
    const int nw = native->w, nh = native->h, bw = big->w, bh = big->h;
    const float f = static_cast<float>(factor);
    // Maps pixel centres, not corners: at factor 4, pixel 0 lands at -0.375 and pixel 2 at 0.125.
    // Without the half-pixel shifts the outline would sit off to one side.
    auto mapX = [&](int x) { return (static_cast<float>(x) + 0.5f) / f - 0.5f; };
    for (int y = 0; y < bh; ++y)
        for (int x = 0; x < bw; ++x) {
            const float sample = bilinear(nw, nh, mapX(x), mapX(y),
                                          [&](int sx, int sy) { return static_cast<float>(at(native, sx, sy)[3]); });
            // Stretches the alpha ramp around one half: a fraction of 0.3 or less becomes 0, 0.7
            // or more becomes 1, and 0.6 becomes 0.75, stored as 191. The enlarged picture's own
            // alpha is replaced.
            const float a = std::clamp((sample / 255.0f - 0.5f) * 2.5f + 0.5f, 0.0f, 1.0f);
            at(big, x, y)[3] = static_cast<uint8_t>(std::lround(a * 255.0f));
        }

    // Colours are kept as floats through the rounds, so small corrections are not lost to rounding
    // before the end.
    std::vector<float> colour(static_cast<size_t>(bw) * bh * 3);
    for (int y = 0; y < bh; ++y)
        for (int x = 0; x < bw; ++x)
            for (int c = 0; c < 3; ++c)
                colour[(static_cast<size_t>(y) * bw + x) * 3 + c] = at(big, x, y)[c];
    std::vector<float> residual(static_cast<size_t>(nw) * nh * 3);
    // One round does not close the gap, because the correction is spread by interpolation. At
    // factor 2, a lone residual of 10 among zeros adds 5.625 to its box average and leaves 4.375
    // for the next round.
    for (int round = 0; round < 5; ++round) {
        for (int y = 0; y < nh; ++y)
            for (int x = 0; x < nw; ++x) {
                const uint8_t* n = at(native, x, y);
                float* r = &residual[(static_cast<size_t>(y) * nw + x) * 3];
                // Native pixels with alpha below 128 ask for no correction, so their colour does
                // not pull on the picture.
                if (n[3] < 128) {
                    r[0] = r[1] = r[2] = 0;
                    continue;
                }
                for (int c = 0; c < 3; ++c) {
                    float sum = 0;
                    for (int by = 0; by < factor; ++by)
                        for (int bx = 0; bx < factor; ++bx)
                            sum += colour[(static_cast<size_t>(y * factor + by) * bw + x * factor + bx) * 3 + c];
                    // The correction is the native colour minus the mean of its factor x factor
                    // box: a native 120 over a box averaging 110 gives +10. The residuals are
                    // complete before the colours change, so the order of the pixels does not
                    // matter.
                    r[c] = static_cast<float>(n[c]) - sum / (f * f);
                }
            }
        for (int y = 0; y < bh; ++y)
            for (int x = 0; x < bw; ++x)
                for (int c = 0; c < 3; ++c) {
                    float& v = colour[(static_cast<size_t>(y) * bw + x) * 3 + c];
                    v += bilinear(nw, nh, mapX(x), mapX(y), [&](int sx, int sy) {
                        return residual[(static_cast<size_t>(sy) * nw + sx) * 3 + c];
                    });
                    // Keeping the value in range after each round also makes the final cast to a
                    // byte valid.
                    v = std::clamp(v, 0.0f, 255.0f);
                }
    }
    for (int y = 0; y < bh; ++y)
        for (int x = 0; x < bw; ++x)
            for (int c = 0; c < 3; ++c)
                at(big, x, y)[c] = static_cast<uint8_t>(std::lround(colour[(static_cast<size_t>(y) * bw + x) * 3 + c]));
}

// Matches one file by its flat name, which is the same in the export and upscaled folders; the
// finished name is used for the output alone. Both surfaces are freed on each normal way out.
void finishOne(FinishJob& job, const std::string& file) {
    const std::string name = finishedName(file);
    if (name.empty()) {
        SDL_Log("[HdArt] %s: the name leaves the HD folder - left out", file.c_str());
        return;
    }
    SDL_Surface* native = loadRgba(fs::path(job.exportFolder) / file);
    SDL_Surface* big = native ? loadRgba(fs::path(job.upscaledFolder) / file) : nullptr;
    if (!native || !big) {
        SDL_FreeSurface(native);
        return;
    }
    // The native size is tested before it divides: a picture without pixels is no frame to match.
    const int factor = native->w >= 1 && native->h >= 1 ? big->w / native->w : 0;
    // The multiplication catches what the integer division hides: 250 over 64 gives 3, but 3 x 64
    // is 192, so the picture is left out. A picture at native size has factor 1 and is left out
    // too.
    if (factor < 2 || big->w != factor * native->w || big->h != factor * native->h) {
        SDL_Log("[HdArt] %s: %dx%d is not a whole multiple of %dx%d - left out", name.c_str(), big->w, big->h,
                native->w, native->h);
        SDL_FreeSurface(native);
        SDL_FreeSurface(big);
        return;
    }
    matchToNative(native, big, factor);
    const fs::path out = fs::path(job.hdFolder) / name;
    {
        // Several files often share an output folder, so folder creation goes one thread at a
        // time. An error here is not reported at once; the save into the folder then fails and is
        // counted.
        std::lock_guard<std::mutex> lock(job.folders);
        std::error_code ec;
        fs::create_directories(out.parent_path(), ec);
    }
    if (savePng(big, out.string())) {
        job.finished.fetch_add(1);
    } else {
        job.failed.fetch_add(1);
        SDL_Log("[HdArt] could not save %s: %s", out.string().c_str(), SDL_GetError());
    }
    SDL_FreeSurface(native);
    SDL_FreeSurface(big);
}

// The body of each finishing thread: files are claimed through the shared index until the list is used up.
void finishWorker(FinishJob& job) {
    // Each fetch_add hands out an index once, so no two threads take the same file. The index runs
    // past the end by one for each thread that stops, which does no harm.
    for (uint64_t i = job.next.fetch_add(1); i < job.files.size(); i = job.next.fetch_add(1)) {
        // An exception leaving a thread's function would end the program, so it is turned into one
        // failed file and the thread goes on with the next.
        try {
            finishOne(job, job.files[i]);
        } catch (const std::exception& e) {
            job.failed.fetch_add(1);
            SDL_Log("[HdArt] %s: %s", job.files[i].c_str(), e.what());
        }
    }
}

} // namespace

// "animals~elephant~walk.png" becomes "animals/elephant/walk.png". "~walk.png" has an empty first
// part and is refused: as "/walk.png" it would replace the HD folder when the paths are joined.
std::string finishedName(const std::string& fileName) {
    if (fileName.empty() || fileName.find('\\') != std::string::npos)
        return {};
    std::string name = fileName;
    std::replace(name.begin(), name.end(), '~', '/');
    size_t start = 0;
    for (;;) {
        const size_t slash = name.find('/', start);
        const std::string part = name.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
        if (part.empty() || part == "." || part == "..")
            return {};
        if (slash == std::string::npos)
            return name;
        start = slash + 1;
    }
}

bool savePng(SDL_Surface* surface, const std::string& path) {
    if (!surface)
        return false;
    // The temporary file lies in the same folder, so the rename stays on one file system and the
    // final name does not show a half-written picture. It is removed again when saving or renaming
    // fails.
    const std::string temp = path + ".part";
    if (IMG_SavePNG(surface, temp.c_str()) != 0) {
        std::error_code ec;
        fs::remove(temp, ec);
        return false;
    }
    std::error_code ec;
    fs::rename(temp, path, ec);
    if (ec) {
        fs::remove(temp, ec);
        return false;
    }
    return true;
}

// Grows the coloured area by one pixel per pass, working on tightly packed copies and writing back
// at the end. The mask marks pixels that have a usable colour, which at the start are those with
// any alpha above zero.
void bleedEdges(SDL_Surface* surface, int passes) {
    if (!surface || surface->format->BytesPerPixel != 4 || surface->format->Amask != 0xFF000000u || passes <= 0)
        return;
    const bool lock = SDL_MUSTLOCK(surface);
    if (lock && SDL_LockSurface(surface) != 0)
        return;
    const int w = surface->w, h = surface->h;
    std::vector<uint8_t> px(static_cast<size_t>(w) * h * 4);
    for (int y = 0; y < h; ++y)
        std::memcpy(&px[static_cast<size_t>(y) * w * 4], at(surface, 0, y), static_cast<size_t>(w) * 4);
    std::vector<uint8_t> mask(static_cast<size_t>(w) * h);
    for (size_t i = 0; i < mask.size(); ++i)
        mask[i] = px[i * 4 + 3] != 0;
    // Each pass reads px and mask and writes next and nextMask. Writing in place would let a pixel
    // filled a moment ago feed its right and lower neighbours in the same pass, smearing colour
    // along the scan.
    std::vector<uint8_t> next = px, nextMask = mask;
    for (int pass = 0; pass < passes; ++pass) {
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                const size_t i = static_cast<size_t>(y) * w + x;
                if (mask[i])
                    continue;
                int sum[3] = {}, n = 0;
                for (int dy = -1; dy <= 1; ++dy)
                    for (int dx = -1; dx <= 1; ++dx) {
                        const int nx = x + dx, ny = y + dy;
                        if ((dx == 0 && dy == 0) || nx < 0 || ny < 0 || nx >= w || ny >= h)
                            continue;
                        const size_t j = static_cast<size_t>(ny) * w + nx;
                        if (!mask[j])
                            continue;
                        for (int c = 0; c < 3; ++c)
                            sum[c] += px[j * 4 + c];
                        ++n;
                    }
                if (n == 0)
                    continue;
                // The mean of the filled neighbours, rounded down: 200 and 101 give 150.
                for (int c = 0; c < 3; ++c)
                    next[i * 4 + c] = static_cast<uint8_t>(sum[c] / n);
                next[i * 4 + 3] = 0;
                nextMask[i] = 1;
            }
        px = next;
        mask = nextMask;
    }
    for (int y = 0; y < h; ++y)
        std::memcpy(at(surface, 0, y), &px[static_cast<size_t>(y) * w * 4], static_cast<size_t>(w) * 4);
    if (lock)
        SDL_UnlockSurface(surface);
}

int finish(const std::string& exportFolder, const std::string& upscaledFolder, const std::string& hdFolder,
           int* failed) {
    // The job lives on this stack and the threads hold references to it, so they must be joined
    // before the function returns.
    FinishJob job;
    job.exportFolder = exportFolder;
    job.upscaledFolder = upscaledFolder;
    job.hdFolder = hdFolder;
    std::error_code ec;
    fs::directory_iterator it(upscaledFolder, ec), end;
    for (; !ec && it != end; it.increment(ec)) {
        std::error_code typeError;
        // Takes regular files directly in the folder whose extension is exactly ".png"; ".PNG" is
        // passed over.
        if (it->is_regular_file(typeError) && it->path().extension() == ".png")
            job.files.push_back(it->path().filename().string());
    }
    std::sort(job.files.begin(), job.files.end());

    int workers = std::max(1, static_cast<int>(std::thread::hardware_concurrency()));
    if (const char* limit = std::getenv("KX_HD_WORKERS")) {
        const long n = std::strtol(limit, nullptr, 10);
        // The variable can lower the count but not raise it: on 8 hardware threads "3" gives 3,
        // "100" gives 8, and text without a number reads as 0 and gives 1.
        workers = std::min(workers, n < 2 ? 1 : static_cast<int>(std::min<long>(n, 1024)));
    }
    std::vector<std::thread> threads;
    // Starts at 1 because the calling thread works as well: 8 workers and 3 files start 2 threads.
    // An empty list starts none.
    for (int i = 1; i < workers && static_cast<size_t>(i) < job.files.size(); ++i) {
        try {
            threads.emplace_back(finishWorker, std::ref(job));
        } catch (const std::system_error&) {
            break; // the threads started so far and this one share the files
        }
    }
    finishWorker(job);
    for (std::thread& t : threads)
        t.join();
    SDL_Log("[HdArt] finished %d frames into %s", job.finished.load(), hdFolder.c_str());
    // Read after the joins, so the counts are final.
    if (failed)
        *failed = job.failed.load();
    return job.finished.load();
}

} // namespace HdArt

} // namespace kx1
