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
    gun_or_rocket = rnd.range(1, 3);
    number_of_rounds_to_fire = rnd.range(5, 11);
    number_of_missiles_to_launch = rnd.range(2, 5);
    if (gun_or_rocket == 1) start_routine(FireBullets());
    if (gun_or_rocket == 2) start_routine(FireRockets());
    if (hasFlare) start_routine(DropFlare());
}

void BellAH1GChopper::update() {
    if (!spent_) heli::fly_along_nose(rb_.get(), game_object(), chopper_speed);
}

eng::Routine BellAH1GChopper::FireBullets() {
    co_await eng::wait_seconds(fire_time);
    attackers::dive_and_level(game_object(), dive_angle, heli::kDiveSeconds, heli::kLevelSeconds);
    co_await eng::wait_seconds(0.8f);
    attackers::begin_burst(gunfire, number_of_rounds_to_fire);
    const attackers::GunParts gun{minigun_flame, bullet, bullet_point, bullet_case,
                                  case_ejector_point};
    for (int i = 0; i < number_of_rounds_to_fire; ++i) {
        attackers::fire_round(gun);
        co_await eng::wait_seconds(attackers::kRoundInterval);
    }
    attackers::end_burst(gunfire, minigun_smoke);
}

eng::Routine BellAH1GChopper::FireRockets() {
    co_await eng::wait_seconds(fire_time);
    attackers::dive_and_level(game_object(), dive_angle, heli::kDiveSeconds, heli::kLevelSeconds);
    co_await eng::wait_seconds(0.8f);
    for (int i = 0; i < number_of_missiles_to_launch; ++i) {
        heli::launch_at(missile, launch_point);
        co_await eng::wait_seconds(1.2f);
    }
}

eng::Routine BellAH1GChopper::DropFlare() { return Flare::ReleaseSequence(flare, flarePoint); }

void BellAH1GChopper::on_trigger_enter(eng::Collider2D& other) {
    eng::GameObject& self = game_object();
    if (spent_ || self.destroy_requested()) return;
    if (!attackers::is_kill_contact(other.game_object(), attackers::kBellAH1GChopper.kills)) return;
    if (!attackers::kill(attackers::kBellAH1GChopper, self, explosionEffect, spent_)) return;
    // Shot down: no further shot, rocket or flare before it goes at the end of the frame.
    stop_all_routines();
    if (eng::Rigidbody2D* body = rb_.get()) body->set_velocity({});
}

void BellAH1GChopper::on_became_invisible() {
    attackers::stop_tweens(game_object());
    eng::destroy(game_object());
}
