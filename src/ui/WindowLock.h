#pragma once
// The padlock that draggable windows show beside their close button while windows can be dragged: where it
// goes so that it does not cover the window's title, how it is drawn in its state, and its picture, made from
// the close button's art with a padlock in place of the cross. The windows keep the locked flag and handle
// the click themselves.

#include <SDL.h>

namespace kx1 {

class ResourceManager;
class UiElement;

namespace WindowLock {

// The padlock's rectangle (the caller's hit area): the close button's row and size, left of the window's
// title when there is room, else right of it, else just left of the close button.
SDL_Rect place(UiElement* root, const SDL_Rect& bounds, const SDL_Rect& close);
// Draws the padlock into the rectangle (layout units; null: the whole target) in the look of its state.
void draw(SDL_Renderer* renderer, ResourceManager* resources, const SDL_Rect* rect, bool locked, bool hover,
          bool pressed);
// The padlock's picture for a state letter ('N', 'H' or 'S'), built once per renderer, letter and lock state
// and kept until the program ends; null when the close button's art is missing.
SDL_Texture* glyphTexture(SDL_Renderer* renderer, ResourceManager* resources, bool locked, char letter);

} // namespace WindowLock

} // namespace kx1
