// The research window (panel 15): what the first two branches work on, and for the branch of the pressed
// tab its categories with their switches, its funding level and its current program.

#include "foundation/ResourceManager.h"
#include "gamescreen/UiGameScreen.h"
#include "ui/UiButton.h"
#include "ui/UiImage.h"
#include "ui/UiLayout.h"
#include "ui/UiListBox.h"
#include "ui/UiStatusImage.h"
#include "ui/UiText.h"
#include "zoo/Research.h"

#include <algorithm>
#include <cmath>

namespace kx1 {

namespace {

constexpr int kPanel = 15;

// Gives null for a null layout, an unknown id or an element of another type, so callers test only
// the result and can try one id as two types.
template <typename T> T* element(UiLayout* layout, int id) {
    return layout ? dynamic_cast<T*>(layout->findElement(id)) : nullptr;
}

// An empty name hides the image and leaves its old picture in place; a later non-empty name
// replaces the picture and shows it again.
void setPicture(UiImage* image, const std::string& name) {
    if (!image)
        return;
    if (!name.empty())
        image->setImage(name);
    image->hidden = name.empty();
}

void setProgress(UiStatusImage* bar, const ResearchProgram* program) {
    if (bar)
        bar->value = UiGameScreen::researchPercent(program);
}

} // namespace

// Whole percent from 0 to 100, rounded down: progress 50 of cost 300 gives 16.67, shown as 16.
// Writing the test as !(cost > 0) also catches a NaN cost, and together with the isfinite test it
// keeps NaN away from the integer cast.
int UiGameScreen::researchPercent(const ResearchProgram* program) {
    if (!program || !(program->cost > 0) || !std::isfinite(program->progress))
        return 0;
    float percent = std::trunc(program->progress * 100.0f / program->cost);
    return static_cast<int>(std::clamp(percent, 0.0f, 100.0f));
}

void UiGameScreen::setupResearch() {
    researchLayout = unitPanelLayout(kPanel);
    if (!researchLayout)
        return;
    // The research tree is loaded before refreshResearch runs at the end of this method, as that
    // call reads the branches.
    Research::instance().load(resourceManager, false);
    researchTabs[0] = element<UiButton>(researchLayout, 4009);
    researchTabs[1] = element<UiButton>(researchLayout, 4010);
    if (resourceManager) {
        const std::string heading = resourceManager->getString(22900);
        // Element 4021 may be a plain text or a button, so both types are tried.
        if (auto* caption = element<UiText>(researchLayout, 4021))
            caption->setText(heading);
        else if (auto* button = element<UiButton>(researchLayout, 4021))
            button->setText(heading);
    }
    if (auto* b = element<UiButton>(researchLayout, 4003)) {
        b->hidden = false;
        b->onPress = [this] { stepResearchFunding(-1); };
    }
    if (auto* b = element<UiButton>(researchLayout, 4004)) {
        b->hidden = false;
        b->onPress = [this] { stepResearchFunding(1); };
    }
    refreshResearch();
}

// Works on the branch that refreshResearch last recorded in researchBranchShown, which is -1 while
// neither tab is selected. The level stays inside the list: with three levels, a step up from 2
// gives 3 and is clamped back to 2.
void UiGameScreen::stepResearchFunding(int step) {
    Research& research = Research::instance();
    if (researchBranchShown < 0 || static_cast<size_t>(researchBranchShown) >= research.branches.size())
        return;
    Research::Branch& b = research.branches[static_cast<size_t>(researchBranchShown)];
    if (b.fundingLevels.empty())
        return;
    b.fundingLevel = std::clamp(b.fundingLevel + step, 0, static_cast<int>(b.fundingLevels.size()) - 1);
    refreshResearch();
}

void UiGameScreen::refreshResearch() {
    UiLayout* L = researchLayout;
    if (!L)
        return;
    Research& research = Research::instance();
    auto& branches = research.branches;

    // The first two branches' lines.
    const int lineIds[2][3] = {{4016, 4019, 4018}, {4012, 4020, 4014}};
    for (size_t i = 0; i < 2; ++i) {
        Research::Branch* b = i < branches.size() ? &branches[i] : nullptr;
        ResearchProgram* p = b ? research.current(*b) : nullptr;
        if (auto* t = element<UiText>(L, lineIds[i][0]))
            t->setText(p ? p->name : std::string());
        // Three cases: the running program's icon, the branch's own icon when it has no program,
        // and an empty name, which hides the picture, when the branch doesn't exist.
        setPicture(element<UiImage>(L, lineIds[i][1]), p ? p->icon : b ? b->noProgramIcon : std::string());
        setProgress(element<UiStatusImage>(L, lineIds[i][2]), p);
    }

    int chosen = -1;
    if (researchTabs[0] && researchTabs[0]->isSelected())
        chosen = 0;
    else if (researchTabs[1] && researchTabs[1]->isSelected())
        chosen = 1;
    Research::Branch* B =
        chosen >= 0 && static_cast<size_t>(chosen) < branches.size() ? &branches[static_cast<size_t>(chosen)] : nullptr;
    const int choice = filters[kPanel];

    auto* list = element<UiListBox>(L, 4022);
    // The rows are rebuilt only when the tab or the filter changes. Between those changes their
    // ticks belong to the player, and a rebuild on each refresh would start the list afresh.
    if (chosen != researchBranchShown || choice != researchChoiceShown) {
        researchBranchShown = chosen;
        researchChoiceShown = choice;
        researchListed.clear();
        if (list && B) {
            list->clear();
            for (size_t j = 0; j < B->categories.size(); ++j) {
                const Research::Category& c = B->categories[j];
                // Filter 0 lists every category and 4 lists none. Other values keep the categories
                // whose source is one less, so filter 2 keeps source 1.
                if (choice != 0 && (choice == 4 || c.source != choice - 1))
                    continue;
                list->addItem(c.name, c.file, "");
                list->rows.back().ticked = j < B->enabled.size() && B->enabled[j];
                // Records which category each row stands for, since a filtered list skips some of
                // them.
                researchListed.push_back(static_cast<int>(j));
            }
        }
    }

    for (int id : {4008, 4009, 4010})
        if (auto* tab = element<UiButton>(L, id); tab && tab->isSelected())
            if (auto* text = element<UiText>(L, 4001); text && resourceManager)
                text->setText(resourceManager->getString(static_cast<uint32_t>(tab->helpIdAt(0))));

    if (!B)
        return;
    // The player's switches go back into the tree.
    if (list && !researchListed.empty()) {
        if (B->enabled.size() < B->categories.size())
            B->enabled.resize(B->categories.size(), true);
        // Row r writes to category researchListed[r]: if the filter left categories 1 and 4, row 1
        // sets category 4. This comes after the rebuild above, so ticks of the previous branch
        // never reach the new one.
        for (size_t r = 0; r < researchListed.size(); ++r) {
            const size_t j = static_cast<size_t>(researchListed[r]);
            const bool on = r < list->rows.size() && list->rows[r].ticked;
            if (j < B->enabled.size() && B->enabled[j] != on)
                B->enabled[j] = on;
        }
    }
    if (!B->fundingLevels.empty()) {
        const int n = static_cast<int>(B->fundingLevels.size());
        const Research::FundingLevel& f = B->fundingLevels[static_cast<size_t>(std::clamp(B->fundingLevel, 0, n - 1))];
        std::string text = f.name;
        size_t at = text.find("%s");
        if (text.size() >= 2 && at != std::string::npos) {
            // The factor is a thirtieth, so a cost of 100 shows as 3 a day after truncation. It
            // lies slightly above 1/30, which helps multiples of 30 not to fall to the number
            // below.
            const float daily = f.cost * 0.033333335f;
            // A value that isn't finite becomes 0, and the clamp keeps the rest within the range
            // of int64_t, because casting a double outside it is undefined.
            const double whole = std::isfinite(daily) ? std::clamp<double>(std::trunc(daily), -1e15, 1e15) : 0.0;
            text.replace(at, 2, plainDollarText(static_cast<int64_t>(whole)));
        }
        if (auto* t = element<UiText>(L, 4006))
            t->setText(text);
        if (UiElement* down = L->findElement(4003))
            down->setDisabled(B->fundingLevel < 1);
        // With three levels the up button is disabled at level 2, matching the clamp in
        // stepResearchFunding.
        if (UiElement* up = L->findElement(4004))
            up->setDisabled(!(B->fundingLevel + 1 < n));
    }
    if (auto* t = element<UiText>(L, 4024))
        t->setText(B->currentCategory >= 0 && static_cast<size_t>(B->currentCategory) < B->categories.size()
                       ? B->categories[static_cast<size_t>(B->currentCategory)].name
                       : std::string());
    ResearchProgram* p = research.current(*B);
    if (auto* t = element<UiText>(L, 4025))
        t->setText(p ? p->name : std::string());
    setPicture(element<UiImage>(L, 4029), p ? p->icon : B->noProgramIcon);
    setProgress(element<UiStatusImage>(L, 4027), p);
}

} // namespace kx1
