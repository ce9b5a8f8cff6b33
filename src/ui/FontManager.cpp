#include "ui/FontManager.h"

#include "foundation/ResourceManager.h"

FontManager::FontManager() = default;
FontManager::~FontManager() = default;

int FontManager::lineHeight(int fontId, int sizeId) {
    return 14;
}

SDL_Texture* FontManager::renderText(SDL_Renderer* renderer, int fontId, const std::string& text, uint32_t colour,
                                     int sizeId, bool shadow) {
    return nullptr;
}

void FontManager::installFactory() {
    ResourceManager::fontFactory() = [](std::function<std::string(uint32_t)> lookup) {
        ResourceManager::FontHandle fonts(new FontManager, [](FontManager* f) { delete f; });
        fonts->lookup = std::move(lookup);
        return fonts;
    };
}
