// What the building polish checks read of the sample game: the recovery helicopter's flight art (warming up,
// level flight and firing, beside the idle and fly art of the staff blocks) and its rotor loop, the food and
// drink stores of the store grid with their counters in use, and a row of market stalls whose awnings flap and
// whose vendors wave, so that the building audit finds a catalogue of animated buildings.

#include "ArtWriter.h"
#include "SampleArtParts.h"
#include "SampleGameParts.h"

#include <cmath>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

namespace kx1::sample {

namespace {

const char* const kViews[] = {"NE", "SE", "SW", "NW"};

// "<folder>/<name>.ani" and its views, `frames` frames each drawn by `paint(picture, view, frame)`, the anchor
// `footY` pixels down the picture's middle.
void addFrames(SampleGameBuilder& b, const std::string& archive, const std::string& folder,
               const std::vector<std::string>& views, int w, int h, int footY, int frames, uint32_t frameMs,
               const std::string& palette, const std::function<void(Picture&, int view, int frame)>& paint) {
    addViewAnimation(b, archive, folder, views, w, h, w / 2, footY, frames, frameMs, palette, paint);
}

void putLe(std::string& out, uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i)
        out += char((value >> (8 * i)) & 0xFF);
}

// The rotor's beat: a low hum chopped twenty times a second, a second long, so that it loops without a seam.
std::string rotorWav() {
    const int rate = 22050;
    std::string data;
    for (int i = 0; i < rate; ++i) {
        const int chop = (i * 20 / rate) % 2 ? 3 : 10;
        const int phase = (i * 70 * 2 / rate) % 2;
        putLe(data, uint16_t(int16_t((phase ? 1 : -1) * chop * 600)), 2);
    }
    std::string wav = "RIFF";
    putLe(wav, uint32_t(36 + data.size()), 4);
    wav += "WAVEfmt ";
    putLe(wav, 16, 4);
    putLe(wav, 1, 2);
    putLe(wav, 1, 2);
    putLe(wav, rate, 4);
    putLe(wav, rate * 2, 4);
    putLe(wav, 2, 2);
    putLe(wav, 16, 2);
    wav += "data";
    putLe(wav, uint32_t(data.size()), 4);
    return wav + data;
}

struct Store {
    const char* stem;
    const char* title;
    const char* needs; // "food" or "drink"
    int awning;        // the awning's colour
    int idleFrames;    // 1: a still stand; 2: its sign blinks
};

const Store kStores[] = {
    {"pizzstnd", "Pizza Stand", "food", cube(5, 0, 0), 1},
    {"dbrgstnd", "Dino Burger Stand", "food", cube(2, 4, 1), 2},
    {"ddogstnd", "Dino Dog Stand", "food", cube(4, 2, 0), 2},
    {"ddnkstnd", "Dino Drink Stand", "drink", cube(0, 3, 5), 2},
    {"dpzzastd", "Dino Pizza Stand", "food", cube(5, 1, 3), 2},
};

// A market stall of the audit's row: its own awning colour, the food it sells.
struct Stall {
    std::string stem, title;
    int awning;
};

std::vector<Stall> stalls() {
    static const char* const goods[] = {
        "Apple", "Berry",  "Cheese", "Donut",    "Egg Roll", "Fudge",   "Grape",  "Honey",  "Ice Pop",  "Jelly",
        "Kebab", "Lemon",  "Mango",  "Nut",      "Olive",    "Pretzel", "Quince", "Rice",   "Sandwich", "Taffy",
        "Udon",  "Waffle", "Yam",    "Zucchini", "Bagel",    "Crepe",   "Taco",   "Noodle", "Popcorn",  "Salad",
        "Soup",  "Toffee", "Muffin", "Cookie",   "Melon",    "Cocoa",   "Peanut", "Cherry", "Sushi",    "Pancake"};
    std::vector<Stall> out;
    int i = 0;
    for (const char* g : goods) {
        Stall s;
        s.stem = "mkstall" + std::to_string(i);
        s.title = std::string(g) + " Stall";
        s.awning = cube(1 + i % 5, (i * 2) % 6, (i * 3 + 1) % 6);
        out.push_back(s);
        ++i;
    }
    return out;
}

// A stand: a counter under a striped awning; its sign lit on odd frames when it blinks, and in use a vendor at
// the counter who hands the food over.
void stand(Picture& p, int view, int awning, bool sign, int frame, bool used) {
    p.ellipse(32, 52, 28, 7, kShadow);
    p.rect(10, 24, 54, 52, grey(view % 2 ? 20 : 16));
    p.rect(14, 32, 50, 42, grey(5));
    for (int x = 6; x < 58; ++x)
        p.rect(x, 16, x + 1, 24, (x / 6) % 2 ? awning : kWhite);
    p.rect(24, 6, 40, 14, sign && frame % 2 ? cube(5, 5, 1) : grey(10));
    if (used) {
        p.ellipse(32, 30 - frame % 2, 4, 4, cube(5, 4, 3));
        p.rect(29, 34, 35, 42, cube(1, 2, 4));
        p.line(35, 35, 42, 30 - 3 * (frame % 3), cube(5, 4, 3), 2);
    }
}

// The restaurant in use: its long brick front with lit windows, diners moving behind them.
void diners(Picture& p, int view, int frame) {
    p.ellipse(96, 70, 90, 6, kShadow);
    p.rect(16, 34, 176, 70, cube(3, 1, 0) + (view % 2 ? 36 : 0));
    for (int y = 0; y < 20; ++y)
        p.rect(10 + y, 14 + y, 182 - y, 15 + y, cube(4, 0, 0));
    for (int w = 0; w < 5; ++w) {
        const int x = 26 + w * 30;
        p.rect(x, 42, x + 20, 58, cube(5, 5, 3));
        p.ellipse(x + 6 + ((w + frame) % 3) * 4, 50, 3, 3, cube(1, 1, 3));
    }
    p.rect(90, 50, 102, 70, grey(4));
}

std::string storeDefinition(const std::string& stem, const std::string& title, const std::string& needs) {
    const std::string change = needs == "drink" ? "cThirstChange = -60\r\n" : "cHungerChange = -60\r\n";
    return "; Sample building written for the KX1-Engine test game\r\n[Global]\r\nType = building\r\n"
           "\r\n[Member]\r\nbuilding\r\nstructures\r\n\r\n[Characteristics/Integers]\r\ncPurchaseCost = 600\r\n"
           "cFootprintX = 4\r\ncFootprintY = 4\r\ncCapacity = 4\r\ncCommerce = 1\r\ncUserStaysOutside = 1\r\n" +
           change + "\r\n[Animations]\r\nidle = objects/" + stem + "/idle/idle\r\nused = objects/" + stem +
           "/used/used\r\n\r\n[satisfies]\r\n" + needs + "\r\n[slots]\r\nname = door\r\n[door]\r\nentrpos = 0;96\r\n" +
           "exitpos = 0;96\r\n\r\n[defaultlcid]\r\nlcid = 1033\r\n[1033]\r\ncName = " + title + "\r\n";
}

void addStand(SampleGameBuilder& b, const std::string& stem, int awning, int idleFrames) {
    const bool sign = idleFrames > 1;
    addFrames(b, "objects.kxd", "objects/" + stem + "/idle", {std::begin(kViews), std::end(kViews)}, 64, 60, 52,
              idleFrames, 150, kInterfacePalette,
              [=](Picture& p, int view, int frame) { stand(p, view, awning, sign, frame, false); });
    addFrames(b, "objects.kxd", "objects/" + stem + "/used", {std::begin(kViews), std::end(kViews)}, 64, 60, 52, 3, 150,
              kInterfacePalette, [=](Picture& p, int view, int frame) { stand(p, view, awning, sign, frame, true); });
}

// The paint of the celebration zoo's gift shop: its roof and its walls each take one of twelve colours, the
// palettes shared by every recolourable building.
void addBuildingColours(SampleGameBuilder& b) {
    static const uint8_t kColours[12][3] = {{200, 40, 40},   {40, 120, 200}, {230, 200, 60}, {60, 170, 80},
                                            {240, 240, 240}, {250, 140, 30}, {140, 60, 170}, {30, 30, 30},
                                            {255, 120, 180}, {120, 80, 40},  {90, 200, 200}, {160, 160, 160}};
    std::string shared = "; The recolourable parts of the sample game's buildings\r\n";
    for (const char* part : {"giftroof", "giftwall"}) {
        shared += std::string("[") + part + "]\r\nncolors = 16\r\n";
        for (int i = 0; i < 12; ++i)
            shared += "pal = objects/giftshop/pal/c" + std::to_string(i) + ".pal\r\n";
        for (int i = 0; i < 12; ++i)
            shared += std::string("ui_info = ") + part + std::to_string(i) + "\r\n";
        for (int i = 0; i < 12; ++i)
            shared += std::string("[") + part + std::to_string(i) +
                      "]\r\nforecolor = " + std::to_string(kColours[i][0]) + ";" + std::to_string(kColours[i][1]) +
                      ";" + std::to_string(kColours[i][2]) + "\r\n";
    }
    b.addToArchive("scenery.kxd", "building.ai", shared + standPaintParts());
    for (int i = 0; i < 12; ++i) {
        std::vector<uint32_t> shades;
        for (int s = 0; s < 16; ++s)
            shades.push_back(uint32_t(kColours[i][0] * (8 + s) / 23) | uint32_t(kColours[i][1] * (8 + s) / 23) << 8 |
                             uint32_t(kColours[i][2] * (8 + s) / 23) << 16);
        b.addToArchive("objects.kxd", "objects/giftshop/pal/c" + std::to_string(i) + ".pal", testkit::palFile(shades));
    }
    std::vector<uint32_t> full;
    for (int i = 0; i < 256; ++i)
        full.push_back(uint32_t(i) | uint32_t(i) << 8 | uint32_t(i) << 16);
    b.addToArchive("objects.kxd", "objects/giftshop/pal/full.pal", testkit::palFile(full));
}

} // namespace

void addBuildingPolish(SampleGameBuilder& b) {
    std::string registry = "; What the building polish checks add to the sample game\r\n[building]\r\n";
    for (const Store& s : kStores) {
        registry += std::string(s.stem) + " = scenery/building/" + s.stem + ".ai\r\n";
        b.addToArchive("scenery.kxd", std::string("scenery/building/") + s.stem + ".ai",
                       storeDefinition(s.stem, s.title, s.needs));
        addStand(b, s.stem, s.awning, s.idleFrames);
    }
    for (const Stall& s : stalls()) {
        registry += s.stem + " = scenery/building/" + s.stem + ".ai\r\n";
        b.addToArchive("scenery.kxd", "scenery/building/" + s.stem + ".ai", storeDefinition(s.stem, s.title, "food"));
        addStand(b, s.stem, s.awning, 2);
    }
    b.addToArchive("items.kxd", "buildingpolish.cfg", registry);
    addBuildingColours(b);

    // The counters of the burger stand, the drink stand and the restaurant in use (the hot dog stand's are drawn
    // with its picture, SampleObjects).
    addFrames(b, "objects.kxd", "objects/auditbgrstnd/used", {std::begin(kViews), std::end(kViews)}, 64, 56, 52, 3, 150,
              kInterfacePalette,
              [](Picture& p, int view, int frame) { stand(p, view, cube(4, 1, 0), false, frame, true); });
    addFrames(b, "objects.kxd", "objects/auditdrkstnd/used", {std::begin(kViews), std::end(kViews)}, 64, 56, 52, 3, 150,
              kInterfacePalette,
              [](Picture& p, int view, int frame) { stand(p, view, cube(0, 2, 4), false, frame, true); });

    addFrames(b, "objects.kxd", "objects/restrant/used", {std::begin(kViews), std::end(kViews)}, 192, 76, 72, 3, 200,
              kInterfacePalette, diners);

    // The helicopter's flight art is the beacon checks' (SampleBeacons); its rotor sound is here.
    b.addToArchive("sounds.kxd", "staff/helirotr.wav", rotorWav());
}

} // namespace kx1::sample
