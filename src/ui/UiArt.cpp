// The screen elements' art sources: image resources and previews come from the resources.
//
// Animations are not connected yet: the resources do not load them so far. Until they do, the animation
// functions of the standard backend answer "no animation": buttons without image files draw their flat boxes,
// and animated pictures, icons and scroll-bar art stay empty. Each of those functions names the call it
// stands for; connecting the animations means filling them in and nothing else.

#include "ui/UiArt.h"

#include "foundation/ResourceManager.h"
#include "render/DrawState.h"
#include "render/TextureTags.h"

namespace UiArt {

namespace {

// ResourceManager::ownAnimation (name without extension): the named animation, kept in the resources' owned
// set; null when it cannot be loaded.
Animation* standardOwnAnimation(ResourceManager*, const std::string&) {
    return nullptr;
}

// delete animation: the animation's destructor takes it out of the resources' owned set first.
void standardDeleteAnimation(Animation*) {}

// An image resource upscaled by the art scaling at its own factor, not wrapped.
SDL_Texture* standardLoadTexture(ResourceManager* resources, SDL_Renderer* renderer, const std::string& name) {
    return resources->getTexture(renderer, name, true, 0, false);
}

SDL_Texture* standardGraphicPreview(ResourceManager* resources, SDL_Renderer* renderer, const std::string& graphic,
                                    const std::string& palette, int* originX, int* originY) {
    return resources->getGraphicPreview(renderer, graphic, palette, originX, originY);
}

// The animation has at least one frame.
bool standardHasFrames(Animation*) {
    return false;
}

// Animation::hasDirection (view).
bool standardHasView(Animation*, int) {
    return false;
}

// Animation::frameSize (view, w, h); 0 by 0 when the view has no frames.
void standardFrameSize(Animation*, int, int* w, int* h) {
    *w = 0;
    *h = 0;
}

// Animation::directionOffset (view, x, y); 0, 0 when absent.
void standardDirectionOffset(Animation*, int, int* x, int* y) {
    *x = 0;
    *y = 0;
}

// Animation::drawFrame (renderer, rectangle, view).
void standardDrawFrame(Animation*, SDL_Renderer*, const SDL_Rect&, int) {}

// Animation::frameSurface (stored direction name, frame number).
SDL_Surface* standardFrameSurface(Animation*, const std::string&, int) {
    return nullptr;
}

} // namespace

Backend standardBackend() {
    return Backend{standardOwnAnimation, standardDeleteAnimation, standardLoadTexture, standardGraphicPreview,
                   standardHasFrames,    standardHasView,         standardFrameSize,   standardDirectionOffset,
                   standardDrawFrame,    standardFrameSurface};
}

Backend backend = standardBackend();

Animation* ownAnimation(ResourceManager* resources, const std::string& name) {
    return resources && !name.empty() ? backend.ownAnimation(resources, name) : nullptr;
}

void deleteAnimation(Animation* animation) {
    if (animation)
        backend.deleteAnimation(animation);
}

SDL_Texture* loadTexture(ResourceManager* resources, SDL_Renderer* renderer, const std::string& name) {
    return resources && renderer && !name.empty() ? backend.loadTexture(resources, renderer, name) : nullptr;
}

SDL_Texture* graphicPreview(ResourceManager* resources, SDL_Renderer* renderer, const std::string& graphic,
                            const std::string& palette, int* originX, int* originY) {
    return resources && renderer ? backend.graphicPreview(resources, renderer, graphic, palette, originX, originY)
                                 : nullptr;
}

bool hasView(Animation* animation, int view) {
    return animation && backend.hasView(animation, view);
}

bool usable(Animation* animation) {
    return animation && backend.hasFrames(animation) && hasView(animation, ViewNormal);
}

void frameSize(Animation* animation, int view, int* w, int* h) {
    int fw = 0, fh = 0;
    if (animation)
        backend.frameSize(animation, view, &fw, &fh);
    if (w)
        *w = fw;
    if (h)
        *h = fh;
}

void directionOffset(Animation* animation, int view, int* x, int* y) {
    int ox = 0, oy = 0;
    if (animation)
        backend.directionOffset(animation, view, &ox, &oy);
    if (x)
        *x = ox;
    if (y)
        *y = oy;
}

void drawFrame(Animation* animation, SDL_Renderer* renderer, const SDL_Rect& rect, int view) {
    if (animation && renderer)
        backend.drawFrame(animation, renderer, rect, view);
}

SDL_Surface* frameSurface(Animation* animation, const std::string& direction, int frame) {
    return animation && frame >= 0 ? backend.frameSurface(animation, direction, frame) : nullptr;
}

void applyScaleMode(SDL_Texture* texture) {
    if (!texture)
        return;
    SDL_ScaleMode wanted =
        textureFactor(texture) >= 2 || uiLinearFiltering ? SDL_ScaleModeLinear : SDL_ScaleModeNearest;
    SDL_ScaleMode now;
    if (SDL_GetTextureScaleMode(texture, &now) != 0 || now != wanted)
        SDL_SetTextureScaleMode(texture, wanted);
}

} // namespace UiArt
