#include "scenes/templates/missile_jet.h"

#include "battle/attackers/homing_emissile.h"
#include "battle/attackers/missile_jet.h"
#include "engine/core/physics2d.h"
#include "engine/core/sprite_renderer.h"

namespace scenes {

using namespace eng;

namespace {
// Art is 300 x 100 SVG units, drawn at 1.5 times its natural size.
constexpr Vec2 kJetSize{4.5f, 1.5f};
constexpr float kJetSpeed = 10;      // only a jet created at x = 0 keeps it
constexpr float kMissileSpeed = 9;   // once the motor burns
}  // namespace

GameObject& build_homing_emissile_template(World& w, const AirKit& kit) {
    GameObject& t = w.create_template("HomingEmissile");
    t.set_tag("missile");
    auto& sr = t.add_component<SpriteRenderer>("battle/enemy_missile", Vec2{1.8f, 0.36f});
    sr.local_angle = 90;  // the art points right; the missile flies nose up
    sr.sorting_order = kAirMunitions;
    auto& rb = t.add_component<Rigidbody2D>();
    rb.set_gravity_scale(1);  // falls off the rail until its motor lights
    t.add_component<BoxCollider2D>().set_size({0.3f, 1.7f});
    auto& m = t.add_component<HomingEmissile>();
    m.speed = kMissileSpeed;
    m.explosionEffect = kit.small_explosion;
    m.rb = &rb;
    return t;
}

GameObject& build_missile_jet_template(World& w, const AirKit& kit) {
    GameObject& t = w.create_template("MissileJet");
    t.set_tag("jet");
    t.add_component<SpriteRenderer>("battle/missile_jet", kJetSize).sorting_order = kAirAttackers;
    auto& rb = t.add_component<Rigidbody2D>();
    rb.set_gravity_scale(0);
    rb.set_body_type(BodyType::Kinematic);
    t.add_component<BoxCollider2D>().set_size({4.2f, 1.0f});

    // Under the wing; turned so a missile's nose (its up) points ahead and its right points down,
    // so it drops off the rail before the kick along its nose.
    GameObject& launch = w.create_template("LaunchPoint", &t.transform());
    launch.transform().set_local_position({0.2f, -0.9f, 0});
    launch.transform().set_local_euler({0, 0, -90});
    // At the tail; flares are pushed back and down.
    GameObject& flare_point = w.create_template("FlarePoint", &t.transform());
    flare_point.transform().set_local_position({-1.95f, -0.15f, 0});
    flare_point.transform().set_local_euler({0, 0, 135});

    auto& jet = t.add_component<MissileJet>();
    jet.explosionEffect = kit.explosion;
    jet.Emissile = build_homing_emissile_template(w, kit);
    jet.hasFlare = bool(kit.flare);
    jet.flare = kit.flare;
    jet.flarePoint = flare_point;
    jet.speed = kJetSpeed;
    jet.lauchPoint = launch;
    return t;
}

}  // namespace scenes
