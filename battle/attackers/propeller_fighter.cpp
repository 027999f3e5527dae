/*
 * Flies the fighter from creation to kill or exit. start draws its numbers and launches
 * FireBullets, which tilts the nose into a dive and fires the burst; update meanwhile turns the
 * nose direction into velocity, so the path bends with the tilt. A kill ends the routine and the
 * gun sound, while leaving the view just removes the plane.
 */
#include "battle/attackers/propeller_fighter.h"

#include "battle/attackers/census.h"
#include "battle/attackers/enemy_gun.h"
#include "engine/base/random.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"

namespace {
constexpr float kPropellerHalfTurn = 0.2f;
constexpr float kDiveSeconds = 1.0f;
constexpr float kLevelSeconds = 5.0f;
constexpr float kFireAfterDive = 0.8f;
}  // namespace

void PropellerFighter::awake() { attackers::face_spawn_side(game_object()); }

void PropellerFighter::start() {
    attackers::Census::appeared(kind_->census);
    body_ = game_object().get_component<eng::Rigidbody2D>();
    eng::Random& rnd = eng::game_random();
    aircraft_speed = rnd.range(draws_.speed_min, draws_.speed_max);
    dive_angle = rnd.range(20.0f, 40.0f);
    fire_time = rnd.range(draws_.fire_min, draws_.fire_max);
    number_of_rounds_to_fire = rnd.range(draws_.rounds_min, draws_.rounds_max);
    attackers::spin_propeller(front_blade, kPropellerHalfTurn);
    start_routine(FireBullets());
}

void PropellerFighter::update() {
    if (spent_) return;
    if (eng::Rigidbody2D* body = body_.get()) {
        // Recomputed every frame because the dive only rotates the object; a velocity set once
        // would keep the old heading.
        eng::Vec3 nose = transform().right();
        body->set_velocity(eng::Vec2{nose.x, nose.y} * aircraft_speed);
    }
}

eng::Routine PropellerFighter::FireBullets() {
    co_await eng::wait_seconds(fire_time);
    attackers::dive_and_level(game_object(), dive_angle, kDiveSeconds, kLevelSeconds);
    // The manoeuvre is not awaited, so this wait runs alongside it: the first round leaves 0.8 s
    // after the dive begins, 0.2 s before its 1 s is over.
    co_await eng::wait_seconds(kFireAfterDive);
    attackers::begin_burst(gunfire, number_of_rounds_to_fire);
    const attackers::GunParts gun{minigun_flame, bullet, bullet_point, bullet_case,
                                  case_ejector_point};
    for (int i = 0; i < number_of_rounds_to_fire; ++i) {
        attackers::fire_round(gun);
        co_await eng::wait_seconds(attackers::kRoundInterval);
    }
    attackers::end_burst(gunfire, minigun_smoke);
}

void PropellerFighter::on_trigger_enter(eng::Collider2D& other) {
    if (spent_) return;
    if (!attackers::is_kill_contact(other.game_object(), kind_->kills)) return;
    if (!attackers::kill(*kind_, game_object(), explosionEffect, spent_)) return;
    // It goes at the frame's end: its burst ends here, not a round later.
    stop_all_routines();
    // With the routine stopped, end_burst is not reached, so the looped sound has to be silenced
    // here.
    if (eng::AudioSource* s = gunfire.get()) s->stop();
}

void PropellerFighter::on_became_invisible() {
    attackers::stop_tweens(game_object());
    eng::destroy(game_object());
}
