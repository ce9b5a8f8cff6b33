/*
 * Packs one real PNG and one zero-length entry into an archive inside a temporary game folder,
 * then checks that HdArt::loadImage answers null until a resource manager is set and afterwards
 * yields a surface only for the entry that has content.
 */
#include "../foundation/ResourceFixtures.h"
#include "TestFiles.h"
#include "ZipWriter.h"
#include "assets/HdArtTools.h"

#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

namespace kx1 {

namespace {

TEST(HdArtImages, LoadImageReadsPicturesThroughTheResources) {
    testkit::TempDir dir;
    const std::filesystem::path game = dir / "game";
    std::filesystem::create_directories(game);
    SDL_Surface* picture = SDL_CreateRGBSurfaceWithFormat(0, 10, 6, 32, SDL_PIXELFORMAT_ABGR8888);
    ASSERT_EQ(IMG_SavePNG(picture, (dir / "p.png").string().c_str()), 0);
    SDL_FreeSurface(picture);
    const std::string png = testkit::readFile(dir / "p.png");
    testkit::writeFile(game / "zoo.ini", testkit::zooIni("."));
    testkit::writeZip(game / "hdartimages.kxd",
                      {{"objects/lamp/light/ne_0.png", png}, {"objects/lamp/light/ne_1.png", ""}});
    testkit::ScopedCwd cwd{game};
    testkit::LoadedResources loaded(game / "zoo.ini");

    EXPECT_EQ(HdArt::loadImage("objects/lamp/light/ne_0"), nullptr); // no manager set yet
    HdArt::setResources(&loaded.resources);
    SDL_Surface* image = HdArt::loadImage("objects/lamp/light/ne_0");
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->w, 10);
    EXPECT_EQ(image->h, 6);
    SDL_FreeSurface(image);
    EXPECT_EQ(HdArt::loadImage("objects/lamp/light/ne_1"), nullptr); // empty
    EXPECT_EQ(HdArt::loadImage("objects/lamp/light/ne_2"), nullptr); // missing
    // HdArt goes on using the pointer after setResources returns, and the manager belongs to a
    // local of this test, so the pointer is cleared before that local is destroyed.
    HdArt::setResources(nullptr);
}

} // namespace

} // namespace kx1
