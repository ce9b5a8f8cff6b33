// The mod repository library as the program loads it: a fresh copy of libmodcrate.so per test, with its key
// files beside it, against an HTTPS server of the test's own with its own authority and keys.

#include "HttpsTestServer.h"
#include "TestFiles.h"
#include "ZipWriter.h"
#include "platform/Process.h"

#include <dlfcn.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <set>
#include <sstream>

namespace kx1 {

namespace {

namespace fs = std::filesystem;
using testkit::HttpReply;
using testkit::HttpRequest;

// Each test gets its own loaded copy of the library, reached through four C functions, and a local
// HTTPS server whose answers are replies held in the fixture. A test sets those replies, fetches
// the signed catalogue, then installs a part, and judges the library by its return values, its
// error text, the files it leaves and the requests the server saw. An install works from the list
// of the last good fetch, so a fetch has to come first. The replies and the signature verdicts are
// shared with the server's handler under one mutex.
constexpr const char* kUnsigned = "The mod repository's list isn't signed right: nothing was taken from it.";
// One text covers both a wrong hash and a body longer than the listed size.
constexpr const char* kMismatch = "The download didn't match the repository's list: nothing was put in.";
// On Linux the player is told where the key goes and how mods still come in, never to run an installer.
constexpr const char* kNoKey = "No mod repository key here (modcrate.key beside libmodcrate.so, made by the Windows "
                               "installer): add mods with \"Add a mod...\" or the mods folder instead.";

// Built on the first call and then shared by each fixture in the process, so the tests trust one
// authority unless they make another themselves.
const testkit::TestPki& pki() {
    static const testkit::TestPki p;
    return p;
}

std::string jsonText(const std::string& text) {
    std::string out = "\"";
    for (char c : text) {
        // Only quotes and backslashes are escaped, so a line break goes out raw. The catalogue
        // passes through here twice: its values when the text is built, then the whole text when
        // it becomes a string inside the answer.
        if (c == '"' || c == '\\')
            out += '\\';
        out += c;
    }
    return out + "\"";
}

// The exported functions as plain pointers. catalogue returns the text's length when it fits the
// buffer, minus that length when it doesn't, and -1 on failure; install returns 0 or -1.
struct Library {
    int (*abi)() = nullptr;
    int (*catalogue)(char*, int) = nullptr;
    const char* (*error)() = nullptr;
    int (*install)(const char*, const char*, const char*, void (*)(void*, int64_t, int64_t), void*) = nullptr;
};

struct Progress {
    std::vector<std::pair<int64_t, int64_t>> calls;
    // Static, so that it can be handed over as a plain C function pointer; the object comes back
    // through the user argument.
    static void record(void* user, int64_t done, int64_t total) {
        static_cast<Progress*>(user)->calls.emplace_back(done, total);
    }
};

class ModCrateLibrary : public ::testing::Test {
protected:
    void SetUp() override {
        // A copy at a path of its own makes dlopen load a separate instance. Opening one shared
        // path would hand back the instance already loaded, with the list and error text of an
        // earlier test.
        fs::copy_file(KX1_MODCRATE_PATH, libDir / "libmodcrate.so");
        testkit::writeFile(libDir / "modcrate.key", testkit::hexOf(installKey) + "\n");
        testkit::writeFile(libDir / "modcrate-signing.key", testkit::hexOf(signingKey) + "\n");
        testkit::writeFile(libDir / "ca.pem", pki().caPem);
        // RTLD_NOW makes an unresolved symbol fail here and not in the middle of a test, and
        // RTLD_LOCAL keeps the symbols of the copies that stay loaded apart.
        handle = dlopen((libDir / "libmodcrate.so").c_str(), RTLD_NOW | RTLD_LOCAL);
        ASSERT_NE(handle, nullptr) << dlerror();
        lib.abi = reinterpret_cast<int (*)()>(dlsym(handle, "kx1mr_abi"));
        lib.catalogue = reinterpret_cast<int (*)(char*, int)>(dlsym(handle, "kx1mr_catalogue"));
        lib.error = reinterpret_cast<const char* (*)()>(dlsym(handle, "kx1mr_error"));
        lib.install = reinterpret_cast<decltype(lib.install)>(dlsym(handle, "kx1mr_install"));
        ASSERT_TRUE(lib.abi && lib.catalogue && lib.error && lib.install);
        server.setHandler([this](const HttpRequest& r) { return answer(r); });
    }
    // The library stays loaded: the program never unloads it either.

    // The repository's answers: the catalogue, the download addresses and the files.
    HttpReply answer(const HttpRequest& r) {
        // The library's call blocks the test's thread while the server answers, so this runs on
        // another thread. The lock covers the replies read below and the verdict list.
        std::lock_guard<std::mutex> hold(mutex);
        // Only requests that carry a signature add a verdict. A fetch and an install therefore
        // leave two, one for the list and one for the POST, while the plain file download leaves
        // none.
        if (r.headers.count("x-kx1-sig"))
            signedOk.push_back(signatureChecks(r));
        if (r.method == "GET" && r.path == "/v1/modcrate/kx1/mods")
            return catalogueReply;
        const std::string prefix = "/v1/modcrate/kx1/mods/";
        if (r.method == "POST" && r.path.rfind(prefix, 0) == 0) {
            // A status of 0 means no test has set a reply, and the POST then gets the address of
            // the zip on this same server.
            if (postReply.status)
                return postReply;
            return {200, "{\"url\": " + jsonText(server.base() + "/files/part.zip") + "}"};
        }
        if (r.method == "GET" && r.path == "/files/part.zip")
            return fileReply;
        return {404, "{}"};
    }

    // Rebuilds the signed text from the request as it arrived: method, path, build, install, time,
    // nonce and the body's hash, joined by line breaks. The HMAC key is the 32 raw bytes, not the
    // hex digits in the key file.
    bool signatureChecks(const HttpRequest& r) const {
        // An absent header reads as an empty string, so the comparison fails where at() would
        // throw inside the handler.
        auto h = [&](const char* name) { return r.headers.count(name) ? r.headers.at(name) : std::string(); };
        const std::string toSign = r.method + "\n" + r.path + "\n" + h("x-kx1-build") + "\n" + h("x-kx1-install") +
                                   "\n" + h("x-kx1-time") + "\n" + h("x-kx1-nonce") + "\n" + testkit::sha256Hex(r.body);
        // The build is the first 8 hex digits of the signing key's SHA-256 and the install id the
        // first 32 of the install key's. The time has no check of its own here; it only has to be
        // covered by the signature.
        return h("x-kx1-build") == testkit::sha256Hex(signingKey).substr(0, 8) &&
               h("x-kx1-install") == testkit::sha256Hex(installKey).substr(0, 32) && h("x-kx1-nonce").size() == 32 &&
               h("x-kx1-sig") == testkit::hmacSha256Hex(signingKey, toSign);
    }

    // Serves this catalogue text, signed by the repository's key.
    void serveCatalogue(const std::string& text) {
        std::lock_guard<std::mutex> hold(mutex);
        // The signature is made over the text before jsonText escapes it, so the library has to
        // unescape the string first and verify the result.
        catalogueReply = {200, "{\"catalogue\": " + jsonText(text) +
                                   ", \"signature\": " + jsonText(signer.signBase64(text)) + "}"};
    }
    // Sends the body exactly as given, for answers that are unsigned, malformed or carry an error
    // status.
    void serveRaw(int status, const std::string& body) {
        std::lock_guard<std::mutex> hold(mutex);
        catalogueReply = {status, body};
    }
    // A catalogue of one mod with one part, and that part's zip served.
    std::string serveMod(const std::string& version, const std::string& hash = "") {
        // The size in the list is the zip's real size; only the hash can be overridden, and an
        // empty one means the real hash.
        const fs::path zip = scratch / "part.zip";
        // EXPECT is used because an ASSERT returns without a value, which a function returning a
        // string can't do.
        EXPECT_TRUE(testkit::writeZip(zip, {{"mod.json", "{\"name\": \"Lions\"}"}, {"art/lion.txt", "roar"}}));
        const std::string bytes = testkit::readFile(zip);
        {
            // The block gives the lock back before serveCatalogue takes the same mutex, which
            // isn't recursive: holding it on would deadlock.
            std::lock_guard<std::mutex> hold(mutex);
            fileReply = {200, bytes};
        }
        const std::string text =
            "{\"mods\": [{\"id\": \"lions\", \"folder\": \"Lions\", \"version\": " + jsonText(version) +
            ", \"parts\": [{\"id\": \"base\", \"size\": " + std::to_string(bytes.size()) + ", \"sha256\": \"" +
            (hash.empty() ? testkit::sha256Hex(bytes) : hash) + "\"}]}]}";
        serveCatalogue(text);
        return text;
    }
    // No buffer means the server is asked each time. A good answer gives minus the text's length,
    // so callers check for less than -1.
    int fetch() { return lib.catalogue(nullptr, 0); }
    // Without a Progress the callback is null as well, since record would otherwise write through
    // a null pointer.
    int installPart(Progress* p = nullptr) {
        return lib.install("lions", "base", mods.path().c_str(), p ? &Progress::record : nullptr, p);
    }
    std::string error() { return lib.error(); }

    // Members are built in this order, and later ones use earlier ones: the server's address goes
    // into the service variable, the folder into the authority path and the signer into the public
    // key. All the variables are set before SetUp loads the library.
    testkit::TempDir libDir, mods, scratch;
    std::string installKey = testkit::randomBytes(32);
    std::string signingKey = testkit::randomBytes(32);
    testkit::EcKey signer;
    testkit::HttpsTestServer server{pki()};
    testkit::ScopedEnv service{"KX1_MODCRATE_SERVICE", server.base() + "/v1/modcrate/kx1"};
    testkit::ScopedEnv authorities{"KX1_MODCRATE_CA_FILE", (libDir / "ca.pem").string()};
    testkit::ScopedEnv publicKey{"KX1_MODCRATE_CATALOGUE_KEY", signer.publicHex()};
    void* handle = nullptr;
    Library lib;

    std::mutex mutex;
    HttpReply catalogueReply{404, "{}"};
    HttpReply postReply{0, ""};
    HttpReply fileReply{404, "{}"};
    std::vector<bool> signedOk;
};

// Reads the built file with nm and ldd and never loads it, so it needs neither the fixture nor a
// server.
TEST(ModCrateExports, OnlyTheFourFunctionsAndNoSdl) {
    platform::ProcessResult nm = platform::runProcess({"nm", "-D", "--defined-only", KX1_MODCRATE_PATH}, {}, {}, 0);
    ASSERT_EQ(nm.exitCode, 0) << nm.err;
    std::set<std::string> names;
    std::istringstream lines(nm.out);
    std::string line;
    // Names a linker may add by itself, which say nothing about the library's interface.
    const std::set<std::string> runtime = {"_init", "_fini", "_edata", "_end", "__bss_start"};
    while (std::getline(lines, line)) {
        // The name follows the last space, as in "0000000000001139 T kx1mr_abi". On a line without
        // a space rfind gives npos, which wraps to 0 after adding 1, so the whole line is taken.
        const std::string name = line.substr(line.rfind(' ') + 1);
        if (!runtime.count(name))
            names.insert(name);
    }
    // Comparing whole sets fails on an extra export just as on one that is gone.
    EXPECT_EQ(names, (std::set<std::string>{"kx1mr_abi", "kx1mr_catalogue", "kx1mr_error", "kx1mr_install"}));

    platform::ProcessResult ldd = platform::runProcess({"ldd", KX1_MODCRATE_PATH}, {}, {}, 0);
    ASSERT_EQ(ldd.exitCode, 0) << ldd.err;
    EXPECT_EQ(ldd.out.find("SDL"), std::string::npos) << ldd.out;
    EXPECT_NE(ldd.out.find("libcurl"), std::string::npos);
    EXPECT_NE(ldd.out.find("libcrypto"), std::string::npos);
}

// An install before any fetch has no list to look in, so it fails with its own text and sends
// nothing.
TEST_F(ModCrateLibrary, AbiAndTheEmptyErrorBeforeAnything) {
    EXPECT_EQ(lib.abi(), 1);
    EXPECT_EQ(error(), "");
    EXPECT_EQ(installPart(), -1);
    EXPECT_EQ(error(), "Look at the mod repository's list first.");
    EXPECT_EQ(server.requestCount(), 0u);
}

TEST_F(ModCrateLibrary, CatalogueBufferProtocol) {
    const std::string text = serveMod("1.2");
    const int n = static_cast<int>(text.size());
    EXPECT_EQ(fetch(), -n);
    EXPECT_EQ(server.requestCount(), 1u);
    // The buffer has exactly n bytes: the text is written without a terminator, and an exact fit
    // counts as fitting.
    std::vector<char> buffer(n);
    EXPECT_EQ(lib.catalogue(buffer.data(), n), n);
    EXPECT_EQ(std::string(buffer.data(), n), text);
    EXPECT_EQ(server.requestCount(), 1u); // served from the cache

    // A buffer too small fetches anew and writes nothing.
    char small[5] = {'x', 'x', 'x', 'x', 'x'};
    EXPECT_EQ(lib.catalogue(small, 5), -n);
    EXPECT_EQ(std::string(small, 5), "xxxxx");
    EXPECT_EQ(server.requestCount(), 2u);
    // A null buffer always fetches.
    EXPECT_EQ(fetch(), -n);
    EXPECT_EQ(server.requestCount(), 3u);
    ASSERT_EQ(signedOk.size(), 3u);
    EXPECT_TRUE(signedOk[0] && signedOk[1] && signedOk[2]);
}

TEST_F(ModCrateLibrary, AnswersThatArentSignedRightAreRefusedAndTheOldListStays) {
    const std::string good = serveMod("1.2");
    ASSERT_EQ(fetch(), -static_cast<int>(good.size()));

    std::string changed = good;
    // The first capital "Lions" is the folder's value, which becomes "Mions": the text keeps its
    // length and stays valid JSON, so only the signature can give it away.
    changed[changed.find("Lions")] = 'M';
    const std::string sig = signer.signBase64(good);
    // 63 and 65 bytes of signature in Base64.
    const std::string shortSig = std::string(84, 'A'), longSig = std::string(84, 'A') + "AAA=";
    // 84 Base64 characters decode to 84 / 4 * 3 = 63 bytes, and 88 with one padding sign to 65,
    // one byte either side of 64. The last case is a well-formed signature over the right text,
    // made with a different key.
    const struct {
        const char* what;
        std::string body;
    } cases[] = {
        {"one byte changed", "{\"catalogue\": " + jsonText(changed) + ", \"signature\": " + jsonText(sig) + "}"},
        {"no signature", "{\"catalogue\": " + jsonText(good) + "}"},
        {"empty signature", "{\"catalogue\": " + jsonText(good) + ", \"signature\": \"\"}"},
        {"not JSON", "this is not JSON"},
        {"63 bytes", "{\"catalogue\": " + jsonText(good) + ", \"signature\": \"" + shortSig + "\"}"},
        {"65 bytes", "{\"catalogue\": " + jsonText(good) + ", \"signature\": \"" + longSig + "\"}"},
        {"object", "{\"catalogue\": {\"mods\": []}, \"signature\": " + jsonText(sig) + "}"},
        {"other key",
         "{\"catalogue\": " + jsonText(good) + ", \"signature\": " + jsonText(testkit::EcKey().signBase64(good)) + "}"},
    };
    for (const auto& c : cases) {
        serveRaw(200, c.body);
        EXPECT_EQ(fetch(), -1) << c.what;
        EXPECT_EQ(error(), kUnsigned) << c.what;
    }
    // The cache still holds the verified list, and it installs.
    std::vector<char> buffer(good.size());
    // The server still holds the last refused answer, so a full-length result can only come from
    // the cache.
    EXPECT_EQ(lib.catalogue(buffer.data(), static_cast<int>(buffer.size())), static_cast<int>(good.size()));
    EXPECT_EQ(std::string(buffer.begin(), buffer.end()), good);
    EXPECT_EQ(installPart(), 0) << error();
}

// 401 has a text of its own, while the other statuses are named by number.
TEST_F(ModCrateLibrary, StatusAnswers) {
    const struct {
        int status;
        const char* text;
    } cases[] = {{503, "The mod repository answered 503."},
                 {401, "The mod repository didn't accept this copy of the game."},
                 {404, "The mod repository answered 404."}};
    for (const auto& c : cases) {
        serveRaw(c.status, "{}");
        EXPECT_EQ(fetch(), -1);
        EXPECT_EQ(error(), c.text);
    }
}

TEST_F(ModCrateLibrary, InstallRecordsTheVersionAndLeavesNoDownload) {
    serveMod("1.2");
    ASSERT_LT(fetch(), -1);
    Progress progress;
    ASSERT_EQ(installPart(&progress), 0) << error();
    // Each part has its own record in the mod's folder, named after the part's id.
    EXPECT_EQ(testkit::readFile(mods / "Lions" / ".modcrate" / "base.json"), "{\"version\": \"1.2\"}\n");
    EXPECT_EQ(testkit::readFile(mods / "Lions" / "art" / "lion.txt"), "roar");
    EXPECT_FALSE(fs::exists(mods / ".modcrate-download"));
    ASSERT_FALSE(progress.calls.empty());
    const int64_t size = static_cast<int64_t>(fs::file_size(scratch / "part.zip"));
    // The last report has to show the whole size as both done and total.
    EXPECT_EQ(progress.calls.back(), std::make_pair(size, size));
    // The POST is signed over the hash of its body "{}", the download GET is not signed.
    const std::vector<HttpRequest> requests = server.requests();
    // In order: the list, the POST that asks for an address, and the file itself.
    ASSERT_EQ(requests.size(), 3u);
    EXPECT_EQ(requests[1].method, "POST");
    EXPECT_EQ(requests[1].path, "/v1/modcrate/kx1/mods/lions/parts/base/download");
    EXPECT_EQ(requests[1].body, "{}");
    EXPECT_EQ(requests[1].headers.at("content-type"), "application/json");
    EXPECT_EQ(requests[2].headers.count("x-kx1-sig"), 0u);
    EXPECT_EQ(requests[2].headers.at("user-agent"), "KX1-Engine-ModCrate/1");
    ASSERT_EQ(signedOk.size(), 2u);
    EXPECT_TRUE(signedOk[0] && signedOk[1]);

    // A version with a quote, a backslash and a line break reads back as it was.
    serveMod("2.0 \"beta\\\n");
    // Without this fetch the install would still work from the cached list and record 1.2 again.
    ASSERT_LT(fetch(), -1);
    ASSERT_EQ(installPart(), 0) << error();
    EXPECT_EQ(testkit::readFile(mods / "Lions" / ".modcrate" / "base.json"),
              "{\"version\": \"2.0 \\\"beta\\\\\\n\"}\n");
}

TEST_F(ModCrateLibrary, DownloadsThatDontMatchPutNothingIn) {
    // The download is kept under the mod's and the part's id while it runs. Each failure below has
    // to remove it again.
    const fs::path zip = mods / ".modcrate-download" / "lions-base.zip";
    // The catalogue's hash in upper case never matches.
    const std::string bytes = (serveMod("1.2"), testkit::readFile(scratch / "part.zip"));
    std::string upper = testkit::sha256Hex(bytes);
    std::transform(upper.begin(), upper.end(), upper.begin(), ::toupper);
    serveMod("1.2", upper);
    ASSERT_LT(fetch(), -1);
    EXPECT_EQ(installPart(), -1);
    EXPECT_EQ(error(), kMismatch);
    EXPECT_FALSE(fs::exists(zip));
    EXPECT_FALSE(fs::exists(mods / "Lions"));

    // A 404 download.
    serveMod("1.2");
    ASSERT_LT(fetch(), -1);
    {
        // serveMod sets a good file reply, so the 404 has to be put in after it. The list stays
        // right and only the download fails.
        std::lock_guard<std::mutex> hold(mutex);
        fileReply = {404, "gone"};
    }
    EXPECT_EQ(installPart(), -1);
    EXPECT_EQ(error(), "The download stopped (404): try again.");
    EXPECT_FALSE(fs::exists(zip));

    // A body far longer than the catalogue's size is cut off soon after it passes it.
    {
        std::lock_guard<std::mutex> hold(mutex);
        // 64 MiB against a zip of two tiny files. No new fetch is needed, because a failed install
        // leaves the cached list in place.
        fileReply = {200, std::string(64u << 20, 'z')};
    }
    Progress progress;
    EXPECT_EQ(installPart(&progress), -1);
    EXPECT_EQ(error(), kMismatch);
    EXPECT_FALSE(fs::exists(zip));
    ASSERT_FALSE(progress.calls.empty());
    // Up to 128 KiB past the listed size is allowed, since data arrives in blocks and the excess
    // shows only once a block is in.
    EXPECT_LE(progress.calls.back().first, static_cast<int64_t>(bytes.size()) + (128 << 10));
    // The server got out less than the whole body, so the library ended the transfer and didn't
    // merely discard the rest.
    EXPECT_LT(server.lastBodyBytesSent(), int64_t(64) << 20);
    EXPECT_FALSE(fs::exists(mods / "Lions"));
}

TEST_F(ModCrateLibrary, PostFailures) {
    serveMod("1.2");
    ASSERT_LT(fetch(), -1);
    // A 200 with an empty address counts as a refusal and is reported with its number. A plain
    // http address gets the same text as a service address that isn't https.
    const struct {
        HttpReply reply;
        const char* text;
    } cases[] = {
        {{401, "{}"}, "The mod repository didn't accept this copy of the game."},
        {{500, "{}"}, "The mod repository wouldn't give that download (500)."},
        {{200, "{\"url\": \"\"}"}, "The mod repository wouldn't give that download (200)."},
        {{200, "{\"url\": \"http://127.0.0.1:1/files/part.zip\"}"}, "The mod repository's address isn't right."},
    };
    for (const auto& c : cases) {
        {
            std::lock_guard<std::mutex> hold(mutex);
            postReply = c.reply;
        }
        EXPECT_EQ(installPart(), -1);
        EXPECT_EQ(error(), c.text);
    }
    EXPECT_FALSE(fs::exists(mods / "Lions"));
}

TEST_F(ModCrateLibrary, EntriesThatCantBeInstalledAreRefusedBeforeAnyRequest) {
    // By turns: a folder that climbs, a folder with a colon, no size, a size beyond 64 bits, a
    // size that isn't a number, a hash of two digits, an id with a path in it, and a list without
    // the mod asked for. The id "../x" is in the list under that very name, so it is refused for
    // its form and not for being unknown.
    const struct {
        const char* mod;
        const char* entry;
    } cases[] = {
        {"lions", "{\"id\": \"lions\", \"folder\": \"..\", \"parts\": [{\"id\": \"base\", \"size\": 5, \"sha256\": "
                  "\"0000000000000000000000000000000000000000000000000000000000000000\"}]}"},
        {"lions", "{\"id\": \"lions\", \"folder\": \"a:b\", \"parts\": [{\"id\": \"base\", \"size\": 5, \"sha256\": "
                  "\"0000000000000000000000000000000000000000000000000000000000000000\"}]}"},
        {"lions", "{\"id\": \"lions\", \"parts\": [{\"id\": \"base\", \"sha256\": "
                  "\"0000000000000000000000000000000000000000000000000000000000000000\"}]}"},
        {"lions", "{\"id\": \"lions\", \"parts\": [{\"id\": \"base\", \"size\": 1e300, \"sha256\": "
                  "\"0000000000000000000000000000000000000000000000000000000000000000\"}]}"},
        {"lions", "{\"id\": \"lions\", \"parts\": [{\"id\": \"base\", \"size\": -nan, \"sha256\": "
                  "\"0000000000000000000000000000000000000000000000000000000000000000\"}]}"},
        {"lions", "{\"id\": \"lions\", \"parts\": [{\"id\": \"base\", \"size\": 5, \"sha256\": \"00\"}]}"},
        {"../x", "{\"id\": \"../x\", \"folder\": \"X\", \"parts\": [{\"id\": \"base\", \"size\": 5, \"sha256\": "
                 "\"0000000000000000000000000000000000000000000000000000000000000000\"}]}"},
        {"lions", "{\"id\": \"other\", \"parts\": []}"},
    };
    for (const auto& c : cases) {
        // These lists are properly signed, so the fetch accepts them and the refusal comes from
        // install.
        serveCatalogue(std::string("{\"mods\": [") + c.entry + "]}");
        ASSERT_LT(fetch(), -1) << c.entry;
        // Counted after the fetch, so a request sent by install would show.
        const size_t before = server.requestCount();
        EXPECT_EQ(lib.install(c.mod, "base", mods.path().c_str(), nullptr, nullptr), -1) << c.entry;
        EXPECT_EQ(error(), "The mod repository's list doesn't have that.") << c.entry;
        EXPECT_EQ(server.requestCount(), before) << c.entry;
    }
    EXPECT_TRUE(fs::is_empty(mods.path()));
}

TEST_F(ModCrateLibrary, AZipThatCantBeUnpackedLeavesTheModFolderAlone) {
    serveMod("1.2");
    const fs::path zip = scratch / "bad.zip";
    // The entry's name points out of the folder it is unpacked into. Size and hash in the list
    // match this zip, so it gets past those checks and fails only at unpacking.
    ASSERT_TRUE(testkit::writeZip(zip, {{"../escape.txt", "x"}}));
    const std::string bytes = testkit::readFile(zip);
    {
        std::lock_guard<std::mutex> hold(mutex);
        fileReply = {200, bytes};
    }
    serveCatalogue("{\"mods\": [{\"id\": \"lions\", \"folder\": \"Lions\", \"version\": \"1\", \"parts\": [{\"id\": "
                   "\"base\", \"size\": " +
                   std::to_string(bytes.size()) + ", \"sha256\": \"" + testkit::sha256Hex(bytes) + "\"}]}]}");
    ASSERT_LT(fetch(), -1);
    EXPECT_EQ(installPart(), -1);
    EXPECT_EQ(error(), "The download couldn't be unpacked into your mods folder.");
    EXPECT_FALSE(fs::exists(mods / "Lions"));
    // The download folder goes away after a failed unpacking too, not just after a good install.
    EXPECT_FALSE(fs::exists(mods / ".modcrate-download"));
    EXPECT_FALSE(fs::exists(mods.path().parent_path() / "escape.txt"));
}

TEST_F(ModCrateLibrary, TwoRequestsInOneSecondCarryDifferentNonces) {
    serveMod("1");
    // The two fetches follow each other directly, so their times may well be equal and the nonce
    // alone has to tell them apart.
    ASSERT_LT(fetch(), -1);
    ASSERT_LT(fetch(), -1);
    const std::vector<HttpRequest> r = server.requests();
    ASSERT_EQ(r.size(), 2u);
    EXPECT_NE(r[0].headers.at("x-kx1-nonce"), r[1].headers.at("x-kx1-nonce"));
    EXPECT_EQ(r[0].headers.at("x-kx1-time").find_first_not_of("0123456789"), std::string::npos);
}

TEST_F(ModCrateLibrary, CertificatesAreChecked) {
    serveMod("1");
    const testkit::TestPki other;
    testkit::writeFile(libDir / "other.pem", other.caPem);
    // The variable changes after the library was loaded, and the fetch has to go by the new value.
    // The server still shows a certificate from the first authority, which the second one never
    // signed.
    testkit::ScopedEnv untrusted{"KX1_MODCRATE_CA_FILE", (libDir / "other.pem").string()};
    EXPECT_EQ(fetch(), -1);
    EXPECT_EQ(error(), "The mod repository couldn't be reached (is the PC online?).");
}

TEST_F(ModCrateLibrary, AddressesThatArentHttps) {
    // The scheme is matched in lower case only, 70000 is above the highest port, 65535, and the
    // last address has no host. None of them may lead to a request.
    for (const std::string& base :
         {"http://127.0.0.1:" + std::to_string(server.port()) + "/v1/modcrate/kx1", std::string("HTTPS://127.0.0.1/v1"),
          std::string("https://127.0.0.1:70000/v1"), std::string("https://:8443/v1")}) {
        testkit::ScopedEnv plain{"KX1_MODCRATE_SERVICE", base};
        EXPECT_EQ(fetch(), -1) << base;
        EXPECT_EQ(error(), "The mod repository's address isn't right.") << base;
    }
    EXPECT_EQ(server.requestCount(), 0u);
}

TEST_F(ModCrateLibrary, KeyFilesThatArentRightStopSignedRequests) {
    serveMod("1");
    const std::string hex = testkit::hexOf(installKey);
    std::string upper = hex;
    std::transform(upper.begin(), upper.end(), upper.begin(), ::toupper);
    // Upper-case digits, a carriage return and a second line are all accepted: the install id
    // comes from the decoded bytes of the first line.
    testkit::writeFile(libDir / "modcrate.key", upper + "\r\nsecond line\n");
    ASSERT_LT(fetch(), -1);
    ASSERT_EQ(signedOk.size(), 1u);
    EXPECT_TRUE(signedOk[0]); // the same install id as the lower-case digits

    // A key is exactly 64 hex digits for 32 bytes. These have 62, 66, a leading space, and a "g"
    // as the last digit.
    for (const std::string& content : {hex.substr(0, 62), hex + "ab", " " + hex, hex.substr(0, 63) + "g"}) {
        // The library is already loaded and has used a good key, so a refusal here shows that the
        // file is read again for each fetch.
        testkit::writeFile(libDir / "modcrate.key", content + "\n");
        EXPECT_EQ(fetch(), -1) << content;
        EXPECT_EQ(error(), kNoKey);
    }
    fs::remove(libDir / "modcrate.key");
    EXPECT_EQ(fetch(), -1);
    EXPECT_EQ(error(), kNoKey);
    // The good key goes back first, so that the next failure can come only from the signing key's
    // absence.
    testkit::writeFile(libDir / "modcrate.key", hex + "\n");
    fs::remove(libDir / "modcrate-signing.key");
    EXPECT_EQ(fetch(), -1);
    EXPECT_EQ(error(), kNoKey);
    // Only the fetch with the upper-case key got as far as the server.
    EXPECT_EQ(server.requestCount(), 1u);
}

TEST_F(ModCrateLibrary, TheErrorTextIsTheLibrarysNotTheThreads) {
    // The failure happens on a thread that has ended by the time the text is read. With a text
    // kept per thread, this thread would see an empty one.
    std::thread([&] { EXPECT_EQ(installPart(), -1); }).join();
    EXPECT_EQ(error(), "Look at the mod repository's list first.");
}

} // namespace

} // namespace kx1
