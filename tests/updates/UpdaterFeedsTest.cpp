// Update feeds: manifest values, the rules a manifest must pass with its signature, version comparison, the
// HTTP(S) request with its address rule, limits and redirects, and the choice among feeds.

#include "UpdateFixtures.h"
#include "platform/Https.h"

#include <gtest/gtest.h>

namespace kx1 {

namespace {

using namespace updatetest;

// A value counts only when its key starts the line and a colon follows at once, so "versions: 1"
// is passed over and "version: 2" wins over the later "version: 3". Blanks, carriage returns and
// quote marks are stripped from both ends, while quotes inside the value stay. A missing key and
// an empty value both give empty text, so a caller can't tell them apart.
TEST(UpdateManifest, ValuesAreReadFromTheFirstLineOfTheirKey) {
    struct Case {
        const char* text;
        const char* value;
    } cases[] = {
        {"version: 2099.1.1\n", "2099.1.1"},
        {"version:2099.1.1", "2099.1.1"},
        {"version: '2099.1.1'\n", "2099.1.1"},
        {"version: \"2099.1.1\" \t\n", "2099.1.1"},
        {"version: 2099.1.1\r\nother: x\r\n", "2099.1.1"},
        {"version: a\"b'c\n", "a\"b'c"},
        {"version: ' \"\n", ""},
        {"  version: 2099.1.1\n", ""},
        {"Version: 2099.1.1\n", ""},
        {"versions: 1\nversion: 2\nversion: 3\n", "2"},
        {"other: 1\n", ""},
        {"", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Updater::manifestValue(c.text, "version"), c.value) << c.text;
}

class UpdateManifestRules : public UpdaterTest {
protected:
    // Drops the parsed release and keeps only the verdict. The feed address is fixed text, so the
    // verdict depends on the manifest and on the key setting in force.
    bool accepted(const std::string& text) {
        Updater::Release out;
        return Updater::readManifest(text, {"Test feed", "http://127.0.0.1:1/feed/", "latest.yml"}, out);
    }
    // Signs whatever the fields hold at the time of the call. A refusal therefore comes from a
    // rule about the values, not from a stale signature.
    std::string signedWith(ManifestFields f) { return manifest(key, std::move(f)); }
};

TEST_F(UpdateManifestRules, AcceptsOnlyWellFormedSignedReleases) {
    const ManifestFields good = releaseOf("2099.1.1", "installer bytes");
    Updater::Release out;
    ASSERT_TRUE(Updater::readManifest(manifest(key, good), {"Test feed", "http://h/feed/", "latest.yml"}, out));
    EXPECT_EQ(out.version, "2099.1.1");
    EXPECT_EQ(out.path, "KX1-Engine-Setup-2099.1.1.exe");
    EXPECT_EQ(out.url, "http://h/feed/KX1-Engine-Setup-2099.1.1.exe");
    // "installer bytes" is 9 + 1 + 5 = 15 characters long. The size is kept as text, because it is
    // signed as text.
    EXPECT_EQ(out.size, "15");
    EXPECT_EQ(out.feed, "Test feed");
    // Line ends are no part of the signed message, which is built from the five values alone, so a
    // CRLF manifest passes too.
    EXPECT_TRUE(accepted(manifest(key, good, "\r\n")));

    // Quoted values are signed as they read without their quotes.
    std::string quoted = manifest(key, good);
    // The counts are the lengths of the texts replaced: "version: 2099.1.1" has 17 characters and
    // "kx1Size: 15" has 11. The quotes go in after signing, and the signature must still hold.
    quoted.replace(quoted.find("version: 2099.1.1"), 17, "version: '2099.1.1'");
    quoted.replace(quoted.find("kx1Size: 15"), 11, "kx1Size: \"15\"");
    EXPECT_TRUE(accepted(quoted));

    // Each row breaks or stretches one rule. Sizes run from 1 to 2147483648 (2 GiB) without sign
    // or leading zero. A version needs three numeric parts, where leading zeros are fine, yet
    // "1.2.3" shows that three numbers alone are not enough. A SHA-512 is 64 bytes, hence 88
    // base64 characters ending in "==", and index 86 is the first of those two signs. The path
    // must match the version exactly, case included.
    struct Case {
        const char* what;
        std::function<void(ManifestFields&)> change;
        bool accepted;
    } cases[] = {
        {"version 2027.01.05", [](ManifestFields& f) { f = releaseOf("2027.01.05", "x"); }, true},
        {"version 1.2.3", [](ManifestFields& f) { f = releaseOf("1.2.3", "x"); }, false},
        {"version 2027.1.5.1", [](ManifestFields& f) { f = releaseOf("2027.1.5.1", "x"); }, false},
        {"version 2027..15", [](ManifestFields& f) { f = releaseOf("2027..15", "x"); }, false},
        {"version .2027.1.5", [](ManifestFields& f) { f = releaseOf(".2027.1.5", "x"); }, false},
        {"version 2027.1.5a", [](ManifestFields& f) { f = releaseOf("2027.1.5a", "x"); }, false},
        {"size 0", [](ManifestFields& f) { f.size = std::string(1, '0'); }, false},
        {"size 012", [](ManifestFields& f) { f.size = "012"; }, false},
        {"size 2147483649", [](ManifestFields& f) { f.size = "2147483649"; }, false},
        {"size 1", [](ManifestFields& f) { f.size = std::string(1, '1'); }, true},
        {"size 2147483648", [](ManifestFields& f) { f.size = "2147483648"; }, true},
        {"size -1", [](ManifestFields& f) { f.size = "-1"; }, false},
        {"sha512 of 87 characters", [](ManifestFields& f) { f.sha512.erase(0, 1); }, false},
        {"sha512 ending in one =", [](ManifestFields& f) { f.sha512[86] = 'A'; }, false},
        {"path in another case", [](ManifestFields& f) { f.path = "kx1-engine-setup-2099.1.1.exe"; }, false},
        {"path of another version", [](ManifestFields& f) { f.path = "KX1-Engine-Setup-2099.1.2.exe"; }, false},
        {"another app", [](ManifestFields& f) { f.app = "kx1-other"; }, false},
        {"no app", [](ManifestFields& f) { f.app = ""; }, false},
    };
    for (const Case& c : cases) {
        // A fresh copy for each row, so that one change can't carry over into the next case.
        ManifestFields f = good;
        c.change(f);
        EXPECT_EQ(accepted(signedWith(f)), c.accepted) << c.what;
    }
}

TEST_F(UpdateManifestRules, AnyChangeAfterSigningFailsTheSignature) {
    const ManifestFields good = releaseOf("2099.1.1", "installer bytes");
    // Signed once over the untouched values and reused below, so each altered manifest carries a
    // signature that is genuine but belongs to other values.
    const std::string signature =
        key.sign(Updater::signedMessage(good.app, good.version, good.path, good.size, good.sha512));
    auto withSignature = [&](ManifestFields f) {
        f.signature = signature;
        return manifest(key, f);
    };
    EXPECT_TRUE(accepted(withSignature(good)));
    ManifestFields f = good;
    f.version = "2099.1.2";
    // The path has to follow the version, since a path of another version is refused by its own
    // rule. With both changed the manifest is well formed, and only the signature can fail it.
    f.path = "KX1-Engine-Setup-2099.1.2.exe";
    EXPECT_FALSE(accepted(withSignature(f)));
    f = good;
    // Also a valid size on its own, one more than the signed 15.
    f.size = "16";
    EXPECT_FALSE(accepted(withSignature(f)));
    f = good;
    f.sha512 = sha512Base64("other bytes");
    EXPECT_FALSE(accepted(withSignature(f)));

    // The signature text itself: another valid one, a changed character, and the wrong form.
    f = good;
    // Correctly made with the right key, so this fails only because the message differs.
    f.signature = key.sign("another message");
    EXPECT_FALSE(accepted(manifest(key, f)));
    std::string changed = signature;
    // Swaps in a letter that is sure to differ and still belongs to the base64 alphabet, which
    // leaves the text decodable with the same length.
    changed[10] = changed[10] == 'A' ? 'B' : 'A';
    f.signature = changed;
    EXPECT_FALSE(accepted(manifest(key, f)));
    // Keeps the length at 88 but ends in a single "=", a form that would decode to 65 bytes
    // instead of 64.
    f.signature = signature.substr(0, 86) + "A=";
    EXPECT_FALSE(accepted(manifest(key, f)));

    // Another key's signature, and a key setting that is not 128 lower-case digits.
    SigningKey other;
    f = good;
    // Everything matches here except the key that signed, so trust hangs on the configured public
    // key and not on the signature being valid in itself.
    f.signature = other.sign(Updater::signedMessage(good.app, good.version, good.path, good.size, good.sha512));
    EXPECT_FALSE(accepted(manifest(key, f)));
    std::string upper = key.publicHex();
    for (char& c : upper)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    // The digits name the same key, so only their case can cause the refusal. The setting is read
    // again for the next manifest: the same text passed at the top of this test.
    testkit::writeFile(dir / "zoo.ini", "[Updates]\r\npublickey=" + upper + "\r\n");
    EXPECT_FALSE(accepted(withSignature(good)));
}

// Parsing never fails: a part that isn't a usable number becomes 0. An empty part in the middle
// counts as 0 as well, while a dot at the very end adds no part.
TEST(UpdateVersions, PartsAndOrder) {
    using Parts = std::vector<int32_t>;
    EXPECT_EQ(Updater::versionParts("2027.1.5"), (Parts{2027, 1, 5}));
    EXPECT_EQ(Updater::versionParts("1..2"), (Parts{1, 0, 2}));
    EXPECT_EQ(Updater::versionParts("1.2."), (Parts{1, 2}));
    EXPECT_EQ(Updater::versionParts(""), Parts{});
    // Each part is read like a leading integer: " +3a" gives 3, "-4" keeps its sign, "x" has no
    // digits and gives 0, and 99999999999 doesn't fit 32 bits and gives 0.
    EXPECT_EQ(Updater::versionParts(" +3a.-4.x.99999999999"), (Parts{3, -4, 0, 0}));
    // Both limits of a 32-bit integer are kept. One above the upper limit turns into 0 and is not
    // clamped.
    EXPECT_EQ(Updater::versionParts("2147483647.-2147483648.2147483648"), (Parts{2147483647, -2147483648, 0}));

    struct Case {
        const char *a, *b;
        bool newer;
    } cases[] = {
        {"2027.1.5", "2026.12.31", true},  {"2026.12.31", "2027.1.5", false},
        {"2027.01.05", "2027.1.5", false}, {"2027.1.5", "2027.01.05", false},
        {"1.2", "1.2.0", false},           {"1.2.0.1", "1.2", true},
        {"2099.1.1", "0.1.0", true},       {"", "0", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Updater::isNewer(c.a, c.b), c.newer) << c.a << " vs " << c.b;
}

class UpdateRequest : public UpdaterTest {
protected:
    // Returns the error text, where empty means success. A manifest request goes to memory, with
    // no file and an expected size of 0.
    std::string get(const std::string& url, std::string* body = nullptr) {
        std::string own, error;
        Updater::httpGet(url, body ? body : &own, nullptr, error, 0, {});
        return error;
    }
    // The same request written to a file, which must then reach the expected size exactly.
    std::string getFile(const std::string& url, const std::filesystem::path& file, uint64_t expected) {
        std::string error;
        Updater::httpGet(url, nullptr, &file, error, expected, {});
        return error;
    }
};

TEST_F(UpdateRequest, ManifestsAreCappedAtOneMebibyte) {
    TestServer server([](const std::string& path) {
        Reply r;
        // The limit is 1024 * 1024 = 1048576 bytes. That many pass, and one more is refused.
        r.body.assign(path == "/exact" ? 1048576 : 1048577, 'x');
        return r;
    });
    std::string body;
    EXPECT_EQ(get(server.base() + "exact", &body), "");
    EXPECT_EQ(body.size(), 1048576u);
    EXPECT_EQ(get(server.base() + "over"), "the response was larger than its permitted size");
}

// The server's request count shows whether an address was refused before or after connecting. It
// must stay at 2 once the two permitted names have been used.
TEST_F(UpdateRequest, PlainHttpOnlyToThisMachineByItsExactName) {
    TestServer server([](const std::string&) { return Reply{200, "ok"}; });
    const std::string port = std::to_string(server.port());
    std::string body;
    EXPECT_EQ(get("http://localhost:" + port + "/a", &body), "");
    EXPECT_EQ(body, "ok");
    EXPECT_EQ(get("http://127.0.0.1:" + port + "/b"), "");
    EXPECT_EQ(server.requests(), 2u);
    for (const std::string& url :
         std::vector<std::string>{"http://LOCALHOST:" + port + "/", "http://127.0.0.2:" + port + "/",
                                  "http://updates.example.invalid/", "ftp://127.0.0.1:" + port + "/"})
        EXPECT_EQ(get(url), "update downloads require HTTPS") << url;
    EXPECT_EQ(server.requests(), 2u);
    EXPECT_EQ(get(""), "a bad address");
    // Without a scheme the address can't be split at all, which is reported differently from a
    // scheme or host that isn't permitted. The overlong path below ends in the same error.
    EXPECT_EQ(get("127.0.0.1:" + port + "/"), "a bad address");
    EXPECT_EQ(get("http://127.0.0.1:" + port + "/" + std::string(2100, 'p')), "a bad address");
}

TEST_F(UpdateRequest, AnswersOtherThan200AndLostConnectionsFail) {
    TestServer server([](const std::string& path) {
        Reply r;
        if (path == "/missing")
            r.status = 404;
        if (path == "/cut") {
            r.body = "half";
            // Promises 100 bytes and sends 4, so the connection closes in the middle of the body.
            // A short body must not pass for a complete one.
            r.contentLength = 100;
        }
        return r;
    });
    EXPECT_EQ(get(server.base() + "missing"), "the server answered 404");
    EXPECT_EQ(get(server.base() + "cut"), "the connection ended before the download finished");

    // The inner block destroys the server before its port is used, which leaves a port that was
    // free a moment ago and has no listener.
    int closedPort;
    {
        TestServer gone([](const std::string&) { return Reply{}; });
        closedPort = gone.port();
    }
    EXPECT_EQ(get("http://127.0.0.1:" + std::to_string(closedPort) + "/"), "couldn't reach it");
}

// The first address always passes here, so the outcome rests on where the redirect leads. A client
// that checked only the first address would reach the other server.
TEST_F(UpdateRequest, EveryRedirectTargetMustPassTheAddressRule) {
    TestServer other([](const std::string&) { return Reply{200, "other"}; }, nullptr, true);
    const std::string otherPort = std::to_string(other.port());
    TestServer server([&](const std::string& path) {
        Reply r{302};
        if (path == "/to-plain-host")
            r.headers = {"Location: http://127.0.0.2:" + otherPort + "/x"};
        else if (path == "/to-localhost")
            r.headers = {"Location: http://localhost:" + otherPort + "/y"};
        else if (path == "/relative")
            r.headers = {"Location: /final"};
        else if (path == "/loop")
            r.headers = {"Location: /loop"};
        else
            r = Reply{200, "final"};
        return r;
    });
    EXPECT_EQ(get(server.base() + "to-plain-host"), "update downloads require HTTPS");
    // Refused before connecting: the target never saw a request.
    EXPECT_EQ(other.requests(), 0u);
    std::string body;
    EXPECT_EQ(get(server.base() + "to-localhost", &body), "");
    EXPECT_EQ(body, "other");
    // Only the permitted redirect arrived, with the path taken from its Location header.
    EXPECT_EQ(other.paths(), std::vector<std::string>{"/y"});
    // A Location without a host is resolved against the address that sent it.
    EXPECT_EQ(get(server.base() + "relative", &body), "");
    EXPECT_EQ(body, "final");
    // A redirect to itself has to end in an error at some point instead of being followed for
    // ever.
    EXPECT_EQ(get(server.base() + "loop"), "couldn't reach it");
}

TEST_F(UpdateRequest, FilesMustComeInExactlyTheirExpectedSize) {
    TestServer server([](const std::string& path) {
        Reply r{200, std::string(1000, 'i')};
        if (path == "/missing")
            r.status = 404;
        return r;
    });
    const std::filesystem::path file = dir / "download.part";
    EXPECT_EQ(getFile(server.base() + "i", file, 1000), "");
    EXPECT_EQ(std::filesystem::file_size(file), 1000u);
    // All 1000 bytes arrived, but 1001 were expected. Falling short is reported as a failed save,
    // unlike going over the size.
    EXPECT_EQ(getFile(server.base() + "i", file, 1001), "couldn't save the complete download");
    // One byte over: refused before the chunk that carries it is written.
    EXPECT_EQ(getFile(server.base() + "i", file, 999), "the response was larger than its permitted size");
    EXPECT_LE(std::filesystem::file_size(file), 999u);

    // Removed first, so that the check below shows that an error answer doesn't even create the
    // file.
    std::filesystem::remove(file);
    EXPECT_EQ(getFile(server.base() + "missing", file, 1000), "the server answered 404");
    EXPECT_FALSE(std::filesystem::exists(file));
    // The folder doesn't exist and isn't made, so the file can't be opened.
    EXPECT_EQ(getFile(server.base() + "i", dir / "no-folder" / "x.part", 1000), "couldn't save the complete download");
}

TEST_F(UpdateRequest, HttpsNeedsATrustedCertificateAndNeverFallsBackToHttp) {
    TlsIdentity tls;
    TestServer plain([](const std::string&) { return Reply{200, "plain"}; });
    TestServer server(
        [&](const std::string& path) {
            if (path == "/down")
                return Reply{302, "", {"Location: " + plain.base() + "x"}};
            return Reply{200, "secure"};
        },
        &tls);
    // The authority that issued the certificate isn't known yet. This request must come before
    // setTrustedCertificates, or it would succeed.
    EXPECT_EQ(get(server.base() + "a"), "couldn't reach it");

    tls.writeAuthority(dir / "authority.pem");
    platform::setTrustedCertificates((dir / "authority.pem").string());
    std::string body;
    EXPECT_EQ(get(server.base() + "a", &body), "");
    EXPECT_EQ(body, "secure");
    // The certificate has to cover the name localhost as well as the host used in base().
    EXPECT_EQ(get("https://localhost:" + std::to_string(server.port()) + "/b", &body), "");
    // The target is a local address that plain HTTP may use when asked for directly. After an
    // HTTPS start the same address is refused, and the plain server sees no request.
    EXPECT_EQ(get(server.base() + "down"), "update downloads require HTTPS");
    EXPECT_EQ(plain.requests(), 0u);
}

class UpdateFeeds : public UpdaterTest {
protected:
    // A server whose manifest offers that version; an empty version answers 404, "bad" an unsigned manifest.
    std::unique_ptr<TestServer> feedOf(const std::string& version) {
        // The version is captured by value because the server answers long after this call has
        // returned and the caller's string may be gone. The test object is captured for its key.
        return std::make_unique<TestServer>([this, version](const std::string&) {
            if (version.empty())
                return Reply{404};
            ManifestFields f = releaseOf(version == "bad" ? "2099.1.1" : version, "installer");
            // 86 letters and "==" make the 88 characters of a well-formed signature, so the
            // manifest fails on trust and not on form. Its other values are those of a good
            // release.
            if (version == "bad")
                f.signature = std::string(86, 'A') + "==";
            return Reply{200, manifest(key, f)};
        });
    }
};

TEST_F(UpdateFeeds, TheNewestTrustedReleaseWinsAndTheFirstOfEqualOnes) {
    auto a = feedOf("2099.1.1"), b = feedOf("2099.1.1"), c = feedOf("2099.2.1"), down = feedOf(""), bad = feedOf("bad");
    auto feed = [](const std::string& name, const TestServer& s) {
        return Updater::Feed{name, s.base(), "latest.yml"};
    };
    testkit::LogCapture log;
    Updater::Release out;
    // Both feeds offer 2099.1.1. A later feed replaces the choice only when its version is newer,
    // so A stays.
    ASSERT_TRUE(Updater::readFeeds({feed("A", *a), feed("B", *b)}, out));
    EXPECT_EQ(out.feed, "A");
    EXPECT_EQ(out.url, a->base() + "KX1-Engine-Setup-2099.1.1.exe");
    // A feed that fails is logged and skipped, and the ones after it are still read. C wins over A
    // because 2 is greater than 1 in the second part.
    ASSERT_TRUE(Updater::readFeeds({feed("Down", *down), feed("Bad", *bad), feed("A", *a), feed("C", *c)}, out));
    EXPECT_EQ(out.feed, "C");
    EXPECT_EQ(out.version, "2099.2.1");
    EXPECT_TRUE(log.contains("[Updater] Down: the server answered 404"));
    EXPECT_TRUE(log.contains("[Updater] Bad: latest.yml is invalid or its update signature is not trusted"));
    EXPECT_TRUE(log.contains("[Updater] A offers 2099.1.1"));
    EXPECT_EQ(a->paths().back(), "/latest.yml");
    EXPECT_FALSE(Updater::readFeeds({feed("Down", *down), feed("Bad", *bad)}, out));
    // With no usable feed the call returns false and leaves the earlier result in place, so a
    // caller must go by the return value and not by the release.
    EXPECT_EQ(out.feed, "C");

    // The variable replaces the built-in feeds; even empty, it is the one feed.
    useFeed("");
    ASSERT_EQ(Updater::feeds().size(), 1u);
    EXPECT_EQ(Updater::feeds()[0].name, "KX1_UPDATE_FEED");
    // This form reads the feeds from feeds(). The empty address fails as a request and is logged
    // under the variable's name.
    EXPECT_FALSE(Updater::readFeeds(out));
    EXPECT_TRUE(log.contains("[Updater] KX1_UPDATE_FEED: a bad address"));
}

} // namespace

} // namespace kx1
