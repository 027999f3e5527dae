/*
 * Takes a missile through two states: passive while mounted, then flying along its local up once
 * the engine is fired. One flag switches between them, and a contact that spends the missile ends
 * its flight.
 */
#include "battle/attackers/mi1_missile.h"

#include "battle/attackers/attacker_contract.h"
#include "battle/attackers/census.h"
#include "engine/core/audio_source.h"
#include "engine/core/world.h"

void Mi1Missile::start() {
    attackers::Census::appeared("Mi1Missile");
    rb_ = game_object().get_component<eng::Rigidbody2D>();
}

void Mi1Missile::Fire_Missile_Engine() {
    IsRocketFired = true;
    if (eng::ParticleSystem* p = missile_smoke1.get()) p->play();
    if (eng::ParticleSystem* p = missile_smoke2.get()) p->play();
    if (eng::AudioSource* s = game_object().get_component<eng::AudioSource>()) s->play();
}

void Mi1Missile::update() {
    // Mounted, it rides on its helicopter.
    if (!IsRocketFired || spent_) return;
    if (eng::Rigidbody2D* body = rb_.get()) {
        // Read again each frame, so the course follows any turn of the missile.
        eng::Vec3 nose = transform().up();
        body->set_velocity(eng::Vec2{nose.x, nose.y} * missile_speed);
    }
}

void Mi1Missile::on_trigger_enter(eng::Collider2D& other) {
    if (attackers::rocket_contact(attackers::kMi1Missile, game_object(), other.game_object(),
                                  explosionEffect, spent_))
        Halt();
}

void Mi1Missile::on_became_invisible() { eng::destroy(game_object()); }

void Mi1Missile::Halt() {
    // Once is enough, since update writes no velocity after spent_ is set; without it the body
    // would keep its last one.
    if (eng::Rigidbody2D* body = rb_.get()) body->set_velocity({});
}
