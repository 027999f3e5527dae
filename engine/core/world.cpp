/*
 * Owns the game objects and moves them forward one frame at a time: step_frame runs starts, fixed
 * physics steps, updates, routines, tweens, delayed calls and destruction, then a pending scene
 * change. Objects come in through create, instantiate or a scene's build function; waking them
 * runs awake and on_enable and queues their start. destroy() only marks an object: destroy_now
 * later runs its hooks and compact frees it, so raw pointers held in the lists outlive the hooks.
 * Hooks may grow those lists, which is why many loops go by index up to a size taken beforehand.
 */
#include "engine/core/world.h"

#include <algorithm>
#include <cassert>

#include "engine/base/log.h"
#include "engine/core/camera.h"
#include "engine/core/physics2d.h"
#include "engine/core/renderer2d.h"
#include "engine/core/report.h"
#include "engine/core/tween.h"
#include "engine/physics/physics_world.h"

namespace eng {

namespace detail {
// Hands out a registry slot and generation before the object that will fill it exists.
// instantiate() needs them early to know where each copy will live.
void reserve_slot(uint32_t& slot, uint32_t& gen);
void release_reserved_slot(uint32_t slot);
}  // namespace detail

namespace {
// The world constructed or stepped last. Components and the free functions below reach their world
// through it.
World* g_current = nullptr;
uint64_t g_next_world_id = 1;
}

// The new world becomes current at once, before its first frame, so code that sets it up can
// already use World::current().
World::World()
    : id_(g_next_world_id++),
      report_(std::make_unique<Report>()),
      physics_(std::make_unique<phys::World>(Vec2{0, -9.81f})),
      tweens_(std::make_unique<TweenManager>()) {
    g_current = this;
}

World::~World() {
    building_ = true;  // no hooks run while tearing down
    // Destroying a coroutine frame runs the destructors of its local variables, which may refer to
    // objects; that is why the frames go before the objects do.
    for (auto& r : routines_)
        if (r.handle) r.handle.destroy();
    routines_.clear();
    invokes_.clear();
    tweens_->clear_scene();
    // Children before parents keeps component destructors free of dangling parents.
    for (auto it = objects_.rbegin(); it != objects_.rend(); ++it) it->reset();
    objects_.clear();
    // Another world may have become current in the meantime, and its pointer has to stay.
    if (g_current == this) g_current = nullptr;
}

// The assert vanishes when NDEBUG is defined, so a caller unsure whether a world exists must ask
// has_current() first.
World& World::current() {
    assert(g_current && "no world is running");
    return *g_current;
}
bool World::has_current() { return g_current != nullptr; }

// ---------------------------------------------------------------- objects

GameObject& World::adopt(std::unique_ptr<GameObject> obj, Transform* parent, bool is_template) {
    // The reference stays good after the unique_ptr is moved into objects_, since only the pointer
    // moves and not the object.
    GameObject& ref = *obj;
    // Ids only grow. Start order, tag lists and draw order use them to put older objects first.
    ref.creation_id_ = next_creation_id_++;
    // Being a template is inherited: a plain create() below a template makes another template
    // part, which stays out of the scene.
    ref.is_template_ = is_template || (parent && parent->game_object().is_template_);
    ref.in_world_ = true;
    if (parent) {
        ref.parent_ = &parent->game_object();
        // The parent's list holds a plain pointer; ownership lies with objects_ alone.
        ref.parent_->children_.push_back(&ref);
    }
    objects_.push_back(std::move(obj));
    return ref;
}

GameObject& World::create(std::string name, Transform* parent) {
    GameObject& obj = adopt(std::make_unique<GameObject>(std::move(name)), parent, false);
    place_in_scene(obj);
    // While a scene is being built nothing is woken here; replace_scene() does it once all objects
    // exist.
    if (!building_ && obj.active_in_hierarchy_) wake(obj);
    return obj;
}

// A template skips place_in_scene(), so it is in neither the tag index nor the live list and gets
// no hooks. It serves as an original for instantiate().
GameObject& World::create_template(std::string name, Transform* parent) {
    GameObject& obj = adopt(std::make_unique<GameObject>(std::move(name)), parent, true);
    obj.active_in_hierarchy_ = false;
    return obj;
}

// Works out the active state from the parent's, so a parent has to be placed before its children.
// An active object below an inactive parent comes out inactive.
void World::place_in_scene(GameObject& obj) {
    if (obj.is_template_) return;
    bool parent_active = !obj.parent_ || obj.parent_->active_in_hierarchy_;
    obj.active_in_hierarchy_ = obj.active_self_ && parent_active;
    tag_index_add(obj);
    for (auto& c : obj.components_) on_component_added(*c);
}

// Lists a parent before its children. Callers walk this copy, so hooks that add or remove children
// do not disturb the walk.
void World::collect_subtree(GameObject& obj, std::vector<GameObject*>& out) {
    out.push_back(&obj);
    for (GameObject* ch : obj.children_) collect_subtree(*ch, out);
}

GameObject& World::instantiate(const GameObject& original, Vec3 position, Quat rotation,
                               Transform* parent) {
    // Reserve slots for every object and component of the clone, so references inside the
    // original point at the matching parts of the copy.
    std::vector<GameObject*> src;
    collect_subtree(const_cast<GameObject&>(original), src);
    detail::CloneMap map;
    // Each entry holds the original's slot, then the slot and generation reserved for its copy.
    std::vector<std::pair<uint32_t, std::pair<uint32_t, uint32_t>>> entries;
    for (GameObject* o : src) {
        uint32_t s, g;
        detail::reserve_slot(s, g);
        entries.push_back({o->slot(), {s, g}});
        for (auto& c : o->components_) {
            detail::reserve_slot(s, g);
            entries.push_back({c->slot(), {s, g}});
        }
    }
    // Sorting by the original's slot leaves the three parallel arrays of the map in ascending
    // from_slot order. An object in slot 7 with a component in slot 3 is entered as 7, 3 and
    // stored as 3, 7.
    std::sort(entries.begin(), entries.end());
    for (auto& e : entries) {
        map.from_slot.push_back(e.first);
        map.to_slot.push_back(e.second.first);
        map.to_gen.push_back(e.second.second);
    }
    // The map is global because the copying happens inside copy constructors and cloners, which
    // take no extra argument. The earlier map is put back afterwards, so one copy operation inside
    // another does not lose it.
    const detail::CloneMap* saved = detail::g_clone_map;
    detail::g_clone_map = &map;

    std::vector<GameObject*> made;
    made.reserve(src.size());
    for (GameObject* o : src) {
        auto copy = std::make_unique<GameObject>(*o);
        GameObject* parent_copy = nullptr;
        // Parents come first in src, so the parent's copy has already been made and sits at the
        // same index. For root, arm, hand, the hand finds arm at index 1 and takes made[1]. The
        // root is excluded because its own parent is not in the list.
        if (o != &original) {
            auto it = std::find(src.begin(), src.end(), o->parent_);
            parent_copy = made[size_t(it - src.begin())];
        }
        GameObject& obj = adopt(std::move(copy), parent_copy ? &parent_copy->transform_ : parent,
                                false);
        // Undoes what adopt() may have inherited: a clone is live even when it is put below a
        // template.
        obj.is_template_ = false;
        for (auto& c : o->components_) {
            // The stored cloner knows the concrete component type, which is not known here. It is
            // handed on so that the clone can be cloned in turn.
            auto cc = c->cloner_(*c);
            cc->cloner_ = c->cloner_;
            cc->owner_ = &obj;
            obj.components_.push_back(std::move(cc));
        }
        made.push_back(&obj);
    }
    detail::g_clone_map = saved;

    GameObject& root = *made.front();
    // The pose is set before anything wakes, so awake() already sees the clone where it belongs.
    root.transform_.set_position(position);
    root.transform_.set_rotation(rotation);
    // All parts are placed before the first one wakes, so an awake() that searches by tag finds
    // the whole clone.
    for (GameObject* o : made) place_in_scene(*o);
    if (!building_ && root.active_in_hierarchy_) wake(root);
    return root;
}

GameObject& World::instantiate(const GameObject& original, Transform* parent) {
    return instantiate(original, original.transform().position(), original.transform().rotation(),
                       parent);
}

void World::wake(GameObject& obj) { activate_components(obj); }

void World::activate_components(GameObject& obj) {
    // Awake then on-enable, object by object, parents first; objects destroyed meanwhile stop.
    std::vector<GameObject*> subtree;
    collect_subtree(obj, subtree);
    for (GameObject* o : subtree) {
        // Tested for each object in turn, because a hook of an earlier one may have deactivated or
        // destroyed this one.
        if (!o->active_in_hierarchy_ || o->destroy_now_) continue;
        // By index with the size read anew, since awake() may add components and make the vector
        // move its storage. The component itself stays where it is.
        for (size_t i = 0; i < o->components_.size(); ++i) {
            Component& c = *o->components_[i];
            if (!c.awoken_) {
                // Set before the call, so an activation triggered from inside awake() does not run
                // it a second time.
                c.awoken_ = true;
                c.awake();
                if (o->destroy_now_) {
                    // An object destroyed by its own awake() goes quietly: destroy_now() then
                    // skips on_disable and on_destroy for all its components.
                    o->silent_destroy_ = true;
                    break;
                }
            }
            // awake() may have disabled the component, deactivated the object or already caused
            // on_enable, so all three are looked at again.
            if (c.enabled_ && !c.enable_called_ && o->active_in_hierarchy_) {
                c.enable_called_ = true;
                c.on_enable();
                if (o->destroy_now_) break;
                queue_start(c);
            }
        }
    }
}

// Has to run while active_in_hierarchy_ still holds the old values: parts that were inactive
// already are skipped. Routines are stopped for good here and do not resume when the object comes
// back.
void World::deactivate_components(GameObject& obj) {
    std::vector<GameObject*> subtree;
    collect_subtree(obj, subtree);
    for (GameObject* o : subtree) {
        if (!o->active_in_hierarchy_) continue;
        for (auto& c : o->components_) {
            if (c->enable_called_) {
                c->enable_called_ = false;
                c->on_disable();
            }
        }
        stop_routines_of(*o);
    }
}

// The steps of activate_components() for a single component. On an inactive object nothing happens
// yet; awake and on_enable follow when the object is activated.
void World::enable_component(Component& c) {
    GameObject& o = *c.owner_;
    if (!o.active_in_hierarchy_ || o.destroy_now_) return;
    if (!c.awoken_) {
        c.awoken_ = true;
        c.awake();
        if (o.destroy_now_) {
            o.silent_destroy_ = true;
            return;
        }
    }
    if (!c.enable_called_ && c.enabled_) {
        c.enable_called_ = true;
        c.on_enable();
        queue_start(c);
    }
}

void World::disable_component(Component& c) {
    // enable_called_ pairs the hooks: on_disable runs only after an on_enable, and once for each.
    if (c.enable_called_) {
        c.enable_called_ = false;
        c.on_disable();
    }
}

void World::on_component_added(Component& c) {
    if (c.owner_->is_template_) return;
    // UINT32_MAX means not listed, so adding the same component twice has no effect. The stored
    // index lets destroy_now() clear the entry without a search.
    if (c.index_in_world_ == UINT32_MAX) {
        c.index_in_world_ = uint32_t(live_.size());
        live_.push_back(&c);
    }
}

void World::queue_start(Component& c) {
    // A component waits in the queue at most once and starts at most once in its life, however
    // often it is switched off and on.
    if (c.started_ || c.start_queued_) return;
    c.start_queued_ = true;
    pending_start_.push_back(&c);
}

void World::run_pending_starts() {
    // Starts may create or enable more components. Those land in the emptied queue and are run by
    // the next turn of this loop, in the same call.
    while (!pending_start_.empty()) {
        std::vector<Component*> batch;
        batch.swap(pending_start_);
        // Scene order, then creation order; components of one object in their order.
        std::stable_sort(batch.begin(), batch.end(), [](Component* a, Component* b) {
            return a->owner_->creation_id_ < b->owner_->creation_id_;
        });
        for (Component* c : batch) {
            // Cleared before the tests below, so a component passed over because it is disabled
            // can be queued again by its next enable.
            c->start_queued_ = false;
            if (c->started_ || !c->owner_ || c->owner_->destroy_now_) continue;
            if (!c->enabled_ || !c->owner_->active_in_hierarchy_) continue;  // starts when enabled
            c->started_ = true;
            c->start();
        }
    }
}

void World::destroy(GameObject& obj, float delay) {
    if (obj.is_template_ && !in_destruction_) {
        // Templates live with their scene; destroying one is allowed but immediate-at-end.
    }
    if (obj.destroy_now_) return;
    if (delay <= 0) {
        obj.destroy_now_ = true;
        destroy_queue_.push_back(&obj);
        return;
    }
    // Counted in game time, so a paused game also holds the countdown. With a deadline of 15, a
    // request at time 11 with delay 2 moves it to 13, while one with delay 8 asks for 19 and is
    // ignored.
    double deadline = time_.time + delay;
    if (obj.destroy_deadline_ >= 0) {
        if (deadline >= obj.destroy_deadline_) return;  // a later request never postpones
        obj.destroy_deadline_ = deadline;
        return;
    }
    obj.destroy_deadline_ = deadline;
    delayed_destroy_.push_back(&obj);
}

void World::dont_destroy_on_load(GameObject& obj) {
    GameObject* root = &obj;
    while (root->parent_) root = root->parent_;
    // The mark goes on the root, because clear_scene() looks only at objects without a parent and
    // takes everything below them along.
    root->keep_across_loads_ = true;
}

void World::tag_index_add(GameObject& obj) {
    auto& v = tags_[obj.tag_];
    // Each tag's list is kept in creation order. New objects have the highest id and are simply
    // appended; the search is for older objects that change their tag. Adding id 5 to 3, 9 gives
    // 3, 5, 9.
    if (v.empty() || v.back()->creation_id_ < obj.creation_id_) {
        v.push_back(&obj);
    } else {
        auto it = std::lower_bound(v.begin(), v.end(), &obj, [](GameObject* a, GameObject* b) {
            return a->creation_id_ < b->creation_id_;
        });
        v.insert(it, &obj);
    }
}

// The tag's entry stays in the map when its last object leaves, so a tag that is found may have an
// empty list.
void World::tag_index_remove(GameObject& obj, const std::string& tag) {
    auto it = tags_.find(tag);
    if (it == tags_.end()) return;
    auto& v = it->second;
    v.erase(std::remove(v.begin(), v.end(), &obj), v.end());
}

void World::on_tag_changed(GameObject& obj, const std::string& old_tag) {
    // Templates were never entered in the index, so a new tag on one must not bring it in.
    if (obj.is_template_) return;
    tag_index_remove(obj, old_tag);
    tag_index_add(obj);
}

// Returns the oldest active object with the tag. One marked for destruction is still found until
// destroy_now() takes it out of the index.
GameObject* World::find_with_tag(std::string_view tag) const {
    auto it = tags_.find(tag);
    if (it == tags_.end()) return nullptr;
    for (GameObject* o : it->second)
        if (o->active_in_hierarchy_) return o;
    return nullptr;
}

GameObject* World::find_with_tag_including_inactive(std::string_view tag) const {
    auto it = tags_.find(tag);
    return it == tags_.end() || it->second.empty() ? nullptr : it->second.front();
}

void World::find_all_with_tag(std::string_view tag, std::vector<GameObject*>& out) const {
    // Emptied even when the tag is unknown, so a reused vector does not keep the results of an
    // earlier search.
    out.clear();
    auto it = tags_.find(tag);
    if (it == tags_.end()) return;
    for (GameObject* o : it->second)
        if (o->active_in_hierarchy_) out.push_back(o);
}

std::vector<GameObject*> World::find_all_with_tag(std::string_view tag) const {
    std::vector<GameObject*> out;
    find_all_with_tag(tag, out);
    return out;
}

GameObject* World::find(std::string_view name, bool include_inactive) const {
    // A walk over all objects in creation order, so the cost grows with the scene. The null test
    // covers searches made while compact() is freeing objects and some entries are already reset.
    for (auto& o : objects_)
        if (o && !o->is_template_ && (include_inactive || o->active_in_hierarchy_) &&
            o->name_ == name)
            return o.get();
    return nullptr;
}

size_t World::object_count() const {
    size_t n = 0;
    for (auto& o : objects_)
        if (o && !o->is_template_) ++n;
    return n;
}

// ---------------------------------------------------------------- routines and delayed calls

bool World::owner_alive(const Component* c, uint32_t slot, uint32_t gen) const {
    // A call without an owner belongs to the world and counts as alive. Otherwise the registry is
    // asked without touching the component, which may be gone: a slot filled again has another
    // generation.
    if (!c) return true;
    const auto& e = detail::registry()[slot];
    return e.gen == gen && e.ptr == c;
}

// Runs the routine up to its first wait before returning. A result of 0 means that nothing was
// started.
RoutineId World::start_routine(Component& owner, Routine routine) {
    if (!routine.valid()) return 0;
    GameObject& obj = *owner.owner_;
    if (!obj.active_in_hierarchy_ || obj.destroy_now_) return 0;  // an inactive object runs none
    // From here on the coroutine frame belongs to routines_, and purge_dead_routines() destroys
    // it.
    Routine::Handle h = routine.release();
    RoutineId id = next_routine_id_++;
    routines_.push_back({id, &owner, owner.slot(), owner.generation(), h, false});
    // Saved and restored because a routine may itself start another one, after which the outer one
    // is running again.
    RoutineId saved = running_routine_;
    running_routine_ = id;
    h.resume();
    running_routine_ = saved;
    // The vector may have grown while the routine ran: find it again.
    for (auto it = routines_.rbegin(); it != routines_.rend(); ++it) {
        if (it->id != id) continue;
        // A routine without any wait is finished already. It is only marked here; the frame goes
        // with the next purge.
        if (h.promise().done) it->dead = true;
        break;
    }
    return id;
}

// Only marks the routine, since it may be stopping itself and its frame is then still in use. An
// id belonging to another component has no effect.
void World::stop_routine(Component& owner, RoutineId id) {
    for (auto& r : routines_)
        if (r.id == id && r.owner == &owner) r.dead = true;
}

void World::stop_routines(Component& owner) {
    for (auto& r : routines_)
        if (r.owner == &owner) r.dead = true;
}

void World::stop_routines_of(GameObject& obj) {
    for (auto& r : routines_)
        if (r.owner && r.owner->owner_ == &obj) r.dead = true;
}

// When a routine awaits another, the callers stay suspended and only the last one in the chain can
// go on, so that one's wait is checked and resumed.
static Routine::Handle innermost(Routine::Handle h) {
    while (h.promise().child) h = h.promise().child;
    return h;
}

void World::run_routines() {
    // Routines started during this pass have already run to their first wait and are looked at
    // from the next frame on.
    size_t n = routines_.size();
    bool any_dead = false;
    for (size_t i = 0; i < n; ++i) {
        RoutineSlot& r = routines_[i];
        if (r.dead) { any_dead = true; continue; }
        if (!owner_alive(r.owner, r.owner_slot, r.owner_gen) || r.owner->owner_->destroy_now_ ||
            !r.owner->owner_->active_in_hierarchy_) {
            r.dead = any_dead = true;
            continue;
        }
        Routine::Handle inner = innermost(r.handle);
        auto& p = inner.promise();
        // A routine that began its wait in this frame is not resumed in it, even for a wait of
        // zero seconds. One that waits from frame 41 continues in frame 42 at the earliest.
        if (time_.frame <= p.wait_frame) continue;
        bool ready = false;
        switch (p.wait) {
            case WaitKind::None:
            case WaitKind::NextFrame: ready = true; break;
            // The small tolerance keeps a rounding error in the summed time from costing a whole
            // extra frame.
            case WaitKind::GameSeconds: ready = time_.time + 1e-9 >= p.deadline; break;
            case WaitKind::RealSeconds: ready = time_.real_time + 1e-9 >= p.deadline; break;
            case WaitKind::Until: ready = !p.predicate || p.predicate(); break;
        }
        if (!ready) continue;
        // Cleared before resuming, because the resumed code writes its next wait into a promise.
        p.wait = WaitKind::None;
        p.predicate = nullptr;
        // Copied out because the resumed code may start routines and make the vector move, which
        // would leave r dangling. Afterwards the entry is reached by index again.
        Routine::Handle root = r.handle;
        RoutineId id = r.id;
        running_routine_ = id;
        inner.resume();
        running_routine_ = 0;
        if (root.promise().done) {
            routines_[i].dead = true;
            any_dead = true;
        }
    }
    if (any_dead) purge_dead_routines();
}

void World::purge_dead_routines() {
    for (auto& r : routines_)
        if (r.dead && r.handle) {
            // Frames are destroyed and their handles emptied first; only then are the entries
            // removed.
            r.handle.destroy();
            r.handle = {};
        }
    routines_.erase(std::remove_if(routines_.begin(), routines_.end(),
                                   [](const RoutineSlot& r) { return r.dead; }),
                    routines_.end());
}

// Suspending only notes in the promise what is waited for; run_routines() does the checking.
// Waiting 0.5 game seconds at time 12 sets the deadline to 12.5, which a paused game does not
// reach, while a wait in real seconds goes on.
void WaitAwaiter::await_suspend(Routine::Handle h) noexcept {
    World& w = World::current();
    auto& p = h.promise();
    p.wait = kind;
    p.wait_frame = w.frame();
    p.predicate = std::move(predicate);
    if (kind == WaitKind::GameSeconds) p.deadline = w.time() + amount;
    if (kind == WaitKind::RealSeconds) p.deadline = w.real_time() + amount;
}

// Links caller and awaited routine, the chain innermost() follows. Returning the child's handle
// makes the coroutine machinery resume it directly.
std::coroutine_handle<> Routine::await_suspend(Handle caller) noexcept {
    Handle child = h_;
    child.promise().parent = caller;
    caller.promise().child = child;
    return child;  // runs the awaited routine at once, up to its first wait
}

void World::add_invoke(Component& owner, std::string_view name, float delay, float interval,
                       std::function<void()> fn) {
    if (owner.owner_->destroy_now_) return;
    // The owner's slot and generation are stored with it, to tell later whether it still exists. A
    // negative interval means a single call; a repeat is held to at least 0.0001 seconds, and each
    // entry fires at most once per pass.
    InvokeSlot s{&owner, owner.slot(), owner.generation(), std::string(name),
                 time_.time + std::max(0.0f, delay), interval >= 0 ? std::max(interval, 1e-4f) : -1.0,
                 false, false, false, std::move(fn)};
    invokes_.push_back(std::move(s));
}

void World::delayed_call(float delay, std::function<void()> fn, bool real_time,
                         bool survives_scene_load) {
    // The due time is counted on the clock that run_invokes() will compare it with, game or real.
    // Without an owner, only the survives flag decides whether the call outlasts a scene change.
    double now = real_time ? time_.real_time : time_.time;
    invokes_.push_back({nullptr, 0, 0, {}, now + std::max(0.0f, delay), -1.0, real_time,
                        survives_scene_load, false, std::move(fn)});
}

void World::cancel_invoke(Component& owner, std::string_view name, bool all) {
    // Marked and not erased, because a call may cancel itself or others while run_invokes() is
    // walking the list.
    for (auto& s : invokes_)
        if (s.owner == &owner && (all || s.name == name)) s.dead = true;
}

bool World::is_invoking(const Component& owner, std::string_view name) const {
    for (auto& s : invokes_)
        if (!s.dead && s.owner == &owner && s.name == name) return true;
    return false;
}

void World::run_invokes() {
    size_t n = invokes_.size();
    bool any_dead = false;
    for (size_t i = 0; i < n; ++i) {
        InvokeSlot& s = invokes_[i];
        if (s.dead) { any_dead = true; continue; }
        // Unlike routines, delayed calls go on while their object is inactive; only destruction
        // ends them.
        if (s.owner && (!owner_alive(s.owner, s.owner_slot, s.owner_gen) ||
                        s.owner->owner_->destroy_now_)) {
            s.dead = any_dead = true;
            continue;
        }
        double now = s.real_time ? time_.real_time : time_.time;
        if (now + 1e-9 < s.due) continue;
        std::function<void()> fn;
        if (s.interval >= 0) {
            // Counted from the due time and not from now, so repeats do not drift: with interval
            // 0.5 and due 2.0, a call made at 2.01 is next due at 2.5. After a long frame the
            // missed calls are made up one per frame.
            s.due += s.interval;
            fn = s.fn;  // the list may grow while it runs
        } else {
            // Marked before it runs, so is_invoking() no longer counts it from inside the call.
            // The function is moved to a local, as the call may grow the list and move the entry.
            s.dead = any_dead = true;
            fn = std::move(s.fn);
        }
        if (fn) fn();
    }
    if (any_dead)
        invokes_.erase(std::remove_if(invokes_.begin(), invokes_.end(),
                                      [](const InvokeSlot& s) { return s.dead; }),
                       invokes_.end());
}

// ---------------------------------------------------------------- the frame

void World::step_frame(float real_dt) {
    g_current = this;
    input_.begin_frame();
    ++time_.frame;
    // Real time counts the full frame, while game time is held to kMaxDelta and then scaled. A
    // frame of 0.02 seconds at time scale 0.5 moves the game by 0.01.
    float dt = std::min(real_dt, Time::kMaxDelta);
    time_.real_delta = real_dt;
    time_.real_time += real_dt;
    time_.delta = dt * time_.time_scale;

    // Objects made since the last frame start here, so they take part in this frame's fixed steps
    // and updates.
    run_pending_starts();

    // Fixed steps as the accumulator allows; capped so a slow frame slows the game instead.
    time_.fixed_accumulator += time_.delta;
    int steps = 0;
    // The remainder carries over to later frames. If kFixedDelta were 0.02, an accumulated 0.05
    // would give two steps and leave 0.01.
    while (time_.fixed_accumulator + 1e-9 >= Time::kFixedDelta) {
        if (steps == Time::kMaxFixedStepsPerFrame) {
            // The backlog is dropped; kept, it would make the next frames slow as well.
            time_.fixed_accumulator = 0;
            break;
        }
        time_.fixed_accumulator -= Time::kFixedDelta;
        fixed_step();
        ++steps;
    }
    // Game time moves on after the fixed steps, so fixed_update() still reads the time of the
    // previous frame.
    time_.time += time_.delta;

    run_pending_starts();
    run_updates();
    run_routines();
    tweens_->update(time_.delta, time_.real_delta);
    run_invokes();
    check_visibility();
    run_destruction();
    // The scene changes after updates, routines and destruction are through, so none of those
    // loops is still walking the old objects. The request is cleared first, so a load_scene() made
    // while the new scene wakes is kept for the next frame.
    if (pending_scene_ >= 0) {
        int index = pending_scene_;
        pending_scene_ = -1;
        replace_scene(index);
    }
    for (auto& hook : end_hooks_) hook();
}

void World::fixed_step() {
    // While this is set, Time::delta_time() answers with the fixed step and not the frame's delta.
    time_.in_fixed_step = true;
    run_pending_starts();
    // Components added during the pass wait for the next step. An entry is null when its component
    // was destroyed and the list not yet compacted.
    size_t n = live_.size();
    for (size_t i = 0; i < n; ++i) {
        Component* c = live_[i];
        if (c && c->started_ && c->enable_called_ && !c->owner_->destroy_now_) c->fixed_update();
    }
    // Poses go into the physics before the step and results come back before contacts are handed
    // out, so trigger hooks see the objects where the step left them.
    sync_bodies_in();
    physics_->step(Time::kFixedDelta);
    time_.fixed_time += Time::kFixedDelta;
    sync_bodies_out();
    dispatch_contacts();
    time_.in_fixed_step = false;
}

void World::run_updates() {
    // A component created during this pass has had its awake, but its start comes with the next
    // frame, and so does its first update.
    size_t n = live_.size();
    for (size_t i = 0; i < n; ++i) {
        Component* c = live_[i];
        if (c && c->started_ && c->enable_called_ && !c->owner_->destroy_now_) c->update();
    }
}

void World::sync_bodies_in() {
    for (Rigidbody2D* b : bodies_) b->push_to_physics();
    for (Collider2D* c : colliders_) c->push_pose();
}

void World::sync_bodies_out() {
    for (Rigidbody2D* b : bodies_) b->pull_from_physics();
}

void World::dispatch_contacts() {
    for (const phys::Pair& pair : physics_->entered()) {
        Collider2D* a = Collider2D::from_user(physics_->collider_user(pair.a));
        Collider2D* b = Collider2D::from_user(physics_->collider_user(pair.b));
        if (!a || !b) continue;
        // A pair with an object already on its way out is not delivered at all; within a pair
        // both sides hear the touch, unless the side about to hear it has been destroyed by then
        // (a building that falls to a missile still lets the missile explode).
        if (a->game_object().destroy_now_ || b->game_object().destroy_now_) continue;
        auto deliver = [](Collider2D& self, Collider2D& other) {
            GameObject& obj = self.game_object();
            // The size and the destroy mark are read on every turn: a hook may add components, and
            // once it destroys its own object the remaining components hear nothing.
            for (size_t i = 0; i < obj.components_.size() && !obj.destroy_now_; ++i) {
                Component* c = obj.components_[i].get();
                if (c->enable_called_) c->on_trigger_enter(other);
            }
        };
        deliver(*a, *b);
        deliver(*b, *a);
    }
}

void World::check_visibility() {
    Camera* cam = main_camera();
    // Without a camera nothing is judged visible or invisible, and the flags stay as they were.
    if (!cam) return;
    Rect view = cam->view_rect();
    size_t n = renderers_.size();
    for (size_t i = 0; i < n; ++i) {
        Renderer2D* r = renderers_[i];
        if (!r || r->screen_space || !r->enable_called_ || r->game_object().destroy_now_) continue;
        Rect b;
        bool visible = r->world_bounds(b) && view.overlaps(b);
        if (visible) {
            r->seen_ = true;
            r->visible_ = true;
        } else if (r->visible_) {
            // The hook marks the change from visible to not visible. A renderer that has not been
            // in view gets no call, and one that stays outside gets no second one.
            r->visible_ = false;
            GameObject& obj = r->game_object();
            for (size_t k = 0; k < obj.components_.size() && !obj.destroy_now_; ++k) {
                Component* c = obj.components_[k].get();
                if (c->enable_called_) c->on_became_invisible();
            }
        }
    }
}

void World::run_destruction() {
    for (size_t i = 0; i < delayed_destroy_.size();) {
        GameObject* o = delayed_destroy_[i];
        if (o->destroy_now_) {
            // The last entry fills the gap, so i stays put to look at it next.
            delayed_destroy_[i] = delayed_destroy_.back();
            delayed_destroy_.pop_back();
        } else if (time_.time + 1e-9 >= o->destroy_deadline_) {
            o->destroy_now_ = true;
            // A delayed object joins the same queue as the immediate ones and is gone by the end
            // of this frame.
            destroy_queue_.push_back(o);
            delayed_destroy_[i] = delayed_destroy_.back();
            delayed_destroy_.pop_back();
        } else {
            ++i;
        }
    }
    if (destroy_queue_.empty()) return;
    in_destruction_ = true;
    // on_destroy hooks may request more destruction: keep going until the queue is empty.
    while (!destroy_queue_.empty()) {
        // The batch is swapped out, so requests made by hooks go into an empty queue and not into
        // the vector being walked.
        std::vector<GameObject*> batch;
        batch.swap(destroy_queue_);
        for (GameObject* o : batch) destroy_now(*o);
    }
    in_destruction_ = false;
    compact();
}

void World::destroy_now(GameObject& obj) {
    // A child and its parent may both be queued; when the parent has taken the child along, the
    // child's own turn ends here.
    if (!obj.in_world_) return;
    std::vector<GameObject*> subtree;
    collect_subtree(obj, subtree);
    for (GameObject* o : subtree) {
        // Children are marked too, so a destroy() on them from a hook does nothing and the other
        // loops pass them by.
        o->destroy_now_ = true;
        if (o->silent_destroy_) continue;
        for (auto& c : o->components_) {
            if (c->enable_called_) {
                c->enable_called_ = false;
                c->on_disable();
            }
        }
    }
    // A second walk, so the whole subtree is disabled before the first on_destroy runs.
    for (GameObject* o : subtree) {
        // on_destroy goes only to components that had their awake, as the counterpart of it.
        if (!o->silent_destroy_)
            for (auto& c : o->components_)
                if (c->awoken_) c->on_destroy();
        stop_routines_of(*o);
        for (auto& s : invokes_)
            if (s.owner && s.owner->owner_ == o) s.dead = true;
    }
    // Only the top object is cut from its parent; links inside the subtree stay until everything
    // in it is freed.
    if (GameObject* p = obj.parent_) {
        auto& v = p->children_;
        v.erase(std::remove(v.begin(), v.end(), &obj), v.end());
        obj.parent_ = nullptr;
    }
    for (GameObject* o : subtree) {
        o->in_world_ = false;
        if (!o->is_template_) tag_index_remove(*o, o->tag_);
        for (auto& c : o->components_) {
            // The entry is emptied and not erased: a pass over live_ keeps its place, and the
            // indices stored in other components stay right until compact().
            if (c->index_in_world_ != UINT32_MAX) live_[c->index_in_world_] = nullptr;
            c->index_in_world_ = UINT32_MAX;
        }
    }
    has_dead_objects_ = true;
}

void World::compact() {
    // Routine frames go first: they may hold handles into the objects about to be freed.
    purge_dead_routines();
    invokes_.erase(std::remove_if(invokes_.begin(), invokes_.end(),
                                  [](const InvokeSlot& s) { return s.dead; }),
                   invokes_.end());
    // Has to come before the objects are freed, because the test reads each component's owner.
    pending_start_.erase(std::remove_if(pending_start_.begin(), pending_start_.end(),
                                        [](Component* c) { return c->owner_->destroy_now_; }),
                         pending_start_.end());
    delayed_destroy_.erase(std::remove_if(delayed_destroy_.begin(), delayed_destroy_.end(),
                                          [](GameObject* o) { return !o->in_world_; }),
                           delayed_destroy_.end());
    // Free children before parents (subtrees were listed parent-first in creation order).
    for (auto it = objects_.rbegin(); it != objects_.rend(); ++it)
        if (*it && !(*it)->in_world_) it->reset();
    objects_.erase(std::remove(objects_.begin(), objects_.end(), nullptr), objects_.end());
    // Closes the gaps in live_ and renumbers: from a, null, b the list becomes a, b, and b's
    // stored index goes from 2 to 1.
    size_t k = 0;
    for (Component* c : live_)
        if (c) {
            c->index_in_world_ = uint32_t(k);
            live_[k++] = c;
        }
    live_.resize(k);
    has_dead_objects_ = false;
}

// ---------------------------------------------------------------- scenes

void World::load_scene(int index) {
    // An unknown index is logged and flagged, and the current scene runs on.
    if (!scenes_.find(index)) {
        log::error("Scene " + std::to_string(index) + " is not in the scene list");
        scene_load_failed_ = true;
        return;
    }
    // Only noted here and carried out at the end of the frame. Of several requests in one frame,
    // the last one counts.
    pending_scene_ = index;
}

// Replaces the scene before returning: objects of the old scene are freed by then, and pointers to
// them are dead. load_scene() waits for the end of the frame instead.
bool World::load_scene_now(int index) {
    if (!scenes_.find(index)) {
        log::error("Scene " + std::to_string(index) + " is not in the scene list");
        scene_load_failed_ = true;
        return false;
    }
    replace_scene(index);
    return true;
}

void World::clear_scene(bool keep_persistent) {
    for (auto& o : objects_) {
        // Only roots are queued, since destroy_now() takes everything below them along. Objects
        // already marked are in the queue and are not added twice.
        if (!o || !o->in_world_ || o->parent_) continue;
        if (keep_persistent && o->keep_across_loads_) continue;
        if (!o->destroy_now_) {
            o->destroy_now_ = true;
            destroy_queue_.push_back(o.get());
        }
    }
    in_destruction_ = true;
    while (!destroy_queue_.empty()) {
        std::vector<GameObject*> batch;
        batch.swap(destroy_queue_);
        for (GameObject* o : batch) destroy_now(*o);
    }
    in_destruction_ = false;
    // Calls with an owner live and die with it, so only those without one are decided here.
    for (auto& s : invokes_)
        if (!s.owner && !s.survives_load) s.dead = true;
    compact();
    tweens_->clear_scene();
}

void World::replace_scene(int index) {
    const SceneInfo* info = scenes_.find(index);
    if (!info) return;
    clear_scene(true);
    // The hooks run between the scenes: the old objects are gone, and scene_index_ and scene_name_
    // still hold the old values while the new index comes as the argument.
    for (auto& hook : scene_hooks_) hook(index);
    scene_index_ = index;
    scene_name_ = info->name;
    // Objects kept from earlier scenes lie before this position. They are awake already and must
    // not be gathered below.
    size_t first = objects_.size();
    // Holds back waking during the build, so the first awake() finds the complete scene.
    building_ = true;
    info->build(*this);
    building_ = false;
    // Wake the new scene's objects in scene order, as a loaded scene file would.
    std::vector<GameObject*> roots;
    // The roots are gathered before any is woken, as an awake() may add objects to objects_ and
    // move its storage.
    for (size_t i = first; i < objects_.size(); ++i) {
        GameObject* o = objects_[i].get();
        if (o && !o->is_template_ && !o->parent_) roots.push_back(o);
    }
    for (GameObject* o : roots)
        if (o->in_world_ && o->active_in_hierarchy_) activate_components(*o);
}

void World::draw(DrawContext& ctx) {
    // Without a camera only screen-space canvases show.
    Camera* cam = main_camera();
    // An empty view without a camera; the world renderers are then left out below as well.
    ctx.view = cam ? cam->view_rect() : Rect{0, 0, 0, 0};
    std::vector<Renderer2D*> world, screen;
    world.reserve(renderers_.size());
    for (Renderer2D* r : renderers_) {
        if (!r->enable_called_ || r->game_object().destroy_now_) continue;
        if (r->screen_space) {
            // Screen-space renderers skip the view test and are drawn after all world ones, so
            // they lie on top whatever their layer.
            screen.push_back(r);
            continue;
        }
        Rect b;
        if (cam && r->world_bounds(b) && ctx.view.overlaps(b)) world.push_back(r);
    }
    // What sorts later is drawn later and covers the rest. The layer outweighs the order: layer 0
    // with order 5 lies below layer 1 with order 0. On a tie the newer object is on top.
    auto order = [](Renderer2D* a, Renderer2D* b) {
        if (a->sorting_layer != b->sorting_layer) return a->sorting_layer < b->sorting_layer;
        if (a->sorting_order != b->sorting_order) return a->sorting_order < b->sorting_order;
        return a->game_object().creation_id() < b->game_object().creation_id();
    };
    std::stable_sort(world.begin(), world.end(), order);
    std::stable_sort(screen.begin(), screen.end(), order);
    for (Renderer2D* r : world) r->draw(ctx);
    for (Renderer2D* r : screen) r->draw(ctx);
}

// ---------------------------------------------------------------- registries

template <class T>
static void erase_value(std::vector<T*>& v, T* p) {
    // Removes by value and keeps the order of the rest, which main_camera() relies on when it
    // takes the first camera.
    v.erase(std::remove(v.begin(), v.end(), p), v.end());
}

void World::register_renderer(Renderer2D* r) { renderers_.push_back(r); }
void World::unregister_renderer(Renderer2D* r) { erase_value(renderers_, r); }
void World::register_collider(Collider2D* c) { colliders_.push_back(c); }
void World::unregister_collider(Collider2D* c) { erase_value(colliders_, c); }
void World::register_body(Rigidbody2D* b) { bodies_.push_back(b); }
void World::unregister_body(Rigidbody2D* b) { erase_value(bodies_, b); }
void World::register_camera(Camera* c) { cameras_.push_back(c); }
void World::unregister_camera(Camera* c) { erase_value(cameras_, c); }

// The first active camera tagged "MainCamera" wins; without one, the active camera registered
// first is used. Null when none is active, which draw() and check_visibility() allow for.
Camera* World::main_camera() const {
    Camera* first = nullptr;
    for (Camera* c : cameras_) {
        if (!c->is_active_and_enabled()) continue;
        if (c->game_object().compare_tag("MainCamera")) return c;
        if (!first) first = c;
    }
    return first;
}

// ---------------------------------------------------------------- shorthands

GameObject& instantiate(const GameObject& original, Vec3 position, Quat rotation,
                        Transform* parent) {
    return World::current().instantiate(original, position, rotation, parent);
}
void destroy(GameObject& obj, float delay) { World::current().destroy(obj, delay); }
void destroy(GameObject* obj, float delay) { World::current().destroy(obj, delay); }
GameObject* find_with_tag(std::string_view tag) { return World::current().find_with_tag(tag); }
std::vector<GameObject*> find_all_with_tag(std::string_view tag) {
    return World::current().find_all_with_tag(tag);
}

// ---------------------------------------------------------------- Time

double Time::time() { return World::current().time_state().time; }
double Time::real_time() { return World::current().time_state().real_time; }
float Time::delta_time() {
    const TimeState& t = World::current().time_state();
    // In a fixed step the answer is the full fixed delta at any positive time scale and 0 when
    // paused: slow motion makes the steps rarer, not shorter.
    return t.in_fixed_step ? kFixedDelta * (t.time_scale > 0 ? 1.0f : 0.0f) : t.delta;
}
float Time::unscaled_delta_time() { return World::current().time_state().real_delta; }
float Time::time_scale() { return World::current().time_state().time_scale; }
void Time::set_time_scale(float scale) {
    // Negative scales become 0, so game time cannot run backwards. The delta of the running frame
    // is already worked out; the new scale shows in it from the next frame.
    World::current().time_state().time_scale = scale < 0 ? 0 : scale;
}
uint64_t Time::frame_count() { return World::current().time_state().frame; }

}  // namespace eng
