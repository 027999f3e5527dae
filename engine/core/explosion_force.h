#pragma once
// Pushes the bodies near a point away from it, harder the nearer they are: the debris of a fallen
// building flying apart. A battle scene holds one; it touches only its own layer, so attackers
// and interceptors never feel it.
#include <vector>

#include "engine/core/component.h"
#include "engine/core/sprite_fracture.h"
#include "engine/physics/physics_world.h"

namespace eng {

class Rigidbody2D;

class ExplosionForce2D : public Component {
public:
    ExplosionForce2D() = default;
    ExplosionForce2D(const ExplosionForce2D& o)
        : Component(o), radius(o.radius), force(o.force), layer(o.layer) {}

    float radius = 10;
    float force = 12;  // impulse at the point itself, falling off linearly to none at the radius
    int layer = kFragmentLayer;  // dynamic bodies with a collider on this layer

    // Gives every such body whose centre lies within the radius one impulse away from the point.
    // Returns how many were pushed.
    int explode(Vec2 point);
    // The impulse for a body centred at `at`: none at or past the radius; straight up for a body
    // on the point itself.
    static Vec2 impulse_at(Vec2 point, Vec2 at, float radius, float force);

private:
    std::vector<phys::ColliderId> hits_;  // scratch, kept between explosions
    std::vector<Rigidbody2D*> pushed_;
};

}  // namespace eng
