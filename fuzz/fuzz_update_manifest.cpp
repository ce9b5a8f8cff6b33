// Update manifests come from the network: the manifest reader with its rules and the signature check, the
// Base64 reader and the version comparison all take any bytes.

#include "platform/Crypto.h"
#include "updates/Updater.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

using namespace kx1;

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    // The program's built-in key; no settings file is read.
    setenv("KX1_CONFIG_PATH", "/dev/null", 1);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    Updater::Release release;
    volatile bool accepted = Updater::readManifest(text, {"fuzz", "https://127.0.0.1/", "latest.yml"}, release);
    if (accepted && release.url != "https://127.0.0.1/" + release.path)
        __builtin_trap();

    // The text split at its first line feed: a message and a signature.
    const size_t cut = text.find('\n');
    const std::string message = text.substr(0, cut);
    const std::string signature = cut == std::string::npos ? std::string() : text.substr(cut + 1);
    volatile bool verified = Updater::verifySignature(message, signature);
    if (auto raw = platform::base64Decode(signature); raw && raw->size() > signature.size() / 4 * 3)
        __builtin_trap();

    volatile bool newer = Updater::isNewer(message, signature);
    if (newer && Updater::isNewer(signature, message))
        __builtin_trap();
    (void)accepted;
    (void)verified;
    return 0;
}
