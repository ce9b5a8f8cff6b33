#pragma once
// The base of every screen element that a layout section describes: its section, identity, state bits, the
// rectangle it was last drawn at and the children it owns, and the one geometry rule of the layouts.
// Coordinates are logical (the 800x600 layout space); input positions arrive already mapped into it.

#include "foundation/IniReader.h"
#include "ui/Input.h"

#include <SDL.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace kx1 {

class FontManager;
class ResourceManager;

// State bits of an element.
namespace UiState {
inline constexpr int HiddenAtLoad = 0x01;
inline constexpr int Disabled = 0x02;
inline constexpr int InitiallySelected = 0x08;
inline constexpr int HiddenAtLoad2 = 0x10;
inline constexpr int Toggle = 0x800;
inline constexpr int Radio = 0x1000;
} // namespace UiState

class UiElement {
public:
    UiElement() = default;
    // Deletes the children, each through its own destructor.
    virtual ~UiElement();
    UiElement(const UiElement&) = delete;
    UiElement& operator=(const UiElement&) = delete;

    // Takes the frame's events; answers a UiAction id, or 0 for nothing.
    virtual int input(const std::vector<Input>& events) = 0;
    // Draws the element inside the parent rectangle and records `bounds`.
    virtual void draw(SDL_Renderer* renderer, const SDL_Rect* parent) = 0;
    // Where the element lies inside the parent: the layout rule of its own section.
    virtual SDL_Rect rect(SDL_Renderer* renderer, const SDL_Rect& parent);
    // Lets go of the pictures made for drawing, its own and its children's, while the element is not shown (a
    // closed window); the next draw makes them again.
    virtual void releaseArt();

    // The section's x, y, dx, dy and justify turned into a rectangle relative to the parent's: numbers, or
    // the words center, left, right, top, bottom, whole and fitfont. With justify center or right the x is
    // the point the content is aligned on.
    static SDL_Rect layoutRect(const IniReader::Section& section, const SDL_Rect& parent);
    // The leading decimal integer of a value after blanks and a sign; 0 when there is none.
    static int leadingNumber(const std::string& value);
    // A decimal number and nothing else (blanks around it and a sign allowed), into `out`; false otherwise.
    static bool wholeNumber(const std::string& value, int* out);

    // The children that are not hidden take the events; the answer is the last non-zero one of theirs.
    int childrenInput(const std::vector<Input>& events);
    // Unless the layout draws them: the children that are not hidden, layer 0 to 8 in turn, in child order.
    void drawChildren(SDL_Renderer* renderer, const SDL_Rect& rect);

    SDL_Rect bounds() const { return bounds_; }
    std::string name() const { return name_; }
    void setDisabled(bool disabled);
    bool isDisabled() const { return (state & UiState::Disabled) != 0; }

    // Keys of the element's own section that the game screen reads: "animation" (as given and split at
    // ";"), "stringdata", and the "helpid" list, whose index-th value is taken (the first for an index past
    // the list, 0 without the key); `helpId` takes it at the element's current animation.
    std::string animationName() const;
    std::vector<std::string> animationList() const;
    std::string stringData() const;
    int helpIdAt(int index) const;
    int helpId() const { return helpIdAt(helpVariant); }
    int helpVariant = 0;

    IniReader* ini = nullptr;             // the layout's reader; not owned
    ResourceManager* resources = nullptr; // not owned
    int id = 0;
    int layer = 0;
    int anchor = 0;                                   // id of the element this one is attached to, 0 for none
    int state = 0;                                    // UiState bits; other bits are kept as they are
    bool hidden = false;                              // neither drawn nor asked for input
    bool managedByLayout = false;                     // the layout draws this element's children
    std::vector<std::unique_ptr<UiElement>> children; // anchored to this one, in the order attached

protected:
    // Stores the reader, the resources and the section name, as every element type does first.
    UiElement(IniReader* ini, ResourceManager* resources, const std::string& section);

    // The section's keys; empty without a reader.
    IniReader::Section section() const;
    // A key of the section; the default when the key or the reader is missing.
    std::string key(const std::string& name, const std::string& def = {}) const;
    // A key as an int; the default when it is missing, empty or not a number.
    int intKey(const std::string& name, int def) const;
    unsigned unsignedKey(const std::string& name, unsigned def) const;

    // Text services of the resources, through their font manager.
    FontManager* fonts() const;
    std::string getString(uint32_t id) const;
    SDL_Texture* renderText(SDL_Renderer* renderer, int fontId, const std::string& text, uint32_t colour, int sizeId,
                            bool shadow) const;
    int fontHeight(int fontId, int sizeId) const;
    void textureSize(SDL_Texture* texture, int* w, int* h) const;

    std::string name_;  // the section name, lower case
    SDL_Rect bounds_{}; // where the element was last drawn; zero until then
};

// The packed colour (R in the low byte, alpha in the high byte) of a ";"-separated list of red, green and
// blue: exactly three entries give that colour, opaque (each reduced to its low byte); any other list gives
// opaque black.
uint32_t colourFromList(const std::string& list);
inline uint32_t packColour(uint8_t r, uint8_t g, uint8_t b, uint8_t a = 255) {
    return r | (uint32_t{g} << 8) | (uint32_t{b} << 16) | (uint32_t{a} << 24);
}

} // namespace kx1
