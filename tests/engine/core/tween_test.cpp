// Tweens: timing and easing, loops, chaining from callbacks, several at once, kill and complete,
// targets that go away, time scale, shake.
#include <gtest/gtest.h>

#include <array>
#include <functional>

#include "engine/core/sprite_renderer.h"
#include "engine/core/tween.h"
#include "engine/core/world.h"

namespace {

using namespace eng;

// Steps a world by fixed frames and compares transforms, sprite values and callback counts with
// values worked out by hand. At 50 frames a second, 0.2 s is 10 frames, so a reading after 5
// frames is the half-way value and one after 10 is the end. The tests start tweens on objects of
// the fixture's world, advance it through frames(), then read the target and the tween's handle.
// Many set Linear easing, since the default easing would put the half-way value elsewhere.
constexpr float kDt = 1.0f / 50;

class Tweens : public ::testing::Test {
protected:
    World world;
    GameObject& obj = world.create("Obj");
    Transform& tr = obj.transform();

    void frames(int n, float dt = kDt) {
        for (int i = 0; i < n; ++i) world.step_frame(dt);
    }
};

// Compares each axis on its own, for values part of the way along. Ends that must be hit exactly
// use EXPECT_EQ instead.
void expect_near(Vec3 actual, Vec3 expected, float tol = 1e-4f) {
    EXPECT_NEAR(actual.x, expected.x, tol);
    EXPECT_NEAR(actual.y, expected.y, tol);
    EXPECT_NEAR(actual.z, expected.z, tol);
}

TEST_F(Tweens, MoveEasesAndLandsExactlyOnItsEndAtItsDuration) {
    // The fractions follow from the easing formulas. At a quarter of the time, InOutQuad gives 2 *
    // 0.25 * 0.25 = 0.125 and OutQuad gives 1 - 0.75 * 0.75 = 0.4375. The last row's Linear is a
    // filler that is not applied, because set_ease is false.
    struct Case {
        const char* name;
        bool set_ease;
        Ease ease;
        float at_quarter, at_half;  // eased fractions
    } cases[] = {
        {"Linear", true, Ease::Linear, 0.25f, 0.5f},
        {"InOutQuad", true, Ease::InOutQuad, 0.125f, 0.5f},
        {"default is OutQuad", false, Ease::Linear, 0.4375f, 0.75f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameObject& o = world.create(c.name);
        o.transform().set_position(Vec3{0.3f, -1.3f, 0});
        int done = 0;
        Tween t = tween_move(o.transform(), {4.7f, 1.9f, 0}, 0.4f).on_complete([&] { ++done; });
        if (c.set_ease) t.ease(c.ease);
        auto x_at = [](float f) { return 0.3f + (4.7f - 0.3f) * f; };
        frames(5);
        EXPECT_NEAR(o.transform().position().x, x_at(c.at_quarter), 1e-4f);
        frames(5);
        EXPECT_NEAR(o.transform().position().x, x_at(c.at_half), 1e-4f);
        // Now 19 of the 20 frames have run, 0.38 s: the tween must still be short of its end,
        // active, and not yet have called back.
        frames(9);
        EXPECT_LT(o.transform().position().x, 4.7f);
        EXPECT_TRUE(t.is_active());
        EXPECT_EQ(done, 0);
        frames(1);  // 20 frames: 0.4 s
        // Exactly, though -1.3 + (1.9 - -1.3) is not 1.9 in floats.
        EXPECT_EQ(o.transform().position(), Vec3(4.7f, 1.9f, 0));
        EXPECT_FALSE(t.is_active());
        EXPECT_EQ(done, 1);
    }
}

// Runs each kind of tween for 0.2 s on a fresh object and reads it at 5 and 10 frames. Every
// reading is packed into four floats, with zeros in the unused places, so one loop can compare
// positions, angles, colours and single numbers.
TEST_F(Tweens, PropertiesReachTheirValues) {
    using V4 = std::array<float, 4>;
    using Make = std::function<Tween(GameObject&, SpriteRenderer&)>;
    using Read = std::function<V4(GameObject&, SpriteRenderer&)>;
    struct Case {
        const char* name;
        Make make;
        Read read;
        V4 half, end;
    };
    Read pos = [](GameObject& o, SpriteRenderer&) {
        Vec3 p = o.transform().position();
        return V4{p.x, p.y, p.z, 0};
    };
    Read local_pos = [](GameObject& o, SpriteRenderer&) {
        Vec3 p = o.transform().local_position();
        return V4{p.x, p.y, p.z, 0};
    };
    Read scale = [](GameObject& o, SpriteRenderer&) {
        Vec3 s = o.transform().local_scale();
        return V4{s.x, s.y, s.z, 0};
    };
    // The angle reads 270 as -90, so the three rotation cases share one end value. The half-way
    // reading tells them apart: -45 when turning the short way, 135 when going up through 270.
    Read z_deg = [](GameObject& o, SpriteRenderer&) {
        return V4{o.transform().local_rotation().z_degrees(), 0, 0, 0};
    };
    Read color = [](GameObject&, SpriteRenderer& s) {
        return V4{s.color.r, s.color.g, s.color.b, s.color.a};
    };
    auto rotate = [](float z, RotateMode mode) -> Make {
        // Captures by copy, because the returned function runs after this call's z and mode are
        // gone.
        return [=](GameObject& o, SpriteRenderer&) {
            return tween_local_rotate(o.transform(), {0, 0, z}, 0.2f, mode);
        };
    };
    Case cases[] = {
        {"world move (parent at x 10)",
         [](GameObject& o, SpriteRenderer&) { return tween_move(o.transform(), {12, 4, 0}, 0.2f); },
         pos, {11, 2, 0, 0}, {12, 4, 0, 0}},
        {"world move x only",
         [](GameObject& o, SpriteRenderer&) { return tween_move_x(o.transform(), 14, 0.2f); },
         pos, {12, 0, 0, 0}, {14, 0, 0, 0}},
        {"local move y only",
         [](GameObject& o, SpriteRenderer&) { return tween_local_move_y(o.transform(), 4, 0.2f); },
         local_pos, {0, 2, 0, 0}, {0, 4, 0, 0}},
        {"scale",
         [](GameObject& o, SpriteRenderer&) { return tween_scale(o.transform(), {3, 3, 1}, 0.2f); },
         scale, {2, 2, 1, 0}, {3, 3, 1, 0}},
        {"scale from",
         [](GameObject& o, SpriteRenderer&) {
             // from() swaps the ends: the scale starts at 3 and runs to the 1 it had before, so
             // half-way is 2 and the end is 1.
             return tween_scale(o.transform(), {3, 3, 3}, 0.2f).from();
         },
         scale, {2, 2, 2, 0}, {1, 1, 1, 0}},
        {"rotate to 270 the shortest way (-90)", rotate(270, RotateMode::Fast), z_deg,
         {-45, 0, 0, 0}, {-90, 0, 0, 0}},
        {"rotate to 270 numerically", rotate(270, RotateMode::FastBeyond360), z_deg,
         {135, 0, 0, 0}, {-90, 0, 0, 0}},
        {"rotate by adding 270 about the local axis", rotate(270, RotateMode::LocalAxisAdd),
         z_deg, {135, 0, 0, 0}, {-90, 0, 0, 0}},
        {"colour",
         [](GameObject&, SpriteRenderer& s) { return tween_color(s, {0, 0, 1, 0}, 0.2f); }, color,
         {0.5f, 0.5f, 1, 0.5f}, {0, 0, 1, 0}},
        {"alpha", [](GameObject&, SpriteRenderer& s) { return tween_alpha(s, 0.2f, 0.2f); },
         color, {1, 1, 1, 0.6f}, {1, 1, 1, 0.2f}},
        {"material float",
         [](GameObject&, SpriteRenderer& s) { return tween_material_float(s, "glow", 2, 0.2f); },
         [](GameObject&, SpriteRenderer& s) { return V4{s.get_float("glow"), 0, 0, 0}; },
         {1, 0, 0, 0}, {2, 0, 0, 0}},
        {"value float",
         [](GameObject&, SpriteRenderer& s) {
             // The tween reads its start through the getter and writes through the setter. The
             // fill starts at 1 and goes to 0, giving 0.5 half-way.
             return tween_value(
                 s, [&s] { return s.fill_amount; }, [&s](float v) { s.fill_amount = v; }, 0,
                 0.2f);
         },
         [](GameObject&, SpriteRenderer& s) { return V4{s.fill_amount, 0, 0, 0}; },
         {0.5f, 0, 0, 0}, {0, 0, 0, 0}},
        {"value Vec2 (a size)",
         [](GameObject&, SpriteRenderer& s) {
             return tween_value(
                 s, [&s] { return s.size; }, [&s](Vec2 v) { s.size = v; }, Vec2{3, 5}, 0.2f);
         },
         [](GameObject&, SpriteRenderer& s) { return V4{s.size.x, s.size.y, 0, 0}; },
         {2, 3, 0, 0}, {3, 5, 0, 0}},
        {"value Vec3",
         [](GameObject& o, SpriteRenderer&) {
             // The setter runs in later frames, after this lambda has returned, so it holds a copy
             // of the pointer rather than a reference to this local.
             Transform* t = &o.transform();
             return tween_value(
                 o, [t] { return t->local_position(); },
                 [t](Vec3 v) { t->set_local_position(v); }, Vec3{2, 4, 6}, 0.2f);
         },
         local_pos, {1, 2, 3, 0}, {2, 4, 6, 0}},
        {"value Color",
         [](GameObject&, SpriteRenderer& s) {
             return tween_value(
                 s, [&s] { return s.color; }, [&s](Color c) { s.color = c; }, Color{0, 1, 0, 1},
                 0.2f);
         },
         color, {0.5f, 1, 0.5f, 1}, {0, 1, 0, 1}},
    };
    GameObject& parent = world.create("Parent");
    // The offset makes world and local positions differ. A child starts at world x 10 and local x
    // 0, so a world move to 12 passes 11, while the local move cases read from 0.
    parent.transform().set_position(Vec3{10, 0, 0});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameObject& o = world.create(c.name, &parent.transform());
        SpriteRenderer& s = o.add_component<SpriteRenderer>("dot");
        // Replaces the default easing so that half the time is also half the distance.
        Tween t = c.make(o, s).ease(Ease::Linear);
        ASSERT_TRUE(t.is_active());
        frames(5);
        V4 v = c.read(o, s);
        for (int k = 0; k < 4; ++k) EXPECT_NEAR(v[size_t(k)], c.half[size_t(k)], 1e-3f) << k;
        frames(5);
        v = c.read(o, s);
        for (int k = 0; k < 4; ++k) EXPECT_NEAR(v[size_t(k)], c.end[size_t(k)], 1e-3f) << k;
        EXPECT_FALSE(t.is_active());
    }
}

TEST_F(Tweens, CompletionCallbackChainsFromTheFirstEnd) {
    // Aim, then fire: the second tween is made in the first's completion and starts where the
    // first ended, not where the object was when the first was made.
    int aimed = 0;
    // Declared outside the callback that assigns it, so the handle is still there to be checked
    // once the callback has returned.
    Tween fire;
    tween_local_rotate(tr, {0, 0, 90}, 0.2f).on_complete([&] {
        ++aimed;
        fire = tween_local_rotate(tr, {0, 0, 180}, 0.2f).ease(Ease::Linear);
    });
    frames(10);
    EXPECT_EQ(aimed, 1);
    // The angle is still 90 in the frame that made the second tween: the new one takes its first
    // step in the next frame. A step taken at once would show 99.
    EXPECT_NEAR(tr.local_rotation().z_degrees(), 90, 1e-3f);
    EXPECT_TRUE(fire.is_active());
    frames(5);
    EXPECT_NEAR(tr.local_rotation().z_degrees(), 135, 1e-2f);
    frames(5);
    EXPECT_NEAR(tr.local_rotation().z_degrees(), 180, 1e-3f);
    EXPECT_FALSE(fire.is_active());
    EXPECT_EQ(aimed, 1);
}

TEST_F(Tweens, RelativeEndIsResolvedWhenTheDelayedTweenStarts) {
    tr.set_position(Vec3{1, 0, 0});
    // The delay is 5 frames. The end is the start position plus (0, 2, 0), and the start is read
    // only when the delay is over, so it becomes (5, 2, 0) and not (1, 2, 0).
    Tween t = tween_move(tr, {0, 2, 0}, 0.2f).relative().delay(0.1f).ease(Ease::Linear);
    frames(2);
    EXPECT_TRUE(t.is_active());
    EXPECT_FALSE(t.is_playing()) << "still in its delay";
    tr.set_position(Vec3{5, 0, 0});  // moved before the tween starts
    frames(3);
    EXPECT_TRUE(t.is_playing());
    // The fifth frame uses up the delay exactly: the tween counts as playing but has not moved
    // anything yet.
    expect_near(tr.position(), {5, 0, 0});
    frames(5);
    expect_near(tr.position(), {5, 1, 0});
    frames(5);
    EXPECT_EQ(tr.position(), Vec3(5, 2, 0));
}

TEST_F(Tweens, LoopsRestartYoyoAndIncrement) {
    // After 1.2 plays, Restart is 0.2 into a new run from 0, Yoyo is 0.2 of the way back from 1,
    // and Incremental has added 0.2 to the 1 already gained. An even number of Yoyo plays ends at
    // the start, an odd number at the far end.
    struct Case {
        LoopType type;
        int count;
        float at_1_2_plays, at_end;
    } cases[] = {
        {LoopType::Restart, 3, 0.2f, 1},
        {LoopType::Yoyo, 2, 0.8f, 0},
        {LoopType::Yoyo, 3, 0.8f, 1},
        {LoopType::Incremental, 3, 1.2f, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "type " << int(c.type) << " x" << c.count);
        // The cases share one transform, and the one before may have left it at its own end.
        tr.set_position(Vec3{0, 0, 0});
        int done = 0;
        Tween t = tween_move_x(tr, 1, 0.2f)
                      .ease(Ease::Linear)
                      .loops(c.count, c.type)
                      .on_complete([&] { ++done; });
        frames(12);  // 1.2 plays
        EXPECT_NEAR(tr.position().x, c.at_1_2_plays, 1e-4f);
        // Stops one frame before the last. With three plays, 12 + 17 = 29 of 30 frames have run,
        // so completion must come once for the whole set and not after each play.
        frames(10 * c.count - 13);
        EXPECT_EQ(done, 0);
        EXPECT_TRUE(t.is_active());
        frames(1);
        EXPECT_NEAR(tr.position().x, c.at_end, 1e-5f);
        EXPECT_EQ(done, 1);
        EXPECT_FALSE(t.is_active());
    }
}

TEST_F(Tweens, EndlessIncrementalSpinKeepsTurningAboutTheLocalAxis) {
    const Quat tilt = Quat::euler(30, 0, 0);  // the local z axis is not the world's
    tr.set_local_rotation(tilt);
    Tween spin = tween_local_rotate(tr, {0, 0, 90}, 0.2f, RotateMode::LocalAxisAdd)
                     .ease(Ease::Linear)
                     .loops(-1, LoopType::Incremental);
    for (int n = 1; n <= 25; ++n) {
        frames(10);
        // The turn is multiplied on the right of the tilt, which makes it a turn about the
        // object's own z axis. The expected rotation is built afresh from the tilt for each play,
        // so error piling up in the tween over 25 plays would show.
        Quat expected = tilt * Quat::axis_angle({0, 0, 1}, 90.0f * float(n));
        ASSERT_LT(Quat::angle_between(tr.local_rotation(), expected), 0.05f) << n << " plays";
    }
    frames(5);  // and half a play on: 25.5 * 90 degrees
    Quat expected = tilt * Quat::axis_angle({0, 0, 1}, 90.0f * 25.5f);
    EXPECT_LT(Quat::angle_between(tr.local_rotation(), expected), 0.05f);
    EXPECT_TRUE(spin.is_active());
}

TEST_F(Tweens, SeveralTweensOnOneTransformRunIndependently) {
    Tween x = tween_move_x(tr, 2, 0.2f).ease(Ease::Linear);
    Tween y = tween_move_y(tr, 4, 0.4f).ease(Ease::Linear);
    Tween turn = tween_local_rotate(tr, {0, 0, 90}, 0.2f).ease(Ease::Linear);
    // Its handle is dropped at once, yet the scale still reaches 2: a tween does not need its
    // handle to keep running.
    tween_scale(tr, {2, 2, 2}, 0.2f).ease(Ease::Linear);
    frames(5);
    // After 0.1 s, x is half-way to 2 and y a quarter of the way to 4, so both read 1. Each tween
    // writes its own axis and leaves the other's progress alone.
    expect_near(tr.position(), {1, 1, 0});
    EXPECT_NEAR(tr.local_rotation().z_degrees(), 45, 1e-2f);
    expect_near(tr.local_scale(), {1.5f, 1.5f, 1.5f});
    turn.kill();
    frames(5);
    expect_near(tr.position(), {2, 2, 0});
    EXPECT_NEAR(tr.local_rotation().z_degrees(), 45, 1e-2f) << "killed: stays where it was";
    EXPECT_EQ(tr.local_scale(), Vec3(2, 2, 2));
    EXPECT_FALSE(x.is_active());
    EXPECT_TRUE(y.is_active());
    frames(10);
    EXPECT_EQ(tr.position(), Vec3(2, 4, 0));
    // Finished and killed tweens both leave the count.
    EXPECT_EQ(world.tweens().active_count(), 0u);
}

TEST_F(Tweens, KillAndCompleteByTarget) {
    enum class Act { Kill, KillCompleting, Complete, CompleteSilently };
    struct Case {
        const char* name;
        Act act;
        bool at_end;
        bool calls_back;
    } cases[] = {
        {"kill", Act::Kill, false, false},
        {"kill completing", Act::KillCompleting, true, true},
        {"complete", Act::Complete, true, true},
        {"complete without callbacks", Act::CompleteSilently, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameObject& o = world.create(c.name);
        GameObject& other = world.create("Other");
        int done = 0;
        // Two incremental plays of 2 end at x 4. After the 5 frames below it stands at 1, half-way
        // through its first play.
        Tween move = tween_move_x(o.transform(), 2, 0.2f)
                         .ease(Ease::Linear)
                         .loops(2, LoopType::Incremental)
                         .on_complete([&] { ++done; });
        // The delay of 1 s is 50 frames, so this tween has not begun when the action is applied,
        // but it must be counted and ended like the other.
        Tween grow = tween_scale(o.transform(), {3, 3, 3}, 0.2f).delay(1).on_complete([&] {
            ++done;
        });
        Tween bystander = tween_move_x(other.transform(), 5, 0.2f);
        frames(5);
        // With their second argument left out, kill_tweens ends tweens where they stand and
        // complete_tweens runs the callbacks. The result is how many tweens were ended: 2, as the
        // one on the other object is not included.
        int n = c.act == Act::Kill             ? kill_tweens(o)
                : c.act == Act::KillCompleting ? kill_tweens(o, true)
                : c.act == Act::Complete       ? complete_tweens(o)
                                               : complete_tweens(o, false);
        EXPECT_EQ(n, 2);
        EXPECT_FALSE(move.is_active());
        EXPECT_FALSE(grow.is_active());
        EXPECT_TRUE(bystander.is_active());
        // Completing jumps to the end of the last play, even of a tween still in its delay.
        EXPECT_NEAR(o.transform().position().x, c.at_end ? 4.0f : 1.0f, 1e-4f);
        EXPECT_EQ(o.transform().local_scale(), c.at_end ? Vec3(3, 3, 3) : Vec3(1, 1, 1));
        EXPECT_EQ(done, c.calls_back ? 2 : 0);
        Vec3 held = o.transform().position();
        move.complete();  // stale handles do nothing
        move.kill();
        // Runs past the moment the delayed tween would have finished, so one that was still alive
        // would show as movement or an extra callback.
        frames(60);
        EXPECT_EQ(o.transform().position(), held);
        EXPECT_EQ(done, c.calls_back ? 2 : 0);
        EXPECT_EQ(kill_tweens(o), 0);
    }
}

TEST_F(Tweens, KillingAndStartingFromInsideCallbacksIsSafe) {
    // An update callback that kills every tween of its target and starts a new one, then a
    // completion that starts the next: the usual "retarget" and "aim, then fire" shapes.
    int updates = 0, first_done = 0, fired = 0;
    Tween first = tween_move_x(tr, 10, 1).on_complete([&] { ++first_done; });
    tween_scale(tr, {5, 5, 5}, 1).on_update([&] {
        // Acts on the third call only. The count must then stay at 3, because the tween running
        // this callback is among those killed.
        if (++updates != 3) return;
        EXPECT_EQ(kill_tweens(obj), 2);
        tween_move_y(tr, 1, 0.1f).on_complete([&] {
            tween_move_y(tr, 0, 0.1f).on_complete([&] { ++fired; });
        });
    });
    // The third frame starts the move up, which takes 5 frames, and the move back takes 5 more, so
    // 20 frames leave time to spare.
    frames(20);
    EXPECT_EQ(updates, 3);
    EXPECT_EQ(first_done, 0);
    EXPECT_FALSE(first.is_active());
    EXPECT_EQ(fired, 1);
    EXPECT_EQ(tr.position().y, 0);
    EXPECT_EQ(world.tweens().active_count(), 0u);
}

TEST_F(Tweens, DestroyedTargetDropsItsTweensWithoutCallbacks) {
    for (bool from_callback : {false, true}) {
        SCOPED_TRACE(from_callback ? "destroyed by a tween callback" : "destroyed between frames");
        GameObject& o = world.create("Doomed");
        SpriteRenderer& s = o.add_component<SpriteRenderer>("dot");
        int updates = 0, fade_updates = 0, done = 0;
        Tween move = tween_move(o.transform(), {5, 0, 0}, 0.5f)
                         .on_update([&] {
                             // Destroys the target while its other tweens still wait for their
                             // turn in this frame.
                             if (++updates == 3 && from_callback) world.destroy(o);
                         })
                         .on_complete([&] { ++done; });
        Tween fade = tween_alpha(s, 0, 0.5f)
                         .on_update([&] { ++fade_updates; })
                         .on_complete([&] { ++done; });
        // The getter and setter refer straight to the component, so they must not be called once
        // it is freed. The target passed first ties the tween to the component's life.
        Tween value = tween_value(
                          Ref<Object>(&s), [&s] { return s.fill_amount; },
                          [&s](float v) { s.fill_amount = v; }, 0, 0.5f)
                          .on_complete([&] { ++done; });
        frames(3);
        if (!from_callback) world.destroy(o);
        // The tweens last 25 frames, so a completion that wrongly survived would have been called
        // by now.
        frames(40);
        EXPECT_EQ(updates, 3);
        // Destruction ends a tween at once, not when the object is freed at the end of the frame.
        EXPECT_EQ(fade_updates, from_callback ? 2 : 3);
        EXPECT_EQ(done, 0);
        EXPECT_FALSE(move.is_active());
        EXPECT_FALSE(fade.is_active());
        EXPECT_FALSE(value.is_active());
        EXPECT_EQ(world.tweens().active_count(), 0u);
        move.complete();
        fade.kill();
    }
    EXPECT_FALSE(tween_value(
                     nullptr, [] { return 0.0f; }, [](float) {}, 1, 1)
                     .is_active())
        << "no target, no tween";
}

TEST_F(Tweens, ClearSceneDropsEverythingAndOldHandlesStayHarmless) {
    int done = 0;
    Tween old = tween_move_x(tr, 5, 0.2f).on_complete([&] { ++done; });
    frames(2);
    world.tweens().clear_scene();
    EXPECT_FALSE(old.is_active());
    Tween fresh = tween_move_y(tr, 5, 0.2f);
    old.kill();  // must not reach the tween that took its place
    EXPECT_TRUE(fresh.is_active());
    frames(10);
    EXPECT_EQ(tr.position().y, 5);
    // The dropped tween had only two of its ten frames, and x stays where they left it.
    EXPECT_LT(tr.position().x, 5);
    EXPECT_EQ(done, 0);
}

TEST_F(Tweens, TimeScaleZeroFreezesGameTimeTweensOnly) {
    GameObject& menu = world.create("Menu");
    tween_move_x(tr, 1, 0.2f).ease(Ease::Linear);
    tween_move_x(menu.transform(), 1, 0.2f).ease(Ease::Linear).real_time();
    int game_calls = 0, real_calls = 0;
    // The last argument false puts the call on game time; the call below leaves it out and runs on
    // real time.
    delayed_call(0.05f, [&] { ++game_calls; }, false);
    delayed_call(0.05f, [&] { ++real_calls; });
    world.time_state().time_scale = 0;
    // Five frames are 0.1 s of real time but none of game time: the menu gets half-way and its
    // 0.05 s call fires, while the others wait without losing their place.
    frames(5);
    EXPECT_EQ(tr.position().x, 0);
    EXPECT_NEAR(menu.transform().position().x, 0.5f, 1e-4f);
    EXPECT_EQ(game_calls, 0);
    EXPECT_EQ(real_calls, 1);
    world.time_state().time_scale = 1;
    frames(5);
    EXPECT_NEAR(tr.position().x, 0.5f, 1e-4f);
    EXPECT_EQ(game_calls, 1);
}

TEST_F(Tweens, ShakeStaysWithinStrengthAndReturnsToStart) {
    struct Case {
        const char* name;
        Vec3 strength;
        bool planar_float;  // float strength: a circle in the screen plane
    } cases[] = {
        {"float strength", {0.5f, 0.5f, 0}, true},
        {"x only", {1, 0, 0}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Vec3 start{3, 4, 0};
        tr.set_local_position(start);
        // Passing a single float picks the overload that shakes in a circle; passing the vector
        // limits each axis by itself.
        Tween t = c.planar_float ? shake_position(tr, 0.5f, c.strength.x)
                                 : shake_position(tr, 0.5f, c.strength);
        float widest = 0;
        for (int i = 0; i < 24; ++i) {
            world.step_frame(kDt);
            Vec3 d = tr.local_position() - start;
            if (c.planar_float) {
                // The circle limits the length of the offset, not x and y separately, so (0.5,
                // 0.5) would be too far. The small margin allows for rounding.
                ASSERT_LE(d.length(), c.strength.x + 1e-5f);
            } else {
                ASSERT_LE(std::fabs(d.x), c.strength.x + 1e-5f);
                ASSERT_EQ(d.y, 0);
            }
            ASSERT_EQ(d.z, 0);
            widest = std::max(widest, d.length());
        }
        // Keeps a shake that never moves from passing the limits above. For the float case the bar
        // is 0.3 * 0.707, about 0.21 of the allowed 0.5.
        EXPECT_GT(widest, 0.3f * c.strength.length()) << "it does shake";
        world.step_frame(kDt);  // 25 frames: 0.5 s
        EXPECT_EQ(tr.local_position(), start);
        EXPECT_FALSE(t.is_active());
    }
}

}  // namespace
