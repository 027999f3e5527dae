#pragma once
// The world runs one scene at a time: it owns every object, drives the frame and holds the
// subsystems (time, input, physics, camera, report).
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/input.h"
#include "engine/core/scene.h"
#include "engine/core/time.h"

namespace eng {

namespace phys { class World; }
namespace gfx { class RenderDevice; }
class Camera;
class Renderer2D;
class Collider2D;
class Rigidbody2D;
class TweenManager;
class Report;  // engine/core/report.h: only its writers pay for the JSON library
struct DrawContext;

class World {
public:
    World();
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    // The world whose frame is running (there is one at a time).
    static World& current();
    static bool has_current();
    // Unique for the run, unlike the world's address, which a later world may reuse.
    uint64_t id() const { return id_; }

    // --- objects ---
    // A new object in the scene (active, under parent when given).
    GameObject& create(std::string name, Transform* parent = nullptr);
    // A template: never updated or found, only cloned. Components wait until a clone wakes.
    GameObject& create_template(std::string name, Transform* parent = nullptr);
    // Clones a template (or any object) with its children at a world position and rotation.
    GameObject& instantiate(const GameObject& original, Vec3 position, Quat rotation,
                            Transform* parent = nullptr);
    GameObject& instantiate(const GameObject& original, Transform* parent = nullptr);
    // Deferred to the end of the frame; with a delay in game time (the earliest deadline wins).
    void destroy(GameObject& obj, float delay = 0);
    void destroy(GameObject* obj, float delay = 0) {
        if (obj) destroy(*obj, delay);
    }
    void dont_destroy_on_load(GameObject& obj);

    GameObject* find_with_tag(std::string_view tag) const;  // first active one, in scene order
    // The first one in scene order, hidden ones too (a toggle that must find what it hid).
    GameObject* find_with_tag_including_inactive(std::string_view tag) const;
    std::vector<GameObject*> find_all_with_tag(std::string_view tag) const;
    void find_all_with_tag(std::string_view tag, std::vector<GameObject*>& out) const;
    GameObject* find(std::string_view name, bool include_inactive = false) const;
    template <class T>
    T* find_object_of_type(bool include_inactive = false) const;
    size_t object_count() const;  // scene objects, not templates
    template <class F>
    void for_each_object(F&& f) const {
        for (auto& o : objects_)
            if (o && !o->is_template_) f(*o);
    }

    // --- time ---
    TimeState& time_state() { return time_; }
    const TimeState& time_state() const { return time_; }
    double time() const { return time_.time; }
    double real_time() const { return time_.real_time; }
    uint64_t frame() const { return time_.frame; }

    // --- scenes ---
    SceneList& scenes() { return scenes_; }
    // Replaces the scene at the end of the frame. Unknown index: an error line, no change.
    void load_scene(int index);
    // Loads now (start-up and tests). False for an unregistered index.
    bool load_scene_now(int index);
    int active_scene_index() const { return scene_index_; }
    const std::string& active_scene_name() const { return scene_name_; }
    bool scene_load_failed() const { return scene_load_failed_; }
    // Called at every scene load, after the old scene is gone (e.g. a profile checkpoint).
    void on_scene_loaded(std::function<void(int)> fn) { scene_hooks_.push_back(std::move(fn)); }

    // --- delayed calls that belong to no object (button presses that load a scene) ---
    void delayed_call(float delay, std::function<void()> fn, bool real_time = true,
                      bool survives_scene_load = true);

    // --- the frame ---
    void step_frame(float real_dt);
    void draw(DrawContext& ctx);
    // Ends the run at the end of the frame (the quit button).
    void request_quit() { quit_requested_ = true; }
    bool quit_requested() const { return quit_requested_; }

    Input& input() { return input_; }
    phys::World& physics() { return *physics_; }
    TweenManager& tweens() { return *tweens_; }
    Report& report() { return *report_; }

    Camera* main_camera() const;
    Vec2 screen_size() const { return screen_size_; }
    void set_screen_size(Vec2 px) { screen_size_ = px; }

    // Called after each frame's logic (the preference store flushes here).
    void on_end_of_frame(std::function<void()> fn) { end_hooks_.push_back(std::move(fn)); }

    // --- engine internals used by components ---
    void register_renderer(Renderer2D* r);
    void unregister_renderer(Renderer2D* r);
    void register_collider(Collider2D* c);
    void unregister_collider(Collider2D* c);
    void register_body(Rigidbody2D* b);
    void unregister_body(Rigidbody2D* b);
    void register_camera(Camera* c);
    void unregister_camera(Camera* c);
    void on_tag_changed(GameObject& obj, const std::string& old_tag);
    void on_component_added(Component& c);
    void activate_components(GameObject& obj);
    void deactivate_components(GameObject& obj);
    void enable_component(Component& c);
    void disable_component(Component& c);

    RoutineId start_routine(Component& owner, Routine routine);
    void stop_routine(Component& owner, RoutineId id);
    void stop_routines(Component& owner);
    void stop_routines_of(GameObject& obj);
    void add_invoke(Component& owner, std::string_view name, float delay, float interval,
                    std::function<void()> fn);
    void cancel_invoke(Component& owner, std::string_view name, bool all);
    bool is_invoking(const Component& owner, std::string_view name) const;
    bool building_scene() const { return building_; }

private:
    struct RoutineSlot {
        RoutineId id;
        Component* owner;
        uint32_t owner_slot, owner_gen;
        Routine::Handle handle;
        bool dead;
    };
    struct InvokeSlot {
        Component* owner;  // null for world delayed calls
        uint32_t owner_slot, owner_gen;
        std::string name;
        double due;
        double interval;  // < 0: once
        bool real_time;
        bool survives_load;
        bool dead;
        std::function<void()> fn;
    };

    GameObject& adopt(std::unique_ptr<GameObject> obj, Transform* parent, bool is_template);
    void place_in_scene(GameObject& obj);
    void wake(GameObject& obj);
    void queue_start(Component& c);
    void run_pending_starts();
    void fixed_step();
    void sync_bodies_in();
    void sync_bodies_out();
    void dispatch_contacts();
    void run_updates();
    void run_routines();
    void purge_dead_routines();
    void run_invokes();
    void check_visibility();
    void run_destruction();
    void destroy_now(GameObject& obj);
    void collect_subtree(GameObject& obj, std::vector<GameObject*>& out);
    void compact();
    void replace_scene(int index);
    void clear_scene(bool keep_persistent);
    bool owner_alive(const Component* c, uint32_t slot, uint32_t gen) const;
    void tag_index_add(GameObject& obj);
    void tag_index_remove(GameObject& obj, const std::string& tag);

    const uint64_t id_;
    TimeState time_;
    Input input_;
    std::unique_ptr<Report> report_;
    SceneList scenes_;
    std::unique_ptr<phys::World> physics_;
    std::unique_ptr<TweenManager> tweens_;

    std::vector<std::unique_ptr<GameObject>> objects_;  // creation order; null after destruction
    std::vector<Component*> live_;                      // components in creation order
    std::vector<Component*> pending_start_;
    std::vector<GameObject*> destroy_queue_;
    std::vector<GameObject*> delayed_destroy_;
    std::vector<RoutineSlot> routines_;
    std::vector<InvokeSlot> invokes_;
    std::vector<Renderer2D*> renderers_;
    std::vector<Collider2D*> colliders_;
    std::vector<Rigidbody2D*> bodies_;
    std::vector<Camera*> cameras_;
    struct StringHash {
        using is_transparent = void;
        size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
    };
    std::unordered_map<std::string, std::vector<GameObject*>, StringHash, std::equal_to<>> tags_;
    std::vector<std::function<void()>> end_hooks_;
    std::vector<std::function<void(int)>> scene_hooks_;

    uint64_t next_creation_id_ = 1;
    RoutineId next_routine_id_ = 1;
    RoutineId running_routine_ = 0;
    int scene_index_ = -1;
    int pending_scene_ = -1;
    std::string scene_name_;
    Vec2 screen_size_{1280, 720};
    bool building_ = false;
    bool in_destruction_ = false;
    bool scene_load_failed_ = false;
    bool quit_requested_ = false;
    bool has_dead_objects_ = false;
    bool has_dead_components_ = false;
};

template <class T>
T* World::find_object_of_type(bool include_inactive) const {
    for (auto& o : objects_) {
        if (!o || o->is_template_ || (!include_inactive && !o->active_in_hierarchy_)) continue;
        if (auto* t = o->get_component<T>()) return t;
    }
    return nullptr;
}

// Shorthands for components, on the current world.
GameObject& instantiate(const GameObject& original, Vec3 position, Quat rotation,
                        Transform* parent = nullptr);
void destroy(GameObject& obj, float delay = 0);
void destroy(GameObject* obj, float delay = 0);
GameObject* find_with_tag(std::string_view tag);
std::vector<GameObject*> find_all_with_tag(std::string_view tag);

}  // namespace eng
