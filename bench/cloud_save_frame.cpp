// A busy battle frame's logic with and without a cloud save in flight. The battle is the busiest
// one (a Rage battle, the held M163 Vulcan firing at the lowest attacker, the close-in turret on);
// the game-services manager saves through the game's client over HTTP to the services core served
// in the same process on 127.0.0.1. The battle runs in blocks that take turns: in a "with" block
// a new save starts whenever none is under way, so one is always in flight; a "without" block
// counts only frames with nothing in flight. Each frame is the whole world step, the end-of-frame
// pump that advances the transfer and delivers its answers included. Goal: the frames with a save
// in flight cost no more than those without (median and 99th percentile).
#include <benchmark/benchmark.h>
#include <httplib.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "battle/director/gm.h"
#include "bench/frame_stats.h"
#include "bench/served_core.h"
#include "engine/audio/audio.h"
#include "engine/base/paths.h"
#include "engine/base/random.h"
#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/prefs/pref_store.h"
#include "game/ids.h"
#include "game/profile.h"
#include "game/profile_keys.h"
#include "harness/autoplay.h"
#include "scenes/scene_list.h"
#include "server/http_server.h"
#include "services/backend/service.h"
#include "services/game_services/gpgs_manager.h"
#include "services/platform/game_services_client.h"
#include "services/platform/service_queue.h"
#include "services/platform/service_transport.h"

namespace {

namespace fs = std::filesystem;

constexpr int kBattleScene = 15;
constexpr int kWarmupFrames = 20 * 60;  // the first salvos are in the air
constexpr int kBlockFrames = 120;
constexpr int kBlocks = 60;  // 30 of each, two minutes of battle

using LocalServer = bench::ServedCore;

double ms_since(std::chrono::steady_clock::time_point t0) {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
}

double step_ms(eng::World& world) {
    const auto t0 = std::chrono::steady_clock::now();
    world.step_frame(1.0f / 60.0f);
    return ms_since(t0);
}

void BM_CloudSaveDuringBattle(benchmark::State& state) {
    const fs::path dir = fs::temp_directory_path() / ("ad-bench-cloud-" + std::to_string(getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir / "server");
    eng::paths::set_data_dir(dir);
    eng::audio::AudioSystem::instance().init_silent();
    std::vector<double> with_ms, without_ms;
    int saves_started = 0, saves_committed = 0;
    bool failed = false;
    for (auto _ : state) {
        LocalServer server(dir / "server" / "services.db");
        eng::prefs().open(dir);
        mark_tutorials_shown();  // the battle starts at once, without a panel to dismiss
        eng::prefs().set_string("equiped_Weapon", "M163_Vulcan");
        eng::prefs().set_int("IsCenturionOwned", 1);
        eng::prefs().set_float("centurionAmmo", 1e6f);
        profile::set(keys::IsFirstLoad, false);  // no first-run load in the way
        eng::seed_all(11);
        platform::ServiceQueue::instance().clear();
        auto& client = platform::GameServicesClient::install(platform::make_http_transport(server.url()));
        {
            eng::World world;
            scenes::register_all(world);
            platform::ServiceQueue::attach(world);
            world.on_end_of_frame([] {
                if (eng::prefs().dirty()) eng::prefs().flush();
            });
            GM::levelBeingPlayed = 25;
            GM::AttackTimer = 1000;
            GM::IsCapitalRageMode = true;
            world.on_scene_loaded([&world](int index) {
                if (index == kBattleScene) AutoPlayer::join(world);
            });
            world.load_scene_now(kBattleScene);
            // The manager as the menu leaves it: kept across loads, signed in silently.
            eng::GameObject& obj = world.create("GPGSManager");
            obj.set_tag(ids::tag::kGpgsManager);
            GPGSManager& manager = obj.add_component<GPGSManager>();
            for (int i = 0; i < kWarmupFrames; ++i) {
                world.step_frame(1.0f / 60.0f);
                if (i < 600 && manager.signIn_Btn_Active)
                    std::this_thread::sleep_for(std::chrono::milliseconds(1));
            }
            if (manager.signIn_Btn_Active) {
                failed = true;
                state.SkipWithError("the services server did not sign the player in");
                break;
            }
            // Only battle frames count: the Rage battle may end on its protected building.
            for (int b = 0; b < kBlocks && world.active_scene_index() == kBattleScene; ++b) {
                const bool with = b % 2 == 0;
                for (int i = 0; i < kBlockFrames && world.active_scene_index() == kBattleScene; ++i) {
                    if (with) {
                        // The press that starts a save belongs to the frame it starts in.
                        const auto t0 = std::chrono::steady_clock::now();
                        if (!manager.isSaving) {
                            manager.SaveData();
                            ++saves_started;
                        }
                        world.step_frame(1.0f / 60.0f);
                        with_ms.push_back(ms_since(t0));
                    } else if (manager.isSaving || client.in_flight() > 0) {
                        world.step_frame(1.0f / 60.0f);  // the last save of the block lands
                    } else {
                        without_ms.push_back(step_ms(world));
                    }
                }
            }
            for (const auto& call : client.calls())
                saves_committed += call.kind == platform::GameServicesClient::CallKind::Commit;
        }
        platform::install_game_services(nullptr);
        eng::prefs().close();
    }
    if (!failed) {
        std::vector<double> with = with_ms, without = without_ms;
        state.counters["with_median_ms"] = bench::percentile(with, 0.5);
        state.counters["with_p99_ms"] = bench::percentile(with, 0.99);
        state.counters["without_median_ms"] = bench::percentile(without, 0.5);
        state.counters["without_p99_ms"] = bench::percentile(without, 0.99);
        state.counters["with_frames"] = double(with_ms.size());
        state.counters["without_frames"] = double(without_ms.size());
        state.counters["saves_started"] = double(saves_started);
        state.counters["commits"] = double(saves_committed);
    }
    std::error_code ec;
    fs::remove_all(dir, ec);
}
BENCHMARK(BM_CloudSaveDuringBattle)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace

BENCHMARK_MAIN();
