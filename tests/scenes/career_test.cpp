// A career by clicks, on one profile: the menu, the USA's levels 1 and 2 won (the test player
// defends and dismisses the first-time panels), the weapons screen's first upgrade of the Flak 88,
// level 3 won with it. The wallet holds every payment and price; XP, the missions and the USA's
// enemy power move.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "battle/director/gm.h"
#include "campaign/experience/experience_bar.h"
#include "campaign/missions/mission_manager.h"
#include "engine/prefs/pref_store.h"
#include "game/ids.h"
#include "game/profile.h"
#include "game/profile_keys.h"
#include "harness/autoplay.h"
#include "tests/fixtures/headless.h"

namespace {

namespace scene = ids::scene;

class Career : public testing_support::HeadlessTest {
protected:
    // Clicks a button and waits for the load it schedules.
    void go(const char* button, int scene_index) {
        ASSERT_TRUE(click_button(button)) << button << " not shown in scene "
                                          << world().active_scene_name();
        ASSERT_TRUE(step_until([&] { return world().active_scene_index() == scene_index; }, 60))
            << button << " did not lead to scene " << scene_index;
        step();
    }
    // From the nation select: the USA, the level, its battle defended to its results.
    void win_usa_level(int level) {
        go("USAButton", scene::kUsaLevels);
        go(("Level" + std::to_string(level)).c_str(), scene::kUsa);
        AutoPlayer::join(world());
        ASSERT_TRUE(step_until([&] { return world().active_scene_index() == scene::kMissionStats; },
                               60 * 400));
        ASSERT_EQ(GM::mission_end_state, 1) << "level " << level << " won";
        // What the results screen pays: twice the battle's cash and the level bonus.
        paid += 2 * std::int64_t(GM::Cash) + 1000 * std::int64_t(ExperienceBar::playerlevel);
        step();
    }
    std::int64_t paid = 0;
};

TEST_F(Career, WinsUpgradesAndWinsAgainWithTheWalletInStep) {
    ASSERT_TRUE(load_scene(scene::kMenu));
    step(2);
    go("PlayButton", scene::kLevels);
    win_usa_level(1);
    go("ContinueButton", scene::kLevels);
    win_usa_level(2);
    EXPECT_EQ(profile::get(keys::level_reached(*ids::nation_by_id("USA"))), 3);
    go("ContinueButton", scene::kLevels);
    EXPECT_EQ(profile::get(keys::MyCash).value(), paid);

    // The weapons screen opens on the equipped Flak 88: its first upgrade costs 50,000.
    ASSERT_GE(paid, 50000) << "two wins pay for the upgrade";
    go("ArsenalButton", scene::kArsenal);
    ASSERT_TRUE(click_button("BuyButton"));
    step();
    paid -= 50000;
    EXPECT_EQ(profile::get(keys::weapon_upgrade_level("Flak88Gun")), 1);
    EXPECT_EQ(profile::get(keys::MyCash).value(), paid);
    go("BackButton", scene::kLevels);

    const float power_before = profile::get(keys::enemy_current_power(*ids::nation_by_id("USA")));
    EXPECT_LT(power_before, 700000.0f) << "the USA's enemy power fell with the XP won";
    const int level_before = profile::get(keys::PlayerLevel);
    const float xp_before = profile::get(keys::CurrentExperience);

    win_usa_level(3);
    // The battle's XP was booked: more XP toward the level, or a level more.
    EXPECT_TRUE(profile::get(keys::PlayerLevel) > level_before ||
                profile::get(keys::CurrentExperience) > xp_before);
    EXPECT_LT(profile::get(keys::enemy_current_power(*ids::nation_by_id("USA"))), power_before);
    go("MenuButton", scene::kMenu);
    EXPECT_EQ(profile::get(keys::MyCash).value(), paid);
    EXPECT_GT(profile::get(keys::TotalMissileHits), 0) << "the battles were fought";

    // The board opened with the menu counted the kills of the missions it shows (the first three
    // of the queue).
    int counted = 0;
    for (std::size_t i = 0; i < 3 && i < MissionManager::missions.size(); ++i)
        counted += MissionManager::missions[i].current_score;
    EXPECT_GT(counted, 0);
}

}  // namespace
