// Reading a language library's string tables: every string of every library is read while the game loads.

#include "PeWriter.h"
#include "TestFiles.h"
#include "foundation/PeResource.h"

#include <benchmark/benchmark.h>

#include <string>

namespace kx1 {

namespace {

void BM_PeReadAllStrings(benchmark::State& state) {
    std::map<uint32_t, std::u16string> strings;
    for (uint32_t id = 0; id < static_cast<uint32_t>(state.range(0)); ++id)
        strings[id] = u"A string of a language library, number " + std::u16string(1, u'0' + id % 10);
    testkit::PeWriter writer;
    writer.addStrings(strings);
    testkit::TempDir dir;
    writer.write(dir / "lang0.dll");
    const std::string path = (dir / "lang0.dll").string();

    size_t read = 0;
    for (auto _ : state) {
        PeResource* h = PeResource::open(path);
        for (uint32_t id : PeResource::listStrings(h)) {
            std::string text = PeResource::getString(h, id);
            read += !text.empty();
            benchmark::DoNotOptimize(text);
        }
        PeResource::close(h);
    }
    state.SetItemsProcessed(static_cast<int64_t>(read));
}
BENCHMARK(BM_PeReadAllStrings)->Arg(160)->Arg(4000)->Unit(benchmark::kMillisecond);

} // namespace

} // namespace kx1
