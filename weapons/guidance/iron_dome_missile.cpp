/*
 * Flies an interceptor from a coasting launch through ignition to its burst. The first physics
 * step starts the ignition routine, which sets isRocketFired after 0.2 s; from then on each step
 * steers at destiny. A valid contact sets exploded_, which shuts off steering and further contacts
 * until the object is gone.
 */
#include "weapons/guidance/iron_dome_missile.h"

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "weapons/guidance/guided_flight.h"

void IronDomeMissile::start() {
    ms = game_object().get_component<eng::Rigidbody2D>();
}

void IronDomeMissile::fixed_update() {
    if (exploded_) return;
    if (!rocket_fired_called) {
        // Set before the routine starts, so the steps that run during its 0.2 s wait do not start
        // a second ignition.
        rocket_fired_called = true;
        start_routine(FireRocket());
    }
    // Before ignition the missile only coasts on its launch impulse.
    if (isRocketFired) {
        guidance::Aim aim = guidance::aim_at(transform(), destiny);
        float c = guidance::turn_of(transform(), aim);
        guidance::drive(ms.get(), transform(), c, speed, rotateSpeed, aim.close);
    }
    // Asked every step; the first request's deadline stands.
    eng::destroy(game_object(), guidance::kLifeTime);
}

eng::Routine IronDomeMissile::FireRocket() {
    co_await eng::wait_seconds(0.2f);
    isRocketFired = true;
    guidance::play_own_sound(game_object());
    guidance::play(rocket_smoke);
    guidance::play(rocket_smoke2);
    guidance::play(rocket_smoke3);
}

void IronDomeMissile::on_trigger_enter(eng::Collider2D& other) {
    eng::GameObject& self = game_object();
    // Removal waits for the end of the frame, so more contacts can still arrive; this keeps them
    // from leaving a second explosion.
    if (exploded_ || self.destroy_requested()) return;
    const eng::GameObject& hit = other.game_object();
    // Other interceptors, foreign markers, buildings and the ground are flown through.
    if (radar.get() != &hit && !guidance::is_guided_target(hit)) return;
    exploded_ = true;
    guidance::halt(ms.get());
    guidance::leave_explosion(missileExp, transform().position());
    guidance::remove_after_contacts(self);
}

void IronDomeMissile::on_became_invisible() { eng::destroy(game_object()); }
