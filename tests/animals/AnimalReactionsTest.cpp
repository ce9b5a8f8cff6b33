// Smiles and frowns around the player's edits, and the keeper's advice lines.

#include "BehaviourFixtures.h"
#include "animals/Animals.h"
#include "foundation/Config.h"
#include "foundation/ResourceManager.h"

#include <gtest/gtest.h>

namespace kx1 {
namespace {

using animaltest::BehaviourZoo;

// A zoo that records the interface sounds and knows one liked object, the bush. The sound callback
// captures this fixture's address, so the fixture must not be copied or moved.
struct ReactingZoo : BehaviourZoo {
    std::vector<std::pair<std::string, int>> played;
    ReactingZoo() {
        type().terrain[0] = 100;
        animals.playUiSound = [this](const std::string& name, int attenuation) {
            played.push_back({name, attenuation});
        };
        Animals::ObjectInfo bush;
        bush.nameId = 7001;
        // The key must match the path that edit() hands to react(), since that is how the edited
        // object leads to its nameId and from there to the preference.
        animals.objectInfo["scenery/test/bush.ai"] = bush;
        type().suitableObjects[7001] = 4;
    }
    // The kinds of the marks the animals got, in member order.
    std::vector<int> marks() const {
        // Kind 1 is a smile and kind 0 a frown. Marks pile up on a member until a test clears
        // them.
        std::vector<int> out;
        for (const Animals::Member& m : animals.members)
            for (const Animals::ReactionMark& r : m.reactionMarks)
                out.push_back(r.kind);
        return out;
    }
    // Plays one edit in the order the reaction needs: snapshot first, then the cache marked dirty,
    // then the reaction. No bush is really placed or removed; the path and the removal flag alone
    // tell the animals what happened.
    void edit(bool removal) {
        // The last argument is the kind of edit and has to agree with the second argument of
        // react(): 1 for an object here, 0 in the terrain test.
        animals.takeSnapshot(1, map, fences, 1);
        animals.markDirty(-1);
        animals.react(1, 1, "scenery/test/bush.ai", -1, removal, map, fences);
    }
};

TEST(AnimalReactions, ALikedObjectBringsSmilesAndItsRemovalFrowns) {
    ReactingZoo zoo;
    zoo.add(5, 5);
    zoo.add(6, 6);
    zoo.edit(false);
    EXPECT_EQ(zoo.marks(), (std::vector<int>{1, 1}));
    // Two animals smile but the sound plays once, so it belongs to the edit and not to each
    // animal.
    ASSERT_EQ(zoo.played.size(), 1u);
    EXPECT_EQ(zoo.played[0], (std::pair<std::string, int>{"sounds/smile", 1200}));
    // The reaction uses the snapshot up; another edit has to take a new one.
    EXPECT_TRUE(zoo.animals.snapshot.shared.empty());

    // Cleared so that the next comparison sees the marks of the removal alone.
    for (Animals::Member& m : zoo.animals.members)
        m.reactionMarks.clear();
    zoo.edit(true);
    EXPECT_EQ(zoo.marks(), (std::vector<int>{0, 0}));
    EXPECT_EQ(zoo.played.back(), (std::pair<std::string, int>{"sounds/frown", 1000}));

    // Paused, nothing happens; the carried animal never reacts.
    for (Animals::Member& m : zoo.animals.members)
        m.reactionMarks.clear();
    zoo.played.clear();
    zoo.animals.worldPaused = true;
    zoo.edit(false);
    EXPECT_TRUE(zoo.marks().empty());
    EXPECT_TRUE(zoo.played.empty());
    zoo.animals.worldPaused = false;
    // Two animals live here and one is in the player's hand, so a single smile is left.
    zoo.animals.held = zoo.animals.members[0].id;
    zoo.edit(false);
    EXPECT_EQ(zoo.marks(), (std::vector<int>{1}));
}

TEST(AnimalReactions, ATerrainEditComparesTheSums) {
    ReactingZoo zoo;
    zoo.add(5, 5);
    // Has to come before the tiles change, because it holds the sums that the reaction compares
    // with.
    zoo.animals.takeSnapshot(1, zoo.map, zoo.fences, 0);
    for (int x = 2; x <= 12; ++x)
        animaltest::tileAt(zoo.map, x, 2).terrain = 3; // less of the wanted grass
    // Writing to the map does not touch the cache, so the edit must be announced or the old rating
    // could be compared with itself.
    zoo.animals.markDirty(-1);
    zoo.animals.react(1, 0, "", -1, false, zoo.map, zoo.fences);
    EXPECT_EQ(zoo.marks(), (std::vector<int>{0}));
    EXPECT_TRUE(zoo.animals.snapshot.perExhibit[1].empty());
}

struct AdvisedZoo : ReactingZoo {
    // Declared before the resource manager, which takes its address: members are built in this
    // order and destroyed in reverse.
    Config config{"missing-zoo.ini"};
    ResourceManager resources{&config};
    AdvisedZoo() { animals.resources = &resources; }
    std::vector<Animals::Advice> advise(int id) {
        std::vector<Animals::Advice> out;
        animals.advice(out, id, map, fences);
        return out;
    }
};

TEST(AnimalAdvice, NoRatingAndNothingToSayHaveTheirOwnLines) {
    AdvisedZoo zoo;
    // Exhibit -1 means the animal lives in none, so there is no rating to talk about and the
    // single line is urgent.
    Animals::Member& loose = zoo.add(20, 20, -1);
    std::vector<Animals::Advice> lines = zoo.advise(loose.id);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].stringId, 9963);
    EXPECT_TRUE(lines[0].urgent);

    Animals::Member& content = zoo.add(5, 5);
    lines = zoo.advise(content.id);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].stringId, 9900);
    EXPECT_FALSE(lines[0].urgent);
}

TEST(AnimalAdvice, TreeLinesFollowThePreference) {
    // Around a preference of 30 a gap of 4 passes in silence, 4.5 brings a plain line and 9 an
    // urgent one. Code 12 stands for too few trees and 13 for too many. The last case has a gap of
    // only 3, but no trees at all is still worth a line.
    struct Case {
        int preference;
        float percent;
        int code; // -1: no tree line
        bool urgent;
    } cases[] = {{30, 26, -1, false}, {30, 34, -1, false}, {30, 25.5f, 12, false},
                 {30, 21, 12, true},  {30, 39, 13, true},  {3, 0, 12, false}};
    for (const Case& c : cases) {
        AdvisedZoo zoo;
        zoo.type().ctreepref = c.preference;
        Animals::Member& m = zoo.add(5, 5);
        // Creates the record that the next line overwrites. It must not be marked dirty
        // afterwards, or the percentage set by hand could be computed anew.
        zoo.animals.evaluate(1, zoo.map, zoo.fences);
        zoo.animals.ratings[1].species[0].treePercent = c.percent; // the cached rating is what advice reads
        std::vector<Animals::Advice> lines = zoo.advise(m.id);
        auto tree = std::find_if(lines.begin(), lines.end(), [](const Animals::Advice& a) {
            return a.stringId == 9901 + 12 || a.stringId == 9901 + 13;
        });
        if (c.code < 0) {
            EXPECT_EQ(tree, lines.end()) << c.percent;
            continue;
        }
        ASSERT_NE(tree, lines.end()) << c.percent;
        EXPECT_EQ(tree->stringId, 9901 + c.code) << c.percent;
        EXPECT_EQ(tree->urgent, c.urgent) << c.percent;
    }
}

TEST(AnimalAdvice, UrgentLinesComeFirst) {
    AdvisedZoo zoo;
    Animals::Member& m = zoo.add(5, 5);
    zoo.animals.evaluate(1, zoo.map, zoo.fences);
    Animals::SpeciesRating& r = zoo.animals.ratings[1].species[0];
    r.stink = 0.2f;          // code 61, urgent
    r.treePercent = 6;       // code 13 with preference 0, not urgent
    r.disliked = {{80, -9}}; // an urgent object line
    std::vector<Animals::Advice> lines = zoo.advise(m.id);
    std::vector<int> ids;
    for (const Animals::Advice& a : lines)
        ids.push_back(a.stringId);
    // The expected ids are 9962, 9990 and 9914, so the order follows urgency and not the number of
    // the line.
    EXPECT_EQ(ids, (std::vector<int>{9901 + 61, 9990, 9901 + 13}));
}

} // namespace
} // namespace kx1
