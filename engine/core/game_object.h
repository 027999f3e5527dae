#pragma once
// A scene object: name, tag, layer, active flag, transform and components.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/object.h"
#include "engine/core/transform.h"

namespace eng {

class Component;
class World;

class GameObject : public Object {
public:
    explicit GameObject(std::string name = "GameObject");
    GameObject(const GameObject&);  // used by cloning only
    ~GameObject() override;

    const std::string& name() const { return name_; }
    void set_name(std::string name) { name_ = std::move(name); }

    const std::string& tag() const { return tag_; }
    bool compare_tag(std::string_view tag) const { return tag_ == tag; }
    void set_tag(std::string_view tag);  // finds by tag follow the change at once

    int layer() const { return layer_; }
    void set_layer(int layer) { layer_ = layer; }

    bool active_self() const { return active_self_; }
    bool active_in_hierarchy() const { return active_in_hierarchy_; }
    // Activating runs awake (first time) and on-enable of the components at once; deactivating
    // runs on-disable and stops the object's routines.
    void set_active(bool active);

    Transform& transform() { return transform_; }
    const Transform& transform() const { return transform_; }

    template <class T, class... Args>
    T& add_component(Args&&... args);
    template <class T>
    T* get_component() const;
    template <class T>
    T* get_component_in_children(bool include_inactive = false) const;
    template <class T>
    T* get_component_in_parent() const;
    template <class T>
    std::vector<T*> get_components_in_children(bool include_inactive = false) const;
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

    bool is_template() const { return is_template_; }
    // True once destroy() without delay was called, or a delayed destroy came due.
    bool destroy_requested() const { return destroy_now_; }
    bool kept_across_loads() const { return keep_across_loads_; }
    uint64_t creation_id() const { return creation_id_; }

private:
    friend class World;
    friend class Transform;
    friend class Component;
    void add_component_impl(std::unique_ptr<Component> c);
    void update_active_in_hierarchy(bool parent_active);
    void collect_components_in_children(std::vector<Component*>& out, bool include_inactive) const;

    std::string name_;
    std::string tag_ = "Untagged";
    int layer_ = 0;
    bool active_self_ = true;
    bool active_in_hierarchy_ = false;  // set by the world when placed
    bool is_template_ = false;
    bool in_world_ = false;
    bool destroy_now_ = false;
    bool keep_across_loads_ = false;
    bool silent_destroy_ = false;  // destroyed during its own awake: no further hooks
    double destroy_deadline_ = -1;  // game time of a pending delayed destroy; < 0 none
    uint64_t creation_id_ = 0;
    Transform transform_;
    GameObject* parent_ = nullptr;
    std::vector<GameObject*> children_;
    std::vector<std::unique_ptr<Component>> components_;
};

}  // namespace eng

#include "engine/core/component.h"

namespace eng {

template <class T, class... Args>
T& GameObject::add_component(Args&&... args) {
    auto c = std::make_unique<T>(std::forward<Args>(args)...);
    T& ref = *c;
    c->cloner_ = [](const Component& src) -> std::unique_ptr<Component> {
        return std::make_unique<T>(static_cast<const T&>(src));
    };
    add_component_impl(std::move(c));
    return ref;
}

template <class T>
T* GameObject::get_component() const {
    for (auto& c : components_)
        if (auto* t = dynamic_cast<T*>(c.get())) return t;
    return nullptr;
}

template <class T>
T* GameObject::get_component_in_children(bool include_inactive) const {
    if (include_inactive || active_in_hierarchy_ || is_template_)
        if (auto* t = get_component<T>()) return t;
    for (GameObject* ch : children_)
        if (auto* t = ch->get_component_in_children<T>(include_inactive)) return t;
    return nullptr;
}

template <class T>
T* GameObject::get_component_in_parent() const {
    for (const GameObject* o = this; o; o = o->parent_)
        if (auto* t = o->get_component<T>()) return t;
    return nullptr;
}

template <class T>
std::vector<T*> GameObject::get_components_in_children(bool include_inactive) const {
    std::vector<Component*> all;
    collect_components_in_children(all, include_inactive);
    std::vector<T*> out;
    for (Component* c : all)
        if (auto* t = dynamic_cast<T*>(c)) out.push_back(t);
    return out;
}

}  // namespace eng
