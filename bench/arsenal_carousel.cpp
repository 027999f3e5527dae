// The weapons screen's carousel under the mouse: a drag from the first weapon across all 27 and
// back, the content following the pointer, then the glide to the nearest card, with the panel
// redrawn for each weapon it passes. Reports the frame logic's median, 99th percentile and
// worst. Goal: every frame under 0.3 ms of logic.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <vector>

#include "campaign/weapons_screen/scroll_rect_snap.h"
#include "engine/audio/audio.h"
#include "engine/base/paths.h"
#include "engine/base/random.h"
#include "engine/core/input.h"
#include "engine/core/world.h"
#include "engine/prefs/pref_store.h"
#include "game/ids.h"
#include "scenes/scene_list.h"
#include "bench/frame_stats.h"

namespace {

using Clock = std::chrono::steady_clock;

double ms_since(Clock::time_point t0) {
    return std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
}

void BM_ArsenalCarouselDrag(benchmark::State& state) {
    auto dir = std::filesystem::temp_directory_path() / "ad-bench-arsenal";
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    eng::paths::set_data_dir(dir);
    eng::audio::AudioSystem::instance().init_silent();
    std::vector<double> frame_ms;
    bool reached_last = true, reached_first = true;
    for (auto _ : state) {
        eng::prefs().open(dir);
        eng::seed_all(1);
        {
            eng::World world;
            scenes::register_all(world);
            world.on_end_of_frame([] {
                if (eng::prefs().dirty()) eng::prefs().flush();
            });
            world.load_scene_now(ids::scene::kArsenal);
            for (int i = 0; i < 30; ++i) world.step_frame(1.0f / 60.0f);
            auto timed = [&] {
                auto t0 = Clock::now();
                world.step_frame(1.0f / 60.0f);
                frame_ms.push_back(ms_since(t0));
            };
            // Strokes of the mouse across the carousel's middle row (a 1280 x 720 screen), 920 px
            // each over half a second, until the last weapon is selected, then back to the
            // first; a card is 256 px apart.
            const float y = 128 + 100, left = 180, right = 1100;
            auto stroke = [&](float from, float to) {
                world.input().queue({eng::PointerEvent::Kind::Down, {from, y}, 0});
                timed();
                for (int i = 1; i <= 30; ++i) {
                    world.input().queue(
                        {eng::PointerEvent::Kind::Move, {from + (to - from) * float(i) / 30, y}, 0});
                    timed();
                }
                world.input().queue({eng::PointerEvent::Kind::Up, {to, y}, 0});
                for (int i = 0; i < 10; ++i) timed();
            };
            ScrollRectSnap* snap = world.find_object_of_type<ScrollRectSnap>();
            for (int n = 0; n < 20 && snap->minButtonNum != int(ids::kWeaponCount) - 1; ++n)
                stroke(right, left);
            reached_last = reached_last && snap->minButtonNum == int(ids::kWeaponCount) - 1;
            for (int n = 0; n < 20 && snap->minButtonNum != 0; ++n) stroke(left, right);
            reached_first = reached_first && snap->minButtonNum == 0;
            for (int i = 0; i < 240; ++i) timed();
        }
        eng::prefs().close();
    }
    state.counters["reached_last_and_back"] = reached_last && reached_first ? 1 : 0;
    state.counters["frames"] = double(frame_ms.size());
    bench::report_frames(state, frame_ms);
}
BENCHMARK(BM_ArsenalCarouselDrag)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

BENCHMARK_MAIN();
