// The missile jet and its weaving missiles: facing and speed by the side of entry, release
// timings, the kick, motor and weave of a missile, its aim ahead of the jet, impacts, kills and
// leaving the view.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "battle/attackers/census.h"
#include "battle/attackers/homing_emissile.h"
#include "battle/attackers/missile_jet.h"
#include "battle/city/buildings.h"
#include "battle/director/gm.h"
#include "battle/events/event_manager.h"
#include "engine/core/camera.h"
#include "engine/core/physics2d.h"
#include "engine/core/sprite_renderer.h"
#include "engine/core/world.h"
#include "scenes/templates/missile_jet.h"
#include "tests/battle/battle_rows.h"
#include "tests/fixtures/headless.h"

namespace {

using eng::GameObject;
using eng::Vec2;
using eng::Vec3;

constexpr int kTestScene = 911;

// The hub calls plain functions, so the counts live in globals and SetUp zeroes them.
// g_other_events collects the bomber, nuclear bomber and bomb announcements, which must stay at 0
// when a missile jet is shot down.
int g_missile_events = 0, g_missile_jet_events = 0, g_other_events = 0;
void on_missile() { ++g_missile_events; }
void on_missile_jet() { ++g_missile_jet_events; }
void on_other() { ++g_other_events; }

// Game time at which each clone of a template woke.
std::vector<double> g_released;
// Sits on the missile template, so every clone adds one entry, whether a jet released it or
// release_missile made it. A test that reuses the world for several jets must clear g_released
// before each one.
class ReleaseClock : public eng::Component {
public:
    void awake() override { g_released.push_back(eng::World::current().time()); }
};
// Game time of the first frame of the object that carries it.
double g_first_frame = -1;
// Holds one value for all jets: each new jet overwrites it on its first frame. Read it right after
// stepping the jet in question; -1 means none has started yet.
class FirstFrameClock : public eng::Component {
public:
    void start() override { g_first_frame = eng::World::current().time(); }
};

// Builds a fresh battle for each test: counters cleared, a scene with camera and event hub, then
// the jet template and the missile template it releases. Tests clone those templates, usually
// overwrite the drawn speed before the first frame, step the world, and read the public fields,
// the GM totals and the event counters. Changing a template affects the clones made after it.
class MissileJetTest : public testing_support::HeadlessTest {
protected:
    void SetUp() override {
        HeadlessTest::SetUp();
        play_level_one();
        g_missile_events = g_missile_jet_events = g_other_events = 0;
        g_released.clear();
        g_first_frame = -1;
        // Payment depends on the scene's name, so the sums expected by most tests are the USA
        // ones. A test about other nations enters its scene again under another name.
        enter_scene("USA");
    }

    // May be called again within a test: the same scene id is registered under the new name and
    // the camera, hub and templates are all rebuilt, so jet_tmpl_ and missile_tmpl_ point into the
    // new scene. A failed ASSERT here only leaves this function; it does not stop a test body that
    // called it.
    void enter_scene(const char* name) {
        world().scenes().add(kTestScene, name, [](eng::World&) {});
        ASSERT_TRUE(world().load_scene_now(kTestScene));
        GameObject& cam = world().create("Main Camera");
        cam.set_tag("MainCamera");
        cam.add_component<eng::Camera>().orthographic_size = 20;  // x -35.6..35.6, y -20..20

        auto& hub = world().create("EventManager").add_component<EventManager>();
        hub.Missile_Destoyed_Event.add(&on_missile);
        hub.MissileJet_Destoyed_Event.add(&on_missile_jet);
        hub.Bomber_Destoyed_Event.add(&on_other);
        hub.NukeBomber_Destoyed_Event.add(&on_other);
        hub.Bomb_Destoyed_Event.add(&on_other);

        // Explosions carry tags of their own, so they neither kill nor are confused.
        kit_.explosion = &world().create_template("JetBoom");
        kit_.explosion->set_tag("JetBoom");
        kit_.small_explosion = &world().create_template("MissileBoom");
        kit_.small_explosion->set_tag("MissileBoom");
        GameObject& flare = world().create_template("Flare");
        flare.set_tag("Flare");
        // Without gravity a flare keeps the velocity of its push, so a test can still read 2 or 3
        // from it seconds later.
        flare.add_component<eng::Rigidbody2D>().set_gravity_scale(0);
        kit_.flare = flare;

        jet_tmpl_ = &scenes::build_missile_jet_template(world(), kit_);
        jet_tmpl_->add_component<FirstFrameClock>();
        // Taken from the jet's own component, so this is the very template the jets release.
        // Clocks or gravity settings put on it reach released missiles and those of
        // release_missile alike.
        missile_tmpl_ = jet_tmpl_->get_component<MissileJet>()->Emissile.get();
        ASSERT_TRUE(missile_tmpl_);
        missile_tmpl_->add_component<ReleaseClock>();
    }

    // The side of x fixes the facing and the drawn speed at creation, before this returns. The
    // release interval is worked out on the first frame, so a test that sets speed must do so
    // before stepping; the facing does not follow such a change.
    MissileJet& spawn_jet(float x, float y = 6) {
        GameObject& j =
            world().instantiate(*jet_tmpl_, {x, y, 0}, jet_tmpl_->transform().rotation());
        return *j.get_component<MissileJet>();
    }
    // A missile as the jet releases it: at a launch point turned nose-ahead, after the jet's turn.
    HomingEmissile& release_missile(Vec2 at, bool facing_left) {
        // The order of the product matters: the quarter turn is applied first, then the jet's half
        // turn. Facing right, the quarter turn takes up from (0, 1) to (1, 0) and right to (0,
        // -1). The half turn then flips up to (-1, 0) and leaves right pointing down, so the
        // missile is dropped downward on both sides.
        eng::Quat jet = facing_left ? eng::Quat::euler(0, 180, 0) : eng::Quat::identity();
        eng::Quat rot = jet * eng::Quat::euler(0, 0, -90);
        GameObject& m = world().instantiate(*missile_tmpl_, {at.x, at.y, 0}, rot);
        return *m.get_component<HomingEmissile>();
    }
    // The object is placed before it gets its collider, so the collider first exists at its final
    // spot and cannot touch something on the way.
    GameObject& block(const char* tag, Vec2 at, Vec2 size, int layer = 0) {
        GameObject& o = world().create(tag);
        o.set_tag(tag);
        o.set_layer(layer);
        o.transform().set_position(at);
        o.add_component<eng::BoxCollider2D>().set_size(size);
        return o;
    }
    size_t count(const char* tag) { return world().find_all_with_tag(tag).size(); }
    // Makes the frame exactly one fixed step long, so contacts can be checked after a single
    // physics step.
    void one_physics_step() { world().step_frame(eng::Time::kFixedDelta); }
    // A new collider placed on a fast mover is reported a physics step late at worst.
    void touch_steps() {
        one_physics_step();
        one_physics_step();
    }

    scenes::AirKit kit_;
    GameObject* jet_tmpl_ = nullptr;
    GameObject* missile_tmpl_ = nullptr;
};

// --- the jet ---------------------------------------------------------------------------------

TEST_F(MissileJetTest, FacesAndFliesByItsSideOfEntry) {
    // faces_left and the speed range describe the same draw: a jet from the right gets a negative
    // speed, one from the left a positive one.
    struct Row {
        float x;
        bool faces_left;
        float speed_min, speed_max;
    };
    // At x = 0 there is no side: the jet keeps the identity rotation and gets exactly 10, hence
    // the range with equal ends.
    const Row rows[] = {{40, true, -15, -8}, {-40, false, 8, 15}, {0, false, 10, 10}};
    for (const Row& r : rows) {
        SCOPED_TRACE(r.x);
        MissileJet& jet = spawn_jet(r.x);
        eng::Ref<MissileJet> ref(jet);
        GameObject& o = jet.game_object();
        EXPECT_GE(jet.speed, r.speed_min);  // drawn at creation
        EXPECT_LE(jet.speed, r.speed_max);
        // A left-facing jet carries the half turn about the vertical axis (quaternion y = -1).
        EXPECT_NEAR(o.transform().rotation().y, r.faces_left ? -1 : 0, 1e-6);
        EXPECT_NEAR(o.transform().right().x, r.faces_left ? -1 : 1, 1e-6);
        step();
        EXPECT_EQ(jet.Launchtimer, 4);
        // The comparison uses the signed speed, so a jet at -15 still releases once a second while
        // one at 10 releases every 0.4 s.
        EXPECT_FLOAT_EQ(jet.fireFrequency, jet.speed > 8 ? 0.4f : 1.0f);
        Vec2 v = o.get_component<eng::Rigidbody2D>()->velocity();
        EXPECT_NEAR(v.x, jet.speed, 1e-4);
        EXPECT_NEAR(v.y, 0, 1e-4);
        float x0 = o.transform().position().x;
        step_seconds(0.5f);
        // The tolerance allows for a frame of timing: at the top speed of 15, one sixtieth of a
        // second covers 0.25.
        EXPECT_NEAR(o.transform().position().x - x0, jet.speed * 0.5f, 0.3f);
        EXPECT_NEAR(o.transform().position().y, 6, 1e-3) << "level flight";
        eng::destroy(o);
        step();
    }
}

TEST_F(MissileJetTest, ReleasesFourMissilesOnItsSchedule) {
    struct Row {
        const char* name;
        float x;
        float speed;  // set before the first frame
        float interval;
    };
    // The signed speed decides: only a jet from the left faster than 8 releases every 0.4 s.
    const Row rows[] = {
        {"from the right", 40, -9, 1.0f},
        {"from the right, fast", 40, -14, 1.0f},
        {"from the left at 12", -40, 12, 0.4f},
        {"from the left at exactly 8", -40, 8, 1.0f},
    };
    // Each row starts from a side but replaces the drawn speed, so the exact limit of 8 and the
    // values around it can be tested without waiting for a lucky draw.
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        g_released.clear();
        MissileJet& jet = spawn_jet(r.x);
        jet.speed = r.speed;
        eng::Ref<MissileJet> ref(jet);
        step();
        EXPECT_FLOAT_EQ(jet.fireFrequency, r.interval);
        // The schedule counts from the jet's own first frame, not from its creation, so the start
        // time comes from the clock on the jet.
        double t0 = g_first_frame;
        // Long enough for the slower schedule, whose releases come at 2, 3, 4 and 5 s. The faster
        // one is done by then: 2, 2.4, 2.8 and 3.2 s.
        step_seconds(5.5f);
        ASSERT_TRUE(ref);
        ASSERT_EQ(g_released.size(), 4u);
        // The i-th release is due at 2 s plus i intervals. For the jet at 12 the third missile (i
        // = 2) is expected at 2 + 2 * 0.4 = 2.8 s, give or take a frame and a half.
        for (int i = 0; i < 4; ++i)
            EXPECT_NEAR(g_released[size_t(i)] - t0, 2 + i * r.interval, 1.5 / 60) << i;
        EXPECT_EQ(ref->Launchtimer, 0);
        step_seconds(3);
        EXPECT_EQ(g_released.size(), 4u) << "four in all";
        // The jet may already have removed itself for leaving the view: at 12 from x = -40 it
        // would be near x = 62 after 8.5 s.
        if (ref) eng::destroy(ref->game_object());
        for (GameObject* m : world().find_all_with_tag("missile")) eng::destroy(m);
        step();
    }
}

TEST_F(MissileJetTest, ReleasedMissilesLeaveFromTheLaunchPointWithItsRotation) {
    MissileJet& jet = spawn_jet(-30, 8);
    jet.speed = 0;  // stands still, so the point stays put
    step();
    // Just past the first release at 2 s. A jet at speed 0 has the one-second interval, so the
    // second missile is still almost a second away.
    step_seconds(2.05f);
    ASSERT_EQ(count("missile"), 1u);
    GameObject* m = world().find_with_tag("missile");
    const eng::Transform& point = jet.lauchPoint->transform();
    // Its first frame has run; it only had the drop along its right.
    EXPECT_NEAR(m->transform().position().x, point.position().x, 0.2f);
    EXPECT_NEAR(m->transform().up().x, 1, 1e-3) << "nose ahead";
    EXPECT_NEAR(m->transform().right().y, -1, 1e-3) << "right points down";
}

TEST_F(MissileJetTest, RemovesItselfFortySecondsAfterItsFirstFrame) {
    MissileJet& jet = spawn_jet(0, 6);
    jet.speed = 0;  // stays in view
    eng::Ref<MissileJet> ref(jet);
    step();
    // The two waits bracket the 40 s limit: still there shortly before it, gone by about 40.2 s.
    // The zero jethit shows that this removal is not a kill.
    step_seconds(39.8f);
    EXPECT_TRUE(ref);
    step_seconds(0.4f);
    EXPECT_FALSE(ref);
    EXPECT_EQ(GM::jethit, 0);
}

TEST_F(MissileJetTest, EveryKillContactBringsItDownAndPays) {
    struct Row {
        const char* tag;
        int layer;
    };
    // The last row has no meaningful tag, so only its layer can bring the jet down.
    const Row rows[] = {{"Player_Shell", 0}, {"Antimissile", 0}, {"SmallExp", 0},
                        {"EnemySmallExp", 0}, {"laser", 0}, {"NukeExplosion", 0},
                        {"Untagged", 6}};
    int kills = 0;
    for (const Row& r : rows) {
        SCOPED_TRACE(r.tag);
        MissileJet& jet = spawn_jet(30, 5);  // from the right: faces and flies left
        eng::Ref<MissileJet> ref(jet);
        step(2);
        // In its path, so it flies into it.
        GameObject& killer = block(r.tag, {jet.transform().position().x - 3, 5}, {1, 1}, r.layer);
        // A destroyed jet can no longer be asked where it was, so the wait below records its
        // position on every check until the reference goes empty.
        Vec3 last{};
        // Sixty frames are plenty: even at the slowest drawn speed of 8, the 3 units to the block
        // take under 0.4 s.
        ASSERT_TRUE(step_until(
            [&] {
                if (ref) last = ref->transform().position();
                return !ref;
            },
            60));
        ++kills;
        EXPECT_EQ(GM::jethit, kills);
        EXPECT_EQ(GM::missilehit, 0);
        EXPECT_EQ(GM::Experience, 1509 * kills);
        EXPECT_EQ(GM::Cash, 15000 * kills);
        EXPECT_EQ(g_missile_jet_events, kills);
        EXPECT_EQ(g_other_events, 0);
        std::vector<GameObject*> booms = world().find_all_with_tag("JetBoom");
        // Explosions are left in the world from row to row, so their number equals the kills so
        // far, and the last one found is taken as the newest.
        ASSERT_EQ(booms.size(), size_t(kills));
        const eng::Transform& boom = booms.back()->transform();
        EXPECT_NEAR(boom.position().x, last.x, 0.35f);
        EXPECT_NEAR(boom.rotation().y, -1, 1e-5) << "the jet's rotation";
        EXPECT_EQ(boom.local_scale(), (Vec3{1.8f, 1.8f, 1}));
        // Left in place, this block would stand in the path of the next row's jet, which enters at
        // the same height.
        eng::destroy(killer);
        step();
    }
    // Every row spawns one jet and each is killed, so both census counts end at the number of
    // rows.
    EXPECT_EQ(attackers::Census::appeared_count("MissileJet"), kills);
    EXPECT_EQ(attackers::Census::destroyed_count("MissileJet"), kills);
}

TEST_F(MissileJetTest, TouchingTheCityOrOtherAttackersDoesNothing) {
    MissileJet& jet = spawn_jet(0, 5);
    jet.speed = 0;
    eng::Ref<MissileJet> ref(jet);
    step();
    for (const char* tag : {"buildings", "Ground", "missile", "jet", "Flare", "EnemyBullet"}) {
        // The jet stands still, so each block is created right on top of it. The jet must survive
        // two frames of contact with each tag.
        GameObject& o = block(tag, {0, 5}, {1, 1});
        step(2);
        EXPECT_TRUE(ref) << tag;
        eng::destroy(o);
    }
    EXPECT_EQ(GM::jethit, 0);
    EXPECT_EQ(GM::Experience, 0);
    EXPECT_EQ(count("JetBoom"), 0u);
}

TEST_F(MissileJetTest, AJetShotDownReleasesNoMoreButItsMissilesFlyOn) {
    MissileJet& jet = spawn_jet(-40, 15);
    // Exactly 8 does not exceed the limit, so the interval is one second and the releases are due
    // at 2, 3, 4 and 5 s.
    jet.speed = 8;  // a release every second
    eng::Ref<MissileJet> ref(jet);
    step();
    step_seconds(3.5f);  // two released
    ASSERT_EQ(g_released.size(), 2u);
    std::vector<eng::Ref<HomingEmissile>> in_flight;
    for (GameObject* m : world().find_all_with_tag("missile"))
        in_flight.emplace_back(m->get_component<HomingEmissile>());
    Vec3 at = jet.transform().position();
    block("Antimissile", {at.x + 2, at.y}, {1, 1});  // in its path
    ASSERT_TRUE(step_until([&] { return !ref; }, 30));
    // The jet died after 3.5 s, so this wait runs past 4 s, when its third missile would have
    // left.
    step_seconds(0.8f);  // past the third release
    EXPECT_EQ(g_released.size(), 2u);
    // The motor lights about 1.2 s after a missile's first frame. The younger one left at 3 s and
    // is now more than 1.3 s old, so both must have lit theirs with no jet left to drive them.
    for (auto& m : in_flight) {
        ASSERT_TRUE(m) << "released missiles are on their own";
        EXPECT_TRUE(m->isRocketFired);
    }
    EXPECT_EQ(GM::missilehit, 0);
}

TEST_F(MissileJetTest, LeavingTheViewRemovesItUnpaid) {
    MissileJet& jet = spawn_jet(40, 6);  // outside the view: flies in first
    // Faster than any drawn speed, to make the crossing short. After 1 s the jet is at x = 20, and
    // entering from outside has not removed it. After 4.2 s it would be at x = -44, beyond the
    // left edge at -35.6.
    jet.speed = -20;
    eng::Ref<MissileJet> ref(jet);
    step();
    step_seconds(1);
    ASSERT_TRUE(ref) << "not yet seen";
    step_seconds(3.2f);  // across and out on the left
    EXPECT_FALSE(ref);
    EXPECT_EQ(GM::jethit, 0);
    EXPECT_EQ(GM::Experience + GM::Cash, 0);
}

TEST_F(MissileJetTest, FlaresTwoToFiveOnceWhenItHasThem) {
    int min_seen = 99, max_seen = 0;
    // The flare count is drawn anew for each jet, so several are needed to check the range and to
    // see it vary. The jet hangs still at x = 0 so that it never leaves the view.
    for (int i = 0; i < 12; ++i) {
        MissileJet& jet = spawn_jet(0, 10);
        jet.speed = 0;
        eng::Ref<MissileJet> ref(jet);
        step();
        step_seconds(1.4f);
        EXPECT_EQ(count("Flare"), 0u) << "not before 1.5 s";
        step_seconds(6);
        int n = int(count("Flare"));
        EXPECT_GE(n, 2);
        EXPECT_LE(n, 5);
        min_seen = std::min(min_seen, n);
        max_seen = std::max(max_seen, n);
        // Pushed back and down out of the tail point, by 2 or 3.
        GameObject* f = world().find_with_tag("Flare");
        Vec2 v = f->get_component<eng::Rigidbody2D>()->velocity();
        EXPECT_LT(v.x, 0);
        EXPECT_LT(v.y, 0);
        float push = v.length();
        EXPECT_TRUE(std::fabs(push - 2) < 0.01f || std::fabs(push - 3) < 0.01f) << push;
        step_seconds(6);
        EXPECT_EQ(int(count("Flare")), n) << "the sequence runs once";
        // The flares have no gravity and would stay, and the jet has also released its missiles.
        // All must go, or they would add to the counts of the next jet.
        eng::destroy(ref->game_object());
        for (GameObject* o : world().find_all_with_tag("Flare")) eng::destroy(o);
        for (GameObject* o : world().find_all_with_tag("missile")) eng::destroy(o);
        step();
    }
    // Holds as soon as two of the twelve jets differ in their draw.
    EXPECT_LT(min_seen, max_seen) << "each jet draws its own count";

    // Changed on the template, so only the jet cloned next goes without flares.
    jet_tmpl_->get_component<MissileJet>()->hasFlare = false;
    MissileJet& plain = spawn_jet(0, 10);
    plain.speed = 0;
    step();
    step_seconds(8);
    EXPECT_EQ(count("Flare"), 0u);
}

// --- the weaving missile ---------------------------------------------------------------------

TEST_F(MissileJetTest, ALeftFacingJetsMissilesAimAheadOfIt) {
    for (bool left : {true, false}) {
        SCOPED_TRACE(left ? "facing left" : "facing right");
        for (int i = 0; i < 10; ++i) {
            HomingEmissile& m = release_missile({5, 6}, left);
            // The missile chooses its ground point on its first frame, so mainTarget means nothing
            // before this step. No jet exists here: the direction ahead can only come from the
            // missile's own rotation.
            step();
            // Measured along the flight, so one range serves both facings. Released at x = 5, a
            // left-facing missile must aim between x = -25 and -15, a right-facing one between 25
            // and 35.
            float ahead = left ? 5 - m.mainTarget.x : m.mainTarget.x - 5;
            EXPECT_GE(ahead, 20);
            EXPECT_LE(ahead, 30);
            EXPECT_EQ(m.mainTarget.y, -17);
            eng::destroy(m.game_object());
        }
        step();
    }
}

TEST_F(MissileJetTest, MissilesOfAJetFromTheRightLandAheadOfWhereTheyLeft) {
    // The whole way: released by a left-facing jet, they dive on the ground ahead of the jet.
    block("Ground", {0, -18.5f}, {200, 3});  // top at y = -17
    MissileJet& jet = spawn_jet(40, 18);  // high enough to finish the weave before the ground
    jet.speed = -8;  // releases at x = 24, 16, 8 and 0
    step();
    struct Flight {
        eng::Ref<HomingEmissile> m;
        float released_x, main_x;
    };
    std::vector<Flight> flights;
    std::vector<Vec2> impacts;
    for (int frame = 0; frame < 60 * 14; ++frame) {
        // Missiles are noticed by polling: any not yet listed is recorded with its x as found soon
        // after release. This runs before the step so that a new missile is caught near its launch
        // point.
        for (GameObject* o : world().find_all_with_tag("missile")) {
            auto* m = o->get_component<HomingEmissile>();
            bool known = std::any_of(flights.begin(), flights.end(),
                                     [&](const Flight& f) { return f.m == m; });
            if (!known) flights.push_back({m, o->transform().position().x, 0});
        }
        step();
        // Copied on every frame while the missile lives, because after the impact its reference is
        // empty. The last copy stays in the record.
        for (Flight& f : flights)  // set at the missile's first frame
            if (f.m) f.main_x = f.m->mainTarget.x;
    }
    // The explosions are bare objects that stay where they appeared, so after the loop they mark
    // every impact.
    for (GameObject* b : world().find_all_with_tag("MissileBoom"))
        impacts.push_back(b->transform().position().xy());
    ASSERT_EQ(flights.size(), 4u);
    ASSERT_EQ(impacts.size(), 4u) << "every missile reached the ground";
    for (size_t i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        // The aim is 20 to 30 ahead; 19 leaves a unit for the jet's x being sampled slightly off
        // the release. A missile released at x = 24 must aim between -6 and 4.
        EXPECT_LT(flights[i].main_x, flights[i].released_x - 19) << "ahead: toward -x";
        float nearest = 1e9f;
        // An explosion does not tell which missile made it, so each ground point is matched with
        // the closest impact.
        for (Vec2 p : impacts) nearest = std::min(nearest, std::fabs(p.x - flights[i].main_x));
        EXPECT_LT(nearest, 2.0f) << "it homed on its ground point";
    }
    for (Vec2 p : impacts) EXPECT_NEAR(p.y, -17, 1.5f);
    EXPECT_EQ(GM::missilehit, 0);
    EXPECT_EQ(GM::Experience + GM::Cash, 0);
}

TEST_F(MissileJetTest, MissileFallsThenIsKickedThenLightsItsMotorAndWeaves) {
    // Finer frames than usual, because the phases below are checked within a few hundredths of a
    // second.
    frame_time = 0.01f;
    HomingEmissile& m = release_missile({0, 10}, false);
    eng::Ref<HomingEmissile> ref(m);
    auto* body = m.game_object().get_component<eng::Rigidbody2D>();
    step();
    const float t0 = float(world().time());  // its first frame
    const float x0 = 0;
    const Vec2 main = m.mainTarget;
    // The first weave term carries the missile's own x, less 20 to 30.
    float first = m.x_Manuever_Adjustment - x0;
    EXPECT_GE(first, -30);
    EXPECT_LE(first, -20);
    // The weave shifts only x. With the ground point at x = 25 and a first term of -22, the
    // missile starts out aiming at x = 3.
    EXPECT_FLOAT_EQ(m.target.x, main.x + m.x_Manuever_Adjustment);
    EXPECT_GE(m.manuever_Time, 0.5f);
    EXPECT_LE(m.manuever_Time, 0.8f);
    EXPECT_FALSE(m.isRocketFired);

    // Dropped along its right (down) by 3 or 4; falls under gravity, unsteered.
    step(2);  // a physics step has run
    Vec2 v = body->velocity();
    EXPECT_NEAR(v.x, 0, 1e-3);
    float drop = -v.y;  // less the gravity of a step or two
    EXPECT_TRUE((drop >= 3 && drop < 3.45f) || (drop >= 4 && drop < 4.45f)) << drop;
    auto now = [&] { return float(world().time()) - t0; };
    auto step_to = [&](float t) {
        while (now() < t) step();
    };
    step_to(0.15f);
    EXPECT_NEAR(body->velocity().x, 0, 1e-3) << "no kick yet";
    EXPECT_LT(body->velocity().y, v.y) << "falling faster";
    step_to(0.25f);
    float kick = body->velocity().x;  // along its nose, straight ahead
    EXPECT_GE(kick, 9.9f);
    EXPECT_LE(kick, 14.1f);
    // Stops short of the motor at about 1.2 s, so every frame checked here belongs to the
    // unpowered flight.
    while (now() < 1.17f) {
        EXPECT_FALSE(ref->isRocketFired);
        EXPECT_NEAR(body->angular_velocity(), 0, 1e-3) << "no steering before the motor";
        step();
    }
    step_to(1.25f);
    EXPECT_TRUE(ref->isRocketFired);
    Vec3 up = ref->transform().up();
    // Once lit, the motor sets the whole velocity along the nose: what was left of the fall and
    // the kick no longer shows.
    EXPECT_NEAR(body->velocity().x, up.x * ref->speed, 1e-3);
    EXPECT_NEAR(body->velocity().y, up.y * ref->speed, 1e-3);

    // Second weave: the x of its target moves again by its own x plus 20 to 30.
    const float first_point = main.x + m.x_Manuever_Adjustment;
    // The same drawn time separates both later changes of target. With 0.6 s they come at about
    // 1.8 s and 2.4 s. The loops stop 0.02 s early and the checks wait a little longer, to stay
    // clear of the change itself.
    const float mt = ref->manuever_Time;
    while (now() < 1.2f + mt - 0.02f) {
        ASSERT_FLOAT_EQ(ref->target.x, first_point);
        step();
    }
    step_to(1.2f + mt + 0.05f);
    float x_then = ref->x_Manuever_Adjustment;
    EXPECT_FLOAT_EQ(ref->target.x, first_point + x_then);
    // The missile has flown on since the term was set, so its present x differs a little from the
    // one used; the limits are wider than 20 to 30 for that reason. Set at x = 15 with a draw of
    // 24, the term would be 39.
    float second = x_then - ref->transform().position().x;
    EXPECT_GE(second, 19.0f);
    EXPECT_LE(second, 30.5f);
    while (now() < 1.2f + 2 * mt - 0.02f) {
        ASSERT_NE(ref->target, main);
        step();
    }
    step_to(1.2f + 2 * mt + 0.06f);
    EXPECT_EQ(ref->target, main) << "back on the ground point";
    EXPECT_EQ(ref->target.y, -17);
}

TEST_F(MissileJetTest, MissileTurnsTowardItsTargetWhicheverWayItFaces) {
    missile_tmpl_->get_component<eng::Rigidbody2D>()->set_gravity_scale(0);
    struct Row {
        bool left;
        Vec2 target;
    };
    // Targets to either side of the nose, for both facings.
    const Row rows[] = {{false, {10, 20}}, {false, {10, -20}}, {true, {-10, 20}},
                        {true, {-10, -20}}, {true, {10, 2}}};
    for (const Row& r : rows) {
        SCOPED_TRACE(std::string(r.left ? "left " : "right ") + std::to_string(r.target.y));
        HomingEmissile& m = release_missile({0, 0}, r.left);
        eng::Ref<HomingEmissile> ref(m);
        step();
        // The routines would otherwise replace the target and light the motor on their own
        // schedule. With them stopped, the motor flag has to be set by hand for the missile to
        // steer.
        m.stop_all_routines();  // no weave: steer at a fixed point
        m.isRocketFired = true;
        m.target = r.target;
        // Cosine of the angle between nose and target: 1 is dead on, -1 directly behind. Facing
        // right at the origin with the target at (10, 20) it starts at about 0.45; the last row
        // starts at about -0.98, nearly behind the missile. The final 0.95 allows about 18
        // degrees.
        auto alignment = [&] {
            Vec3 up = ref->transform().up();
            Vec2 to = (r.target - ref->transform().position().xy()).normalized();
            return up.x * to.x + up.y * to.y;
        };
        float before = alignment();
        step(3);
        EXPECT_GT(alignment(), before) << "turning toward it";
        step_seconds(1.5f);
        ASSERT_TRUE(ref);
        EXPECT_GT(alignment(), 0.95f);
        eng::destroy(ref->game_object());
        step();
    }
}

TEST_F(MissileJetTest, MissileKillsPayAsAGuidedMissileButEnemyBlastsPassThrough) {
    struct Row {
        const char* tag;
        int layer;
        bool kills;
    };
    // EnemySmallExp is the difference from the jet: it brings a jet down but leaves a missile
    // flying.
    const Row rows[] = {{"Player_Shell", 0, true}, {"Antimissile", 0, true},
                        {"SmallExp", 0, true},     {"laser", 0, true},
                        {"NukeExplosion", 0, true}, {"Untagged", 6, true},
                        {"EnemySmallExp", 0, false}, {"Flare", 0, false},
                        {"jet", 0, false}};
    missile_tmpl_->get_component<eng::Rigidbody2D>()->set_gravity_scale(0);
    int kills = 0;
    for (const Row& r : rows) {
        SCOPED_TRACE(r.tag);
        HomingEmissile& m = release_missile({3, 2}, true);
        eng::Ref<HomingEmissile> ref(m);
        step();
        Vec3 at = m.transform().position();
        eng::Quat rot = m.transform().rotation();
        // Placed on the missile and larger than the other killers, so the missile is still inside
        // it after falling for the two physics steps.
        GameObject& o = block(r.tag, {at.x, at.y}, {1.5f, 1.5f}, r.layer);
        touch_steps();
        if (r.kills) ++kills;
        EXPECT_EQ(bool(ref), !r.kills);
        EXPECT_EQ(GM::missilehit, kills);
        EXPECT_EQ(GM::jethit, 0);
        EXPECT_EQ(GM::Experience, 1215 * kills);
        EXPECT_EQ(GM::Cash, 3000 * kills);
        EXPECT_EQ(g_missile_events, kills);
        EXPECT_EQ(int(count("MissileBoom")), kills);
        if (r.kills) {
            const eng::Transform& boom =
                world().find_all_with_tag("MissileBoom").back()->transform();
            EXPECT_LT(eng::Quat::angle_between(boom.rotation(), rot), 3.0f) << "its own rotation";
        }
        if (ref) eng::destroy(ref->game_object());
        eng::destroy(o);
        step();
    }
    // Nine missiles were made, but the three survivors removed by hand are not counted as
    // destroyed.
    EXPECT_EQ(attackers::Census::destroyed_count("HomingEmissile"), kills);
}

TEST_F(MissileJetTest, AMissileShotDownOutsideTheNamedNationsPaysTheLastColumn) {
    for (const char* scene : {"Iran", "Rage", "DPRK"}) {
        SCOPED_TRACE(scene);
        // The sums below are for a single kill, so the totals must start over for each scene. The
        // templates are rebuilt afterwards by enter_scene, before a missile is cloned from them.
        next_battle();
        enter_scene(scene);
        HomingEmissile& m = release_missile({0, 0}, false);
        step();
        block("Player_Shell", m.transform().position().xy(), {1.5f, 1.5f});
        touch_steps();
        bool dprk = std::string(scene) == "DPRK";
        // DPRK is the contrast with its own figures, while Iran and Rage share one pair. In the
        // USA the same kill pays 1215 and 3000.
        EXPECT_EQ(GM::Experience, dprk ? 2025 : 405);
        EXPECT_EQ(GM::Cash, dprk ? 5000 : 6000);
    }
}

TEST_F(MissileJetTest, TwoKillsInOneStepCountOnce) {
    missile_tmpl_->get_component<eng::Rigidbody2D>()->set_gravity_scale(0);
    HomingEmissile& m = release_missile({0, 0}, false);
    eng::Ref<HomingEmissile> ref(m);
    step();
    // Both killers are made far off to either side and then moved onto the missile between steps,
    // so that neither gets a physics step ahead of the other.
    GameObject& a = block("Player_Shell", {20, 0}, {1, 1});
    GameObject& b = block("SmallExp", {-20, 0}, {1, 1});
    Vec2 at = m.transform().position().xy();
    a.transform().set_position(at);
    b.transform().set_position(at);
    touch_steps();
    EXPECT_FALSE(ref);
    EXPECT_EQ(GM::missilehit, 1);
    EXPECT_EQ(GM::Cash, 3000);
    EXPECT_EQ(g_missile_events, 1);
    EXPECT_EQ(count("MissileBoom"), 1u);
}

TEST_F(MissileJetTest, MissileOnTheCityExplodesForNothingAndTheBuildingStillFalls) {
    for (const char* tag : {"buildings", "Ground"}) {
        SCOPED_TRACE(tag);
        GM::lostInfra = 0;
        HomingEmissile& m = release_missile({0, 30}, false);
        eng::Ref<HomingEmissile> ref(m);
        step();
        GameObject& city = block(tag, {20, 0}, {4, 4});
        if (std::string(tag) == "buildings") city.add_component<buildings>();  // unshielded
        eng::Ref<GameObject> city_ref(city);
        // Gives the building its first frame while it is still 20 units away, so it is running
        // before anything touches it.
        step();
        ref->transform().set_position(Vec2{0, 0});
        // Noted before the touch, since the missile is gone afterwards and its explosion is
        // compared with these.
        Vec3 at = ref->transform().position();
        eng::Quat rot = ref->transform().rotation();
        city.transform().set_position(Vec2{0, 0});
        touch_steps();
        EXPECT_FALSE(ref);
        ASSERT_EQ(count("MissileBoom"), 1u);
        const eng::Transform& boom = world().find_with_tag("MissileBoom")->transform();
        EXPECT_NEAR(boom.position().x, at.x, 0.2f);
        EXPECT_LT(eng::Quat::angle_between(boom.rotation(), rot), 3.0f) << "its own rotation";
        EXPECT_EQ(GM::missilehit, 0);
        EXPECT_EQ(GM::Experience + GM::Cash, 0);
        EXPECT_EQ(g_missile_events, 0);
        // Both sides must react to the same contact: the missile's own removal must not keep the
        // building from falling.
        if (std::string(tag) == "buildings") {
            EXPECT_FALSE(city_ref) << "the building heard the touch and fell";
            EXPECT_EQ(GM::lostInfra, 1);
        }
        for (GameObject* o : world().find_all_with_tag("MissileBoom")) eng::destroy(o);
        eng::destroy(city_ref.get());
        step();
    }
}

TEST_F(MissileJetTest, ReachingItsTargetPointExplodesForNothing) {
    missile_tmpl_->get_component<eng::Rigidbody2D>()->set_gravity_scale(0);
    HomingEmissile& m = release_missile({4, -3}, false);
    eng::Ref<HomingEmissile> ref(m);
    step();
    m.stop_all_routines();
    // Puts the target at zero distance with no collider nearby, so only the arrival check can set
    // the missile off. Its motor is not lit yet, so arrival counts without it.
    m.target = m.transform().position().xy();
    ref->game_object().get_component<eng::Rigidbody2D>()->set_velocity({});
    world().step_frame(1e-4f);  // an update without a physics step: it stands on the point
    EXPECT_FALSE(ref);
    EXPECT_EQ(count("MissileBoom"), 1u);
    EXPECT_EQ(GM::missilehit + GM::Experience + GM::Cash, 0);
}

TEST_F(MissileJetTest, MissileLeavingTheViewIsRemoved) {
    HomingEmissile& m = release_missile({0, 0}, false);
    eng::Ref<HomingEmissile> ref(m);
    step();
    m.stop_all_routines();
    m.isRocketFired = false;
    // Far above the top edge at y = 20, after a first frame inside the view. With the routines
    // stopped nothing steers it back, and it must vanish without an explosion or a count.
    ref->transform().set_position(Vec2{0, 60});
    step(2);
    EXPECT_FALSE(ref);
    EXPECT_EQ(count("MissileBoom"), 0u);
    EXPECT_EQ(GM::missilehit, 0);
}

}  // namespace
