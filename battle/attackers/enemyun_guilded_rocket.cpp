/*
 * Drives a rocket along its local up direction by setting its velocity every frame, until
 * rocket_contact() reports that the flight is over.
 */
#include "battle/attackers/enemyun_guilded_rocket.h"

#include "battle/attackers/attacker_contract.h"
#include "battle/attackers/census.h"
#include "engine/core/world.h"

void EnemyunGuildedRocket::start() {
    attackers::Census::appeared("EnemyunGuildedRocket");
    rb_ = game_object().get_component<eng::Rigidbody2D>();
}

void EnemyunGuildedRocket::update() {
    if (spent_) return;
    if (eng::Rigidbody2D* body = rb_.get()) {
        eng::Vec3 nose = transform().up();
        body->set_velocity(eng::Vec2{nose.x, nose.y} * rocket_speed);
    }
}

void EnemyunGuildedRocket::on_trigger_enter(eng::Collider2D& other) {
    if (attackers::rocket_contact(attackers::kEnemyunGuildedRocket, game_object(), other.game_object(),
                                  explosionEffect, spent_))
        Halt();
}

void EnemyunGuildedRocket::on_became_invisible() { eng::destroy(game_object()); }

// update() no longer writes the velocity once spent_ is set, so without this a kinematic body
// would coast on at its last speed.
void EnemyunGuildedRocket::Halt() {
    if (eng::Rigidbody2D* body = rb_.get()) body->set_velocity({});
}
