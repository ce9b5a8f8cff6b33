// The lighting gallery's choices: which catalogue items it photographs, where they stand, the map they need,
// and the names of its pictures.

#include "checks/lighting/LightingGallery.h"

#include "render/RenderScale.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <set>

namespace kx1 {

namespace {

using namespace LightingGallery;

TEST(LightingGallery, CandidatesBeginWithThePrefixAndContainTheFilterAnywhere) {
    const std::vector<std::string> names = {"scenery/building/restrant.ai", "scenery/other/lamp.ai",
                                            "scenery/building/junrest.ai",  "scenery/building/carousal.ai",
                                            "scenery/building/restrant.ai", "Scenery/building/zrest.ai"};
    EXPECT_EQ(candidates(names, "scenery/building/", ""),
              (std::vector<std::string>{"scenery/building/carousal.ai", "scenery/building/junrest.ai",
                                        "scenery/building/restrant.ai"}));
    EXPECT_EQ(candidates(names, "scenery/building/", "rest"),
              (std::vector<std::string>{"scenery/building/junrest.ai", "scenery/building/restrant.ai"}));
    EXPECT_EQ(candidates(names, "scenery/building/", "REST"), std::vector<std::string>{});
    EXPECT_EQ(candidates(names, "scenery/", "lamp").size(), 1u);
    EXPECT_TRUE(candidates(names, "none/", "").empty());
}

TEST(LightingGallery, RowsOfTwelveFourteenTilesApartWithAFreeRowAround) {
    for (auto [n, height] : {std::pair{0, 42}, {1, 42}, {12, 42}, {13, 56}, {24, 56}, {25, 70}})
        EXPECT_EQ(mapHeight(n), height) << n;
    for (auto [i, x, y] : {std::tuple{0, 14.5f, 14.5f}, {11, 168.5f, 14.5f}, {12, 14.5f, 28.5f}, {25, 28.5f, 42.5f}}) {
        EXPECT_FLOAT_EQ(cell(i).x, x) << i;
        EXPECT_FLOAT_EQ(cell(i).y, y) << i;
    }
    EXPECT_LT(cell(11).x, float(kMapWidth));
}

TEST(LightingGallery, PicturesAreNamedByTheWholeNameTurnAndTimeOfDay) {
    EXPECT_STREQ(timeWord(9.0), "morning");
    EXPECT_STREQ(timeWord(16.5), "afternoon");
    EXPECT_STREQ(timeWord(12.0), "afternoon");
    EXPECT_STREQ(timeWord(0.0), "night");
    // Two items of one file stem, and two names that come out alike once made file-safe, keep pictures apart.
    const std::vector<std::string> stems =
        pictureStems({"scenery/building/carousal.ai", "scenery/other/carousal.ai", "a/b.ai", "a_b.ai"});
    EXPECT_EQ(stems, (std::vector<std::string>{"scenery_building_carousal.ai", "scenery_other_carousal.ai", "a_b.ai",
                                               "a_b.ai-2"}));
    EXPECT_EQ(pictureName(stems[0], 2, 0.0), "scenery_building_carousal.ai-r2-night.png");
    std::set<std::string> all;
    for (const std::string& stem : stems)
        for (int turn = 0; turn < 4; ++turn)
            for (double hour : kHours)
                all.insert(pictureName(stem, turn, hour));
    EXPECT_EQ(all.size(), 4u * 12);
    EXPECT_EQ(scenePicture(0, 8.0), "/scene/r0-08.0.png");
    EXPECT_EQ(scenePicture(3, 16.0), "/scene/r3-16.0.png");
}

// The read-back over outputs of several sizes: the crop needs an output that holds it, and the scene's whole
// frame an output of exactly its size, so a picture never keeps pixels of another frame.
TEST(LightingGallery, PicturesAreReadOnlyFromOutputsThatHoldThem) {
    struct Case {
        int w, h;
        bool crop, whole;
    };
    for (const Case& c : {Case{1280, 720, true, true},
                          {1282, 720, true, false},
                          {1280, 722, true, false},
                          {919, 720, false, false},
                          {1280, 479, false, false}}) {
        SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, c.w, c.h, 32, SDL_PIXELFORMAT_ARGB8888);
        SDL_Renderer* renderer = RenderScale::createSoftwareRenderer(surface);
        SDL_SetRenderDrawColor(renderer, 10, 20, 30, 255);
        SDL_RenderClear(renderer);
        SDL_Surface* crop = SDL_CreateRGBSurfaceWithFormat(0, kPictureW, kPictureH, 32, SDL_PIXELFORMAT_ABGR8888);
        SDL_Surface* frame = SDL_CreateRGBSurfaceWithFormat(0, kFrameW, kFrameH, 32, SDL_PIXELFORMAT_ABGR8888);
        EXPECT_EQ(readPicture(renderer, kCrop, crop, false), c.crop) << c.w << "x" << c.h;
        EXPECT_EQ(readPicture(renderer, {0, 0, kFrameW, kFrameH}, frame, true), c.whole) << c.w << "x" << c.h;
        if (c.crop) { // bytes R, G, B, A
            EXPECT_EQ(static_cast<const uint8_t*>(crop->pixels)[0] + 0, 10);
        }
        EXPECT_FALSE(readPicture(renderer, kCrop, frame, false)) << "a picture of another size";
        SDL_FreeSurface(frame);
        SDL_FreeSurface(crop);
        RenderScale::destroyRenderer(renderer);
        SDL_FreeSurface(surface);
    }
}

} // namespace

} // namespace kx1
