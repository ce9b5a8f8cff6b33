// The section keys of an element that its owners read: its animation names, its string data and its help
// ids.

#include "foundation/IniReader.h"
#include "ui/UiElement.h"

#include <cstdlib>

namespace kx1 {

std::string UiElement::animationName() const {
    return key("animation");
}

std::vector<std::string> UiElement::animationList() const {
    return ini ? ini->getList(name_, "animation") : std::vector<std::string>{};
}

std::string UiElement::stringData() const {
    return key("stringdata");
}

int UiElement::helpIdAt(int index) const {
    std::vector<std::string> ids = ini ? ini->getList(name_, "helpid") : std::vector<std::string>{};
    if (ids.empty())
        return 0;
    if (index < 0 || index >= static_cast<int>(ids.size()))
        index = 0;
    return static_cast<int>(std::strtol(ids[static_cast<size_t>(index)].c_str(), nullptr, 10));
}

} // namespace kx1
