#pragma once
// The pictures that the scenario and freeform pickers show of a map, drawn from the map's own tiles and entities:
// the map as the game opens it (the view unturned, the map's west corner on the left), its ground kinds shaded by
// height, its water, paths, fence and wall pieces, and its buildings over their footprints.

#include "ZooWriter.h"

#include <cstdint>
#include <optional>
#include <string>

namespace kx1::sample {

class SampleGameBuilder;

// What a colour of a map preview shows.
struct PreviewMark {
    enum class Kind : uint8_t { Backdrop, Ground, Path, Fence, Building };
    Kind kind = Kind::Backdrop;
    int terrain = -1; // the terrain type of ground and water; -1 for the other kinds
};

// The size of a map preview: both pickers fit their picture into a box of 370 x 276, keeping its proportions.
inline constexpr int kMapPreviewWidth = 320, kMapPreviewHeight = 240;

// The palette of every map preview.
std::string mapPreviewPalette();
// What the preview colour (r | g << 8 | b << 16) shows; none for a colour that the previews do not use.
std::optional<PreviewMark> mapPreviewMark(uint32_t rgb);
// The map's picture as a one-frame graphic that names `palette` as its palette.
std::string mapPreview(const testkit::ZooArchiveSpec& map, const std::string& palette);
// A picker's preview of the map: the graphic `folder`/N and the palette `folder`/<its last name>.pal.
void addMapPreview(SampleGameBuilder& builder, const std::string& archive, const std::string& folder,
                   const testkit::ZooArchiveSpec& map);

} // namespace kx1::sample
