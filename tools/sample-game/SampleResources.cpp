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

    // Their manifests, as the Mods screen shows them: names, authors, versions, what they change, a picture
    // and a setting of its own.
    b.addFile("mods/Alpha/mod.json", "{\n"
                                     "  \"name\": \"Alpha Configs (sample)\",\n"
                                     "  \"author\": \"The KX1-Engine developers\",\n"
                                     "  \"version\": \"1.0\",\n"
                                     "  \"about\": \"A sample mod: its own copies of a few of the game's config "
                                     "files, read over the game's.\",\n"
                                     "  \"replaces\": [\"config/shared.ini\", \"config/modded.ini\", "
                                     "\"config/twomods.ini\"]\n"
                                     "}\n");
    b.addFile("mods/Beta/mod.json", "{\n"
                                    "  \"name\": \"Beta Extras (demo) : Configs\",\n"
                                    "  \"author\": \"The KX1-Engine developers\",\n"
                                    "  \"version\": \"0.9\",\n"
                                    "  \"about\": \"A second sample mod: one config of its own, and a copy of one "
                                    "that Alpha changes too.\",\n"
                                    "  \"picture\": \"picture.bmp\",\n"
                                    "  \"settings\": [{\"name\": \"brightness\", \"label\": \"Brightness\", "
                                    "\"min\": 0, \"max\": 2, \"value\": 1}]\n"
                                    "}\n");
    // A picture of the mod: a sun over two hills.
    b.addFile("mods/Beta/picture.bmp", bmpFile(184, 138, [](int x, int y) -> Rgb {
                  const int sx = x - 130, sy = y - 40;
                  if (sx * sx + sy * sy < 18 * 18)
                      return {250, 210, 70};
                  const int hill = 100 - (x < 92 ? x / 4 : (184 - x) / 5);
                  if (y > hill)
                      return {uint8_t(60 + y / 4), uint8_t(120 + y / 3), 60};
                  return {uint8_t(110 + y / 2), uint8_t(160 + y / 3), 230};
              }));
}

} // namespace sample

} // namespace kx1
