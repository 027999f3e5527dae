// The city: building hits, shields, losses, and the placement of the 13 buildings.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "battle/city/building_spawner.h"
#include "battle/city/buildings.h"
#include "battle/city/explode_building.h"
#include "battle/director/gm.h"
#include "battle/events/event_manager.h"
#include "battle/wallet/gmaster.h"
#include "engine/core/physics2d.h"
#include "engine/core/sprite_renderer.h"
#include "engine/core/world.h"
#include "game/ids.h"
#include "harness/autoplay.h"
#include "tests/fixtures/headless.h"

namespace {

// A plain counter behind a free function, because the hub's event is given a function pointer.
// SetUp puts it back to zero, so each test counts just its own shakes.
int g_shakes = 0;
void count_shake() { ++g_shakes; }

// What a munition does on touching a building: detonate and remove itself.
class Detonator : public eng::Component {
public:
    // Requests removal of the munition alone and leaves the building untouched. A building that
    // falls to such a munition must therefore have seen the contact itself.
    void on_trigger_enter(eng::Collider2D& other) override {
        if (other.game_object().compare_tag("buildings")) eng::destroy(game_object());
    }
};

class CityTest : public testing_support::HeadlessTest {
protected:
    // Building templates copy the three effect pointers when they are made. A test that loads a
    // scene has to assign these fields again first and then make its buildings from the new
    // values.
    eng::GameObject* house_tpl = nullptr;
    eng::GameObject* explosion_tpl = nullptr;
    eng::GameObject* fire_tpl = nullptr;
    eng::GameObject* ruin_tpl = nullptr;

    void SetUp() override {
        // The base set-up has to come first, as the lines below already work through world().
        HeadlessTest::SetUp();
        GM::levelBeingPlayed = 1;
        g_shakes = 0;
        EventManager& hub = world().create("hub").add_component<EventManager>();
        hub.Building_Camera_Shake_Event.add(&count_shake);
        explosion_tpl = &world().create_template("explosion");
        fire_tpl = &world().create_template("fire");
        ruin_tpl = &world().create_template("ruin");
        ruin_tpl->set_active(false);  // kept inactive in the scene; the building wakes its ruin
        // Last on purpose: make_building_template reads explosion_tpl, fire_tpl and ruin_tpl at
        // the time of the call, so made any earlier the house would carry null effects.
        house_tpl = &make_building_template("house");
    }

    // Without a shield the template gets no child at all, and a building made from it ends up with
    // a null shield, so the first destructive hit brings it down.
    eng::GameObject& make_building_template(const std::string& name, bool with_shield = true) {
        eng::GameObject& t = world().create_template(name);
        t.set_tag("buildings");
        t.add_component<eng::BoxCollider2D>().set_size({2, 4});
        auto& b = t.add_component<buildings>();
        b.buildingExplosion = explosion_tpl;
        b.fire = fire_tpl;
        b.ruin = ruin_tpl;
        if (with_shield) {
            // The shield is handed over only by being a child of the template's transform; no
            // field is set here. The building is expected to take its first child as the shield.
            eng::GameObject& s = world().create_template("shield", &t.transform());
            s.set_active(false);  // the building switches its shield on at start
        }
        return t;
    }
    // Buildings are held by handle: a fallen one is freed at the end of its frame.
    using Obj = eng::Ref<eng::GameObject>;
    // A null tpl means the standard house. The step matters to callers: before it the building has
    // not started and its shield is still off.
    Obj spawn(eng::Vec3 at = {10, -14, 0}, eng::GameObject* tpl = nullptr) {
        Obj b = &eng::instantiate(tpl ? *tpl : *house_tpl, at, eng::Quat{});
        step();  // start: shield on
        return b;
    }
    // The shield is switched off after spawn() has stepped; done before, the building's start
    // would switch it on again. The null check covers a building without a shield child.
    Obj unshielded(eng::Vec3 at = {10, -14, 0}) {
        Obj b = spawn(at);
        if (eng::GameObject* s = b->get_component<buildings>()->shield.get()) s->set_active(false);
        return b;
    }
    // A munition away from the city, to be moved onto a building with hit().
    Obj munition(const std::string& tag, bool detonates = false) {
        // The tag doubles as the object's name. The munition waits at (-50, 50), far from the
        // sites used here, and with zero gravity it stays there until a test moves it.
        eng::GameObject& m = world().create(tag);
        m.set_tag(tag);
        m.transform().set_position(eng::Vec2{-50, 50});
        auto& rb = m.add_component<eng::Rigidbody2D>();
        rb.set_gravity_scale(0);
        m.add_component<eng::CircleCollider2D>().set_radius(0.2f);
        if (detonates) m.add_component<Detonator>();
        return &m;
    }
    // All munitions are moved before the first step, so several passed together touch the building
    // in the same physics step. Each handle must still be alive when passed in.
    void hit(const Obj& building, std::initializer_list<Obj> ms) {
        for (const Obj& m : ms) m->transform().set_position(building->transform().position());
        step(2);  // at least one fixed step
    }
    // A fresh munition each time gives a fresh contact. One without a Detonator stays resting on
    // the building afterwards, so repeated calls rely on a lasting contact being counted once. The
    // handle is returned so that the caller can look at its tag.
    Obj hit_with(const Obj& building, const std::string& tag) {
        Obj m = munition(tag);
        hit(building, {m});
        return m;
    }
    // Objects already marked for removal are skipped, since they can still be listed until the
    // frame ends. Templates share their names with the copies, so an expected count of 1 relies on
    // the walk passing templates by.
    size_t count(const std::string& name) {
        size_t n = 0;
        world().for_each_object([&](eng::GameObject& o) {
            if (o.name() == name && !o.destroy_requested()) ++n;
        });
        return n;
    }
    // A fallen building shows up in two ways: marked but not yet freed, or freed with the handle
    // turned false. Both count as not standing.
    static bool standing(const Obj& b) { return b && !b->destroy_requested(); }
};

TEST_F(CityTest, ShieldAbsorbsDestructiveHitsUntilItsShrinkEnds) {
    Obj b = spawn();
    eng::GameObject* shield = b->get_component<buildings>()->shield.get();
    ASSERT_NE(shield, nullptr) << "the first child is the shield";
    EXPECT_TRUE(shield->active_self());

    // This hit starts the shrink but costs nothing. The shield still counts as active while it
    // shrinks, which is why the bomb 0.2 s later is absorbed as well.
    hit_with(b, "missile");
    step_seconds(0.2f);
    hit_with(b, "Bomb");  // inside the 0.4 s shrink: absorbed, a new shrink starts
    EXPECT_TRUE(standing(b));
    EXPECT_TRUE(shield->active_self());
    EXPECT_LT(shield->transform().local_scale().x, 1.0f);
    // Counted from the second hit, 0.45 s outlasts a full shrink of 0.4 s.
    step_seconds(0.45f);
    EXPECT_FALSE(shield->active_self()) << "gone once its shrink completes";
    EXPECT_EQ(GM::lostInfra, 0);
    EXPECT_EQ(g_shakes, 0);

    hit_with(b, "missile");
    EXPECT_FALSE(standing(b));
    EXPECT_EQ(GM::lostInfra, 1);
    EXPECT_EQ(g_shakes, 1);
    // The house has no BankOrCapital component, so its loss is counted without raising the flag.
    EXPECT_FALSE(GM::IsProtectedBuildingHit);
}

TEST_F(CityTest, DestroyedBuildingLeavesExplosionFireAndRuin) {
    Obj b = unshielded({7, -14.5f, 0});
    // A tilt of 10 degrees makes the copied rotation visible; with an upright building an effect
    // that ignored the rotation would pass too.
    b->transform().set_rotation(eng::Quat::euler(0, 0, 10));
    hit_with(b, "EnemySmallExp");
    ASSERT_EQ(count("explosion"), 1u);
    ASSERT_EQ(count("fire"), 1u);
    ASSERT_EQ(count("ruin"), 1u);
    eng::GameObject* exp = world().find("explosion");
    eng::GameObject* fire = world().find("fire");
    eng::GameObject* ruin = world().find("ruin");
    ASSERT_TRUE(exp && fire && ruin) << "the ruin is woken";
    // The test world has no scene name: the default ground.
    EXPECT_EQ(exp->transform().position(), (eng::Vec3{7, -17.1f, 0}));
    // All three take x = 7 from the building, but only the ruin keeps its y of -14.5. The
    // explosion sits on the ground at -17.1 and the fire 0.58 above that.
    EXPECT_EQ(fire->transform().position(), (eng::Vec3{7, -16.52f, 0}));
    EXPECT_EQ(ruin->transform().position(), (eng::Vec3{7, -14.5f, 0}));
    EXPECT_NEAR(ruin->transform().rotation().z_degrees(), 10, 1e-3);
    EXPECT_NEAR(exp->transform().rotation().z_degrees(), 10, 1e-3);
}

TEST_F(CityTest, GroundHeightOfTheExplosionFollowsTheScene) {
    const std::pair<const char*, float> cases[] = {
        {"USA", -16.99f}, {"Russia", -17.3f}, {"Israel", -17.2f}, {"China", -17.1f},
        {"Rage", -17.1f}, {"", -17.1f},
    };
    // "Rage" and the empty name both give -17.1, the value used when a scene has no height of its
    // own.
    for (auto [scene, y] : cases) EXPECT_EQ(buildings::ground_y_for_scene(scene), y) << scene;

    // Through a loaded scene's name.
    world().scenes().add(95, "Russia", [](eng::World&) {});
    // The scene's builder creates nothing, so the hub, the effects and the house are made again
    // below in the order SetUp uses, with the house last because it copies the effect pointers.
    ASSERT_TRUE(load_scene(95));
    EventManager& hub = world().create("hub").add_component<EventManager>();
    hub.Building_Camera_Shake_Event.add(&count_shake);
    explosion_tpl = &world().create_template("explosion");
    fire_tpl = &world().create_template("fire");
    ruin_tpl = &world().create_template("ruin");
    house_tpl = &make_building_template("house");
    Obj b = unshielded({3, -14, 0});
    hit_with(b, "missile");
    eng::GameObject* exp = world().find("explosion");
    ASSERT_NE(exp, nullptr);
    EXPECT_FLOAT_EQ(exp->transform().position().y, -17.3f);
}

TEST_F(CityTest, OnlyDestructiveTagsBringAnUnshieldedBuildingDown) {
    // EnemyBullet and ClusterSubmunition are listed as harmless because each row hits a new
    // building just once, well short of the five small hits that bring one down.
    const std::pair<const char*, bool> cases[] = {
        {"missile", true},       {"NukeExplosion", true}, {"Bomb", true},
        {"EnemySmallExp", true}, {"Player_Shell", false}, {"Antimissile", false},
        {"SmallExp", false},     {"jet", false},          {"Ground", false},
        {"ICBM", false},         {"Flare", false},        {"EnemyBullet", false},
        {"ClusterSubmunition", false},
    };
    for (auto [tag, destroys] : cases) {
        // Reset per row, so the expected 1 or 0 is the loss of this row and not a running total.
        GM::lostInfra = 0;
        Obj b = unshielded();
        Obj m = hit_with(b, tag);
        EXPECT_EQ(!standing(b), destroys) << tag;
        EXPECT_EQ(GM::lostInfra, destroys ? 1 : 0) << tag;
        EXPECT_FALSE(m->destroy_requested()) << "the building leaves the hitter to itself: " << tag;
        // Both are cleared away, with a step to carry it out, because the next row spawns at the
        // same (10, -14) and would otherwise start with the old hitter on top of it.
        world().destroy(b.get());
        world().destroy(m.get());
        step();
    }
}

TEST_F(CityTest, FifthSmallHitCountsAsAMissile) {
    // Unshielded: four bullets leave it standing, the fifth (a submunition here) destroys it.
    Obj b = unshielded();
    // The tags alternate, bullet, submunition, bullet, submunition, to show that both kinds feed
    // one shared count, which stands at 4 after the loop.
    for (int i = 0; i < 4; ++i) {
        Obj m = hit_with(b, i % 2 ? "ClusterSubmunition" : "EnemyBullet");
        EXPECT_TRUE(standing(b)) << "small hit " << i + 1;
        EXPECT_FALSE(m->compare_tag("missile"));
    }
    EXPECT_EQ(b->get_component<buildings>()->bullet_hit_count, 4);
    Obj fifth = hit_with(b, "ClusterSubmunition");
    // The building changes the tag on the hitter itself, so the change can be read from the
    // munition's own handle after the hit.
    EXPECT_TRUE(fifth->compare_tag("missile")) << "re-tagged by the building";
    EXPECT_FALSE(standing(b));
    EXPECT_EQ(GM::lostInfra, 1);

    // Shielded: the fifth is absorbed, and every later small hit is destructive too.
    Obj s = spawn({30, -14, 0});
    // Four hits only raise the count. The fifth becomes a missile, and the shield takes it and
    // starts to shrink, so the building stands.
    for (int i = 0; i < 5; ++i) hit_with(s, "EnemyBullet");
    EXPECT_TRUE(standing(s));
    // Longer than the 0.4 s shrink, so the next hit meets no shield.
    step_seconds(0.5f);
    EXPECT_FALSE(s->get_component<buildings>()->shield->active_self());
    // The count is not started again after the fifth hit: number six is re-tagged too and destroys
    // the building, where a fresh count would have needed five more.
    Obj sixth = hit_with(s, "EnemyBullet");
    EXPECT_TRUE(sixth->compare_tag("missile"));
    EXPECT_FALSE(standing(s));
    EXPECT_EQ(GM::lostInfra, 2);
}

TEST_F(CityTest, TwoHitsInOneStepLoseOneBuilding) {
    Obj b = unshielded();
    Obj m1 = munition("missile");
    Obj m2 = munition("Bomb");
    Obj m3 = munition("NukeExplosion");
    // A struck building lives on until its frame ends, so further contacts can still reach it.
    // Loss, shake, ruin and explosion must each happen once, not three times.
    hit(b, {m1, m2, m3});
    EXPECT_FALSE(standing(b));
    EXPECT_EQ(GM::lostInfra, 1);
    EXPECT_EQ(g_shakes, 1);
    EXPECT_EQ(count("ruin"), 1u);
    EXPECT_EQ(count("explosion"), 1u);
}

TEST_F(CityTest, MunitionThatDetonatesOnTheBuildingStillDestroysIt) {
    // Munitions remove themselves on touching a building; the building must still see the hit,
    // whichever of the two the engine handles first.
    Obj early = munition("missile", true);  // collider made before the building's
    Obj b = unshielded();
    Obj late = munition("missile", true);
    hit(b, {early});
    // The handle is tested first because the munition may already be freed by now; reading
    // destroy_requested() through an empty handle has to be avoided.
    EXPECT_TRUE(!early || early->destroy_requested()) << "it detonated";
    EXPECT_FALSE(standing(b)) << "hitter with the lower collider index";
    Obj b2 = unshielded({40, -14, 0});
    hit(b2, {late});
    EXPECT_FALSE(standing(b2)) << "hitter with the higher collider index";
    EXPECT_EQ(GM::lostInfra, 2);
}

TEST_F(CityTest, ProtectedBuildingSetsTheFlag) {
    eng::GameObject& capital = make_building_template("capital", false);
    // This component alone makes a building protected; the name "capital" plays no part.
    capital.add_component<BankOrCapital>();
    Obj ordinary = spawn({0, -14, 0});
    Obj prot = spawn({20, -14, 0}, &capital);
    ordinary->get_component<buildings>()->shield->set_active(false);
    // The ordinary building goes first. The flag is not cleared in between, so after the protected
    // one had fallen it could no longer show that an ordinary loss leaves it alone.
    hit_with(ordinary, "missile");
    EXPECT_FALSE(GM::IsProtectedBuildingHit);
    EXPECT_EQ(GM::lostInfra, 1);
    EXPECT_EQ(prot->get_component<buildings>()->shield.get(), nullptr) << "no child, no shield";
    hit_with(prot, "Bomb");
    EXPECT_TRUE(GM::IsProtectedBuildingHit);
    EXPECT_EQ(GM::lostInfra, 2);
}

TEST_F(CityTest, BuildingWithMissingTemplatesStillFalls) {
    eng::GameObject& bare = make_building_template("bare", false);
    // The template helper has already filled in the three effects, so they are cleared here,
    // before any copy is spawned from the template.
    auto* comp = bare.get_component<buildings>();
    comp->buildingExplosion = comp->fire = comp->ruin = nullptr;
    Obj b = spawn({0, -14, 0}, &bare);
    world().destroy(EventManager::Instance->game_object());  // no hub: no shake, no crash
    // Destruction is only requested above; the hub is gone, and Instance reads false, once this
    // step has run.
    step();
    ASSERT_FALSE(EventManager::Instance);
    hit_with(b, "missile");
    EXPECT_FALSE(standing(b));
    EXPECT_EQ(GM::lostInfra, 1);
    EXPECT_EQ(g_shakes, 0);
}

// --- placement ---

// The city is placed inside a battle scene's creation, as the scene builder does.
class SpawnerTest : public CityTest {
protected:
    // The field order is the order of the braced list in load_battle, so the two must change
    // together. The pointers belong to the latest scene loaded.
    struct Kinds {
        eng::GameObject *normal, *fifth, *winter, *capital, *bank, *oil, *rage_a, *rage_b;
    } k{};
    std::vector<eng::Vec3> sites;
    // Starts at -1, which no count can equal, so a test that forgets to load a battle does not
    // pass by chance.
    int buildings_seen_at_creation = -1;

    void SetUp() override {
        CityTest::SetUp();
        // The x values run from -24 to 24 in steps of 4. They rise with the index, so the
        // left-to-right order of city() is also the site order.
        for (int i = 0; i < 13; ++i) sites.push_back({-24.0f + 4.0f * float(i), -14, 0});
    }
    // Builds the battle scene with the given spawner wiring and loads it.
    void load_battle(const std::string& scene_name, int building_kinds = 3, int site_count = 13,
                     bool rage_kinds = true) {
        // The builder runs inside load_scene, not here, hence the copied parameters. Tests call
        // this repeatedly with other wiring, so they rely on a new registration of 96 replacing
        // the one before.
        world().scenes().add(96, scene_name, [this, building_kinds, site_count,
                                              rage_kinds](eng::World& w) {
            auto tpl = [&](const char* name, bool prot) {
                eng::GameObject& t = make_building_template(name);
                if (prot) t.add_component<BankOrCapital>();
                return &t;
            };
            // The effects come from the scene's own world and must exist before the first tpl()
            // call, which copies them into each kind.
            explosion_tpl = &w.create_template("explosion");
            fire_tpl = &w.create_template("fire");
            ruin_tpl = &w.create_template("ruin");
            k = {tpl("normal", false), tpl("fifth", false),  tpl("winter", false),
                 tpl("capital", true), tpl("bank", true),    tpl("oil", true),
                 tpl("rage_a", false), tpl("rage_b", false)};
            auto& sp = w.create("BuildingSpawner").add_component<BuildingSpawner>();
            // The position in this list is what tells the kinds apart: 0 normal, 1 fifth level, 2
            // winter. Passing building_kinds = 2 therefore drops just the winter entry.
            eng::GameObject* kinds[] = {k.normal, k.fifth, k.winter};
            for (int i = 0; i < building_kinds; ++i) sp.building.push_back(kinds[i]);
            sp.capital = k.capital;
            sp.bank = k.bank;
            sp.oil_rig = k.oil;
            if (rage_kinds) sp.rage_buildings = {k.rage_a, k.rage_b};
            // site_count may be 0 to 13; a larger one would run past the end of sites.
            sp.spawnPosition.assign(sites.begin(), sites.begin() + site_count);
        });
        ASSERT_TRUE(load_scene(96));
        // Taken before any step, so buildings placed only at the spawner's start would not be
        // counted.
        buildings_seen_at_creation = int(world().find_all_with_tag("buildings").size());
    }
    // Names of the placed buildings, left to right.
    std::vector<std::string> city() {
        std::vector<eng::GameObject*> found = world().find_all_with_tag("buildings");
        // The search result has no promised order. The sites all differ in x, so sorting by it
        // gives one definite order.
        std::sort(found.begin(), found.end(), [](auto* a, auto* b) {
            return a->transform().position().x < b->transform().position().x;
        });
        std::vector<std::string> names;
        for (auto* o : found) names.push_back(o->name());
        return names;
    }
    static std::vector<std::string> all(const std::string& n) { return std::vector(13, n); }
};

TEST_F(SpawnerTest, LevelKindByWinterAndEveryFifthLevel) {
    struct Case {
        bool winter;
        int level;
        const char* kind;
    } cases[] = {
        {false, 1, "normal"}, {false, 4, "normal"}, {false, 5, "fifth"}, {false, 10, "fifth"},
        {false, 15, "fifth"}, {false, 11, "normal"}, {true, 3, "winter"}, {true, 10, "winter"},
    };
    // The rows pin down the priority: level 10 gives "fifth" in summer but "winter" in winter, and
    // level 11 returns to "normal", so the fifth kind lasts for a single level.
    for (const Case& c : cases) {
        Gmaster::isWinter = c.winter;
        GM::levelBeingPlayed = c.level;
        load_battle("USA");
        EXPECT_EQ(buildings_seen_at_creation, 13) << "placed while the scene is created";
        EXPECT_EQ(city(), all(c.kind)) << "winter " << c.winter << " level " << c.level;
    }
    // Sites and pose: each at its position, unrotated, active.
    std::vector<eng::GameObject*> found = world().find_all_with_tag("buildings");
    // Checks the last battle loaded, the winter one at level 10. Exact comparison works because
    // the positions should be plain copies of the sites.
    for (auto* o : found) {
        EXPECT_TRUE(o->active_in_hierarchy());
        EXPECT_EQ(o->transform().rotation(), eng::Quat{});
        EXPECT_NE(std::find(sites.begin(), sites.end(), o->transform().position()), sites.end());
    }
}

TEST_F(SpawnerTest, RageBattleHasOneProtectedBuildingOfItsVariant) {
    struct Case {
        bool capital, bank, oil;
        const char* protected_kind;
    } cases[] = {
        {true, false, false, "capital"}, {false, true, false, "bank"},
        {false, false, true, "oil"},     {true, true, true, "capital"},  // first flag wins
        {false, true, true, "bank"},
    };
    std::map<int, int> sites_used;
    std::map<std::string, int> kinds_used;
    // Six rounds of five cases give 30 battles, enough to judge the random draws after the loop.
    for (int round = 0; round < 6; ++round)
        for (const Case& c : cases) {
            // All three flags are written for each battle, because they are static and would
            // otherwise carry over from the previous case.
            GM::IsCapitalRageMode = c.capital;
            GM::IsBankRageMode = c.bank;
            GM::IsOilRigRageMode = c.oil;
            // Level 25 is a multiple of five and winter is on, so a "fifth" or "winter" building
            // would appear if Rage followed the ordinary rules.
            GM::levelBeingPlayed = 25;
            Gmaster::isWinter = true;  // Rage ignores the winter look
            load_battle("Rage");
            std::vector<std::string> names = city();
            ASSERT_EQ(names.size(), 13u);
            int prot = 0, at = -1;
            // The comma keeps both updates under the if. The index in at is used only after prot
            // has been confirmed to be 1.
            for (int i = 0; i < 13; ++i)
                if (names[size_t(i)] == c.protected_kind) ++prot, at = i;
            ASSERT_EQ(prot, 1);
            ++sites_used[at];
            // Takes the leftmost ordinary building: site 0, or site 1 when the protected one
            // stands on site 0.
            std::string ordinary = names[at == 0 ? 1 : 0];
            EXPECT_TRUE(ordinary == "rage_a" || ordinary == "rage_b") << ordinary;
            ++kinds_used[ordinary];
            for (int i = 0; i < 13; ++i)
                if (i != at) {
                    EXPECT_EQ(names[size_t(i)], ordinary) << "all twelve of one kind";
                }
            // Counts by component instead of by name, so an ordinary building that wrongly carried
            // the protection mark would be noticed.
            int marked = 0;
            for (auto* o : world().find_all_with_tag("buildings"))
                if (o->get_component<BankOrCapital>()) ++marked;
            EXPECT_EQ(marked, 1);
        }
    // Even draws would touch about 12 of the 13 sites in 30 battles, while a fixed site would give
    // 1, so 8 leaves ample room for chance.
    EXPECT_GE(sites_used.size(), 8u) << "the protected site is drawn";
    EXPECT_EQ(kinds_used.size(), 2u) << "the ordinary kind is drawn";

    // Its fall sets the director's flag.
    GM::IsProtectedBuildingHit = false;
    GM::lostInfra = 0;
    GM::IsCapitalRageMode = true;
    GM::IsBankRageMode = GM::IsOilRigRageMode = false;
    load_battle("Rage");
    // Lets the buildings start. Their shields come on here, so switching one off earlier would be
    // undone.
    step();
    eng::GameObject* prot = nullptr;
    for (auto* o : world().find_all_with_tag("buildings"))
        if (o->get_component<BankOrCapital>()) prot = o;
    ASSERT_NE(prot, nullptr);
    prot->get_component<buildings>()->shield->set_active(false);
    // Sites are 4 apart and a building is 2 wide, so the missile touches this one alone and the
    // loss is exactly 1.
    hit_with(prot, "missile");
    EXPECT_TRUE(GM::IsProtectedBuildingHit);
    EXPECT_EQ(GM::lostInfra, 1);
}

TEST_F(SpawnerTest, ShortWiringPlacesWhatItCan) {
    Gmaster::isWinter = true;
    // Nothing is placed when the wanted kind is absent; the spawner does not fall back to the
    // normal one.
    load_battle("USA", 2);  // no winter template
    EXPECT_TRUE(city().empty());
    Gmaster::isWinter = false;
    GM::levelBeingPlayed = 2;
    load_battle("USA", 3, 5);  // five sites only
    EXPECT_EQ(city(), std::vector<std::string>(5, "normal"));
    // "oil" is expected only if the capital and bank flags are off, since both come before it in
    // the order of choice.
    GM::IsOilRigRageMode = true;
    load_battle("Rage", 3, 13, false);  // no ordinary Rage kinds: only the protected one
    EXPECT_EQ(city(), std::vector<std::string>{"oil"});
    // With no sites even the protected building is left out.
    load_battle("Rage", 3, 0);
    EXPECT_TRUE(city().empty());
}

// --- debris: a fallen building of a battle scene breaks its own picture apart ---

class DebrisTest : public CityTest {
protected:
    std::vector<eng::GameObject*> fragments() {
        std::vector<eng::GameObject*> out;
        world().for_each_object([&](eng::GameObject& o) {
            if (o.name() == "Fragment" && !o.destroy_requested()) out.push_back(&o);
        });
        return out;
    }
    // Half the cross product of two edges, made positive because the corners may run either way
    // round. In these units the whole picture has area 1: corners (0,0), (1,0), (0,1) give 0.5,
    // half the picture.
    static float area(const eng::SpriteRenderer& r) {
        const eng::Vec2* p = r.region();
        return 0.5f * std::fabs((p[1].x - p[0].x) * (p[2].y - p[0].y) -
                                (p[2].x - p[0].x) * (p[1].y - p[0].y));
    }
};

TEST_F(DebrisTest, EveryBuildingKindShattersItsOwnPictureOutwardAndFadesAway) {
    mark_tutorials_shown();  // the battle runs from its first frame
    ASSERT_TRUE(load_scene(ids::scene::kUsa));
    auto* spawner = world().find_object_of_type<BuildingSpawner>();
    ASSERT_NE(spawner, nullptr);
    std::vector<eng::GameObject*> kinds;
    for (auto& t : spawner->building) kinds.push_back(t.get());
    for (auto& t : spawner->rage_buildings) kinds.push_back(t.get());
    for (auto* t : {spawner->capital.get(), spawner->bank.get(), spawner->oil_rig.get()})
        kinds.push_back(t);
    // Three of these are the single protected kinds, so the two lists must supply the other six.
    ASSERT_EQ(kinds.size(), 9u);

    for (size_t i = 0; i < kinds.size(); ++i) {
        ASSERT_NE(kinds[i], nullptr);
        const eng::GameObject& kind = *kinds[i];
        SCOPED_TRACE(kind.name());
        const auto& look = *kind.get_component<eng::SpriteRenderer>();
        // Over the city, one site at a time, well before the first salvo.
        const eng::Vec3 base{-32.0f + 8.0f * float(i), 0, 0};
        Obj b = spawn(base, kinds[i]);
        b->get_component<buildings>()->shield->set_active(false);
        Obj m = munition("missile");
        // hit() would put the missile at the building's own position; this aims two units higher.
        m->transform().set_position(eng::Vec2{base.x, base.y + 2});  // into its body
        step(4);  // the hit, then a physics step after the blast
        ASSERT_FALSE(standing(b));
        world().destroy(m.get());

        std::vector<eng::GameObject*> frags = fragments();
        ASSERT_GE(frags.size(), 12u);
        float whole = 0, rise = 0;
        for (eng::GameObject* f : frags) {
            const auto* r = f->get_component<eng::SpriteRenderer>();
            ASSERT_NE(r, nullptr);
            EXPECT_EQ(r->sprite(), look.sprite()) << "drawn with the fallen building's picture";
            EXPECT_EQ(r->size, look.size);
            ASSERT_EQ(r->region_count(), 3);
            whole += area(*r);
            // Thrown away from where the building stood.
            eng::Vec2 v = f->get_component<eng::Rigidbody2D>()->velocity();
            float dx = f->transform().position().x - base.x;
            // The product is positive when speed and offset point the same way. Pieces within 0.2
            // of the middle are skipped, as their side says little.
            if (std::fabs(dx) > 0.2f) EXPECT_GT(v.x * dx, 0) << "outward";
            // Only the sum is checked, so single pieces may head downwards as long as the burst as
            // a whole rises.
            rise += v.y;
        }
        // Each piece is a triangle of the picture; a lost one would bring the sum below 1 and a
        // doubled one above it.
        EXPECT_NEAR(whole, 1, 1e-3f) << "together they are the whole picture";
        EXPECT_GT(rise, 0) << "up from its base";

        // The ruin that carries the debris stays; its picture is hidden.
        eng::GameObject* debris = world().find("Debris");
        ASSERT_NE(debris, nullptr);
        EXPECT_TRUE(debris->get_component<ExplodeBuilding>()->_explodable);
        EXPECT_FALSE(debris->get_component<eng::SpriteRenderer>()->enabled());

        // The last kind is left in place, because the fade check after the loop needs its
        // fragments and its debris.
        if (i + 1 < kinds.size()) {  // clear the way for the next kind
            for (eng::GameObject* f : frags) world().destroy(f);
            // Removes the parent, which takes the debris with it. The next round looks "Debris" up
            // by name and must not find this one.
            world().destroy(debris->transform().parent()->game_object());
            step();
        }
    }
    // Only the fragments are meant to go; the object that carried them has to outlive the fade.
    step_seconds(2.3f);
    EXPECT_TRUE(fragments().empty()) << "gone after their fade";
    EXPECT_NE(world().find("Debris"), nullptr);
}

}  // namespace
