/*
 * Checks the zoo rating term by term, from health, variety, happiness and research to the escape
 * penalty and the total. RatedZoo holds the animals, the guests and one ZooRating; each rate()
 * call hands over fresh pointers to the same data. The ZooRating lives on between calls, so an
 * escape seen by one rating still weighs on later ones until startGame(). The last two tests use
 * ZooRating directly, for its answers about type files and for the clock that says when a rating
 * is due.
 */
#include "zoo/ZooRating.h"

#include "ZooFixtures.h"
#include "animals/Animals.h"
#include "foundation/KxdFile.h"
#include "guests/Guests.h"

#include <gtest/gtest.h>

namespace kx1 {

namespace {

struct RatedZoo {
    Animals animals;
    Guests guests;
    ZooRating rating;

    // Tests use type numbers up to 49, so 60 entries keep each of them a valid index.
    RatedZoo() { animals.types.resize(60); }
    // The returned reference points into the members vector, and the next addAnimal may leave it
    // dangling, so use it at once.
    Animals::Member& addAnimal(int type, int exhibit, float happiness = 0) {
        Animals::Member m;
        m.id = static_cast<int>(animals.members.size()) + 1;
        m.type = type;
        m.exhibit = exhibit;
        m.happiness = happiness;
        animals.members.push_back(m);
        return animals.members.back();
    }
    RatingTerms rate() {
        RatingZoo zoo;
        zoo.animals = &animals;
        zoo.guests = &guests;
        return rating.rate(zoo);
    }
};

TEST(ZooRating, EmptyZooScoresNothingButTheNeutralHappinessAndResearch) {
    RatedZoo zoo;
    RatingTerms t = zoo.rate();
    EXPECT_EQ(t.health, 0);
    EXPECT_EQ(t.variety, 0);
    EXPECT_EQ(t.animalAverage, 0);
    EXPECT_EQ(t.guestAverage, 0);
    EXPECT_EQ(t.valueTerm, 0);
    EXPECT_EQ(t.esthetics, 0);
    // Averages of 0 sit in the middle of -100..100; a tree without projects counts as all done.
    EXPECT_EQ(t.animalTerm, 12);
    EXPECT_EQ(t.guestTerm, 12);
    EXPECT_EQ(t.researchTerm, 5);
    EXPECT_EQ(t.total, 29);
}

TEST(ZooRating, VarietyCountsKindsOnShowOnly) {
    struct Case {
        int kinds;
        int variety;
    };
    // The values fit kinds * 10 / 44 rounded down and capped at 10: 43 kinds give 9.77, so 9, and
    // 50 kinds still give 10.
    for (Case c : {Case{1, 0}, Case{22, 5}, Case{43, 9}, Case{44, 10}, Case{50, 10}}) {
        RatedZoo zoo;
        for (int k = 0; k < c.kinds; ++k)
            zoo.addAnimal(k, 0);
        EXPECT_EQ(zoo.rate().variety, c.variety) << c.kinds << " kinds";
    }
    // Animals outside exhibits count for health and happiness, not as kinds.
    RatedZoo zoo;
    zoo.addAnimal(0, -1, 100);
    zoo.addAnimal(1, -1, 100).sick = true;
    RatingTerms t = zoo.rate();
    EXPECT_EQ(t.kinds, 0);
    // One of two animals is well, so half of the full 15 is 7.5, cut to 7.
    EXPECT_EQ(t.health, 7);
    EXPECT_EQ(t.animalAverage, 100);
    EXPECT_EQ(t.animalTerm, 25);
}

TEST(ZooRating, GuestsOutsideTheZooDoNotCount) {
    RatedZoo zoo;
    Guests::Guest in, out;
    in.happiness = 60.9f;
    out.happiness = -100;
    out.x = -1000;
    zoo.guests.guests = {in, out};
    RatingTerms t = zoo.rate();
    EXPECT_EQ(t.guests, 1);
    // The fraction of 60.9 is cut off. Had the guest at x = -1000 counted, the average would be
    // below zero.
    EXPECT_EQ(t.guestAverage, 60);
    EXPECT_EQ(t.guestTerm, 20);
}

TEST(ZooRating, AnEscapeCostsFiftyAndDecaysTwoPerUnitOfGuestTime) {
    RatedZoo zoo;
    for (int k = 0; k < 44; ++k)
        zoo.addAnimal(k, 0, 100);
    const int calm = zoo.rate().total;
    ASSERT_EQ(calm, 15 + 10 + 25 + 12 + 5);

    zoo.animals.members[0].escaped = true;
    // This call also records the time of the escape, from which the decay below is measured.
    RatingTerms t = zoo.rate();
    EXPECT_EQ(t.penalty, 50);
    EXPECT_EQ(t.total, calm - 50);

    zoo.animals.members[0].escaped = false;
    zoo.guests.time = 12 * 3.5; // three and a half units later
    // Only whole units count: three of them take 6 off the 50 and leave 44. After 25 units the
    // penalty is used up.
    EXPECT_EQ(zoo.rate().total, calm - 44);
    zoo.guests.time = 12 * 25;
    EXPECT_EQ(zoo.rate().total, calm);

    // A clock far behind the last escape (a zoo loaded after a longer game) costs no more than an escape now,
    // and a new game forgets the escape.
    zoo.guests.time = 0;
    zoo.rating.lastEscapeTime = 1000;
    EXPECT_EQ(zoo.rate().penalty, 50);
    zoo.rating.startGame();
    EXPECT_EQ(zoo.rate().total, calm);
}

TEST(ZooRating, TypeFilesGiveFunAndEstheticsOnce) {
    zootest::ZooGame game(
        zootest::Entries{{"scenery/other/swing.ai", "[Satisfies]\nv = Fun\n[estheticbonus]\nv = 9503\nv = 4\nv = 9999\n"
                                                    "v = 50\nv = 9506\nv = -1\n"},
                         {"scenery/other/bench.ai", "[satisfies]\nv = rest\n[other]\nv = fun\n"}});
    ZooRating r;
    EXPECT_TRUE(r.funObject(&game.resources(), "scenery/other/swing.ai"));
    EXPECT_FALSE(r.funObject(&game.resources(), "scenery/other/bench.ai"));
    EXPECT_FALSE(r.funObject(&game.resources(), "scenery/other/missing.ai"));
    // The list is read in pairs: 9503 brings 4 and 9506 brings -1, which makes 3, while the 50
    // after 9999 is ignored.
    EXPECT_EQ(r.estheticBonus(&game.resources(), "scenery/other/swing.ai"), 3);
    EXPECT_EQ(r.estheticBonus(&game.resources(), "scenery/other/bench.ai"), 0);
    // Answers are kept for the program's run.
    EXPECT_TRUE(r.funObject(nullptr, "scenery/other/swing.ai"));
    KxdFile::forgetIndexes();
}

TEST(ZooRating, TheClockRunsOnUnpausedTimeOrWhenForced) {
    ZooRating r;
    // The first call only starts the clock, so 4000 must pass from 1000 on. After the pause the
    // count resumes at 60000 and is full at 64000.
    EXPECT_FALSE(r.due(false, 1000));
    EXPECT_FALSE(r.due(false, 4999));
    EXPECT_TRUE(r.due(false, 5000));
    EXPECT_FALSE(r.due(true, 60000)); // paused time does not count
    EXPECT_FALSE(r.due(false, 63999));
    EXPECT_TRUE(r.due(false, 64000));
    r.startGame();
    // A new game forces one rating even while paused; the next call finds the force used up.
    EXPECT_TRUE(r.due(true, 64001));
    EXPECT_FALSE(r.due(true, 64002));
}

} // namespace

} // namespace kx1
