/*
 * Builds small zip archives in temporary folders and checks what KxdFile makes of them: listing,
 * lookup, loose files that take the place of entries, damaged data, images, and archives that
 * cannot be opened. Damage is done by overwriting header fields at offsets found in an intact
 * archive. Two helpers turn returned buffers into strings, one through the lookup that prefers
 * loose files, the other through the one that reads just the archive. Some state belongs to the
 * process and not to a KxdFile object, so tests take care over the names they use and put back the
 * switch they change.
 */
#include "foundation/KxdFile.h"

#include "TestFiles.h"
#include "ZipWriter.h"
#include "foundation/IniReader.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <memory>
#include <optional>

namespace kx1 {

namespace {

using testkit::ZipWriter;

// The buffers KxdFile hands out are released with std::free, so unique_ptr's default delete would
// not match them.
struct Freed {
    void operator()(char* p) const { std::free(p); }
};
using Bytes = std::unique_ptr<char, Freed>;

// The entry's bytes as a string, or "<null>"; checks the zero byte after the data.
std::string text(char* bytes, int size) {
    // Ownership is taken first, so the buffer is freed on both return paths.
    Bytes owned(bytes);
    if (!bytes)
        return "<null>";
    // Reads one byte past the reported size, so the buffer must hold size + 1 bytes.
    EXPECT_EQ(bytes[size], 0);
    // The explicit length keeps zero bytes inside the data, which a plain char* conversion would
    // cut at.
    return std::string(bytes, static_cast<size_t>(size));
}

// getFile is a statement of its own because size must be filled in before it is passed on; within
// one call the order of the arguments is not fixed. A null result is recognised by the pointer, so
// size does not matter then.
std::string fileOf(const KxdFile& archive, const std::string& name) {
    int size = -1;
    char* bytes = archive.getFile(name, &size);
    return text(bytes, size);
}

// Goes through readEntry, which ignores loose files; comparing it with fileOf shows whether an
// answer came from disk or from the archive.
std::string entryOf(const KxdFile& archive, const std::string& name) {
    int size = -1;
    char* bytes = archive.readEntry(name, &size);
    return text(bytes, size);
}

// Archive paths and loose-file answers are kept for the process's life, so tests that name archives or
// entries relative to the game folder give each run names of its own.
std::string fresh(const std::string& stem) {
    // One counter serves all stems, so fresh("ui") and then fresh("kxdloose") may give ui1 and
    // kxdloose2. It is static so that a test repeated in the same process gets new names.
    static int counter = 0;
    return stem + std::to_string(++counter);
}

std::string storedArchive(const std::filesystem::path& path) {
    // Stored entries keep their bytes verbatim in the file, so a test can flip a data byte or
    // change a recorded size without dealing with compression.
    testkit::writeZip(path, {{"a.txt", "hello world"}, {"b.txt", "bbb"}}, ZipWriter::Method::Stored);
    return testkit::readFile(path);
}

TEST(KxdFile, ListsEntriesInOrderAndTheFirstOfTwoCasesWins) {
    testkit::TempDir dir;
    std::filesystem::path path = dir / "mixed.kxd";
    {
        ZipWriter zip(path);
        ASSERT_TRUE(zip.addDirectory("ui/"));
        // This entry and the next differ in case alone; their different contents show which of the
        // two answered.
        ASSERT_TRUE(zip.add("ui/Start.lyt", "stored first", ZipWriter::Method::Stored));
        ASSERT_TRUE(zip.add("ui/start.LYT", "deflated second", ZipWriter::Method::Deflated));
        ASSERT_TRUE(zip.add("sounds/b.wav", std::string(5000, 'b'), ZipWriter::Method::Deflated));
        ASSERT_TRUE(zip.setComment("our own test archive"));
        ASSERT_TRUE(zip.close());
    }
    KxdFile archive(path.string());
    std::vector<std::string> own;
    // The own reader takes the names straight from the archive's directory. listEntries must agree
    // with it here; it can also fall back on libzip, as later tests show.
    EXPECT_TRUE(archive.readCentralDirectory(own));
    std::vector<std::string> expected = {"ui/", "ui/Start.lyt", "ui/start.LYT", "sounds/b.wav"};
    EXPECT_EQ(own, expected);
    EXPECT_EQ(archive.listEntries(), expected);

    EXPECT_TRUE(archive.hasEntry("UI/START.LYT"));
    EXPECT_FALSE(archive.hasEntry("ui/missing.lyt"));
    EXPECT_EQ(fileOf(archive, "ui/start.lyt"), "stored first");
    EXPECT_EQ(fileOf(archive, "UI/Start.LYT"), "stored first");
    EXPECT_EQ(entryOf(archive, "ui/START.lyt"), "stored first");
    EXPECT_EQ(fileOf(archive, "sounds/b.wav"), std::string(5000, 'b'));
    EXPECT_EQ(fileOf(archive, "ui/missing.lyt"), "<null>");
    // A directory entry exists and has no data, so it answers an empty string and not null.
    EXPECT_EQ(fileOf(archive, "ui/"), "");

    std::vector<std::pair<std::string, std::string>> seen;
    // Four names go in and two callbacks come out. "nothing" is passed over without a call, and
    // "UI/START.LYT" finds no entry here although hasEntry accepts it above. In byte order
    // "sounds/b.wav" comes before "ui/start.lyt".
    archive.readEntries({"ui/start.lyt", "sounds/b.wav", "nothing", "UI/START.LYT"},
                        [&](const std::string& name, const char* data, int length) {
                            seen.emplace_back(name, std::string(data, static_cast<size_t>(length)));
                        });
    // Looked up as passed (callers pass lower case), in the set's order.
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[0], (std::pair<std::string, std::string>("sounds/b.wav", std::string(5000, 'b'))));
    EXPECT_EQ(seen[1], (std::pair<std::string, std::string>("ui/start.lyt", "stored first")));

    // The caller owns the returned reader, which outlives the temporary archive object that made
    // it.
    std::unique_ptr<IniReader> ini(KxdFile(path.string()).loadIni("ui/start.lyt"));
    ASSERT_TRUE(ini);
    EXPECT_EQ(KxdFile(path.string()).loadIni("ui/none.ini"), nullptr);
}

TEST(KxdFile, EndRecords) {
    testkit::TempDir dir;
    // `damage` gets the intact bytes and returns the altered ones. `ownReader` is the expected
    // answer of readCentralDirectory, `listed` the number of names expected from listEntries,
    // which has libzip as a second chance.
    struct Case {
        const char* what;
        std::function<std::string(const std::string&)> damage; // from a stored two-entry archive
        bool ownReader;
        size_t listed;
    } cases[] = {
        {"plain", [](const std::string& b) { return b; }, true, 2},
        {"entries on this disk differ (libzip refuses, the own reader lists)",
         [](std::string b) {
             // Offset 8 holds the number of entries on this disk and offset 10 the total. One
             // becomes 1 while the other stays 2, and the own reader still lists both entries.
             testkit::setZipField(b, testkit::zipLayout(b).endRecord + 8, 2, 1);
             return b;
         },
         true, 2},
        {"0xFFFF entries",
         [](std::string b) {
             size_t end = testkit::zipLayout(b).endRecord;
             // 0xFFFF in a count means that the real number is in a Zip64 record, which this
             // archive does not have. The directory offset of 0xFFFFFFFF in the next case is the
             // same kind of marker.
             testkit::setZipField(b, end + 8, 2, 0xFFFF);
             testkit::setZipField(b, end + 10, 2, 0xFFFF);
             return b;
         },
         false, 0},
        {"offset 0xFFFFFFFF",
         [](std::string b) {
             testkit::setZipField(b, testkit::zipLayout(b).endRecord + 16, 4, 0xFFFFFFFFu);
             return b;
         },
         false, 0},
        {"directory beyond the end",
         [](std::string b) {
             // Offset 12 is the directory's size; a million bytes is far more than this small file
             // holds.
             testkit::setZipField(b, testkit::zipLayout(b).endRecord + 12, 4, 1000000);
             return b;
         },
         false, 0},
        {"fewer records than entries",
         [](std::string b) {
             size_t end = testkit::zipLayout(b).endRecord;
             // Both counts are raised to 3, so they agree with each other and the shortage shows
             // up just when the third record is looked for. The two good names must not be listed
             // as a partial result.
             testkit::setZipField(b, end + 8, 2, 3);
             testkit::setZipField(b, end + 10, 2, 3);
             return b;
         },
         false, 0},
        {"21 bytes", [](const std::string& b) { return b.substr(b.size() - 21); }, false, 0},
        {"no end signature", [](const std::string& b) { return b.substr(0, b.size() - 22); }, false, 0},
    };
    // The last two cases rest on an end record without a comment being 22 bytes: the final 21
    // bytes miss the first byte of its signature, and cutting off 22 removes the record
    // altogether.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The description doubles as the file name, so it must be unique and free of characters a
        // file system refuses.
        std::filesystem::path path = dir / (std::string(c.what) + ".kxd");
        testkit::writeFile(path, c.damage(storedArchive(dir / "plain.zip")));
        std::vector<std::string> names;
        EXPECT_EQ(KxdFile(path.string()).readCentralDirectory(names), c.ownReader);
        EXPECT_EQ(KxdFile(path.string()).listEntries().size(), c.listed);
    }
}

TEST(KxdFile, LongCommentsAndTrailingBytes) {
    testkit::TempDir dir;
    {
        ZipWriter zip(dir / "comment.zip");
        zip.add("a.txt", "hello");
        // 65535 is the longest comment the 16-bit length field can express. With the 22 bytes of
        // the record itself, the signature then starts 65557 bytes before the end, and the own
        // reader has to look that far back.
        ASSERT_TRUE(zip.setComment(std::string(65535, 'c')));
        ASSERT_TRUE(zip.close());
    }
    std::vector<std::string> names;
    EXPECT_TRUE(KxdFile((dir / "comment.zip").string()).readCentralDirectory(names));
    EXPECT_EQ(names, std::vector<std::string>{"a.txt"});

    // One more byte puts the end record beyond the own reader's reach: libzip lists it instead.
    testkit::writeFile(dir / "farther.zip", testkit::readFile(dir / "comment.zip") + "x");
    KxdFile farther((dir / "farther.zip").string());
    EXPECT_FALSE(farther.readCentralDirectory(names));
    EXPECT_EQ(farther.listEntries(), std::vector<std::string>{"a.txt"});
    EXPECT_EQ(fileOf(farther, "a.txt"), "hello");
}

TEST(KxdFile, LooseFilesOverrideEveryArchive) {
    testkit::TempDir dir;
    // Relative names are resolved against the current folder, which stands in for the game folder
    // here.
    testkit::ScopedCwd cwd(dir.path());
    std::string ui = fresh("ui") + ".kxd";
    std::string folder = fresh("kxdloose");
    std::string startup = folder + "/startup.lyt", later = folder + "/later.lyt";
    testkit::writeZip(dir / ui, {{startup, "archived"}, {later, "archived"}});
    // For a folder kxdloose2 the file is written as KXDloose2/Startup.LYT but asked for in lower
    // case, so the match has to ignore case in folder and file name, even where the file system
    // does not.
    testkit::writeFile(dir / ("KXD" + folder.substr(3)) / "Startup.LYT", "loose");
    testkit::LogCapture log;

    EXPECT_EQ(fileOf(KxdFile(ui), startup), "loose");
    // This archive does not exist, so the loose file has to answer without it.
    EXPECT_EQ(fileOf(KxdFile(fresh("no-such-archive") + ".kxd"), startup), "loose");
    EXPECT_EQ(log.count("KxdFile: Loaded loose file override: " + startup), 2u);
    EXPECT_EQ(entryOf(KxdFile(ui), startup), "archived");

    std::filesystem::remove(dir / ("KXD" + folder.substr(3)) / "Startup.LYT");
    // A loose file that was found earlier is looked for again, so once it is removed the archived
    // entry shows through. The remembered answer tested below concerns names that were not found.
    EXPECT_EQ(fileOf(KxdFile(ui), startup), "archived");

    // A name that found no loose file is not tried again while the program runs.
    EXPECT_EQ(fileOf(KxdFile(ui), later), "archived");
    testkit::writeFile(dir / folder / "later.lyt", "loose");
    EXPECT_EQ(fileOf(KxdFile(ui), later), "archived");
}

TEST(KxdFile, NamesNeverReachOutsideTheGameFolder) {
    testkit::TempDir dir;
    std::string secret = fresh("secret") + ".txt";
    testkit::writeFile(dir / secret, "outside");
    std::filesystem::path game = dir / "game";
    std::string data = fresh("data") + ".kxd";
    // Three ways out of the folder: a step to the parent, an absolute path and a drive letter.
    std::string up = "../" + secret, absolute = (dir / secret).string(), drive = "C:/" + secret;
    // The archive has entries under these very names. Getting "archived" therefore shows that the
    // refusal concerns the disk alone and the archive is still searched.
    testkit::writeZip(game / data, {{up, "archived"}, {absolute, "archived"}, {drive, "archived"}});
    testkit::ScopedCwd cwd(game);

    testkit::LogCapture log;
    for (const std::string& name : {up, absolute, drive}) {
        EXPECT_EQ(fileOf(KxdFile(data), name), "archived");
        EXPECT_TRUE(log.contains("KxdFile: Refusing loose file " + name + ": it lies outside the game folder"));
    }
    // The backslash form is not in the archive, so null is the right answer; "outside" would mean
    // the parent folder had been reached.
    EXPECT_EQ(fileOf(KxdFile(data), "..\\" + secret), "<null>");
}

TEST(KxdFile, EntriesThatCannotBeReadWholeAnswerNull) {
    testkit::TempDir dir;
    std::string plain = storedArchive(dir / "plain.zip");
    // The offsets come from the intact archive and stay valid for the damaged copies, because each
    // change overwrites bytes in place and keeps the length.
    testkit::ZipLayout at = testkit::zipLayout(plain);
    struct Case {
        const char* what;
        std::function<void(std::string&)> damage;
        const char* logged;
    } cases[] = {
        {"checksum error", [&](std::string& b) { b[at.dataStart[0]] ^= 1; }, "KxdFile: Could not read a.txt"},
        {"stored data shorter than recorded",
         [&](std::string& b) {
             // Offsets 20 and 24 are the compressed and uncompressed sizes. Both go from 11 to 20,
             // since they must be equal for stored data, and the entry now claims nine bytes more
             // than "hello world" has.
             testkit::setZipField(b, at.centralRecords[0] + 20, 4, 20);
             testkit::setZipField(b, at.centralRecords[0] + 24, 4, 20);
         },
         "KxdFile: Could not read a.txt"},
        {"declares 4 GiB",
         [&](std::string& b) {
             // 0xFFFFFFF0 is 4294967280, 16 bytes short of 4 GiB. It stays below the Zip64 marker
             // 0xFFFFFFFF, so it counts as an ordinary size, but one that the int used for sizes
             // cannot hold. The log must show a refusal, not a failed read.
             testkit::setZipField(b, at.centralRecords[0] + 20, 4, 0xFFFFFFF0u);
             testkit::setZipField(b, at.centralRecords[0] + 24, 4, 0xFFFFFFF0u);
         },
         "KxdFile: Refusing a.txt"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::string bytes = plain;
        c.damage(bytes);
        std::filesystem::path path = dir / (std::string(c.what) + ".kxd");
        testkit::writeFile(path, bytes);
        KxdFile archive(path.string());
        testkit::LogCapture log;
        EXPECT_EQ(fileOf(archive, "a.txt"), "<null>");
        EXPECT_EQ(entryOf(archive, "a.txt"), "<null>");
        int calls = 0;
        archive.readEntries({"a.txt"}, [&](const std::string&, const char*, int) { ++calls; });
        EXPECT_EQ(calls, 0);
        // One message from each of the three ways to read: getFile, readEntry and readEntries.
        EXPECT_EQ(log.count(c.logged), 3u);
        EXPECT_EQ(fileOf(archive, "b.txt"), "bbb"); // the archive's other entries are fine
    }
}

TEST(KxdFile, ImagesByExtensionAndByContent) {
    testkit::TempDir dir;
    SDL_Surface* picture = SDL_CreateRGBSurfaceWithFormat(0, 3, 2, 32, SDL_PIXELFORMAT_RGBA32);
    ASSERT_TRUE(picture);
    // Ample room: the picture has 3 * 2 * 4 = 24 bytes of pixels plus the headers. The string is
    // cut to the written length afterwards.
    std::string bmp(4096, '\0');
    SDL_RWops* out = SDL_RWFromMem(bmp.data(), static_cast<int>(bmp.size()));
    // The final 0 leaves the stream open, so that SDL_RWtell can still report how much was
    // written; it is closed by hand after that.
    ASSERT_EQ(SDL_SaveBMP_RW(picture, out, 0), 0);
    bmp.resize(static_cast<size_t>(SDL_RWtell(out)));
    SDL_RWclose(out);
    SDL_FreeSurface(picture);
    // The same BMP bytes under a fitting, a misleading and no extension, so differing results can
    // come from the name alone.
    testkit::writeZip(dir / "art.kxd", {{"art/x.bmp", bmp}, {"art/x.png", bmp}, {"art/shape", bmp}});
    KxdFile art((dir / "art.kxd").string());

    testkit::LogCapture log;
    SDL_Surface* s = art.loadSurface("art/x.bmp");
    ASSERT_TRUE(s);
    EXPECT_EQ(s->w, 3);
    EXPECT_EQ(s->h, 2);
    SDL_FreeSurface(s);
    // loadSurface goes by the extension when there is one and does not try the content, so a BMP
    // named .png gives null.
    EXPECT_EQ(art.loadSurface("art/x.png"), nullptr);
    EXPECT_TRUE(log.contains("Unkown image file extension PNG for file art/x.png, returning nullptr"));
    EXPECT_EQ(art.loadSurface("art/missing.bmp"), nullptr);

    // loadImage goes by the content, so the same entry loads here.
    SDL_Surface* byContent = art.loadImage("art/x.png");
    ASSERT_TRUE(byContent);
    SDL_FreeSurface(byContent);
    // Without an extension to go by, loadSurface recognises the picture by its content.
    SDL_Surface* noExtension = art.loadSurface("art/shape");
    ASSERT_TRUE(noExtension);
    SDL_FreeSurface(noExtension);
}

TEST(KxdFile, UpperExtension) {
    EXPECT_EQ(upperExtension("ui/startup.lyt"), "LYT");
    EXPECT_EQ(upperExtension("a.b.Kxd"), "KXD");
    EXPECT_EQ(upperExtension("x.i"), "I");
    // Extensions of one to three letters are answered in upper case; one of four letters gives the
    // empty string, just like a name without a dot.
    EXPECT_EQ(upperExtension("photo.jpeg"), "");
    EXPECT_EQ(upperExtension("noext"), "");
    EXPECT_EQ(upperExtension("trailing."), "");
}

// An archive that libzip cannot open when an entry is first read. A death test's child process runs this set-up
// again and ends without unwinding, so it uses the parent's folder, which the parent removes.
struct OpenFailure : ::testing::Test {
    static constexpr const char* kParentFolder = "KX1_OPEN_FAILURE_FOLDER";
    void SetUp() override {
        // In this style the child starts the test program anew and runs the test from its
        // beginning, SetUp included, instead of continuing from a fork.
        GTEST_FLAG_SET(death_test_style, "threadsafe");
        const char* parent = std::getenv(kParentFolder);
        // The flag is set just in a death test's child; together with the variable it tells the
        // child to use the files already written and create no folder of its own.
        if (parent && !GTEST_FLAG_GET(internal_run_death_test).empty()) {
            dir = parent;
            return;
        }
        own.emplace();
        dir = own->path();
        // The variable has to be set before a death test starts, since the child inherits the
        // environment as it is at that moment.
        shared.emplace(kParentFolder, dir.string());
        std::string bytes = storedArchive(dir / "plain.zip");
        // The same damage as in EndRecords: the own reader can list the names but libzip refuses
        // the file, so the failure appears when an entry is read, not when the archive is listed.
        testkit::setZipField(bytes, testkit::zipLayout(bytes).endRecord + 8, 2, 1);
        testkit::writeFile(dir / "refused.kxd", bytes);
        testkit::writeFile(dir / "text.kxd", "This is a text file, not an archive.\n");
    }
    // Members are destroyed in reverse order, so the variable is withdrawn before the folder it
    // names is removed.
    std::optional<testkit::TempDir> own;
    std::optional<testkit::ScopedEnv> shared;
    std::filesystem::path dir;
};

TEST_F(OpenFailure, AtStartUpTheGamesOwnArchiveEndsTheProgram) {
    std::string text = (dir / "text.kxd").string();
    // The statement runs in the child process; the pattern is matched against what the child wrote
    // to its error stream.
    EXPECT_EXIT(KxdFile(text).getFile("a.txt", nullptr), ::testing::ExitedWithCode(1),
                "Could not open file .*text.kxd, got error 19");
    std::string refused = (dir / "refused.kxd").string();
    EXPECT_EXIT(KxdFile(refused).getFile("a.txt", nullptr), ::testing::ExitedWithCode(1),
                "Could not open file .*refused.kxd, got error 19");
}

TEST_F(OpenFailure, AModsArchiveOrOneMetDuringPlayAnswersNull) {
    testkit::LogCapture log;
    KxdFile mod((dir / "refused.kxd").string());
    // Marks the archive as one whose failure to open must not end the program; without this the
    // read below would exit, as in the test above.
    mod.markOutsideInput();
    EXPECT_EQ(mod.listEntries().size(), 2u);
    // Listing succeeded without libzip, so the archive does not count as unreadable until a read
    // has tried to open it.
    EXPECT_FALSE(mod.unreadable());
    EXPECT_EQ(fileOf(mod, "a.txt"), "<null>");
    EXPECT_EQ(fileOf(mod, "b.txt"), "<null>");
    EXPECT_TRUE(mod.unreadable());
    // Two reads, one message: the second read does not report the failure again.
    EXPECT_EQ(log.count("got error 19"), 1u);

    // The switch is static and so affects other KxdFile objects too. Between here and the reset
    // stands an EXPECT, which does not leave the test on failure, so the reset is still reached.
    KxdFile::setEndOnOpenFailure(false);
    EXPECT_EQ(fileOf(KxdFile((dir / "text.kxd").string()), "a.txt"), "<null>");
    KxdFile::setEndOnOpenFailure(true);
    EXPECT_EQ(log.count("got error 19"), 2u);
    // A failure already met answers null without a word, as the program goes on.
    EXPECT_EQ(fileOf(KxdFile((dir / "text.kxd").string()), "a.txt"), "<null>");
    // The switch is back on and this is a new object, yet it neither ends the program nor logs:
    // the failure is remembered for the path, not for the object.
    EXPECT_EQ(log.count("got error 19"), 2u);
}

} // namespace

} // namespace kx1
