// A picture for the Lab's file view: a small uncompressed TGA (a sky gradient with a sun), the one picture
// format of the game's data that has no signature of its own.

#include "SampleGameParts.h"

#include <string>

namespace kx1 {

namespace sample {

void addLabData(SampleGameBuilder& b) {
    const int w = 48, h = 32;
    std::string tga(18, '\0');
    tga[2] = 2; // uncompressed true colour
    tga[12] = static_cast<char>(w);
    tga[14] = static_cast<char>(h);
    tga[16] = 24;
    tga[17] = 0x20; // rows from the top
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const int dx = x - 34, dy = y - 10;
            const bool sun = dx * dx + dy * dy <= 36;
            const unsigned char r = sun ? 250 : static_cast<unsigned char>(60 + y * 3);
            const unsigned char g = sun ? 210 : static_cast<unsigned char>(110 + y * 2);
            const unsigned char bl = sun ? 40 : static_cast<unsigned char>(230 - y * 2);
            tga += static_cast<char>(bl);
            tga += static_cast<char>(g);
            tga += static_cast<char>(r);
        }
    b.addToArchive("ui.kxd", "ui/sample/labsky.tga", tga);
}

} // namespace sample

} // namespace kx1
