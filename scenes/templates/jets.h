#pragma once
// Templates of the bombing aircraft (the diving jets and the nuclear bomber), of the decoy flare,
// and what puts flares out. The munitions come through the AirKit: build the bombs, the nuclear
// bomb and the flare (build_flare_template, into kit.flare) before the aircraft.
#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "scenes/templates/air_kit.h"

namespace scenes {

// What a diving jet drops: the AirKit's bomb of that kind.
enum class JetBomb { Unguided, Guided, Napalm, Cluster };

// A diving jet, tag "jet", dropping two of the chosen bombs; flares when has_flare.
eng::GameObject& build_enemyjet_template(eng::World& w, const AirKit& kit,
                                         JetBomb bomb = JetBomb::Unguided, bool has_flare = true);
// The nuclear bomber, tag "Bomber": level flight, one kit.nuke_bomb, flares.
eng::GameObject& build_nuke_bomber_template(eng::World& w, const AirKit& kit);
// The decoy flare, tag "Flare": falls under gravity until it touches a FlareDestructible.
eng::GameObject& build_flare_template(eng::World& w);

// Every flare must end on something that carries FlareDestructible. Put it on the ground
// object(s) (each of them, when the scene has several land variants) ...
void make_flare_destructible(eng::GameObject& ground);
// ... and create the view's two sides: an object "FlareWalls" whose children "Left" and "Right"
// are tall untagged triggers just outside x = -40 and 40, so a flare drifting out sideways is
// removed too.
eng::GameObject& build_flare_walls(eng::World& w);

}  // namespace scenes
