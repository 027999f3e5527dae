/*
 * Answers a button's click with two chained scale tweens: the shrink's completion starts the
 * bounce back. start records the resting scale and hooks the click; both tweens take their targets
 * from that record.
 */
#include "campaign/menu/button_animation.h"

#include "engine/core/game_object.h"
#include "engine/core/tween.h"

namespace {
// The press tweens have the button itself as their target, so stopping the button's tweens stops
// these and nothing else that moves its object.
eng::Tween tween_button_scale(eng::Button& b, eng::Vec3 end, float duration) {
    // Getter and setter share a reference, not a pointer, so a tween that outlasts the button
    // finds it gone.
    eng::Ref<eng::Button> ref(&b);
    return eng::tween_value(
        eng::Ref<eng::Object>(&b),
        [ref]() { return ref ? ref->transform().local_scale() : eng::Vec3{}; },
        [ref](eng::Vec3 s) {
            if (ref) ref->transform().set_local_scale(s);
        },
        end, duration);
}
}  // namespace

void ButtonAnimation::start() {
    button = game_object().get_component<eng::Button>();
    // Measured once, so a click during a running press does not take a shrunken scale for the real
    // one.
    buttonRealSize = transform().local_scale();
    eng::Button* b = button.get();
    if (!b) return;
    eng::Ref<ButtonAnimation> self(this);
    b->on_click.add_listener([self] {
        if (ButtonAnimation* a = self.get()) a->Press();
    });
}

void ButtonAnimation::Press() {
    eng::Button* b = button.get();
    if (!b) return;
    // The x scale sets all three axes: a button of (1.5, 1, 1) shrinks to 1.3 on each, then
    // returns to its own three values.
    const float pressed = buttonRealSize.x - kShrink;
    eng::Ref<ButtonAnimation> self(this);
    tween_button_scale(*b, {pressed, pressed, pressed}, kPressTime)
        .ease(eng::Ease::InOutQuad)
        .on_complete([self] {
            ButtonAnimation* a = self.get();
            eng::Button* pressed_button = a ? a->button.get() : nullptr;
            if (!pressed_button) return;
            tween_button_scale(*pressed_button, a->buttonRealSize, kReleaseTime)
                .ease(eng::Ease::OutBounce);
        });
}

void ButtonAnimation::on_destroy() {
    // With completions skipped, a press cut short here does not start its release tween.
    if (eng::Button* b = button.get()) eng::kill_tweens(*b, false);
}
