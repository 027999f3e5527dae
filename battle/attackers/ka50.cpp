/*
 * Drives one helicopter from spawn to removal. The start draws its speed, dive angle and timing,
 * then picks one attack programme at random and runs it as a routine beside the optional flares.
 * Flight, firing and contacts are left to the shared helicopter functions, which are handed the
 * drawn values.
 */
#include "battle/attackers/ka50.h"

#include "battle/attackers/attacker_contract.h"
#include "battle/attackers/census.h"
#include "battle/attackers/enemy_gun.h"
#include "battle/attackers/flare.h"
#include "battle/attackers/helicopter_attack.h"
#include "engine/base/random.h"
#include "engine/core/world.h"

namespace heli = attackers::helicopter;

void KA50::awake() { attackers::face_spawn_side(game_object()); }

void KA50::start() {
    attackers::Census::appeared("KA50");
    rb_ = game_object().get_component<eng::Rigidbody2D>();
    eng::Random& rnd = eng::game_random();
    chopper_speed = rnd.range(5.0f, 6.0f);
    dive_angle = rnd.range(20.0f, 40.0f);
    fire_time = rnd.range(1.0f, 4.0f);
    heli::spin_rotors(top_blade, nullptr);
    // Integer draws leave out the upper bound: 1, 2 or 3 here, then 7 to 14 rounds and 2 to 4
    // munitions.
    gun_or_rocket_or_missile = rnd.range(1, 4);
    number_of_rounds_to_fire = rnd.range(7, 15);
    number_of_missiles_to_launch = rnd.range(2, 5);
    // Every draw must come before this, because the programme takes its values by copy when the
    // routine is created.
    switch (gun_or_rocket_or_missile) {
        case 1: start_routine(FireBullets()); break;
        case 2: start_routine(FireRockets()); break;
        case 3: start_routine(FireMissiles()); break;
        default: break;
    }
    if (hasFlare) start_routine(DropFlare());
}

void KA50::update() {
    // Without the check, the next frame would give a stopped helicopter its speed back.
    if (!spent_) heli::fly_along_nose(rb_.get(), game_object(), chopper_speed);
}

eng::Routine KA50::FireBullets() {
    return heli::gun_run(game_object(), fire_time, dive_angle, number_of_rounds_to_fire,
                         {minigun_flame, bullet, bullet_point, bullet_case, case_ejector_point},
                         gunfire, minigun_smoke);
}

eng::Routine KA50::FireRockets() { return FireSeries(rocket); }

eng::Routine KA50::FireMissiles() { return FireSeries(missile); }

eng::Routine KA50::FireSeries(eng::Ref<eng::GameObject> munition) {
    // Rockets use the missile count too.
    return heli::launch_run(game_object(), fire_time, dive_angle, number_of_missiles_to_launch,
                            munition, launch_point);
}

eng::Routine KA50::DropFlare() { return Flare::ReleaseSequence(flare, flarePoint); }

void KA50::on_trigger_enter(eng::Collider2D& other) {
    heli::on_contact(*this, attackers::kKA50, other, explosionEffect, spent_, rb_.get());
}

void KA50::on_became_invisible() { heli::leave_view(game_object()); }
