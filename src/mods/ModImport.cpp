#include "mods/ModImport.h"

#include <stdexcept>

namespace kx1 {

ModImport importMod(const std::string&) {
    throw std::runtime_error("adding mods is not part of this build yet");
}

} // namespace kx1
