#pragma once
// The parts of an enemy gun burst that propeller fighters and helicopters share: the sound and
// smoke around a burst, one round with its ejected case, the dive that opens an attack run and
// the endless propeller spin. The waits stay in each attacker's own routine.
#include "engine/core/audio_source.h"
#include "engine/core/game_object.h"
#include "engine/core/object.h"
#include "engine/core/particles.h"

namespace attackers {

// Impulse along the muzzle's right direction given to every round.
inline constexpr float kRoundImpulse = 40;
// Seconds between two rounds of a burst.
inline constexpr float kRoundInterval = 0.04f;

struct GunParts {
    eng::Ref<eng::ParticleSystem> flame;       // played per round
    eng::Ref<eng::GameObject> bullet;          // round template
    eng::Ref<eng::GameObject> muzzle;          // its right direction is the firing direction
    eng::Ref<eng::GameObject> bullet_case;     // case template
    eng::Ref<eng::GameObject> case_ejector;    // where cases appear
};

// Starts the looped gun sound for a burst of this many rounds (none for an empty burst).
void begin_burst(const eng::Ref<eng::AudioSource>& sound, int rounds);
// One round: the flame, the bullet pushed out of the muzzle, the case thrown clear.
void fire_round(const GunParts& gun);
// After the burst: the sound stops, the smoke plays.
void end_burst(const eng::Ref<eng::AudioSource>& sound,
               const eng::Ref<eng::ParticleSystem>& smoke);

// Noses the aircraft down by dive_angle degrees over dive_seconds, then levels it out again over
// level_seconds (both linear, about its own z).
void dive_and_level(eng::GameObject& aircraft, float dive_angle, float dive_seconds,
                    float level_seconds);
// A propeller turning half a turn about its local x every half_turn_seconds, for good.
void spin_propeller(const eng::Ref<eng::GameObject>& blade, float half_turn_seconds);

}  // namespace attackers
