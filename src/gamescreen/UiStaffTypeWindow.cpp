// The staff type window (panel 33) that the hire panel's information toggle opens: the type's name, plaque
// and general text from its configuration; and the per-frame check that keeps it and the toggles in step
// with the hire panel.

#include "foundation/IniReader.h"
#include "foundation/LanguageTexts.h"
#include "foundation/ResourceManager.h"
#include "gamescreen/UiGameScreen.h"
#include "gamescreen/UiUnitActions.h"
#include "ui/UiButton.h"
#include "ui/UiImage.h"
#include "ui/UiScrollBar.h"
#include "ui/UiScrollingRegion.h"

#include <memory>

namespace kx1 {

using unitwin::element;
using unitwin::putText;

namespace {

constexpr int kHirePanel = 10;
constexpr int kStaffTypeWindow = 33;

// Changes only the ASCII letters A to Z, independent of the locale, and passes other bytes
// through: "Plaque_A" becomes "plaque_a".
std::string lowerAZ(std::string text) {
    for (char& c : text)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    return text;
}

} // namespace

// An empty name closes the window. The name already shown returns at once, so the texts are not
// reloaded and the scroll position is kept; refreshHireInfo has to clear shownStaffType after a
// close, or the same type could not be opened again.
void UiGameScreen::showStaffTypeInfo(const std::string& aiName) {
    if (aiName == shownStaffType)
        return;
    shownStaffType = aiName;
    UiLayout* layout = unitPanelLayout(kStaffTypeWindow);
    if (aiName.empty() || !layout) {
        // shownStaffTypeConfig owns the reader and staffTypeConfig merely points to it, so the two
        // are always changed together.
        shownStaffTypeConfig.reset();
        staffTypeConfig = nullptr;
        setPanel(kStaffTypeWindow, false);
        return;
    }
    // The type's configuration stays with the window, so that its lookups answer while it is shown.
    shownStaffTypeConfig.reset(resourceManager ? resourceManager->getIniReader(aiName) : nullptr);
    const IniReader* ini = staffTypeConfig = shownStaffTypeConfig.get();
    int nameId = 0;
    if (ini) {
        // The "m/" section is tried first and 0 counts as missing, so the plain section is asked
        // only then. If both give 0, the name text is left empty.
        nameId = ini->getIntOr("m/characteristics/integers", "cnameid", 0);
        if (nameId == 0)
            nameId = ini->getIntOr("characteristics/integers", "cnameid", 0);
    }
    std::string plaque = lowerAZ(staffTypeString("cplaqueimagename"));
    std::string general = staffTypeString("cgeneralinfotextname");

    putText(layout, 40001, nameId && resourceManager ? resourceManager->getString(uint32_t(nameId)) : std::string());
    // The image is set again only when its name differs from the lowercased plaque name.
    if (auto* image = element<UiImage>(layout, 40002); image && image->imageName != plaque)
        image->setImage(plaque);
    if (auto* text = element<UiText>(layout, 40003)) {
        // The scroll bar is tied to its text on the first showing; later calls find the target set
        // and leave it.
        if (auto* bar = element<UiScrollBar>(layout, 40004); bar && !bar->target)
            bar->target = text;
        text->setSingleLine(general.empty() ? std::string() : languageText(general));
        // The previous type's text may have been scrolled down, so the new one starts at the top.
        text->setScrollOffset(0);
    }
    setPanel(kStaffTypeWindow, true);
}

// First settles whether the type window stays open, then whether a type is chosen in the hire
// panel, and last sets the information toggles from both answers. The order matters because
// closing the window here must release the toggles in the same pass.
void UiGameScreen::refreshHireInfo() {
    bool typeOpen = isPanelOpen(kStaffTypeWindow);
    bool hireOpen = isPanelOpen(kHirePanel);
    // The type window does not outlive the hire panel. The state is read again afterwards because
    // the call has just closed it.
    if (!shownStaffType.empty() && typeOpen && !hireOpen) {
        showStaffTypeInfo({});
        typeOpen = isPanelOpen(kStaffTypeWindow);
    }
    // Covers a window closed by other means too. Without this, showStaffTypeInfo would take the
    // old name as still shown and return before opening it.
    if (!typeOpen)
        shownStaffType.clear();
    std::string chosen;
    // The first hire list with a valid selection decides. With the hire panel closed, chosen stays
    // empty and the toggles below are disabled.
    if (hireOpen)
        for (const ItemList& list : itemLists) {
            if (list.panel != kHirePanel || !list.region)
                continue;
            int index = list.region->selected;
            if (index >= 0 && index < static_cast<int>(list.entries.size())) {
                chosen = list.entries[size_t(index)].name;
                break;
            }
        }
    for (const ItemList& list : itemLists) {
        if (list.panel != kHirePanel || list.infoButton == 0)
            continue;
        auto* info = element<UiButton>(list.layout, list.infoButton);
        if (!info)
            continue;
        // A toggle is only ever released here, never pressed: an open window leaves its state as
        // it is.
        if (!typeOpen)
            info->setSelected(false);
        info->setDisabled(chosen.empty());
    }
}

} // namespace kx1
