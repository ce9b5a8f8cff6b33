// kx1-bench's entry: Google Benchmark's console output, then the table of benchmark pairs with their
// ratios, taken from the median of the repetitions of each side.

#include "BenchPairs.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <vector>

namespace kx1 {
namespace bench {

namespace {

struct Pair {
    std::string label, measured, reference;
};

// Built on the first call, because addPair runs from the static initialisers that KX1_BENCH_PAIR
// makes in other source files. Their order against this file's own statics is not fixed, so a
// plain global vector could be filled before it was constructed.
std::vector<Pair>& pairs() {
    static std::vector<Pair> list;
    return list;
}

class PairReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            if (run.error_occurred)
                continue;
            // GetAdjustedRealTime gives the time of one iteration in the run's own unit. Dividing
            // by the unit's multiplier brings every run to seconds, so the two sides of a pair may
            // use different units: 2.5 ms / 1000 = 0.0025.
            const double seconds = run.GetAdjustedRealTime() / benchmark::GetTimeUnitMultiplier(run.time_unit);
            if (run.run_type == Run::RT_Iteration)
                seconds_[run.run_name.str()].push_back(seconds);
            else if (run.aggregate_name == "median" && run.aggregate_unit == benchmark::kTime)
                medians_[run.run_name.str()] = seconds;
        }
    }

    // The heading waits for the first pair with both sides found, so a filtered run that completes
    // no pair prints no empty table.
    void Finalize() override {
        ConsoleReporter::Finalize();
        bool header = false;
        for (const Pair& p : pairs()) {
            double a = 0, b = 0;
            if (!find(p.measured, a) || !find(p.reference, b))
                continue;
            if (!header) {
                std::printf("\n%-44s %14s %14s %8s\n", "pair (measured vs reference)", "measured", "reference",
                            "ratio");
                header = true;
            }
            std::printf("%-44s %14s %14s %8.3f\n", p.label.c_str(), format(a).c_str(), format(b).c_str(), b / a);
        }
        std::fflush(stdout);
    }

private:
    // The median of the repetitions: Google Benchmark's own when it made one, else of the runs seen.
    bool find(const std::string& name, double& seconds) const {
        if (auto m = medians_.find(name); m != medians_.end()) {
            seconds = m->second;
            return true;
        }
        auto r = seconds_.find(name);
        if (r == seconds_.end() || r->second.empty())
            return false;
        seconds = median(r->second);
        return true;
    }

    // Takes a copy, so sorting leaves the stored runs in their order. The list must not be empty,
    // which find checks first; an even count averages the middle two, so 1, 2, 4, 10 gives 3.
    static double median(std::vector<double> v) {
        std::sort(v.begin(), v.end());
        size_t n = v.size();
        return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
    }

    static std::string format(double seconds) {
        char text[32];
        if (seconds >= 1e-3)
            std::snprintf(text, sizeof text, "%.3f ms", seconds * 1e3);
        else if (seconds >= 1e-6)
            std::snprintf(text, sizeof text, "%.3f us", seconds * 1e6);
        else
            std::snprintf(text, sizeof text, "%.1f ns", seconds * 1e9);
        return text;
    }

    std::map<std::string, std::vector<double>> seconds_;
    std::map<std::string, double> medians_;
};

} // namespace

// The result is always true; it exists so that the macro can register a pair by initialising a
// static bool.
bool addPair(const std::string& label, const std::string& measured, const std::string& reference) {
    pairs().push_back({label, measured, reference});
    return true;
}

} // namespace bench
} // namespace kx1

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    kx1::bench::PairReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
