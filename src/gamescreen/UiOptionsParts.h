#pragma once
// The small steps that the options window's wiring and page code share: finding controls by id, setting
// texts, help texts, choice rows of radio ticks and on/off toggles. A control that is missing, or of another
// kind, is skipped.

#include "gamescreen/UiOptions.h"
#include "ui/UiButton.h"
#include "ui/UiLayout.h"
#include "ui/UiScrollBar.h"
#include "ui/UiText.h"

#include <functional>
#include <string>
#include <vector>

namespace kx1 {

namespace optionsui {

inline UiButton* findButton(UiLayout* layout, int id) {
    return layout ? dynamic_cast<UiButton*>(layout->findElement(id)) : nullptr;
}

inline UiScrollBar* findSlider(UiLayout* layout, int id) {
    return layout ? dynamic_cast<UiScrollBar*>(layout->findElement(id)) : nullptr;
}

inline UiText* findText(UiLayout* layout, int id) {
    return layout ? dynamic_cast<UiText*>(layout->findElement(id)) : nullptr;
}

inline void setTextOf(UiLayout* layout, int id, const std::string& text) {
    if (UiText* t = findText(layout, id))
        t->setText(text);
}

inline void setTextIfChanged(UiLayout* layout, int id, const std::string& text) {
    if (UiText* t = findText(layout, id); t && t->getText() != text)
        t->setText(text);
}

inline void setHelpText(UiOptions& window, const std::vector<int>& ids, const std::string& text) {
    for (int id : ids)
        window.helpTexts[id] = text;
}

// Ids from `first` to `last`, both included.
inline std::vector<int> idRange(int first, int last) {
    std::vector<int> ids;
    for (int id = first; id <= last; ++id)
        ids.push_back(id);
    return ids;
}

inline int controlId(int page, int key) {
    return 9200 + 1000 * page + key;
}

// The ticks of a choice row and their captions: 9200 + 1000 page + key and one more, for each key.
inline std::vector<int> choiceRowIds(int page, const std::vector<int>& keys) {
    std::vector<int> ids;
    for (int key : keys) {
        ids.push_back(controlId(page, key));
        ids.push_back(controlId(page, key) + 1);
    }
    return ids;
}

inline void bindChoiceRow(UiLayout* layout, int page, const std::vector<int>& keys,
                          const std::vector<std::string>& captions, int checked, std::function<void(int)> action) {
    for (size_t i = 0; i < keys.size(); ++i) {
        setTextOf(layout, controlId(page, keys[i]) + 1, i < captions.size() ? captions[i] : std::string());
        UiButton* tick = findButton(layout, controlId(page, keys[i]));
        if (!tick)
            continue;
        if (static_cast<int>(i) == checked)
            tick->check();
        tick->onPress = [action, i] { action(static_cast<int>(i)); };
    }
}

inline void bindToggle(UiLayout* layout, int page, int key, const std::string& caption, bool value,
                       std::function<void(bool)> action) {
    setTextOf(layout, controlId(page, key) + 1, caption);
    UiButton* tick = findButton(layout, controlId(page, key));
    if (!tick)
        return;
    tick->setSelected(value);
    tick->onPress = [tick, action] { action(tick->isSelected()); };
}

// In the Graphics page's row of these keys, only the tick at `index` stays checked (none for an index
// outside the row).
inline void selectChoice(UiLayout* layout, const std::vector<int>& keys, int index) {
    for (size_t i = 0; i < keys.size(); ++i) {
        UiButton* tick = findButton(layout, 11200 + keys[i]);
        if (!tick)
            continue;
        if (static_cast<int>(i) == index && !tick->isSelected())
            tick->check();
        else if (static_cast<int>(i) != index && tick->isSelected())
            tick->setSelected(false);
    }
}

inline std::string resolutionText(int width, int height) {
    return "Resolution: " + std::to_string(width) + " x " + std::to_string(height);
}

} // namespace optionsui

} // namespace kx1
