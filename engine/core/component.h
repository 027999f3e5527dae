#pragma once
// Base of every behaviour. The world drives the hooks at fixed moments of the frame.
#include <functional>
#include <memory>
#include <string_view>

#include "engine/core/object.h"
#include "engine/core/routine.h"

namespace eng {

class GameObject;
class Transform;
class Collider2D;

class Component : public Object {
public:
    Component() = default;
    Component(const Component& other);
    ~Component() override;

    GameObject& game_object() const { return *owner_; }
    Transform& transform() const;

    bool enabled() const { return enabled_; }
    // Enabling an enabled component on an active object runs on-enable; disabling runs on-disable.
    void set_enabled(bool enabled);
    // Enabled, on an object that is active in the hierarchy.
    bool is_active_and_enabled() const;
    // on-enable has run and on-disable has not: the component is live in the scene.
    bool is_live() const { return enable_called_; }

    // Hooks, in the order the world calls them.
    virtual void awake() {}
    virtual void on_enable() {}
    virtual void start() {}
    virtual void fixed_update() {}
    virtual void on_trigger_enter(Collider2D& other) {}
    virtual void update() {}
    virtual void on_became_invisible() {}
    virtual void on_disable() {}
    virtual void on_destroy() {}

    // Timed routines: run at once up to the first wait; stop with their object.
    RoutineId start_routine(Routine routine);
    void stop_routine(RoutineId id);
    void stop_all_routines();

    // Delayed and repeating calls by name, in game time; cancelled when the object is destroyed.
    void invoke(std::string_view name, float delay, std::function<void()> fn);
    void invoke_repeating(std::string_view name, float first, float interval,
                          std::function<void()> fn);
    void cancel_invoke(std::string_view name);
    void cancel_invoke();  // all of this component's
    bool is_invoking(std::string_view name) const;

private:
    friend class GameObject;
    friend class World;
    GameObject* owner_ = nullptr;
    std::unique_ptr<Component> (*cloner_)(const Component&) = nullptr;
    bool enabled_ = true;
    bool awoken_ = false;
    bool started_ = false;
    bool start_queued_ = false;
    bool enable_called_ = false;  // on_enable ran and on_disable has not yet
    uint32_t index_in_world_ = UINT32_MAX;  // position in the world's live list
};

}  // namespace eng
