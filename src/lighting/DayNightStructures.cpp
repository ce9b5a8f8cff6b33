/*
 * Turns fences, tank walls, filters, raised walkways, helicopter bases and gates into model
 * instances for the day and night lighting. Collection starts with a hash of the world state; when
 * it differs from the stored one, the fixed structures are rebuilt from cached models, and in
 * either case their instances are appended to the shared list. Gates take a separate path into the
 * actor list and have their own model cache, because their shape follows the opening frame.
 * Instances hold pointers into these caches, so a model must stay in place as long as an instance
 * names it, and pruning has to wait until the new instances are complete.
 */
#include "assets/Animation.h"
#include "foundation/Extras.h"
#include "lighting/DayNightLighting.h"
#include "lighting/SunDepth.h"
#include "objects/Fences.h"
#include "staff/Staff.h"
#include "worldcore/Walkways.h"
#include "worldcore/WorldMap.h"
#include "worldcore/WorldRenderer.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <sstream>

namespace kx1 {

namespace {

// The 64-bit FNV prime, shared by the byte hash and the fingerprint.
constexpr uint64_t kPrime = 1099511628211ull;
// Owner ids come from separate ranges. Gates start 2^48 above the structures, so the two counters
// would meet only after that many structures.
constexpr uint64_t kStructureIds = uint64_t{1} << 56;
constexpr uint64_t kGateIds = kStructureIds + (uint64_t{1} << 48);
constexpr uint64_t kHelicopterBaseIds = uint64_t{1} << 54;

// FNV-1a over raw bytes: xor first, then multiply, with unsigned wraparound. An empty input
// returns the starting value.
uint64_t bytesHash(const void* data, size_t size) {
    uint64_t h = 14695981039346656037ull;
    for (size_t i = 0; i < size; ++i)
        h = (h ^ static_cast<const uint8_t*>(data)[i]) * kPrime;
    return h;
}

// Mixes whole 64-bit values instead of single bytes. The result depends on order, so the same
// state must be fed in the same sequence to compare equal.
struct Fingerprint {
    uint64_t h;
    void add(int64_t v) { h = (h ^ static_cast<uint64_t>(v)) * kPrime; }
    void addFloat(float v) {
        // 0.0 and -0.0 compare equal but differ in their bits, and the hash reads bits.
        if (v == 0)
            v = 0; // negative zero counts as zero
        add(static_cast<int64_t>(bytesHash(&v, sizeof v)));
    }
};

// The life class of a piece: 0 broken, 1 decayed, 2 otherwise.
int conditionClass(const Fences& fences, const Fences::Piece& piece) {
    // A life of -1 or a type outside the table counts as sound, which also keeps the table lookup
    // below in range.
    if (piece.type < 0 || piece.type >= static_cast<int>(fences.types.size()) || piece.life == -1)
        return 2;
    if (piece.life == 0)
        return 0;
    // The limit itself is decayed: with decayedLife 30, life 30 gives 1 and life 31 gives 2.
    return piece.life > 0 && piece.life <= fences.types[piece.type].decayedLife ? 1 : 2;
}

// Gives a model that has faces but no solid cells a single cell spanning its bounding box. Models
// with solids, or without faces, are left as they are.
void fillBounds(LightingAssets::Model& model) {
    if (model.solidCount > 0 || model.quads.empty())
        return;
    LightingAssets::Point lo = model.quads[0].corners[0], hi = lo;
    for (const auto& q : model.quads)
        for (const auto& c : q.corners) {
            lo = {std::min(lo.x, c.x), std::min(lo.y, c.y), std::min(lo.z, c.z)};
            hi = {std::max(hi.x, c.x), std::max(hi.y, c.y), std::max(hi.z, c.z)};
        }
    model.origin = lo;
    // The minimum of 0.001 keeps a flat model from getting a cell with no extent along an axis.
    model.cell = {std::max(hi.x - lo.x, 0.001f), std::max(hi.y - lo.y, 0.001f), std::max(hi.z - lo.z, 0.001f)};
    model.nx = model.ny = model.nz = 1;
}

// These types are cut down to their frame in fenceShape, and their instances get neither art nor
// the second surface flag.
bool isGlass(const std::string& name) {
    return name == "glass" || name == "smglass" || name == "dglas";
}

// The shape of a fence or gate piece from its art, sheared along the slope of its edge.
void fencePieceShape(LightingAssets::Model& m, Animation& art, int frame, const FenceType& type, int rise,
                     float shear) {
    // A buoyrope is sampled from one unit below its edge, the other types from the edge itself.
    fenceShape(m, art, frame, type.height, isGlass(type.name), type.name == "dglas",
               type.name == "buoyrope" ? -1.0f : 0.0f);
    // Shifts each corner in proportion to its distance from the middle, so the centre keeps its
    // height. With rise 2 and shear 1, the end at x = -0.5 drops by 1 and the end at 0.5 climbs by
    // 1.
    for (auto& q : m.quads)
        for (auto& c : q.corners)
            c.z += static_cast<float>(rise) * shear * c.x;
}

// Keeps one definition per name for the life of the program. Map nodes do not move, so a returned
// reference stays valid when further names are added.
const LightingAssets::Definition& plainDefinition(const char* name) {
    static std::map<std::string, LightingAssets::Definition> plain;
    LightingAssets::Definition& d = plain[name];
    d.objectName = name;
    return d;
}

} // namespace

// Wall height is the only thing that shapes a tank box, so tanks of equal height share a model.
// Height 3 gives "tankbox:3.000000".
std::string structureTankKey(int wallHeight) {
    char text[64];
    std::snprintf(text, sizeof text, "tankbox:%f", static_cast<double>(wallHeight));
    return text;
}

// Used for both fences and gates. Frame, height and rise are in the key because each changes the
// cut-out: frame 0, height 2 and rise 1 end it with ":0:2:1".
std::string structureFenceKey(const std::string& artName, int frame, int height, int rise) {
    return "fence:" + artName + ":" + std::to_string(frame) + ":" + std::to_string(height) + ":" + std::to_string(rise);
}

// Rebuilds a thin solid from a drawn fence: samples the picture on a grid of 40 columns, marks the
// cells that hit opaque pixels, then merges these into boxes. If the art has no usable surface the
// model stays empty, which callers take as nothing to place.
void fenceShape(LightingAssets::Model& model, Animation& art, int frame, int height, bool glass, bool post,
                float base) {
    const Animation::LightingFrame source = art.lightingFrame(CompassDirection::NE, frame);
    if (!source.surface)
        return;
    // Pixels are read as 32-bit values; other formats are read through a converted copy.
    SDL_Surface* converted = source.surface->format->BytesPerPixel == 4
                                 ? nullptr
                                 : SDL_ConvertSurfaceFormat(source.surface, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_Surface* image = converted ? converted : source.surface;
    // Reached only when the conversion failed, so there is no converted copy to free here.
    if (image->format->BytesPerPixel != 4)
        return;
    const float span = height + 1 - base;
    // Sixteen rows per unit of height, within limits. Height 2 with base 0 spans 3 units and gives
    // 48 rows of 0.0625; spans above 9 units stay at 144 rows, which then grow taller.
    const int rows = std::clamp(static_cast<int>(std::ceil(span * 16)), 16, 144);
    const float rowHeight = span / rows;
    constexpr int kColumns = 40;
    std::vector<uint8_t> cells(static_cast<size_t>(rows) * kColumns, 0);
    // Remembers whether this call took the lock, so that the unlock below is paired with it.
    const bool locked = SDL_MUSTLOCK(image) && SDL_LockSurface(image) == 0;
    for (int r = 0; r < rows; ++r) {
        for (int j = 0; j < kColumns; ++j) {
            // Both coordinates are taken at the cell's centre: t runs along the fence from -0.4875
            // to 0.4875, u is the height.
            const float t = (j + 0.5f) / kColumns - 0.5f;
            const float u = (r + 0.5f) * rowHeight + base;
            // Glass keeps only its frame: four columns at either side, the lowest 0.2, everything
            // from 0.25 below the nominal height upwards, and with a post the two middle columns.
            // The pane stays open.
            if (glass && !(std::fabs(t) >= 0.4f || u <= 0.2f || u >= height - 0.25f || (post && std::fabs(t) < 0.035f)))
                continue;
            // Maps the cell to the slanted drawing: one unit along is 32 pixels across and 16
            // down, one unit of height is 16 up. With origin (40, 60), t = 0.25 and u = 1 land on
            // (48, 48). The floor matters for the range test, as a plain cast would turn -0.5 into
            // column 0.
            const int px = static_cast<int>(std::floor(source.originX + (source.mirrored ? -t : t) * 32));
            const int py = static_cast<int>(std::floor(t * 16 - u * 16 + source.originY));
            if (px < 0 || py < 0 || px >= image->w || py >= image->h)
                continue;
            uint32_t pixel = 0;
            // Copying the bytes avoids reading the pixel through a pointer of another type.
            std::memcpy(&pixel, static_cast<const uint8_t*>(image->pixels) + py * image->pitch + px * 4, 4);
            uint8_t cr, cg, cb, ca;
            SDL_GetRGBA(pixel, image->format, &cr, &cg, &cb, &ca);
            // Pixels less than half opaque count as holes.
            if (ca < 128)
                continue;
            bool excluded = false;
            if (source.shadowSpans) {
                // A run packs its first pixel index in the high 32 bits and its length in the low
                // 32, counted row by row through the image. Start 100 with length 5 covers 100 to
                // 104. Pixels in such a run are not solid.
                const uint64_t index = static_cast<uint64_t>(py) * image->w + px;
                for (uint64_t run : *source.shadowSpans)
                    if (index >= (run >> 32) && index < (run >> 32) + (run & 0xFFFFFFFFu)) {
                        excluded = true;
                        break;
                    }
            }
            cells[static_cast<size_t>(r) * kColumns + j] = !excluded;
        }
    }
    if (locked)
        SDL_UnlockSurface(image);
    // The converted copy is null when the source already had 32-bit pixels, and SDL accepts null
    // here.
    SDL_FreeSurface(converted);
    auto at = [&](int r, int j) -> uint8_t& { return cells[static_cast<size_t>(r) * kColumns + j]; };
    // Greedy merge: takes the longest run of set cells in a row, then extends it upwards while the
    // whole width stays set. This gives far fewer boxes than one per cell.
    for (int r = 0; r < rows; ++r) {
        for (int j = 0; j < kColumns;) {
            if (!at(r, j)) {
                ++j;
                continue;
            }
            int end = j;
            while (end < kColumns && at(r, end))
                ++end;
            int top = r + 1;
            while (top < rows && std::all_of(&at(top, j), &at(top, j) + (end - j), [](uint8_t c) { return c; }))
                ++top;
            // Turns cell indices back into model units. Columns 0 to 3 over rows 0 to 2, with rows
            // of 0.0625 and base 0, become a box from x = -0.5 to -0.4 and z = 0 to 0.1875.
            model.addBox(j / 40.0f - 0.5f, -0.022f, end / 40.0f - 0.5f, 0.022f, base + r * rowHeight,
                         base + top * rowHeight);
            // Clears the cells just covered, so that later rows do not emit them again.
            for (int rr = r; rr < top; ++rr)
                std::fill(&at(rr, j), &at(rr, j) + (end - j), 0);
            j = end;
        }
    }
}

// Places one instance of the model cached under the key, running the builder only the first time
// the key is seen. True means the new instance is the last in structureInstances, which callers
// rely on to adjust it through back(). False means the model has no faces and nothing was added.
bool DayNightLighting::addStructure(const std::string& key, const Point& position, float angle, uint64_t owner,
                                    const std::function<void(LightingAssets::Model&)>& builder,
                                    const LightingAssets::Definition* definition, uint8_t firstFlag, float opacity) {
    auto it = structureModels.find(key);
    if (it == structureModels.end()) {
        LightingAssets::Model model;
        builder(model);
        fillBounds(model);
        // Empty models are cached too, so art that yields nothing is not processed again on the
        // next rebuild.
        it = structureModels.emplace(key, std::move(model)).first;
    }
    if (it->second.quads.empty())
        return false;
    Instance instance;
    instance.model = &it->second;
    instance.definition = definition;
    instance.x = position.x;
    instance.y = position.y;
    instance.z = position.z;
    instance.cosA = std::cos(angle);
    instance.sinA = std::sin(angle);
    instance.ownerId = owner;
    instance.opacity = opacity;
    instance.surfaceFlags[0] = firstFlag;
    instance.surfaceFlags[1] = 0;
    structureInstances.push_back(instance);
    return true;
}

// Clears these results for all models at once, so those that remain have to be computed anew.
void DayNightLighting::forgetModelCaches() {
    lightFieldCache.clear();
    surfaceLightCache.clear();
    modelShadowCache.clear();
    forgetProjections();
}

// Up to 512 models are kept even when unused, so a structure that returns can reuse its shape.
// Beyond that, every unused one goes, not just the excess. Use is judged by the pointers in
// structureInstances, so that list must be complete before this runs.
void DayNightLighting::pruneStructureModels() {
    if (structureModels.size() <= 512)
        return;
    for (auto it = structureModels.begin(); it != structureModels.end();) {
        const bool used = std::any_of(structureInstances.begin(), structureInstances.end(),
                                      [&](const Instance& i) { return i.model == &it->second; });
        if (used) {
            ++it;
            continue;
        }
        it = structureModels.erase(it);
        forgetModelCaches();
    }
}

// Builds a walkway tile from its corner heights and the ground's. Bits in links mark neighbouring
// decks and allow beams between supports; bits in joins mark edges to walk across, which get no
// railing.
void deckShape(LightingAssets::Model& model, const std::array<int32_t, 4>& deck, const std::array<int32_t, 4>& ground,
               unsigned links, unsigned joins) {
    std::array<float, 4> c{}, g{};
    for (int i = 0; i < 4; ++i) {
        c[i] = static_cast<float>(deck[i]);
        g[i] = static_cast<float>(ground[i]);
    }
    const float deckAvg = (c[0] + c[1] + c[2] + c[3]) / 4, groundAvg = (g[0] + g[1] + g[2] + g[3]) / 4;
    const float top = *std::max_element(c.begin(), c.end());
    // Measured from the highest deck corner to the lowest ground corner. A difference of 3 gives a
    // slab on a support, a difference of 2 a block reaching down to the ground.
    if (top - *std::min_element(g.begin(), g.end()) > 2) {
        const bool level = c[0] == c[1] && c[1] == c[2] && c[2] == c[3];
        model.addSlab(c, level ? 0.35f : 0.0f);
        // A wide foot carries a narrower post up to the slab. With the deck at 5 and the ground at
        // 0, the foot ends at 0.3 and the post at 4.65; that clearance is at least 4, so a beam
        // may run from 2.075 to 2.325.
        if (deckAvg - 0.35f > groundAvg + 0.1f) {
            model.addBox(-0.22f, -0.22f, 0.22f, 0.22f, groundAvg, groundAvg + 0.3f);
            model.addBox(-0.13f, -0.13f, 0.13f, 0.13f, groundAvg + 0.3f, deckAvg - 0.35f);
            const float h = deckAvg - 0.35f - groundAvg;
            if (h >= 4) {
                const float mid = groundAvg + h / 2;
                // Only two of the four directions are tested. A beam spans a full tile from this
                // centre, so the deck at its far end need not draw it again.
                if (links & 2)
                    model.addBox(0, -0.06f, 1, 0.06f, mid - 0.25f, mid);
                if (links & 4)
                    model.addBox(-0.06f, 0, 0.06f, 1, mid - 0.25f, mid);
            }
        }
    } else {
        // The slab is at least 0.35 thick, even where the deck lies level with the ground.
        model.addSlab(c, std::max(deckAvg - groundAvg, 0.35f), &g);
    }
    static constexpr float cx[4] = {-0.5f, 0.5f, 0.5f, -0.5f}, cy[4] = {-0.5f, -0.5f, 0.5f, 0.5f};
    for (int d = 0; d < 4; ++d) {
        if (joins & (1u << d))
            continue;
        int a = 0, b = 0;
        edgeCorners(d, a, b);
        // Five railing posts per open edge, each starting at the height interpolated between the
        // corners. Between corners at 2 and 3, the second post stands at 2.25.
        for (float s : {0.0f, 0.25f, 0.5f, 0.75f, 1.0f}) {
            const float px = cx[a] + s * (cx[b] - cx[a]), py = cy[a] + s * (cy[b] - cy[a]);
            const float h = c[a] + s * (c[b] - c[a]);
            model.addBox(px - 0.016f, py - 0.016f, px + 0.016f, py + 0.016f, h, h + 0.7f);
        }
        const float dx = cx[b] - cx[a], dy = cy[b] - cy[a];
        const LightingAssets::Point p0{cx[a], cy[a], c[a] + 0.575f}, p1{cx[b], cy[b], c[b] + 0.575f},
            p2{cx[b], cy[b], c[b] + 0.7f}, p3{cx[a], cy[a], c[a] + 0.7f};
        // The rail is a flat strip, so it is added twice with opposite winding and normals to have
        // a face on both sides.
        model.addQuad(p0, p1, p2, p3, {dy, -dx, 0});
        model.addQuad(p1, p0, p3, p2, {-dy, dx, 0});
    }
}

// Hashes the state the structures are built from. Anything new that collectStructures reads must
// be added here as well, or a change to it will not trigger a rebuild.
uint64_t DayNightLighting::structureFingerprint(const WorldMap& map, const Fences& fences, const WalkwayMap* walkways,
                                                const Staff* staff) const {
    Fingerprint f{(map.revision ^ 1469598103934665603ull) * kPrime};
    f.add(ExtraFlags::elevatedpaths ? 1 : 0);
    for (const auto& [edge, piece] : fences.pieces) {
        // The condition class goes in rather than the life itself, so gradual wear causes a
        // rebuild only when the class changes.
        for (int64_t v : {int64_t{edge.x}, int64_t{edge.y}, int64_t{edge.side}, int64_t{piece.type},
                          int64_t{piece.isGate}, int64_t{piece.facing}, int64_t{conditionClass(fences, piece)},
                          int64_t{piece.tank}, int64_t{piece.otherTank}})
            f.add(v);
    }
    // Only filled tanks contribute, so filling or emptying one changes the hash.
    for (const auto& exhibit : fences.exhibits)
        if (exhibit.isTank && exhibit.filled)
            for (int64_t v : {int64_t{exhibit.id}, int64_t{exhibit.floorHeight}, int64_t{exhibit.wallHeight}})
                f.add(v);
    if (walkways)
        for (const auto& [tile, deck] : *walkways)
            for (int64_t v : {int64_t{tile.first}, int64_t{tile.second}, int64_t{deck.corner[0]},
                              int64_t{deck.corner[1]}, int64_t{deck.corner[2]}, int64_t{deck.corner[3]}})
                f.add(v);
    if (staff)
        for (const Staff::Member& m : staff->members) {
            const Staff::Type* type = staff->typeOf(m);
            // Other staff are left out, so their walking about does not rebuild the structures.
            if (!type || type->kind != Staff::Helicopter)
                continue;
            f.add(m.id);
            f.add(m.type);
            // The address stands for the identity of the art; a switch to another base picture
            // changes the hash.
            f.add(static_cast<int64_t>(reinterpret_cast<uintptr_t>(staff->baseArt(m))));
            f.addFloat(m.x);
            f.addFloat(m.y);
        }
    for (const Fences::Filter& filter : fences.filters) {
        f.add(filter.x);
        f.add(filter.y);
        f.add(static_cast<int64_t>(bytesHash(filter.type.data(), filter.type.size())));
        f.add(fences.filterState(filter));
        f.addFloat(filter.facingX);
        f.addFloat(filter.facingY);
    }
    return f.h;
}

// Brings structureInstances up to date, appends them to instances and returns the hash they were
// built from.
uint64_t DayNightLighting::collectStructures(const WorldMap& map, Fences& fences, const WalkwayMap* walkways,
                                             const Staff* staff) {
    const uint64_t key = structureFingerprint(map, fences, walkways, staff);
    if (key != structureKey) {
        structureKey = key;
        structureInstances.clear();
        uint64_t nextId = kStructureIds;
        for (const auto& [edge, piece] : fences.pieces) {
            if (piece.type < 0 || piece.type >= static_cast<int>(fences.types.size()))
                continue;
            const FenceType& type = fences.types[piece.type];
            int x0, y0, x1, y1, low, high;
            fences.edgeHeights(edge, piece, map, x0, y0, x1, y1, low, high);
            const Point centre{(x0 + x1) / 2.0f, (y0 + y1) / 2.0f, (low + high) / 2.0f};
            // Facing counts eighths of a turn, so 2 is a quarter turn.
            const float angle = piece.facing * 0.7853982f;
            // Tested before isGate, so a gate in a tank wall is also built as a plain wall box;
            // collectGates skips it for the same reason.
            if (piece.tank >= 0) {
                // The id is taken before the checks, so emptying a tank does not shift the ids of
                // the structures after it.
                const uint64_t owner = nextId++;
                const Fences::Exhibit* tank = fences.exhibit(piece.tank);
                if (!tank || !tank->isTank || !tank->filled)
                    continue;
                const float wall = static_cast<float>(tank->wallHeight);
                // The box stands on the tank's floor and is turned by the edge's side, not by the
                // facing. See-through walls get half opacity and leave the second surface flag at
                // 0.
                if (addStructure(
                        structureTankKey(tank->wallHeight), {centre.x, centre.y, static_cast<float>(tank->floorHeight)},
                        edge.side ? 0.0f : 1.5707964f, owner,
                        [wall](LightingAssets::Model& m) { m.addBox(-0.5f, -0.05f, 0.5f, 0.05f, 0, wall); }, nullptr, 0,
                        type.seeThrough ? 0.5f : 1.0f) &&
                    !type.seeThrough)
                    structureInstances.back().surfaceFlags[1] = 1;
                continue;
            }
            if (piece.isGate)
                continue;
            const uint64_t owner = nextId++;
            Animation* art = type.fenceArt[0];
            // Worn art is used only where the type has it; otherwise the normal picture stays.
            if (!type.indestructible) {
                if (piece.life == 0 && type.brokenArt[0])
                    art = type.brokenArt[0];
                else if (piece.life > 0 && piece.life <= type.decayedLife && type.decayedArt[0])
                    art = type.decayedArt[0];
            }
            if (!art)
                continue;
            const int rise = high - low;
            // The slope is applied before the model is turned, so its sign must follow the facing.
            // On an edge with side set, facing 0 gives 1 and facing 4 gives -1, and after the half
            // turn the same end is still the high one.
            const float shear = edge.side ? std::cos(angle) : std::sin(angle);
            if (addStructure(
                    structureFenceKey(art->folder, 0, type.height, rise), centre, angle, owner,
                    [&](LightingAssets::Model& m) { fencePieceShape(m, *art, 0, type, rise, shear); }, nullptr, 0, 1) &&
                !isGlass(type.name)) {
                structureInstances.back().art = art;
                structureInstances.back().surfaceFlags[1] = 1;
            }
        }
        if (ExtraFlags::elevatedpaths && walkways)
            collectDecks(map, *walkways, nextId);
        for (const Fences::Filter& filter : fences.filters) {
            const uint64_t owner = nextId++;
            // An empty type stands for the default path, and a name missing from the table falls
            // back to the default type.
            const std::string& name = filter.type.empty() ? fences.defaultFilterPath : filter.type;
            const auto found = fences.filterTypes.find(name);
            const Fences::FilterType& type =
                found == fences.filterTypes.end() ? fences.defaultFilterType : found->second;
            Animation* art = type.idleArt;
            const int state = fences.filterState(filter);
            Animation* stateArt = state == 1   ? type.decayedArt
                                  : state == 2 ? type.brokenArt
                                  : state == 3 ? type.offArt
                                               : nullptr;
            // A state without its own picture keeps the idle one.
            if (stateArt)
                art = stateArt;
            if (!art)
                continue;
            // Moves from the filter's tile corner to the middle of its footprint: x = 10 with a
            // footprint of 2 gives 11.
            const Point position{filter.x + type.footprintX / 2.0f, filter.y + type.footprintY / 2.0f,
                                 fences.filterHeight(filter, map)};
            const float halfX = type.footprintX / 2.0f, halfY = type.footprintY / 2.0f;
            // The angle is 0 for a facing of (0, -1) and a quarter turn for (1, 0).
            addStructure(
                "filter:" + art->folder, position, std::atan2(filter.facingX, -filter.facingY), owner,
                [&](LightingAssets::Model& m) {
                    m = LightingAssets::buildModelNow(*art, plainDefinition("filter body"), halfX, halfY, -1, false);
                },
                nullptr, 1, 1);
        }
        if (staff)
            collectHelicopterBases(map, *staff);
        pruneStructureModels();
    }
    // Runs on unchanged state too, and appends rather than replaces, so entries already in the
    // list are kept.
    instances.insert(instances.end(), structureInstances.begin(), structureInstances.end());
    return structureKey;
}

// Adds one instance per walkway tile and continues the caller's id counter, so decks and filters
// do not share owner ids.
void DayNightLighting::collectDecks(const WorldMap& map, const WalkwayMap& walkways, uint64_t& nextId) {
    for (const auto& [tile, deck] : walkways) {
        const auto [x, y] = tile;
        const WorldMap::Tile* ground = map.tile(x, y);
        // Without a ground tile the deck is built as if the ground were at height 0.
        std::array<int32_t, 4> g{};
        if (ground)
            g = ground->corner;
        unsigned links = 0, joins = 0;
        for (int d = 0; d < 4; ++d) {
            // A neighbouring deck sets both bits: the railing opens and the supports may be
            // linked.
            if (walkwayConnects(walkways, x, y, d)) {
                links |= 1u << d;
                joins |= 1u << d;
                continue;
            }
            int dx = 0, dy = 0;
            directionStep(d, dx, dy);
            const WorldMap::Tile* next = map.tile(x + dx, y + dy);
            if (!next || map.pathAt(x + dx, y + dy) < 0)
                continue;
            // A ground path opens the railing only when both ends of the shared edge are at the
            // deck's height. The neighbour sees that edge from the opposite side, hence d + 2;
            // direction 1 meets its direction 3.
            int a = 0, b = 0, na = 0, nb = 0;
            edgeCorners(d, a, b);
            edgeCorners((d + 2) % 4, na, nb);
            if (next->corner[na] == deck.corner[a] && next->corner[nb] == deck.corner[b])
                joins |= 1u << d;
        }
        std::ostringstream key;
        // Every input of deckShape is in the key, so tiles with equal heights and neighbours share
        // one model.
        key << "deck:" << (g[0] + g[1] + g[2] + g[3]) / 4.0f << ":" << deck.corner[0] << ":" << deck.corner[1] << ":"
            << deck.corner[2] << ":" << deck.corner[3] << ":" << links << ":" << joins << ":" << g[0] << ":" << g[1]
            << ":" << g[2] << ":" << g[3];
        auto it = structureModels.find(key.str());
        if (it == structureModels.end()) {
            LightingAssets::Model model;
            deckShape(model, deck.corner, g, links, joins);
            fillBounds(model);
            it = structureModels.emplace(key.str(), std::move(model)).first;
        }
        const uint64_t owner = nextId++;
        if (it->second.quads.empty())
            continue;
        Instance instance;
        instance.model = &it->second;
        // Only the tile's centre is set. The heights are already part of the model, so z is not
        // assigned.
        instance.x = x + 0.5f;
        instance.y = y + 0.5f;
        instance.ownerId = owner;
        instance.surfaceFlags[0] = 1;
        instance.surfaceFlags[1] = 0;
        structureInstances.push_back(instance);
    }
}

void DayNightLighting::collectHelicopterBases(const WorldMap& map, const Staff& staff) {
    for (const Staff::Member& m : staff.members) {
        const Staff::Type* type = staff.typeOf(m);
        // Staff of other kinds, or without a known type, end up with null art and are skipped.
        Animation* art = type && type->kind == Staff::Helicopter ? staff.baseArt(m) : nullptr;
        if (!art)
            continue;
        const LightingAssets::Definition* helibase = LightingAssets::findDefinition("helibase");
        const std::string key = "BRT base:" + art->folder;
        auto it = structureModels.find(key);
        if (it == structureModels.end()) {
            // Without a "helibase" definition the model is built from a plain one, and the
            // instance's definition stays null.
            LightingAssets::Model model =
                LightingAssets::buildModelNow(*art, helibase ? *helibase : plainDefinition("BRT base"),
                                              type->baseWidth / 2.0f, type->baseDepth / 2.0f, -1, false);
            fillBounds(model);
            it = structureModels.emplace(key, std::move(model)).first;
        }
        if (it->second.quads.empty())
            continue;
        Instance instance;
        instance.model = &it->second;
        instance.definition = helibase;
        instance.x = m.x;
        instance.y = m.y;
        instance.z = groundHeightAt(map, m.x, m.y);
        // Derived from the member's id rather than the running counter, so it does not change when
        // other structures come or go. Ids are spaced eight apart: member 5 gets the range start
        // plus 43.
        instance.ownerId = static_cast<uint64_t>(m.id) * 8 + kHelicopterBaseIds + 3;
        instance.surfaceFlags[0] = 1;
        instance.surfaceFlags[1] = 0;
        structureInstances.push_back(instance);
    }
}

// Places gates that are not part of a tank among the actors. They bypass the structure hash, so a
// change of opening frame needs no rebuild of the fixed structures.
void DayNightLighting::collectGates(const WorldMap& map, const Fences& fences, const WorldRenderer* view) {
    uint64_t counter = 0;
    // With a view, gates far outside it are left out: their faces could neither be seen nor shade what is. The
    // margin is that of the other actors, or six tiles when those are wider, for the shadows a gate casts.
    float margin = 0;
    if (view) {
        const auto o = view->worldToScreen(0, 0, 0), ex = view->worldToScreen(1, 0, 0),
                   ey = view->worldToScreen(0, 1, 0);
        // The longer of the two projected tile steps, in screen units. A step of 64 gives a margin
        // of 384, while one of 30 stays at 250.
        const float tile = std::max(std::hypot(ex.x - o.x, ex.y - o.y), std::hypot(ey.x - o.x, ey.y - o.y));
        margin = std::max(250.0f, 6 * tile);
    }
    for (const auto& [edge, piece] : fences.pieces) {
        if (!piece.isGate || piece.tank >= 0 || piece.type < 0 || piece.type >= static_cast<int>(fences.types.size()))
            continue;
        // The limit counts the actors already in the list as well; once it is reached, the
        // remaining gates are left out.
        if (actorInstances.size() >= 160)
            return;
        const FenceType& type = fences.types[piece.type];
        Animation* art = type.gateArt[0];
        if (!art)
            continue;
        int x0, y0, x1, y1, low, high;
        fences.edgeHeights(edge, piece, map, x0, y0, x1, y1, low, high);
        // The opening position is cut to a whole frame and kept within the art: with 8 frames, 5.7
        // shows frame 5 and 9 shows frame 7.
        const int frame = art->maxFrames < 2 ? 0 : std::clamp(static_cast<int>(piece.openFrame), 0, art->maxFrames - 1);
        const int rise = high - low;
        const float angle = piece.facing * 0.7853982f;
        const float shear = edge.side ? std::cos(angle) : std::sin(angle);
        const std::string key = structureFenceKey(art->folder, frame, type.height, rise);
        auto it = gateModels.find(key);
        if (it == gateModels.end()) {
            LightingAssets::Model model;
            fencePieceShape(model, *art, frame, type, rise, shear);
            fillBounds(model);
            it = gateModels.emplace(key, std::move(model)).first;
        }
        // Counted before the view test, so scrolling a gate out of view does not renumber the ones
        // after it.
        const uint64_t owner = kGateIds + counter++;
        if (it->second.quads.empty())
            continue;
        if (view) {
            const auto s = view->worldToScreen((x0 + x1) / 2.0f, (y0 + y1) / 2.0f, (low + high) / 2.0f);
            // The lower limit reaches 100 further, since a gate stands up from the tested point
            // and can show from below the edge.
            if (s.x < -margin || s.x > viewWidth + margin || s.y < -margin || s.y > viewHeight + margin + 100)
                continue;
        }
        Instance instance;
        instance.model = &it->second;
        instance.x = (x0 + x1) / 2.0f;
        instance.y = (y0 + y1) / 2.0f;
        instance.z = (low + high) / 2.0f;
        instance.cosA = std::cos(angle);
        instance.sinA = std::sin(angle);
        instance.ownerId = owner;
        instance.surfaceFlags[0] = 0;
        instance.surfaceFlags[1] = 0;
        // Glass gates keep the flag at 0 and carry no art, as glass fences do.
        if (!isGlass(type.name)) {
            instance.art = art;
            instance.frame = frame;
            instance.surfaceFlags[1] = 1;
        }
        actorInstances.push_back(instance);
    }
}

} // namespace kx1
