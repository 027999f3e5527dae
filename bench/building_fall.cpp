// What one building's fall costs the frame it happens in: shattering a tower's picture into 30
// fragments and throwing them apart, among 200 other sprites with colliders; then the frames that
// follow while the debris flies, against the same scene without it.
#include <benchmark/benchmark.h>

#include <vector>

#include "engine/base/random.h"
#include "engine/core/camera.h"
#include "engine/core/explosion_force.h"
#include "engine/core/physics2d.h"
#include "engine/core/sprite_fracture.h"
#include "engine/core/sprite_renderer.h"
#include "engine/core/world.h"

namespace {

constexpr float kDt = 1.0f / 60.0f;

struct Scene {
    eng::World world;
    eng::ExplosionForce2D* force = nullptr;
    Scene() {
        eng::seed_all(7);
        eng::GameObject& cam = world.create("Main Camera");
        cam.set_tag("MainCamera");
        cam.add_component<eng::Camera>().orthographic_size = 20;
        for (int i = 0; i < 200; ++i) {  // the rest of a battle: triggers that drift about
            eng::GameObject& o = world.create("busy");
            o.transform().set_position(eng::Vec2{-40.0f + 0.4f * float(i), float(i % 20) - 10});
            o.add_component<eng::SpriteRenderer>("circle", eng::Vec2{1, 1});
            auto& rb = o.add_component<eng::Rigidbody2D>();
            rb.set_gravity_scale(0);
            rb.set_velocity({0.5f, 0});
            o.add_component<eng::CircleCollider2D>().set_radius(0.4f);
        }
        force = &world.create("ExplosionForce").add_component<eng::ExplosionForce2D>();
        force->force = 9;
        world.step_frame(kDt);
    }
    eng::SpriteFracture& tower(float x) {
        eng::GameObject& t = world.create("Debris");
        t.transform().set_position(eng::Vec2{x, -17});
        auto& sr = t.add_component<eng::SpriteRenderer>("battle/house_3", eng::Vec2{3.4f, 8.8f});
        sr.pivot = {0.5f, 0};
        auto& f = t.add_component<eng::SpriteFracture>();
        f.rows = 5;
        return f;
    }
};

void BM_ShatterAndThrow(benchmark::State& state) {
    Scene s;
    for (auto _ : state) {
        state.PauseTiming();
        eng::SpriteFracture& f = s.tower(0);
        state.ResumeTiming();
        benchmark::DoNotOptimize(f.shatter().size());
        s.force->explode({0, -17});
        state.PauseTiming();
        for (const auto& frag : f.fragments()) s.world.destroy(frag.get());
        s.world.destroy(f.game_object());
        s.world.step_frame(kDt);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_ShatterAndThrow)->Unit(benchmark::kMicrosecond);

// One second (60 frames) while the debris of `arg` towers flies (0: no debris).
void BM_FrameWithDebris(benchmark::State& state) {
    Scene s;
    const int towers = int(state.range(0));
    for (auto _ : state) {
        state.PauseTiming();
        std::vector<eng::SpriteFracture*> falls;
        for (int i = 0; i < towers; ++i) {
            eng::SpriteFracture& f = s.tower(-36.0f + 6.0f * float(i));
            f.shatter();
            s.force->explode(f.transform().position().xy());
            falls.push_back(&f);
        }
        state.ResumeTiming();
        for (int i = 0; i < 60; ++i) s.world.step_frame(kDt);  // the first second of flight
        state.PauseTiming();
        for (eng::SpriteFracture* f : falls) {
            for (const auto& frag : f->fragments()) s.world.destroy(frag.get());
            s.world.destroy(f->game_object());
        }
        s.world.step_frame(kDt);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_FrameWithDebris)->Arg(0)->Arg(1)->Arg(13)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
