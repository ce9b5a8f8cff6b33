#pragma once
// The fencing step the fixture zoos and the show-all suite share: a rectangle of one fence type, closed into an
// exhibit under a name of the caller's.

#include <functional>
#include <string>

namespace kx1 {

class World;

// Fences the tiles x..x+w-1 by y..y+h-1 with `fenceType`: the north row takes tag t, the south row t + 1, the
// west column t + 2 and the east column t + 3, t being `tag`, which grows by 4. Every exhibit the pieces closed
// is finished under the name `nameOf` gives for its id (the gate it may be given is not charged). Answers the
// exhibit at (x, y), or -1.
int fenceRectangle(World& world, int& tag, int x, int y, int w, int h, int fenceType,
                   const std::function<std::string(int id)>& nameOf);

} // namespace kx1
