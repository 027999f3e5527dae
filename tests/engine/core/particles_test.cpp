/*
 * Runs a particle system in a small world and checks how many particles live, where they are and
 * when the system counts as playing, alive or done. The fixture silences the system first, with no
 * emission over time, no speed and 5 s lifetimes, so what a test sees comes from the settings it
 * makes. Particles appear either through play and stepped frames or at once through emit, and are
 * then observed by count and world bounds. Time scale and random streams are shared by the whole
 * process. A line renderer test at the end checks bounds in the same way.
 */
#include "engine/core/particles.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "engine/base/random.h"
#include "engine/core/line_renderer.h"
#include "engine/core/world.h"

namespace {

using eng::ParticleSystem;

constexpr float kDt = 1.0f / 60.0f;

class ParticleTest : public ::testing::Test {
protected:
    ParticleTest() : obj(world.create("effect")), ps(obj.add_component<ParticleSystem>()) {
        // Quiet defaults: each test turns on what it shows.
        ps.play_on_awake = false;
        ps.rate_over_time = 0;
        ps.start_speed = {0, 0};
        ps.start_lifetime = {5, 5};
    }

    void step_seconds(float s) {
        // Rounds to the nearest frame, so 0.45 s is 27 steps and 0.1 s is 6. Tests use such values
        // to stop a few frames before or after an event.
        for (int i = 0, n = int(s / kDt + 0.5f); i < n; ++i) world.step_frame(kDt);
    }
    eng::Vec2 bounds_center() const {
        eng::Rect r;
        EXPECT_TRUE(ps.world_bounds(r));
        return r.center();
    }

    // Initialised in this order: the object needs the world, and the particle system needs the
    // object.
    eng::World world;
    eng::GameObject& obj;
    ParticleSystem& ps;
};

TEST_F(ParticleTest, BurstEmitsItsCountEachCycle) {
    ps.duration = 1.0f;
    ps.bursts = {{0.0f, 25}, {0.5f, 5}};
    ps.play();
    world.step_frame(kDt);
    EXPECT_EQ(ps.particle_count(), 25);
    step_seconds(0.5f);
    EXPECT_EQ(ps.particle_count(), 30);
    // 67 frames have passed, about 1.12 s. The second cycle has given its burst of 25 but not yet
    // the 5 at its half, so 30 + 25 = 55. Lifetimes of 5 s mean that none have died.
    step_seconds(0.6f);
    EXPECT_EQ(ps.particle_count(), 55) << "a looping system bursts again in its next cycle";
}

TEST_F(ParticleTest, NonLoopingSystemStopsAfterItsDuration) {
    ps.looping = false;
    ps.duration = 0.5f;
    ps.rate_over_time = 20;
    ps.play();
    step_seconds(0.45f);
    EXPECT_TRUE(ps.is_playing());
    // Now at 33 frames, or 0.55 s, just past the duration. Emission at 20 per second for 0.5 s
    // gives about 10 particles, and the tolerance of 1 covers rounding at either end.
    step_seconds(0.1f);
    EXPECT_FALSE(ps.is_playing());
    EXPECT_TRUE(ps.is_alive()) << "its particles live on";
    EXPECT_NEAR(ps.particle_count(), 10, 1);
    step_seconds(1.0f);
    EXPECT_NEAR(ps.particle_count(), 10, 1) << "no emission once stopped";
}

TEST_F(ParticleTest, StartDelayHoldsBackEmission) {
    ps.start_delay = 0.5f;
    ps.bursts = {{0.0f, 4}};
    ps.play();
    step_seconds(0.45f);
    EXPECT_EQ(ps.particle_count(), 0);
    // A burst at time 0 is counted from the end of the delay: nothing after 0.45 s, all 4 after
    // 0.55 s.
    step_seconds(0.1f);
    EXPECT_EQ(ps.particle_count(), 4);
}

TEST_F(ParticleTest, ParticlesDieAfterTheirLifetime) {
    ps.start_lifetime = {0.2f, 0.5f};
    // emit works on a system that is not playing and adds its particles at once, before any frame.
    ps.emit(40);
    EXPECT_EQ(ps.particle_count(), 40);
    step_seconds(0.15f);
    EXPECT_EQ(ps.particle_count(), 40);
    // The first check, at 0.15 s, lies below the shortest lifetime of 0.2 s, and this one, at 0.55
    // s, above the longest of 0.5 s. The random lifetimes therefore cannot change the result.
    step_seconds(0.4f);
    EXPECT_EQ(ps.particle_count(), 0);
    EXPECT_FALSE(ps.is_alive());
    eng::Rect r;
    EXPECT_FALSE(ps.world_bounds(r)) << "nothing left to show";
}

TEST_F(ParticleTest, StopKeepsOrClearsParticles) {
    ps.rate_over_time = 50;
    ps.play();
    step_seconds(0.2f);
    int n = ps.particle_count();
    EXPECT_GT(n, 0);
    ps.stop();
    // Far less than the 5 s lifetime, so the equal count shows both that emission stopped and that
    // living particles were kept.
    step_seconds(0.2f);
    EXPECT_EQ(ps.particle_count(), n);
    ps.stop(true);
    EXPECT_EQ(ps.particle_count(), 0);
    EXPECT_FALSE(ps.is_alive());
}

TEST_F(ParticleTest, SimulationSpaceDecidesWhetherParticlesFollowTheEmitter) {
    struct Case {
        ParticleSystem::Space space;
        float expected_x;
    };
    const Case cases[] = {{ParticleSystem::Space::World, 0.0f},
                          {ParticleSystem::Space::Local, 10.0f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expected_x);
        obj.transform().set_position(eng::Vec2{0, 0});
        // Old particles go before the space is switched, or those from the previous case would
        // pull the centre of the bounds.
        ps.clear();
        ps.simulation_space = c.space;
        ps.emit(5);
        world.step_frame(kDt);
        // The particles have no speed, so the emitter's move by 10 is all that can shift them:
        // world space leaves them at 0, local space carries them to 10.
        obj.transform().set_position(eng::Vec2{10, 0});
        world.step_frame(kDt);
        EXPECT_NEAR(bounds_center().x, c.expected_x, 1e-3f);
    }
}

TEST_F(ParticleTest, MaxParticlesCapsThePool) {
    ps.max_particles = 8;
    ps.rate_over_time = 1000;
    ps.play();
    // About 500 particles are due in this time for 8 places. The surplus is dropped, and direct
    // calls to emit meet the same limit.
    step_seconds(0.5f);
    EXPECT_EQ(ps.particle_count(), 8);
    ps.emit(100);
    EXPECT_EQ(ps.particle_count(), 8);
    ps.max_particles = 3;  // lowering the cap drops the excess
    ps.emit(1);
    EXPECT_EQ(ps.particle_count(), 3);
}

TEST_F(ParticleTest, TimeScaleZeroFreezesTheEffect) {
    ps.start_speed = {2, 2};
    // The test runs for 0.4 s of scaled time, so nothing dies and the count can only grow. The 3 s
    // stepped during the freeze would kill every particle if time were running.
    ps.start_lifetime = {1, 1};
    ps.rate_over_time = 30;
    ps.play();
    step_seconds(0.3f);
    int n = ps.particle_count();
    eng::Rect before, after;
    ASSERT_TRUE(ps.world_bounds(before));
    eng::Time::set_time_scale(0);
    step_seconds(3.0f);
    EXPECT_EQ(ps.particle_count(), n);
    ASSERT_TRUE(ps.world_bounds(after));
    // Compared exactly and without tolerance: frozen particles must not move at all.
    EXPECT_EQ(after.w, before.w);
    EXPECT_EQ(after.x, before.x);
    eng::Time::set_time_scale(1);
    step_seconds(0.1f);
    EXPECT_GT(ps.particle_count(), n);
}

TEST_F(ParticleTest, GravityPullsParticlesDown) {
    ps.gravity_modifier = 1;
    ps.emit(3);
    step_seconds(1.0f);
    // Falling for 1 s covers 9.81 / 2 = 4.905 units. Moving in 60 separate steps ends about 0.08
    // away from that, which the tolerance of 0.2 allows.
    EXPECT_NEAR(bounds_center().y, -9.81f * 0.5f, 0.2f);
}

// A cone opens along the object's axis, turned with the object.
TEST_F(ParticleTest, ConeOpensAlongTheObjectsAxis) {
    struct Case {
        ParticleSystem::Axis axis;
        float z_degrees;
        eng::Vec2 expected;  // direction of travel
    };
    const Case cases[] = {
        {ParticleSystem::Axis::Up, 0, {0, 1}},
        {ParticleSystem::Axis::Right, 0, {1, 0}},
        {ParticleSystem::Axis::Right, 90, {0, 1}},
        {ParticleSystem::Axis::Up, 90, {-1, 0}},
    };
    ps.shape = ParticleSystem::Shape::Cone;
    ps.shape_angle = 10;
    ps.start_speed = {1, 1};
    // At size zero the bounds cover just the particles' centres, so their width measures the
    // spread of the cone alone.
    ps.start_size = {0, 0};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.z_degrees);
        ps.clear();
        obj.transform().set_euler({0, 0, c.z_degrees});
        // The axis belongs to the object and turns with it: Right turned by 90 degrees points up,
        // and Up turned by 90 degrees points left.
        ps.shape_axis = c.axis;
        ps.emit(50);
        step_seconds(1.0f);
        eng::Rect r;
        ASSERT_TRUE(ps.world_bounds(r));
        // After a second at speed 1 every particle sits within 10 degrees of the axis.
        eng::Vec2 center = r.center();
        EXPECT_NEAR(center.x, c.expected.x, 0.1f);
        EXPECT_NEAR(center.y, c.expected.y, 0.1f);
        // At distance 1 a cone of 10 degrees to either side is at most 2 x sin 10 = 0.35 wide;
        // 0.02 is added for rounding.
        EXPECT_LE(std::max(r.w, r.h), 2 * std::sin(10 * eng::kDeg2Rad) + 0.02f);
    }
}

TEST_F(ParticleTest, CircleShapeEmitsInsideItsRadius) {
    ps.shape = ParticleSystem::Shape::Circle;
    ps.shape_radius = 2;
    ps.start_size = {0, 0};
    obj.transform().set_position(eng::Vec2{5, 5});
    ps.emit(200);
    eng::Rect r;
    ASSERT_TRUE(ps.world_bounds(r));
    // A centre of 5 and a radius of 2 limit x to 3 to 7. The bounds can be read straight after
    // emit, with no frame in between.
    EXPECT_GE(r.x, 3.0f);
    EXPECT_LE(r.x + r.w, 7.0f);
    EXPECT_GT(r.w, 3.0f) << "spread over the disc, not bunched at the centre";
}

TEST_F(ParticleTest, PlayOnAwakeStartsWhenTheComponentStarts) {
    for (bool on : {false, true}) {
        SCOPED_TRACE(on);
        eng::GameObject& o = world.create("puff");
        auto& p = o.add_component<ParticleSystem>();
        p.play_on_awake = on;  // set after add_component: still seen
        world.step_frame(kDt);
        EXPECT_EQ(p.is_playing(), on);
        // Gives both cases something to lose, so the empty count after deactivation is a real
        // change even when the system is not playing.
        p.emit(3);
        o.set_active(false);
        EXPECT_EQ(p.particle_count(), 0) << "hidden, the effect is over";
        // Reactivation restarts the system at once if play_on_awake is set, and otherwise leaves
        // it stopped.
        o.set_active(true);
        EXPECT_EQ(p.is_playing(), on);
    }
}

TEST_F(ParticleTest, DestroyWhenDoneRemovesTheObjectAfterTheLastParticle) {
    eng::Ref<eng::GameObject> self(obj);
    ps.destroy_when_done = true;
    // The system has no particles and is not playing, just like a finished one. Only the fact that
    // it never played keeps the object alive.
    step_seconds(0.5f);
    EXPECT_TRUE(self.alive()) << "a system that never played is not done";

    ps.looping = false;
    ps.duration = 0.1f;
    ps.bursts = {{0.0f, 5}};
    ps.start_lifetime = {0.4f, 0.4f};
    ps.play();
    // Emission ended at 0.1 s, but the particles live until about 0.4 s, so at 0.3 s the object
    // must stay. The next 0.2 s takes it past that point.
    step_seconds(0.3f);
    EXPECT_TRUE(self.alive()) << "stopped, but particles remain";
    step_seconds(0.2f);
    // From here on obj and ps refer to a destroyed object; only the Ref may still be used.
    EXPECT_FALSE(self.alive());
}

// Effects draw only from the cosmetic stream, so they never shift a battle's random numbers.
TEST_F(ParticleTest, EmissionDrawsFromTheCosmeticStreamOnly) {
    auto game_draws = [] {
        std::vector<uint32_t> v;
        for (int i = 0; i < 8; ++i) v.push_back(eng::game_random().next_u32());
        return v;
    };
    // Notes the first cosmetic number and the first eight game numbers of this seed with no effect
    // running. Seeding again in between puts both streams back to their start.
    eng::seed_all(99);
    uint32_t cosmetic_untouched = eng::cosmetic_random().next_u32();
    eng::seed_all(99);
    std::vector<uint32_t> quiet = game_draws();

    eng::seed_all(99);
    // Random shape, speed and lifetime are all in use, to exercise many of the places where
    // emission needs a random number.
    ps.shape = ParticleSystem::Shape::Cone;
    ps.shape_radius = 1;
    ps.start_speed = {1, 3};
    ps.start_lifetime = {0.5f, 2};
    ps.rate_over_time = 100;
    ps.play();
    ps.emit(30);
    step_seconds(0.5f);
    EXPECT_EQ(game_draws(), quiet);
    // Guards against an empty pass: if the effect had drawn nothing, the cosmetic stream would
    // still return its first number.
    EXPECT_NE(eng::cosmetic_random().next_u32(), cosmetic_untouched);
}

TEST(LineRendererTest, BoundsCoverThePointsAndTheWidth) {
    eng::World world;
    auto& line = world.create("laser").add_component<eng::LineRenderer>();
    eng::Rect r;
    line.width = 0.5f;
    line.set_point_count(1);
    EXPECT_FALSE(line.world_bounds(r)) << "one point is no line";
    // The points cover x from 0 to 4 and y from -1 to 2. Half the width, 0.25, is added on each
    // side, giving a corner at (-0.25, -1.25) and a size of 4.5 by 3.5.
    const eng::Vec2 pts[] = {{0, 0}, {4, 2}, {1, -1}};
    line.set_points(pts);
    ASSERT_TRUE(line.world_bounds(r));
    EXPECT_FLOAT_EQ(r.x, -0.25f);
    EXPECT_FLOAT_EQ(r.y, -1.25f);
    EXPECT_FLOAT_EQ(r.w, 4.5f);
    EXPECT_FLOAT_EQ(r.h, 3.5f);
    // Three points are set, so valid indices are 0 to 2. The call must neither add a point nor
    // stretch the bounds.
    line.set_point(7, {100, 100});  // out of range: ignored
    ASSERT_TRUE(line.world_bounds(r));
    EXPECT_FLOAT_EQ(r.w, 4.5f);
}

}  // namespace
