/*
 * Performs a GET as a chain of single hops, with libcurl parsing the URLs and moving the bytes.
 * httpGet splits the URL, asks the caller's rule, then lets runHop make one request; a redirect
 * comes back as a new URL handle, which is checked the same way before the next hop. Within a hop
 * the libcurl callbacks share one Transfer: they note progress, store the body and record why they
 * stopped, and runHop turns that into the result. The trusted certificate file is the state shared
 * between requests, guarded by its own mutex.
 */
#include "platform/Https.h"

#include "platform/Crypto.h"

#include <curl/curl.h>
#include <strings.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <memory>
#include <mutex>

namespace kx1 {

namespace platform {

namespace {

// Guards trustedFile, which runHop reads anew for each hop, so a change made during a request
// applies from its next hop.
std::mutex trustMutex;
std::string trustedFile;

struct UrlDeleter {
    void operator()(CURLU* url) const { curl_url_cleanup(url); }
};
using UrlHandle = std::unique_ptr<CURLU, UrlDeleter>;

struct EasyDeleter {
    void operator()(CURL* easy) const { curl_easy_cleanup(easy); }
};
using EasyHandle = std::unique_ptr<CURL, EasyDeleter>;

// Runs the global set-up once, however many threads ask; the others wait for it in call_once. The
// outcome is kept, so a failed start is not tried again.
bool startCurl() {
    static std::once_flag once;
    static bool started = false;
    std::call_once(once, [] {
        startCrypto();
        started = curl_global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK;
    });
    return started;
}

// libcurl allocates the string it hands out, so it is copied and then freed here. A part that is
// absent gives an empty string.
std::string part(CURLU* url, CURLUPart which, unsigned flags = 0) {
    char* value = nullptr;
    std::string out;
    if (curl_url_get(url, which, &value, flags) == CURLUE_OK && value)
        out = value;
    curl_free(value);
    return out;
}

std::optional<UrlParts> partsOf(CURLU* url) {
    UrlParts parts;
    parts.scheme = part(url, CURLUPART_SCHEME);
    parts.host = part(url, CURLUPART_HOST);
    std::string port = part(url, CURLUPART_PORT, CURLU_DEFAULT_PORT);
    if (parts.scheme.empty() || parts.host.empty() || port.empty())
        return std::nullopt;
    parts.port = std::atoi(port.c_str());
    parts.pathAndQuery = part(url, CURLUPART_PATH);
    std::string query = part(url, CURLUPART_QUERY);
    if (!query.empty())
        parts.pathAndQuery += "?" + query;
    return parts;
}

// Compares the text exactly, without resolving anything. libcurl keeps the brackets of an IPv6
// host, hence "[::1]".
bool isLoopback(const std::string& host) {
    return host == "127.0.0.1" || host == "localhost" || host == "[::1]";
}

using Clock = std::chrono::steady_clock;

// One hop of a request: its callbacks' view of the answer.
struct Transfer {
    const HttpRequest* request = nullptr;
    CURL* easy = nullptr;
    // The smaller of maxBytes and a non-zero expectedSize.
    uint64_t cap = 0;
    bool connected = false;
    bool headersDone = false;
    bool redirect = false;
    std::string location;
    // Set by a callback just before it aborts the transfer; runHop prefers it to libcurl's own
    // error code.
    HttpFailure failure = HttpFailure::None;
    long status = 0;
    FILE* file = nullptr;
    uint64_t total = 0;
    // Restarted by the connection and by each piece of body, but not by header lines.
    Clock::time_point lastActivity = Clock::now();
};

bool startsWithNoCase(const char* text, size_t size, const char* prefix) {
    size_t n = std::strlen(prefix);
    return size >= n && strncasecmp(text, prefix, n) == 0;
}

// libcurl calls this once per header line, including the status line and the closing blank line.
// Returning anything but n aborts the transfer, which is how redirects and answers other than 200
// end without their body being read.
size_t onHeader(char* data, size_t size, size_t count, void* user) {
    auto* t = static_cast<Transfer*>(user);
    size_t n = size * count;
    if (t->headersDone) // trailers after the body change nothing
        return n;
    // A status line begins a new answer, so a Location from an interim one must not carry over.
    if (startsWithNoCase(data, n, "HTTP/")) {
        t->location.clear();
    } else if (startsWithNoCase(data, n, "location:")) {
        std::string value(data + 9, n - 9);
        size_t first = value.find_first_not_of(" \t");
        size_t last = value.find_last_not_of(" \t\r\n");
        t->location = first == std::string::npos ? std::string() : value.substr(first, last - first + 1);
    } else if ((n == 2 && data[0] == '\r') || (n == 1 && data[0] == '\n')) {
        long code = 0;
        curl_easy_getinfo(t->easy, CURLINFO_RESPONSE_CODE, &code);
        if (code < 200) // an interim answer; the real one follows
            return n;
        t->status = code;
        t->headersDone = true;
        // A 304 is no redirect, and a 3xx without a Location leads nowhere; both go on to end as
        // Status below.
        if (code >= 300 && code < 400 && code != 304 && !t->location.empty()) {
            t->redirect = true;
            return 0;
        }
        if (code != 200) {
            t->failure = HttpFailure::Status;
            return 0;
        }
        // Opened only now, so a redirect or an error answer leaves an existing file untouched,
        // while a 200 with an empty body still produces a file.
        if (!t->request->body) {
            t->file = std::fopen(t->request->file.c_str(), "wb");
            if (!t->file) {
                t->failure = HttpFailure::CannotSave;
                return 0;
            }
        }
    }
    return n;
}

size_t onBody(char* data, size_t size, size_t count, void* user) {
    auto* t = static_cast<Transfer*>(user);
    size_t n = size * count;
    if (n == 0)
        return 0;
    t->lastActivity = Clock::now();
    if (!t->headersDone) {
        t->failure = HttpFailure::Unreachable;
        return 0;
    }
    // Written as a subtraction so that the sum cannot overflow. With a cap of 100 and 90 stored, a
    // piece of 20 fails since 90 > 80, and none of it is kept.
    if (n > t->cap || t->total > t->cap - n) {
        t->failure = HttpFailure::TooLarge;
        return 0;
    }
    if (t->request->body) {
        t->request->body->append(data, n);
    } else if (!t->file || std::fwrite(data, 1, n, t->file) != n) {
        t->failure = HttpFailure::CannotSave;
        return 0;
    }
    t->total += n;
    if (t->request->progress)
        t->request->progress(t->total);
    return n;
}

// Runs when the connection is ready and before the request is sent. Until then the connect
// time-out applies; from here on onProgress watches for silence.
int onConnected(void* user, char*, char*, int, int) {
    auto* t = static_cast<Transfer*>(user);
    t->connected = true;
    t->lastActivity = Clock::now();
    return CURL_PREREQFUNC_OK;
}

// libcurl calls this regularly even when no data arrives, which lets it notice a silent server. A
// non-zero answer aborts the transfer.
int onProgress(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
    auto* t = static_cast<Transfer*>(user);
    if (!t->connected)
        return 0;
    auto silent = std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - t->lastActivity).count();
    if (silent > t->request->receiveTimeoutMs) {
        t->failure = t->headersDone ? HttpFailure::Interrupted : HttpFailure::Unreachable;
        return 1;
    }
    return 0;
}

// Runs one hop against `url`; fills the result or, for a redirect, `next`.
HttpResult runHop(const HttpRequest& request, CURLU* url, const UrlParts& parts, UrlHandle& next) {
    HttpResult result;
    EasyHandle easy(curl_easy_init());
    if (!easy) {
        result.failure = HttpFailure::NoClient;
        return result;
    }
    Transfer t;
    t.request = &request;
    t.easy = easy.get();
    t.cap = request.maxBytes;
    // With maxBytes 1000 and expectedSize 500 the cap is 500, so an overlong body stops as
    // TooLarge at once.
    if (request.expectedSize > 0 && request.expectedSize < t.cap)
        t.cap = request.expectedSize;

    CURL* e = easy.get();
    curl_easy_setopt(e, CURLOPT_CURLU, url);
    curl_easy_setopt(e, CURLOPT_PROTOCOLS_STR, "http,https");
    // Redirects are left to httpGet, which must ask the caller's rule before each new address is
    // contacted.
    curl_easy_setopt(e, CURLOPT_FOLLOWLOCATION, 0L);
    curl_easy_setopt(e, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(e, CURLOPT_USERAGENT, request.userAgent.c_str());
    curl_easy_setopt(e, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(request.connectTimeoutMs));
    // Otherwise a proxy's reply to CONNECT would also reach onHeader, which could take its blank
    // line for the end of the real headers.
    curl_easy_setopt(e, CURLOPT_SUPPRESS_CONNECT_HEADERS, 1L);
    // The local machine is never reached through a proxy; other hosts take the environment's proxy.
    if (isLoopback(parts.host))
        curl_easy_setopt(e, CURLOPT_PROXY, "");
    {
        // libcurl copies the string, so the lock is needed only while the option is set, not
        // during the transfer.
        std::lock_guard<std::mutex> lock(trustMutex);
        if (!trustedFile.empty())
            curl_easy_setopt(e, CURLOPT_CAINFO, trustedFile.c_str());
    }
    curl_easy_setopt(e, CURLOPT_HEADERFUNCTION, onHeader);
    curl_easy_setopt(e, CURLOPT_HEADERDATA, &t);
    curl_easy_setopt(e, CURLOPT_WRITEFUNCTION, onBody);
    curl_easy_setopt(e, CURLOPT_WRITEDATA, &t);
    curl_easy_setopt(e, CURLOPT_PREREQFUNCTION, onConnected);
    curl_easy_setopt(e, CURLOPT_PREREQDATA, &t);
    // Without this libcurl never calls onProgress, and the silence limit would not work.
    curl_easy_setopt(e, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(e, CURLOPT_XFERINFOFUNCTION, onProgress);
    curl_easy_setopt(e, CURLOPT_XFERINFODATA, &t);

    CURLcode rc = curl_easy_perform(e);
    result.status = t.status;
    result.bytes = t.total;
    // Buffered bytes may reach the disk only at fclose, so its failure counts as a failed save.
    bool closed = true;
    if (t.file)
        closed = std::fclose(t.file) == 0;

    // Comes before any look at rc, because onHeader aborted the transfer on purpose and rc reports
    // that as an error.
    if (t.redirect) {
        next.reset(curl_url_dup(url));
        if (!next || curl_url_set(next.get(), CURLUPART_URL, t.location.c_str(), 0) != CURLUE_OK) {
            next.reset();
            result.failure = HttpFailure::Unreachable;
        }
        return result;
    }
    if (t.failure != HttpFailure::None)
        result.failure = t.failure;
    else if (rc != CURLE_OK || !t.headersDone)
        result.failure = t.headersDone ? HttpFailure::Interrupted : HttpFailure::Unreachable;
    else if (!closed || (request.expectedSize > 0 && t.total != request.expectedSize))
        result.failure = HttpFailure::CannotSave;
    return result;
}

} // namespace

std::optional<UrlParts> splitUrl(const std::string& url) {
    UrlHandle handle(curl_url());
    if (!handle || curl_url_set(handle.get(), CURLUPART_URL, url.c_str(), 0) != CURLUE_OK)
        return std::nullopt;
    return partsOf(handle.get());
}

HttpResult httpGet(const HttpRequest& request) {
    HttpResult result;
    UrlHandle url(curl_url());
    std::optional<UrlParts> parts;
    if (url && curl_url_set(url.get(), CURLUPART_URL, request.url.c_str(), 0) == CURLUE_OK)
        parts = partsOf(url.get());
    if (!parts) {
        result.failure = HttpFailure::BadAddress;
        return result;
    }
    // The assignment leaves failure at None when the rule allows the address.
    if (request.allow && (result.failure = request.allow(*parts)) != HttpFailure::None)
        return result;
    if (!startCurl()) {
        result.failure = HttpFailure::NoClient;
        return result;
    }
    // With maxRedirects 10 up to eleven requests are made, hops 0 to 10; a redirect answered at
    // hop 10 ends as Unreachable.
    for (int hop = 0;; ++hop) {
        UrlHandle next;
        result = runHop(request, url.get(), *parts, next);
        if (!next)
            return result;
        if (hop >= request.maxRedirects) {
            result.failure = HttpFailure::Unreachable;
            return result;
        }
        std::optional<UrlParts> target = partsOf(next.get());
        if (!target) {
            result.failure = HttpFailure::BadAddress;
            return result;
        }
        // Only the step down from HTTPS is refused; going from HTTP to HTTPS is fine.
        if (parts->scheme == "https" && target->scheme != "https") {
            result.failure = HttpFailure::Refused;
            return result;
        }
        if (request.allow && (result.failure = request.allow(*target)) != HttpFailure::None)
            return result;
        url = std::move(next);
        parts = std::move(target);
    }
}

void setTrustedCertificates(const std::string& file) {
    std::lock_guard<std::mutex> lock(trustMutex);
    trustedFile = file;
}

} // namespace platform

} // namespace kx1
