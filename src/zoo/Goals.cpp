#include "zoo/Goals.h"

namespace kx1 {

Goals goals;

void Goals::load(ResourceManager*, const std::string&, bool) {
    popupPending = false;
}

void Goals::update(float) {}

void Goals::poll() {
    popupPending = false;
}

void Goals::markSeen(int) {}

} // namespace kx1
