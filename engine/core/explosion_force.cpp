/*
 * Gathers colliders in a box around the point, narrows them to live dynamic bodies on one layer,
 * and pushes each by its distance.
 */
#include "engine/core/explosion_force.h"

#include <algorithm>

#include "engine/core/physics2d.h"
#include "engine/core/world.h"

namespace eng {

// With radius 10 and force 12, a body 2.5 away gets 12 * (1 - 0.25) = 9. The negated comparisons
// also reject NaN.
Vec2 ExplosionForce2D::impulse_at(Vec2 point, Vec2 at, float radius, float force) {
    if (!(radius > 0)) return {};
    Vec2 d = at - point;
    float dist = d.length();
    if (!(dist < radius)) return {};
    Vec2 dir = dist > 1e-5f ? d / dist : Vec2{0, 1};
    return dir * (force * (1 - dist / radius));
}

int ExplosionForce2D::explode(Vec2 point) {
    if (!(radius > 0)) return 0;
    phys::World& physics = World::current().physics();
    physics.query_box(point, {2 * radius, 2 * radius}, 0, hits_);
    pushed_.clear();
    for (phys::ColliderId id : hits_) {
        if (physics.collider_layer(id) != layer) continue;
        Collider2D* c = Collider2D::from_user(physics.collider_user(id));
        Rigidbody2D* rb = c ? c->attached_rigidbody() : nullptr;
        if (!rb || rb->body_type() != BodyType::Dynamic || !rb->is_live()) continue;
        if (rb->game_object().destroy_requested()) continue;
        // A body with several colliders is pushed once.
        if (std::find(pushed_.begin(), pushed_.end(), rb) != pushed_.end()) continue;
        Vec2 impulse = impulse_at(point, rb->position(), radius, force);
        // The query goes by collider and box, the impulse by body position and circle, so a body
        // found here can still lie out of range; it is not counted.
        if (impulse.x == 0 && impulse.y == 0) continue;
        rb->add_force(impulse, ForceMode::Impulse);
        pushed_.push_back(rb);
    }
    return int(pushed_.size());
}

}  // namespace eng
