// The activity suite's tank drawing sections: the ladder tank that the later sections use, then, with a software
// renderer drawing into a 512 x 512 surface, that the tank-contents pass leaves the caller's clip and scale as
// it found them, that the fast clip path for a big tank animal draws the same pixels as the exact clip, and that
// pruning off-screen sprites while drawing placed objects changes no pixel and keeps the caller's clip and scale.

#include "animals/AnimalTank.h"
#include "assets/Animation.h"
#include "checks/simulation/ActivityPolish.h"
#include "foundation/Extras.h"
#include "objects/PlacedObjects.h"
#include "render/OffscreenLayers.h"
#include "render/RenderScale.h"
#include "world/World.h"
#include "worldcore/ZooReader.h"

#include <SDL.h>

#include <cmath>
#include <cstring>
#include <memory>
#include <vector>

namespace kx1 {

namespace activity {

namespace {

// The clips and view positions in the sections below are chosen for this size; the 450-pixel clip
// at (17, 23), for one, ends at (467, 473), inside the canvas.
constexpr int kSide = 512;

// The test canvas: a 32-bit surface and a software renderer drawing into it; either may be missing.
struct Canvas {
    SDL_Surface* surface = nullptr;
    SDL_Renderer* renderer = nullptr;

    Canvas() {
        surface = SDL_CreateRGBSurfaceWithFormat(0, kSide, kSide, 32, SDL_PIXELFORMAT_ABGR8888);
        if (surface)
            renderer = RenderScale::createSoftwareRenderer(surface);
    }
    ~Canvas() {
        // Order matters: offscreen layers and cached textures belong to the renderer and go before
        // it, and the surface goes last because the renderer draws into it.
        if (renderer) {
            releaseOffscreenLayers(renderer);
            Animation::releaseAllTextures();
            RenderScale::destroyRenderer(renderer);
        }
        if (surface)
            SDL_FreeSurface(surface);
    }
    // A copy would free the same surface and renderer twice.
    Canvas(const Canvas&) = delete;
    Canvas& operator=(const Canvas&) = delete;

    void clear() {
        // Clears to zero in all four channels, so a nonzero byte in the pixels means that
        // something was drawn, which is what anyByte looks for.
        SDL_SetRenderDrawColor(renderer, 0, 0, 0, 0);
        SDL_RenderClear(renderer);
    }
    std::vector<uint8_t> pixels() const {
        // SDL may hold draw commands back in a batch; the flush brings them to the surface before
        // its bytes are read.
        SDL_RenderFlush(renderer);
        const auto* p = static_cast<const uint8_t*>(surface->pixels);
        // Copies the full pitch of each row, padding included. That is fine for comparing, as both
        // pictures come from the same surface.
        return {p, p + size_t(surface->pitch) * size_t(surface->h)};
    }
};

bool anyByte(const std::vector<uint8_t>& bytes) {
    for (uint8_t b : bytes)
        if (b)
            return true;
    return false;
}

// The camera and view fields the sections move, put back when the section ends.
struct ViewKeeper {
    WorldRenderer& view;
    int camX, camY, halfWidth, halfHeight, rotation;
    float zoom;
    explicit ViewKeeper(WorldRenderer& v)
        : view(v), camX(v.camX), camY(v.camY), halfWidth(v.halfWidth), halfHeight(v.halfHeight), rotation(v.rotation),
          zoom(v.zoom) {}
    ~ViewKeeper() {
        view.camX = camX;
        view.camY = camY;
        view.halfWidth = halfWidth;
        view.halfHeight = halfHeight;
        view.zoom = zoom;
        view.rotation = rotation;
    }
};

std::string scaleText(float s) {
    // std::to_string writes 1.5 as "1.500000"; the first three characters give "1.5".
    return std::to_string(s).substr(0, 3);
}

// Draws the tank at three scales and four rotations and compares the renderer's clip and scale
// with what was set before. There is no ViewKeeper here: the four turns of a round bring the view
// back to where it began.
bool tankClipState(ActivityRun& run, SDL_Renderer* r) {
    if (!r)
        return false;
    bool good = true;
    for (float s : {1.0f, 1.5f, 2.0f})
        for (int k = 0; k < 4; ++k) {
            // Larger than the 512-pixel canvas on purpose, so a pass that put back a clip cut down
            // to the target would be noticed.
            const SDL_Rect parent{17, 23, 3000, 3000};
            RenderScale::setScale(r, 1, 1);
            RenderScale::setClipRect(r, &parent);
            RenderScale::setScale(r, s, s);
            run.drawTank(r, run.ladderTank);
            float sx = 0, sy = 0;
            // The scale is read before it is set to 1; the clip is read after, at the same scale 1
            // at which it was set, so the numbers compare directly.
            RenderScale::getScale(r, &sx, &sy);
            RenderScale::setScale(r, 1, 1);
            SDL_Rect got{};
            RenderScale::getClipRect(r, &got);
            good = good && RenderScale::clipEnabled(r) && got.x == parent.x && got.y == parent.y && got.w == parent.w &&
                   got.h == parent.h && sx == s && sy == s;
            run.world.renderer.rotate(1);
        }
    return good;
}

// Draws a large animal in many poses, each once with the exact clip and once with the fast path,
// and compares the bytes. The poses that differ are gathered in a text, so one failure names all
// the combinations found instead of stopping at the first.
void whaleClipping(ActivityRun& run, Canvas& canvas) {
    World& w = run.world;
    SDL_Renderer* r = canvas.renderer;
    int id = -1;
    const int type = w.animals.typeIndex("animals/whleshrk.ai");
    if (type >= 0)
        id = w.animals.adopt(type, false, 37.5f, 31.5f, &w.map, &w.fenceAnswers, true, -1);
    if (id >= 0)
        w.animals.update(0, w.worldClock, w.map, w.fenceAnswers);
    const Fences::Exhibit* tank = w.fences.exhibit(run.ladderTank);
    // Starts false when the renderer, the animal or the tank is missing, so a section that could
    // not run does not pass.
    bool equal = r && id >= 0 && tank;
    bool drawn = false;
    std::string differences;
    {
        ViewKeeper keep(w.renderer);
        // Facing -1 uses the same angle as facing 0 and goes through the comparison too, but its
        // differences are not listed by pose: equal then simply stays false and fails the verdict.
        for (int j = -1; j <= 7 && r && id >= 0; ++j)
            for (float s : {1.0f, 1.5f, 2.0f})
                for (int t = 0; t < 4; ++t) {
                    WorldRenderer& view = w.renderer;
                    const WorldRenderer::Screen at = view.worldToScreen(38.0f, 32.0f, float(tank->floorHeight));
                    // Shifts the camera by the distance between where the tank's centre (38, 32)
                    // is and where it should be, (128, 100). If it is at x 300 with camX 50, camX
                    // becomes 128 - 300 + 50 = -122. At scale 2 the centre falls at (256, 200),
                    // still well inside the clip.
                    view.camX = int(128 - at.x + float(view.camX));
                    view.camY = int(100 - at.y + float(view.camY));
                    if (Animals::Member* whale = w.animals.member(id)) {
                        whale->animation = "subswim";
                        whale->height = whale->targetHeight = float(Fences::heldSteps(*tank)) * 0.5f;
                        // Odd turns put the animal 0.1 tile from two walls, where its long body
                        // reaches past the tank's corner and the clip has work to do; even turns
                        // put it in the middle.
                        whale->x = t % 2 ? 36.1f : 38.0f;
                        whale->y = t % 2 ? 30.1f : 32.0f;
                        // Steps of 45 degrees: facing 2 is 90 degrees, which gives the heading (1,
                        // 0).
                        const float a = j < 0 ? 0.0f : float(j) * float(M_PI) * 0.25f;
                        whale->facingX = std::sin(a);
                        whale->facingY = std::cos(a);
                    }
                    const bool before = equal;
                    std::vector<uint8_t> reference;
                    // The exact clip goes first, because its picture is the reference for the fast
                    // one.
                    for (bool fast : {false, true}) {
                        // Drops the cached textures, so the second pass has to prepare its own and
                        // cannot reuse those of the first.
                        Animation::releaseAllTextures();
                        useClipFastPath(fast);
                        RenderScale::setScale(r, 1, 1);
                        RenderScale::setClipRect(r, nullptr);
                        canvas.clear();
                        const SDL_Rect clip{17, 23, 450, 450};
                        RenderScale::setClipRect(r, &clip);
                        RenderScale::setScale(r, s, s);
                        run.drawTank(r, run.ladderTank);
                        std::vector<uint8_t> bytes = canvas.pixels();
                        if (!fast) {
                            // Two empty pictures would be equal too, so the verdict also asks that
                            // something was drawn at least once.
                            drawn = drawn || anyByte(bytes);
                            reference = std::move(bytes);
                        } else if (bytes != reference) {
                            equal = false;
                        }
                    }
                    // Notes the pose at which equality was lost and sets equal again, so later
                    // poses are judged afresh. The failure is not forgotten: the verdict also
                    // requires the text to be empty.
                    if (j >= 0 && before && !equal) {
                        differences +=
                            " facing " + std::to_string(j) + " scale " + scaleText(s) + " turn " + std::to_string(t);
                        equal = true;
                    }
                    view.rotate(1);
                }
        // Leaves the fast path switched on for whatever draws next.
        useClipFastPath(true);
        if (r)
            RenderScale::setScale(r, 1, 1);
    }
    // The animal was there for the drawing alone; the sections after this one count and use the
    // tank's inhabitants.
    if (id >= 0)
        w.animals.remove(id);
    run.note("WHALECLIP fast path differs at:" + (differences.empty() ? std::string(" none") : differences) + "\n");
    run.check("optimized whale clipping matches exact pixel clips at three scales, four rotations and eight facings "
              "(#179)",
              equal && drawn && differences.empty());
}

// A paint entry that fills the same 8 x 8 square at (10, 10); with a span wholly left of the target when
// `offscreen`, so that pruning may skip it without any pixel changing.
Drawable square(bool offscreen) {
    Drawable d;
    d.depth = 10000;
    d.paint = [](SDL_Renderer* r) {
        SDL_SetRenderDrawColor(r, 250, 70, 30, 255);
        const SDL_Rect rect{10, 10, 8, 8};
        RenderScale::fillRect(r, &rect);
    };
    if (offscreen) {
        d.clip = true;
        d.clipLeft = -1000;
        d.clipRight = -20;
    }
    return d;
}

// Draws a small private set of objects with pruning off and on, at views that push them over the
// canvas edges, and compares pixels as well as the clip and scale left behind.
void spritePruning(ActivityRun& run, Canvas& canvas) {
    World& w = run.world;
    SDL_Renderer* r = canvas.renderer;
    bool same = false, drawn = false, parentKept = true;
    int combinations = 0;
    if (r) {
        // Loading from an empty reader gives a set without saved objects, so the world's own
        // objects stay out of the test.
        ZooReader empty;
        auto objects = std::make_unique<PlacedObjects>();
        objects->load(empty, run.resources);
        same = true;
        for (const char* path : {"scenery/building/carousal.ai", "scenery/building/restrant.ai",
                                 "scenery/building/geyser1.ai", "scenery/building/drkstnd.ai"}) {
            // A building that cannot be added fails the verdict, but the others are still drawn
            // and compared.
            if (!objects->add(path, 37.5f, 31.5f, 4)) {
                same = false;
                continue;
            }
            PlacedObjects::Object& o = objects->objects.back();
            // Marked as in use only where there is art for it.
            o.occupied = o.useArt != nullptr;
            o.useClock = o.idleClock = double(0.7f); // frames that do not depend on the clock
        }
        ViewKeeper keep(w.renderer);
        WorldRenderer& view = w.renderer;
        RenderScale::State& st = RenderScale::state(r);
        for (float z : {0.65f, 1.0f, 1.5f, 2.0f})
            for (int turn = 0; turn < 4; ++turn) {
                // The view must match the canvas, or positions would be worked out for a screen of
                // another size.
                view.halfWidth = view.halfHeight = kSide / 2;
                view.zoom = z;
                // The four corners and the middle of the canvas. At a corner the objects hang
                // partly outside, which is where a wrong pruning decision would cost visible
                // pixels.
                for (const auto& [px, py] : {std::pair{0, 0}, {256, 256}, {512, 0}, {0, 512}, {512, 512}}) {
                    const WorldRenderer::Screen at = view.worldToScreen(37.5f, 31.5f, 0);
                    // The target is divided by the zoom because the drawing is scaled by it
                    // afterwards: for 512 at zoom 2 the point goes to 256, which is drawn at 512.
                    // If it stood at 100, camX grows by 156.
                    view.camX += int(std::lround(float(px) / z - at.x));
                    view.camY += int(std::lround(float(py) / z - at.y));
                    std::vector<Drawable> list;
                    if (!objects->objects.empty()) {
                        const WorldRenderer::Screen p = view.worldToScreen(37.5f, 31.5f, 0);
                        // A sprite with a clip span of its own, 50 wide from the object's point,
                        // so that pruning also meets entries that are cut and not just whole ones.
                        Drawable d;
                        d.depth = p.depth + 0.5f;
                        d.x = p.x + 32;
                        d.y = p.y;
                        d.animation = objects->objects.back().idleArt;
                        d.clip = true;
                        d.clipLeft = p.x;
                        d.clipRight = p.x + 50;
                        d.clipBottom = p.y + 10;
                        list.push_back(std::move(d));
                    }
                    list.push_back(square(false));
                    list.push_back(square(true));
                    std::vector<uint8_t> reference;
                    for (bool pruning : {false, true}) {
                        PlacedObjects::useSpritePruning(pruning);
                        // Back to scale 1 without a clip, so both passes start from the same
                        // cleared canvas.
                        st.current.scaleX = st.current.scaleY = 1;
                        st.current.clipEnabled = false;
                        st.current.clipX = st.current.clipY = st.current.clipW = st.current.clipH = 0;
                        RenderScale::applyClipRect(r, st);
                        canvas.clear();
                        st.current.clipEnabled = true;
                        // This clip ends at (506, 506), a few pixels inside the canvas, so it
                        // differs from the full target on all four sides and a lost clip can be
                        // told apart.
                        st.current.clipX = 7;
                        st.current.clipY = 9;
                        st.current.clipW = 499;
                        st.current.clipH = 497;
                        RenderScale::applyClipRect(r, st);
                        // Set after the clip is applied, so the clip stays in canvas pixels
                        // whatever the zoom.
                        st.current.scaleX = st.current.scaleY = z;
                        run.drawObjects(r, *objects, list);
                        SDL_RenderFlush(r);
                        // Taken before the scale goes back to 1 for the next pass.
                        const float sx = st.current.scaleX, sy = st.current.scaleY;
                        st.current.scaleX = st.current.scaleY = 1;
                        // The clip is compared in whole pixels, so a small fraction left by
                        // scaling back and forth does not count as a change.
                        const auto unit = [](double v) { return std::lround(v); };
                        parentKept = parentKept && sx == z && sy == z && st.current.clipEnabled &&
                                     unit(st.current.clipX) == 7 && unit(st.current.clipY) == 9 &&
                                     unit(st.current.clipW) == 499 && unit(st.current.clipH) == 497;
                        std::vector<uint8_t> bytes = canvas.pixels();
                        if (!pruning) {
                            drawn = drawn || anyByte(bytes);
                            reference = std::move(bytes);
                        } else if (bytes != reference) {
                            same = false;
                        }
                    }
                    // Four zooms, four turns and five positions make 80; the verdict asks for that
                    // number, so a shortened loop cannot pass.
                    ++combinations;
                }
                view.rotate(1);
            }
        // Leaves pruning on for later drawing, whatever the last pass used.
        PlacedObjects::useSpritePruning(true);
    }
    run.check("off-screen sprite pruning preserves pixels at four zooms, four rotations and five view positions",
              same && drawn && combinations == 80);
    run.check("sprite pruning preserves the parent clip and renderer scale", parentKept && r);
}

} // namespace

int buildTank(World& world, int wallType, int x, int y) {
    Fences& fences = world.fences;
    // Each round lays one edge of each side. For (36, 30) the top and bottom lie at rows 30 and
    // 34, the left and right at columns 36 and 40; the far walls are recorded as the near edges of
    // the tiles beyond.
    for (int i = 0; i < 4; ++i) {
        fences.place({1, x + i, y}, wallType, 77, world.map);
        fences.place({1, x + i, y + 4}, wallType, 77, world.map);
        fences.place({0, x, y + i}, wallType, 77, world.map);
        fences.place({0, x + 4, y + i}, wallType, 77, world.map);
    }
    std::vector<int> fresh;
    // Exhibits are worked out once the ring is closed; fresh receives the ids of the new ones, and
    // the last of them is the answer.
    fences.updateExhibits(fresh, world.map, 1, 0, 1, false);
    for (int id : fresh)
        fences.finishExhibit(id, "Ladder animation test", world.map);
    return fresh.empty() ? -1 : fresh.back();
}

bool tankDrawingChecks(ActivityRun& run) {
    World& w = run.world;
    // Filled in only when empty, so a drawing that a test has put in beforehand stays in use.
    if (!run.drawTank)
        run.drawTank = [&w](SDL_Renderer* r, int tank) {
            drawTankContents(w.animals, r, w.renderer, w.map, tank, false);
        };
    if (!run.drawObjects)
        run.drawObjects = [&w](SDL_Renderer* r, PlacedObjects& objects, const std::vector<Drawable>& list) {
            objects.draw(r, w.renderer, w.map, list, {});
        };
    run.tankWallType = w.fences.typeIndex("atltank");
    run.trainerType = w.staff.typeIndex("staff/trainer.ai");
    run.check("marine specialist and tank definitions available", run.tankWallType >= 0 && run.trainerType >= 0);
    // The indexes are needed for building the tank here and for hiring later, so the suite stops
    // before touching the map.
    if (run.tankWallType < 0 || run.trainerType < 0)
        return false;
    run.ladderTank = buildTank(w, run.tankWallType, 36, 30);
    Fences::Exhibit* tank = w.fences.exhibit(run.ladderTank);
    run.check("ladder fixture tank built", tank && tank->enclosed);
    if (!tank)
        return false;
    tank->fillLevel = 1.0f;
    tank->extraAnimals = 2;

    const bool clipWas = ExtraFlags::tankclip;
    // Switched on for the sections whatever the player has chosen, and put back at the end.
    ExtraFlags::tankclip = true;
    {
        // The block ends the canvas's life, and with it the renderer and its textures, before the
        // flag is put back.
        Canvas canvas;
        w.centerOn(38.0f, 32.0f);
        run.check("tank animal clip preserves parent renderer state at every zoom and rotation",
                  tankClipState(run, canvas.renderer));
        whaleClipping(run, canvas);
        spritePruning(run, canvas);
    }
    ExtraFlags::tankclip = clipWas;
    // True even when a drawing verdict failed: the failure is in the tally, and the tank that
    // later sections need exists.
    return true;
}

} // namespace activity

} // namespace kx1
