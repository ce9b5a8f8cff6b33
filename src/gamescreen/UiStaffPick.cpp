// The Staff List's chosen row, read back as the staff member it lists.

#include "gamescreen/UiGameScreen.h"
#include "gamescreen/UiUnitActions.h"
#include "ui/UiListBox.h"

namespace kx1 {

int UiGameScreen::pickedStaff() const {
    const auto* list = unitwin::element<UiListBox>(staffListLayout, 4205);
    const int row = list ? list->selected() : -1;
    return row >= 0 && row < static_cast<int>(staffListIds.size()) ? staffListIds[static_cast<size_t>(row)] : -1;
}

} // namespace kx1
