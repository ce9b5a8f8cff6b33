// The library's settings, its key files, and the one blocking HTTPS request every exchange goes through:
// parsed address, headers, the signature of signed requests, the status, and the body into a string or a
// file with progress. Certificates are always checked; connect and stall time-outs end a dead exchange.

#include "ModCrateLib.h"

#include <curl/curl.h>
#include <dlfcn.h>

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <memory>
#include <mutex>
#include <vector>

#ifndef KX1_MODCRATE_SERVICE_BASE
// A build can define its own address; serviceBase() falls back to this one when the environment
// names none.
#define KX1_MODCRATE_SERVICE_BASE "https://modcrate.invalid/v1/modcrate/kx1"
#endif
#ifndef KX1_MODCRATE_CATALOGUE_KEY
#define KX1_MODCRATE_CATALOGUE_KEY ""
#endif

namespace kx1 {

namespace modcrate {

namespace fs = std::filesystem;

namespace {

constexpr const char* kUserAgent = "KX1-Engine-ModCrate/1";
// Both key files lie in the library's own folder. The first holds the HMAC key of signed requests;
// the second is only hashed, into the install id.
constexpr const char* kSigningKeyFile = "modcrate-signing.key";
constexpr const char* kInstallKeyFile = "modcrate.key";

// An unset variable and an empty one look the same to callers, so setting a variable to nothing
// brings back the default.
std::string envText(const char* name) {
    const char* v = std::getenv(name);
    return v ? std::string(v) : std::string();
}

// Every request calls this; call_once lets the first one set curl up while requests on other
// threads wait for it to finish.
void initCurl() {
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

struct CurlFree {
    void operator()(CURL* c) const { curl_easy_cleanup(c); }
};
struct UrlFree {
    void operator()(CURLU* u) const { curl_url_cleanup(u); }
};
struct ListFree {
    void operator()(curl_slist* l) const { curl_slist_free_all(l); }
};
// unique_ptr skips its deleter for null, so fclose() never sees a file that failed to open.
struct FileClose {
    void operator()(std::FILE* f) const { std::fclose(f); }
};

// What the body callback works with.
struct Transfer {
    // Needed inside the callback to ask for the status, which decides where the body goes. This
    // and the next three pointers are borrowed and must outlive the transfer.
    CURL* curl = nullptr;
    std::string* response = nullptr;
    const fs::path* file = nullptr;
    const DownloadProgress* progress = nullptr;
    // Opened by the first body piece of a 200 answer. It is closed, and so flushed, when
    // httpsRequest() returns; install() relies on that when it measures and hashes the file right
    // after.
    std::unique_ptr<std::FILE, FileClose> out;
    int64_t count = 0;
    bool stopped = false; // the callback ended the transfer on purpose (a cap was passed)
};

// curl calls this for each piece of the body, on the thread that runs the request. Returning fewer
// bytes than were handed in makes curl end the transfer with an error.
size_t onBody(char* data, size_t size, size_t n, void* context) {
    auto* t = static_cast<Transfer*>(context);
    const size_t bytes = size * n;
    long status = 0;
    curl_easy_getinfo(t->curl, CURLINFO_RESPONSE_CODE, &status);
    // Only a 200 body reaches the file, so an error page is never stored as a download.
    const bool toFile = t->file && status == 200;
    if (toFile) {
        if (!t->out)
            t->out.reset(std::fopen(t->file->c_str(), "wb"));
        // A write that fails is caught by the size and hash check of the install.
        if (t->out)
            std::fwrite(data, 1, bytes, t->out.get());
    } else if (t->response && t->response->size() < kTextCap) {
        // The size is tested before the piece is added, so the text can end up past kTextCap by
        // part of its last piece.
        t->response->append(data, bytes);
    }
    t->count += static_cast<int64_t>(bytes);
    if (t->progress && t->progress->callback)
        t->progress->callback(t->progress->user, t->count, t->progress->total);
    // The transfer stops once a download has passed the size it should have, once a text answer is full, and
    // at once for a body that nothing keeps.
    const bool fileOver = toFile && t->progress && t->progress->total > 0 && t->count > t->progress->total;
    // With a total of 1000, byte 1000 still passes and byte 1001 stops the transfer. A download
    // answered with 404 has no `response` to fill, so it stops at its first piece and the caller
    // still gets the 404.
    const bool textDone = !toFile && (!t->response || t->response->size() >= kTextCap);
    if (fileOver || textDone) {
        // Lets httpsRequest() tell this stop from a lost connection, as curl reports an error for
        // both.
        t->stopped = true;
        return 0;
    }
    return bytes;
}

// The five signing headers of a request, or false with lastError set.
bool signingHeaders(const std::string& method, const std::string& path, const std::string& body,
                    std::vector<std::string>& headers) {
    // installId() has already set lastError when it fails.
    std::string id;
    if (!installId(id))
        return false;
    std::string key;
    if (!readKeyFile(moduleFolder() / kSigningKeyFile, key)) {
        setLastError(kNoKey);
        return false;
    }
    unsigned char keyHash[32], bodyHash[32], nonce[16], signature[32];
    if (!sha256(key.data(), key.size(), nullptr, 0, keyHash) ||
        !sha256(body.data(), body.size(), nullptr, 0, bodyHash) || !randomBytes(nonce, sizeof nonce)) {
        setLastError(kUnreachable);
        return false;
    }
    // The first 4 bytes of the key's hash, as 8 hex digits: they tell which key signed without
    // sending the key.
    const std::string buildTag = toHex(keyHash, 4);
    const std::string time = std::to_string(static_cast<long long>(std::time(nullptr)));
    const std::string nonceText = toHex(nonce, sizeof nonce);
    // Seven fields joined by line feeds. The receiver has to rebuild the same text, so the order,
    // the separators and the hex case are part of the protocol. The body's hash is there even when
    // the body is empty.
    const std::string toSign = method + "\n" + path + "\n" + buildTag + "\n" + id + "\n" + time + "\n" + nonceText +
                               "\n" + toHex(bodyHash, 32);
    // Passing the key makes sha256() compute an HMAC. readKeyFile() has made sure that it is 32
    // bytes long.
    if (!sha256(toSign.data(), toSign.size(), key.data(), key.size(), signature)) {
        setLastError(kUnreachable);
        return false;
    }
    // The values sent are the very strings that were signed; formatting one again, or reading the
    // clock twice, could break the signature.
    headers.push_back("X-KX1-Build: " + buildTag);
    headers.push_back("X-KX1-Install: " + id);
    headers.push_back("X-KX1-Time: " + time);
    headers.push_back("X-KX1-Nonce: " + nonceText);
    headers.push_back("X-KX1-Sig: " + toHex(signature, 32));
    return true;
}

// The parsed address as curl's address handle, built part by part so that the host is exactly the host;
// null when curl refuses a part.
std::unique_ptr<CURLU, UrlFree> urlHandle(const HttpsUrl& url) {
    // The query is set apart from the path: "/a/b?x=1" becomes "/a/b" and "x=1". Without a '?',
    // substr() takes the whole text as the path.
    std::unique_ptr<CURLU, UrlFree> u(curl_url());
    const size_t q = url.path.find('?');
    const std::string path = url.path.substr(0, q);
    const std::string port = std::to_string(url.port);
    if (!u || curl_url_set(u.get(), CURLUPART_SCHEME, "https", 0) != CURLUE_OK ||
        curl_url_set(u.get(), CURLUPART_HOST, url.host.c_str(), 0) != CURLUE_OK ||
        curl_url_set(u.get(), CURLUPART_PORT, port.c_str(), 0) != CURLUE_OK ||
        curl_url_set(u.get(), CURLUPART_PATH, path.c_str(), 0) != CURLUE_OK)
        return {};
    if (q != std::string::npos && curl_url_set(u.get(), CURLUPART_QUERY, url.path.c_str() + q + 1, 0) != CURLUE_OK)
        return {};
    return u;
}

} // namespace

// Callers append paths such as "/mods", so the base is given without a slash at its end.
std::string serviceBase() {
    const std::string v = envText("KX1_MODCRATE_SERVICE");
    return v.empty() ? std::string(KX1_MODCRATE_SERVICE_BASE) : v;
}

// Empty means that curl keeps its own certificate authorities.
std::string caFile() {
    return envText("KX1_MODCRATE_CA_FILE");
}

// Hex of the point's X and Y, 128 digits; verifyEcdsaP256() refuses any other length.
std::string cataloguePublicKeyHex() {
    const std::string v = envText("KX1_MODCRATE_CATALOGUE_KEY");
    return v.empty() ? std::string(KX1_MODCRATE_CATALOGUE_KEY) : v;
}

// dladdr() looks up the file that holds this function's own code, which gives the library's folder
// and not that of the program that loaded it. An empty path means that the lookup failed.
fs::path moduleFolder() {
    Dl_info info{};
    if (!dladdr(reinterpret_cast<void*>(&moduleFolder), &info) || !info.dli_fname)
        return {};
    std::error_code ec;
    const fs::path file = fs::absolute(fs::path(info.dli_fname), ec);
    return ec ? fs::path() : file.parent_path();
}

// Only the first line counts: 64 hex digits, with spaces and a carriage return at its end dropped.
// A missing file leaves the line empty, which decodes to no bytes and fails the length check.
bool readKeyFile(const fs::path& path, std::string& key) {
    key.clear();
    std::ifstream in(path, std::ios::binary);
    std::string line;
    if (in)
        std::getline(in, line);
    while (!line.empty() && (line.back() == '\r' || line.back() == '\n' || line.back() == ' '))
        line.pop_back();
    return fromHex(line, key) && key.size() == 32;
}

// The id is the first 16 bytes of the key's SHA-256, as 32 hex digits, so it stays the same as
// long as the key file does. On failure lastError is set and `out` is left alone.
bool installId(std::string& out) {
    std::string key;
    unsigned char digest[32];
    if (!readKeyFile(moduleFolder() / kInstallKeyFile, key)) {
        setLastError(kNoKey);
        return false;
    }
    if (!sha256(key.data(), key.size(), nullptr, 0, digest)) {
        setLastError(kUnreachable);
        return false;
    }
    out = toHex(digest, 16);
    return true;
}

// The scheme must be written in lower case. `out` is reset first, so a port from an earlier
// address can't linger, but after a false it may be partly filled.
bool parseHttpsUrl(const std::string& url, HttpsUrl& out) {
    out = HttpsUrl();
    if (url.compare(0, 8, "https://") != 0)
        return false;
    // The host starts at 8, just past the scheme. The path keeps its slash and any query, and
    // becomes "/" when the address has none.
    const size_t slash = url.find('/', 8);
    std::string host = url.substr(8, slash == std::string::npos ? std::string::npos : slash - 8);
    out.path = slash == std::string::npos ? "/" : url.substr(slash);
    const size_t colon = host.find(':');
    if (colon != std::string::npos) {
        // The port is read as a decimal number up to the first other character; it must be 1 to 65535.
        unsigned long port = 0;
        size_t digits = 0;
        // The bound on `port` ends the loop before a long number can overflow: "655360" stops at
        // 65536 after five digits and is refused below.
        for (size_t i = colon + 1; i < host.size() && host[i] >= '0' && host[i] <= '9' && port <= 65535; ++i) {
            port = port * 10 + static_cast<unsigned long>(host[i] - '0');
            ++digits;
        }
        // A colon with no digit after it is refused too, rather than read as the default port.
        if (digits == 0 || port < 1 || port > 65535)
            return false;
        out.port = static_cast<uint16_t>(port);
        host.resize(colon);
    }
    out.host = host;
    return !out.host.empty();
}

// Returns the HTTP status, or -1 with lastError set when no usable answer came. A status other
// than 200 sets no error text here, as callers word their own. `body` is sent only with a POST.
int httpsRequest(const std::string& method, const std::string& url, const std::string& body, bool sign,
                 std::string* response, const fs::path* file, const DownloadProgress* progress) {
    HttpsUrl parsed;
    if (!parseHttpsUrl(url, parsed)) {
        setLastError(kAddressWrong);
        return -1;
    }
    std::unique_ptr<CURLU, UrlFree> address = urlHandle(parsed);
    if (!address) {
        setLastError(kAddressWrong);
        return -1;
    }
    initCurl();
    std::unique_ptr<CURL, CurlFree> curl(curl_easy_init());
    if (!curl) {
        setLastError(kUnreachable);
        return -1;
    }

    std::vector<std::string> headers = {"Content-Type: application/json"};
    // The path is signed together with its query, just as the address spelled it.
    if (sign && !signingHeaders(method, parsed.path, body, headers))
        return -1;
    headers.push_back("Expect:"); // the body goes at once, without waiting for a go-ahead
    std::unique_ptr<curl_slist, ListFree> list;
    for (const std::string& h : headers) {
        curl_slist* grown = curl_slist_append(list.get(), h.c_str());
        if (!grown) {
            setLastError(kUnreachable);
            return -1;
        }
        // The grown list contains the old one, so the old pointer is let go first; a plain reset()
        // would free nodes still in use. When the append fails, the old list is untouched and
        // still freed by `list`.
        list.release();
        list.reset(grown);
    }

    Transfer t;
    t.curl = curl.get();
    t.response = response;
    t.file = file;
    t.progress = progress;
    CURL* c = curl.get();
    const std::string authorities = caFile();
    // The chain stops at the first option curl refuses, and then nothing is sent. curl doesn't
    // copy the address handle or the header list, so both must live until the transfer ends.
    // PATH_AS_IS keeps dot segments, so that the path sent is the path signed. Redirects are
    // followed, but to https only. The two LOW_SPEED options end a transfer that stays under one
    // byte a second for kStallSeconds.
    bool ok = curl_easy_setopt(c, CURLOPT_CURLU, address.get()) == CURLE_OK &&
              curl_easy_setopt(c, CURLOPT_PATH_AS_IS, 1L) == CURLE_OK &&
              curl_easy_setopt(c, CURLOPT_PROTOCOLS_STR, "https") == CURLE_OK &&
              curl_easy_setopt(c, CURLOPT_REDIR_PROTOCOLS_STR, "https") == CURLE_OK &&
              curl_easy_setopt(c, CURLOPT_FOLLOWLOCATION, 1L) == CURLE_OK &&
              curl_easy_setopt(c, CURLOPT_MAXREDIRS, 10L) == CURLE_OK &&
              curl_easy_setopt(c, CURLOPT_SSL_VERIFYPEER, 1L) == CURLE_OK &&
              curl_easy_setopt(c, CURLOPT_SSL_VERIFYHOST, 2L) == CURLE_OK &&
              curl_easy_setopt(c, CURLOPT_CONNECTTIMEOUT, kConnectSeconds) == CURLE_OK &&
              curl_easy_setopt(c, CURLOPT_LOW_SPEED_LIMIT, 1L) == CURLE_OK &&
              curl_easy_setopt(c, CURLOPT_LOW_SPEED_TIME, kStallSeconds) == CURLE_OK &&
              curl_easy_setopt(c, CURLOPT_NOSIGNAL, 1L) == CURLE_OK &&
              curl_easy_setopt(c, CURLOPT_USERAGENT, kUserAgent) == CURLE_OK &&
              curl_easy_setopt(c, CURLOPT_HTTPHEADER, list.get()) == CURLE_OK &&
              curl_easy_setopt(c, CURLOPT_BUFFERSIZE, static_cast<long>(kPiece)) == CURLE_OK &&
              curl_easy_setopt(c, CURLOPT_WRITEFUNCTION, onBody) == CURLE_OK &&
              curl_easy_setopt(c, CURLOPT_WRITEDATA, &t) == CURLE_OK;
    // A given authority file replaces the defaults: clearing CAPATH keeps curl from also accepting
    // authorities out of its default folder.
    if (ok && !authorities.empty())
        ok = curl_easy_setopt(c, CURLOPT_CAINFO, authorities.c_str()) == CURLE_OK &&
             curl_easy_setopt(c, CURLOPT_CAPATH, nullptr) == CURLE_OK;
    // For a POST the size must be set before COPYPOSTFIELDS, which copies that many bytes; without
    // it curl would measure the body up to its first zero byte.
    if (ok && method == "GET")
        ok = curl_easy_setopt(c, CURLOPT_HTTPGET, 1L) == CURLE_OK;
    else if (ok && method == "POST")
        ok = curl_easy_setopt(c, CURLOPT_POST, 1L) == CURLE_OK &&
             curl_easy_setopt(c, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(body.size())) == CURLE_OK &&
             curl_easy_setopt(c, CURLOPT_COPYPOSTFIELDS, body.c_str()) == CURLE_OK;
    else if (ok)
        ok = curl_easy_setopt(c, CURLOPT_CUSTOMREQUEST, method.c_str()) == CURLE_OK;
    if (!ok) {
        setLastError(kUnreachable);
        return -1;
    }

    const CURLcode result = curl_easy_perform(c);
    long status = 0;
    curl_easy_getinfo(c, CURLINFO_RESPONSE_CODE, &status);
    // A deliberate stop falls through with its real status. A download that grew past its size
    // therefore returns 200, and it is install()'s size check that refuses it.
    if (result != CURLE_OK && !t.stopped) {
        setLastError(kOffline);
        return -1;
    }
    // A 200 answer with an empty body still leaves an emptied file.
    if (file && status == 200 && !t.out)
        t.out.reset(std::fopen(file->c_str(), "wb"));
    return static_cast<int>(status);
}

} // namespace modcrate

} // namespace kx1
