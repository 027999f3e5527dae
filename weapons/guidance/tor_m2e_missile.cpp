/*
 * Lights the motor after a fixed half second, setting isRocketFired before the sound and smokes
 * start; flight steps and the burst, requested at Self, are left to the shared interceptor bodies.
 */
#include "weapons/guidance/tor_m2e_missile.h"

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "weapons/guidance/guided_flight.h"

void TorM2EMissile::fixed_update() {
    guidance::Interceptor::powered_step(*this, true);
}

eng::Routine TorM2EMissile::FireRocket() {
    co_await eng::wait_seconds(0.5f);
    isRocketFired = true;
    guidance::play_own_sound(game_object());
    guidance::play(rocket_smoke);
    guidance::play(rocket_smoke2);
    guidance::play(rocket_smoke3);
}

void TorM2EMissile::on_trigger_enter(eng::Collider2D& other) {
    guidance::Interceptor::burst(*this, other, guidance::BurstAt::Self);
}
