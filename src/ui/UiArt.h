#pragma once
// Where the screen elements' art comes from: the animations and pictures of the resources and the drawing of
// animation frames. Every element reaches art through these functions only, and they reach it through
// `UiArt::backend`, which tests replace with their own.
//
// The functions answer "no art" for a null animation, null resources or a null renderer, so callers need no
// checks of their own.

#include <SDL.h>

#include <string>

namespace kx1 {

class Animation;
class ResourceManager;

namespace UiArt {

// The views of screen art: normal, selected, highlighted (mouse over) and gray (disabled).
inline constexpr int ViewNormal = 4, ViewSelected = 6, ViewHighlight = 8, ViewGray = 9;

struct Backend {
    Animation* (*ownAnimation)(ResourceManager* resources, const std::string& name);
    void (*deleteAnimation)(Animation* animation);
    SDL_Texture* (*loadTexture)(ResourceManager* resources, SDL_Renderer* renderer, const std::string& name);
    SDL_Texture* (*graphicPreview)(ResourceManager* resources, SDL_Renderer* renderer, const std::string& graphic,
                                   const std::string& palette, int* originX, int* originY);
    bool (*hasFrames)(Animation* animation);
    bool (*hasView)(Animation* animation, int view);
    void (*frameSize)(Animation* animation, int view, int* w, int* h);
    void (*directionOffset)(Animation* animation, int view, int* x, int* y);
    void (*drawFrame)(Animation* animation, SDL_Renderer* renderer, const SDL_Rect& rect, int view);
    SDL_Surface* (*frameSurface)(Animation* animation, const std::string& direction, int frame);
    void (*releaseArt)(Animation* animation);
};

// The art of the program; tests swap it for fakes and put it back.
extern Backend backend;
// The program's own art functions.
Backend standardBackend();

// The named animation (name without extension), kept by the resources, one for each name; null when it cannot
// be loaded.
Animation* ownAnimation(ResourceManager* resources, const std::string& name);
// Lets go of an animation that `ownAnimation` answered (the resources keep it for the next element).
void deleteAnimation(Animation* animation);
// Lets go of the textures and unpacked frames an animation made for drawing; the next draw makes them again.
void releaseArt(Animation* animation);
// A new texture of an image resource, upscaled by the art scaling; the caller's. Null when it cannot load.
SDL_Texture* loadTexture(ResourceManager* resources, SDL_Renderer* renderer, const std::string& name);
// A new texture of a base-game graphic drawn with the named palette, and the graphic's origin (either output
// may be null; both are left alone when the graphic reports none); the caller's. Null when it cannot be drawn.
SDL_Texture* graphicPreview(ResourceManager* resources, SDL_Renderer* renderer, const std::string& graphic,
                            const std::string& palette, int* originX, int* originY);

// The animation has frames for the view, directly or through its fallback to the normal view.
bool hasView(Animation* animation, int view);
// The animation has frames and the normal view.
bool usable(Animation* animation);
// The size of the view's frames; 0 by 0 when it has none.
void frameSize(Animation* animation, int view, int* w, int* h);
// The stored drawing offset of the view; 0, 0 when absent.
void directionOffset(Animation* animation, int view, int* x, int* y);
// Draws the view's current frame scaled into the rectangle (so screen animations play).
void drawFrame(Animation* animation, SDL_Renderer* renderer, const SDL_Rect& rect, int view);
// A frame's picture by stored direction name, owned by the animation; null when missing.
SDL_Surface* frameSurface(Animation* animation, const std::string& direction, int frame);

// Linear filtering for art upscaled twice or more, else the interface's current mode; the texture changes
// only when its mode differs. Nothing for null.
void applyScaleMode(SDL_Texture* texture);

} // namespace UiArt

} // namespace kx1
