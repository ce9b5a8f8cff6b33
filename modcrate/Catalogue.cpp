// The catalogue fetch: a signed GET, the catalogue text and its signature out of the answer, and the ECDSA
// check against the built-in public key. Only a text whose signature checks is ever accepted.

#include "ModCrateLib.h"
#include "foundation/Json.h"

namespace kx1 {

namespace modcrate {

namespace {

constexpr int kString = 3;
constexpr const char* kUnsigned = "The mod repository's list isn't signed right: nothing was taken from it.";

} // namespace

bool fetchCatalogue(std::string& text) {
    std::string answer;
    const int status = httpsRequest("GET", serviceBase() + "/mods", "", true, &answer, nullptr, nullptr);
    if (status == 200) {
        const Json root = Json::parse(answer);
        const Json& catalogue = root["catalogue"];
        const Json& signature = root["signature"];
        const std::string catalogueText = catalogue.kind == kString ? catalogue.text : std::string();
        const std::string signatureText = signature.kind == kString ? signature.text : std::string();
        // An answer without a signature is not taken: anyone between here and the service could have written
        // it. The cache keeps the last verified list.
        if (signatureText.empty() || catalogueText.empty() ||
            !verifyEcdsaP256(catalogueText, signatureText, cataloguePublicKeyHex())) {
            setLastError(kUnsigned);
            return false;
        }
        text = catalogueText;
        return true;
    }
    if (status == 401)
        setLastError(kRefused);
    else if (status > 0)
        setLastError("The mod repository answered " + std::to_string(status) + ".");
    return false;
}

} // namespace modcrate

} // namespace kx1
