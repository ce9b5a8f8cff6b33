// The game's window inside a window of the test under the X server: reparented and ready, a burst of
// placements applied once, a shot of the frame, and quit; and a handle that names no window.

#include "LabHostProcess.h"
#include "SampleGameCopy.h"
#include "TestFiles.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <set>
#include <utility>

// Last: Xlib's macros (None, Bool, Status ...) would break the headers above.
#include <X11/Xlib.h>

namespace kx1 {

namespace {

namespace fs = std::filesystem;

class EmbedProgram : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        dir = new testkit::TempDir;
        std::string error;
        ASSERT_TRUE(testkit::copySampleGame(*dir / "game", &error)) << error;
    }
    static void TearDownTestSuite() {
        delete dir;
        dir = nullptr;
    }
    void SetUp() override {
        if (!std::getenv("DISPLAY"))
            GTEST_SKIP() << "no X display";
        display = XOpenDisplay(nullptr);
        ASSERT_TRUE(display);
        host = XCreateSimpleWindow(display, DefaultRootWindow(display), 0, 0, 1024, 768, 0, 0, 0);
        XMapWindow(display, host);
        XSync(display, False);
    }
    void TearDown() override {
        if (display) {
            XDestroyWindow(display, host);
            XCloseDisplay(display);
        }
    }
    std::vector<std::string> env() const {
        return {std::string("DISPLAY=") + std::getenv("DISPLAY"), "SDL_VIDEODRIVER=x11"};
    }
    // The windows inside the host window.
    std::vector<::Window> children() {
        ::Window root = 0, parent = 0, *kids = nullptr;
        unsigned count = 0;
        std::vector<::Window> out;
        if (XQueryTree(display, host, &root, &parent, &kids, &count)) {
            out.assign(kids, kids + count);
            XFree(kids);
        }
        return out;
    }
    static testkit::TempDir* dir;
    ::Display* display = nullptr;
    ::Window host = 0;
};
testkit::TempDir* EmbedProgram::dir = nullptr;

TEST_F(EmbedProgram, TheGameGoesIntoTheHostWindowAndFollowsItsLines) {
    const fs::path work = *dir / "embedded";
    fs::create_directories(work);
    labtest::HostProcess game({KX1_ENGINE_PATH, "--embed", std::to_string(host)}, *dir / "game", work, env());
    ASSERT_GT(game.pid, 0);
    ASSERT_TRUE(game.waitForOutput("[Embed] ready\n")) << game.err;
    std::vector<::Window> inside = children();
    ASSERT_EQ(inside.size(), 1u);
    XSelectInput(display, inside[0], StructureNotifyMask);
    XSync(display, False);

    ASSERT_TRUE(game.writeInput("place 0 0 640 480\nplace 10 20 800 600\nclick 5 5\n"));
    std::set<std::pair<int, int>> sizes;
    bool placed = false;
    const long long end = labtest::nowMs() + 20000;
    while (!placed && labtest::nowMs() < end) {
        while (XPending(display)) {
            XEvent e;
            XNextEvent(display, &e);
            if (e.type == ConfigureNotify) {
                sizes.insert({e.xconfigure.width, e.xconfigure.height});
                placed = e.xconfigure.width == 800 && e.xconfigure.height == 600 && e.xconfigure.x == 10 &&
                         e.xconfigure.y == 20;
            }
        }
        usleep(10000);
    }
    EXPECT_TRUE(placed);
    EXPECT_EQ(sizes.count({640, 480}), 0u);
    XWindowAttributes a;
    ASSERT_TRUE(XGetWindowAttributes(display, inside[0], &a));
    EXPECT_EQ(a.map_state, IsViewable);

    ASSERT_TRUE(game.writeInput("shot out.bmp\n"));
    // A relative path is taken in the program's folder of work, the game's folder.
    const fs::path shot = *dir / "game" / "out.bmp";
    for (int i = 0; i < 2000 && !fs::exists(shot); ++i)
        usleep(10000);
    ASSERT_TRUE(fs::exists(shot)) << game.err;
    usleep(200000); // written under a temporary name and renamed: whole once it is there
    SDL_Surface* picture = SDL_LoadBMP(shot.c_str());
    ASSERT_TRUE(picture) << SDL_GetError();
    EXPECT_EQ(picture->w, 800);
    EXPECT_EQ(picture->h, 600);
    SDL_FreeSurface(picture);

    // A rect is in screen points, taken to the host's inside (the host stands at the screen's corner), at least
    // 1 x 1; hide takes the window off the screen.
    ASSERT_TRUE(game.writeInput("rect 100 100 0 0\nhide\n"));
    bool tiny = false, unmapped = false;
    const long long until = labtest::nowMs() + 20000;
    while (!(tiny && unmapped) && labtest::nowMs() < until) {
        while (XPending(display)) {
            XEvent e;
            XNextEvent(display, &e);
            if (e.type == ConfigureNotify)
                tiny = tiny || (e.xconfigure.width == 1 && e.xconfigure.height == 1 && e.xconfigure.x == 100 &&
                                e.xconfigure.y == 100);
            if (e.type == UnmapNotify)
                unmapped = true;
        }
        usleep(10000);
    }
    EXPECT_TRUE(tiny);
    EXPECT_TRUE(unmapped);

    // Hidden, the game stands still and still ends on quit.
    ASSERT_TRUE(game.writeInput("quit\n"));
    EXPECT_EQ(game.waitForExit(), 0) << game.err;
}

TEST_F(EmbedProgram, EndOfInputEndsTheGame) {
    const fs::path work = *dir / "closed";
    fs::create_directories(work);
    labtest::HostProcess game({KX1_ENGINE_PATH, "--embed", std::to_string(host)}, *dir / "game", work, env());
    ASSERT_TRUE(game.waitForOutput("[Embed] ready\n")) << game.err;
    game.closeInput();
    EXPECT_EQ(game.waitForExit(), 0) << game.err;
}

TEST_F(EmbedProgram, AHandleOfNoWindowLeavesAnOrdinaryWindow) {
    const fs::path work = *dir / "zero";
    fs::create_directories(work);
    labtest::HostProcess game({KX1_ENGINE_PATH, "--embed", "0"}, *dir / "game", work, env());
    ASSERT_GT(game.pid, 0);
    // The game runs on: it goes on reading nothing from its input, and is ended by the test.
    const long long end = labtest::nowMs() + 60000;
    while (game.err.find("couldn't go into window") == std::string::npos && labtest::nowMs() < end)
        game.waitForOutput("never printed", 200);
    EXPECT_NE(game.err.find("[Embed] couldn't go into window 0"), std::string::npos) << game.err;
    EXPECT_EQ(game.out.find("[Embed] ready"), std::string::npos);
    EXPECT_TRUE(children().empty());
    game.closeInput();
    EXPECT_EQ(game.waitForExit(1500), -1); // still running: its input is not its end
}

} // namespace

} // namespace kx1
