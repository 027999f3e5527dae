#pragma once
// What the attack helicopters share besides the enemy gun (enemy_gun.h) and the flares (Flare):
// spinning rotors, flying along the nose, and munitions launched from a point.
#include "engine/core/game_object.h"
#include "engine/core/object.h"
#include "engine/core/physics2d.h"

namespace attackers::helicopter {

// The attack run: the dive and the level-out, in seconds.
inline constexpr float kDiveSeconds = 1.0f;
inline constexpr float kLevelSeconds = 5.0f;

// Main rotor: +180 degrees about its local vertical axis every 0.1 s (in-out-quad); tail rotor:
// +360 about z every 0.2 s (linear); both for ever, adding up. Absent rotors are skipped.
void spin_rotors(const eng::Ref<eng::GameObject>& top, const eng::Ref<eng::GameObject>& back);

// Velocity along the nose (right direction) at `speed`.
void fly_along_nose(eng::Rigidbody2D* body, const eng::GameObject& aircraft, float speed);

// Clones `munition` at the point with the point's rotation; null without either.
eng::GameObject* launch_at(const eng::Ref<eng::GameObject>& munition,
                           const eng::Ref<eng::GameObject>& point);

}  // namespace attackers::helicopter
