// The stand-alone homing missiles: turn gain by kind, the kind-wide speed, steering at the set
// point only, the hit on their target, and the 9 s end that takes the target along.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/audio_source.h"
#include "engine/core/physics2d.h"
#include "engine/core/time.h"
#include "engine/core/world.h"
#include "tests/fixtures/headless.h"
#include "weapons/homing/antimissile.h"
#include "weapons/homing/chinamissile.h"
#include "weapons/homing/israel_missile.h"
#include "weapons/homing/russiamissile.h"

namespace {

using eng::GameObject;
using eng::Ref;
using eng::Vec2;
using eng::Vec3;

constexpr int kHomingScene = 907;

// Gives each test a world with one empty scene, so the objects its helpers create are the only
// ones a missile can meet.
class Homing : public testing_support::HeadlessTest {
protected:
    void SetUp() override {
        HeadlessTest::SetUp();
        world().scenes().add(kHomingScene, "USA", [](eng::World&) {});
        ASSERT_TRUE(world().load_scene_now(kHomingScene));
        // The burst template carries the tag that bursts() counts, yet the template itself is not
        // counted: the tests that expect no burst read 0. Its 40 degree turn lets the hit test see
        // that a burst keeps the template's rotation.
        boom_ = &world().create_template("Boom");
        boom_->set_tag("Boom");
        boom_->transform().set_euler({0, 0, 40});
    }

    // Nose up at `at`, aimed at `destiny`.
    template <class M>
    M& missile(Vec2 at, Vec2 destiny, GameObject* target = nullptr) {
        // The missile's fields are filled in before the next frame runs, so its first physics step
        // already steers by them. With a null target the Target reference is left as the component
        // made it.
        GameObject& o = world().create("Homing");
        o.transform().set_position(Vec3{at.x, at.y, 0});
        o.add_component<eng::Rigidbody2D>().set_gravity_scale(0);
        o.add_component<eng::CircleCollider2D>().set_radius(0.2f);
        o.add_component<eng::AudioSource>("missile_launch");
        M& m = o.add_component<M>();
        m.missileExp = *boom_;
        m.destiny = Vec3{destiny.x, destiny.y, 0};
        if (target) m.Target = target;
        return m;
    }
    GameObject& object(const char* name, Vec2 at, bool with_body = true) {
        GameObject& o = world().create(name);
        o.transform().set_position(Vec3{at.x, at.y, 0});
        if (with_body) o.add_component<eng::Rigidbody2D>().set_gravity_scale(0);
        o.add_component<eng::CircleCollider2D>().set_radius(0.5f);
        return o;
    }
    template <class M>
    eng::Rigidbody2D& body(M& m) {
        return *m.game_object().template get_component<eng::Rigidbody2D>();
    }
    // A frame holds at most one physics step at 60 frames per second.
    template <class M>
    void step_to_first_physics_step(M& m) {
        // The missile starts at rest, so the first non-zero velocity marks its first physics step.
        // A failed ASSERT here leaves only this helper; the calling test goes on.
        ASSERT_TRUE(step_until([&] { return body(m).velocity().length() > 0; }, 5));
    }
    size_t bursts() { return world().find_all_with_tag("Boom").size(); }

    template <class M>
    void expect_first_step(float gain) {
        SCOPED_TRACE(typeid(M).name());
        // With the nose up and the point at a right angle to it, the steering term is at its full
        // size of 1, so the turn rate equals the gain itself: 500 gives about -500 degrees per
        // second.
        M& m = missile<M>({0, 0}, {30, 0});  // square to the right of the nose
        step_to_first_physics_step(m);
        EXPECT_FLOAT_EQ(M::speed, 500.0f);
        EXPECT_FLOAT_EQ(m.turn_gain(), gain);
        EXPECT_NEAR(body(m).angular_velocity(), -gain, 1.0f);  // clockwise, toward the point
        EXPECT_NEAR(body(m).velocity().length(), 500.0f * eng::Time::fixed_delta_time(), 1e-3f);
        EXPECT_TRUE(m.game_object().template get_component<eng::AudioSource>()->is_playing());
    }

    GameObject* boom_ = nullptr;
};

TEST_F(Homing, KindsDifferInTheirTurnGainOnly) {
    expect_first_step<Antimissile>(500);
    expect_first_step<Chinamissile>(600);
    expect_first_step<IsraelMissile>(600);
    expect_first_step<Russiamissile>(500);
}

TEST_F(Homing, SpeedIsSharedWithinAKindAndNotAcrossKinds) {
    Chinamissile& china = missile<Chinamissile>({0, 0}, {0, 30});
    // Lets this missile get through its own start first; a starting missile sets the speed of its
    // kind to 500 and would overwrite the 100 written next.
    step();
    Chinamissile::speed = 100;  // every Chinamissile now flies at 100
    missile<Antimissile>({10, 0}, {10, 30});
    step();
    EXPECT_FLOAT_EQ(Chinamissile::speed, 100.0f);
    EXPECT_FLOAT_EQ(Antimissile::speed, 500.0f);
    EXPECT_NEAR(body(china).velocity().length(), 100.0f * eng::Time::fixed_delta_time(), 1e-3f);
    // A new missile of the kind sets it back for all of them.
    missile<Chinamissile>({-10, 0}, {-10, 30});
    step(2);
    EXPECT_NEAR(body(china).velocity().length(), 500.0f * eng::Time::fixed_delta_time(), 1e-3f);
}

TEST_F(Homing, SlowsCloseToItsPointAndSteersAtThePointNotAtTheTarget) {
    GameObject& target = object("Target", {-20, 0});
    // The point (1, 1) is about 1.4 units away, near enough for the slow speed of 200; the points
    // 30 units away in the other tests give 500.
    auto& near = missile<IsraelMissile>({0, 0}, {1, 1}, &target);
    step_to_first_physics_step(near);
    EXPECT_NEAR(body(near).velocity().length(), 200.0f * eng::Time::fixed_delta_time(), 1e-3f);
    // The target lies to the left, the point to the right: it turns right.
    EXPECT_LT(body(near).angular_velocity(), 0.0f);
    target.transform().set_position(Vec3{20, 0, 0});  // moving the target changes nothing
    // The sides are now swapped: the point lies 20 units to the left and the target to the right,
    // so a positive turn rate can only come from the point.
    auto& far = missile<IsraelMissile>({5, -10}, {-15, -10}, &target);
    step_to_first_physics_step(far);
    EXPECT_GT(body(far).angular_velocity(), 0.0f);
}

TEST_F(Homing, HitOnItsTargetLeavesTheBurstThereAndTakesBothAway) {
    // Bystander, target and point all lie straight above the nose, so the missile flies without
    // turning and must cross the bystander at 4 before it reaches the target at 8.
    GameObject& bystander = object("Bystander", {0, 4});
    GameObject& target = object("Target", {0, 8});
    Ref<GameObject> t(&target), b(&bystander);
    auto& m = missile<Antimissile>({0, 0}, {0, 20}, &target);
    Ref<GameObject> self(&m.game_object());
    // A Ref reads false once its object is destroyed. 120 frames are about 2 s, far short of the 9
    // s end, so only a hit can finish the missile here.
    ASSERT_TRUE(step_until([&] { return !self; }, 120));
    EXPECT_TRUE(b);  // flown through
    EXPECT_FALSE(t);
    ASSERT_EQ(bursts(), 1u);
    GameObject* burst = world().find_with_tag("Boom");
    // The burst stands at the target's centre. The circles, of radius 0.2 and 0.5, first touch
    // with the missile near 7.3, which this tolerance would reject.
    EXPECT_NEAR(burst->transform().position().y, 8.0f, 1e-4f);
    EXPECT_NEAR(burst->transform().euler().z, 40.0f, 1e-3f);
}

TEST_F(Homing, TargetOnAPartOfAnObjectCountsAsTheObject) {
    GameObject& target = world().create("Target");
    target.transform().set_position(Vec3{0, 8, 0});
    target.add_component<eng::Rigidbody2D>().set_gravity_scale(0);
    // The collider sits on the child and the body on the parent, so the missile touches Hull while
    // its Target names the parent.
    GameObject& hull = world().create("Hull", &target.transform());
    hull.add_component<eng::CircleCollider2D>().set_radius(0.5f);
    Ref<GameObject> t(&target);
    missile<Russiamissile>({0, 0}, {0, 20}, &target);
    step_seconds(1);
    EXPECT_FALSE(t);
    EXPECT_EQ(bursts(), 1u);
}

TEST_F(Homing, MissTakesTheTargetAlongNineSecondsAfterTheFirstStep) {
    GameObject& target = object("Target", {30, 30}, false);
    Ref<GameObject> t(&target);
    auto& m = missile<Chinamissile>({0, 0}, {0, 3}, &target);  // circles its point
    Ref<GameObject> self(&m.game_object());
    // One frame before the pause starts the missile's clock, so the pause falls inside the 9 s.
    step();
    // A pause stops the clock.
    eng::Time::set_time_scale(0);
    step_seconds(5);
    eng::Time::set_time_scale(1);
    // About 8.8 s of game time have now passed and both still exist; had the 5 paused seconds
    // counted, the end would have come already. The next 0.3 s carry the clock past 9.
    step_seconds(8.8f);
    EXPECT_TRUE(self && t);
    step_seconds(0.3f);
    EXPECT_FALSE(self);
    EXPECT_FALSE(t);
    // Running out of time removes missile and target without a burst, unlike a hit.
    EXPECT_EQ(bursts(), 0u);
}

TEST_F(Homing, WithoutATargetItOnlyFliesAndExpires) {
    // Stands right in the flight path, to show that a missile with no target passes through what
    // it meets and takes nothing along when it expires.
    GameObject& other = object("Other", {0, 4});
    Ref<GameObject> o(&other);
    auto& m = missile<Antimissile>({0, 0}, {0, 20});
    Ref<GameObject> self(&m.game_object());
    step_seconds(8.9f);
    EXPECT_TRUE(self);
    EXPECT_TRUE(o);
    step_seconds(0.2f);
    EXPECT_FALSE(self);
    EXPECT_TRUE(o);
    EXPECT_EQ(bursts(), 0u);
}

}  // namespace
