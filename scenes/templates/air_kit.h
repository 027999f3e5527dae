#pragma once
// Templates shared by the air force's builders: what attackers leave behind and drop.
#include "engine/core/game_object.h"
#include "engine/core/object.h"

namespace scenes {

struct AirKit {
    eng::Ref<eng::GameObject> explosion;        // an attacker shot down (self-removing)
    eng::Ref<eng::GameObject> small_explosion;  // small munitions (self-removing)
    // Filled in by the munition builders before the aircraft are built.
    eng::Ref<eng::GameObject> bomb, guided_bomb, napalm_bomb, cluster_bomb;
    eng::Ref<eng::GameObject> nuke_bomb, nuke_explosion, flare;
    eng::Ref<eng::GameObject> enemy_bullet, unguided_rocket;
};

// Sorting layers of the battle picture.
enum AirSorting { kAirAttackers = 10, kAirMunitions = 12, kAirExplosions = 20 };

}  // namespace scenes
