/*
 * Runs a state machine whose states, parameters and transitions sit in vectors and refer to each
 * other by index. Set-up turns names into indices, so a state must be added before frames,
 * callbacks or transitions name it. Each update advances the time in the current state, shows the
 * matching sprite, runs the end callback when due and then tries the transitions. Every state
 * change goes through enter_state, which resets the per-entry fields and bumps a counter that
 * update uses to notice a change made by a callback.
 */
#include "engine/core/animator.h"

#include <algorithm>
#include <string>

#include "engine/base/log.h"
#include "engine/core/game_object.h"
#include "engine/core/time.h"

namespace eng {

namespace {
void warn_unknown(std::string_view what, std::string_view name) {
    log::warning("animator: unknown " + std::string(what) + " '" + std::string(name) + "'");
}
}  // namespace

// ---------------------------------------------------------------- set-up

int Animator::state_index(std::string_view name) const {
    for (size_t i = 0; i < states_.size(); ++i)
        if (states_[i].name == name) return int(i);
    return -1;
}

int Animator::add_state(std::string_view name, float duration, bool loop) {
    // The any-state name is reserved because add_transition reads it as "from anywhere", never as
    // a state.
    if (name.empty() || name == kAnyState) {
        log::error("animator: a state needs a name of its own");
        return -1;
    }
    int i = state_index(name);
    if (i < 0) {
        i = int(states_.size());
        states_.push_back(State{});
        states_.back().name = std::string(name);
    }
    // A state that already exists keeps its index, frames and callbacks, so transitions pointing
    // at it stay correct.
    State& s = states_[size_t(i)];
    // Negative and NaN durations become 0; such a non-looping state ends on its first update with
    // time passing.
    s.duration = duration > 0 ? duration : 0;
    s.loop = loop;
    return i;
}

bool Animator::set_state_frames(std::string_view state, std::vector<std::string> sprites,
                                float fps) {
    int i = state_index(state);
    if (i < 0) {
        warn_unknown("state", state);
        return false;
    }
    State& s = states_[size_t(i)];
    s.frames = std::move(sprites);
    s.fps = fps > 0 ? fps : 0;
    if (i == current_) {
        // The same frame number may now mean another sprite, so the remembered frame is dropped to
        // force a redraw.
        shown_frame_ = -1;
        show_frame();
    }
    return true;
}

bool Animator::on_state_enter(std::string_view state, std::function<void()> fn) {
    int i = state_index(state);
    if (i < 0) {
        warn_unknown("state", state);
        return false;
    }
    states_[size_t(i)].on_enter = std::move(fn);
    return true;
}

bool Animator::on_state_end(std::string_view state, std::function<void()> fn) {
    int i = state_index(state);
    if (i < 0) {
        warn_unknown("state", state);
        return false;
    }
    states_[size_t(i)].on_end = std::move(fn);
    return true;
}

bool Animator::set_default_state(std::string_view state) {
    int i = state_index(state);
    if (i < 0) {
        warn_unknown("state", state);
        return false;
    }
    default_state_ = i;
    return true;
}

int Animator::find_param(std::string_view name) const {
    for (size_t i = 0; i < params_.size(); ++i)
        if (params_[i].name == name) return int(i);
    return -1;
}

int Animator::add_bool(std::string_view name, bool initial) {
    int i = find_param(name);
    if (i >= 0) {
        if (params_[size_t(i)].kind != ParamKind::Bool) {
            log::error("animator: '" + std::string(name) + "' is already a trigger");
            return -1;
        }
        // Adding a bool again overwrites its current value with initial, whereas adding a trigger
        // again leaves a pending one set.
        params_[size_t(i)].value = initial;
        return i;
    }
    params_.push_back(Param{std::string(name), ParamKind::Bool, initial});
    return int(params_.size()) - 1;
}

int Animator::add_trigger(std::string_view name) {
    int i = find_param(name);
    if (i >= 0) {
        if (params_[size_t(i)].kind != ParamKind::Trigger) {
            log::error("animator: '" + std::string(name) + "' is already a bool");
            return -1;
        }
        return i;
    }
    params_.push_back(Param{std::string(name), ParamKind::Trigger, false});
    return int(params_.size()) - 1;
}

int Animator::param_for_condition(std::string_view name, ParamKind kind) {
    // The current value is passed back in because add_bool would otherwise reset an existing bool
    // to false just for being named in a condition. An unknown bool starts as false.
    return kind == ParamKind::Bool ? add_bool(name, find_param(name) >= 0 && get_bool(name))
                                   : add_trigger(name);
}

Animator::TransitionBuilder Animator::add_transition(std::string_view from, std::string_view to) {
    // Both an unknown name and the any-state name give -1 here, so the check below compares the
    // name again to tell them apart.
    int f = from == kAnyState ? -1 : state_index(from);
    int t = state_index(to);
    if ((f < 0 && from != kAnyState) || t < 0) {
        log::error("animator: transition between unknown states '" + std::string(from) +
                   "' -> '" + std::string(to) + "'");
        return TransitionBuilder(this, -1);
    }
    transitions_.push_back(Transition{f, t, false, {}});
    // Any-state transitions are checked first: keep them ahead of the others.
    if (f < 0) {
        // The new transition was last, so the stable partition makes it the last of the any-state
        // group, just before the returned position. Adding any-state B to [A, x, y] gives [A, B,
        // x, y]; the partition point is 2 and the builder gets index 1. Here x and y moved up by
        // one, so finish a builder's conditions before adding another transition.
        auto it = std::stable_partition(transitions_.begin(), transitions_.end(),
                                        [](const Transition& tr) { return tr.from < 0; });
        return TransitionBuilder(this, int(it - transitions_.begin()) - 1);
    }
    return TransitionBuilder(this, int(transitions_.size()) - 1);
}

Animator::TransitionBuilder& Animator::TransitionBuilder::when_bool(std::string_view param,
                                                                    bool value) {
    if (index_ < 0) return *this;
    int p = anim_->param_for_condition(param, ParamKind::Bool);
    // A parameter of the wrong kind leaves a condition that never holds.
    anim_->transitions_[size_t(index_)].conditions.push_back({p, ParamKind::Bool, value});
    return *this;
}

Animator::TransitionBuilder& Animator::TransitionBuilder::when_trigger(std::string_view param) {
    if (index_ < 0) return *this;
    int p = anim_->param_for_condition(param, ParamKind::Trigger);
    // When the name belongs to a bool, p is -1 and the transition can never fire.
    anim_->transitions_[size_t(index_)].conditions.push_back({p, ParamKind::Trigger, true});
    return *this;
}

Animator::TransitionBuilder& Animator::TransitionBuilder::with_exit_time(bool on) {
    if (index_ >= 0) anim_->transitions_[size_t(index_)].exit_time = on;
    return *this;
}

// ---------------------------------------------------------------- parameters

bool Animator::set_bool(std::string_view name, bool value) {
    int i = find_param(name);
    if (i < 0 || params_[size_t(i)].kind != ParamKind::Bool) {
        warn_unknown("bool", name);
        return false;
    }
    params_[size_t(i)].value = value;
    return true;
}

bool Animator::get_bool(std::string_view name) const {
    int i = find_param(name);
    return i >= 0 && params_[size_t(i)].kind == ParamKind::Bool && params_[size_t(i)].value;
}

bool Animator::set_trigger(std::string_view name) {
    int i = find_param(name);
    if (i < 0 || params_[size_t(i)].kind != ParamKind::Trigger) {
        warn_unknown("trigger", name);
        return false;
    }
    // Stays set across frames until a transition that tests it fires or reset_trigger clears it.
    params_[size_t(i)].value = true;
    return true;
}

bool Animator::reset_trigger(std::string_view name) {
    int i = find_param(name);
    if (i < 0 || params_[size_t(i)].kind != ParamKind::Trigger) {
        warn_unknown("trigger", name);
        return false;
    }
    params_[size_t(i)].value = false;
    return true;
}

// ---------------------------------------------------------------- states

bool Animator::play(std::string_view state) {
    int i = state_index(state);
    if (i < 0) {
        warn_unknown("state", state);
        return false;
    }
    enter_state(i);
    return true;
}

bool Animator::is_in_state(std::string_view state) const {
    return current_ >= 0 && states_[size_t(current_)].name == state;
}

std::string_view Animator::current_state() const {
    return current_ >= 0 ? std::string_view(states_[size_t(current_)].name) : std::string_view();
}

void Animator::enter_state(int index) {
    // The fields are all settled before on_enter runs, so the callback may call play() itself; the
    // inner entry then stands.
    current_ = index;
    state_time_ = 0;
    shown_frame_ = -1;
    end_fired_ = false;
    ++entries_;
    show_frame();
    // A copy: the callback may set up the machine further while it runs.
    if (auto fn = states_[size_t(index)].on_enter) fn();
}

void Animator::show_frame() {
    if (current_ < 0) return;
    const State& s = states_[size_t(current_)];
    // A state without frames or with no frame rate leaves the previous sprite in place.
    if (s.frames.empty() || s.fps <= 0) return;
    int n = int(s.frames.size());
    // At 10 fps, 0.57 seconds gives frame 5. With four frames a looping state shows 5 % 4 = 1,
    // while a non-looping one stays on frame 3.
    int f = int(state_time_ * s.fps);
    f = s.loop ? f % n : std::min(f, n - 1);
    if (f == shown_frame_) return;
    shown_frame_ = f;
    // Looked up on first need and again while the reference is empty, so a renderer added later is
    // picked up at the next frame change.
    if (!sprite_) sprite_ = game_object().get_component<SpriteRenderer>();
    if (SpriteRenderer* r = sprite_.get()) r->set_sprite(s.frames[size_t(f)]);
}

bool Animator::conditions_hold(const Transition& t) const {
    // An empty list counts as met, so a transition without conditions depends only on its source
    // state and exit time.
    for (const Condition& c : t.conditions) {
        // This test must come before the lookup, since -1 is not a valid index into params_.
        if (c.param < 0) return false;
        const Param& p = params_[size_t(c.param)];
        if (p.value != c.value) return false;
    }
    return true;
}

bool Animator::try_transitions() {
    const State& s = states_[size_t(current_)];
    for (Transition& t : transitions_) {
        // An ordinary transition must start from the current state and may lead back to it. An
        // any-state one is skipped when its target is already playing.
        if (t.from >= 0 ? t.from != current_ : t.to == current_) continue;
        // state_time_ does not wrap in a looping state, so once the first full duration has passed
        // this test stays satisfied until the next entry.
        if (t.exit_time && state_time_ < s.duration) continue;
        if (!conditions_hold(t)) continue;
        // Only the transition that fires consumes its triggers. They are cleared before the state
        // is entered, so an on_enter callback can set the same trigger again and have it kept.
        for (const Condition& c : t.conditions)
            if (c.kind == ParamKind::Trigger) params_[size_t(c.param)].value = false;
        // s and t must not be used after this call: on_enter may add states or transitions, which
        // can move the vectors' contents.
        enter_state(t.to);
        return true;
    }
    return false;
}

// ---------------------------------------------------------------- the frame

void Animator::on_enable() {
    if (current_ < 0 && !states_.empty()) enter_state(default_state_ >= 0 ? default_state_ : 0);
}

// Shown again, the object starts over from its default state.
void Animator::on_disable() { current_ = -1; }

void Animator::update() {
    if (states_.empty()) return;
    if (current_ < 0) {
        // Reached when the first states were added after on_enable had already run.
        enter_state(default_state_ >= 0 ? default_state_ : 0);
        // The on_enter callback may have switched the animator off, which puts current_ back to -1
        // and leaves no state to index below.
        if (!is_live()) return;
    }
    float dt = Time::delta_time();
    if (!(dt > 0)) return;  // time scale 0 holds the pose and the pending triggers
    // The entry count is compared rather than current_, because a callback that restarts the same
    // state leaves current_ unchanged.
    uint32_t entry = entries_;
    state_time_ += dt;
    show_frame();
    const State& s = states_[size_t(current_)];
    if (!s.loop && !end_fired_ && state_time_ >= s.duration) {
        // Set before the callback so that it runs once per entry. With duration 0.5 and steps of
        // 0.2, it fires at 0.6 and not again at 0.8.
        end_fired_ = true;
        // Copied for the same reason as on_enter; s may also be stale once the callback has run.
        if (auto fn = s.on_end) {
            fn();
            // The callback jumped elsewhere or switched us off: that wins over the transitions.
            if (entries_ != entry || !is_live()) return;
        }
    }
    // At most one transition fires per update, and the new state starts at time 0 without taking
    // over any overshoot.
    try_transitions();
}

}  // namespace eng
