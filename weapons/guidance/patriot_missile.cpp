/*
 * Gives the shared interceptor hooks the Patriot's choices: a side jet at the first steered step
 * and a burst at explosion_point. powered_step starts FireRocket once, and steering waits for the
 * flag it sets after 0.2 s.
 */
#include "weapons/guidance/patriot_missile.h"

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "weapons/guidance/guided_flight.h"

void PatriotMissile::fixed_update() {
    guidance::Interceptor::powered_step(*this, true);
}

eng::Routine PatriotMissile::FireRocket() {
    co_await eng::wait_seconds(0.2f);
    isRocketFired = true;
    guidance::play_own_sound(game_object());
    guidance::play(initial_smoke);
    guidance::play(rocket_smoke);
    guidance::play(rocket_smoke2);
    guidance::play(rocket_smoke3);
}

void PatriotMissile::on_trigger_enter(eng::Collider2D& other) {
    guidance::Interceptor::burst(*this, other, guidance::BurstAt::ExplosionPoint);
}
