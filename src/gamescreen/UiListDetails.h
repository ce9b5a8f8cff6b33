#pragma once
// Readers of layout keys that the buy lists, their details, the terrain section and the colour windows share.

#include "ui/UiElement.h"
#include "ui/UiLayout.h"

#include <string>
#include <vector>

namespace kx1 {

namespace listkeys {

// A key of the element's own layout section; empty without a reader.
inline std::string key(const UiElement* element, const char* name) {
    return element && element->ini ? element->ini->get(element->name(), name, "") : std::string();
}

// The index-th value of the element's ";"-list of help ids; the first for an index outside the list, 0 when
// the key is missing.
int helpIdAt(const UiElement* element, int index);

// The values of the element's "animation" key split at ";".
std::vector<std::string> animationList(const UiElement* element);

// The element with that id in the layout when it is of class T; null for id 0.
template <class T> T* find(UiLayout* layout, int id) {
    return layout && id ? dynamic_cast<T*>(layout->findElement(id)) : nullptr;
}

inline void setHidden(UiLayout* layout, int id, bool hidden) {
    if (UiElement* element = layout && id ? layout->findElement(id) : nullptr)
        element->hidden = hidden;
}

} // namespace listkeys

} // namespace kx1
