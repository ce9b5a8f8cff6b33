// The show state's text block: writing, reading, the design form, the older form and refused blocks.

#include "ShowFixtures.h"

#include <gtest/gtest.h>

namespace kx1 {
namespace {

using showtest::MarineZoo;

// Two show tanks, one of them mid-show with a performer, a specialist on the platform and a seated guest.
struct MidShowZoo : MarineZoo {
    // Sets the running show up field by field instead of playing it, so the values are exact.
    // References to the show records are taken only after refresh has created them.
    MidShowZoo() {
        secondShow = kit.tank(14, 10, 17, 13);
        // A wall piece lies between two tiles and may be stored from either side, so both are
        // tested; checking one side alone would leave some of the second tank's walls plain.
        for (auto& [edge, piece] : kit.fences.pieces) {
            auto [nx, ny] = edge.nearTile();
            if (kit.fences.exhibitAt(nx, ny) == secondShow || kit.fences.exhibitAt(edge.x, edge.y) == secondShow)
                piece.type = ShowWall;
        }
        // The new tank also needs walls and water, not just the wall type.
        kit.fences.exhibit(secondShow)->wallHeight = 4;
        kit.fences.exhibit(secondShow)->fillLevel = 1;
        animal = addDolphin(5.5f, 5.5f);
        specialist = hireSpecialist(4.5f, 2.5f).id;
        Guests::Guest g;
        g.id = 31;
        guests.guests.push_back(g);
        wire();
        shows.refresh();
        Shows::TankShow& a = *shows.tank(showTank);
        a.species = showtest::kDolphinFile;
        a.script = {"tricks/jump", "spin"};
        a.state = 2;
        a.specialist = specialist;
        // A float's 0.1 is not the double's 0.1, which the round trip uses to check the digits of
        // both.
        a.stateTime = 0.1f;
        a.clock = 3.25f;
        a.visitorsThisMonth = 3;
        a.incomeThisMonth = 16.5;
        a.upkeepTotal = 40;
        a.openedDay = 12;
        Shows::Performer p;
        p.animal = animal;
        p.home = homeTank;
        p.stage = 2;
        // The first trick is done and scored with 10, and the second, index 1, is next.
        p.trick = 1;
        p.score = 10;
        p.performed = 1;
        p.portal = {0, 8, 5};
        p.stageTime = 1.5f;
        a.performers.push_back(p);
        Staff::Member& m = *staff.member(specialist);
        m.dropX = 4.5f;
        m.dropY = 1.5f;
        // The guest was added before wiring and is given its seat only here, once the tank has a
        // show.
        Guests::Guest& seated = guests.guests.back();
        seated.showTank = showTank;
        seated.grandstand = 5;
        seated.seat = 2;
        seated.returnX = 3.5f;
        seated.returnY = 0.5f;
        seated.showRating = 2;
        Shows::TankShow& b = *shows.tank(secondShow);
        // The quotes in the name force the writer to escape them and the reader to undo it.
        b.species = "animals/sea \"lion\"/x.ai";
        b.frequency = 0;
        b.admission = 0.1;
        b.completed = 4;
        shows.pendingIncome = 2.75;
    }
    int secondShow = -1, animal = -1, specialist = -1;
};

TEST(ShowSave, EmptyZoo) {
    MarineZoo zoo(false);
    zoo.wire();
    // The numbers after the header word are the count of tanks, the pending income and the count
    // of seated guests. An empty text is accepted as well and means no shows.
    EXPECT_EQ(zoo.shows.write(true), "SHOWS3 0 0 0 ");
    EXPECT_EQ(zoo.shows.write(false), "SHOWS3 0 0 0 ");
    EXPECT_TRUE(zoo.shows.read(""));
    EXPECT_TRUE(zoo.shows.read("SHOWS3 0 0 0 "));
}

TEST(ShowSave, MidShowRoundTrip) {
    MidShowZoo zoo;
    const std::string text = zoo.shows.write(true);
    EXPECT_NE(text.find("\"animals/sea \\\"lion\\\"/x.ai\""), std::string::npos) << text;
    // Seventeen significant digits are enough to bring any double back exactly, which the
    // comparison of the two texts relies on.
    EXPECT_NE(text.find(" 0.10000000000000001 "), std::string::npos) << text;
    EXPECT_NE(text.find(" 0.10000000149011612 "), std::string::npos) << text; // a float's 0.1
    ASSERT_TRUE(zoo.shows.read(text));
    // Writing again after reading must give the same text, which covers every written field
    // without naming each one.
    EXPECT_EQ(zoo.shows.write(true), text);
    const Shows::TankShow& a = *zoo.shows.tank(zoo.showTank);
    EXPECT_EQ(a.state, 2);
    // The fixture sets neither this flag nor the satisfactions. After the reading both fit a show
    // under way, with 10 for the jump and 5 for the spin.
    EXPECT_TRUE(a.announced);
    ASSERT_EQ(a.performers.size(), 1u);
    EXPECT_EQ(a.performers[0].satisfactions, (std::vector<int>{10, 5}));
    EXPECT_EQ(zoo.shows.tank(zoo.secondShow)->species, "animals/sea \"lion\"/x.ai");
    // The show's animal, specialist and guest are linked again.
    const Animals::Member& dolphin = *zoo.kit.animals.member(zoo.animal);
    EXPECT_EQ(dolphin.showTank, zoo.showTank);
    EXPECT_EQ(dolphin.homeTank, zoo.homeTank);
    const Staff::Member& m = *zoo.staff.member(zoo.specialist);
    EXPECT_EQ(m.showTank, zoo.showTank);
    // The specialist is put back into the visit on the platform: the inner gate point is where the
    // member stands, 4.5 and 2.5, not the drop point at 4.5 and 1.5.
    EXPECT_EQ(m.visitPhase, 2);
    EXPECT_FLOAT_EQ(m.gateInX, 4.5f);
    EXPECT_FLOAT_EQ(m.gateInY, 2.5f);
    const Guests::Guest& g = zoo.guests.guests.back();
    // The block holds only the guest's seat and figures; the seated state and animation are set
    // again from them.
    EXPECT_EQ(g.state, 5);
    EXPECT_EQ(g.animation, "gssit");
}

TEST(ShowSave, DesignForm) {
    MidShowZoo zoo;
    // Reading the design form over a zoo in mid-show must also clear what was running, not just
    // leave it out. Script, counters and money are kept.
    ASSERT_TRUE(zoo.shows.read(zoo.shows.write(false)));
    const Shows::TankShow& a = *zoo.shows.tank(zoo.showTank);
    EXPECT_EQ(a.state, 0);
    EXPECT_TRUE(a.performers.empty());
    EXPECT_EQ(a.specialist, -1);
    EXPECT_EQ(a.clock, 0);
    EXPECT_EQ(a.script.size(), 2u);
    EXPECT_EQ(a.visitorsThisMonth, 3);
    EXPECT_DOUBLE_EQ(a.upkeepTotal, 40);
    // The text ends with a seat count of 0, so seated guests are not part of the design form.
    EXPECT_EQ(zoo.shows.write(false).substr(zoo.shows.write(false).size() - 2), "0 ");
}

TEST(ShowSave, OlderFormAndClamps) {
    MarineZoo zoo;
    // The older form has no opening day, so the current day is used and must be set before
    // reading.
    zoo.day = 77;
    zoo.wire();
    const std::string t = std::to_string(zoo.showTank);
    // tank species frequency admission clock completed cancelled score tricks skipped visitors income
    // script(count) state specialist stateTime performers(count) landX landY, then the guests' count.
    ASSERT_TRUE(zoo.shows.read("SHOWS2 1 1.5 " + t + " \"s\" 7 99 0 1 2 3 4 5 6 7.5 1 \"a\\\\b\" 0 -1 0 0 0 0 0 "));
    // No refresh was called here: reading alone creates the tank's record.
    const Shows::TankShow& a = *zoo.shows.tank(zoo.showTank);
    // Out-of-range settings are clamped, not refused: 7 becomes 2 and 99 becomes the maximum of
    // 12, while the second block's -5 becomes -1 and its -3 becomes 0.
    EXPECT_EQ(a.frequency, 2);
    EXPECT_DOUBLE_EQ(a.admission, 12);
    EXPECT_EQ(a.script, std::vector<std::string>{"a\\b"});
    // The older form's figures are totals, so its 6 visitors do not count for the current month.
    EXPECT_EQ(a.visitorsThisMonth, 0);
    EXPECT_DOUBLE_EQ(a.openedDay, 77);
    EXPECT_DOUBLE_EQ(zoo.shows.pendingIncome, 1.5);
    ASSERT_TRUE(zoo.shows.read("SHOWS2 1 0 " + t + " \"s\" -5 -3 0 0 0 0 0 0 0 0 0 0 -1 0 0 0 0 0 "));
    EXPECT_EQ(zoo.shows.tank(zoo.showTank)->frequency, -1);
    EXPECT_DOUBLE_EQ(zoo.shows.tank(zoo.showTank)->admission, 0);
}

TEST(ShowSave, RefusedBlocksLeaveTheZooAsItWas) {
    MidShowZoo zoo;
    const std::string good = zoo.shows.write(true);
    const std::string t = std::to_string(zoo.showTank);
    // Builds one tank record with one performer. Only the four arguments vary, so each refused
    // text differs from a good one in a single value.
    auto record = [&](const std::string& state, const std::string& stage, const std::string& trick,
                      const std::string& stateTime) {
        return t + " \"s\" 1 5 0 0 0 0 0 0 0 0 0 " + state + " -1 " + stateTime + " 1 1 2 " + stage + " " + trick +
               " 0 0 0 1 8 5 0 0 0 0 0 0 0 0 0 0 -1 ";
    };
    const std::string ok = record("2", "2", "0", "0");
    const std::string refused[] = {
        "SHOWS4 0 0 0 ",
        "SHOWS3 1001 0 ",
        "SHOWS3 1 inf " + ok + "0 ",
        "SHOWS3 2 0 " + ok + ok + "0 ",                      // the same tank twice
        "SHOWS3 1 0 " + record("4", "2", "0", "0") + "0 ",   // bad state
        "SHOWS3 1 0 " + record("2", "6", "0", "0") + "0 ",   // bad stage
        "SHOWS3 1 0 " + record("2", "2", "201", "0") + "0 ", // bad trick
        "SHOWS3 1 0 " + record("2", "2", "0", "nan") + "0 ", // NaN time
        "SHOWS3 1 0 " + ok + "100001 ",                      // too many seats
        "SHOWS3 1 0 " + ok + "1 31 " + t + " 5 2 nan 0 0 0 0 0 ",
        good.substr(0, good.size() / 2), // truncated
        good.substr(0, good.size() - 3),
        "SHOWS3 1 0 " + t + " \"unterminated ",
    };
    // The hash and the written text are both compared after each refusal. A block may be wrong
    // only near its end, so the reader has to check all of it before changing anything in the zoo.
    const std::size_t before = zoo.zooHash();
    for (const std::string& text : refused) {
        EXPECT_FALSE(zoo.shows.read(text)) << text;
        EXPECT_EQ(zoo.zooHash(), before) << text;
        EXPECT_EQ(zoo.shows.write(true), good) << text;
    }
    // The unchanged record is accepted, which shows that the refusals above come from the altered
    // values and not from the record itself.
    EXPECT_TRUE(zoo.shows.read("SHOWS3 1 0 " + ok + "0 "));
}

TEST(ShowSave, SeatedGuestWhoLeftIsSkipped) {
    MidShowZoo zoo;
    std::string text = zoo.shows.write(true);
    // Seats come last in the block, so searching from the end finds the guest's entry and not the
    // same digits in a tank record.
    const std::string seat = "31 " + std::to_string(zoo.showTank) + " ";
    const size_t at = text.rfind(seat);
    ASSERT_NE(at, std::string::npos);
    // No guest has the id 77. The seat is passed over and the rest is still read, since a guest
    // may be gone by the time the block is loaded.
    text.replace(at, 2, "77");
    EXPECT_TRUE(zoo.shows.read(text));
}

} // namespace
} // namespace kx1
