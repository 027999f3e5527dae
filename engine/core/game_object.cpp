/*
 * Keeps the scene tree and its components in step with the world. GameObject holds the parent and
 * child links, while Transform stores local values and walks those links to work out world
 * position, rotation and scale on each read. Changes of active flag, parent or enabled state go on
 * to the current World, which runs the matching activation work; for templates and objects outside
 * a world only the fields change. Routines and delayed calls are passed straight to the World.
 */
#include "engine/core/game_object.h"

#include <algorithm>

#include "engine/core/world.h"

namespace eng {

GameObject::GameObject(std::string name) : name_(std::move(name)), transform_(this) {}

// Parent, children, components and world flags keep their defaults, so whoever copies has to
// attach those. transform_ is built for this object and then given the local values, because a
// copied owner pointer would still refer to the source.
GameObject::GameObject(const GameObject& o)
    : Object(o),
      name_(o.name_),
      tag_(o.tag_),
      layer_(o.layer_),
      active_self_(o.active_self_),
      transform_(this) {
    transform_.local_pos_ = o.transform_.local_pos_;
    transform_.local_rot_ = o.transform_.local_rot_;
    transform_.local_scale_ = o.transform_.local_scale_;
}

GameObject::~GameObject() = default;

void GameObject::set_tag(std::string_view tag) {
    if (tag_ == tag) return;
    // Kept so that the world hears the old tag while the object already carries the new one.
    std::string old = std::move(tag_);
    tag_ = std::string(tag);
    if (in_world_ && World::has_current()) World::current().on_tag_changed(*this, old);
}

void GameObject::set_active(bool active) {
    if (active_self_ == active) return;
    active_self_ = active;
    if (!in_world_ || is_template_) return;
    bool parent_active = !parent_ || parent_->active_in_hierarchy_;
    bool now = active && parent_active;
    // Under an inactive parent, set_active(true) gives now = false, which equals the cached flag,
    // so only active_self_ changes. The object becomes active later, together with its parent.
    if (now == active_in_hierarchy_) return;
    World& w = World::current();
    // Flags go up before components are activated and go down only after they are deactivated, so
    // is_active_and_enabled() can still be true when deactivate_components() begins.
    if (now) {
        update_active_in_hierarchy(parent_active);
        w.activate_components(*this);
    } else {
        w.deactivate_components(*this);
        update_active_in_hierarchy(parent_active);
    }
}

// Each child combines its own flag with its parent's fresh value, so one inactive link switches
// off everything below it. A template is always inactive.
void GameObject::update_active_in_hierarchy(bool parent_active) {
    active_in_hierarchy_ = active_self_ && parent_active && !is_template_;
    for (GameObject* ch : children_) ch->update_active_in_hierarchy(active_in_hierarchy_);
}

void GameObject::add_component_impl(std::unique_ptr<Component> c) {
    // The owner is set before the world hears of the component, since enabling depends on the
    // owner's state.
    c->owner_ = this;
    Component& ref = *c;
    components_.push_back(std::move(c));
    if (!in_world_ || is_template_ || !World::has_current()) return;
    World& w = World::current();
    w.on_component_added(ref);
    // Added at run time to an active object: it wakes at once, like a clone's components.
    if (!w.building_scene() && active_in_hierarchy_ && !destroy_now_) w.enable_component(ref);
}

// Depth first, with an object's own components ahead of its children's. An inactive object is
// skipped but its children are still visited. Templates are let through because their hierarchy
// flag is always false.
void GameObject::collect_components_in_children(std::vector<Component*>& out,
                                                bool include_inactive) const {
    if (include_inactive || active_in_hierarchy_ || is_template_)
        for (auto& c : components_) out.push_back(c.get());
    for (GameObject* ch : children_) ch->collect_components_in_children(out, include_inactive);
}

// --- Transform ---

Transform* Transform::parent() const {
    return owner_->parent_ ? &owner_->parent_->transform_ : nullptr;
}

int Transform::child_count() const { return int(owner_->children_.size()); }

Transform* Transform::child(int index) const {
    if (index < 0 || index >= child_count()) return nullptr;
    return &owner_->children_[size_t(index)]->transform_;
}

// Looks at direct children only and returns the first with exactly this name.
Transform* Transform::find(std::string_view child_name) const {
    for (GameObject* ch : owner_->children_)
        if (ch->name_ == child_name) return &ch->transform_;
    return nullptr;
}

// A null new_parent moves the object to the root. With world_position_stays the local values are
// recomputed to keep the world pose; without it they stay as they are and the world pose follows
// the new parent. A parent that is this object or one of its descendants is refused, since the
// walks up and down the tree would never end.
void Transform::set_parent(Transform* new_parent, bool world_position_stays) {
    GameObject* np = new_parent ? new_parent->owner_ : nullptr;
    if (np == owner_->parent_) return;
    for (GameObject* p = np; p; p = p->parent_)
        if (p == owner_) return;  // would make a loop
    // The world pose has to be read while the old parent is still linked.
    Vec3 wp = position();
    Quat wr = rotation();
    Vec3 ws = lossy_scale();
    if (GameObject* old = owner_->parent_) {
        auto& v = old->children_;
        v.erase(std::remove(v.begin(), v.end(), owner_), v.end());
    }
    owner_->parent_ = np;
    if (np) np->children_.push_back(owner_);
    if (world_position_stays) {
        set_position(wp);
        set_rotation(wr);
        Vec3 ps = np ? np->transform_.lossy_scale() : Vec3{1, 1, 1};
        // World scale 6 under a parent scale of 2 gives local scale 3. A zero parent axis cannot
        // be divided out, so the world value is kept.
        auto div = [](float a, float b) { return b != 0 ? a / b : a; };
        local_scale_ = {div(ws.x, ps.x), div(ws.y, ps.y), div(ws.z, ps.z)};
    }
    touch();
    if (owner_->in_world_ && !owner_->is_template_ && World::has_current()) {
        bool was = owner_->active_in_hierarchy_;
        bool parent_active = !np || np->active_in_hierarchy_;
        bool now = owner_->active_self_ && parent_active;
        World& w = World::current();
        // Same order as in set_active(): deactivate while the flags still read active, activate
        // after they are updated.
        if (was && !now) w.deactivate_components(*owner_);
        owner_->update_active_in_hierarchy(parent_active);
        if (!was && now) w.activate_components(*owner_);
    }
}

// The local position is scaled, turned and then moved by the parent's world values, recursively up
// to the root. With an unrotated parent at (10, 0, 0) of scale 2, local (1, 0, 0) becomes (12, 0,
// 0).
Vec3 Transform::position() const {
    const GameObject* p = owner_->parent_;
    if (!p) return local_pos_;
    const Transform& pt = p->transform_;
    return pt.position() + pt.rotation().rotate(Vec3::scale(pt.lossy_scale(), local_pos_));
}

void Transform::set_position(Vec3 world) {
    const GameObject* p = owner_->parent_;
    if (!p) {
        local_pos_ = world;
    } else {
        local_pos_ = p->transform_.inverse_transform_point(world);
    }
    touch();
}

Quat Transform::rotation() const {
    const GameObject* p = owner_->parent_;
    if (!p) return local_rot_;
    return (p->transform_.rotation() * local_rot_).canonical();
}

void Transform::set_rotation(Quat q) {
    const GameObject* p = owner_->parent_;
    // Solves parent * local = q for the local rotation.
    local_rot_ = p ? (p->transform_.rotation().inverse() * q).canonical() : q.canonical();
    touch();
}

// Scales multiply axis by axis and ignore rotation between levels, so the result is approximate
// for a turned child of an unevenly scaled parent.
Vec3 Transform::lossy_scale() const {
    const GameObject* p = owner_->parent_;
    if (!p) return local_scale_;
    return Vec3::scale(p->transform_.lossy_scale(), local_scale_);
}

Vec3 Transform::transform_point(Vec3 local) const {
    return position() + rotation().rotate(Vec3::scale(lossy_scale(), local));
}

// Undoes transform_point() in reverse order: position, rotation, then scale. An axis of zero scale
// yields 0, because every local value on it lands on the same world point.
Vec3 Transform::inverse_transform_point(Vec3 world) const {
    Vec3 d = rotation().inverse().rotate(world - position());
    Vec3 s = lossy_scale();
    auto div = [](float a, float b) { return b != 0 ? a / b : 0.0f; };
    return {div(d.x, s.x), div(d.y, s.y), div(d.z, s.z)};
}

// Replaces the whole rotation with a turn about z, so any earlier tilt is lost. A vector shorter
// than about 1e-6 has no usable direction and is ignored.
void Transform::set_right(Vec2 dir) {
    if (dir.sqr_length() < 1e-12f) return;
    set_rotation(Quat::axis_angle({0, 0, 1}, std::atan2(dir.y, dir.x) * kRad2Deg));
}

void Transform::set_up(Vec2 dir) {
    if (dir.sqr_length() < 1e-12f) return;
    // The angle is measured from the x axis while up lies a quarter turn further: dir (0, 1) gives
    // 90 - 90 = 0 degrees.
    set_rotation(Quat::axis_angle({0, 0, 1}, std::atan2(dir.y, dir.x) * kRad2Deg - 90.0f));
}

void Transform::rotate(Vec3 e, bool world_space) {
    Quat q = Quat::euler(e);
    // The product's order picks the axes: q on the left turns about the world's axes, q on the
    // right about the object's own.
    if (world_space)
        set_rotation(q * rotation());
    else
        set_local_rotation(local_rot_ * q);
}

void Transform::rotate_around_axis(Vec3 axis, float degrees, bool world_space) {
    Quat q = Quat::axis_angle(axis, degrees);
    if (world_space)
        set_rotation(q * rotation());
    else
        set_local_rotation(local_rot_ * q);
}

// --- Component ---

Component::Component(const Component& other) : Object(other), enabled_(other.enabled_) {}

Component::~Component() = default;

Transform& Component::transform() const { return owner_->transform(); }

bool Component::is_active_and_enabled() const {
    return enabled_ && owner_ && owner_->active_in_hierarchy_;
}

// The flag is stored before the world is told. The owner's active_in_hierarchy_ is not tested
// here, so the world is called for inactive owners too.
void Component::set_enabled(bool enabled) {
    if (enabled_ == enabled) return;
    enabled_ = enabled;
    if (!owner_ || !owner_->in_world_ || owner_->is_template_ || !World::has_current()) return;
    if (enabled)
        World::current().enable_component(*this);
    else
        World::current().disable_component(*this);
}

// This and the calls below use World::current() without testing has_current(), so a current world
// is required.
RoutineId Component::start_routine(Routine routine) {
    return World::current().start_routine(*this, std::move(routine));
}
void Component::stop_routine(RoutineId id) { World::current().stop_routine(*this, id); }
void Component::stop_all_routines() { World::current().stop_routines(*this); }

void Component::invoke(std::string_view name, float delay, std::function<void()> fn) {
    // An interval of -1 marks a single call; invoke_repeating() uses the same path with a real
    // interval.
    World::current().add_invoke(*this, name, delay, -1, std::move(fn));
}
void Component::invoke_repeating(std::string_view name, float first, float interval,
                                 std::function<void()> fn) {
    World::current().add_invoke(*this, name, first, interval, std::move(fn));
}
void Component::cancel_invoke(std::string_view name) {
    World::current().cancel_invoke(*this, name, false);
}
void Component::cancel_invoke() { World::current().cancel_invoke(*this, {}, true); }
bool Component::is_invoking(std::string_view name) const {
    return World::current().is_invoking(*this, name);
}

}  // namespace eng
