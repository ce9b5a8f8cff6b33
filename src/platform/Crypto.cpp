/*
 * Wraps libcrypto for hashing, Base64 and checking P-256 signatures. A Hasher carries one digest
 * context from its constructor through update to finish, and its ok_ flag makes the later steps do
 * nothing once one has failed; hashBytes is that sequence for a single buffer. The Base64
 * functions work around the int lengths and padding rules of the EVP block calls. verifyEcdsaP256
 * builds a key and a signature object from raw numbers, and each step runs only if the one before
 * it succeeded.
 */
#include "platform/Crypto.h"

#include <openssl/core_names.h>
#include <openssl/crypto.h>
#include <openssl/ec.h>
#include <openssl/evp.h>
#include <openssl/param_build.h>

#include <algorithm>
#include <mutex>

namespace kx1 {

namespace platform {

void startCrypto() {
    static std::once_flag once;
    std::call_once(once, [] { OPENSSL_init_crypto(OPENSSL_INIT_NO_ATEXIT, nullptr); });
}

struct Hasher::Context {
    EVP_MD_CTX* md = nullptr;
    ~Context() { EVP_MD_CTX_free(md); }
};

Hasher::Hasher(HashKind kind) : context_(std::make_unique<Context>()) {
    startCrypto();
    context_->md = EVP_MD_CTX_new();
    const EVP_MD* md = kind == HashKind::Sha256 ? EVP_sha256() : EVP_sha512();
    ok_ = context_->md && md && EVP_DigestInit_ex(context_->md, md, nullptr) == 1;
}

// Defined here because unique_ptr needs the complete Context to delete it, and the header only
// declares that type.
Hasher::~Hasher() = default;

void Hasher::update(const void* data, size_t size) {
    // An empty piece is skipped, so a null pointer with size 0 doesn't reach the library and
    // leaves ok_ as it was.
    if (ok_ && size > 0)
        ok_ = EVP_DigestUpdate(context_->md, data, size) == 1;
}

std::optional<std::vector<uint8_t>> Hasher::finish() {
    if (!ok_)
        return std::nullopt;
    // Cleared before the digest is taken, so a second finish gives nullopt and a later update is
    // ignored.
    ok_ = false;
    // Sized for the largest digest, then cut to the size the library reports: 32 bytes for
    // SHA-256, 64 for SHA-512.
    std::vector<uint8_t> digest(EVP_MAX_MD_SIZE);
    unsigned size = 0;
    if (EVP_DigestFinal_ex(context_->md, digest.data(), &size) != 1)
        return std::nullopt;
    digest.resize(size);
    return digest;
}

std::optional<std::vector<uint8_t>> hashBytes(HashKind kind, std::string_view bytes) {
    Hasher hasher(kind);
    hasher.update(bytes.data(), bytes.size());
    return hasher.finish();
}

std::string base64Encode(const void* data, size_t size) {
    startCrypto();
    // Four characters for each started group of three bytes, plus one for the NUL that
    // EVP_EncodeBlock writes. For 4 bytes that is 4 * 2 + 1 = 9, cut to 8 at the end.
    std::string out(4 * ((size + 2) / 3) + 1, '\0');
    // EVP_EncodeBlock takes an int length: encode in pieces of a multiple of three bytes.
    const auto* in = static_cast<const unsigned char*>(data);
    size_t written = 0;
    // A piece that were not a multiple of three would get padding in the middle of the text; this
    // way only the last piece can.
    constexpr size_t kPiece = 3 * (1u << 20);
    for (size_t done = 0; done < size; done += kPiece) {
        size_t n = std::min(kPiece, size - done);
        // The returned count leaves out the NUL, so the next piece starts on top of it.
        written += static_cast<size_t>(
            EVP_EncodeBlock(reinterpret_cast<unsigned char*>(out.data()) + written, in + done, static_cast<int>(n)));
    }
    out.resize(written);
    return out;
}

std::optional<std::vector<uint8_t>> base64Decode(std::string_view text) {
    // The upper limit also keeps the length within the int that EVP_DecodeBlock takes.
    if (text.size() % 4 != 0 || text.size() > (1u << 30))
        return std::nullopt;
    size_t padding = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        bool letter =
            (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '+' || c == '/';
        if (c == '=') {
            // Only the last one or two characters may be padding.
            if (i + 2 < text.size())
                return std::nullopt;
            ++padding;
        } else if (!letter || padding > 0) {
            // Refuses a letter after padding as well: "QQ=A" passes the position check at its '='
            // but stops at the 'A'.
            return std::nullopt;
        }
    }
    startCrypto();
    std::vector<uint8_t> out(text.size() / 4 * 3);
    if (text.empty())
        return out;
    int n =
        EVP_DecodeBlock(out.data(), reinterpret_cast<const unsigned char*>(text.data()), static_cast<int>(text.size()));
    // EVP_DecodeBlock counts padding as decoded zero bytes, so a good result fills the whole
    // buffer. "QQ==" gives 3 here, and taking off the 2 padding characters leaves 1 byte.
    if (n < 0 || static_cast<size_t>(n) != out.size())
        return std::nullopt;
    out.resize(out.size() - padding);
    return out;
}

bool verifyEcdsaP256(const std::array<uint8_t, 32>& x, const std::array<uint8_t, 32>& y,
                     const std::array<uint8_t, 32>& digest, const std::array<uint8_t, 32>& r,
                     const std::array<uint8_t, 32>& s) {
    startCrypto();
    // The public key as an uncompressed point: 0x04, X, Y.
    unsigned char point[65];
    point[0] = 0x04;
    std::copy(x.begin(), x.end(), point + 1);
    std::copy(y.begin(), y.end(), point + 33);

    bool valid = false;
    // Everything released at the end starts as null, and the free functions accept null, so a
    // failure at any step can fall through to the one clean-up block.
    OSSL_PARAM_BLD* build = OSSL_PARAM_BLD_new();
    OSSL_PARAM* params = nullptr;
    EVP_PKEY_CTX* keyContext = nullptr;
    EVP_PKEY* key = nullptr;
    EVP_PKEY_CTX* verifyContext = nullptr;
    ECDSA_SIG* signature = nullptr;
    BIGNUM* rn = BN_bin2bn(r.data(), static_cast<int>(r.size()), nullptr);
    BIGNUM* sn = BN_bin2bn(s.data(), static_cast<int>(s.size()), nullptr);
    unsigned char* der = nullptr;
    int derSize = 0;

    if (build && OSSL_PARAM_BLD_push_utf8_string(build, OSSL_PKEY_PARAM_GROUP_NAME, "prime256v1", 0) == 1 &&
        OSSL_PARAM_BLD_push_octet_string(build, OSSL_PKEY_PARAM_PUB_KEY, point, sizeof point) == 1)
        params = OSSL_PARAM_BLD_to_param(build);
    if (params)
        keyContext = EVP_PKEY_CTX_new_from_name(nullptr, "EC", nullptr);
    if (keyContext && EVP_PKEY_fromdata_init(keyContext) == 1 &&
        EVP_PKEY_fromdata(keyContext, &key, EVP_PKEY_PUBLIC_KEY, params) == 1)
        verifyContext = EVP_PKEY_CTX_new_from_pkey(nullptr, key, nullptr);
    // A point off the curve is refused here rather than trusted by accident.
    bool keyValid = verifyContext && EVP_PKEY_public_check(verifyContext) == 1;
    // ECDSA_SIG_set0 takes over both numbers only when it succeeds. On failure rn and sn still
    // belong to this function and are freed below.
    if (keyValid && rn && sn && (signature = ECDSA_SIG_new()) != nullptr && ECDSA_SIG_set0(signature, rn, sn) == 1) {
        rn = sn = nullptr; // owned by the signature now
        // EVP_PKEY_verify expects the signature in DER form, not as raw r and s. With der null,
        // the call allocates the buffer itself.
        derSize = i2d_ECDSA_SIG(signature, &der);
    }
    // No hash is set on the context, so the digest is checked as given and not hashed again. Only
    // 1 means a match; 0 and negative errors both give false.
    if (derSize > 0 && EVP_PKEY_verify_init(verifyContext) == 1)
        valid = EVP_PKEY_verify(verifyContext, der, static_cast<size_t>(derSize), digest.data(), digest.size()) == 1;

    OPENSSL_free(der);
    ECDSA_SIG_free(signature);
    BN_free(rn);
    BN_free(sn);
    EVP_PKEY_CTX_free(verifyContext);
    EVP_PKEY_free(key);
    EVP_PKEY_CTX_free(keyContext);
    OSSL_PARAM_free(params);
    OSSL_PARAM_BLD_free(build);
    return valid;
}

} // namespace platform

} // namespace kx1
