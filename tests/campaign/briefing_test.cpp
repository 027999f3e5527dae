// The briefing typed in game time, the sentence the level select chooses for it, and the
// one-time tutorial panels that freeze the battle until dismissed.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "campaign/briefing/mission_text_displayer.h"
#include "campaign/briefing/tutorials.h"
#include "campaign/levels/level_select.h"
#include "engine/core/time.h"
#include "engine/core/ui/ui.h"
#include "engine/core/world.h"
#include "game/ids.h"
#include "game/profile.h"
#include "tests/fixtures/headless.h"

namespace {

// Scene numbers under which the fixtures register their own small scenes; load_scene gets the same
// number back.
constexpr int kScreen = 2;
constexpr int kBattle = 8;
// The label is created already holding this text, and the expected strings include it, so typing
// has to add to the label's text instead of replacing it.
const std::string kPrefix = "Briefing: ";
const std::string kFirst = "Hold the line today.";  // 20 characters
const std::string kSecond = "Again they come.";

class BriefingTest : public testing_support::HeadlessTest {
protected:
    void SetUp() override {
        HeadlessTest::SetUp();
        // The sentence index is static and outlives the world. Cases that open no level select
        // expect sentence 0, so it is put back here, and again on the way out because the
        // missing-sentence case leaves it at 1.
        MissionTextDisplayer::index = 0;
    }
    void TearDown() override {
        HeadlessTest::TearDown();
        MissionTextDisplayer::index = 0;
    }

    // A screen with a briefing; with_level_select adds the USA level select after it, so the
    // briefing's start comes first.
    void open_briefing(std::vector<std::string> sentences, float speed, bool with_level_select) {
        // Captured by value, so the builder owns its sentences and speed after this function
        // returns. One test opens two briefings with different sentences under the same number, so
        // it relies on the newest builder being the one that runs.
        world().scenes().add(kScreen, "USA Levels", [=](eng::World& w) {
            eng::GameObject& canvas = eng::ui::make_canvas(w, "Canvas");
            eng::GameObject& label =
                eng::ui::make_text(canvas, "Briefing", eng::ui::fill(), kPrefix);
            auto& briefing = w.create("Briefing").add_component<MissionTextDisplayer>();
            briefing.sentences = sentences;
            briefing.displayText = eng::Ref<eng::Text>(label.get_component<eng::Text>());
            briefing.typingSpeed = speed;
            if (with_level_select) w.create("LevelSelect").add_component<USlevelbuttonM>();
        });
        // A failed ASSERT leaves only this helper, not the test that called it; the caller's own
        // checks then run without the scene.
        ASSERT_TRUE(load_scene(kScreen));
    }
    std::string shown() {
        // Two objects are named "Briefing": the label and the one carrying the displayer. Only the
        // label has a Text, so the lookup must yield the label, which is created first. Keep that
        // order or rename one of them.
        return world().find("Briefing")->get_component<eng::Text>()->text();
    }
};

TEST_F(BriefingTest, TypesTheSentenceInAboutASecondOfGameTime) {
        open_briefing({kFirst, kSecond}, 0.05f, false);
    step();
    EXPECT_EQ(shown(), kPrefix + "H") << "the first letter at once";
    // Counting begins after the first letter is out, so it measures only the pauses: 20 letters
    // leave 19 x 0.05 s = 0.95 s. The 3 s cap ends the loop if the sentence never completes.
    float elapsed = 0;
    while (shown() != kPrefix + kFirst && elapsed < 3) {
        step();
        elapsed += frame_time;
    }
    EXPECT_EQ(shown(), kPrefix + kFirst);
    EXPECT_NEAR(elapsed, 0.95f, 0.06f) << "19 pauses of 0.05 s before the last letter";
    step_seconds(1);
    EXPECT_EQ(shown(), kPrefix + kFirst) << "stops after the last letter";
}

TEST_F(BriefingTest, WaitsWhileTheGameIsPaused) {
    open_briefing({kFirst, kSecond}, 0.05f, false);
    // At 0.05 s a letter, 0.3 s types about 7 of the 20 letters. The check below makes sure the
    // sentence is still unfinished, since a finished one would stay unchanged during the pause for
    // the wrong reason.
    step_seconds(0.3f);
    const std::string part = shown();
    ASSERT_LT(part.size(), (kPrefix + kFirst).size());
    eng::Time::set_time_scale(0);
    step_seconds(2);
    EXPECT_EQ(shown(), part);
    eng::Time::set_time_scale(1);
    // About 0.65 s of typing is left after the first 0.3 s, so 1.2 s is enough only if the typing
    // goes on from where it stopped.
    step_seconds(1.2f);
    EXPECT_EQ(shown(), kPrefix + kFirst);
}

TEST_F(BriefingTest, TypesTheSentenceTheLevelSelectChoseForThisVisit) {
    // The level select is created after the briefing and still chooses first.
    const std::pair<int, std::string> cases[] = {{1, kFirst}, {2, kSecond}, {1, kFirst}};
    // Level 1 must select index 0 and level 2 index 1. Going back to 1 at the end shows that the
    // static index is set anew on each visit and does not keep the last choice.
    for (const auto& [reached, sentence] : cases) {
        SCOPED_TRACE(reached);
        profile::set(keys::level_reached(*ids::nation_by_id("USA")), reached);
        // With no pause between letters, 0.6 s still leaves room for a displayer that types one
        // letter a frame: 20 letters need 20 frames of 1/60 s, about 0.33 s.
        open_briefing({kFirst, kSecond}, 0.0f, true);
        step_seconds(0.6f);
        EXPECT_EQ(shown(), kPrefix + sentence);
    }
}

TEST_F(BriefingTest, TypesWholeLettersAndNothingForAMissingSentence) {
    // Cyrillic letters take two bytes each in UTF-8, so typing byte by byte would show half a
    // letter after the first step.
    open_briefing({"Ура", "Тревога"}, 0.05f, false);
    step();
    EXPECT_EQ(shown(), kPrefix + "У");
    step_seconds(0.5f);
    EXPECT_EQ(shown(), kPrefix + "Ура");
    // Index 1 lies past the end of a one-sentence list. It is set before the scene opens, and the
    // label must then keep its bare prefix.
    MissionTextDisplayer::index = 1;
    open_briefing({"Only one"}, 0.05f, false);
    step_seconds(0.5f);
    EXPECT_EQ(shown(), kPrefix);
}

// ------------------------------------------------------------------------------ tutorials

enum class Panel { None, Flak, Buttons, Avenger };

class TutorialsTest : public testing_support::HeadlessTest {
protected:
    void TearDown() override {
        // A test may end with a panel open and game time stopped. The time scale is global, so it
        // would carry over into the next test.
        eng::Time::set_time_scale(1);
        HeadlessTest::TearDown();
    }

    // The weapon is stored before the scene loads, so the tutorial finds it equipped when it picks
    // a panel. The final step lets that choice take effect before the caller looks.
    void start_battle(std::string_view weapon) {
        profile::set(keys::EquippedWeapon, weapon);
        world().scenes().add(kBattle, "USA", [this](eng::World& w) {
            w.create("LevelChanger");
            eng::GameObject& obj = w.create("Tutorial");
            auto& t = obj.add_component<Tutorials>();
            for (const char* name : {"FlakTutorial", "ButtonsTutorial", "AvengerTutorial"}) {
                eng::GameObject& panel = w.create(name, &obj.transform());
                // The panels start switched off, so one that is visible later was opened by
                // Tutorials. Looking them up while inactive needs the second argument of find.
                panel.set_active(false);
            }
            t.flak_tutorial = eng::Ref<eng::GameObject>(w.find("FlakTutorial", true));
            t.buttons_tutorial = eng::Ref<eng::GameObject>(w.find("ButtonsTutorial", true));
            t.avenger_tutorial = eng::Ref<eng::GameObject>(w.find("AvengerTutorial", true));
            t.level_changer = eng::Ref<eng::GameObject>(w.find("LevelChanger"));
            tutorials = t;
        });
        ASSERT_TRUE(load_scene(kBattle));
        step();
    }
    bool shown(const char* name) {
        eng::GameObject* o = world().find(name, true);
        // A panel is a child of the Tutorial object, so it counts as shown only if its parent is
        // active too. An object that does not exist counts as hidden.
        return o && o->active_in_hierarchy();
    }
    Panel panel() {
        const int n = shown("FlakTutorial") + shown("ButtonsTutorial") + shown("AvengerTutorial");
        EXPECT_LE(n, 1) << "one panel at most";
        if (shown("FlakTutorial")) return Panel::Flak;
        if (shown("ButtonsTutorial")) return Panel::Buttons;
        if (shown("AvengerTutorial")) return Panel::Avenger;
        return Panel::None;
    }
    // The battle's state with or without a panel open.
    void expect_frozen(bool frozen) {
        EXPECT_EQ(eng::Time::time_scale(), frozen ? 0.0f : 1.0f);
        EXPECT_EQ(shown("LevelChanger"), !frozen);
        EXPECT_EQ(shown("Tutorial"), frozen);
        // Three frames pass either way; only the game clock tells the two states apart. Exact
        // equality works because a time scale of 0 adds nothing to it.
        const double t = world().time();
        step(3);
        EXPECT_EQ(world().time() == t, frozen);
    }

    eng::Ref<Tutorials> tutorials;
};

TEST_F(TutorialsTest, EachPanelOnceInItsOrderWithTheAvengerRule) {
    struct Battle {
        const char* weapon;
        Panel panel;
    };
    // The third battle of the second profile is the telling one: the Avenger panel is still
    // pending, yet nothing opens because another gun is equipped.
    const std::vector<std::vector<Battle>> profiles = {
        // The Avenger in every battle.
        {{"Avenger", Panel::Flak}, {"Avenger", Panel::Buttons}, {"Avenger", Panel::Avenger},
         {"Avenger", Panel::None}},
        // The Avenger panel waits for a battle with the Avenger.
        {{"Flak88Gun", Panel::Flak}, {"Patriot", Panel::Buttons}, {"Flak88Gun", Panel::None},
         {"Avenger", Panel::Avenger}, {"Avenger", Panel::None}},
    };
    for (std::size_t p = 0; p < profiles.size(); ++p) {
        // Both profiles run in the same store, so the three flags are cleared before each one.
        for (const auto* key : {&keys::FlakTutorialHasShown, &keys::ButtonsTutorialHasShown,
                                &keys::AvengerTutorialHasShown})
            profile::set(*key, 0);
        for (std::size_t b = 0; b < profiles[p].size(); ++b) {
            const Battle& battle = profiles[p][b];
            SCOPED_TRACE("profile " + std::to_string(p) + " battle " + std::to_string(b + 1));
            start_battle(battle.weapon);
            EXPECT_EQ(panel(), battle.panel);
            expect_frozen(battle.panel != Panel::None);
            // With nothing pending there is no panel to dismiss, and the frozen state was already
            // checked above.
            if (battle.panel == Panel::None) continue;
            // Dismissing takes effect within the call: the time scale and the level changer are
            // checked without another step.
            tutorials->SetTimeScaleToOne();
            EXPECT_EQ(eng::Time::time_scale(), 1.0f);
            EXPECT_TRUE(shown("LevelChanger"));
        }
    }
}

TEST_F(TutorialsTest, APanelCountsAsShownWhenItOpens) {
    start_battle("Flak88Gun");
    ASSERT_EQ(panel(), Panel::Flak);
    EXPECT_EQ(profile::get(keys::FlakTutorialHasShown), 1);
    // The run ends with the panel open; the next launch goes on to the buttons panel.
    step();
    // The flag was written when the panel opened and the panel was never dismissed, so the next
    // launch must find the flag in the stored profile.
    restart();
    start_battle("Flak88Gun");
    EXPECT_EQ(panel(), Panel::Buttons);
    EXPECT_EQ(profile::get(keys::ButtonsTutorialHasShown), 1);
    EXPECT_EQ(profile::get(keys::AvengerTutorialHasShown), 0);
}

TEST_F(TutorialsTest, NothingPendingHidesTheTutorialAndTheBattleRuns) {
    profile::set(keys::FlakTutorialHasShown, 1);
    profile::set(keys::ButtonsTutorialHasShown, 1);
    profile::set(keys::AvengerTutorialHasShown, 1);
    // The Avenger is equipped on purpose: the weapon rule would allow its panel, so only the
    // stored flag can hold it back.
    start_battle("Avenger");
    EXPECT_EQ(panel(), Panel::None);
    expect_frozen(false);
}

}  // namespace
