// The attacker contract: which contacts kill each kind, what a kill counts, pays by scene and
// announces, what it leaves behind, and facing by the side of entry.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "battle/attackers/attacker_contract.h"
#include "battle/director/gm.h"
#include "battle/events/event_manager.h"
#include "engine/core/tween.h"
#include "engine/core/world.h"
#include "tests/fixtures/headless.h"

namespace {

using attackers::KillSet;
using attackers::Reward;
using attackers::RewardRow;

// Scene index far from the game's list, so any name can be the active one.
constexpr int kTestScene = 900;

// The names of the raised events in the order they came. The hub is given plain functions, which
// can't hold a fixture pointer, so the record lives at file level and has to be cleared by hand
// before it is read.
std::vector<std::string> g_events;
void on_missile() { g_events.push_back("Missile"); }
void on_bomber() { g_events.push_back("Bomber"); }
void on_nuke_bomber() { g_events.push_back("NukeBomber"); }
void on_missile_jet() { g_events.push_back("MissileJet"); }
void on_bomb() { g_events.push_back("Bomb"); }
void on_nuke_bomb() { g_events.push_back("NukeBomb"); }

// Fixture for calling the contract's functions directly on bare objects. No collider or physics
// contact is set up here, so each check reads the outcome of one call and, at most, the frame that
// follows it.
class AttackerContract : public testing_support::HeadlessTest {
protected:
    // The base set-up runs first because it prepares the world. The event record outlives a test,
    // so a name left from the previous one would break the exact comparisons below.
    void SetUp() override {
        HeadlessTest::SetUp();
        g_events.clear();
    }

    // Makes an empty scene with the wanted name the active one, since payment is chosen by that
    // name. A second call within a test reuses the same index under another name. The ASSERT
    // leaves only this helper, so a failed load is reported but the calling test goes on.
    void enter_scene(const std::string& name) {
        world().scenes().add(kTestScene, name, [](eng::World&) {});
        ASSERT_TRUE(world().load_scene_now(kTestScene));
    }

    // Gives each of the six kill events its own recorder, so a kill that raises the wrong event
    // shows up under the wrong name. The hub must have published itself as Instance by the time
    // add_component returns, because the kills that follow find it there without a frame in
    // between.
    EventManager& make_hub() {
        eng::GameObject& o = world().create("EventManager");
        auto& hub = o.add_component<EventManager>();
        hub.Missile_Destoyed_Event.add(&on_missile);
        hub.Bomber_Destoyed_Event.add(&on_bomber);
        hub.NukeBomber_Destoyed_Event.add(&on_nuke_bomber);
        hub.MissileJet_Destoyed_Event.add(&on_missile_jet);
        hub.Bomb_Destoyed_Event.add(&on_bomb);
        hub.NukeBomb_Destoyed_Event.add(&on_nuke_bomb);
        EXPECT_EQ(EventManager::Instance.get(), &hub);
        return hub;
    }

    // An object with nothing but a tag and a layer, which is what the contact rules are asked
    // about.
    eng::GameObject& toucher(const char* tag, int layer = 0) {
        eng::GameObject& o = world().create("toucher");
        o.set_tag(tag);
        o.set_layer(layer);
        return o;
    }
};

// Each row is one contact held against the four kill sets. EnemySmallExp at layer 0, for example,
// kills under All and NotNuke, but not under NotEnemyBlast or LaserOnly.
TEST_F(AttackerContract, KillSetsDecideWhichContactsKill) {
    enter_scene("USA");
    struct Row {
        const char* tag;
        int layer;
        bool all, not_enemy_blast, not_nuke, laser_only;
    };
    // The laser row on layer 5 shows that a layer other than 6 neither adds a kill nor takes away
    // the one the tag gives.
    const Row rows[] = {
        {"Player_Shell", 0, true, true, true, false},
        {"Antimissile", 0, true, true, true, false},
        {"SmallExp", 0, true, true, true, false},
        {"EnemySmallExp", 0, true, false, true, false},
        {"laser", 0, true, true, true, true},
        {"NukeExplosion", 0, true, true, false, false},
        // Layer 6 kills whatever the tag, also where the tag alone would not.
        {"Untagged", 6, true, true, true, true},
        {"NukeExplosion", 6, true, true, true, true},
        {"EnemySmallExp", 6, true, true, true, true},
        // Not kill contacts.
        {"Untagged", 0, false, false, false, false},
        {"missile", 0, false, false, false, false},
        {"Flare", 0, false, false, false, false},
        {"EnemyBullet", 0, false, false, false, false},
        {"buildings", 0, false, false, false, false},
        {"Ground", 0, false, false, false, false},
        {"laser", 5, true, true, true, true},
        {"player_shell", 0, false, false, false, false},  // exact text only
    };
    for (const Row& r : rows) {
        eng::GameObject& o = toucher(r.tag, r.layer);
        SCOPED_TRACE(std::string(r.tag) + " layer " + std::to_string(r.layer));
        EXPECT_EQ(attackers::is_kill_contact(o, KillSet::All), r.all);
        EXPECT_EQ(attackers::is_kill_contact(o, KillSet::NotEnemyBlast), r.not_enemy_blast);
        EXPECT_EQ(attackers::is_kill_contact(o, KillSet::NotNuke), r.not_nuke);
        EXPECT_EQ(attackers::is_kill_contact(o, KillSet::LaserOnly), r.laser_only);
        // Impact is a separate question from killing: of the tags listed here, just the two
        // surfaces answer yes, and at layer 0 they are in none of the kill sets.
        EXPECT_EQ(attackers::is_impact_contact(o),
                  std::string(r.tag) == "buildings" || std::string(r.tag) == "Ground");
    }
}

TEST_F(AttackerContract, KindsUseTheirTabledKillSets) {
    EXPECT_EQ(attackers::kEnemyFollow.kills, KillSet::All);
    EXPECT_EQ(attackers::kHomingEmissile.kills, KillSet::NotEnemyBlast);
    EXPECT_EQ(attackers::kMi1Chopper.kills, KillSet::NotNuke);
    EXPECT_EQ(attackers::kBombcontrol.kills, KillSet::NotNuke);
    EXPECT_EQ(attackers::kNukeBomb.kills, KillSet::LaserOnly);
    // A nuclear bomber counts as a jet and announces itself apart from the plain jet.
    EXPECT_EQ(attackers::kNukeBomber.counter, attackers::Counter::Jet);
    // Counter and event are independent fields. Both bombers raise the jet counter, yet listeners
    // can tell them apart by the event.
    EXPECT_EQ(attackers::kNukeBomber.event, attackers::KillEvent::NukeBomber);
    EXPECT_EQ(attackers::kEnemyjet.event, attackers::KillEvent::Bomber);
    EXPECT_EQ(attackers::kDrone.counter, attackers::Counter::Bomb);
    EXPECT_EQ(attackers::kNukeBomb.counter, attackers::Counter::Nuke);
}

TEST_F(AttackerContract, RewardColumnIsChosenByExactSceneName) {
    struct Row {
        RewardRow row;
        const char* scene;
        Reward expected;
    };
    // Within a row the five named scenes pay multiples of the Israel amounts. For SalvoMissile
    // that is 391 and 350 once for Israel, twice for China, three times for USA (1173, 1050), four
    // for Russia and five for DPRK. Any other name falls to a last column with the single
    // experience and its own cash, 391 and 2100. Names that differ in case or carry extra words
    // land there too.
    const Row rows[] = {
        {RewardRow::SalvoMissile, "USA", {1173, 1050}},
        {RewardRow::SalvoMissile, "Russia", {1564, 1400}},
        {RewardRow::SalvoMissile, "Israel", {391, 350}},
        {RewardRow::SalvoMissile, "China", {782, 700}},
        {RewardRow::SalvoMissile, "DPRK", {1955, 1750}},
        {RewardRow::SalvoMissile, "Ukraine", {391, 2100}},
        {RewardRow::SalvoMissile, "Iran", {391, 2100}},
        {RewardRow::SalvoMissile, "Rage", {391, 2100}},
        {RewardRow::SalvoMissile, "USA Levels", {391, 2100}},
        {RewardRow::SalvoMissile, "usa", {391, 2100}},
        {RewardRow::SalvoMissile, "", {391, 2100}},
        {RewardRow::UnguidedRocket, "Iran", {405, 1000}},
        {RewardRow::GuidedMissile, "Iran", {405, 6000}},
        {RewardRow::GuidedMissile, "DPRK", {2025, 5000}},
        {RewardRow::Jet, "China", {1054, 4000}},
        {RewardRow::MissileJet, "Rage", {503, 30000}},
        {RewardRow::Aircraft, "Israel", {495, 600}},
        {RewardRow::Drone, "Russia", {1980, 3200}},
        {RewardRow::NukeBomb, "USA", {3015, 30000}},
        {RewardRow::NukeBomb, "Ukraine", {1005, 60000}},
    };
    // The scene name is passed in, so no scene has to be loaded. The row is printed as a number
    // because a scoped enum has no text form of its own.
    for (const Row& r : rows) {
        Reward got = attackers::reward_for(r.row, r.scene);
        EXPECT_EQ(got.xp, r.expected.xp) << int(r.row) << " in '" << r.scene << "'";
        EXPECT_EQ(got.cash, r.expected.cash) << int(r.row) << " in '" << r.scene << "'";
    }
}

TEST_F(AttackerContract, PaymentFollowsTheActiveSceneAndAddsUp) {
    enter_scene("DPRK");
    // Starting from amounts other than zero tells adding to the totals apart from overwriting
    // them.
    GM::Experience = 10;
    GM::Cash = 20;
    Reward r = attackers::pay_kill_reward(RewardRow::SalvoMissile);
    EXPECT_EQ(r, (Reward{1955, 1750}));
    EXPECT_EQ(GM::Experience, 10 + 1955);
    EXPECT_EQ(GM::Cash, 20 + 1750);

    // The totals are class-wide and must survive the change of scene, while the column must follow
    // it: experience ends at 10 + 1955 + 391 = 2356 and cash at 20 + 1750 + 2100 = 3870.
    enter_scene("Rage");
    attackers::pay_kill_reward(RewardRow::SalvoMissile);
    EXPECT_EQ(GM::Experience, 10 + 1955 + 391);
    EXPECT_EQ(GM::Cash, 20 + 1750 + 2100);
}

TEST_F(AttackerContract, BookKillRaisesCounterEventAndReward) {
    enter_scene("USA");
    make_hub();
    struct Row {
        const attackers::Kind* kind;
        const char* event;
        int missile, jet, bomb, nuke;
    };
    // The four numbers are the expected missile, jet, bomb and nuke counters. Kinds may share an
    // event and a counter, as the last three jets do with MissileJet.
    const Row rows[] = {
        {&attackers::kEnemyFollow, "Missile", 1, 0, 0, 0},
        {&attackers::kEnemyjet, "Bomber", 0, 1, 0, 0},
        {&attackers::kNukeBomber, "NukeBomber", 0, 1, 0, 0},
        {&attackers::kMissileJet, "MissileJet", 0, 1, 0, 0},
        {&attackers::kKA50, "MissileJet", 0, 1, 0, 0},
        {&attackers::kPropellerFighter, "MissileJet", 0, 1, 0, 0},
        {&attackers::kEnemyunGuildedRocket, "Missile", 1, 0, 0, 0},
        {&attackers::kDrone, "Bomb", 0, 0, 1, 0},
        {&attackers::kBombcontrol, "Bomb", 0, 0, 1, 0},
        {&attackers::kNukeBomb, "NukeBomb", 0, 0, 0, 1},
    };
    for (const Row& r : rows) {
        // Counters and totals are static and would add up over the rows, so they start from zero
        // for each kind.
        GM::missilehit = GM::jethit = GM::Bombhit = GM::nukehit = 0;
        GM::Experience = GM::Cash = 0;
        g_events.clear();
        attackers::book_kill(*r.kind);
        SCOPED_TRACE(r.event);
        // Comparing the whole list checks two things at once: the right event was raised, and it
        // was raised once with nothing beside it.
        EXPECT_EQ(g_events, std::vector<std::string>{r.event});
        EXPECT_EQ(GM::missilehit, r.missile);
        EXPECT_EQ(GM::jethit, r.jet);
        EXPECT_EQ(GM::Bombhit, r.bomb);
        EXPECT_EQ(GM::nukehit, r.nuke);
        // The amounts themselves are pinned by the reward table test. Here it matters that a kind
        // pays by its own reward row in the active scene.
        Reward expected = attackers::reward_for(r.kind->reward, "USA");
        EXPECT_EQ(GM::Experience, expected.xp);
        EXPECT_EQ(GM::Cash, expected.cash);
    }
}

TEST_F(AttackerContract, KillWithoutHubOrExplosionStillCountsAndRemoves) {
    enter_scene("China");
    // States the precondition: with a hub left over, the test would no longer cover a kill that
    // has nobody to announce to.
    ASSERT_FALSE(EventManager::Instance);
    eng::GameObject& a = world().create("attacker");
    bool spent = false;
    // The empty braces stand for an attacker without an explosion template. The call answers true
    // when the kill was counted and marks the attacker spent through the last argument. A drone in
    // China pays twice its base, 990 and 1600.
    EXPECT_TRUE(attackers::kill(attackers::kDrone, a, {}, spent));
    EXPECT_TRUE(spent);
    EXPECT_EQ(GM::Bombhit, 1);
    EXPECT_EQ(GM::Experience, 990);
    EXPECT_EQ(GM::Cash, 1600);
    // Still there for the rest of the frame's contacts, gone at its end.
    EXPECT_FALSE(a.destroy_requested());
    step();
    EXPECT_EQ(world().find("attacker"), nullptr);
}

TEST_F(AttackerContract, AnAttackerOnItsWayOutIsCountedOnce) {
    enter_scene("USA");
    make_hub();
    eng::GameObject& a = world().create("attacker");
    bool spent = false;
    EXPECT_TRUE(attackers::kill(attackers::kEnemyFollow, a, {}, spent));
    // The same flag goes in again, now true, so the second contact of a frame is turned away
    // before it counts, pays or announces.
    EXPECT_FALSE(attackers::kill(attackers::kEnemyFollow, a, {}, spent));
    // Already leaving by other means (the view, its own timer): no kill either.
    eng::GameObject& b = world().create("leaving");
    // This attacker has a fresh flag of its own, so the refusal can come only from the destruction
    // already requested for it.
    eng::destroy(b);
    bool b_spent = false;
    EXPECT_FALSE(attackers::kill(attackers::kEnemyFollow, b, {}, b_spent));
    EXPECT_EQ(GM::missilehit, 1);
    EXPECT_EQ(GM::Experience, 1173);
    EXPECT_EQ(g_events.size(), 1u);
}

TEST_F(AttackerContract, ExplosionIsPlacedByPose) {
    enter_scene("USA");
    // The template is turned by 30 degrees and the attacker by 75, so the angle of the result
    // tells which rotation a pose took: 75, 30 or none.
    eng::GameObject& tmpl = world().create_template("boom");
    tmpl.transform().set_euler({0, 0, 30});
    tmpl.set_tag("EnemySmallExp");
    eng::GameObject& a = world().create("attacker");
    a.transform().set_position(eng::Vec3{3, 4, 0});
    a.transform().set_euler({0, 0, 75});
    eng::Ref<eng::GameObject> ref(tmpl);

    using attackers::ExplosionPose;
    struct Row {
        ExplosionPose pose;
        float z_degrees;
        eng::Vec3 scale;
    };
    const Row rows[] = {
        {ExplosionPose::OwnRotation, 75, {1, 1, 1}},
        {ExplosionPose::TemplateRotation, 30, {1, 1, 1}},
        {ExplosionPose::Unrotated, 0, {1, 1, 1}},
        {ExplosionPose::AircraftScaled, 75, {1.8f, 1.8f, 1}},
    };
    for (const Row& r : rows) {
        eng::GameObject* boom = attackers::leave_explosion(ref, a, r.pose);
        ASSERT_NE(boom, nullptr);
        SCOPED_TRACE(int(r.pose));
        // What is left must be a live copy, not the template, and it must keep the template's tag
        // because contacts are judged by tag.
        EXPECT_FALSE(boom->is_template());
        EXPECT_EQ(boom->tag(), "EnemySmallExp");
        EXPECT_NEAR(boom->transform().position().x, 3, 1e-5);
        EXPECT_NEAR(boom->transform().position().y, 4, 1e-5);
        EXPECT_NEAR(boom->transform().rotation().z_degrees(), r.z_degrees, 1e-3);
        EXPECT_NEAR(boom->transform().local_scale().x, r.scale.x, 1e-6);
        EXPECT_NEAR(boom->transform().local_scale().y, r.scale.y, 1e-6);
    }
    // Without a template there is nothing to leave, and callers get null instead of an object.
    EXPECT_EQ(attackers::leave_explosion({}, a, ExplosionPose::OwnRotation), nullptr);
}

TEST_F(AttackerContract, KillStopsTweensOfTheAttackerAndItsParts) {
    enter_scene("USA");
    eng::GameObject& a = world().create("chopper");
    // The rotor is a child with a tween on its own transform, so stopping the tweens of the
    // attacker's transform alone would leave this one running.
    eng::GameObject& rotor = world().create("rotor", &a.transform());
    eng::Tween own = eng::tween_move_x(a.transform(), 10, 5);
    eng::Tween spin = eng::tween_local_rotate(rotor.transform(), {0, 0, 360}, 1,
                                              eng::RotateMode::LocalAxisAdd);
    spin.loops(-1);
    step();
    // Proves that both tweens were running before the kill. One frame is far shorter than their 5
    // and 1 seconds, so neither could have ended by itself.
    ASSERT_TRUE(own.is_active());
    ASSERT_TRUE(spin.is_active());
    bool spent = false;
    attackers::kill(attackers::kBellAH1GChopper, a, {}, spent);
    // Checked before the next frame: the kill itself stops the tweens, while the objects are still
    // there, and does not leave it to their destruction. The child then goes with its parent.
    EXPECT_FALSE(own.is_active());
    EXPECT_FALSE(spin.is_active());
    step();
    EXPECT_EQ(world().find("chopper"), nullptr);
    EXPECT_EQ(world().find("rotor"), nullptr);
}

TEST_F(AttackerContract, AircraftFaceTheirSideOfEntry) {
    enter_scene("USA");
    eng::GameObject& right = world().create("right");
    right.transform().set_position(eng::Vec3{40, 5, 0});
    eng::GameObject& left = world().create("left");
    left.transform().set_position(eng::Vec3{-40, 5, 0});
    left.transform().set_euler({0, 0, 10});
    eng::GameObject& middle = world().create("middle");  // x = 0 keeps its rotation

    // The answer tells whether the object was turned round, which happens for x above zero. The
    // other two keep the rotation they had, even the 10 degrees given to the left one.
    EXPECT_TRUE(attackers::face_spawn_side(right));
    EXPECT_FALSE(attackers::face_spawn_side(left));
    EXPECT_FALSE(attackers::face_spawn_side(middle));
    // From the right the object's right direction points to negative x.
    EXPECT_NEAR(right.transform().right().x, -1, 1e-5);
    EXPECT_NEAR(left.transform().rotation().z_degrees(), 10, 1e-3);
    EXPECT_NEAR(middle.transform().right().x, 1, 1e-5);
}

}  // namespace
