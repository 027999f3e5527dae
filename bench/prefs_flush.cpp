// The preference store's share of a frame: the flush of a frame that changed ten keys (wallet,
// score, counters, one text) and of a frame that rewrote the same values (what screens do).
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/prefs/pref_store.h"
#include "bench/frame_stats.h"

namespace {

namespace fs = std::filesystem;

constexpr int kCheckpointEvery = 1024;  // frames between scene loads

// The process id in the name keeps two runs at once from deleting each other's data. Each
// benchmark declares its folder before its store, so the store is destroyed first and the files
// are removed after it.
class BenchFolder {
public:
    BenchFolder()
        : path_(fs::temp_directory_path() / ("ad-bench-prefs-" + std::to_string(getpid()))) {
        fs::remove_all(path_);
        fs::create_directories(path_);
    }
    ~BenchFolder() {
        // The error_code overload reports failure without throwing; an exception leaving a
        // destructor would end the process.
        std::error_code ec;
        fs::remove_all(path_, ec);
    }
    const fs::path& path() const { return path_; }

private:
    fs::path path_;
};

// A played-in profile: a few hundred keys of each type.
void fill_profile(eng::PrefStore& store) {
    // Indices run from 0 to 299, so the highest ones a Frame uses, 299 and 250, already exist and
    // get overwritten.
    for (int i = 0; i < 300; ++i) {
        store.set_int("stats.kills." + std::to_string(i), i * 7);
        store.set_float("weapons." + std::to_string(i) + ".upgrade", float(i) * 0.1f);
        store.set_string("missions." + std::to_string(i) + ".state", "complete");
    }
    store.set_int("wallet.gold", 0);
    store.set_string("player.name", "Ana");
    store.checkpoint();
}

// The keys and names are built once, ahead of the loop, so the measured time holds no string
// building for them.
struct Frame {
    std::array<std::string, 6> int_keys{"wallet.gold",       "battle.score",
                                        "stats.kills.12",    "stats.kills.40",
                                        "stats.kills.41",    "stats.kills.299"};
    std::array<std::string, 3> float_keys{"weapons.3.upgrade", "weapons.17.upgrade",
                                          "weapons.250.upgrade"};
    std::array<std::string, 2> names{"Ana", "Ana B."};

    // Consecutive frame numbers change all ten values: frame 3 writes ints 3 to 8, floats 1.5, 2.5
    // and 3.5, and "Ana B."; frame 4 writes 4 to 9, 2.0 to 4.0, and "Ana".
    void write(eng::PrefStore& store, int frame) const {
        for (std::size_t i = 0; i < int_keys.size(); ++i)
            store.set_int(int_keys[i], frame + int(i));
        for (std::size_t i = 0; i < float_keys.size(); ++i)
            store.set_float(float_keys[i], float(frame) * 0.5f + float(i));
        store.set_string("player.name", names[std::size_t(frame) & 1]);
    }
};


void BM_FlushTenChangedKeys(benchmark::State& state) {
    BenchFolder dir;
    eng::PrefStore store;
    if (!store.open(dir.path())) {
        state.SkipWithError("cannot open the profile");
        return;
    }
    fill_profile(store);
    const Frame frame;
    // Both baselines are read after the fill, so rows_per_flush leaves out the profile's own rows.
    const std::uint64_t flushes = store.flushes();
    const std::uint64_t rows = store.rows_written();
    std::vector<double> micros;
    // Room for 1,048,576 samples is taken up front, and pushing stops at capacity, so the vector
    // never reallocates during the run. Later frames still count in the reported time but not in
    // the percentiles.
    micros.reserve(1 << 20);
    int n = 0;
    for (auto _ : state) {
        ++n;
        const auto start = std::chrono::steady_clock::now();
        frame.write(store, n);
        const bool ok = store.flush();
        const auto end = std::chrono::steady_clock::now();
        if (!ok) {
            state.SkipWithError("flush failed");
            break;
        }
        const std::chrono::duration<double> took = end - start;
        // Manual time is in seconds, while the samples are in microseconds: 0.00002 becomes 20.
        state.SetIterationTime(took.count());
        if (micros.size() < micros.capacity()) micros.push_back(took.count() * 1e6);
        if (n % kCheckpointEvery == 0) store.checkpoint();  // a scene load, not timed
    }
    // Without a counted flush, as when the first one fails, the division would be by zero.
    if (store.flushes() > flushes)
        state.counters["rows_per_flush"] =
            double(store.rows_written() - rows) / double(store.flushes() - flushes);
    state.counters["p50_us"] = bench::percentile(micros, 0.50);
    state.counters["p99_us"] = bench::percentile(micros, 0.99);
    // The percentile calls reorder the samples, which doesn't affect a scan for the maximum.
    state.counters["max_us"] =
        micros.empty() ? 0.0 : *std::max_element(micros.begin(), micros.end());
}
BENCHMARK(BM_FlushTenChangedKeys)->UseManualTime()->Unit(benchmark::kMicrosecond);

void BM_FlushNothingChanged(benchmark::State& state) {
    BenchFolder dir;
    eng::PrefStore store;
    if (!store.open(dir.path())) {
        state.SkipWithError("cannot open the profile");
        return;
    }
    fill_profile(store);
    const Frame frame;
    // Stores the values once before the baseline, so each write in the loop repeats what is
    // already there.
    frame.write(store, 1);
    store.flush();
    const std::uint64_t flushes = store.flushes();
    for (auto _ : state) {
        frame.write(store, 1);  // the same values again
        benchmark::DoNotOptimize(store.flush());
    }
    if (store.flushes() != flushes) state.SkipWithError("an unchanged frame was written");
}
BENCHMARK(BM_FlushNothingChanged)->Unit(benchmark::kNanosecond);

}  // namespace

BENCHMARK_MAIN();
