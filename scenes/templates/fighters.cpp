/*
 * Assembles the object trees of the propeller fighters, their gun round and its spent case.
 * fighter_body makes the airframe with its child points, sound and effects and returns pointers to
 * them; wire then adds the flight component to the root and hands it those parts. Both fighters go
 * through that same pair and differ in component, name and tint. The kit's explosion and enemy
 * bullet are read while building, so they belong in the kit beforehand.
 */
#include "scenes/templates/fighters.h"

#include "battle/attackers/enemy_bullet.h"
#include "battle/attackers/luftwaffe.h"
#include "battle/attackers/spit_fire.h"
#include "battle/scenery/exp_timer.h"
#include "engine/core/audio_source.h"
#include "engine/core/particles.h"
#include "engine/core/physics2d.h"
#include "engine/core/sprite_renderer.h"

namespace scenes {

using namespace eng;

namespace {

// Art is 240 x 90 SVG units, drawn at 1.5 times its natural size (0.015 world units per unit).
constexpr Vec2 kFighterSize{3.6f, 1.35f};

// The parts both fighters carry, wired into either component.
struct FighterParts {
    GameObject* root;
    GameObject* blade;
    GameObject* muzzle;
    GameObject* ejector;
    ParticleSystem* flame;
    ParticleSystem* smoke;
    AudioSource* gun;
    Ref<GameObject> bullet, bullet_case;
};

// With the steady rate at zero and no play on awake, nothing shows until something plays it; each
// play then gives one burst of four. The cap of 16 leaves room for four overlapping bursts.
ParticleSystem& muzzle_flame(GameObject& at) {
    auto& p = at.add_component<ParticleSystem>("circle");
    p.looping = false;
    p.play_on_awake = false;
    p.duration = 0.03f;
    p.rate_over_time = 0;
    p.bursts = {{0, 4}};
    p.max_particles = 16;
    p.start_lifetime = {0.04f, 0.07f};
    p.start_speed = {2, 4};
    p.start_size = {0.2f, 0.35f};
    p.start_color = {1.0f, 0.8f, 0.3f, 1};
    p.shape = ParticleSystem::Shape::Cone;
    p.shape_axis = ParticleSystem::Axis::Right;
    p.shape_angle = 12;
    p.sorting_order = kAirAttackers + 1;
    return p;
}

// Puffs grow to 2.5 times their size while fading to clear, so one of 0.4 ends at 1.0. The cap of
// 12 holds two bursts, and the order below kAirAttackers draws them behind the aircraft.
ParticleSystem& gun_smoke(GameObject& at) {
    auto& p = at.add_component<ParticleSystem>("battle/smoke");
    p.looping = false;
    p.play_on_awake = false;
    p.duration = 0.2f;
    p.rate_over_time = 0;
    p.bursts = {{0, 6}};
    p.max_particles = 12;
    p.start_lifetime = {0.8f, 1.4f};
    p.start_speed = {0.3f, 0.8f};
    p.start_size = {0.25f, 0.45f};
    p.size_end_multiplier = 2.5f;
    p.color_over_lifetime = true;
    p.end_color = {1, 1, 1, 0};
    p.sorting_order = kAirAttackers - 1;
    return p;
}

FighterParts fighter_body(World& w, const char* name, const AirKit& kit, Color tint) {
    FighterParts f{};
    GameObject& t = w.create_template(name);
    t.set_tag("jet");
    auto& sr = t.add_component<SpriteRenderer>("battle/fighter_body", kFighterSize);
    sr.sorting_order = kAirAttackers;
    sr.color = tint;
    auto& rb = t.add_component<Rigidbody2D>();
    rb.set_gravity_scale(0);
    rb.set_body_type(BodyType::Kinematic);
    t.add_component<BoxCollider2D>().set_size({3.2f, 0.8f});
    auto& gun = t.add_component<AudioSource>("minigun");
    gun.loop = true;

    // At the nose; spins about the flight axis.
    GameObject& blade = w.create_template("Propeller", &t.transform());
    // In art units times 0.015: 114 from the centre gives 1.71, just inside the nose at 1.8, and
    // -5 gives -0.075.
    blade.transform().set_local_position({1.71f, -0.075f, 0});
    blade.add_component<SpriteRenderer>("battle/fighter_propeller", Vec2{0.09f, 1.2f})
        .sorting_order = kAirAttackers + 1;
    // Guns in the wing, firing along the nose.
    GameObject& muzzle = w.create_template("BulletPoint", &t.transform());
    muzzle.transform().set_local_position({1.2f, -0.2f, 0});
    // Cases drop out under the wing.
    GameObject& ejector = w.create_template("CaseEjector", &t.transform());
    ejector.transform().set_local_position({0.3f, -0.35f, 0});

    f.root = &t;
    f.blade = &blade;
    f.muzzle = &muzzle;
    f.ejector = &ejector;
    f.flame = &muzzle_flame(muzzle);
    // Flame and smoke sit on the same object, so a lookup by type could not tell them apart; these
    // pointers do.
    f.smoke = &gun_smoke(muzzle);
    f.gun = &gun;
    f.bullet = kit.enemy_bullet;
    // The kit is const, so a round built here is not stored back: two fighters built from a kit
    // without one get a template each.
    if (!f.bullet) f.bullet = build_enemy_bullet_template(w);
    f.bullet_case = build_bullet_case_template(w);
    return f;
}

// Fills the fields by name, so a Fighter class must declare each of them; renaming one there
// breaks the build here.
template <class Fighter>
GameObject& wire(const FighterParts& p, const AirKit& kit) {
    auto& f = p.root->add_component<Fighter>();
    f.gunfire = p.gun;
    f.minigun_flame = p.flame;
    f.minigun_smoke = p.smoke;
    f.explosionEffect = kit.explosion;
    f.front_blade = p.blade;
    f.bullet = p.bullet;
    f.bullet_case = p.bullet_case;
    f.bullet_point = p.muzzle;
    f.case_ejector_point = p.ejector;
    return *p.root;
}

}  // namespace

// The hit effect is a template of its own that the round refers to, so it is built first; its
// timer gives it a quarter of a second.
GameObject& build_enemy_bullet_template(World& w) {
    GameObject& hit = w.create_template("BulletHit");
    hit.add_component<SpriteRenderer>("battle/explosion_small", Vec2{0.6f, 0.6f}).sorting_order =
        kAirExplosions;
    hit.add_component<ExpTimer>().end_exp_time = 0.25f;

    GameObject& t = w.create_template("EnemyBullet");
    t.set_tag("EnemyBullet");
    t.add_component<SpriteRenderer>("battle/bullet", Vec2{0.6f, 0.15f}).sorting_order =
        kAirMunitions;
    auto& rb = t.add_component<Rigidbody2D>();
    rb.set_gravity_scale(0.2f);  // a slight drop over the city
    t.add_component<CircleCollider2D>().set_radius(0.08f);
    t.add_component<EnemyBullet>().bullet_hit_effect = hit;
    return t;
}

// Has no collider, so nothing stops its fall before the timer ends it.
GameObject& build_bullet_case_template(World& w) {
    GameObject& t = w.create_template("BulletCase");
    t.add_component<SpriteRenderer>("battle/shell", Vec2{0.3f, 0.12f}).sorting_order =
        kAirMunitions;
    t.add_component<Rigidbody2D>().set_gravity_scale(1);
    t.add_component<ExpTimer>().end_exp_time = 2.0f;
    return t;
}

GameObject& build_luftwaffe_template(World& w, const AirKit& kit) {
    return wire<Luftwaffe>(fighter_body(w, "Luftwaffe", kit, {0.85f, 0.88f, 0.92f, 1}), kit);
}

GameObject& build_spitfire_template(World& w, const AirKit& kit) {
    return wire<SpitFire>(fighter_body(w, "SpitFire", kit, Color::white()), kit);
}

}  // namespace scenes
