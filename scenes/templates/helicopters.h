#pragma once
// Templates of the attack helicopters and what they fire. Each helicopter takes its explosion,
// flare and enemy bullet from the kit; the rockets come from kit.unguided_rocket (built by
// build_unguided_rocket_template when the kit has none yet).
#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "scenes/templates/air_kit.h"

namespace scenes {

// The unguided rocket of the gunships (EnemyunGuildedRocket); meant for kit.unguided_rocket.
eng::GameObject& build_unguided_rocket_template(eng::World& w, const AirKit& kit);
// The missile carried mounted under the transport gunship (Mi1Missile, engine off).
eng::GameObject& build_mounted_missile_template(eng::World& w, const AirKit& kit);
// The twin-rotor gunship's missile (Mi1Missile fired from the rail).
eng::GameObject& build_ka50_missile_template(eng::World& w, const AirKit& kit);

// The helicopters, for GM.enemy_aircrafts.
eng::GameObject& build_bell_ah1g_template(eng::World& w, const AirKit& kit);
eng::GameObject& build_ka50_template(eng::World& w, const AirKit& kit);
eng::GameObject& build_mi1_template(eng::World& w, const AirKit& kit);

}  // namespace scenes
