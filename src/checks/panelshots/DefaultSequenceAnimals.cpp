// The default sequence's animal block: the Adopt Animals panel and two zebras adopted into the largest exhibit,
// the keeper's advice for a bare grass exhibit; then the zebras walking and eating, the Animal Information and
// Zookeeper Recommendations panels with their opening and closing rules, a zebra sold and one moved, an acacia
// bought, placed and bulldozed, and a wall of the exhibit bulldozed, the loose zebra darted and crated, and the
// wall put back.

#include "checks/panelshots/DefaultSequence.h"
#include "foundation/Extras.h"
#include "foundation/ItemCatalog.h"
#include "foundation/ResourceManager.h"
#include "gamescreen/UiGameScreen.h"
#include "render/Audio.h"
#include "ui/Input.h"
#include "ui/UiButton.h"
#include "ui/UiText.h"
#include "zoo/ZooSim.h"

#include <SDL.h>

#include <cmath>
#include <cstdio>
#include <set>
#include <string>
#include <vector>

namespace kx1 {

namespace {

using Tile = PanelShots::TilePoint;

// One run of the block, with its steps sharing the members below. adoptionReady finds the exhibit
// and its spots, adoptTwo sets the zebra ids, and walls leaves the loose zebra and its wall for
// dartAndCrate and wallBack. Animals are kept by id and looked up again, because a sale or an
// update can take a member away.
class AnimalBlock {
public:
    // Dereferences both the game screen and the world, so the caller must have tested them;
    // runAnimalBlock does.
    AnimalBlock(PanelShots& ps, SequenceState& state) : ps(ps), st(state), hud(*ps.hud()), w(*ps.world) {}

    // The order matters: the sale removes the second zebra, so everything that needs two comes
    // before it, and the first must last until the walls are tested.
    void run() {
        if (adoptionReady()) {
            adoptPanel();
            ghost();
            adoptTwo();
            if (zebra(1) && zebra(2)) {
                advice();
                walking();
                eating();
                animalPanel();
                sell();
                moveZebra();
            }
        }
        // These three find their own exhibit, animal and wall pieces, so they run and report even
        // when no zebra was adopted.
        acacia();
        walls();
        chainLink();
        // `loose` is set only at the end of walls; -1 means no wall came down and there is nothing
        // to catch or rebuild.
        if (loose >= 0) {
            dartAndCrate(loose);
            wallBack(wallEdge, wallType, wallName, loose);
        }
    }

private:
    PanelShots& ps;
    SequenceState& st;
    UiGameScreen& hud;
    World& w;
    int exhibit = -1;
    // Tile corners of the exhibit where a zebra may be put down; add 0.5 for the middle of the
    // tile.
    std::vector<Tile> spots;
    int zebra1 = -1, zebra2 = -1;
    // The clock for animalSteps. It runs on from walking into eating and is never set back, so
    // animal times do not jump.
    double animalTime = 0;
    // The zebra whose wall was bulldozed, and the wall to put back.
    int loose = -1;
    // Holds a real edge only while `loose` is 0 or more.
    Fences::Edge wallEdge{};
    int wallType = -1;
    std::string wallName;

    ZooSim* sim() { return ps.shell.zooSim ? ps.shell.zooSim() : nullptr; }
    // Without a simulation the cash reads 0 before and after, so a price row fails instead of
    // using a null pointer.
    double cash() { return sim() ? sim()->cash : 0; }
    // The world's mouse calls only return a result; steps that expect a click to change the cash
    // hand it to the shell through here.
    void handle(const World::ToolResult& r) {
        if (ps.shell.handleToolResult)
            ps.shell.handleToolResult(r, ps.resources);
    }
    // World and shell each keep a mouse position. Both are told, so that a picture drawn by one
    // does not show the cursor where the other left it.
    void cursor(int x, int y) {
        w.mouseMove(x, y);
        if (ps.shell.setLastMouse)
            ps.shell.setLastMouse(x, y);
    }
    // An input pass with no events, which lets panels react to a change before they are examined.
    void uiTick() { hud.input(std::vector<Input>{}); }
    void pressEnter() { ps.pressEnter(); }
    // Null once the animal is gone, so test it after every update. Any number but 1 means the
    // second zebra.
    Animals::Member* zebra(int which) { return w.animals.member(which == 1 ? zebra1 : zebra2); }
    // A missing element and one that holds no text both give an empty string, so a comparison
    // fails quietly.
    static std::string text(const UiElement* e) {
        const UiText* t = dynamic_cast<const UiText*>(e);
        return t ? t->text : std::string();
    }
    // Moves the animals alone, in steps of 0.1 s: 600 steps are a minute. Staff and guests stand
    // still, unlike in worldSteps.
    void animalSteps(int n) {
        for (int i = 0; i < n; ++i) {
            animalTime += 0.1;
            w.animals.update(0.1f, animalTime, w.map, w.fenceAnswers);
        }
    }
    void worldSteps(int n) {
        for (int i = 0; i < n; ++i)
            w.update(nullptr, 0.1f, -1);
    }
    World::ScreenPoint spotPoint(Tile t) const { return ps.tileToScreenMean(t.x, t.y); }
    static std::string rounded(double v) { return std::to_string(std::lround(v)); }

    // The named, non-tank exhibit with the most tiles; the first of equal size.
    const Fences::Exhibit* largestExhibit() const {
        const Fences::Exhibit* best = nullptr;
        for (const Fences::Exhibit& e : w.fences.exhibits)
            if (!e.isTank && !e.name.empty() && (!best || e.tiles.size() > best->tiles.size()))
                best = &e;
        return best;
    }

    // Collects the spots and reports whether there are at least three. The later steps rely on
    // that: the first, second, middle and last spots are all used.
    bool adoptionReady() {
        const Fences::Exhibit* e = largestExhibit();
        if (e && st.zebraType >= 0) {
            exhibit = e->id;
            // canPlace answers 0 when nothing speaks against the place, and it is asked for the
            // middle of each tile.
            for (const auto& [x, y] : e->tiles)
                if (w.animals.canPlace(st.zebraType, x + 0.5, y + 0.5, w.map, w.fenceAnswers, 4, false) == 0)
                    spots.push_back({x, y});
        }
        ps.report("an exhibit to put animals in", spots.size() >= 3);
        // Written before the early return, so later blocks get the exhibit and spots even if no
        // zebra can be adopted.
        st.animalExhibit = exhibit;
        st.animalSpots = spots;
        if (st.zebraType < 0 || spots.size() < 3)
            return false;
        w.centerOn(spots[0].x + 0.5f, spots[0].y + 0.5f);
        return true;
    }

    // Ends on the male button, so whoever calls this holds a male zebra, whatever tab or animal
    // was chosen before.
    void pickZebra() {
        hud.openCategory(3, "animals");
        hud.selectListEntry(3, "animals/zebra.ai");
        ps.click(2000);
    }

    void adoptPanel() {
        // A filter starts the list at its first animal again.
        hud.openCategory(3, "animals");
        // Setting the filter puts the list at its start, which makes the selection read next the
        // true first entry.
        hud.setFilter(3, 0);
        const std::string first = hud.listSelection(3);
        const ItemCatalog* catalog = ItemCatalog::instance();
        // Another entry has to be taken first; if the list never left its first animal, the row
        // would prove nothing. Entries the list refuses are passed over.
        bool other = false;
        if (catalog)
            for (const ItemCatalog::Item* i : catalog->sorted("animals", true))
                if (i->file != first && hud.selectListEntry(3, i->file)) {
                    other = true;
                    break;
                }
        hud.setFilter(3, 1);
        hud.setFilter(3, 0);
        ps.report("Adopt Animals: choosing a filter starts its list at the first animal again",
                  !first.empty() && other && hud.listSelection(3) == first);

        pickZebra();
        // Starts as true, so the row's "not female" can only come from the call.
        bool female = true;
        const std::string held = hud.animalToAdopt(female);
        ps.report("the male button takes the zebra", held == "animals/zebra.ai" && !female);
        plaque();

        if (hud.find(2076)) {
            hud.openCategory(3, "showtoys");
            const std::string a = text(hud.find(2023));
            hud.openCategory(3, "shelters");
            const std::string b = text(hud.find(2023));
            ps.report("Adopt Animals: the tabs' titles (\"" + a + "\", \"" + b + "\")",
                      ps.resources && a == ps.resources->getString(2077) && b == ps.resources->getString(6207));
        }
        hud.openCategory(3, "animals");
        // The filter is set on the animal panel, but the answer is read from panel 10: the keeper
        // must vanish there and be back once the filter is 0 again.
        hud.setFilter(3, 2);
        const bool hiddenByFilter = !hud.selectListEntry(10, "staff/keeper.ai");
        hud.setFilter(3, 0);
        ps.report("the content filter is shared by the panels (0x4e4c4d)",
                  hiddenByFilter && hud.selectListEntry(10, "staff/keeper.ai"));

        pickZebra();
        const ItemCatalog::Item* item = catalog ? catalog->find("animals/zebra.ai") : nullptr;
        // Only a cost of 1000 or more could show a comma. The first such animal that the list
        // accepts is used, and 1200 would have to read "$1200".
        const ItemCatalog::Item* dear = nullptr;
        if (catalog)
            for (const ItemCatalog::Item* i : catalog->sorted("animals", false))
                if (i->file.starts_with("animals/") && i->cost >= 1000 && hud.selectListEntry(3, i->file)) {
                    dear = i;
                    break;
                }
        const std::string cost = text(hud.find(2014));
        ps.report("an animal's cost shown without a thousands comma (" + cost + ")",
                  dear && cost == "$" + std::to_string(dear->cost));

        pickZebra();
        // Leaves for another tab and comes back with no new pick, so the name shown can only be
        // the remembered one.
        hud.openCategory(3, "shelters");
        hud.openCategory(3, "animals");
        const UiElement* name = hud.find(2043);
        const std::string shown = dynamic_cast<const UiText*>(name) ? text(name) : "?";
        ps.report("a tab picks its last pick again (" + shown + ")", item && shown == item->name);
    }

    UiButton* button(int id) const { return dynamic_cast<UiButton*>(hud.find(id)); }
    bool shown(int id) const { return hud.find(id) && !ps.isHidden(id); }

    // The info plaque of the animal held: it opens from its button, follows the picks, and a tab, its button and
    // closing every panel shut it; with nothing held its button greys.
    void plaque() {
        const ItemCatalog* catalog = ItemCatalog::instance();
        const ItemCatalog::Item* item = catalog ? catalog->find("animals/zebra.ai") : nullptr;
        // Each condition becomes one digit of the report line, so a failed row tells which step
        // broke. A full pass reads "11oaj11111".
        auto bit = [](bool b) { return b ? "1" : "0"; };
        UiButton* b = button(2050);
        const bool b1 = b && !b->isDisabled() && !b->isSelected();
        ps.click(2050);
        uiTick();
        ps.shot("adopt_plaque");
        // The button is fetched again after each change and tested for null before use, so a
        // missing one fails the step.
        b = button(2050);
        const UiButton* more = button(25011);
        const bool b2 = hud.isPanelOpen(27) && b && b->isSelected() && item && text(hud.find(25001)) == item->name &&
                        text(hud.find(25003)).size() >= 41 && !shown(25055) && !shown(25098) && more &&
                        more->isDisabled() && !shown(2082);
        // A small letter is a pass and a capital a failure. An animal that cannot be picked adds
        // no letter, so a zoo without it does not fail the row.
        std::string letters;
        if (ps.selectBuyItem("animals/orca.ai"))
            letters += hud.listSelection(3) == "animals/orca.ai" && shown(25098) && shown(25099) ? "o" : "O";
        if (ps.selectBuyItem("animals/allo.ai")) {
            const std::string note = text(hud.find(25055));
            letters += hud.listSelection(3) == "animals/allo.ai" && shown(25055) && !note.empty() && shown(2082) &&
                               text(hud.find(2082)) == note
                           ? "a"
                           : "A";
        }
        if (ps.selectBuyItem("animals/jellyfsh.ai"))
            letters += hud.listSelection(3) == "animals/jellyfsh.ai" && !shown(25098) ? "j" : "J";
        ps.shot("adopt_plaque_follow");
        // Passes when no capital was written and the plaque stayed open through all the picks.
        const bool b3 = letters.find_first_of("OAJ") == std::string::npos && hud.isPanelOpen(27);
        hud.openCategory(3, "shelters");
        uiTick();
        b = button(2050);
        const bool b4 = !hud.isPanelOpen(27) && !(b && b->isSelected());
        // The tab has just shut the plaque, so it is opened again here; the next click on the same
        // button must then close it.
        pickZebra();
        ps.click(2050);
        uiTick();
        const bool b5 = hud.isPanelOpen(27) && hud.listSelection(3) == "animals/zebra.ai";
        ps.click(2050);
        uiTick();
        b = button(2050);
        const bool b6 = !hud.isPanelOpen(27) && !(b && b->isSelected());
        // Opened once more first, since closing every panel proves nothing about a plaque that is
        // already shut.
        ps.click(2050);
        hud.openCategory(0, "");
        uiTick();
        const bool b7 = !hud.isPanelOpen(27);
        hud.openCategory(3, "animals");
        // With the selection dropped the hand is empty: the button must be grey and animalToAdopt
        // must give no name.
        hud.dropSelection();
        uiTick();
        b = button(2050);
        bool female = false;
        const bool b8 = b && b->isDisabled() && hud.animalToAdopt(female).empty();
        ps.report(std::string("Adopt Animals: the info plaque for the animal held, follows picks, shut by a tab, the "
                              "button and closing (#283; ") +
                      bit(b1) + bit(b2) + letters + bit(b4) + bit(b5) + bit(b6) + bit(b7) + bit(b8) + ")",
                  b1 && b2 && b3 && b4 && b5 && b6 && b7 && b8);
    }

    // The first tile off the exhibit, in widening rows above the first spot.
    Tile offExhibit() const {
        // Row r lies r tiles above the spot and is 2r + 1 wide: 3 tiles, then 5, up to 23. Places
        // off the map are passed over.
        for (int r = 1; r <= 11; ++r)
            for (int dx = -r; dx <= r; ++dx) {
                const int x = spots[0].x + dx, y = spots[0].y - r;
                if (w.map.tile(x, y) && w.fences.exhibitAt(x, y) < 0)
                    return {x, y};
            }
        // Nothing free was found; ghost takes a negative x as that answer and fails its row.
        return {};
    }

    void ghost() {
        pickZebra();
        // Selects a male, and this selection stays in force after ghost ends: the first click of
        // adoptTwo uses it.
        w.selectAnimal(st.zebraType, 0, 4);
        const Tile off = offExhibit();
        if (off.x >= 0) {
            const World::ScreenPoint p = spotPoint(off);
            cursor(p.x, p.y);
            ps.shot("animal_ghost_red");
            ps.report("off the exhibit: red, $0", w.animals.preview.verdict != 0 && w.dragCost == 0);
            const double before = cash();
            // The result is examined here and not handed to the shell. A refused click must carry
            // message 10108 and no cost, and leave the cash as it was.
            const World::ToolResult r = w.mouseDown(p.x, p.y);
            ps.report("off the exhibit: the original's message",
                      r.statusText == 10108 && r.cost == 0 && std::lround(before) == std::lround(cash()));
        } else {
            ps.report("off the exhibit: red, $0", false);
        }
        // The same ghost over a free spot: verdict 0 with the price shown. The mouse is not
        // pressed, so adoptTwo still starts with an empty exhibit.
        const World::ScreenPoint p = spotPoint(spots[0]);
        cursor(p.x, p.y);
        ps.shot("animal_ghost_green");
        ps.report("over the exhibit: green, -$800", w.animals.preview.verdict == 0 && w.dragCost == 800);
    }

    void adoptTwo() {
        // Taken before both purchases, so the difference must be twice the ghost's price: 2 x 800
        // = 1600.
        const double before = cash();
        World::ScreenPoint p = spotPoint(spots[0]);
        cursor(p.x, p.y);
        handle(w.mouseDown(p.x, p.y));
        // Switches to a female for the second click; the names row depends on the male being
        // bought first.
        w.selectAnimal(st.zebraType, 1, 4);
        // With three or more spots the middle index is at least 1, so the second zebra never lands
        // on the first one's tile.
        p = spotPoint(spots[spots.size() / 2]);
        cursor(p.x, p.y);
        handle(w.mouseDown(p.x, p.y));
        // Type -1 lets go of the adoption tool, so later clicks buy nothing.
        w.selectAnimal(-1, 0, 4);
        hud.statusText.clear();
        hud.openCategory(0, "");
        const long spent = std::lround(before - cash());
        ps.report("two zebras adopted, $" + std::to_string(spent) + " paid",
                  w.animals.members.size() == 2 && spent == 1600);
        // Taken by position in the list, which works because the row above expects these two to be
        // the only animals in the zoo.
        zebra1 = w.animals.members.size() > 0 ? w.animals.members[0].id : -1;
        zebra2 = w.animals.members.size() > 1 ? w.animals.members[1].id : -1;
        st.zebra1 = zebra1;
        st.zebra2 = zebra2;
        const Animals::Member* a = zebra(1);
        const Animals::Member* b = zebra(2);
        ps.report("named " + (a ? a->name : "?") + ", " + (b ? b->name : "?"),
                  a && b && a->name == "Plains Zebra 1" && !a->female && b->name == "Plains Zebra 2" && b->female);
        ps.shot("animals_adopted");
    }

    // Turns the exhibit into flat bare grass, compares the suitability and the advice texts with
    // fixed ones, and puts the tiles back. The fixed values hold only for two zebras on such
    // ground.
    void advice() {
        const Fences::Exhibit* e = w.fences.exhibit(exhibit);
        if (!e)
            return;
        // An object standing in the exhibit would change the figures. The rows then pass without a
        // verdict, which is what "|| !bare" does below.
        bool bare = true;
        for (const PlacedObjects::Object& o : w.objects.objects)
            if (e->tiles.count({int(std::floor(o.x)), int(std::floor(o.y))}))
                bare = false;
        w.piles.removeKind(exhibit, 0);
        w.piles.removeKind(exhibit, 1);
        // Whole tiles are copied, terrain, edges and heights alike, so the way back is a plain
        // assignment.
        std::vector<std::pair<Tile, WorldMap::Tile>> saved;
        int lowest = INT32_MAX;
        for (const auto& [x, y] : e->tiles)
            if (const WorldMap::Tile* t = w.map.tile(x, y)) {
                saved.push_back({{x, y}, *t});
                for (int c : t->corner)
                    lowest = std::min(lowest, c);
            }
        for (auto& [tile, old] : saved) {
            WorldMap::Tile* t = w.map.tile(tile.x, tile.y);
            t->terrain = 0;
            t->edges = 0;
            // All corners go to the lowest one found, so a tile with corners 2 and 3 becomes flat
            // at 2 and no slope is left in the exhibit.
            t->height = lowest;
            t->corner = {lowest, lowest, lowest, lowest};
        }
        w.map.touch();
        // The ground was changed behind the animals' backs; they are marked so that the
        // suitability is worked out for the new tiles.
        w.animals.markDirty(-1);
        const int s = w.animals.suitability(zebra1, w.map, w.fenceAnswers);
        ps.report("bare grass exhibit, two zebras: suitability " + std::to_string(s), s == 48 || !bare);

        std::vector<Animals::Advice> a, b;
        {
            // The guard puts the player's setting back at the end of the block; the same animal is
            // asked first with short advice, then with full.
            ValueGuard<bool> full(ExtraFlags::suitabilityadvice, false);
            w.animals.advice(a, zebra1, w.map, w.fenceAnswers);
            ExtraFlags::suitabilityadvice = true;
            w.animals.advice(b, zebra1, w.map, w.fenceAnswers);
        }
        const std::string z = "Plains Zebra 1";
        // The order counts, because `same` compares entry by entry. The flag says whether the line
        // is urgent.
        std::vector<std::pair<std::string, bool>> expected = {
            {"There is too much grass terrain in the exhibit for " + z + ".", true},
            {"There is not enough savannah grass terrain in the exhibit for " + z + ".", true},
            {"More animals of the same type would make " + z + " happier.", false},
            {z + " needs more foliage in its exhibit to keep it happy.", false},
            {z + " would be happier with more rocks in the exhibit.", false},
            {"There is not enough fresh water in the exhibit for " + z + ".", false},
            {"There are not enough shelters in this exhibit.", false}};
        // Two zebras share the tiles, in whole numbers: 9 tiles give 4 each, so a density of 5
        // brings the "not big enough" line. It belongs between foliage and rocks, index 4.
        const int density = w.animals.types[size_t(st.zebraType)].canimaldensity;
        if (int(e->tiles.size()) / 2 < density)
            expected.insert(expected.begin() + 4,
                            {"The exhibit is not big enough for the number of animals it currently holds.", false});
        std::string line;
        for (const Animals::Advice& x : a)
            line += (x.urgent ? "[red] " : "") + x.text + " | ";
        SDL_Log("[Animals] advice: %s", line.c_str());
        auto same = [](const std::vector<Animals::Advice>& got, const std::vector<std::pair<std::string, bool>>& want) {
            if (got.size() != want.size())
                return false;
            for (size_t i = 0; i < got.size(); ++i)
                if (got[i].text != want[i].first || got[i].urgent != want[i].second)
                    return false;
            return true;
        };
        ps.report("and the original's recommendations", same(a, expected) || !bare);
        // Added only after the short list was compared, as the full advice differs from it by this
        // one line at the front.
        expected.insert(expected.begin(),
                        {"There are not enough native objects in the exhibit to make " + z + " happy.", true});
        ps.report("and with Full exhibit advice, the missing native objects first", same(b, expected) || !bare);
        // Puts every saved tile back; map and animals are then told again, or they would go on
        // judging the bare grass.
        for (auto& [tile, old] : saved)
            *w.map.tile(tile.x, tile.y) = old;
        w.map.touch();
        w.animals.markDirty(-1);
    }

    void walking() {
        Animals::Member* z = zebra(1);
        z->happiness = 100;
        // Adds up the length of every step, so a zebra that walks in a circle and ends where it
        // began still counts as walking.
        float travelled = 0;
        std::set<std::string> played;
        for (int i = 0; i < 600; ++i) {
            z = zebra(1);
            if (!z)
                break;
            const float px = z->x, py = z->y;
            animalSteps(1);
            z = zebra(1);
            if (!z)
                break;
            travelled += std::hypot(z->x - px, z->y - py);
            // A set, so repeats do not count: three different animations are needed within the
            // minute.
            played.insert(z->animation);
            if (i == 300)
                ps.shot("animals_walking");
        }
        std::string names;
        for (const std::string& n : played)
            names += n + " ";
        SDL_Log("[Animals] zebra 1 played: %s, travelled %.1f tiles", names.c_str(), travelled);
        ps.report("zebras walk about (" + std::to_string(travelled).substr(0, 4) + " tiles)", travelled > 2.0f);
        ps.report("and play their animations: " + names, played.size() >= 3);
    }

    void eating() {
        Animals::Member* z = zebra(1);
        if (!z)
            return;
        z->hunger = 90;
        // The food goes on the last spot, so that the zebra normally has to find its way there.
        const Tile last = spots.back();
        w.piles.addFood(exhibit, last.x + 0.5f, last.y + 0.5f, 2, "herbchow");
        const float before = w.piles.foodIn(exhibit);
        // A changed meal time is the sign that it ate. The loop stops there, or gives up after 900
        // steps, 90 s.
        const double meal = z->lastMeal;
        bool shot = false;
        for (int i = 0; i < 900; ++i) {
            z = zebra(1);
            if (!z || z->lastMeal != meal)
                break;
            animalSteps(1);
            z = zebra(1);
            // One picture, at the first step on which it is seen eating.
            if (z && !shot && z->animation == "eat") {
                shot = true;
                w.centerOnAnimal(zebra1);
                ps.shot("animal_eating");
            }
        }
        z = zebra(1);
        const float after = w.piles.foodIn(exhibit);
        ps.report("hungry, it eats the food put down (food " + rounded(before) + " -> " + rounded(after) + ")",
                  z && z->lastMeal != meal && after < before && z->hunger < 90);
    }

    void animalPanel() {
        hud.showAnimal(zebra1);
        w.centerOnAnimal(zebra1);
        ps.shot("animal_panel");
        ps.report("Animal Information open", hud.isPanelOpen(6) && hud.shownAnimal == zebra1);
        // Borrows the egg flag for a moment: all three bars must read 100. The old flag is put
        // back and the panel refreshed before anything else reads it.
        if (Animals::Member* z = zebra(1)) {
            const bool egg = z->egg;
            z->egg = true;
            hud.refreshAnimal();
            const bool full =
                hud.animalBarValue(3104) == 100 && hud.animalBarValue(3108) == 100 && hud.animalBarValue(3110) == 100;
            z->egg = egg;
            hud.refreshAnimal();
            ps.report("an egg's Animal Information shows full happiness, food and suitability (0x4673b5)", full);
        }
        exhibitBarColours();
        ps.click(3164);
        ps.shot("animal_panel_general");
        ps.click(3162);
        ps.click(3122);
        ps.shot("animal_advice");
        ps.report("Zookeeper Recommendations open", hud.isPanelOpen(28));
        // Button 3122 opens and shuts in turn. The picture above had the panel open, this click
        // closes it and the next opens it again for the list checks.
        ps.click(3122);
        const bool shut = !hud.isPanelOpen(28) && hud.isPanelOpen(6);
        ps.click(3122);
        ps.report("Zookeeper Recommendations clicked again close (0x48330d), and open again",
                  shut && hud.isPanelOpen(28));
        bottomLists();
        // The Staff List has just shut the recommendations, so they are opened again; otherwise
        // the first ESC would close Animal Information.
        ps.click(3122);
        const bool first = hud.closeTopmost() && !hud.isPanelOpen(28) && hud.isPanelOpen(6);
        const bool second = hud.closeTopmost() && !hud.isPanelOpen(6);
        ps.report("ESC closes the recommendations, then Animal Information", first && second);
        hud.openCategory(0, "");
        // The answer must be false here: it tells the caller that ESC is free for the game menu.
        ps.report("with nothing open ESC has nothing to close (the game menu opens)", !hud.closeTopmost());
    }

    // The exhibit bar's colour step under the species' own limits: red above them, yellow between, green at
    // no limit; the limits are put back.
    void exhibitBarColours() {
        const Animals::Member* z = zebra(1);
        if (!z || z->type < 0 || size_t(z->type) >= w.animals.types.size())
            return;
        // The limits belong to the species, so while they are changed they hold for every zebra,
        // not just this one.
        Animals::Type& type = w.animals.types[size_t(z->type)];
        const int v = hud.animalBarValue(3110);
        int steps[3] = {};
        {
            const ValueGuard<int> preference(type.chabitatpreference);
            const ValueGuard<int> percent(type.cpcthabitat);
            // Preference and percentage for each try. With a bar of 48: 101 and 100 are both above
            // it, 49 and 1 lie on either side, and 0 and 0 are below. The steps expected are 0, 1
            // and 2.
            const int limits[3][2] = {{101, 100}, {v + 1, 1}, {0, 0}};
            for (int i = 0; i < 3; ++i) {
                type.chabitatpreference = limits[i][0];
                type.cpcthabitat = limits[i][1];
                hud.refreshAnimal();
                steps[i] = hud.animalBarStep(3110);
            }
        }
        // Outside the guards' block on purpose: the limits are back by now, so the panel is drawn
        // with the real ones.
        hud.refreshAnimal();
        ps.report("the exhibit bar is red, yellow or green by the animal's own limits (0x4673b5: " + std::to_string(v) +
                      " " + std::to_string(steps[0]) + std::to_string(steps[1]) + std::to_string(steps[2]) + ")",
                  v >= 0 && steps[0] == 0 && steps[1] == 1 && steps[2] == 2);
    }

    // Zoo Status gives way to a bottom list; the Staff List shuts the Recommendations too, the Animal List not.
    void bottomLists() {
        // Smart stacking is switched off for this step, as the closing rules are tested without
        // it; the guard restores it.
        const ValueGuard<bool> stack(ExtraFlags::smartstack, false);
        hud.setPanel(14, true);
        hud.setPanel(16, true);
        // The caller must have the recommendations and Animal Information open, or this first test
        // cannot hold.
        const bool c1 = hud.isPanelOpen(28) && !hud.isPanelOpen(14) && hud.isPanelOpen(6);
        hud.setPanel(16, false);
        // Zoo Status was shut by the first list, so it is opened again to give the second one
        // something to shut.
        hud.setPanel(14, true);
        hud.setPanel(31, true);
        const bool c2 = !hud.isPanelOpen(28) && !hud.isPanelOpen(14) && hud.isPanelOpen(6);
        hud.setPanel(31, false);
        ps.report(std::string("a bottom list shuts Zoo Status; the Staff List the Recommendations too, the Animal List "
                              "not (0x469fc4, 0x469627; ") +
                      (c1 ? "1" : "0") + (c2 ? "1" : "0") + ")",
                  c1 && c2);
    }

    void sell() {
        hud.showAnimal(zebra1);
        ZooSim* z = sim();
        const Animals::Member* b = zebra(2);
        if (!z || !b)
            return;
        // Asked before the sale, because afterwards there is no animal to value.
        const double value = w.animals.sellValue(zebra2);
        const int month = z->currentMonth();
        // Reads a category of the month found above, or 0 when that month has no entry, so both
        // readings use the same month.
        auto amount = [&](int category) {
            return month >= 0 && size_t(month) < z->months.size() ? z->months[size_t(month)].amounts[category] : 0.0;
        };
        const double before = cash(), recycling = amount(5), purchases = amount(7);
        hud.showAnimal(zebra2);
        ps.click(3111);
        ps.shot("animal_sell_ask");
        // The sell button only asks; Enter is the answer that makes the sale.
        pressEnter();
        char v[64];
        std::snprintf(v, sizeof v, "%f", value);
        ps.report(std::string("sold for $") + v, !zebra(2) && std::fabs(cash() - before - value) < 0.01);
        // The income must appear in category 5, within a cent, while category 7 must not have
        // moved at all.
        ps.report("the sale on Recycling Benefit, not Animal Purchases",
                  std::fabs(amount(5) - recycling - value) < 0.01 && amount(7) == purchases);
    }

    void moveZebra() {
        if (spots.size() < 2)
            return;
        w.pickUpAnimal(zebra1);
        const World::ScreenPoint p = spotPoint(spots[1]);
        cursor(p.x, p.y);
        w.mouseDown(p.x, p.y);
        const Animals::Member* z = zebra(1);
        // No animal may be held any more, and the zebra must be within 0.6 of the tile's middle on
        // both axes, which leaves it room for a small step.
        ps.report("moved to another spot", z && w.animals.held < 0 && std::fabs(z->x - (spots[1].x + 0.5f)) < 0.6f &&
                                               std::fabs(z->y - (spots[1].y + 0.5f)) < 0.6f);
        hud.openCategory(0, "");
    }

    // Buys a tree through the ordinary tool and clicks, checks the price shown against the price
    // paid, then follows the zebra's reaction and the refund.
    void acacia() {
        const Fences::Exhibit* e = largestExhibit();
        const ItemCatalog* catalog = ItemCatalog::instance();
        const ItemCatalog::Item* tree = nullptr;
        if (catalog)
            for (const ItemCatalog::Item* i : catalog->sorted("foliage", false))
                if (i->file.find("acacia") != std::string::npos) {
                    tree = i;
                    break;
                }
        ps.report("an acacia to buy", e && tree);
        if (!e || !tree)
            return;
        const size_t count = w.objects.objects.size();
        w.selectObject(tree->file, tree->cost, 0);
        // Takes the first tile where the tree fits. With none, x stays negative and the placing,
        // the face and the refund are all skipped.
        Tile place;
        for (const auto& [x, y] : e->tiles)
            if (w.objectFit(tree->file, x + 0.5, y + 0.5, 4) == 0) {
                place = {x, y};
                break;
            }
        bool placed = false;
        if (place.x >= 0) {
            w.centerOn(place.x + 0.5f, place.y + 0.5f);
            // The ground height goes into the screen position; without it the pointer would miss
            // the tile on raised ground.
            const WorldMap::Tile* t = w.map.tile(place.x, place.y);
            const World::ScreenPoint p = w.worldToScreen(place.x + 0.5f, place.y + 0.5f, t ? float(t->corner[0]) : 0);
            cursor(p.x, p.y);
            ps.shot("object_ghost");
            // Read before the click: once the tree stands, the ghost turns red on the same place
            // and shows 0.
            const int shown = w.dragCost;
            const double before = cash();
            handle(w.mouseDown(p.x, p.y));
            handle(w.mouseUp(p.x, p.y));
            const long spent = std::lround(before - cash());
            placed = w.objects.objects.size() == count + 1;
            ps.report("acacia placed for $" + std::to_string(spent) + " (shown " + std::to_string(shown) + ")",
                      placed && spent == tree->cost && shown == tree->cost);
            // Called straight after the placing, before any other update, because the face and its
            // sound last only a short time.
            face(e->id, place);
            cursor(p.x, p.y);
            ps.shot("object_placed_ghost_red");
            ps.report("where it stands now: red, $0", w.dragCost == 0);
        }
        // An empty name lets go of the tool, so the bulldozer below starts with nothing in hand.
        w.selectObject("", 0, 0);
        w.clearPlacement();
        ps.shot("object_placed");
        if (placed)
            bulldozeAcacia(tree->cost);
    }

    void face(int id, Tile place) {
        // Takes the last animal of this exhibit in list order. With none, the rows pass, since
        // there is nobody to react.
        const Animals::Member* z = nullptr;
        for (const Animals::Member& m : w.animals.members)
            if (m.exhibit == id)
                z = &m;
        const int zid = z ? z->id : -1;
        // Face and sound are noted before the steps that follow, which use up the time they last.
        const bool hasFace = z && !z->reactionMarks.empty();
        const bool sound = Audio::isPlaying(-1);
        w.centerOn(place.x + 0.5f, place.y + 0.5f);
        if (zid >= 0)
            for (int i = 0; i < 4; ++i)
                w.animals.update(0.1f, 100.0, w.map, w.fenceAnswers);
        ps.shot("object_face");
        z = w.animals.member(zid);
        SDL_Log("[Animals] face after the acacia: %s", !hasFace || !z || z->reactionMarks.empty() ? "none"
                                                       : z->reactionMarks[0].kind == 1            ? "smile"
                                                                                                  : "frown");
        ps.report("placing it: the zebra smiles or frowns, with its sound", zid < 0 || (hasFace && sound));
        if (zid >= 0) {
            // Fifteen more steps after the first four make 1.9 s in all, past the face's 1.25 s.
            for (int i = 0; i < 15; ++i)
                w.animals.update(0.1f, 100.0, w.map, w.fenceAnswers);
            z = w.animals.member(zid);
            ps.report("the face goes after 1.25 s", !z || z->reactionMarks.empty());
        }
    }

    void bulldozeAcacia(int cost) {
        const size_t n = w.objects.objects.size();
        // The tree was the last object added, so it is at the end of the list. The reference is
        // used only before the click that removes it.
        const PlacedObjects::Object& o = w.objects.objects.back();
        const WorldMap::Tile* t = w.map.tile(int(std::floor(o.x)), int(std::floor(o.y)));
        World::ScreenPoint p = w.worldToScreen(o.x, o.y, t ? float(t->corner[0]) : 0);
        // 20 pixels up from the foot of the tree, so that the pointer rests on its picture.
        p.y -= 20;
        w.setBulldozer(true);
        cursor(p.x, p.y);
        ps.shot("object_bulldoze_hover");
        const double before = cash();
        handle(w.mouseDown(p.x, p.y));
        handle(w.mouseUp(p.x, p.y));
        w.setBulldozer(false);
        // Four fifths come back, cut to whole dollars: a cost of 155 gives 1240 / 10 = 124.
        const long back = std::lround(cash() - before);
        ps.report("bulldozing the acacia in the exhibit: gone, $" + std::to_string(back) + " back",
                  w.objects.objects.size() + 1 == n && back == cost * 8 / 10);
    }

    void walls() {
        // Takes the first animal in the zoo rather than the remembered zebra, so the step also
        // works when the adoption was skipped.
        const Animals::Member* first = w.animals.members.empty() ? nullptr : &w.animals.members[0];
        const Fences::Exhibit* home = first ? w.fences.exhibit(first->exhibit) : nullptr;
        ps.report("a zebra in an exhibit to test walls with", home != nullptr);
        if (!home)
            return;
        // Ids and name are copied now, because the exhibit disappears with its wall and `home`
        // must not be used after that.
        const int wid = home->id, zid = first->id;
        const std::string name = home->name;
        Fences::Edge edge{};
        int type = -1;
        // Keeps the last plain wall piece of the exhibit; gates and tank walls are left out.
        for (const auto& [e, piece] : w.fences.pieces)
            if (!piece.isGate && piece.tank < 0 && w.fences.exhibitOf(e) == wid) {
                edge = e;
                type = piece.type;
            }
        ps.report("a wall piece of it", type >= 0);
        if (type < 0)
            return;

        const WorldMap::Tile* t = w.map.tile(edge.x, edge.y);
        const float h = t ? t->corner[0] + 0.6f : 0.0f;
        // The middle of the edge: side 1 runs along x, so edge (10, 20) gives (10.5, 20), while
        // side 0 runs along y and gives (10, 20.5).
        const float mx = edge.side ? edge.x + 0.5f : float(edge.x), my = edge.side ? float(edge.y) : edge.y + 0.5f;
        w.centerOn(mx, my);
        w.setBulldozer(true);
        const World::ScreenPoint p = w.worldToScreen(mx, my, h);
        cursor(p.x, p.y);
        Fences::Edge under{};
        // Makes sure the pointer meets this very edge; a neighbouring wall would also raise the
        // question but spoil the checks on `edge`.
        const bool picked = w.fenceEdgeAt(p.x, p.y, under) && under == edge;
        handle(w.mouseDown(p.x, p.y));
        handle(w.mouseUp(p.x, p.y));
        ps.shot("wall_delete_ask");
        ps.report("bulldozing its wall asks first (animals would escape)", picked && hud.dialogOpen());
        // The click has only asked so far. Cash is read before Enter, which takes the wall down
        // and pays the refund.
        const double before = cash();
        pressEnter();
        w.setBulldozer(false);
        const bool gone = !w.fences.at(edge) && !w.fences.exhibit(wid);
        // With the exhibit gone, no gate may be left that belongs to no exhibit, apart from tank
        // pieces.
        bool gateLeft = false;
        for (const auto& [e, piece] : w.fences.pieces)
            if (piece.isGate && piece.tank < 0 && w.fences.exhibitOf(e) < 0)
                gateLeft = true;
        // Half a second of the whole world, so the zebra is seen as escaped before it is tested.
        worldSteps(5);
        ps.shot("wall_deleted");
        ps.report("Yes: the wall gone, $" + rounded(cash() - before) + " back, the exhibit with it",
                  gone && cash() > before);
        ps.report("its gate is a plain fence piece again", !gateLeft);
        const Animals::Member* z = w.animals.member(zid);
        ps.report("the zebra is loose", z && z->escaped && z->exhibit < 0);

        // Set last, when every early return is behind: this is what tells run to catch the zebra
        // and rebuild the wall.
        loose = zid;
        wallEdge = edge;
        wallType = type;
        wallName = name;
    }

    void chainLink() {
        const int chain = w.fences.typeIndex("chainlnk");
        const Fences::Edge* found = nullptr;
        // Keeps the last standing chain-link piece. `found` points into the list, which nothing
        // changes before it is used, and it is tested first in the row below.
        for (const auto& [e, piece] : w.fences.pieces)
            if (piece.type == chain && !piece.isGate && piece.tank < 0 && piece.life != 0)
                found = &e;
        ps.report("chain link: an elephant can't get out, a climber can",
                  found && !w.fences.passable(*found, false, true, 76, 0) &&
                      w.fences.passable(*found, true, false, 0, 0));
    }

    void dartAndCrate(int zid) {
        // Staff of kind 0 are set down beside the zebra, so the wait is for the darting and not
        // for a long walk.
        if (const Animals::Member* z = w.animals.member(zid))
            for (Staff::Member& m : w.staff.members)
                if (m.type >= 0 && size_t(m.type) < w.staff.types.size() && w.staff.types[size_t(m.type)].kind == 0)
                    w.staff.moveTo(m.id, z->x + 0.2f, z->y + 0.2f);
        // Either sign will do: the zebra seen tranquilised after a step, or a catcher seen in its
        // "fire" animation.
        bool darted = false, fired = false;
        // Gives up after 1800 steps, three minutes, and stops early once the zebra is crated or
        // gone.
        for (int i = 0; i < 1800; ++i) {
            const Animals::Member* z = w.animals.member(zid);
            if (!z || z->crated)
                break;
            w.update(nullptr, 0.1f, -1);
            z = w.animals.member(zid);
            if (z && z->tranquilised)
                darted = true;
            const Staff::Member* shooter = nullptr;
            // The member out to catch an animal (its task), the last such in list order.
            for (const Staff::Member& m : w.staff.members)
                if (m.task == Staff::Catch)
                    shooter = &m;
            if (shooter && shooter->anim == "fire" && !fired) {
                fired = true;
                w.centerOnAnimal(zid);
                ps.shot("keeper_darting");
            }
        }
        w.centerOnAnimal(zid);
        ps.shot("zebra_crated");
        const Animals::Member* z = w.animals.member(zid);
        ps.report("a keeper darts the loose zebra and crates it", (darted || fired) && z && z->crated && !z->escaped);
    }

    // Places the piece on its old edge and has the exhibits worked out again. The zebra can go
    // home only after that, since its exhibit no longer existed.
    void wallBack(const Fences::Edge& edge, int type, const std::string& name, int zid) {
        w.fences.place(edge, type, 0, w.map);
        std::vector<int> made;
        w.fences.updateExhibits(made, w.map, 0, 0, 0, false);
        int count = 0;
        const Fences::Exhibit* first = nullptr;
        // Each exhibit made gets the old name. One piece should close exactly one ring, so a count
        // of 2 fails the row as surely as 0.
        for (int id : made)
            if (w.fences.exhibit(id)) {
                w.fences.finishExhibit(id, name, w.map);
                ++count;
                if (!first)
                    first = w.fences.exhibit(id);
            }
        if (first && !first->tiles.empty()) {
            const auto [x, y] = *first->tiles.begin();
            // The drop is made directly, without pointer or click, so the zebra is marked as held
            // first, as if it had been picked up.
            w.animals.held = zid;
            w.animals.drop(zid, x + 0.5f, y + 0.5f, w.fenceAnswers);
        }
        worldSteps(30);
        const Animals::Member* z = w.animals.member(zid);
        const bool in = z && z->exhibit >= 0 && !z->escaped && !z->crated;
        std::vector<Animals::Advice> said;
        if (z)
            w.animals.advice(said, zid, w.map, w.fenceAnswers);
        // Advice that starts by asking for the animal to be put somewhere means it still counts as
        // outside, even if its exhibit number looks right.
        const bool put = !said.empty() && said[0].text.find("needs to be put") != std::string::npos;
        ps.shot("wall_back");
        ps.report("the wall back: an exhibit again (" + std::to_string(count) + " made), the zebra in it",
                  count == 1 && in && !put);
    }
};

} // namespace

void runAnimalBlock(PanelShots& ps, SequenceState& state) {
    // With no game screen or no world the block is left out without a report line, and `state`
    // keeps its -1 values.
    if (!ps.hud() || !ps.world)
        return;
    AnimalBlock(ps, state).run();
}

} // namespace kx1
