// Reading JSON: the mod repository's catalogue (about a megabyte, and ten for a large repository) is parsed
// on the Mods screen's worker. A well-known strict parser runs beside ours on the same text as the
// reference. The catalogue carries integers, fractions with exponents, escapes of every kind, \u escapes
// and surrogate pairs.

#include "BenchPairs.h"
#include "foundation/Json.h"

#include <benchmark/benchmark.h>
#include <nlohmann/json.hpp>

#include <string>

namespace kx1 {

namespace {

// A deterministic catalogue of mods, as the repository lists them, of at least `bytes` bytes.
std::string makeCatalogue(size_t bytes) {
    static const char* const animals[] = {"Okapi", "Tapir", "Kestrel", "Ibex", "Caracal", "Tamarin", "Gharial"};
    std::string text = "{\"version\": 3, \"generated\": \"2024-05-01T12:00:00Z\", \"mods\": [\n";
    for (int i = 0; text.size() < bytes; ++i) {
        const std::string id = std::to_string(i);
        const char* animal = animals[i % 7];
        if (i > 0)
            text += ",\n";
        text +=
            "  {\"id\": " + id + ", \"slug\": \"" + animal + "-pack-" + id + "\", \"name\": \"" + animal + " Pack " +
            id + "\", \"author\": \"Keeper " + std::to_string(i % 97) + "\", \"version\": \"1." +
            std::to_string(i % 13) + "." + std::to_string(i % 5) +
            "\", \"downloads\": " + std::to_string(i * 7919 % 100000) + ", \"rating\": " + std::to_string(i % 5) + "." +
            std::to_string(i % 10) + ", \"size\": " + std::to_string(1048576 + i * 4099) + ", \"updated\": 1714564800" +
            ", \"about\": \"Adds the " + animal + " with its shelter, toys and food.\\nMade for \\\"" + animal +
            " lovers\\\" \\u00e9verywhere.\", \"tags\": [\"animals\", \"" + animal +
            "\", \"scenery\"], \"requires\": [" + (i % 3 ? "{\"slug\": \"base-fences\", \"version\": \">=2\"}" : "") +
            "], \"files\": [{\"name\": \"" + animal + ".zip\", \"sha256\": \"" + std::string(64, 'a' + i % 6) +
            "\", \"bytes\": " + std::to_string(20000 + i) + "}], \"enabled\": " + (i % 2 ? "true" : "false") +
            ", \"scale\": " + std::to_string(i % 9) + "." + std::to_string(i % 1000) + "e-" + std::to_string(i % 7) +
            ", \"offset\": -" + std::to_string(i % 500) + ".25E+2, \"weight\": " + std::to_string(i * 104729ull) +
            ", \"motto\": \"\\u00c9l\\u00e8ve \\u2014 \\ud83e\\udd8a and \\ud83d\\udc18 \\u0041\\u0042\", " +
            "\"path\": \"mods\\/" + animal + "\\\\pack\\t" + id + "\", \"preview\": null}";
    }
    return text + "\n]}\n";
}

// The catalogue of 1 MB or 10 MB.
const std::string& catalogue(int64_t megabytes) {
    static const std::string small = makeCatalogue(1 << 20), large = makeCatalogue(10 << 20);
    return megabytes >= 10 ? large : small;
}

// Each side parses the text into a tree and frees it.
void BM_JsonParseCatalogue(benchmark::State& state) {
    const std::string& text = catalogue(state.range(0));
    for (auto _ : state) {
        Json v = Json::parse(text);
        benchmark::DoNotOptimize(v.members.size());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(text.size()));
}
BENCHMARK(BM_JsonParseCatalogue)->ArgName("MB")->Arg(1)->Arg(10)->Unit(benchmark::kMillisecond);

void BM_JsonParseCatalogueReference(benchmark::State& state) {
    const std::string& text = catalogue(state.range(0));
    for (auto _ : state) {
        nlohmann::json v = nlohmann::json::parse(text);
        benchmark::DoNotOptimize(v.size());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(text.size()));
}
BENCHMARK(BM_JsonParseCatalogueReference)->ArgName("MB")->Arg(1)->Arg(10)->Unit(benchmark::kMillisecond);

KX1_BENCH_PAIR("json parse and free 1 MB vs nlohmann", "BM_JsonParseCatalogue/MB:1",
               "BM_JsonParseCatalogueReference/MB:1");
KX1_BENCH_PAIR("json parse and free 10 MB vs nlohmann", "BM_JsonParseCatalogue/MB:10",
               "BM_JsonParseCatalogueReference/MB:10");

} // namespace

} // namespace kx1
