/*
 * Shows one picture, taken from named art, a file on disk, bytes in memory or a preview graphic,
 * and draws it as a single box or tiled between two other elements. The setters only record the
 * source and mark it dirty; load, called from rect and draw, does the loading, since it needs a
 * renderer. The picture ends up as either a texture, which this class destroys, or an animation
 * reached through UiArt. Its natural size stands in for sizes the section leaves open, so load
 * must come before measuring.
 */
#include "ui/UiImage.h"

#include "foundation/KxdFile.h"
#include "render/RenderScale.h"
#include "render/TextureCreation.h"
#include "render/TextureTags.h"
#include "ui/UiArt.h"

#include <SDL_image.h>

#include <algorithm>

namespace kx1 {

namespace {

bool isPreviewId(int id) {
    return id == 50001 || id == 11501;
}

// Takes over the surface and frees it whether or not the texture could be made; a null surface
// gives a null texture.
SDL_Texture* textureOf(SDL_Renderer* renderer, SDL_Surface* surface) {
    if (!surface)
        return nullptr;
    SDL_Texture* texture = createTexture(renderer, surface);
    SDL_FreeSurface(surface);
    return texture;
}

} // namespace

UiImage::UiImage(IniReader* ini, ResourceManager* resources, const std::string& section)
    : UiElement(ini, resources, section) {
    id = intKey("id", -1);
    layer = intKey("layer", 0);
    anchor = intKey("anchor", 0);
    anchor1 = intKey("anchor1", 0);
    anchor2 = intKey("anchor2", 0);
    imageName = key("normal");
    if (imageName.empty() && ini) {
        std::vector<std::string> names = ini->getList(name_, "animation");
        if (!names.empty())
            imageName = names.back();
    }
}

UiImage::~UiImage() {
    if (texture)
        SDL_DestroyTexture(texture);
}

void UiImage::forgetPicture() {
    if (texture)
        SDL_DestroyTexture(texture);
    texture = nullptr;
    animation = nullptr;
}

void UiImage::releaseArt() {
    // Must run before forgetPicture, which sets the animation pointer to null.
    UiArt::releaseArt(animation);
    forgetPicture();
    dirty = true;
    UiElement::releaseArt();
}

void UiImage::setImage(const std::string& name) {
    if (name == imageName && !preview && imageData.empty())
        return;
    forgetPicture();
    preview = false;
    fromFile = false;
    previewName.clear();
    paletteName.clear();
    imageData.clear();
    imageName = name;
    dirty = true;
}

void UiImage::setFile(const std::string& path) {
    if (fromFile && imageName == path)
        return;
    // Clearing the name first keeps setImage from returning early when the path equals the current
    // name; fromFile is set last because setImage resets it.
    imageName.clear();
    setImage(path);
    fromFile = true;
}

void UiImage::setImageData(const std::string& bytes) {
    if (bytes == imageData && imageName.empty() && !fromFile && !preview)
        return;
    setImage("");
    imageData = bytes;
    // setImage returns early if the name was already empty, so the reload is requested here as
    // well.
    dirty = true;
}

void UiImage::setPreview(const std::string& graphic, const std::string& palette) {
    if (preview && graphic == previewName && palette == paletteName)
        return;
    forgetPicture();
    preview = true;
    fromFile = false;
    imageName.clear();
    imageData.clear();
    previewName = graphic;
    paletteName = palette;
    dirty = true;
}

bool UiImage::isBackground() const {
    return name_ == "background" || name_ == "Background";
}

void UiImage::load(SDL_Renderer* renderer) {
    if (!renderer)
        return;
    // A named or in-memory picture that failed to load is tried again on each call; a preview is
    // not, because setPreview empties both fields, so it waits for dirty.
    bool missing = !texture && !animation && (!imageName.empty() || !imageData.empty());
    if (!dirty && !missing)
        return;
    dirty = false;
    forgetPicture();
    if (!imageData.empty()) {
        SDL_RWops* in = SDL_RWFromConstMem(imageData.data(), static_cast<int>(imageData.size()));
        texture = textureOf(renderer, in ? IMG_Load_RW(in, 1) : nullptr);
    } else if (preview) {
        // Reset so that a preview that reports no origin does not inherit the last one's.
        previewOriginX = previewOriginY = UnknownOrigin;
        texture =
            UiArt::graphicPreview(resources, renderer, previewName, paletteName, &previewOriginX, &previewOriginY);
    } else if (fromFile) {
        SDL_Surface* surface = IMG_Load(imageName.c_str());
        if (!surface)
            SDL_Log("UiImage: couldn't read %s: %s", imageName.c_str(), IMG_GetError());
        texture = textureOf(renderer, surface);
    } else if (!imageName.empty()) {
        std::string ext = asciiLower(upperExtension(imageName));
        if (ext == "png" || ext == "bmp" || ext == "tga") {
            texture = UiArt::loadTexture(resources, renderer, imageName);
            // A line for those tracing the art (with its texture's address), not for every screen change.
            if (isBackground() && debugResources())
                SDL_Log("UiImage DEBUG: name='%s' path='%s' image=%p", name_.c_str(), imageName.c_str(),
                        static_cast<void*>(texture));
        } else if (!ext.empty() && ext != "ani") {
            texture = UiArt::loadTexture(resources, renderer, imageName);
        } else {
            // Drops the four characters of ".ani": "fire.ani" and "fire" both ask for "fire".
            std::string base = ext.empty() ? imageName : imageName.substr(0, imageName.size() - 4);
            animation = UiArt::ownAnimation(resources, base);
        }
    }
}

// Names the picture that load would still fetch through UiArt::loadTexture; empty once something
// is loaded, for the other sources and for animations.
std::string UiImage::pendingTextureName() const {
    if (texture || animation || !imageData.empty() || preview || fromFile || imageName.empty())
        return {};
    std::string ext = asciiLower(upperExtension(imageName));
    return !ext.empty() && ext != "ani" ? imageName : std::string();
}

bool UiImage::naturalSize(int* w, int* h) const {
    int nw = 0, nh = 0;
    if (texture)
        textureLogicalSize(texture, &nw, &nh);
    else if (animation)
        UiArt::frameSize(animation, UiArt::ViewNormal, &nw, &nh);
    *w = nw;
    *h = nh;
    return texture || animation;
}

// Works on a copy of the section, filling dx and dy from the picture when they are absent or
// "whole" (also "fitfont" for dy), unless dynamicwidth or dynamicheight is present. A picture 64
// wide with x "right" and no dx lies at 736 in a parent 800 wide, while a numeric dx is kept.
SDL_Rect UiImage::rect(SDL_Renderer* renderer, const SDL_Rect& parent) {
    load(renderer);
    IniReader::Section keys = section();
    int w = 0, h = 0;
    naturalSize(&w, &h);
    if (w > 0 && h > 0) {
        auto dx = keys.find("dx");
        if ((dx == keys.end() || dx->second == "whole") && !keys.count("dynamicwidth"))
            keys["dx"] = std::to_string(w);
        auto dy = keys.find("dy");
        if ((dy == keys.end() || dy->second == "whole" || dy->second == "fitfont") && !keys.count("dynamicheight"))
            keys["dy"] = std::to_string(h);
    }
    return layoutRect(keys, parent);
}

int UiImage::input(const std::vector<Input>& events) {
    return childrenInput(events);
}

void UiImage::drawTexture(SDL_Renderer* renderer, const SDL_Rect& box) {
    SDL_SetTextureBlendMode(texture, isBackground() ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
    UiArt::applyScaleMode(texture);
    if (RenderScale::renderTexture(renderer, texture, nullptr, &box) != 0)
        SDL_Log("SDL_RenderTexture failed for UiImage(id=%d name=%s): %s", id, name_.c_str(), SDL_GetError());
}

void UiImage::draw(SDL_Renderer* renderer, const SDL_Rect* parent) {
    if (!renderer || !parent)
        return;
    load(renderer);

    // Fills the gap between two elements: r1 at x 10 with width 20 and r2 at x 100 give a strip
    // from 30, 70 wide. With a non-zero dynamicheight the gap runs from r1's bottom to r2's top
    // instead. This path draws no children.
    if (anchor1Element && anchor2Element) {
        SDL_Rect r1 = anchor1Element->rect(renderer, *parent);
        SDL_Rect r2 = anchor2Element->rect(renderer, *parent);
        int w = 0, h = 0;
        naturalSize(&w, &h);
        if (w < 1 || h < 1)
            return;
        SDL_Rect strip;
        if (intKey("dynamicheight", 0) != 0) {
            strip = {r1.x, r1.y + r1.h, w, r2.y - r1.y - r1.h};
        } else {
            int y = key("y") == "bottom" ? parent->y + parent->h - h : parent->y;
            strip = {r1.x + r1.w, y, r2.x - r1.x - r1.w, h};
        }
        drawTiled(renderer, strip);
        bounds_ = strip;
        return;
    }

    // Preview ids skip rect so that the picture's size does not replace the section's own dx and
    // dy before the placement below.
    SDL_Rect box = isPreviewId(id) ? layoutRect(section(), *parent) : rect(renderer, *parent);
    int tw = 0, th = 0;
    if (texture)
        textureLogicalSize(texture, &tw, &th);
    if (isPreviewId(id)) {
        if (preview && previewOriginX >= -99999 && tw > 0 && tw <= PreviewWidth && th <= PreviewHeight) {
            // Shifts the box by the distance from the origin to the texture's middle: width 64
            // with origin 20 moves it 12 right.
            box.x += tw / 2 - previewOriginX;
            box.y += th / 2 - previewOriginY;
            box.w = tw;
            box.h = th;
        } else if (preview && texture && asciiLower(previewName).find("ui/scenario/lock") != std::string::npos) {
            box.w = tw;
            box.h = th;
            box.x += (PreviewWidth - tw) / 2;
            box.y += (PreviewHeight - th) / 2;
        } else {
            box.w = PreviewWidth;
            box.h = PreviewHeight;
            if (texture && tw > 0 && th > 0) {
                // The smaller ratio makes both sides fit, and small pictures are enlarged too: one
                // twice PreviewWidth wide and exactly PreviewHeight high is scaled by 0.5 and
                // centred in the height.
                float scale = std::min(static_cast<float>(PreviewHeight) / th, static_cast<float>(PreviewWidth) / tw);
                int w = static_cast<int>(tw * scale), h = static_cast<int>(th * scale);
                box.x += (PreviewWidth - w) / 2;
                box.y += (PreviewHeight - h) / 2;
                box.w = w;
                box.h = h;
            }
        }
    } else if (texture && (box.w == 0 || box.h == 0)) {
        box.w = tw;
        box.h = th;
    }

    if (texture)
        drawTexture(renderer, box);
    else if (animation)
        UiArt::drawFrame(animation, renderer, box, UiArt::ViewNormal);
    bounds_ = box;
    drawChildren(renderer, box);
}

void UiImage::drawTiled(SDL_Renderer* renderer, const SDL_Rect& strip) {
    int w = 0, h = 0;
    naturalSize(&w, &h);
    if (w < 1 || h < 1 || strip.w < 1 || strip.h < 1)
        return;
    if (texture)
        UiArt::applyScaleMode(texture);
    long long right = static_cast<long long>(strip.x) + strip.w, bottom = static_cast<long long>(strip.y) + strip.h;
    // Only the tiles that can reach the output are drawn: a strip from a broken layout may be far longer.
    int outW = 0, outH = 0;
    SDL_GetRendererOutputSize(renderer, &outW, &outH);
    float sx = 1, sy = 1;
    RenderScale::getScale(renderer, &sx, &sy);
    // The output size in logical units, plus one for rounding; the 0.01 floor avoids dividing by
    // zero. 1600 pixels at scale 2 give 801.
    long long reachX = static_cast<long long>(outW / std::max(sx, 0.01f)) + 1;
    long long reachY = static_cast<long long>(outH / std::max(sy, 0.01f)) + 1;
    // Skips whole tiles only, so the pattern stays in step with the strip's start: from -1000 with
    // size 64 and lowest -801 it skips 192 and starts at -808.
    auto firstTile = [](long long start, long long size, long long lowest) {
        return start >= lowest ? start : start + (lowest - start) / size * size;
    };
    right = std::min(right, 2 * reachX);
    bottom = std::min(bottom, 2 * reachY);
    for (long long ty = firstTile(strip.y, h, -reachY); ty < bottom; ty += h) {
        for (long long tx = firstTile(strip.x, w, -reachX); tx < right; tx += w) {
            // The last tile is cut at the strip's real end, not at the limited right or bottom: a
            // strip 100 wide with tiles 64 wide ends in one of 36.
            SDL_Rect tile{static_cast<int>(tx), static_cast<int>(ty),
                          static_cast<int>(std::min<long long>(w, strip.x + static_cast<long long>(strip.w) - tx)),
                          static_cast<int>(std::min<long long>(h, strip.y + static_cast<long long>(strip.h) - ty))};
            if (texture) {
                SDL_Rect cut{0, 0, tile.w, tile.h}, source;
                scaleRectByFactor(&source, texture, &cut);
                RenderScale::renderTexture(renderer, texture, &source, &tile);
            } else if (tile.w == w && tile.h == h) {
                UiArt::drawFrame(animation, renderer, tile, UiArt::ViewNormal);
            } else {
                // A partial animation tile is drawn at full size under a clip, which is then
                // lifted so that it does not confine later drawing.
                RenderScale::setClipRect(renderer, &tile);
                UiArt::drawFrame(animation, renderer, {tile.x, tile.y, w, h}, UiArt::ViewNormal);
                RenderScale::setClipRect(renderer, nullptr);
            }
        }
    }
}

} // namespace kx1
