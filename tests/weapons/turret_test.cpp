// The close-in turret: what it queues, its elevation window on both sides, the fire rate, its
// rounds in the profile, the cool-down every 200 shots, and a pause.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/core/physics2d.h"
#include "engine/core/time.h"
#include "engine/core/world.h"
#include "engine/prefs/pref_store.h"
#include "tests/fixtures/headless.h"
#include "weapons/turret/centurion.h"

namespace {

using eng::GameObject;
using eng::Ref;
using eng::Vec2;
using eng::Vec3;

constexpr int kTurretScene = 906;

class Turret : public testing_support::HeadlessTest {
protected:
    void SetUp() override {
        HeadlessTest::SetUp();
        eng::Time::set_time_scale(1);
        world().scenes().add(kTurretScene, "USA", [](eng::World&) {});
        ASSERT_TRUE(world().load_scene_now(kTurretScene));
    }
    void TearDown() override {
        eng::Time::set_time_scale(1);
        HeadlessTest::TearDown();
    }

    // A turret at the origin with its barrel there too, watching a 40 x 40 box. Its rounds only
    // fly (they have no behaviour), so the stand-in attackers stay where they are.
    Centurion& turret(float ammo, float fire_rate = 0.1f) {
        eng::prefs().set_float("centurionAmmo", ammo);
        GameObject& round = world().create_template("Round");
        round.set_tag("Player_Shell");
        round.add_component<eng::Rigidbody2D>().set_gravity_scale(0);

        GameObject& t = world().create("Centurion");
        t.set_active(false);
        GameObject& barrel = world().create("Barrel", &t.transform());
        GameObject& muzzle = world().create("Muzzle", &barrel.transform());
        muzzle.transform().set_local_position({1, 0, 0});
        auto& c = t.add_component<Centurion>();
        c.cRAMBarrel = &barrel;
        c.firePoint = &muzzle;
        c.bulletTemplate = &round;
        c.fire_rate = fire_rate;
        c.detectionBoxSize = {40, 40};
        t.set_active(true);
        return c;
    }
    GameObject& attacker(const std::string& tag, Vec2 at) {
        GameObject& o = world().create(tag);
        o.set_tag(tag);
        o.transform().set_position(Vec3{at.x, at.y, 0});
        o.add_component<eng::CircleCollider2D>().set_radius(0.5f);
        return o;
    }
    std::vector<GameObject*> rounds() { return world().find_all_with_tag("Player_Shell"); }
    GameObject* newest_round() {
        auto all = rounds();
        if (all.empty()) return nullptr;
        return *std::max_element(all.begin(), all.end(), [](GameObject* a, GameObject* b) {
            return a->creation_id() < b->creation_id();
        });
    }
    static Vec2 at_angle(float degrees, float range, float side = 1) {
        float r = degrees * 3.14159265f / 180.0f;
        return {side * range * std::cos(r), range * std::sin(r)};
    }
};

TEST_F(Turret, WindowIsTheSameRiseOrFallOnBothSides) {
    struct Case {
        const char* what;
        Vec2 at;
        bool locked;
        float mirror_y;  // barrel's local Euler y once aimed
        float aim_z;     // and its elevation
    };
    const Case cases[] = {
        {"right, rising", at_angle(20, 10), true, 0, 20},
        {"right, falling", at_angle(-30, 10), true, 0, -30},
        {"right, too steep", at_angle(45, 10), false, 0, 0},
        {"right, too low", at_angle(-50, 10), false, 0, 0},
        {"left, rising", at_angle(20, 10, -1), true, 180, 20},
        {"left, falling", at_angle(-30, 10, -1), true, 180, -30},
        {"left, too steep", at_angle(45, 10, -1), false, 0, 0},
        {"left, too low", at_angle(-50, 10, -1), false, 0, 0},
        {"edge of the window", at_angle(35.05f, 10), true, 0, 35},
        {"just past the tolerance", at_angle(35.3f, 10, -1), false, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(world().load_scene_now(kTurretScene));
        Centurion& t = turret(50);
        attacker("missile", c.at);
        step(90);  // queued, aimed; each frame's new aim closes in on the bearing
        EXPECT_EQ(t.IstargetLocked, c.locked);
        EXPECT_EQ(rounds().empty(), !c.locked);
        Vec3 e = t.cRAMBarrel->transform().local_euler();
        if (!c.locked) continue;
        EXPECT_NEAR(e.y, c.mirror_y, 0.01f);
        float z = e.z > 180 ? e.z - 360 : e.z;
        EXPECT_NEAR(z, c.aim_z, 0.05f);
        // Rounds leave along the barrel, toward the target's side.
        Vec3 dir = t.firePoint->transform().right();
        EXPECT_GT(dir.x * c.at.x, 0);
    }
}

TEST_F(Turret, OnlyAttackersAreQueuedAndOnlyOnceEach) {
    Centurion& t = turret(50);
    for (const char* tag : {"Flare", "EnemyBullet", "buildings", "Antimissile", "Untagged"})
        attacker(tag, {5, 1});
    step(5);
    EXPECT_TRUE(t.targets.empty());
    EXPECT_TRUE(rounds().empty());

    std::vector<std::string> queued;
    for (const char* tag : {"missile", "Bomb", "ClusterSubmunition", "jet", "Bomber"}) {
        GameObject& a = attacker(tag, {8, 2});
        a.add_component<eng::BoxCollider2D>();  // a second collider on the same attacker
    }
    attacker("missile", {30, 0});  // outside the box
    step(5);
    ASSERT_EQ(t.targets.size(), 5u);
    for (auto& r : t.targets) queued.push_back(r->tag());
    EXPECT_EQ(queued.size(), 5u);
    std::sort(queued.begin(), queued.end());
    EXPECT_TRUE(std::adjacent_find(queued.begin(), queued.end()) == queued.end());
}

TEST_F(Turret, LoneAttackerOutsideTheWindowIsRequeuedAndNeverFiredAt) {
    Centurion& t = turret(50);
    Ref<GameObject> high(&attacker("jet", {3, 15}));
    for (int i = 0; i < 60; ++i) {
        step();
        ASSERT_EQ(t.targets.size(), 1u);
        EXPECT_EQ(t.targets.front().get(), high.get());
    }
    EXPECT_TRUE(rounds().empty());
    EXPECT_FALSE(t.IstargetLocked);
    // It passes on to the next attacker that lies in the window.
    attacker("missile", at_angle(10, 12));
    step(3);
    EXPECT_TRUE(t.IstargetLocked);
    EXPECT_FALSE(rounds().empty());
}

TEST_F(Turret, FiresAtItsRateAndTheFirstShotAtANewTargetIsImmediate) {
    Centurion& t = turret(500, 0.25f);
    step_seconds(1);  // nothing to shoot: the timer keeps falling
    EXPECT_LT(t.fire_timer, -0.9f);

    attacker("missile", at_angle(10, 12));
    step(2);  // queued in the first frame, locked and fired in the second
    EXPECT_EQ(rounds().size(), 1u);

    // Then one shot per 0.25 s, give or take the frame it falls in.
    std::vector<int> shot_frames;
    size_t count = rounds().size();
    for (int f = 0; f < 150; ++f) {
        step();
        if (rounds().size() != count) shot_frames.push_back(f);
        count = rounds().size();
    }
    ASSERT_GE(shot_frames.size(), 8u);
    for (size_t i = 1; i < shot_frames.size(); ++i) {
        int gap = shot_frames[i] - shot_frames[i - 1];
        EXPECT_GE(gap, 15);
        EXPECT_LE(gap, 17);
    }

    // Each round leaves the muzzle with an impulse of 80 along the barrel.
    GameObject* r = newest_round();
    ASSERT_NE(r, nullptr);
    step();
    Vec2 v = r->get_component<eng::Rigidbody2D>()->velocity();
    EXPECT_NEAR(v.length(), 80.0f, 0.5f);
    EXPECT_NEAR(std::atan2(v.y, v.x) * 180 / 3.14159265f, 10.0f, 0.5f);
}

TEST_F(Turret, RoundsComeFromTheProfileAndRunningOutStopsAtOnce) {
    Centurion& t = turret(3, 0);
    attacker("missile", at_angle(5, 10));
    step();  // read when it starts; queued, not yet aimed
    EXPECT_FLOAT_EQ(t.centurionAmmo, 3.0f);
    step();
    EXPECT_EQ(rounds().size(), 1u);
    EXPECT_FLOAT_EQ(eng::prefs().get_float("centurionAmmo", -1), 2.0f);  // stored per shot
    step(30);
    EXPECT_EQ(rounds().size(), 3u);
    EXPECT_FLOAT_EQ(eng::prefs().get_float("centurionAmmo", -1), 0.0f);
    EXPECT_FALSE(t.IsCoolingDown);  // short of 200: no cool-down, just silence
    const float timer = t.fire_timer;
    step(30);
    EXPECT_EQ(t.fire_timer, timer);  // nothing runs at all
}

TEST_F(Turret, WithoutRoundsItNeverWatches) {
    Centurion& t = turret(0);
    attacker("missile", at_angle(5, 10));
    step(30);
    EXPECT_TRUE(t.targets.empty());
    EXPECT_TRUE(rounds().empty());
    EXPECT_EQ(t.fire_timer, 0.0f);
}

TEST_F(Turret, CoolsDownSixSecondsAfterEvery200ShotsAndAPauseHoldsIt) {
    Centurion& t = turret(1000, 0);  // a shot every frame
    attacker("missile", at_angle(5, 10));
    step(1 + 200);
    EXPECT_EQ(rounds().size(), 200u);
    EXPECT_TRUE(t.IsCoolingDown);
    EXPECT_FLOAT_EQ(eng::prefs().get_float("centurionAmmo", -1), 800.0f);

    eng::Time::set_time_scale(0);
    step_seconds(10);
    EXPECT_TRUE(t.IsCoolingDown);
    eng::Time::set_time_scale(1);
    step_seconds(5.9f);
    EXPECT_TRUE(t.IsCoolingDown);
    step_seconds(0.2f);
    EXPECT_FALSE(t.IsCoolingDown);
    // Firing again, with a fresh count of 200 toward the next cool-down.
    step(10);
    const float fired_since = 800.0f - t.centurionAmmo;
    EXPECT_GT(fired_since, 0.0f);
    EXPECT_FLOAT_EQ(t.roundsLeftBeforeCooldown, 200.0f - fired_since);
}

TEST_F(Turret, PausedGameStopsTheTimerAndTheBarrel) {
    Centurion& t = turret(100, 0.5f);
    attacker("missile", at_angle(30, 10));
    step(2);
    ASSERT_EQ(rounds().size(), 1u);
    eng::Time::set_time_scale(0);
    const float timer = t.fire_timer;
    const float z = t.cRAMBarrel->transform().local_euler().z;
    step(120);
    EXPECT_EQ(t.fire_timer, timer);
    EXPECT_EQ(t.cRAMBarrel->transform().local_euler().z, z);
    EXPECT_EQ(rounds().size(), 1u);
}

TEST_F(Turret, DestroyedFirstTargetDrawsOneShotInTheOldDirection) {
    Centurion& t = turret(500, 0);
    Ref<GameObject> first(&attacker("missile", at_angle(10, 12)));
    step(2);
    Ref<GameObject> second(&attacker("jet", at_angle(30, 12)));
    step_seconds(1.5f);  // settled on the first; the second waits in the queue
    ASSERT_EQ(t.targets.size(), 2u);
    ASSERT_EQ(t.targets.front().get(), first.get());

    world().destroy(*first);
    step();  // the first goes at the end of this frame
    ASSERT_FALSE(first);
    const size_t before = rounds().size();
    step();  // no aim at all, but the lock stands: the next in line draws a shot
    EXPECT_EQ(rounds().size(), before + 1);
    EXPECT_TRUE(t.IstargetLocked);
    float z = newest_round()->transform().euler().z;
    EXPECT_NEAR(z, 10.0f, 0.5f);
    step_seconds(1.5f);  // then it turns to the second
    z = t.cRAMBarrel->transform().local_euler().z;
    EXPECT_NEAR(z, 30.0f, 0.1f);
}

TEST_F(Turret, ElevationIsMeasuredFromTheHorizontalOnTheTargetsSide) {
    struct Case {
        Vec2 target;
        float elevation;
    };
    for (const Case& c : {Case{{10, 10}, 45}, Case{{10, -10}, -45}, Case{{-10, 10}, 45},
                          Case{{-10, -10}, -45}, Case{{-10, 0}, 0}, Case{{-1, -1000}, -89.94f}}) {
        SCOPED_TRACE(testing::Message() << c.target.x << "," << c.target.y);
        EXPECT_NEAR(Centurion::elevation({0, 0}, c.target), c.elevation, 0.01f);
    }
}

}  // namespace
