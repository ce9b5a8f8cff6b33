#pragma once
// The catalogue awareness sweep: species after species, two adults are put on one spot of a large land
// exhibit (a large tank for marine species), fed, then told to wander, and measured: do they separate, stay
// out of the tank walls, move and eat. Each species gets a PASS or REVIEW line in a CSV file. The sweep runs
// only where the test areas exist and only after the zoo's map design was saved beside the CSV.

#include "animals/Animals.h"

#include <filesystem>
#include <functional>
#include <string>

namespace kx1 {

class AwarenessSweep {
public:
    // What the sweep works on; every hook may be empty (then the step it serves is left out or fails).
    struct Zoo {
        Animals* animals = nullptr;
        WorldMap* map = nullptr;
        const FenceQueries* fences = nullptr;
        Piles* piles = nullptr;
        std::function<void()> clearShows;
        // Saves the zoo's map design to the file under the map name; false on failure.
        std::function<bool(const std::filesystem::path& file, const std::string& mapName)> saveMapDesign;
        // Puts a map design's bytes over the zoo; false when they could not be used.
        std::function<bool(const std::string& bytes)> loadMapDesign;
        std::function<void(float x, float y)> centerOn;
        // Receives every sentence, already prefixed with the script's name in brackets.
        std::function<void(const std::string& text)> say;
    };

    // The scripts by name: "animal_awareness", "awareness_review", "awareness_sweep_tick",
    // "awareness_sweep_status", "awareness_backup", "awareness_restore_show"; false for another name.
    bool run(const std::string& script, Zoo& zoo, float dt = 0);
    void start(Zoo& zoo, const char* script = "animal_awareness");
    void review(Zoo& zoo);
    void tick(Zoo& zoo, float dt);
    void status(Zoo& zoo);
    void backup(Zoo& zoo);
    void restoreShow(Zoo& zoo);

    std::filesystem::path csvPath() const { return outputFolder / "catalogue-awareness.csv"; }

    bool sweepRunning = false;
    bool trialRunning = false;
    bool reviewOnly = false;
    // The per-frame script is switched on by a started sweep and stays on.
    bool tickSwitchedOn = false;
    int speciesIndex = 0;
    int landExhibit = -1;
    int tankExhibit = -1;
    int passed = 0;
    int reviewCount = 0;
    float trialTime = 0;
    float minSeparation = 1000;
    float minWall = 1000;
    float travel1 = 0;
    float travel2 = 0;
    float minHunger1 = 100;
    float minHunger2 = 100;
    bool overlapFailed = false;
    bool wallFailed = false;
    int animal1 = -1;
    int animal2 = -1;
    float last1x = 0, last1y = 0, last2x = 0, last2y = 0;
    std::filesystem::path outputFolder = defaultFolder();

    // The sweep's folder in the user folder.
    static std::filesystem::path defaultFolder();
    // The trial length of a species in seconds, before its 20 s of wandering.
    static float trialLength(const Animals::Type& type);
    static const char* const kHeader;

private:
    void say(Zoo& zoo, const char* script, const std::string& text) const;
    float wallDistance(const Zoo& zoo, const Animals::Member& m) const;
    bool appendCsv(const std::string& line) const;
};

} // namespace kx1
