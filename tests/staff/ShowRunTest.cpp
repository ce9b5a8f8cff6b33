// The show cycle: show tanks found by their walls, starting, the state machine, the end and the cancels, and
// the performers' tricks with the audience's reactions.

#include "ShowFixtures.h"

#include <gtest/gtest.h>

namespace kx1 {
namespace {

using showtest::MarineZoo;

// Turns a global flag off for as long as the object lives and then puts the old value back, also
// when a failed ASSERT leaves the test early. Without this, the setting would leak into later
// tests.
struct Staffless {
    // The initialiser saves the flag before the body clears it; the other way round the old value
    // would be lost.
    Staffless() : paths(ExtraFlags::staffpaths) { ExtraFlags::staffpaths = false; }
    ~Staffless() { ExtraFlags::staffpaths = paths; }
    bool paths;
};

// A zoo ready for a show: one dolphin at home, a specialist north of the gate, the script jump, spin.
struct ShowReady : MarineZoo {
    // The staffless member is built before this body runs, so the hiring and wiring below already
    // happen with the flag off.
    ShowReady() {
        animal = addDolphin();
        kit.animals.members.back().happiness = 100;
        // A trick needs a behaviour set in the animal's type, named "b" plus the trick's
        // animation. Empty sets are enough here, since the tests end the tricks themselves.
        kit.animals.types[size_t(dolphin)].behaviourSets[0]["bjump"] = {};
        kit.animals.types[size_t(dolphin)].behaviourSets[0]["bspin"] = {};
        // Keeps the id rather than the reference, which could dangle if the staff list grows.
        specialist = hireSpecialist().id;
        wire();
        shows.refresh();
        show = shows.tank(showTank);
        show->species = showtest::kDolphinFile;
        show->script = {"tricks/jump", "spin"};
        // Keeps fish rewards out, so that the show consists of exactly the two scripted tricks.
        shows.returnToKeeperThreshold = 100;
    }
    // Starts a show and brings the specialist onto the platform and the performer to its point.
    void startAndGather() {
        // Skips the walking and swimming: after the start both are put at their goals, and updates
        // run until the show leaves state 1. A failed ASSERT in here returns only from this
        // helper, not from the test that called it.
        std::string reason;
        ASSERT_TRUE(shows.start(showTank, reason)) << reason;
        Staff::Member& m = *staff.member(specialist);
        // A remaining route would walk the specialist away from the point set below.
        m.route.clear();
        m.routeIndex = 0;
        m.x = m.gateOutX;
        m.y = m.gateOutY;
        // The performers are created by the start, so this cannot come before it. Stage 2 at the
        // entry point stands for an animal that has arrived in the show tank.
        Shows::Performer& p = show->performers[0];
        p.stage = 2;
        dolphinMember().x = p.entryX;
        dolphinMember().y = p.entryY;
        // At most 40 steps of 0.1, about 4 seconds, so that a show that never begins fails the
        // assertion below instead of hanging.
        for (int i = 0; i < 40 && show->state == 1; ++i)
            shows.update(0.1f);
        ASSERT_EQ(show->state, 2);
    }
    // Looks the animal up by id on every call, so no pointer is kept across updates.
    Animals::Member& dolphinMember() { return *kit.animals.member(animal); }
    Staffless staffless;
    Shows::TankShow* show = nullptr;
    int animal = -1, specialist = -1;
};

TEST(ShowRefresh, ShowTanksByTheirWalls) {
    MarineZoo zoo;
    Fences::Exhibit& e = *zoo.kit.fences.exhibit(zoo.showTank);
    // The tank starts with a provisional plain name and a food pile, to show what refresh does
    // when it turns into a show tank: the name gets "Show" in front and the pile is removed.
    e.name = "Tank 3";
    e.provisional = true;
    const int pile = zoo.kit.piles.add(Piles::Food, zoo.showTank, 4.5f, 4.5f);
    zoo.wire();
    // Set before refresh, which takes the opening day of a new show from it.
    zoo.day = 9;
    zoo.shows.refresh();
    EXPECT_TRUE(e.isShowTank);
    EXPECT_FALSE(zoo.kit.fences.exhibit(zoo.homeTank)->isShowTank);
    EXPECT_EQ(e.name, "Show Tank 3");
    EXPECT_EQ(zoo.kit.piles.find(pile), nullptr);
    ASSERT_TRUE(zoo.shows.tank(zoo.showTank));
    EXPECT_EQ(zoo.shows.tank(zoo.showTank)->frequency, 1);
    EXPECT_DOUBLE_EQ(zoo.shows.tank(zoo.showTank)->openedDay, 9);
    EXPECT_FALSE(zoo.shows.tank(zoo.homeTank));
    // A second refresh must not put "Show" in front again.
    zoo.shows.refresh();
    EXPECT_EQ(e.name, "Show Tank 3");
    // Turning the walls plain ends the show tank.
    for (auto& [edge, piece] : zoo.kit.fences.pieces)
        piece.type = MarineZoo::TankWall;
    // Opened only now, so it holds just the lines of the refresh that ends the show.
    testkit::LogCapture log;
    zoo.shows.refresh();
    EXPECT_FALSE(zoo.shows.tank(zoo.showTank));
    EXPECT_TRUE(
        log.contains("[Shows] tank " + std::to_string(zoo.showTank) + ": The show tank was removed or drained."));
}

// Each step mends the problem just reported and so uncovers the next one, which fixes the order of
// the checks: animal, script, specialist. The last steps break the water again.
TEST(ShowRun, StartProblems) {
    MarineZoo zoo;
    zoo.wire();
    zoo.shows.refresh();
    Shows::TankShow& show = *zoo.shows.tank(zoo.showTank);
    EXPECT_EQ(zoo.shows.startProblem(show), "No adult show animal of the selected species in a linked home tank.");
    zoo.addDolphin();
    show.species = showtest::kDolphinFile;
    EXPECT_EQ(zoo.shows.startProblem(show), "The show script has no tricks.");
    show.script = {"spin"};
    EXPECT_EQ(zoo.shows.startProblem(show), "No marine specialist available for this show tank.");
    // Being hired is not enough: a specialist assigned only to tank 99 does not count, while an
    // assignment to the linked home tank does.
    zoo.hireSpecialist().exhibits = {99};
    EXPECT_EQ(zoo.shows.startProblem(show), "No marine specialist available for this show tank.");
    zoo.staff.members.back().exhibits = {zoo.homeTank};
    EXPECT_EQ(zoo.shows.startProblem(show), "");
    // The home tank is now empty beside a full show tank, so the water heights differ and the
    // portal no longer links them. The missing portal is reported although animal, script and
    // specialist are all in order.
    zoo.kit.fences.exhibit(zoo.homeTank)->fillLevel = 0;
    EXPECT_EQ(zoo.shows.startProblem(show), "No home tank with a portal at the same water height.");
    // Both tanks now stand at 0, but the show tank's lack of water is reported ahead of any
    // question of portals.
    zoo.kit.fences.exhibit(zoo.showTank)->fillLevel = 0;
    EXPECT_EQ(zoo.shows.startProblem(show), "Show tank has no water.");
}

TEST(ShowRun, StartRunEndInOrder) {
    ShowReady zoo;
    testkit::LogCapture log;
    zoo.startAndGather();
    std::string reason;
    EXPECT_FALSE(zoo.shows.start(zoo.showTank, reason));
    EXPECT_EQ(reason, "A show is already in progress.");
    // The refused second start must add no message, so there are exactly two.
    const std::vector<Shows::Message> messages = zoo.shows.takeMessages();
    ASSERT_EQ(messages.size(), 2u);
    EXPECT_EQ(messages[0].kind, 1); // set up
    EXPECT_EQ(messages[1].kind, 4); // the specialist on the platform
    EXPECT_EQ(zoo.dolphinMember().showTank, zoo.showTank);
    // Both tricks are played and finished by the animal system's flag.
    for (int trick = 0; trick < 2; ++trick) {
        // One update starts the trick and the next one, after the flag is set, scores it and moves
        // on. Setting the flag stands in for the animal system, which is not run here.
        zoo.shows.update(0.1f);
        ASSERT_TRUE(zoo.dolphinMember().performing) << trick;
        zoo.dolphinMember().trickDone = true;
        zoo.shows.update(0.1f);
    }
    // State 3 follows the last trick, while the performers still have to go home. The show already
    // counts as completed, with a score of 10 + 5.
    EXPECT_EQ(zoo.show->state, 3);
    EXPECT_EQ(zoo.show->score, 15);
    EXPECT_EQ(zoo.show->tricks, 2);
    EXPECT_EQ(zoo.show->completed, 1);
    const std::string prefix = "[Shows] tank " + std::to_string(zoo.showTank) + ": ";
    std::vector<std::string> shown;
    // Other parts may log as well, so only the show lines are kept, cut from their tag on.
    for (const std::string& line : log.lines())
        if (line.find("[Shows]") != std::string::npos)
            shown.push_back(line.substr(line.find("[Shows]")));
    EXPECT_EQ(shown, (std::vector<std::string>{prefix + "A marine specialist will be starting a show shortly.",
                                               prefix + "A show is starting.", prefix + "The show has ended."}));
}

TEST(ShowRun, SickAnimalSkipsEveryTrick) {
    ShowReady zoo;
    zoo.startAndGather();
    zoo.dolphinMember().sick = true;
    // A skipped trick needs no waiting for an animation, so each update passes one trick and two
    // updates reach the end of the script.
    zoo.shows.update(0.1f);
    zoo.shows.update(0.1f);
    // The guard turns an empty list into a plain mismatch, -1 against 2, instead of an access out
    // of range.
    EXPECT_EQ(zoo.show->performers.empty() ? -1 : zoo.show->performers[0].skippedTricks, 2);
    EXPECT_EQ(zoo.show->skipped, 2);
    EXPECT_EQ(zoo.show->state, 3);
    EXPECT_EQ(zoo.show->score, 0);
}

TEST(ShowRun, AudienceReactsToEachTrick) {
    // A satisfaction of 0 counts as bad, 5 as good and 9 as great; at 2 the audience does nothing,
    // so both the set and the thought stay empty.
    struct Case {
        int satisfaction;
        const char* set;
        int thought;
    } cases[] = {{2, "", 0}, {0, "bBadTrick", 10610}, {5, "bGoodTrick", 10612}, {9, "bGreatTrick", 10613}};
    for (const Case& c : cases) {
        ShowReady zoo;
        zoo.guests.buildingInfos["scenery/building/stand.ai"].satisfies = {"grandstand"};
        // The kit returns an index into the object list, but a guest remembers the grandstand by
        // its id.
        const int stand = zoo.kit.objects.objects[size_t(zoo.kit.object("building", "stand", 3.5f, -0.5f, 4))].id;
        Guests::Guest g;
        g.id = 5;
        g.showTank = zoo.showTank;
        g.grandstand = stand;
        g.seat = 0;
        zoo.guests.guests.push_back(g);
        zoo.startAndGather();
        std::string played;
        // Records the requested animation set in place of playing it. The string stays empty if
        // the hook is never called.
        zoo.shows.startStandSet = [&](Guests::Guest&, const std::string& set) { played = set; };
        // Replaced once the performer exists, with one entry for each of the two scripted tricks,
        // so the reaction depends on the case's number and not on the trick.
        zoo.show->performers[0].satisfactions = {c.satisfaction, c.satisfaction};
        zoo.shows.update(0.1f);
        zoo.dolphinMember().trickDone = true;
        // Cleared between the start and the end of the trick, so that only the reaction to its end
        // is measured.
        zoo.guests.guests.back().lastThought = 0;
        zoo.shows.update(0.1f);
        EXPECT_EQ(played, c.set) << c.satisfaction;
        EXPECT_EQ(zoo.guests.guests.back().lastThought, c.thought) << c.satisfaction;
        // Even a bad trick does not drive the guest out of the show.
        EXPECT_EQ(zoo.guests.guests.back().showTank, zoo.showTank) << c.satisfaction;
    }
}

TEST(ShowRun, AToyTrickHoldsTheToyUntilTheTrickIsDone) {
    ShowReady zoo;
    Shows::Trick play;
    play.key = play.animation = "ballplay";
    play.id = 7010;
    play.type = 1;
    play.building = 6801;
    play.satisfaction = 5;
    // Filling the cache by hand makes this the dolphin's only trick, without a file for it.
    zoo.shows.trickCache[showtest::kDolphinFile] = {play};
    zoo.show->script = {"ballplay"};
    const int index = zoo.kit.object("toys", "ball", 4.5f, 4.5f, 2);
    PlacedObjects::Object& ball = zoo.kit.objects.objects[size_t(index)];
    // The trick's building number must match this kind for the ball to serve as its toy.
    ball.showKind = 6801;
    // For a toy trick the set's name is put together from "b", the toy "ball", the animation
    // "ballplay" and "0".
    zoo.kit.animals.types[size_t(zoo.dolphin)].behaviourSets[0]["bballballplay0"] = {};
    zoo.startAndGather();
    // Puts the animal at the toy, since the helper left it at its entry point. The trick can then
    // begin in the very next update.
    zoo.dolphinMember().x = ball.x;
    zoo.dolphinMember().y = ball.y;
    zoo.shows.update(0.1f);
    // The animal holds the toy, so that the trick's own lines can hide it and show it again.
    ASSERT_TRUE(zoo.dolphinMember().performing);
    EXPECT_EQ(zoo.dolphinMember().building, ball.id);
    EXPECT_GT(ball.animalUse, 0);
    zoo.dolphinMember().trickDone = true;
    zoo.shows.update(0.1f);
    EXPECT_EQ(zoo.show->tricks, 1);
    // Both sides of the hold must be released, the animal's link and the toy's use count, or the
    // toy would stay taken.
    EXPECT_EQ(zoo.dolphinMember().building, -1);
    EXPECT_EQ(ball.animalUse, 0);
}

TEST(ShowRun, Cancels) {
    {
        ShowReady zoo;
        zoo.startAndGather();
        // Without water in the show tank nobody can swim home, so the show ends at once in state 0
        // and the dolphin is crated instead of passing through the ending stage.
        zoo.kit.fences.exhibit(zoo.showTank)->filled = false;
        testkit::LogCapture log;
        zoo.shows.update(0.1f);
        EXPECT_EQ(zoo.show->status, "The show was cancelled: linked tanks or specialist assignment unavailable.");
        EXPECT_EQ(zoo.show->state, 0);
        EXPECT_EQ(zoo.show->cancelled, 1);
        EXPECT_TRUE(zoo.dolphinMember().crated);
        EXPECT_EQ(zoo.dolphinMember().showTank, -1);
        EXPECT_EQ(zoo.staff.member(zoo.specialist)->showTank, -1);
        EXPECT_TRUE(log.contains("[Shows] tank " + std::to_string(zoo.showTank) + ": The show was cancelled"));
    }
    {
        ShowReady zoo;
        zoo.startAndGather();
        // Marks the specialist as held, which counts as unavailable, while the tanks stay linked.
        zoo.staff.heldId = zoo.specialist;
        zoo.shows.update(0.1f);
        EXPECT_EQ(zoo.show->status, "The show was cancelled: specialist or tank unavailable.");
        // The animal can swim home through the portal: the tank returns it.
        EXPECT_EQ(zoo.show->state, 3);
        EXPECT_EQ(zoo.show->performers.size(), 1u);
        EXPECT_EQ(zoo.show->performers[0].stage, 3);
    }
    {
        ShowReady zoo;
        std::string reason;
        ASSERT_TRUE(zoo.shows.start(zoo.showTank, reason));
        Staff::Member& m = *zoo.staff.member(zoo.specialist);
        // A goal this far away keeps the specialist walking. After 179 seconds the show is still
        // gathering; the two further seconds pass the limit of 180 whether or not it is inclusive.
        m.route = {{4.5f, 500.0f}};
        m.routeIndex = 0;
        for (int i = 0; i < 179; ++i)
            zoo.shows.update(1.0f);
        EXPECT_EQ(zoo.show->state, 1);
        zoo.shows.update(1.0f);
        zoo.shows.update(1.0f);
        EXPECT_EQ(zoo.show->status, "The specialist cannot reach the show platform.");
        EXPECT_EQ(zoo.show->state, 0);
    }
    {
        ShowReady zoo;
        zoo.startAndGather();
        // Takes effect inside the call, with no update needed, so the show does not go on with a
        // member who is gone.
        zoo.shows.specialistRemoved(zoo.specialist);
        EXPECT_EQ(zoo.show->status, "The show stopped: its specialist was removed.");
    }
}

TEST(ShowRun, ScheduleTriesAtTheInterval) {
    ShowReady zoo;
    // Frequency 2 uses the infrequent interval, set to 120 here. Everything else is ready, so the
    // first attempt succeeds: nothing at 119 seconds, a show in state 1 by 121.
    zoo.show->frequency = 2;
    zoo.shows.infrequentShowInterval = 120;
    for (int i = 0; i < 119; ++i)
        zoo.shows.update(1.0f);
    EXPECT_EQ(zoo.show->state, 0);
    EXPECT_EQ(zoo.show->status, "Waiting for next show.");
    zoo.shows.update(1.0f);
    zoo.shows.update(1.0f);
    EXPECT_EQ(zoo.show->state, 1);
    zoo.show->frequency = -1;
}

} // namespace
} // namespace kx1
