/*
 * Flies one gunship from its entry until it is shot down or leaves the view. At the start it draws
 * its speed, its dive and one of two attack programmes, which then runs as a routine beside the
 * per-frame flight. Flight, firing and contacts are handled by shared helicopter helpers, to which
 * this class hands its templates and drawn numbers. Once spent_ is set, the update no longer
 * steers.
 */
#include "battle/attackers/bell_ah1g_chopper.h"

#include "battle/attackers/attacker_contract.h"
#include "battle/attackers/census.h"
#include "battle/attackers/enemy_gun.h"
#include "battle/attackers/flare.h"
#include "battle/attackers/helicopter_attack.h"
#include "engine/base/random.h"
#include "engine/core/world.h"

namespace heli = attackers::helicopter;

void BellAH1GChopper::awake() { attackers::face_spawn_side(game_object()); }

void BellAH1GChopper::start() {
    attackers::Census::appeared("BellAH1GChopper");
    rb_ = game_object().get_component<eng::Rigidbody2D>();
    eng::Random& rnd = eng::game_random();
    chopper_speed = rnd.range(4.0f, 5.0f);
    dive_angle = rnd.range(20.0f, 40.0f);
    fire_time = rnd.range(2.0f, 5.0f);
    heli::spin_rotors(top_blade, back_blade);
    // Integer draws leave out the upper bound: this gives 1 or 2, the rounds 5 to 10 and the
    // rockets 2 to 4.
    gun_or_rocket = rnd.range(1, 3);
    number_of_rounds_to_fire = rnd.range(5, 11);
    number_of_missiles_to_launch = rnd.range(2, 5);
    // The draws must come first, because the programme is handed its wait, angle and count when it
    // is called.
    if (gun_or_rocket == 1) start_routine(FireBullets());
    if (gun_or_rocket == 2) start_routine(FireRockets());
    if (hasFlare) start_routine(DropFlare());
}

void BellAH1GChopper::update() {
    if (!spent_) heli::fly_along_nose(rb_.get(), game_object(), chopper_speed);
}

eng::Routine BellAH1GChopper::FireBullets() {
    return heli::gun_run(game_object(), fire_time, dive_angle, number_of_rounds_to_fire,
                         {minigun_flame, bullet, bullet_point, bullet_case, case_ejector_point},
                         gunfire, minigun_smoke);
}

eng::Routine BellAH1GChopper::FireRockets() {
    return heli::launch_run(game_object(), fire_time, dive_angle, number_of_missiles_to_launch,
                            missile, launch_point);
}

eng::Routine BellAH1GChopper::DropFlare() { return Flare::ReleaseSequence(flare, flarePoint); }

void BellAH1GChopper::on_trigger_enter(eng::Collider2D& other) {
    heli::on_contact(*this, attackers::kBellAH1GChopper, other, explosionEffect, spent_, rb_.get());
}

void BellAH1GChopper::on_became_invisible() { heli::leave_view(game_object()); }
