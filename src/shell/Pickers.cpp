/*
 * Fills and drives the scenario and freeform pickers. A populate function looks up the list box in
 * the layout, fills its rows and selects one; a page function then shows the text, picture and
 * goals for that row, and a start function launches it. The found elements are kept in shared
 * pointers, so populating must come before showing, and the pointers must be cleared when their
 * layout goes away. The scenario page also serves as the result page after a won or lost scenario,
 * steered by goals.result.
 */
#include "shell/Pickers.h"

#include "foundation/IniReader.h"
#include "foundation/LanguageTexts.h"
#include "foundation/ResourceManager.h"
#include "shell/InGame.h"
#include "shell/ShellState.h"
#include "shell/StartingCash.h"
#include "ui/Input.h"
#include "ui/UiImage.h"
#include "ui/UiLayout.h"
#include "ui/UiListBox.h"
#include "ui/UiScrollBar.h"
#include "ui/UiText.h"
#include "zoo/Goals.h"

#include <SDL.h>

#include <cctype>
#include <memory>

namespace kx1 {

// Borrowed pointers into the current picker layout, which nothing here deletes. Null means not
// looked up yet or not present in the layout.
UiListBox* scenarioList = nullptr;
UiText* scenarioStory = nullptr;
UiImage* scenarioPicture = nullptr;
UiListBox* freeformList = nullptr;
UiText* freeformText = nullptr;
UiImage* freeformPicture = nullptr;
// The row last chosen in the scenario list, or -1 for none. It outlives the layout, as
// forgetPickerElements leaves it alone, so a rebuilt list can select the same row again.
int rememberedScenario = -1;

namespace {

constexpr int kPicture = 50001;
constexpr int kList = 50002;
constexpr int kStory = 50004;
constexpr int kStoryBar = 50005;
constexpr int kGoals = 50006;
constexpr int kFreeformList = 11504;
constexpr int kCashText = 11510;
constexpr int kCashWord = 11531;

// Null for a missing layout, an unknown id or an element of another type, so callers need one
// check for all three.
template <typename T> T* elementAs(UiLayout* layout, int id) {
    return layout ? dynamic_cast<T*>(layout->findElement(id)) : nullptr;
}

std::string trimmed(const std::string& text) {
    const char* blanks = " \t\r\n\v\f";
    const size_t b = text.find_first_not_of(blanks);
    if (b == std::string::npos)
        return {};
    // For " ab " the first kept index is 1 and the last is 2, which gives a length of 2.
    return text.substr(b, text.find_last_not_of(blanks) - b + 1);
}

// A key of the scenario's "desc" section; empty when the file or the key is missing.
std::string descKey(ResourceManager* resources, const std::string& file, const std::string& key) {
    // The unique_ptr takes over the reader and frees it on return.
    std::unique_ptr<IniReader> ini(resources ? resources->getIniReader(file) : nullptr);
    return ini ? ini->get("desc", key, "") : std::string();
}

// A key value used as a text: digits are a string id, anything else names a language text.
std::string textReference(ResourceManager* resources, const std::string& value) {
    const std::string v = trimmed(value);
    if (v.empty())
        return {};
    // One character that is not a digit makes the whole value a text name, so "12a" and "-5" both
    // go to languageText.
    bool digits = true;
    for (char c : v)
        digits = digits && std::isdigit(static_cast<unsigned char>(c));
    if (digits) {
        // Built digit by digit: "407" passes through 4 and 40 to 407.
        unsigned long id = 0;
        for (char c : v)
            id = std::min<unsigned long>(id * 10 + static_cast<unsigned long>(c - '0'), 0xFFFFFFFFul);
        return resources->getString(static_cast<uint32_t>(id));
    }
    return languageText(v);
}

// Looks the story text up once and ties the scroll bar to it. A pointer that is already set ends
// the call at once, so it has to be cleared before another layout is used, as populateScenarioList
// does.
void findStory(UiLayout* picker) {
    if (scenarioStory)
        return;
    scenarioStory = elementAs<UiText>(picker, kStory);
    if (!scenarioStory)
        return;
    if (UiScrollBar* bar = elementAs<UiScrollBar>(picker, kStoryBar))
        bar->target = scenarioStory;
    scenarioStory->paged = true;
}

void findPicture(UiLayout* picker) {
    if (!scenarioPicture)
        scenarioPicture = elementAs<UiImage>(picker, kPicture);
}

// The goal rows of a scenario from its goal descriptions; answers whether there were any.
bool fillGoalRows(UiListBox* list, ResourceManager* resources, const std::string& file) {
    // A local Goals object reads the file, which keeps the running game's own goals and their
    // result untouched.
    Goals temporary;
    temporary.load(resources, file, false);
    const auto rows = temporary.descriptions();
    for (const auto& [text, icon] : rows)
        list->addItem(text, "", icon);
    // Also switched off when there are no rows, so the plain goal lines that showScenarioPage adds
    // instead are not treated as rich ones.
    list->richRows = !rows.empty();
    return !rows.empty();
}

std::string lowerCopy(const std::string& text) {
    return asciiLower(text);
}

} // namespace

// The tests run from the longest phrase down, because "very advanced" also contains "advanced" and
// would otherwise be labelled Advanced. A name with no level in it counts as Beginner.
std::string difficultyLabel(const std::string& name) {
    const std::string lower = lowerCopy(name);
    if (lower.find("very advanced") != std::string::npos)
        return "Very Advanced";
    if (lower.find("advanced") != std::string::npos)
        return "Advanced";
    if (lower.find("intermediate") != std::string::npos)
        return "Intermediate";
    return "Beginner";
}

// Tutorials get an empty suffix, which populateScenarioList takes as nothing to append.
std::string difficultySuffix(const std::string& name) {
    if (lowerCopy(name).find("tutorial") != std::string::npos)
        return {};
    std::string suffix = "(";
    suffix += difficultyLabel(name);
    suffix += ')';
    return suffix;
}

// Cuts at the first dot after the last slash of either kind: "maps/lake.v2.scn" gives "lake".
std::string mapDisplayName(const std::string& path) {
    const size_t slash = path.find_last_of("/\\");
    std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    const size_t dot = name.find('.');
    return dot == std::string::npos ? name : name.substr(0, dot);
}

// The part before the last slash, without the slash itself. A bare file name gives an empty
// string.
std::string pathFolder(const std::string& path) {
    const size_t slash = path.find_last_of("/\\");
    return slash == std::string::npos ? std::string() : path.substr(0, slash);
}

// Drops the pointers of both pickers, the cash labels included, so that none is used after its
// layout is gone.
void forgetPickerElements() {
    scenarioList = nullptr;
    scenarioStory = nullptr;
    scenarioPicture = nullptr;
    freeformList = nullptr;
    freeformText = nullptr;
    freeformPicture = nullptr;
    cashLabel = nullptr;
    cashRatingLabel = nullptr;
}

void populateScenarioList(UiLayout* picker, ScenarioManager* scenarios) {
    SDL_Log("Populating scenario list...");
    scenarioList = nullptr;
    scenarioStory = nullptr;
    scenarioPicture = nullptr;
    UiListBox* list = elementAs<UiListBox>(picker, kList);
    if (!list)
        return;
    scenarioList = list;
    list->clear();
    list->clickAction = UiAction::RefreshScenarioPage;
    list->doubleClickAction = UiAction::StartScenario;
    int rows = 0;
    if (scenarios)
        for (const ScenarioManager::Scenario& s : scenarios->scenarios) {
            std::string text = s.name;
            // The level is added unless the name already has a bracket: "Advanced Marsh" becomes
            // "Advanced Marsh (Advanced)", while "Marsh (Advanced)" stays as it is.
            const std::string suffix = difficultySuffix(s.name);
            if (!suffix.empty() && s.name.find('(') == std::string::npos)
                text += " " + suffix;
            list->addItem(text, s.file, s.icon.empty() ? "ui/scenario/iconp/iconp" : s.icon);
            ++rows;
        }
    if (rows > 0) {
        // The remembered row wins if it still fits: with 5 rows, a remembered 7 is passed over.
        // Otherwise the first row is selected, or none after a won or lost scenario, whose result
        // page does not depend on a row.
        if (rememberedScenario >= 0 && rememberedScenario < rows)
            list->setSelected(rememberedScenario);
        else
            list->setSelected(goals.result == 1 || goals.result == 2 ? -1 : 0);
    }
}

void showScenarioPage(UiLayout* picker, ScenarioManager* scenarios, ResourceManager* resources) {
    if (!picker || !scenarios || !resources || !scenarioList)
        return;
    // Disabled first, so every early return below leaves it disabled. Only a valid row that is not
    // locked enables it again.
    UiElement* start = picker->findElement(UiAction::StartScenario);
    if (start)
        start->setDisabled(true);
    // A result of 1 is a win and 2 a loss. This branch shows the finished scenario's texts
    // whatever row is selected, until chooseScenarioRow sets the result back to 0.
    if ((goals.result == 1 || goals.result == 2) && !goals.scenarioFile().empty()) {
        const std::string file = goals.scenarioFile();
        const bool won = goals.result == 1;
        const std::string story = trimmed(descKey(resources, file, won ? "winstory" : "losestory"));
        const std::string picture = trimmed(descKey(resources, file, won ? "winpicture" : "losepicture"));
        findStory(picker);
        if (scenarioStory) {
            std::string text = textReference(resources, story);
            while (!text.empty() && (text.back() == '\n' || text.back() == ' '))
                text.pop_back();
            scenarioStory->setText(text);
        }
        findPicture(picker);
        if (scenarioPicture) {
            // The palette is named after the picture and the graphic is the N beside it: "a/b/win"
            // gives "a/b/N" and "a/b/win.pal". Without a slash there is no graphic, and the image
            // is cleared.
            const size_t slash = picture.rfind('/');
            const std::string graphic = slash == std::string::npos ? std::string() : picture.substr(0, slash) + "/N";
            const std::string palette = picture + ".pal";
            if (!graphic.empty() && resources->exists(graphic) && resources->exists(palette))
                scenarioPicture->setPreview(graphic, palette);
            else
                scenarioPicture->setImage("");
        }
        if (UiListBox* goalList = elementAs<UiListBox>(picker, kGoals)) {
            goalList->clear();
            fillGoalRows(goalList, resources, file);
        }
        return;
    }
    const ScenarioManager::Scenario* s = scenarios->getScenario(scenarioList->selected());
    if (!s)
        return;
    if (start)
        start->setDisabled(s->locked);
    findStory(picker);
    if (scenarioStory) {
        if (s->locked) {
            // Three sources in turn: the scenario file's lockedstory, the scenario's own lock
            // text, then a sentence built from its level.
            std::string text = textReference(resources, descKey(resources, s->file, "lockedstory"));
            if (text.empty())
                text = s->lockText;
            if (text.empty()) {
                // The sentence names the level below the locked one: Very Advanced asks for the
                // advanced scenarios, Advanced for the intermediate ones, and the rest for the
                // beginner ones.
                const std::string level = difficultyLabel(s->name);
                const char* word = level == "Very Advanced" ? "advanced"
                                   : level == "Advanced"    ? "intermediate"
                                                            : "beginner";
                text = std::string("You must complete all of the Kestrelia ") + word +
                       " scenarios to unlock this scenario.";
            }
            scenarioStory->setText(text);
        } else {
            scenarioStory->setText(scenarios->loadStory(s->file));
        }
    }
    findPicture(picker);
    if (scenarioPicture)
        setScenarioLockArt(scenarioPicture, resources, s->file, s->locked, s->name);
    if (UiListBox* goalList = elementAs<UiListBox>(picker, kGoals)) {
        goalList->clear();
        // The plain text lines are a fallback for a file that yields no goal descriptions;
        // otherwise each goal would be listed twice.
        if (!fillGoalRows(goalList, resources, s->file))
            for (const std::string& line : scenarios->loadGoals(s->file))
                goalList->addItem(line, "", "");
    }
}

// Locked scenarios get a padlock picture from the shared folders or their own lockedpicture key;
// unlocked ones get the preview stored near the scenario file.
void setScenarioLockArt(UiImage* image, ResourceManager* resources, const std::string& file, bool locked,
                        const std::string& name) {
    if (!image || !resources)
        return;
    if (locked) {
        std::string folder = "ui/scenario/lock";
        std::string stem = "lock";
        const std::string lower = lowerCopy(name);
        if (lower.find("bonegrove") != std::string::npos) {
            folder = "ui/scenario/lockj";
            stem = "lockj";
        } else if (lower.find("tidewell") != std::string::npos) {
            folder = "ui/scenario/lockk";
            stem = "lockk";
        }
        const std::string own = trimmed(descKey(resources, file, "lockedpicture"));
        const size_t slash = own.rfind('/');
        // The scenario's own picture replaces the default chosen by name, but only as folder and
        // stem without a dot, since the extensions are added below. "ui/x/pad" is tried as
        // "ui/x/pad.png", then as "ui/x/N" with "ui/x/pad.pal".
        if (slash != std::string::npos && own.find('.') == std::string::npos) {
            folder = own.substr(0, slash);
            stem = own.substr(slash + 1);
        }
        if (resources->exists(folder + "/" + stem + ".png"))
            image->setImage(folder + "/" + stem + ".png");
        else if (resources->exists(folder + "/N"))
            image->setPreview(folder + "/N", folder + "/" + stem + ".pal");
        else
            image->setImage("");
        return;
    }
    const std::string folder = pathFolder(file);
    const std::string stem = mapDisplayName(file);
    std::vector<std::pair<std::string, std::string>> candidates = {
        {folder + "/" + stem + "/N", folder + "/" + stem + "/" + stem + ".pal"}};
    // A second place is tried under the digits of the stem: for "scn/forest12.scn" first
    // "scn/forest12/N" with "forest12.pal" in that folder, then "scn/map12/N" with "map12.pal".
    std::string digits;
    for (char c : stem)
        if (std::isdigit(static_cast<unsigned char>(c)))
            digits += c;
    if (!digits.empty())
        candidates.push_back({folder + "/map" + digits + "/N", folder + "/map" + digits + "/map" + digits + ".pal"});
    // The first candidate with both its graphic and its palette wins, so the folder named after
    // the scenario comes before the numbered one.
    for (const auto& [graphic, palette] : candidates)
        if (resources->exists(graphic) && resources->exists(palette)) {
            image->setPreview(graphic, palette);
            return;
        }
}

// Clears the old pointers before the lookups, so an element missing from this layout stays null
// rather than pointing into an earlier one. The story and picture are left for chooseFreeformRow
// to find.
void populateFreeformList(UiLayout* picker, ScenarioManager* scenarios) {
    freeformList = nullptr;
    freeformText = nullptr;
    freeformPicture = nullptr;
    cashLabel = nullptr;
    cashRatingLabel = nullptr;
    if (UiListBox* list = elementAs<UiListBox>(picker, kFreeformList)) {
        freeformList = list;
        list->clear();
        list->clickAction = UiAction::RefreshFreeformPage;
        if (scenarios) {
            for (const ScenarioManager::FreeformMap& m : scenarios->freeformMaps)
                list->addItem(m.title, m.file, "");
            if (!scenarios->freeformMaps.empty())
                list->setSelected(0);
        }
    }
    cashLabel = elementAs<UiText>(picker, kCashText);
    cashRatingLabel = elementAs<UiText>(picker, kCashWord);
    loadCashLimits();
    showStartingCash();
    if (cashLabel)
        cashLabel->onCommit = [](const std::string& text) { typedStartingCash(text); };
}

void setFreeformPreview(UiImage* image, ResourceManager* resources, const ScenarioManager::FreeformMap& map) {
    if (!image || !resources)
        return;
    std::string base = map.icon;
    // Without an icon the base comes from the map file: "maps/lake.scn" gives "maps/lake/lake",
    // hence "maps/lake/N" and "maps/lake/lake.pal".
    if (base.empty()) {
        const std::string stem = mapDisplayName(map.file);
        base = pathFolder(map.file) + "/" + stem + "/" + stem;
    }
    const std::string graphic = pathFolder(base) + "/N";
    const std::string palette = base + ".pal";
    if (resources->exists(graphic) && resources->exists(palette))
        image->setPreview(graphic, palette);
    else
        SDL_Log("[Freeform] No preview for %s (%s)", map.file.c_str(), graphic.c_str());
}

// The order matters: the sync comes before the rows are read from the manager, and the page needs
// the scenarioList that populateScenarioList sets.
void openScenarioPicker(ResourceManager* resources) {
    if (!scenarioManager)
        return;
    scenarioManager->syncWithDatabase();
    populateScenarioList(currentLayout, scenarioManager);
    showScenarioPage(currentLayout, scenarioManager, resources);
}

void openFreeformPicker(ResourceManager* resources) {
    menuResources = resources;
    populateFreeformList(currentLayout, scenarioManager);
    // Shows the text and picture of the row that populateFreeformList has just selected.
    chooseFreeformRow(resources);
}

void chooseScenarioRow(ResourceManager* resources) {
    if (scenarioList)
        rememberedScenario = scenarioList->selected();
    // Cleared before the page is drawn, or showScenarioPage would go on showing the finished
    // scenario instead of the chosen row.
    goals.result = 0;
    showScenarioPage(currentLayout, scenarioManager, resources);
}

void chooseFreeformRow(ResourceManager* resources) {
    if (!freeformList || !scenarioManager)
        return;
    const ScenarioManager::FreeformMap* map = scenarioManager->getFreeform(freeformList->selected());
    if (!map)
        return;
    if (!freeformText)
        freeformText = elementAs<UiText>(currentLayout, 11507);
    if (freeformText)
        freeformText->setText(map->description);
    if (!freeformPicture)
        freeformPicture = elementAs<UiImage>(currentLayout, 11501);
    setFreeformPreview(freeformPicture, resources, *map);
}

bool startChosenScenario(ResourceManager* resources) {
    if (!scenarioList || !scenarioManager)
        return false;
    const ScenarioManager::Scenario* s = scenarioManager->getScenario(scenarioList->selected());
    // The lock is tested here too, so starting does not rely on the button being disabled.
    if (!s || s->locked)
        return false;
    SDL_Log("Starting Scenario: %s", s->name.c_str());
    // A copy, so the scenario handed on stays valid even if the manager's list changes during the
    // start.
    const ScenarioManager::Scenario chosen = *s;
    startScenario(resources, chosen);
    return true;
}

bool startChosenFreeform(ResourceManager* resources) {
    if (!freeformList || !scenarioManager)
        return false;
    const ScenarioManager::FreeformMap* map = scenarioManager->getFreeform(freeformList->selected());
    if (!map)
        return false;
    // Copied for the same reason as in startChosenScenario. Freeform maps have no lock to test.
    const ScenarioManager::FreeformMap chosen = *map;
    startFreeform(resources, chosen);
    return true;
}

} // namespace kx1
