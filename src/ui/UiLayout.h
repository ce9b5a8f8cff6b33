#pragma once
// A screen built from a layout file (.lyt, INI text): one element per section, taken in the order of the
// lower-cased section names; anchored elements become children of their anchors; radio sets, panel toggles,
// stretched images and scroll bars are wired; then the layout acts as one element that asks its elements
// for input and draws them layer by layer. A section of type "UILayout" names another layout file, which
// becomes a nested layout.

#include "ui/UiElement.h"

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace kx1 {

class UiButton;

class UiLayout : public UiElement {
public:
    // A top-level layout; takes over the reader (null gives an empty layout).
    UiLayout(IniReader* reader, ResourceManager* resources);
    // A nested layout made for a "UILayout" section of the parent's reader: the file named by its `layout`
    // key, or an empty layout when that is missing or is already being built further up.
    UiLayout(IniReader* parentReader, ResourceManager* resources, const std::string& section);
    // Deletes the children, then the reader.
    ~UiLayout() override;

    int input(const std::vector<Input>& events) override;
    void draw(SDL_Renderer* renderer, const SDL_Rect* parent) override;

    // The first element with the id in a depth-first search of the children (each child before its own
    // subtree); the layout's own id is not matched. Null when there is none.
    UiElement* findElement(int id) const;
    // Every toggled panel is shown exactly when one of its toggle buttons is selected; then the same in
    // every nested layout among the children.
    void syncToggles();

    std::vector<std::pair<UiButton*, UiLayout*>> toggles; // a button with action 3 and the panel it toggles
    bool nested = false;
    SDL_Rect placedRect{}; // where a screen has placed this nested layout
    bool placed = false;   // placedRect is in force
    SDL_Window* window = nullptr;

private:
    void process_sections(IniReader* reader, ResourceManager* resources);
    // The state bits of a section: its list of numbers OR-ed together, or the value as one number.
    static int readState(const IniReader& reader, const std::string& section);

    std::unique_ptr<IniReader> ownReader;
};

} // namespace kx1
