// The guests who watch: choosing a show, seats and admission, and the rating at the end.

#include "ShowFixtures.h"

#include <gtest/gtest.h>

namespace kx1 {
namespace {

using showtest::MarineZoo;

// A gathering show with one grandstand (12 draw slots, capacity 20) at the show tank's north side.
struct Audience : MarineZoo {
    Audience() {
        Guests::BuildingInfo& info = guests.buildingInfos["scenery/building/stand.ai"];
        info.satisfies = {"grandstand"};
        info.capacity = 20;
        info.drawSlots.resize(12);
        stand = kit.objects.objects[size_t(kit.object("building", "stand", 3.5f, -0.5f, 4))].id;
        wire();
        shows.refresh();
        show = shows.tank(showTank);
        show->state = 1;
        show->admission = 4;
    }
    // A guest arrived at the door, on its way to this show.
    Guests::Guest& arrive(int id) {
        Guests::Guest g;
        g.id = id;
        g.x = 3.5f;
        g.y = 0.5f;
        g.showTank = showTank;
        g.grandstand = stand;
        guests.guests.push_back(g);
        return guests.guests.back();
    }
    PlacedObjects::Object& grandstand() { return kit.objects.objects[0]; }
    int stand = -1;
    Shows::TankShow* show = nullptr;
};

TEST(ShowAudience, SeatsFromTheLowestFreeAndPaysOnce) {
    Audience zoo;
    zoo.guests.guests.reserve(20);
    for (int i = 0; i < 13; ++i)
        zoo.arrive(100 + i);
    zoo.shows.audienceStep(*zoo.show, 0.1f);
    for (int i = 0; i < 12; ++i) {
        EXPECT_EQ(zoo.guests.guests[size_t(i)].seat, i);
        EXPECT_EQ(zoo.guests.guests[size_t(i)].state, 5);
    }
    // The 13th finds no seat: released without paying.
    EXPECT_EQ(zoo.guests.guests[12].showTank, -1);
    EXPECT_EQ(zoo.show->visitors, 12);
    EXPECT_DOUBLE_EQ(zoo.shows.pendingIncome, 48);
    EXPECT_DOUBLE_EQ(zoo.show->incomeThisMonth, 48);
    EXPECT_DOUBLE_EQ(zoo.grandstand().showMoney, 48);
    EXPECT_EQ(zoo.grandstand().seatedNow, 12);
    // Seated guests pay nothing more in later steps.
    zoo.shows.audienceStep(*zoo.show, 0.1f);
    EXPECT_DOUBLE_EQ(zoo.shows.pendingIncome, 48);
    // A seat left free goes to the next arrival.
    zoo.shows.cancel(zoo.showTank, "");
    EXPECT_EQ(zoo.grandstand().seatedNow, 0);
    zoo.show->state = 1;
    zoo.arrive(200);
    zoo.shows.audienceStep(*zoo.show, 0.1f);
    EXPECT_EQ(zoo.guests.guests.back().seat, 0);
    // A seat the guest side refuses releases the guest unpaid.
    zoo.shows.takeSeat = [](Guests::Guest&, const PlacedObjects::Object&, int) { return false; };
    zoo.arrive(201);
    zoo.shows.audienceStep(*zoo.show, 0.1f);
    EXPECT_EQ(zoo.guests.guests.back().showTank, -1);
    EXPECT_EQ(zoo.show->visitors, 13);
}

TEST(ShowAudience, RatingOfTheEndedShow) {
    struct Case {
        int score, rating, thought;
        float reaction;
    } cases[] = {{33, 0, 10287, 6}, {34, 1, 10288, 5}, {66, 2, 10289, 7}, {100, 3, 10290, 9}};
    for (const Case& c : cases) {
        Audience zoo;
        zoo.arrive(1);
        zoo.shows.audienceStep(*zoo.show, 0.1f);
        zoo.show->score = c.score;
        zoo.shows.releaseAudience(*zoo.show, false);
        const Guests::Guest& g = zoo.guests.guests.back();
        EXPECT_EQ(g.showRating, c.rating) << c.score;
        EXPECT_EQ(g.lastThought, c.thought) << c.score;
        EXPECT_FLOAT_EQ(g.reactionLeft, c.reaction) << c.score;
        EXPECT_EQ(g.showTank, zoo.showTank) << c.score; // still seated for its reaction
    }
    // A cancelled show: every seated guest thinks 10287 and all leave at once.
    Audience zoo;
    zoo.arrive(1);
    zoo.shows.audienceStep(*zoo.show, 0.1f);
    zoo.arrive(2);
    zoo.shows.releaseAudience(*zoo.show, true);
    EXPECT_EQ(zoo.guests.guests[0].lastThought, 10287);
    EXPECT_EQ(zoo.guests.guests[0].showTank, -1);
    EXPECT_EQ(zoo.guests.guests[1].showTank, -1);
}

TEST(ShowAudience, ChoosingAShow) {
    Audience zoo;
    zoo.kit.path(0, 0, 10, 1);
    Guests::Guest g;
    g.id = 9;
    g.x = 1.5f;
    g.y = 0.5f;
    zoo.guests.guests.push_back(g);
    zoo.shows.maxDistToGoToShow = 0;
    EXPECT_FALSE(zoo.shows.pickShow(zoo.guests.guests.back()));
    zoo.show->state = 0;
    zoo.shows.maxDistToGoToShow = 150;
    EXPECT_FALSE(zoo.shows.pickShow(zoo.guests.guests.back()));
}

TEST(ShowAudience, APlayOverABaseGoesBackToTheBaseOnceItHasRun) {
    struct Case {
        const char* what;
        size_t linesLeft;
        const char* base;
        float played;
        bool next;
    } cases[] = {{"the last play over its base has run", 0, "gssit", 1, true},
                 {"a line left after a play that has run", 1, "", 1, true},
                 {"the play over its base still runs", 0, "gssit", 0.5f, false},
                 {"the set is over", 0, "", 1, false}};
    for (const Case& c : cases) {
        Audience zoo;
        Guests::Guest& g = zoo.arrive(1);
        zoo.shows.audienceStep(*zoo.show, 0.1f);
        ASSERT_EQ(g.seat, 0) << c.what;
        g.standSet = {"fplay(gsclap)", "fplaywithbase(gssit, gsclap)"};
        g.standSetPos = 2 - c.linesLeft;
        g.standSetName = c.base;
        g.animation = "gsclap";
        g.animLength = 1;
        g.animTime = c.played;
        bool next = false;
        zoo.shows.standSetNext = [&](Guests::Guest&) { next = true; };
        zoo.shows.audienceStep(*zoo.show, 0.1f);
        EXPECT_EQ(next, c.next) << c.what;
    }
}

} // namespace
} // namespace kx1
