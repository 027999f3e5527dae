// Guided interceptors and their target markers: the 0.6 s pulse and arming, the lock rule,
// re-aiming at the locked attacker and back at the touched point, the marker's end, ignition,
// steering, side jets, contacts, the rail missiles and the life times in game time.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "battle/attackers/enemy_follow.h"
#include "battle/director/gm.h"
#include "engine/core/camera.h"
#include "engine/core/particles.h"
#include "engine/core/physics2d.h"
#include "engine/core/sprite_renderer.h"
#include "engine/core/time.h"
#include "engine/core/world.h"
#include "tests/fixtures/headless.h"
#include "weapons/guidance/akash_missile.h"
#include "weapons/guidance/avenger_missile.h"
#include "weapons/guidance/hq9_missile.h"
#include "weapons/guidance/iron_dome_missile.h"
#include "weapons/guidance/nike_hercules_missile.h"
#include "weapons/guidance/patriot_missile.h"
#include "weapons/guidance/radar.h"
#include "weapons/guidance/s400_missile.h"
#include "weapons/guidance/strela10_missile.h"
#include "weapons/guidance/tor_m2e_missile.h"
#include "weapons/guidance/tunguska_missile.h"

namespace {

using eng::GameObject;
using eng::Ref;
using eng::Vec2;
using eng::Vec3;

// Flies interceptors of each guidance class against markers and simple attackers in an otherwise
// empty scene, stepping frames and checking bodies, references and bursts. A marker pulses, then
// writes itself into its interceptor's radar field, and while it holds a lock it keeps rewriting
// the interceptor's destiny. The interceptor steers by destiny after ignition and bursts on a
// target or on its armed marker, leaving a copy of the boom template. Rail missiles additionally
// need a frame or two to settle and then a call to Fire_Missile_Engine. Tests hold Ref handles to
// see when an object has gone.
constexpr int kTestScene = 903;
// Both the marker's lock test and the interceptors' burst test walk this list, so a tag added here
// must be handled by both sides.
const std::vector<std::string> kTargetTags = {"missile", "jet",  "Bomber",
                                              "ClusterSubmunition", "Bomb", "Flare"};

class Guidance : public testing_support::HeadlessTest {
protected:
    void SetUp() override {
        HeadlessTest::SetUp();
        world().scenes().add(kTestScene, "USA", [](eng::World&) {});
        ASSERT_TRUE(world().load_scene_now(kTestScene));
        GameObject& cam = world().create("Main Camera");
        cam.set_tag("MainCamera");
        cam.add_component<eng::Camera>().orthographic_size = 20;  // sees y -20..20
        // The template stays outside the live scene, and each burst is a copy found by this tag.
        boom_ = &world().create_template("InterceptBoom");
        boom_->set_tag("InterceptBoom");
        // The 30 degree turn lets the burst test tell the template's own rotation from the
        // missile's, which is 0 there.
        boom_->transform().set_euler({0, 0, 30});
    }
    void TearDown() override {
        // The time scale is global. Without this reset, a test that stops while paused would leave
        // the following ones with frozen time.
        eng::Time::set_time_scale(1);
        HeadlessTest::TearDown();
    }

    // A missile as a weapon creates one: tag, body, trigger, the component.
    template <class M>
    M& missile_at(Vec2 at, float heading_deg = 0) {
        GameObject& o = world().create("Interceptor");
        o.set_tag("Antimissile");
        o.transform().set_position(Vec3{at.x, at.y, 0});
        o.transform().set_euler({0, 0, heading_deg});
        // With gravity off, a coasting interceptor keeps its velocity exactly, which the ignition
        // test depends on.
        o.add_component<eng::Rigidbody2D>().set_gravity_scale(0);
        o.add_component<eng::CircleCollider2D>().set_radius(0.1f);
        M& m = o.add_component<M>();
        m.missileExp = *boom_;
        return m;
    }
    // The marker at the touched point, joined to its interceptor as the launchers do.
    template <class M>
    Radar& marker_for(M& m, Vec2 at, float radius = 2.0f) {
        GameObject& o = world().create("Radar");
        o.transform().set_position(Vec3{at.x, at.y, 0});
        o.add_component<eng::CircleCollider2D>().set_radius(radius);
        Radar& r = o.add_component<Radar>();
        // Only this direction of the link is made here. The missile's radar field stays empty
        // until the marker arms and fills it, so a test can read that field as the armed flag.
        r.missile = m.game_object();
        m.destiny = Vec3{at.x, at.y, 0};
        return r;
    }
    // A stand-in attacker: it must have a dynamic body for the static marker to feel it.
    GameObject& attacker(const std::string& tag, Vec2 at) {
        GameObject& o = world().create(tag);
        o.set_tag(tag);
        o.transform().set_position(Vec3{at.x, at.y, 0});
        o.add_component<eng::Rigidbody2D>().set_gravity_scale(0);
        o.add_component<eng::CircleCollider2D>().set_radius(0.3f);
        return o;
    }
    // The template carries the same tag but is not counted, so a test without a burst gets 0.
    size_t bursts() { return world().find_all_with_tag("InterceptBoom").size(); }
    // Any component on the object will do, since the body is looked up through its game object.
    // The object must have a Rigidbody2D, as the result is dereferenced directly.
    eng::Rigidbody2D& body(eng::Component& c) {
        return *c.game_object().get_component<eng::Rigidbody2D>();
    }

    GameObject* boom_ = nullptr;
};

// --- the marker ---

TEST_F(Guidance, MarkerPulsesOnceAndArmsAtPointSixSeconds) {
    auto& m = missile_at<PatriotMissile>({30, -15});
    m.speed = 0;  // parked far from the marker
    Radar& r = marker_for(m, {0, 5});
    // The Ref turns false once the object is destroyed, whereas r must not be touched after that
    // point.
    Ref<GameObject> marker = r.game_object();
    // The pulse starts from whatever scale the marker has: here it grows from 0.5 to 1.0 in the
    // first 0.3 s, then shrinks to its rest scale of 0.2.
    r.transform().set_local_scale({0.5f, 0.5f, 0.5f});

    step(18);  // 0.3 s
    EXPECT_NEAR(r.transform().local_scale().x, 1.0f, 1e-4f);
    EXPECT_FALSE(m.radar);
    step(16);  // 0.57 s: still shrinking, not armed
    EXPECT_FALSE(m.radar);
    EXPECT_GT(r.transform().local_scale().x, 0.2f);
    // This reaches frame 18 + 16 + 2 = 36, which at 60 frames a second is the 0.6 s mark.
    step(2);
    EXPECT_EQ(m.radar.get(), marker.get());
    // Another second shows that the pulse does not repeat: the scale rests at 0.2.
    step_seconds(1.0f);
    EXPECT_NEAR(r.transform().local_scale().x, 0.2f, 1e-4f);
    EXPECT_NEAR(r.transform().local_scale().y, 0.2f, 1e-4f);
    EXPECT_TRUE(marker);
}

TEST_F(Guidance, PausedGameHoldsThePulseAndArming) {
    auto& m = missile_at<PatriotMissile>({30, -15});
    m.speed = 0;
    Radar& r = marker_for(m, {0, 5});
    step_seconds(0.4f);
    eng::Time::set_time_scale(0);
    float held = r.transform().local_scale().x;
    step_seconds(2.0f);
    EXPECT_FLOAT_EQ(r.transform().local_scale().x, held);
    EXPECT_FALSE(m.radar);
    eng::Time::set_time_scale(1);
    // Only unpaused time counts: 0.4 s before the pause and 0.3 s after it make 0.7 s, past the
    // 0.6 s needed. The 2 s in between add nothing.
    step_seconds(0.3f);
    EXPECT_TRUE(m.radar);
}

TEST_F(Guidance, EveryTargetTagTakesTheLockOthersDoNot) {
    for (const std::string& tag : kTargetTags) {
        auto& m = missile_at<PatriotMissile>({30, -15});
        m.speed = 0;
        Radar& r = marker_for(m, {0, 5});
        // Half a unit from the centre of a marker with radius 2, so the attacker overlaps it from
        // the start.
        Ref<GameObject> a = attacker(tag, {0.5f, 5});
        step(3);
        EXPECT_TRUE(r.target_locked) << tag;
        EXPECT_EQ(r.enemy_target.get(), a.get()) << tag;
        eng::destroy(m.game_object());
        eng::destroy(a.get());
        // The marker follows its missile out within these frames, so the next tag meets neither an
        // old marker nor an old attacker.
        step(3);
    }
    for (const std::string tag : {"buildings", "Ground", "Antimissile", "Player_Shell", "ICBM"}) {
        auto& m = missile_at<PatriotMissile>({30, -15});
        m.speed = 0;
        Radar& r = marker_for(m, {0, 5});
        GameObject& a = attacker(tag, {0.5f, 5});
        step(3);
        EXPECT_FALSE(r.target_locked) << tag;
        EXPECT_FALSE(r.enemy_target) << tag;
        EXPECT_FLOAT_EQ(m.destiny.y, 5) << tag;
        eng::destroy(m.game_object());
        eng::destroy(a);
        step(3);
    }
}

TEST_F(Guidance, LastEntrantWinsAndIsFollowedAfterLeavingUntilItDies) {
    auto& m = missile_at<PatriotMissile>({30, -15});
    m.speed = 0;
    Radar& r = marker_for(m, {0, 5});
    attacker("jet", {0.5f, 5});
    step(3);
    Ref<GameObject> second = attacker("missile", {-0.5f, 5});
    step(3);
    EXPECT_EQ(r.enemy_target.get(), second.get());  // the first is still inside
    EXPECT_NEAR(m.destiny.x, -0.5f, 1e-4f);

    // Out of the marker's area and on the move: still the aim point, with at most a frame's lag.
    body(*second->get_component<eng::CircleCollider2D>()).set_velocity({0, -6});
    // At 6 units a second the attacker falls from y 5 to about -1, while the marker's area never
    // reaches below y 3. The tolerance further down is one frame of that motion, 6 / 60 = 0.1.
    step_seconds(1.0f);
    Vec3 at = second->transform().position();
    ASSERT_LT(at.y, 0.5f);
    EXPECT_EQ(r.enemy_target.get(), second.get());
    EXPECT_NEAR(m.destiny.y, at.y, 6.0f / 60 + 1e-3f);

    // Shot down by someone else: back to the touched point.
    eng::destroy(second.get());
    step(2);
    // The flag stays true after the target's death; only the aim falls back. The jet still inside
    // at x 0.5 does not regain the lock, or destiny.x would read 0.5 instead of 0.
    EXPECT_TRUE(r.target_locked);
    EXPECT_NEAR(m.destiny.x, 0, 1e-5f);
    EXPECT_NEAR(m.destiny.y, 5, 1e-5f);
}

TEST_F(Guidance, LockTakesDuringThePulseAndUnlockedMarkerLeavesTheAimAlone) {
    auto& m = missile_at<TunguskaMissile>({30, -15});
    m.speed = 0;
    Radar& r = marker_for(m, {0, 5});
    m.destiny = {1, 2, 3};  // whatever the weapon wrote stays while nothing is locked
    step_seconds(0.2f);
    // z works as a tracer: a marker that writes the aim sets z to 0, so a 3 proves that nothing
    // has been written yet.
    EXPECT_FLOAT_EQ(m.destiny.z, 3);
    attacker("Flare", {0.2f, 5});
    step(2);
    EXPECT_TRUE(r.target_locked);
    EXPECT_FALSE(m.radar);  // still pulsing
    EXPECT_NEAR(m.destiny.x, 0.2f, 1e-4f);
    EXPECT_FLOAT_EQ(m.destiny.z, 0);
}

TEST_F(Guidance, MarkerGoesTheFrameAfterItsInterceptor) {
    auto& m = missile_at<S400Missile>({30, -15});
    m.speed = 0;
    Radar& r = marker_for(m, {0, 5});
    Ref<GameObject> marker = r.game_object();
    step(2);
    eng::destroy(m.game_object());
    step(1);  // the interceptor is freed at the end of this frame
    step(1);
    EXPECT_FALSE(marker);

    // Gone before the pulse ends: nothing is written, the marker still goes.
    auto& m2 = missile_at<S400Missile>({30, -15});
    Radar& r2 = marker_for(m2, {0, 5});
    Ref<GameObject> marker2 = r2.game_object();
    // One frame leaves the pulse far from its end, so the interceptor disappears while arming is
    // still pending.
    step(1);
    eng::destroy(m2.game_object());
    step(2);
    EXPECT_FALSE(marker2);
}

TEST_F(Guidance, ObjectWithoutInterceptorIsNeverWrittenToButStillEndsTheMarker) {
    GameObject& decoy = attacker("Untagged", {20, 0});
    GameObject& o = world().create("Radar");
    o.add_component<eng::CircleCollider2D>().set_radius(1);
    Radar& r = o.add_component<Radar>();
    // The linked object has no interceptor component, so arming and locking find no radar or
    // destiny to write. Its existence alone keeps the marker alive.
    r.missile = decoy;
    Ref<GameObject> marker = o;
    attacker("jet", {0.3f, 0});
    step_seconds(1.0f);  // armed and locked, with nobody to tell
    EXPECT_TRUE(r.target_locked);
    EXPECT_TRUE(marker);
    eng::destroy(decoy);
    step(2);
    EXPECT_FALSE(marker);
}

// --- the interceptors ---

TEST_F(Guidance, EachClassIgnitesAfterItsDelayAndUntilThenOnlyCoasts) {
    // Generic because each interceptor class has its own type. It destroys the missile at the end,
    // so every call needs a new one.
    auto check = [this](auto& m, float delay, const char* name) {
        m.speed = 1000;
        body(m).set_velocity({0, 3});  // the launch impulse's result
        // The two checks bracket the delay: for 0.2 s they fall at 0.14 s and 0.24 s, a couple of
        // frames clear of the edge on either side.
        step_seconds(delay - 0.06f);
        EXPECT_FALSE(m.rocket_fired()) << name;
        EXPECT_NEAR(body(m).velocity().y, 3, 1e-4f) << name;  // physics alone
        step_seconds(0.1f);
        EXPECT_TRUE(m.rocket_fired()) << name;
        step(2);
        // After ignition the velocity is the nose direction times speed times the fixed time step,
        // whatever the coasting speed was. With a step of 0.02 s, speed 1000 gives 20 units a
        // second.
        EXPECT_NEAR(body(m).velocity().y, 1000 * eng::Time::fixed_delta_time(), 1e-3f) << name;
        eng::destroy(m.game_object());
        step();
    };
    // Aim straight ahead and far off, so nothing turns or slows.
    auto far = [](auto& m) -> decltype(m) { m.destiny = {0, 500, 0}; return m; };
    // The helper returns the same missile by reference, because decltype(m) is a reference type
    // here; nothing is copied.
    check(far(missile_at<PatriotMissile>({0, 0})), 0.2f, "Patriot");
    check(far(missile_at<TorM2EMissile>({0, 0})), 0.5f, "TorM2E");
    check(far(missile_at<HQ9Missile>({0, 0})), 0.5f, "HQ9");
    check(far(missile_at<S400Missile>({0, 0})), 0.5f, "S400");
    check(far(missile_at<IronDomeMissile>({0, 0})), 0.2f, "IronDome");
    check(far(missile_at<Strela10Missile>({0, 0})), 0.2f, "Strela10");
    check(far(missile_at<TunguskaMissile>({0, 0})), 0.2f, "Tunguska");
    auto& s = far(missile_at<S400Missile>({0, 0}));
    // Written before the missile's first step, so the field replaces the 0.5 s that the class uses
    // by default.
    s.fireDelay = 1.2f;
    check(s, 1.2f, "S400 fireDelay 1.2");
}

TEST_F(Guidance, AvengerSetsItsOwnSpeed) {
    auto& m = missile_at<AvengerMissile>({0, 0});
    m.destiny = {0, 500, 0};
    // No speed is set by the test. Ignition falls between 0.3 s and 0.45 s, and the class then
    // puts 900 into the field itself.
    step_seconds(0.3f);
    EXPECT_FALSE(m.rocket_fired());
    step_seconds(0.15f);
    EXPECT_TRUE(m.rocket_fired());
    EXPECT_FLOAT_EQ(m.speed, 900);
    EXPECT_NEAR(body(m).velocity().y, 900 * eng::Time::fixed_delta_time(), 1e-3f);
}

TEST_F(Guidance, TurnsTowardTheAimAndSlowsWithinTwoUnits) {
    auto& m = missile_at<PatriotMissile>({0, 0});
    m.speed = 1000;
    m.destiny = {50, 0, 0};  // right of the nose: clockwise
    step_seconds(0.25f);
    ASSERT_TRUE(m.rocket_fired());
    // A negative angular velocity is a clockwise turn, toward an aim on the right.
    EXPECT_LT(body(m).angular_velocity(), -100);
    EXPECT_NEAR(body(m).velocity().length(), 20, 1e-3f);

    // The distance is the root of 1 + 0.25, about 1.12, which is inside the two-unit range. The
    // missile then flies at speed 200 instead of 1000, so 4 units a second instead of 20.
    m.destiny = m.transform().position() + Vec3{-1.0f, 0.5f, 0};  // close, to the left
    step(2);
    EXPECT_GT(body(m).angular_velocity(), 0);
    EXPECT_NEAR(body(m).velocity().length(), 200 * eng::Time::fixed_delta_time(), 1e-3f);
    EXPECT_FLOAT_EQ(m.speed, 1000);  // the field itself is kept
}

TEST_F(Guidance, AimOnTheMissileItselfMeansNoTurn) {
    auto& m = missile_at<Strela10Missile>({0, 0}, 30);
    m.speed = 0;
    step_seconds(0.25f);  // ignited, parked at speed 0
    // A spin is given beforehand, so the zero read afterwards must come from the steering step and
    // not from a body that was never turning.
    body(m).set_angular_velocity(45);
    m.destiny = m.transform().position();
    // Called directly so that the missile cannot move between setting the aim and steering. The
    // direction to the aim then has length zero, and the result must be no turn at all, not an
    // undefined angle.
    m.fixed_update();  // one physics step with the aim exactly on the missile
    EXPECT_FLOAT_EQ(body(m).angular_velocity(), 0);
    Vec3 up = m.transform().up();
    Vec2 v = body(m).velocity();
    EXPECT_NEAR(v.x, up.x * 4, 1e-3f);  // close-range speed 200 along the nose
    EXPECT_NEAR(v.y, up.y * 4, 1e-3f);
}

TEST_F(Guidance, PatriotAndTorPlayExactlyOneSideJetByTurnAndScreenSide) {
    struct Row {
        float x;
        float aim_dx;  // aim to the right (c > 0) or to the left (c < 0)
        bool right_jet;
    };
    // The right jet plays when the missile's side of the screen and its turn are opposite: x -5
    // with an aim to the right, or x 5 with an aim to the left. When both have the same sign the
    // left jet plays.
    const Row rows[] = {{-5, 10, true}, {5, 10, false}, {-5, -10, false}, {5, -10, true}};
    auto run = [this](auto& m, const Row& r, float ignition) {
        GameObject& fx = world().create("jets", &m.transform());
        auto& right = fx.add_component<eng::ParticleSystem>();
        auto& left = fx.add_component<eng::ParticleSystem>();
        // With automatic play off, is_playing can only become true through the missile's own call.
        right.play_on_awake = left.play_on_awake = false;
        m.right_adjustment_jetFlame = right;
        m.left_adjustment_jetFlame = left;
        m.speed = 100;
        m.destiny = m.transform().position() + Vec3{r.aim_dx, 20, 0};
        step_seconds(ignition - 0.05f);
        // A failed ASSERT inside the lambda leaves only the lambda, so the remaining rows still
        // run.
        ASSERT_FALSE(right.is_playing() || left.is_playing());
        step_seconds(0.3f);
        EXPECT_EQ(right.is_playing(), r.right_jet) << r.x << " " << r.aim_dx;
        EXPECT_EQ(left.is_playing(), !r.right_jet) << r.x << " " << r.aim_dx;
        // Never a second one, whichever way it turns later.
        right.stop(true);
        left.stop(true);
        // The aim changes sides, for example from 10 to the right to 30 to the left. By the table
        // this would light the other jet if the choice were made again, so silence shows that it
        // is made once per flight.
        m.destiny = m.transform().position() + Vec3{-r.aim_dx * 3, 0, 0};
        step_seconds(0.3f);
        EXPECT_FALSE(right.is_playing() || left.is_playing());
        eng::destroy(m.game_object());
        step();
    };
    for (const Row& r : rows) {
        run(missile_at<TorM2EMissile>({r.x, 0}), r, 0.5f);
        run(missile_at<PatriotMissile>({r.x, 0}), r, 0.2f);
    }
}

TEST_F(Guidance, LivesNineSecondsFromItsFirstStepWithoutBursting) {
    auto& m = missile_at<HQ9Missile>({0, 0});
    m.speed = 0;
    Ref<GameObject> o = m.game_object();
    step_seconds(8.9f);
    EXPECT_TRUE(o);
    // The checks at 8.9 s and 9.1 s bracket the life of 9 s. Running out of life removes the
    // object without creating a boom.
    step_seconds(0.2f);
    EXPECT_FALSE(o);
    EXPECT_EQ(bursts(), 0u);
}

TEST_F(Guidance, LifeRunsInGameTime) {
    auto& m = missile_at<IronDomeMissile>({0, 0});
    m.speed = 0;
    Ref<GameObject> o = m.game_object();
    step_seconds(4.0f);
    eng::Time::set_time_scale(0);
    step_seconds(10.0f);
    EXPECT_TRUE(o);
    eng::Time::set_time_scale(1);
    // Game time is now 4.0 + 4.8 = 8.8 s, just short of the end. The last 0.4 s brings it to 9.2
    // s, while the 10 paused seconds count for nothing.
    step_seconds(4.8f);
    EXPECT_TRUE(o);
    step_seconds(0.4f);
    EXPECT_FALSE(o);
}

TEST_F(Guidance, BurstsOnEveryTargetTagAndFliesThroughTheRest) {
    for (const std::string& tag : kTargetTags) {
        auto& m = missile_at<PatriotMissile>({0, 0});
        GameObject& point = world().create("explosion_point", &m.transform());
        // The three candidates for the burst's place lie at different heights: missile 0, attacker
        // 0.2 and explosion point 0.4. The expected 0.4 therefore proves that the point is used.
        point.transform().set_local_position({0, 0.4f, 0});
        m.explosion_point = point;
        m.speed = 0;
        Ref<GameObject> o = m.game_object();
        Ref<GameObject> a = attacker(tag, {0, 0.2f});
        // Three frames are 0.05 s, well before ignition, so these interceptors react to contacts
        // while still coasting.
        step(3);
        EXPECT_FALSE(o) << tag;
        auto booms = world().find_all_with_tag("InterceptBoom");
        // Asserted, not merely expected, because the lines below index the first element.
        ASSERT_EQ(booms.size(), 1u) << tag;
        EXPECT_NEAR(booms[0]->transform().position().y, 0.4f, 1e-4f) << tag;
        EXPECT_NEAR(booms[0]->transform().euler().z, 30, 1e-3f) << tag;  // the template's own
        // The old boom is cleared away, or the next tag would count two.
        eng::destroy(booms[0]);
        eng::destroy(a.get());
        step();
    }
    // Buildings, the ground, a fellow interceptor, someone else's armed marker.
    auto& other = missile_at<TunguskaMissile>({0, 0});
    other.speed = 0;
    // This marker belongs to the other missile. It arms during the second that follows, yet it
    // must burst neither its owner, which was already inside, nor the S400 sharing its place.
    Radar& foreign = marker_for(other, {0, 0}, 0.5f);
    attacker("buildings", {0, 0.1f});
    attacker("Ground", {0.1f, 0});
    auto& m = missile_at<S400Missile>({0, 0});
    m.speed = 0;
    step_seconds(1.0f);
    EXPECT_EQ(other.radar.get(), &foreign.game_object());
    EXPECT_TRUE(m.is_live());
    EXPECT_TRUE(other.is_live());
    EXPECT_EQ(bursts(), 0u);
}

TEST_F(Guidance, FliesToTheTouchedPointAndBurstsOnTheArmedMarker) {
    auto& m = missile_at<PatriotMissile>({0, -10});
    m.speed = 1150;
    Radar& r = marker_for(m, {0, 0}, 1.0f);
    Ref<GameObject> o = m.game_object();
    Ref<GameObject> marker = r.game_object();
    body(m).set_velocity({0, 12});
    // Through the marker before it arms, then back onto it.
    ASSERT_TRUE(step_until([&] { return !o; }, 600));
    // Contact with the marker before it is armed must not count, so no burst can come before 0.6
    // s.
    EXPECT_GT(world().time(), 0.6);
    // An interceptor whose life runs out disappears too, but without a boom. The count is what
    // tells a hit from an expiry.
    ASSERT_EQ(bursts(), 1u);
    Vec3 at = world().find_all_with_tag("InterceptBoom")[0]->transform().position();
    EXPECT_LT(Vec2(at.x, at.y).length(), 1.0f);
    step(2);
    EXPECT_FALSE(marker);
}

TEST_F(Guidance, InsideTheMarkerWhenItArmsBurstsOnlyOnTheNextEntry) {
    auto& m = missile_at<TunguskaMissile>({0, 0});
    m.speed = 0;  // parked inside
    Radar& r = marker_for(m, {0, 0}, 2.0f);
    Ref<GameObject> o = m.game_object();
    // Arming happens during this second with the missile already overlapping. The burst answers to
    // entering the marker, so being inside at that moment does nothing.
    step_seconds(1.0f);
    EXPECT_EQ(m.radar.get(), &r.game_object());
    EXPECT_TRUE(o);
    // Out (rest radius 0.4) and in again.
    m.transform().set_position(Vec3{3, 0, 0});
    // Leftover velocity is cleared so that the missile stays outside while the physics registers
    // that it has left; without a registered exit the return would not be a new entry.
    body(m).set_velocity({});
    step(3);
    m.transform().set_position(Vec3{0, 0, 0});
    step(3);
    EXPECT_FALSE(o);
    EXPECT_EQ(bursts(), 1u);
}

TEST_F(Guidance, LockedAttackerShotDownSendsTheMissileBackToTheMarker) {
    auto& m = missile_at<TunguskaMissile>({0, -12});
    m.speed = 800;
    Radar& r = marker_for(m, {0, 0}, 1.0f);
    Ref<GameObject> o = m.game_object();
    Ref<GameObject> jet = attacker("jet", {0, 0});
    step(2);
    ASSERT_TRUE(r.target_locked);
    // Moved far outside the marker after the lock was taken, so that following the jet and
    // returning to the marker give clearly different aims, x 15 and x 0.
    jet->transform().set_position(Vec3{15, 8, 0});
    step_seconds(0.3f);
    EXPECT_NEAR(m.destiny.x, 15, 1e-3f);
    eng::destroy(jet.get());
    step(2);
    EXPECT_NEAR(m.destiny.x, 0, 1e-5f);
    ASSERT_TRUE(step_until([&] { return !o; }, 600));
    ASSERT_EQ(bursts(), 1u);
    Vec3 at = world().find_all_with_tag("InterceptBoom")[0]->transform().position();
    EXPECT_LT(Vec2(at.x, at.y).length(), 1.0f);
}

TEST_F(Guidance, TouchedRealAttackerCountsItsKillByTheAntimissileTag) {
    GameObject& enemy = world().create_template("EnemyMissile");
    enemy.set_tag("missile");
    enemy.add_component<eng::Rigidbody2D>().set_gravity_scale(0);
    enemy.add_component<eng::CircleCollider2D>().set_radius(0.3f);
    enemy.add_component<EnemyFollow>().speed = 0;
    Ref<GameObject> e = world().instantiate(enemy, Vec3{0, 0, 0}, eng::Quat::identity());
    // Set on the copy, not on the template. With speed 0 and a target far below, the attacker
    // stays where it is and cannot end by arriving.
    e->get_component<EnemyFollow>()->target = {0, -100};
    auto& m = missile_at<AvengerMissile>({0, 0});
    Ref<GameObject> o = m.game_object();
    step(3);
    EXPECT_FALSE(o);
    EXPECT_FALSE(e);
    // One contact ends both objects, and the attacker's side adds exactly one to the shared hit
    // counter.
    EXPECT_EQ(GM::missilehit, 1);
    EXPECT_EQ(bursts(), 1u);
}

TEST_F(Guidance, IronDomeGoesWhenItLeavesTheViewOthersFlyOn) {
    auto& d = missile_at<IronDomeMissile>({0, 0});
    auto& p = missile_at<PatriotMissile>({1, 0});
    // Both get a sprite and spend a few frames in view first, so the jump to y 60, far above the
    // view's top at 20, is a change from seen to unseen. The casts give the two unrelated classes
    // one pointer type for the list.
    for (eng::Component* c : {static_cast<eng::Component*>(&d), static_cast<eng::Component*>(&p)})
        c->game_object().add_component<eng::SpriteRenderer>("battle/bullet", Vec2{0.2f, 0.6f});
    Ref<GameObject> dome = d.game_object(), patriot = p.game_object();
    step(3);
    d.transform().set_position(Vec3{0, 60, 0});
    p.transform().set_position(Vec3{1, 60, 0});
    step(3);
    EXPECT_FALSE(dome);
    EXPECT_TRUE(patriot);
}

// --- the rail missiles ---

TEST_F(Guidance, RailMissileWaitsFrozenAndDeafUntilItsEngineStarts) {
    auto& m = missile_at<AkashMissile>({0, 0});
    Ref<GameObject> o = m.game_object();
    // The rail missile needs its first frames to freeze the body and switch its collider off. An
    // attacker placed on it earlier could touch it.
    step(2);
    attacker("missile", {0, 0});
    step_seconds(0.5f);
    EXPECT_TRUE(o);  // collider off: no touch on the rail
    EXPECT_FALSE(m.isMissileFlying);
    EXPECT_TRUE(body(m).freeze_x() && body(m).freeze_y());
    EXPECT_EQ(bursts(), 0u);
}

TEST_F(Guidance, RailMissileLightsAfterPointThreeSecondsAndLivesEightMore) {
    auto run = [this](auto& m, const char* name) {
        m.game_object().transform().set_position(Vec3{30, -15, 0});
        Ref<GameObject> o = m.game_object();
        step(2);
        m.speed = 700;
        m.destiny = {30, 100, 0};
        // The push is given while the body is still frozen, with the engine call right after it in
        // the same frame. The rise above y -15 checked later shows that the impulse is not lost
        // when the freeze is lifted.
        body(m).add_force({0, 20}, eng::ForceMode::Impulse);
        m.Fire_Missile_Engine();
        EXPECT_FALSE(body(m).freeze_x() || body(m).freeze_y()) << name;
        step_seconds(0.25f);
        EXPECT_FALSE(m.isMissileFlying) << name;
        EXPECT_GT(m.transform().position().y, -15) << name;  // the push took effect
        step_seconds(0.1f);
        EXPECT_TRUE(m.isMissileFlying) << name;
        step(2);
        EXPECT_NEAR(body(m).velocity().y, 700 * eng::Time::fixed_delta_time(), 1e-3f) << name;
        // About 8.18 s have passed since the engine call, short of the 0.3 + 8 = 8.3 s at which
        // the missile goes. The next 0.3 s carries it past that.
        step_seconds(7.8f);
        EXPECT_TRUE(o) << name;
        step_seconds(0.3f);
        EXPECT_FALSE(o) << name;
    };
    run(missile_at<AkashMissile>({0, 0}), "Akash");
    run(missile_at<NikeHerculesMissile>({0, 0}), "NikeHercules");
}

TEST_F(Guidance, RailMissileTakesItsArmedMarkerAwayAndBurstsThere) {
    auto& m = missile_at<NikeHerculesMissile>({0, 0});
    step(2);
    Radar& r = marker_for(m, {0, 6}, 1.0f);
    Ref<GameObject> marker = r.game_object();
    Ref<GameObject> o = m.game_object();
    // At 300 the missile makes about 6 units a second after its 0.3 s wait. It has covered roughly
    // 2.4 of the 6 units when the 0.7 s are over, so the marker arms first.
    m.speed = 300;
    m.Fire_Missile_Engine();
    step_seconds(0.7f);  // the marker arms before the missile gets there
    ASSERT_TRUE(m.radar);
    ASSERT_TRUE(step_until([&] { return !o; }, 300));
    // Checked without another step: a rail missile removes its marker in the burst itself, while
    // the other interceptors leave the marker to notice and go later.
    EXPECT_FALSE(marker);
    ASSERT_EQ(bursts(), 1u);
    Vec3 at = world().find_all_with_tag("InterceptBoom")[0]->transform().position();
    // The boom takes the marker's centre, not the missile's own place at the edge where the two
    // first touch.
    EXPECT_NEAR(at.x, 0, 1e-4f);  // at the marker
    EXPECT_NEAR(at.y, 6, 1e-4f);
}

TEST_F(Guidance, RailMissileBurstsAtTheTouchedAttacker) {
    auto& m = missile_at<AkashMissile>({0, 0});
    step(2);
    m.speed = 0;
    m.Fire_Missile_Engine();
    // Past the 0.3 s wait, so the collider is on again and the missile can be touched.
    step_seconds(0.4f);
    Ref<GameObject> o = m.game_object();
    // The small offset keeps the attacker in reach but apart from the missile's centre, so the
    // burst position shows which of the two was used.
    Vec3 p = m.transform().position() + Vec3{0.2f, 0.1f, 0};
    attacker("Bomber", {p.x, p.y});
    step(1);
    EXPECT_FALSE(o);
    ASSERT_EQ(bursts(), 1u);
    Vec3 at = world().find_all_with_tag("InterceptBoom")[0]->transform().position();
    EXPECT_NEAR(at.x, p.x, 1e-4f);  // at the attacker
    EXPECT_NEAR(at.y, p.y, 1e-4f);
}

}  // namespace
