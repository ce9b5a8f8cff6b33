#pragma once
// A small HTTPS server on 127.0.0.1 for tests of network clients, with keys and certificates made at test
// time: a certificate authority, a server certificate it signs, and P-256 signing keys. One connection at a
// time, one request per connection; the test's handler answers each.

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace kx1 {

namespace testkit {

// A P-256 key pair.
class EcKey {
public:
    EcKey();
    ~EcKey();
    EcKey(const EcKey&) = delete;
    EcKey& operator=(const EcKey&) = delete;
    // The public point's X then Y as 128 hex digits.
    std::string publicHex() const;
    // Base64 of r then s (32 bytes each) of a signature over the SHA-256 of the text.
    std::string signBase64(const std::string& text) const;
    void* pkey() const { return key_; }

private:
    void* key_ = nullptr;
};

// A certificate authority and a certificate for 127.0.0.1 and localhost that it signed, as PEM texts.
struct TestPki {
    TestPki();
    std::string caPem;
    std::string serverCertPem;
    std::string serverKeyPem;
};

struct HttpRequest {
    std::string method;
    std::string path;                           // as sent, query included
    std::map<std::string, std::string> headers; // names in lower case
    std::string body;
};

struct HttpReply {
    int status = 200;
    std::string body;
    // Accepts the request and then answers nothing until the server ends.
    bool stall = false;
};

class HttpsTestServer {
public:
    explicit HttpsTestServer(const TestPki& pki);
    ~HttpsTestServer();
    HttpsTestServer(const HttpsTestServer&) = delete;
    HttpsTestServer& operator=(const HttpsTestServer&) = delete;

    int port() const { return port_; }
    std::string base() const; // "https://127.0.0.1:<port>"
    // Called on the server's thread for every request.
    void setHandler(std::function<HttpReply(const HttpRequest&)> handler);
    std::vector<HttpRequest> requests() const;
    size_t requestCount() const;
    // Bytes of answer bodies the last connection could write before the client went away.
    int64_t lastBodyBytesSent() const { return lastSent_; }

private:
    void run();
    void serve(int fd);

    void* ctx_ = nullptr;
    int listener_ = -1;
    int port_ = 0;
    std::atomic<bool> stopping_{false};
    std::atomic<int64_t> lastSent_{0};
    mutable std::mutex mutex_;
    std::condition_variable wake_;
    std::function<HttpReply(const HttpRequest&)> handler_;
    std::vector<HttpRequest> requests_;
    std::thread thread_;
};

// Hex of the SHA-256 or of the HMAC-SHA-256 (with a key) of the data.
std::string sha256Hex(const std::string& data);
std::string hmacSha256Hex(const std::string& key, const std::string& data);
std::string hexOf(const std::string& bytes);
std::string randomBytes(size_t n);

} // namespace testkit

} // namespace kx1
