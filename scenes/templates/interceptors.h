#pragma once
// Templates of the guided interceptors the launchers and vehicles fire: the tag "Antimissile",
// a light dynamic body that coasts on its launch impulse, a trigger at the nose, the motor
// sound, the burst and the exhaust. The Starstreak's missile with its darts comes with the
// launchers.
#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "scenes/templates/weapon_kit.h"

namespace scenes {

eng::GameObject& build_patriot_missile(eng::World& w, const WeaponKit& kit);
eng::GameObject& build_s400_missile(eng::World& w, const WeaponKit& kit, const char* name,
                                    float length = 2.0f);
eng::GameObject& build_hq9_missile(eng::World& w, const WeaponKit& kit);
eng::GameObject& build_iron_dome_missile(eng::World& w, const WeaponKit& kit);
eng::GameObject& build_tor_m2e_missile(eng::World& w, const WeaponKit& kit);
eng::GameObject& build_strela10_missile(eng::World& w, const WeaponKit& kit);
eng::GameObject& build_tunguska_missile(eng::World& w, const WeaponKit& kit, const char* name);
eng::GameObject& build_avenger_missile(eng::World& w, const WeaponKit& kit);
eng::GameObject& build_akash_missile(eng::World& w, const WeaponKit& kit);
eng::GameObject& build_nike_hercules_missile(eng::World& w, const WeaponKit& kit);

}  // namespace scenes
