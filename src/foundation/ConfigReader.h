#pragma once
// Readers of the base game's configuration files, registered by file name so that the Lab can list them
// and run one to see, step by step through the trace hooks, what the system reads from that file.
//
// Each reader's source file (under src/readers/) registers itself during static initialisation with a
// token that has no other use:
//
//     [[maybe_unused]] static const int registration =
//         (registerConfigReader(&registration, "shows.cfg", "ShowsCfg", readShowsCfg), 0);
//
// Nothing references such a file, so every program links the whole of kx1core (see src/CMakeLists.txt).

#include <functional>
#include <string>
#include <vector>

namespace kx1 {

class ResourceManager;

struct ConfigReader {
    std::string file;                                  // the base game's file name, such as "shows.cfg"
    std::string name;                                  // display name, such as "ShowsCfg"
    std::function<std::string(ResourceManager*)> read; // reads the file and answers a one-line summary
};

// Appends a reader with copies of both texts; answers the token's address.
const int* registerConfigReader(const int* token, const char* file, const char* name,
                                std::string (*read)(ResourceManager*));
// Every registered reader, in registration order.
std::vector<ConfigReader>& configReaders();

} // namespace kx1
