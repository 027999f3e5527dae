#pragma once
// A rail missile (the Akash's and the Nike Hercules'). It waits frozen on the rail, its collider
// off, until the launcher pushes it and starts its engine; 0.3 s later its motor lights and it
// steers at `destiny` every physics step. It bursts on an attacker or on its own armed marker,
// which it takes away with it, and goes 8 s after ignition.
//
// Template: the tag "Antimissile", a dynamic Rigidbody2D (the nose is local up), a trigger
// collider, an AudioSource for the motor, `missileExp` and the effects.
#include "engine/base/math.h"
#include "weapons/guidance/guided_interceptor.h"
#include "engine/core/object.h"
#include "engine/core/particles.h"
#include "engine/core/physics2d.h"
#include "engine/core/routine.h"

class RailMissile : public GuidedInterceptor {
    friend struct guidance::Interceptor;  // the shared hook bodies

public:
    RailMissile() : GuidedInterceptor(300) {}

    bool isMissileFlying = false;
    eng::Ref<eng::ParticleSystem> initial_smoke;
    eng::Ref<eng::ParticleSystem> missile_smoke1;
    eng::Ref<eng::ParticleSystem> missile_smoke2;
    eng::Ref<eng::ParticleSystem> missile_smoke3;

    void awake() override;
    void fixed_update() override;
    void on_trigger_enter(eng::Collider2D& other) override;

    // Called once by the launcher after the push and the writes of `destiny` and `speed`.
    void Fire_Missile_Engine();
    // Frees the missile from the rail, then lights the motor.
    eng::Routine Missile_Engine_Delay();
};
