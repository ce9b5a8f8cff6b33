#pragma once
// The Lab's answers about the game's data: files and texts, the file view, the file index and search, the
// catalogue and the .ai keys, maps and icons, the two formulas, the economy figures, map saving and the
// species check. Each message builder answers the one line it sends, so that the commands only send it.

#include "foundation/Json.h"

#include <SDL.h>

#include <cstdint>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace kx1 {

class LabApp;
class ResourceManager;
class World;

// What the species check keeps between its steps (the queue itself is LabApp::speciesQueue).
struct LabAnimalTypeCheckRun {
    std::string want;    // the pattern of the running check
    size_t total = 0;    // how many names the last start queued
    std::string results; // the result objects gathered so far, joined by ","
};

namespace labdata {

// Standard Base64 (RFC 4648, "+" and "/", "=" padding, no line breaks).
std::string base64Encode(const void* data, size_t size);
inline std::string base64Encode(const std::vector<uint8_t>& bytes) {
    return base64Encode(bytes.data(), bytes.size());
}
// The surface as a PNG file in memory; empty when encoding fails.
std::vector<uint8_t> surfaceToPng(SDL_Surface* surface);
// The text lower-cased with every space, tab and carriage return removed.
std::string grepFold(const std::string& text);
// Whether a name from the app may be looked up as a resource: not absolute, no drive, no "..".
bool isResourceName(const std::string& name);
// Whether an art path (an animation without its extension) names an animation: path.ani, or the .ani of the
// folder it names (walk/walk.ani), the layout of the game's art.
bool artExists(ResourceManager& resources, const std::string& path);
// A plain file name for a saved map: no folder, no "..", not empty, not absolute.
bool isPlainFileName(const std::string& name);
// The label of a location: its file part, after its folder's own last component and "/" when there is one.
std::string locationLabel(const std::string& location);

// The message builders.
std::string filesMessage(ResourceManager& resources, const std::string& prefix);
std::string fileMessage(ResourceManager& resources, const std::string& name);
std::string fileViewMessage(LabApp& lab, const std::string& name, const std::string& dir);
std::string filesIndexMessage(const std::vector<std::pair<std::string, std::string>>& entries);
// The search over the resources; `reads` (may be null) counts the files read.
std::string filesGrepMessage(ResourceManager& resources, const std::string& text, int* reads = nullptr);
// The .ai files among the entries (a copy of the resource map) scanned for their keys and sets.
std::string aiKeysMessage(ResourceManager& resources, const std::vector<std::pair<std::string, std::string>>& entries);
// The characteristic keys and behaviour-set names of one .ai file's text.
void scanAiText(const std::string& text, std::set<std::string>& keys, std::set<std::string>& sets);
// The first `most` lines of the text (carriage returns dropped) whose folded form holds the folded needle.
std::vector<std::string> grepLines(const std::string& text, const std::string& needle, size_t most);
std::string catalogMessage(LabApp& lab);
// The freeform maps and the saved zoos of the base game's saved-games folder (none when it is empty).
std::string mapsMessage(LabApp& lab, const std::string& savedGames);
std::string iconMessage(LabApp& lab, const std::string& path);
std::string formulaMessage(const Json& request);
std::string economyMessage(World& world, const Json& request);

// The species check: a start or a step, each sending its events.
void speciesCheck(LabApp& lab, const Json& request);

// The commands of the command table.
void cmdFiles(LabApp& lab, const Json& request);
void cmdFile(LabApp& lab, const Json& request);
void cmdTexts(LabApp& lab, const Json& request);
void cmdMaps(LabApp& lab, const Json& request);
void cmdCatalog(LabApp& lab, const Json& request);
void cmdIcon(LabApp& lab, const Json& request);
void cmdFileView(LabApp& lab, const Json& request);
void cmdFilesGrep(LabApp& lab, const Json& request);
void cmdFilesIndex(LabApp& lab, const Json& request);
void cmdAiKeys(LabApp& lab, const Json& request);
void cmdFormula(LabApp& lab, const Json& request);
void cmdEconomy(LabApp& lab, const Json& request);
void cmdModReason(LabApp& lab, const Json& request);
void cmdSpeciesValues(LabApp& lab, const Json& request);
void cmdSaveMap(LabApp& lab, const Json& request);
void cmdSpeciesCheck(LabApp& lab, const Json& request);

} // namespace labdata

} // namespace kx1
