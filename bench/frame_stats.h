#pragma once
// What the benchmarks report of a run of frame times: the median, the 99th percentile and the
// worst, not only the mean, since spikes come from bursts of creation and destruction.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstddef>
#include <vector>

namespace bench {

// The p-th quantile (0..1) of the samples; reorders them. 0 for no samples.
inline double percentile(std::vector<double>& samples, double p) {
    if (samples.empty()) return 0;
    std::size_t k = std::min(samples.size() - 1, std::size_t(p * double(samples.size() - 1)));
    std::nth_element(samples.begin(), samples.begin() + std::ptrdiff_t(k), samples.end());
    return samples[k];
}

// The frame times' median, 99th percentile and worst as the benchmark's counters (milliseconds).
inline void report_frames(benchmark::State& state, std::vector<double>& frame_ms) {
    if (frame_ms.empty()) return;
    state.counters["median_ms"] = percentile(frame_ms, 0.5);
    state.counters["p99_ms"] = percentile(frame_ms, 0.99);
    state.counters["max_ms"] = *std::max_element(frame_ms.begin(), frame_ms.end());
}

}  // namespace bench
