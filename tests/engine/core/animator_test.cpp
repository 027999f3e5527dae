/*
 * Runs an animation state machine inside a small world and checks which state it is in, how often
 * its callbacks ran and which sprite it shows. Tests build states, parameters and transitions on
 * the fixture's animator, then step the world, so changes pass through the same frame update that
 * a game uses. Calls to play act at once, while triggers and bools wait for the next stepped frame
 * to be looked at. The time scale is shared by the whole process, so a test that changes it has to
 * put it back.
 */
#include "engine/core/animator.h"

#include <gtest/gtest.h>

#include "engine/base/log.h"
#include "engine/core/sprite_renderer.h"
#include "engine/core/world.h"

namespace {

using eng::Animator;

constexpr float kDt = 1.0f / 60.0f;

class AnimatorTest : public ::testing::Test {
protected:
    AnimatorTest() : obj(world.create("plane")), anim(obj.add_component<Animator>()) {}

    // Rounds to the nearest whole number of frames instead of cutting off: 0.5 s gives 30 frames
    // and 0.15 s gives 9. Without the added 0.5, a quotient just under a whole number would lose a
    // frame.
    void step_seconds(float s) {
        for (int i = 0, n = int(s / kDt + 0.5f); i < n; ++i) world.step_frame(kDt);
    }

    // Declaration order matters here: members are initialised from top to bottom, obj needs a
    // finished world and anim needs a finished obj. Reordering them would use a member before it
    // exists.
    eng::World world;
    eng::GameObject& obj;
    Animator& anim;
};

// Idle <-> Fire: the trigger starts a shot, the shot returns to Idle when it has played out.
TEST_F(AnimatorTest, TriggerFiresOnceAndIsConsumed) {
    anim.add_state("Idle", 1.0f, true);
    anim.add_state("Fire", 0.5f);
    anim.add_trigger("fire");
    anim.add_transition("Idle", "Fire").when_trigger("fire");
    anim.add_transition("Fire", "Idle").with_exit_time();
    int shots = 0;
    anim.on_state_enter("Fire", [&] { ++shots; });

    // No default state was set, so this frame finds the machine in Idle, the first state added.
    world.step_frame(kDt);
    EXPECT_TRUE(anim.is_in_state("Idle"));
    anim.set_trigger("fire");
    world.step_frame(kDt);
    EXPECT_TRUE(anim.is_in_state("Fire"));
    // Two seconds is four times the length of a shot, so a trigger still set after the first
    // transition would start Fire again and raise the count.
    step_seconds(2.0f);
    EXPECT_TRUE(anim.is_in_state("Idle")) << "the trigger was consumed by the transition";
    EXPECT_EQ(shots, 1);

    anim.set_trigger("fire");
    world.step_frame(kDt);
    EXPECT_EQ(shots, 2);
    anim.set_trigger("fire");  // nothing out of Fire uses it: it waits for Idle
    // 36 frames outlast the 0.5 s shot. The machine goes back to Idle, the waiting trigger takes
    // it into Fire again, and the third shot is still playing when the state is checked.
    step_seconds(0.6f);
    EXPECT_TRUE(anim.is_in_state("Fire"));
    EXPECT_EQ(shots, 3);
    anim.set_trigger("fire");
    anim.reset_trigger("fire");  // withdrawn before it could fire
    // Long enough for the third shot to end. Staying in Idle with the count at 3 shows that the
    // reset removed the pending trigger.
    step_seconds(1.0f);
    EXPECT_TRUE(anim.is_in_state("Idle"));
    EXPECT_EQ(shots, 3);
}

TEST_F(AnimatorTest, BoolConditionFollowsTheParameter) {
    anim.add_state("Idle", 1.0f, true);
    anim.add_state("Fly", 1.0f, true);
    anim.add_bool("flying");
    anim.add_transition("Idle", "Fly").when_bool("flying", true);
    anim.add_transition("Fly", "Idle").when_bool("flying", false);

    step_seconds(0.2f);
    EXPECT_TRUE(anim.is_in_state("Idle"));
    EXPECT_TRUE(anim.set_bool("flying", true));
    EXPECT_TRUE(anim.get_bool("flying"));
    world.step_frame(kDt);
    EXPECT_TRUE(anim.is_in_state("Fly"));
    // The condition stays true for another 30 frames, yet Fly has no transition that needs it
    // true, so the state holds until the bool is cleared.
    step_seconds(0.5f);
    EXPECT_TRUE(anim.is_in_state("Fly")) << "a bool is not consumed";
    anim.set_bool("flying", false);
    world.step_frame(kDt);
    EXPECT_TRUE(anim.is_in_state("Idle"));
}

TEST_F(AnimatorTest, AnyStateTransitionDoesNotReenterItsTarget) {
    anim.add_state("Fly", 1.0f, true);
    anim.add_state("Land", 1.0f, true);
    anim.add_state("Wreck", 0.5f);
    // Neither bool is declared with add_bool. The test relies on when_bool making the name known,
    // because set_bool refuses unknown names.
    anim.add_transition("Fly", "Land").when_bool("low", true);
    anim.add_transition(Animator::kAnyState, "Wreck").when_bool("dead", true);
    int wrecks = 0;
    anim.on_state_enter("Wreck", [&] { ++wrecks; });

    anim.set_bool("low", true);
    world.step_frame(kDt);
    ASSERT_TRUE(anim.is_in_state("Land"));
    anim.set_bool("dead", true);
    // "dead" stays true for 60 frames. If the any-state transition could lead from Wreck back into
    // Wreck, the enter callback would run again and wrecks would pass 1.
    step_seconds(1.0f);
    EXPECT_TRUE(anim.is_in_state("Wreck"));
    EXPECT_EQ(wrecks, 1);
}

// An exit-time transition waits for the whole duration even when its conditions hold earlier.
TEST_F(AnimatorTest, ExitTimeTransitionWaitsForTheDuration) {
    // Both kinds of source must wait alike, so each pass builds its own object. The condition
    // holds from the start, which leaves the exit time as the thing being waited for: after 54
    // frames (0.9 s) the state holds, after 63 (1.05 s) it has changed.
    for (bool loop : {false, true}) {
        SCOPED_TRACE(loop ? "looping source" : "one-shot source");
        eng::GameObject& o = world.create("fade");
        Animator& a = o.add_component<Animator>();
        a.add_state("FadeOut", 1.0f, loop);
        a.add_state("Gone", 0.0f, true);
        a.add_bool("ready", true);
        a.add_transition("FadeOut", "Gone").when_bool("ready", true).with_exit_time();
        step_seconds(0.9f);
        EXPECT_TRUE(a.is_in_state("FadeOut"));
        step_seconds(0.15f);
        EXPECT_TRUE(a.is_in_state("Gone"));
    }
}

TEST_F(AnimatorTest, StateEndFiresOncePerEntryOfANonLoopingState) {
    anim.add_state("FadeOut", 0.5f);
    anim.add_state("Blink", 0.5f, true);
    int ends = 0, blink_ends = 0;
    anim.on_state_end("FadeOut", [&] { ++ends; });
    anim.on_state_end("Blink", [&] { ++blink_ends; });

    step_seconds(0.4f);
    EXPECT_EQ(ends, 0);
    // Brings the total to 2.4 s, well past the 0.5 s end, so an end reported on each later frame
    // would show up in the count.
    step_seconds(2.0f);
    EXPECT_EQ(ends, 1);
    EXPECT_TRUE(anim.is_in_state("FadeOut")) << "no transition: the state holds its end";

    // Playing the state it is already in counts as a new entry: its time starts over and its end
    // may be reported a second time.
    anim.play("FadeOut");
    step_seconds(1.0f);
    EXPECT_EQ(ends, 2);

    anim.play("Blink");
    // Four full loops of Blink pass without an end, since a looping state just wraps.
    step_seconds(2.0f);
    EXPECT_EQ(blink_ends, 0);
}

// A callback that jumps elsewhere wins over the transitions of the state that ended.
TEST_F(AnimatorTest, StateEndCallbackThatJumpsWins) {
    anim.add_state("Hit", 0.2f);
    anim.add_state("Idle", 1.0f, true);
    anim.add_state("Dead", 1.0f, true);
    anim.add_transition("Hit", "Idle").with_exit_time();
    anim.on_state_end("Hit", [&] { anim.play("Dead"); });
    // Hit ends after about 12 of these 30 frames, when the exit-time transition to Idle falls due
    // as well. Dead has no way out, so whichever jump won is still visible here.
    step_seconds(0.5f);
    EXPECT_TRUE(anim.is_in_state("Dead"));
}

TEST_F(AnimatorTest, SpriteFramesAdvanceOnTheSpriteRenderer) {
    // The renderer joins the object after the animator, which the fixture added first, so the
    // animator must be able to find a renderer that arrives later.
    auto& sprite = obj.add_component<eng::SpriteRenderer>("none");
    anim.add_state("Spin", 0.3f, true);
    anim.add_state("Burst", 0.3f);
    anim.set_state_frames("Spin", {"a", "b", "c"}, 10.0f);
    anim.set_state_frames("Burst", {"x", "y", "z"}, 10.0f);

    // The sprite is sampled after frames 1, 7, 13 and 19. Those are six frames, or 0.1 s, apart,
    // which is one picture at 10 per second; frame 19 lies just past the 0.3 s loop.
    world.step_frame(kDt);
    EXPECT_EQ(sprite.sprite(), "a");
    step_seconds(0.1f);
    EXPECT_EQ(sprite.sprite(), "b");
    step_seconds(0.1f);
    EXPECT_EQ(sprite.sprite(), "c");
    step_seconds(0.1f);
    EXPECT_EQ(sprite.sprite(), "a") << "a looping state wraps round its frames";

    anim.play("Burst");
    EXPECT_EQ(sprite.sprite(), "x") << "entering shows the first frame at once";
    step_seconds(1.0f);
    EXPECT_EQ(sprite.sprite(), "z") << "a one-shot state holds its last frame";
}

TEST_F(AnimatorTest, TimeScaleZeroFreezesEverything) {
    anim.add_state("Idle", 1.0f, true);
    anim.add_state("Fire", 0.5f);
    anim.add_trigger("fire");
    anim.add_transition("Idle", "Fire").when_trigger("fire");
    int ends = 0;
    anim.on_state_end("Fire", [&] { ++ends; });

    anim.set_trigger("fire");
    world.step_frame(kDt);
    // This check comes before the time scale is changed, so a failure that leaves the test here
    // cannot leave later tests frozen.
    ASSERT_TRUE(anim.is_in_state("Fire"));
    eng::Time::set_time_scale(0);
    // An explicit play still switches state while time stands still, but the trigger set after it
    // is not acted on, and state_time stays exactly 0 through 120 frames.
    anim.play("Idle");
    anim.set_trigger("fire");
    step_seconds(2.0f);
    EXPECT_TRUE(anim.is_in_state("Idle"));
    EXPECT_EQ(anim.state_time(), 0.0f);
    eng::Time::set_time_scale(1);
    world.step_frame(kDt);
    EXPECT_TRUE(anim.is_in_state("Fire")) << "the trigger waited out the pause";
    step_seconds(1.0f);
    // The first Fire was cut short by play and reported no end. The second ran its 0.5 s, which
    // makes exactly one.
    EXPECT_EQ(ends, 1);
}

TEST_F(AnimatorTest, UnknownNamesAreRefused) {
    anim.add_state("Idle", 1.0f, true);
    // Log capture has to begin before the refused calls so that their warnings are recorded.
    eng::log::Capture cap;
    EXPECT_FALSE(anim.play("Nope"));
    EXPECT_FALSE(anim.set_trigger("nope"));
    EXPECT_FALSE(anim.set_bool("nope", true));
    EXPECT_FALSE(anim.add_transition("Idle", "Nope").valid());
    EXPECT_TRUE(cap.contains(eng::log::Level::Warning, "Nope"));
    // A bool used as a trigger leaves a transition that never fires.
    anim.add_state("Fire", 0.5f);
    anim.add_bool("armed", true);
    // "armed" is a bool and is already true, so firing on its value would leave Idle during the 30
    // frames that follow.
    anim.add_transition("Idle", "Fire").when_trigger("armed");
    step_seconds(0.5f);
    EXPECT_TRUE(anim.is_in_state("Idle"));
}

// Cloned from a template, the machine enters its default state as the clone goes live.
TEST_F(AnimatorTest, CloneStartsInItsDefaultState) {
    eng::GameObject& tpl = world.create_template("explosion");
    Animator& a = tpl.add_component<Animator>();
    a.add_state("Flash", 0.1f);
    a.add_state("Smoke", 1.0f, true);
    // Flash was added first, so landing in Smoke proves that the explicit default was copied to
    // the clone and beats the order of adding. No frame is stepped before the check.
    a.set_default_state("Smoke");
    eng::GameObject& clone = world.instantiate(tpl, {1, 2, 0}, eng::Quat::identity());
    EXPECT_TRUE(clone.get_component<Animator>()->is_in_state("Smoke"));
    EXPECT_TRUE(a.current_state().empty()) << "a template never runs";
}

}  // namespace
