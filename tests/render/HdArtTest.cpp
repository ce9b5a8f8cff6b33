// High-definition art: the folders of the switched-on mods and their lookup, the background loading with
// its time-outs, half-size pictures, and the finishing tool.

#include "render/HdArt.h"

#include "PngWriter.h"
#include "TestFiles.h"
#include "ZipWriter.h"
#include "foundation/ModLink.h"

#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <thread>

namespace kx1 {

namespace {

namespace fs = std::filesystem;

// A picture of one colour; `alpha` per column when given.
std::string png(int w, int h, uint8_t r, uint8_t g, uint8_t b, std::vector<uint8_t> alpha = {}) {
    std::vector<uint8_t> px(static_cast<size_t>(w) * h * 4);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            // Pixels are packed without row padding: in a picture 8 wide, (3, 2) is pixel 2 * 8 +
            // 3 = 19 and starts at byte 76.
            uint8_t* p = &px[(static_cast<size_t>(y) * w + x) * 4];
            p[0] = r, p[1] = g, p[2] = b;
            p[3] = alpha.empty() ? 255 : alpha[static_cast<size_t>(x)];
        }
    return testkit::pngFile(w, h, px);
}

// The surface is converted to one fixed format first, so the expected values do not depend on how
// it was stored. Rows are stepped by the pitch because they may be padded. On a little-endian
// machine opaque red reads 0xFF0000FF and opaque blue 0xFFFF0000.
uint32_t pixelAt(SDL_Surface* s, int x, int y) {
    SDL_Surface* c = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_ABGR8888, 0);
    uint32_t v = 0;
    std::memcpy(&v, static_cast<uint8_t*>(c->pixels) + y * c->pitch + x * 4, 4);
    SDL_FreeSurface(c);
    return v; // bytes R, G, B, A from the lowest
}

// Two mods with "hd" folders, and one in the working folder, switched on through the mods link.
class HdArtFolders : public ::testing::Test {
protected:
    void SetUp() override {
        // The hooks are shared by the whole process, so a copy is kept for TearDown. A test may
        // replace a hook again in between without saving it itself.
        saved = ModLink::hooks();
        ModLink::hooks().enabledFolders = [this] {
            return std::vector<std::string>{(dir / "mods/First").string(), (dir / "mods/Second").string(),
                                            (dir / "mods/NoArt").string()};
        };
        // First answers 0 and every other mod 2, so the compression a test sees tells which mod
        // decided it.
        ModLink::hooks().hdCompression = [](const std::string& mod) { return mod == "First" ? 0 : 2; };
        fs::create_directories(dir / "mods/NoArt");
    }
    void TearDown() override {
        cwd.reset(); // the working folder's "hd" is left before the last scan
        // The fixture's lambda captures this, so the old hooks go back before the rescan;
        // otherwise the scan would list the temporary mods again. The loaders are let go as well,
        // in case a failed assertion ended a test while they were held.
        ModLink::hooks() = saved;
        HdArt::holdLoaders(false);
        HdArt::rescan();
    }
    void put(const std::string& path, const std::string& bytes) {
        fs::create_directories((dir / path).parent_path());
        testkit::writeFile(dir / path, bytes);
    }

    testkit::TempDir dir;
    // Must be declared after dir, whose path it needs while being constructed. The pointer lets
    // TearDown leave the folder before the members are destroyed.
    std::unique_ptr<testkit::ScopedCwd> cwd = std::make_unique<testkit::ScopedCwd>(dir.path());
    testkit::ScopedEnv config{"KX1_CONFIG_PATH", (dir / "zoo.ini").string()};
    ModLink::Hooks saved;
};

// N_0 lies in both mods, N_1 in Second and the working folder, N_2 is corrupt in First but good in
// Second, and N_3 exists nowhere. Each copy has its own colour, so the pixel read back names the
// folder it came from.
TEST_F(HdArtFolders, FirstModWinsAndACorruptPictureEndsTheSearch) {
    const std::string walk = "animals/x/m/walk/";
    put("mods/First/hd/" + walk + "N_0.png", png(8, 4, 255, 0, 0));
    put("mods/Second/hd/" + walk + "N_0.png", png(8, 4, 0, 0, 255));
    put("mods/Second/hd/" + walk + "N_1.png", png(8, 4, 0, 0, 255));
    put("hd/" + walk + "N_1.png", png(8, 4, 0, 255, 0));
    put("mods/First/hd/" + walk + "N_2.png", "not a picture");
    put("mods/Second/hd/" + walk + "N_2.png", png(8, 4, 0, 0, 255));

    testkit::LogCapture log;
    HdArt::rescan();
    // The three are First, Second and the working folder's own "hd"; NoArt is switched on but has
    // no such folder and is not counted.
    EXPECT_TRUE(log.contains("[HdArt] 3 HD art folder(s) at work"));
    EXPECT_TRUE(HdArt::active());
    EXPECT_EQ(HdArt::compression(), 0); // the first mod's choice
    const std::string before = HdArt::summary();
    // The summary begins with a number, which atoi reads up to the first other character. Only its
    // growth is checked, because the count may already be above zero from earlier tests in the
    // process.
    const int found = std::atoi(before.c_str());

    SDL_Surface* first = HdArt::loadSurface(walk + "N_0");
    ASSERT_TRUE(first);
    EXPECT_EQ(pixelAt(first, 0, 0), 0xFF0000FFu);
    HdArt::freeSurface(first);
    SDL_Surface* modOverCwd = HdArt::loadSurface(walk + "N_1");
    ASSERT_TRUE(modOverCwd);
    EXPECT_EQ(pixelAt(modOverCwd, 0, 0), 0xFFFF0000u);
    HdArt::freeSurface(modOverCwd);

    log.clear();
    EXPECT_EQ(HdArt::loadSurface(walk + "N_2"), nullptr); // the good copy further down is not tried
    EXPECT_EQ(log.count("[HdArt] could not load"), 1u);
    EXPECT_EQ(HdArt::loadSurface(walk + "N_3"), nullptr);
    const std::string after = HdArt::summary();
    // Four loads were asked for but the number grows by three, while the name reported as last is
    // still that of the fourth, N_3.
    EXPECT_EQ(std::atoi(after.c_str()), found + 3) << after;
    EXPECT_NE(after.find("(last: " + walk + "N_3)"), std::string::npos) << after;
}

// Each archive has one good picture and one zero-length entry, the other way round in the two
// mods. N_0 must therefore come from Second in blue and N_1 from First in red, and an empty entry
// must not be logged as a failed load, unlike a corrupt file.
TEST_F(HdArtFolders, AnEmptyPackedEntryHoldsNoPictureAndALaterModsCopyIsUsed) {
    const std::string walk = "animals/x/m/walk/";
    fs::create_directories(dir / "mods/First/hd/animals");
    fs::create_directories(dir / "mods/Second/hd/animals");
    ASSERT_TRUE(testkit::writeZip(dir / "mods/First/hd/animals/x.kxd",
                                  {{walk + "N_0.png", ""}, {walk + "N_1.png", png(8, 4, 255, 0, 0)}}));
    ASSERT_TRUE(testkit::writeZip(dir / "mods/Second/hd/animals/x.kxd",
                                  {{walk + "N_0.png", png(8, 4, 0, 0, 255)}, {walk + "N_1.png", ""}}));
    HdArt::rescan();
    testkit::LogCapture log;
    SDL_Surface* later = HdArt::loadSurface(walk + "N_0");
    ASSERT_TRUE(later);
    EXPECT_EQ(pixelAt(later, 0, 0), 0xFFFF0000u);
    HdArt::freeSurface(later);
    SDL_Surface* first = HdArt::loadSurface(walk + "N_1");
    ASSERT_TRUE(first);
    EXPECT_EQ(pixelAt(first, 0, 0), 0xFF0000FFu);
    HdArt::freeSurface(first);
    EXPECT_FALSE(log.contains("could not load"));
    // The index follows the order of the mods, 0 for First and 1 for Second. The answer is the
    // path of the archive holding the picture, and is empty both for a zero-length entry and for a
    // name the archive lacks.
    EXPECT_EQ(HdArt::packedFolder(0, walk + "N_0.png"), "");
    EXPECT_EQ(HdArt::packedFolder(1, walk + "N_0.png"), (dir / "mods/Second/hd/animals/x.kxd").string());
    EXPECT_EQ(HdArt::packedFolder(0, walk + "N_9.png"), "");
}

TEST_F(HdArtFolders, WithoutFoldersNothingIsFoundOrCounted) {
    // This test puts no "hd" folder into the working folder either, so the scan finds nothing at
    // all.
    ModLink::hooks().enabledFolders = [this] { return std::vector<std::string>{(dir / "mods/NoArt").string()}; };
    testkit::LogCapture log;
    const int generation = HdArt::generation();
    HdArt::rescan();
    // The generation carries over from earlier scans, so it is compared with its value just
    // before: one rescan adds exactly one, even when no folder is found.
    EXPECT_EQ(HdArt::generation(), generation + 1);
    EXPECT_TRUE(log.contains("[HdArt] 0 HD art folder(s) at work"));
    EXPECT_FALSE(HdArt::active());
    // The hook would answer 2 for NoArt, so 1 shows that a mod without art has no say in the
    // compression.
    EXPECT_EQ(HdArt::compression(), 1);
    const std::string before = HdArt::summary();
    EXPECT_EQ(HdArt::loadSurface("animals/x/m/walk/N_0"), nullptr);
    EXPECT_EQ(HdArt::summary(), before);
}

TEST_F(HdArtFolders, SharpnessIsANumberFromZeroToTwo) {
    struct Case {
        const char* stored;
        float sharpness;
    };
    // Finite numbers are clamped to the range, 5 to 2 and -1 to 0. Text, nan and inf all give 0,
    // so inf is not clamped to the upper end.
    for (Case c : {Case{"5", 2.0f}, Case{"-1", 0.0f}, Case{"soft", 0.0f}, Case{"nan", 0.0f}, Case{"inf", 0.0f},
                   Case{"0.5", 0.5f}}) {
        testkit::writeFile(dir / "zoo.ini", std::string("[user]\nartsharpness=") + c.stored + "\n");
        HdArt::rescan();
        EXPECT_EQ(HdArt::sharpness(), c.sharpness) << c.stored;
    }
    // The variable takes effect even with the value "0". The file still holds 0.5 from the last
    // case, yet the answer becomes -1, which no stored value can give.
    testkit::ScopedEnv off{"KX_HD_NO_SHARPEN", "0"};
    HdArt::rescan();
    EXPECT_EQ(HdArt::sharpness(), -1.0f);
}

// Waits up to `seconds` for `done`; the loaders share the machine with the rest of the suite.
template <class F> bool waitFor(F done, int seconds = 10) {
    // Polls every 10 ms, so 10 seconds are at most 1000 sleeps. The condition is asked once more
    // at the end, so it must be repeatable, and one that comes true during the last sleep still
    // counts.
    for (int i = 0; i < seconds * 100 && !done(); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    return done();
}

TEST_F(HdArtFolders, LoadedPicturesAreKeptSixHundredFramesAndStaleRequestsGoAfterOneHundredTwenty) {
    put("mods/First/hd/animals/x/m/walk/N_0.png", png(256, 256, 40, 90, 200));
    HdArt::rescan();
    // The same picture stands for all four frames of the animation, so one file is enough and four
    // surfaces are expected back.
    const std::vector<std::string> frames(4, "animals/x/m/walk/N_0");
    const uint64_t base = 0x7EA0000000ull;

    // The request only queues the work and the picture arrives from a loader thread, so the test
    // has to wait before it starts counting frames.
    HdArt::lookFor(base, "N", 1, frames, 0);
    ASSERT_TRUE(waitFor([&] { return HdArt::hasFrame(base, "N", 1); }));
    // Each trim stands for one frame: after 600 the picture is still held, and the 601st drops it.
    // The hasFrame call in between does not extend its life.
    for (int i = 0; i < 600; ++i)
        HdArt::trim();
    EXPECT_TRUE(HdArt::hasFrame(base, "N", 1));
    HdArt::trim();
    EXPECT_FALSE(HdArt::hasFrame(base, "N", 1));
    std::vector<SDL_Surface*> taken;
    EXPECT_FALSE(HdArt::takeLoaded(base, "N", 1, taken));

    // With the loaders held, the stale request waits in the queue and is dropped once 120 frames pass without
    // it being asked for again, while the request asked for on every frame stays and loads once they go on.
    HdArt::holdLoaders(true);
    const uint64_t stale = base + 100;
    HdArt::lookFor(stale, "N", 1, frames, 0);
    // 121 rounds take the stale request one frame past its limit of 120. The other request is
    // renewed before every trim, so its age starts again each time.
    for (int i = 0; i < 121; ++i) {
        HdArt::lookFor(base + 140, "N", 1, frames, 0);
        HdArt::trim();
    }
    HdArt::holdLoaders(false);
    ASSERT_TRUE(waitFor([&] { return HdArt::hasFrame(base + 140, "N", 1); }, 120));
    // That something does not happen cannot be waited for, so the loaders get a little longer in
    // which a request wrongly left in the queue would show up.
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    EXPECT_FALSE(HdArt::hasFrame(stale, "N", 1));
    ASSERT_TRUE(HdArt::takeLoaded(base + 140, "N", 1, taken));
    ASSERT_EQ(taken.size(), 4u);
    EXPECT_EQ(HdArt::blocksOf(taken[0]), nullptr); // compression 0: no blocks
    // takeLoaded hands the surfaces over to the caller, who has to free them.
    HdArt::freeSurfaces(taken);
    // The loader's state outlives the test, so the whole range of keys is forgotten, which covers
    // base, base + 100 and base + 140.
    for (uint64_t i = 0; i <= 320; ++i)
        HdArt::forgetAnimation(base + i);
}

TEST(HdArtPictures, HalfSizeDropsTheOddRowAndColumnAndWeighsByAlpha) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 129, 65, 32, SDL_PIXELFORMAT_ABGR8888);
    SDL_FillRect(s, nullptr, SDL_MapRGBA(s->format, 200, 100, 50, 255));
    // A fully transparent 2x2 block keeps its plain average colour.
    const SDL_Rect clear{0, 0, 2, 2};
    SDL_FillRect(s, &clear, SDL_MapRGBA(s->format, 40, 80, 120, 0));
    SDL_Surface* half = HdArt::halfSize(s);
    ASSERT_TRUE(half);
    EXPECT_EQ(half->w, 64);
    EXPECT_EQ(half->h, 32);
    // Read from the top byte this is alpha 0, blue 120, green 80 and red 40. Weighing by an alpha
    // sum of zero would have nothing to divide by, so the colour comes from the plain average.
    EXPECT_EQ(pixelAt(half, 0, 0), 0x00785028u);
    // Blue 50, green 100 and red 200, fully opaque: averaging four equal pixels must not shift the
    // colour by rounding.
    EXPECT_EQ(pixelAt(half, 5, 5), 0xFF3264C8u);
    HdArt::freeSurface(half);
    SDL_FreeSurface(s);
}

// The tool pairs the native frames in "export" with upscaled pictures of the same file name and
// writes the results below "out/hd". It returns how many were finished and reports failures
// through the pointer.
class HdArtFinish : public ::testing::Test {
protected:
    void put(const std::string& folder, const std::string& file, const std::string& bytes) {
        fs::create_directories(dir / folder);
        testkit::writeFile(dir / folder / file, bytes);
    }
    int finish(const std::string& upscaled, int* failed) {
        return HdArt::finish((dir / "export").string(), (dir / upscaled).string(), (dir / "out/hd").string(), failed);
    }
    testkit::TempDir dir;
};

TEST_F(HdArtFinish, WholeMultiplesAreFinishedIntoTheirAnimationsFolder) {
    // Transparent left half, opaque right half.
    const std::vector<uint8_t> half{0, 0, 0, 0, 255, 255, 255, 255};
    put("export", "animals~x~m~walk~N_0.png", png(8, 4, 200, 100, 50, half));
    put("export", "animals~x~m~walk~N_1.png", png(8, 4, 200, 100, 50));
    put("export", "..~..~escape~N_0.png", png(8, 4, 200, 100, 50));
    put("export", "~N_0.png", png(8, 4, 200, 100, 50));
    put("up", "animals~x~m~walk~N_0.png", png(16, 8, 90, 90, 90));
    put("up", "animals~x~m~walk~N_1.png", png(24, 8, 90, 90, 90)); // 3x wide, 2x high
    put("up", "..~..~escape~N_0.png", png(16, 8, 90, 90, 90));
    put("up", "~N_0.png", png(16, 8, 90, 90, 90));

    testkit::LogCapture log;
    // Starts at -1 so that the 0 expected below proves finish has set it. Pictures left out are
    // not counted as failures.
    int failed = -1;
    EXPECT_EQ(finish("up", &failed), 1);
    EXPECT_EQ(failed, 0);
    EXPECT_TRUE(log.contains("[HdArt] animals/x/m/walk/N_1.png: 24x8 is not a whole multiple of 8x4 - left out"));
    EXPECT_EQ(log.count("left out"), 3u); // and the two names that leave the folder
    // Two levels up from out/hd is the temporary folder itself, and one level up is "out", so both
    // places are checked.
    EXPECT_FALSE(fs::exists(dir / "escape"));
    EXPECT_FALSE(fs::exists(dir / "out/escape"));
    EXPECT_FALSE(fs::exists("/N_0.png"));

    std::vector<std::string> written;
    // Everything below "out" is listed, so a stray or temporary file left behind would fail the
    // test too.
    for (const auto& e : fs::recursive_directory_iterator(dir / "out"))
        if (e.is_regular_file())
            written.push_back(fs::relative(e.path(), dir / "out").string());
    EXPECT_EQ(written, std::vector<std::string>{"hd/animals/x/m/walk/N_0.png"});

    // The native outline's alpha, and the native colours where the frame is opaque.
    SDL_Surface* out = IMG_Load((dir / "out/hd/animals/x/m/walk/N_0.png").string().c_str());
    ASSERT_TRUE(out);
    // At twice the size, columns 0 to 7 come from the transparent native columns 0 to 3. Only
    // alpha is compared there, since the colour under it cannot be seen. Column 15 comes from
    // native column 7 and must show 200, 100, 50 rather than the upscaled grey of 90.
    EXPECT_EQ(pixelAt(out, 0, 3) >> 24, 0u);
    EXPECT_EQ(pixelAt(out, 15, 3), 0xFF3264C8u);
    SDL_FreeSurface(out);

    // Only the file of the wrong size: nothing finished.
    put("bad", "animals~x~m~walk~N_1.png", png(24, 8, 90, 90, 90));
    EXPECT_EQ(finish("bad", &failed), 0);
}

} // namespace

} // namespace kx1
