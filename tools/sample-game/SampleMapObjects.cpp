// The definition files of the hut and the fountain that the sample maps place, pointing at their art.

#include "SampleGameParts.h"

namespace kx1::sample {

namespace {

std::string mapObject(const std::string& type, int nameId, const std::string& name, const std::string& idle) {
    return "; Sample item written for the KX1-Engine test game\r\n[Global]\r\nType = " + type +
           "\r\n\r\n[Characteristics/Integers]\r\ncNameID = " + std::to_string(nameId) +
           "\r\ncFootprintX = 2\r\ncFootprintY = 2\r\n\r\n[Animations]\r\nidle = " + idle +
           "\r\n\r\n[defaultlcid]\r\nlcid = 1033\r\n[1033]\r\ncName = " + name + "\r\n";
}

} // namespace

void addMapObjects(SampleGameBuilder& b) {
    // The hut is a kiosk for the guests, its door on the path south of it (the hut faces 4).
    b.addToArchive("scenery.kxd", "scenery/structures/samplehut.ai",
                   mapObject("building", 0, "Sample Hut", "objects/samplehut/samplehut") +
                       "[Characteristics/Integers]\r\ncCapacity = 4\r\ncCommerce = 1\r\ncHungerChange = -60\r\n"
                       "cThirstChange = -60\r\n[Characteristics/Floats]\r\ncDefaultCost = " +
                       std::to_string(kSampleHutPrice) +
                       "\r\n[Satisfies]\r\nfood\r\n"
                       "drink\r\nbathroom\r\n[slots]\r\nname = door\r\n[door]\r\nentrpos = 0;128\r\n");
    b.addToArchive("scenery.kxd", "scenery/scenery/samplefountain.ai",
                   mapObject("scenery", 0, "Sample Fountain", "objects/samplefountain/samplefountain"));
}

} // namespace kx1::sample
