#pragma once
// Pairs of benchmarks that measure the same work two ways. After the runs, kx1-bench prints each pair
// whose both sides ran, side by side: the median time of each and the reference's time over the
// measured one (above 1: the measured side is faster).

#include <string>

namespace kx1 {
namespace bench {

// Full run names as Google Benchmark prints them ("BM_Decode/size:64").
bool addPair(const std::string& label, const std::string& measured, const std::string& reference);

} // namespace bench
} // namespace kx1

#define KX1_BENCH_PAIR_CAT2(a, b) a##b
#define KX1_BENCH_PAIR_CAT(a, b) KX1_BENCH_PAIR_CAT2(a, b)
#define KX1_BENCH_PAIR(label, measured, reference)                                                                     \
    [[maybe_unused]] static const bool KX1_BENCH_PAIR_CAT(benchPair_, __LINE__) =                                      \
        ::kx1::bench::addPair(label, measured, reference)
