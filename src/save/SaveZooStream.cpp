// The own stream of a whole zoo: the header, the books, the game screen's page, research, the map body, piles,
// the units, the view, goals, rotation, shows, the base-game archive, flyers and object extras, the used
// rename names and the item unlocks, with the checks made while decoding and the conversions of older versions.

#include "foundation/ItemCatalog.h"
#include "foundation/ResourceManager.h"
#include "gamescreen/UiGameScreen.h"
#include "save/SaveGame.h"
#include "save/SaveImport.h"
#include "save/SaveStream.h"
#include "save/SaveZoo.h"
#include "world/World.h"
#include "zoo/Goals.h"
#include "zoo/RenameCheats.h"
#include "zoo/Research.h"
#include "zoo/ZooSim.h"

#include <SDL.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <map>

namespace kx1 {

namespace SaveGame {

namespace {

constexpr uint32_t kMany = 1000000;
constexpr uint32_t kSeriesLimit = 1000;
constexpr uint32_t kArchiveLimit = 33554432;
// The game screen's content filter (its state entry 15) and the highest choice it offers (the mods' own).
constexpr int kContentFilter = 15;
constexpr int kHighestFilterChoice = 4;

bool finite(double v) {
    return std::isfinite(v);
}

// The books' series hold whole numbers; the stream carries them as f32.
int32_t wholeOf(float v) {
    return int32_t(std::clamp(double(std::lround(double(v))), double(INT_MIN), double(INT_MAX)));
}

// ---------------------------------------------------------------- encoding

void writeBooks(Writer& w, const ZooSim& sim) {
    w.f64(sim.cash);
    w.f64(sim.rating);
    w.f64(sim.dayOfMonth);
    w.i32(sim.dayCount);
    w.u32(uint32_t(sim.months.size()));
    for (const ZooSim::Month& m : sim.months) {
        w.i32(m.month);
        w.i32(m.year);
        for (double v : m.amounts)
            w.f64(v);
    }
    w.u32(uint32_t(sim.importedMonthLists.size()));
    for (const std::vector<int32_t>& series : sim.importedMonthLists) {
        w.u32(uint32_t(series.size()));
        for (int32_t v : series)
            w.f32(float(v));
    }
    w.u32(uint32_t(sim.importedMonthValues.size()));
    for (int32_t v : sim.importedMonthValues)
        w.f32(float(v));
}

void writeResearch(Writer& w, const Research& research) {
    w.u32(uint32_t(research.branches.size()));
    for (const Research::Branch& b : research.branches) {
        w.i32(b.fundingLevel);
        w.i32(b.currentCategory);
        w.i32(b.currentProgram);
        w.u32(uint32_t(b.categories.size()));
        for (size_t c = 0; c < b.categories.size(); ++c) {
            w.flag(c < b.enabled.size() ? bool(b.enabled[c]) : true);
            const std::vector<ResearchProgram>& programs = b.categories[c].programs;
            w.u32(uint32_t(programs.size()));
            for (const ResearchProgram& p : programs) {
                w.f32(p.progress);
                w.flag(p.done);
            }
        }
    }
}

void writePiles(Writer& w, const Piles& piles) {
    w.u32(uint32_t(piles.piles.size()));
    for (const Piles::Pile& p : piles.piles) {
        w.i32(p.id);
        w.i32(p.kind);
        w.i32(p.exhibit);
        w.f32(p.x);
        w.f32(p.y);
        w.f32(p.amount);
        w.f32(p.initialAmount);
        w.string(p.name);
    }
    w.i32(piles.nextId);
}

// A flyer as the stream holds it: its type name; its point in 1/64 tile, its type's string id, its direction,
// speed and the part of a 1/64 tile it has gone past its point; its launch sound; the seconds until it leaves.
void writeFlyers(Writer& w, const Ambient& ambient) {
    const std::vector<Ambient::FlyerRecord> records = ambient.flyerRecords();
    w.u32(uint32_t(records.size()));
    for (const Ambient::FlyerRecord& r : records) {
        w.string(r.typeName);
        w.i32(r.xi);
        w.i32(r.yi);
        w.i32(r.typeId);
        w.i32(r.direction);
        w.i32(int32_t(std::clamp(std::lround(double(r.speed)), 0L, long(INT_MAX))));
        w.i32(r.offset);
        w.string(r.soundName);
        w.f32(r.timeLeft - r.age);
    }
    w.f64(ambient.clock);
    const std::vector<Ambient::CountRecord> counts = ambient.saveCounts();
    w.u32(uint32_t(counts.size()));
    for (const Ambient::CountRecord& c : counts) {
        w.string(c.typeName);
        // Whole seconds of the flyer clock.
        w.u64(c.lastLaunch > 0 && c.lastLaunch < 1.8e19 ? uint64_t(c.lastLaunch) : 0);
    }
    w.flag(ambient.christmasDone);
    w.flag(ambient.septemberDone);
}

// The rubble list and value that a placed object took over from a base-game entity.
void writeObjectExtras(Writer& w, const PlacedObjects& objects) {
    uint32_t n = 0;
    for (const PlacedObjects::Object& o : objects.objects)
        n += !o.entityList.empty() || o.entityWord != 0;
    w.u32(n);
    for (const PlacedObjects::Object& o : objects.objects) {
        if (o.entityList.empty() && o.entityWord == 0)
            continue;
        w.i32(o.id);
        w.i32(o.entityWord);
        w.u32(uint32_t(o.entityList.size()));
        for (int v : o.entityList)
            w.f32(float(v));
    }
}

void writeUnlocks(Writer& w) {
    const ItemCatalog* catalog = ItemCatalog::instance();
    std::map<std::string, bool> flags;
    for (const ItemCatalog::Item& item : catalog->items)
        flags.emplace(item.file, catalog->unlockState(item));
    w.u32(uint32_t(flags.size()));
    for (const auto& [name, on] : flags) {
        w.string(name);
        w.flag(on);
    }
}

// ---------------------------------------------------------------- decoding

bool readBooks(Reader& r, ZooSim& sim, uint32_t version) {
    sim.cash = r.f64();
    sim.rating = r.f64();
    sim.dayOfMonth = r.f64();
    sim.dayCount = r.i32();
    if (r.failed || !finite(sim.cash) || !finite(sim.rating) || !finite(sim.dayOfMonth))
        return false;
    const uint32_t count = r.count(10000, 112);
    sim.months.clear();
    for (uint32_t i = 0; i < count && !r.failed; ++i) {
        ZooSim::Month m;
        const uint32_t month = r.u32(), year = r.u32();
        const std::array<double, 12> ledger = r.block();
        std::copy(ledger.begin(), ledger.end(), m.amounts);
        m.amounts[ZooSim::ratingSlot] = r.f64();
        if (version >= 19)
            m.amounts[13] = r.f64();
        if (r.failed || month > 11 || year < 1 || year > 9999 ||
            !std::all_of(std::begin(m.amounts), std::end(m.amounts), finite))
            return false;
        m.month = int(month);
        m.year = int(year);
        sim.months.push_back(m);
    }
    sim.importedMonthLists.clear();
    sim.importedMonthValues.clear();
    auto series = [&r](std::vector<int32_t>& out) {
        const uint32_t length = r.u32();
        if (r.failed || length > kSeriesLimit || uint64_t(length) * 4 > r.remaining())
            return false;
        for (uint32_t i = 0; i < length; ++i) {
            const float v = r.f32();
            if (!std::isfinite(v))
                return false;
            out.push_back(wholeOf(v));
        }
        return !r.failed;
    };
    if (version >= 12) {
        const uint32_t lists = r.u32();
        if (r.failed || lists > kSeriesLimit)
            return false;
        for (uint32_t i = 0; i < lists; ++i)
            if (!series(sim.importedMonthLists.emplace_back()))
                return false;
        if (!series(sim.importedMonthValues))
            return false;
    }
    sim.changed = true;
    return !r.failed;
}

// What section 3 gives the game screen, handed to it once the whole stream has been read.
struct ScreenState {
    std::string name;
    double admission = 0;
    int32_t value = 0;
};

bool readScreen(Reader& r, ScreenState& out) {
    out.name = r.string();
    out.admission = r.f64();
    out.value = r.i32();
    return !r.failed && finite(out.admission);
}

void installScreen(const ScreenState& state, UiGameScreen& screen, const ZooSim& sim) {
    UiGameScreen::ScenarioPage page = screen.scenarioPage();
    page.name = state.name;
    page.admission = std::clamp(state.admission, 0.0, 100.0);
    page.cash = std::trunc(sim.cash);
    screen.setScenarioPage(page);
    screen.setFilter(kContentFilter, state.value >= 0 && state.value <= kHighestFilterChoice ? state.value : 0);
}

// Into a copy of the running tree's branches, which the caller installs once the whole stream has been read.
// Counts have no limit beyond the bytes their entries need (a branch 16, a category 5, or 4 before its flag, a
// project 5).
bool readResearch(Reader& r, std::vector<Research::Branch>& tree, uint32_t version) {
    const uint32_t branches = r.count(UINT32_MAX, 16);
    for (uint32_t b = 0; b < branches && !r.failed; ++b) {
        Research::Branch scratch;
        Research::Branch& branch = b < tree.size() ? tree[b] : scratch;
        branch.fundingLevel = r.i32();
        branch.currentCategory = r.i32();
        branch.currentProgram = r.i32();
        const uint32_t categories = r.count(UINT32_MAX, version >= 12 ? 5 : 4);
        for (uint32_t c = 0; c < categories && !r.failed; ++c) {
            bool flag = true;
            if (version >= 12)
                r.flag(flag);
            const bool known = c < branch.categories.size();
            if (known && !r.failed) {
                if (branch.enabled.size() <= c)
                    branch.enabled.resize(branch.categories.size(), true);
                branch.enabled[c] = flag;
            }
            const uint32_t programs = r.count(UINT32_MAX, 5);
            for (uint32_t p = 0; p < programs && !r.failed; ++p) {
                const float progress = version >= 3 ? r.f32() : float(r.i32());
                bool done = false;
                r.flag(done);
                if (r.failed)
                    break;
                // A progress that is not a number would stop the branch for good.
                if (!std::isfinite(progress))
                    return false;
                if (known && p < branch.categories[c].programs.size()) {
                    ResearchProgram& program = branch.categories[c].programs[p];
                    program.progress = progress;
                    program.done = done;
                }
            }
        }
    }
    return !r.failed;
}

bool readPiles(Reader& r, World& world, uint32_t version) {
    const ResourceManager* resources = world.resources;
    world.piles.piles.clear();
    const uint32_t count = r.count(kMany, 1);
    for (uint32_t i = 0; i < count && !r.failed; ++i) {
        Piles::Pile p;
        p.id = r.i32();
        p.kind = r.i32();
        p.exhibit = r.i32();
        r.f32(p.x);
        r.f32(p.y);
        r.f32(p.amount);
        r.f32(p.initialAmount);
        p.name = r.string();
        if (r.failed)
            break;
        if (!std::isfinite(p.x) || !std::isfinite(p.y) || !std::isfinite(p.amount) || !std::isfinite(p.initialAmount))
            return false;
        // A pile off the map (a damaged record) lies on its nearest edge, where tile lookups can find it.
        p.x = std::clamp(p.x, 0.0f, float(world.map.width));
        p.y = std::clamp(p.y, 0.0f, float(world.map.height));
        if (p.kind == Piles::Food) {
            if (version <= 12 && p.name == "grass" && !(resources && resources->exists(foodItemPath("grass"))))
                p.name = "graschow";
            // The generic food of older versions is renamed once the keepers' foods are known.
            if (!(version <= 12 && p.name == "food") && !r.require(resources, foodItemPath(p.name)))
                break;
        }
        world.piles.piles.push_back(std::move(p));
    }
    world.piles.nextId = r.i32();
    return !r.failed;
}

// The saved form of a flyer back as the flyer manager's record: the point moved on along its direction by the
// stored part of a 1/64 tile (the middle of that part, so that writing it again gives the same numbers).
Ambient::FlyerRecord flyerFrom(const std::string& type, const int32_t (&v)[6], const std::string& sound,
                               float secondsLeft) {
    Ambient::FlyerRecord r;
    r.typeName = type;
    r.xi = v[0];
    r.yi = v[1];
    r.typeId = v[2];
    r.direction = ((v[3] % 8) + 8) % 8;
    r.speed = float(v[4]);
    r.offset = std::clamp(v[5], 0, 999);
    const int sx = Ambient::stepX[r.direction], sy = Ambient::stepY[r.direction];
    const double along = (r.offset + 0.5) / 1000.0;
    r.x = float((double(r.xi) + sx * along) / 64.0);
    r.y = float((double(r.yi) + sy * along) / 64.0);
    r.vx = float(sx * double(r.speed) / 64.0);
    r.vy = float(sy * double(r.speed) / 64.0);
    r.age = 0;
    r.timeLeft = secondsLeft;
    r.soundName = sound;
    return r;
}

bool readFlyers(Reader& r, Ambient& ambient) {
    std::vector<Ambient::FlyerRecord> records;
    const uint32_t count = r.count(100000, 8);
    for (uint32_t i = 0; i < count && !r.failed; ++i) {
        const std::string type = r.string();
        int32_t v[6];
        for (int32_t& x : v)
            x = r.i32();
        const std::string sound = r.string();
        const float left = r.f32();
        if (!r.failed)
            records.push_back(flyerFrom(type, v, sound, left));
    }
    const double clock = r.f64();
    std::vector<Ambient::CountRecord> counts;
    const uint32_t launches = r.count(10000, 12);
    for (uint32_t i = 0; i < launches && !r.failed; ++i) {
        std::string name = r.string();
        const uint64_t last = r.u64();
        if (!r.failed)
            counts.push_back({std::move(name), double(last)});
    }
    bool christmas = false, september = false;
    r.flag(christmas);
    r.flag(september);
    if (r.failed)
        return false;
    ambient.restore(records);
    ambient.clock = finite(clock) ? clock : 0;
    ambient.restoreCounts(counts);
    ambient.christmasDone = christmas;
    ambient.septemberDone = september;
    return true;
}

bool readObjectExtras(Reader& r, PlacedObjects& objects) {
    const uint32_t count = r.u32();
    if (r.failed || count > kMany || count > r.remaining() / 12) {
        r.failed = true;
        return false;
    }
    std::map<int32_t, PlacedObjects::Object*> byId;
    for (PlacedObjects::Object& o : objects.objects)
        byId.emplace(o.id, &o);
    for (uint32_t i = 0; i < count && !r.failed; ++i) {
        const int32_t id = r.i32();
        const int32_t value = r.i32();
        const uint32_t n = r.u32();
        if (r.failed || n > 100000 || n > r.remaining() / 4) {
            r.failed = true;
            return false;
        }
        std::vector<int> list;
        list.reserve(n);
        for (uint32_t k = 0; k < n; ++k) {
            const float f = r.f32();
            list.push_back(std::isfinite(f) ? wholeOf(f) : 0);
        }
        auto it = byId.find(id);
        if (it != byId.end()) {
            it->second->entityWord = value;
            it->second->entityList = std::move(list);
        }
    }
    return !r.failed;
}

// Step 19: the generic "food" of versions 12 and older becomes the food a keeper brings to the pile's exhibit.
bool migrateGenericFood(Reader& r, World& world) {
    for (Piles::Pile& p : world.piles.piles) {
        if (p.kind != Piles::Food || p.name != "food")
            continue;
        bool carnivore = false;
        const std::string food = world.staff.foodFor(p.exhibit, world.fences, carnivore);
        if (!r.require(world.resources, foodItemPath(food)))
            return false;
        p.name = food;
        SDL_Log("[Save] migrated legacy generic food to %s", food.c_str());
    }
    return true;
}

// What a load writes beyond the world and books: the game screen's page, the running research, the goals and the
// program-wide zoom. It is read aside and installed only when the whole stream has been read, so that a refused
// load leaves all of them as they were.
struct ProgramState {
    ScreenState screen;
    std::vector<Research::Branch> research;
    bool goalsRead = false;
    std::vector<int32_t> goalStates, goalValues;
    bool zoomRead = false;
    float zoom = 1;
};

void install(const ProgramState& state, UiGameScreen* screen, const ZooSim& sim) {
    if (screen)
        installScreen(state.screen, *screen, sim);
    Research::instance().branches = state.research;
    if (Goals* goals = activeGoals; goals && state.goalsRead) {
        goals->collected.clear();
        goals->restore(state.goalStates);
        goals->collected = state.goalValues;
        if (screen) {
            screen->awardsWon = state.goalValues;
            screen->awardsShown = -1;
        }
    }
    if (state.zoomRead)
        programZoom() = state.zoom;
}

// The decode's steps after the header, in order; false at the first failure.
bool decodeSections(Reader& r, uint32_t version, World& world, ZooSim& sim, ProgramState& state) {
    // 3. Books. 4. The game screen's page and research.
    state.research = Research::instance().branches;
    if (!readBooks(r, sim, version) || !readScreen(r, state.screen) || !readResearch(r, state.research, version))
        return false;

    // 5. The map body, then 6. the filters installed before their day numbers were stored.
    if (!readMapBody(r, world, version))
        return false;
    for (Fences::Filter& f : world.fences.filters) {
        if (f.placedDay > -1e300)
            continue;
        const double day = sim.ledgerMonthDay(f.placedDay, f.placedMonth);
        f.placedDay = f.servicedDay = day;
        f.monthNumber = std::max(1, monthsBetween(day, sim.dayClock()));
    }

    // 7. Piles. 8 to 10. The units with their trailers, the guest clock and the world clock.
    if (!readPiles(r, world, version) || !readUnits(r, world, version))
        return false;

    // 11. The view and the goals.
    const int32_t camX = r.i32(), camY = r.i32();
    const float zoom = r.f32();
    if (r.failed)
        return false;
    auto putView = [&] {
        world.renderer.camX = camX;
        world.renderer.camY = camY;
        // The saved camera wins over the view the map file stores, which the first frame would otherwise apply.
        world.renderer.storedViewPending = false;
        // The world's steps copy the program-wide zoom into the view; a zoom the view cannot show is left out.
        if (std::isfinite(zoom) && zoom > 0) {
            world.renderer.zoom = std::clamp(zoom, 0.5f, 2.0f);
            state.zoomRead = true;
            state.zoom = world.renderer.zoom;
        }
    };
    putView();
    if (version >= 2) {
        std::vector<int32_t> states;
        const uint32_t n = r.u32();
        if (r.failed || n >= 10000 || uint64_t(n) * 4 > r.remaining())
            return false;
        for (uint32_t i = 0; i < n; ++i)
            states.push_back(r.i32());
        std::vector<int32_t> values;
        const uint32_t m = r.u32();
        if (r.failed || m >= 1000 || uint64_t(m) * 4 > r.remaining())
            return false;
        for (uint32_t i = 0; i < m; ++i) {
            const float v = r.f32();
            if (!std::isfinite(v))
                return false;
            values.push_back(wholeOf(v));
        }
        if (r.failed)
            return false;
        state.goalsRead = true;
        state.goalStates = std::move(states);
        state.goalValues = std::move(values);
    }

    // 12. Rotation: turning moves the camera, so the stored view is put back after it.
    if (version >= 6) {
        const uint32_t rotation = r.u32();
        if (r.failed)
            return false;
        if (rotation <= 3) {
            world.rotateView(int((rotation - uint32_t(world.renderer.rotation) + 4) % 4));
            putView();
        }
    }

    // 13. Shows.
    if (version < 10) {
        world.shows.clear();
        world.shows.refresh();
    } else {
        const std::string block = r.string();
        if (r.failed || !world.shows.read(block))
            return false;
    }

    // 14. The base-game archive the zoo came from.
    if (version >= 13) {
        const uint32_t length = r.u32();
        if (r.failed || length > kArchiveLimit || length > r.remaining())
            return false;
        const int32_t unitValue = world.reader.guestUnitValue;
        ZooReader fresh;
        fresh.guestUnitValue = unitValue;
        if (length > 0) {
            const std::vector<uint8_t> archive = r.bytes(length);
            if (!fresh.read({archive.data(), archive.size()}) || !fresh.exact)
                return false;
        }
        world.reader = std::move(fresh);
    }

    // 15. Flyers and the placed objects' extras.
    if (version >= 21 && (!readFlyers(r, world.ambient) || !readObjectExtras(r, world.objects)))
        return false;

    // 16. The rename names whose one-time bonus was given.
    if (version >= 25) {
        const uint32_t n = r.count(100000, 4);
        std::vector<std::string> names;
        for (uint32_t i = 0; i < n && !r.failed; ++i)
            names.push_back(r.string());
        if (r.failed)
            return false;
        world.reader.cheatNames = std::move(names);
    }

    // 17. Item unlocks, left for the caller to apply after a successful load (the table was emptied when the
    // load began).
    PendingUnlocks& pending = pendingUnlocks();
    if (version >= 27) {
        const uint32_t n = r.count(100000, 5);
        for (uint32_t i = 0; i < n && !r.failed; ++i) {
            std::string name = r.string();
            bool on = false;
            r.flag(on);
            if (!r.failed)
                pending.flags[std::move(name)] = on;
        }
        if (r.failed)
            return false;
        pending.present = true;
    }

    // 17b. Whether the zoo was saved paused; the world itself is loaded running.
    if (version >= 32) {
        bool paused = false;
        r.flag(paused);
        if (r.failed)
            return false;
        savedPaused() = paused;
    }

    // 18. The scenario's flyers and the guests' entrance.
    loadScenarioAmbients(world);
    world.guests.entranceX = world.guests.entranceY = -1;
    world.findEntrance();

    // 19. The generic food of older versions.
    if (version <= 12 && !migrateGenericFood(r, world))
        return false;

    // 20. The exhibits' animal counts and the occupancy index.
    for (Fences::Exhibit& e : world.fences.exhibits) {
        e.animalCount = world.animals.countIn(e.id);
        e.dinosaurCount = world.animals.countDinosaurs(e.id);
    }
    world.rebuildIndex();
    return !r.failed;
}

} // namespace

PendingUnlocks& pendingUnlocks() {
    static PendingUnlocks table;
    return table;
}

int applyPendingUnlocks(ItemCatalog& catalog) {
    const PendingUnlocks& pending = pendingUnlocks();
    if (!pending.present)
        return 0;
    int changed = 0;
    for (const auto& [name, on] : pending.flags)
        if (const ItemCatalog::Item* item = catalog.find(name))
            changed += catalog.setUnlocked(*item, on);
    return changed;
}

bool& savedPaused() {
    static bool paused = false;
    return paused;
}

std::vector<uint8_t> zooStream(World& world, ZooSim& sim, UiGameScreen& screen, const std::string& scenario,
                               bool withView) {
    Writer w;
    w.u32(streamMagic);
    w.u32(streamVersion);
    w.string(scenario);
    writeBooks(w, sim);
    const UiGameScreen::ScenarioPage page = screen.scenarioPage();
    w.string(page.name);
    w.f64(page.admission);
    w.i32(screen.filterChoice(kContentFilter));
    writeResearch(w, Research::instance());
    writeMapBody(w.bytes, world);
    writePiles(w, world.piles);
    writeUnits(w.bytes, world);
    w.i32(withView ? world.renderer.camX : 0);
    w.i32(withView ? world.renderer.camY : 0);
    w.f32(withView ? world.renderer.zoom : 0);
    const Goals* goals = activeGoals;
    w.u32(goals ? uint32_t(goals->goalList.size()) : 0);
    if (goals)
        for (const Goals::Goal& g : goals->goalList)
            w.i32(g.state);
    w.u32(goals ? uint32_t(goals->collected.size()) : 0);
    if (goals)
        for (int32_t id : goals->collected)
            w.f32(float(id));
    w.u32(withView ? uint32_t(world.renderer.rotation) : 0);
    w.string(world.shows.write(true));
    const std::vector<uint8_t>& archive = world.reader.archive;
    w.u32(uint32_t(archive.size()));
    w.bytes.insert(w.bytes.end(), archive.begin(), archive.end());
    writeFlyers(w, world.ambient);
    writeObjectExtras(w, world.objects);
    const std::set<std::string>& used = RenameCheats::usedOnce();
    w.u32(uint32_t(used.size()));
    for (const std::string& name : used)
        w.string(name);
    writeUnlocks(w);
    w.flag(withView && world.paused);
    return std::move(w.bytes);
}

bool decodeZoo(const std::vector<uint8_t>& bytes, World& world, ZooSim* sim, UiGameScreen* screen) {
    // Restored names must not set off the rename cheats.
    RenameCheats::Suspend suspend;
    Reader r(bytes);
    const uint32_t magic = r.u32();
    const uint32_t version = r.u32();
    if (r.failed || magic != streamMagic || version < 1 || version > streamVersion)
        return false;
    // Whatever ends the decode from here, the unlocks and the pause of an earlier load are gone.
    pendingUnlocks() = PendingUnlocks{};
    savedPaused() = false;
    r.string();
    if (r.failed)
        return false;
    ZooSim scratch;
    ZooSim& books = sim ? *sim : scratch;
    ProgramState state;
    if (decodeSections(r, version, world, books, state) && !r.failed) {
        install(state, screen, books);
        return true;
    }
    pendingUnlocks() = PendingUnlocks{};
    savedPaused() = false;
    return false;
}

} // namespace SaveGame

} // namespace kx1
