/*
 * Makes a padlock picture from the close button's art and finds a spot for it that leaves the
 * window's title readable. Placement reads the rectangles that the text elements stored at their
 * last draw, so it follows the title as it was drawn, and a window whose texts were not drawn yet
 * gets the spot beside the close button. Drawing turns the button state into a state letter and
 * takes the matching texture from a cache, which builds it on first use. The cache hands out the
 * same texture again later, so a caller must not destroy it.
 */
#include "ui/WindowLock.h"

#include "render/RenderScale.h"
#include "render/TextureCreation.h"
#include "ui/UiArt.h"
#include "ui/UiElement.h"
#include "ui/UiText.h"

#include <cstdlib>
#include <map>
#include <tuple>

namespace kx1 {

namespace WindowLock {

namespace {

// The padlock, 8 rows of 7 cells: "#" is painted in the cross's colour.
const char* const lockedPattern[8] = {"..###..", ".#...#.", ".#...#.", "#######",
                                      "###.###", "###.###", "#######", "......."};
const char* const unlockedPattern[8] = {"...###.", "..#...#", "......#", "#######",
                                        "###.###", "###.###", "#######", "......."};

// Built pictures by renderer, state letter and lock state; a failed build stays null.
std::map<std::tuple<SDL_Renderer*, char, bool>, SDL_Texture*>& glyphs() {
    static std::map<std::tuple<SDL_Renderer*, char, bool>, SDL_Texture*> cache;
    return cache;
}

// Walks the element tree and joins the drawn rectangles of texts that share the close button's
// row. A hidden element ends the walk for its whole subtree. `run` means something only once `any`
// is true.
void titleRun(UiElement* e, const SDL_Rect& bounds, const SDL_Rect& close, SDL_Rect* run, bool* any) {
    if (!e || e->hidden)
        return;
    if (auto* text = dynamic_cast<UiText*>(e)) {
        const SDL_Rect& t = text->textBounds;
        // The overlap test is strict: with the close button at y 10, a text covering y 0 to 9 ends
        // at 10 and does not count. Texts starting right of the close button or left of the window
        // are left out too.
        if (t.w > 0 && t.y < close.y + close.h && close.y < t.y + t.h && t.x < close.x && t.x >= bounds.x) {
            if (*any)
                SDL_UnionRect(run, &t, run);
            else
                *run = t;
            *any = true;
        }
    }
    for (const auto& child : e->children)
        titleRun(child.get(), bounds, close, run, any);
}

// Valid only for surfaces with four bytes per pixel, and the coordinates are not checked. Rows are
// stepped by pitch because SDL may pad them.
uint8_t* pixelAt(SDL_Surface* s, int x, int y) {
    return static_cast<uint8_t*>(s->pixels) + static_cast<size_t>(y) * s->pitch + static_cast<size_t>(x) * 4;
}

// Sums the three colour differences and ignores alpha: 30 + 30 + 29 = 89 is near, 30 + 30 + 30 =
// 90 is not.
bool near(const uint8_t* p, const uint8_t* ref) {
    return std::abs(p[0] - ref[0]) + std::abs(p[1] - ref[1]) + std::abs(p[2] - ref[2]) < 90;
}

SDL_Texture* buildGlyph(SDL_Renderer* renderer, ResourceManager* resources, bool locked, char letter) {
    Animation* close = UiArt::ownAnimation(resources, "ui/sharedui/close/close");
    SDL_Surface* frame = UiArt::frameSurface(close, std::string(1, letter), 0);
    if (!frame)
        return nullptr;
    SDL_Surface* source = SDL_ConvertSurfaceFormat(frame, SDL_PIXELFORMAT_ABGR8888, 0);
    // Two surfaces are needed: colours are looked up in `source` while `out` is painted, so a
    // pixel already replaced never serves as the model for its neighbour.
    SDL_Surface* out = source ? SDL_DuplicateSurface(source) : nullptr;
    if (!out) {
        SDL_FreeSurface(source);
        return nullptr;
    }
    int w = source->w, h = source->h;
    uint8_t ref[4];
    // The centre pixel stands for the cross's colour, which relies on the two strokes meeting
    // there.
    std::copy(pixelAt(source, w / 2, h / 2), pixelAt(source, w / 2, h / 2) + 4, ref);

    // The cross goes: each of its pixels takes the colour of the nearest pixel along its row that is
    // transparent or not of the cross's colour.
    for (int y = 3; y <= h - 4; ++y)
        for (int x = 4; x <= w - 5; ++x) {
            const uint8_t* p = pixelAt(source, x, y);
            if (p[3] == 0 || !near(p, ref))
                continue;
            // The search widens one column at a time and tries left before right, so the left
            // pixel wins a tie. Columns outside 4 to w - 5 are skipped to keep the button's edge
            // out of the fill. When the row offers nothing, the pixel stays as it was.
            for (int d = 1; d < w; ++d) {
                const uint8_t* found = nullptr;
                for (int cx : {x - d, x + d}) {
                    if (cx < 4 || cx > w - 5)
                        continue;
                    const uint8_t* c = pixelAt(source, cx, y);
                    if (c[3] == 0 || !near(c, ref)) {
                        found = c;
                        break;
                    }
                }
                if (found) {
                    std::copy(found, found + 4, pixelAt(out, x, y));
                    break;
                }
            }
        }

    const char* const* pattern = locked ? lockedPattern : unlockedPattern;
    for (int r = 0; r < 8; ++r)
        for (int c = 0; c < 7; ++c) {
            // Centres the 7 by 8 pattern: in a 20 by 20 frame it covers columns 7 to 13 and rows 6
            // to 13. Cells that fall outside a smaller frame are dropped.
            int px = w / 2 - 3 + c, py = h / 2 - 4 + r;
            if (pattern[r][c] != '#' || px < 0 || py < 0 || px >= w || py >= h)
                continue;
            uint8_t* p = pixelAt(out, px, py);
            p[0] = ref[0];
            p[1] = ref[1];
            p[2] = ref[2];
            // Set explicitly, since the fill above may have left a transparent pixel here.
            p[3] = 255;
        }

    SDL_Texture* texture = createTexture(renderer, out);
    if (texture)
        SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    SDL_FreeSurface(out);
    SDL_FreeSurface(source);
    return texture;
}

} // namespace

SDL_Rect place(UiElement* root, const SDL_Rect& bounds, const SDL_Rect& close) {
    SDL_Rect run{};
    bool any = false;
    titleRun(root, bounds, close, &run, &any);
    int x = close.x - close.w - 2;
    if (any) {
        // The gap right of the close button is also demanded at the window's left edge. With
        // bounds x 0, width 300 and a close button at x 270, width 20, the margin is 10. A title
        // at x 100 puts the padlock at 76. A title at x 20, width 80, leaves no room on its left
        // (-4), so the padlock goes to 104.
        int margin = std::max(2, (bounds.x + bounds.w) - (close.x + close.w));
        if (run.x - close.w - 4 >= bounds.x + margin)
            x = run.x - close.w - 4;
        else if (run.x + run.w + 4 + close.w <= close.x - 4)
            x = run.x + run.w + 4;
    }
    return SDL_Rect{x, close.y, close.w, close.h};
}

SDL_Texture* glyphTexture(SDL_Renderer* renderer, ResourceManager* resources, bool locked, char letter) {
    auto key = std::make_tuple(renderer, letter, locked);
    auto found = glyphs().find(key);
    if (found != glyphs().end())
        return found->second;
    SDL_Texture* texture = resources && renderer ? buildGlyph(renderer, resources, locked, letter) : nullptr;
    // A null result is stored as well, so a failed build is not repeated on every frame.
    glyphs()[key] = texture;
    return texture;
}

void draw(SDL_Renderer* renderer, ResourceManager* resources, const SDL_Rect* rect, bool locked, bool hover,
          bool pressed) {
    // Pressed wins over hover, and hover over the lock state. A locked window at rest shares the
    // pressed look 'S'; the padlock's shape still follows `locked`.
    char letter = pressed ? 'S' : hover ? 'H' : locked ? 'S' : 'N';
    SDL_Texture* texture = glyphTexture(renderer, resources, locked, letter);
    if (!texture)
        return;
    if (!rect) {
        RenderScale::renderTextureF(renderer, texture, nullptr, nullptr);
        return;
    }
    // The render-scale layer applies the renderer's logical scale to the rectangle.
    SDL_FRect at{static_cast<float>(rect->x), static_cast<float>(rect->y), static_cast<float>(rect->w),
                 static_cast<float>(rect->h)};
    RenderScale::renderTextureF(renderer, texture, nullptr, &at);
}

} // namespace WindowLock

} // namespace kx1
