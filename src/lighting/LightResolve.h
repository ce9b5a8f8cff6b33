#pragma once
// The last step of the composite on a renderer whose output the processor can reach: the frame's pixels are
// multiplied by the light picture stretched over a rectangle of them, bilinearly, on the worker pool.

#include <SDL.h>

#include <cstddef>
#include <cstdint>

namespace kx1 {

// Multiplies the pixels of `frame` (32 bits a pixel) inside `to` by the light picture of `width` x `height`
// pixels stretched over `to`; `light` holds its rows one after another in the frame's pixel format. The
// frame's alpha stays. Parts of `to` outside the frame are skipped; the stretch is still over all of `to`.
void multiplyByLight(SDL_Surface* frame, const SDL_Rect& to, const uint32_t* light, int width, int height);

// The same multiply in two steps, for a frame that is at hand a band of rows at a time: the light stretched
// over `to` within a frame of `frameWidth` x `frameHeight` pixels, then any of the frame's rows multiplied.
struct LightMultiply {
    int x0 = 0, x1 = 0, y0 = 0, y1 = 0; // the frame's pixels under the light
    int toY = 0, toH = 0, height = 0, firstRow = 0;
    size_t columns = 0;
    const uint32_t* stretched = nullptr; // the light's rows from `firstRow`, stretched to the columns
    bool empty() const { return x0 >= x1 || y0 >= y1; }
};
// The result refers to the multiply's kept buffers: it holds until the next stretch or multiply.
LightMultiply stretchLight(int frameWidth, int frameHeight, const SDL_Rect& to, const uint32_t* light, int width,
                           int height);
// Multiplies the frame's rows `begin` to `end` (those under the light) in place. `rows` holds the frame's row
// `firstRow` at its start, the next rows `pitch` bytes apart. Rows are independent: any thread may take any.
void multiplyRows(const LightMultiply& m, uint8_t* rows, int pitch, int firstRow, int begin, int end);
// The bytes the multiply keeps between calls (its stretched light rows), and giving them back.
uint64_t lightResolveBytes();
void releaseLightResolveBuffers();

} // namespace kx1
