/*
 * Turns mouse events into action ids and paints the button from whichever art it can find. `draw`
 * settles the box, paints art, images or a flat box, then the caption, then the children, and
 * stores the box in `drawRect`. `input` tests the mouse against that stored box, so a button
 * answers where it was last drawn, and the hover and selection it records pick the view of the
 * next draw. Images are loaded while drawing, and loaded again after `releaseArt`. In `uiDrawPass`
 * 1 the button's caption is skipped, in 2 its art; the box is worked out either way.
 */
#include "ui/UiButton.h"

#include "render/DrawState.h"
#include "render/RenderScale.h"
#include "render/TextureTags.h"
#include "ui/UiDevice.h"

#include <algorithm>

namespace kx1 {

std::function<void()> UiButton::clickHook;
std::function<void(int)> UiButton::pressHook;
std::unordered_set<std::string> UiButton::missingImages;

namespace {

// The answer ids screens handle by the button's own id.
bool answersOwnId(int id) {
    // Takes in the view and pause ids, such as 1007 and 1072; an id like 1501 fails both tests.
    if (id >= 1000 && id <= 1099)
        return true;
    for (int known : {7112, 7113, 7141, 7143, 7144, 7145, 7146, 11511, 11512, 11513, 50008})
        if (id == known)
            return true;
    return false;
}

bool namedMenu(const std::string& n) {
    return n == "Back" || n == "Play" || n == "back" || n == "play" || n == "back to main menu";
}

bool captionedMenu(const std::string& c) {
    return c == "Back" || c == "Play" || c == "back" || c == "play";
}

// x for a box of width w aligned on the point x by the justify word.
int alignedX(int x, int w, const std::string& justify) {
    // With x 400 and w 130, "center" gives 335 and "right" gives 270; another word, or none, keeps
    // x as the left edge.
    if (justify == "center")
        return x - w / 2;
    if (justify == "right")
        return x - w;
    return x;
}

// Wrapping sums: layouts may give any target, and the answer is an id either way.
int offsetId(int base, int target) {
    // Unsigned addition wraps where a signed overflow would be undefined. Base 2000000 and target
    // 1 give 2000001, the first panel id.
    return static_cast<int>(static_cast<uint32_t>(base) + static_cast<uint32_t>(target));
}

} // namespace

UiButton::UiButton(IniReader* ini, ResourceManager* resources, const std::string& section)
    : UiElement(ini, resources, section) {
    id = intKey("id", -1);
    layer = intKey("layer", 1);
    anchor = intKey("anchor", 0);
    transparent = intKey("transparent", 0) != 0;
    action = intKey("action", 0);
    target = intKey("target", 0);
    // `this->` is needed because the parameter `section` hides the method of that name.
    IniReader::Section keys = this->section();
    hasSelectColor = keys.count("selectcolor") != 0;
    selectColour = colourFromList(key("selectcolor"));
    foreColour = colourFromList(key("forecolor", "0;0;0"));
    std::string gray = key("graycolor");
    grayColour = colourFromList(gray);
    // The gray caption colour is used only when the list has exactly three entries; otherwise a
    // disabled button keeps its usual caption colours.
    grayListOfThree = splitIniList(gray).size() == 3;
    repeating = intKey("repeating", 0) == 1;
    font = intKey("font", -1);
    // Buttons with action 3 start unselected, the rest selected. This shows only on toggles and
    // radio members, since the view choice ignores `selected` elsewhere.
    selected = action != 3;
    uint32_t textId = unsignedKey("textid", 4294967295u);
    caption = getString(textId);
    animationNames = ini ? ini->getList(name_, "animation") : std::vector<std::string>{};
    // Only the first listed animation is fetched here; later entries wait for `setAnimation`. A
    // null `art` makes `draw` rely on images or the flat box.
    if (!animationNames.empty() && !animationNames.front().empty())
        art = UiArt::ownAnimation(resources, animationNames.front());
}

UiButton::~UiButton() {
    freeImages();
}

void UiButton::freeImages() {
    for (SDL_Texture*& image : images) {
        if (image)
            SDL_DestroyTexture(image);
        // Cleared so that a second call, such as the destructor's after `releaseArt`, destroys
        // nothing twice, and so that `draw` sees the slot as empty.
        image = nullptr;
    }
}

void UiButton::releaseArt() {
    freeImages();
    // `draw` looks for images only while this is false and the first slot is empty; left true, the
    // button would stay without them.
    imagesLoaded = false;
    UiArt::releaseArt(art);
    UiArt::releaseArt(icon);
    UiElement::releaseArt();
}

void UiButton::setText(const std::string& text) {
    caption = text;
    // Dropped, not destroyed, because the font manager owns it; the next draw asks for the new
    // text's texture.
    captionTexture = nullptr;
    captionStale = true;
}

void UiButton::setAnimation(int index) {
    if (index < 0 || index >= static_cast<int>(animationNames.size()) || animationNames[index].empty())
        return;
    // Art and help variant change together, and only after a successful load, so a failure leaves
    // the old pair in place.
    if (Animation* loaded = UiArt::ownAnimation(resources, animationNames[index])) {
        art = loaded;
        helpVariant = index;
    }
}

void UiButton::check() {
    if (group)
        for (UiButton* member : *group)
            if (member)
                member->selected = false;
    // Must follow the loop, which also clears this button when it is in its own group. No hook or
    // callback runs here.
    selected = true;
}

int UiButton::defaultAction() const {
    // The two names win over the id: an "exit" button with id 7112 still answers 1.
    if (name_ == "exit")
        return 1;
    if (name_ == "back to main menu")
        return 7114;
    return answersOwnId(id) ? id : 0;
}

int UiButton::pressAnswer(int current) const {
    switch (action) {
    case 1:
        // Without a target, the answer of an earlier event in the same call is kept.
        return target != 0 ? target : current;
    case 2:
        // Target 0 leads to the main menu, a negative target to the last panel id, and target 5 to
        // 2000005.
        if (target == 0)
            return 2;
        return target < 0 ? 2999999 : offsetId(2000000, target);
    case 3:
        // Target 5 answers 1000005.
        return target != 0 ? offsetId(1000000, target) : defaultAction();
    default:
        return defaultAction();
    }
}

int UiButton::input(const std::vector<Input>& events) {
    int answer = 0;
    if (repeatActive) {
        // The held button is polled rather than taken from the events, so a release outside the
        // box also ends the repeat.
        uint32_t buttons = UiDevice::mouseButtons();
        uint32_t now = UiDevice::ticks();
        if (!(buttons & SDL_BUTTON_LMASK) || isDisabled()) {
            // Leaving the box only pauses the repeat. A press at 1000 ms repeats from 1400 and
            // then at least 100 ms apart, at most once a call. The unsigned differences stay right
            // when the tick counter wraps.
            repeatActive = false;
        } else if (hovered && now - pressTime >= RepeatDelayMs && now - lastRepeat >= RepeatIntervalMs) {
            lastRepeat = now;
            if (onPress)
                onPress();
            // Actions 2 and 3 repeat the callback only and add no answer. Repeats run neither the
            // click hook nor the press hook.
            if (action == 1 && target != 0)
                answer = target;
            else if (action == 0)
                answer = defaultAction();
        }
    }

    for (const Input& e : events) {
        if (e.category != InputCategory::Mouse)
            continue;
        // Both edges count: with x 100 and w 50, positions 100 to 150 are inside.
        bool inside =
            e.x >= drawRect.x && e.x <= drawRect.x + drawRect.w && e.y >= drawRect.y && e.y <= drawRect.y + drawRect.h;
        // Tells `draw` that the hover may have changed, so a caption with a select colour is
        // coloured again.
        mouseSeen = true;
        if (!inside) {
            hovered = false;
            continue;
        }
        hovered = true;
        if (e.kind != InputKind::LeftDown)
            continue;
        // A disabled button still answers, with its own id for that purpose, but runs no hook or
        // callback and keeps its selection.
        if (isDisabled()) {
            answer = UiAction::DisabledButton;
            continue;
        }
        if (clickHook)
            clickHook();
        if (state & (UiState::Toggle | UiState::Radio)) {
            // Worked out before the group is cleared, since that loop may unselect this button and
            // a toggle would then always turn on. Radio wins when both flags are set.
            bool now = (state & UiState::Radio) ? true : !selected;
            if (group)
                for (UiButton* member : *group)
                    if (member)
                        member->selected = false;
            selected = now;
        }
        answer = pressAnswer(answer);
        if (onPress)
            onPress();
        // Switching a toggle off is not reported to the press hook, though its answer and
        // `onPress` still happen.
        bool toggledOff = (state & UiState::Toggle) && !(state & UiState::Radio) && !selected;
        if (pressHook && !toggledOff)
            pressHook(id);
        if (repeating) {
            repeatActive = true;
            // Both clocks start at the press, so the first repeat waits for the longer delay.
            pressTime = lastRepeat = UiDevice::ticks();
        }
    }

    // Visible children get the same events, but their answers are dropped; only this button's own
    // is returned.
    for (const auto& child : children)
        if (child && !child->hidden)
            child->input(events);
    return answer;
}

bool UiButton::isMenuButton() const {
    return namedMenu(name_) || name_ == "Play Map" || captionedMenu(caption);
}

bool UiButton::isSpinner() const {
    return name_ == "up_spinner" || name_ == "down_spinner";
}

bool UiButton::loadImageSet(SDL_Renderer* renderer, const std::string& base) {
    if (missingImages.count(base))
        return false;
    SDL_Texture* normal = UiArt::loadTexture(resources, renderer, base + "_N");
    if (!normal) {
        missingImages.insert(base);
        return false;
    }
    // The old images go only once the new normal one is there, so a failed lookup leaves them
    // usable. The other three may stay null, and `chooseImage` passes over them.
    freeImages();
    images[0] = normal;
    images[1] = UiArt::loadTexture(resources, renderer, base + "_H");
    images[2] = UiArt::loadTexture(resources, renderer, base + "_S");
    images[3] = UiArt::loadTexture(resources, renderer, base + "_G");
    imagesLoaded = true;
    return true;
}

int UiButton::chooseView() const {
    bool disabled = isDisabled();
    bool selectable = (state & (UiState::Toggle | UiState::Radio)) != 0;
    // The order decides ties: a disabled, selected radio member shows its selected view unless
    // `grayOverSelected` is set. Hover comes last, and a view the art lacks falls through to the
    // next test.
    if (grayOverSelected && disabled && UiArt::hasView(art, ViewGray))
        return ViewGray;
    if (selectable && selected && UiArt::hasView(art, ViewSelected))
        return ViewSelected;
    if (disabled && UiArt::hasView(art, ViewGray))
        return ViewGray;
    if (hovered && UiArt::hasView(art, ViewHighlight))
        return ViewHighlight;
    return ViewNormal;
}

SDL_Texture* UiButton::chooseImage() const {
    bool disabled = isDisabled();
    bool selectable = (state & (UiState::Toggle | UiState::Radio)) != 0;
    // Same order as `chooseView`, with loaded images in place of views; null when not even the
    // normal image is there.
    if (grayOverSelected && disabled && images[3])
        return images[3];
    if (selectable && selected && images[2])
        return images[2];
    if (disabled && images[3])
        return images[3];
    if (hovered && images[1])
        return images[1];
    return images[0];
}

void UiButton::draw(SDL_Renderer* renderer, const SDL_Rect* parent) {
    if (!renderer || !parent)
        return;
    IniReader::Section sec = section();
    auto value = [&sec](const char* k) {
        auto found = sec.find(k);
        return found == sec.end() ? std::string() : found->second;
    };

    // Caption: its colour is chosen again when the text, the gray state or the hover colour may have changed.
    bool gray = isDisabled() && grayListOfThree;
    if (!caption.empty() && (captionStale || gray != cachedGray || (mouseSeen && hasSelectColor))) {
        // Gray wins over hover, so a disabled button does not light up its caption.
        captionColour = gray ? grayColour : (hovered && hasSelectColor) ? selectColour : foreColour;
        cachedGray = gray;
        mouseSeen = false;
        captionStale = false;
    }
    captionTexture = caption.empty()
                         ? nullptr
                         : renderText(renderer, font, caption, captionColour, leadingNumber(value("fontsize")), true);

    // The box starts at its left edge again; the aligned point stays for the fits below.
    SDL_Rect box = layoutRect(sec, *parent);
    std::string justify = value("justify");
    int alignX = box.x;
    box.x = alignedX(box.x, box.w, justify);

    bool hasArt = art && UiArt::usable(art);
    bool menu = isMenuButton();

    // Spinners are left out because they take their built-in images below instead of images by
    // name.
    if (!images[0] && !imagesLoaded && !isSpinner())
        loadImageSet(renderer, name_);
    bool playButton = name_ == "Play" || name_ == "play" || name_ == "Play Map" || name_ == "startscenario";
    // Play buttons without art borrow the "Back" images. Only normal and hover are loaded, so
    // selected and gray states show the normal one.
    if (!hasArt && !images[0] && playButton && !missingImages.count("Back")) {
        if (SDL_Texture* normal = UiArt::loadTexture(resources, renderer, "Back_N")) {
            images[0] = normal;
            images[1] = UiArt::loadTexture(resources, renderer, "Back_H");
            imagesLoaded = true;
        } else {
            missingImages.insert("Back");
        }
    }
    if (!images[0] && isSpinner() &&
        loadImageSet(renderer, name_ == "up_spinner" ? "ui/sharedui/spinup" : "ui/sharedui/spindwn")) {
        art = nullptr; // the images replace it
        hasArt = false;
    }

    // A menu button with images skips its animation altogether.
    if (hasArt && !(imagesLoaded && menu)) {
        int view = chooseView();
        // One missing side is enough to take both from the frame.
        if (box.w <= 0 || box.h <= 0) {
            int fw = 0, fh = 0;
            UiArt::frameSize(art, view, &fw, &fh);
            if (fw > 0 && fh > 0) {
                box.w = fw;
                box.h = fh;
            }
        }
        int ox = 0, oy = 0;
        UiArt::directionOffset(art, view, &ox, &oy);
        // The offset moves the box itself, so the hit area, caption and children move along with
        // the art.
        box.x += ox;
        box.y += oy;
        if (uiDrawPass != 2) {
            if (swatch.show) {
                SDL_SetRenderDrawColor(renderer, swatch.r, swatch.g, swatch.b, 255);
                // Inset by 2 on each side: a 40x20 box gets a 36x16 swatch, painted first so that
                // icon and art lie over it.
                SDL_Rect inner{box.x + 2, box.y + 2, box.w - 4, box.h - 4};
                RenderScale::fillRect(renderer, &inner);
            }
            if (icon) {
                int iw = 0, ih = 0;
                UiArt::frameSize(icon, ViewNormal, &iw, &ih);
                SDL_Rect at{box.x + (box.w - iw) / 2, box.y + (box.h - ih) / 2, iw, ih};
                UiArt::drawFrame(icon, renderer, at, ViewNormal);
            }
            UiArt::drawFrame(art, renderer, box, view);
        }
    } else if (!hasArt && imagesLoaded && !menu && (box.w == 0 || box.h == 0)) {
        // Measured on the normal image whatever the state, so hovering does not resize the button.
        // The width was unknown at the first alignment: centred on 400, a 120 wide image now
        // starts at 340.
        textureLogicalSize(images[0], &box.w, &box.h);
        box.x = alignedX(alignX, box.w, justify);
    }

    int tw = 0, th = 0;
    if (captionTexture)
        textureSize(captionTexture, &tw, &th);
    // Only "center" centres the caption; "right" moves the box, while the text stays 5 in from its
    // top left corner.
    int cx = box.x + 5, cy = box.y + 5;
    if (justify == "center") {
        cx = box.x + (box.w - tw) / 2;
        cy = box.y - 1 + (box.h - th) / 2;
    }

    // Still no usable size, so the box grows around the caption: text of 80x20 gives 85x30. Menu
    // buttons get at least 130x55 and shift up 14 and left 4.
    if (box.w <= 1 || box.h <= 1) {
        if (captionTexture) {
            box.w = std::max(tw + 5, menu ? 130 : 1);
            box.h = std::max(th + 10, menu ? 55 : 1);
            if (menu)
                box.y -= 14;
            box.x = alignedX(alignX, box.w, justify) - (menu ? 4 : 0);
            cx = box.x + (box.w - tw) / 2;
            cy = box.y + (box.h - th) / 2;
        } else {
            box.w = box.h = 1;
        }
    }
    drawRect = box;

    // Also reached after animation art was drawn, in which case the image lies over it.
    if (imagesLoaded && uiDrawPass != 2) {
        if (SDL_Texture* image = chooseImage()) {
            UiArt::applyScaleMode(image);
            RenderScale::renderTexture(renderer, image, nullptr, &box);
        }
    }

    // These buttons get the flat box even when marked transparent. "Play Map" counts as a menu
    // button above but not here.
    bool keepsBox = namedMenu(name_) || captionedMenu(caption);
    if (!hasArt && !imagesLoaded && uiDrawPass != 2 && (!transparent || keepsBox)) {
        auto fill = [renderer](SDL_Rect r, uint8_t red, uint8_t green, uint8_t blue) {
            SDL_SetRenderDrawColor(renderer, red, green, blue, 255);
            RenderScale::fillRect(renderer, &r);
        };
        // A dark rim, the face inset by 2, a light strip along its top and a darker one along its
        // bottom. At height 55 the lower strip covers rows 51 and 52, just above the rim.
        fill(box, 40, 50, 40);
        fill({box.x + 2, box.y + 2, box.w - 4, box.h - 4}, 70, 85, 60);
        fill({box.x + 2, box.y + 2, box.w - 4, 2}, 100, 115, 85);
        fill({box.x + 2, box.y + box.h - 4, box.w - 4, 2}, 50, 60, 45);
    }

    if (uiDrawPass != 1 && captionTexture && tw > 0 && th > 0) {
        SDL_Rect at{cx, cy, tw, th};
        RenderScale::renderTexture(renderer, captionTexture, nullptr, &at);
    }

    bounds_ = box;
    // Comes last, so children lie over the button, placed within its final box rather than the
    // layout's.
    drawChildren(renderer, box);
}

} // namespace kx1
