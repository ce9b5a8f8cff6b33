// The shared rate and draw helpers of the guests; the guest types and rules read from guests/guests.ai, kxunit.ai and
// scenery/other/poo.ai, the guest sound table, and the behaviour sets and their expansion into plays.

#include "animals/Animals.h"
#include "assets/Animation.h"
#include "foundation/IniReader.h"
#include "foundation/ResourceManager.h"
#include "foundation/Settings.h"
#include "guests/Guests.h"

#include <SDL.h>

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <memory>

namespace kx1 {

namespace {

// Section names for the fallback in buildType: the type's own section is tried first, then
// kShared, then kMan. The name id and the slow rate skip kShared and go straight to the man's.
const char* const kShared = "characteristics/integers";
const char* const kMan = "man/characteristics/integers";

// Cuts blanks and tabs from both ends. In a text of blanks alone the first loop runs a up to b, so
// the second loop has nothing to do and the result is empty.
std::string trimTabs(const std::string& s) {
    size_t a = 0, b = s.size();
    while (a < b && (s[a] == ' ' || s[a] == '\t'))
        ++a;
    while (b > a && (s[b - 1] == ' ' || s[b - 1] == '\t'))
        --b;
    return s.substr(a, b - a);
}

// The decimal whole number at the start of a text: leading blanks and a sign allowed, reading stops at the
// first character that is not a digit. A text without digits gives the default; a number beyond 32 bits is
// held to the nearest end and reported through `clamped`.
int readNumber(const std::string& text, int def, bool* clamped = nullptr) {
    size_t i = 0;
    while (i < text.size() && (text[i] == ' ' || text[i] == '\t'))
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-'))
        negative = text[i++] == '-';
    if (i >= text.size() || text[i] < '0' || text[i] > '9')
        return def;
    // Wider than the result, so one digit past the 32-bit range can still be held before the
    // reading stops adding.
    long long value = 0;
    bool over = false;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
        // Once the number is over, further digits are passed without being added, which keeps
        // value from overflowing however long the text is.
        if (!over)
            value = value * 10 + (text[i] - '0');
        // The limit is 2147483648, one more than INT_MAX, because the sign is applied later:
        // "-2147483648" is a proper INT_MIN, while the same digits without the sign are caught by
        // the range test below.
        if (value > 1LL + INT_MAX)
            over = true;
    }
    if (negative)
        value = -value;
    if (over || value > INT_MAX || value < INT_MIN) {
        if (clamped)
            *clamped = true;
        return negative ? INT_MIN : INT_MAX;
    }
    return static_cast<int>(value);
}

// Reads the integers of one file, reporting once per load that a number was held to the 32-bit range.
struct Numbers {
    // Both members are references, so the reader and the flag must outlive this object. load
    // shares one flag among the three files it reads, which is what limits the message to one per
    // load.
    const IniReader& ini;
    bool& reported;

    // The key's text, empty when the section or key is missing.
    std::string text(const std::string& section, const std::string& key) const { return ini.get(section, key, ""); }
    int number(const std::string& text, int def) const {
        bool clamped = false;
        const int v = readNumber(text, def, &clamped);
        if (clamped && !reported) {
            reported = true;
            SDL_Log("[Guests] A number in the guest rules does not fit and was held to the range: %s", text.c_str());
        }
        return v;
    }
    // An empty text counts as missing and gives def. So does a text without digits, by way of
    // readNumber.
    int get(const std::string& section, const std::string& key, int def) const {
        const std::string t = text(section, key);
        return t.empty() ? def : number(t, def);
    }
};

// The numbers after the first "(" of a behaviour-set entry, at the odd places of its comma list.
std::vector<int> weightNumbers(const std::string& entry) {
    // For "f(a,45,b,10,c,45)" the pieces count from 0, so pieces 1, 3 and 5 give 45, 10 and 45.
    // The last piece is "45)", and readNumber stops at the bracket. Callers check for exactly
    // three numbers, as a short or broken entry gives fewer.
    std::vector<int> out;
    const size_t open = entry.find('(');
    if (open == std::string::npos)
        return out;
    const std::string rest = entry.substr(open + 1);
    size_t start = 0;
    for (int piece = 0; start <= rest.size() && out.size() < 3; ++piece) {
        size_t comma = rest.find(',', start);
        const std::string part = rest.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
        if (piece % 2 == 1) {
            // INT_MIN stands for "no digits here" and ends the list, so a bad piece shortens the
            // result instead of putting a false weight in it.
            const int v = readNumber(part, INT_MIN);
            if (v == INT_MIN)
                break;
            out.push_back(v);
        }
        if (comma == std::string::npos)
            break;
        start = comma + 1;
    }
    return out;
}

// Ties a key to a member of Guests::Type through a member pointer, so one loop in buildType can
// fill the fields. A new integer rule needs the field and a row in a table.
struct IntKey {
    const char* key;
    int32_t Guests::Type::*field;
};

// Every integer field read by key, in the type's order, but the five always read.
const IntKey kIntKeys[] = {
    {"cstandandeatchange", &Guests::Type::standAndEatChange},
    {"chungercheck", &Guests::Type::hungerCheck},
    {"cthirstycheck", &Guests::Type::thirstyCheck},
    {"cbathroomcheck", &Guests::Type::bathroomCheck},
    {"cbuysouvenircheck", &Guests::Type::buySouvenirCheck},
    {"cenergycheck", &Guests::Type::energyCheck},
    {"ctrashcheck", &Guests::Type::trashCheck},
    {"cchasecheck", &Guests::Type::chaseCheck},
    {"cleavezoocheck", &Guests::Type::leaveZooCheck},
    {"cviewingareacheck", &Guests::Type::viewingAreaCheck},
    {"cenvironmenteffectcheck", &Guests::Type::environmentEffectCheck},
    {"chungerincrement", &Guests::Type::hungerIncrement},
    {"cthirstincrement", &Guests::Type::thirstIncrement},
    {"cbathroomincrement", &Guests::Type::bathroomIncrement},
    {"cenergyincrement", &Guests::Type::energyIncrement},
    {"chungerthreshold", &Guests::Type::hungerThreshold},
    {"cthirstthreshold", &Guests::Type::thirstThreshold},
    {"cbathroomthreshold", &Guests::Type::bathroomThreshold},
    {"cenergythreshold", &Guests::Type::energyThreshold},
    {"cangryfoodchange", &Guests::Type::angryFoodChange},
    {"cangrythirstchange", &Guests::Type::angryThirstChange},
    {"cangrybathroomchange", &Guests::Type::angryBathroomChange},
    {"cangryenergychange", &Guests::Type::angryEnergyChange},
    {"cmaxenergy", &Guests::Type::maxEnergy},
    {"cleavechancelow", &Guests::Type::leaveChanceLow},
    {"cleavechancemed", &Guests::Type::leaveChanceMed},
    {"cleavechancehigh", &Guests::Type::leaveChanceHigh},
    {"cleavechancedone", &Guests::Type::leaveChanceDone},
    {"cbuysouvenirchancemed", &Guests::Type::buySouvenirChanceMed},
    {"cbuysouvenirchancehigh", &Guests::Type::buySouvenirChanceHigh},
    {"cangrytrashchange", &Guests::Type::angryTrashChange},
    {"cescapedanimalchange", &Guests::Type::escapedAnimalChange},
    {"cinitialhappiness", &Guests::Type::initialHappiness},
    {"cobjectestheticthreshold", &Guests::Type::objectEstheticThreshold},
    {"chappyestheticchange", &Guests::Type::happyEstheticChange},
    {"ccrowdedviewingthreshold", &Guests::Type::crowdedViewingThreshold},
    {"ccrowdedviewingchange", &Guests::Type::crowdedViewingChange},
    {"cstinkthreshold", &Guests::Type::stinkThreshold},
    {"csickchange", &Guests::Type::sickChange},
    {"csickanimalchange", &Guests::Type::sickAnimalChange},
    {"chappyanimalchange1", &Guests::Type::happyAnimalChange1},
    {"chappyanimalchange2", &Guests::Type::happyAnimalChange2},
    {"cangryanimalchange1", &Guests::Type::angryAnimalChange1},
    {"cangryanimalchange2", &Guests::Type::angryAnimalChange2},
    {"cangryanimalchange3", &Guests::Type::angryAnimalChange3},
    {"cdifferentspeciesthreshold", &Guests::Type::differentSpeciesThreshold},
    {"cdifferentspecieschange", &Guests::Type::differentSpeciesChange},
    {"csawanimalreset", &Guests::Type::sawAnimalReset},
    {"csickchance", &Guests::Type::sickChance},
    {"cmimicchance", &Guests::Type::mimicChance},
};

// Kept apart from kIntKeys because a missing key here sets the field to 0, whereas a missing key
// there leaves the default of Guests::Type in place.
const IntKey kAlwaysRead[] = {
    {"ctestfencechance", &Guests::Type::testFenceChance},     {"czaphappinesshit", &Guests::Type::zapHappinessHit},
    {"ctapwallchance", &Guests::Type::tapWallChance},         {"cpricehappy1change", &Guests::Type::priceHappy1Change},
    {"cpriceangry1change", &Guests::Type::priceAngry1Change},
};

// Builds one guest type from its sections of the guest file. Fields start at the defaults of
// Guests::Type and are replaced where the file has a usable value. The name must be one of the
// four lowercase names load passes, since it forms the section names and picks the kind.
Guests::Type buildType(const IniReader& ini, const Numbers& numbers, const std::string& name) {
    Guests::Type t;
    t.name = name;
    t.kind = name == "man" ? 0 : name == "woman" ? 1 : name == "boy" ? 2 : 3;
    t.female = name == "woman" || name == "girl";
    t.child = name == "boy" || name == "girl";
    const std::string own = name + "/characteristics/integers";
    t.nameId = numbers.get(own, "cnameid", numbers.get(kMan, "cnameid", 0));
    t.slowRate = numbers.get(own, "cslowrate", numbers.get(kMan, "cslowrate", 33));
    // walkRate(0, 0) takes the low-energy branch: 28 becomes 25, and speedFromRate turns that into
    // one pixel a step. The run rates below come to 2 pixels for a child (44 * 67 / 1000) and 3
    // for an adult (56 * 67 / 1000).
    t.walkSpeed = speedFromRate(walkRate(0, 0));
    t.runSpeed = speedFromRate(t.child ? 44 : 56);

    // Animations, else the man's.
    IniReader::Section anims = ini.getSection(name + "/animations");
    if (anims.empty())
        anims = ini.getSection("man/animations");
    for (const auto& [key, raw] : anims) {
        std::string v = asciiLower(raw);
        // Drops what follows a semicolon. Without one, find gives npos and the whole text stays.
        // The blanks before the semicolon go next, as they would otherwise end up in the path.
        v = v.substr(0, v.find(';'));
        while (!v.empty() && (v.back() == ' ' || v.back() == '\t'))
            v.pop_back();
        if (v.empty())
            continue;
        // A value with a slash is taken as a path. A bare name "x" of the woman becomes
        // "guests/woman/x/x", with the folder of the type being built even if the list came from
        // the man.
        t.animations[asciiLower(key)] =
            v.find('/') != std::string::npos ? stripAni(v) : "guests/" + name + "/" + v + "/" + v;
    }

    // Outfit palettes.
    const std::string colours = asciiLower(ini.get(name + "/colorrep", "color", ""));
    t.fullPalette = asciiLower(ini.get(colours, "fullpal", ""));
    const std::vector<std::string> replace = ini.getList(name + "/colorrep", "replace");
    // At most four replacement lists are taken, each kept at its own index i, so an entry without
    // palettes leaves its slot empty and does not shift the later ones.
    for (size_t i = 0; i < replace.size() && i < 4; ++i) {
        std::string s = asciiLower(replace[i]);
        // Adults switch to the adult hair list if the file has one with palettes in it; otherwise
        // they share the general list with the children.
        if (s == "cr_hair" && !t.child && !ini.getList("cr_hair_adult", "pal").empty())
            s = "cr_hair_adult";
        for (const std::string& p : ini.getList(s, "pal"))
            t.replacePalettes[i].push_back(asciiLower(p));
    }

    // Integers: the type's section, else the shared one, else the man's; an empty text counts as missing.
    auto found = [&](const char* key, std::string& text) {
        // The order is the rule: a value of the type itself wins over the shared one, and the
        // man's serves as the last resort.
        for (const std::string& section : {own, std::string(kShared), std::string(kMan)}) {
            text = numbers.text(section, key);
            if (!text.empty())
                return true;
        }
        return false;
    };
    for (const IntKey& k : kAlwaysRead) {
        std::string text;
        t.*k.field = found(k.key, text) ? numbers.number(text, 0) : 0;
    }
    for (const IntKey& k : kIntKeys) {
        std::string text;
        // The present value is passed as the default, so a text without digits leaves the field as
        // it was.
        if (found(k.key, text))
            t.*k.field = numbers.number(text, t.*k.field);
    }

    // Gawk times: the first section with five and six entries.
    for (const std::string& section : {own, std::string(kShared), std::string(kMan)}) {
        auto list = [&](const char* key) {
            std::vector<int32_t> out;
            for (const std::string& piece : ini.getList(section, key))
                out.push_back(numbers.number(piece, 0));
            return out;
        };
        std::vector<int32_t> times = list("cgawktime"), attraction = list("cgawkattrtime");
        if (times.size() >= 5 && attraction.size() >= 6) {
            t.gawkTimes = times;
            t.gawkAttractionTimes = attraction;
            break;
        }
    }

    // Gawk weights.
    const std::vector<int> w = weightNumbers(ini.get(name + "\\behaviorset\\bgawk", "f", ""));
    // playGawk draws from 0 to the sum less one, so weights that add up to nothing are refused and
    // the defaults stay. The sum is taken in 64 bits because three large weights could overflow an
    // int.
    if (w.size() == 3 && int64_t(w[0]) + w[1] + w[2] >= 1)
        t.gawkWeights = {w[0], w[1], w[2]};
    // Sections numbered 1 to 6 fill indexes 0 to 5, which are the bands gawkScenery works out from
    // an object's bonus. No sum is checked here; gawkScenery limits its draw range itself.
    for (int n = 1; n <= 6; ++n) {
        const std::vector<int> o =
            weightNumbers(ini.get(name + "\\behaviorset\\bgawkobj" + std::to_string(n), "f", ""));
        if (o.size() == 3)
            t.gawkObjectWeights[size_t(n - 1)] = {o[0], o[1], o[2]};
    }

    // Tank-tapping plays.
    for (const std::string& entry : ini.getList(name + "\\behaviorset\\btaptank", "f")) {
        const size_t open = entry.find('('), close = entry.find(')');
        if (open == std::string::npos || close == std::string::npos || close < open)
            continue;
        // Other functions in the set are skipped. For "fplay(x)" the text between the brackets,
        // "x", is stored in lower case.
        if (asciiLower(entry.substr(0, open)) != "fplay")
            continue;
        t.tapTankPlays.push_back(asciiLower(entry.substr(open + 1, close - open - 1)));
    }

    t.sickPalette = asciiLower(ini.get(name + "/characteristics/strings", "csickpalname", ""));
    return t;
}

// Decides which behaviour sets load keeps: those whose name begins with "breturn", the seven named
// ones, and any set with an entry that enters a building. The set name must already be in lower
// case, without its "behaviorset\" prefix.
bool keptSet(const std::string& set, const std::vector<std::string>& entries) {
    if (set.rfind("breturn", 0) == 0)
        return true;
    for (const char* s :
         {"binwater", "bsuitidle", "bsuitdrown", "bsurfdrown", "bbadtrick", "bgoodtrick", "bgreattrick"})
        if (set == s)
            return true;
    for (const std::string& e : entries)
        if (asciiLower(e).find("fenterbuilding") != std::string::npos)
            return true;
    return false;
}

} // namespace

// A whole number from lo to hi, both included, with equal chances; lo must not be above hi. The
// 32-bit draw is multiplied by the count n and the upper half of the product is the answer: for 0
// to 99, a draw of 2147483648 gives 50. It may take more than one draw from the generator.
int uniformInt(std::mt19937& random, int lo, int hi) {
    const uint32_t n = uint32_t(int64_t(hi) - int64_t(lo) + 1);
    uint64_t m = uint64_t(random()) * n;
    uint32_t low = uint32_t(m);
    if (low < n) {
        // This is 2^32 modulo n, the number of low halves that must be thrown away for the chances
        // to be equal: 96 for n = 100. It is below n, so the division is needed just when low is
        // below n too.
        const uint32_t threshold = uint32_t(-n) % n;
        while (low < threshold) {
            m = uint64_t(random()) * n;
            low = uint32_t(m);
        }
    }
    return int(int64_t(lo) + int64_t(m >> 32));
}

// Maps a 32-bit draw to a fraction from 0 up to but not including 1. The top 24 bits are used
// because a float holds 24 bits exactly; with more, the largest draws could round up to 1.
float frac24(uint32_t draw) {
    return float(draw >> 8) * (1.0f / 16777216.0f);
}

// The rate is cut to whole pixels per 67 ms step, at least one, before it is turned back into a
// speed. Close rates therefore give the same speed: 25 and 29 both come to 1 pixel, about 0.23,
// while 30 comes to 2, about 0.47.
float speedFromRate(int rate) {
    const int pixels = std::max(1, rate * 67 / 1000);
    return float(pixels) * 1000.0f / 67.0f / 64.0f;
}

// A tired guest (energy below 20) loses a tenth of its rate and a lively one (75 or more) gains a
// tenth, cut to a whole number. Without a bonus that makes 25, 28 or 30. The bonus is added first,
// so it is scaled as well.
int walkRate(int energy, int bonus) {
    int a = 28 + bonus;
    if (energy < 20)
        a = int(float(a) * 0.9f);
    else if (energy >= 75)
        a = int(float(a) * 1.1f);
    return a;
}

Guests::Guests() = default;

// The outfits belong to the resource manager, which frees them at its end or at a reload.
Guests::~Guests() = default;

// Null when the guest's type is not an index into types, so callers must test it. The pointer
// leads into the vector and holds as long as types is not changed.
const Guests::Type* Guests::typeOf(const Guest& guest) const {
    return guest.type >= 0 && size_t(guest.type) < types.size() ? &types[size_t(guest.type)] : nullptr;
}

void Guests::load(ResourceManager* manager) {
    resources = manager;
    // A second call keeps the rules already loaded and takes over just the manager. An empty type
    // list therefore means "not loaded yet", and a failed load can be tried again.
    if (!manager || !types.empty())
        return;
    std::unique_ptr<IniReader> ini(manager->getIniReader("guests/guests.ai"));
    // A missing file reads as an empty one, which holds no guest type: nothing is loaded.
    if (!ini || ini->sections().empty())
        return;
    bool reported = false;
    // Borrows the reader that ini owns, so it may not be used after the reset near the end.
    const Numbers numbers{*ini, reported};
    uiThreshold = numbers.get(kShared, "cuithreshold", 75);
    searchRadius = numbers.get(kShared, "csearchradius", searchRadius);
    randomStatNth = numbers.get(kShared, "crandomstatnth", randomStatNth);
    useAttractionAttractiveness = readSettingInt("AI", "useAttractionAttractiveness", 0) != 0;
    // The order fixes the indexes of randomMin and randomMax: hunger 0, thirst 1, energy 2,
    // bathroom 3. The keys are put together from it, as in "crandomhungermin".
    const char* const needs[] = {"hunger", "thirst", "energy", "bathroom"};
    for (size_t i = 0; i < 4; ++i) {
        const std::string need = needs[i];
        randomMin[i] = numbers.get(kShared, "crandom" + need + "min", randomMin[i]);
        randomMax[i] = numbers.get(kShared, "crandom" + need + "max", randomMax[i]);
    }
    // A missing file reads as an empty one: its values keep their defaults.
    if (std::unique_ptr<IniReader> unit{manager->getIniReader("kxunit.ai")}) {
        const Numbers n{*unit, reported};
        predatorRadius = n.get(kShared, "cpredatorradius", predatorRadius);
        nonPathCost = n.get(kShared, "cnonpathcost", nonPathCost);
        nonPathCostEmergency = n.get(kShared, "cnonpathcostemergency", nonPathCostEmergency);
    }
    if (std::unique_ptr<IniReader> poo{manager->getIniReader("scenery/other/poo.ai")})
        dungStink = Numbers{*poo, reported}.get(kShared, "cstink", dungStink);

    // This order sets the index stored in Guest::type: girl is 2 and boy is 3. Type::kind counts
    // the other way round, boy 2 and girl 3, so the two must not be mixed up.
    for (const char* name : {"man", "woman", "girl", "boy"})
        types.push_back(buildType(*ini, numbers, name));

    for (const auto& [key, value] : ini->getSection("sounds")) {
        const std::string k = asciiLower(key);
        // The value is a name and a level with a semicolon between them. Without the semicolon the
        // whole text is the name and the level is 0. Both maps get the same keys, so a name found
        // in one has its level in the other.
        const size_t semi = value.find(';');
        soundNames[k] = asciiLower(value.substr(0, semi));
        soundLevels[k] = semi == std::string::npos ? 0 : numbers.number(value.substr(semi + 1), 0);
    }
    for (const auto& [section, keys] : ini->sections()) {
        const std::string lowered = asciiLower(section);
        // The prefix has to stand at the start, so sets under a guest type's name are not taken
        // here.
        if (lowered.rfind("behaviorset\\bcaughtby", 0) == 0 || lowered.rfind("behaviorset\\bcb", 0) == 0) {
            std::vector<std::string> plays;
            for (const std::string& e : ini->getList(section, "f"))
                plays.push_back(asciiLower(e));
            // "behaviorset\" is 12 characters long, so the key is the bare set name, beginning
            // "bcaughtby" or "bcb".
            caughtSets[lowered.substr(12)] = plays;
        }
    }
    for (const auto& [section, keys] : ini->sections()) {
        const std::string lowered = asciiLower(section);
        const size_t at = lowered.find("behaviorset\\");
        if (at == std::string::npos)
            continue;
        std::vector<std::string> entries = ini->getList(section, "f");
        // The key is the whole section name in lower case, with the guest type in front if there
        // is one. That keeps a type's own set apart from the shared set of the same name, which
        // behaviorSet relies on.
        if (keptSet(lowered.substr(at + 12), entries))
            behaviorSets[lowered] = std::move(entries);
    }
    ini.reset();
    if (manager->exists("ui/select/selsmall/selsmall.ani"))
        selectionArt = manager->ownAnimation("ui/select/selsmall/selsmall");
    SDL_Log("[Guests] %zu guest types", types.size());
}

// Turns a stored set into the moves to carry out, in the order of its entries. The guest type's
// own set is preferred to the shared one. An unknown set, or one keptSet turned down, gives an
// empty list, and entries that can't be read are left out.
std::vector<Guests::Move> Guests::behaviorSet(const Guest& guest, const std::string& set) const {
    std::vector<Move> out;
    const Type* t = typeOf(guest);
    auto found = behaviorSets.end();
    if (t)
        found = behaviorSets.find(t->name + "\\behaviorset\\" + asciiLower(set));
    if (found == behaviorSets.end())
        found = behaviorSets.find("behaviorset\\" + asciiLower(set));
    if (found == behaviorSets.end())
        return out;
    for (const std::string& entry : found->second) {
        const size_t open = entry.find('('), close = entry.rfind(')');
        if (open == std::string::npos || close == std::string::npos || close < open)
            continue;
        Move m;
        m.func = trimTabs(asciiLower(entry.substr(0, open)));
        std::vector<std::string> args;
        const std::string inner = entry.substr(open + 1, close - open - 1);
        size_t start = 0;
        // Splits at the commas. Empty brackets still give one empty argument, so args has at least
        // one element from here on.
        while (true) {
            const size_t comma = inner.find(',', start);
            args.push_back(
                trimTabs(asciiLower(inner.substr(start, comma == std::string::npos ? comma : comma - start))));
            if (comma == std::string::npos)
                break;
            start = comma + 1;
        }
        // The first two arguments are passed over: "fmove(0,1,walk,30)" gives the animation "walk"
        // at rate 30. A fifth argument is the sound, read for fmovewithsound alone.
        if ((m.func == "fmove" || m.func == "fmovewithsound") && args.size() >= 4) {
            m.anim = args[2];
            m.rate = readNumber(args[3], 0);
            if (m.func == "fmovewithsound" && args.size() >= 5)
                m.sound = args[4];
        } else if (m.func == "fplaytime" && args.size() >= 2) {
            m.anim = args[0];
            // A text that is not a number gives a time of 0.
            m.time = std::strtof(args[1].c_str(), nullptr);
        } else if (m.func == "fplaywithsound" && args.size() >= 2) {
            m.anim = args[0];
            m.sound = args[1];
        } else if ((m.func == "fplay" || m.func == "fplayreverse") && !args.empty()) {
            m.anim = args[0];
        } else if (m.func != "fenterbuilding" && m.func != "fexitbuilding") {
            // Reached by unknown functions and by known ones with too few arguments. Entering and
            // leaving a building need no animation, so those two pass through with just their
            // function name.
            continue;
        }
        out.push_back(std::move(m));
    }
    return out;
}

// Names the set a guest plays in a building, or gives an empty text if there is none. A building
// "x", need "y" and slot 2 make "bxy2". The stored names are in lower case and compared exactly,
// so the building name and the need must be too. The result has no type prefix, as behaviorSet
// adds that itself.
std::string Guests::buildingSet(const Guest& guest, const BuildingInfo& info, const std::string& need, int slot) const {
    const Type* t = typeOf(guest);
    if (info.hideUser || info.userStaysOutside || info.name.empty() || need.empty() || slot < 0 || !t)
        return "";
    const std::string candidate = "b" + info.name + need + std::to_string(slot);
    if (behaviorSets.count(t->name + "\\behaviorset\\" + candidate) || behaviorSets.count("behaviorset\\" + candidate))
        return candidate;
    return "";
}

} // namespace kx1
