#pragma once
// Fonts named by string ids in the layouts, and texts rendered with them. The layouts name a font by the
// string id of its face name ("Arial Bold") and a size by the string id of its point size. The manager
// belongs to the ResourceManager, which makes it through the factory installed here and gives it the string
// lookup.
//
// Sizes that callers see are logical (the 800x600 layout space); texts are rendered at `scale` so that they
// stay sharp when the interface is drawn larger, and `textSize` turns a text texture back into its logical
// size. Main thread only.

#include <SDL.h>
#include <SDL_ttf.h>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <list>
#include <memory>
#include <set>
#include <string>
#include <unordered_map>

namespace kx1 {

namespace platform {
class MappedFile;
}

class FontManager {
public:
    FontManager();
    ~FontManager();
    FontManager(const FontManager&) = delete;
    FontManager& operator=(const FontManager&) = delete;

    // The text of a string id (empty for an id without text); turns string-id font names into text.
    std::function<std::string(uint32_t)> lookup;
    // The UI scale texts are rendered at; the shell writes it before every scaled drawing of the interface.
    float scale = 1.0f;
    // Where the program's own fonts are; empty until the first font is opened, then the engine folder's
    // "fonts/".
    std::string fontFolder;
    std::set<std::string> reportedFallbacks; // faces whose fallback was logged: once each

    // The font for a face and a size string id at a scale (96 dpi times the scale), opened once per key; a
    // face that failed stays null without another try.
    TTF_Font* getFont(int fontId, int sizeId, float atScale);
    // The line height of the font at scale 1; 14 when there is no such font.
    int lineHeight(int fontId, int sizeId);
    // The text rendered at `scale` in the colour (R in the low byte, alpha in the high byte), with a black
    // drop shadow when asked. The texture stays the manager's: it is valid while the caller draws it, and a
    // caller asks again on every frame instead of keeping it, because texts not asked for a while are
    // evicted. Null for an empty text, a missing font or a failed render.
    SDL_Texture* renderText(SDL_Renderer* renderer, int fontId, const std::string& text, uint32_t colour, int sizeId,
                            bool shadow);
    // The width of the text on one line in logical pixels (the font at scale 1); 0 for an empty text.
    int measureText(int fontId, int sizeId, const std::string& text);
    // The logical size of a text texture of this manager; the pixel size of any other texture; 0 by 0 for
    // null. Either output may be null.
    void textSize(SDL_Texture* texture, int* w, int* h) const;

    // The installed file of one of the four Arial faces, or empty.
    static std::string systemFontPath(const std::string& faceName);
    static bool isBoldName(const std::string& name);

    // The rendered-text cache holds at most this many texts and pixels; the least recently asked go first.
    static constexpr size_t textLimit = 1024;
    static constexpr size_t pixelLimit = size_t{8} << 20; // 32 MB of 32-bit pixels
    size_t cachedTexts() const { return texts.size(); }
    size_t cachedPixels() const { return pixels; }

    // Lets every ResourceManager made from now on own a FontManager.
    static void installFactory();

private:
    struct CachedText {
        SDL_Texture* texture = nullptr;
        size_t pixels = 0;
        std::list<const std::string*>::iterator use; // position in `useOrder`
        SDL_Renderer* renderer = nullptr;            // the texture's, which destroys it when it goes away
    };

    // The program's own file for a face that is not installed: the Aileron faces when they are in the
    // fonts folder, else the free faces that the build puts there.
    std::string fallbackFile(const std::string& faceName) const;
    int pointSize(int fontId, int sizeId) const;
    void evictFor(size_t newPixels);
    // A font file at a size and dpi, read through a mapping of the file that all its sizes share (so that
    // the font library's many small reads of it are no calls to the system); read as a file when it cannot
    // be mapped. Null when it cannot be opened.
    TTF_Font* openFont(const std::string& path, int pt, int dpi);
    // Drops the texts of a renderer that is being destroyed; their textures go with it.
    void forgetRenderer(SDL_Renderer* renderer);

    // Opened fonts by font id, size id and dpi; a failed open is kept as null.
    struct FontKey {
        int fontId, sizeId, dpi;
        bool operator==(const FontKey&) const = default;
    };
    struct FontKeyHash {
        size_t operator()(const FontKey& k) const {
            return std::hash<uint64_t>()((uint64_t(uint32_t(k.fontId)) << 32) ^ (uint64_t(uint32_t(k.sizeId)) << 12) ^
                                         uint64_t(k.dpi));
        }
    };
    std::unordered_map<FontKey, TTF_Font*, FontKeyHash> fonts;
    // The mapped font files by path, kept while the fonts read from them are open (null: not mappable).
    std::unordered_map<std::string, std::unique_ptr<platform::MappedFile>> fontFiles;
    std::unordered_map<std::string, CachedText> texts;
    std::unordered_map<SDL_Texture*, float> textureScale;
    std::list<const std::string*> useOrder; // keys of `texts`, least recently asked first
    size_t pixels = 0;
    bool ttfStarted = false;
    int rendererWatch = 0;
};

// A pixel value of the format (an SDL_PIXELFORMAT_* value without a palette) for the colour.
uint32_t mapRGBA(uint32_t format, uint8_t r, uint8_t g, uint8_t b, uint8_t a);

} // namespace kx1
