// The panel message chapter: a 2 x 2 tank and a 3 x 3 paddock in a free corner, and what the tank and animal
// panels show of them: the prices of moving tank walls, the least wall height over an orca, an animal's female
// and male texts, the messages of its status ticks, the sweep of a neglected sick animal, how long a timed
// animation plays and which names are taken. The fixture is taken down at the end.

#include "assets/Animation.h"
#include "checks/CheckKit.h"
#include "checks/parity/ParityChecks.h"
#include "foundation/Extras.h"
#include "foundation/ResourceManager.h"
#include "gamescreen/UiUnitActions.h"
#include "world/World.h"

#include <cmath>
#include <functional>
#include <sstream>

namespace kx1 {

namespace {

using Texts = std::vector<std::string>;

// Compares whole strings, so a message matches only if its placeholder was filled just as
// expectedText() fills it.
bool hasText(const Texts& texts, const std::string& text) {
    for (const std::string& t : texts)
        if (t == text)
            return true;
    return false;
}

// Keeps ids, not pointers, for the exhibits and animals: tank() and zebra() look them up at each
// use, because orca() and the final sweep remove animals while the fixture is still in use. An id
// of -1, or one whose member is gone, is caught by the null tests.
struct PanelFixture {
    World& world;
    ResourceManager* rm;
    ParityCheckContext& check;
    std::ostream& out;
    int x0 = -1, y0 = -1;
    // Every edge laid by buildPen(), for both pens, so that the teardown can remove exactly these.
    std::vector<Fences::Edge> edges;
    // Next free fence tag. A pen takes four, one a side, so the tank gets 950 to 953 and the
    // paddock 954 to 957.
    int tag = 950;
    int tankId = -1, paddockId = -1, orcaId = -1, zebraId = -1;
    PanelFixture(World& w, ResourceManager* r, ParityCheckContext& c, std::ostream& o)
        : world(w), rm(r), check(c), out(o) {}

    // Tests 12 x 8 tiles, from one before the corner to bx + 10 and by + 6. The pens themselves
    // reach only bx + 7 and by + 2; the rest is margin that keeps other fences, objects and paths
    // away from them.
    bool blockFree(int bx, int by) const {
        for (int y = by - 1; y <= by + 6; ++y)
            for (int x = bx - 1; x <= bx + 10; ++x)
                if (world.fences.exhibitAt(x, y) >= 0 || !world.fences.insideZoo(x, y) ||
                    world.index.blockAt(x, y) != 0 || world.map.pathAt(x, y) >= 0)
                    return false;
        return true;
    }

    // Takes the first fitting corner, row by row. The break leaves only the inner loop; the x0 < 0
    // test in the outer one ends the search. The limits keep the tested block on the map: the
    // largest x is width - 13, and the block then ends at width - 3.
    bool findRoom() {
        if (world.map.width > 14 && world.map.height > 10)
            for (int y = 2; y < world.map.height - 8 && x0 < 0; ++y)
                for (int x = 2; x < world.map.width - 12; ++x)
                    if (blockFree(x, y)) {
                        x0 = x;
                        y0 = y;
                        break;
                    }
        out << "PANELS room at " << x0 << "," << y0 << "\n";
        recordCheck(check, "#238/#239: room for the tank and paddock fixture", x0 >= 0);
        return x0 >= 0;
    }

    // Lays the outline of a w x h pen and returns the exhibit found at its corner tile. The far
    // sides are edges of the tiles just past the pen: for the 2 x 2 tank these lie at y + 2 and x
    // + 2, eight edges in all.
    int buildPen(int x, int y, int w, int h, int type, const std::string& name) {
        auto lay = [&](const Fences::Edge& e, int t) {
            // Listed before it is placed, so the teardown covers it whatever place() makes of it.
            edges.push_back(e);
            world.fences.place(e, type, t, world.map);
        };
        for (int i = 0; i < w; ++i) {
            lay({1, x + i, y}, tag);
            lay({1, x + i, y + h}, tag + 1);
        }
        for (int j = 0; j < h; ++j) {
            lay({0, x, y + j}, tag + 2);
            lay({0, x + w, y + j}, tag + 3);
        }
        tag += 4;
        std::vector<int> ids;
        // Exhibits are worked out only after the last edge is down, since the pen isn't closed
        // before that. The new ids come back in the list and each one is finished under the pen's
        // name.
        world.fences.updateExhibits(ids, world.map, 1, 0, 1, false);
        for (int id : ids)
            world.fences.finishExhibit(id, name, world.map);
        return world.fences.exhibitAt(x, y);
    }

    Fences::Exhibit* tank() { return world.fences.exhibit(tankId); }
    Animals::Member* zebra() { return world.animals.member(zebraId); }
    // Null when the zebra is gone or its type number lies outside the type table; otherwise a
    // pointer into that table, which all animals of the type share.
    const Animals::Type* zebraType() {
        const Animals::Member* z = zebra();
        return z && z->type >= 0 && size_t(z->type) < world.animals.types.size() ? &world.animals.types[size_t(z->type)]
                                                                                 : nullptr;
    }

    // Takes one unit off at a time until the game refuses, so the height left over is the lowest
    // one allowed for what the tank holds at that moment.
    void lowerWhileAllowed() {
        while (world.fences.canAdjustTankWalls(tankId, -1))
            world.fences.adjustTankWalls(tankId, -1);
    }

    // Puts the object right where the orca is, reads the least wall height and takes the object
    // away again. Without an orca, or when the object can't be added, it gives -1, which fails the
    // comparisons with 7 and 4 in orca().
    int leastWithObject(const std::string& object, bool rampaging) {
        Animals::Member* orca = world.animals.member(orcaId);
        if (!orca)
            return -1;
        const size_t before = world.objects.objects.size();
        if (!world.objects.add(object, orca->x, orca->y, 0))
            return -1;
        // The flag is set just for the one reading and is false afterwards, whatever it was
        // before.
        orca->rampaging = rampaging;
        const int least = world.fences.minWallHeight(tankId);
        orca->rampaging = false;
        // Removes from the end of the list down to the old count, so objects that stood there
        // before keep their indices.
        while (world.objects.objects.size() > before)
            world.objects.remove(int(world.objects.objects.size()) - 1);
        return least;
    }

    // Needs an existing tank, as it reads through tank() without a test. wallCost() is only asked
    // for prices between two heights here; the walls really move in the lowering at the end, which
    // leaves them at 2, where orca() picks up.
    void tankWalls() {
        Fences& f = world.fences;
        const double step = f.wallValue(tankId);
        out << "PANELS tank: walls " << tank()->wallHeight << ", a step $" << step << ", base step $"
            << f.baseStepCost(tankId) << ", least " << f.minWallHeight(tankId) << "\n";
        recordCheck(check, "#238: walls 5 -> 6 cost a step (0x4ef687)",
                    std::fabs(f.wallCost(tankId, 5, 6) - step) < 0.001);
        // The price of going down is negative, so adding the step must give about zero.
        recordCheck(check, "#238: walls 6 -> 5 give a step back (0x4ef687, tankModBuy 0x4691cd)",
                    std::fabs(f.wallCost(tankId, 6, 5) + step) < 0.001);
        recordCheck(check, "#238: walls under initialHeight free both ways (5 -> 4, 4 -> 5, 3 -> 2)",
                    f.wallCost(tankId, 5, 4) == 0 && f.wallCost(tankId, 4, 5) == 0 && f.wallCost(tankId, 3, 2) == 0);
        // Only the part above 5 is charged: 4 to 5 is free, 5 to 6 and 6 to 7 cost a step each,
        // which makes two.
        recordCheck(check, "#238: walls 4 -> 7 cost two steps (from initialHeight up)",
                    std::fabs(f.wallCost(tankId, 4, 7) - 2 * step) < 0.001);
        // The tank has 2 x 2 = 4 tiles, and 4 x 8 = 32.
        recordCheck(check, "#238: a base step is the tiles x 8 either way ($32, 0x459b19 +0x1a4)",
                    f.baseStepCost(tankId) == 32);
        lowerWhileAllowed();
        recordCheck(check, "#238: an empty tank's walls go down to 2, not 1 (0x5af226)", tank()->wallHeight == 2);
    }

    // Relies on tankWalls() having left the walls at 2, which is under the least height an orca
    // needs. It ends with no animals and the walls raised towards 5 again.
    void orca() {
        Fences& f = world.fences;
        const int type = world.animals.typeIndex("animals/orca.ai");
        // The position is the point where the tank's four tiles meet, its middle.
        if (type >= 0)
            orcaId = world.animals.adopt(type, false, float(x0) + 1.0f, float(y0) + 1.0f, &world.map,
                                         &world.fenceAnswers, true, -1);
        // The least height is one more than the depth needed: 3 + 1 = 4.
        recordCheck(check, "#238: with an orca in it (cDepth 3) the least is 4 (0x5af226, 0x5af19b)",
                    orcaId >= 0 && f.minWallHeight(tankId) == 4);
        // A single raise from 2 must land on 4, not 3, because it comes up to the least height at
        // once. The second raise then gives the lowering loop something to take off, so the final
        // 4 is also reached from above.
        f.adjustTankWalls(tankId, 1);
        const int h1 = tank()->wallHeight;
        f.adjustTankWalls(tankId, 1);
        lowerWhileAllowed();
        recordCheck(check, "#238: the walls stop at 4 over the orca, and come up to it from under (0x5af39e)",
                    h1 == 4 && tank()->wallHeight == 4);
        if (world.animals.member(orcaId)) {
            // The same cave is measured twice, first with a calm orca and then with a rampaging
            // one, so the flag alone accounts for the difference. Calm, the cave's height of 6
            // asks for 6 + 1 = 7; rampaging, the cave no longer counts and the orca's own 4
            // remains.
            const int cave = leastWithObject("scenery/building/aqcave.ai", false);
            const int rampaging = leastWithObject("scenery/building/aqcave.ai", true);
            const int kelp = leastWithObject("scenery/foliage/kelp.ai", false);
            out << "PANELS least over the orca: cave " << cave << ", rampaging " << rampaging << ", kelp " << kelp
                << "\n";
            recordCheck(check, "#251: an orca by an underwater cave (cHeight 6) needs walls 7 (0x5af19b, 0x414810)",
                        cave == 7);
            recordCheck(check,
                        "#251: kelp (walkable) doesn't raise it; a rampaging orca goes through the cave (cRubbleable)",
                        kelp == 4 && rampaging == 4);
        }
        // Empties the whole animal list, not just the orca. It comes before the raise, so the
        // walls go up over an empty tank.
        world.animals.clear();
        orcaId = -1;
        // The second condition ends the loop if a raise is refused before 5 is reached.
        while (tank()->wallHeight < 5 && f.canAdjustTankWalls(tankId, 1))
            f.adjustTankWalls(tankId, 1);
    }

    // Builds the wanted text on its own, from the string table and the zebra's name, so that it
    // can be held against what the game says. Only the first %s is filled. Without a resource
    // manager the result is empty.
    std::string expectedText(int id) {
        std::string text = rm ? rm->getString(uint32_t(id)) : std::string();
        const Animals::Member* z = zebra();
        const size_t at = text.find("%s");
        if (text.size() >= 2 && at != std::string::npos)
            text.replace(at, 2, z ? z->name : std::string());
        return text;
    }

    // One status tick of the zebra from a reset status; the texts of the messages it produced.
    Texts tick(const std::function<void(Animals::Member&, const Animals::Type&)>& set) {
        Animals::Member* z = zebra();
        const Animals::Type* type = zebraType();
        if (!z || !type)
            return {};
        // With every countdown at 100 none of the checks falls due in this tick; the caller's
        // function then sets to 0 the one it wants to see. Health and inWater are not among the
        // reset fields, so a case that depends on them has to set them itself.
        z->habitatCountdown = z->hungerCountdown = z->healthCountdown = 100;
        z->sick = false;
        z->sickChecks = 0;
        z->takenAway = false;
        z->hungerNoted = false;
        z->hunger = 0;
        z->escaped = false;
        z->exhibit = paddockId;
        set(*z, *type);
        // Cleared just before the tick, so the texts returned come from this tick alone.
        world.animals.messages.clear();
        world.animals.tick(*z, world.map, world.fenceAnswers);
        Texts texts;
        // The exchange takes the messages out and leaves the world's list empty, so nothing is
        // carried over to the next case.
        for (const Animals::Message& m : std::exchange(world.animals.messages, {}))
            texts.push_back(m.text);
        return texts;
    }
    // A sick zebra with no health, full hunger and its health check due. The offset moves the
    // starting count against the type's cSickTime: 0 starts at the limit, while -2 starts two
    // under it, so one more check brings it to one under.
    Texts tickStarving(int offset = 0) {
        return tick([offset](Animals::Member& z, const Animals::Type& t) {
            z.sick = true;
            z.health = 0;
            z.hunger = 100;
            z.sickChecks = t.csicktime + offset;
            z.healthCountdown = 0;
        });
    }

    void zebraTexts();
    void statusTicks();
};

// Adopts the zebra on the middle tile of the paddock and checks its texts as a female, as a male
// and as a female again. It goes on to statusTicks() only when there are a zebra and a string
// table, so that function can count on both.
void PanelFixture::zebraTexts() {
    const int type = world.animals.typeIndex("animals/zebra.ai");
    if (type >= 0)
        zebraId = world.animals.adopt(type, true, float(x0) + 6.5f, float(y0) + 1.5f, &world.map, &world.fenceAnswers,
                                      true, -1);
    if (Animals::Member* z = zebra())
        z->exhibit = paddockId;
    recordCheck(check, "#239: a female zebra in the paddock", zebra() && zebra()->female);
    if (!zebra() || !rm)
        return;
    // Looks for the first number whose own text and +30000 text both exist and differ, for example
    // 10007 against 40007. It must hold a %s as well, so the name filling is tested too. If none
    // is found d stays 0, and the comparisons that use it count as passed.
    int d = 0;
    for (int j = 10000; j <= 19999 && d == 0; ++j) {
        const std::string own = rm->getString(uint32_t(j)), female = rm->getString(uint32_t(j + 30000));
        if (!own.empty() && !female.empty() && own != female && own.find("%s") != std::string::npos)
            d = j;
    }
    out << "PANELS first text whose female form differs: " << d << "\n";
    recordCheck(check, "#239: a female's text is the number + 30000's (0x49cfeb)",
                world.animals.uiText(*zebra(), 10007) == expectedText(40007) &&
                    (d == 0 || world.animals.uiText(*zebra(), d) == expectedText(d + 30000)));
    // The same animal is switched over, not a new one adopted, so the name stays and only the
    // choice of number can change the text.
    zebra()->female = false;
    recordCheck(check, "#239: a male's text is the number's own",
                d == 0 || world.animals.uiText(*zebra(), d) == expectedText(d));
    zebra()->female = true;
    // 10322 + 30000 = 40322, which must be empty in the string table for this case to mean
    // anything; the text then falls back to 10322.
    recordCheck(check, "#239: no + 30000 text (40322 hatched): the number's own (ours)",
                rm->getString(40322).empty() && world.animals.uiText(*zebra(), 10322) == expectedText(10322));
    statusTicks();
}

// Runs the status cases one after another, each through tick() and so from a reset zebra. It reads
// through zebra() and zebraType() without tests, so both must exist on entry. The sweep has to
// come last, as it removes the animal.
void PanelFixture::statusTicks() {
    const std::string q = "\"";
    // The reset leaves hungerNoted false, which makes this the first hungry check. The next case
    // sets it to true and so stands for the second one, where the message is due.
    const Texts hungerFirst = tick([](Animals::Member& z, const Animals::Type&) {
        z.hunger = 100;
        z.hungerCountdown = 0;
    });
    const Texts hungerSecond = tick([](Animals::Member& z, const Animals::Type&) {
        z.hunger = 100;
        z.hungerNoted = true;
        z.hungerCountdown = 0;
    });
    recordCheck(check,
                "#239: hungry with no food: nothing the first check, then " + q + expectedText(40030) + q +
                    " (0x49c069)",
                !hasText(hungerFirst, expectedText(40030)) && hasText(hungerSecond, expectedText(40030)));
    // The count of sick checks is still 0 here from the reset, well short of the time at which the
    // animal would be taken away.
    const Texts sick = tick([](Animals::Member& z, const Animals::Type&) {
        z.sick = true;
        z.healthCountdown = 0;
    });
    const Texts a = tickStarving();
    recordCheck(check, "#239: sick: " + q + expectedText(40029) + q + " each health check, under cSickTime (0x4389aa)",
                hasText(sick, expectedText(40029)) && !hasText(a, expectedText(40029)));
    // Read straight after its tick, because the next tick() clears the flag.
    const bool takenA = zebra()->takenAway;
    Texts a2;
    bool takenT = false;
    {
        // A keeper at work in every exhibit, for this one tick.
        ValueGuard keepers(world.animals.keepersAt, std::function<int(int)>([](int) { return 1; }));
        a2 = tickStarving();
        takenT = zebra()->takenAway;
    }
    // Starts at cSickTime - 2. The check adds one, and cSickTime - 1 is still under the limit, so
    // the zebra says 40029 and stays.
    const Texts b = tickStarving(-2);
    const int countB = zebra()->sickChecks;
    const bool takenB = zebra()->takenAway;
    // The same sick animal, but with hunger at 50 instead of 100: that is the fed case, which must
    // put the count back to 0 and lift health from 0 to the type's minimum. inWater is set so that
    // the fall to land can be seen in the same tick.
    tick([](Animals::Member& z, const Animals::Type& t) {
        z.sick = true;
        z.health = 0;
        z.hunger = 50;
        z.sickChecks = t.csicktime - 1;
        z.healthCountdown = 0;
        z.inWater = true;
    });
    const Animals::Type& type = *zebraType();
    const bool fedReset = zebra()->sickChecks == 0 && !zebra()->takenAway && zebra()->health == float(type.cminhits);
    recordCheck(check, "#247: falling sick sets its heading to land (0x4139c9(0,0): +0x380 0, no walk)",
                !zebra()->inWater || type.conlyunderwater);
    // tick() doesn't reset this field, so it is cleared by hand for the cases that follow.
    zebra()->inWater = false;
    out << "PANELS #247 taken away: marked " << takenA << " says 40010 " << hasText(a, expectedText(40010))
        << " tended stays " << !takenT << " counted " << countB << " fed reset " << fedReset << "\n";
    recordCheck(check,
                "#247: sick and starving cSickTime checks running, no keeper at work there: " + q +
                    expectedText(40010) + q + ", taken away (0x4808ac, 0x4fa78e)",
                takenA && hasText(a, expectedText(40010)) && !hasText(a, expectedText(40029)));
    recordCheck(check,
                "#247: with a keeper at its duties there (habitat +0xf0) it stays; under cSickTime it counts on, " + q +
                    "very sick" + q + "; fed, the count's 0 again and its health cMinHits (0x4808ac, 0x4806ea)",
                !takenT && !hasText(a2, expectedText(40010)) && countB == type.csicktime - 1 && !takenB &&
                    hasText(b, expectedText(40029)) && fedReset);
    Texts habitat;
    {
        // The type table belongs to the world, so the edits reach every animal of the type. The
        // guards put the old values back at the end of the block, once the one tick has run.
        Animals::Type& editable = world.animals.types[size_t(zebra()->type)];
        ValueGuard preference(editable.chabitatpreference, 1000);
        ValueGuard percent(editable.cpcthabitat, 100);
        habitat = tick([](Animals::Member& z, const Animals::Type&) { z.habitatCountdown = 0; });
    }
    recordCheck(check, "#239: far from what it wants: " + q + expectedText(40031) + q + " (0x438c47)",
                hasText(habitat, expectedText(40031)));

    // The sweep.
    tickStarving();
    const bool takenS = zebra() && zebra()->takenAway;
    world.animals.messages.clear();
    // The tick only marks the animal; this call removes it. That is why the mark is read before
    // and the lookup done after.
    world.animals.processPending(&world.map, world.fenceAnswers);
    const bool gone = world.animals.member(zebraId) == nullptr;
    out << "PANELS #247 the sweep: marked " << takenS << " gone " << gone << "\n";
    recordCheck(check, "#247: taken away, it's gone at the sweep (0x434df7, 0x5bdda8)", takenS && gone);
}

} // namespace

// Runs the chapter in a fixed order: pens, tank walls, orca, zebra, then checks that need no pen,
// and the teardown. Without room it returns after one failed check, when nothing has been built
// yet.
std::string runPanelMessageChecks(World& world, ResourceManager* rm, int& passed, int& total) {
    std::ostringstream out;
    ParityCheckContext check{total, passed, out};
    PanelFixture f{world, rm, check, out};
    if (!f.findRoom())
        return out.str();
    f.tankId = f.buildPen(f.x0, f.y0, 2, 2, world.fences.typeIndex("atltank"), "Panel tank");
    // The tank covers x0 and x0 + 1, the paddock x0 + 5 to x0 + 7, so three free columns lie
    // between them.
    f.paddockId = f.buildPen(f.x0 + 5, f.y0, 3, 3, world.fences.typeIndex("chainlnk"), "Panel paddock");
    world.rebuildIndex();
    recordCheck(check, "#238: the fixture's 2 x 2 tank and paddock",
                f.tank() && f.tank()->isTank && world.fences.exhibit(f.paddockId));
    if (f.tank()) {
        f.tankWalls();
        f.orca();
    }
    f.zebraTexts();

    // Timed animation.
    const bool timesOk = times(3000, 999) == 4 && times(0, 500) == 1 && times(1000, 0) == 2 && times(0, 0) == 1;
    // Stays true when the game has no mako or no such animation; the check then rests on the
    // arithmetic alone.
    bool match = true;
    std::string detail;
    const int mako = world.animals.typeIndex("animals/mako.ai");
    if (mako >= 0) {
        // A bare member with nothing but its type set; it isn't added to the world.
        Animals::Member member;
        member.type = mako;
        if (Animation* eat = world.animals.animation(member, "submerged_eat", true)) {
            // A frame time of 0 counts as 100 ms and a frame count under 1 as one frame. Twenty
            // frames without a time would thus last 20 x 100 / 1000 = 2 s.
            const double frameMs = eat->frameTime ? double(eat->frameTime) : 100.0;
            const double seconds = frameMs * double(std::max(eat->maxFrames, 1)) / 1000.0;
            match = std::fabs(double(world.animals.animLength(member, "submerged_eat")) - seconds) < 0.0001;
            detail = std::to_string(eat->maxFrames) + " frames x " + std::to_string(eat->frameTime) + " ms, " +
                     std::to_string(times(1000, int(std::lround(seconds * 1000)))) + " plays for 1 s";
        }
    }
    out << "PANELS #242 timed fMove: plays " << timesOk << " mako eat " << detail << "\n";
    // 3000 / 999 is a little over 3, so it takes 4 plays; 0 / 500 would be none and is lifted to
    // 1. A length of 0 can't be divided by and gives 2, or 1 if the time is 0 as well.
    recordCheck(check,
                "#242: fMove's time as plays: ceil(time / its length), at least one, two for a 0 length (0x43646e, "
                "0x42514c, 0x5aa022)",
                timesOk && match);

    // The last name is a single byte above 127, which is negative where char is signed and must
    // still count as visible.
    recordCheck(check, "names: blank, spaces or a tab are not taken; one visible character is (0x449215, 0x4491ea)",
                !unitwin::nameAccepted("   ") && !unitwin::nameAccepted("\t ") && unitwin::nameAccepted("Zoo 1") &&
                    unitwin::nameAccepted("  . ") && unitwin::nameAccepted("\xE9"));

    // Teardown.
    world.animals.clear();
    {
        // The flag is on only while the fences come off and has its old value again after the
        // block.
        ValueGuard groundBack(ExtraFlags::tankgroundback, true);
        for (const Fences::Edge& e : f.edges)
            world.fences.remove(e, world.map, true);
    }
    std::vector<int> ids;
    // With the edges gone, this drops the exhibits they enclosed. The id list is needed for the
    // call but isn't read.
    world.fences.updateExhibits(ids, world.map, 1, 0, 1, false);
    world.fences.removedTanks.clear();
    world.rebuildIndex();
    // Asks for no exhibits at all, so the chapter has to run in a world that has none of its own.
    recordCheck(check, "#238/#239: the fixture taken down (no exhibit left)", world.fences.exhibits.empty());
    return out.str();
}

} // namespace kx1
