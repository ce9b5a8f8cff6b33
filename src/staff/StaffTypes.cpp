// The staff types: one per staff item of the catalogue, read from its definition file, with the behaviour
// sets the members play, their art paths, sounds and the helicopter's base.

#include "foundation/IniReader.h"
#include "foundation/ItemCatalog.h"
#include "foundation/ResourceManager.h"
#include "staff/Staff.h"

#include <SDL.h>

#include <algorithm>
#include <cctype>
#include <climits>
#include <memory>

namespace kx1 {

namespace {

// Builds the list of staff types the rest of the staff code works from. loadTypes goes through the
// catalogue, readType turns each staff definition file into a type, and readBase adds the landing
// base for helicopters. Numbers pass through readWhole, which answers with a default instead of
// failing, so a missing or malformed key still leaves a usable type. Animation, sound and
// behaviour keys are stored in lower case, and lookups have to use the same.
int32_t number(const IniReader& ini, const std::string& section, const std::string& key, int32_t def) {
    return readWhole(ini.get(section, key, ""), def);
}

bool artExists(ResourceManager* resources, const std::string& path) {
    // Paths are kept without their extension, so it is added for the test. An empty path or no
    // manager counts as no art.
    return resources && !path.empty() && resources->exists(path + ".ani");
}

// The arguments of a call such as "fmove(a,b,c,d)": each "," or ")" ends one.
std::vector<std::string> callArguments(const std::string& entry) {
    std::vector<std::string> args;
    size_t open = entry.find('(');
    if (open == std::string::npos)
        return args;
    std::string current;
    for (size_t i = open + 1; i < entry.size(); ++i) {
        char c = entry[i];
        if (c == ',' || c == ')') {
            // Empty arguments are kept so that positions hold: "f(a,,c)" gives three entries, the
            // second one empty. Text after the last "," without a closing ")" is dropped.
            args.push_back(current);
            current.clear();
        } else if (!std::isspace(static_cast<unsigned char>(c))) {
            current += c; // blanks after a comma are not part of a name
        }
    }
    return args;
}

// A behaviour set's lines as steps; false when a line is malformed or names a command of no step.
bool readSet(const std::vector<std::string>& lines, std::vector<Staff::Step>& steps) {
    for (const std::string& raw : lines) {
        std::string line;
        // Blanks and capitals are removed first, so the command comparisons below can be exact.
        for (char c : asciiLower(raw))
            if (!std::isspace(static_cast<unsigned char>(c)))
                line += c;
        size_t p = line.find('('), q = line.find(')');
        if (p == std::string::npos || q == std::string::npos || q < p)
            return false;
        const std::string command = line.substr(0, p);
        const std::string args = line.substr(p + 1, q - p - 1);
        const size_t comma = args.find(',');
        Staff::Step step;
        // Without a comma this takes all the arguments; with one it takes the part before it.
        step.anim = args.substr(0, comma);
        // Facing the target adds no step, but it doesn't spoil the set either.
        if (command == "ffacetowardtarget")
            continue;
        // "fplaywithsound(eat,munch)" gives the animation eat with the sound munch. Without a
        // comma the command falls through to the last test and the whole set is refused.
        if (command == "fplaywithsound" && comma != std::string::npos)
            step.sound = args.substr(comma + 1);
        else if (command == "fplayreverse")
            step.reverse = true;
        else if (command != "fplay")
            return false;
        steps.push_back(step);
    }
    return true;
}

} // namespace

// Reads the whole number a text starts with and ignores what follows it: "12px" gives 12 and " -7"
// gives -7. Text without a digit there, such as "" or "-", gives the default.
int32_t readWhole(const std::string& text, int32_t def) {
    size_t i = 0;
    while (i < text.size() && (text[i] == ' ' || text[i] == '\t'))
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '-' || text[i] == '+'))
        negative = text[i++] == '-';
    if (i >= text.size() || !std::isdigit(static_cast<unsigned char>(text[i])))
        return def;
    int64_t value = 0;
    for (; i < text.size() && std::isdigit(static_cast<unsigned char>(text[i])); ++i)
        value = std::min<int64_t>(value * 10 + (text[i] - '0'), int64_t(INT32_MAX) + 1);
    value = negative ? -value : value;
    return static_cast<int32_t>(std::clamp<int64_t>(value, INT32_MIN, INT32_MAX));
}

// Converts a rate to a speed by way of whole pixels, so nearby rates share a speed. 33 * 67 / 1000
// is cut to 2 pixels, which gives about 0.466; rate 66 gives 4 pixels and about 0.933. Rates up to
// 29, zero and negative ones included, end at 1 pixel, so the speed can't be zero.
float speedFromRate(int64_t rate) {
    // Keeps the multiplication by 67 within 64 bits.
    rate = std::clamp<int64_t>(rate, INT64_MIN / 67, INT64_MAX / 67);
    const int64_t pixels = std::max<int64_t>(1, rate * 67 / 1000);
    return static_cast<float>(pixels) * 1000.0f / 67.0f / 64.0f;
}

std::string animationBase(const std::string& path) {
    std::string out = asciiLower(path);
    // Cuts at the first ".ani": "A/Walk.ANI" becomes "a/walk", the form artExists expects.
    size_t at = out.find(".ani");
    return at == std::string::npos ? out : out.substr(0, at);
}

// Takes the second argument of the first "ffly(" line that has a comma: "ffly(fly,150)" gives 150.
// That line decides even when its argument is no number, and the default is returned then.
int behaviourFlySpeed(const IniReader& reader, const std::string& set, int def) {
    for (const std::string& raw : reader.getList("behaviorset\\" + set, "f")) {
        const std::string entry = asciiLower(raw);
        size_t fly = entry.find("ffly(");
        if (fly == std::string::npos)
            continue;
        // The 5 is the length of "ffly(", so the search starts at the first argument.
        size_t comma = entry.find(',', fly + 5);
        if (comma == std::string::npos)
            continue;
        size_t close = entry.find(')', comma);
        // Without a closing bracket the argument runs to the end of the line, where readWhole
        // stops at the first non-digit.
        return readWhole(entry.substr(comma + 1, close == std::string::npos ? std::string::npos : close - comma - 1),
                         def);
    }
    return def;
}

int staffKind(const std::string& typeText) {
    const std::string t = asciiLower(typeText);
    if (t == "maint")
        return Staff::Maintenance;
    if (t == "tour")
        return Staff::Guide;
    if (t == "scient")
        return Staff::Scientist;
    if (t == "trainer")
        return Staff::Marine;
    if (t == "helicopter")
        return Staff::Helicopter;
    // Any other text, a misspelt or empty one included, makes a keeper.
    return Staff::Keeper;
}

// Turns one definition file into a type. The manager is used just to see whether the art exists,
// so the rest can be read without one.
Staff::Type Staff::readType(const IniReader& ini, const std::string& path, ResourceManager* resources) {
    Type t;
    t.path = asciiLower(path);
    size_t slash = t.path.rfind('/');
    size_t from = slash == std::string::npos ? 0 : slash + 1;
    size_t dot = t.path.rfind('.');
    // "staff/keeper.ai" gives "keeper". A dot before the last slash belongs to a folder and
    // doesn't cut the name.
    t.stem = t.path.substr(from, dot == std::string::npos || dot < from ? std::string::npos : dot - from);
    // A file without a type entry goes by its own name. The text also serves as the art folder
    // further down.
    const std::string typeText = asciiLower(ini.get("global", "type", t.stem));
    t.kind = staffKind(typeText);
    const bool heli = t.kind == Helicopter;
    // Helicopters have no section per sex. For other staff the numbers come from the male section
    // and hold for both.
    const std::string chars = heli ? "characteristics/integers" : "m/characteristics/integers";

    t.nameId = number(ini, chars, "cnameid", 0);
    // The two costs stand in for each other when one is missing, and both are 0 when neither is
    // given.
    t.purchaseCost = number(ini, chars, "cpurchasecost", number(ini, chars, "cmonthlycost", 0));
    t.monthlyCost = number(ini, chars, "cmonthlycost", number(ini, chars, "cpurchasecost", 0));
    t.dutiesTextId = number(ini, chars, "cdutiestextid", 0);
    t.slowRate = number(ini, chars, "cslowrate", 33);
    t.fastRate = number(ini, chars, "cfastrate", 66);
    t.walkSpeed = speedFromRate(t.slowRate);
    if (t.kind == Maintenance) {
        t.clearInvalidListInterval = number(ini, chars, "cclearinvalidlistinterval", 10000);
        t.cleanTrashRadius = number(ini, chars, "ccleantrashradius", 0);
        t.fixFenceModifier = number(ini, chars, "cfixfencemodifier", 0);
    }
    t.cleanTankPct = number(ini, chars, "ccleantankpct", 10);
    t.cleanTankThreshold = number(ini, chars, "ccleantankthreshold", 100);
    // An unreadable entry becomes 0 instead of being skipped, so the later ones keep their places.
    for (const std::string& entry : ini.getList(chars, "cdirt"))
        t.dirt.push_back(readWhole(entry, 0));
    t.chaseCheck = number(ini, chars, "cchasecheck", 2);
    // Values below 2, zero and negative ones included, become 1, so the check value is at least 1.
    if (t.chaseCheck < 2)
        t.chaseCheck = 1;
    t.underwater = number(ini, chars, "cunderwater", 0) != 0;

    // The flight from a predator is taken from the set's moves: "fmove(a,b,run,80)" gives the
    // animation run and the rate 80. Later lines override earlier ones, while an empty name or a
    // rate of 0 or less changes nothing.
    for (const std::string& raw : ini.getList("behaviorset\\brunfrompredator", "f")) {
        const std::string entry = asciiLower(raw);
        if (entry.rfind("fmove(", 0) != 0)
            continue;
        std::vector<std::string> args = callArguments(entry);
        if (args.size() < 4)
            continue;
        if (!args[2].empty())
            t.fleeAnim = args[2];
        if (readWhole(args[3], 0) > 0)
            t.fleeRate = readWhole(args[3], 0);
    }

    if (t.kind == Guide) {
        t.tourBonus = number(ini, chars, "ctourguidebonus", 5);
        t.followChance = number(ini, chars, "cfollowchance", 60);
        t.maxGroupSize = number(ini, chars, "cmaxgroupsize", 15);
        t.crowdCheck = number(ini, chars, "ccrowdcheck", 5);
        if (t.crowdCheck < 2)
            t.crowdCheck = 1;
        t.crowdRadius = number(ini, chars, "ccrowdradius", 1);
        t.informGuestTime = number(ini, chars, "cinformguesttime", 5);
    }

    const char* sexes[2] = {"m", "f"};
    for (int g = 0; g < 2; ++g) {
        const std::string sex = sexes[g];
        const std::string section = heli ? "animations" : sex + "/animations";
        // For a helicopter both rounds read the same section, so its two animation tables are
        // equal.
        for (const auto& [key, value] : ini.getSection(section)) {
            const std::string v = asciiLower(value);
            if (v.empty())
                continue;
            // A bare name is expanded to the staff folders: walk for type maint and sex m becomes
            // "staff/maint/m/walk/walk". A value with a slash is taken as a full path and loses
            // its extension.
            t.animations[g][asciiLower(key)] = v.find('/') == std::string::npos
                                                   ? "staff/" + typeText + "/" + sex + "/" + v + "/" + v
                                                   : animationBase(v);
        }
        t.listImage[g] = asciiLower(ini.get(sex + "/characteristics/strings", "clistimagename", ""));
        t.infoImage[g] = asciiLower(ini.get(sex + "/characteristics/strings", "cinfoimagename", ""));
    }
    if (t.listImage[1].empty())
        t.listImage[1] = t.listImage[0];

    // One animation stands for the whole set: idle for helicopters, walk for the others.
    const std::string walk = heli ? "idle" : "walk";
    auto hasArt = [&](int g) {
        auto it = t.animations[g].find(walk);
        return it != t.animations[g].end() && artExists(resources, it->second);
    };
    t.hasMaleArt = hasArt(0);
    t.hasFemaleArt = hasArt(1);
    // At least one of the two flags ends up true, even when no art was found, so a choice between
    // the sexes has something to pick.
    if (heli || (!t.hasMaleArt && !t.hasFemaleArt))
        t.hasMaleArt = true;

    t.palette = asciiLower(ini.get("cr_color", "fullpal", ""));
    t.hairPalettes = ini.getList("cr_hair", "pal");
    for (const auto& [key, value] : ini.getSection("sounds")) {
        // A sound is written as name and attenuation: "step;300" gives step and 300, while "step"
        // alone gives 0.
        size_t semi = value.find(';');
        Sound s;
        s.name = asciiLower(value.substr(0, semi));
        s.attenuation = semi == std::string::npos ? 0 : readWhole(value.substr(semi + 1), 0);
        t.sounds[asciiLower(key)] = s;
    }
    t.skinPalettes = ini.getList("cr_skin", "pal");

    for (const auto& [name, section] : ini.getSections()) {
        const std::string lowered = asciiLower(name);
        // The set is looked up under the spelling in the file but stored in lower case without the
        // prefix, so "behaviorset\BWalk" is found as "bwalk".
        if (lowered.rfind("behaviorset\\", 0) != 0)
            continue;
        std::vector<Step> steps;
        // A set with a single line that readSet refuses is left out whole, so a lookup must allow
        // for a missing one. Moves and flights are among the refused commands, which is why the
        // flee values and the flying speeds are read on their own.
        if (readSet(ini.getList(name, "f"), steps) && !steps.empty())
            t.behaviours[lowered.substr(lowered.find('\\') + 1)] = steps;
    }

    t.weaponRange = static_cast<float>(number(ini, chars, "cweaponrange", 5));
    if (heli) {
        t.weaponRange = static_cast<float>(number(ini, chars, "cweaponrange", 5));
        t.minHeight = number(ini, chars, "cminheight", 128);
        t.maxHeight = number(ini, chars, "cmaxheight", 256);
        // Each speed comes from the flight command of its own behaviour set, with the given number
        // when the set has none.
        t.ascendSpeed = behaviourFlySpeed(ini, "bascend", 150);
        t.descendSpeed = behaviourFlySpeed(ini, "bdescend", 150);
        t.flySpeed = behaviourFlySpeed(ini, "bfly", 150);
        t.chaseSpeed = behaviourFlySpeed(ini, "bchaseanimal", 250);
        t.loopSound = asciiLower(ini.get("characteristics/strings", "cloopsoundname", ""));
        t.loopAttenuation = number(ini, chars, "cloopsoundatten", 0);
        std::vector<std::string> weapon = ini.getList("sounds", "fire_weapon");
        if (!weapon.empty())
            t.weaponSound = asciiLower(weapon.front());
        // Replaces what the loop over the sexes read, because a helicopter's image names stand in
        // the section without a sex.
        t.listImage[0] = asciiLower(ini.get("characteristics/strings", "clistimagename", ""));
        t.infoImage[0] = asciiLower(ini.get("characteristics/strings", "cinfoimagename", ""));
    }
    return t;
}

// Fills in the landing base's size, positions and art. The path is set first, so it is there even
// without a manager; values that can't be read keep what the type already holds.
void Staff::readBase(Type& t, ResourceManager* resources) {
    t.basePath = "scenery/building/helibase.ai";
    if (!resources)
        return;
    // The reader is owned here and freed on return. A missing file leaves it empty, and the art
    // below is still tried.
    std::unique_ptr<IniReader> base{resources->exists(t.basePath) ? resources->getIniReader(t.basePath) : nullptr};
    if (base) {
        const char* c = "characteristics/integers";
        // Halves the footprint and rounds up: 10 gives 5 tiles, 7 gives 4. The lower bound of 1
        // keeps a zero or negative entry from making an empty base.
        t.baseWidth = std::max(1, (number(*base, c, "cfootprintx", 10) + 1) / 2);
        t.baseDepth = std::max(1, (number(*base, c, "cfootprinty", 8) + 1) / 2);
        std::vector<std::string> slot = base->getList("slot0", "slotpos");
        if (slot.size() >= 2) {
            // The offsets change sign and are divided by 64, so an entry of 32 becomes -0.5. A
            // list of fewer than two numbers leaves both as they were.
            t.slotX = -float(readWhole(slot[0], 0)) / 64.0f;
            t.slotY = -float(readWhole(slot[1], 0)) / 64.0f;
        }
        // Heights are divided by 16, so the default of 80 becomes 5 and the exit's 160 becomes 10.
        t.slotZ = float(number(*base, "slot0", "slotposz", 80)) / 16.0f;
        std::vector<std::string> exit = base->getList("slot0", "exitpos");
        if (exit.size() >= 2) {
            t.exitX = -float(readWhole(exit[0], 0)) / 64.0f;
            t.exitY = -float(readWhole(exit[1], 0)) / 64.0f;
        }
        t.exitZ = float(number(*base, "slot0", "exitposz", 160)) / 16.0f;
        t.baseFacing = number(*base, "slot0", "facing", 7);
    }
    if (resources->exists("objects/helibase/idle/idle.ani"))
        t.baseIdleArt = resources->ownAnimation("objects/helibase/idle/idle");
    if (resources->exists("objects/helibase/used/used.ani"))
        t.baseUsedArt = resources->ownAnimation("objects/helibase/used/used");
}

// Stores the manager on each call but reads the types just while the list is empty, so calling
// again doesn't add them twice.
void Staff::loadTypes(ResourceManager* manager) {
    resources = manager;
    viewingAreas.resources = manager;
    if (!types.empty() || !resources)
        return;

    // The present radius is its own default, so it survives a file without the key.
    if (std::unique_ptr<IniReader> unit{resources->getIniReader("kxunit.ai")})
        predatorRadius = number(*unit, "characteristics/integers", "cpredatorradius", predatorRadius);
    if (resources->exists("ui/select/selsmall/selsmall.ani"))
        selectionRing = resources->ownAnimation("ui/select/selsmall/selsmall");

    ItemCatalog* catalog = ItemCatalog::instance();
    // The catalogue has to be built before its items are read in the loop below.
    catalog->build(resources, false);
    for (const ItemCatalog::Item& item : catalog->items) {
        if (item.category != "staff")
            continue;
        std::unique_ptr<IniReader> ini{resources->getIniReader(item.file)};
        // An item whose definition can't be opened is skipped, so the list may be shorter than the
        // catalogue's staff entries.
        if (!ini)
            continue;
        Type t = readType(*ini, item.file, resources);
        if (t.kind == Helicopter)
            readBase(t, resources);
        types.push_back(std::move(t));
    }
    SDL_Log("[Staff] %zu staff types", types.size());
}

} // namespace kx1
