// The tooltip box that ends every frame: the text of what the mouse rests on (see UiTooltips.cpp), wrapped
// into a small framed box at the mouse after the hover delay, for the tooltip duration. On the embedding
// host's request the frame with the tooltip is written as "tooltip.bmp".

#include "foundation/ResourceManager.h"
#include "foundation/Settings.h"
#include "gamescreen/UiGameScreen.h"
#include "gamescreen/UiPass.h"
#include "render/Embed.h"
#include "render/RenderScale.h"
#include "ui/FontManager.h"
#include "ui/UiDevice.h"

#include <algorithm>
#include <cstdio>

namespace kx1 {

int uiPass = 0;

namespace {

constexpr int kFont = 7002, kSize = 7003;

void fill(SDL_Renderer* renderer, const SDL_Rect& r, Uint8 red, Uint8 green, Uint8 blue) {
    SDL_SetRenderDrawColor(renderer, red, green, blue, 255);
    RenderScale::fillRect(renderer, &r);
}

// The frame drawn so far, as a BMP in the working folder; failures leave no file.
void saveSnapshot(SDL_Renderer* renderer) {
    int w = 0, h = 0;
    if (SDL_GetRendererOutputSize(renderer, &w, &h) != 0 || w <= 0 || h <= 0)
        return;
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, w, h, 24, SDL_PIXELFORMAT_RGB24);
    if (!surface)
        return;
    SDL_Rect viewport{};
    RenderScale::getViewport(renderer, &viewport);
    const RenderScale::View saved = RenderScale::state(renderer).current;
    RenderScale::setViewport(renderer, nullptr);
    RenderScale::setScale(renderer, 1, 1);
    if (RenderScale::readBackHook && renderer == RenderScale::frameRenderer)
        RenderScale::readBackHook();
    if (RenderScale::readPixels(renderer, nullptr, SDL_PIXELFORMAT_RGB24, surface->pixels, surface->pitch) == 0) {
        const std::string temp = "tooltip.bmp.writing";
        if (SDL_SaveBMP(surface, temp.c_str()) == 0 && std::rename(temp.c_str(), "tooltip.bmp") != 0)
            std::remove(temp.c_str());
    }
    RenderScale::state(renderer).current = saved;
    RenderScale::reapply(renderer);
    SDL_FreeSurface(surface);
}

} // namespace

bool UiGameScreen::tooltipShowing(uint32_t start, uint32_t now, int delay, int duration) {
    // Measured as the time since the start, which stays right when the tick counter wraps between the two.
    const uint32_t wait = static_cast<uint32_t>(std::max(delay - 1, 0)) + 600;
    const uint32_t since = now - start;
    return wait <= since && since - wait <= static_cast<uint32_t>(std::max(duration, 0));
}

UiGameScreen::TooltipLayout UiGameScreen::layoutTooltip(const std::string& text, int maxWidth,
                                                        const std::function<int(const std::string&)>& width,
                                                        int lineHeight, int mouseX, int mouseY, const SDL_Rect& parent,
                                                        const SDL_Rect& describes) {
    TooltipLayout out;
    const int whole = width(text) + 2;
    out.wrap = whole <= maxWidth ? whole : std::min(3 * whole / 5, maxWidth);

    std::string line, word;
    auto finish = [&] {
        out.lines.push_back(line);
        out.widths.push_back(width(line));
        line.clear();
    };
    auto flush = [&] {
        if (word.empty())
            return;
        if (line.empty()) {
            line = word;
        } else {
            std::string candidate = line + " " + word;
            if (width(candidate) > out.wrap) {
                finish();
                line = word;
            } else {
                line = candidate;
            }
        }
        word.clear();
    };
    for (char c : text) {
        if (c == ' ')
            flush();
        else
            word += c;
    }
    flush();
    if (!line.empty())
        finish();

    int widest = 0;
    for (int w : out.widths)
        widest = std::max(widest, w);
    SDL_Rect& box = out.box;
    box.w = widest + 10;
    box.h = lineHeight * static_cast<int>(out.lines.size()) + 6;
    const int rightBound = parent.x + parent.w - box.w;
    box.x = mouseX > rightBound ? rightBound : std::max(mouseX, parent.x);
    box.y = mouseY + 30;
    if (box.y + box.h > parent.y + parent.h)
        box.y = mouseY - box.h - 8;
    // A window's tooltip hides nothing of the window: it steps above or below it, the nearer the mouse of the two
    // that fit in the parent; it stays where it was when neither does.
    if (describes.w > 0 && describes.h > 0 && SDL_HasIntersection(&box, &describes)) {
        const int above = describes.y - box.h - 8, below = describes.y + describes.h + 8;
        const bool aboveFits = above >= parent.y, belowFits = below + box.h <= parent.y + parent.h;
        if (aboveFits && (!belowFits || mouseY - describes.y <= describes.y + describes.h - mouseY))
            box.y = above;
        else if (belowFits)
            box.y = below;
    }
    return out;
}

void UiGameScreen::drawTooltip(SDL_Renderer* renderer, const SDL_Rect& parent) {
    tooltipBox = {};
    if (!renderer || !tooltipShowing(lastMouseMove, UiDevice::ticks(), tooltipDelay, tooltipDuration))
        return;
    SDL_Rect describes{};
    const std::string text = tooltipText(describes);
    FontManager* fonts = resourceManager ? resourceManager->fontManager() : nullptr;
    if (text.empty() || !fonts)
        return;
    const int maxWidth = readSettingInt("UI", "helpType", 0) != 0 ? readSettingInt("UI", "maxLongTooltipWidth", 400)
                                                                  : readSettingInt("UI", "maxShortTooltipWidth", 200);
    auto width = [&](const std::string& s) {
        int w = 0;
        if (SDL_Texture* t = fonts->renderText(renderer, kFont, s, 0xffffffff, kSize, false))
            fonts->textSize(t, &w, nullptr);
        return w;
    };
    const int lineHeight = fonts->lineHeight(kFont, kSize);
    TooltipLayout laid = layoutTooltip(text, maxWidth, width, lineHeight, lastMouseX, lastMouseY, parent, describes);
    const SDL_Rect& box = laid.box;
    tooltipBox = box;

    fill(renderer, box, 255, 227, 85);
    fill(renderer, {box.x + 1, box.y + 1, box.w - 2, box.h - 2}, 82, 75, 43);
    fill(renderer, {box.x + 2, box.y + 2, box.w - 4, box.h - 4}, 115, 101, 49);

    int top = box.y + 3;
    for (const std::string& line : laid.lines) {
        SDL_Texture* white = fonts->renderText(renderer, kFont, line, 0xffffffff, kSize, false);
        int w = 0, h = 0;
        if (white) {
            fonts->textSize(white, &w, &h);
            const int x = box.x + (box.w - w) / 2;
            if (SDL_Texture* black = fonts->renderText(renderer, kFont, line, 0xff000000, kSize, false)) {
                static const int offsets[4][2] = {{-1, 0}, {1, 0}, {0, -1}, {0, 1}};
                for (const auto& o : offsets) {
                    SDL_Rect at{x + o[0], top + o[1], w, h};
                    RenderScale::renderTexture(renderer, black, nullptr, &at);
                }
            }
            // The black render may have pushed the white one out of the cache.
            white = fonts->renderText(renderer, kFont, line, 0xffffffff, kSize, false);
            SDL_Rect at{x, top, w, h};
            if (white)
                RenderScale::renderTexture(renderer, white, nullptr, &at);
        }
        top += lineHeight;
    }

    // The art pass of a split drawing is not the frame the player sees: the snapshot waits for the next.
    if (uiPass != 1 && snapRequested && Embed::active()) {
        snapRequested = false;
        saveSnapshot(renderer);
    }
}

} // namespace kx1
