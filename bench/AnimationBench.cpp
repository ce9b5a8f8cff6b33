// The animation's memory and per-frame paths: packing a typical animal animation (12 frames in each of 8
// directions) and unpacking one frame, with the packed size against the 32-bit pixels it stands for;
// drawing many sprites on the software renderer, the once-per-frame budget step over many live
// animations, and the first draw of a world animation (one frame's texture) against building them all.

#include "ArtWriter.h"
#include "assets/Animation.h"
#include "foundation/AniFile.h"
#include "foundation/Pallet.h"
#include "render/RenderScale.h"

#include <SDL.h>
#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace kx1 {

namespace {

const char* const kDirections[] = {"N", "NE", "E", "SE", "S", "SW", "W", "NW"};

Pallet benchPalette() {
    Pallet p;
    p.count = 256;
    for (uint32_t i = 0; i < 256; ++i)
        p.colors[i] = i == 1 ? 0 : (i * 0x00030507u + 0x102030u) & 0xFFFFFF;
    return p;
}

// An animal of `size` x `size`: a shadow ellipse of index 1 under a body of shaded colours with a gap,
// so that rows hold two or three runs, as the game's animals do; each frame moves a little.
testkit::ArtFrame animal(int size, int frame, int direction) {
    const int c = size / 2;
    return testkit::frameFromPicture(size, size, [=](int x, int y) {
        int bx = x - c - (frame % 4) + 2, by = y - c + 4;
        if (bx * bx * 4 + by * by * 9 < c * c * 3 && (bx > 2 || bx < -2))
            return 40 + (x * 3 + y * 2 + direction * 5 + frame) % 60;
        int sy = y - (size - size / 6);
        if (x > size / 8 && x < size - size / 8 && sy * sy * 16 < (size / 6) * (size / 6))
            return 1;
        return -1;
    });
}

std::vector<std::string> directionFiles(int size, int frames) {
    std::vector<std::string> files;
    for (int d = 0; d < 8; ++d) {
        testkit::ArtFile f;
        f.form = testkit::ArtFile::Form::B;
        f.palette = "animals/bench/bench.pal";
        for (int i = 0; i < frames; ++i)
            f.frames.push_back(animal(size, i, d));
        files.push_back(testkit::graphicFile(f));
    }
    return files;
}

AniFile::DirectionMap decode(const std::vector<std::string>& files, const Pallet* palette, int size) {
    AniFile::DirectionMap map;
    for (size_t d = 0; d < files.size(); ++d) {
        AniFile::Direction* r = AniFile::decodeDirection(files[d].data(), files[d].size(), nullptr);
        r->palette = palette;
        r->width = static_cast<uint16_t>(size);
        r->height = static_cast<uint16_t>(size);
        map[kDirections[d]] = r;
    }
    return map;
}

uint64_t packedBytes(const Animation& a) {
    uint64_t bytes = 0;
    for (const auto& [name, d] : a.packed) {
        bytes += 4 * d.palette.size();
        for (const Animation::PackedFrame& f : d.frames)
            bytes += f.bytes.size();
    }
    return bytes;
}

uint64_t rgbaBytes(const Animation& a) {
    uint64_t bytes = 0;
    for (const auto& [name, d] : a.packed)
        for (const Animation::PackedFrame& f : d.frames)
            bytes += 4ull * static_cast<uint64_t>(f.width) * static_cast<uint64_t>(f.height);
    return bytes;
}

void sizes(benchmark::State& state, const Animation& a) {
    state.counters["packed_KB"] = static_cast<double>(packedBytes(a)) / 1024.0;
    state.counters["rgba_KB"] = static_cast<double>(rgbaBytes(a)) / 1024.0;
    state.counters["rgba_per_packed"] = static_cast<double>(rgbaBytes(a)) / static_cast<double>(packedBytes(a));
}

// Argument: frame size. 12 frames in each of 8 directions, built from their decoded records.
void BM_PackAnimation(benchmark::State& state) {
    const int size = static_cast<int>(state.range(0));
    const Pallet palette = benchPalette();
    const std::vector<std::string> files = directionFiles(size, 12);
    std::unique_ptr<Animation> last;
    for (auto _ : state) {
        state.PauseTiming();
        AniFile::DirectionMap map = decode(files, &palette, size);
        last.reset();
        state.ResumeTiming();
        last = std::make_unique<Animation>(map);
        benchmark::DoNotOptimize(last.get());
    }
    state.SetItemsProcessed(state.iterations() * 8 * 12);
    sizes(state, *last);
}
BENCHMARK(BM_PackAnimation)->Arg(64)->Arg(128)->Unit(benchmark::kMicrosecond);

// Argument: frame size. One frame unpacked into a surface and given back.
void BM_UnpackFrame(benchmark::State& state) {
    const int size = static_cast<int>(state.range(0));
    const Pallet palette = benchPalette();
    AniFile::DirectionMap map = decode(directionFiles(size, 12), &palette, size);
    Animation a(map);
    uint32_t frame = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(a.sourceFrame("SE", frame++ % 12));
        a.releaseSources();
    }
    state.SetItemsProcessed(state.iterations());
    sizes(state, a);
}
BENCHMARK(BM_UnpackFrame)->Arg(64)->Arg(128);

// A software renderer over a 1024 x 768 surface.
struct Screen {
    Screen() {
        surface = SDL_CreateRGBSurfaceWithFormat(0, 1024, 768, 32, SDL_PIXELFORMAT_ARGB8888);
        renderer = SDL_CreateSoftwareRenderer(surface);
    }
    ~Screen() {
        RenderScale::destroyRenderer(renderer);
        SDL_FreeSurface(surface);
    }
    SDL_Surface* surface;
    SDL_Renderer* renderer;
};

// Argument: frame size. 10,000 world sprites a frame, of 8 animals walking in all directions, each at its
// own place, direction and frame; the counter is sprites drawn.
void BM_DrawSprites(benchmark::State& state) {
    const int size = static_cast<int>(state.range(0));
    const Pallet palette = benchPalette();
    const std::vector<std::string> files = directionFiles(size, 12);
    std::vector<std::unique_ptr<Animation>> animals;
    for (int i = 0; i < 8; ++i) {
        animals.push_back(std::make_unique<Animation>(decode(files, &palette, size)));
        animals.back()->isWorld = true;
    }
    Screen screen;
    uint32_t tick = 0;
    for (auto _ : state) {
        for (int i = 0; i < 10000; ++i) {
            Animation& a = *animals[static_cast<size_t>(i % 8)];
            float x = static_cast<float>((i * 37) % 1000), y = static_cast<float>((i * 53) % 740);
            a.draw(screen.renderer, x, y, static_cast<CompassDirection>(i % 8), nullptr,
                   static_cast<int>((tick + static_cast<uint32_t>(i)) % 12));
        }
        SDL_RenderFlush(screen.renderer);
        ++tick;
    }
    state.SetItemsProcessed(state.iterations() * 10000);
}
BENCHMARK(BM_DrawSprites)->Arg(8)->Arg(32)->Arg(64)->Unit(benchmark::kMillisecond);

// Argument: 0 under both budgets (the usual frame), 1 over the source budget (every frame releases the
// least recently used quarter and unpacks it again outside the timing). 10,000 live animations each
// holding one unpacked frame.
void BM_EnforceBudgets(benchmark::State& state) {
    const bool over = state.range(0) != 0;
    const Pallet palette = benchPalette();
    const std::vector<std::string> files = directionFiles(16, 2);
    std::vector<std::unique_ptr<Animation>> all;
    for (int i = 0; i < 10000; ++i) {
        AniFile::DirectionMap map = decode(files, &palette, 16);
        all.push_back(std::make_unique<Animation>(map));
        Animation::frameCounter = static_cast<uint32_t>(i / 100 + 1);
        all.back()->sourceFrame("N", 0);
    }
    Animation::frameCounter = 1000;
    const uint64_t total = Animation::totalUnpackedBytes();
    Animation::overrideBudgets(over ? total * 9 / 10 : total * 2, 0);
    for (auto _ : state) {
        Animation::enforceBudgets();
        if (over) {
            state.PauseTiming();
            // Unpacked again and stamped as long unused, so that every frame has the same work.
            for (size_t i = 0; i < all.size(); ++i)
                if (!all[i]->unpackedBytes) {
                    all[i]->sourceFrame("N", 0);
                    all[i]->lastSourceUse = static_cast<uint32_t>(i / 100 + 1);
                }
            state.ResumeTiming();
        }
    }
    Animation::overrideBudgets(0, 0);
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_EnforceBudgets)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// Argument: 1 world art (only the drawn frame gets a texture), 0 art that is not (all 12 are built). The
// first draw of frame 5 of a new 12-frame animation, its sources unpacked from the packed form; the
// animations are made and destroyed a hundred at a time outside the timing.
void BM_FirstWorldDraw(benchmark::State& state) {
    const bool world = state.range(0) != 0;
    const Pallet palette = benchPalette();
    const std::vector<std::string> files = directionFiles(64, 12);
    Screen screen;
    std::vector<std::unique_ptr<Animation>> batch;
    for (auto _ : state) {
        state.PauseTiming();
        batch.clear();
        for (int i = 0; i < 100; ++i) {
            batch.push_back(std::make_unique<Animation>(decode(files, &palette, 64)));
            batch.back()->isWorld = world;
        }
        state.ResumeTiming();
        for (auto& a : batch)
            a->draw(screen.renderer, 100, 100, CompassDirection::SE, nullptr, 5);
    }
    state.SetItemsProcessed(state.iterations() * 100);
}
BENCHMARK(BM_FirstWorldDraw)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);

} // namespace

} // namespace kx1
