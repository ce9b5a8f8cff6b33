// Fence types from their files: art names, the indestructible rules, gates drawn with the fence's
// art, the ladder's way out, footprints and the log line.

#include "../animals/AnimalFixtures.h"
#include "../foundation/ResourceFixtures.h"
#include "ArtWriter.h"
#include "ZipWriter.h"
#include "objects/Fences.h"

#include <gtest/gtest.h>

namespace kx1 {
namespace {

using Entries = std::vector<std::pair<std::string, std::string>>;

// A one-frame animation under a resource name such as "fences/x/f/idle/idle".
void animation(Entries& out, const std::string& name) {
    std::vector<std::string> parts;
    // For "a/b" the first round takes "a" up to the slash at 1, the second finds no slash, takes
    // "b" up to the end at 3 and leaves at = 4, past the size, which ends the loop. The name must
    // not be empty, or pop_back below would run on an empty list.
    for (size_t at = 0, next; at < name.size(); at = next + 1) {
        next = name.find('/', at);
        if (next == std::string::npos)
            next = name.size();
        parts.push_back(name.substr(at, next - at));
    }
    // The last part is the .ani file's own name, so "fences/x/f/idle/idle" leaves the folder
    // fences/x/f/idle, where the graphic N is stored beside it.
    parts.pop_back();
    std::string folder;
    for (const std::string& p : parts)
        folder += (folder.empty() ? "" : "/") + p;
    out.emplace_back(name + ".ani", testkit::aniFile({parts, {"N"}, -4, 4, -4, 0}));
    testkit::ArtFile f;
    // Must match the palette entry that load() adds to every archive.
    f.palette = "fx.pal";
    f.frames.push_back(testkit::frameFromPicture(4, 4, [](int, int) { return 1; }));
    out.emplace_back(folder + "/N", testkit::graphicFile(f));
}

// Builds a throwaway game folder with one archive and loads fence types from it. Members are
// destroyed in reverse order, so the fences go before the resources they were loaded from, and the
// folder goes after both.
struct FenceTypes : ::testing::Test {
    // The ini and the archive must be on disk before the resources open, and the catalog is built
    // from the registry before the fence types load. A failed ASSERT here leaves only this
    // function, so the test goes on with no types.
    void load(const Entries& files, const std::string& registry) {
        Entries all = files;
        all.emplace_back("fx.pal", testkit::palFile({testkit::rgb(0, 0, 0), testkit::rgb(200, 100, 50)}));
        all.emplace_back("objects.cfg", registry);
        std::filesystem::create_directories(game);
        testkit::writeFile(game / "zoo.ini", testkit::zooIni(game.string()));
        ASSERT_TRUE(testkit::writeZip(game / "data.kxd", all));
        loaded = std::make_unique<testkit::LoadedResources>(game / "zoo.ini");
        ItemCatalog::instance()->build(&loaded->resources, true);
        fences.loadTypes(&loaded->resources);
    }
    // The pointer leads into fences.types and is good only until that vector changes.
    const FenceType* type(const std::string& name) {
        int i = fences.typeIndex(name);
        return i < 0 ? nullptr : &fences.types[size_t(i)];
    }

    animaltest::SavedCatalog savedCatalog;
    testkit::TempDir dir;
    std::filesystem::path game = dir / "game";
    // The comma expression creates the folder first, because it has to exist before it can become
    // the working directory.
    testkit::ScopedCwd cwd{(std::filesystem::create_directories(dir / "game"), dir / "game")};
    std::unique_ptr<testkit::LoadedResources> loaded;
    Fences fences;
};

// The body follows straight after the member line, so lines before its first section header are
// further members: that is how "zoowall" below joins [Member].
std::string ai(const std::string& body) {
    return "[Global]\r\nType = fence\r\n[Member]\r\nfence\r\n" + body;
}

TEST_F(FenceTypes, ArtNamesAndTheRulesOfEachType) {
    Entries files = {
        // Art named by its own resource path (upper case, with ".ani"), a slope variant, only broken art.
        {"fences/slash/slash.ai", ai("[HabitatFence]\r\n[f/Animations]\r\nidle = Shared/Posts/Posts.ani\r\n"
                                     "idle30p = idle30p\r\nbroke = broke\r\n")},
        // Neither decayed nor broken art; a gate set without its own idle; a wall member.
        {"fences/plain/plain.ai", ai("zoowall\r\n[Animations]\r\nidle = idle\r\n"
                                     "[g/characteristics/integers]\r\ncheight = 7\r\n")},
        // A tank wall with a ladder whose way-out art is named after it, and a portal only in set g.
        {"fences/glass/glass.ai",
         ai("[TankFence]\r\n[f/Animations]\r\nidle = idle\r\ndet = idle\r\n"
            "[g/Animations]\r\nladder = fences/glass/g/ladrin/ladrin\r\nportal = idle\r\n"
            "[portalsounds]\r\ncPortalOpenSound = sounds/open\r\ncPortalOpenSoundAtten = 300\r\n")},
        // No idle art: dropped.
        {"fences/bare/bare.ai", ai("[HabitatFence]\r\n[f/Animations]\r\nbroke = broke\r\n")},
        {"fences/fence.ai", "[decay]\r\nmindecaytime = 60000\r\nmaxdecaytime = 90500\r\n"},
    };
    // The .ai files alone are not enough: art loads only if it is in this list. The ladrout entry
    // is named by no .ai file and is found through ladrin.
    for (const char* name : {"shared/posts/posts", "fences/slash/f/idle30p/idle30p", "fences/slash/f/broke/broke",
                             "fences/plain/f/idle/idle", "fences/glass/f/idle/idle", "fences/glass/g/idle/idle",
                             "fences/glass/g/ladrin/ladrin", "fences/glass/g/ladrout/ladrout"})
        animation(files, name);
    // Must exist before load(), which writes the line checked below.
    testkit::LogCapture log;
    load(files, "[fences]\r\nslash = fences/slash/slash.ai\r\nplain = fences/plain/plain.ai\r\n"
                "bare = fences/bare/bare.ai\r\n[tankwall]\r\nglass = fences/glass/glass.ai\r\n"
                "");
    EXPECT_TRUE(log.contains("[Fences] 3 fence types"));
    // The file gives milliseconds and the fields hold seconds: 90500 becomes 90.5.
    EXPECT_FLOAT_EQ(fences.minDecayTime, 60.0f);
    EXPECT_FLOAT_EQ(fences.maxDecayTime, 90.5f);
    EXPECT_EQ(type("bare"), nullptr);

    const FenceType* slash = type("slash");
    ASSERT_NE(slash, nullptr);
    EXPECT_NE(slash->fenceArt[0], nullptr);
    EXPECT_NE(slash->fenceArt[1], nullptr);
    EXPECT_EQ(slash->fenceArt[2], nullptr);
    EXPECT_FALSE(slash->indestructible); // broken art alone is enough
    EXPECT_TRUE(slash->encloses);
    EXPECT_EQ(slash->key, "slash");

    const FenceType* plain = type("plain");
    ASSERT_NE(plain, nullptr);
    EXPECT_TRUE(plain->zooWall);
    EXPECT_TRUE(plain->indestructible);
    EXPECT_FALSE(plain->encloses);
    EXPECT_FALSE(plain->ownGateArt);
    // Set g gives only a height, so the gate shares the fence's own animation, the same pointer.
    EXPECT_EQ(plain->gateArt[0], plain->fenceArt[0]);
    EXPECT_EQ(plain->gateHeight, 7);

    const FenceType* glass = type("glass");
    ASSERT_NE(glass, nullptr);
    EXPECT_TRUE(glass->tankWall);
    EXPECT_TRUE(glass->indestructible);
    EXPECT_NE(glass->ladderArt, nullptr);
    EXPECT_NE(glass->ladderOutArt, nullptr);
    EXPECT_NE(glass->portalArt, nullptr);
    EXPECT_EQ(glass->portalOpenSound, "sounds/open");
    EXPECT_EQ(glass->portalOpenAtten, 300);
}

TEST_F(FenceTypes, MapNamesNeverLeaveTheGameFolder) {
    // Two dots are refused only as a whole path part, which is why "a..b/c" passes below.
    for (const char* bad : {"../x", "a/../b", "/etc/x", "a\\b", "c:x", ""})
        EXPECT_FALSE(safeResourceName(bad)) << bad;
    for (const char* good : {"scenery/other/zoogate.ai", "a..b/c", "x"})
        EXPECT_TRUE(safeResourceName(good)) << good;
    // The file sits where "../../outside" would lead from scenery/other, so following the path
    // would find a zoogate member and answer true.
    load({{"outside.ai", "[member]\r\nzoogate\r\n"}}, "");
    EXPECT_FALSE(fences.isGate("../../outside")); // the file is never read; the name rule answers
    EXPECT_TRUE(fences.isGate("../gate"));
    EXPECT_EQ(fences.art("../outside"), nullptr);
}

TEST_F(FenceTypes, GateTypesFromTheirMemberSection) {
    // Section and member names are matched despite case, indentation and trailing comments. In
    // fakegate the word stands in another section, and as the file exists, its name does not make
    // it a gate.
    load({{"scenery/other/arch.ai", "[Global]\r\nType = building\r\n[Member] ; the groups\r\n  ZooGate  ; yes\r\n"},
          {"scenery/other/fakegate.ai", "[Global]\r\nType = building\r\n[other]\r\nzoogate\r\n"}},
         "");
    EXPECT_TRUE(fences.isGate("arch"));
    EXPECT_FALSE(fences.isGate("fakegate"));
    EXPECT_TRUE(fences.isGate("missinggate"));
    EXPECT_FALSE(fences.isGate("missing"));
    // Each of the four names asked is remembered, refusals and missing files included.
    EXPECT_EQ(fences.gateCache.size(), 4u);
}

} // namespace
} // namespace kx1
