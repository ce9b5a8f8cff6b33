// What the mod menu check and the celebration checks need of the sample game: two small mods kept apart from
// the game's own mods folder, for a check's scratch mods folder (one with a picture, one without), and the
// gift shop the celebration zoo places.

#include "PngWriter.h"
#include "SampleGameParts.h"

#include <cstdint>
#include <string>
#include <vector>

namespace kx1::sample {

namespace {

// A 32 x 24 sign: a dark frame round a yellow field.
std::string signPicture() {
    std::vector<uint8_t> rgba;
    for (int y = 0; y < 24; ++y)
        for (int x = 0; x < 32; ++x) {
            const bool frame = x < 3 || y < 3 || x >= 29 || y >= 21;
            const uint8_t px[4] = {uint8_t(frame ? 40 : 240), uint8_t(frame ? 30 : 200), uint8_t(frame ? 20 : 40), 255};
            rgba.insert(rgba.end(), px, px + 4);
        }
    return testkit::pngFile(32, 24, rgba);
}

const char kGiftShop[] = "[Global]\r\nType = building\r\n"
                         "\r\n[Member]\r\nbuilding\r\n"
                         "\r\n[Characteristics/Integers]\r\ncNameID = 5805\r\ncPurchaseCost = 600\r\n"
                         "cFootprintX = 2\r\ncFootprintY = 2\r\ncIsColorReplaced = 1\r\n"
                         "\r\n[colorrep]\r\nreplace = giftroof\r\nreplace = giftwall\r\ntitle = 0\r\ntitle = 0\r\n"
                         "defaultpal = objects/giftshop/pal/c2.pal\r\ndefaultpal = objects/giftshop/pal/c9.pal\r\n"
                         "color = giftcolors\r\n[giftcolors]\r\nfullpal = objects/giftshop/pal/full.pal\r\n"
                         "\r\n[Animations]\r\nidle = objects/snack/idle/idle\r\n"
                         "\r\n[defaultlcid]\r\nlcid = 1033\r\n[1033]\r\ncName = Aquarium Gift Shop\r\n";

} // namespace

void addHandOffChecks(SampleGameBuilder& b) {
    b.addFile("modmenu/BrightSigns/mod.json", R"({"name": "Bright Signs", "version": "1.2",)"
                                              R"( "about": "Yellow signs by the paths.", "picture": "sign.png"})"
                                              "\n");
    b.addFile("modmenu/BrightSigns/sign.png", signPicture());
    b.addFile("modmenu/QuietGuests/mod.json", R"({"name": "Quiet Guests", "version": "0.9",)"
                                              R"( "about": "Guests who talk less."})"
                                              "\n");
    b.addToArchive("scenery.kxd", "scenery/building/aqgftshp.ai", kGiftShop);
}

} // namespace kx1::sample
