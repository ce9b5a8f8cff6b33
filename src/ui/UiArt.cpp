// The screen elements' art sources: animations, image resources and previews, all from the resources.

#include "ui/UiArt.h"

#include "assets/Animation.h"
#include "foundation/ResourceManager.h"

namespace kx1 {

namespace UiArt {

namespace {

CompassDirection view(int v) {
    return static_cast<CompassDirection>(v);
}

// The named animation from the resources' cache: every element showing that art shares one, so layouts that
// are made again and again (windows opened, lists refilled) load nothing new. Null when it cannot be loaded.
Animation* standardOwnAnimation(ResourceManager* resources, const std::string& name) {
    return resources->cachedAnimation(name);
}

// A shared animation stays with the resources until they reload or shut down.
void standardDeleteAnimation(Animation*) {}

// An image resource upscaled by the art scaling at its own factor, not wrapped.
SDL_Texture* standardLoadTexture(ResourceManager* resources, SDL_Renderer* renderer, const std::string& name) {
    return resources->getTexture(renderer, name, true, 0, false);
}

SDL_Texture* standardGraphicPreview(ResourceManager* resources, SDL_Renderer* renderer, const std::string& graphic,
                                    const std::string& palette, int* originX, int* originY) {
    return resources->getGraphicPreview(renderer, graphic, palette, originX, originY);
}

bool standardHasFrames(Animation* animation) {
    return animation->maxFrames > 0;
}

bool standardHasView(Animation* animation, int v) {
    return animation->hasDirection(view(v));
}

void standardFrameSize(Animation* animation, int v, int* w, int* h) {
    *w = 0;
    *h = 0;
    animation->frameSize(view(v), w, h);
}

void standardDirectionOffset(Animation* animation, int v, int* x, int* y) {
    *x = 0;
    *y = 0;
    animation->directionOffset(view(v), x, y);
}

void standardDrawFrame(Animation* animation, SDL_Renderer* renderer, const SDL_Rect& rect, int v) {
    animation->drawFrame(renderer, &rect, view(v));
}

SDL_Surface* standardFrameSurface(Animation* animation, const std::string& direction, int frame) {
    return animation->frameSurface(direction, frame);
}

// Only the interface's own art: an animation of the world that a window shows (a list icon) may be drawn on the
// map at the same time, where its textures stay.
void standardReleaseArt(Animation* animation) {
    if (animation->isUi)
        animation->releaseTextures();
}

} // namespace

Backend standardBackend() {
    return Backend{standardOwnAnimation, standardDeleteAnimation, standardLoadTexture, standardGraphicPreview,
                   standardHasFrames,    standardHasView,         standardFrameSize,   standardDirectionOffset,
                   standardDrawFrame,    standardFrameSurface,    standardReleaseArt};
}

Backend backend = standardBackend();

Animation* ownAnimation(ResourceManager* resources, const std::string& name) {
    return resources && !name.empty() ? backend.ownAnimation(resources, name) : nullptr;
}

void deleteAnimation(Animation* animation) {
    if (animation)
        backend.deleteAnimation(animation);
}

void releaseArt(Animation* animation) {
    if (animation && backend.releaseArt)
        backend.releaseArt(animation);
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
    applyTextureScaleMode(texture);
}

} // namespace UiArt

} // namespace kx1
