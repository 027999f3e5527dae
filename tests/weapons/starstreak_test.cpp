// The Starstreak missile as its template builds it: the launch sequence (darts armed, booster
// dropped, motor lit), the proximity fuse on the marker and on the locked attacker, the whole
// burst before the fuse trips, and the darts' own contacts, scale and end.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/camera.h"
#include "engine/core/physics2d.h"
#include "engine/core/time.h"
#include "engine/core/world.h"
#include "scenes/templates/starstreak_missile.h"
#include "scenes/templates/weapon_kit.h"
#include "tests/fixtures/headless.h"
#include "weapons/guidance/proximity_detector.h"
#include "weapons/guidance/radar.h"
#include "weapons/guidance/starstreak_missile.h"
#include "weapons/guidance/un_guilded_rocket.h"

namespace {

using eng::GameObject;
using eng::Ref;
using eng::Vec2;
using eng::Vec3;

constexpr int kTestScene = 905;

class StarstreakDarts : public testing_support::HeadlessTest {
protected:
    void SetUp() override {
        HeadlessTest::SetUp();
        world().scenes().add(kTestScene, "USA", [this](eng::World& w) {
            GameObject& cam = w.create("Main Camera");
            cam.set_tag("MainCamera");
            cam.transform().set_position(Vec3{0, 0, -10});
            cam.add_component<eng::Camera>().orthographic_size = 20;
            kit_ = scenes::build_weapon_kit(w);
            template_ = &scenes::build_starstreak_missile(w, kit_);
        });
        ASSERT_TRUE(world().load_scene_now(kTestScene));
    }

    // A shot as the launcher makes it: marker, missile nose up, marker into missile and fuse,
    // a push of 12, aim point and speed.
    StarstreakMissile& launch(Vec2 from, Vec2 at) {
        GameObject& marker = eng::instantiate(*kit_.radar, Vec3{at.x, at.y, 0}, {});
        GameObject& m = eng::instantiate(*template_, Vec3{from.x, from.y, 0}, {});
        marker.get_component<Radar>()->missile = m;
        auto& s = *m.get_component<StarstreakMissile>();
        s.proximity_detector->get_component<ProximityDetector>()->radar = marker;
        m.get_component<eng::Rigidbody2D>()->add_force({0, 12}, eng::ForceMode::Impulse);
        s.destiny = Vec3{at.x, at.y, 0};
        s.speed = 1250;
        marker_ = marker;
        return s;
    }
    GameObject& attacker(const std::string& tag, Vec2 at) {
        GameObject& o = world().create(tag);
        o.set_tag(tag);
        o.transform().set_position(Vec3{at.x, at.y, 0});
        o.add_component<eng::Rigidbody2D>().set_gravity_scale(0);
        o.add_component<eng::CircleCollider2D>().set_radius(0.3f);
        return o;
    }
    std::vector<Ref<GameObject>> darts(StarstreakMissile& s) { return s.dart; }
    size_t count(const char* name) {
        size_t n = 0;
        world().for_each_object([&](GameObject& o) {
            if (o.name() == name) ++n;
        });
        return n;
    }
    eng::Rigidbody2D* body(GameObject* o) { return o->get_component<eng::Rigidbody2D>(); }

    scenes::WeaponKit kit_;
    GameObject* template_ = nullptr;
    Ref<GameObject> marker_;
};

}  // namespace

TEST_F(StarstreakDarts, LaunchSequenceArmsTheDartsDropsTheBoosterThenLightsTheMotor) {
    auto& s = launch({0, -15}, {30, 15});  // far: nothing trips in this test
    GameObject* booster = s.booster.get();
    step();
    EXPECT_TRUE(body(booster)->is_kinematic());
    for (auto& d : s.dart) EXPECT_TRUE(body(d.get())->is_kinematic());

    step_seconds(0.3f);
    EXPECT_TRUE(body(booster)->is_kinematic());
    EXPECT_FALSE(s.rocket_fired());
    step_seconds(0.15f);  // 0.45 s: the booster has dropped and tumbles away to the left
    EXPECT_FALSE(body(booster)->is_kinematic());
    EXPECT_LT(body(booster)->velocity().x, -5.0f);
    EXPECT_FALSE(s.rocket_fired());
    const float turned = booster->transform().local_euler().z;
    step_seconds(0.2f);  // 0.65 s: powered
    EXPECT_TRUE(s.rocket_fired());
    EXPECT_NE(booster->transform().local_euler().z, turned);
    // The booster stays a part of the missile; the darts still ride.
    EXPECT_EQ(booster->transform().parent(), &s.transform());
    for (auto& d : s.dart) EXPECT_EQ(d->transform().parent(), &s.transform());
}

TEST_F(StarstreakDarts, FuseTripsOnTheMarkerBeforeItArmsAndReleasesTheDarts) {
    auto& s = launch({0, -15}, {0, -11});  // reached in well under 0.6 s
    Ref<GameObject> missile = s.game_object();
    Ref<GameObject> fuse = s.proximity_detector;
    // A dart lost while riding is passed over at release.
    std::vector<Ref<GameObject>> d = darts(s);
    eng::destroy(*d[0]);
    step();

    ASSERT_TRUE(step_until([&] { return !fuse; }, 30));
    EXPECT_FALSE(s.radar);  // not armed yet
    step();
    ASSERT_TRUE(s.darts_released());
    EXPECT_FALSE(d[0]);
    for (size_t i = 1; i < d.size(); ++i) {
        ASSERT_TRUE(d[i]);
        EXPECT_EQ(d[i]->transform().parent(), nullptr);
        eng::Rigidbody2D* b = body(d[i].get());
        EXPECT_FALSE(b->is_kinematic());
        const float v = b->velocity().length();
        EXPECT_GE(v, 19.5f);
        EXPECT_LT(v, 29.5f);
    }
    step_seconds(0.12f);
    EXPECT_FALSE(missile);  // gone 0.1 s after release, without a burst
    EXPECT_EQ(count("InterceptBurst"), 0u);

    // The darts fly straight on (no steering) and go once out of view.
    const Vec2 v0 = body(d[1].get())->velocity();
    step_seconds(0.3f);
    const Vec2 v1 = body(d[1].get())->velocity();
    EXPECT_NEAR(v1.x, v0.x, 0.05f);
    ASSERT_TRUE(step_until([&] { return !d[1] && !d[2]; }, 300));
    EXPECT_EQ(count("DartBurst"), 0u);  // they passed the marker without reacting
}

TEST_F(StarstreakDarts, OnlyTheLockedAttackerTripsTheFuseOthersBurstTheMissileWhole) {
    struct Case {
        const char* tag;
        bool locked;
    };
    for (const Case c : {Case{"jet", true}, Case{"jet", false}, Case{"Flare", false}}) {
        SCOPED_TRACE(std::string(c.tag) + (c.locked ? " locked" : " not locked"));
        ASSERT_TRUE(world().load_scene_now(kTestScene));
        auto& s = launch({0, -15}, {25, 15});
        Ref<GameObject> missile = s.game_object();
        std::vector<Ref<GameObject>> d = darts(s);
        // Locked: it enters the marker first, then crosses the missile's path.
        GameObject& a = attacker(c.tag, c.locked ? Vec2{25, 15} : Vec2{0, -11});
        step(3);
        if (c.locked) {
            ASSERT_TRUE(marker_->get_component<Radar>()->target_locked);
            a.transform().set_position(Vec3{0, -11, 0});
            step();
            EXPECT_EQ(s.proximity_detector->get_component<ProximityDetector>()->target.get(), &a);
        }
        step_until([&] { return !missile || s.darts_released(); }, 60);
        if (c.locked) {
            EXPECT_TRUE(s.darts_released());
            step(2);
            EXPECT_EQ(count("InterceptBurst"), 0u);
        } else {
            step();
            EXPECT_FALSE(missile);
            EXPECT_EQ(count("InterceptBurst"), 1u);
            for (auto& dart : d) EXPECT_FALSE(dart);  // destroyed with it, never flown
        }
    }
}

TEST_F(StarstreakDarts, ADartBurstsOnAttackersWithItsScaleAndIgnoresDecoys) {
    struct Case {
        const char* tag;
        bool bursts;
    };
    const Case cases[] = {{"missile", true}, {"jet", true},     {"Bomber", true},
                          {"ClusterSubmunition", true}, {"Bomb", true},
                          {"Flare", false}, {"Antimissile", false}, {"buildings", false}};
    float x = -30;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tag);
        const size_t before = count("DartBurst");
        GameObject& dart = world().create("Dart");
        dart.transform().set_position(Vec3{x, 0, 0});
        dart.transform().set_euler({0, 0, 20});
        dart.add_component<eng::Rigidbody2D>().set_gravity_scale(0);
        dart.add_component<eng::CircleCollider2D>().set_radius(0.15f);
        auto& u = dart.add_component<UnGuildedRocket>();
        u.missileExp = kit_.dart_burst;
        u.explosion_scale = {2, 3, 1};
        Ref<GameObject> self = dart;
        attacker(c.tag, {x, 0});
        step(2);
        EXPECT_EQ(bool(self), !c.bursts);
        EXPECT_EQ(count("DartBurst"), before + (c.bursts ? 1 : 0));
        if (c.bursts) {
            GameObject* burst = nullptr;
            world().for_each_object([&](GameObject& o) {
                if (o.name() == "DartBurst") burst = &o;
            });
            ASSERT_NE(burst, nullptr);
            EXPECT_EQ(burst->transform().local_scale(), (Vec3{2, 3, 1}));
            EXPECT_NEAR(burst->transform().euler().z, 20, 0.01f);
        }
        x += 6;
    }
}
