#pragma once
// The builders of the 27 player weapons, by family. Each adds its weapons to the scene as
// inactive objects and hands them to the weapon spawner.
#include "engine/core/world.h"
#include "scenes/templates/weapon_kit.h"

namespace scenes {

// The seventeen missile launchers.
void build_launchers(eng::World& w, const WeaponKit& kit, DefenseWeaponSpawner& spawner);
// The seven guns.
void build_guns(eng::World& w, const WeaponKit& kit, DefenseWeaponSpawner& spawner);
// The Avenger, the Tunguska and the Pantsir-S2.
void build_vehicles(eng::World& w, const WeaponKit& kit, DefenseWeaponSpawner& spawner);

}  // namespace scenes
