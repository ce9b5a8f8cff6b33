// Update feeds, the HTTPS request that reads them and downloads installers, the manifest rules, the signature
// check and version comparison.

#include "foundation/Settings.h"
#include "platform/Crypto.h"
#include "platform/Https.h"
#include "updates/Updater.h"
#include "updates/UpdaterShared.h"

#include <SDL_log.h>

#include <array>
#include <cctype>
#include <cstdlib>
#include <limits>
#include <sstream>

// The feeds and the default public key are settings of the build (src/CMakeLists.txt).

namespace kx1 {

namespace Updater {

namespace {

// Caps a response read into memory at 1,048,576 bytes. Installer downloads use kLargestInstaller,
// 2,147,483,648 bytes, instead.
constexpr uint64_t kManifestCap = 1u << 20;
// The largest installer a manifest may announce (kx1Size).
constexpr uint64_t kLargestInstaller = uint64_t{1} << 31;
constexpr size_t kHostLimit = 255;
constexpr size_t kPathLimit = 2047;

// Gives the user-facing reason for a failed request. The Status text ends in a space because
// httpGet() appends the number, giving for example "the server answered 404". The return after the
// switch covers a value that matches no case.
const char* failureText(platform::HttpFailure failure) {
    switch (failure) {
    case platform::HttpFailure::None:
        return "";
    case platform::HttpFailure::BadAddress:
        return "a bad address";
    case platform::HttpFailure::Refused:
        return "update downloads require HTTPS";
    case platform::HttpFailure::NoClient:
        return "no internet connection";
    case platform::HttpFailure::Unreachable:
        return "couldn't reach it";
    case platform::HttpFailure::Status:
        return "the server answered ";
    case platform::HttpFailure::TooLarge:
        return "the response was larger than its permitted size";
    case platform::HttpFailure::Interrupted:
        return "the connection ended before the download finished";
    case platform::HttpFailure::CannotSave:
        return "couldn't save the complete download";
    }
    return "couldn't reach it";
}

// HTTPS always; plain HTTP only to this machine, named exactly.
platform::HttpFailure addressRule(const platform::UrlParts& parts) {
    // Length is checked before the scheme, so an overlong address is reported as bad even when it
    // uses HTTPS.
    if (parts.host.size() > kHostLimit || parts.pathAndQuery.size() > kPathLimit)
        return platform::HttpFailure::BadAddress;
    if (parts.scheme == "https")
        return platform::HttpFailure::None;
    if (parts.scheme == "http" && (parts.host == "127.0.0.1" || parts.host == "localhost"))
        return platform::HttpFailure::None;
    return platform::HttpFailure::Refused;
}

bool base64Letter(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '+' || c == '/';
}

// 88 characters: 86 of the Base64 alphabet, then "==" (the form of a 64-byte value).
bool base64Of64Bytes(const std::string& text) {
    // 64 bytes are 21 groups of three plus one byte over: 21 * 4 = 84 characters, then two more
    // and "==", which makes 88. Checking the size first also keeps the reads at 86 and 87 in
    // range.
    if (text.size() != 88 || text[86] != '=' || text[87] != '=')
        return false;
    for (size_t i = 0; i < 86; ++i)
        if (!base64Letter(text[i]))
            return false;
    return true;
}

// Accepts digits and exactly two dots, with no dot at either end and no two together, so each of
// the three parts has at least one digit. "1.10.234" passes, while "1..23456" and "1.10.234-b"
// don't. readManifest() builds the expected installer name from this text, so a passing version
// can't bring a path separator into it.
bool versionRule(const std::string& v) {
    if (v.size() < 8 || v.front() == '.' || v.back() == '.' || v.find("..") != std::string::npos)
        return false;
    int dots = 0;
    for (char c : v) {
        if (c == '.')
            ++dots;
        else if (c < '0' || c > '9')
            return false;
    }
    return dots == 2;
}

// Checks a byte count written in plain decimal: no sign, no spaces and no leading zero, so each
// size has one spelling. This matters because the text itself, not the number, goes into the
// signed message.
bool sizeRule(const std::string& s) {
    if (s.empty() || s.size() > 12 || (s.size() > 1 && s[0] == '0'))
        return false;
    uint64_t value = 0;
    for (char c : s) {
        if (c < '0' || c > '9')
            return false;
        // Can't overflow: at most 12 digits were let through, and 999999999999 fits easily in 64
        // bits.
        value = value * 10 + static_cast<uint64_t>(c - '0');
    }
    return value >= 1 && value <= kLargestInstaller;
}

// Returns -1 for anything but a lowercase hexadecimal digit. Capitals are refused too, so a public
// key written with them fails in verifySignature().
int hexDigit(char c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    return -1;
}

// One part of a version read as a signed decimal from its start; 0 without digits or outside 32 bits.
int32_t versionNumber(const std::string& text) {
    size_t i = 0;
    while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i])))
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-'))
        negative = text[i++] == '-';
    int64_t value = 0;
    bool digits = false;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
        digits = true;
        value = value * 10 + (text[i] - '0');
        // Tested after each digit, so the 64-bit value can't overflow however long the text is.
        // The limit is one above the 32-bit maximum because "-2147483648" has to get through to
        // the sign step; a positive 2147483648 is then turned into 0 by the range check below.
        if (value > int64_t{std::numeric_limits<int32_t>::max()} + 1)
            return 0;
    }
    if (!digits)
        return 0;
    value = negative ? -value : value;
    if (value < std::numeric_limits<int32_t>::min() || value > std::numeric_limits<int32_t>::max())
        return 0;
    return static_cast<int32_t>(value);
}

} // namespace

const char* version() {
    return KX1_VERSION;
}

bool testRelease() {
    return KX1_TEST_RELEASE;
}

bool officialRelease() {
    return KX1_OFFICIAL_RELEASE;
}

// Fetches a URL into `body` or into `file`. A non-null `body` selects the small manifest cap and
// the short receive timeout; otherwise the installer limit and 60 seconds apply. On failure
// `error` holds a readable reason, and on success it is emptied.
bool httpGet(const std::string& url, std::string* body, const std::filesystem::path* file, std::string& error,
             uint64_t expectedSize, const std::function<void(uint64_t)>& progress) {
    platform::HttpRequest request;
    request.url = url;
    request.userAgent = std::string("KX1-Engine/") + version();
    request.body = body;
    if (file)
        request.file = *file;
    request.expectedSize = expectedSize;
    request.maxBytes = body ? kManifestCap : kLargestInstaller;
    request.connectTimeoutMs = 5000 + 8000;
    request.receiveTimeoutMs = body ? 8000 : 60000;
    // Hands the address rule to the platform layer, whose Refused result then comes back as the
    // HTTPS message in failureText().
    request.allow = addressRule;
    request.progress = progress;
    // Emptied before the request, so text left from an earlier call can't be mistaken for this
    // response.
    if (body)
        body->clear();

    platform::HttpResult result = platform::httpGet(request);
    if (result.failure == platform::HttpFailure::None) {
        error.clear();
        return true;
    }
    error = failureText(result.failure);
    if (result.failure == platform::HttpFailure::Status)
        error += std::to_string(result.status);
    return false;
}

// Lists the feeds in the order readFeeds() asks them. An override replaces the whole list, and a
// variable that is set but empty still counts as one. On the worker thread this takes the shared
// lock, which isn't recursive, so the worker must not call it while holding that lock.
std::vector<Feed> feeds() {
    std::optional<std::string> feed;
    if (onWorkerThread()) {
        Shared& s = shared();
        std::lock_guard<std::mutex> lock(s.lock);
        feed = s.feedOverride;
    } else if (const char* set = std::getenv("KX1_UPDATE_FEED")) {
        feed = set;
    }
    if (feed)
        return {{"KX1_UPDATE_FEED", *feed, "latest.yml"}};
    return {
        {KX1_UPDATE_SERVICE_NAME,
         std::string("https://") + KX1_UPDATE_SERVICE_HOST + "/v1/public/projects/" + KX1_UPDATE_PROJECT_ID +
             "/kx1-engine/updates/",
         "kx1-update.yml"},
        {KX1_RELEASE_HOST_NAME,
         std::string("https://") + KX1_RELEASE_HOST + "/" + KX1_RELEASE_OWNER + "/kx1-engine/releases/latest/download/",
         "latest.yml"},
    };
}

// Returns the value of the first line that starts with the key and a colon, or an empty string if
// there is none. The key must stand at the start of the line, so indented entries are passed over.
// A line such as version: '1.10.234' gives 1.10.234, because spaces, tabs and quotes are trimmed
// from both ends.
std::string manifestValue(const std::string& text, const std::string& key) {
    const std::string prefix = key + ":";
    size_t start = 0;
    while (start <= text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos)
            end = text.size();
        std::string line = text.substr(start, end - start);
        // Drops the carriage return of a CRLF line ending, which the trimming set below doesn't
        // contain.
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (line.compare(0, prefix.size(), prefix) == 0) {
            const char* trimmed = " \t'\"";
            size_t first = line.find_first_not_of(trimmed, prefix.size());
            if (first == std::string::npos)
                return {};
            // Always finds a character, since the search from the front has just found one.
            size_t last = line.find_last_not_of(trimmed);
            return line.substr(first, last - first + 1);
        }
        // The last line may lack a newline; its end is then the end of the text and the search
        // stops here.
        if (end == text.size())
            break;
        start = end + 1;
    }
    return {};
}

// Joins the five fields with newlines and adds none after the last. The signature covers these
// exact bytes, so a change to the order, the separators or a field's spelling makes existing
// signatures fail. No value read by manifestValue() can contain a newline, so the fields can't run
// into one another.
std::string signedMessage(const std::string& app, const std::string& version, const std::string& path,
                          const std::string& size, const std::string& sha512) {
    return app + "\n" + version + "\n" + path + "\n" + size + "\n" + sha512;
}

// Fills `out` before checking anything, so its contents count only when this returns true. The
// cheap format rules run first and the signature check last.
bool readManifest(const std::string& text, const Feed& feed, Release& out) {
    const std::string app = manifestValue(text, "kx1App");
    out.version = manifestValue(text, "version");
    out.path = manifestValue(text, "path");
    out.sha512 = manifestValue(text, "sha512");
    out.size = manifestValue(text, "kx1Size");
    out.signature = manifestValue(text, "kx1Signature");
    out.url = feed.baseUrl + out.path;
    out.feed = feed.name;
    // The path must be exactly the name derived from the version: 1.10.234 requires
    // KX1-Engine-Setup-1.10.234.exe. That also ties the download URL, built from the path above,
    // to the announced version.
    if (app != "kx1-engine" || !versionRule(out.version) || out.path != "KX1-Engine-Setup-" + out.version + ".exe" ||
        !base64Of64Bytes(out.sha512) || !sizeRule(out.size))
        return false;
    return verifySignature(signedMessage(app, out.version, out.path, out.size, out.sha512), out.signature);
}

std::string publicKey() {
    return readSetting("Updates", "publickey", KX1_UPDATE_PUBLIC_KEY);
}

// Checks an ECDSA P-256 signature over the SHA-256 of the message. The signature is Base64 of r
// then s, 32 bytes each; the key is 128 lowercase hexadecimal digits, x then y. Malformed input or
// a failed decode or hash gives false, the same answer as a wrong signature.
bool verifySignature(const std::string& message, const std::string& signature) {
    if (!base64Of64Bytes(signature))
        return false;
    std::optional<std::vector<uint8_t>> raw = platform::base64Decode(signature);
    if (!raw || raw->size() != 64)
        return false;

    const std::string key = publicKey();
    if (key.size() != 128)
        return false;
    std::array<uint8_t, 64> point{};
    for (size_t i = 0; i < 64; ++i) {
        int high = hexDigit(key[2 * i]), low = hexDigit(key[2 * i + 1]);
        if (high < 0 || low < 0)
            return false;
        // Two digits make one byte: "1f" gives 1 * 16 + 15 = 31.
        point[i] = static_cast<uint8_t>(high * 16 + low);
    }

    std::optional<std::vector<uint8_t>> digest = platform::hashBytes(platform::HashKind::Sha256, message);
    if (!digest || digest->size() != 32)
        return false;

    std::array<uint8_t, 32> x{}, y{}, d{}, r{}, s{};
    // The length checks above guarantee 64 bytes of key, 64 of signature and 32 of digest, which
    // these fixed-size copies rely on.
    std::copy(point.begin(), point.begin() + 32, x.begin());
    std::copy(point.begin() + 32, point.end(), y.begin());
    std::copy(digest->begin(), digest->end(), d.begin());
    std::copy(raw->begin(), raw->begin() + 32, r.begin());
    std::copy(raw->begin() + 32, raw->end(), s.begin());
    return platform::verifyEcdsaP256(x, y, d, r, s);
}

// Splits at the dots, so "1.10.234" becomes 1, 10, 234. An empty string gives no parts at all.
std::vector<int32_t> versionParts(const std::string& version) {
    std::vector<int32_t> parts;
    std::istringstream in(version);
    std::string part;
    while (std::getline(in, part, '.'))
        parts.push_back(versionNumber(part));
    return parts;
}

// Compares part by part as numbers, so 1.10.0 is newer than 1.9.5 although it sorts lower as text.
// A missing part counts as 0, which makes 1.2 and 1.2.0 equal; equal versions are not newer.
bool isNewer(const std::string& a, const std::string& b) {
    std::vector<int32_t> pa = versionParts(a), pb = versionParts(b);
    size_t n = std::max(pa.size(), pb.size());
    for (size_t i = 0; i < n; ++i) {
        int32_t x = i < pa.size() ? pa[i] : 0;
        int32_t y = i < pb.size() ? pb[i] : 0;
        if (x != y)
            return x > y;
    }
    return false;
}

bool readFeeds(Release& out) {
    return readFeeds(feeds(), out);
}

// Asks each feed in turn and keeps the newest release that passes readManifest(). A feed that
// fails is logged and skipped, so one unreachable server doesn't hide an offer from another. `out`
// is left untouched when no feed has a valid release.
bool readFeeds(const std::vector<Feed>& list, Release& out) {
    bool found = false;
    Release best;
    for (const Feed& feed : list) {
        std::string body, error;
        if (!httpGet(feed.baseUrl + feed.manifest, &body, nullptr, error, 0, {})) {
            SDL_Log("[Updater] %s: %s", feed.name.c_str(), error.c_str());
            continue;
        }
        Release release;
        if (!readManifest(body, feed, release)) {
            SDL_Log("[Updater] %s: latest.yml is invalid or its update signature is not trusted", feed.name.c_str());
            continue;
        }
        SDL_Log("[Updater] %s offers %s", feed.name.c_str(), release.version.c_str());
        // Strictly newer is required to replace the best so far, so the earlier feed wins when two
        // offer the same version.
        if (!found || isNewer(release.version, best.version)) {
            best = release;
            found = true;
        }
    }
    if (found)
        out = best;
    return found;
}

} // namespace Updater

} // namespace kx1
