#pragma once
// The missile a helicopter carries mounted under it: it rides along until its engine is fired,
// then flies nose first (local up) at `missile_speed`. Mounted or launched, it is shot down like
// any missile and explodes on a building or the ground.
//
// Template: a kinematic Rigidbody2D without gravity, a trigger collider, a SpriteRenderer, the tag
// "missile", an AudioSource (the launch sound) and two smoke effects. A template with
// `IsRocketFired` already set flies from the moment it is created (a missile fired straight off a
// rail rather than carried).
#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/object.h"
#include "engine/core/particles.h"
#include "engine/core/physics2d.h"

class Mi1Missile : public eng::Component {
public:
    float missile_speed = 0;
    eng::Ref<eng::GameObject> explosionEffect;
    bool IsRocketFired = false;  // false while mounted
    eng::Ref<eng::ParticleSystem> missile_smoke1;
    eng::Ref<eng::ParticleSystem> missile_smoke2;

    void start() override;
    void update() override;
    void on_trigger_enter(eng::Collider2D& other) override;
    void on_became_invisible() override;

    // Lights the motor: from now on it flies on its own.
    void Fire_Missile_Engine();

    // Detonated or shot down, and on its way out at the end of the frame.
    bool spent() const { return spent_; }

private:
    void Halt();
    eng::Ref<eng::Rigidbody2D> rb_;
    bool spent_ = false;
};
