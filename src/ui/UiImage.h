#pragma once
// The picture element of the layouts (types "UIImage" and "UIImageSet", and the sections "smap", "fmap" and
// "map_preview"): an image resource, the normal view of an animation, an image file on disk, an encoded image
// in memory, or a base-game graphic drawn with a palette (the picker previews). It takes its picture's size
// unless the layout gives one, can be tiled as a strip between two other elements, and fits the previews of
// the scenario and freeform pickers into a 370 by 276 area.

#include "ui/UiElement.h"

#include <string>

namespace kx1 {

class Animation;

class UiImage : public UiElement {
public:
    // The preview area of the picker images (ids 50001 and 11501).
    static constexpr int PreviewWidth = 370, PreviewHeight = 276;
    static constexpr int UnknownOrigin = -100000;

    UiImage(IniReader* ini, ResourceManager* resources, const std::string& section);
    // Destroys the loaded texture; an animation stays the resources'.
    ~UiImage() override;

    int input(const std::vector<Input>& events) override;
    void draw(SDL_Renderer* renderer, const SDL_Rect* parent) override;
    void releaseArt() override;
    // The layout rule with the picture's own size standing in for a missing (or "whole") size.
    SDL_Rect rect(SDL_Renderer* renderer, const SDL_Rect& parent) override;

    // Shows an image resource; nothing when it is shown already.
    void setImage(const std::string& name);
    // Shows an image file on disk; nothing when it is shown already.
    void setFile(const std::string& path);
    // Shows an encoded image (any format the image library reads); nothing when those bytes are shown.
    void setImageData(const std::string& bytes);
    // Shows a base-game graphic with a palette; nothing when that preview is shown already.
    void setPreview(const std::string& graphic, const std::string& palette);

    // The picture's own size: the texture's logical size, else the animation's normal view; false for none.
    bool naturalSize(int* w, int* h) const;
    // The image resource a first draw loads as a texture, not yet loaded; empty for none (an animation, a
    // file, encoded bytes, a preview).
    std::string pendingTextureName() const;

    std::string imageName;
    std::string imageData;
    SDL_Texture* texture = nullptr; // owned
    Animation* animation = nullptr; // the resources'
    bool dirty = false;
    int anchor1 = 0, anchor2 = 0;
    UiElement* anchor1Element = nullptr; // set by the layout when both anchors are given; not owned
    UiElement* anchor2Element = nullptr;
    bool preview = false;
    bool fromFile = false;
    std::string previewName, paletteName;
    int previewOriginX = UnknownOrigin, previewOriginY = UnknownOrigin;

private:
    // Loads the picture when it must be loaded again, or none is there while one is named.
    void load(SDL_Renderer* renderer);
    void forgetPicture();
    void drawTiled(SDL_Renderer* renderer, const SDL_Rect& strip);
    void drawTexture(SDL_Renderer* renderer, const SDL_Rect& box);
    bool isBackground() const;
};

} // namespace kx1
