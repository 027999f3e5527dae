#pragma once
// Templates of the nuclear munitions: the ground blast, the nuclear bomb the nuclear bomber
// drops, and the multi-warhead missile that goes into GM's aircraft list (tag "ICBM").
#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "scenes/templates/air_kit.h"

namespace scenes {

// The ground blast: tag "NukeExplosion", a collider that brings down buildings and attackers,
// standing on the ground (its y is where every blast stands). Removes itself after its life, so
// it never holds the battle's end back for good.
inline constexpr float kNukeBlastLife = 3.0f;  // seconds of game time
eng::GameObject& build_nuke_explosion_template(eng::World& w);

// The fireball of a nuclear munition shot down in the air: an enemy blast (make_enemy_blast)
// that removes itself.
eng::GameObject& build_midair_nuke_explosion_template(eng::World& w);

enum class NukeFlight { FreeFall, Guided };

// The nuclear bomb (tag "Bomb"). Needs kit.nuke_explosion (no blast is left without it).
eng::GameObject& build_nuke_bomb_template(eng::World& w, const AirKit& kit,
                                          NukeFlight flight = NukeFlight::FreeFall);

// A warhead of the multi-warhead missile (tag "Bomb"). Needs kit.nuke_explosion.
eng::GameObject& build_warhead_template(eng::World& w, const AirKit& kit);

// The multi-warhead missile (tag "ICBM"): booster and four warhead spawn points as children.
// Needs kit.nuke_explosion; builds its own warhead template.
eng::GameObject& build_icbm_template(eng::World& w, const AirKit& kit);

// All of the above in order: fills kit.nuke_explosion and kit.nuke_bomb (free fall) and returns
// the multi-warhead missile for GM.enemy_aircrafts.
eng::GameObject& build_nukes(eng::World& w, AirKit& kit);

}  // namespace scenes
