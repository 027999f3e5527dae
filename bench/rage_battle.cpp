// A 300-second Rage battle simulated headless, as fast as the machine allows. The counter
// "speedup" is game seconds per wall second (goal: at least 100).
#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>

#include "battle/director/gm.h"
#include "engine/audio/audio.h"
#include "engine/base/paths.h"
#include "engine/base/random.h"
#include "engine/core/world.h"
#include "engine/prefs/pref_store.h"
#include "harness/autoplay.h"
#include "scenes/scene_list.h"

namespace {

void BM_RageBattle300s(benchmark::State& state) {
    auto dir = std::filesystem::temp_directory_path() / "ad-bench-rage";
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    eng::paths::set_data_dir(dir);
    eng::audio::AudioSystem::instance().init_silent();
    double wall = 0, game = 0;
    for (auto _ : state) {
        eng::prefs().open(dir);
        mark_tutorials_shown();  // the battle starts at once, without a panel to dismiss
        eng::seed_all(7);
        {
            eng::World world;
            scenes::register_all(world);
            world.on_end_of_frame([] {
                if (eng::prefs().dirty()) eng::prefs().flush();
            });
            GM::levelBeingPlayed = 25;
            GM::AttackTimer = 1000;
            GM::IsCapitalRageMode = true;
            world.load_scene_now(15);
            auto t0 = std::chrono::steady_clock::now();
            const int frames = 300 * 60;
            for (int i = 0; i < frames; ++i) world.step_frame(1.0f / 60.0f);
            wall += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
            game += world.time();
        }
        eng::prefs().close();
    }
    state.counters["speedup"] = game / wall;
    state.counters["wall_s"] = wall / double(state.iterations());
    std::filesystem::remove_all(dir);
}
BENCHMARK(BM_RageBattle300s)->Iterations(3)->Unit(benchmark::kSecond);

}  // namespace

BENCHMARK_MAIN();
