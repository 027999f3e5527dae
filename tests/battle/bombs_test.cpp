// Enemy bombs: launch and tilt of each kind, tumbling, what a contact does (kills, buildings,
// the ground, napalm fire), the cluster shell's throw and burst, life time and leaving the view,
// and the bomb templates the battle scene uses.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "battle/attackers/bombcontrol.h"
#include "battle/attackers/census.h"
#include "battle/city/buildings.h"
#include "battle/director/gm.h"
#include "battle/events/event_manager.h"
#include "battle/scenery/exp_timer.h"
#include "engine/core/camera.h"
#include "engine/core/physics2d.h"
#include "engine/core/sprite_renderer.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "scenes/templates/bombs.h"
#include "tests/battle/battle_rows.h"
#include "tests/fixtures/headless.h"
#include "weapons/frame/weapon_log.h"

namespace {

using eng::GameObject;
using eng::Quat;
using eng::Vec2;
using eng::Vec3;
using BombType = bombcontrol::BombType;

// An index of its own for the scene these tests register and load in SetUp.
constexpr int kTestScene = 918;

// Bomb events are counted apart from the other five kinds, which share one counter, so a bomb
// announced as something else is noticed.
int g_bomb_events = 0;
int g_other_events = 0;
void on_bomb() { ++g_bomb_events; }
void on_other() { ++g_other_events; }

// Where and how each submunition appeared, in creation order.
struct Appearance {
    Vec3 position;
    Quat rotation;
    double time;
    // A reference that turns empty when the object goes, so a test can ask later whether the
    // submunition is still there.
    eng::Ref<GameObject> obj;
};
std::vector<Appearance> g_appeared;
// Sits on the submunition template and is copied with it. It records in awake, before the
// submunition has flown anywhere, so the logged pose is the one it was released with. Before a
// burst the tests expect an empty log, so the template itself must not add an entry.
class AppearanceLog : public eng::Component {
public:
    void awake() override {
        g_appeared.push_back({transform().position(), transform().rotation(),
                              eng::World::current().time(), &game_object()});
    }
};

Vec2 xy(Vec3 v) { return {v.x, v.y}; }

// Fixture for whole bombs: templates are copied into a live world and left to physics and frames,
// and the tests read what remains. It keeps a camera, an event hub and two explosion templates
// ready.
class Bombs : public testing_support::HeadlessTest {
protected:
    void SetUp() override {
        HeadlessTest::SetUp();
        // Puts the level and wave count in place before the scene is loaded and objects that may
        // read them appear.
        play_level_one();
        g_bomb_events = g_other_events = 0;
        g_appeared.clear();
        // Payment goes by the active scene's name. In USA a bomb shot down pays 1485 experience
        // and 1800 cash, the amounts expected further down.
        world().scenes().add(kTestScene, "USA", [](eng::World&) {});
        ASSERT_TRUE(world().load_scene_now(kTestScene));

        GameObject& cam = world().create("Main Camera");
        cam.set_tag("MainCamera");
        cam.add_component<eng::Camera>().orthographic_size = 20;  // sees y -20..20

        auto& hub = world().create("EventManager").add_component<EventManager>();
        hub.Bomb_Destoyed_Event.add(&on_bomb);
        hub.Missile_Destoyed_Event.add(&on_other);
        hub.Bomber_Destoyed_Event.add(&on_other);
        hub.NukeBomber_Destoyed_Event.add(&on_other);
        hub.MissileJet_Destoyed_Event.add(&on_other);
        hub.NukeBomb_Destoyed_Event.add(&on_other);

        // Turned by 30 degrees so that an explosion that took the bomb's own rotation would be
        // told apart.
        boom_ = &world().create_template("BombExplosion");
        boom_->set_tag("Boom");
        boom_->transform().set_euler({0, 0, 30});

        // The fire shares the Boom tag, so one count covers both explosions. Its life of 2.5 s
        // differs from both lives that napalm is expected to set, which makes an untouched timer
        // recognisable.
        fire_ = &world().create_template("NapalmFire");
        fire_->set_tag("Boom");
        fire_->add_component<ExpTimer>().end_exp_time = 2.5f;
    }

    // A bomb template; gravity off so that only the launch moves it.
    bombcontrol& make_bomb(const char* tag = "Bomb", float gravity = 0) {
        // The tag serves as the object's name as well. The component returned belongs to the
        // template: a field changed there reaches the bombs dropped afterwards, not those already
        // in the air.
        GameObject& t = world().create_template(tag);
        t.set_tag(tag);
        t.add_component<eng::Rigidbody2D>().set_gravity_scale(gravity);
        t.add_component<eng::BoxCollider2D>().set_size({0.8f, 0.3f});
        t.add_component<eng::SpriteRenderer>("battle/bomb", Vec2{0.8f, 0.3f});
        auto& b = t.add_component<bombcontrol>();
        b.missileExp = *boom_;
        return b;
    }
    // Puts a live copy of the template into the world at z 0. The reference returned is good only
    // while the bomb exists, so a test that expects it to go keeps an eng::Ref to the object
    // instead.
    bombcontrol& drop(const bombcontrol& tmpl, Vec2 at, Quat rot = Quat::identity()) {
        GameObject& o = world().instantiate(tmpl.game_object(), Vec3{at.x, at.y, 0}, rot);
        return *o.get_component<bombcontrol>();
    }
    // Something to touch: a tagged collider without a body of its own, so it stays where it is put
    // and the bomb brings the moving side of the contact.
    GameObject& block(const char* tag, Vec2 at, Vec2 size, int layer = 0) {
        GameObject& o = world().create(tag);
        o.set_tag(tag);
        o.set_layer(layer);
        o.transform().set_position(at);
        o.add_component<eng::BoxCollider2D>().set_size(size);
        return o;
    }
    // A cluster shell that stays where it is put, so its points are easy to follow.
    bombcontrol& make_shell(int points, bool frozen = true) {
        // The submunition is an ordinary bomb template with its own tag and the flag set. Gravity
        // is off for it too, so its speed after release is the push it got from the shell.
        bombcontrol& sub = make_bomb("ClusterSubmunition");
        sub.isArtillerySubmunition = true;
        sub.game_object().add_component<AppearanceLog>();

        GameObject& detach = world().create_template("Detach");
        detach.set_tag("Detach");

        bombcontrol& shell = make_bomb("Bomb");
        shell.isClusterArtillery = true;
        shell.submunition = sub.game_object();
        shell.submunition_detach_explosion = detach;
        // Held in place along both axes and in rotation by physics, the shell can be expected to
        // burst exactly where its points were measured.
        if (frozen)
            shell.game_object().get_component<eng::Rigidbody2D>()->set_constraints(true, true,
                                                                                   true);
        // Spreads the points 0.3 apart and alternately below and above the middle. Point 0 is at
        // (-0.6, -0.2), point 1 at (-0.3, 0.2) and point 5 at (0.9, 0.2), so no two share a place
        // and a release out of order would be seen.
        for (int i = 0; i < points; ++i) {
            GameObject& p = world().create_template("Point", &shell.game_object().transform());
            p.transform().set_local_position({0.3f * float(i) - 0.6f, i % 2 ? 0.2f : -0.2f, 0});
            shell.submunition_spawn_points.emplace_back(&p);
        }
        return shell;
    }
    // One frame that is sure to hold a physics step (a frame of 1/60 s may hold none).
    void physics_step() { world().step_frame(eng::Time::kFixedDelta); }
    // Counts live objects; templates with the same tag do not show up, which is why a test can
    // expect zero while the explosion template exists.
    size_t count(const char* tag) { return world().find_all_with_tag(tag).size(); }
    // For bombs that end without being shot down: no counter, no payment and no announcement.
    void expect_nothing_paid() {
        EXPECT_EQ(GM::Bombhit, 0);
        EXPECT_EQ(GM::Experience, 0);
        EXPECT_EQ(GM::Cash, 0);
        EXPECT_EQ(g_bomb_events, 0);
    }

    GameObject* boom_ = nullptr;
    GameObject* fire_ = nullptr;
};

// --- launch, tilt and tumble ---

TEST_F(Bombs, EachKindLeavesAtItsSpeedAndOnlyTheFreeFallBombTumbles) {
    struct Row {
        const char* name;
        BombType type;
        bool submunition;
        float launch_speed;  // along the nose at release
        bool tilts, tumbles;
    };
    // The submunition flag takes launch and tilt from the unguided kind only: a guided submunition
    // still leaves at 9 and tilts. A plain submunition gets its speed from the shell that releases
    // it, so on its own it hangs still.
    const Row rows[] = {
        {"free-fall", BombType::UnguidedBomb, false, 4, true, true},
        {"guided", BombType::GuidedBomb, false, 9, true, false},
        {"guided submunition", BombType::GuidedBomb, true, 9, true, false},
        {"submunition", BombType::UnguidedBomb, true, 0, false, false},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        bombcontrol& t = make_bomb();
        t.bombType = r.type;
        t.isArtillerySubmunition = r.submunition;
        t.unguidedBombSpeed = 4;
        t.guidedBombSpeed = 9;
        t.rotationspeed = 2;  // a 2 s tilt, then 2 degrees a second
        t.tiltAngle = 40;
        // Released with the nose at 20 degrees, so a launch along the world's x axis would fail
        // the direction check below.
        bombcontrol& b = drop(t, {0, 5}, Quat::euler(0, 0, 20));
        eng::Ref<GameObject> ref(b.game_object());
        step();
        ASSERT_TRUE(b.bombRB);
        Vec2 v = b.bombRB->velocity();
        EXPECT_NEAR(v.length(), r.launch_speed, 1e-3);
        if (r.launch_speed > 0) {
            Vec2 nose = Vec2{std::cos(20 * eng::kDeg2Rad), std::sin(20 * eng::kDeg2Rad)};
            EXPECT_NEAR(Vec2::dot(v.normalized(), nose), 1, 1e-4);
        }

        step_seconds(2.2f);  // the tilt is over
        ASSERT_TRUE(ref);
        float tilted = b.transform().rotation().z_degrees();
        // From 20 degrees a tilt of 40 ends at -20. The free-fall bomb has by then been tumbling
        // for about 0.2 s at 2 degrees a second, some 0.4 degrees, which the tolerance of 0.5
        // allows for.
        EXPECT_NEAR(tilted, r.tilts ? 20 - 40 : 20, 0.5f);
        step_seconds(1.0f);
        float later = b.transform().rotation().z_degrees();
        // Over one more second the tumble adds 2 degrees to the angle and the other kinds stay as
        // they were.
        EXPECT_NEAR(later - tilted, r.tumbles ? 2.0f : 0.0f, 0.1f);
        // The launch is set once; the body then only coasts (gravity is off here).
        EXPECT_NEAR(b.bombRB->velocity().length(), r.launch_speed, 1e-3);
        // Clears the bomb away so that the next row starts in an empty sky.
        eng::destroy(b.game_object());
        step();
    }
}

TEST_F(Bombs, BombFromALeftFacingAircraftTiltsNoseDownToItsLeft) {
    for (BombType type : {BombType::UnguidedBomb, BombType::GuidedBomb}) {
        bombcontrol& t = make_bomb();
        t.bombType = type;
        t.unguidedBombSpeed = t.guidedBombSpeed = 5;
        t.rotationspeed = 1;
        // A half turn about y mirrors the bomb, so its nose points to negative x while the tilt is
        // still a turn about its own z.
        bombcontrol& b = drop(t, {10, 5}, Quat::euler(0, 180, 0));
        step();
        EXPECT_LT(b.bombRB->velocity().x, -4.9f);  // leaves forward, to the left
        // The tilt takes 1 s here. With no angle set, the component's own applies, expected to be
        // 50 degrees, which leaves the mirrored nose at about (-0.64, -0.77). The tenth of a
        // second of tumbling that follows for the free-fall kind is lost in the tolerance.
        step_seconds(1.1f);
        Vec3 nose = b.transform().right();
        EXPECT_NEAR(nose.x, -std::cos(50 * eng::kDeg2Rad), 0.03f);
        EXPECT_NEAR(nose.y, -std::sin(50 * eng::kDeg2Rad), 0.03f);
        eng::destroy(b.game_object());
        step();
    }
}

// --- contacts ---

TEST_F(Bombs, KillContactsCountPayAndAnnounceOnceOtherContactsDoNot) {
    struct Row {
        const char* tag;
        int layer;
        bool kill, detonates;
    };
    // The order in which a contact is tested shows on layer 6: a building there sets the bomb off
    // without a kill, while the ground there gives the kill, because the layer is looked at in
    // between.
    const Row rows[] = {
        {"Player_Shell", 0, true, true},   {"Antimissile", 0, true, true},
        {"SmallExp", 0, true, true},       {"EnemySmallExp", 0, true, true},
        {"laser", 0, true, true},          {"Untagged", 6, true, true},
        {"NukeExplosion", 6, true, true},  // a blast on the kill layer still kills
        {"NukeExplosion", 0, false, false},  // flies on through a nuclear blast
        {"jet", 0, false, false},          {"Flare", 0, false, false},
        {"buildings", 0, false, true},     {"Ground", 0, false, true},
        // Buildings are tested before kills, the ground after them.
        {"buildings", 6, false, true},     {"Ground", 6, true, true},
    };
    // Taken before the first row and compared after the last. The census is a running total that
    // next_battle does not reset, so the checks work with differences.
    const int census_before = attackers::Census::destroyed_count("bombcontrol");
    bombcontrol& t = make_bomb();
    for (const Row& r : rows) {
        SCOPED_TRACE(std::string(r.tag) + " layer " + std::to_string(r.layer));
        // The rows share one world and one hub, so the booked totals are put back by hand for each
        // of them.
        next_battle();
        g_bomb_events = g_other_events = 0;
        const int census = attackers::Census::destroyed_count("bombcontrol");
        // The block lies right where the bomb is dropped, so they overlap from the start and a
        // single physics step is enough for the contact.
        GameObject& other = block(r.tag, {0, 0}, {2, 2}, r.layer);
        bombcontrol& b = drop(t, {0, 0}, Quat::euler(0, 0, 70));
        eng::Ref<GameObject> ref(b.game_object());
        Vec3 at = b.transform().position();
        physics_step();

        // An empty reference means the bomb has gone. It goes on any detonation, also on those
        // that count as no kill.
        EXPECT_EQ(bool(ref), !r.detonates);
        EXPECT_EQ(GM::Bombhit, r.kill ? 1 : 0);
        EXPECT_EQ(g_bomb_events, r.kill ? 1 : 0);
        EXPECT_EQ(GM::Experience, r.kill ? 1485 : 0);
        EXPECT_EQ(GM::Cash, r.kill ? 1800 : 0);
        EXPECT_EQ(attackers::Census::destroyed_count("bombcontrol") - census, r.kill ? 1 : 0);
        EXPECT_EQ(GM::missilehit + GM::jethit + GM::nukehit, 0);
        EXPECT_EQ(g_other_events, 0);
        auto booms = world().find_all_with_tag("Boom");
        // An assertion rather than an expectation, because the lines below look into the list.
        ASSERT_EQ(booms.size(), r.detonates ? 1u : 0u);
        if (!booms.empty()) {
            // At the bomb, turned as the explosion template is, not as the bomb was.
            EXPECT_NEAR(booms[0]->transform().position().x, at.x, 0.05f);
            EXPECT_NEAR(booms[0]->transform().position().y, at.y, 0.05f);
            EXPECT_NEAR(booms[0]->transform().rotation().z_degrees(), 30, 1e-3);
            eng::destroy(booms[0]);
        }
        // A bomb that flew on is still alive here and would touch the next row's block as well, so
        // it is taken out together with the block.
        if (ref) eng::destroy(ref.get());
        eng::destroy(other);
        step();
    }
    // Eight rows are kills: the five tags at layer 0, the untagged object and the nuclear blast on
    // layer 6, and the ground on layer 6.
    EXPECT_EQ(attackers::Census::destroyed_count("bombcontrol") - census_before, 8);
}

// The run report credits each bomb or submunition shot down to what shot it, and nothing else.
TEST_F(Bombs, ShotDownBombsAreCreditedToWhatBroughtThemDown) {
    // The log is kept outside the world and would carry credits over from earlier tests, so it is
    // cleared at both ends of this one.
    weapon_log::clear();
    weapon_log::set_equipped("Patriot");
    struct Row {
        const char* bomb;
        const char* tag;
        const char* credit;  // null: nothing shot it down
        int layer = 0;
    };
    // An interceptor or shell without a label of its own is credited to the equipped weapon, while
    // a blast or an untagged kill contact goes by its tag. Ground, buildings and a nuclear blast
    // at layer 0 give no credit at all.
    const Row rows[] = {
        {"Bomb", "Antimissile", "Patriot"},
        {"ClusterSubmunition", "Player_Shell", "Patriot"},
        {"Bomb", "Player_Shell", "Centurion"},  // the turret's round carries its own credit
        {"Bomb", "EnemySmallExp", "EnemySmallExp"},
        {"Bomb", "Untagged", "Untagged", 6},
        {"Bomb", "Ground", nullptr},
        {"Bomb", "buildings", nullptr},
        {"Bomb", "NukeExplosion", nullptr},
    };
    // Adds up the credits under each label this test can expect, and under unknown, so a credit
    // that went to the wrong one of them still changes the sum.
    auto credited = [] {
        int n = weapon_log::kills("unknown");
        for (const char* label : {"Patriot", "Centurion", "EnemySmallExp", "Untagged"})
            n += weapon_log::kills(label);
        return n;
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(std::string(r.bomb) + " on " + r.tag);
        const int before = r.credit ? weapon_log::kills(r.credit) : 0;
        const int kills = credited();
        GameObject& other = block(r.tag, {0, 0}, {2, 2}, r.layer);
        // A label on the touching object wins over the equipped weapon. The same tag without it is
        // credited to the equipped one in the row before.
        if (r.credit && std::string(r.credit) == "Centurion")
            other.add_component<KillCredit>().label = "Centurion";
        eng::Ref<GameObject> bomb(drop(make_bomb(r.bomb), {0, 0}).game_object());
        physics_step();
        // Two checks together: the expected label grew by one, and the sum grew by no more than
        // that, so no second label was credited for the same bomb.
        if (r.credit) EXPECT_EQ(weapon_log::kills(r.credit), before + 1);
        EXPECT_EQ(credited(), kills + (r.credit ? 1 : 0));
        if (bomb) eng::destroy(bomb.get());
        eng::destroy(other);
        step();
    }
    weapon_log::clear();
    weapon_log::set_equipped("");
}

TEST_F(Bombs, TwoKillsInOneStepCountOneBomb) {
    // Both blocks cover the drop point, so the bomb gets two kill contacts in the same step. The
    // first one must mark it as spent, or it would be counted, paid and exploded twice.
    block("Antimissile", {0, 0}, {2, 2});
    block("Player_Shell", {0.2f, 0}, {2, 2});
    drop(make_bomb(), {0, 0});
    physics_step();
    EXPECT_EQ(GM::Bombhit, 1);
    EXPECT_EQ(g_bomb_events, 1);
    EXPECT_EQ(GM::Cash, 1800);
    EXPECT_EQ(count("Boom"), 1u);
}

TEST_F(Bombs, BuildingThatTouchesABombFallsToItAndASubmunitionOnlyChipsIt) {
    // No shield: the first destructive touch brings the building down.
    struct Row {
        const char* tag;
        bool falls;
    };
    for (const Row& r : {Row{"Bomb", true}, Row{"ClusterSubmunition", false}}) {
        SCOPED_TRACE(r.tag);
        next_battle();
        // The house reaches from y -17 up to -11 and the bomb is dropped at -11.5, so they overlap
        // at once and no fall has to be waited for.
        GameObject& house = block("buildings", {0, -14}, {3, 6});
        auto& b = house.add_component<buildings>();
        eng::Ref<GameObject> house_ref(house);
        bombcontrol& t = make_bomb(r.tag);
        // Tag and flag are set together, as on a real submunition: the same contact then costs the
        // building one hit instead of bringing it down.
        t.isArtillerySubmunition = std::string(r.tag) == "ClusterSubmunition";
        bombcontrol& bomb = drop(t, {0, -11.5f});
        eng::Ref<GameObject> ref(bomb.game_object());
        physics_step();
        EXPECT_FALSE(ref);
        EXPECT_EQ(count("Boom"), 1u);
        EXPECT_EQ(GM::lostInfra, r.falls ? 1 : 0);
        EXPECT_EQ(bool(house_ref), !r.falls);
        // The component went with the house if it fell, so the reference to it may be used only
        // while the house stands. One hit counted shows that the submunition did touch it.
        if (house_ref) {
            EXPECT_EQ(b.bullet_hit_count, 1);
        }
        expect_nothing_paid();
        for (GameObject* o : world().find_all_with_tag("Boom")) eng::destroy(o);
        if (house_ref) eng::destroy(house_ref.get());
        step();
    }
}

TEST_F(Bombs, NapalmBurnsLongerOnABuildingThanWhenShotDownAndAsItIsOnTheGround) {
    struct Row {
        const char* tag;
        float life;  // of the fire left
    };
    // The life depends on what was touched: 1.9 s on a building, 1.3 s when shot down, and the 2.5
    // s of the template, unchanged, on the ground.
    const Row rows[] = {{"buildings", 1.9f}, {"Antimissile", 1.3f}, {"Ground", 2.5f}};
    bombcontrol& napalm = make_bomb();
    napalm.missileExp = *fire_;
    napalm.explosionType = bombcontrol::ExplosionType::Napalm;
    for (const Row& r : rows) {
        SCOPED_TRACE(r.tag);
        GameObject& other = block(r.tag, {0, 0}, {2, 2});
        drop(napalm, {0, 0});
        physics_step();
        auto fires = world().find_all_with_tag("Boom");
        ASSERT_EQ(fires.size(), 1u);
        eng::Ref<GameObject> fire(fires[0]);
        EXPECT_FLOAT_EQ(fire->get_component<ExpTimer>()->end_exp_time, r.life);
        eng::destroy(other);
        // Looks at the fire shortly before and shortly after its end. On a building it still burns
        // after about 1.8 s and is gone after about 2.0 s, so the changed time is really the one
        // the timer runs on.
        step_seconds(r.life - 0.1f);
        EXPECT_TRUE(fire);
        step_seconds(0.2f);
        EXPECT_FALSE(fire);
    }
    // The fire template keeps its own life.
    EXPECT_FLOAT_EQ(fire_->get_component<ExpTimer>()->end_exp_time, 2.5f);

    // An ordinary bomb leaves a timed explosion as it is.
    bombcontrol& plain = make_bomb();
    // The same timed fire on a bomb whose explosion type is left alone, so a changed life would
    // have to come from the napalm type and not from the timer being there.
    plain.missileExp = *fire_;
    block("buildings", {10, 0}, {2, 2});
    drop(plain, {10, 0});
    physics_step();
    ASSERT_EQ(count("Boom"), 1u);
    EXPECT_FLOAT_EQ(world().find_with_tag("Boom")->get_component<ExpTimer>()->end_exp_time, 2.5f);
}

// --- life ---

TEST_F(Bombs, EveryBombGoesFifteenSecondsAfterItsFirstFrameOrWhenItLeavesTheView) {
    bombcontrol& t = make_bomb();
    bombcontrol& sub_t = make_bomb("ClusterSubmunition");
    sub_t.isArtillerySubmunition = true;
    eng::Ref<GameObject> bomb(drop(t, {0, 0}).game_object());
    eng::Ref<GameObject> sub(drop(sub_t, {5, 0}).game_object());
    // Looks on both sides of the limit: still there after 14.9 s, gone after 15.1 s. Nothing is
    // there to touch them, so the time alone ends them, and for the submunition just the same.
    step_seconds(14.9f);
    EXPECT_TRUE(bomb);
    EXPECT_TRUE(sub);
    step_seconds(0.2f);
    EXPECT_FALSE(bomb);
    EXPECT_FALSE(sub);

    // Thrown straight down fast: out of the view within a second, for nothing.
    t.unguidedBombSpeed = 40;
    // From y 10 at a speed of 40 the lower edge of the view at -20 is 30 away and is passed after
    // 0.75 s. After 0.3 s the bomb is at about -2 and must still be there.
    eng::Ref<GameObject> fast(drop(t, {0, 10}, Quat::euler(0, 0, -90)).game_object());
    step_seconds(0.3f);
    EXPECT_TRUE(fast);
    step_seconds(1.0f);
    EXPECT_FALSE(fast);
    EXPECT_EQ(count("Boom"), 0u);
    expect_nothing_paid();
}

// --- cluster shells ---

TEST_F(Bombs, ClusterShellIsThrownDownAheadByAWholeRandomAngle) {
    // Not frozen, since this test is about the throw itself, which would not show on a shell held
    // in place.
    bombcontrol& t = make_shell(6, false);
    std::set<int> angles;
    for (int i = 0; i < 24; ++i) {
        // Every other shell faces left. For those the x of the nose is negated before the angle is
        // taken, so both sides can be held to the same range.
        bool left = i % 2;
        bombcontrol& s = drop(t, {-30.0f + 2.5f * float(i), 15}, Quat::euler(0, left ? 180 : 0, 0));
        step();
        Vec3 nose = s.transform().right();
        // The turn about its own z, as seen from its own side.
        float turn = std::atan2(nose.y, left ? -nose.x : nose.x) * eng::kRad2Deg;
        // The angle is drawn in whole degrees from -125 to -66, which is 60 possible values, all
        // of them pointing downwards. The small margins are for rounding in the rotation.
        EXPECT_GE(turn, -125.001f);
        EXPECT_LE(turn, -65.999f);
        EXPECT_NEAR(turn, std::round(turn), 1e-3);
        angles.insert(int(std::lround(turn)));
        Vec2 v = s.bombRB->velocity();
        // The speed of the throw is drawn as well, from 3.5 to 6.5, and must point along the nose
        // after the turn, not before it.
        EXPECT_GE(v.length(), 3.5f - 1e-3f);
        EXPECT_LE(v.length(), 6.5f + 1e-3f);
        EXPECT_NEAR(Vec2::dot(v.normalized(), xy(nose)), 1, 1e-4);
        eng::destroy(s.game_object());
    }
    // More than 8 different angles among 24 shells shows that each shell makes a draw of its own.
    EXPECT_GT(angles.size(), 8u);
}

TEST_F(Bombs, ClusterShellBurstsAtItsPointsIntoThreeToSixSubmunitions) {
    bombcontrol& t = make_shell(6);
    struct Shell {
        eng::Ref<GameObject> obj;
        std::vector<Vec3> points;
        Quat rot;
        Vec3 right;
    };
    std::vector<Shell> shells;
    for (int i = 0; i < 12; ++i) {
        bombcontrol& s = drop(t, {-30.0f + 5.0f * float(i), 10});
        shells.push_back({s.game_object(), {}, {}, {}});
    }
    // A shell turns itself in its first frame, so its points, rotation and nose are read after
    // this step. Taken earlier, they would not match where the submunitions appear.
    step();
    for (Shell& s : shells) {
        ASSERT_TRUE(s.obj);
        auto* b = s.obj->get_component<bombcontrol>();
        // Its spawn points are its own children, not the template's.
        ASSERT_EQ(b->submunition_spawn_points.size(), 6u);
        EXPECT_EQ(b->submunition_spawn_points[0]->transform().parent(), &s.obj->transform());
        for (auto& p : b->submunition_spawn_points) s.points.push_back(p->transform().position());
        s.rot = s.obj->transform().rotation();
        s.right = s.obj->transform().right();
    }
    // Stops just short of 2 s, the earliest moment for a burst, to show that nothing is released
    // before it.
    step_seconds(1.95f);
    EXPECT_EQ(count("Detach"), 0u);
    EXPECT_TRUE(g_appeared.empty());
    step_seconds(2.4f);  // every burst is over by 4 s plus six releases

    std::set<size_t> sizes;
    for (size_t k = 0; k < shells.size(); ++k) {
        const Shell& s = shells[k];
        SCOPED_TRACE("shell " + std::to_string(k));
        EXPECT_FALSE(s.obj);  // gone with its burst
        std::vector<const Appearance*> mine;
        // Sorts the log by shell. The points of one shell lie within about 1.55 of its first point
        // however it is turned, and the shells stand 5 apart, so a window of 2 catches all of its
        // own and none of a neighbour's.
        for (const Appearance& a : g_appeared)
            if (std::fabs(a.position.x - s.points[0].x) < 2.0f) mine.push_back(&a);
        ASSERT_GE(mine.size(), 3u);
        ASSERT_LE(mine.size(), 6u);
        sizes.insert(mine.size());
        // The shells were dropped before the first frame of the test, so the world's time can
        // serve directly as their age.
        EXPECT_GE(mine[0]->time, 2.0 - 1e-6);
        EXPECT_LE(mine[0]->time, 4.0 + 0.05);
        for (size_t i = 0; i < mine.size(); ++i) {
            // Point i, the shell's rotation, pushed along the shell's nose.
            EXPECT_NEAR(mine[i]->position.x, s.points[i].x, 1e-3);
            EXPECT_NEAR(mine[i]->position.y, s.points[i].y, 1e-3);
            EXPECT_LT(Quat::angle_between(mine[i]->rotation, s.rot), 0.1f);
            // Submunitions come out one after another, at least 0.03 s apart, in the order of the
            // points. The first has none before it to compare with.
            if (i > 0) {
                EXPECT_GE(mine[i]->time - mine[i - 1]->time, 0.03 - 1e-6);
            }
            // Each submunition is still alive well after its release, so neither the burst nor its
            // neighbours set it off.
            ASSERT_TRUE(mine[i]->obj);
            Vec2 v = mine[i]->obj->get_component<eng::Rigidbody2D>()->velocity();
            EXPECT_GE(v.length(), 2.5f - 1e-3f);
            EXPECT_LE(v.length(), 3.5f + 1e-3f);
            EXPECT_NEAR(Vec2::dot(v.normalized(), xy(s.right)), 1, 1e-4);
            EXPECT_EQ(mine[i]->obj->tag(), "ClusterSubmunition");
        }
    }
    EXPECT_GE(sizes.size(), 2u);  // the count is drawn per shell
    // One burst effect per shell, however many submunitions it released.
    EXPECT_EQ(count("Detach"), shells.size());
    expect_nothing_paid();
}

TEST_F(Bombs, ShellWithFewerPointsThanItsDrawUsesThePointsItHas) {
    // The draw is three at the least, so with 0, 1 or 2 points the number of points is always the
    // limit and an index past the end of the list would be reached without it.
    for (int points : {0, 1, 2}) {
        SCOPED_TRACE(std::to_string(points) + " points");
        g_appeared.clear();
        bombcontrol& t = make_shell(points);
        std::vector<eng::Ref<GameObject>> shells;
        for (int i = 0; i < 8; ++i)
            shells.emplace_back(&drop(t, {-28.0f + 8.0f * float(i), 10}).game_object());
        step_seconds(4.3f);
        for (auto& s : shells) EXPECT_FALSE(s);
        // Each point is used once: with 2 points the 8 shells release 16 submunitions, with none
        // they release nothing but are still used up.
        EXPECT_EQ(g_appeared.size(), size_t(points) * shells.size());
        for (const Appearance& a : g_appeared) EXPECT_TRUE(a.obj);
        // Clears the leftovers so they cannot meet the next round's shells.
        for (GameObject* o : world().find_all_with_tag("ClusterSubmunition")) eng::destroy(o);
        step();
    }
}

TEST_F(Bombs, ShellShotDownBeforeItsBurstReleasesNothingAndCountsOneBomb) {
    block("Antimissile", {0, 10}, {2, 2});
    eng::Ref<GameObject> shell(drop(make_shell(6), {0, 10}).game_object());
    physics_step();
    EXPECT_FALSE(shell);
    // Waits past 4 s, the latest moment for a burst, so a release still pending after the shell's
    // end would have shown itself.
    step_seconds(5);
    EXPECT_TRUE(g_appeared.empty());
    EXPECT_EQ(count("Detach"), 0u);
    EXPECT_EQ(GM::Bombhit, 1);
    EXPECT_EQ(g_bomb_events, 1);
    EXPECT_EQ(GM::Cash, 1800);
}

TEST_F(Bombs, GuidedShellIsThrownThenLaunchedAtTheGuidedSpeedAndStillBursts) {
    bombcontrol& t = make_shell(6, false);
    t.bombType = BombType::GuidedBomb;
    t.guidedBombSpeed = 10;
    t.rotationspeed = 0.5f;
    bombcontrol& s = drop(t, {0, 15});
    eng::Ref<GameObject> ref(s.game_object());
    step();
    Vec2 v = s.bombRB->velocity();
    // The guided launch replaces the speed of the throw, which would be 6.5 at most, but keeps its
    // direction: the heading still lies in the range that the throw draws from.
    EXPECT_NEAR(v.length(), 10, 1e-3);
    // Along the nose it was thrown with (the tilt has begun turning it since).
    float heading = std::atan2(v.y, v.x) * eng::kRad2Deg;
    EXPECT_GE(heading, -125.01f);
    EXPECT_LE(heading, -65.99f);
    step_seconds(4.3f);
    EXPECT_FALSE(ref);
    EXPECT_GE(g_appeared.size(), 3u);
}

TEST_F(Bombs, MissingPartsOfATemplateAreSkipped) {
    // A napalm bomb with no explosion lands for nothing.
    bombcontrol& t = make_bomb();
    // With no explosion to leave there is no fire whose life could be changed either; the bomb
    // still has to go when it lands.
    t.missileExp = nullptr;
    t.explosionType = bombcontrol::ExplosionType::Napalm;
    block("Ground", {0, 0}, {2, 2});
    eng::Ref<GameObject> bomb(drop(t, {0, 0}).game_object());

    // No body at all: launch, tilt and tumble have nothing to move but must not trip.
    GameObject& bare = world().create_template("Bare");
    auto& b = bare.add_component<bombcontrol>();
    b.unguidedBombSpeed = 5;
    b.rotationspeed = 1;
    // A shell with no body, no submunition, no burst effect and points that were never set.
    GameObject& shell_t = world().create_template("BareShell");
    auto& sb = shell_t.add_component<bombcontrol>();
    sb.isClusterArtillery = true;
    sb.bombType = BombType::GuidedBomb;
    // Six entries that refer to nothing. The list is long enough for any draw, so each entry has
    // to be tested before it is used.
    sb.submunition_spawn_points.resize(6);
    eng::Ref<GameObject> loose(world().instantiate(bare, Vec3{-10, 0, 0}, Quat::identity()));
    eng::Ref<GameObject> shell(world().instantiate(shell_t, Vec3{10, 10, 0}, Quat::identity()));

    physics_step();
    EXPECT_FALSE(bomb);
    step_seconds(4.3f);
    // Without a body or collider it touches nothing, and its fifteen seconds are not over yet.
    EXPECT_TRUE(loose);
    EXPECT_FALSE(shell);  // still goes at its burst
    EXPECT_EQ(count("Boom"), 0u);
    expect_nothing_paid();
}

// --- templates ---

TEST_F(Bombs, BombTemplatesFillTheKit) {
    scenes::AirKit kit;
    // Both explosions have to be in the kit before the bombs are built, as the builder hands them
    // on to the templates it makes.
    kit.explosion = *boom_;
    GameObject& small = world().create_template("SmallBoom");
    small.set_tag("SmallBoom");
    kit.small_explosion = small;
    scenes::build_bomb_templates(world(), kit);

    struct Row {
        const char* name;
        eng::Ref<GameObject> tmpl;
        BombType type;
        bool napalm, cluster;
    };
    const Row rows[] = {
        {"bomb", kit.bomb, BombType::UnguidedBomb, false, false},
        {"guided", kit.guided_bomb, BombType::GuidedBomb, false, false},
        {"napalm", kit.napalm_bomb, BombType::UnguidedBomb, true, false},
        {"cluster", kit.cluster_bomb, BombType::UnguidedBomb, false, true},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        ASSERT_TRUE(r.tmpl);
        EXPECT_EQ(r.tmpl->tag(), "Bomb");
        auto* b = r.tmpl->get_component<bombcontrol>();
        ASSERT_TRUE(b);
        // The body is already wired on the template, and it must be the template's own one.
        EXPECT_EQ(b->bombRB.get(), r.tmpl->get_component<eng::Rigidbody2D>());
        EXPECT_TRUE(r.tmpl->get_component<eng::SpriteRenderer>());
        EXPECT_TRUE(r.tmpl->get_component<eng::Collider2D>());
        EXPECT_EQ(b->bombType, r.type);
        EXPECT_EQ(b->isClusterArtillery, r.cluster);
        EXPECT_EQ(b->explosionType == bombcontrol::ExplosionType::Napalm, r.napalm);
        ASSERT_TRUE(b->missileExp);
        // Napalm needs an explosion with a timer, because that is where its burning time is set.
        // The plain explosion of the kit has none here, so this has to be another template with
        // the same tag.
        if (r.napalm) {
            EXPECT_TRUE(b->missileExp->get_component<ExpTimer>());
            EXPECT_EQ(b->missileExp->tag(), "Boom");  // as the kit's explosion
        } else {
            EXPECT_EQ(b->missileExp.get(), boom_);
        }
        if (r.cluster) {
            // Its burst is a flash of its own: a kill tag there would bring down the
            // submunitions it releases.
            ASSERT_TRUE(b->submunition_detach_explosion);
            EXPECT_EQ(b->submunition_detach_explosion->tag(), "Untagged");
            EXPECT_FALSE(b->submunition_detach_explosion->get_component<eng::Collider2D>());
            ASSERT_EQ(b->submunition_spawn_points.size(), size_t(scenes::kClusterSpawnPoints));
            // The points must be children of the template, so that a copied shell gets points of
            // its own that move and turn with it.
            for (auto& p : b->submunition_spawn_points)
                EXPECT_EQ(p->transform().parent(), &r.tmpl->transform());
            ASSERT_TRUE(b->submunition);
            EXPECT_EQ(b->submunition->tag(), "ClusterSubmunition");
            auto* sub = b->submunition->get_component<bombcontrol>();
            ASSERT_TRUE(sub);
            EXPECT_TRUE(sub->isArtillerySubmunition);
            // Submunitions use the kit's small explosion and not the large one of the shell.
            EXPECT_EQ(sub->missileExp.get(), &small);
        }
    }
}

TEST_F(Bombs, KitBombsDroppedOverTheCityAllComeDown) {
    scenes::AirKit kit;
    kit.explosion = *boom_;
    GameObject& small = world().create_template("SmallBoom");
    // Tagged like the large explosion here, so the count at the end takes in submunitions that
    // landed too.
    small.set_tag("Boom");
    kit.small_explosion = small;
    scenes::build_bomb_templates(world(), kit);
    block("Ground", {0, -19.5f}, {84, 5});  // top at y = -17

    const int appeared = attackers::Census::appeared_count("bombcontrol");
    // Dropped from aircraft at mid-sky flying right and left.
    for (auto* t : {&kit.bomb, &kit.guided_bomb, &kit.napalm_bomb, &kit.cluster_bomb}) {
        // Each kind is dropped once facing right and once, by the half turn about y, facing left:
        // eight bombs in all.
        world().instantiate(**t, Vec3{-20, 8, 0}, Quat::identity());
        world().instantiate(**t, Vec3{20, 8, 0}, Quat::euler(0, 180, 0));
    }
    step();
    EXPECT_EQ(attackers::Census::appeared_count("bombcontrol") - appeared, 8);
    // Less than the fifteen seconds a bomb lasts, so none of them can have disappeared just by
    // running out of time.
    step_seconds(14);
    // At least one shell burst in the sky.
    EXPECT_GE(attackers::Census::appeared_count("bombcontrol") - appeared, 8 + 3);
    EXPECT_EQ(count("Bomb"), 0u);
    EXPECT_EQ(count("ClusterSubmunition"), 0u);
    // Six bombs on the ground, two shells either bursting or landing.
    EXPECT_GE(count("Boom"), 6u);
    expect_nothing_paid();
}

}  // namespace
