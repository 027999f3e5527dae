#pragma once
// The press animation of a button: on each click the button shrinks by 0.2 of its x scale in
// 0.2 s and bounces back to its own size in 0.09 s.
#include "engine/base/math.h"
#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/ui/controls.h"

class ButtonAnimation : public eng::Component {
public:
    static constexpr float kShrink = 0.2f;
    static constexpr float kPressTime = 0.2f;
    static constexpr float kReleaseTime = 0.09f;

    eng::Ref<eng::Button> button;  // the button on the same object
    eng::Vec3 buttonRealSize{1, 1, 1};  // its local scale when the screen started

    void start() override;
    // Stops the button's press tweens where they are, without their completions.
    void on_destroy() override;

private:
    void Press();
};
