// The running zoo written as a base-game saved-zoo archive: a decoded base archive (the world's own, or the
// marine template) is taken as the working model, its entity list, habitats, map and game state are rebuilt
// from the zoo, and the archive encoder writes the result. The file form is written through a temporary file.

#include "save/SaveExport.h"

#include "animals/Animals.h"
#include "foundation/ResourceManager.h"
#include "gamescreen/UiGameScreen.h"
#include "save/SaveGame.h"
#include "save/SaveOriginalTexts.h"
#include "world/World.h"
#include "zoo/Celebrations.h"
#include "zoo/RenameCheats.h"
#include "zoo/ZooSim.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <limits>
#include <memory>

namespace kx1 {

namespace SaveGame {

namespace {

constexpr const char* kTemplate = "maps/sm_aqua.zoo";
constexpr const char* kTemplateUnavailable = "The export template is unavailable.";
constexpr const char* kTemplateInvalid = "The export template is invalid.";
constexpr const char* kTemplateIncomplete = "The original map template cannot be read completely.";
constexpr const char* kTooOld = "Export of original formats before version 70 is not supported yet.";
constexpr const char* kNoIdLeft = "The zoo has more entities than the original format can number.";
constexpr const char* kSlope = "An elevation cannot be represented by the original slope format.";
constexpr int64_t kLargestId = std::numeric_limits<int32_t>::max();

// The base game's id of an entity: its 32 bits as a signed number; 0 and below are no ids.
int64_t idOf(uint32_t stored) {
    return int64_t(int32_t(stored));
}

// The template's bytes decoded into `into`; false with nothing read when there are none.
bool readTemplate(ResourceManager* resources, ZooReader& into, bool& decoded) {
    decoded = false;
    int size = 0;
    char* bytes = resources ? resources->readFile(kTemplate, &size) : nullptr;
    std::unique_ptr<char, decltype(&std::free)> owned(bytes, &std::free);
    if (!bytes || size < 1)
        return false;
    ZooReader fresh;
    fresh.guestUnitValue = into.guestUnitValue;
    decoded = fresh.read({reinterpret_cast<const uint8_t*>(bytes), uint64_t(size)}) && fresh.exact;
    if (decoded)
        into = std::move(fresh);
    return true;
}

// The exhibits that the archive receives: those with tiles.
bool anyExhibit(const World& world, bool (*what)(const Fences::Exhibit&)) {
    return std::any_of(world.fences.exhibits.begin(), world.fences.exhibits.end(),
                       [&](const Fences::Exhibit& e) { return !e.tiles.empty() && what(e); });
}

// Steps 1 to 5: the base archive the model starts from.
bool chooseBase(Export& ex) {
    ex.model = ex.world.reader;
    ex.worldExact = ex.world.reader.exact && !ex.world.reader.archive.empty();
    ex.ownBase = true;
    if (ex.model.archive.empty()) {
        bool decoded = false;
        if (!readTemplate(ex.resources, ex.model, decoded))
            return ex.fail(kTemplateUnavailable);
        if (!decoded)
            return ex.fail(kTemplateIncomplete);
        ex.ownBase = false;
    }
    if (ex.model.version <= 69)
        return ex.fail(kTooOld);
    const bool tanks = anyExhibit(ex.world, [](const Fences::Exhibit& e) { return e.isTank; });
    const bool showTanks = anyExhibit(ex.world, [](const Fences::Exhibit& e) { return e.isShowTank; });
    if ((tanks && ex.model.version < 100) || (showTanks && ex.model.version < 103)) {
        ZooReader marine;
        marine.guestUnitValue = ex.model.guestUnitValue;
        bool decoded = false;
        if (!readTemplate(ex.resources, marine, decoded))
            return ex.fail(kTemplateUnavailable);
        // A template that cannot hold the show tank that sent the export to it is no better than the base.
        if (!decoded || marine.version < 100 || (showTanks && marine.version < 103))
            return ex.fail(kTemplateInvalid);
        ex.model = std::move(marine);
        ex.ownBase = false;
    }
    return true;
}

// Step 35: the header's books and the game screen's two values; the world clock.
void exportHeader(Export& ex) {
    ZooReader& m = ex.model;
    m.cash = std::isfinite(ex.sim.cash) ? float(ex.sim.cash) : 0.0f;
    const double rating = std::isfinite(ex.sim.rating) ? std::clamp(ex.sim.rating, 0.0, 100.0) : 0.0;
    m.booksWord = uint32_t(std::lround(rating));
    if (ex.screen) {
        const double admission = ex.screen->scenarioPage().admission;
        if (std::isfinite(admission))
            m.statusValue = float(admission);
        const int panel = ex.screen->filterChoice(15);
        m.headerWord = panel == 4 ? 0 : panel;
    }
    if (std::isfinite(ex.world.ambient.clock) && ex.world.ambient.clock >= 0)
        m.worldClock = ex.world.ambient.clock;
}

// Flushes the folder that holds the path, so that a rename into it survives a power loss.
void syncFolder(const std::filesystem::path& path) {
    const std::filesystem::path folder = path.has_parent_path() ? path.parent_path() : std::filesystem::path(".");
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return;
    ::fsync(fd);
    ::close(fd);
}

} // namespace

int64_t daysSince1601(int64_t year, int64_t month, int64_t day) {
    year -= month <= 2;
    const int64_t era = (year >= 0 ? year : year - 399) / 400;
    const int64_t yoe = year - era * 400;
    const int64_t doy = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
    const int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + doe - 584694;
}

int32_t scaledPosition(double value, double scale) {
    const double v = value * scale;
    if (!std::isfinite(v))
        return 0;
    return int32_t(std::llround(std::clamp(v, -2147483648.0, 2147483647.0)));
}

uint8_t facingOf(double dx, double dy) {
    if (!std::isfinite(dx) || !std::isfinite(dy) || (dx == 0 && dy == 0))
        return 0;
    const double n = std::round(std::atan2(dx, 0.0 - dy) * 4.0 / 3.14159265358979323846);
    return uint8_t(((int(n) % 8) + 8) % 8);
}

uint64_t dayTicks(double day) {
    if (!std::isfinite(day))
        return 0;
    const long double offset = std::clamp<long double>((long double)day * kTicksPerDay, -9.0e18L, 9.0e18L);
    const int64_t ticks = std::llroundl(offset);
    if (ticks < 0)
        return uint64_t(-ticks) >= kOriginalEpoch ? 0 : kOriginalEpoch - uint64_t(-ticks);
    return kOriginalEpoch + uint64_t(ticks);
}

Export::Export(World& world, ZooSim& sim, UiGameScreen* screen)
    : world(world), sim(sim), screen(screen), resources(world.resources) {}

bool Export::available(const std::string& name) {
    auto it = availability_.find(name);
    if (it != availability_.end())
        return it->second;
    const bool yes = resources && !name.empty() && resources->inBaseGame(name);
    availability_.emplace(name, yes);
    return yes;
}

bool Export::fail(const char* sentence) {
    if (error.empty())
        error = sentence;
    return false;
}

void Export::collectBaseIds() {
    int64_t highest = 0;
    for (const ZooReader::Entity& e : base)
        if (const int64_t id = idOf(e.id); id > 0) {
            baseIds_.insert(id);
            highest = std::max(highest, id);
        }
    // The reader keeps no stored next id: the count starts above every id of the base.
    next_ = std::max<int64_t>(1, highest + 1);

    takeOver = world.reader.exact && model.version == world.reader.version;
    if (!takeOver)
        return;
    for (const ZooReader::Entity& e : world.reader.entities) {
        if (!e.decoded)
            continue;
        if (const int64_t id = idOf(e.id); id > 0)
            worldEntities_.emplace(std::pair(e.className, id), &e);
        records_[{e.className, e.typeName, e.itemName, e.x, e.y}].push_back(e.id);
    }
}

bool Export::give(int64_t id, uint32_t& out) {
    given_.insert(id);
    out = uint32_t(id);
    return true;
}

bool Export::unitId(int64_t engineId, bool carriesPayload, uint32_t& id) {
    // 0 and -1 are no ids in the base game; a unit without a usable id takes the next free one.
    if (engineId >= 1 && engineId <= kLargestId && !given_.count(engineId) &&
        (carriesPayload || !baseIds_.count(engineId)))
        return give(engineId, id);
    while (given_.count(next_))
        ++next_;
    if (next_ > kLargestId)
        return fail(kNoIdLeft);
    give(next_, id);
    ++next_;
    return true;
}

bool Export::recordId(const ZooReader::Entity& record, uint32_t& id) {
    // The same record of the world's own archive keeps its id, so that exporting a zoo twice numbers it alike.
    auto it = records_.find({record.className, record.typeName, record.itemName, record.x, record.y});
    if (it != records_.end())
        for (uint32_t stored : it->second)
            if (const int64_t wanted = idOf(stored); wanted > 0 && !given_.count(wanted))
                return give(wanted, id);
    return unitId(0, false, id);
}

ZooReader::Entity Export::startEntity(const std::string& className, int64_t engineId, bool& takenOver) {
    takenOver = false;
    if (takeOver && engineId > 0)
        if (auto it = worldEntities_.find({className, engineId}); it != worldEntities_.end()) {
            takenOver = true;
            ZooReader::Entity e = *it->second;
            e.tail.clear();
            return e;
        }
    ZooReader::Entity e;
    e.className = className;
    e.decoded = true;
    return e;
}

int32_t Export::groundZ(double x, double y, double lift) const {
    return scaledPosition(double(Animals::groundHeight(world.map, x, y)) + lift, 16.0);
}

uint64_t Export::agoTicks(double elapsed) const {
    if (!std::isfinite(elapsed))
        return 0;
    const long double back = std::clamp<long double>((long double)elapsed / 12.0L * kTicksPerDay, -9.0e18L, 9.0e18L);
    const int64_t ticks = std::llroundl(back);
    if (ticks >= 0)
        return uint64_t(ticks) >= date.ticks ? 0 : date.ticks - uint64_t(ticks);
    return date.ticks + uint64_t(-ticks);
}

void Export::place(ZooReader::Entity& e, double x, double y, double lift) const {
    e.x = scaledPosition(x, 64.0);
    e.y = scaledPosition(y, 64.0);
    e.z = groundZ(x, y, lift);
}

bool exportGround(Export& ex) {
    const WorldMap& map = ex.world.map;
    ZooReader& m = ex.model;
    m.width = map.width;
    m.height = map.height;
    // The gate tile: the guests' entrance, else the base's, inside the map.
    int gx = m.viewX, gy = m.viewY;
    if (ex.world.guests.entranceX >= 0 && ex.world.guests.entranceY >= 0) {
        gx = ex.world.guests.entranceX;
        gy = ex.world.guests.entranceY;
    }
    m.viewX = std::clamp(gx, 0, std::max(map.width - 1, 0));
    m.viewY = std::clamp(gy, 0, std::max(map.height - 1, 0));

    const WorldRenderer& view = ex.world.renderer;
    const float zoom = view.effectiveZoom();
    const int code = zoom < 0.75f ? -2 : zoom > 1.5f ? 2 : 0;
    const double scale = code == -2 ? 0.5 : code == 2 ? 2.0 : 1.0;
    const int rotation = ((view.rotation % 4) + 4) % 4;
    const double w = map.width, h = map.height;
    const double offsetX[4] = {w, h - w, -h, 0};
    const double offsetY[4] = {-w, -(w + h), -h, 0};
    m.savedView[0] = code;
    m.savedView[1] = (-rotation) & 3;
    m.savedView[2] = int32_t(std::lround((offsetX[rotation] * 32 - view.camX) * scale - view.halfWidth));
    m.savedView[3] = int32_t(std::lround((offsetY[rotation] * 16 - view.camY) * scale - view.halfHeight));

    m.tiles.assign(size_t(std::max(map.width, 0)) * size_t(std::max(map.height, 0)), {});
    size_t i = 0;
    for (int y = 0; y < map.height; ++y)
        for (int x = 0; x < map.width; ++x, ++i) {
            const WorldMap::Tile& t = *map.tile(x, y);
            const int32_t low = *std::min_element(t.corner.begin(), t.corner.end());
            uint8_t slope = 0;
            const int order[4] = {0, 3, 2, 1};
            for (int k = 0; k < 4; ++k) {
                const int64_t rise = int64_t(t.corner[size_t(order[k])]) - low;
                if (rise > 3)
                    return ex.fail(kSlope);
                slope = uint8_t(slope | (rise << (2 * k)));
            }
            ZooReader::Tile& out = m.tiles[i];
            out.height = t.height;
            out.slope = slope;
            out.terrain = t.terrain < ZooReader::terrainTypes ? t.terrain : 0;
            out.edges = t.edges;
        }
    return true;
}

void filterThoughts(ZooReader& model) {
    std::set<uint32_t> ids;
    for (const ZooReader::Entity& e : model.entities)
        if (e.id != 0)
            ids.insert(e.id);
    std::set<std::pair<int32_t, int32_t>> habitats;
    for (const ZooReader::Habitat& h : model.habitats)
        habitats.insert({h.tileX, h.tileY});
    std::erase_if(model.thoughts, [&](const ZooReader::Thought& t) {
        const uint32_t owner = t.words[1], subject = t.words[2];
        const int32_t hx = int32_t(t.words[3]), hy = int32_t(t.words[4]);
        return (owner != 0 && !ids.count(owner)) || (subject != 0 && !ids.count(subject)) ||
               (hx >= 0 && hy >= 0 && !habitats.count({hx, hy}));
    });
}

bool writeOriginal(World& world, ZooSim& sim, UiGameScreen* screen, std::vector<uint8_t>& out, std::string& error) {
    out.clear();
    error.clear();
    Export ex(world, sim, screen);
    if (!chooseBase(ex)) {
        error = ex.error;
        return false;
    }
    // A fresh guest's path cost in the base game's format is the guests' cost off the paths.
    ex.model.guestUnitValue = world.guests.nonPathCost;
    for (const Animals::Type& t : world.animals.types)
        ex.nameIds.push_back(ex.resources ? typeNameId(*ex.resources, t) : 0);
    for (const Fences::Exhibit& e : world.fences.exhibits)
        if (!e.tiles.empty())
            ex.exhibitNumbers.emplace(e.id, int(ex.exhibitNumbers.size()));
    ex.base = std::move(ex.model.entities);
    ex.model.entities.clear();
    ex.baseHabitats = ex.model.habitats;
    ex.collectBaseIds();
    exportDate(ex);
    // A show's next start counts on the clock the file is saved with: the running zoo's, as the header writes it.
    const double clock =
        std::isfinite(world.ambient.clock) && world.ambient.clock >= 0 ? world.ambient.clock : ex.model.worldClock;
    ex.baseShowClock = clock >= 0 ? std::floor(clock) : 0;

    const bool built = exportObjects(ex) && exportPaths(ex) && exportFences(ex) && exportFilters(ex) &&
                       exportPiles(ex) && exportGround(ex) && exportUnits(ex) && exportFlyers(ex) && exportHabitats(ex);
    if (!built) {
        error = ex.error;
        return false;
    }
    exportHeader(ex);
    exportResearchAndGoals(ex);
    const std::set<std::string>& used = RenameCheats::usedOnce();
    ex.model.cheatNames.assign(used.begin(), used.end());
    if (!exportBooks(ex)) {
        error = ex.error;
        return false;
    }
    filterThoughts(ex.model);
    std::vector<uint8_t> bytes;
    if (!ex.model.encode(bytes, error))
        return false;
    out = std::move(bytes);
    error.clear();
    return true;
}

bool writeOriginalFile(const std::string& path, World& world, ZooSim& sim, UiGameScreen* screen, std::string& error) {
    Celebrations::Zoo zoo = Celebrations::zooOf(world);
    Celebrations::removeColours(zoo);
    std::vector<uint8_t> bytes;
    if (!writeOriginal(world, sim, screen, bytes, error))
        return false;
    // The temporary file sits beside the target under the target's own name, nothing converted.
    const std::filesystem::path target(path);
    std::filesystem::path temporary = target;
    temporary += ".writing";
    const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) {
        error = "The original-format output cannot be opened.";
        return false;
    }
    // Flushed before the rename: the target is only ever replaced by the whole archive.
    const bool written = writeAll(fd, bytes) && ::fsync(fd) == 0;
    const bool closed = ::close(fd) == 0;
    if (!written || !closed) {
        ::unlink(temporary.c_str());
        error = "The original-format write failed.";
        return false;
    }
    if (std::rename(temporary.c_str(), target.c_str()) != 0) {
        ::unlink(temporary.c_str());
        error = "The original-format output could not replace the destination.";
        return false;
    }
    syncFolder(target);
    error.clear();
    return true;
}

} // namespace SaveGame

} // namespace kx1
