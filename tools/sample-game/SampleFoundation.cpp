// The archives that make the sample folder a game folder, and the game's own settings file.

#include "SampleGameParts.h"
#include "foundation/Paths.h"

namespace kx1 {

namespace sample {

void addFoundation(SampleGameBuilder& b) {
    b.addToArchive("animals.kxd", "animals/readme.txt", "Sample animals of the KX1-Engine test game.\r\n");
    b.addToArchive("ui.kxd", "ui/readme.txt", "Sample screens of the KX1-Engine test game.\r\n");
    b.addToArchive("scenery.kxd", "scenery/readme.txt", "Sample scenery of the KX1-Engine test game.\r\n");
    // The game's own settings file has the same search path and keys as the default one, and names the game
    // as its help's first topic does.
    b.addFile("zoo.ini", Paths::defaultSettingsText() + "\r\n[UI]\r\nhelpTitle=the sample game\r\n");
}

} // namespace sample

} // namespace kx1
