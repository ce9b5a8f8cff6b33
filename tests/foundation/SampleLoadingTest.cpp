// The loading job and the item catalogue on the sample game folder, as start-up runs them.

#include "ResourceFixtures.h"
#include "SampleGameCopy.h"
#include "foundation/ItemCatalog.h"
#include "foundation/KxdFile.h"
#include "foundation/LanguageTexts.h"
#include "foundation/PalletManager.h"
#include "foundation/Paths.h"
#include "render/ArtScaler.h"
#include "render/TextureTags.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <future>
#include <vector>

namespace kx1 {

namespace {

// Each log line with the loading progress at the moment it was written.
class ProgressLog {
public:
    // SDL has one log output function per process, so the previous one is kept and put back by the
    // destructor. SDL holds a pointer to this object meanwhile, so it must stay where it is.
    explicit ProgressLog(const float* progress) : progress_(progress) {
        SDL_LogGetOutputFunction(&oldFn_, &oldData_);
        SDL_LogSetOutputFunction(&ProgressLog::output, this);
    }
    ~ProgressLog() { SDL_LogSetOutputFunction(oldFn_, oldData_); }
    // The progress when the first line starting with `start` was written; -1 when none was.
    float at(const std::string& start) const {
        // rfind with position 0 can match only at the beginning of the line, which makes it a
        // prefix test. Lines are searched in the order written, so the first match wins.
        for (const auto& [line, progress] : lines)
            if (line.rfind(start, 0) == 0)
                return progress;
        return -1;
    }

    std::vector<std::pair<std::string, float>> lines;

private:
    // SDL calls a plain function, so this one is static and gets its object back through the user
    // data pointer.
    static void output(void* self, int, SDL_LogPriority, const char* message) {
        auto* log = static_cast<ProgressLog*>(self);
        // The progress belongs to the caller and is sampled as the message arrives. atomic_ref
        // makes this one read atomic although the variable is an ordinary float.
        log->lines.emplace_back(message, std::atomic_ref<const float>(*log->progress_).load());
    }
    const float* progress_;
    SDL_LogOutputFunction oldFn_ = nullptr;
    void* oldData_ = nullptr;
};

// Copies the sample game once for the suite, while each test gets its own user folder, mod
// switches and environment.
struct SampleLoading : ::testing::Test {
    static void SetUpTestSuite() {
        folder = new testkit::TempDir;
        std::string error;
        ASSERT_TRUE(testkit::copySampleGame(game(), &error)) << error;
    }
    static void TearDownTestSuite() {
        delete folder;
        folder = nullptr;
    }
    // Static, because SetUpTestSuite needs the path before any fixture object exists.
    static std::filesystem::path game() { return *folder / "game"; }
    void SetUp() override {
        // SetUp runs after the members are built, so the paths are worked out with the current
        // directory and the environment already in place.
        ASSERT_TRUE(Paths::init());
        forgetLooseFiles();
    }
    // The setting is process-wide, so it is put back to true for whichever test runs next.
    void TearDown() override { KxdFile::setEndOnOpenFailure(true); }

    static testkit::TempDir* folder;
    testkit::TempDir user;
    testkit::ScopedCwd cwd{game()};
    testkit::SwitchedOnMods mods{user / "mods.cfg", game() / "mods", {}};
    testkit::ScopedEnv configPath{"KX1_CONFIG_PATH", std::nullopt};
    // LC_ALL and LC_MESSAGES take precedence over LANG, so both are cleared to let the fixed LANG
    // below decide, whatever the locale of the machine.
    testkit::ScopedEnv all{"LC_ALL", std::nullopt};
    testkit::ScopedEnv messages{"LC_MESSAGES", std::nullopt};
    testkit::ScopedEnv lang{"LANG", "C.UTF-8"};
};
testkit::TempDir* SampleLoading::folder = nullptr;

TEST_F(SampleLoading, TheJobReportsEachStepAndReadsEveryLanguageLibrary) {
    Config config("zoo.ini");
    ResourceManager r(&config);
    float progress = 0;
    std::atomic<bool> done{false};
    {
        // The block limits how long log lines are captured; the steps run one at a time further
        // down are not recorded.
        ProgressLog log(&progress);
        r.load(&progress, &done);
        EXPECT_FLOAT_EQ(log.at("Loading resource map..."), 0);
        // The map is done at 33; each of the two libraries then takes half the way to 66.
        EXPECT_FLOAT_EQ(log.at("Loading resource map done"), 33);
        EXPECT_FLOAT_EQ(log.at("Loading strings from " + Paths::gameFolder() + "lang0.dll"), 33);
        // The line is written as the second library begins: 33 + (66 - 33) / 2 = 49.5.
        EXPECT_FLOAT_EQ(log.at("Loading strings from " + Paths::gameFolder() + "lang200.dll"), 49.5f);
        size_t libraries = 0;
        // Adding up the comparisons counts the matching lines, which at() cannot do because it
        // stops at the first.
        for (const auto& [line, value] : log.lines)
            libraries += line.rfind("Loading strings from ", 0) == 0;
        EXPECT_EQ(libraries, 2u);
    }
    EXPECT_FLOAT_EQ(progress, 100);
    EXPECT_TRUE(done);

    // The steps of the job one at a time: the strings end at 66, the palettes at 100.
    ResourceManager steps(&config);
    float stepProgress = 0;
    steps.loadResourceMap(&stepProgress, 33);
    EXPECT_FLOAT_EQ(stepProgress, 33);
    steps.loadStrings(&stepProgress, 66);
    EXPECT_FLOAT_EQ(stepProgress, 66);
    steps.loadPalettes(&stepProgress, 100);
    EXPECT_FLOAT_EQ(stepProgress, 100);

    // lang200.dll replaces the base texts it has, except with its empty string.
    EXPECT_EQ(r.getString(7110), "New Zoo (expansion)");
    EXPECT_EQ(r.getString(7111), "Scenarios");
    EXPECT_EQ(r.getString(7115), "Credits");
    EXPECT_EQ(languageText("SAMPLE_STORY"),
              "\xe2\x80\x9cWelcome to the sample zoo.\xe2\x80\x9d\nBuild paths, buy a few "
              "animals and keep your guests happy \xe2\x80\x93 the rest is up to you.\n");
    EXPECT_EQ(languageText("SAMPLE_EXPANSION"), "Tanks and dinosaurs are ready for your zoo.\n");

    // The small surface exists just to give a software renderer something to draw on, so no window
    // is needed. The picture's size is queried from the texture and does not depend on it.
    SDL_Surface* target = SDL_CreateRGBSurfaceWithFormat(0, 8, 8, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(target);
    SDL_Texture* picture = r.loadingBitmap(renderer);
    ASSERT_NE(picture, nullptr);
    int w = 0, h = 0;
    SDL_QueryTexture(picture, nullptr, nullptr, &w, &h);
    EXPECT_EQ(w, 800);
    EXPECT_EQ(h, 600);
    // A texture has to go before its renderer, and the renderer before the surface it draws into.
    SDL_DestroyTexture(picture);
    SDL_DestroyRenderer(renderer);
    SDL_FreeSurface(target);

    // A reload runs the job's steps again from 0 and keeps the texts.
    EXPECT_TRUE(r.reload());
    EXPECT_EQ(r.getString(7110), "New Zoo (expansion)");
}

// The loading picture's texture as its pixels and factor tag, drawn 1:1 by a software renderer.
struct PictureBytes {
    std::vector<uint32_t> pixels;
    int w = 0, h = 0, factor = 0;
    // Equality covers the pixels, both sizes and the factor, so two pictures that look alike but
    // carry different factor tags are unequal.
    bool operator==(const PictureBytes&) const = default;
};

PictureBytes textureBytes(const std::function<SDL_Texture*(SDL_Renderer*)>& make) {
    PictureBytes out;
    // The target holds an 800 by 600 picture at factor 2 exactly. Anything larger would be cut off
    // at its edges.
    SDL_Surface* target = SDL_CreateRGBSurfaceWithFormat(0, 1600, 1200, 32, SDL_PIXELFORMAT_ABGR8888);
    SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(target);
    // When make returns null the result stays empty with width 0, which callers use to recognise a
    // missing picture.
    if (SDL_Texture* t = make(renderer)) {
        SDL_QueryTexture(t, nullptr, nullptr, &out.w, &out.h);
        out.factor = textureFactor(t);
        // Without blending, the texture's colour and alpha are copied as they are instead of being
        // mixed with the empty target.
        SDL_SetTextureBlendMode(t, SDL_BLENDMODE_NONE);
        SDL_Rect at{0, 0, out.w, out.h};
        SDL_RenderCopy(renderer, t, nullptr, &at);
        SDL_DestroyTexture(t);
        const auto* p = static_cast<const uint32_t*>(target->pixels);
        // The whole target is copied, not just the part the picture covers. All results therefore
        // have 1600 * 1200 pixels, with the size fields telling small pictures apart.
        out.pixels.assign(p, p + static_cast<size_t>(target->w) * target->h);
    }
    SDL_DestroyRenderer(renderer);
    SDL_FreeSurface(target);
    return out;
}

PictureBytes loadingTexture(ResourceManager& r) {
    return textureBytes([&](SDL_Renderer* renderer) { return r.loadingBitmap(renderer); });
}

PictureBytes imageTexture(ResourceManager& r, const std::string& name) {
    return textureBytes([&](SDL_Renderer* renderer) { return r.getTexture(renderer, name, true, 0, false); });
}

TEST_F(SampleLoading, TheLoadingPictureEnlargedAheadIsTheOneTheLoadingScreenMakes) {
    Config config("zoo.ini");
    // The scaler's settings are global and decide what the reference picture below looks like, so
    // they are set first and switched off again at the end.
    ArtScaler::init(ArtScaler::Fsr, 2, 0.2f);
    ResourceManager r(&config);
    const PictureBytes usual = loadingTexture(r);
    // The 800 pixel wide picture doubled; a mismatch here would mean the scaler was not in effect
    // and the comparisons below proved little.
    ASSERT_EQ(usual.w, 1600);
    EXPECT_EQ(usual.factor, 2);

    // Made ahead with the run's settings, and with settings the run did not take (then made as usual).
    const struct {
        int mode, factor;
        float sharpness;
    } ahead[] = {
        {ArtScaler::Fsr, 2, 0.2f}, {ArtScaler::Fsr, 2, 0.5f}, {ArtScaler::Fsr, 3, 0.2f}, {ArtScaler::Mmpx, 2, 0.2f}};
    for (const auto& a : ahead) {
        // The first set of values matches the run. The others differ in sharpness, factor and mode
        // in turn, and a picture prepared with them must not be handed out. loadingTexture asks
        // for the picture in each round, so the next one starts anew.
        r.prepareLoadingPicture(a.mode, a.factor, a.sharpness);
        EXPECT_TRUE(loadingTexture(r) == usual) << a.mode << " x" << a.factor << " " << a.sharpness;
    }
    // One left untaken is freed with the resources.
    r.prepareLoadingPicture(ArtScaler::Fsr, 2, 0.2f);
    ArtScaler::init(ArtScaler::Off, 1, 0.2f);
}

TEST_F(SampleLoading, ImagesPreparedAheadAreTheOnesGetTextureMakes) {
    Config config("zoo.ini");
    ArtScaler::init(ArtScaler::Fsr, 2, 0.2f);
    ResourceManager r(&config);
    float progress = 0;
    // The done flag is optional; null is passed when nobody waits for it.
    r.load(&progress, nullptr);
    const std::string background = "ui/startup/backgrnd.bmp", panel = "ui/startup/panel.bmp";
    // The reference pictures are taken before anything is prepared, so they come from the ordinary
    // path.
    const PictureBytes usualBackground = imageTexture(r, background), usualPanel = imageTexture(r, panel);
    ASSERT_EQ(usualBackground.w, 1600);
    ASSERT_GT(usualPanel.w, 0);

    // In the order prepared, out of it (the later one asked for first), and a name twice.
    r.prepareTextures({background, panel, background});
    EXPECT_TRUE(imageTexture(r, background) == usualBackground);
    EXPECT_TRUE(imageTexture(r, panel) == usualPanel);
    r.prepareTextures({background, panel});
    EXPECT_TRUE(imageTexture(r, panel) == usualPanel);
    EXPECT_TRUE(imageTexture(r, background) == usualBackground);

    // Prepared before the art scaler's settings changed, or before a reload: read again.
    r.prepareTextures({background});
    // The new sharpness makes the prepared background outdated, and getTexture must notice this
    // when it is asked.
    ArtScaler::init(ArtScaler::Fsr, 2, 0.5f);
    const PictureBytes sharper = imageTexture(r, background);
    // If both settings gave the same pixels, handing out an outdated picture would go unnoticed.
    EXPECT_FALSE(sharper == usualBackground);
    r.prepareTextures({background});
    ASSERT_TRUE(r.reload());
    // The sharpness is still 0.5 after the reload, so the result is compared with sharper and not
    // with the first reference.
    EXPECT_TRUE(imageTexture(r, background) == sharper);

    // A missing name and one left untaken (freed with the resources).
    r.prepareTextures({"ui/startup/nothere.bmp", panel});
    // Preparing a missing name must do no harm; asking for it still gives no texture, which shows
    // as width 0.
    EXPECT_EQ(imageTexture(r, "ui/startup/nothere.bmp").w, 0);
    ArtScaler::init(ArtScaler::Off, 1, 0.2f);
}

TEST_F(SampleLoading, ReloadWaitsForReadersOfTheTables) {
    Config config("zoo.ini");
    ResourceManager r(&config);
    float progress = 0;
    r.load(&progress, nullptr);

    // The shared lock sits in a unique_ptr so that reset() can release it in the middle of the
    // test.
    auto reader = std::make_unique<std::shared_lock<std::shared_mutex>>(r.readTables());
    // reload() is expected to block, so it runs on a thread of its own; launch::async rules out
    // running it later inside get().
    std::future<bool> reload = std::async(std::launch::async, [&] { return r.reload(); });
    // A timeout after 200 ms means that reload is still waiting for the reader.
    EXPECT_EQ(reload.wait_for(std::chrono::milliseconds(200)), std::future_status::timeout);
    EXPECT_EQ(r.getString(5001), "Grey Heron"); // still there while it is read
    // The lock must be released before get(), or this thread would wait for a reload that is
    // waiting for this thread.
    reader.reset();
    EXPECT_TRUE(reload.get());
    EXPECT_EQ(r.getString(5001), "Grey Heron");
}

TEST_F(SampleLoading, DumpOfTheCatalogue) {
    Config config("zoo.ini");
    ResourceManager r(&config);
    float progress = 0;
    r.load(&progress, nullptr);

    // What start-up does with KX_DUMP_CATALOG set: the build on the main thread, which logs the dump.
    testkit::ScopedEnv dump("KX_DUMP_CATALOG", "1");
    testkit::LogCapture log;
    // The catalogue is a single shared object, filled here from the loaded manager. The dump
    // variable and the log capture have to be set up before this call.
    ItemCatalog::instance()->build(&r, false);
    EXPECT_TRUE(log.contains("[ItemCatalog] 371 items from 42 registry files, 8 unlock lists in "));
    std::vector<std::string> dumped;
    for (const std::string& line : log.lines())
        if (line.rfind("[CATALOG] ", 0) == 0)
            dumped.push_back(line);
    // The flower beds by price (one flower after the other), each flower's colours in the order of their names,
    // before the trees of a habitat.
    std::string foliage = "[CATALOG] foliage:";
    // Nine flowers in eight colours make 72 names, followed by three trees. The outer loop follows
    // price and the inner one the colour names.
    for (const char* flower :
         {"tulips", "roses", "daisies", "poppies", "lilies", "pansies", "asters", "irises", "dahlias"})
        for (const char* colour : {"blue", "cream", "orange", "pink", "purple", "red", "white", "yellow"})
            foliage += std::string(" scenery/flowers/") + colour + flower + ".ai";
    foliage += " scenery/foliage/birch.ai scenery/foliage/oak.ai scenery/foliage/acacia.ai";
    // Comparing whole lists fixes the order of the categories as well as that of the items in
    // them. An item may stand in two of them, as birch and oak do under scenery and foliage.
    EXPECT_EQ(dumped, (std::vector<std::string>{
                          "[CATALOG] animals: animals/dunehen/dunehen.ai animals/ambler/ambler.ai "
                          "animals/glider/glider.ai animals/zebra.ai animals/fox/fox.ai animals/heron/heron.ai "
                          "animals/otter/otter.uca "
                          "animals/seal/seal.ai",
                          "[CATALOG] shelters: scenery/shelters/hut.ai scenery/shelters/cave.ai",
                          "[CATALOG] toys: scenery/toys/ball.ai",
                          "[CATALOG] showtoys: scenery/showtoys/buoy.ai scenery/showtoys/hoop.ai "
                          "scenery/showtoys/gwring.ai scenery/showtoys/jfring.ai scenery/showtoys/slring.ai "
                          "scenery/showtoys/soring.ai",
                          "[CATALOG] structures: scenery/other/zoogate.ai scenery/building/vendfood.ai "
                          "scenery/building/hdogstnd.ai scenery/building/snack.ai scenery/building/restrant.ai",
                          "[CATALOG] scenery: scenery/other/trshcan.ai scenery/other/woodbench.ai "
                          "scenery/other/bench.ucs scenery/foliage/birch.ai scenery/foliage/oak.ai",
                          "[CATALOG] fence: fences/tankwal2.ai fences/samplefence/samplefence.ai fences/wood/wood.ai",
                          "[CATALOG] paths: paths/gravel.ai paths/dirtpath.ai paths/afpath.ai paths/path.ai",
                          foliage,
                          "[CATALOG] rocks: scenery/rocks/pebbles.ucb scenery/rocks/boulder.ai",
                          "[CATALOG] staff: staff/tour.ai staff/keeper.ai scenery/building/helibase.ai staff/maint.ai "
                          "staff/trainer.ai",
                      }));

    const ItemCatalog& catalog = *ItemCatalog::instance();
    const ItemCatalog::Item* heron = catalog.find("animals/heron/heron.ai");
    ASSERT_NE(heron, nullptr);
    EXPECT_EQ(heron->name, "Grey Heron");
    EXPECT_EQ(heron->category, "animals");
    EXPECT_EQ(heron->icon, "animals/heron/icon/m");
    EXPECT_EQ(heron->cost, 950);
    // Items can also be looked up by number; the name shows that the expansion's text is the one
    // used.
    const ItemCatalog::Item* lizard = catalog.findById(5003);
    ASSERT_NE(lizard, nullptr);
    EXPECT_EQ(lizard->name, "Plated Lizard (expansion)");
    EXPECT_EQ(lizard->unlockAt, 3);
    EXPECT_EQ(lizard->group, 1);
    // Hay and the handyman are in none of the dumped lists, yet find() knows them.
    EXPECT_EQ(catalog.find("food/hay/hay.ai")->members, std::set<std::string>{"food"});
    EXPECT_EQ(catalog.find("staff/handyman/handyman.ai")->unlockAt, 0);
}

} // namespace

namespace {

TEST_F(SampleLoading, PalettesAreRegisteredByTheJobAndForgottenByReload) {
    Config config("zoo.ini");
    ResourceManager r(&config);
    float progress = 0;
    r.load(&progress, nullptr);
    EXPECT_TRUE(r.palletManager().isLoaded());
    // The palette is asked for in mixed case and found under its normalised name.
    const Pallet* palette = r.palletManager().getPallet("UI/Palette/Color256.pal");
    ASSERT_NE(palette, nullptr);
    EXPECT_GT(palette->count, 0u);
    EXPECT_TRUE(r.reload());
    EXPECT_TRUE(r.palletManager().isLoaded());
    // The palette is fetched again after the reload; the earlier pointer is not used any more,
    // since reload forgets the palettes and reads them anew.
    ASSERT_NE(r.palletManager().getPallet("ui/palette/color256.pal"), nullptr);
}

} // namespace

} // namespace kx1
