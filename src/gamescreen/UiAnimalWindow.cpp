// The animal window (panel 6): its buttons wired once, opening it for an animal, and the refresh that
// writes what changed once a frame; the keeper advice window (panel 28) and the species window (panel 27).

#include "animals/Animals.h"
#include "foundation/IniReader.h"
#include "foundation/LanguageTexts.h"
#include "foundation/ResourceManager.h"
#include "gamescreen/UiGameScreen.h"
#include "gamescreen/UiUnitActions.h"
#include "guests/Guests.h"
#include "ui/UiButton.h"
#include "ui/UiImage.h"
#include "ui/UiListBox.h"
#include "ui/UiScrollBar.h"
#include "ui/UiStatusImage.h"

#include <cmath>
#include <memory>

namespace kx1 {

using unitwin::element;
using unitwin::putText;

namespace {

constexpr int kAnimalWindow = 6;
constexpr int kSpeciesWindow = 27;
constexpr int kAdviceWindow = 28;
constexpr uint32_t kWhite = 0xffffffffu;

// Indexed by the keeper kind, 0 to 2; showKeeperAdvice clamps the kind before using it.
const char* const kAdvicePictures[3] = {"ui/keprinfo/kinfobk/kinfobk", "ui/sciinfo/scinfobk/scinfobk",
                                        "ui/trnrinfo/tinfobk/tinfobk"};

void setBar(UiLayout* layout, int id, double value) {
    if (auto* bar = element<UiStatusImage>(layout, id))
        bar->value = unitwin::barValue(value);
}

} // namespace

// The callbacks capture the screen, not an animal: they read shownAnimal when pressed, so wiring
// them once serves whichever animal the window shows later. Elements the layout lacks are skipped.
void UiGameScreen::setupAnimalPanel() {
    UiLayout* layout = unitPanelLayout(kAnimalWindow);
    if (!layout)
        return;
    if (UiElement* name = layout->findElement(3102)) {
        name->hidden = false;
        if (auto* text = dynamic_cast<UiText*>(name))
            text->onCommit = [this](const std::string& typed) { renameAnimal(typed); };
    }
    if (auto* care = element<UiButton>(layout, 3122)) {
        // The Toggle bit is cleared because onPress itself decides, from whether the advice window
        // is open, to close or open it.
        care->state &= ~UiState::Toggle;
        care->hidden = false;
        care->setSelected(false);
        care->onPress = [this] {
            if (isPanelOpen(kAdviceWindow))
                setPanel(kAdviceWindow, false);
            else if (shownAnimal >= 0)
                showKeeperAdvice(shownAnimal);
        };
    }
    if (auto* button = element<UiButton>(layout, 3114))
        button->setSelected(false);
    if (auto* pickUp = element<UiButton>(layout, 3115))
        pickUp->onPress = [this] {
            if (onAnimalRequest && shownAnimal >= 0)
                onAnimalRequest(AnimalRequest::PickUp, shownAnimal);
        };
    if (auto* exhibit = element<UiButton>(layout, 3197))
        exhibit->onPress = [this] {
            // The animal is looked up again at the press, as it may be gone by then. A negative
            // exhibit means there is none to show.
            const Animals::Member* member = animals ? animals->member(shownAnimal) : nullptr;
            if (member && member->exhibit >= 0 && showExhibitHook)
                showExhibitHook(member->exhibit);
        };
    if (auto* sell = element<UiButton>(layout, 3111))
        sell->onPress = [this] { sellShownAnimal(); };
}

// Nothing changes unless both the layout and the animal exist. The window has to be open before
// refreshAnimal runs, because that method forgets shownAnimal when it finds the window closed.
void UiGameScreen::showAnimal(int id) {
    UiLayout* layout = unitPanelLayout(kAnimalWindow);
    const Animals::Member* member = animals ? animals->member(id) : nullptr;
    if (!layout || !member)
        return;
    openInfoWindow(kAnimalWindow);
    shownAnimal = id;
    // The exhibit list follows to the animal's exhibit without moving the view or closing this window.
    if (isPanelOpen(30) && member->exhibit >= 0 && exhibitRowHook)
        exhibitRowHook(member->exhibit);
    animals->selected = id;
    if (auto* button = element<UiButton>(layout, 3162))
        button->check();
    refreshAnimal();
}

// The order of the steps matters. A vanished animal first closes the window, the closed window
// then clears shownAnimal, and only after that are the elements written. If animal 7 is removed
// while shown, one call closes the window, drops the selection, sets shownAnimal to -1 and
// returns.
void UiGameScreen::refreshAnimal() {
    if (!animals)
        return;
    const Animals::Member* member = shownAnimal >= 0 ? animals->member(shownAnimal) : nullptr;
    if (isPanelOpen(kAnimalWindow) && !member)
        setPanel(kAnimalWindow, false);
    if (!isPanelOpen(kAnimalWindow) && shownAnimal >= 0) {
        // A selection that has meanwhile moved to another animal is kept.
        if (animals->selected == shownAnimal)
            animals->selected = -1;
        shownAnimal = -1;
    }
    UiLayout* layout = unitPanelLayout(kAnimalWindow);
    if (!layout || !member || !isPanelOpen(kAnimalWindow))
        return;
    const Animals::Member& m = *member;
    const Animals::Type* type =
        m.type >= 0 && m.type < static_cast<int>(animals->types.size()) ? &animals->types[size_t(m.type)] : nullptr;

    putText(layout, 3102, m.name);

    // The last kind is remembered so that setAnimation is called on a change and not on every
    // refresh.
    int kind = animals->keeperKind(m);
    if (kind != shownKeeperKind) {
        if (auto* keeper = element<UiButton>(layout, 3122))
            keeper->setAnimation(kind);
        shownKeeperKind = kind;
    }
    // The keeper picture and its two labels show the help of the kind of carer.
    for (int id : {3122, 3107, 3109})
        if (UiElement* e = layout->findElement(id))
            e->helpVariant = kind;

    // The formula maps a happiness of -100 to 100 onto 0 to 100: -100 gives 0, 0 gives 50 and 50
    // gives 75. An egg shows a full bar.
    int happiness = static_cast<int>(std::lround(m.happiness));
    setBar(layout, 3104, m.egg ? 100 : (happiness + 100) * 100 / 200);
    setBar(layout, 3108, m.egg ? 100 : m.food);
    // At least 1, so that the health percentage never divides by zero.
    int maxHits = type ? std::max(type->cmaxhits, 1) : 1;
    setBar(layout, 3106, static_cast<int>(m.health * 100 / maxHits));
    setBar(layout, 3110, m.egg ? 100 : animalSuitability ? animalSuitability(m.id) : 0);
    if (animalSuitability && type)
        if (auto* bar = element<UiStatusImage>(layout, 3110)) {
            // The two thresholds are placed around the suitability s so that animalBarStep gives
            // the wanted step for a bar value of s. With a preference of 80 and cpcthabitat 50 the
            // lower limit is 40: s = 30 sets {31, 32}, step 0; s = 60 sets {59, 61}, step 1; s =
            // 80 sets {78, 79}, step 2.
            int s = animalSuitability(m.id);
            int preference = type->chabitatpreference;
            if (s * 100 < preference * type->cpcthabitat)
                bar->transitions = {s + 1, s + 2};
            else if (!m.egg && s < preference)
                bar->transitions = {s - 1, s + 1};
            else
                bar->transitions = {s - 2, s - 1};
        }

    // The icon is compared with the last one set, so the image is replaced only when the sex shown
    // changes.
    std::string sexIcon = m.female ? "ui/animal/icfemale.tga" : "ui/animal/icmale.tga";
    if (sexIcon != shownSexIcon) {
        if (auto* image = element<UiImage>(layout, 3172))
            image->setImage(sexIcon);
        shownSexIcon = sexIcon;
    }

    if (auto* list = element<UiListBox>(layout, 3125); list && guests) {
        std::vector<std::string> thoughts = guests->thoughts(m.id, -1, 5);
        // The list is rebuilt when the number of thoughts or the first thought differs from what
        // is shown. The emptiness tests come before front(), which must not be called on an empty
        // vector.
        bool changed = list->rows.size() != thoughts.size() ||
                       (!thoughts.empty() && !list->rows.empty() && thoughts.front() != firstShownThought);
        if (changed) {
            list->richRows = true;
            list->clear();
            for (const std::string& thought : thoughts)
                list->addColorItem(thought, kWhite);
            firstShownThought = thoughts.empty() ? std::string() : thoughts.front();
        }
    }

    if (resourceManager) {
        // ageText turns the time elapsed since the meal or the waking into the id of a string; its
        // flag is false for the meal and true for the waking.
        putText(layout, 3177, resourceManager->getString(uint32_t(ageText(animals->now - m.lastMeal, false))));
        putText(layout, 3179, resourceManager->getString(uint32_t(ageText(animals->now - m.lastWake, true))));
    }
}

// -1 stands for a missing bar, for the step below as well.
int UiGameScreen::animalBarValue(int id) const {
    auto* bar = element<UiStatusImage>(unitPanelLayout(kAnimalWindow), id);
    return bar ? bar->value : -1;
}

int UiGameScreen::animalBarStep(int id) const {
    auto* bar = element<UiStatusImage>(unitPanelLayout(kAnimalWindow), id);
    if (!bar)
        return -1;
    // Counts the thresholds the value has reached, a threshold equal to the value included.
    // Stopping at the first higher one relies on ascending order: a value of 60 with {59, 61}
    // gives 1.
    int step = 0;
    for (int threshold : bar->transitions) {
        if (threshold > bar->value)
            break;
        ++step;
    }
    return step;
}

// Both the animal and the layout are checked before any window changes. The species window is
// closed first, just as showSpeciesInfo closes this one, so the two are not left open together.
void UiGameScreen::showKeeperAdvice(int id) {
    const Animals::Member* member = animals ? animals->member(id) : nullptr;
    UiLayout* layout = unitPanelLayout(kAdviceWindow);
    if (!member || !layout)
        return;
    setPanel(kSpeciesWindow, false);
    setPanel(kAdviceWindow, true);
    // The clamp keeps the index inside the three pictures and the label's string id within 26020
    // to 26022.
    int kind = std::clamp(animals->keeperKind(*member), 0, 2);
    if (auto* picture = element<UiImage>(layout, 26000))
        picture->setImage(kAdvicePictures[kind]);
    if (resourceManager)
        putText(layout, 26020, resourceManager->getString(uint32_t(26020 + kind)));
    putText(layout, 26001, member->name);
    if (auto* list = element<UiListBox>(layout, 26002)) {
        list->richRows = true;
        list->clear();
        // keeperAdvice takes precedence because it also tells which lines are flagged, shown in
        // red. animalAdvice is the fallback and fills plain lines, all black.
        if (keeperAdvice) {
            for (const auto& [text, flagged] : keeperAdvice(id))
                list->addColorItem(text, flagged ? packColour(255, 0, 0) : packColour(0, 0, 0));
        } else if (animalAdvice) {
            std::vector<std::string> lines;
            animalAdvice(lines, id);
            for (const std::string& text : lines)
                list->addColorItem(text, packColour(0, 0, 0));
        }
    }
}

// An empty name closes the window and drops the species' configuration. A name already on show
// returns early, so repeated calls do not load the configuration again.
void UiGameScreen::showSpeciesInfo(const std::string& aiName) {
    if (aiName.empty() && shownSpecies.empty())
        return;
    if (aiName == shownSpecies && isPanelOpen(kSpeciesWindow))
        return;
    shownSpecies = aiName;
    UiLayout* layout = unitPanelLayout(kSpeciesWindow);
    if (aiName.empty() || !layout) {
        shownSpeciesConfig.reset();
        // speciesConfig points at the object just released, so it has to be cleared with it.
        speciesConfig = nullptr;
        speciesPrefixes.clear();
        setPanel(kSpeciesWindow, false);
        return;
    }
    // The species' configuration stays with the window, so that its lookups answer while it is shown.
    shownSpeciesConfig.reset(resourceManager ? resourceManager->getIniReader(aiName) : nullptr);
    // speciesConfig borrows what shownSpeciesConfig owns, and is null without a resource manager.
    // It and speciesPrefixes are set before the first speciesInt or speciesString call below.
    const IniReader* ini = speciesConfig = shownSpeciesConfig.get();
    std::string subtype = ini ? asciiLower(ini->get("global", "defaultsubtype", "")) : std::string();
    speciesPrefixes = ini ? speciesPrefixesFor(*ini, adoptFemale()) : std::vector<std::string>{};
    auto integer = [this](const char* key) { return speciesInt(key); };
    auto string = [this](const char* key) { return speciesString(key); };
    // Id 0 means no text and gives an empty string without a lookup.
    auto text = [this](int id) { return id && resourceManager ? resourceManager->getString(uint32_t(id)) : ""; };
    auto setPicture = [&](int id, const std::string& name) {
        if (auto* image = element<UiImage>(layout, id); image && image->imageName != name)
            image->setImage(name);
    };

    int nameId = integer("cnameid");
    putText(layout, 25001, text(nameId));
    setPicture(25002, asciiLower(string("cplaqueimagename")));
    setPicture(25050, infoImage(integer("clocation")));
    // An era of 0 leaves the label empty, hidden and disabled; the other branch of both flags
    // restores it for the next species that has one.
    int era = integer("cera");
    if (UiElement* eraText = layout->findElement(25055)) {
        putText(layout, 25055, text(era));
        eraText->hidden = era == 0;
        eraText->setDisabled(era == 0);
    }
    std::vector<std::string> tricks = ini ? ini->getList("m/tricks", "trick") : std::vector<std::string>{};
    // When the first section lists no tricks, the default subtype's own section is tried, so a
    // subtype "x" is looked up in "x/tricks".
    if (tricks.empty() && ini)
        tricks = ini->getList(subtype.empty() ? "m/tricks" : subtype + "/tricks", "trick");
    bool showTricks = !tricks.empty() && nameId != 5403;
    for (int id : {25098, 25099})
        if (UiElement* e = layout->findElement(id)) {
            e->hidden = !showTricks;
            e->setDisabled(!showTricks);
        }
    setPicture(25051, infoImage(integer("chabitat")));
    // Without a preference icon the image is hidden rather than changed, as it still holds the
    // picture of an earlier species.
    std::string preference = asciiLower(string("cpreficon"));
    if (auto* image = element<UiImage>(layout, 25053)) {
        if (!preference.empty() && image->imageName != preference)
            image->setImage(preference);
        image->hidden = preference.empty();
    }
    if (auto* general = element<UiText>(layout, 25003)) {
        // The scroll bar is tied to the text the first time the window is filled; later calls find
        // the target set.
        if (auto* bar = element<UiScrollBar>(layout, 25004); bar && !bar->target)
            bar->target = general;
        general->setSingleLine(languageText(string("cgeneralinfotextname")));
        // The text element is reused between species, so the offset is put back to the top for the
        // new text.
        general->setScrollOffset(0);
    }
    if (auto* keeper = element<UiButton>(layout, 25011)) {
        int ckeeper = integer("ckeeper");
        // 9551 selects animation 1, 9552 selects 2 and other values 0. The button is disabled, so
        // it serves as a picture.
        keeper->setAnimation(ckeeper == 9551 ? 1 : ckeeper == 9552 ? 2 : 0);
        keeper->setDisabled(true);
    }
    setPanel(kAdviceWindow, false);
    setPanel(kSpeciesWindow, true);
}

// Brings the species window and the info buttons of panel 3 in line with the current choice. With
// no animal chosen, the window closes unless panel 3 is open on its animals list.
void UiGameScreen::refreshAdoptInfo() {
    bool female = false;
    const bool chosen = !animalToAdopt(female).empty();
    if (!shownSpecies.empty() && isPanelOpen(kSpeciesWindow) && !chosen) {
        bool animalsShown = false;
        if (isPanelOpen(3))
            for (const ItemList& list : itemLists)
                if (list.panel == 3) {
                    // The first list belonging to panel 3 decides; later ones are not looked at.
                    animalsShown = list.category == "animals";
                    break;
                }
        if (!animalsShown)
            showSpeciesInfo({});
    }
    // Also covers a window closed by other means: with the name cleared, a later call with an
    // empty name returns at once.
    if (!isPanelOpen(kSpeciesWindow))
        shownSpecies.clear();
    for (const ItemList& list : itemLists) {
        if (list.panel != 3 || list.infoButton == 0)
            continue;
        if (auto* info = element<UiButton>(list.layout, list.infoButton)) {
            // The button looks pressed while the species window is open and can be used only while
            // an animal is chosen.
            info->setSelected(isPanelOpen(kSpeciesWindow));
            info->setDisabled(!chosen);
        }
    }
}

} // namespace kx1
