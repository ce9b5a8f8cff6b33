// Reading a language library's string tables: every string of every library is read while the game loads.

#include "BenchPairs.h"
#include "PeWriter.h"
#include "TestFiles.h"
#include "foundation/PeResource.h"

#include <benchmark/benchmark.h>

#include <map>
#include <string>

namespace kx1 {

namespace {

testkit::PeWriter library(int64_t strings) {
    std::map<uint32_t, std::u16string> table;
    for (uint32_t id = 0; id < static_cast<uint32_t>(strings); ++id)
        table[id] = u"A string of a language library, number " + std::u16string(1, u'0' + id % 10);
    testkit::PeWriter writer;
    writer.addStrings(table);
    return writer;
}

size_t readAll(PeResource* h) {
    size_t read = 0;
    for (uint32_t id : PeResource::listStrings(h)) {
        std::string text = PeResource::getString(h, id);
        read += !text.empty();
        benchmark::DoNotOptimize(text);
    }
    PeResource::close(h);
    return read;
}

void BM_PeReadAllStrings(benchmark::State& state) {
    testkit::TempDir dir;
    library(state.range(0)).write(dir / "lang0.dll");
    const std::string path = (dir / "lang0.dll").string();
    size_t read = 0;
    for (auto _ : state)
        read += readAll(PeResource::open(path));
    state.SetItemsProcessed(static_cast<int64_t>(read));
}
BENCHMARK(BM_PeReadAllStrings)->Arg(160)->Arg(4000)->Unit(benchmark::kMillisecond);

// The same library from bytes in memory, as the fuzz target reads its inputs: no file at all.
void BM_PeReadAllStringsFromMemory(benchmark::State& state) {
    const std::string bytes = library(state.range(0)).bytes();
    size_t read = 0;
    for (auto _ : state)
        read += readAll(PeResource::openMemory(bytes.data(), bytes.size()));
    state.SetItemsProcessed(static_cast<int64_t>(read));
}
BENCHMARK(BM_PeReadAllStringsFromMemory)->Arg(160)->Arg(4000)->Unit(benchmark::kMillisecond);

KX1_BENCH_PAIR("pe strings 160 from memory vs file", "BM_PeReadAllStringsFromMemory/160", "BM_PeReadAllStrings/160");

} // namespace

} // namespace kx1
