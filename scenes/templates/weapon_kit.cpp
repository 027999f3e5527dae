/*
 * Sets up the templates that the weapon builders share and the helpers they use to assemble a
 * weapon. burst_template, case_template and round_template each lay down what one kind of object
 * has in common, and build_weapon_kit adds what differs, such as a tag, a trigger or a behaviour,
 * and stores the results in the kit. The flak burst has to be built before the two shells, which
 * refer to it as their explosion. A weapon builder then takes a root from weapon_object, hangs
 * points on it with child_at, and attaches particle systems to those points.
 */
#include "scenes/templates/weapon_kit.h"

#include "battle/scenery/missile_explosion.h"
#include "engine/core/audio_source.h"
#include "engine/core/physics2d.h"
#include "engine/core/sprite_renderer.h"
#include "weapons/guidance/radar.h"
#include "weapons/projectiles/bullet.h"
#include "weapons/projectiles/shell.h"
#include "weapons/projectiles/shell_case.h"

namespace scenes {

using namespace eng;

namespace {

// Above the rounds (14), the marker (15) and the muzzle effects (16), so a burst covers them.
constexpr int kBurstSorting = 20;

// No collider is added here: of the three bursts only the flak one is given a trigger, by
// build_weapon_kit.
GameObject& burst_template(World& w, const char* name, float size, const char* sound) {
    GameObject& t = w.create_template(name);
    t.add_component<SpriteRenderer>("battle/explosion_small", Vec2{size, size}).sorting_order =
        kBurstSorting;
    t.add_component<AudioSource>(sound).play_on_awake = false;
    t.add_component<MissileExplosion>();
    return t;
}

// Unlike a round, a case falls under full gravity and gets no collider here. It draws at 7, just
// above the gun parts and below the shots.
GameObject& case_template(World& w, const char* name, Vec2 size) {
    GameObject& t = w.create_template(name);
    auto& sr = t.add_component<SpriteRenderer>("battle/shell_case", size);
    sr.sorting_order = kWeaponParts + 1;
    auto& rb = t.add_component<Rigidbody2D>();
    rb.set_gravity_scale(1);
    rb.set_mass(0.5f);
    t.add_component<ShellCase>();
    return t;
}

}  // namespace

GameObject& round_template(World& w, const char* name, const char* art, Vec2 size, float mass,
                           float radius) {
    GameObject& t = w.create_template(name);
    t.set_tag("Player_Shell");
    auto& sr = t.add_component<SpriteRenderer>(art, size);
    sr.sorting_order = kShots;
    sr.local_angle = 180;  // the art points right; rounds fly along their muzzle's -right
    auto& rb = t.add_component<Rigidbody2D>();
    rb.set_gravity_scale(0.05f);
    rb.set_mass(mass);
    auto& c = t.add_component<CircleCollider2D>();
    c.set_radius(radius);
    c.set_trigger(true);
    return t;
}

WeaponKit build_weapon_kit(World& w) {
    WeaponKit kit;
    // The index is the side: 0 lands at x = -34 and 1 at x = 34, both at ground height.
    for (int i = 0; i < 2; ++i) {
        GameObject& pos = w.create(i == 0 ? "DefensePosition0" : "DefensePosition1");
        pos.transform().set_position(Vec3{i == 0 ? -kDefencePosX : kDefencePosX, kWeaponGroundY, 0});
        kit.defense_pos[std::size_t(i)] = pos;
    }

    // The marker: its trigger grows and shrinks with the pulse.
    GameObject& radar = w.create_template("TargetMarker");
    // The picture (3 wide) and the trigger (radius 1.5) match before scaling, so at 0.2 the marker
    // starts 0.6 wide with a radius of 0.3. Change one size and the other must follow.
    radar.transform().set_local_scale({0.2f, 0.2f, 0.2f});
    radar.add_component<SpriteRenderer>("battle/marker", Vec2{3, 3}).sorting_order = kShots + 1;
    radar.add_component<CircleCollider2D>().set_radius(1.5f);
    radar.get_component<CircleCollider2D>()->set_trigger(true);
    radar.add_component<Radar>();
    kit.radar = radar;

    kit.intercept_burst = burst_template(w, "InterceptBurst", 3.0f, "explosion");
    kit.dart_burst = burst_template(w, "DartBurst", 1.2f, "explosion");

    // A flak burst brings down what it reaches ("SmallExp"), then fades.
    GameObject& flak_burst = burst_template(w, "FlakBurst", 2.4f, "explosion");
    flak_burst.set_tag("SmallExp");
    auto& reach = flak_burst.add_component<CircleCollider2D>();
    // Slightly inside the picture, whose half width is 1.2.
    reach.set_radius(1.0f);
    reach.set_trigger(true);

    GameObject& bullet = round_template(w, "Round", "battle/bullet", {0.7f, 0.18f}, 0.5f, 0.12f);
    bullet.add_component<Bullet>();
    kit.bullet = bullet;

    GameObject& shell = round_template(w, "Shell", "battle/shell", {0.8f, 0.24f}, 0.5f, 0.15f);
    // Both shells point at the same burst template, so a change to its reach affects the Flak 88
    // too.
    shell.add_component<Shell>().explosion = flak_burst;
    kit.shell = shell;

    GameObject& flak = round_template(w, "FlakShell", "battle/shell", {1.1f, 0.34f}, 1.0f, 0.2f);
    // Replaces the 0.05 from round_template: the heavy shell drops three times as strongly.
    flak.get_component<Rigidbody2D>()->set_gravity_scale(0.15f);
    flak.add_component<Shell>().explosion = flak_burst;
    kit.flak_shell = flak;

    kit.shell_case = case_template(w, "ShellCase", {0.5f, 0.18f});
    kit.bullet_case = case_template(w, "BulletCase", {0.35f, 0.12f});
    return kit;
}

// The caller goes on adding components and children after this returns, when the object is already
// switched off.
GameObject& weapon_object(World& w, const char* name, const char* own_sound) {
    GameObject& o = w.create(name);
    o.transform().set_position(Vec3{0, kWeaponGroundY, 0});
    o.add_component<AudioSource>(own_sound).play_on_awake = false;
    o.set_active(false);
    return o;
}

// A child of a template is made a template too, so a missile's parts stay out of the live scene.
// Position and turn are in the parent's space: under a rail turned 90 degrees, a child at {0,
// -0.9} sits 0.9 to the right of the rail, behind a missile that leaves to the left.
GameObject& child_at(World& w, GameObject& parent, const char* name, Vec2 local, float angle) {
    GameObject& c = parent.is_template() ? w.create_template(name, &parent.transform())
                                         : w.create(name, &parent.transform());
    c.transform().set_local_position({local.x, local.y, 0});
    if (angle != 0) c.transform().set_local_euler({0, 0, angle});
    return c;
}

namespace {
// Common start for the three effects: one shot, silent until played, a cone along the point's up
// axis. Callers override what they need afterwards, so a new default here reaches all three.
ParticleSystem& effect(GameObject& at, const char* art) {
    auto& ps = at.add_component<ParticleSystem>(art);
    ps.play_on_awake = false;
    ps.looping = false;
    ps.shape = ParticleSystem::Shape::Cone;
    ps.shape_axis = ParticleSystem::Axis::Up;
    ps.sorting_order = kShots + 2;
    return ps;
}
}  // namespace

// With no steady rate, the whole flame is one burst of six at time 0. Size scales both speed and
// particle size: 0.6 gives speeds of 1.2 to 3 and sizes of 0.18 to 0.36.
ParticleSystem& muzzle_flame(World& w, GameObject& at, float size) {
    (void)w;
    ParticleSystem& ps = effect(at, "battle/fire");
    ps.duration = 0.08f;
    ps.rate_over_time = 0;
    ps.bursts = {{0, 6}};
    ps.max_particles = 12;
    ps.start_lifetime = {0.06f, 0.12f};
    ps.start_speed = {2 * size, 5 * size};
    ps.start_size = {0.3f * size, 0.6f * size};
    ps.shape_angle = 12;
    ps.start_color = {1, 0.85f, 0.4f, 1};
    return ps;
}

// The wide cone makes a cloud rather than a jet. Puffs swell to 2.2 times their size while their
// alpha falls from 0.8 to 0, so they fade out instead of popping.
ParticleSystem& launch_smoke(World& w, GameObject& at, float size) {
    (void)w;
    ParticleSystem& ps = effect(at, "battle/smoke");
    ps.duration = 0.4f;
    ps.rate_over_time = 0;
    ps.bursts = {{0, 14}};
    ps.max_particles = 24;
    ps.start_lifetime = {0.6f, 1.4f};
    ps.start_speed = {0.5f * size, 2.5f * size};
    ps.start_size = {0.6f * size, 1.4f * size};
    ps.size_end_multiplier = 2.2f;
    ps.shape_angle = 70;
    ps.color_over_lifetime = true;
    ps.start_color = {0.92f, 0.92f, 0.9f, 0.8f};
    ps.end_color = {0.8f, 0.8f, 0.8f, 0};
    return ps;
}

// At 40 puffs a second living at most 0.9 s, about 36 are alive at once, well under the cap of 80.
// Raise the rate or lifetime and the cap must be checked again. Size scales the puffs but not
// their speed.
ParticleSystem& exhaust_trail(World& w, GameObject& at, float size) {
    (void)w;
    ParticleSystem& ps = effect(at, "battle/smoke");
    ps.looping = true;
    ps.rate_over_time = 40;
    ps.max_particles = 80;
    ps.start_lifetime = {0.5f, 0.9f};
    ps.start_speed = {0.2f, 0.6f};
    ps.start_size = {0.25f * size, 0.45f * size};
    ps.size_end_multiplier = 2.5f;
    ps.shape_angle = 8;
    ps.shape_axis = ParticleSystem::Axis::Up;
    ps.color_over_lifetime = true;
    ps.start_color = {1, 1, 1, 0.7f};
    ps.end_color = {0.8f, 0.8f, 0.8f, 0};
    return ps;
}

}  // namespace scenes
