// The main menu: the time from a cold start (audio with its synthesised sounds, the profile, the
// scene list, scene 0 built and woken) to its first drawn frame on the software renderer, and the
// cost of one menu frame's logic once it runs. Goals: the menu ready in under 300 ms, a menu frame
// under 0.2 ms of logic.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <vector>

#include "engine/audio/audio.h"
#include "engine/base/paths.h"
#include "engine/base/random.h"
#include "engine/core/camera.h"
#include "engine/core/draw_bridge.h"
#include "engine/core/world.h"
#include "engine/prefs/pref_store.h"
#include "engine/render/render_device.h"
#include "scenes/scene_list.h"
#include "bench/frame_stats.h"

namespace {

using Clock = std::chrono::steady_clock;

double ms_since(Clock::time_point t0) {
    return std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
}


std::filesystem::path fresh_dir(const char* name) {
    auto dir = std::filesystem::temp_directory_path() / name;
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    eng::paths::set_data_dir(dir);
    return dir;
}

void draw_frame(eng::World& world, eng::gfx::RenderDevice& device) {
    eng::DrawContext ctx;
    ctx.device = &device;
    ctx.screen = {1280, 720};
    eng::Camera* cam = world.main_camera();
    device.begin_frame(cam ? cam->background : eng::Color::black());
    world.draw(ctx);
    device.end_frame();
}

// Each iteration starts the game on a fresh profile. Only the first is a cold start: the sounds
// synthesised then are kept for the process, so later starts show the rest of the cost.
void BM_MenuReadyToFirstFrame(benchmark::State& state) {
    auto dir = fresh_dir("ad-bench-menu-start");
    std::vector<double> ready_ms;
    for (auto _ : state) {
        auto t0 = Clock::now();
        eng::audio::AudioSystem::instance().init_silent();
        eng::prefs().open(dir);
        eng::seed_all(1);
        {
            eng::World world;
            scenes::register_all(world);
            world.load_scene_now(0);
            world.step_frame(1.0f / 60.0f);
            auto device = eng::gfx::RenderDevice::create_software(1280, 720);
            draw_frame(world, *device);
            ready_ms.push_back(ms_since(t0));
        }
        eng::prefs().close();
        eng::audio::AudioSystem::instance().shutdown();
    }
    state.counters["cold_ms"] = ready_ms.front();
    std::vector<double> warm(ready_ms.begin() + 1, ready_ms.end());
    state.counters["warm_median_ms"] = bench::percentile(warm, 0.5);
}
BENCHMARK(BM_MenuReadyToFirstFrame)->Unit(benchmark::kMillisecond)->Iterations(10);

// The menu running on its own for a minute: scripts, routines, tweens, the crossing jet, the
// wallet's redraw; no drawing.
void BM_MenuFrameLogic(benchmark::State& state) {
    auto dir = fresh_dir("ad-bench-menu-frame");
    eng::audio::AudioSystem::instance().init_silent();
    std::vector<double> frame_ms;
    for (auto _ : state) {
        eng::prefs().open(dir);
        eng::seed_all(1);
        {
            eng::World world;
            scenes::register_all(world);
            world.on_end_of_frame([] {
                if (eng::prefs().dirty()) eng::prefs().flush();
            });
            world.load_scene_now(0);
            for (int i = 0; i < 60; ++i) world.step_frame(1.0f / 60.0f);
            for (int i = 0; i < 60 * 60; ++i) {
                auto t0 = Clock::now();
                world.step_frame(1.0f / 60.0f);
                frame_ms.push_back(ms_since(t0));
            }
        }
        eng::prefs().close();
    }
    bench::report_frames(state, frame_ms);
}
BENCHMARK(BM_MenuFrameLogic)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

BENCHMARK_MAIN();
