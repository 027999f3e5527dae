/*
 * Mirrors component settings and transforms into the physics world and brings simulated poses
 * back. A body is created on first need, and a collider makes sure the body found on its object or
 * a parent exists before attaching to it. The push methods carry transform changes into physics,
 * and pull_from_physics writes a body's result to the transform. What was last synced is recorded
 * on both paths, so a pose written by one is not taken by the other as a fresh change.
 */
#include "engine/core/physics2d.h"

#include <cmath>

#include "engine/core/world.h"

namespace eng {

namespace {
phys::BodyType to_phys(BodyType t) {
    switch (t) {
        case BodyType::Static: return phys::BodyType::Static;
        case BodyType::Kinematic: return phys::BodyType::Kinematic;
        case BodyType::Dynamic: return phys::BodyType::Dynamic;
    }
    return phys::BodyType::Dynamic;
}
// Generation goes in the high 32 bits and slot in the low: generation 3, slot 5 gives 0x300000005.
// Collider2D::from_user undoes this.
uint64_t pack(const Object& o) { return (uint64_t(o.generation()) << 32) | o.slot(); }
}  // namespace

// ---------------------------------------------------------------- Rigidbody2D

Rigidbody2D::Rigidbody2D(const Rigidbody2D& o)
    : Component(o),
      type_(o.type_),
      gravity_scale_(o.gravity_scale_),
      mass_(o.mass_),
      linear_drag_(o.linear_drag_),
      angular_drag_(o.angular_drag_),
      freeze_x_(o.freeze_x_),
      freeze_y_(o.freeze_y_),
      freeze_rot_(o.freeze_rot_) {}

Rigidbody2D::~Rigidbody2D() {
    if (world_) {
        world_->destroy_body(body_);
        if (World::has_current()) World::current().unregister_body(this);
    }
}

void Rigidbody2D::awake() { ensure_body(); }

// Does nothing once a body exists, so awake, on_enable, the velocity setters and an attaching
// collider may call it in any order.
void Rigidbody2D::ensure_body() {
    if (world_) return;
    World& w = World::current();
    world_ = &w.physics();
    phys::BodyDef def;
    def.type = to_phys(type_);
    Transform& t = transform();
    def.position = t.position().xy();
    def.angle_deg = t.rotation().z_degrees();
    def.gravity_scale = gravity_scale_;
    def.mass = mass_;
    def.linear_damping = linear_drag_;
    def.angular_damping = angular_drag_;
    def.freeze_x = freeze_x_;
    def.freeze_y = freeze_y_;
    def.freeze_rotation = freeze_rot_;
    body_ = world_->create_body(def);
    synced_stamp_ = t.change_stamp();
    synced_pos_ = def.position;
    synced_angle_ = def.angle_deg;
    w.register_body(this);
}

void Rigidbody2D::on_enable() {
    ensure_body();
    world_->set_simulated(body_, true);
    synced_stamp_ = UINT32_MAX;  // pick up where the object is now
}

void Rigidbody2D::on_disable() {
    if (world_) world_->set_simulated(body_, false);
}

// Like the other settings, the value is kept for ensure_body and forwarded only when a body
// already exists.
void Rigidbody2D::set_body_type(BodyType type) {
    type_ = type;
    if (world_) world_->set_type(body_, to_phys(type));
}

void Rigidbody2D::set_mass(float m) {
    mass_ = m;
    if (world_) world_->set_mass(body_, m);
}

void Rigidbody2D::set_drag(float linear, float angular) {
    linear_drag_ = linear;
    angular_drag_ = angular;
    if (world_) world_->set_damping(body_, linear, angular);
}

void Rigidbody2D::set_gravity_scale(float g) {
    gravity_scale_ = g;
    if (world_) world_->set_gravity_scale(body_, g);
}

void Rigidbody2D::set_constraints(bool fx, bool fy, bool fr) {
    freeze_x_ = fx;
    freeze_y_ = fy;
    freeze_rot_ = fr;
    if (world_) world_->set_freeze(body_, fx, fy, fr);
}

Vec2 Rigidbody2D::velocity() const { return world_ ? world_->velocity(body_) : Vec2{}; }
void Rigidbody2D::set_velocity(Vec2 v) {
    // Velocity has no field here to wait in, so the body must exist first.
    if (!world_) ensure_body();
    world_->set_velocity(body_, v);
}
float Rigidbody2D::angular_velocity() const {
    return world_ ? world_->angular_velocity(body_) : 0.0f;
}
void Rigidbody2D::set_angular_velocity(float d) {
    if (!world_) ensure_body();
    world_->set_angular_velocity(body_, d);
}
void Rigidbody2D::add_force(Vec2 f, ForceMode mode) {
    if (!world_) ensure_body();
    if (mode == ForceMode::Impulse)
        world_->add_impulse(body_, f);
    else
        world_->add_force(body_, f);
}
void Rigidbody2D::add_torque(float t) {
    if (!world_) ensure_body();
    world_->add_torque(body_, t);
}
Vec2 Rigidbody2D::position() const {
    return world_ ? world_->position(body_) : transform().position().xy();
}
float Rigidbody2D::rotation() const {
    return world_ ? world_->angle(body_) : transform().rotation().z_degrees();
}

void Rigidbody2D::push_to_physics() {
    if (!world_ || !is_live()) return;
    Transform& t = transform();
    // Written by game code since the last sync, or riding a moving parent.
    if (t.change_stamp() == synced_stamp_ && !t.parent()) return;
    Vec2 p = t.position().xy();
    float a = t.rotation().z_degrees();
    // A parented transform can get here with an unchanged stamp, so the pose itself decides: a
    // parent that carried x from 2 to 3 is sent, one at rest is not.
    if (t.change_stamp() != synced_stamp_ || p != synced_pos_ || a != synced_angle_)
        world_->set_transform(body_, p, a);
    synced_pos_ = p;
    synced_angle_ = a;
    synced_stamp_ = t.change_stamp();
}

void Rigidbody2D::pull_from_physics() {
    if (!world_ || !is_live() || type_ == BodyType::Static) return;
    if (type_ == BodyType::Kinematic && transform().parent()) return;  // rides its parent
    Vec2 p = world_->position(body_);
    float a = world_->angle(body_);
    // A body that did not move leaves the transform and its stamp untouched.
    if (p == synced_pos_ && a == synced_angle_) return;
    Transform& t = transform();
    Vec3 wp = t.position();
    t.set_position(Vec3{p.x, p.y, wp.z});
    if (a != synced_angle_) {
        // Turn about the screen normal only, keeping any mirror (half turn about y).
        Vec3 e = t.rotation().to_euler();
        t.set_rotation(Quat::euler(e.x, e.y, a));
    }
    synced_pos_ = p;
    synced_angle_ = a;
    // Read after the writes above, so the next push does not mistake them for game code moving the
    // object.
    synced_stamp_ = t.change_stamp();
}

// ---------------------------------------------------------------- Collider2D

Collider2D::Collider2D(const Collider2D& o)
    : Component(o), is_trigger_(o.is_trigger_), offset_(o.offset_) {}

void Collider2D::set_trigger(bool trigger) {
    if (trigger == is_trigger_) return;
    is_trigger_ = trigger;
    if (world_) {  // solid and trigger colliders are built differently: make it anew
        destroy_collider();
        // When not live, nothing is built here: destroy_collider has cleared world_, so the next
        // on_enable creates it.
        if (is_live()) create_collider();
    }
}

void Collider2D::set_offset(Vec2 o) {
    offset_ = o;
    refresh_shape();
}

void BoxCollider2D::set_size(Vec2 s) {
    size_ = s;
    refresh_shape();
}
void BoxCollider2D::set_angle(float a) {
    angle_ = a;
    refresh_shape();
}
void CircleCollider2D::set_radius(float r) {
    radius_ = r;
    refresh_shape();
}
void PolygonCollider2D::set_points(std::vector<Vec2> p) {
    points_ = std::move(p);
    refresh_shape();
}

Collider2D::~Collider2D() { destroy_collider(); }

// Gives null for slot 0, a slot beyond the registry or a generation that no longer matches. The
// cast does not check the type, so pass only values packed from a Collider2D.
Collider2D* Collider2D::from_user(uint64_t user) {
    uint32_t slot = uint32_t(user & 0xffffffffu), gen = uint32_t(user >> 32);
    auto& reg = detail::registry();
    if (slot == 0 || slot >= reg.size() || reg[slot].gen != gen) return nullptr;
    return static_cast<Collider2D*>(reg[slot].ptr);
}

void Collider2D::awake() {}

void Collider2D::on_enable() {
    if (!world_ || !world_->valid(id_)) {
        destroy_collider();  // one refused earlier (no shape yet) is tried again
        create_collider();
    } else {
        world_->set_collider_enabled(id_, true);
        // Set apart from the transform's stamp, so the next push_pose looks again at scale and
        // pose after the time spent disabled.
        synced_stamp_ = UINT32_MAX;
    }
}

void Collider2D::on_disable() {
    if (world_) world_->set_collider_enabled(id_, false);
}

void Collider2D::create_collider() {
    World& w = World::current();
    world_ = &w.physics();
    Rigidbody2D* rb = game_object().get_component_in_parent<Rigidbody2D>();
    // The body must exist before body_id is read below, even if the body's own awake has not run
    // yet.
    if (rb) rb->ensure_body();
    body_ = rb;
    Transform& t = transform();
    built_scale_ = t.lossy_scale();
    phys::ColliderDef def;
    // Mirrored objects have negative scale; the absolute value keeps sizes positive: scale (-2, 1)
    // builds a 1 by 1 box as 2 by 1.
    build_shape(def.shape, {std::fabs(built_scale_.x), std::fabs(built_scale_.y)});
    if (rb && &rb->game_object() != &game_object()) {
        body_offset_ = rb->transform().inverse_transform_point(t.position()).xy();
        def.shape.offset += body_offset_;
    }
    def.is_trigger = is_trigger_;
    def.body = rb ? rb->body_id() : phys::BodyId{};
    def.user = pack(*this);
    def.layer = game_object().layer();
    id_ = world_->create_collider(def);
    // Without a body the collider is placed by its own transform. The scale passed is 1 because
    // build_shape has already applied the real one.
    if (!rb) world_->set_collider_pose(id_, t.position().xy(), t.rotation().z_degrees(), {1, 1});
    synced_stamp_ = t.change_stamp();
    w.register_collider(this);
}

// Clearing world_ makes a second call do nothing, so the destructor can follow an earlier destroy.
void Collider2D::destroy_collider() {
    if (!world_) return;
    world_->destroy_collider(id_);
    world_ = nullptr;
    if (World::has_current()) World::current().unregister_collider(this);
}

void Collider2D::refresh_shape() {
    if (!world_) return;
    if (!world_->valid(id_)) {
        // Refused when it was made (a polygon before its points): made now that it has a shape.
        if (is_live()) {
            destroy_collider();
            create_collider();
        }
        return;
    }
    Vec3 s = transform().lossy_scale();
    built_scale_ = s;
    phys::ShapeDef shape;
    build_shape(shape, {std::fabs(s.x), std::fabs(s.y)});
    // build_shape filled a fresh ShapeDef that knows nothing of the body, so the child's place is
    // added again as in create_collider.
    shape.offset += body_offset_;
    world_->rebuild_collider(id_, shape);
}

void Collider2D::push_pose() {
    if (!world_ || !is_live()) return;
    Transform& t = transform();
    // A parent can move this object without changing its stamp, so a parented collider is handled
    // on every call.
    bool moved = t.change_stamp() != synced_stamp_ || t.parent();
    if (!moved) return;
    Vec3 s = t.lossy_scale();
    if (!(s == built_scale_)) refresh_shape();
    // An attached collider moves with its body, so only a bodiless one is given a pose.
    if (!body_) world_->set_collider_pose(id_, t.position().xy(), t.rotation().z_degrees(), {1, 1});
    synced_stamp_ = t.change_stamp();
}

Rect Collider2D::bounds() const { return world_ ? world_->collider_bounds(id_) : Rect{}; }

void BoxCollider2D::build_shape(phys::ShapeDef& s, Vec2 scale) const {
    s.kind = phys::ShapeKind::Box;
    s.size = {size_.x * scale.x, size_.y * scale.y};
    s.offset = {offset_.x * scale.x, offset_.y * scale.y};
    s.angle_deg = angle_;
}

void CircleCollider2D::build_shape(phys::ShapeDef& s, Vec2 scale) const {
    s.kind = phys::ShapeKind::Circle;
    // A circle cannot stretch, so the larger axis wins: radius 0.5 at scale (2, 3) gives 1.5.
    s.radius = radius_ * std::max(scale.x, scale.y);
    s.offset = {offset_.x * scale.x, offset_.y * scale.y};
}

// The offset is added to each point before scaling and s.offset is left alone: x of 1 with offset
// 0.5 at scale 2 lands at 3.
void PolygonCollider2D::build_shape(phys::ShapeDef& s, Vec2 scale) const {
    s.kind = phys::ShapeKind::Polygon;
    s.points.clear();
    for (Vec2 p : points_)
        s.points.push_back({(p.x + offset_.x) * scale.x, (p.y + offset_.y) * scale.y});
}

// Keeps the order query_box gives and leaves out colliders whose packed handle no longer resolves.
std::vector<Collider2D*> overlap_box_all(Vec2 center, Vec2 size, float angle_deg) {
    World& w = World::current();
    std::vector<Collider2D*> out;
    for (phys::ColliderId id : w.physics().query_box(center, size, angle_deg))
        if (Collider2D* c = Collider2D::from_user(w.physics().collider_user(id))) out.push_back(c);
    return out;
}

}  // namespace eng
