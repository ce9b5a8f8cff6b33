// The game-data commands as the Lab app meets them: the program started with --lab-host on a copy of the
// sample game, asked for files, maps, a picture, map saving and a species check over the socket.

#include "LabHostProcess.h"
#include "SampleGameCopy.h"
#include "TestFiles.h"
#include "foundation/Json.h"
#include "save/SaveGame.h"
#include "world/World.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

namespace kx1 {

namespace {

namespace fs = std::filesystem;

TEST(LabGameDataProgram, BrowsesTheDataSavesMapsAndChecksSpecies) {
    testkit::TempDir dir;
    std::string error;
    ASSERT_TRUE(testkit::copySampleGame(dir / "game", &error)) << error;
    const fs::path saves = dir / "game" / "Saved Games";
    fs::copy_file(saves / "Lab Zoo.zoo", saves / "Zoo1.zoo");
    fs::copy_file(saves / "Lab Zoo.zoo", saves / "Zoo1.ZOO");

    const int port = labtest::freePort();
    labtest::HostProcess host({KX1_ENGINE_PATH, "--lab-host", std::to_string(port)}, dir / "game", dir.path());
    ASSERT_GT(host.pid, 0);
    ASSERT_TRUE(host.waitForOutput("KX1LAB READY " + std::to_string(port) + "\n")) << host.err;
    labtest::Client app(port);
    ASSERT_TRUE(app.ok());
    auto ask = [&](const std::string& request, const std::string& answer) {
        EXPECT_TRUE(app.send(request + "\n"));
        const std::string line = app.waitFor("{\"t\":\"" + answer + "\"");
        EXPECT_NE(line, "") << request;
        return Json::parse(line);
    };

    const Json files = ask(R"({"cmd":"files","prefix":"UI/SAMPLE/"})", "files");
    EXPECT_EQ(files["prefix"].str(""), "ui/sample/");
    EXPECT_GT(files["list"].items.size(), 3u);
    EXPECT_EQ(files["list"][0]["from"].str(""), "ui.kxd");

    // Saved zoos are those ending in ".zoo" exactly, after the freeform maps.
    const Json maps = ask(R"({"cmd":"maps"})", "maps");
    int zoo1 = 0;
    bool freeform = false;
    for (const Json& m : maps["list"].items) {
        zoo1 += m["stem"].str("") == "save:Zoo1";
        freeform |= m["stem"].str("") == "samplelab";
        if (m["stem"].str("") == "save:Zoo1") {
            EXPECT_EQ(m["name"].str(""), "Zoo1 (the original's save)");
            EXPECT_EQ(m["size"].str(""), "saved zoo");
        }
    }
    EXPECT_EQ(zoo1, 1);
    EXPECT_TRUE(freeform);

    const Json sky = ask(R"({"cmd":"fileView","name":"ui/sample/labsky.tga"})", "fileView");
    EXPECT_EQ(sky["kind"].str(""), "image");
    EXPECT_EQ(sky["w"].num(0), 48);
    EXPECT_EQ(sky["h"].num(0), 32);
    EXPECT_GT(sky["png"].str("").size(), 100u);

    // A design of a blank map goes into the user's maps folder; other names are refused.
    const fs::path mapsFolder = dir / "home" / ".local" / "share" / "kx1-engine" / "maps";
    EXPECT_TRUE(app.send("{\"cmd\":\"load\",\"map\":\"blank:20x18\"}\n"));
    Json saved = ask(R"({"cmd":"saveMap","path":"mine.kx1map"})", "mapSaved");
    EXPECT_TRUE(saved["ok"].truthy());
    EXPECT_EQ(saved["over"].str(""), "blank");
    EXPECT_TRUE(saved["blank"].truthy());
    EXPECT_EQ(saved["w"].num(0), 20);
    std::ifstream in(mapsFolder / "mine.kx1map", std::ios::binary);
    const std::vector<uint8_t> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    World world(nullptr);
    EXPECT_TRUE(SaveGame::loadMapDesign(bytes, world));
    EXPECT_EQ(world.map.width, 20);
    EXPECT_EQ(world.map.height, 18);
    for (const char* bad : {"../evil.kx1map", "sub/evil.kx1map", "/tmp/evil.kx1map"}) {
        saved = ask(std::string(R"({"cmd":"saveMap","path":")") + bad + "\"}", "mapSaved");
        EXPECT_FALSE(saved["ok"].truthy()) << bad;
    }
    EXPECT_FALSE(fs::exists(mapsFolder.parent_path() / "evil.kx1map"));
    EXPECT_FALSE(fs::exists(mapsFolder / "sub"));
    EXPECT_FALSE(fs::exists("/tmp/evil.kx1map"));
    EXPECT_TRUE(app.send("{\"cmd\":\"saveMap\",\"path\":\"\"}\n"));
    EXPECT_EQ(app.waitFor("{\"t\":\"note\""), R"({"t":"note","text":"The map couldn't be saved."})");

    // A saved zoo's name stays inside its folder.
    for (const char* map : {"save:../../zoo", "native:/etc/passwd", "native:../game/Saved Games/Lab Zoo.zoo"}) {
        const Json loaded = ask(std::string(R"({"cmd":"load","request":"r","map":")") + map + "\"}", "mapLoaded");
        EXPECT_FALSE(loaded["ok"].truthy()) << map;
    }

    // The check steps through every species on its own, one a pass.
    EXPECT_TRUE(app.send("{\"cmd\":\"speciesCheck\",\"species\":\"*\"}\n"));
    const Json first = Json::parse(app.waitFor("{\"t\":\"speciesCheckProgress\""));
    EXPECT_EQ(first["done"].num(-1), 0);
    const int of = static_cast<int>(first["of"].num(0));
    EXPECT_GE(of, 3);
    const Json result = Json::parse(app.waitFor("{\"t\":\"speciesCheck\","));
    EXPECT_EQ(result["want"].str(""), "*");
    EXPECT_EQ(static_cast<int>(result["species"].items.size()), of);
    // The trail is in the program's current folder, the game's folder once it has found it.
    EXPECT_TRUE(fs::exists(dir / "game" / "species_check_trail.txt"));

    ASSERT_TRUE(app.send("{\"cmd\":\"quit\"}\n"));
    EXPECT_EQ(host.waitForExit(), 0) << host.err;
    EXPECT_NE(host.err.find("a saved zoo's name may not leave its folder"), std::string::npos);
}

} // namespace

} // namespace kx1
