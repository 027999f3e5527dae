#include "scenes/templates/jets.h"

#include "battle/attackers/enemyjet.h"
#include "battle/attackers/flare.h"
#include "battle/attackers/flare_destructible.h"
#include "engine/core/physics2d.h"
#include "engine/core/sprite_renderer.h"
#include "scenes/kit/scene_kit.h"

namespace scenes {

using namespace eng;

namespace {

using kit::sprite;

const Ref<GameObject>& bomb_of(const AirKit& kit, JetBomb bomb) {
    switch (bomb) {
        case JetBomb::Guided: return kit.guided_bomb;
        case JetBomb::Napalm: return kit.napalm_bomb;
        case JetBomb::Cluster: return kit.cluster_bomb;
        case JetBomb::Unguided: break;
    }
    return kit.bomb;
}

// Body, trigger and the two points shared by both kinds. The art faces right, nose to +x.
Enemyjet& aircraft(World& w, GameObject& t, const char* art, Vec2 size, const AirKit& kit,
                   const Ref<GameObject>& bomb, bool has_flare) {
    sprite(t, art, size, kAirAttackers);
    // Moved by its own velocity and turned by its tweens only.
    auto& rb = t.add_component<Rigidbody2D>();
    rb.set_body_type(BodyType::Kinematic);
    rb.set_gravity_scale(0);
    rb.set_constraints(false, false, true);
    t.add_component<BoxCollider2D>().set_size({size.x * 0.85f, size.y * 0.6f});

    // Bombs leave under the belly along the nose; flares from the tail, pushed back and down.
    GameObject& launch = w.create_template("LaunchPoint", &t.transform());
    launch.transform().set_local_position({size.x * 0.05f, -size.y * 0.45f, 0});
    GameObject& flare_point = w.create_template("FlarePoint", &t.transform());
    flare_point.transform().set_local_position({-size.x * 0.45f, -size.y * 0.1f, 0});
    flare_point.transform().set_local_euler({0, 0, 120});

    auto& jet = t.add_component<Enemyjet>();
    jet.explosionEffect = kit.explosion;
    jet.Bomb = bomb;
    jet.launchPoint = launch;
    jet.hasFlare = has_flare;
    jet.flare = kit.flare;
    jet.flarePoint = flare_point;
    return jet;
}

const char* jet_name(JetBomb bomb) {
    switch (bomb) {
        case JetBomb::Guided: return "EnemyJetGuided";
        case JetBomb::Napalm: return "EnemyJetNapalm";
        case JetBomb::Cluster: return "EnemyJetCluster";
        case JetBomb::Unguided: break;
    }
    return "EnemyJet";
}

}  // namespace

GameObject& build_enemyjet_template(World& w, const AirKit& kit, JetBomb bomb, bool has_flare) {
    GameObject& t = w.create_template(jet_name(bomb));
    t.set_tag("jet");
    aircraft(w, t, "battle/jet", {3.0f, 1.0f}, kit, bomb_of(kit, bomb), has_flare);
    return t;
}

GameObject& build_nuke_bomber_template(World& w, const AirKit& kit) {
    GameObject& t = w.create_template("NukeBomber");
    t.set_tag("Bomber");
    Enemyjet& jet = aircraft(w, t, "battle/bomber", {4.0f, 1.4f}, kit, kit.nuke_bomb, true);
    jet.numberOfBombToBeDroped = 1;  // one nuclear bomb per pass
    return t;
}

GameObject& build_flare_template(World& w) {
    GameObject& t = w.create_template("Flare");
    t.set_tag("Flare");
    sprite(t, "battle/flare", {0.5f, 0.5f}, kAirMunitions);
    // Light and draggy: it drifts down slowly enough to lure an interceptor.
    auto& rb = t.add_component<Rigidbody2D>();
    rb.set_gravity_scale(0.3f);
    rb.set_drag(0.6f, 0.05f);
    t.add_component<CircleCollider2D>().set_radius(0.25f);
    t.add_component<Flare>();
    return t;
}

void make_flare_destructible(GameObject& ground) {
    if (!ground.get_component<FlareDestructible>()) ground.add_component<FlareDestructible>();
}

GameObject& build_flare_walls(World& w) {
    GameObject& walls = w.create("FlareWalls");
    const struct {
        const char* name;
        float x;
    } sides[] = {{"Left", -42.0f}, {"Right", 42.0f}};
    for (const auto& side : sides) {
        GameObject& wall = w.create(side.name, &walls.transform());
        // From below the ground to far above the sky: flares pushed upward come back down.
        wall.transform().set_position(Vec3{side.x, 40, 0});
        wall.add_component<BoxCollider2D>().set_size({2, 200});
        wall.add_component<FlareDestructible>();
    }
    return walls;
}

}  // namespace scenes
