#pragma once
// The built-in catalogue of the base game's and both expansions' scenarios, with the player's locked,
// unlocked and completed state of each, kept in the per-user state file.

#include <array>
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

namespace kx1 {

class ScenarioDatabase {
public:
    struct Entry {
        std::string id; // two lower-case letters
        std::string title;
        std::string scnPath;
        int32_t set = 0; // 0 base game, 1 first expansion, 2 second expansion
        std::string difficulty;
        int32_t state = 0; // 0 locked, 1 unlocked, 2 completed
        std::array<std::string, 3> stateTexts;
        std::array<std::string, 3> stateIcons;
        std::vector<std::string> stepLines;
        bool fileGoals = false;
    };

    ScenarioDatabase() = default;

    // Starts over from the compiled-in catalogue.
    void init();
    void add(const Entry& entry);
    const Entry* find(const std::string& id) const;
    // 0, an empty text and an empty icon for an id outside the catalogue.
    int state(const std::string& id) const;
    std::string stateText(const std::string& id) const;
    std::string stateIcon(const std::string& id) const;
    // False only when the file cannot be opened; anything readable is searched for known keys.
    bool loadState(const std::string& path);
    // Replaces the file through a temporary file beside it; false when it could not be written.
    bool saveState(const std::string& path) const;

    const std::vector<Entry>& entries() const { return entries_; }

private:
    void addBaseGame();
    void addFirstExpansion();
    void addSecondExpansion();

    std::vector<Entry> entries_;
    std::unordered_map<std::string, int> index_;
};

} // namespace kx1
