// One whole engine frame of a scene with 1,000 moving objects, each carrying a trigger collider,
// a sprite, a script, a timed routine and a tween, against Box2D's own step over the same bodies
// carrying sensor fixtures. Each frame is timed on its own; the median, 99th percentile and worst
// frame are reported as counters (milliseconds), and the comparison reports the ratio of medians.
#include <benchmark/benchmark.h>
#include <box2d/box2d.h>

#include <algorithm>
#include <chrono>
#include <random>
#include <vector>

#include "engine/base/random.h"
#include "engine/core/camera.h"
#include "engine/core/physics2d.h"
#include "engine/core/sprite_renderer.h"
#include "engine/core/tween.h"
#include "engine/core/world.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr float kDt = 0.02f;  // one fixed step per frame, like Box2D's one step
constexpr float kWidth = 80, kHeight = 40;
// Untimed frames run by both scene constructors, so first-frame costs stay out of the samples.
constexpr int kWarmup = 50;
constexpr int kFrames = 2000;

struct Spawn {
    eng::Vec2 pos, vel;
    bool circle;
};

// The seed is fixed, so both scenes start from the same positions, velocities and shapes. Braced
// lists evaluate left to right, which fixes the draw order as x, y, then the two velocity parts;
// reordering the draws changes every scene.
std::vector<Spawn> spawns(int n) {
    std::mt19937 rng(1234);
    std::uniform_real_distribution<float> x(-kWidth / 2, kWidth / 2), y(-kHeight / 2, kHeight / 2),
        v(-5, 5);
    std::vector<Spawn> out;
    for (int i = 0; i < n; ++i) out.push_back({{x(rng), y(rng)}, {v(rng), v(rng)}, i % 2 == 0});
    return out;
}

// Moves a point that left the area to the opposite side, x = 40.05 becoming -39.95, and returns
// true only if it moved. One shift per axis is enough, because a start speed of at most 5 per axis
// covers 0.1 units in a 0.02 s step.
bool wrap(eng::Vec2& p) {
    eng::Vec2 q = p;
    if (p.x < -kWidth / 2) p.x += kWidth;
    if (p.x > kWidth / 2) p.x -= kWidth;
    if (p.y < -kHeight / 2) p.y += kHeight;
    if (p.y > kHeight / 2) p.y -= kHeight;
    return !(p == q);
}

// A typical game script: keeps its object in the area, blinks on a timer.
class Drifter : public eng::Component {
public:
    int blinks = 0;
    void start() override {
        // The period depends on the creation id, from 0.2 s up to 0.299 s, so the routines drift
        // apart instead of all waking in the same frame. Id 134 gives 0.2 + 0.034 = 0.234 s.
        start_routine(Blink(0.2f + 0.001f * float(game_object().creation_id() % 100)));
        // The component is dereferenced unchecked, so the object must have its SpriteRenderer
        // before start() runs; EngineScene adds it ahead of the Drifter.
        eng::tween_alpha(*game_object().get_component<eng::SpriteRenderer>(), 0.3f, 1.5f)
            .loops(-1, eng::LoopType::Yoyo);
    }
    void update() override {
        eng::Vec2 p = transform().position().xy();
        // Written back only after a wrap; otherwise the position that the physics step produced is
        // left alone.
        if (wrap(p)) transform().set_position(p);
    }
    // Never returns: each pass counts one blink and then suspends at co_await. The count comes
    // before the wait, so blinks is already 1 when the first wait begins.
    eng::Routine Blink(float every) {
        for (;;) {
            ++blinks;
            co_await eng::wait_seconds(every);
        }
    }
};

struct Stats {
    std::vector<double> ms;
    void add(Clock::duration d) { ms.push_back(std::chrono::duration<double, std::milli>(d).count()); }
    // Sorts in place and picks by rank, so it needs at least one sample and loses the frame order.
    // With 2000 samples, 0.5 picks index 1000 and 0.99 picks index 1980, leaving 19 slower frames
    // above it; the min keeps p = 1 inside the vector.
    double pct(double p) {
        std::sort(ms.begin(), ms.end());
        return ms[std::min(ms.size() - 1, size_t(p * double(ms.size())))];
    }
    void report(benchmark::State& state, const char* prefix = "") {
        std::string pre = prefix;
        state.counters[pre + "median_ms"] = pct(0.5);
        state.counters[pre + "p99_ms"] = pct(0.99);
        // The last element is the worst frame only because the pct() calls above have sorted ms.
        state.counters[pre + "worst_ms"] = ms.back();
    }
};

struct EngineScene {
    eng::World world;
    explicit EngineScene(int n) {
        eng::seed_all(1);
        eng::GameObject& cam = world.create("Main Camera");
        cam.set_tag("MainCamera");
        cam.add_component<eng::Camera>().orthographic_size = kHeight / 2;
        for (const Spawn& s : spawns(n)) {
            eng::GameObject& o = world.create("mover");
            o.transform().set_position(s.pos);
            auto& rb = o.add_component<eng::Rigidbody2D>();
            rb.set_gravity_scale(0);
            rb.set_velocity(s.vel);
            if (s.circle)
                o.add_component<eng::CircleCollider2D>().set_radius(0.5f);
            else
                o.add_component<eng::BoxCollider2D>().set_size({1, 1});
            o.add_component<eng::SpriteRenderer>("circle");
            o.add_component<Drifter>();
        }
        for (int i = 0; i < kWarmup; ++i) world.step_frame(kDt);
    }
    void frame() { world.step_frame(kDt); }
};

// The Box2D counterpart of EngineScene, built from the same spawns() list. The world owns the
// bodies; the vector only holds pointers for the wrap pass, valid as long as the world lives.
struct Box2DScene {
    b2World world{b2Vec2(0, 0)};
    std::vector<b2Body*> bodies;
    explicit Box2DScene(int n) {
        b2PolygonShape box;
        // SetAsBox takes half extents, so this is a 1 by 1 box, like the {1, 1} given to the
        // engine's collider. CreateFixture clones the shape, so one local box and one circle can
        // serve all bodies.
        box.SetAsBox(0.5f, 0.5f);
        b2CircleShape circle;
        circle.m_radius = 0.5f;
        for (const Spawn& s : spawns(n)) {
            b2BodyDef bd;
            bd.type = b2_dynamicBody;
            bd.position.Set(s.pos.x, s.pos.y);
            bd.linearVelocity.Set(s.vel.x, s.vel.y);
            b2Body* b = world.CreateBody(&bd);
            b2FixtureDef fd;
            fd.shape = s.circle ? static_cast<b2Shape*>(&circle) : &box;
            fd.isSensor = true;
            b->CreateFixture(&fd);
            bodies.push_back(b);
        }
        for (int i = 0; i < kWarmup; ++i) step();
    }
    // The wrap pass is part of the timed step on purpose: the engine's frame also pays for its
    // wrapping, in Drifter::update().
    void step() {
        world.Step(kDt, 8, 3);
        for (b2Body* b : bodies) {
            b2Vec2 p = b->GetPosition();
            eng::Vec2 q{p.x, p.y};
            if (wrap(q)) b->SetTransform(b2Vec2(q.x, q.y), b->GetAngle());
        }
    }
};

void BM_EngineFrame(benchmark::State& state) {
    EngineScene scene(int(state.range(0)));
    Stats stats;
    for (auto _ : state) {
        auto t0 = Clock::now();
        scene.frame();
        stats.add(Clock::now() - t0);
    }
    stats.report(state);
}
// The iteration count is fixed, so every run yields 2000 samples and the percentiles of different
// runs rest on the same number of frames.
BENCHMARK(BM_EngineFrame)->Arg(200)->Arg(1000)->Iterations(kFrames)->Unit(benchmark::kMillisecond);

void BM_Box2DStep(benchmark::State& state) {
    Box2DScene scene(int(state.range(0)));
    Stats stats;
    for (auto _ : state) {
        auto t0 = Clock::now();
        scene.step();
        stats.add(Clock::now() - t0);
    }
    stats.report(state);
}
BENCHMARK(BM_Box2DStep)->Arg(200)->Arg(1000)->Iterations(kFrames)->Unit(benchmark::kMillisecond);

// Both side by side, frame for frame, so machine load affects them alike.
void BM_EngineOverBox2D(benchmark::State& state) {
    EngineScene engine(int(state.range(0)));
    Box2DScene box2d(int(state.range(0)));
    Stats e, b;
    for (auto _ : state) {
        auto t0 = Clock::now();
        engine.frame();
        // One clock reading ends the engine's sample and starts Box2D's, so nothing falls between
        // the two.
        auto t1 = Clock::now();
        box2d.step();
        auto t2 = Clock::now();
        e.add(t1 - t0);
        b.add(t2 - t1);
    }
    e.report(state, "engine_");
    b.report(state, "box2d_");
    // A ratio of two medians, not the median of per-frame ratios. Above 1 the engine is slower: 2
    // ms against 0.5 ms gives 4.
    state.counters["ratio_median"] = e.pct(0.5) / b.pct(0.5);
    state.counters["ratio_p99"] = e.pct(0.99) / b.pct(0.99);
}
BENCHMARK(BM_EngineOverBox2D)->Arg(1000)->Iterations(kFrames)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
