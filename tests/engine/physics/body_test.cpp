// Body motion: queued impulses and forces, frozen axes, degrees, gravity scale, mass, solids.
#include <gtest/gtest.h>

#include <string>

#include "engine/base/log.h"
#include "engine/physics/physics_world.h"

namespace eng::phys {
namespace {

// Fifty steps of this length make one simulated second, so a loop of 50 turns a speed of 1 into a
// distance of 1.
constexpr float kDt = 0.02f;

// The type is left at BodyDef's default, so the tests that push this body depend on that default
// being one impulses can move.
BodyId dynamic(World& w, Vec2 pos = {}, float mass = 1) {
    BodyDef bd;
    bd.position = pos;
    bd.mass = mass;
    return w.create_body(bd);
}

// Size is the full width and height, not half of it: a 1 by 1 box resting on ground 1 high ends up
// with its centre 0.5 + 0.5 = 1 above the ground's centre.
ColliderId box_on(World& w, BodyId body, Vec2 size, bool trigger) {
    ColliderDef cd;
    cd.shape.kind = ShapeKind::Box;
    cd.shape.size = size;
    cd.is_trigger = trigger;
    cd.body = body;
    return w.create_collider(cd);
}

TEST(PhysicsBody, ImpulseBeforeFirstStepAndOnFrozenBodyIsKeptOnFreeAxes) {
    World w({0, 0});
    BodyId free_body = dynamic(w, {0, 0}, 2);
    BodyDef bd;
    bd.mass = 2;
    bd.position = {10, 0};
    bd.freeze_x = true;
    BodyId frozen_x = w.create_body(bd);
    BodyId frozen_later = dynamic(w, {20, 0}, 2);
    // This body is frozen through the setter, the one above through its definition; both must hold
    // from the very first step. The second flag is the y axis.
    w.set_freeze(frozen_later, false, true, false);

    // An impulse changes velocity by impulse over mass, so {2, 3} on mass 2 gives {1, 1.5} on the
    // free axes. A frozen axis must drop its share without losing the other one.
    w.add_impulse(free_body, {2, 3});
    w.add_impulse(frozen_x, {2, 3});
    w.add_impulse(frozen_later, {2, 3});
    w.step(kDt);
    EXPECT_NEAR(w.velocity(free_body).x, 1.0f, 1e-5f);
    EXPECT_NEAR(w.velocity(free_body).y, 1.5f, 1e-5f);
    EXPECT_EQ(w.velocity(frozen_x).x, 0.0f);
    EXPECT_NEAR(w.velocity(frozen_x).y, 1.5f, 1e-5f);
    EXPECT_NEAR(w.velocity(frozen_later).x, 1.0f, 1e-5f);
    EXPECT_EQ(w.velocity(frozen_later).y, 0.0f);
    for (int i = 0; i < 10; ++i) w.step(kDt);
    EXPECT_EQ(w.position(frozen_x).x, 10.0f);
    // Eleven steps have run, one before the loop and ten in it, and the first already moves the
    // body: 1.5 * 11 * 0.02 = 0.33.
    EXPECT_NEAR(w.position(frozen_x).y, 1.5f * 11 * kDt, 1e-4f);

    // Unfrozen, the axis moves again.
    w.set_freeze(frozen_x, false, false, false);
    // The frozen axis stored no speed, so the result is 2 / 2 = 1 from this impulse alone; 2 would
    // mean the earlier impulse had been saved up.
    w.add_impulse(frozen_x, {2, 0});
    w.step(kDt);
    EXPECT_NEAR(w.velocity(frozen_x).x, 1.0f, 1e-5f);
}

TEST(PhysicsBody, FrozenAxisHoldsAgainstGravityAndVelocity) {
    World w({0, -10});
    BodyDef bd;
    bd.freeze_y = true;
    bd.freeze_rotation = true;
    BodyId b = w.create_body(bd);
    w.set_velocity(b, {1, 5});
    w.set_angular_velocity(b, 90);
    for (int i = 0; i < 50; ++i) w.step(kDt);
    // Compared exactly, because a frozen axis may not drift even slightly under gravity or the
    // speed of 5 set on it. The free x axis still covers 1 * 50 * 0.02 = 1.
    EXPECT_EQ(w.position(b).y, 0.0f);
    EXPECT_EQ(w.velocity(b).y, 0.0f);
    EXPECT_NEAR(w.position(b).x, 1.0f, 1e-3f);
    EXPECT_EQ(w.angle(b), 0.0f);
}

TEST(PhysicsBody, ForceActsForOneStepOnly) {
    World w({0, 0});
    BodyId b = dynamic(w, {}, 2);
    w.add_force(b, {10, 0});
    w.add_force(b, {10, 0});  // forces queued in one step add up
    w.step(kDt);
    // Two forces of 10 on mass 2 accelerate by 10, which over 0.02 s gives 0.2. The same value two
    // steps later shows that the force was cleared after its step and that nothing damps the
    // speed.
    EXPECT_NEAR(w.velocity(b).x, 20.0f / 2 * kDt, 1e-5f);
    w.step(kDt);
    w.step(kDt);
    EXPECT_NEAR(w.velocity(b).x, 20.0f / 2 * kDt, 1e-5f);

    w.add_torque(b, 1);
    w.step(kDt);
    float spin = w.angular_velocity(b);
    // Only the direction is checked, since the spin also depends on the body's rotational inertia,
    // which this test does not set. The next step must neither add to it nor slow it.
    EXPECT_GT(spin, 0);
    w.step(kDt);
    EXPECT_FLOAT_EQ(w.angular_velocity(b), spin);
}

TEST(PhysicsBody, AnglesAndSpinAreDegrees) {
    World w({0, 0});
    BodyId b = dynamic(w);
    w.set_angular_velocity(b, 90);
    EXPECT_NEAR(w.angular_velocity(b), 90.0f, 1e-3f);
    for (int i = 0; i < 50; ++i) w.step(kDt);  // one second
    // The tolerance is wider than for a single step because 50 rounded additions pile up in the
    // angle.
    EXPECT_NEAR(w.angle(b), 90.0f, 0.05f);
    // The given angle replaces the current one: 30 is expected, not 90 + 30.
    w.set_transform(b, {1, 2}, 30);
    EXPECT_NEAR(w.angle(b), 30.0f, 1e-4f);
    EXPECT_EQ(w.position(b), (Vec2{1, 2}));

    BodyDef bd;
    bd.angle_deg = -45;
    EXPECT_NEAR(w.angle(w.create_body(bd)), -45.0f, 1e-4f);
}

TEST(PhysicsBody, GravityScaleChangesAtRunTimeEvenAfterTheBodyFellAsleep) {
    World w({0, -10});
    BodyDef bd;
    bd.gravity_scale = 0;
    BodyId b = w.create_body(bd);
    for (int i = 0; i < 60; ++i) w.step(kDt);  // well past Box2D's time to sleep
    EXPECT_EQ(w.velocity(b), (Vec2{}));
    // Changing the scale has to wake the body as well. Box2D skips sleeping bodies, so otherwise
    // the velocity would stay zero in the loop below.
    w.set_gravity_scale(b, 1);
    EXPECT_EQ(w.gravity_scale(b), 1.0f);
    for (int i = 0; i < 10; ++i) w.step(kDt);
    // Ten steps at -10 take the speed to -10 * 0.2 = -2; ten more with the scale at -1 add 2 and
    // bring it back to 0.
    EXPECT_NEAR(w.velocity(b).y, -2.0f, 1e-3f);
    w.set_gravity_scale(b, -1);
    for (int i = 0; i < 10; ++i) w.step(kDt);
    EXPECT_NEAR(w.velocity(b).y, 0.0f, 1e-3f);
}

TEST(PhysicsBody, MassIsTheBodysOwnWhateverItCarries) {
    World w({0, 0});
    BodyId bare = dynamic(w, {0, 0}, 4);
    BodyId laden = dynamic(w, {50, 0}, 4);
    // Box2D would normally derive mass from the area and density of the fixtures. The bodies must
    // keep mass 4 instead, so both gain 8 / 4 = 2 from the same impulse.
    box_on(w, laden, {10, 10}, false);
    ColliderId dropped = box_on(w, laden, {3, 3}, false);
    box_on(w, laden, {5, 5}, true);
    w.destroy_collider(dropped);  // Box2D recomputes mass from fixtures here
    w.add_impulse(bare, {8, 0});
    w.add_impulse(laden, {8, 0});
    w.step(kDt);
    EXPECT_NEAR(w.velocity(bare).x, 2.0f, 1e-5f);
    EXPECT_NEAR(w.velocity(laden).x, 2.0f, 1e-5f);

    // ... and on type changes.
    w.set_type(laden, BodyType::Kinematic);
    // Box2D resets mass data on a type change, so the mass of 4 has to be put back when the body
    // becomes dynamic again.
    w.set_type(laden, BodyType::Dynamic);
    // Clears the speed left from the first impulse; without this the second one would bring it to
    // 4.
    w.set_velocity(laden, {});
    w.add_impulse(laden, {8, 0});
    w.step(kDt);
    EXPECT_NEAR(w.velocity(laden).x, 2.0f, 1e-5f);
}

TEST(PhysicsBody, MovementIsCappedAtTwoUnitsPerStep) {
    World w({0, 0});
    BodyId b = dynamic(w);
    w.set_velocity(b, {1000, 0});
    w.step(kDt);
    // At 1000 units per second the step would cover 20 units, but Box2D limits the movement of one
    // step to 2.
    EXPECT_NEAR(w.position(b).x, 2.0f, 1e-4f);
}

TEST(PhysicsBody, KinematicAndStaticBodiesIgnoreImpulses) {
    World w({0, -10});
    BodyDef bd;
    bd.type = BodyType::Kinematic;
    BodyId k = w.create_body(bd);
    bd.type = BodyType::Static;
    BodyId s = w.create_body(bd);
    w.set_velocity(k, {1, 0});
    w.add_impulse(k, {0, 100});
    w.add_impulse(s, {0, 100});
    for (int i = 0; i < 50; ++i) w.step(kDt);
    // A kinematic body still moves by its own velocity, 1 * 50 * 0.02 = 1, while neither gravity
    // nor the impulse changes its y.
    EXPECT_NEAR(w.position(k).x, 1.0f, 1e-3f);
    EXPECT_EQ(w.position(k).y, 0.0f);
    EXPECT_EQ(w.position(s), (Vec2{}));
}

// Solid colliders land on solid ground, whether the ground is a static body or has no body;
// triggers fall through. Landing enters once and resting does not enter again.
TEST(PhysicsBody, SolidsCollideAndTriggersPassThrough) {
    for (bool ground_has_body : {true, false}) {
        for (bool falling_trigger : {false, true}) {
            SCOPED_TRACE(std::string(ground_has_body ? "static ground" : "body-less ground") +
                         (falling_trigger ? ", trigger falls" : ", solid falls"));
            World w({0, -10});
            ColliderDef ground;
            ground.shape.kind = ShapeKind::Box;
            ground.shape.size = {20, 1};
            ground.is_trigger = false;
            if (ground_has_body) {
                BodyDef bd;
                bd.type = BodyType::Static;
                ground.body = w.create_body(bd);
            }
            ColliderId g = w.create_collider(ground);
            // A collider without a body takes its place, angle and scale from this call, where the
            // other case takes them from the static body.
            if (!ground_has_body) w.set_collider_pose(g, {0, 0}, 0, {1, 1});
            BodyId b = dynamic(w, {0, 3});
            box_on(w, b, {1, 1}, falling_trigger);
            int enters = 0;
            for (int i = 0; i < 150; ++i) {
                w.step(kDt);
                // Only two colliders exist, so every pair counted here is the faller meeting the
                // ground. A resting solid that lost and regained contact would push the count
                // above 1.
                enters += int(w.entered().size());
            }
            EXPECT_EQ(enters, 1);
            if (falling_trigger) {
                // Three seconds of free fall from y 3 end near -42, far below this bound.
                EXPECT_LT(w.position(b).y, -10.0f);
            } else {
                EXPECT_NEAR(w.position(b).y, 1.0f, 0.05f);
                // The probe sits just below the ground's top at 0.5, so it finds the ground but
                // not the box resting on it.
                EXPECT_TRUE(w.query_box({0, 0.45f}, {0.5f, 0.05f}, 0).size() == 1u);
            }
        }
    }
}

TEST(PhysicsBody, StaleAndNullIdsAreIgnored) {
    World w;
    BodyId gone = dynamic(w);
    ColliderId gone_col = box_on(w, gone, {1, 1}, true);
    w.destroy_body(gone);
    ColliderDef orphan;
    // A dead body id is not the same as a null one: null means a collider without a body, while a
    // dead id must make creation fail with a warning.
    orphan.body = gone;
    log::Capture capture;
    EXPECT_TRUE(w.create_collider(orphan).is_null());
    EXPECT_TRUE(capture.contains(log::Level::Warning, "physics"));

    // Three ways for an id to be bad: null, a slot whose body was destroyed, and an index beyond
    // any slot in use. Setters must do nothing and getters must return zero values.
    for (BodyId id : {BodyId{}, gone, BodyId{999, 1}}) {
        w.set_transform(id, {1, 1}, 10);
        w.set_velocity(id, {1, 1});
        w.set_angular_velocity(id, 1);
        w.set_gravity_scale(id, 2);
        w.set_type(id, BodyType::Static);
        w.set_freeze(id, true, true, true);
        w.set_simulated(id, false);
        w.add_impulse(id, {1, 1});
        w.add_force(id, {1, 1});
        w.add_torque(id, 1);
        w.destroy_body(id);
        EXPECT_FALSE(w.valid(id));
        EXPECT_EQ(w.position(id), (Vec2{}));
        EXPECT_EQ(w.velocity(id), (Vec2{}));
        EXPECT_EQ(w.angle(id), 0.0f);
        EXPECT_EQ(w.angular_velocity(id), 0.0f);
        EXPECT_EQ(w.gravity_scale(id), 0.0f);
    }
    // The second id was never destroyed directly; it went stale when its body was destroyed.
    for (ColliderId id : {ColliderId{}, gone_col, ColliderId{999, 1}}) {
        w.set_collider_enabled(id, true);
        w.set_collider_pose(id, {1, 1}, 0, {2, 2});
        EXPECT_FALSE(w.rebuild_collider(id, ShapeDef{}));
        w.destroy_collider(id);
        EXPECT_FALSE(w.valid(id));
        EXPECT_FALSE(w.collider_enabled(id));
        EXPECT_EQ(w.collider_user(id), 0u);
        EXPECT_EQ(w.collider_layer(id), 0);
        EXPECT_FALSE(w.is_trigger(id));
        Rect r = w.collider_bounds(id);
        EXPECT_EQ(r.w, 0.0f);
        EXPECT_EQ(r.h, 0.0f);
    }
    // The slot comes back with a new generation; the old id still refers to nothing.
    BodyId again = dynamic(w, {5, 5});
    EXPECT_EQ(again.index, gone.index);
    EXPECT_FALSE(w.valid(gone));
    // This id has the same index as the new body, so only the generation check keeps the call from
    // moving that body to {0, 0}.
    w.set_transform(gone, {0, 0}, 0);
    EXPECT_EQ(w.position(again), (Vec2{5, 5}));
    w.step(kDt);
}

TEST(PhysicsBody, NonFiniteInputIsRefused) {
    World w({0, 0});
    log::Capture capture;
    BodyDef bad;
    bad.position = {NAN, 0};
    EXPECT_TRUE(w.create_body(bad).is_null());
    BodyId b = dynamic(w, {1, 1});
    w.set_transform(b, {INFINITY, 0}, 0);
    w.set_velocity(b, {NAN, 0});
    w.add_impulse(b, {NAN, 0});
    w.set_angular_velocity(b, NAN);
    w.step(NAN);
    w.step(-1);
    // A valid step would carry any bad value accepted above into position or velocity. NaN equals
    // nothing, not even itself, so the exact comparisons below would then fail.
    w.step(kDt);
    EXPECT_EQ(w.position(b), (Vec2{1, 1}));
    EXPECT_EQ(w.velocity(b), (Vec2{}));
}

}  // namespace
}  // namespace eng::phys
