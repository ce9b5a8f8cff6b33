/*
 * Measures where a thread spends its time by recording its call stack from a detached worker.
 * start() reads and checks the environment, attaches the thread to be sampled and hands a copy of
 * the parameters to the worker, so the two share no settings afterwards. The worker waits,
 * collects raw addresses, and turns them into names once sampling is over. summary() then counts
 * the named stacks into text, using nothing but its argument, and the worker writes the result
 * out.
 */
#include "foundation/SampleProfiler.h"

#include "foundation/Paths.h"
#include "platform/ThreadSampler.h"

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <set>
#include <sstream>
#include <thread>
#include <unordered_map>

namespace kx1 {

namespace SampleProfiler {

namespace {

// One day is the upper limit for both times. It also bounds the conversions to whole milliseconds
// and the memory reserved from the duration in sample().
constexpr double kLongestSeconds = 24 * 3600.0;

struct Parameters {
    std::string path;
    double duration = 0;
    double delay = 25;
};

// Counts from highest to lowest, equal counts in descending byte order of the name.
std::vector<std::pair<std::string, int>> ranked(const std::map<std::string, int>& counts) {
    std::vector<std::pair<std::string, int>> out(counts.begin(), counts.end());
    std::sort(out.begin(), out.end(), [](const auto& a, const auto& b) {
        return a.second != b.second ? a.second > b.second : a.first > b.first;
    });
    return out;
}

void sample(Parameters p) {
    std::this_thread::sleep_for(std::chrono::milliseconds(static_cast<int64_t>(p.delay * 1000)));
    std::vector<std::vector<uint64_t>> samples;
    // With a sleep of at least one millisecond per round, about 1000 samples a second are the most
    // to expect. Reserving 1100 (11,000 for 10 seconds) keeps the list from being moved while
    // sampling runs.
    samples.reserve(static_cast<size_t>(p.duration * 1100));
    const auto end =
        std::chrono::steady_clock::now() + std::chrono::milliseconds(static_cast<int64_t>(p.duration * 1000));
    uint64_t frames[64];
    while (std::chrono::steady_clock::now() < end) {
        // A capture that yields no frames is dropped and does not count as a sample.
        int n = platform::captureStack(frames, 64);
        if (n > 0)
            samples.emplace_back(frames, frames + n);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }

    // Names are looked up after the sampling loop, so their cost does not stretch the interval
    // between samples. The map resolves each distinct address once, however many stacks contain
    // it.
    std::unordered_map<uint64_t, std::string> names;
    std::vector<std::vector<std::string>> named;
    named.reserve(samples.size());
    for (const auto& s : samples) {
        std::vector<std::string> stack;
        for (size_t i = 0; i < s.size(); ++i) {
            // Return addresses point behind their call: one byte back lies in the calling function.
            uint64_t a = i == 0 ? s[i] : s[i] - 1;
            auto found = names.find(a);
            if (found == names.end())
                found = names.emplace(a, platform::codeAddressName(a)).first;
            stack.push_back(found->second);
        }
        named.push_back(std::move(stack));
    }
    std::ofstream out(p.path, std::ios::binary | std::ios::trunc);
    if (out)
        out << summary(named);
}

} // namespace

std::string summary(const std::vector<std::vector<std::string>>& samples) {
    std::map<std::string, int> byModule, own, inclusive;
    for (const auto& s : samples) {
        if (s.empty())
            continue;
        ++own[s[0]];
        // The module is the part before the first '!': "game!draw" counts for "game". Without a
        // '!' the whole name serves as the module.
        ++byModule[s[0].substr(0, s[0].find('!'))];
        // The set counts a name once per sample, so a recursive function cannot exceed 100% in
        // this table.
        for (const std::string& name : std::set<std::string>(s.begin(), s.end()))
            ++inclusive[name];
    }
    // Empty samples are skipped above but stay in the total. The division is done in double: 1 of
    // 8 samples prints as 12.5%.
    const double total = samples.empty() ? 1.0 : static_cast<double>(samples.size());
    std::ostringstream text;
    auto list = [&](const std::map<std::string, int>& counts, size_t limit) {
        size_t k = 0;
        for (const auto& [name, count] : ranked(counts)) {
            if (k++ == limit)
                break;
            text << count * 100 / total << "%\t" << name << "\n";
        }
    };
    text << "samples " << samples.size() << "\n\n";
    text << "== by module (own time)\n";
    list(byModule, SIZE_MAX);
    text << "\n== own time\n";
    list(own, 80);
    text << "\n== with what it calls\n";
    list(inclusive, 150);
    return text.str();
}

void start() {
    const char* profile = std::getenv("KX_SAMPLE_PROFILE");
    if (!profile || !*profile)
        return;
    Parameters p;
    const std::string out = Paths::userPathFromEnv("KX_SAMPLE_PROFILE_OUT").value_or("");
    const std::string bench = Paths::userPathFromEnv("KX_GAME_BENCH_OUT").value_or("");
    if (!out.empty())
        p.path = out;
    else if (!bench.empty())
        p.path = bench + "/samples.txt";
    else
        p.path = "samples.txt";
    const char* delay = std::getenv("KX_SAMPLE_DELAY");
    p.delay = delay ? std::atof(delay) : 25.0;
    // A duration of 0 passes the check below and leads to a summary of 0 samples.
    p.duration = std::atof(profile);
    // A negative, infinite or not-a-number time would never end or never start.
    for (const auto& [name, value] : {std::pair<const char*, double>{"KX_SAMPLE_PROFILE", p.duration},
                                      std::pair<const char*, double>{"KX_SAMPLE_DELAY", p.delay}})
        if (!std::isfinite(value) || value < 0 || value > kLongestSeconds) {
            SDL_Log("[Profiler] %s must be a number of seconds from 0 to %.0f; not profiling", name, kLongestSeconds);
            return;
        }
    // Attaching comes before the worker starts and happens on the calling thread; if it fails, no
    // worker is started.
    if (!platform::attachSampledThread())
        return;
    // The worker is detached, so the summary is written only if the program still runs after delay
    // plus duration, for example 35 seconds for a delay of 25 and a duration of 10.
    std::thread(sample, p).detach();
}

} // namespace SampleProfiler

} // namespace kx1
