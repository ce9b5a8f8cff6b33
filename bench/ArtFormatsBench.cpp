// Decoding the game's art: direction files into AniFile records, measured in MB/s of file bytes and in
// pixels placed per second against memcpy of the same pixel count, and a one-frame graphic into a warm
// surface against memcpy of the whole picture into one, and into a new surface as the picture loader
// asks for it, against the plain decoder.

#include "ArtWriter.h"
#include "BenchPairs.h"
#include "ReferencePaths.h"
#include "foundation/AniFile.h"
#include "foundation/GraphicFile.h"
#include "foundation/Pallet.h"
#include "foundation/UnclearedSurface.h"

#include <SDL.h>
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstring>
#include <vector>

namespace kx1 {

namespace {

// A sprite of `size` x `size` pixels: a ring and a filled centre, so that most rows hold two or three runs
// of a few dozen pixels, as the game's animals and objects do.
testkit::ArtFrame sprite(int size, int seed) {
    int c = size / 2;
    return testkit::frameFromPicture(size, size, [=](int x, int y) {
        int d = (x - c) * (x - c) + (y - c) * (y - c);
        if (d > c * c)
            return -1;
        if (d > (c * c) / 2 && d < (c * c * 3) / 4)
            return -1;
        return (x + y + seed) % 200 + 2;
    });
}

struct Art {
    std::string bytes;
    int64_t pixels = 0; // palette indices placed
};

Art direction(int size, int frames) {
    testkit::ArtFile f;
    f.form = testkit::ArtFile::Form::B;
    f.palette = "animals/bench/bench.pal";
    for (int i = 0; i < frames; ++i)
        f.frames.push_back(sprite(size, i));
    Art art{graphicFile(f), 0};
    for (const testkit::ArtFrame& frame : f.frames)
        for (const auto& row : frame.rows)
            for (const testkit::ArtRun& run : row)
                art.pixels += static_cast<int64_t>(run.pixels.size());
    return art;
}

void report(benchmark::State& state, const Art& art) {
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(art.bytes.size()));
    state.counters["pixels"] =
        benchmark::Counter(static_cast<double>(state.iterations() * art.pixels), benchmark::Counter::kIsRate);
}

// Arguments: frame size, frames.
void BM_DecodeDirection(benchmark::State& state) {
    Art art = direction(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    for (auto _ : state) {
        AniFile::Direction* d = AniFile::decodeDirection(art.bytes.data(), art.bytes.size(), nullptr);
        benchmark::DoNotOptimize(d);
        AniFile::freeDirection(d);
    }
    report(state, art);
}
BENCHMARK(BM_DecodeDirection)->ArgNames({"size", "frames"})->Args({48, 16})->Args({128, 8})->Args({256, 4});

Pallet benchPallet() {
    Pallet p;
    p.count = 256;
    for (uint32_t i = 0; i < 256; ++i)
        p.colors[i] = i * 0x010203u;
    return p;
}

using DecodeRows = SDL_Surface* (*)(const char*, size_t, size_t, int, int, const Pallet&, bool);

// One frame of `size` x `size` into a fresh surface, as the picture loader asks for it.
void decodeGraphic(benchmark::State& state, DecodeRows decode) {
    int size = static_cast<int>(state.range(0));
    Art art = direction(size, 1);
    Pallet pallet = benchPallet();
    GraphicFile::Header header;
    GraphicFile::readHeader(art.bytes.data(), art.bytes.size(), &header);
    for (auto _ : state) {
        SDL_Surface* s =
            decode(art.bytes.data(), art.bytes.size(), header.rows, header.width, header.height, pallet, false);
        benchmark::DoNotOptimize(s->pixels);
        SDL_FreeSurface(s);
    }
    state.SetBytesProcessed(state.iterations() * int64_t{4} * size * size);
}

void BM_DecodeGraphic(benchmark::State& state) {
    decodeGraphic(state, GraphicFile::decodeRows);
}
BENCHMARK(BM_DecodeGraphic)->ArgName("size")->Arg(64)->Arg(256)->Arg(1024);

// The same frame into a warm surface made once, as memcpy writes below: the decoding alone.
void BM_DecodeGraphicWarm(benchmark::State& state) {
    int size = static_cast<int>(state.range(0));
    Art art = direction(size, 1);
    Pallet pallet = benchPallet();
    GraphicFile::Header header;
    GraphicFile::readHeader(art.bytes.data(), art.bytes.size(), &header);
    SDL_Surface* to = kx1::createUnclearedSurface(size, size, GraphicFile::kDecodeSlack * 4);
    std::memset(to->pixels, 0, static_cast<size_t>(to->pitch) * static_cast<size_t>(size));
    for (auto _ : state) {
        GraphicFile::decodeRowsInto(art.bytes.data(), art.bytes.size(), header.rows, header.width, header.height,
                                    pallet, false, static_cast<uint32_t*>(to->pixels));
        benchmark::DoNotOptimize(to->pixels);
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(state.iterations() * int64_t{4} * size * size);
    SDL_FreeSurface(to);
}
BENCHMARK(BM_DecodeGraphicWarm)->ArgName("size")->Arg(64)->Arg(256)->Arg(1024);

// The plain decoder: a zero-filled surface and the lookups as the compiler vectorises them.
void BM_DecodeGraphicReference(benchmark::State& state) {
    decodeGraphic(state, kx1::reference::decodeRows);
}
BENCHMARK(BM_DecodeGraphicReference)->ArgName("size")->Arg(64)->Arg(256)->Arg(1024);

// The limit of any decoder of that picture: memcpy of its size x size 32-bit pixels into a warm surface.
// 64 px fits the first-level cache, 256 px the second, 1024 px neither.
void BM_MemcpyPicture(benchmark::State& state) {
    int size = static_cast<int>(state.range(0));
    SDL_Surface* to = SDL_CreateRGBSurfaceWithFormat(0, size, size, 32, SDL_PIXELFORMAT_ABGR8888);
    const size_t bytes = static_cast<size_t>(to->pitch) * static_cast<size_t>(size);
    std::vector<uint32_t> from(bytes / 4, 0x11223344u);
    for (auto _ : state) {
        std::memcpy(to->pixels, from.data(), bytes);
        benchmark::DoNotOptimize(to->pixels);
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(bytes));
    SDL_FreeSurface(to);
}
BENCHMARK(BM_MemcpyPicture)->ArgName("size")->Arg(64)->Arg(256)->Arg(1024);

// What every decode pays before its first pixel: the surface without its pixels set, made and freed.
void BM_DecodeSurfaceOnly(benchmark::State& state) {
    int size = static_cast<int>(state.range(0));
    for (auto _ : state) {
        SDL_Surface* s = kx1::createUnclearedSurface(size, size, 64);
        benchmark::DoNotOptimize(s->pixels);
        SDL_FreeSurface(s);
    }
    state.SetBytesProcessed(state.iterations() * int64_t{4} * size * size);
}
BENCHMARK(BM_DecodeSurfaceOnly)->ArgName("size")->Arg(64);

KX1_BENCH_PAIR("graphic decode 64 px warm vs memcpy", "BM_DecodeGraphicWarm/size:64", "BM_MemcpyPicture/size:64");
KX1_BENCH_PAIR("graphic decode 256 px warm vs memcpy", "BM_DecodeGraphicWarm/size:256", "BM_MemcpyPicture/size:256");
KX1_BENCH_PAIR("graphic decode 1024 px warm vs memcpy", "BM_DecodeGraphicWarm/size:1024", "BM_MemcpyPicture/size:1024");
KX1_BENCH_PAIR("graphic decode 64 px new surface vs memcpy", "BM_DecodeGraphic/size:64", "BM_MemcpyPicture/size:64");
KX1_BENCH_PAIR("graphic decode 64 px vs its surface alone", "BM_DecodeGraphic/size:64", "BM_DecodeSurfaceOnly/size:64");
KX1_BENCH_PAIR("graphic decode 64 px vs plain decoder", "BM_DecodeGraphic/size:64",
               "BM_DecodeGraphicReference/size:64");
KX1_BENCH_PAIR("graphic decode 256 px vs plain decoder", "BM_DecodeGraphic/size:256",
               "BM_DecodeGraphicReference/size:256");
KX1_BENCH_PAIR("graphic decode 1024 px vs plain decoder", "BM_DecodeGraphic/size:1024",
               "BM_DecodeGraphicReference/size:1024");

// The limit of the direction decoder: memcpy of as many 32-bit pixels as it places.
void BM_MemcpyPixels(benchmark::State& state) {
    Art art = direction(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    std::vector<uint32_t> from(static_cast<size_t>(art.pixels), 0x11223344u), to(from.size());
    for (auto _ : state) {
        std::memcpy(to.data(), from.data(), from.size() * 4);
        benchmark::DoNotOptimize(to.data());
        benchmark::ClobberMemory();
    }
    report(state, art);
}
BENCHMARK(BM_MemcpyPixels)->ArgNames({"size", "frames"})->Args({48, 16})->Args({128, 8})->Args({256, 4});

KX1_BENCH_PAIR("direction decode 48 px x 16 vs memcpy", "BM_DecodeDirection/size:48/frames:16",
               "BM_MemcpyPixels/size:48/frames:16");
KX1_BENCH_PAIR("direction decode 256 px x 4 vs memcpy", "BM_DecodeDirection/size:256/frames:4",
               "BM_MemcpyPixels/size:256/frames:4");

} // namespace

} // namespace kx1
