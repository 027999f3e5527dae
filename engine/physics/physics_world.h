#pragma once
// The physics world behind rigid bodies and colliders. Box2D integrates the bodies; which
// colliders begin to overlap is found by our own pass over a dynamic tree, so every pair of body
// kinds reports (static with static, kinematic with kinematic, colliders without a body), which
// Box2D's own contacts never do. Angles and angular velocities are in degrees here.
//
// Ids are generation-checked: a destroyed or never-valid id is ignored by setters and reads as
// zero from getters. Call the World only between steps (it never calls back into game code).
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/base/math.h"

namespace eng::phys {

enum class BodyType { Static, Kinematic, Dynamic };

// gen == 0 is the null id; live ids always have gen >= 1.
struct BodyId {
    uint32_t index = 0, gen = 0;
    constexpr bool is_null() const { return gen == 0; }
    constexpr bool operator==(const BodyId&) const = default;
};
struct ColliderId {
    uint32_t index = 0, gen = 0;
    constexpr bool is_null() const { return gen == 0; }
    constexpr bool operator==(const ColliderId&) const = default;
};

struct BodyDef {
    BodyType type = BodyType::Dynamic;
    Vec2 position{};
    float angle_deg = 0;
    float gravity_scale = 1;
    // The body's mass; colliders add none, so a body moves the same whatever it carries.
    // Rotational inertia is that of a unit square of this mass.
    float mass = 1;
    float linear_damping = 0, angular_damping = 0;
    bool freeze_x = false, freeze_y = false, freeze_rotation = false;
};

enum class ShapeKind { Box, Circle, Polygon };

struct ShapeDef {
    ShapeKind kind = ShapeKind::Box;
    Vec2 size{1, 1};           // box: full width and height
    float radius = 0.5f;       // circle
    std::vector<Vec2> points;  // polygon, at least 3, in the collider's frame
    Vec2 offset{};             // box/circle centre, or added to every polygon point
    float angle_deg = 0;       // box/polygon turn about the offset point
};

struct ColliderDef {
    ShapeDef shape;
    bool is_trigger = true;
    BodyId body{};  // null: a collider without a body, placed by set_collider_pose
    uint64_t user = 0;
    int layer = 0;
};

// Two colliders that began to overlap; a.index < b.index.
struct Pair {
    ColliderId a, b;
};

class World {
public:
    explicit World(Vec2 gravity = {0, -9.81f});
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    // Bodies. A null id comes back for non-finite input. Destroying a body destroys its colliders.
    BodyId create_body(const BodyDef& def);
    void destroy_body(BodyId id);
    bool valid(BodyId id) const;

    Vec2 position(BodyId id) const;
    float angle(BodyId id) const;  // degrees, not wrapped
    void set_transform(BodyId id, Vec2 pos, float angle_deg);
    Vec2 velocity(BodyId id) const;
    void set_velocity(BodyId id, Vec2 v);
    float angular_velocity(BodyId id) const;  // degrees per second
    void set_angular_velocity(BodyId id, float deg_per_s);
    float gravity_scale(BodyId id) const;
    void set_gravity_scale(BodyId id, float scale);
    void set_type(BodyId id, BodyType type);
    void set_mass(BodyId id, float mass);  // ignored unless positive and finite
    void set_damping(BodyId id, float linear, float angular);
    // A frozen axis keeps zero velocity and its position; frozen rotation keeps the angle.
    void set_freeze(BodyId id, bool x, bool y, bool rotation);
    // A body that is not simulated neither moves nor takes part in overlaps.
    void set_simulated(BodyId id, bool simulated);

    // Queued and applied just before the next step; a force acts for that one step. Queuing keeps
    // an impulse given before the first step or to a frozen body (on its free axes).
    void add_impulse(BodyId id, Vec2 impulse);
    void add_force(BodyId id, Vec2 force);
    void add_torque(BodyId id, float torque);

    // Colliders. A null id comes back for a stale body or a shape that cannot be built (negative
    // size or radius, fewer than 3 polygon points, non-finite values). Polygons are reduced to
    // their convex hull, at most 8 corners. Solid (non-trigger) colliders also collide physically
    // with other solid ones; triggers only report overlaps.
    ColliderId create_collider(const ColliderDef& def);
    void destroy_collider(ColliderId id);
    bool valid(ColliderId id) const;

    void set_collider_enabled(ColliderId id, bool enabled);
    bool collider_enabled(ColliderId id) const;
    // Pose of a collider without a body. Scale (may be negative: mirrored) applies to any
    // collider, shape and offset alike; a collider on a body ignores pos and angle.
    void set_collider_pose(ColliderId id, Vec2 world_pos, float angle_deg, Vec2 scale);
    // New shape, same id and same overlap state: a pair already overlapping does not enter again.
    // False (shape kept) for a shape that cannot be built.
    bool rebuild_collider(ColliderId id, const ShapeDef& shape);

    uint64_t collider_user(ColliderId id) const;
    int collider_layer(ColliderId id) const;
    bool is_trigger(ColliderId id) const;
    Rect collider_bounds(ColliderId id) const;  // world AABB

    // Queued impulses and forces, Box2D's step, frozen axes, then the overlap pass.
    // Movement is capped at 2 units per step (Box2D's b2_maxTranslation).
    void step(float dt);

    // Pairs that began to overlap in the last step, sorted by (a.index, b.index). Two colliders
    // of one body never pair. Disabling or destroying a collider ends its pairs, so it enters
    // again when it comes back while overlapping.
    const std::vector<Pair>& entered() const;

    // Colliders that overlap the box exactly, by collider index.
    std::vector<ColliderId> query_box(Vec2 center, Vec2 size, float angle_deg);
    void query_box(Vec2 center, Vec2 size, float angle_deg, std::vector<ColliderId>& out);

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace eng::phys
