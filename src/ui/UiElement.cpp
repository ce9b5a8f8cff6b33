/*
 * Carries the work shared by the screen elements: it reads keys from the element's layout section,
 * turns positions and sizes into rectangles, and passes drawing, input and art release down to the
 * owned children. layoutRect is the centre of it: rect feeds it the element's own section, and the
 * result already has the parent's offset added. The reader and the resources may both be null; the
 * key helpers then give their defaults, and the text helpers give empty text, no texture or a
 * stock height.
 */
#include "ui/UiElement.h"

#include "foundation/ResourceManager.h"
#include "ui/FontManager.h"

#include <algorithm>
#include <cctype>
#include <climits>

namespace kx1 {

UiElement::UiElement(IniReader* ini, ResourceManager* resources, const std::string& section)
    : ini(ini), resources(resources), name_(section) {}

UiElement::~UiElement() = default;

// The base holds no pictures, so it only forwards; an override that frees its own must call this
// too, or its children keep theirs.
void UiElement::releaseArt() {
    for (const auto& child : children)
        if (child)
            child->releaseArt();
}

SDL_Rect UiElement::rect(SDL_Renderer*, const SDL_Rect& parent) {
    return layoutRect(section(), parent);
}

int UiElement::leadingNumber(const std::string& value) {
    size_t i = 0;
    while (i < value.size() && std::isspace(static_cast<unsigned char>(value[i])))
        ++i;
    bool negative = false;
    if (i < value.size() && (value[i] == '+' || value[i] == '-'))
        negative = value[i++] == '-';
    long long n = 0;
    // The cap keeps n * 10 + 9 within long long however many digits follow, and the final clamp
    // brings the result into int: "99999999999" gives INT_MAX, and "-12px" gives -12.
    for (; i < value.size() && std::isdigit(static_cast<unsigned char>(value[i])); ++i)
        n = std::min<long long>(n * 10 + (value[i] - '0'), LLONG_MAX / 20);
    n = negative ? -n : n;
    return static_cast<int>(std::clamp<long long>(n, INT_MIN, INT_MAX));
}

// Skips blanks, one sign, digits and trailing blanks, then needs at least one digit and the end of
// the text: " -12 " gives -12, while "12px" and "+" fail and leave out untouched.
bool UiElement::wholeNumber(const std::string& v, int* out) {
    size_t i = 0;
    while (i < v.size() && std::isspace(static_cast<unsigned char>(v[i])))
        ++i;
    if (i < v.size() && (v[i] == '+' || v[i] == '-'))
        ++i;
    size_t digits = i;
    while (i < v.size() && std::isdigit(static_cast<unsigned char>(v[i])))
        ++i;
    size_t end = i;
    while (i < v.size() && std::isspace(static_cast<unsigned char>(v[i])))
        ++i;
    if (end == digits || i != v.size())
        return false;
    *out = leadingNumber(v);
    return true;
}

int UiElement::childrenInput(const std::vector<Input>& events) {
    int answer = 0;
    // No early exit: later children still see the events after one has answered.
    for (const auto& child : children)
        if (child && !child->hidden)
            if (int a = child->input(events))
                answer = a;
    return answer;
}

namespace {
constexpr long long coordinateLimit = 1 << 24;
} // namespace

SDL_Rect UiElement::layoutRect(const IniReader::Section& section, const SDL_Rect& parent) {
    auto value = [&section](const char* key) -> const std::string* {
        auto found = section.find(key);
        return found == section.end() ? nullptr : &found->second;
    };
    // Numbers far outside any screen are held where sums of a few rectangles stay exact, also down long
    // chains of anchored elements.
    auto held = [](long long v) { return std::clamp<long long>(v, -coordinateLimit, coordinateLimit); };
    // Sizes come first because center, right and bottom are worked out from them; a missing key
    // leaves its value at 0.
    long long w = 0, h = 0, x = 0, y = 0;
    if (const std::string* dx = value("dx"))
        w = held(*dx == "whole" ? parent.w : leadingNumber(*dx));
    if (const std::string* dy = value("dy"); dy && *dy != "fitfont")
        h = held(*dy == "whole" ? parent.h : leadingNumber(*dy));

    const std::string* xs = value("x");
    // In a parent 800 wide, an element 200 wide lands at 400 - 100 = 300 for center and at 600 for
    // right.
    if (xs && *xs == "center")
        x = parent.w / 2 - w / 2;
    else if (xs && *xs == "right")
        x = parent.w - w;
    else if (xs && *xs != "left")
        x = leadingNumber(*xs);

    const std::string* ys = value("y");
    if (ys && *ys == "center")
        y = parent.h / 2 - h / 2;
    else if (ys && *ys == "bottom")
        y = parent.h - h;
    else if (ys && *ys != "top")
        y = leadingNumber(*ys);

    // Moves only x, not the width: x 100 with dx 50 becomes 125 for center and 150 for right.
    if (const std::string* justify = value("justify")) {
        if (*justify == "center")
            x += w / 2;
        else if (*justify == "right")
            x += w;
    }
    return SDL_Rect{static_cast<int>(held(x + parent.x)), static_cast<int>(held(y + parent.y)), static_cast<int>(w),
                    static_cast<int>(h)};
}

void UiElement::drawChildren(SDL_Renderer* renderer, const SDL_Rect& rect) {
    if (managedByLayout)
        return;
    // Children with a layer outside 0 to 8 match no pass and are not drawn here.
    for (int l = 0; l <= 8; ++l)
        for (const auto& child : children)
            if (child && child->layer == l && !child->hidden)
                child->draw(renderer, &rect);
}

void UiElement::setDisabled(bool disabled) {
    if (disabled)
        state |= UiState::Disabled;
    else
        state &= ~UiState::Disabled;
}

IniReader::Section UiElement::section() const {
    return ini ? ini->getSection(name_) : IniReader::Section{};
}

std::string UiElement::key(const std::string& name, const std::string& def) const {
    return ini ? ini->get(name_, name, def) : def;
}

int UiElement::intKey(const std::string& name, int def) const {
    return ini ? ini->getIntOr(name_, name, def) : def;
}

unsigned UiElement::unsignedKey(const std::string& name, unsigned def) const {
    return ini ? ini->getUnsignedOr(name_, name, def) : def;
}

FontManager* UiElement::fonts() const {
    return resources ? resources->fontManager() : nullptr;
}

std::string UiElement::getString(uint32_t id) const {
    FontManager* f = fonts();
    return f && f->lookup ? f->lookup(id) : std::string();
}

SDL_Texture* UiElement::renderText(SDL_Renderer* renderer, int fontId, const std::string& text, uint32_t colour,
                                   int sizeId, bool shadow) const {
    FontManager* f = fonts();
    return f ? f->renderText(renderer, fontId, text, colour, sizeId, shadow) : nullptr;
}

int UiElement::fontHeight(int fontId, int sizeId) const {
    FontManager* f = fonts();
    return f ? f->lineHeight(fontId, sizeId) : 14;
}

void UiElement::textureSize(SDL_Texture* texture, int* w, int* h) const {
    if (FontManager* f = fonts()) {
        f->textSize(texture, w, h);
        return;
    }
    if (w)
        *w = 0;
    if (h)
        *h = 0;
}

uint32_t colourFromList(const std::string& list) {
    std::vector<std::string> parts = splitIniList(list);
    if (parts.size() != 3)
        return packColour(0, 0, 0);
    // Keeps the low byte, so 300 becomes 44 and -1 becomes 255.
    auto component = [](const std::string& v) { return static_cast<uint8_t>(UiElement::leadingNumber(v) & 0xFF); };
    return packColour(component(parts[0]), component(parts[1]), component(parts[2]));
}

} // namespace kx1
