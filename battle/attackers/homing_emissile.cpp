#include "battle/attackers/homing_emissile.h"

#include "battle/attackers/attacker_contract.h"
#include "battle/attackers/census.h"
#include "engine/base/random.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"

namespace {
constexpr float kGroundY = -17.0f;
}  // namespace

void HomingEmissile::start() {
    attackers::Census::appeared("HomingEmissile");
    isRocketFired = false;
    rb = game_object().get_component<eng::Rigidbody2D>();
    const eng::Transform& t = transform();
    if (eng::Rigidbody2D* body = rb.get()) {
        eng::Vec3 right = t.right();
        float push = float(eng::game_random().range(3, 5));
        body->add_force(eng::Vec2{right.x, right.y} * push, eng::ForceMode::Impulse);
    }
    // A jet facing left carries the half turn about the vertical axis (y < 0): aim ahead of it.
    float x = t.position().x;
    float ahead = eng::game_random().range(20.0f, 30.0f);
    target.x = t.rotation().y >= 0 ? x + ahead : x - ahead;
    target.y = kGroundY;
    manuever_Time = eng::game_random().range(0.5f, 0.8f);
    start_routine(Maneuver());
}

eng::Routine HomingEmissile::Maneuver() {
    // The weave terms carry the missile's own x, not offsets from the ground point.
    mainTarget = target;
    x_Manuever_Adjustment = transform().position().x - eng::game_random().range(20.0f, 30.0f);
    target.x += x_Manuever_Adjustment;
    co_await eng::wait_seconds(0.2f);

    if (eng::Rigidbody2D* body = rb.get()) {
        eng::Vec3 up = transform().up();
        float kick = float(eng::game_random().range(10, 15));
        body->add_force(eng::Vec2{up.x, up.y} * kick, eng::ForceMode::Impulse);
    }
    co_await eng::wait_seconds(1.0f);

    isRocketFired = true;
    co_await eng::wait_seconds(manuever_Time);

    x_Manuever_Adjustment = transform().position().x + eng::game_random().range(20.0f, 30.0f);
    target.x += x_Manuever_Adjustment;
    co_await eng::wait_seconds(manuever_Time);

    target = mainTarget;
}

void HomingEmissile::update() {
    eng::Rigidbody2D* body = rb.get();
    if (!body || spent_) return;
    const eng::Transform& t = transform();
    eng::Vec2 pos = t.position().xy();
    direction = target - pos;
    float len = direction.length();
    direction = len > 0.00001f ? direction / len : eng::Vec2{};

    if (isRocketFired) {
        eng::Vec3 up = t.up();
        // Minus the z of direction x nose: turns toward the target, hardest at right angles.
        float turn = -(direction.x * up.y - direction.y * up.x) * rotateSpeed;
        // The body's angle turns a mirrored missile (released by a jet facing left) the other
        // way on screen, so its turn is given with the sign flipped.
        if (t.forward().z < 0) turn = -turn;
        body->set_angular_velocity(turn);
        body->set_velocity(eng::Vec2{up.x, up.y} * speed);
    }

    if ((pos - target).sqr_length() < 1e-10f) {
        Explode();
        eng::destroy(game_object());  // no touch to hand on: gone at this frame's end
    }
}

void HomingEmissile::on_trigger_enter(eng::Collider2D& other) {
    eng::GameObject& self = game_object();
    if (spent_ || self.destroy_requested()) return;
    const eng::GameObject& hit = other.game_object();
    if (attackers::is_impact_contact(hit)) {
        // The building decides its own loss by this missile's tag; nothing is paid here.
        Explode();
        attackers::remove_after_contacts(self);
    } else if (attackers::is_kill_contact(hit, attackers::kHomingEmissile.kills)) {
        if (attackers::kill(attackers::kHomingEmissile, self, explosionEffect, spent_)) Halt();
    }
}

void HomingEmissile::on_became_invisible() { eng::destroy(game_object()); }

void HomingEmissile::Explode() {
    eng::GameObject& self = game_object();
    spent_ = true;
    Halt();
    attackers::leave_explosion(explosionEffect, self, attackers::ExplosionPose::OwnRotation);
}

void HomingEmissile::Halt() {
    // Spent until the frame ends: it must not weave or drift onto anything else meanwhile.
    stop_all_routines();
    if (eng::Rigidbody2D* body = rb.get()) {
        body->set_velocity({});
        body->set_angular_velocity(0);
        body->set_gravity_scale(0);
    }
}
