// The gun-and-missile vehicles as the battle scene builds them: placement and facing, stocks,
// the Avenger's two modes with their separate reloads, the automatic guns' target list, bursts
// and windows, the rockets with their markers and rails, and where the rounds actually fly.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "battle/controls/gun_or_missile_button.h"
#include "battle/hud/ammo_bar.h"
#include "battle/hud/buy_ammo.h"
#include "battle/scenery/defense_weapon_spawner.h"
#include "engine/core/audio_source.h"
#include "engine/core/camera.h"
#include "engine/core/physics2d.h"
#include "engine/core/time.h"
#include "engine/core/world.h"
#include "engine/prefs/pref_store.h"
#include "scenes/templates/weapon_arsenal.h"
#include "tests/fixtures/headless.h"
#include "weapons/frame/weapon_log.h"
#include "weapons/guidance/avenger_missile.h"
#include "weapons/guidance/radar.h"
#include "weapons/guidance/tunguska_missile.h"
#include "weapons/vehicles/avenger.h"
#include "weapons/vehicles/tunguska.h"

namespace {

using eng::GameObject;
using eng::Ref;
using eng::Vec2;
using eng::Vec3;

constexpr int kTestScene = 905;
// Degrees per radian: multiplying by it turns radians into degrees, dividing turns degrees into
// radians.
constexpr float kDeg = 57.29578f;

// Degrees counted from the positive x axis, positive upward, within -180 to 180. A zero vector
// gives 0, because atan2(0, 0) is 0.
float bearing(Vec2 v) { return std::atan2(v.y, v.x) * kDeg; }
// Difference of two bearings, folded into (-180, 180].
float bearing_gap(float a, float b) {
    // Adding 540 keeps the argument of fmod positive for bearings within -180 to 180, since fmod
    // takes the sign of its first operand. Bearings 175 and -175 give 350 + 540 = 890, then 170
    // after fmod, then -10. The fabs below drops the sign, so callers get a gap of 10 and never
    // more than 180.
    float d = std::fmod(a - b + 540.0f, 360.0f) - 180.0f;
    return std::fabs(d);
}
Vec2 xy(const GameObject& o) { return o.transform().position().xy(); }

// Fixture for the vehicle tests. SetUp builds an otherwise empty scene with a camera, the weapon
// kit and the three vehicles, all reachable through spawner_. A test then wakes one vehicle with
// avenger(), tunguska() or pantsir() and drives it with touches, attackers and frames.
class Vehicles : public testing_support::HeadlessTest {
protected:
    void SetUp() override {
        HeadlessTest::SetUp();
        world().scenes().add(kTestScene, "USA", [](eng::World&) {});
        ASSERT_TRUE(world().load_scene_now(kTestScene));
        GameObject& cam = world().create("Main Camera");
        cam.set_tag("MainCamera");
        cam.add_component<eng::Camera>().orthographic_size = 20;  // sees y -20..20

        kit_ = scenes::build_weapon_kit(world());
        // The spawner stays asleep: each test switches on the vehicle it wants.
        GameObject& holder = world().create("Spawner");
        // Switched off before the component is added, so the spawner never sits on an active
        // object while the vehicles are being built.
        holder.set_active(false);
        spawner_ = &holder.add_component<DefenseWeaponSpawner>();
        // Needs the finished kit and fills the spawner's vehicle fields, which bring() and the
        // placement test read, so it comes last.
        scenes::build_vehicles(world(), kit_, *spawner_);
    }
    void TearDown() override {
        // The time scale is set through a static call rather than through the world, so it is put
        // back to 1 before the world goes down.
        eng::Time::set_time_scale(1);
        HeadlessTest::TearDown();
    }

    // A new world and profile, for the rows of a table.
    void fresh() {
        // Everything taken from the old world, such as a vehicle reference or an attacker, must be
        // fetched again after this call. A failed ASSERT inside SetUp returns from SetUp alone;
        // the row that called fresh() still runs on.
        TearDown();
        SetUp();
    }

    // Switches a vehicle on (it draws its place), then moves it to a chosen place and facing,
    // and runs the frame that starts it.
    template <class V>
    V& bring(Ref<GameObject> root, int position, bool turned) {
        // Activation comes first because it draws a side at random; a place set earlier would be
        // overwritten. Place and facing are then fixed before the frame that starts the vehicle.
        // Position 0 is x = -34, any other value is x = 34.
        root->set_active(true);
        root->transform().set_position(Vec3{position == 0 ? -34.0f : 34.0f, -17, 0});
        // Half a turn about the y axis mirrors the vehicle left to right, so its local x axis
        // points the other way.
        root->transform().set_rotation(turned ? eng::Quat::euler(0, 180, 0)
                                              : eng::Quat::identity());
        step(1);
        return *root->get_component<V>();
    }
    Avenger& avenger(int position = 0, bool turned = true) {
        return bring<Avenger>(spawner_->avenger, position, turned);
    }
    Tunguska& tunguska(int position = 0, bool turned = true) {
        return bring<Tunguska>(spawner_->tunguska, position, turned);
    }
    // Right-hand side and turned is the one stance this vehicle takes, as the placement test
    // checks.
    PantsirS2& pantsir() { return bring<PantsirS2>(spawner_->pantsirS2, 1, true); }

    Vec2 screen(Vec2 world_point) { return world().main_camera()->world_to_screen(world_point); }
    // Touches are given in screen points, so the world point goes through the main camera. The
    // finger stays down until release().
    void hold_world(Vec2 p) { press(screen(p)); }

    // A stand-in attacker with the body that lets the vehicle's trigger feel it.
    GameObject& attacker(const std::string& tag, Vec2 at) {
        GameObject& o = world().create(tag);
        o.set_tag(tag);
        o.transform().set_position(Vec3{at.x, at.y, 0});
        // Without gravity the attacker hangs where it was put, so its bearing from the gun stays
        // the one the test chose.
        o.add_component<eng::Rigidbody2D>().set_gravity_scale(0);
        o.add_component<eng::CircleCollider2D>().set_radius(0.3f);
        return o;
    }
    // The point at distance r and bearing d (degrees) from an object.
    static Vec2 at_bearing(const GameObject& from, float d, float r) {
        // Measured from the object passed in, so tests hand over the gun or its base, not the
        // vehicle's root. From the origin, bearing 30 at distance 18 gives about (15.6, 9).
        Vec2 o = xy(from);
        return {o.x + r * std::cos(d / kDeg), o.y + r * std::sin(d / kDeg)};
    }

    std::vector<GameObject*> rounds() { return world().find_all_with_tag("Player_Shell"); }
    template <class C>
    std::vector<C*> all_of() {
        std::vector<C*> out;
        world().for_each_object([&](GameObject& o) {
            // A destroyed object stays in the world until the end of the frame, so those already
            // marked are left out of the count.
            if (auto* c = o.get_component<C>(); c && !o.destroy_requested()) out.push_back(c);
        });
        return out;
    }
    // Stands in for the speaker of spoken warnings. The test watches its audio source to see
    // whether the empty stock was announced.
    GameObject& voice() {
        GameObject& v = world().create("CommandVoiceOver");
        v.set_tag("CommandVoiceOver");
        v.add_component<eng::AudioSource>("voice_out_of_ammo");
        return v;
    }

    scenes::WeaponKit kit_;
    // Not owned: it points at a component in the current world, and each SetUp replaces it.
    DefenseWeaponSpawner* spawner_ = nullptr;
};

// --- placement, facing, stocks ---

TEST_F(Vehicles, EachStandsFacingTheCityFromTheSideItDraws) {
    struct Row {
        const char* name;
        // A pointer to member lets one loop reach all three vehicle fields of the spawner.
        Ref<GameObject> DefenseWeaponSpawner::*field;
        bool ever_left;  // the Pantsir-S2 never stands at position 0
    };
    const Row rows[] = {{"Avenger", &DefenseWeaponSpawner::avenger, true},
                        {"Tunguska", &DefenseWeaponSpawner::tunguska, true},
                        {"PantsirS2", &DefenseWeaponSpawner::pantsirS2, false}};
    for (const Row& row : rows) {
        int left = 0, right = 0;
        // The side is random. At three chances in four for the left, 40 draws average 30 left and
        // 10 right, and a run with none on the right has odds of about 1 in 100,000.
        for (int i = 0; i < 40; ++i) {
            GameObject& v = world().instantiate(*(spawner_->*row.field));
            v.set_active(true);
            const Vec3 at = v.transform().position();
            // This is the y component of the quaternion, not an angle: about 1 after half a turn
            // about y, and 0 for no rotation.
            const bool turned = v.transform().rotation().y != 0;
            EXPECT_FLOAT_EQ(at.y, -17) << row.name;
            EXPECT_FLOAT_EQ(at.z, 0) << row.name;
            ASSERT_EQ(std::fabs(at.x), 34.0f) << row.name;
            (at.x < 0 ? left : right)++;
            // Left of the city it is turned, right of it not (the Pantsir-S2 always turned).
            EXPECT_EQ(turned, at.x < 0 || !row.ever_left) << row.name;

            // At rest its barrel and its launch rails point toward the city.
            const float inward = at.x < 0 ? 1.0f : -1.0f;
            // Walks the whole hierarchy with an explicit stack, so muzzles and rails are found at
            // any depth.
            std::vector<eng::Transform*> parts{&v.transform()};
            while (!parts.empty()) {
                eng::Transform* t = parts.back();
                parts.pop_back();
                for (int c = 0; c < t->child_count(); ++c) parts.push_back(t->child(c));
                const std::string& n = t->game_object().name();
                if (n == "MinigunMuzzle" || n == "Muzzle") {
                    // Barrels point along their negative local x axis, hence the minus sign. A
                    // value above 0.9 allows a tilt of up to about 26 degrees from the horizontal.
                    EXPECT_GT(-t->right().x * inward, 0.9f) << row.name << " " << n;
                }
                if (n == "MissileFiringPoint" || n == "Rail") {
                    // Rails point along their local y axis and may be steep: 0.2 passes anything
                    // up to about 78 degrees from the horizontal, as long as it leans toward the
                    // city.
                    EXPECT_GT(t->up().x * inward, 0.2f) << row.name << " " << n;
                }
            }
            world().destroy(v);
        }
        // Runs one frame so that the 40 destroyed copies are really gone before the next vehicle's
        // turn.
        step(1);
        EXPECT_GT(right, 0) << row.name;
        if (row.ever_left) {
            EXPECT_GT(left, right) << row.name;  // three chances in four
        } else {
            EXPECT_EQ(left, 0) << row.name;
        }
    }
}

TEST_F(Vehicles, StocksTakeTheMultiplierOnceAndDouble) {
    struct Row {
        int vehicle;  // 0 Avenger, 1 Tunguska, 2 Pantsir-S2
        int multiplier;
        const char* key;
        float stored;
        // second_stock holds the bullets and is checked for vehicle 0 alone; the other rows leave
        // it at 0.
        float stock, second_stock, magazine;
    };
    // Each stock is the base value times the multiplier times 2. Row two has 140 stored bullets,
    // so 140 x 2 x 2 = 560, and the last row gives 36 x 2 x 2 = 144. A null key leaves the profile
    // unset and tests the built-in base.
    const Row rows[] = {
        {0, 1, nullptr, 0, 32, 200, 20},            // rockets 16, bullets 100
        {0, 2, "Avenger_max_bullets", 140, 64, 560, 20},
        {1, 1, nullptr, 0, 32, 0, 8},
        {2, 2, "PantsirS2_max_missiles", 36, 144, 0, 12},
    };
    for (const Row& r : rows) {
        fresh();
        // Written after fresh(), which brings a new profile, and before the vehicle is woken,
        // because the stocks are worked out when it starts.
        eng::prefs().set_int("Ammo_Multiplier", r.multiplier);
        if (r.key) eng::prefs().set_float(r.key, r.stored);
        if (r.vehicle == 0) {
            Avenger& a = avenger();
            EXPECT_FLOAT_EQ(a.total_missiles, r.stock);
            EXPECT_FLOAT_EQ(a.total_bullets, r.second_stock);
            EXPECT_FLOAT_EQ(a.current_bullets, 20);
            EXPECT_FLOAT_EQ(a.current_missiles, 8);
            EXPECT_FLOAT_EQ(AmmoBar::ammoTotal, r.second_stock);  // gun mode shows the bullets
        } else {
            // The cast gives both branches of the conditional a common type; two different vehicle
            // classes would not compile here.
            AutoGunVehicle& v = r.vehicle == 1 ? static_cast<AutoGunVehicle&>(tunguska())
                                               : pantsir();
            EXPECT_FLOAT_EQ(v.total_missiles, r.stock);
            EXPECT_FLOAT_EQ(v.current_missiles, r.magazine);
            EXPECT_FLOAT_EQ(v.current_bullets, 10);
            EXPECT_FLOAT_EQ(AmmoBar::ammoTotal, r.stock);
        }
        EXPECT_FLOAT_EQ(AmmoBar::maxAmmo, r.magazine);
        EXPECT_FLOAT_EQ(AmmoBar::currentAmmo, r.magazine);
        // The multiplier falls back to 1 once it has been used, so a later start does not apply it
        // a second time.
        EXPECT_EQ(eng::prefs().get_int("Ammo_Multiplier", 0), 1);
        EXPECT_EQ(eng::prefs().get_string("doubleAmmoState", ""), "DoubleAmmoUsed");
    }
}

TEST_F(Vehicles, AvengerRepairsOnlyTheOldBulletValue) {
    // The stored value 224 is the one that changes, to 220. The other rows, 220 itself among them,
    // must come through untouched.
    const struct {
        float stored;
        float kept;
    } rows[] = {{224, 220}, {100, 100}, {140, 140}, {180, 180}, {220, 220}};
    for (const auto& r : rows) {
        fresh();
        eng::prefs().set_float("Avenger_max_bullets", r.stored);
        Avenger& a = avenger();
        EXPECT_FLOAT_EQ(eng::prefs().get_float("Avenger_max_bullets", -1), r.kept);
        EXPECT_FLOAT_EQ(a.max_bullets, r.kept);
    }
    fresh();
    avenger();
    // With nothing stored, starting the vehicle must not write its built-in value into the
    // profile.
    EXPECT_FALSE(eng::prefs().has_key("Avenger_max_bullets"));
}

// --- where the rounds fly: every facing's angle rule against its art ---

TEST_F(Vehicles, RoundsFlyAlongTheBearingOfWhatTheyAimAt) {
    struct Row {
        int vehicle;
        int position;
        bool turned;
        float d;
    };
    // Bearings on the right mirror those on the left: 20 and 80 become 160 and 100, 10 and 50
    // become 170 and 130. An error in one facing's angle rule therefore shows up in its own rows.
    const Row rows[] = {
        {0, 0, true, 20},   {0, 0, true, 80},   {0, 1, false, 100}, {0, 1, false, 160},
        {1, 0, true, 10},   {1, 0, true, 50},   {1, 1, false, 130}, {1, 1, false, 170},
        {2, 1, true, 130},  {2, 1, true, 150},  {2, 1, true, 175},
    };
    for (const Row& r : rows) {
        fresh();
        GameObject* from = nullptr;
        if (r.vehicle == 0) {
            Avenger& a = avenger(r.position, r.turned);
            // The manual gun follows the finger and the automatic ones follow an attacker, so the
            // target is set out from whichever part does the aiming.
            from = a._base.get();
            hold_world(at_bearing(*from, r.d, 15));
        } else {
            AutoGunVehicle& v = r.vehicle == 1
                                    ? static_cast<AutoGunVehicle&>(tunguska(r.position, r.turned))
                                    : pantsir();
            from = v.gun.get();
            attacker("jet", at_bearing(*from, r.d, 20));
        }
        // The round leaves only after the barrel's turn, so the test waits up to 90 frames for it
        // instead of counting on an exact one.
        ASSERT_TRUE(step_until([&] { return !rounds().empty(); }, 90)) << r.vehicle << " " << r.d;
        step(2);
        GameObject* round = rounds().front();
        const Vec2 v = round->get_component<eng::Rigidbody2D>()->velocity();
        // The round's real velocity is compared, not the barrel's rotation, so a mismatch between
        // the angle rule and the way the art points is caught.
        EXPECT_LT(bearing_gap(bearing(v), r.d), 2.0f) << r.vehicle << " at " << r.d;
        const float speed = std::hypot(v.x, v.y);
        EXPECT_GT(speed, 50) << r.vehicle;
        EXPECT_LT(speed, 80) << r.vehicle;
        release();
    }
}

// --- the Avenger ---

TEST_F(Vehicles, AvengerGunFiresOnlyInsideItsWindowOneTurnAfterTheTouch) {
    // The accepted range flips with the facing: 85 fires when turned and 95 when not, while 100
    // and 80 are both refused.
    const struct {
        bool turned;
        float d;
        bool fires;
    } rows[] = {{true, -5, true},   {true, 85, true},    {true, -20, false},
                {true, 100, false}, {false, 95, true},   {false, 175, true},
                {false, 80, false}, {false, -170, false}};
    for (const auto& r : rows) {
        fresh();
        Avenger& a = avenger(r.turned ? 0 : 1, r.turned);
        hold_world(at_bearing(*a._base, r.d, 12));
        step(1);
        // The round is taken from the magazine in the frame of the touch, 20 to 19, long before it
        // appears. A touch outside the window costs nothing.
        EXPECT_FLOAT_EQ(a.current_bullets, r.fires ? 19 : 20) << r.turned << " " << r.d;
        // The two waits bracket the turn: no round after 0.45 s, and a round by 0.55 s.
        step_seconds(0.45f);
        EXPECT_TRUE(rounds().empty());
        step_seconds(0.1f);
        EXPECT_EQ(!rounds().empty(), r.fires) << r.turned << " " << r.d;
        // Refused rows expect a count of zero, so the log must not carry shots over from an
        // earlier row.
        EXPECT_EQ(weapon_log::shots("Avenger") > 0, r.fires);
        release();
    }
}

TEST_F(Vehicles, AvengerLastRoundReloadsBulletsEvenAfterSwitchingToRockets) {
    Avenger& a = avenger();
    // With one round left, this touch empties the magazine, and the reload becomes due when that
    // round leaves.
    a.current_bullets = 1;
    hold_world(at_bearing(*a._base, 45, 12));
    step(2);
    release();
    ASSERT_FLOAT_EQ(a.current_bullets, 0);
    GunOrMissileButton::isGun = false;  // the switch, during the last round's turn
    GunOrMissileButton::isMissile = true;
    step_seconds(0.55f);
    EXPECT_EQ(rounds().size(), 1u);
    EXPECT_TRUE(a.isReloadingBullets);
    // The bar shows the rockets now.
    EXPECT_FLOAT_EQ(AmmoBar::maxAmmo, 8);
    EXPECT_FLOAT_EQ(AmmoBar::currentAmmo, 8);
    EXPECT_FLOAT_EQ(AmmoBar::ammoTotal, 32);
    step_seconds(a.reload_Time);
    EXPECT_FLOAT_EQ(a.current_bullets, 20);
    // One magazine came out of the stock: 200 - 20 = 180.
    EXPECT_FLOAT_EQ(a.total_bullets, 180);
}

TEST_F(Vehicles, AvengerBoughtAmmunitionGoesToTheModeAndIsNeverLost) {
    // Missile mode, rocket magazine empty: both reloads start; the full bullet magazine keeps
    // its rounds and its stock.
    {
        Avenger& a = avenger();
        GunOrMissileButton::isGun = false;
        GunOrMissileButton::isMissile = true;
        a.current_missiles = 0;
        step(1);
        // extra_Ammo is the shared handover: the shop sets it, and the vehicle adds it to the
        // stock of the current mode and puts it back to 0.
        BuyAmmo::extra_Ammo = 40;
        step(1);
        EXPECT_FLOAT_EQ(BuyAmmo::extra_Ammo, 0);
        // 32 rockets in stock plus 40 bought make 72; the reload then takes 8 and leaves 64.
        EXPECT_FLOAT_EQ(a.total_missiles, 72);
        EXPECT_TRUE(a.isReloadingMissiles);
        step_seconds(a.reload_Time + 0.05f);
        EXPECT_FLOAT_EQ(a.current_missiles, 8);
        EXPECT_FLOAT_EQ(a.total_missiles, 64);
        EXPECT_FLOAT_EQ(a.current_bullets, 20);
        EXPECT_FLOAT_EQ(a.total_bullets, 200);
    }
    // Gun mode, empty magazine: a second purchase while the reload waits only raises the stock.
    fresh();
    Avenger& a = avenger();
    a.current_bullets = 0;
    step(1);
    BuyAmmo::extra_Ammo = 40;
    step(1);
    EXPECT_TRUE(a.isReloadingBullets);
    BuyAmmo::extra_Ammo = 40;
    step(1);
    // 200 + 40 + 40 = 280. The reload below takes a single magazine of 20, leaving 260, which
    // shows that the second purchase did not start another one.
    EXPECT_FLOAT_EQ(a.total_bullets, 280);
    step_seconds(a.reload_Time + 0.05f);
    EXPECT_FLOAT_EQ(a.current_bullets, 20);
    EXPECT_FLOAT_EQ(a.total_bullets, 260);
    // Bought with rounds loaded: the stock only.
    BuyAmmo::extra_Ammo = 40;
    // Waits a full reload time so that a wrongly started reload would show: the stock must be 260
    // + 40 = 300, not 280.
    step_seconds(a.reload_Time + 0.05f);
    EXPECT_FLOAT_EQ(a.current_bullets, 20);
    EXPECT_FLOAT_EQ(a.total_bullets, 300);
}

TEST_F(Vehicles, AvengerRocketTapsLaunchAfterTheTurnAndReloadAtTheLastTap) {
    Avenger& a = avenger();
    GunOrMissileButton::isGun = false;
    GunOrMissileButton::isMissile = true;
    const Vec2 target{-5, 8};

    // A tap on a control launches nothing.
    world().input().set_hit_test([](Vec2) { return true; });
    tap_world(target);
    step(2);
    EXPECT_FLOAT_EQ(a.current_missiles, 8);
    world().input().set_hit_test({});

    tap_world(target);
    step(1);
    // The rocket leaves the magazine at the tap, but the missile object appears only after the
    // turn, so the two are checked apart.
    EXPECT_FLOAT_EQ(a.current_missiles, 7);
    EXPECT_TRUE(a.isFiringMissiles);
    EXPECT_TRUE(all_of<AvengerMissile>().empty());
    tap_world(target);  // during the turn: ignored
    step(1);
    EXPECT_FLOAT_EQ(a.current_missiles, 7);
    step_seconds(0.5f);
    ASSERT_EQ(all_of<AvengerMissile>().size(), 1u);
    AvengerMissile& m = *all_of<AvengerMissile>().front();
    EXPECT_NEAR(m.destiny.x, target.x, 0.1f);
    EXPECT_NEAR(m.destiny.y, target.y, 0.1f);
    ASSERT_EQ(all_of<Radar>().size(), 1u);
    Radar& marker = *all_of<Radar>().front();
    // The marker must hold this very missile, not just any, since it belongs to one rocket's
    // flight.
    EXPECT_EQ(marker.missile.get(), &m.game_object());
    EXPECT_NEAR(xy(marker.game_object()).x, target.x, 0.1f);

    // The last rocket's tap starts the reload at once; taps wait until it ends.
    a.current_missiles = 1;
    tap_world(target);
    step(1);
    EXPECT_FLOAT_EQ(a.current_missiles, 0);
    EXPECT_TRUE(a.isReloadingMissiles);
    step_seconds(0.55f);
    EXPECT_EQ(all_of<AvengerMissile>().size(), 2u);
    tap_world(target);
    step(1);
    EXPECT_FLOAT_EQ(a.current_missiles, 0);
    // The reload clock started at the tap, so the 0.55 s already spent is taken off. The stock
    // then reads 32 - 8 = 24.
    step_seconds(a.reload_Time - 0.55f);
    EXPECT_FLOAT_EQ(a.current_missiles, 8);
    EXPECT_FLOAT_EQ(a.total_missiles, 24);
    // The ignored taps, during the turn and during the reload, must not be counted as launches.
    EXPECT_EQ(weapon_log::launches("Avenger"), 2);
}

// --- the automatic guns ---

TEST_F(Vehicles, AutomaticGunWaitsForATargetInItsWindowThenBurstsAndReloads) {
    Tunguska& t = tunguska();
    // No target: the finger changes nothing for the gun.
    hold_world({-20, 5});
    step_seconds(1.0f);
    release();
    EXPECT_EQ(weapon_log::shots("Tunguska"), 0);
    EXPECT_FLOAT_EQ(t.current_bullets, 10);

    attacker("jet", at_bearing(*t.gun, 30, 18));
    step(2);
    ASSERT_EQ(t.enemy_targets.size(), 1u);
    // The whole magazine of 10 is taken when the burst is decided, before the first round is out.
    // A count of 0 therefore also means that the gun is busy.
    EXPECT_FLOAT_EQ(t.current_bullets, 0);  // decided: the turn runs
    const double decided = world().time();
    ASSERT_TRUE(step_until([] { return weapon_log::shots("Tunguska") == 1; }, 60));
    const double first = world().time();
    EXPECT_NEAR(first - decided, t.turn_time(), 0.05);
    step_seconds(0.45f);
    EXPECT_EQ(weapon_log::shots("Tunguska"), 10);
    EXPECT_TRUE(t.isReloadingBullets);
    // Shot 11 is the first of the next burst, so reaching it proves that the reload and a second
    // turn both ran.
    ASSERT_TRUE(step_until([] { return weapon_log::shots("Tunguska") == 11; }, 300));
    // 1.5 s of reload from 0.04 s after the first round, then the turn.
    EXPECT_NEAR(world().time() - first, 0.04 + 1.5 + t.turn_time(), 0.06);
}

TEST_F(Vehicles, TargetListKeepsEntryOrderAndOnlyTheFirstIsAimedAt) {
    Tunguska& t = tunguska();
    // Only the four attacker tags are listed.
    for (const char* tag : {"Flare", "ClusterSubmunition", "Antimissile", "EnemyBullet"})
        attacker(tag, at_bearing(*t.gun, 30, 10));
    step(2);
    EXPECT_TRUE(t.enemy_targets.empty());

    // The first, outside the window, holds the gun; the second waits for it to be gone.
    Ref<GameObject> first = attacker("Bomber", at_bearing(*t.gun, 120, 15));
    step(2);
    GameObject& second = attacker("missile", at_bearing(*t.gun, 30, 15));
    step_seconds(1.0f);
    ASSERT_EQ(t.enemy_targets.size(), 2u);
    // The second attacker is well inside the window at bearing 30, yet no shot falls: the gun
    // looks at the front entry and does not skip past it.
    EXPECT_EQ(weapon_log::shots("Tunguska"), 0);
    world().destroy(first.get());
    ASSERT_TRUE(step_until([] { return weapon_log::shots("Tunguska") > 0; }, 90));
    EXPECT_EQ(t.enemy_targets.size(), 1u);
    EXPECT_LT(bearing_gap(bearing(t.direction), 30), 1.0f);

    // Leaving and coming back lists the same attacker twice.
    second.transform().set_position(Vec3{30, 15, 0});
    step(3);
    second.transform().set_position(Vec3{at_bearing(*t.gun, 30, 15).x, -5, 0});
    step(3);
    ASSERT_EQ(t.enemy_targets.size(), 2u);
    EXPECT_EQ(t.enemy_targets[0].get(), t.enemy_targets[1].get());
    for (const char* tag : {"jet", "Bomb"}) {
        attacker(tag, at_bearing(*t.gun, 60, 8));
        step(2);
    }
    EXPECT_EQ(t.enemy_targets.size(), 4u);
}

TEST_F(Vehicles, VanishedEntriesSideBySideArePrunedOverTwoFrames) {
    Tunguska& t = tunguska();
    GameObject& a = world().create("A");
    GameObject& b = world().create("B");
    GameObject& c = world().create("C");
    c.transform().set_position(Vec3{-40, -16.9f, 0});  // behind the gun: outside its window
    // Filled by hand, without the trigger, so the order and the neighbours are exactly known.
    t.enemy_targets = {a, b, c};
    t.current_bullets = 0;  // busy: no burst decided meanwhile
    world().destroy(a);
    world().destroy(b);
    step(1);  // gone at the end of this frame
    ASSERT_EQ(t.enemy_targets.size(), 3u);
    step(1);
    // One forward pass removes index 0, the next entry slides into that slot, and the pass moves
    // on to index 1. That entry is therefore not looked at until the next frame: 3, then 2, then
    // 1.
    ASSERT_EQ(t.enemy_targets.size(), 2u);  // the second slid into the first's place
    step(1);
    ASSERT_EQ(t.enemy_targets.size(), 1u);
    EXPECT_EQ(t.enemy_targets[0].get(), &c);
}

TEST_F(Vehicles, FirstEntryGoneBeforeAnyBearingFiresAlongTheZeroDirection) {
    for (const bool turned : {true, false}) {
        fresh();
        Tunguska& t = tunguska(turned ? 0 : 1, turned);
        GameObject& gone = world().create("Gone");
        Ref<GameObject> ref = gone;
        world().destroy(gone);
        // The object must be gone before the reference is listed, so that the vehicle never gets
        // to take a bearing from it.
        step(1);
        ASSERT_FALSE(ref);
        // The direction is still the zero vector here, which reads as bearing 0. The facing alone
        // then decides whether a burst is started, seen by the magazine dropping from 10 to 0.
        t.enemy_targets = {ref};
        step(1);
        EXPECT_TRUE(t.enemy_targets.empty());
        // Bearing 0 lies in the turned window (-3 < 0 < 56), never in the other.
        EXPECT_FLOAT_EQ(t.current_bullets, turned ? 0 : 10) << turned;
    }
}

TEST_F(Vehicles, TunguskaRocketsGoAtTheMarkerAndTheEmptyStockCallsTheVoice) {
    GameObject& v = voice();
    Tunguska& t = tunguska();
    const Vec2 target{-10, 6};
    tap_world(target);
    step(1);
    EXPECT_FLOAT_EQ(t.current_missiles, 7);
    ASSERT_EQ(all_of<TunguskaMissile>().size(), 1u);  // no turn: it leaves at once
    TunguskaMissile& m = *all_of<TunguskaMissile>().front();
    EXPECT_FLOAT_EQ(m.speed, 760);
    EXPECT_NEAR(m.destiny.x, target.x, 0.1f);
    // Checked in the launch frame, while the rocket is still within 0.05 of its firing point.
    EXPECT_NEAR(xy(m.game_object()).x, xy(*t.missile_firing_point).x, 0.05f);
    ASSERT_EQ(all_of<Radar>().size(), 1u);
    EXPECT_EQ(all_of<Radar>().front()->missile.get(), &m.game_object());

    // Bought with rockets loaded: the stock only.
    BuyAmmo::extra_Ammo = 40;
    step(1);
    // 32 + 40 = 72. Seven rockets are still loaded, so the purchase starts no reload.
    EXPECT_FLOAT_EQ(t.total_missiles, 72);
    EXPECT_FALSE(t.isReloadingMissiles);

    // The stock spent: the last rocket's reload plays the voice and loads nothing.
    t.total_missiles = 0;
    t.current_missiles = 1;
    tap_world(target);
    step(1);
    EXPECT_FLOAT_EQ(t.current_missiles, 0);
    EXPECT_TRUE(v.get_component<eng::AudioSource>()->is_playing());
    step_seconds(3.0f);
    EXPECT_FLOAT_EQ(t.current_missiles, 0);
    tap_world(target);
    step(1);
    // The two launches are the first tap and the last rocket; the tap on the empty magazine adds
    // none.
    EXPECT_EQ(weapon_log::launches("Tunguska"), 2);
}

TEST_F(Vehicles, PantsirLaunchesFromItsRailsInTurnAndReloadsTwelve) {
    PantsirS2& p = pantsir();
    ASSERT_GE(p.missile_firing_point.size(), 3u);
    std::vector<int> rails;
    // Missiles already met, kept by object, so that each pass can pick out the one just launched
    // while earlier ones are still flying.
    std::vector<const GameObject*> seen;
    for (int i = 0; i < 12; ++i) {
        tap_world({5, 5});
        step(1);
        TunguskaMissile* fresh_one = nullptr;
        for (TunguskaMissile* m : all_of<TunguskaMissile>())
            if (std::find(seen.begin(), seen.end(), &m->game_object()) == seen.end()) fresh_one = m;
        ASSERT_NE(fresh_one, nullptr) << i;
        seen.push_back(&fresh_one->game_object());
        const Vec2 at = xy(fresh_one->game_object());
        // Stays -1 when the missile is not within 0.05 of any of the first three rails, which
        // makes the comparison of the sequence below fail.
        int rail = -1;
        for (int r = 0; r < 3; ++r) {
            const Vec2 q = xy(*p.missile_firing_point[std::size_t(r)]);
            if (std::hypot(at.x - q.x, at.y - q.y) < 0.05f) rail = r;
        }
        rails.push_back(rail);
        EXPECT_FLOAT_EQ(fresh_one->speed, 790);
        step(3);
    }
    // Launch i, counted from 0, uses rail i modulo 3: launch 3 is back on rail 0 and launch 11 is
    // on rail 2.
    EXPECT_EQ(rails, (std::vector<int>{0, 1, 2, 0, 1, 2, 0, 1, 2, 0, 1, 2}));
    EXPECT_FLOAT_EQ(p.current_missiles, 0);
    EXPECT_TRUE(p.isReloadingMissiles);
    tap_world({5, 5});
    step(1);
    EXPECT_EQ(weapon_log::launches("PantsirS2"), 12);
    step_seconds(p.reload_Time);
    EXPECT_FLOAT_EQ(p.current_missiles, 12);
    // Loading 12 leaves 36, so the stock was 48 before the reload.
    EXPECT_FLOAT_EQ(p.total_missiles, 36);
}

}  // namespace
