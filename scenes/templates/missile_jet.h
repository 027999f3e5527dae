#pragma once
// Templates of the missile jet and its weaving missile.
#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "scenes/templates/air_kit.h"

namespace scenes {

// The weaving missile (tag "missile"): falls under gravity until its motor lights. Leaves
// kit.small_explosion on impact, on arrival and when shot down.
eng::GameObject& build_homing_emissile_template(eng::World& w, const AirKit& kit);

// The missile jet (tag "jet") with its own weaving missile template built alongside. Releases
// flares when kit.flare is set; leaves kit.explosion when shot down.
eng::GameObject& build_missile_jet_template(eng::World& w, const AirKit& kit);

}  // namespace scenes
