#pragma once
// Position, full 3D rotation and scale of a scene object, local to its parent. Drawing projects
// the 3D basis onto the screen plane.
#include <string_view>

#include "engine/base/math.h"

namespace eng {

class GameObject;

class Transform {
public:
    explicit Transform(GameObject* owner) : owner_(owner) {}

    GameObject& game_object() const { return *owner_; }
    Transform* parent() const;
    // Re-parents; world_position_stays keeps the world pose (as a designer dragging it would).
    void set_parent(Transform* parent, bool world_position_stays = true);
    int child_count() const;
    Transform* child(int index) const;
    Transform* find(std::string_view child_name) const;  // direct children only

    // Local values.
    Vec3 local_position() const { return local_pos_; }
    void set_local_position(Vec3 p) { local_pos_ = p; touch(); }
    Quat local_rotation() const { return local_rot_; }
    void set_local_rotation(Quat q) { local_rot_ = q.canonical(); touch(); }
    Vec3 local_scale() const { return local_scale_; }
    void set_local_scale(Vec3 s) { local_scale_ = s; touch(); }
    Vec3 local_euler() const { return local_rot_.to_euler(); }
    void set_local_euler(Vec3 degrees) { set_local_rotation(Quat::euler(degrees)); }

    // World values (through the parent chain).
    Vec3 position() const;
    void set_position(Vec3 p);
    void set_position(Vec2 p) { set_position(Vec3{p.x, p.y, position().z}); }
    Quat rotation() const;
    void set_rotation(Quat q);
    Vec3 euler() const { return rotation().to_euler(); }
    void set_euler(Vec3 degrees) { set_rotation(Quat::euler(degrees)); }
    Vec3 lossy_scale() const;

    Vec3 right() const { return rotation().rotate({1, 0, 0}); }
    Vec3 up() const { return rotation().rotate({0, 1, 0}); }
    Vec3 forward() const { return rotation().rotate({0, 0, 1}); }
    void set_right(Vec2 dir);  // turns about z so that right() points along dir
    void set_up(Vec2 dir);

    void translate(Vec3 delta) { set_position(position() + delta); }
    // Rotates about an axis in local space (the default) or world space, in degrees.
    void rotate(Vec3 euler_degrees, bool world_space = false);
    void rotate_around_axis(Vec3 axis, float degrees, bool world_space = false);

    Vec3 transform_point(Vec3 local) const;
    Vec3 inverse_transform_point(Vec3 world) const;

    // Bumped on every write to this transform; physics and colliders compare it to resync.
    uint32_t change_stamp() const { return stamp_; }

private:
    friend class GameObject;
    void touch() { ++stamp_; }
    GameObject* owner_;
    Vec3 local_pos_{};
    Quat local_rot_{};
    Vec3 local_scale_{1, 1, 1};
    uint32_t stamp_ = 0;
};

}  // namespace eng
