// The default sequence's building blocks, which start from the hot dog stand placed beside a path: a hungry
// guest buying, the Building Information panel's income, price arrows, typed prices and paint tab, the Guest
// Information panel's tabs and renaming and the exhibit's books; then a restroom, a drink stand, a gift shop,
// a carousel and a reptile house with its programs, a tour guide's group, a maintenance worker with a trash
// can and dung, compost paying for raked dung, a finished research project and the guides' training bonus.

#include "checks/panelshots/DefaultSequence.h"
#include "foundation/ResourceManager.h"
#include "gamescreen/UiGameScreen.h"
#include "ui/UiButton.h"
#include "ui/UiListBox.h"
#include "ui/UiText.h"
#include "zoo/Economy.h"
#include "zoo/Research.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <set>
#include <string>
#include <vector>

namespace kx1 {

namespace {

// Drives the live zoo through its checks in a fixed order, prices() before concessions(). A check
// changes the world or the HUD, steps the world until the effect shows or a step limit is reached,
// takes its picture with ps.shot and passes the verdict to ps.report, so a failed check does not
// stop those after it. The checks share one world, so each starts from what the earlier ones left.
// `placed` and `reach` are filled along the way and used by removeTestBuildings(). The constructor
// dereferences ps.hud(), so the caller has to rule out a null HUD first.
class Buildings {
public:
    Buildings(PanelShots& ps, SequenceState& state) : ps(ps), st(state), hud(*ps.hud()) {}

    // hungryGuest() comes first because buildingPanel() wants at least $6 of income at the stand,
    // and hungryGuest() runs the world until guests have spent money.
    void prices() {
        hungryGuest();
        buildingPanel();
        guestPanel();
        exhibitBooks();
    }

    // The order matters. `reach` is taken after the restroom, which stays, and before the
    // buildings that go again, so it holds only tiles that outlast them. removeTestBuildings()
    // runs before tourGuide() because it puts stranded guests back on a path, and the guide is
    // hired where a guest stands on one.
    void concessions() {
        restroom();
        reach = reachableTiles();
        drinkStand();
        giftShop();
        carousel();
        reptileHouse();
        removeTestBuildings();
        tourGuide();
        trashCan();
        compost();
        researchDone();
        guideTraining();
    }

private:
    PanelShots& ps;
    SequenceState& st;
    UiGameScreen& hud;
    // Pairs of (x, y), so begin() is the tile with the smallest x and, among those, the smallest
    // y. Empty if no guest had a real position.
    std::set<std::pair<int, int>> reach;
    std::vector<int> placed; // the test buildings of the set-up on, taken away again; the restroom stays

    World& world() { return *ps.world; }
    // Leaves the guests' money accumulators alone, unlike step(); trashCan() uses it directly
    // because it looks at no money.
    void tick() {
        world().update(SDL_GetKeyboardState(nullptr), 0.1f, -1.0f);
        ps.followWorld();
    }
    // One world step with the guests' money and admission accumulators read and cleared; the money spent.
    double step() {
        // The amount is read after the tick and cleared at once, so a caller that adds up the
        // results counts each sum once.
        tick();
        const double spent = world().guests.spent;
        world().guests.spent = 0;
        world().guests.admissionTotal = 0;
        world().guests.admissionCount = 0;
        return spent;
    }
    // An input round without events. It runs between a change and the reading of the panel, as
    // when buildingPanel() sets an income and then reads the text that shows it.
    void emptyInput() { hud.input(std::vector<Input>{}); }
    void closePanels() { hud.openCategory(0, ""); }
    // Searches by id and gives null once the object is gone. The pointer leads into the objects
    // vector, so adding or removing an object can invalidate it; callers that click or step the
    // world keep the id and look the object up again.
    PlacedObjects::Object* object(int id) {
        for (PlacedObjects::Object& o : world().objects.objects)
            if (o.id == id)
                return &o;
        return nullptr;
    }
    PlacedObjects::Object* stand() { return object(st.hotDogStand); }
    // Looks at the four straight neighbours; a path that touches only at a corner does not count.
    // The tile itself is not tested, so one that is a path passes too if a neighbour is, and
    // refusing it is left to the caller's tryTile.
    bool byPath(int x, int y) {
        const WorldMap& m = world().map;
        return m.pathAt(x + 1, y) >= 0 || m.pathAt(x - 1, y) >= 0 || m.pathAt(x, y + 1) >= 0 || m.pathAt(x, y - 1) >= 0;
    }
    // The first tile by the path round (11, 42), inner squares visited again, for which `tryTile` succeeds.
    template <class F> bool searchByPath(F tryTile) {
        // Square r has sides of 2r + 1 tiles: r = 1 covers (10, 41) to (12, 43), r = 24 covers 49
        // x 49. A refused tile is offered again in each larger square, so tryTile must leave
        // nothing behind when it fails.
        for (int r = 1; r <= 24; ++r)
            for (int dy = -r; dy <= r; ++dy)
                for (int dx = -r; dx <= r; ++dx)
                    if (byPath(11 + dx, 42 + dy) && tryTile(11 + dx, 42 + dy))
                        return true;
        return false;
    }
    // Drops the fraction instead of rounding, so 6.99 is reported as 6 while the checks compare
    // the full value.
    static std::string cut(double v) { return std::to_string(static_cast<long long>(v)); }
    // Prints six decimals: 2.25 becomes 2.250000.
    static std::string flt(float v) { return std::to_string(v); }

    // A hungry guest buys at the stand.
    void hungryGuest() {
        // All guests are made hungry, so the check does not hang on one guest finding the way.
        for (Guests::Guest& g : world().guests.guests)
            g.hunger = 80;
        double sum = 0;
        bool shown = false;
        // Ends with the first step in which money is spent, or after 1500 steps. `sum` therefore
        // holds the spending of a single step, which may contain more than one sale.
        for (int i = 0; i < 1500 && sum <= 0; ++i) {
            sum += step();
            if (shown)
                continue;
            // One picture at most, of the first guest found in this state. If none is caught
            // before the sale ends the loop, the picture is missing but the check can still pass.
            for (const Guests::Guest& g : world().guests.guests)
                if (g.building >= 0 && g.state == 5) {
                    world().centerOn(g.x, g.y);
                    ps.shot("guest_at_stand");
                    shown = true;
                    break;
                }
        }
        // fmod takes off whole sixes: two sales make 12, leave 0 and pass, while 8 leaves 2 and
        // fails.
        ps.report("a hungry guest buys a hot dog: $" + cut(sum) + " concessions",
                  sum >= 6 && std::fmod(sum, 6.0) < 0.01);
    }

    void buildingPanel() {
        PlacedObjects::Object* s = stand();
        if (!s)
            return;
        const int id = s->id;
        hud.showBuilding(id);
        world().centerOn(s->x, s->y);
        ps.shot("building_panel");
        std::string name = s->displayName.empty() ? std::string() : s->displayName;
        // A building without a name of its own is judged by the title the panel shows, so the
        // prefix test below works either way.
        if (name.empty())
            if (UiText* t = dynamic_cast<UiText*>(hud.find(4602)))
                name = t->getText();
        // rfind from position 0 is a starts-with test, so a number after the name does no harm.
        ps.report("Building Information: " + name + ", income $" + cut(s->income),
                  hud.isPanelOpen(21) && name.rfind("Hot Dog Stand", 0) == 0 && s->income >= 6);

        const double income = s->income;
        // 1234.9 tests two rules at once: rounding would show $1,235, and missing grouping $1234.
        // The stand's real income is kept and put back once the text has been read.
        s->income = 1234.9;
        emptyInput();
        ps.shot("building_panel_money");
        const std::string money = ps.uiText(4531);
        if ((s = object(id)))
            s->income = income;
        ps.report("Building Information's income cut and grouped (" + money + ")", money == "$1,234");

        ps.click(4557);
        s = object(id);
        // The expected price is absolute, not a difference, so the check also depends on the price
        // the stand had before the click.
        ps.report("its price up a step ($2.25)", s && std::fabs(s->price - 2.25f) < 0.001f);
        ps.click(4556);

        typedPrices(id);
        paint(id);
    }

    // Calls the text's commit handler directly instead of sending key events, so what is tested is
    // how a finished entry is parsed and bounded.
    void typedPrices(int id) {
        auto* text = dynamic_cast<UiText*>(hud.find(4555));
        if (!text || !text->onCommit) {
            ps.report("a typed price (the price text 4555)", false);
            return;
        }
        // Collects the price after each entry; -1 stands for a stand that has gone. The third
        // expected price is never below 0, so a missing stand cannot pass.
        float p[4] = {};
        const char* typed[4] = {"$3.50", "$1,000.00", "-5", "$2.00"};
        for (int i = 0; i < 4; ++i) {
            text->onCommit(typed[i]);
            const PlacedObjects::Object* s = object(id);
            p[i] = s ? s->price : -1;
        }
        // The ceiling is the lower of two limits, the economy's and the HUD's. With a ceiling of
        // 10 and a floor of 0, $3.50 stays, $1,000.00 has to become 10 and -5 has to become 0; a
        // floor above 0 would take the place of that 0.
        const float high = std::min(economy.cBuildingUseCostMax, hud.buildingHighCost);
        const float low = hud.buildingLowCost;
        const bool ok =
            std::fabs(p[0] - std::min(3.5f, high)) < 0.001f && std::fabs(p[1] - std::min(1000.0f, high)) < 0.001f &&
            std::fabs(p[2] - std::max({-5.0f, 0.0f, low})) < 0.001f && std::fabs(p[3] - std::max(2.0f, low)) < 0.5f;
        ps.report("a typed price kept to the arrows' bounds: $3.50 -> " + flt(p[0]) + ", $1,000 -> " + flt(p[1]) +
                      ", -5 -> " + flt(p[2]) + " (0x6176c1)",
                  ok);
    }

    // Each click opens the ground for the next: 4577 the paint page, 2461 the colours, 2401 one
    // colour. Whether a panel is open is noted right after its click, because the following click
    // changes what is open.
    void paint(int id) {
        ps.click(4577);
        emptyInput();
        ps.shot("building_paint");
        const bool page = hud.isPanelOpen(302);
        ps.click(2461);
        emptyInput();
        ps.shot("building_colours");
        const bool colours = hud.isPanelOpen(37);
        ps.click(2401);
        emptyInput();
        // Turns the stand's first colour choice, an index, into a palette name from the first slot
        // of its definition's colour table: choice 2 gives names[2]. If a link is missing or the
        // index is out of range, the name stays empty and the search for sky16 fails.
        std::string colour;
        if (PlacedObjects::Object* s = object(id); s && !s->colorChoices.empty())
            if (const PlacedObjects::ColorReplacement* table = world().objects.colors(s->definitionPath());
                table && !table->slots.empty()) {
                const std::vector<std::string>& names = table->slots.front().palettes;
                const int choice = s->colorChoices.front();
                if (choice >= 0 && choice < static_cast<int>(names.size()))
                    colour = names[size_t(choice)];
            }
        if (const PlacedObjects::Object* s = object(id))
            world().centerOn(s->x, s->y);
        // Plants could stand in front of the building. The flag belongs to the world, so it is
        // taken back straight after the picture, or later pictures would lack foliage too.
        world().objects.hideFoliage = true;
        ps.shot("building_painted");
        world().objects.hideFoliage = false;
        ps.report("paint tab, colours, " + colour,
                  page && colours && colour.find("sky16") != std::string::npos && hud.isPanelOpen(302));
        ps.click(4575);
        emptyInput();
        closePanels();
    }

    void guestPanel() {
        if (world().guests.guests.empty())
            return;
        // A copy, because the original name is needed for comparing and restoring after the guest
        // in the list has been renamed.
        const Guests::Guest first = world().guests.guests.front();
        hud.showGuest(first.id);
        world().centerOn(first.x, first.y);
        ps.shot("guest_panel");
        ps.report("Guest Information open on " + first.name + " (" + std::to_string(first.thoughts.size()) +
                      " thoughts)",
                  hud.isPanelOpen(9) && first.name.rfind("Guest ", 0) == 0);
        // The tab is chosen, the panel closed and the same guest opened again; the tab must then
        // still be selected.
        ps.click(3465);
        ps.shot("guest_thoughts");
        closePanels();
        hud.showGuest(first.id);
        auto* tab = dynamic_cast<UiButton*>(hud.find(3465));
        const bool kept = tab && tab->isSelected();
        // Reads the name from the world by id, so it proves that the rename reached the guest and
        // not just the text field. Gives "?" if the guest is gone.
        auto nameOf = [&] {
            for (const Guests::Guest& g : world().guests.guests)
                if (g.id == first.id)
                    return g.name;
            return std::string("?");
        };
        // Both keep "?" when the name text or its handler is missing, and the check then fails.
        std::string blank = "?", typed = "?";
        if (auto* text = dynamic_cast<UiText*>(hud.find(3402)); text && text->onCommit) {
            // A name of nothing but spaces must leave the old one in place, then a real name must
            // be taken. The last commit gives the guest its first name back, which the report
            // checks as well.
            text->onCommit("   ");
            blank = nameOf();
            text->onCommit("Zoo Fan");
            typed = nameOf();
            text->onCommit(first.name);
        }
        ps.report("Guest Information: its last tab kept, renamed (blank: " + blank + ", typed: " + typed +
                      ") (0x46a91b, 0x618a35)",
                  kept && blank == first.name && typed == "Zoo Fan" && nameOf() == first.name);
        ps.click(3462);
        closePanels();
    }

    void exhibitBooks() {
        int exhibit = -1;
        // Runs through all animals without stopping, so the last one that lives in an exhibit
        // decides which exhibit is opened. A negative exhibit means none.
        for (const Animals::Member& a : world().animals.members)
            if (a.exhibit >= 0)
                exhibit = a.exhibit;
        if (exhibit < 0)
            return;
        hud.showExhibit(exhibit);
        ps.shot("exhibit_status");
        ps.click(4313);
        ps.shot("exhibit_donations");
        ps.click(4311);
        ps.shot("exhibit_animals");
        ps.click(4312);
        ps.shot("exhibit_thoughts");
        ps.report("Exhibit/Show List open on exhibit " + std::to_string(exhibit), hud.isPanelOpen(30));
        if (const Fences::Exhibit* e = world().fences.exhibit(exhibit)) {
            const int happiness = world().animals.exhibitRating(exhibit);
            const int fence = world().fences.condition(exhibit);
            const double viewed = e->viewingDays;
            const double donations = e->totalIncome;
            const double now = world().guests.time;
            int popularity = 0;
            // Viewing time per unit of time open, times 15, held to 0 to 100: 200 viewed in 100
            // open gives 2 x 15 = 30. An exhibit with no opening time (NaN), or opened at this
            // very moment, stays at 0, which also avoids dividing by zero. The figure is only
            // printed, not judged.
            if (!std::isnan(e->openedAt) && now > e->openedAt)
                popularity = static_cast<int>(std::clamp(viewed / (now - e->openedAt) * 15.0, 0.0, 100.0));
            const std::string text = boundedText(
                200, "exhibit books: viewed %.0f s, donations $%.2f, popularity %d, fence %d, animals' happiness %d",
                viewed, donations, popularity, fence, happiness);
            // Needs a fence condition of 0. Donations are demanded only if the exhibit was viewed
            // and its animals' rating is above zero; an exhibit nobody has looked at passes
            // without them.
            ps.report(text, fence == 0 && (viewed <= 0 || donations > 0 || happiness <= 0));
        }
        closePanels();
    }

    // Concessions.
    void restroom() {
        int id = -1;
        searchByPath([&](int x, int y) {
            // Tries the tile's centre first, then the corner it shares with its diagonal
            // neighbour, before moving to the next tile.
            for (float d : {0.5f, 1.0f})
                if (ps.placeObject("scenery/building/bathroom.ai", x + d, y + d)) {
                    // Relies on the new object being last in the list, and keeps its id because
                    // positions in the list can change.
                    id = world().objects.objects.back().id;
                    return true;
                }
            return false;
        });
        ps.report("a spot for a restroom by the path, its door on it", id >= 0);
        if (id < 0)
            return;
        for (Guests::Guest& g : world().guests.guests)
            g.bathroom = 95;
        // Stops at the first user, when the building has vanished or after 2000 steps.
        for (int i = 0; i < 2000; ++i) {
            step();
            const PlacedObjects::Object* o = object(id);
            if (!o || o->usersThisMonth >= 1)
                break;
        }
        const PlacedObjects::Object* o = object(id);
        hud.showBuilding(id);
        if (o)
            world().centerOn(o->x, o->y);
        ps.shot("restroom_panel");
        const int visitors = o ? o->usersThisMonth : 0;
        // The month's count must equal the total, which holds for a new building as long as no
        // month has turned since it was placed.
        ps.report("a restroom's visitors: " + std::to_string(visitors) + " this month",
                  o && visitors >= 1 && visitors == o->usersTotal && hud.isPanelOpen(20));
        closePanels();
    }

    // The tiles guests reach from the first guest at a real position; the placement primitives work from the
    // same start.
    std::set<std::pair<int, int>> reachableTiles() {
        for (const Guests::Guest& g : world().guests.guests)
            if (g.x > -999) {
                // floor keeps negative positions on the right tile: -0.5 lies in tile -1, while a
                // plain cast would give 0.
                const int x = static_cast<int>(std::floor(g.x)), y = static_cast<int>(std::floor(g.y));
                ps.buildReachMap(x, y);
                return world().guests.reachable(x, y);
            }
        return {};
    }

    // The building already stands when this is called; here it is noted for removal and the world
    // is run until someone uses it. The hook is where a caller makes guests want it. A negative id
    // gives 0 and notes nothing, and the caller's report fails on the id.
    double placeAndUse(int id, const std::function<void()>& hook) {
        if (id < 0)
            return 0;
        placed.push_back(id);
        return ps.runUntilUsed(id, hook);
    }

    void drinkStand() {
        const int id = ps.placeBuilding("scenery/building/drkstnd.ai");
        const double income = placeAndUse(id, [this] {
            // Raises thirst to at least 80 and leaves guests who are thirstier as they are.
            for (Guests::Guest& g : world().guests.guests)
                g.thirst = std::max(g.thirst, 80.0f);
        });
        ps.report("a thirsty guest buys at the drink stand: $" + cut(income), id >= 0 && income >= 4);
    }

    void giftShop() {
        const int id = ps.placeWithPathRing("scenery/building/giftshp.ai");
        const double income = placeAndUse(id, [this] {
            for (Guests::Guest& g : world().guests.guests) {
                g.happiness = 90;
                // Its next status tick decides on a souvenir.
                g.souvenirCheck = std::min(g.souvenirCheck, 0);
            }
        });
        ps.report("a happy guest buys a souvenir at the gift shop: $" + cut(income), id >= 0 && income >= 18);
    }

    void carousel() {
        const int id = ps.placeWithPathRing("scenery/building/carousal.ai");
        double income = 0;
        if (id >= 0) {
            if (const PlacedObjects::Object* o = object(id))
                world().centerOn(o->x, o->y);
            // The hook is empty: guests have to come to the carousel of their own accord.
            income = placeAndUse(id, {});
            ps.shot("carousel_ridden");
        }
        ps.report("guests ride the carousel: $" + cut(income), id >= 0 && income >= 10);
    }

    // Matches part of the name or of the file, and the last match wins. The result points into the
    // shared Research instance, so a change made through it lasts beyond this check. Null if
    // nothing matches.
    ResearchProgram* programNamed(const std::string& part) {
        ResearchProgram* found = nullptr;
        for (Research::Branch& b : Research::instance().branches)
            for (Research::Category& c : b.categories)
                for (ResearchProgram& p : c.programs)
                    if (p.name.find(part) != std::string::npos || p.file.find(part) != std::string::npos)
                        found = &p;
        return found;
    }

    void reptileHouse() {
        const int id = ps.placeWithPathRing("scenery/building/repthous.ai");
        bool before = false, after = false;
        if (id >= 0) {
            // Noted here directly, since this check reads the panel and waits for no guest, so
            // placeAndUse() is not involved.
            placed.push_back(id);
            hud.showBuilding(id);
            ps.click(4678);
            emptyInput();
            ps.shot("house_programs");
            // The expected names come from the string resources, so the check does not tie itself
            // to the wording of a program's name.
            const std::string s47 = ps.resources ? ps.resources->getString(23347) : std::string();
            const std::string s40 = ps.resources ? ps.resources->getString(23340) : std::string();
            // With the second program not yet researched, the panel has to show the first one's
            // figures, and button 4632 has to exist but be hidden.
            before = ps.uiText(4640) == s47 && ps.uiText(4642) == "$0.00" && ps.uiText(4644) == "+5" &&
                     ps.uiText(4646) == "+5" && hud.find(4632) && hud.find(4632)->hidden;
            if (ResearchProgram* p = programNamed("progex40")) {
                // Marks the program as researched by hand. The input round before the click lets
                // the panel take that up, and the one after it lets the panel show choice 1 with
                // its own name, cost and bonuses.
                p->done = true;
                emptyInput();
                ps.click(4632);
                emptyInput();
                ps.shot("house_programs2");
                const PlacedObjects::Object* o = object(id);
                after = o && o->researchChoice == 1 && ps.uiText(4640) == s40 && ps.uiText(4642) == "$120.00" &&
                        ps.uiText(4644) == "+10" && ps.uiText(4646) == "+12";
                // The program belongs to the shared Research instance, so it must not stay marked
                // as researched.
                p->done = false;
            }
        }
        // Read while the panel is still open, for the report made after closing it.
        const std::string name = ps.textOf(4640), cost = ps.textOf(4642);
        closePanels();
        ps.report("reptile house programs: " + name + " " + cost, id >= 0 && before && after);
    }

    void removeTestBuildings() {
        // remove() takes a position and positions shift with each removal, so every id is searched
        // for afresh. One that is already gone is passed over.
        for (int id : placed)
            for (size_t i = 0; i < world().objects.objects.size(); ++i)
                if (world().objects.objects[i].id == id) {
                    world().objects.remove(static_cast<int>(i));
                    break;
                }
        // An empty name takes the path off the tile. These tiles lose their path before the guests
        // are checked below, so guests standing on them are found.
        for (const PanelShots::TilePoint& t : ps.laidPaths)
            world().map.setPath(t.x, t.y, "");
        ps.laidPaths.clear();
        world().rebuildIndex();
        const std::pair<int, int> first = reach.empty() ? std::pair{-1, -1} : *reach.begin();
        for (Guests::Guest& g : world().guests.guests) {
            // Cleared for all guests, since the building a guest was in may be one just removed.
            g.building = -1;
            if (reach.empty() || g.x <= -999)
                continue;
            // A guest left off the paths moves to the centre of the first reachable tile, so tile
            // (4, 40) gives (4.5, 40.5). The old route started somewhere else and is dropped with
            // its index.
            if (world().map.pathAt(static_cast<int>(std::floor(g.x)), static_cast<int>(std::floor(g.y))) < 0) {
                g.x = first.first + 0.5f;
                g.y = first.second + 0.5f;
                g.route.clear();
                g.routeIndex = 0;
            }
        }
    }

    // Gives a position in staff.types, which is what hire() is passed, or -1. The last match wins.
    // Kind 2 is used for tour guides and kind 1 for maintenance workers.
    int lastTypeOfKind(int kind) {
        int found = -1;
        for (size_t i = 0; i < world().staff.types.size(); ++i)
            if (world().staff.types[i].kind == kind)
                found = static_cast<int>(i);
        return found;
    }

    void tourGuide() {
        const int type = lastTypeOfKind(2);
        int guide = -1;
        // Loops over a copy of the guests, so whatever hiring does to the world cannot upset the
        // iteration. Guests without a real position or off the paths are skipped, and the first
        // successful hire ends the search.
        for (const Guests::Guest& g : std::vector<Guests::Guest>(world().guests.guests)) {
            if (type < 0 || guide >= 0)
                break;
            if (g.x <= -999 ||
                world().map.pathAt(static_cast<int>(std::floor(g.x)), static_cast<int>(std::floor(g.y))) < 0)
                continue;
            const int id = world().staff.hire(type, g.x, g.y, world().map, world().fences, 0);
            if (id > 0)
                guide = id;
        }
        ps.report("a tour guide hired on the path among guests", guide >= 0);
        size_t group = 0;
        bool spoke = false, cheered = false;
        // Runs until the guide has both talked and cheered a guest, is gone, or 3000 steps have
        // passed.
        for (int i = 0; i < 3000 && guide >= 0 && !(spoke && cheered); ++i) {
            step();
            const Staff::Member* m = world().staff.member(guide);
            if (!m)
                break;
            // Keeps the largest size seen, because the group may have broken up by the time the
            // loop ends.
            group = std::max(group, m->group.size());
            if (m->talking && !spoke) {
                spoke = true;
                world().centerOn(m->x, m->y);
                ps.shot("tour_guide_speaking");
            }
            // Only guests led by this guide count, and once true the result stays true.
            for (const Guests::Guest& g : world().guests.guests)
                cheered = cheered || (g.tourBonusGiven && g.tourGuide == guide);
        }
        ps.report("tour guide: a group of " + std::to_string(group) + ", its talk, the group cheered",
                  group > 0 && spoke && cheered);
        if (guide >= 0)
            world().staff.fire(guide);
    }

    void trashCan() {
        const std::string can = "scenery/other/trshcan.ai";
        int cx = -1, cy = -1;
        searchByPath([&](int x, int y) {
            // 0 is the answer for a can that fits; any other value sends the search on.
            if (world().objectFit(can, x + 0.5, y + 0.5, 4) != 0)
                return false;
            cx = x, cy = y;
            return true;
        });
        ps.report("a spot for a trash can", cx >= 0);
        if (cx < 0)
            return;
        world().objects.add(can, cx + 0.5f, cy + 0.5f, 4);
        world().rebuildIndex();
        const int canId = world().objects.objects.back().id;
        // Filled by hand, so there is something to empty without waiting for guests' litter.
        world().objects.objects.back().fillAmount = 13;
        const int type = lastTypeOfKind(1);
        int worker = -1;
        for (int r = 0; r <= 5 && worker < 0 && type >= 0; ++r)
            for (int dy = -r; dy <= r && worker < 0; ++dy)
                for (int dx = -r; dx <= r && worker < 0; ++dx)
                    if (world().map.pathAt(cx + dx, cy + dy) >= 0) {
                        const int id =
                            world().staff.hire(type, cx + dx + 0.5f, cy + dy + 0.5f, world().map, world().fences, 0);
                        worker = id > 0 ? id : -2; // the first path tile is the one tried
                    }
        if (worker == -2)
            worker = -1;
        // Looks the worker up on each call, so a worker who is gone, or was never hired, simply
        // gives false.
        auto seen = [&](int code) {
            const Staff::Member* m = worker >= 0 ? world().staff.member(worker) : nullptr;
            return m && m->statusText == code;
        };
        bool emptied = false;
        for (int i = 0; i < 2000; ++i) {
            tick();
            // The status is noted before the fill is tested, so the tick that empties the can
            // still counts. Both are required: an empty can alone does not show that the worker
            // did it.
            emptied = emptied || seen(10503);
            const PlacedObjects::Object* o = object(canId);
            if (!o || o->fillAmount == 0)
                break;
        }
        const PlacedObjects::Object* o = object(canId);
        ps.report("a maintenance worker empties the half-full trash can", emptied && o && o->fillAmount == 0);
        if (worker < 0)
            return;
        // Lies 1.3 tiles to the side of the can: for a can at (11.5, 43.5) that is (12.8, 43.5).
        // The pair 1, -1 is the one idsOf() asks for below, so only dung outside the exhibits is
        // waited for.
        world().piles.add(1, -1, cx + 0.5f + 1.3f, cy + 0.5f);
        auto dungOutside = [&] { return !world().piles.idsOf(1, -1).empty(); };
        bool bagged = false;
        for (int i = 0; i < 2000 && dungOutside(); ++i) {
            tick();
            bagged = bagged || seen(10505);
        }
        ps.report("a maintenance worker bags dung on the grounds", bagged && !dungOutside());
        world().staff.fire(worker);
    }

    // Reads and clears, so each call gives what came in since the one before.
    double takeCompost() {
        const double v = world().staff.compostIncome;
        world().staff.compostIncome = 0;
        return v;
    }

    void compost() {
        int exhibit = -1;
        for (const Animals::Member& a : world().animals.members)
            if (a.exhibit >= 0)
                exhibit = a.exhibit;
        // Throws away earlier income. The first clearing is then measured without a compost
        // building and the second with one, and they must bring exactly 0 and 50.
        takeCompost();
        const bool first = exhibit >= 0 && ps.dungCleared(exhibit);
        const double income1 = takeCompost();
        // Not noted in `placed`, whose removal has already run, so this building stays in the zoo.
        world().objects.add("scenery/building/compost.ai", 3, 3, 4);
        world().rebuildIndex();
        const bool second = exhibit >= 0 && ps.dungCleared(exhibit);
        const double income2 = takeCompost();
        ps.report("compost: dung raked pays $" + cut(income2) + " (none without one: $" + cut(income1) + ")",
                  exhibit >= 0 && first && second && income1 == 0 && income2 == 50);
    }

    void researchDone() {
        Research& research = Research::instance();
        ResearchProgram* project = research.branches.empty() ? nullptr : research.current(research.branches.front());
        bool done = false;
        if (project) {
            // One research tick, at the branch's best funding and with nothing charged for it, finishes a project
            // brought to the brink; the funding level goes back.
            Research::Branch& branch = research.branches.front();
            const int level = branch.fundingLevel;
            // The last position in the list of levels; max turns the -1 of an empty list into 0.
            branch.fundingLevel = std::max(0, static_cast<int>(branch.fundingLevels.size()) - 1);
            // Leaves 0.01 to do, or starts from 0 if the whole cost is less than that.
            project->progress = std::max(0.0f, project->cost - 0.01f);
            const Research::StepResult r = research.advance(3.0f, [](int, double) { return true; });
            branch.fundingLevel = level;
            done = std::find(r.finished.begin(), r.finished.end(), project) != r.finished.end();
            SDL_Log("[PanelShots] research: %s %s, funding levels %zu", project->name.c_str(),
                    done ? "finished" : "not finished", branch.fundingLevels.size());
        }
        hud.openCategory(14, "");
        hud.pressRadio(14, 4181);
        emptyInput();
        ps.shot("zoo_research_done");
        auto* list = dynamic_cast<UiListBox*>(hud.find(4164));
        // project->done is read only when `done` is true, which needs a project, so a null project
        // is never followed. The list must have a row, but its content is not compared.
        ps.report("research done: " + (project ? project->name : std::string("none")) + ", listed",
                  done && project->done && list && !list->rows.empty());
        closePanels();
    }

    // Applies the training program's effect directly, without researching it. The bonuses are
    // compared with fixed values, 30 before and 40 after, so the check also fails if something
    // raised the bonus earlier, or if there is no guide type and both stay 0.
    void guideTraining() {
        const int type = lastTypeOfKind(2);
        const int b0 = type >= 0 ? world().staff.types[size_t(type)].tourBonus : 0;
        for (Research::Branch& b : Research::instance().branches)
            for (Research::Category& c : b.categories)
                for (ResearchProgram& p : c.programs)
                    if ((p.name.find("progex24") != std::string::npos ||
                         p.file.find("progex24") != std::string::npos) &&
                        ps.shell.applyResearch)
                        ps.shell.applyResearch(&p);
        const int b1 = type >= 0 ? world().staff.types[size_t(type)].tourBonus : 0;
        ps.report("Tour guide training: bonus " + std::to_string(b0) + " -> " + std::to_string(b1),
                  b0 == 30 && b1 == 40);
    }
};

} // namespace

// Without a HUD, a world or the stand it returns silently and reports nothing. currentMode is
// changed between the halves, so each half runs under its own heading, and one Buildings object
// serves both.
void runBuildingBlocks(PanelShots& ps, SequenceState& state) {
    if (!ps.hud() || !ps.world || state.hotDogStand < 0)
        return;
    ps.currentMode = "default sequence: buildings, prices and guest panels";
    Buildings b(ps, state);
    b.prices();
    ps.currentMode = "default sequence: concessions, rides, tour guides, litter and compost";
    b.concessions();
}

} // namespace kx1
