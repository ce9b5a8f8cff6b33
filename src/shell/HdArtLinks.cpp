/*
 * Fills the hooks of the shared HdArt::seedLighting() object with functions that look up lighting
 * definitions and materials. The HD art code can then ask for them through the hooks without
 * including the lighting headers itself.
 */
#include "shell/HdArtLinks.h"

#include "assets/HdArtTools.h"
#include "lighting/LightMaterial.h"
#include "lighting/LightingAssets.h"

namespace kx1 {

void installHdArtLinks() {
    HdArt::SeedLighting& seeds = HdArt::seedLighting();
    seeds.definitionOf = [](const std::string& object) {
        const LightingAssets::Definition* d = LightingAssets::findDefinition(object);
        // An id of 0 stands for an object without a definition.
        return d ? d->id : 0;
    };
    seeds.definition = [](int id, bool* perFrame) {
        const LightingAssets::Definition* d = LightingAssets::definitionById(id);
        // The flag is optional and keeps its old value when the id is unknown.
        if (d && perFrame)
            *perFrame = d->animated;
        return d != nullptr;
    };
    seeds.describe = [](int id) { return describeLightingDefinition(id); };
    seeds.pieces = [](Animation& animation, SDL_Renderer* renderer, CompassDirection view, int frame, int id) {
        std::vector<HdArt::SeedPiece> pieces;
        // Materials without a texture are left out, so the list may be empty.
        for (const LightMaterial& m : *findLightMaterial(animation, renderer, view, frame, id))
            if (m.texture)
                pieces.push_back({m.texture, SDL_Rect{m.x, m.y, m.width, m.height}});
        return pieces;
    };
}

} // namespace kx1
