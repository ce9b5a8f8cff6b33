/*
 * Writes the lighting input frames of helicopter teams and of lit scenery to PNG files, with a
 * table row for each saved picture. The export first settles a distinct resource name for every
 * helicopter type, then passes their animations, and after them the scenery's, to one shared
 * writer. That writer remembers which resource and state pairs it has seen, makes the folder,
 * saves the frames and adds the rows. The table is finished before the audit, which carries the
 * writer's final count.
 */
#include "checks/lighting/NativeFrameExport.h"

#include "assets/Animation.h"
#include "checks/CheckKit.h"
#include "checks/lighting/LightingCatalogue.h"
#include "foundation/IniReader.h"
#include "foundation/ItemCatalog.h"
#include "foundation/ResourceManager.h"
#include "lighting/LightingAssets.h"
#include "world/World.h"

#include <SDL_image.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <set>

namespace kx1 {

namespace fs = std::filesystem;

namespace NativeFrames {

// Makes one folder level out of a path: "scenery/a.ai" becomes "scenery_a_ai". Different names can
// meet in one result, such as "a.b" and "a/b".
std::string nativeFolderName(std::string name) {
    for (char& c : name)
        if (c == '.' || c == '/' || c == ':')
            c = '_';
    return name;
}

std::string csvField(const std::string& text) {
    return LightingCatalogue::csvQuoted(text);
}

} // namespace NativeFrames

namespace {

using NativeFrames::csvField;
using NativeFrames::nativeFolderName;

const char* const kLogPrefix = "[NativeFrames]";

// Holds references to the folder name and the table stream, so both must outlive it.
struct Export {
    const std::string& outDir;
    std::ostream& frames;
    int exported = 0;
    std::set<std::pair<std::string, std::string>> written; // a pad that two types share is written once

    void write(const std::string& resource, const std::string& state, Animation* animation) {
        // The null test comes first, so a missing animation does not mark its pair as written and
        // a later call with real art still goes through.
        if (!animation || !written.insert({resource, state}).second)
            return;
        const std::string rel = "native/" + nativeFolderName(resource) + "/" + nativeFolderName(state);
        std::error_code ec;
        fs::create_directories(fs::path(outDir) / rel, ec);
        // Without the folder every save below would fail, so this ends the whole export.
        if (ec)
            throw fs::filesystem_error("create_directories", fs::path(outDir) / rel, ec);
        static const struct {
            const char* name;
            CompassDirection direction;
        } sides[] = {{"NE", CompassDirection::NE},
                     {"SE", CompassDirection::SE},
                     {"SW", CompassDirection::SW},
                     {"NW", CompassDirection::NW}};
        for (const auto& side : sides) {
            for (int f = 0; f < animation->maxFrames; ++f) {
                const Animation::LightingFrame lf = animation->lightingFrame(side.direction, f);
                if (!lf.surface)
                    continue;
                const std::string png = rel + "/" + side.name + "-" + std::to_string(f) + ".png";
                // The row follows only a successful save, so the table and the count name no
                // picture that was not written.
                if (IMG_SavePNG(lf.surface, (fs::path(outDir) / png).c_str()) != 0)
                    continue;
                frames << csvField(resource) << ',' << csvField(state) << ',' << side.name << ',' << f << ','
                       << animation->maxFrames << ',' << lf.originX << ',' << lf.originY << ',' << (lf.mirrored ? 1 : 0)
                       << ',' << csvField(png) << '\n';
                ++exported;
            }
            SDL_PumpEvents();
        }
    }
};

// The folder is cut off before the dot is sought, so a dot in a folder name does no harm. Only the
// last extension goes: "a.b/lamp.x.ai" gives "lamp.x".
std::string stemOf(const std::string& path) {
    const size_t slash = path.find_last_of("/\\");
    std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    const size_t dot = name.rfind('.');
    if (dot != std::string::npos)
        name.resize(dot);
    return name;
}

// Changes ASCII letters only and ignores the locale, so the bytes of UTF-8 names stay intact.
std::string lowered(std::string s) {
    for (char& c : s)
        if (c >= 'A' && c <= 'Z')
            c = char(c - 'A' + 'a');
    return s;
}

} // namespace

int exportNativeFrames(World& world, ResourceManager* resources, SDL_Renderer*, const std::string& outDir) {
    std::error_code ec;
    fs::create_directories(fs::path(outDir) / "native", ec);
    if (ec)
        throw fs::filesystem_error("create_directories", fs::path(outDir) / "native", ec);
    CheckFile frames(kLogPrefix, outDir + "/frames.csv");
    frames << "resource,state,side,frame,total,anchor_x,anchor_y,mirrored,path\n";
    Export e{outDir, frames, 0, {}};

    // The helicopter types by their name: its catalogue item's name, lower case, else the file's own stem. Two
    // types of one name would write into one folder, so there the name is followed by each type's own file.
    const ItemCatalog* catalog = ItemCatalog::instance();
    // Keyed by the index in the staff types, which the second pass needs to get back to the type.
    std::map<size_t, std::string> teamNames;
    std::map<std::string, int> nameCount;
    for (size_t i = 0; i < world.staff.types.size(); ++i) {
        const Staff::Type& type = world.staff.types[i];
        if (type.kind != Staff::Helicopter)
            continue;
        const ItemCatalog::Item* item = catalog ? catalog->find(type.path) : nullptr;
        teamNames[i] = lowered(item && !item->name.empty() ? item->name : type.stem);
        ++nameCount[teamNames[i]];
    }
    // Runs after the counting is complete, so the first type of a shared name gets its suffix too.
    // Two types "falcon" with the paths "x/a.ai" and "x/b.ai" become "falcon:x/a.ai" and
    // "falcon:x/b.ai".
    for (auto& [i, name] : teamNames)
        if (nameCount[name] > 1)
            name += ":" + world.staff.types[i].path;

    for (const auto& [i, name] : teamNames) {
        const Staff::Type& type = world.staff.types[i];
        Staff::Member member;
        member.type = int(i);
        // Several tables may hold the same animation name; the set asks for each once and in
        // sorted order.
        std::set<std::string> names;
        for (const auto& table : type.animations)
            for (const auto& pair : table)
                names.insert(pair.first);
        // A lookup that yields null is harmless, as write ignores it.
        for (const std::string& anim : names)
            e.write(name, anim, world.staff.animation(member, anim));
        e.write(type.basePath, "idle", type.baseIdleArt);
        e.write(type.basePath, "used", type.baseUsedArt);
    }

    if (catalog) {
        for (const ItemCatalog::Item& item : catalog->items) {
            // Searching backwards from position 0 can match only at the start, so this is a prefix
            // test.
            if (item.file.rfind("scenery/", 0) != 0 || item.file == "scenery/building/helibase.ai")
                continue;
            const std::string stem = stemOf(item.file);
            if (!LightingAssets::findDefinition(stem))
                continue;
            e.write(item.file, "idle", world.objects.art(item.file));
            // Without resources the reader is null as well, so the code after the check may use
            // resources freely.
            std::unique_ptr<IniReader> reader{resources ? resources->getIniReader(item.file) : nullptr};
            if (!reader)
                continue;
            for (const auto& [key, value] : reader->getSection("animations")) {
                // The idle art was already written above, from the world's own objects.
                if (key == "idle")
                    continue;
                std::string v = LightingCatalogue::lowerSlashes(value);
                // The extension is dropped because the lookups below append it again; "used.ani"
                // and "used" are treated alike.
                if (v.size() >= 4 && v.compare(v.size() - 4, 4, ".ani") == 0)
                    v.resize(v.size() - 4);
                std::string name;
                if (v.find('/') != std::string::npos) {
                    name = v;
                } else {
                    // A bare name is tried under objects, then food, each with the file's stem
                    // before the item's type; the first that exists wins. For stem "lamp" and
                    // value "used" the first try is "objects/lamp/used/used".
                    for (const char* folder : {"objects", "food"})
                        for (const std::string& base : {stem, item.type}) {
                            const std::string candidate = std::string(folder) + "/" + base + "/" + v + "/" + v;
                            if (name.empty() && resources->exists(candidate + ".ani"))
                                name = candidate;
                        }
                }
                // A value with a slash was taken as it stood, so this is the first test that its
                // file exists.
                if (!name.empty() && resources->exists(name + ".ani"))
                    e.write(item.file, key, resources->ownAnimation(name));
            }
        }
    }

    const bool framesOk = frames.finish();
    CheckFile audit(kLogPrefix, outDir + "/audit.txt");
    audit << "Native frames exported: " << e.exported << '\n';
    // The audit is finished on the left of the &&, so it is completed even when the table has
    // failed.
    return audit.finish() && framesOk ? 0 : 1;
}

} // namespace kx1
