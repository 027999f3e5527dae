#pragma once
// Simple particle effects (smoke, sparks, explosions): sprite quads emitted from the object over
// a duration and in bursts. Purely cosmetic: every random draw comes from cosmetic_random(), so
// effects never change how a battle plays out. Particles live in a fixed pool of max_particles,
// allocated when the system first plays or emits; a frame allocates nothing.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/base/math.h"
#include "engine/core/renderer2d.h"

namespace eng {

class ParticleSystem : public Renderer2D {
public:
    enum class Shape : uint8_t {
        Point,   // all directions from the object's position
        Circle,  // from inside a disc of shape_radius, outwards
        Cone,    // within shape_angle of the shape axis, from a base line 2 * shape_radius wide
    };
    enum class Axis : uint8_t { Up, Right };  // the object's axis a cone opens along
    enum class Space : uint8_t {
        World,  // particles stay where they were emitted when the emitter moves
        Local,  // particles move, turn and scale with the emitter
    };
    struct Range {
        float min = 1, max = 1;
    };
    struct Burst {
        float time = 0;  // seconds into each cycle
        int count = 10;
    };

    ParticleSystem() = default;
    explicit ParticleSystem(std::string sprite_name) : sprite_(std::move(sprite_name)) {}

    // --- main ---
    float duration = 1;        // length of one cycle, game seconds
    bool looping = true;
    bool play_on_awake = true;  // starts when the component starts, and again on each re-enable
    float start_delay = 0;
    int max_particles = 100;
    Space simulation_space = Space::World;
    // Destroys the object once the system has stopped and its last particle is gone.
    bool destroy_when_done = false;

    // --- emission ---
    float rate_over_time = 10;  // particles per second while playing
    std::vector<Burst> bursts;

    // --- each particle ---
    Range start_lifetime{1, 1};   // seconds
    Range start_speed{1, 1};      // world units per second
    Range start_size{0.2f, 0.2f};  // world units
    Color start_color = Color::white();
    bool color_over_lifetime = false;  // when set, the colour runs to end_color at death
    Color end_color = Color::white();
    float size_start_multiplier = 1;  // size over lifetime runs from this ...
    float size_end_multiplier = 1;    // ... to this
    float gravity_modifier = 0;       // 1 falls like a body under standard gravity

    // --- shape ---
    Shape shape = Shape::Point;
    float shape_radius = 0;
    float shape_angle = 25;  // cone half-angle, degrees
    Axis shape_axis = Axis::Up;

    const std::string& sprite() const { return sprite_; }
    void set_sprite(std::string name) {
        sprite_ = std::move(name);
        sprite_id_ = 0;
    }

    // Starts a new cycle; nothing when already playing.
    void play();
    // Ends emission; the particles out there live out their lifetime unless clear is set.
    void stop(bool clear = false);
    bool is_playing() const { return playing_; }
    // Playing, or particles remain.
    bool is_alive() const { return playing_ || count_ > 0; }
    // Emits n particles at once (capped by max_particles), playing or not.
    void emit(int n);
    void clear() { count_ = 0; }
    int particle_count() const { return count_; }
    // Game seconds into the current cycle (after the start delay).
    float cycle_time() const { return cycle_time_; }

    bool world_bounds(Rect& out) const override;
    void draw(DrawContext& ctx) override;

    void on_enable() override;
    void start() override;
    void update() override;
    void on_disable() override;  // a hidden effect is over: shown again, it starts afresh

private:
    struct Particle {
        Vec2 pos;  // world or local units, per simulation_space
        Vec2 vel;
        float age;
        float lifetime;
        float size;
    };
    // The emitter's pose at one moment, to map local particles to the world.
    struct Pose {
        Vec2 origin, ax, ay;  // world position and the projected, scaled local axes
        Vec2 to_world(Vec2 p) const { return origin + ax * p.x + ay * p.y; }
    };
    Pose pose() const;
    void ensure_pool();
    void emit_one(const Pose& pose);
    void emit_over(float from, float to);  // rate and bursts inside one cycle, [from, to)
    void simulate(float dt);
    Vec2 world_position(const Particle& p, const Pose& pose) const;
    float size_at(const Particle& p) const;

    std::string sprite_ = "circle";
    uint32_t sprite_id_ = 0;
    const void* sprite_device_ = nullptr;
    std::vector<Particle> pool_;  // first count_ are alive
    int count_ = 0;
    bool playing_ = false;
    bool has_played_ = false;
    bool started_once_ = false;
    float delay_left_ = 0;
    float cycle_time_ = 0;
    float rate_carry_ = 0;  // fraction of a particle owed by the rate
};

}  // namespace eng
