#include "scenes/templates/helicopters.h"

#include "battle/attackers/bell_ah1g_chopper.h"
#include "battle/attackers/enemyun_guilded_rocket.h"
#include "battle/attackers/ka50.h"
#include "battle/attackers/mi1_chopper.h"
#include "battle/attackers/mi1_missile.h"
#include "battle/scenery/exp_timer.h"
#include "engine/core/audio_source.h"
#include "engine/core/particles.h"
#include "engine/core/physics2d.h"
#include "engine/core/sprite_renderer.h"
#include "scenes/kit/scene_kit.h"

namespace scenes {

using namespace eng;

namespace {

using kit::sprite;

// The hull art is 300 x 120 units drawn at 1.5 world units per 100.
constexpr Vec2 kHullSize{4.5f, 1.8f};

// Flies by setting its own velocity: kinematic, no gravity, a trigger over it.
void flying_body(GameObject& t, Vec2 box) {
    auto& rb = t.add_component<Rigidbody2D>();
    rb.set_body_type(BodyType::Kinematic);
    rb.set_gravity_scale(0);
    t.add_component<BoxCollider2D>().set_size(box);
}

GameObject& point(World& w, GameObject& parent, const char* name, Vec2 at, float z_deg = 0) {
    GameObject& p = w.create_template(name, &parent.transform());
    p.transform().set_local_position({at.x, at.y, 0});
    p.transform().set_local_euler({0, 0, z_deg});
    return p;
}

ParticleSystem& smoke_puffs(GameObject& obj, bool looping, int order) {
    auto& ps = obj.add_component<ParticleSystem>("battle/smoke");
    ps.play_on_awake = false;
    ps.looping = looping;
    ps.duration = looping ? 1.0f : 0.6f;
    ps.rate_over_time = looping ? 30 : 0;
    if (!looping) ps.bursts = {{0, 8}};
    ps.max_particles = 40;
    ps.start_lifetime = {0.4f, 0.8f};
    ps.start_speed = {0.3f, 0.8f};
    ps.start_size = {0.25f, 0.5f};
    ps.size_end_multiplier = 2;
    ps.color_over_lifetime = true;
    ps.end_color = {1, 1, 1, 0};
    ps.sorting_order = order;
    return ps;
}

// A spent case falls away and is gone after two seconds.
GameObject& bullet_case_template(World& w) {
    GameObject& t = w.create_template("BulletCase");
    sprite(t, "battle/shell", {0.3f, 0.12f}, kAirMunitions);
    t.add_component<Rigidbody2D>();
    t.add_component<ExpTimer>().end_exp_time = 2;
    return t;
}

// Main and tail rotor art over the hull; their tweens spin them.
GameObject& main_rotor(World& w, GameObject& hull, float x) {
    GameObject& r = point(w, hull, "TopBlade", {x, 0.8f});
    sprite(r, "battle/helicopter_rotor", {4.2f, 0.21f}, kAirAttackers + 1);
    return r;
}
GameObject& tail_rotor(World& w, GameObject& hull) {
    GameObject& r = point(w, hull, "BackBlade", {-1.95f, 0.18f});
    sprite(r, "battle/helicopter_tail_rotor", {0.6f, 0.6f}, kAirAttackers + 1);
    return r;
}

GameObject& hull(World& w, const char* name, Color tint) {
    GameObject& t = w.create_template(name);
    t.set_tag("jet");
    sprite(t, "battle/helicopter_hull", kHullSize, kAirAttackers).color = tint;
    flying_body(t, {4.0f, 1.2f});
    return t;
}

// The chin gun of the gunships: muzzle (fires along its right, a little below the nose), its
// sound, flame and smoke, and the case ejector behind it.
struct GunParts {
    GameObject* muzzle;
    GameObject* ejector;
    AudioSource* sound;
    ParticleSystem* flame;
    ParticleSystem* smoke;
};
GunParts chin_gun(World& w, GameObject& hull) {
    GunParts g{};
    g.muzzle = &point(w, hull, "BulletPoint", {2.2f, -0.54f}, -10);
    g.ejector = &point(w, hull, "CaseEjectorPoint", {1.7f, -0.5f});
    g.sound = &g.muzzle->add_component<AudioSource>("minigun");
    g.sound->loop = true;
    GameObject& flame = point(w, *g.muzzle, "MinigunFlame", {0.1f, 0});
    auto& f = flame.add_component<ParticleSystem>("battle/fire");
    f.play_on_awake = false;
    f.looping = false;
    f.duration = 0.05f;
    f.rate_over_time = 0;
    f.bursts = {{0, 2}};
    f.max_particles = 8;
    f.start_lifetime = {0.05f, 0.08f};
    f.start_speed = {0, 0.5f};
    f.start_size = {0.3f, 0.45f};
    f.sorting_order = kAirMunitions + 1;
    g.flame = &f;
    g.smoke = &smoke_puffs(point(w, *g.muzzle, "MinigunSmoke", {0, 0}), false, kAirMunitions);
    return g;
}

// The rockets come from the kit; a kit without them gets its own.
Ref<GameObject> rocket_of(World& w, const AirKit& kit) {
    if (kit.unguided_rocket) return kit.unguided_rocket;
    return &build_unguided_rocket_template(w, kit);
}

// A missile nose first along its local up, mounted or fired.
GameObject& missile_body(World& w, const char* name, const AirKit& kit, float speed, bool fired) {
    GameObject& t = w.create_template(name);
    t.set_tag("missile");
    sprite(t, "battle/enemy_missile", {1.3f, 0.32f}, kAirMunitions).local_angle = 90;
    flying_body(t, {0.3f, 1.2f});
    auto& snd = t.add_component<AudioSource>("missile_launch");
    snd.play_on_awake = fired;
    auto& m = t.add_component<Mi1Missile>();
    m.missile_speed = speed;
    m.explosionEffect = kit.small_explosion;
    m.IsRocketFired = fired;
    GameObject& s1 = point(w, t, "Smoke1", {0, -0.65f}, 180);
    GameObject& s2 = point(w, t, "Smoke2", {0, -0.75f}, 180);
    m.missile_smoke1 = &smoke_puffs(s1, true, kAirMunitions - 1);
    m.missile_smoke2 = &smoke_puffs(s2, true, kAirMunitions - 1);
    m.missile_smoke1->play_on_awake = m.missile_smoke2->play_on_awake = fired;
    return t;
}

}  // namespace

GameObject& build_unguided_rocket_template(World& w, const AirKit& kit) {
    GameObject& t = w.create_template("UnguidedRocket");
    t.set_tag("missile");
    sprite(t, "battle/enemy_missile", {1.3f, 0.3f}, kAirMunitions).local_angle = 90;
    flying_body(t, {0.3f, 1.2f});
    auto& r = t.add_component<EnemyunGuildedRocket>();
    r.rocket_speed = 11;
    r.explosionEffect = kit.small_explosion;
    return t;
}

GameObject& build_mounted_missile_template(World& w, const AirKit& kit) {
    return missile_body(w, "MountedMissile", kit, 9, false);
}

GameObject& build_ka50_missile_template(World& w, const AirKit& kit) {
    return missile_body(w, "KA50Missile", kit, 10, true);
}

namespace {

// The gunships' chin gun, stub-wing launch point and flares.
template <class C>
void arm_gunship(World& w, GameObject& t, C& c, const AirKit& kit) {
    c.bullet = kit.enemy_bullet;
    c.bullet_case = &bullet_case_template(w);
    // Rockets leave the stub wing a little below the line of flight.
    c.launch_point = &point(w, t, "LaunchPoint", {0.9f, -0.3f}, -100);
    GunParts gun = chin_gun(w, t);
    c.bullet_point = gun.muzzle;
    c.case_ejector_point = gun.ejector;
    c.gunfire = gun.sound;
    c.minigun_flame = gun.flame;
    c.minigun_smoke = gun.smoke;
    c.hasFlare = true;
    c.flare = kit.flare;
    c.flarePoint = &point(w, t, "FlarePoint", {-1.2f, -0.3f}, 150);  // pushed back and down
}

}  // namespace

GameObject& build_bell_ah1g_template(World& w, const AirKit& kit) {
    GameObject& t = hull(w, "BellAH1G", Color::white());
    auto& c = t.add_component<BellAH1GChopper>();
    c.explosionEffect = kit.explosion;
    c.top_blade = &main_rotor(w, t, 0.13f);
    c.back_blade = &tail_rotor(w, t);
    c.missile = rocket_of(w, kit);
    arm_gunship(w, t, c, kit);
    return t;
}

GameObject& build_ka50_template(World& w, const AirKit& kit) {
    GameObject& t = hull(w, "KA50", {0.62f, 0.66f, 0.72f, 1});
    auto& c = t.add_component<KA50>();
    c.explosionEffect = kit.explosion;
    // Two coaxial rotors, one above the other, read as one from the side.
    c.top_blade = &main_rotor(w, t, 0.13f);
    GameObject& lower = point(w, *c.top_blade, "LowerBlade", {0, -0.14f});
    sprite(lower, "battle/helicopter_rotor", {4.0f, 0.2f}, kAirAttackers + 1);
    c.missile = &build_ka50_missile_template(w, kit);
    c.rocket = rocket_of(w, kit);
    arm_gunship(w, t, c, kit);
    return t;
}

GameObject& build_mi1_template(World& w, const AirKit& kit) {
    GameObject& t = hull(w, "Mi1", {0.86f, 0.8f, 0.62f, 1});
    auto& c = t.add_component<Mi1Chopper>();
    c.explosionEffect = kit.explosion;
    c.top_blade = &main_rotor(w, t, 0.13f);
    c.back_blade = &tail_rotor(w, t);
    c.missile = &build_mounted_missile_template(w, kit);
    // The pylons under the cabin; a mounted missile points along the line of flight.
    c.launch_point = {&point(w, t, "LaunchPoint1", {0.7f, -0.62f}, -90),
                      &point(w, t, "LaunchPoint2", {-0.7f, -0.62f}, -90)};
    return t;
}

}  // namespace scenes
