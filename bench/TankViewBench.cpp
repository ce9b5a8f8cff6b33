// The kept view of a 20 x 20 tank: built afresh every frame (the portal cache switch off) against reused, and
// its strips painted on a 1280 x 720 software and OpenGL target with the offscreen layer against strip by strip.

#include "../tests/assets/AnimationFixtures.h"
#include "objects/Fences.h"
#include "render/OffscreenLayers.h"
#include "render/RenderScale.h"
#include "worldcore/WorldMap.h"
#include "worldcore/WorldRenderer.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

namespace kx1 {

namespace {

// Times collecting and painting the strips of one glass tank. The tank is written straight into
// the fence data, with solid-colour art in place of files, and collect() turns it into drawables
// that the paint benchmarks run through paintClipped. All three benchmarks share the single zoo
// from tankZoo(), along with global switches such as drawnZoom and the portal cache, so each puts
// back what it changes. The fences hold raw pointers to animations kept in owned, which means the
// zoo must outlive their use.
struct TankZoo {
    TankZoo() {
        map.makeBlank(64, 64, 0);
        FenceType glass;
        glass.name = glass.key = "glass";
        glass.tankWall = true;
        // The reference to the pointer lets the loop fill the array slots themselves; each gets
        // its own animation.
        for (Animation*& a : glass.wallArt)
            a = make(20, 1, 64, 16);
        for (Animation*& a : glass.wallTopArt)
            a = make(21, 1, 64, 16);
        fences.types.push_back(glass);
        fences.width = fences.height = 64;
        // Filled in advance under fixed keys, so looking up one of these in the cache finds the
        // art made here.
        fences.artCache["water/salt/top/top"] = make(30, 1, 64, 32);
        fences.artCache["water/salt/front/front"] = make(31, 1, 32, 24);
        fences.artCache["water/salt/right/right"] = make(32, 1, 32, 24);
        fences.artCache["objects/edgrip/idle/idle"] = make(33, 19, 32, 24);
        // The exhibit is made by hand, not found from fences. Its id of 1 must match the tank
        // number given to the wall pieces below. It covers 20 x 20 = 400 tiles, from 20 to 39 on
        // both axes.
        Fences::Exhibit e;
        e.id = 1;
        e.isTank = e.enclosed = true;
        e.wallHeight = 5;
        e.fillLevel = 1;
        for (int x = 20; x < 40; ++x)
            for (int y = 20; y < 40; ++y)
                e.tiles.insert({x, y});
        fences.exhibits.push_back(e);
        // Needs the exhibit with its tiles already in the list. Pieces go directly into the map
        // under their edge, with type 0 being the glass added above.
        for (const Fences::Edge& edge : fences.boundary(fences.exhibits.back())) {
            Fences::Piece p = fences.pieceFor(edge, map);
            p.type = 0;
            p.tank = 1;
            fences.pieces[edge] = p;
        }
        view.rotation = 3;
        view.mapWidth = view.mapHeight = 64;
        // Half of 1280 x 720, matching the paint targets. The centre (30, 30) is the middle of the
        // tank.
        view.halfWidth = 640;
        view.halfHeight = 360;
        view.centerOn(30, 30, 0);
    }
    // Builds an animation with five directions that share the same picture, repeated once per
    // frame. make(33, 19, 32, 24) gives 19 equal frames of 32 x 24 in each. The returned pointer
    // stays valid when owned grows, because only the unique_ptrs move, not the animations.
    Animation* make(int index, int frames, int w, int h) {
        std::vector<std::pair<std::string, AniFile::Direction*>> list;
        for (const char* name : {"NE", "SE", "SW", "NW", "N"}) {
            std::vector<testkit::ArtFrame> f(size_t(frames), animtest::solid(w, h, index, int16_t(w / 2), int16_t(h)));
            list.push_back({name, animtest::direction(f, &palette, uint16_t(w), uint16_t(h))});
        }
        owned.push_back(animtest::animation(list));
        return owned.back().get();
    }
    // Declared before owned, so it is destroyed after the animations whose directions were given
    // its address.
    Pallet palette = animtest::ramp();
    std::vector<std::unique_ptr<Animation>> owned;
    WorldMap map;
    Fences fences;
    WorldRenderer view;
};

// Built on first use and kept until the program ends, so the kept views and the clock carry over
// from one benchmark to the next.
TankZoo& tankZoo() {
    static TankZoo z;
    return z;
}

void TankView(benchmark::State& state) {
    TankZoo& z = tankZoo();
    Fences::usePortalCache(state.range(0) != 0);
    std::vector<Drawable> list;
    for (auto _ : state) {
        list.clear();
        // Moves the clock on by 16 ms a frame, so the reused view is timed with time passing, as
        // in a running game.
        z.fences.clockMs += 16;
        z.fences.collect(z.view, z.map, list);
        benchmark::DoNotOptimize(list.data());
    }
    Fences::usePortalCache(true);
    state.SetLabel(state.range(0) ? "reused" : "built");
    state.counters["strips"] = double(list.size());
}
BENCHMARK(TankView)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

void TankViewPaint(benchmark::State& state) {
    TankZoo& z = tankZoo();
    animtest::Canvas canvas(1280, 720);
    drawnZoom = state.range(0) == 0 ? 2.0f : 1.0f; // zoomed in, the layer refuses
    std::vector<Drawable> list;
    for (auto _ : state) {
        list.clear();
        z.fences.collect(z.view, z.map, list);
        for (const Drawable& d : list)
            paintClipped(canvas.renderer, d.clip, d.clipLeft, d.clipRight, d.clipBottom, [&] {
                // A drawable may come without a paint function; it is then skipped.
                if (d.paint)
                    d.paint(canvas.renderer);
            });
    }
    drawnZoom = 1.0f;
    state.SetLabel(state.range(0) ? "layer" : "strips");
}
BENCHMARK(TankViewPaint)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// The same frame through SDL's OpenGL renderer in a hidden 1280 x 720 window (under Xvfb here: Mesa's
// llvmpipe), where the offscreen layer can be composed: the layer against strip by strip.
void TankViewPaintGl(benchmark::State& state) {
    // The hint must be set before the renderer is created, since it guides the driver choice made
    // there for index -1.
    SDL_SetHint(SDL_HINT_RENDER_DRIVER, "opengl");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        state.SkipWithError("no video driver");
        return;
    }
    SDL_Window* window = SDL_CreateWindow("bench", 0, 0, 1280, 720, SDL_WINDOW_HIDDEN | SDL_WINDOW_OPENGL);
    SDL_Renderer* renderer =
        window ? SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_TARGETTEXTURE) : nullptr;
    SDL_RendererInfo info{};
    // The hint is only a preference, so the driver actually chosen is checked by name. The order
    // matters: the name is read only after the query has succeeded.
    if (!renderer || SDL_GetRendererInfo(renderer, &info) != 0 || std::string(info.name) != "opengl") {
        state.SkipWithError("no OpenGL renderer (run under Xvfb)");
    } else {
        TankZoo& z = tankZoo();
        drawnZoom = state.range(0) == 0 ? 2.0f : 1.0f; // zoomed in, the layer refuses
        std::vector<Drawable> list;
        // The statistics keep running across benchmarks, so the counter reports the difference
        // from this point, a total over all iterations.
        const TankViewStats before = tankViewStats();
        for (auto _ : state) {
            list.clear();
            SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
            SDL_RenderClear(renderer);
            z.fences.collect(z.view, z.map, list);
            for (const Drawable& d : list)
                paintClipped(renderer, d.clip, d.clipLeft, d.clipRight, d.clipBottom, [&] {
                    if (d.paint)
                        d.paint(renderer);
                });
            SDL_RenderPresent(renderer);
        }
        drawnZoom = 1.0f;
        state.counters["layer strips"] = double(tankViewStats().layerDrawn - before.layerDrawn);
        // Kept views hold layers of this renderer: drop them before it goes.
        z.fences.releaseTankViews();
    }
    state.SetLabel(state.range(0) ? "layer" : "strips");
    // Also reached after a skipped run, hence the null checks. The renderer goes before its
    // window, and the window before the video subsystem.
    if (renderer)
        RenderScale::destroyRenderer(renderer);
    if (window)
        SDL_DestroyWindow(window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}
BENCHMARK(TankViewPaintGl)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

} // namespace

} // namespace kx1
