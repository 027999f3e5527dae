// Whole battles, headless: the scenes build, a battle runs to its end without a weapon, the
// results screen pays, and a seeded run repeats exactly.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <string>

#include "battle/director/gm.h"
#include "game/campaign_values.h"
#include "game/ids.h"
#include "engine/core/ui/ui_build.h"
#include "engine/prefs/pref_store.h"
#include "harness/autoplay.h"
#include "tests/fixtures/headless.h"
#include "weapons/frame/weapon_log.h"

namespace {

using testing_support::HeadlessTest;

class Battle : public HeadlessTest {
protected:
    void start_level(int scene, int level, int waves) {
        mark_tutorials_shown();  // the battle runs from its first frame
        GM::levelBeingPlayed = level;
        GM::AttackTimer = waves;
        GM::IsBankRageMode = GM::IsCapitalRageMode = GM::IsOilRigRageMode = false;
        ExperienceBar::playerlevel = eng::prefs().get_int("playerlevel", 1);
        ASSERT_TRUE(load_scene(scene));
    }
    bool run_to_results(float max_seconds) {
        return step_until([&] { return world().active_scene_index() == ids::scene::kMissionStats; },
                          int(max_seconds * 60));
    }
    // Every object's position and the battle's counters, folded into one number.
    uint64_t state_hash() {
        uint64_t h = 1469598103934665603ull;
        auto mix = [&](double v) {
            int64_t q = std::llround(v * 1000);
            h = (h ^ uint64_t(q)) * 1099511628211ull;
        };
        world().for_each_object([&](eng::GameObject& o) {
            eng::Vec3 p = o.transform().position();
            mix(p.x);
            mix(p.y);
        });
        for (double v : {double(GM::AttackTimer), double(GM::lostInfra), double(GM::missilehit),
                         double(GM::Experience), double(GM::Cash)})
            mix(v);
        return h;
    }
};

TEST_F(Battle, EveryBattleSceneBuildsItsCity) {
    for (int scene : {ids::scene::kUsa, ids::scene::kRussia, ids::scene::kIsrael,
                      ids::scene::kChina, ids::scene::kUkraine, ids::scene::kDprk,
                      ids::scene::kIran, ids::scene::kRage}) {
        start_level(scene, 4, 3);
        step(2);
        EXPECT_EQ(world().find_all_with_tag("buildings").size(), 13u) << scene;
        EXPECT_NE(world().main_camera(), nullptr) << scene;
        ASSERT_TRUE(GM::live) << scene;
        EXPECT_EQ(GM::startInfra, 13) << scene;
    }
}

TEST_F(Battle, UndefendedCityFallsAndTheResultsPay) {
    eng::prefs().set_string("MyCash", "500");
    start_level(ids::scene::kUsa, 1, 10);
    ASSERT_TRUE(run_to_results(400)) << "the battle never ended";
    EXPECT_EQ(GM::mission_end_state, 0) << "failed";
    EXPECT_GT(GM::lostInfra, 9);
    step(2);
    // Twice the battle's cash plus level x 1000. Undefended, the only kills are attackers caught
    // in the explosions of others.
    const std::string paid = std::to_string(500 + 2 * GM::Cash + 1000);
    EXPECT_EQ(eng::prefs().get_string("MyCash"), paid);
    EXPECT_EQ(eng::prefs().get_int("totalmissilehits", -1), GM::missilehit)
        << "lifetime counters stored";
    restart();
    EXPECT_EQ(eng::prefs().get_string("MyCash"), paid) << "paid once and kept";
}

TEST_F(Battle, RageEndsWhenItsProtectedBuildingFalls) {
    GM::levelBeingPlayed = 25;
    GM::AttackTimer = 1000;
    GM::IsBankRageMode = GM::IsOilRigRageMode = false;
    GM::IsCapitalRageMode = true;
    mark_tutorials_shown();
    ASSERT_TRUE(load_scene(ids::scene::kRage));
    ASSERT_TRUE(run_to_results(900));
    EXPECT_EQ(GM::mission_end_state, 2);
    EXPECT_FALSE(GM::IsCapitalRageMode) << "an end clears the variant";
}

TEST_F(Battle, SeededRunRepeatsExactly) {
    start_level(ids::scene::kRussia, 6, 4);
    step(1800);
    uint64_t first = state_hash();
    restart();
    start_level(ids::scene::kRussia, 6, 4);
    step(1800);
    EXPECT_EQ(state_hash(), first);
}

// The buy button shows what the next purchase costs.
TEST_F(Battle, BuyButtonShowsTheNextPrice) {
    start_level(ids::scene::kUsa, 1, 3);
    step();
    eng::GameObject* button = world().find("BuyAmmoButton");
    ASSERT_NE(button, nullptr);
    const eng::Text* caption = eng::ui::label_of(*button);
    ASSERT_NE(caption, nullptr);
    EXPECT_EQ(caption->text(), "AMMO $2,000");
    GM::Cash = 6000;
    for (const char* next : {"AMMO $3,000", "AMMO $4,000", "AMMO $4,000"}) {
        ASSERT_TRUE(click_button("BuyAmmoButton"));
        EXPECT_EQ(caption->text(), next);
    }
    EXPECT_EQ(GM::Cash, 1000) << "the third click could not pay 4,000";
}

// The test player defends the city with a launcher, the tap cannon and the held vehicle gun.
TEST_F(Battle, DefendedCityHoldsItsLevel) {
    for (const char* weapon : {"Patriot", "Flak88Gun", "Avenger"}) {
        SCOPED_TRACE(weapon);
        weapon_log::clear();
        eng::prefs().set_string("equiped_Weapon", weapon);
        start_level(ids::scene::kUsa, 1, 3);
        AutoPlayer::join(world());
        ASSERT_TRUE(run_to_results(300)) << "the battle never ended";
        EXPECT_EQ(GM::mission_end_state, 1) << "complete";
        EXPECT_GT(weapon_log::kills(weapon), 0);
        EXPECT_GT(weapon_log::shots(weapon) + weapon_log::launches(weapon), 0);
        restart();
    }
}

// With no weapon equipped, the owned close-in turret alone brings attackers down and keeps the
// rounds it spent off the stored count.
TEST_F(Battle, TurretAloneDefendsAndSpendsItsRounds) {
    eng::prefs().set_string("equiped_Weapon", "none");
    eng::prefs().set_int("IsCenturionOwned", 1);
    eng::prefs().set_float("centurionAmmo", 1000);
    start_level(ids::scene::kUsa, 1, 3);
    ASSERT_TRUE(run_to_results(300));
    EXPECT_GT(weapon_log::kills("Centurion"), 0);
    const float left = eng::prefs().get_float("centurionAmmo", -1);
    EXPECT_LT(left, 1000);
    EXPECT_GT(left, 0);
    restart();
    EXPECT_FLOAT_EQ(eng::prefs().get_float("centurionAmmo", -1), left) << "stored";
}

}  // namespace
