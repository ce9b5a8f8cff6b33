#pragma once
// The parts of the HD art that read animations: the authoring tools of the command line (export, survey,
// index) with the lighting material seeds written beside exported frames, and the recolouring of HD
// pictures for palette-substituted animations. The folder registry and loading are render/HdArt.h.

#include "assets/Animation.h"
#include "render/HdArt.h"

#include <SDL.h>

#include <functional>
#include <set>
#include <string>
#include <vector>

namespace kx1 {

class ResourceManager;

namespace HdArt {

// Stores the manager the lookups read through and empties the reference animations of `recolour`. The
// program sets it after making its manager; the manager sets itself again before it drops its animations
// and null when it goes.
void setResources(ResourceManager* resources);

// The picture to use in place of `hd` for a palette-substituted animation: the colour differences between
// its native frame and the reference animation's frame carried over. When the answer is a new picture the
// given one has been freed.
SDL_Surface* recolour(SDL_Surface* hd, SDL_Surface* native, const std::string& reference, const std::string& direction,
                      int frame);

// The renderer the material seeds are drawn with (the window's, before --hd-export runs).
void setRenderer(SDL_Renderer* renderer);

// One export of frames: shared by all frames of an --hd-export run.
struct ExportJob {
    std::string folder;    // the export folder
    std::string folderKey; // the animation's folder with "/" turned into "~"
    int written = 0;
    int limit = 0;                  // most frames written (KX_HD_EXPORT_LIMIT)
    std::set<std::string> skip;     // file names not written (KX_HD_SKIP_LIST)
    Animation* animation = nullptr; // the animation being exported, owned by the job while it runs
};

// Writes frame `frame` of a direction as <folder key>~<direction>_<frame>.png unless the limit is reached,
// the name is skipped or the file exists; throws "could not export HD frame" when it cannot be saved.
void exportFrame(ExportJob& job, const std::string& direction, int frame, SDL_Surface* surface);
// Every frame of the chosen animations (all but "ui/", or those under the prefixes); the frames written.
int exportFrames(ResourceManager* resources, const std::string& folder, const std::vector<std::string>& prefixes);
// Logs how many animations, frames and pixels each category holds.
void survey(ResourceManager* resources, const std::vector<std::string>& prefixes);
// Writes the names of the animations (all but "ui/"), one a line; 1 when writing failed, else 0.
int index(ResourceManager* resources, const std::string& file);

// The lighting material seeds of an exported frame, appended to "material-seeds.tsv" in the export folder.
// Throws on allocation, folder and save failures.
void writeMaterialSeeds(Animation& animation, const std::string& direction, int frame, SDL_Surface* native,
                        const std::string& exportedFile, const std::string& folder);

// One lit piece of a frame as the lighting's material lookup gives it: its texture and where it lies in
// the frame's pixels.
struct SeedPiece {
    SDL_Texture* texture = nullptr;
    SDL_Rect destination{};
};

// What the seeds read of the day-night lighting, which is built above the animations: installed where the
// program assembles itself. A hook left unset answers "none" (id 0, no definition, no pieces).
struct SeedLighting {
    std::function<int(const std::string& object)> definitionOf;
    // Left unset until the lighting offers fluorescence materials, effects and helicopter markers: no id.
    std::function<int(const std::string& aiPath)> fluorescence;
    std::function<int(const std::string& path, const std::string& action, int frame)> effect;
    std::function<int(int side, const std::string& state)> helicopterMarker;
    // Whether the definition exists, and its per-frame flag.
    std::function<bool(int id, bool* perFrame)> definition;
    std::function<std::string(int id)> describe;
    std::function<std::vector<SeedPiece>(Animation&, SDL_Renderer*, CompassDirection, int frame, int id)> pieces;
};
SeedLighting& seedLighting();

// The chosen animation resources of the export and survey: sorted names ending ".ani".
std::vector<std::string> chosenAnimations(ResourceManager* resources, const std::vector<std::string>& prefixes);

} // namespace HdArt

} // namespace kx1
