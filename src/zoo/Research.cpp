/*
 * Builds a tree of branches, categories and programs from configuration files and moves it forward
 * with game time. load must come first: it fills the branches and gives each a current program
 * through pickNext. advance then collects elapsed time into ticks of 3, and on each tick a branch
 * pays for and works on the program that current returns, picking another when it finishes. The
 * current program is held as two indices into the tree, and eligible decides what may be picked.
 * The tree, the tick clock and the random generator together are the state that resetProgress sets
 * back.
 */
#include "zoo/Research.h"

#include "foundation/IniReader.h"
#include "foundation/ItemCatalog.h"
#include "foundation/Settings.h"
#include "zoo/Economy.h"

#include <SDL_log.h>

#include <algorithm>
#include <cmath>
#include <memory>

namespace kx1 {

namespace {

// The position in this array becomes a category's `source`. The base list has to stay first so
// that its branches exist when the expansions' are merged into them.
const char* const kListFiles[3] = {"research.cfg", "researd.cfg", "researe.cfg"};

int number(const IniReader& ini, const char* section, const char* key, const char* def = "0") {
    return kx1::economyInt(trimBlanks(ini.get(section, key, def)).c_str());
}

float decimal(const IniReader& ini, const char* section, const char* key) {
    return kx1::economyFloat(trimBlanks(ini.get(section, key, "0")).c_str());
}

std::string text(const IniReader& ini, const char* section, const char* key) {
    return trimBlanks(ini.get(section, key, ""));
}

// The names of a list value, blanks cut, empty ones left out.
std::vector<std::string> names(const IniReader& ini, const char* section, const char* key) {
    std::vector<std::string> out;
    for (const std::string& item : ini.getList(section, key))
        if (std::string name = trimBlanks(item); !name.empty())
            out.push_back(name);
    return out;
}

// Ids of 0 or below give an empty name, which load's merging of branches treats as a missing text.
std::string textOf(ResourceManager* resources, int id) {
    return id > 0 ? resources->getString(static_cast<uint32_t>(id)) : std::string();
}

// The file's reader; null when the name does not resolve (the manager answers an empty reader for those, which
// would otherwise make empty branches, categories and programs).
std::unique_ptr<IniReader> open(ResourceManager* resources, const std::string& name) {
    if (!resources->exists(name))
        return nullptr;
    return std::unique_ptr<IniReader>(resources->getIniReader(name));
}

// Progress, done and granted are not in the file and keep their starting values. The "name" key
// holds a text id, which serves as the program's id and is also resolved to its name.
ResearchProgram readProgram(ResourceManager* resources, const std::string& file, const IniReader& ini) {
    const char* s = "research";
    ResearchProgram p;
    p.file = file;
    p.id = number(ini, s, "name");
    p.name = textOf(resources, p.id);
    p.icon = text(ini, s, "icon");
    p.entityIcon = text(ini, s, "entityicon");
    p.helpId = number(ini, s, "helpid");
    p.cost = decimal(ini, s, "cost");
    p.order = number(ini, s, "order");
    p.target = number(ini, s, "target");
    p.effect = number(ini, s, "effect");
    p.effectValues[0] = number(ini, s, "effectval1");
    p.effectValues[1] = number(ini, s, "effectval2");
    p.effectValues[2] = number(ini, s, "effectval3");
    return p;
}

} // namespace

Research& Research::instance() {
    static Research research;
    return research;
}

// The lock is held for the whole read, so a second caller waits and then finds the tree loaded.
void Research::load(ResourceManager* resources, bool reload) {
    std::lock_guard<std::mutex> hold(loadMutex_);
    if (reload) {
        branches.clear();
        loaded = false;
    }
    // A reload without resources leaves the tree empty and `loaded` false, so the next call with
    // resources reads it.
    if (loaded || !resources)
        return;
    loaded = true;
    // The catalogue has to exist before the picks at the end of this function, because eligible
    // looks up each program's target in it.
    ItemCatalog::instance()->build(resources, false);

    std::vector<std::pair<std::string, int>> branchFiles;
    for (int list = 0; list < 3; ++list)
        if (auto ini = open(resources, kListFiles[list]))
            for (const std::string& name : names(*ini, "branches", "branch"))
                branchFiles.emplace_back(name, list);

    for (const auto& [file, source] : branchFiles) {
        auto ini = open(resources, file);
        if (!ini)
            continue;
        Branch branch;
        branch.id = number(*ini, "branch", "name");
        branch.file = file;
        branch.name = textOf(resources, branch.id);
        branch.noProgramIcon = text(*ini, "branch", "noprogicon");
        for (const std::string& section : names(*ini, "branch", "funding")) {
            FundingLevel level;
            level.section = section;
            level.name = textOf(resources, number(*ini, section.c_str(), "name"));
            level.cost = decimal(*ini, section.c_str(), "cost");
            level.work = decimal(*ini, section.c_str(), "work");
            branch.fundingLevels.push_back(level);
        }
        for (const std::string& categoryFile : names(*ini, "branch", "category")) {
            auto cat = open(resources, categoryFile);
            if (!cat)
                continue;
            Category category;
            category.id = number(*cat, "category", "name");
            category.file = categoryFile;
            category.name = textOf(resources, category.id);
            category.source = source;
            category.helpId = number(*cat, "category", "helpid");
            for (const std::string& programFile : names(*cat, "category", "program"))
                if (auto program = open(resources, programFile))
                    category.programs.push_back(readProgram(resources, programFile, *program));
            branch.categories.push_back(std::move(category));
        }

        // An expansion adds its categories to the base game's branch of the same name. Branches whose name
        // text is missing are told apart by their text ids, so a game without its texts keeps its branches.
        auto same = std::find_if(branches.rbegin(), branches.rend(), [&](const Branch& b) {
            return b.name == branch.name && (!branch.name.empty() || b.id == branch.id);
        });
        // The search runs backwards, so the latest matching branch receives the categories. Just
        // the categories move over: the added file's funding levels and icon are dropped, and the
        // earlier branch keeps its own.
        if (same != branches.rend())
            for (Category& category : branch.categories)
                same->categories.push_back(std::move(category));
        else
            branches.push_back(std::move(branch));
    }

    // This waits until all merging is over, since `enabled` needs one flag for each category of
    // the finished branch and pickNext must see all of them.
    for (Branch& branch : branches) {
        branch.enabled.assign(branch.categories.size(), true);
        pickNext(branch);
        const ResearchProgram* now = current(branch);
        SDL_Log("[Research] %s: %zu categories, researching %s", branch.name.c_str(), branch.categories.size(),
                now ? now->name.c_str() : "nothing");
    }
}

bool Research::eligible(const Branch& branch, size_t category, const ResearchProgram& program) const {
    if (category < branch.enabled.size() && !branch.enabled[category])
        return false;
    // Written as negated comparisons so that a cost that is not a number is refused as well as one
    // of 0 or less.
    if (program.done || !(program.cost > 0) || !(program.cost > program.progress))
        return false;
    // True when the target is a catalogue item with an unlockAt of 0, that is, one that does not
    // wait for research. An id not in the catalogue leaves it false.
    bool standard = false;
    if (program.target != 0) {
        const ItemCatalog::Item* item = ItemCatalog::instance()->findById(program.target);
        standard = item && item->unlockAt == 0;
    }
    // Effect 0 makes its target available, so it is pointless for an item that already is. Effects
    // 1 and 2 are the opposite case: a target they name must be such a standard item.
    if (program.effect == 0)
        return !standard;
    if (program.effect == 1 || program.effect == 2)
        return program.target == 0 || standard;
    return true;
}

// Takes the first eligible program already begun; otherwise draws at random among the eligible
// ones of the lowest order. With orders 3, 1 and 1, all unstarted, the draw is between the two of
// order 1. With nothing eligible both indices stay at -1.
void Research::pickNext(Branch& branch) {
    branch.currentCategory = -1;
    branch.currentProgram = -1;
    bool any = false;
    int32_t lowest = 0;
    for (size_t c = 0; c < branch.categories.size(); ++c)
        for (size_t p = 0; p < branch.categories[c].programs.size(); ++p) {
            const ResearchProgram& program = branch.categories[c].programs[p];
            if (!eligible(branch, c, program))
                continue;
            if (program.progress > 0) {
                branch.currentCategory = static_cast<int32_t>(c);
                branch.currentProgram = static_cast<int32_t>(p);
                return;
            }
            // `any` marks whether `lowest` holds a real order yet; without it the starting 0 would
            // beat every positive order and leave no candidates.
            lowest = any ? std::min(lowest, program.order) : program.order;
            any = true;
        }
    if (!any)
        return;
    std::vector<std::pair<int32_t, int32_t>> candidates;
    for (size_t c = 0; c < branch.categories.size(); ++c)
        for (size_t p = 0; p < branch.categories[c].programs.size(); ++p) {
            const ResearchProgram& program = branch.categories[c].programs[p];
            if (eligible(branch, c, program) && program.order <= lowest)
                candidates.emplace_back(static_cast<int32_t>(c), static_cast<int32_t>(p));
        }
    // The list cannot be empty here, as the first pass found an eligible program of this order. A
    // number is drawn even for a single candidate, so every such pick moves the sequence on and
    // affects later ones.
    const auto& [c, p] = candidates[rng_() % candidates.size()];
    branch.currentCategory = c;
    branch.currentProgram = p;
}

// Indices are checked against the tree on each call, and null means nothing is being researched.
// The pointer leads into the branch's own vectors, so it must not be kept across a load or
// restore.
ResearchProgram* Research::current(Branch& branch) {
    if (branch.currentCategory < 0 || branch.currentProgram < 0 ||
        static_cast<size_t>(branch.currentCategory) >= branch.categories.size())
        return nullptr;
    Category& category = branch.categories[static_cast<size_t>(branch.currentCategory)];
    if (static_cast<size_t>(branch.currentProgram) >= category.programs.size())
        return nullptr;
    return &category.programs[static_cast<size_t>(branch.currentProgram)];
}

Research::Branch* Research::entry(int index) {
    if (index < 0 || static_cast<size_t>(index) >= branches.size())
        return nullptr;
    return &branches[static_cast<size_t>(index)];
}

Research::StepResult Research::advance(float elapsed, const Pay& pay) {
    StepResult result;
    // An infinite value would keep the loop below from ending, and one that is not a number would
    // stop the clock for good.
    if (std::isfinite(elapsed))
        tickClock += elapsed;
    // Time left over stays in the clock: 7 units from 0 run two ticks and leave 1 for the next
    // call.
    while (tickClock >= 3) {
        tickClock -= 3;
        for (size_t b = 0; b < branches.size(); ++b) {
            Branch& branch = branches[b];
            if (branch.fundingLevels.empty())
                continue;
            const int last = static_cast<int>(branch.fundingLevels.size()) - 1;
            // A funding level outside the list is read as the nearest valid one, without changing
            // the stored value.
            const FundingLevel& level = branch.fundingLevels[size_t(std::clamp(branch.fundingLevel, 0, last))];
            ResearchProgram* program = current(branch);
            const size_t category = static_cast<size_t>(branch.currentCategory);
            // The null test comes first because with no program the category index may be -1,
            // which turns into a huge number. A program whose category was switched off is
            // replaced here, and the branch neither pays nor works on this tick.
            if (!program || category >= branch.enabled.size() || !branch.enabled[category]) {
                pickNext(branch);
                continue;
            }
            // Tested before paying, so a level that yields no work costs nothing.
            if (level.work <= 0)
                continue;
            // A level costing 1200 a month asks for 10 per tick. If the payment is refused, or no
            // pay function is given, the program keeps its progress and waits.
            if (!pay || !pay(static_cast<int>(b), level.cost / 120.0))
                continue;
            // With 600 work a month a tick adds 5, so a program of size 100 takes 20 ticks.
            program->progress += level.work / 120.0f;
            if (program->progress >= program->cost) {
                // Work beyond the program's size is dropped, not carried over to the next one.
                program->progress = program->cost;
                // Must be set before pickNext, which then passes over this program. The pointer in
                // `finished` stays valid because picking changes just the branch's indices.
                program->done = true;
                result.finished.push_back(program);
                pickNext(branch);
                // A branch is reported when its last eligible program finishes, not again on later
                // idle ticks.
                if (!current(branch))
                    result.exhausted.push_back(branch.name);
            }
        }
    }
    return result;
}

void Research::resetProgress() {
    // Seeding comes before the picks, and branches are picked in their stored order, so the same
    // tree gives the same choices after each reset. Funding levels and the `granted` counts are
    // left as they are.
    rng_.seed(kSeed);
    for (Branch& branch : branches) {
        for (Category& category : branch.categories)
            for (ResearchProgram& program : category.programs) {
                program.progress = 0;
                program.done = false;
            }
        branch.enabled.assign(branch.categories.size(), true);
        pickNext(branch);
    }
    tickClock = 0;
}

} // namespace kx1
