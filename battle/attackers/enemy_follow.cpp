/*
 * Steers a missile toward whatever point `target` holds at each physics step. Maneuver() uses that
 * by shifting `target` for a while and then restoring it, so the steering code knows nothing of
 * the swing. Arrival and impact end in Explode(), a kill in Halt(), and spent_ blocks further
 * steering and contacts.
 */
#include "battle/attackers/enemy_follow.h"

#include "battle/attackers/census.h"

#include "battle/attackers/attacker_contract.h"
#include "engine/base/random.h"
#include "engine/core/game_object.h"
#include "engine/core/world.h"

void EnemyFollow::start() {
    attackers::Census::appeared("EnemyFollow");
    rb = game_object().get_component<eng::Rigidbody2D>();
    x_Manuever_Adjustment = eng::game_random().range(-37.0f, 37.0f);
    manuever_Time = eng::game_random().range(3.9f, 8.5f);
    if (!isRocket) start_routine(Maneuver());
}

eng::Routine EnemyFollow::Maneuver() {
    // The real target is saved before the shift, so the launcher must have written it by now; a
    // value written during the wait is lost when it ends. With x at 5 and an adjustment of -20,
    // the missile aims at -15 and then at 5 again.
    mainTarget = target;
    target.x += x_Manuever_Adjustment;
    co_await eng::wait_seconds(manuever_Time);
    target = mainTarget;
}

void EnemyFollow::fixed_update() {
    eng::Rigidbody2D* body = rb.get();
    if (!body || spent_) return;
    eng::Vec2 pos = transform().position().xy();
    direction = target - pos;
    float len = direction.length();
    // On top of the target there is no direction to normalise; a zero vector avoids the division
    // and gives a turn rate of 0.
    direction = len > 0.00001f ? direction / len : eng::Vec2{};

    eng::Vec3 up = transform().up();
    // Minus the z of direction x nose: turns toward the target, hardest at right angles.
    float cross_z = direction.x * up.y - direction.y * up.x;
    // The cross product of two unit vectors is the sine of the angle between them. Nose (0, 1) and
    // direction (1, 0) give 1, so the rate is -200 at the default rotateSpeed; 30 degrees off
    // gives half that.
    body->set_angular_velocity(-cross_z * rotateSpeed);
    body->set_velocity(eng::Vec2{up.x, up.y} * speed);

    // The limit is on squared distance, so arrival means within 0.00001 units of the point.
    if ((pos - target).sqr_length() < 1e-10f) Explode(transform().rotation());
}

void EnemyFollow::on_trigger_enter(eng::Collider2D& other) {
    eng::GameObject& self = game_object();
    if (spent_ || self.destroy_requested()) return;
    const eng::GameObject& hit = other.game_object();
    if (attackers::is_impact_contact(hit)) {
        // The building decides its own loss by this missile's tag; nothing is paid here.
        const eng::GameObject* boom = explosionEffect.get();
        Explode(boom ? boom->transform().rotation() : eng::Quat::identity());
    } else if (attackers::is_kill_contact(hit, attackers::kEnemyFollow.kills)) {
        if (attackers::kill(attackers::kEnemyFollow, self, explosionEffect, spent_)) Halt();
    }
}

void EnemyFollow::on_became_invisible() { eng::destroy(game_object()); }

void EnemyFollow::Explode(eng::Quat rotation) {
    eng::GameObject& self = game_object();
    // Set before anything else so that further contacts in the same frame cannot set off a second
    // explosion.
    spent_ = true;
    Halt();
    if (const eng::GameObject* boom = explosionEffect.get())
        eng::World::current().instantiate(*boom, self.transform().position(), rotation);
    attackers::remove_after_contacts(self);
}

void EnemyFollow::Halt() {
    // Spent until the frame ends: it must not drift onto anything else meanwhile.
    if (eng::Rigidbody2D* body = rb.get()) {
        body->set_velocity({});
        body->set_angular_velocity(0);
    }
}
