#pragma once
// What a fallen building leaves standing: its ruin, and inside the ruin the debris that breaks the
// building's own picture apart.
#include "engine/base/math.h"
#include "engine/core/game_object.h"

namespace eng { class World; }

namespace scenes {

// The ruin template of one building kind: the ruin picture, with a "Debris" child drawn with the
// building's picture and size (standing on its base, like the building) that shatters when the
// ruin appears.
eng::GameObject& building_ruin(eng::World& w, const char* building_art, eng::Vec2 building_size,
                               int ruin_order, int debris_order);

// The scene's one explosion force, which throws the debris apart.
void add_debris_force(eng::World& w);

}  // namespace scenes
