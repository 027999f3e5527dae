// Rewarded ads played through the scenes: the menu's manager carried into a battle, where the EMP
// button's ad, once watched, raises the EMP field and the field's kills are booked as the EMP's.
#include <gtest/gtest.h>

#include "battle/controls/boosters.h"
#include "battle/director/gm.h"
#include "battle/results/gm_stats.h"
#include "campaign/experience/experience_bar.h"
#include "engine/core/time.h"
#include "engine/core/ui/ui.h"
#include "engine/core/world.h"
#include "game/ids.h"
#include "game/profile.h"
#include "harness/autoplay.h"
#include "services/ads/ad_panels.h"
#include "services/ads/admanager.h"
#include "services/ads/local_ad_network.h"
#include "tests/fixtures/headless.h"
#include "weapons/frame/weapon_log.h"

namespace {

class AdsScenes : public testing_support::HeadlessTest {
protected:
    void SetUp() override {
        HeadlessTest::SetUp();
        net = &platform::LocalAdNetwork::install();
        mark_tutorials_shown();
        ASSERT_TRUE(load_scene(ids::scene::kMenu));
        step(2);
        ASSERT_TRUE(Admanager::Instance);
        ASSERT_TRUE(Admanager::Instance->rewardedAd);
    }
    platform::LocalAdNetwork* net = nullptr;
};

TEST_F(AdsScenes, TheEmpAdInABattleRaisesTheFieldThatBringsAttackersDown) {
    weapon_log::clear();
    profile::set(keys::EquippedWeapon, "none");  // only the EMP defends
    GM::levelBeingPlayed = 1;
    GM::AttackTimer = 10;
    ExperienceBar::playerlevel = 1;
    ASSERT_TRUE(load_scene(ids::scene::kUsa));
    step(2);
    eng::GameObject* field = world().find("EMPField", true);
    ASSERT_NE(field, nullptr);
    EXPECT_FALSE(field->active_self());

    ASSERT_TRUE(click_button("EMPButton"));
    step();
    ASSERT_NE(world().find("HouseAd"), nullptr) << "the menu's manager showed its ad here";
    EXPECT_TRUE(boosters::activate_EMP_btn_clicked);
    step_seconds(platform::HouseAdPanel::kCountdownSeconds + 0.1f);
    EXPECT_FALSE(field->active_self()) << "nothing before the ad is closed";
    ASSERT_TRUE(click_button("HouseAdCloseButton"));
    step(3);
    EXPECT_TRUE(field->active_self());
    EXPECT_FLOAT_EQ(eng::Time::time_scale(), 0) << "the EMP button's ad holds the battle";
    EXPECT_EQ(net->load_calls().size(), 2u) << "a new ad after the showing";

    // The pause button resumes; attackers flying into the field fall to it.
    ASSERT_TRUE(click_button("PauseButton"));
    step();
    EXPECT_FLOAT_EQ(eng::Time::time_scale(), 1);
    EXPECT_TRUE(step_until([] { return weapon_log::kills("EMP") > 0; }, 50 * 60))
        << "no attacker fell to the field";
}

TEST_F(AdsScenes, TheResultsScreensDoubleCashButtonPaysThroughTheMenusManager) {
    profile::write_cash(eng::Money(100));
    GM::Cash = 500;  // the battle's cash, paid twice by the screen itself
    GM::mission_end_state = 1;
    ExperienceBar::playerlevel = 1;
    net->script_user_action(platform::LocalAdNetwork::UserAction::WatchToEnd);
    ASSERT_TRUE(load_scene(ids::scene::kMissionStats));
    step(2);
    const long long paid = 100 + 1000 + 1000;  // twice the battle's cash and the level bonus
    EXPECT_EQ(profile::read_cash().value(), paid);
    ASSERT_TRUE(click_button("DoubleCashButton"));
    step_seconds(platform::HouseAdPanel::kCountdownSeconds + 0.5f);
    EXPECT_EQ(GMstats::cash, 2000);
    EXPECT_EQ(profile::read_cash().value(), paid + 1000);
    EXPECT_FALSE(GMstats::isDoubleCashAvailable);
    step();
    EXPECT_FALSE(world().find("DoubleCashButton")->get_component<eng::Button>()->interactable);
}

}  // namespace
