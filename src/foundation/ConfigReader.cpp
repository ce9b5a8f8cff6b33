#include "foundation/ConfigReader.h"

namespace kx1 {

std::vector<ConfigReader>& configReaders() {
    // Made on first use: registrations run during static initialisation, in no fixed order across files.
    static std::vector<ConfigReader> readers;
    return readers;
}

const int* registerConfigReader(const int* token, const char* file, const char* name,
                                std::string (*read)(ResourceManager*)) {
    configReaders().push_back(ConfigReader{file ? file : "", name ? name : "", read});
    return token;
}

} // namespace kx1
