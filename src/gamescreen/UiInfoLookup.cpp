// The lookups of the information windows and the list details: pictures by id from "ui/infoimg.cfg",
// characteristics of a species or staff type under the window's section prefixes, image pairs shown or hidden
// together, and the element under the mouse that has a tooltip.

#include "foundation/IniReader.h"
#include "foundation/ResourceManager.h"
#include "gamescreen/UiGameScreen.h"
#include "gamescreen/UiListDetails.h"
#include "ui/UiButton.h"
#include "ui/UiImage.h"
#include "ui/UiStatusImage.h"

#include <memory>

namespace kx1 {

namespace listkeys {

// Answers the lookups that information windows and list details need, from configuration files and
// from the element tree. Most of them signal "nothing found" with 0 or an empty string, which
// callers such as setImagePair turn into hidden elements. loadInfoImages has to run before
// infoImage can find a picture. Species values are searched through an ordered list of section
// prefixes, from the most specific to the plain section.
int helpIdAt(const UiElement* element, int index) {
    if (!element || !element->ini)
        return 0;
    std::vector<std::string> values = element->ini->getList(element->name(), "helpid");
    if (values.empty())
        return 0;
    // A negative or too large index falls back to the first help id: with two values, index 5
    // reads entry 0.
    size_t at = index >= 0 && static_cast<size_t>(index) < values.size() ? static_cast<size_t>(index) : 0;
    return UiElement::leadingNumber(values[at]);
}

std::vector<std::string> animationList(const UiElement* element) {
    if (!element || !element->ini)
        return {};
    return element->ini->getList(element->name(), "animation");
}

} // namespace listkeys

void UiGameScreen::loadInfoImages() {
    // Emptied first, so a missing configuration leaves no pictures from an earlier load.
    infoImages.clear();
    if (!resourceManager)
        return;
    std::unique_ptr<IniReader> ini(resourceManager->getIniReader("ui/infoimg.cfg"));
    if (!ini)
        return;
    // Both ends are included, and ids without a name get no entry, so infoImage answers them with
    // an empty string.
    for (int id = 9400; id <= 9699; ++id) {
        std::string name = ini->get("images", std::to_string(id), "");
        if (!name.empty())
            infoImages[id] = name;
    }
}

std::string UiGameScreen::infoImage(int id) const {
    auto found = infoImages.find(id);
    return found == infoImages.end() ? std::string() : found->second;
}

// The order is the search order. A female of a species with default subtype "Arctic" is looked up
// under "f/", "m/", "arctic/" and last without a prefix. Only the letters A to Z are lowered.
std::vector<std::string> UiGameScreen::speciesPrefixesFor(const IniReader& config, bool female) {
    std::vector<std::string> prefixes{female ? "f/" : "m/", "m/"};
    std::string subtype = config.get("global", "defaultsubtype", "");
    if (!subtype.empty()) {
        for (char& c : subtype)
            if (c >= 'A' && c <= 'Z')
                c = static_cast<char>(c - 'A' + 'a');
        prefixes.push_back(subtype + "/");
    }
    prefixes.emplace_back();
    return prefixes;
}

int UiGameScreen::speciesInt(const std::string& key) const {
    if (!speciesConfig)
        return 0;
    // The first value other than zero wins. A zero written under one prefix therefore counts as
    // unset, and the search goes on to the next.
    for (const std::string& prefix : speciesPrefixes)
        if (int value = speciesConfig->getIntOr(prefix + "characteristics/integers", key, 0))
            return value;
    return 0;
}

std::string UiGameScreen::speciesString(const std::string& key) const {
    if (!speciesConfig)
        return {};
    // As with the numbers, an empty string under one prefix does not stop the search.
    for (const std::string& prefix : speciesPrefixes) {
        std::string value = speciesConfig->get(prefix + "characteristics/strings", key, "");
        if (!value.empty())
            return value;
    }
    return {};
}

std::string UiGameScreen::staffTypeString(const std::string& key) const {
    if (!staffTypeConfig)
        return {};
    std::string value = staffTypeConfig->get("m/characteristics/strings", key, "");
    return value.empty() ? staffTypeConfig->get("characteristics/strings", key, "") : value;
}

// An empty name hides both the picture and its partner, such as a frame. The partner is switched
// even when the picture element does not exist.
void UiGameScreen::setImagePair(ItemList& list, int imageId, int partnerId, const std::string& name) {
    if (auto* image = listkeys::find<UiImage>(list.layout, imageId)) {
        image->setImage(name);
        image->hidden = name.empty();
    }
    listkeys::setHidden(list.layout, partnerId, name.empty());
}

// Walks the tree depth first and overwrites result on each match, so children win over parents and
// later siblings over earlier ones. A hidden element cuts off its whole subtree, but children are
// searched even when the point is outside their parent. Without a match result is left as it was,
// so the caller must set it beforehand.
void UiGameScreen::findTooltipElement(UiElement* element, int x, int y, UiElement*& result) const {
    if (!element || element->hidden)
        return;
    bool button = dynamic_cast<UiButton*>(element) != nullptr;
    if (button || dynamic_cast<UiImage*>(element) || dynamic_cast<UiStatusImage*>(element)) {
        SDL_Rect r = element->bounds();
        int help = listkeys::helpIdAt(element, 0);
        bool inside = r.w > 0 && x >= r.x && y >= r.y && x < r.x + r.w && y < r.y + r.h;
        // A button needs only a positive help id, while pictures also need a non-empty text at
        // 30000 plus that id: id 12 looks up string 30012.
        if (inside && help > 0 &&
            (button || (resourceManager && !resourceManager->getString(static_cast<uint32_t>(30000 + help)).empty())))
            result = element;
    }
    for (auto& child : element->children)
        findTooltipElement(child.get(), x, y, result);
}

} // namespace kx1
