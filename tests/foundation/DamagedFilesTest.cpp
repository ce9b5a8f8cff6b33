// Settings that are never lost, and readers that hold up against files of the wrong kind: the settings
// writer over unreadable, read-only, folder-shaped and foreign files; the memory report into a missing
// folder; a loose picture without a signature; a cursor stored as a cursor group.

#include "ArtFixtures.h"
#include "PeWriter.h"
#include "TestFiles.h"
#include "foundation/IniReader.h"
#include "foundation/MemoryDumpLog.h"
#include "foundation/PeResource.h"
#include "foundation/Settings.h"
#include "platform/FileReplace.h"

#include <SDL.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <functional>

namespace kx1 {

namespace {

namespace fs = std::filesystem;

const std::string kSettings = "[user]\r\nfullscreen=0\r\nscreenwidth=1280\r\n\r\n[ui]\r\nnoMenuMusic=0\r\n";

struct DamagedSettingsCase {
    const char* name;
    std::function<void(const fs::path&)> damage; // makes the file at the path what the case needs
};

void PrintTo(const DamagedSettingsCase& c, std::ostream* out) {
    *out << c.name;
}

class DamagedSettings : public ::testing::TestWithParam<DamagedSettingsCase> {
protected:
    void TearDown() override {
        platform::setReadFailureStandIn(nullptr);
        std::error_code ec;
        fs::permissions(path, fs::perms::owner_all, fs::perm_options::add, ec);
    }
    testkit::TempDir dir;
    fs::path path = dir / "zoo.ini";
    testkit::ScopedEnv config{"KX1_CONFIG_PATH", path.string()};
};

// Every case: the file is left byte for byte as it was, writes answer false and reads answer defaults.
TEST_P(DamagedSettings, AreNeverReplaced) {
    GetParam().damage(path);
    std::error_code ec;
    const bool folder = fs::is_directory(path, ec);
    const std::string before = folder ? std::string() : testkit::readFile(path);

    EXPECT_FALSE(writeSetting("user", "edgescroll", "1"));
    EXPECT_FALSE(writeSettingInt("UI", "lastWindowX", 12));
    EXPECT_EQ(readSettingInt("user", "edgescroll", 7), 7);
    EXPECT_TRUE(IniReader(path.string()).getSections().empty());

    ASSERT_EQ(fs::is_directory(path, ec), folder);
    if (!folder) {
        EXPECT_EQ(testkit::readFile(path), before);
    }
    // No temporary file stays behind.
    size_t entries = 0;
    for ([[maybe_unused]] const auto& e : fs::directory_iterator(dir.path()))
        ++entries;
    EXPECT_EQ(entries, 1u);
}

INSTANTIATE_TEST_SUITE_P(
    Files, DamagedSettings,
    ::testing::Values(DamagedSettingsCase{"Unreadable",
                                          [](const fs::path& p) {
                                              testkit::writeFile(p, kSettings);
                                              fs::permissions(p, fs::perms::none);
                                              const std::string name = p.string();
                                              platform::setReadFailureStandIn(
                                                  [name](const std::string& f) { return f == name; });
                                          }},
                      DamagedSettingsCase{"Folder", [](const fs::path& p) { fs::create_directories(p / "inside"); }},
                      DamagedSettingsCase{
                          "NoSettingsInIt",
                          [](const fs::path& p) { testkit::writeFile(p, std::string("\x7f\x45LF\0\x01 x=1\n", 11)); }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(SettingsWriter, ReadOnlyFileIsRefusedAndAWritableOneKeepsItsLines) {
    testkit::TempDir dir;
    fs::path path = dir / "zoo.ini";
    testkit::ScopedEnv config("KX1_CONFIG_PATH", path.string());
    testkit::writeFile(path, kSettings);
    fs::permissions(path, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    EXPECT_FALSE(writeSetting("user", "edgescroll", "1"));
    EXPECT_EQ(testkit::readFile(path), kSettings);
    // Reading it is fine.
    EXPECT_EQ(readSettingInt("user", "screenwidth", 0), 1280);

    fs::permissions(path, fs::perms::owner_write, fs::perm_options::add);
    EXPECT_TRUE(writeSetting("user", "edgescroll", "1"));
    EXPECT_EQ(testkit::readFile(path),
              "[user]\r\nfullscreen=0\r\nscreenwidth=1280\r\nedgescroll=1\r\n\r\n[ui]\r\nnoMenuMusic=0\r\n");
    // A missing file is made, as before.
    fs::remove(path);
    EXPECT_TRUE(writeSetting("user", "edgescroll", "0"));
    EXPECT_EQ(testkit::readFile(path), "[user]\r\nedgescroll=0\r\n");
}

TEST(FileReading, RegularFilesOnlyAndWithinTheCap) {
    testkit::TempDir dir;
    std::string bytes = "left";
    EXPECT_EQ(platform::readRegularFile(dir.path(), 1 << 20, &bytes), platform::ReadStatus::NotRegular);
    EXPECT_TRUE(bytes.empty());
    EXPECT_EQ(platform::readRegularFile(dir / "none", 1 << 20, &bytes), platform::ReadStatus::Missing);
    testkit::writeFile(dir / "f", std::string(100, 'x'));
    EXPECT_EQ(platform::readRegularFile(dir / "f", 99, &bytes), platform::ReadStatus::TooLarge);
    EXPECT_TRUE(bytes.empty());
    EXPECT_EQ(platform::readRegularFile(dir / "f", 100, &bytes), platform::ReadStatus::Ok);
    EXPECT_EQ(bytes.size(), 100u);
    // A device reads as no file at all, and the INI reader over a folder is simply empty.
    EXPECT_EQ(platform::readRegularFile("/dev/zero", 1 << 20, &bytes), platform::ReadStatus::NotRegular);
    EXPECT_TRUE(IniReader(dir.path().string()).getSections().empty());
}

TEST(MemoryReport, IntoAMissingFolderLogsNoSuccess) {
    testkit::TempDir dir;
    MemoryDumpLog& dump = MemoryDumpLog::instance();
    dump.folder = (dir / "logs").string();
    dump.lastPath = (dir / "an-older-report.txt").string();
    dump.dumpOnShutdown = true;
    testkit::LogCapture log;
    dump.shutdown();
    EXPECT_TRUE(log.contains("MemoryDumpLog: Failed to open file: " + dump.folder + "/memory_"));
    EXPECT_FALSE(log.contains("Shutdown complete"));

    fs::create_directory(dir / "logs");
    dump.shutdown();
    EXPECT_TRUE(log.contains("MemoryDumpLog: Shutdown complete, dump written to: " + dump.lastPath));
    EXPECT_TRUE(fs::is_regular_file(dump.lastPath));
    dump.folder = "logs";
    dump.lastPath.clear();
    dump.dumpOnShutdown = false;
}

// An uncompressed true-colour TGA of two pixels, red then blue, rows from the top.
std::string tga() {
    std::string out(18, '\0');
    out[2] = 2;  // true colour, no compression
    out[12] = 2; // width
    out[14] = 1; // height
    out[16] = 24;
    out[17] = 0x20;
    out += std::string("\x00\x00\xff\xff\x00\x00", 6); // B, G, R per pixel
    return out;
}

TEST(LoosePictures, AtgaIsKnownByItsExtension) {
    testkit::ArtGame game{{{"ui/other.bmp", "x"}}, "pictures"};
    testkit::writeFile(game.dir / "UI" / "Sign.tga", tga());
    testkit::ArtCanvas canvas;
    for (const char* name : {"ui/sign", "ui/sign.tga"}) {
        SCOPED_TRACE(name);
        int w = 0, h = 0;
        std::vector<uint32_t> px =
            canvas.read(game.resources().getTexture(canvas.renderer, name, false, 0, false), &w, &h);
        EXPECT_EQ(w, 2);
        EXPECT_EQ(h, 1);
        EXPECT_EQ(px, (std::vector<uint32_t>{0xFF0000FFu, 0xFFFF0000u}));
    }
}

// A cursor group as a resource compiler writes it: a header and one 14-byte entry naming image `image`.
std::string cursorGroup(uint16_t image) {
    std::string out;
    auto put16 = [&](uint16_t v) {
        out += static_cast<char>(v & 0xFF);
        out += static_cast<char>(v >> 8);
    };
    put16(0);
    put16(2); // cursors
    put16(1);
    put16(32);
    put16(64); // colour and transparency masks
    put16(1);
    put16(1);
    const uint32_t size = static_cast<uint32_t>(testkit::cursorResource(0, 0).size());
    put16(static_cast<uint16_t>(size & 0xFFFF));
    put16(static_cast<uint16_t>(size >> 16));
    put16(image);
    return out;
}

TEST(CursorGroups, AreFollowedToTheirFirstImage) {
    testkit::TempDir dir;
    testkit::PeWriter w;
    w.add(12, 200, 1033, cursorGroup(3));
    w.add(1, 3, 1033, testkit::cursorResource(5, 6));
    w.add(12, 201, 1033, cursorGroup(99)); // names an image that is not there
    w.add(12, 202, 1033, "\x00\x00\x02\x00");
    w.add(1, 9, 0, testkit::cursorResource(1, 2));
    w.write(dir / "res0.dll");
    PeResource* library = PeResource::open((dir / "res0.dll").string());
    ASSERT_NE(library, nullptr);
    SDL_Surface* grouped = PeResource::loadCursor(library, 200);
    ASSERT_NE(grouped, nullptr);
    EXPECT_EQ(grouped->w, 32);
    EXPECT_EQ(grouped->h, 32);
    SDL_FreeSurface(grouped);
    // A cursor of its own id still wins; broken groups find nothing.
    SDL_Surface* own = PeResource::loadCursor(library, 9);
    EXPECT_NE(own, nullptr);
    SDL_FreeSurface(own);
    testkit::LogCapture log;
    EXPECT_EQ(PeResource::loadCursor(library, 201), nullptr);
    EXPECT_EQ(PeResource::loadCursor(library, 202), nullptr);
    EXPECT_TRUE(log.contains("Could not load content of cursor"));
    PeResource::close(library);
}

} // namespace

} // namespace kx1
