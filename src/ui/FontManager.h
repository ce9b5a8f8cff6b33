#pragma once
// Fonts named by string ids in the layouts, and texts rendered with them. The manager belongs to the
// ResourceManager, which makes it through the factory installed here and gives it the string lookup.

#include <cstdint>
#include <functional>
#include <string>

struct SDL_Renderer;
struct SDL_Texture;

class FontManager {
public:
    FontManager();
    ~FontManager();
    FontManager(const FontManager&) = delete;
    FontManager& operator=(const FontManager&) = delete;

    // The text of a string id (empty for an id without text); turns string-id font names into text.
    std::function<std::string(uint32_t)> lookup;

    // The line height of the font for the id and size; 14 when there is no such font.
    int lineHeight(int fontId, int sizeId);
    // The text rendered in the colour (R in the low byte, alpha in the high byte), with a drop shadow when
    // asked; the texture stays the manager's. Null for an empty text or a missing font.
    SDL_Texture* renderText(SDL_Renderer* renderer, int fontId, const std::string& text, uint32_t colour, int sizeId,
                            bool shadow);

    // Lets every ResourceManager made from now on own a FontManager.
    static void installFactory();
};
