/*
 * Flies a drone along its own nose and runs one of two routines beside that flight. awake() draws
 * the random values, start() picks the dive or the weapon release, and update() turns the current
 * heading into velocity each frame, so the dive only has to rotate the object. Once spent_ is set,
 * steering and contacts are ignored until removal.
 */
#include "battle/attackers/drone.h"

#include "battle/attackers/attacker_contract.h"
#include "battle/attackers/census.h"
#include "engine/base/random.h"
#include "engine/core/tween.h"
#include "engine/core/world.h"

void Drone::awake() {
    eng::Random& rnd = eng::game_random();
    fireWeaponTime = rnd.range(0.5f, 3.0f);
    dive_Time = rnd.range(0.0f, 1.0f);
    dive_angle = rnd.range(25.0f, 80.0f);
    // Stored now because Dive() needs the side of entry after its wait, when the drone has already
    // moved.
    drone_xPos = transform().position().x;
    // Both bounds use the template's speed before it is overwritten: 8 gives a draw from 7 to 11.
    drone_speed = rnd.range(drone_speed - 1, drone_speed + 3);
    attackers::face_spawn_side(game_object());
}

void Drone::start() {
    attackers::Census::appeared("Drone");
    rb_ = game_object().get_component<eng::Rigidbody2D>();
    start_routine(IsKamikazeDrone ? Dive() : FireWeapon());
}

void Drone::update() {
    if (spent_) return;
    if (eng::Rigidbody2D* body = rb_.get()) {
        eng::Vec3 nose = transform().right();
        // Velocity is rebuilt from the nose every frame, so the path bends as the dive tween turns
        // the drone.
        body->set_velocity(eng::Vec2{nose.x, nose.y} * drone_speed);
    }
}

eng::Routine Drone::Dive() {
    co_await eng::wait_seconds(dive_Time);
    // A drone placed in the middle has no side to dive from.
    if (drone_xPos == 0) co_return;
    // The tween's target is a whole local rotation, so the yaw must be given again or a drone from
    // the right would swing round to face right.
    const float yaw = drone_xPos < 0 ? 0.0f : 180.0f;
    eng::tween_local_rotate(transform(), {0, yaw, -dive_angle}, 2.0f).ease(eng::Ease::Linear);
}

eng::Routine Drone::FireWeapon() {
    co_await eng::wait_seconds(fireWeaponTime);
    for (int i = 0; i < weaponAmount; ++i) {
        const eng::GameObject* tmpl = weapon.get();
        const eng::GameObject* at = weaponFirePoint.get();
        // Both references are looked up again for each release, since either object may vanish
        // during a wait. A missing one skips that release but still uses up its turn and its
        // interval.
        if (tmpl && at)
            eng::instantiate(*tmpl, at->transform().position(), at->transform().rotation());
        co_await eng::wait_seconds(firerate);
    }
}

void Drone::on_trigger_enter(eng::Collider2D& other) {
    eng::GameObject& self = game_object();
    if (spent_ || self.destroy_requested()) return;
    const eng::GameObject& hit = other.game_object();
    if (attackers::is_impact_contact(hit)) {
        // The building decides its own loss by the drone's tag; nothing is paid here.
        spent_ = true;
        attackers::leave_explosion(explosionEffect, self,
                                   attackers::ExplosionPose::TemplateRotation);
        attackers::stop_tweens(self);
        attackers::remove_after_contacts(self);
        Halt();
    } else if (attackers::is_kill_contact(hit, attackers::kDrone.kills)) {
        // Halt() follows only when kill() returns true; otherwise the drone keeps flying and its
        // routine keeps running.
        if (attackers::kill(attackers::kDrone, self, explosionEffect, spent_)) Halt();
    }
}

void Drone::on_became_invisible() {
    attackers::stop_tweens(game_object());
    eng::destroy(game_object());
}

void Drone::Halt() {
    // No more releases, no drifting onto anything else before it goes.
    stop_all_routines();
    if (eng::Rigidbody2D* body = rb_.get()) body->set_velocity({});
}
