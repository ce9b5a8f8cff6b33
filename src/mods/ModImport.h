#pragma once
// Adding a mod from a mod's folder or its mod.json, a zip that holds a mod, or an old download (a bare .kxd
// archive): checked to hold only game data and copied into the mods folder under a folder of its own,
// switched off. Every refusal is one sentence beginning "Not added: ".

#include <filesystem>
#include <string>
#include <vector>

namespace kx1 {

struct ModImport {
    bool ok = false;
    std::string folder; // the new mod's folder name inside the mods folder
    std::string name;
    std::string message;
};

ModImport importMod(const std::string& path);

// The set of switched-on mods differs from the set the game last loaded.
bool modsChangedSinceStart();

// The name's extension is one a mod may hold (no extension counts as game data).
bool isGameDataFile(const std::string& name);
// Every file below the folder is game data, archive entries included; otherwise `what` names the first
// that is not.
bool holdsOnlyGameData(const std::filesystem::path& folder, std::string& what);
ModImport copyModFolder(const std::filesystem::path& folder);
// A path inside the mods folder, named after `name`, at which nothing exists yet.
std::filesystem::path freeModFolder(const std::string& name);
ModImport wrapOldDownloads(const std::vector<std::filesystem::path>& archives, const std::string& title,
                           const std::string& picked);
// What an old download adds: its animal files, else its entries' first two folder levels, sorted.
std::vector<std::string> oldDownloadThings(const std::filesystem::path& archive);
bool writeImportedManifest(const std::filesystem::path& folder, const std::string& name, const std::string& about,
                           const std::vector<std::string>& things);
std::string titleFromFileName(const std::string& text);
std::string jsonQuoted(const std::string& text);

} // namespace kx1
