/*
 * Draws a bar by picking one of several images from the value and showing its left part in
 * proportion to that value. The textures are created at the first draw, because they need the
 * renderer, and are owned here until `releaseArt` or the destructor destroys them. Child elements
 * are drawn on top and receive the input.
 */
#include "ui/UiStatusImage.h"

#include "render/RenderScale.h"
#include "render/TextureTags.h"
#include "ui/UiArt.h"

#include <algorithm>
#include <climits>

namespace kx1 {

UiStatusImage::UiStatusImage(IniReader* ini, ResourceManager* resources, const std::string& section)
    : UiElement(ini, resources, section) {
    id = intKey("id", 0);
    layer = intKey("layer", 1);
    anchor = intKey("anchor", 0);
    if (ini) {
        imageNames = ini->getList(name_, "image");
        // Kept in the order of the ini. `chosenImage` stops at the first threshold above the
        // value, so the list has to ascend.
        for (const std::string& item : ini->getList(name_, "transition"))
            transitions.push_back(leadingNumber(item));
    }
}

UiStatusImage::~UiStatusImage() {
    for (SDL_Texture* t : textures)
        if (t)
            SDL_DestroyTexture(t);
}

void UiStatusImage::releaseArt() {
    for (SDL_Texture* t : textures)
        if (t)
            SDL_DestroyTexture(t);
    // Emptying the list keeps the destructor from destroying these textures again, and clearing
    // `loaded` makes the next draw create new ones.
    textures.clear();
    loaded = false;
    UiElement::releaseArt();
}

int UiStatusImage::input(const std::vector<Input>& events) {
    return childrenInput(events);
}

// With thresholds 30 and 70 and three images, 29 gives image 0, 30 gives 1 and 70 gives 2. With no
// images the result is still 0, so `draw` checks it against the texture count.
int UiStatusImage::chosenImage() const {
    int n = 0;
    for (int threshold : transitions) {
        if (threshold > value)
            break;
        ++n;
    }
    int last = static_cast<int>(std::max(imageNames.size(), textures.size())) - 1;
    return std::max(0, std::min(n, last));
}

void UiStatusImage::draw(SDL_Renderer* renderer, const SDL_Rect* parent) {
    if (!renderer || !parent)
        return;
    if (!loaded) {
        loaded = true;
        for (const std::string& name : imageNames)
            textures.push_back(UiArt::loadTexture(resources, renderer, name));
    }
    SDL_Rect box = layoutRect(section(), *parent);
    bounds_ = box;
    int chosen = chosenImage();
    SDL_Texture* texture = chosen < static_cast<int>(textures.size()) ? textures[chosen] : nullptr;
    if (texture && value > 0) {
        int tw = 0, th = 0;
        textureLogicalSize(texture, &tw, &th);
        // A box without a width takes the texture's own. For a box of 200 and a value of 45, 90
        // pixels are shown; the product is formed in 64 bits so it cannot overflow before the
        // clamp.
        long long full = box.w > 0 ? box.w : tw;
        int shown = static_cast<int>(std::clamp<long long>(full * value / 100, 0, INT_MAX));
        // Up to the texture's width, source and target are equally wide, so the image is cut and
        // not squeezed. Beyond it the whole width is stretched to `shown`.
        SDL_Rect part{0, 0, std::min(tw, shown), th}, source;
        scaleRectByFactor(&source, texture, &part);
        SDL_Rect at{box.x, box.y, shown, th};
        UiArt::applyScaleMode(texture);
        RenderScale::renderTexture(renderer, texture, &source, &at);
    }
    drawChildren(renderer, box);
}

} // namespace kx1
