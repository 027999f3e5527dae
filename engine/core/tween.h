#pragma once
// The game's tweens: a value moves from where it is to an end value over a duration, eased, with
// loops and callbacks. The world updates every tween once a frame, after routines and before
// delayed calls; a tween runs in game time unless told real_time().
//
// A tween starts on its first update after creation (plus its delay) and captures its start value
// then, so a tween made in a completion callback starts where the previous one ended. Its target
// is a handle: once the target is gone, or its GameObject is being destroyed, the tween is dropped
// without calling back. Transform tweens target the transform's GameObject, sprite tweens the
// SpriteRenderer, value tweens whatever Object they are given.
//
// Default ease: OutQuad (a quick start that settles softly). Shakes default to Linear, so their
// vibrato stays a rate per second.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/base/math.h"
#include "engine/core/object.h"

namespace eng {

class SpriteRenderer;
class Transform;

enum class Ease : uint8_t {
    Linear,
    InQuad,
    OutQuad,
    InOutQuad,
    InCubic,
    OutCubic,
    InOutCubic,
    InSine,
    OutSine,
    InOutSine,
    OutBounce,
    OutBack,
    InBack,
    OutElastic,
};
constexpr Ease kDefaultEase = Ease::OutQuad;

// The eased fraction for t in [0, 1] (0 -> 0, 1 -> 1; Back and Elastic overshoot in between).
float ease_at(Ease ease, float t);

enum class LoopType : uint8_t {
    Restart,      // every play runs from the start value to the end value
    Yoyo,         // every other play runs back
    Incremental,  // every play continues from the last end by the same change
};

enum class RotateMode : uint8_t {
    Fast,           // to the end Euler angles the shortest way
    FastBeyond360,  // the Euler angles themselves are interpolated: 720 about z is two turns
    LocalAxisAdd,   // adds a turn about a local axis: the vector's direction is the axis, its
                    // length the degrees (an endless spin: 360 per play, endless loops)
};

// Handle to a tween. It reads as inactive once the tween ended; using a stale handle does
// nothing. The options are read when the tween starts, so set them right after creating it.
class Tween {
public:
    Tween() = default;

    Tween& ease(Ease ease);
    // count plays in total (-1 endless; 0 counts as 1).
    Tween& loops(int count, LoopType type = LoopType::Restart);
    // The end value is an offset from the start value.
    Tween& relative(bool on = true);
    Tween& delay(float seconds);
    // Called once when the last play ends, or by complete(); never when killed, dropped or
    // completed by target without callbacks.
    Tween& on_complete(std::function<void()> fn);
    // Called after every frame's new value is written.
    Tween& on_update(std::function<void()> fn);
    // Runs on real time: a time scale of 0 does not stop it.
    Tween& real_time(bool on = true);
    // Runs from the given value to the current one instead.
    Tween& from(bool on = true);

    // Ends the tween where it is, without its completion callback.
    void kill();
    // Jumps to the end of the last play and calls the completion callback.
    void complete();
    // Not ended yet (still waiting out its delay counts).
    bool is_active() const;
    // Active and past its delay.
    bool is_playing() const;

private:
    friend class TweenManager;
    friend struct TweenAccess;
    Tween(uint32_t slot, uint32_t gen) : slot_(slot), gen_(gen) {}
    uint32_t slot_ = 0;
    uint32_t gen_ = 0;
};

// Owned by the world (World::tweens()); game code uses the free functions below.
class TweenManager {
public:
    TweenManager();
    ~TweenManager();
    TweenManager(const TweenManager&) = delete;
    TweenManager& operator=(const TweenManager&) = delete;

    void update(float game_dt, float real_dt);
    // Drops every tween without callbacks (a scene load).
    void clear_scene();

    // By target (a transform tween's target is its GameObject). Return how many were ended.
    // Killing with complete = true completes them, with their completion callbacks.
    int kill_tweens(const Object& target, bool complete = false);
    // Jumps every tween of the target to the end of its last play; with_callbacks = false ends
    // them there without their completion callbacks.
    int complete_tweens(const Object& target, bool with_callbacks = true);
    // Tweens not yet ended.
    size_t active_count() const;

    struct Item;  // internal, defined in tween.cpp

private:
    friend class Tween;
    friend struct TweenAccess;
    struct Slot {
        uint32_t index;
        uint32_t gen;  // 0: free
    };

    Item& push(const Object& target);
    Item* find(uint32_t slot, uint32_t gen);
    void step(size_t i, float dt);
    bool start(size_t i);  // false when the tween was ended during its start
    // Jumps to the end and calls back (unless call_back is false); false when dropped instead.
    bool finish(size_t i, bool call_back = true);
    int end_tweens(const Object& target, bool complete, bool call_back);
    void end(Item& it);     // ends without callbacks
    void compact();

    std::vector<Item> items_;  // creation order, so a later tween wins on a shared value
    std::vector<Slot> slots_;
    std::vector<uint32_t> free_slots_;
    size_t live_ = 0;
    int depth_ = 0;  // inside update or a kill/complete: ended items stay until the update ends
    bool has_dead_ = false;
};

// --- on the current world ---
Tween tween_move(Transform& t, Vec3 end, float duration);
Tween tween_move_x(Transform& t, float end_x, float duration);
Tween tween_move_y(Transform& t, float end_y, float duration);
Tween tween_local_move(Transform& t, Vec3 end, float duration);
Tween tween_local_move_x(Transform& t, float end_x, float duration);
Tween tween_local_move_y(Transform& t, float end_y, float duration);
Tween tween_local_rotate(Transform& t, Vec3 euler_end, float duration,
                         RotateMode mode = RotateMode::Fast);
Tween tween_scale(Transform& t, Vec3 end, float duration);
Tween tween_color(SpriteRenderer& s, Color end, float duration);
Tween tween_alpha(SpriteRenderer& s, float end, float duration);
Tween tween_material_float(SpriteRenderer& s, std::string name, float end, float duration);

// A value reached through a getter and a setter, alive as long as target is. A null target
// makes no tween (the handle is inactive).
Tween tween_value(Ref<Object> target, std::function<float()> getter,
                  std::function<void(float)> setter, float end, float duration);
Tween tween_value(Ref<Object> target, std::function<Vec2()> getter,
                  std::function<void(Vec2)> setter, Vec2 end, float duration);
Tween tween_value(Ref<Object> target, std::function<Vec3()> getter,
                  std::function<void(Vec3)> setter, Vec3 end, float duration);
Tween tween_value(Ref<Object> target, std::function<Color()> getter,
                  std::function<void(Color)> setter, Color end, float duration);

// Shakes the local position and returns it to the start at the end. vibrato: shakes per second;
// randomness: how far (degrees, 0..180) each shake's direction may turn from straight back;
// fade_out: the shakes shrink to nothing; snapping: whole units only. A float strength shakes in
// the screen plane.
Tween shake_position(Transform& t, float duration, Vec3 strength, int vibrato = 10,
                     float randomness = 90, bool fade_out = true, bool snapping = false);
Tween shake_position(Transform& t, float duration, float strength, int vibrato = 10,
                     float randomness = 90, bool fade_out = true, bool snapping = false);

int kill_tweens(const Object& target, bool complete = false);
int complete_tweens(const Object& target, bool with_callbacks = true);

// A call after a delay (real seconds unless ignore_time_scale is false). It outlives a scene
// load, so a button can load the next scene through it.
void delayed_call(float delay, std::function<void()> fn, bool ignore_time_scale = true);

}  // namespace eng
