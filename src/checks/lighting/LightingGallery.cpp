/*
 * Takes PNG pictures of lit items on a blank map and reports through the exit code whether all
 * were saved. Both runs go the same way: load a blank map, freeze it, add the things, call
 * preparePictures, then for each view and hour draw several frames, read the output back and save
 * it. The gallery run lays catalogue names out on a grid and moves the camera from cell to cell,
 * while the scene run keeps one fixed view centre. The forced lighting hour and the day-night
 * switch are global to the world and the program, so both are put back after the last picture.
 */
#include "checks/lighting/LightingGallery.h"

#include "checks/CheckKit.h"
#include "checks/HandOffSuites.h"
#include "foundation/Extras.h"
#include "foundation/ItemCatalog.h"
#include "render/HdArt.h"
#include "render/RenderScale.h"
#include "world/World.h"

#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <set>

namespace kx1 {

namespace fs = std::filesystem;

namespace LightingGallery {

std::vector<std::string> candidates(const std::vector<std::string>& names, const std::string& prefix,
                                    const std::string& only) {
    // The set does both the sorting and the removal of duplicates, so the order of the catalogue
    // has no effect on cells or file names.
    std::set<std::string> chosen;
    for (const std::string& name : names)
        if (name.starts_with(prefix) && (only.empty() || name.find(only) != std::string::npos))
            chosen.insert(name);
    return {chosen.begin(), chosen.end()};
}

int mapHeight(int candidates) {
    // Rounds up to whole rows and counts at least one, so an empty list still gives a valid map: 0
    // names give (1 + 2) * 14 = 42 tiles, 13 names give (2 + 2) * 14 = 56.
    return (std::max((candidates + 11) / 12, 1) + 2) * 14;
}

Cell cell(int index) {
    // The half tile puts the item at a tile's middle. Index 13 is column 1, row 1, so it stands at
    // (28.5, 28.5); the last column, 11, is at x 168.5, inside kMapWidth.
    return {static_cast<float>((index % 12) * 14) + 14.5f, static_cast<float>((index / 12) * 14) + 14.5f};
}

const char* timeWord(double hour) {
    // An exact comparison is enough because kHours holds a literal 0.0. The three gallery hours
    // must give three different words, or pictures of one item and turn would overwrite each
    // other.
    if (hour == 0)
        return "night";
    return hour < 12 ? "morning" : "afternoon";
}

std::vector<std::string> pictureStems(const std::vector<std::string>& names) {
    std::vector<std::string> stems;
    std::set<std::string> used;
    for (const std::string& name : names) {
        const std::string base = fileSafeName(name);
        std::string stem = base;
        // Tries suffixes against every stem handed out so far, not just equal bases: the bases
        // "a", "a", "a-2" become "a", "a-2", "a-2-2". One stem is pushed per name, so stems[i]
        // belongs to names[i].
        for (int n = 2; used.count(stem); ++n)
            stem = base + "-" + std::to_string(n);
        used.insert(stem);
        stems.push_back(stem);
    }
    return stems;
}

std::string pictureName(const std::string& stem, int turn, double hour) {
    return stem + "-r" + std::to_string(turn) + "-" + timeWord(hour) + ".png";
}

std::string scenePicture(int turn, double hour) {
    char name[64];
    // The width of 4 counts the point and the decimal, so 8 becomes "08.0" and the files sort by
    // hour. The leading slash lets the caller append the result straight to the output folder.
    std::snprintf(name, sizeof name, "/scene/r%d-%04.1f.png", turn, hour);
    return name;
}

// Reads `rect` of the output into the picture; false when the read-back failed or the output does not hold the
// whole rectangle (the picture would keep pixels of an earlier one). A whole frame must also be the output's
// own size: a larger output is no frame of the scene.
bool readPicture(SDL_Renderer* renderer, const SDL_Rect& rect, SDL_Surface* picture, bool wholeFrame) {
    int w = 0, h = 0;
    // The picture must match the rectangle exactly, since the read-back below writes rect.h rows
    // of rect.w pixels into its memory.
    if (!picture || picture->w != rect.w || picture->h != rect.h || SDL_GetRendererOutputSize(renderer, &w, &h) != 0 ||
        rect.x + rect.w > w || rect.y + rect.h > h)
        return false;
    if (wholeFrame && (w != rect.w || h != rect.h))
        return false;
    // The pixel format has to be the one both runs create their surfaces with. The surface's own
    // pitch is passed because its rows may be padded.
    return RenderScale::readPixels(renderer, &rect, SDL_PIXELFORMAT_ABGR8888, picture->pixels, picture->pitch) == 0;
}

} // namespace LightingGallery

namespace {

using namespace LightingGallery;

const char* const kLogPrefix = "[LightingGallery]";

struct SurfaceDeleter {
    void operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }
};
using Picture = std::unique_ptr<SDL_Surface, SurfaceDeleter>;

void makeFolder(const fs::path& folder) {
    std::error_code ec;
    // The error code is tested rather than the result, which is also false when the folder already
    // exists. A real failure throws, so it doesn't come back as exit code 1.
    fs::create_directories(folder, ec);
    if (ec)
        throw fs::filesystem_error("create_directories", folder, ec);
}

bool savePicture(SDL_Surface* picture, const std::string& path) {
    if (IMG_SavePNG(picture, path.c_str()) == 0)
        return true;
    SDL_Log("[LightingGallery] can't save %s: %s", path.c_str(), SDL_GetError());
    return false;
}

// The view and window every picture is taken in: zoom 1.5, a 1280 x 720 window without vsync, the lighting on.
// Answers the day-night switch as it was.
bool preparePictures(World& world, SDL_Renderer* renderer) {
    // Both callers add their objects before this call, so the index rebuilt here covers them.
    world.rebuildIndex();
    world.renderer.zoom = 1.5f;
    if (SDL_Window* window = renderer ? SDL_RenderGetWindow(renderer) : nullptr)
        SDL_SetWindowSize(window, kFrameW, kFrameH);
    if (renderer)
        SDL_RenderSetVSync(renderer, 0);
    const bool daynight = ExtraFlags::daynight;
    ExtraFlags::daynight = true;
    return daynight;
}

void blankScene(World& world) {
    // Both runs set these flags right after loading the blank map and leave them set when they
    // end.
    world.paused = true;
    world.edgeScrollAllowed = false;
    world.mapEdit = true;
}

} // namespace

void drawGalleryFrame(World& world, SDL_Renderer* renderer) {
    if (!renderer)
        return;
    // The target goes back to the window first, because the viewport, clip and scale set
    // afterwards apply to the current target.
    RenderScale::setRenderTarget(renderer, nullptr);
    RenderScale::State& st = RenderScale::state(renderer);
    st.current.wholeOutput = true;
    RenderScale::applyViewport(renderer, st);
    if (st.current.clipEnabled)
        RenderScale::applyClipRect(renderer, st);
    RenderScale::setScale(renderer, 1, 1);
    SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
    SDL_RenderClear(renderer);
    world.setViewport({0, 0, kFrameW, kFrameH}, 1.0f);
    world.draw(renderer);
    // Flushes the queued drawing without presenting it: after a present the back buffer's contents
    // are undefined, and readPicture needs this frame.
    SDL_RenderFlush(renderer);
}

int runLightingGallery(World& world, ResourceManager* resources, SDL_Renderer* renderer, const std::string& outDir) {
    const char* mode = std::getenv("KX_LIGHTING_GALLERY");
    if (mode && std::string(mode) == "scene")
        return runLightingScene(world, renderer, outDir);
    makeFolder(fs::path(outDir) / "gallery");
    const char* prefixValue = std::getenv("KX_GALLERY_PREFIX");
    // An empty variable counts as unset, so it selects the default prefix and not the whole
    // catalogue.
    const std::string prefix = prefixValue && *prefixValue ? prefixValue : "scenery/building/";
    const char* onlyValue = std::getenv("KX_GALLERY_ONLY");
    const std::string only = onlyValue ? onlyValue : "";

    // The catalogue is built on a thread at start-up; asking for it waits for that build.
    ItemCatalog* catalog = ItemCatalog::instance();
    if (resources)
        catalog->build(resources, false);
    std::vector<std::string> names;
    for (const ItemCatalog::Item& item : catalog->items)
        names.push_back(item.file);
    const std::vector<std::string> chosen = candidates(names, prefix, only);
    const std::vector<std::string> stems = pictureStems(chosen);

    if (!world.loadBlank(kMapWidth, mapHeight(static_cast<int>(chosen.size()))))
        return 1;
    blankScene(world);
    // An item the world accepted, with its stem and cell. Refused candidates leave their cell
    // empty and get no pictures, but still have a row in the table.
    struct Placed {
        std::string stem;
        Cell at;
    };
    std::vector<Placed> placed;
    bool tablesOk = true;
    {
        CheckFile csv(kLogPrefix, outDir + "/gallery.csv");
        csv << "file,placed\n";
        for (size_t i = 0; i < chosen.size(); ++i) {
            const Cell at = cell(static_cast<int>(i));
            const bool ok = world.objects.add(chosen[i], at.x, at.y, 0);
            if (ok)
                placed.push_back({stems[i], at});
            csv << chosen[i] << "," << (ok ? 1 : 0) << "\n";
        }
        tablesOk = csv.finish();
    }
    const bool daynight = preparePictures(world, renderer);
    Picture picture(SDL_CreateRGBSurfaceWithFormat(0, kPictureW, kPictureH, 32, SDL_PIXELFORMAT_ABGR8888));
    if (!picture)
        return 1;

    // Every item drawn a few times first, so that its art and lighting are loaded before the first picture.
    world.lightingHour() = kHours[0];
    for (const Placed& p : placed) {
        world.renderer.centerOn(p.at.x, p.at.y, 0);
        for (int f = 0; f < 8; ++f)
            drawGalleryFrame(world, renderer);
        SDL_PumpEvents();
    }
    int pictures = 0;
    // The view turns in the outermost loop, so all items at all three hours are taken before it
    // moves. Four turns of one step bring it back to where it began.
    for (int turn = 0; turn < 4; ++turn) {
        for (double hour : kHours) {
            world.lightingHour() = hour;
            for (const Placed& p : placed) {
                world.renderer.centerOn(p.at.x, p.at.y, 0);
                // Three frames are drawn after each move of the camera or change of hour, and the
                // last one is read.
                for (int f = 0; f < 3; ++f)
                    drawGalleryFrame(world, renderer);
                if (readPicture(renderer, kCrop, picture.get(), false) &&
                    savePicture(picture.get(), outDir + "/gallery/" + pictureName(p.stem, turn, hour)))
                    ++pictures;
                SDL_PumpEvents();
            }
        }
        world.rotateView(1);
    }
    picture.reset();
    world.lightingHour() = -1;
    ExtraFlags::daynight = daynight;

    {
        CheckFile report(kLogPrefix, outDir + "/gallery-checks.txt");
        report << "buildings " << chosen.size() << " placed " << placed.size() << " pictures " << pictures << "\n";
        report << "HD art: " << HdArt::summary() << "\n";
        // finish() stands first so that the report is completed even when the table has already
        // failed; the other order would skip the call.
        tablesOk = report.finish() && tablesOk;
    }
    // Every picture the run was asked for must be there, and the table and report too.
    const int expected = 12 * static_cast<int>(placed.size());
    // The empty case needs its own test: with nothing placed, 0 pictures would equal the 0
    // expected and pass.
    return placed.empty() || pictures != expected || !tablesOk ? 1 : 0;
}

int runLightingScene(World& world, SDL_Renderer* renderer, const std::string& outDir) {
    makeFolder(fs::path(outDir) / "scene");
    if (!world.loadBlank(60, 60))
        return 1;
    blankScene(world);
    struct Thing {
        const char* name;
        float x, y;
    };
    for (const Thing& t :
         {Thing{"scenery/foliage/eleear.ai", 26.5f, 26.5f}, Thing{"scenery/foliage/conifer.ai", 30.5f, 25.5f},
          Thing{"scenery/foliage/acacia.ai", 25.5f, 31.5f}, Thing{"scenery/foliage/bush1.ai", 33.5f, 29.5f},
          Thing{"scenery/building/bathroom.ai", 34.5f, 34.5f}})
        world.objects.add(t.name, t.x, t.y, 0);
    int adopted = 0;
    for (const char* name : {"animals/elephant.ai", "animals/giraffe.ai", "animals/zebra.ai", "animals/trex.ai"}) {
        // A type the world doesn't know is passed over. The counter moves only on success, so the
        // animals stand 3 tiles apart without gaps, at x 28.5, 31.5, 34.5 and 37.5.
        const int type = world.animals.typeIndex(name);
        if (type < 0)
            continue;
        const int id = world.animals.adopt(type, false, 28.5f + 3.0f * static_cast<float>(adopted), 33.5f, &world.map,
                                           &world.fenceAnswers, true, 0);
        Animals::Member* m = world.animals.member(id);
        if (!m)
            continue;
        ++adopted;
        m->crated = false;
        m->egg = false;
        m->animation = "idle";
        m->facingX = 1;
        m->facingY = 0;
    }
    world.guests.entranceX = 30;
    world.guests.entranceY = 40;
    for (int i = 0; i < 6; ++i)
        world.guests.admit(0.0);
    // Overrides whatever place and state admission gave: the guests stand one tile apart with y
    // alternating, (28.5, 30), (29.5, 31), (30.5, 30) and so on.
    for (size_t k = 0; k < world.guests.guests.size(); ++k) {
        Guests::Guest& g = world.guests.guests[k];
        g.hidden = false;
        g.x = 28.5f + static_cast<float>(k);
        g.y = 30.0f + static_cast<float>(k % 2);
        g.animation = "walk";
        g.dirX = 0;
        g.dirY = 1;
    }
    world.staff.hire(world.staff.typeIndex("staff/keeper.ai"), 31.5f, 27.5f, world.map, world.fences, 0);

    const bool daynight = preparePictures(world, renderer);
    Picture picture(SDL_CreateRGBSurfaceWithFormat(0, kFrameW, kFrameH, 32, SDL_PIXELFORMAT_ABGR8888));
    if (!picture)
        return 1;
    const SDL_Rect whole{0, 0, kFrameW, kFrameH};
    int saved = 0;
    for (int turn = 0; turn < 4; ++turn) {
        world.renderer.centerOn(31.0f, 31.5f, 0);
        for (double hour : {8.0, 12.0, 16.0}) {
            world.lightingHour() = hour;
            // The first picture waits until the scene's art and lighting have settled.
            const int frames = saved == 0 ? 120 : 6;
            for (int f = 0; f < frames; ++f)
                drawGalleryFrame(world, renderer);
            if (readPicture(renderer, whole, picture.get(), true) &&
                savePicture(picture.get(), outDir + scenePicture(turn, hour)))
                ++saved;
            SDL_PumpEvents();
        }
        world.rotateView(1);
    }
    picture.reset();
    world.lightingHour() = -1;
    ExtraFlags::daynight = daynight;
    // Four turns at three hours.
    return saved == 12 ? 0 : 1;
}

} // namespace kx1
