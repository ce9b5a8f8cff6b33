// Setting up a show tank's show: species, script, frequency and admission, the script's trick list with the
// satisfaction of each trick, the month counters and grandstand upkeep, and the "shows" console command.
#include "foundation/IniReader.h"
#include "foundation/ResourceManager.h"
#include "staff/Shows.h"

#include <climits>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <sstream>

namespace kx1 {

namespace {

const char* stateName(int state) {
    static const char* names[] = {"waiting", "gathering", "performing", "returning"};
    return state >= 0 && state < 4 ? names[state] : "waiting";
}

// A console word as a whole number: text that is no number reads as 0; a number beyond 32 bits keeps its
// 64-bit value so that it matches no tank, index or frequency.
long long wholeWord(const std::string& word) {
    return std::strtoll(word.c_str(), nullptr, 10);
}

// INT_MIN marks a number that does not fit, and callers test for it. A bare cast could wrap
// 4294967297 to 1 and act on the wrong tank.
int narrowed(long long v) {
    return v < INT_MIN || v > INT_MAX ? INT_MIN : static_cast<int>(v);
}

const char* kUsage = "shows [tank] [species [file]|tricks|add key|remove index|script|frequency 0..2|price "
                     "amount|run|cancel]\n";

} // namespace

// Allowed only while the show is waiting. A change of species empties the script, since its tricks
// were checked for the former one; choosing the same species again keeps it.
bool Shows::setSpecies(int tankId, const std::string& species) {
    // The refresh comes before the tank is looked up, so the pointer is taken from the refreshed
    // list.
    refresh();
    TankShow* show = tank(tankId);
    if (!show || show->state != 0)
        return false;
    const std::vector<std::string> available = availableSpecies(tankId);
    if (std::find(available.begin(), available.end(), species) == available.end())
        return false;
    if (show->species != species) {
        show->species = species;
        show->script.clear();
    }
    return true;
}

// Takes a trick only while the show waits, the script has room, the trick is visible and
// trickProblem has nothing to say against it.
bool Shows::addTrick(int tankId, const std::string& key) {
    TankShow* show = tank(tankId);
    if (!show || show->state != 0 || static_cast<int>(show->script.size()) >= maxLength)
        return false;
    const Trick* t = findTrick(show->species, key);
    if (!t || !t->visible || !trickProblem(tankId, show->species, *t).empty())
        return false;
    // The key of the trick found is stored, not the text that was passed in.
    show->script.push_back(t->key);
    return true;
}

bool Shows::removeTrick(int tankId, int index) {
    TankShow* show = tank(tankId);
    if (!show || show->state != 0 || index < 0 || index >= static_cast<int>(show->script.size()))
        return false;
    // The tricks behind it move up, so indices held from before no longer fit.
    show->script.erase(show->script.begin() + index);
    return true;
}

// Exchanges two tricks and leaves those between in place: moving index 0 by 2 in A B C D gives C B
// A D. An offset of 0 succeeds without a change.
bool Shows::moveTrick(int tankId, int index, int offset) {
    TankShow* show = tank(tankId);
    if (!show || show->state != 0)
        return false;
    const long long size = static_cast<long long>(show->script.size());
    // Added in 64 bits, so that a huge offset cannot overflow and slip through the range test.
    const long long to = static_cast<long long>(index) + offset;
    if (index < 0 || index >= size || to < 0 || to >= size)
        return false;
    if (offset != 0)
        std::swap(show->script[static_cast<size_t>(index)], show->script[static_cast<size_t>(to)]);
    return true;
}

// Unlike the script, the frequency may be changed in any state of the show. It runs from -1 to 2.
bool Shows::setFrequency(int tankId, int frequency) {
    TankShow* show = tank(tankId);
    if (!show || frequency < -1 || frequency > 2)
        return false;
    show->frequency = frequency;
    refreshTimer = 0;
    return true;
}

bool Shows::setPrice(int tankId, double admission) {
    TankShow* show = tank(tankId);
    // A value that is not a number would fail both comparisons below and be stored as it is, so it
    // is refused first.
    if (!show || !std::isfinite(admission))
        return false;
    show->admission = admission > maxShowAdmission   ? maxShowAdmission
                      : admission < minShowAdmission ? minShowAdmission
                                                     : admission;
    findGrandstands();
    return true;
}

// The price belongs to the tank, so setting it through one grandstand sets it for the others of
// that tank too.
bool Shows::setGrandstandPrice(int grandstand, double admission) {
    refresh();
    const int t = tankOfGrandstand(grandstand);
    return t >= 0 && setPrice(t, admission);
}

// Plays the script through on paper: finds each trick, puts in the keeper's reward where it falls
// due, and gives the satisfaction of each entry when a list is passed. The two lists run in
// parallel, so the result can be longer than the script.
std::vector<Shows::Trick> Shows::scriptTricks(const TankShow& show, std::vector<int>* satisfactions) {
    std::vector<Trick> out;
    // Copied: a later lookup may fill the cache for another species.
    const std::vector<Trick> all = tricksFor(show.species);
    const Trick* reward = nullptr;
    // The first trick of type 3 is the reward; a species without one gets none.
    for (const Trick& t : all)
        if (t.type == 3) {
            reward = &t;
            break;
        }
    std::map<int, int> uses, current;
    int previous = -1;
    int complexity = 0;
    auto use = [&](const Trick& t) {
        const int n = ++uses[t.id];
        // Satisfaction falls when a trick follows itself or on its every third use. With 10 and a
        // delta of 2, three in a row give 10, 8 and 6; spread among others they give 10, 10 and 8.
        // When both hold, the delta is taken once.
        if (n == 1)
            current[t.id] = t.satisfaction;
        else if (n % 3 == 0 || previous == t.id)
            current[t.id] -= t.satisfactionDelta;
        out.push_back(t);
        if (satisfactions)
            satisfactions->push_back(current[t.id]);
        // The reward passes through here too, so the same trick before and after it does not count
        // as a repeat.
        previous = t.id;
    };
    for (const std::string& key : show.script) {
        const Trick* t = nullptr;
        const std::string wanted = normalizedName(key);
        for (const Trick& c : all)
            if (c.key == wanted || std::to_string(c.id) == key) {
                t = &c;
                break;
            }
        if (!t)
            continue;
        use(*t);
        complexity += t->complexity;
        // With a threshold of 5 and tricks of 2, 2 and 3, the sum reaches 7 after the third and
        // the reward follows. The surplus of 2 is not carried over, and a remainder at the end of
        // the script earns none.
        if (reward && complexity >= returnToKeeperThreshold) {
            use(*reward);
            complexity = 0;
        }
    }
    return out;
}

// The sum includes the inserted rewards; an unknown tank gives 0.
int Shows::scriptSatisfaction(int tankId) {
    const TankShow* show = tank(tankId);
    if (!show)
        return 0;
    std::vector<int> values;
    scriptTricks(*show, &values);
    int sum = 0;
    for (int v : values)
        sum += v;
    return sum;
}

int Shows::monthsOpen(const TankShow& show) const {
    const double today = dayCount();
    // A negative day means not opened yet and counts as today.
    const double opened = show.openedDay < 0 ? today : show.openedDay;
    const long long d = static_cast<long long>(today - opened);
    // Begun months of 30 days, at least one: 0 and 30 days give 1, 31 days give 2.
    return static_cast<int>(std::max<long long>(1, (d + 29) / 30));
}

// Moves this month's figures to last month and starts again from zero. The upkeep must be zero
// before refreshUpkeep runs, so that the new month's full amount is added to the total.
void Shows::newMonth() {
    if (!hasWorld())
        return;
    for (auto& [id, show] : tanks) {
        show.visitorsLastMonth = show.visitorsThisMonth;
        show.incomeLastMonth = show.incomeThisMonth;
        show.upkeepLastMonth = show.upkeepThisMonth;
        show.visitorsThisMonth = 0;
        show.incomeThisMonth = 0;
        show.upkeepThisMonth = 0;
    }
    findGrandstands();
    refreshUpkeep();
}

// Adds up the upkeep of the grandstands of each tank and corrects the books by the difference, so
// it can be called at any time within a month.
void Shows::refreshUpkeep() {
    std::map<int, double> sums;
    if (hasWorld() && world.objects)
        for (const PlacedObjects::Object& o : world.objects->objects) {
            const int t = tankOfGrandstand(o.id);
            if (t < 0)
                continue;
            const std::string path = o.definitionPath();
            auto cached = upkeepCache.find(path);
            // Each definition is read once. A missing file or value is remembered as 0 and not
            // tried again.
            if (cached == upkeepCache.end()) {
                double value = 0;
                std::unique_ptr<IniReader> ini(resources ? resources->getIniReader(path) : nullptr);
                if (ini) {
                    const std::string text = ini->get("characteristics/floats", "cupkeep", "");
                    char* end = nullptr;
                    const double v = std::strtod(text.c_str(), &end);
                    // The end pointer tells text without a number from a real 0.
                    if (end != text.c_str() && std::isfinite(v))
                        value = v;
                }
                cached = upkeepCache.emplace(path, value).first;
            }
            sums[t] += cached->second;
        }
    for (auto& [id, show] : tanks) {
        const double s = sums.count(id) ? sums[id] : 0.0;
        // Only the change is added: with 50 already booked this month and 80 now, the total grows
        // by 30, and by nothing on a second call. Removing a stand lowers it in the same way.
        show.upkeepTotal += s - show.upkeepThisMonth;
        show.upkeepThisMonth = s;
    }
}

std::string Shows::describe() const {
    if (tanks.empty())
        return "No show tanks.\n";
    std::ostringstream out;
    for (const auto& [id, show] : tanks) {
        // Counted from the animals themselves, so it can differ from the number of actors printed
        // beside it.
        int reserved = 0;
        if (world.animals)
            for (const Animals::Member& a : world.animals->members)
                if (a.showTank == id)
                    ++reserved;
        out << "Show " << id << " " << stateName(show.state) << " species=" << show.species
            << " script=" << show.script.size() << " staff=" << show.specialist << " actors=" << show.performers.size()
            << " clock=" << show.clock << " completed=" << show.completed << " cancelled=" << show.cancelled
            << " tricks=" << show.tricks << " skipped=" << show.skipped << " score=" << show.score
            << " visitors=" << show.visitors << " income=" << show.income << " reserved=" << reserved
            << " status=" << show.status << "\n";
        for (const Performer& p : show.performers)
            out << "  animal=" << p.animal << " home=" << p.home << " stage=" << p.stage << " trick=" << p.trick
                << " score=" << p.score << "\n";
    }
    return out.str();
}

// Runs one console line, with the command's own name as the first word. The settings go through
// the same checks as the methods above, and the answer is text for the console.
std::string Shows::command(const std::vector<std::string>& words) {
    refresh();
    const size_t n = words.size();
    if (n < 2 || words[1] == "list")
        return describe();
    const int tankId = narrowed(wholeWord(words[1]));
    TankShow* show = tankId == INT_MIN ? nullptr : tank(tankId);
    if (!show)
        return "No such show tank.\n";
    if (n == 2)
        return describe();
    const std::string& sub = words[2];
    if (sub == "species") {
        if (n == 3) {
            std::string out;
            for (const std::string& s : availableSpecies(tankId))
                out += s + "\n";
            return out;
        }
        return setSpecies(tankId, words[3]) ? "Species selected.\n" : "Species unavailable.\n";
    }
    if (sub == "portals") {
        const std::vector<Portal> list = portals(tankId);
        if (list.empty())
            return "No valid connecting portal.\n";
        std::ostringstream out;
        for (const Portal& p : list) {
            const Fences::Piece* piece = world.fences->at(p.edge);
            out << "Portal home=" << p.home << " x=" << p.edge.x << " y=" << p.edge.y
                << " alongX=" << (p.edge.side ? 1 : 0) << " openFrame=" << (piece ? piece->openFrame : 0.0f)
                << " art=" << (world.fences->portalType(p.edge) ? 1 : 0) << "\n";
        }
        return out.str();
    }
    if (sub == "tricks") {
        const std::string species = show->species;
        const std::vector<Trick> list = tricksFor(species);
        std::string out;
        for (const Trick& t : list)
            out += t.key + " id=" + std::to_string(t.id) + " type=" + std::to_string(t.type) +
                   " depth=" + std::to_string(t.minimumDepth) + " visible=" + (t.visible ? "1" : "0") + " " +
                   trickProblem(tankId, species, t) + "\n";
        return out;
    }
    if (sub == "add" && n >= 4)
        return addTrick(tankId, words[3]) ? "Trick added.\n" : "Trick unavailable or script full.\n";
    if (sub == "remove" && n >= 4) {
        const int index = narrowed(wholeWord(words[3]));
        return index != INT_MIN && removeTrick(tankId, index) ? "Trick removed.\n" : "Cannot remove trick.\n";
    }
    if (sub == "frequency" && n >= 4) {
        const long long v = wholeWord(words[3]);
        // Tested while still 64 bits wide, so the cast below cannot change the value.
        if (v < -1 || v > 2)
            return "Invalid frequency.\n";
        show->frequency = static_cast<int>(v);
        refreshTimer = 0;
        return "Frequency set.\n";
    }
    // Text that is no number reads as 0 and is then held to the admission limits; only an infinite
    // amount or one that is not a number is refused.
    if (sub == "price" && n >= 4)
        return setPrice(tankId, std::strtod(words[3].c_str(), nullptr)) ? "Admission set.\n" : "Invalid admission.\n";
    if (sub == "run") {
        std::string reason;
        // The reason is printed only when the start fails.
        return start(tankId, reason) ? "Show preparation started.\n" : reason + "\n";
    }
    if (sub == "cancel") {
        cancel(tankId, "Cancelled by the test console.");
        return "Show cancelled.\n";
    }
    if (sub == "script") {
        std::string out;
        for (const std::string& key : show->script)
            out += key + "\n";
        return out;
    }
    // Reached by an unknown word, and also by add, remove, frequency or price without their value.
    return kUsage;
}

} // namespace kx1
