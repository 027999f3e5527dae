#include "scenes/templates/drones.h"

#include "battle/attackers/drone.h"
#include "engine/core/physics2d.h"
#include "engine/core/sprite_renderer.h"

namespace scenes {

using namespace eng;

namespace {

// The airframe both drone kinds share: the art faces right, the release point under its belly.
Drone& drone_frame(World& w, const char* name, const AirKit& kit) {
    GameObject& t = w.create_template(name);
    // A tag the buildings take as a hit, and the player's weapons as a target.
    t.set_tag("missile");
    t.add_component<SpriteRenderer>("battle/drone", Vec2{2.4f, 1.2f}).sorting_order =
        kAirAttackers;
    auto& rb = t.add_component<Rigidbody2D>();
    rb.set_body_type(BodyType::Kinematic);
    rb.set_gravity_scale(0);
    t.add_component<BoxCollider2D>().set_size({2.2f, 0.7f});
    auto& d = t.add_component<Drone>();
    d.explosionEffect = kit.explosion;
    GameObject& fire_point = w.create_template("WeaponFirePoint", &t.transform());
    fire_point.transform().set_local_position({0.2f, -0.6f, 0});
    d.weaponFirePoint = &fire_point;
    return d;
}

}  // namespace

GameObject& build_kamikaze_drone_template(World& w, const AirKit& kit) {
    Drone& d = drone_frame(w, "KamikazeDrone", kit);
    d.IsKamikazeDrone = true;
    return d.game_object();
}

GameObject& build_bombing_drone_template(World& w, const AirKit& kit) {
    Drone& d = drone_frame(w, "BombingDrone", kit);
    d.weapon = kit.bomb;
    d.weaponAmount = 2;
    d.firerate = 0.8f;
    return d.game_object();
}

}  // namespace scenes
