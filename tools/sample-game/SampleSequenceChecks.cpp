// What the default sequence's opening and tank blocks and the tank laboratory read of the sample game: the
// Message List window (panel 29), and the tank walls they build and price: a deep tank wall
// ("atltank") whose piece costs $125, so that a filled salt 2 x 2 tank's wall step is worth $206 (eight pieces
// at a fifth of their price and four tiles of salt water at 1.5), a drained one's $200, and a deleted wall
// gives back $100; and a glass tank wall ("tankwall"). Each draws every wall piece with one solid picture.

#include "SampleGameParts.h"
#include "SampleUiParts.h"

#include <string>

namespace kx1::sample {

namespace {

const char kRegistry[] = "; The tank walls of the sample game's tank checks\r\n"
                         "[tankwall]\r\n"
                         "atltank = fences/atltank/atltank.ai\r\n"
                         "tankwall = fences/tankwall.ai\r\n";

std::string tankWall(const char* name, int nameId, int price, const std::string& file) {
    const std::string pieces = tankWallPieces();
    return "; Sample tank wall written for the KX1-Engine test game\r\n[Global]\r\nType = fence\r\n"
           "\r\n[Member]\r\nfence\r\naqua\r\nhabitatfences\r\n"
           "\r\n[DefaultLCID]\r\nLCID = 1033\r\n\r\n[1033]\r\ncName = " +
           std::string(name) + "\r\n\r\n[Icon]\r\nIcon = " + itemPicture(file) +
           "\r\n\r\n[Characteristics/Integers]\r\ncNameID = " + std::to_string(nameId) +
           "\r\ncPurchaseCost = " + std::to_string(price) +
           "\r\ncHeight = 4\r\n\r\n[TankFence]\r\n\r\n"
           "[f/Characteristics/Integers]\r\ncLife = 20\r\ncStrength = 1000\r\ncSeeThrough = 1\r\n\r\n"
           "[f/Animations]\r\nidle = idle\r\n" +
           pieces + "\r\n[g/Animations]\r\nidle = idle\r\nplatform = idle\r\nladder = idle\r\n";
}

// The Message List: the messages of the message line, newest last, in one list.
std::string messageList() {
    const int w = 360, h = 220;
    Layout l = Layout::window(29, overDockRight(w, h), w, h, u"Messages");
    l.well(10, 36, w - 20, h - 46);
    l.list(7201, 12, 38, w - 24, h - 50);
    return l.text();
}

} // namespace

void addSequenceChecks(SampleGameBuilder& b) {
    b.addToArchive(kArchive, "ui/msglist.lyt", messageList());
    b.addToArchive("items.kxd", "tankchecks.cfg", kRegistry);
    b.addToArchive("items.kxd", "fences/atltank/atltank.ai",
                   tankWall("Deep Sea Tank Wall", 5731, 125, "fences/atltank/atltank.ai"));
    addTankWallArt(b, "atltank", "fences/atltank/atltank.pal", 60, 120, 170);
    b.addToArchive("items.kxd", "fences/tankwall.ai", tankWall("Glass Tank Wall", 5732, 150, "fences/tankwall.ai"));
    addTankWallArt(b, "tankwall", "fences/tankwall/tankwall.pal", 170, 220, 235);
}

} // namespace kx1::sample
