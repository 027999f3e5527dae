#pragma once
// The attack routines' drones and aircraft, with everything they drop and fire.
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/object.h"
#include "scenes/templates/air_kit.h"

class GM;

namespace scenes {

// Builds the munitions into the kit, then the drone and the aircraft into the director's lists.
// lands: the ground objects, which put flares out.
void build_air_force(eng::World& w, GM& gm, AirKit& kit,
                     const std::vector<eng::GameObject*>& lands);

}  // namespace scenes
