// The language libraries of a game folder: string tables, named texts, the loading picture and cursors.

#include "foundation/LanguageTexts.h"

#include "PeWriter.h"
#include "TestFiles.h"
#include "foundation/Config.h"
#include "foundation/Paths.h"
#include "foundation/PeResource.h"
#include "foundation/ResourceManager.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>

namespace kx1 {

namespace {

using testkit::PeWriter;

// A game folder of the test's own, made the program's game folder (and working folder) for the test.
struct LanguageFolder : ::testing::Test {
    // The members are built before SetUp runs, so the working folder is already dir when
    // Paths::init is called. A failed assertion here keeps the test body from running.
    void SetUp() override {
        testkit::writeFile(dir / "animals.kxd", "");
        testkit::writeFile(dir / "ui.kxd", "");
        ASSERT_TRUE(Paths::init());
    }
    void add(const std::string& name, const PeWriter& writer) { testkit::writeFile(dir / name, writer.bytes()); }
    std::string path(const std::string& name) const { return (dir / name).string(); }

    // The order of these members matters: cwd needs dir's path, and as destruction runs backwards,
    // the old working folder is back before dir goes.
    testkit::TempDir dir;
    testkit::ScopedCwd cwd{dir.path()};
    testkit::ScopedEnv kxConfig{"KX1_CONFIG_PATH", std::nullopt};
};

TEST_F(LanguageFolder, LaterLibrariesOverrideIdByIdWithNonEmptyStrings) {
    // In byte order of the names: LANG5.DLL, lang0.dll, lang200.dll, lang9.dll.
    PeWriter upper;
    // Upper case sorts before lower case in byte order, so this library loads first: its text 7 is
    // replaced by lang0.dll's, while 2000, which no other library has, survives.
    upper.addStrings({{7, u"upper seven"}, {1001, u"upper"}, {2000, u"only upper"}});
    add("LANG5.DLL", upper);
    PeWriter base;
    // Windows string tables hold ids in blocks of sixteen. 0 and 15 are the ends of the first
    // block, 32 and 47 those of the third; 16 lies in the second, which is absent, and must give
    // an empty text.
    base.addStrings({{0, u"zero"},
                     {7, u"base seven"},
                     {15, u"fifteen"},
                     {32, u"thirty-two"},
                     {40, u"kept"},
                     {47, u"forty-seven"},
                     {1001, u"base"}});
    add("lang0.dll", base);
    PeWriter expansion(PeWriter::Format::Pe32Plus);
    // The empty text for 40 must not wipe out "kept", and the accented letter has to come back as
    // UTF-8. This library is also the one in the 64-bit PE32+ format.
    expansion.addStrings({{40, u""}, {1001, u"expansion \u00e9"}});
    add("lang200.dll", expansion);
    testkit::writeFile(dir / "lang9.dll", base.bytes().substr(0, 300)); // cut short inside its headers
    PeWriter other;
    // Neither file may be loaded. strings.dll sorts last and would replace text 1001; lang.txt
    // sorts before lang0.dll, so its text would be overwritten and only the logged order below
    // would give it away.
    other.addStrings({{1001, u"not a library name"}});
    add("lang.txt", other);
    add("strings.dll", other);

    Config config((dir / "zoo.ini").string());
    ResourceManager r(&config);
    // Loading moves the progress from 33 to exactly the given end, 66, although one of the four
    // libraries fails.
    float progress = 33;
    testkit::LogCapture log;
    r.loadStrings(&progress, 66);
    EXPECT_FLOAT_EQ(progress, 66);

    struct Case {
        uint32_t id;
        const char* text;
    } cases[] = {
        {0, "zero"},          {15, "fifteen"},   {16, ""},     {32, "thirty-two"},
        {47, "forty-seven"},  {7, "base seven"}, {40, "kept"}, {1001, "expansion \xc3\xa9"},
        {2000, "only upper"}, {3000, ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(r.getString(c.id), c.text) << c.id;

    std::vector<std::string> order;
    for (const std::string& line : log.lines())
        if (line.rfind("Loading strings from ", 0) == 0)
            order.push_back(line.substr(std::strlen("Loading strings from ")));
    // lang9.dll is in the list although it cannot be read: the line is logged for each library
    // tried, not just for those that load.
    EXPECT_EQ(order,
              (std::vector<std::string>{path("LANG5.DLL"), path("lang0.dll"), path("lang200.dll"), path("lang9.dll")}));
    EXPECT_TRUE(log.contains("Warning: Could not load strings from " + path("lang9.dll")));
    EXPECT_EQ(log.count("Warning: Could not load strings from"), 1u);
}

TEST_F(LanguageFolder, NamedTextsComeFromTheFirstLibraryThatHasThem) {
    PeWriter base;
    // In Windows-1252 the bytes 93 and 94 are curly quotes. They come back as three UTF-8 bytes
    // each, and CR LF becomes a plain LF.
    base.addText("LT_STORY", "\x93\x41\x94\x0D\x0A");
    // The explicit length keeps the leading NUL in the data. A text ends at its first NUL, so this
    // one counts as empty and the search goes on to the next library.
    base.addText("LT_EMPTY_FIRST", std::string("\0ignored", 8));
    add("lang0.dll", base);
    PeWriter later;
    later.addText("LT_STORY", "the later library's story");
    later.addText("LT_EMPTY_FIRST", "second");
    // The 24 characters are 10 of text with its line break, the NUL and 13 after it; only the
    // first 10 are kept, less the CR.
    later.addText("LT_LATER_ONLY", std::string("two\r\nlines\0after the end", 24));
    add("lang100.dll", later);

    // The first library wins here, unlike the numbered strings, where the last one does. The
    // literals are split because a hex escape would swallow the following A as another digit.
    EXPECT_EQ(languageText("LT_STORY"), "\xe2\x80\x9c"
                                        "A"
                                        "\xe2\x80\x9d"
                                        "\n");
    // Names are matched whatever their case.
    EXPECT_EQ(languageText("lt_story"), "\xe2\x80\x9c"
                                        "A"
                                        "\xe2\x80\x9d"
                                        "\n");
    EXPECT_EQ(languageText("LT_EMPTY_FIRST"), "second");
    EXPECT_EQ(languageText("LT_LATER_ONLY"), "two\nlines");
    EXPECT_EQ(languageText("LT_NOWHERE"), "");

    // Answers are kept: with the libraries gone, both the found and the missing text answer as before.
    std::filesystem::remove(dir / "lang0.dll");
    std::filesystem::remove(dir / "lang100.dll");
    EXPECT_EQ(languageText("LT_STORY"), "\xe2\x80\x9c"
                                        "A"
                                        "\xe2\x80\x9d"
                                        "\n");
    EXPECT_EQ(languageText("LT_NOWHERE"), "");
}

TEST_F(LanguageFolder, LoadingPicture) {
    // With no language library in the folder the level is still 3. Levels 3 and 2 share one
    // library name.
    EXPECT_EQ(languageLevel(), 3);
    EXPECT_EQ(languageDllName(3), "lang200.dll");
    EXPECT_EQ(languageDllName(2), "lang200.dll");
    EXPECT_EQ(languageDllName(1), "lang100.dll");
    EXPECT_EQ(languageDllName(0), "lang0.dll");

    Config config((dir / "zoo.ini").string());
    ResourceManager r(&config);
    // A software renderer draws into a plain surface, so this test needs no window or display.
    SDL_Surface* target = SDL_CreateRGBSurfaceWithFormat(0, 64, 64, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(target);
    ASSERT_NE(renderer, nullptr);
    EXPECT_EQ(r.loadingBitmap(renderer), nullptr); // no lang200.dll yet

    // Level 3 takes picture 505 of lang200.dll (found whatever the case of its name); 502 is another level's.
    PeWriter pictures;
    // The two pictures differ in size, so the 40 x 30 measured below proves that 505 was taken and
    // not 502.
    pictures.add(2, 502, 1033, testkit::bitmapResource(10, 10, 0x00FF00, 0x00FF00));
    pictures.add(2, 505, 1033, testkit::bitmapResource(40, 30, 0xFF0000, 0x0000FF));
    add("Lang200.DLL", pictures);
    SDL_Texture* picture = r.loadingBitmap(renderer);
    ASSERT_NE(picture, nullptr);
    int w = 0, h = 0;
    SDL_QueryTexture(picture, nullptr, nullptr, &w, &h);
    EXPECT_EQ(w, 40);
    EXPECT_EQ(h, 30);
    // The texture belongs to the renderer and the renderer draws into the surface, hence this
    // order.
    SDL_DestroyTexture(picture);
    SDL_DestroyRenderer(renderer);
    SDL_FreeSurface(target);
}

TEST_F(LanguageFolder, CursorsFromTheResourceLibrary) {
    // The file has to be written before Config is made from it. It names res0.dll in lower case,
    // while the library added later is RES0.dll, so the name must be found whatever its case.
    testkit::writeFile(dir / "zoo.ini", "[lib]\r\nres=res0.dll\r\n");
    Config config((dir / "zoo.ini").string());
    ResourceManager r(&config);
    EXPECT_EQ(r.loadCursor(13, 16, 23, 2), nullptr); // no res0.dll yet

    // SDL's dummy video has no cursors: colour cursors need a display.
    if (!std::getenv("DISPLAY"))
        GTEST_SKIP() << "no display for colour cursors";
    // SDL reads this variable when video starts, so it has to be set before SDL_InitSubSystem.
    testkit::ScopedEnv video("SDL_VIDEODRIVER", "x11");
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
    PeWriter cursors;
    cursors.add(1, 13, 0, testkit::cursorResource(16, 23));
    add("RES0.dll", cursors);
    // Factor 1 uses the picture as it is, 2 an enlarged copy. A null cursor is only noted as a
    // failure, as SDL_FreeCursor accepts null.
    for (int factor : {1, 2}) {
        SDL_Cursor* cursor = r.loadCursor(13, 16, 23, factor);
        EXPECT_NE(cursor, nullptr) << factor << ": " << SDL_GetError();
        SDL_FreeCursor(cursor);
    }
    // The library is there now but holds no cursor 9.
    EXPECT_EQ(r.loadCursor(9, 1, 2, 1), nullptr);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

TEST(CursorPicture, EnlargedWithNearestSamplingAndItsHotSpot) {
    testkit::TempDir dir;
    PeWriter w;
    w.add(1, 13, 0, testkit::cursorResource(16, 23));
    w.write(dir / "res0.dll");
    PeResource* library = PeResource::open((dir / "res0.dll").string());
    SDL_Surface* picture = PeResource::loadCursor(library, 13);
    // The library is closed before the picture is looked at, so the picture must not depend on it.
    PeResource::close(library);
    ASSERT_NE(picture, nullptr);
    ASSERT_EQ(picture->w, 32);

    int x = 16, y = 23;
    // At factor 1 there is nothing to enlarge: the answer is null, the hot spot stays as it was
    // and the caller goes on with its own picture.
    EXPECT_EQ(enlargeCursor(picture, 1, &x, &y), nullptr);
    EXPECT_EQ(x, 16);
    EXPECT_EQ(y, 23);

    SDL_Surface* big = enlargeCursor(picture, 2, &x, &y);
    ASSERT_NE(big, nullptr);
    EXPECT_EQ(big->w, 64);
    EXPECT_EQ(big->h, 64);
    EXPECT_EQ(x, 32);
    EXPECT_EQ(y, 46);
    // The triangle x < y (from the top) is opaque; each source pixel becomes a 2 x 2 block.
    SDL_Surface* small = SDL_ConvertSurfaceFormat(picture, SDL_PIXELFORMAT_ARGB8888, 0);
    // Alpha is the top byte of an ARGB8888 pixel. The enlarged surface is read this way without
    // being converted first, so it must use four-byte pixels with alpha on top as well.
    auto alpha = [](SDL_Surface* s, int px, int py) {
        uint32_t v;
        std::memcpy(&v, static_cast<const uint8_t*>(s->pixels) + py * s->pitch + px * 4, 4);
        return v >> 24;
    };
    // Samples every third column of every fifth row. Source pixel (3, 5) is opaque as 3 < 5, and
    // so must be (6, 10) and (7, 11), two opposite corners of its block; (0, 0) is transparent.
    for (int py = 0; py < 32; py += 5)
        for (int px = 0; px < 32; px += 3) {
            uint32_t a = alpha(small, px, py);
            EXPECT_EQ(a, px < py ? 255u : 0u);
            EXPECT_EQ(alpha(big, 2 * px, 2 * py), a);
            EXPECT_EQ(alpha(big, 2 * px + 1, 2 * py + 1), a);
        }
    SDL_FreeSurface(small);
    SDL_FreeSurface(big);
    SDL_FreeSurface(picture);
}

} // namespace

} // namespace kx1
