// Hashes, Base64 and ECDSA P-256 verification through libcrypto.

#include "platform/Crypto.h"

#include "../updates/UpdateFixtures.h"

#include <gtest/gtest.h>

namespace kx1 {

namespace {

// Writes two lowercase digits per byte, the form of the expected digests. The zero padding
// matters: 0x0a must give "0a", not "a". The buffer holds two digits and the terminator.
std::string hexOf(const std::vector<uint8_t>& bytes) {
    std::string out;
    char digits[3];
    for (uint8_t b : bytes) {
        std::snprintf(digits, sizeof digits, "%02x", b);
        out += digits;
    }
    return out;
}

// Copies 32 bytes starting at from. The length is not checked here, so the caller must pass at
// least from + 32 bytes.
std::array<uint8_t, 32> half(const std::vector<uint8_t>& bytes, size_t from) {
    std::array<uint8_t, 32> out{};
    std::copy(bytes.begin() + static_cast<long>(from), bytes.begin() + static_cast<long>(from) + 32, out.begin());
    return out;
}

// Reads digits in pairs, so "0aff" gives 0x0a, 0xff, and an odd last digit is dropped. Comparing i
// + 1 with the size also keeps an empty string out of the loop.
std::vector<uint8_t> fromHex(const std::string& hex) {
    std::vector<uint8_t> out;
    for (size_t i = 0; i + 1 < hex.size(); i += 2)
        out.push_back(static_cast<uint8_t>(std::stoi(hex.substr(i, 2), nullptr, 16)));
    return out;
}

TEST(Crypto, HashesOfKnownTexts) {
    EXPECT_EQ(hexOf(*platform::hashBytes(platform::HashKind::Sha256, "abc")),
              "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
    EXPECT_EQ(hexOf(*platform::hashBytes(platform::HashKind::Sha512, "abc")),
              "ddaf35a193617abacc417349ae20413112e6fa4e89a97ea20a9eeee64b55d39a2192992a274fc1a836ba3c23a3feebbd454d4423"
              "643ce80e2a9ac94fa54ca49f");
    // In pieces, the same as at once.
    platform::Hasher hasher(platform::HashKind::Sha512);
    hasher.update("a", 1);
    hasher.update("bc", 2);
    EXPECT_EQ(*hasher.finish(), *platform::hashBytes(platform::HashKind::Sha512, "abc"));
    // Finishing uses the hasher up: a second call yields no digest.
    EXPECT_FALSE(hasher.finish());
}

TEST(Crypto, Base64IsStrict) {
    EXPECT_EQ(platform::base64Encode("", 0), "");
    EXPECT_EQ(platform::base64Encode("f", 1), "Zg==");
    EXPECT_EQ(platform::base64Encode("foob", 4), "Zm9vYg==");
    EXPECT_EQ(platform::base64Encode("foobar", 6), "Zm9vYmFy");
    auto text = [](const std::optional<std::vector<uint8_t>>& b) {
        return b ? std::string(b->begin(), b->end()) : std::string("<none>");
    };
    EXPECT_EQ(text(platform::base64Decode("Zm9vYg==")), "foob");
    EXPECT_EQ(text(platform::base64Decode("Zm9vYmE=")), "fooba");
    EXPECT_EQ(text(platform::base64Decode("")), "");
    // Each entry is "Zm9vYg==" with one defect: a missing pad, a space, a pad in the middle, data
    // after a pad, a line break, and a character of the URL-safe alphabet.
    for (const char* bad : {"Zm9vYg=", "Zm9v Yg==", "Zm=vYg==", "Zm9vYg=A", "Zm9v\nYg==", "Zm9-Yg=="})
        EXPECT_FALSE(platform::base64Decode(bad)) << bad;
}

TEST(Crypto, EcdsaP256VerifiesOnlyTheSignedDigestUnderItsKey) {
    updatetest::SigningKey key;
    // The key is the bare x and y coordinates, 32 bytes each, without a leading format byte.
    const std::vector<uint8_t> point = fromHex(key.publicHex());
    ASSERT_EQ(point.size(), 64u);
    const std::vector<uint8_t> signature = *platform::base64Decode(key.sign("message"));
    const std::vector<uint8_t> digest = *platform::hashBytes(platform::HashKind::Sha256, "message");
    const auto x = half(point, 0), y = half(point, 32), d = half(digest, 0);
    // The decoded signature is read as r followed by s, 32 bytes each, not as a DER structure.
    const auto r = half(signature, 0), s = half(signature, 32);
    EXPECT_TRUE(platform::verifyEcdsaP256(x, y, d, r, s));

    const auto other = half(*platform::hashBytes(platform::HashKind::Sha256, "other"), 0);
    EXPECT_FALSE(platform::verifyEcdsaP256(x, y, other, r, s));
    EXPECT_FALSE(platform::verifyEcdsaP256(x, y, d, s, r));
    auto offCurve = y;
    // For a given x the curve has at most two y values, y and its negative, so changing one bit of
    // y leaves a point that is not on the curve.
    offCurve[31] ^= 1;
    EXPECT_FALSE(platform::verifyEcdsaP256(x, offCurve, d, r, s));
    // Zero is outside the range ECDSA allows for r and s, which starts at 1.
    EXPECT_FALSE(platform::verifyEcdsaP256(x, y, d, {}, {}));
}

} // namespace

} // namespace kx1
