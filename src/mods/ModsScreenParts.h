#pragma once
// What the two halves of the Mods screen share: elements looked up by id and used only when of their class.

#include "ui/UiLayout.h"
#include "ui/UiText.h"

#include <string>

namespace kx1 {

template <class T> T* elementOf(UiLayout* layout, int id) {
    return layout ? dynamic_cast<T*>(layout->findElement(id)) : nullptr;
}

inline void setTextOf(UiLayout* layout, int id, const std::string& text) {
    if (auto* t = elementOf<UiText>(layout, id))
        t->setText(text);
}

} // namespace kx1
