/*
 * Builds a game screen from small layouts served as text and checks what its zoo status and
 * research windows show and do. A test puts values into the scenario page, the ledger, the object
 * list or the research tree, refreshes the window or runs a button's handler, then reads the
 * widgets back by numeric id. The fixture owns the screen along with the data it points to.
 * Because the economy and the research tree are global, the fixture resets both before and after
 * each test.
 */
#include "UnitWindowsFixture.h"
#include "ui/UiGraph.h"
#include "zoo/Research.h"
#include "zoo/ZooSim.h"

#include <gtest/gtest.h>

namespace kx1 {

namespace {

using testkit::LytWriter;
using unittest::Element;
using unittest::join;
using unittest::range;
using unittest::windowLayout;

const uint32_t kGreen = 0xff53db53;
const uint32_t kRed = 0xff0000ff;

// A game screen with the zoo status and research windows of the test's own layouts.
struct StatusWindows {
    // The order of steps matters. Layouts are served before the screen is built, since its toggles
    // are looked up straight afterwards; the globals are emptied before the screen can read them;
    // the research refresh runs last, once the tabs are released. A test that shows another string
    // id has to add it to this short table.
    explicit StatusWindows(const zootest::Entries& entries = {})
        : game(entries,
               {{22101, u"Jan"}, {22102, u"Feb"}, {22112, u"Dec"}, {501, u"Ads: %s a month"}, {22900, u"Research"}}) {
        LytWriter hud;
        hud.layoutInfo({{"id", "1"}});
        int x = 0;
        // The targets 14 and 15 are the ids given to the two windows below, and the tests use the
        // same numbers for setPanel, setFilter and pressRadio.
        for (auto [button, target] : {std::pair{1014, 14}, {1015, 15}}) {
            LytWriter::Keys keys = LytWriter::box(x += 50, 560, 40, 20);
            keys.insert(keys.end(),
                        {{"id", std::to_string(button)}, {"action", "3"}, {"target", std::to_string(target)}});
            hud.element("t" + std::to_string(button), "UIButton", keys);
        }
        serve("ui/gamescrn.lyt", hud.text());
        LytWriter list;
        for (const char* name : {"zoostat", "research"})
            list.element(name, "UILayout", {{"layout", std::string("ui/") + name + ".lyt"}});
        serve("ui/main.lyt", list.text());
        std::vector<Element> status = {{"UIEditableText", 4199}, {"UIEditableText", 4190}, {"UIText", 4193},
                                       {"UIText", 4194},         {"UIButton", 4195},       {"UIButton", 4191},
                                       {"UIText", 4054},         {"UIButton", 4052},       {"UIButton", 4053},
                                       {"UIText", 3991},         {"UIGraph", 4150},        {"UIButton", 4152},
                                       {"UIListBox", 4172},      {"UIListBox", 4164}};
        status = join(join(status, range("UIText", 3920, 3987)), range("UIButton", 4175, 4179));
        serve("ui/zoostat.lyt", windowLayout(14, status));
        serve("ui/research.lyt", windowLayout(15, {{"UIButton", 4009},
                                                   {"UIButton", 4010},
                                                   {"UIListBox", 4022},
                                                   {"UIText", 4006},
                                                   {"UIButton", 4003},
                                                   {"UIButton", 4004},
                                                   {"UIText", 4025},
                                                   {"UIStatusImage", 4027},
                                                   {"UIButton", 4021}}));
        economy = Economy{};
        Research::instance().branches.clear();
        Research::instance().loaded = true; // the tree is the test's own
        screen = std::make_unique<UiGameScreen>(&game.resources());
        screen->setObjects(&objects);
        // The sort buttons and the tabs start released, as toggles do.
        for (int id : {4175, 4176, 4177, 4178, 4179, 4009, 4010})
            if (auto* b = get<UiButton>(id))
                b->setSelected(false);
        screen->refreshResearch();
    }
    // The loaded flag is cleared together with the branches, because a set flag over an empty tree
    // would make the next user of the singleton believe its data is there.
    ~StatusWindows() {
        KxdFile::forgetIndexes();
        Research::instance().branches.clear();
        Research::instance().loaded = false;
        economy = Economy{};
    }
    void serve(const std::string& name, const std::string& text) {
        // The hook captures the text by value, so it can still answer after the LytWriter that
        // produced the text has gone out of scope.
        game.resources().setTextHook(name, [text](ResourceManager*) { return text; });
    }
    // Gives null both for an unknown id and for a widget of another type, which is why text and
    // press test the result first.
    template <typename T> T* get(int id) { return dynamic_cast<T*>(screen->find(id)); }
    std::string text(int id) { return get<UiText>(id) ? get<UiText>(id)->getText() : "<missing>"; }
    // Runs the handler without touching the selected state, so a test that needs a toggle down
    // calls setSelected as well. A missing button is passed over silently.
    void press(int id) {
        if (auto* b = get<UiButton>(id); b && b->onPress)
            b->onPress();
    }

    // Members are destroyed in reverse order, so the screen goes first, while the resources,
    // objects and ledger it was given pointers to still exist.
    uitest::FakeDevice device;
    zootest::ZooGame game;
    PlacedObjects objects;
    ZooSim books;
    std::unique_ptr<UiGameScreen> screen;
};

TEST(ZooStatusWindow, AdmissionPriceControlsClampToTheLimits) {
    StatusWindows w;
    auto page = w.screen->scenarioPage();
    // Just below the limit, so the first press has to cut its step short at 100 and the second has
    // nowhere left to go.
    page.admission = 99.9;
    w.screen->setScenarioPage(page);
    w.press(4195);
    EXPECT_DOUBLE_EQ(w.screen->scenarioPage().admission, 100.0);
    w.press(4195);
    EXPECT_DOUBLE_EQ(w.screen->scenarioPage().admission, 100.0);
    EXPECT_TRUE(w.get<UiButton>(4195)->isDisabled());

    struct Typed {
        const char* text;
        double price;
    };
    // The rows share one screen and depend on their order: 250 is cut to 100 and abc counts as 0,
    // but nan and the last row are ignored and keep the 12.5 typed before them.
    for (Typed t : {Typed{"250", 100}, Typed{"abc", 0}, Typed{"12.5", 12.5}, Typed{"nan", 12.5}, Typed{"", 12.5}}) {
        w.screen->typeAdmission(t.text);
        EXPECT_DOUBLE_EQ(w.screen->scenarioPage().admission, t.price) << t.text;
    }
    page.admission = 22.49;
    w.screen->setScenarioPage(page);
    EXPECT_EQ(w.text(4193), "$22.49");
    // The second price is half the first: 22.49 / 2 = 11.245, shown as 11.25.
    EXPECT_EQ(w.text(4194), "$11.25");
}

TEST(ZooStatusWindow, AnEditedPriceIsNotRewrittenUnderTheCaret) {
    StatusWindows w;
    auto* field = w.get<UiText>(4190);
    ASSERT_NE(field, nullptr);
    UiText::beginEditing(field);
    // Stands for a half-typed price; the new admission of 30 must not replace it while the field
    // is being edited.
    field->text = "7";
    auto page = w.screen->scenarioPage();
    page.admission = 30;
    w.screen->setScenarioPage(page);
    EXPECT_EQ(field->text, "7");
    UiText::endEditing(field, false);
}

TEST(ZooStatusWindow, LedgerColumnsCashAndGraphs) {
    StatusWindows w;
    // Thirteen months run from January of year 1 to January of year 2, one more than the graph
    // holds, so the oldest has to drop out.
    for (int i = 0; i < 13; ++i) {
        ZooSim::Month m;
        m.month = i % 12;
        m.year = 1 + i / 12;
        m.amounts[12] = 40.7 + i;
        w.books.months.push_back(m);
    }
    w.books.months.back().amounts[6] = -1500;
    w.books.months.back().amounts[1] = 250.5;
    w.books.months.back().amounts[8] = 20; // a refund in an expense row
    w.books.cash = -2500;
    w.screen->setZooSim(&w.books);
    w.screen->refreshZooStatus();

    struct Shown {
        int id;
        const char* text;
        uint32_t colour;
    };
    // Halves round away from zero: 250.5 shows as 251, and the total -1500 + 250.5 + 20 = -1229.5
    // as -1,230. Row 12, with 52.7 in this month, is not part of that total. The colour follows
    // the kind of row, not just the sign, so the refund stays red, and negative cash is marked by
    // red alone, without a minus.
    for (Shown s : {Shown{3932, "-$1,500", kRed}, Shown{3931, "$251", kGreen}, Shown{3934, "$20", kRed},
                    Shown{3926, "$2,500", kRed}, Shown{3991, "-$1,230", kRed}}) {
        EXPECT_EQ(w.text(s.id), s.text) << s.id;
        EXPECT_EQ(w.get<UiText>(s.id)->color, s.colour) << s.id;
    }
    EXPECT_EQ(w.text(3920), "Jan");
    auto* graph = w.get<UiGraph>(4150);
    ASSERT_EQ(graph->points.size(), 12u);
    // The first point is the second month, 40.7 + 1 = 41.7, cut to 41 rather than rounded as the
    // ledger texts are.
    EXPECT_DOUBLE_EQ(graph->points.front().value, 41);
    EXPECT_EQ(graph->points.back().label, "Jan");
    EXPECT_FALSE(graph->bar); // a line until its style toggle is pressed
    w.get<UiButton>(4152)->setSelected(true);
    w.screen->refreshZooStatus();
    EXPECT_TRUE(graph->bar);

    // An empty ledger shows January alone.
    w.books.months.clear();
    w.screen->refreshZooStatus();
    EXPECT_EQ(w.text(3920), "Jan");
    EXPECT_EQ(w.text(3931), "$0");
    EXPECT_EQ(w.text(3921), "");
    EXPECT_EQ(w.text(3946), "");
}

// The funding list sets the order of the choices: none, radio, tv. The name 501 is a string id
// whose %s receives the cost, with 1500.7 cut to 1500.
TEST(ZooStatusWindow, MarketingCampaignsStopAtTheEndsAndBookTheirCost) {
    StatusWindows w(
        {{"mktg.cfg", "[marketing]\nmarketing = mktg/list.cfg\n"},
         {"mktg/list.cfg", "[marketing]\nfunding = none;radio;tv\n[none]\ncost = 0\n"
                           "[radio]\nname = 501\ncost = 1500.7\nbenefit = 10\n[tv]\ncost = 4000\nbenefit = 30\n"}});
    w.screen->setZooSim(&w.books);
    ASSERT_EQ(w.screen->marketingCampaigns.size(), 3u);
    w.press(4053);
    EXPECT_EQ(w.text(4054), "Ads: $1500 a month");
    EXPECT_EQ(w.screen->marketingCount(), 10);
    // Five presses in all against two possible steps, so the choice must stop at index 2 instead
    // of running past the list.
    for (int i = 0; i < 4; ++i)
        w.press(4053);
    EXPECT_EQ(w.screen->marketingChoice, 2);
    ASSERT_FALSE(w.books.monthlyCosts.empty());
    EXPECT_DOUBLE_EQ(w.books.monthlyCosts.back().monthlyAmount, 4000);
    EXPECT_TRUE(w.get<UiButton>(4053)->isDisabled());
}

// The first update at 5000 fills the window and starts the wait. At 14999 only 9999 ms have passed
// and the old name stays; at 15000 the ten seconds are complete.
TEST(ZooStatusWindow, PeriodicRefreshWaitsTenSeconds) {
    StatusWindows w;
    w.screen->setPanel(14, true);
    auto page = w.screen->scenarioPage();
    page.name = "First";
    w.screen->setScenarioPage(page); // open: no refresh of its own
    w.screen->updateZooStatus(5000, false);
    EXPECT_EQ(w.text(4199), "First");
    page.name = "Second";
    w.screen->setScenarioPage(page);
    w.screen->updateZooStatus(14999, false);
    EXPECT_EQ(w.text(4199), "First");
    w.screen->updateZooStatus(15000, false);
    EXPECT_EQ(w.text(4199), "Second");
}

TEST(ZooStatusWindow, BuildingListSortsAndKeepsItsScroll) {
    StatusWindows w;
    auto add = [&](int id, const char* name, double income) {
        PlacedObjects::Object o;
        o.id = id;
        o.typeName = "stall";
        o.displayName = name;
        o.price = 1;
        o.income = income;
        w.objects.objects.push_back(o);
    };
    add(1, "Cafe", 50);
    add(2, "Bistro", -20);
    add(3, "Deli", 10);
    auto* list = w.get<UiListBox>(4172);
    // Reads the first column, or the plain row text where a row has no columns.
    auto names = [&] {
        std::vector<std::string> out;
        for (const auto& row : list->rows)
            out.push_back(row.columnTexts.empty() ? row.text : row.columnTexts[0]);
        return out;
    };
    w.screen->refreshZooStatus();
    EXPECT_EQ(names(), (std::vector<std::string>{"Bistro", "Cafe", "Deli"}));

    // With no sort button down the list is ordered by name. The first press on this one puts the
    // highest income first (50, 10, -20) and the next press reverses it.
    w.get<UiButton>(4178)->setSelected(true);
    w.press(4178);
    w.screen->refreshZooStatus();
    EXPECT_EQ(names(), (std::vector<std::string>{"Cafe", "Deli", "Bistro"}));
    EXPECT_EQ(list->rows[2].columnColors[3], kRed);
    w.press(4178);
    w.screen->refreshZooStatus();
    EXPECT_EQ(names(), (std::vector<std::string>{"Bistro", "Deli", "Cafe"}));

    // A refresh must replace the rows, not append to them, and still leave the scroll position
    // where the player put it.
    list->scrollRow = 1;
    w.screen->refreshZooStatus();
    EXPECT_EQ(list->scrollRow, 1);
    EXPECT_EQ(names().size(), 3u);
}

TEST(ZooStatusWindow, BuildingListTakesAnyNonZeroCommerceCode) {
    StatusWindows w;
    Guests guests;
    guests.resources = &w.game.resources();
    w.screen->setGuests(&guests);
    int id = 0;
    for (const char* code : {"0", "1", "2"}) {
        const std::string type = std::string("shop") + code;
        w.serve("scenery/building/" + type + ".ai",
                std::string("[characteristics/integers]\nccommerce = ") + code + "\n");
        PlacedObjects::Object o;
        o.id = ++id;
        o.subtype = "building";
        o.typeName = type;
        o.displayName = "Shop " + std::string(code);
        o.price = 1;
        w.objects.objects.push_back(o);
    }
    w.screen->refreshZooStatus();
    const auto* list = w.get<UiListBox>(4172);
    ASSERT_EQ(list->rows.size(), 2u);
    EXPECT_EQ(list->rows[0].columnTexts[0], "Shop 1");
    EXPECT_EQ(list->rows[1].columnTexts[0], "Shop 2");
    // guests is declared after w and so destroyed before it; the screen must let go of the pointer
    // first.
    w.screen->setGuests(nullptr);
}

TEST(ResearchWindow, ShowsTheChosenBranch) {
    StatusWindows w;
    Research::Branch b;
    b.name = "Animals";
    for (int j = 0; j < 3; ++j) {
        Research::Category c;
        c.name = "cat" + std::to_string(j);
        c.source = j;
        b.categories.push_back(c);
    }
    b.enabled = {true, true, true};
    // Funding is given per month and shown per day: 1000 / 30 = 33.3, shown as $33. A level whose
    // text has no %s is shown unchanged.
    b.fundingLevels = {{"", "Low %s a day", 1000, 1}, {"", "High", 2000, 2}};
    Research::instance().branches = {b};
    EXPECT_EQ(w.get<UiButton>(4021)->caption, "Research"); // the heading, also on a button
    w.get<UiButton>(4009)->setSelected(true);
    w.screen->refreshResearch();
    EXPECT_EQ(w.text(4006), "Low $33 a day");
    EXPECT_TRUE(w.get<UiButton>(4003)->isDisabled());
    w.press(4004);
    EXPECT_EQ(w.text(4006), "High");
    EXPECT_TRUE(w.get<UiButton>(4004)->isDisabled());

    auto* list = w.get<UiListBox>(4022);
    ASSERT_EQ(list->rows.size(), 3u);
    // The refresh carries ticks from the rows into the branch before it rebuilds the list, so a
    // changed tick survives and ends up in enabled.
    list->rows[1].ticked = false;
    w.screen->refreshResearch();
    EXPECT_FALSE(Research::instance().branches[0].enabled[1]);

    // Filter 2 leaves the category whose source is 1. Its row is now row 0, yet it must still show
    // the tick state of category 1.
    w.screen->setFilter(15, 2); // the second research list only
    w.screen->refreshResearch();
    ASSERT_EQ(list->rows.size(), 1u);
    EXPECT_EQ(list->rows[0].text, "cat1");
    EXPECT_FALSE(list->rows[0].ticked);
}

// A branch tab pressed through the screen shows its branch at once: the funding arrow pressed next steps that
// branch, not nothing.
TEST(ResearchWindow, ATabPressedShowsItsBranchBeforeTheNextFrame) {
    StatusWindows w;
    Research::Branch b;
    // 400 / 30 = 13.3, shown as $13. The window is never refreshed by hand here, so both texts
    // come from the press handlers.
    b.fundingLevels = {{"", "None", 0, 0}, {"", "%s min", 400, 1}};
    Research::instance().branches = {b};
    w.screen->pressRadio(15, 4009);
    EXPECT_EQ(w.text(4006), "None");
    w.press(4004);
    EXPECT_EQ(Research::instance().branches[0].fundingLevel, 1);
    EXPECT_EQ(w.text(4006), "$13 min");
}

TEST(ResearchWindow, ProgressIsAWholePercentage) {
    struct Case {
        float progress, cost;
        int percent;
    };
    // In order: a plain ratio, a zero cost that must not be divided by, 150 percent held at 100,
    // and negative progress held at 0.
    for (Case c : {Case{50, 200, 25}, Case{50, 0, 0}, Case{300, 200, 100}, Case{-5, 200, 0}}) {
        ResearchProgram p;
        p.progress = c.progress;
        p.cost = c.cost;
        EXPECT_EQ(UiGameScreen::researchPercent(&p), c.percent) << c.progress << "/" << c.cost;
    }
    EXPECT_EQ(UiGameScreen::researchPercent(nullptr), 0);
}

} // namespace

} // namespace kx1
