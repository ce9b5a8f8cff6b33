// The celebration checks. The calendar is walked over whole years, then each step starts from a reset
// celebration state and drives the date step the main loop calls on the running zoo; the colour fixture's
// guests and building are taken down again, and the celebrations switch is put back at the end.

#include "checks/simulation/CelebrationSuite.h"

#include "checks/CheckKit.h"
#include "checks/HandOffSuites.h"
#include "foundation/Extras.h"
#include "world/World.h"
#include "zoo/Celebrations.h"
#include "zoo/ZooSim.h"

#include <cstdlib>
#include <set>
#include <vector>

namespace kx1 {

namespace {

// Drives Celebrations::dayChanged through chosen dates and reads the outcome back from the flyers,
// the guests' and building's colours and the news sink. One Run carries the world, the report, the
// collected news and the flyer type indexes through the steps, whose order matters: flyovers
// leaves the switch on for birthdayFireworks, quietDays and newsOnce. The base game's holiday
// flyers are then compared with the switch off and on. The year runner comes last, since it may
// replace the world that Run refers to.
constexpr int kBiplane = 5082, kSleigh = 5083, kWitch = 5084;

// The day counts from 1 and the month from 0, so {31, 11} is 31 December and {1, 0} is 1 January.
struct Date {
    int day, month;
};

std::string num(long long v) {
    return std::to_string(v);
}

// The number after the first `key` in `text`; -1 when the key or its number is missing.
long long numberAfter(const std::string& text, const std::string& key) {
    const size_t at = text.find(key);
    if (at == std::string::npos)
        return -1;
    const char* start = text.c_str() + at + key.size();
    char* end = nullptr;
    const long long v = std::strtoll(start, &end, 10);
    // strtoll leaves end at start when it finds no digits, which tells a missing number from a
    // real 0. After the key "flyers sent ", the text "flyers sent 12 most" gives 12.
    return end == start ? -1 : v;
}

// What the suite drives: the year runner and the fireworks step.
struct Drive {
    // These are references, so the functions handed to celebrationChecks have to outlive the
    // Drive; it lives only inside that call.
    const std::function<std::string(bool)>& year;
    const std::function<void(float)>& fireworks;
};

struct Run {
    World& world;
    const Drive& suite;
    CheckReport report;
    std::vector<std::string> newsList;
    // Indexes into ambient.types and not type ids. They stay -1 when the type is not there, and
    // celebrationChecks fills them in before the first step.
    int biplane = -1, sleigh = -1, witch = -1;

    Run(World& w, const Drive& s, const std::string& path) : world(w), suite(s), report(path) {}

    void check(const std::string& text, bool ok) { report.check(text, ok); }
    std::function<void(const std::string&)> newsSink() {
        return [this](const std::string& line) { newsList.push_back(line); };
    }
    // Without sink an empty function is passed, so the news of that day is not collected.
    void day(int d, int m, int y, bool sink = false) {
        Celebrations::dayChanged(world, d, m, y, sink ? newsSink() : std::function<void(const std::string&)>());
    }
    void fireworks(float seconds) {
        if (suite.fireworks)
            suite.fireworks(seconds);
        else
            Celebrations::updateFireworks(seconds);
    }
    // Both calls are needed: reset concerns the celebrations' own state, while the flyers already
    // in the air belong to the ambient and would spoil the next count.
    void fresh() {
        Celebrations::reset();
        world.ambient.clear();
    }
    int flyers() const { return flyerCount(world.ambient); }

    void calendar();
    void switchedOff();
    void flyovers();
    void birthdayFireworks();
    void quietDays();
    void newsOnce();
    void colours();
    std::string baseGameEvents(bool on);
    void year();
};

// Asks the date predicates about each day of years 1, 2 and 4 without touching the world. Year 1
// is there because it has no birthday, and the later two must have one each.
void Run::calendar() {
    int newYear = 0, valentine = 0, birthday1 = 0, birthdayLater = 0, halloweenWeek = 0, halloween = 0,
        christmasWeek = 0, newsDays = 0;
    bool ahead = true, plain = true;
    for (int y : {1, 2, 4})
        for (int m = 0; m < 12; ++m)
            for (int d = 1; d <= ZooSim::daysInMonth(m, y); ++d) {
                // The predicates' answers are added up as 0 or 1, so each counter ends as a number
                // of days over the three years.
                newYear += Celebrations::isNewYear(d, m);
                valentine += Celebrations::isValentines(d, m);
                halloweenWeek += Celebrations::isHalloweenWeek(d, m);
                halloween += Celebrations::isHalloween(d, m);
                christmasWeek += Celebrations::isChristmasWeek(d, m);
                (y == 1 ? birthday1 : birthdayLater) += Celebrations::isBirthday(d, m, y);
                const std::string line = Celebrations::news(d, m, y);
                if (line.empty())
                    continue;
                ++newsDays;
                newsList.push_back(line);
                // Moves the date three days on, over the end of the month and the year. 29
                // December of year 1 becomes day 32, then 1 January of year 2, which is a birthday
                // only because the year moved too.
                int d3 = d + 3, m3 = m, y3 = y;
                if (d3 > ZooSim::daysInMonth(m, y)) {
                    d3 -= ZooSim::daysInMonth(m, y);
                    if (++m3 == 12) {
                        m3 = 0;
                        ++y3;
                    }
                }
                ahead = ahead && (Celebrations::isNewYear(d3, m3) || Celebrations::isValentines(d3, m3) ||
                                  Celebrations::isBirthday(d3, m3, y3) || Celebrations::isHalloweenWeek(d3, m3) ||
                                  Celebrations::isChristmasWeek(d3, m3));
                // A '%' left in a line would be a placeholder that was not filled in.
                plain = plain && line.find('%') == std::string::npos && line.size() < 100;
            }
    report.line("CALENDAR new year " + num(newYear) + " valentine " + num(valentine) + " birthday y1 " +
                num(birthday1) + " y2+ " + num(birthdayLater) + " halloween week " + num(halloweenWeek) + " day " +
                num(halloween) + " christmas week " + num(christmasWeek) + " news days " + num(newsDays));
    // The totals are for three years: New Year 2 x 3 = 6, each week 8 x 3 = 24, Valentine's and
    // Halloween 1 x 3 = 3, and the birthday 0 in year 1 and 2 in years 2 and 4 together.
    check("calendar: New Year 31 Dec and 1 Jan, Valentine's 14 Feb, Halloween week 24-31 Oct (its day the 31st), "
          "Christmas week 18-25 Dec, the birthday from year 2 only",
          newYear == 6 && valentine == 3 && birthday1 == 0 && birthdayLater == 2 && halloweenWeek == 24 &&
              halloween == 3 && christmasWeek == 24);
    // Five lines in each of three years make 15.
    check("news: five lines a year, each three days before a celebration's first day, plain words",
          newsDays == 15 && ahead && plain);
}

// The state is cleared once and not between the dates, so anything sent on one of them is still
// counted at the end.
void Run::switchedOff() {
    newsList.clear();
    ExtraFlags::celebrations = false;
    fresh();
    // 28 December is a day with news, and the others are celebration days. In year 2, 1 January is
    // the birthday as well.
    for (Date d : {Date{28, 11}, {31, 11}, {1, 0}, {14, 1}, {24, 9}, {31, 9}, {18, 11}, {25, 11}})
        day(d.day, d.month, 2, true);
    check("switch off: no news, no flyover, no colour on any celebration day",
          newsList.empty() && flyers() == 0 && Celebrations::colouredGuests() == 0 &&
              Celebrations::colouredBuildings() == 0);
}

void Run::flyovers() {
    ExtraFlags::celebrations = true;
    // A type that was not found leaves its index at -1. The verdict then starts as false, since
    // the rows would have nothing real to compare with.
    bool verdict = biplane >= 0 && sleigh >= 0 && witch >= 0;
    const struct {
        const char* label;
        Date date;
        int type;
        const char* sound;
    } rows[] = {
        {"31 Dec", {31, 11}, biplane, "sounds/biplane.wav"},
        {"1 Jan", {1, 0}, biplane, "sounds/biplane.wav"},
        {"24 Oct", {24, 9}, witch, ""},
        {"28 Oct", {28, 9}, witch, ""},
        {"18 Dec", {18, 11}, sleigh, "sounds/sleigh.wav"},
        {"22 Dec", {22, 11}, sleigh, "sounds/sleigh.wav"},
    };
    for (const auto& row : rows) {
        fresh();
        day(row.date.day, row.date.month, 2);
        const int count = flyers();
        int kind = -1;
        const bool read = count == 1 && flyerInfo(world.ambient, 0, kind);
        const bool flyerRight = count == 1 && read && kind == row.type;
        std::string sound;
        // The witch's expected sound is empty, and so is this string when there is no flyer to
        // read. The count in flyerRight keeps a missing witch from passing.
        flyerSound(world.ambient, 0, sound);
        const bool soundRight = sound == row.sound;
        report.line(std::string("FLYOVER ") + row.label + ": flyers " + num(count) + " kind " + num(kind) + " sound '" +
                    sound + "'");
        // The same date comes a second time, as it does in the main loop, and must not send
        // another flyer.
        day(row.date.day, row.date.month, 2);
        verdict = verdict && flyerRight && soundRight && flyers() == 1;
    }
    check("switch on: a biplane on 31 Dec and 1 Jan, a witch through Halloween week, Santa through Christmas week, "
          "each once a day, with their own sounds (biplane.wav, sleigh.wav)",
          verdict);
}

// Tries the birthday in year 2, then the day after, then 1 January of year 1, and last the
// birthday with the switch off. Each fireworks call steps the show by the given seconds before the
// bursts are counted.
void Run::birthdayFireworks() {
    fresh();
    day(1, 0, 2);
    const bool plane2 = flyers() == 1;
    const bool on2 = Celebrations::fireworksState();
    fireworks(1.5f);
    const int bursts2 = Celebrations::fireworkCount();
    // The seed is set twice and one number is drawn each time, the second time after a fireworks
    // step. Had the step drawn from std::rand, the second number would come from later in the
    // sequence and could differ.
    std::srand(4321);
    const int r1 = std::rand();
    std::srand(4321);
    fireworks(2.0f);
    const int r2 = std::rand();
    // No fresh call comes before this one: the change of date alone has to end the show, and three
    // more seconds must leave no bursts.
    day(2, 0, 2);
    const bool next2 = Celebrations::fireworksState();
    fireworks(3.0f);
    const int nextBursts = Celebrations::fireworkCount();
    fresh();
    day(1, 0, 1);
    const bool plane1 = flyers() == 1;
    const bool on1 = Celebrations::fireworksState();
    fireworks(1.5f);
    const int bursts1 = Celebrations::fireworkCount();
    report.line("FIREWORKS y2 plane " + num(plane2) + " on " + num(on2) + " bursts " + num(bursts2) +
                " | next day on " + num(next2) + " bursts " + num(nextBursts) + " | y1 plane " + num(plane1) + " on " +
                num(on1) + " bursts " + num(bursts1) + " | rand " + num(r1) + "/" + num(r2));
    check("1 Jan of year 2: New Year's biplane and the zoo's birthday fireworks both, over the day; the fireworks "
          "end with it and never use the game's random numbers",
          plane2 && on2 && bursts2 > 0 && !next2 && nextBursts == 0 && r1 == r2);
    check("1 Jan of year 1: New Year's biplane, no birthday fireworks", plane1 && !on1 && bursts1 == 0);
    // The reset forgets that the day was already handled, so the birthday is really tried again
    // with the switch off.
    ExtraFlags::celebrations = false;
    Celebrations::reset();
    day(1, 0, 2);
    fireworks(1.5f);
    check("switch off: no fireworks on the zoo's birthday",
          !Celebrations::fireworksState() && Celebrations::fireworkCount() == 0);
    // The steps that follow expect the switch on and do not set it themselves.
    ExtraFlags::celebrations = true;
}

// The news is collected only for 10 June. Valentine's Day is here for its flyers: it changes
// colours but must send nothing into the air.
void Run::quietDays() {
    fresh();
    newsList.clear();
    day(10, 5, 2, true);
    day(14, 1, 2);
    check("switch on: an ordinary day sends nothing, Valentine's Day sends no flyer",
          newsList.empty() && flyers() == 0);
    newsList.clear();
}

void Run::newsOnce() {
    // Each date is given twice, ten calls for five expected lines. The dates are three days before
    // New Year's Eve, the birthday, Valentine's Day, Halloween week and Christmas week.
    for (Date d : {Date{28, 11}, {29, 11}, {11, 1}, {21, 9}, {15, 11}}) {
        day(d.day, d.month, 3, true);
        day(d.day, d.month, 3, true);
    }
    std::string line = "NEWS";
    for (const std::string& n : newsList)
        line += " | " + n;
    report.line(line);
    // The second line is from 29 December of year 3, for the birthday on 1 January of year 4, when
    // a zoo begun in year 1 is 3 years old. The size is tested first, so the index is in range.
    check("switch on: each news line posted once, on its day",
          newsList.size() == 5 && newsList[1].find("3 years old") != std::string::npos);
    newsList.clear();
}

// Builds its own fixture of four guests and one building, takes it through 30 October, 31 October,
// a save and 1 November, then through 14 February with the switch turned off on the day. The
// colours are compared as text with those from before.
void Run::colours() {
    Guests& guests = world.guests;
    PlacedObjects& objects = world.objects;
    guests.clear();
    guests.entranceX = 25;
    guests.entranceY = 26;
    for (int price = 0; price < 4; ++price)
        guests.admit(price);
    // The new building is expected at index n. The size is compared as well, so that objects[n] is
    // read only when something was really added.
    const size_t n = objects.objects.size();
    const bool placed = objects.add("scenery/building/aqgftshp.ai", 14.0f, 58.0f, 0) && objects.objects.size() > n;

    // Only the first four guests are written down, so the text still compares after a fifth guest
    // has come in.
    auto snapshot = [&] {
        std::string s;
        for (size_t i = 0; i < guests.guests.size() && i < 4; ++i)
            s += num(guests.guests[i].colourChoice[0]) + "," + num(guests.guests[i].colourChoice[1]) + ";";
        if (objects.objects.size() > n)
            for (int colour : objects.objects[n].colorChoices)
                s += "b" + num(colour);
        return s;
    };
    // The type is tested against the list before it is used as an index; a guest of an unknown
    // type counts as not female.
    auto female = [&](const Guests::Guest& g) {
        return g.type >= 0 && size_t(g.type) < guests.types.size() && guests.types[size_t(g.type)].female;
    };
    // This is true for an empty list too, so it means something only while the fixture's guests
    // are there.
    auto guestsIn = [&](int a, int b) {
        bool all = true;
        for (const Guests::Guest& g : guests.guests)
            all = all && g.colourChoice[0] == a && g.colourChoice[1] == b;
        return all;
    };

    if (guests.guests.size() == 4 && placed) {
        const std::string before = snapshot();
        ExtraFlags::celebrations = true;
        Celebrations::reset();
        // 30 October lies in Halloween week but is not the colour day, so the snapshot must not
        // change yet.
        day(30, 9, 2);
        const std::string eve = snapshot();
        day(31, 9, 2);
        const std::string halloween = snapshot();
        bool dressed = true;
        for (const Guests::Guest& g : guests.guests)
            dressed = dressed && g.colourChoice[0] == 10 && g.colourChoice[1] == (female(g) ? 11 : 2);
        const std::vector<int>& slots = objects.objects[n].colorChoices;
        // A building with a single colour slot is judged by that slot alone; the second is looked
        // at only if it exists.
        dressed = dressed && !slots.empty() && slots[0] == 7 && (slots.size() < 2 || slots[1] == 5);
        // A guest who arrives after the day was handled must be dressed by the next call with the
        // same date, so dayChanged may not skip the colours on a repeated day.
        guests.admit(0);
        day(31, 9, 2);
        const int newcomer = guests.guests.empty() ? -1 : guests.guests.back().colourChoice[0];
        Celebrations::Zoo zoo = Celebrations::zooOf(world);
        // Takes the colours off while it is still 31 October, as before a save. The snapshot is
        // taken before the date moves on, so the next day's step cannot have helped.
        Celebrations::removeColours(zoo);
        const std::string saved = snapshot();
        day(1, 10, 2);
        const std::string after = snapshot();
        report.line("COLOURS before '" + before + "' halloween '" + halloween + "' after '" + after + "'");
        check("31 Oct: every guest 10 / 2 / 11 and a building's parts 7 / 5 (the original's Halloween colours), those "
              "that come in too",
              eve == before && dressed && newcomer == 10);
        check("the colours are put back the next day, and before a save is written - none kept in a file",
              after == before && saved == before);
        Celebrations::reset();
        day(14, 1, 2);
        // A reference to the live list, so it shows the slots as they are after the 14 February
        // step.
        const std::vector<int>& now = objects.objects[n].colorChoices;
        check("14 Feb: guests in the Mr. Quindle cheat's colours (8 / 0), buildings as they are",
              guestsIn(8, 0) && (now.empty() || now[0] != 7));
        // The date stays the same and only the switch changes, so the repeated call has to notice
        // that and give the colours back.
        ExtraFlags::celebrations = false;
        day(14, 1, 2);
        const std::string off = snapshot();
        check("switching off during a colour day gives every colour back, the original's own and a cheat's alike",
              Celebrations::colouredGuests() == 0 && off == before);
    } else {
        check("colour fixture: four guests and a building", false);
    }
    // Removes from the end down to n, so the indexes still to be removed stay valid and the zoo's
    // own objects below n are kept. It also runs when the fixture was incomplete.
    for (size_t i = objects.objects.size(); i > n; --i)
        objects.remove(int(i - 1));
    guests.clear();
    world.rebuildIndex();
}

// Calls the ambient's own holiday step and not dayChanged, and returns the counts per date as
// "day/month:witches,sleighs,biplanes;". Santa on 25 December gives "25/11:0,1,0;". The text is
// compared between switch off and on.
std::string Run::baseGameEvents(bool on) {
    ExtraFlags::celebrations = on;
    Ambient& ambient = world.ambient;
    fresh();
    world.guests.clear();
    ambient.allowedTypes.clear();
    std::string text;
    for (Date d : {Date{25, 11}, {31, 9}, {15, 8}, {20, 5}}) {
        ambient.clear();
        ambient.day = d.day;
        ambient.month = d.month;
        // Three calls on one date show what repeats: the expected text has three witches on 31
        // October, but only one sleigh and one biplane on their days.
        for (int i = 0; i < 3; ++i)
            ambient.holidays(world.map);
        int witches = 0, sleighs = 0, biplanes = 0;
        for (const Ambient::Flyer& f : ambient.flyers) {
            // The index is tested first so that a type that was not found, -1, cannot count a
            // flyer.
            witches += witch >= 0 && f.type == witch;
            sleighs += sleigh >= 0 && f.type == sleigh;
            biplanes += biplane >= 0 && f.type == biplane;
        }
        text += num(d.day) + "/" + num(d.month) + ":" + num(witches) + "," + num(sleighs) + "," + num(biplanes) + ";";
    }
    ambient.clear();
    return text;
}

void Run::year() {
    const std::string off = suite.year(false);
    const std::string on = suite.year(true);
    report.line("YEAR off " + off);
    report.line("YEAR on  " + on);
    // Without a '#' the whole text is taken. A year that could not be played gives an empty text,
    // and the test for an empty endOff keeps two failed years from passing as equal.
    const std::string endOff = off.substr(0, off.find('#'));
    const std::string endOn = on.substr(0, on.find('#'));
    check("a year of play with the switch on ends with the same books, rating, goals, guests, their minute-by-minute "
          "state and the building's colours as with it off",
          !endOff.empty() && endOff == endOn);
    // -1 stands for a missing count and is ruled out before comparing. Flyers are compared as more
    // than in the other year and not against zero, because the base game sends holiday flyers of
    // its own with the switch off too.
    const long long flyersOn = numberAfter(on, "flyers sent "), flyersOff = numberAfter(off, "flyers sent ");
    check("... the year with the switch on did celebrate: flyovers sent and the building painted for 31 Oct, the year "
          "off none",
          flyersOn >= 0 && flyersOff >= 0 && flyersOn > flyersOff &&
              numberAfter(on, "most buildings recoloured ") == 1 &&
              numberAfter(off, "most buildings recoloured ") == 0);
}

} // namespace

// A flyer's type is an index into ambient.types, so the checks turn the fixed ids into indexes
// once and compare those.
int flyerTypeIndex(const Ambient& ambient, int typeId) {
    for (size_t i = 0; i < ambient.types.size(); ++i)
        if (ambient.types[i].id == typeId)
            return int(i);
    return -1;
}

int flyerCount(const Ambient& ambient) {
    return int(ambient.flyers.size());
}

// When i is out of range, type keeps the value the caller gave it; flyovers sets it to -1
// beforehand for that reason.
bool flyerInfo(const Ambient& ambient, int i, int& type) {
    if (i < 0 || size_t(i) >= ambient.flyers.size())
        return false;
    type = ambient.flyers[size_t(i)].type;
    return true;
}

// As with flyerInfo, name is left as it was when i is out of range.
bool flyerSound(const Ambient& ambient, int i, std::string& name) {
    if (i < 0 || size_t(i) >= ambient.flyers.size())
        return false;
    name = ambient.flyers[size_t(i)].soundName;
    return true;
}

int celebrationChecks(World& world, const std::string& reportPath, const std::function<std::string(bool)>& year,
                      const std::function<void(float)>& fireworks) {
    const Drive suite{year, fireworks};
    const bool switchWas = ExtraFlags::celebrations;
    // Counts as failed until the report has been closed and asked for its exit code.
    int result = 1;
    {
        Run run(world, suite, reportPath);
        run.biplane = flyerTypeIndex(world.ambient, kBiplane);
        run.sleigh = flyerTypeIndex(world.ambient, kSleigh);
        run.witch = flyerTypeIndex(world.ambient, kWitch);
        run.calendar();
        run.switchedOff();
        run.flyovers();
        run.birthdayFireworks();
        run.quietDays();
        run.newsOnce();
        run.colours();
        // These come after the colour step because they empty the guest list and the air for their
        // own counting.
        const std::string off = run.baseGameEvents(false);
        const std::string on = run.baseGameEvents(true);
        run.report.line("ORIGINAL EVENTS off " + off + " on " + on);
        // Comparing only on with off would also pass if both sent nothing, so the text is held
        // against the expected counts as well. 20 June is the plain day with none.
        run.check("the original's own events (Santa once on 25 Dec, a witch per guest on 31 Oct, the biplane on 15 "
                  "Sep) are the same with the switch on or off",
                  off == on && off == "25/11:0,1,0;31/9:3,0,0;15/8:0,0,1;20/5:0,0,0;");
        // The runner may replace the running world: nothing below touches `world` once it has run.
        if (suite.year)
            run.year();
        ExtraFlags::celebrations = switchWas;
        Celebrations::reset();
        // With a year runner the world reference may no longer be valid, so the flyers are cleared
        // only when none ran.
        if (!suite.year)
            world.ambient.clear();
        // The report is closed before its exit code is read, so that a failed write can still
        // count.
        run.report.close();
        result = run.report.exitCode();
    }
    ExtraFlags::celebrations = switchWas;
    return result;
}

// Fits the suite to the signature the program calls. No fireworks step is passed, so
// Run::fireworks uses the real one.
int runCelebrationChecks(World& world, UiGameScreen&, ZooSim&, ResourceManager*, const std::string& outDir,
                         const std::function<std::string(bool)>& yearSummary) {
    return celebrationChecks(world, outDir + "/celebration-checks.txt", yearSummary);
}

} // namespace kx1
