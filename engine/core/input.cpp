/*
 * Turns the pointer events queued since the last frame into pressed, released, held and position
 * values for one frame, and hands over typed text and keys. begin_frame() has to run before the
 * frame's readers, since it resets the press and release flags and empties the queues.
 */
#include "engine/core/input.h"

#include "engine/core/world.h"

namespace eng {

void Input::begin_frame() {
    pressed_ = released_ = false;
    bool pressed_now = false;
    for (const PointerEvent& e : queued_) {
        position_ = e.position;
        switch (e.kind) {
            case PointerEvent::Kind::Down:
                // A second Down before an Up does not restart the press, so its position and id
                // stay those of the first.
                if (!down_state_) {
                    pressed_ = pressed_now = true;
                    press_position_ = e.position;
                    touch_id_ = e.id;
                }
                down_state_ = true;
                break;
            case PointerEvent::Kind::Up:
                // An Up without a press is no release. Down and Up in one frame set both flags.
                if (down_state_) released_ = true;
                down_state_ = false;
                break;
            case PointerEvent::Kind::Move: break;
        }
    }
    queued_.clear();
    // Swapping and then clearing drops last frame's text and lets both buffers be reused.
    text_.swap(queued_text_);
    queued_text_.clear();
    keys_.swap(queued_keys_);
    queued_keys_.clear();
    // A tap that came and went within the frame is held for that frame, so it is handled.
    held_ = down_state_ || pressed_now;
}

bool Input::is_over_control() const { return hit_test_ && hit_test_(position_); }

Input& Input::get() { return World::current().input(); }

}  // namespace eng
