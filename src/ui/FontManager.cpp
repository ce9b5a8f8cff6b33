/*
 * Opens fonts named by string ids and turns texts into cached textures. A request for a text goes
 * through getFont, which finds an installed or substitute file and keeps the opened font; the
 * glyphs and their shadow are then composed on a surface that becomes the texture. Four members
 * describe the rendered texts and must change together: texts, useOrder, textureScale and pixels.
 * Entries leave them when room is needed or when their renderer goes away. Face names and sizes
 * come from lookup, and without it fonts open at 10 points.
 */
#include "ui/FontManager.h"

#include "foundation/IniReader.h"
#include "foundation/Paths.h"
#include "foundation/ResourceManager.h"
#include "platform/MappedFile.h"
#include "render/RenderScale.h"
#include "render/TextureCreation.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <vector>

namespace kx1 {

namespace {

// The error_code overload makes a path that cannot be examined count as missing instead of
// throwing.
bool fileExists(const std::string& path) {
    std::error_code ec;
    return std::filesystem::is_regular_file(path, ec);
}

// Free faces that stand in for the program's own fonts when those are not there: Liberation Sans has
// Arial's metrics, DejaVu Sans serves every other face.
const char* standInFile(const std::string& faceName, bool bold) {
    std::string face = asciiLower(faceName);
    if (face == "arial")
        return "LiberationSans-Regular.ttf";
    if (face == "arial bold")
        return "LiberationSans-Bold.ttf";
    if (face == "arial italic")
        return "LiberationSans-Italic.ttf";
    if (face == "arial bold italic")
        return "LiberationSans-BoldItalic.ttf";
    return bold ? "DejaVuSans-Bold.ttf" : "DejaVuSans.ttf";
}

} // namespace

// A result of 0 also means that the format could not be allocated, which in ARGB8888 looks the
// same as transparent black.
uint32_t mapRGBA(uint32_t format, uint8_t r, uint8_t g, uint8_t b, uint8_t a) {
    SDL_PixelFormat* details = SDL_AllocFormat(format);
    if (!details)
        return 0;
    uint32_t value = SDL_MapRGBA(details, r, g, b, a);
    SDL_FreeFormat(details);
    return value;
}

// The callback holds this, so the watch must end before the object does.
FontManager::FontManager() {
    rendererWatch = RenderScale::watchRenderers([this](SDL_Renderer* renderer) { forgetRenderer(renderer); });
}

// The watch ends first so that no callback meets half-freed caches. Fonts close before TTF_Quit,
// and the mappings they read from are members, freed only after this body.
FontManager::~FontManager() {
    RenderScale::unwatchRenderers(rendererWatch);
    for (auto& [key, entry] : texts)
        SDL_DestroyTexture(entry.texture);
    for (auto& [key, font] : fonts)
        if (font)
            TTF_CloseFont(font);
    // The TrueType library counts its users; the window holder has its own.
    if (ttfStarted)
        TTF_Quit();
}

bool FontManager::isBoldName(const std::string& name) {
    return name.find("Bold") != std::string::npos || name.find("bold") != std::string::npos;
}

// An empty result sends getFont to the fallback: for faces other than the four, and when none of
// the folders has the file.
std::string FontManager::systemFontPath(const std::string& faceName) {
    std::string face = asciiLower(faceName);
    const char* file = face == "arial"               ? "arial.ttf"
                       : face == "arial bold"        ? "arialbd.ttf"
                       : face == "arial italic"      ? "ariali.ttf"
                       : face == "arial bold italic" ? "arialbi.ttf"
                                                     : nullptr;
    if (!file)
        return {};
    std::vector<std::string> folders;
    if (const char* windir = std::getenv("WINDIR"))
        folders.push_back(std::string(windir) + "/Fonts/");
    folders.push_back("C:/Windows/Fonts/");
    folders.push_back("/usr/share/fonts/truetype/msttcorefonts/");
    for (const std::string& folder : folders)
        if (fileExists(folder + file))
            return folder + file;
    return {};
}

// Needs fontFolder set, which getFont does first. If no file is there, the Aileron name still
// comes back and the open then fails. No italic Aileron is tried, so "Arial Italic" becomes
// Aileron-Regular.otf when that file exists.
std::string FontManager::fallbackFile(const std::string& faceName) const {
    bool bold = isBoldName(faceName);
    std::string own = bold ? "Aileron-Bold.otf" : "Aileron-Regular.otf";
    if (fileExists(fontFolder + own))
        return own;
    std::string standIn = standInFile(faceName, bold);
    return fileExists(fontFolder + standIn) ? standIn : own;
}

// Without a usable sizeId the size is read from the texts one and two ids after the face: font 500
// tries 501, then 502. Text that is no number reads as 0 and is passed over; results stay within 1
// to 1000.
int FontManager::pointSize(int fontId, int sizeId) const {
    if (!lookup)
        return 10;
    auto sizeOf = [this](int64_t id) { return std::atol(lookup(static_cast<uint32_t>(id)).c_str()); };
    if (sizeId > 0)
        if (long pt = sizeOf(sizeId); pt >= 1)
            return static_cast<int>(std::min(pt, 1000L));
    for (int64_t id : {int64_t{fontId} + 1, int64_t{fontId} + 2})
        if (long pt = sizeOf(id); pt >= 1)
            return static_cast<int>(std::min(pt, 1000L));
    return 10;
}

TTF_Font* FontManager::getFont(int fontId, int sizeId, float atScale) {
    // Rounded to whole dpi, so scale 1.5 gives 144, and scales that round alike share one opened
    // font.
    int dpi = static_cast<int>(atScale * 96 + 0.5f);
    if (!(dpi >= 1 && dpi <= 96 * 16)) // not a number, or far outside any UI scale
        dpi = 96;
    FontKey key{fontId, sizeId, dpi};
    if (auto found = fonts.find(key); found != fonts.end())
        return found->second;

    if (!ttfStarted) {
        // This failure is not stored in fonts, so the next call tries again.
        if (TTF_Init() != 0) {
            SDL_Log("[FontManager] TrueType fonts unavailable: %s", TTF_GetError());
            return nullptr;
        }
        ttfStarted = true;
    }
    if (fontFolder.empty()) {
        std::string engine = Paths::engineFolder();
        if (engine.empty()) {
            // SDL leaves this string to the caller to free, and it ends in a separator, which the
            // joining below relies on.
            char* base = SDL_GetBasePath();
            engine = base ? base : "./";
            SDL_free(base);
        }
        fontFolder = engine + "fonts/";
    }

    std::string face = lookup ? lookup(static_cast<uint32_t>(fontId)) : std::string();
    int pt = pointSize(fontId, sizeId);
    TTF_Font* font = nullptr;
    std::string path = systemFontPath(face);
    if (!path.empty())
        font = openFont(path, pt, dpi);
    if (!font) {
        std::string file = fallbackFile(face);
        font = openFont(fontFolder + file, pt, dpi);
        // Each size of a face opens on its own; the player needs to hear of the face once.
        if (reportedFallbacks.insert(face).second)
            SDL_Log("[FontManager] '%s' not found, using %s", face.c_str(), file.c_str());
    }
    // Mono hinting goes with the one-colour rendering at scale 1; larger scales are anti-aliased.
    if (font)
        TTF_SetFontHinting(font, dpi == 96 ? TTF_HINTING_MONO : TTF_HINTING_NORMAL);
    fonts.emplace(key, font);
    return font;
}

TTF_Font* FontManager::openFont(const std::string& path, int pt, int dpi) {
    auto file = fontFiles.find(path);
    if (file == fontFiles.end())
        file = fontFiles.emplace(path, platform::MappedFile::open(path)).first;
    // SDL_RWFromConstMem takes an int size and does not copy, so larger files are read by path and
    // the mapping must outlive the font. The 1 lets SDL_ttf free the stream itself.
    if (const platform::MappedFile* mapped = file->second.get(); mapped && mapped->size() <= INT32_MAX)
        if (SDL_RWops* bytes = SDL_RWFromConstMem(mapped->data(), static_cast<int>(mapped->size())))
            return TTF_OpenFontDPIRW(bytes, 1, pt, dpi, dpi);
    return TTF_OpenFontDPI(path.c_str(), pt, dpi, dpi);
}

int FontManager::lineHeight(int fontId, int sizeId) {
    TTF_Font* font = getFont(fontId, sizeId, 1.0f);
    return font ? TTF_FontHeight(font) : 14;
}

int FontManager::measureText(int fontId, int sizeId, const std::string& text) {
    if (text.empty() || !lookup)
        return 0;
    TTF_Font* font = getFont(fontId, sizeId, 1.0f);
    int w = 0, h = 0;
    if (!font || TTF_SizeUTF8(font, text.c_str(), &w, &h) != 0)
        return 0;
    return w;
}

void FontManager::textSize(SDL_Texture* texture, int* w, int* h) const {
    int pw = 0, ph = 0;
    if (texture)
        SDL_QueryTexture(texture, nullptr, nullptr, &pw, &ph);
    float s = 1.0f;
    // A texture 151 pixels wide at scale 1.5 gives 101. renderText adds room for the shadow, so
    // the result is wider than the glyphs alone.
    if (auto found = textureScale.find(texture); found != textureScale.end())
        s = found->second;
    if (w)
        *w = static_cast<int>(pw / s + 0.5f);
    if (h)
        *h = static_cast<int>(ph / s + 0.5f);
}

void FontManager::forgetRenderer(SDL_Renderer* renderer) {
    for (auto it = texts.begin(); it != texts.end();) {
        if (it->second.renderer != renderer) {
            ++it;
            continue;
        }
        // These three values are read from the entry, so they are used before it is erased; the
        // texture itself is left to the renderer.
        useOrder.erase(it->second.use);
        textureScale.erase(it->second.texture);
        pixels -= it->second.pixels;
        it = texts.erase(it);
    }
}

void FontManager::evictFor(size_t newPixels) {
    // With 8,000,000 pixels cached, a new text of 500,000 passes the limit of 8,388,608 and the
    // oldest goes. An empty order ends the loop, so a single oversized text is still kept.
    while (!useOrder.empty() && (texts.size() >= textLimit || pixels + newPixels > pixelLimit)) {
        auto oldest = texts.find(*useOrder.front());
        useOrder.pop_front();
        // SDL finishes queued drawing with a texture before it destroys it.
        SDL_DestroyTexture(oldest->second.texture);
        textureScale.erase(oldest->second.texture);
        pixels -= oldest->second.pixels;
        texts.erase(oldest);
    }
}

SDL_Texture* FontManager::renderText(SDL_Renderer* renderer, int fontId, const std::string& text, uint32_t colour,
                                     int sizeId, bool shadow) {
    if (text.empty() || !renderer)
        return nullptr;
    float s = scale > 0 ? scale : 1.0f;
    TTF_Font* font = getFont(fontId, sizeId, s);
    if (!font)
        return nullptr;

    // For example, 0xFF0000FF is opaque red.
    SDL_Color c{static_cast<uint8_t>(colour), static_cast<uint8_t>(colour >> 8), static_cast<uint8_t>(colour >> 16),
                static_cast<uint8_t>(colour >> 24)};
    char head[96];
    std::snprintf(head, sizeof head, "%d_%d_%g_%u_%u_%u_%u_%s", fontId, sizeId, s, c.r, c.g, c.b, c.a,
                  shadow ? "" : "ns_");
    std::string key = head + text;
    if (auto found = texts.find(key); found != texts.end()) {
        // Splicing moves the node itself, so the iterator in use stays valid.
        useOrder.splice(useOrder.end(), useOrder, found->second.use);
        return found->second.texture;
    }

    // The text's own bytes end at its first zero byte, as the renderer reads them. Above scale 1 the text is
    // anti-aliased; at scale 1 it is drawn in one colour, and its black shadow is the same one-colour
    // picture with the text's palette entry turned black.
    const char* bytes = text.c_str();
    bool blended = s > 1.01f;
    SDL_Color black{0, 0, 0, 255};
    SDL_Surface* front = blended ? TTF_RenderUTF8_Blended(font, bytes, c) : TTF_RenderUTF8_Solid(font, bytes, c);
    SDL_Surface* back = blended && shadow ? TTF_RenderUTF8_Blended(font, bytes, black) : nullptr;
    SDL_Palette* palette =
        front && front->format->palette && front->format->palette->ncolors > 1 ? front->format->palette : nullptr;
    // One-colour text must have palette entry 1, which the shadow step recolours. SDL_FreeSurface
    // accepts the surfaces that are null here.
    if (!front || (shadow && blended && !back) || (!blended && !palette)) {
        SDL_FreeSurface(front);
        SDL_FreeSurface(back);
        return nullptr;
    }

    // The shadow shifts by the rounded scale, at least 1: 2 pixels at 1.5. The canvas grows by it
    // even without a shadow, so both kinds have the same size.
    int offset = std::max(1, static_cast<int>(s + 0.5f));
    SDL_Surface* composed =
        SDL_CreateRGBSurfaceWithFormat(0, front->w + offset, front->h + offset, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_Texture* texture = nullptr;
    if (composed) {
        SDL_FillRect(composed, nullptr, mapRGBA(SDL_PIXELFORMAT_ARGB8888, 0, 0, 0, 0));
        if (blended) {
            SDL_SetSurfaceBlendMode(front, SDL_BLENDMODE_BLEND);
            SDL_SetSurfaceBlendMode(back, SDL_BLENDMODE_BLEND);
        }
        if (shadow) {
            SDL_Rect at{offset, offset, 0, 0};
            if (blended) {
                SDL_BlitSurface(back, nullptr, composed, &at);
            } else {
                // Entry 1 is the glyph colour. It is put back after the shadow, because the same
                // surface is drawn next as the text on top.
                SDL_Color text = palette->colors[1];
                SDL_SetPaletteColors(palette, &black, 1, 1);
                SDL_BlitSurface(front, nullptr, composed, &at);
                SDL_SetPaletteColors(palette, &text, 1, 1);
            }
        }
        SDL_Rect origin{0, 0, 0, 0};
        SDL_BlitSurface(front, nullptr, composed, &origin);
        texture = createTexture(renderer, composed);
    }
    size_t area = composed ? static_cast<size_t>(composed->w) * composed->h : 0;
    SDL_FreeSurface(composed);
    SDL_FreeSurface(front);
    SDL_FreeSurface(back);
    if (!texture)
        return nullptr;

    SDL_SetTextureScaleMode(texture, SDL_ScaleModeNearest);
    // Room is made before the new entry exists, so it cannot evict itself.
    evictFor(area);
    auto [entry, added] = texts.emplace(std::move(key), CachedText{texture, area, {}, renderer});
    // The list points at the key inside the map, whose address stays the same when an
    // unordered_map rehashes.
    entry->second.use = useOrder.insert(useOrder.end(), &entry->first);
    textureScale[texture] = s;
    pixels += area;
    return texture;
}

void FontManager::installFactory() {
    // The lookup is set after construction, so the constructor cannot use it.
    ResourceManager::fontFactory() = [](std::function<std::string(uint32_t)> lookup) {
        ResourceManager::FontHandle fonts(new FontManager, [](FontManager* f) { delete f; });
        fonts->lookup = std::move(lookup);
        return fonts;
    };
}

} // namespace kx1
