// The lighting video stream on small software outputs: the header line, the frames' bytes in B, G, R, A order,
// odd sizes refused or kept by the variant, and the caption rendered once per text.

#include "checks/lighting/LightingVideo.h"

#include "TestFiles.h"
#include "render/RenderScale.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

namespace kx1 {

namespace {

// Gives the video stream a software renderer over a small 32-bit surface and a temporary file,
// then compares the bytes that arrive in the file. A test fills the picture, writes a frame and
// reads the file back. The stream borrows the renderer and the file, so the tests declare the
// output first: it is then destroyed after the stream.
struct Output {
    Output(int w, int h) {
        surface = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
        renderer = RenderScale::createSoftwareRenderer(surface);
        file = std::tmpfile();
    }
    ~Output() {
        // The renderer goes before the surface, because it draws into that surface's pixels.
        RenderScale::destroyRenderer(renderer);
        SDL_FreeSurface(surface);
        std::fclose(file);
    }
    // Flushes, then reads from the start to the end of the file, so it can be called more than
    // once and gives the full contents each time.
    std::string written() const {
        std::fflush(file);
        std::string bytes;
        std::rewind(file);
        // The character is kept in an int so that byte 255, the alpha of the filled pixels, is not
        // taken for EOF.
        for (int c; (c = std::fgetc(file)) != EOF;)
            bytes.push_back(char(c));
        return bytes;
    }
    void fill(Uint8 r, Uint8 g, Uint8 b) {
        SDL_SetRenderDrawColor(renderer, r, g, b, 255);
        SDL_RenderClear(renderer);
    }
    SDL_Surface* surface;
    SDL_Renderer* renderer;
    std::FILE* file;
};

TEST(LightingVideo, ThreeFramesOfASixByFourOutput) {
    Output o(6, 4);
    LightingVideoVariant overview;
    overview.refuseOddSize = true;
    LightingVideoStream stream(o.renderer, nullptr, overview, o.file);
    ASSERT_TRUE(stream.startVideoStream(3));
    const Uint8 colours[3][3] = {{10, 20, 30}, {200, 0, 7}, {1, 2, 3}};
    for (int i = 0; i < 3; ++i) {
        o.fill(colours[i][0], colours[i][1], colours[i][2]);
        EXPECT_TRUE(stream.writeVideoFrame(i));
    }
    stream.finish();
    const std::string header = "\nKX_LIGHTING_FRAMES 6 4 24 3\n";
    std::string expected = header;
    // Each frame is 6 x 4 = 24 pixels of 4 bytes, 96 in all. The colour 10, 20, 30 must arrive as
    // 30, 20, 10, 255.
    for (const auto& c : colours)
        for (int p = 0; p < 24; ++p)
            expected += std::string{char(c[2]), char(c[1]), char(c[0]), char(255)};
    EXPECT_EQ(o.written(), expected);
    EXPECT_EQ(o.written().size(), header.size() + 3 * 96);
}

TEST(LightingVideo, OddSizesAreRefusedOnlyWhereTheFilmSaysSo) {
    for (bool refuse : {true, false}) {
        Output o(5, 4);
        LightingVideoVariant variant;
        variant.refuseOddSize = refuse;
        LightingVideoStream stream(o.renderer, nullptr, variant, o.file);
        EXPECT_EQ(stream.startVideoStream(2), !refuse);
        if (refuse) {
            EXPECT_FALSE(stream.writeVideoFrame(0)); // nothing started, nothing written
            EXPECT_EQ(o.written(), "");
        } else {
            EXPECT_TRUE(stream.writeVideoFrame(0));
            // One frame of 5 x 4 pixels is 80 bytes; the header already announces 2 frames, though
            // only one is written.
            EXPECT_EQ(o.written().size(), std::string("\nKX_LIGHTING_FRAMES 5 4 24 2\n").size() + 80);
        }
    }
}

TEST(LightingVideo, ACaptionIsRenderedOncePerTextAndFramesWithoutOneStillGoOut) {
    Output o(8, 4);
    LightingVideoStream stream(o.renderer, nullptr, {}, o.file);
    ASSERT_TRUE(stream.startVideoStream(3));
    for (const char* caption : {"noon", "noon", "dusk"}) {
        o.fill(0, 0, 0);
        stream.drawReviewCaption(caption); // no fonts: the frame goes uncaptioned
        EXPECT_TRUE(stream.writeVideoFrame(0));
    }
    // Three calls with two different texts: the second noon reuses the first. The count rises even
    // though no caption can be drawn here.
    EXPECT_EQ(stream.captionRenders(), 2);
    EXPECT_EQ(o.written().size(), std::string("\nKX_LIGHTING_FRAMES 8 4 24 3\n").size() + 3 * 128);
}

} // namespace

} // namespace kx1
