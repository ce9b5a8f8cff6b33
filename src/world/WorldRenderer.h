#pragma once

namespace kx1 {

// How a world is drawn: the view's zoom and the drawing settings that tools set.

struct WorldRenderer {
    float zoom = 1.0f;
    int heightStep = 16;    // pixels per height step at a tile height of 32
    int terrainVariant = 0; // 0 normally
};

} // namespace kx1
