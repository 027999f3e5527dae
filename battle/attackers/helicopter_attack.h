#pragma once
// What the attack helicopters share besides the enemy gun (enemy_gun.h) and the flares (Flare):
// spinning rotors, flying along the nose, and munitions launched from a point.
#include "battle/attackers/attacker_contract.h"
#include "battle/attackers/enemy_gun.h"
#include "engine/core/audio_source.h"
#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/object.h"
#include "engine/core/particles.h"
#include "engine/core/physics2d.h"
#include "engine/core/routine.h"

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

// The gun programme: wait, dive, and a burst of `rounds` enemy bullets while levelling out.
eng::Routine gun_run(eng::GameObject& aircraft, float wait, float dive_angle, int rounds,
                     GunParts gun, eng::Ref<eng::AudioSource> gunfire,
                     eng::Ref<eng::ParticleSystem> smoke);

// The launch programme: wait, dive, then `count` munitions from the point, 1.2 s apart.
eng::Routine launch_run(eng::GameObject& aircraft, float wait, float dive_angle, int count,
                        eng::Ref<eng::GameObject> munition, eng::Ref<eng::GameObject> point);

// A helicopter touched by what brings its kind down: the kill, then no further shot, rocket or
// flare and no more motion before it goes at the end of the frame.
void on_contact(eng::Component& helicopter, const Kind& kind, eng::Collider2D& other,
                const eng::Ref<eng::GameObject>& explosion, bool& spent, eng::Rigidbody2D* body);

// Out of the view: its tweens stop and it goes.
void leave_view(eng::GameObject& helicopter);

}  // namespace attackers::helicopter
