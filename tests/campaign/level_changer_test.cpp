// The battle's loading overlay: tips, the fade-out on the director's request, and the load of
// the results scene 2.8 s of game time after the fade-out ends.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "campaign/level_changer.h"
#include "engine/core/animator.h"
#include "engine/core/time.h"
#include "engine/core/ui/graphics.h"
#include "engine/core/world.h"
#include "tests/fixtures/headless.h"

namespace {

constexpr int kResults = 7;
constexpr int kBattle = 8;
// Length of one step, used to turn counted frames into game seconds.
constexpr float kFrame = 1.0f / 60.0f;
constexpr float kLoadDelay = 2.8f;  // game seconds from the end of the fade-out to the load

struct OverlayOptions {
    bool animator = true;
    // Selects who builds the animator's states: the scene, through SetupAnimator with its own fade
    // length, or LevelChanger when it wakes.
    bool builder_sets_up_animator = false;  // else the overlay builds it in awake
    float fade_seconds = 0.5f;
    std::vector<std::string> tips{"Aim ahead of the jets", "Buy ammunition between waves",
                                  "Protect the homes"};
};

class LevelChangerTest : public testing_support::HeadlessTest {
protected:
    void SetUp() override {
        HeadlessTest::SetUp();
        // The time scale is global, and two tests set it to 0. Resetting it before and after keeps
        // a test that stops early from freezing the next one.
        eng::Time::set_time_scale(1);
        // Tiny stand-ins for the results scene and a battle, so loads can be seen.
        world().scenes().add(kResults, "MissionStats", [this](eng::World& w) {
            // The builder runs once per load, so this counts how often the results scene was
            // really loaded.
            ++results_loads_;
            w.create("ResultsMarker");
        });
    }
    void TearDown() override {
        eng::Time::set_time_scale(1);
        HeadlessTest::TearDown();
    }

    void load_battle(OverlayOptions opt = {}) {
        // The options are captured by value, because the builder must not depend on the caller's
        // object.
        world().scenes().add(kBattle, "USA", [opt](eng::World& w) {
            auto& obj = w.create("LevelChanger");
            auto& image = obj.add_component<eng::Image>();
            // The overlay starts out fully transparent, so any alpha seen later comes from the
            // fade.
            image.color = {0, 0, 0, 0};
            auto& tip = w.create("Tip").add_component<eng::Text>();
            auto& changer = obj.add_component<LevelChanger>();
            changer.tipText = tip;
            changer.tips = opt.tips;
            changer.overlay = image;
            changer.fadeDuration = opt.fade_seconds;
            if (opt.animator) {
                auto& anim = obj.add_component<eng::Animator>();
                if (opt.builder_sets_up_animator)
                    LevelChanger::SetupAnimator(anim, opt.fade_seconds);
                changer.animator = anim;
            }
        });
        ASSERT_TRUE(load_scene(kBattle));
    }

    // These helpers look objects up afresh because each load replaces them. They work only while
    // the battle is active: once the results scene is in, there is no LevelChanger to find.
    eng::GameObject* overlay_obj() { return world().find("LevelChanger"); }
    eng::Animator* animator() { return overlay_obj()->get_component<eng::Animator>(); }
    float overlay_alpha() { return overlay_obj()->get_component<eng::Image>()->color.a; }
    std::string tip() { return world().find("Tip")->get_component<eng::Text>()->text(); }

    // Steps until the fade-out state has played its length (its end callback runs in that
    // frame); returns the frames it took.
    int step_to_fade_end(float fade_seconds) {
        // The limit of 1000 frames stops an endless loop but reports nothing by itself; a fade
        // that never ends shows up in the checks that follow. The loop stays within the battle
        // because the load comes 2.8 s after the fade.
        int frames = 0;
        while (frames < 1000) {
            step();
            ++frames;
            eng::Animator* a = animator();
            if (a && a->is_in_state("fadeout") && a->state_time() >= fade_seconds) break;
        }
        return frames;
    }
    // Frames until scene 7 is the active one (or the budget runs out: -1).
    int frames_to_results(int budget = 2000) {
        // Counting starts at 1, so the result is the number of steps taken, and -1 stays distinct
        // from it. The default budget is about 33 s of frames.
        for (int i = 1; i <= budget; ++i) {
            step();
            if (world().active_scene_index() == kResults) return i;
        }
        return -1;
    }

    int results_loads_ = 0;
};

TEST_F(LevelChangerTest, ShowsATipWhenCreatedAndANewDrawOnTheFade) {
    OverlayOptions opt;
    load_battle(opt);
    // Only membership in the list is checked, since a new draw may pick the same tip again and a
    // test for a change would fail now and then.
    auto is_tip = [&opt](const std::string& t) {
        return std::find(opt.tips.begin(), opt.tips.end(), t) != opt.tips.end();
    };
    EXPECT_TRUE(is_tip(tip()));
    LevelChanger::fade = true;
    step();
    EXPECT_TRUE(is_tip(tip()));

    OverlayOptions one;
    one.tips = {"Only tip"};
    load_battle(one);
    EXPECT_EQ(tip(), "Only tip");
}

TEST_F(LevelChangerTest, NothingHappensUntilTheDirectorAsks) {
    load_battle();
    step(120);
    EXPECT_TRUE(animator()->is_in_state("idle"));
    EXPECT_FLOAT_EQ(overlay_alpha(), 0.0f);
    EXPECT_EQ(world().active_scene_index(), kBattle);
}

TEST_F(LevelChangerTest, FadeRequestAlwaysTargetsTheResultsScene) {
    load_battle();
    // On its own this call stores the number and starts nothing. The later request overwrites the
    // 3 with the results scene.
    overlay_obj()->get_component<LevelChanger>()->FadeToLevel(3);
    EXPECT_EQ(LevelChanger::LevelToload, 3);
    step(10);
    EXPECT_EQ(LevelChanger::LevelToload, 3);  // stored only; no fade without a request

    LevelChanger::fade = true;
    step();
    EXPECT_FALSE(LevelChanger::fade);
    EXPECT_EQ(LevelChanger::LevelToload, kResults);
    // The request is taken in one frame and the animator enters the fade in the next, hence the
    // second step.
    step();
    EXPECT_TRUE(animator()->is_in_state("fadeout"));
    EXPECT_GE(frames_to_results(), 0);
    EXPECT_EQ(world().active_scene_name(), "MissionStats");
}

TEST_F(LevelChangerTest, ResultsLoadTwoPointEightGameSecondsAfterTheFadeOutEnds) {
    // Both ways of building the animator must give the same timing. The second round loads the
    // battle again from the results scene, which is why two loads are expected at the end.
    for (bool builder : {false, true}) {
        SCOPED_TRACE(builder ? "animator set up by the scene" : "animator set up by the overlay");
        OverlayOptions opt;
        opt.builder_sets_up_animator = builder;
        opt.fade_seconds = 0.5f;
        load_battle(opt);
        LevelChanger::fade = true;
        step_to_fade_end(opt.fade_seconds);
        EXPECT_EQ(world().active_scene_index(), kBattle);
        // Counted from the end of the fade: 2.8 s is 168 frames, and the tolerance accepts 167 to
        // 169.
        int frames = frames_to_results();
        ASSERT_GT(frames, 0);
        // The wait ends on the first frame at or after its deadline; the load follows at the
        // end of that frame.
        EXPECT_NEAR(float(frames) * kFrame, kLoadDelay, 1.5f * kFrame);
    }
    EXPECT_EQ(results_loads_, 2);
}

TEST_F(LevelChangerTest, WaitAfterTheFadeRunsInGameTime) {
    load_battle();
    LevelChanger::fade = true;
    step_to_fade_end(0.5f);
    // Uses up 1 s of the 2.8 s wait before the pause. The rest, 1.8 s or 108 frames, must remain
    // afterwards, however long the pause lasts.
    step_seconds(1.0f);
    eng::Time::set_time_scale(0);
    step_seconds(10.0f);  // paused: real time passes, game time does not
    EXPECT_EQ(world().active_scene_index(), kBattle);
    eng::Time::set_time_scale(1);
    int frames = frames_to_results();
    ASSERT_GT(frames, 0);
    EXPECT_NEAR(float(frames) * kFrame, kLoadDelay - 1.0f, 1.5f * kFrame);
}

TEST_F(LevelChangerTest, PausedBattleHoldsTheFadeItself) {
    load_battle();
    eng::Time::set_time_scale(0);
    LevelChanger::fade = true;
    // Ten seconds of frames would cover fade and wait three times over. The request is still
    // picked up while paused, but the fade makes no progress.
    step(600);
    EXPECT_FALSE(LevelChanger::fade);
    EXPECT_EQ(world().active_scene_index(), kBattle);
    EXPECT_LT(overlay_alpha(), 1.0f);
    eng::Time::set_time_scale(1);
    int frames = frames_to_results();
    ASSERT_GT(frames, 0);
    // Nothing was used up during the pause, so the full 0.5 + 2.8 = 3.3 s, or 198 frames, is still
    // to come. The tolerance is wider because the entry into the fade, its end and the wait are
    // each bound to whole frames.
    EXPECT_NEAR(float(frames) * kFrame, 0.5f + kLoadDelay, 3 * kFrame);
}

TEST_F(LevelChangerTest, OverlayDarkensOverTheFadeOut) {
    OverlayOptions opt;
    opt.fade_seconds = 1.0f;
    load_battle(opt);
    LevelChanger::fade = true;
    step(2);  // the request, then the animator's entry into the fade
    ASSERT_TRUE(animator()->is_in_state("fadeout"));
    // Halfway through a 1 s fade the alpha is about 0.5; the tolerance of 0.05 equals three frames
    // of fading.
    step_seconds(0.5f);
    EXPECT_NEAR(overlay_alpha(), 0.5f, 0.05f);
    step_to_fade_end(opt.fade_seconds);
    // One more frame lets the final alpha reach the image after the state has played its length.
    step();
    EXPECT_FLOAT_EQ(overlay_alpha(), 1.0f);
    EXPECT_FLOAT_EQ(world().find("Tip")->get_component<eng::Text>()->color.a, 1.0f);
}

TEST_F(LevelChangerTest, SecondEndOfTheBattleDoesNotLoadTwice) {
    load_battle();
    LevelChanger::fade = true;
    step(10);
    // Ten frames are about 0.17 s, so this request falls inside the 0.5 s fade. The third one
    // comes 1 s into the wait, so both busy phases are covered.
    LevelChanger::fade = true;  // a failure right after a completion
    step_to_fade_end(0.5f);
    step_seconds(1.0f);
    LevelChanger::fade = true;
    ASSERT_GT(frames_to_results(), 0);
    // Five seconds is longer than a whole fade and wait of 3.3 s, so a second load started by the
    // extra requests would have shown up.
    step(300);
    EXPECT_EQ(results_loads_, 1);
    EXPECT_EQ(world().active_scene_index(), kResults);
}

TEST_F(LevelChangerTest, OverlayWithoutAnimatorStillReachesTheResults) {
    OverlayOptions opt;
    opt.animator = false;
    load_battle(opt);
    LevelChanger::fade = true;
    int frames = frames_to_results();
    ASSERT_GT(frames, 0);
    // With no animator there is no fade to wait for, so the 2.8 s run from the request itself.
    EXPECT_NEAR(float(frames) * kFrame, kLoadDelay, 1.5f * kFrame);
}

TEST_F(LevelChangerTest, OverlayWithoutTipsOrLabelsDoesNotCrash) {
    world().scenes().add(kBattle, "USA", [](eng::World& w) {
        // No field is set, so the overlay has to reach the results scene without a tip list,
        // label, image or animator.
        w.create("LevelChanger").add_component<LevelChanger>();
    });
    ASSERT_TRUE(load_scene(kBattle));
    LevelChanger::fade = true;
    EXPECT_GT(frames_to_results(), 0);
}

}  // namespace
