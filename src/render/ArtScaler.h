#pragma once
// CPU art upscaling: the run's choice (off, MMPX or FSR 1 with EASU + RCAS), its factor and sharpness,
// and the surface operations that enlarge art once when it is loaded.
//
// Pixels are 32-bit RGBA with the bytes R, G, B, A in memory (SDL_PIXELFORMAT_ABGR8888); the FSR path
// works on premultiplied float RGBA. Rows are spread over up to 16 threads: the caller and the persistent
// row workers, which sleep between calls.

#include <SDL.h>

#include <cstdint>
#include <functional>

namespace kx1 {

namespace ArtScaler {

enum Mode { Off = 0, Mmpx = 1, Fsr = 2 };

// Set once at start-up; a factor of 0 or less is derived from the desktop height. Logs one line.
void init(int mode, int factor, float sharpness);
int mode();
int factor();
float sharpness();
// The factor art loaders ask for: 3 while upscaling is on, else 1.
int loadFactor();
// ceil(height / 600): the factor for a desktop of that many lines.
int factorForDesktopHeight(int height);
// The factor `init` settles on for that mode and configured factor (1 while off).
int runFactorFor(int mode, int factor);

// Threads used for `rows` rows: 1 below 64 rows, else the hardware thread count clamped to 1..16.
int rowThreads(int rows);
// Makes the row split count `threads` as the hardware's (0 = ask the hardware); for tests and
// benchmarks that compare thread counts.
void setHardwareThreads(int threads);

} // namespace ArtScaler

// A new ABGR8888 surface `factor` times larger (MMPX: the next power of two), or null; any input format.
SDL_Surface* upscaleSurface(SDL_Surface* surface, int factor, bool wrap);
SDL_Surface* upscaleSurfaceBy(SDL_Surface* surface, int factor);
// The same with the mode and sharpness given instead of the run's, on at most `threads` row threads (0: as
// many as for upscaleSurface): for a picture enlarged before init has set the run's settings. Null while
// the mode is off.
SDL_Surface* upscaleSurfaceWith(SDL_Surface* surface, int mode, int factor, float sharpness, bool wrap, int threads);
// Sharpens an ABGR8888 surface in place (RCAS); other formats and sizes of 2 or less are left alone.
void sharpenSurface(SDL_Surface* surface, float sharpness);

// One output row (MMPX: one source row) of a kernel bound to its inputs and outputs.
using RowJob = std::function<void(int row)>;
void runMmpxRows(int rows, const RowJob& job);

// MMPX 2x: source w x h pixels -> destination 2w x 2h. `columns` and `rowsAt` map x and y from -3 to
// size + 2 (offset by 3) to source coordinates under the edge rule. Source rows are `srcStride` pixels
// apart (0: w).
struct MmpxImage {
    const uint32_t* src = nullptr;
    uint32_t* dst = nullptr;
    int w = 0, h = 0;
    const int* columns = nullptr;
    const int* rowsAt = nullptr;
    size_t srcStride = 0;
};
void mmpxKernel(const MmpxImage& image, int row);

// EASU: premultiplied RGBA floats, source w x h -> destination ow x oh.
struct EasuImage {
    const float* src = nullptr;
    int w = 0, h = 0;
    float* dst = nullptr;
    int ow = 0, oh = 0;
    bool wrap = false;
    float* const* dstRows = nullptr;       // when set, output row y goes to dstRows[y] instead of into dst
    const float* const* srcRows = nullptr; // when set, source row y is read from srcRows[y] instead of src
};
void easuKernel(const EasuImage& image, int row);
// The four source rows that EASU output row `row` reads, under the edge rule.
void easuSourceRows(const EasuImage& image, int row, int rows[4]);

// RCAS over w x h premultiplied RGBA floats; `sharpen` is exp2(-sharpness).
struct RcasImage {
    const float* src = nullptr;
    float* dst = nullptr;
    int w = 0, h = 0;
    bool wrap = false;
    float sharpen = 1.0f;
    bool rowOnly = false;                  // dst holds the one row asked for, not the whole picture
    const float* const* srcRows = nullptr; // when set, source row y is read from srcRows[y] instead of src
};
void rcasKernel(const RcasImage& image, int row);

} // namespace kx1
