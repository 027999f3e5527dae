// Gun projectiles: what stops a bullet, what bursts a shell, the sky ceiling, leaving the view,
// the life times in game time, and the kill that the touched attacker counts.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "battle/attackers/enemy_follow.h"
#include "battle/director/gm.h"
#include "engine/core/camera.h"
#include "engine/core/physics2d.h"
#include "engine/core/sprite_renderer.h"
#include "engine/core/world.h"
#include "tests/fixtures/headless.h"
#include "weapons/projectiles/bullet.h"
#include "weapons/projectiles/shell.h"
#include "weapons/projectiles/shell_case.h"

namespace {

using eng::GameObject;
using eng::Ref;
using eng::Vec2;
using eng::Vec3;

constexpr int kTestScene = 902;

// Shared ground for the tests below: SetUp builds a camera and four templates, fire() clones a
// round from one of them, block() puts something in its way, and settle() lets the contact play
// out. The tests then ask whether the round's Ref still holds and how many bursts lie in the
// world.
class Projectiles : public testing_support::HeadlessTest {
protected:
    void SetUp() override {
        HeadlessTest::SetUp();
        // The scene builder is empty, so the loaded scene holds only what SetUp and the test
        // itself create.
        world().scenes().add(kTestScene, "USA", [](eng::World&) {});
        ASSERT_TRUE(world().load_scene_now(kTestScene));

        // The view reaches above the ceiling at y 13, so a round can cross the ceiling while still
        // in sight. That keeps the ceiling tests apart from the test for leaving the view.
        GameObject& cam = world().create("Main Camera");
        cam.set_tag("MainCamera");
        cam.add_component<eng::Camera>().orthographic_size = 20;  // sees y -20..20

        // Built before the shell template, which points at it. The tag is what bursts() counts, so
        // it must match the one searched for there.
        boom_ = &world().create_template("ShellExplosion");
        boom_->set_tag("ShellBoom");

        bullet_ = &make_template("Bullet");
        bullet_->add_component<Bullet>();
        shell_ = &make_template("Shell");
        shell_->add_component<Shell>().explosion = *boom_;
        // The burst must come out unrotated whatever the shell's own rotation.
        shell_->transform().set_euler({0, 0, 40});

        // The case skips make_template(): it gets no collider and no Player_Shell tag, so it takes
        // no part in the contact tests and only its life time is checked.
        case_ = &world().create_template("ShellCase");
        case_->add_component<eng::Rigidbody2D>().set_gravity_scale(0);
        case_->add_component<eng::SpriteRenderer>("battle/bullet", Vec2{0.1f, 0.2f});
        case_->add_component<ShellCase>();
    }
    void TearDown() override {
        // The time scale is set on eng::Time and not on the world, so a test that stops at 0 must
        // not hand a frozen clock to the next one.
        eng::Time::set_time_scale(1);
        HeadlessTest::TearDown();
    }

    // Holds the parts both rounds share; the caller adds the Bullet or Shell component. With no
    // gravity, a round fired without a velocity hangs where it was placed, which the overlap and
    // life time tests need.
    GameObject& make_template(const char* name) {
        GameObject& t = world().create_template(name);
        t.set_tag("Player_Shell");
        t.add_component<eng::Rigidbody2D>().set_gravity_scale(0);
        t.add_component<eng::CircleCollider2D>().set_radius(0.1f);
        t.add_component<eng::SpriteRenderer>("battle/bullet", Vec2{0.1f, 0.3f});
        return t;
    }
    // As a gun fires: cloned at the muzzle, then pushed.
    GameObject& fire(GameObject& tmpl, Vec2 at, Vec2 velocity = {}) {
        // The template's rotation is passed on, so a cloned shell really is tilted by 40 degrees.
        // Without that, the checks for an unrotated burst would prove nothing.
        GameObject& p = world().instantiate(tmpl, Vec3{at.x, at.y, 0},
                                            tmpl.transform().rotation());
        if (velocity.x != 0 || velocity.y != 0)
            p.get_component<eng::Rigidbody2D>()->set_velocity(velocity);
        return p;
    }
    // A still target with a collider but no rigid body; the body on the round's side is enough for
    // the contact. The default box reaches 0.5 from its centre each way.
    GameObject& block(const std::string& tag, Vec2 at, Vec2 size = {1, 1}) {
        GameObject& o = world().create(tag);
        o.set_tag(tag);
        o.transform().set_position(at);
        o.add_component<eng::BoxCollider2D>().set_size(size);
        return o;
    }
    // Counts burst clones only: the ShellExplosion template carries the same tag but is not found,
    // as the tests that expect 0 rely on.
    size_t bursts() { return world().find_all_with_tag("ShellBoom").size(); }
    // Enough frames for at least one physics step and the frame's end.
    void settle() { step(3); }

    GameObject* boom_ = nullptr;
    GameObject* bullet_ = nullptr;
    GameObject* shell_ = nullptr;
    GameObject* case_ = nullptr;
};

// Both rounds must react to each tag here. EnemyBullet is left out because it stops a bullet but
// not a shell, so each test adds it to its own list.
const std::vector<std::string> kAttackerTags = {"missile", "Bomb", "jet", "Bomber",
                                                "ClusterSubmunition"};
// The player's own objects, decoys and the city: nothing a round stops or bursts on.
const std::vector<std::string> kPassThroughTags = {
    "buildings", "Flare", "Antimissile", "Player_Shell", "SmallExp", "marker", "Untagged"};

TEST_F(Projectiles, BulletStopsOnAttackersEnemyRoundsAndGroundOnly) {
    std::vector<std::string> stops = kAttackerTags;
    stops.push_back("EnemyBullet");
    stops.push_back("Ground");
    for (const std::string& tag : stops) {
        GameObject& target = block(tag, {0, 0});
        // Held as a Ref because the round may be destroyed during settle(); the Ref then tests
        // false instead of dangling.
        Ref<GameObject> b = fire(*bullet_, {0, 0});
        settle();
        EXPECT_FALSE(b) << tag;
        eng::destroy(target);
        // Lets the destruction take effect before the next tag, or the old target would still sit
        // at the origin and stop the next round.
        step();
    }
    for (const std::string& tag : kPassThroughTags) {
        GameObject& target = block(tag, {0, 0});
        Ref<GameObject> b = fire(*bullet_, {0, 0});
        settle();
        EXPECT_TRUE(b) << tag;
        eng::destroy(target);
        // A round that passed through is still alive, so it has to be cleared along with its
        // target.
        eng::destroy(b.get());
        step();
    }
}

TEST_F(Projectiles, ShellBurstsOnceOnAttackersAndGroundAndFliesThroughEnemyRounds) {
    std::vector<std::string> bursts_on = kAttackerTags;
    bursts_on.push_back("Ground");
    for (const std::string& tag : bursts_on) {
        GameObject& target = block(tag, {0, 0});
        // Fired off centre but inside the box, so a burst at (0.3, 0.2) shows that it takes the
        // shell's position and not the target's at (0, 0).
        Ref<GameObject> s = fire(*shell_, {0.3f, 0.2f});
        settle();
        EXPECT_FALSE(s) << tag;
        auto booms = world().find_all_with_tag("ShellBoom");
        // An ASSERT, since booms[0] is read right after and the list may be empty.
        ASSERT_EQ(booms.size(), 1u) << tag;
        Vec3 at = booms[0]->transform().position();
        EXPECT_NEAR(at.x, 0.3f, 1e-4f) << tag;
        EXPECT_NEAR(at.y, 0.2f, 1e-4f) << tag;
        EXPECT_NEAR(booms[0]->transform().euler().z, 0, 1e-3f) << tag;
        eng::destroy(target);
        eng::destroy(booms[0]);
        step();
    }
    std::vector<std::string> passes = kPassThroughTags;
    passes.push_back("EnemyBullet");
    for (const std::string& tag : passes) {
        GameObject& target = block(tag, {0, 0});
        Ref<GameObject> s = fire(*shell_, {0, 0});
        settle();
        EXPECT_TRUE(s) << tag;
        EXPECT_EQ(bursts(), 0u) << tag;
        eng::destroy(target);
        eng::destroy(s.get());
        step();
    }
}

TEST_F(Projectiles, ShellTouchingTwoAttackersInOneStepBurstsOnce) {
    // The boxes span x -0.7 to 0.3 and -0.3 to 0.7, so a shell of radius 0.1 at the origin
    // overlaps both at once and gets two contacts to answer with one burst.
    block("missile", {-0.2f, 0});
    block("jet", {0.2f, 0});
    Ref<GameObject> s = fire(*shell_, {0, 0});
    settle();
    EXPECT_FALSE(s);
    EXPECT_EQ(bursts(), 1u);
}

TEST_F(Projectiles, ShellWithoutExplosionTemplateStillGoes) {
    // Cleared on the template before firing, so both clones lack an explosion. One then ends by
    // contact and the other by the ceiling, being placed at 14, above 13.
    shell_->get_component<Shell>()->explosion = {};
    block("missile", {0, 0});
    Ref<GameObject> hit = fire(*shell_, {0, 0});
    Ref<GameObject> high = fire(*shell_, {5, 14});
    settle();
    EXPECT_FALSE(hit);
    EXPECT_FALSE(high);
}

TEST_F(Projectiles, AboveTheCeilingABulletVanishesAndAShellBursts) {
    Ref<GameObject> low_b = fire(*bullet_, {-5, 13});  // at the ceiling, not above it
    Ref<GameObject> low_s = fire(*shell_, {5, 13});
    step(2);
    EXPECT_TRUE(low_b);
    EXPECT_TRUE(low_s);
    EXPECT_EQ(bursts(), 0u);

    // Climbing through the ceiling, still in view.
    Ref<GameObject> b = fire(*bullet_, {-5, 12.9f}, {0, 6});
    // At 6 units a second the 0.1 up to the ceiling takes about 0.017 s. The two rounds resting at
    // exactly 13 stay alive meanwhile, so the one burst found belongs to this shell.
    Ref<GameObject> s = fire(*shell_, {5, 12.9f}, {0, 6});
    ASSERT_TRUE(step_until([&] { return !s; }, 20));
    EXPECT_FALSE(b);
    auto booms = world().find_all_with_tag("ShellBoom");
    ASSERT_EQ(booms.size(), 1u);
    Vec3 at = booms[0]->transform().position();
    EXPECT_NEAR(at.x, 5, 1e-3f);
    EXPECT_GT(at.y, 13);
    // The burst may lag the crossing by less than 0.3 units, which is 0.05 s of flight at this
    // speed.
    EXPECT_LT(at.y, 13.3f);
    EXPECT_NEAR(booms[0]->transform().euler().z, 0, 1e-3f);
}

TEST_F(Projectiles, LeavingTheViewRemovesWithoutBurst) {
    // Out of the side of the view, well below the ceiling.
    Ref<GameObject> b = fire(*bullet_, {34, 0}, {120, 0});
    Ref<GameObject> s = fire(*shell_, {34, -5}, {120, 0});
    step();
    ASSERT_TRUE(s);  // seen first
    ASSERT_TRUE(step_until([&] { return !s && !b; }, 30));
    EXPECT_EQ(bursts(), 0u);
}

TEST_F(Projectiles, LifeTimeCountsFromTheFirstFrameAndIsNotPostponed) {
    Ref<GameObject> b = fire(*bullet_, {-5, 0});
    Ref<GameObject> s = fire(*shell_, {5, 0});
    Ref<GameObject> c = fire(*case_, {0, -5});
    step();
    // Read after the first step, as the life times run from the first frame. The checks sit 0.05 s
    // either side of the end: 3 s for the case, 5 s for the rounds.
    const double born = world().time();
    step_until([&] { return world().time() - born > 2.95; }, 1000);
    EXPECT_TRUE(c);
    step_until([&] { return world().time() - born > 3.05; }, 1000);
    EXPECT_FALSE(c);

    step_until([&] { return world().time() - born > 4.95; }, 1000);
    EXPECT_TRUE(b);
    EXPECT_TRUE(s);
    step_until([&] { return world().time() - born > 5.05; }, 1000);
    EXPECT_FALSE(b);
    EXPECT_FALSE(s);
    EXPECT_EQ(bursts(), 0u);  // the end of its life is quiet
}

TEST_F(Projectiles, LifeTimesStopWhileThePauseHoldsGameTime) {
    Ref<GameObject> b = fire(*bullet_, {-5, 0});
    Ref<GameObject> s = fire(*shell_, {5, 0});
    Ref<GameObject> c = fire(*case_, {0, -5});
    step();
    eng::Time::set_time_scale(0);
    // Longer than both life times, so anything counting real time instead of game time would be
    // gone by now.
    step_seconds(8);
    EXPECT_TRUE(b);
    EXPECT_TRUE(s);
    EXPECT_TRUE(c);
    eng::Time::set_time_scale(1);
    // The rounds have nearly their whole 5 s left after the pause, so the wait must cover all of
    // it.
    step_seconds(5.1f);
    EXPECT_FALSE(b);
    EXPECT_FALSE(s);
    EXPECT_FALSE(c);
}

// A real attacker on the other side: it must hear the touch and count the kill, whichever side
// the engine tells first, and the round goes in the same contact.
class ProjectileKills : public Projectiles {
protected:
    // The base SetUp must run first, since it loads the scene and builds the round templates that
    // these tests fire.
    void SetUp() override {
        Projectiles::SetUp();
        missile_ = &world().create_template("EnemyMissile");
        missile_->set_tag("missile");
        missile_->add_component<eng::Rigidbody2D>().set_gravity_scale(0);
        missile_->add_component<eng::CircleCollider2D>().set_radius(0.3f);
        missile_->add_component<eng::SpriteRenderer>("battle/enemy_missile", Vec2{0.4f, 1.2f});
        missile_->add_component<EnemyFollow>().speed = 0;  // hangs where it is put
    }
    // Clones the attacker with its target straight below it; at speed 0 it stays at the given
    // point until a round touches it.
    Ref<GameObject> hover(Vec2 at) {
        GameObject& m = world().instantiate(*missile_, Vec3{at.x, at.y, 0}, eng::Quat::identity());
        m.get_component<EnemyFollow>()->target = {at.x, -100};
        return m;
    }
    GameObject* missile_ = nullptr;
};

TEST_F(ProjectileKills, TouchedAttackerCountsTheKillAndTheRoundGoes) {

    struct Row {
        GameObject* round;
        bool attacker_first;  // creation order decides which side the engine tells first
        size_t bursts;
    };
    // Both rounds are tried in both creation orders. Only the shells leave a burst, and the order
    // must not change any result.
    const Row rows[] = {
        {bullet_, true, 0}, {bullet_, false, 0}, {shell_, true, 1}, {shell_, false, 1}};
    int kills = 0;
    for (const Row& r : rows) {
        Ref<GameObject> m, p;
        if (r.attacker_first) {
            m = hover({0, 0});
            p = fire(*r.round, {0, 0});
        } else {
            p = fire(*r.round, {0, 0});
            m = hover({0, 0});
        }
        settle();
        // The kill counter runs on across the rows, so the expected value goes 1, 2, 3, 4. A kill
        // counted twice or missed shows up in its own row.
        ++kills;
        EXPECT_EQ(GM::missilehit, kills) << r.round->name() << " " << r.attacker_first;
        EXPECT_FALSE(p) << r.round->name() << " " << r.attacker_first;
        EXPECT_FALSE(m) << r.round->name() << " " << r.attacker_first;
        EXPECT_EQ(bursts(), r.bursts) << r.round->name() << " " << r.attacker_first;
        for (GameObject* o : world().find_all_with_tag("ShellBoom")) eng::destroy(o);
        step();
    }
    // Each kill pays 1173 experience and 1050 cash, so four kills give 4692 and 4200. A reward
    // paid twice for one contact would break these totals.
    EXPECT_EQ(GM::Experience, 4 * 1173);
    EXPECT_EQ(GM::Cash, 4 * 1050);
}

// Both missiles overlap the round in the same step: the round goes on the first touch, so it
// brings down one of them and the other flies on.
TEST_F(ProjectileKills, OneRoundDownsOneOfTwoOverlappingAttackers) {
    for (GameObject* round : {bullet_, shell_}) {
        // With radius 0.3 the missiles cover x -0.5 to 0.1 and -0.1 to 0.5, so the round at the
        // origin, radius 0.1, overlaps both.
        Ref<GameObject> a = hover({-0.2f, 0});
        Ref<GameObject> b = hover({0.2f, 0});
        Ref<GameObject> p = fire(*round, {0, 0});
        // Taken afresh for each round, because the second pass starts with the first pass's kill
        // already counted.
        const int before = GM::missilehit;
        settle();
        EXPECT_FALSE(p) << round->name();
        EXPECT_EQ(GM::missilehit, before + 1) << round->name();
        // Adds up the survivors without naming one, since which missile is touched first is left
        // open.
        EXPECT_EQ(int(bool(a)) + int(bool(b)), 1) << round->name();
        eng::destroy(a.get());
        eng::destroy(b.get());
        for (GameObject* o : world().find_all_with_tag("ShellBoom")) eng::destroy(o);
        step();
    }
}

}  // namespace
