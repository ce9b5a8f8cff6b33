// The mod repository library's inner routines: addresses, names, numbers, texts, keys and the request itself.

#include "HttpsTestServer.h"
#include "ModCrateLib.h"
#include "TestFiles.h"
#include "foundation/Json.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace kx1 {

namespace {

namespace fs = std::filesystem;
using namespace modcrate;

// A refused row expects only the false result, so its host, port and path are fillers. The
// accepted rows fix the defaults: with no port it is 443, and with no path it is "/". The port
// range is checked at its edges, 65535 taken and 0 and 65536 refused, and the scheme is matched in
// lower case only.
TEST(ModCrateInside, HttpsAddresses) {
    const struct {
        const char* url;
        bool ok;
        const char* host;
        int port;
        const char* path;
    } cases[] = {
        {"https://h.example/a?b=1", true, "h.example", 443, "/a?b=1"},
        {"https://h.example:8443/p?q=1", true, "h.example", 8443, "/p?q=1"},
        {"https://h.example", true, "h.example", 443, "/"},
        {"https://h:65535/", true, "h", 65535, "/"},
        {"https://h:8443x/", true, "h", 8443, "/"},
        {"http://h.example/", false, "", 0, ""},
        {"HTTPS://h.example/", false, "", 0, ""},
        {"https://", false, "", 0, ""},
        {"https://:8443/", false, "", 0, ""},
        {"https://h:70000/", false, "", 0, ""},
        {"https://h:65536/", false, "", 0, ""},
        {"https://h:0/", false, "", 0, ""},
        {"https://h:/", false, "", 0, ""},
    };
    for (const auto& c : cases) {
        HttpsUrl u;
        // ASSERT leaves the whole test at the first wrong verdict, so that the fields of an
        // unparsed address are never compared.
        ASSERT_EQ(parseHttpsUrl(c.url, u), c.ok) << c.url;
        if (!c.ok)
            continue;
        EXPECT_EQ(u.host, c.host) << c.url;
        EXPECT_EQ(u.port, c.port) << c.url;
        EXPECT_EQ(u.path, c.path) << c.url;
    }
}

TEST(ModCrateInside, PlainNames) {
    for (const char* name : {"Lions", "a b", "v1.2", "x#y"})
        EXPECT_TRUE(isPlainName(name)) << name;
    // These are std::string rather than literals because the last one is built at run time: 128
    // characters is one too many, while the 127 checked below still pass.
    for (const std::string& name :
         {std::string(), std::string("."), std::string(".."), std::string("a/b"), std::string("a\\b"),
          std::string("c:"), std::string("a?"), std::string("*"), std::string("<"), std::string(">"), std::string("|"),
          std::string("a\"b"), std::string(128, 'n')})
        EXPECT_FALSE(isPlainName(name)) << name;
    EXPECT_TRUE(isPlainName(std::string(127, 'n')));
}

TEST(ModCrateInside, CatalogueNumbers) {
    // Fractions are cut towards zero, not rounded down: -1.9 gives -1, not -2.
    EXPECT_EQ(wholeNumber(1.9), 1);
    EXPECT_EQ(wholeNumber(-1.9), -1);
    EXPECT_EQ(wholeNumber(9007199254740992.0), 9007199254740992LL);
    EXPECT_EQ(wholeNumber(1e300), 0);
    // This is 2^63, one past the largest signed 64-bit value. Converting such a double directly is
    // undefined in C++, as it is for infinity and NaN, so all of them have to come back as 0.
    EXPECT_EQ(wholeNumber(9223372036854775808.0), 0);
    EXPECT_EQ(wholeNumber(std::numeric_limits<double>::infinity()), 0);
    EXPECT_EQ(wholeNumber(std::nan("")), 0);
    EXPECT_EQ(wholeNumber(Json::parse("-nan").number), 0);
}

TEST(ModCrateInside, RecordVersionsReadBackExactly) {
    for (const std::string& v : {std::string("1.2"), std::string("a\"b\\c"), std::string("line\nbreak\t\x01\x1f"),
                                 std::string("caf\xc3\xa9")}) {
        // jsonString supplies the surrounding quotes as well as the escapes; adding quotes here
        // would break the record.
        const std::string record = "{\"version\": " + jsonString(v) + "}\n";
        EXPECT_EQ(Json::parse(record)["version"].str("?"), v) << record;
    }
}

TEST(ModCrateInside, Base64AndHex) {
    std::string bytes;
    EXPECT_TRUE(base64Decode("aGVsbG8=", bytes));
    EXPECT_EQ(bytes, "hello");
    EXPECT_TRUE(base64Decode("aGVs\r\nbG8h", bytes));
    EXPECT_EQ(bytes, "hello!");
    // In turn: a last group without its padding, padding before a data character, a single
    // character (6 bits, less than a byte), data after the padding, and a character outside the
    // alphabet. Only line breaks, as above, may be skipped.
    for (const char* bad : {"aGVsbG8", "aG=s", "a===", "aGVsbG8=x", "aGV$bG8h"})
        EXPECT_FALSE(base64Decode(bad, bytes)) << bad;
    EXPECT_TRUE(fromHex("00Ff", bytes));
    // Hex is read in either case but written in lower case, so the bytes survive a round trip and
    // the spelling may not.
    EXPECT_EQ(toHex(bytes), "00ff");
    EXPECT_FALSE(fromHex("0", bytes));
    EXPECT_FALSE(fromHex("0g", bytes));
}

TEST(ModCrateInside, FileHashes) {
    testkit::TempDir dir;
    testkit::writeFile(dir / "f", "abc");
    EXPECT_EQ(fileSha256(dir / "f"), "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
    // A file that can't be read hashes as nothing, never as the hash of zero bytes.
    EXPECT_EQ(fileSha256(dir / "missing"), "");
    // A folder exists and on Linux can even be opened for reading; only the read fails, so a
    // successful open is not enough to return a hash.
    EXPECT_EQ(fileSha256(dir.path()), "");
}

TEST(ModCrateInside, KeyFiles) {
    testkit::TempDir dir;
    const std::string hex = testkit::hexOf(testkit::randomBytes(32));
    std::string key;
    // White space after the digits is accepted, so a key file may end in a line break; the same
    // before them, below, is refused.
    testkit::writeFile(dir / "k", hex + " \r\n");
    EXPECT_TRUE(readKeyFile(dir / "k", key));
    EXPECT_EQ(toHex(key), hex);
    testkit::writeFile(dir / "k", "\n" + hex);
    EXPECT_FALSE(readKeyFile(dir / "k", key));
    EXPECT_FALSE(readKeyFile(dir / "missing", key));
}

TEST(ModCrateInside, UnsignedRequestsNeedNoKeyAndPathsGoAsGiven) {
    const testkit::TestPki pki;
    testkit::HttpsTestServer server(pki);
    testkit::TempDir dir;
    testkit::writeFile(dir / "ca.pem", pki.caPem);
    testkit::ScopedEnv ca{"KX1_MODCRATE_CA_FILE", (dir / "ca.pem").string()};
    // The reply repeats the path the server received, which lets the client's side check what was
    // really sent; 418 is a status distinct from both success and the -1 of a request that was not
    // made.
    server.setHandler([](const testkit::HttpRequest& r) { return testkit::HttpReply{418, "teapot:" + r.path}; });
    // There are no key files beside the test program: a signed request can't be made, an unsigned one can.
    ASSERT_FALSE(fs::exists(moduleFolder() / "modcrate.key"));
    std::string answer;
    EXPECT_EQ(httpsRequest("GET", server.base() + "/x?y=1", "", true, &answer, nullptr, nullptr), -1);
    EXPECT_EQ(lastError(), kNoKey);
    // The missing key is noticed before anything is sent: the server has counted no request.
    EXPECT_EQ(server.requestCount(), 0u);
    // The ".." must arrive unresolved; a client that tidied the path would get "teapot:/b?y=1"
    // back.
    EXPECT_EQ(httpsRequest("GET", server.base() + "/a/../b?y=1", "", false, &answer, nullptr, nullptr), 418);
    EXPECT_EQ(answer, "teapot:/a/../b?y=1");
    answer.clear();
    // The address ends at the port, so the "/" in the answer comes from the parser's default path.
    EXPECT_EQ(
        httpsRequest("GET", "https://127.0.0.1:" + std::to_string(server.port()), "", false, &answer, nullptr, nullptr),
        418);
    EXPECT_EQ(answer, "teapot:/");

    // A file given for an answer that isn't 200 stays as it was.
    testkit::writeFile(dir / "file", "old");
    const fs::path file = dir / "file";
    EXPECT_EQ(httpsRequest("GET", server.base() + "/f", "", false, nullptr, &file, nullptr), 418);
    EXPECT_EQ(testkit::readFile(file), "old");
}

} // namespace

} // namespace kx1
