// The small living pictures of the information windows: guests and staff standing at a fixed point of their
// window, animals and the recovery helicopter drawn in an oval frame and cut to it through an offscreen
// texture and an elliptical alpha mask.

#include "animals/Animals.h"
#include "assets/Animation.h"
#include "gamescreen/UiGameScreen.h"
#include "guests/Guests.h"
#include "render/RenderScale.h"
#include "staff/Staff.h"
#include "ui/UiLayout.h"

#include <algorithm>
#include <cmath>

namespace kx1 {

namespace {

// Draws the figures shown in the information windows. Guests and staff go straight to a fixed
// offset in their panel, while the animal and the helicopter are measured, centred and handed to
// drawMaskedPortrait as a callback taking an offset. That function runs the callback either
// directly on the current target or into a texture, which it cuts with the oval mask and copies
// back. Both oval portraits share one cached texture pair, kept for a single renderer and size.
// Measuring and drawing use this same facing, so the bounds fit what is drawn.
constexpr CompassDirection kFacing = CompassDirection::SE;

// The first window record with the id decides whether the window is open; every open one is drawn.
bool windowOpen(const std::vector<UiGameScreen::Panel>& panels, int id) {
    for (const UiGameScreen::Panel& panel : panels)
        if (panel.window && panel.id == id)
            return panel.open;
    return false;
}

// Gives the art's box relative to its draw point. False means no art, no bounds or an empty box,
// and the four values are then not fit for centring.
bool frameOf(Animation* art, float& left, float& top, float& right, float& bottom) {
    left = top = right = bottom = 0;
    return art && art->frameBounds(0, 0, kFacing, &left, &top, &right, &bottom) && right > left && bottom > top;
}

} // namespace

std::vector<uint8_t> UiGameScreen::portraitMaskAlpha(int width, int height) {
    // Negative sizes are raised to 0 before the cast, which would otherwise turn them into huge
    // counts.
    std::vector<uint8_t> alpha(static_cast<size_t>(std::max(width, 0)) * static_cast<size_t>(std::max(height, 0)));
    const double cx = width * 0.5, cy = height * 0.5;
    // Leaves a margin of 2 pixels on each side of the oval.
    const double rx = cx - 2, ry = cy - 2;
    // An oval of 4 pixels or less has no inset ellipse left.
    if (rx <= 0 || ry <= 0)
        return alpha;
    const double edge = std::min(rx, ry);
    for (int r = 0; r < height; ++r)
        for (int c = 0; c < width; ++c) {
            // Samples the pixel's centre and scales it so that distance 1 lies on the ellipse.
            double u = (c + 0.5 - cx) / rx, v = (r + 0.5 - cy) / ry;
            double l = std::sqrt(u * u + v * v);
            // Turns the distance from the rim into roughly pixels and fades across about one of
            // them. With both radii 28, the centre gives 28.5 and clamps to 255, a point on the
            // rim gives 0.5 and 127, and half a pixel outside gives 0.
            double a = std::clamp((1 - l) * edge + 0.5, 0.0, 1.0);
            alpha[static_cast<size_t>(r) * static_cast<size_t>(width) + static_cast<size_t>(c)] =
                static_cast<uint8_t>(a * 255);
        }
    return alpha;
}

// Clears the renderer and size as well as the textures, so the next masked draw builds a new pair.
// The renderer must still be alive here.
void UiGameScreen::releasePortraitTextures() {
    if (portraitTarget)
        SDL_DestroyTexture(portraitTarget);
    if (portraitMask)
        SDL_DestroyTexture(portraitMask);
    portraitTarget = portraitMask = nullptr;
    portraitRenderer = nullptr;
    portraitW = portraitH = 0;
}

// Calls drawAt once with the shift to add to its screen position: zero when drawing unclipped,
// minus the oval's corner when drawing into the texture. Target, view, draw colour and blend mode
// are put back afterwards.
void UiGameScreen::drawMaskedPortrait(SDL_Renderer* renderer, const SDL_Rect& oval,
                                      const std::function<void(float, float)>& drawAt) {
    if (!renderer || !drawAt)
        return;
    // Registers once, while portraitWatch is still negative. Without the watch, the cached
    // pointers would outlive their renderer and be destroyed a second time.
    if (portraitWatch < 0)
        portraitWatch = RenderScale::watchRenderers([this](SDL_Renderer* gone) {
            // SDL frees the renderer's textures itself.
            if (gone == portraitRenderer) {
                portraitTarget = portraitMask = nullptr;
                portraitRenderer = nullptr;
                portraitW = portraitH = 0;
            }
        });
    // A failed pair is not retried until the renderer or the size changes.
    if (portraitRenderer != renderer || portraitW != oval.w || portraitH != oval.h) {
        releasePortraitTextures();
        // The key is stored before anything is created, so a failure also counts as done for this
        // renderer and size.
        portraitRenderer = renderer;
        portraitW = oval.w;
        portraitH = oval.h;
        portraitTarget =
            SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, oval.w, oval.h);
        if (SDL_Surface* mask = SDL_CreateRGBSurfaceWithFormat(0, oval.w, oval.h, 32, SDL_PIXELFORMAT_ARGB8888)) {
            std::vector<uint8_t> alpha = portraitMaskAlpha(oval.w, oval.h);
            SDL_LockSurface(mask);
            for (int r = 0; r < oval.h; ++r) {
                // Surface rows can be padded, so they are stepped by pitch, while the alpha array
                // is packed by width.
                auto* row = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(mask->pixels) + r * mask->pitch);
                for (int c = 0; c < oval.w; ++c)
                    row[c] = (uint32_t{alpha[static_cast<size_t>(r * oval.w + c)]} << 24) | 0xFFFFFFu;
            }
            SDL_UnlockSurface(mask);
            // The hook is asked only for the frame's own renderer; a null result falls through to
            // plain SDL creation.
            if (textureCreationHook && renderer == RenderScale::frameRenderer)
                portraitMask = textureCreationHook(renderer, mask);
            if (!portraitMask)
                portraitMask = SDL_CreateTextureFromSurface(renderer, mask);
            SDL_FreeSurface(mask);
        }
        // A renderer without these blend modes (the software one) draws the portrait unclipped.
        if (portraitTarget && portraitMask &&
            (SDL_SetTextureBlendMode(
                 portraitTarget,
                 SDL_ComposeCustomBlendMode(SDL_BLENDFACTOR_ONE, SDL_BLENDFACTOR_ONE_MINUS_SRC_ALPHA,
                                            SDL_BLENDOPERATION_ADD, SDL_BLENDFACTOR_ONE,
                                            SDL_BLENDFACTOR_ONE_MINUS_SRC_ALPHA, SDL_BLENDOPERATION_ADD)) != 0 ||
             SDL_SetTextureBlendMode(
                 portraitMask, SDL_ComposeCustomBlendMode(SDL_BLENDFACTOR_ZERO, SDL_BLENDFACTOR_SRC_ALPHA,
                                                          SDL_BLENDOPERATION_ADD, SDL_BLENDFACTOR_ZERO,
                                                          SDL_BLENDFACTOR_SRC_ALPHA, SDL_BLENDOPERATION_ADD)) != 0)) {
            // One refused blend mode discards both textures, which sends this and later draws down
            // the unclipped path below.
            SDL_DestroyTexture(portraitTarget);
            SDL_DestroyTexture(portraitMask);
            portraitTarget = portraitMask = nullptr;
        }
    }
    if (!portraitTarget || !portraitMask) {
        drawAt(0, 0);
        return;
    }

    SDL_Texture* savedTarget = RenderScale::getRenderTarget(renderer);
    // Copied by value because the state changes while the texture is the target.
    const RenderScale::View savedView = RenderScale::state(renderer).current;
    if (!RenderScale::setRenderTarget(renderer, portraitTarget)) {
        drawAt(0, 0);
        return;
    }
    SDL_BlendMode blend = SDL_BLENDMODE_NONE;
    SDL_GetRenderDrawBlendMode(renderer, &blend);
    Uint8 r = 0, g = 0, b = 0, a = 0;
    SDL_GetRenderDrawColor(renderer, &r, &g, &b, &a);
    // The texture still holds the last portrait, so it is cleared to fully transparent. Blend mode
    // and colour are restored before drawAt runs, so the art is drawn under the caller's settings.
    SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(renderer, 0, 0, 0, 0);
    SDL_RenderClear(renderer);
    SDL_SetRenderDrawBlendMode(renderer, blend);
    SDL_SetRenderDrawColor(renderer, r, g, b, a);

    // Moves the oval's corner to the texture's origin: with the oval at (100, 70), a figure meant
    // for (120, 90) lands at (20, 20).
    drawAt(static_cast<float>(-oval.x), static_cast<float>(-oval.y));
    // The mask's blend mode multiplies the colour and alpha already in the texture by the mask's
    // alpha and adds no colour of its own, so its white never shows.
    RenderScale::renderTexture(renderer, portraitMask, nullptr, nullptr);

    RenderScale::setRenderTarget(renderer, savedTarget);
    // Restored after the target switch, so the saved view wins over anything the switch set, and
    // then applied to the renderer.
    RenderScale::state(renderer).current = savedView;
    RenderScale::reapply(renderer);
    SDL_FRect at{static_cast<float>(oval.x), static_cast<float>(oval.y), static_cast<float>(oval.w),
                 static_cast<float>(oval.h)};
    // The texture's colours are already scaled by their alpha, so its blend mode adds them as they
    // are; scaling again would darken the soft rim.
    RenderScale::renderTextureF(renderer, portraitTarget, nullptr, &at);
}

void UiGameScreen::drawAnimalPortrait(SDL_Renderer* renderer) {
    if (!renderer)
        return;
    // The guest comes first because the missing-animal returns below would otherwise skip it too.
    if (guests && windowOpen(panels, 9))
        if (Guests::Guest* guest = guests->guest(shownGuest))
            if (Animation* art = guests->animation(*guest, "stand"))
                for (const Panel& panel : panels)
                    if (panel.window && panel.open && panel.id == 9)
                        art->draw(renderer, static_cast<float>(panel.rect.x + 34),
                                  static_cast<float>(panel.rect.y + 62), kFacing, nullptr, 0);

    if (!animals || !windowOpen(panels, 6))
        return;
    const Animals::Member* member = animals->member(shownAnimal);
    if (!member)
        return;
    Animation* art = nullptr;
    if (member->crated)
        art = animals->crateArt(*member);
    else {
        // An animal without a current animation stands, and one whose animation has no art falls
        // back to standing as well.
        art = animals->animation(*member, member->animation.empty() ? "stand" : member->animation, true);
        if (!art)
            art = animals->animation(*member, "stand", true);
    }
    if (!art)
        return;
    Animation* under = member->crated ? nullptr : animals->uiArt(*member, art);
    float left, top, right, bottom;
    if (!frameOf(art, left, top, right, bottom))
        return;
    float ul, ut, ur, ub;
    // Joins both boxes so the pair is centred as one figure: -20 to 10 with -30 to 20 gives -30 to
    // 20. Art underneath without usable bounds is still drawn but does not count here.
    if (under && frameOf(under, ul, ut, ur, ub)) {
        left = std::min(left, ul);
        top = std::min(top, ut);
        right = std::max(right, ur);
        bottom = std::max(bottom, ub);
    }
    for (const Panel& panel : panels) {
        if (!panel.window || !panel.open || panel.id != 6 || !panel.layout)
            continue;
        const float centreX = static_cast<float>(panel.rect.x + 34), centreY = static_cast<float>(panel.rect.y + 37);
        auto drawAt = [&](float dx, float dy) {
            // Puts the middle of the box on the centre point: with centreX 134 and a box from -30
            // to 20, x is 139 and the figure spans 109 to 159.
            float x = centreX - (left + right) / 2 + dx, y = centreY - (top + bottom) / 2 + dy;
            if (under)
                under->draw(renderer, x, y, kFacing, nullptr, 0);
            art->draw(renderer, x, y, kFacing, nullptr, 0);
        };
        UiElement* oval = panel.layout->findElement(3114);
        // A missing or empty oval gives a zero rectangle, and the animal is then drawn unclipped.
        SDL_Rect r = oval ? oval->bounds() : SDL_Rect{};
        if (r.w <= 0 || r.h <= 0)
            drawAt(0, 0);
        else
            drawMaskedPortrait(renderer, r, drawAt);
    }
}

void UiGameScreen::drawStaffPortrait(SDL_Renderer* renderer) {
    if (!renderer || !staff)
        return;
    // The helicopter has its own window, handled before the staff checks so that their early
    // returns cannot skip it.
    if (UiLayout* layout = unitPanelLayout(1400); layout && windowOpen(panels, 1400))
        if (const Staff::Member* member = staff->member(shownHelicopter))
            if (UiElement* oval = layout->findElement(1405)) {
                Animation* art = staff->animation(*member, member->anim.empty() ? "idle" : member->anim);
                SDL_Rect r = oval->bounds();
                float left, top, right, bottom;
                if (art && r.w > 0 && r.h > 0 && frameOf(art, left, top, right, bottom)) {
                    // Centred on the oval itself, unlike the animal, which uses a fixed offset
                    // from its panel.
                    const float centreX = r.x + r.w * 0.5f, centreY = r.y + r.h * 0.5f;
                    // This is the staff object's frameOf, which picks the frame to show, not the
                    // measuring helper above. The box was measured without it, so the centring
                    // does not shift as frames change.
                    const int frame = staff->frameOf(*member, art);
                    drawMaskedPortrait(renderer, r, [&](float dx, float dy) {
                        art->draw(renderer, centreX - (left + right) / 2 + dx, centreY - (top + bottom) / 2 + dy,
                                  kFacing, nullptr, frame);
                    });
                }
            }

    if (!windowOpen(panels, 17))
        return;
    const Staff::Member* member = staff->member(shownStaff);
    if (!member)
        return;
    // The staff window shows the idle art at frame 0, whatever the member is doing.
    Animation* art = staff->animation(*member, "idle");
    if (!art)
        return;
    for (const Panel& panel : panels)
        if (panel.window && panel.open && panel.id == 17)
            art->draw(renderer, static_cast<float>(panel.rect.x + 34), static_cast<float>(panel.rect.y + 62), kFacing,
                      nullptr, 0);
}

} // namespace kx1
