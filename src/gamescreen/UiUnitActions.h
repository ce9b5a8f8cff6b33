#pragma once
// Small helpers shared by the unit lists and the animal, guest and building windows: typed elements by id,
// texts written only when they change and never while typed into, the name test and the money texts.

#include "objects/PlacedObjects.h"
#include "ui/UiLayout.h"
#include "ui/UiText.h"

#include <cstdint>
#include <string>

namespace kx1 {

class ResourceManager;

namespace unitwin {

// The element with that id when it is of that class.
template <class T> T* element(UiLayout* layout, int id) {
    return layout ? dynamic_cast<T*>(layout->findElement(id)) : nullptr;
}

// Writes the text unless the player is typing into it; an equal text is left alone.
inline void putText(UiLayout* layout, int id, const std::string& text) {
    if (auto* t = element<UiText>(layout, id); t && !UiText::isEditing(t) && t->getText() != text)
        t->setText(text);
}

// A typed name counts when it holds a visible character: a byte above 32 other than 127.
bool nameAccepted(const std::string& text);
// Whole cents as "$%ld.%02ld", a negative amount as "-$12.50".
std::string centsText(int64_t cents);
// Whole dollars grouped by thousands, "-" before the sign of a negative amount: "-$1,500".
std::string groupedDollars(int64_t dollars);
// A value taken to the nearest whole number, halves away from zero, held to 0..100.
int barValue(double value);
// The placed object with that id, or null.
PlacedObjects::Object* shownObject(PlacedObjects* objects, int id);
// The name a building shows: its own, else its type's as the buy lists name it, else the type's file name
// (buildings of a map often carry no name of their own).
std::string buildingName(const PlacedObjects::Object& building);
// The price limits "clowcost" and "chighcost" of a building's definition; 0 (no limit) when missing.
void priceLimits(ResourceManager* resources, const std::string& path, float& low, float& high);

} // namespace unitwin

} // namespace kx1
