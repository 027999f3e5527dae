#pragma once
// Templates of the propeller fighters and of the enemy bullet that they and the helicopters fire.
#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "scenes/templates/air_kit.h"

namespace scenes {

// The enemy gun round (tag "EnemyBullet") with its own small hit effect; put it into
// AirKit::enemy_bullet before building the aircraft that fire it.
eng::GameObject& build_enemy_bullet_template(eng::World& w);

// An ejected case: thrown clear, removed by its timer.
eng::GameObject& build_bullet_case_template(eng::World& w);

// The two propeller fighters (tag "jet"). They fire kit.enemy_bullet, or a round of their own
// when the kit has none, and leave kit.explosion when shot down.
eng::GameObject& build_luftwaffe_template(eng::World& w, const AirKit& kit);
eng::GameObject& build_spitfire_template(eng::World& w, const AirKit& kit);

}  // namespace scenes
