// The tank laboratory: the contact sheets of the tank-wall and water art, the patch of ground, the rock-column
// test, the tanks, the wall raise, the path ring, the view turns, the wall dragged down by the mouse and the
// wall-step or level, zoom and fill shots.

#include "checks/panelshots/TankLab.h"

#include "assets/Animation.h"
#include "foundation/Paths.h"
#include "foundation/ResourceManager.h"
#include "gamescreen/UiGameScreen.h"
#include "render/RenderScale.h"
#include "save/SaveGame.h"
#include "zoo/ZooSim.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <set>
#include <system_error>

namespace kx1 {

namespace {

// Presence is the whole test, so a switch set to 0 is on.
bool switchSet(const char* name) {
    return std::getenv(name) != nullptr;
}

struct SurfaceFree {
    void operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }
};
struct TextureFree {
    void operator()(SDL_Texture* t) const { SDL_DestroyTexture(t); }
};

// The error code is tested last because file_size returns a huge value on failure, which would
// pass the test for more than zero bytes.
bool fileWritten(const std::string& path) {
    std::error_code ec;
    return std::filesystem::is_regular_file(path, ec) && std::filesystem::file_size(path, ec) > 0 && !ec;
}

using Segment = std::pair<PanelShots::ScreenPointF, PanelShots::ScreenPointF>;

// Whether the point lies at least `margin` pixels from every segment.
bool clearOfSegments(const std::vector<Segment>& segments, float x, float y, float margin) {
    // Finds the nearest point of each segment by projecting onto it and clamping to its ends. For
    // the segment 0,0 to 10,0 and the point 13,4, t is 1.3 clamped to 1, and the distance is 5. A
    // segment of no length is measured as a point, and an empty list leaves the point clear.
    for (const auto& [p, q] : segments) {
        const float dx = q.x - p.x, dy = q.y - p.y, length = dx * dx + dy * dy;
        const float t = length > 0 ? std::clamp(((x - p.x) * dx + (y - p.y) * dy) / length, 0.0f, 1.0f) : 0.0f;
        if (std::hypot(x - (p.x + t * dx), y - (p.y + t * dy)) < margin)
            return false;
    }
    return true;
}

// Each name is both the folder and the file of its art, and its place in the array sets its column
// on the sheets.
const char* const kWaterSurfaces[7] = {"top", "topn", "tope", "tops", "topw", "front", "right"};
const char* const kGlassParts[4] = {"bgrey", "fgrey", "lgrey", "rgrey"};

// One direction's columns on the pieces sheet: the twelve wall pieces, ladder, ladder exit, platform, the
// three low pieces and a gap.
constexpr int kColumnsPerDirection = 12 + 3 + 3 + 1;
constexpr int kColumnWidth = 48, kRowHeight = 90;

// One run of the laboratory. The steps hand results on through spot, h, columns and columnPixels,
// so the order in run matters: the patch is found and levelled first, the column is photographed
// before the tanks exist, and the later shots need the tanks built.
class Lab {
public:
    // Binds a reference to the world at once, so ps.world must not be null; runTankLab checks that
    // first.
    Lab(PanelShots& ps, const SequenceState& state) : ps(ps), st(state), w(*ps.world) {}

    // Returns 0 when the files were written and the verdicts held, otherwise 1. The steps that
    // only log or take shots do not change this code directly.
    int run() {
        const char* value = std::getenv("KX_TANK_LAB");
        std::tie(a, b) = tankLabTypes(value ? value : "");
        listTypes();
        // A name that is no tank wall of the game builds no tank: the run stops before photographing none.
        bool known = tankWall(a);
        // The call stands left of known so that a bad second name is reported even when the first
        // has already failed.
        if (!switchSet("KX_TANK_LAB_ONE") && b != a)
            known = tankWall(b) && known;
        if (!known)
            return 1;
        bool filesOk = piecesSheet();
        // Here too the call comes first: a failed pieces sheet must not keep the water sheet from
        // being made.
        filesOk = waterSheet() && filesOk;
        findSpot();
        if (spot.x >= 0 && switchSet("KX_TANK_LAB_SLOPE"))
            slope();
        // Saved after the optional slope and before the column and the tanks, so the file holds
        // the prepared ground only.
        if (const auto bare = Paths::userPathFromEnv("KX_TANK_LAB_BARE"); bare && spot.x >= 0)
            filesOk = saveZoo(*bare, "bare ground saved") && filesOk;
        SDL_Log("[TankLab] spot %d,%d: %s, %s", spot.x, spot.y, a.c_str(), b.c_str());
        // The reference picture has to be taken while no tank stands on the patch; columnSecond
        // compares against it.
        if (spot.x >= 0 && switchSet("KX_TANK_LAB_COLUMN"))
            columnFirst();
        if (spot.x < 0) {
            SDL_Log("[TankLab] no patch of ground for the tanks");
            return 1;
        }
        tanks();
        madeLines();
        if (switchSet("KX_TANK_LAB_RAISE"))
            raise();
        // Skipped when the first pass recorded no pixels, as there is then nothing to compare.
        if (!columnPixels.empty())
            columnSecond();
        if (switchSet("KX_TANK_LAB_PATH")) {
            pathRing();
            if (const auto save = Paths::userPathFromEnv("KX_TANK_LAB_SAVE"))
                filesOk = saveZoo(*save, "saved") && filesOk;
        }
        turns();
        mouseDragDown();
        // Starts from the column's verdict, which stays true when the column test did not run.
        bool verdictsOk = columnOk;
        // One of three endings runs: the object switch wins over the rotation switch, and the wall
        // steps run when neither is set.
        if (switchSet("KX_TANK_LAB_OBJ"))
            verdictsOk = runTankLabObjects(ps, spot.x, spot.y) && verdictsOk;
        else if (switchSet("KX_TANK_LAB_ROT"))
            levels();
        else
            wallSteps();
        return filesOk && verdictsOk ? 0 : 1;
    }

private:
    PanelShots& ps;
    const SequenceState& st;
    World& w;
    std::string a, b;
    // The tile where the first tank starts. A negative x means that no patch was found, and
    // findSpot's loops rely on that starting value.
    PanelShots::TilePoint spot;
    // Ground height of the levelled patch, set by findSpot. The slope starts and ends at this
    // height, so it still holds at both ends of the ridge.
    int h = 0;
    // Kept from columnFirst so that columnSecond raises exactly the same column again.
    std::vector<PanelShots::ColumnTile> columns;
    struct ColumnPixel {
        int x, y;
        uint32_t colour;
    };
    // Screen position and colour of the column's inner pixels before the tanks were built.
    std::vector<ColumnPixel> columnPixels;
    bool columnOk = true;

    Fences& fences() { return w.fences; }

    // Whether the name is a tank-wall type of the game; a failed verdict naming it when it is not.
    bool tankWall(const std::string& name) {
        const int index = fences().typeIndex(name);
        const bool ok = index >= 0 && fences().types[static_cast<size_t>(index)].tankWall;
        if (!ok)
            ps.report("the tank wall type \"" + name + "\" is one of the game's", false);
        return ok;
    }

    // Logs the frame size and anchor of wall art slots 3 to 5 and the size of the second low piece
    // for each tank type. Missing art is left out of the line.
    void listTypes() {
        for (const FenceType& t : fences().types) {
            if (!t.tankWall)
                continue;
            std::string list;
            for (int i = 0; i < 3; ++i) {
                Animation* art = t.wallArt[static_cast<size_t>(3 + i)];
                if (!art)
                    continue;
                int fw = 0, fh = 0, ax = 0, ay = 0;
                art->frameSize(CompassDirection::NE, &fw, &fh);
                art->directionOffset(CompassDirection::NE, &ax, &ay);
                char part[96];
                std::snprintf(part, sizeof part, " [%d] %dx%d anchor %d,%d", i, fw, fh, ax, ay);
                list += part;
            }
            if (Animation* low = t.wallTopArt[1]) {
                int fw = 0, fh = 0;
                low->frameSize(CompassDirection::NE, &fw, &fh);
                list += " low " + std::to_string(fw) + "x" + std::to_string(fh);
            }
            SDL_Log("[TankLab] type %s (%s)%s", t.name.c_str(), t.displayName.c_str(), list.c_str());
        }
    }

    // Marks the position handed to a piece's draw call, so the sheet shows where the art sits
    // relative to its anchor point.
    void redPoint(int x, int y) {
        SDL_SetRenderDrawColor(ps.renderer, 255, 0, 0, 255);
        SDL_RenderDrawPoint(ps.renderer, x, y);
    }

    // Reads the target back into a 24-bit picture and saves it in the output folder; false when any step failed.
    bool saveSheet(SDL_Texture* target, int width, int height, const char* name) {
        // Reads whatever the renderer is drawing on, so the sheet made by target must still be the
        // current render target when this is called.
        std::unique_ptr<SDL_Surface, SurfaceFree> argb(
            SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888));
        bool ok = argb && RenderScale::readPixels(ps.renderer, nullptr, SDL_PIXELFORMAT_ARGB8888, argb->pixels,
                                                  argb->pitch) == 0;
        // Set back before the result is looked at, so a failed read does not leave later drawing
        // going to the sheet.
        RenderScale::setRenderTarget(ps.renderer, nullptr);
        (void)target;
        const std::string path = (std::filesystem::path(ps.outDir) / name).string();
        if (ok) {
            // The 24-bit copy drops the alpha channel before the picture is saved.
            std::unique_ptr<SDL_Surface, SurfaceFree> rgb(
                SDL_ConvertSurfaceFormat(argb.get(), SDL_PIXELFORMAT_RGB24, 0));
            ok = rgb && SDL_SaveBMP(rgb.get(), path.c_str()) == 0;
        }
        if (!ok || !fileWritten(path)) {
            SDL_Log("[TankLab] can't write %s: %s", name, SDL_GetError());
            return false;
        }
        return true;
    }

    // On success the new texture stays the current render target, cleared to the given colour,
    // until saveSheet sets the screen back. The caller owns the texture and must keep it until
    // then. On failure the result is null.
    std::unique_ptr<SDL_Texture, TextureFree> target(int width, int height, Uint8 r, Uint8 g, Uint8 bl) {
        std::unique_ptr<SDL_Texture, TextureFree> t(
            SDL_CreateTexture(ps.renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, width, height));
        if (!t || !RenderScale::setRenderTarget(ps.renderer, t.get())) {
            SDL_Log("[TankLab] no %dx%d picture to draw on: %s", width, height, SDL_GetError());
            return nullptr;
        }
        SDL_SetRenderDrawColor(ps.renderer, r, g, bl, 255);
        SDL_RenderClear(ps.renderer);
        return t;
    }

    // Every tank-wall type a row; the sheet is as wide as four directions of columns and as tall as the rows
    // and the water row below them.
    bool piecesSheet() {
        int rows = 0;
        for (const FenceType& t : fences().types)
            rows += t.tankWall ? 1 : 0;
        // Each direction takes 19 columns of 48 pixels, so four of them and the margin make 3678.
        // With three tank types the water row lies at 370 and the sheet is 430 high.
        const int width = 4 * kColumnsPerDirection * kColumnWidth + 30;
        const int waterY = rows * kRowHeight + 100;
        const int height = waterY + 60;
        auto sheet = target(width, height, 90, 140, 60);
        if (!sheet)
            return false;
        int r = 0;
        for (const FenceType& t : fences().types) {
            if (!t.tankWall)
                continue;
            int c = 0;
            const int y = r * kRowHeight + 60;
            for (int d = 0; d < 4; ++d) {
                const auto dir = static_cast<CompassDirection>(d);
                for (Animation* art : t.wallArt) {
                    const int x = c * kColumnWidth + 30;
                    if (art) {
                        // Drawn before the wall piece, which may cover it; for the ladder and
                        // platform parts the point comes after and stays on top.
                        redPoint(x, y);
                        art->draw(ps.renderer, static_cast<float>(x), static_cast<float>(y), dir, nullptr, 0);
                    }
                    // Counts missing art as well, so a given piece keeps its column in each row.
                    // The first direction's ladder is column 12, at x 606.
                    ++c;
                }
                for (Animation* art : {t.ladderArt, t.ladderOutArt, t.platformArt}) {
                    const int x = c * kColumnWidth + 30;
                    if (art) {
                        art->draw(ps.renderer, static_cast<float>(x), static_cast<float>(y), dir, nullptr, 0);
                        redPoint(x, y);
                    }
                    ++c;
                }
                for (int i : {0, 1, 2}) {
                    const int x = c * kColumnWidth + 30;
                    if (Animation* art = t.wallTopArt[static_cast<size_t>(i)])
                        art->draw(ps.renderer, static_cast<float>(x), static_cast<float>(y), dir, nullptr, 0);
                    ++c;
                }
                // Leaves the empty column between two directions.
                ++c;
            }
            ++r;
        }
        for (int i = 0; i < 7; ++i) {
            const std::string name = kWaterSurfaces[i];
            Animation* art = ps.resources->ownAnimation("water/salt/" + name + "/" + name);
            if (!art)
                continue;
            // The seven surfaces stand 110 pixels apart, from 60 to 720.
            const int x = i * 110 + 60;
            art->draw(ps.renderer, static_cast<float>(x), static_cast<float>(waterY), CompassDirection::N, nullptr, 0);
            redPoint(x, waterY);
            int fw = 0, fh = 0, ax = 0, ay = 0;
            art->frameSize(CompassDirection::N, &fw, &fh);
            art->directionOffset(CompassDirection::N, &ax, &ay);
            SDL_Log("[TankLab] water %s %dx%d anchor off %d,%d frames %d", name.c_str(), fw, fh, ax, ay,
                    static_cast<int>(art->maxFrames));
        }
        return saveSheet(sheet.get(), width, height, "tankpieces.bmp");
    }

    // Salt parts go in the upper row at y 50 and glass parts in the lower at y 150, 100 pixels
    // apart. Missing art leaves its place empty without failing the sheet.
    bool waterSheet() {
        auto sheet = target(760, 200, 40, 40, 40);
        if (!sheet)
            return false;
        for (int k = 0; k < 2; ++k) {
            const std::string kind = k == 0 ? "salt" : "glass";
            const int parts = k == 0 ? 7 : 4;
            for (int j = 0; j < parts; ++j) {
                const std::string part = k == 0 ? kWaterSurfaces[j] : kGlassParts[j];
                Animation* art = ps.resources->ownAnimation("water/" + kind + "/" + part + "/" + part);
                if (!art)
                    continue;
                art->draw(ps.renderer, static_cast<float>(j * 100 + 50), static_cast<float>(k * 100 + 50),
                          CompassDirection::N, nullptr, 0);
                SDL_Log("[TankLab] water %s/%s frames %d", kind.c_str(), part.c_str(),
                        static_cast<int>(art->maxFrames));
            }
        }
        return saveSheet(sheet.get(), 760, 200, "waterparts.bmp");
    }

    // A usable tile exists, has neither refused terrain, carries no path, lies inside the zoo and
    // belongs to no exhibit. Just the two edges stored under this tile are tested; those on its
    // far sides are stored under the next tiles.
    bool tilePasses(int x, int y) {
        const WorldMap::Tile* t = w.map.tile(x, y);
        return t && t->terrain != 9 && t->terrain != 10 && w.map.pathAt(x, y) < 0 && fences().insideZoo(x, y) &&
               fences().exhibitAt(x, y) < 0 && !fences().at(Fences::Edge{1, x, y}) &&
               !fences().at(Fences::Edge{0, x, y});
    }

    // Tests 11 by 7 tiles: the ground of both tanks with a margin around it, which the path ring
    // and the rock column use later.
    bool blockPasses(int cx, int cy) {
        for (int y = cy - 1; y <= cy + 5; ++y)
            for (int x = cx - 1; x <= cx + 9; ++x)
                if (!tilePasses(x, y))
                    return false;
        return true;
    }

    // Tries squares of growing radius around the chain-link point, from 4 to 39 tiles, and takes
    // the first block that passes. With the point at 50,50 the first candidate is 46,46. Without a
    // chain-link point spot stays unset.
    void findSpot() {
        const PanelShots::TilePoint s = st.chainLink;
        if (s.x < 0)
            return;
        for (int r = 4; r <= 39 && spot.x < 0; ++r)
            for (int dy = -r; dy <= r && spot.x < 0; ++dy)
                for (int dx = -r; dx <= r && spot.x < 0; ++dx)
                    if (blockPasses(s.x + dx, s.y + dy))
                        spot = {s.x + dx, s.y + dy};
        if (spot.x < 0)
            return;
        WorldMap& m = w.map;
        // One corner of the found tile sets the height for the whole block, which is then
        // flattened to it.
        h = m.tile(spot.x, spot.y)->corner[0];
        for (int y = spot.y - 1; y <= spot.y + 5; ++y)
            for (int x = spot.x - 1; x <= spot.x + 9; ++x) {
                WorldMap::Tile* t = m.tile(x, y);
                t->corner = {h, h, h, h};
                t->height = h;
            }
        m.touch();
        std::vector<PlacedObjects::Object>& objects = w.objects.objects;
        // Runs from the end so that removing an object does not shift the ones still to be
        // visited.
        for (int i = static_cast<int>(objects.size()) - 1; i >= 0; --i) {
            const PlacedObjects::Object& o = objects[static_cast<size_t>(i)];
            // Both bounds are exclusive: with spot.x at 20, objects with x above 17 and below 31
            // go, which reaches past the levelled tiles.
            if (o.x > spot.x - 3 && o.x < spot.x + 11 && o.y > spot.y - 3 && o.y < spot.y + 7)
                w.objects.remove(i);
        }
        w.rebuildIndex();
    }

    void slope() {
        WorldMap& m = w.map;
        const int h0 = m.tile(spot.x, spot.y)->corner[0];
        // A ridge across the block: the start height at spot.x, 4 higher at spot.x + 4 and back
        // down at spot.x + 8. The max keeps the margins flat.
        auto ridge = [&](int x) { return h0 + std::max(0, std::min(x - spot.x, spot.x + 8 - x)); };
        for (int y = spot.y - 1; y <= spot.y + 5; ++y)
            for (int x = spot.x - 1; x <= spot.x + 9; ++x) {
                WorldMap::Tile* t = m.tile(x, y);
                t->height = ridge(x);
                // Corners 0 and 3 lie on the tile's low-x side, 1 and 2 on the other. Taking
                // ridge(x + 1) for the latter makes neighbouring tiles meet without a step.
                t->corner = {ridge(x), ridge(x + 1), ridge(x + 1), ridge(x)};
            }
        // Path tiles just outside the four corners of the 8 by 4 tank area.
        for (const auto& p : {std::pair{spot.x - 1, spot.y - 1}, std::pair{spot.x + 8, spot.y - 1},
                              std::pair{spot.x - 1, spot.y + 4}, std::pair{spot.x + 8, spot.y + 4}})
            m.setPath(p.first, p.second, "path");
        m.touch();
        w.rebuildIndex();
    }

    // Saves the zoo to the path; false (and 0 logged) when no file was written.
    bool saveZoo(const std::string& path, const char* what) {
        // Saving needs both the game screen and the simulation; if either is absent nothing is
        // written and the result is false.
        UiGameScreen* hud = ps.hud();
        ZooSim* sim = ps.shell.zooSim ? ps.shell.zooSim() : nullptr;
        bool ok = false;
        if (hud && sim) {
            w.centerOn(spot.x + 4.0f, spot.y + 2.0f);
            // The save names the map the run was started on: loading it loads that map first.
            const std::string map = ps.shell.currentMap ? ps.shell.currentMap() : std::string();
            ok = SaveGame::save(path, w, *sim, *hud, map) && fileWritten(path);
        }
        SDL_Log("[TankLab] %s %s: %d", what, path.c_str(), ok ? 1 : 0);
        return ok;
    }

    // The view alone, read back; the pixels stay empty when the read-back failed.
    void readView(std::vector<uint32_t>& pixels, int& pw, int& ph) {
        ps.renderView(static_cast<float>(spot.x), static_cast<float>(spot.y), static_cast<float>(h), pixels, pw, ph);
    }

    // The twelve edges of a column's box on screen: the top ring, the bottom ring and the four uprights.
    void addColumnEdges(const PanelShots::ColumnTile& k, std::vector<Segment>& edges) const {
        // The corners go round the tile in order, so corner i and corner (i + 1) % 4 always share
        // an edge.
        static const int corners[4][2] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
        PanelShots::ScreenPointF top[4], bottom[4];
        for (size_t i = 0; i < 4; ++i) {
            const float x = static_cast<float>(k.x + corners[i][0]), y = static_cast<float>(k.y + corners[i][1]);
            const World::ScreenPoint t = w.worldToScreen(x, y, static_cast<float>(h + k.amount));
            const World::ScreenPoint b = w.worldToScreen(x, y, static_cast<float>(h));
            top[i] = {static_cast<float>(t.x), static_cast<float>(t.y)};
            bottom[i] = {static_cast<float>(b.x), static_cast<float>(b.y)};
        }
        for (size_t i = 0; i < 4; ++i) {
            edges.push_back({top[i], top[(i + 1) % 4]});
            edges.push_back({bottom[i], bottom[(i + 1) % 4]});
            edges.push_back({top[i], bottom[i]});
        }
    }

    // Photographs a raised column on the still empty ground and remembers its inner pixels. The
    // column stands diagonally outside the tank corner with the greatest depth in the current
    // view.
    void columnFirst() {
        const TankLabColumn c = tankLabColumn(std::getenv("KX_TANK_LAB_COLUMN"));
        struct Corner {
            int x, y, ox, oy, sx, sy;
        };
        // For each corner: its position, the offset to the tile that touches it from outside, and
        // the diagonal step leading away from the tanks.
        const Corner corners[4] = {{spot.x, spot.y, -1, -1, -1, -1},
                                   {spot.x + 8, spot.y, 0, -1, 1, -1},
                                   {spot.x + 8, spot.y + 4, 0, 0, 1, 1},
                                   {spot.x, spot.y + 4, -1, 0, -1, 1}};
        const Corner* best = &corners[0];
        float depth = -1e30f;
        for (const Corner& k : corners) {
            const float d =
                w.renderer.worldToScreen(static_cast<float>(k.x), static_cast<float>(k.y), static_cast<float>(h)).depth;
            if (d > depth) {
                depth = d;
                best = &k;
            }
        }
        // Distance 1 would be the tile touching the corner. For the corner at spot.x + 8, spot.y +
        // 4, distance 2 gives the tile spot.x + 9, spot.y + 5.
        const int tx = best->x + best->ox + (c.distance - 1) * best->sx;
        const int ty = best->y + best->oy + (c.distance - 1) * best->sy;
        columns.push_back({tx, ty, c.raise});
        // The optional second column stands one diagonal step further out, with its own height.
        if (c.second >= 1)
            columns.push_back({tx + best->sx, ty + best->sy, c.second});
        ps.raiseColumn(columns, static_cast<float>(h), true);
        std::vector<uint32_t> pixels;
        int pw = 0, ph = 0;
        readView(pixels, pw, ph);
        std::vector<std::vector<PanelShots::ScreenPointF>> outlines;
        std::vector<Segment> seams;
        for (const PanelShots::ColumnTile& k : columns) {
            outlines.push_back(ps.columnOutline(k.x, k.y, static_cast<float>(h), static_cast<float>(k.amount)));
            addColumnEdges(k, seams);
        }
        // A pixel counts when it lies well inside one face of a column. The seams between a column's faces are
        // left out: ground painted again over a tank draws a tile's top and sides in another order than the
        // whole frame does (each draw keeps its batches of one layer and key in the order it first meets them),
        // so a seam pixel may take the other face's colour while nothing behind the column shows.
        for (int py = 0; py < ph; ++py)
            for (int px = 0; px < pw; ++px)
                for (const auto& outline : outlines)
                    if (PanelShots::wellInside(outline, static_cast<float>(px), static_cast<float>(py)) &&
                        clearOfSegments(seams, static_cast<float>(px), static_cast<float>(py), 2.0f)) {
                        columnPixels.push_back({px, py, pixels[static_cast<size_t>(py) * pw + px]});
                        // A pixel inside two outlines is recorded once.
                        break;
                    }
        SDL_Log("[TankLab] column %d,%d raised %d (step %d): %zu pixels", tx, ty, c.raise, c.second,
                columnPixels.size());
        // Ends the raised state before the tanks are dragged; columnSecond raises the same list
        // again.
        ps.raiseColumn(columns, static_cast<float>(h), false);
    }

    // Builds the first tank as a closed ring of 4 by 4 tiles, then the second beside it unless
    // only one is wanted.
    void tanks() {
        std::vector<PanelShots::TilePoint> first{
            {spot.x, spot.y}, {spot.x + 4, spot.y}, {spot.x + 4, spot.y + 4}, {spot.x, spot.y + 4}, {spot.x, spot.y}};
        ps.dragFence(a.c_str(), first);
        ps.pressEnter();
        if (!switchSet("KX_TANK_LAB_ONE")) {
            std::vector<PanelShots::TilePoint> second;
            if (switchSet("KX_TANK_LAB_GAP"))
                second = {{spot.x + 5, spot.y},
                          {spot.x + 9, spot.y},
                          {spot.x + 9, spot.y + 4},
                          {spot.x + 5, spot.y + 4},
                          {spot.x + 5, spot.y}};
            else
                second = {
                    {spot.x + 4, spot.y}, {spot.x + 8, spot.y}, {spot.x + 8, spot.y + 4}, {spot.x + 4, spot.y + 4}};
            ps.dragFence(b.c_str(), second);
        }
        ps.pressEnter();
        // Forty steps of the fences give the new tanks time to change before anything is logged or
        // photographed.
        for (int i = 0; i < 40; ++i)
            fences().update(1.0f);
    }

    void madeLines() {
        for (const Fences::Exhibit& e : fences().exhibits) {
            if (!e.isTank)
                continue;
            std::string row;
            // Logs heights only for the tiles of this row that belong to the tank, so a
            // neighbour's tiles do not appear in its line.
            for (int x = spot.x; x <= spot.x + 7; ++x)
                if (e.tiles.count({x, spot.y + 1}))
                    row += " " + std::to_string(w.map.tile(x, spot.y + 1)->height);
            SDL_Log("[TankLab] made: tank %d floor %d ground %d top %.2f; row %d tile heights%s", e.id, e.floorHeight,
                    e.groundHeight, static_cast<double>(e.wallTop()), spot.y + 1, row.c_str());
        }
    }

    // The tanks whose tile set holds one of the tiles.
    std::vector<int> tanksHolding(std::initializer_list<std::pair<int, int>> tiles) {
        std::vector<int> ids;
        for (const Fences::Exhibit& e : fences().exhibits)
            if (e.isTank)
                for (const auto& t : tiles)
                    if (e.tiles.count(t)) {
                        ids.push_back(e.id);
                        // Stops at the first match, so a tank holding several of the tiles is
                        // listed once and is not adjusted twice.
                        break;
                    }
        return ids;
    }

    void raise() {
        // The variable is known to be set, because run calls this only under that switch. Text
        // that is no number reads as 0 and leaves the walls alone, though the updates and the log
        // still follow.
        const long n = std::atol(std::getenv("KX_TANK_LAB_RAISE"));
        if (n >= 1)
            for (int id : tanksHolding({{spot.x, spot.y}}))
                fences().adjustTankWalls(id, static_cast<int>(n));
        for (int i = 0; i < 40; ++i)
            fences().update(1.0f);
        for (const Fences::Exhibit& e : fences().exhibits)
            if (e.isTank)
                SDL_Log("[TankLab] raised: tank %d wallSub %d floor %d ground %d top %.2f level %.2f", e.id,
                        e.wallHeight, e.floorHeight, e.groundHeight, static_cast<double>(e.wallTop()),
                        static_cast<double>(Fences::waterDepth(e) / 2));
    }

    // Raises the same column with the tanks in place and compares the remembered pixels. The view
    // must match the first picture, so both go through readView with the same spot and height.
    void columnSecond() {
        ps.raiseColumn(columns, static_cast<float>(h), true);
        std::vector<uint32_t> pixels;
        int pw = 0, ph = 0;
        readView(pixels, pw, ph);
        size_t changed = 0;
        for (const ColumnPixel& p : columnPixels) {
            // A point outside the second picture could not be seen to stay: it counts as changed.
            const uint32_t now = p.x < pw && p.y < ph ? pixels[static_cast<size_t>(p.y) * pw + p.x] : 0;
            if (p.x < pw && p.y < ph && now == p.colour)
                continue;
            // Lists the first 12 differences; the count goes on past them.
            if (++changed <= 12)
                SDL_Log("[TankLab] column pixel %d,%d was %08x, now %08x", p.x, p.y, p.colour, now);
        }
        SDL_Log("[TankLab] column after the tanks: %zu of %zu pixels changed", changed, columnPixels.size());
        ps.shot("tanklab_column");
        // No tolerance: a single changed pixel fails the verdict and with it the run.
        columnOk = changed == 0;
        ps.report("a rock column in front of a sunk tank's corner hides its wall (" + std::to_string(changed) + " of " +
                      std::to_string(columnPixels.size()) + " pixels changed)",
                  columnOk);
    }

    // Lays 28 path tiles round the 8 by 4 area. The two long rows include the corners, so the side
    // columns cover only the four rows between them.
    void pathRing() {
        WorldMap& m = w.map;
        for (int x = spot.x - 1; x <= spot.x + 8; ++x) {
            m.setPath(x, spot.y - 1, "path");
            m.setPath(x, spot.y + 4, "path");
        }
        for (int y = spot.y; y <= spot.y + 3; ++y) {
            m.setPath(spot.x - 1, y, "path");
            m.setPath(spot.x + 8, y, "path");
        }
        m.touch();
        w.centerOn(spot.x + 4.0f, spot.y + 2.0f);
        for (int k = 0; k < 4; ++k) {
            ps.shot(("tanklab_path" + std::to_string(k)).c_str());
            // A turn follows each picture, the last one included, so four pictures go with four
            // turns.
            w.rotateView(1);
        }
    }

    void turns() {
        // The middle of the first tank, where the path pictures centre on both.
        w.centerOn(spot.x + 2.0f, spot.y + 2.0f);
        for (int k = 0; k < 4; ++k) {
            ps.shot(("tanklab_rot" + std::to_string(k)).c_str());
            w.rotateView(1);
        }
    }

    // An edge with side 1 runs along x and one with side 0 along y, so the half tile is added on
    // that axis. Side 1 at 10,20 gives 10.5,20.
    static World::ScreenPoint midpoint(World& w, const Fences::Edge& e, float height) {
        const float x = e.side ? e.x + 0.5f : static_cast<float>(e.x);
        const float y = e.side ? static_cast<float>(e.y) : e.y + 0.5f;
        return w.worldToScreen(x, y, height);
    }

    // Drags the first tank's wall down through the game's own mouse handling, logs the height
    // change, takes a picture and puts the walls back.
    void mouseDragDown() {
        const std::vector<int> holding = tanksHolding({{spot.x, spot.y}});
        if (holding.empty())
            return;
        const int id = holding.back();
        const Fences::Exhibit* t = fences().exhibit(id);
        if (!t)
            return;
        const Fences::Edge* chosen = nullptr;
        World::ScreenPoint at;
        for (const auto& [edge, piece] : fences().pieces) {
            // A shared wall names a tank on each side, so either match counts.
            if (piece.tank != id && piece.otherTank != id)
                continue;
            // Aims a quarter level below the top, so the press lands on the wall and not on its
            // upper rim.
            const World::ScreenPoint p = midpoint(w, edge, t->wallTop() - 0.25f);
            // Screen y grows downwards, so this keeps the piece lowest on the screen.
            if (!chosen || p.y > at.y) {
                chosen = &edge;
                at = p;
            }
        }
        if (!chosen)
            return;
        // Pixels on screen for one level of height, measured at the chosen edge. It is taken
        // before the mouse tool runs, while chosen still points at a piece.
        const int unit = midpoint(w, *chosen, 0).y - midpoint(w, *chosen, 1).y;
        const int before = t->wallHeight;
        w.mouseMove(at.x, at.y);
        const World::ToolResult down = w.mouseDown(at.x, at.y);
        if (ps.shell.handleToolResult)
            ps.shell.handleToolResult(down, ps.resources);
        // Two and a quarter levels down: with a unit of 16 the pointer moves 36 pixels. The extra
        // quarter carries it past the second level.
        const int ry = at.y + 2 * unit + unit / 4;
        w.mouseMove(at.x, ry);
        const World::ToolResult up = w.mouseUp(at.x, ry);
        if (ps.shell.handleToolResult)
            ps.shell.handleToolResult(up, ps.resources);
        for (int i = 0; i < 20; ++i)
            fences().update(1.0f);
        // Looked up again, because the tool and the updates may have changed the exhibits since
        // the pointer was taken.
        t = fences().exhibit(id);
        const int after = t ? t->wallHeight : before;
        SDL_Log("[TankLab] mouse drag down: wall %d -> %d over the ground (unit %d)", before, after, unit);
        ps.shot("tanklab_mousedown");
        // Undoes the drag for the steps that follow: a wall that went from 5 to 3 is raised by 2.
        if (t)
            fences().adjustTankWalls(id, before - after);
    }

    void wallSteps() {
        // The second tile lies in the second tank with or without the gap, so both tanks are found
        // when both were built.
        const std::vector<int> ids = tanksHolding({{spot.x, spot.y}, {spot.x + 6, spot.y + 1}});
        // Changes, not levels: the pictures show the walls 0, 1, 2 and 3 steps below their
        // starting height.
        const int steps[4] = {0, -1, -1, -1};
        for (int k = 0; k < 4; ++k) {
            for (int id : ids)
                fences().adjustTankWalls(id, steps[k]);
            for (int i = 0; i < 20; ++i)
                fences().update(1.0f);
            ps.shot(("tanklab_step" + std::to_string(k)).c_str());
        }
    }

    void levels() {
        const std::vector<int> ids = tanksHolding({{spot.x, spot.y}, {spot.x + 6, spot.y + 1}});
        // Levels measured from the starting height. The walls move by the difference to the
        // previous one: 0, -1, -2 and then +11.
        const std::pair<const char*, int> levels[4] = {{"def", 0}, {"flush", -1}, {"under", -3}, {"high", 8}};
        int previous = 0;
        for (const auto& [name, level] : levels) {
            for (int id : ids)
                fences().adjustTankWalls(id, level - previous);
            previous = level;
            for (int i = 0; i < 20; ++i)
                fences().update(1.0f);
            w.centerOn(spot.x + 2.0f, spot.y + 2.0f);
            for (int r = 0; r < 4; ++r) {
                ps.shot(("tankrot_" + std::string(name) + std::to_string(r)).c_str());
                w.rotateView(1);
            }
        }
        // The walls are still at the last level, 8 up. The file names carry the zoom in percent,
        // such as tankzoom_137, and the old zoom returns after each picture.
        for (float zoom : {1.5f, 2.0f, 1.37f, 0.75f, 0.6f}) {
            const float before = w.renderer.zoom;
            w.renderer.zoom = zoom;
            w.centerOn(spot.x + 2.0f, spot.y + 2.0f);
            ps.shot(("tankzoom_" + std::to_string(static_cast<int>(zoom * 100))).c_str());
            w.renderer.zoom = before;
        }
        // Drops the water to just above the floor, so the following updates can show it changing.
        for (int id : ids)
            if (Fences::Exhibit* t = fences().exhibit(id))
                t->waterSurface = t->floorHeight + 0.6f;
        for (int k = 0; k < 4; ++k) {
            // Seven quarter steps before each picture, so the four show the water after 1.75, 3.5,
            // 5.25 and 7 units of update time.
            for (int i = 0; i < 7; ++i)
                fences().update(0.25f);
            ps.shot(("tankfill" + std::to_string(k)).c_str());
        }
    }
};

} // namespace

// Splits at the first comma only: "a,b,c" gives "a" and "b,c". Without a comma both tanks get the
// same type, and run then checks the name once.
std::pair<std::string, std::string> tankLabTypes(const std::string& value) {
    const size_t comma = value.find(',');
    if (comma == std::string::npos)
        return {value, value};
    return {value.substr(0, comma), value.substr(comma + 1)};
}

TankLabColumn tankLabColumn(const char* value) {
    TankLabColumn c;
    // Reads raise, distance and second step in that order and stops at the first that is missing,
    // which leaves the defaults of the rest in place.
    if (value)
        std::sscanf(value, "%d,%d,%d", &c.raise, &c.distance, &c.second);
    // At least 2 keeps the column off the tile that touches the tank's corner: "6,1,3" becomes
    // raise 6, distance 2, second 3.
    c.distance = std::max(2, c.distance);
    return c;
}

// Returns the run's exit code, 1 when there is no world. The timings file is closed only after the
// run, since the shots and verdicts write to it.
int runTankLab(PanelShots& ps, const SequenceState& state) {
    if (!ps.world) {
        SDL_Log("[TankLab] no zoo to work in");
        return 1;
    }
    const int code = Lab(ps, state).run();
    ps.closeTimings();
    return code;
}

} // namespace kx1
