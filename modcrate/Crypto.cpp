// Hashes, HMAC, random bytes, hex and Base64 texts and the catalogue's ECDSA check, through libcrypto. A
// failure of the crypto library is always reported: no digest or nonce ever falls back to zeros.

#include "ModCrateLib.h"

#include <openssl/bn.h>
#include <openssl/core_names.h>
#include <openssl/ec.h>
#include <openssl/evp.h>
#include <openssl/hmac.h>
#include <openssl/param_build.h>
#include <openssl/rand.h>

#include <memory>

namespace kx1 {

namespace modcrate {

namespace {

// Both cases of a to f are accepted. The -1 for any other character lets fromHex() test a whole
// pair by its sign.
int hexDigit(char c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// Takes the standard alphabet only, so '-' and '_' give -1. Padding and white space give -1 as
// well, which is why base64Decode() deals with them before it asks here.
int base64Value(char c) {
    if (c >= 'A' && c <= 'Z')
        return c - 'A';
    if (c >= 'a' && c <= 'z')
        return c - 'a' + 26;
    if (c >= '0' && c <= '9')
        return c - '0' + 52;
    if (c == '+')
        return 62;
    if (c == '/')
        return 63;
    return -1;
}

// The free function is part of the type, so a handle stores nothing beside its pointer and can't
// be paired with the wrong free call at run time.
template <class T, void (*Free)(T*)> struct Deleter {
    void operator()(T* p) const { Free(p); }
};
using PkeyPtr = std::unique_ptr<EVP_PKEY, Deleter<EVP_PKEY, EVP_PKEY_free>>;
using PkeyCtxPtr = std::unique_ptr<EVP_PKEY_CTX, Deleter<EVP_PKEY_CTX, EVP_PKEY_CTX_free>>;
using SigPtr = std::unique_ptr<ECDSA_SIG, Deleter<ECDSA_SIG, ECDSA_SIG_free>>;
using ParamBldPtr = std::unique_ptr<OSSL_PARAM_BLD, Deleter<OSSL_PARAM_BLD, OSSL_PARAM_BLD_free>>;
using ParamPtr = std::unique_ptr<OSSL_PARAM, Deleter<OSSL_PARAM, OSSL_PARAM_free>>;

// The P-256 public key of the uncompressed point 04 || X || Y.
PkeyPtr publicKey(const std::string& xy) {
    // The builder keeps a pointer to these bytes instead of a copy, so the string must live until
    // OSSL_PARAM_BLD_to_param() has run. A temporary passed to the push call would dangle.
    const std::string point = std::string(1, '\x04') + xy;
    ParamBldPtr build(OSSL_PARAM_BLD_new());
    if (!build || !OSSL_PARAM_BLD_push_utf8_string(build.get(), OSSL_PKEY_PARAM_GROUP_NAME, "prime256v1", 0) ||
        !OSSL_PARAM_BLD_push_octet_string(build.get(), OSSL_PKEY_PARAM_PUB_KEY, point.data(), point.size()))
        return {};
    ParamPtr params(OSSL_PARAM_BLD_to_param(build.get()));
    PkeyCtxPtr ctx(EVP_PKEY_CTX_new_from_name(nullptr, "EC", nullptr));
    EVP_PKEY* key = nullptr;
    if (!params || !ctx || EVP_PKEY_fromdata_init(ctx.get()) != 1 ||
        EVP_PKEY_fromdata(ctx.get(), &key, EVP_PKEY_PUBLIC_KEY, params.get()) != 1)
        return {};
    return PkeyPtr(key);
}

} // namespace

// High half first, in lower case: byte 0xA7 gives "a7". The case matters, as these texts are
// signed and are compared as strings with the catalogue's hashes.
std::string toHex(const unsigned char* bytes, size_t length) {
    static const char digits[] = "0123456789abcdef";
    std::string out;
    out.reserve(length * 2);
    for (size_t i = 0; i < length; ++i) {
        out.push_back(digits[bytes[i] >> 4]);
        out.push_back(digits[bytes[i] & 15]);
    }
    return out;
}

std::string toHex(const std::string& bytes) {
    return toHex(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size());
}

// On failure `bytes` may hold the pairs read so far: "4fz0" leaves one byte and returns false. An
// empty text succeeds with no bytes, so callers check the length they need.
bool fromHex(const std::string& text, std::string& bytes) {
    bytes.clear();
    if (text.size() % 2)
        return false;
    for (size_t i = 0; i < text.size(); i += 2) {
        const int hi = hexDigit(text[i]), lo = hexDigit(text[i + 1]);
        if (hi < 0 || lo < 0)
            return false;
        bytes.push_back(static_cast<char>(hi * 16 + lo));
    }
    return true;
}

// With a key this is HMAC-SHA-256, with a null key the plain SHA-256. `out` counts only when the
// result is true.
bool sha256(const void* data, size_t length, const void* key, size_t keyLength, unsigned char out[32]) {
    // Stands in for a null `data`, so the library gets a real address; with a length of 0 the byte
    // is not read.
    static const unsigned char none = 0;
    if (!data)
        data = &none;
    unsigned int size = 0;
    if (key) {
        if (!HMAC(EVP_sha256(), key, static_cast<int>(keyLength), static_cast<const unsigned char*>(data), length, out,
                  &size))
            return false;
    } else if (EVP_Digest(data, length, out, &size, EVP_sha256(), nullptr) != 1) {
        return false;
    }
    return size == 32;
}

// RAND_bytes() reports failure as 0 or -1, so only 1 counts; after a false the buffer must not be
// used.
bool randomBytes(unsigned char* out, size_t length) {
    return RAND_bytes(out, static_cast<int>(length)) == 1;
}

// White space is skipped anywhere, but padding is required. Example: "TWE=" gives the values 19,
// 22, 4 and 0, joined to 5071104; its top bytes are 77 and 97, "Ma", and the one padding sign
// drops the third.
bool base64Decode(const std::string& text, std::string& bytes) {
    bytes.clear();
    int group[4];
    int filled = 0;
    int padding = 0;
    for (char c : text) {
        if (c == ' ' || c == '\t' || c == '\r' || c == '\n')
            continue;
        if (padding && c != '=')
            return false; // nothing but padding after padding
        int v;
        if (c == '=') {
            // One byte needs two characters, so padding can stand only third or fourth in a group:
            // "T===" is refused.
            if (filled < 2)
                return false;
            ++padding;
            v = 0;
        } else if ((v = base64Value(c)) < 0) {
            return false;
        }
        group[filled++] = v;
        if (filled == 4) {
            const unsigned value = (unsigned(group[0]) << 18) | (unsigned(group[1]) << 12) | (unsigned(group[2]) << 6) |
                                   unsigned(group[3]);
            bytes.push_back(static_cast<char>(value >> 16));
            if (padding < 2)
                bytes.push_back(static_cast<char>((value >> 8) & 255));
            if (padding < 1)
                bytes.push_back(static_cast<char>(value & 255));
            filled = 0;
            // From here another '=' fails because its group is empty, and any other character
            // fails the padding check at the top of the loop.
            if (padding)
                padding = 3; // the text must end here
        }
    }
    // A cut group such as "TWE" fails here.
    return filled == 0;
}

// The signature is Base64 of 64 bytes, r then s; the key is 128 hex digits, X then Y. Any step
// that fails gives false, the same as a signature that doesn't match.
bool verifyEcdsaP256(const std::string& text, const std::string& signature, const std::string& publicKeyHex) {
    std::string raw, xy;
    if (!base64Decode(signature, raw) || raw.size() != 64)
        return false;
    if (!fromHex(publicKeyHex, xy) || xy.size() != 64)
        return false;
    PkeyPtr key = publicKey(xy);
    if (!key)
        return false;
    unsigned char digest[32];
    if (!sha256(text.data(), text.size(), nullptr, 0, digest))
        return false;

    SigPtr sig(ECDSA_SIG_new());
    if (!sig)
        return false;
    const auto* r = reinterpret_cast<const unsigned char*>(raw.data());
    // Both halves are 32-byte big-endian numbers. EVP_PKEY_verify() wants them as a DER structure,
    // hence the way through ECDSA_SIG.
    BIGNUM* bnR = BN_bin2bn(r, 32, nullptr);
    BIGNUM* bnS = BN_bin2bn(r + 32, 32, nullptr);
    // ECDSA_SIG_set0() takes over both numbers only when it succeeds. Until then they are freed by
    // hand, and BN_free() accepts null; afterwards `sig` frees them.
    if (!bnR || !bnS || ECDSA_SIG_set0(sig.get(), bnR, bnS) != 1) {
        BN_free(bnR);
        BN_free(bnS);
        return false;
    }
    // A null pointer makes i2d_ECDSA_SIG() allocate the buffer itself, which derHold then frees.
    unsigned char* der = nullptr;
    const int derLength = i2d_ECDSA_SIG(sig.get(), &der);
    if (derLength <= 0)
        return false;
    std::unique_ptr<unsigned char, void (*)(unsigned char*)> derHold(der, [](unsigned char* p) { OPENSSL_free(p); });

    PkeyCtxPtr ctx(EVP_PKEY_CTX_new(key.get(), nullptr));
    // A mismatch gives 0 and an error may give a negative number, so the result is compared with 1
    // and not used as a truth value.
    return ctx && EVP_PKEY_verify_init(ctx.get()) == 1 &&
           EVP_PKEY_verify(ctx.get(), der, static_cast<size_t>(derLength), digest, sizeof digest) == 1;
}

} // namespace modcrate

} // namespace kx1
