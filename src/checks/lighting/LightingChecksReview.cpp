// The lighting checks' last step under KX_LIGHTING_REVIEW: a small zoo of lit objects shot through the day and
// from the four sides, and an audit of the model the lighting built for each: a verdict per object, a mesh file,
// the first frame of each side and one JSON file of anchors and authored regions.

#include "assets/Animation.h"
#include "checks/CheckKit.h"
#include "checks/lighting/LightingChecks.h"
#include "foundation/Extras.h"
#include "foundation/ItemCatalog.h"
#include "lighting/DayNightLighting.h"
#include "lighting/LightingAssets.h"
#include "world/World.h"

#include <cmath>
#include <cstdio>
#include <sstream>

namespace kx1 {

namespace LightingChecks {

namespace {

// An object to place: the end of its catalogue file name and its position in tiles, where .5 is
// the middle of a tile.
struct ReviewObject {
    const char* suffix;
    float x, y;
};

// The leading slash is part of the match. Without it "lamp.ai" would also fit a file ending in
// "bklamp.ai", and the wrong lamp could be placed.
const ReviewObject kReview[] = {{"/lamp.ai", 37.5f, 35.5f},     {"/bklamp.ai", 35.5f, 35.5f},
                                {"/campfire.ai", 37.5f, 40.5f}, {"/carousal.ai", 43.5f, 37.5f},
                                {"/fountain.ai", 33.5f, 37.5f}, {"/watfall1.ai", 33.5f, 44.5f},
                                {"/bgrstnd.ai", 40.5f, 44.5f},  {"/restrant.ai", 46.5f, 44.5f}};

// Indexed by the same 0 to 3 that is cast to CompassDirection below, so the order must follow that
// enum.
const char* const kSides[] = {"NE", "SE", "SW", "NW"};

float cornerHeight(const World& world, int x, int y) {
    const WorldMap::Tile* t = world.map.tile(x, y);
    return t ? float(t->corner[0]) : 0.0f;
}

// The length is tested first, because the unsigned subtraction would wrap round for a text shorter
// than the ending.
bool endsWith(const std::string& text, const std::string& end) {
    return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

} // namespace

// The stream's default precision keeps six significant digits, so 1234567 becomes 1.23457e+06,
// which is still valid JSON.
std::string jsonNumber(double value) {
    if (!std::isfinite(value))
        return "null"; // JSON has no NaN or infinity
    std::ostringstream out;
    out << value;
    return out.str();
}

std::string jsonText(const std::string& text) {
    std::string out = "\"";
    // Taken as unsigned, since a plain char may be negative from 0x80 up and would then be escaped
    // as a control character.
    for (const unsigned char c : text) {
        if (c == '"' || c == '\\') {
            out += '\\';
            out += char(c);
        } else if (c < 0x20) {
            // Six characters and the terminator fit in the eight bytes.
            char code[8];
            std::snprintf(code, sizeof code, "\\u%04x", c);
            out += code;
        } else {
            out += char(c);
        }
    }
    return out + "\"";
}

// Writes one asset as a JSON object with its four sides, each holding an anchor and the regions
// authored for it. Without art, the bounds stay at 0 and so does the anchor, and the regions are
// still written.
std::string assetJson(const std::string& name, const LightingAssets::Model& model, float height,
                      const LightingAssets::Definition& definition, Animation* art) {
    std::ostringstream j;
    j << "{\"name\":" << jsonText(name) << ",\"cells\":" << model.solidCount << ",\"faces\":" << model.quads.size()
      << ",\"height\":" << jsonNumber(height) << ",\"views\":[";
    for (int side = 0; side < 4; ++side) {
        float left = 0, top = 0;
        if (art)
            art->frameBounds(0, 0, CompassDirection(side), &left, &top, nullptr, nullptr);
        // The anchor is the frame's top left corner negated. Subtracting from 0.0 gives a plain 0
        // for a zero bound, where a unary minus would print -0.
        j << (side ? "," : "") << "{\"side\":\"" << kSides[side] << "\",\"anchor\":[" << jsonNumber(0.0 - double(left))
          << "," << jsonNumber(0.0 - double(top)) << "],\"regions\":[";
        bool first = true;
        for (const LightingAssets::Feature& f : definition.views[size_t(side)]) {
            j << (first ? "" : ",") << "{\"name\":" << jsonText(f.label ? f.label : "") << ",\"type\":" << f.kind
              << ",\"stroke\":" << jsonNumber(f.width) << ",\"points\":[";
            for (size_t i = 0; i < f.outline.size(); ++i)
                j << (i ? "," : "") << "[" << jsonNumber(f.outline[i].first) << "," << jsonNumber(f.outline[i].second)
                  << "]";
            j << "]}";
            first = false;
        }
        j << "]}";
    }
    j << "]}";
    return j.str();
}

// OBJ numbers vertices from 1 across the whole file. No corners are shared between quads, so the
// first face is 1 2 3 4 and the second 5 6 7 8.
std::string objLines(const LightingAssets::Model& model) {
    std::ostringstream out;
    size_t vertex = 1;
    for (const LightingAssets::SurfaceQuad& q : model.quads) {
        for (const LightingAssets::Point& p : q.corners)
            out << "v " << p.x << " " << p.y << " " << p.z << "\n";
        out << "f " << vertex << " " << vertex + 1 << " " << vertex + 2 << " " << vertex + 3 << "\n";
        vertex += 4;
    }
    return out.str();
}

// The top of the highest solid cell, measured from the bottom of the grid without the model's
// origin. With cells 0.25 high, a solid cell at z 4 gives 1.25; a model with no solid cell gives
// 0.
float modelHeight(const LightingAssets::Model& model) {
    float height = 0;
    for (int z = 0; z < model.nz; ++z)
        for (int y = 0; y < model.ny; ++y)
            for (int x = 0; x < model.nx; ++x)
                if (model.solidAt(x, y, z))
                    height = std::max(height, float(z + 1) * model.cell.z);
    return height;
}

// Replaces the loaded world with a blank one, so nothing that needs the fixture can follow it. The
// pictures come before the audit because the audit only looks models up and never builds one. On
// return the world is still paused, with the day and night feature off.
void reviewChecks(const LightingCheckLog& log, World& world, const std::string& outDir,
                  const std::function<void(const char*)>& shot) {
    world.loadBlank(80, 80);
    for (const ReviewObject& r : kReview) {
        const ItemCatalog::Item* found = nullptr;
        for (const ItemCatalog::Item& item : ItemCatalog::instance()->items)
            if (endsWith(item.file, r.suffix)) {
                found = &item;
                break;
            }
        // An object the catalogue lacks is left out without failing a check.
        if (!found)
            continue;
        if (world.objects.add(found->file, r.x, r.y, 0)) {
            PlacedObjects::Object& o = world.objects.objects.back();
            const std::string suffix = r.suffix;
            if ((suffix == "/carousal.ai" || suffix == "/restrant.ai") && o.useArt)
                o.occupied = true; // in use, so that it shows its used art
        }
        SDL_Log("[LightingReview] %s at %.1f %.1f", found->file.c_str(), double(r.x), double(r.y));
    }
    // Lays two columns of path, x 39 and 40, and rows at y 33, 41, 42 and 47, between the places
    // of the objects.
    for (int y = 31; y <= 48; ++y)
        for (int x = 30; x <= 48; ++x)
            if (x == 39 || x == 40 || y == 33 || y == 41 || y == 42 || y == 47)
                world.map.setPath(x, y, "path");
    world.map.touch();
    world.rebuildIndex();
    world.renderer.zoom = 1;
    world.renderer.centerOn(39, 39, cornerHeight(world, 39, 39));
    featureFlags().daynight = true;
    world.paused = true;

    for (const double hour : {12.0, 16.0, 17.0, 17.5, 18.0, 0.0, 6.5}) {
        world.lighting.hourOverride = hour;
        char name[64];
        std::snprintf(name, sizeof name, "review_hour_%f", hour);
        shot(name);
    }
    // Each side is shot at midnight and at 17.5. The four turns add up to a full one, so the view
    // ends where it began.
    for (int s = 0; s < 4; ++s) {
        world.lighting.hourOverride = 0;
        shot(("review_night_view_" + std::to_string(s)).c_str());
        world.lighting.hourOverride = 17.5;
        shot(("review_sunset_view_" + std::to_string(s)).c_str());
        world.rotateView(1);
    }

    CheckFile json("[LightingChecks]", outDir + "/asset-audit.json");
    json << "{\"assets\":[";
    bool firstAsset = true;
    for (const PlacedObjects::Object& o : world.objects.objects) {
        const LightingAssets::Definition* definition = LightingAssets::findDefinition(o.typeName);
        if (!definition)
            continue;
        // The key must be put together from the same path, id and idle art the lighting stored the
        // model under. Using find keeps a missing model missing, so it fails the check below
        // instead of being created empty.
        const auto entry = world.lighting.models.find({o.definitionPath(), definition->id, o.idleArt});
        const bool built =
            entry != world.lighting.models.end() && entry->second.solidCount >= 1 && !entry->second.quads.empty();
        log.check((o.typeName + " has a reconstructed solid and a surface mesh").c_str(), built);
        if (entry == world.lighting.models.end())
            continue;
        const LightingAssets::Model& model = entry->second;
        const std::string file = fileSafeName(o.typeName);
        CheckFile obj("[LightingChecks]", outDir + "/" + file + ".obj");
        const float height = modelHeight(model);
        // The probe point is given in model space, and cellOf turns it into a cell: with origin 0
        // and cells of 0.25, 0.82 is 3.28 cells along and so in cell 3. Rounding down also keeps a
        // point before the origin out of cell 0. The height of 2 is divided by the cell height
        // alone.
        if (definition->id == 104) {
            auto cellOf = [](float at, float origin, float size) { return int(std::floor((at - origin) / size)); };
            log.check("carousel has air between its support posts",
                      !model.solidAt(cellOf(0.82f, model.origin.x, model.cell.x),
                                     cellOf(0.62f, model.origin.y, model.cell.y), int(std::floor(2 / model.cell.z))));
        } else if (definition->id == 101) {
            log.check("lamp uses a small authored mesh", model.quads.size() <= 96);
        } else if (definition->id == 105) {
            // Water taken for solid would raise the highest solid cell, so a height below 3 shows
            // that the jet was left out.
            log.check("fountain water jet is excluded from solid shadow geometry", height < 3);
        }
        obj << objLines(model);
        // An audit file that is not on disk fails the checks.
        if (!obj.finish() && log.failures)
            ++*log.failures;
        json << (firstAsset ? "" : ",") << assetJson(o.typeName, model, height, *definition, o.idleArt);
        firstAsset = false;
        // Sides without a surface are skipped, and an object without idle art gets no pictures at
        // all.
        for (int side = 0; o.idleArt && side < 4; ++side)
            if (SDL_Surface* picture = o.idleArt->lightingFrame(CompassDirection(side), 0).surface)
                SDL_SaveBMP(picture, (outDir + "/" + file + "-" + kSides[side] + ".bmp").c_str());
    }
    json << "]}";
    if (!json.finish() && log.failures)
        ++*log.failures;
    // A negative hour hands the time of day back to the world's clock.
    world.lighting.hourOverride = -1;
    featureFlags().daynight = false;
}

} // namespace LightingChecks

} // namespace kx1
