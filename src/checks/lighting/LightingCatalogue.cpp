/*
 * Turns the loaded game's types into CSV tables and PNG pictures, one entry at a time.
 * catalogueEntries lists what to export, and exportLightingCatalogue walks that list and picks the
 * writer by the entry's kind; animations go through exportAnimationViews and single textures
 * through exportTextureImage. The writers share one CatalogueExport, whose streams take the rows
 * and whose two counters end up in the status file. An entry's index points back into the
 * catalogue or the world's type lists, so those must stay unchanged during the walk. Absent art
 * does not stop the export, whereas a folder that cannot be made ends it with an exception.
 */
#include "checks/lighting/LightingCatalogue.h"

#include "assets/Animation.h"
#include "checks/CheckKit.h"
#include "checks/lighting/LightingBench.h"
#include "foundation/IniReader.h"
#include "foundation/ItemCatalog.h"
#include "foundation/ResourceManager.h"
#include "render/RenderScale.h"
#include "world/World.h"
#include "worldcore/SpriteDatabase.h"

#include <SDL_image.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>

namespace kx1 {

namespace LightingCatalogue {

namespace fs = std::filesystem;

// The column order is kept by hand: writeAssetRow fills these nine columns, and the effect and
// terrain rows in exportLightingCatalogue are literals padded to the same nine, so a new column
// has to be added in all three places.
const char* const kAssetsHeader = "resource,name,category,registry_key,members,integers,animations,archive,mod\n";
// Both picture writers fill these nine columns; a texture has no compass view and puts "tile" in
// the direction column.
const char* const kImagesHeader = "resource,state,direction,frame,total_frames,anchor_x,anchor_y,mirrored,image\n";
const char* const kRuntimeHeader = "resource,key,electrified,tank,see_through,show_wall,height,has_gate\n";

namespace {

const char* const kLogPrefix = "[LightingCatalogue]";
// The exported state is "animal_" plus the word, so "test_fence" reaches chosenFrames as
// "animal_test_fence", one of the states it keeps whole.
const char* const kAnimalActions[] = {"stand", "walk", "subswim", "test_fence"};
const char* const kStaffActions[] = {"stand", "walk"};
// These words are passed on as states without a prefix, which is how chosenFrames recognises
// "camera" and "fencezap".
const char* const kGuestActions[] = {"stand", "walk", "camera", "fencezap"};
const char* const kEffects[] = {"objects/poo/idle/idle", "objects/trash/idle/idle", "objects/dustcld/idle/idle",
                                "objects/watcloud/idle/idle"};
// Each code gives one picture per path piece, under the states "path_1", "path_5" and "path_20".
const int kPathCodes[] = {1, 5, 20};
const struct {
    CompassDirection direction;
    const char* text;
} kViews[] = {{CompassDirection::NE, "NE"},
              {CompassDirection::SE, "SE"},
              {CompassDirection::SW, "SW"},
              {CompassDirection::NW, "NW"}};

bool startsWith(const std::string& text, const char* prefix) {
    return text.rfind(prefix, 0) == 0;
}

// The lengths are compared first because size() is unsigned: with a suffix longer than the text,
// the subtraction would wrap to a huge offset and compare would throw.
bool endsWith(const std::string& text, const std::string& suffix) {
    return text.size() >= suffix.size() && text.compare(text.size() - suffix.size(), suffix.size(), suffix) == 0;
}

// The last path component without its extension.
std::string stemOf(const std::string& path) {
    const size_t slash = path.find_last_of("/\\");
    std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    // Only the last dot counts, so "a.b.ai" gives "a.b", and a name without a dot stays whole.
    const size_t dot = name.rfind('.');
    if (dot != std::string::npos)
        name.resize(dot);
    return name;
}

// existsAni adds ".ani" itself, so names are stripped before they get there. The match is
// case-sensitive, which is why exportItem runs lowerSlashes first.
std::string withoutAni(std::string name) {
    if (endsWith(name, ".ani"))
        name.resize(name.size() - 4);
    return name;
}

// A set iterates in sorted order, so the same members give the same text on every run.
std::string joined(const std::set<std::string>& words) {
    std::string out;
    for (const std::string& w : words)
        out += (out.empty() ? "" : ";") + w;
    return out;
}

void makeFolders(const fs::path& folder) {
    std::error_code ec;
    // create_directories also returns false for a folder that is already there, so failure is read
    // from the error code and not from the result.
    fs::create_directories(folder, ec);
    if (ec)
        throw fs::filesystem_error("create_directories", folder, ec);
}

// Takes the name without its extension. An empty name counts as not found, so exportItem can pass
// on a search that came up empty.
bool existsAni(ResourceManager* resources, const std::string& name) {
    return resources && !name.empty() && resources->exists(name + ".ani");
}

// A name that does not exist is passed over here without raising the missing count, unlike a null
// animation handed to exportAnimationViews.
void viewsOf(CatalogueExport& e, const std::string& resource, const std::string& state, const std::string& name) {
    if (existsAni(e.resources, name))
        exportAnimationViews(e, resource, state, e.resources->ownAnimation(name));
}

// Step 3: a catalogue item's row and the art its description names.
void exportItem(CatalogueExport& e, World& world, const ItemCatalog::Item& item) {
    // The row is written whatever folder the item is in; only "scenery/" and "ambient/" items go
    // on to have pictures.
    const std::map<std::string, std::string> animations =
        writeAssetRow(e, item.file, item.name, assetCategory(item), item.key, joined(item.members));
    if (startsWith(item.file, "scenery/")) {
        exportAnimationViews(e, item.file, "idle", world.objects.art(item.file));
        for (const auto& [key, value] : animations) {
            // The idle picture was already taken above from the art of the world's objects, so a
            // second export under the same state would overwrite its files and repeat its rows.
            if (key == "idle")
                continue;
            std::string t = withoutAni(lowerSlashes(value));
            // A value without a slash is a bare word whose folder has to be found. For
            // "scenery/building/fount2.ai" and the word "used", the first try is
            // "objects/fount2/used/used", then the same with the item's type in place of "fount2",
            // then both again under "food". The first that exists wins, because t is then no
            // longer empty; if none does, t stays empty and viewsOf skips the key.
            if (t.find('/') == std::string::npos) {
                const std::string w = t;
                t.clear();
                for (const char* folder : {"objects", "food"}) {
                    for (const std::string& base : {stemOf(item.file), item.type}) {
                        const std::string candidate = std::string(folder) + "/" + base + "/" + w + "/" + w;
                        if (t.empty() && existsAni(e.resources, candidate))
                            t = candidate;
                    }
                }
            }
            viewsOf(e, item.file, key, t);
        }
    } else if (startsWith(item.file, "ambient/")) {
        // Ambient items get no separate idle picture, so the "idle" key is not skipped here. A
        // bare word has only one possible path: with the type "bird", "fly" becomes
        // "ambient/bird/fly/fly".
        for (const auto& [key, value] : animations) {
            std::string t = withoutAni(lowerSlashes(value));
            if (t.find('/') == std::string::npos)
                t = "ambient/" + item.type + "/" + t + "/" + t;
            viewsOf(e, item.file, key, t);
        }
    }
}

// Either sign is enough, so a type with a gate price but no gate art still gets the "gate" lookup
// and counts one missing.
bool canHoldGate(const FenceType& type) {
    return type.gatePrice > 0 || type.gateArt[0] != nullptr;
}

void exportFence(CatalogueExport& e, std::ostream& runtime, const FenceType& type) {
    runtime << csvQuoted(type.path) << ',' << csvQuoted(type.name) << ',' << (type.electrified ? 1 : 0) << ','
            << (type.tankWall ? 1 : 0) << ',' << (type.seeThrough ? 1 : 0) << ',' << (type.showFence ? 1 : 0) << ','
            << type.height << ',' << (canHoldGate(type) ? 1 : 0) << '\n';
    // Only element 0 of each art array is exported; the compass views come from
    // exportAnimationViews, which asks the animation for each direction.
    exportAnimationViews(e, type.path, "fence", type.fenceArt[0]);
    if (canHoldGate(type))
        exportAnimationViews(e, type.path, "gate", type.gateArt[0]);
    exportAnimationViews(e, type.path, "decayed", type.decayedArt[0]);
    exportAnimationViews(e, type.path, "broken", type.brokenArt[0]);
    // These four are asked for only of tank walls, because each null pointer would otherwise add
    // one to the missing count for an ordinary fence.
    if (type.tankWall) {
        exportAnimationViews(e, type.path, "tank_top", type.wallTopArt[0]);
        exportAnimationViews(e, type.path, "platform", type.platformArt);
        exportAnimationViews(e, type.path, "ladder", type.ladderArt);
        exportAnimationViews(e, type.path, "portal", type.portalArt);
    }
}

std::string text(ResourceManager* resources, int id) {
    return resources ? resources->getString(uint32_t(id)) : std::string();
}

} // namespace

// Text is quoted whether it needs it or not, so commas and line breaks stay inside one field.
std::string csvQuoted(const std::string& text) {
    std::string out = "\"";
    for (char c : text)
        out += c == '"' ? std::string("\"\"") : std::string(1, c);
    return out + "\"";
}

std::string joinKeyValues(const std::map<std::string, std::string>& section) {
    std::string out;
    for (const auto& [key, value] : section) {
        if (!out.empty())
            out += ';';
        out += key + "=" + value;
    }
    return out;
}

// Slashes and dots are replaced too, so a whole resource path becomes a single folder name:
// "scenery/other/lamp.ai" gives "scenery_other_lamp_ai".
std::string fileSafeName(const std::string& text) {
    std::string out = text;
    for (char& c : out) {
        const bool keep =
            (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '_';
        if (!keep)
            c = '_';
    }
    return out;
}

// Only A to Z are lowered, by plain arithmetic, so the result does not depend on the locale and
// bytes outside ASCII pass through unchanged.
std::string lowerSlashes(const std::string& text) {
    std::string out = text;
    for (char& c : out) {
        if (c == '\\')
            c = '/';
        else if (c >= 'A' && c <= 'Z')
            c = char(c - 'A' + 'a');
    }
    return out;
}

// The sampled list holds no number twice: 10 frames give 0, 5 and 9; 2 frames give 0 and 1,
// because the middle and the last are both 1; 1 frame gives 0. A count of zero still gives frame 0
// here, but an empty list where the whole sequence is wanted.
std::vector<int> chosenFrames(int frameCount, const std::string& resource, const std::string& state) {
    bool every = state == "camera" || state == "fencezap" || state == "animal_test_fence";
    // The leading slash makes each tail match a whole file name, so "/buoy.ai" does not match
    // "bigbuoy.ai".
    for (const char* tail : {"/photobth.ai", "/helibase.ai", "/helicopt.ai", "/buoy.ai", "/trchest.ai", "/xmastree.ai"})
        every = every || endsWith(resource, tail);
    std::vector<int> frames;
    if (every) {
        for (int f = 0; f < frameCount; ++f)
            frames.push_back(f);
        return frames;
    }
    frames.push_back(0);
    if (frameCount > 1) {
        if (frameCount / 2 != 0)
            frames.push_back(frameCount / 2);
        if (frameCount - 1 != frameCount / 2)
            frames.push_back(frameCount - 1);
    }
    return frames;
}

std::map<std::string, std::string> writeAssetRow(CatalogueExport& e, const std::string& resource,
                                                 const std::string& name, const std::string& category,
                                                 const std::string& registryKey, const std::string& members) {
    ResourceManager* resources = e.resources;
    std::unique_ptr<IniReader> reader;
    // A resource that does not exist leaves the reader null and still gets its row, with the
    // integers and animations columns empty.
    if (resources && resources->exists(resource))
        reader.reset(resources->getIniReader(resource));
    std::map<std::string, std::string> integers, animations;
    if (reader) {
        integers = reader->getSection("characteristics/integers");
        animations = reader->getSection("animations");
        // insert keeps a value that is already there, so for a key found in several sections "m/"
        // wins over "f/", and "f/" over "y/".
        if (animations.empty())
            for (const char* section : {"m/animations", "f/animations", "y/animations"})
                for (const auto& pair : reader->getSection(section))
                    animations.insert(pair);
    }
    const std::string location = resources ? resources->locate(resource) : std::string();
    // Only the last component of the location goes into the table; a location without a slash is
    // kept whole.
    const size_t slash = location.find_last_of("/\\");
    const std::string archive = slash == std::string::npos ? location : location.substr(slash + 1);
    const bool fromMod = resources && !resources->modOf(resource).empty();
    e.assets << csvQuoted(resource) << ',' << csvQuoted(name) << ',' << csvQuoted(category) << ','
             << csvQuoted(registryKey) << ',' << csvQuoted(members) << ',' << csvQuoted(joinKeyValues(integers)) << ','
             << csvQuoted(joinKeyValues(animations)) << ',' << csvQuoted(archive) << ',' << (fromMod ? 1 : 0) << '\n';
    return animations;
}

void exportAnimationViews(CatalogueExport& e, const std::string& resource, const std::string& state,
                          Animation* animation) {
    if (!animation) {
        ++e.missing;
        return;
    }
    // Frame 0 of the lamp's idle art seen from NE becomes
    // "art/scenery_other_lamp_ai/idle/NE-0.png". The table holds this relative path, while the
    // file is written under outDir.
    const std::string rel = "art/" + fileSafeName(resource) + "/" + fileSafeName(state);
    makeFolders(fs::path(e.outDir) / rel);
    const int total = animation->maxFrames;
    const std::vector<int> frames = chosenFrames(total, resource, state);
    for (const auto& view : kViews) {
        for (int f : frames) {
            const Animation::LightingFrame lf = animation->lightingFrame(view.direction, f);
            // A view or frame without a surface is passed over without counting as missing.
            if (!lf.surface)
                continue;
            const std::string image = rel + "/" + view.text + "-" + std::to_string(f) + ".png";
            // The row follows only after a successful save, so a picture that could not be written
            // is counted but not listed.
            if (IMG_SavePNG(lf.surface, (fs::path(e.outDir) / image).c_str()) != 0) {
                ++e.missing;
                continue;
            }
            e.images << csvQuoted(resource) << ',' << csvQuoted(state) << ',' << view.text << ',' << f << ',' << total
                     << ',' << lf.originX << ',' << lf.originY << ',' << (lf.mirrored ? 1 : 0) << ','
                     << csvQuoted(image) << '\n';
            ++e.exported;
        }
    }
    // The export runs long without returning to a main loop; pumping events after each animation
    // keeps the system from taking the window for hung.
    SDL_PumpEvents();
}

void exportTextureImage(CatalogueExport& e, const std::string& resource, const std::string& state,
                        SDL_Texture* texture) {
    int w = 0, h = 0;
    if (!texture || !e.renderer || SDL_QueryTexture(texture, nullptr, nullptr, &w, &h) != 0 || w <= 0 || h <= 0) {
        ++e.missing;
        return;
    }
    SDL_Renderer* renderer = e.renderer;
    // Both are held with SDL's own release functions as deleters, so the early return and the
    // rethrow below free them too.
    std::unique_ptr<SDL_Texture, decltype(&SDL_DestroyTexture)> target(
        SDL_CreateTexture(renderer, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_TARGET, w, h), SDL_DestroyTexture);
    std::unique_ptr<SDL_Surface, decltype(&SDL_FreeSurface)> surface(
        SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32), SDL_FreeSurface);
    if (!target || !surface) {
        // What cannot be captured is missing from the catalogue as much as art that is not there.
        ++e.missing;
        return;
    }
    // The renderer state that the capture changes is read here, before the first change, because
    // restore works from these copies.
    SDL_Texture* savedTarget = RenderScale::getRenderTarget(renderer);
    SDL_Rect savedViewport{}, savedClip{};
    RenderScale::getViewport(renderer, &savedViewport);
    RenderScale::getClipRect(renderer, &savedClip);
    const bool clipped = RenderScale::clipEnabled(renderer);
    float sx = 1, sy = 1;
    RenderScale::getScale(renderer, &sx, &sy);
    Uint8 r = 0, g = 0, b = 0, a = 0;
    SDL_GetRenderDrawColor(renderer, &r, &g, &b, &a);

    // Puts the renderer back as it was, also when a folder cannot be made.
    auto restore = [&] {
        // The target goes back first, so that the scale, viewport and clip set after it apply to
        // the caller's target and not to the capture texture. A null clip switches clipping off,
        // which the saved rectangle alone could not express.
        RenderScale::setRenderTarget(renderer, savedTarget);
        RenderScale::setScale(renderer, sx, sy);
        RenderScale::setViewport(renderer, &savedViewport);
        RenderScale::setClipRect(renderer, clipped ? &savedClip : nullptr);
        SDL_SetRenderDrawColor(renderer, r, g, b, a);
    };
    bool written = false;
    // Viewport, scale and clip are neutralised so that each texture pixel lands on one target
    // pixel.
    RenderScale::setRenderTarget(renderer, target.get());
    RenderScale::setViewport(renderer, nullptr);
    RenderScale::setScale(renderer, 1, 1);
    RenderScale::setClipRect(renderer, nullptr);
    // A new target's contents are undefined, so it is cleared with alpha 0 before the copy.
    SDL_SetRenderDrawColor(renderer, 0, 0, 0, 0);
    SDL_RenderClear(renderer);
    SDL_RenderCopy(renderer, texture, nullptr, nullptr);
    const SDL_Rect all{0, 0, w, h};
    const std::string image = "art/" + fileSafeName(resource) + "/" + fileSafeName(state) + ".png";
    // The pixels have to be read while the capture texture is still the target, hence before
    // restore.
    if (RenderScale::readPixels(renderer, &all, SDL_PIXELFORMAT_RGBA32, surface->pixels, surface->pitch) == 0) {
        const fs::path file = fs::path(e.outDir) / image;
        try {
            makeFolders(file.parent_path());
        } catch (...) {
            restore();
            throw;
        }
        written = IMG_SavePNG(surface.get(), file.c_str()) == 0;
    }
    restore();
    // A failed read and a failed save both arrive here with written false, so the texture counts
    // once either way.
    if (!written) {
        ++e.missing;
        return;
    }
    e.images << csvQuoted(resource) << ',' << csvQuoted(state) << ",tile,0,1,0,0,0," << csvQuoted(image) << '\n';
    ++e.exported;
}

std::vector<Entry> catalogueEntries(World& world, ResourceManager* resources) {
    std::vector<Entry> out;
    const ItemCatalog* catalog = ItemCatalog::instance();
    // Without a catalogue the list has no items and no path pieces, but types, effects and terrain
    // are still listed.
    if (catalog)
        for (size_t i = 0; i < catalog->items.size(); ++i) {
            const ItemCatalog::Item& item = catalog->items[i];
            out.push_back({EntryKind::Item, item.file, item.name, assetCategory(item), item.key, int(i)});
        }
    for (size_t i = 0; i < world.animals.types.size(); ++i)
        out.push_back({EntryKind::Animal, world.animals.types[i].file, world.animals.types[i].speciesName, "animals",
                       world.animals.types[i].species, int(i)});
    for (size_t i = 0; i < world.staff.types.size(); ++i) {
        const Staff::Type& t = world.staff.types[i];
        out.push_back({EntryKind::Staff, t.path, text(resources, t.nameId), "staff", t.stem, int(i)});
        // The base entry directly follows its staff entry and carries the same index, so both lead
        // to the same staff type.
        if (t.baseIdleArt || t.baseUsedArt)
            out.push_back(
                {EntryKind::StaffBase, t.basePath, text(resources, t.nameId), "staff_base", stemOf(t.path), int(i)});
    }
    for (size_t i = 0; i < world.guests.types.size(); ++i) {
        const Guests::Type& t = world.guests.types[i];
        out.push_back({EntryKind::Guest, "guests/" + t.name, text(resources, t.nameId), "guests", t.name, int(i)});
    }
    for (size_t i = 0; i < world.fences.types.size(); ++i)
        out.push_back({EntryKind::Fence, world.fences.types[i].path, world.fences.types[i].displayName, "fences",
                       world.fences.types[i].name, int(i)});
    // Effects have no type list behind them: the index stays -1 and the export works from the
    // resource name.
    for (const char* effect : kEffects)
        if (existsAni(resources, effect))
            out.push_back({EntryKind::Effect, effect, effect, "runtime_effect", "", -1});
    // Ids 0 to 31 are tried and those without a name are left out, so the listed ids can have
    // gaps.
    for (int id = 0; id < 32; ++id) {
        const std::string name = SpriteDatabase::instance().terrainById(id);
        if (!name.empty())
            out.push_back(
                {EntryKind::Terrain, "terrain-id:" + std::to_string(id), name, "terrain", std::to_string(id), id});
    }
    // An item that belongs to "paths" is listed a second time: its first entry gives the table
    // row, this one only pictures. The registry key is the file's stem, which the export hands to
    // pathArt.
    if (catalog)
        for (size_t i = 0; i < catalog->items.size(); ++i)
            if (catalog->items[i].members.count("paths"))
                out.push_back({EntryKind::PathPiece, catalog->items[i].file, catalog->items[i].name, "paths",
                               stemOf(catalog->items[i].file), int(i)});
    return out;
}

int exportLightingCatalogue(World& world, ResourceManager* resources, SDL_Renderer* renderer,
                            const std::string& outDir) {
    // Making "art" also makes outDir, since parent folders are created along the way, so this
    // comes before the tables are opened.
    makeFolders(fs::path(outDir) / "art");
    CheckFile assets(kLogPrefix, outDir + "/assets.csv");
    CheckFile images(kLogPrefix, outDir + "/images.csv");
    assets << kAssetsHeader;
    images << kImagesHeader;
    // The struct keeps references to outDir and both tables, so they must outlive it.
    CatalogueExport e{resources, renderer, outDir, assets, images};
    // Opened by the first fence or effect, or by the call after the loop when there was neither,
    // so the header is written once and the table is there in either case.
    std::optional<CheckFile> runtime;
    auto openRuntime = [&] {
        if (runtime)
            return;
        runtime.emplace(kLogPrefix, outDir + "/runtime.csv");
        *runtime << kRuntimeHeader;
    };
    const ItemCatalog* catalog = ItemCatalog::instance();

    for (const Entry& entry : catalogueEntries(world, resources)) {
        switch (entry.kind) {
        case EntryKind::Item:
            // Item entries are made only when the catalogue exists, so the pointer needs no check
            // here.
            exportItem(e, world, catalog->items[size_t(entry.index)]);
            break;
        case EntryKind::Animal: {
            const Animals::Type& type = world.animals.types[size_t(entry.index)];
            // A temporary member, not added to the world's animals, is enough to ask for art. Its
            // negative id differs by type: type 3 gets -10003.
            Animals::Member animal;
            animal.type = entry.index;
            animal.id = -10000 - entry.index;
            for (const char* action : kAnimalActions) {
                // An action the type does not list is passed over without counting as missing,
                // whereas each null answer for staff below does count.
                if (!type.animations[0].count(action))
                    continue;
                if (Animation* a = world.animals.animation(animal, action, true))
                    exportAnimationViews(e, type.species, std::string("animal_") + action, a);
            }
            break;
        }
        case EntryKind::Staff: {
            // Like an animal entry, a staff entry writes pictures only and adds no row to
            // "assets.csv".
            Staff::Member member;
            member.type = entry.index;
            for (const char* action : kStaffActions)
                exportAnimationViews(e, entry.resource, std::string("staff_") + action,
                                     world.staff.animation(member, action));
            break;
        }
        case EntryKind::StaffBase: {
            const Staff::Type& type = world.staff.types[size_t(entry.index)];
            writeAssetRow(e, entry.resource, entry.name, entry.category, entry.registryKey, "");
            exportAnimationViews(e, entry.resource, "base", type.baseIdleArt);
            exportAnimationViews(e, entry.resource, "used", type.baseUsedArt);
            break;
        }
        case EntryKind::Guest: {
            const Guests::Type& type = world.guests.types[size_t(entry.index)];
            Guests::Guest guest;
            guest.type = entry.index;
            writeAssetRow(e, entry.resource, entry.name, entry.category, entry.registryKey, "");
            // The type's animations are checked first, so only an action that is listed but gives
            // no art counts as missing.
            for (const char* action : kGuestActions)
                if (type.animations.count(action))
                    exportAnimationViews(e, entry.resource, action, world.guests.animation(guest, action));
            break;
        }
        case EntryKind::Fence:
            openRuntime();
            exportFence(e, *runtime, world.fences.types[size_t(entry.index)]);
            break;
        case EntryKind::Effect:
            openRuntime();
            assets << csvQuoted(entry.resource) << ',' << csvQuoted(entry.resource) << ",runtime_effect,,,,,,0\n";
            exportAnimationViews(e, entry.resource, "effect", resources->ownAnimation(entry.resource));
            break;
        case EntryKind::Terrain:
            assets << csvQuoted(entry.resource) << ',' << csvQuoted(entry.name) << ",terrain," << entry.index
                   << ",,,,,0\n";
            exportTextureImage(e, entry.resource, "texture",
                               SpriteDatabase::instance().groundTexture(renderer, entry.index, 0));
            break;
        case EntryKind::PathPiece:
            for (int code : kPathCodes)
                exportTextureImage(
                    e, entry.resource, "path_" + std::to_string(code),
                    SpriteDatabase::instance().pathArt(renderer, entry.registryKey, code, false).texture);
            break;
        }
    }
    // The loop below dereferences runtime, so it must hold a file even when no entry opened it.
    openRuntime();
    // The tables are closed before the status is written, so that the status can name a table that was lost.
    std::string lost;
    // finish is called on each table even after one has failed, so that the status names each one
    // that was lost.
    for (CheckFile* table : {&assets, &images, &*runtime})
        if (!table->finish())
            lost += "Not written: " + table->path().filename().string() + "\n";
    CheckFile status(kLogPrefix, outDir + "/audit-status.txt");
    status << "Catalogue entries: " << (catalog ? catalog->items.size() : 0) << "\nExported views: " << e.exported
           << "\nMissing optional animation lookups: " << e.missing
           << "\nNo lighting profiles or game assets modified.\n"
           << lost;
    // Missing art does not change the result. finish stands first in the condition so that the
    // status file is closed even when a table was lost.
    return status.finish() && lost.empty() ? 0 : 1;
}

} // namespace LightingCatalogue

} // namespace kx1
