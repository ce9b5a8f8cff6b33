// The program's binding to the mod repository library: loading it (missing, another interface, a stand-in
// answering a script, the real library against a test server), the worker threads and their busy states, the
// catalogue's parse and pictures, and the installed version of a part.

#include "../foundation/ResourceFixtures.h"
#include "HttpsTestServer.h"
#include "TestFiles.h"
#include "ZipWriter.h"
#include "mods/ModCrate.h"
#include "mods/ModsScreen.h"
#include "platform/SharedLibrary.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

namespace kx1 {

namespace {

namespace fs = std::filesystem;

// What a Linux player can do without the library, never a reinstall with an installer.
constexpr const char* kNoLibrary = "The mod repository needs libmodcrate.so beside the program (build the modcrate "
                                   "target); until then add mods with \"Add a mod...\" or the mods folder.";

// The variants differ by folder and share the file name, which the log texts name.
std::string standIn(const char* variant) {
    return std::string(KX1_MODCRATE_STANDINS) + "/" + variant + "/libmodcrate.so";
}

// Waits while the binding is busy (asking or downloading).
int settledStatus() {
    // At most 6000 waits of 5 ms, about 30 seconds. After that the busy status itself is returned,
    // so a worker that hangs fails the caller's check and doesn't block the run.
    for (int i = 0; i < 6000; ++i) {
        const int s = ModCrate::status();
        // In these tests 0 means nothing was asked, 2 asking for the catalogue, 3 done, 4 failed
        // and 5 downloading.
        if (s != 2 && s != 5)
            return s;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return ModCrate::status();
}

// A PNG's first bytes and its end as the picture check reads them, of the given size.
std::string pngBytes(uint32_t w, uint32_t h, size_t total = 64) {
    // The lengths are given because the text holds zero bytes, at which a plain C string would
    // end. After the 8-byte signature come the header chunk's length, 13, and its type.
    std::string b = std::string("\x89PNG\r\n\x1a\n", 8) + std::string("\0\0\0\x0d", 4) + "IHDR";
    // Width and height are written with the highest byte first: 184 becomes 00 00 00 b8.
    for (uint32_t v : {w, h})
        for (int shift = 24; shift >= 0; shift -= 8)
            b.push_back(static_cast<char>((v >> shift) & 255));
    // Zeros fill the space up to the last 12 bytes, which hold the empty end chunk with its
    // checksum. The total has to be at least 36, or the resize would cut into the 24 bytes written
    // above.
    b.resize(total - 12, '\0');
    b += std::string("\0\0\0\0", 4) + "IEND" + std::string("\xae\x42\x60\x82", 4);
    return b;
}

std::string base64(const std::string& bytes) {
    static const char digits[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    for (size_t i = 0; i < bytes.size(); i += 3) {
        // The cast through uint8_t matters where char is signed: a byte such as 0x89 would
        // otherwise be sign-extended and spill into the higher bits.
        uint32_t v = uint32_t(uint8_t(bytes[i])) << 16;
        if (i + 1 < bytes.size())
            v |= uint32_t(uint8_t(bytes[i + 1])) << 8;
        if (i + 2 < bytes.size())
            v |= uint32_t(uint8_t(bytes[i + 2]));
        out += digits[(v >> 18) & 63];
        out += digits[(v >> 12) & 63];
        // Positions past the input become padding: the single byte "A" gives "QQ==".
        out += i + 1 < bytes.size() ? digits[(v >> 6) & 63] : '=';
        out += i + 2 < bytes.size() ? digits[v & 63] : '=';
    }
    return out;
}

// The binding keeps its state in static members, so a test starts by pointing it at a library with
// resetForTests and TearDown clears it again. Requests run on worker threads; a test starts one,
// waits with settledStatus and then reads the results. With the scripted library, script sets what
// the next calls answer, and hold(1) keeps a call from finishing until hold(0).
class ModCrateBinding : public ::testing::Test {
protected:
    // The order matters: a held worker has to be let go before the wait, or the wait would run its
    // full time, and it has to be done before the state is reset and the folders it may write to
    // go away.
    void TearDown() override {
        if (script)
            hold(0);
        settledStatus();
        ModCrate::resetForTests("");
    }
    // Binds the scripted stand-in and answers its script function.
    void bindScripted() {
        ModCrate::resetForTests(standIn("scripted"));
        ASSERT_TRUE(ModCrate::available());
        // The same path is opened a second time to reach the copy the binding has loaded, so that
        // what is scripted here is what the binding is told.
        void* lib = platform::openLibrary(standIn("scripted"), nullptr);
        script = reinterpret_cast<void (*)(const char*, int, int, const char*)>(
            platform::librarySymbol(lib, "standin_script"));
        hold = reinterpret_cast<void (*)(int)>(platform::librarySymbol(lib, "standin_hold"));
        ASSERT_TRUE(script && hold);
        // Clears a hold that an earlier test may have left in the library.
        hold(0);
    }
    // Takes the catalogue text, the catalogue call's result, the install call's result and the
    // error text. A result of 0 lets that call succeed and -1 makes it fail.
    void (*script)(const char*, int, int, const char*) = nullptr;
    void (*hold)(int) = nullptr;
    testkit::TempDir dir;
    testkit::SwitchedOnMods mods{dir / "mods.cfg", dir / "mods", {}};
};

TEST_F(ModCrateBinding, WithoutTheLibraryTheScreenSaysSoAndNothingIsLogged) {
    testkit::LogCapture log;
    ModCrate::resetForTests((dir / "libmodcrate.so").string());
    EXPECT_FALSE(ModCrate::available());
    EXPECT_EQ(ModCrate::status(), 0);
    EXPECT_EQ(ModCrate::statusText(), kNoLibrary);
    // Without a library a request changes nothing: the status stays 0 and no worker's failure
    // replaces the text.
    ModCrate::requestCatalogue();
    EXPECT_EQ(ModCrate::status(), 0);
    EXPECT_FALSE(log.contains("[ModCrate]"));
}

TEST_F(ModCrateBinding, LibrariesOfAnotherInterfaceAreNotUsed) {
    // Both files load but are turned down afterwards, one by its interface number and one for a
    // function it doesn't export.
    for (const char* variant : {"abi2", "noerror"}) {
        testkit::LogCapture log;
        ModCrate::resetForTests(standIn(variant));
        EXPECT_FALSE(ModCrate::available()) << variant;
        EXPECT_EQ(ModCrate::statusText(), kNoLibrary);
        EXPECT_TRUE(log.contains("[ModCrate] libmodcrate.so isn't one this engine knows")) << variant;
        // The load is tried once.
        ModCrate::available();
        // The second available() adds no line: a failed load is remembered until the next reset.
        EXPECT_EQ(log.count("[ModCrate]"), 1u);
    }
    testkit::LogCapture log;
    // A file that can't be loaded at all gets a different log text, one that names the full path.
    testkit::writeFile(dir / "libmodcrate.so", "not a library");
    ModCrate::resetForTests((dir / "libmodcrate.so").string());
    EXPECT_FALSE(ModCrate::available());
    EXPECT_TRUE(log.contains("[ModCrate] couldn't load " + (dir / "libmodcrate.so").string()));
}

TEST_F(ModCrateBinding, TheCatalogueOfAScriptedLibrary) {
    testkit::LogCapture log;
    bindScripted();
    EXPECT_TRUE(log.contains("[ModCrate] the repository's client is here"));
    EXPECT_EQ(ModCrate::status(), 0);
    EXPECT_EQ(ModCrate::statusText(), "");

    script("{\"mods\": []}", 0, 0, "");
    ModCrate::requestCatalogue();
    // An empty list is still a success; only the text tells it from a list with mods.
    EXPECT_EQ(settledStatus(), 3);
    EXPECT_EQ(ModCrate::statusText(), "The repository has nothing yet.");

    const std::string good = base64(pngBytes(184, 138));
    // Of the seven entries the first four are dropped, three for a folder that isn't a plain name
    // and one for having no id. A bad picture costs only the picture: "wide" is one pixel over the
    // 184 that "lions" has, and the 87388 characters of "long" decode to 65541 bytes, just past 64
    // KiB, that don't begin like a PNG.
    const std::string text =
        "{\"mods\": ["
        "{\"id\": \"up\", \"folder\": \"..\", \"parts\": [{\"id\": \"a\"}]},"
        "{\"id\": \"colon\", \"folder\": \"c:x\", \"parts\": [{\"id\": \"a\"}]},"
        "{\"id\": \"slash\", \"folder\": \"a/b\"},"
        "{\"name\": \"No id\"},"
        "{\"id\": \"lions\", \"author\": \"Kim\", \"version\": \"2\", \"picture\": \"" +
        good +
        "\", \"parts\": [{\"id\": \"base\", \"name\": \"Base\", \"size\": 1.9, \"files\": 3}, {\"name\": \"no id\"},"
        "{\"id\": \"huge\", \"size\": 1e300}, {\"id\": \"nan\", \"size\": -nan}, {\"id\": \"neg\", \"size\": -5}]},"
        "{\"id\": \"wide\", \"picture\": \"" +
        base64(pngBytes(185, 100)) + "\"}," + "{\"id\": \"long\", \"picture\": \"" + std::string(87388, 'A') + "\"}]}";
    script(text.c_str(), 0, 0, "");
    ModCrate::requestCatalogue();
    ASSERT_EQ(settledStatus(), 3);
    EXPECT_EQ(ModCrate::statusText(), "");
    const std::vector<RepoMod> mods = ModCrate::catalogue();
    ASSERT_EQ(mods.size(), 3u);
    const RepoMod& lions = mods[0];
    EXPECT_EQ(lions.id, "lions");
    EXPECT_EQ(lions.name, "lions"); // listed under its id
    EXPECT_EQ(lions.folder, "lions");
    EXPECT_EQ(lions.author, "Kim");
    EXPECT_EQ(lions.picture, pngBytes(184, 138));
    // Five parts were sent, and the one without an id is dropped.
    ASSERT_EQ(lions.parts.size(), 4u);
    // A size of 1.9 is cut to 1. One too big for 64 bits, or not a number, becomes 0, while a
    // negative one is kept as it is.
    EXPECT_EQ(lions.parts[0].size, 1);
    EXPECT_EQ(lions.parts[0].files, 3);
    EXPECT_EQ(lions.parts[1].name, "huge");
    EXPECT_EQ(lions.parts[1].size, 0);
    EXPECT_EQ(lions.parts[2].size, 0);
    EXPECT_EQ(lions.parts[3].size, -5);
    EXPECT_EQ(mods[1].id, "wide");
    EXPECT_EQ(mods[1].picture, "");
    EXPECT_EQ(mods[2].picture, "");

    // A failure keeps the list and says why; without a text, the binding's own words.
    script(text.c_str(), -1, 0, "The mod repository answered 503.");
    ModCrate::requestCatalogue();
    EXPECT_EQ(settledStatus(), 4);
    EXPECT_EQ(ModCrate::statusText(), "The mod repository answered 503.");
    EXPECT_EQ(ModCrate::catalogue().size(), 3u);
    script(text.c_str(), -1, 0, "");
    ModCrate::requestCatalogue();
    EXPECT_EQ(settledStatus(), 4);
    EXPECT_EQ(ModCrate::statusText(), "the repository couldn't be reached");
}

TEST_F(ModCrateBinding, OneRequestAtATime) {
    bindScripted();
    script("{\"mods\": [{\"id\": \"lions\", \"parts\": [{\"id\": \"base\", \"size\": 100}]}]}", 0, 0, "");
    ModCrate::requestCatalogue();
    ASSERT_EQ(settledStatus(), 3);
    // A copy, so it can still be installed after the list is asked for again further down.
    const RepoMod mod = ModCrate::catalogue().at(0);

    // Held before the install starts, so that the download can't finish before its busy state has
    // been looked at.
    hold(1);
    ModCrate::install(mod, mod.parts[0]);
    // The status is read straight after the call, so install has to set it before it returns and
    // not leave that to the worker.
    EXPECT_EQ(ModCrate::status(), 5);
    EXPECT_EQ(ModCrate::statusText(), "Downloading...");
    EXPECT_EQ(ModCrate::downloadingKey(), "lions/base");
    ModCrate::requestCatalogue(); // changes nothing while the download runs
    EXPECT_EQ(ModCrate::status(), 5);
    // The first progress report comes from the worker, so its arrival has to be waited for. It
    // then stands at 25 of 100 bytes until the hold ends.
    for (int i = 0; i < 6000 && ModCrate::bytesDone() == 0; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    EXPECT_EQ(ModCrate::bytesDone(), 25);
    EXPECT_EQ(ModCrate::bytesTotal(), 100);
    EXPECT_DOUBLE_EQ(ModCrate::progressFraction(), 0.25);
    hold(0);
    EXPECT_EQ(settledStatus(), 3);
    EXPECT_EQ(ModCrate::statusText(), "Downloaded: it's in your mods, switched off. Switch it on in Your mods.");
    EXPECT_DOUBLE_EQ(ModCrate::progressFraction(), 1.0);
    EXPECT_EQ(ModCrate::downloadingKey(), "");

    hold(1);
    ModCrate::requestCatalogue();
    EXPECT_EQ(ModCrate::status(), 2);
    ModCrate::install(mod, mod.parts[0]); // changes nothing while the catalogue is asked for
    EXPECT_EQ(ModCrate::status(), 2);
    EXPECT_EQ(ModCrate::downloadingKey(), "");
    hold(0);
    EXPECT_EQ(settledStatus(), 3);

    // Here the catalogue would succeed and only the install fails, so the error text belongs to
    // the install.
    script("{\"mods\": []}", 0, -1, "The download stopped (404): try again.");
    ModCrate::install(mod, mod.parts[0]);
    EXPECT_EQ(settledStatus(), 4);
    EXPECT_EQ(ModCrate::statusText(), "The download stopped (404): try again.");
    // A failed download goes back to 0, where a finished one stays at 1.
    EXPECT_DOUBLE_EQ(ModCrate::progressFraction(), 0.0);
}

TEST_F(ModCrateBinding, AnInstallMakesTheScreenMeasureItsFolderAgain) {
    bindScripted();
    script("{\"mods\": [{\"id\": \"lions\", \"folder\": \"Lions\", \"parts\": [{\"id\": \"base\", \"size\": 9}]}]}", 0,
           0, "");
    ModCrate::requestCatalogue();
    ASSERT_EQ(settledStatus(), 3);
    const std::string path = (dir / "mods" / "Lions").string();
    {
        // Puts an old size in place for the folder. The lock ends with the block, since the
        // binding changes this shared map while it installs.
        std::lock_guard<std::mutex> lock(FolderSizes::mutex);
        FolderSizes::sizes[path] = 4;
    }
    const RepoMod mod = ModCrate::catalogue().at(0);
    ModCrate::install(mod, mod.parts[0]);
    ASSERT_EQ(settledStatus(), 3);
    std::lock_guard<std::mutex> lock(FolderSizes::mutex);
    // The entry has to be gone, not merely altered, and the changed flag tells the screen to
    // measure again.
    EXPECT_EQ(FolderSizes::sizes.count(path), 0u);
    EXPECT_TRUE(FolderSizes::changed);
}

TEST_F(ModCrateBinding, InstalledVersions) {
    // No library is loaded here: installed versions are read from the mods folder alone.
    ModCrate::resetForTests((dir / "none.so").string());
    RepoMod mod;
    mod.id = "lions";
    mod.folder = "Lions";
    RepoPart part;
    part.id = "base";
    const fs::path folder = dir / "mods" / "Lions";
    EXPECT_EQ(ModCrate::installedVersion(mod, part), "");

    fs::create_directories(folder / ".modcrate");
    testkit::writeFile(folder / ".modcrate" / "base.json", "{\"version\": \"1.\\\"2\"}\n");
    EXPECT_EQ(ModCrate::installedVersion(mod, part), "1.\"2");
    testkit::writeFile(folder / ".modcrate" / "base.json", "{}");
    // A record without a version still shows the part as installed, with its version unknown.
    EXPECT_EQ(ModCrate::installedVersion(mod, part), "?");
    // With the record gone, the checks further down have to get their answer from the manifest.
    fs::remove(folder / ".modcrate" / "base.json");

    // A part id that isn't a plain name never reaches the disk.
    testkit::writeFile(dir / "mods" / "outside.json", "{\"version\": \"9\"}");
    RepoPart sneaky;
    // Joined to the record folder, this id would lead from mods/Lions/.modcrate up to
    // mods/outside.json, which exists. A result of "9" would show that it had been followed.
    sneaky.id = "../../outside";
    EXPECT_EQ(ModCrate::installedVersion(mod, sneaky), "");

    // Installed without a record: the manifest says which files a part brings.
    testkit::writeFile(folder / "mod.json",
                       "{\"id\": \"lions\", \"version\": \"3\", \"parts\": [{\"id\": \"base\", \"files\": [\"a.kxd\", "
                       "\"art\"]}, {\"id\": \"up\", \"files\": [\"../outside.json\"]}]}");
    testkit::writeFile(folder / "a.kxd", "a");
    // One of the part's two files is there, which isn't enough: each listed path has to exist, and
    // a folder such as "art" counts too.
    EXPECT_EQ(ModCrate::installedVersion(mod, part), "");
    fs::create_directories(folder / "art");
    EXPECT_EQ(ModCrate::installedVersion(mod, part), "3");
    RepoPart up;
    up.id = "up";
    // The listed file does exist one level up, but a path that climbs out of the mod's folder
    // doesn't make the part installed.
    EXPECT_EQ(ModCrate::installedVersion(mod, up), "");

    // A changed manifest is read again; an unchanged one is not.
    testkit::writeFile(folder / "mod.json", "{\"id\": \"lions\", \"version\": \"4\", \"parts\": [{\"id\": \"base\", "
                                            "\"files\": [\"a.kxd\"]}]}");
    // The time is moved on by hand, because two writes close together could end up with the same
    // stamp and the change would go unseen.
    fs::last_write_time(folder / "mod.json", fs::last_write_time(folder / "mod.json") + std::chrono::seconds(5));
    EXPECT_EQ(ModCrate::installedVersion(mod, part), "4");
    const auto stamp = fs::last_write_time(folder / "mod.json");
    testkit::writeFile(folder / "mod.json", "{\"id\": \"other\"}");
    // The old time is put back on a file with other content and another length. The answer is
    // still "4", so the modification time decides whether the manifest is read again.
    fs::last_write_time(folder / "mod.json", stamp);
    EXPECT_EQ(ModCrate::installedVersion(mod, part), "4");
}

// The binding over the real library, installing from a test server: the record it writes reads back as the
// catalogue's version.
TEST_F(ModCrateBinding, TheRealLibraryInstallsAPart) {
    const testkit::TestPki pki;
    testkit::HttpsTestServer server(pki);
    testkit::EcKey signer;
    testkit::TempDir lib;
    // The library gets a folder of its own because it looks for its key files beside itself.
    fs::copy_file(KX1_MODCRATE_PATH, lib / "libmodcrate.so");
    const std::string installKey = testkit::randomBytes(32), signingKey = testkit::randomBytes(32);
    testkit::writeFile(lib / "modcrate.key", testkit::hexOf(installKey) + "\n");
    testkit::writeFile(lib / "modcrate-signing.key", testkit::hexOf(signingKey) + "\n");
    testkit::writeFile(lib / "ca.pem", pki.caPem);
    // The variables are set before the binding loads the library and stay set until the test ends.
    testkit::ScopedEnv service{"KX1_MODCRATE_SERVICE", server.base() + "/v1/modcrate/kx1"};
    testkit::ScopedEnv ca{"KX1_MODCRATE_CA_FILE", (lib / "ca.pem").string()};
    testkit::ScopedEnv key{"KX1_MODCRATE_CATALOGUE_KEY", signer.publicHex()};

    ASSERT_TRUE(testkit::writeZip(lib / "part.zip", {{"mod.json", "{\"name\": \"Lions\"}"}, {"lion.txt", "roar"}}));
    const std::string zip = testkit::readFile(lib / "part.zip");
    const std::string catalogue = "{\"mods\": [{\"id\": \"lions\", \"name\": \"Lions\", \"folder\": \"Lions\", "
                                  "\"version\": \"1.2 \\\"gold\\\"\", \"parts\": [{\"id\": \"base\", \"size\": " +
                                  std::to_string(zip.size()) + ", \"sha256\": \"" + testkit::sha256Hex(zip) + "\"}]}]}";
    std::string escaped;
    // A second layer of escaping: the quotes around gold are already escaped once inside the
    // catalogue text, and here both that backslash and the quote get another one.
    for (char c : catalogue) {
        if (c == '"' || c == '\\')
            escaped += '\\';
        escaped += c;
    }
    // The signed list is matched by its path, any POST gets the zip's address, and whatever is
    // left gets the zip.
    server.setHandler([&](const testkit::HttpRequest& r) -> testkit::HttpReply {
        if (r.path == "/v1/modcrate/kx1/mods")
            return {200,
                    "{\"catalogue\": \"" + escaped + "\", \"signature\": \"" + signer.signBase64(catalogue) + "\"}"};
        if (r.method == "POST")
            return {200, "{\"url\": \"" + server.base() + "/part.zip\"}"};
        return {200, zip};
    });

    ModCrate::resetForTests((lib / "libmodcrate.so").string());
    ASSERT_TRUE(ModCrate::available());
    ModCrate::requestCatalogue();
    ASSERT_EQ(settledStatus(), 3) << ModCrate::statusText();
    const std::vector<RepoMod> mods = ModCrate::catalogue();
    ASSERT_EQ(mods.size(), 1u);
    // Nothing is on disk yet; the same call after the install has to give the version with its
    // quotes, through the record the library wrote.
    EXPECT_EQ(ModCrate::installedVersion(mods[0], mods[0].parts[0]), "");
    ModCrate::install(mods[0], mods[0].parts[0]);
    ASSERT_EQ(settledStatus(), 3) << ModCrate::statusText();
    EXPECT_EQ(testkit::readFile(dir / "mods" / "Lions" / "lion.txt"), "roar");
    EXPECT_EQ(ModCrate::installedVersion(mods[0], mods[0].parts[0]), "1.2 \"gold\"");
    // The count stays at the zip's full size after the download has ended.
    EXPECT_EQ(ModCrate::bytesDone(), static_cast<int64_t>(zip.size()));
}

} // namespace

} // namespace kx1
