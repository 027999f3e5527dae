// The explosions attackers leave, in a real battle scene: they bring down the attackers and the
// buildings they touch (the missile jet's missiles and the nuclear munitions fly on), a kill they
// make counts, pays, is announced and booked like any other, a kill in the sky stays clear of the
// roofs, and a shield takes a missile and its own explosion together.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include "battle/attackers/bell_ah1g_chopper.h"
#include "battle/attackers/bombcontrol.h"
#include "battle/attackers/enemy_follow.h"
#include "battle/attackers/enemyjet.h"
#include "battle/attackers/homing_emissile.h"
#include "battle/attackers/mi1_chopper.h"
#include "battle/attackers/missile_jet.h"
#include "battle/attackers/nuke_bomb.h"
#include "battle/city/buildings.h"
#include "battle/director/gm.h"
#include "battle/events/event_manager.h"
#include "engine/core/physics2d.h"
#include "engine/core/sprite_renderer.h"
#include "engine/core/world.h"
#include "game/ids.h"
#include "harness/autoplay.h"
#include "tests/fixtures/headless.h"
#include "weapons/frame/weapon_log.h"

namespace {

using eng::GameObject;
using eng::Vec2;
using eng::Vec3;
using Obj = eng::Ref<GameObject>;

std::vector<std::string> g_events;
void on_missile() { g_events.push_back("Missile"); }
void on_bomber() { g_events.push_back("Bomber"); }
void on_missile_jet() { g_events.push_back("MissileJet"); }
void on_bomb() { g_events.push_back("Bomb"); }

// What touched the object it is put on: tags, and the whole objects (a part counts as its
// object) by address, which outlives the objects themselves.
class Touches : public eng::Component {
public:
    std::vector<std::string> tags;
    std::vector<const GameObject*> objects;
    void on_trigger_enter(eng::Collider2D& other) override {
        tags.push_back(other.game_object().tag());
        const eng::Transform* t = &other.game_object().transform();
        while (t->parent()) t = t->parent();
        objects.push_back(&t->game_object());
    }
    bool saw_tag(std::string_view tag) const {
        for (const auto& t : tags)
            if (t == tag) return true;
        return false;
    }
    bool saw(const GameObject* o) const {
        for (const GameObject* seen : objects)
            if (seen == o) return true;
        return false;
    }
};

class EnemyBlasts : public testing_support::HeadlessTest {
protected:
    GM* gm = nullptr;
    std::vector<Obj> city_;  // left to right

    void SetUp() override {
        HeadlessTest::SetUp();
        mark_tutorials_shown();  // the battle runs from its first frame
        g_events.clear();
        GM::levelBeingPlayed = 5;  // every fifth level: the tallest buildings
        ASSERT_TRUE(load_scene(ids::scene::kUsa));
        step();
        gm = GM::live.get();
        ASSERT_NE(gm, nullptr);
        gm->game_object().set_active(false);  // no waves: each test sends its own attackers
        for (GameObject* b : world().find_all_with_tag(ids::tag::kBuildings)) city_.emplace_back(b);
        ASSERT_EQ(city_.size(), 13u);
        EventManager* hub = EventManager::Instance.get();
        ASSERT_NE(hub, nullptr);
        hub->Missile_Destoyed_Event.add(&on_missile);
        hub->Bomber_Destoyed_Event.add(&on_bomber);
        hub->MissileJet_Destoyed_Event.add(&on_missile_jet);
        hub->Bomb_Destoyed_Event.add(&on_bomb);
    }
    void TearDown() override {
        HeadlessTest::TearDown();
    }

    // --- the scene's own templates ---
    template <class T>
    GameObject& aircraft_with(const char* tag = nullptr) {
        for (const Obj& t : gm->enemy_aircrafts)
            if (t && t->get_component<T>() && (!tag || t->compare_tag(tag))) return *t;
        ADD_FAILURE() << "no such aircraft";
        return *gm->enemy_aircrafts.front();
    }
    GameObject& salvo_missile() { return *gm->enemyMissile.front(); }
    // The salvo's plain rocket: straight at its target, no sideways run first.
    GameObject& dive_at(Vec2 from, float target_x) {
        GameObject& r = spawn(*gm->enemyMissile.back(), from, 1, 180);  // nose down
        EnemyFollow* f = r.get_component<EnemyFollow>();
        EXPECT_TRUE(f && f->isRocket);
        if (f) f->target = {target_x, -16};
        return r;
    }
    GameObject& blast() { return *salvo_missile().get_component<EnemyFollow>()->explosionEffect; }
    GameObject& jet() { return aircraft_with<Enemyjet>("jet"); }

    // A building of the city with its shield on or off and a log of what touched it.
    // Held by handle: a fallen building is freed at the end of its frame.
    struct Site {
        Obj b;
        const Touches* log;  // lives as long as the building
        float x, roof;
    };
    Site building(int site, bool shielded) {
        GameObject* b = city_.at(size_t(site)).get();
        if (!shielded) b->get_component<buildings>()->shield->set_active(false);
        eng::Rect r = b->get_component<eng::BoxCollider2D>()->bounds();
        return {b, &b->add_component<Touches>(), b->transform().position().x, r.y + r.h};
    }
    static bool standing(const Obj& o) { return o && !o->destroy_requested(); }

    GameObject& spawn(GameObject& tmpl, Vec2 at, float scale = 1, float rot_z = 0) {
        GameObject& o = world().instantiate(tmpl, Vec3{at.x, at.y, 0}, eng::Quat::euler(0, 0, rot_z));
        if (scale != 1) o.transform().set_local_scale({scale, scale, 1});
        return o;
    }
    GameObject& toucher(std::string_view tag, Vec2 at) {
        GameObject& o = world().create(std::string(tag));
        o.set_tag(tag);
        o.transform().set_position(at);
        o.add_component<eng::CircleCollider2D>().set_radius(0.1f);
        return o;
    }
    void clear_blasts() {
        for (GameObject* b : world().find_all_with_tag(ids::tag::kEnemySmallExp)) eng::destroy(*b);
        step();
    }
    static int kills() { return GM::missilehit + GM::jethit + GM::Bombhit + GM::nukehit; }
};

TEST_F(EnemyBlasts, AttackersLeaveBlastsThatBringDownEveryKindButTheExempt) {
    GameObject& mi1 = aircraft_with<Mi1Chopper>();
    GameObject& bomber = aircraft_with<Enemyjet>("Bomber");
    GameObject& icbm = aircraft_with<NukeBomb>();
    GameObject& chopper = aircraft_with<BellAH1GChopper>();
    GameObject& missile_jet = aircraft_with<MissileJet>();
    GameObject* cluster = nullptr;
    for (const Obj& t : gm->enemy_aircrafts)
        if (auto* j = t->get_component<Enemyjet>(); j && j->Bomb)
            if (auto* b = j->Bomb->get_component<bombcontrol>(); b && b->isClusterArtillery)
                cluster = j->Bomb.get();
    ASSERT_NE(cluster, nullptr);
    struct Row {
        const char* kind;
        GameObject* tmpl;
        bool brought_down;
    };
    const Row rows[] = {
        {"salvo missile", &salvo_missile(), true},
        {"salvo rocket", gm->enemyMissile.back().get(), true},
        {"jet", &jet(), true},
        {"nuclear bomber", &bomber, true},
        {"missile jet", &missile_jet, true},
        {"helicopter", &chopper, true},
        {"its rocket", chopper.get_component<BellAH1GChopper>()->missile.get(), true},
        {"Mi1 helicopter", &mi1, true},
        {"its missile", mi1.get_component<Mi1Chopper>()->missile.get(), true},
        {"drone", gm->shahed_drone.get(), true},
        {"bomb", jet().get_component<Enemyjet>()->Bomb.get(), true},
        {"cluster shell", cluster, true},
        {"submunition", cluster->get_component<bombcontrol>()->submunition.get(), true},
        // The missile jet's missiles and the nuclear munitions fly on.
        {"missile jet's missile", missile_jet.get_component<MissileJet>()->Emissile.get(), false},
        {"nuclear bomb", bomber.get_component<Enemyjet>()->Bomb.get(), false},
        {"multi-warhead missile", &icbm, false},
        {"warhead", icbm.get_component<NukeBomb>()->warhead.get(), false},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.kind);
        ASSERT_NE(r.tmpl, nullptr);
        const int before = kills();
        const Vec2 at{-6, 2};
        Obj boom = spawn(blast(), at);
        const Touches& touched = boom->add_component<Touches>();
        Obj attacker = spawn(*r.tmpl, at);
        const GameObject* sent = attacker.get();
        step(3);
        ASSERT_TRUE(boom);
        EXPECT_TRUE(touched.saw(sent)) << "the blast reached it";
        EXPECT_EQ(standing(attacker), !r.brought_down);
        EXPECT_EQ(kills() > before, r.brought_down);
        if (attacker) eng::destroy(*attacker);
        clear_blasts();
    }
}

TEST_F(EnemyBlasts, MissileJetsMissileFliesOnThroughABlast) {
    GameObject& tmpl = *aircraft_with<MissileJet>().get_component<MissileJet>()->Emissile;
    spawn(blast(), {-6, 2}, 1.8f);  // a jet shot down just there
    Obj missile = spawn(tmpl, {-6, 2});
    step(3);
    ASSERT_TRUE(standing(missile));
    const Vec3 was = missile->transform().position();
    step_seconds(0.5f);
    ASSERT_TRUE(standing(missile));
    EXPECT_GT((missile->transform().position() - was).length(), 0.2f) << "still flying";
    EXPECT_EQ(kills(), 0);
    EXPECT_EQ(GM::Experience, 0);
    EXPECT_TRUE(g_events.empty());
    EXPECT_EQ(weapon_log::kills(ids::tag::kEnemySmallExp), 0);
}

TEST_F(EnemyBlasts, KillByABlastCountsPaysIsAnnouncedAndBooked) {
    // A shell brings a jet down; the salvo missile behind it flies into the jet's explosion.
    const Vec2 at{-6, 2};
    Obj shell = toucher(ids::tag::kPlayerShell, at);
    Obj downed = spawn(jet(), at);
    step(2);
    ASSERT_FALSE(standing(downed));
    eng::destroy(*shell);
    step();
    ASSERT_EQ(GM::jethit, 1);
    const int xp = GM::Experience, cash = GM::Cash;
    weapon_log::clear();
    g_events.clear();

    Obj missile = spawn(salvo_missile(), at + Vec2{0, 1});
    step(3);
    EXPECT_FALSE(standing(missile));
    EXPECT_EQ(GM::missilehit, 1);
    EXPECT_EQ(GM::jethit, 1);
    EXPECT_EQ(GM::Experience - xp, 1173) << "the salvo missile's row in \"USA\"";
    EXPECT_EQ(GM::Cash - cash, 1050);
    EXPECT_EQ(g_events, std::vector<std::string>{"Missile"});
    EXPECT_EQ(weapon_log::kills(ids::tag::kEnemySmallExp), 1) << "booked to the explosion";
}

TEST_F(EnemyBlasts, KillInTheSkyStaysClearOfTheRoofsAndOneAtARoofBringsItDown) {
    // Every explosion an attacker leaves, at the scale it is given.
    GameObject& bomber = aircraft_with<Enemyjet>("Bomber");
    GameObject* napalm = nullptr;
    for (const Obj& t : gm->enemy_aircrafts)
        if (auto* j = t->get_component<Enemyjet>(); j && j->Bomb)
            if (auto* b = j->Bomb->get_component<bombcontrol>();
                b && b->explosionType == bombcontrol::ExplosionType::Napalm)
                napalm = b->missileExp.get();
    ASSERT_NE(napalm, nullptr);
    GameObject& emissile = *aircraft_with<MissileJet>().get_component<MissileJet>()->Emissile;
    GameObject& nuke = *bomber.get_component<Enemyjet>()->Bomb;
    struct Row {
        const char* left_by;
        GameObject* tmpl;
        float scale;
    } rows[] = {
        {"salvo missile", &blast(), 1},
        {"aircraft", jet().get_component<Enemyjet>()->explosionEffect.get(), 1.8f},
        {"small munition", emissile.get_component<HomingEmissile>()->explosionEffect.get(), 1},
        {"napalm bomb", napalm, 1},
        {"nuclear bomb in the air", nuke.get_component<NukeBomb>()->midAirNukeExplosion.get(), 1},
    };
    int site = 0;
    for (const Row& r : rows) {
        SCOPED_TRACE(r.left_by);
        ASSERT_NE(r.tmpl, nullptr);
        EXPECT_EQ(r.tmpl->tag(), ids::tag::kEnemySmallExp);
        auto* reach = r.tmpl->get_component<eng::CircleCollider2D>();
        ASSERT_NE(reach, nullptr);
        EXPECT_TRUE(reach->is_trigger());
        const Vec2 drawn = r.tmpl->get_component<eng::SpriteRenderer>()->size;
        EXPECT_LE(reach->radius(), 0.5f * std::min(drawn.x, drawn.y)) << "inside what is drawn";

        GM::lostInfra = 0;
        Site s = building(site, false);
        site += 2;
        spawn(*r.tmpl, {s.x, s.roof + 4}, r.scale);  // low in the sky, well below the aircraft
        step(3);
        ASSERT_TRUE(standing(s.b));
        EXPECT_FALSE(s.log->saw_tag(ids::tag::kEnemySmallExp));
        spawn(*r.tmpl, {s.x, s.roof + 0.2f}, r.scale);  // at the roof
        step(3);
        EXPECT_FALSE(standing(s.b));
        EXPECT_EQ(GM::lostInfra, 1);
        clear_blasts();
    }
}

TEST_F(EnemyBlasts, BombShotDownOverARoofTakesTheUnshieldedBuildingWithIt) {
    Site s = building(6, false);
    const Vec2 at{s.x, s.roof + 1.0f};  // the bomb itself clear of the roof
    Obj bomb = spawn(*jet().get_component<Enemyjet>()->Bomb, at);
    toucher(ids::tag::kAntimissile, at);
    step(4);
    EXPECT_FALSE(standing(bomb));
    EXPECT_EQ(GM::Bombhit, 1);
    EXPECT_FALSE(standing(s.b)) << "its explosion reached the roof";
    EXPECT_EQ(GM::lostInfra, 1);
}

TEST_F(EnemyBlasts, ShieldTakesAMissileAndItsOwnExplosion) {
    // The missile's explosion reaches the building a step after the missile.
    Site s = building(4, true);
    Obj missile = dive_at({s.x, s.roof + 2.5f}, s.x);
    ASSERT_TRUE(step_until([&] { return !standing(missile); }, 120));
    step(3);
    ASSERT_TRUE(standing(s.b));
    EXPECT_TRUE(s.log->saw_tag(ids::tag::kMissile));
    EXPECT_TRUE(s.log->saw_tag(ids::tag::kEnemySmallExp)) << "its explosion touched the building";

    // A missile and another's explosion in the same step.
    Site s2 = building(8, true);
    dive_at({s2.x, s2.roof + 0.5f}, s2.x);
    spawn(blast(), {s2.x, s2.roof});
    step(3);
    ASSERT_TRUE(standing(s2.b));
    EXPECT_TRUE(s2.log->saw_tag(ids::tag::kMissile));
    EXPECT_TRUE(s2.log->saw_tag(ids::tag::kEnemySmallExp));

    step_seconds(0.5f);
    ASSERT_TRUE(standing(s.b));
    ASSERT_TRUE(standing(s2.b));
    EXPECT_FALSE(s.b->get_component<buildings>()->shield->active_self()) << "its shrink is over";
    EXPECT_FALSE(s2.b->get_component<buildings>()->shield->active_self());
    EXPECT_EQ(GM::lostInfra, 0);

    // Now open: the next explosion brings it down.
    spawn(blast(), {s.x, s.roof});
    step(3);
    EXPECT_FALSE(standing(s.b));
    EXPECT_EQ(GM::lostInfra, 1);
}

}  // namespace
