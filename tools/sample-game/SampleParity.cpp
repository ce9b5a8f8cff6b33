// What the parity suite's chapters need of the sample game: an underwater cave that a rampaging animal breaks
// through, kelp it swims over, a tree that may stand in a lake and a buoy that stands
// only in water, and the female forms of the zebra's status messages.

#include "SampleGameParts.h"

#include <string>

namespace kx1::sample {

namespace {

// A 2 x 2 object drawn with the snack stand's picture.
std::string scenery(const std::string& name, const std::string& integers) {
    return "; Sample item written for the KX1-Engine test game\r\n[Global]\r\nType = scenery\r\n"
           "\r\n[Member]\r\nscenery\r\n"
           "\r\n[Characteristics/Integers]\r\ncPurchaseCost = 50\r\ncFootprintX = 2\r\ncFootprintY = 2\r\n" +
           integers +
           "\r\n[Animations]\r\nidle = objects/snack/idle/idle\r\n\r\n[defaultlcid]\r\nlcid = 1033\r\n[1033]\r\ncName "
           "= " +
           name + "\r\n";
}

} // namespace

void addParityContent(SampleGameBuilder& b) {
    b.addToArchive("scenery.kxd", "scenery/building/aqcave.ai",
                   scenery("Underwater Cave", "cHeight = 6\r\ncRubbleable = 1\r\ncUnderwater = 1\r\n"));
    // The kelp a swimmer goes over is the closing blocks' one (tall, walkable).
    b.addToArchive("scenery.kxd", "scenery/foliage/cypress.ai", scenery("Swamp Cypress", "cSwims = 1\r\n"));
    b.addToArchive("scenery.kxd", "scenery/other/buoy.ai", scenery("Buoy", "cSwims = 1\r\ncOnlySwims = 1\r\n"));
}

void addParityTexts(std::map<uint32_t, std::u16string>& s) {
    s[10007] = u"%s is lonely.";
    s[40007] = u"%s is lonely; she wants company.";
    s[10010] = u"%s was taken away: it was neglected.";
    s[40010] = u"%s was taken away: she was neglected.";
    s[10029] = u"%s is sick.";
    s[40029] = u"%s is sick; she needs a vet.";
    s[10030] = u"%s has no food.";
    s[40030] = u"%s has no food; she is hungry.";
    s[10031] = u"%s does not like its exhibit.";
    s[40031] = u"%s does not like her exhibit.";
}

} // namespace kx1::sample
