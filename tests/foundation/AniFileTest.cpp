/*
 * Checks how animation directions are decoded from bytes and how a description file is turned into
 * a map of named directions. The first tests build graphic files in memory with the art writer,
 * some with false sizes, counts or lengths, and pass them to decodeDirection, which needs no
 * archive. The fixture at the end packs descriptions, directions and a palette into a game archive
 * and goes through readDirection and readDirections, which add the palette and the bounds.
 * Directions come back as raw pointers that the caller must release with freeDirection, so the
 * tests hold them in a smart pointer or free the whole map.
 */
#include "foundation/AniFile.h"

#include "ArtFixtures.h"
#include "foundation/IniReader.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>

namespace kx1 {

namespace {

using testkit::ArtFile;
using testkit::ArtFrame;
using testkit::ArtRun;

// Lets a unique_ptr release a direction through freeDirection, so that a failed ASSERT, which
// returns from the test early, does not leak it.
struct Freed {
    void operator()(AniFile::Direction* d) const { AniFile::freeDirection(d); }
};
using DirectionPtr = std::unique_ptr<AniFile::Direction, Freed>;

// The palette argument receives the name stored in the file and may be left null when a test does
// not need it. A rejected file gives an empty pointer.
DirectionPtr decode(const std::string& bytes, std::string* palette = nullptr) {
    return DirectionPtr(AniFile::decodeDirection(bytes.data(), bytes.size(), palette));
}

// A frame of `rows` rows, each one run of `width` pixels of index `index`.
ArtFrame solid(int width, int rows, uint8_t index, int16_t x = 0, int16_t y = 0) {
    // Each row is one run with skip 0 and no count of its own given, so a test that needs a false
    // height or size sets that field afterwards.
    ArtFrame f;
    f.width = static_cast<uint16_t>(width);
    f.x = x;
    f.y = y;
    for (int r = 0; r < rows; ++r)
        f.rows.push_back({ArtRun{0, std::vector<uint8_t>(static_cast<size_t>(width), index), std::nullopt}});
    return f;
}

// Frame i is 2 + i pixels wide and filled with index i, so a test can tell from the width alone
// which stored frame it got. The frames argument counts every stored frame, including the extra
// one.
ArtFile file(ArtFile::Form form, int frames, bool extra = false, uint32_t time = 100) {
    ArtFile f;
    f.form = form;
    f.frameTime = time;
    f.palette = "objects/p.pal";
    f.extraFrame = extra;
    for (int i = 0; i < frames; ++i)
        f.frames.push_back(solid(2 + i, 1, static_cast<uint8_t>(i)));
    return f;
}

TEST(AniFileDirection, HeaderFormsFrameTimesAndTheExtraFrame) {
    // frameCount is what the direction reports, while framesRead is how many entries of its frame
    // array are filled. They differ only with an extra frame: five stored frames give a count of 4
    // and the fifth behind them, but a single stored frame stays an ordinary one. Times from 1 to
    // 9999 are kept, and 0 or 10000 become 100. In the 24-bit case 0x07000032 loses its top byte
    // and leaves 0x32, which is 50.
    struct Case {
        const char* what;
        std::string bytes;
        uint32_t frameTime, frameCount, framesRead;
        bool extra;
    } cases[] = {
        {"form A", graphicFile(file(ArtFile::Form::A, 3)), 100, 3, 3, false},
        {"form A time 1", graphicFile(file(ArtFile::Form::A, 1, false, 1)), 1, 1, 1, false},
        {"form A time 9999", graphicFile(file(ArtFile::Form::A, 1, false, 9999)), 9999, 1, 1, false},
        {"form A time 0", graphicFile(file(ArtFile::Form::A, 1, false, 0)), 100, 1, 1, false},
        {"form A time 10000", graphicFile(file(ArtFile::Form::A, 1, false, 10000)), 100, 1, 1, false},
        {"form B", graphicFile(file(ArtFile::Form::B, 2, false, 250)), 250, 2, 2, false},
        // Form B keeps only the low 24 bits of the time.
        {"form B time 24 bits", graphicFile(file(ArtFile::Form::B, 1, false, 0x07000032)), 50, 1, 1, false},
        {"form B time 10000", graphicFile(file(ArtFile::Form::B, 1, false, 10000)), 100, 1, 1, false},
        {"extra frame of one", graphicFile(file(ArtFile::Form::B, 1, true)), 100, 1, 1, false},
        {"extra frame of five", graphicFile(file(ArtFile::Form::B, 5, true)), 100, 4, 5, true},
        {"frame count 0", graphicFile(file(ArtFile::Form::A, 0)), 100, 0, 0, false},
        {"header only, count cut", graphicFile(file(ArtFile::Form::A, 0)).substr(0, 23), 100, 0, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::string palette;
        DirectionPtr d = decode(c.bytes, &palette);
        ASSERT_TRUE(d);
        EXPECT_EQ(palette, "objects/p.pal");
        EXPECT_EQ(d->frameTime, c.frameTime);
        EXPECT_EQ(d->frameCount, c.frameCount);
        EXPECT_EQ(d->hasExtraFrame, c.extra);
        // Decoding alone sets neither bounds nor palette: the bounds come from the description in
        // readDirections, and the palette is looked up by name in readDirection.
        EXPECT_EQ(d->width, 0);
        EXPECT_EQ(d->palette, nullptr);
        // With no frames read the array is null, so frameCount has to be checked before the array
        // is used.
        ASSERT_EQ(d->frames != nullptr, c.framesRead > 0);
        for (uint32_t i = 0; i < c.framesRead; ++i)
            EXPECT_EQ(d->frames[i].width, 2 + i); // the fifth of five is the extra frame, last
    }
}

TEST(AniFileDirection, PaletteNames) {
    // The four characters of the extension bring the names to exactly 255 and 256 bytes.
    const std::string long255 = std::string(251, 'p') + ".pal", long256 = std::string(252, 'q') + ".pal";
    struct Case {
        const char* what;
        ArtFile::Form form;
        std::string name;
        // When set, this replaces the true length in the header, so the file can claim more bytes
        // than the name has. For 0xFF000003 form B keeps the low 24 bits, 3, and reads the name,
        // while form A takes all 32 bits and runs past the end of the file.
        std::optional<uint32_t> length;
        std::optional<std::string> expected; // none: rejected
    } cases[] = {
        {"empty", ArtFile::Form::A, "", std::nullopt, ""},
        {"255 bytes", ArtFile::Form::A, long255, std::nullopt, long255},
        {"256 bytes", ArtFile::Form::B, long256, std::nullopt, long256}, // no limit here, unlike pictures
        {"cut at its NUL", ArtFile::Form::A, std::string("a.pal\0junk", 10), std::nullopt, "a.pal"},
        {"length past the end", ArtFile::Form::A, "a.pal", 5000, std::nullopt},
        {"form B length of 24 bits", ArtFile::Form::B, "abc", 0xFF000003, "abc"},
        {"form A length of 32 bits", ArtFile::Form::A, "abc", 0xFF000003, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ArtFile f = file(c.form, 1);
        f.palette = c.name;
        f.paletteLength = c.length;
        std::string palette;
        // A new capture for each case, so the message found below was logged by this decode and
        // not by an earlier one.
        testkit::LogCapture log;
        DirectionPtr d = decode(graphicFile(f), &palette);
        if (!c.expected) {
            EXPECT_FALSE(d);
            EXPECT_TRUE(log.contains("AniFile: CRITICAL - Palette string length exceeds file size!"));
            continue;
        }
        ASSERT_TRUE(d);
        EXPECT_EQ(palette, *c.expected);
        EXPECT_EQ(d->frameCount, 1u);
    }
    // Too short to hold even the name's length.
    for (const std::string& bytes : {std::string(), std::string("FAXK"), std::string(7, '\0')})
        EXPECT_FALSE(decode(bytes)) << bytes.size();
}

TEST(AniFileDirection, FrameFieldsAndRows) {
    ArtFrame f;
    f.width = 9;
    f.x = -2;
    f.y = 300;
    f.extra = 0xBEEF;
    // Row 0 has two runs, row 1 has none, and row 2 has one run without pixels.
    f.rows = {{{1, {5, 6}, std::nullopt}, {3, {7}, std::nullopt}}, {}, {{0, {}, std::nullopt}}};
    f.height = 5; // two rows more than the data holds
    ArtFile a = file(ArtFile::Form::A, 0);
    a.frames = {f};
    DirectionPtr d = decode(graphicFile(a));
    ASSERT_TRUE(d);
    ASSERT_EQ(d->frameCount, 1u);
    const AniFile::Frame& frame = d->frames[0];
    // The frame's fixed fields take 10 bytes. Row 0 takes 8: its run count, then skip, count and
    // pixels of 2 + 2 and 2 + 1 bytes. Row 1 is only its run count, and row 2 is a run count, a
    // skip and a count. The size field's own 4 bytes are not included.
    EXPECT_EQ(frame.size, 10u + 8u + 1u + 3u);
    EXPECT_EQ(frame.width, 9);
    EXPECT_EQ(frame.height, 5);
    EXPECT_EQ(frame.x, -2);
    EXPECT_EQ(frame.y, 300);
    EXPECT_EQ(frame.extra, 0xBEEF);
    EXPECT_EQ(frame.noPixels, 0);
    ASSERT_EQ(frame.rows[0].runCount, 2);
    EXPECT_EQ(frame.rows[0].runs[0].skip, 1);
    ASSERT_EQ(frame.rows[0].runs[0].count, 2);
    EXPECT_EQ(frame.rows[0].runs[0].pixels[1], 6);
    EXPECT_EQ(frame.rows[0].runs[1].skip, 3);
    EXPECT_EQ(frame.rows[0].runs[1].pixels[0], 7);
    EXPECT_EQ(frame.rows[1].runCount, 0);
    EXPECT_EQ(frame.rows[1].runs, nullptr);
    ASSERT_EQ(frame.rows[2].runCount, 1);
    EXPECT_EQ(frame.rows[2].runs[0].count, 0);
    EXPECT_EQ(frame.rows[2].runs[0].pixels, nullptr);
    // The height claims these two rows but no bytes are left for them; they are still present and
    // empty, so code may loop up to height.
    for (int r : {3, 4}) {
        EXPECT_EQ(frame.rows[r].runCount, 0);
        EXPECT_EQ(frame.rows[r].runs, nullptr);
    }
}

TEST(AniFileDirection, ShapeOnlyFramesCarrySkipAndCountOnly) {
    ArtFrame shape;
    shape.shapeOnly = true;
    shape.width = 20;
    shape.height = 3; // height field 0x8003
    shape.rows = {{{2, {}, 4}, {1, {}, 3}}, {{0, {}, 9}}, {{5, {}, 1}}};
    ArtFile a = file(ArtFile::Form::A, 0);
    a.frames = {shape, solid(4, 1, 9)};
    // The ordinary frame behind the shape shows that the flag applies to one frame only and that
    // the next one is found at the right place.
    std::string bytes = graphicFile(a);
    // The height follows the 4-byte size, low byte first. Its top bit marks a frame without pixels
    // and the other 15 bits are the height, 3.
    ASSERT_EQ(testkit::artFrameBytes(shape).substr(4, 2), std::string("\x03\x80", 2));
    DirectionPtr d = decode(bytes);
    ASSERT_TRUE(d);
    ASSERT_EQ(d->frameCount, 2u);
    const AniFile::Frame& f = d->frames[0];
    EXPECT_EQ(f.noPixels, 1);
    ASSERT_EQ(f.height, 3);
    ASSERT_EQ(f.rows[0].runCount, 2);
    EXPECT_EQ(f.rows[0].runs[1].skip, 1); // right after the first run's count byte
    EXPECT_EQ(f.rows[0].runs[1].count, 3);
    EXPECT_EQ(f.rows[0].runs[1].pixels, nullptr);
    EXPECT_EQ(f.rows[1].runs[0].count, 9);
    EXPECT_EQ(f.rows[2].runs[0].skip, 5);
    EXPECT_EQ(d->frames[1].rows[0].runs[0].pixels[3], 9);
}

TEST(AniFileDirection, DamagedFramesStayInsideTheirData) {
    // A run whose count passes the frame's end: the count becomes 0, the row ends there, and the next frame
    // still starts where the frame's size says.
    ArtFrame cut = solid(6, 2, 4);
    std::string cutBytes = testkit::artFrameBytes(cut);
    uint32_t shortSize = 10 + 1 + 2 + 3; // the first row's run holds 6 pixels, only 3 lie inside
    // Only the stored size is made smaller; the run still claims 6 pixels.
    cut.size = shortSize;
    std::string header = testkit::artHeaderBytes(file(ArtFile::Form::A, 0));
    // The first frame is cut to its size field and the 16 bytes it claims, so the second frame
    // begins exactly where that size points.
    std::string bytes =
        header + testkit::artFrameBytes(cut).substr(0, 4 + shortSize) + testkit::artFrameBytes(solid(3, 1, 8));
    DirectionPtr d = decode(bytes);
    ASSERT_TRUE(d);
    ASSERT_EQ(d->frameCount, 2u);
    const AniFile::Frame& first = d->frames[0];
    ASSERT_EQ(first.rows[0].runCount, 1);
    EXPECT_EQ(first.rows[0].runs[0].count, 0);
    EXPECT_EQ(first.rows[0].runs[0].pixels, nullptr);
    EXPECT_EQ(first.rows[1].runCount, 4); // the next row reads on inside the frame: the index byte 4
    // The damage does not spread: the next frame is found from the first one's size, not from
    // where its rows stopped being read.
    EXPECT_EQ(d->frames[1].width, 3);
    EXPECT_EQ(d->frames[1].rows[0].runs[0].pixels[2], 8);

    // Each case gives the number of frames that survive. A size of 0 or above 10,000,000 ends the
    // list, while 10,000,000 itself is accepted even though the data is far shorter. A frame needs
    // at least 14 bytes, 4 for the size and 10 for the fixed fields; once those are there, missing
    // row data does not remove it.
    struct Case {
        const char* what;
        std::string bytes;
        uint32_t frames;
    } cases[] = {
        {"frame size 0 ends the list", header + std::string("\0\0\0\0", 4) + std::string(20, '\1'), 0},
        {"frame size 10,000,001 ends the list", header + testkit::artFrameBytes([] {
                                                    ArtFrame f = solid(2, 1, 1);
                                                    f.size = 10000001;
                                                    return f;
                                                }()),
         0},
        {"frame size past the data keeps the frame", header + testkit::artFrameBytes([] {
                                                         ArtFrame f = solid(2, 2, 1);
                                                         f.size = 10000000;
                                                         return f;
                                                     }()),
         1},
        {"fewer than 14 bytes left", header + testkit::artFrameBytes(solid(2, 1, 1)).substr(0, 13), 0},
        {"truncated inside the rows", header + testkit::artFrameBytes(solid(30, 30, 1)).substr(0, 100), 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        DirectionPtr one = decode(c.bytes);
        // A bad frame shortens the list but does not reject the direction, so even zero frames
        // give an object.
        ASSERT_TRUE(one);
        EXPECT_EQ(one->frameCount, c.frames);
    }
}

TEST(AniFileDirection, RowsClaimedBeyondTheDataAreBounded) {
    // Frames of 5 bytes that each claim hundreds of rows (the height field runs into the next frame): the
    // rows allocated stay within the data's size and some slack, then the list ends.
    std::string bytes = testkit::artHeaderBytes(file(ArtFile::Form::A, 0));
    // Size 1 makes each frame begin 5 bytes after the last. The height is then read from this
    // frame's 0xFF and the next frame's size byte 0x01, which gives 0x01FF, or 511 rows from 5
    // bytes of data.
    std::string tiny = std::string("\x01\x00\x00\x00", 4) + std::string("\xFF\x7F", 2) + std::string(8, '\0');
    for (int i = 0; i < 20000; ++i)
        bytes += tiny.substr(0, 5);
    // The last copy is written whole, so the short frames before it still have the 14 bytes a
    // frame needs.
    bytes += tiny;
    testkit::LogCapture log;
    DirectionPtr d = decode(bytes);
    ASSERT_TRUE(d);
    ASSERT_GT(d->frameCount, 0u);
    EXPECT_LT(d->frameCount, 20000u);
    uint64_t rows = 0;
    for (uint32_t i = 0; i < d->frameCount; ++i)
        rows += d->frames[i].height;
    // The data is a little over 100,000 bytes, so the bound is about 165,600 rows, or some 324
    // frames of 511 rows out of the 20,000 offered.
    EXPECT_LE(rows, bytes.size() + 65536);
    EXPECT_TRUE(log.contains("the rest of the direction is dropped"));
}

// The folder is joined from the numbered dir keys, with section and key names matched in any case.
// A missing dir1 is skipped without a doubled slash, but a missing dir0 leaves a slash in front.
TEST(AniFileDirection, DirectionFolder) {
    struct Case {
        const char* text;
        const char* folder;
    } cases[] = {
        {"[animation]\r\ndir0=objects\r\ndir2=idle\r\n", "objects/idle"},
        {"[Animation]\r\nDIR0=animals\r\ndir1=ox\r\ndir2=adult\r\ndir3=walk\r\n", "animals/ox/adult/walk"},
        {"[animation]\r\ndir1=only\r\n", "/only"},
        {"", ""},
    };
    for (const Case& c : cases) {
        IniReader reader(c.text, std::strlen(c.text));
        EXPECT_EQ(AniFile::directionFile(reader), c.folder) << c.text;
    }
}

struct AniFiles : ::testing::Test {
    // The palette name is written in mixed case while the archive entry is in lower case, so the
    // palette tests also show that the lookup ignores case.
    static std::string direction(int frames) {
        ArtFile f = file(ArtFile::Form::B, frames);
        f.palette = "Anims/Own.PAL";
        return graphicFile(f);
    }
    // The walk description lists N, NE and E, but the archive has no file for NE. The game must be
    // declared before archive, whose initialiser asks it for the path.
    testkit::ArtGame game{{
        {"anims/own.pal", testkit::palFile({testkit::rgb(1, 1, 1)})},
        {"anims/walk.ani", testkit::aniFile({{"anims", "walker"}, {"N", "NE", "E"}, -20, 44, -10, 20})},
        {"anims/walker/n", direction(2)},
        {"anims/walker/e", direction(3)},
        {"anims/loose.ani", testkit::aniFile({{"anims", "walker"}, {"N"}, {}, {}, {}, {}})},
        {"anims/odd.ani", "[animation]\r\ndir0=anims\r\ndir1=walker\r\nanimation=N;N\r\nx0=left\r\nx1=8\r\n"},
        {"anims/nopal",
         [] {
             ArtFile f = file(ArtFile::Form::A, 1);
             f.palette = "nowhere.pal";
             return graphicFile(f);
         }()},
    }};
    std::string archive = game.resources().locate("anims/walk.ani");

    // The map holds raw pointers and does not free them itself. Afterwards its entries dangle, so
    // the map must be reassigned or dropped.
    static void freeAll(AniFile::DirectionMap& map) {
        for (auto& [name, d] : map)
            AniFile::freeDirection(d);
    }
};

TEST_F(AniFiles, MissingDirectionsAreLeftOut) {
    testkit::ScopedEnv debug("KX_DEBUG_RESOURCES", std::nullopt);
    AniFile::DirectionMap map = AniFile::readDirections(game.pallets(), archive, "anims/walk.ani");
    ASSERT_EQ(map.size(), 2u);
    // This must stop the test if a name is absent, because map[name] would insert a null pointer
    // and the next lines would follow it.
    ASSERT_TRUE(map.count("N") && map.count("E"));
    EXPECT_EQ(map["N"]->frameCount, 2u);
    EXPECT_EQ(map["E"]->frameCount, 3u);
    for (const char* name : {"N", "E"}) {
        // The bounds are subtracted: 44 - -20 gives 64, and 20 - -10 gives 30.
        EXPECT_EQ(map[name]->width, 64);
        EXPECT_EQ(map[name]->height, 30);
        // The pointers are equal, so the direction refers to the manager's palette and has no copy
        // of its own.
        EXPECT_EQ(map[name]->palette, game.pallets().getPallet("anims/own.pal"));
    }
    freeAll(map);
}

TEST_F(AniFiles, BoundsAndOddDescriptions) {
    // Missing bounds give -1 - -1.
    AniFile::DirectionMap map = AniFile::readDirections(game.pallets(), archive, "anims/loose.ani");
    ASSERT_EQ(map.size(), 1u);
    EXPECT_EQ(map["N"]->width, 0);
    EXPECT_EQ(map["N"]->height, 0);
    freeAll(map);

    // A bound that is not a number counts as missing; a direction listed twice is read into one entry.
    map = AniFile::readDirections(game.pallets(), archive, "anims/odd.ani");
    ASSERT_EQ(map.size(), 1u);
    // The unreadable x0 becomes -1 and x1 is 8, so the width is 8 - -1 = 9.
    EXPECT_EQ(map["N"]->width, 9);
    freeAll(map);

    testkit::LogCapture log;
    // An empty archive path and a description that is not in the archive both give an empty map,
    // but the warning is checked for the first only.
    EXPECT_TRUE(AniFile::readDirections(game.pallets(), "", "anims/walk.ani").empty());
    EXPECT_TRUE(log.contains("Warning: Empty KXD file path for animation: anims/walk.ani"));
    EXPECT_TRUE(AniFile::readDirections(game.pallets(), archive, "anims/none.ani").empty());
}

TEST_F(AniFiles, ReadDirectionLooksUpThePalette) {
    DirectionPtr own(AniFile::readDirection(game.pallets(), archive, "anims/walker/n"));
    ASSERT_TRUE(own);
    ASSERT_TRUE(own->palette);
    EXPECT_EQ(own->palette->colors[0], testkit::rgb(1, 1, 1));
    DirectionPtr unknown(AniFile::readDirection(game.pallets(), archive, "anims/nopal"));
    ASSERT_TRUE(unknown);
    // An unknown palette leaves the pointer null and the frames usable, so callers must check it
    // before reading colours.
    EXPECT_EQ(unknown->palette, nullptr);
    EXPECT_EQ(unknown->frameCount, 1u);
    // A direction file that is not in the archive gives null, which readDirections turns into a
    // missing entry.
    EXPECT_FALSE(AniFile::readDirection(game.pallets(), archive, "anims/walker/ne"));
    // Freeing null must do nothing, so callers may pass the result of a failed read.
    AniFile::freeDirection(nullptr);
}

} // namespace

} // namespace kx1
