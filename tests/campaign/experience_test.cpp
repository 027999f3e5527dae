// The experience bar and its level-up rewards: loading the working copies, the one-time catch-up
// of past level-ups, one level-up a frame with 20 diamonds per level reached, the fill and the
// alternating label, and the reward panel's chest.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>

#include "campaign/experience/experience_bar.h"
#include "campaign/experience/xp_level_up_reward_manager.h"
#include "engine/core/ui/ui.h"
#include "engine/core/world.h"
#include "engine/prefs/pref_store.h"
#include "tests/campaign/chest_panel.h"

namespace {

using testing_support::ChestPanel;

// An angle about the screen axis in [0, 360).
float turned(const eng::Transform& t) {
    // fmod keeps the sign of its first argument, so a negative angle needs a full turn added: 450
    // becomes 90, and -90 becomes 270.
    const float z = std::fmod(t.local_euler().z, 360.0f);
    return z < 0 ? z + 360.0f : z;
}

class ExperienceTest : public testing_support::ProfileCasesTest {
protected:
    // A menu screen with the bar, its fill and label, and (unless told not to) the reward panel.
    void open_screen(bool with_panel = true) {
        namespace ui = eng::ui;
        // The screen is built straight into the current world, not registered as a scene. Tests
        // that open a second screen call restart() or fresh_profile() first.
        eng::GameObject& canvas = ui::make_canvas(world(), "Canvas");
        fill = ui::make_image(canvas, "Fill", ui::at(ui::kTop, {0, -20}, {400, 20}))
                   .get_component<eng::Image>();
        fill->fill_method = eng::FillMethod::Horizontal;
        label = ui::make_text(canvas, "LevelText", ui::at(ui::kTop, {0, -50}, {400, 30}), "")
                    .get_component<eng::Text>();
        auto& b = world().create("ExperienceBar").add_component<ExperienceBar>();
        b.Experiencebar = fill;
        b.levelText = label;
        // Without a panel the bar's reward manager stays unset, and chest and panel keep whatever
        // they held before.
        if (with_panel) {
            chest = ChestPanel::make(world());
            auto& p = world().create("RewardPanel").add_component<XPLevelUpRewardManager>();
            p.chest_and_particles = chest.panel;
            p.reward_chest = chest.chest;
            p.reward_chest_open = ChestPanel::kOpen;
            p.reward_text = chest.text;
            p.reward_particle1 = chest.glow;
            p.reward_particle2 = chest.burst;
            b.xPLevelUpRewardManager = &p;
            panel = &p;
        }
        bar = &b;
    }
    // Call this before open_screen: the bar loads the stored values into its static working copies
    // and then works on those. To change XP on an open screen, write the static instead.
    void store_progress(int level, float current, float max) {
        eng::prefs().set_int("playerlevel", level);
        eng::prefs().set_float("currentExperience", current);
        eng::prefs().set_float("maxExperience", max);
    }
    // Marks the one-time catch-up as done, so that the diamonds a test counts come from its own
    // level-ups alone.
    void caught_up() { eng::prefs().set_int("hasReceivedPastLevelUpRewards", 1); }
    static int diamonds() { return eng::prefs().get_int("diamond", 0); }

    // These point into the screen opened last and are stale once the world is restarted.
    eng::Image* fill = nullptr;
    eng::Text* label = nullptr;
    ChestPanel chest;
    ExperienceBar* bar = nullptr;
    XPLevelUpRewardManager* panel = nullptr;
};

// --- the one-time catch-up ---

TEST_F(ExperienceTest, FreshProfileOpensThePanelOnceForNothing) {
    open_screen();
    step();
    EXPECT_EQ(ExperienceBar::playerlevel, 1);
    EXPECT_EQ(ExperienceBar::maxExperience, 20000.0f);
    EXPECT_EQ(ExperienceBar::currentExperience, 0.0f);
    EXPECT_TRUE(chest.shown()) << "the panel opens even for 0 diamonds";
    EXPECT_EQ(chest.text->text(), "Level Up!\n0 Diamonds");
    EXPECT_EQ(diamonds(), 0);
    EXPECT_EQ(eng::prefs().get_int("hasReceivedPastLevelUpRewards", 0), 1);

    // The next screen, and the next launch, pay nothing more.
    restart();
    // The flag stored by the first screen survives the restart, so this one starts with its panel
    // hidden.
    open_screen();
    step();
    EXPECT_FALSE(chest.shown());
    EXPECT_EQ(diamonds(), 0);
}

struct CatchUpCase {
    const char* name;
    int level;
    int stored_flag;  // -1: none stored
    bool with_panel;
    int paid;
};

TEST_F(ExperienceTest, CatchUpPaysThePastLevelUpsOnTopOfTheStoredDiamonds) {
    // The paid amounts are 20 diamonds for each level from 2 up to the stored one: level 10 gives
    // 20 x (2 + ... + 10) = 20 x 54 = 1080. Only a stored flag of exactly 1 stops the payment; 0,
    // 2 and a missing flag all let it through.
    const CatchUpCase cases[] = {
        {"level 2", 2, -1, true, 40},
        {"level 5: 20 x (2 + 3 + 4 + 5)", 5, -1, true, 280},
        {"level 10", 10, -1, true, 1080},
        {"flag stored false", 5, 0, true, 280},
        {"a flag of 2 is no stored true", 5, 2, true, 280},
        {"already caught up", 5, 1, true, 0},
        {"screen without a panel still pays", 5, -1, false, 280},
        {"stored level below 1 pays nothing", -3, -1, true, 0},
        {"stored level far beyond play saturates", INT_MAX, -1, true, INT_MAX},
    };
    for (const CatchUpCase& c : cases) {
        SCOPED_TRACE(c.name);
        fresh_profile();
        eng::prefs().set_int("diamond", 100);
        // Zero XP keeps an ordinary level-up from adding its own reward in the same frame.
        store_progress(c.level, 0, 20000);
        if (c.stored_flag >= 0)
            eng::prefs().set_int("hasReceivedPastLevelUpRewards", c.stored_flag);
        open_screen(c.with_panel);
        step();
        // The sum is made in 64 bits because 100 + INT_MAX does not fit an int. The cap then gives
        // the balance at which the wallet must saturate.
        EXPECT_EQ(diamonds(), std::min<std::int64_t>(100 + std::int64_t(c.paid), INT_MAX));
        EXPECT_EQ(eng::prefs().get_int("hasReceivedPastLevelUpRewards", 0), 1);
        // In the case without a panel, chest still holds pointers from an earlier case's screen,
        // whose world is gone, so it must not be touched.
        if (c.with_panel) {
            EXPECT_EQ(chest.shown(), c.stored_flag != 1);
            if (c.stored_flag != 1) {
                // The text names the amount just paid, not the new balance: 280 when the wallet
                // goes from 100 to 380.
                EXPECT_EQ(chest.text->text(), "Level Up!\n" + std::to_string(c.paid) + " Diamonds");
            }
        }
    }
}

// --- level-ups ---

TEST_F(ExperienceTest, XpCoveringSeveralLevelsRaisesOneLevelAFrameEachWithItsReward) {
    caught_up();
    // Level 1 costs 20000 and leaves 80000; level 2 costs 50000 and leaves 30000, which is short
    // of the 80000 for level 3. That makes two level-ups in two frames, and a third frame in which
    // nothing may change.
    store_progress(1, 100000, 20000);
    open_screen();
    struct After {
        int level;
        float current, max;
        int diamonds;
    };
    // The wallet is re-read at every payment: diamonds stored meanwhile stay.
    const After frames[] = {{2, 80000, 50000, 40},
                            {3, 30000, 80000, 1000 + 40 + 60},
                            {3, 30000, 80000, 1000 + 40 + 60}};
    for (std::size_t i = 0; i < std::size(frames); ++i) {
        SCOPED_TRACE(i);
        step();
        const After& a = frames[i];
        EXPECT_EQ(ExperienceBar::playerlevel, a.level);
        EXPECT_EQ(ExperienceBar::currentExperience, a.current);
        EXPECT_EQ(ExperienceBar::maxExperience, a.max);
        EXPECT_EQ(eng::prefs().get_int("playerlevel", 0), a.level);
        // The default of -1 makes a missing key fail, where 0 could pass for a real amount of XP.
        EXPECT_EQ(eng::prefs().get_float("currentExperience", -1), a.current);
        EXPECT_EQ(eng::prefs().get_float("maxExperience", -1), a.max);
        EXPECT_EQ(diamonds(), a.diamonds);
        if (i == 0) {
            EXPECT_EQ(chest.text->text(), "Level Up!\n40 Diamonds");
            // The second payment must build on this 1040 and reach 1100. A balance remembered from
            // the first payment would give 100 and wipe out the 1000 stored in between.
            eng::prefs().set_int("diamond", 1000 + 40);  // paid elsewhere meanwhile
        }
        if (i == 1) {
            EXPECT_EQ(chest.text->text(), "Level Up!\n60 Diamonds");
        }
    }
}

struct LevelUpCase {
    int level;
    float current, max;
    int level_after;
    float current_after, max_after;
    int paid;
};

TEST_F(ExperienceTest, LevelUpNeedsTheWholeAmountAndPaysTwentyPerLevelReached) {
    // The rows sit on and just below the threshold. At level 4 the cost is 20000 + 30000 x 3 =
    // 110000; meeting it leads to level 5, a new cost of 140000 and a reward of 20 x 5 = 100.
    const LevelUpCase cases[] = {
        {1, 20000, 20000, 2, 0, 50000, 40},  // exactly enough: 0 XP left
        {1, 19999, 20000, 1, 19999, 20000, 0},
        {4, 110000, 110000, 5, 0, 140000, 100},  // from level n: 20000 + 30000 x (n - 1)
        {9, 250001, 260000, 9, 250001, 260000, 0},
    };
    for (const LevelUpCase& c : cases) {
        SCOPED_TRACE(c.level);
        fresh_profile();
        caught_up();
        store_progress(c.level, c.current, c.max);
        open_screen();
        // The second frame shows that one payment of XP raises one level only and that no reward
        // is paid twice.
        step(2);
        EXPECT_EQ(ExperienceBar::playerlevel, c.level_after);
        EXPECT_EQ(ExperienceBar::currentExperience, c.current_after);
        EXPECT_EQ(ExperienceBar::maxExperience, c.max_after);
        EXPECT_EQ(diamonds(), c.paid);
        EXPECT_EQ(chest.shown(), c.paid > 0);
    }
}

TEST_F(ExperienceTest, XpAddedWhileTheScreenIsOpenLevelsUpOnTheNextFrame) {
    caught_up();
    store_progress(2, 45000, 50000);
    open_screen();
    step();
    ASSERT_EQ(ExperienceBar::playerlevel, 2);
    // The static is changed, not the stored value, so the bar has to compare its working copy
    // again on each frame. 45000 + 6000 = 51000 covers the 50000 and leaves 1000.
    ExperienceBar::currentExperience += 6000;  // what a battle's end adds
    step();
    EXPECT_EQ(ExperienceBar::playerlevel, 3);
    EXPECT_EQ(ExperienceBar::currentExperience, 1000.0f);
    EXPECT_EQ(diamonds(), 60);
}

// --- the bar and its label ---

TEST_F(ExperienceTest, FillApproachesTheShareAndTheLabelAlternatesEveryThreeSeconds) {
    caught_up();
    store_progress(3, 12500, 50000);
    open_screen();
    // The share is 12500 / 50000 = 0.25. Starting from a full bar makes the approach visible: the
    // first frame covers 2/60 of the gap, which takes the fill from 1 to 0.975.
    fill->fill_amount = 1;
    step();
    EXPECT_FLOAT_EQ(bar->lerpSpeed, 2.0f / 60.0f);
    EXPECT_NEAR(fill->fill_amount, 1 + (0.25f - 1) * (2.0f / 60.0f), 1e-6f);
    EXPECT_EQ(label->text(), "Level: 3");

    // With the first frame, this stops at about 2.92 s, just before the label changes at 3 s. The
    // following steps land at about 3.12, 6.12 and 9.12 s, one in each later three-second span.
    step_seconds(2.9f);
    EXPECT_EQ(label->text(), "Level: 3");
    step_seconds(0.2f);
    EXPECT_EQ(label->text(), "12,500/50,000");
    EXPECT_NEAR(fill->fill_amount, 0.25f, 0.01f);
    step_seconds(3.0f);
    EXPECT_EQ(label->text(), "Level: 3");
    step_seconds(3.0f);
    EXPECT_EQ(label->text(), "12,500/50,000") << "for the life of the screen";

    // A stored XP that reads as no share (0 of 0 levels up; then none of none) keeps the bar
    // inside 0..1.
    fill->fill_amount = 0.5f;
    // Comparisons with NaN are false, so both checks below fail if it reaches the fill amount.
    ExperienceBar::maxExperience = std::numeric_limits<float>::quiet_NaN();
    step();
    EXPECT_GE(fill->fill_amount, 0.0f);
    EXPECT_LE(fill->fill_amount, 1.0f);
}

// --- the reward panel ---

TEST_F(ExperienceTest, ChestWobblesOpensAndHidesAfterItsTimer) {
    // The catch-up is left pending here, so opening the screen at level 5 is enough to trigger a
    // reward of 280.
    store_progress(5, 0, 140000);
    open_screen();
    step();
    ASSERT_TRUE(chest.shown());
    EXPECT_EQ(diamonds(), 280) << "paid the moment the reward shows";
    EXPECT_TRUE(chest.sound->is_playing());
    EXPECT_EQ(chest.text->color.a, 0.0f);
    const eng::Vec3 text_pos = chest.text->transform().local_position();
    const double shown_at = world().time();

    step_seconds(1.55f);
    EXPECT_EQ(chest.chest->sprite(), ChestPanel::kClosed) << "still wobbling";
    // At 120 degrees a second the glow has turned about 186 degrees by now. It moves 2 degrees a
    // frame, so the tolerance of 3 allows for a frame of offset.
    EXPECT_NEAR(turned(chest.glow->transform()), 120.0 * (world().time() - shown_at), 3.0)
        << "a turn every 3 s";

    step_seconds(1.5f);  // the 30 swings of 0.1 s are over
    EXPECT_EQ(chest.chest->sprite(), ChestPanel::kOpen);
    EXPECT_NEAR(chest.chest->transform().local_euler().z, 0.0f, 1e-3f);
    EXPECT_TRUE(chest.burst->is_playing());
    EXPECT_EQ(chest.text->color.a, 1.0f);

    // About 3.4 s after the reward, the text has finished its rise and growth, which begin once
    // the chest is open.
    step_seconds(0.35f);
    EXPECT_NEAR(chest.text->transform().local_position().y, text_pos.y + 2.5f, 1e-3f);
    EXPECT_NEAR(chest.text->transform().local_scale().x, 3.5f, 1e-3f);
    EXPECT_NEAR(chest.text->transform().local_scale().y, 3.5f, 1e-3f);

    // disableTimer: 8 s after the reward.
    step_seconds(8.0f - 3.5f - 0.2f);
    // Some 7.7 s have passed since the reward. The next 0.4 s goes past the 8 s mark, so the two
    // checks enclose the moment of hiding.
    EXPECT_TRUE(chest.shown());
    step_seconds(0.4f);
    EXPECT_FALSE(chest.shown());
    EXPECT_EQ(diamonds(), 280);
}

TEST_F(ExperienceTest, TapWhileTheChestWobblesHidesThePanelWithTheDiamondsPaid) {
    store_progress(5, 0, 140000);
    open_screen();
    step(10);
    ASSERT_TRUE(chest.shown());
    tap({640, 360});
    step();
    EXPECT_FALSE(chest.shown());
    EXPECT_EQ(diamonds(), 280);
    // Ten seconds outlast both the 3 s wobble and the 8 s timer, so whatever was still scheduled
    // at the tap can neither reopen the panel nor pay again.
    step_seconds(10);
    EXPECT_FALSE(chest.shown());
    EXPECT_EQ(diamonds(), 280);
}

}  // namespace
