#pragma once
// Turns a ShapeDef into the Box2D shape the overlap pass and fixtures use. Internal to the
// physics module.
#include <box2d/box2d.h>

#include <vector>

#include "engine/physics/physics_world.h"

namespace eng::phys::detail {

struct BuiltShape {
    bool is_circle = false;
    // Enough area and long enough edges for Box2D's contact solver. A shape scaled to nothing
    // still overlaps as a point or segment, but gets no fixture until it has an area again.
    bool solid_ok = false;
    b2CircleShape circle;
    b2PolygonShape polygon;  // skin radius 0: overlaps are tested on the exact outline

    const b2Shape* shape() const {
        return is_circle ? static_cast<const b2Shape*>(&circle) : &polygon;
    }
};

// Offset, angle and scale are baked in, so the result sits in the collider's frame (its body, or
// its pose). False for input that makes no shape; `out` is then untouched.
bool build_shape(const ShapeDef& def, Vec2 scale, BuiltShape& out, std::vector<b2Vec2>& scratch);

// Convex hull (counter-clockwise, collinear and near-duplicate points dropped) reduced to at most
// b2_maxPolygonVertices by removing the corners that carry least area. Works in place.
void convex_hull(std::vector<b2Vec2>& points);

}  // namespace eng::phys::detail
