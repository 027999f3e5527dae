#pragma once
// A short-range interceptor (the Strela-10's, the Iron Dome's, the Avenger's, and the Tunguska's,
// the Pantsir-S2's and the OSA's). It coasts on its launch impulse, ignites after 0.2 s (its kind
// may wait longer), then steers every physics step at
// `destiny`, which its target marker moves onto the locked attacker. It bursts on its own armed
// marker or on an attacker, and goes 9 s after its first physics step.
//
// Template: the tag "Antimissile", a dynamic Rigidbody2D (the nose is local up), a trigger
// collider, an AudioSource for the motor, `missileExp` and the effects.
#include "engine/base/math.h"
#include "weapons/guidance/guided_interceptor.h"
#include "engine/core/object.h"
#include "engine/core/particles.h"
#include "engine/core/physics2d.h"
#include "engine/core/routine.h"
#include "engine/core/transform.h"

class ShortRangeMissile : public GuidedInterceptor {
    friend struct guidance::Interceptor;  // the shared hook bodies

public:
    ShortRangeMissile() : GuidedInterceptor(500) {}

    eng::Ref<eng::ParticleSystem> rocket_smoke;
    eng::Ref<eng::ParticleSystem> rocket_smoke2;
    eng::Ref<eng::ParticleSystem> rocket_smoke3;

    void fixed_update() override;
    void on_trigger_enter(eng::Collider2D& other) override;

    // Ignition: motor on, smokes, sound.
    eng::Routine FireRocket();

protected:
    float ignition_delay_ = 0.2f;  // game seconds of coasting before the motor lights
};
