// The battle's tutorial panels as built: one a battle in their order, the battle frozen and the
// loading overlay hidden until the panel's button is tapped; the test player taps it and nothing
// else.
#include <gtest/gtest.h>

#include <string>

#include "battle/director/gm.h"
#include "engine/core/time.h"
#include "engine/core/world.h"
#include "game/ids.h"
#include "game/profile.h"
#include "harness/autoplay.h"
#include "tests/battle/battle_rows.h"
#include "tests/fixtures/headless.h"

namespace {

constexpr const char* kPanels[] = {"FlakTutorial", "ButtonsTutorial", "AvengerTutorial"};

class TutorialPanels : public testing_support::HeadlessTest {
protected:
    void battle() {
        next_battle();
        ASSERT_TRUE(load_scene(ids::scene::kUsa));
        step();
    }
    // The one open panel's name, or empty.
    std::string open_panel() {
        std::string open;
        for (const char* p : kPanels)
            if (world().find(p)) open += p;
        return open;
    }
    bool overlay_shown() { return world().find("LoadingOverlay") != nullptr; }
};

TEST_F(TutorialPanels, OnePanelABattleInOrderFreezingTheBattleUntilDismissed) {
    profile::set(keys::EquippedWeapon, "Avenger");
    for (const char* expected : kPanels) {
        SCOPED_TRACE(expected);
        battle();
        EXPECT_EQ(open_panel(), expected);
        EXPECT_FALSE(overlay_shown());
        // Frozen: no game time passes and no wave is flown.
        const double t = eng::Time::time();
        step_seconds(5);
        EXPECT_EQ(eng::Time::time(), t);
        EXPECT_EQ(GM::AttackTimer, 3);
        EXPECT_EQ(world().find_all_with_tag("missile").size(), 0u);

        ASSERT_TRUE(click_button("DismissButton"));
        EXPECT_EQ(open_panel(), "");
        EXPECT_TRUE(overlay_shown());
        EXPECT_EQ(eng::Time::time_scale(), 1.0f);
        step_seconds(1);
        EXPECT_GT(eng::Time::time(), t + 0.9);
    }
    // Every panel shown: none, and the battle runs at once.
    battle();
    EXPECT_EQ(open_panel(), "");
    EXPECT_EQ(world().find("Tutorials"), nullptr) << "the tutorial object hides itself";
    EXPECT_EQ(eng::Time::time_scale(), 1.0f);
    EXPECT_TRUE(overlay_shown());
}

TEST_F(TutorialPanels, TheAvengerPanelWaitsForABattleWithTheAvenger) {
    profile::set(keys::FlakTutorialHasShown, 1);
    profile::set(keys::ButtonsTutorialHasShown, 1);
    battle();  // the Flak 88 of a fresh profile
    EXPECT_EQ(open_panel(), "");
    EXPECT_EQ(eng::Time::time_scale(), 1.0f);
    profile::set(keys::EquippedWeapon, "Avenger");
    battle();
    EXPECT_EQ(open_panel(), "AvengerTutorial");
    EXPECT_EQ(eng::Time::time_scale(), 0.0f);
}

TEST_F(TutorialPanels, TheTestPlayerDismissesThePanelAndPressesNothingElse) {
    profile::set(keys::EquippedWeapon, "Patriot");
    next_battle();
    ASSERT_TRUE(load_scene(ids::scene::kUsa));
    AutoPlayer::join(world());
    int dismissed = 0;
    for (int frame = 0; frame < 20 * 60; ++frame) {
        step();
        eng::Input& in = world().input();
        if (eng::GameObject* clicked = in.last_clicked_control().get()) {
            EXPECT_EQ(clicked->name(), "DismissButton") << "frame " << frame;
            ++dismissed;
            in.set_last_clicked_control({});
        }
    }
    EXPECT_EQ(dismissed, 1);
    EXPECT_EQ(open_panel(), "");
    EXPECT_EQ(eng::Time::time_scale(), 1.0f);
    EXPECT_GT(eng::Time::time(), 15.0);
}

}  // namespace
