/*
 * Holds a rail missile still until its launcher starts the engine, then frees, lights and steers
 * it. Fire_Missile_Engine plays the smokes and starts the delay routine; rail_step does nothing
 * until that routine sets isMissileFlying.
 */
#include "weapons/guidance/rail_missile.h"

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "weapons/guidance/guided_flight.h"

// On creation rather than at the first frame: the launcher may push it before that.
void RailMissile::awake() {
    eng::Rigidbody2D* body = game_object().get_component<eng::Rigidbody2D>();
    ms = body;
    // Freezes x and y only; the rotation setting is passed back unchanged, here and on release.
    if (body) body->set_constraints(true, true, body->freeze_rotation());
    if (auto* collider = game_object().get_component<eng::Collider2D>())
        collider->set_enabled(false);
    isMissileFlying = false;
}

void RailMissile::Fire_Missile_Engine() {
    guidance::play(initial_smoke);
    guidance::play(missile_smoke1);
    guidance::play(missile_smoke2);
    guidance::play(missile_smoke3);
    start_routine(Missile_Engine_Delay());
}

eng::Routine RailMissile::Missile_Engine_Delay() {
    // Freed before the wait, so the missile can move, and burst on a contact, during the 0.3 s
    // before it steers.
    if (eng::Rigidbody2D* body = ms.get())
        body->set_constraints(false, false, body->freeze_rotation());
    if (auto* collider = game_object().get_component<eng::Collider2D>())
        collider->set_enabled(true);
    co_await eng::wait_seconds(0.3f);
    guidance::play_own_sound(game_object());
    isMissileFlying = true;
    // The lifetime is requested only here, so time spent waiting on the rail does not count.
    eng::destroy(game_object(), guidance::kRailLifeTime);
}

void RailMissile::fixed_update() { guidance::Interceptor::rail_step(*this); }

void RailMissile::on_trigger_enter(eng::Collider2D& other) {
    guidance::Interceptor::burst(*this, other, guidance::BurstAt::TargetHit);
}
