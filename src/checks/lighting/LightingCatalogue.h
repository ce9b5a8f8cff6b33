#pragma once
// The lighting catalogue: every buyable item, animal, staff and guest type, fence type, ground effect, terrain
// and path piece of the running game written as "assets.csv" (their descriptions), "runtime.csv" (the fence
// types' values), PNG pictures of their art in "art/" with "images.csv" (their anchors) and "audit-status.txt".
// It reads game data and draws only into render targets of its own; no game asset or lighting profile changes.
//
// The entry list API (`catalogueEntries`) answers what the export walks, so that other tools can follow the
// same entries without writing the tables.

#include <SDL.h>

#include <map>
#include <ostream>
#include <string>
#include <vector>

namespace kx1 {

class Animation;
class ResourceManager;
class World;

namespace LightingCatalogue {

// What the export's functions share. It owns nothing.
struct CatalogueExport {
    ResourceManager* resources = nullptr;
    SDL_Renderer* renderer = nullptr;
    const std::string& outDir;
    std::ostream& assets;
    std::ostream& images;
    int exported = 0; // images written
    int missing = 0;  // lookups that gave no art and images that could not be captured or written
};

// The header lines of the three tables, newline included.
extern const char* const kAssetsHeader;
extern const char* const kImagesHeader;
extern const char* const kRuntimeHeader;

// A double quote, the text with every double quote doubled, a closing double quote.
std::string csvQuoted(const std::string& text);
// The pairs in key order as "key=value" joined by ";"; an empty map gives an empty text.
std::string joinKeyValues(const std::map<std::string, std::string>& section);
// The text with every byte that is not an ASCII letter, digit, "-" or "_" made "_".
std::string fileSafeName(const std::string& text);
// A copy with every byte lower-cased and every backslash made "/".
std::string lowerSlashes(const std::string& text);
// The frame numbers exported of an animation of `frameCount` frames under that resource and state: 0, the
// middle and the last, or every frame for the states and resources that need the whole sequence.
std::vector<int> chosenFrames(int frameCount, const std::string& resource, const std::string& state);

// One row of "assets.csv" for the description `resource`; answers its animation section (or the first of
// "m/", "f/" and "y/animations" to name each key when it has none).
std::map<std::string, std::string> writeAssetRow(CatalogueExport& e, const std::string& resource,
                                                 const std::string& name, const std::string& category,
                                                 const std::string& registryKey, const std::string& members);
// The chosen frames of the animation in the four views NE, SE, SW and NW as PNG files with their rows; a null
// animation counts one missing.
void exportAnimationViews(CatalogueExport& e, const std::string& resource, const std::string& state,
                          Animation* animation);
// The texture drawn over a transparent background of its own size and saved as one PNG with its row; a null
// texture, or one that cannot be captured or written, counts one missing.
void exportTextureImage(CatalogueExport& e, const std::string& resource, const std::string& state,
                        SDL_Texture* texture);

// What the export walks, in its order.
enum class EntryKind { Item, Animal, Staff, StaffBase, Guest, Fence, Effect, Terrain, PathPiece };
struct Entry {
    EntryKind kind = EntryKind::Item;
    std::string resource; // the description's resource name, or the id text of terrain and effects
    std::string name;     // the display name
    std::string category;
    std::string registryKey;
    int index = -1; // the catalogue item, type or terrain id the entry stands for
};
std::vector<Entry> catalogueEntries(World& world, ResourceManager* resources);

// The whole export into `outDir`; 0, or 1 when a table or the status file could not be written (each such file
// is logged with its path, and the status names the tables that were lost). A folder that cannot be made raises
// the filesystem error.
int exportLightingCatalogue(World& world, ResourceManager* resources, SDL_Renderer* renderer,
                            const std::string& outDir);

} // namespace LightingCatalogue

} // namespace kx1
