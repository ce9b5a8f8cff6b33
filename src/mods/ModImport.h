#pragma once
// Adding a mod from an archive, a zip file or a folder.

#include <string>

namespace kx1 {

struct ModImport {
    bool ok = false;
    std::string folder;
    std::string name;
    std::string message;
};

ModImport importMod(const std::string& path);

} // namespace kx1
