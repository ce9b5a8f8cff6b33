// Behaviour sets, the plan, choosing the next set and the line interpreter.

#include "BehaviourFixtures.h"
#include "foundation/LabTrace.h"
#include "objects/PlacedObjects.h"

#include <gtest/gtest.h>

namespace kx1 {
namespace {

using animaltest::BehaviourZoo;

// Records what the interpreter reports while a test runs.
struct TraceLog {
    // Kept in the order reported. Only steps with `enter` unset are stored.
    std::vector<std::pair<std::string, std::string>> steps; // sentence, address
    TraceLog() {
        LabTrace::enabled = true;
        // The hook is static and captures `this`, so it must not outlive the log; the destructor
        // clears it. Use one log at a time: a second would take over the hook, and whichever is
        // destroyed first would switch tracing off for both.
        LabTrace::onStep = [this](const LabTrace::Step& s) {
            if (!s.enter)
                steps.emplace_back(s.description, s.address);
        };
    }
    ~TraceLog() {
        LabTrace::enabled = false;
        LabTrace::onStep = nullptr;
    }
    // Sentence and address must match within the same step, so a right sentence reported from
    // another place does not count.
    bool has(const std::string& sentence, const std::string& address) const {
        for (const auto& [text, where] : steps)
            if (text == sentence && where == address)
                return true;
        return false;
    }
};

TEST(BehaviourSets, LookupByAgeQueueLimitsAndRequests) {
    BehaviourZoo zoo;
    zoo.lines("bmale", {"fHalt"});
    zoo.lines("beat", {"fHalt"});
    zoo.lines("bfemale", {"fHalt"}, 1);
    Animals::Member& female = zoo.add(5, 5);
    female.female = true;
    // Table 0 holds the adult male's sets and table 1 the adult female's. A female looks in her
    // own table first and then in table 0.
    EXPECT_NE(zoo.animals.set(female, "bmale"), nullptr); // falls back to the adult male's
    EXPECT_NE(zoo.animals.set(female, "bfemale"), nullptr);
    // The copy is still marked female, so this shows that `baby` decides first: the young animal
    // skips table 1 but may still use table 0.
    Animals::Member young = female;
    young.baby = true;
    EXPECT_EQ(zoo.animals.set(young, "bfemale"), nullptr); // never the female's
    EXPECT_NE(zoo.animals.set(young, "bmale"), nullptr);

    Animals::Member& m = zoo.animals.members[0];
    // No table has this set, so queueing it leaves the plan as it was.
    zoo.animals.queue(m, "bnone");
    EXPECT_TRUE(m.plan.empty());
    zoo.animals.queue(m, "beat");
    m.ateThisBeat = true;
    zoo.animals.queue(m, "beat"); // already there: still clears the flag
    EXPECT_FALSE(m.ateThisBeat);
    // With "beat" already in the plan, ten more would make at least eleven entries. The plan stops
    // at eight and further calls are ignored.
    for (int i = 0; i < 10; ++i)
        zoo.animals.queue(m, "bmale");
    EXPECT_EQ(m.plan.size(), 8u);
    EXPECT_EQ(m.plan.back().set, "bmale");

    EXPECT_FALSE(zoo.animals.requestSet(m, "beat")); // the bottom of the plan
    EXPECT_TRUE(zoo.animals.requestSet(m, "bmale"));
    // This female does have "bfemale", so the refusal comes from the request already waiting. The
    // first request is kept, not replaced.
    EXPECT_FALSE(zoo.animals.requestSet(m, "bfemale"));
    EXPECT_EQ(m.requestedSet, "bmale");
}

TEST(BehaviourSets, TrickSetsOnlyInTheShow) {
    BehaviourZoo zoo;
    zoo.lines("bflip", {"fPlay(stand)"});
    zoo.type().trickSets.insert("bflip");
    Animals::Member& m = zoo.add(5, 5);
    // The animal is in no show tank, so `queue` refuses the trick set although the set exists.
    zoo.animals.queue(m, "bflip");
    EXPECT_TRUE(m.plan.empty());
    // A trick set that got into the plan is dropped on the next step.
    m.plan.push_back({"bflip", 0});
    zoo.animals.nextStep(m, zoo.map, zoo.fences);
    EXPECT_TRUE(m.plan.empty());
    EXPECT_EQ(m.animation, "stand");
}

TEST(BehaviourSets, ChoosesFoodWhenHungryElseItsBandsElseIdles) {
    struct Case {
        const char* name;
        float hunger;
        bool searchNamesBeat;
        bool bandSetExists;
        std::vector<std::string> plan;
    };
    // Plans are listed bottom first and the last entry runs first, so "bfindkeeperfood" runs
    // before "beat". A hunger of 60 against a threshold of 60 already counts as hungry. In the
    // last case the matching band's set is missing and the plan stays empty: "bidle1" exists but
    // is not used, since a band did fit.
    const Case cases[] = {
        {"hungry, search without beat", 60, false, true, {"beat", "bfindkeeperfood"}},
        {"hungry, search names beat", 60, true, true, {"bfindkeeperfood"}},
        {"fed, a band fits", 10, false, true, {"bhappy"}},
        {"fed, the band's set is missing", 10, false, false, {}},
    };
    for (const Case& c : cases) {
        BehaviourZoo zoo;
        zoo.type().chungerthreshold = 60;
        // A happiness of 70 falls in the band from 41 to 100, so the fed cases look for "bhappy".
        zoo.type().ambient = {{0, 40, "bsad"}, {41, 100, "bhappy"}};
        zoo.lines("beat", {"fPlay(stand)"});
        zoo.lines("bidle1", {"fPlay(stand)"});
        if (c.bandSetExists)
            zoo.lines("bhappy", {"fPlay(stand)"});
        zoo.lines("bfindkeeperfood", {c.searchNamesBeat ? "fPlaySet(beat)" : "fWalk(keeperfood, 0)"});
        zoo.piles.addFood(1, 6.5f, 6.5f, 1, "herbchow");
        Animals::Member& m = zoo.add(5, 5);
        m.hunger = c.hunger;
        m.happiness = 70;
        // A leftover pile number from an earlier meal. Choosing food must reset it to -1 so that
        // the search starts afresh.
        m.foodPile = 9;
        zoo.animals.chooseBehaviour(m);
        std::vector<std::string> plan;
        for (const auto& e : m.plan)
            plan.push_back(e.set);
        EXPECT_EQ(plan, c.plan) << c.name;
        if (c.hunger >= 60) {
            EXPECT_EQ(m.foodPile, -1) << c.name;
        }
    }
    // Nothing fits: the idle set.
    BehaviourZoo zoo;
    zoo.type().ambient = {{0, 40, "bsad"}};
    zoo.lines("bidle1", {"fPlay(stand)"});
    Animals::Member& m = zoo.add(5, 5);
    // 40.5 becomes 41, one past the band's upper end of 40. With no band fitting at all, the idle
    // set is chosen, unlike the case above where only the set was missing.
    m.happiness = 40.5f; // rounds away from zero, out of the band
    zoo.animals.chooseBehaviour(m);
    ASSERT_EQ(m.plan.size(), 1u);
    EXPECT_EQ(m.plan[0].set, "bidle1");
}

TEST(BehaviourSets, AnimationLengthsAndFallbacks) {
    BehaviourZoo zoo;
    zoo.anim("blink", 1, 0);
    zoo.anim("roll", 12, 100);
    Animals::Member& m = zoo.add(5, 5);
    // One frame of 0 ms would last no time at all; the length comes out as 0.1 s instead. "roll"
    // is 12 frames of 100 ms, so 1.2 s.
    EXPECT_FLOAT_EQ(zoo.animals.animLength(m, "blink"), 0.1f);
    EXPECT_FLOAT_EQ(zoo.animals.animLength(m, "roll"), 1.2f);
    EXPECT_EQ(zoo.animals.animation(m, "missing", false), nullptr);
    EXPECT_EQ(zoo.animals.animation(m, "missing", true), zoo.animals.animation(m, "stand", false));
    Animals::Member young = m;
    young.baby = true;
    // The young's own table has neither the action nor "stand" nor "idle": no answer, though table 0 has stand.
    EXPECT_EQ(zoo.animals.animation(young, "missing", true), nullptr);
    zoo.animals.resources = nullptr;
    Animals::Member lost = m;
    // Type -1 stands for no species, so there is no table to look in and the length is one second.
    lost.type = -1;
    EXPECT_FLOAT_EQ(zoo.animals.animLength(lost, "roll"), 1.0f);

    // `hold` takes the animal's id, and a time of 0 gives the animation's own length: 1.2 s for
    // "roll" stays, while 0.1 s for "blink" is raised to a second.
    zoo.animals.hold(m.id, "roll", 0);
    EXPECT_FLOAT_EQ(zoo.animals.member(m.id)->animDuration, 1.2f);
    zoo.animals.hold(m.id, "blink", 0);
    EXPECT_FLOAT_EQ(zoo.animals.member(m.id)->animDuration, 1.0f); // at least a second
}

TEST(BehaviourInterpreter, FortyHaltsRunThirtyTwoThenStand) {
    BehaviourZoo zoo;
    zoo.lines("bhalts", std::vector<std::string>(40, "fHalt"));
    Animals::Member& m = zoo.add(5, 5);
    zoo.animals.forceSet(m.id, "bhalts");
    zoo.animals.nextStep(m, zoo.map, zoo.fences);
    ASSERT_EQ(m.plan.size(), 1u);
    EXPECT_EQ(m.plan[0].nextLine, 32u);
    EXPECT_EQ(m.animation, "stand");
    EXPECT_EQ(m.animMode, 1);
    EXPECT_FLOAT_EQ(m.animDuration, 1.0f);
    EXPECT_TRUE(m.stepRunning);
    // Clearing the flag marks the step as finished. The next one runs the remaining eight lines,
    // reaches the end of the set and removes it from the plan.
    m.stepRunning = false;
    zoo.animals.nextStep(m, zoo.map, zoo.fences);
    EXPECT_TRUE(m.plan.empty());
}

TEST(BehaviourInterpreter, NestedSetsRunToTheirEndBeforeTheOuterLine) {
    BehaviourZoo zoo;
    zoo.anim("a", 1, 100);
    zoo.anim("b", 1, 100);
    // "fPlaySet" puts "binner" on top of the plan, so the first step plays "a". On the second step
    // "binner" has no lines left and is removed, and "bouter" goes on with its second line, "b".
    zoo.lines("bouter", {"fPlaySet(binner)", "fPlay(b)"});
    zoo.lines("binner", {"fPlay(a)"});
    zoo.lines("bself", {"fPlaySet(bself)"});
    Animals::Member& m = zoo.add(5, 5);
    zoo.animals.forceSet(m.id, "bouter");
    zoo.animals.nextStep(m, zoo.map, zoo.fences);
    EXPECT_EQ(m.animation, "a");
    m.stepRunning = false;
    zoo.animals.nextStep(m, zoo.map, zoo.fences);
    EXPECT_EQ(m.animation, "b");
    // A set that queues itself nests up to the plan's limit, then simply goes on.
    zoo.animals.forceSet(m.id, "bself");
    zoo.animals.nextStep(m, zoo.map, zoo.fences);
    EXPECT_LE(m.plan.size(), 8u);
    EXPECT_EQ(m.animation, "stand");
}

TEST(BehaviourInterpreter, WeightedChoiceAndTimedPlays) {
    BehaviourZoo zoo;
    zoo.anim("roll", 12, 100); // 1.2 s
    zoo.lines("bfirst", {"fPlay(stand)"});
    zoo.lines("bsecond", {"fPlay(stand)"});
    // Weights of 100 and 0 make the result certain even though the choice is random; the loop
    // repeats it 20 times so that a wrong draw is likely to show.
    zoo.lines("bsure", {"fPlaySetProb(bfirst, 100, bsecond, 0)"});
    // These weights add up to 90, not 100, and the line counts as one that can't run.
    zoo.lines("bbad", {"fPlaySetProb(bfirst, 30, bsecond, 60)"});
    zoo.lines("bfive", {"fPlayTime(roll, 5)"});
    zoo.lines("bzero", {"fPlayTime(roll, 0)"});
    Animals::Member& m = zoo.add(5, 5);
    for (int i = 0; i < 20; ++i) {
        zoo.animals.forceSet(m.id, "bsure");
        zoo.animals.nextStep(m, zoo.map, zoo.fences);
        ASSERT_EQ(m.plan.back().set, "bfirst");
    }
    zoo.animals.forceSet(m.id, "bbad");
    zoo.animals.queue(m, "bfirst");
    // "bfirst" lies below the failing set to show that the failure clears the entire plan.
    m.plan = {{"bfirst", 0}, {"bbad", 0}};
    zoo.animals.nextStep(m, zoo.map, zoo.fences);
    EXPECT_TRUE(m.plan.empty()); // every set ends, not only the running one
    EXPECT_FLOAT_EQ(m.animDuration, 0.1f);

    zoo.animals.forceSet(m.id, "bfive");
    zoo.animals.nextStep(m, zoo.map, zoo.fences);
    EXPECT_EQ(m.animation, "roll");
    // Whole plays are counted and rounded up: 5 s / 1.2 s is about 4.17, so five plays, or 6 s. A
    // time of 0 still gives one play of 1.2 s, as checked below.
    EXPECT_NEAR(m.animDuration, 6.0f, 1e-5f);
    zoo.animals.forceSet(m.id, "bzero");
    zoo.animals.nextStep(m, zoo.map, zoo.fences);
    EXPECT_NEAR(m.animDuration, 1.2f, 1e-5f);
}

TEST(BehaviourInterpreter, LinesThatCannotRunEndEverySet) {
    struct Case {
        const char* line;
        const char* address;
    };
    const Case failing[] = {
        {"fDance(wildly)", "0x437ccd"},    {"fMove(nowhere, 0, walk, 100, 100, 7)", "0x425533"},
        {"fWalk(keeperfood)", "0x436606"}, {"fReturnToBuilding()", "0x60cc7b"},
        {"fPlay(nothing)", "0x440b92"},    {"fPlaySet(bmissing)", "0x426dd4"},
    };
    for (const Case& c : failing) {
        BehaviourZoo zoo;
        zoo.lines("bouter", {"fPlay(stand)"});
        zoo.lines("bfails", {c.line, "fPlay(walk)"});
        // The position is off the tile's centre, so a snap to the centre would show. Both numbers
        // are exact in binary, which allows the plain equality checks below.
        Animals::Member& m = zoo.add(5.25f, 6.75f);
        m.happiness = 33;
        m.plan = {{"bouter", 0}, {"bfails", 0}};
        m.animation = "walk";
        m.animElapsed = 0.4f;
        // Must exist before the step it records. It is destroyed at the end of each pass, so every
        // line starts with an empty log.
        TraceLog trace;
        zoo.animals.nextStep(m, zoo.map, zoo.fences);
        EXPECT_TRUE(trace.has("A line that can't run: its sets end", c.address)) << c.line;
        EXPECT_TRUE(m.plan.empty()) << c.line;
        EXPECT_EQ(m.animation, "walk") << c.line; // the current animation goes on
        EXPECT_EQ(m.animMode, 1) << c.line;
        EXPECT_FLOAT_EQ(m.animElapsed, 0) << c.line;
        // The short 0.1 s wait lets the animal choose again soon, while still using up a step so
        // that a bad line is not retried without pause.
        EXPECT_FLOAT_EQ(m.animDuration, 0.1f) << c.line;
        EXPECT_TRUE(m.stepRunning) << c.line;
        EXPECT_TRUE(m.route.empty()) << c.line;
        EXPECT_EQ(m.x, 5.25f) << c.line;
        EXPECT_EQ(m.y, 6.75f) << c.line;
        EXPECT_EQ(m.happiness, 33) << c.line;
    }
    // Accepted forms go on to the next line.
    const char* accepted[] = {"fMove(nowhere, 0, walk, 100)", "fMoveWithSound(nowhere, 0, walk, 100, call, 1)",
                              "fSwim(x)", "fFaceDirection(n)"};
    for (const char* line : accepted) {
        BehaviourZoo zoo;
        zoo.lines("bok", {line, "fPlay(walk)"});
        Animals::Member& m = zoo.add(5, 5);
        zoo.animals.forceSet(m.id, "bok");
        zoo.animals.nextStep(m, zoo.map, zoo.fences);
        // None of these lines takes up the step: "fPlay(walk)" runs in the same call. "bok" stays
        // in the plan because its end is noticed only on the next step.
        EXPECT_EQ(m.animation, "walk") << line;
        EXPECT_EQ(m.plan.size(), 1u) << line;
    }
}

TEST(BehaviourInterpreter, PlaysSeveralAnimationsUnlessAnotherSetCutsIn) {
    BehaviourZoo zoo;
    zoo.anim("second", 2, 100);
    zoo.anim("third", 2, 100);
    // "first" has no art and is skipped without failing the line, since later names can play.
    // "second" starts at once and "third" waits in `pendingAnimations`; the set's next line runs
    // only after both.
    zoo.lines("bshow", {"fPlay(first, second, third)", "fPlay(stand)"});
    zoo.lines("bother", {"fPlay(walk)"});
    Animals::Member& m = zoo.add(5, 5);
    zoo.animals.forceSet(m.id, "bshow");
    zoo.animals.nextStep(m, zoo.map, zoo.fences);
    EXPECT_EQ(m.animation, "second");
    m.stepRunning = false;
    zoo.animals.nextStep(m, zoo.map, zoo.fences);
    EXPECT_EQ(m.animation, "third");
    m.stepRunning = false;
    zoo.animals.nextStep(m, zoo.map, zoo.fences);
    EXPECT_EQ(m.animation, "stand");

    zoo.animals.forceSet(m.id, "bshow");
    zoo.animals.nextStep(m, zoo.map, zoo.fences);
    // At this point "second" is playing and "third" is waiting. The pending names belong to
    // "bshow", so once "bother" is on top they must be cleared, or they would play in the wrong
    // set.
    zoo.animals.queue(m, "bother"); // another set runs in between: the rest is dropped
    m.stepRunning = false;
    zoo.animals.nextStep(m, zoo.map, zoo.fences);
    EXPECT_EQ(m.animation, "walk");
    EXPECT_TRUE(m.pendingAnimations.empty());
}

TEST(BehaviourInterpreter, WalkToFoodWithoutPileEndsOnlyItsSet) {
    BehaviourZoo zoo;
    // With no food pile the walk ends "bgo" and skips its "fPlay(stand)", but "bouter" carries on
    // within the same step. This is milder than a line that can't run, which would end "bouter"
    // too.
    zoo.lines("bouter", {"fPlaySet(bgo)", "fPlay(walk)"});
    zoo.lines("bgo", {"fWalk(keeperfood, 0)", "fPlay(stand)"});
    Animals::Member& m = zoo.add(5, 5);
    zoo.animals.forceSet(m.id, "bouter");
    zoo.animals.nextStep(m, zoo.map, zoo.fences);
    ASSERT_EQ(m.plan.size(), 1u);
    EXPECT_EQ(m.plan[0].set, "bouter");
    EXPECT_EQ(m.animation, "walk");
}

TEST(BehaviourInterpreter, EggsShowsAndRequests) {
    BehaviourZoo zoo;
    zoo.anim("egg_break", 5, 100);
    Animals::Member& egg = zoo.add(5, 5);
    egg.egg = true;
    zoo.animals.nextStep(egg, zoo.map, zoo.fences);
    // An egg ignores the plan and holds its idle animation for an hour, so it is not asked for a
    // new step all the time.
    EXPECT_EQ(egg.animation, "egg_idle");
    EXPECT_FLOAT_EQ(egg.animDuration, 3600);
    egg.eggBreaking = true;
    zoo.animals.nextStep(egg, zoo.map, zoo.fences);
    EXPECT_EQ(egg.animation, "egg_break");
    // "egg_break" lasts 5 x 100 ms = 0.5 s. The elapsed time starts at that length and the
    // duration is 3600 s longer, so a full hour is left.
    EXPECT_FLOAT_EQ(egg.animElapsed, 0.5f);
    EXPECT_FLOAT_EQ(egg.animDuration, 3600.5f);

    Animals::Member& shown = zoo.add(6, 6);
    shown.showTank = 4;
    shown.performing = true;
    zoo.animals.nextStep(shown, zoo.map, zoo.fences);
    EXPECT_EQ(shown.animation, "surfidle");
    // The performing animal has nothing left in its plan, so the step marks the trick as done,
    // ends the performance and falls back to the show's idle animation.
    EXPECT_TRUE(shown.trickDone);
    EXPECT_FALSE(shown.performing);

    // A refused request is dropped; the animal stands for a second.
    zoo.lines("btrick", {"fPlay(walk)"});
    zoo.type().trickSets.insert("btrick");
    Animals::Member& asked = zoo.add(7, 7);
    // Set directly, bypassing `requestSet`, so that the refusal happens inside `nextStep`. This
    // animal is in no show, so the trick set may not start. The trace still reports the start, and
    // the request is cleared so that it is not tried again on each step.
    asked.requestedSet = "btrick";
    TraceLog trace;
    zoo.animals.nextStep(asked, zoo.map, zoo.fences);
    EXPECT_TRUE(trace.has("Starts the set asked for next", "0x435cfb"));
    EXPECT_TRUE(asked.requestedSet.empty());
    EXPECT_TRUE(asked.plan.empty());
    EXPECT_EQ(asked.animation, "stand");
    EXPECT_FLOAT_EQ(asked.animDuration, 1);
}

TEST(BehaviourInterpreter, AShowTrickHidesTheToyItsArtCarriesUntilItLetsGo) {
    struct Case {
        const char* what;
        bool hides;
        int showTank;
        bool hiddenWhilePlaying;
    } cases[] = {{"a toy that hides", true, 4, true},
                 {"a toy that stays in view", false, 4, false},
                 {"a trick set played outside a show", true, -1, false}};
    for (const Case& c : cases) {
        BehaviourZoo zoo;
        zoo.anim("ball", 10, 100);
        // Entering takes no time, so the first step also starts the ball animation. The second
        // step runs the exit line, which brings the toy back into view.
        zoo.lines("bballplay", {"fEnterBuilding()", "fPlayTime(ball, 2)", "fExitBuilding()"});
        PlacedObjects objects;
        PlacedObjects::Object toy;
        toy.id = 31;
        toy.subtype = "toys";
        toy.typeName = "ball";
        objects.objects.push_back(toy);
        zoo.animals.objects = &objects;
        // The hiding flag belongs to the toy's definition, looked up by its path, while `hidden`
        // belongs to the placed object.
        zoo.animals.objectInfo[toy.definitionPath()].hideBuilding = c.hides;
        Animals::Member& m = zoo.add(5, 5);
        m.showTank = c.showTank;
        m.building = toy.id;
        // "bballplay" is not listed in `trickSets` here, so it can be queued outside a show as
        // well. That lets the last case show that `showTank`, not the set, decides whether the toy
        // is hidden.
        zoo.animals.queue(m, "bballplay");
        zoo.animals.nextStep(m, zoo.map, zoo.fences);
        EXPECT_EQ(m.animation, "ball") << c.what;
        // Read from the list, because `push_back` stored a copy and the local `toy` does not
        // change.
        EXPECT_EQ(objects.objects[0].hidden, c.hiddenWhilePlaying) << c.what;
        zoo.animals.nextStep(m, zoo.map, zoo.fences);
        EXPECT_FALSE(objects.objects[0].hidden) << c.what;
    }
}

} // namespace
} // namespace kx1
