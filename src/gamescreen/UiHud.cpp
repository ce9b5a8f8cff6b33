// The HUD's bindings the shell writes (the terrain tool's costs), the HUD toggle query, and the speed control
// beside the pause button: its face picture, the face of the pause button recoloured from the button's own
// icon, and its hit area.

#include "assets/Animation.h"
#include "foundation/Extras.h"
#include "foundation/IniReader.h"
#include "foundation/ResourceManager.h"
#include "gamescreen/UiGameScreen.h"
#include "gamescreen/UiHudSpeedFace.h"
#include "render/DrawState.h"
#include "render/RenderScale.h"
#include "ui/UiButton.h"
#include "ui/UiDevice.h"
#include "ui/UiLayout.h"
#include "ui/UiText.h"

#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace kx1 {

// Supplies and draws the speed control beside the pause button, and writes the terrain costs. The
// face picture comes from this replaceable function, is decoded on demand and kept as a texture
// after its first use. drawSpeedControl also sets speedBox, which speedControlBox hands out as the
// hit area and drawPauseFace uses to tell the two buttons apart. The pause button's look is built
// pixel by pixel from its own icon and cached by state.
std::function<std::vector<uint8_t>()> UiGameScreen::speedFacePicture = [] {
    return std::vector<uint8_t>(speedFacePng, speedFacePng + speedFacePngSize);
};

namespace {

constexpr int kFaceW = 108, kFaceH = 66;
constexpr float kFaceScale = 1.81f;

// Right and bottom edges are outside, and a rectangle without area contains no point, so an unset
// speedBox is never hovered.
bool inside(const SDL_Rect& r, int x, int y) {
    return r.w > 0 && r.h > 0 && x >= r.x && y >= r.y && x < r.x + r.w && y < r.y + r.h;
}

// The terrain section's layout: the last window 8 loaded.
UiLayout* terraformLayout(const std::vector<UiGameScreen::Panel>& panels) {
    UiLayout* found = nullptr;
    for (const UiGameScreen::Panel& panel : panels)
        if (panel.window && panel.id == 8)
            found = panel.layout;
    return found;
}

// Returns a new surface that the caller must free, or null. The stream reads straight from bytes
// without copying, so the vector has to live until decoding ends; the argument 1 makes the loader
// close the stream.
SDL_Surface* decodeFace() {
    std::vector<uint8_t> bytes =
        UiGameScreen::speedFacePicture ? UiGameScreen::speedFacePicture() : std::vector<uint8_t>{};
    if (bytes.empty())
        return nullptr;
    SDL_RWops* in = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    return in ? IMG_Load_RW(in, 1) : nullptr;
}

float smooth(float m) {
    return m * m * (3 - 2 * m);
}

} // namespace

// The sign decides which buttons work, while the text shows the amount without sign or fraction. A
// cost of -120.7 reads "$120", with apply disabled and cancel enabled; a cost of 0 disables both.
void UiGameScreen::setTerrainCost(float cost) {
    UiLayout* layout = terraformLayout(panels);
    if (!layout)
        return;
    if (auto* text = dynamic_cast<UiText*>(layout->findElement(3305)))
        text->setText(
            std::string(1, '$').append(std::to_string(static_cast<long long>(std::fabs(static_cast<double>(cost))))));
    if (UiElement* apply = layout->findElement(3302))
        apply->setDisabled(cost <= 0);
    if (UiElement* cancel = layout->findElement(3303))
        cancel->setDisabled(cost == 0);
}

void UiGameScreen::setTerrainTotal(int total) {
    UiLayout* layout = terraformLayout(panels);
    if (!layout || !terraformActive)
        return;
    if (auto* text = dynamic_cast<UiText*>(layout->findElement(3321)); text && !text->hidden)
        text->setText(std::string(1, '$').append(std::to_string(total)));
}

// A button that is missing, or no HUD layout at all, counts as down.
bool UiGameScreen::hudButtonDown(int id) const {
    auto* button = hudLayout ? dynamic_cast<UiButton*>(hudLayout->findElement(id)) : nullptr;
    return !button || button->isSelected();
}

SDL_Rect UiGameScreen::speedControlBox() const {
    return ExtraFlags::fastforward ? speedBox : SDL_Rect{};
}

// The face's place relative to a button's corner, at the scale 1 / 1.81: about 3 left and 2.5 up,
// 59.7 wide and 36.5 high. The two drawing methods below use the same offsets, so the numbers must
// change together.
SDL_FRect UiGameScreen::highlightRect(SDL_Point origin) {
    const float k = 100.0f / 181.0f;
    return {static_cast<float>(origin.x) + 304 * k - 171, static_cast<float>(origin.y) + 1020 * k - 566, 108 * k,
            66 * k};
}

// A 108 x 66 texture of the face's left button in the colours of the icon; null when a step fails.
SDL_Texture* makeButtonFace(SDL_Renderer* renderer, SDL_Surface* icon) {
    if (!renderer || !icon || icon->w <= 0 || icon->h <= 0)
        return nullptr;
    SDL_Surface* decoded = decodeFace();
    if (!decoded)
        return nullptr;
    SDL_Surface* face = SDL_ConvertSurfaceFormat(decoded, SDL_PIXELFORMAT_ABGR8888, 0);
    SDL_FreeSurface(decoded);
    SDL_Surface* source = SDL_ConvertSurfaceFormat(icon, SDL_PIXELFORMAT_ABGR8888, 0);
    // The cell read below is the second in the picture, so the face must be at least two cells
    // wide. SDL_FreeSurface accepts null, so one exit covers either conversion failing.
    if (!face || !source || face->w < 2 * kFaceW || face->h < kFaceH) {
        SDL_FreeSurface(face);
        SDL_FreeSurface(source);
        return nullptr;
    }
    SDL_Surface* out = SDL_CreateRGBSurfaceWithFormat(0, kFaceW, kFaceH, 32, SDL_PIXELFORMAT_ABGR8888);
    if (!out) {
        SDL_FreeSurface(face);
        SDL_FreeSurface(source);
        return nullptr;
    }
    SDL_LockSurface(face);
    SDL_LockSurface(source);
    SDL_LockSurface(out);
    for (int row = 0; row < kFaceH; ++row) {
        // Skips the first 108-pixel cell, four bytes a pixel. Rows are stepped by pitch because a
        // surface may pad them.
        const uint8_t* in = static_cast<const uint8_t*>(face->pixels) + row * face->pitch + kFaceW * 4;
        uint8_t* to = static_cast<uint8_t*>(out->pixels) + row * out->pitch;
        for (int c = 0; c < kFaceW; ++c) {
            const uint8_t* p = in + c * 4;
            float r = p[0], g = p[1], b = p[2], a = p[3];
            // A mask for warm colours: it grows as red exceeds blue by 28 to 64, or green by 0 to
            // 14. A grey pixel gives 0 and vanishes; red 200, green 200, blue 150 gives (50 - 28)
            // / 36 = 0.61.
            float h = std::clamp(std::max((r - b - 28) / 36, (r - g) / 14), 0.0f, 1.0f);
            // Fades out the right side: full strength up to x = 48 and nothing from 65 on. Column
            // 56 has its centre at 56.5, which gives 0.5.
            float m = std::clamp((65 - (c + 0.5f)) / 17, 0.0f, 1.0f);
            int alpha = static_cast<int>(a * h * smooth(m));
            uint8_t* q = to + c * 4;
            if (alpha <= 0) {
                q[0] = q[1] = q[2] = q[3] = 0;
                continue;
            }
            // Offset from the symbol's centre at (35.5, 34.5), halved to go from face pixels to
            // icon units.
            float u = (c + 0.5f - 35.5f) * 0.5f, t = (row + 0.5f - 34.5f) * 0.5f;
            float d = std::hypot(u, t);
            // Points beyond radius 11 are pulled back onto that circle, so the outer pixels repeat
            // the icon's rim colour. An offset of (20, 0) becomes (11, 0).
            if (d > 11) {
                u *= 11 / d;
                t *= 11 / d;
            }
            // The icon is treated as 32 units wide and high whatever its real size (0.03125 is
            // 1/32). The centre of a 64-pixel icon lands on 16.5 * 64 / 32 = 33.
            int ix = std::clamp(static_cast<int>((u + 16.5f) * source->w * 0.03125f), 0, source->w - 1);
            int iy = std::clamp(static_cast<int>((t + 15.5f) * source->h * 0.03125f), 0, source->h - 1);
            const uint8_t* s = static_cast<const uint8_t*>(source->pixels) + iy * source->pitch + ix * 4;
            q[0] = s[0];
            q[1] = s[1];
            q[2] = s[2];
            q[3] = static_cast<uint8_t>(std::min(alpha, 255));
        }
    }
    SDL_UnlockSurface(out);
    SDL_UnlockSurface(source);
    SDL_UnlockSurface(face);
    SDL_FreeSurface(face);
    SDL_FreeSurface(source);
    // The texture gets its own copy of the pixels, so the surface can be freed right after.
    SDL_Texture* texture = SDL_CreateTextureFromSurface(renderer, out);
    SDL_FreeSurface(out);
    return texture;
}

void UiGameScreen::drawSpeedControl(SDL_Renderer* renderer, const SDL_Rect& button) {
    // A button laid out without a size stands as 1 x 1: there is no control beside it.
    if (button.w <= 1 || button.h <= 1)
        return;
    const SDL_FRect face{button.x + 304 / kFaceScale - 171, button.y + 1020 / kFaceScale - 566, kFaceW / kFaceScale,
                         kFaceH / kFaceScale};
    // Set before the pass check, so the hit area is kept current even in a pass that draws
    // nothing. It overlaps the button by 2 pixels: a button at x 100 and 30 wide puts the box at
    // 128 to 150.
    speedBox = {button.x + button.w - 2, button.y + 4, 22, button.h - 8};
    if (uiDrawPass == 2 || !renderer)
        return;
    if (!speedFaceTexture)
        if (SDL_Surface* decoded = decodeFace()) {
            speedFaceTexture = SDL_CreateTextureFromSurface(renderer, decoded);
            SDL_FreeSurface(decoded);
        }
    if (!speedFaceTexture)
        return;
    // Speed 5 uses the third cell, speed 2 the second, and other speeds the first; for speed 5 the
    // source starts at x = 216.
    const int slot = hudSpeed == 5 ? 2 : hudSpeed == 2 ? 1 : 0;
    const SDL_Rect src{slot * kFaceW, 0, kFaceW, kFaceH};
    SDL_SetTextureBlendMode(speedFaceTexture, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(speedFaceTexture, SDL_ScaleModeLinear);
    SDL_SetTextureColorMod(speedFaceTexture, 255, 255, 255);
    RenderScale::renderTextureRectF(renderer, speedFaceTexture, &src, &face);

    bool over = inside(speedBox, lastMouseX, lastMouseY);
    // The signed difference keeps the comparison right when the 32-bit tick count wraps:
    // 0xFFFFFFFE against an end of 5 gives -7, still pressed.
    bool pressed = speedPressed || static_cast<int32_t>(UiDevice::ticks() - speedPressedUntil) < 0;
    if (!over && !pressed)
        return;
    // Only the speed part of the face changes.
    bool clipped = RenderScale::clipEnabled(renderer);
    SDL_Rect previous{};
    RenderScale::getClipRect(renderer, &previous);
    // Drawing is limited to the part of the speed box that also lies in the caller's clip, so the
    // redraw cannot spill past either.
    SDL_Rect clip = speedBox;
    if (clipped && !SDL_IntersectRect(&previous, &speedBox, &clip))
        clip = {};
    RenderScale::setClipRect(renderer, &clip);
    // Pressed wins over hovered: the same cell is drawn again, darkened and one unit lower.
    if (pressed) {
        SDL_SetTextureColorMod(speedFaceTexture, 150, 140, 120);
        SDL_FRect lower = face;
        lower.y += 1;
        RenderScale::renderTextureRectF(renderer, speedFaceTexture, &src, &lower);
    } else {
        // Hovering adds a warm tint over the face at 90/255 strength. The texture is kept between
        // frames, so alpha and blend mode are put back afterwards.
        SDL_SetTextureBlendMode(speedFaceTexture, SDL_BLENDMODE_ADD);
        SDL_SetTextureColorMod(speedFaceTexture, 255, 235, 160);
        SDL_SetTextureAlphaMod(speedFaceTexture, 90);
        RenderScale::renderTextureRectF(renderer, speedFaceTexture, &src, &face);
        SDL_SetTextureAlphaMod(speedFaceTexture, 255);
        SDL_SetTextureBlendMode(speedFaceTexture, SDL_BLENDMODE_BLEND);
    }
    RenderScale::setClipRect(renderer, clipped ? &previous : nullptr);
    SDL_SetTextureColorMod(speedFaceTexture, 255, 255, 255);
}

// The pause button's own look inside the face: shown for Resume and while hovered.
void UiGameScreen::drawPauseFace(SDL_Renderer* renderer, UiElement* button, bool resume) {
    if (uiDrawPass == 2 || !renderer || !button)
        return;
    SDL_Rect b = button->bounds();
    if (auto* asButton = dynamic_cast<UiButton*>(button); asButton && asButton->drawRect.w > 0)
        b = asButton->drawRect;
    // The speed box overlaps the button's edge, and there the speed control takes the hover.
    bool hovered = inside(b, lastMouseX, lastMouseY) && !inside(speedBox, lastMouseX, lastMouseY);
    if (!resume && !hovered)
        return;
    // One cached texture for each look: 1 is pause hovered, 2 is resume, 3 is resume hovered.
    // Pause without hover has already returned.
    const int slot = (resume ? 2 : 0) + (hovered ? 1 : 0);
    if (!buttonFaceTextures[slot] && resourceManager) {
        if (Animation* art = resourceManager->cachedAnimation(button->animationName())) {
            // Without a hover frame the normal frame is used. If no texture comes out, the slot
            // stays empty and the next draw tries again.
            SDL_Surface* icon = hovered ? art->frameSurface("H", 0) : nullptr;
            if (!icon)
                icon = art->frameSurface("N", 0);
            buttonFaceTextures[slot] = makeButtonFace(renderer, icon);
        }
    }
    if (SDL_Texture* texture = buttonFaceTextures[slot]) {
        const SDL_FRect face{b.x + 304 / kFaceScale - 171, b.y + 1020 / kFaceScale - 566, kFaceW / kFaceScale,
                             kFaceH / kFaceScale};
        SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
        SDL_SetTextureScaleMode(texture, SDL_ScaleModeLinear);
        RenderScale::renderTextureRectF(renderer, texture, nullptr, &face);
    }
}

} // namespace kx1
