// Scene flow: the click, then 0.3 s of real time, then the load by build index; the Rage set-up;
// the hint toggle; buttons whose click sound is missing do nothing.
#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <string>
#include <vector>

#include "battle/director/gm.h"
#include "campaign/navigation/levels_control.h"
#include "campaign/navigation/mainmenuplay.h"
#include "engine/core/audio_source.h"
#include "engine/core/time.h"
#include "engine/core/world.h"
#include "tests/fixtures/headless.h"

namespace {

// The same index is the target of RussiaLevel, so the record of loads has to be cleared after the
// stub itself is loaded.
constexpr int kStub = 3;  // the scene the test starts from

// Registers indices 0 to 21, which covers every target in the tests. Only the stub scene gets
// objects; the others just note that they were loaded.
class NavigationTest : public testing_support::HeadlessTest {
protected:
    void SetUp() override {
        HeadlessTest::SetUp();
        // These flags are static, so they are cleared before and after each test to keep a draw
        // from leaking into the next one.
        GM::IsBankRageMode = GM::IsCapitalRageMode = GM::IsOilRigRageMode = false;
        // Every index loads a bare scene that records itself.
        for (int i = 0; i < 22; ++i)
            world().scenes().add(i, "scene" + std::to_string(i), [this, i](eng::World& w) {
                loads.push_back(i);
                // Read at load time, so a test that changes with_sounds must load the stub again
                // for it to take effect.
                if (i != kStub || !with_sounds) return;
                for (const char* tag : {"buttonSound1", "buttonSound2"}) {
                    eng::GameObject& s = w.create(tag);
                    s.set_tag(tag);
                    // The clicks must sound only when a button asks for them, not when the scene
                    // starts.
                    s.add_component<eng::AudioSource>("click").play_on_awake = false;
                }
                eng::GameObject& hint = w.create("Hint");
                hint.set_tag("hint");
                menu = &w.create("Menu").add_component<mainmenuplay>();
                levels = &w.create("Levels").add_component<LevelsControl>();
            });
        load_scene(kStub);
        step();  // mainmenuplay finds the click sounds before its first frame
        loads.clear();
    }
    void TearDown() override {
        // The time scale is global, and one test sets it to 0.
        eng::Time::set_time_scale(1);
        HeadlessTest::TearDown();
        GM::IsBankRageMode = GM::IsCapitalRageMode = GM::IsOilRigRageMode = false;
    }

    bool with_sounds = true;
    std::vector<int> loads;
    // Set again by each load of the stub with sounds; they refer to objects of that scene and do
    // not outlast it.
    eng::Ref<mainmenuplay> menu;
    eng::Ref<LevelsControl> levels;
};

TEST_F(NavigationTest, EachButtonLoadsItsSceneAfterTheClickDelay) {
    struct Case {
        const char* name;
        std::function<void(mainmenuplay&, LevelsControl&)> press;
        int scene;
    };
    const std::vector<Case> cases = {
        {"BacktoMenu", [](mainmenuplay& m, LevelsControl&) { m.BacktoMenu(); }, 0},
        {"NationSelect", [](mainmenuplay& m, LevelsControl&) { m.NationSelect(); }, 1},
        {"LevelSelect", [](mainmenuplay& m, LevelsControl&) { m.LevelSelect(); }, 1},
        {"Settings", [](mainmenuplay& m, LevelsControl&) { m.Settings(); }, 12},
        {"USALevel", [](mainmenuplay&, LevelsControl& l) { l.USALevel(); }, 2},
        {"RussiaLevel", [](mainmenuplay&, LevelsControl& l) { l.RussiaLevel(); }, 3},
        {"IsraelLevel", [](mainmenuplay&, LevelsControl& l) { l.IsraelLevel(); }, 4},
        {"ChinaLevel", [](mainmenuplay&, LevelsControl& l) { l.ChinaLevel(); }, 5},
        {"UkraineLevel", [](mainmenuplay&, LevelsControl& l) { l.UkraineLevel(); }, 16},
        {"DPRKLevel", [](mainmenuplay&, LevelsControl& l) { l.DPRKLevel(); }, 18},
        {"SelectNation(20)", [](mainmenuplay&, LevelsControl& l) { l.SelectNation(20); }, 20},
        {"SelectNation(9)", [](mainmenuplay&, LevelsControl& l) { l.SelectNation(9); }, 9},
        {"RageMode", [](mainmenuplay&, LevelsControl& l) { l.RageMode(); }, 14},
        {"Arsenal", [](mainmenuplay&, LevelsControl& l) { l.Arsenal(); }, 6},
        {"Store", [](mainmenuplay&, LevelsControl& l) { l.Store(); }, 13},
        {"Rage", [](mainmenuplay&, LevelsControl& l) { l.Rage(); }, 15},
    };
    // The stub is loaded anew for each case, because the press before has replaced the scene that
    // held the buttons.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        load_scene(kStub);
        step();
        loads.clear();
        // Paused: the delay runs in real time all the same.
        eng::Time::set_time_scale(0);
        c.press(*menu, *levels);
        // The two waits bracket the delay: nothing after 0.25 s, the load by 0.35 s. Comparing the
        // whole vector also rules out a second load.
        step_seconds(0.25f);
        EXPECT_TRUE(loads.empty()) << "loads only after 0.3 s";
        step_seconds(0.1f);
        EXPECT_EQ(loads, std::vector<int>{c.scene});
        eng::Time::set_time_scale(1);
    }
}

TEST_F(NavigationTest, QuitEndsTheRunAfterTheClick) {
    menu->QuitGame();
    // The same delay as for a scene load: no request at 0.2 s, one by 0.35 s.
    step_seconds(0.2f);
    EXPECT_FALSE(world().quit_requested());
    step_seconds(0.15f);
    EXPECT_TRUE(world().quit_requested());
}

TEST_F(NavigationTest, SecondClickDuringTheDelaySchedulesASecondLoad) {
    levels->USALevel();
    // One frame lies between the clicks, so the two delays end one after the other. The first load
    // removes the scene with the buttons, yet the second must still come.
    step();
    levels->RussiaLevel();
    step_seconds(0.5f);
    ASSERT_FALSE(loads.empty());
    EXPECT_EQ(loads.front(), 2);
    EXPECT_EQ(loads.size(), 2u);
}

TEST_F(NavigationTest, RageSetsUpOneVariantDrawnEvenlyAndTheLevel) {
    std::array<int, 3> seen{};  // bank, capital, oil rig
    for (int i = 0; i < 300; ++i) {
        // Cleared before every draw, so the sum of 1 below speaks for this call alone.
        GM::IsBankRageMode = GM::IsCapitalRageMode = GM::IsOilRigRageMode = false;
        // The variant is set at once, before the click delay. No frame is stepped in the loop, so
        // the scheduled loads do not run and levels stays valid.
        levels->Rage();
        EXPECT_EQ(int(GM::IsBankRageMode) + int(GM::IsCapitalRageMode) + int(GM::IsOilRigRageMode),
                  1);
        seen[0] += GM::IsBankRageMode;
        seen[1] += GM::IsCapitalRageMode;
        seen[2] += GM::IsOilRigRageMode;
    }
    // An even draw gives about 100 of 300 each with a standard deviation near 8, so falling to 60
    // by chance is very unlikely.
    for (int n : seen) EXPECT_GT(n, 60) << "each variant about a third of the time";
    EXPECT_EQ(GM::levelBeingPlayed, 25);
    EXPECT_EQ(GM::AttackTimer, 1000);
}

TEST_F(NavigationTest, HintsTwiceRestoresItsVisibility) {
    // The pointer is kept over both toggles, so the check does not depend on finding a hidden
    // object by name.
    eng::GameObject* hint = world().find("Hint");
    ASSERT_NE(hint, nullptr);
    menu->Hints();
    EXPECT_FALSE(hint->active_self());
    menu->Hints();
    EXPECT_TRUE(hint->active_self());
}

TEST_F(NavigationTest, WithoutClickSoundsAButtonDoesNothing) {
    with_sounds = false;
    load_scene(kStub);
    // This scene has no click objects: the last ones found are gone with their scene.
    eng::World::current().create("Menu").add_component<mainmenuplay>();
    // Lets the new mainmenuplay look for the click sounds and find none.
    step();
    loads.clear();
    // Without sounds the stub builds neither menu nor levels, so the test makes its own object.
    eng::GameObject& obj = world().create("Levels");
    auto& levels_here = obj.add_component<LevelsControl>();
    levels_here.USALevel();
    levels_here.Rage();
    step_seconds(0.5f);
    EXPECT_TRUE(loads.empty());
    // Rage must stop at the missing sound before its set-up, so not even a flag may change.
    EXPECT_FALSE(GM::IsBankRageMode || GM::IsCapitalRageMode || GM::IsOilRigRageMode);
}

}  // namespace
