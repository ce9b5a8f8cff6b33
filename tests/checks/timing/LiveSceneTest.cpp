// The live-scene runner on the test zoo: its timing of "run", its reading of lines, its reports and result,
// the fence tags of "exhibit", the region flood, the callbacks it is given or not, the names it makes safe,
// the read-back of damaged files and the trace observers.

#include "checks/timing/LiveScene.h"

#include "../CheckZoo.h"
#include "TestFiles.h"
#include "checks/CheckKit.h"
#include "worldcore/ZooReader.h"
#include "zoo/ZooSim.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

namespace kx1 {

namespace {

namespace fs = std::filesystem;

TEST(LiveSceneTiming, RunSecondsKeepsTheScriptsStepCounts) {
    // The counts are not simply ten per second: 3 seconds give 31 steps, 5 give 51 and 60 give
    // 601, while 1, 2 and 10 give the exact tenfold. Replacing the count by a multiplication would
    // shift what existing scripts see. Zero and negative times give no step.
    const std::pair<double, int64_t> table[] = {{0.5, 5},  {1, 10},   {2, 20}, {3, 31}, {5, 51},
                                                {10, 100}, {60, 601}, {0, 0},  {-4, 0}};
    for (const auto& [seconds, steps] : table)
        EXPECT_EQ(liveSceneSteps(seconds), steps) << seconds;
    // Where a 32-bit counter would stop growing, the count goes on and ends.
    const int64_t long_ = liveSceneSteps(2100000);
    // 2100000 seconds at ten steps each are 21000000, with ten steps allowed either way. A float
    // clock would stick before that: from 2097152 on, neighbouring floats lie 0.25 apart, so
    // adding 0.1 rounds back to the same value.
    EXPECT_GE(long_, 20999990);
    EXPECT_LE(long_, 21000010);
    // Far larger times must still differ, which a count held at some upper limit would not show.
    EXPECT_GT(liveSceneSteps(1e12), liveSceneSteps(1e11));

    int calls = 0;
    // A step of any other length adds 1000 instead of 1, so the one sum checks both the number of
    // calls and that each dt is exactly 0.1f.
    liveSceneRunSeconds([&](float dt) { calls += dt == 0.1f ? 1 : 1000; }, 3);
    EXPECT_EQ(calls, 31);
    liveSceneRunSeconds({}, 3); // no step, nothing called
}

TEST(LiveSceneLines, CommentsDefaultsAndMalformedNumbers) {
    // Only the part from the # on goes; the blank before it stays, and so turns up again in the
    // report of such a line.
    EXPECT_EQ(LiveSceneArgs::cutComment("frames pan 2 # ten steps"), "frames pan 2 ");
    EXPECT_EQ(LiveSceneArgs::cutComment("# all comment"), "");

    LiveSceneArgs a("exhibit  wood 3 4 5 6   Big  Pen ");
    EXPECT_EQ(a.word(), "exhibit");
    EXPECT_EQ(a.word(), "wood");
    EXPECT_EQ(a.integer(), 3);
    EXPECT_EQ(a.number(), 4.0);
    EXPECT_EQ(a.integer(), 5);
    EXPECT_EQ(a.integer(), 6);
    // rest gives the remainder untouched, with its leading, doubled and trailing blanks. Trimming
    // a name is left to the command that uses it.
    EXPECT_EQ(a.rest(), "   Big  Pen ");

    // A word that is not a number reads 0; every later argument keeps its default.
    LiveSceneArgs b("frames pan x 7 2");
    b.word();
    EXPECT_EQ(b.word(), "pan");
    // The default 5 is for an argument that is absent, not for one that is malformed. After the
    // bad word the 7 and the 2 are out of reach too, so number gives 1.5 and word gives nothing.
    EXPECT_EQ(b.integer(5), 0);
    EXPECT_EQ(b.number(1.5), 1.5);
    EXPECT_EQ(b.word(), "");

    LiveSceneArgs c("date");
    c.word();
    // Asking again past the end gives the default again; running out of arguments is no error.
    EXPECT_EQ(c.integer(1), 1);
    EXPECT_EQ(c.integer(1), 1);
    LiveSceneArgs d("run 99999999999999");
    d.word();
    EXPECT_EQ(d.integer(3), 0); // beyond 32 bits: not a whole number of this line
}

TEST(LiveSceneTrace, TallyOrderAndFieldPieces) {
    const std::map<std::string, int64_t> tally = {{"0x1 b", 2}, {"0x1 c", 2}, {"0x1 a", 5}, {"0x2 a", 2}};
    const std::vector<std::pair<int64_t, std::string>> order = liveSceneTallyOrder(tally);
    // The highest count comes first, and equal counts run backwards by key: of the three entries
    // with 2, "0x2 a" leads, then "0x1 c", then "0x1 b".
    const std::vector<std::pair<int64_t, std::string>> expected = {
        {5, "0x1 a"}, {2, "0x2 a"}, {2, "0x1 c"}, {2, "0x1 b"}};
    EXPECT_EQ(order, expected);

    // With its name the note makes a piece of 206 characters, " note=" and 200 letters. Cut to 95
    // it keeps 89 of the letters, and the 26 characters of the other pieces stay whole.
    const std::string longText(200, 'q');
    // The third value of "hunger" is what it was before the step. Only a field that has one can
    // show a change such as 3->7; the others print their value alone in both forms.
    const LabTrace::Field fields[] = {
        {"hunger", 7, 3}, {"kind", std::string("zebra")}, {"n", 2.5f}, {"note", longText}};
    const LabTrace::Step step{"f", 1, "fn", "0x4", "A rating step", fields, false};
    EXPECT_EQ(liveSceneFields(step, true).substr(0, 33), " hunger=3->7 kind=zebra n=2.5 not");
    EXPECT_EQ(liveSceneFields(step, false).substr(0, 27), " hunger=7 kind=zebra n=2.5 ");
    // Each piece is cut to 95 characters.
    EXPECT_EQ(liveSceneFields(step, false).size(), std::string(" hunger=7 kind=zebra n=2.5").size() + 95);
}

// Plays scripts inside the test process on the loaded park. The callbacks record what they are
// asked, and the captured log shows how each line was reported.
class LiveSceneRunner : public testkit::CheckZoo {
protected:
    void SetUp() override {
        CheckZoo::SetUp();
        ASSERT_TRUE(loadPark());
        // The hook is shared by the whole process. Emptied here, it makes "ui" lines fail unless
        // the test sets a hook itself.
        liveSceneUiHook = {};
    }
    // A hook set by a test may hold references to that test's local variables, and "trace" or
    // "follow" leaves an observer behind. Both must be gone before the next test runs.
    void TearDown() override {
        liveSceneUiHook = {};
        LabTrace::onStep = {};
        LabTrace::enabled = false;
    }
    // Runs the script with callbacks that record what they were asked; the result.
    int play(const std::string& text, bool withCallbacks = true) {
        const fs::path script = scratch_->path() / "scene.txt";
        testkit::writeFile(script, text);
        return playFile(script.string(), withCallbacks);
    }
    // The records start afresh with each script, but the log does not: a test that plays twice has
    // to clear it, or reports of the first script would answer for the second.
    int playFile(const std::string& path, bool withCallbacks = true) {
        steps = 0;
        captures.clear();
        saves.clear();
        const std::function<void(const char*)> capture = [this](const char* name) { captures.push_back(name); };
        // Saving is only recorded and reported as done; no file is written. A test that reads a
        // zoo back has to put the file in the folder itself.
        const std::function<bool(const std::string&)> save = [this](const std::string& name) {
            saves.push_back(name);
            return true;
        };
        const std::function<void(float)> step = [this](float dt) {
            ++steps;
            // An array of zeros, one for each scancode, tells the world that no key is held, so
            // the real keyboard cannot steer the view during a test.
            const std::vector<Uint8> released(SDL_NUM_SCANCODES, 0);
            world().update(released.data(), dt, dt);
        };
        // Empty functions stand for callbacks the caller does not have, which is a case the runner
        // must notice before it calls them.
        const std::function<void(const char*)> noCapture;
        const std::function<bool(const std::string&)> noSave;
        const std::function<void(float)> noStep;
        return runLiveScene(world(), zooSim, path, withCallbacks ? capture : noCapture, withCallbacks ? save : noSave,
                            withCallbacks ? step : noStep, scratch_->path().string());
    }
    bool logged(const std::string& line) const { return log.contains(line); }
    // "ok" or "FAILED" as the report of that script line says; empty when it has none.
    std::string status(int line) const {
        const std::string head = "[LiveScene] line " + std::to_string(line) + ": ";
        for (const std::string& l : log.lines())
            if (l.find(head) != std::string::npos)
                return l.substr(l.rfind(" - ") + 3);
        return "";
    }

    testkit::LogCapture log;
    int steps = 0;
    std::vector<std::string> captures, saves;
};

TEST_F(LiveSceneRunner, LinesAreNumberedReportedAndCounted) {
    EXPECT_EQ(play(""), 0);
    // Even an empty script takes five steps, so every step count below starts from 5.
    EXPECT_EQ(steps, 5); // the warm-up
    EXPECT_TRUE(logged("[LiveScene] done, 0 failed"));

    log.clear();
    // The comment and the blank line take numbers 1 and 2 without a report. The carriage return
    // after "run 1" must not reach the parser or the report.
    EXPECT_EQ(play("# set-up\n\nrun 1\r\nwibble 3 4\nframes pan 2 # after a comment\nrun 0\n"), 1);
    EXPECT_TRUE(logged("[LiveScene] line 3: run 1 - ok"));
    EXPECT_TRUE(logged("[LiveScene] line 4: wibble 3 4 - FAILED"));
    // Two blanks before the dash: one is left from cutting the comment, the other belongs to the
    // report.
    EXPECT_TRUE(logged("[LiveScene] line 5: frames pan 2  - ok"));
    EXPECT_TRUE(logged("[LiveScene] line 6: run 0 - ok"));
    EXPECT_TRUE(logged("[LiveScene] done, 1 failed"));
    EXPECT_FALSE(log.contains("line 1:"));
    EXPECT_FALSE(log.contains("line 2:"));
    EXPECT_EQ(captures, (std::vector<std::string>{"pan-000", "pan-001"}));
    // Five steps of warm-up, ten for "run 1" and twenty for the two frames, whose missing interval
    // counts as one second each. "run 0" adds none.
    EXPECT_EQ(steps, 5 + 10 + 20);
}

TEST_F(LiveSceneRunner, AMissingScriptRunsNothing) {
    const std::string path = (scratch_->path() / "nothere.txt").string();
    EXPECT_EQ(playFile(path), 1);
    // The script is looked for before the warm-up, so a wrong path leaves the zoo as it was.
    EXPECT_EQ(steps, 0);
    EXPECT_TRUE(logged("[LiveScene] no script " + path));
    EXPECT_FALSE(log.contains("done,"));
}

TEST_F(LiveSceneRunner, MissingCallbacksAndHookFailTheirLines) {
    // The first five commands each need a callback or the hook. "info" needs neither and still
    // passes, after five failures in a row.
    EXPECT_EQ(play("run 1\ncapture a\nframes b 1\nsave c\nui goals\ninfo\n", false), 1);
    for (int line = 1; line <= 5; ++line)
        EXPECT_EQ(status(line), "FAILED") << line;
    EXPECT_EQ(status(6), "ok");
    EXPECT_TRUE(logged("[LiveScene] done, 5 failed"));

    std::string seen;
    // The hook gets everything after the word "ui", with the blank in front, so it has to compare
    // with " click 7". What it returns decides whether the line passes.
    liveSceneUiHook = [&](const std::string& text) {
        seen = text;
        return text == " click 7";
    };
    log.clear();
    EXPECT_EQ(play("ui click 7\nui other\n"), 1);
    EXPECT_EQ(seen, " other");
    EXPECT_TRUE(logged("[LiveScene] line 1: ui click 7 - ok"));
    EXPECT_TRUE(logged("[LiveScene] line 2: ui other - FAILED"));
}

TEST_F(LiveSceneRunner, NamesStayInTheOutputFolder) {
    EXPECT_EQ(play("capture ../x\nframes ../../up 1 0\nsave ../../zoo.zoo\nsave\n"), 1);
    // Both pictures arrive, under changed names. Of the two saves only the named one reaches the
    // callback.
    ASSERT_EQ(captures.size(), 2u);
    ASSERT_EQ(saves.size(), 1u);
    for (const std::string& name : {captures[0], captures[1], saves[0]}) {
        EXPECT_EQ(name.find('/'), std::string::npos) << name;
        EXPECT_NE(name[0], '.') << name;
    }
    EXPECT_TRUE(logged("[LiveScene] line 4: save - FAILED")); // no name: nothing to save to

    // The read-back reads by its safe name inside the folder, never the path given.
    testkit::writeFile(scratch_->path().parent_path() / "outside.zoo", "x");
    // An empty file, 300 bytes of junk and a name that does not exist must each fail their line
    // without printing a readback report.
    testkit::writeFile(scratch_->path() / "empty.zoo", "");
    testkit::writeFile(scratch_->path() / "junk.zoo", std::string(300, '\x07'));
    log.clear();
    EXPECT_EQ(play("readback ../outside.zoo\nreadback empty.zoo\nreadback junk.zoo\nreadback none.zoo\n"), 1);
    EXPECT_EQ(log.count(" - FAILED"), 4u);
    EXPECT_FALSE(log.contains("[LiveScene] readback "));
    // This file lies beside the scratch folder, not in it, so the test removes it itself. With the
    // error code given, a failed removal does not throw.
    std::error_code ec;
    fs::remove(scratch_->path().parent_path() / "outside.zoo", ec);
}

TEST_F(LiveSceneRunner, AReadBackOfASavedZooListsItsAnimalsAndATruncatedOneFails) {
    EXPECT_EQ(play("exhibit samplefence 30 30 4 4\nanimal animals/ambler/ambler.ai 31.5 31.5 f\n"), 0);
    const fs::path saved = scratch_->path() / "pen.zoo";
    // The zoo is written by the real save, since the callback in playFile only notes the name.
    ASSERT_TRUE(saveRunningZoo(saved.string()));
    log.clear();
    EXPECT_EQ(play("readback pen.zoo\n"), 0);
    EXPECT_TRUE(log.contains("[LiveScene] readback ")) << testing::PrintToString(log.lines());
    // Cut in the middle of the base game's archive, the first part of the file.
    const std::string bytes = testkit::readFile(saved);
    // The intact save is read first to learn how long its archive is, so that the cut is sure to
    // fall inside it rather than in a later part.
    ZooReader whole;
    ASSERT_TRUE(whole.read({reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()}));
    ASSERT_GT(whole.archive.size(), 100u);
    testkit::writeFile(scratch_->path() / "cut.zoo", bytes.substr(0, whole.archive.size() / 2));
    log.clear();
    EXPECT_EQ(play("readback cut.zoo\n"), 1);
    EXPECT_TRUE(logged("[LiveScene] line 1: readback cut.zoo - FAILED"));
}

TEST_F(LiveSceneRunner, ExhibitsTakeFourTagsEachAndRegionsSeeTheirFences) {
    const std::string script = "exhibit nofence 10 10 3 3\n"
                               "exhibit samplefence 10 10 3 3\n"
                               "exhibit samplefence 30 10 4 3 Second Pen\n"
                               "region 11 11\n"
                               "region 20 30\n"
                               "exhibit samplefence 10 30 0 3\n";
    EXPECT_EQ(play(script), 1);
    EXPECT_TRUE(logged("[LiveScene] line 1: exhibit nofence 10 10 3 3 - FAILED"));
    EXPECT_TRUE(logged("[LiveScene] line 2: exhibit samplefence 10 10 3 3 - ok"));
    EXPECT_TRUE(logged("[LiveScene] line 3: exhibit samplefence 30 10 4 3 Second Pen - ok"));
    EXPECT_TRUE(logged("[LiveScene] line 6: exhibit samplefence 10 30 0 3 - FAILED"));
    const Fences& f = world().fences;
    // An edge is side, x, y: side 1 runs along the top of its tile, side 0 along the left. Each
    // rectangle takes its tags in the order top, bottom, left, right, so the first pen has 1000 to
    // 1003 and the second 1004 to 1007. The refused "nofence" line uses none up.
    const std::pair<Fences::Edge, int> tags[] = {{{1, 10, 10}, 1000}, {{1, 12, 13}, 1001}, {{0, 10, 11}, 1002},
                                                 {{0, 13, 12}, 1003}, {{1, 30, 10}, 1004}, {{1, 33, 13}, 1005},
                                                 {{0, 30, 10}, 1006}, {{0, 34, 12}, 1007}};
    for (const auto& [edge, tag] : tags) {
        const Fences::Piece* p = f.at(edge);
        ASSERT_TRUE(p) << edge.side << " " << edge.x << "," << edge.y;
        EXPECT_EQ(p->stroke, tag) << edge.side << " " << edge.x << "," << edge.y;
    }
    // With width 0 the left and right sides fall on the same edges at x 10, from y 30 to 32. They
    // are laid although the line itself is reported as failed.
    EXPECT_TRUE(f.at({0, 10, 32}));
    EXPECT_FALSE(f.at({1, 10, 30})); // a rectangle without width lays no top or bottom
    const int pen = f.exhibitAt(31, 11);
    ASSERT_GE(pen, 0);
    // The name is all that follows the four numbers, without the blank in front. The first pen was
    // given none and is called "Exhibit".
    EXPECT_EQ(f.exhibit(pen)->name, "Second Pen");
    EXPECT_EQ(f.exhibit(f.exhibitAt(10, 10))->name, "Exhibit");
    // The flood stops at fences, so from the middle of the first pen it finds its 3 by 3 tiles.
    // From open ground it gives up at 600 tiles and calls the region open.
    EXPECT_TRUE(logged("[LiveScene] region from 11,11: 9 tiles (10,10 .. 12,12) - closed"));
    EXPECT_TRUE(log.contains(" - open (600 reached)"));
}

TEST_F(LiveSceneRunner, EditsOffTheMapAreClippedAndRefusalsFail) {
    // The park has paths of its own, so only the difference to this count tells what the script
    // laid.
    const int paths = [&] {
        int n = 0;
        for (int y = 0; y < world().map.height; ++y)
            for (int x = 0; x < world().map.width; ++x)
                n += world().map.pathAt(x, y) >= 0;
        return n;
    }();
    // "path" and "height" take two opposite corners, in either order: 3 3 1 1 covers tiles 1 to 3
    // both ways. The path reaches from -3 to 1, of which only 0 and 1 lie on the map.
    const std::string script = "path sampledirt -3 -3 1 1\n"
                               "height 4 3 3 1 1\n"
                               "terrain 99 0 0 2 2\n"
                               "animal nospecies 20 20\n"
                               "staff nostaff 20 20\n"
                               "date 13 1\n"
                               "route 4 24 40 24\n"
                               "objnear nosuch/kind/thing.ai water 20 20\n";
    const size_t objects = world().objects.objects.size();
    EXPECT_EQ(play(script), 1);
    EXPECT_TRUE(logged("[LiveScene] line 1: path sampledirt -3 -3 1 1 - ok"));
    EXPECT_TRUE(logged("[LiveScene] line 2: height 4 3 3 1 1 - ok"));
    for (int line : {3, 4, 5, 6, 8})
        EXPECT_EQ(status(line), "FAILED") << line;
    EXPECT_TRUE(logged("[LiveScene] line 7: route 4 24 40 24 - ok"));
    int laid = 0;
    for (int y = 0; y < world().map.height; ++y)
        for (int x = 0; x < world().map.width; ++x)
            laid += world().map.pathAt(x, y) >= 0;
    EXPECT_EQ(laid, paths + 4); // tiles 0..1 by 0..1 only
    for (int y = 1; y <= 3; ++y)
        for (int x = 1; x <= 3; ++x)
            EXPECT_EQ(world().map.tile(x, y)->corner, (std::array<int32_t, 4>{4, 4, 4, 4}));
    // The refused terrain 99 would have covered tile 0,0 but not 5,5, so the two still match if
    // nothing was painted.
    EXPECT_EQ(world().map.tile(0, 0)->terrain, world().map.tile(5, 5)->terrain);
    // The refused animal, staff and object lines must not leave a half-placed object behind.
    EXPECT_EQ(world().objects.objects.size(), objects);
}

TEST_F(LiveSceneRunner, TraceTallyFollowAndRatingObserveTheSteps) {
    auto stepLines = [&] {
        std::vector<std::string> out;
        for (const std::string& l : log.lines())
            if (l.find("[LiveScene] step ") != std::string::npos)
                out.push_back(l);
        return out;
    };
    EXPECT_EQ(play("guests 5\nrun 2\ntally\n"), 0);
    EXPECT_TRUE(stepLines().empty()); // no tally before the first "trace"

    log.clear();
    // Three "tally" lines give three listings in one log. "follow" takes the place of the observer
    // that "trace" had set, which ends the counting; it matches no one here, so it prints nothing
    // either.
    EXPECT_EQ(play("guests 5\ntrace\nrun 2\ntally\nfollow nobody 4\nrun 2\ntally\nexhibit samplefence 10 10 3 3\n"
                   "rating\ntally\n"),
              0);
    const std::vector<std::string> lines = stepLines();
    ASSERT_FALSE(lines.empty());
    // The listings can be compared only if they are equally long, so the total must divide by
    // three.
    ASSERT_EQ(lines.size() % 3, 0u);
    const size_t n = lines.size() / 3;
    // After "follow" nothing is counted: the second and third listings equal the first.
    for (size_t i = 0; i < n; ++i) {
        EXPECT_EQ(lines[i], lines[i + n]);
        EXPECT_EQ(lines[i], lines[i + 2 * n]);
    }
    EXPECT_FALSE(log.contains("[Follow] "));
    EXPECT_TRUE(log.contains("[LiveScene] exhibit 1 suitability "));
    // "rating" puts the observer it found back.
    EXPECT_TRUE(LabTrace::enabled);
    ASSERT_TRUE(LabTrace::onStep);
    // target gives the stored function only if it was assigned as a plain function pointer of this
    // very type, and null otherwise. It works here because "follow" sets liveSceneFollowStep
    // itself, not a lambda around it.
    EXPECT_EQ(*LabTrace::onStep.target<void (*)(const LabTrace::Step&)>(), &liveSceneFollowStep);
}

TEST_F(LiveSceneRunner, OpenFenceTakesOnePieceAndObjNearByWaterFindsNone) {
    const size_t objects = world().objects.objects.size();
    const std::string script = "exhibit samplefence 34 36 3 3 Far Pen\n"
                               "animal animals/ambler/ambler.ai 35.5 37.5 f\n"
                               "openfence Ambler path\n" // no path within 5 tiles of the pen
                               "openfence Ambler\n"
                               "openfence nobody\n"
                               // the park's pond lies beyond the search's reach of the south-east corner
                               "objnear scenery/foliage/oak.ai water 40 40\n"
                               "objnear scenery/foliage/oak.ai water 20 20\n";
    EXPECT_EQ(play(script), 1);
    EXPECT_EQ(status(3), "FAILED");
    EXPECT_EQ(status(4), "ok");
    EXPECT_EQ(status(5), "FAILED");
    EXPECT_EQ(status(6), "FAILED");
    EXPECT_EQ(status(7), "ok");
    EXPECT_TRUE(logged("[LiveScene] openfence Ambler: 34,36x taken away"));
    // Only the first piece of the pen's top side is gone; its neighbour at 35 still stands.
    EXPECT_FALSE(world().fences.at({1, 34, 36}));
    EXPECT_TRUE(world().fences.at({1, 35, 36}));
    // Nothing of the failed water search stays placed; the oak found by the pond stands within two tiles of
    // its water.
    ASSERT_EQ(world().objects.objects.size(), objects + 1);
    const PlacedObjects::Object& oak = world().objects.objects.back();
    bool byWater = false;
    // floor turns the oak's position into its tile, and the 5 by 5 tiles around it are searched
    // for water.
    for (int dy = -2; dy <= 2; ++dy)
        for (int dx = -2; dx <= 2; ++dx)
            byWater |= world().map.isWater(int(std::floor(oak.x)) + dx, int(std::floor(oak.y)) + dy);
    EXPECT_TRUE(byWater) << oak.x << "," << oak.y;
}

TEST_F(LiveSceneRunner, TheInterfaceHookDragsFencesAndAnswersWhatItKnows) {
    PanelShots& h = harness();
    // No fence is chosen at first, so the -1 checked after the drag shows that the command put the
    // selection back.
    world().selectFence(-1);
    EXPECT_TRUE(h.uiCommand("lay samplefence 30 30 33 30"));
    // The tile in the middle of the drag is checked on both of its sides, since the side the drag
    // lays on is not what matters here.
    EXPECT_TRUE(world().fences.at({1, 31, 30}) || world().fences.at({0, 31, 30})) << "no piece laid";
    EXPECT_EQ(world().fenceType, -1); // the tool is back on what it had
    // Unknown fences, buttons and words, and an empty line, must answer false: that answer is what
    // makes a "ui" line of a script fail.
    const std::pair<const char*, bool> answers[] = {{"lay nofence 1 1 2 1", false},
                                                    {"click 987654", false},
                                                    {"wave 1 2", false},
                                                    {"", false},
                                                    {"dialogok", true},
                                                    {"goals", true},
                                                    {"mouse 400 300", true}};
    for (const auto& [line, answer] : answers)
        EXPECT_EQ(h.uiCommand(line), answer) << line;
    EXPECT_TRUE(log.contains("[LiveScene] goals "));
}

} // namespace

} // namespace kx1
