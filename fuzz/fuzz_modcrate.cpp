// The mod repository client library reads what the network sends: the catalogue and its signature, the
// addresses the service answers with, and hex and Base64 texts. The first byte picks the reader; the rest,
// split at zero bytes, gives its arguments.
//
// Seeds (corpus/fuzz_modcrate): a catalogue with its signature and public key as the catalogue signer
// makes them, the same catalogue for the part lookup, addresses with and without ports and paths, hex keys
// and Base64 texts with padding and line breaks.

#include "FuzzInput.h"
#include "ModCrateLib.h"
#include "foundation/Json.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

using namespace kx1;
using namespace kx1::modcrate;

using fuzzkit::fields;

namespace {

std::string base64Encode(const std::string& bytes) {
    static const char digits[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    for (size_t i = 0; i < bytes.size(); i += 3) {
        const size_t n = bytes.size() - i < 3 ? bytes.size() - i : 3;
        unsigned v = unsigned(uint8_t(bytes[i])) << 16;
        if (n > 1)
            v |= unsigned(uint8_t(bytes[i + 1])) << 8;
        if (n > 2)
            v |= unsigned(uint8_t(bytes[i + 2]));
        out.push_back(digits[(v >> 18) & 63]);
        out.push_back(digits[(v >> 12) & 63]);
        out.push_back(n > 1 ? digits[(v >> 6) & 63] : '=');
        out.push_back(n > 2 ? digits[v & 63] : '=');
    }
    return out;
}

void checkBase64(const std::string& text) {
    std::string bytes;
    if (!base64Decode(text, bytes))
        return;
    // Every four digits give three bytes less one per padding sign.
    size_t digits = 0, padding = 0;
    for (char c : text)
        if (c == '=')
            ++padding;
        else if (c != ' ' && c != '\t' && c != '\r' && c != '\n')
            ++digits;
    if ((digits + padding) % 4 || bytes.size() != (digits + padding) / 4 * 3 - padding)
        __builtin_trap();
    std::string again;
    if (!base64Decode(base64Encode(bytes), again) || again != bytes)
        __builtin_trap();
}

void checkHex(const std::string& text) {
    std::string bytes;
    const bool read = fromHex(text, bytes);
    bool wellFormed = text.size() % 2 == 0;
    std::string lower;
    for (char c : text) {
        const bool digit = (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
        wellFormed = wellFormed && digit;
        lower.push_back(c >= 'A' && c <= 'F' ? char(c - 'A' + 'a') : c);
    }
    if (read != wellFormed || (read && toHex(bytes) != lower))
        __builtin_trap();
}

void checkUrl(const std::string& url) {
    HttpsUrl parsed;
    if (!parseHttpsUrl(url, parsed))
        return;
    if (url.compare(0, 8, "https://") != 0 || parsed.host.empty() || parsed.port == 0 ||
        parsed.host.find_first_of("/:") != std::string::npos || parsed.path.empty() || parsed.path[0] != '/')
        __builtin_trap();
}

void checkJsonString(const std::string& text) {
    const std::string quoted = jsonString(text);
    if (quoted.size() < 2 || quoted.front() != '"' || quoted.back() != '"')
        __builtin_trap();
    for (char c : quoted)
        if (static_cast<unsigned char>(c) < 0x20)
            __builtin_trap();
    // Plain ASCII reads back as it was.
    for (char c : text)
        if (static_cast<unsigned char>(c) >= 0x80)
            return;
    const Json back = Json::parse(quoted);
    if (back.kind != 3 || back.text != text)
        __builtin_trap();
}

void checkSignature(const std::string& text, const std::string& signature, const std::string& key) {
    if (verifyEcdsaP256(text, signature, key) && verifyEcdsaP256(text + " ", signature, key))
        __builtin_trap(); // one signature cannot fit two texts
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0)
        return 0;
    const uint8_t pick = data[0] % 6;
    const std::vector<std::string> f = fields(data + 1, size - 1, 3);
    switch (pick) {
    case 0:
        checkBase64(f[0]);
        break;
    case 1:
        checkHex(f[0]);
        break;
    case 2:
        checkUrl(f[0]);
        break;
    case 3:
        checkJsonString(f[0]);
        break;
    case 4:
        checkSignature(f[0], f[1], f[2]);
        break;
    default: {
        const Wanted w = findPart(f[0], f[1], f[2]);
        // What it answers comes from the catalogue, or is the mod's id.
        if (w.folder.size() > f[0].size() + f[1].size() || w.version.size() > f[0].size() ||
            w.sha256.size() > f[0].size())
            __builtin_trap();
        break;
    }
    }
    return 0;
}
