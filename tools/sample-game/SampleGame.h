#pragma once
// The sample game folder: a small game folder in the base game's formats, made entirely of this project's
// own content (shapes drawn by code, texts written here). Deterministic: two runs give identical files.

#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace kx1 {

namespace sample {

// Collects what the folder holds before it is written.
class SampleGameBuilder {
public:
    struct Entry {
        std::string name;
        std::string bytes;
        bool stored = false; // kept uncompressed in its archive
    };

    // Adds an entry to an archive (a path relative to the game folder, such as "ui.kxd" or "xpack1/x.kxd").
    void addToArchive(const std::string& archive, const std::string& name, const std::string& bytes,
                      bool stored = false);
    void addDirectoryToArchive(const std::string& archive, const std::string& name);
    // Adds a loose file (a path relative to the game folder).
    void addFile(const std::string& path, const std::string& bytes);
    // Adds an empty folder.
    void addFolder(const std::string& path);

    // Writes everything under `dir`; false with a reason when a file could not be written.
    bool write(const std::filesystem::path& dir, std::string* error) const;

private:
    struct Archive {
        std::vector<Entry> entries;
        std::vector<std::string> directories;
    };
    std::vector<std::string> archiveOrder_;
    std::map<std::string, Archive> archives_;
    std::vector<std::pair<std::string, std::string>> files_;
    std::vector<std::string> folders_;
};

// Fills the builder with the whole sample game.
void buildSampleGame(SampleGameBuilder& builder);

// Writes the sample game folder into `dir` (created when missing); false with a reason on failure.
bool writeSampleGame(const std::filesystem::path& dir, std::string* error);

} // namespace sample

} // namespace kx1
