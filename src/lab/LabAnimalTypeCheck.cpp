// The species check: each loaded species' animations, under and shadow layers, behaviour sets and steps
// against what the engine can show and do, one species per pass of the host loop.

#include "lab/LabAnimalTypeCheck.h"

#include "animals/Animals.h"
#include "assets/Animation.h"
#include "foundation/ItemCatalog.h"
#include "foundation/Paths.h"
#include "foundation/ResourceManager.h"
#include "lab/LabApp.h"
#include "lab/LabGameData.h"
#include "lab/LabJson.h"
#include "world/World.h"

#include <array>
#include <cstdio>
#include <exception>
#include <fstream>
#include <map>
#include <memory>
#include <set>
#include <vector>

namespace kx1 {

namespace labdata {

namespace {

// Indexed like the three animation tables and behaviour tables of a species; index 0 is also the
// table the other two fall back to in the name checks.
const char* const kSubs[3] = {"m", "f", "y"};

// Changes ASCII letters only and leaves every other byte as it is, so it also works on the binary
// text of the program.
std::string lower(std::string text) {
    for (char& c : text)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    return text;
}

bool startsWith(const std::string& text, const std::string& prefix) {
    return text.compare(0, prefix.size(), prefix) == 0;
}

// The bytes of the base game's program, lower-cased; read once per process, also when that fails.
const std::string& programText() {
    static const std::string text = [] {
        std::string out;
        std::ifstream in(Paths::gameFolder() + "zoo.exe", std::ios::binary);
        char block[65536];
        // The last read comes up short and ends the loop, but gcount still tells how many bytes it
        // got, so the tail is kept. A file that doesn't open gives an empty text.
        while (in) {
            in.read(block, sizeof block);
            out.append(block, static_cast<size_t>(in.gcount()));
        }
        return lower(std::move(out));
    }();
    return text;
}

// "b" + the base name of every catalogue item outside animals/ whose base name has at least 3 characters;
// made again while the catalogue gave none.
const std::vector<std::string>& objectUsePrefixes() {
    static std::vector<std::string> prefixes;
    // Tests for empty on each call instead of filling once at initialisation, so a call made
    // before the catalogue has items doesn't fix an empty list for good.
    if (prefixes.empty())
        for (const ItemCatalog::Item& item : ItemCatalog::instance()->items) {
            const std::string file = lower(item.file);
            if (startsWith(file, "animals/"))
                continue;
            // With no slash in the name, rfind gives npos and adding 1 wraps to 0, so the whole
            // name is used. An item objects/bench.ai gives the prefix "bbench".
            std::string base = file.substr(file.rfind('/') + 1);
            base = base.substr(0, base.find('.'));
            if (base.size() >= 3)
                prefixes.push_back("b" + base);
        }
    return prefixes;
}

bool startedByEngine(const std::string& set) {
    static const std::set<std::string> names = {"baftercaught", "bidle1",     "beat",       "bfindkeeperfood",
                                                "bsleep",       "bsick",      "bdie",       "bhatch",
                                                "bescaped",     "btestfence", "bcaughtprey"};
    if (names.count(set))
        return true;
    // The view is one byte longer than the name and so takes in its closing zero byte: "bsleep" is
    // not found where the program only holds "bsleepy". With no program text, only the fixed names
    // above count.
    const std::string& program = programText();
    return !program.empty() && program.find(std::string_view(set.c_str(), set.size() + 1)) != std::string::npos;
}

// A prefix is enough: with "bbench" in the list, both "bbench" and "bbenchsit" count as started by
// an object.
bool startedByObject(const std::string& set) {
    for (const std::string& p : objectUsePrefixes())
        if (startsWith(set, p))
            return true;
    return false;
}

// The length test keeps the subtraction from wrapping below 0, and means that the bare word
// "trick" is not a trick set.
bool isTrickSet(const std::string& set) {
    return startsWith(set, "btrick") || (set.size() > 5 && set.compare(set.size() - 5, 5, "trick") == 0);
}

bool isPlayKeyword(const std::string& kw) {
    static const std::set<std::string> words = {"fplay", "fplaywithsound", "fplaytime", "fplaypingpong",
                                                "fplayreverse"};
    return words.count(kw) != 0;
}

// The empty string is in the list because a step without arguments is passed here as "", and is
// not to be reported.
bool isKnownMove(const std::string& target) {
    static const std::set<std::string> targets = {"keeperfood", "otherfood", "0",    "",     "level",
                                                  "floor",      "surface",   "dive", "rise", "prey"};
    return targets.count(target) != 0;
}

// Writes the tally as a JSON object in key order, such as {"a":2,"b":1}. A length above 1 means
// that a member already follows the brace, so a comma is due.
std::string counts(const std::map<std::string, int>& tally) {
    std::string out = "{";
    for (const auto& [key, n] : tally)
        out += (out.size() > 1 ? "," : "") + jsonString(key) + ":" + std::to_string(n);
    return out + "}";
}

// One check's animation loads: each is written to the trail first, and at most one entry's art is alive.
class ArtLoads {
public:
    // Keeps a reference to the species name and borrows the trail, so both must outlive this
    // object; closing the trail is left to the caller.
    ArtLoads(ResourceManager& resources, const std::string& species, std::FILE* trail)
        : resources(resources), species(species), trail(trail) {}

    // Gives null when the art is not there or doesn't load. The pointer is owned by this object
    // and is valid until release or the end of the object.
    Animation* load(const std::string& path) {
        if (trail) {
            std::fprintf(trail, "%s %s\n", species.c_str(), path.c_str());
            // Flushed before the load starts, so that if the process dies in it, the last line of
            // the trail names the species and path at fault.
            std::fflush(trail);
        }
        if (!artExists(resources, path))
            return nullptr;
        Animation* a = resources.ownAnimation(path);
        if (a)
            loaded.emplace_back(a);
        return a;
    }
    void release() { loaded.clear(); }

private:
    ResourceManager& resources;
    const std::string& species;
    std::FILE* trail;
    std::vector<std::unique_ptr<Animation>> loaded;
};

} // namespace

std::string speciesName(const Animals::Type& type) {
    std::string name = type.file.substr(type.file.rfind('/') + 1);
    return name.substr(0, name.find('.'));
}

// Builds the report of one species in three passes: load the art and compare layers, work out
// which behaviour sets can start, then check the names used by the steps of those sets. Anything
// not found becomes an entry in the report and doesn't stop the check.
std::string speciesResult(ResourceManager& resources, const Animals::Type& type, const std::string& trailPath) {
    const std::string name = speciesName(type);
    // Opening with "w" empties the trail, so it holds the loads of one report only. When it can't
    // be opened the pointer is null and the check runs without a trail.
    std::FILE* trail = trailPath.empty() ? nullptr : std::fopen(trailPath.c_str(), "w");
    int anims = 0, sets = 0, neverStarted = 0, layered = 0, badLayers = 0;
    std::string missingArt, layers, namedNotThere, ambientNotThere;
    std::map<std::string, int> stepsNotDone, movesNotKnown;
    auto append = [](std::string& list, const std::string& item) { list += (list.empty() ? "" : ",") + item; };
    {
        ArtLoads art(resources, name, trail);
        for (int k = 0; k < 3; ++k) {
            const auto& animations = type.animations[k];
            for (const auto& [anim, path] : animations) {
                ++anims;
                // Frees the art of the entry before. It must come before the load, since the
                // animation and its two layers are compared with each other and have to stay alive
                // until this entry is done.
                art.release();
                Animation* a = art.load(path);
                if (!a) {
                    std::string body;
                    addString(body, "sub", kSubs[k]);
                    addString(body, "anim", anim);
                    addString(body, "path", path);
                    append(missingArt, jsonObject(body));
                    continue;
                }
                // Layers are not themselves checked for layers, and art from outside animals/ is
                // only tested for being loadable.
                if (startsWith(anim, "under") || startsWith(anim, "shadow") || !startsWith(path, "animals/"))
                    continue;
                // Layers are looked up by the base name of the file, not by the animation's own
                // name: an entry "run" with the path animals/x/walk looks for "underwalk" and
                // "shadowwalk".
                const std::string base = path.substr(path.find_last_of("/\\") + 1);
                const auto under = animations.find("under" + base), shadow = animations.find("shadow" + base);
                const bool hasUnder = under != animations.end(), hasShadow = shadow != animations.end();
                if (!hasUnder && !hasShadow)
                    continue;
                ++layered;
                Animation* u = hasUnder ? art.load(under->second) : nullptr;
                Animation* s = hasShadow ? art.load(shadow->second) : nullptr;
                int views = 0;
                for (int d = 0; d < 8; ++d)
                    views += a->hasDirection(static_cast<CompassDirection>(d));
                // A layer the table names must load and have as many frames as the animation: 12
                // frames over an under layer of 10 is bad. An entry counts once in badLayers, even
                // when both layers fail.
                const bool bad = (hasUnder && (!u || u->maxFrames != a->maxFrames)) ||
                                 (hasShadow && (!s || s->maxFrames != a->maxFrames));
                badLayers += bad;
                std::string body;
                addString(body, "sub", kSubs[k]);
                addString(body, "anim", anim);
                addNumber(body, "frames", a->maxFrames);
                addNumber(body, "views", views);
                // -1 stands for a layer that is named but didn't load, which sets it apart from a
                // real frame count; a layer that isn't named is left out.
                if (hasUnder)
                    addNumber(body, "under", u ? u->maxFrames : -1);
                if (hasShadow)
                    addNumber(body, "shadow", s ? s->maxFrames : -1);
                if (bad)
                    addNumber(body, "bad", 1);
                append(layers, jsonObject(body));
            }
        }
    }

    // The sets something starts: the engine, an object, a trick, an ambient band, or a step of a started set.
    const auto& setMaps = type.behaviourSets;
    auto anyMapHolds = [&](const std::string& set) {
        return setMaps[0].count(set) || setMaps[1].count(set) || setMaps[2].count(set);
    };
    std::set<std::string> started;
    std::vector<std::string> work;
    // Only the first insert of a name puts it in the work list, so each set is followed once and
    // sets that name each other in a circle still come to an end.
    auto start = [&](const std::string& set) {
        if (started.insert(set).second)
            work.push_back(set);
    };
    for (int k = 0; k < 3; ++k)
        for (const auto& entry : setMaps[k])
            if (startedByEngine(entry.first) || startedByObject(entry.first) || isTrickSet(entry.first))
                start(entry.first);
    const std::vector<Animals::Band>* ambient[4] = {&type.ambient, &type.ambientWater, &type.ambientUnderwater,
                                                    &type.ambientSurface};
    // Ambient sets are entered even when no table holds them. The loop below then finds no steps
    // for them, and they are reported in ambientNotThere.
    for (const auto* list : ambient)
        for (const Animals::Band& band : *list)
            start(band.set);
    while (!work.empty()) {
        const std::string set = work.back();
        work.pop_back();
        for (int k = 0; k < 3; ++k) {
            auto it = setMaps[k].find(set);
            if (it == setMaps[k].end())
                continue;
            // Every argument that matches a set name counts as a start, whichever step it belongs
            // to. If "ba" is started and one of its steps names "bb", then "bb" is started too,
            // and its own steps are followed in turn.
            for (const Animals::Command& step : it->second)
                for (const std::string& arg : step.args) {
                    const std::string a = lower(arg);
                    if (anyMapHolds(a))
                        start(a);
                }
        }
    }

    for (int k = 0; k < 3; ++k) {
        // A name missing from the sub's own table is still known when table 0 has it, so "f" and
        // "y" only need entries for what differs from "m".
        auto knownAnim = [&](const std::string& n) {
            return type.animations[k].count(n) || type.animations[0].count(n);
        };
        auto knownSet = [&](const std::string& n) { return setMaps[k].count(n) || setMaps[0].count(n); };
        auto named = [&](const std::string& set, const char* what, const std::string& value) {
            std::string body;
            addString(body, "sub", kSubs[k]);
            addString(body, "set", set);
            addString(body, what, value);
            append(namedNotThere, jsonObject(body));
        };
        for (const auto& [set, steps] : setMaps[k]) {
            ++sets;
            // Sets that nothing starts are counted but their steps are not checked, so the faults
            // listed below all come from sets that were found to be started.
            if (!started.count(set)) {
                ++neverStarted;
                continue;
            }
            for (const Animals::Command& step : steps) {
                // A copy with the lower-cased name is used for the code lookup, so the case in
                // which a step is written doesn't matter; a code of 0 puts the word in the
                // stepsNotDone tally.
                Animals::Command word{lower(step.name), {}};
                const std::string& kw = word.name;
                const std::string a0 = step.args.empty() ? "" : step.args[0];
                if (word.code() == 0)
                    ++stepsNotDone[kw];
                if (isPlayKeyword(kw) && !a0.empty() && !knownAnim(a0))
                    named(set, "anim", a0);
                if ((kw == "fwalk" || kw == "fmove" || kw == "frun") && !isKnownMove(a0))
                    ++movesNotKnown[a0];
                // For fmove the third argument is checked as an animation, while the first was
                // checked as a target above; an empty third argument is passed over.
                if (kw == "fmove" && step.args.size() >= 3 && !step.args[2].empty() && !knownAnim(step.args[2]))
                    named(set, "anim", step.args[2]);
                if ((kw == "fplayset" || kw == "fplaysettank" || kw == "fplaysetprob") && !step.args.empty()) {
                    // In fplaysetprob every second argument is a set name: for bsit, 50, brest, 50
                    // the loop checks "bsit" and "brest" and steps over the numbers.
                    const size_t stride = kw == "fplaysetprob" ? 2 : 1;
                    for (size_t i = 0; i < step.args.size(); i += stride)
                        if (!step.args[i].empty() && !knownSet(step.args[i]))
                            named(set, "missingSet", step.args[i]);
                }
            }
        }
    }
    // A set counts as there when any of the three tables holds it. A name used by several bands is
    // listed once for each of them.
    for (const auto* list : ambient)
        for (const Animals::Band& band : *list)
            if (!anyMapHolds(band.set))
                append(ambientNotThere, jsonString(band.set));
    if (trail)
        std::fclose(trail);

    std::string body;
    addString(body, "species", name);
    addBool(body, "underwater", type.cunderwater);
    addNumber(body, "depth", type.cdepth);
    addNumber(body, "anims", anims);
    addNumber(body, "sets", sets);
    addNumber(body, "setsNeverStarted", neverStarted);
    addNumber(body, "layered", layered);
    addNumber(body, "badLayers", badLayers);
    // The lists were gathered as finished JSON pieces with commas between them, so they only need
    // their brackets here; an empty list becomes [].
    addMember(body, "missingArt", "[" + missingArt + "]");
    addMember(body, "layers", "[" + layers + "]");
    addMember(body, "stepsNotDone", counts(stepsNotDone));
    addMember(body, "movesNotKnown", counts(movesNotKnown));
    addMember(body, "namedNotThere", "[" + namedNotThere + "]");
    addMember(body, "ambientNotThere", "[" + ambientNotThere + "]");
    return jsonObject(body);
}

// Takes "*" for every species, "*marine" for those with cunderwater set, and otherwise the exact
// species name, case included.
bool speciesMatches(const Animals::Type& type, const std::string& pattern) {
    if (pattern == "*")
        return true;
    if (pattern == "*marine")
        return type.cunderwater;
    return speciesName(type) == pattern;
}

// A request without the step flag fills the queue and returns; each step request then checks the
// name at its front. The queue, results and total live in the Lab object between calls, and a new
// start replaces all three.
void speciesCheck(LabApp& lab, const Json& request) {
    LabAnimalTypeCheckRun& check = lab.animalTypeCheckRun;
    std::vector<std::string>& queue = lab.speciesQueue;
    const std::vector<Animals::Type>& types = lab.world->animals.types;
    // Reads the check's state when it is called, not here, so the same lambda serves both the
    // empty start and the end of a run.
    auto finalEvent = [&] {
        return "{\"t\":\"speciesCheck\",\"want\":" + jsonString(check.want) + ",\"species\":[" + check.results + "]}";
    };
    auto progress = [&](const std::string& name, bool starting, size_t done) {
        return "{\"t\":\"speciesCheckProgress\",\"species\":" + jsonString(name) +
               (starting ? ",\"starting\":true" : "") + ",\"done\":" + std::to_string(done) +
               ",\"of\":" + std::to_string(check.total) + "}";
    };
    if (!flagMember(request, "step")) {
        check.want = stringMember(request, "species");
        queue.clear();
        check.results.clear();
        for (const Animals::Type& type : types)
            if (speciesMatches(type, check.want))
                queue.push_back(speciesName(type));
        check.total = queue.size();
        // With no match there will be no step to send the final event, so it goes out at once with
        // an empty species list.
        if (check.total == 0)
            lab.sendLine(finalEvent());
        return;
    }
    // A step with nothing queued (the app may send one at any time) has nothing to check.
    if (queue.empty())
        return;
    const std::string name = queue.front();
    // The name leaves the queue before its check runs, so a check that throws is not tried again
    // by the next step.
    queue.erase(queue.begin());
    const size_t left = queue.size();
    // A start since the total was taken can leave fewer names than it counts; done never runs below 0.
    const size_t before = check.total > left ? check.total - left - 1 : 0;
    // Sent before the slow work, so the receiver knows which species is being checked. With a
    // total of 5 and 4 left, done is 0 here and 1 in the event after the check.
    lab.sendLine(progress(name, true, before));
    std::string results;
    // The type is looked up again by name, as the queue holds no pointers into the type list. A
    // name no longer found adds no result, and the run goes on.
    for (const Animals::Type& type : types)
        if (speciesName(type) == name)
            results += (results.empty() ? "" : ",") + speciesResult(*lab.resources, type, kSpeciesTrailFile);
    if (!results.empty())
        check.results += (check.results.empty() ? "" : ",") + results;
    lab.sendLine(progress(name, false, check.total > left ? check.total - left : 0));
    if (queue.empty())
        lab.sendLine(finalEvent());
}

void cmdSpeciesCheck(LabApp& lab, const Json& request) {
    // Nothing a check meets (a trail that can't be written, art that fails) leaves the command.
    try {
        speciesCheck(lab, request);
    } catch (const std::exception& e) {
        // The failed species is already off the queue and has added nothing to the results, so a
        // later step carries on with the next name.
        lab.logLine(std::string("speciesCheck failed: ") + e.what());
    }
}

} // namespace labdata

} // namespace kx1
