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
    eng::GameObject& self = game_object();
    if (spent_ || self.destroy_requested()) return;
    const eng::GameObject& hit = other.game_object();
    if (attackers::is_impact_contact(hit)) {
        spent_ = true;
        Halt();
        attackers::leave_explosion(explosionEffect, self, attackers::ExplosionPose::OwnRotation);
        attackers::remove_after_contacts(self);
    } else if (attackers::is_kill_contact(hit, attackers::kEnemyunGuildedRocket.kills)) {
        if (attackers::kill(attackers::kEnemyunGuildedRocket, self, explosionEffect, spent_))
            Halt();
    }
}

void EnemyunGuildedRocket::on_became_invisible() { eng::destroy(game_object()); }

void EnemyunGuildedRocket::Halt() {
    if (eng::Rigidbody2D* body = rb_.get()) body->set_velocity({});
}
