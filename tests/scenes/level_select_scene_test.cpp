// The seven level-select screens as built: thirty levels open or locked by the levels reached, a
// tap on an open level starts the nation's battle with its waves, the boosters and their ad
// notice, the back button, and the briefing typed on five of them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "battle/controls/boosters.h"
#include "battle/director/gm.h"
#include "campaign/briefing/mission_text_displayer.h"
#include "campaign/levels/level_select.h"
#include "engine/base/localization.h"
#include "engine/core/ui/ui.h"
#include "engine/core/world.h"
#include "game/ids.h"
#include "game/profile.h"
#include "game/texts.h"
#include "tests/fixtures/headless.h"

namespace {

constexpr int kLevels = 30;
const eng::Color kGrey{0.5f, 0.5f, 0.5f, 1};

class LevelScreens : public testing_support::HeadlessTest {
protected:
    void SetUp() override {
        HeadlessTest::SetUp();
    }
    void open(const ids::Nation& n, int reached) {
        profile::set(keys::level_reached(n), reached);
        ASSERT_TRUE(load_scene(n.levels_scene_index));
        step();
    }
    eng::Button& level(int l) {
        eng::GameObject* b = world().find("Level" + std::to_string(l));
        EXPECT_NE(b, nullptr) << "level " << l;
        return *b->get_component<eng::Button>();
    }
    eng::Text* briefing_text() {
        eng::GameObject* t = world().find("BriefingText");
        return t ? t->get_component<eng::Text>() : nullptr;
    }
};

TEST_F(LevelScreens, LevelsOpenUpToTheLevelReachedAndTheRestWearTheLock) {
    struct Case {
        const char* nation;
        int reached;
    };
    for (const Case c : {Case{"USA", 1}, Case{"Russia", 12}, Case{"Israel", 1}, Case{"China", 2},
                         Case{"Ukraine", 21}, Case{"DPRK", 1}, Case{"Iran", 30}, Case{"USA", 99}}) {
        SCOPED_TRACE(std::string(c.nation) + " reached " + std::to_string(c.reached));
        open(*ids::nation_by_id(c.nation), c.reached);
        ASSERT_NE(world().find_object_of_type<levels::LevelSelect>(), nullptr);
        EXPECT_EQ(world().find_object_of_type<levels::LevelSelect>()->Levelbuttons.size(),
                  std::size_t(kLevels));
        for (int l = 1; l <= kLevels; ++l) {
            eng::Button& b = level(l);
            const bool is_open = l <= c.reached;
            eng::Text* number = eng::ui::label_of(b.game_object());
            ASSERT_NE(number, nullptr);
            EXPECT_EQ(number->text(), std::to_string(l)) << "the number is the first label";
            EXPECT_EQ(b.interactable, is_open) << "level " << l;
            EXPECT_EQ(number->color, is_open ? eng::Color::white() : kGrey) << "level " << l;
            eng::Transform* lock = b.game_object().transform().find("Lock");
            ASSERT_NE(lock, nullptr);
            EXPECT_EQ(lock->game_object().active_self(), !is_open) << "level " << l;
            EXPECT_EQ(b.game_object().get_component<eng::Image>()->sprite(),
                      is_open ? "ui/button" : "ui/button_locked")
                << "level " << l;
        }
    }
}

TEST_F(LevelScreens, ATapOnLevelOneStartsTheNationsBattleWithItsWaves) {
    struct Case {
        const char* nation;
        int waves;
    };
    for (const Case c : {Case{"USA", 3}, Case{"Israel", 2}, Case{"DPRK", 1}}) {
        SCOPED_TRACE(c.nation);
        const ids::Nation& n = *ids::nation_by_id(c.nation);
        open(n, 1);
        // A locked level does not take the tap.
        ASSERT_TRUE(click_button("Level2"));
        step_seconds(0.4f);
        EXPECT_EQ(world().active_scene_index(), n.levels_scene_index);
        EXPECT_EQ(GM::levelBeingPlayed, 0);

        ASSERT_TRUE(click_button("Level1"));
        step_seconds(0.2f);
        EXPECT_EQ(world().active_scene_index(), n.levels_scene_index) << "loads after 0.3 s";
        step_seconds(0.2f);
        EXPECT_EQ(world().active_scene_index(), n.battle_scene);
        EXPECT_EQ(GM::levelBeingPlayed, 1);
        EXPECT_EQ(GM::AttackTimer, c.waves);
        GM::levelBeingPlayed = GM::AttackTimer = 0;
    }
}

TEST_F(LevelScreens, BackGoesToTheNationSelect) {
    open(*ids::nation_by_id("China"), 1);
    ASSERT_TRUE(click_button("BackButton"));
    step_seconds(0.4f);
    EXPECT_EQ(world().active_scene_index(), ids::scene::kLevels);
}

TEST_F(LevelScreens, BoostersAskForAnAdAndShowTheNoticeWhenNoneOpens) {
    const ids::Nation& usa = *ids::nation_by_id("USA");
    open(usa, 1);
    // A fresh install has no doubling to renew: the button is locked and grey.
    eng::Button& ammo = *world().find("DoubleAmmoButton")->get_component<eng::Button>();
    EXPECT_FALSE(ammo.interactable);
    EXPECT_EQ(ammo.game_object().get_component<eng::Image>()->sprite(), "ui/button_locked");

    profile::set(keys::DoubleAmmoState, boosters::doubleAmmoUsed);
    open(usa, 1);
    eng::Button& ready = *world().find("DoubleAmmoButton")->get_component<eng::Button>();
    EXPECT_TRUE(ready.interactable);
    EXPECT_EQ(ready.game_object().get_component<eng::Image>()->sprite(), "ui/button_accent");

    // No ad manager here (the screen was entered without the menu): the request has no effect.
    ASSERT_TRUE(click_button("FreeDiamondButton"));
    EXPECT_TRUE(boosters::add_free_diamond_btn_clicked);
    EXPECT_EQ(world().find("AdUnavailable"), nullptr);

    // An ad that failed to open raised the flag: the notice shows for 2 s.
    for (const char* button : {"DoubleAmmoButton", "FreeDiamondButton"}) {
        SCOPED_TRACE(button);
        boosters::IsAdunavailable = true;
        ASSERT_TRUE(click_button(button));
        eng::GameObject* notice = world().find("AdUnavailable");
        ASSERT_NE(notice, nullptr);
        EXPECT_EQ(eng::ui::label_of(*notice)->text(),
                  eng::Localization::instance().get(texts::kLevelSelect,
                                                    texts::level_select::kAdUnavailable));
        step_seconds(1.9f);
        EXPECT_NE(world().find("AdUnavailable"), nullptr);
        step_seconds(0.2f);
        EXPECT_EQ(world().find("AdUnavailable"), nullptr);
        EXPECT_FALSE(boosters::IsAdunavailable);
    }
}

TEST_F(LevelScreens, TheBriefingTypesTheFirstSentenceUntilTheFirstWinThenTheSecond) {
    const eng::Localization& loc = eng::Localization::instance();
    for (const auto& s : texts::briefing::kSentences) {
        const ids::Nation& n = *ids::nation_by_id(s.nation);
        for (int reached : {1, 2}) {
            SCOPED_TRACE(std::string(s.nation) + " reached " + std::to_string(reached));
            const std::string sentence =
                loc.get(texts::kBriefing, reached == 1 ? s.first : s.second);
            open(n, reached);
            eng::Text* text = briefing_text();
            ASSERT_NE(text, nullptr);
            // The first letter is typed in the first frame, with the locks already in place.
            EXPECT_EQ(text->text(), sentence.substr(0, 1));
            EXPECT_FALSE(level(reached + 1).interactable);
            // About 0.03 s a letter.
            step_seconds(0.03f * float(sentence.size()) - 0.1f);
            EXPECT_LT(text->text().size(), sentence.size());
            step_seconds(0.2f);
            EXPECT_EQ(text->text(), sentence);
        }
    }
}

// The level select locks in its start and the briefing types in its start; starts run in the
// order the objects were created, so the screen creates the level select first.
TEST_F(LevelScreens, TheLockPassRunsBeforeTheBriefingTypes) {
    open(*ids::nation_by_id("Iran"), 3);
    const auto* select = world().find_object_of_type<levels::LevelSelect>();
    const auto* typer = world().find_object_of_type<MissionTextDisplayer>();
    ASSERT_TRUE(select && typer);
    EXPECT_LT(select->game_object().creation_id(), typer->game_object().creation_id());
    EXPECT_EQ(MissionTextDisplayer::index, 1);
}

TEST_F(LevelScreens, UkraineAndDprkHaveNoBriefingAndLeaveItsChoice) {
    for (const char* id : {"Ukraine", "DPRK"}) {
        SCOPED_TRACE(id);
        MissionTextDisplayer::index = 1;
        open(*ids::nation_by_id(id), 1);
        EXPECT_EQ(world().find_object_of_type<MissionTextDisplayer>(true), nullptr);
        EXPECT_EQ(world().find("Briefing"), nullptr);
        EXPECT_EQ(MissionTextDisplayer::index, 1);
        // The boosters stand on every screen.
        EXPECT_NE(world().find("DoubleAmmoButton"), nullptr);
        EXPECT_NE(world().find("FreeDiamondButton"), nullptr);
    }
}

}  // namespace
