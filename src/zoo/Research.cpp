#include "zoo/Research.h"

namespace kx1 {

Research& Research::instance() {
    static Research research;
    return research;
}

void Research::load(ResourceManager* resources, bool force) {
    std::lock_guard<std::mutex> hold(lock_);
    if (!resources || (loaded_ && !force))
        return;
    loaded_ = true;
}

Research::Advance Research::advance(float, const Pay&) {
    return {};
}

void Research::resetProgress() {}

bool Research::loaded() const {
    std::lock_guard<std::mutex> hold(lock_);
    return loaded_;
}

} // namespace kx1
