#pragma once
// The primary pointer (mouse or first finger), built from events so that a press and a release
// inside one frame still count as a press in that frame.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/base/math.h"
#include "engine/core/object.h"

namespace eng {

class GameObject;

struct PointerEvent {
    enum class Kind : uint8_t { Down, Move, Up };
    Kind kind;
    Vec2 position;  // screen pixels, origin top-left
    int id = 0;     // finger id; the mouse is 0
};

class Input {
public:
    // Fed by the backend before the frame; consumed by begin_frame().
    void queue(const PointerEvent& e) { queued_.push_back(e); }
    void begin_frame();

    bool held() const { return held_; }
    bool pressed() const { return pressed_; }
    bool released() const { return released_; }
    Vec2 position() const { return position_; }
    // Position of this frame's press, when there was one (a quick tap moves no further).
    Vec2 press_position() const { return press_position_; }
    int touch_count() const { return held_ ? 1 : 0; }
    int first_touch_id() const { return touch_id_; }

    // Typed text and editing keys for the focused text field (UTF-8, in arrival order).
    enum class Key : uint8_t { Backspace, Enter, Escape };
    void queue_text(std::string_view utf8) { queued_text_.append(utf8); }
    void queue_key(Key k) { queued_keys_.push_back(k); }
    const std::string& text_this_frame() const { return text_; }
    const std::vector<Key>& keys_this_frame() const { return keys_; }

    // UI hit test, answered by the UI layer for the pointer's position.
    bool is_over_control() const;
    bool is_over_control(int touch_id) const { return is_over_control(); }
    void set_hit_test(std::function<bool(Vec2)> test) { hit_test_ = std::move(test); }
    Ref<GameObject> last_clicked_control() const { return last_clicked_; }
    void set_last_clicked_control(Ref<GameObject> control) { last_clicked_ = control; }

    // Static access for components (the current world's input).
    static Input& get();
    static bool get_pointer_held() { return get().held(); }
    static bool get_pointer_down() { return get().pressed(); }
    static bool get_pointer_up() { return get().released(); }
    static Vec2 pointer_position() { return get().position(); }

private:
    std::vector<PointerEvent> queued_;
    std::string queued_text_, text_;
    std::vector<Key> queued_keys_, keys_;
    bool held_ = false, down_state_ = false, pressed_ = false, released_ = false;
    Vec2 position_{}, press_position_{};
    int touch_id_ = 0;
    std::function<bool(Vec2)> hit_test_;
    Ref<GameObject> last_clicked_;
};

}  // namespace eng
