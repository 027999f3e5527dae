// Nuclear munitions: what brings them down in the air, the ground blast and its camera shake,
// the blast's hold on the battle's failure, the free-fall and guided bombs' flight, and the
// multi-warhead missile's booster separation and warhead release.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "battle/attackers/census.h"
#include "battle/attackers/nuke_bomb.h"
#include "battle/city/buildings.h"
#include "battle/director/gm.h"
#include "battle/events/event_manager.h"
#include "battle/scenery/camera_shaker.h"
#include "engine/base/random.h"
#include "engine/core/camera.h"
#include "engine/core/physics2d.h"
#include "engine/core/tween.h"
#include "engine/core/world.h"
#include "scenes/templates/jets.h"
#include "scenes/templates/nukes.h"
#include "tests/battle/battle_rows.h"
#include "tests/fixtures/headless.h"

namespace {

using eng::GameObject;
using eng::Quat;
using eng::Vec2;
using eng::Vec3;

constexpr int kScene = 919;
// The hub's events are given plain function addresses, which carry no state, so the tallies are
// globals. SetUp zeroes them, or one test's kills would show up in the next.
int g_nuke_kills = 0;
int g_nuke_shakes = 0;
void on_nuke_killed() { ++g_nuke_kills; }
void on_nuke_shake() { ++g_nuke_shakes; }

const Quat kFacingLeft = Quat::euler(0, 180, 0);

// SetUp prepares no scene: a test calls load() first, then clones the templates with spawn() and
// puts colliders in their way with block(). Contacts and timers take effect while the world is
// stepped, so expectations follow a step call.
class NukeTest : public testing_support::HeadlessTest {
protected:
    void SetUp() override {
        HeadlessTest::SetUp();
        play_level_one();
        g_nuke_kills = g_nuke_shakes = 0;
    }

    // A "USA" battle: camera, hub, camera shaker and the nuclear templates; with_gm adds the
    // director over a city of 13 buildings that nothing can hit.
    void load(bool with_gm = false) {
        world().scenes().add(kScene, "USA", [with_gm](eng::World& w) {
            GameObject& cam = w.create("Main Camera");
            cam.set_tag("MainCamera");
            cam.transform().set_position(Vec3{0, 0, -10});
            cam.add_component<eng::Camera>().orthographic_size = 20;  // sees y -20..20
            auto& hub = w.create("EventManager").add_component<EventManager>();
            hub.NukeBomb_Destoyed_Event.add(&on_nuke_killed);
            hub.Nuke_Camera_Shake_Event.add(&on_nuke_shake);
            w.create("CameraShaker").add_component<CameraShaker>()._camera = &cam;
            // Tests without the director still read GM::nukehit, GM::Cash and the like, which are
            // static and need no GM object in the scene.
            if (!with_gm) return;
            for (int i = 0; i < 13; ++i) w.create("building").set_tag("buildings");
            w.create("GM").add_component<GM>();
        });
        // On failure this leaves load() early, with the three template pointers still null.
        ASSERT_TRUE(load_scene(kScene));
        // The call returns the missile template and also fills kit_, so kit_.nuke_bomb can be read
        // only after it.
        icbm_ = &scenes::build_nukes(world(), kit_);
        bomb_ = kit_.nuke_bomb.get();
        guided_ = &scenes::build_nuke_bomb_template(world(), kit_, scenes::NukeFlight::Guided);
    }

    // The reference is good only while the clone lives. Tests that expect the clone to vanish keep
    // an eng::Ref and ask alive() instead.
    GameObject& spawn(const GameObject& tmpl, Vec2 at, Quat rot = Quat::identity()) {
        return world().instantiate(tmpl, Vec3{at.x, at.y, 0}, rot);
    }
    // Gives the object a collider but no rigid body, and uses the tag as its name too. It stays
    // put until the test destroys it, so loops must remove it before their next row.
    GameObject& block(const char* tag, Vec2 at, Vec2 size = {2, 2}, int layer = 0) {
        GameObject& o = world().create(tag);
        o.set_tag(tag);
        o.set_layer(layer);
        o.transform().set_position(at);
        o.add_component<eng::BoxCollider2D>().set_size(size);
        return o;
    }
    // Objects already marked for destruction are left out, so a count is right even before the
    // world has removed them. The raw pointers should not be kept across steps that may destroy
    // their objects.
    std::vector<GameObject*> named(const char* name) {
        std::vector<GameObject*> out;
        world().for_each_object([&](GameObject& o) {
            if (o.name() == name && !o.destroy_requested()) out.push_back(&o);
        });
        return out;
    }
    // The object must have a Rigidbody2D; the lookup result is dereferenced unchecked.
    static Vec2 velocity(const GameObject& o) {
        return o.get_component<eng::Rigidbody2D>()->velocity();
    }
    // The nose is the local right axis. A half turn about the vertical points it left, so the same
    // helper serves both facings.
    static Vec2 nose(const GameObject& o) {
        Vec3 r = o.transform().right();
        return {r.x, r.y};
    }
    // The totals are absolute, so this fits only tests in which no kill has been credited so far.
    void expect_nothing_booked() {
        EXPECT_EQ(GM::nukehit, 0);
        EXPECT_EQ(GM::Experience, 0);
        EXPECT_EQ(GM::Cash, 0);
        EXPECT_EQ(g_nuke_kills, 0);
    }

    scenes::AirKit kit_;
    GameObject* bomb_ = nullptr;
    GameObject* guided_ = nullptr;
    GameObject* icbm_ = nullptr;
};

// ---------------------------------------------------------------- in the air

TEST_F(NukeTest, InTheAirOnlyTheLaserOrTheKillLayerBringsItDown) {
    load();
    struct Row {
        const char* tag;
        int layer;
        bool kills;
    };
    // Antimissile appears on layer 0 and on layer 6 with opposite results, and Untagged likewise,
    // so on layer 6 the tag plays no part. The laser row shows the reverse: its tag is enough on
    // layer 0.
    const Row rows[] = {
        {"Player_Shell", 0, false}, {"Antimissile", 0, false}, {"SmallExp", 0, false},
        {"EnemySmallExp", 0, false}, {"NukeExplosion", 0, false}, {"Untagged", 0, false},
        {"laser", 0, true},          {"Antimissile", 6, true},  {"Untagged", 6, true},
    };
    // Runs across rows because the game's totals are not reset between them. After the third
    // killing row the test expects 3 × 3015 = 9045 experience and 90000 cash.
    int kills = 0;
    for (const Row& r : rows) {
        SCOPED_TRACE(std::string(r.tag) + " layer " + std::to_string(r.layer));
        // The 30 degree tilt gives the rotation check below its meaning: the burst must come out
        // upright, not copy the bomb.
        GameObject& b = spawn(*bomb_, {3, 5}, Quat::euler(0, 0, 30));
        eng::Ref<GameObject> bomb = b;
        GameObject& hit = block(r.tag, {3, 5}, {4, 4}, r.layer);
        step(4);
        if (r.kills) {
            ++kills;
            EXPECT_FALSE(bomb.alive());
            auto bursts = named("NukeAirBurst");
            ASSERT_EQ(bursts.size(), 1u);
            EXPECT_NEAR(bursts[0]->transform().position().x, 3, 0.01f);
            EXPECT_EQ(bursts[0]->transform().rotation(), Quat::identity());
            // Cleared by hand so that the next row counts its own burst alone.
            world().destroy(bursts[0]);
        } else {
            EXPECT_TRUE(bomb.alive());
            EXPECT_TRUE(named("NukeAirBurst").empty());
        }
        EXPECT_EQ(GM::nukehit, kills);
        EXPECT_EQ(g_nuke_kills, kills);
        EXPECT_EQ(GM::Experience, 3015 * kills);
        EXPECT_EQ(GM::Cash, 30000 * kills);
        EXPECT_EQ(GM::Bombhit, 0);
        world().destroy(hit);
        world().destroy(bomb.get());
        step();
    }
    // Nine bombs appear and three count as destroyed. The six that survive their row are removed
    // by the test itself, and that must not enter the destroyed count.
    EXPECT_EQ(attackers::Census::appeared_count("NukeBomb"), int(std::size(rows)));
    EXPECT_EQ(attackers::Census::destroyed_count("NukeBomb"), kills);
}

TEST_F(NukeTest, TwoLaserTouchesInOneStepCountOnce) {
    load();
    spawn(*bomb_, {0, 5});
    // Boxes two units wide centred at x 0 and 0.5 both cover the bomb, so it meets two lasers at
    // once. The reward must still be paid once: 30000, not 60000.
    block("laser", {0, 5});
    block("laser", {0.5f, 5});
    step(4);
    EXPECT_EQ(GM::nukehit, 1);
    EXPECT_EQ(g_nuke_kills, 1);
    EXPECT_EQ(GM::Cash, 30000);
}

// ---------------------------------------------------------------- landing

TEST_F(NukeTest, LandingLeavesTheBlastOnTheGroundLineAndShakesTheCamera) {
    load();
    GameObject* cam = world().find("Main Camera");
    const Vec3 rest = cam->transform().position();
    for (const char* tag : {"Ground", "buildings"}) {
        SCOPED_TRACE(tag);
        // Reset for each tag, since each landing must raise exactly one shake.
        g_nuke_shakes = 0;
        // High up and tilted: only the blast's x follows the bomb.
        eng::Ref<GameObject> bomb = spawn(*bomb_, {7, 3}, Quat::euler(0, 0, 20));
        GameObject& under = block(tag, {7, 3});
        step(4);
        EXPECT_FALSE(bomb.alive());
        auto blasts = world().find_all_with_tag("NukeExplosion");
        ASSERT_EQ(blasts.size(), 1u);
        EXPECT_NEAR(blasts[0]->transform().position().x, 7, 0.01f);
        EXPECT_FLOAT_EQ(blasts[0]->transform().position().y, -17);
        EXPECT_EQ(blasts[0]->transform().rotation(), Quat::identity());
        EXPECT_EQ(g_nuke_shakes, 1);
        expect_nothing_booked();
        EXPECT_TRUE(named("NukeAirBurst").empty());

        // The hub's shake reaches the camera, which settles back at rest.
        float moved = 0;
        // The largest offset over 30 steps is kept because a shaking camera may pass close to its
        // rest position on any single step.
        for (int i = 0; i < 30; ++i) {
            step();
            moved = std::max(moved, (cam->transform().position() - rest).length());
        }
        EXPECT_GT(moved, 0.05f);
        // Long enough for the blast to expire as well, which the second tag relies on when it
        // expects exactly one blast.
        step_seconds(3);
        EXPECT_LT((cam->transform().position() - rest).length(), 1e-3f);
        EXPECT_TRUE(world().find_all_with_tag("NukeExplosion").empty());
        world().destroy(under);
        step();
    }
}

TEST_F(NukeTest, TheBlastBringsDownBuildingsBesideTheImpact) {
    load();
    GameObject& house = world().create("house");
    house.set_tag("buildings");
    house.transform().set_position(Vec3{12, -17, 0});
    // The box spans x 10.55 to 13.45 and stands on y -17. The bomb comes down at x 7, clear of the
    // wall, so the loss has to come from the blast.
    auto& box = house.add_component<eng::BoxCollider2D>();
    box.set_size({2.9f, 6});
    box.set_offset({0, 3});
    house.add_component<buildings>();
    eng::Ref<GameObject> house_ref = house;
    spawn(*bomb_, {7, -17});
    // Five units high and centred at -19.5, so its top lies at -17, the height at which blasts are
    // placed.
    block("Ground", {7, -19.5f}, {84, 5});
    step(6);
    EXPECT_FALSE(house_ref.alive());
    EXPECT_EQ(GM::lostInfra, 1);
}

TEST_F(NukeTest, TheBlastHoldsBackFailureOnlyWhileItExists) {
    load(true);
    GM* gm = GM::live.get();
    ASSERT_NE(gm, nullptr);
    step();
    spawn(*bomb_, {0, -17});
    block("Ground", {0, -19.5f}, {84, 5});
    step(4);
    ASSERT_EQ(world().find_all_with_tag("NukeExplosion").size(), 1u);
    // Set once the blast is already there; set earlier, the loss could fail the mission before
    // anything held it back.
    GM::lostInfra = 11;  // 11 of 13 lost: past any level's allowance
    // Stops 0.3 s short of the blast's life. The 0.5 s step further down then carries the clock at
    // least 0.2 s past it, so the two checks sit on either side of its end.
    step_seconds(scenes::kNukeBlastLife - 0.3f);
    EXPECT_FALSE(gm->missionfailed);
    EXPECT_EQ(world().find_all_with_tag("NukeExplosion").size(), 1u);
    step_seconds(0.5f);
    EXPECT_TRUE(world().find_all_with_tag("NukeExplosion").empty());
    EXPECT_TRUE(gm->missionfailed);
}

// ---------------------------------------------------------------- bombs in flight

TEST_F(NukeTest, FreeFallTurnsNoseDownTenDegreesASecondWhicheverWayItFaces) {
    load();
    for (Quat facing : {Quat::identity(), kFacingLeft}) {
        GameObject& b = spawn(*bomb_, {0, 15}, facing);
        step_seconds(1.0f);
        // The angle between rotations has no sign, so a nose-up turn would pass here too. The next
        // check settles the direction: ten degrees down gives a nose y of about -0.17.
        EXPECT_NEAR(Quat::angle_between(facing, b.transform().rotation()), 10, 0.5f);
        EXPECT_LT(nose(b).y, -0.15f);  // nose down, not up
        EXPECT_LT(velocity(b).y, 0);     // the fall is the physics engine's
        world().destroy(b);
        step();
    }
}

TEST_F(NukeTest, GuidedBombFallsFliesLevelAndDivesWhenFacingEitherSide) {
    load();
    struct Row {
        const char* name;
        float x;
        Quat rot;
        bool dives;
    };
    // Each bomb starts on the side its nose points away from, so its flight crosses the view
    // instead of leaving it at once.
    const Row rows[] = {
        {"right", -25, Quat::identity(), true},
        {"right, tilted", -25, Quat::euler(0, 0, 30), true},
        {"left", 25, kFacingLeft, true},
        {"left, tilted", 25, Quat::euler(0, 180, 30), false},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        GameObject& g = spawn(*guided_, {r.x, 12}, r.rot);
        auto& nb = *g.get_component<NukeBomb>();
        auto& rb = *g.get_component<eng::Rigidbody2D>();
        step();
        // Angle and speed are known only as ranges, so the later expectations read them from this
        // bomb rather than use fixed numbers.
        EXPECT_GE(nb.dive_angle, 45);
        EXPECT_LE(nb.dive_angle, 80);
        EXPECT_GE(nb.missile_speed, 4);
        EXPECT_LE(nb.missile_speed, 8);
        // Taken before the drop and compared after it: unlike the free-fall bomb, this one must
        // not turn while falling.
        const Vec2 first_nose = nose(g);

        step_seconds(0.8f);  // dropping under gravity
        EXPECT_FALSE(nb.StartManuever);
        EXPECT_LT(velocity(g).y, -1);

        step_seconds(0.5f);  // under power along its nose
        EXPECT_TRUE(nb.StartManuever);
        // With gravity left on, the velocity would drift away from nose times speed and the checks
        // below would fail.
        EXPECT_EQ(rb.gravity_scale(), 0);
        Vec2 v = velocity(g);
        EXPECT_NEAR(v.x, first_nose.x * nb.missile_speed, 0.05f);
        EXPECT_NEAR(v.y, first_nose.y * nb.missile_speed, 0.05f);

        step_seconds(4.0f);  // the 2 s dive is over
        v = velocity(g);
        EXPECT_NEAR(v.length(), nb.missile_speed, 0.05f);
        if (r.dives) {
            // The dive angle is measured below the horizontal. At 60 degrees and speed 6, a bomb
            // flying right should move at about (3, -5.2), one flying left at (-3, -5.2).
            const float d = nb.dive_angle * eng::kDeg2Rad;
            const float side = r.x < 0 ? 1.0f : -1.0f;
            EXPECT_NEAR(v.x, side * std::cos(d) * nb.missile_speed, 0.05f);
            EXPECT_NEAR(v.y, -std::sin(d) * nb.missile_speed, 0.05f);
        } else {
            // A bomb that does not dive holds the heading it had at the start of its powered
            // flight.
            EXPECT_NEAR(v.x, first_nose.x * nb.missile_speed, 0.05f);
            EXPECT_NEAR(v.y, first_nose.y * nb.missile_speed, 0.05f);
        }
        world().destroy(g);
        step();
    }
}

TEST_F(NukeTest, GuidedBombFromALeftFacingBomberDives) {
    load();
    // The swap must come before the bomber template is built, because the builder takes its bomb
    // from the kit.
    kit_.nuke_bomb = guided_;
    kit_.flare = &scenes::build_flare_template(world());
    GameObject& bomber_tmpl = scenes::build_nuke_bomber_template(world(), kit_);
    spawn(bomber_tmpl, {30, 14});
    ASSERT_TRUE(step_until([&] { return !named("GuidedNukeBomb").empty(); }, 6 * 60));
    // The y checked next is a quaternion component, not an angle: a half turn about the vertical
    // is stored as 1 or -1 there, with the other parts zero.
    GameObject& g = *named("GuidedNukeBomb").front();
    // It carries the bomber's half turn about the vertical axis.
    EXPECT_EQ(g.transform().rotation().y, -1.0f);
    // Seconds, not a speed: 0.8 + 0.5 + 4.0, the same time the previous test allows for drop,
    // powered flight and dive.
    const float speed_after = 5.3f;
    step_seconds(speed_after);
    auto& nb = *g.get_component<NukeBomb>();
    const float d = nb.dive_angle * eng::kDeg2Rad;
    Vec2 v = velocity(g);
    EXPECT_NEAR(v.x, -std::cos(d) * nb.missile_speed, 0.05f);
    EXPECT_NEAR(v.y, -std::sin(d) * nb.missile_speed, 0.05f);
}

// ---------------------------------------------------------------- multi-warhead missile

TEST_F(NukeTest, MissileEntersDivingThenShedsItsBoosterThenReleasesTwoToFourWarheads) {
    load();
    // Gathers the warhead counts over all seeds. The final check needs 2, 3 and 4 each to turn up,
    // so changing the seeds or the order of random draws can break it.
    std::set<size_t> counts;
    for (uint64_t s = 1; s <= 12; ++s) {
        SCOPED_TRACE("seed " + std::to_string(s));
        // Seeded before the spawn, so that the missile's own random choices repeat from run to
        // run.
        eng::game_random().seed(s);
        GameObject& m = spawn(*icbm_, {0, 22});  // where the aircraft routine sends it
        eng::Ref<GameObject> missile = m;
        step();
        // The heading is a whole number of degrees from -125 to -66. Straight down is -90, so the
        // missile leans at most 35 degrees to the left or 24 to the right.
        const float z = m.transform().rotation().z_degrees();
        EXPECT_GE(z, -125.001f);
        EXPECT_LE(z, -65.999f);
        EXPECT_NEAR(z, std::round(z), 1e-3f);
        Vec2 v = velocity(m);
        EXPECT_GE(v.length(), 3.5f - 1e-3f);
        EXPECT_LE(v.length(), 4.5f + 1e-3f);
        EXPECT_NEAR(v.x / v.length(), nose(m).x, 1e-3f);
        EXPECT_NEAR(v.y / v.length(), nose(m).y, 1e-3f);

        GameObject& booster = m.transform().find("Booster")->game_object();
        const Quat booster_rot = booster.transform().rotation();
        const Vec3 mount = booster.transform().local_position();
        // Separation comes at about 3 s. Until then the booster's local position must not change,
        // meaning it is still carried rigidly.
        step_seconds(2.8f);
        EXPECT_TRUE(named("WarheadDetachBurst").empty());
        EXPECT_NEAR((booster.transform().local_position() - mount).length(), 0, 1e-4f);

        step_seconds(0.7f);  // separated half a second ago
        ASSERT_TRUE(missile.alive());
        EXPECT_EQ(named("WarheadDetachBurst").size(), 1u);
        // Falls behind the missile instead of riding it, spinning.
        Vec3 riding = m.transform().transform_point(mount);
        // riding is where the mount point has got to by now, so the distance measures the
        // booster's lag and not the missile's own travel.
        EXPECT_GT((booster.transform().position() - riding).length(), 1);
        EXPECT_GT(Quat::angle_between(booster_rot, booster.transform().rotation()), 20);
        EXPECT_TRUE(named("NukeWarhead").empty());

        // Saved now because the missile is gone once it releases. The 0.1 degree tolerance below
        // also means it must not turn in the meantime.
        const Quat at_release = m.transform().rotation();
        ASSERT_TRUE(step_until([&] { return !missile.alive(); }, 60));
        auto heads = named("NukeWarhead");
        counts.insert(heads.size());
        ASSERT_GE(heads.size(), 2u);
        ASSERT_LE(heads.size(), 4u);
        EXPECT_EQ(named("WarheadDetachBurst").size(), 1u);  // the first one has gone
        const float fan[] = {6, -6, 14, -14};  // the template's spawn points
        // Pairing heads[i] with fan[i] relies on named() returning warheads in release order.
        // Three warheads, for instance, take 6, -6 and 14; with the missile at -90 they point to
        // -84, -96 and -76.
        for (size_t i = 0; i < heads.size(); ++i) {
            GameObject& h = *heads[i];
            EXPECT_NE(h.get_component<NukeBomb>(), nullptr);
            EXPECT_LT(Quat::angle_between(h.transform().rotation(),
                                          at_release * Quat::euler(0, 0, fan[i])),
                      0.1f);
            Vec2 hv = velocity(h);  // plus a moment of gravity
            // The dot product with the nose gives the forward speed alone, so a little sideways
            // pull from gravity hardly counts.
            const float along = hv.x * nose(h).x + hv.y * nose(h).y;
            EXPECT_GE(along, 2.45f);
            EXPECT_LE(along, 3.8f);
            world().destroy(h);
        }
        // The release burst is cleared because the next seed expects to find none before its own
        // separation.
        for (GameObject* p : named("WarheadDetachBurst")) world().destroy(p);
        step();
    }
    EXPECT_EQ(counts, (std::set<size_t>{2, 3, 4}));
}

TEST_F(NukeTest, LaserBeforeReleaseLeavesNoWarheadsAndEachWarheadIsItsOwnKill) {
    load();
    GameObject& m = spawn(*icbm_, {0, 10});
    step_seconds(2.0f);
    // Centred on the missile's present position and wide enough that it cannot fly clear within
    // the four steps.
    GameObject& beam = block("laser", m.transform().position().xy(), {6, 6});
    step(4);
    EXPECT_EQ(GM::nukehit, 1);
    EXPECT_EQ(GM::Experience, 3015);
    world().destroy(beam);
    // Takes the clock past 5 s, beyond the moment of release, so a release still pending after the
    // kill would show.
    step_seconds(3.0f);
    EXPECT_TRUE(named("NukeWarhead").empty());

    spawn(*icbm_, {0, 10});
    step_seconds(4.3f);
    auto heads = named("NukeWarhead");
    ASSERT_GE(heads.size(), 2u);
    // Away from its neighbours, onto the beam.
    heads[0]->transform().set_position(Vec3{20, 0, 0});
    block("laser", {20, 0}, {0.5f, 0.5f});
    step(4);
    EXPECT_EQ(GM::nukehit, 2);
    EXPECT_EQ(g_nuke_kills, 2);
    // 30000 for the first missile and 30000 for one warhead. The second missile's own
    // disappearance on release pays nothing.
    EXPECT_EQ(GM::Cash, 60000);
    EXPECT_EQ(named("NukeWarhead").size(), heads.size() - 1);
}

TEST_F(NukeTest, MissileLandingBeforeReleaseLeavesOneBlastAndNothingMore) {
    load();
    GameObject& m = spawn(*icbm_, {0, 10});
    step_seconds(1.0f);
    block("Ground", m.transform().position().xy(), {6, 6});
    step(4);
    EXPECT_EQ(world().find_all_with_tag("NukeExplosion").size(), 1u);
    EXPECT_EQ(g_nuke_shakes, 1);
    // Runs to about 5 s after the spawn, so both the separation and the release would have fallen
    // due.
    step_seconds(4.0f);
    EXPECT_TRUE(named("NukeWarhead").empty());
    EXPECT_TRUE(named("WarheadDetachBurst").empty());
    expect_nothing_booked();
}

TEST_F(NukeTest, ReleaseUsesOnlyTheSpawnPointsThere) {
    load();
    auto& tmpl = *icbm_->get_component<NukeBomb>();
    // A copy, not a reference: the loop overwrites the template's list and needs the full set
    // again for later rows.
    const auto all_points = tmpl.warhead_spawn_points;
    const eng::Ref<GameObject> warhead = tmpl.warhead;
    struct Row {
        size_t points;
        bool has_warhead;
        size_t lo, hi;
    };
    // The usual minimum of two gives way to what is available: one point yields exactly one
    // warhead, and no points or no warhead template yields none.
    const Row rows[] = {{4, true, 2, 4}, {1, true, 1, 1}, {0, true, 0, 0}, {4, false, 0, 0}};
    for (const Row& r : rows) {
        SCOPED_TRACE(std::to_string(r.points) + " points");
        // Changes the template itself, so it has to happen before the spawn that clones it. points
        // must not exceed the size of all_points.
        tmpl.warhead_spawn_points.assign(all_points.begin(), all_points.begin() + r.points);
        tmpl.warhead = r.has_warhead ? warhead : eng::Ref<GameObject>();
        eng::Ref<GameObject> missile = spawn(*icbm_, {0, 10});
        step_seconds(4.3f);
        // The missile is used up at release time even when it has nothing to release.
        EXPECT_FALSE(missile.alive());
        auto heads = named("NukeWarhead");
        EXPECT_GE(heads.size(), r.lo);
        EXPECT_LE(heads.size(), r.hi);
        for (GameObject* h : heads) world().destroy(h);
        step();
    }
}

TEST_F(NukeTest, LeavingTheViewRemovesItAndEndsItsTweens) {
    load();
    GameObject& m = spawn(*icbm_, {0, 10});
    eng::Ref<GameObject> missile = m;
    step_seconds(3.4f);  // the booster is spinning and drifting
    // Confirms that tweens are running at this point; otherwise the zero expected after removal
    // would prove nothing.
    ASSERT_GT(world().tweens().active_count(), 0u);
    m.transform().set_position(Vec3{0, 80, 0});
    step(3);
    EXPECT_FALSE(missile.alive());
    EXPECT_EQ(world().tweens().active_count(), 0u);
    // 3.4 s and 1.5 s together pass the release time, so a release outliving the missile would be
    // caught.
    step_seconds(1.5f);
    EXPECT_TRUE(named("NukeWarhead").empty());
    expect_nothing_booked();

    eng::Ref<GameObject> bomb = spawn(*bomb_, {0, 5});
    step(2);
    // The missile left over the top; this bomb leaves by the side. Neither exit may count as a
    // landing or a kill.
    bomb->transform().set_position(Vec3{60, 5, 0});
    step(3);
    EXPECT_FALSE(bomb.alive());
    EXPECT_TRUE(world().find_all_with_tag("NukeExplosion").empty());
    expect_nothing_booked();
}

}  // namespace
