// The show state as one text block of saved games and map designs: written live or as a design, read back
// from the current and the older form. A block is parsed and checked whole before anything live changes.
#include "animals/FenceQueries.h"
#include "staff/Shows.h"

#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <iomanip>
#include <sstream>

namespace kx1 {

namespace {

// Turns the show state into a row of blank-separated tokens and back. Shows::write sends the tag,
// the tank count, the pending income, one record per tank and then the seated guests through
// Writer. Shows::read takes them through Reader in exactly that order, so a field added to one
// side needs its twin at the same place in the other. Reading gathers shows, landing points and
// guests in local containers, swaps them in after clear(), and then finds animals, specialists and
// guests again by their ids. The tag tells whether a tank record carries the monthly figures at
// its end.
class Writer {
public:
    // 17 significant digits bring any double back unchanged: 0.1 is written as 0.10000000000000001
    // and parses to the same value.
    Writer() { out << std::setprecision(17); }
    void whole(long long v) { out << v << ' '; }
    void real(double v) { out << v << ' '; }
    void flag(bool v) { out << (v ? 1 : 0) << ' '; }
    // Quoting lets a text hold blanks, which would otherwise end the token. A quote or backslash
    // inside gets a backslash in front, so a"b is written as "a\"b".
    void text(const std::string& s) {
        out << '"';
        for (char c : s) {
            if (c == '"' || c == '\\')
                out << '\\';
            out << c;
        }
        out << "\" ";
    }
    std::string str() const { return out.str(); }

private:
    std::ostringstream out;
};

// Reads the tokens of a block; once a token is missing or does not parse, every later read fails too.
class Reader {
public:
    // Keeps only a reference, so the text must outlive the Reader; a temporary string would leave
    // it dangling.
    explicit Reader(const std::string& text) : s(text) {}
    bool good() const { return ok; }

    // Only the blank separates tokens; a tab or line break would become part of the word. A
    // successful word has at least one character, because skip() stops on a non-blank.
    bool word(std::string& out) {
        skip();
        if (!ok || pos >= s.size())
            return ok = false;
        const size_t start = pos;
        while (pos < s.size() && s[pos] != ' ')
            ++pos;
        out = s.substr(start, pos - start);
        return true;
    }
    // Undoes Writer::text. A text that does not start with a quote, or whose closing quote is
    // missing, fails.
    bool text(std::string& out) {
        skip();
        if (!ok || pos >= s.size() || s[pos] != '"')
            return ok = false;
        ++pos;
        out.clear();
        while (pos < s.size() && s[pos] != '"') {
            // The backslash is dropped and the next character taken as it is, so an escaped quote
            // does not end the text. A backslash at the very end has nothing to escape and fails.
            if (s[pos] == '\\') {
                if (++pos >= s.size())
                    return ok = false;
            }
            out += s[pos++];
        }
        if (pos >= s.size())
            return ok = false;
        ++pos;
        return true;
    }
    // Parses into a long long first so that a value such as 3000000000 is refused instead of being
    // cut to 32 bits. On failure out keeps its old value.
    bool whole(int& out) {
        long long v = 0;
        if (!integer(v) || v < INT_MIN || v > INT_MAX)
            return ok = false;
        out = static_cast<int>(v);
        return true;
    }
    // Signs are refused by hand because strtoull accepts them: "-1" would come back as
    // 18446744073709551615.
    bool count(unsigned long long& out) {
        std::string w;
        if (!word(w) || w.empty() || w[0] == '-' || w[0] == '+')
            return ok = false;
        errno = 0;
        char* end = nullptr;
        out = std::strtoull(w.c_str(), &end, 10);
        if (errno == ERANGE || *end)
            return ok = false;
        return true;
    }
    // The whole word must be a number, but strtod also accepts "inf" and "nan", so callers have to
    // test the result with isfinite.
    bool real(double& out) {
        std::string w;
        if (!word(w))
            return false;
        char* end = nullptr;
        out = std::strtod(w.c_str(), &end);
        if (end == w.c_str() || *end)
            return ok = false;
        return true;
    }
    bool real(float& out) {
        double v = 0;
        // v is a double, so this picks the overload above and does not call itself.
        if (!real(v))
            return false;
        out = static_cast<float>(v);
        return true;
    }
    bool flag(bool& out) {
        int v = 0;
        if (!whole(v))
            return false;
        out = v != 0;
        return true;
    }

private:
    bool integer(long long& out) {
        std::string w;
        if (!word(w))
            return false;
        // strtoll sets errno on overflow but does not reset it on success; a leftover ERANGE would
        // make a good number fail.
        errno = 0;
        char* end = nullptr;
        out = std::strtoll(w.c_str(), &end, 10);
        if (end == w.c_str() || *end || errno == ERANGE)
            return ok = false;
        return true;
    }
    void skip() {
        while (pos < s.size() && s[pos] == ' ')
            ++pos;
    }
    const std::string& s;
    size_t pos = 0;
    bool ok = true;
};

// A guest record waiting until the rest of the block has been checked; it is copied to the live
// guest with the same id at the end of read().
struct SeatedGuest {
    int id = -1, showTank = -1, grandstand = -1, seat = -1;
    float returnX = 0, returnY = 0, heightOffset = 0, reactionLeft = 0, reactionLength = 0;
    int showRating = 0;
};

// The two points facing each other across a fence edge: one on the tank's side, one on the other
// side.
struct PlatformPoints {
    float tankX, tankY, landX, landY;
};

// The points are the centres of the two tiles that share the edge. Edge x 4, y 7 with side 1 gives
// (4.5, 6.5) and (4.5, 7.5); with side 0 it gives (3.5, 7.5) and (4.5, 7.5). The first is the tank
// point if its tile belongs to the tank, otherwise the second is taken.
PlatformPoints pointsOf(const Fences::Edge& e, const FenceQueries& fences, int tank) {
    const float ax = e.side ? float(e.x) + 0.5f : float(e.x) - 0.5f;
    const float ay = e.side ? float(e.y) - 0.5f : float(e.y) + 0.5f;
    const float bx = float(e.x) + 0.5f, by = float(e.y) + 0.5f;
    // floor is needed at the map edge: -0.5 must become tile -1, while a plain cast would give 0,
    // the tile across the edge.
    if (fences.exhibitAt(int(std::floor(ax)), int(std::floor(ay))) == tank)
        return {ax, ay, bx, by};
    return {bx, by, ax, ay};
}

} // namespace

// With live false the record keeps its shape but describes an idle show: clock 0, state 0,
// specialist -1, no performers, landing point 0, 0 and no seated guests. Settings, script and
// totals are written in both cases, so read() needs no separate path for designs.
std::string Shows::write(bool live) const {
    const std::string head = "SHOWS3 ";
    Writer body;
    body.whole(static_cast<long long>(tanks.size()));
    body.real(pendingIncome);
    for (const auto& [id, show] : tanks) {
        body.whole(show.tank);
        body.text(show.species);
        body.whole(show.frequency);
        body.real(show.admission);
        body.real(live ? show.clock : 0.0f);
        body.whole(show.completed);
        body.whole(show.cancelled);
        body.whole(show.score);
        body.whole(show.tricks);
        body.whole(show.skipped);
        body.whole(show.visitors);
        body.real(show.income);
        // The length goes first because the reader has no other way to tell where the script ends.
        body.whole(static_cast<long long>(show.script.size()));
        for (const std::string& key : show.script)
            body.text(key);
        body.whole(live ? show.state : 0);
        body.whole(live ? show.specialist : -1);
        body.real(show.stateTime);
        body.whole(live ? static_cast<long long>(show.performers.size()) : 0);
        if (live)
            for (const Performer& p : show.performers) {
                body.whole(p.animal);
                body.whole(p.home);
                body.whole(p.stage);
                body.whole(p.trick);
                body.whole(p.score);
                body.whole(p.performed);
                body.whole(p.skippedTricks);
                body.flag(p.portal.side != 0);
                body.whole(p.portal.x);
                body.whole(p.portal.y);
                body.real(p.stageTime);
            }
        float landX = 0, landY = 0;
        // The landing point belongs to the staff member, not to the show, so it is fetched here;
        // read() uses it to find the gate again. Without such a member it stays 0, 0.
        if (live && world.staff)
            if (const Staff::Member* m = world.staff->member(show.specialist)) {
                landX = m->dropX;
                landY = m->dropY;
            }
        body.real(landX);
        body.real(landY);
        // These last eight values of a tank record exist only under the tag SHOWS3; read() skips
        // them for SHOWS2. Changing them calls for a new tag.
        body.whole(show.visitorsThisMonth);
        body.whole(show.visitorsLastMonth);
        body.real(show.incomeThisMonth);
        body.real(show.incomeLastMonth);
        body.real(show.upkeepThisMonth);
        body.real(show.upkeepLastMonth);
        body.real(show.upkeepTotal);
        body.real(show.openedDay);
    }
    // Collected before writing because the count has to stand in front of the records.
    std::vector<const Guests::Guest*> seated;
    if (live && world.guests)
        for (const Guests::Guest& g : world.guests->guests)
            if (g.showTank >= 0)
                seated.push_back(&g);
    body.whole(static_cast<long long>(seated.size()));
    for (const Guests::Guest* g : seated) {
        body.whole(g->id);
        body.whole(g->showTank);
        body.whole(g->grandstand);
        body.whole(g->seat);
        body.real(g->returnX);
        body.real(g->returnY);
        body.real(g->heightOffset);
        body.real(g->reactionLeft);
        body.real(g->reactionLength);
        body.whole(g->showRating);
    }
    return head + body.str();
}

bool Shows::read(const std::string& text) {
    // An empty text is valid and means no shows, so it resets the state and reports success.
    if (text.empty()) {
        clear();
        refresh();
        return true;
    }
    // Everything is parsed and checked first; the live shows, animals, staff and guests change only after.
    Reader in(text);
    std::string tag;
    unsigned long long tankCount = 0;
    double income = 0;
    // The tag comes first, as it decides the layout. The upper limits on this and the later counts
    // keep a damaged number from driving a huge loop.
    if (!in.word(tag) || (tag != "SHOWS2" && tag != "SHOWS3") || !in.count(tankCount) || tankCount > 1000 ||
        !in.real(income) || !std::isfinite(income))
        return false;
    const bool current = tag == "SHOWS3";
    std::map<int, TankShow> parsed;
    std::map<int, std::pair<float, float>> landPoints;
    for (unsigned long long i = 0; i < tankCount; ++i) {
        TankShow show;
        show.admission = 5.5;
        unsigned long long scriptCount = 0, performerCount = 0;
        // The single results can be ignored: after one failure every later read fails, so the next
        // count() or good() catches it.
        in.whole(show.tank);
        in.text(show.species);
        in.whole(show.frequency);
        in.real(show.admission);
        in.real(show.clock);
        in.whole(show.completed);
        in.whole(show.cancelled);
        in.whole(show.score);
        in.whole(show.tricks);
        in.whole(show.skipped);
        in.whole(show.visitors);
        in.real(show.income);
        // The limit of 100 equals the upper bound that init() sets for maxLength; the two have to
        // move together.
        if (!in.count(scriptCount) || scriptCount > 100)
            return false;
        for (unsigned long long k = 0; k < scriptCount; ++k) {
            std::string key;
            if (!in.text(key))
                return false;
            show.script.push_back(std::move(key));
        }
        in.whole(show.state);
        in.whole(show.specialist);
        in.real(show.stateTime);
        if (!in.good() || show.state < 0 || show.state > 3 || !in.count(performerCount) || performerCount > 10000)
            return false;
        for (unsigned long long k = 0; k < performerCount; ++k) {
            Performer p;
            bool side = true;
            in.whole(p.animal);
            in.whole(p.home);
            in.whole(p.stage);
            in.whole(p.trick);
            in.whole(p.score);
            in.whole(p.performed);
            in.whole(p.skippedTricks);
            in.flag(side);
            in.whole(p.portal.x);
            in.whole(p.portal.y);
            in.real(p.stageTime);
            if (!in.good() || p.stage < 0 || p.stage > 5 || p.trick < 0 || p.trick > 200 || !std::isfinite(p.stageTime))
                return false;
            p.portal.side = side ? 1 : 0;
            show.performers.push_back(std::move(p));
        }
        float landX = 0, landY = 0;
        in.real(landX);
        in.real(landY);
        if (current) {
            in.whole(show.visitorsThisMonth);
            in.whole(show.visitorsLastMonth);
            in.real(show.incomeThisMonth);
            in.real(show.incomeLastMonth);
            in.real(show.upkeepThisMonth);
            in.real(show.upkeepLastMonth);
            in.real(show.upkeepTotal);
            in.real(show.openedDay);
            const double months[] = {show.incomeThisMonth, show.incomeLastMonth, show.upkeepThisMonth,
                                     show.upkeepLastMonth, show.upkeepTotal,     show.openedDay};
            for (double v : months)
                if (!std::isfinite(v))
                    return false;
        }
        // A tank id that occurs twice refuses the whole block, since shows and landing points are
        // both kept by tank id.
        if (!in.good() || !std::isfinite(show.admission) || !std::isfinite(show.clock) ||
            !std::isfinite(show.stateTime) || !std::isfinite(show.income) || !std::isfinite(landX) ||
            !std::isfinite(landY) || parsed.count(show.tank))
            return false;
        // Not stored in the block but derived: a show in any state other than 0 counts as
        // announced.
        show.announced = show.state != 0;
        show.frequency = std::clamp(show.frequency, -1, 2);
        // A price outside the limits is moved to the nearer one instead of refusing the block:
        // with limits 0 and 12, a price of 20 becomes 12.
        show.admission = show.admission > maxShowAdmission   ? maxShowAdmission
                         : show.admission < minShowAdmission ? minShowAdmission
                                                             : show.admission;
        // The satisfactions are not saved; they are worked out anew from the script and given to
        // each performer.
        std::vector<int> satisfactions;
        scriptTricks(show, &satisfactions);
        for (Performer& p : show.performers)
            p.satisfactions = satisfactions;
        // A show in state 1 whose performers cannot be placed makes the block fail, so this has to
        // run before the live state is touched.
        if (show.state == 1 && !placePerformers(show))
            return false;
        landPoints[show.tank] = {landX, landY};
        parsed[show.tank] = std::move(show);
    }
    unsigned long long guestCount = 0;
    if (!in.count(guestCount) || guestCount > 100000)
        return false;
    std::vector<SeatedGuest> seated;
    for (unsigned long long k = 0; k < guestCount; ++k) {
        SeatedGuest g;
        in.whole(g.id);
        in.whole(g.showTank);
        in.whole(g.grandstand);
        in.whole(g.seat);
        in.real(g.returnX);
        in.real(g.returnY);
        in.real(g.heightOffset);
        in.real(g.reactionLeft);
        in.real(g.reactionLength);
        in.whole(g.showRating);
        if (!in.good())
            return false;
        for (float v : {g.returnX, g.returnY, g.heightOffset, g.reactionLeft, g.reactionLength})
            if (!std::isfinite(v))
                return false;
        seated.push_back(g);
    }

    // The block is good: it replaces the show state and links the shows' animals, specialists and guests.
    clear();
    // Set after clear(), which zeroes the income and empties the tanks.
    pendingIncome = income;
    tanks = std::move(parsed);
    for (auto& [id, show] : tanks) {
        if (show.state == 0 || !hasWorld())
            continue;
        for (const Performer& p : show.performers) {
            Animals::Member* a = world.animals->member(p.animal);
            // Performers of stage 5, and those whose animal no longer exists, are not tied to the
            // show again; the others get their home tank back from the record.
            if (p.stage == 5 || !a)
                continue;
            a->showTank = id;
            a->homeTank = p.home;
            a->performing = false;
            a->trickDone = false;
        }
        Staff::Member* m = world.staff->member(show.specialist);
        if (!m)
            continue;
        const auto [landX, landY] = landPoints[id];
        m->showTank = id;
        m->gateOutX = m->dropX = landX;
        m->gateOutY = m->dropY = landY;
        m->visitPhase = 0;
        m->inTank = 0;
        m->climbing = false;
        m->tank = id;
        m->elevation = 0;
        // Looks for the gate the specialist used: a gate piece bordering this tank whose land
        // point lies within 0.1 of the saved one. Its tank point becomes the inner end, and the
        // first match wins.
        for (const auto& [edge, piece] : world.fences->pieces) {
            if (!piece.isGate || (piece.tank != id && piece.otherTank != id))
                continue;
            const PlatformPoints pts = pointsOf(edge, *world.fenceQueries, id);
            if (std::hypot(pts.landX - landX, pts.landY - landY) <= 0.1f) {
                m->gateInX = pts.tankX;
                m->gateInY = pts.tankY;
                break;
            }
        }
        const Fences::Exhibit* e = world.fences->exhibit(id);
        // In state 1 the specialist still has to walk to the landing tile. In a later state the
        // old route is dropped and the specialist is put straight on the tank side of the gate.
        if (show.state == 1) {
            world.staff->walkTo(m->id, int(std::floor(landX)), int(std::floor(landY)), *world.map, *world.fences);
        } else if (e) {
            m->route.clear();
            m->routeIndex = 0;
            m->visitPhase = 2;
            m->x = m->gateInX;
            m->y = m->gateInY;
            // Elevation counts from the ground, so the ground height is taken off: a wall top of 3
            // over ground at 1 gives 1.5. x and y must be set before, as the ground is looked up
            // there.
            m->elevation = e->wallTop() - 0.5f - Animals::groundHeight(*world.map, m->x, m->y);
        }
    }
    if (world.guests)
        for (const SeatedGuest& s : seated) {
            Guests::Guest* g = world.guests->guest(s.id);
            // tanks already holds the loaded shows, so a guest whose show is not among them is
            // left alone, as is a record without a living guest.
            if (!g || !tanks.count(s.showTank))
                continue;
            g->showTank = s.showTank;
            g->grandstand = s.grandstand;
            g->seat = s.seat;
            g->returnX = s.returnX;
            g->returnY = s.returnY;
            g->heightOffset = s.heightOffset;
            g->reactionLeft = s.reactionLeft;
            g->reactionLength = s.reactionLength;
            g->showRating = std::clamp(s.showRating, 0, 3);
            g->hidden = false;
            g->animation = "gssit";
            g->state = s.seat < 0 ? 1 : 5;
            // A negative seat means the guest is not seated: state 1 and a walk to the return
            // point. With a seat the state is 5, and takeSeat puts the guest on the grandstand if
            // the hook is set and the object still exists.
            if (s.seat < 0) {
                world.guests->walkTo(*g, int(std::floor(s.returnX)), int(std::floor(s.returnY)), g->speed, false, -1);
            } else if (takeSeat && world.objects) {
                for (const PlacedObjects::Object& o : world.objects->objects)
                    if (o.id == s.grandstand) {
                        takeSeat(*g, o, s.seat);
                        break;
                    }
            }
        }
    refresh();
    return true;
}

} // namespace kx1
