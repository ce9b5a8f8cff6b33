#pragma once
// The catalogue of buyable items: every animal, building, scenery piece, fence, path and staff type the game
// offers, read from the registry files in the data root, the item files of the expansions and the zoo
// gates, with their display names, buy-menu categories, icons, characteristics and the unlock level from
// which each can be bought.
//
// One process-wide catalogue. A detached thread builds it at start-up; everyone else calls `build` (without
// rebuild) before reading, which waits for a build in progress. The lookups take no lock.

#include <cstddef>
#include <functional>
#include <map>
#include <mutex>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace kx1 {

class ResourceManager;

class ItemCatalog {
public:
    struct Item {
        std::string file;              // the definition file, a normalised resource name (the item's identity)
        std::string type;              // `type` of [global]
        int order = 0;                 // position among all definition files read, from 0
        std::string category;          // the registry section that named the file; "building" for a zoo gate
        std::string key;               // the registry key that named the file (lower case)
        std::set<std::string> members; // buy-menu categories, lower case
        std::string icon;
        std::vector<std::string> icons;
        int nameId = 0;
        std::string name;
        int cost = 0;
        int habitat = 0;
        int location = 0;
        int era = 0;
        int family = 0;
        int genus = 0;
        int workCheck = -1;
        int height = 0;
        bool showFence = false;
        bool habitatFence = false;
        bool tankFence = false;
        int capacity = 0;
        std::string prefIcon;
        int dutiesTextId = 0;
        int unlockAt = -1; // unlock level from which the item is available; 0 from the start; -1 never by level
        int group = 0;     // 1 dinosaur, 2 aqua, else 0
        bool fromMod = false;
        bool ucFile = false; // a .uca, .ucb or .ucs file
    };

    // The catalogue's own reading of an INI-style text: keys and sections lower-cased, values trimmed.
    struct IniText {
        explicit IniText(const std::string& text);
        // The value, or an empty text when the section or the key is missing.
        std::string get(const std::string& section, const std::string& key) const;

        std::map<std::string, std::map<std::string, std::string>> values; // the first occurrence of a key wins
        std::map<std::string, std::vector<std::string>> lines;            // a section's lines without "="
        std::map<std::string, std::vector<std::pair<std::string, std::string>>> pairs; // in text order
        std::vector<std::string> sections; // in order of their headers, repeats listed again
    };

    // Characteristics looked up under a list of section prefixes ("m/", the subtype + "/", ""): the first
    // prefix with a non-empty answer wins.
    struct SubtypeLookup {
        std::vector<std::string> prefixes;
        const IniText& text;
        std::string get(const std::string& section, const std::string& key) const;
        // The key of [characteristics/integers] as a decimal integer; 0 when empty.
        int integer(const std::string& key) const;
    };

    static ItemCatalog* instance();

    // Builds the catalogue unless it is built; `rebuild` destroys the items first (the overrides and the
    // flags stay). A null manager does nothing. Holds the build mutex throughout, so a second caller waits
    // for the running build and then returns.
    void build(ResourceManager* rm, bool rebuild);

    const Item* find(const std::string& file) const;
    const Item* findById(int nameId) const;
    // The items of one buy-menu category in display order; with `availableOnly` only those `unlockState`
    // allows.
    std::vector<const Item*> sorted(const std::string& member, bool availableOnly) const;
    // Whether the item can be bought now.
    bool unlockState(const Item& item) const;
    // Forces the item's state; answers whether that changed it.
    bool setUnlocked(const Item& item, bool unlocked);
    size_t size() const { return items.size(); }
    void clear() { items.clear(); }

    std::vector<Item> items; // in order of `order`
    int unlockLevel = 0;     // the running game's unlock level
    void setUnlockLevel(int level) { unlockLevel = level; }
    bool built = false;
    std::map<std::string, bool> overrides; // unlock states the game forces, by item file
    bool scenario = false;                 // the running game is a scenario
    bool untimed = false;                  // timed unlocks are off

private:
    std::mutex buildMutex;
};

// The name a definition file gives its item itself: its "cName" in the user's language `userLcid`, else in its
// default language ("[defaultlcid] lcid"); empty when it names none. `get` answers a key of a section, empty
// when either is missing.
std::string ownItemName(const std::function<std::string(const std::string& section, const std::string& key)>& get,
                        const std::string& userLcid);

// A number of the item files, read as the C library's atol reads it (leading blanks, a sign, the digits up to
// the first other character; 0 when there are none), held to the range of an int.
int catalogNumber(const std::string& text);

} // namespace kx1
