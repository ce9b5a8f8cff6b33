/*
 * Checks the reader of Windows libraries and the text conversions that go with it. Libraries are
 * built in memory by PeWriter, written to a temporary file, opened, and queried for strings, named
 * texts, cursors and bitmaps. Headers are then patched, resource sizes falsified and files cut at
 * successive lengths, to show that damage gives an empty answer rather than part of one. The last
 * part runs the converter over a table of encodings, error modes and buffer sizes.
 */
#include "foundation/PeResource.h"

#include "PeWriter.h"
#include "TestFiles.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>

namespace kx1 {

namespace {

using testkit::PeWriter;

// A library written to a temporary folder and opened; closed at the end.
class Library {
public:
    explicit Library(const PeWriter& writer) : Library(writer.bytes()) {}
    // The file must be complete before it is opened. A refused library leaves handle null, which
    // tests may still pass to the reader.
    explicit Library(const std::string& bytes) {
        testkit::writeFile(dir_ / "lib.dll", bytes);
        handle = PeResource::open((dir_ / "lib.dll").string());
    }
    // The body runs before dir_ is destroyed, so the library is closed before its file is removed.
    // Closing a null handle is allowed.
    ~Library() { PeResource::close(handle); }

    PeResource* handle = nullptr;

private:
    testkit::TempDir dir_;
};

// The bytes of a resource as peGetResource answers them; "<none>" when it finds nothing.
std::string resource(PeResource* h, const PeName& type, uint32_t language, const PeName& id) {
    size_t size = 0;
    void* data = peGetResource(h, type, language, id, &size);
    if (!data)
        return "<none>";
    std::string bytes(static_cast<const char*>(data), size);
    // The reader hands over a malloc buffer; it is copied into the string first and then released
    // here.
    std::free(data);
    return bytes;
}

// Converts to one known format first, so the result is 0xRRGGBBAA whatever the surface's own
// layout. Opaque red reads as 0xFF0000FF.
uint32_t pixelAt(SDL_Surface* s, int x, int y) {
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_RGBA32, 0);
    uint32_t value;
    // Rows may be padded, so the row offset uses pitch and not width times 4. The copy avoids
    // reading a uint32_t through a byte pointer.
    std::memcpy(&value, static_cast<const uint8_t*>(rgba->pixels) + y * rgba->pitch + x * 4, 4);
    uint8_t r, g, b, a;
    SDL_GetRGBA(value, rgba->format, &r, &g, &b, &a);
    SDL_FreeSurface(rgba);
    return uint32_t{r} << 24 | uint32_t{g} << 16 | uint32_t{b} << 8 | a;
}

// Both ends are included. last must be below the largest uint32_t, or the counter would wrap and
// the loop would not end.
std::vector<uint32_t> range(uint32_t first, uint32_t last) {
    std::vector<uint32_t> ids;
    for (uint32_t id = first; id <= last; ++id)
        ids.push_back(id);
    return ids;
}

class PeFormats : public ::testing::TestWithParam<PeWriter::Format> {};

INSTANTIATE_TEST_SUITE_P(Formats, PeFormats, ::testing::Values(PeWriter::Format::Pe32, PeWriter::Format::Pe32Plus),
                         [](const auto& info) {
                             return info.param == PeWriter::Format::Pe32 ? std::string("Pe32") : "Pe32Plus";
                         });

// Strings are stored in blocks of 16: block 1 holds ids 0 to 15 and block 3 holds 32 to 47. Block
// 2 is left out here to show that a gap is skipped.
TEST_P(PeFormats, StringTablesInBlocksOneAndThree) {
    PeWriter w(GetParam());
    w.addStrings({{0, u"zero"}, {5, u"five"}, {15, u"fifteen"}, {32, u"thirty-two"}, {33, u""}, {47, u"last"}});
    Library lib(w);
    ASSERT_NE(lib.handle, nullptr);

    std::vector<uint32_t> expected = range(0, 15);
    for (uint32_t id : range(32, 47))
        expected.push_back(id);
    // A block that exists contributes all 16 of its ids, including those without text.
    EXPECT_EQ(PeResource::listStrings(lib.handle), expected);

    EXPECT_EQ(PeResource::getString(lib.handle, 0), "zero");
    EXPECT_EQ(PeResource::getString(lib.handle, 5), "five");
    EXPECT_EQ(PeResource::getString(lib.handle, 15), "fifteen");
    EXPECT_EQ(PeResource::getString(lib.handle, 32), "thirty-two");
    EXPECT_EQ(PeResource::getString(lib.handle, 47), "last");
    // 1 and 33 are empty entries in existing blocks, 16 and 31 fall in the absent block 2, and 48
    // and 1000 lie past the last block. They all read as empty.
    for (uint32_t missing : {1u, 16u, 31u, 33u, 48u, 1000u})
        EXPECT_EQ(PeResource::getString(lib.handle, missing), "") << missing;
    // Strings are read in US English only.
    PeWriter german(GetParam());
    german.addStrings({{1, u"eins"}}, 1031);
    Library other(german);
    EXPECT_EQ(PeResource::getString(other.handle, 1), "");
    // Listing does not look at the language, so the 16 ids of the German block appear although
    // none of them can be read.
    EXPECT_EQ(PeResource::listStrings(other.handle).size(), 16u);
}

TEST_P(PeFormats, NamedTextsCursorsAndBitmaps) {
    PeWriter w(GetParam());
    // The literal is split because a hex escape takes as many hex digits as follow, and the A
    // would be read as part of it.
    w.addText("Story1", "\x93"
                        "A\x94\r\n");
    w.addText("other", "second text");
    w.add(1, 9, 0, testkit::cursorResource(1, 2));
    w.add(1, 13, 0, testkit::cursorResource(16, 23));
    w.add(2, 502, 1033, testkit::bitmapResource(6, 4, 0xFF0000, 0x0000FF));
    Library lib(w);
    ASSERT_NE(lib.handle, nullptr);

    const std::string story = PeResource::readResource(lib.handle, "TEXT", "STORY1");
    EXPECT_EQ(story, "\x93"
                     "A\x94\r\n");
    // readResource gives the stored bytes unchanged; turning them into UTF-8 is a separate step.
    // Byte 0x93 becomes the opening quote U+201C, three bytes in UTF-8.
    EXPECT_EQ(windows1252ToUtf8(story), "\xE2\x80\x9C"
                                        "A\xE2\x80\x9D\r\n");
    EXPECT_EQ(PeResource::readResource(lib.handle, "text", "story1"), story) << "names match without case";
    EXPECT_EQ(PeResource::readResource(lib.handle, "TEXT", "Other"), "second text");
    // The whole name must match; the start of one is not enough.
    EXPECT_EQ(PeResource::readResource(lib.handle, "TEXT", "Story"), "");
    EXPECT_EQ(PeResource::readResource(lib.handle, "DATA", "Story1"), "");

    SDL_Surface* cursor = PeResource::loadCursor(lib.handle, 9);
    ASSERT_NE(cursor, nullptr) << SDL_GetError();
    EXPECT_EQ(cursor->w, 32);
    EXPECT_EQ(cursor->h, 32);
    EXPECT_EQ(pixelAt(cursor, 0, 31), 0x000000FFu) << "lower left is opaque black";
    EXPECT_EQ(pixelAt(cursor, 31, 0) & 0xFF, 0u) << "upper right is transparent";
    SDL_FreeSurface(cursor);

    SDL_Surface* bitmap = PeResource::loadBitmap(lib.handle, 502);
    ASSERT_NE(bitmap, nullptr) << SDL_GetError();
    EXPECT_EQ(bitmap->w, 6);
    EXPECT_EQ(bitmap->h, 4);
    // The opposite corners have different colours, so exchanged red and blue channels would be
    // noticed.
    EXPECT_EQ(pixelAt(bitmap, 0, 0), 0xFF0000FFu);
    EXPECT_EQ(pixelAt(bitmap, 5, 3), 0x0000FFFFu);
    SDL_FreeSurface(bitmap);

    size_t count = 0;
    // The ids come back in ascending order in an array that the caller frees.
    uint32_t* cursors = peListResources(lib.handle, kPeCursor, &count);
    ASSERT_EQ(count, 2u);
    EXPECT_EQ(cursors[0], 9u);
    EXPECT_EQ(cursors[1], 13u);
    std::free(cursors);

    // Neither id exists in the library, so both loaders must return null and log it.
    testkit::LogCapture log;
    EXPECT_EQ(PeResource::loadCursor(lib.handle, 16), nullptr);
    EXPECT_EQ(PeResource::loadBitmap(lib.handle, 505), nullptr);
    EXPECT_TRUE(log.contains("Could not load content of cursor"));
    EXPECT_TRUE(log.contains("Could not load content of loading screen"));
}

TEST(PeResource, StringEntries) {
    PeWriter w;
    // Ids 16 to 22 share block 2. Entries have a length and no index, so reaching 17 means
    // stepping over 16. The surrogate literals are split to keep the letter out of the hex escape.
    w.addStrings({{16, u"first of block 2"},
                  {17, u"second of block 2"},
                  {18, u"\xD800"
                       u"A"},
                  {19, u"\xDC00"
                       u"B"},
                  {20, u"\xD83D\xDE00"},
                  {21, u"caf\u00E9 \u20AC"},
                  {22, std::u16string(u"cut\0here", 8)}});
    Library lib(w);
    EXPECT_EQ(PeResource::getString(lib.handle, 17), "second of block 2");
    EXPECT_EQ(PeResource::getString(lib.handle, 18), "?") << "a high surrogate takes the next unit with it";
    EXPECT_EQ(PeResource::getString(lib.handle, 19), "?B") << "a lone low surrogate";
    // D83D and DE00 combine to 0x10000 + (0x3D << 10) + 0x200 = U+1F600, four bytes in UTF-8.
    EXPECT_EQ(PeResource::getString(lib.handle, 20), "\xF0\x9F\x98\x80");
    EXPECT_EQ(PeResource::getString(lib.handle, 21), "caf\xC3\xA9 \xE2\x82\xAC");
    // The string was given with an explicit length of 8 to keep its inner NUL; the reader ends the
    // text there.
    EXPECT_EQ(PeResource::getString(lib.handle, 22), "cut");
}

// A lookup by id needs the exact language. A read by name prefers neutral, then US English (1033),
// then takes what there is, such as German (1031).
TEST(PeResource, LanguagesMatchExactlyExceptForNamedReads) {
    PeWriter w;
    w.add(1, 9, 0, testkit::cursorResource(1, 2));
    w.add(2, 504, 1031, testkit::bitmapResource(2, 2, 0, 0));
    w.addText("both", "english", 1033);
    w.addText("both", "german", 1031);
    w.addText("neutral", "neutral", 0);
    w.addText("neutral", "english", 1033);
    w.addText("only", "german", 1031);
    Library lib(w);
    EXPECT_NE(resource(lib.handle, kPeCursor, 0, 9), "<none>");
    EXPECT_EQ(resource(lib.handle, kPeCursor, 1033, 9), "<none>");
    // The bitmap exists in German only, and the loader asks for US English.
    EXPECT_EQ(PeResource::loadBitmap(lib.handle, 504), nullptr);
    EXPECT_EQ(PeResource::readResource(lib.handle, "TEXT", "both"), "english");
    EXPECT_EQ(PeResource::readResource(lib.handle, "TEXT", "neutral"), "neutral");
    EXPECT_EQ(PeResource::readResource(lib.handle, "TEXT", "only"), "german");
    EXPECT_EQ(resource(lib.handle, "TEXT", 1031, "both"), "german");
}

// Image resources lack the header their file form has, so peGetResource puts one in front. The
// filler contents show that the image data itself is not checked.
TEST(PeResource, FileImagesForTheImageDecoder) {
    PeWriter w;
    const std::string cursor = testkit::cursorResource(1, 2);
    w.add(1, 9, 0, cursor);
    w.add(1, 10, 0, "abc"); // shorter than its hot spot
    w.add(2, 502, 1033, std::string(1000, 'x'));
    w.add(3, 7, 1033, std::string(100, 'i'));
    w.add(240, 1, 1033, "raw");
    Library lib(w);

    const std::string cur = resource(lib.handle, kPeCursor, 0, 9);
    // The 4 bytes of the hot spot are taken off the front and a header of 22 is added, which makes
    // 18 more. The hot spot moves into that header.
    ASSERT_EQ(cur.size(), cursor.size() + 18);
    // The length is passed explicitly because the literal contains NUL bytes and would otherwise
    // end at the first one.
    EXPECT_EQ(cur.substr(0, 22), std::string("\0\0\2\0\1\0\x20\x20\0\0\1\0\2\0\xA8\x08\0\0\x16\0\0\0", 22));
    EXPECT_EQ(cur.substr(22), cursor.substr(4));
    // Three bytes cannot hold the 4-byte hot spot, so nothing is returned.
    EXPECT_EQ(resource(lib.handle, kPeCursor, 0, 10), "<none>");

    const std::string bmp = resource(lib.handle, kPeBitmap, 1033, 502);
    ASSERT_EQ(bmp.size(), 1014u);
    // The size field does not follow the data: it says 1,440,056 for an image of 1,014 bytes, 14
    // of them header.
    EXPECT_EQ(bmp.substr(0, 14), std::string("BM\x38\xF9\x15\0\0\0\0\0\x36\0\0\0", 14)) << "size field 1,440,056";
    EXPECT_EQ(bmp.substr(14), std::string(1000, 'x'));

    const std::string ico = resource(lib.handle, kPeIcon, 1033, 7);
    // An icon has no hot spot to remove, so 100 bytes plus 22 of header make 122.
    ASSERT_EQ(ico.size(), 122u);
    EXPECT_EQ(ico.substr(0, 22), std::string("\0\0\1\0\1\0\x20\x20\0\0\1\0\x08\0\xA8\x08\0\0\x16\0\0\0", 22));
    // Other types come back without an added header.
    EXPECT_EQ(resource(lib.handle, 240, 1033, 1), "raw");
}

// The offset of the PE signature and the pieces of the headers after it.
size_t peAt(const std::string& bytes) {
    // Reads the low two bytes of the offset stored at byte 60, which is enough for these small
    // libraries. The casts keep a byte above 0x7F from turning negative.
    return static_cast<unsigned char>(bytes[60]) | static_cast<unsigned char>(bytes[61]) << 8;
}

// Works on a copy and overwrites as many bytes as it inserts, so the offsets of everything behind
// the patch stay valid.
std::string patched(std::string bytes, size_t at, const std::string& with) {
    return bytes.replace(at, with.size(), with);
}

TEST(PeResource, RefusesWhatIsNotALibraryWithResources) {
    PeWriter w;
    w.addStrings({{1, u"text"}});
    const std::string good = w.bytes();
    const size_t pe = peAt(good);
    // The signature takes 4 bytes and the file header 20.
    const size_t optional = pe + 24;
    // 224 is the size of the 32-bit optional header with its 16 data directories; the section
    // table follows directly.
    const size_t firstSection = optional + 224;
    PeWriter zeroOffset;
    // The empty section comes first and has the right name. The reader takes the first match and
    // does not go on to the usable one behind it.
    zeroOffset.addEmptySection(".rsrc");
    zeroOffset.addStrings({{1, u"text"}});
    PeWriter otherName;
    // Here the empty section has another name, so it must be passed over and the real one found.
    otherName.addEmptySection(".bss");
    otherName.addStrings({{1, u"text"}});

    struct Case {
        const char* what;
        std::string bytes;
        bool opens;
    };
    // The patched cases change one field of the good library, so a refusal can be traced to that
    // field.
    const Case cases[] = {
        {"a good library", good, true},
        {"after an empty section", otherName.bytes(), true},
        {"text", "just some text that is long enough to hold a DOS header, but not an MZ one at all........", false},
        {"empty", "", false},
        {"no MZ", patched(good, 0, "ZM"), false},
        {"no PE signature", patched(good, pe, "PF"), false},
        {"signature not NUL-ended", patched(good, pe + 2, "X"), false},
        {"ARM machine", patched(good, pe + 4, std::string("\xC0\x01", 2)), false},
        {"PE32+ magic on i386", patched(good, optional, std::string("\x0B\x02", 2)), false},
        {"no resource section", patched(good, firstSection, ".text"), false},
        {"resource section at file offset 0", patched(good, firstSection + 20, std::string(4, '\0')), false},
        {"first .rsrc has no raw data", zeroOffset.bytes(), false},
        {"PE offset beyond the file", patched(good, 60, std::string("\xFF\xFF\xFF\x7F", 4)), false},
        {"data directory count beyond the file", patched(good, optional + 92, std::string("\0\0\0\x10", 4)), false},
        {"cut in the DOS header", good.substr(0, 40), false},
        {"cut in the optional header", good.substr(0, optional + 50), false},
        {"cut in the section table", good.substr(0, firstSection + 30), false},
    };
    for (const Case& c : cases) {
        Library lib(c.bytes);
        EXPECT_EQ(lib.handle != nullptr, c.opens) << c.what;
        // A refused library has a null handle, and reading from it must give an empty string.
        EXPECT_EQ(PeResource::getString(lib.handle, 1), c.opens ? "text" : "") << c.what;
    }
    testkit::TempDir dir;
    EXPECT_EQ(PeResource::open((dir / "missing.dll").string()), nullptr);
    // Opening a folder must fail like opening a missing file.
    EXPECT_EQ(PeResource::open(dir.path().string()), nullptr) << "a folder";
    PeResource::close(nullptr);
}

TEST(PeResource, NullHandleFindsNothing) {
    EXPECT_TRUE(PeResource::listStrings(nullptr).empty());
    EXPECT_EQ(PeResource::getString(nullptr, 1), "");
    EXPECT_EQ(PeResource::readResource(nullptr, "TEXT", "a"), "");
    EXPECT_EQ(resource(nullptr, kPeBitmap, 1033, 1), "<none>");
    // Starts at 5 so that the 0 below shows the function sets it even when it fails.
    uint16_t count = 5;
    EXPECT_EQ(peReadDirectory(nullptr, 0, &count), nullptr);
    EXPECT_EQ(count, 0u);
}

TEST(PeResource, DamagedResourcesAreNotRead) {
    PeWriter w;
    w.addStrings({{1, u"kept"}});
    // Block 2: string 16 is whole, string 17 claims more units than the block holds.
    w.add(6, 2, 1033, std::string("\x02\0o\0k\0\x09\0b\0a\0d\0", 14));
    w.add(6, 3, 1033, std::string("\x01", 1)); // a block that ends inside its first length
    // The last argument is the size stated in the entry: 100000 for a text of 11 bytes. The reader
    // must hold it against the file and refuse.
    w.add("TEXT", "long", 1033, "claims more", 100000);
    // This size is so close to the 32-bit limit that adding an offset in 32 bits would wrap to a
    // small number and could pass a careless range check.
    w.add(1, 9, 0, testkit::cursorResource(1, 2), 0xFFFFFFF0u);
    w.addText("fine", "fine");
    Library lib(w);
    ASSERT_NE(lib.handle, nullptr);
    EXPECT_EQ(PeResource::getString(lib.handle, 1), "kept");
    // The damage begins at string 17, so string 16 before it in the same block must still be read.
    EXPECT_EQ(PeResource::getString(lib.handle, 16), "ok");
    EXPECT_EQ(PeResource::getString(lib.handle, 17), "");
    // Id 32 is the first entry of block 3, where even the two length bytes are not complete.
    EXPECT_EQ(PeResource::getString(lib.handle, 32), "");
    EXPECT_EQ(PeResource::readResource(lib.handle, "TEXT", "long"), "");
    EXPECT_EQ(PeResource::loadCursor(lib.handle, 9), nullptr);
    // One damaged entry does not keep the others from being read.
    EXPECT_EQ(PeResource::readResource(lib.handle, "TEXT", "fine"), "fine");
}

TEST(PeResource, EveryTruncationFailsCleanly) {
    PeWriter w(PeWriter::Format::Pe32Plus);
    w.addStrings({{1, u"one"}, {40, u"forty"}});
    w.addText("story", "a story");
    w.addEmptySection(".bss");
    w.add(1, 9, 0, testkit::cursorResource(1, 2));
    w.add(2, 502, 1033, testkit::bitmapResource(3, 3, 0x112233, 0x445566));
    const std::string full = w.bytes();
    testkit::TempDir dir;
    const std::string path = (dir / "cut.dll").string();
    testkit::LogCapture quiet;
    size_t opened = 0;
    testkit::writeFile(path, full);
    // The file is written once and then only shortened. The cuts must go downwards, as growing a
    // file again would fill it with zeros. The first round is already one byte short.
    for (size_t length = full.size(); length-- > 0;) {
        std::filesystem::resize_file(path, length);
        PeResource* h = PeResource::open(path);
        opened += h != nullptr;
        for (uint32_t id : PeResource::listStrings(h)) {
            const std::string text = PeResource::getString(h, id);
            // A string is either complete or empty; a shortened one would mean the reader went by
            // the remaining bytes.
            EXPECT_TRUE(text.empty() || text == "one" || text == "forty") << length;
        }
        const std::string story = PeResource::readResource(h, "TEXT", "story");
        EXPECT_TRUE(story.empty() || story == "a story") << length;
        // The loaders may return null here, which SDL_FreeSurface accepts.
        SDL_FreeSurface(PeResource::loadCursor(h, 9));
        SDL_FreeSurface(PeResource::loadBitmap(h, 502));
        // Closed before the next round, since some systems refuse to resize a file that is open.
        PeResource::close(h);
    }
    EXPECT_GT(opened, 0u) << "cuts inside the resource section still open";
}

struct ConvertCase {
    const char* what;
    std::string source;
    // 0 goes by the byte order mark and falls back to UTF-8. 1 is UTF-8, 5 is little-endian UTF-16
    // and 9 is little-endian UTF-32. The cases with 6 and 8 require a mark, and 11 is not a known
    // encoding.
    int encoding;
    // What happens to invalid input: 0 drops it, 1 stops with EINVAL, 2 puts the replacement text
    // in its place.
    int mode;
    bool terminate;
    size_t capacity;
    std::string text; // what the buffer holds (without the NUL)
    // On success the bytes written without the NUL. On ERANGE the size needed, with the NUL if one
    // was asked for: "abcdef" gives 7 when terminated, "abcd" gives 4 when not. On EINVAL the
    // bytes converted before the error.
    size_t length;
    int error;
};

class ConvertToUtf8 : public ::testing::TestWithParam<ConvertCase> {};

TEST_P(ConvertToUtf8, Converts) {
    const ConvertCase& c = GetParam();
    // Filled with 0x7F so that a NUL found later must have been written by the converter.
    std::string buffer(c.capacity, '\x7F');
    ConvertResult r = convertToUtf8(c.source.data(), c.source.size(), c.encoding, c.mode, "?", c.terminate,
                                    buffer.data(), buffer.size());
    EXPECT_EQ(r.error, c.error);
    EXPECT_EQ(r.length, c.length);
    // After ERANGE only the needed size is checked, not what the buffer holds. After EINVAL the
    // text so far must still be there, ended by a NUL if one was asked for.
    if (c.error != ERANGE) {
        EXPECT_EQ(buffer.substr(0, c.text.size()), c.text);
        if (c.terminate) {
            EXPECT_EQ(buffer[c.text.size()], '\0');
        }
    }
}

// Takes int so that values above 0x7F can be listed without a cast; a braced list of char would
// reject them as narrowing.
std::string bytes(std::initializer_list<int> values) {
    std::string s;
    for (int v : values)
        s += static_cast<char>(v);
    return s;
}

// A mark needs text behind it: EF BB BF alone stays text, and FF FE 00 00 alone is a UTF-16 mark
// followed by one NUL, while with more data behind it the same four bytes mark UTF-32. In the
// overlong case the 7 bytes before the x are each replaced, which gives 8 characters. A high
// surrogate uses up the unit after it even when that is a normal letter, so D800, A, B becomes
// "?B".
INSTANTIATE_TEST_SUITE_P(
    Cases, ConvertToUtf8,
    ::testing::Values(
        ConvertCase{"UTF-8 BOM skipped", bytes({0xEF, 0xBB, 0xBF, 'A'}), 0, 2, true, 16, "A", 1, 0},
        ConvertCase{"lone 3-byte BOM is text", bytes({0xEF, 0xBB, 0xBF}), 0, 2, true, 16, "\xEF\xBB\xBF", 3, 0},
        ConvertCase{"UTF-16LE detected", bytes({0xFF, 0xFE, 'A', 0}), 0, 2, true, 16, "A", 1, 0},
        ConvertCase{"UTF-16BE detected", bytes({0xFE, 0xFF, 0, 'A'}), 0, 2, true, 16, "A", 1, 0},
        ConvertCase{"UTF-32LE detected", bytes({0xFF, 0xFE, 0, 0, 'A', 0, 0, 0}), 0, 2, true, 16, "A", 1, 0},
        ConvertCase{"UTF-32BE detected", bytes({0, 0, 0xFE, 0xFF, 0, 0, 0, 'A'}), 0, 2, true, 16, "A", 1, 0},
        ConvertCase{"4-byte FF FE 00 00 is UTF-16", bytes({0xFF, 0xFE, 0, 0}), 0, 2, false, 16, std::string(1, '\0'), 1,
                    0},
        ConvertCase{"no BOM is UTF-8", "plain", 0, 2, true, 16, "plain", 5, 0},
        ConvertCase{"present BOM skipped", bytes({0xFF, 0xFE, 'B', 0}), 5, 2, true, 16, "B", 1, 0},
        ConvertCase{"required BOM missing", bytes({'B', 0}), 6, 2, true, 16, "", 0, EINVAL},
        ConvertCase{"required BOM present", bytes({0, 0, 0xFE, 0xFF, 0, 0, 0x20, 0xAC}), 8, 2, true, 16, "\xE2\x82\xAC",
                    3, 0},
        ConvertCase{"unknown encoding", "x", 11, 2, true, 16, "", 0, EINVAL},
        ConvertCase{"surrogate pair", bytes({0x3D, 0xD8, 0x00, 0xDE}), 5, 2, true, 16, "\xF0\x9F\x98\x80", 4, 0},
        ConvertCase{"high surrogate eats next unit", bytes({0x00, 0xD8, 'A', 0, 'B', 0}), 5, 2, true, 16, "?B", 2, 0},
        ConvertCase{"high surrogate at the end", bytes({'A', 0, 0x00, 0xD8}), 5, 2, true, 16, "A?", 2, 0},
        ConvertCase{"invalid dropped", bytes({0x00, 0xDC, 'C', 0}), 5, 0, true, 16, "C", 1, 0},
        ConvertCase{"invalid stops", bytes({'A', 0, 0x00, 0xDC, 'C', 0}), 5, 1, true, 16, "A", 1, EINVAL},
        ConvertCase{"ends inside a UTF-16 unit", bytes({'A', 0, 'B'}), 5, 2, true, 16, "A", 1, EINVAL},
        ConvertCase{"ends inside a UTF-32 unit", bytes({'A', 0, 0, 0, 'B', 0}), 9, 2, true, 16, "A", 1, EINVAL},
        ConvertCase{"UTF-32 surrogate and beyond U+10FFFF", bytes({0, 0xD8, 0, 0, 0, 0, 0x11, 0, 'Z', 0, 0, 0}), 9, 2,
                    true, 16, "??Z", 3, 0},
        ConvertCase{"UTF-8 overlong, surrogate, too large", bytes({0xC0, 0x80, 0xED, 0xA0, 0x80, 0xF4, 0x90, 'x'}), 1,
                    2, true, 16, "???????x", 8, 0},
        ConvertCase{"UTF-8 valid runs kept", "a\xC3\xA9\xF0\x9F\x98\x80", 1, 2, true, 16, "a\xC3\xA9\xF0\x9F\x98\x80",
                    7, 0},
        ConvertCase{"UTF-8 cut sequence", "ab\xE2\x82", 1, 0, true, 16, "ab", 2, 0},
        ConvertCase{"too small: size with NUL", "abcdef", 1, 2, true, 3, "", 7, ERANGE},
        ConvertCase{"no room for the NUL", "abc", 1, 2, true, 3, "", 4, ERANGE},
        ConvertCase{"exact fit without NUL", "abc", 1, 2, false, 3, "abc", 3, 0},
        ConvertCase{"too small without NUL", "abcd", 1, 2, false, 3, "", 4, ERANGE}),
    testkit::CaseName());

// A null buffer of size 0 serves to ask for the size: U+20AC takes 3 bytes, x takes 1 and the NUL
// 1, which makes 5.
TEST(TextConversion, MeasuresWithoutBuffer) {
    const std::string source = bytes({0xAC, 0x20, 'x', 0});
    ConvertResult r = convertToUtf8(source.data(), source.size(), 5, 2, "?", true, nullptr, 0);
    EXPECT_EQ(r.error, ERANGE);
    EXPECT_EQ(r.length, 5u);
}

TEST(TextConversion, Windows1252) {
    EXPECT_EQ(windows1252ToUtf8(bytes({0x93, 0x41, 0x94, 0x0D, 0x0A})), "\xE2\x80\x9C"
                                                                        "A\xE2\x80\x9D\r\n");
    EXPECT_EQ(windows1252ToUtf8(bytes({0x80, 0x9F, 0xE9, 0xFF})), "\xE2\x82\xAC\xC5\xB8\xC3\xA9\xC3\xBF");
    // Windows-1252 assigns no character to these five bytes. They become the code points of the
    // same number, such as U+0081, and are neither dropped nor replaced.
    EXPECT_EQ(windows1252ToUtf8(bytes({0x81, 0x8D, 0x8F, 0x90, 0x9D})), "\xC2\x81\xC2\x8D\xC2\x8F\xC2\x90\xC2\x9D");
    EXPECT_EQ(windows1252ToUtf8("plain"), "plain");
}

} // namespace

} // namespace kx1
