/*
 * Simulates a bounded pool of particles and draws each as an upright sprite quad. Live particles
 * fill the first count_ places of pool_. update() first ages and moves them, then advances the
 * emission cycle, where emit_over() turns bursts and rate into emit() calls and emit_one() fills
 * the next free place. Bounds and drawing share world_position() and size_at(), so they agree on
 * where particles are.
 */
#include "engine/core/particles.h"

#include <algorithm>
#include <cmath>

#include "engine/base/random.h"
#include "engine/core/draw_bridge.h"
#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/core/world.h"

namespace eng {

namespace {
constexpr float kGravity = 9.81f;       // the physics world's pull, units per second squared
constexpr float kMinDuration = 0.001f;  // keeps a zero-length looping cycle from spinning

Vec2 unit(float degrees) { return {std::cos(degrees * kDeg2Rad), std::sin(degrees * kDeg2Rad)}; }
}  // namespace

ParticleSystem::Pose ParticleSystem::pose() const {
    const Transform& t = transform();
    Quat q = t.rotation();
    Vec3 s = t.lossy_scale();
    // The 3D basis projected on the screen plane, as sprites are drawn.
    return Pose{t.position().xy(), q.rotate({s.x, 0, 0}).xy(), q.rotate({0, s.y, 0}).xy()};
}

// A negative limit counts as 0. When the pool shrinks, count_ is cut to fit and the particles past
// the new end are lost.
void ParticleSystem::ensure_pool() {
    size_t want = size_t(std::max(max_particles, 0));
    if (pool_.size() != want) pool_.resize(want);
    count_ = std::min(count_, int(want));
}

// Ignored while playing, so a running cycle is not restarted. After stop() it begins again with
// the full delay, and particles still alive are kept.
void ParticleSystem::play() {
    if (playing_) return;
    ensure_pool();
    playing_ = true;
    has_played_ = true;
    delay_left_ = std::max(start_delay, 0.0f);
    cycle_time_ = 0;
    rate_carry_ = 0;
}

void ParticleSystem::stop(bool clear_particles) {
    playing_ = false;
    if (clear_particles) count_ = 0;
}

// Works without play(). Particles that do not fit are dropped, not postponed: with 8 of 10 places
// taken, emit(5) adds 2.
void ParticleSystem::emit(int n) {
    if (n <= 0) return;
    ensure_pool();
    has_played_ = true;
    Pose ps = pose();
    for (int i = 0; i < n && count_ < int(pool_.size()); ++i) emit_one(ps);
}

void ParticleSystem::emit_one(const Pose& ps) {
    if (count_ >= int(pool_.size())) return;
    Random& r = cosmetic_random();
    Vec2 at{}, dir{};
    switch (shape) {
        case Shape::Point:
            dir = unit(r.range(0.0f, 360.0f));
            break;
        case Shape::Circle: {
            dir = unit(r.range(0.0f, 360.0f));
            // Area grows with the square of the radius, so without the root particles would crowd
            // the centre. A random value of 0.25 lands at half the radius, which encloses a
            // quarter of the area.
            at = dir * (std::max(shape_radius, 0.0f) * std::sqrt(r.value()));  // even over the disc
            break;
        }
        case Shape::Cone: {
            float base = shape_axis == Axis::Up ? 90.0f : 0.0f;
            // Start points lie on a line across the axis, up to shape_radius to either side. For
            // Axis::Up the base is 90 degrees, so the line runs along 0 degrees, the x axis.
            // Directions then spread up to shape_angle degrees each way.
            Vec2 across = unit(base - 90.0f);
            at = across * (r.range(-1.0f, 1.0f) * std::max(shape_radius, 0.0f));
            dir = unit(base + r.range(-shape_angle, shape_angle));
            break;
        }
    }
    Particle& p = pool_[size_t(count_++)];
    float speed = r.range(start_speed.min, start_speed.max);
    p.lifetime = r.range(start_lifetime.min, start_lifetime.max);
    p.size = r.range(start_size.min, start_size.max);
    p.age = 0;
    // World particles are placed once and do not follow the emitter afterwards; local ones stay in
    // emitter space and move with it.
    if (simulation_space == Space::World) {
        // Direction turns with the emitter but is not stretched by its scale.
        Quat q = transform().rotation();
        Vec2 d = q.rotate({dir.x, dir.y, 0}).xy();
        p.pos = ps.to_world(at);
        p.vel = d * speed;
    } else {
        p.pos = at;
        p.vel = dir * speed;
    }
}

void ParticleSystem::emit_over(float from, float to) {
    if (to <= from) return;
    for (const Burst& b : bursts)
        if (b.time >= from && b.time < to) emit(b.count);
    if (rate_over_time > 0) {
        // The fraction is carried over so that low rates still emit: 10 per second in steps of
        // 0.0625 s gives 0.625 and no particle, then 1.25, which emits one and keeps 0.25.
        rate_carry_ += rate_over_time * (to - from);
        int n = int(rate_carry_);
        rate_carry_ -= float(n);
        emit(n);
    }
}

void ParticleSystem::simulate(float dt) {
    Vec2 g{0, -kGravity * gravity_modifier};
    if (simulation_space == Space::Local && gravity_modifier != 0)
        g = transform().rotation().conjugate().rotate({g.x, g.y, 0}).xy();
    for (int i = 0; i < count_;) {
        Particle& p = pool_[size_t(i)];
        p.age += dt;
        if (p.age >= p.lifetime) {
            // The last live particle fills the gap, and i stays put so that this one is handled
            // too. Pool order, and with it draw order, can change.
            p = pool_[size_t(--count_)];
            continue;
        }
        p.vel += g * dt;
        p.pos += p.vel * dt;
        ++i;
    }
}

Vec2 ParticleSystem::world_position(const Particle& p, const Pose& ps) const {
    return simulation_space == Space::World ? p.pos : ps.to_world(p.pos);
}

float ParticleSystem::size_at(const Particle& p) const {
    // A lifetime of zero or less counts as fully aged, which avoids dividing by zero.
    float t = p.lifetime > 0 ? clamp01(p.age / p.lifetime) : 1.0f;
    return p.size * lerpf(size_start_multiplier, size_end_multiplier, t);
}

void ParticleSystem::on_enable() {
    Renderer2D::on_enable();
    // Before start() has run, playing is left to start(); later enables begin playing here.
    if (started_once_ && play_on_awake) play();
}

// Fields set right after add_component or instantiate are seen here.
void ParticleSystem::start() {
    started_once_ = true;
    if (play_on_awake) play();
}

void ParticleSystem::on_disable() {
    Renderer2D::on_disable();
    // Clearing makes a later enable begin with no old particles.
    stop(true);
}

void ParticleSystem::update() {
    float dt = Time::delta_time();
    if (!(dt > 0)) return;  // time scale 0 freezes the effect in place
    // Runs before emission, so new particles keep age 0 and their birth position for their first
    // frame.
    simulate(dt);
    if (playing_) {
        float left = dt;
        // The delay uses up part of the step and emission gets the rest: a delay of 0.25 s in a
        // step of 0.5 s leaves 0.25 s.
        if (delay_left_ > 0) {
            float d = std::min(delay_left_, left);
            delay_left_ -= d;
            left -= d;
        }
        float cycle = std::max(duration, kMinDuration);
        // One step can cross several cycles. At cycle time 0.75 of 1 with 0.5 left, a looping
        // system emits over 0.75 to 1 and then over 0 to 0.25.
        while (left > 0 && playing_) {
            float room = cycle - cycle_time_;
            if (left < room) {
                emit_over(cycle_time_, cycle_time_ + left);
                cycle_time_ += left;
                break;
            }
            emit_over(cycle_time_, cycle);
            left -= room;
            if (looping) {
                cycle_time_ = 0;
            } else {
                cycle_time_ = cycle;
                playing_ = false;
            }
        }
    }
    // has_played_ keeps an effect that has not begun from being destroyed, and the last test
    // avoids a second request.
    if (destroy_when_done && has_played_ && !is_alive() && !game_object().destroy_requested())
        World::current().destroy(game_object());
}

bool ParticleSystem::world_bounds(Rect& out) const {
    if (count_ == 0) return false;
    Pose ps = pose();
    float minx = INFINITY, miny = INFINITY, maxx = -INFINITY, maxy = -INFINITY;
    for (int i = 0; i < count_; ++i) {
        const Particle& p = pool_[size_t(i)];
        Vec2 c = world_position(p, ps);
        // The absolute value keeps the box valid when a size or multiplier is negative.
        float h = std::fabs(size_at(p)) * 0.5f;
        minx = std::min(minx, c.x - h);
        maxx = std::max(maxx, c.x + h);
        miny = std::min(miny, c.y - h);
        maxy = std::max(maxy, c.y + h);
    }
    out = {minx, miny, maxx - minx, maxy - miny};
    return true;
}

void ParticleSystem::draw(DrawContext& ctx) {
    if (!ctx.device || count_ == 0 || sprite_.empty()) return;
    Pose ps = pose();
    const SpriteFill fill{};
    for (int i = 0; i < count_; ++i) {
        const Particle& p = pool_[size_t(i)];
        Vec2 c = world_position(p, ps);
        float h = size_at(p) * 0.5f;
        Color tint = start_color;
        if (color_over_lifetime)
            tint = Color::lerp(start_color, end_color,
                               p.lifetime > 0 ? clamp01(p.age / p.lifetime) : 1.0f);
        if (tint.a <= 0 || h <= 0) continue;
        // Corners follow the world axes, so a quad does not turn with its emitter. They run
        // bottom-left, bottom-right, top-right, top-left, as draw_sprite_quad() expects.
        Vec2 q[4] = {ctx.to_screen({c.x - h, c.y - h}), ctx.to_screen({c.x + h, c.y - h}),
                     ctx.to_screen({c.x + h, c.y + h}), ctx.to_screen({c.x - h, c.y + h})};
        // All particles share one cached id, so the name is looked up once per device, not per
        // particle.
        draw_sprite_quad(ctx, sprite_, sprite_id_, sprite_device_, q, tint, fill);
    }
}

}  // namespace eng
