// The sample game's art read back through the resource manager, as later screens will read it.

#include "ArtFixtures.h"
#include "SampleGameCopy.h"
#include "foundation/AniFile.h"

#include <gtest/gtest.h>

namespace kx1 {

namespace {

// Reads each sample animation and compares its directions, frame counts and first-frame size with
// the table, then draws two pictures to check size and transparency.
TEST(SampleArt, PicturesAndAnimationsLoad) {
    testkit::TempDir dir;
    std::string error;
    ASSERT_TRUE(testkit::copySampleGame(dir / "game", &error)) << error;
    testkit::ScopedCwd cwd(dir / "game");
    testkit::LoadedResources loaded(dir / "game" / "zoo.ini");
    ResourceManager& r = loaded.resources;
    // Palettes are registered by location but not read ahead, so the animations below have to get
    // theirs on demand.
    loaded.usePalettes(false);

    struct Case {
        const char* ani;
        std::vector<std::string> directions;
        uint32_t frames;
        bool extra;
        uint16_t width, height;
    } cases[] = {
        {"ui/sample/okbutton/okbutton.ani", {"N", "S", "H", "G"}, 1, false, 64, 24},
        {"ui/sample/closebutton/closebutton.ani", {"N", "S", "H", "G"}, 1, false, 64, 24},
        {"objects/samplehut/samplehut.ani", {"NE", "SE", "SW", "NW"}, 1, false, 64, 56},
        {"objects/samplegate/samplegate.ani", {"NE", "SE", "SW", "NW"}, 1, false, 64, 56},
        {"objects/samplefountain/samplefountain.ani", {"N"}, 3, true, 48, 40},
        {"animals/samplebeast/adult/walk/walk.ani", {"N", "NE", "E", "SE", "S", "SW", "W", "NW"}, 4, false, 40, 32},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.ani);
        AniFile::DirectionMap map = AniFile::readDirections(r.palletManager(), r.locate(c.ani), c.ani);
        EXPECT_EQ(map.size(), c.directions.size());
        for (const std::string& name : c.directions) {
            // This has to come before map[name], which would insert a null pointer for a missing
            // direction.
            ASSERT_TRUE(map.count(name)) << name;
            AniFile::Direction* d = map[name];
            EXPECT_TRUE(d->palette);
            EXPECT_EQ(d->frameCount, c.frames);
            EXPECT_EQ(d->hasExtraFrame, c.extra);
            EXPECT_EQ(d->frames[0].width, c.width);
            EXPECT_EQ(d->frames[0].height, c.height);
        }
        // The map holds plain pointers that the caller must free one by one.
        for (auto& [name, d] : map)
            AniFile::freeDirection(d);
    }

    testkit::ArtCanvas canvas;
    int w = 0, h = 0;
    // The name is given without an extension, and the canvas hands back the pixels with the size.
    canvas.read(r.getGraphic(canvas.renderer, "ui/sample/panel", nullptr, nullptr, false), &w, &h);
    EXPECT_EQ(w, 96);
    EXPECT_EQ(h, 64);
    // The hut's preview is its "n" icon, its magenta backdrop left transparent.
    std::vector<uint32_t> icon = canvas.read(
        r.getGraphicPreview(canvas.renderer, "objects/samplehut", "ui/palette/color256.pal", nullptr, nullptr), &w, &h);
    EXPECT_EQ(w, 32);
    EXPECT_EQ(h, 32);
    ASSERT_FALSE(icon.empty());
    EXPECT_EQ(icon[0], 0u);
    // Index 20 * 32 + 16 is column 16 of row 20, inside the hut. The top byte is its alpha, 0xFF
    // for opaque, while the corner pixel above is zero throughout.
    EXPECT_EQ(icon[20 * 32 + 16] >> 24, 0xFFu);
}

} // namespace

} // namespace kx1
