// Salvo missiles: steering, the sideways manoeuvre, impacts, kills, arrival and leaving the view;
// and the endless test launcher that fires them.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "battle/attackers/enemy_follow.h"
#include "battle/attackers/test_enemy_spawner.h"
#include "battle/city/buildings.h"
#include "battle/director/gm.h"
#include "battle/events/event_manager.h"
#include "engine/core/camera.h"
#include "engine/core/physics2d.h"
#include "engine/core/sprite_renderer.h"
#include "engine/core/world.h"
#include "tests/fixtures/headless.h"

namespace {

using eng::GameObject;
using eng::Vec2;
using eng::Vec3;

constexpr int kTestScene = 901;
// A global because the event takes a plain function, which has no fixture to write to. SetUp sets
// it back to zero for the next test.
int g_missile_events = 0;
void on_missile_destroyed() { ++g_missile_events; }

// Records the game time at which each clone woke.
std::vector<double> g_spawn_times;
// Sits on the missile template, so each clone logs itself when it wakes. The launcher tests count
// these entries exactly, which works only because the template itself adds none.
class SpawnClock : public eng::Component {
public:
    void awake() override { g_spawn_times.push_back(eng::World::current().time()); }
};

// What stands for the other side of a touch (an interceptor that bursts, a building).
class SeesMissiles : public eng::Component {
public:
    int seen = 0;
    // What had happened when the touch reached this side: shows which side heard first.
    int kills_when_seen = 0;
    static inline size_t booms_when_seen = 0;  // outlives a building that fell
    void on_trigger_enter(eng::Collider2D& other) override {
        if (!other.game_object().compare_tag("missile")) return;
        ++seen;
        kills_when_seen = GM::missilehit;
        booms_when_seen = eng::World::current().find_all_with_tag("EnemySmallExp").size();
    }
};

class SalvoFixture : public testing_support::HeadlessTest {
protected:
    void SetUp() override {
        HeadlessTest::SetUp();
        // A known value, so that a launcher test can show at its end that the wave count was left
        // alone.
        GM::AttackTimer = 3;
        g_missile_events = 0;
        g_spawn_times.clear();
        world().scenes().add(kTestScene, "USA", [](eng::World&) {});
        ASSERT_TRUE(world().load_scene_now(kTestScene));

        GameObject& cam = world().create("Main Camera");
        cam.set_tag("MainCamera");
        cam.add_component<eng::Camera>().orthographic_size = 20;  // sees y -20..20

        GameObject& hub = world().create("EventManager");
        // Kills are announced through this hub, so it has to exist with the handler attached
        // before a missile is hit. Otherwise the event checks would have nothing to count.
        hub.add_component<EventManager>().Missile_Destoyed_Event.add(&on_missile_destroyed);

        boom_ = &world().create_template("MissileExplosion");
        boom_->set_tag("EnemySmallExp");
        // An angle no test missile is launched at. A blast at 30 degrees therefore took the
        // template's rotation, and any other angle came from the missile. The template has no
        // collider, so a blast left lying in the scene cannot touch later missiles.
        boom_->transform().set_euler({0, 0, 30});

        missile_ = &world().create_template("EnemyMissile");
        missile_->set_tag("missile");
        missile_->add_component<eng::Rigidbody2D>();
        missile_->add_component<eng::CircleCollider2D>().set_radius(0.3f);
        missile_->add_component<eng::SpriteRenderer>("battle/enemy_missile", Vec2{0.4f, 1.2f});
        auto& f = missile_->add_component<EnemyFollow>();
        f.speed = 10;
        f.explosionEffect = *boom_;
    }

    // A missile as a launcher makes one: cloned, then aimed before its first frame.
    EnemyFollow& launch(Vec2 at, Vec2 target, bool rocket, float speed = 10, float rot_z = 0) {
        // The flags go onto the shared template before cloning, so the clone has them from the
        // moment it wakes. They stay there for whatever is cloned next, until another launch
        // overwrites them.
        missile_->get_component<EnemyFollow>()->isRocket = rocket;
        missile_->get_component<EnemyFollow>()->speed = speed;
        GameObject& m = world().instantiate(*missile_, Vec3{at.x, at.y, 0},
                                            eng::Quat::euler(0, 0, rot_z));
        auto* f = m.get_component<EnemyFollow>();
        f->target = target;
        return *f;
    }
    // Tests usually create the block away from the missile and move it on later, so that both
    // sides have started before they touch.
    GameObject& block(const char* tag, Vec2 at, Vec2 size, int layer = 0) {
        GameObject& o = world().create(tag);
        o.set_tag(tag);
        o.set_layer(layer);
        o.transform().set_position(at);
        o.add_component<eng::BoxCollider2D>().set_size(size);
        return o;
    }
    size_t explosions() { return world().find_all_with_tag("EnemySmallExp").size(); }
    // Compares totals with zero, not with an earlier reading, so it is of use only in a test where
    // nothing has been killed yet.
    void expect_nothing_paid() {
        EXPECT_EQ(GM::missilehit, 0);
        EXPECT_EQ(GM::Experience, 0);
        EXPECT_EQ(GM::Cash, 0);
        EXPECT_EQ(g_missile_events, 0);
    }
    // A frame exactly one fixed step long, for checks that must see the state right after a single
    // physics step, before turning or movement adds up.
    void one_physics_step() { world().step_frame(eng::Time::kFixedDelta); }

    GameObject* boom_ = nullptr;
    GameObject* missile_ = nullptr;
};

using SalvoMissile = SalvoFixture;

// The turn rate is -(direction x nose) * rotateSpeed. With the nose at (0, 1) and the target to
// the right, direction is (1, 0), the cross product is 1 and the rate is -200. For (10, 10) the
// direction is (0.707, 0.707), which gives about -141.
TEST_F(SalvoMissile, TurnRateIsMinusCrossOfDirectionAndNoseTimesGain) {
    // Set on the template so that the clones inherit it. Otherwise gravity could disturb the
    // velocity compared below.
    missile_->get_component<eng::Rigidbody2D>()->set_gravity_scale(0);
    struct Row {
        Vec2 target;  // from a nose-up missile at the origin
        float rotate_speed;
        float expected_deg_per_s;
    };
    const float h = std::sqrt(0.5f);
    const Row rows[] = {
        {{10, 0}, 200, -200},     // right angle to the right: full rate, clockwise
        {{-10, 0}, 200, 200},     // to the left: counter-clockwise
        {{0, 10}, 200, 0},        // dead ahead
        {{10, 10}, 200, -200 * h},
        {{-3, -3}, 200, 200 * h},  // behind and left still turns left
        {{10, 0}, 50, -50},
    };
    for (const Row& r : rows) {
        EnemyFollow& f = launch({0, 0}, r.target, true, 10);
        // Set after cloning but before the first step, so the first turn already uses it.
        f.rotateSpeed = r.rotate_speed;
        // Just one step, because the expected rates hold only while the nose still points straight
        // up.
        one_physics_step();
        SCOPED_TRACE(std::to_string(r.target.x) + "," + std::to_string(r.target.y));
        ASSERT_TRUE(f.rb);
        EXPECT_NEAR(f.rb->angular_velocity(), r.expected_deg_per_s, 0.5f);
        Vec2 want = r.target.sqr_length() > 0 ? r.target.normalized() : Vec2{};
        EXPECT_NEAR(f.direction.x, want.x, 1e-5);
        EXPECT_NEAR(f.direction.y, want.y, 1e-5);
        // Nose first at its speed, whatever the target.
        EXPECT_NEAR(f.rb->velocity().x, 0, 1e-3);
        EXPECT_NEAR(f.rb->velocity().y, 10, 1e-3);
        eng::destroy(f.game_object());
        // Lets the destruction take effect, so the next row's missile starts at the origin alone.
        one_physics_step();
    }
}

TEST_F(SalvoMissile, RocketKeepsItsTargetAndStrikesTheGroundForNothing) {
    block("Ground", {0, -17}, {200, 2});  // top at y = -16
    EnemyFollow& f = launch({10, 15}, {-20, -16}, true, 12, 150);
    // A marker value far from the target. If the rocket ran the guided missile's setup, it would
    // be overwritten.
    f.mainTarget = {99, 99};
    eng::Ref<EnemyFollow> ref(f);
    Vec2 last{};
    // The flight is about 43 units at 12 per second, under four seconds, so 600 frames leave ample
    // room and still end the loop if the rocket never lands.
    for (int i = 0; i < 600 && ref; ++i) {
        // Read before each step, since the missile and its position are gone once it has struck.
        last = ref->transform().position().xy();
        EXPECT_EQ(ref->target, (Vec2{-20, -16}));
        EXPECT_EQ(ref->mainTarget, (Vec2{99, 99}));  // a rocket never writes it
        step();
    }
    ASSERT_FALSE(ref) << "the rocket should have struck the ground";
    EXPECT_NEAR(last.x, -20, 1.5f);
    ASSERT_EQ(explosions(), 1u);
    GameObject* boom = world().find_with_tag("EnemySmallExp");
    EXPECT_NEAR(boom->transform().rotation().z_degrees(), 30, 1e-3);  // the template's own
    EXPECT_NEAR(boom->transform().position().y, -16, 0.5f);
    expect_nothing_paid();
}

TEST_F(SalvoMissile, AnUnaimedRocketSteersForTheOrigin) {
    missile_->get_component<eng::Rigidbody2D>()->set_gravity_scale(0);
    missile_->get_component<EnemyFollow>()->isRocket = true;
    // Cloned without launch so that no target is assigned. The nose points left while the origin
    // lies down and to the left, so the rocket has 45 degrees to turn.
    GameObject& m = world().instantiate(*missile_, Vec3{12, 12, 0}, eng::Quat::euler(0, 0, 90));
    auto* f = m.get_component<EnemyFollow>();
    step_seconds(0.5f);
    Vec2 pos = m.transform().position().xy();
    Vec3 nose = m.transform().up();
    Vec2 to_origin = (Vec2{} - pos).normalized();
    // A dot product above 0.95 means the nose is within about 18 degrees of the line to the
    // origin.
    EXPECT_GT(Vec2::dot({nose.x, nose.y}, to_origin), 0.95f);
    EXPECT_EQ(f->target, (Vec2{}));
}

TEST_F(SalvoMissile, GuidedMissileSwingsOutForItsManoeuvreTimeThenTurnsBack) {
    std::vector<eng::Ref<EnemyFollow>> salvo;
    // Speed 0 holds the missiles in place, so none strikes or arrives while its aim is being
    // watched. Twelve of them make it practically certain that the random swings differ.
    for (int i = 0; i < 12; ++i) salvo.emplace_back(launch({float(i), 10}, {5, -16}, false, 0));
    step();
    float max_time = 0, min_adj = 100, max_adj = -100;
    for (auto& f : salvo) {
        ASSERT_TRUE(f);
        EXPECT_EQ(f->mainTarget, (Vec2{5, -16}));
        // The swing moves only the x of the aim point. mainTarget keeps the real one, so the
        // missile can return to it when the time is up.
        EXPECT_FLOAT_EQ(f->target.x, 5 + f->x_Manuever_Adjustment);
        EXPECT_EQ(f->target.y, -16);
        EXPECT_GE(f->x_Manuever_Adjustment, -37);
        EXPECT_LE(f->x_Manuever_Adjustment, 37);
        EXPECT_GE(f->manuever_Time, 3.9f);
        EXPECT_LE(f->manuever_Time, 8.5f);
        max_time = std::max(max_time, f->manuever_Time);
        min_adj = std::min(min_adj, f->x_Manuever_Adjustment);
        max_adj = std::max(max_adj, f->x_Manuever_Adjustment);
    }
    EXPECT_LT(min_adj, max_adj) << "each missile draws its own swing";

    // Ten seconds at 60 frames a second, longer than the longest manoeuvre of 8.5 seconds, so the
    // return is seen for all twelve.
    for (int frame = 0; frame < 600; ++frame) {
        double t = world().time();
        for (auto& f : salvo) {
            // World time stands in for the missile's age, which holds because the salvo is
            // launched as the test begins. The 0.05 on either side leaves out about three frames
            // around the switch, where either aim is acceptable.
            if (t < f->manuever_Time - 0.05) {
                EXPECT_NE(f->target, f->mainTarget);
            } else if (t > f->manuever_Time + 0.05) {
                EXPECT_EQ(f->target, (Vec2{5, -16}));
            }
        }
        step();
    }
    EXPECT_GT(world().time(), max_time + 0.05);
}

TEST_F(SalvoMissile, PausedGameHoldsTheManoeuvre) {
    EnemyFollow& f = launch({0, 10}, {5, -16}, false, 0);
    eng::Ref<EnemyFollow> ref(f);
    step();
    float swung = f.target.x;
    eng::Time::set_time_scale(0);
    // Twelve seconds outlast any manoeuvre, so a timer that ignored the time scale would have
    // ended during the pause.
    step_seconds(12);
    ASSERT_TRUE(ref);
    EXPECT_EQ(ref->target.x, swung);
    eng::Time::set_time_scale(1);
    // The full manoeuvre time is waited again after the pause, plus a margin of a few frames.
    step_seconds(ref->manuever_Time + 0.2f);
    EXPECT_EQ(ref->target.x, 5);
}

TEST_F(SalvoMissile, ImpactsOnTheCityPayNothing) {
    for (const char* tag : {"buildings", "Ground"}) {
        SCOPED_TRACE(tag);
        GameObject& what = block(tag, {0, 0}, {4, 4});
        // The block's top is at y = 2, so the missile touches it after less than half a second.
        // Its target lies far below the block, which rules out arrival as the cause of the
        // explosion.
        EnemyFollow& f = launch({0, 6}, {0, -16}, true, 10, 180);  // diving at it
        eng::Ref<EnemyFollow> ref(f);
        step_seconds(1);
        EXPECT_FALSE(ref);
        EXPECT_EQ(explosions(), 1u);
        expect_nothing_paid();
        EXPECT_FALSE(what.destroy_requested()) << "the building decides its own loss";
        // Old blasts are cleared and a frame is run, because the next tag again expects exactly
        // one.
        for (GameObject* b : world().find_all_with_tag("EnemySmallExp")) eng::destroy(b);
        eng::destroy(what);
        step();
    }
}

TEST_F(SalvoMissile, ABuildingStruckByAMissileStillFalls) {
    // The missile's collider is older, so the engine tells the missile first: its detonation
    // must not hide the touch from the building.
    GM::lostInfra = 0;
    // Waits above the view, which ends at y = 20. A missile that has not been seen yet is not
    // removed for being outside it.
    EnemyFollow& f = launch({0, 30}, {0, -16}, true, 0, 180);
    GameObject& b = block("buildings", {0, 0}, {4, 4});
    b.add_component<SeesMissiles>();
    // A value no real count here would reach, so the 1 expected below proves that the building
    // heard of the touch.
    SeesMissiles::booms_when_seen = 99;
    b.add_component<buildings>();  // no shield child: falls to the first hit
    eng::Ref<EnemyFollow> ref(f);
    eng::Ref<GameObject> bref(b);
    step(2);
    // Placed inside the building, which spans y -2 to 2, so the overlap begins in the very next
    // physics step.
    ref->transform().set_position(Vec2{0, 1});
    one_physics_step();
    EXPECT_EQ(SeesMissiles::booms_when_seen, 1u) << "the missile heard of it first";
    EXPECT_FALSE(ref);
    EXPECT_FALSE(bref);
    EXPECT_EQ(GM::lostInfra, 1);
    EXPECT_EQ(explosions(), 1u);
    expect_nothing_paid();
}

TEST_F(SalvoMissile, TheKillerAlsoFeelsTheTouch) {
    // An interceptor bursts on the missile it touches, whichever of the two hears first.
    std::vector<int> kills_when_seen;
    for (bool killer_first : {true, false}) {
        SCOPED_TRACE(killer_first ? "killer first" : "missile first");
        GameObject* killer = nullptr;
        auto make_killer = [&] {
            killer = &block("Antimissile", {20, 0}, {1, 1});
            killer->add_component<SeesMissiles>();
        };
        // Whichever is made first has the older collider, and that decides which side is told
        // first. Building the killer before or after the missile therefore gives both orders.
        if (killer_first) make_killer();
        launch({0, 0}, {0, 50}, true, 0);
        if (!killer_first) make_killer();
        step(2);
        // The first round's kill is still in the total during the second, so only the difference
        // says what had happened when this killer was told.
        int before = GM::missilehit;
        killer->transform().set_position(Vec2{0, 0});
        one_physics_step();
        auto* seen = killer->get_component<SeesMissiles>();
        EXPECT_EQ(seen->seen, 1);
        kills_when_seen.push_back(seen->kills_when_seen - before);
        eng::destroy(killer);
        step();
    }
    EXPECT_EQ(GM::missilehit, 2);
    // Sorted so that the test demands one result of each kind without fixing which creation order
    // produces which.
    std::sort(kills_when_seen.begin(), kills_when_seen.end());
    EXPECT_EQ(kills_when_seen, (std::vector<int>{0, 1})) << "both orders were tried";
}

TEST_F(SalvoMissile, EveryKillContactCountsPaysAndAnnounces) {
    struct Row {
        const char* tag;
        int layer;
    };
    const Row rows[] = {{"Player_Shell", 0}, {"Antimissile", 0}, {"SmallExp", 0},
                        {"EnemySmallExp", 0}, {"laser", 0}, {"NukeExplosion", 0},
                        {"Untagged", 6}};
    int kills = 0;
    for (const Row& r : rows) {
        SCOPED_TRACE(r.tag);
        // Standing still, nose along its line to the target, so its rotation holds at 20.
        Vec2 at{3, 2};
        float a = 20 * 3.14159265f / 180;
        // The target lies 100 units out along the nose: for 20 degrees the direction is (-sin 20,
        // cos 20). With no angle between them the turn rate is zero.
        EnemyFollow& f = launch(at, at + Vec2{-std::sin(a), std::cos(a)} * 100, true, 0, 20);
        eng::Ref<EnemyFollow> ref(f);
        step(2);
        GameObject& killer = block(r.tag, {30, 0}, {1, 1}, r.layer);
        // Has to be counted after the killer is made, because in one row the killer carries the
        // blast's own tag and would otherwise look like an extra explosion.
        size_t before = explosions();
        killer.transform().set_position(at);
        step(3);
        ++kills;
        EXPECT_FALSE(ref);
        EXPECT_EQ(GM::missilehit, kills);
        // One kill is worth 1173 experience and 1050 cash. The totals run on across the rows, so a
        // contact that paid twice or not at all would show at once.
        EXPECT_EQ(GM::Experience, 1173 * kills);
        EXPECT_EQ(GM::Cash, 1050 * kills);
        EXPECT_EQ(g_missile_events, kills);
        std::vector<GameObject*> booms = world().find_all_with_tag("EnemySmallExp");
        ASSERT_EQ(booms.size(), before + 1);
        // Takes the last entry as the newest, since blasts from earlier rows are still lying in
        // the scene.
        GameObject* boom = booms.back();
        EXPECT_NEAR(boom->transform().rotation().z_degrees(), 20, 0.1f);  // the missile's own
        EXPECT_NEAR(boom->transform().position().x, at.x, 1e-3);
        EXPECT_FALSE(killer.destroy_requested());
        eng::destroy(killer);
        step();
    }
}

// Both blocks are moved onto the missile before the step, so it is told of two kills within the
// same step. The first has to settle the matter, and the second must not pay, announce or explode
// again.
TEST_F(SalvoMissile, TwoKillContactsInOneStepCountOnce) {
    EnemyFollow& f = launch({0, 0}, {0, 50}, true, 0);
    eng::Ref<EnemyFollow> ref(f);
    step(2);
    GameObject& shell = block("Player_Shell", {20, 0}, {1, 1});
    GameObject& blast = block("SmallExp", {-20, 0}, {1, 1});
    shell.transform().set_position(Vec2{0, 0});
    blast.transform().set_position(Vec2{0, 0});
    one_physics_step();
    EXPECT_FALSE(ref);
    EXPECT_EQ(GM::missilehit, 1);
    EXPECT_EQ(GM::Experience, 1173);
    EXPECT_EQ(GM::Cash, 1050);
    EXPECT_EQ(g_missile_events, 1);
    EXPECT_EQ(explosions(), 1u);
}

TEST_F(SalvoMissile, OtherContactsAreIgnored) {
    EnemyFollow& f = launch({0, 0}, {0, 50}, true, 0);
    eng::Ref<EnemyFollow> ref(f);
    step(2);
    for (const char* tag : {"Untagged", "missile", "Flare", "EnemyBullet", "jet", "Bomb"}) {
        // The blocks are not removed, so they pile up on the missile, and later tags are tried
        // while the earlier ones still overlap it.
        GameObject& o = block(tag, {20, 0}, {1, 1});
        o.transform().set_position(Vec2{0, 0});
        step(2);
        EXPECT_TRUE(ref) << tag;
    }
    EXPECT_EQ(explosions(), 0u);
    expect_nothing_paid();
}

TEST_F(SalvoMissile, ReachingTheTargetPointExplodesForNothing) {
    // Launched on top of its own target, so the distance is zero in the first step. The blast
    // takes the missile's 15 degrees, unlike a strike on the city, which uses the template's 30.
    EnemyFollow& f = launch({4, -3}, {4, -3}, true, 0, 15);
    eng::Ref<EnemyFollow> ref(f);
    one_physics_step();
    EXPECT_FALSE(ref);
    ASSERT_EQ(explosions(), 1u);
    EXPECT_NEAR(world().find_with_tag("EnemySmallExp")->transform().rotation().z_degrees(), 15,
                1e-3);
    expect_nothing_paid();
}

TEST_F(SalvoMissile, PassingNearTheTargetFliesOn) {
    missile_->get_component<eng::Rigidbody2D>()->set_gravity_scale(0);
    // Off by a hundredth: never within 0.00001 of the point, so it keeps circling it.
    EnemyFollow& f = launch({0.01f, -10.1f}, {0, 0}, true, 10);
    eng::Ref<EnemyFollow> ref(f);
    // About 30 units of flight against a starting distance of about 10, so the missile has had
    // time to pass the point and turn back.
    step_seconds(3);
    EXPECT_TRUE(ref);
    EXPECT_EQ(explosions(), 0u);
}

TEST_F(SalvoMissile, LeavingTheViewRemovesOnlyAMissileThatWasSeen) {
    // Guided, so its manoeuvre is still running when it goes.
    EnemyFollow& f = launch({0, 60}, {0, 90}, false, 0);  // above the view
    eng::Ref<EnemyFollow> ref(f);
    step_seconds(1);
    ASSERT_TRUE(ref) << "never seen yet";
    ref->transform().set_position(Vec2{0, 0});
    step(2);
    ASSERT_TRUE(ref);
    ref->transform().set_position(Vec2{0, 60});
    step(2);
    EXPECT_FALSE(ref);
    // Longer than the longest manoeuvre, so if the timer went on after the missile was gone, it
    // would run out here.
    step_seconds(9);  // the manoeuvre ended with it
    EXPECT_EQ(explosions(), 0u);
    expect_nothing_paid();
}

TEST_F(SalvoMissile, ATemplateWithoutBodyOrExplosionDoesNotCrash) {
    GameObject& bare = world().create_template("bare");
    // No body, sprite or explosion effect. The missile has to run its frames without them, and a
    // kill must still be counted though there is no blast to create.
    bare.add_component<eng::CircleCollider2D>();
    bare.add_component<EnemyFollow>().target = {0, 0};
    GameObject& m = world().instantiate(bare, Vec3{0, 0, 0}, eng::Quat::identity());
    eng::Ref<GameObject> ref(m);
    step(3);
    ASSERT_TRUE(ref);
    block("SmallExp", {20, 0}, {1, 1}).transform().set_position(Vec2{0, 0});
    step(2);
    EXPECT_FALSE(ref);
    EXPECT_EQ(GM::missilehit, 1);
}

// --- the test launcher ---

class TestSpawner : public SalvoFixture {
protected:
    TestEnemySpawner& make_spawner(bool with_template = true) {
        // Ask for the template at most once in a test: this block changes the shared template, and
        // a second call would give it another SpawnClock, so each clone would be logged twice.
        if (with_template) {
            // Still and unguided, so every clone stays where it was put with the aim it got.
            missile_->add_component<SpawnClock>();
            // A rocket has no manoeuvre, so the target seen on a clone is the one the launcher
            // assigned.
            missile_->get_component<EnemyFollow>()->isRocket = true;
            missile_->get_component<EnemyFollow>()->speed = 0;
            missile_->get_component<EnemyFollow>()->rotateSpeed = 0;
            missile_->get_component<eng::Rigidbody2D>()->set_gravity_scale(0);
            missile_->transform().set_euler({0, 0, 180});
        }
        GameObject& o = world().create("TestEnemySpawner");
        auto& s = o.add_component<TestEnemySpawner>();
        if (with_template) s.enemyMissile.emplace_back(*missile_);
        return s;
    }
};

TEST_F(TestSpawner, SalvosOfEightHalfASecondApartEverySevenSeconds) {
    make_spawner();
    // Salvos begin at about 0, 7 and 14 seconds, and the third ends at 17.5. The fourth would
    // begin at 21, so 20.5 seconds holds exactly 3 * 8 = 24 missiles.
    step_seconds(20.5f);
    ASSERT_EQ(g_spawn_times.size(), 24u);  // three whole cycles
    for (size_t i = 1; i < g_spawn_times.size(); ++i) {
        double gap = g_spawn_times[i] - g_spawn_times[i - 1];
        // A half-second pause follows the eighth missile as well, and the 3-second wait comes on
        // top of it, so salvos are 3.5 seconds apart. One cycle is 8 * 0.5 + 3 = 7 seconds.
        double want = i % 8 == 0 ? 3.5 : 0.5;  // the last pause, then 3 s
        EXPECT_NEAR(gap, want, 1.5 / 60) << i;
    }
    // Each wait can run over by part of a frame. With eight pauses and one long wait between these
    // two missiles, the tolerance is nine frames.
    EXPECT_NEAR(g_spawn_times[8] - g_spawn_times[0], 7, 9.0 / 60);
    EXPECT_EQ(GM::AttackTimer, 3) << "counts no waves";
}

TEST_F(TestSpawner, EveryMissileAimsAtTheFixedPointFromItsSlot) {
    // Buildings elsewhere change nothing about the aim.
    for (float x : {-30.0f, 0.0f, 25.0f}) block("buildings", {x, -16}, {2, 4});
    make_spawner();
    // The eighth missile leaves at about 3.5 seconds and the next salvo at 7, so exactly one salvo
    // is in the scene.
    step_seconds(3.9f);
    // lo[i] and hi[i] bound the x of the i-th missile fired, so the comparison relies on the
    // lookup returning clones in the order they were made.
    const float lo[] = {9, 5, -5.4f, -12, -28.4f, -37, 12.7f, 33.6f};
    const float hi[] = {11.4f, 6.4f, 3.4f, -9, -20.3f, -34.7f, 16.6f, 37.7f};
    std::vector<GameObject*> salvo = world().find_all_with_tag("missile");
    ASSERT_EQ(salvo.size(), 8u);
    for (size_t i = 0; i < salvo.size(); ++i) {
        Vec3 p = salvo[i]->transform().position();
        EXPECT_GE(p.x, lo[i]) << i;
        EXPECT_LE(p.x, hi[i]) << i;
        EXPECT_GE(p.y, 20);
        EXPECT_LE(p.y, 29);
        EXPECT_EQ(p.y, std::floor(p.y)) << "a whole-number height";
        EXPECT_EQ(salvo[i]->get_component<EnemyFollow>()->target, (Vec2{-20, -16}));
        EXPECT_NEAR(salvo[i]->transform().rotation().z_degrees(), 180, 1e-3);  // the template's
    }
}

TEST_F(TestSpawner, CollectsTheCityAndReversesItAfterEachSalvo) {
    block("buildings", {-30, -16}, {2, 4});
    block("buildings", {0, -16}, {2, 4});
    block("buildings", {25, -16}, {2, 4});
    TestEnemySpawner& s = make_spawner();
    step();
    ASSERT_EQ(s.buildings.size(), 3u);
    ASSERT_EQ(s.buildingslocation.size(), 3u);
    // Copied before any salvo ends, since the list is reversed in place and its front then
    // changes.
    Vec2 first = s.buildingslocation.front();
    EXPECT_EQ(s.buildings[0]->transform().position().xy(), first);
    // The first salvo is over after about 4 seconds, so the list has been reversed once and the
    // old front is at the back.
    step_seconds(4.2f);  // one salvo done
    EXPECT_EQ(s.buildingslocation.back(), first);
    // Brings the time to about 11.5 seconds. The second salvo ends at about 11 and the third has
    // not begun, so two reversals have restored the first order.
    step_seconds(7.3f);
    EXPECT_EQ(s.buildingslocation.front(), first);
}

TEST_F(TestSpawner, RunsWithNoCityAndWithNothingToFire) {
    TestEnemySpawner& s = make_spawner();
    step_seconds(7.25f);
    EXPECT_TRUE(s.buildings.empty());
    // Eight from the first salvo and one from the second, which begins at about 7 seconds.
    EXPECT_EQ(g_spawn_times.size(), 9u);
    // Removed so that it does not keep firing while the next launcher is tried.
    eng::destroy(s.game_object());
    step();

    TestEnemySpawner& empty = make_spawner(false);
    // Eight seconds cover a whole cycle of 7, so the empty template list is met both in a salvo
    // and after the long wait.
    step_seconds(8);
    EXPECT_TRUE(empty.is_live());
    eng::destroy(empty.game_object());
    step();

    // A template without the missile component is fired unaimed.
    GameObject& plain = world().create_template("plain");
    // A tag of its own keeps these clones apart from the real missiles that the first launcher
    // left in the scene.
    plain.set_tag("jet");
    make_spawner(false).enemyMissile.emplace_back(plain);
    step_seconds(3.9f);
    EXPECT_EQ(world().find_all_with_tag("jet").size(), 8u);
}

}  // namespace
