#pragma once
// The interceptor of the Patriot. It coasts on its launch impulse, ignites after 0.2 s, then
// steers every physics step at `destiny`, which its target marker moves onto the locked
// attacker. It bursts on its own armed marker or on an attacker, and goes 9 s after its first
// physics step.
//
// Template: the tag "Antimissile", a dynamic Rigidbody2D (the nose is local up), a trigger
// collider, an AudioSource for the motor, `missileExp`, `explosion_point` and the effects.
#include "engine/base/math.h"
#include "weapons/guidance/guided_interceptor.h"
#include "engine/core/object.h"
#include "engine/core/particles.h"
#include "engine/core/physics2d.h"
#include "engine/core/routine.h"
#include "engine/core/transform.h"

class PatriotMissile : public GuidedInterceptor {
    friend struct guidance::Interceptor;  // the shared hook bodies

public:
    PatriotMissile() : GuidedInterceptor(500) {}

private:
    bool IsAdjustmentJetFlameFired = false;

public:
    eng::Ref<eng::GameObject> explosion_point;  // its transform places the burst
    eng::Ref<eng::ParticleSystem> initial_smoke;
    eng::Ref<eng::ParticleSystem> rocket_smoke;
    eng::Ref<eng::ParticleSystem> rocket_smoke2;
    eng::Ref<eng::ParticleSystem> rocket_smoke3;
    eng::Ref<eng::ParticleSystem> right_adjustment_jetFlame;
    eng::Ref<eng::ParticleSystem> left_adjustment_jetFlame;

    void fixed_update() override;
    void on_trigger_enter(eng::Collider2D& other) override;

    // Ignition: motor on, smokes, sound.
    eng::Routine FireRocket();
};
