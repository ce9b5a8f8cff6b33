#pragma once
// The overview-map element of the layouts (type "KXMiniMap"). It knows nothing of the zoo: the game screen
// installs one hook that paints the map into its rectangle and one that is told where on the map the player
// points. A left press counts only inside the diamond of the isometric map, and a drag is followed while the
// button is held, clamped to the rectangle.

#include "ui/UiElement.h"

#include <functional>
#include <string>

namespace kx1 {

class UiMiniMap : public UiElement {
public:
    UiMiniMap(IniReader* ini, ResourceManager* resources, const std::string& section);

    int input(const std::vector<Input>& events) override;
    void draw(SDL_Renderer* renderer, const SDL_Rect* parent) override;

    std::function<void(SDL_Renderer*, const SDL_Rect&)> drawHook; // paints the map
    std::function<void(float, float)> pointHook;                  // a map position, each 0 to 1
    SDL_Rect rect{};                                              // computed at the last draw; zero before it
    bool dragging = false;

private:
    // The position as fractions of the rectangle; false with an empty rectangle.
    bool fractions(const Input& e, float* u, float* v) const;
};

} // namespace kx1
