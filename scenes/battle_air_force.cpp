#include "scenes/battle_air_force.h"

#include "battle/director/gm.h"
#include "engine/core/world.h"
#include "scenes/templates/bombs.h"
#include "scenes/templates/drones.h"
#include "scenes/templates/fighters.h"
#include "scenes/templates/helicopters.h"
#include "scenes/templates/jets.h"
#include "scenes/templates/missile_jet.h"
#include "scenes/templates/nukes.h"

namespace scenes {

using namespace eng;

void build_air_force(World& w, GM& gm, AirKit& kit, const std::vector<GameObject*>& lands) {
    // Munitions first: the aircraft take them from the kit.
    build_bomb_templates(w, kit);
    GameObject& icbm = build_nukes(w, kit);
    kit.flare = &build_flare_template(w);
    kit.enemy_bullet = &build_enemy_bullet_template(w);
    kit.unguided_rocket = &build_unguided_rocket_template(w, kit);
    for (GameObject* land : lands) make_flare_destructible(*land);
    build_flare_walls(w);

    gm.shahed_drone = &build_kamikaze_drone_template(w, kit);

    // The low levels draw from the front of the list (levels 5-9 the first two, 10-19 the first
    // three); from level 20 every kind can come.
    gm.enemy_aircrafts = {
        &build_enemyjet_template(w, kit, JetBomb::Unguided),
        &build_luftwaffe_template(w, kit),
        &build_bell_ah1g_template(w, kit),
        &build_spitfire_template(w, kit),
        &build_enemyjet_template(w, kit, JetBomb::Guided),
        &build_missile_jet_template(w, kit),
        &build_ka50_template(w, kit),
        &build_enemyjet_template(w, kit, JetBomb::Napalm),
        &build_mi1_template(w, kit),
        &build_enemyjet_template(w, kit, JetBomb::Cluster),
        &build_bombing_drone_template(w, kit),
        &build_nuke_bomber_template(w, kit),
        &icbm,
    };
}

}  // namespace scenes
