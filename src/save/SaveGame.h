#pragma once
// Saving and loading zoos: the own stream (.kx1save), the combined .zoo, the import of base-game saved zoos,
// map designs and the remembered last file.

#include <cstdint>
#include <string>
#include <vector>

namespace kx1 {

class UiGameScreen;
class World;
class ZooSim;

namespace SaveGame {

class Reader;

// The version that the writers put into every stream.
constexpr uint32_t streamVersion = 32;

// The remembered file (section "user", key "lastfile" of zoo.ini); empty when none.
std::string lastFile();
// Stores the path; an empty path forgets the file.
void rememberLastFile(const std::string& path);
// The file dialog for loading a zoo: the chosen path, empty when cancelled.
std::string askLoadPath();
// The file dialog for saving a zoo to share: the chosen path, empty when cancelled.
std::string askSharePath();
const std::string& lastError();

// The map body: the ground, paths, walkways, fences, exhibits, filters and placed objects of a world. The reader
// replaces the world's with those of the body, read with the version of the stream that holds it.
void writeMapBody(std::vector<uint8_t>& out, const World& world);
bool readMapBody(Reader& reader, World& world, uint32_t version);

// Map design files (.kx1map): the map body with the view and the shows' set-up. The file is written through a
// temporary file; a design is put over the world whole or, when refused, not at all.
bool saveMapDesign(const std::string& path, World& world, const std::string& name);
std::vector<uint8_t> mapDesignBytes(World& world, const std::string& name);
bool loadMapDesign(const std::vector<uint8_t>& bytes, World& world);

// Whole zoos. `save` writes the running zoo (a combined file for a ".zoo" path, else the own stream) through a
// temporary file, and refuses a zoo too large to be read back; `load` decodes a saved zoo into objects the caller
// staged (a world holding the zoo's map) and gives the game screen, research, goals and zoom what it read only when
// it succeeds. Every false result leaves a sentence in `lastError`.
bool save(const std::string& path, World& world, ZooSim& sim, UiGameScreen& screen, const std::string& scenario);
// The SHA-256 of what a save of the running zoo would hold, leaving out the view and the pause: two equal
// fingerprints mean that nothing of the zoo changed in between. Empty when the hash failed.
std::vector<uint8_t> fingerprint(World& world, ZooSim& sim, UiGameScreen& screen, const std::string& scenario);
bool load(const std::string& path, World* world, ZooSim* sim, UiGameScreen* screen);
// The running zoo in the base game's format, the first part of a combined .zoo: built on the archive the zoo came
// from, or on the marine template when it has none or that archive cannot hold its tanks; false with one sentence
// in `error`. The world is not changed. Without a game screen the archive keeps the base's admission price and
// panel value.
bool writeOriginal(World& world, ZooSim& sim, UiGameScreen* screen, std::vector<uint8_t>& out, std::string& error);
// The same archive written to a file through a temporary file beside it that replaces the target only when whole;
// a refusal or a failed write leaves the target as it was.
bool writeOriginalFile(const std::string& path, World& world, ZooSim& sim, UiGameScreen* screen, std::string& error);
// The console's save diagnostics for the Lab's Test Zoo ("originalwrite" and "originalexport"): the dung and
// tank-ground reload checks, a reduced archive of the running zoo, the dumps of a saved zoo and of an archive, the
// export of the running zoo or the encoder's check of its own archive to a new file; answers the reply. No existing
// file is overwritten, and the program's research and goals are as they were afterwards.
std::string diagnose(World* world, const std::string& argument, bool exportCurrent);
// The scenario path in a saved zoo's header; empty when unreadable.
std::string readScenarioOf(const std::string& path);
bool readFile(const std::string& path, std::vector<uint8_t>& bytes, bool split);
bool readSaveFile(const std::string& path, std::vector<uint8_t>& bytes);
bool writeFile(const std::string& path, const std::vector<uint8_t>& bytes);
// Writes all the bytes to the open file, again after an interrupted write; false on any failure.
bool writeAll(int fd, const std::vector<uint8_t>& bytes);
bool removeFileIfPresent(const std::string& path);

// The combined .zoo: a base-game archive, the own stream and a footer.
bool splitCombined(std::vector<uint8_t>& bytes);
bool hasEngineFooter(const std::vector<uint8_t>& bytes);
bool isOriginalZoo(const std::string& path);
uint32_t crc32Of(const uint8_t* bytes, size_t length);

// Sections 7 to 9 of the own stream: animals, staff and guests with their trailers (next ids, counters, clocks).
void writeUnits(std::vector<uint8_t>& out, const World& world);
bool readUnits(Reader& reader, World& world, uint32_t version);

// Base-game saved zoos: the game state of the archive the world has just loaded, put back on top of it.
bool importOriginal(World& world, ZooSim& sim, UiGameScreen* screen);
bool restoreOriginal(World& world);
void loadScenarioAmbients(World& world);

} // namespace SaveGame

} // namespace kx1
