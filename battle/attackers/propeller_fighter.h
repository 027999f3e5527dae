#pragma once
// What the two propeller fighters share: they differ only in their draws and their name. Each
// fighter's hooks call these with itself; the routine lives as long as the fighter that runs it.
#include <string_view>

#include "battle/attackers/attacker_contract.h"
#include "battle/attackers/census.h"
#include "battle/attackers/enemy_gun.h"
#include "engine/base/random.h"
#include "engine/core/audio_source.h"
#include "engine/core/game_object.h"
#include "engine/core/physics2d.h"
#include "engine/core/routine.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"

namespace attackers::fighter {

inline constexpr float kPropellerHalfTurn = 0.2f;
inline constexpr float kDiveSeconds = 1.0f;
inline constexpr float kLevelSeconds = 5.0f;
inline constexpr float kFireAfterDive = 0.8f;

// The fighter's own draws: speed and seconds before the dive inclusive, rounds max excluded.
struct Draws {
    float speed_min, speed_max;
    float fire_min, fire_max;
    int rounds_min, rounds_max;
};

template <class F>
void start(F& f, std::string_view census, const Draws& d) {
    Census::appeared(census);
    f.body_ = f.game_object().template get_component<eng::Rigidbody2D>();
    f.aircraft_speed = eng::game_random().range(d.speed_min, d.speed_max);
    f.dive_angle = eng::game_random().range(20.0f, 40.0f);
    f.fire_time = eng::game_random().range(d.fire_min, d.fire_max);
    f.number_of_rounds_to_fire = eng::game_random().range(d.rounds_min, d.rounds_max);
    spin_propeller(f.front_blade, kPropellerHalfTurn);
    f.start_routine(f.FireBullets());
}

template <class F>
void update(F& f) {
    if (f.spent_) return;
    if (eng::Rigidbody2D* body = f.body_.get()) {
        eng::Vec3 nose = f.transform().right();
        body->set_velocity(eng::Vec2{nose.x, nose.y} * f.aircraft_speed);
    }
}

// Waits, dives, fires the burst while levelling out.
template <class F>
eng::Routine fire_bullets(F& f) {
    co_await eng::wait_seconds(f.fire_time);
    dive_and_level(f.game_object(), f.dive_angle, kDiveSeconds, kLevelSeconds);
    co_await eng::wait_seconds(kFireAfterDive);
    begin_burst(f.gunfire, f.number_of_rounds_to_fire);
    const GunParts gun{f.minigun_flame, f.bullet, f.bullet_point, f.bullet_case,
                       f.case_ejector_point};
    for (int i = 0; i < f.number_of_rounds_to_fire; ++i) {
        fire_round(gun);
        co_await eng::wait_seconds(kRoundInterval);
    }
    end_burst(f.gunfire, f.minigun_smoke);
}

template <class F>
void on_contact(F& f, const Kind& kind, eng::Collider2D& other) {
    if (f.spent_) return;
    if (!is_kill_contact(other.game_object(), kind.kills)) return;
    if (!kill(kind, f.game_object(), f.explosionEffect, f.spent_)) return;
    // It goes at the frame's end: its burst ends here, not a round later.
    f.stop_all_routines();
    if (eng::AudioSource* s = f.gunfire.get()) s->stop();
}

template <class F>
void leave_view(F& f) {
    stop_tweens(f.game_object());
    eng::destroy(f.game_object());
}

}  // namespace attackers::fighter
