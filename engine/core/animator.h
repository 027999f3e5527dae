#pragma once
// A small animation state machine: named states with a length in game seconds, optional sprite
// frames shown on the object's SpriteRenderer, bool and trigger parameters, and transitions
// between states. Names are resolved to indices when the machine is set up; a frame only
// compares numbers.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/sprite_renderer.h"

namespace eng {

class Animator : public Component {
public:
    // Source of a transition that may leave whatever state is playing.
    static constexpr std::string_view kAnyState = "Any State";

    // --- set-up (names become indices here) ---

    // Adds a state; the first one added is the default state. Returns its index, or the existing
    // index when the name is taken (the duration and loop flag are then updated).
    int add_state(std::string_view name, float duration, bool loop = false);
    // Sprites shown in turn while the state plays, at fps frames per game second. A looping
    // state wraps round them; another holds the last one.
    bool set_state_frames(std::string_view state, std::vector<std::string> sprites, float fps);
    // Called each time the state is entered (play() or a transition).
    bool on_state_enter(std::string_view state, std::function<void()> fn);
    // Called once per entry when a non-looping state reaches the end of its duration.
    bool on_state_end(std::string_view state, std::function<void()> fn);
    // The state entered when the animator becomes live (the first state unless set).
    bool set_default_state(std::string_view state);

    int add_bool(std::string_view name, bool initial = false);
    int add_trigger(std::string_view name);

    // Builds the conditions of one transition; all must hold for it to fire.
    class TransitionBuilder {
    public:
        // The named bool must equal value (declared as a bool parameter if unknown).
        TransitionBuilder& when_bool(std::string_view param, bool value);
        // The named trigger must be set; firing the transition consumes it.
        TransitionBuilder& when_trigger(std::string_view param);
        // Only once the source state has played its whole duration.
        TransitionBuilder& with_exit_time(bool on = true);
        bool valid() const { return index_ >= 0; }

    private:
        friend class Animator;
        TransitionBuilder(Animator* a, int index) : anim_(a), index_(index) {}
        Animator* anim_;
        int index_;
    };
    // from may be kAnyState. Transitions are checked in the order they were added, those from any
    // state first; a transition from any state never re-enters the state that is playing.
    // Unknown state names log an error and give a builder that does nothing.
    TransitionBuilder add_transition(std::string_view from, std::string_view to);

    // --- run time ---

    // A small linear lookup by name; false (and a warning) for an unknown parameter.
    bool set_bool(std::string_view name, bool value);
    bool get_bool(std::string_view name) const;
    bool set_trigger(std::string_view name);
    bool reset_trigger(std::string_view name);

    // Jumps to the state at once (restarting it when it is already playing).
    bool play(std::string_view state);
    bool is_in_state(std::string_view state) const;
    // Empty before the animator has entered any state.
    std::string_view current_state() const;
    int current_state_index() const { return current_; }
    int state_index(std::string_view name) const;  // -1 when unknown
    // Game seconds since the current state was entered.
    float state_time() const { return state_time_; }

    void on_enable() override;
    void on_disable() override;
    void update() override;

private:
    enum class ParamKind : uint8_t { Bool, Trigger };
    struct Param {
        std::string name;
        ParamKind kind;
        bool value;
    };
    struct Condition {
        int param;
        ParamKind kind;
        bool value;
    };
    struct Transition {
        int from;  // -1: any state
        int to;
        bool exit_time = false;
        std::vector<Condition> conditions;
    };
    struct State {
        std::string name;
        float duration = 0;
        bool loop = false;
        std::vector<std::string> frames;
        float fps = 0;
        std::function<void()> on_enter;
        std::function<void()> on_end;
    };

    int find_param(std::string_view name) const;
    int param_for_condition(std::string_view name, ParamKind kind);
    void enter_state(int index);
    void show_frame();
    bool try_transitions();
    bool conditions_hold(const Transition& t) const;

    std::vector<State> states_;
    std::vector<Param> params_;
    std::vector<Transition> transitions_;
    int default_state_ = -1;
    int current_ = -1;
    float state_time_ = 0;
    int shown_frame_ = -1;
    bool end_fired_ = false;
    uint32_t entries_ = 0;  // bumped on each entry: a callback that changed state ends the step
    Ref<SpriteRenderer> sprite_;
};

}  // namespace eng
