#pragma once
// Templates shared by the air force's builders: what attackers leave behind and drop.
#include "engine/core/game_object.h"
#include "engine/core/object.h"

namespace scenes {

struct AirKit {
    // What attackers leave (self-removing enemy blasts, see make_enemy_blast).
    eng::Ref<eng::GameObject> explosion;        // an attacker shot down, a bomb, a salvo missile
    eng::Ref<eng::GameObject> small_explosion;  // small munitions
    // Filled in by the munition builders before the aircraft are built.
    eng::Ref<eng::GameObject> bomb, guided_bomb, napalm_bomb, cluster_bomb;
    eng::Ref<eng::GameObject> nuke_bomb, nuke_explosion, flare;
    eng::Ref<eng::GameObject> enemy_bullet, unguided_rocket;
};

// Sorting layers of the battle picture.
enum AirSorting { kAirAttackers = 10, kAirMunitions = 12, kAirExplosions = 20 };

// An explosion that an attacker leaves brings down the attackers and the buildings it touches:
// tag "EnemySmallExp" and a round trigger as wide as the drawn burst, so it destroys what it is
// seen to engulf. Even the largest (a nuclear bomb's in the air, an aircraft's at its scale of
// 1.8) reaches 3 units, so a kill in the sky stays clear of the roofs.
inline constexpr float kEnemyBlastReach = 0.5f;  // of the drawn size
void make_enemy_blast(eng::GameObject& t, float drawn_size);

}  // namespace scenes
