#include "battle/attackers/nuke_bomb.h"

#include <cmath>

#include "battle/attackers/attacker_contract.h"
#include "battle/attackers/census.h"
#include "battle/events/event_manager.h"
#include "engine/base/random.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/core/tween.h"
#include "engine/core/world.h"

namespace {

constexpr float kFreeFallTurn = -10.0f;  // degrees per second about its own z: nose goes down

// Heading of a guided bomb by the y of its rotation: 0 faces right; -1 is the half turn about
// the vertical axis that aircraft entering from the right carry. Rotations are canonical, so
// these come out exact; the margin only absorbs rounding through a parent chain.
bool faces_right(const eng::Quat& q) { return std::fabs(q.y) < 1e-5f; }
bool faces_left(const eng::Quat& q) { return std::fabs(q.y + 1.0f) < 1e-5f; }

}  // namespace

void NukeBomb::start() {
    attackers::Census::appeared("NukeBomb");
    if (IsGuided) {
        dive_angle = eng::game_random().range(45.0f, 80.0f);
        missile_speed = eng::game_random().range(4.0f, 8.0f);
        rb = game_object().get_component<eng::Rigidbody2D>();
        start_routine(Maneuver());
    }
    if (IsICBM) {
        int degrees = eng::game_random().range(-125, -65);
        transform().set_rotation(eng::Quat::euler(0, 0, float(degrees)));
        if (!rb) rb = game_object().get_component<eng::Rigidbody2D>();
        float speed = eng::game_random().range(3.5f, 4.5f);
        if (eng::Rigidbody2D* body = rb.get()) {
            eng::Vec3 r = transform().right();
            body->set_velocity(eng::Vec2{r.x, r.y} * speed);
        }
        start_routine(ICBMDeploy());
    }
}

void NukeBomb::update() {
    if (spent_) return;
    if (IsFreeFall) transform().rotate({0, 0, kFreeFallTurn * eng::Time::delta_time()});
    if (StartManuever) {
        if (eng::Rigidbody2D* body = rb.get()) {
            eng::Vec3 r = transform().right();
            body->set_velocity(eng::Vec2{r.x, r.y} * missile_speed);
        }
    }
}

eng::Routine NukeBomb::Maneuver() {
    co_await eng::wait_seconds(1.0f);
    if (eng::Rigidbody2D* body = rb.get()) body->set_gravity_scale(0);
    StartManuever = true;
    co_await eng::wait_seconds(2.0f);

    // A bomb turned any other way keeps flying along its nose without a dive.
    eng::Quat q = transform().rotation();
    if (faces_right(q)) {
        eng::tween_local_rotate(transform(), {0, 0, -dive_angle}, 2.0f).ease(eng::Ease::Linear);
    } else if (faces_left(q)) {
        eng::tween_local_rotate(transform(), {0, 180, -dive_angle}, 2.0f)
            .ease(eng::Ease::Linear);
    }
}

eng::Routine NukeBomb::ICBMDeploy() {
    co_await eng::wait_seconds(3.0f);

    eng::World& w = eng::World::current();
    eng::GameObject& self = game_object();
    if (eng::GameObject* b = booster.get()) {
        eng::Transform& bt = b->transform();
        if (const eng::GameObject* puff = warhead_detach_explosion.get())
            w.instantiate(*puff, bt.position(), transform().rotation());
        eng::tween_local_rotate(bt, {0, 0, 360}, 5.0f, eng::RotateMode::LocalAxisAdd)
            .ease(eng::Ease::Linear)
            .relative()
            .loops(-1, eng::LoopType::Incremental);
        float dx = eng::game_random().range(-3.5f, 3.5f);
        float dy = eng::game_random().range(0.5f, 1.5f);
        // World-space move: the spent stage falls behind the missile instead of riding it.
        eng::tween_move(bt, {dx, dy, 0}, 2.0f).relative();
    }
    co_await eng::wait_seconds(1.0f);

    if (const eng::GameObject* puff = warhead_detach_explosion.get())
        w.instantiate(*puff, transform().position(), transform().rotation());
    int n = eng::game_random().range(2, 5);
    // A template with fewer points than the draw releases what it has.
    int points = int(warhead_spawn_points.size());
    for (int i = 0; i < n && i < points; ++i) {
        const eng::GameObject* tmpl = warhead.get();
        const eng::GameObject* point = warhead_spawn_points[size_t(i)].get();
        if (tmpl && point) {
            const eng::Transform& pt = point->transform();
            eng::GameObject& clone = w.instantiate(*tmpl, pt.position(), pt.rotation());
            float speed = eng::game_random().range(2.5f, 3.5f);
            if (auto* body = clone.get_component<eng::Rigidbody2D>()) {
                eng::Vec3 r = clone.transform().right();
                body->set_velocity(eng::Vec2{r.x, r.y} * speed);
            }
        }
        co_await eng::wait_seconds(0.03f);
    }

    attackers::stop_tweens(self);  // the booster's with it
    eng::destroy(self);
}

void NukeBomb::on_trigger_enter(eng::Collider2D& other) {
    eng::GameObject& self = game_object();
    if (spent_ || self.destroy_requested()) return;
    const eng::GameObject& hit = other.game_object();
    if (attackers::is_impact_contact(hit)) {
        Detonate();
    } else if (attackers::is_kill_contact(hit, attackers::kNukeBomb.kills)) {
        if (attackers::kill(attackers::kNukeBomb, self, midAirNukeExplosion, spent_)) Halt();
    }
}

void NukeBomb::on_became_invisible() {
    attackers::stop_tweens(game_object());
    eng::destroy(game_object());
}

void NukeBomb::Detonate() {
    eng::GameObject& self = game_object();
    spent_ = true;
    if (const eng::GameObject* blast = nukeExplosion.get()) {
        eng::Vec3 at{transform().position().x, blast->transform().position().y, 0};
        eng::World::current().instantiate(*blast, at, eng::Quat::identity());
    }
    if (EventManager* hub = EventManager::Instance.get()) hub->FireNukeCameraShakeEvent();
    attackers::stop_tweens(self);
    Halt();
    // The building under it still hears the touch (see attackers::remove_after_contacts).
    attackers::remove_after_contacts(self);
}

void NukeBomb::Halt() {
    StartManuever = false;
    stop_all_routines();  // a missile that went down releases nothing more
    eng::Rigidbody2D* body = rb.get();
    if (!body) body = game_object().get_component<eng::Rigidbody2D>();
    if (body) {
        body->set_velocity({});
        body->set_angular_velocity(0);
        body->set_gravity_scale(0);
    }
}
