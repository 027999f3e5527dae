/*
 * Runs timed changes of positions, rotations, scales, colours and callback-driven values on the
 * current world. The tween functions go through TweenAccess::make(), which stores an Item and
 * gives out a handle of slot and generation. update() calls step(), which waits out the delay,
 * resolves the end values once in start(), then writes through apply() until finish() ends the
 * tween. User callbacks may add or end tweens in the middle of this, so the code holds an index
 * and fetches the item again after a callback. Ended items are only marked dead; compact() removes
 * them at the end of the outermost update.
 */
#include "engine/core/tween.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/base/random.h"
#include "engine/core/game_object.h"
#include "engine/core/sprite_renderer.h"
#include "engine/core/world.h"

namespace eng {

namespace {

// Generations come from one counter for every manager, so a handle from an earlier world never
// matches a tween of the current one.
uint32_t g_last_gen = 0;
// Skips 0 when the counter wraps, because a generation of 0 marks a freed slot and find() refuses
// it.
uint32_t next_gen() {
    if (++g_last_gen == 0) ++g_last_gen;
    return g_last_gen;
}

// Float frame steps summed over a duration land a hair short of it.
constexpr double kTimeEps = 1e-6;

// Decides how an item is read, resolved, blended and written. Kinds without a case of their own in
// start(), apply() and advance() are blended as four plain floats.
enum class Prop : uint8_t {
    Position,
    LocalPosition,
    // Both turn about a local axis: a is the start rotation, b the axis (xyz) and degrees (w).
    // A shortest-way rotation finds its axis when it starts.
    RotateQuat,
    RotateAxisAdd,
    RotateEuler,  // a, b: start and end Euler angles
    Scale,
    Color,
    Alpha,
    MaterialFloat,
    Value,
    Shake,  // a: start local position; arg: strength
};

Quat load_quat(const float* v) { return {v[0], v[1], v[2], v[3]}; }
void store_quat(float* v, Quat q) {
    v[0] = q.x;
    v[1] = q.y;
    v[2] = q.z;
    v[3] = q.w;
}
void store_vec(float* v, Vec3 p) {
    v[0] = p.x;
    v[1] = p.y;
    v[2] = p.z;
    v[3] = 0;
}
void store_color(float* v, Color c) {
    v[0] = c.r;
    v[1] = c.g;
    v[2] = c.b;
    v[3] = c.a;
}

// A turn of degrees about a unit axis (no normalising: the axis is stored normalised).
Quat turn_about(const float* axis, float degrees) {
    // A quaternion holds the half angle: 90 degrees gives h = 45 degrees, so sn and cs are both
    // about 0.7071.
    float h = degrees * (kDeg2Rad * 0.5f);
    float sn = std::sin(h), cs = std::cos(h);
    return {axis[0] * sn, axis[1] * sn, axis[2] * sn, cs};
}

// Quat::euler without normalising each factor: a numeric Euler tween writes one every frame.
Quat euler_quat(const float* e) {
    float hx = e[0] * (kDeg2Rad * 0.5f), hy = e[1] * (kDeg2Rad * 0.5f),
          hz = e[2] * (kDeg2Rad * 0.5f);
    Quat qx{std::sin(hx), 0, 0, std::cos(hx)}, qy{0, std::sin(hy), 0, std::cos(hy)},
        qz{0, 0, std::sin(hz), std::cos(hz)};
    return qy * qx * qz;
}

void store_turn(float* b, Vec3 axis, float degrees) {
    b[0] = axis.x;
    b[1] = axis.y;
    b[2] = axis.z;
    b[3] = degrees;
}

}  // namespace

// ---------------------------------------------------------------- easing

float ease_at(Ease ease, float t) {
    // Written as a negation so that NaN also lands on 0. These two returns make the ends exact,
    // which the sine and elastic curves could miss by a little.
    if (!(t > 0)) return 0;
    if (t >= 1) return 1;
    constexpr float kBack = 1.70158f;
    switch (ease) {
        case Ease::Linear: return t;
        case Ease::InQuad: return t * t;
        case Ease::OutQuad: return t * (2 - t);
        case Ease::InOutQuad: {
            float u = 1 - t;
            return t < 0.5f ? 2 * t * t : 1 - 2 * u * u;
        }
        case Ease::InCubic: return t * t * t;
        case Ease::OutCubic: {
            float u = 1 - t;
            return 1 - u * u * u;
        }
        case Ease::InOutCubic: {
            float u = 1 - t;
            return t < 0.5f ? 4 * t * t * t : 1 - 4 * u * u * u;
        }
        case Ease::InSine: return 1 - std::cos(t * kPi * 0.5f);
        case Ease::OutSine: return std::sin(t * kPi * 0.5f);
        case Ease::InOutSine: return 0.5f * (1 - std::cos(t * kPi));
        // Four parabolas that meet at 1, the later ones shifted to their own low point: t = 0.5
        // falls in the second, becomes about -0.0455 and gives 0.0156 + 0.75 = 0.7656.
        case Ease::OutBounce: {
            constexpr float n = 7.5625f, d = 2.75f;
            if (t < 1 / d) return n * t * t;
            if (t < 2 / d) {
                t -= 1.5f / d;
                return n * t * t + 0.75f;
            }
            if (t < 2.5f / d) {
                t -= 2.25f / d;
                return n * t * t + 0.9375f;
            }
            t -= 2.625f / d;
            return n * t * t + 0.984375f;
        }
        // Passes the target before settling: t = 0.5 gives about 1.088. InBack is its mirror and
        // dips to about -0.088 there, so users of the result must accept fractions outside 0..1.
        case Ease::OutBack: {
            float u = t - 1;
            return 1 + (kBack + 1) * u * u * u + kBack * u * u;
        }
        case Ease::InBack: return (kBack + 1) * t * t * t - kBack * t * t;
        case Ease::OutElastic:
            return std::exp2(-10 * t) * std::sin((t * 10 - 0.75f) * (2 * kPi / 3)) + 1;
    }
    return t;
}

// ---------------------------------------------------------------- storage

namespace detail {
// Parts that only some tweens need, held on the heap. The address survives a move of the item, so
// a callback stored here can run while items_ grows.
struct TweenExtra {
    std::function<void()> on_complete, on_update;
    std::function<void(float*)> get;  // value tweens
    std::function<void(const float*)> set;
    std::string name;         // material float
    std::vector<Vec3> points;  // shake offsets, zero at both ends
    int vibrato = 10;
    float randomness = 90;
    bool fade_out = true;
    bool snapping = false;
};
}  // namespace detail
using detail::TweenExtra;

// One tween's whole state. Items live in the items_ vector and move when it grows or is compacted,
// so a reference lasts only until the next push() or compact(); slots_ leads from a handle to the
// present index.
struct TweenManager::Item {
    Ref<Object> target;
    Ref<GameObject> owner;  // whose destruction ends the tween, when the target is a component
    double elapsed = 0;     // in the current play
    float duration = 0;
    float delay = 0;
    int32_t loops = 1;  // plays in total; -1 endless
    int32_t loop = 0;   // the current play
    uint32_t slot = 0, gen = 0;
    Prop prop = Prop::Position;
    Ease ease = kDefaultEase;
    LoopType loop_type = LoopType::Restart;
    uint8_t mask = 7;  // position axes written (x, y, z bits)
    bool dead = false;
    bool started = false;
    bool relative = false;
    bool real_time = false;
    bool from = false;
    bool owner_is_target = false;
    bool has_owner = false;
    float a[4]{}, b[4]{};  // resolved at start
    float arg[4]{};        // as given
    std::unique_ptr<TweenExtra> extra;

    TweenExtra& ex() {
        if (!extra) extra = std::make_unique<TweenExtra>();
        return *extra;
    }
};

namespace {

using Item = TweenManager::Item;

// The target while the tween may still touch it: present, and its object not being destroyed.
Object* live_target(const Item& it) {
    Object* t = it.target.get();
    if (!t) return nullptr;
    // A GameObject target answers for itself; a component is dropped as soon as its object is gone
    // or asked to be destroyed, even if the component still exists. Other targets only have to
    // exist.
    if (it.owner_is_target) return static_cast<GameObject*>(t)->destroy_requested() ? nullptr : t;
    if (it.has_owner) {
        GameObject* g = it.owner.get();
        if (!g || g->destroy_requested()) return nullptr;
    }
    return t;
}

// Unchecked casts: they rely on the tween functions having paired the kind with the right target,
// transform kinds with a GameObject and sprite kinds with a SpriteRenderer.
Transform& transform_of(Object* t) { return static_cast<GameObject*>(t)->transform(); }
SpriteRenderer& sprite_of(Object* t) { return *static_cast<SpriteRenderer*>(t); }

// Reads the tweened value now. Value tweens call their getter here.
void read_value(Item& it, Object* t, float* out) {
    switch (it.prop) {
        case Prop::Position: store_vec(out, transform_of(t).position()); break;
        case Prop::LocalPosition:
        case Prop::Shake: store_vec(out, transform_of(t).local_position()); break;
        case Prop::RotateQuat:
        case Prop::RotateAxisAdd: store_quat(out, transform_of(t).local_rotation()); break;
        case Prop::RotateEuler: store_vec(out, transform_of(t).local_euler()); break;
        case Prop::Scale: store_vec(out, transform_of(t).local_scale()); break;
        case Prop::Color: store_color(out, sprite_of(t).color); break;
        case Prop::Alpha: out[0] = sprite_of(t).color.a; break;
        case Prop::MaterialFloat: out[0] = sprite_of(t).get_float(it.extra->name); break;
        case Prop::Value: it.extra->get(out); break;
    }
}

// Writes a plain value (every kind but the rotations and the shake). Value tweens call their
// setter here.
void write_value(Item& it, Object* t, const float* v) {
    switch (it.prop) {
        case Prop::Position:
        case Prop::LocalPosition: {
            Transform& tr = transform_of(t);
            bool world = it.prop == Prop::Position;
            Vec3 p{v[0], v[1], v[2]};
            // Axes outside the mask are read back now and written unchanged, so an x tween and a y
            // tween can run on one object at once. Mask 1 writes x and keeps the current y and z.
            if (it.mask != 7) {
                Vec3 cur = world ? tr.position() : tr.local_position();
                if (!(it.mask & 1)) p.x = cur.x;
                if (!(it.mask & 2)) p.y = cur.y;
                if (!(it.mask & 4)) p.z = cur.z;
            }
            if (world)
                tr.set_position(p);
            else
                tr.set_local_position(p);
            break;
        }
        case Prop::Scale: transform_of(t).set_local_scale({v[0], v[1], v[2]}); break;
        case Prop::Color: sprite_of(t).color = {v[0], v[1], v[2], v[3]}; break;
        case Prop::Alpha: sprite_of(t).color.a = v[0]; break;
        case Prop::MaterialFloat: sprite_of(t).set_float(it.extra->name, v[0]); break;
        case Prop::Value: it.extra->set(v); break;
        default: break;
    }
}

// The value at eased fraction e of the current play.
void apply(Item& it, Object* t, float e) {
    switch (it.prop) {
        case Prop::RotateQuat:
        case Prop::RotateAxisAdd:
            // The turn is taken from the play's stored start pose, not from the last frame, so
            // rounding errors do not add up.
            transform_of(t).set_local_rotation(load_quat(it.a) * turn_about(it.b, it.b[3] * e));
            break;
        case Prop::RotateEuler: {
            float v[3];
            // Angles are blended as numbers, so 0 to 720 makes two full turns, which the
            // shortest-way kind cannot do. The test for 1 gives the exact end without rounding.
            for (int k = 0; k < 3; ++k)
                v[k] = e == 1 ? it.b[k] : it.a[k] + (it.b[k] - it.a[k]) * e;
            transform_of(t).set_local_rotation(euler_quat(v));
            break;
        }
        case Prop::Shake: {
            const std::vector<Vec3>& pts = it.extra->points;
            Vec3 p{it.a[0], it.a[1], it.a[2]};
            e = clamp01(e);
            if (e < 1 && pts.size() >= 2) {
                // With 12 points, e = 0.5 gives seg = 5.5: halfway between points 5 and 6. The
                // limit on k keeps k + 1 in range if rounding lifts seg to the last point.
                float seg = e * float(pts.size() - 1);
                size_t k = std::min(size_t(seg), pts.size() - 2);
                p += Vec3::lerp(pts[k], pts[k + 1], seg - float(k));
                if (it.extra->snapping) p = {std::round(p.x), std::round(p.y), std::round(p.z)};
            }
            // At e = 1 neither offset nor snapping is applied, so the object comes back to its
            // exact start.
            transform_of(t).set_local_position(p);
            break;
        }
        default: {
            float v[4];
            for (int k = 0; k < 4; ++k)
                v[k] = e == 1 ? it.b[k] : it.a[k] + (it.b[k] - it.a[k]) * e;
            write_value(it, t, v);
            break;
        }
    }
}

// Moves an incremental tween k plays on: each play continues from the last end.
void advance(Item& it, int k) {
    if (k <= 0) return;
    switch (it.prop) {
        case Prop::RotateQuat:
        case Prop::RotateAxisAdd:
            // b holds a turn and not an end pose, so only the start pose moves on.
            store_quat(it.a, (load_quat(it.a) * turn_about(it.b, it.b[3] * float(k))).canonical());
            break;
        case Prop::Shake: break;
        default:
            for (int j = 0; j < 4; ++j) {
                // The change is taken before a is altered. From 1 to 3 with k = 2 the change is 2,
                // giving 5 to 7.
                float change = it.b[j] - it.a[j];
                it.a[j] += change * float(k);
                it.b[j] += change * float(k);
            }
            break;
    }
}

void make_shake_points(Item& it) {
    TweenExtra& ex = *it.extra;
    // Vibrato counts shakes per second: 10 over 0.25 s is 2.5, which rounds to 3. At least one
    // shake is made even at zero duration.
    int n = std::max(1, int(std::lround(double(ex.vibrato) * it.duration)));
    // Two more entries than shakes: the first and last stay zero, so the motion leaves from and
    // returns to the start position.
    ex.points.assign(size_t(n) + 2, Vec3{});
    Random& rng = cosmetic_random();
    float spread = clampf(ex.randomness, 0, 180);
    float angle = rng.range(0.0f, 360.0f);
    for (int k = 1; k <= n; ++k) {
        // With n = 3 the fading strength falls as 1, 2/3, 1/3.
        float f = ex.fade_out ? float(n - k + 1) / float(n) : 1.0f;
        float r = angle * kDeg2Rad;
        ex.points[size_t(k)] = {std::cos(r) * it.arg[0] * f, std::sin(r) * it.arg[1] * f,
                                rng.range(-1.0f, 1.0f) * it.arg[2] * f};
        // Each shake heads roughly back the way the last one came.
        angle = std::fmod(angle + 180.0f + rng.range(-spread, spread), 360.0f);
    }
}

TweenManager* current_manager() {
    return World::has_current() ? &World::current().tweens() : nullptr;
}

}  // namespace

// ---------------------------------------------------------------- the manager

TweenManager::TweenManager() {
    items_.reserve(256);
    slots_.reserve(256);
    free_slots_.reserve(256);
}

TweenManager::~TweenManager() = default;

TweenManager::Item& TweenManager::push(const Object& target) {
    uint32_t slot;
    if (!free_slots_.empty()) {
        slot = free_slots_.back();
        free_slots_.pop_back();
    } else {
        slot = uint32_t(slots_.size());
        slots_.push_back({0, 0});
    }
    Item& it = items_.emplace_back();
    it.slot = slot;
    it.gen = next_gen();
    slots_[slot] = {uint32_t(items_.size() - 1), it.gen};
    it.target = Ref<Object>(&target);
    // Records whose destruction ends the tween, which live_target() checks later. A target of
    // another type has no owner to watch.
    if (dynamic_cast<const GameObject*>(&target)) {
        it.owner_is_target = true;
    } else if (auto* c = dynamic_cast<const Component*>(&target)) {
        it.owner = Ref<GameObject>(&c->game_object());
        it.has_owner = true;
    }
    ++live_;
    return it;
}

// A handle is good only while its generation matches; end() zeroes the slot's, so old handles fail
// here even after the slot is reused.
TweenManager::Item* TweenManager::find(uint32_t slot, uint32_t gen) {
    if (gen == 0 || slot >= slots_.size() || slots_[slot].gen != gen) return nullptr;
    return &items_[slots_[slot].index];
}

// Marks the item and frees its slot but leaves it in items_, so loops that hold indices stay
// valid. The early return keeps a slot from being freed twice.
void TweenManager::end(Item& it) {
    if (it.dead) return;
    it.dead = true;
    slots_[it.slot].gen = 0;
    free_slots_.push_back(it.slot);
    has_dead_ = true;
    --live_;
}

// Resolves a and b from the target's value at this moment, not at creation, so a delayed tween
// picks up where the target then stands. Returns false when the tween ended instead.
bool TweenManager::start(size_t i) {
    Item& it = items_[i];
    it.started = true;
    Object* t = live_target(it);
    if (!t) {
        end(it);
        return false;
    }
    // On the stack, so a getter's result survives the item moving. Zeroed because kinds with fewer
    // than four floats fill only their part.
    float cur[4] = {};
    read_value(it, t, cur);  // a getter may add tweens: the item moves
    Item& s = items_[i];
    if (s.dead) return false;
    switch (s.prop) {
        case Prop::RotateQuat: {
            Quat a = load_quat(cur);
            Vec3 e{s.arg[0], s.arg[1], s.arg[2]};
            Quat b = Quat::euler(s.relative ? a.to_euler() + e : e);
            if (s.from) std::swap(a, b);
            Quat d = a.conjugate() * b;
            // q and -q are the same pose. A 270 degree turn about z has a w of about -0.707;
            // negated it becomes 90 degrees about -z.
            if (d.w < 0) d = {-d.x, -d.y, -d.z, -d.w};  // the short way round
            float sn = std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z);
            store_quat(s.a, a);
            if (sn < 1e-7f)
                store_turn(s.b, {0, 0, 1}, 0);
            else
                store_turn(s.b, Vec3{d.x, d.y, d.z} / sn, 2.0f * std::atan2(sn, d.w) * kRad2Deg);
            break;
        }
        case Prop::RotateAxisAdd: {
            // The vector's direction is the axis and its length the angle: (30, 40, 0) turns 50
            // degrees about (0.6, 0.8, 0). The relative flag is not consulted, as the turn is
            // added anyway.
            Vec3 v{s.arg[0], s.arg[1], s.arg[2]};
            float degrees = v.length();
            Vec3 axis = degrees > 1e-6f ? v / degrees : Vec3{0, 0, 1};
            Quat a = load_quat(cur);
            // Starts ahead by the full turn and goes back to the present pose.
            if (s.from) {
                a = (a * Quat::axis_angle(axis, degrees)).canonical();
                degrees = -degrees;
            }
            store_quat(s.a, a);
            store_turn(s.b, axis, degrees);
            break;
        }
        case Prop::Shake:
            std::copy(cur, cur + 4, s.a);
            make_shake_points(s);
            break;
        default:
            // With a current value of 3 and an argument of 2, plain runs 3 to 2, relative 3 to 5,
            // relative with from 5 to 3.
            for (int k = 0; k < 4; ++k) {
                float end = s.relative ? cur[k] + s.arg[k] : s.arg[k];
                s.a[k] = s.from ? end : cur[k];
                s.b[k] = s.from ? cur[k] : end;
            }
            break;
    }
    return true;
}

// Jumps to the end state, ends the tween and, when call_back is set, runs on_complete. Returns
// true only if it got that far; a dead target, or a setter or on_update that ended the tween,
// gives false.
bool TweenManager::finish(size_t i, bool call_back) {
    Item* it = &items_[i];
    if (it->dead) return false;
    if (!it->started) {
        it->delay = 0;
        if (!start(i)) return false;
        it = &items_[i];
    }
    Object* t = live_target(*it);
    if (!t) {
        end(*it);
        return false;
    }
    // The end of the last play (of the current one when endless).
    if (it->loops >= 0 && it->loop + 1 < it->loops) {
        // With 5 plays and loop at 1, three whole plays remain and loop becomes 4.
        int remaining = it->loops - 1 - it->loop;
        if (it->loop_type == LoopType::Incremental) advance(*it, remaining);
        it->loop = it->loops - 1;
    }
    it->elapsed = it->duration;
    // A yoyo whose last play has an odd index ends where it began: two plays finish at fraction 0.
    bool back = it->loop_type == LoopType::Yoyo && (it->loop & 1);
    apply(*it, t, back ? 0.0f : 1.0f);
    it = &items_[i];
    if (it->dead) return false;
    if (it->extra && it->extra->on_update) {
        it->extra->on_update();
        it = &items_[i];
        if (it->dead) return false;
    }
    std::function<void()> done;
    // Moved out here and called after end(), so the callback finds this tween already ended and
    // its own storage does not depend on the item.
    if (it->extra && call_back) done = std::move(it->extra->on_complete);
    end(*it);
    if (done) done();
    return true;
}

void TweenManager::step(size_t i, float dt) {
    Item* it = &items_[i];
    // Checked before dt, so a tween of a destroyed target goes away even while time stands still.
    if (!live_target(*it)) {
        end(*it);
        return;
    }
    if (!(dt > 0)) return;
    if (it->delay > 0) {
        it->delay -= dt;
        if (it->delay > float(kTimeEps)) return;
        // What is left past the delay goes into the first play: delay 0.1 with dt 0.15 leaves
        // 0.05.
        dt = std::max(0.0f, -it->delay);
        it->delay = 0;
    }
    if (!it->started) {
        if (!start(i)) return;
        it = &items_[i];
    }
    it->elapsed += dt;
    const double duration = it->duration;
    // A long step may cover several plays: elapsed 2.5 with duration 1 and endless loops leaves
    // 0.5 and adds 2 to loop.
    while (it->elapsed + kTimeEps >= duration) {
        if (it->loops >= 0 && it->loop + 1 >= it->loops) {
            finish(i);
            return;
        }
        // The tolerance can let elapsed be a hair under duration; the clamp stops it going
        // negative.
        it->elapsed = std::max(0.0, it->elapsed - duration);
        ++it->loop;
        if (it->loop_type == LoopType::Incremental) advance(*it, 1);
        if (duration <= 0) break;  // zero-length plays: one a frame
    }
    Object* t = live_target(*it);
    if (!t) {
        end(*it);
        return;
    }
    float f = duration > 0 ? float(it->elapsed / duration) : 1.0f;
    // Mirrored before easing, so the way back retraces the same curve in reverse.
    if (it->loop_type == LoopType::Yoyo && (it->loop & 1)) f = 1 - f;
    apply(*it, t, ease_at(it->ease, f));
    it = &items_[i];
    if (!it->dead && it->extra && it->extra->on_update) it->extra->on_update();
}

// Advances tweens on their own clock, game or real. depth_ keeps the list in place while callbacks
// run; only the outermost call removes dead items.
void TweenManager::update(float game_dt, float real_dt) {
    ++depth_;
    size_t n = items_.size();  // tweens added by callbacks start next frame
    for (size_t i = 0; i < n; ++i) {
        Item& it = items_[i];
        if (it.dead) continue;
        step(i, it.real_time ? real_dt : game_dt);
    }
    if (--depth_ == 0 && has_dead_) compact();
}

// Closes the gaps in order and repoints the slots of the items kept. Slots of dead items are left
// alone, since a newer tween may already use them.
void TweenManager::compact() {
    size_t w = 0;
    for (size_t r = 0; r < items_.size(); ++r) {
        if (items_[r].dead) continue;
        if (w != r) items_[w] = std::move(items_[r]);
        slots_[items_[w].slot].index = uint32_t(w);
        ++w;
    }
    items_.erase(items_.begin() + std::ptrdiff_t(w), items_.end());
    has_dead_ = false;
}

void TweenManager::clear_scene() {
    if (depth_ > 0) {  // from inside a callback: the items go when the update ends
        for (Item& it : items_) end(it);
        return;
    }
    // The slots are dropped too; older handles still fail because generations are not restarted.
    items_.clear();
    slots_.clear();
    free_slots_.clear();
    has_dead_ = false;
    live_ = 0;
}

int TweenManager::kill_tweens(const Object& target, bool complete) {
    return end_tweens(target, complete, true);
}

int TweenManager::complete_tweens(const Object& target, bool with_callbacks) {
    return end_tweens(target, true, with_callbacks);
}

int TweenManager::end_tweens(const Object& target, bool complete, bool call_back) {
    ++depth_;
    int count = 0;
    size_t n = items_.size();  // tweens started by completion callbacks stay
    for (size_t i = 0; i < n; ++i) {
        Item& it = items_[i];
        // The target is compared by address, so transform tweens are found through the GameObject
        // and sprite tweens only through their SpriteRenderer.
        if (it.dead || it.target.get() != &target) continue;
        if (complete) {
            if (finish(i, call_back)) ++count;
        } else {
            end(it);
            ++count;
        }
    }
    --depth_;
    return count;
}

size_t TweenManager::active_count() const { return live_; }

// ---------------------------------------------------------------- handles

Tween& Tween::ease(Ease ease) {
    if (TweenManager* m = current_manager())
        if (auto* it = m->find(slot_, gen_)) it->ease = ease;
    return *this;
}

Tween& Tween::loops(int count, LoopType type) {
    if (TweenManager* m = current_manager())
        if (auto* it = m->find(slot_, gen_)) {
            // 0 counts as one play; a negative number means endless.
            it->loops = count < 0 ? -1 : std::max(1, count);
            it->loop_type = type;
        }
    return *this;
}

// Read only by start(), so it has no effect once the tween has started; the same goes for from().
Tween& Tween::relative(bool on) {
    if (TweenManager* m = current_manager())
        if (auto* it = m->find(slot_, gen_)) it->relative = on;
    return *this;
}

Tween& Tween::delay(float seconds) {
    if (TweenManager* m = current_manager())
        if (auto* it = m->find(slot_, gen_))
            if (!it->started) it->delay = seconds > 0 ? seconds : 0;
    return *this;
}

Tween& Tween::on_complete(std::function<void()> fn) {
    if (TweenManager* m = current_manager())
        if (auto* it = m->find(slot_, gen_)) it->ex().on_complete = std::move(fn);
    return *this;
}

Tween& Tween::on_update(std::function<void()> fn) {
    if (TweenManager* m = current_manager())
        if (auto* it = m->find(slot_, gen_)) it->ex().on_update = std::move(fn);
    return *this;
}

Tween& Tween::real_time(bool on) {
    if (TweenManager* m = current_manager())
        if (auto* it = m->find(slot_, gen_)) it->real_time = on;
    return *this;
}

Tween& Tween::from(bool on) {
    if (TweenManager* m = current_manager())
        if (auto* it = m->find(slot_, gen_)) it->from = on;
    return *this;
}

// Leaves the value where it is and does not call on_complete.
void Tween::kill() {
    if (TweenManager* m = current_manager())
        if (auto* it = m->find(slot_, gen_)) m->end(*it);
}

void Tween::complete() {
    TweenManager* m = current_manager();
    if (!m || !m->find(slot_, gen_)) return;
    // Raised so that a clear_scene() from a callback marks items and does not empty the list
    // finish() is working on.
    ++m->depth_;
    m->finish(m->slots_[slot_].index);
    --m->depth_;
}

bool Tween::is_active() const {
    TweenManager* m = current_manager();
    return m && m->find(slot_, gen_);
}

bool Tween::is_playing() const {
    TweenManager* m = current_manager();
    if (!m) return false;
    auto* it = m->find(slot_, gen_);
    return it && !(it->delay > 0);
}

// ---------------------------------------------------------------- on the current world

struct TweenAccess {
    // Stores the fields common to the kinds and returns the item for the caller to complete at
    // once, before another push() can move it. Null without a world, with out left as it was.
    static Item* make(const Object& target, Prop prop, const float* arg, float duration,
                      Tween& out) {
        TweenManager* m = current_manager();
        if (!m) return nullptr;
        Item& it = m->push(target);
        it.prop = prop;
        std::copy(arg, arg + 4, it.arg);
        // Negative and NaN durations become 0, which finishes a single play on its first step.
        it.duration = duration > 0 ? duration : 0;
        out = Tween(it.slot, it.gen);
        return &it;
    }
    static Tween transform(Transform& t, Prop prop, Vec3 end, float duration, uint8_t mask = 7) {
        float arg[4] = {end.x, end.y, end.z, 0};
        Tween out;
        if (Item* it = make(t.game_object(), prop, arg, duration, out)) it->mask = mask;
        return out;
    }
    static Tween sprite(SpriteRenderer& s, Prop prop, const float* arg, float duration,
                        std::string name = {}) {
        Tween out;
        if (Item* it = make(s, prop, arg, duration, out))
            if (prop == Prop::MaterialFloat) it->ex().name = std::move(name);
        return out;
    }
    // The target only bounds the tween's life; the value itself passes through get and set. A null
    // target or an empty function gives a handle bound to no tween.
    static Tween value(const Ref<Object>& target, const float* end, float duration,
                       std::function<void(float*)> get, std::function<void(const float*)> set) {
        Tween out;
        Object* t = target.get();
        if (!t || !get || !set) return out;
        if (Item* it = make(*t, Prop::Value, end, duration, out)) {
            it->ex().get = std::move(get);
            it->ex().set = std::move(set);
        }
        return out;
    }
    static Tween shake(Transform& t, float duration, Vec3 strength, int vibrato,
                       float randomness, bool fade_out, bool snapping) {
        float arg[4] = {strength.x, strength.y, strength.z, 0};
        Tween out;
        if (Item* it = make(t.game_object(), Prop::Shake, arg, duration, out)) {
            // Even pacing through the points; ease() can still replace it afterwards.
            it->ease = Ease::Linear;
            TweenExtra& ex = it->ex();
            ex.vibrato = vibrato;
            ex.randomness = randomness;
            ex.fade_out = fade_out;
            ex.snapping = snapping;
        }
        return out;
    }
};

Tween tween_move(Transform& t, Vec3 end, float duration) {
    return TweenAccess::transform(t, Prop::Position, end, duration);
}
Tween tween_move_x(Transform& t, float end_x, float duration) {
    return TweenAccess::transform(t, Prop::Position, {end_x, 0, 0}, duration, 1);
}
Tween tween_move_y(Transform& t, float end_y, float duration) {
    return TweenAccess::transform(t, Prop::Position, {0, end_y, 0}, duration, 2);
}
Tween tween_local_move(Transform& t, Vec3 end, float duration) {
    return TweenAccess::transform(t, Prop::LocalPosition, end, duration);
}
Tween tween_local_move_x(Transform& t, float end_x, float duration) {
    return TweenAccess::transform(t, Prop::LocalPosition, {end_x, 0, 0}, duration, 1);
}
Tween tween_local_move_y(Transform& t, float end_y, float duration) {
    return TweenAccess::transform(t, Prop::LocalPosition, {0, end_y, 0}, duration, 2);
}

Tween tween_local_rotate(Transform& t, Vec3 euler_end, float duration, RotateMode mode) {
    // Fast takes the shortest way, at most 180 degrees; FastBeyond360 blends Euler numbers; any
    // other mode adds the turn to the current pose.
    Prop prop = mode == RotateMode::Fast            ? Prop::RotateQuat
                : mode == RotateMode::FastBeyond360 ? Prop::RotateEuler
                                                    : Prop::RotateAxisAdd;
    return TweenAccess::transform(t, prop, euler_end, duration);
}

Tween tween_scale(Transform& t, Vec3 end, float duration) {
    return TweenAccess::transform(t, Prop::Scale, end, duration);
}

Tween tween_color(SpriteRenderer& s, Color end, float duration) {
    float arg[4] = {end.r, end.g, end.b, end.a};
    return TweenAccess::sprite(s, Prop::Color, arg, duration);
}

Tween tween_alpha(SpriteRenderer& s, float end, float duration) {
    float arg[4] = {end, 0, 0, 0};
    return TweenAccess::sprite(s, Prop::Alpha, arg, duration);
}

Tween tween_material_float(SpriteRenderer& s, std::string name, float end, float duration) {
    float arg[4] = {end, 0, 0, 0};
    return TweenAccess::sprite(s, Prop::MaterialFloat, arg, duration, std::move(name));
}

Tween tween_value(Ref<Object> target, std::function<float()> getter,
                  std::function<void(float)> setter, float end, float duration) {
    float arg[4] = {end, 0, 0, 0};
    // Checked here because the lambdas below would wrap an empty function in a non-empty one,
    // which the check in TweenAccess::value() could not catch.
    if (!getter || !setter) return {};
    return TweenAccess::value(
        target, arg, duration, [g = std::move(getter)](float* v) { v[0] = g(); },
        [s = std::move(setter)](const float* v) { s(v[0]); });
}

Tween tween_value(Ref<Object> target, std::function<Vec2()> getter,
                  std::function<void(Vec2)> setter, Vec2 end, float duration) {
    float arg[4] = {end.x, end.y, 0, 0};
    if (!getter || !setter) return {};
    return TweenAccess::value(
        target, arg, duration,
        [g = std::move(getter)](float* v) {
            Vec2 p = g();
            v[0] = p.x;
            v[1] = p.y;
        },
        [s = std::move(setter)](const float* v) { s({v[0], v[1]}); });
}

Tween tween_value(Ref<Object> target, std::function<Vec3()> getter,
                  std::function<void(Vec3)> setter, Vec3 end, float duration) {
    float arg[4] = {end.x, end.y, end.z, 0};
    if (!getter || !setter) return {};
    return TweenAccess::value(
        target, arg, duration, [g = std::move(getter)](float* v) { store_vec(v, g()); },
        [s = std::move(setter)](const float* v) { s({v[0], v[1], v[2]}); });
}

Tween tween_value(Ref<Object> target, std::function<Color()> getter,
                  std::function<void(Color)> setter, Color end, float duration) {
    float arg[4] = {end.r, end.g, end.b, end.a};
    if (!getter || !setter) return {};
    return TweenAccess::value(
        target, arg, duration, [g = std::move(getter)](float* v) { store_color(v, g()); },
        [s = std::move(setter)](const float* v) { s({v[0], v[1], v[2], v[3]}); });
}

Tween shake_position(Transform& t, float duration, Vec3 strength, int vibrato, float randomness,
                     bool fade_out, bool snapping) {
    return TweenAccess::shake(t, duration, strength, vibrato, randomness, fade_out, snapping);
}

Tween shake_position(Transform& t, float duration, float strength, int vibrato,
                     float randomness, bool fade_out, bool snapping) {
    return TweenAccess::shake(t, duration, {strength, strength, 0}, vibrato, randomness,
                              fade_out, snapping);
}

int kill_tweens(const Object& target, bool complete) {
    TweenManager* m = current_manager();
    return m ? m->kill_tweens(target, complete) : 0;
}

int complete_tweens(const Object& target, bool with_callbacks) {
    TweenManager* m = current_manager();
    return m ? m->complete_tweens(target, with_callbacks) : 0;
}

void delayed_call(float delay, std::function<void()> fn, bool ignore_time_scale) {
    // Dropped without a call when fn is empty or no world is current.
    if (!fn || !World::has_current()) return;
    World::current().delayed_call(delay, std::move(fn), ignore_time_scale, true);
}

}  // namespace eng
