#pragma once
// The render-scale layer: every drawer talks to SDL's 2D renderer through these functions instead of
// SDL's viewport, clip, scale, target, fill, line, point, geometry, read-back and texture-drawing calls.
// SDL's own render scale stays 1; the logical scale of each renderer is kept here and applied to the
// coordinates before they reach SDL. Functions answering int use the older calling form (0 success,
// -1 failure, integer rectangles); those answering bool use the float forms.
//
// Main thread only: the per-renderer map, its memo and the frame-renderer values are unguarded.

#include <SDL.h>

#include <cstdint>
#include <functional>

namespace kx1 {

namespace RenderScale {

// One renderer's drawing view, in output pixels.
struct View {
    bool wholeOutput = true; // no viewport set: the viewport is the whole current output
    double viewportX = 0, viewportY = 0, viewportW = 0, viewportH = 0;
    bool clipEnabled = false;
    double clipX = 0, clipY = 0, clipW = 0, clipH = 0; // relative to the viewport, as SDL's clip is
    float scaleX = 1, scaleY = 1;
};

struct State {
    View current;           // the view used for drawing now
    View savedWindow;       // the window's view while a texture is the render target
    SDL_Texture* target{};  // the texture the caller last made the target; null = the window
    SDL_Surface* surface{}; // the surface a software renderer made by createSoftwareRenderer draws into
};

// The renderer whose window may be stood in for by `frameTexture`, and the hooks that apply to it: a
// renderer of its own presents and reads back the frame; on this platform there is none and they stay unset.
extern SDL_Renderer* frameRenderer;
extern SDL_Texture* frameTexture;
extern std::function<bool(SDL_Renderer*)> presentHook;
extern std::function<void()> readBackHook;
// Set by the world's draw for one frame: zoomed-in art is in use (and at which zoom).
extern bool zoomedInArt;
extern float zoomedInZoom;
// Set by the world's draw for one frame: the filtering of the sprites it draws scaled. While it is not `Own`,
// every texture drawn through this layer is drawn with that scale mode; `restoreSpriteFiltering` gives the
// textures their own modes back once their queued draws are done.
enum class SpriteFilter { Own, Nearest, Linear };
extern SpriteFilter spriteFilter;
void restoreSpriteFiltering();
// Used by the texture-drawing calls below: the texture takes the chosen sprite filtering, if any.
void filterForSprites(SDL_Renderer* renderer, SDL_Texture* texture);
// The renderer is going: its textures are not given back their modes.
void forgetSpriteFiltering(SDL_Renderer* renderer);

State& state(SDL_Renderer* renderer);

bool setViewport(SDL_Renderer* renderer, const SDL_Rect* rect);
bool getViewport(SDL_Renderer* renderer, SDL_Rect* rect);
bool setClipRect(SDL_Renderer* renderer, const SDL_Rect* rect);
bool getClipRect(SDL_Renderer* renderer, SDL_Rect* rect);
bool clipEnabled(SDL_Renderer* renderer);
bool setScale(SDL_Renderer* renderer, float sx, float sy);
bool getScale(SDL_Renderer* renderer, float* sx, float* sy);
bool setRenderTarget(SDL_Renderer* renderer, SDL_Texture* texture);
SDL_Texture* getRenderTarget(SDL_Renderer* renderer);

// Send the stored viewport or clip to SDL (the UI back end writes the State's fields, then calls these).
bool applyViewport(SDL_Renderer* renderer, const State& st);
bool applyClipRect(SDL_Renderer* renderer, const State& st);
// The clip rectangle as SDL's "gpu" renderer needs it (kept inside the output); unchanged elsewhere.
SDL_Rect gpuClipRect(SDL_Renderer* renderer, const State& st, SDL_Rect rect);
// The same rule for a known output size and viewport origin.
SDL_Rect gpuClipRectIn(int outputW, int outputH, const View& view, SDL_Rect rect);
// Puts the layer's state back into SDL after code that changed SDL's state directly.
void reapply(SDL_Renderer* renderer);
// A software renderer drawing into `surface`, made so that outputSurface can answer it.
SDL_Renderer* createSoftwareRenderer(SDL_Surface* surface);
// The surface whose pixels are the current output of a software renderer (its window's surface, or the one
// given to createSoftwareRenderer) while no texture is the target; null otherwise, and always for renderers
// whose output cannot be reached from the processor. Pending draws are flushed first.
SDL_Surface* outputSurface(SDL_Renderer* renderer);
// Forgets the renderer's State and destroys it; renderers are destroyed only through this.
bool destroyRenderer(SDL_Renderer* renderer);
// Code that keeps textures of a renderer (the font cache) is told here when the renderer is destroyed, just
// before SDL destroys every texture of it, so that it forgets them. Answers a token for unwatchRenderers.
int watchRenderers(std::function<void(SDL_Renderer*)> destroyed);
void unwatchRenderers(int token);

// Reads pixels of the current target (rectangle in target pixels, not scaled; format 0 = the target's).
int readPixels(SDL_Renderer* renderer, const SDL_Rect* rect, uint32_t format, void* pixels, int pitch);
// Reads rectangles of the current target's pixels in its own coordinates, whatever the viewport, into `pixels`
// one after another, each with its rows packed (4 bytes a pixel); false when a rectangle leaves the target or a
// read fails.
bool readOutputPixels(SDL_Renderer* renderer, const SDL_Rect* rects, size_t count, uint32_t format, uint32_t* pixels);
int fillRect(SDL_Renderer* renderer, const SDL_Rect* rect);
bool renderPoint(SDL_Renderer* renderer, float x, float y);
// Each point as a scale-sized rectangle, all in one fill call.
bool renderPoints(SDL_Renderer* renderer, const State& st, const SDL_FPoint* points, int count);

// Texture drawing; a null source is the whole texture, a null destination the whole target (unscaled).
int renderTexture(SDL_Renderer* renderer, SDL_Texture* texture, const SDL_Rect* src, const SDL_Rect* dst);
int renderTextureRectF(SDL_Renderer* renderer, SDL_Texture* texture, const SDL_Rect* src, const SDL_FRect* dst);
bool renderTextureF(SDL_Renderer* renderer, SDL_Texture* texture, const SDL_FRect* src, const SDL_FRect* dst);
int renderTextureRotated(SDL_Renderer* renderer, SDL_Texture* texture, const SDL_Rect* src, const SDL_FRect* dst,
                         double angle, const SDL_FPoint* centre, SDL_RendererFlip flip);

int renderGeometry(SDL_Renderer* renderer, SDL_Texture* texture, const SDL_Vertex* vertices, int count,
                   const int* indices, int indexCount);
bool renderGeometryRaw(SDL_Renderer* renderer, SDL_Texture* texture, const float* xy, int xyStride,
                       const SDL_Color* color, int colorStride, const float* uv, int uvStride, int count,
                       const void* indices, int indexCount, int indexSize);

// The part of the target a run of drawing calls may have changed, in the coordinates SDL was given (the
// target's own while no viewport is set). While a collector is set, each drawing call above adds its
// destination to it; one that cannot bound its pixels (a copy to the whole target, outlines, lines and
// points) marks it whole.
struct DrawnBounds {
    bool whole = false;
    bool any = false;
    float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    void add(float ax0, float ay0, float ax1, float ay1);
};
// Makes `bounds` the collector (null: none) and answers the one it replaces.
DrawnBounds* collectDrawnBounds(DrawnBounds* bounds);

// Presents the frame: through `presentHook` for the frame renderer when one is set.
bool renderPresent(SDL_Renderer* renderer);

} // namespace RenderScale

// Tried first when a texture is made for `RenderScale::frameRenderer` (own texture uploads); unset, SDL
// creates the texture, as it always does on this platform.
extern std::function<SDL_Texture*(SDL_Renderer*, SDL_Surface*)> textureCreationHook;

// Outline rectangles and lines in logical units. At scale 1 they are SDL's own; otherwise bands and
// scale-sized points that meet without overlapping.
int drawScaledRect(SDL_Renderer* renderer, const SDL_Rect* rect);
bool drawScaledFRect(SDL_Renderer* renderer, const SDL_FRect* rect);
bool drawScaledLine(SDL_Renderer* renderer, float x1, float y1, float x2, float y2);
bool drawScaledLines(SDL_Renderer* renderer, const SDL_FPoint* points, int count);
bool drawScaledPolyline(SDL_Renderer* renderer, const RenderScale::State& st, const SDL_FPoint* points, int count);
void rasterizeScaledLine(SDL_Renderer* renderer, const RenderScale::State& st, int x1, int y1, int x2, int y2,
                         bool drawLast);
// The viewport in output pixels, floored; the whole current output when none is set.
SDL_Rect scaledViewport(SDL_Renderer* renderer);

// The renderer description in the older form.
struct RendererInfo {
    const char* name = "";
    uint32_t flags = 0; // 1 software, 2 accelerated, 4 present with vsync, 8 target textures
    int maxTextureWidth = 0;
    int maxTextureHeight = 0;
};
int getRendererInfo(SDL_Renderer* renderer, RendererInfo* info);

// Binds the texture's OpenGL name on the current texture unit (OpenGL renderers only).
int bindGlTexture(SDL_Texture* texture, float* texWidthScale, float* texHeightScale);
int unbindGlTexture(SDL_Texture* texture);

} // namespace kx1
