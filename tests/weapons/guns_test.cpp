// The seven guns in a small battle-like scene built by the game's own gun builder: placement and
// facing, the first magazine and stock, rounds that leave toward the touched point, the firing
// windows, the held guns' rate, the tap guns' pairs and single shells, the reload forms, bought
// rounds, and the repairs of old stored statistics.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <string_view>
#include <vector>

#include "battle/hud/ammo_bar.h"
#include "battle/hud/buy_ammo.h"
#include "battle/scenery/defense_weapon_spawner.h"
#include "engine/base/random.h"
#include "engine/core/animator.h"
#include "engine/core/audio_source.h"
#include "engine/core/camera.h"
#include "engine/core/particles.h"
#include "engine/core/physics2d.h"
#include "engine/core/time.h"
#include "engine/core/world.h"
#include "engine/prefs/pref_store.h"
#include "scenes/templates/weapon_arsenal.h"
#include "scenes/templates/weapon_kit.h"
#include "tests/fixtures/headless.h"
#include "weapons/frame/weapon_log.h"
#include "weapons/guns/flak88_gun.h"
#include "weapons/guns/gepard.h"
#include "weapons/guns/m163_vulcan.h"
#include "weapons/guns/m19.h"
#include "weapons/guns/shilka.h"
#include "weapons/guns/skyranger35.h"

namespace {

using eng::GameObject;
using eng::Vec2;

constexpr int kGunScene = 921;

struct GunCase {
    std::string_view id;
    bool held;
    float magazine;
    float stock_stat;  // the default stock statistic
    float turn_time;
};

constexpr GunCase kGuns[] = {
    {"Flak88Gun", false, 1, 40, 0.5f},      {"M19", false, 10, 50, 0.5f},
    {"Shilka", true, 10, 100, 0.5f},        {"Indian_Shilka", true, 50, 150, 0.5f},
    {"Gepard", true, 60, 120, 0.3f},        {"M163_Vulcan", true, 200, 1200, 0.3f},
    {"Skyranger35", true, 160, 160, 0.3f},
};

class Guns : public testing_support::HeadlessTest {
protected:
    void SetUp() override {
        HeadlessTest::SetUp();
        world().scenes().add(kGunScene, "USA", [](eng::World& w) {
            GameObject& cam = w.create("Main Camera");
            cam.set_tag("MainCamera");
            auto& c = cam.add_component<eng::Camera>();
            c.orthographic_size = 20;  // 80 x 40, as in a battle
            c.aspect = 2;
            GameObject& voice = w.create("CommandVoiceOver");
            voice.set_tag("CommandVoiceOver");
            voice.add_component<eng::AudioSource>(scenes::kVoiceClip).play_on_awake = false;
            const scenes::WeaponKit kit = scenes::build_weapon_kit(w);
            auto& spawner = w.create("Spawner").add_component<DefenseWeaponSpawner>();
            scenes::build_guns(w, kit, spawner);
        });
    }
    void TearDown() override {
        eng::Time::set_time_scale(1);
        HeadlessTest::TearDown();
    }

    // The gun standing at the wanted defence position (the draw is retried with other seeds),
    // after its first frame.
    template <class G = GunBody>
    G& load(std::string_view id, int position = 0) {
        for (uint64_t s = 1; s < 64; ++s) {
            eng::game_random().seed(s);
            eng::prefs().set_string("equiped_Weapon", id);
            EXPECT_TRUE(load_scene(kGunScene));
            auto* spawner = world().find_object_of_type<DefenseWeaponSpawner>();
            GameObject* o = spawner->weapon_field(id)->get();
            const bool at0 = o->transform().position().x < 0;
            if (at0 != (position == 0)) continue;
            step();
            return *o->get_component<G>();
        }
        ADD_FAILURE() << "no seed stood the gun at " << position;
        std::abort();
    }

    Vec2 px(Vec2 world_point) { return world().main_camera()->world_to_screen(world_point); }
    // A point in front of the gun, toward the city, at a bearing of `up` degrees over the horizon.
    Vec2 ahead(const GunBody& g, float up, float dist = 16) {
        const eng::Vec3 p = g.transform().position();
        const float toward = p.x < 0 ? 1.0f : -1.0f;
        const float r = up * 3.14159265f / 180;
        return {p.x + toward * dist * std::cos(r), -14.0f + dist * std::sin(r)};
    }
    std::vector<GameObject*> rounds() { return world().find_all_with_tag("Player_Shell"); }
    bool voice_playing() {
        GameObject* v = world().find("CommandVoiceOver");
        return v && v->get_component<eng::AudioSource>()->is_playing();
    }
    // One trigger of the gun at the point: a tap, or a press held until released.
    void trigger_at(const GunCase& c, Vec2 at) {
        if (c.held) press(px(at));
        else tap(px(at));
        step();
        if (c.held) {
            release();
            step();
        }
    }
};

// --- the firing windows (both bounds exclusive) ---

TEST(GunWindows, BoundsByFacing) {
    struct Case {
        const char* gun;
        FiringWindow w;
        float d;
        bool mirrored;
        bool inside;
    };
    const FiringWindow wide = M163Vulcan::kRow.window, narrow = Shilka::kRow.window,
                       flak = Flak88Gun::kRow.window;
    const Case cases[] = {
        {"Vulcan", wide, 90, true, false},       {"Vulcan", wide, 89.9f, true, true},
        {"Vulcan", wide, -10, true, false},      {"Vulcan", wide, -9.9f, true, true},
        {"Vulcan", wide, 90, false, false},      {"Vulcan", wide, 90.1f, false, true},
        {"Vulcan", wide, 180, false, false},     {"Vulcan", wide, 179.9f, false, true},
        {"Vulcan", wide, -5, false, false},      {"Vulcan", wide, -179.9f, false, false},
        {"Shilka", narrow, -3, true, false},     {"Shilka", narrow, -2.9f, true, true},
        {"Shilka", narrow, 86, true, false},     {"Shilka", narrow, 85.9f, true, true},
        {"Shilka", narrow, 94, false, false},    {"Shilka", narrow, 94.1f, false, true},
        {"Flak", flak, 96, true, false},         {"Flak", flak, 95.9f, true, true},
        {"Flak", flak, -3, true, false},         {"Flak", flak, 86, false, false},
        {"Flak", flak, 86.1f, false, true},      {"Flak", flak, 180, false, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(GunBody::inside(c.w, c.d, c.mirrored), c.inside)
            << c.gun << " d=" << c.d << (c.mirrored ? " mirrored" : " normal");
    for (const GunRow& r : {Gepard::kRow, Skyranger35::kRow})
        EXPECT_TRUE(r.window.below == wide.below && r.window.mirrored_top == wide.mirrored_top);
    for (const GunRow& r : {IndianShilka::kRow, M19::kRow})
        EXPECT_TRUE(r.window.below == narrow.below && r.window.normal_top == narrow.normal_top);
    // Exactly up and exactly left are the bounds' own values.
    EXPECT_FLOAT_EQ(GunBody::bearing({0, 5}), 90);
    EXPECT_FLOAT_EQ(GunBody::bearing({-5, 0}), 180);
}

// --- every gun at both positions ---

TEST_F(Guns, StandsLoadsAndSendsItsRoundsAtTheTouch) {
    int fired = 0;
    for (const GunCase& c : kGuns) {
        for (int position : {0, 1}) {
            SCOPED_TRACE(std::string(c.id) + " at " + std::to_string(position));
            AmmoBar::currentAmmo = AmmoBar::maxAmmo = AmmoBar::ammoTotal = 0;
            GunBody& g = load(c.id, position);
            const eng::Vec3 p = g.transform().position();
            EXPECT_FLOAT_EQ(p.x, position == 0 ? -scenes::kDefencePosX : scenes::kDefencePosX);
            EXPECT_FLOAT_EQ(p.y, scenes::kWeaponGroundY);
            EXPECT_EQ(g.mirrored(), position == 0);
            EXPECT_FLOAT_EQ(AmmoBar::currentAmmo, c.magazine);
            EXPECT_FLOAT_EQ(AmmoBar::maxAmmo, c.magazine);
            EXPECT_FLOAT_EQ(g.ammoTotal, 2 * c.stock_stat);
            EXPECT_FLOAT_EQ(AmmoBar::ammoTotal, 2 * c.stock_stat);

            // High and low in the window: the round leaves toward the point, fast but carried.
            for (float up : {20.0f, 60.0f}) {
                const Vec2 at = ahead(g, up);
                trigger_at(c, at);
                ASSERT_TRUE(step_until([&] { return !rounds().empty(); }, 60));
                step(2);  // in flight
                GameObject* r = rounds().front();
                const Vec2 v = r->get_component<eng::Rigidbody2D>()->velocity();
                const float speed = std::sqrt(v.x * v.x + v.y * v.y);
                EXPECT_GT(speed, 40) << up;
                EXPECT_LT(speed, 95) << up;
                const Vec2 to = at - r->transform().position().xy();
                const float off = std::fabs(GunBody::bearing(v) - GunBody::bearing(to));
                EXPECT_LT(off, 6.0f) << "round off its aim by " << off << " deg at " << up;
                for (GameObject* o : rounds()) eng::destroy(*o);
                ++fired;
                step_seconds(2.5f);  // the reload of the tap guns
            }
        }
    }
    EXPECT_EQ(fired, 28);
}

TEST_F(Guns, AmmoMultiplierQuadruplesOneBattleAndRepairsFixOldStoredValues) {
    eng::prefs().set_int("Ammo_Multiplier", 2);
    eng::prefs().set_float("M163_Vulcan_maxAmmo", 900);
    load("M163_Vulcan");
    EXPECT_FLOAT_EQ(AmmoBar::ammoTotal, 3600);
    EXPECT_EQ(eng::prefs().get_int("Ammo_Multiplier", 0), 1);
    EXPECT_EQ(eng::prefs().get_string("doubleAmmoState", ""), "DoubleAmmoUsed");
    load("M163_Vulcan");
    EXPECT_FLOAT_EQ(AmmoBar::ammoTotal, 1800);

    struct Repair {
        const char* key;
        float stored;  // NaN: absent
        float reads;
        float stored_after;  // NaN: still absent
    };
    const float absent = std::nanf("");
    // An absent key stays absent, so those cases come first (a profile never forgets a key).
    const Repair repairs[] = {
        {"Gepard_maxAmmo", absent, 120, absent}, {"Gepard_maxAmmo", 140, 300, 300},
        {"Gepard_maxAmmo", 180, 180, 180},       {"Gepard_maxAmmo", 300, 300, 300},
        {"Shilka_precision", absent, 5.5f, absent}, {"Shilka_precision", 0.5f, 2.5f, 2.5f},
        {"Shilka_precision", 3.5f, 3.5f, 3.5f},
    };
    for (const Repair& r : repairs) {
        SCOPED_TRACE(std::string(r.key) + " " + std::to_string(r.stored));
        if (!std::isnan(r.stored)) eng::prefs().set_float(r.key, r.stored);
        if (std::string_view(r.key) == "Gepard_maxAmmo") {
            EXPECT_FLOAT_EQ(load<Gepard>("Gepard").maxAmmo, r.reads);
        } else {
            EXPECT_FLOAT_EQ(load<Shilka>("Shilka").precision, r.reads);
        }
        if (std::isnan(r.stored_after)) EXPECT_FALSE(eng::prefs().has_key(r.key));
        else EXPECT_FLOAT_EQ(eng::prefs().get_float(r.key, -1), r.stored_after);
    }
}

// --- the held guns ---

TEST_F(Guns, HeldGunFiresInTheFirstFrameThenEveryRateRoundedUpPlusOneFrame) {
    auto& g = load<M163Vulcan>("M163_Vulcan");
    g.fire_rate = 0.09f;  // 5.4 frames: a round every 7 frames
    const Vec2 at = ahead(g, 45);
    press(px(at));
    std::vector<int> counted;
    for (int f = 1; f <= 16; ++f) {
        const float before = AmmoBar::currentAmmo;
        step();
        if (AmmoBar::currentAmmo < before) counted.push_back(f);
    }
    EXPECT_EQ(counted, (std::vector<int>{1, 8, 15}));
    EXPECT_TRUE(rounds().empty());  // each round leaves one turn (0.3 s) after its count

    // Lifted: the rounds counted still leave; the timer runs out meanwhile, and the next touch
    // fires in its first frame.
    release();
    step(20);
    EXPECT_EQ(rounds().size(), 3u);
    EXPECT_EQ(weapon_log::shots("M163_Vulcan"), 3);
    const float before = AmmoBar::currentAmmo;
    press(px(at));
    step();
    EXPECT_FLOAT_EQ(AmmoBar::currentAmmo, before - 1);
    release();
    step();

    // Outside the window (behind the gun, and below the horizon): the barrel's target angle is
    // still written, nothing is counted.
    for (Vec2 off : {Vec2{-60, 0}, Vec2{14, -19.5f}}) {
        const float held = AmmoBar::currentAmmo;
        const eng::Vec3 p = g.transform().position();
        press(px({p.x + off.x, p.y + 2.15f + off.y}));
        step(10);
        release();
        step();
        EXPECT_FLOAT_EQ(AmmoBar::currentAmmo, held);
        EXPECT_FLOAT_EQ(g.angle, GunBody::barrel_angle(GunBody::bearing(g.direction), true));
    }
}

TEST_F(Guns, TwinMuzzlesTakeTurnsFromTheFirst) {
    auto& g = load<Shilka>("Shilka");
    press(px(ahead(g, 45)));
    step();
    ASSERT_TRUE(step_until([&] { return g.flame1->is_playing(); }, 40));
    EXPECT_FALSE(g.flame2->is_playing());
    ASSERT_TRUE(step_until([&] { return g.flame2->is_playing(); }, 40));
    release();
}

TEST_F(Guns, LastRoundReloadsOneTurnPlusReloadTimeLaterAndStockMayEndNegative) {
    auto& g = load<Gepard>("Gepard");
    AmmoBar::currentAmmo = 1;
    g.ammoTotal = 40;  // less than a magazine
    const Vec2 at = ahead(g, 45);
    press(px(at));
    step();
    release();
    EXPECT_FLOAT_EQ(AmmoBar::currentAmmo, 0);
    step_seconds(0.3f + 2.5f - 0.1f);
    EXPECT_FLOAT_EQ(AmmoBar::currentAmmo, 0);
    EXPECT_TRUE(g.isReloading);
    step_seconds(0.2f);
    EXPECT_FLOAT_EQ(AmmoBar::currentAmmo, 60);
    EXPECT_FLOAT_EQ(g.ammoTotal, -20);
    EXPECT_FLOAT_EQ(AmmoBar::ammoTotal, -20);
    EXPECT_FALSE(g.isReloading);

    // The stock is spent: the next empty magazine plays the voice and loads nothing.
    AmmoBar::currentAmmo = 1;
    EXPECT_FALSE(voice_playing());
    press(px(at));
    step();
    release();
    step_seconds(0.5f);
    EXPECT_TRUE(voice_playing());
    step_seconds(3.0f);
    EXPECT_FLOAT_EQ(AmmoBar::currentAmmo, 0);
    EXPECT_FLOAT_EQ(g.ammoTotal, -20);
}

TEST_F(Guns, SkyrangerReloadsFullOrShortByTheStockAndPauseHoldsTheWait) {
    auto& g = load<Skyranger35>("Skyranger35");
    struct Step {
        float stock;
        float loads;
    };
    for (Step s : {Step{200, 160}, Step{40, 40}, Step{160, 160}, Step{159, 40}}) {
        SCOPED_TRACE(s.stock);
        AmmoBar::currentAmmo = 0;
        g.ammoTotal = s.stock;
        g.start_routine(g.Reload());
        step_seconds(2.5f);
        EXPECT_FLOAT_EQ(AmmoBar::currentAmmo, s.loads);
        EXPECT_FLOAT_EQ(g.ammoTotal, s.stock - s.loads);
    }
    AmmoBar::currentAmmo = 0;
    g.ammoTotal = 200;
    g.start_routine(g.Reload());
    eng::Time::set_time_scale(0);
    step_seconds(5);
    EXPECT_FLOAT_EQ(AmmoBar::currentAmmo, 0);
    eng::Time::set_time_scale(1);
    step_seconds(2.5f);
    EXPECT_FLOAT_EQ(AmmoBar::currentAmmo, 160);
}

// Bought rounds only ever raise the stock: a gun that is loaded, or already waiting on a
// reload, loads no extra magazine for them.
TEST_F(Guns, BoughtRoundsAreNeverLostToADoubleLoad) {
    struct Case {
        std::string_view id;
        bool empty_and_waiting;
    };
    for (Case c : {Case{"Gepard", true}, Case{"M19", false}, Case{"Flak88Gun", false},
                   Case{"M19", true}, Case{"Shilka", false}}) {
        SCOPED_TRACE(std::string(c.id) + (c.empty_and_waiting ? " reloading" : " loaded"));
        GunBody& g = load(c.id);
        const float magazine = g.row().magazine;
        if (c.empty_and_waiting) {
            AmmoBar::currentAmmo = 0;
            g.start_routine(g.Reload());
            ASSERT_TRUE(g.isReloading);
        }
        const float stock = g.ammoTotal;
        BuyAmmo::extra_Ammo = 50;
        step();
        EXPECT_FLOAT_EQ(BuyAmmo::extra_Ammo, 0);
        EXPECT_FLOAT_EQ(g.ammoTotal, stock + 50);
        step_seconds(g.reload_Time + 0.2f);
        EXPECT_FLOAT_EQ(AmmoBar::currentAmmo, magazine);
        EXPECT_FLOAT_EQ(g.ammoTotal, stock + 50 - (c.empty_and_waiting ? magazine : 0));
    }

    // Empty with nothing waiting: the bought rounds start the reload at once.
    GunBody& g = load("M163_Vulcan");
    AmmoBar::currentAmmo = 0;
    g.ammoTotal = 0;
    BuyAmmo::extra_Ammo = 400;
    step();
    EXPECT_TRUE(g.isReloading);
    step_seconds(3.1f);
    EXPECT_FLOAT_EQ(AmmoBar::currentAmmo, 200);
    EXPECT_FLOAT_EQ(g.ammoTotal, 200);
}

// --- the tap guns ---

TEST_F(Guns, M19FiresAPairPerTapAndReloadsAfterTheSecondRound) {
    auto& g = load<M19>("M19");
    AmmoBar::currentAmmo = 2;
    const Vec2 at = ahead(g, 40);
    tap(px(at));
    step();
    EXPECT_FLOAT_EQ(AmmoBar::currentAmmo, 0);
    step_seconds(0.5f);
    EXPECT_EQ(rounds().size(), 1u);
    EXPECT_FALSE(g.isReloading);
    step_seconds(0.12f);
    EXPECT_EQ(rounds().size(), 2u);
    EXPECT_EQ(weapon_log::shots("M19"), 2);
    EXPECT_TRUE(g.isReloading);
    tap(px(at));  // an empty magazine fires nothing
    step();
    step_seconds(1.4f);
    EXPECT_FLOAT_EQ(AmmoBar::currentAmmo, 10);
    EXPECT_FLOAT_EQ(g.ammoTotal, 90);

    // Rapid taps: each counts its pair and fires it, the pairs overlapping.
    tap(px(at));
    step();
    tap(px(at));
    step();
    EXPECT_FLOAT_EQ(AmmoBar::currentAmmo, 6);
    step_seconds(0.8f);
    EXPECT_EQ(weapon_log::shots("M19"), 6);
}

TEST_F(Guns, Flak88IgnoresTapsDuringItsFireAnimationAndReloadsAfterEveryShell) {
    auto& g = load<Flak88Gun>("Flak88Gun");
    const Vec2 at = ahead(g, 50);
    tap(px(at));
    step();
    EXPECT_FLOAT_EQ(AmmoBar::currentAmmo, 0);
    tap(px(at));  // during the aiming turn the magazine is empty
    step();
    step_seconds(0.5f);
    EXPECT_EQ(weapon_log::shots("Flak88Gun"), 1);
    EXPECT_EQ(g.flak88_fire->current_state(), Flak88Gun::kFireState);
    EXPECT_TRUE(g.isReloading);
    step_seconds(1.0f);
    EXPECT_FLOAT_EQ(AmmoBar::currentAmmo, 1);
    EXPECT_FLOAT_EQ(g.ammoTotal, 79);

    // A quick reload ends while the fire animation still plays: taps wait for its end.
    g.reload_Time = 0.1f;
    tap(px(at));
    step();
    step_seconds(0.5f + 0.15f);
    ASSERT_FLOAT_EQ(AmmoBar::currentAmmo, 1);
    ASSERT_EQ(g.flak88_fire->current_state(), Flak88Gun::kFireState);
    tap(px(at));
    step();
    EXPECT_FLOAT_EQ(AmmoBar::currentAmmo, 1);
    step_until([&] { return g.flak88_fire->current_state() != Flak88Gun::kFireState; }, 60);
    tap(px(at));
    step();
    EXPECT_FLOAT_EQ(AmmoBar::currentAmmo, 0);
}

}  // namespace
