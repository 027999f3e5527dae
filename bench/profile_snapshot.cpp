// The profile snapshot: reading its 179 fields from the profile and writing them as the cloud
// save's JSON text, as the results screen does after every battle. Goal: under 50 us.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

#include "engine/base/paths.h"
#include "engine/prefs/pref_store.h"
#include "game/profile.h"
#include "game/profile_keys.h"
#include "services/snapshot/player_data.h"

namespace {

// A played profile: cash as text, bought weapons and upgraded statistics, so every field reads a
// stored value rather than its default.
void fill_profile() {
    eng::prefs().set_string(std::string(keys::MyCash.text), "12345678");
    profile::set(keys::Diamond, 4200);
    profile::set(keys::PlayerLevel, 23);
    for (const char* w : {"M19", "Shilka", "Patriot", "S400", "THAAD", "Arrow3"})
        eng::prefs().set_string(std::string("is") + w + "_Bought", "Yes");
    eng::prefs().flush();
}

void BM_SnapshotToJsonText(benchmark::State& state) {
    auto dir = std::filesystem::temp_directory_path() / "ad-bench-snapshot";
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    eng::paths::set_data_dir(dir);
    eng::prefs().open(dir);
    fill_profile();
    std::size_t bytes = 0;
    for (auto _ : state) {
        PlayerData snapshot;
        std::string text = snapshot.to_json();
        bytes = text.size();
        benchmark::DoNotOptimize(text);
    }
    state.counters["text_bytes"] = double(bytes);
    eng::prefs().close();
    std::filesystem::remove_all(dir);
}
BENCHMARK(BM_SnapshotToJsonText)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
