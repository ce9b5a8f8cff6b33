// Research: reading the tree (with an expansion's branch joining a base branch), one read from two threads,
// the ticks of funding and work, and the choice of the next program.

#include "zoo/Research.h"

#include "TestFiles.h"
#include "ZooFixtures.h"
#include "foundation/ItemCatalog.h"

#include <gtest/gtest.h>

#include <set>
#include <thread>

namespace kx1 {

namespace {

// Keeps the program-wide catalogue as it was around a test that fills or builds it.
struct CatalogueGuard {
    CatalogueGuard() : items(ItemCatalog::instance()->items), built(ItemCatalog::instance()->built) {}
    // Restoring in the destructor also covers a test that a failed ASSERT leaves early. Without it
    // the entries of one test would decide which programs are eligible in the next.
    ~CatalogueGuard() {
        ItemCatalog::instance()->items = items;
        ItemCatalog::instance()->built = built;
    }
    // Makes these the whole catalogue: (id, unlock level) pairs.
    void use(const std::vector<std::pair<int, int>>& entries) {
        ItemCatalog* c = ItemCatalog::instance();
        c->items.clear();
        for (const auto& [id, unlockAt] : entries) {
            ItemCatalog::Item item;
            item.nameId = id;
            item.unlockAt = unlockAt;
            c->items.push_back(item);
        }
        // Marks the entries as complete, also when the list is empty, so that use({}) stands for a
        // catalogue that is known to hold nothing.
        c->built = true;
    }
    std::vector<ItemCatalog::Item> items;
    bool built;
};

// The name is a text id, to be looked up in kTexts. The defaults make a program that the choice
// does not filter: there is no target, and effect 3 does not look at one.
std::string program(int name, int cost, int order, int target = 0, int effect = 3) {
    return "[research]\r\nname = " + std::to_string(name) + "\r\ncost = " + std::to_string(cost) +
           "\r\norder = " + std::to_string(order) + "\r\ntarget = " + std::to_string(target) +
           "\r\neffect = " + std::to_string(effect) +
           "\r\neffectval1 = 2\r\neffectval2 = 15\r\neffectval3 = 1\r\n"
           "icon = ui/r/icon\r\nhelpid = 77\r\n";
}

// The entries r/missing.cfg, r/gone.cfg and r/p/none.cfg are listed but have no file, at the level
// of branch, category and program in turn; the reader must pass over them and go on. The pump's
// order 0 is below the 1 of the feed program, which makes the joined branch start with the
// expansion's work.
const zootest::Entries kTree = {
    {"research.cfg", "[branches]\r\nbranch = r/animals.cfg\r\nbranch = r/missing.cfg\r\nbranch = r/shops.cfg\r\n"
                     "branch = r/nameless1.cfg\r\nbranch = r/nameless2.cfg\r\n"},
    {"researd.cfg", "[branches]\r\nbranch = x/animals.cfg\r\n"},
    {"r/animals.cfg",
     "[branch]\r\nname = 100\r\nnoprogicon = ui/r/none\r\nfunding = low\r\nfunding = high\r\n"
     "category = r/care.cfg\r\ncategory = r/gone.cfg\r\n"
     "[low]\r\nname = 110\r\ncost = 0\r\nwork = 0\r\n[high]\r\nname = 111\r\ncost = 1200\r\nwork = 240\r\n"},
    {"r/care.cfg", "[category]\r\nname = 120\r\nhelpid = 121\r\nprogram = r/p/feed.cfg\r\nprogram = r/p/none.cfg\r\n"},
    {"r/p/feed.cfg", program(130, 50, 1)},
    {"r/shops.cfg", "[branch]\r\nname = 101\r\nfunding = only\r\ncategory = r/stalls.cfg\r\n"
                    "[only]\r\ncost = 600\r\nwork = 60\r\n"},
    {"r/stalls.cfg", "[category]\r\nname = 122\r\nprogram = r/p/menu.cfg\r\n"},
    {"r/p/menu.cfg", program(131, 10, 1)},
    {"r/nameless1.cfg", "[branch]\r\nname = 900\r\nfunding = f\r\n[f]\r\ncost = 1\r\nwork = 1\r\n"},
    {"r/nameless2.cfg", "[branch]\r\nname = 901\r\nfunding = f\r\n[f]\r\ncost = 1\r\nwork = 1\r\n"},
    // The expansion's branch has another text id with the same text: it joins the base branch.
    {"x/animals.cfg",
     "[branch]\r\nname = 102\r\nnoprogicon = ui/x/none\r\nfunding = extra\r\ncategory = x/tanks.cfg\r\n"
     "[extra]\r\ncost = 5\r\nwork = 5\r\n"},
    {"x/tanks.cfg", "[category]\r\nname = 123\r\nprogram = x/p/pump.cfg\r\n"},
    {"x/p/pump.cfg", program(132, 80, 0)},
};

// The ids 100 and 102 share a text, which is what joins the two branches. The ids 900 and 901 are
// left out on purpose, so those branches have empty names and must not be joined for being equally
// empty.
const std::map<uint32_t, std::u16string> kTexts = {
    {100, u"Animals"}, {101, u"Shops"}, {102, u"Animals"}, {111, u"Full"},  {120, u"Care"},
    {122, u"Stalls"},  {123, u"Tanks"}, {130, u"Feeding"}, {131, u"Menus"}, {132, u"Pumps"}};

TEST(ResearchTree, BranchesCategoriesAndProgramsAreReadAndAnExpansionBranchJoinsItsNamesake) {
    CatalogueGuard guard;
    guard.use({});
    zootest::ZooGame game(kTree, kTexts);
    testkit::LogCapture log;
    Research research;
    research.load(&game.resources(), false);
    ASSERT_EQ(research.branches.size(), 4u);

    const Research::Branch& animals = research.branches[0];
    EXPECT_EQ(animals.id, 100);
    EXPECT_EQ(animals.name, "Animals");
    EXPECT_EQ(animals.noProgramIcon, "ui/r/none");
    ASSERT_EQ(animals.fundingLevels.size(), 2u); // the expansion's level is dropped
    EXPECT_EQ(animals.fundingLevels[1].section, "high");
    EXPECT_EQ(animals.fundingLevels[1].name, "Full");
    EXPECT_EQ(animals.fundingLevels[1].cost, 1200);
    EXPECT_EQ(animals.fundingLevels[1].work, 240);
    ASSERT_EQ(animals.categories.size(), 2u);
    EXPECT_EQ(animals.categories[0].name, "Care");
    EXPECT_EQ(animals.categories[0].helpId, 121);
    EXPECT_EQ(animals.categories[0].source, 0);
    EXPECT_EQ(animals.categories[1].name, "Tanks");
    EXPECT_EQ(animals.categories[1].source, 1);
    // There is one switch per category, so joining the expansion's category has to add a switch as
    // well, and both start on.
    EXPECT_EQ(animals.enabled, std::vector<bool>(2, true));
    ASSERT_EQ(animals.categories[0].programs.size(), 1u);
    const ResearchProgram& feed = animals.categories[0].programs[0];
    EXPECT_EQ(feed.name, "Feeding");
    EXPECT_EQ(feed.file, "r/p/feed.cfg");
    EXPECT_EQ(feed.cost, 50);
    EXPECT_EQ(feed.icon, "ui/r/icon");
    EXPECT_EQ(feed.helpId, 77);
    EXPECT_EQ(feed.effect, 3);
    EXPECT_EQ(feed.effectValues[0], 2);
    EXPECT_EQ(feed.effectValues[1], 15);
    EXPECT_EQ(feed.effectValues[2], 1);
    // The lowest order among the eligible programs is the expansion's pump.
    ASSERT_NE(research.current(research.branches[0]), nullptr);
    EXPECT_EQ(research.current(research.branches[0])->name, "Pumps");

    // Branches without a text are kept apart by their ids.
    EXPECT_EQ(research.branches[2].id, 900);
    EXPECT_EQ(research.branches[3].id, 901);
    EXPECT_EQ(log.count("[Research] Animals: 2 categories, researching Pumps"), 1u);
    EXPECT_EQ(log.count("[Research] Shops: 1 categories, researching Menus"), 1u);
    // Both branches without a text write the same line, with nothing before the colon, hence the
    // count of 2.
    EXPECT_EQ(log.count("[Research] : 0 categories, researching nothing"), 2u);

    // A second load does nothing; a reload reads the tree again with its progress lost.
    research.branches[0].categories[0].programs[0].progress = 20;
    research.load(&game.resources(), false);
    EXPECT_EQ(research.branches[0].categories[0].programs[0].progress, 20);
    // The tree is replaced, not extended, so there are still four branches and not eight. The
    // references taken above must not be used after this, which is why the checks go through
    // research.branches again.
    research.load(&game.resources(), true);
    EXPECT_EQ(research.branches.size(), 4u);
    EXPECT_EQ(research.branches[0].categories[0].programs[0].progress, 0);
}

TEST(ResearchTree, TwoThreadsLoadingReadTheFilesOnce) {
    CatalogueGuard guard;
    guard.use({});
    zootest::ZooGame game(kTree, kTexts);
    testkit::LogCapture log;
    Research research;
    std::thread worker([&] { research.load(&game.resources(), false); });
    research.load(&game.resources(), false);
    // The worker must have finished before the tree and the log are examined. Two separate
    // readings would show as a second Animals line in the log.
    worker.join();
    EXPECT_EQ(research.branches.size(), 4u);
    EXPECT_EQ(log.count("[Research] Animals:"), 1u);
}

// A branch of one level and one category of the given programs (costs and orders), ready to run.
void oneBranch(Research& r, const std::vector<std::pair<float, int>>& programs, float cost = 1200, float work = 240) {
    Research::Branch b;
    b.name = "Lab";
    // Level 0 costs nothing and does no work, and level 1 is the one in use, so a test can stop
    // the funding by changing the index alone.
    b.fundingLevels = {{"off", "Off", 0, 0}, {"full", "Full", cost, work}};
    b.fundingLevel = 1;
    Research::Category c;
    for (size_t i = 0; i < programs.size(); ++i) {
        ResearchProgram p;
        p.name = "P" + std::to_string(i);
        p.cost = programs[i].first;
        p.order = programs[i].second;
        c.programs.push_back(p);
    }
    b.categories.push_back(c);
    b.enabled = {true};
    r.branches.push_back(b);
    // Work goes to the program already picked, so a first choice is needed before time advances.
    // It is made on branch 0, which means the Research passed in must still be empty.
    r.pickNext(r.branches[0]);
}

// Plays the zoo's purse: it notes the branch index and amount of a request and then gives the
// fixed answer, where false means that the money is refused. The returned function points back to
// this object, so the object must outlive it.
struct Payments {
    Research::Pay pay(bool answer) {
        return [this, answer](int branch, double amount) {
            calls.emplace_back(branch, amount);
            return answer;
        };
    }
    std::vector<std::pair<int, double>> calls;
};

// With 1200 a year the tick costs 1200 / 12 / 10 = 10, and 240 of work gives 240 / 12 / 10 = 2 of
// progress. A tick comes after 3 units of time.
TEST(ResearchTicks, ATickPaysATwelfthOfATenthOnceAndRefusalsAddNothing) {
    CatalogueGuard guard;
    guard.use({});
    Research r;
    oneBranch(r, {{100, 1}});
    Payments payments;
    Research::StepResult none = r.advance(2.9f, payments.pay(true));
    EXPECT_TRUE(payments.calls.empty());
    EXPECT_TRUE(none.finished.empty());
    // The unused 2.9 is kept, and 2.9 + 0.2 = 3.1 reaches one tick. Dropping the remainder between
    // calls would make research depend on how time is sliced.
    r.advance(0.2f, payments.pay(true));
    ASSERT_EQ(payments.calls.size(), 1u);
    EXPECT_EQ(payments.calls[0].first, 0);
    EXPECT_DOUBLE_EQ(payments.calls[0].second, 10);
    EXPECT_FLOAT_EQ(r.branches[0].categories[0].programs[0].progress, 2);

    // The payment is asked for before the work is credited: the request is counted, but progress
    // stays at 2 because it was refused.
    r.advance(3, payments.pay(false));
    EXPECT_EQ(payments.calls.size(), 2u);
    EXPECT_FLOAT_EQ(r.branches[0].categories[0].programs[0].progress, 2);

    // A level above the last counts as the last; a level without work pays nothing.
    r.branches[0].fundingLevel = 7;
    r.advance(3, payments.pay(true));
    EXPECT_DOUBLE_EQ(payments.calls.back().second, 10);
    r.branches[0].fundingLevel = 0;
    // This is time enough for ten ticks, yet the count stays at the three earlier requests.
    r.advance(30, payments.pay(true));
    EXPECT_EQ(payments.calls.size(), 3u);
}

TEST(ResearchTicks, AFinishedProgramStopsAtItsCostAndAnExhaustedBranchPaysNothingMore) {
    CatalogueGuard guard;
    guard.use({});
    Research r;
    // The 5 comes from 600 / 12 / 10. Both programs cost less than one tick's work, so a tick
    // finishes exactly one of them.
    oneBranch(r, {{3, 1}, {1, 2}}, 1200, 600); // 5 units of work a tick
    Payments payments;
    Research::StepResult first = r.advance(3, payments.pay(true));
    ASSERT_EQ(first.finished.size(), 1u);
    EXPECT_EQ(first.finished[0]->name, "P0");
    // Progress is cut from 5 to the cost of 3. The spare 2 is not passed on, or P1 with its cost
    // of 1 would have finished in the same tick.
    EXPECT_EQ(first.finished[0]->progress, 3);
    EXPECT_TRUE(first.finished[0]->done);
    EXPECT_TRUE(first.exhausted.empty());
    EXPECT_EQ(r.current(r.branches[0])->name, "P1");

    Research::StepResult last = r.advance(3, payments.pay(true));
    ASSERT_EQ(last.finished.size(), 1u);
    EXPECT_EQ(last.finished[0]->progress, 1);
    // The branch is reported by name in the tick that ends its last program. The long run below
    // shows that the report is not repeated.
    EXPECT_EQ(last.exhausted, std::vector<std::string>{"Lab"});
    EXPECT_EQ(r.current(r.branches[0]), nullptr);

    // Thirty days of ticks with everything done ask for no payment.
    payments.calls.clear();
    Research::StepResult month = r.advance(360, payments.pay(true));
    EXPECT_TRUE(payments.calls.empty());
    EXPECT_TRUE(month.finished.empty());
    EXPECT_TRUE(month.exhausted.empty());

    r.resetProgress();
    // A reset has to clear both the progress and the done mark; a program still marked as done
    // would not be offered again.
    EXPECT_EQ(r.branches[0].categories[0].programs[0].progress, 0);
    EXPECT_FALSE(r.branches[0].categories[0].programs[1].done);
    // An index outside the branches, on either side, gives null, so a caller can test the result
    // without checking the range first.
    EXPECT_EQ(r.entry(0), &r.branches[0]);
    EXPECT_EQ(r.entry(1), nullptr);
    EXPECT_EQ(r.entry(-1), nullptr);
}

TEST(ResearchChoice, ASwitchedOffCategoryMovesTheBranchOneTickLater) {
    CatalogueGuard guard;
    guard.use({});
    Research r;
    oneBranch(r, {{100, 1}});
    Research::Category other;
    ResearchProgram q;
    q.name = "Q";
    q.cost = 100;
    q.order = 5;
    other.programs.push_back(q);
    r.branches[0].categories.push_back(other);
    // Switches belong to categories by position, so the new category gets its switch in the same
    // step.
    r.branches[0].enabled.push_back(true);
    Payments payments;
    r.advance(3, payments.pay(true));
    EXPECT_EQ(r.current(r.branches[0])->name, "P0");

    r.branches[0].enabled[0] = false;
    // Turning the switch off leaves the current program in place. The next tick notices it, asks
    // for no money and moves on to Q, which is why there is still one payment below.
    EXPECT_EQ(r.current(r.branches[0])->name, "P0");
    r.advance(3, payments.pay(true));
    EXPECT_EQ(payments.calls.size(), 1u);
    EXPECT_EQ(r.current(r.branches[0])->name, "Q");

    // Back on, the program already begun wins over any order.
    r.branches[0].enabled[0] = true;
    r.pickNext(r.branches[0]);
    EXPECT_EQ(r.current(r.branches[0])->name, "P0");

    // A category beyond the switches may be picked but counts as off when a tick comes.
    r.branches[0].enabled.assign(1, false);
    r.pickNext(r.branches[0]);
    EXPECT_EQ(r.current(r.branches[0])->name, "Q");
    r.advance(3, payments.pay(true));
    EXPECT_EQ(payments.calls.size(), 1u);
}

TEST(ResearchChoice, EqualLowestOrdersAreChosenAtRandomAndTheEffectRuleFiltersTargets) {
    CatalogueGuard guard;
    // Item 5003 unlocks at 0 and is there from the start, while 5004 comes later. The cases below
    // rest on this difference.
    guard.use({{5003, 0}, {5004, 3}});
    std::set<std::string> chosen;
    Research r;
    // P3 has the lowest order of the four but costs 0 and so is not eligible. That leaves P0 and
    // P1 tied at 1, ahead of P2.
    oneBranch(r, {{100, 1}, {100, 1}, {100, 2}, {0, 0}});
    // No progress is made between picks, so the choice is open again in each round. With even
    // draws, the chance that 64 rounds miss one of the two is 2 / 2^64.
    for (int i = 0; i < 64; ++i) {
        r.pickNext(r.branches[0]);
        chosen.insert(r.current(r.branches[0])->name);
    }
    EXPECT_EQ(chosen, (std::set<std::string>{"P0", "P1"}));

    // Effect 0 needs a target that is not there from the start; effects 1 and 2 one that is (or none).
    struct Case {
        int target, effect;
        bool eligible;
    } cases[] = {{5003, 0, false}, {5004, 0, true},  {0, 0, true},    {5003, 1, true}, {5004, 1, false},
                 {0, 2, true},     {9999, 2, false}, {5004, 7, true}, {5003, 3, true}};
    for (const Case& c : cases) {
        Research one;
        oneBranch(one, {{10, 1}});
        ResearchProgram& p = one.branches[0].categories[0].programs[0];
        p.target = c.target;
        p.effect = c.effect;
        // The helper has already picked the program under its default target and effect, so the
        // choice must be made again for the new values to count.
        one.pickNext(one.branches[0]);
        EXPECT_EQ(one.current(one.branches[0]) != nullptr, c.eligible) << c.target << " " << c.effect;
    }
}

} // namespace

} // namespace kx1
