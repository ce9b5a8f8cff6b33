#pragma once

namespace kx1 {

// Program-wide drawing values that the UI scale sets around a screen's drawing and that the elements and
// the texture drawing read. They live in one struct; the names below refer to its members.

struct DrawState {
    // Which part of their drawing the elements do: 0 everything, 1 art only, 2 text only. 0 between drawings.
    int uiDrawPass = 0;
    // The scale mode for textures upscaled less than 2 times: 0 nearest, 1 linear. 0 between drawings.
    int uiLinearFiltering = 0;
    // The art-upscale kind of the display settings: 1 sharp, 2 smooth, 0 any other.
    int artFilterKind = 0;

    // Every value back to its start.
    void reset() { *this = DrawState(); }
};

DrawState& drawState();

extern int& uiDrawPass;
extern int& uiLinearFiltering;
extern int& artFilterKind;

} // namespace kx1
