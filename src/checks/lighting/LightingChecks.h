#pragma once
// The named checks of the day-night lighting under KX_LIGHTING_CHECKS: the pure day-night model, sprites that
// lose their baked shadow pixels, 3-D rays through cell grids, light materials of the game's art, a populated
// fixture zoo, worker-built pose models, the paused clock, the lit sides of animals, the model cache and the
// occlusion of a lamp's bulb. Every verdict is one line of "lighting-checks.txt" in the output folder, which
// ends with "Failures: N".

#include "checks/lighting/LightingCheckLog.h"
#include "foundation/Pallet.h"
#include "lighting/LightingModel.h"
#include "lighting/TimeOfDay.h"

#include <SDL.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

namespace kx1 {

class Animation;
class ResourceManager;
class World;

// 1 when a check failed, else 0. The world's zoo is replaced by the disposable fixture zoo, which is left
// paused with the lighting following the clock again and the day-night switch as it was. `shot` saves the
// screen under a name.
int runLightingChecks(World& world, ResourceManager* resources, SDL_Renderer* renderer, const std::string& outDir,
                      const std::function<void(const char*)>& shot, const SDL_Rect& viewport);

namespace LightingChecks {

// The day-night model as the checks see it; the real one unless a test hands a faulty one.
struct DayNightModel {
    double (*cycleHour)(double) = kx1::cycleHour;
    std::string (*clockText)(double) = kx1::clockText;
    SkyState (*skyAtHour)(double) = kx1::skyAtHour;
};
// Whether the segment meets the model; the model's own test unless a test hands another.
using SegmentTest =
    std::function<bool(const LightingAssets::Model&, const LightingAssets::Point&, const LightingAssets::Point&)>;

// The six model rows, in order.
void dayNightChecks(const LightingCheckLog& log, const DayNightModel& model);
// The colour-jump row: no channel of the ambient moves by more than 2 in a hundredth of an hour.
void colourJumpCheck(const LightingCheckLog& log, const DayNightModel& model);
// 3 x 3 x 3 unit cells: A with only the centre solid, B solid but for a tunnel along x through the centre.
LightingAssets::Model gridA();
LightingAssets::Model gridB();
void rayChecks(const LightingCheckLog& log, const SegmentTest& meets = {});

// The probe sprite: a 4 x 1 frame of the indices 1, 2, 3, 4 in direction "N", its anchor at its top-left, under
// the palette (0 transparent, 1 black, 2 near-black, 3 blue, 4 black), named as game art.
Pallet probePalette();
std::unique_ptr<Animation> probeSprite(const Pallet& palette);
// The baked-shadow sprite checks on the renderer with a probe sprite of that palette.
void bakedShadowChecks(const LightingCheckLog& log, SDL_Renderer* renderer, const Pallet& palette = probePalette());
// A w x h frame of one palette index anchored at (anchorX, anchorY) in one direction, named as game art.
std::unique_ptr<Animation> solidSprite(const Pallet& palette, int w, int h, int index, int anchorX, int anchorY,
                                       const std::string& direction);

// The warm flame pixels of the animation's frames inside the definition's regions lit only in the used art.
int flamePixels(Animation* animation, const LightingAssets::Definition& definition);

// The groups on the disposable zoo, in the suite's order.
void materialChecks(const LightingCheckLog& log, std::ostream& report, World& world, ResourceManager* resources,
                    SDL_Renderer* renderer);
void fixtureChecks(const LightingCheckLog& log, std::ostream& report, World& world);
void poseModelChecks(const LightingCheckLog& log, std::ostream& report, World& world);
void pausedClockCheck(const LightingCheckLog& log, World& world);
void facingChecks(const LightingCheckLog& log, std::ostream& report, World& world, SDL_Renderer* renderer,
                  const SDL_Rect& viewport);
void cacheProbes(const LightingCheckLog& log, World& world);
void occlusionProbe(const LightingCheckLog& log, std::ostream& report, World& world, ResourceManager* resources,
                    SDL_Renderer* renderer, const SDL_Rect& viewport);

// Scene shots, frames with the lighting on and off, budgets, timed pans, the lighting clock and the quality
// presets; the run's preset is High afterwards and the zoo stays paused.
void sceneChecks(const LightingCheckLog& log, std::ostream& report, World& world, SDL_Renderer* renderer,
                 const std::function<void(const char*)>& shot, const SDL_Rect& viewport);

// Under KX_LIGHTING_REVIEW after a clean run: the review zoo's shots and the audit of its objects' models
// ("asset-audit.json", a mesh and the side pictures of each).
void reviewChecks(const LightingCheckLog& log, World& world, const std::string& outDir,
                  const std::function<void(const char*)>& shot);
// The audit's pieces: a JSON number (null when not finite), a JSON string, the OBJ lines of a model's quads,
// the height of its highest solid cell, and one asset's JSON object.
std::string jsonNumber(double value);
std::string jsonText(const std::string& text);
std::string objLines(const LightingAssets::Model& model);
float modelHeight(const LightingAssets::Model& model);
std::string assetJson(const std::string& name, const LightingAssets::Model& model, float height,
                      const LightingAssets::Definition& definition, Animation* art);

// Whether two models agree in every member, the quads byte for byte.
bool sameModel(const LightingAssets::Model& a, const LightingAssets::Model& b);

} // namespace LightingChecks

} // namespace kx1
