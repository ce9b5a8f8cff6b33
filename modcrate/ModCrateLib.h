#pragma once
// The inside of the mod repository client library: its state, the signed HTTPS requests, the catalogue and
// its signature, and the install of one part. Only the four functions of Exports.cpp leave the library.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>

namespace kx1 {

namespace modcrate {

// The progress callback of kx1mr_install: user pointer, bytes received so far, expected total.
using ProgressFn = void (*)(void* user, int64_t done, int64_t total);

// The one last-error text of the library, and the last verified catalogue.
void setLastError(const std::string& text);
std::string lastError();
std::string cachedCatalogue();
void storeCatalogue(const std::string& text);

// Texts for the player.
inline constexpr const char* kAddressWrong = "The mod repository's address isn't right.";
inline constexpr const char* kUnreachable = "The mod repository couldn't be reached.";
inline constexpr const char* kOffline = "The mod repository couldn't be reached (is the PC online?).";
#ifdef _WIN32
inline constexpr const char* kNoKey =
    "This install has no mod repository key: reinstall the game (setup.exe) to make one.";
#else
// No installer makes the key on Linux: the player is told where it goes and how mods still come in.
inline constexpr const char* kNoKey =
    "No mod repository key here (modcrate.key beside libmodcrate.so, made by the Windows installer): add mods "
    "with \"Add a mod...\" or the mods folder instead.";
#endif
inline constexpr const char* kRefused = "The mod repository didn't accept this copy of the game.";

// Settings of the library. The service's base address and the authorities a TLS peer must chain to have
// build-time values that the environment may replace (KX1_MODCRATE_SERVICE, KX1_MODCRATE_CA_FILE); so has
// the catalogue's public key (KX1_MODCRATE_CATALOGUE_KEY, 128 hex digits). The request-signing key is never
// built in: it is read from "modcrate-signing.key" beside the library, placed there by the installer.
std::string serviceBase();
std::string caFile();
std::string cataloguePublicKeyHex();

// Hex digits and bytes. `toHex` writes two lower-case digits per byte; `fromHex` reads pairs of either case
// and fails on anything else.
std::string toHex(const unsigned char* bytes, size_t length);
std::string toHex(const std::string& bytes);
bool fromHex(const std::string& text, std::string& bytes);

// SHA-256 of the data, or HMAC-SHA-256 with the key when `key` is not null; false when the crypto library
// fails (the digest is then not usable: a failure is never a zero digest).
bool sha256(const void* data, size_t length, const void* key, size_t keyLength, unsigned char out[32]);
// Bytes from the system's random source; false when it fails.
bool randomBytes(unsigned char* out, size_t length);
// Standard Base64 (blanks and line ends between groups skipped); false for anything else.
bool base64Decode(const std::string& text, std::string& bytes);
// The signature (Base64 of r then s, 32 bytes each) over the SHA-256 of the text checks against the public
// key (X then Y as 128 hex digits). Any failure refuses.
bool verifyEcdsaP256(const std::string& text, const std::string& signature, const std::string& publicKeyHex);

// The folder that holds the library file.
std::filesystem::path moduleFolder();
// A key file's first line as 32 bytes: 64 hex digits, carriage returns, line feeds and blanks at its end
// ignored; false for a missing file or any other content.
bool readKeyFile(const std::filesystem::path& path, std::string& key);
// The install id: the first 16 bytes of the SHA-256 of the install key, as hex; false with lastError set.
bool installId(std::string& out);

struct HttpsUrl {
    std::string host;
    uint16_t port = 443;
    std::string path;
};
// "https://" (lower case), a host, an optional ":" port of 1 to 65535, an optional path ("/" without one).
bool parseHttpsUrl(const std::string& url, HttpsUrl& out);

struct DownloadProgress {
    ProgressFn callback = nullptr;
    void* user = nullptr;
    int64_t total = 0; // also the file's cap: a download past it is stopped
};

// Caps of an answer held in memory, of the pieces read, and the time-outs.
inline constexpr size_t kTextCap = 64u << 20;
inline constexpr size_t kPiece = 64u << 10;
inline constexpr long kConnectSeconds = 60;
inline constexpr long kStallSeconds = 30;

// One blocking request: the HTTP status of the answer (0 when it can't be read), or -1 with lastError set
// when no answer came. A text answer goes to `response` (up to kTextCap and one piece); with `file`, a 200
// answer is streamed into that file (emptied first) and any other answer leaves it untouched.
int httpsRequest(const std::string& method, const std::string& url, const std::string& body, bool sign,
                 std::string* response, const std::filesystem::path* file, const DownloadProgress* progress);

// The catalogue fetch: the verified text, or false with lastError set (the cache keeps its text).
bool fetchCatalogue(std::string& text);

// 1 to 127 bytes, neither "." nor "..", none of / \ : * ? < > | and the double quote.
bool isPlainName(const std::string& name);
// SHA-256 of a file's bytes as 64 lower-case hex digits; empty when the file can't be read or the hash
// fails, so that a failure never matches a catalogue's hash.
std::string fileSha256(const std::filesystem::path& path);
// A catalogue number as a byte count: cut toward zero; NaN, infinities and values outside the signed 64-bit
// range count as absent (0).
int64_t wholeNumber(double value);
// The text as a JSON string, quotes included: the double quote, the backslash and control bytes escaped.
std::string jsonString(const std::string& text);

// What the last verified catalogue says of one part: the mod's folder and version, the part's size and hash;
// empty fields when the catalogue does not list it.
struct Wanted {
    std::string folder;
    std::string version;
    int64_t size = 0;
    std::string sha256;
};
Wanted findPart(const std::string& catalogue, const std::string& modId, const std::string& partId);

int install(const char* modId, const char* partId, const char* modsFolder, ProgressFn progress, void* user);

} // namespace modcrate

} // namespace kx1
