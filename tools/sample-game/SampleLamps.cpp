// Street lamps: a thin pole with a lantern at the height the lighting's lamp expects its glass, their
// definition file, and the lamps the sample maps place along their roads so that the zoo has light at night.

#include "ArtWriter.h"
#include "SampleArtParts.h"
#include "SampleGameParts.h"
#include "SampleMaps.h"

#include <string>

namespace kx1::sample {

void addLamps(SampleGameBuilder& b) {
    Picture p(16, 80);
    p.rect(7, 12, 9, 78, grey(6));   // the pole
    p.rect(5, 77, 11, 80, grey(10)); // its foot
    p.rect(4, 5, 12, 7, grey(4));    // the lantern's cap
    p.rect(5, 7, 11, 14, cube(5, 5, 3));
    p.rect(7, 8, 9, 13, kWhite); // the flame behind the glass
    testkit::ArtFile f;
    f.form = testkit::ArtFile::Form::B;
    f.palette = kInterfacePalette;
    f.frames = {p.frame(8, 74)};
    // The same round lamp seen from each of the four sides.
    b.addToArchive("objects.kxd", "objects/samplelamp/samplelamp.ani",
                   testkit::aniFile({{"objects", "samplelamp"}, {"NE", "SE", "SW", "NW"}, -8, 8, -74, 6}));
    for (const char* view : {"NE", "SE", "SW", "NW"})
        b.addToArchive("objects.kxd", std::string("objects/samplelamp/") + view, testkit::graphicFile(f));
    b.addToArchive("scenery.kxd", "scenery/other/lamp.ai",
                   "; Sample item written for the KX1-Engine test game\r\n[Global]\r\nType = scenery\r\n\r\n"
                   "[Member]\r\nlights\r\n\r\n"
                   "[Characteristics/Integers]\r\ncNameID = 0\r\ncFootprintX = 1\r\ncFootprintY = 1\r\n\r\n"
                   "[Animations]\r\nidle = objects/samplelamp/samplelamp\r\n\r\n[defaultlcid]\r\nlcid = 1033\r\n"
                   "[1033]\r\ncName = Sample Lamp\r\n");
}

void addRoadLamps(testkit::ZooArchiveSpec& s, uint32_t& id, const std::vector<std::pair<double, double>>& places) {
    for (const auto& [x, y] : places)
        s.entities.push_back(testkit::entityAt("objects", "other", "lamp", x, y, id++, 0, ""));
}

} // namespace kx1::sample
