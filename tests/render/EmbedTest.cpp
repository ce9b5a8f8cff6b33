// Embedded mode's command lines without a host window: which placements of a burst apply and in what order,
// the requests the frame loop takes, held keys, the volume, and the inert answers of a normal run.

#include "render/Embed.h"

#include "render/Audio.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>
#include <vector>

namespace kx1 {

namespace {

class EmbedLines : public ::testing::Test {
protected:
    void SetUp() override { Embed::reset(); }
    void TearDown() override {
        Embed::reset();
        Embed::hooks = {};
    }
};

TEST_F(EmbedLines, OnlyTheLastPlacementOfABurstAppliesInItsOrder) {
    struct Case {
        const char* input;
        std::vector<std::string> run;
        bool goesOn;
        const char* left;
    };
    const Case cases[] = {
        {"place 0 0 640 480\nplace 0 0 800 600\nclick 5 5\n", {"place 0 0 800 600", "click 5 5"}, true, ""},
        {"place 1 1 2 2\nrect 3 3 4 4\n", {"rect 3 3 4 4"}, true, ""},
        // quit with a placement pending: the placement first, then stop; later lines are left.
        {"place 0 0 800 600\nquit\nshow\n", {"place 0 0 800 600", "quit"}, false, "show\n"},
        // a line not yet ended waits for the next read; a "\r" stays in its line.
        {"hide\r\nsnap", {"hide\r"}, true, "snap"},
    };
    for (const Case& c : cases) {
        std::string buffer = c.input;
        std::vector<std::string> ran;
        const bool on = Embed::runLines(buffer, [&](const std::string& line) {
            ran.push_back(line);
            return line.rfind("quit", 0) != 0;
        });
        EXPECT_EQ(ran, c.run) << c.input;
        EXPECT_EQ(on, c.goesOn) << c.input;
        EXPECT_EQ(buffer, c.left) << c.input;
    }
}

TEST_F(EmbedLines, RequestsForTheFrameLoop) {
    Embed::hooks.active = [] { return true; };
    EXPECT_TRUE(Embed::handleLine("snap"));
    EXPECT_TRUE(Embed::handleLine("elements"));
    EXPECT_TRUE(Embed::handleLine("terrain 1 2 3 4"));
    EXPECT_TRUE(Embed::handleLine("terrain 1 2 3")); // too few numbers: ignored
    EXPECT_TRUE(Embed::handleLine("shot  /tmp/a b.bmp \r"));
    EXPECT_TRUE(Embed::handleLine("feature daynight on\r"));
    EXPECT_TRUE(Embed::handleLine("feature shadows off"));
    EXPECT_TRUE(Embed::handleLine("hideous")); // taken as "hide"
    EXPECT_TRUE(Embed::handleLine("dialog filter 0"));
    EXPECT_TRUE(Embed::handleLine("nonsense 1 2"));
    EXPECT_FALSE(Embed::handleLine("quit"));

    EXPECT_TRUE(Embed::hidden());
    EXPECT_TRUE(Embed::handleLine("show"));
    EXPECT_FALSE(Embed::hidden());
    EXPECT_TRUE(Embed::takeSnapRequest());
    EXPECT_FALSE(Embed::takeSnapRequest());
    EXPECT_TRUE(Embed::takeElementsRequest());
    EXPECT_FALSE(Embed::takeElementsRequest());
    int x0 = -1, y0 = -1, x1 = -1, y1 = -1;
    ASSERT_TRUE(Embed::takeTerrainRequest(x0, y0, x1, y1));
    EXPECT_EQ(std::vector<int>({x0, y0, x1, y1}), std::vector<int>({1, 2, 3, 4}));
    EXPECT_FALSE(Embed::takeTerrainRequest(x0, y0, x1, y1));
    EXPECT_EQ(Embed::takeShotPath(), " /tmp/a b.bmp");
    EXPECT_EQ(Embed::takeShotPath(), "");
    // Two feature lines are taken one a frame.
    EXPECT_EQ(Embed::takeFeatureLines(), "daynight on");
    EXPECT_EQ(Embed::takeFeatureLines(), "shadows off");
    EXPECT_EQ(Embed::takeFeatureLines(), "");
}

TEST_F(EmbedLines, AHeldKeyStaysDownForItsTime) {
    Embed::hooks.active = [] { return true; };
    ASSERT_FALSE(Embed::keyboardState()[SDL_SCANCODE_LEFT]);
    using Clock = std::chrono::steady_clock;
    const auto start = Clock::now();
    std::thread reader([] { Embed::handleLine("hold Left 300"); });
    bool seen = false;
    for (int i = 0; i < 100 && !seen; ++i) {
        seen = Embed::keyboardState()[SDL_SCANCODE_LEFT] != 0;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    reader.join();
    const auto held = std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start).count();
    EXPECT_TRUE(seen);
    EXPECT_GE(held, 300);
    EXPECT_LT(held, 1500);
    EXPECT_FALSE(Embed::keyboardState()[SDL_SCANCODE_LEFT]);
    // An unknown key name holds nothing and returns at once.
    const auto before = Clock::now();
    EXPECT_TRUE(Embed::handleLine("hold NoSuchKey 5000"));
    EXPECT_LT(std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - before).count(), 1000);
}

TEST_F(EmbedLines, VolumeIsAPercentOfTheMixersFullVolume) {
    const std::pair<const char*, int> cases[] = {{"volume 150", 128}, {"volume -5", 0}, {"volume 50", 64}};
    for (const auto& [line, level] : cases) {
        Embed::handleLine(line);
        EXPECT_EQ(Audio::masterVolume(), level) << line;
    }
    Audio::setMasterVolume(128);
}

TEST_F(EmbedLines, ANormalRunIsNeverEmbedded) {
    EXPECT_FALSE(Embed::active());
    EXPECT_FALSE(Embed::attach(nullptr, "0x1234"));
    Embed::handleLine("hide");
    Embed::handleLine("hold Left 1");
    EXPECT_FALSE(Embed::hidden());
    EXPECT_EQ(Embed::keyboardState(), SDL_GetKeyboardState(nullptr));
    Embed::handleLine("feature daynight on");
    EXPECT_EQ(Embed::takeFeatureLines(), "");
    EXPECT_FALSE(Embed::quitRequested());
}

} // namespace

} // namespace kx1
