// A flyer placed by hand: where it starts, how it moves and when it leaves, with no launch sound.

#include "zoo/Ambient.h"

namespace kx1 {

void Ambient::spawnFlyer(int type, float x, float y, float vx, float vy, float timeLeft) {
    if (type < 0 || static_cast<size_t>(type) >= types.size())
        return;
    Flyer flyer;
    flyer.type = type;
    flyer.x = x;
    flyer.y = y;
    flyer.vx = vx;
    flyer.vy = vy;
    flyer.timeLeft = timeLeft;
    flyers.push_back(flyer);
}

} // namespace kx1
