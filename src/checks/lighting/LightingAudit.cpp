// The lighting model audit: the model of everything the zoo can show, built one after the other, with its
// size, memory, build time and decoded frames in "model-audit.csv".

#include "checks/CheckKit.h"
#include "checks/lighting/LightingBench.h"
#include "checks/lighting/LightingBenchTools.h"
#include "foundation/IniReader.h"
#include "foundation/ItemCatalog.h"
#include "foundation/ResourceManager.h"
#include "lighting/LightingAssets.h"
#include "lighting/LightingModel.h"
#include "world/World.h"

#include <algorithm>
#include <memory>
#include <vector>

namespace kx1 {

namespace {

// Stands in when findDefinition has no entry for a file, so such art still gets a model and a row.
// The static is built on the first call and lives until the program ends, so the returned
// reference stays valid.
const LightingAssets::Definition& auditFallback() {
    static const LightingAssets::Definition fallback = [] {
        LightingAssets::Definition d;
        d.objectName = "catalogue audit";
        return d;
    }();
    return fallback;
}

// Decodes every frame of every stored direction and answers their bytes at four bytes a pixel.
uint64_t decodedFrameBytes(Animation& art) {
    // A name may be in packed, in sources or in both, and must be counted once. All names are
    // copied out before any decoding, so no iterator into either container is held while
    // frameSurface works on the art.
    std::vector<std::string> names;
    for (const auto& [name, direction] : art.packed)
        names.push_back(name);
    for (const auto& [name, frames] : art.sources)
        if (std::find(names.begin(), names.end(), name) == names.end())
            names.push_back(name);
    std::sort(names.begin(), names.end());
    uint64_t bytes = 0;
    for (const std::string& name : names) {
        // The longer of the two lists sets the count: 4 packed and 6 source frames under one name
        // mean frames 0 to 5 are asked for. A frame that yields no surface adds nothing to the
        // sum.
        size_t frames = 0;
        if (auto p = art.packed.find(name); p != art.packed.end())
            frames = p->second.frames.size();
        if (auto s = art.sources.find(name); s != art.sources.end())
            frames = std::max(frames, s->second.size());
        for (size_t f = 0; f < frames; ++f)
            if (SDL_Surface* image = art.frameSurface(name, static_cast<int>(f)))
                bytes += static_cast<uint64_t>(image->w) * static_cast<uint64_t>(image->h) * 4;
    }
    return bytes;
}

bool isUnderwater(const Animals::Type& type) {
    return type.cunderwater;
}

} // namespace

// Null art is allowed and still gives a row, with zeros for its counts and 0 under success.
// Success means that the built model has at least one face. The values must be written in the
// order of the header line in runModelAudit, since nothing else ties the two together.
void writeModelAuditRow(std::ostream& out, const std::string& name, const std::string& category, Animation* art,
                        float footprintX, float footprintY, bool actor) {
    const uint64_t start = SDL_GetPerformanceCounter();
    size_t faces = 0, bufferBytes = 0;
    int32_t cells = 0;
    int frames = 0;
    uint64_t frameBytes = 0;
    if (art) {
        const LightingAssets::Definition* definition =
            LightingAssets::findDefinition(LightingBench::definitionKey(name));
        const LightingAssets::Model model = LightingAssets::buildModelNow(
            *art, definition ? *definition : auditFallback(), footprintX, footprintY, actor ? 0 : -1, actor);
        faces = model.quads.size();
        cells = model.solidCount;
        // Capacity is counted instead of size, so reserved but unused room is included: 100 quads
        // in a vector with room for 128 count as 128.
        bufferBytes = model.solid.capacity() + model.quads.capacity() * sizeof(LightingAssets::SurfaceQuad);
        frames = std::max(art->maxFrames, 0);
        frameBytes = decodedFrameBytes(*art);
    }
    // The time covers the build and the decoding, so that even a row without art shows its (small) cost.
    out << name << ',' << category << ',' << faces << ',' << cells << ',' << bufferBytes << ',' << msSince(start) << ','
        << frames << ',' << (faces > 0 ? 1 : 0) << ',' << frameBytes << '\n';
    // Flushed after each row, so the finished rows are already handed on if a later model stops
    // the program.
    out.flush();
    // The audit runs without returning to an event loop, so events are pumped here to keep the
    // window responsive to the system.
    SDL_PumpEvents();
}

// Goes through scenery, animals, staff and guests in turn, each with its own footprint rule, and
// sends every model through writeModelAuditRow. Answers 0 when the table was written and 1 when it
// was not.
int runModelAudit(World& world, ResourceManager* resources, const std::string& outDir) {
    CheckFile out("[LightingAudit]", outDir + "/model-audit.csv");
    out << "file,category,faces,cells,buffer_bytes,build_ms,frames,success,native_frame_bytes\n";
    ItemCatalog* catalogue = ItemCatalog::instance();

    // rfind with position 0 can match only at the start, so this is a prefix test that skips items
    // outside scenery.
    for (const ItemCatalog::Item& item : catalogue->items) {
        if (item.file.rfind("scenery/", 0) != 0)
            continue;
        // Without a reader the footprint stays a quarter in both directions. With one, the integer
        // is scaled by 0.25 and kept at 0.15 or more: 2 gives 0.5, a missing key counts as 1 and
        // gives 0.25, and 0 gives 0.15. The unique_ptr frees the reader after each item.
        float footprintX = 0.25f, footprintY = 0.25f;
        if (std::unique_ptr<IniReader> ini{resources ? resources->getIniReader(item.file) : nullptr}) {
            footprintX = std::max(0.15f, float(ini->getInt("characteristics/integers", "cfootprintx", 1)) * 0.25f);
            footprintY = std::max(0.15f, float(ini->getInt("characteristics/integers", "cfootprinty", 1)) * 0.25f);
        }
        writeModelAuditRow(out, item.file, assetCategory(item), world.objects.art(item.file), footprintX, footprintY,
                           false);
    }

    static const char* const kComponents[] = {"egg_idle", "egg_hatch", "egg_break", "box_idle", "box_used"};
    for (size_t i = 0; i < world.animals.types.size(); ++i) {
        const Animals::Type& type = world.animals.types[i];
        const bool underwater = isUnderwater(type);
        const std::string action = underwater ? "subswim" : "walk";
        Animals::Member member;
        // Each type gets its own negative id: type 0 has -1000 and type 3 has -1003. The member is
        // a local that only serves as the argument for the animation lookups.
        member.id = -1000 - static_cast<int>(i);
        member.type = static_cast<int>(i);
        member.x = 40.5f;
        member.y = 40.5f;
        member.animation = action;
        // The lower limit here is 0.25, not the 0.15 of scenery: a value of 0 or 1 gives 0.25, and
        // 3 gives 0.75.
        const float footprintX = std::max(0.25f, float(type.cfootprintx) * 0.25f);
        const float footprintY = std::max(0.25f, float(type.cfootprinty) * 0.25f);
        const ItemCatalog::Item* item = catalogue->find(type.file);
        // Underwater is tested first, so it wins over the dinosaur group. The catalogue may not
        // know the file, hence the null test; such a type counts as a zoo animal.
        const char* category = underwater                                     ? "marine animals"
                               : item && item->members.count("dinosaur") != 0 ? "dinosaurs"
                                                                              : "zoo animals";
        writeModelAuditRow(out, type.file, category, world.animals.animation(member, action, true), footprintX,
                           footprintY, true);

        // Subtype 1 is the female and 2 the young, and the same number indexes type.animations for
        // the log below. An underwater type without art for its action is tried again with "walk";
        // if that fails too, the null art still gets its row.
        for (int subtype = 1; subtype <= 2; ++subtype) {
            Animals::Member variant = member;
            variant.female = subtype == 1;
            variant.baby = subtype == 2;
            Animation* art = world.animals.animation(variant, action, false);
            if (!art) {
                SDL_Log("[LightingAudit] %s subtype %d: unavailable %s, checking native land walk", type.file.c_str(),
                        subtype, action.c_str());
                art = world.animals.animation(variant, "walk", false);
                if (!art) {
                    const auto& table = type.animations[static_cast<size_t>(subtype)];
                    const auto native = table.find(action);
                    SDL_Log("[LightingAudit] missing %s subtype %d state %s native %s", type.file.c_str(), subtype,
                            action.c_str(), native != table.end() ? native->second.c_str() : "adult fallback");
                }
            }
            writeModelAuditRow(out, type.file + (subtype == 1 ? ":female" : ":young"), "animal variants", art,
                               footprintX, footprintY, true);
        }

        // Only components listed in the type's first animation table get a row, so their absence
        // does not show up as a failed build.
        for (const char* component : kComponents)
            if (type.animations[0].count(component) != 0)
                writeModelAuditRow(out, type.file + ":" + component, "animal components",
                                   world.animals.animation(member, component, true), footprintX, footprintY, true);
    }

    // Staff and guests have no footprint read for them; a fixed 0.35 is used in both directions.
    // Only the type is set on the member, the rest keeps its defaults.
    for (size_t i = 0; i < world.staff.types.size(); ++i) {
        Staff::Member member;
        member.type = static_cast<int32_t>(i);
        writeModelAuditRow(out, world.staff.types[i].path, "staff", world.staff.animation(member, "walk"), 0.35f, 0.35f,
                           true);
    }

    for (size_t i = 0; i < world.guests.types.size(); ++i) {
        Guests::Guest guest;
        guest.type = static_cast<int32_t>(i);
        writeModelAuditRow(out, world.guests.types[i].name, "guests", world.guests.animation(guest, "walk"), 0.35f,
                           0.35f, true);
    }
    // A table that did not reach the disk is a failed run, not an empty audit.
    return out.finish() ? 0 : 1;
}

} // namespace kx1
