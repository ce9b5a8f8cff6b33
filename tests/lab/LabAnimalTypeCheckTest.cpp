// The species check on species made in code: layers that do not fit, missing art, sets nothing starts, steps
// and move targets the engine lacks, names that point nowhere, the trail, and the events of a check as the
// app receives them.

#include "lab/LabAnimalTypeCheck.h"

#include "../animals/AnimalFixtures.h"
#include "../foundation/ResourceFixtures.h"
#include "ArtWriter.h"
#include "LabHostProcess.h"
#include "TestFiles.h"
#include "ZipWriter.h"
#include "lab/LabApp.h"
#include "world/World.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <thread>

namespace kx1 {

namespace {

namespace fs = std::filesystem;
using Entries = std::vector<std::pair<std::string, std::string>>;

// An animation "<folder>/<name>.ani" whose north view has `frames` frames.
void animation(Entries& out, const std::string& folder, int frames) {
    // Cuts the folder at its slashes: "animals/zz/m/walk" gives animals, zz, m and walk. The last
    // part names the .ani file, and the whole list goes into it.
    std::vector<std::string> parts;
    std::stringstream in(folder);
    for (std::string p; std::getline(in, p, '/');)
        parts.push_back(p);
    out.emplace_back(folder + "/" + parts.back() + ".ani", testkit::aniFile({parts, {"N"}, 0, 2, 0, 2}));
    testkit::ArtFile f;
    f.palette = "fx.pal";
    for (int i = 0; i < frames; ++i)
        f.frames.push_back(testkit::frameFromPicture(2, 2, [](int, int) { return 1; }));
    out.emplace_back(folder + "/N", testkit::graphicFile(f));
}

Animals::Command step(const std::string& keyword, std::vector<std::string> args = {}) {
    return Animals::Command{keyword, std::move(args)};
}

// A game folder with one archive of art, and a species whose faults are all known. The constructor
// writes zoo.ini and the archive before it loads the resources, which read them.
class AnimalTypeCheck : public ::testing::Test {
protected:
    AnimalTypeCheck() {
        Entries files = {{"fx.pal", testkit::palFile({testkit::rgb(0, 0, 0), testkit::rgb(200, 100, 50)})}};
        animation(files, "animals/zz/m/walk", 10);
        // Two frames fewer than walk, which makes this the one layer that does not fit; shadowwalk
        // has the same ten.
        animation(files, "animals/zz/m/underwalk", 8);
        animation(files, "animals/zz/m/shadowwalk", 10);
        fs::create_directories(game);
        testkit::writeFile(game / "zoo.ini", testkit::zooIni(game.string()));
        EXPECT_TRUE(testkit::writeZip(game / "art.kxd", files));
        loaded = std::make_unique<testkit::LoadedResources>(game / "zoo.ini");
        loaded->usePalettes(false);
    }
    // Builds the species anew for each caller, so a test may change its copy. Three of the five
    // animations have art, one points to a folder that is not there, and one has an empty path.
    Animals::Type zebraLike() {
        Animals::Type t;
        t.file = "animals/zz.ai";
        t.cunderwater = true;
        t.cdepth = 3;
        t.animations[0] = {{"walk", "animals/zz/m/walk"},
                           {"underwalk", "animals/zz/m/underwalk"},
                           {"shadowwalk", "animals/zz/m/shadowwalk"},
                           {"gone", "animals/zz/m/gone"},
                           {"blank", ""}};
        // The ambient list names bidle1, which leads to "reached" through fplaysetprob, whose
        // arguments are pairs of a set and a number. Nothing names "orphan", so its step fzzz must
        // stay out of the result, while fdance must be in it.
        t.behaviourSets[0] = {
            {"bidle1",
             {step("fwalk", {"water"}), step("fwalk", {"floor"}), step("fmove", {"floor", "x", "ghostanim"}),
              step("fplay", {"nosuchanim"}), step("fplaysetprob", {"reached", "50", "missing1", "25"}),
              step("fdance")}},
            {"reached", {step("fplay", {"walk"})}},
            {"orphan", {step("fzzz")}},
        };
        t.ambient = {{0, 100, "bidle1"}, {0, 100, "nowhere"}};
        return t;
    }

    animaltest::SavedCatalog savedCatalog;
    testkit::TempDir dir;
    fs::path game = dir / "game";
    // Members are set up before the constructor's body runs, so the folder has to be made here
    // before it can become the current one.
    testkit::ScopedCwd cwd{(fs::create_directories(dir / "game"), dir / "game")};
    std::unique_ptr<testkit::LoadedResources> loaded;
};

TEST_F(AnimalTypeCheck, OneSpeciesResult) {
    const fs::path trail = dir / "trail.txt";
    const std::string result = labdata::speciesResult(loaded->resources, zebraLike(), trail.string());
    // The bad layer is the underwater one, 8 frames against 10. Of the move targets "floor" passes
    // and "water" does not, and of the two sets in fplaysetprob only missing1 is reported. Missing
    // art is listed by animation name, blank before gone.
    EXPECT_EQ(result,
              R"({"species":"zz","underwater":true,"depth":3,"anims":5,"sets":3,"setsNeverStarted":1,"layered":1,)"
              R"("badLayers":1,"missingArt":[{"sub":"m","anim":"blank","path":""},)"
              R"({"sub":"m","anim":"gone","path":"animals/zz/m/gone"}],)"
              R"("layers":[{"sub":"m","anim":"walk","frames":10,"views":4,"under":8,"shadow":10,"bad":1}],)"
              R"("stepsNotDone":{"fdance":1},"movesNotKnown":{"water":1},)"
              R"("namedNotThere":[{"sub":"m","set":"bidle1","anim":"ghostanim"},)"
              R"({"sub":"m","set":"bidle1","anim":"nosuchanim"},{"sub":"m","set":"bidle1","missingSet":"missing1"}],)"
              R"("ambientNotThere":["nowhere"]})");
    // Every load is on the trail, the empty path too, in the order of the checks.
    std::ifstream in(trail);
    std::stringstream text;
    text << in.rdbuf();
    // Five lines come from trying each animation in name order, then two from loading walk's
    // layers again to compare them. The empty path leaves just the species name and a blank.
    EXPECT_EQ(text.str(), "zz \nzz animals/zz/m/gone\nzz animals/zz/m/shadowwalk\nzz animals/zz/m/underwalk\n"
                          "zz animals/zz/m/walk\nzz animals/zz/m/underwalk\nzz animals/zz/m/shadowwalk\n");
}

TEST_F(AnimalTypeCheck, PatternsMatchNamesAndTheMarineGroup) {
    Animals::Type sea = zebraLike(), land = zebraLike();
    land.file = "animals/deer/deer.ai";
    // The depth stays 3, so a depth alone does not put a species in the marine group.
    land.cunderwater = false;
    EXPECT_EQ(labdata::speciesName(land), "deer");
    EXPECT_TRUE(labdata::speciesMatches(sea, "*marine"));
    EXPECT_FALSE(labdata::speciesMatches(land, "*marine"));
    EXPECT_TRUE(labdata::speciesMatches(land, "*"));
    EXPECT_TRUE(labdata::speciesMatches(land, "deer"));
    EXPECT_FALSE(labdata::speciesMatches(land, "Deer"));
}

// The request only fills the queue. Each later step checks one species and sends a line before and
// a line after it, and the step that empties the queue also sends the whole result. Reading from a
// real socket checks the order of the lines as well as their content.
TEST_F(AnimalTypeCheck, TheAppHearsProgressThenTheResults) {
    World world(&loaded->resources);
    for (const char* name : {"animals/t1.ai", "animals/t2.ai", "animals/t3.ai"}) {
        Animals::Type t;
        t.file = name;
        world.animals.types.push_back(t);
    }
    LabApp lab(nullptr, nullptr, &loaded->resources, nullptr, &world);
    const int port = labtest::freePort();
    lab.host = std::make_unique<LabHost>(port);
    ASSERT_TRUE(lab.host->listening);
    labtest::Client app(port);
    ASSERT_TRUE(app.send("{\"cmd\":\"frame\"}\n"));
    // The host may take the connection a little after the client has made it, so this waits, five
    // seconds at most.
    for (long long end = labtest::nowMs() + 5000; !lab.connected() && labtest::nowMs() < end;)
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    ASSERT_TRUE(lab.connected());
    // Each message begins with a brace, so no line is passed over and an unexpected one fails the
    // next comparison.
    auto next = [&] { return app.waitFor("{", 5000); };
    auto dispatch = [&](const char* request) { lab.dispatch(Json::parse(request)); };

    dispatch(R"({"cmd":"speciesCheck","species":"nothing"})");
    EXPECT_EQ(next(), R"({"t":"speciesCheck","want":"nothing","species":[]})");
    // A step with nothing queued sends nothing: the marker is the next line.
    dispatch(R"({"cmd":"speciesCheck","step":true})");
    lab.sendLine("{\"t\":\"marker\"}");
    EXPECT_EQ(next(), "{\"t\":\"marker\"}");

    dispatch(R"({"cmd":"speciesCheck","species":"*"})");
    EXPECT_EQ(lab.speciesQueue.size(), 3u);
    for (int i = 1; i <= 3; ++i) {
        // A number serves as well as true here. In the second round t2 starts with 1 done and ends
        // with 2.
        dispatch(R"({"cmd":"speciesCheck","step":1})");
        const std::string name = "t" + std::to_string(i);
        EXPECT_EQ(next(), R"({"t":"speciesCheckProgress","species":")" + name + R"(","starting":true,"done":)" +
                              std::to_string(i - 1) + R"(,"of":3})");
        EXPECT_EQ(next(), R"({"t":"speciesCheckProgress","species":")" + name + R"(","done":)" + std::to_string(i) +
                              R"(,"of":3})");
    }
    const Json done = Json::parse(next());
    EXPECT_EQ(done["t"].str(""), "speciesCheck");
    EXPECT_EQ(done["want"].str(""), "*");
    ASSERT_EQ(done["species"].items.size(), 3u);
    EXPECT_EQ(done["species"][2]["species"].str(""), "t3");
    EXPECT_TRUE(lab.speciesQueue.empty());
    lab.host.reset();
}

} // namespace

} // namespace kx1
