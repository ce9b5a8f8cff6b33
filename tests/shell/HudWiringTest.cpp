// The game screen's hooks as a new game installs them on a fixture HUD and a world: the HUD's buttons, the
// staff and animal requests, the exhibit and walkway questions, a building sale and a map's objects value.

#include "shell/HudWiring.h"

#include "../ui/UiFixture.h"
#include "LytWriter.h"
#include "foundation/Extras.h"
#include "foundation/ItemCatalog.h"
#include "gamescreen/UiGameScreen.h"
#include "shell/InGame.h"
#include "shell/ShellState.h"
#include "ui/UiButton.h"
#include "ui/UiImage.h"
#include "world/World.h"
#include "zoo/ZooSim.h"

#include <gtest/gtest.h>

namespace kx1 {

namespace {

using testkit::LytWriter;

// Each test starts with a HUD already made by createHud over the two-button layout below. The
// world takes a pointer to the UI's resources, so ui is declared before it and outlives it;
// destroyHud runs in the destructor's body, while both members still exist.
struct Wiring : ::testing::Test {
    Wiring() : ui(800, 600), world(&ui.resources) {
        LytWriter hud;
        hud.layoutInfo({{"id", "1"}})
            .element("shot", "UIButton", LytWriter::box(0, 0, 40, 20), {{"id", "1099"}})
            .element("undo", "UIButton", LytWriter::box(50, 0, 40, 20), {{"id", "1075"}, {"state", "1"}});
        std::string text = hud.text();
        // The hook copies the text, because it is called after this constructor's locals are gone.
        ui.resources.setTextHook("ui/gamescrn.lyt", [text](ResourceManager*) { return text; });
        // The 1000 is the opening cash; the tests below check bookings against it.
        createHud(&ui.resources, &world, 1000);
    }
    ~Wiring() override {
        destroyHud();
        ExtraFlags::elevatedpaths = savedPaths;
    }
    uitest::Ui ui;
    World world;
    // Read when the fixture is built, before a test can change the flag, and written back by the
    // destructor so that later tests find the old value.
    bool savedPaths = ExtraFlags::elevatedpaths;
};

TEST_F(Wiring, TheHudButtonsTakeTheirHooks) {
    ASSERT_TRUE(currentHud);
    auto* undo = dynamic_cast<UiButton*>(currentHud->find(1075));
    ASSERT_NE(undo, nullptr);
    EXPECT_FALSE(undo->hidden);
    // No edit has been made yet, so the button is shown but cannot be used.
    EXPECT_TRUE(undo->isDisabled());
    ASSERT_TRUE(undo->onPress);
    undo->onPress(); // nothing to take back: nothing booked
    EXPECT_DOUBLE_EQ(zooSim.cash, 1000);

    auto* shot = dynamic_cast<UiButton*>(currentHud->find(1099));
    // Both conditions stand in one assertion, so a missing button stops the test before onPress is
    // read through a null pointer.
    ASSERT_TRUE(shot && shot->onPress);
    // The request is a global counter: cleared first so that one press gives exactly 1, and
    // cleared again so that no request is left for later code.
    screenshotRequest = 0;
    shot->onPress();
    EXPECT_EQ(screenshotRequest, 1);
    screenshotRequest = 0;
    EXPECT_EQ(currentHud->zooSim, &zooSim);
}

TEST_F(Wiring, TheInformationTogglesOpenTheTypeWindowsAndTheirLookupsAnswerWhileShown) {
    auto serve = [this](const std::string& name, const std::string& text) {
        ui.resources.setTextHook(name, [text](ResourceManager*) { return text; });
    };
    LytWriter panels, species, staffType;
    // The main layout names the two panels by file, so these texts must be served under the same
    // names.
    panels.element("species", "UILayout", {{"layout", "ui/species.lyt"}})
        .element("stafftype", "UILayout", {{"layout", "ui/stafftype.lyt"}});
    species.layoutInfo({{"id", "27"}, {"x", "0"}, {"y", "0"}, {"dx", "200"}, {"dy", "200"}})
        .element("plaque", "UIImage", LytWriter::box(10, 10, 150, 20), {{"id", "25002"}});
    staffType.layoutInfo({{"id", "33"}, {"x", "0"}, {"y", "0"}, {"dx", "200"}, {"dy", "200"}})
        .element("name", "UIText", LytWriter::box(10, 10, 150, 20), {{"id", "40001"}});
    serve("ui/main.lyt", panels.text());
    serve("ui/species.lyt", species.text());
    serve("ui/stafftype.lyt", staffType.text());
    serve("animals/goat.ai", "[characteristics/integers]\nckeeper=9551\n"
                             "[characteristics/strings]\ncplaqueimagename=UI/Plaque/Goat\n");
    serve("staff/keeper.ai", "[characteristics/strings]\ncicon=keeper\n");
    // The fixture's own HUD was made before these files were served, so a second one is made here,
    // and the reference is taken from currentHud after that.
    createHud(&ui.resources, &world, 1000);
    UiGameScreen& hud = *currentHud;

    ASSERT_TRUE(hud.onSpeciesInfo);
    hud.onSpeciesInfo("animals/goat.ai");
    EXPECT_TRUE(hud.isPanelOpen(27));
    auto* plaque = dynamic_cast<UiImage*>(hud.find(25002));
    ASSERT_NE(plaque, nullptr);
    // The file says UI/Plaque/Goat; the image name arrives in lower case.
    EXPECT_EQ(plaque->imageName, "ui/plaque/goat");
    EXPECT_EQ(hud.speciesInt("ckeeper"), 9551);
    // An empty name closes the window, and the lookup then falls back to 0 instead of repeating
    // the goat's 9551.
    hud.onSpeciesInfo("");
    EXPECT_FALSE(hud.isPanelOpen(27));
    EXPECT_EQ(hud.speciesInt("ckeeper"), 0);

    ASSERT_TRUE(hud.onStaffTypeInfo);
    hud.onStaffTypeInfo("staff/keeper.ai");
    EXPECT_TRUE(hud.isPanelOpen(33));
    EXPECT_EQ(hud.staffTypeString("cicon"), "keeper");
    hud.onStaffTypeInfo("");
    EXPECT_EQ(hud.staffTypeString("cicon"), "");
}

TEST_F(Wiring, StaffRequestsSetWhomTheWorldAssignsAndFollows) {
    UiGameScreen& hud = *currentHud;
    EXPECT_EQ(hud.staff, &world.staff);
    EXPECT_FALSE(hud.staffFollowed());
    hud.onStaffRequest(UiGameScreen::StaffRequest::Assign, 4);
    // Assigning leaves the followed member alone: -1 still stands for nobody, and 0 would be a
    // possible number.
    EXPECT_EQ(world.assignStaff, 4);
    EXPECT_EQ(world.followStaff, -1);
    hud.onStaffRequest(UiGameScreen::StaffRequest::Follow, 7);
    EXPECT_EQ(world.followStaff, 7);
    EXPECT_TRUE(hud.staffFollowed());
    hud.onStaffRequest(UiGameScreen::StaffRequest::Follow, -1);
    EXPECT_FALSE(hud.staffFollowed());
    hud.onStaffRequest(UiGameScreen::StaffRequest::Fire, 3); // no such member: nothing happens
}

TEST_F(Wiring, ExhibitsWalkwaysAndSpeciesNames) {
    UiGameScreen& hud = *currentHud;
    EXPECT_FALSE(hud.hasExhibit());
    world.fences.exhibits.push_back({});
    EXPECT_FALSE(hud.hasExhibit()); // an open area is no exhibit
    world.fences.exhibits.back().enclosed = true;
    EXPECT_TRUE(hud.hasExhibit());

    // A walkway needs both the flag and the right item. With the flag on, stnepath and a bare
    // path.ai pass. The name sandpath.ai also ends in path.ai but is refused, so a mere comparison
    // of endings would not do.
    const struct {
        bool elevated;
        const char* item;
        bool allowed;
    } cases[] = {{true, "objects/paths/stnepath.ai", true},
                 {true, "path.ai", true},
                 {true, "objects/paths/sandpath.ai", false},
                 {false, "objects/paths/stnepath.ai", false}};
    for (const auto& c : cases) {
        ExtraFlags::elevatedpaths = c.elevated;
        EXPECT_EQ(hud.walkwayAllowed(c.item), c.allowed) << c.item << " " << c.elevated;
    }

    // With one type, index 0 alone is valid; -1 and 1 lie just outside on either side and give an
    // empty name.
    world.animals.types.resize(1);
    EXPECT_EQ(hud.speciesName(-1), "");
    EXPECT_EQ(hud.speciesName(1), "");
}

TEST_F(Wiring, AnimalRequestsAndABuildingSale) {
    UiGameScreen& hud = *currentHud;
    Animals::Member animal;
    animal.id = 9;
    animal.x = 12;
    animal.y = 20;
    world.animals.members.push_back(animal);
    // The animal stands in a world without exhibits, and its suitability is 0.
    EXPECT_EQ(hud.animalSuitability(9), 0);
    hud.onAnimalRequest(UiGameScreen::AnimalRequest::Sell, 9);
    EXPECT_EQ(world.animals.member(9), nullptr);
    hud.onAnimalRequest(UiGameScreen::AnimalRequest::Sell, 9); // gone: nothing happens

    ItemCatalog::Item hut;
    // The sale finds the price through this name, which equals the building's typeName below.
    hut.name = "hut";
    hut.cost = 500;
    ItemCatalog::instance()->items.push_back(hut);
    PlacedObjects::Object building;
    building.typeName = "hut";
    world.objects.objects.push_back(building);
    int id = world.objects.objects.back().id;
    hud.onSellObject(id + 1000); // no such object: nothing booked
    EXPECT_DOUBLE_EQ(zooSim.cash, 1000);
    hud.onSellObject(id);
    // The hut cost 500 and brings back 400, four fifths of its price: 1000 + 400 = 1400.
    EXPECT_DOUBLE_EQ(zooSim.cash, 1400);
    EXPECT_TRUE(world.objects.objects.empty());
    // The catalog is one shared instance, so the hut is taken out again before other tests look at
    // it.
    ItemCatalog::instance()->items.pop_back();
}

TEST(HudWiring, AMapsObjectsAreValuedByItemElseByType) {
    ItemCatalog catalog;
    catalog.items.resize(2);
    catalog.items[0].file = "objects/bench.ai";
    catalog.items[0].cost = 40;
    catalog.items[1].file = "scenery/hut.ai";
    catalog.items[1].cost = 700;
    // The bench matches objects/bench.ai and counts 40. For the second object oldhut matches no
    // file but hut matches scenery/hut.ai, which counts 700. The rock is in no file and adds
    // nothing, so the sum is 740.
    const std::vector<WorldMap::ObjectNames> objects = {
        {"object", "bench", "bench"}, {"object", "hut", "oldhut"}, {"object", "rock", "rock"}};
    EXPECT_DOUBLE_EQ(objectsValue(catalog, objects), 740);
}

} // namespace

} // namespace kx1
