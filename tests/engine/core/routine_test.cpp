// Timed routines and delayed calls: when they start, when their waits end, when they stop.
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/world.h"

namespace {

using namespace eng;

// Steps a World by hand in fixed time slices and checks in which frame suspended coroutines and
// queued callbacks run. The Clock component's coroutines leave evidence in its frame list and step
// counter; a test starts one, advances the world through the fixture's helper, then reads that
// evidence back. Starting a coroutine already runs its first part, so the evidence changes before
// a frame passes. The callback tests use local counters instead, captured by reference.
class Clock : public Component {
public:
    std::vector<uint64_t> frames;  // frame of each step of the routine
    int steps = 0;

    // One entry in frames means the wait is still pending, two mean it has ended.
    Routine WaitThenMark(float seconds, bool real) {
        frames.push_back(World::current().frame());
        if (real)
            co_await wait_real_seconds(seconds);
        else
            co_await wait_seconds(seconds);
        frames.push_back(World::current().frame());
    }
    // The count goes up before the wait, so n = 2 takes two frames: the second one only ends the
    // last wait and leaves the loop.
    Routine Inner(int n) {
        for (int i = 0; i < n; ++i) {
            ++steps;
            co_await next_frame();
        }
    }
    Routine Outer() {
        co_await Inner(2);
        frames.push_back(World::current().frame());
    }
    Routine Forever() {
        for (;;) {
            ++steps;
            co_await next_frame();
        }
    }
};

class Routines : public ::testing::Test {
protected:
    World world;
    // Initialised from world, so world has to stay declared above it.
    Clock& clock = world.create("Clock").add_component<Clock>();
    void frames(int n, float dt = 0.1f) {
        for (int i = 0; i < n; ++i) world.step_frame(dt);
    }
};

TEST_F(Routines, StartRunsToFirstWaitAndWaitsEndOnFrameBoundaries) {
    clock.start_routine(clock.WaitThenMark(0.25f, false));
    ASSERT_EQ(clock.frames.size(), 1u) << "ran at once up to its first wait";
    frames(2);  // t = 0.1, 0.2
    EXPECT_EQ(clock.frames.size(), 1u);
    frames(1);  // t = 0.3: the first frame at or after the deadline
    ASSERT_EQ(clock.frames.size(), 2u);
    EXPECT_EQ(clock.frames[1], 3u);
}

TEST_F(Routines, ZeroWaitStillYieldsToNextFrame) {
    clock.start_routine(clock.WaitThenMark(0, false));
    EXPECT_EQ(clock.frames.size(), 1u);
    frames(1);
    EXPECT_EQ(clock.frames.size(), 2u);
}

TEST_F(Routines, TimeScaleZeroFreezesGameWaitsNotRealOnes) {
    Clock& real_clock = world.create("Real").add_component<Clock>();
    clock.start_routine(clock.WaitThenMark(0.15f, false));
    real_clock.start_routine(real_clock.WaitThenMark(0.15f, true));
    // Set after both waits have begun, so a wait must follow the scale as it changes, not fix its
    // end when it starts.
    world.time_state().time_scale = 0;
    frames(5);
    EXPECT_EQ(clock.frames.size(), 1u) << "game time stood still";
    EXPECT_EQ(real_clock.frames.size(), 2u);
    world.time_state().time_scale = 1;
    frames(2);
    EXPECT_EQ(clock.frames.size(), 2u);
}

TEST_F(Routines, AwaitedRoutineRunsInsideItsCaller) {
    clock.start_routine(clock.Outer());
    EXPECT_EQ(clock.steps, 1);
    frames(1);
    EXPECT_EQ(clock.steps, 2);
    EXPECT_TRUE(clock.frames.empty());
    // Inner's last wait ends in this frame and Outer goes on in the same one; handing back costs
    // no extra frame.
    frames(1);
    ASSERT_EQ(clock.frames.size(), 1u);
}

TEST_F(Routines, StopWithObjectAndOnRequest) {
    RoutineId id = clock.start_routine(clock.Forever());
    frames(2);
    // One step at the start and one in each of the two frames.
    EXPECT_EQ(clock.steps, 3);
    clock.game_object().set_active(false);
    frames(2);
    EXPECT_EQ(clock.steps, 3) << "deactivation stops routines";
    // The first routine must not revive here: if it did, steps would still rise after the second
    // one is stopped.
    clock.game_object().set_active(true);
    id = clock.start_routine(clock.Forever());
    frames(1);
    clock.stop_routine(id);
    int before = clock.steps;
    frames(2);
    EXPECT_EQ(clock.steps, before);
    clock.start_routine(clock.Forever());
    world.destroy(clock.game_object());
    frames(2);  // no use of the freed component (checked under the sanitizer build)
}

TEST_F(Routines, DelayedAndRepeatingCallsByName) {
    int once = 0, repeat = 0;
    clock.invoke("Fire", 0.25f, [&] { ++once; });
    clock.invoke_repeating("Spawn", 0.1f, 0.2f, [&] { ++repeat; });
    EXPECT_TRUE(clock.is_invoking("Fire"));
    frames(3);  // t = 0.3
    EXPECT_EQ(once, 1);
    EXPECT_EQ(repeat, 2);  // 0.1, 0.3
    clock.cancel_invoke("Spawn");
    // Runs on to t = 0.8, past the repeats that were due at 0.5 and 0.7.
    frames(5);
    EXPECT_EQ(repeat, 2);
    clock.invoke("Fire", 0.1f, [&] { ++once; });
    world.destroy(clock.game_object());
    frames(3);
    EXPECT_EQ(once, 1) << "cancelled with its object";
}

TEST_F(Routines, RealTimeDelayedCallSurvivesSceneLoad) {
    world.scenes().add(0, "menu", [](World&) {});
    world.scenes().add(1, "levels", [](World&) {});
    world.load_scene_now(0);
    int loaded = -1;
    world.time_state().time_scale = 0;  // a paused battle still leaves through its buttons
    world.delayed_call(0.3f, [&] {
        world.load_scene(1);
        loaded = world.active_scene_index();
    });
    frames(2);
    EXPECT_EQ(loaded, -1);
    frames(2);
    // The callback still saw scene 0 after asking for scene 1: load_scene only queues the change,
    // which takes effect later in the frame.
    EXPECT_EQ(loaded, 0);
    EXPECT_EQ(world.active_scene_index(), 1);
}

}  // namespace
