#pragma once
// The glowing parts of sprite frames for the night lighting: per lighting definition, frame and view the
// lit pixels of a frame become LightMaterial records (a texture, a halo and the numbers that place and
// weigh them), cached in the animation. Three sources, in order: a mod's light-map picture, a baked
// high-definition mask, the definition's region outlines applied to the frame's own pixels. Main thread.

#include "assets/Animation.h"
#include "assets/AnimationLightMaterial.h"
#include "lighting/LightingAssets.h"

#include <SDL.h>

#include <functional>
#include <string>
#include <vector>

namespace kx1 {

// The colour of the patches made from whole frames: a warm white.
constexpr uint32_t kLightMaterialWarmWhite = 0xFFB4E6FFu;

// The materials of one frame; never null, possibly empty. Valid until the animation's map is purged or
// trimArtCache runs. Ids 1, 2 and 5 stand for 101, 103 and 104.
std::vector<LightMaterial>* findLightMaterial(Animation& animation, SDL_Renderer* renderer, CompassDirection direction,
                                              int frame, int definitionId);
// Drops every material the animation keeps, with their textures: the next lookup makes them again from the
// current sources (after the HD folders were scanned again, say).
void forgetLightMaterials(Animation& animation);
// Where the patch lands when the frame is drawn with its anchor at (screenX, screenY).
SDL_FRect frameLightRect(Animation& animation, const LightMaterial& material, float screenX, float screenY,
                         CompassDirection direction, int* mirrored = nullptr);
// A blurred, additive halo of the surface scaled to w x h and padded by radius on every side; null for a
// missing renderer or surface or a size outside 1..1024.
SDL_Texture* glowTexture(SDL_Renderer* renderer, SDL_Surface* surface, int w, int h, int radius);
// The pixel colour tests 1 to 16 of the regions; every other class accepts every colour.
bool colourInClass(int colourClass, uint8_t r, uint8_t g, uint8_t b);

// Where the lookup gets its definitions, pictures and high-definition state: the lighting registry and the
// high-definition art by default.
struct LightMaterialArt {
    std::function<const LightingAssets::Definition*(int id)> definitionById;
    std::function<bool(const Animation&)> useHd;
    std::function<int()> folderCount;
    std::function<SDL_Surface*(const std::string& name)> loadImage;
    std::function<SDL_Surface*(const std::string& frame, const std::string& variant)> openVariant;

    void reset();
};
LightMaterialArt& lightMaterialArt();

} // namespace kx1
