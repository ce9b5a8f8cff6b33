#pragma once
// The clickable element of the layouts (type "UIButton"): a caption from the string tables over art from
// an animation, from four images named after the button, from built-in images for a few buttons, or a flat
// drawn box. A left press becomes an action id; a button can repeat while held, act as a toggle or as a
// member of a radio set, and reports presses to the click sound and the scenario goals.

#include "ui/UiArt.h"
#include "ui/UiElement.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <unordered_set>
#include <vector>

namespace kx1 {

class Animation;

class UiButton : public UiElement {
public:
    // The views of button art: normal, selected, highlighted (mouse over) and gray (disabled).
    static constexpr int ViewNormal = UiArt::ViewNormal, ViewSelected = UiArt::ViewSelected,
                         ViewHighlight = UiArt::ViewHighlight, ViewGray = UiArt::ViewGray;
    static constexpr uint32_t RepeatDelayMs = 400, RepeatIntervalMs = 100;

    UiButton(IniReader* ini, ResourceManager* resources, const std::string& section);
    // Frees the four images; the animations stay the resources'.
    ~UiButton() override;

    int input(const std::vector<Input>& events) override;
    void draw(SDL_Renderer* renderer, const SDL_Rect* parent) override;
    void releaseArt() override;

    void setText(const std::string& text);
    // Takes that entry of the section's animation list when it exists and loads; otherwise nothing changes.
    void setAnimation(int index);
    // Deselects the rest of the radio set and selects this button.
    void check();
    bool isSelected() const { return selected; }
    void setSelected(bool on) { selected = on; }
    // What a press answers when the action gives nothing: 1 for "exit", 7114 for "back to main menu", the
    // button's own id for the ids screens handle by id, else 0.
    int defaultAction() const;

    // Called on every left press on an enabled button (the click sound).
    static std::function<void()> clickHook;
    // Called with the button's id after a press (the scenario goals learn what was pressed).
    static std::function<void(int)> pressHook;

    struct Swatch {
        uint8_t r = 0, g = 0, b = 0;
        bool show = false;
    };

    std::function<void()> onPress; // the owning screen's callback, on every press and repeat
    int action = 0;
    int target = 0;
    bool repeating = false;
    bool repeatActive = false;
    uint32_t pressTime = 0;
    uint32_t lastRepeat = 0;
    bool selected = true;
    bool grayOverSelected = false;                 // a disabled button shows its gray view even while selected
    Swatch swatch;                                 // a colour box drawn inside the art (colour-choice buttons)
    Animation* icon = nullptr;                     // drawn centred over the box before the art; not owned
    std::shared_ptr<std::vector<UiButton*>> group; // the radio set, shared by its members
    std::string caption;
    SDL_Texture* captionTexture = nullptr; // this draw's caption; the font manager's, asked for every draw
    int font = -1;
    Animation* art = nullptr;    // the resources'
    SDL_Texture* images[4] = {}; // normal, hover, selected, gray; the button's own
    bool imagesLoaded = false;
    bool hovered = false;
    bool mouseSeen = false;
    bool hasSelectColor = false;
    bool cachedGray = false;
    bool transparent = false;
    SDL_Rect drawRect{}; // where the button was last drawn; the hit area

private:
    // The answer of a press by the action table; `current` when the action gives none.
    int pressAnswer(int current) const;
    bool isMenuButton() const;
    bool isSpinner() const;
    // Loads name + "_N", and when it is there "_H", "_S" and "_G"; remembers a missing "_N".
    bool loadImageSet(SDL_Renderer* renderer, const std::string& name);
    void freeImages();
    int chooseView() const;
    SDL_Texture* chooseImage() const;

    std::vector<std::string> animationNames;
    uint32_t foreColour = 0;
    uint32_t selectColour = 0;
    uint32_t grayColour = 0;
    bool grayListOfThree = false;
    uint32_t captionColour = 0;
    bool captionStale = true; // the caption's colour is to be chosen again

    // Names whose "_N" image is missing; never looked up again while the program runs.
    static std::unordered_set<std::string> missingImages;
};

} // namespace kx1
