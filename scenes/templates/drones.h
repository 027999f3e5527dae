#pragma once
// Templates of the attack drones, for GM.shahed_drone.
#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "scenes/templates/air_kit.h"

namespace scenes {

// Flies level for up to a second, then dives into the city.
eng::GameObject& build_kamikaze_drone_template(eng::World& w, const AirKit& kit);
// Flies level and releases kit.bomb (two, 0.8 s apart).
eng::GameObject& build_bombing_drone_template(eng::World& w, const AirKit& kit);

}  // namespace scenes
