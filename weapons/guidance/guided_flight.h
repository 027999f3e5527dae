#pragma once
// The flight model the guided interceptors share. Each interceptor component keeps its own
// fields and calls these from its hooks; nothing here holds state.
#include "engine/base/math.h"
#include "engine/core/game_object.h"
#include "engine/core/object.h"
#include "engine/core/particles.h"
#include "engine/core/physics2d.h"
#include "engine/core/transform.h"

namespace guidance {

// Game seconds an interceptor lives after its first physics step (rail missiles: after ignition).
inline constexpr float kLifeTime = 9.0f;
inline constexpr float kRailLifeTime = 8.0f;
inline constexpr float kTurnGain = 500.0f;
inline constexpr float kRailTurnGain = 300.0f;
// Close to the aim point the missile slows to this speed so it can circle until the marker arms.
inline constexpr float kCloseRange = 2.0f;
inline constexpr float kCloseSpeed = 200.0f;

// What a guided missile and the target marker react to: attackers, their munitions and decoys.
bool is_guided_target(const eng::GameObject& other);

// Unit direction from the missile to its aim point (zero when it is already there) and whether
// it is within close range.
struct Aim {
    eng::Vec3 dir{};
    bool close = false;
};
Aim aim_at(const eng::Transform& missile, eng::Vec3 destiny);

// c of the steering: positive when the aim point lies to the right of the nose.
float turn_of(const eng::Transform& missile, const Aim& aim);

// Drives a powered missile one physics step: turn by -c * gain, fly nose first.
void drive(eng::Rigidbody2D* body, const eng::Transform& missile, float c, float speed,
           float gain, bool close);

// The one side jet of a powered missile, chosen by the turn and the side of the screen.
void fire_side_jet(float c, float x, const eng::Ref<eng::ParticleSystem>& right,
                   const eng::Ref<eng::ParticleSystem>& left);

void play(const eng::Ref<eng::ParticleSystem>& effect);
void play_own_sound(eng::GameObject& missile);

// Clones the explosion at `at` with its template's own rotation; nothing without a template.
void leave_explosion(const eng::Ref<eng::GameObject>& explosion, eng::Vec3 at);

// Takes the missile away at the end of this frame. The touched attacker still hears this
// contact (it counts its own kill by the tag "Antimissile"); an immediate removal would hide it.
void remove_after_contacts(eng::GameObject& missile);

// Stops a missile that has burst, so it drifts onto nothing else before it goes.
void halt(eng::Rigidbody2D* body);

}  // namespace guidance
