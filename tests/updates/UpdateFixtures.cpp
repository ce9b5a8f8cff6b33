/*
 * Supplies the update tests with what a real release would need: signed manifests, a certificate
 * authority with a server certificate, and a small HTTP or HTTPS server on this machine. releaseOf
 * describes an installer, manifest signs that description with a SigningKey, and a TestServer
 * hands it out from its own thread through the test's handler. Keys and certificates are made
 * fresh for each object and freed with it. UpdaterTest ties this to the Updater, whose state is
 * shared by the whole process and so is reset before and after each test.
 */
#include "UpdateFixtures.h"

#include "foundation/Extras.h"
#include "foundation/Paths.h"
#include "platform/Crypto.h"
#include "platform/Https.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <openssl/core_names.h>
#include <openssl/ec.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/ssl.h>
#include <openssl/x509v3.h>
#include <poll.h>
#include <signal.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>

namespace kx1 {

namespace updatetest {

namespace {

// Writes two lowercase digits for a byte, the high half first: 0xa5 becomes "a5".
std::string hex(const unsigned char* bytes, size_t n) {
    static const char digits[] = "0123456789abcdef";
    std::string out;
    for (size_t i = 0; i < n; ++i) {
        out += digits[bytes[i] >> 4];
        out += digits[bytes[i] & 15];
    }
    return out;
}

// The caller owns the key and must free it with EVP_PKEY_free, as the destructors below do.
EVP_PKEY* newKey() {
    return EVP_PKEY_Q_keygen(nullptr, nullptr, "EC", "P-256");
}

// The context carries both certificates because values such as "hash" and "keyid:always" are
// worked out from them. The subject's public key must therefore be set beforehand, and so must the
// issuer's own key identifier if the value refers to it.
void addExtension(X509* cert, X509* issuer, int nid, const char* value) {
    X509V3_CTX ctx;
    X509V3_set_ctx_nodb(&ctx);
    X509V3_set_ctx(&ctx, issuer, cert, nullptr, nullptr, 0);
    X509_EXTENSION* ext = X509V3_EXT_conf_nid(nullptr, &ctx, nid, value);
    if (ext) {
        X509_add_ext(cert, ext, -1);
        // X509_add_ext stores a copy, so this one is still ours to free.
        X509_EXTENSION_free(ext);
    }
}

// Returns a certificate that is not finished: the caller sets the issuer, adds the extensions and
// signs last, since the signature covers all of that.
X509* newCertificate(EVP_PKEY* key, const char* commonName, long serial) {
    X509* cert = X509_new();
    // Versions count from zero, so 2 means X.509 version 3, the one that allows extensions.
    X509_set_version(cert, 2);
    ASN1_INTEGER_set(X509_get_serialNumber(cert), serial);
    // Starting an hour in the past keeps the certificate valid if clocks differ a little. It ends
    // a day from now.
    X509_gmtime_adj(X509_getm_notBefore(cert), -3600);
    X509_gmtime_adj(X509_getm_notAfter(cert), 24 * 3600);
    X509_NAME_add_entry_by_txt(X509_get_subject_name(cert), "CN", MBSTRING_ASC,
                               reinterpret_cast<const unsigned char*>(commonName), -1, -1, 0);
    X509_set_pubkey(cert, key);
    return cert;
}

// Goes on until all bytes are out, as one call may take only some of them. Returns false as soon
// as the connection fails, and true without writing anything for a size of 0.
bool writeAll(int fd, SSL* ssl, const char* data, size_t size) {
    while (size > 0) {
        ssize_t n = ssl ? SSL_write(ssl, data, static_cast<int>(size)) : send(fd, data, size, MSG_NOSIGNAL);
        if (n <= 0)
            return false;
        data += n;
        size -= static_cast<size_t>(n);
    }
    return true;
}

} // namespace

SigningKey::SigningKey() : key_(newKey()) {}

SigningKey::~SigningKey() {
    EVP_PKEY_free(static_cast<EVP_PKEY*>(key_));
}

// The point comes as 65 bytes: one byte for the uncompressed form, then 32 each for X and Y. The
// first is dropped, which leaves 128 hex digits. Any other length gives an empty string.
std::string SigningKey::publicHex() const {
    unsigned char point[65];
    size_t n = 0;
    EVP_PKEY_get_octet_string_param(static_cast<EVP_PKEY*>(key_), OSSL_PKEY_PARAM_PUB_KEY, point, sizeof point, &n);
    return n == 65 ? hex(point + 1, 64) : std::string();
}

// OpenSSL returns an ECDSA signature as DER of varying length. It is taken apart and written as r
// and s in 32 bytes each, so the base64 text stands for exactly 64 bytes.
std::string SigningKey::sign(const std::string& message) const {
    EVP_MD_CTX* ctx = EVP_MD_CTX_new();
    std::vector<unsigned char> der(128);
    // Holds the buffer's size on the way in and the signature's length on the way out. A P-256
    // signature in DER takes at most 72 bytes, so 128 is enough.
    size_t n = der.size();
    EVP_DigestSignInit(ctx, nullptr, EVP_sha256(), nullptr, static_cast<EVP_PKEY*>(key_));
    EVP_DigestSign(ctx, der.data(), &n, reinterpret_cast<const unsigned char*>(message.data()), message.size());
    EVP_MD_CTX_free(ctx);
    const unsigned char* p = der.data();
    ECDSA_SIG* sig = d2i_ECDSA_SIG(nullptr, &p, static_cast<long>(n));
    unsigned char raw[64] = {};
    if (sig) {
        // Pads with zeros on the left. Without that a number with a leading zero byte would come
        // out short and shift s.
        BN_bn2binpad(ECDSA_SIG_get0_r(sig), raw, 32);
        BN_bn2binpad(ECDSA_SIG_get0_s(sig), raw + 32, 32);
        ECDSA_SIG_free(sig);
    }
    return platform::base64Encode(raw, sizeof raw);
}

std::string sha512Base64(const std::string& bytes) {
    auto digest = platform::hashBytes(platform::HashKind::Sha512, bytes);
    return digest ? platform::base64Encode(digest->data(), digest->size()) : std::string();
}

// For "2099.1.1" the path is "KX1-Engine-Setup-2099.1.1.exe". The hash and size are taken from the
// installer's bytes, and the signature is left for manifest() to fill in.
ManifestFields releaseOf(const std::string& version, const std::string& installer) {
    ManifestFields f;
    f.version = version;
    f.path = "KX1-Engine-Setup-" + version + ".exe";
    f.sha512 = sha512Base64(installer);
    f.size = std::to_string(installer.size());
    return f;
}

std::string manifest(const SigningKey& key, ManifestFields f, const std::string& lineEnd) {
    // A signature that is already set goes out as it is, so a test can send one that doesn't
    // match. Otherwise the fields are signed as they stand now. f is a copy, so the caller's
    // fields stay unsigned.
    if (f.signature.empty())
        f.signature = key.sign(Updater::signedMessage(f.app, f.version, f.path, f.size, f.sha512));
    return "version: " + f.version + lineEnd + "files:" + lineEnd + "  - url: " + f.path + lineEnd + "path: " + f.path +
           lineEnd + "sha512: " + f.sha512 + lineEnd + "kx1Size: " + f.size + lineEnd + "kx1Signature: " + f.signature +
           lineEnd + "kx1App: " + f.app + lineEnd;
}

// The authority is completed first, because the server certificate takes its issuer name and key
// identifier from it and is signed with its key.
TlsIdentity::TlsIdentity() {
    EVP_PKEY* caKey = newKey();
    X509* ca = newCertificate(caKey, "KX1 test authority", 1);
    // The authority names itself as issuer and is signed with its own key, which makes it a root.
    X509_set_issuer_name(ca, X509_get_subject_name(ca));
    addExtension(ca, ca, NID_basic_constraints, "critical,CA:TRUE");
    addExtension(ca, ca, NID_key_usage, "critical,keyCertSign,cRLSign");
    addExtension(ca, ca, NID_subject_key_identifier, "hash");
    X509_sign(ca, caKey, EVP_sha256());

    EVP_PKEY* key = newKey();
    X509* cert = newCertificate(key, "localhost", 2);
    X509_set_issuer_name(cert, X509_get_subject_name(ca));
    addExtension(cert, ca, NID_basic_constraints, "critical,CA:FALSE");
    addExtension(cert, ca, NID_subject_alt_name, "DNS:localhost,IP:127.0.0.1");
    addExtension(cert, ca, NID_ext_key_usage, "serverAuth");
    addExtension(cert, ca, NID_authority_key_identifier, "keyid:always");
    X509_sign(cert, caKey, EVP_sha256());

    SSL_CTX* context = SSL_CTX_new(TLS_server_method());
    SSL_CTX_use_certificate(context, cert);
    SSL_CTX_use_PrivateKey(context, key);
    caKey_ = caKey;
    ca_ = ca;
    key_ = key;
    cert_ = cert;
    context_ = context;
}

// The context took its own references to the certificate and the key, so the ones held here are
// still freed separately.
TlsIdentity::~TlsIdentity() {
    SSL_CTX_free(static_cast<SSL_CTX*>(context_));
    X509_free(static_cast<X509*>(cert_));
    EVP_PKEY_free(static_cast<EVP_PKEY*>(key_));
    X509_free(static_cast<X509*>(ca_));
    EVP_PKEY_free(static_cast<EVP_PKEY*>(caKey_));
}

// Writes the authority's certificate as PEM, without its key, for a client that is to trust this
// server.
void TlsIdentity::writeAuthority(const std::filesystem::path& file) const {
    FILE* out = std::fopen(file.c_str(), "w");
    ASSERT_TRUE(out);
    PEM_write_X509(out, static_cast<X509*>(ca_));
    std::fclose(out);
}

// When the constructor returns the socket is already listening, so a client may connect at once.
// The identity is kept as a pointer and must outlive the server.
TestServer::TestServer(Handler handler, const TlsIdentity* tls, bool everyAddress)
    : handler_(std::move(handler)), tls_(tls) {
    // Applies to the whole process. SSL_write has no counterpart to MSG_NOSIGNAL, so a client that
    // hangs up early would otherwise end the test program.
    signal(SIGPIPE, SIG_IGN);
    listen_ = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    int on = 1;
    setsockopt(listen_, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(everyAddress ? INADDR_ANY : INADDR_LOOPBACK);
    // Port 0 lets the system choose a free port, which getsockname reads back below, so servers
    // running side by side don't collide.
    addr.sin_port = 0;
    EXPECT_EQ(bind(listen_, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0);
    EXPECT_EQ(listen(listen_, 16), 0);
    socklen_t len = sizeof addr;
    getsockname(listen_, reinterpret_cast<sockaddr*>(&addr), &len);
    port_ = ntohs(addr.sin_port);
    EXPECT_EQ(pipe2(stop_, O_CLOEXEC), 0);
    // The thread starts last because serve() uses the listening socket and the pipe from its first
    // step.
    thread_ = std::thread([this] { serve(); });
}

TestServer::~TestServer() {
    char byte = 1;
    (void)!write(stop_[1], &byte, 1);
    thread_.join();
    close(listen_);
    close(stop_[0]);
    close(stop_[1]);
}

std::string TestServer::base() const {
    return std::string(tls_ ? "https" : "http") + "://127.0.0.1:" + std::to_string(port_) + "/";
}

// Returns a copy made under the lock, as the server thread may add a path at any moment.
std::vector<std::string> TestServer::paths() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return paths_;
}

size_t TestServer::requests() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return paths_.size();
}

void TestServer::serve() {
    for (;;) {
        pollfd fds[2] = {{listen_, POLLIN, 0}, {stop_[0], POLLIN, 0}};
        if (poll(fds, 2, -1) < 0)
            continue;
        // The stop pipe is looked at before the listening socket, so waiting connections don't
        // delay the end.
        if (fds[1].revents)
            return;
        int fd = accept4(listen_, nullptr, nullptr, SOCK_CLOEXEC);
        if (fd >= 0) {
            // Connections are answered one after the other on this thread, so a reply with a pause
            // holds up the next client.
            answer(fd);
            close(fd);
        }
    }
}

void TestServer::answer(int fd) {
    // A client that connects and sends nothing is given up after 5 seconds. Otherwise it would
    // block the thread, and with it the join in the destructor.
    timeval timeout{5, 0};
    setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &timeout, sizeof timeout);
    SSL* ssl = nullptr;
    if (tls_) {
        ssl = SSL_new(static_cast<SSL_CTX*>(tls_->serverContext()));
        SSL_set_fd(ssl, fd);
        if (SSL_accept(ssl) != 1) {
            SSL_free(ssl);
            return;
        }
    }
    std::string request;
    char buffer[4096];
    // Reads up to the blank line that ends the headers, or to 64 KiB. A request body is not waited
    // for.
    while (request.find("\r\n\r\n") == std::string::npos && request.size() < 65536) {
        ssize_t n = ssl ? SSL_read(ssl, buffer, sizeof buffer) : recv(fd, buffer, sizeof buffer, 0);
        if (n <= 0)
            break;
        request.append(buffer, static_cast<size_t>(n));
    }
    // The path stands between the first two blanks: "GET /latest.yml HTTP/1.1" gives
    // "/latest.yml". Without a second blank nothing is recorded or answered.
    size_t start = request.find(' ');
    size_t end = start == std::string::npos ? std::string::npos : request.find(' ', start + 1);
    if (end != std::string::npos) {
        std::string path = request.substr(start + 1, end - start - 1);
        {
            // The lock is released before the handler runs, so a handler may itself ask for
            // requests() or paths().
            std::lock_guard<std::mutex> lock(mutex_);
            paths_.push_back(path);
        }
        Reply reply = handler_(path);
        // A length of 0 or more replaces the real one, so a test can announce more or fewer bytes
        // than it sends.
        long long length = reply.contentLength >= 0 ? reply.contentLength : static_cast<long long>(reply.body.size());
        std::string head = "HTTP/1.1 " + std::to_string(reply.status) +
                           " Test\r\nContent-Length: " + std::to_string(length) + "\r\nConnection: close\r\n";
        for (const std::string& h : reply.headers)
            head += h + "\r\n";
        head += "\r\n";
        // With a pause, a body of 5 bytes goes out as 2 and then 3. Without one, the first write
        // sends everything and the last has nothing left to send.
        size_t half = reply.pauseMs > 0 ? reply.body.size() / 2 : reply.body.size();
        if (writeAll(fd, ssl, head.data(), head.size()) && writeAll(fd, ssl, reply.body.data(), half)) {
            if (reply.pauseMs > 0)
                std::this_thread::sleep_for(std::chrono::milliseconds(reply.pauseMs));
            writeAll(fd, ssl, reply.body.data() + half, reply.body.size() - half);
        }
    }
    if (ssl) {
        SSL_shutdown(ssl);
        SSL_free(ssl);
    }
}

UpdaterTest::UpdaterTest() {
    std::filesystem::create_directories(dir / "game");
    testkit::writeFile(dir / "game" / "animals.kxd", "x");
    testkit::writeFile(dir / "game" / "ui.kxd", "x");
}

// The settings file must hold this test's public key before Paths::init() runs. The switch is
// saved here so that TearDown can put it back whatever the test did to it.
void UpdaterTest::SetUp() {
    Updater::reset();
    savedSwitch = ExtraFlags::updatechecks;
    testkit::writeFile(dir / "zoo.ini", "[Updates]\r\npublickey=" + key.publicHex() + "\r\n");
    ASSERT_TRUE(Paths::init());
    ASSERT_FALSE(Paths::portable());
}

void UpdaterTest::TearDown() {
    Updater::reset();
    ExtraFlags::updatechecks = savedSwitch;
    platform::setTrustedCertificates("");
}

void UpdaterTest::useFeed(const std::string& url) {
    feed.reset(); // the earlier value goes back first
    // The new object is built before the assignment drops an old one. Without the reset above, the
    // old one would put its earlier value back over the new address.
    feed = std::make_unique<testkit::ScopedEnv>("KX1_UPDATE_FEED", url);
}

std::filesystem::path UpdaterTest::putInUpdates(const std::string& name, const std::string& bytes) {
    std::filesystem::path path = Updater::updatesFolder() / name;
    // The name may contain a folder, so the file's own parent is created and not just the updates
    // folder.
    std::filesystem::create_directories(path.parent_path());
    testkit::writeFile(path, bytes);
    return path;
}

// Looks every 5 milliseconds for up to 30 seconds and returns false after that. A status that
// comes and goes between two looks isn't seen, so wait for one that lasts.
bool UpdaterTest::waitForStatus(int status) {
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (std::chrono::steady_clock::now() < deadline) {
        if (Updater::status() == status)
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return false;
}

} // namespace updatetest

} // namespace kx1
