// The shows window over a model of one zoo's tank shows: opening, the editing controls by the show's state,
// the script buttons, the lists rebuilt only when the show changed, the typed price and the figures.

#include "gamescreen/UiShowsPanel.h"

#include "../ui/UiFixture.h"
#include "LytWriter.h"
#include "foundation/Extras.h"
#include "gamescreen/UiGameScreen.h"
#include "ui/UiButton.h"
#include "ui/UiImage.h"
#include "ui/UiListBox.h"
#include "ui/UiText.h"

#include <gtest/gtest.h>

#include <map>

namespace kx1 {

namespace {

using testkit::LytWriter;

// A model of tank shows held in a map stands in for the game, and the shows window is opened over
// it. Each test changes a show, calls openShows or refreshShows, and reads the controls by id;
// presses go the other way, from a button's handler through the model into the map. The fixture
// serves the layouts and strings, then creates the screen and hands it the model before a show is
// opened. Tank 7 exists from the start with a dolphin, frequency 1 and a price of 4.
struct FakeShows : ShowsPanelModel {
    std::map<int, TankShow> tanks;
    std::vector<std::string> offered{"dolphin", "orca"};
    std::map<std::string, std::string> problems;
    int refreshes = 0;
    void refresh() override { ++refreshes; }
    const TankShow* tank(int exhibit) override {
        auto it = tanks.find(exhibit);
        // Null means that the tank has no show, which closes the window at a refresh. The pointer
        // leads into the map and stays good while other tanks are added, until this one is erased.
        return it == tanks.end() ? nullptr : &it->second;
    }
    std::string tankName(int exhibit) override { return "Tank " + std::to_string(exhibit); }
    std::vector<std::string> availableSpecies(int) override { return offered; }
    std::string speciesName(const std::string& species) override { return "The " + species; }
    // The last value tells whether the trick is listed; with one false, three of the four appear.
    std::vector<Trick> tricksFor(const std::string&) override {
        return {{"jump", "Jump", "Up high", true},
                {"spin", "Spin", "Round", true},
                {"wave", "Wave", "Hello", true},
                {"secret", "Secret", "", false}};
    }
    // An empty text means the trick can be used; any other text is the reason it cannot.
    std::string trickProblem(int, const std::string& trick) override {
        auto it = problems.find(trick);
        return it == problems.end() ? std::string() : it->second;
    }
    // One less than the number of tricks: two tricks give 1, and an empty script gives -1.
    int scriptLength(int exhibit) override { return static_cast<int>(tanks[exhibit].script.size()) - 1; }
    // The monthly averages divide by this: 9 visitors over 2 months show as 4, and an income of 13
    // as $6.50.
    int monthsOpen(int) override { return 2; }
    // Three tricks fill a script, so the test with jump, spin and wave starts with a full one.
    int maxTricks() override { return 3; }
    double minPrice() override { return 0; }
    double maxPrice() override { return 10; }
    double priceStep() override { return 0.25; }
    bool setSpecies(int exhibit, const std::string& species) override {
        tanks[exhibit].species = species;
        return true;
    }
    bool setFrequency(int exhibit, int frequency) override {
        tanks[exhibit].frequency = frequency;
        return true;
    }
    bool setPrice(int exhibit, double price) override {
        tanks[exhibit].price = price;
        return true;
    }
    bool addTrick(int exhibit, const std::string& trick) override {
        tanks[exhibit].script.push_back(trick);
        return true;
    }
    // An index outside the script changes nothing and returns false, which also covers the -1 of a
    // list without a selection.
    bool removeTrick(int exhibit, int index) override {
        auto& script = tanks[exhibit].script;
        if (index < 0 || index >= static_cast<int>(script.size()))
            return false;
        script.erase(script.begin() + index);
        return true;
    }
    // A step of -1 moves the trick up and 1 moves it down. Both places must lie inside the script,
    // so the first trick cannot go up nor the last one down.
    bool moveTrick(int exhibit, int index, int step) override {
        auto& script = tanks[exhibit].script;
        int to = index + step;
        if (index < 0 || to < 0 || to >= static_cast<int>(script.size()))
            return false;
        std::swap(script[size_t(index)], script[size_t(to)]);
        return true;
    }
};

std::string showsLayout() {
    LytWriter lyt;
    lyt.layoutInfo({{"id", "41"}, {"x", "0"}, {"y", "0"}, {"dx", "440"}, {"dy", "400"}});
    int y = 0;
    auto add = [&](const char* type, int id) {
        lyt.element("e" + std::to_string(id), type, LytWriter::box(5, y, 100, 12), {{"id", std::to_string(id)}});
        // The controls are 12 high but only 1 apart, so they overlap. That does no harm, as the
        // tests reach them by id and not with the mouse.
        y += 1;
    };
    for (int id : {44, 45, 11102, 11104, 11120, 71100})
        add("UIText", id);
    for (int id = 11140; id <= 11155; ++id)
        add("UIText", id);
    add("UIText", 11173);
    for (int id : {11105, 11106, 11108, 11113, 11114, 11117, 11118, 11123, 11126})
        add("UIButton", id);
    for (int id : {11111, 11115, 11191, 11196})
        add("UIListBox", id);
    add("UIImage", 11121);
    return lyt.text();
}

struct ShowsPanel : ::testing::Test {
    ShowsPanel() {
        LytWriter hud;
        hud.layoutInfo({{"id", "1"}});
        hud.element("dummy", "UIText", LytWriter::box(0, 0, 10, 10), {{"id", "1999"}});
        LytWriter list;
        list.element("s", "UILayout", {{"layout", "ui/shows.lyt"}});
        ui.strings.insert({{11192, "Never"},
                           {11193, "Now and then"},
                           {11194, "Often"},
                           {11195, "Always"},
                           {11493, "The script is full."},
                           {22100, "$"}});
        // The hooks have to be set before the screen below is constructed, since it loads its
        // layouts from them.
        for (const auto& [name, text] : std::map<std::string, std::string>{
                 {"ui/gamescrn.lyt", hud.text()}, {"ui/main.lyt", list.text()}, {"ui/shows.lyt", showsLayout()}})
            ui.resources.setTextHook(name, [text](ResourceManager*) { return text; });
        screen = std::make_unique<UiGameScreen>(&ui.resources);
        // The screen holds only a pointer; shows is declared before screen and so outlives it.
        screen->showsModel = &shows;
        ShowsPanelModel::TankShow show;
        show.species = "dolphin";
        show.frequency = 1;
        show.price = 4;
        shows.tanks[7] = show;
    }
    ~ShowsPanel() override { ExtraFlags::showstatus = savedStatus; }
    UiElement* at(int id) { return screen->find(id); }
    std::string text(int id) { return dynamic_cast<UiText*>(at(id))->text; }
    UiListBox* list(int id) { return dynamic_cast<UiListBox*>(at(id)); }
    bool disabled(int id) { return at(id)->isDisabled(); }
    // Calls the handler directly without asking whether the button is disabled, so tests check
    // disabled() separately.
    void press(int id) {
        auto* button = dynamic_cast<UiButton*>(at(id));
        ASSERT_TRUE(button && button->onPress);
        button->onPress();
    }

    uitest::Ui ui{800, 600};
    bool savedStatus = ExtraFlags::showstatus;
    FakeShows shows;
    std::unique_ptr<UiGameScreen> screen;
};

// The sign may stand before or after the number, and commas are dropped: "$1,250.50" becomes
// 1250.5. Text without a number, or no text, gives 0.
TEST(ShowPrice, TypedTextDropsTheCurrencySignAndCommas) {
    EXPECT_DOUBLE_EQ(UiGameScreen::parseShowPrice("$1,250.50", "$"), 1250.5);
    EXPECT_DOUBLE_EQ(UiGameScreen::parseShowPrice("abc", "$"), 0);
    EXPECT_DOUBLE_EQ(UiGameScreen::parseShowPrice("12$", "$"), 12);
    EXPECT_DOUBLE_EQ(UiGameScreen::parseShowPrice("", "$"), 0);
}

TEST_F(ShowsPanel, OpensForATankAndShowsItsTexts) {
    shows.tanks[7].script = {"jump", "spin"};
    shows.tanks[7].statusText = "Next show soon.";
    screen->openShows(7, true);
    ASSERT_TRUE(screen->isPanelOpen(41));
    EXPECT_EQ(text(11102), "Tank 7");
    EXPECT_EQ(text(11104), "$4.00");
    EXPECT_EQ(text(11120), "+1");
    EXPECT_EQ(dynamic_cast<UiButton*>(at(11123))->caption, "The dolphin");
    EXPECT_EQ(dynamic_cast<UiButton*>(at(11108))->caption, "Often");
    EXPECT_EQ(text(71100), "Next show soon.");
    EXPECT_EQ(dynamic_cast<UiImage*>(at(11121))->imageName, "ui/show/pos/pos");
    ASSERT_EQ(list(11111)->rows.size(), 3u); // the hidden trick is not listed
    EXPECT_EQ(list(11115)->rows.size(), 2u);
    EXPECT_EQ(list(11196)->rows.size(), 2u);
    // The rows do not follow the stored number: frequency 1 is row 2, Often, and frequency 2 is
    // row 1, Now and then.
    EXPECT_EQ(list(11191)->selected(), 2);

    // A tank without a species gets the first one offered; with none the caption stays empty.
    shows.tanks[8] = {};
    shows.tanks[8].frequency = 1;
    screen->openShows(8, true);
    EXPECT_EQ(shows.tanks[8].species, "dolphin");
    shows.tanks[9] = {};
    shows.tanks[9].frequency = 1;
    shows.tanks[9].price = 3;
    // With no species on offer the price shows as $0.00 although 3 is stored, and both price
    // buttons are locked.
    shows.offered.clear();
    screen->openShows(9, true);
    EXPECT_EQ(dynamic_cast<UiButton*>(at(11123))->caption, "");
    EXPECT_EQ(text(11104), "$0.00");
    EXPECT_TRUE(disabled(11105));
    EXPECT_TRUE(disabled(11106));
    // A tank without a show closes the window at the next refresh.
    shows.tanks.erase(9);
    screen->refreshShows();
    EXPECT_FALSE(screen->isPanelOpen(41));
}

TEST_F(ShowsPanel, NeverDisablesEditingAndSaysSo) {
    // A frequency of -1 stands for Never: the script, species and price controls are all locked.
    shows.tanks[7].frequency = -1;
    shows.tanks[7].script = {"jump"};
    screen->openShows(7, true);
    for (int id : {11113, 11114, 11117, 11118, 11123, 11111, 11115, 11104, 11105, 11106})
        EXPECT_TRUE(disabled(id)) << id;
    EXPECT_EQ(text(71100), "Shows disabled (Never).");
    // The status line depends on this switch; with it off the line is emptied, not left at its
    // last text.
    ExtraFlags::showstatus = false;
    screen->refreshShows();
    EXPECT_EQ(text(71100), "");
    // A running show reads as such and locks the script too.
    ExtraFlags::showstatus = true;
    shows.tanks[7].frequency = 0;
    shows.tanks[7].state = 2;
    screen->refreshShows();
    EXPECT_EQ(text(71100), "Show in progress.");
    EXPECT_TRUE(disabled(11113));
    // The trick list stays usable while a show runs, though the button that adds a trick is
    // locked.
    EXPECT_FALSE(disabled(11111));
}

TEST_F(ShowsPanel, ScriptButtonsFollowTheSelection) {
    shows.tanks[7].script = {"jump", "spin", "wave"};
    screen->openShows(7, true);
    for (int id : {11114, 11117, 11118})
        EXPECT_TRUE(disabled(id)) << id;
    // Row 2 is the last of three, so down is locked while up stays free.
    list(11115)->setSelected(2);
    screen->refreshShows();
    EXPECT_TRUE(disabled(11118));
    EXPECT_FALSE(disabled(11117));
    EXPECT_FALSE(disabled(11114));

    press(11117); // up
    EXPECT_EQ(shows.tanks[7].script, (std::vector<std::string>{"jump", "wave", "spin"}));
    // The selection moves with the trick from row 2 to row 1, so pressing up again would move the
    // same trick.
    EXPECT_EQ(list(11115)->selected(), 1);
    EXPECT_EQ(list(11115)->rows[1].text, "Wave");

    // A full script takes no more tricks and says so.
    list(11111)->setSelected(0);
    screen->refreshShows();
    // The script already has its three tricks, so the press leaves it alone and posts a message
    // instead.
    press(11113);
    EXPECT_EQ(shows.tanks[7].script.size(), 3u);
    ASSERT_FALSE(screen->messages.empty());
    EXPECT_EQ(screen->messages.front().text, "The script is full.");
    EXPECT_EQ(screen->messages.front().kind, 3);
}

TEST_F(ShowsPanel, AnUnusableTrickIsGreyedAndCannotBeAdded) {
    shows.problems["spin"] = "too shallow";
    screen->openShows(7, true);
    UiListBox* tricks = list(11111);
    EXPECT_EQ(tricks->rows[1].text, "Spin (unavailable)");
    EXPECT_TRUE(tricks->rows[1].hasColor);
    EXPECT_EQ(tricks->rows[1].color, 0xFF909090u);
    // Selecting the greyed row is allowed; it is the add button that locks, and it opens again for
    // a usable trick.
    tricks->setSelected(1);
    screen->refreshShows();
    EXPECT_TRUE(disabled(11113));
    tricks->setSelected(0);
    screen->refreshShows();
    EXPECT_FALSE(disabled(11113));
    press(11113);
    EXPECT_EQ(shows.tanks[7].script, std::vector<std::string>{"jump"});
    // With the switch off the row reads plain Spin, even though the trick still has a problem.
    ExtraFlags::showstatus = false;
    shows.problems["spin"] = "still too shallow";
    screen->refreshShows();
    EXPECT_EQ(list(11111)->rows[1].text, "Spin");
}

TEST_F(ShowsPanel, AnUnchangedShowKeepsItsLists) {
    screen->openShows(7, true);
    // A marker that filling the list would wipe out: it survives two refreshes of an unchanged
    // show and vanishes once the script changes.
    list(11111)->rows[0].rightText = "kept";
    screen->refreshShows();
    screen->refreshShows();
    EXPECT_EQ(list(11111)->rows[0].rightText, "kept");
    shows.tanks[7].script = {"wave"};
    screen->refreshShows();
    EXPECT_EQ(list(11111)->rows[0].rightText, "");
}

TEST_F(ShowsPanel, FrequencyAndSpeciesChoicesGoToTheShow) {
    screen->openShows(7, true);
    // Picks row 1 of the frequency list, which reaches the model as 2.
    screen->pickShowEntry(1);
    EXPECT_EQ(shows.tanks[7].frequency, 2);
    EXPECT_EQ(dynamic_cast<UiButton*>(at(11108))->caption, "Now and then");
    list(11196)->setSelected(1);
    // This action takes the species selected in list 11196, here row 1, the orca. An action the
    // window does not handle returns false, as 71003 does.
    EXPECT_TRUE(screen->showsAction(71001));
    EXPECT_EQ(shows.tanks[7].species, "orca");
    EXPECT_FALSE(screen->showsAction(71003));
    press(11105);
    // One press adds one price step: 4 + 0.25.
    EXPECT_DOUBLE_EQ(shows.tanks[7].price, 4.25);
}

TEST_F(ShowsPanel, FiguresPerMonthAndBalancesInTheirColours) {
    ShowsPanelModel::TankShow& show = shows.tanks[7];
    show.visitors = 9;
    show.income[0] = 10;
    show.income[1] = 3;
    show.incomeTotal = 13;
    show.costs[0] = 15;
    show.costs[1] = 3;
    show.costsTotal = 18.005;
    // The colour is given to the costs line before opening, because a negative balance is expected
    // to take it over, as the last check shows.
    dynamic_cast<UiText*>(at(11148))->useColor = true;
    dynamic_cast<UiText*>(at(11148))->color = 0xFF0000FF;
    screen->openShows(7, true);
    EXPECT_EQ(text(11142), "4");
    EXPECT_EQ(text(11143), "9");
    EXPECT_EQ(text(11146), "$6.50");
    EXPECT_EQ(text(11148), "-$15.00");
    // An income of 10 less costs of 15 gives -$5.00, with the minus before the currency sign. The
    // month beside it has 3 against 3 and shows $0.00 without a sign.
    EXPECT_EQ(text(11152), "-$5.00");
    EXPECT_EQ(text(11153), "$0.00");
    EXPECT_EQ(dynamic_cast<UiText*>(at(11152))->color, 0xFF0000FFu);
}

} // namespace

} // namespace kx1
