// The content filter: the small drop-down list window ("ui/xpac.lyt", list 22900) that narrows the buy
// panels and the research window to one pack's content, and the one operation that changes the choice.
// Which items a choice lets through is `UiGameScreen::itemListed` (UiBuyLists.cpp).

#include "foundation/Extras.h"
#include "foundation/IniReader.h"
#include "foundation/ResourceManager.h"
#include "gamescreen/UiGameScreen.h"
#include "ui/UiButton.h"
#include "ui/UiLayout.h"
#include "ui/UiListBox.h"

#include <cctype>
#include <sstream>

namespace kx1 {

namespace {

// The id of the list element inside the window's layout, which also serves as the id under which
// listIndex and listText answer for this window. The choices are row numbers: 0 to 3 take their
// captions from strings 22900 to 22903, and 4 is the mods row, present only in the taller copy of
// the window.
constexpr int kListId = 22900;
constexpr int kResearch = 15;
constexpr int kModsChoice = 4;

UiListBox* listOf(UiLayout* layout) {
    return layout ? dynamic_cast<UiListBox*>(layout->findElement(kListId)) : nullptr;
}

// Walks the whole element tree and changes only buttons with action 1 and target 152, so other
// buttons in the panel keep their captions.
void relabel(UiElement* element, const std::string& caption) {
    if (auto* button = dynamic_cast<UiButton*>(element); button && button->action == 1 && button->target == 152)
        button->setText(caption);
    for (auto& child : element->children)
        relabel(child.get(), caption);
}

} // namespace

// Copies the layout text line by line and makes it one row taller. With heights of 94 and 90 and a
// row of 18, the layout becomes 112 high and the list 108. Other lines pass through unchanged,
// apart from their line endings.
std::string UiGameScreen::tallListLayout(const std::string& text, int rowHeight, int layoutDy, int listDy,
                                         int layoutDx) {
    std::ostringstream out;
    std::istringstream in(text);
    std::string line, section;
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        std::string key;
        // The comparison key has no white space and is in lower case, so "DY = 90" is recognised
        // as "dy=90"; the line itself is written out in its original form.
        for (char c : line)
            if (!std::isspace(static_cast<unsigned char>(c)))
                key += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        if (!key.empty() && key[0] == '[') {
            section = key;
            out << line << "\n";
            // The background gets its size spelled out right after its heading, so that it covers
            // the added row as well.
            if (key == "[background]")
                out << "dx=" << layoutDx << "\n"
                    << "dy=" << layoutDy + rowHeight << "\n";
        } else if (key.rfind("dy=", 0) == 0 && (section == "[layoutinfo]" || section == "[list]")) {
            out << "dy=" << (section == "[list]" ? listDy : layoutDy) + rowHeight << "\n";
        } else {
            out << line << "\n";
        }
    }
    return out.str();
}

void UiGameScreen::setupListWindow(const std::string& rawText) {
    // listWindow only points at one of the two layouts, so just the plain and tall ones are
    // deleted. The list boxes belong to those layouts, so all the pointers are cleared together.
    delete listWindowPlain;
    delete listWindowTall;
    listWindow = listWindowPlain = listWindowTall = nullptr;
    listBox = listBoxPlain = listBoxTall = nullptr;
    if (!resourceManager)
        return;
    IniReader* plain = readLayoutFile(resourceManager, "ui/xpac.lyt");
    if (!plain)
        return;
    // The sizes are read before the reader is handed to the layout, and the numbers given here
    // apply when the file lacks a key.
    const int layoutDy = plain->getIntOr("layoutinfo", "dy", 94);
    const int listDy = plain->getIntOr("list", "dy", 90);
    const int layoutDx = plain->getIntOr("layoutinfo", "dx", 127);
    listWindowPlain = new UiLayout(plain, resourceManager);
    listBoxPlain = listOf(listWindowPlain);
    std::string text = rawText;
    // Without text from the caller, the raw file is read, first through readResources and then
    // through getText. If both yield nothing, there is no tall window and openList uses the plain
    // one.
    if (text.empty()) {
        auto read = resourceManager->readResources({"ui/xpac.lyt"});
        text = read.count("ui/xpac.lyt") ? read["ui/xpac.lyt"] : resourceManager->getText("ui/xpac.lyt");
    }
    if (!text.empty()) {
        std::string tall =
            tallListLayout(text, listBoxPlain ? listBoxPlain->rowHeight : 18, layoutDy, listDy, layoutDx);
        listWindowTall = new UiLayout(new IniReader(tall.data(), tall.size()), resourceManager);
        listBoxTall = listOf(listWindowTall);
    }
    listWindow = listWindowPlain;
    listBox = listBoxPlain;
}

std::string UiGameScreen::filterLabel(int choice) const {
    if (choice == kModsChoice)
        return "Mods";
    return getString(static_cast<uint32_t>(22900 + choice));
}

void UiGameScreen::openList(int kind) {
    // The mods row is offered only when its flag is set, the panel is not the research window and
    // the tall layout was built.
    const bool tall = ExtraFlags::modfilter && kind != kResearch && listBoxTall;
    listWindow = tall ? listWindowTall : listWindowPlain;
    listBox = tall ? listBoxTall : listBoxPlain;
    if (!listBox)
        return;
    listBox->clear();
    for (uint32_t id = 22900; id <= 22903; ++id)
        listBox->addStringItem(id);
    // If the mods choice is still in force but the row is not offered, the panel falls back to
    // choice 0, so the selection below always names an existing row. setFilter also hides the
    // list, so this must come before listWindowShown is set.
    if (tall)
        listBox->addItem(filterLabel(kModsChoice));
    else if (filterChoice(kind) == kModsChoice)
        setFilter(kind, 0);
    listWindowShown = true;
    listKind = kind;
    // Only the four pack rows can be locked; the mods row is never greyed.
    for (size_t row = 0; row < listBox->rows.size() && row < 4; ++row)
        listBox->rows[row].greyed = lockedFilterChoices.count(static_cast<int>(row)) > 0;
    listBox->setSelected(filterChoice(kind));
}

void UiGameScreen::drawListWindow(SDL_Renderer* renderer, const SDL_Rect& parent) {
    if (!listWindowShown)
        return;
    const Panel* owner = nullptr;
    for (const Panel& panel : panels)
        if (panel.window && panel.open && panel.id == listKind)
            owner = &panel;
    // The list belongs to the panel it was opened for and disappears once that panel is closed.
    if (!owner) {
        listWindowShown = false;
        return;
    }
    if (!renderer || !listWindow)
        return;
    SDL_Rect place = parent;
    if (hudLayout && owner->layout && owner->layout->anchor)
        if (UiElement* anchor = hudLayout->findElement(owner->layout->anchor)) {
            SDL_Rect r = anchor->bounds();
            // An anchor with an empty rectangle gives no usable place, so the parent rectangle is
            // kept.
            if (r.w > 0 || r.h > 0)
                place = r;
        }
    SDL_Rect rect = listWindow->rect(renderer, place);
    listWindow->draw(renderer, &rect);
}

// The filter window is asked directly by its id; other ids are looked up among the elements. The
// answer is -1 if the id does not name a list box.
int UiGameScreen::listIndex(int id) const {
    if (id == kListId && listBox)
        return listBox->selected();
    auto* box = dynamic_cast<UiListBox*>(find(id));
    return box ? box->selected() : -1;
}

std::string UiGameScreen::listText(int id) const {
    if (id == kListId && listBox)
        return listBox->selectedText();
    auto* box = dynamic_cast<UiListBox*>(find(id));
    return box ? box->selectedText() : std::string();
}

void UiGameScreen::setFilter(int panel, int choice) {
    listWindowShown = false;
    // A choice applies to all the panels with item lists, whichever panel it was made in. The
    // research window joins them except for the mods choice, which reaches it only if it is the
    // panel passed in.
    std::set<int> affected{panel};
    for (const ItemList& list : itemLists)
        affected.insert(list.panel);
    if (choice != kModsChoice)
        affected.insert(kResearch);
    // The choices must be stored before the lists are refilled below, because itemListed reads
    // them.
    for (int id : affected)
        filters[id] = choice;
    for (ItemList& list : itemLists) {
        // Remembered entries may be ones the new choice no longer lets through, so panels 3 and 10
        // forget them, and panel 10 also returns to its first facing.
        if (list.panel == 10) {
            list.facing = 0;
            list.remembered.clear();
        }
        if (list.panel == 3)
            list.remembered.clear();
    }
    const std::string caption = filterLabel(choice);
    for (Panel& record : panels)
        if (record.window && record.layout && affected.count(record.id))
            relabel(record.layout, caption);
    for (ItemList& list : itemLists)
        if (affected.count(list.panel)) {
            // The category is cleared before refilling, since the old one may have no items under
            // the new choice.
            list.category.clear();
            fillList(list);
        }
    // The research window has no item list here, so it is told through the callback, after the new
    // choice is in place.
    if (affected.count(kResearch) && onResearchFilter)
        onResearchFilter();
}

} // namespace kx1
