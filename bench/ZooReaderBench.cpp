// Reading map archives and writing them back: the ordered decode of the 128 x 128 sample map and of a 512 x 512 one, in
// MB/s of archive bytes against a plain copy of the same bytes, and the old search's scan for the tile grid.

#include "SampleMaps.h"
#include "worldcore/WorldMap.h"
#include "worldcore/ZooReader.h"

#include <SDL.h>
#include <benchmark/benchmark.h>

#include <cstring>
#include <string>
#include <vector>

namespace kx1 {

namespace {

void quiet(void*, int, SDL_LogPriority, const char*) {}

const std::string& archive(uint32_t size) {
    static std::string large = kx1::testkit::zooFile(kx1::sample::largeMap(106, 128));
    static std::string huge = kx1::testkit::zooFile(kx1::sample::largeMap(106, 512));
    return size == 128 ? large : huge;
}

void BM_ZooDecode(benchmark::State& state) {
    SDL_LogSetOutputFunction(quiet, nullptr);
    const std::string& bytes = archive(static_cast<uint32_t>(state.range(0)));
    for (auto _ : state) {
        kx1::ZooReader reader;
        bool ok = reader.read({reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()});
        benchmark::DoNotOptimize(ok);
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(bytes.size()));
}
BENCHMARK(BM_ZooDecode)->Arg(128)->Arg(512)->Unit(benchmark::kMillisecond);

void BM_ZooDecodeAndLoadMap(benchmark::State& state) {
    SDL_LogSetOutputFunction(quiet, nullptr);
    const std::string& bytes = archive(static_cast<uint32_t>(state.range(0)));
    for (auto _ : state) {
        kx1::ZooReader reader;
        reader.read({reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()});
        WorldMap map;
        benchmark::DoNotOptimize(map.load(reader));
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(bytes.size()));
}
BENCHMARK(BM_ZooDecodeAndLoadMap)->Arg(128)->Arg(512)->Unit(benchmark::kMillisecond);

// Writing the decoded zoo back into its archive, with the read-back check that every encode ends with.
void BM_ZooEncode(benchmark::State& state) {
    SDL_LogSetOutputFunction(quiet, nullptr);
    const std::string& bytes = archive(static_cast<uint32_t>(state.range(0)));
    kx1::ZooReader reader;
    reader.read({reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()});
    std::vector<uint8_t> out;
    std::string error;
    for (auto _ : state)
        benchmark::DoNotOptimize(reader.encode(out, error));
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(bytes.size()));
}
BENCHMARK(BM_ZooEncode)->Arg(128)->Arg(512)->Unit(benchmark::kMillisecond);

// The bound of any decoder: copying the archive's bytes once.
void BM_ZooCopy(benchmark::State& state) {
    const std::string& bytes = archive(static_cast<uint32_t>(state.range(0)));
    std::vector<uint8_t> out(bytes.size());
    for (auto _ : state) {
        std::memcpy(out.data(), bytes.data(), bytes.size());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(bytes.size()));
}
BENCHMARK(BM_ZooCopy)->Arg(128)->Arg(512)->Unit(benchmark::kMillisecond);

void BM_ZooGridSearch(benchmark::State& state) {
    const std::string& bytes = archive(512);
    kx1::ZooReader reader;
    SDL_LogSetOutputFunction(quiet, nullptr);
    reader.read({reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()});
    for (auto _ : state) {
        uint64_t at =
            kx1::ZooReader::findTileGrid(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), 24, 512, 512);
        benchmark::DoNotOptimize(at);
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(512 * 512 * 10));
}
BENCHMARK(BM_ZooGridSearch)->Unit(benchmark::kMillisecond);

} // namespace

} // namespace kx1
