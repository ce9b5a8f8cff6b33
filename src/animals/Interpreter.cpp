// The behaviour-line interpreter: runs an animal's sets line by line until one starts a step, and ends all
// of its sets when a line cannot run. The passes per call are capped, so a set whose lines never start a
// step cannot hold the frame.

#include "animals/Animals.h"
#include "foundation/LabTrace.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <unordered_set>

namespace kx1 {

namespace {

constexpr const char* kTraceFile = "src/Animals";
constexpr int kMaxPasses = 32;

// Callers test LabTrace::enabled before calling, so with tracing off the field list is not even
// built.
void trace(const char* address, const char* sentence, std::initializer_list<LabTrace::Field> fields) {
    LabTrace::step(kTraceFile, __LINE__, "Animals::nextStep", address, sentence, fields);
}

const std::unordered_set<std::string>& knownWords() {
    // Consulted in runLine for lines whose kind has no case there: a word absent from this list
    // fails its line, and with it all the animal's sets. The set is built once, on the first call.
    static const std::unordered_set<std::string> kWords = {"fwalk",
                                                           "fswim",
                                                           "ftrot",
                                                           "frun",
                                                           "fspray",
                                                           "fkeeperroutine",
                                                           "fguestroutine",
                                                           "fguideroutine",
                                                           "fmaintroutine",
                                                           "ffacetowardfood",
                                                           "ffacetowardtarget",
                                                           "fshowpredator",
                                                           "fhidepredator",
                                                           "fenterbuilding",
                                                           "fexitbuilding",
                                                           "fdustball",
                                                           "fkillprey",
                                                           "fcaughtprey",
                                                           "fdie",
                                                           "ftargetbuilding",
                                                           "fhatch",
                                                           "fendtrick",
                                                           "freturntobuilding",
                                                           "fplaysettank",
                                                           "fplay",
                                                           "fsetbase",
                                                           "fplaywithbase",
                                                           "fmoveentitydelta",
                                                           "fmoveentityspecial",
                                                           "fplaytime",
                                                           "fplaysound",
                                                           "fplayspecial",
                                                           "fplaysp",
                                                           "fplaysetprob",
                                                           "fplaysetterrain",
                                                           "fplayreverse",
                                                           "fplaypingpong",
                                                           "fpingpong",
                                                           "fplaywithsound",
                                                           "fplaysfx",
                                                           "fplaystopatend",
                                                           "fplayset",
                                                           "fmoveslow",
                                                           "fmovemedium",
                                                           "fmovefast",
                                                           "fmove",
                                                           "fmovereverse",
                                                           "fmovewithsound",
                                                           "ffacedirection",
                                                           "ffly",
                                                           "fflyreverse",
                                                           "fkeepcontrol",
                                                           "fhalt"};
    return kWords;
}

// Accepted words that do nothing here.
const std::unordered_set<std::string>& idleWords() {
    // runLine tests knownWords() first, so a word listed here has to stand there too; otherwise
    // its line would fail instead of being passed over.
    static const std::unordered_set<std::string> kWords = {
        "fswim",         "fspray",        "fkeeperroutine", "fguestroutine", "fguideroutine", "fmaintroutine",
        "fshowpredator", "fhidepredator", "fplaywithbase",  "fpingpong",     "fplaysfx",      "fmoveslow",
        "fmovemedium",   "fmovefast",     "ffly",           "fflyreverse"};
    return kWords;
}

// Used for tracing alone. The kind decides first; a kind without a case falls through to the word,
// and a word without a line here gets the last address.
const char* failureAddress(int kind, const std::string& word) {
    switch (kind) {
    case 2:
        return "0x440b92";
    case 3:
        return "0x4383bb";
    case 4:
        return "0x424e7f";
    case 5:
        return "0x42631a";
    case 6:
        return "0x440c82";
    case 11:
        return "0x426dd4";
    case 12:
        return "0x5b2be5";
    case 13:
        return "0x43df67";
    case 15:
        return "0x436606";
    case 16:
        return "0x425533";
    case 17:
        return "0x4a5310";
    case 18:
        return "0x4a31de";
    case 19:
        return "0x4248fa";
    case 20:
        return "0x425533";
    case 28:
        return "0x5a55a9";
    default:
        break;
    }
    if (word == "ffacedirection")
        return "0x601dbc";
    if (word == "fkillprey")
        return "0x60cb3a";
    if (word == "freturntobuilding")
        return "0x60cc7b";
    if (word == "fplaysound")
        return "0x601a62";
    if (word == "fmoveentitydelta")
        return "0x601aa5";
    if (word == "fmoveentityspecial")
        return "0x601b73";
    return "0x437ccd";
}

// A whole number from a script word; 0 when it holds none. Held within a billion either way, so that the
// arithmetic on it cannot overflow whatever a file says.
long long wholeNumber(const std::string& text) {
    // strtoll stops at the first character that is no digit, so "12x" gives 12, and it saturates
    // on overflow, which the clamp then brings down to a billion.
    return std::clamp(std::strtoll(text.c_str(), nullptr, 10), -1000000000LL, 1000000000LL);
}

// Turns a script rate into tiles per second, rounded down to whole steps of 1000/67 units, with 64
// units to a tile. Rate 30 gives 2010 / 1000 = 2 steps, about 29.9 units or 0.47 tiles a second.
// Zero, negative and very small rates are raised to one step, so a walk never gets a speed of
// zero.
float speedOfRate(long long rate) {
    long long steps = std::max<long long>(1, rate * 67 / 1000);
    return static_cast<float>(steps) * 1000.0f / 67.0f / 64.0f;
}

// The smallest number of whole plays, at least one, that covers the seconds.
long long playsFor(long long seconds, float lengthSeconds) {
    // Works in whole milliseconds and rounds the division up: 5 seconds of a 1.5 second animation
    // is (5000 + 1499) / 1500 = 4 plays, so 6 seconds. A length that rounds to nothing returns
    // early, which also keeps it out of the division.
    long long lengthMs = std::llround(static_cast<double>(lengthSeconds) * 1000.0);
    if (lengthMs <= 0)
        return 1;
    long long wanted = std::max<long long>(seconds, 0) * 1000;
    return std::max<long long>(1, (wanted + lengthMs - 1) / lengthMs);
}

// What a line tells the loop in nextStep. Continue goes on to the next line within the same call,
// Step ends the call because an animation or walk has begun, and Fail makes the loop call fail().
// Return leaves nextStep at once, for a line that has already called fail() itself.
enum class Outcome { Continue, Step, Fail, Return };

} // namespace

// Picks what the animal does next. The plan works as a stack: its last entry is the set being run,
// and each entry keeps the index of its own next line, so a set can go on where it stopped once
// the one above it has ended. Special states come first, then animations left over from an earlier
// line, then the choice of a new set, and last the loop that runs lines.
void Animals::nextStep(Member& m, const WorldMap& map, const FenceQueries& fences) {
    const Type* type = typeOf(m);
    bool tricksAllowed = mayDoTricks(m);
    bool tracing = LabTrace::enabled;

    // One trick set anywhere in the plan is enough to drop the whole plan, since the entries
    // around it may belong to the same trick. The route goes too, so the animal does not keep
    // walking toward the trick's place.
    if (!tricksAllowed && type &&
        std::any_of(m.plan.begin(), m.plan.end(), [&](const PlanEntry& e) { return type->trickSets.count(e.set); })) {
        m.plan.clear();
        m.route.clear();
        m.routeIndex = 0;
        m.stepRunning = false;
    }

    // With nothing planned, a dying animal, an egg and an animal in a show tank get a fixed
    // animation and return before any behaviour is chosen. The order matters: dying wins over egg,
    // and egg over show tank.
    if (m.plan.empty()) {
        if (m.dying) {
            m.hasDieSet = 0;
            play(m, "stand", 1, 1.0f);
            return;
        }
        if (m.egg) {
            if (m.eggBreaking) {
                play(m, "egg_break", 0, 0);
                float length = m.animDuration;
                // Starts the clock at the end of the breaking animation and moves the end 3600
                // seconds further. With a length of 2 seconds, elapsed is 2 and duration 3602, so
                // the broken egg is held for an hour rather than broken again.
                m.animElapsed = length;
                m.animDuration = length + 3600.0f;
            } else {
                play(m, "egg_idle", 1, 3600.0f);
            }
            return;
        }
        if (m.showTank >= 0) {
            // The trick's sets have run out without a line of kind 1 to end it, so the trick is
            // reported done here with the same two flags.
            if (m.performing) {
                m.performing = false;
                m.trickDone = true;
            }
            play(m, "surfidle", 1, 1.0f);
            return;
        }
    }

    if (!m.pendingAnimations.empty()) {
        // A line of kind 2 plays its first animation and leaves the others here, one for each
        // later call. With a, b and c, the line plays a, the next two calls play b and c, and the
        // call after that reads the next line. Depth and next line must still match what the line
        // recorded; if another set has come or gone, the leftovers belong to a plan that no longer
        // runs.
        if (!m.plan.empty() && m.plan.size() == m.pendingDepth && m.plan.back().nextLine == m.pendingLine) {
            // Copied out before the erase, which shifts the next name into the front slot.
            std::string next = m.pendingAnimations.front();
            m.pendingAnimations.erase(m.pendingAnimations.begin());
            play(m, next, 0, 0);
            return;
        }
        m.pendingAnimations.clear();
    }

    if (m.plan.empty()) {
        // The drinking place belongs to the plan that has ended. Left set, it would send the next
        // "otherfood" walk there instead of to food.
        m.drinkX = -1;
        m.drinkY = -1;
        if (m.requestedSet.empty())
            chooseBehaviour(m);
        // A requested set takes the place of a free choice. The request is tested again here,
        // after chooseBehaviour, and is queued only if the plan is still empty.
        if (m.plan.empty() && !m.requestedSet.empty()) {
            std::string requested = std::move(m.requestedSet);
            // A moved-from string holds an unspecified value, so it is cleared explicitly;
            // otherwise the same request could be taken up again.
            m.requestedSet.clear();
            // Sleeping or being sick ends a rampage.
            if (requested == "bsleep" || requested == "bsick") {
                m.rampaging = false;
                m.rampageTicks = 0;
            }
            queue(m, requested);
            if (tracing)
                trace("0x435cfb", "Starts the set asked for next", {{"behaviour", requested}});
        }
    }

    // Empties the whole plan, not just the set that failed, and leaves a step of a tenth of a
    // second in the current animation. Because stepRunning is true, the end of nextStep does not
    // start "stand" over it, and the next call finds an empty plan and chooses afresh.
    auto fail = [&](const Command& line) {
        if (LabTrace::enabled)
            trace(failureAddress(line.code(), line.name), "A line that can't run: its sets end",
                  {{"line", line.name}, {"arguments", static_cast<int>(line.args.size())}});
        m.plan.clear();
        m.pendingAnimations.clear();
        m.animMode = 1;
        m.animElapsed = 0;
        m.animDuration = 0.1f;
        m.route.clear();
        m.routeIndex = 0;
        m.stepRunning = true;
    };
    // A missing argument reads as an empty string. The empty string is static because the lambda
    // returns a reference, which must outlive the call.
    auto arg = [](const Command& line, size_t i) -> const std::string& {
        static const std::string kEmpty;
        return i < line.args.size() ? line.args[i] : kEmpty;
    };
    auto animExists = [&](const std::string& name) { return animation(m, name, false) != nullptr; };
    // The three speeds fall back to 0.5 when the animal has no type; a baby uses its type's own
    // baby speeds.
    auto slow = [&]() { return type ? (m.baby ? type->baby.slowSpeed : type->slowSpeed) : 0.5f; };
    auto medium = [&]() { return type ? (m.baby ? type->baby.mediumSpeed : type->mediumSpeed) : 0.5f; };
    auto fast = [&]() { return type ? (m.baby ? type->baby.fastSpeed : type->fastSpeed) : 0.5f; };
    auto hasTrot = [&]() {
        if (!type)
            return false;
        // Looks in the table for the animal's form (2 baby, 1 female, 0 otherwise) and then in
        // table 0, which serves as the fallback for the other two.
        return type->animations[m.baby ? 2 : m.female ? 1 : 0].count("trot") || type->animations[0].count("trot");
    };
    auto inTank = [&]() { return tankAt && tankAt(m.x, m.y) >= 0; };

    // Walks toward the animal's food pile; Continue when the set gives up for want of food (its entry is
    // gone), Step when the walk or the wait before trying again starts.
    auto walkToFood = [&](const std::string& word, bool choose) -> Outcome {
        PileInfo pile;
        bool known = m.foodPile >= 0 && findPile(m.foodPile, pile);
        // When asked to choose, the current pile is kept only while it still exists, has food left
        // and lies in the animal's own exhibit. Otherwise chooseFood names another, and the pile
        // must be looked up again because its record was read for the old id.
        if (choose && !(known && pile.amount > 0 && pile.exhibit == m.exhibit)) {
            m.foodPile = chooseFood(m);
            known = m.foodPile >= 0 && findPile(m.foodPile, pile);
        }
        if (!known) {
            // Only the running set is given up; the sets beneath it carry on, unlike after fail().
            m.plan.pop_back();
            return Outcome::Continue;
        }
        if (inTank())
            m.targetHeight = tankTargetHeight(m, word);
        if (walkNear(m, pile.x, pile.y, map, fences))
            return Outcome::Step;
        // The loop has already moved nextLine past this line, so stepping it back makes the same
        // line run again after the 0.75 second wait. If the line was number 3, nextLine goes from
        // 4 back to 3. The test keeps the index from dropping below zero.
        if (!m.plan.empty() && m.plan.back().nextLine > 0)
            --m.plan.back().nextLine;
        play(m, m.animation, 1, 0.75f);
        return Outcome::Step;
    };

    // Runs the walking kinds 15 to 20. Argument 0 is the target and argument 1 a time in seconds;
    // kinds 16, 19 and 20 add the animation at 2 and the rate at 3. Argument 4 is the gait rate
    // for kinds 16 and 20 but a sound for kind 19. Kinds 15, 18 and 17 are the fixed gaits walk,
    // trot and run.
    auto walkingLine = [&](const Command& line, int kind) -> Outcome {
        size_t n = line.args.size();
        // The counts guarantee at least two arguments, which is what allows args[0] to be read
        // directly here and below.
        bool countOk = (kind == 15 || kind == 17 || kind == 18) ? n == 2
                       : (kind == 16 || kind == 20)             ? (n == 4 || n == 5)
                                                                : (n == 5 || n == 6);
        if (!countOk || line.args[0].empty())
            return Outcome::Fail;
        if (kind == 17)
            m.moveAnimation = "run";
        else if (kind == 18)
            m.moveAnimation = hasTrot() ? "trot" : "run";
        else if (kind == 15)
            m.moveAnimation = "walk";
        else
            m.moveAnimation = arg(line, 2).empty() ? "walk" : arg(line, 2);
        // The fixed gaits take their speed from the type; the others take it from the rate in the
        // line, or the slow speed when the rate is empty.
        if (kind == 15)
            m.moveSpeed = slow();
        else if (kind == 18)
            m.moveSpeed = medium();
        else if (kind == 17)
            m.moveSpeed = fast();
        else
            m.moveSpeed = arg(line, 3).empty() ? slow() : speedOfRate(wholeNumber(arg(line, 3)));
        if (kind == 15 || kind == 17 || kind == 18) {
            // The fixed gaits have separate animation rates for water and land, indexed 0 walk, 1
            // trot, 2 run. Being in a tank counts as water.
            bool water = inTank() || onWater(m);
            size_t gait = kind == 15 ? 0 : kind == 18 ? 1 : 2;
            m.gaitRate = type ? (water ? type->animSpeedWater[gait] : type->animSpeed[gait]) : 100;
        } else if (kind == 16 || kind == 20) {
            m.gaitRate = arg(line, 4).empty() ? 100 : static_cast<int>(wholeNumber(arg(line, 4)));
        } else {
            m.gaitRate = 100;
        }
        m.timedAnimation = m.moveAnimation;
        // -1 means the line gave no time. A positive time further down replaces it.
        m.movePlayTime = -1;
        // The plain move that follows a timed animation. Only kind 16 can make it something other
        // than a walk, and a trot becomes a run for an animal that has no trot.
        m.gaitWord = "walk";
        if (kind == 16 && arg(line, 2) == "run")
            m.gaitWord = "run";
        else if (kind == 16 && arg(line, 2) == "trot")
            m.gaitWord = hasTrot() ? "trot" : "run";
        if (kind == 16 || kind == 19 || kind == 20) {
            long long seconds = wholeNumber(arg(line, 1));
            if (seconds > 0) {
                float length = animLength(m, m.moveAnimation);
                // The time is stretched to whole plays so the animation is not cut off midway: 10
                // seconds of a 3 second animation gives 4 plays, and movePlayTime is 12.
                long long plays = playsFor(seconds, length);
                m.movePlayTime = static_cast<float>(plays) * length;
                if (LabTrace::enabled)
                    trace("0x43646e", "fMove with a time: its animation for whole plays, then its plain move",
                          {{"anim", m.moveAnimation},
                           {"seconds", static_cast<int>(seconds)},
                           {"plays", static_cast<int>(plays)}});
            }
        }
        if (kind == 19 && !arg(line, 4).empty())
            playSound(m, arg(line, 4));
        const std::string& target = line.args[0];
        bool walked = false;
        // A drinking place takes precedence: while one is set, "otherfood" walks to its approach
        // point, and only without one does the word mean a food pile.
        if (target == "otherfood" && m.drinkX >= 0) {
            walked = walkTo(m, m.approachX, m.approachY, map, fences);
        } else if (target == "keeperfood" || target == "otherfood") {
            return walkToFood(target, true);
        } else if ((target == "level" || target == "floor") && arg(line, 1) == "1" && m.foodPile >= 0 &&
                   [&] {
                       PileInfo p;
                       return findPile(m.foodPile, p);
                   }() &&
                   !(type && type->ckeepmoving)) {
            // These two height words, given with "1", mean the pile the animal already has. No
            // other pile is chosen, and if the pile is gone or the type has ckeepmoving, the words
            // keep their plain meaning below.
            return walkToFood(target, false);
        } else if (target == "surface" || target == "floor" || target == "dive" || target == "rise" ||
                   target == "level") {
            // The height is set before the walk starts, so the animal rises or sinks on its way to
            // wherever walkSomewhere takes it.
            m.targetHeight = tankTargetHeight(m, target);
            walked = walkSomewhere(m, map, fences);
        } else if (target == "0") {
            if (inTank())
                m.targetHeight = tankTargetHeight(m, "0");
            walked = walkSomewhere(m, map, fences);
        }
        // A walk that cannot start is no failure: the set goes on with its next line in the same
        // call. The same holds for a target word not handled above, for which only the movement
        // fields have been set.
        return walked ? Outcome::Step : Outcome::Continue;
    };

    // Runs one line. By then the entry's nextLine already points past it, so a case that wants to
    // be run again has to step it back. Kinds without a case here are handled by their word after
    // the switch.
    auto runLine = [&](const Command& line, int kind) -> Outcome {
        switch (kind) {
        case 1:
            // Ends a trick: the whole plan goes, so nothing after this line is run. For an animal
            // that may not do tricks the line is passed over.
            if (tricksAllowed) {
                m.performing = false;
                m.trickDone = true;
                m.plan.clear();
                play(m, "surfidle", 1, 1.0f);
                return Outcome::Step;
            }
            return Outcome::Continue;
        case 2: {
            // Names the animal has no animation for are left out, and the line fails only when
            // none remain. The first is played now, and the others wait for later calls.
            std::vector<std::string> found;
            for (const std::string& name : line.args)
                if (animExists(name))
                    found.push_back(name);
            if (found.empty())
                return Outcome::Fail;
            play(m, found.front(), 0, 0);
            m.pendingAnimations.assign(found.begin() + 1, found.end());
            m.pendingDepth = m.plan.size();
            // Together with the depth, this marks the place in the plan for which the waiting
            // animations are valid; the check near the top of nextStep compares both.
            m.pendingLine = m.plan.back().nextLine;
            return Outcome::Step;
        }
        case 3:
            if (!animExists(arg(line, 0)))
                return Outcome::Fail;
            play(m, arg(line, 0), 0, 0);
            playSound(m, arg(line, 1));
            return Outcome::Step;
        case 4: {
            if (line.args.size() != 2 || !animExists(line.args[0]))
                return Outcome::Fail;
            float length = animLength(m, line.args[0]);
            long long plays = playsFor(wholeNumber(line.args[1]), length);
            // The duration is built from the same rounded milliseconds that playsFor counts with.
            // For 1.5 seconds and "5" that is 4 plays of 1500, so 6.0 seconds.
            long long lengthMs = std::llround(static_cast<double>(length) * 1000.0);
            play(m, line.args[0], 1, static_cast<float>(plays * lengthMs) / 1000.0f);
            return Outcome::Step;
        }
        case 5:
        case 6:
        case 28:
            if (!animExists(arg(line, 0)))
                return Outcome::Fail;
            // Modes 2 and 3 are the ones kind 30 selects with "pingpong" and "reverse"; 0 is a
            // single plain play.
            play(m, arg(line, 0), kind == 5 ? 2 : kind == 6 ? 3 : 0, 0);
            return Outcome::Step;
        case 7:
            m.route.clear();
            m.routeIndex = 0;
            // Besides dropping the route, the animal must stop rising or sinking, so its present
            // height becomes the target.
            m.targetHeight = m.height;
            return Outcome::Continue;
        case 8:
            // Unlike the other playing lines this one does not end the call: the next line runs at
            // once and may replace the animation.
            play(m, arg(line, 0), 1, 1.0f);
            return Outcome::Continue;
        case 9:
            if (m.dying)
                return Outcome::Continue;
            // Stepping back makes this line run again on each call, so the animal stays in its
            // current animation until it is dying or its plan is changed from elsewhere.
            --m.plan.back().nextLine;
            play(m, m.animation, 1, 1.0f);
            if (LabTrace::enabled)
                trace("0x4a751e", "Keeps control: lies sick on its base", {{"anim", m.animation}});
            return Outcome::Step;
        case 10:
        case 23:
            return Outcome::Continue;
        case 11:
            // The set is looked up before it is queued, so an unknown name fails here. The running
            // entry stays in the plan with nextLine past this line.
            if (line.args.size() != 1 || !set(m, line.args[0]))
                return Outcome::Fail;
            queue(m, line.args[0]);
            return Outcome::Continue;
        case 12: {
            if (line.args.size() != 2)
                return Outcome::Fail;
            // The first name is for an animal that is not submerged, the second for one that is.
            const std::string& chosen = submerged(m) ? line.args[1] : line.args[0];
            if (chosen.empty() || !set(m, chosen))
                return Outcome::Fail;
            queue(m, chosen);
            return Outcome::Continue;
        }
        case 13: {
            size_t n = line.args.size();
            // Arguments come in pairs of set name and percentage, and the percentages must add up
            // to exactly 100 or the line fails.
            if (n < 2 || n % 2)
                return Outcome::Fail;
            long long sum = 0;
            for (size_t i = 1; i < n; i += 2)
                sum += wholeNumber(line.args[i]);
            if (sum != 100)
                return Outcome::Fail;
            long long remaining = 100;
            long long r = randomInt(1, 100);
            const std::string* picked = nullptr;
            // Each pair is drawn against what the earlier ones left over, which gives each set its
            // stated chance. With 50, 30 and 20, the first is picked if r is at most 50; if not, r
            // is drawn anew from 1 to 50 and the second is picked at 30 or less, which is 50%
            // times 30/50 = 30%. The last then has 20 out of 20. A set at 0 is never picked, as r
            // is at least 1.
            for (size_t i = 0; i < n; i += 2) {
                long long percent = wholeNumber(line.args[i + 1]);
                if (percent >= r) {
                    picked = &line.args[i];
                    break;
                }
                remaining -= percent;
                // Percentages come from a file and may be negative, which can push the remainder
                // out of range although the sum is 100. The old r is then kept, so randomInt never
                // gets an empty range.
                if (remaining >= 1 && remaining <= 100)
                    r = randomInt(1, static_cast<int>(remaining));
            }
            if (picked && set(m, *picked)) {
                queue(m, *picked);
                return Outcome::Continue;
            }
            if (LabTrace::enabled)
                trace("0x43e0d3", "fPlaySetProb picked a set it hasn't: the set fails",
                      {{"set", picked ? *picked : std::string()}});
            return Outcome::Fail;
        }
        case 14: {
            std::string where, chosen;
            // Four names stand for land, water, tank surface and under water in a tank; two stand
            // for not water and water. With another count, chosen stays empty and the line fails
            // below.
            if (line.args.size() == 4) {
                if (inTank()) {
                    bool under = submerged(m);
                    where = under ? "tank, under" : "tank surface";
                    chosen = line.args[under ? 3 : 2];
                } else {
                    bool water = onWater(m);
                    where = water ? "water" : "land";
                    chosen = line.args[water ? 1 : 0];
                }
            } else if (line.args.size() == 2) {
                bool water = onWater(m);
                where = water ? "water" : "not water";
                chosen = line.args[water ? 1 : 0];
            }
            if (LabTrace::enabled)
                trace(line.args.size() == 4 ? "0x4314d6" : "0x601d2d", "A set by where it is (fPlaySetTerrain)",
                      {{"where", where}, {"set", chosen}});
            if (chosen.empty() || !set(m, chosen))
                return Outcome::Fail;
            queue(m, chosen);
            return Outcome::Continue;
        }
        case 15:
        case 16:
        case 17:
        case 18:
        case 19:
        case 20:
            return walkingLine(line, kind);
        case 21: {
            PileInfo pile;
            // Food comes first, the drinking place second. With neither, the animal keeps its
            // facing and the line still goes on.
            if (m.foodPile >= 0 && findPile(m.foodPile, pile))
                face(m, pile.x, pile.y);
            else if (m.drinkX >= 0)
                face(m, m.drinkX, m.drinkY);
            return Outcome::Continue;
        }
        case 22:
            // Until this flag falls, an empty plan leads back to the egg animations at the top of
            // nextStep.
            m.egg = false;
            markDirty(m.exhibit);
            if (resources)
                messages.push_back({uiText(m, 10322), 1, m.id});
            if (LabTrace::enabled)
                trace("0x437860", "Hatched: a baby", {{"name", m.name}});
            return Outcome::Continue;
        case 24:
        case 25:
            // A show trick played with a toy: the toy vanishes while the trick's own art carries it (when its
            // type asks for that) and comes back when the trick lets go of it.
            if (m.showTank >= 0 && m.building >= 0)
                if (PlacedObjects::Object* o = objectById(m.building))
                    o->hidden = kind == 24 && info(o->definitionPath()).hideBuilding;
            return Outcome::Continue;
        case 26:
            if (m.caughtPrey >= 0) {
                // The prey is listed for removal rather than removed here, and only once even if
                // another line has listed it already.
                if (std::find(removeNext.begin(), removeNext.end(), m.caughtPrey) == removeNext.end())
                    removeNext.push_back(m.caughtPrey);
                m.caughtPrey = -1;
                m.dustBallTime = 0;
            }
            return Outcome::Continue;
        case 27: {
            // The target comes before prey already caught. If the id no longer names a member, the
            // chased guest is tried instead.
            int preyId = m.target >= 0 ? m.target : m.caughtPrey;
            if (const Member* prey = preyId >= 0 ? member(preyId) : nullptr) {
                face(m, prey->x, prey->y);
            } else if (m.chasedGuest >= 0 && guestPosition) {
                float gx = 0, gy = 0;
                if (guestPosition(m.chasedGuest, gx, gy))
                    face(m, gx, gy);
            }
            return Outcome::Continue;
        }
        case 29:
            // Approaching a building needs the placed objects' positions; without them the line goes on.
            return Outcome::Continue;
        case 30: {
            float seconds = std::max(std::strtof(arg(line, 2).c_str(), nullptr), 0.0f);
            // strtof also reads "inf" and "nan", and std::max lets a NaN in its first argument
            // through, so both are turned into 0 here.
            if (!std::isfinite(seconds))
                seconds = 0;
            long long count = wholeNumber(arg(line, 3));
            if (count < 1)
                count = 0;
            const std::string& modeWord = arg(line, 4);
            // A mode word decides first. Without one the animation loops when there is a time or
            // more than one play, and otherwise plays once.
            int mode = modeWord == "reverse" ? 3 : modeWord == "pingpong" ? 2 : seconds > 0 ? 1 : count > 1 ? 1 : 0;
            play(m, arg(line, 0), mode, seconds);
            // The count matters only when no time is given: 3 plays of a 2 second animation last 6
            // seconds. This comes after play(), so the duration set here is the one that stands.
            if (seconds == 0 && count > 1)
                m.animDuration = animLength(m, arg(line, 0)) * static_cast<float>(count);
            // Both an empty argument and "0" mean no sound.
            if (!arg(line, 1).empty() && arg(line, 1) != "0")
                playSound(m, arg(line, 1));
            return Outcome::Step;
        }
        default:
            break;
        }
        // Words without a kind.
        const std::string& word = line.name;
        if (!knownWords().count(word) || word == "freturntobuilding")
            return Outcome::Fail;
        if (idleWords().count(word))
            return Outcome::Continue;
        if (word == "ffacedirection")
            return line.args.size() == 1 && !line.args[0].empty() ? Outcome::Continue : Outcome::Fail;
        if (word == "fplaysound") {
            if (line.args.size() != 1)
                return Outcome::Fail;
            playSound(m, line.args[0]);
            return Outcome::Continue;
        }
        if (word == "fkillprey") {
            // Caught prey is tried before the target, and one that is already being taken away is
            // passed over. The first that qualifies is only marked as takenAway; the member itself
            // stays in place, and the line ends there.
            for (int candidate : {m.caughtPrey, m.target}) {
                if (candidate < 0 || std::find(removeNext.begin(), removeNext.end(), candidate) != removeNext.end())
                    continue;
                Member* prey = member(candidate);
                if (!prey || prey->takenAway)
                    continue;
                prey->takenAway = true;
                if (candidate == m.caughtPrey) {
                    m.caughtPrey = -1;
                    m.dustBallTime = 0;
                }
                if (LabTrace::enabled)
                    trace("0x60cb3a", "fKillPrey: its target taken away", {{"prey", candidate}});
                return Outcome::Continue;
            }
            if (m.chasedGuest < 0 || !removeGuest) {
                // fail() has run here already, so Return keeps the loop from calling it a second
                // time.
                fail(line);
                return Outcome::Return;
            }
            removeGuest(m.chasedGuest);
            if (LabTrace::enabled)
                trace("0x60cb3a", "fKillPrey: its target (a guest) taken away", {{"guest", m.chasedGuest}});
            // Cleared last, since both the removal and the trace need the id.
            m.chasedGuest = -1;
            return Outcome::Continue;
        }
        if (word == "fmoveentitydelta" || word == "fmoveentityspecial") {
            if (line.args.size() != 3)
                return Outcome::Fail;
            long long dx = wholeNumber(line.args[0]);
            long long dy = wholeNumber(line.args[1]);
            long long dz = wholeNumber(line.args[2]);
            // Script offsets are in 64ths of a tile, so the position is taken to that unit first:
            // x = 3.5 is 224, and a dx of 16 makes it 240, or 3.75.
            long long px = static_cast<long long>(std::floor(m.x * 64.0f));
            long long py = static_cast<long long>(std::floor(m.y * 64.0f));
            long long nx = px + dx, ny = py + dy;
            if (word == "fmoveentityspecial") {
                // Gives the facing in eighths of a turn: 0 toward smaller y, 2 toward larger x, 4
                // toward larger y, 6 toward smaller x. The offset is written for facing 4 and is
                // turned for 0, 2 and 6, so a positive dy points ahead. Facing 2 turns (0, 16)
                // into (16, 0). Diagonal facings use the offset as written.
                double angle = std::atan2(static_cast<double>(m.facingX), -static_cast<double>(m.facingY));
                long long o = std::llround(angle / (M_PI / 4.0)) % 8;
                // atan2 is negative toward smaller x, and % keeps the sign: -2 becomes 6.
                if (o < 0)
                    o += 8;
                long long ox = dx, oy = dy;
                if (o == 2) {
                    ox = dy;
                    oy = -dx;
                } else if (o == 6) {
                    ox = -dy;
                    oy = dx;
                } else if (o == 0) {
                    ox = -dx;
                    oy = -dy;
                }
                // The offset counts from the middle of the tile, not from where the animal stands:
                // 242 is 50 into tile 3, so 242 - 50 + 32 = 224, the middle of that tile.
                nx = px - (px % 64) + 32 + ox;
                ny = py - (py % 64) + 32 + oy;
            }
            // Just short of the map's edge, so that the position still falls in the last tile. The
            // lower bound of 0 keeps the clamp's range valid for a map without size.
            float maxX = std::max(static_cast<float>(map.width) - 0.001f, 0.0f);
            float maxY = std::max(static_cast<float>(map.height) - 0.001f, 0.0f);
            m.x = std::clamp(static_cast<float>(nx) / 64.0f, 0.0f, maxX);
            m.y = std::clamp(static_cast<float>(ny) / 64.0f, 0.0f, maxY);
            // Asked after the move, so it is the new tile that counts. dz is in sixteenths of a
            // height unit, and the target height follows so that the animal does not drift back to
            // its old depth.
            if (inTank()) {
                float h = std::max(0.0f, m.height + static_cast<float>(dz) * 0.0625f);
                m.height = h;
                m.targetHeight = h;
            }
            // The route was planned from the old place and no longer fits.
            m.route.clear();
            m.routeIndex = 0;
            if (LabTrace::enabled)
                trace(word == "fmoveentitydelta" ? "0x601aa5" : "0x601b73", "Moved by its script line",
                      {{"animal", m.id}});
            return Outcome::Continue;
        }
        return Outcome::Continue;
    };

    // A pass runs or skips one line, or removes one ended set. When the passes run out the plan is
    // kept, so the next call goes on from the same place.
    for (int pass = 0; pass < kMaxPasses; ++pass) {
        if (m.plan.empty())
            break;
        PlanEntry& entry = m.plan.back();
        const BehaviourSet* lines = set(m, entry.set);
        // A set that is unknown for this animal is treated like one whose lines are used up: the
        // branch below removes it.
        if (lines && entry.nextLine < lines->size()) {
            // The trip to the surface applies only just before the first line of "bbreathe"; at
            // another line the state is dropped.
            if (m.breathState != 0 && !(entry.set == "bbreathe" && entry.nextLine == 0)) {
                m.breathState = 0;
            } else if (m.breathState == 1) {
                m.breathState = 2;
                m.targetHeight = tankTargetHeight(m, "surface");
                m.moveAnimation = "walk";
                m.moveSpeed = slow();
                // When the walk starts, the call ends with nextLine untouched. The next call meets
                // the same line with state 2, resets the breath and runs it. If no walk can start,
                // state 2 is handled at once and the animal breathes where it is.
                if (walkSomewhere(m, map, fences)) {
                    if (LabTrace::enabled)
                        trace("0x498cf5", "Going to surface for air", {{"breath", m.breath}});
                    return;
                }
            }
            if (m.breathState == 2) {
                m.breathState = 0;
                m.breath = 0;
                if (LabTrace::enabled)
                    trace("0x4e8ac4", "At the surface: bBreathe", {{"breath", m.breath}});
            }
            // Lines are copied: a line may queue sets and so move the plan's storage.
            Command line = (*lines)[entry.nextLine];
            // Moved on before the line runs: lines that wait step it back, and kind 2 records it
            // for its waiting animations.
            ++entry.nextLine;
            int kind = line.code();
            if (!tricksAllowed && type) {
                // The animation name is the third argument in the walking kinds 16, 19 and 20 and
                // the first in the playing kinds. If it is one of the type's trick animations, an
                // animal that may not do tricks skips the line instead of failing, and its set
                // goes on.
                const std::string& trickArg = (kind == 16 || kind == 19 || kind == 20) ? arg(line, 2)
                                              : ((kind >= 2 && kind <= 6) || kind == 8 || kind == 28 || kind == 30)
                                                  ? arg(line, 0)
                                                  : std::string();
                if (!trickArg.empty() && type->trickAnimations.count(trickArg))
                    continue;
            }
            Outcome outcome = runLine(line, kind);
            if (outcome == Outcome::Return)
                return;
            if (outcome == Outcome::Fail) {
                fail(line);
                break;
            }
            if (outcome == Outcome::Step)
                break;
        } else {
            // A copy, because the reference into the plan may not survive consumeFood.
            std::string ended = entry.set;
            // The meal is taken when the set ends, unless it was already taken during this run.
            if (ended == "beat" && !m.ateThisBeat)
                consumeFood(m);
            if (ended == "bsleep" && m.sleeping) {
                m.sleeping = false;
                m.energy = 0;
                m.lastWake = now;
                if (LabTrace::enabled)
                    trace("0x4384ba", "Refreshed after sleeping", {{"energy", m.energy}});
            }
            // consumeFood may have changed the plan; remove the entry that ended.
            for (size_t i = m.plan.size(); i-- > 0;)
                if (m.plan[i].set == ended) {
                    // Searches from the end by name, since the ended entry need not be the last
                    // one any more. If the plan was emptied in between, nothing is removed.
                    m.plan.erase(m.plan.begin() + static_cast<long>(i));
                    break;
                }
        }
    }
    // Covers the ways the loop can end without a step, such as a plan that ran out or all passes
    // used, so the animal stands for a second instead of being left without an animation.
    if (!m.stepRunning)
        play(m, "stand", 1, 1.0f);
}

} // namespace kx1
