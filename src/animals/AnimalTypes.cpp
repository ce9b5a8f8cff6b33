// The species from their files: characteristics by sex and age, animations, behaviour sets, tricks, sounds,
// prey and happiness bands; what placed objects offer animals; and the parsing of behaviour-set lines.

#include "animals/Animals.h"
#include "foundation/Extras.h"
#include "foundation/IniReader.h"
#include "foundation/ItemCatalog.h"

#include <SDL.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <memory>
#include <optional>
#include <unordered_map>

namespace kx1 {

namespace {

// Quotes count as trimmed characters here, while trimBlanks leaves them in place.
bool isTrimmed(char c) {
    return c == ' ' || c == '\t' || c == '"';
}

// Strips blanks and tabs from both ends only; a text made of nothing else comes back empty.
std::string trimBlanks(const std::string& text) {
    size_t b = 0, e = text.size();
    while (b < e && (text[b] == ' ' || text[b] == '\t'))
        ++b;
    while (e > b && (text[e - 1] == ' ' || text[e - 1] == '\t'))
        --e;
    return text.substr(b, e - b);
}

// The leading whole number of a text as the C library reads it (blanks, a sign, digits); none when the text
// holds no digits there. Values beyond 64 bits are held at the ends.
std::optional<long long> leadingNumber(const std::string& text) {
    const char* begin = text.c_str();
    char* end = nullptr;
    errno = 0;
    long long value = std::strtoll(begin, &end, 10);
    // The end pointer has not moved when no digits were found. Text after the digits is ignored,
    // so "12abc" reads as 12.
    if (end == begin)
        return std::nullopt;
    return value;
}

// Holds values beyond the int range at its ends, where a plain cast would give some unrelated
// number.
int toInt(long long value) {
    return static_cast<int>(std::clamp<long long>(value, INT_MIN, INT_MAX));
}

// A list item read as the C library's string-to-integer conversion would, without its undefined overflow.
int itemNumber(const std::string& text) {
    return toInt(leadingNumber(text).value_or(0));
}

// The species file being read, with the rules for its numbers.
struct SpeciesFile {
    // Both members are references, so the reader and the file name must outlive this object.
    const IniReader& ini;
    const std::string& file;
    // Lower-case and not empty: readSpecies puts "m" in when the file names none.
    std::string defaultSubtype; // D

    static constexpr const char* kMale = "m/characteristics/integers";

    std::string characteristics() const { return defaultSubtype + "/characteristics/integers"; }
    // The section that holds an integer key: the male one when it has a value there, else D's.
    std::string sectionOf(const std::string& key) const {
        // Only an empty value sends the lookup to D. With D as "f", a key missing from the male
        // section is read from the female one, but a male value that is not a number still picks
        // the male section and then yields the default.
        return ini.get(kMale, key, "").empty() ? characteristics() : std::string(kMale);
    }

    // The key's value as a whole number: the default when missing or not a number, clamped into lo..hi with
    // one log line.
    int number(const std::string& section, const std::string& key, int def, int lo = INT_MIN, int hi = INT_MAX) const {
        std::string raw = ini.get(section, key, "");
        std::optional<long long> value = raw.empty() ? std::nullopt : leadingNumber(raw);
        // The default is returned as given and is not held to the range, so a caller may pass one
        // outside lo..hi.
        if (!value)
            return def;
        // A footprint of 40 with a range of 0 to 32 is logged and taken as 32. The comparison is
        // done in 64 bits, before narrowing, so a huge value cannot wrap into the range.
        if (*value < lo || *value > hi) {
            int taken = static_cast<int>(std::clamp<long long>(*value, lo, hi));
            SDL_Log("[Animals] %s: %s = %s is out of range, taken as %d", file.c_str(), key.c_str(), raw.c_str(),
                    taken);
            return taken;
        }
        return static_cast<int>(*value);
    }
    // The common rule for characteristics: choose the section for this key alone, then read it.
    // Two keys of one species can thus come from different sections.
    int integer(const std::string& key, int def, int lo = INT_MIN, int hi = INT_MAX) const {
        return number(sectionOf(key), key, def, lo, hi);
    }
    // The last item of a list key of the chosen section; none when the list is empty or its last item holds
    // no number, so that the caller's default applies.
    std::optional<int> lastOfList(const std::string& section, const std::string& key) const {
        std::vector<std::string> items = ini.getList(section, key);
        // Only the last item is tested: a list that ends in text gives none even when numbers come
        // before it.
        if (items.empty() || !leadingNumber(items.back()))
            return std::nullopt;
        return itemNumber(items.back());
    }
    // The last item of a list key as a number: the default when the list is empty or ends in no number,
    // clamped into lo..hi with one log line.
    int lastNumber(const std::string& key, int def, int lo = INT_MIN, int hi = INT_MAX) const {
        // Same section choice as integer(), but for keys that may hold several values: items 5000
        // and 6000 give 6000.
        std::vector<std::string> items = ini.getList(sectionOf(key), key);
        std::optional<long long> value = items.empty() ? std::nullopt : leadingNumber(items.back());
        if (!value)
            return def;
        if (*value < lo || *value > hi) {
            int taken = static_cast<int>(std::clamp<long long>(*value, lo, hi));
            SDL_Log("[Animals] %s: %s = %s is out of range, taken as %d", file.c_str(), key.c_str(),
                    trimBlanks(items.back()).c_str(), taken);
            return taken;
        }
        return static_cast<int>(*value);
    }
};

// Sizes in half tiles: a mod may ask for any size, the footprint tests sample every half tile.
constexpr int kMaxFootprint = 32;

// The two flag kinds differ for values other than 0 and 1: a 2 is true for FlagNotZero and false
// for Flag.
enum class Kind { Number, Flag, FlagNotZero };

// One row of the table below. The member pointers name the field to fill, so one loop in
// readSpecies serves all rows; only the pointer that matches the kind is set, the other is null.
struct IntegerKey {
    const char* key;
    int def;
    Kind kind;
    int lo;
    int hi;
    int Animals::Type::*number;
    bool Animals::Type::*flag;
};

// The range comes last so that rows without limits can leave it out; the full int range then lets
// any int through unchanged.
constexpr IntegerKey num(const char* key, int def, int Animals::Type::*field, int lo = INT_MIN, int hi = INT_MAX) {
    return {key, def, Kind::Number, lo, hi, field, nullptr};
}
// Flags default to 0, so one that the file does not mention is false under either rule.
constexpr IntegerKey flag(const char* key, bool Animals::Type::*field, bool notZero) {
    return {key, 0, notZero ? Kind::FlagNotZero : Kind::Flag, INT_MIN, INT_MAX, nullptr, field};
}

using T = Animals::Type;

// Every integer characteristic read by the common rule, with its default and range.
const IntegerKey kIntegerKeys[] = {
    // Needs.
    num("cinitialhappiness", 50, &T::cinitialhappiness),
    num("chungerthreshold", 50, &T::chungerthreshold),
    num("chungerincrement", 10, &T::chungerincrement),
    num("cneededfood", 100, &T::cneededfood, 1),
    num("ckeeperfoodunitseaten", 20, &T::ckeeperfoodunitseaten),
    num("cfoodunitvalue", 1, &T::cfoodunitvalue),
    num("cnofoodchange", -50, &T::cnofoodchange),
    num("cenergyincrement", 15, &T::cenergyincrement),
    num("cmaxenergy", 100, &T::cmaxenergy, 1),
    num("cenergythreshold", 70, &T::cenergythreshold),
    // Tricks.
    num("cskiptrickhappiness", 50, &T::cskiptrickhappiness),
    num("cskiptrickchance", 10, &T::cskiptrickchance),
    // Water.
    flag("cswims", &T::cswims, true),
    flag("cunderwater", &T::cunderwater, true),
    flag("csurface", &T::csurface, false),
    flag("conlyunderwater", &T::conlyunderwater, false),
    num("cdepth", 0, &T::cdepth),
    flag("ctall", &T::ctall, false),
    num("cdepthmin", 0, &T::cdepthmin),
    num("cdepthmax", 0, &T::cdepthmax),
    num("cbreaththreshold", 100, &T::cbreaththreshold),
    num("cbreathincrement", 0, &T::cbreathincrement),
    num("cdepthchange", -5, &T::cdepthchange),
    num("csalinitychange", -5, &T::csalinitychange),
    num("csalinityhealthchange", -5, &T::csalinityhealthchange),
    // Murky water.
    num("cmurkywaterthreshold", 60, &T::cmurkywaterthreshold),
    num("cverymurkywaterthreshold", 20, &T::cverymurkywaterthreshold),
    num("cextremelymurkywaterthreshold", 1, &T::cextremelymurkywaterthreshold),
    num("cmurkywaterchange", -5, &T::cmurkywaterchange),
    num("cverymurkywaterchange", -10, &T::cverymurkywaterchange),
    num("cextremelymurkywaterchange", -15, &T::cextremelymurkywaterchange),
    num("cmurkywaterhealthchange", -5, &T::cmurkywaterhealthchange),
    num("cverymurkywaterhealthchange", -10, &T::cverymurkywaterhealthchange),
    num("cextremelymurkywaterhealthchange", -15, &T::cextremelymurkywaterhealthchange),
    // Care.
    num("ckeeper", 9500, &T::ckeeper),
    // Land and water needs.
    num("cwaterneeded", 0, &T::cwaterneeded),
    num("clandneeded", 0, &T::clandneeded),
    num("centerwaterchance", 0, &T::centerwaterchance),
    num("centerlandchance", 0, &T::centerlandchance),
    num("cunderwaterneeded", 0, &T::cunderwaterneeded),
    num("centertankchance", 0, &T::centertankchance),
    num("cdrinkwaterchance", 0, &T::cdrinkwaterchance),
    num("cchaseanimalchance", 0, &T::cchaseanimalchance),
    // Prey behaviour.
    flag("cpreattack", &T::cpreattack, true),
    flag("cismaneater", &T::cismaneater, true),
    flag("cresetpreyposition", &T::cresetpreyposition, true),
    flag("cbabiesattack", &T::cbabiesattack, false),
    // Footprints.
    num("cfootprintx", 0, &T::cfootprintx, 0, kMaxFootprint),
    num("cfootprinty", 0, &T::cfootprinty, 0, kMaxFootprint),
    num("cmapfootprint", 2, &T::cmapfootprint, 0, kMaxFootprint),
    num("cboxfootprintx", 2, &T::cboxfootprintx, 0, kMaxFootprint),
    num("cboxfootprinty", 2, &T::cboxfootprinty, 0, kMaxFootprint),
    num("ceggfootprintx", 2, &T::ceggfootprintx, 0, kMaxFootprint),
    num("ceggfootprinty", 2, &T::ceggfootprinty, 0, kMaxFootprint),
    // Rampage.
    num("crampagethreshold", 0, &T::crampagethreshold),
    num("crampagechance", 0, &T::crampagechance),
    num("crampagetimemin", 0, &T::crampagetimemin),
    num("crampagetimemax", 0, &T::crampagetimemax),
    // Classification.
    num("cgenus", 0, &T::cgenus),
    num("cfamily", 0, &T::cfamily),
    num("clocation", 0, &T::clocation),
    num("chabitat", 0, &T::chabitat),
    num("cera", 0, &T::cera),
    // Habitat.
    num("ctreepref", 0, &T::ctreepref),
    num("crockpref", 0, &T::crockpref),
    num("celevationpref", 0, &T::celevationpref),
    num("chabitatpreference", 50, &T::chabitatpreference),
    num("cpcthabitat", 10, &T::cpcthabitat),
    num("chappyhabitatchange", 0, &T::chappyhabitatchange),
    num("cangryhabitatchange", 0, &T::cangryhabitatchange),
    num("cveryangryhabitatchange", 0, &T::cveryangryhabitatchange),
    num("ccaptivity", 0, &T::ccaptivity),
    // Company.
    num("cnumberanimalsmin", 1, &T::cnumberanimalsmin),
    num("cnumberanimalsmax", 100, &T::cnumberanimalsmax),
    num("cnumberminchange", 0, &T::cnumberminchange),
    num("cnumbermaxchange", 0, &T::cnumbermaxchange),
    num("chabitatsize", 100, &T::chabitatsize, 1),
    num("canimaldensity", 0, &T::canimaldensity),
    num("callcrowdedchange", 0, &T::callcrowdedchange),
    num("cotheranimalangrychange", 0, &T::cotheranimalangrychange),
    num("ccrowd", 40, &T::ccrowd),
    num("ccrowdhappinesschange", -1, &T::ccrowdhappinesschange),
    // Needs flags.
    flag("cneedshelter", &T::cneedshelter, true),
    flag("cneedtoys", &T::cneedtoys, true),
    flag("cstaysick", &T::cstaysick, true),
    flag("ckeepmoving", &T::ckeepmoving, true),
    // Fences.
    num("cfacesyoffset", 0, &T::cfacesyoffset),
    num("cattractiveness", 0, &T::cattractiveness),
    flag("cisjumper", &T::cisjumper, false),
    flag("cisclimber", &T::cisclimber, false),
    num("cbashstrength", 0, &T::cbashstrength),
    num("ccrushesfences", 0, &T::ccrushesfences),
    num("ctestfencechance", 0, &T::ctestfencechance),
    num("ctestfencechancedrop", 0, &T::ctestfencechancedrop),
    num("cmintestfencechance", 0, &T::cmintestfencechance),
    num("czaphappinesschange", 0, &T::czaphappinesschange),
    num("ctestfenceoffset", 0, &T::ctestfenceoffset),
    // Eggs.
    flag("clayseggs", &T::clayseggs, true),
    flag("ceatseggs", &T::ceatseggs, true),
    num("ctimetohatch", 0, &T::ctimetohatch),
    num("cminhatchhits", 0, &T::cminhatchhits),
    num("cminhits", 0, &T::cminhits),
    // Health.
    num("cmaxhits", 500, &T::cmaxhits, 1),
    num("cpcthits", 20, &T::cpcthits),
    num("csickchange", -20, &T::csickchange),
    num("cotheranimalsickchange", -10, &T::cotheranimalsickchange),
    num("csickchance", 10, &T::csickchance),
    num("csickrandomchance", 10, &T::csickrandomchance),
    num("chungryhealthchange", 5, &T::chungryhealthchange),
    num("csicktime", 5, &T::csicktime),
    // Dung.
    num("cdirtyincrement", 15, &T::cdirtyincrement),
    num("cdirtythreshold", 70, &T::cdirtythreshold),
    num("cmaxdirty", 100, &T::cmaxdirty),
    num("cmindirty", 0, &T::cmindirty),
    num("cpoowaterimpact", 1, &T::cpoowaterimpact),
    flag("csmallzoodoo", &T::csmallzoodoo, true),
    // Life and breeding.
    num("creproductionchance", 0, &T::creproductionchance),
    num("creproductioninterval", 0, &T::creproductioninterval),
    num("chappyreproducethreshold", 100, &T::chappyreproducethreshold),
    num("cmatingtype", 0, &T::cmatingtype),
    num("cnomatechange", -19, &T::cnomatechange),
    num("coffspring", 1, &T::coffspring, 1),
    num("cbabytoadult", 0, &T::cbabytoadult),
    flag("cclimbscliffs", &T::cclimbscliffs, false),
    num("cbuildingusechance", 0, &T::cbuildingusechance),
};

// Tiles per second of a rate: whole steps of 67/1000 of the rate, at least one, in 64ths of a tile.
float speedOfRate(long long rate) {
    // Rate 30 gives 30 * 67 / 1000 = 2 whole steps, about 0.47 tiles per second; 45 gives 3 steps
    // and 66 gives 4. Rates from 15 to 29 all give 1 step, as do zero and negative ones, so an
    // animal's speed is not zero.
    long long steps = std::max<long long>(1, rate * 67 / 1000);
    return static_cast<float>(steps) * 1000.0f / 67.0f / 64.0f;
}

float rateSpeed(const SpeciesFile& f, const std::string& section, const std::string& key, int def) {
    std::string raw = f.ini.get(section, key, "");
    std::optional<long long> value = raw.empty() ? std::nullopt : leadingNumber(raw);
    // Held to the int range before the multiplication by 67, which could otherwise overflow even
    // 64 bits.
    return speedOfRate(toInt(value.value_or(def)));
}

// This order is the index used for the per-sex arrays of a type: 0 for "m", 1 for "f", 2 for "y".
// Changing it would mix up animations, behaviour sets and prey.
const char* const kSexLetters[3] = {"m", "f", "y"};

// The animations and tricks' plain movement names, which never count as trick animations.
bool isMovementAnimation(const std::string& name) {
    static const char* const kNames[] = {"walk",       "run",          "trot",           "stand",        "idle",
                                         "swim",       "surfswim",     "subswim",        "surfidle",     "subidle",
                                         "water_idle", "surface_rest", "surface_2_rest", "surface_feed", "surface_eat"};
    for (const char* n : kNames)
        if (name == n)
            return true;
    return false;
}

// Fills a table of animation key to art path for each of the three letters, falling back where a
// letter has no data of its own.
void readAnimations(const SpeciesFile& f, ResourceManager* resources, Animals::Type& type) {
    for (int i = 0; i < 3; ++i) {
        std::string letter = kSexLetters[i];
        std::string folder = asciiLower(f.ini.get(letter, "animpath", ""));
        // A letter without its own folder uses the male one, so its bare art names resolve to the
        // male art.
        if (folder.empty())
            folder = asciiLower(f.ini.get("m", "animpath", ""));
        IniReader::Section entries = f.ini.getSection(letter + "/animations");
        // The fallback swaps the whole section: the letter's own, then the male's, then D's. A
        // section with a single entry is used as it is and not filled up from the next.
        if (entries.empty())
            entries = f.ini.getSection("m/animations");
        if (entries.empty())
            entries = f.ini.getSection(f.defaultSubtype + "/animations");
        for (const auto& [key, raw] : entries) {
            std::string value = trimBlanks(asciiLower(raw));
            // Drops what follows a semicolon, then trims again, because blanks may stand between
            // the name and the semicolon.
            value = trimBlanks(value.substr(0, value.find(';')));
            if (value.empty())
                continue;
            // A bare name is both folder and file: "walk" in folder "animals/x/m" becomes
            // "animals/x/m/walk/walk". A value with a slash is already a path and only loses its
            // ".ani" ending.
            std::string path =
                value.find('/') == std::string::npos ? folder + "/" + value + "/" + value : stripAni(value);
            // The replacement table is asked only when the listed art is missing, so a file that
            // does exist under the listed name wins.
            if (ExtraFlags::misnamedart && resources && !resources->exists(path + ".ani"))
                path = misnamedArt(path, resources);
            // The key is lowered so that lookups need not care about the file's spelling; a
            // repeated key keeps its last path.
            type.animations[i][asciiLower(key)] = path;
        }
    }
}

// Collects the sections named like "m\behaviorset\name" into the table of their letter, under the
// part after the prefix. Must run before readTricks, which searches these tables.
void readBehaviourSets(const SpeciesFile& f, Animals::Type& type) {
    bool any[3] = {false, false, false};
    for (const auto& [section, keys] : f.ini.sections()) {
        for (int i = 0; i < 3; ++i) {
            std::string prefix = std::string(kSexLetters[i]) + "\\behaviorset\\";
            if (section.compare(0, prefix.size(), prefix) != 0)
                continue;
            Animals::BehaviourSet set;
            for (const std::string& line : f.ini.getList(section, "f")) {
                Animals::Command command;
                // Lines that parseList rejects are left out and the rest of the set is kept, so
                // one bad line does not cost the whole set.
                if (parseList(line, command))
                    set.push_back(std::move(command));
            }
            // A set is stored even if none of its lines could be read, so its name is still found,
            // with no commands.
            type.behaviourSets[i][section.substr(prefix.size())] = std::move(set);
            any[i] = true;
        }
    }
    // A species whose default is female and that has no male sets gets a copy of the female ones
    // at index 0. The young sets are not filled this way.
    if (!any[0] && f.defaultSubtype == "f")
        type.behaviourSets[0] = type.behaviourSets[1];
}

// The animations that the remembered trick sets use, following the sets they start.
void collectTrickAnimations(Animals::Type& type, const std::vector<std::string>& sets) {
    // Sets may start each other in a circle; a name already visited is skipped, which is what ends
    // the walk.
    std::set<std::string> visited;
    // The list is used as a stack, so it is loaded in reverse to have the first set on top.
    std::vector<std::string> pending(sets.rbegin(), sets.rend());
    while (!pending.empty()) {
        std::string name = pending.back();
        pending.pop_back();
        if (!visited.insert(name).second)
            continue;
        std::vector<std::string> started;
        // A name is looked up for all three letters, since the same set may hold different lines
        // for each.
        for (int i = 0; i < 3; ++i) {
            auto found = type.behaviourSets[i].find(name);
            if (found == type.behaviourSets[i].end())
                continue;
            for (const Animals::Command& line : found->second) {
                int code = line.code();
                const std::string* animation = nullptr;
                // The numbers are those of Command::code(). For 11, 12 and 14 each argument is
                // added as a set name; a name that matches no set is dropped harmlessly at the
                // lookup above.
                if (code == 11 || code == 12 || code == 14) {
                    started.insert(started.end(), line.args.begin(), line.args.end());
                } else if (code == 13) {
                    // Code 13 takes its arguments in twos with the set name first, so the
                    // arguments at 0, 2, 4 are followed and those between are passed over.
                    for (size_t a = 0; a < line.args.size(); a += 2)
                        started.push_back(line.args[a]);
                } else if ((code >= 2 && code <= 6) || code == 8 || code == 28 || code == 30) {
                    if (!line.args.empty())
                        animation = &line.args[0];
                } else if ((code == 16 || code == 19 || code == 20) && line.args.size() >= 3) {
                    // A move line holds the seconds in its second argument and the animation in its third.
                    animation = &line.args[2];
                }
                // Plain movement is left out because walking or idling inside a trick would
                // otherwise mark everyday animations as tricks.
                if (animation && !isMovementAnimation(*animation))
                    type.trickAnimations.insert(*animation);
            }
        }
        // Depth first, in line order.
        pending.insert(pending.end(), started.rbegin(), started.rend());
    }
}

// Sorts the listed tricks by type: type 0 adds a set name directly, type 1 is matched against the
// behaviour sets, whose animations are then collected.
void readTricks(const SpeciesFile& f, Animals::Type& type) {
    std::string tricksSection = "m/tricks";
    std::vector<std::string> tricks = f.ini.getList(tricksSection, "trick");
    // The section that supplied the list also supplies the details of each trick, so the male list
    // is not mixed with D's sections.
    if (tricks.empty()) {
        tricksSection = f.defaultSubtype + "/tricks";
        tricks = f.ini.getList(tricksSection, "trick");
    }
    std::vector<std::string> remembered;
    for (const std::string& listed : tricks) {
        std::string trick = trimBlanks(listed);
        std::string section = tricksSection + "/" + asciiLower(trick);
        // A missing type counts as 0 and a missing "visible" as 1, so a trick with neither key is
        // taken as a shown trick of type 0.
        int kind = f.number(section, "type", 0);
        if (kind == 3 || f.number(section, "visible", 1) == 0)
            continue;
        // Without a name of its own the trick goes by its name in the list.
        std::string name = asciiLower(f.ini.get(section, "name", trick));
        if (kind == 0) {
            // For a trick named "flip" this adds "bflip".
            type.trickSets.insert("b" + name);
        } else if (kind == 1) {
            // Here the match is on the ending: for "flip" any set ending in "flip0" is remembered.
            // A set found under several letters is added once, as collectTrickAnimations looks at
            // all letters by itself.
            std::string ending = name + "0";
            for (int i = 0; i < 3; ++i)
                for (const auto& [set, lines] : type.behaviourSets[i])
                    if (set.size() >= ending.size() &&
                        set.compare(set.size() - ending.size(), ending.size(), ending) == 0 &&
                        std::find(remembered.begin(), remembered.end(), set) == remembered.end())
                        remembered.push_back(set);
        }
    }
    collectTrickAnimations(type, remembered);
}

// List a holds two numbers for each name in list b. With a as 0, 30, 31, 60 and b as x, y the
// bands are (0, 30, x) and (31, 60, y). Reading stops at the first name without both of its
// numbers.
std::vector<Animals::Band> readBands(const IniReader& ini, const std::string& section) {
    std::vector<std::string> a = ini.getList(section, "a");
    std::vector<std::string> b = ini.getList(section, "b");
    std::vector<Animals::Band> bands;
    for (size_t k = 0; k < b.size() && 2 * k + 1 < a.size(); ++k)
        bands.push_back({itemNumber(a[2 * k]), itemNumber(a[2 * k + 1]), asciiLower(trimQuotes(b[k]))});
    return bands;
}

// A list key of its own section taken in (key, value) pairs; an odd last item is left out.
std::vector<std::pair<int, int>> pairsOf(const IniReader& ini, const std::string& section) {
    std::vector<std::string> items = ini.getList(section, "v");
    std::vector<std::pair<int, int>> pairs;
    // Items 1, 2, 3 give the single pair (1, 2). An item that is no number counts as 0 and does
    // not shift the pairs after it.
    for (size_t i = 0; i + 1 < items.size(); i += 2)
        pairs.emplace_back(itemNumber(items[i]), itemNumber(items[i + 1]));
    return pairs;
}

void readSounds(const SpeciesFile& f, Animals::Type& type) {
    // The species file's path without its extension serves as the folder for sounds given by bare
    // name.
    std::string folder = f.file.substr(0, f.file.rfind('.'));
    for (const auto& [key, raw] : f.ini.getSection("sounds")) {
        Animals::Sound sound;
        std::string value = raw;
        size_t semicolon = value.find(';');
        // A number after the semicolon is the attenuation: "roar;800" gives the name "roar" and
        // 800. Without a semicolon the default of Sound stays.
        if (semicolon != std::string::npos) {
            sound.attenuation = itemNumber(value.substr(semicolon + 1));
            value.resize(semicolon);
        }
        std::string name = asciiLower(trimQuotes(value));
        if (name.empty())
            continue;
        // A name that holds ".wav" is taken as a full path; any other is placed in the species'
        // folder and given the ending.
        sound.path = name.find(".wav") == std::string::npos ? folder + "/" + name + ".wav" : name;
        type.sounds[asciiLower(key)] = std::move(sound);
    }
}

// Whether the catalogue has a food of that name supplied by a switched-on mod.
bool isModFood(ResourceManager* resources, const std::string& food) {
    if (!resources)
        return false;
    for (const ItemCatalog::Item& item : ItemCatalog::instance()->items) {
        if (item.category != "food")
            continue;
        std::string stem = item.file.substr(0, item.file.rfind('.'));
        // When the path has no slash, rfind gives npos and adding 1 wraps to 0, so the whole name
        // is kept.
        stem = stem.substr(stem.rfind('/') + 1);
        if ((asciiLower(item.key) == food || asciiLower(stem) == food) && resources->isModResource(item.file))
            return true;
    }
    return false;
}

} // namespace

// The order inside matters: the file name is set before SpeciesFile refers to it, the adult values
// are read before the young ones that default to them, and the behaviour sets before the tricks.
Animals::Type readSpecies(const ItemCatalog::Item& item, const IniReader& ini, ResourceManager* resources,
                          int arrivesDefault, int arrivesAmphibiousDefault) {
    Animals::Type type;
    type.file = item.file;
    type.species = item.type;
    type.nameId = item.nameId;
    type.speciesName = item.name;
    type.cost = item.cost;
    type.expansion = item.group;
    type.dinosaur = item.members.count("dinosaur") > 0;

    std::string subtype = asciiLower(trimQuotes(ini.get("global", "defaultsubtype", "m")));
    // A default subtype that is present but empty is replaced by "m", as an empty one would
    // produce section names that start with a slash.
    SpeciesFile f{ini, type.file, subtype.empty() ? std::string("m") : subtype};

    // Each row's value goes through the common section rule, then into a number field or, by the
    // row's kind, into a flag.
    for (const IntegerKey& k : kIntegerKeys) {
        int value = f.integer(k.key, k.def, k.lo, k.hi);
        if (k.kind == Kind::Number)
            type.*k.number = value;
        else
            type.*k.flag = k.kind == Kind::FlagNotZero ? value != 0 : value == 1;
    }
    // These two take their defaults from the caller, which reads them from a shared file, so they
    // cannot stand in the fixed table.
    type.ckeeperarriveschange = f.integer("ckeeperarriveschange", arrivesDefault);
    type.ckeeperarriveschangeamphibious = f.integer("ckeeperarriveschangeamphibious", arrivesAmphibiousDefault);
    static const char* const kSpeeds[3] = {"slow", "medium", "fast"};
    for (int i = 0; i < 3; ++i) {
        // Builds keys such as "cslowanimspeed" and "cslowanimspeedwater"; index 0 is slow, 1
        // medium, 2 fast.
        type.animSpeed[i] = f.integer(std::string("c") + kSpeeds[i] + "animspeed", 100);
        type.animSpeedWater[i] = f.integer(std::string("c") + kSpeeds[i] + "animspeedwater", 100);
    }
    // The default rates 30, 45 and 66 come out as 2, 3 and 4 steps, so the three gaits stay
    // distinct when the file gives no rates.
    type.slowSpeed = rateSpeed(f, f.sectionOf("cslowrate"), "cslowrate", 30);
    type.mediumSpeed = rateSpeed(f, f.sectionOf("cmediumrate"), "cmediumrate", 45);
    type.fastSpeed = rateSpeed(f, f.sectionOf("cfastrate"), "cfastrate", 66);

    // Death times and dung come from the last item of a list.
    type.ctimedeath = f.lastNumber("ctimedeath", 5001, 1);
    type.cdeathchance = f.lastNumber("cdeathchance", 100);
    auto listFlag = [&](const std::string& section, const char* key, bool def) {
        std::optional<int> last = f.lastOfList(section, key);
        // The default applies only when there is no number. A last item of 0 is a real answer and
        // turns off a default of true, which the young flags below depend on.
        return last ? *last == 1 : def;
    };
    type.cdinozoodoo = listFlag(f.sectionOf("cdinozoodoo"), "cdinozoodoo", false);
    bool giant = listFlag(f.sectionOf("cgiantzoodoo"), "cgiantzoodoo", false);
    // The integer table reads csmallzoodoo too, into a field of its own and with any non-zero
    // value as true. Here only a last item of exactly 1 counts.
    bool small = listFlag(f.sectionOf("csmallzoodoo"), "csmallzoodoo", false);
    // Giant wins when both are set: 2 for giant, 1 for small, 0 for neither.
    type.dungSize = giant ? 2 : small ? 1 : 0;
    const std::string young = "y/characteristics/integers";
    // The young start from the adult's two flags one by one. Under a giant adult, a young section
    // with cgiantzoodoo 0 and csmallzoodoo 1 gives size 1; with csmallzoodoo alone the inherited
    // giant flag still gives 2.
    bool babyGiant = listFlag(young, "cgiantzoodoo", giant);
    bool babySmall = listFlag(young, "csmallzoodoo", small);
    type.babyDungSize = babyGiant ? 2 : babySmall ? 1 : 0;

    // The young profile: the young section's values where it has them, else the adult's.
    auto youngSpeed = [&](const char* key, float adult, int def) {
        // The adult speed is used only when the young section has no value. A value that is no
        // number falls to the fixed default rate, not to the adult's speed.
        return ini.get(young, key, "").empty() ? adult : rateSpeed(f, young, key, def);
    };
    type.baby.slowSpeed = youngSpeed("cslowrate", type.slowSpeed, 30);
    type.baby.mediumSpeed = youngSpeed("cmediumrate", type.mediumSpeed, 45);
    type.baby.fastSpeed = youngSpeed("cfastrate", type.fastSpeed, 66);
    // The adult value is passed as the default, so a missing or unreadable young value leaves the
    // young like the adult.
    type.baby.cattractiveness = f.number(young, "cattractiveness", type.cattractiveness);
    type.baby.cchaseanimalchance = f.number(young, "cchaseanimalchance", type.cchaseanimalchance);
    type.baby.cbashstrength = f.number(young, "cbashstrength", type.cbashstrength);
    type.baby.ctestfencechance = f.number(young, "ctestfencechance", type.ctestfencechance);
    // The adult flag is turned into 0 or 1 to serve as a default for a number; a young value of
    // its own must be exactly 1 to count as true.
    type.baby.cisjumper = f.number(young, "cisjumper", type.cisjumper ? 1 : 0) == 1;
    type.baby.cisclimber = f.number(young, "cisclimber", type.cisclimber ? 1 : 0) == 1;
    type.babyTall = f.number(young, "ctall", type.ctall ? 1 : 0) == 1;

    // Read from a section without a sex letter, so the male-or-D choice does not apply.
    type.cexpansionid = f.number("characteristics/integers", "cexpansionid", 0);

    for (const auto& [key, value] : pairsOf(ini, "ccompatibleterrain"))
        if (key >= 0 && key < static_cast<int>(type.terrain.size()))
            type.terrain[static_cast<size_t>(key)] = value;
    for (const auto& [key, value] : pairsOf(ini, "csuitableobjects"))
        type.suitableObjects[key] = value;
    for (const auto& [key, value] : pairsOf(ini, "ccompatibleanimals"))
        type.compatibleAnimals[key] = value;

    // Negative food types are raised to 0, with a log line.
    type.ckeeperfoodtype = f.integer("ckeeperfoodtype", 0, 0);
    // A food given by name counts only with mods switched on, and only when a mod really supplies
    // it; otherwise keeperFood stays as it was and the numeric type above is still there.
    if (ExtraFlags::mods) {
        std::string food = asciiLower(trimBlanks(ini.get("m/characteristics/strings", "ckeeperfood", "")));
        if (!food.empty() && isModFood(resources, food))
            type.keeperFood = food;
    }

    for (int i = 0; i < 3; ++i) {
        std::string section = std::string(kSexLetters[i]) + "/characteristics/integers";
        std::vector<std::string> prey = ini.getList(section, "cprey");
        // The female and the young without a list of their own take the male list or, if that is
        // empty, D's. A list of their own replaces it and is not merged.
        if (prey.empty() && i != 0)
            prey = ini.getList(f.sectionOf("cprey"), "cprey");
        for (const std::string& item : prey) {
            int id = itemNumber(item);
            // This id sets a flag for the whole type and is not stored as prey, whichever letter
            // lists it. Ids of 0 or less, which include items that are no number, are dropped.
            if (id == 9503)
                type.preysOnGuests = true;
            else if (id > 0)
                type.prey[static_cast<size_t>(i)].insert(id);
        }
    }

    readSounds(f, type);
    type.listImage = asciiLower(ini.get("m/characteristics/strings", "clistimagename", ""));
    readAnimations(f, resources, type);
    readBehaviourSets(f, type);
    // Needs the behaviour sets from the line before: type 1 tricks are matched against their
    // names.
    readTricks(f, type);
    type.ambient = readBands(ini, "ambientanims");
    type.ambientWater = readBands(ini, "ambientanimswater");
    type.ambientUnderwater = readBands(ini, "ambientanimsunderwater");
    type.ambientSurface = readBands(ini, "ambientanimssurface");
    return type;
}

// Takes off blanks, tabs and double quotes in any mix from both ends; those inside the text stay.
std::string trimQuotes(const std::string& text) {
    size_t b = 0, e = text.size();
    while (b < e && isTrimmed(text[b]))
        ++b;
    while (e > b && isTrimmed(text[e - 1]))
        --e;
    return text.substr(b, e - b);
}

// The result is lower-case whether or not there was an ending to cut, which the path lookups in
// misnamedArt count on.
std::string stripAni(const std::string& path) {
    std::string out = asciiLower(path);
    // Cut before the first ".ani", as the staff's paths are: "dive.ani.ani" names the art "dive".
    size_t at = out.find(".ani");
    if (out.size() >= 4 && at != std::string::npos)
        out.resize(at);
    return out;
}

std::string misnamedArt(const std::string& path, ResourceManager* resources) {
    // The table goes by exact folder, not by a spelling rule, because species differ: "subthrsh"
    // becomes "subtrsh" for hhshark, while eleseal needs the reverse. Keys are lower-case and the
    // lookup is done once, not chained.
    static const std::unordered_map<std::string, std::string> kFolders = {
        {"animals/hhshark/m/subthrsh", "animals/hhshark/m/subtrsh"},
        {"animals/hhshark/m/ssubthrs", "animals/hhshark/m/ssubtrsh"},
        {"animals/hhshark/y/subthrsh", "animals/hhshark/y/subtrsh"},
        {"animals/hhshark/y/ssubthrs", "animals/hhshark/y/ssubtrsh"},
        {"animals/marlin/m/surftrsh", "animals/marlin/m/surfthrs"},
        {"animals/marlin/m/usurftrs", "animals/marlin/m/usurfthr"},
        {"animals/marlin/m/ssurftrs", "animals/marlin/m/ssurfthr"},
        {"animals/marlin/y/surftrsh", "animals/marlin/y/surfthrs"},
        {"animals/marlin/y/usurftrs", "animals/marlin/y/usurfthr"},
        {"animals/marlin/y/ssurftrs", "animals/marlin/y/ssurfthr"},
        {"animals/morayeel/m/ssurftrs", "animals/morayeel/m/ssurfthr"},
        {"animals/morayeel/y/ssurftrs", "animals/morayeel/y/ssurfthr"},
        {"animals/porpoise/m/ssurfeat", "animals/porpoise/m/ssurfea"},
        {"animals/porpoise/m/usurfeat", "animals/porpoise/m/usurfea"},
        {"animals/seacow/m/ssubsic", "animals/seacow/m/ssubsick"},
        {"animals/seacow/y/ssubsic", "animals/seacow/y/ssubsick"},
        {"animals/beluga/y/ssubsick", "animals/beluga/y/ssubsic"},
        {"animals/gwshark/y/ssubdive", "animals/gwshark/y/ssubdiv"},
        {"animals/gwshark/y/ssubswim", "animals/gwshark/y/ssubswi"},
        {"animals/whleshrk/y/subdive", "animals/whleshrk/y/dive"},
        {"animals/whleshrk/y/ssubdive", "animals/whleshrk/y/sdive"},
        {"animals/tapir/y/shakhead", "animals/tapir/y/shakehed"},
        {"animals/eleseal/f/subtrsh", "animals/eleseal/f/subthrsh"},
        {"animals/eleseal/f/ssubtrsh", "animals/eleseal/f/ssubthrs"},
        {"animals/eleseal/f/2subsic", "animals/eleseal/f/2subsick"},
        {"animals/eleseal/y/subtrsh", "animals/eleseal/y/subthrsh"},
        {"animals/eleseal/y/ssubtrsh", "animals/eleseal/y/ssubthrs"},
        {"animals/eleseal/y/2subsic", "animals/eleseal/y/2subsick"},
        {"animals/swcroc/y/sdive", "animals/swcroc/y/subdive"},
        {"animals/beluga/m/ssubswi", "animals/beluga/m/ssubswim"},
        {"animals/beluga/y/ssubswi", "animals/beluga/y/ssubswim"},
        {"animals/narwhal/m/ssubswi", "animals/narwhal/m/ssubswim"},
        {"animals/narwhal/f/ssubswi", "animals/narwhal/f/ssubswim"},
        {"animals/narwhal/y/ssubswi", "animals/narwhal/y/ssubswim"},
        {"animals/dolphin/m/ssubswi", "animals/dolphin/m/ssubswim"},
        {"animals/dolphin/y/ssubswi", "animals/dolphin/y/ssubswim"},
        {"animals/seacow/m/ssubswi", "animals/seacow/m/ssubswim"},
        {"animals/seacow/y/ssubswi", "animals/seacow/y/ssubswim"},
        {"animals/porpoise/m/ssubswi", "animals/porpoise/m/ssubswim"},
        {"animals/porpoise/y/ssubswi", "animals/porpoise/y/ssubswim"},
        {"animals/mmaid/f/ssubswi", "animals/mmaid/f/ssubswim"},
    };
    // The last part of the path is the file; only the folder before it is looked up.
    size_t slash = path.rfind('/');
    if (slash == std::string::npos || !resources)
        return path;
    auto found = kFolders.find(path.substr(0, slash));
    if (found == kFolders.end())
        return path;
    const std::string& folder = found->second;
    // File and folder share their name, so the file is rebuilt from the new folder:
    // "animals/tapir/y/shakhead/shakhead" becomes "animals/tapir/y/shakehed/shakehed".
    std::string candidate = folder + "/" + folder.substr(folder.rfind('/') + 1);
    // The replacement is used only if its file exists; otherwise the caller gets its own path back
    // and nothing is lost.
    return resources->exists(candidate + ".ani") ? candidate : path;
}

// Reads a line of the form name(arg,arg) into a command. Returns false for an empty line, missing
// brackets or an empty name; in the last case out has already been changed, so callers should use
// it only on true.
bool parseList(const std::string& text, Animals::Command& out) {
    std::string line = trimQuotes(text);
    if (line.empty())
        return false;
    size_t open = line.find('(');
    // The closing bracket must be the last character, so a line with text after it is rejected.
    if (open == std::string::npos || line.back() != ')' || line.size() - 1 <= open)
        return false;
    out.name = asciiLower(trimQuotes(line.substr(0, open)));
    out.args.clear();
    std::string inner;
    // Spaces and quotes are dropped anywhere between the brackets, not just at the ends of an
    // argument, so "a b" in quotes becomes ab.
    for (size_t i = open + 1; i + 1 < line.size(); ++i)
        if (line[i] != ' ' && line[i] != '"')
            inner += line[i];
    // Splits at commas. "a,,b" gives a, an empty argument and b, which keeps later positions
    // right; a comma at the very end adds nothing, and empty brackets give no arguments.
    while (!inner.empty()) {
        size_t comma = inner.find(',');
        out.args.push_back(asciiLower(inner.substr(0, comma)));
        inner = comma == std::string::npos ? std::string() : inner.substr(comma + 1);
    }
    return !out.name.empty();
}

// Maps the command's name to a number, with 0 for an unknown name. The keys are lower-case, as
// parseList stores names. collectTrickAnimations tests these numbers directly, so changing one
// here means changing it there; two spellings share 30.
int Animals::Command::code() const {
    static const std::unordered_map<std::string, int> kCodes = {
        {"fendtrick", 1},
        {"fplay", 2},
        {"fplaywithsound", 3},
        {"fplaytime", 4},
        {"fplaypingpong", 5},
        {"fplayreverse", 6},
        {"fhalt", 7},
        {"fsetbase", 8},
        {"fkeepcontrol", 9},
        {"fdie", 10},
        {"fplayset", 11},
        {"fplaysettank", 12},
        {"fplaysetprob", 13},
        {"fplaysetterrain", 14},
        {"fwalk", 15},
        {"fmove", 16},
        {"frun", 17},
        {"ftrot", 18},
        {"fmovewithsound", 19},
        {"fmovereverse", 20},
        {"ffacetowardfood", 21},
        {"fhatch", 22},
        {"fdustball", 23},
        {"fenterbuilding", 24},
        {"fexitbuilding", 25},
        {"fcaughtprey", 26},
        {"ffacetowardtarget", 27},
        {"fplaystopatend", 28},
        {"ftargetbuilding", 29},
        {"fplayspecial", 30},
        {"fplaysp", 30},
    };
    auto found = kCodes.find(name);
    return found == kCodes.end() ? 0 : found->second;
}

void Animals::loadTypes(ResourceManager* manager) {
    // Stored before the early return, so a later call still switches the manager even though the
    // species are read only once.
    resources = manager;
    if (!types.empty() || !manager)
        return;

    // Pairs each art name with the member that receives it. Art that does not exist leaves its
    // member untouched.
    struct Marker {
        const char* name;
        Animation** art;
    } markers[] = {{"ui/select/selsmall/selsmall", &selectionArt},
                   {"objects/smile/idle/idle", &smileArt},
                   {"objects/frown/idle/idle", &frownArt},
                   {"objects/box/idle/idle", &crateArtDefault}};
    for (const Marker& m : markers)
        if (manager->exists(std::string(m.name) + ".ani"))
            *m.art = manager->ownAnimation(m.name);

    ItemCatalog* catalog = ItemCatalog::instance();
    // The catalogue has to be built before the sorted list of animals is asked for below.
    catalog->build(manager, false);

    // Fallbacks for species that do not set these two values: 100, unless animals.ai exists and
    // gives others.
    int arrives = 100, arrivesAmphibious = 100;
    if (manager->exists("animals.ai")) {
        std::unique_ptr<IniReader> defaults(manager->getIniReader("animals.ai"));
        if (defaults) {
            arrives = defaults->getIntOr("characteristics/integers", "ckeeperarriveschange", 100);
            arrivesAmphibious = defaults->getIntOr("characteristics/integers", "ckeeperarriveschangeamphibious", 100);
        }
    }

    for (const ItemCatalog::Item* item : catalog->sorted("animals", false)) {
        // Entries whose file is missing or cannot be read are passed over, so one broken species
        // does not stop the rest from loading.
        if (!manager->exists(item->file))
            continue;
        std::unique_ptr<IniReader> ini(manager->getIniReader(item->file));
        if (!ini)
            continue;
        types.push_back(readSpecies(*item, *ini, manager, arrives, arrivesAmphibious));
    }
    SDL_Log("[Animals] %zu animal types", types.size());
}

// Reads what an object offers on first request and answers later ones from the cache.
const Animals::ObjectInfo& Animals::info(const std::string& objectFile) {
    auto cached = objectInfo.find(objectFile);
    if (cached != objectInfo.end())
        return cached->second;

    // Starts from the defaults of ObjectInfo. The record is stored at the end even if nothing
    // could be read, so a missing file is not tried again on each request.
    ObjectInfo record;
    if (resources) {
        std::unique_ptr<IniReader> ini(resources->getIniReader(objectFile));
        if (ini) {
            const char* s = "characteristics/integers";
            // The default covers a missing key and a value without digits; numbers beyond int are
            // held at its ends, here without a log line.
            auto value = [&](const char* key, int def) {
                std::string raw = ini->get(s, key, "");
                std::optional<long long> n = raw.empty() ? std::nullopt : leadingNumber(raw);
                return n ? toInt(*n) : def;
            };
            record.nameId = value("cnameid", 0);
            // Defaults to 1, unlike the other flags: an object is rubbleable unless its file says
            // 0.
            record.rubbleable = value("crubbleable", 1) != 0;
            record.habitat = value("chabitat", 0);
            // At least one in each direction, so a file with 0 or a negative size still gives the
            // object a footprint.
            record.footprintX = std::max(1, value("cfootprintx", 1));
            record.footprintY = std::max(1, value("cfootprinty", 1));
            record.foliage = value("cfoliage", 0) != 0;
            record.rock = value("crock", 0) != 0;
            record.stink = value("cstink", 0) > 0;
            record.shelter = value("cshelter", 0) != 0;
            record.capacity = value("ccapacity", 0);
            record.toySatisfaction = value("ctoysatisfaction", 0);
            record.adultChange = value("cadultchange", 0);
            record.childChange = value("cchildchange", 0);
            record.hungerChange = value("chungerchange", 0);
            record.energyChange = value("cenergychange", 0);
            record.timeInside = value("ctimeinside", 10);
            record.hideUser = value("chideuser", 0) != 0;
            record.hideBuilding = value("chidebuilding", 0) != 0;
            const ItemCatalog::Item* item = ItemCatalog::instance()->find(objectFile);
            // Either sign is enough: a path through a building folder, or the catalogue's category
            // for objects stored elsewhere.
            record.building =
                objectFile.find("/building/") != std::string::npos || (item && item->category == "building");

            // The "slots" section only lists names; each name is itself a section that holds that
            // slot's details.
            for (const std::string& name : ini->getList("slots", "name")) {
                ObjectInfo::Slot slot;
                std::string section = trimBlanks(name);
                for (const std::string& id : ini->getList(section, "id"))
                    slot.ids.push_back(itemNumber(id));
                slot.capacity = itemNumber(ini->get(section, "capacity", "0"));
                slot.filter = asciiLower(ini->get(section, "filter", ""));
                slot.isReturnSlot = itemNumber(ini->get(section, "isreturnslot", "0")) != 0;
                std::vector<std::string> entrances = ini->getList(section, "entrpos");
                // Entrance positions come in twos; a single number left at the end is dropped.
                for (size_t i = 0; i + 1 < entrances.size(); i += 2)
                    slot.entrances.push_back({itemNumber(entrances[i]), itemNumber(entrances[i + 1])});
                record.slots.push_back(std::move(slot));
            }
        }
    }
    if (resources) {
        int size = 0;
        // The file is fetched a second time as plain text, because this section is searched for a
        // word and not read by key.
        char* bytes = resources->getFile(objectFile, &size);
        if (bytes) {
            // Copied into a string with its length, as the buffer is not assumed to end in a zero;
            // a negative size counts as empty. The buffer belongs to this function and is freed
            // right after the copy.
            std::string text = asciiLower(std::string(bytes, static_cast<size_t>(std::max(size, 0))));
            std::free(bytes);
            size_t at = text.find("[satisfies]");
            if (text.size() > 10 && at != std::string::npos) {
                // The section runs up to the next opening bracket or to the end of the file, so
                // the same word in a later section does not count.
                size_t end = text.find('[', at + 1);
                std::string part = text.substr(at, end == std::string::npos ? std::string::npos : end - at);
                record.restsAnimals = part.find("animalrest") != std::string::npos;
            }
        }
    }
    return objectInfo.emplace(objectFile, std::move(record)).first->second;
}

} // namespace kx1
