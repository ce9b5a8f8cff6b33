// The default sequence's block of sections, gates, keepers and guests: a section fenced onto the zebras'
// exhibit and merged by bulldozing the shared wall, the Build Exhibit panel's gate button, a gate moved, a gate
// that stays shut for a passing keeper, an unassigned keeper feeding and healing with its bills on the
// exhibit's books, guests coming in, paying and keeping to the paths, and a spot for the hot dog stand.

#include "checks/panelshots/DefaultSequence.h"
#include "foundation/IniReader.h"
#include "foundation/ResourceManager.h"
#include "gamescreen/UiGameScreen.h"
#include "ui/UiButton.h"

#include <SDL.h>

#include <climits>
#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

namespace kx1 {

namespace {

// Starting value for the minimums, larger than a tile coordinate, so the first tile replaces it.
constexpr int kBig = 1 << 30;

// A chain of checks on one running zoo. noteExhibits picks the exhibits and the keeper, and the
// later methods find them again by id after the world has moved on. The constructor dereferences
// ps.hud(), so the caller must have tested it.
class Sections {
public:
    Sections(PanelShots& ps, SequenceState& state) : ps(ps), st(state), hud(*ps.hud()) {}

    // noteExhibits has to come first, and keeperFeeds before keeperHeals, because the vet check
    // measures the exhibit's books from the total noted before the feeding.
    void run() {
        noteExhibits();
        sectionsAndMerge();
        moveGate();
        keeperPassing();
        keeperFeeds();
        keeperHeals();
        guests();
        hotDogStand();
    }

private:
    PanelShots& ps;
    SequenceState& st;
    UiGameScreen& hud;
    // Exhibit ids, -1 when not found: e and x2 are that of the last housed animal in the list, x
    // that of the first animal.
    int e = -1, x = -1, x2 = -1;
    std::string eName;
    // The bounding box of exhibit e in tiles, both ends included. It isn't updated by the merge,
    // so it keeps the size from before; maxX stays -1 without an exhibit.
    int minX = kBig, maxX = -1, minY = kBig, maxY = -1;
    int keeper = -1;
    // The exhibit's total expense before the feeding, the baseline for both upkeep checks.
    double t0 = 0;
    double spentFeed = 0;

    World& world() { return *ps.world; }
    Fences& fences() { return world().fences; }
    // Runs one update and then lets ps pick up the current world, which world() relies on.
    void step(float dt = 0.1f) {
        world().update(SDL_GetKeyboardState(nullptr), dt, -1.0f);
        ps.followWorld();
    }
    void closePanels() { hud.openCategory(0, ""); }
    void emptyInput() { hud.input(std::vector<Input>{}); }
    // Reads the keepers' spending and sets it back to zero, so each call gives just what was spent
    // since the last one. Callers call it once to discard old amounts and then add up the results.
    double takeStaffSpending() {
        const double s = world().staff.keeperSpending;
        world().staff.keeperSpending = 0;
        return s;
    }
    bool isKeeper(const Staff::Member& m) {
        const Staff::Type* t = world().staff.typeOf(m);
        return t && t->kind == 0;
    }
    Fences::Exhibit* exhibitX2() { return x2 >= 0 ? fences().exhibit(x2) : nullptr; }
    double upkeepTotal() {
        const Fences::Exhibit* ex = exhibitX2();
        return ex ? ex->totalExpense : 0;
    }
    // Walks through the pieces without stopping, so the last match wins. With no match it returns
    // -1 and leaves out as it was, which is why callers that look at the edge start it at -1. With
    // movable set, only edges that could take the gate count.
    int lastPieceOf(int exhibit, bool gate, Fences::Edge& out, bool movable = false) {
        int found = -1;
        for (const auto& [edge, piece] : fences().pieces)
            if (fences().exhibitOf(edge) == exhibit && piece.isGate == gate &&
                (!movable || fences().canMoveGate(edge))) {
                out = edge;
                found = piece.type;
            }
        return found;
    }
    bool gateOf(int exhibit) {
        for (const auto& [edge, piece] : fences().pieces)
            if (piece.isGate && fences().exhibitOf(edge) == exhibit)
                return true;
        return false;
    }

    void noteExhibits() {
        const std::vector<Animals::Member>& animals = world().animals.members;
        for (const Animals::Member& a : animals)
            if (a.exhibit >= 0 && fences().exhibit(a.exhibit))
                e = x2 = a.exhibit;
        if (!animals.empty() && animals.front().exhibit >= 0 && fences().exhibit(animals.front().exhibit))
            x = animals.front().exhibit;
        if (const Fences::Exhibit* ex = e >= 0 ? fences().exhibit(e) : nullptr) {
            eName = ex->name;
            for (const auto& [tx, ty] : ex->tiles) {
                minX = std::min(minX, tx), maxX = std::max(maxX, tx);
                minY = std::min(minY, ty), maxY = std::max(maxY, ty);
            }
        }
        for (const Staff::Member& m : world().staff.members)
            if (isKeeper(m))
                keeper = m.id;
    }

    // Tells whether w columns beside the exhibit are free: inside the zoo, accessible and in no
    // exhibit. For a box from 10 to 14 and w = 2 these are columns 15 and 16, or 8 and 9 on the
    // other side.
    bool sideUsable(int side, int w, int wall) {
        const int from = side > 0 ? maxX + 1 : minX - w, to = side > 0 ? maxX + w : minX - 1;
        for (int tx = from; tx <= to; ++tx)
            for (int ty = minY; ty <= maxY; ++ty)
                if (!fences().insideZoo(tx, ty) || fences().tileAccess(tx, ty, world().map, false) != 0 ||
                    fences().exhibitAt(tx, ty) >= 0)
                    return false;
        // The shared wall must be fenced along its full length, because buildSection puts up only
        // the other three sides.
        for (int ty = minY; ty <= maxY; ++ty)
            if (!fences().at(Fences::Edge{0, wall, ty}))
                return false;
        return true;
    }

    void sectionsAndMerge() {
        bool built = false;
        if (e >= 0 && maxX >= 0) {
            Fences::Edge last{};
            const int t = lastPieceOf(e, false, last);
            // Half the exhibit's width but at least one tile: 5 wide gives 2, 1 wide gives 1.
            const int w = std::max(1, (maxX - minX + 1) / 2);
            for (int side : {1, -1}) {
                const int wall = side > 0 ? maxX + 1 : minX;
                // A negative t means the exhibit has no plain fence piece whose type could be
                // copied.
                if (t < 0 || !sideUsable(side, w, wall))
                    continue;
                buildSection(side, w, wall, t);
                built = true;
                break;
            }
        }
        ps.report("room beside the zebras' exhibit to build a section", built);
    }

    void buildSection(int side, int w, int wall, int t) {
        const int from = side > 0 ? maxX + 1 : minX - w, to = side > 0 ? maxX + w : minX - 1;
        // An edge with side 1 lies on the lower-y side of its tile, so the wall beyond the last
        // row is placed at maxY + 1.
        for (int tx = from; tx <= to; ++tx) {
            fences().place(Fences::Edge{1, tx, minY}, t, 900, world().map);
            fences().place(Fences::Edge{1, tx, maxY + 1}, t, 900, world().map);
        }
        // The far wall. With a box from 10 to 14 and w = 2 it stands at x 17 on one side and at x
        // 8 on the other.
        for (int ty = minY; ty <= maxY; ++ty)
            fences().place(Fences::Edge{0, side > 0 ? maxX + w + 1 : minX - w, ty}, t, 900, world().map);
        std::vector<int> fresh;
        // Collects the ids of the exhibits this closes off. Exactly one is expected, the section
        // itself.
        fences().updateExhibits(fresh, world().map, 1, 0, 1, false);
        for (int id : fresh)
            fences().finishExhibit(id, "New Section", world().map);
        world().rebuildIndex();
        ps.report("a section fenced on: a new exhibit (" + std::to_string(fresh.size()) + ")", fresh.size() == 1);

        // The shared wall bulldozed, with the merge question answered.
        const int yMid = (minY + maxY) / 2;
        const WorldMap::Tile* tile = world().map.tile(wall, yMid);
        // Aims 0.6 above the ground's corner height so that the pointer falls on the fence and not
        // at its foot.
        const float h = tile ? static_cast<float>(tile->corner[0]) + 0.6f : 0.0f;
        world().centerOn(static_cast<float>(wall), yMid + 0.5f);
        const World::ScreenPoint p = world().worldToScreen(static_cast<float>(wall), yMid + 0.5f, h);
        world().setBulldozer(true);
        world().mouseMove(p.x, p.y);
        Fences::Edge at{};
        // Makes sure that the mouse really points at the middle piece of the shared wall, and not
        // at something in front of it.
        const bool pointed = world().fenceEdgeAt(p.x, p.y, at) && at == Fences::Edge{0, wall, yMid};
        const World::ToolResult down = world().mouseDown(p.x, p.y);
        // The results of both the press and the release are handed to the shell, so the question
        // is caught whichever of them raises it.
        if (ps.shell.handleToolResult)
            ps.shell.handleToolResult(down, ps.resources);
        const World::ToolResult up = world().mouseUp(p.x, p.y);
        if (ps.shell.handleToolResult)
            ps.shell.handleToolResult(up, ps.resources);
        ps.shot("merge_ask");
        // Noted before Enter answers the question.
        const bool asked = hud.dialogOpen();
        ps.pressEnter();
        world().setBulldozer(false);
        for (int i = 0; i < 5; ++i)
            step();

        // Fetched again by its old id: the merge must keep the first exhibit and not the new
        // section.
        const Fences::Exhibit* e2 = fences().exhibit(e);
        const bool kept = gateOf(e);
        const int loose = world().animals.escapedCount();
        ps.shot("merged");

        gateButton();
        ps.report("its wall to the section asks to merge them", pointed && asked);
        const size_t tiles = e2 ? e2->tiles.size() : 0;
        // An exhibit can't have more tiles than its bounding box, so a count above the old box
        // proves growth whatever its shape. For a 5 by 4 box, more than 20 tiles are needed.
        const size_t box = size_t(maxX - minX + 1) * size_t(maxY - minY + 1);
        ps.report("merged: still " + eName + ", bigger (" + std::to_string(tiles) +
                      " tiles), its gate kept, nobody loose",
                  e2 && e2->name == eName && tiles > box && kept && loose == 0);
    }

    void gateButton() {
        // Starts with the tool off, so that the first click must turn it on and the second off.
        // The third click turns it on again, to see that closing the panel ends it.
        hud.setFenceTool(false);
        hud.openCategory(8, "fence");
        emptyInput();
        ps.shot("fence_gate_button");
        UiElement* b = hud.find(3240);
        const bool lit = b && !b->hidden && !b->isDisabled();
        ps.click(3240);
        const bool on = hud.fenceToolOn();
        ps.click(3240);
        ps.report("the gate button: lit with an exhibit, toggles the gate tool", lit && on && !hud.fenceToolOn());
        ps.click(3240);
        closePanels();
        hud.openCategory(8, "fence");
        emptyInput();
        auto* button = dynamic_cast<UiButton*>(hud.find(3240));
        ps.report("closing Build Exhibit ends gate mode (0x4e10d3)",
                  !hud.fenceToolOn() && button && !button->isSelected());
        closePanels();
    }

    // Moves the gate to a plain wall piece of the same exhibit. The cost is read before the move,
    // while that piece is still a plain wall. Afterwards the new edge must hold a gate, the old
    // one none, and the exhibit must have exactly one.
    void moveGate() {
        if (x < 0)
            return;
        Fences::Edge g{0, -1, -1}, c{0, -1, -1};
        lastPieceOf(x, true, g);
        lastPieceOf(x, false, c, true);
        const bool haveC = c.x >= 0;
        const int cost = haveC ? fences().gateCost(c) : -1;
        if (haveC)
            fences().moveGate(c);
        int gates = 0;
        for (const auto& [edge, piece] : fences().pieces)
            gates += piece.isGate && fences().exhibitOf(edge) == x ? 1 : 0;
        const Fences::Piece* onC = haveC ? fences().at(c) : nullptr;
        const Fences::Piece* onG = g.x >= 0 ? fences().at(g) : nullptr;
        ps.report("the gate moved to another wall ($" + std::to_string(cost) + "), one gate",
                  haveC && cost == 0 && onC && onC->isGate && (g.x < 0 || !onG || !onG->isGate) && gates == 1);
    }

    void keeperPassing() {
        Fences::Edge gate{0, -1, -1};
        if (x2 >= 0)
            lastPieceOf(x2, true, gate);
        // Stays at -1 until a keeper has been tried, so a zoo without a gate or a keeper fails the
        // check for 0. It also ends the loop after the first keeper.
        float open = -1.0f;
        for (Staff::Member& m : world().staff.members) {
            if (gate.x < 0 || open >= 0)
                break;
            if (!isKeeper(m))
                continue;
            // Drops the keeper's job, route and visit, and puts the next look for work far off, so
            // that nothing gives a reason to open the gate during the five steps. keeperFeeds sets
            // workCheck back to 0.
            m.task = 0;
            m.route.clear();
            m.visitExhibit = -1;
            m.target = -1;
            m.workCheck = 1e6f;
            if (Fences::Piece* p = fences().at(gate))
                p->openFrame = 0;
            // Puts the keeper in the middle of the gate's edge: for a gate at 12, 8 with side 1
            // that is 12.5, 8.0.
            m.x = gate.side == 1 ? gate.x + 0.5f : static_cast<float>(gate.x);
            m.y = gate.side == 1 ? static_cast<float>(gate.y) : gate.y + 0.5f;
            open = 0;
            for (int i = 0; i < 5; ++i) {
                step();
                if (const Fences::Piece* p = fences().at(gate))
                    open = std::max(open, p->openFrame);
            }
            // Having passed, the keeper steps off the gate onto its outside tile: the edge's middle floors into
            // the tile east or south of it, which is the exhibit's own for a gate on its west or north wall,
            // and keepers never choose the exhibit they stand in.
            const int bx = gate.side == 1 ? gate.x : gate.x - 1, by = gate.side == 1 ? gate.y - 1 : gate.y;
            const bool firstInside = fences().exhibitAt(gate.x, gate.y) == x2;
            // If tile 12, 8 belongs to the exhibit, the keeper is put on 12.5, 7.5; if not, that
            // tile is already the outside one and he goes to 12.5, 8.5.
            m.x = (firstInside ? bx : gate.x) + 0.5f;
            m.y = (firstInside ? by : gate.y) + 0.5f;
        }
        ps.report("a gate stays shut for a keeper walking past it, not visiting (frame " +
                      std::to_string(static_cast<int>(open)) + ")",
                  open == 0);
    }

    void keeperFeeds() {
        for (Staff::Member& m : world().staff.members)
            if (isKeeper(m)) {
                // An empty exhibit list makes each keeper unassigned, and a workCheck of 0 lets
                // them look for work again.
                m.exhibits.clear();
                m.task = 0;
                m.workCheck = 0;
            }
        // Old food goes first, so that the pile that ends the loop must be a new one.
        if (x2 >= 0)
            world().piles.removeKind(x2, 0);
        takeStaffSpending();
        t0 = upkeepTotal();
        std::string food;
        double spent = 0;
        float openMax = 0;
        bool fed = false;
        // Runs until food lies in the exhibit, for at most 300 seconds of game time. Spending is
        // collected at each step, and the widest gate frame is kept because the gate may have shut
        // again by the end.
        for (int i = 0; i < 3000 && x2 >= 0 && keeper >= 0 && food.empty(); ++i) {
            step();
            spent += takeStaffSpending();
            for (const auto& [edge, piece] : fences().pieces)
                if (piece.isGate)
                    openMax = std::max(openMax, piece.openFrame);
            // Remembered once seen: the keeper must show the feeding status while visiting this
            // very exhibit.
            if (const Staff::Member* k = world().staff.member(keeper);
                k && k->statusText == 10303 && k->visitExhibit == x2)
                fed = true;
            for (const Piles::Pile& p : world().piles.piles)
                if (p.kind == 0 && p.exhibit == x2)
                    food = p.name;
        }
        spentFeed = spent;
        // The cast cuts off cents, so 229.90 still counts as 229 while 228.90 does not.
        ps.report("an unassigned keeper feeds the zebras (" + food + ", $" + std::to_string(static_cast<long>(spent)) +
                      ")",
                  fed && food == "herbchow" && static_cast<long>(spent) == 229);
        ps.report("the gate swings open for the keeper (frame " + std::to_string(static_cast<int>(openMax)) + ")",
                  openMax >= 11);
        const Fences::Exhibit* ex = exhibitX2();
        const double diff = ex ? ex->totalExpense - t0 : 0;
        // The same amount must appear on the exhibit's own books, here as the growth of its total
        // since t0.
        ps.report("the exhibit's upkeep: $" + std::to_string(static_cast<long>(diff)),
                  ex && std::lround(diff) == 229 && ex->monthExpense >= 229);
    }

    void keeperHeals() {
        int z = -1;
        for (const Animals::Member& a : world().animals.members)
            if (x2 >= 0 && a.exhibit == x2)
                z = a.id;
        if (z < 0)
            return;
        Animals::Member* zebra = world().animals.member(z);
        const Animals::Type& type = world().animals.types[size_t(zebra->type)];
        const float full = static_cast<float>(type.cmaxhits);
        // Starts the zebra at 40% of its full health and adds a dung pile beside it. With a
        // maximum of 100 that is 40, and the loop ends once it is above 85 and the dung is gone.
        zebra->health = 0.4f * full;
        world().piles.add(1, x2, zebra->x + 0.4f, zebra->y);
        double spent = 0;
        takeStaffSpending();
        bool healed = false;
        auto dungLeft = [&] { return !world().piles.idsOf(1, x2).empty(); };
        for (int i = 0; i < 3000; ++i) {
            step();
            spent += takeStaffSpending();
            if (const Staff::Member* k = world().staff.member(keeper); k && k->statusText == 10301)
                healed = true;
            const Animals::Member* a = world().animals.member(z);
            if (a && a->health > 0.85f * full && !dungLeft())
                break;
        }
        const Animals::Member* a = world().animals.member(z);
        // Keeps the percentage from dividing by zero. The result is cut to a whole number, so 99.9
        // counts as 99 and fails: the healing has to fill the health up.
        const float fullHealth = full < 2 ? 1.0f : full;
        const int pct = a ? static_cast<int>(a->health * 100 / fullHealth) : 0;
        ps.report("a keeper heals the sick zebra and rakes the dung ($" + std::to_string(static_cast<long>(spent)) +
                      ")",
                  healed && a && pct == 100 && !dungLeft());
        // The bill is a fifth of the animal's price. As t0 dates from before the feeding, the
        // books must show both: a price of 1000 would give 200 + 229 = 429.
        const double vet = 0.2 * type.cost;
        const Fences::Exhibit* ex = exhibitX2();
        const long books = ex ? std::lround(ex->totalExpense - t0) : -1;
        ps.report("the vet bill on the exhibit's upkeep too ($" + std::to_string(books) + ")",
                  ex && books == std::lround(vet + 229) && spent >= vet);
    }

    void guests() {
        // A short step first, so that the world has had an update before the entrance is looked
        // up.
        step(0.01f);
        ps.report("guests know where the entrance is", world().guests.entranceX >= 0);
        world().guests.clear();
        world().setGuestParams(50, 22.0);
        long n = 0, gawk = 0;
        double paid = 0;
        bool off = false;
        for (int i = 0; i < 900; ++i) {
            step();
            // The counters are read and zeroed after each step, so the sums here cover the full
            // 900 steps, or 90 seconds.
            n += world().guests.admissionCount;
            paid += world().guests.admissionTotal;
            world().guests.admissionCount = 0;
            world().guests.admissionTotal = 0;
            world().guests.spent = 0;
            for (const Guests::Guest& g : world().guests.guests) {
                gawk += g.state == 2 ? 1 : 0;
                // Guests at x of -100 or less are left out. The others are floored to their tile,
                // and a single step off a path is remembered.
                if (g.x > -100 &&
                    world().map.pathAt(static_cast<int>(std::floor(g.x)), static_cast<int>(std::floor(g.y))) < 0)
                    off = true;
            }
            if (i == 600 && !world().guests.guests.empty()) {
                world().centerOn(world().guests.guests.front().x, world().guests.guests.front().y);
                ps.shot("guests_walking");
            }
        }
        // Each admission pays 38.5 once or twice, and k is how many paid double. For 10 admissions
        // and 462 taken, (462 - 385) / 38.5 is 2. It must be a whole number between 0 and n, give
        // or take 0.01 for rounding.
        const double k = (paid - 38.5 * static_cast<double>(n)) / 38.5;
        ps.report("guests came in: " + std::to_string(n) + " in 90 s, paying $" +
                      std::to_string(static_cast<long>(paid)),
                  n >= 3 && std::fabs(k - std::round(k)) < 0.01 && k > -0.01 && k < static_cast<double>(n) + 0.01);
        ps.report("they keep to the paths", !off);
        ps.report("and stop to look at the zebras (" + std::to_string(gawk) + " guest-frames gawking)", gawk >= 1);
        SDL_Log("[Guests] %zu now, average happiness %d", world().guests.guests.size(),
                world().guests.averageHappiness());
    }

    void hotDogStand() {
        const std::string stand = "scenery/building/hdogstnd.ai";
        world().selectObject(stand, 175, 0);
        bool found = false;
        // Searches growing squares around 11, 42, so a spot near the centre is found before a
        // distant one. The two offsets try both the middle of a tile and its corner.
        for (int r = 1; r <= 24 && !found; ++r)
            for (int dy = -r; dy <= r && !found; ++dy)
                for (int dx = -r; dx <= r && !found; ++dx)
                    for (float d : {0.5f, 1.0f})
                        if (!found && ps.placeObject(stand, 11 + dx + d, 42 + dy + d))
                            found = true;
        world().selectObject("", 0, 0);
        ps.report("a spot for a hot dog stand by the path, its door on it", found);
        if (!found)
            return;
        // The object just placed is the last in the list. Its id is kept in the shared state for
        // later blocks.
        st.hotDogStand = world().objects.objects.back().id;
        for (const PlacedObjects::Object& gate : std::vector<PlacedObjects::Object>(world().objects.objects)) {
            if (gate.typeName != "fgate")
                continue;
            const PlacedObjects::Object& s = world().objects.objects.back();
            int fw = 0, fh = 0;
            std::unique_ptr<IniReader> ini(
                ps.resources ? ps.resources->getIniReader(PlacedObjects::typePath(ps.resources, gate.typeName))
                             : nullptr);
            if (ini) {
                fw = ini->getInt("characteristics/integers", "cfootprintx", 0);
                fh = ini->getInt("characteristics/integers", "cfootprinty", 0);
            }
            // Facing 2 or 6 becomes 1 or 3, a quarter turn, which swaps the footprint's width and
            // depth; 0 and 4 leave them as they are.
            const int facing = (gate.facing >> 1) & 3;
            if (facing == 1 || facing == 3)
                std::swap(fw, fh);
            // The footprint is in half tiles, so fw / 4 is half the gate's width in tiles; 0.5 is
            // added for the stand. With fw = 6 the limit is 1.5 + 0.5 - 0.01 = 1.99, so centres 2
            // tiles apart touch without overlapping.
            const bool overlap =
                std::fabs(s.x - gate.x) < fw / 4.0 + 0.5 - 0.01 && std::fabs(s.y - gate.y) < fh / 4.0 + 0.5 - 0.01;
            const int inside =
                fences().insideZoo(static_cast<int>(std::floor(s.x)), static_cast<int>(std::floor(s.y))) ? 1 : 0;
            const std::string tail = boundedText(96, " half tiles at %.1f,%.1f; the stand at %.1f,%.1f, in the zoo %d)",
                                                 gate.x, gate.y, s.x, s.y, inside);
            // The product must be 12, so a footprint that couldn't be read, and stayed 0, fails
            // instead of passing as no overlap.
            ps.report("the stand clear of the zoo gate (gate " + std::to_string(fw) + " x " + std::to_string(fh) + tail,
                      fw * fh == 12 && !overlap);
        }
    }
};

} // namespace

// Formats into a buffer of the given capacity, which includes the closing zero: 96 leaves room for
// 95 characters, and longer text is cut there. A capacity of 0 or a formatting error gives an
// empty string.
std::string boundedText(size_t capacity, const char* format, ...) {
    if (capacity == 0)
        return {};
    std::vector<char> buffer(capacity, '\0');
    va_list args;
    va_start(args, format);
    const int n = std::vsnprintf(buffer.data(), capacity, format, args);
    va_end(args);
    return n < 0 ? std::string() : std::string(buffer.data());
}

// Both tests are needed before Sections is built, since its constructor and methods dereference
// the HUD and the world unchecked.
void runSectionBlock(PanelShots& ps, SequenceState& state) {
    if (!ps.hud() || !ps.world)
        return;
    ps.currentMode = "default sequence: sections, gates, keepers and guests";
    Sections(ps, state).run();
}

} // namespace kx1
