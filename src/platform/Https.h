#pragma once
// One HTTP(S) GET at a time through libcurl, for clients that fetch small documents into memory or a large
// file to disk. Every request has time-outs and a size cap; the caller's rule decides which addresses may be
// contacted, and it is asked again before every redirect is followed (redirects are followed here, one hop
// at a time, never from HTTPS to HTTP).

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>

namespace kx1 {

namespace platform {

// An absolute URL split into its parts; the scheme is lower case, the host as written.
struct UrlParts {
    std::string scheme;
    std::string host;
    int port = 0;
    std::string pathAndQuery;
};

// Splits an absolute http, https (or other known) URL; nullopt when it cannot be split.
std::optional<UrlParts> splitUrl(const std::string& url);

enum class HttpFailure {
    None,
    BadAddress,  // the URL (or a redirect's target) cannot be split
    Refused,     // the caller's rule, or the HTTPS-to-HTTP rule, refused the address
    NoClient,    // the HTTP library could not be started
    Unreachable, // resolving, connecting, TLS, sending, or no answer in time; too many redirects
    Status,      // an answer other than 200 (and not a redirect that was followed)
    TooLarge,    // the body went past its cap
    Interrupted, // the connection failed or fell silent while the body was read
    CannotSave,  // the file could not be written, or the body's length differs from the expected size
};

struct HttpRequest {
    std::string url;
    std::string userAgent;
    // Memory mode when `body` is set; otherwise file mode: the file is created (or truncated) once the
    // answer is known to be 200, and is left as far as it got when the request fails.
    std::string* body = nullptr;
    std::filesystem::path file;
    uint64_t maxBytes = 1u << 20; // the body may not go past this (nor past a non-zero expectedSize)
    uint64_t expectedSize = 0;    // non-zero: the body must have exactly this length
    int connectTimeoutMs = 13000; // name resolution, connection and TLS handshake together
    int receiveTimeoutMs = 8000;  // the longest silence once connected
    int maxRedirects = 10;
    // Asked for the URL and for every redirect target before it is contacted; any answer but None ends the
    // request with that failure. Empty: every address is allowed.
    std::function<HttpFailure(const UrlParts&)> allow;
    // Called after each piece of the body was stored, with the running total.
    std::function<void(uint64_t total)> progress;
};

struct HttpResult {
    HttpFailure failure = HttpFailure::None;
    long status = 0;    // the status of the last answer, 0 when none came
    uint64_t bytes = 0; // body bytes stored
};

HttpResult httpGet(const HttpRequest& request);

// For tests: the file of certificate authorities that every request trusts in place of the system's ones;
// empty restores the system's.
void setTrustedCertificates(const std::string& file);

} // namespace platform

} // namespace kx1
