// What the sample's code-drawn animals share: their registry and the eight directions of a pose.

#include "SampleArtParts.h"

#include <iterator>

namespace kx1::sample {

namespace {

// A name's position here is the direction number that `paint` receives, so 2 is E. The same names
// go into the .ani and become the picture file names, so reordering them changes which view each
// painter call is stored under.
const char* const kDirections[] = {"N", "NE", "E", "SE", "S", "SW", "W", "NW"};

} // namespace

std::string speciesRegistry(const std::string& comment, const std::vector<std::string>& names) {
    std::string registry = "; " + comment + "\r\n[animals]\r\n";
    // Two passes over the names, so that every entry line stands under [animals] before the first
    // subtypes heading opens a new section.
    for (const std::string& n : names)
        registry += n + " = animals/" + n + ".ai\r\n";
    for (const std::string& n : names)
        registry += "[" + n + "/subtypes]\r\nm\r\nf\r\n";
    return registry;
}

void addSpeciesPose(SampleGameBuilder& b, const std::string& species, const std::string& form, const std::string& pose,
                    int width, int height, const std::string& palette,
                    const std::function<void(Picture& p, int direction)>& paint) {
    const std::string folder = "animals/" + species + "/" + form + "/" + pose;
    // The box and each frame's anchor come from the same sums and must change together: a 40 by 30
    // picture spans -20 to 20 and -26 to 4, with its anchor at (20, 26).
    b.addToArchive("animals.kxd", folder + "/" + pose + ".ani",
                   testkit::aniFile({{"animals", species, form, pose},
                                     {std::begin(kDirections), std::end(kDirections)},
                                     -width / 2,
                                     width / 2,
                                     -(height - 4),
                                     4}));
    for (int d = 0; d < 8; ++d) {
        testkit::ArtFile f;
        f.form = testkit::ArtFile::Form::B;
        f.frameTime = 120;
        f.palette = palette;
        // A fresh picture for each direction, so no strokes carry over from the view before.
        Picture p(width, height);
        paint(p, d);
        f.frames.push_back(p.frame(static_cast<int16_t>(width / 2), static_cast<int16_t>(height - 4)));
        b.addToArchive("animals.kxd", folder + "/" + kDirections[d], testkit::graphicFile(f));
    }
}

} // namespace kx1::sample
