// Every one of the 27 weapons in a real battle scene: it stands at a defence position with the
// facing of its table row, loads its first magazine and a doubled stock, takes bought rounds,
// fires on the finger, brings down a missile, and reloads an emptied magazine.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <ostream>
#include <string>
#include <string_view>

#include "battle/director/gm.h"
#include "battle/hud/ammo_bar.h"
#include "battle/hud/buy_ammo.h"
#include "battle/attackers/enemy_follow.h"
#include "battle/controls/gun_or_missile_button.h"
#include "battle/scenery/defense_weapon_spawner.h"
#include "game/ids.h"
#include "campaign/weapon_catalogue.h"
#include "engine/core/camera.h"
#include "engine/core/world.h"
#include "engine/prefs/pref_store.h"
#include "harness/autoplay.h"
#include "tests/battle/battle_rows.h"
#include "tests/fixtures/headless.h"
#include "weapons/frame/weapon_frame.h"
#include "weapons/frame/weapon_log.h"

namespace {

enum class Trigger { Tap, Hold };

struct Row {
    std::string_view id;
    Trigger trigger;
    bool mirrored_at_0;  // else mirrored at position 1 (the Pantsir-S2: always, at 1)
};

constexpr Row kRows[] = {
    {"Flak88Gun", Trigger::Tap, true},      {"M19", Trigger::Tap, true},
    {"Shilka", Trigger::Hold, true},        {"Nike_Hercules", Trigger::Tap, false},
    {"Avenger", Trigger::Hold, true},       {"Akash", Trigger::Tap, true},
    {"Strela10", Trigger::Tap, false},      {"Tunguska", Trigger::Tap, true},
    {"TorM2E", Trigger::Tap, true},         {"PantsirS2", Trigger::Tap, false},
    {"Iron_Dome", Trigger::Tap, true},      {"NASAMS", Trigger::Tap, false},
    {"HQ9", Trigger::Tap, false},           {"S400", Trigger::Tap, false},
    {"Patriot", Trigger::Tap, false},       {"Indian_Shilka", Trigger::Hold, true},
    {"Starstreak", Trigger::Tap, false},    {"Gepard", Trigger::Hold, true},
    {"IRIST", Trigger::Tap, false},         {"DavidSling", Trigger::Tap, false},
    {"THAAD", Trigger::Tap, false},         {"S500", Trigger::Tap, false},
    {"M163_Vulcan", Trigger::Hold, true},   {"Bavar373", Trigger::Tap, false},
    {"Arrow3", Trigger::Tap, false},        {"Skyranger35", Trigger::Hold, true},
    {"OSA", Trigger::Tap, false},
};

void PrintTo(const Row& row, std::ostream* os) { *os << row.id; }

class Arsenal : public testing_support::HeadlessTest, public testing::WithParamInterface<Row> {
protected:
    void SetUp() override {
        HeadlessTest::SetUp();
        mark_tutorials_shown();  // the battle runs from its first frame
        play_level_one();
    }

    // The battle without its attack waves: only the test's own missile flies.
    eng::GameObject* start_battle(std::string_view weapon) {
        eng::prefs().set_string("equiped_Weapon", weapon);
        GM::levelBeingPlayed = 1;
        GM::AttackTimer = 3;
        if (!load_scene(ids::scene::kUsa)) return nullptr;
        if (eng::GameObject* gm = world().find("GM")) gm->set_active(false);
        auto* spawner = world().find_object_of_type<DefenseWeaponSpawner>();
        if (!spawner) return nullptr;
        eng::Ref<eng::GameObject>* field = spawner->weapon_field(weapon);
        return field ? field->get() : nullptr;
    }

    // A salvo missile parked in the sky where the weapon can reach it.
    eng::GameObject& parked_missile(eng::Vec2 at) {
        const GM* gm = world().find_object_of_type<GM>(true);
        EXPECT_TRUE(gm && !gm->enemyMissile.empty());
        eng::GameObject& m = world().instantiate(*gm->enemyMissile[0].get(), {at.x, at.y, 0},
                                                 eng::Quat::identity());
        auto* follow = m.get_component<EnemyFollow>();
        follow->speed = 0;
        follow->target = {at.x, 100};
        return m;
    }

    // Fires at the point until the magazine on the bar is spent.
    bool step_until_fired_out(eng::Vec2 at, Trigger trigger) {
        for (int i = 0; i < 3000; ++i) {
            if (AmmoBar::currentAmmo <= 0) return true;
            fire_at(at, trigger);
        }
        return AmmoBar::currentAmmo <= 0;
    }

    // One input frame at the world point: a tap, or a frame of a held finger.
    void fire_at(eng::Vec2 at, Trigger trigger) {
        const eng::Vec2 px = world().main_camera()->world_to_screen(at);
        if (trigger == Trigger::Tap) {
            tap(px);
            step(6);
        } else {
            press(px);
            step();
        }
    }
};

TEST_P(Arsenal, StandsFiresKillsReloadsAndTakesBoughtRounds) {
    const Row row = GetParam();
    SCOPED_TRACE(std::string(row.id));
    eng::GameObject* weapon = start_battle(row.id);
    ASSERT_NE(weapon, nullptr) << "no weapon object";
    step();
    ASSERT_TRUE(weapon->active_in_hierarchy());

    // Placement and facing.
    const eng::Vec3 p = weapon->transform().position();
    ASSERT_NEAR(std::fabs(p.x), 34.0f, 0.01f);
    const int position = p.x < 0 ? 0 : 1;
    const bool turned = weapon->transform().rotation().y != 0;
    if (row.id == "PantsirS2") {
        EXPECT_EQ(position, 1);
        EXPECT_TRUE(turned);
    } else {
        EXPECT_EQ(turned, (position == 0) == row.mirrored_at_0);
    }

    // A full first magazine and the doubled stock on the bar.
    const float magazine = AmmoBar::maxAmmo;
    EXPECT_GT(magazine, 0);
    EXPECT_FLOAT_EQ(AmmoBar::currentAmmo, magazine);
    EXPECT_GT(AmmoBar::ammoTotal, 0);

    // Bought rounds reach the stock in the next frame.
    const float stock = AmmoBar::ammoTotal;
    BuyAmmo::extra_Ammo = 10;
    step(2);
    EXPECT_FLOAT_EQ(BuyAmmo::extra_Ammo, 0);
    EXPECT_FLOAT_EQ(AmmoBar::ammoTotal, stock + 10);

    // A missile in front of the weapon, toward the city, above the roofs.
    const float toward_centre = position == 0 ? 1.0f : -1.0f;
    const eng::Vec2 target{p.x + toward_centre * 14, -4};
    eng::Ref<eng::GameObject> missile = &parked_missile(target);
    const int hits = GM::missilehit;
    for (int i = 0; i < 600 && missile && GM::missilehit == hits; ++i) fire_at(target, row.trigger);
    release();
    step();
    EXPECT_EQ(GM::missilehit, hits + 1) << "the missile was not brought down";
    EXPECT_GT(weapon_log::shots(row.id) + weapon_log::launches(row.id), 0) << "nothing fired";

    // Empty the magazine at the sky, then the reload fills it again from the stock.
    const eng::Vec2 sky{p.x + toward_centre * 12, 8};
    bool emptied = step_until_fired_out(sky, row.trigger);
    release();
    ASSERT_TRUE(emptied) << "the magazine never emptied";
    const float before = AmmoBar::ammoTotal;
    EXPECT_TRUE(step_until([] { return AmmoBar::currentAmmo > 0; }, 10 * 60)) << "no reload";
    EXPECT_LT(AmmoBar::ammoTotal, before) << "the reload took nothing from the stock";
}

// A rocket from a vehicle standing turned must still steer at the touched point: it leaves its
// rail with the rail's heading, never with the vehicle's half turn.
TEST_F(Arsenal, RocketsOfTurnedVehiclesReachTheTouchedPoint) {
    for (std::string_view id : {"Tunguska", "PantsirS2", "Avenger"}) {
        SCOPED_TRACE(std::string(id));
        eng::GameObject* weapon = start_battle(id);
        ASSERT_NE(weapon, nullptr);
        step();
        weapon->transform().set_position({-34, weapon->transform().position().y, 0});
        weapon->transform().set_rotation(eng::Quat::euler(0, 180, 0));
        GunOrMissileButton::isGun = false;
        GunOrMissileButton::isMissile = true;
        const eng::Vec2 touched{-10, 6};
        tap(world().main_camera()->world_to_screen(touched));
        float closest = 1e9f;
        for (int i = 0; i < 4 * 60; ++i) {
            step();
            for (eng::GameObject* m : world().find_all_with_tag("Antimissile")) {
                const eng::Vec3 at = m->transform().position();
                closest = std::min(closest, std::hypot(at.x - touched.x, at.y - touched.y));
            }
        }
        EXPECT_LT(closest, 2.5f) << "the rocket never came near the touched point";
        GunOrMissileButton::isGun = true;
        GunOrMissileButton::isMissile = false;
        restart();
    }
}

INSTANTIATE_TEST_SUITE_P(AllWeapons, Arsenal, testing::ValuesIn(kRows),
                         [](const testing::TestParamInfo<Row>& info) {
                             return std::string(info.param.id);
                         });

}  // namespace
