#pragma once
// What the updater's tests share: a signing key made for the test (its public half becomes the program's key
// through zoo.ini), signed manifests, a small HTTP server on 127.0.0.1 (optionally with TLS under a
// certificate authority made for the test), and a fixture with an installed copy's folders and a fresh
// updater.

#include "TestFiles.h"
#include "updates/Updater.h"

#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace kx1 {

namespace updatetest {

// An ECDSA P-256 key pair made for the test.
class SigningKey {
public:
    SigningKey();
    ~SigningKey();
    SigningKey(const SigningKey&) = delete;
    SigningKey& operator=(const SigningKey&) = delete;
    // X and Y as 128 lower-case hexadecimal digits.
    std::string publicHex() const;
    // Base64 of r and s over SHA-256 of the message.
    std::string sign(const std::string& message) const;

private:
    void* key_ = nullptr;
};

// The manifest fields of a release; `manifest` writes them, signed or with the signature given.
struct ManifestFields {
    std::string app = "kx1-engine";
    std::string version;
    std::string path;
    std::string sha512;
    std::string size;
    std::string signature; // empty: signed with the key
};
// The fields of a release of that version whose installer has these bytes.
ManifestFields releaseOf(const std::string& version, const std::string& installer);
std::string manifest(const SigningKey& key, ManifestFields fields, const std::string& lineEnd = "\n");
std::string sha512Base64(const std::string& bytes);

// A certificate authority and a server certificate for 127.0.0.1 and localhost signed by it.
class TlsIdentity {
public:
    TlsIdentity();
    ~TlsIdentity();
    TlsIdentity(const TlsIdentity&) = delete;
    TlsIdentity& operator=(const TlsIdentity&) = delete;
    // Writes the authority's certificate (PEM) to the file.
    void writeAuthority(const std::filesystem::path& file) const;
    void* serverContext() const { return context_; }

private:
    void* caKey_ = nullptr;
    void* ca_ = nullptr;
    void* key_ = nullptr;
    void* cert_ = nullptr;
    void* context_ = nullptr;
};

// One answer of the server.
struct Reply {
    Reply(int status = 200, std::string body = {}, std::vector<std::string> headers = {}, long long contentLength = -1,
          int pauseMs = 0)
        : status(status), body(std::move(body)), headers(std::move(headers)), contentLength(contentLength),
          pauseMs(pauseMs) {}
    int status;
    std::string body;
    std::vector<std::string> headers; // whole header lines, e.g. "Location: /x"
    long long contentLength;          // the length announced; -1: the body's own
    int pauseMs;                      // a pause after the first half of the body
};

// Serves one connection at a time on a free port of 127.0.0.1 (or of every address), each answer from the
// handler by the request's path, and counts the requests.
class TestServer {
public:
    using Handler = std::function<Reply(const std::string& path)>;
    explicit TestServer(Handler handler, const TlsIdentity* tls = nullptr, bool everyAddress = false);
    ~TestServer();
    int port() const { return port_; }
    // "http://127.0.0.1:<port>/" (or https).
    std::string base() const;
    std::vector<std::string> paths() const;
    size_t requests() const;

private:
    void serve();
    void answer(int fd);

    Handler handler_;
    const TlsIdentity* tls_;
    int listen_ = -1;
    int stop_[2] = {-1, -1};
    int port_ = 0;
    mutable std::mutex mutex_;
    std::vector<std::string> paths_;
    std::thread thread_;
};

// A fake installed game (two archive names), its own user folder and settings file with the test key, and a
// freshly reset updater; the feed is the server's when one is set with `useFeed`.
class UpdaterTest : public ::testing::Test {
protected:
    UpdaterTest();
    void SetUp() override;
    void TearDown() override;
    // KX1_UPDATE_FEED for the rest of the test.
    void useFeed(const std::string& url);
    // Writes a file into the updates folder.
    std::filesystem::path putInUpdates(const std::string& name, const std::string& bytes);
    // Waits until the status is `status` (5 s at most); false on time-out.
    bool waitForStatus(int status);

    SigningKey key;
    testkit::TempDir dir;
    testkit::ScopedCwd cwd{dir.path()};
    testkit::ScopedEnv home{"HOME", (dir / "home").string()};
    testkit::ScopedEnv data{"XDG_DATA_HOME", std::nullopt};
    testkit::ScopedEnv gameDir{"KX1_GAME_DIR", (dir / "game").string()};
    testkit::ScopedEnv config{"KX1_CONFIG_PATH", (dir / "zoo.ini").string()};
    std::unique_ptr<testkit::ScopedEnv> feed;
    bool savedSwitch = true;
};

} // namespace updatetest

} // namespace kx1
