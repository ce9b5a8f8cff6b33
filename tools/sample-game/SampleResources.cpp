// Archives that exercise the search order end to end: base archives with entries in several folders, a
// loose file overriding an archived one (in another letter case), an expansion folder, a resource folder
// of the path list, and a mods folder with two mods. Every text says which source it came from.

#include "SampleGameParts.h"

namespace kx1 {

namespace sample {

namespace {

std::string sourceText(const std::string& source) {
    return "[source]\r\nname=" + source + "\r\n";
}

} // namespace

void addResources(SampleGameBuilder& b) {
    // The game's own data.
    b.addDirectoryToArchive("config.kxd", "config/");
    b.addToArchive("config.kxd", "config/shared.ini", sourceText("base"));
    b.addToArchive("config.kxd", "config/modded.ini", sourceText("base"));
    b.addToArchive("config.kxd", "config/base.ini", sourceText("base"));
    b.addToArchive("config.kxd", "loose/override.txt", "the archived copy\r\n");
    b.addToArchive("config.kxd", "scenery/rocks/rocks.txt", "Grey rocks drawn by code.\r\n", true);
    b.addFile("Loose/Override.TXT", "the loose copy\r\n");

    // A folder of the resource path list, searched before the game folder itself.
    b.addToArchive("loc/strings.kxd", "config/loc.ini", sourceText("loc"));

    // The first expansion: searched before the game's own archives.
    b.addToArchive("xpack1/expansion.kxd", "config/shared.ini", sourceText("expansion"));
    b.addToArchive("xpack1/expansion.kxd", "config/expansion.ini", sourceText("expansion"));

    // Two mods, switched on through mods.cfg ("folder=" naming this mods folder, "enabled=Alpha" ...).
    b.addToArchive("mods/Alpha/alpha.zip", "config/shared.ini", sourceText("Alpha"));
    b.addToArchive("mods/Alpha/alpha.zip", "config/modded.ini", sourceText("Alpha"));
    b.addToArchive("mods/Alpha/alpha.zip", "config/alpha.ini", sourceText("Alpha"));
    b.addToArchive("mods/Alpha/alpha.zip", "config/twomods.ini", sourceText("Alpha"));
    b.addToArchive("mods/Beta/beta.zip", "config/twomods.ini", sourceText("Beta"));
    b.addToArchive("mods/Beta/beta.zip", "config/beta.ini", sourceText("Beta"), true);
}

} // namespace sample

} // namespace kx1
