// Diving jets and nuclear bombers: facing and speed by the side of entry, the dive, the level
// flight, bomb delays and sticks, flares and what puts them out, kills, and leaving the view.
#include <gtest/gtest.h>

#include <cmath>
#include <iterator>
#include <string>
#include <vector>

#include "battle/attackers/census.h"
#include "battle/attackers/enemyjet.h"
#include "battle/attackers/flare.h"
#include "battle/attackers/flare_destructible.h"
#include "battle/director/gm.h"
#include "battle/events/event_manager.h"
#include "engine/core/camera.h"
#include "engine/core/physics2d.h"
#include "engine/core/sprite_renderer.h"
#include "engine/core/tween.h"
#include "engine/core/world.h"
#include "scenes/templates/jets.h"
#include "tests/fixtures/headless.h"

namespace {

using eng::GameObject;
using eng::Vec2;
using eng::Vec3;

constexpr int kTestScene = 903;

// File-scope counters, because the handlers below are plain functions that carry no state of their
// own. SetUp sets them back to zero.
int g_bomber_events = 0;
int g_nuke_bomber_events = 0;
int g_other_events = 0;
void on_bomber() { ++g_bomber_events; }
void on_nuke_bomber() { ++g_nuke_bomber_events; }
// Shared by the four events that an aircraft's death must not raise, so one zero check covers them
// all.
void on_other() { ++g_other_events; }

// What a clone looked like when it woke: when, where, how turned.
struct Drop {
    double time;
    Vec3 position;
    eng::Quat rotation;
    // A reference that tests as false once the object is destroyed, so a record can outlive its
    // clone.
    eng::Ref<GameObject> obj;
};
std::vector<Drop> g_bombs;
std::vector<Drop> g_flares;
// Sits on the bomb templates, so every clone of them carries it. The template itself adds no
// record, which lets tests read g_bombs.size() as the number of bombs dropped.
class BombClock : public eng::Component {
public:
    void awake() override {
        g_bombs.push_back({eng::World::current().time(), transform().position(),
                           transform().rotation(), game_object()});
    }
};
class FlareClock : public eng::Component {
public:
    void awake() override {
        g_flares.push_back({eng::World::current().time(), transform().position(),
                            transform().rotation(), game_object()});
    }
};

class JetsFixture : public testing_support::HeadlessTest {
protected:
    void SetUp() override {
        HeadlessTest::SetUp();
        g_bomber_events = g_nuke_bomber_events = g_other_events = 0;
        g_bombs.clear();
        g_flares.clear();
    }

    // The battle scene of this name with a camera, the hub and the shared templates.
    void enter(const std::string& scene = "USA") {
        world().scenes().add(kTestScene, scene, [](eng::World&) {});
        ASSERT_TRUE(world().load_scene_now(kTestScene));

        camera_ = &world().create("Main Camera");
        camera_->set_tag("MainCamera");
        // With the 16:9 view this also sees x from about -35.6 to 35.6. Aircraft spawned at 20 or
        // 30 start inside it, those at 40 outside.
        camera_->add_component<eng::Camera>().orthographic_size = 20;  // sees y -20..20

        auto& hub = world().create("EventManager").add_component<EventManager>();
        // A jet's kill raises the Bomber event and a nuclear bomber's kill the NukeBomber event,
        // so those two have counters of their own.
        hub.Bomber_Destoyed_Event.add(&on_bomber);
        hub.NukeBomber_Destoyed_Event.add(&on_nuke_bomber);
        hub.Missile_Destoyed_Event.add(&on_other);
        hub.MissileJet_Destoyed_Event.add(&on_other);
        hub.Bomb_Destoyed_Event.add(&on_other);
        hub.NukeBomb_Destoyed_Event.add(&on_other);

        GameObject& boom = world().create_template("Explosion");
        boom.set_tag("Boom");
        boom.transform().set_euler({0, 0, 30});  // a kill turns it as the aircraft, not as this
        kit_.explosion = boom;

        GameObject& bomb = world().create_template("Bomb");
        bomb.set_tag("Bomb");
        bomb.add_component<BombClock>();
        kit_.bomb = bomb;
        GameObject& nuke = world().create_template("NukeBomb");
        nuke.set_tag("Bomb");
        // Ordinary and nuclear bombs record into the same g_bombs list. A test tells them apart by
        // which aircraft it spawned.
        nuke.add_component<BombClock>();
        kit_.nuke_bomb = nuke;

        flare_ = &scenes::build_flare_template(world());
        flare_->add_component<FlareClock>();
        kit_.flare = *flare_;

        // The kit has to be filled by now: both builders take the explosion, bomb and flare
        // templates from it and wire them into the Enemyjet.
        jet_ = &scenes::build_enemyjet_template(world(), kit_);
        bomber_ = &scenes::build_nuke_bomber_template(world(), kit_);
    }

    // On return the clone has already drawn its facing and speeds from the sign of x. Its bomb
    // delay is set later, in its first frame, so a test steps once before it reads
    // timeBeforeBombDrop.
    Enemyjet& spawn(GameObject& tmpl, float x, float y = 8) {
        GameObject& o = world().instantiate(tmpl, Vec3{x, y, 0}, eng::Quat::identity());
        return *o.get_component<Enemyjet>();
    }
    static eng::Rigidbody2D& body(Enemyjet& j) {
        return *j.game_object().get_component<eng::Rigidbody2D>();
    }
    // Makes a unit box at the given point, normally right on the target, so that the next physics
    // step finds the overlap. Only tag, layer and any component added later differ. The box stays
    // in the world until the test destroys it.
    GameObject& toucher(const char* tag, Vec3 at, int layer = 0) {
        GameObject& o = world().create(tag);
        o.set_tag(tag);
        o.set_layer(layer);
        o.transform().set_position(at);
        o.add_component<eng::BoxCollider2D>().set_size({1, 1});
        return o;
    }
    // A frame as long as one fixed physics step, which is enough for a fresh overlap to be
    // reported.
    void one_physics_step() { world().step_frame(eng::Time::kFixedDelta); }
    // Out of the camera's sight from the start, an aircraft is never removed for leaving it.
    void look_away() { camera_->transform().set_position(Vec3{500, 0, -10}); }
    void look_back() { camera_->transform().set_position(Vec3{0, 0, -10}); }
    // Flares and the bomb routine out of the way, for tests about something else.
    void quiet(GameObject& tmpl) {
        // Edits the template, so it affects aircraft spawned afterwards and not those already
        // flying.
        auto* j = tmpl.get_component<Enemyjet>();
        j->hasFlare = false;
        j->Bomb.reset();
    }

    scenes::AirKit kit_;
    GameObject* camera_ = nullptr;
    GameObject* flare_ = nullptr;
    GameObject* jet_ = nullptr;
    GameObject* bomber_ = nullptr;
};

using Jets = JetsFixture;

TEST_F(Jets, SideOfEntryDecidesFacingAndSignedSpeed) {
    enter();
    struct Row {
        bool bomber;
        float x;
        bool faces_left;
    };
    const Row rows[] = {
        {false, 40, true}, {false, -40, false}, {true, 40, true}, {true, -40, false},
        {false, 0.5f, true}, {true, -0.5f, false},
    };
    // The rows at 0.5 and -0.5 show that only the sign of x counts, not the distance from the
    // middle.
    for (const Row& r : rows) {
        // Speeds are drawn at random, so each row is repeated to sample its range.
        for (int i = 0; i < 8; ++i) {
            SCOPED_TRACE(std::string(r.bomber ? "bomber" : "jet") + " at " +
                         std::to_string(r.x));
            Enemyjet& j = spawn(r.bomber ? *bomber_ : *jet_, r.x);
            const eng::Quat q = j.transform().rotation();
            if (r.faces_left) {
                // A half turn about the vertical axis, read with the engine's sign.
                EXPECT_FLOAT_EQ(q.y, -1);
                EXPECT_NEAR(j.transform().right().x, -1, 1e-5);
                // The speed carries the direction: negative flies left, positive flies right, with
                // a size from 7.9 to 11.5 either way.
                EXPECT_GE(j.bomber_speed, -11.5f);
                EXPECT_LE(j.bomber_speed, -7.9f);
            } else {
                EXPECT_EQ(q, eng::Quat::identity());
                EXPECT_GE(j.bomber_speed, 7.9f);
                EXPECT_LE(j.bomber_speed, 11.5f);
            }
            if (r.bomber) {
                EXPECT_EQ(j.jet_speed, 0);  // a bomber never draws a dive speed
            } else {
                EXPECT_GE(j.jet_speed, 10);
                EXPECT_LE(j.jet_speed, 18);
            }
            eng::destroy(j.game_object());
        }
    }
}

TEST_F(Jets, StraightOverheadDrawsNothingAndNeverDives) {
    enter();
    // Exactly 0 is neither side, so no speed is drawn and no dive starts. Later tests use such an
    // aircraft as a target that stays in place.
    Enemyjet& j = spawn(*jet_, 0);
    EXPECT_EQ(j.bomber_speed, 0);
    EXPECT_EQ(j.jet_speed, 0);
    // Longer than the two seconds of a normal dive, so a dive that started would show in the
    // rotation.
    step_seconds(3.0f);
    EXPECT_EQ(j.transform().rotation(), eng::Quat::identity());
    EXPECT_NEAR(j.transform().position().x, 0, 1e-4);
    // Speed 0 still takes the first delay range.
    EXPECT_GE(j.timeBeforeBombDrop, 1.5f);
    EXPECT_LE(j.timeBeforeBombDrop, 2.1f);
}

// Nose angle below (-) or above (+) the horizon, along the direction of flight.
float pitch(const Enemyjet& j) {
    // The right axis is the nose. Taking the size of its x makes both facings read alike: a jet
    // flying left in a 15 degree dive has a nose of about (-0.97, -0.26), which gives -15 just as
    // one flying right does.
    Vec3 r = j.transform().right();
    return std::atan2(r.y, std::fabs(r.x)) * eng::kRad2Deg;
}

TEST_F(Jets, DivesFifteenDegreesInTwoSecondsThenPullsUpToFiveAbove) {
    enter();
    quiet(*jet_);
    // The jet flies for 4.5 seconds at up to 18 units a second, far enough to leave the view from
    // x = -30. Unseen from the start, it is not removed halfway through.
    look_away();
    for (float x : {-30.0f, 30.0f}) {
        SCOPED_TRACE("entered at " + std::to_string(x));
        Enemyjet& j = spawn(*jet_, x);
        const float side = x < 0 ? 1.0f : -1.0f;
        step_seconds(1.0f);
        EXPECT_NEAR(pitch(j), -7.5f, 0.5f);  // linear: halfway down after 1 s
        step_seconds(1.0f);
        EXPECT_NEAR(pitch(j), -15, 0.5f);
        step_seconds(0.75f);
        // The pull-up takes 1.5 seconds from -15 to 5 degrees, so at half time the nose is at
        // their midpoint, -5.
        EXPECT_NEAR(pitch(j), -5, 0.5f);
        step_seconds(0.75f);
        EXPECT_NEAR(pitch(j), 5, 0.5f);
        step_seconds(1.0f);
        EXPECT_NEAR(pitch(j), 5, 1e-2);  // and flies on at its last angle
        // Still facing its way, flying nose first at its drawn speed.
        EXPECT_GT(j.transform().right().x * side, 0.99f);
        Vec2 v = body(j).velocity();
        Vec3 nose = j.transform().right();
        // jet_speed is positive on both sides, unlike bomber_speed. The direction comes from the
        // nose alone, so the velocity has to turn with the dive.
        EXPECT_NEAR(v.x, nose.x * j.jet_speed, 1e-3);
        EXPECT_NEAR(v.y, nose.y * j.jet_speed, 1e-3);
        eng::destroy(j.game_object());
        // A destroyed object goes at the end of a frame, so this step clears it before the next
        // side is tried.
        step();
    }
}

TEST_F(Jets, TemplateDiveAngleShapesTheDive) {
    enter();
    quiet(*jet_);
    // Set on the template before spawn(), so the clone starts its dive with the new angle.
    jet_->get_component<Enemyjet>()->dive_angle = 30;
    look_away();
    Enemyjet& j = spawn(*jet_, -30);
    step_seconds(2.0f);
    EXPECT_NEAR(pitch(j), -30, 0.5f);
    // The pull-up still takes 1.5 seconds and ends at 5 degrees, although it now turns through 35
    // degrees instead of 20. The extra tenth is slack.
    step_seconds(1.6f);
    EXPECT_NEAR(pitch(j), 5, 0.5f);
}

TEST_F(Jets, NuclearBomberFliesLevelAtItsDrawnSpeed) {
    enter();
    quiet(*bomber_);
    for (float x : {-30.0f, 30.0f}) {
        Enemyjet& b = spawn(*bomber_, x, 12);
        // The first step gives the body its velocity. Position and rotation are sampled after it,
        // so the two seconds below cover steady flight.
        step();
        EXPECT_NEAR(body(b).velocity().x, b.bomber_speed, 1e-4);
        EXPECT_NEAR(body(b).velocity().y, 0, 1e-4);
        const eng::Quat turned = b.transform().rotation();
        const float x1 = b.transform().position().x;
        step_seconds(2.0f);
        EXPECT_NEAR(b.transform().position().y, 12, 1e-4);
        // The tolerance allows about one frame of flight: 11.5 / 60 is roughly 0.19.
        EXPECT_NEAR(b.transform().position().x - x1, b.bomber_speed * 2.0f, 0.3f);
        EXPECT_EQ(b.transform().rotation(), turned);  // no dive
        eng::destroy(b.game_object());
        step();
    }
}

TEST_F(Jets, BombDelayFollowsTheSignedSpeed) {
    enter();
    struct Row {
        float speed;
        float lo, hi;
    };
    // The delay does not simply grow with speed. 8.49 takes the shortest range and 8.5 the
    // longest, 9.99 the middle one and 10.0 the longest again. The sign is kept, so -11.5 falls
    // among the lowest speeds, not the highest.
    const Row rows[] = {
        {9.2f, 2.1f, 3.6f},  {8.5f, 3.7f, 4.5f},   {10.0f, 3.7f, 4.5f}, {11.5f, 3.7f, 4.5f},
        {7.9f, 1.5f, 2.1f},  {8.49f, 1.5f, 2.1f},  {9.99f, 2.1f, 3.6f},
        {-11.5f, 1.5f, 2.1f}, {-7.9f, 1.5f, 2.1f},  // every right-side entry: the first range
    };
    for (const Row& r : rows) {
        SCOPED_TRACE("speed " + std::to_string(r.speed));
        // The delay is drawn at random within its range, hence the repeats.
        for (int i = 0; i < 6; ++i) {
            Enemyjet& b = spawn(*bomber_, -40);
            b.bomber_speed = r.speed;  // before its first frame, as the draw would leave it
            step();
            EXPECT_GE(b.timeBeforeBombDrop, r.lo);
            EXPECT_LE(b.timeBeforeBombDrop, r.hi);
            eng::destroy(b.game_object());
        }
    }
}

TEST_F(Jets, EnteringFromTheRightDropsTwoBombsSevenTenthsApart) {
    enter();
    jet_->get_component<Enemyjet>()->hasFlare = false;
    const double t0 = world().time();
    Enemyjet& j = spawn(*jet_, 40);
    step();
    // Read after the first step, because the delay is not set before then. The waits below are
    // built on the value this jet really drew.
    const float delay = j.timeBeforeBombDrop;
    EXPECT_GE(delay, 1.5f);
    EXPECT_LE(delay, 2.1f);

    step_seconds(delay - 0.1f);
    EXPECT_TRUE(g_bombs.empty());
    step_seconds(3.0f);
    ASSERT_EQ(g_bombs.size(), 2u);
    const double frame = 1 / 60.0;
    // Routines resume on frame boundaries, so a wait can end up to a frame or two late.
    EXPECT_NEAR(g_bombs[0].time - t0, delay, 2 * frame);
    EXPECT_NEAR(g_bombs[1].time - g_bombs[0].time, 0.7, 2 * frame);
    // Each bomb leaves from the launch point, turned as the diving jet (its half turn and a few
    // degrees of dive).
    for (const Drop& d : g_bombs) EXPECT_NEAR(std::fabs(d.rotation.y), 1, 0.01f);
    EXPECT_LT(g_bombs[1].position.x, g_bombs[0].position.x);  // left behind as it flies left
    // Long enough for several more intervals, so a third bomb would show.
    step_seconds(5.0f);
    EXPECT_EQ(g_bombs.size(), 2u);
}

TEST_F(Jets, StickLengthAndIntervalComeFromTheTemplate) {
    enter();
    auto* tj = bomber_->get_component<Enemyjet>();
    tj->hasFlare = false;
    // Four bombs span three intervals, 0.75 seconds, which fits in the 2 seconds allowed after the
    // first delay.
    tj->numberOfBombToBeDroped = 4;
    tj->bombDropInterval = 0.25f;
    look_away();
    Enemyjet& b = spawn(*bomber_, -20, 12);
    step();
    step_seconds(b.timeBeforeBombDrop + 2.0f);
    ASSERT_EQ(g_bombs.size(), 4u);
    for (size_t i = 1; i < g_bombs.size(); ++i)
        EXPECT_NEAR(g_bombs[i].time - g_bombs[i - 1].time, 0.25, 2 / 60.0);
    // The bomber's own stick is one nuclear bomb by default, from under its belly.
    GameObject& plain = scenes::build_nuke_bomber_template(world(), kit_);
    EXPECT_EQ(plain.get_component<Enemyjet>()->numberOfBombToBeDroped, 1);
    EXPECT_EQ(plain.get_component<Enemyjet>()->Bomb, kit_.nuke_bomb);
}

TEST_F(Jets, LeftFacingBomberDropsItsBombWithTheExactHalfTurn) {
    enter();
    bomber_->get_component<Enemyjet>()->hasFlare = false;
    look_away();
    spawn(*bomber_, 40, 12);
    // Entry from the right gives a delay of at most 2.1 seconds, so the single bomb is out by now.
    step_seconds(3.0f);
    ASSERT_EQ(g_bombs.size(), 1u);
    // Quaternion y exactly -1: a guided nuclear bomb dropped by it goes into its dive.
    const eng::Quat q = g_bombs[0].rotation;
    // Checked exactly, unlike the jet's bombs, which allow for a few degrees of dive. The bomber
    // flies level, so nothing else is mixed into its half turn.
    EXPECT_FLOAT_EQ(q.y, -1);
    EXPECT_FLOAT_EQ(q.w, 0);
    EXPECT_LT(g_bombs[0].position.y, 12);  // from under the belly
}

TEST_F(Jets, MissingTemplatesAndPointsDropNothing) {
    enter();
    // Both straight overhead, so they stay put.
    auto* tj = jet_->get_component<Enemyjet>();
    // Flares stay switched on, so the flare routine runs and meets the missing template. With
    // hasFlare off this test would not reach that case.
    tj->hasFlare = true;
    tj->flare.reset();
    tj->explosionEffect.reset();
    auto* tb = bomber_->get_component<Enemyjet>();
    tb->hasFlare = true;
    tb->launchPoint.reset();
    tb->flarePoint.reset();
    // The jet stays at y = 8 and the bomber at y = 12, so the interceptor placed on the jet below
    // cannot touch the bomber.
    Enemyjet& j = spawn(*jet_, 0);
    spawn(*bomber_, 0, 12);
    // Covers the longest bomb delay plus the second bomb, and the latest flare sequence: 3.5 + 4 *
    // 0.5 = 5.5 seconds.
    step_seconds(7.0f);
    EXPECT_EQ(g_bombs.size(), 2u);  // only the jet's: the bomber has no launch point
    EXPECT_TRUE(g_flares.empty());
    // Shot down with no explosion template: counted all the same.
    toucher("Antimissile", j.transform().position());
    one_physics_step();
    EXPECT_EQ(GM::jethit, 1);
    EXPECT_TRUE(world().find_all_with_tag("Boom").empty());
}

TEST_F(Jets, FlareSequenceReleasesTwoToFiveOnceAndPushesAlongThePoint) {
    enter();
    // Straight overhead it stays put, so each sequence can be watched on its own.
    auto* tj = jet_->get_component<Enemyjet>();
    tj->Bomb.reset();
    tj->hasFlare = true;
    // Without gravity or drag a flare keeps the speed of its push, so the impulse can still be
    // read from its velocity seconds later.
    flare_->get_component<eng::Rigidbody2D>()->set_gravity_scale(0);
    flare_->get_component<eng::Rigidbody2D>()->set_drag(0, 0);
    // Indexed by the number of flares in a run. The assertions on 2 and 5 below come before the
    // index is used and keep it within these six slots.
    int counts[6] = {};
    for (int run = 0; run < 40; ++run) {
        g_flares.clear();
        const double t0 = world().time();
        Enemyjet& j = spawn(*jet_, 0);
        step();
        // The aircraft hangs still, so this direction holds for the whole sequence and not just
        // for the first flare.
        const Vec3 up = j.flarePoint->transform().up();
        // The latest sequence ends at about 5.5 seconds, so the rest of the wait shows that it
        // does not start again.
        step_seconds(8.0f);
        ASSERT_GE(g_flares.size(), 2u);
        ASSERT_LE(g_flares.size(), 5u);
        EXPECT_GE(g_flares[0].time - t0, 1.5 - 1 / 60.0);
        EXPECT_LE(g_flares[0].time - t0, 3.5 + 2 / 60.0);
        // Each pushed along the point's up by an impulse of 2 or 3 (no gravity, no drag here).
        for (const Drop& d : g_flares) {
            ASSERT_TRUE(d.obj);
            Vec2 v = d.obj->get_component<eng::Rigidbody2D>()->velocity();
            float speed = v.length();
            EXPECT_TRUE(std::fabs(speed - 2) < 0.01f || std::fabs(speed - 3) < 0.01f) << speed;
            EXPECT_NEAR(v.x / speed, up.x, 1e-3);
            EXPECT_NEAR(v.y / speed, up.y, 1e-3);
        }
        ++counts[g_flares.size()];
        for (size_t i = 1; i < g_flares.size(); ++i) {
            // The gaps are drawn between 0.2 and 0.5 seconds, checked with the same allowance for
            // frame boundaries.
            EXPECT_GE(g_flares[i].time - g_flares[i - 1].time, 0.2 - 1 / 60.0);
            EXPECT_LE(g_flares[i].time - g_flares[i - 1].time, 0.5 + 2 / 60.0);
        }
        for (const Drop& d : g_flares)
            EXPECT_LT(eng::Quat::angle_between(d.rotation, j.flarePoint->transform().rotation()),
                      0.01f);
        eng::destroy(j.game_object());
        // Flares do not expire on their own here, so the run's leftovers are cleared before the
        // next one.
        for (GameObject* f : world().find_all_with_tag("Flare")) eng::destroy(f);
        step();
    }
    // Two always, more with falling likelihood.
    EXPECT_GT(counts[2], 0);
    EXPECT_GT(counts[3] + counts[4] + counts[5], 0);
    // Compares groups rather than exact shares, since the 40 runs are random.
    EXPECT_GE(counts[2] + counts[3], counts[4] + counts[5]);
}

TEST_F(Jets, NoFlaresWithoutHasFlare) {
    enter();
    quiet(*jet_);
    quiet(*bomber_);
    spawn(*jet_, 0);
    spawn(*bomber_, 0, 12);
    // The latest first flare would come after 3.5 seconds, so eight seconds of silence rule one
    // out.
    step_seconds(8.0f);
    EXPECT_TRUE(g_flares.empty());
}

TEST_F(Jets, FlareGoesOnlyOnWhatPutsFlaresOut) {
    enter();
    // Keeps the flare from falling, so that each object below can be placed right on it.
    flare_->get_component<eng::Rigidbody2D>()->set_gravity_scale(0);
    GameObject& f = world().instantiate(*flare_, Vec3{20, 10, 0}, eng::Quat::identity());
    eng::Ref<GameObject> ref(f);
    // Seen, then out of sight: a flare never removes itself on leaving the view.
    step();
    look_away();
    step_seconds(0.2f);
    look_back();
    EXPECT_TRUE(ref);

    // Ground, buildings, interceptors, bullets and the laser without the marker leave it be.
    for (const char* tag : {"Ground", "buildings", "Antimissile", "Player_Shell", "laser"}) {
        GameObject& t = toucher(tag, f.transform().position());
        one_physics_step();
        ASSERT_TRUE(ref) << tag;
        // Removed and stepped away before the next tag, so each object is tested alone.
        eng::destroy(t);
        step();
    }
    // An ordinary tag on purpose: the FlareDestructible component is what counts, not the tag or
    // layer.
    GameObject& marker = toucher("Untagged", f.transform().position());
    marker.add_component<FlareDestructible>();
    one_physics_step();
    EXPECT_FALSE(ref);
    EXPECT_TRUE(marker.get_component<FlareDestructible>());  // the marker itself stays
}

TEST_F(Jets, GroundAndViewSidesPutEveryFlareOut) {
    enter();
    GameObject& ground = world().create("Land");
    ground.set_tag("Ground");
    ground.transform().set_position(Vec3{0, -19.5f, 0});
    // The box is centred at -19.5 and 5 high, so its top lies at y = -17, and it reaches 42 units
    // to each side.
    ground.add_component<eng::BoxCollider2D>().set_size({84, 5});
    scenes::make_flare_destructible(ground);
    scenes::make_flare_destructible(ground);  // once is enough
    EXPECT_EQ(ground.get_components_in_children<FlareDestructible>().size(), 1u);
    GameObject& walls = scenes::build_flare_walls(world());
    EXPECT_EQ(walls.get_components_in_children<FlareDestructible>().size(), 2u);

    // One falls onto the land, two drift out sideways, one is thrown up first.
    struct Throw {
        Vec3 at;
        Vec2 velocity;
        float gravity;
    };
    // The two sideways flares have no gravity and cannot reach the land, so only the walls can end
    // them. The one thrown upward must come back down to the ground.
    const Throw throws[] = {
        {{0, 15, 0}, {0, 0}, 0.3f},
        {{38, 5, 0}, {3, 0}, 0},
        {{-38, 5, 0}, {-3, 0}, 0},
        {{10, 15, 0}, {0, 12}, 0.3f},
    };
    std::vector<eng::Ref<GameObject>> flares;
    for (const Throw& t : throws) {
        GameObject& f = world().instantiate(*flare_, t.at, eng::Quat::identity());
        auto* rb = f.get_component<eng::Rigidbody2D>();
        rb->set_gravity_scale(t.gravity);
        rb->set_velocity(t.velocity);
        flares.push_back(f);
    }
    // Allows up to 1800 frames, 30 seconds, and stops as soon as all four references are empty.
    ASSERT_TRUE(step_until([&] {
        for (auto& f : flares)
            if (f) return false;
        return true;
    }, 60 * 30));
    // Nothing else reacted: a flare is never counted or paid.
    EXPECT_EQ(GM::jethit + GM::missilehit + GM::Bombhit + GM::nukehit, 0);
    EXPECT_EQ(GM::Cash, 0);
}

TEST_F(Jets, EveryKillTagAndTheKillLayerBringAJetDown) {
    enter("USA");
    quiet(*jet_);
    struct Row {
        const char* tag;
        int layer;
        bool kills;
    };
    // Seven rows kill and five do not. Layer 6 kills even with the Untagged tag, and the last row
    // shows that the same tag on layer 0 does nothing.
    const Row rows[] = {
        {"Player_Shell", 0, true}, {"Antimissile", 0, true}, {"SmallExp", 0, true},
        {"EnemySmallExp", 0, true}, {"laser", 0, true},     {"NukeExplosion", 0, true},
        {"Untagged", 6, true},     {"buildings", 0, false}, {"Ground", 0, false},
        {"Flare", 0, false},       {"Bomb", 0, false},      {"Untagged", 0, false},
    };
    int kills = 0;
    for (const Row& r : rows) {
        SCOPED_TRACE(std::string(r.tag) + " layer " + std::to_string(r.layer));
        Enemyjet& j = spawn(*jet_, -20);
        eng::Ref<GameObject> ref(j.game_object());
        step();
        GameObject& t = toucher(r.tag, j.transform().position(), r.layer);
        one_physics_step();
        // The extra frame lets the destruction finish before the reference is read.
        step();
        if (r.kills) ++kills;
        EXPECT_EQ(bool(ref), !r.kills);
        EXPECT_EQ(GM::jethit, kills);
        EXPECT_EQ(g_bomber_events, kills);
        // The totals build up over the rows, so a paid miss or a doubled reward shows at once.
        // After seven kills the cash is 42000.
        EXPECT_EQ(GM::Experience, 1581 * kills);
        EXPECT_EQ(GM::Cash, 6000 * kills);
        // A survivor is removed by hand, or it would still be flying when the next row is tested.
        if (ref) eng::destroy(*ref);
        eng::destroy(t);
        step();
    }
    EXPECT_EQ(g_nuke_bomber_events + g_other_events, 0);
    EXPECT_EQ(GM::missilehit + GM::Bombhit + GM::nukehit, 0);
    // The census tells kills from plain removal: all 12 jets appeared, but the five survivors that
    // the test destroyed are not among the 7 counted.
    EXPECT_EQ(attackers::Census::destroyed_count("Enemyjet"), kills);
    EXPECT_EQ(attackers::Census::appeared_count("Enemyjet"), int(std::size(rows)));
}

TEST_F(Jets, ShotDownBomberCountsAsAJetAndAnnouncesANuclearBomber) {
    enter("DPRK");
    quiet(*bomber_);
    Enemyjet& b = spawn(*bomber_, 20, 12);
    step();
    const Vec3 at = b.transform().position();
    // Kept from before the hit, because the explosion is compared with it after the bomber is
    // gone.
    const eng::Quat turned = b.transform().rotation();
    eng::Ref<GameObject> ref(b.game_object());
    // Two interceptors in the same step: one kill.
    toucher("Antimissile", at);
    toucher("Antimissile", at + Vec3{0.2f, 0, 0});
    one_physics_step();
    // The second contact of the same step must not score again, raise the event again or spawn a
    // second explosion.
    EXPECT_EQ(GM::jethit, 1);
    EXPECT_EQ(GM::nukehit, 0);
    EXPECT_EQ(g_nuke_bomber_events, 1);
    EXPECT_EQ(g_bomber_events, 0);
    EXPECT_EQ(GM::Experience, 2635);
    EXPECT_EQ(GM::Cash, 10000);
    // The explosion: at the bomber, turned as it was, scaled up.
    std::vector<GameObject*> booms = world().find_all_with_tag("Boom");
    ASSERT_EQ(booms.size(), 1u);
    // The tolerance covers the distance the bomber flies during the physics step itself.
    EXPECT_NEAR(Vec3::distance(booms[0]->transform().position(), at), 0, 0.3f);
    EXPECT_LT(eng::Quat::angle_between(booms[0]->transform().rotation(), turned), 0.01f);
    const Vec3 scale = booms[0]->transform().local_scale();
    EXPECT_FLOAT_EQ(scale.x, 1.8f);
    EXPECT_FLOAT_EQ(scale.y, 1.8f);
    // Only width and height grow by 1.8. Depth stays at 1.
    EXPECT_FLOAT_EQ(scale.z, 1);
    EXPECT_FALSE(ref);  // gone at the end of the frame
}

TEST_F(Jets, AKilledJetStopsDivingAndDropsNothingMore) {
    enter();
    jet_->get_component<Enemyjet>()->hasFlare = true;
    Enemyjet& j = spawn(*jet_, -20);
    // Half a second is inside the two-second dive but before the earliest bomb or flare at 1.5
    // seconds, so a tween is running and both routines are still waiting.
    step_seconds(0.5f);
    EXPECT_GT(world().tweens().active_count(), 0u);
    toucher("SmallExp", j.transform().position());
    one_physics_step();
    // The tweens have to end with the jet, or they would go on turning the transform of a
    // destroyed object.
    EXPECT_EQ(world().tweens().active_count(), 0u);
    // Outlasts both waiting routines, so anything they still released would be recorded.
    step_seconds(8.0f);
    EXPECT_TRUE(g_bombs.empty());
    EXPECT_TRUE(g_flares.empty());
    EXPECT_EQ(GM::jethit, 1);
}

TEST_F(Jets, CrossingTheViewRemovesTheBomberOnceItHasBeenSeenAndLeft) {
    enter();
    auto* tb = bomber_->get_component<Enemyjet>();
    tb->hasFlare = false;
    // 100 bombs at half-second intervals need about 50 seconds, much longer than the crossing.
    // When the bombs stop, it is because the bomber is gone and not because the stick ran out.
    tb->numberOfBombToBeDroped = 100;  // drops for as long as it lives
    tb->bombDropInterval = 0.5f;
    Enemyjet& b = spawn(*bomber_, -40, 12);
    eng::Ref<GameObject> ref(b.game_object());
    // Entering from outside the view does not remove it.
    step();
    EXPECT_TRUE(ref);
    float last_x = b.transform().position().x;
    ASSERT_TRUE(step_until([&] {
        // The position is copied each frame while the bomber lives, since it can no longer be read
        // once the reference is empty.
        if (ref) last_x = ref->transform().position().x;
        return !ref;
    }, 60 * 20));
    // Gone only past the right edge (the sprite fully out of the 16:9 view).
    const float half_view = 20.0f * 1280 / 720;
    // Half of 40 units of height times 16:9 is about 35.6. Seen from its start at -40, the bomber
    // has to cross the whole view first.
    EXPECT_GT(last_x, half_view);
    const size_t dropped = g_bombs.size();
    EXPECT_GT(dropped, 0u);
    // Six drop intervals, so a routine that outlived the bomber would add to the count.
    step_seconds(3.0f);
    EXPECT_EQ(g_bombs.size(), dropped);  // its routine ended with it
    EXPECT_EQ(GM::jethit, 0);
    EXPECT_EQ(GM::Cash, 0);
    EXPECT_EQ(g_nuke_bomber_events, 0);
}

TEST_F(Jets, LeavingTheViewMidDiveStopsItsTweensAndRoutines) {
    enter();
    jet_->get_component<Enemyjet>()->hasFlare = true;
    Enemyjet& j = spawn(*jet_, -20);
    eng::Ref<GameObject> ref(j.game_object());
    step_seconds(0.5f);
    ASSERT_TRUE(ref);
    // Confirms that the dive is running. Without this, the zero count after the removal would
    // prove nothing.
    EXPECT_GT(world().tweens().active_count(), 0u);
    camera_->transform().set_position(Vec3{500, 0, -10});  // the jet drops out of sight
    step();
    EXPECT_FALSE(ref);
    EXPECT_EQ(world().tweens().active_count(), 0u);
    camera_->transform().set_position(Vec3{0, 0, -10});
    step_seconds(8.0f);
    EXPECT_TRUE(g_bombs.empty());
    // Leaving the view has to end the routines just as a kill does, though it is not counted as
    // one.
    EXPECT_TRUE(g_flares.empty());
    EXPECT_EQ(GM::jethit, 0);
}

TEST_F(Jets, BuildersWireTheKit) {
    enter();
    // A copy, so the extra bomb templates do not change the fixture's own kit.
    scenes::AirKit kit = kit_;
    GameObject& guided = world().create_template("GuidedBomb");
    GameObject& napalm = world().create_template("NapalmBomb");
    GameObject& cluster = world().create_template("ClusterShell");
    kit.guided_bomb = guided;
    kit.napalm_bomb = napalm;
    kit.cluster_bomb = cluster;
    struct Row {
        scenes::JetBomb kind;
        GameObject* bomb;
    };
    // Each bomb kind must pick its own template from the kit. All four are distinct objects, so a
    // mixed-up choice fails.
    const Row rows[] = {{scenes::JetBomb::Unguided, kit.bomb.get()},
                        {scenes::JetBomb::Guided, &guided},
                        {scenes::JetBomb::Napalm, &napalm},
                        {scenes::JetBomb::Cluster, &cluster}};
    for (const Row& r : rows) {
        GameObject& t = scenes::build_enemyjet_template(world(), kit, r.kind, false);
        auto* j = t.get_component<Enemyjet>();
        EXPECT_EQ(t.tag(), "jet");
        EXPECT_EQ(j->Bomb.get(), r.bomb);
        // The last builder argument, false, switches flares off, although the flare template is
        // still wired in.
        EXPECT_FALSE(j->hasFlare);
        EXPECT_EQ(j->explosionEffect, kit.explosion);
        EXPECT_EQ(j->flare, kit.flare);
        // The points are the template's own children, so every clone uses its own.
        ASSERT_TRUE(j->launchPoint && j->flarePoint);
        EXPECT_EQ(j->launchPoint->transform().parent(), &t.transform());
        EXPECT_EQ(j->flarePoint->transform().parent(), &t.transform());
    }
    EXPECT_EQ(bomber_->tag(), "Bomber");
    EXPECT_EQ(flare_->tag(), "Flare");
    GameObject& clone = world().instantiate(*jet_, Vec3{-20, 5, 0}, eng::Quat::identity());
    auto* cj = clone.get_component<Enemyjet>();
    // Cloning must redirect the reference to the clone's own child. If it still named the
    // template's point, bombs would leave from the template's position instead of the aircraft's.
    EXPECT_EQ(cj->launchPoint->transform().parent(), &clone.transform());
}

}  // namespace
