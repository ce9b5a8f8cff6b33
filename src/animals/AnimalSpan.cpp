// The share of its lifespan an animal has lived. Its life counts down from the species' lifespan, so the
// time lived is the lifespan less what is left.

#include "animals/Animals.h"

#include <cmath>

namespace kx1 {

int Animals::spanUsed(const Member& member) const {
    const Type* type = typeOf(member);
    const int lifespan = type ? type->ctimedeath : 1;
    const int span = lifespan < 1 ? 1 : lifespan;
    const float age = static_cast<float>(lifespan - member.life);
    return static_cast<int>(std::trunc(age * 100.0f / static_cast<float>(span)));
}

} // namespace kx1
