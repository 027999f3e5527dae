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
    gun_or_rocket_or_missile = rnd.range(1, 4);
    number_of_rounds_to_fire = rnd.range(7, 15);
    number_of_missiles_to_launch = rnd.range(2, 5);
    switch (gun_or_rocket_or_missile) {
        case 1: start_routine(FireBullets()); break;
        case 2: start_routine(FireRockets()); break;
        case 3: start_routine(FireMissiles()); break;
        default: break;
    }
    if (hasFlare) start_routine(DropFlare());
}

void KA50::update() {
    if (!spent_) heli::fly_along_nose(rb_.get(), game_object(), chopper_speed);
}

eng::Routine KA50::FireBullets() {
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

eng::Routine KA50::FireRockets() { co_await FireSeries(rocket); }

eng::Routine KA50::FireMissiles() { co_await FireSeries(missile); }

eng::Routine KA50::FireSeries(eng::Ref<eng::GameObject> munition) {
    co_await eng::wait_seconds(fire_time);
    attackers::dive_and_level(game_object(), dive_angle, heli::kDiveSeconds, heli::kLevelSeconds);
    co_await eng::wait_seconds(0.8f);
    for (int i = 0; i < number_of_missiles_to_launch; ++i) {
        heli::launch_at(munition, launch_point);
        co_await eng::wait_seconds(1.2f);
    }
}

eng::Routine KA50::DropFlare() { return Flare::ReleaseSequence(flare, flarePoint); }

void KA50::on_trigger_enter(eng::Collider2D& other) {
    eng::GameObject& self = game_object();
    if (spent_ || self.destroy_requested()) return;
    if (!attackers::is_kill_contact(other.game_object(), attackers::kKA50.kills)) return;
    if (!attackers::kill(attackers::kKA50, self, explosionEffect, spent_)) return;
    stop_all_routines();
    if (eng::Rigidbody2D* body = rb_.get()) body->set_velocity({});
}

void KA50::on_became_invisible() {
    attackers::stop_tweens(game_object());
    eng::destroy(game_object());
}
