// Attack helicopters: what they draw, their attack runs (dive, gun burst, rockets, missiles,
// flares), facing by side of entry, rotors, the transport's mounted missiles, kills, and the
// rockets and missiles they fire. Built from the battle's own helicopter templates.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "battle/attackers/bell_ah1g_chopper.h"
#include "battle/attackers/census.h"
#include "battle/attackers/enemyun_guilded_rocket.h"
#include "battle/attackers/ka50.h"
#include "battle/attackers/mi1_chopper.h"
#include "battle/attackers/mi1_missile.h"
#include "battle/director/gm.h"
#include "battle/events/event_manager.h"
#include "engine/core/audio_source.h"
#include "engine/core/camera.h"
#include "engine/core/particles.h"
#include "engine/core/physics2d.h"
#include "engine/core/sprite_renderer.h"
#include "engine/core/tween.h"
#include "engine/core/world.h"
#include "scenes/templates/air_kit.h"
#include "scenes/templates/helicopters.h"
#include "tests/battle/battle_rows.h"
#include "tests/fixtures/headless.h"

namespace {

using eng::GameObject;
using eng::Quat;
using eng::Ref;
using eng::Vec2;
using eng::Vec3;

// Every opened scene takes the next number, so a test can open one per row without using an index
// twice. It is not reset between tests.
int g_scene_index = 940;

// Counts of the hub's events, raised by the handlers below. Missiles and aircraft have a counter
// each; the four bomb and bomber events share the third, which a helicopter or its missiles must
// leave at 0.
int g_missile_events = 0, g_aircraft_events = 0, g_other_events = 0;
void on_missile() { ++g_missile_events; }
void on_aircraft() { ++g_aircraft_events; }
void on_other() { ++g_other_events; }

// Every munition, flare and explosion as it appeared.
struct Seen {
    // The label its Recorder was given, such as "bullet" or "rocket"; seen() filters by it.
    std::string what;
    double time;
    Vec3 position;
    Quat rotation;
    // A Ref turns false once the object is destroyed, so an entry can outlive what it describes
    // and still be asked whether that exists.
    Ref<GameObject> obj;
};
// One log for all templates, in order of appearance. It outlives a test, so set-up clears it, and
// so do tests that read it without a time limit in each row.
std::vector<Seen> g_seen;
// Sits on a template, and each copy logs itself as it wakes. An object therefore counts even if it
// is destroyed soon after. The templates themselves do not appear, which the exact counts in the
// tests rely on.
class Recorder : public eng::Component {
public:
    std::string what;
    void awake() override {
        // Position and rotation are stored as they are at birth. Where the object goes later has
        // to be read through obj.
        g_seen.push_back({what, eng::World::current().time(), transform().position(),
                          transform().rotation(), &game_object()});
    }
};

// Only entries strictly later than `after` are returned; the default of -1 lets everything
// through. The order of appearance is kept, so the difference between two neighbours is the pause
// between two shots.
std::vector<Seen> seen(const std::string& what, double after = -1) {
    std::vector<Seen> out;
    for (const Seen& s : g_seen)
        if (s.what == what && s.time > after) out.push_back(s);
    return out;
}

Vec2 xy(Vec3 v) { return {v.x, v.y}; }

// Helicopters and the unguided rocket come from the battle's own builders, while bullets, flares
// and explosions are bare templates with a Recorder. The builders take what they need from kit_,
// so open_scene has to run before bell, ka50 or mi1.
class HelicopterFixture : public testing_support::HeadlessTest {
protected:
    void SetUp() override {
        HeadlessTest::SetUp();
        play_level_one();
        // Globals survive from test to test and have to be cleared by hand.
        g_missile_events = g_aircraft_events = g_other_events = 0;
        g_seen.clear();
        open_scene("USA");
    }

    // A battle scene of this name with a camera, the hub and the air kit's templates.
    void open_scene(const char* name) {
        const int index = g_scene_index++;
        world().scenes().add(index, name, [](eng::World&) {});
        ASSERT_TRUE(world().load_scene_now(index));
        GameObject& cam = world().create("Main Camera");
        cam.set_tag("MainCamera");
        // The size is half the height of the view, so the half width is 20 * 16 / 9 = 35.6. A
        // helicopter sent in at x = -34 thus starts just inside the view.
        cam.add_component<eng::Camera>().orthographic_size = 20;  // sees x -35.6..35.6 at 16:9
        // A test may open several scenes. The hub is made and connected only if none exists,
        // because connecting the handlers twice would count each event twice.
        if (!EventManager::Instance) {
            auto& hub = world().create("EventManager").add_component<EventManager>();
            hub.Missile_Destoyed_Event.add(&on_missile);
            hub.MissileJet_Destoyed_Event.add(&on_aircraft);
            hub.Bomb_Destoyed_Event.add(&on_other);
            hub.Bomber_Destoyed_Event.add(&on_other);
            hub.NukeBomber_Destoyed_Event.add(&on_other);
            hub.NukeBomb_Destoyed_Event.add(&on_other);
        }
        // The kit points at templates, and each scene gets a new set. It is emptied first, so no
        // entry of an earlier scene stays behind.
        kit_ = {};
        kit_.explosion = &recorded("Explosion", "explosion");
        kit_.small_explosion = &recorded("SmallExplosion", "small_explosion");
        GameObject& flare = recorded("Flare", "flare");
        flare.set_tag("Flare");
        flare.add_component<eng::Rigidbody2D>();
        kit_.flare = &flare;
        GameObject& bullet = recorded("EnemyBullet", "bullet");
        bullet.set_tag("EnemyBullet");
        // Without gravity a bullet keeps the velocity of its push, which the burst test measures a
        // moment after the shot.
        bullet.add_component<eng::Rigidbody2D>().set_gravity_scale(0);
        bullet.add_component<eng::CircleCollider2D>().set_radius(0.05f);
        kit_.enemy_bullet = &bullet;
        // Built from the kit as filled so far, so the small explosion it leaves behind must
        // already be entered.
        GameObject& rocket = scenes::build_unguided_rocket_template(world(), kit_);
        rocket.add_component<Recorder>().what = "rocket";
        kit_.unguided_rocket = &rocket;
    }
public:
    // The label is set on the template and travels with each copy.
    GameObject& recorded(const char* name, const char* what) {
        GameObject& t = world().create_template(name);
        t.add_component<Recorder>().what = what;
        return t;
    }

    GameObject& bell() {
        GameObject& t = scenes::build_bell_ah1g_template(world(), kit_);
        return t;
    }
    GameObject& ka50() {
        GameObject& t = scenes::build_ka50_template(world(), kit_);
        // The missile template belongs to the KA50 component and exists only after the build, so
        // its Recorder is added here and not in open_scene.
        t.get_component<KA50>()->missile->add_component<Recorder>().what = "ka50_missile";
        return t;
    }
    GameObject& mi1() {
        GameObject& t = scenes::build_mi1_template(world(), kit_);
        // The transport's missiles wake when they are mounted, so "mounted" marks their arrival on
        // board and not their launch.
        t.get_component<Mi1Chopper>()->missile->add_component<Recorder>().what = "mounted";
        return t;
    }

    // As the aircraft routine sends one in: at a side, with the template's rotation.
    GameObject& spawn(const GameObject& tmpl, Vec2 at) {
        // The helicopter comes in with the template's rotation and works out its facing from its
        // own x in its first frame.
        return world().instantiate(tmpl, {at.x, at.y, 0}, tmpl.transform().rotation());
    }
    // A box with a collider, a tag and a layer. Contacts are judged by tag and layer, so the same
    // helper makes shells, lasers, blasts and the ground.
    GameObject& block(const char* tag, Vec2 at, Vec2 size, int layer = 0) {
        GameObject& o = world().create(tag);
        o.set_tag(tag);
        o.set_layer(layer);
        o.transform().set_position(at);
        o.add_component<eng::BoxCollider2D>().set_size(size);
        return o;
    }
    // Advances by exactly one fixed step, so that a contact set up just before is handled once
    // before the next ordinary frame.
    void one_physics_step() { world().step_frame(eng::Time::kFixedDelta); }
    double now() { return world().time(); }

    scenes::AirKit kit_;
};

// ---------------------------------------------------------------- the two gunships' programmes

using Gunships = HelicopterFixture;

// The values are drawn anew for each helicopter, so the ranges are checked over 14 of them. If
// both programmes are equally likely, the chance that one never comes up is 2 in 2^14, about 1 in
// 8000.
TEST_F(Gunships, BellDrawsItsValuesAndFiresTheProgrammeItDrew) {
    GameObject& tmpl = bell();
    // Indexed by gun_or_rocket itself, which is 1 or 2; entry 0 stays unused.
    int programmes[3] = {};
    for (int trial = 0; trial < 14; ++trial) {
        SCOPED_TRACE("trial " + std::to_string(trial));
        GameObject& h = spawn(tmpl, {-34, 6});
        step();
        // Taken after the first frame, when the values are drawn. It also serves as the time limit
        // that keeps earlier trials out of the log.
        const double t0 = now();
        Ref<BellAH1GChopper> c(h.get_component<BellAH1GChopper>());
        EXPECT_GE(c->chopper_speed, 4);
        EXPECT_LE(c->chopper_speed, 5);
        EXPECT_GE(c->dive_angle, 20);
        EXPECT_LE(c->dive_angle, 40);
        EXPECT_GE(c->fire_time, 2);
        EXPECT_LE(c->fire_time, 5);
        ASSERT_TRUE(c->gun_or_rocket == 1 || c->gun_or_rocket == 2);
        ++programmes[c->gun_or_rocket];
        EXPECT_GE(c->number_of_rounds_to_fire, 5);
        EXPECT_LE(c->number_of_rounds_to_fire, 10);
        EXPECT_GE(c->number_of_missiles_to_launch, 2);
        EXPECT_LE(c->number_of_missiles_to_launch, 4);

        // Cruise: level along the nose at its speed.
        step_seconds(1.0f);
        // The shortest fire_time is 2 seconds, so after one second the attack has not begun and
        // the helicopter still flies level to the right.
        Vec2 v = h.get_component<eng::Rigidbody2D>()->velocity();
        EXPECT_NEAR(v.x, c->chopper_speed, 1e-3);
        EXPECT_NEAR(v.y, 0, 1e-3);

        // The first shot falls 0.8 seconds after fire_time.
        const double open = t0 + c->fire_time + 0.8;
        // Four rockets need 3 * 1.2 = 3.6 seconds after the first shot, and ten rounds well under
        // one. The 4.8 seconds, on top of the second already flown, leave room for a shot too many
        // to show.
        step_seconds(c->fire_time + 0.8f + 4 * 1.2f);
        auto bullets = seen("bullet", t0), rockets = seen("rocket", t0);
        if (c->gun_or_rocket == 1) {
            EXPECT_TRUE(rockets.empty());
            ASSERT_EQ(int(bullets.size()), c->number_of_rounds_to_fire);
            EXPECT_NEAR(bullets[0].time, open, 1.5 / 60);
            for (size_t i = 1; i < bullets.size(); ++i) {
                // A shot waits at least 0.04 seconds and then leaves on the next frame. With
                // frames of 1/60 second that means three frames, or 0.05 seconds.
                EXPECT_GE(bullets[i].time - bullets[i - 1].time, 0.04 - 1e-6);
                EXPECT_LE(bullets[i].time - bullets[i - 1].time, 0.04 + 1.0 / 60 + 1e-6);
            }
        } else {
            EXPECT_TRUE(bullets.empty());
            ASSERT_EQ(int(rockets.size()), c->number_of_missiles_to_launch);
            EXPECT_NEAR(rockets[0].time, open, 1.5 / 60);
            for (size_t i = 1; i < rockets.size(); ++i)
                EXPECT_NEAR(rockets[i].time - rockets[i - 1].time, 1.2, 1.0 / 60 + 1e-6);
        }
        // The flares: one sequence of two to five, from 1.5 to 3.5 s on.
        auto flares = seen("flare", t0);
        EXPECT_GE(flares.size(), 2u);
        EXPECT_LE(flares.size(), 5u);
        ASSERT_FALSE(flares.empty());
        EXPECT_GE(flares[0].time - t0, 1.5 - 1.0 / 60);
        EXPECT_LE(flares[0].time - t0, 3.5 + 1.0 / 60);
        // It must still be in view. At the most it has flown 1 + 5 + 0.8 + 4.8 = 11.6 seconds at
        // speed 5, which is 58 units, from x = -34 to 24, short of the edge at 35.6.
        ASSERT_TRUE(c);
        // Removed before the next trial, so that a routine still running cannot add entries after
        // the new t0.
        eng::destroy(h);
        step();
    }
    EXPECT_GT(programmes[1], 0);
    EXPECT_GT(programmes[2], 0);
}

// Programme 1 is the gun, 2 the rockets, 3 the missiles, and only the drawn kind may appear. If
// all three are equally likely, 18 trials miss one of them in about 0.2% of runs.
TEST_F(Gunships, Ka50DrawsItsValuesAndFiresGunRocketsOrMissiles) {
    GameObject& tmpl = ka50();
    int programmes[4] = {};
    for (int trial = 0; trial < 18; ++trial) {
        SCOPED_TRACE("trial " + std::to_string(trial));
        GameObject& h = spawn(tmpl, {-34, 6});
        step();
        const double t0 = now();
        KA50& c = *h.get_component<KA50>();
        EXPECT_GE(c.chopper_speed, 5);
        EXPECT_LE(c.chopper_speed, 6);
        EXPECT_GE(c.dive_angle, 20);
        EXPECT_LE(c.dive_angle, 40);
        EXPECT_GE(c.fire_time, 1);
        EXPECT_LE(c.fire_time, 4);
        const int programme = c.gun_or_rocket_or_missile;
        ASSERT_GE(programme, 1);
        ASSERT_LE(programme, 3);
        ++programmes[programme];
        EXPECT_GE(c.number_of_rounds_to_fire, 7);
        EXPECT_LE(c.number_of_rounds_to_fire, 14);
        EXPECT_GE(c.number_of_missiles_to_launch, 2);
        EXPECT_LE(c.number_of_missiles_to_launch, 4);
        // Copied right after the draw, so the counts below are compared with what was drawn at the
        // start.
        const int rounds = c.number_of_rounds_to_fire, series = c.number_of_missiles_to_launch;
        const double open = t0 + c.fire_time + 0.8;

        // The longest run is 4 + 0.8 + 4.8 = 9.6 seconds, at most 57.6 units at speed 6, so the
        // helicopter stays in view from x = -34 to about 24.
        step_seconds(c.fire_time + 0.8f + 4 * 1.2f);
        auto bullets = seen("bullet", t0), rockets = seen("rocket", t0),
             missiles = seen("ka50_missile", t0);
        EXPECT_EQ(int(bullets.size()), programme == 1 ? rounds : 0);
        EXPECT_EQ(int(rockets.size()), programme == 2 ? series : 0);
        EXPECT_EQ(int(missiles.size()), programme == 3 ? series : 0);
        // Picks the one list that should be filled, so the timing checks serve all three
        // programmes.
        const auto& fired = programme == 1 ? bullets : programme == 2 ? rockets : missiles;
        ASSERT_FALSE(fired.empty());
        EXPECT_NEAR(fired[0].time, open, 1.5 / 60);
        // Rockets and missiles share the pause of 1.2 seconds. The much shorter pause of a gun is
        // checked with the Bell.
        if (programme != 1) {
            for (size_t i = 1; i < fired.size(); ++i)
                EXPECT_NEAR(fired[i].time - fired[i - 1].time, 1.2, 1.0 / 60 + 1e-6);
        }
        eng::destroy(h);
        step();
    }
    EXPECT_GT(programmes[1], 0);
    EXPECT_GT(programmes[2], 0);
    EXPECT_GT(programmes[3], 0);
}

TEST_F(Gunships, GunBurstOfTenShotsLastsFourTenthsOfASecondWithEqualPushes) {
    // Frames of a millisecond let the pause of 0.04 seconds show almost exactly. At 60 frames a
    // second each pause would round up to 0.05 and the burst would take longer.
    frame_time = 0.001f;
    GameObject& h = spawn(bell(), {-20, 6});
    step();
    auto& c = *h.get_component<BellAH1GChopper>();
    c.gun_or_rocket = 1;
    c.number_of_rounds_to_fire = 10;
    c.fire_time = 0.2f;
    c.hasFlare = false;
    // The routines begun on entry work with the values drawn there. They are stopped and the burst
    // is started by hand, so that a single attack runs with the numbers set above.
    c.stop_all_routines();
    c.start_routine(c.FireBullets());
    const double t0 = now();
    ASSERT_TRUE(step_until([&] { return !seen("bullet").empty(); }, 2000));
    // The silence after the burst proves something only if the sound was playing now, so the later
    // check depends on this.
    const bool audio = c.gunfire->is_playing();
    // The first case, once a physics step has pushed it: thrown up and forward.
    GameObject* first_case = nullptr;
    // Only the first shot has been fired, so there is just one case to find.
    world().for_each_object([&](GameObject& o) {
        if (o.name() == "BulletCase") first_case = &o;
    });
    ASSERT_TRUE(first_case);
    Ref<GameObject> case_ref(first_case);
    // 25 frames of 0.001 make 0.025 seconds, longer than a fixed physics step, so the push on the
    // case has become a velocity.
    step(25);
    ASSERT_TRUE(case_ref);
    Vec2 thrown = case_ref->get_component<eng::Rigidbody2D>()->velocity();
    EXPECT_GT(thrown.y, 1.0f);
    EXPECT_GT(thrown.x, 0.1f);
    // The smoke starts when the burst is over, so it marks the end of the firing.
    ASSERT_TRUE(step_until([&] { return c.minigun_smoke->is_playing(); }, 2000));
    const double ceased = now();
    auto bullets = seen("bullet");
    ASSERT_EQ(bullets.size(), 10u);
    EXPECT_NEAR(bullets[0].time - t0, 0.2 + 0.8, 0.003);
    // Ten shots with a pause of 0.04 after each, the last included, make 0.4 seconds. The
    // tolerance allows each pause about one frame of rounding.
    EXPECT_NEAR(ceased - bullets[0].time, 0.4, 0.012);
    if (audio) {
        EXPECT_FALSE(c.gunfire->is_playing());  // the loop stops with the burst
    }

    // Each bullet leaves along the muzzle as it then pointed, with the same push of 40.
    step_seconds(0.05f);
    // The short run above gives the last bullet its physics step too; until then its push would
    // not show as velocity.
    for (const Seen& b : bullets) {
        ASSERT_TRUE(b.obj);
        // The rotation was logged at birth, so this is where the muzzle pointed for that shot,
        // although the helicopter has kept turning since.
        Vec3 dir = b.rotation.rotate({1, 0, 0});
        Vec2 v = b.obj->get_component<eng::Rigidbody2D>()->velocity();
        EXPECT_NEAR(v.length(), 40, 0.01);
        EXPECT_NEAR(v.x, dir.x * 40, 0.05);
        EXPECT_NEAR(v.y, dir.y * 40, 0.05);
        EXPECT_LT(dir.y, 0);  // the helicopter is in its dive: the burst goes down
    }
    // One case per shot, half size, thrown up and forward, and cleared away after a while.
    std::vector<GameObject*> cases;
    world().for_each_object([&](GameObject& o) {
        if (o.name() == "BulletCase") cases.push_back(&o);
    });
    ASSERT_EQ(cases.size(), 10u);
    for (GameObject* cs : cases)
        EXPECT_EQ(cs->transform().local_scale(), (Vec3{0.5f, 0.5f, 0.5f}));
    // The cases are not removed by the test; they have to go by themselves within this time.
    step_seconds(2.5f);
    int left = 0;
    world().for_each_object([&](GameObject& o) { left += o.name() == "BulletCase"; });
    EXPECT_EQ(left, 0);
}

TEST_F(Gunships, Ka50SeriesLeaveTheLaunchPointOneAndAHalfApartAndFlyAlongTheirNoses) {
    struct Row {
        const char* what;
        int programme;
    };
    for (const Row& r : {Row{"rocket", 2}, Row{"ka50_missile", 3}}) {
        SCOPED_TRACE(r.what);
        // The log is read without a time limit in this test, so the entries of the first row have
        // to go.
        g_seen.clear();
        GameObject& h = spawn(ka50(), {30, 6});  // from the right: faces and fires left
        step();
        auto& c = *h.get_component<KA50>();
        c.number_of_missiles_to_launch = 4;
        c.fire_time = 0.5f;
        c.stop_all_routines();
        c.start_routine(r.programme == 2 ? c.FireRockets() : c.FireMissiles());
        const double t0 = now();
        // The fourth launch comes at 0.5 + 0.8 + 3 * 1.2 = 4.9 seconds, which leaves 0.2 seconds
        // for it to get under way before its velocity is read.
        step_seconds(0.5f + 0.8f + 3 * 1.2f + 0.2f);
        auto fired = seen(r.what);
        ASSERT_EQ(fired.size(), 4u);
        // An attack must not fire the other munition as well.
        EXPECT_TRUE(seen(r.programme == 2 ? "ka50_missile" : "rocket").empty());
        EXPECT_NEAR(fired[0].time - t0, 1.3, 1.5 / 60);
        for (size_t i = 1; i < fired.size(); ++i)
            EXPECT_NEAR(fired[i].time - fired[i - 1].time, 1.2, 1.0 / 60 + 1e-6);
        for (const Seen& f : fired) {
            ASSERT_TRUE(f.obj);
            // Rockets and missiles fly along their up axis, while a helicopter's nose is its right
            // axis.
            Vec3 nose = f.obj->transform().up();
            EXPECT_LT(nose.x, -0.5f);  // ahead of a left-facing helicopter, and downward
            EXPECT_LT(nose.y, 0);
            // The speed sits in a different component for each kind, so the row decides where to
            // read it.
            float speed = r.programme == 2
                              ? f.obj->get_component<EnemyunGuildedRocket>()->rocket_speed
                              : f.obj->get_component<Mi1Missile>()->missile_speed;
            Vec2 v = f.obj->get_component<eng::Rigidbody2D>()->velocity();
            EXPECT_NEAR(v.x, nose.x * speed, 1e-3);
            EXPECT_NEAR(v.y, nose.y * speed, 1e-3);
        }
        eng::destroy(h);
        // What has been fired does not go with the helicopter and has to be cleared away
        // separately.
        for (const Seen& f : fired) eng::destroy(f.obj.get());
        step();
    }
}

TEST_F(Gunships, KilledDuringItsBurstFiresNoMore) {
    // Frames longer than a shot's pause: the frame of the kill is one in which a shot is due.
    frame_time = 0.05f;
    GameObject& h = spawn(bell(), {-20, 6});
    step();
    auto& c = *h.get_component<BellAH1GChopper>();
    c.number_of_rounds_to_fire = 10;
    c.fire_time = 0.1f;
    c.stop_all_routines();
    c.start_routine(c.FireBullets());
    // Stops inside the burst of ten, so that shots are still due when the kill comes.
    ASSERT_TRUE(step_until([] { return seen("bullet").size() >= 3; }, 600));
    Ref<GameObject> heli(h);
    const size_t before_kill = seen("bullet").size();
    // The box lies on the helicopter itself. The contact comes in the physics step and the
    // routines run later in the same frame, so the burst must notice that its helicopter has been
    // killed, although the object still exists.
    block("Antimissile", xy(h.transform().position()), {1, 1});
    step();
    EXPECT_EQ(seen("bullet").size(), before_kill);
    const size_t at_kill = seen("bullet").size();
    step_seconds(1.0f);
    EXPECT_FALSE(heli);
    EXPECT_EQ(seen("bullet").size(), at_kill);
    EXPECT_EQ(GM::jethit, 1);
    EXPECT_EQ(world().tweens().active_count(), 0u);  // dive and rotors ended with it
}

// ---------------------------------------------------------------- what all three share

struct BellKind {
    using C = BellAH1GChopper;
    static GameObject& make(HelicopterFixture& f);
    // The shared dive test needs one attack that dives; for the gunships that is the rocket run,
    // for the transport its missile launch.
    static eng::Routine attack(C& c) { return c.FireRockets(); }
    static Ref<GameObject> back(C& c) { return c.back_blade; }
    static constexpr const char* census = "BellAH1GChopper";
    // Whether contact with an object tagged NukeExplosion on layer 0 destroys this kind.
    static constexpr bool nuke_kills = true;
    static constexpr bool tail_rotor = true;
};
// This kind has no tail rotor: back() returns an empty Ref, and the rotor test then leaves out
// that half.
struct Ka50Kind {
    using C = KA50;
    static GameObject& make(HelicopterFixture& f);
    static eng::Routine attack(C& c) { return c.FireRockets(); }
    static Ref<GameObject> back(C&) { return nullptr; }
    static constexpr const char* census = "KA50";
    static constexpr bool nuke_kills = true;
    static constexpr bool tail_rotor = false;
};
// The transport outlives a nuclear blast on layer 0, unlike the gunships. On layer 6 it is
// destroyed like the others.
struct Mi1Kind {
    using C = Mi1Chopper;
    static GameObject& make(HelicopterFixture& f);
    static eng::Routine attack(C& c) { return c.FireMissiles(); }
    static Ref<GameObject> back(C& c) { return c.back_blade; }
    static constexpr const char* census = "Mi1Chopper";
    static constexpr bool nuke_kills = false;
    static constexpr bool tail_rotor = true;
};

// Runs each test below once for every kind, which supplies the template, the attack and the
// expected differences. The test bodies derive from a class that depends on the type, so fixture
// members have to be reached through this->.
template <class K>
class EveryHelicopter : public HelicopterFixture {
protected:
    GameObject& make() { return K::make(*this); }
};
GameObject& BellKind::make(HelicopterFixture& f) { return f.bell(); }
GameObject& Ka50Kind::make(HelicopterFixture& f) { return f.ka50(); }
GameObject& Mi1Kind::make(HelicopterFixture& f) { return f.mi1(); }

using Kinds = ::testing::Types<BellKind, Ka50Kind, Mi1Kind>;
TYPED_TEST_SUITE(EveryHelicopter, Kinds);

TYPED_TEST(EveryHelicopter, FacesItsSideOfEntryAndDivesNoseDownThenLevelsOut) {
    using C = typename TypeParam::C;
    GameObject& tmpl = this->make();
    struct Row {
        float x;
        float facing;  // x of the nose
    };
    // The sign of x decides: 30 is right of the centre and faces left, -30 faces right, and 0
    // counts as the left side.
    for (Row r : {Row{30, -1}, Row{-30, 1}, Row{0, 1}}) {
        SCOPED_TRACE("x = " + std::to_string(r.x));
        const int appeared = attackers::Census::appeared_count(TypeParam::census);
        GameObject& h = this->spawn(tmpl, {r.x, 6});
        this->step();
        EXPECT_EQ(attackers::Census::appeared_count(TypeParam::census), appeared + 1);
        Quat q = h.transform().rotation();
        if (r.x > 0) {
            // For a turn of -180 degrees about y the quaternion's y is sin(-90), which is -1, and
            // its other parts are 0.
            EXPECT_NEAR(q.y, -1, 1e-5);  // the half turn about the vertical axis
        } else {
            EXPECT_EQ(q, tmpl.transform().rotation());
        }
        C& c = *h.template get_component<C>();
        // Replaces the drawn values once the first frame is over. The routines are then restarted,
        // so that the attack runs with these and not with the old ones.
        c.fire_time = 0.2f;
        c.dive_angle = 30;
        c.stop_all_routines();
        c.start_routine(TypeParam::attack(c));
        // Half of the 0.2 seconds before the attack, so the flight is still level.
        this->step_seconds(0.1f);
        auto* body = h.template get_component<eng::Rigidbody2D>();
        EXPECT_NEAR(body->velocity().x, r.facing * c.chopper_speed, 1e-3);

        // One second of dive: nose 30 degrees down, on either side; the path follows the nose.
        this->step_seconds(0.1f + 1.0f + 2.0f / 60);
        // The wait above covers the remaining 0.1 seconds of cruise, one second of dive and two
        // frames of slack. The nose should then be at (0.866, -0.5), with x negative when it faces
        // left.
        Vec3 nose = h.transform().right();
        const float cos30 = std::cos(30 * eng::kDeg2Rad), sin30 = 0.5f;
        EXPECT_NEAR(nose.x, r.facing * cos30, 0.02f);
        EXPECT_NEAR(nose.y, -sin30, 0.02f);
        // (set in the frame's update, before the frame's turn of the tween)
        this->step();
        Vec2 v = body->velocity();
        Vec3 now_nose = h.transform().right();
        EXPECT_NEAR(v.x, now_nose.x * c.chopper_speed, 0.02f);
        EXPECT_NEAR(v.y, now_nose.y * c.chopper_speed, 0.02f);

        // Five seconds later it flies level again, facing the same way.
        this->step_seconds(5.1f);
        nose = h.transform().right();
        // The wait above lets the dive and the climb out of it finish. The nose must be back on
        // the side it came in with, not merely level.
        EXPECT_NEAR(nose.x, r.facing, 1e-3);
        EXPECT_NEAR(nose.y, 0, 1e-3);
        eng::destroy(h);
        this->step();
    }
}

TYPED_TEST(EveryHelicopter, RotorsSpinAboutTheirAxesUntilItLeavesTheView) {
    using C = typename TypeParam::C;
    GameObject& h = this->spawn(this->make(), {-30, 6});
    this->step();
    C& c = *h.template get_component<C>();
    ASSERT_TRUE(c.top_blade);
    Ref<GameObject> top = c.top_blade, back = TypeParam::back(c);
    EXPECT_EQ(bool(back), TypeParam::tail_rotor);
    // Collects the largest quaternion part seen in 30 frames. It is the sine of half the angle, so
    // more than 0.9 means a turn past about 128 degrees, which a mere wobble would not reach.
    float top_turned = 0, back_turned = 0;
    for (int i = 0; i < 30; ++i) {
        this->step();
        Quat t = top->transform().local_rotation();
        // A turn about y alone leaves x and z at 0, so any tilt of the rotor would show here.
        EXPECT_NEAR(t.x, 0, 1e-4);  // main rotor: about its vertical axis only
        EXPECT_NEAR(t.z, 0, 1e-4);
        top_turned = std::max(top_turned, std::fabs(t.y));
        if (back) {
            Quat b = back->transform().local_rotation();
            EXPECT_NEAR(b.x, 0, 1e-4);  // tail rotor: in the picture's plane
            EXPECT_NEAR(b.y, 0, 1e-4);
            back_turned = std::max(back_turned, std::fabs(b.z));
        }
    }
    EXPECT_GT(top_turned, 0.9f);
    if (back) {
        EXPECT_GT(back_turned, 0.9f);
    }
    EXPECT_GT(this->world().tweens().active_count(), 0u);

    // Flown out of the view: gone, nothing paid, and no tween left turning its parts.
    Ref<GameObject> heli(h);
    // A negative speed drives it backwards over the left edge at -35.6, which is close to where it
    // came in.
    c.chopper_speed = -30;
    ASSERT_TRUE(this->step_until([&] { return !heli; }, 600));
    // The tweens turn parts of the helicopter, so they have to end when those parts are destroyed.
    EXPECT_EQ(this->world().tweens().active_count(), 0u);
    EXPECT_EQ(GM::jethit, 0);
    EXPECT_EQ(GM::Experience, 0);
    EXPECT_EQ(GM::Cash, 0);
}

TYPED_TEST(EveryHelicopter, KillContactsCountAnAircraftAndPayTheAircraftRow) {
    GameObject& tmpl = this->make();
    struct Row {
        const char* tag;
        int layer;
        bool kills;
    };
    // Some tags destroy a helicopter on layer 0, and layer 6 does so even for an untagged object.
    // The last four rows are things it can touch without harm. The blast on layer 0 is the one row
    // that differs between the kinds.
    const Row rows[] = {
        {"Player_Shell", 0, true}, {"Antimissile", 0, true}, {"SmallExp", 0, true},
        {"EnemySmallExp", 0, true}, {"laser", 0, true},
        {"NukeExplosion", 0, TypeParam::nuke_kills}, {"NukeExplosion", 6, true},
        {"Untagged", 6, true}, {"jet", 0, false}, {"Flare", 0, false},
        {"buildings", 0, false}, {"Ground", 0, false},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(std::string(r.tag) + " layer " + std::to_string(r.layer));
        next_battle();
        g_aircraft_events = g_missile_events = 0;
        // The explosion log and the census run on through the rows, so they are compared with
        // their values from before. The GM counters are expected as plain numbers and therefore
        // have to be reset for each row.
        const size_t booms = seen("explosion").size();
        const int census = attackers::Census::destroyed_count(TypeParam::census);
        GameObject& h = this->spawn(tmpl, {-20, 6});
        this->step();
        Ref<GameObject> heli(h);
        // Over the cabin, clear of anything mounted under it.
        Vec3 at = h.transform().position();
        GameObject& hit = this->block(r.tag, {at.x, at.y + 0.45f}, {1, 0.2f}, r.layer);
        // This step makes the contact; the frame after it removes the destroyed helicopter, so the
        // Ref can be read.
        this->one_physics_step();
        this->step();
        EXPECT_EQ(bool(heli), !r.kills);
        EXPECT_EQ(GM::jethit, r.kills ? 1 : 0);
        EXPECT_EQ(g_aircraft_events, r.kills ? 1 : 0);
        EXPECT_EQ(GM::missilehit + GM::Bombhit + GM::nukehit, 0);
        EXPECT_EQ(g_missile_events + g_other_events, 0);
        // In the USA scene a helicopter pays 1485 XP and 1800 cash. Another scene has other
        // figures, as the test of the rows by scene shows.
        EXPECT_EQ(GM::Experience, r.kills ? 1485 : 0);
        EXPECT_EQ(GM::Cash, r.kills ? 1800 : 0);
        EXPECT_EQ(attackers::Census::destroyed_count(TypeParam::census),
                  census + (r.kills ? 1 : 0));
        auto boom = seen("explosion");
        ASSERT_EQ(boom.size(), booms + (r.kills ? 1 : 0));
        if (r.kills) {
            ASSERT_TRUE(boom.back().obj);
            EXPECT_EQ(boom.back().obj->transform().local_scale(), (Vec3{1.8f, 1.8f, 1}));
            EXPECT_NEAR(boom.back().position.x, at.x, 0.3f);
        }
        eng::destroy(hit);
        // In the harmless rows the helicopter is still there and has to go, or it would be hit in
        // the next row.
        if (heli) eng::destroy(*heli);
        for (const Seen& b : boom) eng::destroy(b.obj.get());
        this->step();
    }
}

// A killed helicopter exists until the end of the frame, so the second box still touches it in the
// same physics step. The two boxes lie apart, on either side of the centre, and only the first
// contact may count and pay.
TYPED_TEST(EveryHelicopter, TwoKillContactsInOneStepCountOnce) {
    GameObject& h = this->spawn(this->make(), {-20, 6});
    this->step();
    Vec3 at = h.transform().position();
    this->block("Player_Shell", {at.x - 0.5f, at.y + 0.45f}, {0.4f, 0.2f});
    this->block("Antimissile", {at.x + 0.5f, at.y + 0.45f}, {0.4f, 0.2f});
    this->one_physics_step();
    this->step();
    EXPECT_EQ(GM::jethit, 1);
    EXPECT_EQ(g_aircraft_events, 1);
    EXPECT_EQ(GM::Cash, 1800);
    EXPECT_EQ(seen("explosion").size(), 1u);
}

// ---------------------------------------------------------------- the transport's missiles

class Mi1Fixture : public HelicopterFixture {
protected:
    // A still transport from the left, its body trimmed to the cabin so a hit on a mounted
    // missile touches only that missile.
    Mi1Chopper& hover(Vec2 at = {-20, 6}) {
        GameObject& tmpl = mi1();
        // Changed on the template before the spawn, so the helicopter has the smaller body from
        // the start.
        tmpl.get_component<eng::BoxCollider2D>()->set_size({4.0f, 0.6f});
        GameObject& h = spawn(tmpl, at);
        step();
        auto& c = *h.get_component<Mi1Chopper>();
        // Set after the first frame, when the speed has been drawn. Standing still keeps the
        // mounted missiles where the hits are aimed.
        c.chopper_speed = 0;
        return c;
    }
    // Replaces the drawn number and time and leaves a single launch run active. The first missile
    // is then due after 0.2 + 0.9 = 1.1 seconds.
    void fire(Mi1Chopper& c, int count) {
        c.number_of_missiles_to_launch = count;
        c.fire_time = 0.2f;
        c.stop_all_routines();
        c.start_routine(c.FireMissiles());
    }
    // Shoots down the mounted missile at this place in the list, touching nothing else.
    void shoot_mounted(Mi1Chopper& c, int index) {
        Vec3 at = c.missile_to_launch[size_t(index)]->transform().position();
        // The shift of half a unit goes right for place 0 and left for place 1, and the box is
        // only 0.2 by 0.1, so the hits for the two places land on different missiles.
        block("Antimissile", {at.x + (index == 0 ? 0.5f : -0.5f), at.y}, {0.2f, 0.1f});
    }
};

TEST_F(Mi1Fixture, MountsTwoMissilesThatRideAtTheirPoints) {
    Mi1Chopper& c = hover();
    // The transport moves again here, since only a moving one shows that the missiles are carried
    // along.
    c.chopper_speed = 4;
    ASSERT_EQ(c.missile_to_launch.size(), 2u);
    EXPECT_GE(c.number_of_missiles_to_launch, 1);
    EXPECT_LE(c.number_of_missiles_to_launch, 2);
    EXPECT_GE(c.chopper_speed, 4);
    step_seconds(1.0f);
    for (size_t i = 0; i < 2; ++i) {
        Mi1Missile* m = c.missile_to_launch[i].get();
        ASSERT_TRUE(m);
        EXPECT_FALSE(m->IsRocketFired);
        // As children of the transport they follow its movement and its turns without any steering
        // of their own.
        EXPECT_EQ(m->transform().parent(), &c.transform());
        Vec3 want = c.launch_point[i]->transform().position();
        EXPECT_NEAR(m->transform().position().x, want.x, 1e-3);
        EXPECT_NEAR(m->transform().position().y, want.y, 1e-3);
        Vec3 nose = m->transform().up();
        EXPECT_NEAR(nose.x, 1, 1e-3);  // pointing along the line of flight
    }
    EXPECT_TRUE(seen("flare").empty());
    EXPECT_EQ(seen("mounted").size(), 2u);
}

TEST_F(Mi1Fixture, LaunchesOneOrTwoFromTheFirstPointOnwards) {
    for (int count : {1, 2}) {
        SCOPED_TRACE(count);
        Mi1Chopper& c = hover();
        Ref<Mi1Chopper> heli(c);
        // Held separately because a launch takes the missile out of the transport's list, after
        // which the list no longer leads to it.
        Ref<Mi1Missile> first = c.missile_to_launch[0], second = c.missile_to_launch[1];
        fire(c, count);
        const double t0 = now();
        ASSERT_TRUE(step_until([&] { return first->IsRocketFired; }, 300));
        // The transport waits 0.9 seconds after fire_time, where the gunships wait 0.8.
        EXPECT_NEAR(now() - t0, 0.2 + 0.9, 1.5 / 60);
        // Detached on launch, so it neither moves with the transport nor goes down with it.
        EXPECT_EQ(first->transform().parent(), nullptr);
        EXPECT_FALSE(second->IsRocketFired);
        // The missile gets its velocity in the frame after it is lit.
        step();
        Vec3 nose = first->transform().up();
        Vec2 v = first->game_object().get_component<eng::Rigidbody2D>()->velocity();
        EXPECT_NEAR(v.x, nose.x * first->missile_speed, 1e-3);
        EXPECT_NEAR(v.y, nose.y * first->missile_speed, 1e-3);
        EXPECT_LT(nose.y, 0);  // launched in the dive
        // The one left on board moves up to the first point.
        Vec3 p0 = c.launch_point[0]->transform().position();
        EXPECT_NEAR(second->transform().position().x, p0.x, 1e-3);
        EXPECT_NEAR(second->transform().position().y, p0.y, 1e-3);

        // The second launch comes 1.5 seconds after the first, so two seconds are enough to see it
        // happen, or not.
        step_seconds(2.0f);
        EXPECT_EQ(second->IsRocketFired, count == 2);
        if (count == 2) {
            EXPECT_TRUE(c.missile_to_launch.empty());
        } else {
            ASSERT_EQ(c.missile_to_launch.size(), 1u);
            EXPECT_EQ(second->transform().parent(), &c.transform());
        }
        // Shot down, it takes what is still mounted with it; what flies, flies on.
        Vec3 at = c.transform().position();
        GameObject& hit = block("laser", {at.x, at.y + 0.2f}, {0.5f, 0.2f});
        one_physics_step();
        step();
        EXPECT_FALSE(heli);
        EXPECT_TRUE(first);
        EXPECT_EQ(bool(second), count == 2);
        eng::destroy(hit);
        eng::destroy(first->game_object());
        if (second) eng::destroy(second->game_object());
        step();
        next_battle();
    }
}

TEST_F(Mi1Fixture, SecondLaunchFollowsOneAndAHalfSecondsAfterTheFirst) {
    Mi1Chopper& c = hover();
    Ref<Mi1Missile> first = c.missile_to_launch[0], second = c.missile_to_launch[1];
    fire(c, 2);
    ASSERT_TRUE(step_until([&] { return first->IsRocketFired; }, 300));
    const double t1 = now();
    ASSERT_TRUE(step_until([&] { return second->IsRocketFired; }, 300));
    // Measured from the frame in which the first was lit, so the pause may be late by one frame at
    // most.
    EXPECT_NEAR(now() - t1, 1.5, 1.0 / 60 + 1e-6);
}

TEST_F(Mi1Fixture, MountedMissileShotDownIsPaidAsAMissileAndPassedOverAtLaunch) {
    struct Row {
        std::vector<int> shot;      // places shot down before the launch
        int count;                  // launches drawn
        std::vector<int> launched;  // which mounted missiles light their motors
    };
    // A place that was shot empty does not use up a launch: with place 0 gone and one launch
    // drawn, the missile from place 1 still goes. With two drawn and one missile left, only that
    // one flies.
    const Row rows[] = {
        {{0}, 1, {1}},
        {{0}, 2, {1}},
        {{1}, 1, {0}},
        {{1}, 2, {0}},
        {{0, 1}, 2, {}},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE("count " + std::to_string(r.count) + ", shot " + std::to_string(r.shot[0]) +
                     (r.shot.size() > 1 ? " and more" : ""));
        next_battle();
        g_missile_events = g_aircraft_events = 0;
        Mi1Chopper& c = hover();
        Ref<Mi1Chopper> heli(c);
        std::vector<Ref<Mi1Missile>> mounted = {c.missile_to_launch[0], c.missile_to_launch[1]};
        std::vector<GameObject*> hits;
        for (int i : r.shot) {
            shoot_mounted(c, i);
            hits.push_back(world().find_with_tag("Antimissile"));
            // Done before the physics step. Player_Shell is a killing tag as well, so the hit
            // still counts.
            hits.back()->set_tag("Player_Shell");  // the next search finds the next one
        }
        one_physics_step();
        step();
        const int shot = int(r.shot.size());
        EXPECT_EQ(GM::missilehit, shot);
        EXPECT_EQ(g_missile_events, shot);
        // Each missile pays 1215 XP and 3000 cash in the USA scene, so two pay 2430 and 6000.
        EXPECT_EQ(GM::Experience, 1215 * shot);
        EXPECT_EQ(GM::Cash, 3000 * shot);
        EXPECT_EQ(GM::jethit, 0);  // the helicopter flies on
        EXPECT_EQ(g_aircraft_events, 0);
        ASSERT_TRUE(heli);
        for (int i : r.shot) EXPECT_FALSE(mounted[size_t(i)]);
        for (GameObject* hit : hits) eng::destroy(hit);

        fire(c, r.count);
        // 3.1 seconds cover both launches, at 1.1 and 2.6 seconds, with half a second to spare.
        step_seconds(0.2f + 0.9f + 1.5f + 0.5f);
        ASSERT_TRUE(heli);
        for (int i = 0; i < 2; ++i) {
            bool want = std::find(r.launched.begin(), r.launched.end(), i) != r.launched.end();
            // A missile that was shot down cannot be asked whether it was lit; for it, the row
            // must not expect a launch.
            if (mounted[size_t(i)]) {
                EXPECT_EQ(mounted[size_t(i)]->IsRocketFired, want) << i;
            } else {
                EXPECT_FALSE(want) << i;
            }
        }
        // The launch run takes out the entries of destroyed missiles along with those it fires.
        EXPECT_TRUE(c.missile_to_launch.empty());
        eng::destroy(heli->game_object());
        for (auto& m : mounted)
            if (m) eng::destroy(m->game_object());
        step();
    }
}

TEST_F(Mi1Fixture, ShotDownTheInstantItLaunchesTheMissileIsNotLit) {
    // The hit and the launch land in one frame: the kill comes first in the physics step, the
    // launch after it in the routines, while the missile is still there until the frame ends.
    frame_time = 0.04f;  // two physics steps a frame; the launch falls clear inside a frame
    Mi1Chopper& c = hover();
    Ref<Mi1Missile> first = c.missile_to_launch[0], second = c.missile_to_launch[1];
    const size_t rotors = world().tweens().active_count();
    fire(c, 1);
    // More tweens than the rotors need means that the dive has begun, and the launch follows 0.9
    // seconds after it.
    ASSERT_TRUE(step_until([&] { return world().tweens().active_count() > rotors; }, 300));
    const double dived = now();
    // Stops one frame short, so that the step below is the one in which the launch falls due.
    ASSERT_TRUE(step_until([&] { return now() + frame_time >= dived + 0.9; }, 300));
    ASSERT_FALSE(first->IsRocketFired);
    shoot_mounted(c, 0);
    step();
    EXPECT_EQ(GM::missilehit, 1);
    EXPECT_FALSE(first);
    ASSERT_TRUE(second);
    // The launch passes over the missile hit in this frame and goes to the next one, so the single
    // launch drawn is not lost.
    EXPECT_TRUE(second->IsRocketFired);
}

// ---------------------------------------------------------------- rockets and missiles

using HelicopterMunitions = HelicopterFixture;

TEST_F(HelicopterMunitions, FlyStraightAlongTheirNosesAndStrikeTheGroundForNothing) {
    GameObject& ka50_missile = *ka50().get_component<KA50>()->missile;
    struct Row {
        const char* what;
        const GameObject* tmpl;
    };
    block("Ground", {0, -19}, {100, 4});  // top at y = -17
    const Row rows[] = {{"rocket", kit_.unguided_rocket.get()}, {"ka50_missile", &ka50_missile}};
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        // A turn of 135 degrees points the up axis at (-0.707, -0.707), down and to the left. From
        // y = 5 it falls 22 units to the ground and drifts as far to the left, still inside the
        // view.
        GameObject& m = world().instantiate(*r.tmpl, {5, 5, 0}, Quat::euler(0, 0, 135));
        Ref<GameObject> ref(m);
        step();
        const Vec3 nose = m.transform().up();
        float speed = m.get_component<EnemyunGuildedRocket>()
                          ? m.get_component<EnemyunGuildedRocket>()->rocket_speed
                          : m.get_component<Mi1Missile>()->missile_speed;
        EXPECT_GT(speed, 0);
        Vec3 last{};
        // `ref` is tested before each use of m, because m no longer refers to a live object once
        // the munition has struck. The 600 frames end the loop should it never land.
        for (int i = 0; i < 600 && ref; ++i) {
            Vec2 v = m.get_component<eng::Rigidbody2D>()->velocity();
            EXPECT_NEAR(v.x, nose.x * speed, 1e-3);
            EXPECT_NEAR(v.y, nose.y * speed, 1e-3);
            last = m.transform().position();
            step();
        }
        ASSERT_FALSE(ref);
        // The last position read is from a frame before the strike, so it may be a little above
        // the ground.
        EXPECT_NEAR(last.y, -17, 1.0f);
        auto boom = seen("small_explosion");
        ASSERT_EQ(boom.size(), 1u);
        EXPECT_NEAR(boom[0].rotation.z_degrees(), 135, 0.01f);  // its own rotation
        EXPECT_EQ(GM::missilehit, 0);
        EXPECT_EQ(GM::Experience + GM::Cash, 0);
        EXPECT_EQ(g_missile_events, 0);
        g_seen.clear();
    }
}

TEST_F(HelicopterMunitions, KillsPayTheirOwnRowsByScene) {
    struct Row {
        const char* scene;
        const char* kind;  // "rocket", "missile" (a launched Mi1Missile), "bell"
        int xp, cash;
    };
    // The scene decides the pay and each kind has figures of its own: a rocket brings 405 XP and
    // 1000 cash in Iran, but 1215 and 3000 in the USA.
    const Row rows[] = {
        {"Iran", "rocket", 405, 1000},   {"Iran", "missile", 405, 6000},
        {"USA", "rocket", 1215, 3000},   {"DPRK", "missile", 2025, 5000},
        {"Rage", "rocket", 405, 1000},   {"Ukraine", "bell", 495, 3600},
        {"China", "bell", 990, 1200},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(std::string(r.scene) + " " + r.kind);
        // Fills the kit with the templates of the new scene, so it has to come before the template
        // is picked below.
        open_scene(r.scene);
        next_battle();
        g_missile_events = g_aircraft_events = 0;
        const std::string kind = r.kind;
        const GameObject* tmpl = kind == "rocket" ? kit_.unguided_rocket.get()
                                 : kind == "bell" ? &bell()
                                 : &scenes::build_ka50_missile_template(world(), kit_);
        const bool aircraft = kind == "bell";
        // Turned by -90 degrees, a munition's up axis points to the right, so it flies level. A
        // helicopter's nose is already its right axis and needs no turn.
        GameObject& m = world().instantiate(*tmpl, {-10, 5, 0},
                                            aircraft ? Quat{} : Quat::euler(0, 0, -90));
        step();
        block("SmallExp", xy(m.transform().position()), {0.6f, 0.6f});
        one_physics_step();
        step();
        EXPECT_EQ(GM::Experience, r.xp);
        EXPECT_EQ(GM::Cash, r.cash);
        EXPECT_EQ(GM::missilehit, aircraft ? 0 : 1);
        EXPECT_EQ(GM::jethit, aircraft ? 1 : 0);
        EXPECT_EQ(g_missile_events, aircraft ? 0 : 1);
        EXPECT_EQ(g_aircraft_events, aircraft ? 1 : 0);
        EXPECT_EQ(seen(aircraft ? "explosion" : "small_explosion").size(), 1u);
        g_seen.clear();
    }
}

TEST_F(HelicopterMunitions, LeaveTheViewForNothing) {
    // Flies to the right from x = 30, with 5.6 units to go to the edge of the view.
    GameObject& m = world().instantiate(*kit_.unguided_rocket, {30, 5, 0}, Quat::euler(0, 0, -90));
    Ref<GameObject> ref(m);
    ASSERT_TRUE(step_until([&] { return !ref; }, 300));
    EXPECT_EQ(GM::missilehit, 0);
    EXPECT_EQ(GM::Experience + GM::Cash, 0);
    EXPECT_TRUE(seen("small_explosion").empty());
}

TEST_F(HelicopterMunitions, BuilderWiresEachHelicopterToItsParts) {
    GameObject& b = bell();
    GameObject& k = ka50();
    GameObject& m = mi1();
    auto* bc = b.get_component<BellAH1GChopper>();
    // The same unguided rocket template sits in a field called missile on the Bell and in one
    // called rocket on the KA50.
    EXPECT_EQ(bc->missile, kit_.unguided_rocket);
    EXPECT_EQ(bc->bullet, kit_.enemy_bullet);
    EXPECT_EQ(bc->flare, kit_.flare);
    EXPECT_TRUE(bc->hasFlare && bc->gunfire && bc->minigun_flame && bc->minigun_smoke &&
                bc->launch_point && bc->bullet_point && bc->case_ejector_point &&
                bc->flarePoint && bc->bullet_case && bc->back_blade);
    auto* kc = k.get_component<KA50>();
    EXPECT_EQ(kc->rocket, kit_.unguided_rocket);
    ASSERT_TRUE(kc->missile);
    // The KA50's missile counts as fired from the start and flies as soon as it appears. The
    // transport's starts unfired and rides along until its launch.
    EXPECT_TRUE(kc->missile->get_component<Mi1Missile>()->IsRocketFired);
    auto* mc = m.get_component<Mi1Chopper>();
    ASSERT_TRUE(mc->missile);
    EXPECT_FALSE(mc->missile->get_component<Mi1Missile>()->IsRocketFired);
    EXPECT_TRUE(mc->launch_point[0] && mc->launch_point[1]);
    for (GameObject* t : {&b, &k, &m}) {
        EXPECT_EQ(t->tag(), "jet");
        // The bodies are kinematic, so gravity and collisions do not move them; they keep the
        // velocity their scripts set.
        EXPECT_TRUE(t->get_component<eng::Rigidbody2D>()->is_kinematic());
    }
    // Without rockets in the kit, a gunship brings its own.
    scenes::AirKit bare = kit_;
    // Cleared in a copy, so the fixture's own kit keeps its rocket.
    bare.unguided_rocket = nullptr;
    GameObject& own = scenes::build_bell_ah1g_template(world(), bare);
    const GameObject* own_rocket = own.get_component<BellAH1GChopper>()->missile.get();
    ASSERT_TRUE(own_rocket);
    EXPECT_TRUE(own_rocket->get_component<EnemyunGuildedRocket>());
}

}  // namespace
