// Drones: what they draw at creation, facing by side of entry, the kamikaze dive, releasing
// their munitions, impacts, kills and leaving the view. Built from the battle's drone templates.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "battle/attackers/census.h"
#include "battle/attackers/drone.h"
#include "battle/city/buildings.h"
#include "battle/director/gm.h"
#include "battle/events/event_manager.h"
#include "engine/core/camera.h"
#include "engine/core/physics2d.h"
#include "engine/core/sprite_renderer.h"
#include "engine/core/tween.h"
#include "engine/core/world.h"
#include "scenes/templates/air_kit.h"
#include "scenes/templates/drones.h"
#include "tests/battle/battle_rows.h"
#include "tests/fixtures/headless.h"

namespace {

using eng::GameObject;
using eng::Quat;
using eng::Ref;
using eng::Vec2;
using eng::Vec3;

// Runs on across all tests in the process, so open_scene never adds a scene under an index it has
// already used.
int g_drone_scene = 960;
// Bomb events are counted apart from the other kinds, so a drone kill announced under the wrong
// kind shows up in the second counter.
int g_bomb_events = 0, g_other_events = 0;
void on_bomb() { ++g_bomb_events; }
void on_other() { ++g_other_events; }

// One munition or explosion as it came into being. The values are copied at that moment and stay
// readable after the object is gone.
struct Release {
    std::string what;
    double time;
    Vec3 position;
    Quat rotation;
    Ref<GameObject> obj;
};
std::vector<Release> g_log;
// Sits on a template, so every copy made from it writes itself into g_log. The label is set on the
// template and has to reach the copy before its awake runs.
class ReleaseLog : public eng::Component {
public:
    std::string what;
    void awake() override {
        g_log.push_back({what, eng::World::current().time(), transform().position(),
                         transform().rotation(), &game_object()});
    }
};
Vec2 xy_of(Vec3 v) { return {v.x, v.y}; }

// Returns copies in order of release: entry i is the i-th object with that label since g_log was
// last cleared.
std::vector<Release> logged(const std::string& what) {
    std::vector<Release> out;
    for (const Release& r : g_log)
        if (r.what == what) out.push_back(r);
    return out;
}

class Drones : public testing_support::HeadlessTest {
protected:
    void SetUp() override {
        HeadlessTest::SetUp();
        play_level_one();
        g_bomb_events = g_other_events = 0;
        g_log.clear();
        open_scene("USA");
    }

    // The scene's name matters: the pay for a kill depends on it. Each call builds new templates
    // and repoints kamikaze_ and bomber_, so changes made to the earlier templates are not carried
    // over.
    void open_scene(const char* name) {
        const int index = g_drone_scene++;
        world().scenes().add(index, name, [](eng::World&) {});
        // A failed ASSERT here leaves only this helper, not the test that called it.
        ASSERT_TRUE(world().load_scene_now(index));
        GameObject& cam = world().create("Main Camera");
        cam.set_tag("MainCamera");
        cam.add_component<eng::Camera>().orthographic_size = 20;
        // Listeners are added only together with a new hub. If the hub is still there on a second
        // call, nothing is added, and one kill is not counted twice.
        if (!EventManager::Instance) {
            auto& hub = world().create("EventManager").add_component<EventManager>();
            hub.Bomb_Destoyed_Event.add(&on_bomb);
            hub.Missile_Destoyed_Event.add(&on_other);
            hub.MissileJet_Destoyed_Event.add(&on_other);
            hub.Bomber_Destoyed_Event.add(&on_other);
            hub.NukeBomber_Destoyed_Event.add(&on_other);
            hub.NukeBomb_Destoyed_Event.add(&on_other);
        }
        // Empties the slots left from an earlier scene. Both munitions must be in the kit before
        // the two builders below receive it.
        kit_ = {};
        GameObject& boom = world().create_template("Explosion");
        boom.add_component<ReleaseLog>().what = "explosion";
        boom.transform().set_euler({0, 0, 30});  // tells the template's rotation from the drone's
        kit_.explosion = &boom;
        GameObject& bomb = world().create_template("Bomb");
        bomb.add_component<ReleaseLog>().what = "bomb";
        kit_.bomb = &bomb;
        kamikaze_ = &scenes::build_kamikaze_drone_template(world(), kit_);
        bomber_ = &scenes::build_bombing_drone_template(world(), kit_);
    }

    // Starts from the template's own rotation. The sign of at.x is what later decides which way
    // the drone faces.
    GameObject& spawn(const GameObject& tmpl, Vec2 at) {
        return world().instantiate(tmpl, {at.x, at.y, 0}, tmpl.transform().rotation());
    }
    // A collider with a tag and a layer and no behaviour of its own, so whatever happens on
    // contact comes from the other object.
    GameObject& block(const char* tag, Vec2 at, Vec2 size, int layer = 0) {
        GameObject& o = world().create(tag);
        o.set_tag(tag);
        o.set_layer(layer);
        o.transform().set_position(at);
        o.add_component<eng::BoxCollider2D>().set_size(size);
        return o;
    }
    // Advances by exactly one fixed physics interval, so that an overlap just set up is noticed.
    // Callers follow it with step() before they look at the outcome.
    void one_physics_step() { world().step_frame(eng::Time::kFixedDelta); }
    // Compares totals, not differences, so it holds only where no kill has been paid since the
    // counters were reset.
    void expect_nothing_paid() {
        EXPECT_EQ(GM::Bombhit + GM::missilehit + GM::jethit + GM::nukehit, 0);
        EXPECT_EQ(GM::Experience + GM::Cash, 0);
        EXPECT_EQ(g_bomb_events + g_other_events, 0);
    }

    scenes::AirKit kit_;
    // These point to templates, not flying drones: a field changed through them applies to the
    // drones spawned afterwards.
    GameObject* kamikaze_ = nullptr;
    GameObject* bomber_ = nullptr;
};

TEST_F(Drones, DrawTheirTimesAnglesAndSpeedAroundTheTemplateSpeed) {
    // Two base speeds show that the range moves with the template: 8 allows 7 to 11, and 10 allows
    // 9 to 13.
    for (float base : {8.0f, 10.0f}) {
        SCOPED_TRACE(base);
        bomber_->get_component<Drone>()->drone_speed = base;
        float lo = 100, hi = -100;
        for (int i = 0; i < 40; ++i) {
            GameObject& d = spawn(*bomber_, {-30, -5.0f + 0.4f * float(i)});
            // Read before any step, so the values must already be drawn when the drone is created.
            const Drone& c = *d.get_component<Drone>();
            EXPECT_GE(c.fireWeaponTime, 0.5f);
            EXPECT_LE(c.fireWeaponTime, 3.0f);
            EXPECT_GE(c.dive_Time, 0.0f);
            EXPECT_LE(c.dive_Time, 1.0f);
            EXPECT_GE(c.dive_angle, 25.0f);
            EXPECT_LE(c.dive_angle, 80.0f);
            EXPECT_GE(c.drone_speed, base - 1);
            EXPECT_LE(c.drone_speed, base + 3);
            EXPECT_EQ(c.drone_xPos, -30);
            // The starting values 100 and -100 lie outside any allowed speed, so the first drone
            // replaces both.
            lo = std::min(lo, c.drone_speed);
            hi = std::max(hi, c.drone_speed);
            eng::destroy(d);
        }
        EXPECT_GT(hi - lo, 2.0f);  // drawn afresh for every drone
        step();
    }
}

TEST_F(Drones, FaceTheirSideOfEntryAndFlyAlongTheirNoses) {
    struct Row {
        float x;
        float facing;
    };
    // An entry at exactly x = 0 counts as the left side: the drone keeps the template's rotation
    // and flies right.
    for (Row r : {Row{30, -1}, Row{-30, 1}, Row{0, 1}}) {
        SCOPED_TRACE(r.x);
        // The census adds up over the rows, so only the growth since this point is checked.
        const int appeared = attackers::Census::appeared_count("Drone");
        GameObject& d = spawn(*bomber_, {r.x, 6});
        step();
        EXPECT_EQ(attackers::Census::appeared_count("Drone"), appeared + 1);
        const Drone& c = *d.get_component<Drone>();
        Quat q = d.transform().rotation();
        if (r.x > 0) {
            // A half turn about y has a quaternion y of 1 or -1; here the negative sign is
            // expected.
            EXPECT_NEAR(q.y, -1, 1e-5);
        } else {
            EXPECT_EQ(q, bomber_->transform().rotation());
        }
        step();
        Vec2 v = d.get_component<eng::Rigidbody2D>()->velocity();
        // Speed is drawn per drone, so the expectation uses its own value: a speed of 9 entering
        // at x = 30 must give a velocity of -9.
        EXPECT_NEAR(v.x, r.facing * c.drone_speed, 1e-3);
        EXPECT_NEAR(v.y, 0, 1e-3);
        eng::destroy(d);
        step();
    }
}

TEST_F(Drones, KamikazeNosesDownTowardsTheCityFromEitherSideButNotFromTheMiddle) {
    // Munitions on a kamikaze template stay on board: it only dives.
    kamikaze_->get_component<Drone>()->weapon = kit_.bomb;
    kamikaze_->get_component<Drone>()->weaponAmount = 3;
    struct Row {
        float x;
        float yaw;
        bool dives;
    };
    for (Row r : {Row{30, 180, true}, Row{-30, 0, true}, Row{0, 0, false}}) {
        SCOPED_TRACE(r.x);
        GameObject& d = spawn(*kamikaze_, {r.x, 12});
        Drone& c = *d.get_component<Drone>();
        // Replaces the random draws before the first step, so the start and the angle of the dive
        // are known exactly.
        c.dive_Time = 0.5f;
        c.dive_angle = 50;
        // Taken before any step. The equality below therefore also demands that a drone from the
        // right has already turned round by now.
        const Quat level = d.transform().rotation();
        step();
        const double t0 = world().time();
        step_seconds(0.45f);
        EXPECT_EQ(d.transform().rotation(), level);  // level flight until dive_Time
        // Together with the 0.45 s above this makes about 2.58 s. The dive starts at 0.5 s, which
        // leaves the turn 2 s plus a small margin.
        step_seconds(0.1f + 2.0f + 2.0f / 60);
        const double since = world().time() - t0;
        Quat q = d.transform().rotation();
        if (r.dives) {
            // The pitch is applied in the drone's own frame, so -50 lowers the nose for either
            // yaw. From the right the nose is about (-0.64, -0.77), from the left (0.64, -0.77).
            Quat want = Quat::euler(0, r.yaw, -50);
            EXPECT_LT(Quat::angle_between(q, want), 0.05f) << since;
            Vec3 nose = d.transform().right();
            EXPECT_NEAR(nose.x, (r.x > 0 ? -1 : 1) * std::cos(50 * eng::kDeg2Rad), 1e-3);
            EXPECT_NEAR(nose.y, -std::sin(50 * eng::kDeg2Rad), 1e-3);
            Vec2 v = d.get_component<eng::Rigidbody2D>()->velocity();
            EXPECT_NEAR(v.x, nose.x * c.drone_speed, 1e-3);
            EXPECT_NEAR(v.y, nose.y * c.drone_speed, 1e-3);
            // No pull-up: still diving a second later.
            step_seconds(1.0f);
            EXPECT_LT(Quat::angle_between(d.transform().rotation(), want), 0.05f);
        } else {
            EXPECT_EQ(q, level);
            // No tween at all: the dive was never started, rather than started with no visible
            // turn.
            EXPECT_EQ(world().tweens().active_count(), 0u);
        }
        EXPECT_TRUE(logged("bomb").empty());
        eng::destroy(d);
        step();
    }
}

TEST_F(Drones, WeaponDroneReleasesItsMunitionsAtTheFirePointAtItsRate) {
    struct Row {
        float x;
        int amount;
    };
    for (Row r : {Row{30, 3}, Row{-30, 2}, Row{-30, 0}}) {
        SCOPED_TRACE(std::to_string(r.x) + " x" + std::to_string(r.amount));
        g_log.clear();
        GameObject& d = spawn(*bomber_, {r.x, 6});
        Drone& c = *d.get_component<Drone>();
        // The first release is due at 1.0 s and the next ones every 0.5 s, so three bombs fall at
        // 1.0, 1.5 and 2.0 s.
        c.fireWeaponTime = 1.0f;
        c.firerate = 0.5f;
        c.weaponAmount = r.amount;
        step();
        const double t0 = world().time();
        Ref<GameObject> fire_point = c.weaponFirePoint;
        // Fire point positions, sampled after each frame that logged a bomb. Entry i belongs to
        // bomb i only while no frame releases two, which the 0.5 s rate ensures.
        std::vector<Vec3> point_at;
        for (int i = 0; i < 150; ++i) {
            const size_t before = logged("bomb").size();
            step();
            if (logged("bomb").size() > before)
                point_at.push_back(fire_point->transform().position());
        }
        auto bombs = logged("bomb");
        // Must stop the test on a mismatch, because the loop below indexes point_at by bomb. With
        // an amount of 0 both lists are empty and the loop is skipped.
        ASSERT_EQ(int(bombs.size()), r.amount);
        for (size_t i = 0; i < bombs.size(); ++i) {
            EXPECT_NEAR(bombs[i].time - t0, 1.0 + 0.5 * double(i), 1.5 / 60);
            EXPECT_NEAR(bombs[i].position.x, point_at[i].x, 0.2f);  // moved on since, one frame
            EXPECT_NEAR(bombs[i].position.y, point_at[i].y, 1e-3);
            EXPECT_EQ(bombs[i].rotation, d.transform().rotation());  // the fire point's, level
        }
        expect_nothing_paid();
        eng::destroy(d);
        step();
    }
}

TEST_F(Drones, ImpactOnTheCityOrTheGroundLeavesTheExplosionAndPaysNothing) {
    struct Row {
        const char* tag;
        // The second row has the tag without the component, which shows that the drone reacts to
        // the tag alone.
        bool real_building;  // the building's own handling decides its loss by the drone's tag
    };
    for (Row r : {Row{"buildings", true}, Row{"buildings", false}, Row{"Ground", false}}) {
        SCOPED_TRACE(std::string(r.tag) + (r.real_building ? " (a building)" : ""));
        next_battle();
        g_log.clear();
        // Spans x from -35 to 15, so a drone starting at x = -30 and diving at once comes down on
        // it.
        GameObject& target = block(r.tag, {-10, -14}, {50, 6});  // top at y = -11
        if (r.real_building) target.add_component<buildings>();
        Ref<GameObject> target_ref(target);
        GameObject& d = spawn(*kamikaze_, {-30, -5});
        Drone& c = *d.get_component<Drone>();
        c.dive_Time = 0;
        c.dive_angle = 50;
        Ref<GameObject> drone(d);
        Vec3 last{};
        // The handle is tested before d is touched: once the drone is freed, d and c must not be
        // used. The limit of 400 steps ends the loop if it never hits.
        for (int i = 0; i < 400 && drone; ++i) {
            // Keeps the position from before the step that removes the drone. It still moves
            // within that step, hence the tolerance of 0.5 below.
            last = d.transform().position();
            step();
        }
        ASSERT_FALSE(drone);
        auto boom = logged("explosion");
        ASSERT_EQ(boom.size(), 1u);
        EXPECT_NEAR(boom[0].position.x, last.x, 0.5f);
        EXPECT_NEAR(boom[0].rotation.z_degrees(), 30, 1e-3);  // the explosion template's own
        // A dive still turning at impact must take its tween with it.
        EXPECT_EQ(world().tweens().active_count(), 0u);
        expect_nothing_paid();
        if (r.real_building) {
            EXPECT_FALSE(target_ref);
            EXPECT_EQ(GM::lostInfra, 1);
        }
        // In the first row the building has already fallen, so the handle is empty.
        if (target_ref) eng::destroy(*target_ref);
        step();
    }
}

TEST_F(Drones, KillContactsCountABombAndPayTheDroneRow) {
    struct Row {
        const char* tag;
        int layer;
        bool kills;
    };
    // Six tags kill, and so does layer 6 on an untagged object. The last three rows touch the
    // drone and must leave it flying.
    const Row rows[] = {
        {"Player_Shell", 0, true}, {"Antimissile", 0, true}, {"SmallExp", 0, true},
        {"EnemySmallExp", 0, true}, {"laser", 0, true}, {"NukeExplosion", 0, true},
        {"Untagged", 6, true}, {"missile", 0, false}, {"Flare", 0, false},
        {"EnemyBullet", 0, false},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(std::string(r.tag) + " layer " + std::to_string(r.layer));
        next_battle();
        g_bomb_events = g_other_events = 0;
        g_log.clear();
        const int census = attackers::Census::destroyed_count("Drone");
        // Entering from the right makes the drone face left, which gives its explosion a rotation
        // that differs from the template's.
        GameObject& d = spawn(*bomber_, {20, 6});
        step();
        Ref<GameObject> drone(d);
        Vec3 at = d.transform().position();
        // Placed on the drone's present position, so the two overlap in the very next physics
        // step.
        GameObject& hit = block(r.tag, xy_of(at), {0.5f, 0.5f}, r.layer);
        one_physics_step();
        step();
        EXPECT_EQ(bool(drone), !r.kills);
        EXPECT_EQ(GM::Bombhit, r.kills ? 1 : 0);
        EXPECT_EQ(g_bomb_events, r.kills ? 1 : 0);
        EXPECT_EQ(GM::missilehit + GM::jethit + GM::nukehit, 0);
        EXPECT_EQ(g_other_events, 0);
        EXPECT_EQ(GM::Experience, r.kills ? 1485 : 0);
        EXPECT_EQ(GM::Cash, r.kills ? 2400 : 0);
        EXPECT_EQ(attackers::Census::destroyed_count("Drone"), census + (r.kills ? 1 : 0));
        auto boom = logged("explosion");
        ASSERT_EQ(boom.size(), r.kills ? 1u : 0u);
        if (r.kills) {
            // Unlike an impact, where the explosion keeps its template's rotation, a kill hands
            // over the drone's.
            EXPECT_NEAR(boom[0].rotation.y, -1, 1e-5);  // the drone's own rotation: facing left
            EXPECT_NEAR(boom[0].position.x, at.x, 0.3f);
        }
        eng::destroy(hit);
        // A survivor has to go before the next row, or it could be hit by that row's contact and
        // counted there.
        if (drone) eng::destroy(*drone);
        step();
    }
}

TEST_F(Drones, ShotDownInOtherScenesPaysTheLastColumn) {
    struct Row {
        const char* scene;
        int xp, cash;
    };
    // The same drone is shot down the same way each time, so the scene's name alone accounts for
    // the different pay.
    for (Row r : {Row{"Rage", 495, 4800}, Row{"DPRK", 2475, 4000}, Row{"Israel", 495, 800}}) {
        SCOPED_TRACE(r.scene);
        open_scene(r.scene);
        next_battle();
        GameObject& d = spawn(*bomber_, {-20, 6});
        step();
        block("Antimissile", xy_of(d.transform().position()), {0.5f, 0.5f});
        one_physics_step();
        step();
        EXPECT_EQ(GM::Experience, r.xp);
        EXPECT_EQ(GM::Cash, r.cash);
        EXPECT_EQ(GM::Bombhit, 1);
    }
}

TEST_F(Drones, ShotDownItReleasesNoMoreAndItsDiveEnds) {
    // A release due in every frame, so one is due in the frame of the kill.
    frame_time = 0.05f;
    GameObject& d = spawn(*bomber_, {-30, 6});
    Drone& c = *d.get_component<Drone>();
    c.fireWeaponTime = 0.2f;
    // Shorter than the frame of 0.05 s, so after the first release another is due in every frame.
    c.firerate = 0.04f;
    c.weaponAmount = 10;
    step();
    // Stops with nine munitions still on board, so silence afterwards cannot come from running
    // out.
    ASSERT_TRUE(step_until([] { return logged("bomb").size() == 1; }, 120));
    block("Player_Shell", xy_of(d.transform().position()), {0.5f, 0.5f});
    step();
    // The nine left would need only about 0.45 s at one per frame, so 2 s would show any release
    // after the kill.
    step_seconds(2.0f);
    EXPECT_EQ(logged("bomb").size(), 1u);
    EXPECT_EQ(GM::Bombhit, 1);

    GameObject& k = spawn(*kamikaze_, {-30, 10});
    k.get_component<Drone>()->dive_Time = 0;
    step_seconds(0.5f);
    // Makes sure that the turn is really under way, otherwise the count of 0 after the kill would
    // prove nothing.
    ASSERT_EQ(world().tweens().active_count(), 1u);  // halfway down
    block("laser", xy_of(k.transform().position()), {0.5f, 0.5f});
    one_physics_step();
    step();
    EXPECT_EQ(world().tweens().active_count(), 0u);
    // Runs on from the first kill in the same battle, so the kamikaze is the second.
    EXPECT_EQ(GM::Bombhit, 2);
}

TEST_F(Drones, LeavingTheViewRemovesItForNothing) {
    GameObject& d = spawn(*bomber_, {-30, 6});
    d.get_component<Drone>()->weaponAmount = 0;
    step();
    // The drone faces right, so a negative speed moves it left against its nose. It is set after
    // the first step, once the drone is already flying.
    d.get_component<Drone>()->drone_speed = -40;  // backs out of the left edge
    Ref<GameObject> drone(d);
    // Watches the handle, not d, since d is no longer valid once the drone has been removed.
    ASSERT_TRUE(step_until([&] { return !drone; }, 300));
    expect_nothing_paid();
    EXPECT_TRUE(logged("explosion").empty());
}

}  // namespace
