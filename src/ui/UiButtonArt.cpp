// Where a button's art comes from: the resources' animations and image files, and the animation drawing.
//
// Not connected yet: the resources do not load animations or image files so far, and `Animation` has no
// drawing. Until they do, every button lacks art and images and draws its flat box. Each function below
// names the call it stands for.

#include "render/DrawState.h"
#include "render/TextureTags.h"
#include "ui/UiButton.h"

// ResourceManager::ownAnimation (name): the named animation, kept by the resources; null when missing.
Animation* UiButton::ownAnimation(const std::string& name) const {
    return nullptr;
}

// ResourceManager::getTexture (renderer, name, scaled on, padding 0, compressed off): the caller's texture;
// null when the image cannot be loaded.
SDL_Texture* UiButton::loadImage(SDL_Renderer* renderer, const std::string& name) const {
    return nullptr;
}

// The animation has frames and Animation::hasDirection (ViewNormal).
bool UiButton::artUsable(Animation* animation) {
    return animation && artHasView(animation, ViewNormal);
}

// Animation::hasDirection (view).
bool UiButton::artHasView(Animation* animation, int view) {
    return false;
}

// Animation::frameSize (view); 0 by 0 when the view has no frames.
void UiButton::artFrameSize(Animation* animation, int view, int* w, int* h) {
    *w = 0;
    *h = 0;
}

// Animation::directionOffset (view); 0, 0 when absent.
void UiButton::artOffset(Animation* animation, int view, int* x, int* y) {
    *x = 0;
    *y = 0;
}

// Animation::drawFrame (renderer, rectangle, view).
void UiButton::artDraw(Animation* animation, SDL_Renderer* renderer, const SDL_Rect& rect, int view) {}

// Linear filtering for art upscaled twice or more, else the interface's current mode; changed only when it
// differs.
void UiButton::applyScaleMode(SDL_Texture* texture) {
    if (!texture)
        return;
    SDL_ScaleMode wanted =
        textureFactor(texture) >= 2 || uiLinearFiltering ? SDL_ScaleModeLinear : SDL_ScaleModeNearest;
    SDL_ScaleMode now;
    if (SDL_GetTextureScaleMode(texture, &now) != 0 || now != wanted)
        SDL_SetTextureScaleMode(texture, wanted);
}
