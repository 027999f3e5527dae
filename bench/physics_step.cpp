// One physics step over moving sensors: Box2D's own step with one sensor fixture per body
// against our World, whose trigger colliders keep out of Box2D and pair in our own pass.
// Each step is timed on its own; median, 99th percentile and worst step are counters, and so
// are C++ allocations per step (Box2D's own allocator is not seen here).
#include <benchmark/benchmark.h>
#include <box2d/box2d.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <new>
#include <random>
#include <vector>

#include "engine/physics/physics_world.h"

namespace {
// Counts operator new calls across the whole program, set-up included, so users take the
// difference of two readings around the code they measure.
std::atomic<uint64_t> g_news{0};
}

// Not inlined, so the compiler never sees free() meet a pointer from operator new.
[[gnu::noinline]] void* operator new(std::size_t n) {
    // Relaxed order is enough, since only the total matters and no other data is published through
    // it.
    g_news.fetch_add(1, std::memory_order_relaxed);
    // malloc(0) may return null, but operator new must return a usable pointer even for size 0, so
    // zero is raised to one byte.
    if (void* p = std::malloc(n ? n : 1)) return p;
    throw std::bad_alloc();
}
// Both the plain and the sized form are replaced, because the compiler may call either, and memory
// from malloc must go back through free.
[[gnu::noinline]] void operator delete(void* p) noexcept { std::free(p); }
[[gnu::noinline]] void operator delete(void* p, std::size_t) noexcept { std::free(p); }

namespace {

using Clock = std::chrono::steady_clock;
constexpr float kDt = 0.02f;
constexpr float kWidth = 80, kHeight = 40;
constexpr int kWarmup = 50;

struct Spawn {
    b2Vec2 pos, vel;
    bool circle;
};

// The fixed seed gives both benchmarks the same bodies, alternating circle and box, starting
// inside 0..80 by 0..40.
std::vector<Spawn> spawns(int n) {
    std::mt19937 rng(1234);
    std::uniform_real_distribution<float> x(0, kWidth), y(0, kHeight), v(-5, 5);
    std::vector<Spawn> out;
    for (int i = 0; i < n; ++i) out.push_back({{x(rng), y(rng)}, {v(rng), v(rng)}, i % 2 == 0});
    return out;
}

// Back into the area from the other side; false when already inside.
bool wrap(b2Vec2& p) {
    b2Vec2 q = p;
    // One shift per axis suffices: at a speed of at most 5, a 0.02 s step covers 0.1 units, so x =
    // 80.05 comes back as 0.05.
    if (p.x < 0) p.x += kWidth;
    if (p.x > kWidth) p.x -= kWidth;
    if (p.y < 0) p.y += kHeight;
    if (p.y > kHeight) p.y -= kHeight;
    return p.x != q.x || p.y != q.y;
}

// One run's step times in milliseconds, plus the totals of allocations and of trigger enters,
// which report() divides by the number of steps.
struct Samples {
    std::vector<double> ms;
    uint64_t news = 0;
    uint64_t enters = 0;

    void report(benchmark::State& state) {
        // With no samples, size() - 1 would wrap around and the averages below would divide by
        // zero.
        if (ms.empty()) return;
        std::sort(ms.begin(), ms.end());
        auto at = [&](double q) {
            return ms[std::min(ms.size() - 1, size_t(q * double(ms.size())))];
        };
        state.counters["median_ms"] = at(0.5);
        state.counters["p99_ms"] = at(0.99);
        state.counters["max_ms"] = ms.back();
        state.counters["news_per_step"] = double(news) / double(ms.size());
        // Only the world_trigger_step loop adds to enters, so the Box2D results carry no such
        // counter.
        if (enters) state.counters["enters_per_step"] = double(enters) / double(ms.size());
    }
};

// Returns seconds, the unit SetIterationTime() expects; callers multiply by 1e3 for the
// millisecond samples.
template <class Step>
double timed(Step&& step) {
    auto t0 = Clock::now();
    step();
    return std::chrono::duration<double>(Clock::now() - t0).count();
}

void box2d_sensor_step(benchmark::State& state) {
    int n = int(state.range(0));
    b2World world({0, 0});
    std::vector<b2Body*> bodies;
    for (const Spawn& s : spawns(n)) {
        b2BodyDef bd;
        bd.type = b2_dynamicBody;
        bd.position = s.pos;
        bd.linearVelocity = s.vel;
        bd.gravityScale = 0;
        b2Body* b = world.CreateBody(&bd);
        b2CircleShape circle;
        circle.m_radius = 0.5f;
        b2PolygonShape box;
        // Half extents: the box is 1 by 1, as wide as the circle of radius 0.5.
        box.SetAsBox(0.5f, 0.5f);
        b2FixtureDef fd;
        fd.shape = s.circle ? static_cast<b2Shape*>(&circle) : &box;
        fd.isSensor = true;
        fd.density = 1;
        b->CreateFixture(&fd);
        bodies.push_back(b);
    }
    auto wrap_all = [&] {
        for (b2Body* b : bodies) {
            b2Vec2 p = b->GetPosition();
            if (wrap(p)) b->SetTransform(p, b->GetAngle());
        }
    };
    // Uses the same step and wrap as the measured loop, so the overlaps of the starting layout and
    // early buffer growth are over before counting begins.
    for (int i = 0; i < kWarmup; ++i) {
        world.Step(kDt, 8, 3);
        wrap_all();
    }
    Samples samples;
    // Room for every iteration up front, so storing samples does not reallocate between steps.
    samples.ms.reserve(size_t(state.max_iterations));
    for (auto _ : state) {
        // The two counter readings enclose the step alone; recording the sample and wrapping come
        // after the second one and are not charged to it.
        uint64_t before = g_news.load(std::memory_order_relaxed);
        double s = timed([&] { world.Step(kDt, 8, 3); });
        samples.news += g_news.load(std::memory_order_relaxed) - before;
        state.SetIterationTime(s);
        samples.ms.push_back(s * 1e3);
        // Outside both the timing and the allocation count, unlike the step itself. It still has
        // to run every iteration, or the bodies would spread out and the steps would meet fewer
        // and fewer overlaps.
        wrap_all();
    }
    samples.report(state);
}

// Mirrors box2d_sensor_step on our World: same spawns, warm-up, time step and wrap, so the two
// sets of counters can be compared directly. A change to one loop needs the same change in the
// other.
void world_trigger_step(benchmark::State& state) {
    using namespace eng;
    int n = int(state.range(0));
    phys::World world({0, 0});
    std::vector<phys::BodyId> bodies;
    for (const Spawn& s : spawns(n)) {
        phys::BodyDef bd;
        bd.position = {s.pos.x, s.pos.y};
        bd.gravity_scale = 0;
        phys::BodyId b = world.create_body(bd);
        world.set_velocity(b, {s.vel.x, s.vel.y});
        phys::ColliderDef cd;
        cd.shape.kind = s.circle ? phys::ShapeKind::Circle : phys::ShapeKind::Box;
        cd.shape.radius = 0.5f;
        cd.shape.size = {1, 1};
        cd.is_trigger = true;
        cd.body = b;
        world.create_collider(cd);
        bodies.push_back(b);
    }
    auto wrap_all = [&] {
        for (phys::BodyId b : bodies) {
            Vec2 v = world.position(b);
            // Goes through b2Vec2 so that both benchmarks share one wrap() and treat the borders
            // alike.
            b2Vec2 p(v.x, v.y);
            if (wrap(p)) world.set_transform(b, {p.x, p.y}, world.angle(b));
        }
    };
    for (int i = 0; i < kWarmup; ++i) {
        world.step(kDt);
        wrap_all();
    }
    Samples samples;
    samples.ms.reserve(size_t(state.max_iterations));
    for (auto _ : state) {
        uint64_t before = g_news.load(std::memory_order_relaxed);
        double s = timed([&] { world.step(kDt); });
        samples.news += g_news.load(std::memory_order_relaxed) - before;
        // Read after the allocation count is closed and before the next step, so each step's
        // enters are added once.
        samples.enters += world.entered().size();
        state.SetIterationTime(s);
        samples.ms.push_back(s * 1e3);
        wrap_all();
    }
    samples.report(state);
}

// Manual time makes the library report the values given to SetIterationTime(), which leaves the
// wrapping out of its figures too.
BENCHMARK(box2d_sensor_step)->Arg(200)->Arg(1000)->Iterations(2000)->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(world_trigger_step)->Arg(200)->Arg(1000)->Iterations(2000)->UseManualTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
