// Propeller fighters and enemy bullets: drawn values, facing by the side of entry, the dive and
// the burst, kills, leaving the view, and what stops a bullet (buildings count it).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <type_traits>
#include <vector>

#include "battle/attackers/census.h"
#include "battle/attackers/enemy_bullet.h"
#include "battle/attackers/luftwaffe.h"
#include "battle/attackers/spit_fire.h"
#include "battle/city/buildings.h"
#include "battle/director/gm.h"
#include "battle/events/event_manager.h"
#include "engine/core/audio_source.h"
#include "engine/core/camera.h"
#include "engine/core/particles.h"
#include "engine/core/physics2d.h"
#include "engine/core/tween.h"
#include "engine/core/world.h"
#include "scenes/templates/fighters.h"
#include "tests/battle/battle_rows.h"
#include "tests/fixtures/headless.h"

namespace {

using eng::GameObject;
using eng::Vec2;
using eng::Vec3;

constexpr int kTestScene = 912;

// A fighter shot down must raise the missile jet event. The missile, bomber and nuclear bomber
// events share the second counter, which has to stay at 0.
int g_missile_jet_events = 0, g_other_events = 0;
void on_missile_jet() { ++g_missile_jet_events; }
void on_other() { ++g_other_events; }

// Each round as it woke: when, and where it was headed.
struct Shot {
    // The Ref turns empty when the round is destroyed. Time and tag are copied, so they can still
    // be checked for rounds that are gone.
    double time;
    eng::Ref<GameObject> round;
    std::string tag;
};
std::vector<Shot> g_shots;
class ShotClock : public eng::Component {
public:
    void awake() override {
        g_shots.push_back({eng::World::current().time(), game_object(), game_object().tag()});
    }
};
// Game time of the last explosion left by a fighter shot down.
double g_kill_time = -1;
// Sits on the explosion template, so the copy that a kill leaves behind stamps the time as it
// wakes.
class KillClock : public eng::Component {
public:
    void awake() override { g_kill_time = eng::World::current().time(); }
};
// Each bullet hit effect as it woke: where, and turned how.
std::vector<eng::Quat> g_hit_rot;
// Filled together with g_hit_rot, one entry each per effect, so the same index in both belongs to
// the same hit.
std::vector<Vec3> g_hit_pos;
class HitClock : public eng::Component {
public:
    void awake() override {
        g_hit_rot.push_back(transform().rotation());
        g_hit_pos.push_back(transform().position());
    }
};
// The scale of each ejected case at its first frame.
std::vector<Vec3> g_cases;
// Reads the scale in start and not in awake, which leaves the fighter time to set it after
// creating the case.
class CaseClock : public eng::Component {
public:
    void start() override { g_cases.push_back(transform().local_scale()); }
};

// Expected values for each fighter, picked at compile time. The general template has no body, so
// using the checks with a type that has no entry fails to compile.
template <class F>
struct Ranges;
template <>
struct Ranges<Luftwaffe> {
    // Each pair is lowest and highest, both allowed. The name below is also the key under which
    // the census counts this fighter.
    static constexpr float speed[2] = {5, 6}, fire[2] = {2, 5};
    static constexpr int rounds[2] = {10, 20};
    static constexpr const char* name = "Luftwaffe";
};
template <>
struct Ranges<SpitFire> {
    static constexpr float speed[2] = {6, 7}, fire[2] = {1, 6};
    static constexpr int rounds[2] = {20, 30};
    static constexpr const char* name = "SpitFire";
};

class FightersTest : public testing_support::HeadlessTest {
protected:
    void SetUp() override {
        HeadlessTest::SetUp();
        play_level_one();
        g_missile_jet_events = g_other_events = 0;
        g_shots.clear();
        g_cases.clear();
        g_hit_rot.clear();
        g_hit_pos.clear();
        // The scene builds nothing itself, so what the tests meet is what the fixture and the
        // tests put there.
        world().scenes().add(kTestScene, "USA", [](eng::World&) {});
        ASSERT_TRUE(world().load_scene_now(kTestScene));
        GameObject& cam = world().create("Main Camera");
        cam.set_tag("MainCamera");
        cam.add_component<eng::Camera>().orthographic_size = 20;  // x -35.6..35.6, y -20..20

        auto& hub = world().create("EventManager").add_component<EventManager>();
        hub.MissileJet_Destoyed_Event.add(&on_missile_jet);
        hub.Missile_Destoyed_Event.add(&on_other);
        hub.Bomber_Destoyed_Event.add(&on_other);
        hub.NukeBomber_Destoyed_Event.add(&on_other);

        // The explosion and the bullet go into the kit before the fighter templates are built from
        // it further down.
        kit_.explosion = &world().create_template("PlaneBoom");
        kit_.explosion->set_tag("PlaneBoom");
        kit_.explosion->add_component<KillClock>();
        g_kill_time = -1;
        bullet_ = &scenes::build_enemy_bullet_template(world());
        // A component added to a template is carried by its copies. That is how the tests follow
        // rounds, effects and cases that they do not spawn themselves.
        bullet_->add_component<ShotClock>();
        bullet_->get_component<EnemyBullet>()->bullet_hit_effect->add_component<HitClock>();
        kit_.enemy_bullet = bullet_;
        luftwaffe_ = &scenes::build_luftwaffe_template(world(), kit_);
        spitfire_ = &scenes::build_spitfire_template(world(), kit_);
        luftwaffe_->get_component<Luftwaffe>()->bullet_case->add_component<CaseClock>();
        spitfire_->get_component<SpitFire>()->bullet_case->add_component<CaseClock>();
    }

    template <class F>
    F& spawn(float x, float y = 5) {
        GameObject& t = std::is_same_v<F, Luftwaffe> ? *luftwaffe_ : *spitfire_;
        // Takes the template's own rotation for either side of entry, so any turn seen afterwards
        // is the fighter's doing.
        GameObject& o = world().instantiate(t, {x, y, 0}, t.transform().rotation());
        return *o.get_component<F>();
    }
    // A box without a rigidbody that stays where it is put; its tag and layer decide how fighters
    // and bullets react to it.
    GameObject& block(const char* tag, Vec2 at, Vec2 size, int layer = 0) {
        GameObject& o = world().create(tag);
        o.set_tag(tag);
        o.set_layer(layer);
        o.transform().set_position(at);
        o.add_component<eng::BoxCollider2D>().set_size(size);
        return o;
    }
    // Starts unrotated. A zero impulse leaves the bullet hanging at its place, apart from gravity.
    GameObject& shoot_bullet(Vec2 at, Vec2 impulse) {
        GameObject& b = world().instantiate(*bullet_, {at.x, at.y, 0}, eng::Quat::identity());
        b.get_component<eng::Rigidbody2D>()->add_force(impulse, eng::ForceMode::Impulse);
        return b;
    }
    size_t count(const char* tag) { return world().find_all_with_tag(tag).size(); }
    // One frame exactly as long as the fixed step, so physics advances by one step.
    void one_physics_step() { world().step_frame(eng::Time::kFixedDelta); }
    // A new collider placed on a fast mover is reported a physics step late at worst.
    void touch_steps() {
        one_physics_step();
        one_physics_step();
    }
    size_t named(const char* name) {
        size_t n = 0;
        world().for_each_object([&](GameObject& o) { n += o.name() == name; });
        return n;
    }
    // The nose's angle above (positive) or below the horizon, whichever way it faces.
    static float pitch(const GameObject& o) {
        // The absolute x folds a fighter facing left onto one facing right: a nose along (-0.87,
        // -0.5) gives atan2(-0.5, 0.87), or -30 degrees, just as (0.87, -0.5) does.
        Vec3 r = o.transform().right();
        return std::atan2(r.y, std::fabs(r.x)) * 180 / 3.14159265f;
    }

    // Spawns 30 fighters one after another and holds their drawn values against the table. The
    // dive range of 20 to 40 is shared by both types and so is written out here.
    template <class F>
    void check_draws() {
        using R = Ranges<F>;
        SCOPED_TRACE(R::name);
        std::vector<int> rounds;
        for (int i = 0; i < 30; ++i) {
            F& f = spawn<F>(-20);
            step();
            EXPECT_GE(f.aircraft_speed, R::speed[0]);
            EXPECT_LE(f.aircraft_speed, R::speed[1]);
            EXPECT_GE(f.dive_angle, 20);
            EXPECT_LE(f.dive_angle, 40);
            EXPECT_GE(f.fire_time, R::fire[0]);
            EXPECT_LE(f.fire_time, R::fire[1]);
            EXPECT_GE(f.number_of_rounds_to_fire, R::rounds[0]);
            EXPECT_LE(f.number_of_rounds_to_fire, R::rounds[1]);
            rounds.push_back(f.number_of_rounds_to_fire);
            eng::destroy(f.game_object());
        }
        // Staying in range would also pass for a constant, so at least two of the 30 draws must
        // differ.
        EXPECT_LT(*std::min_element(rounds.begin(), rounds.end()),
                  *std::max_element(rounds.begin(), rounds.end()));
        EXPECT_EQ(attackers::Census::appeared_count(R::name), 30);
    }

    template <class F>
    void check_facing() {
        SCOPED_TRACE(Ranges<F>::name);
        for (float x : {40.0f, -40.0f}) {
            SCOPED_TRACE(x);
            // The rotation is read before any step, so the fighter has to turn to its side while
            // it is being spawned.
            F& f = spawn<F>(x);
            const eng::Transform& t = f.transform();
            // From the right: the half turn about the vertical axis (quaternion y = -1).
            EXPECT_NEAR(t.rotation().y, x > 0 ? -1 : 0, 1e-6);
            step(2);
            Vec2 v = f.game_object().template get_component<eng::Rigidbody2D>()->velocity();
            EXPECT_NEAR(v.x, (x > 0 ? -1 : 1) * f.aircraft_speed, 1e-3);
            EXPECT_NEAR(v.y, 0, 1e-3);
            float x0 = t.position().x;
            step_seconds(0.5f);
            // Half a second at speed 5 is 2.5 units, to the left when it came from the right. This
            // checks that the position follows the velocity.
            EXPECT_NEAR(t.position().x - x0, (x > 0 ? -0.5f : 0.5f) * f.aircraft_speed, 0.2f);
            eng::destroy(f.game_object());
            step();
        }
    }

    // One attack run, watched frame by frame.
    template <class F>
    void check_attack_run(float x, int rounds) {
        SCOPED_TRACE(std::string(Ranges<F>::name) + (x > 0 ? " from the right" : " from the left"));
        g_shots.clear();
        g_cases.clear();
        // Frames of 5 ms let the times below be checked to 0.011 s, about two frames. The usual
        // 1/60 s is put back at the end for the tests that count in frames.
        frame_time = 0.005f;
        F& f = spawn<F>(x, 8);
        eng::Ref<F> ref(f);
        step();
        // Taken after the first step, when the values are drawn. All times below, fire_time
        // included, count from here.
        const double t0 = world().time();
        auto now = [&] { return world().time() - t0; };
        f.number_of_rounds_to_fire = rounds;  // read when the burst begins
        // The longest watch is 6 + 6.3 = 12.3 s, which is about 31 units at this speed, from x =
        // 30 to about the middle. At a drawn speed of 7 it would be 86 units, wider than the whole
        // view, and the fighter would be removed on leaving it.
        f.aircraft_speed = 2.5f;              // read every frame: stays in view throughout
        const float fire_time = f.fire_time;
        const float dive = f.dive_angle;
        eng::AudioSource* gun = f.gunfire.get();
        eng::ParticleSystem* smoke = f.minigun_smoke.get();
        ASSERT_TRUE(gun && smoke);

        // -1 stands for "has not happened"; the loop fills each in at the first frame that shows
        // the change.
        double sound_on = -1, sound_off = -1, smoke_on = -1;
        // 99 is out of reach for a pitch, so the check below fails if the moment is never sampled.
        float lowest = 0, pitch_at_dive_end = 99;
        std::vector<Vec2> round_velocity;
        size_t checked = 0;
        // Long enough for both ends: the longest burst is over 0.8 + 30 x 0.04 = 2 s after
        // fire_time, and the fighter is level after 6 s.
        while (now() < fire_time + 6.3) {
            step();
            // Comes before f is used again, since f refers to nothing once the fighter is
            // destroyed.
            ASSERT_TRUE(ref);
            const double t = now();
            if (gun->is_playing() && sound_on < 0) sound_on = t;
            if (!gun->is_playing() && sound_on >= 0 && sound_off < 0) sound_off = t;
            if (smoke->is_playing() && smoke_on < 0) smoke_on = t;
            lowest = std::min(lowest, pitch(f.game_object()));
            // Frames are 0.005 s apart, so one lies within 0.0025 s of the moment and the window
            // of 0.003 s cannot miss it.
            if (std::fabs(t - (fire_time + 1)) < 0.003) pitch_at_dive_end = pitch(f.game_object());
            if (t < fire_time - 0.01) {
                EXPECT_NEAR(pitch(f.game_object()), 0, 1e-3) << "cruise";
            }
            // Every round leaves along the muzzle's right with the same push.
            for (; checked < g_shots.size(); ++checked) {
                GameObject* r = g_shots[checked].round.get();
                // A round already gone is skipped for good, while the break below keeps checked
                // where it is, so a round that has not moved yet is looked at again next frame.
                if (!r) continue;
                Vec2 v = r->template get_component<eng::Rigidbody2D>()->velocity();
                if (v.sqr_length() == 0) break;  // no physics step yet
                Vec3 dir = r->transform().right();
                EXPECT_NEAR(v.x, dir.x * 40, 0.2f);
                EXPECT_NEAR(v.y, dir.y * 40, 0.2f);
                round_velocity.push_back(v);
            }
        }
        // The lowest pitch of the whole run equals the drawn angle, so the dive does not
        // overshoot; the next check shows that it is reached 1 s after fire_time.
        EXPECT_NEAR(lowest, -dive, 0.5f);
        EXPECT_NEAR(pitch_at_dive_end, -dive, 0.5f);
        EXPECT_NEAR(pitch(f.game_object()), 0, 0.2f) << "level again 6 s after the dive began";

        // Stops the run on a wrong count, because front() and back() below need at least one shot.
        ASSERT_EQ(int(g_shots.size()), rounds);
        EXPECT_EQ(int(g_cases.size()), rounds);
        for (Vec3 scale : g_cases) EXPECT_EQ(scale, (Vec3{0.5f, 0.5f, 0.5f}));
        EXPECT_EQ(named("BulletCase"), 0u) << "cases are removed by their timer";
        if (rounds > 0) {
            EXPECT_NEAR(g_shots.front().time - t0, fire_time + 0.8, 0.011);
            // 0.04 s apart: the whole burst lasts rounds x 0.04 s.
            EXPECT_NEAR(g_shots.back().time - g_shots.front().time, (rounds - 1) * 0.04, 0.011);
            EXPECT_NEAR(sound_on, fire_time + 0.8, 0.011);
            // One interval longer than the span between first and last round: for 30 rounds the
            // shots span 29 x 0.04 = 1.16 s, and the gun sounds for 1.2 s.
            EXPECT_NEAR(sound_off - sound_on, rounds * 0.04, 0.011);
            for (Vec2 v : round_velocity) EXPECT_EQ(v.x < 0, x > 0) << "fired ahead";
            for (const Shot& s : g_shots) EXPECT_EQ(s.tag, "EnemyBullet");
        } else {
            EXPECT_LT(sound_on, 0) << "an empty burst never starts the gun";
        }
        // The smoke starts when the burst is over: 2 s after fire_time for 30 rounds, 1.2 s for
        // 10, and 0.8 s for an empty burst.
        EXPECT_NEAR(smoke_on, fire_time + 0.8 + rounds * 0.04, 0.011);
        eng::destroy(f.game_object());
        for (const Shot& s : g_shots) eng::destroy(s.round.get());
        step();
        frame_time = 1.0f / 60;
    }

    // Flies a new fighter into one box per row and keeps a running total of kills, so a harmless
    // contact that counted as a kill would fail its own row.
    template <class F>
    void check_kill_contacts() {
        SCOPED_TRACE(Ranges<F>::name);
        struct Row {
            const char* tag;
            int layer;
            bool kills;
        };
        // Seven rows kill: six by tag, and the untagged box by its layer 6 alone. The other five
        // let the fighter pass.
        const Row rows[] = {{"Player_Shell", 0, true}, {"Antimissile", 0, true},
                            {"SmallExp", 0, true},     {"EnemySmallExp", 0, true},
                            {"laser", 0, true},        {"NukeExplosion", 0, true},
                            {"Untagged", 6, true},     {"buildings", 0, false},
                            {"Ground", 0, false},      {"missile", 0, false},
                            {"EnemyBullet", 0, false}, {"Flare", 0, false}};
        // Also subtracted from the event counter below. That works because every kill raises both
        // by one: when the second type starts, each stands at 7.
        int before = GM::jethit;
        int kills = 0;
        for (const Row& r : rows) {
            SCOPED_TRACE(r.tag);
            F& f = spawn<F>(30);  // from the right: flies left
            eng::Ref<F> ref(f);
            step(2);
            eng::Quat rot = f.transform().rotation();
            // In its path, so it flies into it.
            Vec3 start = f.transform().position();
            // The box reaches from 2 to 3 units ahead of the fighter, at its own height.
            GameObject& o = block(r.tag, {start.x - 2.5f, start.y}, {1, 1}, r.layer);
            Vec3 at{};
            step_until(
                [&] {
                    // Copied on every frame while the fighter exists, since its last position
                    // cannot be read after the hit. At 4 units it is clear of the box; the slowest
                    // fighter, at speed 5, needs 0.8 s of the 1.5 s allowed.
                    if (ref) at = ref->transform().position();
                    return !ref || at.x < start.x - 4;  // passed through
                },
                90);
            kills += r.kills;
            EXPECT_EQ(bool(ref), !r.kills);
            EXPECT_EQ(GM::jethit - before, kills);
            EXPECT_EQ(g_missile_jet_events - before, kills);
            if (r.kills) {
                // Explosions of earlier rows may still be around, so the last one in the list is
                // taken.
                const eng::Transform& boom =
                    world().find_all_with_tag("PlaneBoom").back()->transform();
                EXPECT_NEAR(boom.position().x, at.x, 0.3f);
                EXPECT_LT(eng::Quat::angle_between(boom.rotation(), rot), 0.1f);
                EXPECT_EQ(boom.local_scale(), (Vec3{1.8f, 1.8f, 1}));
            }
            if (ref) eng::destroy(ref->game_object());
            eng::destroy(o);
            step();
        }
        // The five survivors were removed by the test itself, and the census must not count those
        // as destroyed.
        EXPECT_EQ(attackers::Census::destroyed_count(Ranges<F>::name), kills);
    }

    scenes::AirKit kit_;
    GameObject* bullet_ = nullptr;
    GameObject* luftwaffe_ = nullptr;
    GameObject* spitfire_ = nullptr;
};

// --- the fighters ----------------------------------------------------------------------------

TEST_F(FightersTest, DrawTheirValuesFromTheirOwnRanges) {
    check_draws<Luftwaffe>();
    check_draws<SpitFire>();
}

TEST_F(FightersTest, FaceAndFlyByTheirSideOfEntry) {
    check_facing<Luftwaffe>();
    check_facing<SpitFire>();
}

TEST_F(FightersTest, DiveAndFireOneBurstWhileLevellingOut) {
    check_attack_run<SpitFire>(-30, 30);  // 1.2 s of fire
    check_attack_run<Luftwaffe>(30, 10);  // 0.4 s
    check_attack_run<Luftwaffe>(-30, 0);  // nothing to fire: only the smoke
}

TEST_F(FightersTest, EveryKillContactBringsThemDownAndPays) {
    check_kill_contacts<Luftwaffe>();
    check_kill_contacts<SpitFire>();
    // 7 killing rows for each of 2 fighter types make 14 payments.
    EXPECT_EQ(GM::Experience, 1485 * 14);
    EXPECT_EQ(GM::Cash, 1800 * 14);
    EXPECT_EQ(GM::missilehit + GM::Bombhit + GM::nukehit, 0);
    EXPECT_EQ(g_other_events, 0);
}

TEST_F(FightersTest, AFighterShotDownDuringItsBurstStopsFiringAtOnce) {
    // Hit at different moments of the burst, so some hits land in a frame where a round is due.
    for (size_t hit_after = 3; hit_after < 9; ++hit_after) {
        SCOPED_TRACE(hit_after);
        g_shots.clear();
        SpitFire& f = spawn<SpitFire>(-20, 8);
        eng::Ref<SpitFire> ref(f);
        step();
        f.number_of_rounds_to_fire = 30;
        // 8 s cover the latest case: a fire_time of 6 s, 0.8 s to the first round and 7 x 0.04 s
        // to the eighth, about 7.1 s in all.
        ASSERT_TRUE(step_until([&] { return g_shots.size() >= hit_after; }, 60 * 8));
        EXPECT_TRUE(f.gunfire->is_playing());
        // Measured along the nose and not along x, because the fighter is pitched down while it
        // fires.
        Vec3 ahead = f.transform().position() + f.transform().right() * 3;
        GameObject& shell = block("Player_Shell", {ahead.x, ahead.y}, {1.5f, 1.5f});  // in its path
        ASSERT_TRUE(step_until([&] { return !ref; }, 30));
        size_t fired = g_shots.size();
        EXPECT_LT(fired, 30u);
        // Equal times are allowed: a round may leave in the very frame of the hit, but none later.
        for (const Shot& shot : g_shots)
            EXPECT_LE(shot.time, g_kill_time) << "a round after the hit";
        // Twelve more rounds would fall due in this half second if the burst went on.
        step_seconds(0.5f);
        EXPECT_EQ(g_shots.size(), fired);
        EXPECT_EQ(world().tweens().active_count(), 0u) << "propeller and dive stopped";
        eng::destroy(shell);
        for (const Shot& shot : g_shots) eng::destroy(shot.round.get());
        step();
    }
    // One kill for each pass, with the hit after 3 to 8 rounds.
    EXPECT_EQ(GM::jethit, 6);
}

TEST_F(FightersTest, PropellerTurnsHalfATurnAboutItsAxisEveryFifthOfASecond) {
    // Half a turn in 0.2 s is 900 degrees a second, or 1.8 degrees per frame here. Being a frame
    // off shifts the vector by about 0.03, within the 0.08 allowed; at 1/60 s it would be 15
    // degrees.
    frame_time = 0.002f;
    Luftwaffe& f = spawn<Luftwaffe>(-20);
    step();
    GameObject* blade = f.front_blade.get();
    ASSERT_TRUE(blade);
    ASSERT_EQ(blade->transform().parent(), &f.transform());
    // Compares where the blade's up points instead of an angle, which would jump on passing a full
    // turn.
    auto blade_up = [&] { return blade->transform().local_rotation().rotate({0, 1, 0}); };
    const double t0 = world().time();
    struct Row {
        double at;
        Vec3 up;  // about local x: up turns through the depth axis
    };
    // A quarter turn every 0.1 s: down at 0.2, up again at 0.4, and down at 1.0 after two and a
    // half turns.
    const Row rows[] = {{0.1, {0, 0, 1}}, {0.2, {0, -1, 0}}, {0.3, {0, 0, -1}}, {0.4, {0, 1, 0}},
                        {0.5, {0, 0, 1}}, {1.0, {0, -1, 0}}};
    for (const Row& r : rows) {
        while (world().time() - t0 < r.at - 1e-6) step();
        SCOPED_TRACE(r.at);
        Vec3 up = blade_up();
        EXPECT_NEAR(up.x, r.up.x, 0.08f);
        EXPECT_NEAR(up.y, r.up.y, 0.08f);
        // The sign of z is left out, so either direction of spin passes.
        EXPECT_NEAR(std::fabs(up.z), std::fabs(r.up.z), 0.08f);
    }
}

TEST_F(FightersTest, LeavingTheViewRemovesAFighterOnceSeen) {
    Luftwaffe& f = spawn<Luftwaffe>(40, 5);  // outside the view
    eng::Ref<Luftwaffe> ref(f);
    // In 0.2 s it flies at most 1.2 units, from 40 to 38.8, still outside the edge at 35.6. After
    // 1.7 s in all, even at speed 5, it is at 31.5 and has been seen.
    step_seconds(0.2f);
    ASSERT_TRUE(ref) << "not seen yet";
    step_seconds(1.5f);  // flown in
    ASSERT_TRUE(ref);
    // Twice the half height of the view, so it is out of sight at once, without any contact.
    ref->transform().set_position(Vec2{0, 40});
    step(2);
    EXPECT_FALSE(ref);
    EXPECT_EQ(world().tweens().active_count(), 0u);
    // Flying out is no kill: nothing is counted and nothing is paid.
    EXPECT_EQ(GM::jethit, 0);
    EXPECT_EQ(GM::Experience + GM::Cash, 0);
}

// --- the enemy bullet ------------------------------------------------------------------------

TEST_F(FightersTest, BulletStopsOnTheCityPlayerRoundsAndNuclearBlastsOnly) {
    // Set on the template before the copies are made, so the bullets hang still until a box is
    // placed on them. SetUp builds a new template for each test, so the others keep their gravity.
    bullet_->get_component<eng::Rigidbody2D>()->set_gravity_scale(0);
    struct Row {
        const char* tag;
        int layer;
        bool stops;
    };
    const Row rows[] = {{"buildings", 0, true},    {"Ground", 0, true},
                        {"Player_Shell", 0, true}, {"NukeExplosion", 0, true},
                        {"laser", 0, false},       {"Antimissile", 0, false},
                        {"SmallExp", 0, false},    {"EnemySmallExp", 0, false},
                        {"Untagged", 6, false},    {"missile", 0, false}};
    size_t stopped = 0;
    for (const Row& r : rows) {
        SCOPED_TRACE(r.tag);
        GameObject& b = shoot_bullet({0, 0}, {0, 0});
        eng::Ref<GameObject> ref(b);
        // A tilt of 25 degrees tells an effect that takes over the bullet's rotation from one left
        // unrotated.
        b.transform().set_euler({0, 0, 25});
        step();
        GameObject& o = block(r.tag, {0, 0}, {1, 1}, r.layer);
        touch_steps();
        stopped += r.stops;
        EXPECT_EQ(bool(ref), !r.stops);
        // Must hold before back() is read below, so that the entry checked belongs to this row and
        // not to an earlier hit.
        ASSERT_EQ(g_hit_pos.size(), stopped);
        if (r.stops) {
            EXPECT_NEAR(g_hit_rot.back().z_degrees(), 25, 0.1f) << "the bullet's rotation";
            EXPECT_NEAR(g_hit_pos.back().x, 0, 0.1f);
        }
        if (ref) eng::destroy(ref.get());
        eng::destroy(o);
        step();
    }
    // Stopping a bullet, even with a player's shell, counts as no kill, pays nothing and raises
    // none of the events listened to.
    EXPECT_EQ(GM::missilehit + GM::jethit + GM::Bombhit + GM::nukehit, 0);
    EXPECT_EQ(GM::Experience + GM::Cash, 0);
    EXPECT_EQ(g_missile_jet_events + g_other_events, 0);
    // The hit effect removes itself.
    step_seconds(0.5f);
    EXPECT_EQ(named("BulletHit"), 0u);
}

TEST_F(FightersTest, BuildingsCountTheBulletsThatStrikeThemAndFallToTheFifth) {
    // A static count, set to 0 so the fall of this one house reads as 1.
    GM::lostInfra = 0;
    GameObject& house = block("buildings", {0, -14}, {3, 6});
    auto& b = house.add_component<buildings>();  // no shield child: falls to a destructive hit
    eng::Ref<GameObject> house_ref(house);
    step();
    for (int i = 1; i <= 5; ++i) {
        SCOPED_TRACE(i);
        // Aimed at the middle of a house 6 units high, y -17 to -11, so a bullet that drops a
        // little on its way still hits.
        eng::Ref<GameObject> round(shoot_bullet({-10, -14}, {40, 0}));
        step_until([&] { return !round; }, 120);
        EXPECT_FALSE(round) << "gone with its hit effect";
        step();
        // After the fifth hit the house is gone and b with it, so the count is read for the first
        // four hits only.
        if (i < 5) {
            ASSERT_TRUE(house_ref);
            EXPECT_EQ(b.bullet_hit_count, i);
            EXPECT_EQ(GM::lostInfra, 0);
        }
    }
    EXPECT_FALSE(house_ref);
    EXPECT_EQ(GM::lostInfra, 1);
    EXPECT_EQ(GM::missilehit + GM::Experience + GM::Cash, 0);
}

TEST_F(FightersTest, BulletLeavingTheViewIsRemoved) {
    eng::Ref<GameObject> round(shoot_bullet({30, 0}, {40, 0}));
    step_seconds(0.1f);
    // Still inside the edge at 35.6 after 0.1 s, so its removal later comes from leaving the view
    // and not from the shot itself.
    ASSERT_TRUE(round);
    step_seconds(0.5f);
    EXPECT_FALSE(round);
    EXPECT_EQ(named("BulletHit"), 0u);
}

}  // namespace
