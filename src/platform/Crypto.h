#pragma once
// Hashes, Base64 and signature checks through libcrypto. A failure of the library is reported as a failure,
// never as a value that looks like a result.

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kx1 {

namespace platform {

// Starts libcrypto once, without its clean-up at exit: a worker thread may still be using it (a download, a
// hash) while the process ends. Every function here calls it; so does the HTTPS client before its library.
void startCrypto();

enum class HashKind { Sha256, Sha512 };

// A running hash over bytes given in pieces.
class Hasher {
public:
    explicit Hasher(HashKind kind);
    ~Hasher();
    Hasher(const Hasher&) = delete;
    Hasher& operator=(const Hasher&) = delete;

    // False once anything failed (also when the library could not start the hash).
    bool ok() const { return ok_; }
    void update(const void* data, size_t size);
    // The digest (32 or 64 bytes); nullopt when any step failed. The hasher is spent afterwards.
    std::optional<std::vector<uint8_t>> finish();

private:
    struct Context;
    std::unique_ptr<Context> context_;
    bool ok_ = false;
};

// The digest of the bytes, or nullopt when the library failed.
std::optional<std::vector<uint8_t>> hashBytes(HashKind kind, std::string_view bytes);

// Standard Base64 with padding and without line breaks.
std::string base64Encode(const void* data, size_t size);
// Decodes standard Base64 with its padding; nullopt for any character outside the alphabet, a length that is
// not a multiple of four or padding anywhere but at the end.
std::optional<std::vector<uint8_t>> base64Decode(std::string_view text);

// True when (r, s), each 32 bytes big-endian, is a valid ECDSA P-256 signature of the 32-byte digest under
// the public key (x, y), each 32 bytes big-endian. Any failure, an invalid key included, gives false.
bool verifyEcdsaP256(const std::array<uint8_t, 32>& x, const std::array<uint8_t, 32>& y,
                     const std::array<uint8_t, 32>& digest, const std::array<uint8_t, 32>& r,
                     const std::array<uint8_t, 32>& s);

} // namespace platform

} // namespace kx1
