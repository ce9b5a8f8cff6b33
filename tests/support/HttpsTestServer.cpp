/*
 * Runs an HTTPS server on a loopback port for tests, along with the certificates, signatures and
 * hashes they need. TestPki issues a server certificate from an authority made on the spot, and
 * HttpsTestServer loads it, binds a port and starts a thread that serves one connection at a time.
 * Each connection carries one request, which is recorded and then answered by the handler. The
 * mutex guards the handler and the recorded requests, which the test's threads share with the
 * server thread.
 */
#include "HttpsTestServer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <openssl/bn.h>
#include <openssl/ec.h>
#include <openssl/evp.h>
#include <openssl/hmac.h>
#include <openssl/pem.h>
#include <openssl/rand.h>
#include <openssl/ssl.h>
#include <openssl/x509v3.h>
#include <poll.h>
#include <signal.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <stdexcept>

namespace kx1 {

namespace testkit {

namespace {

EVP_PKEY* asKey(void* p) {
    return static_cast<EVP_PKEY*>(p);
}

// The memory BIO owns the bytes that `data` points to, so they are copied out before it is freed.
std::string pemOf(X509* cert) {
    BIO* bio = BIO_new(BIO_s_mem());
    PEM_write_bio_X509(bio, cert);
    char* data = nullptr;
    long n = BIO_get_mem_data(bio, &data);
    std::string out(data, size_t(n));
    BIO_free(bio);
    return out;
}

// Written without a cipher or passphrase, so the server's constructor can read the key back
// without asking for one.
std::string pemOf(EVP_PKEY* key) {
    BIO* bio = BIO_new(BIO_s_mem());
    PEM_write_bio_PrivateKey(bio, key, nullptr, nullptr, 0, nullptr, nullptr);
    char* data = nullptr;
    long n = BIO_get_mem_data(bio, &data);
    std::string out(data, size_t(n));
    BIO_free(bio);
    return out;
}

// The context names the issuer and the subject because values such as "hash" and "keyid" are
// worked out from those certificates. X509_add_ext stores a copy, so the extension made here is
// still freed.
void addExtension(X509* cert, X509* issuer, int nid, const char* value) {
    X509V3_CTX ctx;
    X509V3_set_ctx_nodb(&ctx);
    X509V3_set_ctx(&ctx, issuer, cert, nullptr, nullptr, 0);
    X509_EXTENSION* ext = X509V3_EXT_conf_nid(nullptr, &ctx, nid, value);
    if (!ext)
        throw std::runtime_error("extension");
    X509_add_ext(cert, ext, -1);
    X509_EXTENSION_free(ext);
}

// Without an issuer the certificate names itself as issuer and becomes an authority; with one it
// becomes a server certificate. `issuerKey` must be the issuer's private key, or the certificate's
// own when there is no issuer. The caller frees the result.
X509* makeCert(EVP_PKEY* key, const char* name, X509* issuer, EVP_PKEY* issuerKey, long serial) {
    X509* cert = X509_new();
    // The field counts from zero, so 2 means version 3, the version that has extensions.
    X509_set_version(cert, 2);
    ASN1_INTEGER_set(X509_get_serialNumber(cert), serial);
    // Valid from an hour ago, so a slightly slow clock still accepts it, and for 30 days from now.
    X509_gmtime_adj(X509_getm_notBefore(cert), -3600);
    X509_gmtime_adj(X509_getm_notAfter(cert), 3600L * 24 * 30);
    // The public key has to be in place before the extensions, as the subject key identifier is a
    // hash of it.
    X509_set_pubkey(cert, key);
    X509_NAME* subject = X509_get_subject_name(cert);
    X509_NAME_add_entry_by_txt(subject, "CN", MBSTRING_ASC, reinterpret_cast<const unsigned char*>(name), -1, -1, 0);
    X509_set_issuer_name(cert, issuer ? X509_get_subject_name(issuer) : subject);
    X509* signer = issuer ? issuer : cert;
    if (!issuer) {
        addExtension(cert, signer, NID_basic_constraints, "critical,CA:TRUE");
        addExtension(cert, signer, NID_key_usage, "critical,keyCertSign,cRLSign");
        addExtension(cert, signer, NID_subject_key_identifier, "hash");
    } else {
        addExtension(cert, signer, NID_basic_constraints, "critical,CA:FALSE");
        // base() addresses the server by IP, and clients match that against an IP entry, not a DNS
        // one.
        addExtension(cert, signer, NID_subject_alt_name, "IP:127.0.0.1,DNS:localhost");
        addExtension(cert, signer, NID_ext_key_usage, "serverAuth");
        // Taken from the issuer's subject key identifier, which is why the authority is given one
        // above.
        addExtension(cert, signer, NID_authority_key_identifier, "keyid");
    }
    // Signed last, because the signature covers every field and extension set before.
    X509_sign(cert, issuerKey, EVP_sha256());
    return cert;
}

std::string lowerText(std::string s) {
    for (char& c : s)
        if (c >= 'A' && c <= 'Z')
            c = char(c - 'A' + 'a');
    return s;
}

} // namespace

EcKey::EcKey() {
    key_ = EVP_EC_gen("P-256");
    if (!key_)
        throw std::runtime_error("EC key");
}

EcKey::~EcKey() {
    EVP_PKEY_free(asKey(key_));
}

// The uncompressed point is a marker byte followed by X and Y of 32 bytes each; the marker is left
// out, which gives 128 hex digits.
std::string EcKey::publicHex() const {
    unsigned char point[65];
    size_t n = 0;
    EVP_PKEY_get_octet_string_param(asKey(key_), "encoded-pub-key", point, sizeof point, &n);
    return hexOf(std::string(reinterpret_cast<char*>(point) + 1, 64));
}

// Signs the SHA-256 of the text and returns r and s as 32 bytes each, joined and in base64,
// instead of the DER form OpenSSL produces.
std::string EcKey::signBase64(const std::string& text) const {
    unsigned char digest[32];
    unsigned int dn = 0;
    EVP_Digest(text.data(), text.size(), digest, &dn, EVP_sha256(), nullptr);
    EVP_PKEY_CTX* ctx = EVP_PKEY_CTX_new(asKey(key_), nullptr);
    EVP_PKEY_sign_init(ctx);
    size_t n = 0;
    // The first call only reports the largest size a signature can have; the second sets `n` to
    // the real length, which can be smaller.
    EVP_PKEY_sign(ctx, nullptr, &n, digest, 32);
    std::vector<unsigned char> der(n);
    EVP_PKEY_sign(ctx, der.data(), &n, digest, 32);
    EVP_PKEY_CTX_free(ctx);
    const unsigned char* p = der.data();
    ECDSA_SIG* sig = d2i_ECDSA_SIG(nullptr, &p, long(n));
    unsigned char raw[64];
    // Padded to 32 bytes, since a number with leading zero bytes would otherwise come out shorter
    // and shift what follows.
    BN_bn2binpad(ECDSA_SIG_get0_r(sig), raw, 32);
    BN_bn2binpad(ECDSA_SIG_get0_s(sig), raw + 32, 32);
    ECDSA_SIG_free(sig);
    // 64 bytes encode to 22 groups of four, 88 characters, and a closing NUL.
    unsigned char b64[100];
    int len = EVP_EncodeBlock(b64, raw, 64);
    return std::string(reinterpret_cast<char*>(b64), size_t(len));
}

// The authority's private key lives only in this constructor, so no further certificate can be
// issued under `caPem` afterwards.
TestPki::TestPki() {
    EcKey caKey, serverKey;
    X509* ca = makeCert(asKey(caKey.pkey()), "KX1 test authority", nullptr, asKey(caKey.pkey()), 1);
    X509* server = makeCert(asKey(serverKey.pkey()), "localhost", ca, asKey(caKey.pkey()), 2);
    caPem = pemOf(ca);
    serverCertPem = pemOf(server);
    serverKeyPem = pemOf(asKey(serverKey.pkey()));
    X509_free(server);
    X509_free(ca);
}

HttpsTestServer::HttpsTestServer(const TestPki& pki) {
    // Writing to a client that has hung up would otherwise end the whole test program; ignored,
    // the write just fails. The setting holds for the whole process.
    signal(SIGPIPE, SIG_IGN);
    SSL_CTX* ctx = SSL_CTX_new(TLS_server_method());
    BIO* certBio = BIO_new_mem_buf(pki.serverCertPem.data(), int(pki.serverCertPem.size()));
    X509* cert = PEM_read_bio_X509(certBio, nullptr, nullptr, nullptr);
    BIO_free(certBio);
    BIO* keyBio = BIO_new_mem_buf(pki.serverKeyPem.data(), int(pki.serverKeyPem.size()));
    EVP_PKEY* key = PEM_read_bio_PrivateKey(keyBio, nullptr, nullptr, nullptr);
    BIO_free(keyBio);
    if (!ctx || !cert || !key || SSL_CTX_use_certificate(ctx, cert) != 1 || SSL_CTX_use_PrivateKey(ctx, key) != 1)
        throw std::runtime_error("server context");
    // The context holds its own references to the certificate and key, so these are released.
    X509_free(cert);
    EVP_PKEY_free(key);
    ctx_ = ctx;

    listener_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    int one = 1;
    setsockopt(listener_, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // Port 0 lets the system pick a free one, which getsockname reads back below.
    addr.sin_port = 0;
    if (::bind(listener_, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 || ::listen(listener_, 16) != 0)
        throw std::runtime_error("listen");
    socklen_t len = sizeof addr;
    getsockname(listener_, reinterpret_cast<sockaddr*>(&addr), &len);
    port_ = ntohs(addr.sin_port);
    // Started last, as the thread uses the listener and the context at once.
    thread_ = std::thread([this] { run(); });
}

// The flag is set under the mutex so that a stalled reply cannot miss the wake-up between its
// check and its wait. The thread is joined before the listener and the context it uses go away.
HttpsTestServer::~HttpsTestServer() {
    {
        std::lock_guard<std::mutex> hold(mutex_);
        stopping_ = true;
    }
    wake_.notify_all();
    thread_.join();
    ::close(listener_);
    SSL_CTX_free(static_cast<SSL_CTX*>(ctx_));
}

std::string HttpsTestServer::base() const {
    return "https://127.0.0.1:" + std::to_string(port_);
}

// Takes effect with the next request to be answered, as serve() copies the handler for each one.
void HttpsTestServer::setHandler(std::function<HttpReply(const HttpRequest&)> handler) {
    std::lock_guard<std::mutex> hold(mutex_);
    handler_ = std::move(handler);
}

std::vector<HttpRequest> HttpsTestServer::requests() const {
    std::lock_guard<std::mutex> hold(mutex_);
    return requests_;
}

size_t HttpsTestServer::requestCount() const {
    std::lock_guard<std::mutex> hold(mutex_);
    return requests_.size();
}

void HttpsTestServer::run() {
    while (!stopping_) {
        pollfd p{listener_, POLLIN, 0};
        // The short wait lets the loop notice `stopping_` within about 50 ms when nobody connects.
        if (::poll(&p, 1, 50) <= 0)
            continue;
        int fd = ::accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
        if (fd < 0)
            continue;
        // A client that goes silent fails a read or write after ten seconds instead of holding the
        // only server thread.
        timeval tv{10, 0};
        setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &tv, sizeof tv);
        setsockopt(fd, SOL_SOCKET, SO_SNDTIMEO, &tv, sizeof tv);
        serve(fd);
        ::close(fd);
    }
}

void HttpsTestServer::serve(int fd) {
    SSL* ssl = SSL_new(static_cast<SSL_CTX*>(ctx_));
    SSL_set_fd(ssl, fd);
    // A failed handshake, such as a client refusing the certificate, ends here and is not recorded
    // as a request.
    if (SSL_accept(ssl) != 1) {
        SSL_free(ssl);
        return;
    }
    std::string data;
    char buffer[16384];
    size_t headerEnd = std::string::npos;
    // Reads until the blank line after the headers; the last read may already hold part of the
    // body, which is picked up further down.
    while ((headerEnd = data.find("\r\n\r\n")) == std::string::npos) {
        int n = SSL_read(ssl, buffer, sizeof buffer);
        if (n <= 0) {
            SSL_free(ssl);
            return;
        }
        data.append(buffer, size_t(n));
    }
    HttpRequest request;
    const std::string head = data.substr(0, headerEnd);
    size_t lineEnd = head.find("\r\n");
    const std::string first = head.substr(0, lineEnd);
    // The path lies between the first and last space: in "GET /a HTTP/1.1" these are at 3 and 6,
    // which gives the two characters from 4 on.
    const size_t sp1 = first.find(' '), sp2 = first.rfind(' ');
    request.method = first.substr(0, sp1);
    request.path = first.substr(sp1 + 1, sp2 - sp1 - 1);
    size_t pos = lineEnd == std::string::npos ? head.size() : lineEnd + 2;
    while (pos < head.size()) {
        size_t end = head.find("\r\n", pos);
        if (end == std::string::npos)
            end = head.size();
        const std::string line = head.substr(pos, end - pos);
        const size_t colon = line.find(':');
        if (colon != std::string::npos) {
            std::string value = line.substr(colon + 1);
            while (!value.empty() && value[0] == ' ')
                value.erase(0, 1);
            // Names are stored in lower case, so look them up that way; a repeated header keeps
            // its last value.
            request.headers[lowerText(line.substr(0, colon))] = value;
        }
        pos = end + 2;
    }
    request.body = data.substr(headerEnd + 4);
    const size_t length = request.headers.count("content-length") ? std::stoul(request.headers["content-length"]) : 0;
    // If the client stops early, the request is still recorded and handled with the shorter body.
    while (request.body.size() < length) {
        int n = SSL_read(ssl, buffer, sizeof buffer);
        if (n <= 0)
            break;
        request.body.append(buffer, size_t(n));
    }

    std::function<HttpReply(const HttpRequest&)> handler;
    {
        // Recorded before the handler runs, so stalled requests count too. The handler is copied
        // and called outside the lock, which lets it call requests() or setHandler() without a
        // deadlock.
        std::lock_guard<std::mutex> hold(mutex_);
        requests_.push_back(request);
        handler = handler_;
    }
    HttpReply reply = handler ? handler(request) : HttpReply{404, "no handler"};
    // Holds the connection open without an answer until the server is destroyed; no other
    // connection is served meanwhile.
    if (reply.stall) {
        std::unique_lock<std::mutex> hold(mutex_);
        wake_.wait(hold, [this] { return stopping_.load(); });
        SSL_free(ssl);
        return;
    }
    std::string out = "HTTP/1.1 " + std::to_string(reply.status) + " Answer\r\nContent-Type: application/json\r\n" +
                      "Content-Length: " + std::to_string(reply.body.size()) + "\r\nConnection: close\r\n\r\n";
    // Counts body bytes only, and starts again with each reply.
    lastSent_ = 0;
    if (SSL_write(ssl, out.data(), int(out.size())) > 0) {
        size_t sent = 0;
        while (sent < reply.body.size()) {
            // Sent in pieces so that `lastSent_` shows how far a reply got: 40000 bytes move it to
            // 16384, 32768 and 40000.
            const int piece = int(std::min<size_t>(reply.body.size() - sent, 16384));
            const int n = SSL_write(ssl, reply.body.data() + sent, piece);
            if (n <= 0)
                break;
            sent += size_t(n);
            lastSent_ = int64_t(sent);
        }
        // The TLS closing message is sent only after a complete body, so a reply that broke off
        // does not end like a finished one.
        if (sent == reply.body.size())
            SSL_shutdown(ssl);
    }
    SSL_free(ssl);
}

std::string hexOf(const std::string& bytes) {
    static const char digits[] = "0123456789abcdef";
    std::string out;
    // Unsigned, because a negative char would give a negative index into the digits.
    for (unsigned char c : bytes) {
        out.push_back(digits[c >> 4]);
        out.push_back(digits[c & 15]);
    }
    return out;
}

std::string sha256Hex(const std::string& data) {
    unsigned char digest[32];
    unsigned int n = 0;
    EVP_Digest(data.data(), data.size(), digest, &n, EVP_sha256(), nullptr);
    return hexOf(std::string(reinterpret_cast<char*>(digest), 32));
}

std::string hmacSha256Hex(const std::string& key, const std::string& data) {
    unsigned char digest[32];
    unsigned int n = 0;
    HMAC(EVP_sha256(), key.data(), int(key.size()), reinterpret_cast<const unsigned char*>(data.data()), data.size(),
         digest, &n);
    return hexOf(std::string(reinterpret_cast<char*>(digest), 32));
}

std::string randomBytes(size_t n) {
    std::string out(n, '\0');
    RAND_bytes(reinterpret_cast<unsigned char*>(out.data()), int(n));
    return out;
}

} // namespace testkit

} // namespace kx1
