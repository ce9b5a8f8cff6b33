#include "shell/HudWiring.h"

#include "foundation/Extras.h"
#include "foundation/ItemCatalog.h"
#include "gamescreen/UiGameScreen.h"
#include "shell/GameClock.h"
#include "shell/InGame.h"
#include "shell/ShellState.h"
#include "world/World.h"
#include "zoo/ZooSim.h"

namespace kx1 {

UiGameScreen* prebuiltHud = nullptr;

namespace {

constexpr int kSalesCategory = 5;
constexpr double kSaleRefund = 0.8;

} // namespace

void prebuildHud(ResourceManager* resources) {
    if (!prebuiltHud)
        prebuiltHud = new UiGameScreen(resources);
}

double bookBuildingSale(ZooSim& sim, const ItemCatalog& catalog, const std::string& typeName) {
    // Several catalogue items may share a type name; the sale refunds one building, so it books once.
    for (const ItemCatalog::Item& item : catalog.items) {
        if (item.name != typeName)
            continue;
        double refund = kSaleRefund * item.cost;
        sim.earn(kSalesCategory, refund);
        return refund;
    }
    return 0;
}

bool strokeAffordable(const ZooSim& sim, double cost) {
    return cost > 0 && (sim.unlimitedMoney || sim.cash >= cost);
}

void createHud(ResourceManager* resources, World* world, int cash) {
    destroyHud();
    currentHud = prebuiltHud ? prebuiltHud : new UiGameScreen(resources);
    prebuiltHud = nullptr;
    UiGameScreen& hud = *currentHud;
    hud.minimumMessageInterval = minimumMessageInterval;

    simSpeed = 1.0f;
    gameClock.accumulator = 0;
    gameClock.overflow = 0;
    gameClock.speed = 1.0f;
    hud.setGameSpeed(1);
    hud.onSpeedChange = [](int speed) {
        if (!ExtraFlags::fastforward || (speed != 1 && speed != 2 && speed != 5))
            return;
        gameClock.accumulator = 0;
        simSpeed = static_cast<float>(speed);
    };

    UiGameScreen::ScenarioPage page;
    page.admission = 22.0;
    page.cash = cash;
    page.zooValue = -1;
    page.rating = 37;
    page.month = "Jan";
    ItemCatalog* catalog = ItemCatalog::instance();
    catalog->build(resources, false);
    ZooSim::loadEconomy(resources, "");
    hud.setScenarioPage(page);
    zooSim.start(cash, 37);
    catalog->unlockLevel = ExtraFlags::allunlocked || currentGameName.rfind("scenario:", 0) == 0 ? 1000 : 0;
    hud.refreshBuyLists();

    // A sale refunds its building once; the placed object with that id goes.
    hud.onSellObject = [world](int id) {
        if (!world)
            return;
        auto& list = world->objects.objects;
        for (size_t i = 0; i < list.size(); ++i) {
            if (list[i].id != id)
                continue;
            bookBuildingSale(zooSim, *ItemCatalog::instance(), list[i].typeName);
            world->objects.remove(static_cast<int>(i));
            updateCashText();
            return;
        }
    };
    updateCashText();
}

void destroyHud() {
    delete currentHud;
    currentHud = nullptr;
}

} // namespace kx1
