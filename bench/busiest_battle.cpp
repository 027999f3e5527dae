// One frame of a battle at its busiest: a Rage battle with the held M163 Vulcan firing at the
// lowest attacker (the test player's finger) and the close-in turret on. Measures the game
// logic of each frame (the whole world step: scripts, routines, tweens, physics, contacts; no
// drawing) once the battle is in full swing. Goal: well under 1 ms per frame on one core.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <vector>

#include "battle/director/gm.h"
#include "engine/audio/audio.h"
#include "engine/base/paths.h"
#include "engine/base/random.h"
#include "engine/core/world.h"
#include "engine/prefs/pref_store.h"
#include "harness/autoplay.h"
#include "scenes/scene_list.h"
#include "weapons/frame/weapon_log.h"
#include "bench/frame_stats.h"

namespace {

constexpr int kWarmupFrames = 20 * 60;   // the first salvos are in the air
constexpr int kMeasuredFrames = 120 * 60;


void BM_BusiestBattleFrame(benchmark::State& state) {
    auto dir = std::filesystem::temp_directory_path() / "ad-bench-busiest";
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    eng::paths::set_data_dir(dir);
    eng::audio::AudioSystem::instance().init_silent();
    std::vector<double> frame_ms;
    std::size_t peak_objects = 0;
    int shots = 0, kills = 0;
    for (auto _ : state) {
        eng::prefs().open(dir);
        mark_tutorials_shown();  // the battle starts at once, without a panel to dismiss
        eng::prefs().set_string("equiped_Weapon", "M163_Vulcan");
        eng::prefs().set_int("IsCenturionOwned", 1);
        eng::prefs().set_float("centurionAmmo", 1e6f);
        eng::seed_all(11);
        weapon_log::clear();
        {
            eng::World world;
            scenes::register_all(world);
            world.on_end_of_frame([] {
                if (eng::prefs().dirty()) eng::prefs().flush();
            });
            GM::levelBeingPlayed = 25;
            GM::AttackTimer = 1000;
            GM::IsCapitalRageMode = true;
            world.on_scene_loaded([&world](int index) {
                if (index == 15) AutoPlayer::join(world);
            });
            world.load_scene_now(15);
            for (int i = 0; i < kWarmupFrames; ++i) world.step_frame(1.0f / 60.0f);
            // Only battle frames count: the Rage battle may end on its protected building.
            for (int i = 0; i < kMeasuredFrames && world.active_scene_index() == 15; ++i) {
                auto t0 = std::chrono::steady_clock::now();
                world.step_frame(1.0f / 60.0f);
                frame_ms.push_back(
                    std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0)
                        .count());
                peak_objects = std::max(peak_objects, world.object_count());
            }
            shots = weapon_log::shots("M163_Vulcan");
            kills = weapon_log::kills("M163_Vulcan") + weapon_log::kills("Centurion");
        }
        eng::prefs().close();
    }
    bench::report_frames(state, frame_ms);
    state.counters["peak_objects"] = double(peak_objects);
    state.counters["frames"] = double(frame_ms.size());
    state.counters["rounds_fired"] = double(shots);
    state.counters["kills"] = double(kills);
    std::filesystem::remove_all(dir);
}
BENCHMARK(BM_BusiestBattleFrame)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace

BENCHMARK_MAIN();
