/*
 * Exercises the image element and the status image: how the picture and the layout keys make the
 * box, how previews are fitted, when a picture is loaded again, how tiles fill a gap, and how a
 * value picks and cuts a bar. Elements are built from generated layout text and get their named
 * pictures from FakeArt, whose `loaded` list records what was asked for. Art is registered first
 * and the element drawn next; the checks then read bounds(), the texture or the canvas pixels
 * which that draw left behind.
 */
#include "ui/UiImage.h"

#include "ArtFixture.h"
#include "LytWriter.h"
#include "TestFiles.h"
#include "UiFixture.h"
#include "ui/UiLayout.h"
#include "ui/UiStatusImage.h"

#include <SDL_image.h>
#include <gtest/gtest.h>

namespace kx1 {

namespace {

using namespace uitest;
using testkit::LytWriter;

// One image section read from its own text.
struct OneImage {
    // Declared before the image so that it is destroyed after it: the image is built from this
    // reader's bare pointer.
    std::unique_ptr<IniReader> ini;
    std::unique_ptr<UiImage> image;
    OneImage(Ui& ui, const LytWriter::Keys& keys, const std::string& name = "pic") {
        std::string text = LytWriter().element(name, "UIImage", keys).text();
        ini = layout(text);
        image = std::make_unique<UiImage>(ini.get(), &ui.resources, name);
    }
};

// A PNG of the size in memory, as a screen hands one over.
std::string pngBytes(int w, int h) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_FillRect(s, nullptr, SDL_MapRGBA(s->format, 10, 200, 30, 255));
    // A fixed upper bound of 65536 bytes, since a memory stream cannot grow the string. One flat
    // colour compresses well; a larger or busier picture may need more room.
    std::string bytes(1 << 16, '\0');
    SDL_RWops* out = SDL_RWFromMem(bytes.data(), static_cast<int>(bytes.size()));
    // The 0 keeps the stream open after saving, because its position is still needed to learn how
    // many bytes were written.
    IMG_SavePNG_RW(s, out, 0);
    // Cuts off the unused zero bytes, so that the string's size is the length of the PNG.
    bytes.resize(static_cast<size_t>(SDL_RWtell(out)));
    SDL_RWclose(out);
    SDL_FreeSurface(s);
    return bytes;
}

TEST(UiImageSize, ThePictureSizesTheBoxUnlessTheLayoutOrADynamicKeyDoes) {
    struct Case {
        const char* what;
        LytWriter::Keys keys;
        SDL_Rect box;
    } cases[] = {
        {"a picture without a size", {{"normal", "ui/pic.tga"}, {"x", "5"}, {"y", "6"}}, {5, 6, 40, 30}},
        {"whole still takes the picture's width", {{"normal", "ui/pic.tga"}, {"dx", "whole"}}, {0, 0, 40, 30}},
        {"unless dynamicwidth is there",
         {{"normal", "ui/pic.tga"}, {"dx", "whole"}, {"dynamicwidth", ""}},
         {0, 0, 400, 30}},
        {"a given size", {{"normal", "ui/pic.tga"}, {"dx", "10"}, {"dy", "fitfont"}}, {0, 0, 10, 30}},
        {"an animation by its normal view", {{"animation", "ui/a;ui/anim"}}, {0, 0, 24, 16}},
        {"a missing picture", {{"normal", "ui/none.png"}, {"dx", "7"}, {"dy", "8"}}, {0, 0, 7, 8}},
    };
    Ui ui;
    FakeArt art;
    // Just these two names exist. "ui/none.png" therefore has no size to offer and its box falls
    // back on dx and dy, while "ui/a;ui/anim" gets its 24 by 16 from the second name.
    art.picture("ui/pic.tga", 40, 30);
    art.animation("ui/anim", 24, 16);
    for (const Case& c : cases) {
        OneImage one(ui, c.keys);
        // rect() is asked before anything is drawn, so the box must already reflect the picture's
        // size; the bounds after the draw must then agree with it.
        SDL_Rect r = one.image->rect(ui.renderer(), screen);
        EXPECT_TRUE(SDL_RectEquals(&r, &c.box)) << c.what << ": " << r.x << "," << r.y << " " << r.w << "x" << r.h;
        one.image->draw(ui.renderer(), &screen);
        SDL_Rect drawn = one.image->bounds();
        EXPECT_TRUE(SDL_RectEquals(&r, &drawn)) << c.what;
    }
}

TEST(UiImageSize, PickerPreviewsFitTheirArea) {
    Ui ui(800, 600);
    FakeArt art;
    art.picture("maps/big/N", 740, 552);
    art.picture("maps/small/N", 100, 80).originX = 30;
    art.pictures["maps/small/N"].originY = 20;
    art.picture("ui/scenario/lock/N", 200, 100);
    const SDL_Rect page{0, 0, 800, 600};

    OneImage one(ui, {{"id", "50001"}, {"x", "10"}, {"y", "20"}}, "smap");
    // Draws before reading, because a new preview shows up in bounds() through the draw that
    // follows it.
    auto box = [&] {
        one.image->draw(ui.renderer(), &page);
        return one.image->bounds();
    };
    art.pictures["maps/big/N"].originX = art.pictures["maps/big/N"].originY = 0;
    one.image->setPreview("maps/big/N", "maps/big/big.pal");
    // 740 by 552 comes out at exactly half size, 370 by 276. That is also the area which the later
    // previews are centred in or fitted to.
    SDL_Rect big = box(), whole{10, 20, 370, 276};
    EXPECT_TRUE(SDL_RectEquals(&big, &whole));
    // A small preview is placed by its origin.
    one.image->setPreview("maps/small/N", "maps/small/small.pal");
    // Half the picture's size is added and its origin taken away: x is 10 + 100 / 2 - 30 = 30 and
    // y is 20 + 80 / 2 - 20 = 40.
    SDL_Rect small = box();
    EXPECT_EQ(small.x, 10 + 50 - 30);
    EXPECT_EQ(small.y, 20 + 40 - 20);
    EXPECT_EQ(small.w, 100);
    // The lock picture is centred at its own size.
    one.image->setPreview("ui/scenario/lock/N", "ui/scenario/lock/lock.pal");
    // The margins are (370 - 200) / 2 = 85 and (276 - 100) / 2 = 88.
    SDL_Rect lock = box();
    EXPECT_EQ(lock.x, 10 + 85);
    EXPECT_EQ(lock.y, 20 + 88);
    // Any other picture is scaled to fit: 100 by 100 becomes 276 by 276, 47 right of the corner.
    one.image->setImageData(pngBytes(100, 100));
    SDL_Rect fitted = box();
    EXPECT_EQ(fitted.x, 10 + 47);
    EXPECT_EQ(fitted.y, 20);
    EXPECT_EQ(fitted.w, 276);
    EXPECT_EQ(fitted.h, 276);
    // The pixel 100 right of and 100 below the fitted corner, in a canvas 800 wide. The green of
    // 200 is the fill of pngBytes, so the handed-over bytes were really decoded and drawn.
    EXPECT_EQ(green(ui.canvas.pixels()[(20 + 100) * 800 + 10 + 47 + 100]), 200);
}

TEST(UiImageLoading, SettersReloadOnlyWhenThePictureChanges) {
    Ui ui;
    FakeArt art;
    art.picture("ui/a.png", 10, 10);
    OneImage one(ui, {{"normal", "ui/a.png"}});
    one.image->draw(ui.renderer(), &screen);
    one.image->setImage("ui/a.png");
    one.image->draw(ui.renderer(), &screen);
    EXPECT_EQ(art.loaded, (std::vector<std::string>{"ui/a.png"}));
    // No art is registered under this name, so the load fails. The attempt still enters `loaded`,
    // as name and palette joined by a bar, which lets the list below prove that two draws made one
    // attempt.
    one.image->setPreview("g/N", "g/g.pal");
    one.image->draw(ui.renderer(), &screen); // a failed preview is not tried again
    one.image->draw(ui.renderer(), &screen);
    // The same name as at the start, but the preview has replaced it in between, so this counts as
    // a change and loads a second time.
    one.image->setImage("ui/a.png");
    one.image->draw(ui.renderer(), &screen);
    EXPECT_EQ(art.loaded, (std::vector<std::string>{"ui/a.png", "g/N|g/g.pal", "ui/a.png"}));
    EXPECT_NE(one.image->texture, nullptr);

    // A missing file is tried (and reported) at every draw.
    testkit::LogCapture log;
    one.image->setFile("/nonexistent/picture.png");
    one.image->draw(ui.renderer(), &screen);
    // One draw may log the message more than once, so the test compares the counts before and
    // after the next draw instead of expecting an exact number.
    size_t once = log.count("UiImage: couldn't read /nonexistent/picture.png: ");
    EXPECT_GE(once, 1u);
    one.image->draw(ui.renderer(), &screen);
    EXPECT_GT(log.count("UiImage: couldn't read /nonexistent/picture.png: "), once);
    EXPECT_EQ(one.image->texture, nullptr);
}

TEST(UiImageStretch, TilesBetweenItsAnchors) {
    Ui ui;
    FakeArt art;
    art.picture("ui/tile.png", 16, 8);
    LytWriter lyt;
    lyt.element("left", "UIButton", LytWriter::box(10, 0, 20, 20), {{"id", "1"}})
        .element("right", "UIButton", LytWriter::box(70, 0, 20, 20), {{"id", "2"}})
        .element("strip", "UIImage", {{"normal", "ui/tile.png"}, {"anchor1", "1"}, {"anchor2", "2"}, {"y", "bottom"}})
        .element("backwards", "UIImage", {{"normal", "ui/tile.png"}, {"anchor1", "2"}, {"anchor2", "1"}});
    std::string text = lyt.text();
    UiLayout layout(new IniReader(text.data(), text.size()), &ui.resources);
    layout.draw(ui.renderer(), &screen);
    // Children are in name order: backwards, left, right, strip. That makes the strip number 3 and
    // "backwards" number 0.
    auto* strip = dynamic_cast<UiImage*>(layout.children[3].get());
    ASSERT_TRUE(strip && strip->name() == "strip");
    // The strip runs from the right edge of button 1 (10 + 20 = 30) to the left edge of button 2
    // (70), 40 wide. At the bottom of 300 rows an 8 pixel picture starts at 292. Tiles of 16 fill
    // it as 16 + 16 + 8.
    SDL_Rect expected{30, 292, 40, 8};
    SDL_Rect drawn = strip->bounds();
    EXPECT_TRUE(SDL_RectEquals(&drawn, &expected));
    std::vector<uint32_t> p = ui.canvas.pixels();
    EXPECT_EQ(blue(p[295 * 400 + 30]), 200);
    EXPECT_EQ(blue(p[295 * 400 + 69]), 200); // the last tile is cut at the strip's end
    EXPECT_EQ(blue(p[295 * 400 + 70]), 0);
    auto* backwards = dynamic_cast<UiImage*>(layout.children[0].get());
    ASSERT_TRUE(backwards && backwards->name() == "backwards");
    // With the anchors swapped, the span starts at the right edge 90 and ends at the left edge 10,
    // which makes the width negative.
    EXPECT_LT(backwards->bounds().w, 0);
    EXPECT_EQ(blue(p[4 * 400 + 50]), 0); // and draws nothing
}

TEST(UiStatusImageDraw, ThresholdsPickTheImageAndTheValueItsWidth) {
    Ui ui;
    FakeArt art;
    art.picture("low", 100, 10);
    art.picture("mid", 100, 10).colour = {0, 200, 0, 255};
    art.picture("high", 100, 10).colour = {200, 0, 0, 255};
    std::string text = LytWriter()
                           .element("bar", "UIStatusImage",
                                    {{"image", "low"},
                                     {"image", "mid"},
                                     {"image", "high"},
                                     {"transition", "30"},
                                     {"transition", "70"},
                                     {"x", "10"},
                                     {"y", "10"}})
                           .text();
    auto ini = layout(text);
    UiStatusImage bar(ini.get(), &ui.resources, "bar");
    // The transitions 30 and 70 split the values over three images: 29 takes the first, 50 the
    // second, 100 the third. The value is also the percentage of the width drawn: 50 of 100 pixels
    // from x = 10 lights 10 to 59. For 0 nothing is lit, written as -1.
    struct Case {
        int value, image, lastLit;
    } cases[] = {{50, 1, 10 + 49}, {100, 2, 10 + 99}, {0, 0, -1}, {29, 0, 10 + 28}};
    for (const Case& c : cases) {
        // Without this the full bar of value 100 would still be on the canvas when value 0 is
        // checked.
        ui.canvas.clear();
        bar.value = c.value;
        EXPECT_EQ(bar.chosenImage(), c.image) << c.value;
        bar.draw(ui.renderer(), &screen);
        std::vector<uint32_t> p = ui.canvas.pixels();
        int lastLit = -1;
        // Row 15 crosses the bar, which covers rows 10 to 19. The mask drops the alpha byte, so a
        // black pixel counts as unlit whatever its alpha.
        for (int x = 0; x < 400; ++x)
            if (p[15 * 400 + x] & 0xFFFFFF)
                lastLit = x;
        EXPECT_EQ(lastLit, c.lastLit) << c.value;
    }
}

} // namespace

} // namespace kx1
