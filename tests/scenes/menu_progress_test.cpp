// The main menu's progress: the experience bar with its level-up chest and the mission board, as
// a player meets them. Both are wired with nothing left unset, a level-up pays its diamonds once,
// a complete mission pays by a click and makes room for the next, and kills in a battle after the
// board was first opened count on it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "battle/events/event_manager.h"
#include "battle/wallet/gmaster.h"
#include "campaign/experience/experience_bar.h"
#include "campaign/experience/xp_level_up_reward_manager.h"
#include "campaign/missions/mission_manager.h"
#include "engine/base/log.h"
#include "engine/core/particles.h"
#include "engine/core/ui/ui.h"
#include "engine/core/world.h"
#include "game/ids.h"
#include "game/profile.h"
#include "harness/autoplay.h"
#include "tests/battle/battle_rows.h"
#include "tests/fixtures/headless.h"

namespace {

namespace scene = ids::scene;

// Missile kills announced on the hub since the test began counting.
int g_missiles = 0;
void count_missile() { ++g_missiles; }

class MenuProgress : public testing_support::HeadlessTest {
protected:
    void SetUp() override {
        HeadlessTest::SetUp();
        mark_tutorials_shown();
        play_level_one();
    }

    void open_menu() {
        ASSERT_TRUE(load_scene(scene::kMenu));
        step(2);
    }
    void caught_up() { profile::set(keys::HasReceivedPastLevelUpRewards, true); }

    std::string text(const std::string& name) {
        eng::GameObject* o = world().find(name, true);
        return o ? o->get_component<eng::Text>()->text() : "<none>";
    }
    bool shown(const std::string& name) {
        eng::GameObject* o = world().find(name, true);
        return o && o->active_in_hierarchy();
    }
    bool chest_shown() { return shown("chest_and_particles"); }
    static std::vector<int> queue() {
        std::vector<int> ids;
        for (const Mission& m : MissionManager::missions) ids.push_back(m.mission_id);
        return ids;
    }
};

TEST_F(MenuProgress, BuildsWithTheBarAndTheBoardWiredAndAFreshProfileSeesTheCatchUpOnce) {
    eng::log::Capture log;
    open_menu();
    // Nothing left unset, nothing the board had to mend.
    for (const auto& line : log.lines()) {
        EXPECT_EQ(line.text.find("is not set"), std::string::npos) << line.text;
        EXPECT_EQ(line.text.find("missions:"), std::string::npos) << line.text;
    }

    auto* bar = world().find_object_of_type<ExperienceBar>();
    ASSERT_NE(bar, nullptr);
    EXPECT_TRUE(bar->Experiencebar && bar->levelText && bar->xPLevelUpRewardManager);
    XPLevelUpRewardManager& panel = *bar->xPLevelUpRewardManager.get();
    EXPECT_TRUE(panel.chest_and_particles && panel.reward_chest && panel.reward_chest_rect &&
                panel.reward_text && panel.reward_particle1 && panel.reward_particle2 &&
                !panel.reward_chest_open.empty());
    auto* board = world().find_object_of_type<MissionManager>();
    ASSERT_NE(board, nullptr);
    EXPECT_TRUE(board->localized_mission_display1 && board->localized_mission_display2 &&
                board->localized_mission_display3);
    EXPECT_TRUE(board->claim_btn1 && board->claim_btn2 && board->claim_btn3 &&
                board->task_bar_container1 && board->task_bar_container2 &&
                board->task_bar_container3 && board->reward_icon_Image3 && board->task_bar3);

    EXPECT_EQ(text("LevelText"), "Level: 1");
    EXPECT_EQ(text("Description1"), "Destroy missiles");
    EXPECT_EQ(text("Description2"), "Destroy bombs");
    EXPECT_EQ(text("Description3"), "Destroy bombers");
    EXPECT_EQ(text("MissionScore1"), "0/20");
    EXPECT_EQ(text("MissionReward3"), "5,000");
    EXPECT_TRUE(shown("TaskBar1"));
    EXPECT_FALSE(shown("ClaimButton1"));

    // The one-time catch-up opens the chest at level 1 too, for nothing, and only once.
    EXPECT_TRUE(chest_shown());
    EXPECT_EQ(text("RewardText"), "Level Up!\n0 Diamonds");
    EXPECT_EQ(profile::get(keys::Diamond), 0);
    open_menu();
    EXPECT_FALSE(chest_shown());
}

TEST_F(MenuProgress, EnoughXpOpensTheChestAndPaysItsDiamondsOnce) {
    caught_up();
    profile::set(keys::Diamond, 7);
    profile::set(keys::CurrentExperience, 20000.0f);  // exactly what level 2 needs
    open_menu();
    EXPECT_TRUE(chest_shown());
    EXPECT_EQ(text("RewardText"), "Level Up!\n40 Diamonds");
    EXPECT_EQ(profile::get(keys::Diamond), 47);
    EXPECT_EQ(profile::get(keys::PlayerLevel), 2);

    // The chest opens after its wobble; a tap on it closes the panel with the diamonds kept.
    step_seconds(3.5f);
    EXPECT_EQ(world().find("RewardChest")->get_component<eng::Image>()->sprite(),
              "ui/xp_chest_open");
    tap({640, 384});
    step(2);
    EXPECT_FALSE(chest_shown());
    EXPECT_EQ(profile::get(keys::Diamond), 47);

    // Back on the menu later: nothing more to pay.
    open_menu();
    step(10);
    EXPECT_FALSE(chest_shown());
    EXPECT_EQ(profile::get(keys::Diamond), 47);
    EXPECT_EQ(profile::get(keys::PlayerLevel), 2);
}

TEST_F(MenuProgress, XpForTwoLevelsPaysBothAndTheirTextStaysOnTheScreen) {
    caught_up();
    profile::set(keys::CurrentExperience, 100000.0f);
    open_menu();
    step(2);
    EXPECT_EQ(profile::get(keys::PlayerLevel), 3);
    EXPECT_EQ(profile::get(keys::Diamond), 40 + 60);
    EXPECT_EQ(text("RewardText"), "Level Up!\n60 Diamonds");

    // Both rewards tween the text up and larger; it is shown one jump high and large.
    step_seconds(3.5f);
    eng::GameObject* reward = world().find("RewardText");
    ASSERT_NE(reward, nullptr);
    EXPECT_FLOAT_EQ(reward->get_component<eng::Text>()->font_size, 18 * 3.5f);
    const eng::Rect r = reward->get_component<eng::UiRect>()->screen_rect();
    EXPECT_GE(r.y, 32);
    EXPECT_GE(r.x, 32);
}

TEST_F(MenuProgress, ACompleteMissionPaysByAClickAndTheNextOneMovesUp) {
    caught_up();
    open_menu();
    for (int i = 0; i < 20; ++i) EventManager::Instance->FireMissileDestroyedEvent();
    step(2);
    EXPECT_EQ(text("MissionScore1"), "20/20");
    ASSERT_TRUE(shown("ClaimButton1"));
    EXPECT_FALSE(shown("TaskBar1"));

    ASSERT_TRUE(click_button("ClaimButton1"));
    step(2);
    EXPECT_EQ(profile::read_cash().value(), 1000);
    EXPECT_EQ(queue(), (std::vector<int>{1, 2, 3, 4, 5, 0}));
    EXPECT_EQ(text("Description1"), "Destroy bombs");
    EXPECT_EQ(text("Description3"), "Destroy missile jets");
    EXPECT_EQ(text("MissionScore1"), "0/4");
    EXPECT_EQ(text("MissionReward1"), "3,000");
    EXPECT_FALSE(shown("ClaimButton1"));
    EXPECT_TRUE(shown("TaskBar1"));
    EXPECT_EQ(MissionManager::missions.back().reward, 2000);
    EXPECT_EQ(MissionManager::missions.back().required_score, 100);

    // A second click finds no button: nothing more is paid.
    EXPECT_FALSE(click_button("ClaimButton1"));
    EXPECT_EQ(profile::read_cash().value(), 1000);
}

TEST_F(MenuProgress, TheBoardCountsTheKillsOfABattleAfterItWasOpened) {
    caught_up();
    open_menu();
    g_missiles = 0;
    EventManager::Instance->Missile_Destoyed_Event.add(&count_missile);
    const int& missiles = g_missiles;

    ASSERT_TRUE(load_scene(scene::kUsa));
    AutoPlayer::join(world());
    ASSERT_TRUE(step_until([&] { return missiles >= 3; }, 60 * 60)) << "no missile brought down";

    EXPECT_EQ(world().active_scene_name(), scene::name(scene::kUsa));
    open_menu();
    EXPECT_EQ(MissionManager::missions[0].current_score, missiles);
    EXPECT_EQ(text("MissionScore1"), std::to_string(missiles) + "/20");
    Mission stored;
    ASSERT_TRUE(Mission::FromJson(profile::get(keys::TextKey(keys::mission(0))), stored));
    EXPECT_EQ(stored.current_score, missiles);
}

}  // namespace
