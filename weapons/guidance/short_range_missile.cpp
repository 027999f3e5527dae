/*
 * Waits ignition_delay_ before lighting the motor, so a derived kind can change its coasting time
 * through that member alone; flight steps and the burst, requested at Self, are left to the shared
 * interceptor bodies.
 */
#include "weapons/guidance/short_range_missile.h"

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "weapons/guidance/guided_flight.h"

void ShortRangeMissile::fixed_update() {
    guidance::Interceptor::powered_step(*this);
}

eng::Routine ShortRangeMissile::FireRocket() {
    co_await eng::wait_seconds(ignition_delay_);
    isRocketFired = true;
    guidance::play_own_sound(game_object());
    guidance::play(rocket_smoke);
    guidance::play(rocket_smoke2);
    guidance::play(rocket_smoke3);
}

void ShortRangeMissile::on_trigger_enter(eng::Collider2D& other) {
    guidance::Interceptor::burst(*this, other, guidance::BurstAt::Self);
}
