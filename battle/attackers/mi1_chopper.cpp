#include "battle/attackers/mi1_chopper.h"

#include "battle/attackers/attacker_contract.h"
#include "battle/attackers/census.h"
#include "battle/attackers/enemy_gun.h"
#include "battle/attackers/helicopter_attack.h"
#include "engine/base/random.h"
#include "engine/core/world.h"

namespace heli = attackers::helicopter;

namespace {
// Still on board and whole: not shot down, not on its way out.
bool on_board(const eng::Ref<Mi1Missile>& m) {
    const Mi1Missile* missile = m.get();
    return missile && !missile->spent() && !missile->game_object().destroy_requested();
}
}  // namespace

void Mi1Chopper::awake() { attackers::face_spawn_side(game_object()); }

void Mi1Chopper::start() {
    attackers::Census::appeared("Mi1Chopper");
    rb_ = game_object().get_component<eng::Rigidbody2D>();
    eng::Random& rnd = eng::game_random();
    chopper_speed = rnd.range(4.0f, 5.0f);
    dive_angle = rnd.range(20.0f, 40.0f);
    fire_time = rnd.range(2.0f, 5.0f);
    number_of_missiles_to_launch = rnd.range(1, 3);
    heli::spin_rotors(top_blade, back_blade);
    MountMissiles();
    start_routine(FireMissiles());
}

void Mi1Chopper::MountMissiles() {
    missile_to_launch.clear();
    for (const eng::Ref<eng::GameObject>& point : launch_point) {
        eng::GameObject* m = heli::launch_at(missile, point);
        if (!m) continue;
        m->transform().set_parent(&transform(), true);
        missile_to_launch.emplace_back(m->get_component<Mi1Missile>());
    }
}

void Mi1Chopper::update() {
    if (spent_) return;
    heli::fly_along_nose(rb_.get(), game_object(), chopper_speed);
    // A missile rides at the point of its place in the list: after the first launch the other
    // one moves up to the first point.
    for (size_t i = 0; i < missile_to_launch.size() && i < launch_point.size(); ++i) {
        Mi1Missile* m = missile_to_launch[i].get();
        const eng::GameObject* point = launch_point[i].get();
        if (m && point && m->transform().parent() == &transform())
            m->transform().set_local_position(point->transform().local_position());
    }
}

eng::Routine Mi1Chopper::FireMissiles() {
    co_await eng::wait_seconds(fire_time);
    attackers::dive_and_level(game_object(), dive_angle, heli::kDiveSeconds, heli::kLevelSeconds);
    co_await eng::wait_seconds(0.9f);
    for (int i = 0; i < number_of_missiles_to_launch; ++i) {
        // A missile shot down while mounted is passed over: the next one on board goes instead.
        std::erase_if(missile_to_launch,
                      [](const eng::Ref<Mi1Missile>& m) { return !on_board(m); });
        if (missile_to_launch.empty()) break;
        Mi1Missile& m = *missile_to_launch.front();
        m.transform().set_parent(nullptr, true);
        m.Fire_Missile_Engine();
        missile_to_launch.erase(missile_to_launch.begin());
        co_await eng::wait_seconds(1.5f);
    }
}

void Mi1Chopper::on_trigger_enter(eng::Collider2D& other) {
    heli::on_contact(*this, attackers::kMi1Chopper, other, explosionEffect, spent_, rb_.get());
}

void Mi1Chopper::on_became_invisible() { heli::leave_view(game_object()); }
