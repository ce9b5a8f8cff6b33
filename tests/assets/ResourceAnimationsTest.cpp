// Animations through the resource manager: name forms, where an animation came from, ownership, the cache
// and the background load ahead.

#include "../foundation/ArtFixtures.h"
#include "AnimationFixtures.h"
#include "assets/Animation.h"
#include "foundation/ResourceManager.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <future>
#include <thread>

namespace kx1 {

namespace {

using testkit::ArtGame;
using D = CompassDirection;

// Builds tiny games out of generated art and asks their resource manager for animations, checking
// what each name gives, what origin is recorded and who deletes the result. The helpers make the
// pieces: art() lists an .ani with its direction files, operator+ joins such lists and ArtGame
// serves them. Ownership is judged by the live count that statsLine() begins with, so a test takes
// its baseline before its first load and compares later counts with it. The tests of loading ahead
// use SlowGame, whose blocked text hook holds a load open until the test releases it.
size_t liveAnimations() {
    return std::stoul(Animation::statsLine());
}

// A direction file of one 4 x 4 frame of the given index.
std::string view(int index) {
    testkit::ArtFile f;
    f.palette = "art/p.pal";
    f.frames = {animtest::solid(4, 4, index)};
    return testkit::graphicFile(f);
}

// An animation of `folder` (its .ani named `ani`) with the directions given.
ArtGame::Entries art(const std::string& ani, const std::string& folder, const std::vector<std::string>& views) {
    // Cuts the folder at its slashes. For "objects/hut" the first slash is at 7, giving "objects";
    // the next search starts at 8 and finds none, so next becomes the size, 11, and the part is
    // "hut". That puts at to 12, past the size, which ends the loop.
    std::vector<std::string> parts;
    for (size_t at = 0, next; at <= folder.size(); at = next + 1) {
        next = folder.find('/', at);
        if (next == std::string::npos)
            next = folder.size();
        parts.push_back(folder.substr(at, next - at));
    }
    // The .ani path is independent of the folder it describes, which lets a case put the
    // description beside the folder instead of inside it.
    ArtGame::Entries out = {{ani, testkit::aniFile({parts, views, 0, 4, 0, 4})}};
    // The first view is filled with index 2 and the second with 3, the last of the four colours
    // listed in kPalette; a third view would need a longer palette.
    for (size_t i = 0; i < views.size(); ++i)
        out.push_back({folder + "/" + views[i], view(static_cast<int>(i) + 2)});
    return out;
}

// The left list is taken by value, so a sum can start from the constant kPalette without changing
// it. Entries are appended in order and equal names are not merged.
ArtGame::Entries operator+(ArtGame::Entries a, const ArtGame::Entries& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// The path must stay the same as the palette named in view(), since the direction files refer to
// it by that name.
const ArtGame::Entries kPalette = {{"art/p.pal", testkit::palFile({testkit::rgb(1, 2, 3), testkit::rgb(0, 0, 0),
                                                                   testkit::rgb(9, 8, 7), testkit::rgb(200, 0, 0)})}};

// Either flag is enough for real shadows: the tests expect them with (0, 1) for guests/man and (1,
// 0) for guests/slow, but not with (0, 0) for animals/beast.
std::string aiFile(int realShadows, int shadowImages) {
    return "[characteristics/integers]\r\ncusesrealshadows=" + std::to_string(realShadows) +
           "\r\nchasshadowimages=" + std::to_string(shadowImages) + "\r\n";
}

TEST(ResourceAnimations, NameFormsResolveToTheirDescriptions) {
    struct Case {
        const char* what;
        ArtGame::Entries entries;
        std::string name;
        const char* folder; // null: not found
        // The one direction expected, which also tells which .ani was read: where two compete, the
        // one inside the folder offers N and the one beside it S.
        std::string view;
    } cases[] = {
        {"folder form", art("animals/elephant/adult/walk/walk.ani", "animals/elephant/adult/walk", {"N"}),
         "animals/elephant/adult/walk", "animals/elephant/adult/walk", "N"},
        {"beside the folder wins",
         art("animals/elephant/adult/walk/walk.ani", "animals/elephant/adult/walk", {"N"}) +
             art("animals/elephant/adult/walk.ani", "animals/elephant/adult/walk", {"S"}),
         "Animals/Elephant/Adult/Walk", "animals/elephant/adult", "S"},
        {"by the .ani name", art("objects/hut/hut.ani", "objects/hut", {"NE"}), "objects/hut/hut.ani", "objects/hut",
         "NE"},
        {"repeated last part", art("objects/hut/hut.ani", "objects/hut", {"NE"}), "objects/hut/hut", "objects/hut",
         "NE"},
        {"missing", art("objects/hut/hut.ani", "objects/hut", {"NE"}), "objects/shed", nullptr, ""},
        {"no direction can be read",
         {{"objects/x/x.ani", testkit::aniFile({{"objects", "x"}, {"N"}, 0, 4, 0, 4})}},
         "objects/x",
         nullptr,
         ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new game for each case, so that the art of one cannot answer the name of another.
        ArtGame game(kPalette + c.entries);
        std::unique_ptr<Animation> a(game.resources().getAnimation(c.name));
        // Compares found with expected, so the skip below is reached only by cases that should
        // give null. A mismatch ends the whole test, not just this case.
        ASSERT_EQ(a != nullptr, c.folder != nullptr);
        if (!a)
            continue;
        EXPECT_EQ(a->folder, c.folder);
        EXPECT_TRUE(a->isWorld);
        EXPECT_FALSE(a->isUi);
        EXPECT_EQ(a->sources.size(), 1u);
        EXPECT_TRUE(a->sources.count(c.view));
        EXPECT_TRUE(a->sourceName.empty());
    }
}

TEST(ResourceAnimations, LooseAnimationsLoadOrFailSoftly) {
    // Art that exists only as loose files under the game folder (an unpacked install or a mod), asked for
    // without its extension; one of them lacks its direction file.
    ArtGame game(kPalette);
    // The joined list is a temporary returned by value, which the loop keeps alive until it ends.
    // The files go straight into the game folder, as the game itself was built with the palette
    // alone.
    for (const auto& [name, bytes] :
         art("loosefiles/hut.ani", "loosefiles/hut", {"N"}) + art("loosefiles/shed.ani", "loosefiles/shed", {"N", "S"}))
        if (name != "loosefiles/shed/S")
            testkit::writeFile(game.dir.path() / name, bytes);
    ResourceManager& r = game.resources();
    ASSERT_EQ(r.locate("loosefiles/hut"), "loosefiles/hut.ani");

    std::unique_ptr<Animation> hut(r.getAnimation("LooseFiles/Hut"));
    ASSERT_TRUE(hut);
    EXPECT_EQ(hut->folder, "loosefiles");
    EXPECT_TRUE(hut->sources.count("N"));
    std::unique_ptr<Animation> shed(r.getAnimation("loosefiles/shed"));
    ASSERT_TRUE(shed);
    // The unreadable S is dropped and N kept. An animation is refused only when no direction at
    // all can be read, as the last case of the name test shows.
    EXPECT_EQ(shed->sources.size(), 1u);
    EXPECT_TRUE(shed->sources.count("N"));
}

TEST(ResourceAnimations, OriginRecordsInterfaceArtRealShadowsAndRecolouring) {
    ArtGame game(kPalette + art("ui/menu/ok/ok.ani", "ui/menu/ok", {"N", "S"}) +
                 art("guests/man/walk/walk.ani", "guests/man/walk", {"N"}) +
                 art("animals/beast/walk/walk.ani", "animals/beast/walk", {"N"}) +
                 art("staff/keeper/walk/walk.ani", "staff/keeper/walk", {"N"}) +
                 ArtGame::Entries{{"guests/man.ai", aiFile(0, 1)}, {"animals/beast.ai", aiFile(0, 0)}});
    ResourceManager& r = game.resources();
    std::unique_ptr<Animation> ui(r.getAnimation("UI/menu/ok"));
    ASSERT_TRUE(ui);
    EXPECT_TRUE(ui->isUi);
    EXPECT_FALSE(ui->isWorld);
    EXPECT_EQ(ui->folder, "ui/menu/ok");

    struct Case {
        // The keeper has no .ai entry in this game, so its false is the answer for a missing type
        // file, while the beast's comes from a file with both flags 0.
        const char* name;
        bool realShadows;
    } cases[] = {{"guests/man/walk", true}, {"Animals/Beast/walk", false}, {"staff/keeper/walk", false}};
    for (const Case& c : cases) {
        std::unique_ptr<Animation> a(r.getAnimation(c.name));
        ASSERT_TRUE(a) << c.name;
        EXPECT_TRUE(a->isWorld);
        EXPECT_EQ(a->usesRealShadows, c.realShadows) << c.name;
    }

    // While this thread substitutes palettes the art is a recoloured variant named after the request.
    PalletManager::substitute("art/p.pal", "art/p.pal");
    // The palette is replaced by itself: an active substitution is what makes a variant, not a
    // change of colour. Both loads must come before the substitutes are cleared, and the clearing
    // before the assertion, so that a failure here cannot leave them set for later tests on this
    // thread.
    std::unique_ptr<Animation> variant(r.getAnimation("animals/beast/walk"));
    std::unique_ptr<Animation> uiVariant(r.getAnimation("ui/menu/ok"));
    PalletManager::clearSubstitutes();
    ASSERT_TRUE(variant);
    EXPECT_EQ(variant->sourceName, "animals/beast/walk");
    // Interface art stays unnamed even though it was loaded while the substitution was active.
    EXPECT_TRUE(uiVariant->sourceName.empty());
}

TEST(ResourceAnimations, OwnedAnimationsTheCacheAndTheirTextureBytes) {
    ArtGame game(kPalette + art("objects/hut/hut.ani", "objects/hut", {"N"}));
    ResourceManager& r = game.resources();
    const size_t live = liveAnimations();
    EXPECT_EQ(r.own(nullptr), nullptr);
    Animation* a = r.ownAnimation("objects/hut");
    Animation* b = r.ownAnimation("objects/hut");
    ASSERT_TRUE(a && b);
    EXPECT_NE(a, b);
    EXPECT_EQ(r.ownAnimation("objects/none"), nullptr);

    // Declared after the game and so destroyed before it. The one animation drawn here is deleted
    // by clearAnimations() below, while the renderer still exists.
    animtest::Canvas canvas;
    ASSERT_TRUE(a->draw(canvas.renderer, 10, 10, D::N));
    // One 4 x 4 frame at 4 bytes a pixel is 64 bytes. The second copy is owned too but was never
    // drawn, and it adds nothing.
    EXPECT_EQ(r.ownedAnimationBytes(), 4u * 4 * 4);
    delete b; // deleting one early takes it out of the owned set
    EXPECT_EQ(liveAnimations(), live + 1);

    Animation* cached = r.cachedAnimation("objects/hut");
    EXPECT_EQ(r.cachedAnimation("objects/hut"), cached);
    // A missing name is remembered: not found again even once a file of that name appears.
    EXPECT_EQ(r.cachedAnimation("objects/shed"), nullptr);
    std::filesystem::create_directories(game.dir / "objects" / "shed");
    testkit::writeFile(game.dir / "objects" / "shed" / "shed.ani",
                       testkit::aniFile({{"objects", "shed"}, {"N"}, 0, 4, 0, 4}));
    testkit::writeFile(game.dir / "objects" / "shed" / "N", view(2));
    forgetLooseFiles();
    // An uncached load succeeds, which shows that the new files can be read; the null that follows
    // can therefore come only from the remembered miss.
    std::unique_ptr<Animation> fresh(r.getAnimation("objects/shed"));
    EXPECT_TRUE(fresh);
    EXPECT_EQ(r.cachedAnimation("objects/shed"), nullptr);

    r.clearAnimations();
    EXPECT_EQ(liveAnimations(), live + 1); // only `fresh`, which the caller owns
    EXPECT_EQ(r.ownedAnimationBytes(), 0u);
    EXPECT_TRUE(r.cachedAnimation("objects/hut")); // the cache was emptied: loaded again
}

// A game whose guest type file blocks reading until released: its animation loads as long as the test
// wants.
struct SlowGame {
    SlowGame()
        : game(kPalette + art("guests/slow/walk/walk.ani", "guests/slow/walk", {"N"}) +
               art("objects/hut/hut.ani", "objects/hut", {"N"}) + ArtGame::Entries{{"guests/slow.ai", aiFile(1, 0)}}) {
        // A shared_future can be copied into the hook and waited on repeatedly; once the gate is
        // open, later reads of the type file pass straight through.
        std::shared_future<void> gate = release.get_future().share();
        game.resources().setTextHook("guests/slow.ai", [this, gate](ResourceManager*) {
            started = true;
            gate.wait();
            if (delayMs)
                std::this_thread::sleep_for(std::chrono::milliseconds(delayMs));
            finished = true;
            return aiFile(1, 0);
        });
    }
    // The members are destroyed after this body, the game first, and its manager waits for a
    // running load. With the gate still shut, that wait would never end.
    ~SlowGame() { open(); }
    void open() {
        // A promise can be set only once and a second set_value() throws. The exchange lets a test
        // open the gate and the destructor call this again.
        if (!opened.exchange(true))
            release.set_value();
    }
    // Waits without a limit, so a load that reads the guest type file must have been started
    // before.
    void waitStarted() {
        while (!started)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }

    // Declared before the game, so that they outlive the manager's wait for the load.
    std::promise<void> release;
    std::atomic<bool> opened{false}, started{false}, finished{false};
    // Read after the gate opens, so it has to be set before that; it keeps the load running for a
    // while after the release.
    std::atomic<int> delayMs{0};
    ArtGame game;
};

TEST(ResourceAnimationsAhead, OneLoadAtATimeTakenByItsName) {
    SlowGame slow;
    ResourceManager& r = slow.game.resources();
    const size_t live = liveAnimations();
    // An address no load can return and that is never dereferenced, so the check below can tell
    // that the refused takes left the pointer alone.
    Animation* out = reinterpret_cast<Animation*>(&slow);
    EXPECT_FALSE(r.takeAnimationAhead("guests/slow/walk", &out, true)); // nothing pending
    ASSERT_TRUE(r.loadAnimationAhead("guests/slow/walk"));
    slow.waitStarted();
    EXPECT_FALSE(r.loadAnimationAhead("objects/hut")); // the first still loads
    // Another name is refused at once although waiting is allowed. The gate is still shut, so a
    // take that waited here would hang the test.
    EXPECT_FALSE(r.takeAnimationAhead("objects/hut", &out, true));
    EXPECT_FALSE(r.takeAnimationAhead("guests/slow/walk", &out, false)); // not finished: stays pending
    EXPECT_EQ(out, reinterpret_cast<Animation*>(&slow));
    slow.open();
    ASSERT_TRUE(r.takeAnimationAhead("guests/slow/walk", &out, true));
    ASSERT_TRUE(out);
    EXPECT_TRUE(out->usesRealShadows);
    EXPECT_EQ(out->folder, "guests/slow/walk");
    EXPECT_FALSE(r.takeAnimationAhead("guests/slow/walk", &out, true)); // already taken
    EXPECT_EQ(liveAnimations(), live + 1);
    r.clearAnimations(); // the taken one is owned
    EXPECT_EQ(liveAnimations(), live);
}

TEST(ResourceAnimationsAhead, AFinishedLoadNeverTakenIsOwnedByTheNext) {
    SlowGame slow;
    slow.open();
    ResourceManager& r = slow.game.resources();
    const size_t live = liveAnimations();
    ASSERT_TRUE(r.loadAnimationAhead("guests/slow/walk"));
    while (!r.loadAnimationAhead("objects/hut")) // true once the first has finished
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    Animation* hut = nullptr;
    ASSERT_TRUE(r.takeAnimationAhead("objects/hut", &hut, true));
    ASSERT_TRUE(hut);
    // Two more than before: the hut just taken and the slow walk that nobody took, which the
    // manager kept when the next load began.
    EXPECT_EQ(liveAnimations(), live + 2);
    ASSERT_TRUE(r.reload());
    EXPECT_EQ(liveAnimations(), live); // both deleted with the other owned animations
}

TEST(ResourceAnimationsAhead, ReloadAndDestructionWaitForARunningLoad) {
    for (bool destroy : {false, true}) {
        SCOPED_TRACE(destroy ? "destruction" : "reload");
        SlowGame slow;
        // Holds the load for 50 ms after the gate opens, so that the reload or destruction begins
        // while it is still running. Without the delay the load could be over first and the wait
        // would go untested.
        slow.delayMs = 50;
        const size_t live = liveAnimations();
        ASSERT_TRUE(slow.game.resources().loadAnimationAhead("guests/slow/walk"));
        slow.waitStarted();
        slow.open();
        if (destroy)
            slow.game.loaded.reset();
        else
            EXPECT_TRUE(slow.game.resources().reload());
        // Set at the end of the hook, so it shows that the call above did not return before the
        // type file was read.
        EXPECT_TRUE(slow.finished);
        EXPECT_EQ(liveAnimations(), live); // what the load made is deleted
    }
}

} // namespace

} // namespace kx1
