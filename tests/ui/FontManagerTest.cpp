/*
 * Checks how the font manager finds a file for a face, picks a point size, renders text with or
 * without a shadow and keeps the textures it made. The tests build a Ui, which holds the string
 * table and the manager, and ask for fonts and texts by the string ids of face and size. Captured
 * log lines tell which file was chosen, SDL_ttf supplies expected sizes, and pixels read back from
 * a canvas show what was drawn. Where a test points fontFolder elsewhere, it does so before the
 * first font is asked for.
 */
#include "ui/FontManager.h"

#include "TestFiles.h"
#include "UiFixture.h"
#include "ui/UiElement.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <optional>

namespace kx1 {

namespace {

namespace fs = std::filesystem;
using namespace uitest;

// SDL_GetBasePath hands over a buffer that the caller must free, so the path is copied into the
// string first. When SDL cannot tell the folder it returns null, and the result is ./fonts/.
std::string buildFonts() {
    char* base = SDL_GetBasePath();
    std::string folder = std::string(base ? base : "./") + "fonts/";
    SDL_free(base);
    return folder;
}

TEST(FontManagerFaces, FallbackFilesAndTheLineLoggedOncePerFace) {
    struct Case {
        const char* what;
        std::optional<std::string> face; // nullopt: the font id has no string
        const char* ownFile;             // copied into the fonts folder under this name, or null
        bool arialInWindir;
        const char* logged; // the file named in the fallback line, or null for none
        bool opens;
    } cases[] = {
        {"arial bold stands in", "Arial Bold", nullptr, false, "LiberationSans-Bold.ttf", true},
        {"arial stands in", "Arial", nullptr, false, "LiberationSans-Regular.ttf", true},
        {"other bold face", "Tahoma Bold", nullptr, false, "DejaVuSans-Bold.ttf", true},
        {"no face name", std::nullopt, nullptr, false, "DejaVuSans.ttf", true},
        {"own font first", "Arial Bold", "Aileron-Bold.otf", false, "Aileron-Bold.otf", true},
        {"installed arial", "Arial Bold", nullptr, true, nullptr, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        testkit::TempDir dir;
        fs::create_directories(dir / "fonts");
        // On a file system that ignores case this is the folder made above, and create_directories
        // accepts one that already exists. Elsewhere it is a second folder, standing for the font
        // folder of Windows.
        fs::create_directories(dir / "Fonts");
        for (const char* file :
             {"LiberationSans-Bold.ttf", "LiberationSans-Regular.ttf", "DejaVuSans.ttf", "DejaVuSans-Bold.ttf"})
            fs::copy_file(buildFonts() + file, dir / "fonts" / file);
        // The content is DejaVu Sans Bold whatever the name, as the check reads a file name from
        // the log and not the glyphs. Aileron-Bold.otf must win over the LiberationSans-Bold.ttf
        // copied above.
        if (c.ownFile)
            fs::copy_file(buildFonts() + "DejaVuSans-Bold.ttf", dir / "fonts" / c.ownFile);
        if (c.arialInWindir)
            fs::copy_file(buildFonts() + "DejaVuSans-Bold.ttf", dir / "Fonts" / "arialbd.ttf");
        // Set for every row, so an Arial installed on the test machine is not found through
        // WINDIR. Locals end in reverse order, so this variable and the temporary folder outlast
        // the Ui that uses them.
        testkit::ScopedEnv windir("WINDIR", dir.path().string());

        Ui ui;
        if (c.face)
            ui.strings[7000] = *c.face;
        // With a size id of 0 the size comes from the string after the face, 7000 + 1, so each row
        // asks for 12 points.
        ui.strings[7001] = "12";
        ui.fonts().fontFolder = (dir / "fonts").string() + "/";
        testkit::LogCapture log;
        TTF_Font* font = ui.fonts().getFont(7000, 0, 1.0f);
        EXPECT_EQ(font != nullptr, c.opens);
        // Asked again in every way, the face is not looked up or logged again.
        EXPECT_EQ(ui.fonts().getFont(7000, 0, 1.0f), font);
        ui.fonts().lineHeight(7000, 0);
        ui.fonts().measureText(7000, 0, "Zebra");
        ui.fonts().renderText(ui.renderer(), 7000, "Zebra", 0xffffffff, 0, true);
        // The first count pins the whole line; without a face string it looks for empty quotes
        // followed by the file name. The second counts the bare phrase and so catches an extra
        // line that names another file.
        if (c.logged) {
            std::string line = "[FontManager] '" + c.face.value_or("") + "' not found, using " + c.logged;
            EXPECT_EQ(log.count(line), 1u) << line;
        }
        EXPECT_EQ(log.count("not found, using"), c.logged ? 1u : 0u);
    }
}

// With no file to open, the calls answer fixed values: null for a font or a texture, 14 for a line
// height and 0 for a width. The single log line at the end covers all four calls.
TEST(FontManagerFaces, NoFontAtAllRendersNothing) {
    testkit::TempDir empty;
    Ui ui;
    ui.fonts().fontFolder = empty.path().string() + "/";
    testkit::LogCapture log;
    EXPECT_EQ(ui.fonts().getFont(Sans, 0, 1.0f), nullptr);
    EXPECT_TRUE(log.contains("[FontManager] 'Tahoma' not found, using Aileron-Regular.otf"));
    EXPECT_EQ(ui.fonts().lineHeight(Sans, 0), 14);
    EXPECT_EQ(ui.fonts().renderText(ui.renderer(), Sans, "Zebra", 0xffffffff, 0, true), nullptr);
    EXPECT_EQ(ui.fonts().measureText(Sans, 0, "Zebra"), 0);
    EXPECT_EQ(log.count("not found"), 1u);
}

TEST(FontManagerFaces, PointSizeFromTheSizeIdThenTheFaceIdsNeighbours) {
    // Opens the file that stands in for Arial Bold directly through SDL_ttf at 96 dpi, which gives
    // a height to compare that does not pass through the manager. TTF_Init counts its calls, so
    // the matching TTF_Quit leaves an earlier initialisation in force.
    auto heightAt = [](int points) {
        TTF_Init();
        TTF_Font* f = TTF_OpenFontDPI((buildFonts() + "LiberationSans-Bold.ttf").c_str(), points, 96, 96);
        int h = f ? TTF_FontHeight(f) : -1;
        TTF_CloseFont(f);
        TTF_Quit();
        return h;
    };
    struct Case {
        const char* what;
        std::map<uint32_t, std::string> strings;
        // The points are the size that must win. In the third row 14003 holds a word and no
        // number, so the 20 at 14004 decides; with no size string at all it is 10.
        int sizeId, points;
    } cases[] = {
        {"size id", {{14003, "12"}, {300, "20"}}, 300, 20},
        {"face id + 1", {{14003, "12"}, {14004, "20"}}, 0, 12},
        {"face id + 2 when + 1 is no size", {{14003, "big"}, {14004, "20"}}, 0, 20},
        {"a size id of 0 is not tried", {{0, "30"}, {14004, "20"}}, 0, 20},
        {"none", {}, 0, 10},
    };
    for (const Case& c : cases) {
        Ui ui;
        ui.strings = c.strings;
        // Added after the row's strings, because the assignment above replaces the whole map.
        ui.strings[14002] = "Arial Bold";
        EXPECT_EQ(ui.fonts().lineHeight(14002, c.sizeId), heightAt(c.points)) << c.what;
    }
}

// The composed pixels of a text texture, drawn at 1:1 onto a black canvas.
struct Drawn {
    int w = 0, h = 0;
    std::vector<uint32_t> pixels;
    // Pixels are stored row by row: in a texture 50 wide, x 3 and y 2 is index 103. Neither
    // coordinate is checked, so callers keep them below w and h.
    uint32_t at(int x, int y) const { return pixels[static_cast<size_t>(y) * w + x]; }
};

// The texture has to fit the canvas. Pixels are picked by the canvas width, not the texture's: on
// a canvas 600 wide, x 3 and y 2 is index 1203, and an x past the right edge would land in the
// next row.
Drawn drawAlone(Ui& ui, SDL_Texture* t) {
    Drawn d;
    SDL_QueryTexture(t, nullptr, nullptr, &d.w, &d.h);
    ui.canvas.clear();
    SDL_Rect at{0, 0, d.w, d.h};
    SDL_RenderCopy(ui.renderer(), t, nullptr, &at);
    std::vector<uint32_t> all = ui.canvas.pixels();
    for (int y = 0; y < d.h; ++y)
        for (int x = 0; x < d.w; ++x)
            d.pixels.push_back(all[static_cast<size_t>(y) * ui.canvas.surface->w + x]);
    return d;
}

TEST(FontManagerRendering, ScaleChoosesDpiHintingAntiAliasingAndShadowOffset) {
    struct Case {
        float scale;
        int hinting;
        bool smooth;
        int offset;
    } cases[] = {{1.0f, TTF_HINTING_MONO, false, 1}, {1.5f, TTF_HINTING_NORMAL, true, 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.scale);
        Ui ui(600, 200);
        ui.fonts().scale = c.scale;
        TTF_Font* font = ui.fonts().getFont(Sans, 0, c.scale);
        ASSERT_TRUE(font);
        EXPECT_EQ(TTF_GetFontHinting(font), c.hinting);
        // The bare text measured with the same font, without the margin that renderText adds.
        int tw = 0, th = 0;
        TTF_SizeUTF8(font, "Zebra crossing", &tw, &th);

        const uint32_t orange = packColour(255, 128, 0);
        SDL_Texture* plain = ui.fonts().renderText(ui.renderer(), Sans, "Zebra crossing", orange, 0, false);
        SDL_Texture* shadowed = ui.fonts().renderText(ui.renderer(), Sans, "Zebra crossing", orange, 0, true);
        ASSERT_TRUE(plain && shadowed);
        // Text, colour and size are the same, so the shadow flag alone has to keep the two apart
        // in the cache.
        EXPECT_NE(plain, shadowed);
        EXPECT_EQ(ui.fonts().cachedTexts(), 2u);
        Drawn a = drawAlone(ui, plain), b = drawAlone(ui, shadowed);
        // The plain texture carries the margin too, 1 pixel at scale 1 and 2 pixels at 1.5.
        EXPECT_EQ(a.w, tw + c.offset);
        EXPECT_EQ(a.h, th + c.offset);

        // Orange has a red of 255 and the canvas is black, so red tells the coverage: 0 lies
        // outside the text, 255 is fully covered, and a value between is a blended edge.
        bool partial = false;
        int lit = 0, shade = 0;
        for (int y = 0; y < a.h; ++y)
            for (int x = 0; x < a.w; ++x) {
                uint32_t p = a.at(x, y);
                if (red(p) == 0)
                    continue;
                ++lit;
                partial |= red(p) != 255;
                // The margin stays clear without a shadow.
                EXPECT_TRUE(x < tw && y < th);
                // Under the text's pixels, moved by the offset, the shadow is black unless text covers it
                // (anti-aliased edges of the text may tint it).
                if (x + c.offset < b.w && y + c.offset < b.h && red(a.at(x + c.offset, y + c.offset)) == 0) {
                    EXPECT_LE(red(b.at(x + c.offset, y + c.offset)), c.smooth ? 40 : 0);
                    ++shade;
                }
            }
        // These two limits make sure the loop had something to look at; a blank texture would skip
        // the checks inside it.
        EXPECT_GT(lit, 50);
        EXPECT_GT(shade, 10);
        EXPECT_EQ(partial, c.smooth); // one colour without anti-aliasing
    }
}

// A text 60 wide at scale 1 comes to about 122 pixels at scale 2, twice the width plus a margin of
// 2, and textSize reports that as about 61.
TEST(FontManagerRendering, TextSizeIsLogical) {
    Ui ui;
    int logical = ui.fonts().measureText(Sans, 0, "Forty wide");
    ui.fonts().scale = 2.0f;
    SDL_Texture* t = ui.fonts().renderText(ui.renderer(), Sans, "Forty wide", 0xffffffff, 0, true);
    ASSERT_TRUE(t);
    int pw = 0, lw = 0, lh = 0;
    SDL_QueryTexture(t, nullptr, nullptr, &pw, nullptr);
    // About: hinting differs between the two sizes.
    EXPECT_NEAR(pw, 2 * logical + 2, logical / 10);
    ui.fonts().textSize(t, &lw, &lh);
    EXPECT_NEAR(lw, logical + 1, logical / 20);
    // Halves round up: 121 pixels at scale 2 are 60.5, which gives 61.
    EXPECT_EQ(lw, static_cast<int>(pw / 2.0f + 0.5f));
    EXPECT_NEAR(lh, ui.fonts().lineHeight(Sans, 0) + 1, 2);
    ui.fonts().textSize(t, nullptr, &lh); // either output may be missing

    // A texture the manager did not make answers its pixel size; null answers 0 by 0.
    SDL_Texture* other = SDL_CreateTexture(ui.renderer(), SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, 33, 7);
    ui.fonts().textSize(other, &lw, &lh);
    EXPECT_EQ(lw, 33);
    EXPECT_EQ(lh, 7);
    ui.fonts().textSize(nullptr, &lw, &lh);
    EXPECT_EQ(lw, 0);
    EXPECT_EQ(lh, 0);
    SDL_DestroyTexture(other);

    EXPECT_EQ(ui.fonts().renderText(ui.renderer(), Sans, "", 0xffffffff, 0, true), nullptr);
    EXPECT_EQ(ui.fonts().measureText(Sans, 0, ""), 0);
    // Widths are measured at 96 dpi whatever the scale.
    EXPECT_EQ(ui.fonts().measureText(Sans, 0, "Forty wide"), logical);
}

// A renderer destroyed before the manager takes the cached texts with it: the manager forgets them and its end
// destroys nothing twice (the sanitizer build catches a second destroy).
TEST(FontManagerRendering, ForgetsTheTextsOfADestroyedRenderer) {
    Ui ui;
    // Held by pointer so that the test can destroy this canvas, and its renderer with it, while
    // the manager lives on.
    auto other = std::make_unique<rendertest::Canvas>(100, 20);
    ASSERT_TRUE(ui.fonts().renderText(ui.renderer(), Sans, "Stays", 0xffffffff, 0, true));
    ASSERT_TRUE(ui.fonts().renderText(other->renderer, Sans, "Goes", 0xffffffff, 0, true));
    ASSERT_EQ(ui.fonts().cachedTexts(), 2u);
    size_t both = ui.fonts().cachedPixels();
    other.reset();
    EXPECT_EQ(ui.fonts().cachedTexts(), 1u);
    EXPECT_LT(ui.fonts().cachedPixels(), both);
    // Asking again returns the surviving text without raising the count, so its entry was reused.
    EXPECT_TRUE(ui.fonts().renderText(ui.renderer(), Sans, "Stays", 0xffffffff, 0, true));
    EXPECT_EQ(ui.fonts().cachedTexts(), 1u);
}

} // namespace

} // namespace kx1
