#pragma once
// The console's fixtures and save checks: the diagnostic saves of the Lab's Test Zoo ("labzoosave",
// "showcrowdsave"), the marine show fixture ("marinesoaksetup"), the read of every saved zoo of the base game
// ("zoofiles") and the guards of the check suites that this build does not carry.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace kx1 {

class ResourceManager;
class World;

// The reply of a fixture or save-check word, or none when the first word is another one.
std::optional<std::string> fixtureCommand(const std::vector<std::string>& words, ResourceManager* resources);

// The path tiles where guests may walk within Manhattan distance below `reach` of a placed object that
// `gathers` accepts, rows y from 0 and x from 0 within a row, each tile once.
std::vector<std::pair<int, int>> crowdTiles(const World& world, int reach,
                                            const std::function<bool(const World&, size_t object)>& gathers);

// One saved zoo for "zoofiles": its name and how to read its bytes (false when it cannot be read).
struct ZooFileEntry {
    std::string name;
    std::function<bool(std::vector<uint8_t>& bytes)> read;
};
// The resources ending ".zoo", then the ".zoo" files of the game's "maps" folder and of its "Saved Games".
std::vector<ZooFileEntry> zooFileEntries(ResourceManager* resources);
// The summary over every entry, or with a name part the description of the first entry whose name holds it.
std::string zooFilesReply(const std::vector<ZooFileEntry>& entries, const std::string& namePart);

} // namespace kx1
