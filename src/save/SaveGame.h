#pragma once
// Saving and loading zoos. This first form only remembers the last saved or loaded file; it has no file
// dialogs yet.

#include <cstdint>
#include <string>
#include <vector>

namespace kx1 {

class World;

namespace SaveGame {

class Reader;

// The version that the writers put into every stream.
constexpr uint32_t streamVersion = 29;

// The remembered file (section "user", key "lastfile" of zoo.ini); empty when none.
std::string lastFile();
// Stores the path; an empty path forgets the file.
void rememberLastFile(const std::string& path);
// The file dialog for loading a zoo: the chosen path, empty when cancelled.
std::string askLoadPath();
const std::string& lastError();

// The map body: the ground, paths, walkways, fences, exhibits, filters and placed objects of a world. The reader
// replaces the world's with those of the body, read with the version of the stream that holds it.
void writeMapBody(std::vector<uint8_t>& out, const World& world);
bool readMapBody(Reader& reader, World& world, uint32_t version);

// Map design files (.kx1map): the map body with the view and the shows' set-up. The file is written in place.
bool saveMapDesign(const std::string& path, World& world, const std::string& name);
std::vector<uint8_t> mapDesignBytes(World& world, const std::string& name);
bool loadMapDesign(const std::vector<uint8_t>& bytes, World& world);

} // namespace SaveGame

} // namespace kx1
