// Saved zoo files: the file names that give an own stream or a combined file, the temporary file and a target
// that cannot be replaced, files too small or too large, the scenario in a file's header, and the combined
// .zoo with its footer and the damage that makes it refuse.

#include "../animals/AnimalFixtures.h"
#include "../world/SampleZooFixture.h"
#include "ZooWriter.h"
#include "gamescreen/UiGameScreen.h"
#include "save/SaveGame.h"
#include "save/SaveStream.h"
#include "save/SaveZoo.h"
#include "world/World.h"
#include "worldcore/ZooReader.h"
#include "zoo/ZooSim.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <filesystem>
#include <functional>
#include <memory>

namespace kx1 {
namespace {

namespace fs = std::filesystem;

using testkit::readBytes;
using testkit::writeBytes;

// A small complete base-game archive, and an own stream of a few bytes behind it.
std::vector<uint8_t> baseArchive() {
    testkit::ZooArchiveSpec spec;
    spec.width = spec.height = 4;
    spec.tiles = testkit::flatTiles(4, 4);
    const std::string text = testkit::zooFile(spec);
    return {text.begin(), text.end()};
}

std::vector<uint8_t> ownStream(const std::string& scenario) {
    SaveGame::Writer w;
    w.u32(SaveGame::streamMagic);
    w.u32(SaveGame::streamVersion);
    w.string(scenario);
    return std::move(w.bytes);
}

TEST(SaveZooFiles, TheExtensionChoosesTheKindOfFile) {
    animaltest::LoadedSampleGame game;
    ASSERT_TRUE(game.ok) << game.error;
    testkit::TempDir files;
    World world(&game.resources);
    sampletest::startSmallZoo(world);
    ZooSim sim;
    sim.start(1000, 50);
    UiGameScreen screen(&game.resources);

    for (const char* name : {"plain.zoo.kx1save", "noextension", ".zoo"}) {
        const fs::path path = files / name;
        ASSERT_TRUE(SaveGame::save(path.string(), world, sim, screen, "freeform/samplesmall.scn")) << name;
        const std::vector<uint8_t> bytes = readBytes(path);
        ASSERT_GE(bytes.size(), 4u) << name;
        EXPECT_EQ(std::string(bytes.begin(), bytes.begin() + 4), "S1XK") << name;
    }
    // A combined file: the base game's archive of the zoo first, which the exact reader takes whole.
    std::vector<uint8_t> archive;
    std::string error;
    ASSERT_TRUE(SaveGame::writeOriginal(world, sim, &screen, archive, error)) << error;
    for (const char* name : {"park.ZOO", "park.zoo"}) {
        const fs::path path = files / name;
        ASSERT_TRUE(SaveGame::save(path.string(), world, sim, screen, "freeform/samplesmall.scn")) << name;
        const std::vector<uint8_t> bytes = readBytes(path);
        ASSERT_GT(bytes.size(), archive.size() + 36) << name;
        EXPECT_TRUE(std::equal(archive.begin(), archive.end(), bytes.begin())) << name;
        ZooReader front;
        EXPECT_TRUE(front.read({bytes.data(), archive.size()}) && front.exact) << name;
        EXPECT_TRUE(SaveGame::hasEngineFooter(bytes)) << name;
    }

    // A zoo started from a base-game saved zoo, plain or combined, names the stand-in scenario: loading it must
    // not take the saved file for its map.
    const fs::path original = files / "imported.zoo";
    writeBytes(original, baseArchive());
    const fs::path combined = files / "combined.zoo";
    writeBytes(combined, SaveGame::combinedZoo(baseArchive(), ownStream(original.string())));
    for (const fs::path& started : {original, combined}) {
        const fs::path path = files / "imported.kx1save";
        ASSERT_TRUE(SaveGame::save(path.string(), world, sim, screen, started.string()));
        EXPECT_EQ(SaveGame::readScenarioOf(path.string()), "freeform/ff01.scn") << started;
    }

    // A target that cannot be replaced keeps what it was, and no temporary file stays behind.
    const fs::path folder = files / "taken.kx1save";
    fs::create_directory(folder);
    EXPECT_FALSE(SaveGame::save(folder.string(), world, sim, screen, "freeform/samplesmall.scn"));
    EXPECT_EQ(SaveGame::lastError(), "The zoo could not be written.");
    EXPECT_TRUE(fs::is_directory(folder));
    EXPECT_FALSE(fs::exists(folder.string() + ".writing"));
}

TEST(SaveZooFiles, WritingReplacesTheTargetOnlyWithAWholeFile) {
    testkit::TempDir files;
    const std::string path = (files / "zoo.kx1save").string();
    ASSERT_TRUE(SaveGame::writeFile(path, {1, 2, 3}));
    ASSERT_TRUE(SaveGame::writeFile(path, {4, 5}));
    EXPECT_EQ(readBytes(path), (std::vector<uint8_t>{4, 5}));
    EXPECT_FALSE(fs::exists(path + ".writing"));
    // A folder that does not exist cannot take the temporary file.
    EXPECT_FALSE(SaveGame::writeFile((files / "none" / "zoo.kx1save").string(), {1}));

    EXPECT_TRUE(SaveGame::removeFileIfPresent(path));
    EXPECT_FALSE(SaveGame::removeFileIfPresent(path));
}

TEST(SaveZooFiles, EmptyAndOversizedFilesAreNotRead) {
    testkit::TempDir files;
    std::vector<uint8_t> bytes;
    const fs::path empty = files / "empty.kx1save";
    writeBytes(empty, {});
    EXPECT_FALSE(SaveGame::readFile(empty.string(), bytes, true));
    EXPECT_FALSE(SaveGame::readFile((files / "absent.kx1save").string(), bytes, false));
    EXPECT_FALSE(SaveGame::readFile(files.path().string(), bytes, false));

    // Sparse files: their size is all that is looked at before reading. The size is taken whole, so a file of
    // 4 GiB and 10 bytes is not read as its first 10 bytes.
    const fs::path large = files / "large.kx1save";
    for (uint64_t size : {uint64_t(268435456) + 1, (uint64_t(1) << 32) + 10}) {
        writeBytes(large, {'S', '1', 'X', 'K', 29, 0, 0, 0, 0, 0});
        fs::resize_file(large, size);
        EXPECT_FALSE(SaveGame::readFile(large.string(), bytes, false)) << size;
        EXPECT_TRUE(bytes.empty());
    }

    // A load that is refused says why.
    World world(nullptr);
    ZooSim sim;
    for (const fs::path& path : {empty, large}) {
        EXPECT_FALSE(SaveGame::load(path.string(), &world, &sim, nullptr));
        EXPECT_EQ(SaveGame::lastError(), "This saved zoo is damaged or is not a saved zoo.");
    }
    writeBytes(empty, {'n', 'o', 't', ' ', 'a', ' ', 'z', 'o', 'o'});
    EXPECT_FALSE(SaveGame::load(empty.string(), &world, &sim, nullptr));
    EXPECT_EQ(SaveGame::lastError(), "This saved zoo is damaged or is not a saved zoo.");
    EXPECT_FALSE(SaveGame::load((files / "absent.kx1save").string(), &world, &sim, nullptr));
    EXPECT_EQ(SaveGame::lastError(), "The saved zoo could not be read.");
}

// A zoo that the reader could not take back is not written: here one whose base-game archive is beyond what
// the reader accepts. The file that was there stays.
TEST(SaveZooFiles, AZooTooLargeToReadBackIsNotWritten) {
    animaltest::LoadedSampleGame game;
    ASSERT_TRUE(game.ok) << game.error;
    testkit::TempDir files;
    World world(&game.resources);
    sampletest::startSmallZoo(world);
    ZooSim sim;
    sim.start(1000, 50);
    UiGameScreen screen(&game.resources);
    const std::string path = (files / "park.kx1save").string();
    writeBytes(path, {1, 2, 3});
    world.reader.archive.assign(33554432 + 1, 0);
    EXPECT_FALSE(SaveGame::save(path, world, sim, screen, "freeform/samplesmall.scn"));
    EXPECT_EQ(SaveGame::lastError(), "This zoo is too large to be saved; the file was not written.");
    EXPECT_EQ(readBytes(path), (std::vector<uint8_t>{1, 2, 3}));
    EXPECT_FALSE(fs::exists(path + ".writing"));
}

TEST(SaveZooFiles, TheScenarioOfAFile) {
    testkit::TempDir files;
    const std::vector<uint8_t> own = ownStream("scenario/sample/meadow.scn");
    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
        std::string scenario;
    };
    std::vector<uint8_t> newer = own;
    newer[4] = uint8_t(SaveGame::streamVersion + 1);
    const Case cases[] = {
        {"an own stream", own, "scenario/sample/meadow.scn"},
        {"a combined file", SaveGame::combinedZoo(baseArchive(), own), "scenario/sample/meadow.scn"},
        {"a plain base-game zoo", baseArchive(), ""},
        {"a newer stream", newer, ""},
        {"a header without its version", {'S', '1', 'X', 'K', 29}, ""},
        {"a cut scenario", std::vector<uint8_t>(own.begin(), own.end() - 1), ""},
    };
    for (const Case& c : cases) {
        const fs::path path = files / "zoo.zoo";
        writeBytes(path, c.bytes);
        EXPECT_EQ(SaveGame::readScenarioOf(path.string()), c.scenario) << c.what;
    }
}

TEST(SaveZooContainer, TheCombinedFileSplitsIntoItsOwnStream) {
    const std::vector<uint8_t> archive = baseArchive();
    const std::vector<uint8_t> own = ownStream("freeform/samplesmall.scn");
    const std::vector<uint8_t> combined = SaveGame::combinedZoo(archive, own);
    ASSERT_EQ(combined.size(), archive.size() + own.size() + 36);
    EXPECT_EQ(std::string(combined.begin(), combined.begin() + 4), "XKDW");
    EXPECT_EQ(SaveGame::crc32Of(own.data(), own.size()), uint32_t(crc32(0, own.data(), uInt(own.size()))));
    // The base game sees a whole archive in the first bytes.
    ZooReader base;
    ASSERT_TRUE(base.read({combined.data(), combined.size()}));
    EXPECT_TRUE(base.exact);
    EXPECT_EQ(base.archive, archive);

    std::vector<uint8_t> split = combined;
    ASSERT_TRUE(SaveGame::splitCombined(split));
    EXPECT_EQ(split, own);
    EXPECT_TRUE(SaveGame::hasEngineFooter(combined));

    // A plain archive and an own stream pass unchanged.
    for (const std::vector<uint8_t>* plain : {&archive, &own}) {
        std::vector<uint8_t> bytes = *plain;
        EXPECT_TRUE(SaveGame::splitCombined(bytes));
        EXPECT_EQ(bytes, *plain);
        EXPECT_FALSE(SaveGame::hasEngineFooter(*plain));
    }

    testkit::TempDir files;
    writeBytes(files / "plain.zoo", archive);
    writeBytes(files / "combined.zoo", combined);
    EXPECT_TRUE(SaveGame::isOriginalZoo((files / "plain.zoo").string()));
    EXPECT_FALSE(SaveGame::isOriginalZoo((files / "combined.zoo").string()));
    EXPECT_FALSE(SaveGame::isOriginalZoo((files / "absent.zoo").string()));
}

TEST(SaveZooContainer, DamageAnywhereMakesTheFileRefuse) {
    const std::vector<uint8_t> archive = baseArchive();
    const std::vector<uint8_t> own = ownStream("freeform/samplesmall.scn");
    const std::vector<uint8_t> combined = SaveGame::combinedZoo(archive, own);
    const size_t footer = combined.size() - 36;
    auto changed = [&](size_t at) {
        std::vector<uint8_t> b = combined;
        b[at] ^= 0x20;
        return b;
    };
    // The footer with one field set to a little-endian value.
    auto patched = [&](size_t at, uint64_t value, int size) {
        std::vector<uint8_t> b = combined;
        for (int i = 0; i < size; ++i)
            b[at + size_t(i)] = uint8_t(value >> (8 * i));
        return b;
    };
    std::vector<uint8_t> noFooter(combined.begin(), combined.begin() + long(footer));
    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
    };
    const Case cases[] = {
        {"a byte of the base-game part", changed(archive.size() / 2)},
        {"a byte of the own part", changed(archive.size() + 6)},
        {"the footer cut by a byte", std::vector<uint8_t>(combined.begin(), combined.end() - 1)},
        {"no footer behind the own stream", noFooter},
        {"format 2", patched(footer + 8, 2, 4)},
        {"a base-game length one short", patched(footer + 12, archive.size() - 1, 8)},
        {"an own length one short", patched(footer + 20, own.size() - 1, 8)},
        {"a base-game part of 7 bytes", patched(footer + 12, 7, 8)},
    };
    for (const Case& c : cases) {
        std::vector<uint8_t> bytes = c.bytes;
        EXPECT_FALSE(SaveGame::splitCombined(bytes)) << c.what;
        EXPECT_TRUE(SaveGame::hasEngineFooter(c.bytes)) << c.what;
    }
}

// A saved zoo inside a combined file: the footer finds it and checks both parts; a file damaged anywhere is
// refused before the staged zoo is touched, and saving the loaded zoo again gives the same own part.
TEST(SaveZooContainer, ACombinedZooLoadsAndADamagedOneLeavesTheZooAlone) {
    animaltest::LoadedSampleGame game;
    ASSERT_TRUE(game.ok) << game.error;
    testkit::TempDir files;
    World world(&game.resources);
    sampletest::startSmallZoo(world);
    ZooSim sim;
    sim.start(1000, 50);
    UiGameScreen screen(&game.resources);
    const std::string ownPath = (files / "park.kx1save").string();
    ASSERT_TRUE(SaveGame::save(ownPath, world, sim, screen, "freeform/samplesmall.scn"));
    const std::vector<uint8_t> own = readBytes(ownPath);
    const std::vector<uint8_t> archive = baseArchive();
    const std::vector<uint8_t> combined = SaveGame::combinedZoo(archive, own);

    // The footer: "KX1EXTRA", format 1, both lengths and both CRCs, own part first.
    ASSERT_EQ(combined.size(), archive.size() + own.size() + 36);
    const uint8_t* footer = combined.data() + combined.size() - 36;
    auto field = [&](size_t at, int size) {
        uint64_t v = 0;
        for (int i = 0; i < size; ++i)
            v |= uint64_t(footer[at + size_t(i)]) << (8 * i);
        return v;
    };
    EXPECT_EQ(std::string(footer, footer + 8), "KX1EXTRA");
    EXPECT_EQ(field(8, 4), 1u);
    EXPECT_EQ(field(12, 8), archive.size());
    EXPECT_EQ(field(20, 8), own.size());
    EXPECT_EQ(field(28, 4), crc32(0, own.data(), uInt(own.size())));
    EXPECT_EQ(field(32, 4), crc32(0, archive.data(), uInt(archive.size())));

    auto staged = [&] {
        auto w = std::make_unique<World>(&game.resources);
        w->mapDesignLoader = SaveGame::loadMapDesign;
        EXPECT_TRUE(w->loadFreeform("freeform/samplesmall.scn"));
        return w;
    };
    const std::string path = (files / "park.zoo").string();
    writeBytes(path, combined);
    EXPECT_EQ(SaveGame::readScenarioOf(path), "freeform/samplesmall.scn");
    {
        auto target = staged();
        ZooSim books;
        UiGameScreen loaded(&game.resources);
        ASSERT_TRUE(SaveGame::load(path, target.get(), &books, &loaded)) << SaveGame::lastError();
        const std::string again = (files / "again.kx1save").string();
        ASSERT_TRUE(SaveGame::save(again, *target, books, loaded, "freeform/samplesmall.scn"));
        EXPECT_EQ(readBytes(again), own);
        EXPECT_EQ(SaveGame::combinedZoo(archive, readBytes(again)).size(), combined.size());
    }

    auto changed = [&](size_t at) {
        std::vector<uint8_t> b = combined;
        b[at] ^= 0x01;
        return b;
    };
    const struct {
        const char* what;
        std::vector<uint8_t> bytes;
    } cases[] = {
        {"a byte of the base-game part", changed(archive.size() / 2)},
        {"a byte of the own part", changed(archive.size() + own.size() / 2)},
        {"the footer cut by a byte", std::vector<uint8_t>(combined.begin(), combined.end() - 1)},
        {"no footer", std::vector<uint8_t>(combined.begin(), combined.end() - 36)},
    };
    auto target = staged();
    std::vector<uint8_t> before;
    SaveGame::writeMapBody(before, *target);
    const size_t animals = target->animals.members.size();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        writeBytes(path, c.bytes);
        ZooSim books;
        books.cash = 5;
        EXPECT_FALSE(SaveGame::load(path, target.get(), &books, nullptr));
        EXPECT_EQ(SaveGame::lastError(), "This saved zoo is damaged or is not a saved zoo.");
        EXPECT_EQ(books.cash, 5);
        std::vector<uint8_t> after;
        SaveGame::writeMapBody(after, *target);
        EXPECT_EQ(after, before);
        EXPECT_EQ(target->animals.members.size(), animals);
    }
}

} // namespace
} // namespace kx1
