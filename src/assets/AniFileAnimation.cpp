// An animation straight from an .ani description in an archive.

#include "assets/Animation.h"
#include "foundation/AniFile.h"

namespace kx1 {

namespace AniFile {

Animation* getAnimation(PalletManager& pallets, const std::string& archive, const std::string& aniName) {
    DirectionMap directions = readDirections(pallets, archive, aniName);
    return directions.empty() ? nullptr : new Animation(directions);
}

} // namespace AniFile

} // namespace kx1
