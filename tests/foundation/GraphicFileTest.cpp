// The game's own graphic format as pictures: getGraphic with its own palette, the tolerant preview
// decoder with its size guesses, image files and sounds.

#include "foundation/GraphicFile.h"

#include "ArtFixtures.h"
#include "foundation/KxdFile.h"
#include "foundation/TgaCheck.h"
#include "render/ArtScaler.h"
#include "render/Audio.h"

#include <SDL_mixer.h>
#include <gtest/gtest.h>

#include <cctype>

namespace kx1 {

namespace {

using testkit::ArtFile;
using testkit::ArtFrame;
using testkit::ArtRun;
using testkit::opaque;
using testkit::rgb;

const uint32_t kColours[] = {rgb(10, 20, 30, 0x77), rgb(200, 100, 50), rgb(255, 0, 255), rgb(0, 90, 0)};
constexpr uint32_t kClear = 0;

std::string pal() {
    return testkit::palFile({std::begin(kColours), std::end(kColours)});
}

// A one-frame graphic of the frame, with the picture palette.
std::string picture(const ArtFrame& frame, ArtFile::Form form = ArtFile::Form::A) {
    ArtFile f;
    f.form = form;
    f.palette = "pics/pal.pal";
    f.frames = {frame};
    return graphicFile(f);
}

// `w` x `h` of index 1, anchored at (x, y).
ArtFrame block(int w, int h, int16_t x = 0, int16_t y = 0) {
    return testkit::frameFromPicture(
        w, h, [](int, int) { return 1; }, x, y);
}

std::string withPaletteName(std::string name, ArtFile::Form form = ArtFile::Form::A) {
    ArtFile f;
    f.form = form;
    f.palette = std::move(name);
    f.frames = {block(2, 2)};
    return graphicFile(f);
}

struct Graphics : ::testing::Test {
    static testkit::ArtGame::Entries entries() {
        ArtFrame wide = block(4096, 1, -1, -1);
        ArtFrame shape = block(3, 2);
        shape.shapeOnly = true;
        ArtFile none;
        none.palette = "pics/pal.pal";
        none.frameCount = 0;
        none.frames = {block(3, 2)};
        std::string bare = picture(block(5, 4)); // header and frame fields, no rows
        bare.resize(8 + 12 + 4 + 14);
        return {
            {"pics/pal.pal", pal()},
            {"pics/a", picture(block(3, 2))},
            {"pics/b", picture(block(3, 2), ArtFile::Form::B)},
            {"pics/len0", withPaletteName("")},
            {"pics/len255", withPaletteName(std::string("pics/pal.pal") + std::string(243, '\0'))},
            {"pics/len256", withPaletteName(std::string("pics/pal.pal") + std::string(244, '\0'))},
            {"pics/len255b", withPaletteName(std::string("pics/pal.pal") + std::string(243, '\0'), ArtFile::Form::B)},
            {"pics/count0", graphicFile(none)},
            {"pics/shape", picture(shape)},
            {"pics/wide", picture(wide)},
            {"pics/nopal", withPaletteName("pics/other.pal")},
            {"pics/bare", bare},
            {"pics/short", bare.substr(0, bare.size() - 1)},
            {"pics/tiny", "FAXK\x01"},
        };
    }
    testkit::ArtGame game{entries()};
    testkit::ArtCanvas canvas;
    ResourceManager& r = game.resources();
};

TEST_F(Graphics, HeaderFormsAndTheirLimits) {
    struct Case {
        const char* name;
        int w, h; // 0: no texture
    } cases[] = {
        {"pics/a", 3, 2},       {"pics/b", 3, 2},       {"pics/len0", 0, 0},   {"pics/len255", 2, 2},
        {"pics/len255b", 2, 2}, {"pics/len256", 0, 0},  {"pics/count0", 0, 0}, {"pics/shape", 0, 0},
        {"pics/wide", 0, 0},    {"pics/nopal", 0, 0},   {"pics/bare", 5, 4},   {"pics/short", 0, 0},
        {"pics/tiny", 0, 0},    {"pics/missing", 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SDL_Texture* t = r.getGraphic(canvas.renderer, c.name, nullptr, nullptr, false);
        ASSERT_EQ(t != nullptr, c.w > 0);
        if (!t)
            continue;
        SDL_BlendMode blend;
        SDL_GetTextureBlendMode(t, &blend);
        EXPECT_EQ(blend, SDL_BLENDMODE_BLEND);
        int w = 0, h = 0;
        std::vector<uint32_t> pixels = canvas.read(t, &w, &h);
        EXPECT_EQ(w, c.w);
        EXPECT_EQ(h, c.h);
        // Rows the data does not hold stay transparent.
        EXPECT_EQ(pixels[0], std::string(c.name) == "pics/bare" ? kClear : opaque(kColours[1]));
    }
    EXPECT_FALSE(r.getGraphic(nullptr, "pics/a", nullptr, nullptr, false));
}

TEST_F(Graphics, OffsetsAreStoredBeforeTheChecks) {
    int x = 5, y = 5;
    EXPECT_FALSE(r.getGraphic(canvas.renderer, "pics/wide", &x, &y, false));
    EXPECT_EQ(x, -1);
    EXPECT_EQ(y, -1);
    SDL_DestroyTexture(r.getGraphic(canvas.renderer, "Pics\\A", &x, &y, false));
    EXPECT_EQ(x, 0);
    EXPECT_EQ(y, 0);
}

TEST_F(Graphics, HighDefinitionAsksGoThroughTheArtScaler) {
    // No high-definition art exists, so the picture is enlarged at the loaders' factor while upscaling is on.
    ArtScaler::init(ArtScaler::Fsr, 2, 0.2f);
    int w = 0, h = 0;
    canvas.read(r.getGraphic(canvas.renderer, "pics/a", nullptr, nullptr, true), &w, &h);
    EXPECT_EQ(w, 3 * ArtScaler::loadFactor());
    EXPECT_EQ(h, 2 * ArtScaler::loadFactor());
    canvas.read(r.getGraphic(canvas.renderer, "pics/a", nullptr, nullptr, false), &w, &h);
    EXPECT_EQ(w, 3);
    ArtScaler::init(ArtScaler::Off, 1, 0.2f);
    canvas.read(r.getGraphic(canvas.renderer, "pics/a", nullptr, nullptr, true), &w, &h);
    EXPECT_EQ(w, 3);
}

TEST(GraphicRows, RunsPlacePixelsInsideTheWidthOnly) {
    ArtFrame f;
    f.width = 4;
    f.rows = {
        {{1, {0, 1}, std::nullopt}, {1, {2}, std::nullopt}}, // skip 1, two pixels, skip 1, one pixel past the width
        {{9, {3, 3}, std::nullopt}},                         // skip past the width: nothing
        {{0, {3, 1, 1, 1, 1, 2}, std::nullopt}},             // runs on past the width; the next row starts at 0
        {{2, {3}, std::nullopt}},
    };
    std::string bytes = picture(f);
    GraphicFile::Header header;
    ASSERT_TRUE(GraphicFile::readHeader(bytes.data(), bytes.size(), &header));
    Pallet p = decodePallet(pal().data(), pal().size());
    // The palette's fourth byte (0x77 in colour 0) is dropped: every placed pixel is opaque.
    const uint32_t o0 = opaque(kColours[0]), o1 = opaque(kColours[1]), o3 = opaque(kColours[3]);
    struct Case {
        const char* what;
        size_t cut; // bytes removed from the end
        std::vector<uint32_t> pixels;
    } cases[] = {
        {"whole",
         0,
         {kClear, o0, o1, kClear, kClear, kClear, kClear, kClear, o3, o1, o1, o1, kClear, kClear, o3, kClear}},
        {"last index cut", 1, {kClear, o0, o1, kClear, kClear, kClear, kClear, kClear, o3, o1, o1, o1, 0, 0, 0, 0}},
        {"cut inside a run", 8, {kClear, o0, o1, kClear, kClear, kClear, kClear, kClear, o3, o1, 0, 0, 0, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SDL_Surface* s = GraphicFile::decodeRows(bytes.data(), bytes.size() - c.cut, header.rows, 4, 4, p, false);
        ASSERT_TRUE(s);
        EXPECT_EQ(s->format->format, SDL_PIXELFORMAT_ABGR8888);
        std::vector<uint32_t> got(static_cast<uint32_t*>(s->pixels), static_cast<uint32_t*>(s->pixels) + 16);
        EXPECT_EQ(got, c.pixels);
        SDL_FreeSurface(s);
    }
}

// Form B bytes whose size fields the preview decoder guesses at: after the frame count come the frame
// size, then `a` and `b` (16-bit each, or 32-bit each when `wide`), and the rows at P+18 (P+28 when wide).
std::string previewBytes(uint32_t a, uint32_t b, bool wide, int rows = 2, const std::string& name = "pics/pal.pal",
                         bool nul = false) {
    ArtFile f;
    f.form = ArtFile::Form::B;
    f.palette = name;
    f.nulAfterName = nul;
    f.frameCount = 1; // a count whose low byte is 0 would pass for a NUL after the name
    if (nul)
        f.paletteLength = static_cast<uint32_t>(name.size());
    std::string out = testkit::artHeaderBytes(f);
    auto put = [&](uint32_t v, int n) {
        for (int i = 0; i < n; ++i)
            out += static_cast<char>((v >> (8 * i)) & 0xFF);
    };
    put(0, 4); // frame size: not read
    put(a, wide ? 4 : 2);
    put(b, wide ? 4 : 2);
    put(wide ? 0 : 0xFFFD, 2); // y, or padding
    put(wide ? 0 : 0x0007, 2); // x
    out.append(wide ? 8 : 2, '\0');
    for (int r = 0; r < rows; ++r)
        out += std::string("\x01\x00\x02\x01\x02", 5); // one run: indices 1 and 2 (magenta)
    out.resize(std::max<size_t>(out.size(), 64), '\0');
    return out;
}

TEST(GraphicPreview, SizeGuesses) {
    Pallet p = decodePallet(pal().data(), pal().size());
    struct Case {
        const char* what;
        std::string bytes;
        int w, h; // 0: failed
        const char* header;
        int x, y; // 99: left untouched
    } cases[] = {
        {"2-byte 100 by 150 kept", previewBytes(100, 150, false), 100, 150, "2", 7, -3},
        {"2-byte 100 by 300 swapped", previewBytes(100, 300, false), 300, 100, "2", 7, -3},
        {"2-byte 300 by 100 kept", previewBytes(300, 100, false), 300, 100, "2", 7, -3},
        {"4-byte 30 by 40", previewBytes(30, 40, true), 30, 40, "4", 99, 99},
        {"4-byte 2047", previewBytes(2047, 3, true), 2047, 3, "4", 99, 99},
        // Read as 16-bit values: 2048 wide, 0 high.
        {"4-byte over 2047 read as 2-byte", previewBytes(2048, 3, true), 0, 0, nullptr, 0, 3},
        {"4096 accepted", previewBytes(4096, 1, false), 4096, 1, "2", 7, -3},
        {"4097 refused", previewBytes(4097, 1, false), 0, 0, nullptr, 7, -3},
        {"zero refused", previewBytes(0, 5, false), 0, 0, nullptr, 7, -3},
        {"a NUL the length did not count", previewBytes(6, 2, false, 2, "pics/pal.pal", true), 6, 2, "2", 7, -3},
        {"shorter than 64 bytes", previewBytes(6, 2, false).substr(0, 63), 0, 0, nullptr, 99, 99},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        int x = 99, y = 99;
        testkit::LogCapture log;
        SDL_Surface* s = GraphicFile::decodePreview(c.bytes.data(), c.bytes.size(), p, &x, &y);
        ASSERT_EQ(s != nullptr, c.w > 0);
        EXPECT_EQ(x, c.x);
        EXPECT_EQ(y, c.y);
        if (!s)
            continue;
        EXPECT_EQ(s->w, c.w);
        EXPECT_EQ(s->h, c.h);
        EXPECT_TRUE(log.contains("KX1 Decoder: Final dimensions: " + std::to_string(c.w) + "x" + std::to_string(c.h) +
                                 " using " + c.header + "-byte header"));
        uint32_t* px = static_cast<uint32_t*>(s->pixels);
        EXPECT_EQ(px[0], opaque(kColours[1]));
        EXPECT_EQ(px[1], kClear); // magenta
        SDL_FreeSurface(s);
    }
    testkit::LogCapture log;
    std::string swapped = previewBytes(100, 300, false);
    SDL_FreeSurface(GraphicFile::decodePreview(swapped.data(), swapped.size(), p, nullptr, nullptr));
    EXPECT_TRUE(
        log.contains("KX1 Decoder: Raw dimensions from header: 100x300 (w2=100 h2=300, w4=19660900 h4=524285)"));
    EXPECT_TRUE(log.contains("KX1 Decoder: Auto-fixing swapped dimensions: 100x300 -> 300x100"));
    std::string zero = previewBytes(0, 5, false);
    EXPECT_FALSE(GraphicFile::decodePreview(zero.data(), zero.size(), p, nullptr, nullptr));
    EXPECT_TRUE(log.contains("KX1 Decoder: Invalid dimensions detected (0x5)"));
}

struct Previews : ::testing::Test {
    static testkit::ArtGame::Entries entries() {
        ArtFrame square = testkit::frameFromPicture(4, 4, [](int x, int y) { return x == y ? 2 : 1; });
        return {
            {"ui/palette/color256.pal", testkit::palFile({rgb(9, 9, 9), rgb(1, 2, 3), rgb(4, 5, 6)})},
            {"pics/pal.pal", pal()},
            {"pics/square", picture(square, ArtFile::Form::B)},
            {"pics/squarea", picture(square)},
            {"objects/bench/n", picture(square, ArtFile::Form::B)},
            {"pics/broken", previewBytes(0, 0, false)},
        };
    }
    testkit::ArtGame game{entries()};
    testkit::ArtCanvas canvas;
    ResourceManager& r = game.resources();
};

TEST_F(Previews, MagentaIsTransparentOnlyInPreviews) {
    int x = 1, y = 1;
    std::vector<uint32_t> preview =
        canvas.read(r.getGraphicPreview(canvas.renderer, "pics/square", "pics/pal.pal", &x, &y));
    std::vector<uint32_t> graphic = canvas.read(r.getGraphic(canvas.renderer, "pics/square", nullptr, nullptr, false));
    ASSERT_EQ(preview.size(), 16u);
    ASSERT_EQ(graphic.size(), 16u);
    for (int i = 0; i < 16; ++i) {
        bool diagonal = i % 5 == 0;
        EXPECT_EQ(graphic[i], opaque(diagonal ? kColours[2] : kColours[1])) << i;
        EXPECT_EQ(preview[i], diagonal ? kClear : opaque(kColours[1])) << i;
    }
    EXPECT_EQ(x, 0);
    EXPECT_EQ(y, 0);
}

TEST_F(Previews, NamesPalettesAndFallbacks) {
    testkit::LogCapture log;
    // Without the magic: the picture getGraphic makes, offsets untouched.
    int x = 42, y = 42;
    std::vector<uint32_t> a = canvas.read(r.getGraphicPreview(canvas.renderer, "pics/squarea", "pics/pal.pal", &x, &y));
    EXPECT_EQ(a, canvas.read(r.getGraphic(canvas.renderer, "pics/squarea", nullptr, nullptr, false)));
    EXPECT_EQ(x, 42);
    EXPECT_EQ(y, 42);

    // An object folder previews its "n" view; a palette that is not there gives way to the interface's.
    std::vector<uint32_t> bench =
        canvas.read(r.getGraphicPreview(canvas.renderer, "Objects/Bench", "nowhere.pal", nullptr, nullptr));
    ASSERT_EQ(bench.size(), 16u);
    EXPECT_EQ(bench[1], opaque(rgb(1, 2, 3)));
    EXPECT_EQ(bench[0], opaque(rgb(4, 5, 6)));

    EXPECT_FALSE(r.getGraphicPreview(canvas.renderer, "pics/none", "pics/pal.pal", nullptr, nullptr));
    EXPECT_FALSE(r.getGraphicPreview(nullptr, "pics/square", "pics/pal.pal", nullptr, nullptr));
    EXPECT_FALSE(r.getGraphicPreview(canvas.renderer, "pics/broken", "pics/pal.pal", nullptr, nullptr));
    EXPECT_TRUE(log.contains("Failed to decode KX1 raw image: pics/broken"));

    game.pallets().reset(); // no palette files known at all
    EXPECT_FALSE(r.getGraphicPreview(canvas.renderer, "pics/square", "nowhere.pal", nullptr, nullptr));
    EXPECT_TRUE(log.contains("Preview palette missing/unloaded: ui/palette/color256.pal"));
}

// A 2x1 BMP: red, then blue.
std::string bmp() {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 2, 1, 32, SDL_PIXELFORMAT_ABGR8888);
    static_cast<uint32_t*>(s->pixels)[0] = 0xFF0000FF;
    static_cast<uint32_t*>(s->pixels)[1] = 0xFFFF0000;
    std::string out(4096, '\0');
    SDL_RWops* rw = SDL_RWFromMem(out.data(), static_cast<int>(out.size()));
    SDL_SaveBMP_RW(s, rw, 0);
    out.resize(static_cast<size_t>(SDL_RWtell(rw)));
    SDL_RWclose(rw);
    SDL_FreeSurface(s);
    return out;
}

TEST_F(Previews, ImageFilesLooseAndArchived) {
    testkit::ArtGame images{{{"ui/logo.bmp", bmp()}, {"ui/logo.png", "not read"}}, "images"};
    testkit::writeFile(images.dir / "UI" / "Loose.bmp", bmp());
    testkit::writeFile(images.dir / "UI" / "bad.bmp", "not an image");
    ResourceManager& res = images.resources();
    for (const char* name : {"ui/logo", "UI/LOGO.BMP", "ui/loose"}) {
        SCOPED_TRACE(name);
        int w = 0, h = 0;
        std::vector<uint32_t> px = canvas.read(res.getTexture(canvas.renderer, name, false, 0, false), &w, &h);
        EXPECT_EQ(w, 2);
        EXPECT_EQ(h, 1);
        ASSERT_EQ(px.size(), 2u);
        EXPECT_EQ(px[0], 0xFF0000FFu);
        EXPECT_EQ(px[1], 0xFFFF0000u);
    }
    // Scaled: through the art scaler.
    ArtScaler::init(ArtScaler::Fsr, 2, 0.2f);
    int w = 0;
    canvas.read(res.getTexture(canvas.renderer, "ui/logo", true, 3, false), &w);
    EXPECT_EQ(w, 6);
    canvas.read(res.getTexture(canvas.renderer, "ui/logo", false, 3, false), &w);
    EXPECT_EQ(w, 2);
    ArtScaler::init(ArtScaler::Off, 1, 0.2f);

    testkit::LogCapture log;
    EXPECT_FALSE(res.getTexture(canvas.renderer, "ui/bad", false, 0, false));
    EXPECT_TRUE(log.contains("ResourceManager: Failed to load loose image ui/bad.bmp: "));
    EXPECT_FALSE(res.getTexture(canvas.renderer, "ui/logo.png", false, 0, false));
    EXPECT_FALSE(res.getTexture(canvas.renderer, "ui/none", false, 0, false));
}

// A 3x2 TGA of six colours, given row by row from the top: raw or run-length coded, 24 or 32 bits, stored
// bottom-up (the format's default) or top-down, with the format's footer or without. The run-length form
// ends with a run packet, so the picture's last two pixels come from one stored pixel.
const uint32_t kTgaPixels[6] = {0xFF0000FF, 0xFF00FF00, 0xFFFF0000, 0xFF102030, 0xFF405060, 0xFF405060};

std::string tga(bool rle, int bits, bool topDown, bool footer) {
    std::string out(18, '\0');
    out[2] = static_cast<char>(rle ? 10 : 2);
    out[12] = 3;
    out[14] = 2;
    out[16] = static_cast<char>(bits);
    out[17] = static_cast<char>((bits == 32 ? 8 : 0) | (topDown ? 0x20 : 0));
    auto pixel = [&](uint32_t abgr) {
        std::string p{static_cast<char>(abgr >> 16 & 0xFF), static_cast<char>(abgr >> 8 & 0xFF),
                      static_cast<char>(abgr & 0xFF)};
        if (bits == 32)
            p += static_cast<char>(abgr >> 24);
        return p;
    };
    for (int row = 0; row < 2; ++row) {
        const int y = topDown ? row : 1 - row;
        const uint32_t* line = kTgaPixels + 3 * y;
        if (!rle) {
            for (int x = 0; x < 3; ++x)
                out += pixel(line[x]);
        } else if (line[1] == line[2]) {
            out += '\0'; // one raw pixel, then a run of two
            out += pixel(line[0]);
            out += static_cast<char>(0x81);
            out += pixel(line[1]);
        } else {
            out += '\2';
            for (int x = 0; x < 3; ++x)
                out += pixel(line[x]);
        }
    }
    if (footer)
        out += std::string(8, '\0') + "TRUEVISION-XFILE." + '\0';
    return out;
}

// Every form of the picture, in an archive under a mixed-case entry name and as a loose file with a mixed-case
// name, decodes whole however its name is written: exact, lower case, upper case, without its extension.
TEST_F(Previews, TgaPicturesDecodeWholeUnderAnyCaseOfTheirName) {
    struct Form {
        const char* stem;
        bool rle;
        int bits;
        bool topDown, footer;
    } forms[] = {{"Raw24", false, 24, false, false},
                 {"Raw32Top", false, 32, true, false},
                 {"Rle24", true, 24, false, true},
                 {"Rle32Top", true, 32, true, true}};
    testkit::ArtGame::Entries entries;
    for (const Form& f : forms)
        entries.push_back({std::string("Art/") + f.stem + ".Tga", tga(f.rle, f.bits, f.topDown, f.footer)});
    testkit::ArtGame images{entries, "tga"};
    for (const Form& f : forms)
        testkit::writeFile(images.dir / "Loose" / (std::string(f.stem) + ".TGA"),
                           tga(f.rle, f.bits, f.topDown, f.footer));
    ResourceManager& res = images.resources();
    for (const Form& f : forms)
        for (const std::string folder : {"Art/", "Loose/"}) {
            const std::string exact = folder + f.stem + (folder == "Art/" ? ".Tga" : ".TGA");
            std::string lower = exact, upper = exact;
            for (char& c : lower)
                c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
            for (char& c : upper)
                c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
            for (const std::string& name : {exact, lower, upper, lower.substr(0, lower.size() - 4)}) {
                SCOPED_TRACE(name);
                int w = 0, h = 0;
                std::vector<uint32_t> px = canvas.read(res.getTexture(canvas.renderer, name, false, 0, false), &w, &h);
                EXPECT_EQ(w, 3);
                EXPECT_EQ(h, 2);
                EXPECT_EQ(px, std::vector<uint32_t>(std::begin(kTgaPixels), std::end(kTgaPixels)));
            }
        }
}

// A picture cut short by even one byte is refused with a log line, in an archive and loose, under any case of
// its name: the image library would fill the missing pixel with the one before it.
TEST_F(Previews, TgaPicturesCutShortAreRefused) {
    const std::string raw = tga(false, 24, false, false), rle = tga(true, 32, true, false);
    testkit::ArtGame images{
        {{"Art/Raw.Tga", raw.substr(0, raw.size() - 1)}, {"Art/Rle.Tga", rle.substr(0, rle.size() - 2)}}, "tgacut"};
    testkit::writeFile(images.dir / "Loose" / "Raw.TGA", raw.substr(0, raw.size() - 1));
    ResourceManager& res = images.resources();
    for (const char* name : {"art/raw.tga", "ART/RLE.TGA", "loose/raw.tga", "Loose/RAW"}) {
        SCOPED_TRACE(name);
        testkit::LogCapture log;
        EXPECT_FALSE(res.getTexture(canvas.renderer, name, true, 0, false));
        EXPECT_TRUE(log.contains("the picture ends before its last pixel"));
    }
}

// What the completeness check counts: the header, the picture's id field and colour map, raw pixels, and
// run-length packets, whose last one may reach past the picture's end.
TEST(TgaCheck, CountsTheHeaderTheFieldsBeforeThePixelsAndThePackets) {
    auto bytes = [](std::string s) { return std::vector<unsigned char>(s.begin(), s.end()); };
    std::string withId = tga(false, 24, false, false);
    withId[0] = 4;
    withId.insert(18, "abcd");
    std::string mapped = tga(false, 24, false, false);
    mapped[1] = 1;
    mapped[5] = 2; // two colour-map entries of 24 bits
    mapped[7] = 24;
    std::string runPastEnd = tga(true, 32, true, false);
    runPastEnd[runPastEnd.size() - 5] = static_cast<char>(0x85); // the last run claims six pixels
    const struct {
        std::string data;
        bool complete;
    } cases[] = {{tga(false, 24, false, false), true},
                 {tga(false, 24, false, false).substr(0, 17), false},
                 {withId, true},
                 {withId.substr(0, withId.size() - 1), false},
                 {mapped, false},
                 {mapped + "123456", true},
                 {tga(true, 32, true, true), true},
                 {runPastEnd, true},
                 {tga(true, 24, false, false).substr(0, 22), false}};
    for (const auto& c : cases) {
        std::vector<unsigned char> b = bytes(c.data);
        EXPECT_EQ(tgaPixelsComplete(b.data(), b.size()), c.complete) << c.data.size();
    }
}

// A PCM WAV of `frames` stereo 16-bit frames of silence.
std::string wav(int frames) {
    auto u32 = [](uint32_t v) { return std::string(reinterpret_cast<const char*>(&v), 4); };
    auto u16 = [](uint16_t v) { return std::string(reinterpret_cast<const char*>(&v), 2); };
    std::string data(static_cast<size_t>(frames) * 4, '\0');
    std::string fmt = u16(1) + u16(2) + u32(44100) + u32(44100 * 4) + u16(4) + u16(16);
    std::string body = "WAVEfmt " + u32(static_cast<uint32_t>(fmt.size())) + fmt + "data" +
                       u32(static_cast<uint32_t>(data.size())) + data;
    return "RIFF" + u32(static_cast<uint32_t>(body.size())) + body;
}

TEST_F(Previews, SoundsLooseAndArchived) {
    testkit::ArtGame sounds{{{"sounds/click.wav", wav(100)}}, "sounds"};
    testkit::writeFile(sounds.dir / "sounds" / "Loose.WAV", wav(200));
    ASSERT_TRUE(Audio::open());
    ResourceManager& res = sounds.resources();
    Audio::Sound* archived = res.loadSound("Sounds/Click");
    Audio::Sound* loose = res.loadSound("sounds/loose.wav");
    ASSERT_TRUE(archived);
    ASSERT_TRUE(loose);
    EXPECT_EQ(archived->alen, 400u);
    EXPECT_EQ(loose->alen, 800u);
    EXPECT_FALSE(res.loadSound("sounds/none"));
    Audio::Sound* direct = KxdFile(res.locate("sounds/click")).loadSound("sounds/click.wav");
    EXPECT_TRUE(direct);
    Audio::freeSound(archived);
    Audio::freeSound(loose);
    Audio::freeSound(direct);
    Audio::close();
}

} // namespace

} // namespace kx1
