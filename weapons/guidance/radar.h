#pragma once
// The target marker: one per guided interceptor, placed at the touched point by the weapon that
// fires. It pulses once (up to scale 1 and down to 0.2, 0.3 s each, in game time); at the end of
// the pulse it arms, handing itself to the interceptor as the object the interceptor bursts on.
// It locks the attacker that entered it last and every frame moves the interceptor's `destiny`
// onto that attacker, or back onto itself once the attacker is gone. It removes itself the frame
// after its interceptor is gone.
//
// Template: a trigger collider that reports the entry of tagged attackers and of the interceptor
// (it scales with the marker), and a picture. The weapon sets `missile` right after creating both.
#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/transform.h"

class Radar : public eng::Component {
public:
    static constexpr float kPulseHalfTime = 0.3f;
    static constexpr float kPeakScale = 1.0f;
    static constexpr float kRestScale = 0.2f;

    eng::Ref<eng::GameObject> missile;       // the interceptor
    eng::Ref<eng::GameObject> enemy_target;  // the locked attacker
    bool target_locked = false;             // never cleared once set

    void start() override;
    void update() override;
    void on_trigger_enter(eng::Collider2D& other) override;

private:
    void ShrinkBack();
    void Arm();
};
