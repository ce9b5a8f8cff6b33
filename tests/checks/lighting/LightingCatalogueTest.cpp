// The lighting catalogue's tables and images: the CSV field forms, the frames chosen of an animation and the
// images and rows written for views and textures.

#include "checks/lighting/LightingCatalogue.h"

#include "../../assets/AnimationFixtures.h"
#include "TestFiles.h"

#include <SDL_image.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>

namespace kx1 {

namespace {

namespace fs = std::filesystem;
using namespace LightingCatalogue;

// The newline that ends the last row adds no empty entry, so the size of the result is the number
// of rows written.
std::vector<std::string> rowsOf(const std::string& text) {
    std::vector<std::string> rows;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        rows.push_back(line);
    return rows;
}

// A field is quoted even when it is empty or plain, and a quote inside it is doubled.
TEST(LightingCatalogueFields, QuotingJoiningAndSafeNames) {
    const struct {
        std::string text, quoted;
    } quoted[] = {{"a\"b", "\"a\"\"b\""}, {"", "\"\""}, {"a,b", "\"a,b\""}, {"plain", "\"plain\""}};
    for (const auto& c : quoted)
        EXPECT_EQ(csvQuoted(c.text), c.quoted) << c.text;
    // Pairs come out ordered by key, whatever order they were given in. A semicolon inside a value
    // is not escaped, as the next case shows, so the joined text cannot always be split back into
    // its pairs.
    EXPECT_EQ(joinKeyValues({{"walk", "w"}, {"idle", "i"}}), "idle=i;walk=w");
    EXPECT_EQ(joinKeyValues({{"idle", "a;b"}}), "idle=a;b");
    EXPECT_EQ(joinKeyValues({}), "");
    // Letters, digits, underscore and hyphen stay; each other byte becomes one underscore. The
    // accented letter is two bytes in UTF-8 and so leaves two. Dots and slashes are replaced too,
    // which turns a whole resource path into a single folder name.
    const struct {
        std::string text, safe;
    } safe[] = {{"terrain-id:3", "terrain-id_3"},
                {"scenery/building/helibase.ai", "scenery_building_helibase_ai"},
                {"a b\\c\xc3\xa9", "a_b_c__"},
                {"Keep_9-x", "Keep_9-x"}};
    for (const auto& c : safe)
        EXPECT_EQ(LightingCatalogue::fileSafeName(c.text), c.safe) << c.text;
    EXPECT_EQ(lowerSlashes("Objects\\Restrant\\Used.ani"), "objects/restrant/used.ani");
}

TEST(LightingCatalogueFields, FramesChosenOfAnAnimation) {
    const struct {
        int frames;
        const char* resource;
        const char* state;
        std::vector<int> chosen;
    } cases[] = {
        {0, "a.ai", "walk", {0}},
        {1, "a.ai", "walk", {0}},
        {2, "a.ai", "walk", {0, 1}},
        {3, "a.ai", "walk", {0, 1, 2}},
        {4, "a.ai", "walk", {0, 2, 3}},
        {9, "a.ai", "walk", {0, 4, 8}},
        {4, "a.ai", "camera", {0, 1, 2, 3}},
        {3, "a.ai", "fencezap", {0, 1, 2}},
        {3, "a.ai", "animal_test_fence", {0, 1, 2}},
        {5, "scenery/building/helibase.ai", "used", {0, 1, 2, 3, 4}},
        {5, "x/xmastree.ai", "idle", {0, 1, 2, 3, 4}},
        {5, "x/xmastree.aix", "idle", {0, 2, 4}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(chosenFrames(c.frames, c.resource, c.state), c.chosen) << c.frames << " " << c.state;
}

class CatalogueImages : public ::testing::Test {
protected:
    // All four views are built from the same four frames. Four is the smallest count where the
    // usual choice leaves a frame out, so a three-frame export can be told from a full one.
    void SetUp() override {
        out = dir.path().string();
        palette = animtest::ramp();
        std::vector<testkit::ArtFrame> frames;
        for (int i = 0; i < 4; ++i)
            frames.push_back(animtest::solid(6, 5, 10 + i, 3, 4));
        std::vector<std::pair<std::string, AniFile::Direction*>> views;
        for (const char* view : {"NE", "SE", "SW", "NW"})
            views.push_back({view, animtest::direction(frames, &palette)});
        walk = animtest::animation(views);
    }
    // Each call starts with its counters at zero, but the two streams belong to the fixture, so
    // rows written through any export collect in the same place.
    CatalogueExport state() { return {nullptr, canvas.renderer, out, assets, images}; }

    animtest::Canvas canvas{32, 32};
    testkit::TempDir dir;
    std::string out;
    // Its address is handed to each direction of the animation. Declared before walk, it is
    // destroyed after it.
    Pallet palette;
    std::unique_ptr<Animation> walk;
    std::ostringstream assets, images;
};

// Four views with frames 0, 2 and 3 make 12 images; the camera state takes all four frames and
// makes 16.
TEST_F(CatalogueImages, AFourFrameWalkGivesTwelveImagesAndTheCameraSixteen) {
    CatalogueExport e = state();
    exportAnimationViews(e, "guests/man", "walk", walk.get());
    std::vector<std::string> rows = rowsOf(images.str());
    ASSERT_EQ(rows.size(), 12u);
    EXPECT_EQ(e.exported, 12);
    EXPECT_EQ(e.missing, 0);
    // The rows must come view by view in this order, with the frames rising inside each view. Each
    // text is also the file name without its extension: two letters of view, a hyphen, then the
    // frame.
    const char* expected[] = {"NE-0", "NE-2", "NE-3", "SE-0", "SE-2", "SE-3",
                              "SW-0", "SW-2", "SW-3", "NW-0", "NW-2", "NW-3"};
    for (size_t i = 0; i < rows.size(); ++i) {
        const std::string dirText = std::string(expected[i]).substr(0, 2), frame = std::string(expected[i]).substr(3);
        // The resource and state are quoted, but the view, the frame and the animation's frame
        // count of 4 are not.
        EXPECT_EQ(rows[i].rfind("\"guests/man\",\"walk\"," + dirText + "," + frame + ",4,", 0), 0u) << rows[i];
        EXPECT_NE(rows[i].find(",\"art/guests_man/walk/" + std::string(expected[i]) + ".png\""), std::string::npos)
            << rows[i];
        SDL_Surface* png =
            IMG_Load((fs::path(out) / ("art/guests_man/walk/" + std::string(expected[i]) + ".png")).c_str());
        ASSERT_NE(png, nullptr) << expected[i];
        // The frame's lighting surface as it stands.
        const SDL_Surface* frameSurface = walk->lightingFrame(CompassDirection::NE, 0).surface;
        // One frame can stand for all twelve pictures, since the views share the same frames of
        // equal size.
        ASSERT_NE(frameSurface, nullptr);
        EXPECT_EQ(png->w, frameSurface->w);
        EXPECT_EQ(png->h, frameSurface->h);
        SDL_FreeSurface(png);
    }
    // The same export is used again, so the rows and the counter add up: 12, then 28, then 44
    // after the helibase.
    exportAnimationViews(e, "guests/man", "camera", walk.get());
    EXPECT_EQ(rowsOf(images.str()).size(), 12u + 16u);
    exportAnimationViews(e, "scenery/building/helibase.ai", "used", walk.get());
    EXPECT_EQ(e.exported, 12 + 16 + 16);
}

// Missing art is counted once per call, not once per view, and leaves no row. Even the top art
// folder is absent, so it must not be made before there is a picture to put in it.
TEST_F(CatalogueImages, NullArtCountsOneMissingAndMakesNoFolder) {
    CatalogueExport e = state();
    exportAnimationViews(e, "fences/wood.ai", "gate", nullptr);
    exportTextureImage(e, "terrain-id:12", "texture", nullptr);
    EXPECT_EQ(e.missing, 2);
    EXPECT_EQ(e.exported, 0);
    EXPECT_FALSE(fs::exists(fs::path(out) / "art"));
    EXPECT_EQ(images.str(), "");
}

// The texture is 64 wide and the canvas only 32, so the picture cannot simply be read off the
// canvas.
TEST_F(CatalogueImages, ATextureIsCapturedAtItsSizeAndTheRendererPutBack) {
    SDL_Surface* source = animtest::surfaceOf(64, 32, std::vector<uint32_t>(64 * 32, 0xFF2040C0u));
    SDL_Texture* texture = SDL_CreateTextureFromSurface(canvas.renderer, source);
    SDL_FreeSurface(source);
    ASSERT_NE(texture, nullptr);
    // With this small viewport and clip and a scale of 2 in force, a capture that kept them would
    // be cropped or stretched.
    const SDL_Rect viewport{2, 3, 20, 10}, clip{1, 1, 5, 5};
    RenderScale::setScale(canvas.renderer, 2, 2);
    RenderScale::setViewport(canvas.renderer, &viewport);
    RenderScale::setClipRect(canvas.renderer, &clip);
    // The values are read back after being set, so the comparison at the end is with what the
    // renderer reports, not with the rectangles passed in.
    SDL_Rect v0{}, c0{};
    RenderScale::getViewport(canvas.renderer, &v0);
    RenderScale::getClipRect(canvas.renderer, &c0);

    CatalogueExport e = state();
    exportTextureImage(e, "terrain-id:12", "texture", texture);
    // A texture has no views or animation, so its row says tile, frame 0 of 1.
    EXPECT_EQ(images.str(), "\"terrain-id:12\",\"texture\",tile,0,1,0,0,0,\"art/terrain-id_12/texture.png\"\n");
    EXPECT_EQ(e.exported, 1);
    SDL_Surface* png = IMG_Load((fs::path(out) / "art/terrain-id_12/texture.png").c_str());
    ASSERT_NE(png, nullptr);
    EXPECT_EQ(png->w, 64);
    EXPECT_EQ(png->h, 32);
    // A loaded PNG can have another pixel layout, so it is converted to a fixed one before a pixel
    // is compared with the fill value.
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(png, SDL_PIXELFORMAT_ABGR8888, 0);
    EXPECT_EQ(animtest::pixel(rgba, 10, 10), 0xFF2040C0u);
    SDL_FreeSurface(rgba);
    SDL_FreeSurface(png);

    SDL_Rect v{}, c{};
    float sx = 0, sy = 0;
    RenderScale::getViewport(canvas.renderer, &v);
    RenderScale::getClipRect(canvas.renderer, &c);
    RenderScale::getScale(canvas.renderer, &sx, &sy);
    EXPECT_EQ(RenderScale::getRenderTarget(canvas.renderer), nullptr);
    EXPECT_TRUE(RenderScale::clipEnabled(canvas.renderer));
    EXPECT_TRUE(SDL_RectEquals(&v, &v0)) << v.x << " " << v.y << " " << v.w << " " << v.h;
    EXPECT_TRUE(SDL_RectEquals(&c, &c0)) << c.x << " " << c.y << " " << c.w << " " << c.h;
    EXPECT_EQ(sx, 2);
    EXPECT_EQ(sy, 2);

    // A picture that cannot be written is missing from the catalogue.
    testkit::writeFile(fs::path(out) / "art/terrain-id_13", "a file where the folder goes");
    // A plain file stands where the folder must go, so creating the folder throws, and the
    // exception reaches the caller.
    EXPECT_THROW(exportTextureImage(e, "terrain-id:13", "texture", texture), fs::filesystem_error);
    // Here a folder takes the picture's own name, so only the write fails. That is counted as
    // missing without a throw; the count of 1 also shows that the throwing call before it added
    // nothing.
    fs::create_directories(fs::path(out) / "art/terrain-id_14/texture.png");
    exportTextureImage(e, "terrain-id:14", "texture", texture);
    EXPECT_EQ(e.missing, 1);
    EXPECT_EQ(e.exported, 1);
    SDL_DestroyTexture(texture);
}

} // namespace

} // namespace kx1
