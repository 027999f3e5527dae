/*
 * Coasts for fireDelay game seconds, then marks the motor as lit and starts the four smoke
 * effects; powered flight and bursting are left to the shared interceptor bodies, with the burst
 * requested at ExplosionPoint.
 */
#include "weapons/guidance/s400_missile.h"

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "weapons/guidance/guided_flight.h"

void S400Missile::fixed_update() {
    guidance::Interceptor::powered_step(*this);
}

eng::Routine S400Missile::FireRocket() {
    co_await eng::wait_seconds(fireDelay);
    isRocketFired = true;
    guidance::play(initial_burst_smoke);
    guidance::play(rocket_smoke);
    guidance::play(rocket_smoke2);
    guidance::play(rocket_smoke3);
}

void S400Missile::on_trigger_enter(eng::Collider2D& other) {
    guidance::Interceptor::burst(*this, other, guidance::BurstAt::ExplosionPoint);
}
