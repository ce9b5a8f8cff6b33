// The Lab's answers about the game's data on small archives of their own: files and their kinds, the file
// view of pictures, animations, sounds and texts, icons, the file index and search, the .ai keys, the
// catalogue's terrains, the two formulas and the economy figures.

#include "lab/LabGameData.h"

#include "../animals/AnimalFixtures.h"
#include "../foundation/ResourceFixtures.h"
#include "ArtWriter.h"
#include "TestFiles.h"
#include "ZipWriter.h"
#include "foundation/KxdFile.h"
#include "lab/LabApp.h"
#include "render/RenderScale.h"
#include "world/World.h"
#include "zoo/Economy.h"
#include "zoo/ScenarioManager.h"

#include <SDL_image.h>
#include <gtest/gtest.h>

#include <cstring>

namespace kx1 {

namespace {

namespace fs = std::filesystem;
using Entries = std::vector<std::pair<std::string, std::string>>;

// A TGA picture of w x h, uncompressed true colour, each pixel's colour made from its place.
std::string tgaPicture(int w, int h) {
    // The header is 18 bytes, zero where not set below. Width and height are stored as their low
    // bytes only, so both must stay under 256.
    std::string tga(18, '\0');
    tga[2] = 2;
    tga[12] = static_cast<char>(w);
    tga[14] = static_cast<char>(h);
    tga[16] = 24;
    // Marks the rows as running from the top down; without it a TGA is read from the bottom up.
    tga[17] = 0x20;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            // The bytes are blue, green and red. For 12 x 7 the largest values are 220, 180 and
            // 200, so nothing wraps and no two pixels are alike, and a shifted or mirrored picture
            // cannot pass for the right one.
            tga += static_cast<char>(x * 20);
            tga += static_cast<char>(y * 30);
            tga += static_cast<char>(200 - x - y);
        }
    return tga;
}

// An animation "art/<name>/<name>.ani" whose north view holds `frames` frames of w x h.
void animation(Entries& out, const std::string& name, int frames, int w, int h) {
    out.emplace_back("art/" + name + "/" + name + ".ani", testkit::aniFile({{"art", name}, {"N"}, 0, w, 0, h}));
    testkit::ArtFile f;
    f.palette = "fx.pal";
    for (int i = 0; i < frames; ++i)
        f.frames.push_back(testkit::frameFromPicture(w, h, [i](int x, int) { return 1 + (x + i) % 2; }));
    out.emplace_back("art/" + name + "/N", testkit::graphicFile(f));
}

// 4096 bytes of which `control` are control bytes that count (1) and the rest text.
std::string withControlBytes(int control) {
    // The control bytes stand 40 apart, so 82 of them end at 3240, short of the places changed
    // below. More than 103 would run past the end.
    std::string bytes(4096, 'a');
    for (int i = 0; i < control; ++i)
        bytes[size_t(i) * 40] = '\x01';
    // Tabs, line ends and form feeds never count.
    bytes[4001] = '\t';
    // Were these four counted, the file with 81 would have 85 and no longer pass as text.
    bytes[4003] = '\n';
    bytes[4005] = '\r';
    bytes[4007] = '\f';
    return bytes;
}

// One game folder with an archive of odd files, a world, and a LabApp that draws into a 64 x 64
// surface in memory. A test that adds an archive later loads resources of its own, since those
// here were loaded before it existed.
class LabData : public ::testing::Test {
protected:
    LabData() {
        Entries files = {
            {"fx.pal", testkit::palFile({testkit::rgb(0, 0, 0), testkit::rgb(200, 100, 50), testkit::rgb(9, 8, 7)})},
            {"ui/readme.txt", "hello\r\n"},
            {"ui/panel.txt", "panel"},
            {"data/ctl82.bin", withControlBytes(82)},
            {"data/ctl81.bin", withControlBytes(81)},
            {"data/empty.txt", ""},
            {"data/latin.txt", "Caf\xe9 au lait \xfc\x80\xff"},
            {"pics/sky.tga", tgaPicture(12, 7)},
            {"pics/cut.tga", tgaPicture(12, 7).substr(0, 100)},
            {"sounds/click.wav", std::string("RIFF\x04\0\0\0WAVE", 12)},
            {"config/a.cfg", "[x]\r\nhappybonus=1\r\nHAPPY BONUS = 2\r\nother\r\n"},
            {"config/nine.ini", std::string(9 * 14, 'x')},
            {"config/UPPER.CFG", "Happy Bonus\n"},
            {"config/plain", "happybonus"},
        };
        std::string nine;
        for (int i = 1; i <= 9; ++i)
            nine += "happy bonus line " + std::to_string(i) + "\n";
        // Entry 11, counted from zero, is config/nine.ini, which gets nine matching lines here. A
        // new entry placed before it in the list would send them to another file.
        files[size_t(11)].second = nine;
        animation(files, "many", 500, 3, 2);
        animation(files, "wide", 1, 600, 4);
        animation(files, "small", 1, 5, 3);
        fs::create_directories(game);
        testkit::writeFile(game / "zoo.ini", testkit::zooIni(game.string()));
        EXPECT_TRUE(testkit::writeZip(game / "data.kxd", files));
        // A sound one byte over the largest sent, and one of exactly that size, as loose files.
        fs::create_directories(game / "sounds");
        testkit::writeFile(game / "sounds" / "limit.wav", std::string(33554432, 'w'));
        testkit::writeFile(game / "sounds" / "over.wav", std::string(33554433, 'w'));
        loaded = std::make_unique<testkit::LoadedResources>(game / "zoo.ini");
        loaded->usePalettes(false);
        world = std::make_unique<World>(&loaded->resources);
        lab = std::make_unique<LabApp>(nullptr, canvas.renderer, &loaded->resources, nullptr, world.get());
    }
    // The app was given the world and the renderer, so it goes first. The renderer draws into the
    // surface and goes before it. Canvas has no destructor, so both are freed here; the resources
    // are a member and outlive this body.
    ~LabData() override {
        lab.reset();
        world.reset();
        RenderScale::destroyRenderer(canvas.renderer);
        SDL_FreeSurface(canvas.surface);
    }
    ResourceManager& resources() { return loaded->resources; }
    // Asks for one file's view and checks the message type on the way. A failure prints only the
    // first 200 characters, as a sound's message can hold over 40 million.
    Json view(const std::string& name, const std::string& dir = "") {
        const std::string line = labdata::fileViewMessage(*lab, name, dir);
        const Json j = Json::parse(line);
        EXPECT_EQ(j["t"].str(""), "fileView") << line.substr(0, 200);
        return j;
    }

    animaltest::SavedCatalog savedCatalog;
    struct Canvas {
        SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 64, 64, 32, SDL_PIXELFORMAT_ARGB8888);
        SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(surface);
    } canvas;
    testkit::TempDir dir;
    fs::path game = dir / "game";
    testkit::ScopedCwd cwd{(fs::create_directories(dir / "game"), dir / "game")};
    std::unique_ptr<testkit::LoadedResources> loaded;
    std::unique_ptr<World> world;
    std::unique_ptr<LabApp> lab;
};

// The PNG of a message decoded again.
SDL_Surface* decodePng(const std::string& base64) {
    static const std::string alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string bytes;
    uint32_t acc = 0;
    int bits = 0;
    // Each letter adds six bits, and a byte is taken as soon as eight are there. In "TWFu", T is
    // 19 and W is 22, together 1238 in twelve bits; shifted down by four that is 77, the letter M.
    for (char c : base64) {
        if (c == '=')
            break;
        acc = (acc << 6) | uint32_t(alphabet.find(c));
        bits += 6;
        if (bits >= 8) {
            bits -= 8;
            bytes += static_cast<char>((acc >> bits) & 255);
        }
    }
    // The 1 has SDL close the stream. The result is null when the bytes cannot be read as a PNG;
    // otherwise the caller frees the surface.
    return IMG_LoadTyped_RW(SDL_RWFromConstMem(bytes.data(), int(bytes.size())), 1, "PNG");
}

TEST_F(LabData, FilesAndTheKindOfOneFile) {
    const Json files = Json::parse(labdata::filesMessage(resources(), "UI/"));
    EXPECT_EQ(files["prefix"].str(""), "ui/");
    // Names come sorted, panel before readme, though they were packed the other way round.
    ASSERT_EQ(files["list"].items.size(), 2u);
    EXPECT_EQ(files["list"][0]["name"].str(""), "ui/panel.txt");
    EXPECT_EQ(files["list"][0]["from"].str(""), "game/data.kxd");

    struct Case {
        const char* name;
        const char* kind;
        int size;
    };
    // The first two differ by a single control byte, which is where text turns into binary. An
    // empty file is text of size 0, while a name that climbs out or starts at the root is answered
    // like a file that is not there.
    for (const Case& c : {Case{"data/ctl82.bin", "binary", 4096}, Case{"data/ctl81.bin", "text", 4096},
                          Case{"data/empty.txt", "text", 0}, Case{"data/missing.txt", "missing", 0},
                          Case{"../data/ctl81.bin", "missing", 0}, Case{"/etc/passwd", "missing", 0}}) {
        const std::string line = labdata::fileMessage(resources(), c.name);
        const Json j = Json::parse(line);
        EXPECT_EQ(j["kind"].str(""), c.kind) << c.name;
        EXPECT_EQ(j["size"].num(-1), c.size) << c.name;
        // Only text carries its contents. The default "?" would count as one character, so a
        // message without the member fails too.
        EXPECT_EQ(j["text"].str("?").size(), std::string(c.kind) == "text" ? size_t(c.size) : 0u) << c.name;
    }
}

TEST_F(LabData, APictureIsShownAsTheProgramReadsIt) {
    const Json j = view("pics/SKY.TGA");
    ASSERT_EQ(j["kind"].str(""), "image");
    EXPECT_EQ(j["w"].num(0), 12);
    EXPECT_EQ(j["h"].num(0), 7);
    SDL_Surface* shown = decodePng(j["png"].str(""));
    SDL_Surface* own = KxdFile(resources().locate("pics/sky.tga")).loadSurface("pics/sky.tga");
    ASSERT_TRUE(shown && own);
    // Both go to one format because the two loaders may choose different ones. Rows are compared
    // one by one since the pitch can differ.
    SDL_Surface* a = SDL_ConvertSurfaceFormat(shown, SDL_PIXELFORMAT_ABGR8888, 0);
    SDL_Surface* b = SDL_ConvertSurfaceFormat(own, SDL_PIXELFORMAT_ABGR8888, 0);
    for (int y = 0; y < 7; ++y)
        EXPECT_EQ(std::memcmp(static_cast<char*>(a->pixels) + y * a->pitch,
                              static_cast<char*>(b->pixels) + y * b->pitch, 12 * 4),
                  0)
            << "row " << y;
    for (SDL_Surface* s : {shown, own, a, b})
        SDL_FreeSurface(s);

    // A picture cut short is not padded out: it is shown as bytes that could not be read.
    const Json cut = view("pics/cut.tga");
    // A whole file is 18 + 12 * 7 * 3 = 270 bytes. At 100 there are 82 left for pixels, enough for
    // 27 of the 84.
    EXPECT_EQ(cut["kind"].str(""), "binary");
    EXPECT_EQ(cut["size"].num(0), 100);
    EXPECT_EQ(cut["error"].str(""), "the picture ends before its last pixel");
}

TEST_F(LabData, AnAnimationRendersAtMost200Frames) {
    const Json j = view("art/many/many.ani", "SW");
    EXPECT_EQ(j["kind"].str(""), "anim");
    EXPECT_EQ(j["frames"].num(0), 500);
    ASSERT_EQ(j["png"].items.size(), 200u);
    EXPECT_EQ(j["dir"].str(""), "N"); // the only view: the asked one is not there
    // The views the animation can show, N first; the asked SW is not among them.
    EXPECT_EQ(j["dirs"][0].str(""), "N");
    for (const Json& d : j["dirs"].items)
        EXPECT_NE(d.str(""), "SW");
    EXPECT_EQ(j["w"].num(0), 3);
    EXPECT_EQ(j["h"].num(0), 2);
    SDL_Surface* first = decodePng(j["png"][0].str(""));
    ASSERT_TRUE(first);
    EXPECT_EQ(first->w, 3);
    SDL_FreeSurface(first);

    const Json missing = view("art/none/none.ani");
    EXPECT_EQ(missing["kind"].str(""), "missing");
    // The count of 0 has to be sent: -1 here would mean that the member was left out.
    EXPECT_EQ(missing["frames"].num(-1), 0);
    EXPECT_EQ(missing["png"].items.size(), 0u);
}

TEST_F(LabData, SoundsTextsPalettesAndTheirLimits) {
    const Json limit = view("sounds/limit.wav");
    EXPECT_EQ(limit["kind"].str(""), "sound");
    EXPECT_EQ(limit["type"].str(""), "audio/wav");
    // Base64 turns three bytes into four letters. 33554432 is 3 * 11184810 + 2, and the two bytes
    // left over take four more letters, 44739244 in all.
    EXPECT_EQ(limit["data"].str("").size(), 33554432u / 3 * 4 + 4);
    const Json over = view("sounds/over.wav");
    // One byte more and the size is still told, but the data is an empty string.
    EXPECT_EQ(over["size"].num(0), 33554433);
    EXPECT_EQ(over["data"].str("?"), "");

    // Latin-1 text becomes valid JSON: the reader gets the letters back as UTF-8.
    const std::string line = labdata::fileViewMessage(*lab, "data/latin.txt", "");
    const Json text = Json::parse(line);
    EXPECT_EQ(text["kind"].str(""), "text");
    // Each byte from 0x80 up becomes two: 0xe9 turns into 0xc3 0xa9, and 0x80 into 0xc2 0x80.
    EXPECT_EQ(text["text"].str(""), "Caf\xc3\xa9 au lait \xc3\xbc\xc2\x80\xc3\xbf");
    EXPECT_EQ(line.back(), '}');

    const Json bin = view("data/ctl82.bin");
    EXPECT_EQ(bin["kind"].str(""), "binary");
    // Two digits a byte, so 4096 digits show only the first 2048 bytes. The file begins with a
    // control byte and an 'a', hence 0161.
    EXPECT_EQ(bin["hex"].str("").size(), 4096u);
    EXPECT_EQ(bin["hex"].str("").substr(0, 4), "0161");

    const Json pal = view("fx.pal");
    EXPECT_EQ(pal["kind"].str(""), "palette");
    ASSERT_EQ(pal["colors"].items.size(), 3u);
    EXPECT_EQ(pal["colors"][1].str(""), "#c86432");
    for (const char* name : {"../fx.pal", "data/nothing.bin"})
        EXPECT_EQ(view(name)["kind"].str(""), "missing") << name;
}

TEST_F(LabData, IconsOfAtMost512Pixels) {
    // Art is named by its folder, as the game's data names it.
    const Json small = Json::parse(labdata::iconMessage(*lab, "art/small"));
    SDL_Surface* png = decodePng(small["png"].str(""));
    ASSERT_TRUE(png);
    EXPECT_EQ(png->w, 5);
    EXPECT_EQ(png->h, 3);
    SDL_FreeSurface(png);
    EXPECT_EQ(labdata::iconMessage(*lab, "art/wide/wide"), R"({"t":"icon","path":"art/wide/wide","png":""})");
    EXPECT_EQ(labdata::iconMessage(*lab, ""), R"({"t":"icon","path":"","png":""})");
    EXPECT_EQ(labdata::iconMessage(*lab, "../art/small/small"), R"({"t":"icon","path":"../art/small/small","png":""})");
}

// Query and text are both folded before they are compared: "HAPPY BONUS = 2" becomes happybonus=2
// and matches, yet the hit shows the line as written, without its line end.
TEST_F(LabData, TheSearchFoldsCaseAndBlanks) {
    int reads = 0;
    const Json hits = Json::parse(labdata::filesGrepMessage(resources(), "Happy Bonus", &reads));
    EXPECT_EQ(hits["q"].str(""), "Happy Bonus");
    ASSERT_EQ(hits["hits"].items.size(), 3u);
    // Sorted by name; "config/plain" has no extension and is not searched, the folded CFG ending is.
    EXPECT_EQ(hits["hits"][0][0].str(""), "config/a.cfg");
    ASSERT_EQ(hits["hits"][0][1].items.size(), 2u);
    EXPECT_EQ(hits["hits"][0][1][0].str(""), "happybonus=1");
    EXPECT_EQ(hits["hits"][0][1][1].str(""), "HAPPY BONUS = 2");
    EXPECT_EQ(hits["hits"][1][0].str(""), "config/nine.ini");
    // Nine lines match, but only five are sent for the file.
    EXPECT_EQ(hits["hits"][1][1].items.size(), 5u);
    EXPECT_EQ(hits["hits"][2][0].str(""), "config/upper.cfg");
    EXPECT_GT(reads, 0);
    for (const char* blank : {"", " \t "}) {
        // The count still holds the reads of the search above at first, so 0 shows that it is set
        // afresh and that a blank query reads no file.
        EXPECT_EQ(labdata::filesGrepMessage(resources(), blank, &reads),
                  std::string("{\"t\":\"filesGrep\",\"q\":\"") + (*blank ? " \\t " : "") + "\",\"hits\":[]}");
        EXPECT_EQ(reads, 0);
    }
}

TEST_F(LabData, TheSearchStopsAt400Files) {
    std::vector<std::pair<std::string, std::string>> many;
    Entries files;
    for (int i = 0; i < 450; ++i) {
        // Three digits make name order the same as number order, so the 400th hit is f/399.txt.
        char name[32];
        std::snprintf(name, sizeof name, "f/%03d.txt", i);
        files.emplace_back(name, "needle");
    }
    ASSERT_TRUE(testkit::writeZip(game / "many.kxd", files));
    testkit::LoadedResources more(game / "zoo.ini");
    int reads = 0;
    const Json hits = Json::parse(labdata::filesGrepMessage(more.resources, "needle", &reads));
    ASSERT_EQ(hits["hits"].items.size(), 400u);
    EXPECT_EQ(hits["hits"][399][0].str(""), "f/399.txt");
    // Five files of the first archive come before them; none after the 400th hit is read.
    EXPECT_EQ(reads, 405);
}

TEST_F(LabData, TheIndexLabelsEachLocation) {
    const std::string index = labdata::filesIndexMessage({{"b.txt", "/games/zoo/a.kxd"},
                                                          {"a.txt", "zoo\\b.kxd"},
                                                          {"c.txt", "plain.kxd"},
                                                          {"dir/", "/games/zoo/a.kxd"},
                                                          {"", "x.kxd"}});
    // The long path is cut to its last folder and archive, and a bare archive name stays as it is.
    // Names that are empty or end in a slash drop out, and the rest are sorted.
    EXPECT_EQ(index, R"({"t":"filesIndex","list":[["a.txt","b.kxd"],["b.txt","zoo/a.kxd"],["c.txt","plain.kxd"]]})");
}

// A key stands at the start of its line, blanks aside, with an = after it, so cNoValue and the
// cLate in the middle of a line do not count, and neither does cfoo with its small second letter.
// cFoo stands twice in a.ai and once in b.ai, which makes 2 files. Each entry names the first file
// that had it, and a set without a name is left out.
TEST_F(LabData, AiKeysCountFilesNotUses) {
    Entries files = {
        {"animals/a.ai",
         "[Characteristics/Integers]\r\ncFoo = 1\r\n  cFoo = 2\r\ncBar=3\r\n[m/BehaviorSet\\bIdle1]\r\n"},
        {"animals/b.ai", "\tcFoo = 4\ncfoo = 5\ncNoValue\nx = cLate = 6\n[BehaviorSet\\]\n[BehaviorSet\\bIdle1]"},
        {"animals/c.ai", "cOnlyHere = 1\n"},
    };
    ASSERT_TRUE(testkit::writeZip(game / "ai.kxd", files));
    testkit::LoadedResources ai(game / "zoo.ini");
    // In the map's order a then b; the upper-case name is passed over though it would resolve.
    const std::string message = labdata::aiKeysMessage(
        ai.resources, {{"animals/a.ai", ""}, {"animals/b.ai", ""}, {"animals/C.AI", ""}, {"animals/c.ai.txt", ""}});
    // cOnlyHere is absent because neither name close to c.ai is taken: one ends in capitals, the
    // other in .txt.
    EXPECT_EQ(message, R"({"t":"aiKeys","keys":[["cBar",1,"animals/a.ai"],["cFoo",2,"animals/a.ai"]],)"
                       R"("sets":[["bIdle1",2,"animals/a.ai"]]})");
}

TEST_F(LabData, TheCatalogueLeavesOutBogusTerrains) {
    // What decides is a lower-case "bogus" anywhere in the path: "ui/xbogus" goes as well, and
    // "ui/BOGUS/x" stays.
    lab->terrainTypes = {{0, {"Grass", "ui/terrain/grass", 10, 0}},
                         {1, {"Hidden", "ui/bogus/x", 0, 0}},
                         {2, {"Loud", "ui/BOGUS/x", 0, 1}},
                         {3, {"Tail", "ui/xbogus", 0, 0}}};
    const Json j = Json::parse(labdata::catalogMessage(*lab));
    ASSERT_EQ(j["terrains"].items.size(), 2u);
    EXPECT_EQ(j["terrains"][0]["name"].str(""), "Grass");
    EXPECT_EQ(j["terrains"][1]["name"].str(""), "Loud");
    EXPECT_TRUE(j["terrains"][1]["water"].truthy());
    EXPECT_EQ(j["items"].kind, 4);
    EXPECT_EQ(j["filter"].kind, 3);
}

// The formula gets its limits with each case, while the economy object is shared beyond this test.
// Its own limits are noted first and compared afterwards, as a change left behind would reach
// whatever runs next.
TEST_F(LabData, FormulasLeaveTheEconomyAsItWas) {
    const float min = economy.cMinAdultAdmissionPrice, max = economy.cMaxAdultAdmissionPrice;
    struct Case {
        const char* request;
        const char* answer;
    };
    // In the first request 150 is held to 100, -5 to 0, and 7.5 passes. A case that is no list
    // still gets a value, an unknown formula gives one null per case, and "cases" that is no list
    // gives an empty answer.
    for (const Case& c :
         {Case{R"({"name":"setAdmissionPrice","cases":[[150,0,100],[-5,0,100],[7.5,0,100]]})", "[100,0,7.5]"},
          Case{R"({"name":"setAdmissionPrice","cases":[5,[30,40]]})", "[0,40]"},
          Case{R"({"name":"nothing","cases":[[1],[2]]})", "[null,null]"},
          Case{R"({"name":"animalSellValue","cases":"none"})", "[]"}}) {
        const std::string line = labdata::formulaMessage(Json::parse(c.request));
        EXPECT_NE(line.find(std::string("\"values\":") + c.answer + "}"), std::string::npos) << line;
    }
    EXPECT_EQ(economy.cMinAdultAdmissionPrice, min);
    EXPECT_EQ(economy.cMaxAdultAdmissionPrice, max);

    // The three requests work on one world, so their order counts. 250 is held to 100, -1 leaves
    // the rating as it is instead of making it 0, and an empty request changes nothing and reports
    // what the earlier ones set.
    EXPECT_EQ(labdata::economyMessage(*world, Json::parse(R"({"rating":250})")),
              R"({"t":"economy","rating":100,"admission":22.000000})");
    EXPECT_EQ(labdata::economyMessage(*world, Json::parse(R"({"rating":-1,"admission":15.25})")),
              R"({"t":"economy","rating":100,"admission":15.250000})");
    EXPECT_EQ(labdata::economyMessage(*world, Json::parse("{}")),
              R"({"t":"economy","rating":100,"admission":15.250000})");
    EXPECT_EQ(world->guestParamA, 100);
}

TEST_F(LabData, MapsListSavedZoosEndingInLowerCaseZoo) {
    const fs::path saves = dir / "Saved Games";
    fs::create_directories(saves);
    for (const char* name : {"Zoo1.zoo", "Zoo1.ZOO", "notes.txt"})
        testkit::writeFile(saves / name, "x");
    EXPECT_EQ(labdata::mapsMessage(*lab, saves.string() + "/"),
              R"j({"t":"maps","list":[{"stem":"save:Zoo1","name":"Zoo1 (the original's save)","size":"saved zoo"}]})j");
    // A folder that cannot be listed (here a file) or none at all still gets an answer.
    for (const fs::path& folder : std::vector<fs::path>{saves / "notes.txt", fs::path()})
        EXPECT_EQ(labdata::mapsMessage(*lab, folder.string()), R"({"t":"maps","list":[]})") << folder;
}

// Resource names may hold folders and may be empty; plain file names may do neither. Both refuse a
// way up, a path from the root and a drive letter.
TEST(LabDataNames, ResourceAndFileNames) {
    for (const char* ok : {"ui/a.txt", "a", ""})
        EXPECT_TRUE(labdata::isResourceName(ok)) << ok;
    for (const char* bad : {"../a", "ui/../../a", "/etc/passwd", "C:/x", "..\\x"})
        EXPECT_FALSE(labdata::isResourceName(bad)) << bad;
    EXPECT_TRUE(labdata::isPlainFileName("my map.kx1map"));
    for (const char* bad : {"", "..", "a/b", "a\\b", "/abs", "../up", "C:x"})
        EXPECT_FALSE(labdata::isPlainFileName(bad)) << bad;
    // Two bytes end in one =, three in none and one byte in two. The temporary string lives until
    // the call is over, so its pointer holds that long.
    EXPECT_EQ(labdata::base64Encode(std::string("Ma").data(), 2), "TWE=");
    EXPECT_EQ(labdata::base64Encode(std::string("Man").data(), 3), "TWFu");
    EXPECT_EQ(labdata::base64Encode(std::string("M").data(), 1), "TQ==");
    // The line feed stays while blanks, tabs and carriage returns go, so lines can still be told
    // apart after folding.
    EXPECT_EQ(labdata::grepFold(" Happy\tBonus\r\n"), "happybonus\n");
}

} // namespace

} // namespace kx1
