// Parsing INI-style texts: every config, layout and animation description goes through it.

#include "foundation/IniReader.h"

#include <benchmark/benchmark.h>

#include <string>

namespace kx1 {

namespace {

// Generates regular INI text with CRLF line ends and times two uses of it: building a reader from
// the whole text, and fetching one value from a reader built beforehand.
std::string makeText(int sections, int keys) {
    std::string text;
    for (int s = 0; s < sections; ++s) {
        text += "[Section" + std::to_string(s) + "]\r\n; a comment line\r\n";
        for (int k = 0; k < keys; ++k)
            text += "Key" + std::to_string(k) + " = value " + std::to_string(k * s) + "\r\n";
    }
    return text;
}

void BM_IniParse(benchmark::State& state) {
    std::string text = makeText(static_cast<int>(state.range(0)), 20);
    for (auto _ : state) {
        IniReader r(text.data(), text.size());
        benchmark::DoNotOptimize(r);
    }
    // Lets the 10-section and 200-section runs be compared as bytes per second.
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(text.size()));
}
BENCHMARK(BM_IniParse)->Arg(10)->Arg(200);

void BM_IniLookup(benchmark::State& state) {
    std::string text = makeText(200, 20);
    IniReader r(text.data(), text.size());
    // The key exists, so the empty default is not the answer: section 150, key 10 holds "value
    // 1500".
    for (auto _ : state)
        benchmark::DoNotOptimize(r.get("Section150", "Key10", ""));
}
BENCHMARK(BM_IniLookup);

} // namespace

} // namespace kx1
