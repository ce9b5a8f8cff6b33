#include "save/SaveGame.h"

namespace kx1 {

namespace SaveGame {

// Whole zoos are not written yet.
bool save(const std::string&, World&, ZooSim&, UiGameScreen&, const std::string&) {
    return false;
}
bool load(const std::string&, World*, ZooSim*, UiGameScreen*) {
    return false;
}
std::string readScenarioOf(const std::string&) {
    return {};
}
bool readFile(const std::string&, std::vector<uint8_t>&, bool) {
    return false;
}
bool readSaveFile(const std::string&, std::vector<uint8_t>&) {
    return false;
}
bool writeFile(const std::string&, const std::vector<uint8_t>&) {
    return false;
}
bool removeFileIfPresent(const std::string&) {
    return false;
}
bool splitCombined(std::vector<uint8_t>&) {
    return false;
}
bool hasEngineFooter(const std::vector<uint8_t>&) {
    return false;
}
bool isOriginalZoo(const std::string&) {
    return false;
}
uint32_t crc32Of(const uint8_t*, size_t) {
    return 0;
}

} // namespace SaveGame

} // namespace kx1
