#pragma once
// Rigid bodies and colliders on scene objects, backed by the physics world. Velocities and
// angles are in degrees in this API.
#include <cstdint>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/physics/physics_world.h"

namespace eng {

enum class BodyType { Static, Kinematic, Dynamic };
enum class ForceMode { Force, Impulse };

class Rigidbody2D : public Component {
public:
    Rigidbody2D() = default;
    Rigidbody2D(const Rigidbody2D& o);
    ~Rigidbody2D() override;

    // Settings (may be changed at run time).
    BodyType body_type() const { return type_; }
    void set_body_type(BodyType type);
    bool is_kinematic() const { return type_ == BodyType::Kinematic; }
    void set_kinematic(bool k) { set_body_type(k ? BodyType::Kinematic : BodyType::Dynamic); }
    float gravity_scale() const { return gravity_scale_; }
    void set_gravity_scale(float g);
    float mass() const { return mass_; }
    void set_mass(float m);
    float linear_drag() const { return linear_drag_; }
    float angular_drag() const { return angular_drag_; }
    void set_drag(float linear, float angular);
    // Frozen axes keep zero velocity; a frozen body still takes queued impulses on free axes.
    void set_constraints(bool freeze_x, bool freeze_y, bool freeze_rotation);
    bool freeze_x() const { return freeze_x_; }
    bool freeze_y() const { return freeze_y_; }
    bool freeze_rotation() const { return freeze_rot_; }

    Vec2 velocity() const;
    void set_velocity(Vec2 v);
    float angular_velocity() const;  // degrees per second
    void set_angular_velocity(float deg_per_s);
    void add_force(Vec2 f, ForceMode mode = ForceMode::Force);
    void add_torque(float t);
    Vec2 position() const;
    float rotation() const;  // degrees

    void awake() override;
    void on_enable() override;
    void on_disable() override;

    phys::BodyId body_id() const { return body_; }
    void ensure_body();
    void push_to_physics();
    void pull_from_physics();

private:
    phys::World* world_ = nullptr;
    phys::BodyId body_{};
    BodyType type_ = BodyType::Dynamic;
    float gravity_scale_ = 1;
    float mass_ = 1;
    float linear_drag_ = 0;
    float angular_drag_ = 0.05f;
    bool freeze_x_ = false, freeze_y_ = false, freeze_rot_ = false;
    uint32_t synced_stamp_ = UINT32_MAX;
    Vec2 synced_pos_{};
    float synced_angle_ = 0;
};

class Collider2D : public Component {
public:
    Collider2D() = default;
    Collider2D(const Collider2D& o);
    ~Collider2D() override;

    // Shape settings apply at once, also to a collider already in the world.
    bool is_trigger() const { return is_trigger_; }
    void set_trigger(bool trigger);
    Vec2 offset() const { return offset_; }
    void set_offset(Vec2 offset);

    Rigidbody2D* attached_rigidbody() const { return body_.get(); }
    Rect bounds() const;

    void awake() override;
    void on_enable() override;
    void on_disable() override;

    // Shape changed (size, radius, points): rebuilt without re-firing current contacts.
    void refresh_shape();
    void push_pose();
    phys::ColliderId collider_id() const { return id_; }
    static Collider2D* from_user(uint64_t user);

protected:
    virtual void build_shape(phys::ShapeDef& shape, Vec2 scale) const = 0;
    bool is_trigger_ = true;
    Vec2 offset_{};

private:
    void create_collider();
    void destroy_collider();
    phys::World* world_ = nullptr;
    phys::ColliderId id_{};
    Ref<Rigidbody2D> body_;
    Vec2 body_offset_{};  // where this collider sits in its body's space, when on a child
    Vec3 built_scale_{1, 1, 1};
    uint32_t synced_stamp_ = UINT32_MAX;
};

class BoxCollider2D : public Collider2D {
public:
    Vec2 size() const { return size_; }
    void set_size(Vec2 size);
    float angle() const { return angle_; }
    void set_angle(float degrees);

protected:
    void build_shape(phys::ShapeDef& shape, Vec2 scale) const override;

private:
    Vec2 size_{1, 1};
    float angle_ = 0;
};

class CircleCollider2D : public Collider2D {
public:
    float radius() const { return radius_; }
    void set_radius(float r);

protected:
    void build_shape(phys::ShapeDef& shape, Vec2 scale) const override;

private:
    float radius_ = 0.5f;
};

class PolygonCollider2D : public Collider2D {
public:
    const std::vector<Vec2>& points() const { return points_; }
    void set_points(std::vector<Vec2> points);

protected:
    void build_shape(phys::ShapeDef& shape, Vec2 scale) const override;

private:
    std::vector<Vec2> points_;
};

// Every collider overlapping a box (exact), in a stable order.
std::vector<Collider2D*> overlap_box_all(Vec2 center, Vec2 size, float angle_deg);

}  // namespace eng
