// The controls beside a buy list that only some categories use: sex buttons and the information toggle,
// turn buttons, the era, the location, habitat and preferred-icon pictures, a shelter's capacity, and on the
// construction panel the walkway note, the fence kind and the extra fence tool.

#include "gamescreen/UiListDetails.h"

#include "animals/Animals.h"
#include "foundation/ResourceManager.h"
#include "gamescreen/UiGameScreen.h"
#include "staff/Staff.h"
#include "ui/UiButton.h"
#include "ui/UiLayout.h"
#include "ui/UiText.h"

namespace kx1 {

namespace {

// Decides, for one buy list and its chosen item, which of the surrounding controls are visible,
// enabled and filled. showSelection derives a few conditions from the list's category, its panel
// and the item, then applies them to one group of controls after another. The item may be null
// when nothing is chosen, so each use of it is guarded. Texts come from the resource manager by
// number, and the walkway note and fence note share one element.
bool objectCategory(const std::string& category) {
    for (const char* name : {"shelters", "toys", "showtoys", "structures", "scenery", "foliage", "rocks"})
        if (category == name)
            return true;
    return false;
}

// Positions in a list's previewIds array. Whatever fills that array depends on this order, so a
// new entry or a swap here must be matched there.
enum Preview { Location, Habitat, HabitatFrame, Icon, IconFrame, CapacityLabel, CapacityText, Era, Note, FenceKind };

} // namespace

void UiGameScreen::showSelection(ItemList& list, const ItemCatalog::Item* item) {
    UiLayout* layout = list.layout;
    const std::string& category = list.category;
    const int* ids = list.previewIds;
    const bool animalsShown = category == "animals";
    const bool fenceShown = category == "fence";
    // Searching backwards from position 0 can only match at the start, so this tests for the
    // prefix "fences/".
    const bool fenceItem = item && item->file.rfind("fences/", 0) == 0;

    const bool raisedWalkway =
        category == "paths" && item && onPathHeight && walkwayAllowed && walkwayAllowed(item->file);
    bool helicopter = false;
    // Only panel 10 lists staff here. An unknown type gives a negative index, which must be caught
    // before it is cast and used.
    if (list.panel == 10 && item && staff) {
        int type = staff->typeIndex(item->file);
        helicopter = type >= 0 && staff->types[static_cast<size_t>(type)].kind == 5;
    }

    listkeys::setHidden(layout, list.maleButton, !animalsShown);
    listkeys::setHidden(layout, list.femaleButton, !animalsShown);
    listkeys::setHidden(layout, list.infoButton, !animalsShown && category != "staff");

    // Turn buttons serve placeable objects, raised walkways and the helicopter. On panel 10 they
    // are also disabled, not just hidden, unless a helicopter is chosen.
    const bool turns = objectCategory(category) || raisedWalkway || helicopter;
    for (int id : {list.rotateLeftButton, list.rotateRightButton}) {
        listkeys::setHidden(layout, id, !turns);
        if (list.panel == 10)
            if (UiElement* button = layout && id ? layout->findElement(id) : nullptr)
                button->setDisabled(!helicopter);
    }

    // Zero stands for no era and hides the element. For animals on panel 3 the number comes from
    // the species table; otherwise the item's own era is used, and only where the era element is
    // 3284.
    int era = 0;
    if (list.panel == 3 && animalsShown && item && animals) {
        int species = animals->typeIndex(item->file);
        era = species >= 0 ? animals->types[static_cast<size_t>(species)].cera : 0;
    } else if (ids[Era] == 3284 && item) {
        era = item->era;
    }
    if (UiElement* eraElement = layout && ids[Era] ? layout->findElement(ids[Era]) : nullptr) {
        eraElement->hidden = era == 0;
        if (list.panel == 3)
            eraElement->setDisabled(era == 0);
        if (auto* text = dynamic_cast<UiText*>(eraElement); text && era != 0 && resourceManager)
            text->setText(resourceManager->getString(static_cast<uint32_t>(era)));
    }

    if (list.panel == 10)
        for (int id : {3610, 3612, 3620})
            listkeys::setHidden(layout, id, item == nullptr);

    // With no item, or in another category, the names passed below are empty, which makes
    // setImagePair hide the pictures and their frames.
    const bool pictures = animalsShown || category == "foliage" || category == "rocks";
    setImagePair(list, ids[Location], 0, pictures && item ? infoImage(item->location) : std::string());
    setImagePair(list, ids[Habitat], ids[HabitatFrame], pictures && item ? infoImage(item->habitat) : std::string());
    setImagePair(list, ids[Icon], ids[IconFrame], animalsShown && item ? item->prefIcon : std::string());

    const bool capacity = category == "shelters" && item && item->capacity > 0;
    listkeys::setHidden(layout, ids[CapacityLabel], !capacity);
    listkeys::setHidden(layout, ids[CapacityText], !capacity);
    if (auto* text = listkeys::find<UiText>(layout, ids[CapacityText]); text && capacity)
        text->setText(std::to_string(item->capacity));

    if (UiElement* note = layout && ids[Note] ? layout->findElement(ids[Note]) : nullptr) {
        // In the fence category the note disappears only for an item outside "fences/", and shows
        // when nothing is chosen. In other categories it shows only for a raised walkway.
        note->hidden = fenceShown ? !(item == nullptr || fenceItem || raisedWalkway) : !raisedWalkway;
        if (auto* text = dynamic_cast<UiText*>(note)) {
            if (raisedWalkway)
                text->setText(pathNote);
            // Saves the element's own text once, before it is lost. With a raised walkway the
            // element already holds pathNote, so saving then would keep the wrong text as the
            // fence note.
            if (fenceNote.empty() && !raisedWalkway)
                fenceNote = text->text;
            if (fenceShown && !fenceNote.empty())
                text->setText(fenceNote);
        }
    }

    if (UiElement* kind = layout && ids[FenceKind] ? layout->findElement(ids[FenceKind]) : nullptr) {
        kind->hidden = !(fenceShown && fenceItem);
        // The first match decides: a show fence gets 3299 even if it is also a member of
        // "habitatfences", which alone gives 3298; other fences get 3297.
        if (auto* text = dynamic_cast<UiText*>(kind); text && fenceShown && fenceItem && resourceManager)
            text->setText(resourceManager->getString(item->showFence                        ? 3299
                                                     : item->members.count("habitatfences") ? 3298
                                                                                            : 3297));
    }

    if (UiElement* tool = layout && list.toolButton ? layout->findElement(list.toolButton) : nullptr) {
        tool->hidden = !fenceShown;
        // Without a hook the tool stays disabled, and with one the answer is asked for afresh on
        // each selection.
        tool->setDisabled(!(fenceToolHook && fenceToolHook()));
    }
}

} // namespace kx1
