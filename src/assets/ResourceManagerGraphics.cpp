// Pictures and sounds: the game's own graphic format, image files and sounds turned into textures and
// sound handles.

#include "foundation/GraphicFile.h"
#include "foundation/KxdFile.h"
#include "foundation/ResourceManager.h"
#include "foundation/TgaCheck.h"
#include "render/ArtScaler.h"
#include "render/Audio.h"
#include "render/TextureCreation.h"

#include <SDL.h>
#include <SDL_image.h>

#include <cstdlib>
#include <cstring>

namespace kx1 {

namespace {

bool isArchiveLocation(const std::string& location) {
    // Compared in upper case, so "art.kxd" and "art.KXD" are both archives. Any other extension
    // means a loose file.
    std::string ext = upperExtension(location);
    return ext == "KXD" || ext == "ZIP";
}

// Frees the bytes when the scope ends.
struct Bytes {
    // Must come from malloc or its kin, as std::free releases it. Code that frees it early has to
    // set it to null, or the destructor would free it again; for the same reason a Bytes must not
    // be copied.
    char* data = nullptr;
    int size = 0;
    ~Bytes() { std::free(data); }
};

} // namespace

// The caller owns the result and releases it with std::free, as `Bytes` does.
char* ResourceManager::locatedBytes(const std::string& location, const std::string& entry, int* size) {
    // A loose location is never handed to the archive reader, which would take the file for an archive.
    if (isArchiveLocation(location))
        return archiveBytes(location, entry, size, true);
    return readLooseFile(location, size);
}

// Null is returned when the picture cannot be found, read or decoded. The offsets are written as
// soon as the header and palette have been looked up, so they may be set even when the answer is
// null.
SDL_Texture* ResourceManager::getGraphic(SDL_Renderer* renderer, const std::string& name, int* x, int* y, bool hd) {
    if (!renderer)
        return nullptr;
    std::string location = locate(name);
    if (location.empty())
        return nullptr;
    Bytes bytes;
    bytes.data = locatedBytes(location, withExtension(canonicalName(name)), &bytes.size);
    if (!bytes.data)
        return nullptr;
    size_t size = static_cast<size_t>(bytes.size);

    GraphicFile::Header header;
    if (!GraphicFile::readHeader(bytes.data, size, &header))
        return nullptr;
    const Pallet* pallet = pallets.getPallet(header.palletName);
    if (y)
        *y = header.y;
    if (x)
        *x = header.x;
    // Width and height must lie between 1 and 4095, so a damaged header cannot ask for a huge
    // surface.
    if (header.frameCount == 0 || !pallet || header.width == 0 || header.height == 0 || header.width >= 4096 ||
        header.height >= 4096)
        return nullptr;
    SDL_Surface* surface =
        GraphicFile::decodeRows(bytes.data, size, header.rows, header.width, header.height, *pallet, false);
    if (!surface)
        return nullptr;

    SDL_Texture* texture = nullptr;
    if (hd) {
        // HD art of a graphic is looked up under its name with "_0" added: "ui/x" becomes
        // "ui/x_0". The native width and height go along with the art when its texture is made.
        std::string hdName = name + "_0";
        if (SDL_Surface* art = loadHdArtSurface(hdName)) {
            texture = createHdTexture(renderer, art, header.width, header.height, hdName);
            SDL_FreeSurface(art);
        }
        // Reached both when there is no HD art and when its texture could not be made; the native
        // picture is then enlarged instead.
        if (!texture)
            texture = createScaledTexture(renderer, surface, ArtScaler::loadFactor(), false);
    } else {
        texture = createTexture(renderer, surface);
    }
    if (texture)
        SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    SDL_FreeSurface(surface);
    return texture;
}

SDL_Texture* ResourceManager::getGraphicPreview(SDL_Renderer* renderer, const std::string& imageName,
                                                const std::string& palletName, int* x, int* y) {
    if (!renderer)
        return nullptr;
    std::string image = canonicalName(imageName);
    std::string palette = canonicalName(palletName);
    std::string location = locate(image);
    if (location.empty()) {
        // An object's folder previews its "n" view.
        location = locate(image + "/n");
        if (location.empty())
            return nullptr;
        image += "/n";
    }
    // The standard palette replaces only one that cannot be located. A palette that is found but
    // does not load ends the preview with null.
    if (locate(palette).empty())
        palette = "ui/palette/color256.pal";
    const Pallet* pallet = pallets.getPallet(palette);
    if (!pallet) {
        SDL_Log("Preview palette missing/unloaded: %s", palette.c_str());
        return nullptr;
    }

    Bytes bytes;
    bytes.data = locatedBytes(location, image, &bytes.size);
    if (!bytes.data || bytes.size <= 0)
        return nullptr;
    // Bytes without this signature are taken for the ordinary graphic format and go to getGraphic,
    // which reads the resource again itself; this copy is therefore freed first. The length is
    // tested before the comparison so that fewer than four bytes are not read past their end.
    if (bytes.size < 4 || std::memcmp(bytes.data, "FAXK", 4) != 0) {
        std::free(bytes.data);
        bytes.data = nullptr;
        return getGraphic(renderer, image, nullptr, nullptr, false);
    }
    SDL_Surface* surface = GraphicFile::decodePreview(bytes.data, static_cast<size_t>(bytes.size), *pallet, x, y);
    if (!surface) {
        SDL_Log("Failed to decode KX1 raw image: %s", image.c_str());
        return nullptr;
    }
    std::free(bytes.data);
    // Cleared because the destructor of `bytes` still runs at the return.
    bytes.data = nullptr;
    // Goes through makeTexture, so HD art of the same name takes precedence over the decoded
    // picture.
    SDL_Texture* texture = makeTexture(renderer, surface, image, 0, false);
    SDL_FreeSurface(surface);
    return texture;
}

namespace {

// High-definition art of the name (without its extension) for the surface, or null.
SDL_Texture* hdTextureOf(SDL_Renderer* renderer, SDL_Surface* surface, const std::string& name) {
    std::string key = name;
    size_t dot = name.rfind('.');
    size_t slash = name.rfind('/');
    // Only a dot after the last slash starts an extension: "ui/x.tga" becomes "ui/x", while
    // "a.b/c" stays whole.
    if (dot != std::string::npos && (slash == std::string::npos || dot > slash))
        key = name.substr(0, dot);
    SDL_Texture* texture = nullptr;
    if (SDL_Surface* art = loadHdArtSurface(key)) {
        texture = createHdTexture(renderer, art, surface->w, surface->h, key);
        SDL_FreeSurface(art);
    }
    return texture;
}

// makeTexture at the scaler's own factor without wrapping, with an enlargement made earlier (taken over).
SDL_Texture* makePreparedTexture(SDL_Renderer* renderer, SDL_Surface* surface, const std::string& name,
                                 SDL_Surface* enlarged) {
    // The enlargement belongs to this function from the call on. HD art makes it unnecessary, so
    // it is freed here; otherwise createScaledTextureFrom takes it over. The native surface stays
    // with the caller.
    if (SDL_Texture* hd = hdTextureOf(renderer, surface, name)) {
        SDL_FreeSurface(enlarged);
        return hd;
    }
    return createScaledTextureFrom(renderer, surface, enlarged);
}

} // namespace

// Returns the decoded picture, which getTexture hands back through releaseSurface, or null when it
// cannot be located or decoded.
SDL_Surface* ResourceManager::imageSurface(const std::string& fixed) {
    std::string key = withExtension(fixed);
    std::string location = locate(fixed);
    if (location.empty())
        return nullptr;
    SDL_Surface* surface = nullptr;
    if (isArchiveLocation(location)) {
        surface = KxdFile(location).loadSurface(key);
    } else {
        Bytes bytes;
        bytes.data = readLooseFile(location, &bytes.size);
        if (bytes.data) {
            // The extension names the formats without a signature (TGA); the others are known by content.
            const std::string type = upperExtension(location);
            // The completeness test comes before decoding, so a TGA that ends early is refused
            // instead of giving a partial picture. An empty extension is passed as null, which
            // leaves SDL_image to recognise the format by content. The 1 makes SDL_image close the
            // stream, also on failure; the bytes themselves are freed at the end of the scope,
            // after decoding.
            if (type == "TGA" &&
                !tgaPixelsComplete(reinterpret_cast<const unsigned char*>(bytes.data), static_cast<size_t>(bytes.size)))
                SDL_SetError("the picture ends before its last pixel");
            else if (SDL_RWops* rw = SDL_RWFromConstMem(bytes.data, bytes.size))
                surface = IMG_LoadTyped_RW(rw, 1, type.empty() ? nullptr : type.c_str());
        } else {
            SDL_SetError("the file cannot be read");
        }
        // Reports the last SDL error, which is why the branches above that do not call the decoder
        // set one themselves.
        if (!surface)
            SDL_Log("ResourceManager: Failed to load loose image %s: %s", location.c_str(), SDL_GetError());
    }
    return surface;
}

SDL_Texture* ResourceManager::getTexture(SDL_Renderer* renderer, const std::string& name, bool scaled, int factor,
                                         bool wrap) {
    std::string fixed = canonicalName(name);
    PreparedPicture prepared;
    std::shared_ptr<void> hold; // let go on return: the next prepared picture is read then
    // A prepared picture fits only a request for the scaler's own factor without wrapping; other
    // requests decode the image anew. Of its two surfaces, the native one is released here and the
    // enlarged one is handed on.
    if (scaled && factor == 0 && !wrap && takePrepared(fixed, &prepared, &hold)) {
        SDL_Texture* texture = makePreparedTexture(renderer, prepared.native, fixed, prepared.enlarged);
        releaseSurface(prepared.native);
        return texture;
    }
    SDL_Surface* surface = imageSurface(fixed);
    if (!surface)
        return nullptr;
    // HD art is considered only for scaled requests; an unscaled one gets the image at its own
    // size.
    SDL_Texture* texture =
        scaled ? makeTexture(renderer, surface, fixed, factor, wrap) : createTexture(renderer, surface);
    releaseSurface(surface);
    return texture;
}

// The surface remains the caller's, whatever is returned. When HD art is found, `factor` and
// `wrap` have no effect.
SDL_Texture* makeTexture(SDL_Renderer* renderer, SDL_Surface* surface, const std::string& name, int factor, bool wrap) {
    if (!surface)
        return nullptr;
    if (SDL_Texture* hd = hdTextureOf(renderer, surface, name))
        return hd;
    return createScaledTexture(renderer, surface, factor, wrap);
}

Audio::Sound* ResourceManager::loadSound(const std::string& name) {
    std::string fixed = canonicalName(name);
    std::string key = withExtension(fixed);
    std::string location = locate(fixed);
    if (location.empty())
        return nullptr;
    if (isArchiveLocation(location))
        return KxdFile(location).loadSound(key);
    Bytes bytes;
    bytes.data = readLooseFile(location, &bytes.size);
    // The file's bytes are freed on return, after Audio::loadSound has run. The sound is the
    // caller's to release: releaseMenuMusic, for example, uses Audio::freeSound.
    return bytes.data ? Audio::loadSound(bytes.data, static_cast<size_t>(bytes.size)) : nullptr;
}

} // namespace kx1
