#pragma once
// The bar element of the layouts (type "UIStatusImage"): one of several images chosen by a value against
// thresholds, of which the left part is shown in proportion to the value (0 to 100).

#include "ui/UiElement.h"

#include <string>
#include <vector>

namespace kx1 {

class UiStatusImage : public UiElement {
public:
    UiStatusImage(IniReader* ini, ResourceManager* resources, const std::string& section);
    ~UiStatusImage() override;

    int input(const std::vector<Input>& events) override;
    void draw(SDL_Renderer* renderer, const SDL_Rect* parent) override;
    void releaseArt() override;

    // The image shown for the value: how many leading thresholds are not above it, capped to the last image.
    int chosenImage() const;

    std::vector<std::string> imageNames;
    std::vector<SDL_Texture*> textures; // owned, one per name, made at the first draw; null when missing
    std::vector<int> transitions;
    int value = 0; // the percentage shown; set by the owning screen

private:
    bool loaded = false;
};

} // namespace kx1
